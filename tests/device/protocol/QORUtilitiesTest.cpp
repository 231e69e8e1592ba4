/*
 * Runs the protocol layer's helper functions on fixed inputs and compares the results: table
 * look-ups, checksums, tempo conversion, text clean-up and file handling. Several tests are a list
 * of cases walked by one loop, which streams the input into the failure message so that the
 * failing row can be told from the others. Some output arguments hold known content before the
 * call, which shows whether a helper appends to them or leaves them alone on a miss. The tests
 * that write files work inside a temporary folder or a small file system and check what is on the
 * disk as well as the returned result.
 */
#include "device/protocol/QORUtilities.h"
#include "support/SmallFileSystem.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
    // The look-ups get a pointer and no length, so each table must end in a row whose key is -1;
    // without it a failed search would run off the array. The second row with the value 2 is there
    // to show that the first match wins.
    const STRING_VALUE_LIST units[] = {
        { 1, "dB" }, { 2, "Hz" }, { 3, "sec" }, { 2, "duplicate" }, { -1, "" },
    };

    // Type 10 has two ids. Looking up by type gives the first, 100, while looking up by id must
    // still reach the later row for 102.
    const TYPE_ID_LIST pairs[] = { { 10, 100 }, { 11, 101 }, { 10, 102 }, { -1, 0 } };

    // Each row is a model followed by its major and minor version, so model 3 has version 20.5.
    const DEVICE_DATA devices[] = { { 8, 6, 0 }, { 3, 20, 5 }, { -1, 0, 0 } };

    // Returns the tokens by value, so that a case can be checked in one expression although
    // TokenizeString fills an output argument.
    juce::StringArray tokensOf (const juce::String& text)
    {
        juce::StringArray tokens;
        TokenizeString (text, tokens);
        return tokens;
    }

    // Turns the array into standard strings, which the GoogleMock matchers and vector comparison
    // can compare and print element by element.
    std::vector<std::string> asVector (const juce::StringArray& array)
    {
        std::vector<std::string> v;
        for (auto& s : array)
            v.push_back (s.toStdString());
        return v;
    }

} // namespace

//==============================================================================
TEST (ValueTables, LookUpsTakeTheFirstMatchingRow)
{
    EXPECT_EQ (GetStringByValue (units, 2), "Hz");
    // No row has the value 9, so the search goes on to the end row and reports a miss instead of
    // reading further.
    EXPECT_EQ (GetStringByValue (units, 9), "");
    EXPECT_EQ (GetStringByValue (nullptr, 1), "");
    EXPECT_EQ (GetValueByString (units, "sec"), 3);
    // A miss is reported as -1, the same number that marks the end row, so -1 cannot serve as a
    // real value in a table.
    EXPECT_EQ (GetValueByString (units, "SEC"), -1); // case-sensitive
    EXPECT_EQ (GetValueByString (nullptr, "dB"), -1);

    EXPECT_EQ (GetTypeById (pairs, 102), 10);
    EXPECT_EQ (GetTypeById (pairs, 5), -1);
    EXPECT_EQ (GetIdByType (pairs, 10), 100);
    EXPECT_EQ (GetIdByType (pairs, 12), -1);
}

TEST (ValueTables, SortedTextsAreInNaturalCaseInsensitiveOrderAndAppended)
{
    // Natural order compares runs of digits as numbers, so 2 comes before 10, where a plain text
    // sort would put "Preset 10" first. Ignoring case lets "preset 2" stand between the two
    // capitalised presets.
    const STRING_VALUE_LIST presets[] = {
        { 0, "Preset 10" }, { 1, "preset 2" }, { 2, "Amp" }, { 3, "Preset 1" }, { -1, "" },
    };

    // Only the new texts are sorted. "kept" stays in front although it would come after "Amp" if
    // the whole array were sorted.
    juce::StringArray out { "kept" };
    GetSortedStringValueList (presets, out);
    EXPECT_THAT (asVector (out), ElementsAre ("kept", "Amp", "Preset 1", "preset 2", "Preset 10"));

    // A null table adds nothing: the array keeps its five entries, one from before and four from
    // the table, whose end row gives no text.
    GetSortedStringValueList (nullptr, out);
    EXPECT_EQ (out.size(), 5);
}

