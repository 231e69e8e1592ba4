// The effect editor's value display, drop-down menus, modifiers and device data.

#include "ui/editors/effect/EditorRules.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/effect/LiveValueRules.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/grid/QORGridIterator.h"
#include "device/model/layouts/EffectLayoutManager.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/widgets/XYToggleComponent.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"
#include "ui/toolkit/widgets/controls/QORSliderComponent.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"
#include "ui/toolkit/widgets/displays/QORGraphComponent.h"
#include "ui/toolkit/widgets/dropdowns/QORDropDownEx.h"

namespace
{
    constexpr juce::uint16 looperBlock = 169, midiLayoutBlock = 207, controllersBlock = 141;
    constexpr juce::uint16 pitchNote2 = 46, pitchNote8 = 52;
    constexpr juce::uint16 multitapFirst = 94, multitapLast = 113;
    constexpr juce::uint16 cabinetLeft = 0, cabinetRight = 2, cabinetMode = 12;
    constexpr int promptBlockDefinitions = 11;
    constexpr int definitionsBubbleTime = 10000;
    constexpr juce::uint8 italicFormat = 32;

} // namespace

// Gives the block's X or Y side. Without a preset manager, or when its lookup fails, the answer is
// X, so callers can pass the result straight to the value store without checking for an unknown
// state.
XJ5::XY_STATE EffectEditorContent::XyStateOf (juce::uint16 effectId) const
{
    auto state = XJ5::XY_STATE_X;
    if (m_services.presets == nullptr || ! m_services.presets->GetEffectXYState (effectId, state))
        state = XJ5::XY_STATE_X;
    return state;
}

// Looks the value up on the side the block is on now, so the same parameter can give another value
// after an X/Y switch. False means there is no effect manager or it has no such value, and the
// record should then not be used.
bool EffectEditorContent::StoredValue (juce::uint16 effectId, juce::uint16 paramId, PARAM_VALUE_RECORD& record) const
{
    auto* effects = m_services.sources.effects;
    return effects != nullptr && effects->GetCurrentValue (effectId, paramId, XyStateOf (effectId), record);
}

//==============================================================================
void EffectEditorContent::UpdateParamControl (QOREffectParam* widget, const QORSysexMsg::PAYLOAD_PARAM_SET_IN& value)
{
    if (widget == nullptr)
        return;

    // The units come from the value's text and are set before UpdateControl, so they are in place
    // when the widget takes the new value.
    widget->SetUnits ((PARAM_UNITS) XJ5::GetParameterUnitsFromString (value.text));
    auto raw = value.value;
    auto position = (juce::uint16) value.knobPosition;
    const auto type = XJ5::GetEffectType (value.effectId);
    auto* effects = m_services.sources.effects;
    // Has three states: -1 for a parameter that is not a pitch note, 0 for a note without text, 1
    // for a note with text. The enabling step at the end acts on the last two and leaves other
    // widgets alone.
    int noteNamed = -1;

    if (type == XJ5::EFFECT_TYPE_PITCH && value.paramId >= pitchNote2 && value.paramId <= pitchNote8)
    {
        PARAM_VALUE_RECORD tonic;
        // A block with no stored tonic gets a default record written back, so that the next note
        // of the same block finds one instead of failing again.
        if (! StoredValue (value.effectId, pitchTonic, tonic) && effects != nullptr)
        {
            tonic = {};
            tonic.effectId = value.effectId;
            tonic.paramId = pitchTonic;
            effects->SetParamValue (XyStateOf (value.effectId), tonic);
        }
        // Notes are stored relative to the tonic and shown as one of twelve absolute notes. With
        // tonic 9 and a stored 5, the widget gets 14 % 12 = 2. The store keeps the relative 5,
        // since just the local copy is changed.
        raw = (juce::uint16) ((tonic.value + raw) % 12);
        noteNamed = value.text.trim().isNotEmpty() ? 1 : 0;
        if (auto* list = dynamic_cast<QORDropDownEx*> (widget))
        {
            // The list is refilled before UpdateControl below, so that the shifted value is
            // applied to the new entries. The index 0 passed here is a placeholder until then.
            PARAM_CHOICES choices;
            if (GetDropDownMenuFromParamId (value.effectId, value.paramId, choices.numbers, choices.names,
                                            choices.values, choices.flags))
                list->SetDropDownMenu (choices.numbers, choices.names, choices.values, choices.flags, 0);
        }
    }
    else if (type == XJ5::EFFECT_TYPE_MULTI_DELAY && value.paramId >= multitapFirst && value.paramId <= multitapLast)
    {
        // For these parameters the knob position is worked out from the value and replaces the one
        // that came with it. The range 0 to 65534 maps to 0 to 127 and the fraction is cut off:
        // 32767 gives 63.5, stored as 63.
        position = (juce::uint16) (raw / 65534.0 * 127.0);
    }

    widget->UpdateControl (raw, position, value.text);

    // After the widget's own update, which may enable it from its text: a note without a name is disabled.
    if (auto* component = dynamic_cast<juce::Component*> (widget); component != nullptr && noteNamed != -1)
        component->setEnabled (noteNamed == 1);
}

