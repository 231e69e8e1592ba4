// Operations that write with several requests, while the device goes elsewhere under them: it takes another
// preset from its panel, re-selects the preset it holds there (reloading it), announces its preset again, or is
// pulled. The main window's tick decisions drive the
// real engine and sequencer against the simulated XJ5; the device's notice arrives while one of the
// operation's replies is held, and is taken in by the heartbeat as the device sends it.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

struct MovedDeviceHeartbeat;

namespace
{
    enum class Disturbance
    {
        samePresetAnnounced,
        movedToAnotherPreset,
        portLost,
        heldPresetReselected,
        // The panel re-selects the held preset in the tick that brings the confirmation of a stream: just after the
        // confirmation, or between the stream end's status and its confirmation.
        reselectAfterConfirmation,
        reselectAmidEndReplies,
        // The device announces the held preset once more among the end's replies (a fault of its own).
        announcedAmidEndReplies,
        // The panel re-selects the preset Manage Preset recalled just after the recall's answer, in the same tick.
        reselectAfterRecallAnswer,
    };

    // The preset the device is moved to; the fixture's device starts on preset 0.
    constexpr int otherPreset = 5;
    // Where the scene operations start, and the scene a pasted scene is copied from.
    constexpr int startScene = 2;
    constexpr int copiedScene = 5;

    // What a report lists: nullptr some items, unchecked; "" no such paragraph; otherwise the items exactly, or
    // at least those before a final ", ...".
    using ListExpectation = const char*;

    struct Operation
    {
        const char* name; // as the report names it
        PRESET_MACHINE machine;
        const char* noun;
        bool writesOneScene; // a scene operation: a notice of the same preset means scene 0, not its scene
        // The answer held while the notice arrives: the `occurrence`-th (0-based) to `opcode` from the start.
        // A truncated answer loses its preset-number confirmation instead, and the notice arrives while the
        // operation waits for it.
        SimulatedXJ5::Fault fault;
        juce::uint8 opcode;
        int occurrence;
        // Readies the device and the program (null: nothing to do), then starts the operation.
        std::function<bool (MovedDeviceHeartbeat&)> prepare, trigger;
        // The lists of its report once the device moved (for a scene operation, also once it announced the
        // same preset again).
        ListExpectation written, notWritten;
        // Whether a lost port is tried too, and the written list then, with the write whose answer the lost
        // port cut off.
        bool triedWithLostPort;
        ListExpectation writtenWhenLost, possiblyWrittenWhenLost;
        // What the operation leaves on the device when a notice of the same preset lets it complete.
        std::function<void (MovedDeviceHeartbeat&)> expectLanded;
        // What a stopped operation leaves on the device beyond its edit buffer (null: nothing to look at).
        std::function<void (MovedDeviceHeartbeat&)> expectStopped;

        // Whether the notice comes as the operation waits for the confirmation of its stream, whose end went out:
        // a notice of the same preset is that confirmation. Anywhere else the device may have reloaded the preset
        // under the operation, which stops.
        bool confirmedBySamePreset() const { return fault == SimulatedXJ5::Fault::truncate; }
    };

    struct Case
    {
        const Operation* operation;
        Disturbance disturbance;
        bool autoPause; // the preference that pauses on the device's own changes, on as installed
    };

    juce::StringArray Items (const juce::String& list)
    {
        juce::StringArray items;
        items.addTokens (list, ",", "");
        items.trim();
        return items;
    }

    bool IsRestore (const juce::MidiMessage& message)
    {
        return message.getRawData()[5] == Op::mute && SysexTest::septetField (message, 6, 1) == 1;
    }

    bool IsMute (const juce::MidiMessage& message)
    {
        return message.getRawData()[5] == Op::mute && SysexTest::septetField (message, 6, 1) == 0;
    }

    // Whether a message the program sent changes what the device holds: a value, a state, the grid, a
    // modifier, the name, the scene played, a stored slot, the edit buffer's or a block's stream, or the
    // outputs' mute. Queries, the outputs' restore and cabinet slots (which no preset owns) change none.
    bool IsWrite (const juce::MidiMessage& message)
    {
        if (message.getRawDataSize() < 8)
            return false;

        const auto field = [&] (int index) { return SysexTest::septetField (message, index, 1); };
        switch (message.getRawData()[5])
        {
            case Op::paramSet: return field (13) != 0;
            case Op::modifierSet: return field (15) != 0;
            case Op::setScene: return field (6) != 127;
            case Op::layoutSet:
            case Op::fsGrid: return field (6) == 1;
            case Op::mute: return IsMute (message);
            case Op::setParamDirect:
            case Op::setModParamDirect:
            case Op::modifier:
            case Op::xy:
            case Op::placeEffect:
            case Op::connectEffect:
            case Op::moveEffect:
            case Op::setDefaults:
            case Op::setName:
            case Op::savePatch:
            case Op::recallPatch:
            case Op::patchStart:
            case Op::patchData:
            case Op::patchEnd:
            case Op::effectStart:
            case Op::effectData:
            case Op::effectEnd: return true;
            default: return false;
        }
    }

    bool IsBypassed (juce::uint32 stateWord)
    {
        return (stateWord & (1u << 24)) == 0;
    }

    bool IsOnX (juce::uint32 stateWord)
    {
        return (stateWord & (1u << 25)) != 0;
    }

