// What the device announces while an operation writes, seen by the heartbeat with the preferences as installed:
// notices that come together with the operation's own answers, streams the device moves under, the program's own
// changes queued before an operation, and what a stopped operation reports.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

#include <limits>

namespace
{
    constexpr auto delay = SimulatedXJ5::Fault::delay;
    constexpr int otherPreset = 5;
    const juce::String managedName = "Kept Name";

    bool IsStoreOrName (const juce::MidiMessage& message)
    {
        const auto opcode = message.getRawData()[5];
        return opcode == Op::savePatch || opcode == Op::setName;
    }

    int CountFrames (const juce::MemoryBlock& stream)
    {
        const auto* bytes = static_cast<const juce::uint8*> (stream.getData());
        return (int) std::count (bytes, bytes + stream.getSize(), (juce::uint8) 0xF7);
    }
} // namespace

struct DeviceNoticeOrder : HeartbeatFixture
{
    DeviceNoticeOrder()
    {
        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
        prompt.shown.clear();
    }

    bool changeScene (int scene)
    {
        return manager.ChangeScene ((juce::uint16) scene) && settle() && device.currentScene() == scene;
    }

    bool manageSlot20()
    {
        const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
        return manager.ManagePreset (20, &stream, &managedName);
    }

    bool pastePreset (int base)
    {
        const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (base, "PASTED"));
        return manager.PastePreset (127, 127, &stream, true);
    }

    int countHeardSince (size_t from, bool (*what) (const juce::MidiMessage&)) const
    {
        const auto heard = device.received();
        return (int) std::count_if (heard.begin() + (long) from, heard.end(), what);
    }

    void expectSlot20Untouched() const
    {
        EXPECT_EQ (device.presetName (20), "Preset 020");
        EXPECT_TRUE (device.presetData (20) == SimulatedXJ5::presetValues (20, "Preset 020"));
    }

    // The one alert: the run was stopped because the device moved (or announced the preset it holds on its own,
    // which it may have reloaded), with these lists.
    void expectMovedReport (const juce::String& name,
                            const juce::String& noun,
                            const juce::String& lists,
                            bool reannounced = false)
    {
        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_EQ (
            prompt.shown[0].text,
            "Communication stopped:\n\nXJ5-Edit was unable to complete the following communication request: " + name
                + "\n\n"
                + (reannounced
                       ? "The device announced its preset again during the " + noun + " and may have reloaded it."
                       : "The device changed to another preset or scene during the " + noun + ".")
                + " The " + noun + " was stopped so that nothing is written to a preset it was not meant for." + lists);
    }
};

// Manage Preset's own answers and a move of the device's panel reach the program together, before the heartbeat
// reads any of them: right after the answer to its recall of slot 20 (with the confirmation), and between the two
// replies to its stream's end (the confirmation it had made ready, naming slot 20, comes after the move). Neither
// hides the move: the run writes neither name nor store into preset 5, and slot 20 keeps its preset.
TEST_F (DeviceNoticeOrder, AMoveThatComesWithManagePresetsOwnAnswersStopsItBeforeItsStore)
{
    struct Case
    {
        const char* name;
        juce::uint8 heldAnswer;
        size_t releasedBeforeTheMove;
        const char* lists;
    };
    const Case cases[] = {
        { "after the recall's answer", Op::recallPatch, std::numeric_limits<size_t>::max(),
          "\n\nNot written: the preset's data, the preset name, the save into preset slot 020 (the device had "
          "changed to preset 005)." },
        { "between the replies to the stream's end", Op::patchEnd, 1,
          "\n\nWritten: the preset's data.\n\nNot written: the preset name, the save into preset slot 020 (the "
          "device had changed to preset 005)." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prompt.shown.clear();

        device.injectFaultOn (delay, c.heldAnswer);
        ASSERT_TRUE (manageSlot20());
        ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));

        const auto from = device.received().size();
        device.releaseDelayed (c.releasedBeforeTheMove);
        device.changePresetOnPanel (otherPreset);
        device.releaseDelayed();
        ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));

        EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
        EXPECT_EQ (countHeardSince (from, IsStoreOrName), 0);
        expectSlot20Untouched();
        expectMovedReport ("Manage Preset", "save", c.lists);

        // The automatic pause follows; resumed for the next case.
        ASSERT_TRUE (runUntil ([&] { return engine.IsOutgoingPaused(); }));
        ASSERT_TRUE (resume());
        ASSERT_TRUE (settle());
    }
}

