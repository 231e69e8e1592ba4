/*
 * Exercises exporting presets and saving imported preset bundles from the front panel strip,
 * against a simulated device. A test queues file choices and yes/no answers in `prompt`, starts an
 * operation through the manager or the strip, and calls settle() so that the device traffic is
 * finished before files, prompts and the device's contents are checked. The bundle tests import
 * first, because the save dialog works on the bundle the manager holds. They then either read what
 * the fixture's `bundleDialog` recorded and close it with an answer, or click through the real
 * dialog and picker of DialogOnScreen.
 */
#include "StripFixture.h"

#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORUtilities.h"
#include "support/Opcodes.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/librarian/dialogs/SavePresetBundleDlg.h"
#include "ui/librarian/picker/Xj5PresetPicker.h"
#include "ui/toolkit/factories/ControlManager.h"

#include <gtest/gtest.h>

namespace
{
    struct StripExports : StripFixture
    {
        // GoogleTest builds a new fixture object for each test, so every test here starts with its
        // own connected device.
        StripExports() { connect(); }

        // The device's edit buffer as its dump carries it.
        juce::MemoryBlock EditBufferDump() const
        {
            // Uses the same 127, 127 address that Export() asks for, so a written file can be
            // compared with this dump byte for byte.
            return SimulatedXJ5::presetStream (127, 127, device.editBufferData());
        }

        // Returns void because the ASSERT_ macros leave a function with a plain return. A failure
        // in here ends only this helper, not the calling test. The file is handled while the
        // device traffic runs, so results may be checked only after settle().
        void Export (EXPORT_OPERATION operation)
        {
            ASSERT_TRUE (manager.ExportPreset (127, 127, operation));
            ASSERT_TRUE (settle());
        }

        // Carries no extension, so the tests can see ".syx" being added. The Exports folder is not
        // created here: the cancelled chooser test takes its absence as proof that nothing was
        // written.
        juce::File target = folder.get().getChildFile ("Exports").getChildFile ("My Preset");

        // The real bundle dialog choosing in the program's picker, both in one window as the content holds them,
        // driven by a strip of its own; they take real mouse input.
        struct DialogOnScreen
        {
            // Adapts the picker to the interface that the strip's world expects, by forwarding its
            // list and stripe colour. It offers empty bounds for the save status bar. It holds a
            // reference, so the picker has to outlive it.
            struct ContentPicker : PresetBundlePicker
            {
                explicit ContentPicker (Xj5PresetPicker& p) : list (p) {}
                PresetListPicker* GetPicker() override { return &list; }
                juce::uint32 GetStripeColour() const override { return list.GetPickerStripeColor(); }
                juce::Rectangle<int> GetSaveStatusBarBounds() const override { return {}; }
                Xj5PresetPicker& list;
            };

            // addChildComponent() does not make a component visible, so the isVisible() checks in
            // show() and choose() prove that the strip and the dialog opened them. The strip built
            // here listens to the manager in addition to the fixture's own strip.
            explicit DialogOnScreen (StripExports& f) : fixture (f)
            {
                screen.addChildComponent (dialog);
                screen.addChildComponent (picker);
                picker.setBounds (picker.GetContentPosition());
                fixture.manager.addChangeListener (&strip);
            }

            // A destructor body runs before the members are destroyed, so the manager drops the
            // strip while it is still alive.
            ~DialogOnScreen() { fixture.manager.removeChangeListener (&strip); }

            // Takes the fixture's world and swaps in the on-screen dialog and picker. It is called
            // from the initializer of `strip`, so it may rely only on members declared above that
            // one.
            CONTROL_UNIT_WORLD StripWorld()
            {
                auto world = fixture.World();
                world.bundleDialog = &dialog;
                world.bundlePicker = &content;
                return world;
            }

            // Opens the dialog as "Save Preset" does while the bundle is pending, once the cab names are in.
            void show()
            {
                strip.DisplaySavePresetBundleDlg();
                ASSERT_TRUE (fixture.settle());
                ASSERT_TRUE (dialog.isVisible());
            }

