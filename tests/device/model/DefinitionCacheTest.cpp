/*
 * Checks how EffectManager stores effect definitions in a cache file and takes them back. One byte
 * array, kExpectedFile, serves both directions: a write test compares the written file with it,
 * and read tests feed it in whole, cut short or with patched bytes. The fixture supplies a
 * temporary folder and two fillings for a manager: one that matches the array, and one with
 * another firmware and another effect, so that a refused read can be told from one that was partly
 * taken over.
 */
#include "device/model/effects/EffectManager.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    // The setters take an effect identifier, while the file is grouped by effect type: what is set
    // under 112 is written below type 8. The 8 of kModel is a separate number that shows up as 08
    // in the file name.
    constexpr juce::uint16 kAmp = 106;
    constexpr juce::uint16 kDelay = 112;
    constexpr juce::uint8 kModel = 8;

    // Firmware 6.1, format 1, one Delay definition with parameter 2 (info 0x12, range 0 to 10,
    // multiplier 0.5, fourth value 1) and the texts "Off", "" and "Ü"; little-endian throughout.
    const juce::uint8 kExpectedFile[] = {
        0x06, 0x00, 0x00, 0x00,                  // firmware major
        0x01, 0x00, 0x00, 0x00,                  // firmware minor
        0x01, 0x00,                              // format
        0x01, 0x00, 0x00, 0x00,                  // one definition
        0x08, 0x00, 0x00, 0x00,                  // effect type: Delay
        0x01, 0x00, 0x00, 0x00,                  // one parameter
        0x02, 0x00,                              // parameter id
        0x12, 0x00, 0x00, 0x00,                  // info
        0x00, 0x00, 0x00, 0x00,                  // minimum 0.0
        0x00, 0x00, 0x20, 0x41,                  // maximum 10.0
        0x00, 0x00, 0x00, 0x3F,                  // multiplier 0.5
        0x00, 0x00, 0x80, 0x3F,                  // fourth value 1.0
        0x03, 0x00, 0x00, 0x00,                  // three texts
        0x03, 0x00, 0x00, 0x00, 'O',  'f',  'f', //
        0x00, 0x00, 0x00, 0x00,                  // empty text
        0x02, 0x00, 0x00, 0x00, 0xC3, 0x9C,      // "Ü" in UTF-8
    };

    // Members are built in the order they are declared, so temp must stand before folder, which
    // takes its path from it. The folder itself does not exist yet, because getChildFile only
    // forms a path; the test for a missing file relies on that.
    class DefinitionCacheTest : public ::testing::Test
    {
    protected:
        // The 08 is kModel in hex, so the two must change together.
        juce::File CacheFile() const { return folder.getChildFile ("effectDefinitions_08.cache"); }

        // The empty text in the middle must keep its place, or the text after it would move to
        // another index. The last text is one character but two UTF-8 bytes, and its length in the
        // file is 2, which tells a byte count from a character count.
        static juce::StringArray FixtureTexts()
        {
            juce::StringArray texts;
            texts.add ("Off");
            texts.add ({});
            texts.add (juce::String (juce::CharPointer_UTF8 ("\xc3\x9c")));
            return texts;
        }

        // The version goes first because a change of version drops the definitions already held.
        static void FillFixture (EffectManager& manager)
        {
            manager.SetFirmwareVersion (6, 1);
            manager.SetParamInfo (kDelay, 2, 0x12, 0.0f, 10.0f, 0.5f, 1.0f);
            manager.SetParamStrings (kDelay, 2, FixtureTexts());
        }

        // Returns void because the ASSERT macros leave a function with a plain return. A failure
        // therefore ends only this helper; the calling test runs on, already marked as failed.
        void WriteFile (const void* data, size_t size) const
        {
            ASSERT_TRUE (folder.createDirectory().wasOk());
            ASSERT_TRUE (CacheFile().replaceWithData (data, size));
        }

        // A manager holding one Amp definition from firmware 5.9, to see that a rejected file leaves it.
        static void FillHeld (EffectManager& manager)
        {
            manager.SetFirmwareVersion (5, 9);
            manager.SetParamInfo (kAmp, 7, 0, 0, 1, 1, 0);
        }

        // The files under test carry firmware 6.1 and a Delay definition, so a read that took over
        // only the header or only the definition before failing would be seen here.
        static void ExpectHeldUnchanged (const EffectManager& manager)
        {
            EXPECT_EQ (manager.GetFirmwareMajor(), 5u);
            EXPECT_EQ (manager.GetFirmwareMinor(), 9u);
            EXPECT_NE (manager.GetParameterDefinition (kAmp, 7), nullptr);
            EXPECT_EQ (manager.GetEffectDefinition (XJ5::EFFECT_TYPE_DELAY), nullptr);
        }

        TempFolder temp;
        const juce::File folder = temp.get().getChildFile ("definitions");
    };
} // namespace