    // The parts of the edit buffer that differ, named.
    juce::String Differences (const SimulatedXJ5::EditContent& a, const SimulatedXJ5::EditContent& b)
    {
        juce::StringArray parts;
        const auto note = [&] (bool same, const char* part)
        {
            if (! same)
                parts.add (part);
        };
        note (a.name == b.name, "name");
        note (a.data == b.data, "data");
        note (a.grid == b.grid, "grid");
        note (a.parameters == b.parameters, "values");
        note (a.ySet == b.ySet, "X/Y sides");
        note (a.modifiers == b.modifiers, "modifiers");
        note (a.blockValues == b.blockValues, "block data");
        note (a.scene == b.scene, "scene");
        return parts.joinIntoString (", ");
    }
} // namespace

struct MovedDeviceHeartbeat : HeartbeatFixture, ::testing::WithParamInterface<Case>
{
    MovedDeviceHeartbeat()
    {
        autoPause = GetParam().autoPause;

        // Values every scene has of its own, different in each, so that a write into the wrong one shows.
        for (int s = 0; s < 8; ++s)
            device.setSceneValues (s, { (juce::uint16) (100 + s), (juce::uint16) (200 + s), (juce::uint16) (10 + s),
                                        (juce::uint16) (20 + s), (juce::uint16) (s % 2), (juce::uint16) (1 - s % 2) });

        // The program reads the preset the device holds, as it does once connected.
        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
    }

    const Operation& operation() const { return *GetParam().operation; }
    const PresetStateMachine& machine() const { return manager.GetStateMachine (operation().machine); }

    bool changeScene (int scene)
    {
        return manager.ChangeScene ((juce::uint16) scene) && settle() && device.currentScene() == scene;
    }

    //==============================================================================
    // The operations, readied and started
    bool goToStartScene() { return changeScene (startScene); }

    // The scene the paste operations paste, copied from another scene than the one they start on.
    bool copyScene()
    {
        return changeScene (copiedScene) && manager.SceneClipboard_CopyScene() && changeScene (startScene);
    }

    bool pasteScene() { return manager.SceneClipboard_PasteScene(); }
    bool pasteSceneIntoAll() { return manager.SceneClipboard_PasteAll(); }
    bool swapWithSceneIndex6() { return manager.SceneClipboard_Swap (6); }
    bool bypassAmpInEveryScene() { return manager.SceneClipboard_ToggleBypassState (106, true); }
    bool setAmpToYInEveryScene() { return manager.SceneClipboard_SetXyState (106, XJ5::XY_STATE_Y); }

    bool manageSlot20()
    {
        const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
        return manager.ManagePreset (20, &stream, &managedName);
    }

    // A bundle of a preset and one cabinet, imported for the save.
    bool importBundle()
    {
        auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
        auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        const juce::Array<juce::MemoryBlock*> dumps { &preset, &cabinet };
        return manager.PresetBundle_Import (2, 5, 0b0001, dumps) && settle() && manager.PresetBundle_HasData();
    }

    // Its cabinet into user slot 8 (index 7), the preset into slot 30.
    bool saveBundleIntoSlot30()
    {
        manager.PresetBundle_Save (0, 30, 7, true, 0, false, 0, false, 0, false);
        return manager.GetStateMachine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered();
    }

