/*
 * Starts the state machines that copy, paste and swap blocks, scenes and X/Y sets. A trigger first
 * refuses bad input or a machine that is already running, then starts the machine and hands it the
 * effect id, data and loop limits for the run. Block and scene machines use the fixed state lists
 * of the catalogue, while the X/Y machine gets a new list for each run, depending on which set is
 * active. The clipboards are members shared between runs, so they must not be changed while a
 * machine using them is busy.
 */
#include "device/sequencing/PresetManager.h"

#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetStates.h"

// Triggers of the block, scene and X/Y clipboards.

namespace
{
    // Index into a modifier record's values where PasteBlock writes the id of the target block.
    constexpr juce::uint8 modifierTargetItem = 8;
    constexpr juce::uint16 noisegateDefaultParam = 4;
    constexpr juce::uint16 ampDefaultParam = 21;

    // Any state other than Y is taken as X. ResyncOf follows the same rule.
    int SwitchTo (XJ5::XY_STATE state)
    {
        return state == XJ5::XY_STATE_Y ? PS_XY_SET_TO_Y : PS_XY_SET_TO_X;
    }
    int ResyncOf (XJ5::XY_STATE state)
    {
        return state == XJ5::XY_STATE_Y ? PS_XY_SET_RESYNC_Y : PS_XY_SET_RESYNC_X;
    }
} // namespace

//==============================================================================
// Block clipboard
bool PresetManager::BlockClipboard_CopyBlock (juce::uint16 effectId)
{
    // The validity test comes first, so no machine is started for a bad id. Null then covers both
    // refusals: an invalid block and a machine that could not be started.
    auto* machine = IsValidBlock (effectId) ? Start (PM_BLOCK_COPY) : nullptr;
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;
    // Emptied at the start of the run, so that modifier records from an earlier dump do not mix
    // with those of this block.
    if (m_effects != nullptr)
        m_effects->ClearModifierDump();
    return true;
}

// Pastes the given data or, when data is null, the manager's own block clipboard. The block is
// retargeted to effectId on the way, so the source may have been copied from another block.
bool PresetManager::BlockClipboard_PasteBlock (juce::uint16 effectId, const CLIPBOARD_BLOCK* data)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_BLOCK_PASTE) : nullptr;
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;

    const auto& source = data != nullptr ? *data : m_blockClipboard;
    // Iterates by value: the records are changed for the target while the source keeps its own ids
    // and can be pasted again elsewhere. The target id stands in two places of a record, and both
    // have to be changed.
    for (auto modifier : source.modifiers)
    {
        modifier.effectId = effectId;
        modifier.values[modifierTargetItem] = effectId;
        machine->modifierList.add (modifier);
    }

    const auto fromModel = ReplaceModelInSysex (source.params, ConnectedModel(), machine->dataBlock);

    // A block from another model has no noise-gate or amp defaults of ours: reset them once pasted.
    machine->paramAction = PresetStateMachine::sendNothingAction;
    // Taken from the target block, not from the copied data. An amp from another model gets
    // PARAM_OP_DEFAULT on parameter 21, an input noise gate on parameter 4; for other types
    // paramAction stays sendNothingAction.
    const auto type = XJ5::GetEffectType (effectId);
    if (fromModel != MODEL_XJ5 && (type == XJ5::EFFECT_TYPE_INPUT_NOISEGATE || type == XJ5::EFFECT_TYPE_AMP))
    {
        machine->paramAction = QORSysexMsg::PARAM_OP_DEFAULT;
        machine->paramId = type == XJ5::EFFECT_TYPE_AMP ? ampDefaultParam : noisegateDefaultParam;
    }

    return true;
}

// Reads the values already held in m_effects and starts no machine. On false neither output has
// been touched.
bool PresetManager::BlockLibrary_GetBlockData (juce::uint16 effectId,
                                               juce::MemoryBlock& params,
                                               std::vector<QORSysexMsg::PAYLOAD_MODIFIER>& modifiers) const
{
    const auto* values = m_effects != nullptr ? m_effects->GetEffectValues (effectId) : nullptr;
    if (values == nullptr)
        return false;

    // ReadModifierDumpInto fills a juce::Array, while the caller wants a std::vector. The assign
    // replaces what that vector held, so a block without modifier records leaves it empty.
    juce::Array<QORSysexMsg::PAYLOAD_MODIFIER> records;
    ReadModifierDumpInto (effectId, records);
    modifiers.assign (records.begin(), records.end());
    values->GetAllParamsMemBlock (params);
    return true;
}