// The same for Paste Preset, which reports the move; the next paste, on the preset the device now holds, completes
// without a move that did not happen. The automatic pause is off here: it would hold the second paste until the user
// resumes.
TEST_F (DeviceNoticeOrder, APasteWhoseEndIsFollowedByAMoveReportsItAndTheNextPasteCompletes)
{
    autoPause = false;
    device.injectFaultOn (delay, Op::patchEnd);
    ASSERT_TRUE (pastePreset (500));
    ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));

    device.releaseDelayed (1);
    device.changePresetOnPanel (otherPreset);
    device.releaseDelayed();
    ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
    EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    expectMovedReport ("Paste Preset", "paste", "\n\nWritten: the preset's data.");
    ASSERT_TRUE (settle());

    prompt.shown.clear();
    ASSERT_TRUE (pastePreset (600));
    ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
    EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
    EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (600, "PASTED"));
}

// A stream into the edit buffer goes on on its own timer. Once the device has moved, or its panel re-selected the
// preset it holds (which reloads that slot into the edit buffer), it stops at its next message; the report counts
// what went before the notice and what after it, into an edit buffer that is not stored, and names what the rest of
// the run would have written, the cabinets of a bundle included. The uploader steps `stepsBeforeTheTick` times
// between the device's notice and the heartbeat's reading of it, as its faster timer does in the program. Every
// operation that streams into the edit buffer is tried.
TEST_F (DeviceNoticeOrder, AStreamStopsAtItsNextMessageOnceTheDeviceHasMoved)
{
    const auto blockStream = SimulatedXJ5::blockStream (113, std::vector<juce::uint32> (200, 9));
    const auto presetStream = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (500, "PASTED"));
    auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));

    struct Case
    {
        const char* name;
        const char* noun;
        PRESET_MACHINE id;
        int stepsBeforeTheTick;
        std::function<bool()> trigger;
        // What the rest of the run would have written, after the stream ("%s": the preset moved to).
        const char* rest;
    };
    const auto pastePresetStream = [&] { return manager.PastePreset (127, 127, &presetStream, true); };
    const Case cases[] = {
        { "Paste Preset", "paste", PM_PASTE_PRESET, 0, pastePresetStream, "" },
        { "Paste Preset", "paste", PM_PASTE_PRESET, 2, pastePresetStream, "" },
        { "Block Paste", "paste", PM_BLOCK_PASTE, 1,
          [&]
          {
              CLIPBOARD_BLOCK data;
              data.params = blockStream;
              return manager.BlockClipboard_PasteBlock (113, &data);
          },
          ", 3 X/Y states" },
        { "Manage Preset", "save", PM_MANAGE_PRESET, 1,
          [&] { return manager.ManagePreset (20, &presetStream, &managedName); },
          ", the preset name, the save into preset slot 020 (the device had changed to preset %s)" },
        { "Import Preset-Cab Bundle", "import", PM_IMPORT_PRESET_CAB_BUNDLE, 1,
          [&]
          {
              auto preset = presetStream;
              return manager.PresetBundle_Import (2, 5, 0b0001, { &preset, &cabinet });
          },
          ", 1 parameter value, Scratch-pad cabinet S001" },
    };

    int movedTo = otherPreset;
    for (const bool reselect : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + ", steps " + juce::String (c.stepsBeforeTheTick)
                          + (reselect ? ", the held preset re-selected" : ", moved"));
            prompt.shown.clear();

            // The answer to the stream's first data message is held while the device moves: two messages are out.
            const bool block = c.id == PM_BLOCK_PASTE;
            const auto dataOpcode = block ? Op::effectData : Op::patchData;
            device.injectFaultOn (delay, dataOpcode);
            ASSERT_TRUE (c.trigger());
            ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));

            const int noticed = reselect ? device.currentPreset() : movedTo;
            device.changePresetOnPanel (noticed);
            device.releaseDelayed();
            for (int i = 0; i < c.stepsBeforeTheTick; ++i)
            {
                engine.executeMidiProcessing();
                manager.Uploader().timerCallback();
                engine.executeMidiProcessing();
            }
            const auto content = device.editContent();
            const auto heard = device.received().size();
            ASSERT_TRUE (runToEnd (c.id));

            EXPECT_EQ (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            EXPECT_EQ (device.received (dataOpcode, heard).size(), 0u) << "stream messages after the heartbeat knew";
            EXPECT_EQ (device.received (Op::cabirStart, heard).size(), 0u);
            EXPECT_EQ (countHeardSince (heard, IsStoreOrName), 0);
            EXPECT_TRUE (device.editContent() == content);

            const auto moved = juce::String (noticed).paddedLeft ('0', 3);
            const int total = CountFrames (block ? blockStream : presetStream), after = c.stepsBeforeTheTick;
            const auto of =
                juce::String (" of the ") + (block ? "block's " : "preset's ") + juce::String (total) + " messages";
            juce::String lists;
            if (after > 0)
                lists << "\n\n"
                      << after << (after == 1 ? " message" : " messages")
                      << " of the stream went out after the device had "
                      << (reselect ? "announced preset " + moved + " again (it may have reloaded it)"
                                   : "changed to preset " + moved)
                      << " and changed its edit buffer, which is not stored.";
            // A store goes where it was meant: the preset re-selected is no other.
            const auto rest =
                juce::String (c.rest).replace (" (the device had changed to preset %s)",
                                               reselect ? "" : " (the device had changed to preset " + moved + ")");
            lists << "\n\nWritten: 2" << of << ".\n\nNot written: " << (total - 2 - after) << of << rest << ".";
            expectMovedReport (c.name, c.noun, lists, reselect);

            // The automatic pause follows (or the reload, where the paste took the notice for the confirmation it
            // expected); the next case starts on the preset the device went to.
            ASSERT_TRUE (runUntil ([&, quiet = 0]() mutable
                                   { return engine.IsOutgoingPaused() || (quiet = idle() ? quiet + 1 : 0) > 10; }));
            if (engine.IsOutgoingPaused())
            {
                ASSERT_TRUE (resume());
            }
            ASSERT_TRUE (settle());
            if (! reselect)
                ++movedTo;
        }
}