    bool pastePreset()
    {
        const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (500, "PASTED"));
        return manager.PastePreset (127, 127, &stream, true);
    }

    // Delay 1 into the empty cell 12, cabled from the cab and on to Delay 2.
    bool insertDelayAndCable()
    {
        using Insert = QORSysexMsg::INSERT_DATA;
        using Cable = QORSysexMsg::PAYLOAD_CONNECT_EFFECT;
        return manager.InsertAndConnect ({ Insert { 12, 0, 112 } }, { Cable { 8, 12, 1 }, Cable { 12, 16, 1 } });
    }

    bool swapAmpAndCab() { return manager.SwapBlocks (4, 8); }

    bool setThreeAmpValues()
    {
        using Value = QORSysexMsg::PAYLOAD_PARAM_SET_OUT;
        constexpr auto set = (juce::uint8) QORSysexMsg::PARAM_OP_SET;
        return manager.SetMultiParameters (
            { Value { 106, 10, 100, set }, Value { 106, 11, 200, set }, Value { 106, 12, 300, set } });
    }

    bool copyAmpX() { return manager.XYClipboard_Copy (106, XJ5::XY_STATE_X) && settle(); }
    bool pasteIntoAmpY() { return manager.XYClipboard_Paste (106, XJ5::XY_STATE_Y); }

    // The amp's values read, one of them away from its default.
    bool readAmpValues()
    {
        device.setParameter (106, 5, 777);
        return manager.QueryEffectParameters (106, false) && settle();
    }

    bool resetAmpKeepingItsType() { return manager.InitializeEffect (106, true); }
    bool bypassAllBlocks() { return manager.BypassAllBlocks (true); }

    // Delay 2's data with two modifiers.
    bool pasteDelayBlock()
    {
        CLIPBOARD_BLOCK block;
        block.params = SimulatedXJ5::blockStream (113, pastedBlockValues());
        for (const juce::uint32 source : { 4u, 5u })
        {
            QORSysexMsg::PAYLOAD_MODIFIER modifier;
            modifier.effectId = 112;
            modifier.count = 15;
            modifier.values[0] = source;
            modifier.values[1] = 300 + source;
            block.modifiers.add (modifier);
        }
        return manager.BlockClipboard_PasteBlock (113, &block);
    }

    bool moveDelayRight() { return manager.MoveEffectAt (16, SysEx_Move_Effect_Right, 1); }

    // Queued behind a read of the block states, whose answer is held: the save is asked for before the notice.
    bool saveIntoSlot40()
    {
        return manager.QueryBlockStates() && runUntil ([&] { return device.holdsDelayed(); })
               && manager.SavePreset (0, 40);
    }

    bool importBundleIntoEditBuffer()
    {
        auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
        auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        const juce::Array<juce::MemoryBlock*> dumps { &preset, &cabinet };
        return manager.PresetBundle_Import (2, 5, 0b0001, dumps);
    }

    bool clearPreset() { return manager.ClearPreset(); }
    bool initializePreset() { return manager.InitializePreset(); }
    bool exportCsv() { return manager.ExportPreset (0, 0, EXPORT_OPERATION_CSV); }

    // Delay 1 into the empty cell 12 and Compressor 1 into the empty cell 20.
    bool insertTwoBlocks()
    {
        using Insert = QORSysexMsg::INSERT_DATA;
        return manager.InsertEffects ({ Insert { 12, 0, 112 }, Insert { 20, 0, 100 } });
    }

    // Two cables into the empty cell 12, from the cab and from the cell below it.
    bool cableTwoCells()
    {
        using Cable = QORSysexMsg::PAYLOAD_CONNECT_EFFECT;
        return manager.ConnectBlocks ({ Cable { 8, 12, 1 }, Cable { 9, 12, 1 } });
    }

    //==============================================================================
    // What a completed operation leaves on the device
    void expectSlot20Managed() const
    {
        EXPECT_EQ (device.presetName (20), managedName);
        EXPECT_TRUE (device.presetData (20) == SimulatedXJ5::presetValues (400, managedName));
    }

    void expectBundleInSlot30() const
    {
        EXPECT_EQ (device.presetName (30), "BUNDLE");
        EXPECT_TRUE (device.presetData (30) == SimulatedXJ5::presetValues (300, "BUNDLE"));
        EXPECT_TRUE (device.uploadedCabinet (7) == SimulatedXJ5::cabinetWords (150));
    }

    void expectPresetPasted() const
    {
        EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (500, "PASTED"));
    }

    void expectDelayCabled() const
    {
        EXPECT_EQ (device.gridCell (12), (SimulatedXJ5::GridCell { 112, 1 }));
        EXPECT_EQ (device.gridCell (16), (SimulatedXJ5::GridCell { 113, 1 }));
    }

    void expectAmpAndCabSwapped() const
    {
        EXPECT_EQ (device.gridCell (4).effectId, 108);
        EXPECT_EQ (device.gridCell (8).effectId, 106);
    }

    void expectThreeAmpValues() const
    {
        EXPECT_EQ (device.parameterValue (106, 10), 100);
        EXPECT_EQ (device.parameterValue (106, 11), 200);
        EXPECT_EQ (device.parameterValue (106, 12), 300);
    }

    void expectAmpBackOnX() const { EXPECT_TRUE (IsOnX (device.blockState (106))); }
    void expectAmpReset() const { EXPECT_EQ (device.parameterValue (106, 5), 0); }

    void expectAllBypassed() const
    {
        for (const int block : { 106, 108, 113 })
            EXPECT_TRUE (IsBypassed (device.blockState (block))) << block;
    }

    void expectDelayPasted() const
    {
        EXPECT_TRUE (device.blockData (113) == pastedBlockValues());
        EXPECT_TRUE (IsOnX (device.blockState (113)));
    }

    void expectSlot40HoldsTheEditBuffer() const
    {
        EXPECT_EQ (device.presetName (40), "Preset 000");
        EXPECT_TRUE (device.presetData (40) == device.presetData (0));
    }

    void expectBundleInEditBuffer() const
    {
        EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (300, "BUNDLE"));
    }

    void expectGridCleared() const
    {
        for (const int cell : { 4, 8, 16 })
            EXPECT_EQ (device.gridCell (cell).effectId, 0) << cell;
    }

    void expectPresetInitialized() const { EXPECT_EQ (device.editContent().name, "INIT"); }
    void expectBlocksBackOnX() const { EXPECT_TRUE (IsOnX (device.blockState (106))); }

    void expectTwoBlocksInserted() const
    {
        EXPECT_EQ (device.gridCell (12).effectId, 112);
        EXPECT_EQ (device.gridCell (20).effectId, 100);
    }

    void expectTwoCables() const { EXPECT_EQ (device.gridCell (12).connections, 3); }

    void expectDelayMoved() const
    {
        EXPECT_EQ (device.gridCell (20).effectId, 113);
        EXPECT_EQ (device.gridCell (16).effectId, 0);
    }

    // After a stop: the slot it would have stored into holds what it held.
    void expectSlotUntouched (int slot) const
    {
        const auto name = "Preset " + juce::String (slot).paddedLeft ('0', 3);
        EXPECT_EQ (device.presetName (slot), name);
        EXPECT_TRUE (device.presetData (slot) == SimulatedXJ5::presetValues (slot, name)) << "slot " << slot;
    }

    void expectSlot20Untouched() const { expectSlotUntouched (20); }
    void expectSlot40Untouched() const { expectSlotUntouched (40); }

    // The cabinet, which no preset owns, went on whole; the preset was not stored.
    void expectCabinetButNoSave() const
    {
        EXPECT_TRUE (device.uploadedCabinet (7) == SimulatedXJ5::cabinetWords (150));
        expectSlotUntouched (30);
    }

    //==============================================================================
    int countHeardSince (size_t from, bool (*what) (const juce::MidiMessage&)) const
    {
        const auto heard = device.received();
        return (int) std::count_if (heard.begin() + (long) from, heard.end(), what);
    }

    // The writes the device heard from the `from`-th message on, their opcodes in order.
    std::vector<int> writesHeardSince (size_t from) const
    {
        std::vector<int> writes;
        const auto heard = device.received();
        for (size_t i = from; i < heard.size(); ++i)
            if (IsWrite (heard[i]))
                writes.push_back (heard[i].getRawData()[5]);
        return writes;
    }

    // The answer held while the notice comes. A re-select of the held preset, which reloads it, comes in the
    // middle of a stream that the other notices follow.
    bool midStream() const
    {
        return GetParam().disturbance == Disturbance::heldPresetReselected && operation().confirmedBySamePreset();
    }

    void injectFault()
    {
        if (midStream())
            device.injectFaultOn (SimulatedXJ5::Fault::delay, Op::patchData, 0);
        else
            device.injectFaultOn (operation().fault, operation().opcode, operation().occurrence);
    }

    // The moment the notice comes: an answer of the operation is held, or the operation waits for the
    // confirmation that did not come.
    bool noticeDue() const
    {
        if (operation().fault == SimulatedXJ5::Fault::truncate && ! midStream())
            return machine().GetState() == PS_WAIT_PATCHNUM;
        return device.holdsDelayed();
    }

    void expectList (const juce::String& text, const char* heading, ListExpectation expected)
    {
        const juce::String paragraph = "\n\n" + juce::String (heading) + ": ";
        const bool present = text.contains (paragraph);
        if (expected != nullptr && *expected == 0)
        {
            EXPECT_FALSE (present) << heading << " listed in: " << text;
            return;
        }

        ASSERT_TRUE (present) << heading << " missing from: " << text;
        const auto list =
            text.fromFirstOccurrenceOf (paragraph, false, false).upToFirstOccurrenceOf ("\n\n", false, false);
        ASSERT_TRUE (list.endsWith (".")) << text;
        if (expected == nullptr)
            return;

        auto wanted = Items (expected);
        const bool atLeast = wanted.contains ("...");
        wanted.removeString ("...");
        const auto listed = Items (list.dropLastCharacters (1));
        for (const auto& item : wanted)
            EXPECT_TRUE (listed.contains (item)) << heading << " lacks \"" << item << "\": " << text;
        EXPECT_TRUE (atLeast || listed.size() == wanted.size()) << heading << ": " << text;
    }

    // The one alert of a stopped run: who, why, then what was written, possibly written and not written, and
    // nothing else.
    void expectReport (const juce::String& why,
                       ListExpectation written,
                       ListExpectation notWritten,
                       ListExpectation possiblyWritten = "")
    {
        ASSERT_EQ (prompt.shown.size(), 1u) << (prompt.shown.empty() ? juce::String() : prompt.shown[0].text);
        EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
        const auto& text = prompt.shown[0].text;
        const auto head =
            "Communication stopped:\n\nXJ5-Edit was unable to complete the following communication request: "
            + juce::String (operation().name) + "\n\n" + why;
        EXPECT_TRUE (text.startsWith (head)) << text;
        expectList (text, "Written", written);
        expectList (text, possiblyWrittenHeading, possiblyWritten);
        expectList (text, "Not written", notWritten);

        // After the reason, the two lists alone, each at most once and in that order.
        auto rest = text.fromFirstOccurrenceOf (head, false, false);
        juce::StringArray headings;
        while (rest.startsWith ("\n\n"))
        {
            const auto paragraph = rest.substring (2).upToFirstOccurrenceOf ("\n\n", false, false);
            headings.add (paragraph.upToFirstOccurrenceOf (": ", false, false));
            rest = rest.substring (2 + paragraph.length());
        }
        EXPECT_TRUE (rest.isEmpty()) << text;
        // In that order, each at most once.
        const juce::StringArray all { "Written", possiblyWrittenHeading, "Not written" };
        for (int i = 1; i < headings.size(); ++i)
            EXPECT_LT (all.indexOf (headings[i - 1]), all.indexOf (headings[i])) << text;
        for (const auto& heading : headings)
            EXPECT_TRUE (all.contains (heading)) << text;
    }

    static constexpr const char* possiblyWrittenHeading = "Possibly written (sent, but the device did not answer)";

    static std::vector<juce::uint32> pastedBlockValues() { return std::vector<juce::uint32> (70, 9); }

    inline static const juce::String managedName = "Kept Name";
};

