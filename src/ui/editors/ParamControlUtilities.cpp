/*
 * Creates parameter widgets from layout controls and sets them up for their effect. Creation first
 * settles the label and the real parameter id, then takes type and range from the definition,
 * builds the widget for the control's kind, and applies the common binding, modifier and mouse
 * settings to whatever was built. Choices for lists and switches come through a virtual look-up,
 * so a derived view can supply its own. The current X/Y set and scene are read from the sequencer
 * at the moment of the call, so a widget reflects the state in which it was made.
 */
#include "ui/editors/ParamControlUtilities.h"

#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"

namespace
{
    constexpr juce::uint16 ampTypeParameter = 24;
    constexpr juce::uint16 ampHighCutParameter = 20;
    constexpr int promptFactory = 20, promptUser = 21, promptScratchpad = 22;
    constexpr juce::uint16 scratchpadCount = 4;

    // Used twice for a drop-down, to choose its list type at creation and to decide on the extra
    // set-up afterwards. Both must agree, so the test lives in one place.
    bool IsCabinetSelection (XJ5::EFFECT_TYPE type, juce::uint16 paramId)
    {
        return type == XJ5::EFFECT_TYPE_CAB && (paramId == 0 || paramId == 2);
    }

    // The plain drop-down kind has no case of its own and gets the normal size from the default.
    DROPDOWN_SIZE DropDownSize (int widgetType)
    {
        switch (widgetType)
        {
            case EDITOR_WIDGET_DROPDOWN_SMALL: return DROPDOWN_SIZE_SMALL;
            case EDITOR_WIDGET_DROPDOWN_LARGE: return DROPDOWN_SIZE_LARGE;
            case EDITOR_WIDGET_DROPDOWN_HUGE: return DROPDOWN_SIZE_HUGE;
            default: return DROPDOWN_SIZE_NORMAL;
        }
    }

    // A widget as both halves the builder needs: the component it places and the parameter it binds.
    struct Widget
    {
        // Takes the concrete control, because only there are both base classes known and the two
        // pointers convert without a cast.
        template <class Control>
        explicit Widget (std::unique_ptr<Control> control) : component (control.get())
                                                           , param (std::move (control))
        {
        }

        // Must stay declared above param: members are initialised in declaration order, and
        // control.get() would be null after the move. This pointer owns nothing and is valid only
        // while the widget that param owns is alive.
        juce::Component* component;
        std::unique_ptr<QOREffectParam> param;
    };
} // namespace

ParamControlUtilities::SOURCES ParamControlUtilities::SOURCES::Program()
{
    SOURCES s;
    s.effects = Xj5EffectManager::getInstanceWithoutCreating();
    s.layouts = Xj5EffectLayoutManager::getInstanceWithoutCreating();
    s.controls = Xj5ControlManager::getInstanceWithoutCreating();
    s.settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    s.sequencer = PresetManager::getInstance();
    s.prompts = LanguageFileMgr::getInstanceWithoutCreating();
    return s;
}

// The pointers are fetched once, at construction. A singleton that did not exist then stays null
// for this object, even if it is made later.
ParamControlUtilities::ParamControlUtilities() : ParamControlUtilities (SOURCES::Program()) {}

ParamControlUtilities::ParamControlUtilities (const SOURCES& sources) : m_sources (sources) {}

ParamControlUtilities::~ParamControlUtilities() = default;

