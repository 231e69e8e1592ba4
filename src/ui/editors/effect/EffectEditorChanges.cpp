// The effect editor's change handler and the path of an edit to the device.

#include "ui/editors/effect/EditorCodeTable.h"
#include "ui/editors/effect/EditorRules.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/library/BlockLibNameDialog.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/XYToggleComponent.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

namespace
{
    // Block ids that get their own treatment below: edits on 207 go out as layout parameters per
    // scene, and the grid's special keys open 141, 1 or 207.
    constexpr juce::uint16 midiLayoutBlock = 207, controllersBlock = 141, globalBlock = 1;
    // Footswitches and global both open block 1, so the block id alone cannot tell them apart. The
    // code kept in m_lastGridCode does that when the page variant is chosen.
    constexpr int gridSelection = 1, gridDoubleClick = 2, gridControllers = 3, gridFootswitches = 4, gridMidi = 5,
                  gridGlobal = 6;
    // Codes are read from the dialog that sent the change, so the same number can mean different
    // things for different senders.
    constexpr int modifierDialogShown = 1, modifierDialogClosed = 2, sequencerDialogClosed = 2;
    constexpr int xyToggled = 2, xyContextMenu = 3;
    constexpr int mainWindowPauseChanged = 1;
    constexpr int rawTransferStarted = 1, rawTransferRunning = 2, rawTransferClosed = 3;
} // namespace

