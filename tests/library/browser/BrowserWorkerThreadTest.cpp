/*
 * Runs the browser's scan thread over files made for each test and compares the records it hands
 * over with what the files should give. run() sets the device version, bank type and paths before
 * it starts the thread and then waits for its end, so the records are read when the scan is over.
 * GetBrowserData passes the records to the caller, which must delete them; take() does so after
 * copying the compared parts. Two tests start the thread themselves in order to interrupt it, and
 * the last one compares records in memory without a scan.
 */
#include "library/browser/BrowserWorkerThread.h"
#include "library/browser/BrowserDataSort.h"

#include "device/protocol/SysexTestSupport.h"
#include "library/irconvert/IRFixtures.h"
#include "library/translator/PresetDumps.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

// Every scan runs the real thread over files written into a temporary folder: presets written out from the
// message tables, cabs, ".ir" bodies and WAV files made by the impulse-response fixtures.

using SysexTest::Bytes;
using SysexTest::framed;
using SysexTest::operator+;

namespace
{
    constexpr juce::uint8 xj5 = 8;

    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        const auto* b = static_cast<const juce::uint8*> (block.getData());
        return Bytes (b, b + block.getSize());
    }

    juce::MemoryBlock blockOf (const Bytes& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    Bytes cab (const juce::String& name, juce::uint8 model = xj5)
    {
        return bytesOf (IRFixture::cabDump (name, std::vector<float> (64, 0.25f), model));
    }

    Bytes emptyCab()
    {
        return bytesOf (IRFixture::emptyCabDump (xj5));
    }

    // The messages of a stream without its `index`th message.
    Bytes withoutMessage (const Bytes& stream, size_t index)
    {
        // Joins the other messages in their old order, so the result stays a well-formed stream
        // with one gap.
        const auto messages = SysexTest::messagesOf (blockOf (stream));
        Bytes out;
        for (size_t i = 0; i < messages.size(); ++i)
            if (i != index)
                out = out + messages[i];
        return out;
    }

    Bytes preset (const char* name = "Crunch Lead", juce::uint8 model = xj5, size_t words = 4096)
    {
        // A data message carries 64 words, so the default 4096 words make 64 of them. With the
        // start and end message a preset is 66 messages long, the number the tests below count
        // with.
        return PresetDumps::presetDump (model, PresetDumps::patternWords (words, name));
    }

    // Three presets; the second has a blank name, the third one that starts with a control character.
    Bytes presetBank()
    {
        // The third literal is split after \x01 because a hex escape takes in the hex digits that
        // follow it, and A is one.
        return preset ("Clean") + preset ("")
               + preset ("\x01"
                         "AAAA");
    }

    Bytes bundle()
    {
        // An opening message, one preset and two cabs: the same file gives one record in preset
        // mode and two in cab mode.
        return framed ({ xj5, SYSEX_PATCH_PLUS_CAB_DUMP, 0x05, 0x00 }) + preset() + cab ("Bundle L") + cab ("Bundle R");
    }

    // The parts of a record the tests compare, kept after the record itself is deleted. The path
    // is cut to the file's name, which leaves out the temporary folder.
    struct Listed
    {
        BROWSER_FILE_TYPE type;
        juce::String name;
        juce::String file; // the file's name
        bool operator== (const Listed& other) const
        {
            return std::tie (type, name, file) == std::tie (other.type, other.name, other.file);
        }
    };

    // Found by gtest through the argument's type, so a failed comparison prints readable records
    // instead of raw bytes.
    void PrintTo (const Listed& l, std::ostream* os)
    {
        *os << "{" << (int) l.type << ", \"" << l.name << "\", " << l.file << "}";
    }

    // The thread's type is a parameter so that a test can put in one with its own way of opening
    // files.
    template <class Thread = BrowserWorkerThread>
    struct BasicScan
    {
        // Declared before the thread and therefore destroyed after it, so the folder is still
        // there while the thread's destructor runs.
        TempFolder temp;
        Thread thread;

        juce::File write (const juce::String& relativePath, const Bytes& bytes)
        {
            auto file = temp.get().getChildFile (relativePath);
            // Lets a path such as "presets/bank.syx" be written without making its folder first.
            file.getParentDirectory().createDirectory();
            file.replaceWithData (bytes.data(), bytes.size());
            return file;
        }

        void
        run (BANK_TYPE type, bool banks, const juce::StringArray& paths, juce::uint8 model = xj5, bool recursive = true)
        {
            QORSysexMsg::PAYLOAD_QUERY_VERSION version;
            version.model = model;
            thread.SetConnectedDeviceVersion (version);
            thread.SetBankType (type);
            // The two flags change places here: run() takes banks before recursive, SetFileNames
            // the other way round. Both are bool, so the compiler would not notice a mix-up.
            thread.SetFileNames (paths, recursive, banks);
            thread.startThread();
            // Waits up to 20 seconds. A failed assertion leaves run() only, and the calling test
            // goes on.
            ASSERT_TRUE (thread.waitForThreadToExit (20000));
        }

        void run (BANK_TYPE type, bool banks) { run (type, banks, { temp.get().getFullPathName() }); }

        // The records taken over, in the order made, with their dumps freed.
        std::vector<Listed> take (std::vector<juce::uint32>* sequence = nullptr)
        {
            juce::Array<BROWSER_DATA*> records;
            // The thread gives the records up here, so a second take() without a new scan finds
            // none and the loop below must delete them.
            thread.GetBrowserData (records);
            std::vector<Listed> out;
            for (auto* r : records)
            {
                out.push_back ({ r->fileType, r->name, juce::File (r->filePath).getFileName() });
                // Appends to the caller's list, so one list can gather the numbers of several
                // scans.
                if (sequence != nullptr)
                    sequence->push_back (r->addSequence);
                delete r;
            }
            return out;
        }

        // The same sorted by file and name: a folder walk has no fixed order.
        std::vector<Listed> takeSorted()
        {
            auto out = take();
            std::sort (out.begin(), out.end(),
                       [] (const Listed& a, const Listed& b)
                       { return std::tie (a.file, a.name, a.type) < std::tie (b.file, b.name, b.type); });
            return out;
        }
    };

    using Scan = BasicScan<>;

    // A file system in which some listed files cannot be opened when the scan comes to read them: one is
    // deleted just before (as by another program between listing and reading), one refuses to open.
    struct FickleFilesThread : BrowserWorkerThread
    {
        // The -1 waits without a time limit, so the thread is left to end by itself and is not
        // killed part way through a file.
        ~FickleFilesThread() override { stopThread (-1); } // the scan calls OpenFile: it ends before this goes

        std::unique_ptr<juce::InputStream> OpenFile (const juce::File& file) override
        {
            // The file is deleted and the base class then tries to open it, which gives the real
            // failure of a missing file. The "refused" case returns null although the file exists.
            if (file.getFileName().startsWith ("deleted"))
                file.deleteFile();
            if (file.getFileName().startsWith ("refused"))
                return nullptr;
            return BrowserWorkerThread::OpenFile (file);
        }
    };

    constexpr auto P = BROWSER_FILE_PRESET_SYSEX;
    constexpr auto C = BROWSER_FILE_CAB_SYSEX;
} // namespace

