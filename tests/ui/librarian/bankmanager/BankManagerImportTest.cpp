/*
 * Feeds presets, cabs, bundles and broken data to the bank manager window and checks what it
 * loads, refuses, exports and saves. Small builders make the byte streams, which reach the window
 * as plain blocks, browser entries or files dropped on a cell. Dialogs are scripted: answers go
 * into prompt.files or prompt.answers before the action, and prompt.shown, prompt.choosersShown
 * and prompt.chooserStarts are read after it. Work with the device runs until settle() returns, so
 * results that depend on it are checked only then. Exported files and uploaded cabs are compared
 * with what the simulated device holds.
 */
#include "BankManagerWindowFixture.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/SysexUtilities.h"
#include "library/browser/BrowserData.h"
#include "library/browser/BrowserWorkerThread.h"
#include "library/irconvert/IRFixtures.h"
#include "library/translator/PresetDumps.h"

#include <filesystem>
#include <map>

// Files into slots (the acceptance test, drops, the loader) and slots into files (export), on the window
// against the simulated XJ5.

namespace
{
    using SysexTest::Bytes;
    using SysexTest::framed;
    using SysexTest::operator+;

    // Builders called without a model use this byte, so their dumps count as made for the device
    // under test.
    constexpr juce::uint8 xj5 = SimulatedXJ5::model;
    // Used for both sides of the compatibility rule: a preset of this model is refused, while a
    // cab of it is accepted and gets the device's own model byte on loading.
    constexpr juce::uint8 brekvoxII = 3;
    constexpr juce::uint8 qn6 = 9;