// Finds the sender by comparing addresses with each known peer, then reads that sender's own
// change code. The widget cast comes last, so a control with its own branch, such as the library
// list or the XY toggle, does not also run through HandleParamWidget.
void EffectEditorContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto& peers = *m_peers;
    auto* nameDialog = peers.NameDialog();
    // The null test comes first, so the branch for this dialog can use the pointer without testing
    // it again.
    const bool isNameDialog = nameDialog != nullptr && source == nameDialog;
    // Dialogs, the grid and the window may be components too. This keeps them from becoming the
    // selected control, which would move the outline and the keyboard focus away from the page.
    const bool fromDialog = source == peers.Grid() || source == peers.Preferences() || source == peers.Tuner()
                            || source == peers.ModifierDialog() || isNameDialog || source == peers.RawTransferDialog()
                            || source == &m_window.GetChangeBroadcaster() || source == peers.SequencerDialog();
    // Touching a control selects it before its change is handled. Page buttons and sequencer
    // controls are left out, and a control already selected is not selected again, which spares a
    // repaint for each step of a drag.
    if (auto* component = dynamic_cast<juce::Component*> (source); component != nullptr && ! fromDialog)
        if (! IsPageButton (component) && ! peers.IsSequencerControl (source) && component != m_selected.getComponent())
            SetSelectedControl (component);

    if (m_services.presets != nullptr && source == m_services.presets)
    {
        bool ok = true, begin = false;
        const int code = m_services.presets->getChangeCode (&ok, &begin);
        HandleSequencerCode (code, ok);
    }
    else if (source == peers.Grid())
    {
        HandleGridCode (peers.GridChangeCode(), peers.GridSelectedEffect());
    }
    else if (source == peers.Preferences())
    {
        if (peers.PreferencesChangeCode() == 1)
            HandleKnobModeChange();
        else if (peers.PreferencesChangeCode() == 2)
            HandleMouseScrollingChange();
    }
    else if (isNameDialog)
    {
        // A cancel, a save and the plain codes 0 and 1 lead to the overlay step by different ways.
        // A save only gets there when HandleBlockLibDlgSave returns true, otherwise the enabled
        // state stays as it was.
        const int code = nameDialog->getChangeCode();
        if (code == BlockLibNameDialog::CHANGE_CODE_CANCEL)
        {
            HandleBlockLibDlgCancel();
            OverlayStep();
        }
        else if (code >= BlockLibNameDialog::CHANGE_CODE_SAVE && code <= BlockLibNameDialog::CHANGE_CODE_RENAME)
        {
            if (HandleBlockLibDlgSave())
                OverlayStep();
        }
        else if (code == 0 || code == 1)
        {
            OverlayStep();
        }
    }
    else if (source == peers.ModifierDialog())
    {
        const int code = peers.ModifierDialogChangeCode();
        // The close is handled first and the overlay step second, so the controls are enabled
        // again only after the dialog's result has been dealt with.
        if (code == modifierDialogClosed)
            HandleModifierDlgClosed();
        if (code == modifierDialogShown || code == modifierDialogClosed)
            OverlayStep();
    }
    else if (source == peers.Tuner())
    {
        OverlayStep();
    }
    else if (source == peers.SequencerDialog())
    {
        if (peers.SequencerDialogChangeCode() == sequencerDialogClosed)
            TogglePageButton (juce::jmax (0, GetPageButtonPosition (m_previousPage)));
    }
    else if (source == peers.RawTransferDialog())
    {
        const int code = peers.RawTransferDialogChangeCode();
        auto* presets = m_services.presets;
        if (presets == nullptr)
            return;
        if (code == rawTransferStarted || code == rawTransferRunning)
        {
            // Preset number changes and resyncs are ignored while a raw transfer runs. Both flags
            // stay set until the closed code arrives, so each started transfer has to end with it.
            presets->IgnoreAllPatchNum (true);
            presets->IgnoreAllResync (true);
        }
        else if (code == rawTransferClosed)
        {
            // The flags are lifted before the preset is recalled and the names are loaded again,
            // so the editor is back in its normal state when those sequences begin.
            presets->IgnoreAllPatchNum (false);
            presets->IgnoreAllResync (false);
            juce::uint32 bank = 0, patch = 0;
            // Without a known bank and patch nothing is recalled, but the preset names and cabinet
            // arrays are still read again.
            if (presets->getCurrentBankPatch (bank, patch))
                presets->RecallPreset ((juce::uint8) bank, (juce::uint8) patch);
            presets->InitializePresetNames();
            presets->InitializeCabinetArrays();
            const auto folder = peers.RawTransferExportDirectory();
            // The last export folder is remembered only when there is one, so a transfer without
            // an export does not wipe the stored folder.
            if (folder.isNotEmpty() && m_services.sources.settings != nullptr)
                m_services.sources.settings->mruDirectory = folder;
        }
    }
    else if (m_libraryDropDown != nullptr && source == m_libraryDropDown.get())
    {
        if (m_libraryDropDown->getChangeCode() == PARAM_CHANGE_VALUE_CHANGED)
            BlockLibrary_HandleChangeValue();
    }
    else if (m_xyToggle != nullptr && source == m_xyToggle.get())
    {
        const int code = m_xyToggle->getChangeCode();
        if (code == xyToggled)
        {
            // The graph is asked for again because switching between X and Y changes the values it
            // is drawn from.
            m_window.ExecuteCommand (commandToggleXy);
            RequestQueryGraphData();
        }
        else if (code == xyContextMenu)
        {
            HandleXyToggleContextMenu();
        }
    }
    else if (auto* widget = dynamic_cast<QOREffectParam*> (source))
    {
        HandleParamWidget (widget);
    }
    else if (source == &m_window.GetChangeBroadcaster())
    {
        if (m_window.GetChangeCode() == mainWindowPauseChanged)
        {
            // The program's engine exists long before its window can pause it.
            auto* engine = m_services.engine != nullptr ? m_services.engine : QORMidiProcessing::getInstance();
            // With no engine at all the controls are enabled, since nothing can be paused then.
            EnableControls (engine == nullptr || ! engine->IsOutgoingPaused());
        }
    }
}

