/*
 * Runs Xj5FileCommands with settings but no device, and checks what the user would notice:
 * dialogs, opened folders and remembered directories. Offline holds the surroundings of one test:
 * a temporary folder, a prompt that takes its file choices from a queue and keeps what it showed,
 * an opener that only records, and a World with just the settings filled in. A test queues a
 * choice or changes a setting first, calls one command, then reads the prompt, the opener and the
 * settings. The commands finish inside the call here, so no test runs a message loop.
 */
#include "app/imports/DesktopOpener.h"
#include "app/imports/SyxFixtures.h"
#include "app/imports/Xj5FileCommands.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SimulatedXJ5.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Records what would have opened in the desktop.
    struct RecordingOpener : DesktopOpener
    {
        // Installing hands back the opener that was active until now; it is kept so that the
        // destructor can put it back.
        RecordingOpener() : previous (DesktopOpener::install (this)) {}
        // Without this the program would go on pointing at a destroyed opener after the test.
        ~RecordingOpener() override { DesktopOpener::install (previous); }

        // Answers before it returns, so a warning about a refused folder is already in the prompt
        // when the command comes back.
        void Open (const juce::File& file, ANSWER told) override
        {
            // Recorded before the answer is given, so a refused request is in the list as well.
            opened.add (file);
            told (answer);
        }

        juce::Array<juce::File> opened;
        // A test sets this to false before the command runs, to act as a desktop that cannot open
        // the folder.
        bool answer = true;
        DesktopOpener* previous;
    };

    // Settings in a temporary folder, no device.
    struct Offline
    {
        // Members are destroyed from last to first: the world goes before the settings it points
        // to, and the folder goes after everything made on top of it.
        TempFolder folder;
        ScriptedUserPrompt prompt;
        RecordingOpener opener;
        std::unique_ptr<Xj5GlobalConfiguration> settings;
        Xj5FileCommands::World world;

        Offline()
        {
            // All three folders lie in the temporary one, so the settings do not start from the
            // user's own files.
            GlobalConfiguration::FOLDERS folders;
            folders.settings = folder.get().getChildFile ("settings");
            folders.documents = folder.get().getChildFile ("documents");
            folders.home = folder.get();
            settings = std::make_unique<Xj5GlobalConfiguration> (folders);
            // The world only borrows the settings; the unique_ptr above stays their owner and must
            // outlive every command object made from it.
            world.settings = settings.get();
        }

        // Each call works on a new command object, so whatever lasts between two calls of a test
        // lies in the settings, the prompt or the opener.
        Xj5FileCommands commands() const { return Xj5FileCommands (world); }
    };

    // The settings keep a folder with a separator at its end, which getFullPathName leaves off; a
    // comparison without it would fail.
    juce::String WithSeparator (const juce::File& folder)
    {
        return folder.getFullPathName() + juce::File::getSeparatorString();
    }
} // namespace

TEST (SysexFileInformation, ShowsThePathABlankLineAndTheDescriptionWithoutADevice)
{
    const struct
    {
        const char* file;
        const char* kind;
    } cases[] = {
        { "preset.syx", "Preset File" },
        { "bank.syx", "Preset-Bank File" },
        { "cab.syx", "Cab File" },
        { "bundle.syx", "Preset-Cab File" },
    };

    for (const auto& c : cases)
    {
        // New surroundings for each file, so that the single chooser and the single dialog
        // expected below belong to this case.
        Offline offline;
        const auto file = SyxFixtures::File (c.file);
        offline.prompt.files.push_back (file);
        offline.commands().HandleToolsGetSysexInfo();

        ASSERT_EQ (offline.prompt.choosersShown, std::vector<juce::String> { "Select File" });
        ASSERT_EQ (offline.prompt.shown.size(), 1u) << c.file;
        EXPECT_EQ (offline.prompt.shown[0].title, "Sysex Information");
        EXPECT_EQ (offline.prompt.shown[0].text,
                   file.getFullPathName() + "\n\nDevice:        XJ5\nFile Type:    " + c.kind);
        EXPECT_EQ (offline.settings->mruSysexInfo, WithSeparator (file.getParentDirectory()));
    }
}

TEST (SysexFileInformation, AnUnreadableFileShowsNothingAndACancelChangesNothing)
{
    Offline offline;
    const auto before = offline.settings->mruSysexInfo;
    // No file is queued, which the prompt treats as a cancelled chooser, so the remembered folder
    // has to stay.
    offline.commands().HandleToolsGetSysexInfo();
    EXPECT_EQ (offline.settings->mruSysexInfo, before);

    // Neither the file nor its folder exists, yet the folder is remembered: that depends on the
    // choice alone, not on a successful read.
    const auto missing = offline.folder.get().getChildFile ("gone").getChildFile ("missing.syx");
    offline.prompt.files.push_back (missing);
    offline.commands().HandleToolsGetSysexInfo();
    EXPECT_TRUE (offline.prompt.shown.empty());
    EXPECT_EQ (offline.settings->mruSysexInfo, WithSeparator (missing.getParentDirectory()));
}