    // The acceptance test compares these texts as prefixes: an alert may go on after them, but
    // wording and line breaks up to that point must match exactly.
    const juce::String systemBankText =
        "Unable to import.\nThe selected file is a System Bank.\nPlease use Orvane-Bot to update the System Bank.";
    const juce::String cabInPresetsText = "Unable to import.\nThe selected file is a User Cab.\nPlease use Manage Cabs";
    const juce::String presetInCabsText =
        "Unable to import.\nThe selected file is a Preset.\nPlease use Manage Presets";
    const juce::String useBrowserText =
        "Please use the Brek-Manage Browser to import bank files or non-sysex related files.";
    const juce::String multiNotCabsText = "Unable to import.\nOne or more selected files are not User Cabs.";
    const juce::String multiNotPresetsText = "Unable to import.\nOne or more selected files are not Presets.";
    const juce::String unsupportedText = "Unable to import file.\nThe selected file format is not supported.";
    // Reads like a notice, yet the acceptance table expects a false result with it, so a bundle is
    // not taken into the slots on this path.
    const juce::String bundleInPresetsText =
        "You are importing one or more Preset-Cab Bundles.\n\nBrek-Mange:Presets ignores bundled Cabs.";
    const juce::String bundleInCabsText =
        "You are importing one or more Preset-Cab Bundles.\n\nBrek-Mange:Cabs ignores bundled Presets.";
    const juce::String tooFewTargetsText = "Unable to complete the drop operation.\nThe number of dragged items is "
                                           "greater than the available target items.";
    const juce::String unsavedText = "There are unsaved modifications pending.\nAll modifications must be saved "
                                     "before exporting presets or cabs.";

    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        const auto* b = static_cast<const juce::uint8*> (block.getData());
        return Bytes (b, b + block.getSize());
    }

    juce::MemoryBlock blockOf (const Bytes& bytes)
    {
        // MemoryBlock copies the bytes, so the block stays valid after a temporary vector passed
        // in here is gone.
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    // A whole preset has 4096 words, which is 64 data messages of 64 words. Passing 63 * 64 = 4032
    // leaves out one message and still gives a stream that parses.
    Bytes preset (const char* name = "Crunch Lead", juce::uint8 model = xj5, size_t words = 4096)
    {
        return PresetDumps::presetDump (model, PresetDumps::patternWords (words, name));
    }

    Bytes cab (const juce::String& name, juce::uint8 model = xj5)
    {
        // Converted to Bytes so that dumps can be joined with operator+, as bundle() and the
        // two-cab case do.
        return bytesOf (IRFixture::cabDump (name, std::vector<float> (64, 0.25f), model));
    }

    // A cab of a model that stores no cabinet responses: the XJ5's messages under that model's byte.
    Bytes foreignCab()
    {
        juce::MemoryBlock out;
        ReplaceModelInSysex (blockOf (cab ("Foreign")), qn6, out);
        return bytesOf (out);
    }

    // Carries no name of its own to show: once loaded, the slot reads "EMPTY" whatever the browser
    // entry was called.
    Bytes emptyCab()
    {
        return bytesOf (IRFixture::emptyCabDump (xj5));
    }

    Bytes systemBank()
    {
        // The preset behind the header is whole and would be accepted alone, so the refusal shows
        // that the system message in front decides.
        return framed ({ xj5, SYSEX_SYSTEM_DATA_START, 0, 0 }) + preset();
    }

    Bytes bundle()
    {
        // Holds one preset and two cabs, so either mode finds data of its own kind inside and must
        // still answer with its bundle text.
        return framed ({ xj5, SYSEX_PATCH_PLUS_CAB_DUMP, 0x05, 0x00 }) + preset() + cab ("Bundle L") + cab ("Bundle R");
    }

    // Twelve bytes of a RIFF/WAVE header with no chunks after them. The table gives the same bytes
    // to Room.WAV and notes.txt and expects different answers, so the extension decides, not the
    // content.
    const Bytes riff { 'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'A', 'V', 'E' };

    std::unique_ptr<BROWSER_DATA> entryOf (BROWSER_FILE_TYPE type, const juce::String& name, const Bytes& bytes)
    {
        auto entry = std::make_unique<BROWSER_DATA>();
        entry->fileType = type;
        entry->name = name;
        // Points to no file the tests create, so the data has to come from dump. Cases that
        // convert a file from disk overwrite filePath afterwards.
        entry->filePath = "/nowhere/" + name + ".syx";
        entry->dump = blockOf (bytes);
        return entry;
    }
} // namespace

// GoogleTest builds a new fixture object for each test, but the rows of a table inside one test
// share it. Recorded alerts therefore pile up from row to row unless a test clears them or
// compares counts.
struct BankManagerImport : BankManagerWindow
{
    juce::File write (const juce::String& name, const Bytes& bytes)
    {
        // Inputs get a folder of their own beside "out", so a listing of the export folder shows
        // exported files and not the test's inputs.
        auto file = folder.get().getChildFile ("in").getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    // Files dropped from the desktop onto a cell, as the cell and the list report them.
    void dropFiles (const juce::StringArray& paths, int target)
    {
        cell (target).filesDropped (paths, 1, 1);
        // Handles what the drop has posted to the message queue, so callers can check names, flags
        // and selection right away.
        TestGui::DispatchPendingMessages();
    }

    juce::File exportFolder()
    {
        auto out = folder.get().getChildFile ("out");
        out.createDirectory();
        return out;
    }

    // The selected slots exported: read from the device, then written as the scripted choosers answer.
    void exportSlots (std::initializer_list<int> slots)
    {
        // Set prompt.files before calling, because the choosers are answered while this runs. A
        // failed ASSERT here leaves only this helper; the calling test goes on with its own
        // checks.
        select (slots);
        window->HandleKeyExport();
        ASSERT_TRUE (settle());
    }

    juce::MemoryBlock devicePreset (int number)
    {
        // Builds the expected file content straight from the device's memory, bypassing the
        // window. The slot number is split into a bank and a place in it: 130 gives 130 / 128 = 1
        // and 130 % 128 = 2.
        return SimulatedXJ5::presetStream (number / 128, number % 128, device.presetData (number));
    }

    juce::String numberText (int slot)
    {
        juce::String number, text;
        cell (slot).GetCellText (number, text);
        // Trimmed because the number goes into file names without the padding a cell may show
        // around it.
        return number.trim();
    }

    std::vector<juce::String> filesIn (const juce::File& dir)
    {
        std::vector<juce::String> names;
        for (const auto& file : dir.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            names.push_back (file.getFileName());
        // The order of a directory listing depends on the file system, so the names are sorted to
        // compare with a fixed list.
        std::sort (names.begin(), names.end());
        return names;
    }
};

//==============================================================================
TEST_F (BankManagerImport, TheAcceptanceTestTakesOnlyWholeCompatibleDataOfTheModeAndNamesWhyItRefusesTheRest)
{
    struct Case
    {
        BANK_TYPE mode;
        const char* file;
        Bytes bytes;
        // Tells the check that the file is one of several, which changes the wording: a cab in
        // preset slots gives multiNotPresetsText when true and cabInPresetsText when false. A
        // system bank gets the same text either way.
        bool multi;
        juce::String refusal; // the start of the alert's text; empty: accepted without a word
    };
    // Rows that differ in one field show what decides. Two presets in one file are sent to the
    // browser, but two cabs in one file are just unsupported. Extensions match in any letter case
    // (Room.WAV, Plate.Ir), and the browser hint for them appears only in cab slots. The 2048-word
    // preset of the older model is refused for its model, not for its length.
    const Case cases[] = {
        // Preset slots
        { BANK_TYPE_PRESETS, "A.syx", preset(), false, {} },
        { BANK_TYPE_PRESETS, "A.syx", preset(), true, {} },
        { BANK_TYPE_PRESETS, "system.syx", systemBank(), false, systemBankText },
        { BANK_TYPE_PRESETS, "system.syx", systemBank(), true, systemBankText },
        { BANK_TYPE_PRESETS, "cab.syx", cab ("Room"), true, multiNotPresetsText },
        { BANK_TYPE_PRESETS, "cab.syx", cab ("Room"), false, cabInPresetsText },
        { BANK_TYPE_PRESETS, "bundle.syx", bundle(), false, bundleInPresetsText },
        { BANK_TYPE_PRESETS, "bundles.syx", bundle() + bundle(), false, bundleInPresetsText },
        { BANK_TYPE_PRESETS, "old.syx", preset ("Old Lead", brekvoxII, 2048), false,
          "Unable to import.\nThe selected file contains data for the Brekvox II and is not compatible with this "
          "firmware." },
        { BANK_TYPE_PRESETS, "bank.syx", preset ("One") + preset ("Two"), false, useBrowserText },
        // 63 data messages whose word count and XOR agree: it parses, but it is no whole preset.
        { BANK_TYPE_PRESETS, "short.syx", preset ("Short", xj5, 63 * 64), false, unsupportedText },
        { BANK_TYPE_PRESETS, "Room.WAV", riff, false, unsupportedText },
        { BANK_TYPE_PRESETS, "empty.syx", {}, false, unsupportedText },
        // Cab slots
        { BANK_TYPE_CABS, "cab.syx", cab ("Room"), false, {} },
        { BANK_TYPE_CABS, "cab.syx", cab ("Room"), true, {} },
        { BANK_TYPE_CABS, "old-cab.syx", cab ("Old Room", brekvoxII), false, {} },
        { BANK_TYPE_CABS, "system.syx", systemBank(), true, systemBankText },
        { BANK_TYPE_CABS, "A.syx", preset(), true, multiNotCabsText },
        { BANK_TYPE_CABS, "A.syx", preset(), false, presetInCabsText },
        { BANK_TYPE_CABS, "bundle.syx", bundle(), false, bundleInCabsText },
        { BANK_TYPE_CABS, "Room.WAV", riff, false, useBrowserText },
        { BANK_TYPE_CABS, "Plate.Ir", Bytes (64, 0x41), false, useBrowserText },
        { BANK_TYPE_CABS, "Plate.irx", Bytes (64, 0x41), false, useBrowserText },
        { BANK_TYPE_CABS, "notes.txt", riff, false, unsupportedText },
        { BANK_TYPE_CABS, "foreign.syx", foreignCab(), false, unsupportedText },
        { BANK_TYPE_CABS, "cabs.syx", cab ("One") + cab ("Two"), false, unsupportedText },
    };

    // The window is opened once per mode and then takes all rows of that mode, since the mode
    // decides which data is welcome.
    for (const auto mode : { BANK_TYPE_PRESETS, BANK_TYPE_CABS })
    {
        if (mode == BANK_TYPE_PRESETS)
            openPresets();
        else
            openCabs();

        for (const auto& c : cases)
        {
            if (c.mode != mode)
                continue;
            const auto what =
                juce::String (mode == BANK_TYPE_CABS ? "cabs, " : "presets, ") + c.file + (c.multi ? ", multi" : "");
            // Alerts of earlier rows are still in the list, so each row counts from here: an
            // accepted file adds none, a refused one adds exactly one.
            const size_t before = prompt.shown.size();
            // No file is written under "/in", so the verdict can rest only on the name and the
            // block passed in.
            const bool accepted = window->VerifySysexDataAndWarn (juce::File ("/in/" + juce::String (c.file)),
                                                                  blockOf (c.bytes), c.multi);

            EXPECT_EQ (accepted, c.refusal.isEmpty()) << what;
            if (c.refusal.isEmpty())
            {
                EXPECT_EQ (prompt.shown.size(), before) << what;
                continue;
            }
            // Must be an ASSERT: the next lines call back(), which is undefined on an empty list.
            ASSERT_EQ (prompt.shown.size(), before + 1) << what;
            EXPECT_TRUE (prompt.shown.back().text.startsWith (c.refusal)) << what << ": " << prompt.shown.back().text;
            EXPECT_EQ (prompt.shown.back().title, "Brek-Manage") << what;
        }
    }
}

//==============================================================================
TEST_F (BankManagerImport, LoadingAnEntryShowsTheNameItsDataCarriesAndMarksTheSlotReplaced)
{
    // A real file is needed because the WAV entry below has an empty dump and its samples are read
    // from filePath.
    const auto wav = folder.get().getChildFile ("Small Room.wav");
    ASSERT_TRUE (IRFixture::writeWav (wav, 44100.0, 16, { std::vector<float> (32, 0.1f) }));

    struct Case
    {
        BANK_TYPE mode;
        std::unique_ptr<BROWSER_DATA> entry;
        juce::String shown;
    };
    // Covers three sources of the shown name: the preset's own data, the fixed "EMPTY" of an empty
    // cab and, for a WAV, the entry's name. "listed name" must not show up in the first two.
    Case cases[3];
    cases[0] = { BANK_TYPE_PRESETS, entryOf (BROWSER_FILE_PRESET_SYSEX, "listed name", preset ("Crunch Lead")),
                 "Crunch Lead" };
    cases[1] = { BANK_TYPE_CABS, entryOf (BROWSER_FILE_CAB_SYSEX, "listed name", emptyCab()), "EMPTY" };
    cases[2] = { BANK_TYPE_CABS, entryOf (BROWSER_FILE_WAV_MONO, "Small Room", {}), "Small Room" };
    cases[2].entry->filePath = wav.getFullPathName();

    for (auto& c : cases)
    {
        if (c.mode == BANK_TYPE_PRESETS)
            openPresets();
        else
            openCabs();

        EXPECT_TRUE (window->LoadDataIntoCell (c.entry.get(), 7)) << c.shown;
        EXPECT_EQ (name (7), c.shown);
        EXPECT_EQ (flags (7), (juce::uint32) BANK_FLAG_REPLACED) << c.shown;
        EXPECT_EQ (mark (7), CELL_MODIFIED) << c.shown;
        juce::String modelName;
        // Asks the bank manager as well as the cell, so the shown name and the stored one cannot
        // drift apart unnoticed.
        window->GetBankManager().GetName (7, modelName);
        EXPECT_EQ (modelName, c.shown);
        // GoogleTest evaluates the streamed part only when the check fails, and then the list has
        // an element, so front() is valid.
        EXPECT_TRUE (prompt.shown.empty()) << c.shown << ": " << prompt.shown.front().text;
    }

    // A cab of another model is re-addressed for this one and keeps its name.
    auto old = entryOf (BROWSER_FILE_CAB_SYSEX, "x", cab ("Old Room", brekvoxII));
    // Relies on the last case above having left the window in cab mode.
    ASSERT_TRUE (window->LoadDataIntoCell (old.get(), 8));
    juce::MemoryBlock dump;
    ASSERT_TRUE (window->GetBankManager().GetMemoryBlock (8, dump));
    juce::uint8 model = 0;
    ASSERT_TRUE (ParseModelFromSysex (dump, model));
    EXPECT_EQ (model, xj5);
    EXPECT_EQ (name (8), "Old Room");

    // Valid slots run from 0 to GetCellCount() - 1. A null entry and the first index past the end
    // are both turned down with false.
    EXPECT_FALSE (window->LoadDataIntoCell (nullptr, 9));
    EXPECT_FALSE (window->LoadDataIntoCell (old.get(), window->GetCellCount()));
}

// A failed load must leave slot 4 as it was: same name, no flags, no mark and no dump, with
// exactly one alert that gives the reason.
TEST_F (BankManagerImport, AnEntryThatDoesNotConvertLoadsNothingAndTheUserIsToldWhy)
{
    const auto irFile = folder.get().getChildFile ("Plate.ir");
    const auto body = IRFixture::irBody ("Plate", std::vector<float> (8, 0.5f), 8, false);
    // The same body is on disk and in the entry's dump, so the result does not depend on which of
    // the two is read.
    irFile.replaceWithData (body.getData(), body.getSize());

    struct Case
    {
        const char* what;
        BANK_TYPE mode;
        std::unique_ptr<BROWSER_DATA> entry;
        const char* reason; // a part of the alert's text
    };
    Case cases[4];
    // No cipher key is set: the ".ir" body cannot be read.
    cases[0] = { "an .ir without the key", BANK_TYPE_CABS, entryOf (BROWSER_FILE_IR, "Plate", bytesOf (body)),
                 "cipher key" };
    cases[0].entry->filePath = irFile.getFullPathName();
    // The loader is called here without the acceptance test in front, so it has to notice by
    // itself that 4032 of 4096 words are not a whole preset.
    cases[1] = { "a cut preset", BANK_TYPE_PRESETS,
                 entryOf (BROWSER_FILE_PRESET_SYSEX, "Short", preset ("Short", xj5, 63 * 64)), "incomplete" };
    cases[2] = { "a preset in cab slots", BANK_TYPE_CABS, entryOf (BROWSER_FILE_PRESET_SYSEX, "Lead", preset()),
                 "no single user cab" };
    // Keeps the path from entryOf, where no file exists. The alert has to mention "Gone" so the
    // user can tell which entry failed.
    cases[3] = { "a missing WAV", BANK_TYPE_CABS, entryOf (BROWSER_FILE_WAV_LEFT, "Gone", {}), "Gone" };

    for (auto& c : cases)
    {
        if (c.mode == BANK_TYPE_PRESETS)
            openPresets();
        else
            openCabs();
        const auto before = name (4);
        // Without this, alerts from the case before would be counted in the check for exactly one.
        prompt.shown.clear();

        EXPECT_FALSE (window->LoadDataIntoCell (c.entry.get(), 4)) << c.what;
        EXPECT_EQ (name (4), before) << c.what;
        EXPECT_EQ (flags (4), 0u) << c.what;
        EXPECT_EQ (mark (4), CELL_UNCHANGED) << c.what;
        // Nothing half converted may stay in the model, where the slot would then have a dump but
        // no mark.
        EXPECT_FALSE (window->GetBankManager().HasMemoryBlock (4)) << c.what;
        ASSERT_EQ (prompt.shown.size(), 1u) << c.what;
        EXPECT_TRUE (prompt.shown.front().text.contains (c.reason)) << c.what << ": " << prompt.shown.front().text;
    }
}

//==============================================================================
TEST_F (BankManagerImport, DroppedFilesAreAllCheckedBeforeAnyIsLoadedAndAnUnreadableOneKeepsItsSlot)
{
    const auto first = write ("a.syx", preset ("First"));
    const auto cabFile = write ("b.syx", cab ("Room"));
    const auto third = write ("c.syx", preset ("Third"));
    // Only the path exists. The drop accepts it among the others and finds out on reading that
    // there is nothing there.
    const auto missing = folder.get().getChildFile ("in").getChildFile ("b-missing.syx");

    struct Case
    {
        const char* what;
        juce::StringArray files;
        int target;
        juce::String refusal;                             // empty: none
        std::vector<std::pair<int, juce::String>> loaded; // slot, name shown; these cells end selected
        std::vector<int> unchanged;
    };
    // A drop on last - 1 has two slots left, last - 1 and last, so three files are one too many.
    // The same path given twice counts as two files.
    const int last = SimulatedXJ5::presetCount - 1;
    // Files go to the target slot plus their position in the list. In the third case the missing
    // file has position 1, so slot 11 stays as it was and the third file lands in 10 + 2 = 12
    // instead of moving up.
    const Case cases[] = {
        { "three files on the second-to-last slot",
          { first.getFullPathName(), third.getFullPathName(), first.getFullPathName() },
          last - 1,
          tooFewTargetsText,
          {},
          { last - 1, last } },
        { "a preset and a cab",
          { first.getFullPathName(), cabFile.getFullPathName() },
          5,
          multiNotPresetsText,
          {},
          { 5, 6 } },
        { "a missing file between two presets",
          { first.getFullPathName(), missing.getFullPathName(), third.getFullPathName() },
          10,
          {},
          { { 10, "First" }, { 12, "Third" } },
          { 11 } },
    };

    for (const auto& c : cases)
    {
        openPresets();
        // An alert left over from the previous case could otherwise satisfy this case's check or
        // break the one for silence.
        prompt.shown.clear();
        std::map<int, juce::String> before;
        for (const int slot : c.unchanged)
            before[slot] = name (slot);

        dropFiles (c.files, c.target);

        if (c.refusal.isEmpty())
            EXPECT_TRUE (prompt.shown.empty()) << c.what;
        else
            EXPECT_TRUE (shows (c.refusal)) << c.what;
        for (const auto& [slot, shown] : c.loaded)
        {
            EXPECT_EQ (name (slot), shown) << c.what;
            EXPECT_EQ (flags (slot), (juce::uint32) BANK_FLAG_REPLACED) << c.what;
            EXPECT_TRUE (cell (slot).IsSelected()) << c.what;
        }
        // In the mixed drop slot 5 was due a valid preset. Finding it untouched shows that the cab
        // behind it stopped the whole drop before the first load.
        for (const int slot : c.unchanged)
        {
            EXPECT_EQ (name (slot), before[slot]) << c.what << ", slot " << slot;
            EXPECT_EQ (flags (slot), 0u) << c.what << ", slot " << slot;
            EXPECT_FALSE (cell (slot).IsSelected()) << c.what << ", slot " << slot;
        }
        // Guards the cells not listed in the case: nothing else may be selected, and after a
        // refusal the count must be 0.
        EXPECT_EQ (list().GetSelectedCellCount(), (int) c.loaded.size()) << c.what;
    }
}

TEST_F (BankManagerImport, AFileAboveTheSizeCapIsRefusedUnread)
{
    // A whole preset followed by zeros up to past the cap.
    auto big = write ("Big.syx", preset ("Big"));
    // One byte over the cap is enough. The front is still a whole preset under a .syx name, so
    // neither of these can be the reason for the refusal. The cast comes before the + 1, so the
    // sum is done in the wide type.
    std::filesystem::resize_file (big.getFullPathName().toStdString(),
                                  (std::uintmax_t) BrowserWorkerThread::maxSysexFileBytes + 1);
    openPresets();

    dropFiles ({ big.getFullPathName() }, 3);

    EXPECT_TRUE (shows (unsupportedText));
    EXPECT_EQ (flags (3), 0u);
}

TEST_F (BankManagerImport, ImportLoadsTheChosenFileIntoTheSelectedSlotAndRemembersItsFolder)
{
    // The upper-case extension has to be accepted just like .syx.
    const auto file = write ("Chosen.SYX", cab ("Chosen Cab"));
    openCabs();
    select ({ 9 });
    prompt.files = { file };

    window->HandleKeyImport();

    ASSERT_EQ (prompt.choosersShown.size(), 1u);
    EXPECT_EQ (prompt.choosersShown[0], "Import User Cab");
    EXPECT_EQ (name (9), "Chosen Cab");
    EXPECT_EQ (flags (9), (juce::uint32) BANK_FLAG_REPLACED);
    // The folder is stored with a trailing slash, which getFullPathName() does not give, so it is
    // added for the comparison.
    EXPECT_EQ (settings.mruDirImport, file.getParentDirectory().getFullPathName() + "/");

    // Cancelled: nothing changes.
    prompt.files = { juce::File() };
    // A slot without flags is selected, so a load that wrongly went ahead would be visible in it.
    select ({ 10 });
    const auto before = name (10);
    window->HandleKeyImport();
    EXPECT_EQ (name (10), before);
    EXPECT_EQ (flags (10), 0u);
}

//==============================================================================
TEST_F (BankManagerImport, TwoSlotsAreReadFreshFromTheDeviceAndWrittenUnderUniqueNames)
{
    openPresets();
    const auto out = exportFolder();
    // The name an exported file gets when it is free: number label, underscore, shown name, with
    // ".syx" added by the caller.
    const auto plain = [&] (int slot) { return numberText (slot) + "_" + name (slot); };
    // The first slot's plain name is taken already.
    out.getChildFile (plain (4) + ".syx").replaceWithText ("keep");
    // A dump in the model would be stale: the export reads the device.
    window->GetBankManager().SetMemoryBlock (4, blockOf (preset ("Stale")), false);
    // With several slots the chooser asks once for a folder and the window builds the file names.
    // With a single slot it asks for the file itself, as in the next test.
    prompt.files = { out };

    exportSlots ({ 4, 7 });

    EXPECT_EQ (prompt.choosersShown, std::vector<juce::String> { "Export Preset" });
    EXPECT_EQ (out.getChildFile (plain (4) + ".syx").loadFileAsString(), "keep");
    juce::MemoryBlock written4, written7;
    // The taken name is not overwritten; a counter goes in before the extension.
    ASSERT_TRUE (out.getChildFile (plain (4) + "(1).syx").loadFileAsData (written4));
    ASSERT_TRUE (out.getChildFile (plain (7) + ".syx").loadFileAsData (written7));
    EXPECT_EQ (written4, devicePreset (4));
    EXPECT_EQ (written7, devicePreset (7));
    // Dumps read for an export do not stay in the model afterwards, and the stale one planted in
    // slot 4 is gone too.
    EXPECT_FALSE (window->GetBankManager().HasMemoryBlock (4));
    EXPECT_FALSE (window->GetBankManager().HasMemoryBlock (7));
    // One message for the whole export, not one for each file.
    EXPECT_EQ (shell.bubbles.size(), 1u);
    EXPECT_EQ (shell.bubbles.back().first, "Export complete.");
    EXPECT_EQ (settings.mruDirectory, out.getFullPathName() + "/");
}

TEST_F (BankManagerImport, OneSlotIsProposedWithItsExtensionAndANameWithoutItGetsIt)
{
    openPresets();
    const auto out = exportFolder();
    settings.mruDirectory = out.getFullPathName();
    juce::String number, text;
    // Read first because SetCellText takes number and name together, and the number has to stay as
    // it is.
    cell (6).GetCellText (number, text);
    // The name holds separators and a step to the parent folder. Used as it stands it would lead
    // out of the export folder, so the proposal must still have that folder as its direct parent.
    cell (6).SetCellText (number, "../Up/And:Out");
    out.getChildFile ("Taken.syx").replaceWithText ("keep");
    // The first answer lacks the extension and its appended name exists: the chooser asks again.
    prompt.files = { out.getChildFile ("Taken"), out.getChildFile ("Mine") };

    exportSlots ({ 6 });

    ASSERT_EQ (prompt.chooserStarts.size(), 2u);
    const auto proposal = prompt.chooserStarts[0];
    EXPECT_EQ (proposal.getParentDirectory(), out);
    EXPECT_TRUE (proposal.getFileName().startsWith (numberText (6) + "_")) << proposal.getFileName();
    EXPECT_TRUE (proposal.getFileName().endsWith (".syx")) << proposal.getFileName();
    // The second chooser starts from the completed name: "Taken" became "Taken.syx", which exists.
    // The next answer, "Mine", becomes "Mine.syx", which is free, and is written.
    EXPECT_EQ (prompt.chooserStarts[1], out.getChildFile ("Taken.syx"));
    EXPECT_EQ (out.getChildFile ("Taken.syx").loadFileAsString(), "keep");
    juce::MemoryBlock written;
    ASSERT_TRUE (out.getChildFile ("Mine.syx").loadFileAsData (written));
    EXPECT_EQ (written, devicePreset (6));
    // The full listing also rules out stray files named "Taken" or "Mine" without the extension.
    EXPECT_EQ (filesIn (out), (std::vector<juce::String> { "Mine.syx", "Taken.syx" }));
}

TEST_F (BankManagerImport, ExportWithUnsavedChangesReadsNothing)
{
    openPresets();
    // The change is in slot 20 while slot 4 is exported: one pending change in another slot is
    // enough to block the export.
    window->GetBankManager().SetName (20, "Changed", true);
    const auto heard = device.received().size();

    exportSlots ({ 4 });

    EXPECT_TRUE (shows (unsavedText));
    // An unchanged count shows that the refusal came before any request went out to the device.
    EXPECT_EQ (device.received().size(), heard);
    EXPECT_TRUE (prompt.choosersShown.empty());
}

TEST_F (BankManagerImport, AWriteThatFailsStopsTheExportAndKeepsTheFilesWrittenBefore)
{
    openPresets();
    // So deep a folder that the second slot's long name passes the length a path may have.
    auto deep = folder.get();
    constexpr int folderLength = 4000; // the limit is 4095 bytes
    const auto length = [&] { return deep.getFullPathName().length(); };
    // Each step adds a separator and 200 characters. From a start of 40, nineteen steps give 40 +
    // 19 * 201 = 3859, and the last folder gets 4000 - 3859 - 1 = 140 characters, which makes
    // exactly 4000. No single folder name is longer than 200.
    while (length() + 201 < folderLength)
        deep = deep.getChildFile (juce::String::repeatedString ("d", 200));
    if (const int rest = folderLength - length() - 1; rest > 0)
        deep = deep.getChildFile (juce::String::repeatedString ("d", rest));
    ASSERT_TRUE (deep.createDirectory().wasOk());
    juce::String number, text;
    cell (5).GetCellText (number, text);
    // Folder 4000, separator 1, underscore 1, name 90 and ".syx" 4 make 4096 before the number is
    // even added, which is over the limit. The short name of slot 3 still fits.
    cell (5).SetCellText (number, juce::String::repeatedString ("n", 90));
    prompt.files = { deep };

    exportSlots ({ 3, 5, 8 });

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
    EXPECT_TRUE (prompt.shown[0].text.startsWith (deep.getFullPathName())) << prompt.shown[0].text;
    // Slot 3 was written before the failure and stays. Slot 8 would have fitted but is missing, so
    // the export ended at slot 5.
    EXPECT_EQ (filesIn (deep), std::vector<juce::String> { numberText (3) + "_" + name (3) + ".syx" });
    EXPECT_TRUE (shell.bubbles.empty());
    // The chosen folder is remembered even though the export did not finish.
    EXPECT_EQ (settings.mruDirectory, deep.getFullPathName() + "/");
}

//==============================================================================
TEST_F (BankManagerImport, AWavLoadedIntoACabSlotIsOnTheDeviceAfterSave)
{
    const auto wav = folder.get().getChildFile ("Hall.wav");
    ASSERT_TRUE (
        IRFixture::writeWav (wav, 48000.0, 24, { std::vector<float> (64, 0.2f), std::vector<float> (64, -0.2f) }));
    openCabs();
    auto entry = entryOf (BROWSER_FILE_WAV_RIGHT, "Hall R", {});
    entry->filePath = wav.getFullPathName();
    ASSERT_TRUE (window->LoadDataIntoCell (entry.get(), 11));
    // Fetched before saving, as the reference for what the device should receive.
    juce::MemoryBlock loaded;
    ASSERT_TRUE (window->GetBankManager().GetMemoryBlock (11, loaded));

    // Saving asks for confirmation, so the answer has to be ready before the button is handled.
    prompt.answers = { true };
    window->GetEngine().HandleSaveButton();
    ASSERT_TRUE (settle());

    const auto words = device.uploadedCabinet (11);
    // Must hold before the words are parsed through a raw pointer, which carries no length.
    ASSERT_EQ (words.size(), (size_t) IR_CAB_WORDS);
    juce::String stored;
    ASSERT_TRUE (IR_ParseNameFromUint (words.data(), stored));
    EXPECT_EQ (stored, "Hall R");
    // The unpacker writes through a bare pointer, so the buffer must have its full size of
    // IR_CAB_WORDS beforehand.
    std::vector<juce::uint32> sent ((size_t) IR_CAB_WORDS);
    juce::uint16 number = 0;
    ASSERT_TRUE (IR_UnpackSysexToUint (loaded, sent.data(), &number));
    EXPECT_EQ (words, sent);
    // The mark moves on from CELL_MODIFIED to CELL_SAVED once the upload is through.
    EXPECT_EQ (mark (11), CELL_SAVED);
}