// Turns the end or start of a device sequence into editor work. ActionOf maps the code together
// with its success flag to one action, so a failed end can take another path than a good one with
// the same code.
void EffectEditorContent::HandleSequencerCode (int code, bool ok)
{
    using A = EditorCodeTable::ACTION;
    auto* effects = m_services.sources.effects;
    switch (EditorCodeTable::ActionOf (code, ok))
    {
        case A::none: break;
        case A::disable: EnableControls (false); break;
        case A::enable: EnableControls (true); break;
        case A::failedEnd: ReleaseFailedEnd(); break;

        // The selection change sets m_shownEffect, and the library call after it reads that field.
        // In the other order the library would be told about the block shown before.
        case A::initializeBlockEnd:
            EnableControls (true);
            HandleGridSelectionChange (m_peers->GridSelectedEffect(), false);
            HandleBlockLibraryEffectEdited (m_shownEffect);
            break;

        case A::initializationEnd:
            HandlePresetInitComplete();
            EnableControls (true);
            break;

        case A::cabNamesRefreshed:
            HandleRefreshCabNames();
            EnableControls (true);
            break;

        // A new preset makes the cached values and library associations stale. They are marked or
        // cleared before block 0 is selected, which empties the page.
        case A::presetLoaded:
            EnableControls (true);
            if (effects != nullptr)
                effects->MarkEffectValueForResync();
            if (m_services.library != nullptr)
                m_services.library->Association_ClearAll();
            HandleRefreshCabNames();
            HandleGridSelectionChange (0, false);
            break;

        case A::resyncBegin:
            EnableControls (true);
            // An open picker list would offer the types of values that are about to be read anew,
            // so it is closed.
            if (m_typesDropDown != nullptr)
                m_typesDropDown->ClosePickerList();
            break;

        // Selecting the block already shown keeps its page in place and only queries its values
        // again, as HandleGridSelectionChange clears the page just for a different id.
        case A::showShownAgain:
            EnableControls (true);
            HandleGridSelectionChange (m_shownEffect, false);
            break;

        case A::blockLibraryQuery:
            HandleBlockLibraryQuery();
            EnableControls (true);
            break;

        case A::blockLibraryQueryAll:
            HandleBlockLibraryQueryAll();
            EnableControls (true);
            break;

        case A::blockLibraryLoad:
            HandleBlockLibraryLoadComplete();
            EnableControls (true);
            break;

        case A::definitionsRead:
            InitializeLooperParamDefinition();
            EnableControls (true);
            // The definitions are written out only when there is both an effect store and a
            // settings object that names the folder.
            if (effects != nullptr && m_services.sources.settings != nullptr)
                effects->WriteEffectDefinitionInBackground (m_services.sources.settings->effectDefsDir,
                                                            m_version.model);
            break;

        // The controls are enabled first because the next call deletes the old widgets and builds
        // new ones, which take their state from the rebuild.
        case A::valuesRead:
            EnableControls (true);
            HandleGetParamValuesComplete();
            break;

        // The ends of a partial read, a set and a graph read leave the enabled state alone. They
        // occur during normal editing, where switching all the controls would disturb the user's
        // work.
        case A::subsetRead: HandleGetMultiParamValuesComplete(); break;
        case A::setParamEnded: HandleSetParamComplete(); break;
        case A::graphRead: DrawGraph(); break;

        // The values are marked stale before the grid's block is selected, so that the selection
        // works from a fresh read.
        case A::showGridSelectionAnew:
            EnableControls (true);
            if (effects != nullptr)
                effects->MarkEffectValueForResync();
            HandleGridSelectionChange (m_peers->GridSelectedEffect(), false);
            break;

        case A::modifiersRead:
            EnableControls (true);
            UpdateAllModifierStates();
            break;

        case A::modifierValuesRead:
            EnableControls (true);
            UpdateAllModifierStates();
            if (m_modifierRequest.pending)
            {
                // The request is copied and cleared before the dialog opens. A new request made
                // during that call would otherwise be wiped by the clearing.
                const auto request = m_modifierRequest;
                m_modifierRequest = {};
                DisplayModifierDialog (request.effectId, request.paramId, request.paramId);
            }
            break;

        case A::tempoSet:
            HandleSetTempoComplete();
            EnableControls (true);
            break;
    }
}

