/*
 * Drives the audition, save-to-device and save-to-disk flows from start to end and judges them by
 * what the simulated device stored, what the view was asked to show and which alerts appeared. A
 * test offers an item, starts a flow and calls settle() to let the sequencer work. Where a flow
 * stops for an easy setup or a picker, the test plays the user by handing the result back and
 * settling again. Save-to-disk needs no ticks, but its chooser and replace answers must be queued
 * before the call.
 */
#include "ExchangeFlowsFixture.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/SysexUtilities.h"

namespace
{
    using Fixture = ExchangeFlowsFixture;

    // Gives an empty name when the cabinet has fewer than IR_CAB_WORDS words, so a cab that was
    // never uploaded fails a name comparison instead of being read past its end.
    juce::String cabName (const std::vector<juce::uint32>& words)
    {
        juce::String name;
        if (words.size() >= (size_t) IR_CAB_WORDS)
            IR_ParseNameFromUint (words.data(), name);
        return name;
    }

    // A preset dump with one more message of another kind after its end.
    juce::MemoryBlock withExtraMessage (juce::MemoryBlock dump)
    {
        const auto extra = SimulatedXJ5::frame (Op::setName, std::vector<juce::uint8> (32, 'A'));
        dump.append (extra.getRawData(), (size_t) extra.getRawDataSize());
        return dump;
    }

    // The dump without its last message.
    juce::MemoryBlock truncated (const juce::MemoryBlock& dump)
    {
        juce::MemoryBlock cut (dump);
        const auto* bytes = static_cast<const juce::uint8*> (cut.getData());
        // Walks back from the last byte to the nearest F0, the start of the last message. Cutting
        // there leaves only whole messages, so the dump is well formed but lacks its end, unlike
        // one cut in the middle of a message.
        size_t lastStart = cut.getSize() - 1;
        while (lastStart > 0 && bytes[lastStart] != 0xF0)
            --lastStart;
        cut.setSize (lastStart);
        return cut;
    }

    juce::MemoryBlock asModel (const juce::MemoryBlock& dump, juce::uint8 model)
    {
        juce::MemoryBlock out;
        ReplaceModelInSysex (dump, model, out);
        return out;
    }

    struct ExchangeItemFlowsTest : Fixture
    {
    };
} // namespace

TEST_F (ExchangeItemFlowsTest, APresetAuditionPastesTheRebuiltDumpIntoTheEditBuffer)
{
    // The braces fill Item in the order data, fileName, error, available.
    offer (SEARCH_TYPE_PRESET, { presetDump (5, "Exchange Lead"), "lead.syx", {}, true });

    flows.StartAudition (SEARCH_TYPE_PRESET, 0);
    // No tick has run yet, so the controls must be disabled by StartAudition itself and not by a
    // later sequencer code.
    EXPECT_FALSE (view.enabled);
    ASSERT_TRUE (settle());

    EXPECT_TRUE (view.enabled);
    EXPECT_FALSE (flows.IsAnyFlowRunning());
    EXPECT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (5, "Exchange Lead"));
    EXPECT_EQ (device.receivedCount (Op::savePatch), 0); // an audition never stores
    EXPECT_TRUE (flows.IsEasySetupPending());
    EXPECT_TRUE (alerts().empty()) << (alerts().empty() ? juce::String() : alerts()[0]);
}

