/*
 * Runs the block library against a real temporary folder and checks what ends up in memory, on
 * disk, in the log and in the messages shown to the user. The fixture builds a library on its own
 * settings, helpers plant block files or scan them, and each fixture test then looks at the blocks
 * through the library or reads the files directly. A block has two identities: a UUID stored in
 * its file, and a runtime id that is numbered from 1 in each library. New or changed blocks stay
 * in memory until WritePendingBlocks, and files enter through ReadBlocks_Initialize followed by
 * ReadBlocks_Next, or singly through ReadBlocks_File.
 */
#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace
{
    class BlockLibraryTest : public ::testing::Test
    {
    protected:
        // Every path lies below the temporary folder, so a test does not touch the user's settings
        // or library. The library folder itself is not created here: some tests need it missing,
        // or put a plain file in its place.
        BlockLibraryTest()
        {
            GlobalConfiguration::FOLDERS folders;
            folders.settings = temp.get().getChildFile ("settings");
            folders.documents = temp.get().getChildFile ("docs");
            folders.home = temp.get().getChildFile ("home");
            config = std::make_unique<Xj5GlobalConfiguration> (folders);
            // The setting is a string that ends in a separator, while root is the same folder as a
            // File.
            config->blocksDefsDir = root.getFullPathName() + juce::File::getSeparatorString();
            library = MakeLibrary();
        }

        // A library as the program sets it up: both device tables, the device on firmware 6.01.
        std::unique_ptr<Xj5BlockLibraryManager> MakeLibrary() const
        {
            // Assigning a second result to library plays a restart: the new object starts empty
            // and knows only what the files tell it. BlockEntry pointers taken from the old
            // library are dead afterwards, so tests keep the UUID or the name instead.
            auto made = std::make_unique<Xj5BlockLibraryManager> (config.get());
            made->AddCompatibleDevices (Xj5BlockLibraryManager::supportedDevices);
            made->AddCompatibleDevices (Xj5BlockLibraryManager::otherCompatibleDevices);
            made->SetDeviceInfo (8, 6, 1);
            return made;
        }

        // A block file as another run, or another program, left it.
        juce::File SaveBlock (const juce::String& relativePath,
                              XJ5::EFFECT_TYPE type,
                              const juce::String& name,
                              juce::uint16 model = 8,
                              juce::uint8 major = 6,
                              juce::uint8 minor = 0) const
        {
            // The entry is written without going through the library, which therefore learns of
            // the file only by scanning or loading it. The default stamp, model 8 with firmware
            // 6.00, is older than the fixture's 6.01 device and so loads without a mismatch.
            BlockEntry entry (type);
            entry.SetName (name);
            entry.SetDeviceInfo (model, major, minor);
            const auto file = root.getChildFile (relativePath);
            // EXPECT is used because the fatal ASSERT macros return without a value and cannot
            // stand in a function that returns one.
            EXPECT_TRUE (entry.Write (file.getFullPathName()));
            return file;
        }

        // Gives one status for each file visited, failed ones included, so the size of the result
        // can exceed the number of blocks loaded. The order follows the directory walk and should
        // not be relied on.
        std::vector<BLOCK_STATUS> ScanAll()
        {
            std::vector<BLOCK_STATUS> statuses;
            EXPECT_TRUE (library->ReadBlocks_Initialize());
            juce::String fileName;
            BLOCK_STATUS status = BLOCK_STATUS_OK;
            while (library->ReadBlocks_Next (fileName, status))
                statuses.push_back (status);
            return statuses;
        }

        // A set makes the comparison independent of load order, but it also merges equal names.
        // Tests that care about the number of blocks must check GetBlockCount as well.
        std::set<juce::String> Names (XJ5::EFFECT_TYPE type) const
        {
            std::set<juce::String> names;
            juce::Array<juce::Uuid> uuids;
            library->GetBlocksMatchingType (type, uuids);
            for (auto& uuid : uuids)
            {
                juce::String name;
                library->GetBlock (uuid)->GetName (name);
                names.insert (name);
            }
            return names;
        }

        // The search starts at the temporary folder, one level above the library, so that a block
        // file written outside the library is found too.
        std::vector<juce::File> BlockFiles() const
        {
            std::vector<juce::File> files;
            for (auto& entry : juce::RangedDirectoryIterator (temp.get(), true, "*.blk"))
                files.push_back (entry.getFile());
            return files;
        }

        // "Lead" written, its file deleted behind the library's back, and a second "Lead" written to the
        // same path: both blocks now name that file.
        void WriteSecondBlockOverVanishedFile (BlockEntry*& first, BlockEntry*& second, juce::File& lead)
        {
            // Results go out through reference parameters because ASSERT needs a void function. A
            // failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
            // to stop the test before they use null pointers.
            first = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
            first->SetName ("Lead");
            // With a time stamp the two files could get different names, and the second block
            // would not land on the first one's path.
            first->SetAppendTimeStamp (false);
            ASSERT_TRUE (library->WritePendingBlocks());
            lead = first->GetFileName();
            ASSERT_TRUE (lead.deleteFile());

            second = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
            second->SetName ("Lead");
            second->SetAppendTimeStamp (false);
            ASSERT_TRUE (library->WritePendingBlocks());
            ASSERT_EQ (second->GetFileName(), lead.getFullPathName());
        }

        // The order of these members matters. root is computed from temp, and the library works
        // with a raw pointer to config, so it is declared last and destroyed first.
        TempFolder temp;
        const juce::File root = temp.get().getChildFile ("library");
        ScriptedUserPrompt prompt;
        std::unique_ptr<Xj5GlobalConfiguration> config;
        std::unique_ptr<Xj5BlockLibraryManager> library;
    };
} // namespace