//==============================================================================
// Scene clipboard
bool PresetManager::SceneClipboard_CopyScene()
{
    return CopySceneToClipboard (m_sceneClipboard);
}

bool PresetManager::SceneClipboard_PasteScene()
{
    // An empty clipboard is refused before Start, so the machine does not run without a scene to
    // write.
    auto* machine = SceneClipboard_HasData() ? Start (PM_SCENE_PASTE) : nullptr;
    if (machine == nullptr)
        return false;

    machine->sceneData = m_sceneClipboard;
    return true;
}

// Sets up one pass per scene of the connected model. sceneSource holds the copied scene, while
// sceneData is the working copy whose partnerScene counts the passes.
bool PresetManager::SceneClipboard_PasteAll()
{
    // The busy test has to come before the clipboard is modified below; leaving it to Start would
    // change returnScene even when the run is refused.
    if (! SceneClipboard_HasData() || Machine (PM_SCENE_PASTE_ALL).IsTriggered())
        return false;

    juce::uint16 preset = 0, scene = 0;
    getCurrentPresetNum (preset, scene);
    // Remembers the scene active now. It is set before the two copies are made, so both carry it.
    m_sceneClipboard.fixed.returnScene = scene;

    auto* machine = Start (PM_SCENE_PASTE_ALL);
    machine->sceneSource = m_sceneClipboard;
    machine->sceneData = m_sceneClipboard;
    machine->sceneData.fixed.partnerScene = 0; // the pass counter: scene 0 first
    machine->scene = 0;
    machine->loopCount = 0;
    machine->loopLimit = (juce::uint32) XJ5::GetSceneCount (ConnectedModel());
    return true;
}

// Exchanges the current scene with targetScene through two records of its own, leaving
// m_sceneClipboard alone.
bool PresetManager::SceneClipboard_Swap (juce::uint16 targetScene)
{
    if (Machine (PM_SCENE_SWAP).IsTriggered())
        return false;

    juce::uint16 preset = 0, scene = 0;
    getCurrentPresetNum (preset, scene);

    m_swapCopyA.Init();
    m_swapCopyB.Init();
    m_swapTarget = targetScene;
    // Each record names the other's scene as its partner. With scene 2 active and target 5, A
    // holds scene 2 and partner 5, B holds scene 5 and partner 2. Init comes first so that these
    // numbers are written on top of it.
    m_swapCopyA.fixed.scene = scene;
    m_swapCopyA.fixed.partnerScene = targetScene;
    m_swapCopyB.fixed.scene = targetScene;
    m_swapCopyB.fixed.partnerScene = scene;

    Start (PM_SCENE_SWAP);
    return true;
}

// Sets the given bypass state rather than toggling it, with one pass per scene starting at scene
// 0. The scene clipboard needs no copied data here; it only carries the scene to return to, so its
// returnScene changes as a side effect.
bool PresetManager::SceneClipboard_ToggleBypassState (juce::uint16 effectId, bool bypass)
{
    if (! IsValidBlock (effectId) || Machine (PM_SCENE_BLOCK_BYPASS).IsTriggered())
        return false;

    juce::uint16 preset = 0, scene = 0;
    getCurrentPresetNum (preset, scene);
    m_sceneClipboard.fixed.returnScene = scene;

    auto* machine = Start (PM_SCENE_BLOCK_BYPASS);
    machine->sceneSource = m_sceneClipboard;
    machine->scene = 0;
    machine->loopCount = 0;
    machine->loopLimit = (juce::uint32) XJ5::GetSceneCount (ConnectedModel());
    machine->effectId = effectId;
    machine->value = bypass ? 1 : 0;
    return true;
}

bool PresetManager::SceneClipboard_SetXyState (juce::uint16 effectId, XJ5::XY_STATE state)
{
    if (! IsValidBlock (effectId) || Machine (PM_SCENE_BLOCK_SET_XY).IsTriggered())
        return false;

    juce::uint16 preset = 0, scene = 0;
    getCurrentPresetNum (preset, scene);
    m_sceneClipboard.fixed.returnScene = scene;

    auto* machine = Start (PM_SCENE_BLOCK_SET_XY);
    machine->sceneSource = m_sceneClipboard;
    // The list holds this one block; the machine's loop takes it through the scenes.
    machine->xyList.add ({ effectId, (juce::uint8) state, 1 });
    machine->scene = 0;
    machine->loopCount = 0;
    machine->loopLimit = (juce::uint32) XJ5::GetSceneCount (ConnectedModel());
    machine->effectId = effectId;
    return true;
}