// The writes on a thread of their own (run again under ThreadSanitizer).
using ThreadedDefinitionCacheWrite = DefinitionCacheTest;

// The second call gets a string that already holds the first name, which shows that the result is
// replaced and not appended to. Code 10 tells hex from decimal and lower case from upper.
TEST (DefinitionCacheName, CarriesTheModelCodeInTwoLowerCaseHexDigits)
{
    juce::String name;
    EffectManager::GetEffectDefintionFileName (8, name);
    EXPECT_EQ (name, "effectDefinitions_08.cache");
    EffectManager::GetEffectDefintionFileName (10, name);
    EXPECT_EQ (name, "effectDefinitions_0a.cache");
}

TEST_F (ThreadedDefinitionCacheWrite, TheFileHoldsTheDefinitionsFieldByFieldWrittenDirectlyOrInTheBackground)
{
    // A background write is complete once the manager has ended: its end waits for it.
    for (const auto write :
         { &EffectManager::WriteEffectDefinition, &EffectManager::WriteEffectDefinitionInBackground })
    {
        // Without this the second pass could succeed on the file left by the first. On the first
        // pass there is no folder yet, which deleteRecursively also counts as success.
        ASSERT_TRUE (folder.deleteRecursively());
        {
            EffectManager manager;
            FillFixture (manager);
            ASSERT_TRUE ((manager.*write) (folder.getFullPathName(), kModel));
        }

        juce::MemoryBlock written;
        ASSERT_TRUE (CacheFile().loadFileAsData (written));
        EXPECT_EQ (written, juce::MemoryBlock (kExpectedFile, sizeof (kExpectedFile)));
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left behind
    }
}

// The first write is queued while the Amp parameter has no texts, the second while it has "late".
// Reading too early, or ending up with the first write, would give an empty list instead.
TEST_F (ThreadedDefinitionCacheWrite, AReadWaitsForTheBackgroundWritesAndFindsTheLastOne)
{
    EffectManager manager;
    FillFixture (manager);
    manager.SetParamInfo (kAmp, 9, 0, 0, 1, 1, 0);
    ASSERT_TRUE (manager.WriteEffectDefinitionInBackground (folder.getFullPathName(), kModel));
    manager.SetParamStrings (kAmp, 9, juce::StringArray ("late"));
    ASSERT_TRUE (manager.WriteEffectDefinitionInBackground (folder.getFullPathName(), kModel));
    // Clearing the texts after the call shows two things: the queued write uses the definitions as
    // they were when it was requested, and the "late" found below comes from the file and not from
    // memory.
    manager.SetParamStrings (kAmp, 9, {});

    ASSERT_TRUE (manager.ReadEffectDefinition (folder.getFullPathName(), kModel));
    auto* amp = manager.GetParameterDefinition (kAmp, 9);
    ASSERT_NE (amp, nullptr);
    EXPECT_EQ (amp->valueTexts, juce::StringArray ("late"));
}