namespace
{
    // Turns a stored record into the form of an incoming value, so that both reach the widgets
    // through UpdateParamControl. The effect id is copied as it stands and UpdateParamControl
    // picks its special cases by it, which is why several callers set it on the record first.
    QORSysexMsg::PAYLOAD_PARAM_SET_IN ValueOf (const PARAM_VALUE_RECORD& record)
    {
        QORSysexMsg::PAYLOAD_PARAM_SET_IN value;
        value.effectId = record.effectId;
        value.paramId = record.paramId;
        value.value = record.value;
        value.knobPosition = record.position;
        value.extra1 = record.extra1;
        value.extra2 = record.extra2;
        value.text = record.text;
        return value;
    }
} // namespace

// Refreshes the widgets from data already held and sends no query. A compatible block is filled
// from the stored effect values; otherwise the MIDI layout widgets are filled from the layout
// parameters. The scene label colours are redone at the end in both cases.
void EffectEditorContent::UpdateAllParamControls()
{
    auto* effects = m_services.sources.effects;
    if (XJ5::IsCompatibleEffect (m_shownEffect))
    {
        if (effects != nullptr && effects->GetEffectValues (m_shownEffect) != nullptr)
        {
            const int mix = XJ5::GetEffectMixParameter (m_shownEffect);
            const int globalMix = XJ5::GetEffectGlobalMixParameter (m_shownEffect);
            PARAM_VALUE_RECORD globalMixValue;
            // Stays false when the block has no global mix parameter (-1) or no value for it is
            // stored, and the mix widget then keeps its secondary value.
            const bool hasGlobalMix =
                globalMix != -1 && StoredValue (m_shownEffect, (juce::uint16) globalMix, globalMixValue);

            for (auto* widget : WidgetsWithSequencer (m_shownEffect, QOREffectParam::noParameter))
            {
                // The widgets gathered here can belong to another block than the shown one, so the
                // value is looked up by the widget's own target. The mix check below compares the
                // target for the same reason.
                const auto target = EffectOf (*widget);
                if (PARAM_VALUE_RECORD record; StoredValue (target, widget->GetParameterId(), record))
                {
                    record.effectId = target;
                    UpdateParamControl (widget, ValueOf (record));
                }
                // The mix widget shows two values: its own, set above, and the global mix as the
                // secondary one.
                if (hasGlobalMix && target == m_shownEffect && (int) widget->GetParameterId() == mix)
                    widget->SetSecondaryValue (globalMixValue.value);
            }
            DrawGraph();
        }
    }
    else if (auto* xj5 = dynamic_cast<Xj5EffectManager*> (effects))
    {
        for (auto* widget : m_widgets)
        {
            juce::uint16 scene = 0, value = 0;
            // A layout value is found by scene and parameter together, so widgets of other blocks,
            // widgets without a scene number and cells the manager has no value for are passed
            // over.
            if (EffectOf (*widget) != midiLayoutBlock || ! widget->GetSceneNumber (scene)
                || ! xj5->GetLayoutParameter ((juce::uint8) scene, widget->GetParameterId(), value))
                continue;
            QORSysexMsg::PAYLOAD_PARAM_SET_IN layout;
            layout.effectId = midiLayoutBlock;
            layout.paramId = widget->GetParameterId();
            layout.value = value;
            UpdateParamControl (widget, layout);
        }
    }

    UpdateSceneControlLabel();
}

