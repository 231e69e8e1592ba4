/*
 * Carries out the single steps behind scene changes, X/Y switching and the copying and pasting of
 * scenes, blocks and X/Y sets. ExecuteSceneStateAction does one step per call: it reads the grid,
 * the mirrored values or a clipboard, then sends a request and registers it as pending, or only
 * fills the machine's fields and lists for later steps. FinishSceneStateItem moves a walk over the
 * grid past the block just handled. The clipboards and the saved X/Y states are members shared
 * between steps, so a copy or save step has to run before the paste or restore step that reads
 * them.
 */
#include "device/sequencing/PresetManager.h"

#include "device/sequencing/BlockStateWord.h"
#include "device/sequencing/PresetStates.h"

// State actions for scenes, X/Y states and their clipboards.

namespace
{
    // Index into a modifier's values where the paste from the X/Y clipboard writes the target
    // block's id. That is done for a block of any type, not only an amp.
    constexpr juce::uint8 ampModifierItem = 8;

    // The per-scene parameters in the order they are sent, with the clipboard slot each one fills.
    struct SCENE_PARAMETER
    {
        juce::uint16 effectId;
        int firstParam; // -1: the block's scene output parameter
        SCENE_CLIPBOARD_SLOT slot;
        bool keepsText;
    };

    // Each numbered range has one parameter per scene: scene 3 gives 77, 85, 95 and 103. The table
    // fits scenes 0 to 7; scene 8 would already collide, as 74 + 8 is 82.
    constexpr SCENE_PARAMETER sceneParameters[] = {
        { XJ5::ID_OUT1, -1, SCENE_SLOT_OUTPUT_LEVEL, true },
        { XJ5::ID_LOOP1, -1, SCENE_SLOT_LOOP_LEVEL, true },
        { XJ5::ID_CONTROL, 74, SCENE_SLOT_CONTROLLER1, true },
        { XJ5::ID_CONTROL, 82, SCENE_SLOT_CONTROLLER2, true },
        { XJ5::ID_CONTROL, 92, SCENE_SLOT_CONTROL_SWITCH1, false },
        { XJ5::ID_CONTROL, 100, SCENE_SLOT_CONTROL_SWITCH2, false },
    };

    int SceneParameterId (const SCENE_PARAMETER& parameter, juce::uint16 scene)
    {
        return parameter.firstParam < 0 ? XJ5::GetEffectOutputParameter (parameter.effectId, scene)
                                        : parameter.firstParam + scene;
    }

    bool IsBlockId (juce::uint16 id)
    {
        return id >= 100 && id <= 205;
    }

    // The first cell at or after `from` that holds a block; -1 when none is left.
    int NextBlockCell (const QORGrid& grid, int from)
    {
        for (int cell = from; cell < grid.GetCount(); ++cell)
            if (IsBlockId (grid.GetEffectId (cell)))
                return cell;

        return -1;
    }

    // The amp's parameters that depend on others and must be written once more after them.
    constexpr juce::uint16 ampClipboardRepeats[] = { 33, 42, 48 };
    // The order counts, as the last write of a parameter stands: 48 is sent second and again at
    // the end, both times behind the full set.
    constexpr juce::uint16 ampStateRepeats[] = { 69, 48, 68, 95, 88, 33, 42, 48 };

    // Goes by the order of params, not by that of the stored values. A parameter with no stored
    // value in this state is skipped, so the target keeps its own.
    void AppendRepeats (const EffectValues& values,
                        XJ5::XY_STATE state,
                        juce::uint16 target,
                        const juce::uint16* params,
                        size_t count,
                        juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT>& out)
    {
        for (size_t i = 0; i < count; ++i)
        {
            PARAM_VALUE_RECORD record;
            if (values.GetValueByParamId (params[i], state, record))
                out.add ({ target, params[i], record.value, QORSysexMsg::PARAM_OP_SET });
        }
    }