//==============================================================================
std::unique_ptr<QOREffectParam> ParamControlUtilities::CreateQOREffectParamCtrl (juce::uint16 effectId,
                                                                                 const EditorControl* control,
                                                                                 const PageLayout* layout,
                                                                                 bool mixerRow)
{
    const auto& s = m_sources;
    // Only the sources that creation can't do without are tested here. Settings, sequencer and
    // prompts are tested where they are used.
    if (control == nullptr || s.effects == nullptr || s.layouts == nullptr || s.controls == nullptr)
        return {};

    const auto type = XJ5::GetEffectType (effectId);
    auto label = control->label;
    // Looks at the id from the layout, before it is resolved, and leaves the label alone unless
    // the special case applies.
    CheckForSpecialCaseLabel (effectId, control->parameterId, label);
    auto paramId = control->parameterId;
    // Replaces the scene placeholder by a real output parameter. The definition, modifier, choices
    // and binding below must use paramId, since the placeholder is only a layout id.
    CheckForSpecialCaseParamId (effectId, control->parameterId, paramId);
    // Without a modifier parameter of its own, the control uses the resolved id, not the one from
    // the layout.
    const auto modifierParamId = control->modifierParameterBound ? control->modifierParameterId : paramId;

    // These defaults stand when there is no definition: the widget is still built, with type 0 and
    // a range of 0 to 0.
    int paramType = 0;
    double minimum = 0.0, maximum = 0.0;
    if (const auto* definition = s.effects->GetParameterDefinition (effectId, paramId))
    {
        paramType = definition->GetType();
        // Type 1 keeps its raw range. With a maximum of 3 and a multiplier of 10, type 1 ends at 3
        // and another type at 30.
        const double multiplier = paramType == 1 ? 1.0 : (double) definition->multiplier;
        minimum = ParamChoiceLists::Bounded (definition->minimum * multiplier);
        maximum = ParamChoiceLists::Bounded (definition->maximum * multiplier);
    }

    const bool indicator = s.layouts->GetParameterShowModifier ((unsigned) type, paramId);
    bool globalMixLinked = false;
    juce::uint16 globalMixParam = 0;
    if (XJ5::IsEffectParameterMix (effectId, paramId))
    {
        // A result of -1 means there is no linked global parameter. The clamp turns it into 0
        // instead of letting the cast wrap it to 65535; the id counts only when globalMixLinked is
        // true.
        const int parameter = XJ5::GetEffectGlobalMixParameter (effectId);
        globalMixLinked = parameter != -1;
        globalMixParam = (juce::uint16) juce::jmax (0, parameter);
    }

    const auto& controls = *s.controls;
    // Stays empty until a case fills it. Cases that must set up their control return at once when
    // creation fails; the others leave this empty for the common test after the switch.
    std::unique_ptr<Widget> widget;
    switch (control->widgetType)
    {
        case EDITOR_WIDGET_KNOB:
        case EDITOR_WIDGET_KNOB_READONLY:
        {
            auto knob = controls.CreateRotaryKnob (label, indicator, true, globalMixLinked, globalMixParam);
            if (knob == nullptr)
                return {};
            // Settings 2 and 1 choose a rotation. With another value, or no settings at all, the
            // knob keeps the one it was created with.
            if (s.settings != nullptr && s.settings->knobTracking == 2)
                knob->SetKnobRotation (KNOB_ROTATION_CIRCULAR);
            else if (s.settings != nullptr && s.settings->knobTracking == 1)
                knob->SetKnobRotation (KNOB_ROTATION_LINEAR);
            // Read-only concerns the readout: typing a value is blocked, while the knob itself can
            // still be turned, as the tooltip tells the user.
            if (control->widgetType == EDITOR_WIDGET_KNOB_READONLY)
            {
                knob->SetReadoutEditable (false);
                knob->SetReadoutAlphaState (true, 0.6f);
                knob->SetReadoutTooltip ("This parameter can not be edited through direct entry.\n"
                                         "Please use the knob to change its value.");
            }
            knob->SetDisableCtrlBasedOnReadoutText (true, 40);
            widget = std::make_unique<Widget> (std::move (knob));
            break;
        }

        case EDITOR_WIDGET_TOGGLE:
        case EDITOR_WIDGET_REVERSE_TOGGLE:
        {
            auto toggle = controls.CreateToggleButton (indicator, label);
            if (toggle == nullptr)
                return {};
            // Both toggle kinds share one widget and differ only in this flag.
            if (control->widgetType == EDITOR_WIDGET_REVERSE_TOGGLE)
                toggle->SetReverseToggle (true);
            widget = std::make_unique<Widget> (std::move (toggle));
            break;
        }

        case EDITOR_WIDGET_TOGGLE_SINGLE_LINE:
            if (auto toggle = controls.CreateToggleSingleLineButton (indicator, label))
                widget = std::make_unique<Widget> (std::move (toggle));
            break;

        case EDITOR_WIDGET_PUSH_BUTTON:
            if (auto button = controls.CreateOneShotPushButton (indicator, true, label))
                widget = std::make_unique<Widget> (std::move (button));
            break;

        case EDITOR_WIDGET_SLIDER:
            if (auto slider = controls.CreateMixerSlider (label, indicator))
                widget = std::make_unique<Widget> (std::move (slider));
            break;

        case EDITOR_WIDGET_DROPDOWN:
        case EDITOR_WIDGET_DROPDOWN_SMALL:
        case EDITOR_WIDGET_DROPDOWN_LARGE:
        case EDITOR_WIDGET_DROPDOWN_HUGE:
        {
            // The modifier indicator is the drop-down's modifier button.
            auto list = controls.CreateDropDownLargeList (
                DropDownSize (control->widgetType), indicator ? EXTENDED_BUTTONS_MODIFIER : EXTENDED_BUTTONS_NONE,
                static_cast<DROPDOWN_LABEL_STYLE> (control->labelStyle),
                IsCabinetSelection (type, paramId) ? PRESETLIST_TYPE_CABINETS : PRESETLIST_TYPE_PLAIN, label);
            if (list == nullptr)
                return {};
            // Clamped before the cast, which would otherwise wrap: a width of -1 would become
            // 65535 and 70000 would become 4464.
            list->SetLabelWidth ((juce::uint16) juce::jlimit (0, 0xFFFF, control->labelWidth));
            // When no list can be built, the drop-down is still returned, just without a menu.
            if (PARAM_CHOICES choices; GetChoices (effectId, paramId, choices))
                list->SetDropDownMenu (choices.numbers, choices.names, choices.values, choices.flags, 0);
            // Does nothing except for cabinet selections, so it can be called for each drop-down.
            SpecialCaseDropDownLargeList (type, paramId, list.get());
            widget = std::make_unique<Widget> (std::move (list));
            break;
        }

        case EDITOR_WIDGET_METER:
            if (auto meter = controls.CreateMeter (label))
                widget = std::make_unique<Widget> (std::move (meter));
            break;

        case EDITOR_WIDGET_LABEL_READONLY:
            if (auto text = controls.CreateQORLabel (label))
            {
                text->setEditable (false, false, false);
                widget = std::make_unique<Widget> (std::move (text));
            }
            break;

        case EDITOR_WIDGET_SEQUENCER_SLIDER:
            if (auto slider = controls.CreateSequencerSlider (label))
                widget = std::make_unique<Widget> (std::move (slider));
            break;

        case EDITOR_WIDGET_SEQUENCER_READOUT:
            if (auto readout = controls.CreateSequencerReadout())
                widget = std::make_unique<Widget> (std::move (readout));
            break;

        case EDITOR_WIDGET_BISTATE_SLIDER:
        case EDITOR_WIDGET_TRISTATE_SLIDER:
        {
            const bool two = control->widgetType == EDITOR_WIDGET_BISTATE_SLIDER;
            auto slider = two ? controls.CreateBiStateSlider (label, indicator)
                              : controls.CreateTriStateSlider (label, indicator);
            if (slider == nullptr)
                return {};
            // The detent count matches the kind chosen above, two positions or three.
            slider->SetDetentCount (two ? 2 : 3);
            // The slider sends its position (from the minimum) as the value, so each sub-label goes to the
            // position of its value, not to its place in the sorted list.
            if (PARAM_CHOICES choices; GetChoices (effectId, paramId, choices))
            {
                // A rule may list On (1) before Off (0); sorting puts Off first, in line with
                // rising positions. Only this local copy is reordered.
                ParamChoiceLists::SortByValue (choices);
                slider->SetSubLabelInfo (choices.names, choices.values, true);
            }
            widget = std::make_unique<Widget> (std::move (slider));
            break;
        }

        default: break;
    }

    // Catches the kinds that build nothing as well as a control manager that returned no control.
    if (widget == nullptr)
        return {};

    // From here on the set-up is the same for each kind, through the parameter half for binding
    // and the component half for position and name.
    auto& param = *widget->param;
    widget->component->setTopLeftPosition (ControlPosition (*control, layout, mixerRow));
    param.SetEffectId (effectId);
    param.SetParameterId (paramId);
    param.SetParameterType (static_cast<PARAM_TYPE> (paramType));
    // Bounded has kept both ends within ten million, a size at which a float still holds whole
    // numbers exactly.
    param.SetMinMaxValue ((float) minimum, (float) maximum, false);
    param.SetModifierParameterId (modifierParamId);
    // Controller and scene numbers are passed on only when the layout bound them; otherwise the
    // widget keeps its own defaults.
    if (control->controllerBound)
        param.SetControllerEventNumber (control->controllerEventNumber);
    if (control->sceneBound)
        param.SetSceneNumber (control->sceneNumber);
    for (const auto lock : control->locks)
        param.AddParameterLock (lock);

    // Effect id 0 skips the look-up. The state is also left alone when no modifier is found for
    // the parameter.
    if (effectId != 0)
        if (const auto* modifier = s.effects->FindModifierByEffect (effectId, modifierParamId))
            param.SetModifierState (modifier->IsModifierEnabled());

    // As with the knob rotation, only the values 1 and 2 override the widget's own behaviour.
    if (s.settings != nullptr && s.settings->mouseScrolling == 2)
        param.ReverseMouseScrollAction (true);
    else if (s.settings != nullptr && s.settings->mouseScrolling == 1)
        param.ReverseMouseScrollAction (false);

    // Types 1, 10, 11 and 12 get granularity 0, and other types, including the default 0 for a
    // missing definition, get 1.
    const bool fine = paramType == 1 || paramType == 10 || paramType == 11 || paramType == 12;
    param.SetControlGranularity (fine ? CONTROL_GRANULARITY_0 : CONTROL_GRANULARITY_1);
    // Uses the label after the special case, so the component name matches the text the control
    // was created with.
    widget->component->setName (label);
    // The explicit move is needed because param is a member, not a local variable, and a
    // unique_ptr can't be copied. The helper dies here, but its component pointer owns nothing, so
    // the widget lives on with the caller.
    return std::move (widget->param);
}