// Second half of a two-step refresh. HandleSetTempoComplete and BroadcastKnob_UpdateValues put ids
// in m_requery and send a query; once the values are stored, this shows them. Ids without a stored
// value or a widget are skipped, and the list is emptied either way so that the next round starts
// fresh.
void EffectEditorContent::HandleGetMultiParamValuesComplete()
{
    for (const auto id : m_requery)
        if (PARAM_VALUE_RECORD record; StoredValue (m_shownEffect, id, record))
            if (auto* widget = GetParamControlByParamId (m_shownEffect, id))
            {
                record.effectId = m_shownEffect;
                UpdateParamControl (widget, ValueOf (record));
            }
    m_requery.clear();
}

// Colours the labels that belong to the current scene and gives the others their normal colour. If
// the preset manager is absent or cannot tell the scene, scene 0 is taken.
void EffectEditorContent::UpdateSceneControlLabel()
{
    juce::uint16 preset = 0, scene = 0;
    if (m_services.presets == nullptr || ! m_services.presets->getCurrentPresetNum (preset, scene))
        scene = 0;

    auto* controls = m_services.sources.controls;
    const juce::uint32 knobColour = controls != nullptr ? controls->GetRotaryKnobProps().label.colour : 0xffe6e8eb;
    const juce::uint32 dropDownColour = controls != nullptr ? controls->GetDropDownExProps().labelColour : 0xffe6e8eb;

    if (m_shownEffect == midiLayoutBlock)
    {
        if (m_variant == nullptr)
            return;
        // On this block the drop-downs carry their own scene number, so it is compared directly
        // and no parameter ids are needed.
        for (auto* widget : m_widgets)
            if (auto* list = dynamic_cast<QORDropDownEx*> (widget))
                if (juce::uint16 number = 0; list->GetSceneNumber (number))
                    list->SetLabelFontColor (number == scene ? sceneHighlightColour : dropDownColour);
        return;
    }

    auto* page = GetCurrentPage();
    // Which parameters belong to the scene depends on the block type, the page's name and the
    // scene number. An empty list means there is nothing to mark here, and the labels are left as
    // they are.
    const auto ids = EditorRules::SceneHighlightIds (XJ5::GetEffectType (m_shownEffect),
                                                     page != nullptr ? page->name : juce::String(), scene);
    if (ids.isEmpty())
        return;

    // The walk covers the widgets that are not in the list too, because the label marked for the
    // previous scene has to get its normal colour back.
    for (auto* widget : m_widgets)
    {
        const bool current = ids.contains (widget->GetParameterId());
        if (auto* knob = dynamic_cast<QORRotaryKnob*> (widget))
            knob->SetLabelFontColor (current ? sceneHighlightColour : knobColour);
        else if (auto* list = dynamic_cast<QORDropDownEx*> (widget))
            list->SetLabelFontColor (current ? sceneHighlightColour : dropDownColour);
        else if (auto* slider = dynamic_cast<QORSliderComponent*> (widget))
            slider->SetLabelFontColor (current ? sceneHighlightColour : dropDownColour);
    }
}

void EffectEditorContent::UpdateCommonControls()
{
    auto* effects = m_services.sources.effects;
    if (effects == nullptr || effects->GetEffectValues (m_shownEffect) == nullptr)
        return;

    if (m_xyToggle != nullptr)
    {
        auto state = XJ5::XY_STATE_X;
        const bool known = m_services.presets != nullptr && m_services.presets->GetEffectXYState (m_shownEffect, state);
        // The button is on for X and off for Y. An unknown state counts as X, as in XyStateOf.
        m_xyToggle->SetButtonState (! known || state == XJ5::XY_STATE_X);
    }

    const int typeParameter = XJ5::GetEffectTypeParameter (m_shownEffect);
    if (m_typesDropDown != nullptr && typeParameter != -1)
    {
        PARAM_CHOICES choices;
        // The menu goes in before the value, so that the value below is matched against the
        // current entries. A failed menu lookup leaves the old entries but still updates the
        // value.
        if (GetDropDownMenuFromParamId (m_shownEffect, (juce::uint16) typeParameter, choices.numbers, choices.names,
                                        choices.values, choices.flags))
            m_typesDropDown->SetDropDownMenu (choices.numbers, choices.names, choices.values, choices.flags, 0);
        if (PARAM_VALUE_RECORD record; StoredValue (m_shownEffect, (juce::uint16) typeParameter, record))
        {
            record.effectId = m_shownEffect;
            UpdateParamControl (m_typesDropDown.get(), ValueOf (record));
        }
        const auto type = XJ5::GetEffectType (m_shownEffect);
        m_typesDropDown->EnableColorFiltering (type == XJ5::EFFECT_TYPE_AMP, type);
    }
}