namespace
{
    using F = MovedDeviceHeartbeat;
    constexpr auto delay = SimulatedXJ5::Fault::delay;
    constexpr auto truncate = SimulatedXJ5::Fault::truncate;

    // A lost port is tried with every operation whose cut writes the edit buffer keeps; the streams keep their own
    // report of a cut upload, and Move Block's first write is only the outputs' mute, which is given back.
    // The scene operations start on scene index 2 (a pasted scene comes from index 5); each is held writing
    // into a scene other than index 0, which a notice of the same preset makes the program believe in.
    // Manage Preset recalls slot 20, pastes a preset, names and stores it: held at the name. The bundle save
    // writes its cabinet into user slot 8, points the Cab block at it and stores into slot 30: held during
    // the cabinet. Paste Preset loses the confirmation it waits for. The others are held at their second
    // write, or their first where that shows more (a cable, the first modifier, the mute before a move).
    const Operation operations[] = {
        { "Scene Paste", PM_SCENE_PASTE, "paste", true, delay, Op::paramSet, 1, &F::copyScene, &F::pasteScene,
          "3 X/Y states, 2 bypass states", "2 bypass states, 6 scene level or controller values", true,
          "3 X/Y states, 1 bypass state", "1 bypass state", nullptr, nullptr },
        { "Scene Paste All", PM_SCENE_PASTE_ALL, "paste", true, delay, Op::xy, 4, &F::copyScene, &F::pasteSceneIntoAll,
          nullptr, nullptr, true, nullptr, "1 X/Y state", nullptr, nullptr },
        { "Scene Swap", PM_SCENE_SWAP, "swap", true, delay, Op::xy, 1, &F::goToStartScene, &F::swapWithSceneIndex6,
          nullptr, nullptr, true, nullptr, "1 X/Y state", nullptr, nullptr },
        { "Scene Block Bypass", PM_SCENE_BLOCK_BYPASS, "operation", true, delay, Op::paramSet, 1, &F::goToStartScene,
          &F::bypassAmpInEveryScene, "2 bypass states", "1 bypass state, scenes 4 to 8", true, "1 bypass state",
          "1 bypass state", nullptr, nullptr },
        { "Scene Block Set XY", PM_SCENE_BLOCK_SET_XY, "operation", true, delay, Op::xy, 1, &F::goToStartScene,
          &F::setAmpToYInEveryScene, "2 X/Y states", "1 X/Y state, scenes 4 to 8", true, "1 X/Y state", "1 X/Y state",
          nullptr, nullptr },
        { "Manage Preset", PM_MANAGE_PRESET, "save", false, delay, Op::setName, 0, nullptr, &F::manageSlot20,
          "the preset's data, the preset name", "the save into preset slot 020 (the device had changed to preset 005)",
          false, nullptr, nullptr, &F::expectSlot20Managed, &F::expectSlot20Untouched },
        { "Save Preset-Cab Bundle", PM_SAVE_PRESET_CAB_BUNDLE, "save", false, delay, Op::cabirData, 9, &F::importBundle,
          &F::saveBundleIntoSlot30, "User cabinet U008",
          "the save into preset slot 030 (the device had changed to preset 005), ...", false, nullptr, nullptr,
          &F::expectBundleInSlot30, &F::expectCabinetButNoSave },
        { "Paste Preset", PM_PASTE_PRESET, "paste", false, truncate, Op::patchEnd, 0, nullptr, &F::pastePreset,
          "the preset's data", "", false, nullptr, nullptr, &F::expectPresetPasted, nullptr },
        { "Insert and Connect", PM_INSERT_AND_CONNECT, "operation", false, delay, Op::connectEffect, 0, nullptr,
          &F::insertDelayAndCable, nullptr, nullptr, true, "1 block placement", "1 cable", &F::expectDelayCabled,
          nullptr },
        { "Block Swap", PM_BLOCK_SWAP, "swap", false, delay, Op::placeEffect, 1, nullptr, &F::swapAmpAndCab, nullptr,
          nullptr, true, "1 block placement", "1 block placement", &F::expectAmpAndCabSwapped, nullptr },
        { "Set Multiple Params", PM_SET_MULTIPLE_PARAMS, "operation", false, delay, Op::paramSet, 1, nullptr,
          &F::setThreeAmpValues, "2 parameter values", "1 parameter value", true, "1 parameter value",
          "1 parameter value", &F::expectThreeAmpValues, nullptr },
        { "XY Clipboard", PM_XY_CLIPBOARD, "operation", false, delay, Op::paramSet, 1, &F::copyAmpX, &F::pasteIntoAmpY,
          "1 X/Y state, 2 parameter values", nullptr, true, "1 X/Y state, 1 parameter value", "1 parameter value",
          &F::expectAmpBackOnX, nullptr },
        { "Initialize Block", PM_INITIALIZE_BLOCK, "operation", false, delay, Op::setDefaults, 0, &F::readAmpValues,
          &F::resetAmpKeepingItsType, nullptr, nullptr, true, "", "1 block reset", &F::expectAmpReset, nullptr },
        { "Bypass All Blocks", PM_BYPASS_ALL_BLOCKS, "operation", false, delay, Op::paramSet, 1, nullptr,
          &F::bypassAllBlocks, "2 bypass states", "2 bypass states", true, "1 bypass state", "1 bypass state",
          &F::expectAllBypassed, nullptr },
        { "Block Paste", PM_BLOCK_PASTE, "paste", false, delay, Op::modifier, 0, nullptr, &F::pasteDelayBlock,
          "the block's data, 1 modifier", "1 modifier, ...", true, "the block's data", "1 modifier",
          &F::expectDelayPasted, nullptr },
        { "Save Preset", PM_SAVE_PRESET, "save", false, delay, Op::queryStates, 0, nullptr, &F::saveIntoSlot40, "",
          "the save into preset slot 040 (the device had changed to preset 005)", false, nullptr, nullptr,
          &F::expectSlot40HoldsTheEditBuffer, &F::expectSlot40Untouched },
        { "Import Preset-Cab Bundle", PM_IMPORT_PRESET_CAB_BUNDLE, "import", false, truncate, Op::patchEnd, 0, nullptr,
          &F::importBundleIntoEditBuffer, "the preset's data", nullptr, false, nullptr, nullptr,
          &F::expectBundleInEditBuffer, nullptr },
        { "Clear Preset", PM_CLEAR_PRESET, "operation", false, delay, Op::placeEffect, 1, nullptr, &F::clearPreset,
          "2 block placements", nullptr, true, "1 block placement", "1 block placement", &F::expectGridCleared,
          nullptr },
        { "Initialize Preset", PM_INITIALIZE_PRESET, "operation", false, delay, Op::setDefaults, 1, nullptr,
          &F::initializePreset, "2 block resets", nullptr, true, "1 block reset", "1 block reset",
          &F::expectPresetInitialized, nullptr },
        { "File Export CSV", PM_FILE_EXPORT_CSV, "export", false, delay, Op::xy, 1, nullptr, &F::exportCsv,
          "2 X/Y states", nullptr, true, "1 X/Y state", "1 X/Y state", &F::expectBlocksBackOnX, nullptr },
        { "Insert Block", PM_INSERT_BLOCK, "operation", false, delay, Op::placeEffect, 0, nullptr, &F::insertTwoBlocks,
          "1 block placement", "1 block placement", true, "", "1 block placement", &F::expectTwoBlocksInserted,
          nullptr },
        { "Block Connect", PM_BLOCK_CONNECT, "operation", false, delay, Op::connectEffect, 0, nullptr,
          &F::cableTwoCells, "1 cable", "1 cable", true, "", "1 cable", &F::expectTwoCables, nullptr },
        { "Move Block", PM_MOVE_BLOCK, "operation", false, delay, Op::mute, 0, nullptr, &F::moveDelayRight, "", nullptr,
          false, nullptr, nullptr, &F::expectDelayMoved, nullptr },
    };