// A sequence that timed out or was stopped posts its end with ok false: nothing it was to finish may stay
// waiting for a later, unrelated end, and no control may stay disabled.
void EffectEditorContent::ReleaseFailedEnd()
{
    EnableControls (true);
    // An effect id of 0 marks the slot as empty, which is what PendingMessage_SendPending tests
    // for. The deferred bypass goes too, since the modifier query it waited for did not finish.
    m_pending = {};
    m_deferredBypass = false;
    m_modifierRequest = {};
}

void EffectEditorContent::HandleGridCode (int code, juce::uint16 selectedEffect)
{
    // The code is stored before the selection because the page is built later, when the values
    // arrive. UpdatePageButtons then reads it to choose between the footswitch variant and the
    // normal one.
    m_lastGridCode = code;
    switch (code)
    {
        case gridSelection: HandleGridSelectionChange (selectedEffect, false); break;
        // A double click selects like a single click and also toggles the block's bypass.
        case gridDoubleClick: HandleGridSelectionChange (selectedEffect, true); break;
        case gridControllers: HandleGridSelectionChange (controllersBlock, false); break;
        case gridFootswitches:
        case gridGlobal: HandleGridSelectionChange (globalBlock, false); break;
        case gridMidi: HandleGridSelectionChange (midiLayoutBlock, false); break;
        default: break;
    }
}

// Brings the editor in line with the dialogs after one has opened or closed. Any visible mode
// dialog locks the controls, except the sequencer, which is shown as a page of the editor and
// needs them working.
void EffectEditorContent::OverlayStep()
{
    if (m_window.IsModeDialogVisible() && ! m_peers->IsSequencerDialogVisible())
    {
        EnableControls (false);
        BroadcastKnob_UpdateMsgState (true);
        return;
    }

    EnableControls (true);
    // While the sequencer is visible the focus is left where it is, so that the page behind does
    // not take the keys from it.
    if (! m_peers->IsSequencerDialogVisible())
        SetKeyboardFocus (m_selected.getComponent());
    m_peers->UpdateStripMenus();
    BroadcastKnob_UpdateMsgState (false);
}

//==============================================================================
void EffectEditorContent::HandleParamWidget (QOREffectParam* widget)
{
    if (widget == nullptr)
        return;

    auto* component = dynamic_cast<juce::Component*> (widget);
    const bool pageButton = IsPageButton (component);
    const auto paramId = widget->GetParameterId();
    // A widget without a parameter has nothing to send. Page buttons pass in any case, as their id
    // is not a parameter.
    if (paramId == QOREffectParam::noParameter && ! pageButton)
        return;

    // The tonic of a pitch block has its own handler and is taken out before the switch, so its
    // change code plays no part here.
    if (XJ5::GetEffectType (EffectOf (*widget)) == XJ5::EFFECT_TYPE_PITCH && paramId == pitchTonic)
    {
        HandlePitchTonicChange (widget);
        return;
    }

    switch (widget->getChangeCode())
    {
        case PARAM_CHANGE_SELECTED: HandleParamSelected (widget); break;
        // A press opens a page for a page button and counts as a value change for other widgets.
        case PARAM_CHANGE_PRESSED:
            if (pageButton)
                HandlePageButtonClick (component);
            else
                HandleParamChange (widget);
            break;
        case PARAM_CHANGE_MODIFIER_REQUESTED: HandleParamChangeMod (widget); break;
        case PARAM_CHANGE_VALUE_CHANGED: HandleParamChange (widget); break;
        // The first flag is the direction and the second selects the step size, so four codes
        // share one handler.
        case PARAM_CHANGE_STEP_UP_0: HandleParamChangeIncremental (widget, true, false); break;
        case PARAM_CHANGE_STEP_UP_1: HandleParamChangeIncremental (widget, true, true); break;
        case PARAM_CHANGE_STEP_DOWN_0: HandleParamChangeIncremental (widget, false, false); break;
        case PARAM_CHANGE_STEP_DOWN_1: HandleParamChangeIncremental (widget, false, true); break;
        case PARAM_CHANGE_RESET_TO_DEFAULT:
            // A page button's id is a page index, so resetting it would hit whichever parameter
            // happens to have that number.
            if (! pageButton)
                HandleParamChangeDefault (widget);
            break;
        case PARAM_CHANGE_VALUE_TYPED: HandleParamChangeDirect (widget); break;
        case PARAM_CHANGE_SECONDARY_VALUE: HandleParamChangeSecondary (widget); break;
        case PARAM_CHANGE_NONE:
        default: break;
    }
}

