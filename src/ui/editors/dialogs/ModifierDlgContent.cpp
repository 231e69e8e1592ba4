/*
 * Runs a dialog that edits one modifier's settings and plots its curve. DisplayModifierDlg stores
 * the target and builds the widgets afresh; HideModifierDlg deletes them. A user's change comes in
 * through changeListenerCallback and goes to the preset manager, whose reply returns through the
 * same callback and updates the widget, the curve and the marker. Stored settings are looked up
 * through FindModifier at each use, not cached. m_lastSent carries a value from a change to the
 * reply that may send it again, and m_lastSource remembers the source last shown, so that a switch
 * to or from none is noticed.
 */
#include "ui/editors/dialogs/ModifierDlgContent.h"

#include "device/model/effects/ModifierValues.h"
#include "device/model/layouts/EffectLayoutManager.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/protocol/QORUtilities.h"
#include "device/sequencing/PresetChangeCodes.h"
#include "device/sequencing/PresetManager.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"

namespace
{
    // Put into m_frame just before sendChangeMessage, which JUCE delivers later and merges: a show
    // followed at once by a hide can reach listeners as one message, read as 2.
    constexpr int shownCode = 1, closedCode = 2;
    constexpr int mainWindowPauseChanged = 1;
    constexpr unsigned dialogEffectType = 0xFFFF;
    constexpr int defaultWidth = 600, defaultHeight = 300;
    // Taken off a modifier's id to get the zero-based number that is broadcast: id 103 becomes 3.
    constexpr juce::uint16 firstModifier = 100;

    const char* const rangeTooltip = "Min and Max can not be edited through direct entry.\n"
                                     "Their range of values are determined by the parameter being modified.\n\n"
                                     "Please use the knob below to change the value.";

    juce::Component* ComponentOf (QOREffectParam* widget)
    {
        return dynamic_cast<juce::Component*> (widget);
    }

    const STRING_VALUE_LIST* ChoicesOf (juce::uint16 setting)
    {
        switch (setting)
        {
            case ModifierDlgContent::settingSource: return XJ5::g_ModifierCtrlIdStrings;
            case ModifierDlgContent::settingAutoEngage: return XJ5::g_ModifierAutoEnagageStrings;
            case ModifierDlgContent::settingPcReset: return XJ5::g_ModifierPcResetStrings;
            default: return nullptr;
        }
    }

    // The leading decimal number of a stored setting's display text; 0 for none or a setting not received.
    float DisplayNumber (const ModifierValues& modifier, juce::uint16 setting)
    {
        MODIFIER_SETTING_RECORD record;
        if (! modifier.GetValueByParamId (setting, record) || record.effectId == 0)
            return 0.0f;
        // The curve is computed from this text and not from the raw value, so "45.0 %" yields 45.
        return record.text.trimStart().getFloatValue();
    }

    // The parabola through (-1, left), (0, mid) and (1, right).
    float Parabola (float left, float mid, float right, float x)
    {
        // With left -1, mid -0.5 and right 1: q2 = 0.5, q1 = 1 and q0 = -0.5, which gives -1 at x
        // = -1, -0.5 at x = 0 and 1 at x = 1.
        const float q2 = (left - mid) * 0.5f + (right - mid) * 0.5f;
        const float q1 = q2 - left + mid;
        const float q0 = left - q2 + q1;
        return q2 * x * x + q1 * x + q0;
    }
} // namespace

ModifierDlgContent::ModifierDlgContent (ShellWindow& window,
                                        SkinManager* skin,
                                        QORMidiProcessing* engine,
                                        PresetManager* presets,
                                        const ParamControlUtilities::SOURCES& sources)
    : ParamControlUtilities (sources)
    , m_window (window)
    , m_engine (engine)
    , m_presets (presets)
{
    // This size stays when the skin has no valid background image; otherwise the image's size
    // replaces it below, before the group takes its bounds from it.
    setSize (defaultWidth, defaultHeight);
    InitializeSkinComponents (skin);
    if (m_frame.background.isValid())
        setSize (m_frame.background.getWidth(), m_frame.background.getHeight());
    m_group.setBounds (getLocalBounds());
    setVisible (false);
}

ModifierDlgContent::~ModifierDlgContent()
{
    // Runs while this component is still whole, since the widgets have it as both parent and
    // listener.
    RemoveParamControls();
}