juce::Point<int>
ParamControlUtilities::ControlPosition (const EditorControl& control, const PageLayout* layout, bool mixerRow)
{
    // An exact position ignores the grid, the offsets and the mixer flag, and needs no layout.
    if (control.exactPosition)
        return { control.x, control.y };

    // With no layout these zeros remain, and the control lands at its bare offsets.
    int originX = 0, originY = 0, spacingX = 0, spacingY = 0;
    if (layout != nullptr)
    {
        originX = mixerRow ? layout->mixerX : layout->parametersX;
        originY = mixerRow ? layout->mixerY : layout->parametersY;
        spacingX = mixerRow ? layout->mixerSpacingX : layout->parametersSpacingX;
        spacingY = mixerRow ? layout->mixerSpacingY : layout->parametersSpacingY;
    }

    // Column 2 with a spacing of 80, an origin of 10 and an offset of 5 gives x = 2 * 80 + 10 + 5
    // = 175. Rows work the same way for y.
    return { control.column * spacingX + originX + control.offsetX,
             control.row * spacingY + originY + control.offsetY };
}

//==============================================================================
bool ParamControlUtilities::GetDropDownMenuFromParamId (juce::uint16 effectId,
                                                        juce::uint16 paramId,
                                                        juce::StringArray& numbers,
                                                        juce::StringArray& names,
                                                        juce::Array<juce::uint16>& values,
                                                        juce::Array<bool>& flags)
{
    // The sequencer is required here, although CurrentXyState could fall back to X: without it
    // there is no list at all.
    if (m_sources.effects == nullptr || m_sources.sequencer == nullptr)
        return false;

    // Collected in a local set first, so a failure adds nothing to the caller's four lists.
    PARAM_CHOICES choices;
    if (! ParamChoiceLists::Build (*m_sources.effects, effectId, paramId, CurrentXyState (effectId), choices))
        return false;

    numbers.addArray (choices.numbers);
    names.addArray (choices.names);
    values.addArray (choices.values);
    flags.addArray (choices.flags);
    return true;
}