// The files are written once and scanned under four settings, so a file missing from a list is
// checked as much as one that is in it.
TEST (ThreadedBrowserScan, EachFileKindGivesTheRecordsOfTheModeAndTheBankSetting)
{
    Scan scan;
    const auto bank = presetBank();
    // The second preset of the bank loses one data message: its start and end are still there.
    const auto brokenBank = withoutMessage (bank, 66 + 30);

    scan.write ("A.SYX", preset());
    scan.write ("presets/bank.syx", bank);
    scan.write ("presets/broken-bank.syx", brokenBank);
    // 63 data messages whose word count and XOR agree: it parses, but it is no whole preset.
    scan.write ("presets/short.syx", preset ("Short", xj5, 63 * 64));
    // A whole preset of another model, with half the words; it appears in neither preset list,
    // while the cab of model 3 below is listed.
    scan.write ("presets/old.syx", preset ("Old Lead", 3, 2048));
    scan.write ("cabs/Room.syx", cab ("Room A"));
    scan.write ("cabs/Old.syx", cab ("Old Room", 3));
    scan.write ("cabs/Blank.syx", emptyCab());
    scan.write ("cabs/cabs.syx", cab ("Bank One") + cab ("Bank Two"));
    // The second cab loses its sixth message. "Whole" is still listed, but only with bank files
    // on: the damaged cab beside it makes the file a bank.
    scan.write ("cabs/broken-cabs.syx", cab ("Whole") + withoutMessage (cab ("Cut"), 5));
    scan.write ("bundle.syx", bundle());
    // Two bundles in one file are in none of the four lists, whereas a single bundle is in all of
    // them.
    scan.write ("bundles.syx", bundle() + bundle());
    // The message at the front decides: the file is left out although a valid preset follows it.
    scan.write ("system.syx", framed ({ xj5, SYSEX_SYSTEM_DATA_START, 0, 0 }) + preset());
    // The blanks at the end are trimmed for the list, and a name of nothing but blanks, as in the
    // next file, is shown as "EMPTY".
    scan.write ("Plate.ir", bytesOf (IRFixture::irBody ("Plate Hall  ", std::vector<float> (8, 0.5f), 8, false)));
    scan.write ("Nameless.IR", bytesOf (IRFixture::irBody ("   ", std::vector<float> (8, 0.5f), 8, false)));
    // This file and the next two have accepted extensions and unusable content. They must give no
    // record and must not end the scan.
    scan.write ("broken.ir", Bytes (20, 0x41));
    scan.write ("broken.syx", Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x77, 0x01 });
    scan.write ("broken.wav", Bytes (64, 0x52));
    // Valid preset bytes under another extension: in a folder the extension decides before the
    // content is looked at.
    scan.write ("notes.txt", preset());
    IRFixture::writeWav (scan.temp.get().getChildFile ("Room.wav"), 48000.0, 16, { std::vector<float> (32, 0.1f) });
    IRFixture::writeWav (scan.temp.get().getChildFile ("Wide.WAV"), 44100.0, 24,
                         { std::vector<float> (32, 0.1f), std::vector<float> (32, -0.1f) });
    // One channel gives one record and two give a left and a right one. Three fit neither form, so
    // the file gives none.
    IRFixture::writeWav (scan.temp.get().getChildFile ("Surround.wav"), 48000.0, 16,
                         { std::vector<float> (8), std::vector<float> (8), std::vector<float> (8) });

    // The blank name stays blank, and the one that starts with a control character becomes
    // "EMPTY". broken-bank.syx shows which is which: it lost its second preset, the blank one, and
    // still lists "EMPTY".
    const std::vector<Listed> presetsWithBanks = {
        { P, "Crunch Lead", "A.SYX" },     { P, "Crunch Lead", "bundle.syx" }, { P, "", "bank.syx" },
        { P, "Clean", "bank.syx" },        { P, "EMPTY", "bank.syx" },         { P, "Clean", "broken-bank.syx" },
        { P, "EMPTY", "broken-bank.syx" },
    };
    // Without bank files the banks drop out as a whole, not just after their first preset, while
    // the bundle stays because it holds a single preset.
    const std::vector<Listed> presetsAlone = { { P, "Crunch Lead", "A.SYX" }, { P, "Crunch Lead", "bundle.syx" } };
    const std::vector<Listed> cabsAlone = {
        { C, "EMPTY", "Blank.syx" },
        { C, "Old Room", "Old.syx" },
        { BROWSER_FILE_IR, "EMPTY", "Nameless.IR" },
        { BROWSER_FILE_IR, "Plate Hall", "Plate.ir" },
        { C, "Room A", "Room.syx" },
        { BROWSER_FILE_WAV_MONO, "Room", "Room.wav" },
        { BROWSER_FILE_WAV_LEFT, "Wide (L)", "Wide.WAV" },
        { BROWSER_FILE_WAV_RIGHT, "Wide (R)", "Wide.WAV" },
        { C, "Bundle L", "bundle.syx" },
        { C, "Bundle R", "bundle.syx" },
    };
    auto cabsWithBanks = cabsAlone;
    for (const Listed& l : { Listed { C, "Whole", "broken-cabs.syx" }, Listed { C, "Bank One", "cabs.syx" },
                             Listed { C, "Bank Two", "cabs.syx" } })
        cabsWithBanks.push_back (l);

    // Orders the expected lists by the same keys as takeSorted(), so they can be written above in
    // a readable order.
    const auto sorted = [] (std::vector<Listed> v)
    {
        std::sort (v.begin(), v.end(),
                   [] (const Listed& a, const Listed& b)
                   { return std::tie (a.file, a.name, a.type) < std::tie (b.file, b.name, b.type); });
        return v;
    };

    const struct
    {
        BANK_TYPE mode;
        bool banks;
        std::vector<Listed> expected;
    } cases[] = {
        { BANK_TYPE_PRESETS, true, presetsWithBanks },
        { BANK_TYPE_PRESETS, false, presetsAlone },
        { BANK_TYPE_CABS, true, cabsWithBanks },
        { BANK_TYPE_CABS, false, cabsAlone },
    };
    for (const auto& c : cases)
    {
        // The same thread object is started again for each setting. takeSorted() empties it in
        // between, so records do not carry over.
        scan.run (c.mode, c.banks);
        EXPECT_EQ (scan.takeSorted(), sorted (c.expected)) << "mode " << c.mode << ", bank files " << c.banks;
    }
}