TEST (ValueTables, DeviceVersionsAreFoundByModel)
{
    // -7 occurs in no row, so a version that was not written can be told from one that was, even
    // where the minor version is 0.
    int major = -7, minor = -7;
    EXPECT_TRUE (GetDeviceVersion (devices, 3, major, minor));
    EXPECT_EQ (major, 20);
    EXPECT_EQ (minor, 5);

    // Set again because the successful look-up above has overwritten both. A miss must return
    // false and leave the caller's numbers as they were.
    major = minor = -7;
    EXPECT_FALSE (GetDeviceVersion (devices, 5, major, minor));
    EXPECT_FALSE (GetDeviceVersion (nullptr, 8, major, minor));
    EXPECT_EQ (major, -7);
    EXPECT_EQ (minor, -7);
}

//==============================================================================
TEST (Checksums, SevenBitSixteenBitAndThirtyTwoBitXors)
{
    // 0xF0 ^ 0x10 is 0xE0, and ^ 0x20 makes 0xC0. The top bit has to go because a data byte inside
    // a SysEx message may only use seven bits.
    const juce::uint8 bytes[] = { 0xF0, 0x10, 0x20 };
    EXPECT_EQ (CalculateChecksum (bytes, 3), 0x40); // 0xC0 masked to 7 bits
    EXPECT_EQ (CalculateChecksum (bytes, 0), 0);
    EXPECT_EQ (CalculateChecksum (nullptr, 3), 0);

    // 0x1234 ^ 0xFF00 is 0xED34, and ^ 0x00FF gives 0xEDCB. Unlike the byte checksum, the result
    // keeps its top bit.
    const juce::uint16 words[] = { 0x1234, 0xFF00, 0x00FF };
    EXPECT_EQ (CalculateChecksumWord (words, 3), 0xEDCB);
    EXPECT_EQ (CalculateChecksumWord (nullptr, 3), 0);

    // XOR with all ones inverts every bit, so the expected value is the complement of the first
    // word.
    const juce::uint32 dwords[] = { 0xDEADBEEF, 0xFFFFFFFF };
    EXPECT_EQ (CalculateChecksumDWord (dwords, 2), 0x21524110u);
    EXPECT_EQ (CalculateChecksumDWord (dwords, 0), 0u);
}