    // Counts up from index 0 until GetValueByIndex refuses, so an empty set adds nothing. The list
    // is appended to, not replaced; the amp repeats depend on that to land behind the full set.
    void AppendAllValues (const EffectValues& values,
                          XJ5::XY_STATE state,
                          juce::uint16 target,
                          juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT>& out)
    {
        PARAM_VALUE_RECORD record;
        for (int i = 0; values.GetValueByIndex (i, state, record); ++i)
            out.add ({ target, record.paramId, record.value, QORSysexMsg::PARAM_OP_SET });
    }
} // namespace

//==============================================================================
// Helpers
bool PresetManager::CopySceneToClipboard (SceneClipboard& clipboard)
{
    clipboard.Init();

    juce::uint16 preset = 0, scene = 0;
    if (! getCurrentPresetNum (preset, scene))
        return false;

    clipboard.fixed.scene = scene;

    for (const auto& state : m_states.states)
    {
        const auto word = BlockStateWord::Read (state);
        const auto id = BlockStateWord::EffectId (word);
        // The bit is inverted: engaged gives 0 and not engaged gives 1, the value that
        // PS_SCENE_PASTE_BYPASS later sends as the bypass parameter without further conversion.
        clipboard.bypassStates.add ({ id, (juce::uint8) ((word & BlockStateWord::engagedBit) == 0 ? 1 : 0) });

        // A block whose X/Y state the device does not report gets no X/Y entry: pasting a guess
        // would switch it to a set nobody chose.
        XJ5::XY_STATE xy = XJ5::XY_STATE_X;
        // 1 stands for X here, while m_savedXyStates holds the state itself and takes non-zero as
        // Y. The two must not be mixed.
        if (GetEffectXYState (id, xy))
            clipboard.xyStates.add ({ id, (juce::uint8) (xy == XJ5::XY_STATE_X ? 1 : 0) });
    }

    // Bypass and X/Y states do not need the mirrored values, so the copy still counts as a
    // success. The value slots then stay as Init left them.
    if (m_effects == nullptr)
        return true;

    for (const auto& parameter : sceneParameters)
    {
        XJ5::XY_STATE xy = XJ5::XY_STATE_X;
        GetEffectXYState (parameter.effectId, xy);

        PARAM_VALUE_RECORD record;
        const int paramId = SceneParameterId (parameter, scene);
        if (paramId < 0 || ! m_effects->GetCurrentValue (parameter.effectId, (juce::uint16) paramId, xy, record))
            continue;

        auto& slot = clipboard.fixed.values[parameter.slot];
        slot.valid = true;
        slot.value = record.value;
        if (parameter.keepsText)
            slot.displayedValue = record.text.getFloatValue();
    }

    return true;
}

// Serves both directions. With no clipboard it lists queries for the scene's parameters; with one
// it lists writes of the valid slots. Because the slots do not depend on the scene, a controller
// copied from scene 2 as parameter 76 is written to scene 5 as 79.
void PresetManager::GetSceneSpecificParameters (juce::uint16 scene,
                                                const SceneClipboard* from,
                                                juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT>& params)
{
    for (const auto& parameter : sceneParameters)
    {
        const int paramId = SceneParameterId (parameter, scene);
        if (paramId < 0)
            continue;

        if (from == nullptr)
        {
            params.add ({ parameter.effectId, (juce::uint16) paramId, 0, QORSysexMsg::PARAM_OP_QUERY });
        }
        else if (const auto& slot = from->fixed.values[parameter.slot]; slot.valid)
        {
            params.add ({ parameter.effectId, (juce::uint16) paramId, slot.value, QORSysexMsg::PARAM_OP_SET });
        }
    }
}

void PresetManager::ReadModifierDumpInto (juce::uint16 effectId, juce::Array<QORSysexMsg::PAYLOAD_MODIFIER>& into) const
{
    // Cleared before any return, so a block without a modifier dump yields an empty list and not
    // the previous block's modifiers.
    into.clearQuick();

    std::vector<MODIFIER_RECORD> records;
    if (m_effects == nullptr || ! m_effects->GetModifierDumpByEffectId (effectId, records))
        return;

    for (const auto& record : records)
    {
        QORSysexMsg::PAYLOAD_MODIFIER modifier;
        modifier.effectId = record.effectId;
        modifier.count = record.count;
        std::copy (std::begin (record.values), std::end (record.values), modifier.values);
        into.add (modifier);
    }
}