            // Opens the picker on a row and double-clicks the item of `value` once the names it shows are in.
            void choose (int row, juce::uint32 value)
            {
                // Row 0 is the preset and row 1 + n is the cab of bundle bit n: Cab 1 L (bit 0) is
                // row 1, Cab 2 L (bit 2) is row 3. Values count from zero in the preset or user
                // cab list.
                auto& button = *dialog.GetRowButton (row);
                TestGui::ClickDelivered (button, button.getLocalBounds().getCentre());
                ASSERT_TRUE (fixture.settle());
                ASSERT_TRUE (picker.isVisible()) << row;
                fixture.clock.advance (1000);
                auto* cell = picker.GetListControl()->GetCellByValue (value);
                ASSERT_NE (cell, nullptr) << value;
                // The trailing 2 makes this a double click, which picks the item and also closes
                // the picker.
                TestGui::ClickDelivered (*cell, cell->getLocalBounds().getCentre(), 2);
                EXPECT_FALSE (picker.isVisible()) << row;
            }

            // Only clicks the button. The caller settles afterwards, and until then the uploads
            // cannot be taken as done.
            void save()
            {
                fixture.clock.advance (1100);
                TestGui::ClickDelivered (*dialog.GetSaveButton(), dialog.GetSaveButton()->getLocalBounds().getCentre());
            }

            // The order of these members matters. Each is built from those above it: the picker
            // from `fixture` and `controls`, `content` from the picker, and `strip` from the
            // dialog and `content` through StripWorld(). Destruction runs the other way round, so
            // the strip goes before the dialog and picker it points to.
            StripExports& fixture;
            ControlManager controls;
            Xj5PresetPicker picker {
                &FrontPanelTests::EmbeddedSkin(), &controls, &fixture.settings, nullptr, &fixture.manager, fixture.clock
            };
            ContentPicker content { picker };
            SavePresetBundleDlg dialog { &FrontPanelTests::EmbeddedSkin() };
            TestGui::TestWindow screen { 1024, 646 };
            ControlUnitContent strip { fixture.window, &FrontPanelTests::EmbeddedSkin(), StripWorld() };
        };
    };
} // namespace

TEST_F (StripExports, ExportPresetWritesTheDevicesEditBufferDumpUnderTheChosenNameWithSyx)
{
    prompt.files.push_back (target);
    Export (EXPORT_OPERATION_SYSEX);

    ASSERT_EQ (prompt.choosersShown, (std::vector<juce::String> { "Export Preset" }));
    const auto written = target.withFileExtension (".syx");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (written.loadFileAsData (bytes));
    EXPECT_EQ (bytes, EditBufferDump());
    // The remembered directory is stored with a trailing separator, so a bare parent path would
    // not match.
    EXPECT_EQ (settings.mruDirectory,
               written.getParentDirectory().getFullPathName() + juce::File::getSeparatorString());
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (StripExports, AnExistingSyxTwinIsReplacedOnlyAfterAYes)
{
    const auto twin = target.withFileExtension (".syx");
    ASSERT_TRUE (twin.getParentDirectory().createDirectory());
    ASSERT_TRUE (twin.replaceWithText ("old"));

    prompt.files.push_back (target);
    prompt.answers.push_back (false);
    Export (EXPORT_OPERATION_SYSEX);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, UserPrompt::Icon::question);
    // The chosen file "My Preset" does not exist; only "My Preset.syx" does. The question
    // therefore has to be asked about the name with the extension added, or the old file would be
    // overwritten without a word.
    EXPECT_TRUE (prompt.shown[0].text.contains ("My Preset.syx"));
    EXPECT_EQ (twin.loadFileAsString(), "old");

    prompt.files.push_back (target);
    prompt.answers.push_back (true);
    Export (EXPORT_OPERATION_SYSEX);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (twin.loadFileAsData (bytes));
    EXPECT_EQ (bytes, EditBufferDump());
}