void ModifierDlgContent::InitializeSkinComponents (SkinManager* skin)
{
    namespace O = SkinOverlayAttribute;
    const auto* section =
        Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, SkinSection::ModifierDialogSkin);
    if (section == nullptr)
        return;

    m_frame.Read (skin, section, { O::titleBarFont, SkinWidgetAttribute::fontSize, SkinWidgetAttribute::fontColor },
                  *this, this);
    // An empty frame over the whole dialog, behind the widgets and out of the focus order; the background
    // draws the box, so the frame draws nothing.
    m_group.setColour (juce::GroupComponent::outlineColourId, juce::Colours::transparentBlack);
    m_group.setWantsKeyboardFocus (false);
    // Clicks pass through the frame to the dialog, whose mouseDown decides whether they fall
    // outside the box.
    m_group.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (m_group);
    m_group.toBack();
}

juce::Rectangle<int> ModifierDlgContent::GetContentPosition() const
{
    return { 0, 0, getWidth(), getHeight() };
}

void ModifierDlgContent::GetEffectId (juce::uint16& effectId,
                                      juce::uint16& paramId,
                                      juce::uint16& modifierParamId) const
{
    // The target can still be read after a hide, since HideModifierDlg does not clear it.
    effectId = m_effectId;
    paramId = m_paramId;
    modifierParamId = m_modifierParamId;
}

ModifierValues* ModifierDlgContent::FindModifier() const
{
    auto* effects = GetSources().effects;
    // The lookup key is m_modifierParamId; m_paramId plays no part in it and is handed back by
    // GetEffectId.
    return effects != nullptr ? effects->FindModifierByEffect (m_effectId, m_modifierParamId) : nullptr;
}

QOREffectParam* ModifierDlgContent::GetParamControl (juce::uint16 setting) const
{
    for (const auto& widget : m_widgets)
        if (widget->GetParameterId() == setting)
            return widget.get();
    return nullptr;
}

//==============================================================================
void ModifierDlgContent::DisplayModifierDlg (const juce::String& title,
                                             juce::uint16 effectId,
                                             juce::uint16 paramId,
                                             juce::uint16 modifierParamId)
{
    m_title = title;
    m_effectId = effectId;
    m_paramId = paramId;
    m_modifierParamId = modifierParamId;
    // Must be reset before UpdateAllParamControls, which sets it again if the new target's source
    // has been received. If not, 0 stays and the first non-zero source in a reply counts as a
    // transition.
    m_lastSource = 0;
    m_selected = nullptr;

    CreateParamControls();
    UpdateAllParamControls();

    setVisible (true);
    toFront (false);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);
    // Set only now, because CreateParamControls clears the selection when it removes the old
    // widgets.
    m_selected = m_widgets.empty() ? nullptr : ComponentOf (m_widgets.front().get());
    // JUCE gives keyboard focus only to a component that is on screen, so a dialog in a hidden
    // parent skips this.
    if (isShowing())
    {
        if (auto* first = m_selected.getComponent())
            first->grabKeyboardFocus();
        else
            grabKeyboardFocus();
    }

    m_frame.SetChangeCode (shownCode);
    sendChangeMessage();
}

void ModifierDlgContent::HideModifierDlg()
{
    // Cleared first, so that BroadcastLfo_UpdateValue ignores positions that still arrive after
    // the hide.
    m_markerOn = false;
    if (m_presets != nullptr)
        m_presets->BroadcastModifier_Enable (false, 0);
    // Forgets the last value sent, so that it is not sent again in a later session of the dialog.
    m_lastSent = {};
    RemoveParamControls();
    setFocusContainerType (juce::Component::FocusContainerType::none);
    setWantsKeyboardFocus (false);
    setVisible (false);
    m_frame.SetChangeCode (closedCode);
    sendChangeMessage();
}