    std::vector<Case> Cases()
    {
        std::vector<Case> cases;
        for (const auto& operation : operations)
            for (const bool autoPause : { true, false })
            {
                cases.push_back ({ &operation, Disturbance::samePresetAnnounced, autoPause });
                cases.push_back ({ &operation, Disturbance::heldPresetReselected, autoPause });
                cases.push_back ({ &operation, Disturbance::movedToAnotherPreset, autoPause });
                if (operation.triedWithLostPort)
                    cases.push_back ({ &operation, Disturbance::portLost, autoPause });
            }
        return cases;
    }

    const char* const disturbanceNames[] = {
        "SamePresetAnnounced",     "MovedToAnotherPreset", "PortLost",
        "HeldPresetReselected",    "ReselectAfterConfirm", "ReselectAmidEndReplies",
        "AnnouncedAmidEndReplies", "ReselectAfterRecall"
    };

    void PrintTo (const Case& c, std::ostream* os)
    {
        *os << c.operation->name << ", " << disturbanceNames[(int) c.disturbance] << ", automatic pause "
            << (c.autoPause ? "on" : "off");
    }

    std::string CaseName (const ::testing::TestParamInfo<Case>& info)
    {
        const auto name = juce::String (info.param.operation->name)
                              .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        return (name + "_" + disturbanceNames[(int) info.param.disturbance]
                + (info.param.autoPause ? "_AutoPauseOn" : "_AutoPauseOff"))
            .toStdString();
    }
} // namespace