TEST_F (StripExports, AFailedExportEnablesTheStripButAsksForNoFile)
{
    prompt.files.push_back (target);
    // Disabled first, so the enabled button at the end must come from handling the two codes. The
    // `false` passed with each code reports that the operation failed.
    strip.EnablePresetControls (false);
    strip.HandleSequencerCode (PCC_FILE_EXPORT_TO_SYSEX_END, false);
    strip.HandleSequencerCode (PCC_FILE_SNAPSHOT_END, false);
    EXPECT_TRUE (prompt.choosersShown.empty());
    EXPECT_FALSE (juce::File (settings.snapshotsDir).exists());
    EXPECT_TRUE (strip.GetSaveButton()->isEnabled());
}

TEST_F (StripExports, ACancelledChooserWritesNothing)
{
    // No file was queued in `prompt.files`, which makes the chooser count as cancelled.
    Export (EXPORT_OPERATION_TEMPLATE);
    EXPECT_EQ (prompt.choosersShown, (std::vector<juce::String> { "Save as Template" }));
    EXPECT_FALSE (folder.get().getChildFile ("Exports").exists());
}

TEST_F (StripExports, ASnapshotIsWrittenIntoTheSnapshotsFolderAndHeadsLoadSnapshot)
{
    Export (EXPORT_OPERATION_SNAPSHOT);

    const juce::File snapshotsFolder (settings.snapshotsDir);
    const auto files = snapshotsFolder.findChildFiles (juce::File::findFiles, false, "*.syx");
    ASSERT_EQ (files.size(), 1);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (files[0].loadFileAsData (bytes));
    EXPECT_EQ (bytes, EditBufferDump());
    // The name, then "_YYYYMMDD_HHMMSS".
    EXPECT_TRUE (files[0].getFileNameWithoutExtension().matchesWildcard ("*_????????_??????", false))
        << files[0].getFileName();

    // Index 0 is the head of the snapshot list. The test triggers no rescan of its own, so finding
    // the new file there shows that the export itself updated the list.
    juce::String name, path;
    ASSERT_TRUE (snapshots.GetSnapshotName (0, name));
    ASSERT_TRUE (snapshots.GetSnapshotFilePath (0, path));
    EXPECT_EQ (name, files[0].getFileNameWithoutExtension());
    EXPECT_EQ (path, files[0].getFullPathName());
    EXPECT_TRUE (strip.GetBubble().isVisible());
}