TEST (ThreadedBrowserScan, RecordsKeepTheirOwnMessagesAndTheLastFileNamesTheBank)
{
    Scan scan;
    const auto bank = presetBank();
    const auto bankFile = scan.write ("bank.syx", bank);
    scan.run (BANK_TYPE_PRESETS, true, { bankFile.getFullPathName() });

    juce::String last;
    scan.thread.GetLastFileParsed (last);
    EXPECT_EQ (last, "bank.syx");

    juce::Array<BROWSER_DATA*> records;
    scan.thread.GetBrowserData (records);
    ASSERT_EQ (records.size(), 3);
    const auto messages = SysexTest::messagesOf (blockOf (bank));
    for (int i = 0; i < 3; ++i)
    {
        Bytes expected;
        // Record 0 must hold messages 0 to 65, record 1 messages 66 to 131 and record 2 messages
        // 132 to 197, byte for byte and without a neighbour's messages.
        for (size_t m = 0; m < 66; ++m)
            expected = expected + messages[(size_t) i * 66 + m];
        EXPECT_EQ (bytesOf (records[i]->dump), expected) << i;
        EXPECT_EQ (records[i]->filePath, bankFile.getFullPathName());
        // The records were taken over directly and not through take(), so they are freed here.
        delete records[i];
    }

    // By now the name is gone and the thread holds no records, so a caller that needs the bank's
    // name must keep it from the first call.
    scan.thread.GetLastFileParsed (last);
    EXPECT_TRUE (last.isEmpty());
    EXPECT_EQ (scan.thread.GetBrowserDataCount(), 0);
}