//==============================================================================
// X/Y clipboard
bool PresetManager::StartXYClipboard (PRESET_CHANGE_CODE beginCode, const std::vector<int>& states)
{
    auto& machine = Machine (PM_XY_CLIPBOARD);
    // Checked before the list is touched, since rebuilding it would pull the states from under a
    // running machine.
    if (machine.IsTriggered())
        return false;

    machine.SetCodes ((juce::uint32) beginCode, (juce::uint32) beginCode + 1);
    // Drops the list of the previous run, which may have been a copy, a paste or a swap with other
    // steps.
    machine.RemoveAllStates();
    machine.AddState (PS_BEGIN_COMMUNICATIONS, true);
    for (const int state : states)
        machine.AddState (state, true);
    machine.AddState (PS_COMPLETE_COMMUNICATIONS, true);
    machine.Trigger();
    return true;
}

bool PresetManager::XYClipboard_Copy (juce::uint16 effectId, XJ5::XY_STATE state)
{
    // Tested here as well as in StartXYClipboard, because the clipboard is cleared before that
    // call. This is also why its result can be ignored.
    if (Machine (PM_XY_CLIPBOARD).IsTriggered())
        return false;

    XJ5::XY_STATE current = XJ5::XY_STATE_X;
    GetEffectXYState (effectId, current);
    const bool differs = state != current;

    std::vector<int> states;
    // Only the active set can be dumped, so the other one is made active first and the original
    // restored afterwards. Copying Y while X is active gives: to Y, query states, both dumps,
    // copy, to X, query states. Copying X then needs just the three middle steps.
    if (differs)
        states.insert (states.end(), { SwitchTo (state), PS_PRESET_QUERY_STATES });
    states.insert (states.end(), { PS_EFFECT_PARAM_DUMP, PS_MODIFIER_DUMP, PS_XY_COPY_TO_CLIPBOARD });
    if (differs)
        states.insert (states.end(), { SwitchTo (current), PS_PRESET_QUERY_STATES });

    if (m_effects != nullptr)
        m_effects->ClearModifierDump();
    // The old copy is dropped now, so if the run fails, XYClipboard_Paste finds no values and
    // refuses.
    m_xyClipboard.values.reset();
    m_xyClipboard.effectId = effectId;
    m_xyClipboard.requested = state;

    StartXYClipboard (PCC_XY_CLIPBOARD_COPY_BEGIN, states);
    Machine (PM_XY_CLIPBOARD).effectId = effectId;
    return true;
}

bool PresetManager::XYClipboard_Paste (juce::uint16 effectId, XJ5::XY_STATE target)
{
    // The null test must precede GetParamCount. The copied set need not match the target, so a
    // copied X can go into Y, but the two blocks must be of the same type.
    if (Machine (PM_XY_CLIPBOARD).IsTriggered() || m_xyClipboard.values == nullptr
        || m_xyClipboard.values->GetParamCount (m_xyClipboard.copied) == 0
        || ! XJ5::AreEffectsSameType (effectId, m_xyClipboard.effectId))
        return false;

    XJ5::XY_STATE current = XJ5::XY_STATE_X;
    GetEffectXYState (effectId, current);
    const bool differs = target != current;

    std::vector<int> states;
    if (differs)
        states.insert (states.end(), { SwitchTo (target), PS_PRESET_QUERY_STATES });
    states.insert (states.end(),
                   { PS_XY_PASTE_FROM_CLIPBOARD, PS_SET_PARAMS, PS_BLOCK_PASTE_MODIFIER, PS_MODIFIER_QUERY_ALL_IDS });
    if (differs)
        states.push_back (SwitchTo (current));
    states.insert (states.end(), { PS_PRESET_QUERY_STATES, PS_PRESET_QUERY_FLAGS, ResyncOf (target) });

    // From here the clipboard names the pasted block. The types matched, so later pastes to that
    // type still pass the check above.
    m_xyClipboard.effectId = effectId;
    m_xyClipboard.requested = target;

    StartXYClipboard (PCC_XY_CLIPBOARD_PASTE_BEGIN, states);
    Machine (PM_XY_CLIPBOARD).effectId = effectId;
    return true;
}