void ModifierDlgContent::CreateParamControls()
{
    // A second show without a hide between them would otherwise add a second set of widgets.
    RemoveParamControls();

    auto* layouts = GetSources().layouts;
    auto* layout = layouts != nullptr ? layouts->GetEffectLayout (dialogEffectType) : nullptr;
    auto* variant = layout != nullptr ? layout->GetEffectVariant ({}) : nullptr;
    auto* page = variant != nullptr ? variant->GetEffectPage (0) : nullptr;
    auto* pageLayout = page != nullptr ? layouts->GetPageLayout ((unsigned) page->pageLayoutId) : nullptr;
    // Any missing link in the chain from layouts to page layout ends here, and the dialog then
    // shows without widgets or graph.
    if (pageLayout == nullptr)
        return;

    int focusOrder = 0;
    const auto add = [&] (const EditorControl* control)
    {
        auto widget = CreateQOREffectParamCtrl (0, control, pageLayout, false);
        auto* component = ComponentOf (widget.get());
        // A null widget, or one that is no component, is dropped here and destroyed with the local
        // pointer.
        if (component == nullptr)
            return;

        widget->addChangeListener (this);
        if (auto* knob = dynamic_cast<QORRotaryKnob*> (widget.get()))
        {
            knob->SetDisableCtrlBasedOnReadoutText (false, 0);
            if (knob->GetParameterId() == settingMin || knob->GetParameterId() == settingMax)
            {
                knob->SetReadoutEditable (false);
                knob->SetReadoutAlphaState (true, 0.6f);
                knob->SetReadoutTooltip (rangeTooltip);
            }
        }
        if (auto* resizable = dynamic_cast<QORResizableComponent*> (widget.get()))
            resizable->SetScalingFactor (GetScalingFactor(), false);
        // Counting starts at 1, because JUCE reads 0 as having no explicit order.
        component->setExplicitFocusOrder (++focusOrder);
        addAndMakeVisible (*component);
        m_widgets.push_back (std::move (widget));
    };
    // The order of these three loops sets the Tab order and also which widget comes first and so
    // gets the focus on a show.
    for (const auto* control : page->pageControls)
        add (control);
    for (const auto* control : page->parameterControls)
        add (control);
    for (const auto* control : page->mixerControls)
        add (control);

    // Without a monitor in the layout m_graph stays null, which is why its users test it.
    if (pageLayout->monitorPresent)
    {
        m_graph = std::make_unique<QORGraphComponent> (pageLayout->monitor, pageLayout->graphRect,
                                                       pageLayout->graphLineColour, pageLayout->graphLineThickness,
                                                       pageLayout->graphCenterYZero);
        m_graph->setTopLeftPosition (pageLayout->monitorX, pageLayout->monitorY);
        m_graph->SetScalingFactor (GetScalingFactor(), false);
        m_graph->setWantsKeyboardFocus (false);
        addAndMakeVisible (*m_graph);
    }
}

void ModifierDlgContent::RemoveParamControls()
{
    DialogFrame::DeleteWidgets (*this, m_widgets);
    if (m_graph != nullptr)
        removeChildComponent (m_graph.get());
    m_graph.reset();
    m_selected = nullptr;
}

//==============================================================================
void ModifierDlgContent::UpdateAllParamControls()
{
    if (const auto* modifier = FindModifier())
    {
        for (auto& widget : m_widgets)
        {
            MODIFIER_SETTING_RECORD record;
            const auto setting = widget->GetParameterId();
            // A setting that was not received leaves its widget as it was built.
            if (modifier->GetValueByParamId (setting, record) && record.effectId != 0)
                UpdateParamControl (*widget, setting, record.value, record.text);
        }
    }

    // Runs even without a modifier, as this is what then disables and blanks the widgets.
    RefreshModifierState();
}

void ModifierDlgContent::UpdateParamControl (QOREffectParam& widget,
                                             juce::uint16 setting,
                                             juce::uint16 value,
                                             const juce::String& text)
{
    // Scales 0..65534 to a knob position of 0..127, rounding down: 32767 gives 63.5 and so 63, and
    // 65534 gives 127.
    const auto position = (juce::uint16) ((int) ((float) value / 65534.0f * 127.0f) & 0xFF);
    widget.UpdateControl (value, position, text);
    // CheckControllerIdTransition compares the next reply's source with this value.
    if (setting == settingSource)
        m_lastSource = value;
}

void ModifierDlgContent::RefreshModifierState()
{
    EnableControlsBasedOnSource();
    UpdateGraph();
    UpdateModifierBroadcast();
}