TEST_F (DefinitionCacheTest, AWrittenFileReadsBackUnchanged)
{
    juce::MemoryBlock first;
    {
        EffectManager manager;
        FillFixture (manager);
        // An info value with its top bit set and negative limits would show a lost sign or a
        // narrowed field. The fractions are exact in binary, so comparing floats for equality is
        // sound.
        manager.SetParamInfo (kAmp, 9, 0xFFFFFFF0, -1.5f, 2.5f, 3.0f, -4.0f);
        // Written with a trailing separator and read without one: both forms of the path must lead
        // to the same file.
        const auto withSeparator = folder.getFullPathName() + juce::File::getSeparatorString();
        ASSERT_TRUE (manager.WriteEffectDefinition (withSeparator, kModel));
        ASSERT_TRUE (CacheFile().loadFileAsData (first));
    }

    EffectManager manager;
    ASSERT_TRUE (manager.ReadEffectDefinition (folder.getFullPathName(), kModel));
    EXPECT_EQ (manager.GetFirmwareMajor(), 6u);
    EXPECT_EQ (manager.GetFirmwareMinor(), 1u);

    auto* delay = manager.GetParameterDefinition (kDelay, 2);
    ASSERT_NE (delay, nullptr);
    EXPECT_EQ (delay->valueTexts, FixtureTexts());
    EXPECT_EQ (delay->maximum, 10.0f);

    auto* amp = manager.GetParameterDefinition (kAmp, 9);
    ASSERT_NE (amp, nullptr);
    EXPECT_EQ (amp->info, 0xFFFFFFF0u);
    EXPECT_EQ (amp->minimum, -1.5f);
    EXPECT_EQ (amp->fourthValue, -4.0f);
    EXPECT_TRUE (amp->valueTexts.isEmpty());

    // Written again, the file is the same byte for byte: order and every field survive.
    juce::MemoryBlock second;
    ASSERT_TRUE (manager.WriteEffectDefinition (folder.getFullPathName(), kModel));
    ASSERT_TRUE (CacheFile().loadFileAsData (second));
    EXPECT_EQ (first, second);
}

// Reading takes over the file's firmware, 6.1. Setting that same version keeps the definitions,
// and 6.2 drops them.
TEST_F (DefinitionCacheTest, ACacheOfAnotherFirmwareLosesItsDefinitionsOnTheVersionCheck)
{
    WriteFile (kExpectedFile, sizeof (kExpectedFile));

    EffectManager manager;
    ASSERT_TRUE (manager.ReadEffectDefinition (folder.getFullPathName(), kModel));
    manager.SetFirmwareVersion (6, 1);
    EXPECT_TRUE (manager.HasEffectDefitions());
    manager.SetFirmwareVersion (6, 2);
    EXPECT_FALSE (manager.HasEffectDefitions());
}

TEST_F (DefinitionCacheTest, AnotherFormatIsRejectedBeforeAnythingIsKept)
{
    auto bytes = juce::MemoryBlock (kExpectedFile, sizeof (kExpectedFile));
    // Byte 8 is the low byte of the format, after two four-byte version numbers.
    bytes[8] = 2;
    WriteFile (bytes.getData(), bytes.getSize());

    EffectManager manager;
    FillHeld (manager);
    EXPECT_FALSE (manager.ReadEffectDefinition (folder.getFullPathName(), kModel));
    ExpectHeldUnchanged (manager);
}

TEST_F (DefinitionCacheTest, ATruncatedFileIsRejectedWhereverItEnds)
{
    // Runs from 0 to 64 of the 65 bytes, so the cut falls inside each field and between fields.
    // For size 0 replaceWithData deletes the file, so that pass reads a missing one.
    for (size_t size = 0; size < sizeof (kExpectedFile); ++size)
    {
        WriteFile (kExpectedFile, size);

        EffectManager manager;
        FillHeld (manager);
        EXPECT_FALSE (manager.ReadEffectDefinition (folder.getFullPathName(), kModel)) << size;
        ExpectHeldUnchanged (manager);
    }
}