// The notice comes while an answer of the operation is held. Once the device holds another preset, or has
// announced the preset it holds on its own (its panel re-selected it, which reloads the slot into the edit buffer
// at scene 0, or it only announced it: the program cannot tell the two apart), the operation writes nothing more
// there but gives back the outputs it muted, stops, and says once what it wrote and what not. Only the
// confirmation a paste waits for once its stream's end went out lets it complete.
TEST_P (MovedDeviceHeartbeat, AWriteRunKeepsToThePresetAndSceneItWasMeantFor)
{
    const auto& op = operation();
    const auto disturbance = GetParam().disturbance;
    if (op.prepare)
    {
        ASSERT_TRUE (op.prepare (*this));
    }
    ASSERT_TRUE (settle());
    prompt.shown.clear();

    const auto started = device.received().size();
    injectFault();
    ASSERT_TRUE (op.trigger (*this));
    ASSERT_TRUE (runUntil ([&] { return noticeDue(); }));
    ASSERT_TRUE (machine().IsTriggered());

    const auto from = device.received().size();
    if (disturbance == Disturbance::portLost)
    {
        const auto content = device.editContent();
        device.unplug();
        ASSERT_TRUE (runUntil ([&] { return ! machine().IsTriggered(); }));
        EXPECT_FALSE (decisions.IsConnected());
        EXPECT_NE (machine().GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        expectReport ("The MIDI connection was lost during the " + juce::String (op.noun) + ". The "
                          + juce::String (op.noun) + " was stopped before it completed.",
                      op.writtenWhenLost, nullptr, op.possiblyWrittenWhenLost);

        // Back again, the device hears nothing more of the run than the outputs given back.
        device.plugIn();
        ASSERT_TRUE (runUntil ([&] { return decisions.IsConnected(); }));
        ASSERT_TRUE (settle());
        EXPECT_EQ (writesHeardSince (from), std::vector<int>());
        EXPECT_TRUE (device.editContent() == content) << Differences (device.editContent(), content);
        EXPECT_EQ (countHeardSince (started, IsRestore), countHeardSince (started, IsMute));
        EXPECT_EQ (prompt.shown.size(), 1u);
        return;
    }

    const int noticesBefore = noticesTaken;
    if (disturbance == Disturbance::movedToAnotherPreset)
        device.changePresetOnPanel (otherPreset);
    else if (disturbance == Disturbance::heldPresetReselected)
        device.changePresetOnPanel (device.currentPreset());
    else
        device.announcePreset();
    const auto content = device.editContent();
    ASSERT_TRUE (runUntil ([&] { return noticesTaken > noticesBefore; }));
    device.releaseDelayed();
    ASSERT_TRUE (runUntil ([&] { return ! machine().IsTriggered(); }));
    // The preference decides only what follows the operation: the pause (whatever is asked for after it
    // waits for the resume; a preset paste takes the notice for the confirmation it expected and reloads),
    // or the reload.
    ASSERT_TRUE (
        runUntil ([&, quiet = 0]() mutable
                  { return (autoPause && engine.IsOutgoingPaused()) || (quiet = idle() ? quiet + 1 : 0) > 10; }));
    EXPECT_EQ (countHeardSince (started, IsRestore), countHeardSince (started, IsMute)) << "the outputs are given back";

    if (disturbance == Disturbance::samePresetAnnounced && op.confirmedBySamePreset())
    {
        EXPECT_EQ (machine().GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
        op.expectLanded (*this);
        return;
    }

    EXPECT_EQ (machine().GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_EQ (writesHeardSince (from), std::vector<int>()) << "opcodes of the writes after the notice";
    EXPECT_TRUE (device.editContent() == content) << Differences (device.editContent(), content);
    if (op.expectStopped)
        op.expectStopped (*this);

    // Announced again, the preset is where a store would have gone: no other preset is named. A stream stopped in
    // the middle is reported as the stream tests of the notice order check.
    const bool moved = disturbance == Disturbance::movedToAnotherPreset;
    const auto notWritten = juce::String (op.notWritten)
                                .replace (" (the device had changed to preset 005)",
                                          moved ? " (the device had changed to preset 005)" : "");
    const juce::String noun (op.noun);
    expectReport ((moved ? "The device changed to another preset or scene during the " + noun + "."
                         : "The device announced its preset again during the " + noun + " and may have reloaded it.")
                      + " The " + noun + " was stopped so that nothing is written to a "
                      + (op.writesOneScene ? "scene" : "preset") + " it was not meant for.",
                  midStream() ? nullptr : op.written,
                  midStream() || op.notWritten == nullptr ? nullptr : notWritten.toRawUTF8());
}

INSTANTIATE_TEST_SUITE_P (Operations, MovedDeviceHeartbeat, ::testing::ValuesIn (Cases()), CaseName);

// A quit while a scene operation is under way: the quit's stop ends it with the connection still there, after
// some scenes were written, and the user is told so before the program closes.
using QuitDuringSceneWrites = HeartbeatFixture;

TEST_F (QuitDuringSceneWrites, AQuitDuringABypassOverEverySceneSaysWhatWasWrittenAndWhatNot)
{
    ASSERT_TRUE (manager.InitializeManager());
    ASSERT_TRUE (settle());
    ASSERT_TRUE (manager.SceneClipboard_ToggleBypassState (106, true));
    const auto& bypass = manager.GetStateMachine (PM_SCENE_BLOCK_BYPASS);
    ASSERT_TRUE (runUntil ([&] { return bypass.written[(size_t) WRITTEN_ITEM::bypassState] >= 2; }));

    EXPECT_FALSE (decisions.CanCloseMainWindow());
    ASSERT_TRUE (runUntil ([&] { return closeRequested; }));

    EXPECT_EQ (bypass.GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
    const auto& text = prompt.shown[0].text;
    EXPECT_TRUE (text.startsWith ("Communication stopped:\n\nXJ5-Edit was unable to complete the following "
                                  "communication request: Scene Block Bypass\n\nThe operation was stopped before it "
                                  "completed.\n\nWritten: "))
        << text;
    EXPECT_TRUE (text.contains (" bypass states.\n\nNot written: ") && text.endsWith (" to 8.")) << text;
    EXPECT_EQ (device.receivedCount (Op::editorDisconnect), 1);
}

// Each operation that the sequencer runs after a preset change, asked for together with the program's own (as a
// preset button of the strip asks for it, without waiting for the confirmation), of another preset or of the one
// the device holds, which it reloads. The device's answer to the program's recall is where the operation writes: it
// completes there, and nothing pauses, whatever the preference.
struct QueuedBehindOwnRecall : MovedDeviceHeartbeat
{
    int recalled() const { return GetParam().disturbance == Disturbance::heldPresetReselected ? 0 : otherPreset; }
};

TEST_P (QueuedBehindOwnRecall, TheOperationWritesIntoTheRecalledPreset)
{
    const auto& op = operation();
    if (op.prepare)
    {
        ASSERT_TRUE (op.prepare (*this));
    }
    ASSERT_TRUE (settle());
    prompt.shown.clear();

    // The operation's fault still holds an answer where a trigger waits for one; it is let go at once.
    device.injectFaultOn (op.fault, op.opcode, op.occurrence);
    ASSERT_TRUE (manager.ChangePreset (recalled(), false, false));
    ASSERT_TRUE (op.trigger (*this));
    ASSERT_TRUE (runUntil (
        [&]
        {
            device.releaseDelayed();
            return ! machine().IsTriggered();
        }));
    ASSERT_TRUE (settle());

    EXPECT_FALSE (engine.IsOutgoingPaused());
    EXPECT_EQ (device.currentPreset(), op.machine == PM_MANAGE_PRESET ? 20 : recalled());
    EXPECT_EQ (machine().GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
    if (op.expectLanded)
        op.expectLanded (*this);
}

namespace
{
    std::vector<Case> RecallCases()
    {
        std::vector<Case> cases;
        // The operations before it in the sequencer's order run first, on the preset they were asked on. The
        // disturbance names the recall: of another preset, or of the preset the device holds.
        for (const auto& operation : operations)
            for (const auto recall : { Disturbance::movedToAnotherPreset, Disturbance::heldPresetReselected })
                for (const bool autoPause : { true, false })
                    if (operation.machine > PM_CHANGE_PRESET)
                        cases.push_back ({ &operation, recall, autoPause });
        return cases;
    }

    std::string RecallCaseName (const ::testing::TestParamInfo<Case>& info)
    {
        return (juce::String (info.param.operation->name)
                    .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                + (info.param.disturbance == Disturbance::heldPresetReselected ? "_HeldPreset" : "_OtherPreset")
                + (info.param.autoPause ? "_AutoPauseOn" : "_AutoPauseOff"))
            .toStdString();
    }
} // namespace

INSTANTIATE_TEST_SUITE_P (Operations, QueuedBehindOwnRecall, ::testing::ValuesIn (RecallCases()), RecallCaseName);

// Each operation that waits for the device to confirm its stream, while the panel re-selects the held preset (which
// reloads it) in the same tick as that confirmation: just after it, or between the stream end's status and the
// confirmation; or the device announces the preset once more between the two. The heartbeat reads both notices at once.
// One of them is the confirmation, judged as it is read; the other is the device's own, which stops whatever the
// operation would still write (the name and the store of Manage Preset, the bundle's Cab values and cabinets, which
// also leave no bundle pending) with the guard's report. A paste has nothing left to write: the reload takes its data
// away, which its report says. The same holds for the answer to Manage Preset's recall: a re-select with it stops the
// save before it writes anything.
struct ReselectWithConfirmation : MovedDeviceHeartbeat
{
};

TEST_P (ReselectWithConfirmation, TheSecondNoticeIsTheDevicesOwnAndStopsWhatWouldStillBeWritten)
{
    const auto& op = operation();
    ASSERT_TRUE (settle());
    prompt.shown.clear();

    const bool announced = GetParam().disturbance == Disturbance::announcedAmidEndReplies;
    const bool afterRecall = GetParam().disturbance == Disturbance::reselectAfterRecallAnswer;
    device.injectFaultOn (announced ? SimulatedXJ5::Fault::broadcastInDump : SimulatedXJ5::Fault::delay,
                          afterRecall ? Op::recallPatch : Op::patchEnd);
    ASSERT_TRUE (op.trigger (*this));
    ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed() || device.receivedCount (Op::patchEnd) > 0; }));

    const auto from = device.received().size();
    const int noticesBefore = noticesTaken;
    if (! announced)
    {
        // The held answer's status, and its preset-number message unless the re-select comes before it.
        device.releaseDelayed (GetParam().disturbance == Disturbance::reselectAmidEndReplies ? 1 : 2);
        device.changePresetOnPanel (device.currentPreset());
        device.releaseDelayed();
    }
    ASSERT_TRUE (runUntil ([&] { return noticesTaken >= noticesBefore + 2; }));
    EXPECT_EQ (noticesTaken, noticesBefore + 2) << "both notices in one tick";
    ASSERT_TRUE (runUntil ([&] { return ! machine().IsTriggered(); }));
    ASSERT_TRUE (
        runUntil ([&, quiet = 0]() mutable
                  { return (autoPause && engine.IsOutgoingPaused()) || (quiet = idle() ? quiet + 1 : 0) > 10; }));

    EXPECT_EQ (machine().GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_EQ (writesHeardSince (from), std::vector<int>()) << "opcodes of the writes after the notices";
    EXPECT_FALSE (manager.PresetBundle_HasData());
    if (op.expectStopped)
        op.expectStopped (*this);
    const juce::String noun (op.noun);
    expectReport ("The device announced its preset again during the " + noun + " and may have reloaded it. The " + noun
                      + " was stopped so that nothing is written to a preset it was not meant for.",
                  afterRecall ? "" : "the preset's data", op.machine == PM_PASTE_PRESET ? "" : nullptr);
    EXPECT_EQ (engine.IsOutgoingPaused(), autoPause) << "the device's own change";
}

namespace
{
    std::vector<Case> ConfirmationCases()
    {
        std::vector<Case> cases;
        for (const auto& operation : operations)
            if (operation.machine == PM_MANAGE_PRESET || operation.machine == PM_PASTE_PRESET
                || operation.machine == PM_IMPORT_PRESET_CAB_BUNDLE)
                for (const auto where :
                     { Disturbance::reselectAfterConfirmation, Disturbance::reselectAmidEndReplies,
                       Disturbance::announcedAmidEndReplies, Disturbance::reselectAfterRecallAnswer })
                    for (const bool autoPause : { true, false })
                        if (where != Disturbance::reselectAfterRecallAnswer || operation.machine == PM_MANAGE_PRESET)
                            cases.push_back ({ &operation, where, autoPause });
        return cases;
    }
} // namespace

INSTANTIATE_TEST_SUITE_P (Operations, ReselectWithConfirmation, ::testing::ValuesIn (ConfirmationCases()), CaseName);