TEST_F (ExchangeItemFlowsTest, ACabAuditionGoesThroughTheEasySetupIntoTheChosenScratchpad)
{
    // The dump is made for cabinet 130, while the audition below asks for scratchpad 2. The two
    // numbers differ so that the test can tell which one decides the target.
    offer (SEARCH_TYPE_CAB, { cabDump (130), "big.syx", {}, true });

    flows.StartAudition (SEARCH_TYPE_CAB, 2);
    ASSERT_TRUE (settle());
    ASSERT_EQ (view.easySetups.size(), 1u);
    // The sequencer is idle here but the flow is not over: it waits for the easy setup's answer
    // and keeps the controls disabled until then.
    EXPECT_FALSE (view.enabled);
    // The record carries the number as shown to the user, which is the device's own preset number
    // plus the display offset.
    EXPECT_EQ (view.easySetups[0].presetNumber, device.currentPreset() + SimulatedXJ5::displayOffset);

    // Confirmed with nothing to change and "don't show" ticked: the import goes on at once.
    auto record = view.easySetups[0];
    record.dontShow = true;
    flows.HandleEasySetupResult (true, record);
    ASSERT_TRUE (settle());

    // Scratchpads are numbered after the user cabs. With 512 user cabs, firstScratchpad is 512 and
    // scratchpad 2 is cabinet 514.
    EXPECT_EQ (cabName (device.uploadedCabinet (firstScratchpad + 2)), SimulatedXJ5::defaultCabinetName (130));
    // The number inside the downloaded dump must not be used as the target, or an audition would
    // overwrite a user cab.
    EXPECT_TRUE (device.uploadedCabinet (130).empty());
    expectEndedCleanly ("first audition");

    // The next audition skips the easy setup and imports at once.
    offer (SEARCH_TYPE_CAB, { cabDump (131), "other.syx", {}, true });
    flows.StartAudition (SEARCH_TYPE_CAB, 0);
    ASSERT_TRUE (settle());
    // Still the one record of the first audition: the ticked "don't show" kept a second from being
    // added.
    EXPECT_EQ (view.easySetups.size(), 1u);
    EXPECT_EQ (cabName (device.uploadedCabinet (firstScratchpad)), SimulatedXJ5::defaultCabinetName (131));
    expectEndedCleanly ("second audition");
}

TEST_F (ExchangeItemFlowsTest, SavesAPresetToTheChosenSlotAndACabToAUserSlot)
{
    // Both items can be offered up front because the table keeps one item for each type.
    offer (SEARCH_TYPE_PRESET, { presetDump (9, "Shared Tone"), "tone.syx", {}, true });
    offer (SEARCH_TYPE_CAB, { cabDump (140), "cab.syx", {}, true });

    flows.StartSaveToDevice (SEARCH_TYPE_PRESET);
    ASSERT_TRUE (settle());
    ASSERT_EQ (view.pickers.size(), 1u);
    EXPECT_EQ (view.pickers[0].title, "Choose Preset");
    EXPECT_EQ (view.pickers[0].numbers.size(), SimulatedXJ5::presetCount);
    EXPECT_EQ (view.pickers[0].numbers[9], "2-2  ");
    EXPECT_TRUE (view.pickers[0].showBankButtons);
    EXPECT_TRUE (view.pickers[0].bankButtons.isEmpty()); // the XJ5's own buttons

    // The 1 confirms the picker and 20 is the chosen slot. The dump was made for preset 9, so
    // finding its values in slot 20 shows that the choice wins over the number in the file.
    flows.HandlePickerResult (SEARCH_TYPE_PRESET, 1, 20);
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.presetData (20), SimulatedXJ5::presetValues (9, "Shared Tone"));
    expectEndedCleanly ("preset save");

    flows.StartSaveToDevice (SEARCH_TYPE_CAB);
    ASSERT_TRUE (settle());
    ASSERT_EQ (view.pickers.size(), 2u);
    EXPECT_EQ (view.pickers[1].title, "Choose User Cab slot");
    EXPECT_EQ (view.pickers[1].numbers.size(), SimulatedXJ5::userCabs);
    EXPECT_EQ (view.pickers[1].numbers[0], "U001  ");
    // The list counts from 0 and its labels from 1, so index 511 reads U512.
    EXPECT_EQ (view.pickers[1].numbers[SimulatedXJ5::userCabs - 1], "U512  ");
    EXPECT_FALSE (view.pickers[1].showBankButtons);

    // Index 7, the row labelled U008, is also the cabinet number on the device.
    flows.HandlePickerResult (SEARCH_TYPE_CAB, 1, 7);
    ASSERT_TRUE (settle());
    EXPECT_EQ (cabName (device.uploadedCabinet (7)), SimulatedXJ5::defaultCabinetName (140));
    expectEndedCleanly ("cab save");
}