//==============================================================================
bool EffectEditorContent::GetDropDownMenuFromParamId (juce::uint16 effectId,
                                                      juce::uint16 paramId,
                                                      juce::StringArray& numbers,
                                                      juce::StringArray& names,
                                                      juce::Array<juce::uint16>& values,
                                                      juce::Array<bool>& italic)
{
    auto* presets = m_services.presets;
    const bool cabinet =
        XJ5::GetEffectType (effectId) == XJ5::EFFECT_TYPE_CAB && (paramId == cabinetLeft || paramId == cabinetRight);

    juce::StringArray cabNames, scratchNames;
    juce::Array<juce::uint16> cabIndexes, scratchIndexes;
    juce::Array<juce::uint8> formats, scratchFormats;
    if (cabinet && presets != nullptr)
    {
        presets->GetCabNames (cabNames, cabIndexes, false);
        presets->GetCabFormat (formats, false);
        presets->GetScratchPadCabs (scratchNames, scratchIndexes, scratchFormats);
    }
    if (! cabinet || presets == nullptr || cabNames.isEmpty())
        return ParamControlUtilities::GetDropDownMenuFromParamId (effectId, paramId, numbers, names, values, italic);

    const int userStart = presets->GetUserCabStartIndex();
    const bool scratchpads = ! scratchNames.isEmpty();
    // The numbers are made apart from the names, from the same user start and cabinet count, and
    // have to line up with the entries added below: cabinets first, then the scratchpads.
    numbers.addArray (EditorRules::CabinetNumbers (userStart, presets->GetCabinetCount(), scratchpads));
    for (int i = 0; i < cabNames.size(); ++i)
    {
        auto name = cabNames[i].trim();
        // Names before the user start index are reformatted for display; from that index on they
        // are shown as stored, apart from trimmed spaces.
        if (i < userStart)
            ReformatString (name);
        names.add (name);
        values.add (cabIndexes[i]);
        // A format list shorter than the names is harmless here: a JUCE array returns a default
        // value for an index past its end, which is not the italic format.
        italic.add (formats[i] == italicFormat);
    }
    if (scratchpads)
        for (int i = 0; i < juce::jmin (4, scratchNames.size()); ++i)
        {
            const auto name = scratchNames[i].trim();
            names.add (name.isEmpty() ? "EMPTY" : name);
            values.add (scratchIndexes[i]);
            italic.add (scratchFormats[i] == italicFormat);
        }
    return true;
}

// Rebuilds the entries of one large list in place, for example after cabinet names have changed.
// Nothing happens when the parameter has no widget or its widget is of another kind.
void EffectEditorContent::UpdateParamControlDropDown (juce::uint16 effectId, juce::uint16 paramId)
{
    auto* list = dynamic_cast<DropDownLargeList*> (GetParamControlByParamId (effectId, paramId));
    if (list == nullptr)
        return;

    // Read before the menu is replaced and handed back with the new entries, so that the refresh
    // keeps the user's selection.
    const int selected = list->GetSelectedIndex();
    PARAM_CHOICES choices;
    GetDropDownMenuFromParamId (EffectOf (*list), paramId, choices.numbers, choices.names, choices.values,
                                choices.flags);
    list->SetDropDownMenu (choices.numbers, choices.names, choices.values, choices.flags, selected);
    SpecialCaseDropDownLargeList (XJ5::GetEffectType (EffectOf (*list)), paramId, list);
}