TEST (ThreadedBrowserScan, OnlyTheDevicesModelsAreListed)
{
    Scan scan;
    const auto presetFile = scan.write ("p.syx", preset()).getFullPathName();
    const auto oldPreset = scan.write ("old.syx", preset ("Old Lead", 3, 2048));
    const auto oldCab = scan.write ("c.syx", cab ("Old Room", 3)).getFullPathName();
    const auto wav = scan.temp.get().getChildFile ("m.wav");
    IRFixture::writeWav (wav, 48000.0, 16, { std::vector<float> (8, 0.1f) });

    // Presets and cabs are matched to the device by separate rules. A preset of model 3 is listed
    // for device 6 and not for 8, a cab of model 3 for 8 and not for 5. A WAV file names no model,
    // so in cab mode it is listed even for model 0.
    const struct
    {
        juce::uint8 model;
        BANK_TYPE mode;
        juce::String path;
        size_t expected;
    } cases[] = {
        { 8, BANK_TYPE_PRESETS, presetFile, 1 },
        { 8, BANK_TYPE_PRESETS, oldPreset.getFullPathName(), 0 }, // presets of model 3 are not the XJ5's
        { 6, BANK_TYPE_PRESETS, oldPreset.getFullPathName(), 1 },
        { 8, BANK_TYPE_CABS, oldCab, 1 }, // cabs of model 3 are
        { 5, BANK_TYPE_CABS, oldCab, 0 },
        { 0, BANK_TYPE_PRESETS, presetFile, 0 }, // no device has answered yet
        { 0, BANK_TYPE_CABS, wav.getFullPathName(), 1 },
        { 8, BANK_TYPE_PRESETS, wav.getFullPathName(), 0 },
        { 8, BANK_TYPE_PRESETS, scan.temp.get().getChildFile ("missing.syx").getFullPathName(), 0 },
    };
    for (const auto& c : cases)
    {
        scan.run (c.mode, true, { c.path }, c.model);
        EXPECT_EQ (scan.take().size(), c.expected) << "model " << (int) c.model << ", " << c.path;
    }
}