TEST_F (ExchangeItemFlowsTest, EveryFailedFlowEndsEnabledWithNothingSentToTheDevice)
{
    const auto preset = presetDump (5, "Fine");
    struct Case
    {
        const char* what;
        // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this
        // function, so the loop below still runs its own checks for the case.
        std::function<void (Fixture&)> start;
        bool alertShown;
    };

    // Builds a start function that owns copies of its arguments, since it is called only when the
    // loop reaches its case.
    const auto audition = [] (SEARCH_TYPE type, Item item)
    {
        return [type, item] (Fixture& f)
        {
            f.offer (type, item);
            f.flows.StartAudition (type, 0);
        };
    };
    const auto saveAs = [] (SEARCH_TYPE type, Item item)
    {
        return [type, item] (Fixture& f)
        {
            f.offer (type, item);
            f.flows.StartSaveToDevice (type);
            // The picker must have been requested before its result is handed back, which takes
            // ticks of the sequencer.
            ASSERT_TRUE (f.settle());
            f.flows.HandlePickerResult (type, 1, 3);
        };
    };

    const Case cases[] = {
        { "a preset download that fails",
          audition (SEARCH_TYPE_PRESET, { {}, "p.syx", "The exchange answered with status 404.", true }), true },
        { "a filler row with auto-audition", audition (SEARCH_TYPE_PRESET, { {}, {}, {}, false }), false },
        { "a preset of model 6", audition (SEARCH_TYPE_PRESET, { asModel (preset, 6), "p.syx", {}, true }), true },
        { "a preset with an extra message",
          audition (SEARCH_TYPE_PRESET, { withExtraMessage (preset), "p.syx", {}, true }), true },
        { "a truncated preset", audition (SEARCH_TYPE_PRESET, { truncated (preset), "p.syx", {}, true }), true },
        { "an empty download", audition (SEARCH_TYPE_PRESET, { {}, "p.syx", {}, true }), true },
        { "a cab that is a preset", saveAs (SEARCH_TYPE_CAB, { preset, "c.syx", {}, true }), true },
        { "a truncated cab", saveAs (SEARCH_TYPE_CAB, { truncated (cabDump (120)), "c.syx", {}, true }), true },
        { "a preset save whose download fails",
          saveAs (SEARCH_TYPE_PRESET, { {}, "p.syx", "The exchange could not be reached: Timeout", true }), true },
        { "a refused paste",
          [preset] (Fixture& f)
          {
              // The test's own paste occupies the sequencer first, so the paste that the audition
              // asks for is turned down.
              ASSERT_TRUE (f.manager.PastePreset (127, 127, &preset, false));
              f.offer (SEARCH_TYPE_PRESET, { preset, "p.syx", {}, true });
              f.flows.StartAudition (SEARCH_TYPE_PRESET, 0);
              // Checked before any tick: a refused paste brings no later sequencer code that could
              // end the flow, so StartAudition has to enable the controls again before it returns.
              ASSERT_TRUE (f.view.enabled);
          },
          false },
        { "a cancelled picker",
          [] (Fixture& f)
          {
              f.flows.StartSaveToDevice (SEARCH_TYPE_CAB);
              ASSERT_TRUE (f.settle());
              // A result of 2 cancels the picker, and the slot number passed with it plays no part
              // in what is expected.
              f.flows.HandlePickerResult (SEARCH_TYPE_CAB, 2, 0);
          },
          false },
        { "a cancelled easy setup",
          [] (Fixture& f)
          {
              f.offer (SEARCH_TYPE_CAB, { cabDump (120), "c.syx", {}, true });
              f.flows.StartAudition (SEARCH_TYPE_CAB, 0);
              ASSERT_TRUE (f.settle());
              ASSERT_FALSE (f.view.easySetups.empty());
              // The record goes back unchanged; the false alone cancels the import.
              f.flows.HandleEasySetupResult (false, f.view.easySetups.back());
          },
          false },
    };

    for (const auto& c : cases)
    {
        // Alerts pile up in the prompt, so they are cleared to let each case count only its own.
        prompt.shown.clear();
        // The device's counters run on through the whole test, so a case is judged by the
        // difference.
        const int uploadsBefore = uploadsHeard();
        c.start (*this);
        ASSERT_TRUE (settle()) << c.what;

        // This also lets the sequencer resync and settle, which leaves it idle for the next case.
        expectEndedCleanly (c.what);
        EXPECT_EQ (alerts().size(), c.alertShown ? 1u : 0u) << c.what;
        // In that case the test's own paste does reach the device, so the upload count may rise.
        if (juce::String (c.what) != "a refused paste")
        {
            EXPECT_EQ (uploadsHeard(), uploadsBefore) << c.what;
        }
    }
}