void EffectEditorContent::HandleRefreshCabNames()
{
    if (XJ5::GetEffectType (m_shownEffect) != XJ5::EFFECT_TYPE_CAB)
        return;
    UpdateParamControlDropDown (m_shownEffect, cabinetLeft);
    UpdateParamControlDropDown (m_shownEffect, cabinetRight);
}

// Asks the device for the names of the cabinets in use when they are not known yet. EditorRules
// picks between one name, whole tables and no request, so that a single query can cover both
// sides.
void EffectEditorContent::RequestQueryCabinetName()
{
    auto* presets = m_services.presets;
    if (presets == nullptr || XJ5::GetEffectType (m_shownEffect) != XJ5::EFFECT_TYPE_CAB)
        return;

    const auto stored = [this] (juce::uint16 id)
    {
        // A value that is not stored counts as cabinet 0.
        PARAM_VALUE_RECORD record;
        return StoredValue (m_shownEffect, id, record) ? record.value : (juce::uint16) 0;
    };
    const auto left = stored (cabinetLeft);
    // The right side follows the left unless the mode is 2 or 3. In other modes both arguments
    // below carry the same index, so the right cabinet's stored value cannot cause a request.
    auto right = left;
    if (PARAM_VALUE_RECORD mode; StoredValue (m_shownEffect, cabinetMode, mode) && (mode.value == 2 || mode.value == 3))
        right = stored (cabinetRight);

    // A name of EMPTY counts as not known, the same as a failed lookup.
    const auto known = [presets] (juce::uint16 index)
    {
        juce::String name, number;
        return presets->GetCabName (index, name, number) && name != "EMPTY";
    };
    const auto request = EditorRules::CabinetNameRequest (left, known (left), right, known (right),
                                                          presets->GetUserCabStartIndex(), presets->GetCabinetCount());
    if (request.kind == EditorRules::CABINET_REQUEST::one)
        presets->RefreshCabName (request.index);
    else if (request.kind == EditorRules::CABINET_REQUEST::tables)
        presets->RefreshCabNames (request.factory, request.user, request.scratchpad);
}

// Used for one cabinet value instead of the shown block's stored ones. It is narrower than the
// overload above: a refresh is sent just when a name is held and reads EMPTY, while a failed
// lookup sends nothing.
void EffectEditorContent::RequestQueryCabinetName (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 value)
{
    auto* presets = m_services.presets;
    if (presets == nullptr || XJ5::GetEffectType (effectId) != XJ5::EFFECT_TYPE_CAB
        || (paramId != cabinetLeft && paramId != cabinetRight))
        return;
    juce::String name, number;
    if (presets->GetCabName (value, name, number) && name == "EMPTY")
        presets->RefreshCabName (value);
}

// Requests the curve for the current page, or for graph index 0 when there is no page. Nothing is
// drawn here; DrawGraph shows what the preset manager holds.
void EffectEditorContent::RequestQueryGraphData()
{
    if (! XJ5::IsCompatibleEffect (m_shownEffect) || m_graph == nullptr || m_services.presets == nullptr)
        return;
    auto* page = GetCurrentPage();
    m_services.presets->QueryGraphData (m_shownEffect, page != nullptr ? (juce::uint8) page->graphIndex : 0);
}

void EffectEditorContent::DrawGraph()
{
    if (m_graph == nullptr || m_services.presets == nullptr)
        return;
    m_services.presets->GetGraphData (m_graphSamples);
    m_graph->DrawGraph (m_graphSamples, 128);
}

//==============================================================================
bool EffectEditorContent::QueryConnectedModifiers()
{
    auto* effects = m_services.sources.effects;
    if (effects == nullptr || m_services.presets == nullptr)
        return false;

    juce::Array<ModifierValues*> modifiers;
    effects->GetAllModifiersForEffectId (m_shownEffect, modifiers);
    juce::Array<juce::uint16> stale;
    for (auto* modifier : modifiers)
        if (modifier->GetNeedsResync())
        {
            juce::uint16 target = 0, paramId = 0;
            modifier->GetEffectId (target, paramId);
            stale.add (paramId);
        }
    return ! stale.isEmpty() && m_services.presets->QueryModifyParameters (m_shownEffect, stale);
}