// Only four bytes are patched, and the file keeps its 65 bytes. The parameter count becomes
// 268435456 with 43 bytes left after it, so a count has to be checked against what remains.
TEST_F (DefinitionCacheTest, CountsAndLengthsBeyondTheFileAreRejected)
{
    struct Case
    {
        size_t offset;
        juce::uint8 bytes[4];
    };
    const Case cases[] = {
        { 10, { 0xFF, 0xFF, 0xFF, 0x7F } }, // definition count
        { 10, { 0xFF, 0xFF, 0xFF, 0xFF } }, // negative definition count
        { 18, { 0x00, 0x00, 0x00, 0x10 } }, // parameter count
        { 44, { 0xFF, 0xFF, 0xFF, 0x7F } }, // text count
        { 48, { 0xFF, 0xFF, 0xFF, 0x7F } }, // text length
        { 48, { 0xFE, 0xFF, 0xFF, 0xFF } }, // negative text length
    };

    for (auto& c : cases)
    {
        auto bytes = juce::MemoryBlock (kExpectedFile, sizeof (kExpectedFile));
        bytes.copyFrom (c.bytes, (int) c.offset, 4);
        WriteFile (bytes.getData(), bytes.getSize());

        EffectManager manager;
        FillHeld (manager);
        EXPECT_FALSE (manager.ReadEffectDefinition (folder.getFullPathName(), kModel)) << c.offset;
        ExpectHeldUnchanged (manager);
    }
}

TEST_F (DefinitionCacheTest, AMissingFileChangesNothing)
{
    EffectManager manager;
    FillHeld (manager);
    EXPECT_FALSE (manager.ReadEffectDefinition (folder.getFullPathName(), kModel));
    EXPECT_FALSE (manager.ReadEffectDefinition ("relative/folder", kModel));
    ExpectHeldUnchanged (manager);
}

// The first 30 bytes end inside the minimum of the parameter, after the header and the counts have
// been read in full.
TEST_F (DefinitionCacheTest, ABadFileIsReplacedByTheNextFetch)
{
    WriteFile (kExpectedFile, 30);

    EffectManager manager;
    EXPECT_FALSE (manager.ReadEffectDefinition (folder.getFullPathName(), kModel));
    manager.SetFirmwareVersion (6, 1);
    ASSERT_FALSE (manager.HasEffectDefitions());

    FillFixture (manager);
    ASSERT_TRUE (manager.WriteEffectDefinition (folder.getFullPathName(), kModel));

    EffectManager next;
    EXPECT_TRUE (next.ReadEffectDefinition (folder.getFullPathName(), kModel));
    EXPECT_NE (next.GetParameterDefinition (kDelay, 2), nullptr);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left behind
}

TEST_F (DefinitionCacheTest, AFolderThatCannotBeCreatedIsReported)
{
    // A plain file stands where a parent folder would be needed, so creating anything below it has
    // to fail.
    auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    // Written directly or in the background: the folder is made, and its failure reported, at once.
    for (const auto write :
         { &EffectManager::WriteEffectDefinition, &EffectManager::WriteEffectDefinitionInBackground })
    {
        EffectManager manager;
        FillFixture (manager);
        ScriptedUserPrompt prompts;

        const auto target = blocker.getChildFile ("defs").getFullPathName();
        EXPECT_FALSE ((manager.*write) (target, kModel));
        ASSERT_EQ (prompts.shown.size(), 1u);
        EXPECT_EQ (prompts.shown[0].title, "Effect Definitions");
        // Only the start is compared, up to the line break after the path; the path is reported
        // with a separator added to the target.
        EXPECT_TRUE (prompts.shown[0].text.startsWith ("Unable to create default directory: " + target
                                                       + juce::File::getSeparatorString() + "\n"));
        EXPECT_EQ (blocker.loadFileAsString(), "x");
    }
}