// Copies in either direction, as from and to decide, and returns silently when refused. Modifiers
// are not part of this run, unlike in XYClipboard_Paste.
void PresetManager::XYClipboard_XtoY (juce::uint16 effectId, XJ5::XY_STATE from, XJ5::XY_STATE to)
{
    if (! IsValidBlock (effectId) || from == to || Machine (PM_XY_CLIPBOARD).IsTriggered())
        return;

    XJ5::XY_STATE current = XJ5::XY_STATE_X;
    GetEffectXYState (effectId, current);

    std::vector<int> states;
    // The source is read again only if it is not the active set. With X active, X to Y starts
    // directly with the switch to Y; with Y active, it first switches to X and dumps it.
    if (from != current)
        states.insert (states.end(), { SwitchTo (from), PS_PRESET_QUERY_STATES, PS_EFFECT_PARAM_DUMP });
    states.insert (states.end(), { SwitchTo (to), PS_PRESET_QUERY_STATES, PS_XY_PASTE_FROM_STATE, PS_SET_PARAMS });
    if (to != current)
        states.insert (states.end(), { SwitchTo (current), PS_PRESET_QUERY_STATES });
    states.insert (states.end(), { PS_PRESET_QUERY_STATES, PS_PRESET_QUERY_FLAGS, ResyncOf (to) });

    m_xyClipboard.effectId = effectId;
    m_xyClipboard.requested = to;

    StartXYClipboard (PCC_XY_CLIPBOARD_PASTE_BEGIN, states);
    auto& machine = Machine (PM_XY_CLIPBOARD);
    machine.effectId = effectId;
    // Tells the paste step which set to take the values from.
    machine.xyState = from;
}

void PresetManager::XYClipboard_SwapXY (juce::uint16 effectId)
{
    if (! IsValidBlock (effectId) || Machine (PM_XY_CLIPBOARD).IsTriggered())
        return;

    XJ5::XY_STATE current = XJ5::XY_STATE_X;
    GetEffectXYState (effectId, current);

    // Copy X to the clipboard, read Y, write Y's values into X, then the copied X into Y.
    std::vector<int> states { PS_XY_SET_TO_X,         PS_PRESET_QUERY_STATES,  PS_EFFECT_PARAM_DUMP,
                              PS_MODIFIER_DUMP,       PS_XY_COPY_TO_CLIPBOARD, PS_XY_SET_TO_Y,
                              PS_PRESET_QUERY_STATES, PS_EFFECT_PARAM_DUMP,    PS_XY_PASTE_FROM_STATE,
                              PS_XY_SET_TO_X,         PS_PRESET_QUERY_STATES,  PS_SET_PARAMS,
                              PS_XY_SET_TO_Y,         PS_PRESET_QUERY_STATES,  PS_XY_PASTE_FROM_CLIPBOARD,
                              PS_SET_PARAMS };
    // The list above ends with Y active, so only a block that started on X has to be switched
    // back.
    if (current == XJ5::XY_STATE_X)
        states.insert (states.end(), { PS_XY_SET_TO_X, PS_PRESET_QUERY_STATES });
    states.insert (states.end(),
                   { PS_PRESET_QUERY_STATES, PS_PRESET_QUERY_FLAGS, PS_XY_SET_RESYNC_X, PS_XY_SET_RESYNC_Y });

    if (m_effects != nullptr)
        m_effects->ClearModifierDump();
    // The swap uses the X/Y clipboard as its buffer, so whatever the user had copied there is
    // replaced by this block's X set.
    m_xyClipboard.effectId = effectId;
    m_xyClipboard.requested = XJ5::XY_STATE_X;

    StartXYClipboard (PCC_XY_CLIPBOARD_PASTE_BEGIN, states);
    auto& machine = Machine (PM_XY_CLIPBOARD);
    machine.effectId = effectId;
    machine.xyState = XJ5::XY_STATE_Y;
}

// Gives the block name with -X or -Y, or an empty text when nothing is held. If both sets have
// parameters, X is the one named.
void PresetManager::XYClipboard_GetString (juce::String& text) const
{
    text.clear();
    const auto* values = m_xyClipboard.values.get();
    const bool holdsX = values != nullptr && values->GetParamCount (XJ5::XY_STATE_X) > 0;
    if (m_xyClipboard.effectId == 0 || values == nullptr || (! holdsX && values->GetParamCount (XJ5::XY_STATE_Y) == 0))
        return;

    text = GetStringByValue (XJ5::g_effectIdStrings, m_xyClipboard.effectId) + (holdsX ? "-X" : "-Y");
}

// Asks the held values for their id instead of using m_xyClipboard.effectId, which a paste changes
// to its target. Zero means nothing is held.
juce::uint16 PresetManager::XYClipboard_GetEffectId() const
{
    return m_xyClipboard.values != nullptr ? m_xyClipboard.values->GetEffectId() : 0;
}