TEST_F (BlockLibraryTest, InitializeCreatesTheLibraryFolder)
{
    EXPECT_TRUE (library->Initialize());
    EXPECT_TRUE (root.isDirectory());
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (BlockLibraryTest, AFolderThatCannotBeCreatedIsShown)
{
    // A plain file at the library path makes creating the folder fail whatever rights the test
    // runs with.
    ASSERT_TRUE (root.replaceWithText ("a file where the folder should be"));
    EXPECT_FALSE (library->Initialize());

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Block Library");
    EXPECT_TRUE (prompt.shown[0].text.startsWith ("Unable to create Block Library directory: "));
    EXPECT_TRUE (
        prompt.shown[0].text.endsWith ("\nPlease correct the Block Library path in the Preferences::Workpsace."));
}

TEST_F (BlockLibraryTest, NewBlocksAreStampedNumberedAndOwned)
{
    // The refused request uses up no runtime id: the amp block created next still gets number 1.
    EXPECT_EQ (library->AddNewBlock (XJ5::EFFECT_TYPE_EMPTY), nullptr);

    auto* amp = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    auto* delay = library->AddNewBlock (XJ5::EFFECT_TYPE_DELAY);
    ASSERT_NE (amp, nullptr);
    EXPECT_TRUE (amp->IsModified());
    EXPECT_EQ (amp->GetDeviceModel(), 8);
    EXPECT_EQ (amp->GetFirmwareMinor(), 1);
    EXPECT_EQ (amp->GetRunTimeId(), 1);
    EXPECT_EQ (delay->GetRunTimeId(), 2);
    EXPECT_EQ (library->GetBlockByRuntimeId (2), delay);
    EXPECT_EQ (library->GetBlock (amp->GetUuid()), amp);
    EXPECT_EQ (library->GetBlockCount(), 2);

    // Clearing also restarts the numbering, so the next block is 1 again. A runtime id kept from
    // before the clear may then name a different block, and amp and delay must not be used from
    // here on.
    library->ClearLibrary();
    EXPECT_EQ (library->GetBlockCount(), 0);
    EXPECT_EQ (library->AddNewBlock (XJ5::EFFECT_TYPE_AMP)->GetRunTimeId(), 1);
}

TEST_F (BlockLibraryTest, AWrittenBlockScansBackWhole)
{
    auto* block = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    block->SetName ("Clean");
    // The length is passed explicitly because the data is binary and not a terminated string.
    block->SetParameterMemoryBlock (juce::MemoryBlock ("\x01\x02\x03", 3));
    // Copied now, because block belongs to the library that is replaced below. The UUID is the
    // only handle that still finds the block after the restart.
    const auto uuid = block->GetUuid();
    ASSERT_TRUE (library->WritePendingBlocks());
    EXPECT_FALSE (block->IsModified());

    library = MakeLibrary();
    EXPECT_EQ (ScanAll(), std::vector<BLOCK_STATUS> { BLOCK_STATUS_OK });
    EXPECT_FALSE (library->ReadBlocks_HasError());

    auto* back = library->GetBlock (uuid);
    ASSERT_NE (back, nullptr);
    juce::String name;
    back->GetName (name);
    juce::MemoryBlock data;
    ASSERT_TRUE (back->GetParameterMemoryBlock (data));
    EXPECT_EQ (name, "Clean");
    EXPECT_EQ (data, juce::MemoryBlock ("\x01\x02\x03", 3));
    EXPECT_FALSE (back->IsModified());
    // The runtime id is given out by the new library in load order. It equals 1 here because this
    // is the only file.
    EXPECT_EQ (back->GetRunTimeId(), 1);
}

TEST_F (BlockLibraryTest, NewFilesGoToTheTypeFolderUnderTheTrimmedLegalNameAndOnePassStamp)
{
    auto* amp = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    // The outer blanks are trimmed and the slash is dropped, not replaced, which gives
    // "CrunchLead". The name of blanks below has nothing left after trimming and falls back to
    // "unnamed".
    amp->SetName ("  Crunch/Lead  ");
    auto* unnamed = library->AddNewBlock (XJ5::EFFECT_TYPE_TREMOLO_PANNER);
    unnamed->SetName ("   ");
    ASSERT_TRUE (library->WritePendingBlocks());

    const auto ampFile = juce::File (amp->GetFileName());
    const auto unnamedFile = juce::File (unnamed->GetFileName());
    EXPECT_EQ (ampFile.getParentDirectory(), root.getChildFile ("Amp"));
    EXPECT_EQ (unnamedFile.getParentDirectory(), root.getChildFile ("Trem-Pan"));

    // "_%Y%m%d_%H%M%S", the same for both blocks of the pass.
    const auto stamp = ampFile.getFileNameWithoutExtension().fromFirstOccurrenceOf ("CrunchLead", false, false);
    // An underscore, eight date digits, another underscore and six time digits make 1 + 8 + 1 + 6
    // = 16 characters. The stamp is cut from the first file name and expected again in the second,
    // so the test needs no clock of its own.
    ASSERT_EQ (stamp.length(), 16);
    EXPECT_TRUE (stamp.matchesWildcard ("_????????_??????", false));
    EXPECT_EQ (ampFile.getFileName(), "CrunchLead" + stamp + ".blk");
    EXPECT_EQ (unnamedFile.getFileName(), "unnamed" + stamp + ".blk");
}

TEST_F (BlockLibraryTest, HostileNamesAndPresetFoldersStayInsideTheLibrary)
{
    // Dots and slashes that would climb out of the folder are removed: "../../outside" becomes
    // "outside", while ".." leaves nothing and becomes "unnamed". Preset folders follow the same
    // rule, so "/etc" turns into "etc" below the library. Control characters vanish from both
    // parts. An empty preset folder selects the folder of the effect type, here "Amp".
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // name                preset folder        expected folder   expected file
        { "../../outside", "", "Amp", "outside.blk" },
        { "..", "", "Amp", "unnamed.blk" },
        { "Lead", "../..", "unnamed", "Lead.blk" },
        { "Lead", "/etc", "etc", "Lead.blk" },
        { "Bell\x07Tone\n", "Song\x01Two", "SongTwo", "BellTone.blk" },
    };

    for (auto& [name, folder, expectedFolder, expectedFile] : cases)
    {
        // Without this, blocks of earlier cases would stay in the library and could influence the
        // next one.
        library->ClearLibrary();
        auto* block = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
        block->SetName (name);
        block->SetPresetName (folder);
        block->SetAppendTimeStamp (false);
        ASSERT_TRUE (library->WritePendingBlocks()) << name;

        const juce::File written (block->GetFileName());
        EXPECT_EQ (written, root.getChildFile (expectedFolder).getChildFile (expectedFile)) << name;
        written.deleteFile();
    }

    // The expected files were deleted in the loop, so whatever turns up here was written in
    // addition to them, and it must at least lie inside the library.
    for (auto& file : BlockFiles())
        EXPECT_TRUE (file.isAChildOf (root)) << file.getFullPathName();
}