TEST_F (StripExports, TheBundleDialogGetsCabNamesFirstThenSavesWhereChosenAndChangesToThatPreset)
{
    // Address 2, 5 is preset number 2 * 128 + 5 = 261, the number handed to presetValues().
    auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (261, "BUNDLE"));
    auto cab1 = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    auto cab2 = SimulatedXJ5::cabinetStream (160, SimulatedXJ5::cabinetWords (160));
    // The mask 0b0101 has bits 0 and 2 set, for Cab 1 L and Cab 2 L. The streams come as the
    // preset first, then one cabinet per set bit, lowest bit first.
    ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0101, { &preset, &cab1, &cab2 }));
    ASSERT_TRUE (settle());
    ASSERT_EQ (prompt.shown.size(), 1u); // the notice after the import
    EXPECT_EQ (prompt.shown[0].title, "Import Preset");

    // The call only starts reading the cab names, so the dialog has been shown zero times until
    // settle() lets the answers arrive.
    strip.DisplaySavePresetBundleDlg();
    EXPECT_TRUE (strip.IsWaitingForCabNames());
    EXPECT_EQ (bundleDialog.showings, 0);
    ASSERT_TRUE (settle());
    ASSERT_EQ (bundleDialog.showings, 1);
    EXPECT_FALSE (strip.IsWaitingForCabNames());

    const auto& shown = bundleDialog.shown;
    EXPECT_EQ (shown.presetNames.size(), 512);
    // Banks hold eight presets and labels count from one: index 89 = 11 * 8 + 1 is the second
    // preset of bank 12, "12-2".
    EXPECT_EQ (shown.presetNumbers[89], "12-2  ");
    EXPECT_EQ (shown.userCabNames.size(), SimulatedXJ5::userCabs);
    EXPECT_EQ (shown.userCabNumbers[0], "U001  ");
    EXPECT_EQ (shown.presetLocation, device.currentPreset());
    // `scratchpad` counts from zero, and -1 means none. Entries 1 and 3 are -1 because their bits
    // are not set in 0b0101.
    EXPECT_EQ (shown.cabs[0].scratchpad, 0);
    EXPECT_TRUE (shown.cabs[0].text.startsWith ("S001: ")) << shown.cabs[0].text;
    EXPECT_EQ (shown.cabs[1].scratchpad, -1);
    // The mirrored grid has no "Cab 2" block yet: its entry keeps no scratchpad.
    EXPECT_EQ (shown.cabs[2].scratchpad, -1);
    EXPECT_EQ (shown.cabs[3].scratchpad, -1);
    EXPECT_EQ (shown.stripeColour, 0xff336699u);
    EXPECT_EQ ((std::pair { shown.stripeGroup, shown.rows }), (std::pair { 8, 24 }));
    EXPECT_EQ (bundleDialog.scratchpadCount, 4);
    // Opening the dialog gives the window's progress bar a place, and closing it sends an empty
    // rectangle, which is checked right after Close().
    ASSERT_FALSE (window.progressBarPlaces.empty());
    EXPECT_EQ (window.progressBarPlaces.back(), juce::Rectangle<int> (100, 600, 400, 20));

    clock.advance (1100);
    bundleDialog.answer.presetLocation = 90;
    // One slot per cab, in the order of the mask bits: entry 0 sends Cab 1 L to user slot 7, entry
    // 2 sends Cab 2 L to slot 8, and -1 chooses none. The answer is filled in before Close (3),
    // because the save that follows works from it.
    bundleDialog.answer.userCabSlots = { 7, -1, 8, -1 };
    bundleDialog.Close (3);
    EXPECT_TRUE (window.progressBarPlaces.back().isEmpty());
    ASSERT_TRUE (settle());

    EXPECT_EQ (device.uploadedCabinet (7), SimulatedXJ5::cabinetWords (150));
    EXPECT_EQ (device.uploadedCabinet (8), SimulatedXJ5::cabinetWords (160));
    EXPECT_EQ (device.currentPreset(), 90);
    EXPECT_FALSE (manager.PresetBundle_HasData());
}

TEST_F (StripExports, ABundleSavedThroughTheDialogLandsInThePresetAndUserCabSlotsChosenThere)
{
    auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (261, "BUNDLE"));
    auto cab = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0001, { &preset, &cab }));
    ASSERT_TRUE (settle());

    DialogOnScreen onScreen (*this);
    auto& dialog = onScreen.dialog;
    ASSERT_NO_FATAL_FAILURE (onScreen.show());
    // The import put the cabinet into scratchpad 1, and the row shows that place until a user slot
    // is chosen.
    EXPECT_EQ (dialog.GetRowButton (1)->GetLabelText(), " Scratchpad 1");

    // Value 90 = 11 * 8 + 2 is the third preset of bank 12, shown as "12-3". Likewise user slot 7
    // below is shown as "U008".
    ASSERT_NO_FATAL_FAILURE (onScreen.choose (0, 90));
    EXPECT_EQ (dialog.GetRowButton (0)->GetLabelText(), " 12-3");
    ASSERT_NO_FATAL_FAILURE (onScreen.choose (1, 7));
    EXPECT_EQ (dialog.GetRowButton (1)->GetLabelText(), " U008");

    onScreen.save();
    ASSERT_TRUE (settle());

    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (device.uploadedCabinet (7), SimulatedXJ5::cabinetWords (150));
    EXPECT_EQ (device.presetName (90), "BUNDLE");
    EXPECT_EQ (device.currentPreset(), 90);
    EXPECT_FALSE (manager.PresetBundle_HasData());
}