void ModifierDlgContent::EnableControlsBasedOnSource()
{
    juce::uint16 source = 0;
    const auto* modifier = FindModifier();
    const bool hasSource = modifier != nullptr && modifier->GetValueByParamId (settingSource, source) && source != 0;
    EnableControls (hasSource, true);
    // Without a source every widget goes to value 0 at the middle position 64, the source widget
    // included. That one is left out of the disabling above, so a source can still be chosen.
    if (! hasSource)
        for (auto& widget : m_widgets)
            widget->UpdateControl (0, 64, {});
}

void ModifierDlgContent::EnableControls (bool enable, bool exceptSource)
{
    for (auto& widget : m_widgets)
        if (! exceptSource || widget->GetParameterId() != settingSource)
            if (auto* component = ComponentOf (widget.get()))
                component->setEnabled (enable);
}

void ModifierDlgContent::CalculateGraphData (const ModifierValues* modifier, CURVE& samples)
{
    float s = 0.0f, m = 0.0f, e = 0.0f, p = 0.0f, k = 0.0f, o = 0.0f;
    // Without a modifier all six numbers stay 0 and each sample becomes (0 + 0 + 1) * 0.5 = 0.5, a
    // flat line.
    if (modifier != nullptr)
    {
        s = DisplayNumber (*modifier, settingStart) / 100.0f;
        m = DisplayNumber (*modifier, settingMid) / 100.0f;
        e = DisplayNumber (*modifier, settingEnd) / 100.0f;
        p = DisplayNumber (*modifier, settingSlope) / 100.0f;
        k = DisplayNumber (*modifier, settingScale);
        o = DisplayNumber (*modifier, settingOffset) / 100.0f;
    }

    // Fractions of 0..1 become -1..1, so 50 % is 0.
    const float S = 2.0f * s - 1.0f, M = 2.0f * m - 1.0f, E = 2.0f * e - 1.0f, P = 2.0f * p - 1.0f;
    // The slope bends the two halves in opposite directions; at 50 % both are the one parabola.
    const float leftEnd = 2.0f * (e + P) - 1.0f;
    // Start 0, mid 50, end 100 and slope 75 % give P = 0.5, leftEnd = 2 and rightStart = -2. At x
    // = -0.5 the left half is then -0.625 and at x = 0.5 the right half is 0.625, where slope 50 %
    // gives -0.5 and 0.5. Both parabolas pass through M at x = 0, so the halves meet whatever the
    // slope.
    const float rightStart = 2.0f * (s - P) - 1.0f;
    const float step = 1.0f / 127.0f;
    for (int i = 0; i < curveSamples; ++i)
    {
        // Index 0 maps to -1 and 127 to 1; 63 gives about -0.008 and takes the left half, 64 gives
        // about 0.008 and takes the right.
        const float x = 2.0f * ((float) i * step) - 1.0f;
        const float y = x < 0.0f ? Parabola (S, M, leftEnd, x) : Parabola (rightStart, M, E, x);
        // Scale and offset act on the -1..1 curve, and the result is then mapped back to 0..1:
        // with scale 1 and offset 0, y = -1 becomes 0 and y = 1 becomes 1.
        samples[(size_t) i] = (y * k + o + 1.0f) * 0.5f;
    }
}

void ModifierDlgContent::UpdateGraph()
{
    // The curve is computed from the stored settings, so blanking the widgets beforehand does not
    // alter it.
    CalculateGraphData (FindModifier(), m_curve);
    if (m_graph != nullptr)
        m_graph->DrawGraph (m_curve.data(), curveSamples);
}

void ModifierDlgContent::UpdateModifierBroadcast()
{
    const auto* modifier = FindModifier();
    // True only with a non-null modifier, which is what lets the call below use the pointer when
    // the flag is set.
    m_markerOn = modifier != nullptr && modifier->IsModifierEnabled();
    if (m_presets != nullptr)
        m_presets->BroadcastModifier_Enable (
            m_markerOn, m_markerOn ? (juce::uint8) (modifier->GetModifierId() - firstModifier) : (juce::uint8) 0);
    if (m_graph != nullptr)
        m_graph->EnableLfoPositionMarker (m_markerOn);
}

void ModifierDlgContent::BroadcastLfo_UpdateValue (const QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER& modifier)
{
    if (m_markerOn && m_graph != nullptr)
        m_graph->SetLfoPosition (modifier.value);
}