// Picks the route of an edited value: a controller message, a layout parameter of a scene, or a
// block parameter that can wait its turn. The order of the tests matters, as each route returns
// before the next one is tried.
void EffectEditorContent::HandleParamChange (QOREffectParam* widget)
{
    auto* presets = m_services.presets;
    if (widget == nullptr || presets == nullptr)
        return;

    auto target = EffectOf (*widget);
    const auto paramId = widget->GetParameterId();
    auto value = widget->GetValue();

    if (juce::uint16 controller = 0; widget->GetControllerEventNumber (controller))
    {
        // A controller knows only on and off here: a value of 1 sends 127 and a value of 0 sends
        // 0.
        SendControllerMsg (controller, value != 0 ? 127 : 0);
        return;
    }

    if (target == midiLayoutBlock)
    {
        // The layout block has no plain parameters on this path, so a widget without a scene
        // number sends nothing.
        if (juce::uint16 scene = 0; widget->GetSceneNumber (scene))
            presets->SetLayoutParameter (scene, paramId, value);
        return;
    }

    if (EditorRules::IsSynthShift (XJ5::GetEffectType (target), paramId))
    {
        // A synth shift is snapped to a permitted value within the widget's own range before it is
        // sent, and it goes to the block on show.
        float minimum = 0.0f, maximum = 0.0f;
        widget->GetMinMaxValue (minimum, maximum);
        value = EditorRules::SnapSynthShift (value, minimum, maximum);
        target = m_shownEffect;
    }
    PendingMessage_TrySend (target, paramId, value);
}

// Opens the modifier dialog for the widget's parameter. A null widget is accepted and only resets
// the knob message state.
void EffectEditorContent::HandleParamChangeMod (QOREffectParam* widget)
{
    if (widget == nullptr)
    {
        BroadcastKnob_UpdateMsgState (false);
        return;
    }
    const auto target = EffectOf (*widget);
    if (XJ5::IsCompatibleEffect (target))
        DisplayModifierDialog (target, widget->GetParameterId(), widget->GetModifierParameterId());
}

void EffectEditorContent::HandleParamChangeIncremental (QOREffectParam* widget, bool up, bool granularity)
{
    if (widget == nullptr || m_services.presets == nullptr)
        return;
    const auto target = EffectOf (*widget);
    const auto paramId = widget->GetParameterId();
    if (EditorRules::IsSynthShift (XJ5::GetEffectType (target), paramId))
        granularity = false;
    if (XJ5::IsCompatibleEffect (target))
        m_services.presets->SetParameterIncrement (target, paramId, up, granularity);
}

void EffectEditorContent::HandleParamChangeDefault (QOREffectParam* widget)
{
    auto* presets = m_services.presets;
    if (widget == nullptr || presets == nullptr)
        return;
    const auto target = EffectOf (*widget);
    // Block parameters are reset by the device layer. A layout parameter is set to 1 instead, for
    // the scene that the widget carries.
    if (target != midiLayoutBlock)
        presets->SetParameterDefault (target, widget->GetParameterId());
    else if (juce::uint16 scene = 0; widget->GetSceneNumber (scene))
        presets->SetLayoutParameter (scene, widget->GetParameterId(), 1);
}