TEST (FileImport, WithoutAVersionAnswerIsRefusedBeforeReading)
{
    Offline offline;
    const auto before = offline.settings->mruDirImport;
    // The refusal comes before the folder is remembered. With a device connected, the same call
    // stores the folder even for a file that it then refuses.
    EXPECT_FALSE (offline.commands().ImportPresetFile (SyxFixtures::File ("preset.syx"), true));
    ASSERT_EQ (offline.prompt.shown.size(), 1u);
    EXPECT_EQ (offline.prompt.shown[0].title, "XJ5-Edit");
    EXPECT_EQ (offline.prompt.shown[0].text, "A device must be connected to import a preset file.");
    EXPECT_EQ (offline.settings->mruDirImport, before);
}

TEST (FileImport, ThePickerEntriesOfABankNumberTheBankFromItsBankByte)
{
    // Owns the 128 streams. The entries are prepared from plain pointers to them, so the blocks
    // must live at least until that call is done.
    juce::OwnedArray<juce::MemoryBlock> presets;
    for (int patch = 0; patch < 128; ++patch)
        presets.add (new juce::MemoryBlock (
            SimulatedXJ5::presetStream (1, patch, SimulatedXJ5::presetValues (patch, "Name " + juce::String (patch)))));

    const auto entries =
        Xj5FileCommands::PreparePickerEntries (juce::Array<juce::MemoryBlock*> (presets.begin(), presets.size()));
    ASSERT_EQ (entries.numbers.size(), 128);
    ASSERT_EQ (entries.names.size(), 128);
    // One bank byte covers 128 patches, which is 16 banks of 8. Patch 0 under bank byte 1 gives 1
    // * 16 + 0 / 8 + 1 = 17 and 0 % 8 + 1 = 1; patch 9 gives 18-2 and patch 127 gives 32-8. The
    // two blanks at the end belong to the text.
    EXPECT_EQ (entries.numbers[0], "17-1  ");
    EXPECT_EQ (entries.numbers[9], "18-2  ");
    EXPECT_EQ (entries.numbers[127], "32-8  ");
    EXPECT_EQ (entries.names[0], "Name 0");
    EXPECT_EQ (entries.names[127], "Name 127");
}

TEST (ReleaseNotes, AMissingDocumentIsNamedInAWarning)
{
    Offline offline;
    const auto notes = Xj5FileCommands::ReleaseNotesFile();
    EXPECT_EQ (notes.getFileName(), "XJ5-Edit-Release-Notes.pdf");
    EXPECT_EQ (notes.getParentDirectory().getFileName(), "XJ5-Edit");
    EXPECT_EQ (notes.getParentDirectory().getParentDirectory().getFileName(), "Orvane Audio");
    // The path does not come from the temporary folder, so the document may really be there, and
    // then no warning would come.
    if (notes.existsAsFile())
        GTEST_SKIP() << "the release notes are installed on this machine";

    offline.commands().HandleHelpReleaseNotes();
    ASSERT_EQ (offline.prompt.shown.size(), 1u);
    EXPECT_EQ (offline.prompt.shown[0].title, "XJ5-Edit");
    EXPECT_EQ (offline.prompt.shown[0].text, "Unable to find file: " + notes.getFullPathName());
    EXPECT_TRUE (offline.opener.opened.isEmpty());
}

TEST (SnapshotsFolder, IsCreatedWhenMissingAndOpened)
{
    Offline offline;
    const auto snapshots = offline.folder.get().getChildFile ("my snapshots");
    // The separator at the end does not reach the opener's check: juce::File drops it when it
    // parses a path, so both files compare equal.
    offline.settings->snapshotsDir = WithSeparator (snapshots);
    offline.commands().HandleSnapshotShowFolder();
    EXPECT_TRUE (snapshots.isDirectory());
    EXPECT_EQ (offline.opener.opened, juce::Array<juce::File> { snapshots });
    EXPECT_TRUE (offline.prompt.shown.empty());
}

TEST (SnapshotsFolder, AFolderTheDesktopCannotOpenIsAWarningThatNamesIt)
{
    Offline offline;
    offline.opener.answer = false;
    const auto snapshots = offline.folder.get().getChildFile ("snapshots");
    offline.settings->snapshotsDir = WithSeparator (snapshots);
    offline.commands().HandleSnapshotShowFolder();
    // The folder was asked for once, so the warning comes from the opener's answer and not from a
    // failed creation.
    EXPECT_EQ (offline.opener.opened, juce::Array<juce::File> { snapshots });
    ASSERT_EQ (offline.prompt.shown.size(), 1u);
    EXPECT_EQ (offline.prompt.shown[0].title, "Show Snapshots");
    EXPECT_EQ (offline.prompt.shown[0].text, "Unable to open Snapshots directory: " + snapshots.getFullPathName());
}

TEST (SnapshotsFolder, AFolderThatCannotBeMadeIsAWarning)
{
    Offline offline;
    // A plain file stands where the parent folder should be, so nothing can be created beneath it,
    // whatever rights the test runs with.
    const auto blocker = offline.folder.get().getChildFile ("a file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    offline.settings->snapshotsDir = WithSeparator (blocker.getChildFile ("snapshots"));
    offline.commands().HandleSnapshotShowFolder();
    ASSERT_EQ (offline.prompt.shown.size(), 1u);
    EXPECT_EQ (offline.prompt.shown[0].title, "Show Snapshots");
    EXPECT_TRUE (offline.prompt.shown[0].text.startsWith ("Unable to open Snapshots directory: "))
        << offline.prompt.shown[0].text;
    // A failed creation ends the command: the opener is not asked for a folder that does not
    // exist.
    EXPECT_TRUE (offline.opener.opened.isEmpty());
}