//==============================================================================
bool ModifierDlgContent::GetDropDownMenuFromParamId (juce::uint16 /*effectId*/,
                                                     juce::uint16 paramId,
                                                     juce::StringArray& numbers,
                                                     juce::StringArray& names,
                                                     juce::Array<juce::uint16>& values,
                                                     juce::Array<bool>& /*flags*/)
{
    const auto* rows = ChoicesOf (paramId);
    if (rows == nullptr)
        return false;

    int count = 0;
    // The table ends at the row whose value is -1; that row is tested before the cast to 16 bits
    // and is not counted. Names and values are added together, so equal indexes belong to the same
    // choice.
    for (; rows[count].value != -1; ++count)
    {
        juce::String text (rows[count].text);
        ReformatString (text);
        names.add (text);
        values.add ((juce::uint16) rows[count].value);
    }
    CreateFormattedNumberArray (1, count, {}, "  ", true, numbers);
    return true;
}

//==============================================================================
void ModifierDlgContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (m_presets != nullptr && source == m_presets)
    {
        HandleSequencerCode (m_presets->getChangeCode (nullptr, nullptr));
        return;
    }

    if (source == &m_window.GetChangeBroadcaster())
    {
        // A pause of outgoing traffic disables every widget, the source included; without an
        // engine nothing counts as paused.
        if (m_window.GetChangeCode() == mainWindowPauseChanged)
            EnableControls (m_engine == nullptr || ! m_engine->IsOutgoingPaused(), false);
        return;
    }

    for (auto& widget : m_widgets)
        if (source == static_cast<juce::ChangeBroadcaster*> (widget.get()))
        {
            HandleWidgetChange (*widget);
            return;
        }
}

void ModifierDlgContent::HandleSequencerCode (int code)
{
    // A hidden dialog has no widgets to update, and the next show reads the stored settings anew.
    if (! isVisible())
        return;

    // A failed read or set ends with its end code as well; the widgets come back either way.
    switch (code)
    {
        case PCC_MODIFIER_QUERY_VALUES_BEGIN: EnableControls (false, false); break;
        case PCC_MODIFIER_QUERY_VALUES_END:
            // Must come before the update, which disables the widgets again when there is no
            // source; the other way round they would all end up enabled.
            EnableControls (true, false);
            UpdateAllParamControls();
            break;
        case PCC_SET_MODIFIER_END: HandleSetModifierComplete(); break;
        default: break;
    }
}

void ModifierDlgContent::Select (juce::Component* component)
{
    if (component == m_selected.getComponent())
        return;

    m_selected = component;
    repaint();
}

void ModifierDlgContent::HandleWidgetChange (QOREffectParam& widget)
{
    // The selection moves even for a widget without a parameter, which sends nothing below.
    Select (ComponentOf (&widget));

    const auto setting = widget.GetParameterId();
    if (setting == QOREffectParam::noParameter || m_presets == nullptr)
        return;

    const auto block = m_effectId, target = m_modifierParamId;
    switch (widget.getChangeCode())
    {
        case PARAM_CHANGE_PRESSED:
        case PARAM_CHANGE_VALUE_CHANGED:
        {
            const auto value = widget.GetValue();
            m_presets->SetModifier (block, target, setting, value);
            // Kept even when refused: the echo of the set that runs sends it.
            m_lastSent = { block, target, setting, value };
            break;
        }
        // The fourth argument is true for a step up, the fifth for the codes ending in 0. Steps,
        // defaults and typed values are not recorded in m_lastSent.
        case PARAM_CHANGE_STEP_UP_0: m_presets->SetModifierIncrement (block, target, setting, true, true); break;
        case PARAM_CHANGE_STEP_UP_1: m_presets->SetModifierIncrement (block, target, setting, true, false); break;
        case PARAM_CHANGE_STEP_DOWN_0: m_presets->SetModifierIncrement (block, target, setting, false, true); break;
        case PARAM_CHANGE_STEP_DOWN_1: m_presets->SetModifierIncrement (block, target, setting, false, false); break;
        case PARAM_CHANGE_RESET_TO_DEFAULT: m_presets->SetModifierDefault (block, target, setting); break;
        case PARAM_CHANGE_VALUE_TYPED:
        {
            float value = widget.GetValueDirect();
            float minimum = 0.0f, maximum = 0.0f;
            // With a range of 0 to 100 a typed 130 is sent as 100. The limits start equal, so a
            // range that stays unset skips the clamp.
            widget.GetMinMaxValue (minimum, maximum);
            // A widget without a known range sends what was typed.
            if (maximum > minimum)
                value = juce::jlimit (minimum, maximum, value);
            m_presets->SetModifierDirect (block, target, setting, value);
            break;
        }
        case PARAM_CHANGE_NONE:
        case PARAM_CHANGE_SELECTED:
        case PARAM_CHANGE_MODIFIER_REQUESTED:
        case PARAM_CHANGE_SECONDARY_VALUE: break;
    }
}