TEST_F (BlockLibraryTest, ANewFileNeverReplacesAnotherBlocksFile)
{
    // The library has not scanned this file, so it can notice the clash only by looking at the
    // disk, not by comparing its own blocks.
    const auto foreign = SaveBlock ("Amp/Lead.blk", XJ5::EFFECT_TYPE_AMP, "Lead");
    const auto foreignBytes = foreign.loadFileAsString();

    for (int i = 0; i < 2; ++i)
    {
        auto* block = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
        block->SetName ("Lead");
        block->SetAppendTimeStamp (false);
    }
    ASSERT_TRUE (library->WritePendingBlocks());

    EXPECT_EQ (foreign.loadFileAsString(), foreignBytes);
    // Lead.blk is taken, so the first block gets "(1)". That file exists by the time the second
    // block is written in the same pass, which moves it on to "(2)".
    EXPECT_EQ (library->GetBlockByRuntimeId (1)->GetFileName(),
               root.getChildFile ("Amp/Lead(1).blk").getFullPathName());
    EXPECT_EQ (library->GetBlockByRuntimeId (2)->GetFileName(),
               root.getChildFile ("Amp/Lead(2).blk").getFullPathName());
}

TEST_F (BlockLibraryTest, ABlockWhoseFileVanishedDoesNotTakeTheFileOfTheBlockNowUnderItsName)
{
    BlockEntry* first = nullptr;
    BlockEntry* second = nullptr;
    juce::File lead;
    ASSERT_NO_FATAL_FAILURE (WriteSecondBlockOverVanishedFile (first, second, lead));

    // Setting the same name again is enough to make the block pending, so the next pass has to
    // write it. Its remembered path now holds a file with another UUID, and it must therefore move
    // to a new name.
    first->SetName ("Lead");
    ASSERT_TRUE (library->WritePendingBlocks());
    EXPECT_EQ (first->GetFileName(), root.getChildFile ("Amp/Lead(1).blk").getFullPathName());

    // Reading through a bare BlockEntry shows the UUID that is really stored in the file. A
    // library could hand out a different one on loading.
    BlockEntry back (XJ5::EFFECT_TYPE_EMPTY);
    ASSERT_EQ (back.Read (lead.getFullPathName()), BLOCK_STATUS_OK);
    EXPECT_EQ (back.GetUuid(), second->GetUuid());
}