// Turns a typed number into a value for the device. The number may match an entry of the
// parameter's text table or lie in the widget's range, and DirectValue decides between them.
void EffectEditorContent::HandleParamChangeDirect (QOREffectParam* widget)
{
    auto* presets = m_services.presets;
    if (widget == nullptr || presets == nullptr)
        return;
    const auto target = EffectOf (*widget);
    if (! XJ5::IsCompatibleEffect (target))
        return;

    const auto paramId = widget->GetParameterId();
    const float typed = widget->GetValueDirect();
    // Without an effect store the index is -1, which stands for no table entry.
    const int closest = m_services.sources.effects != nullptr
                            ? m_services.sources.effects->FindClosestStringTableEntry (target, paramId, typed)
                            : -1;
    float minimum = 0.0f, maximum = 0.0f;
    widget->GetMinMaxValue (minimum, maximum);
    const float value =
        EditorRules::DirectValue (XJ5::GetEffectType (m_shownEffect), paramId, typed, closest, minimum, maximum);
    presets->SetParameterDirect (target, paramId, value);
}

void EffectEditorContent::HandleParamChangeSecondary (QOREffectParam* widget)
{
    auto* knob = dynamic_cast<QORRotaryKnob*> (widget);
    // Only a knob with a global mix button has a second parameter, so other widgets leave here.
    if (knob == nullptr || ! knob->HasGlobalMixButton() || m_services.presets == nullptr)
        return;
    const auto target = EffectOf (*widget);
    if (XJ5::IsCompatibleEffect (target))
        m_services.presets->SetParameter (target, knob->GetGlobalMixParameter(), knob->GetSecondaryValue());
}

//==============================================================================
bool EffectEditorContent::PendingMessage_TrySend (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 value)
{
    if (m_services.presets != nullptr && m_services.presets->SetParameter (effectId, paramId, value))
    {
        // The accepted value is newer than the one waiting for the same parameter. Left in the
        // slot, the old value would be sent later and undo this one.
        if (m_pending.effectId == effectId && m_pending.paramId == paramId)
            m_pending = {};
        return true;
    }

    m_pending = { effectId, paramId, value };
    return false;
}

void EffectEditorContent::PendingMessage_SendPending()
{
    if (m_pending.effectId == 0 || m_services.presets == nullptr)
        return;
    // The slot is emptied only after the value was accepted, so a second refusal keeps it for the
    // next reply.
    if (m_services.presets->SetParameter (m_pending.effectId, m_pending.paramId, m_pending.value))
        m_pending = {};
}

// The order is fixed: the buttons choose the variant and page, the widgets are created from that
// page, and only then can they be given values.
void EffectEditorContent::RebuildPage()
{
    UpdatePageButtons();
    CreateParamControls();
    UpdateAllParamControls();
}

// Looks the widget up by its id. This is needed after a rebuild, when pointers to the earlier
// widgets are no longer valid.
juce::Component* EffectEditorContent::FirstWidgetOf (juce::uint16 paramId) const
{
    return dynamic_cast<juce::Component*> (GetParamControlByParamId (m_shownEffect, paramId));
}