TEST (ThreadedBrowserScan, OversizedFilesAreRefusedUnread)
{
    Scan scan;
    // Valid content followed by padding: only the size tells them apart from files that are listed.
    const auto pad = [&] (const char* name, Bytes content, juce::int64 size)
    {
        auto file = scan.write (name, content);
        juce::FileOutputStream out (file);
        // One byte written at size - 1 makes the file exactly size bytes long and leaves the valid
        // content at its start.
        out.setPosition (size - 1);
        out.writeByte (0);
    };
    pad ("big.syx", preset(), BrowserWorkerThread::maxSysexFileBytes + 1);
    // Padded as well, but to 65536 bytes: it is listed, so padding alone is no reason for a
    // refusal.
    pad ("fits.syx", preset(), 64 * 1024);
    const auto ir = bytesOf (IRFixture::irBody ("Big", std::vector<float> (8, 0.5f), 8, false));
    pad ("big.ir", ir, BrowserWorkerThread::maxIrFileBytes + 1);
    // Exactly at the limit is still accepted; one byte more, as in the line above, is refused.
    pad ("fits.ir", ir, BrowserWorkerThread::maxIrFileBytes);

    scan.run (BANK_TYPE_PRESETS, true);
    EXPECT_EQ (scan.takeSorted(), (std::vector<Listed> { { P, "Crunch Lead", "fits.syx" } }));
    scan.run (BANK_TYPE_CABS, true);
    EXPECT_EQ (scan.takeSorted(), (std::vector<Listed> { { BROWSER_FILE_IR, "Big", "fits.ir" } }));
}

TEST (ThreadedBrowserScan, AWavThatCannotBeOpenedWhenReadIsSkippedAndTheScanGoesOn)
{
    BasicScan<FickleFilesThread> scan;
    // A folder walk has no fixed order, so "whole.wav" may be read before, between or after the
    // two that fail; it has to be listed in each case.
    for (const auto* name : { "deleted.wav", "refused.wav", "whole.wav" })
        ASSERT_TRUE (
            IRFixture::writeWav (scan.temp.get().getChildFile (name), 48000.0, 16, { std::vector<float> (8, 0.1f) }));

    scan.run (BANK_TYPE_CABS, true);
    EXPECT_EQ (scan.takeSorted(), (std::vector<Listed> { { BROWSER_FILE_WAV_MONO, "whole", "whole.wav" } }));
    // Shows that the scan really reached OpenFile for this file, so the failing path was taken.
    EXPECT_FALSE (scan.temp.get().getChildFile ("deleted.wav").exists());
}

TEST (ThreadedBrowserScan, LinkedFoldersAreFollowedOnceAndSubFoldersOnlyWhenRecursive)
{
    Scan scan;
    scan.write ("top.syx", preset());
    scan.write ("inner/deep.syx", preset());
    const auto inner = scan.temp.get().getChildFile ("inner");
    // Two loops: "back-to-top" leads from the inner folder to the outer one, and "self" leads from
    // the inner folder to itself. A walk that did not remember its folders would list files again
    // and again or not end.
    ASSERT_TRUE (scan.temp.get().createSymbolicLink (inner.getChildFile ("back-to-top"), false));
    ASSERT_TRUE (inner.createSymbolicLink (inner.getChildFile ("self"), false));

    scan.run (BANK_TYPE_PRESETS, true, { scan.temp.get().getFullPathName() }, xj5, true);
    EXPECT_EQ (scan.takeSorted(),
               (std::vector<Listed> { { P, "Crunch Lead", "deep.syx" }, { P, "Crunch Lead", "top.syx" } }));

    // Without recursion "deep.syx" drops out, although its folder lies inside the given one.
    scan.run (BANK_TYPE_PRESETS, true, { scan.temp.get().getFullPathName() }, xj5, false);
    EXPECT_EQ (scan.takeSorted(), (std::vector<Listed> { { P, "Crunch Lead", "top.syx" } }));
}

TEST (ThreadedBrowserScan, APathGivenDirectlyIsLoadedWhateverItsName)
{
    Scan scan;
    const auto file = scan.write ("preset.dump", preset());
    scan.run (BANK_TYPE_PRESETS, true, { file.getFullPathName() });
    EXPECT_TRUE (scan.take().empty()); // only the three extensions are read

    // The extension is matched without regard to case, here "Syx".
    const auto upper = scan.write ("folderless/B.Syx", preset());
    scan.run (BANK_TYPE_PRESETS, true, { upper.getFullPathName() });
    EXPECT_EQ (scan.take(), (std::vector<Listed> { { P, "Crunch Lead", "B.Syx" } }));
}

