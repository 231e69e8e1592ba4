/*
 * Tests the parts of RawPresetThread that need no device: turning a record into the insert,
 * connection and modifier lists of an import, and writing a record to a file. The thread objects
 * get no engine and are never started; BuildImportArrays is called directly and its lists are read
 * back through getters. The file tests call a static method on a temporary folder.
 */
#include "library/raw/RawPresetThread.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    // A grid of `ids` and `flags` in offset order (offset = row + 4 x column).
    void setGrid (RawPreset& preset, std::vector<juce::uint16> ids, std::vector<juce::uint16> flags)
    {
        // A failed assertion here ends only this helper, not the calling test.
        ASSERT_TRUE (preset.grid.InitializeFromPayload (ids, flags));
    }

    // The defaulted equality lets a test compare a whole list at once, which also pins its order
    // and length.
    struct Insert
    {
        int cell, id;
        bool operator== (const Insert&) const = default;
    };

    struct Link
    {
        int from, to;
        bool operator== (const Link&) const = default;
    };

    std::vector<Insert> insertsOf (const RawPresetThread& thread)
    {
        std::vector<Insert> out;
        for (auto& insert : thread.GetInserts())
            out.push_back ({ insert.cell, insert.effectId });
        return out;
    }

    std::vector<Link> linksOf (const RawPresetThread& thread)
    {
        std::vector<Link> out;
        for (auto& link : thread.GetConnections())
        {
            EXPECT_EQ (link.connect, 1);
            out.push_back ({ link.fromCell, link.toCell });
        }
        return out;
    }
} // namespace

TEST (RawPresetImportLists, ShuntsAreRenumberedFromTheFirstInCellOrderAndOtherBlocksKeepTheirIds)
{
    RawPreset preset;
    std::vector<juce::uint16> ids (8, 0);
    ids[1] = 333;
    ids[2] = 112;
    ids[4] = 310;
    setGrid (preset, ids, std::vector<juce::uint16> (8, 0));

    RawPresetThread thread ({});
    ASSERT_TRUE (thread.BuildImportArrays (preset));
    // 333 and 310 lie in the shunt range 300 to 335 and become 300 and 301 by cell order, not by
    // their old numbers. 112 passes through unchanged.
    EXPECT_EQ (insertsOf (thread), (std::vector<Insert> { { 1, 300 }, { 2, 112 }, { 4, 301 } }));
    EXPECT_TRUE (thread.GetConnections().empty());
}

TEST (RawPresetImportLists, EachSetRowBitLinksTheCellOfThatRowInThePreviousColumnEvenForEmptyCells)
{
    RawPreset preset;
    std::vector<juce::uint16> ids (12, 0), flags (12, 0);
    ids[0] = 112;
    flags[0] = 0x0F; // first column: nothing feeds it
    ids[5] = 106;
    flags[5] = 0x09; // rows 0 and 3 of column 0
    flags[9] = 0x02; // empty cell fed from row 1 of column 1
    setGrid (preset, ids, flags);

    RawPresetThread thread ({});
    ASSERT_TRUE (thread.BuildImportArrays (preset));
    EXPECT_EQ (insertsOf (thread), (std::vector<Insert> { { 0, 112 }, { 5, 106 } }));
    // Cell 5 is row 1 of column 1, so bits 0 and 3 name cells 0 and 3. Cell 9 is row 1 of column
    // 2, and its bit 1 names cell 4 + 1 = 5. A source may be empty too, as cell 3 is.
    EXPECT_EQ (linksOf (thread), (std::vector<Link> { { 0, 5 }, { 3, 5 }, { 5, 9 } }));
}