// Handles the device's reply to a set parameter: it updates the matching widgets, sends a waiting
// newer value, and otherwise refreshes what depends on the parameter, from single controls up to
// the whole page.
void EffectEditorContent::HandleSetParamComplete()
{
    auto* presets = m_services.presets;
    if (presets == nullptr)
        return;

    QORSysexMsg::PAYLOAD_PARAM_SET_IN reply;
    presets->GetParamData (reply);
    // True when a newer value for the same parameter still waits, as happens in the middle of a
    // drag. The reply is then already out of date for the widget.
    const bool echo =
        m_pending.effectId != 0 && m_pending.effectId == reply.effectId && m_pending.paramId == reply.paramId;

    // Stays at -1 unless the reply is a global mix. In that case it holds the block's own mix
    // parameter, whose knob shows the global mix as its second value.
    int mixParameter = -1;
    if (XJ5::IsEffectParameterGlobalMix (reply.effectId, reply.paramId))
        mixParameter = juce::jmax (0, XJ5::GetEffectMixParameter (reply.effectId));

    for (auto* widget : WidgetsWithSequencer (reply.effectId, reply.paramId))
    {
        // The list can hold widgets of other blocks with the same parameter id, so the block is
        // compared as well.
        if (EffectOf (*widget) != reply.effectId)
            continue;
        if (widget->GetParameterId() == reply.paramId)
        {
            // The widget being dragged keeps its place and shows only the device's text.
            widget->UpdateDisplayOnly (echo);
            UpdateParamControl (widget, reply);
            widget->UpdateDisplayOnly (false);
        }
        else if (mixParameter >= 0 && widget->GetParameterId() == (juce::uint16) mixParameter)
        {
            widget->SetSecondaryValue (reply.value);
        }
    }

    if (echo)
    {
        // The newer value goes out and the rest waits for its reply. Rebuilding the page at this
        // point could delete the very widget that is being dragged.
        PendingMessage_SendPending();
        RequestQueryGraphData();
        return;
    }

    juce::Array<juce::uint16> dependents;
    // The dependents are gathered before a rebuild changes the widgets. They are kept as ids and
    // not as pointers, so they are still usable after it.
    const bool hasDependents = reply.effectId == m_shownEffect && HasDependentParamControls (reply.paramId, dependents);

    bool skipDependents = false;
    if (reply.effectId == m_shownEffect)
    {
        const auto change = EditorRules::PageChangeOf (reply.effectId, reply.paramId);
        if (change.effect != EditorRules::PAGE_EFFECT::none)
        {
            RebuildPage();
            // The rebuild deleted the widget that was changed. Where the rule asks for it, the new
            // widget with the same id is selected, otherwise the selection is cleared.
            if (change.selectWidget)
                SetSelectedControl (FirstWidgetOf (reply.paramId));
            else
                SetSelectedControl (nullptr);
        }
        if (change.effect == EditorRules::PAGE_EFFECT::rebuildAndReread)
        {
            // The stored values are marked stale for the block's present X or Y state and then
            // read in full. That read covers the dependents too, so their separate query is
            // skipped.
            if (auto* effects = m_services.sources.effects)
                if (auto* values = effects->GetEffectValues (reply.effectId))
                    values->SetNeedsResync (true, XyStateOf (reply.effectId));
            presets->QueryEffectParameters (reply.effectId, false);
            skipDependents = true;
        }
    }

    if (hasDependents && ! skipDependents)
    {
        juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> queries;
        for (const auto id : dependents)
        {
            // The ids are noted after any rebuild, because RemoveParamControls clears this list.
            m_requery.addIfNotAlreadyThere (id);
            queries.add ({ m_shownEffect, id, 0, 0 });
        }
        presets->QueryEffectMultiParameters (queries);
    }

    // Parameter 0 of an amp block changes the amp names shown in the strip, so they are refreshed.
    if (XJ5::GetEffectType (reply.effectId) == XJ5::EFFECT_TYPE_AMP && reply.paramId == 0)
        m_peers->UpdateStripAmpNames();
    RequestQueryCabinetName (reply.effectId, reply.paramId, reply.value);
    HandleBlockLibraryEffectEdited (reply.effectId);
    RequestQueryGraphData();

    // A value of another parameter refused while this set ran would otherwise stay unsent while its widget
    // shows it.
    PendingMessage_SendPending();
}