// A paste that does not wait for the device's confirmation (a preset imported from a file, or from the exchange)
// takes that confirmation in as a notice: it completes, nothing pauses, and the program reads the pasted preset.
TEST_F (DeviceNoticeOrder, APasteThatDoesNotWaitForItsConfirmationCompletesAndThePresetIsRead)
{
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (700, "IMPORTED"));
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "reload");
        autoPause = pauseOnDeviceChanges;
        prompt.shown.clear();
        const int gridReads = device.receivedCount (Op::getGrid);

        ASSERT_TRUE (manager.PastePreset (127, 127, &stream, false));
        ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
        ASSERT_TRUE (settle());

        EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
        EXPECT_FALSE (engine.IsOutgoingPaused());
        EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (700, "IMPORTED"));
        EXPECT_GT (device.receivedCount (Op::getGrid), gridReads) << "the pasted preset is read";
    }
}

// The program's own changes queued before a scene operation are where it writes, not a move: a scene chosen just
// before, and the answer to the program's query of the preset.
TEST_F (DeviceNoticeOrder, WhatTheProgramQueuedBeforeASceneOperationIsWhereItWrites)
{
    struct Case
    {
        const char* name;
        std::function<bool (DeviceNoticeOrder&)> before;
        int endScene;
    };
    const Case cases[] = {
        { "scene 4 chosen", [] (DeviceNoticeOrder& t) { return t.manager.ChangeScene (3); }, 3 },
        { "preset queried", [] (DeviceNoticeOrder& t) { return t.manager.QueryCurrentPresetNumber(); }, 2 },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ", reload"));
            autoPause = pauseOnDeviceChanges;
            ASSERT_TRUE (changeScene (2));
            prompt.shown.clear();
            ASSERT_TRUE (c.before (*this));
            ASSERT_TRUE (manager.SceneClipboard_ToggleBypassState (106, true));
            ASSERT_TRUE (runToEnd (PM_SCENE_BLOCK_BYPASS));
            ASSERT_TRUE (settle());

            EXPECT_EQ (machine (PM_SCENE_BLOCK_BYPASS).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
            EXPECT_EQ (device.currentScene(), c.endScene);
            EXPECT_FALSE (engine.IsOutgoingPaused());
        }
}