//==============================================================================
// Actions
// None of these states ends its step itself: each sends at most one request or only computes.
bool PresetManager::ExecuteSceneStateAction (PresetStateMachine& machine, int stateCode, bool&)
{
    constexpr auto kept = DEVICE_REQUEST_KEPT;
    QORMidiMessage* request = nullptr;

    const auto sendXy = [&] (juce::uint16 id, XJ5::XY_STATE state)
    {
        const QORSysexMsg::PAYLOAD_XY xy { id, (juce::uint8) state, 1 };
        request = SendEffectXY (&xy, kept);
    };

    juce::uint16 preset = 0, currentScene = 0;
    getCurrentPresetNum (preset, currentScene);

    switch (stateCode)
    {
        case PS_EFFECT_SET_XY:
        case PS_SCENE_SET_XY:
            // An empty list is no error: nothing is sent and the step counts as handled. The other
            // steps that send the head of a list behave alike.
            if (! machine.xyList.isEmpty())
                request = SendEffectXY (&machine.xyList.getReference (0), kept);
            break;

        case PS_PRESET_SET_TO_X:
        case PS_PRESET_SET_TO_Y:
        case PS_PRESET_CSV_XY_RESTORE:
        {
            QORGrid grid;
            DeviceManager::GetGrid (grid);
            // Takes the first block at or after gridPos without moving gridPos, so a repeat of the
            // step addresses the same block. FinishSceneStateItem moves on.
            if (const int cell = NextBlockCell (grid, machine.gridPos); cell >= 0)
            {
                const auto id = grid.GetEffectId (cell);
                // A grid reply may name more cells than were saved; those go back to X.
                const bool savedY = (size_t) cell < m_savedXyStates.size() && m_savedXyStates[(size_t) cell] != 0;
                if (stateCode == PS_PRESET_CSV_XY_RESTORE)
                    sendXy (id, savedY ? XJ5::XY_STATE_Y : XJ5::XY_STATE_X);
                else
                    sendXy (id, stateCode == PS_PRESET_SET_TO_X ? XJ5::XY_STATE_X : XJ5::XY_STATE_Y);
            }
            break;
        }

        case PS_PRESET_CSV_XY_SAVE:
        {
            QORGrid grid;
            DeviceManager::GetGrid (grid);
            for (int cell = 0; cell < grid.GetCount() && cell < (int) m_savedXyStates.size(); ++cell)
                if (XJ5::XY_STATE xy;
                    IsBlockId (grid.GetEffectId (cell)) && GetEffectXYState (grid.GetEffectId (cell), xy))
                    m_savedXyStates[(size_t) cell] = xy;
            break;
        }

        case PS_BLOCK_COPY_TO_CLIPBOARD:
            m_blockClipboard.effectId = machine.effectId;
            m_blockClipboard.params.reset();
            if (m_effects != nullptr)
                if (const auto* values = m_effects->GetEffectValues (machine.effectId))
                    values->GetAllParamsMemBlock (m_blockClipboard.params);
            ReadModifierDumpInto (machine.effectId, m_blockClipboard.modifiers);
            break;

        case PS_BLOCK_PASTE_MODIFIER:
            if (! machine.modifierList.isEmpty())
                request = SendModifier (&machine.modifierList.getReference (0), kept);
            break;

        case PS_BLOCK_PASTE_SET_X:
        case PS_BLOCK_PASTE_SET_Y:
            if (machine.effectId != 0)
                sendXy (machine.effectId, stateCode == PS_BLOCK_PASTE_SET_X ? XJ5::XY_STATE_X : XJ5::XY_STATE_Y);
            break;

        // The scene number must be in the machine by now: PS_SCENE_PASTE_REPEAT and the two swap
        // steps only store it there and send nothing.
        case PS_SCENE_CHANGE: request = SendChangeScene (machine.scene, kept); break;
        // The current scene, not machine.scene, picks the parameters to query or set, so a scene
        // change has to be known here before these two steps run.
        case PS_SCENE_GET_PARAMETERS: GetSceneSpecificParameters (currentScene, nullptr, machine.paramSetList); break;
        case PS_SCENE_SET_PARAMETERS:
            GetSceneSpecificParameters (currentScene, &machine.sceneData, machine.paramSetList);
            break;

        case PS_SCENE_PASTE_XY:
            if (! machine.sceneData.xyStates.isEmpty())
            {
                const auto& head = machine.sceneData.xyStates.getReference (0);
                sendXy (head.effectId, head.state == 1 ? XJ5::XY_STATE_X : XJ5::XY_STATE_Y);
            }
            break;

        case PS_SCENE_PASTE_BYPASS:
            if (! machine.sceneData.bypassStates.isEmpty())
            {
                const auto& head = machine.sceneData.bypassStates.getReference (0);
                const QORSysexMsg::PAYLOAD_PARAM_SET_OUT bypass { head.effectId, XJ5::PARAM_BYPASS, head.state,
                                                                  QORSysexMsg::PARAM_OP_SET };
                request = SendParamSet (&bypass, kept);
            }
            break;

        case PS_SCENE_PASTE_REPEAT:
        {
            // The partner-scene field doubles as the pass counter of a paste over every scene. Each pass starts
            // from the run's own copy: a notice of another preset empties the clipboard under it.
            const auto next = (juce::uint16) (machine.sceneData.fixed.partnerScene + 1);
            // The counter is read before this line because the copy overwrites it. With a counter
            // of 2, the next pass gets a fresh copy of the source, a counter of 3 and scene 3 as
            // its target.
            machine.sceneData = machine.sceneSource;
            machine.sceneData.fixed.partnerScene = next;
            machine.scene = next;
            break;
        }

        case PS_SCENE_PASTE_RETURN: request = SendChangeScene (machine.sceneData.fixed.returnScene, kept); break;

        case PS_SCENE_SWAP_COPY_INTO_CLIPBOARD_A:
            CopySceneToClipboard (m_swapCopyA);
            // Set after the copy, because CopySceneToClipboard begins with Init. From here on copy
            // A alone knows both ends of the swap.
            m_swapCopyA.fixed.partnerScene = m_swapTarget;
            break;

        // CopySceneToClipboard reads the current scene, so the target scene must already be
        // current for copy B to hold its data.
        case PS_SCENE_SWAP_COPY_INTO_CLIPBOARD_B: CopySceneToClipboard (m_swapCopyB); break;

        // Loads a copy as the data that the scene paste steps work on. In a swap of scenes 1 and
        // 4, copy A (scene 1) belongs in 4 and copy B in 1.
        case PS_SCENE_SWAP_SET_DATA_CLIPBOARDA: machine.sceneData = m_swapCopyA; break;
        case PS_SCENE_SWAP_SET_DATA_CLIPBOARDB: machine.sceneData = m_swapCopyB; break;

        case PS_SCENE_SWAP_CHANGE_TO_DESTINATION: machine.scene = m_swapCopyA.fixed.partnerScene; break;
        case PS_SCENE_SWAP_CHANGE_TO_SOURCE:
            // The floor of 0 keeps a negative scene from wrapping into a large unsigned number,
            // such as -1 into 65535.
            machine.scene = (juce::uint16) juce::jmax (0, m_swapCopyA.fixed.scene);
            break;

        case PS_XY_COPY_TO_CLIPBOARD:
            if (const auto* values =
                    m_effects != nullptr ? m_effects->GetEffectValues (m_xyClipboard.effectId) : nullptr)
            {
                // Only the requested set is taken; the block's raw dump stays with the block.
                m_xyClipboard.values = std::make_unique<EffectValues> (values->GetEffectId());
                PARAM_VALUE_RECORD record;
                for (int i = 0; values->GetValueByIndex (i, m_xyClipboard.requested, record); ++i)
                    m_xyClipboard.values->SetValue (m_xyClipboard.requested, record);
                m_xyClipboard.copied = m_xyClipboard.requested;
            }
            ReadModifierDumpInto (m_xyClipboard.effectId, m_xyClipboard.modifiers);
            break;

        case PS_XY_PASTE_FROM_CLIPBOARD:
        {
            // The same field names the source while copying and the target while pasting, so it
            // has to be changed in between when the two differ.
            const auto target = m_xyClipboard.effectId;
            if (m_xyClipboard.values != nullptr)
            {
                AppendAllValues (*m_xyClipboard.values, m_xyClipboard.copied, target, machine.paramSetList);
                if (XJ5::GetEffectType (target) == XJ5::EFFECT_TYPE_AMP)
                    AppendRepeats (*m_xyClipboard.values, m_xyClipboard.copied, target, ampClipboardRepeats,
                                   std::size (ampClipboardRepeats), machine.paramSetList);
            }

            // Taken by value: the ids are rewritten in the copy, and the clipboard can be pasted
            // again into another block.
            for (auto modifier : m_xyClipboard.modifiers)
            {
                modifier.effectId = target;
                modifier.values[ampModifierItem] = target;
                machine.modifierList.add (modifier);
            }
            break;
        }

        case PS_XY_PASTE_FROM_STATE:
            if (const auto* values = m_effects != nullptr ? m_effects->GetEffectValues (machine.effectId) : nullptr)
            {
                const auto from = (XJ5::XY_STATE) machine.xyState;
                // Source and target come from different places: the machine names the block and
                // set to read, the X/Y clipboard the block to write.
                const auto target = m_xyClipboard.effectId;
                AppendAllValues (*values, from, target, machine.paramSetList);
                if (XJ5::GetEffectType (machine.effectId) == XJ5::EFFECT_TYPE_AMP)
                    AppendRepeats (*values, from, target, ampStateRepeats, std::size (ampStateRepeats),
                                   machine.paramSetList);
            }
            break;

        case PS_XY_SET_TO_X: sendXy (machine.effectId, XJ5::XY_STATE_X); break;
        case PS_XY_SET_TO_Y: sendXy (machine.effectId, XJ5::XY_STATE_Y); break;

        case PS_XY_SET_RESYNC_X:
        case PS_XY_SET_RESYNC_Y:
            if (auto* values = m_effects != nullptr ? m_effects->GetEffectValues (machine.effectId) : nullptr)
                values->SetNeedsResync (true, stateCode == PS_XY_SET_RESYNC_X ? XJ5::XY_STATE_X : XJ5::XY_STATE_Y);
            break;

        default: return false;
    }

    if (request != nullptr)
        SetPendingRequest (request);

    return true;
}

bool PresetManager::FinishSceneStateItem (PresetStateMachine& machine, int stateCode)
{
    switch (stateCode)
    {
        case PS_PRESET_SET_TO_X:
        case PS_PRESET_SET_TO_Y:
        case PS_PRESET_CSV_XY_RESTORE:
        {
            QORGrid grid;
            DeviceManager::GetGrid (grid);
            // Repeats the search of the step just done, from the same gridPos, and so finds the
            // same cell as long as the grid has not changed. With blocks in cells 3 and 7 only,
            // gridPos goes from 0 to 4, to 8 and back to 0.
            const int cell = NextBlockCell (grid, machine.gridPos);

            // Past the block just done; 0 once no block is left, which ends the walk.
            machine.gridPos = (juce::uint8) (cell >= 0 ? cell + 1 : 0);
            // The retry count belongs to one block; without the reset, retries for one would count
            // against the next.
            machine.ResetRetryCount();
            return true;
        }

        default: return false;
    }
}