TEST_F (BlockLibraryTest, DeletingABlockWhoseFileVanishedLeavesTheFileOfTheBlockNowUnderItsName)
{
    BlockEntry* first = nullptr;
    BlockEntry* second = nullptr;
    juce::File lead;
    ASSERT_NO_FATAL_FAILURE (WriteSecondBlockOverVanishedFile (first, second, lead));

    const auto secondUuid = second->GetUuid();
    // The second argument asks for the file to be deleted too. The file at the remembered path
    // carries the other block's UUID, so only the entry goes, and this counts as success without a
    // message.
    EXPECT_TRUE (library->DeleteBlock (first->GetUuid(), true));
    EXPECT_EQ (library->GetBlockCount(), 1);
    ASSERT_TRUE (lead.existsAsFile()) << "the file is the other block's";

    BlockEntry back (XJ5::EFFECT_TYPE_EMPTY);
    ASSERT_EQ (back.Read (lead.getFullPathName()), BLOCK_STATUS_OK);
    EXPECT_EQ (back.GetUuid(), secondUuid);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (BlockLibraryTest, AChangedBlockWithAFileIsWrittenToItsOwnFileAfterANewOne)
{
    const auto old = SaveBlock ("Amp/Old.blk", XJ5::EFFECT_TYPE_AMP, "Old");
    // This block has no file yet and comes first in the library, so one pass has to handle a new
    // file and then an existing one. The path chosen for the first must not carry over to the
    // second.
    library->AddNewBlock (XJ5::EFFECT_TYPE_AMP)->SetName ("Fresh");
    BLOCK_STATUS status;
    juce::String error;
    // ReadBlocks_File returns the runtime id of the loaded block, or 0 if the file was refused.
    auto* changed = library->GetBlockByRuntimeId (library->ReadBlocks_File (old, status, error));
    ASSERT_NE (changed, nullptr);
    changed->SetName ("Old, changed");

    ASSERT_TRUE (library->WritePendingBlocks());

    // Renaming a block does not rename its file: the new name is stored inside Old.blk. The two
    // files counted next are this one and the one for "Fresh".
    EXPECT_EQ (changed->GetFileName(), old.getFullPathName());
    EXPECT_EQ (BlockFiles().size(), 2u);
    BlockEntry back (XJ5::EFFECT_TYPE_EMPTY);
    ASSERT_EQ (back.Read (old.getFullPathName()), BLOCK_STATUS_OK);
    juce::String name;
    back.GetName (name);
    EXPECT_EQ (name, "Old, changed");
}

TEST_F (BlockLibraryTest, AFailedWriteKeepsTheBlockModifiedUntilAWriteSucceeds)
{
    ASSERT_TRUE (root.getChildFile ("Amp").create()); // a file where the type folder goes
    auto* block = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    block->SetName ("Lead");

    EXPECT_FALSE (library->WritePendingBlocks());
    // The flag must survive the failure, since it is what makes the next pass try this block
    // again. Clearing it too early would lose the block without notice.
    EXPECT_TRUE (block->IsModified());
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Block Library Write");

    ASSERT_TRUE (root.getChildFile ("Amp").deleteFile());
    EXPECT_TRUE (library->WritePendingBlocks());
    EXPECT_FALSE (block->IsModified());
    EXPECT_TRUE (juce::File (block->GetFileName()).existsAsFile());
}

TEST_F (BlockLibraryTest, ANameOutsideAsciiSurvivesTheFileNameAndTheScan)
{
    // The name is spelled out as UTF-8 bytes, so the test does not depend on how the compiler
    // reads the source file. It contains an accented letter and a symbol from beyond Latin-1.
    const auto name = juce::String::fromUTF8 ("Cr\xc3\xa8me \xe2\x98\x83");
    auto* block = library->AddNewBlock (XJ5::EFFECT_TYPE_REVERB);
    block->SetName (name);
    block->SetAppendTimeStamp (false);
    ASSERT_TRUE (library->WritePendingBlocks());
    EXPECT_EQ (juce::File (block->GetFileName()).getFileName(), name + ".blk");

    library = MakeLibrary();
    ScanAll();
    EXPECT_EQ (Names (XJ5::EFFECT_TYPE_REVERB), std::set<juce::String> { name });
}

TEST_F (BlockLibraryTest, SameNamedBlocksOfOneTypeLoadWithCountedNamesAndKeepTheirFiles)
{
    // Names are counted per effect type, not per folder. The block in "Mine" is an amp and
    // competes with the two in "Amp", while the delay block keeps the plain "Lead".
    SaveBlock ("Amp/a.blk", XJ5::EFFECT_TYPE_AMP, "Lead");
    SaveBlock ("Amp/b.blk", XJ5::EFFECT_TYPE_AMP, "Lead");
    SaveBlock ("Mine/c.blk", XJ5::EFFECT_TYPE_AMP, "Lead");
    SaveBlock ("Delay/d.blk", XJ5::EFFECT_TYPE_DELAY, "Lead");

    EXPECT_EQ (ScanAll().size(), 4u);
    EXPECT_EQ (Names (XJ5::EFFECT_TYPE_AMP), (std::set<juce::String> { "Lead", "Lead(1)", "Lead(2)" }));
    EXPECT_EQ (Names (XJ5::EFFECT_TYPE_DELAY), std::set<juce::String> { "Lead" });

    // The counted name exists only in memory. If loading marked these blocks as modified, the next
    // pass would rewrite the user's files merely because they were scanned.
    for (int id = 1; id <= 4; ++id)
        EXPECT_FALSE (library->GetBlockByRuntimeId ((juce::uint16) id)->IsModified());
    EXPECT_EQ (BlockFiles().size(), 4u);
}

TEST_F (BlockLibraryTest, ACopiedFileLoadsUnderANewUuid)
{
    const auto original = SaveBlock ("Amp/a.blk", XJ5::EFFECT_TYPE_AMP, "Lead");
    // The copy carries the same UUID as the original. Both must be reachable through GetBlock, so
    // one of them gets a new UUID on loading.
    ASSERT_TRUE (original.copyFileTo (root.getChildFile ("Amp/copy.blk")));

    ScanAll();
    ASSERT_EQ (library->GetBlockCount(), 2);
    EXPECT_NE (library->GetBlockByRuntimeId (1)->GetUuid(), library->GetBlockByRuntimeId (2)->GetUuid());
}

TEST_F (BlockLibraryTest, ReloadingAFileReplacesItsBlock)
{
    const auto file = SaveBlock ("Amp/a.blk", XJ5::EFFECT_TYPE_AMP, "Lead");
    BLOCK_STATUS status;
    juce::String error;
    EXPECT_EQ (library->ReadBlocks_File (file, status, error), 1);
    // The second load takes a fresh id, 2, and the block loaded first goes away. The name stays
    // "Lead" and not "Lead(1)", so the block being replaced does not count as a name clash.
    EXPECT_EQ (library->ReadBlocks_File (file, status, error), 2);
    EXPECT_EQ (library->GetBlockCount(), 1);
    EXPECT_EQ (Names (XJ5::EFFECT_TYPE_AMP), std::set<juce::String> { "Lead" });
    EXPECT_TRUE (file.existsAsFile());
}

TEST_F (BlockLibraryTest, BlocksAreCheckedAgainstTheConnectedDevice)
{
    // The first four fields describe what is saved in the file, and deviceMinor is the minor
    // firmware version of the connected model 8 device with major version 6.
    struct Case
    {
        juce::uint16 model;
        juce::uint8 major, minor;
        XJ5::EFFECT_TYPE type;
        juce::uint8 deviceMinor;
        BLOCK_STATUS expected;
    };
    // A block from model 8 is refused when its firmware is newer than the device's: 6.02 fails on
    // 6.01 but passes on 6.02, and 5.00 passes. For model 3, 18.03 is refused and 18.04 accepted.
    // Model 5 may supply an amp but not an output mixer, and model 9 is in neither device table.
    const Case cases[] = {
        { 8, 6, 2, XJ5::EFFECT_TYPE_AMP, 1, BLOCK_STATUS_FIRMWARE_MISMATCH },
        { 8, 6, 2, XJ5::EFFECT_TYPE_AMP, 2, BLOCK_STATUS_OK },
        { 8, 5, 0, XJ5::EFFECT_TYPE_AMP, 1, BLOCK_STATUS_OK },
        { 3, 18, 3, XJ5::EFFECT_TYPE_AMP, 1, BLOCK_STATUS_FIRMWARE_MISMATCH },
        { 3, 18, 4, XJ5::EFFECT_TYPE_AMP, 1, BLOCK_STATUS_OK },
        { 5, 1, 0, XJ5::EFFECT_TYPE_OUTPUT_MIXER, 1, BLOCK_STATUS_EFFECT_TYPE_MISMATCH },
        { 5, 1, 0, XJ5::EFFECT_TYPE_AMP, 1, BLOCK_STATUS_OK },
        { 9, 1, 0, XJ5::EFFECT_TYPE_AMP, 1, BLOCK_STATUS_DEVICE_MISMATCH },
        { 8, 6, 0, XJ5::EFFECT_TYPE_SHUNT, 1, BLOCK_STATUS_EFFECT_TYPE_MISMATCH },
    };
    // The last case depends on this: no effect id exists for the shunt type, so such a block is
    // refused even from the same model.
    ASSERT_EQ (XJ5::GetFirstEffectIdByType (XJ5::EFFECT_TYPE_SHUNT), -1);

    for (auto& c : cases)
    {
        library->SetDeviceInfo (8, 6, c.deviceMinor);
        // Each case overwrites the same file, so a result can only come from the current row.
        const auto file = SaveBlock ("case.blk", c.type, "x", c.model, c.major, c.minor);
        BLOCK_STATUS status;
        juce::String error;
        const auto id = library->ReadBlocks_File (file, status, error);
        // The versions are cast because an 8-bit integer would be printed as a character.
        EXPECT_EQ (status, c.expected) << c.model << " " << (int) c.major << "." << (int) c.minor;
        EXPECT_EQ (id != 0, c.expected == BLOCK_STATUS_OK);
        EXPECT_EQ (error.isEmpty(), c.expected == BLOCK_STATUS_OK);
        library->ClearLibrary();
    }
    EXPECT_EQ (library->IsCompatibleDevice (nullptr, XJ5::EFFECT_TYPE_AMP), BLOCK_STATUS_DEVICE_MISMATCH);
}

TEST_F (BlockLibraryTest, FilesThatFailAreLoggedAndSkippedAndTheScanGoesOn)
{
    SaveBlock ("Amp/good.blk", XJ5::EFFECT_TYPE_AMP, "Good");
    // Firmware 6.02 is one step above the fixture's 6.01 device, so this file is well formed but
    // refused.
    const auto newer = SaveBlock ("Amp/newer.blk", XJ5::EFFECT_TYPE_AMP, "Newer", 8, 6, 2);
    const auto junk = root.getChildFile ("Amp/junk.blk");
    ASSERT_TRUE (junk.replaceWithText ("not a block"));

    const auto statuses = ScanAll();
    // Three files are visited and one block is loaded: the scan reports a bad file and moves on
    // instead of stopping at it.
    EXPECT_EQ (statuses.size(), 3u);
    EXPECT_EQ (library->GetBlockCount(), 1);
    EXPECT_TRUE (library->ReadBlocks_HasError());

    const auto log = root.getChildFile ("block_library.log").loadFileAsString();
    EXPECT_TRUE (log.contains (junk.getFullPathName() + ": Not a valid block file (bad checksum)"));
    // The minor version is written with two digits, so 2 appears as "6.02".
    EXPECT_TRUE (log.contains (newer.getFullPathName() + ": The block was saved using XJ5 firmware version 6.02"));
    EXPECT_TRUE (prompt.shown.empty());

    ASSERT_TRUE (junk.deleteFile() && newer.deleteFile());
    // A new scan starts with a cleared error flag, so the flag tells about the latest scan and not
    // about earlier ones.
    ScanAll();
    EXPECT_FALSE (library->ReadBlocks_HasError());
}

TEST_F (BlockLibraryTest, TheLogKeepsItsNewestPartWhenOpened)
{
    const auto logFile = root.getChildFile ("block_library.log");
    ASSERT_TRUE (root.createDirectory().wasOk());
    // JUCE writes text files with "\r\n" by default, so each line takes 10 bytes and the file
    // about 250000, well above the 131072 that may be kept. The marker at the end shows which part
    // survives.
    ASSERT_TRUE (logFile.replaceWithText (juce::String::repeatedString ("old line\n", 25000) + "NEWEST\n"));

    library->LogErrorMessage ("fresh line");

    const auto log = logFile.loadFileAsString();
    // The extra 200 characters leave room for the line that is added after the cut.
    EXPECT_LT (log.length(), 131072 + 200);
    EXPECT_TRUE (log.contains ("old line\r\nNEWEST"));
    EXPECT_TRUE (log.contains ("fresh line"));
    // Logging an error raises the flag by itself, even when no scan has run.
    EXPECT_TRUE (library->ReadBlocks_HasError());
}

TEST_F (BlockLibraryTest, AScanEndsInAFolderThatLinksBackToItself)
{
    SaveBlock ("Amp/a.blk", XJ5::EFFECT_TYPE_AMP, "Lead");
    // The link stands inside Amp and points to the library root, so a walk that follows it without
    // a limit would never finish. Returning from ScanAll is the real check.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Amp/loop"), true));

    ScanAll();
    // Only a lower bound is checked, because the same file may also be reached through the link
    // under a longer path.
    EXPECT_GE (library->GetBlockCount(), 1);
}

TEST_F (BlockLibraryTest, ScanningNeedsSettingsAndAStartedScan)
{
    juce::String fileName;
    BLOCK_STATUS status;
    // Without ReadBlocks_Initialize there is no scan to continue, so the call reports the end at
    // once and the caller's loop does not run.
    EXPECT_FALSE (library->ReadBlocks_Next (fileName, status));

    // The library path comes from the settings, so with none there is nowhere to read or write.
    // Both calls must return false without using the null pointer.
    Xj5BlockLibraryManager without (nullptr);
    EXPECT_FALSE (without.ReadBlocks_Initialize());
    EXPECT_FALSE (without.WritePendingBlocks());
}

TEST_F (BlockLibraryTest, DeletingABlockRemovesItAndOnRequestItsFile)
{
    const auto keep = SaveBlock ("Amp/keep.blk", XJ5::EFFECT_TYPE_AMP, "Keep");
    const auto gone = SaveBlock ("Amp/gone.blk", XJ5::EFFECT_TYPE_AMP, "Gone");
    ScanAll();

    EXPECT_TRUE (library->DeleteBlock (library->GetBlockByFileName (keep.getFullPathName())->GetUuid(), false));
    EXPECT_TRUE (
        library->DeleteBlockByRuntimeId (library->GetBlockByFileName (gone.getFullPathName())->GetRunTimeId(), true));
    EXPECT_EQ (library->GetBlockCount(), 0);
    EXPECT_TRUE (keep.existsAsFile());
    EXPECT_FALSE (gone.exists());

    EXPECT_FALSE (library->DeleteBlockByRuntimeId (77, true));
    // A default juce::Uuid is a new random value, so it matches no block. Unknown ids are reported
    // by the return value alone, without a message to the user.
    EXPECT_FALSE (library->DeleteBlock (juce::Uuid(), true));
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (BlockLibraryTest, AFileThatCannotBeDeletedIsShownAndTheBlockGoesAnyway)
{
    auto* block = library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    block->SetAppendTimeStamp (false);
    ASSERT_TRUE (library->WritePendingBlocks());
    const juce::File path (block->GetFileName());

    // A folder with content stands where the file was, so deleting it fails.
    ASSERT_TRUE (path.deleteFile());
    ASSERT_TRUE (path.getChildFile ("inner").create());

    // The result tells that the block left the library, not that its file is gone. The failed file
    // deletion is reported only through the message.
    EXPECT_TRUE (library->DeleteBlock (block->GetUuid(), true));
    EXPECT_EQ (library->GetBlockCount(), 0);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Block Library");
    EXPECT_EQ (prompt.shown[0].text,
               "Failed deleting file:" + path.getFullPathName() + "\n\nwriteAccess(1), hidden(0).");
}

TEST_F (BlockLibraryTest, NamesAreUniquePerTypeAndCaseSensitive)
{
    library->AddNewBlock (XJ5::EFFECT_TYPE_AMP)->SetName ("Lead");
    library->AddNewBlock (XJ5::EFFECT_TYPE_AMP)->SetName ("Lead(1)");

    EXPECT_FALSE (library->IsNameUnique (XJ5::EFFECT_TYPE_AMP, "Lead"));
    EXPECT_TRUE (library->IsNameUnique (XJ5::EFFECT_TYPE_AMP, "lead"));
    EXPECT_TRUE (library->IsNameUnique (XJ5::EFFECT_TYPE_DELAY, "Lead"));

    juce::String unique;
    ASSERT_TRUE (library->CreateUniqueName (XJ5::EFFECT_TYPE_AMP, "Lead", unique));
    // "Lead(1)" is already taken by the second block, so counting goes on to 2.
    EXPECT_EQ (unique, "Lead(2)");
    ASSERT_TRUE (library->CreateUniqueName (XJ5::EFFECT_TYPE_DELAY, "Lead", unique));
    // No delay block is called "Lead", yet the result carries a number: counting starts at 1 and
    // the plain name is not tried. Call IsNameUnique first to keep a name that is still free.
    EXPECT_EQ (unique, "Lead(1)");

    EXPECT_FALSE (library->IsUuidUnique (library->GetBlockByRuntimeId (1)->GetUuid()));
    EXPECT_TRUE (library->IsUuidUnique (juce::Uuid()));
}

TEST_F (BlockLibraryTest, TheInventoryListsEachTypeOnceInLibraryOrder)
{
    juce::Array<XJ5::EFFECT_TYPE> types;
    EXPECT_FALSE (library->GetEffectTypeInventory (types));

    library->AddNewBlock (XJ5::EFFECT_TYPE_DELAY);
    library->AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    library->AddNewBlock (XJ5::EFFECT_TYPE_DELAY);
    EXPECT_TRUE (library->GetEffectTypeInventory (types));
    // The order follows the first block of each type, and the second delay block adds nothing.
    EXPECT_EQ (types, (juce::Array<XJ5::EFFECT_TYPE> { XJ5::EFFECT_TYPE_DELAY, XJ5::EFFECT_TYPE_AMP }));

    juce::Array<juce::Uuid> uuids;
    EXPECT_TRUE (library->GetBlocksMatchingType (XJ5::EFFECT_TYPE_DELAY, uuids));
    EXPECT_EQ (uuids.size(), 2);
    EXPECT_FALSE (library->GetBlocksMatchingType (XJ5::EFFECT_TYPE_REVERB, uuids));
}

TEST_F (BlockLibraryTest, AssociationsRememberTheRecallUntilTheBlockIsEdited)
{
    library->Association_Add (120, 3);
    // An effect id holds one association at a time, so this replaces block 3 with block 4. Several
    // effects may share a block, as 120 and 121 do.
    library->Association_Add (120, 4);
    library->Association_Add (121, 4);
    library->Association_Add (122, 5);

    EXPECT_EQ (library->Association_GetRuntimeId (120), 4);
    EXPECT_TRUE (library->Association_IsMatching (120));
    // Editing ends the match but keeps the runtime id, so it is still known which block the effect
    // came from.
    EXPECT_TRUE (library->Association_SetModified (120));
    EXPECT_FALSE (library->Association_IsMatching (120));
    EXPECT_EQ (library->Association_GetRuntimeId (120), 4);

    // Removes both effects tied to block 4 and leaves 122 with block 5. An effect without an
    // association is reported as -1.
    library->Association_DeleteByRuntimeId (4);
    EXPECT_EQ (library->Association_GetRuntimeId (120), -1);
    EXPECT_EQ (library->Association_GetRuntimeId (121), -1);
    EXPECT_EQ (library->Association_GetRuntimeId (122), 5);

    library->Association_DeleteByEffectId (122);
    EXPECT_EQ (library->Association_GetRuntimeId (122), -1);
    EXPECT_FALSE (library->Association_IsMatching (122));
    EXPECT_FALSE (library->Association_SetModified (122));

    library->Association_Add (130, 9);
    library->Association_ClearAll();
    EXPECT_EQ (library->Association_GetRuntimeId (130), -1);
}

TEST_F (BlockLibraryTest, DeviceInfoIsComparedWhole)
{
    // The values must equal what MakeLibrary set. An older firmware counts as different here,
    // although a block saved with it would still load.
    EXPECT_TRUE (library->CompareDeviceInfo (8, 6, 1));
    EXPECT_FALSE (library->CompareDeviceInfo (8, 6, 0));
    EXPECT_FALSE (library->CompareDeviceInfo (8, 5, 1));
    EXPECT_FALSE (library->CompareDeviceInfo (3, 6, 1));
}

// No fixture is used because this test works on the instances shared by the whole process. The
// fixture's tests build their own objects and do not depend on them.
TEST (Xj5BlockLibraryManager, SingletonUsesTheProgramSettingsAndIsNotRecreatedAfterDeletion)
{
    auto* instance = Xj5BlockLibraryManager::getInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (Xj5BlockLibraryManager::getInstance(), instance);
    EXPECT_NE (Xj5GlobalConfiguration::getInstanceWithoutCreating(), nullptr);

    // The library goes first because it works with the settings. After this the singleton stays
    // null for the rest of the process, so another test that needs it could not run later.
    Xj5BlockLibraryManager::deleteInstance();
    Xj5GlobalConfiguration::deleteInstance();
    EXPECT_EQ (Xj5BlockLibraryManager::getInstance(), nullptr);
}
