/*
 * Takes the raw preset transfer dialog through tagging, dropping, undoing, saving and closing,
 * with a small skin built in memory and scripted answers to its prompts. open() gives the dialog
 * 24 named slots; tags and dropped records then mark slots in its bank manager, and the status
 * line and the save button work from those marks. Saving starts a job that talks to the simulated
 * device through an engine which the job's own poll wait steps. The tests run the message loop
 * until the dialog reports that the job has ended. A switch in the fixture can hold the device
 * still, so that a test can act while a job is under way.
 */
#include "ui/librarian/RawPresetThreadDlg.h"

#include "support/EngineFixture.h"
#include "support/Opcodes.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestSkin.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    namespace D = SkinSlotDialogAttribute;
    namespace W = SkinRawTransferWidget;
    namespace C = SkinControlAttribute;
    namespace A = SkinWidgetAttribute;

    // The number of names given to the dialog, and so the number of cells a drop has to fit into.
    constexpr int slotCount = 24;

    // The section owns the new element; the pointer returned is only for adding further
    // attributes.
    juce::XmlElement* widget (juce::XmlElement& section, const char* name)
    {
        auto* element = section.createNewChildElement (SkinElement::Widget);
        element->setAttribute (SkinAttribute::name, name);
        return element;
    }

    // The buttons share one row, one size and one image for both states; only the place across and
    // the caption differ.
    void button (juce::XmlElement& section, const char* name, int x, const char* caption)
    {
        auto* element = widget (section, name);
        element->setAttribute (C::positionX, x);
        element->setAttribute (C::positionY, 352);
        element->setAttribute (A::upImage, "button.png");
        element->setAttribute (A::downImage, "button.png");
        element->setAttribute (C::labelTextRect, "0,0,90,28");
        element->setAttribute (C::labelFont, SkinAsset::sansBoldFont);
        element->setAttribute (C::labelFontSize, 14);
        element->setAttribute (C::labelFontColor, "ffffffff");
        element->setAttribute (C::labelTextJustify, 36);
        element->setAttribute (A::text, caption);
    }

    // The dialog on a small skin of our own; prompts are scripted and the job runs on a stepped engine and
    // the simulated device.
    struct RawTransferDialog : EngineFixture
    {
        // The images and the section have to be in place before the skin is loaded, and the dialog
        // is made last because it is built from the loaded skin.
        RawTransferDialog()
        {
            skin.AddImage ("dialog.png", 600, 400,
                           [] (juce::Graphics& g)
                           {
                               g.fillAll (juce::Colour (0xffe8e8e8));
                               g.setColour (juce::Colour (0xff9aa4b0));
                               g.fillRect (0, 0, 600, 36);
                           });
            skin.AddImage ("button.png", 90, 28, [] (juce::Graphics& g) { g.fillAll (juce::Colour (0xff35506e)); });
            skin.AddImage ("checked.png", 12, 12,
                           [] (juce::Graphics& g)
                           {
                               g.setColour (juce::Colours::darkgreen);
                               g.fillEllipse (1, 1, 10, 10);
                           });
            skin.AddImage ("unchecked.png", 12, 12,
                           [] (juce::Graphics& g)
                           {
                               g.setColour (juce::Colours::grey);
                               g.drawEllipse (1.5f, 1.5f, 9, 9, 1);
                           });

            auto& section = *skin.Description().createNewChildElement (SkinSection::RawPresetThreadDlg);
            section.setAttribute (C::background, "dialog.png");
            section.setAttribute (D::titleBarBounds, "0,0,600,36");
            section.setAttribute (D::titleFont, SkinAsset::sansBoldFont);
            section.setAttribute (D::titleFontSize, 16);
            section.setAttribute (D::titleFontColor, "ff000000");
            section.setAttribute (D::titleString, "Export RawPreset");
            section.setAttribute (D::numbersColor, "ff606060");
            button (section, W::SaveBtn, 390, "Save");
            button (section, W::CloseBtn, 494, "Close");
            auto* status = widget (section, W::status);
            status->setAttribute (C::positionX, 16);
            status->setAttribute (C::positionY, 318);
            status->setAttribute (SkinAttribute::width, 568);
            status->setAttribute (SkinAttribute::height, 22);
            status->setAttribute (A::font, SkinAsset::sansFont);
            status->setAttribute (A::fontSize, 13);
            status->setAttribute (A::fontColor, "ff202020");
            status->setAttribute (A::textJustify, 33);
            auto* bar = widget (section, W::progressbar);
            bar->setAttribute (A::bounds, "16,356,350,20");
            auto* list = widget (section, W::listbox);
            list->setAttribute (D::viewportRect, "16,48,568,256");
            list->setAttribute (D::cellWidth, 136);
            list->setAttribute (D::cellHeight, 20);
            list->setAttribute (D::columnWidthSpacer, 16);
            list->setAttribute (D::numbersFontSize, 13);
            list->setAttribute (D::fontNumber, SkinAsset::sansBoldFont);
            list->setAttribute (D::namesFontSize, 13);
            list->setAttribute (D::fontPresetName, SkinAsset::sansFont);
            list->setAttribute (D::numbersColor, "ff606060");
            list->setAttribute (D::selectionColor, "ffadd8e6");
            list->setAttribute (D::mouseOverColor, "ffc8dcf0");
            list->setAttribute (D::imageChecked, "checked.png");
            list->setAttribute (D::imageUnchecked, "unchecked.png");
            EXPECT_TRUE (skin.Load().wasOk());

            dialog = std::make_unique<RawPresetThreadDlg> (&skin.Engine());
            // The dialog asks this factory for its job, which lets the fixture tie each job to its
            // own engine and clock and replace the way the job waits between polls.
            dialog->SetThreadFactory (
                [this] (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version)
                {
                    auto thread = std::make_unique<RawPresetThread> (version, &engine, clock);
                    // The raw pointer is taken because the unique_ptr itself is given away by the
                    // return below, while the callback still needs the thread to wait on.
                    thread->SetPollWait (
                        [this, t = thread.get()]
                        {
                            if (deviceAnswers)
                            {
                                // Each poll steps the engine once and moves the clock on by one
                                // poll interval, so a job that would take minutes passes as fast
                                // as it can poll.
                                pass();
                                clock.advance (RawPresetThread::pollIntervalMs);
                            }
                            else
                            {
                                // Neither the engine nor the clock moves here, so the job makes no
                                // progress and no simulated time passes. The short real wait keeps
                                // its loop from spinning.
                                t->wait (1);
                            }
                        });
                    return thread;
                });
        }

        ~RawTransferDialog() override
        {
            // A test may end with the device held still. It has to answer again before the dialog
            // goes, or a job still running could be left waiting for replies that cannot come.
            deviceAnswers = true;
            dialog.reset();
        }

        // Opens the dialog in the given mode with the names "Preset 0" to "Preset 23", which are
        // also the names that undoing must bring back. Calling it again on the same dialog starts
        // afresh, as the tests that loop over modes rely on.
        void open (int mode)
        {
            juce::StringArray names;
            for (int i = 0; i < slotCount; ++i)
                names.add ("Preset " + juce::String (i));
            QORSysexMsg::PAYLOAD_QUERY_VERSION version;
            version.major = 6;
            version.minor = 2;
            // The model is the simulated device's own; records of another model are refused on a
            // drop.
            version.model = SimulatedXJ5::model;
            dialog->Open (mode, version, 0, names);
        }

        void select (std::initializer_list<int> cells)
        {
            auto* list = dialog->GetList();
            // Every cell is cleared first, so the selection afterwards is exactly the cells given.
            // Tags are separate from the selection and stay.
            for (int i = 0; i < list->GetCellCount(); ++i)
                list->SetCellSelectionState (i, false, false, false);
            for (auto cell : cells)
                list->SetCellSelectionState (cell, true, false, false);
        }

        // Looks at the tag bit alone, so a slot that is only marked as replaced counts as
        // untagged.
        bool tagged (int slot)
        {
            juce::uint32 flags = 0;
            return dialog->GetBankManager().GetModificationFlag (slot, flags) && (flags & BANK_FLAG_TAGGED) != 0;
        }

        // Gives the whole set of flags, for tests that need an exact match. A result of 0 means an
        // unmodified slot, and is also the starting value if the lookup sets nothing.
        juce::uint32 flags (int slot)
        {
            juce::uint32 out = 0;
            dialog->GetBankManager().GetModificationFlag (slot, out);
            return out;
        }

        juce::String name (int slot)
        {
            juce::String out;
            dialog->GetBankManager().GetName (slot, out);
            return out;
        }

        // Writes a preset with the dialog's own record format into the temporary folder and gives
        // back the full path, as a drop would supply it. The default model is one the drop test
        // sees accepted; it passes 3 to get a record that is refused. Using a file name twice
        // replaces the first file.
        juce::String record (const juce::String& fileName, const juce::String& presetName, juce::uint16 model = 8)
        {
            RawPreset preset;
            preset.deviceModel = model;
            preset.name = presetName;
            preset.grid.InitializeFromPayload ({ 100 }, { 0 });
            juce::MemoryBlock bytes;
            preset.Write (bytes);
            const auto file = folder.get().getChildFile (fileName);
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return file.getFullPathName();
        }

        // Runs the dialog's timer until the job has ended (bounded).
        bool followJob()
        {
            // The dialog only takes in the job's progress while messages are being run, so waiting
            // without the loop would never see the end.
            return TestGui::RunMessageLoopUntil ([this] { return ! dialog->IsJobRunning(); }, 20000);
        }

        void screenshot (const juce::String& shot)
        {
            TestGui::WriteScreenshot (TestGui::PaintComponent (*dialog, dialog->getWidth(), dialog->getHeight()),
                                      "RawPresetThreadDlg_" + shot);
        }

        TestGui::TestSkin skin;
        ScriptedUserPrompt prompts;
        TempFolder folder;
        // Atomic because the test changes it while the job's thread reads it in its poll wait.
        std::atomic<bool> deviceAnswers { true };
        // Declared last, so that even without the explicit reset it would go before the skin,
        // prompts and folder it works with.
        std::unique_ptr<RawPresetThreadDlg> dialog;
    };
} // namespace