void EffectEditorContent::UpdateAllModifierStates()
{
    auto* effects = m_services.sources.effects;
    for (auto* widget : m_widgets)
    {
        const auto* modifier = effects != nullptr
                                   ? effects->FindModifierByEffect (m_shownEffect, widget->GetModifierParameterId())
                                   : nullptr;
        // A widget with no modifier is set to off explicitly, so that a state left from an earlier
        // modifier is cleared.
        widget->SetModifierState (modifier != nullptr && modifier->IsModifierEnabled());
    }
    // Knob broadcasts are switched on by DisplayModifierDialog and have to stay on while the
    // dialog is open, so they are turned off here just when it is not visible.
    if (! m_peers->IsModifierDialogVisible())
        BroadcastKnob_UpdateMsgState (false);
    if (m_deferredBypass)
    {
        // Cleared before the command runs, so that a refresh caused by the command cannot run it a
        // second time.
        m_deferredBypass = false;
        m_window.ExecuteCommand (commandBypass);
    }
}

// Opens the dialog under a title built from what is known: "Edit Modifier", then the block name
// after a colon, then the parameter label after a dash. An effect id of 0 means no block and is
// ignored.
void EffectEditorContent::DisplayModifierDialog (juce::uint16 effectId,
                                                 juce::uint16 paramId,
                                                 juce::uint16 modifierParamId)
{
    if (effectId == 0)
        return;

    juce::String title = "Edit Modifier";
    const auto name = GetStringByValue (XJ5::g_effectIdStrings, effectId);
    if (name.isNotEmpty())
        title << ": " << name;
    juce::String label;
    if (auto* effects = m_services.sources.effects)
        effects->GetEffectParameterLabel (effectId, paramId, Labels(), label);
    if (label.isNotEmpty())
        title << " - " << label;

    BroadcastKnob_UpdateMsgState (true);
    // Has to be read before CloseVisibleModeDialog, which may hide the sequencer.
    // HandleModifierDlgClosed uses the flag to bring it back.
    if (m_peers->IsSequencerDialogVisible())
        m_reopenSequencer = true;
    m_window.CloseVisibleModeDialog();
    m_peers->DisplayModifierDialog (title, effectId, paramId, modifierParamId);
}

// Handles a click on a label of the controllers block's Modifiers page, where the label's
// parameter id is the id of a modifier. The dialog is not opened here: the target is noted in
// m_modifierRequest and the modifier's parameters are queried first.
void EffectEditorContent::HandleParamSelected (QOREffectParam* widget)
{
    auto* effects = m_services.sources.effects;
    if (widget == nullptr || effects == nullptr || m_services.presets == nullptr
        || EffectOf (*widget) != controllersBlock || dynamic_cast<QORLabelComponent*> (widget) == nullptr)
        return;

    const int modifiersButton = GetPageButtonIndex ("Modifiers");
    // A page button's parameter id is the number of its page, so this checks that the Modifiers
    // page is the one showing.
    if (modifiersButton < 0 || (int) m_pageButtons[modifiersButton]->GetParameterId() != m_currentPage)
        return;

    if (const auto* modifier = effects->GetModifierById (widget->GetParameterId()))
    {
        juce::uint16 target = 0, paramId = 0;
        modifier->GetEffectId (target, paramId);
        m_modifierRequest = { true, target, paramId };
        // Makes HandleModifierDlgClosed press the Modifiers button, so that the user comes back to
        // this page.
        m_returnToModifiers = true;
        m_services.presets->QueryModifyParameters (target, { paramId });
    }
}

// Undoes what opening the dialog set up. The widget's modifier mark is read again, knob broadcasts
// go off, block states and the graph are queried since the modifier may have changed them, and the
// page the user came from is opened again.
void EffectEditorContent::HandleModifierDlgClosed()
{
    juce::uint16 target = 0, paramId = 0, modifierParamId = 0;
    m_peers->GetModifierDialogTarget (target, paramId, modifierParamId);
    if (auto* widget = GetParamControlByParamId (target, paramId))
    {
        const auto* modifier = m_services.sources.effects != nullptr
                                   ? m_services.sources.effects->FindModifierByEffect (target, modifierParamId)
                                   : nullptr;
        widget->SetModifierState (modifier != nullptr && modifier->IsModifierEnabled());
    }
    BroadcastKnob_UpdateMsgState (false);
    if (m_services.presets != nullptr)
        m_services.presets->QueryBlockStates();
    RequestQueryGraphData();

    const auto press = [this] (const char* label)
    {
        if (const int position = GetPageButtonIndex (label); position >= 0)
            TogglePageButton (position);
    };
    // The sequencer is checked first, so one page at most is opened. The flag is cleared before
    // the press, as toggling a page can lead back into the editor.
    if (m_reopenSequencer)
    {
        m_reopenSequencer = false;
        press ("Sequencer");
    }
    else if (m_returnToModifiers)
    {
        m_returnToModifiers = false;
        press ("Modifiers");
    }
}