// Appends like the function it calls, so callers pass a fresh set to get only this parameter's
// choices.
bool ParamControlUtilities::GetChoices (juce::uint16 effectId, juce::uint16 paramId, PARAM_CHOICES& choices)
{
    return GetDropDownMenuFromParamId (effectId, paramId, choices.numbers, choices.names, choices.values,
                                       choices.flags);
}

XJ5::XY_STATE ParamControlUtilities::CurrentXyState (juce::uint16 effectId) const
{
    auto state = XJ5::XY_STATE_X;
    // Set again after a failed call, so that nothing the call may have left in the variable is
    // used.
    if (m_sources.sequencer != nullptr && ! m_sources.sequencer->GetEffectXYState (effectId, state))
        state = XJ5::XY_STATE_X;
    return state;
}

bool ParamControlUtilities::CheckForSpecialCaseLabel (juce::uint16 effectId, juce::uint16 paramId, juce::String& label)
{
    if (XJ5::GetEffectType (effectId) != XJ5::EFFECT_TYPE_AMP || paramId != ampHighCutParameter
        || m_sources.effects == nullptr || m_sources.sequencer == nullptr)
        return false;

    // The label is replaced only when the amp type could be read and is 0. In other cases the
    // result is false and the layout's label stays.
    PARAM_VALUE_RECORD record;
    if (! m_sources.effects->GetCurrentValue (effectId, ampTypeParameter, CurrentXyState (effectId), record)
        || record.value != 0)
        return false;

    label = "High Cut";
    return true;
}