TEST_F (RawTransferDialog, TheStatusLineEstimatesThePendingSlotsByTheModesDefaultTime)
{
    struct Case
    {
        int mode, tagged;
        const char* text;
    };
    // The estimate is the number of pending slots times a fixed time for the mode: 12 seconds for
    // both kinds of export, 70 for a copy and 135 for an import. Three exports give 36 seconds;
    // two copies give 140, shown as 2 minutes 20 seconds. With nothing pending the line is empty.
    const Case cases[] = {
        { RawPresetThread::MODE_EXPORT, 0, "" },
        { RawPresetThread::MODE_EXPORT, 3, "3 preset(s) pending (approximate time: 0 minutes 36 seconds)" },
        { RawPresetThread::MODE_COPY_X_TO_Y, 2, "2 preset(s) pending (approximate time: 2 minutes 20 seconds)" },
        { RawPresetThread::MODE_EXPORT_ALL_BLOCKS, 5, "5 preset(s) pending (approximate time: 1 minutes 0 seconds)" },
        { RawPresetThread::MODE_IMPORT, 1, "1 preset(s) pending (approximate time: 2 minutes 15 seconds)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        open (c.mode);
        EXPECT_EQ (dialog->GetChangeCode(), 1);
        // The previous case left slots tagged, so the empty line also shows that opening again
        // drops them.
        EXPECT_EQ (dialog->GetStatusText(), "");
        for (int i = 0; i < c.tagged; ++i)
        {
            // Each pass selects one new slot only, so the call tags that slot and leaves the
            // earlier tags alone.
            select ({ i });
            dialog->HandleListSelectionTagged();
        }
        EXPECT_EQ (dialog->GetStatusText(), c.text);
    }
    screenshot ("tagged");
}

TEST_F (RawTransferDialog, SpaceTagsAMixedSelectionAndFlipsAUniformOne)
{
    open (RawPresetThread::MODE_EXPORT);
    select ({ 2 });
    dialog->HandleListSelectionTagged();
    ASSERT_TRUE (tagged (2));

    // Slot 2 is tagged and slot 3 is not. A plain flip would swap them; a mixed selection must end
    // up tagged throughout.
    select ({ 2, 3 });
    dialog->HandleListSelectionTagged();
    EXPECT_TRUE (tagged (2));
    EXPECT_TRUE (tagged (3));

    // The selection has not changed but is now uniform, so the same call clears both tags.
    dialog->HandleListSelectionTagged();
    EXPECT_FALSE (tagged (2));
    EXPECT_FALSE (tagged (3));
}

TEST_F (RawTransferDialog, ADropLoadsValidRecordsOnlyAndNeverMoreThanTheCellsLeft)
{
    open (RawPresetThread::MODE_IMPORT);
    const auto first = record ("a.dat", "Alpha"), second = record ("b.dat", "Beta");
    const auto foreign = record ("c.dat", "Other model", 3);
    const auto folderPath = folder.get().getChildFile ("0 folder");
    folderPath.createDirectory();
    const auto huge = folder.get().getChildFile ("huge.dat");
    // One character over the limit, at one byte each, makes this the smallest file that is too
    // big.
    huge.replaceWithText (juce::String::repeatedString ("x", (int) RawPresetThreadDlg::maxRecordFileBytes + 1));
    const auto junk = folder.get().getChildFile ("junk.dat");
    junk.replaceWithText ("not a record");

    // Refused drops: too few cells, a record of another model, a file no record could be, a damaged one.
    struct Case
    {
        int target;
        juce::StringArray files;
        const char* warning;
    };
    // The first drop starts at cell 22 and needs 22, 23 and 24, but the last cell is 23. In the
    // others a good record comes before or after a bad file, and the whole drop is refused:
    // nothing may be loaded from it.
    const Case refused[] = {
        { slotCount - 2, { first, second, first }, "Unable to complete the drop operation." },
        { 4, { first, foreign }, "One or more dropped files is not a valid RawPreset." },
        { 4, { first, huge.getFullPathName() }, "One or more dropped files is not a valid RawPreset." },
        { 4, { junk.getFullPathName(), second }, "One or more dropped files is not a valid RawPreset." },
    };
    for (const auto& c : refused)
    {
        // Cleared for each case so that the count below means exactly one warning per drop,
        // however many files were in it.
        prompts.shown.clear();
        dialog->DropFiles (c.target, c.files);
        ASSERT_EQ (prompts.shown.size(), 1u);
        EXPECT_TRUE (prompts.shown[0].text.startsWith (c.warning));
        EXPECT_EQ (dialog->GetBankManager().FindNextModifiedElement (0), -1);
    }
    EXPECT_EQ (prompts.shown[0].icon, UserPrompt::Icon::warning);

    // A folder is skipped and leaves its cell; each record goes to its own cell under its own name.
    prompts.shown.clear();
    // The folder takes up cell 5 without changing it, so the two records land in cells 6 and 7.
    dialog->DropFiles (5, { folderPath.getFullPathName(), first, second });
    EXPECT_TRUE (prompts.shown.empty());
    EXPECT_EQ (flags (5), 0u);
    EXPECT_EQ (name (5), "Preset 5");
    // An exact match: a dropped record is marked as replaced and not as tagged as well.
    EXPECT_EQ (flags (6), (juce::uint32) BANK_FLAG_REPLACED);
    EXPECT_EQ (name (6), "Alpha");
    EXPECT_EQ (name (7), "Beta");
    // Only the two cells that received a record are selected, not the one the folder left alone.
    EXPECT_EQ (dialog->GetList()->GetSelectedCellCount(), 2);
    // Replaced slots count as pending just as tagged ones do: 2 times 135 seconds is 270, or 4
    // minutes 30 seconds.
    EXPECT_EQ (dialog->GetStatusText(), "2 preset(s) pending (approximate time: 4 minutes 30 seconds)");
    screenshot ("dropped");
}

TEST_F (RawTransferDialog, UndoRestoresTheOpeningNamesOfTheSelectionOrOfAllAfterAQuestion)
{
    open (RawPresetThread::MODE_IMPORT);
    // The records go to slots 1 and 2, so undoing one of them can be told apart from undoing both.
    dialog->DropFiles (1, { record ("a.dat", "Alpha"), record ("b.dat", "Beta") });
    ASSERT_EQ (name (2), "Beta");

    select ({ 1 });
    // False limits the undo to the selected cells, and this form asks no question.
    dialog->HandleKeyUndoPending (false);
    EXPECT_EQ (name (1), "Preset 1");
    EXPECT_EQ (flags (1), 0u);
    EXPECT_EQ (name (2), "Beta");
    EXPECT_TRUE (prompts.shown.empty());

    // The first answer declines, so the replaced slot must survive; only the second, accepted,
    // question undoes it.
    prompts.answers = { false };
    dialog->HandleKeyUndoPending (true);
    EXPECT_EQ (name (2), "Beta");
    prompts.answers = { true };
    dialog->HandleKeyUndoPending (true);
    EXPECT_EQ (name (2), "Preset 2");
    EXPECT_EQ (dialog->GetBankManager().FindNextModifiedElement (0), -1);
    // One question for each of the two attempts to undo everything, and none for the undo of the
    // selection.
    ASSERT_EQ (prompts.shown.size(), 2u);
    EXPECT_EQ (prompts.shown[1].text, "Are you sure you want to undo all unsaved changes?");

    // With nothing modified, undoing all asks nothing.
    dialog->HandleKeyUndoPending (true);
    EXPECT_EQ (prompts.shown.size(), 2u);
}

TEST_F (RawTransferDialog, SaveWithoutEntriesSaysWhatToDoAndStartsNothing)
{
    // Copying shares the wording of the export, since both start from tagged slots; only an import
    // asks for presets to be added.
    const std::pair<int, const char*> cases[] = {
        { RawPresetThread::MODE_IMPORT, "Please add one or more presets to import." },
        { RawPresetThread::MODE_EXPORT, "Please select one or more presets to export." },
        { RawPresetThread::MODE_COPY_X_TO_Y, "Please select one or more presets to export." },
    };
    for (const auto& [mode, text] : cases)
    {
        prompts.shown.clear();
        open (mode);
        dialog->HandleSaveButton();
        ASSERT_EQ (prompts.shown.size(), 1u);
        EXPECT_EQ (prompts.shown[0].text, text);
        EXPECT_EQ (prompts.shown[0].icon, UserPrompt::Icon::info);
        EXPECT_FALSE (dialog->IsJobRunning());
    }

    // A cancelled folder chooser starts no export.
    open (RawPresetThread::MODE_EXPORT);
    // A slot is tagged this time, so saving gets past the first check and reaches the folder
    // chooser, for which no answer has been scripted.
    select ({ 0 });
    dialog->HandleListSelectionTagged();
    dialog->HandleSaveButton();
    EXPECT_EQ (prompts.choosersShown.back(), "Choose destination directory");
    EXPECT_FALSE (dialog->IsJobRunning());
    // The device has heard nothing at all, so no part of the job ran before the folder was chosen.
    EXPECT_TRUE (device.received().empty());
}

TEST_F (RawTransferDialog, AnExportFollowsTheJobAndDoneSlotsLoseTheirTags)
{
    open (RawPresetThread::MODE_EXPORT);
    select ({ 1, 2 });
    dialog->HandleListSelectionTagged();
    // The scripted answer to the folder chooser, and so the place where the files must appear.
    prompts.files = { folder.get() };
    dialog->HandleSaveButton();
    ASSERT_TRUE (dialog->IsJobRunning());
    EXPECT_FALSE (dialog->GetSaveButton()->isEnabled());
    // Close stays usable during a job because closing is how the user can ask for it to stop.
    EXPECT_TRUE (dialog->GetCloseButton()->isEnabled());
    EXPECT_TRUE (dialog->IsProgressShown());

    ASSERT_TRUE (followJob());
    // The tags go as the slots are done, which is also why the status line is empty again at the
    // end.
    EXPECT_FALSE (tagged (1));
    EXPECT_FALSE (tagged (2));
    EXPECT_TRUE (dialog->GetSaveButton()->isEnabled());
    EXPECT_FALSE (dialog->IsProgressShown());
    EXPECT_EQ (dialog->GetStatusText(), "");
    // The file name starts with the slot number in three digits. The name after it is "Preset
    // 001", not the list's "Preset 1".
    EXPECT_TRUE (folder.get().getChildFile ("001_Preset 001.dat").existsAsFile());
    EXPECT_TRUE (folder.get().getChildFile ("002_Preset 002.dat").existsAsFile());
    juce::String directory;
    dialog->GetSelectedExportDirectory (directory);
    EXPECT_EQ (directory, folder.get().getFullPathName());
    screenshot ("exported");
}

TEST_F (RawTransferDialog, ClosingDuringAJobAsksAndOnOkClosesOnlyOnceTheJobHasEnded)
{
    open (RawPresetThread::MODE_COPY_X_TO_Y);
    select ({ 4 });
    dialog->HandleListSelectionTagged();
    // Set before saving, so that the job cannot finish while the two questions below are put and
    // answered.
    deviceAnswers = false;
    dialog->HandleSaveButton();
    ASSERT_TRUE (dialog->IsJobRunning());

    // With the question declined, the dialog, its job and its change code all stay as they were.
    prompts.answers = { false };
    dialog->HideDlg();
    EXPECT_EQ (prompts.shown.back().title, "Operation in Progress");
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_TRUE (dialog->IsJobRunning());
    EXPECT_EQ (dialog->GetChangeCode(), 1);

    prompts.answers = { true };
    dialog->HideDlg();
    // Accepting does not close the dialog at once: it stays visible with its close button and list
    // disabled until the job has come to an end.
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_FALSE (dialog->GetCloseButton()->isEnabled());
    EXPECT_FALSE (dialog->GetList()->isEnabled());

    // The job can only reach its end once the device answers again; until then followJob() would
    // run to its limit.
    deviceAnswers = true;
    ASSERT_TRUE (followJob());
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_EQ (dialog->GetChangeCode(), 3);
    // The stopped job still restored the outputs and stored nothing.
    EXPECT_EQ (device.received (Op::mute).size(), 2u);
    EXPECT_EQ (device.receivedCount (Op::savePatch), 0);
    // The copy of slot 4 was never completed, so it is still marked as pending, unlike the slots
    // of a finished export.
    EXPECT_TRUE (tagged (4));
}