//==============================================================================
void EffectEditorContent::HandleSetTempoComplete()
{
    auto* presets = m_services.presets;
    if (presets == nullptr)
        return;

    QORGrid grid;
    if (! presets->GetGrid (grid))
        return;
    QORGridIterator cells;
    // The iterator works on the address of the local grid, so the grid has to outlive the loop
    // below.
    cells.SetGridObject (&grid);
    cells.Reset (true);

    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> entries;
    for (juce::uint16 target = 0; cells.GetNext (true, target);)
    {
        juce::Array<juce::uint16> params;
        if (! XJ5::GetEffectParamsControlledByTapTempo (target, params))
            continue;
        for (const auto id : params)
        {
            entries.add ({ target, id, 0, 0 });
            if (target == m_shownEffect)
                m_requery.addIfNotAlreadyThere (id);
        }
    }
    if (! entries.isEmpty())
        presets->QueryEffectMultiParameters (entries);
}

// The notes' stored values do not change with the tonic, but the notes shown do. A stored 4 shows
// as 4 with tonic 0 and as (10 + 4) % 12 = 2 with tonic 10.
void EffectEditorContent::HandlePitchTonicChange (QOREffectParam* widget)
{
    auto* effects = m_services.sources.effects;
    if (widget == nullptr || effects == nullptr || widget->GetParameterId() != pitchTonic)
        return;

    const auto target = EffectOf (*widget);
    PARAM_VALUE_RECORD tonic;
    tonic.effectId = target;
    tonic.paramId = pitchTonic;
    tonic.value = widget->GetValue();
    // Stored before the loop, because UpdateParamControl reads the tonic back from the store when
    // it shifts a note.
    effects->SetParamValue (XyStateOf (target), tonic);

    for (auto* each : m_widgets)
    {
        const auto id = each->GetParameterId();
        if (EffectOf (*each) != target || id < pitchNote2 || id > pitchNote8)
            continue;
        if (PARAM_VALUE_RECORD record; StoredValue (target, id, record))
        {
            record.effectId = target;
            UpdateParamControl (each, ValueOf (record));
        }
    }
}

// Runs once the preset data is in. Cabinet names are refreshed first as they do not depend on the
// version; the definitions and the block library do, so a failed version read ends the work there.
void EffectEditorContent::HandlePresetInitComplete()
{
    HandleRefreshCabNames();

    auto* presets = m_services.presets;
    auto* effects = m_services.sources.effects;
    if (presets == nullptr || ! presets->getVersionInformation (m_version))
        return;

    const auto folder =
        m_services.sources.settings != nullptr ? m_services.sources.settings->effectDefsDir : juce::String();
    if (effects != nullptr)
    {
        effects->ReadEffectDefinition (folder, m_version.model);
        effects->SetFirmwareVersion (m_version.major, m_version.minor);
        // With no definitions for this model and firmware, the user is told and the device is
        // asked for them.
        if (! effects->HasEffectDefitions())
        {
            juce::String text;
            if (auto* prompts = m_services.sources.prompts)
                prompts->GetPromptString (promptBlockDefinitions, text);
            m_window.DisplayBubbleMessageOverGrid (text, definitionsBubbleTime);
            presets->QueryParamDefinitions();
        }
    }

    // The library is reloaded from disk just when the model or firmware differs from what it was
    // set up for. The new device information is set first, so that it is in place when the load
    // starts.
    if (auto* library = m_services.library;
        library != nullptr
        && ! library->CompareDeviceInfo (m_version.model, (juce::uint8) m_version.major, (juce::uint8) m_version.minor))
    {
        library->SetDeviceInfo (m_version.model, (juce::uint8) m_version.major, (juce::uint8) m_version.minor);
        presets->BlockLibrary_LoadFromDisk();
    }
}