// A bundle of Cab 1 L and Cab 2 L whose preset has no "Cab 2" block: the dialog cannot place Cab 2 L, and the
// save leaves it as it is. Its cabinet goes nowhere, scratchpad 1 least of all, and the stored preset's Cab 2 L
// keeps the scratchpad the import pointed it at; Cab 1 L goes where the user chose, or stays in scratchpad 1.
TEST_F (StripExports, ABundleCabTheDialogCannotPlaceIsLeftAsItIsWhenTheBundleIsSaved)
{
    constexpr int scratchpad1 = SimulatedXJ5::userCabs; // cabinet slots count the user slots, then the scratchpads
    // Cabinet numbers count the factory and user cabinets, then the scratchpads.
    constexpr int firstScratchCabinet = SimulatedXJ5::factoryCabs + SimulatedXJ5::userCabs;
    struct Case
    {
        const char* what;
        int cab1Slot;             // the user slot chosen for Cab 1 L; -1 none
        juce::uint16 cab1Cabinet; // the cabinet the stored preset's Cab 1 L plays
        int cab1Slotted;          // the cabinet slot Cab 1 L's cabinet is uploaded into
    };
    // A user slot and its cabinet number differ by the factory cabinets: slot 4 is cabinet
    // factoryCabs + 4. With no choice made, Cab 1 L stays in scratchpad 1, which is slot userCabs
    // but cabinet factoryCabs + userCabs.
    const Case cases[] = {
        { "no user slot chosen", -1, firstScratchCabinet, scratchpad1 },
        { "user slot U005 chosen for Cab 1 L", 4, SimulatedXJ5::factoryCabs + 4, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (261, "BUNDLE"));
        auto cab1 = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        auto cab2 = SimulatedXJ5::cabinetStream (160, SimulatedXJ5::cabinetWords (160));
        ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0101, { &preset, &cab1, &cab2 }));
        ASSERT_TRUE (settle());
        ASSERT_EQ (device.uploadedCabinet (scratchpad1), SimulatedXJ5::cabinetWords (150));
        const auto cab2Held = device.parameterValue (109, 0);
        // The import fills the scratchpads in order, Cab 1 L into the first and Cab 2 L into the
        // second, hence the + 1. The value is kept to show later that the save did not change it.
        ASSERT_EQ (cab2Held, firstScratchCabinet + 1);

        DialogOnScreen onScreen (*this);
        auto& dialog = onScreen.dialog;
        ASSERT_NO_FATAL_FAILURE (onScreen.show());
        EXPECT_EQ (dialog.GetValueLabel (3)->getText(), "(Not contained in this bundle)");
        EXPECT_FALSE (dialog.GetRowButton (3)->isEnabled());
        if (c.cab1Slot >= 0)
        {
            ASSERT_NO_FATAL_FAILURE (onScreen.choose (1, (juce::uint32) c.cab1Slot));
        }

        // Marks the end of the device's log, so that the import's own cabinet uploads are not
        // counted with those of the save.
        const auto from = device.received().size();
        onScreen.save();
        ASSERT_TRUE (settle());

        EXPECT_EQ (device.received (Op::cabirStart, from).size(), 1u) << "Cab 1 L's cabinet only";
        EXPECT_EQ (device.uploadedCabinet (c.cab1Slotted), SimulatedXJ5::cabinetWords (150));
        // Checked in both cases: had Cab 2 L's cabinet been sent to scratchpad 1, the slot would
        // now hold the words of 160 instead of 150.
        EXPECT_EQ (device.uploadedCabinet (scratchpad1), SimulatedXJ5::cabinetWords (150));
        EXPECT_EQ (device.parameterValue (108, 0), c.cab1Cabinet);
        EXPECT_EQ (device.parameterValue (109, 0), cab2Held);
        EXPECT_EQ (device.presetName (device.currentPreset()), "BUNDLE");
        EXPECT_EQ (onScreen.strip.GetBubbleText(), "Preset saved.");
        EXPECT_FALSE (manager.PresetBundle_HasData());
    }
}