// A notice while an operation only reads back what it wrote stops nothing: every write landed.
TEST_F (DeviceNoticeOrder, ANoticeDuringTheReadBackStopsNothing)
{
    struct Case
    {
        PRESET_MACHINE id;
        std::function<bool (DeviceNoticeOrder&)> trigger;
    };
    const Case cases[] = {
        { PM_SCENE_SWAP, [] (DeviceNoticeOrder& t) { return t.changeScene (2) && t.manager.SceneClipboard_Swap (6); } },
        { PM_INITIALIZE_PRESET, [] (DeviceNoticeOrder& t) { return t.manager.InitializePreset(); } },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (machine (c.id).GetName() + (pauseOnDeviceChanges ? ", automatic pause" : ", reload"));
            autoPause = pauseOnDeviceChanges;
            ASSERT_TRUE (c.trigger (*this));
            const auto& run = machine (c.id);
            const int readBack = run.GetStateCount() - (c.id == PM_INITIALIZE_PRESET ? 3 : 2);
            ASSERT_EQ (run.GetStateAt (readBack), PS_SET_PARAMS);
            ASSERT_TRUE (runUntil ([&] { return run.GetCurrentStateIndex() == readBack; }));

            device.announcePreset();
            ASSERT_TRUE (runToEnd (c.id));
            EXPECT_EQ (run.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;

            // The automatic pause follows the device's own notice, or the reload.
            if (autoPause)
            {
                ASSERT_TRUE (runUntil ([&] { return engine.IsOutgoingPaused(); }));
                ASSERT_TRUE (resume());
            }
            ASSERT_TRUE (settle());
        }
}

// A run cut off by a lost port on its very first write still says what the device may have applied.
TEST_F (DeviceNoticeOrder, APortLostAfterTheFirstWriteIsReported)
{
    struct Case
    {
        PRESET_MACHINE id;
        juce::uint8 opcode;
        std::function<bool (DeviceNoticeOrder&)> trigger;
        const char* lists;
    };
    using Value = QORSysexMsg::PAYLOAD_PARAM_SET_OUT;
    constexpr auto set = (juce::uint8) QORSysexMsg::PARAM_OP_SET;
    const Case cases[] = {
        { PM_SET_MULTIPLE_PARAMS, Op::paramSet,
          [] (DeviceNoticeOrder& t)
          {
              return t.manager.SetMultiParameters (
                  { Value { 106, 10, 100, set }, Value { 106, 11, 200, set }, Value { 106, 12, 300, set } });
          },
          "\n\nPossibly written (sent, but the device did not answer): 1 parameter value.\n\nNot written: 2 parameter "
          "values." },
        { PM_INITIALIZE_BLOCK, Op::setDefaults,
          [] (DeviceNoticeOrder& t) { return t.manager.InitializeEffect (106, true); }, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (machine (c.id).GetName());
        ASSERT_TRUE (settle());
        prompt.shown.clear();
        device.injectFaultOn (delay, c.opcode);
        ASSERT_TRUE (c.trigger (*this));
        ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));

        device.unplug();
        ASSERT_TRUE (runToEnd (c.id));
        ASSERT_EQ (prompt.shown.size(), 1u);
        const auto& text = prompt.shown[0].text;
        EXPECT_TRUE (text.startsWith ("Communication stopped:\n\nXJ5-Edit was unable to complete the following "
                                      "communication request: "
                                      + machine (c.id).GetName()
                                      + "\n\nThe MIDI connection was lost during the operation. The operation was "
                                        "stopped before it completed.\n\nPossibly written (sent, but the device did "
                                        "not answer): 1 "))
            << text;
        if (c.lists != nullptr)
        {
            EXPECT_TRUE (text.endsWith (c.lists)) << text;
        }

        device.plugIn();
        device.releaseDelayed();
        ASSERT_TRUE (runUntil ([&] { return decisions.IsConnected(); }));
    }
}