TEST_F (ExchangeItemFlowsTest, ATimedOutAuditionEndsEnabled)
{
    offer (SEARCH_TYPE_CAB, { cabDump (120), "c.syx", {}, true });
    flows.StartAudition (SEARCH_TYPE_CAB, 0);
    // Three faults in a row are needed to exhaust the attempts. Each round arms one and then ticks
    // until the device has heard another message, so that the next fault is not armed too early.
    // At 10 ms a tick, the limit of 2000 ticks gives a round 20 seconds of the test clock.
    for (int i = 0; i < 3; ++i)
    {
        device.injectFault (SimulatedXJ5::Fault::drop);
        const auto heardBefore = device.received().size();
        for (int t = 0; t < 2000 && device.received().size() == heardBefore; ++t)
            tick();
    }
    ASSERT_TRUE (settle());

    // The time-out struck before the flow got as far as showing the easy setup.
    EXPECT_TRUE (view.easySetups.empty());
    ASSERT_FALSE (alerts().empty());
    EXPECT_TRUE (alerts()[0].startsWith ("Communication time-out")) << alerts()[0];
    expectEndedCleanly ("time-out");
}

TEST_F (ExchangeItemFlowsTest, HidingTheWindowEndsTheFlowsAndGivesBackOnlyItsOwnIgnoreFlags)
{
    manager.IgnoreAllResync (true); // as another window's bulk work holds it
    // No flow is running, so Hide has no flag of its own to give back and must leave the other
    // window's in place. Clearing it here would let resyncs disturb that window's work.
    flows.Hide();
    // UpdateFromResync returns false while resyncs are ignored, which makes it the probe for the
    // flag throughout this test.
    EXPECT_FALSE (manager.UpdateFromResync());
    manager.IgnoreAllResync (false);

    offer (SEARCH_TYPE_PRESET, { presetDump (9, "Hidden"), "hidden.syx", {}, true });
    flows.StartSaveToDevice (SEARCH_TYPE_PRESET);
    ASSERT_TRUE (settle());
    flows.HandlePickerResult (SEARCH_TYPE_PRESET, 1, 30);
    // There is deliberately no settle() after the picker result, so the save is still under way
    // here and when the window is hidden.
    EXPECT_FALSE (manager.UpdateFromResync()); // ignored while the save runs

    flows.Hide();

    EXPECT_FALSE (flows.IsAnyFlowRunning());
    EXPECT_TRUE (flows.IsEasySetupPending());
    // The same probe gave false just before Hide, so the flows have returned the flag they had
    // set.
    EXPECT_TRUE (manager.UpdateFromResync());
    EXPECT_TRUE (settle());
}

TEST (ExchangeItemFlowsList, ThePresetPickersBankButtonsFollowTheModel)
{
    using B = ExchangePickerButton;
    // "All" small, bank 1 medium, the others large; model 3 has three banks, so buttons 4 to 6 lose their
    // captions.
    const juce::Array<B> three { B { 0, 0, true },  B { 1, 1, true },  B { 2, 2, true }, B { 3, 2, true },
                                 B { 4, 2, false }, B { 5, 2, false }, B { 6, 2, false } };
    const juce::Array<B> sixOrSeven { B { 0, 0, true }, B { 1, 1, true }, B { 2, 2, true }, B { 3, 2, true },
                                      B { 4, 2, true }, B { 5, 2, true }, B { 6, 2, true } };

    EXPECT_EQ (ExchangeItemFlows::PresetBankButtons (3), three);
    EXPECT_EQ (ExchangeItemFlows::PresetBankButtons (6), sixOrSeven);
    EXPECT_EQ (ExchangeItemFlows::PresetBankButtons (7), sixOrSeven);
    for (const juce::uint8 model : std::initializer_list<juce::uint8> { 5, 8, 10 })
        EXPECT_TRUE (ExchangeItemFlows::PresetBankButtons (model).isEmpty()) << (int) model;
}