TEST (ThreadedBrowserScan, SequenceNumbersContinueAcrossScansAndHandOvers)
{
    Scan scan;
    const auto file = scan.write ("cabs.syx", cab ("One") + cab ("Two")).getFullPathName();

    std::vector<juce::uint32> numbers;
    scan.run (BANK_TYPE_CABS, true, { file });
    scan.take (&numbers);
    scan.run (BANK_TYPE_CABS, true, { file });
    // Drops records 2 and 3 unseen. Their numbers are not used again, so the third scan, which
    // reads the file twice, makes 4 to 7, and sorting by added order stays right across scans.
    scan.thread.DeleteBrowserData();
    scan.run (BANK_TYPE_CABS, true, { file, file });
    scan.take (&numbers);
    EXPECT_EQ (numbers, (std::vector<juce::uint32> { 0, 1, 4, 5, 6, 7 }));
}

TEST (ThreadedBrowserScan, AStoppedScanEndsEarlyAndKeepsWhatItMade)
{
    Scan scan;
    const auto wav = scan.temp.get().getChildFile ("m.wav");
    IRFixture::writeWav (wav, 48000.0, 16, { std::vector<float> (8, 0.1f) });
    juce::StringArray paths;
    // One small file listed 20000 times makes the scan long enough to interrupt without writing
    // many files.
    for (int i = 0; i < 20000; ++i)
        paths.add (wav.getFullPathName());

    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    version.model = xj5;
    scan.thread.SetConnectedDeviceVersion (version);
    scan.thread.SetBankType (BANK_TYPE_CABS);
    scan.thread.SetFileNames (paths, true, true);
    scan.thread.startThread();
    // Waits for a first record, so the stop comes after the scan has made something. The second
    // condition ends the loop if the thread finishes without a record.
    while (scan.thread.GetBrowserDataCount() == 0 && scan.thread.isThreadRunning())
        juce::Thread::yield();
    scan.thread.signalThreadShouldExit();
    ASSERT_TRUE (scan.thread.waitForThreadToExit (20000));

    const auto count = scan.thread.GetBrowserDataCount();
    EXPECT_GT (count, 0);
    // Fewer records than paths shows that the scan was cut short and did not simply run to its
    // end.
    EXPECT_LT (count, paths.size());
    EXPECT_EQ ((int) scan.take().size(), count);
}

TEST (ThreadedBrowserScan, DestroyingTheThreadStopsItsScan)
{
    TempFolder temp;
    const auto wav = temp.get().getChildFile ("m.wav");
    IRFixture::writeWav (wav, 48000.0, 16, { std::vector<float> (8, 0.1f) });
    juce::StringArray paths;
    for (int i = 0; i < 20000; ++i)
        paths.add (wav.getFullPathName());

    // Held by a pointer so the test can destroy it while the scan runs. No device version is set,
    // which is enough for WAV files in cab mode.
    auto thread = std::make_unique<BrowserWorkerThread>();
    thread->SetBankType (BANK_TYPE_CABS);
    thread->SetFileNames (paths, true, true);
    thread->startThread();
    thread.reset(); // must neither hang nor leave the thread running over freed state
    SUCCEED();
}

TEST (BrowserSort, NamesCompareNaturallyAndAddedOrderByNumber)
{
    BROWSER_DATA a, b;
    const struct
    {
        const char* first;
        const char* second;
        int expected;
    } names[] = {
        { "Lead 2", "Lead 10", -1 },
        { "lead", "LEAD", 0 },
        { "Amp", "bass", -1 },
        { "Room 9b", "Room 9a", 1 },
    };
    for (const auto& n : names)
    {
        a.name = n.first;
        b.name = n.second;
        // Only the sign of a comparison counts, so the result is cut to -1, 0 or 1 before it is
        // checked.
        EXPECT_EQ (juce::jlimit (-1, 1, BrowserDataSortByName::compareElements (&a, &b)), n.expected) << n.first;
    }
    // A missing record compares as equal on either side, so the comparison never reads through a
    // null pointer.
    EXPECT_EQ (BrowserDataSortByName::compareElements (&a, nullptr), 0);

    a.addSequence = 3;
    b.addSequence = 12;
    EXPECT_LT (BrowserDataSortByAdded::compareElements (&a, &b), 0);
    EXPECT_GT (BrowserDataSortByAdded::compareElements (&b, &a), 0);
    EXPECT_EQ (BrowserDataSortByAdded::compareElements (nullptr, &a), 0);

    // Starts with number 12 before number 3, so the sort has to swap them.
    juce::Array<BROWSER_DATA*> list { &b, &a };
    // Array::sort wants a comparator object to call, so one is made here although the comparison
    // itself needs none.
    BrowserDataSortByAdded byAdded;
    list.sort (byAdded);
    EXPECT_EQ (list.getFirst(), &a);
}