// A write whose answer never comes, after its retries, ends the run with a time-out that says the same: the device
// may have applied it.
TEST_F (DeviceNoticeOrder, AWriteThatTimesOutIsNamedAsPossiblyWritten)
{
    using Value = QORSysexMsg::PAYLOAD_PARAM_SET_OUT;
    constexpr auto set = (juce::uint8) QORSysexMsg::PARAM_OP_SET;
    const int before = device.receivedCount (Op::paramSet);
    ASSERT_TRUE (manager.SetMultiParameters (
        { Value { 106, 10, 100, set }, Value { 106, 11, 200, set }, Value { 106, 12, 300, set } }));

    // The first value goes out three times; none of its answers comes.
    for (int sent = 1; sent <= 3; ++sent)
    {
        device.injectFaultOn (SimulatedXJ5::Fault::drop, Op::paramSet);
        ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::paramSet) == before + sent; }));
    }
    ASSERT_TRUE (runToEnd (PM_SET_MULTIPLE_PARAMS));

    EXPECT_EQ (machine (PM_SET_MULTIPLE_PARAMS).GetExitCode(), STATE_MACHINE_EXIT_TIMEOUT);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.shown[0].text.startsWith ("Communication time-out:\n\n")) << prompt.shown[0].text;
    EXPECT_TRUE (prompt.shown[0].text.endsWith ("\n\nPossibly written (sent, but the device did not answer): 1 "
                                                "parameter value.\n\nNot written: 2 parameter values."))
        << prompt.shown[0].text;
}

// Paste All stopped by a move between two scenes names the scene it was about to write with the rest.
TEST_F (DeviceNoticeOrder, PasteAllStoppedBetweenTwoScenesNamesTheSceneItWasAboutToWrite)
{
    ASSERT_TRUE (changeScene (5) && manager.SceneClipboard_CopyScene() && changeScene (2));
    prompt.shown.clear();

    // The last of scene 1's four bypass states and six values is held while the device moves.
    device.injectFaultOn (delay, Op::paramSet, 9);
    ASSERT_TRUE (manager.SceneClipboard_PasteAll());
    ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
    device.changePresetOnPanel (otherPreset);
    device.releaseDelayed();
    ASSERT_TRUE (runToEnd (PM_SCENE_PASTE_ALL));

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.shown[0].text.endsWith ("\n\nWritten: 3 X/Y states, 4 bypass states, 6 scene level or "
                                                "controller values.\n\nNot written: 3 X/Y states, 4 bypass states, 6 "
                                                "scene level or controller values, scenes 3 to 8."))
        << prompt.shown[0].text;
}