// Collects the shown parameters to be read again after paramId has changed. The caller has to pass
// an empty array, since the result only says whether the array holds anything at the end.
bool EffectEditorContent::HasDependentParamControls (juce::uint16 paramId, juce::Array<juce::uint16>& out) const
{
    auto* effects = m_services.sources.effects;
    if (effects != nullptr && effects->IsModifierEnabled (m_shownEffect, paramId))
        return false;

    juce::Array<juce::uint16> candidates;
    // Candidates come from two places: widgets that declare a lock on the parameter, and the fixed
    // rules for the block type.
    for (auto* widget : WidgetsWithSequencer (m_shownEffect, QOREffectParam::noParameter))
        if (EffectOf (*widget) == m_shownEffect && widget->ContainsParameterLock (paramId))
            candidates.add (widget->GetParameterId());

    // Gives the rules access to stored values. It returns false and leaves the value untouched
    // when nothing is stored for the id.
    const auto lookup = [this] (juce::uint16 id, juce::uint16& value)
    {
        PARAM_VALUE_RECORD record;
        if (! StoredValue (m_shownEffect, id, record))
            return false;
        value = record.value;
        return true;
    };
    candidates.addArray (EditorRules::DependentParameters (XJ5::GetEffectType (m_shownEffect), paramId, lookup));

    // Only parameters with a control on show are kept, and an id found by both ways is added once.
    for (const auto id : candidates)
        if (GetParamControlByParamId (m_shownEffect, id) != nullptr)
            out.addIfNotAlreadyThere (id);
    return ! out.isEmpty();
}

// Switches all controls on or off together, with exceptions for hidden page buttons, labels and
// pitch notes without a text.
void EffectEditorContent::EnableControls (bool enable)
{
    for (juce::Component* header : { (juce::Component*) m_xyToggle.get(), (juce::Component*) m_typesDropDown.get(),
                                     (juce::Component*) m_libraryDropDown.get() })
        if (header != nullptr)
            header->setEnabled (enable);
    for (auto* button : m_pageButtons)
        button->setEnabled (enable && button->isVisible());

    auto* effects = m_services.sources.effects;
    const bool pitch = XJ5::GetEffectType (m_shownEffect) == XJ5::EFFECT_TYPE_PITCH;
    for (auto* widget : m_widgets)
    {
        // Labels are skipped and keep the state they have.
        if (dynamic_cast<QORLabelComponent*> (widget) != nullptr)
            continue;
        bool on = enable;
        // A pitch note without a text stays disabled, as its value display left it.
        if (on && pitch && effects != nullptr && EffectOf (*widget) == m_shownEffect)
        {
            const auto id = widget->GetParameterId();
            PARAM_VALUE_RECORD record;
            // The rule covers ids 46 to 52. For example, if parameter 48 has a stored text of
            // blanks only, its control stays off while the others come on. Without a stored value
            // the control is enabled.
            if (id >= 46 && id <= 52 && StoredValue (m_shownEffect, id, record) && record.text.trim().isEmpty())
                on = false;
        }
        // The cast can be used without a test because AddWidget takes in only widgets that are
        // components.
        dynamic_cast<juce::Component*> (widget)->setEnabled (on);
    }

    if (m_peers->IsSequencerDialogVisible())
        m_peers->EnableSequencerControls (enable);
    if (m_footswitchGrid != nullptr)
        m_footswitchGrid->setEnabled (enable);
}

void EffectEditorContent::HandleKnobModeChange()
{
    auto* settings = m_services.sources.settings;
    // Only the setting 2 gives circular tracking. Any other value, or no settings at all, gives
    // linear.
    const bool circular = settings != nullptr && settings->knobTracking == 2;
    for (auto* widget : m_widgets)
        if (auto* knob = dynamic_cast<QORRotaryKnob*> (widget))
            knob->SetKnobRotation (circular ? KNOB_ROTATION_CIRCULAR : KNOB_ROTATION_LINEAR);
}

void EffectEditorContent::HandleMouseScrollingChange()
{
    auto* settings = m_services.sources.settings;
    // Only the setting 2 reverses the wheel. Without settings the normal direction is used.
    const bool reverse = settings != nullptr && settings->mouseScrolling == 2;
    for (auto* widget : m_widgets)
        widget->ReverseMouseScrollAction (reverse);
}