TEST (ExchangeItemFlowsNames, TheProposedFileNameIsTheServerNamesLastComponentMadeSafeWithSyx)
{
    // Each pair holds the server's name and the expected proposal. Both kinds of slash separate
    // components, ".SYX" counts as the extension and keeps its case, and "Crunch.dat" keeps its
    // own ending and gains ".syx".
    const char* const cases[][2] = {
        { "Lead.syx", "Lead.syx" },         { "Lead", "Lead.syx" },   { "Lead.SYX", "Lead.SYX" },
        { "a/b/Lead", "Lead.syx" },         { "..\\x.syx", "x.syx" }, { "", "Brek-Change item.syx" },
        { "Crunch.dat", "Crunch.dat.syx" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ExchangeItemFlows::ProposedFileName (c[0]), c[1]) << c[0];
}

TEST_F (ExchangeItemFlowsTest, SaveToDiskWritesTheCheckedDownloadWhereTheUserChose)
{
    const auto preset = presetDump (7, "To Disk");
    offer (SEARCH_TYPE_PRESET, { preset, "to disk.syx", {}, true });
    // Only the path is formed here; the folder is not created, so the first save has to cope with
    // its absence.
    const auto target = folder.get().getChildFile ("chosen");

    struct Case
    {
        const char* chosen;
        const char* written;
        const char* before;  // what the written file held before; null: nothing
        int replaceQuestion; // -1 none asked, else the answer given
        bool replaced;
    };
    // The cases share one folder and run in order, so a file written by one is still there for the
    // next.
    const Case cases[] = {
        { "mine", "mine.syx", nullptr, -1, true },
        { "kept.syx", "kept.syx", "old", -1, true }, // the chooser itself warned about this name
        { "mine", "mine.syx", "old", 0, false },     // the name gained ".syx": asked again, Cancel
        { "mine", "mine.syx", "old", 1, true },
    };
    for (const auto& c : cases)
    {
        const auto file = target.getChildFile (c.written);
        if (c.before != nullptr)
        {
            // Resets what an earlier case left. Without it the cancelled case would find the
            // preset that the first case wrote to "mine.syx", and the comparison below could not
            // tell a kept file from a replaced one.
            ASSERT_TRUE (file.replaceWithText (c.before));
        }
        prompt.files.push_back (target.getChildFile (c.chosen));
        // An answer is queued only where a question is expected, so none is left over for a later
        // case. True means replace.
        if (c.replaceQuestion >= 0)
            prompt.answers.push_back (c.replaceQuestion == 1);
        const auto shownBefore = prompt.shown.size();

        // The whole save runs inside this call, so the file can be read right after it.
        flows.SaveToDisk (SEARCH_TYPE_PRESET);

        EXPECT_EQ (prompt.shown.size() - shownBefore, c.replaceQuestion >= 0 ? 1u : 0u) << c.chosen;
        juce::MemoryBlock written;
        EXPECT_TRUE (file.loadFileAsData (written)) << c.chosen;
        EXPECT_EQ (written == preset, c.replaced) << c.chosen;
    }

    EXPECT_EQ (prompt.choosersShown, std::vector<juce::String> (4, "Save Preset to Disk"));
    // The remembered directory ends in a separator, so the expected path needs one too.
    EXPECT_EQ (settings.mruDirectory, target.getFullPathName() + juce::File::getSeparatorString());
    EXPECT_TRUE (view.enabled);
}

TEST_F (ExchangeItemFlowsTest, SaveToDiskRefusesABadDownloadAndReportsAFailedWrite)
{
    offer (SEARCH_TYPE_CAB, { presetDump (1, "Not a cab"), "cab.syx", {}, true });
    flows.SaveToDisk (SEARCH_TYPE_CAB);
    // The check comes before the chooser: the user is not asked for a place for a file that will
    // be refused.
    EXPECT_TRUE (prompt.choosersShown.empty());
    ASSERT_EQ (alerts().size(), 1u);
    EXPECT_EQ (alerts()[0], "The downloaded file is not a cab.");

    // A file where the folder should be: the write fails and says why.
    const auto blocker = folder.get().getChildFile ("blocker");
    // A plain file cannot have children, so a path below it is certain to fail on writing.
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    offer (SEARCH_TYPE_CAB, { cabDump (121), "cab.syx", {}, true });
    prompt.files.push_back (blocker.getChildFile ("cab.syx"));
    flows.SaveToDisk (SEARCH_TYPE_CAB);

    EXPECT_EQ (prompt.choosersShown.back(), "Save Cab to Disk");
    // The prompt was not cleared, so index 0 is still the refusal above and index 1 the failed
    // write.
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].title, "Brek-Change");
    EXPECT_FALSE (prompt.shown[1].text.isEmpty());
    EXPECT_TRUE (blocker.existsAsFile());
    // The directory is remembered only after a successful save, so a failed one must not become
    // the next starting point.
    EXPECT_NE (settings.mruDirectory, blocker.getFullPathName() + juce::File::getSeparatorString());
}