TEST_F (StripExports, AnImportedBundleIsAnnouncedByTheBoxOnlyWhileTheOptionAsksForIt)
{
    Xj5GlobalConfiguration programSettings ({ folder.get(), folder.get(), folder.get() });
    struct Case
    {
        const char* what;
        GlobalConfiguration* store;
        bool warn; // the Options page's "Warn when importing a Preset-Cab Bundle"
        bool box;
    };
    // A strip without a settings store has no option to read and has to behave as if the option
    // were on. `warn` has no effect in that case, since the strip is not given `programSettings`.
    const Case cases[] = {
        { "the option on", &programSettings, true, true },
        { "the option off", &programSettings, false, false },
        { "no settings store", nullptr, true, true },
    };

    // The fixture's strip hears the same manager and could put up a box of its own, which would
    // spoil the count in `prompt.shown`. It is taken off for the loop and put back at the end.
    manager.removeChangeListener (&strip);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        programSettings.promptPresetBundleImport = c.warn;
        auto world = World();
        world.settings = c.store;
        ControlUnitContent caseStrip (window, &FrontPanelTests::EmbeddedSkin(), world);
        manager.addChangeListener (&caseStrip);
        prompt.shown.clear();

        auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (261, "BUNDLE"));
        auto cab = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0001, { &preset, &cab }));
        ASSERT_TRUE (settle());
        // `caseStrip` dies at the end of this pass, so it must be off the manager's listener list
        // by then.
        manager.removeChangeListener (&caseStrip);

        ASSERT_EQ (prompt.shown.size(), c.box ? 1u : 0u);
        if (c.box)
        {
            EXPECT_EQ (prompt.shown[0].title, "Import Preset");
            EXPECT_TRUE (prompt.shown[0].text.startsWith ("You imported a Preset-Cab Bundle"));
            EXPECT_TRUE (caseStrip.GetBubbleText().isEmpty());
        }
        else
        {
            // Box and bubble exclude each other: with the box off, the news appears as a bubble
            // pointing at the preset name, and with the box on the bubble text stays empty.
            EXPECT_EQ (caseStrip.GetBubbleText(), "Preset-Cab Bundle imported.");
            EXPECT_EQ (caseStrip.GetBubbleTarget(), caseStrip.GetPresetNameField());
        }
    }
    manager.addChangeListener (&strip);
}

TEST_F (StripExports, ABundleDialogWaitingForCabNamesOpensWhenTheyCameAndOtherwiseSaysSoOnce)
{
    struct Case
    {
        const char* what;
        bool answered; // false: the cab names' first request goes unanswered and the refresh times out
        int showings;
        size_t warnings;
    };
    const Case cases[] = {
        { "the names came", true, 1, 0 },
        { "the refresh timed out", false, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Names read before are forgotten, so that the dialog has to wait for them.
        manager.InitializeCabinetArrays();
        auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (261, "BUNDLE"));
        auto cab = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0001, { &preset, &cab }));
        ASSERT_TRUE (settle());
        // Drops the notice shown after the import, so that only messages caused by opening the
        // dialog remain.
        prompt.shown.clear();
        bundleDialog.showings = 0;

        strip.DisplaySavePresetBundleDlg();
        ASSERT_TRUE (strip.IsWaitingForCabNames());
        // The request and both of its retries go unanswered.
        for (int drop = 0; drop < (c.answered ? 0 : 3); ++drop)
        {
            // A fault is injected for one request at a time. The ticks run until the device's log
            // grows, which means that request has arrived, so the next fault meets the next retry.
            // The limit of 20000 ticks ends the loop even if no request is sent.
            const auto before = device.received().size();
            device.injectFault (SimulatedXJ5::Fault::drop);
            for (int ticks = 0; ticks < 20000 && device.received().size() == before; ++ticks)
                tick();
        }
        ASSERT_TRUE (settle()); // a refresh asked for again and again would never settle

        EXPECT_EQ (bundleDialog.showings, c.showings);
        EXPECT_FALSE (strip.IsWaitingForCabNames());
        // Counted by icon and text, so an unrelated message does not matter, while a warning
        // repeated for each retry would give more than the one expected.
        size_t warnings = 0;
        for (const auto& shown : prompt.shown)
            if (shown.icon == UserPrompt::Icon::warning && shown.text.contains ("Cab names could not be read"))
                ++warnings;
        EXPECT_EQ (warnings, c.warnings);
        EXPECT_TRUE (manager.PresetBundle_HasData()); // the bundle waits to be saved later
        // Closes the dialog that the answered case leaves open, so the next case does not start
        // with it on show.
        if (bundleDialog.visible)
            bundleDialog.Close (2);
    }
}