void EffectEditorContent::InitializeLooperParamDefinition()
{
    // The number in pitchTonic is used here as a looper parameter: the one under which
    // UpdateLooperParamValues stores looper.second.
    if (auto* effects = m_services.sources.effects)
        effects->SetParamInfo (looperBlock, pitchTonic, 3, 0.0f, 127.0f, 1.0f, 1.0f);
}

//==============================================================================
void EffectEditorContent::BroadcastKnob_UpdateValues (const QORSysexMsg::PAYLOAD_BROADCAST_KNOB& knob)
{
    auto* effects = m_services.sources.effects;
    if (effects == nullptr || effects->GetEffectValues (m_shownEffect) == nullptr || knob.count == 0)
        return;

    const auto state = XyStateOf (m_shownEffect);
    juce::Array<juce::uint16> dependents;
    // The count comes from the message, so it is limited to the size of the arrays it indexes.
    const int count = juce::jmin ((int) knob.count, (int) QORSysexMsg::maxBroadcastKnobs);
    for (int i = 0; i < count; ++i)
    {
        PARAM_VALUE_RECORD record;
        if (! effects->GetCurrentValue (m_shownEffect, knob.paramIds[i], state, record))
            continue;

        // The message carries positions, not values. Toggles and drop-downs get a value worked out
        // from the position below; other widgets keep the stored value and move by position.
        record.position = knob.positions[i];
        if (auto* widget = GetParamControlByParamId (m_shownEffect, knob.paramIds[i]))
        {
            if (dynamic_cast<QORToggleButton*> (widget) != nullptr)
                record.value = (juce::uint16) LiveValueRules::ToggleFromPosition (record.position);
            else if (auto* list = dynamic_cast<QORDropDownEx*> (widget))
                record.value =
                    (juce::uint16) LiveValueRules::ChoiceFromPosition (list->GetDropdownMenuCount(), record.position);
            UpdateParamControl (widget, ValueOf (record));
        }
        effects->SetParamValue (state, record);
        HasDependentParamControls (record.paramId, dependents);
    }

    if (dependents.isEmpty() || m_services.presets == nullptr)
        return;

    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> queries;
    for (const auto id : dependents)
    {
        // Remembered so that HandleGetMultiParamValuesComplete updates these widgets when the
        // answer arrives.
        m_requery.addIfNotAlreadyThere (id);
        queries.add ({ m_shownEffect, id, 0, 0 });
    }
    m_services.presets->QueryEffectMultiParameters (queries);
}

void EffectEditorContent::UpdateLooperParamValues (const QORSysexMsg::PAYLOAD_LOOPER_STATE& looper)
{
    auto* effects = m_services.sources.effects;
    if (! m_looperBroadcast || effects == nullptr)
        return;

    // Each switch keeps its bit's weight.
    static constexpr std::pair<juce::uint16, juce::uint8> switches[] = {
        { 16, 1 }, { 17, 2 }, { 18, 4 }, { 19, 8 }, { 21, 16 }, { 22, 32 }, { 20, 64 },
    };
    const auto state = XyStateOf (looperBlock);
    // Has to be read before the stores below, which can create the looper's values.
    const bool hadValues = effects->GetEffectValues (looperBlock) != nullptr;
    const auto store = [&] (juce::uint16 paramId, juce::uint16 value)
    {
        PARAM_VALUE_RECORD record;
        record.effectId = looperBlock;
        record.paramId = paramId;
        record.value = value;
        effects->SetParamValue (state, record);
    };
    // A state of 66 (64 + 2) stores 2 under parameter 17, 64 under parameter 20 and 0 under the
    // other five, so a switch is on when its value is not 0.
    for (const auto& [paramId, bit] : switches)
        store (paramId, (juce::uint16) (looper.state & bit));
    store (pitchTonic, looper.second);

    UpdateAllParamControls();
    // Values first created here hold just the looper state and position, so they are marked for a
    // resync and not taken for the block's full set.
    if (! hadValues)
        if (auto* values = effects->GetEffectValues (looperBlock))
            values->SetNeedsResync (true, state);
}