bool ParamControlUtilities::CheckForSpecialCaseParamId (juce::uint16 effectId,
                                                        juce::uint16 paramId,
                                                        juce::uint16& realParamId)
{
    // Applies only to the placeholder id on the two block types that have an output per scene;
    // other controls keep the id from their layout.
    const auto type = XJ5::GetEffectType (effectId);
    if ((type != XJ5::EFFECT_TYPE_FX_LOOP && type != XJ5::EFFECT_TYPE_OUTPUT_MIXER) || paramId != outputSceneParameter
        || m_sources.sequencer == nullptr)
        return false;

    juce::uint16 preset = 0, scene = 0;
    // Fetches both numbers, but only the scene matters for choosing the output parameter.
    m_sources.sequencer->getCurrentPresetNum (preset, scene);
    const int real = XJ5::GetEffectOutputParameter (effectId, scene);
    // Tested as an int before the cast, which would turn -1 into 65535, an ordinary-looking id. On
    // failure realParamId keeps the value the caller gave it.
    if (real == -1)
        return false;

    realParamId = (juce::uint16) real;
    return true;
}

void ParamControlUtilities::SpecialCaseDropDownLargeList (XJ5::EFFECT_TYPE type,
                                                          juce::uint16 paramId,
                                                          DropDownLargeList* list)
{
    if (list == nullptr || ! IsCabinetSelection (type, paramId))
        return;

    list->SetDisplayNumberInField (true);
    list->SetDisplayButtons (true);

    // Without prompts the three texts stay empty and are still passed on, so the buttons then have
    // no caption.
    juce::String factory, user, scratchpad;
    if (const auto* prompts = m_sources.prompts)
    {
        prompts->GetPromptString (promptFactory, factory);
        prompts->GetPromptString (promptUser, user);
        prompts->GetPromptString (promptScratchpad, scratchpad);
    }
    list->SetButtonText (factory, user, scratchpad, {});

    // Without a sequencer both stay 0, which gives empty factory and user banks.
    int userStart = 0, count = 0;
    if (auto* sequencer = m_sources.sequencer)
    {
        userStart = sequencer->GetUserCabStartIndex();
        count = sequencer->GetCabinetCount();
    }
    // Keeps each size within 16 bits and turns a negative difference into 0, for instance when the
    // count is lower than the start of the user bank.
    const auto size = [] (int n) { return (juce::uint16) juce::jlimit (0, 0xFFFF, n); };
    // The user bank is what remains after the factory part: a start of 2048 and a count of 3000
    // give the sizes 2048, 952 and 4. The order matches the button texts set above.
    list->SetBankSize ({ size (userStart), size (count - userStart), scratchpadCount });
    list->EnableColorFiltering (true, XJ5::EFFECT_TYPE_CAB);
}