void ModifierDlgContent::HandleSetModifierComplete()
{
    QORSysexMsg::PAYLOAD_MODIFIER_SET_IN reply;
    // m_presets is not tested here or in the two helpers below: this runs only for a code that
    // came from it.
    m_presets->GetModifierData (reply);
    // Matches on effect, parameter and setting but not on the value, so the reply to an earlier
    // value of the same drag counts as an echo too.
    const bool echo = m_lastSent.effectId == reply.effectId && m_lastSent.paramId == reply.paramId
                      && m_lastSent.setting == reply.settingIndex;

    // Must run before UpdateParamControl, which overwrites m_lastSource with the reply's source
    // and would hide the transition.
    CheckControllerIdTransition (reply);

    // The reply's paramId is the modifier parameter. A reply for another target changes no widget,
    // but the resend and the refresh below still happen.
    if (reply.effectId == m_effectId && reply.paramId == m_modifierParamId)
        if (auto* widget = GetParamControl (reply.settingIndex))
        {
            // Only the text follows an echo, so a knob the user still drags is not pulled back.
            widget->UpdateDisplayOnly (echo);
            UpdateParamControl (*widget, reply.settingIndex, reply.value, reply.text);
            // Restored at once, so that later updates move the knob as well as its text.
            widget->UpdateDisplayOnly (false);
        }

    // The last value goes out once more here. Once it is accepted m_lastSent is cleared, so the
    // reply to it is no echo and brings the knob to the stored value.
    if (echo)
        PendingMessage_SendPending();

    RefreshModifierState();
}

void ModifierDlgContent::CheckControllerIdTransition (const QORSysexMsg::PAYLOAD_MODIFIER_SET_IN& reply)
{
    if (reply.settingIndex != settingSource || FindModifier() == nullptr)
        return;

    // Only crossing zero counts: source 0 to 3 or 3 to 0 queries the settings again, 3 to 5 does
    // not.
    const bool moved = (m_lastSource != 0 && reply.value == 0) || (m_lastSource == 0 && reply.value != 0);
    if (moved)
        m_presets->QueryModifyParameters (m_effectId, { m_modifierParamId });
}

void ModifierDlgContent::PendingMessage_SendPending()
{
    if (m_lastSent.effectId == 0)
        return;

    // A refused send keeps the value, so the next echo tries again.
    if (m_presets->SetModifier (m_lastSent.effectId, m_lastSent.paramId, m_lastSent.setting, m_lastSent.value))
        m_lastSent = {};
}

//==============================================================================
void ModifierDlgContent::paint (juce::Graphics& g)
{
    m_frame.Paint (g, getLocalBounds(), m_title);
    DrawSelectionOutline (g, m_selected.getComponent());
}

void ModifierDlgContent::mouseDown (const juce::MouseEvent& event)
{
    // JUCE delivers clicks on a widget to that widget, so only clicks on the dialog's own surface
    // arrive here. Without a box in the skin the bounds are empty and contain no point, so any
    // such click closes the dialog.
    if (! m_frame.dialogBounds.contains (event.getPosition()))
        HideModifierDlg();
}

bool ModifierDlgContent::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets other keys travel on to the parent component.
    if (key != juce::KeyPress::escapeKey)
        return false;

    HideModifierDlg();
    return true;
}

void ModifierDlgContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    // Reaches only the widgets that exist now; those built on a later show take the factor in
    // CreateParamControls.
    m_frame.ScaleChildren (GetScalingFactor(), m_widgets);
    if (m_graph != nullptr)
        m_graph->SetScalingFactor (GetScalingFactor(), false);
}

void ModifierDlgContent::buttonClicked (juce::Button* button)
{
    // The button belongs to m_frame and not to m_widgets, so the hide does not destroy it during
    // its own callback.
    if (button == m_frame.closeButton.get())
        HideModifierDlg();
}
