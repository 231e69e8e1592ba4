/*
 * Checks how preset and cabinet names become a text list and how that list reaches the disk.
 * PresetListText and CabListText give one line for each listed name: number, tab, trimmed name, CR
 * LF. WriteTextFileAtomically then either replaces the whole file or leaves what was there, and
 * its result says which. The texts are mostly compared as bytes, so that line ends, encoding and
 * extra bytes at the front count.
 */
#include "app/imports/NameListText.h"
#include "device/protocol/QORUtilities.h"
#include "support/SmallFileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    // The byte count leaves out the closing zero. The braces choose the vector's range
    // constructor, because a pointer cannot become a byte.
    std::vector<juce::uint8> Bytes (const juce::String& text)
    {
        const auto* utf8 = text.toRawUTF8();
        return { utf8, utf8 + text.getNumBytesAsUTF8() };
    }

    // Keeps a literal away from juce::String, whose constructor for plain characters expects
    // ASCII, so bytes such as \xc3\xa9 are compared as written.
    std::vector<juce::uint8> Bytes (const char* literal)
    {
        return { literal, literal + strlen (literal) };
    }

    std::vector<juce::uint8> FileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        // A file that cannot be read leaves the block empty, so the comparison with expected bytes
        // fails.
        file.loadFileAsData (block);
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return { data, data + block.getSize() };
    }
} // namespace

TEST (NameLists, ThePresetListNumbersBankAndPresetFromOneWithTrimmedNames)
{
    juce::StringArray names;
    for (int i = 0; i < 512; ++i)
        names.add ("n");
    // The three names sit at the edges of 64 banks of 8: index 8 begins bank 2, and index 511
    // gives 511 / 8 + 1 = 64 and 511 % 8 + 1 = 8.
    names.set (0, "  Clean Tone ");
    names.set (8, "Lead");
    names.set (511, "Last");

    const auto text = PresetListText (names);
    // Splitting at LF leaves the CR on each line and an empty piece after the last LF, hence 513
    // pieces for 512 names. The checks put the LF back.
    const auto lines = juce::StringArray::fromTokens (text, "\n", "");
    ASSERT_EQ (lines.size(), 513) << "512 lines, each ended by CR LF";
    EXPECT_EQ (Bytes (lines[0] + "\n"), Bytes ("1-1\tClean Tone\r\n"));
    EXPECT_EQ (Bytes (lines[1] + "\n"), Bytes ("1-2\tn\r\n"));
    EXPECT_EQ (Bytes (lines[8] + "\n"), Bytes ("2-1\tLead\r\n"));
    EXPECT_EQ (Bytes (lines[511] + "\n"), Bytes ("64-8\tLast\r\n"));
    EXPECT_TRUE (lines[512].isEmpty());
}

TEST (NameLists, CabListsWriteOnlyTheirTableNumberedFromOneAndMarkFormat32)
{
    // Three factory cabinets (indexes 0-2), then user cabinets u = 3 ... 5.
    const juce::StringArray names ("4X12 GREEN 25", "  Open Back ", "Vintage", "my cab", "IR two ", "third");
    const juce::Array<juce::uint16> indexes { 0, 1, 2, 3, 4, 5 };
    // Only 32 earns the (*) mark: the last cabinet has format 1 and is listed without it.
    const juce::Array<juce::uint8> formats { 0, 32, 0, 0, 32, 1 };

    // The 3 is where the user cabinets begin: index 3 becomes 3 - 3 + 1 = 1, written U001, and the
    // factory names are left out.
    EXPECT_EQ (Bytes (CabListText (names, indexes, formats, 3, false)), Bytes ("U001\tmy cab\r\n"
                                                                               "U002\tIR two (*)\r\n"
                                                                               "U003\tthird\r\n"));

    const auto factory = CabListText (names, indexes, formats, 3, true);
    const auto lines = juce::StringArray::fromTokens (factory, "\n", "");
    ASSERT_EQ (lines.size(), 4);
    // Factory names are re-cased first (upper-case words of the device's own).
    juce::String recased = "4X12 GREEN 25";
    // Works in place. As the expected text uses the program's own function, the check shows that
    // re-casing is applied, not what it should yield.
    ReformatString (recased);
    EXPECT_EQ (lines[0] + "\n", "F001\t" + recased + "\r\n");
    EXPECT_EQ (Bytes (lines[1] + "\n"), Bytes ("F002\tOpen Back (*)\r\n"));
    EXPECT_EQ (Bytes (lines[2] + "\n"), Bytes ("F003\tVintage\r\n"));
}

TEST (NameLists, ACabinetWithoutAnIndexIsNumberedOne)
{
    const juce::StringArray names ("a", "b");
    // There are two names but one index and no formats: the second name gets number 1 like the
    // first, and neither is marked.
    EXPECT_EQ (Bytes (CabListText (names, { 0 }, {}, 0, false)), Bytes ("U001\ta\r\nU001\tb\r\n"));
}

TEST (NameLists, TextIsWrittenAsUtf8WithoutAByteOrderMark)
{
    TempFolder folder;
    const auto file = folder.get().getChildFile ("preset names.txt");
    // 39 bytes of old text against 11 new ones: writing over them without cutting the file would
    // leave a tail.
    ASSERT_TRUE (file.replaceWithText ("old content that is longer than the new"));
    ASSERT_TRUE (WriteTextFileAtomically (file, juce::String::fromUTF8 ("1-1\tCaf\xc3\xa9\r\n")));
    EXPECT_EQ (FileBytes (file), Bytes ("1-1\tCaf\xc3\xa9\r\n"));
}

TEST (NameLists, AFailedWriteLeavesWhatWasThere)
{
    TempFolder folder;
    // A place that cannot be replaced by a file: a folder with something in it.
    const auto target = folder.get().getChildFile ("preset names.txt");
    ASSERT_TRUE (target.createDirectory());
    ASSERT_TRUE (target.getChildFile ("keep").replaceWithText ("kept"));

    EXPECT_FALSE (WriteTextFileAtomically (target, "new"));
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (target.getChildFile ("keep").loadFileAsString(), "kept");
    // Counts only files directly in the folder. The kept file lies one level deeper, so anything
    // found here would be a leftover.
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles), 0) << "no temporary file left";

    // A missing parent folder is reported as a failure as well.
    EXPECT_FALSE (WriteTextFileAtomically (folder.get().getChildFile ("missing").getChildFile ("x.txt"), "new"));
}

TEST (NameLists, AListThatFindsTheDiskFullLeavesTheOldFileAndFails)
{
    // Smaller than the write buffers the framework keeps: the short write comes only at the flush.
    const auto list = juce::String::repeatedString ("1-1\tPreset\r\n", 1000);
    SmallFileSystem disk;
    const auto file = disk.get().getChildFile ("preset names.txt");
    // Must be written before the disk is filled, as it is the content that has to survive.
    ASSERT_TRUE (WriteTextFileAtomically (file, "old"));

    disk.Fill (SmallFileSystem::pageBytes);
    // The result is held back until the disk is released, so the checks run without the limit. The
    // list is 1000 lines of 12 bytes, 12000 in all.
    const bool written = WriteTextFileAtomically (file, list);
    disk.Release();

    EXPECT_FALSE (written) << (disk.IsReal() ? "small file system" : "file size limit");
    EXPECT_EQ (FileBytes (file), Bytes ("old"));
    EXPECT_EQ (disk.Names().joinIntoString (" "), "preset names.txt"); // no temporary left
}