// The device moves while the answer to a stream's last data message is on its way, and the uploader's faster timer
// sends the stream's end and sees it answered before the heartbeat reads the move: the end went into the edit buffer
// of the preset the device went to. The report counts it as it does for a stream cut at that point, with the
// automatic pause on and off; nothing of the stream is left unsent, so no stream entry is among what was not written.
TEST_F (DeviceNoticeOrder, AStreamThatEndedBeforeTheHeartbeatReadTheMoveReportsItsMessagesAfterTheMove)
{
    // Preset streams: start, 64 data messages of 64 values each, end. This block's: start, 3 data messages (two of 64
    // values, one of 2), end.
    CLIPBOARD_BLOCK block;
    block.params = SimulatedXJ5::blockStream (113, std::vector<juce::uint32> (130, 7));
    auto bundlePreset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
    auto bundleCabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));

    struct Case
    {
        const char* name;
        const char* noun;
        PRESET_MACHINE id;
        juce::uint8 dataOpcode;
        int lastData; // the stream's last data message, counted from 0 among its data messages
        std::function<bool()> trigger;
        // What the report lists after the paragraph on the stream's end ("%s": the preset moved to).
        const char* lists;
    };
    const Case cases[] = {
        { "Paste Preset", "paste", PM_PASTE_PRESET, Op::patchData, 63, [&] { return pastePreset (500); },
          "\n\nWritten: 65 of the preset's 66 messages." },
        { "Block Paste", "paste", PM_BLOCK_PASTE, Op::effectData, 2,
          [&] { return manager.BlockClipboard_PasteBlock (113, &block); },
          "\n\nWritten: 4 of the block's 5 messages.\n\nNot written: 3 X/Y states." },
        { "Manage Preset", "save", PM_MANAGE_PRESET, Op::patchData, 63, [&] { return manageSlot20(); },
          "\n\nWritten: 65 of the preset's 66 messages.\n\nNot written: the preset name, the save into preset slot "
          "020 (the device had changed to preset %s)." },
        { "Import Preset-Cab Bundle", "import", PM_IMPORT_PRESET_CAB_BUNDLE, Op::patchData, 63,
          [&] {
              return manager.PresetBundle_Import (2, 5, 0b0001, { &bundlePreset, &bundleCabinet });
          },
          "\n\nWritten: 65 of the preset's 66 messages.\n\nNot written: 1 parameter value, Scratch-pad cabinet S001." },
    };

    int movedTo = otherPreset;
    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ", reload"));
            autoPause = pauseOnDeviceChanges;
            prompt.shown.clear();

            device.injectFaultOn (delay, c.dataOpcode, c.lastData);
            ASSERT_TRUE (c.trigger());
            ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));

            device.changePresetOnPanel (movedTo);
            device.releaseDelayed();
            auto& uploader = manager.Uploader();
            for (int i = 0; i < 100 && uploader.GetTimerState() == SysExMultiMsgTimer::running; ++i)
            {
                engine.executeMidiProcessing();
                uploader.timerCallback();
                engine.executeMidiProcessing();
            }
            ASSERT_EQ (uploader.GetTimerState(), SysExMultiMsgTimer::done);
            const auto heard = device.received().size();
            ASSERT_TRUE (runToEnd (c.id));

            EXPECT_EQ (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            EXPECT_EQ (countHeardSince (heard, IsStoreOrName), 0);
            EXPECT_EQ (device.received (Op::cabirStart, heard).size(), 0u);

            const auto moved = juce::String (movedTo).paddedLeft ('0', 3);
            expectMovedReport (c.name, c.noun,
                               "\n\n1 message of the stream went out after the device had changed to preset " + moved
                                   + " and changed its edit buffer, which is not stored."
                                   + juce::String (c.lists).replace ("%s", moved));

            // The automatic pause follows the move, or (off) the reload; the next case starts where the device went.
            if (autoPause)
            {
                ASSERT_TRUE (runUntil ([&] { return engine.IsOutgoingPaused(); }));
                ASSERT_TRUE (resume());
            }
            ASSERT_TRUE (settle());
            EXPECT_FALSE (engine.IsOutgoingPaused());
            ++movedTo;
        }
}