//==============================================================================
TEST (Tempo, MillisecondsBecomeRoundedClampedBeatsPerMinute)
{
    struct Case
    {
        double ms;
        juce::uint16 bpm;
    };

    // The result is 60000 / ms, rounded to the nearest whole number with ties going to the even
    // one, then held within 16 bits. 0.5 ms would be 120000 and is cut to 65535. Zero gives 0, not
    // the upper limit that an infinite quotient would be clamped to. The last two rows stand at
    // the limit and beyond it, with 65535 and 70000 before clamping.
    const Case cases[] = {
        { 500.0, 120 },
        { 0.5, 65535 },
        { -500.0, 0 },
        { 0.0, 0 },
        { 24000.0, 2 },  // 2.5 ties to even
        { 40000.0, 2 },  // 1.5 ties to even
        { 120000.0, 0 }, // 0.5 ties to even
        { 499.0, 120 },  // 120.24
        { 60000.0 / 65535.0, 65535 },
        { 60000.0 / 70000.0, 65535 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (convertMillisecondsToBpm (c.ms), c.bpm) << c.ms;

    // NaN fails every ordered comparison, so it can slip through a clamp, and converting it to an
    // integer is undefined in C++. It has to be caught before the conversion.
    EXPECT_EQ (convertMillisecondsToBpm (std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST (Tempo, BeatsPerMinuteBecomeMilliseconds)
{
    EXPECT_DOUBLE_EQ (convertBpmToMilliseconds (120), 500.0);
    EXPECT_DOUBLE_EQ (convertBpmToMilliseconds (7), 60000.0 / 7.0);
    // Zero beats per minute has no period; the function returns 0 instead of dividing by it.
    EXPECT_EQ (convertBpmToMilliseconds (0), 0.0);
}

//==============================================================================
TEST (Texts, NumericTextsAllowSignAndPointOnlyWhereAsked)
{
    struct Case
    {
        const char* text;
        bool sign, point, expected;
    };

    // A sign counts only as the first character and only once, which rules out "1-2" and "--1",
    // and a second point is refused as well. A lone "." passes, so a true result does not promise
    // that the text can be read as a number.
    const Case cases[] = {
        { "123", false, false, true }, { "", true, true, false },      { "-12", false, false, false },
        { "-12", true, false, true },  { "+3", true, false, true },    { "1-2", true, false, false },
        { "1.5", false, true, true },  { "1.5", false, false, false }, { "1.5.", false, true, false },
        { "--1", true, false, false }, { "12a", true, true, false },   { " 1", true, true, false },
        { ".", false, true, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (stringOnlyContainsNumeric (c.text, c.sign, c.point), c.expected) << c.text;
}

TEST (Texts, DeviceTextFieldsArePaddedTrimmedAndSevenBit)
{
    // Left uninitialised on purpose: the call must fill all eight characters. The field has no
    // terminating zero, so the check below passes the length explicitly. The trailing tab is
    // trimmed before padding, which leaves five letters and three spaces.
    char field[8];
    ASSERT_TRUE (convertJuceStringToBrekvoxString ("Clean\t", field, 8));
    EXPECT_EQ (std::string (field, 8), "Clean   ");

    // One byte longer than the width given to the call, and zeroed, so that a terminator or a 33rd
    // character written past the field would have a place to show up.
    char name[33] = {};
    const juce::String forty = "0123456789012345678901234567890123456789";
    ASSERT_TRUE (convertJuceStringToBrekvoxString (forty, name, 32));
    EXPECT_EQ (std::string (name, 32), forty.substring (0, 32).toStdString());
    EXPECT_EQ (name[32], 0); // nothing written past the width

    // The mask works on whole characters, not on UTF-8 bytes. As UTF-8 this letter would be two
    // bytes, 0xC3 and 0xA9, and would fill two places of the field.
    char accent[3];
    ASSERT_TRUE (convertJuceStringToBrekvoxString (juce::String::charToString (0xE9), accent, 3));
    EXPECT_EQ (std::string (accent, 3), "i  "); // 0xE9 keeps its low 7 bits, 0x69

    EXPECT_FALSE (convertJuceStringToBrekvoxString ("x", nullptr, 8));
}

TEST (Texts, TokensSplitAtClassChangesAndRejoinToTheInput)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> tokens;
    };

    // Digits, letters, spaces and punctuation are separate classes, and a token ends where the
    // class changes. "W/ BOOST" therefore gives the slash and the space as two tokens, while two
    // spaces in a row stay one. An empty text gives one empty token, not an empty list.
    const Case cases[] = {
        { "4X12-B", { "4", "X", "12", "-", "B" } },
        { "", { "" } },
        { "A  B", { "A", "  ", "B" } },
        { "--x", { "--", "x" } }, // punctuation runs stay together
        { "AB'S", { "AB", "'", "S" } },
        { "W/ BOOST", { "W", "/", " ", "BOOST" } },
    };

    for (const auto& c : cases)
    {
        const auto tokens = tokensOf (c.text);
        EXPECT_EQ (asVector (tokens), c.tokens) << c.text;
        // Joining without a separator must restore the input, which proves that spaces and
        // punctuation are kept as tokens and not dropped as delimiters.
        EXPECT_EQ (tokens.joinIntoString (""), c.text);
    }
}

TEST (Texts, UpperCaseDeviceNamesAreReCased)
{
    struct Case
    {
        const char* in;
        const char* out;
    };

    // Several rows come in pairs that mark the edge of a rule. The X becomes small between two
    // numbers but not in "X12"; "3RD" is an ordinal but "4US" is not; "W/" becomes small but a
    // lone "W" does not. Abbreviations such as LED and LFO keep their capitals. Two rows also
    // expect spelling to be mended: the zero in "STERE0" and the missing h in "EIGTH".
    const Case cases[] = {
        { "4X12 RECTO", "4x12 Recto" },
        { "2ND STAGE", "2nd Stage" },
        { "HBE DRIVE", "HBE Drive" },
        { "10 DB PAD", "10 dB Pad" },
        { "", "" },
        { "LED", "LED" },
        { "W/ BOOST", "w/ Boost" },
        { "JOHN'S AMP", "John's Amp" },
        { "STERE0 DELAY", "Stereo Delay" },
        { "EIGTH NOTE", "Eighth Note" },
        { "VERIDYN", "Veridyn" },
        { "JMPRE", "JMPre" },
        { "X12", "X12" },
        { "3RD", "3rd" },
        { "4US", "4US" },
        { "1X12 LFO-MOD", "1x12 LFO-Mod" },
        { "CLEAN db", "Clean Db" },
        { "W", "W" },
    };

    for (const auto& c : cases)
    {
        // ReformatString changes its argument in place, so each case works on its own copy.
        juce::String name (c.in);
        ReformatString (name);
        EXPECT_EQ (name, c.out) << c.in;
    }
}

TEST (Texts, TheExclusionListHoldsItsTokensExactly)
{
    // The count together with the first, a middle and the last entry pins the list: an entry added
    // or removed changes the count, and one moved across a checked index shifts it.
    EXPECT_EQ (std::size (g_exclusionList), 82u);
    EXPECT_STREQ (g_exclusionList[0], "AA");
    EXPECT_STREQ (g_exclusionList[28], "QOR");
    EXPECT_STREQ (g_exclusionList[81], "XTC");
    EXPECT_TRUE (MatchesStringExclusionList ("ADSR"));
    EXPECT_FALSE (MatchesStringExclusionList ("adsr"));
    EXPECT_FALSE (MatchesStringExclusionList (""));
}

TEST (Texts, NumberListsArePrefixedSuffixedAndOptionallyPadded)
{
    // The first two arguments are the first number and how many to make, not a range. Index 98
    // therefore holds number 99, padded to the three digits of 512.
    juce::StringArray padded;
    CreateFormattedNumberArray (1, 512, "", "", true, padded);
    ASSERT_EQ (padded.size(), 512);
    EXPECT_EQ (padded[0], "001");
    EXPECT_EQ (padded[98], "099");
    EXPECT_EQ (padded[511], "512");

    juce::StringArray plain;
    CreateFormattedNumberArray (1, 512, "", "", false, plain);
    EXPECT_EQ (plain[0], "1");
    EXPECT_EQ (plain[511], "512");

    juce::StringArray named { "kept" };
    CreateFormattedNumberArray (0, 3, "Scene ", ":", true, named);
    EXPECT_THAT (asVector (named), ElementsAre ("kept", "Scene 0:", "Scene 1:", "Scene 2:"));

    // The width comes from the count, not from the largest number made: the list ends at 999, yet
    // each entry gets four digits.
    juce::StringArray thousand;
    CreateFormattedNumberArray (0, 1000, "", "", true, thousand);
    EXPECT_EQ (thousand[7], "0007"); // 1000 has four digits

    // A count of zero or less adds nothing and must not be taken for a huge unsigned one.
    juce::StringArray none;
    CreateFormattedNumberArray (1, 0, "", "", true, none);
    CreateFormattedNumberArray (1, -5, "", "", true, none);
    EXPECT_TRUE (none.isEmpty());
}

//==============================================================================
TEST (Files, TheDocumentPathIsTheProgramsFolder)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    EXPECT_EQ (getDocumentPath(), expected.getFullPathName());
}

TEST (Files, WritingABlockCreatesFoldersAndReplacesTheOldFile)
{
    TempFolder temp;
    // Neither "a" nor "b" exists yet, so the write has to create both levels before the file.
    const auto target = temp.get().getChildFile ("a/b/preset.syx");

    const juce::MemoryBlock first ("first", 5);
    ASSERT_TRUE (WriteMemoryBlock (target.getFullPathName(), first).wasOk());
    EXPECT_EQ (target.loadFileAsString(), "first");

    // Shorter than the first block on purpose. Written over the old file without cutting it, the
    // text would read "2ndst".
    const juce::MemoryBlock second ("2nd", 3);
    ASSERT_TRUE (WriteMemoryBlock (target.getFullPathName(), second).wasOk());
    EXPECT_EQ (target.loadFileAsString(), "2nd");
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (
                   juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               1);
    // The count above leaves hidden files out, so a leftover whose name begins with a dot needs
    // this second look.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0); // no temporary left
}

TEST (Files, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    // The sizes differ because a failure can surface at different moments: data that fits in a
    // stream's buffer may seem written and fail only when it is flushed, while a larger block
    // fails during the write itself.
    const struct
    {
        const char* what;
        size_t freeBytes;
        size_t blockBytes;
    } cases[] = {
        { "a small block, no room at all", 0, 100 },
        { "a small block cut once the buffer goes out", SmallFileSystem::pageBytes, 10000 },
        { "a block larger than any buffer, cut part way", SmallFileSystem::pageBytes, 100000 },
    };

    for (const auto& c : cases)
    {
        SmallFileSystem disk;
        const auto target = disk.get().getChildFile ("bank.syx");
        // Written before Fill takes the room away, so that there is an old file to lose.
        ASSERT_TRUE (target.replaceWithText ("old bank"));

        disk.Fill (c.freeBytes);
        const auto result = WriteMemoryBlock (target.getFullPathName(), juce::MemoryBlock (c.blockBytes, true));
        disk.Release();

        EXPECT_TRUE (result.failed()) << c.what << (disk.IsReal() ? " (small file system)" : " (file size limit)");
        // A block cut part way leaves the old text whole only if the target is not overwritten
        // until the new data is complete.
        EXPECT_EQ (target.loadFileAsString(), "old bank") << c.what;
        EXPECT_EQ (disk.Names().joinIntoString (" "), "bank.syx") << c.what; // no temporary left
    }
}

TEST (Files, AWriteIntoAFileInsteadOfAFolderFails)
{
    TempFolder temp;
    // The parent of the target is a plain file, so the folder can neither be found nor created.
    const auto notAFolder = temp.get().getChildFile ("plain");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));

    EXPECT_TRUE (
        WriteMemoryBlock (notAFolder.getChildFile ("inside.syx").getFullPathName(), juce::MemoryBlock (4, true))
            .failed());
    EXPECT_TRUE (WriteMemoryBlock ("relative/path.syx", juce::MemoryBlock (4, true)).failed());
}

TEST (Files, UniqueNamesCountUpPastTakenOnes)
{
    TempFolder temp;
    // With the plain name and (1) both taken, the first free candidate is (2).
    temp.get().getChildFile ("a.syx").create();
    temp.get().getChildFile ("a(1).syx").create();

    juce::String out;
    ASSERT_TRUE (CreateUniqueFileName (temp.get().getFullPathName(), "a", ".syx", false, out));
    EXPECT_EQ (out, temp.get().getChildFile ("a(2).syx").getFullPathName());

    // A folder path that ends in a slash gives the same result as one without, and a free name
    // gets no number.
    ASSERT_TRUE (CreateUniqueFileName (temp.get().getFullPathName() + "/", "b", ".syx", false, out));
    EXPECT_EQ (out, temp.get().getChildFile ("b.syx").getFullPathName());

    EXPECT_FALSE (CreateUniqueFileName (temp.get().getFullPathName(), "", "", false, out));
}

TEST (Files, UniqueNamesAreLegalAndStayInTheFolder)
{
    TempFolder temp;
    juce::String out;
    ASSERT_TRUE (CreateUniqueFileName (temp.get().getFullPathName(), "../up/and:out", ".syx", false, out));
    // Only the parent is compared: the exact name does not matter here, as long as the dots and
    // slashes have not led out of the folder.
    EXPECT_EQ (juce::File (out).getParentDirectory(), temp.get());
}

TEST (Files, UniqueNamesCarryATimeStampWhenAsked)
{
    TempFolder temp;
    juce::String out;
    ASSERT_TRUE (CreateUniqueFileName (temp.get().getFullPathName(), "bank", ".syx", true, out));

    const auto name = juce::File (out).getFileName();
    // Only the length of this sample counts. It must be an ASSERT, since the checks below index
    // into the name: eight digits from 5, an underscore at 13 and six digits from 14.
    ASSERT_EQ (name.length(), juce::String ("bank_20261214_054300.syx").length());
    EXPECT_TRUE (name.startsWith ("bank_"));
    EXPECT_TRUE (stringOnlyContainsNumeric (name.substring (5, 13), false, false));
    EXPECT_EQ (name[13], '_');
    EXPECT_TRUE (stringOnlyContainsNumeric (name.substring (14, 20), false, false));
}

TEST (Files, UniqueNamesGiveUpAfterAThousandCandidates)
{
    TempFolder temp;
    // The plain name and the numbers 1 to 999 make a thousand taken candidates. The search must
    // then return false instead of going on to (1000).
    temp.get().getChildFile ("x.dat").create();
    for (int i = 1; i <= 999; ++i)
        temp.get().getChildFile ("x(" + juce::String (i) + ").dat").create();

    juce::String out;
    EXPECT_FALSE (CreateUniqueFileName (temp.get().getFullPathName(), "x", ".dat", false, out));
}

TEST (Files, SafeNamesKeepNoSeparatorsControlsOrParentReferences)
{
    // Forbidden characters are removed, not replaced, and dots and spaces at the front go too.
    // "../../etc/passwd" without its slashes is "....etcpasswd", and without the leading dots
    // "etcpasswd". Dots at the end may stay, as in "Solo...", and so may letters outside ASCII. A
    // name with nothing left comes back empty, which the caller has to expect.
    const std::pair<juce::String, juce::String> cases[] = {
        { "Clean Lead", "Clean Lead" },
        { " Lead/Rhythm\\Mix ", "LeadRhythmMix" },
        { "../../etc/passwd", "etcpasswd" },
        { "...And Justice", "And Justice" },
        { "Solo...", "Solo..." },
        { "..", "" },
        { ".", "" },
        { " . . ", "" },
        { "Tab\tNew\nLine\x7f", "TabNewLine" },
        { "a:b*c?d\"e<f>g|h", "abcdefgh" },
        { juce::String::fromUTF8 ("Cr\xc3\xa8me"), juce::String::fromUTF8 ("Cr\xc3\xa8me") },
        { "", "" },
    };

    for (auto& [name, expected] : cases)
        EXPECT_EQ (MakeSafeFileName (name), expected) << name;
}

TEST (Files, SafeNamesLeaveRoomForASuffixWithinTheNameLimit)
{
    EXPECT_EQ (MakeSafeFileName (juce::String::repeatedString ("a", 300)).length(), 100);

    // Each snowman takes three bytes in UTF-8, so 66 of them make 198 bytes and a 67th would pass
    // 200. The limit in bytes applies here before the one of 100 characters, and the cut falls
    // between whole characters.
    const auto snowmen = MakeSafeFileName (juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x98\x83"), 100));
    EXPECT_LE (snowmen.getNumBytesAsUTF8(), 200u);
    EXPECT_EQ (snowmen, juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x98\x83"), 66));
}

TEST (Identifiers, ClearingAUuidMakesItNull)
{
    juce::Uuid id;
    // A default juce::Uuid is random, so this makes sure that the null id below comes from
    // ClearUuid.
    ASSERT_FALSE (id.isNull());
    ClearUuid (id);
    EXPECT_TRUE (id.isNull());
}