TEST (RawPresetImportLists, MoreShuntsThanTheDeviceHasRefuseTheRecord)
{
    RawPreset preset;
    std::vector<juce::uint16> ids (48, 0);
    // Identifiers 300 to 335 allow 36 shunts, so 37 is one too many.
    for (int i = 0; i < 37; ++i)
        ids[(size_t) i] = 300;
    // The flags of 1 describe links, so the empty connection list below shows that a refusal
    // leaves no partial result.
    setGrid (preset, ids, std::vector<juce::uint16> (48, 1));

    RawPresetThread thread ({});
    EXPECT_FALSE (thread.BuildImportArrays (preset));
    EXPECT_TRUE (thread.GetInserts().empty());
    EXPECT_TRUE (thread.GetConnections().empty());

    // With 36 shunts left the last one gets 300 + 35 = 335. The same thread object is used again,
    // so a refusal must not spoil the next build.
    ids[36] = 0;
    preset.grid.InitializeFromPayload (ids, std::vector<juce::uint16> (48, 0));
    ASSERT_TRUE (thread.BuildImportArrays (preset));
    EXPECT_EQ (thread.GetInserts().back().effectId, 335);
}

TEST (RawPresetImportLists, ModifierSettingsAreSentInOrderWithBypassModeTargetsNamed255)
{
    RawPreset preset;
    RawModifier bypassMode;
    bypassMode.effectId = 100; // compressor 1, whose bypass mode is parameter 14
    bypassMode.parameterId = 14;
    bypassMode.settings = { { 0, 7 }, { 14, 3 } };
    preset.AddModifier (bypassMode);

    RawModifier plain;
    plain.effectId = 100;
    plain.parameterId = 2;
    plain.settings = { { 5, 900 } };
    preset.AddModifier (plain);

    RawPresetThread thread ({});
    ASSERT_TRUE (thread.BuildImportArrays (preset));
    const auto& sets = thread.GetModifierSettings();
    ASSERT_EQ (sets.size(), 3u);
    EXPECT_EQ (sets[0].paramId, 255);
    EXPECT_EQ (sets[0].settingIndex, 0);
    EXPECT_EQ (sets[0].value, 7);
    // This 14 is the index of the setting and stays as it is, unlike parameter 14 of the target,
    // which became 255.
    EXPECT_EQ (sets[1].settingIndex, 14);
    EXPECT_EQ (sets[2].paramId, 2);
    EXPECT_EQ (sets[2].value, 900);
    for (auto& set : sets)
    {
        EXPECT_EQ (set.effectId, 100);
        EXPECT_EQ (set.operation, 1);
    }
}

TEST (RawPresetRecordFile, TheFileIsNamedFromTheShownNumberAndNameAndNeverReplacesAnother)
{
    TempFolder folder;
    RawPreset record;
    record.name = "Clean Lead ";
    record.presetNumber = 6;

    // The number 6 is padded to three digits and the trailing space of the name is dropped. The
    // second call finds that name taken and adds (1).
    ASSERT_TRUE (RawPresetThread::WriteRecordFile (folder.get().getFullPathName(), 6, record));
    ASSERT_TRUE (RawPresetThread::WriteRecordFile (folder.get().getFullPathName(), 6, record));

    const auto first = folder.get().getChildFile ("006_Clean Lead.dat");
    const auto second = folder.get().getChildFile ("006_Clean Lead(1).dat");
    ASSERT_TRUE (first.existsAsFile());
    ASSERT_TRUE (second.existsAsFile());

    juce::MemoryBlock expected, stored;
    record.Write (expected);
    second.loadFileAsData (stored);
    EXPECT_EQ (stored, expected);
}

TEST (RawPresetRecordFile, ADeviceNameCannotLeaveTheFolderAndAFailedWriteFails)
{
    TempFolder folder;
    RawPreset record;
    record.name = "../../x/y";

    ASSERT_TRUE (RawPresetThread::WriteRecordFile (folder.get().getFullPathName(), 12, record));
    const auto written = folder.get().findChildFiles (juce::File::findFiles, false, "*.dat");
    ASSERT_EQ (written.size(), 1);
    // Only the number prefix is checked, which leaves open how the dots and slashes of the name
    // are replaced.
    EXPECT_TRUE (written[0].getFileName().startsWith ("012_"));
    EXPECT_EQ (written[0].getParentDirectory(), folder.get());

    // An ordinary file cannot contain another one, so the write has to report failure.
    const auto notAFolder = folder.get().getChildFile ("file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    EXPECT_FALSE (RawPresetThread::WriteRecordFile (notAFolder.getFullPathName(), 1, record));
}
