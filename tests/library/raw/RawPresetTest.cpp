/*
 * Checks RawPreset::Read and Write against byte records assembled without the class, so a mistake
 * made the same way in both directions still shows. Small helpers encode fields and append
 * checksums, constants hold one worked record, and fillWorkedPreset builds the same content
 * through the class. Several refusal tests damage or cut a record and then give it a matching
 * outer checksum, which forces the reader to reject it by structure or by a block's own checksum.
 * The remaining tests cover text conversion, scene queries and block lookup.
 */
#include "library/raw/RawPreset.h"

#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <random>

// Records are written out by hand from the record layout: little-endian fields, a 7-bit XOR checksum closing
// the grid block, every effect and modifier block, and the whole record.

namespace
{
    Bytes le16 (juce::uint16 v)
    {
        return { (juce::uint8) (v & 0xFF), (juce::uint8) (v >> 8) };
    }

    Bytes le32 (juce::uint32 v)
    {
        return { (juce::uint8) (v & 0xFF), (juce::uint8) ((v >> 8) & 0xFF), (juce::uint8) ((v >> 16) & 0xFF),
                 (juce::uint8) (v >> 24) };
    }

    // Folds all bytes together and keeps the low seven bits: 0x6A and 0xFF give 0x95, which is
    // stored as 0x15. Bit 7 of an input byte therefore never affects the result.
    juce::uint8 xor7 (const Bytes& bytes)
    {
        juce::uint8 sum = 0;
        for (auto b : bytes)
            sum ^= b;
        return sum & 0x7F;
    }

    // Works on its own copy and returns it with the checksum appended. The length fields in the
    // record count that extra byte too.
    Bytes closed (Bytes bytes)
    {
        bytes.push_back (xor7 (bytes));
        return bytes;
    }

    // Replaces the last byte and keeps the length. On a cut record that byte is ordinary data,
    // which gives way to the checksum. The argument must not be empty, because pop_back on an
    // empty container is undefined.
    Bytes recomputeFinal (Bytes bytes)
    {
        bytes.pop_back();
        return closed (bytes);
    }

    // Header of model 8, firmware 3.2, slot 6, name "Ab".
    const Bytes header = concat ({ le16 (1), le16 (8), { 3, 2 }, le16 (6), le32 (2), { 'A', 'b' } });

    // One cell: block 106 in offset 0, no connections.
    const Bytes gridBlock = { 0x01, 0x00, 0x00, 0x00, 0x6A, 0x00, 0x00, 0x00, 0x6B };

    // Block 106, scene 2 in Y and engaged, X value {5, 0x1234}, no Y values.
    const Bytes effectBlock = { 0x6A, 0x00, 0x00,                   // id, shunt flag
                                0x01, 0x00, 0x00, 0x00,             // one scene
                                0x02, 0x00, 0x01, 0x00, 0x01, 0x00, // scene 2, Y, engaged, reserved
                                0x01, 0x00, 0x00, 0x00,             // one X value
                                0x05, 0x00, 0x34, 0x12,             // parameter 5 = 0x1234
                                0x00, 0x00, 0x00, 0x00,             // no Y values
                                0x4B };

    // Modifier on block 106, parameter 255, setting 3 = 400.
    const Bytes modifierBlock = { 0x6A, 0x00, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x90, 0x01, 0x06 };

    // The lengths 9, 26 and 13 include each block's checksum; the grid, for example, is 4 bytes of
    // count, 4 for its cell and 1 checksum. The effect and modifier lists each begin with a count,
    // here 1, and each entry is preceded by its own length.
    Bytes workedRecord()
    {
        return closed (concat (
            { header, le32 (9), gridBlock, le32 (1), le32 (26), effectBlock, le32 (1), le32 (13), modifierBlock }));
    }

    // Has to stay in step with the byte constants above, because the write test compares the two
    // byte for byte.
    void fillWorkedPreset (RawPreset& preset)
    {
        preset.deviceModel = 8;
        preset.firmwareMajor = 3;
        preset.firmwareMinor = 2;
        preset.presetNumber = 6;
        preset.name = "Ab";
        preset.grid.InitializeFromPayload ({ 106 }, { 0 });

        auto* effect = preset.AddEffect();
        effect->effectId = 106;
        // The fields are scene, X/Y side, engaged flag and reserved, in the order of the record.
        effect->AddScene ({ 2, 1, 1, 0 });
        // List 0 holds the X values.
        effect->AddParameter (0, { 5, 0x1234 });

        RawModifier modifier;
        modifier.effectId = 106;
        modifier.parameterId = 255;
        modifier.settings.push_back ({ 3, 400 });
        preset.AddModifier (modifier);
    }

    Bytes written (RawPreset& preset)
    {
        juce::MemoryBlock block;
        preset.Write (block);
        return bytesOf (block);
    }

    bool reads (const Bytes& bytes)
    {
        RawPreset preset;
        return preset.Read (blockOf (bytes));
    }
} // namespace

TEST (RawPreset, AnEmptyPresetIsTheThirtyByteRecordAndReadsBack)
{
    RawPreset preset;
    // 8 header bytes, 4 for the name length, 4 + 5 for the grid, 4 + 4 for the two counts and 1
    // final checksum make 30. The only non-zero bytes before the checksum are 0x01 and 0x05, whose
    // XOR is the closing 0x04.
    const Bytes expected = { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // header
                             0x00, 0x00, 0x00, 0x00,                         // empty name
                             0x05, 0x00, 0x00, 0x00,                         // grid length
                             0x00, 0x00, 0x00, 0x00, 0x00,                   // no cells, checksum
                             0x00, 0x00, 0x00, 0x00,                         // no effects
                             0x00, 0x00, 0x00, 0x00,                         // no modifiers
                             0x04 };
    EXPECT_EQ (written (preset), expected);

    RawPreset back;
    EXPECT_TRUE (back.Read (blockOf (expected)));
    EXPECT_EQ (back.format, 1);
    EXPECT_EQ (back.GetEffectCount(), 0);
    EXPECT_EQ (back.GetModifierCount(), 0);
}

TEST (RawPreset, WritesEveryBlockWithItsOwnChecksumAndReadsItBack)
{
    RawPreset preset;
    fillWorkedPreset (preset);
    EXPECT_EQ (written (preset), workedRecord());

    RawPreset back;
    ASSERT_TRUE (back.Read (blockOf (workedRecord())));
    EXPECT_EQ (back.deviceModel, 8);
    EXPECT_EQ (back.firmwareMajor, 3);
    EXPECT_EQ (back.firmwareMinor, 2);
    EXPECT_EQ (back.presetNumber, 6);
    EXPECT_EQ (back.name, "Ab");
    EXPECT_EQ (back.grid.GetCount(), 1);
    EXPECT_EQ (back.grid.GetEffectId (0), 106);

    auto* effect = back.FindEffect (106);
    ASSERT_NE (effect, nullptr);
    // This query returns the side as it is stored, 1 for Y. GetSceneXYStates, tested further down,
    // reports the sides the other way round.
    EXPECT_EQ (effect->GetSceneXYState (2), 1);
    EXPECT_TRUE (effect->GetSceneEnableState (2));
    ASSERT_EQ (effect->xParams.size(), 1u);
    EXPECT_EQ (effect->xParams[0].id, 5);
    EXPECT_EQ (effect->xParams[0].value, 0x1234);
    EXPECT_TRUE (effect->yParams.empty());

    ASSERT_EQ (back.GetModifierCount(), 1);
    EXPECT_EQ (back.GetModifier (0)->parameterId, 255);
    ASSERT_EQ (back.GetModifier (0)->settings.size(), 1u);
    EXPECT_EQ (back.GetModifier (0)->settings[0].value, 400);
}

TEST (RawPreset, GeneratedRecordsSurviveWriteReadWrite)
{
    std::mt19937 random (38);
    // The limit is inclusive, so next (1) gives 0 or 1.
    auto next = [&] (int limit) { return (juce::uint16) std::uniform_int_distribution<int> (0, limit) (random); };

    for (int round = 0; round < 50; ++round)
    {
        RawPreset preset;
        preset.deviceModel = next (0xFFFF);
        preset.firmwareMajor = (juce::uint8) next (255);
        preset.firmwareMinor = (juce::uint8) next (255);
        preset.presetNumber = next (511);
        for (int i = next (32); i > 0; --i)
            preset.name += (juce::juce_wchar) ('!' + next (90));
        preset.name = preset.name.trim();

        std::vector<juce::uint16> ids, flags;
        // Identifiers and flags are drawn in pairs because the grid is built from two parallel
        // lists. The limit of 48 is the largest cell count that reads back.
        for (int i = next (48); i > 0; --i)
            ids.push_back (next (335)), flags.push_back (next (15));
        preset.grid.InitializeFromPayload (ids, flags);

        for (int e = next (12); e > 0; --e)
        {
            auto* effect = preset.AddEffect();
            effect->effectId = next (335);
            effect->shuntFlag = (juce::uint8) next (1);
            for (int s = next (8); s > 0; --s)
                effect->AddScene ({ next (7), next (1), (juce::uint8) next (1), 0 });
            // C++ leaves open which of the two arguments is drawn first, so the records may differ
            // between compilers. The test allows for that, as it compares a record only with its
            // own rereading.
            for (int p = next (40); p > 0; --p)
                effect->AddParameter (next (1), { next (255), next (0xFFFF) });
        }

        for (int m = next (16); m > 0; --m)
        {
            RawModifier modifier;
            modifier.effectId = next (335);
            modifier.parameterId = next (255);
            for (int s = next (15); s > 0; --s)
                modifier.settings.push_back ({ next (14), next (0xFFFF) });
            preset.AddModifier (modifier);
        }

        // Comparing bytes instead of fields covers everything the record stores, including
        // anything the reader might have dropped or reordered.
        const auto first = written (preset);
        RawPreset back;
        ASSERT_TRUE (back.Read (blockOf (first))) << "round " << round;
        EXPECT_EQ (written (back), first) << "round " << round;
    }
}

TEST (RawPreset, AnyChangedLowBitFailsTheFinalChecksumAndAFixedUpEffectFailsItsOwn)
{
    const auto record = workedRecord();
    // Flipping one of bits 0 to 6 flips the same bit of the XOR, so no single change can cancel
    // itself out, not even one in the checksum byte.
    for (size_t i = 0; i < record.size(); ++i)
        for (int bit = 0; bit < 7; ++bit)
        {
            auto changed = record;
            changed[i] ^= (juce::uint8) (1 << bit);
            EXPECT_FALSE (reads (changed)) << "byte " << i << " bit " << bit;
        }

    // Header, grid length, grid block, effect count and effect length add up to 14 + 4 + 9 + 4 + 4
    // = 35.
    const size_t effectStart = header.size() + 4 + gridBlock.size() + 4 + 4;
    auto changed = record;
    // Offset 17 comes after 3 bytes of identifier and flag, 4 of scene count, 6 of scene and 4 of
    // X count. Once the outer checksum is recomputed, only the block's own 0x4B still disagrees.
    changed[effectStart + 17] ^= 0x01; // the X parameter's identifier
    EXPECT_FALSE (reads (recomputeFinal (changed)));

    changed = record;
    changed[effectStart] ^= 0x80; // bit 7 is outside every checksum
    EXPECT_TRUE (reads (changed));
}

TEST (RawPreset, EveryShorterRecordFailsWithoutReadingPastItsEnd)
{
    const auto record = workedRecord();
    for (size_t length = 0; length < record.size(); ++length)
    {
        const Bytes prefix (record.begin(), record.begin() + (long) length);
        EXPECT_FALSE (reads (prefix)) << "length " << length;
        if (length > 0)
        {
            // With a matching outer checksum the cut has to be noticed from the lengths and
            // counts. Length 0 is left out because it has no byte to replace.
            EXPECT_FALSE (reads (recomputeFinal (prefix))) << "closed length " << length;
        }
    }
}

TEST (RawPreset, HostileLengthsAndCountsAreRefusedWithoutAllocating)
{
    // Valid parts that follow some of the bad grids, so that the grid is the only reason for
    // refusal in those cases.
    const Bytes effects = concat ({ le32 (1), le32 (26), effectBlock });
    const Bytes noModifiers = le32 (0);
    struct Case
    {
        const char* what;
        Bytes body;
    };
    // Dropping the last 6 header bytes removes the name length and both letters, which makes room
    // for a false length. The grid of 49 cells is consistent in itself, 4 + 196 + 1 = 201 bytes,
    // and is refused for its cell count alone. The two blocks that are too short have a length of
    // 4: three field bytes and a checksum.
    const Case cases[] = {
        { "name length beyond the record", concat ({ Bytes (header.begin(), header.end() - 6), le32 (0xFFFFFFFF) }) },
        { "grid length beyond the record", concat ({ header, le32 (0xFFFFFFFF), gridBlock }) },
        { "grid count beyond the grid",
          concat ({ header, le32 (8), closed (concat ({ le32 (0xFFFFFFFF), { 0x6A, 0, 0 } })) }) },
        { "grid block longer than its cells",
          concat ({ header, le32 (10), closed (concat ({ le32 (1), { 0x6A, 0, 0, 0, 0 } })), effects, noModifiers }) },
        { "grid block shorter than its cells",
          concat ({ header, le32 (9), closed (concat ({ le32 (2), { 0x6A, 0, 0, 0 } })), effects, noModifiers }) },
        { "49 grid cells", concat ({ header, le32 (4 + 49 * 4 + 1), closed (concat ({ le32 (49), Bytes (49 * 4, 0) })),
                                     effects, noModifiers }) },
        { "effect count beyond the record",
          concat ({ header, le32 (9), gridBlock, le32 (0xFFFFFFFF), le32 (26), effectBlock }) },
        { "effect length beyond the record",
          concat ({ header, le32 (9), gridBlock, le32 (1), le32 (0xFFFFFFFF), effectBlock }) },
        { "modifier count beyond the record", concat ({ header, le32 (9), gridBlock, effects, le32 (0xFFFFFFFF) }) },
        { "modifier length beyond the record",
          concat ({ header, le32 (9), gridBlock, effects, le32 (1), le32 (0xFFFFFF00) }) },
        { "effect block too short for its fields",
          concat ({ header, le32 (9), gridBlock, le32 (1), le32 (4), closed ({ 0x6A, 0, 0 }) }) },
        { "modifier block too short for its fields",
          concat ({ header, le32 (9), gridBlock, effects, le32 (1), le32 (4), closed ({ 0x6A, 0, 0xFF }) }) },
        { "no modifier count", concat ({ header, le32 (9), gridBlock, effects }) },
    };

    // Each body gets a correct final checksum, so the refusal has to come from the structure
    // inside.
    for (auto& c : cases)
        EXPECT_FALSE (reads (closed (c.body))) << c.what;
}

TEST (RawPreset, ListsWhoseRecordsDoNotFitTheirBlockAreSkippedAndTheBlockKept)
{
    // Scene count 0xFFFFFFFF: the scenes are skipped and the X count follows the scene count.
    const Bytes effect = closed ({ 0x6A, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x07,
                                   0x00, 0xFF, 0xFF, 0xFF, 0xFF });
    // Claims 0xFFFFFFFF settings but ends right after the count.
    const Bytes modifier = closed ({ 0x6A, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF });
    const auto record = closed (concat ({ header, le32 (9), gridBlock, le32 (1), le32 ((juce::uint32) effect.size()),
                                          effect, le32 (1), le32 ((juce::uint32) modifier.size()), modifier }));

    RawPreset preset;
    // Counts inside an effect or modifier block are treated more leniently than the grid's cell
    // count or the record's own counts. An impossible one empties its own list, and reading goes
    // on with the next field of the block.
    ASSERT_TRUE (preset.Read (blockOf (record)));
    auto* back = preset.GetEffect (0);
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->scenes.empty());
    ASSERT_EQ (back->xParams.size(), 1u);
    EXPECT_EQ (back->xParams[0].value, 7);
    EXPECT_TRUE (back->yParams.empty());
    ASSERT_EQ (preset.GetModifierCount(), 1);
    EXPECT_TRUE (preset.GetModifier (0)->settings.empty());
}

TEST (RawPreset, AZeroModifierCountIgnoresFurtherBytesBeforeTheChecksum)
{
    RawPreset preset;
    // The three extra bytes are ignored as content but still enter the final checksum, which is
    // computed over the whole body.
    ASSERT_TRUE (
        preset.Read (blockOf (closed (concat ({ header, le32 (9), gridBlock, le32 (0), le32 (0), { 1, 2, 3 } })))));
    EXPECT_EQ (preset.GetModifierCount(), 0);
}

TEST (RawPreset, NamesAreSevenBitTextBothWays)
{
    RawPreset preset;
    preset.name = juce::String::fromUTF8 ("Caf\xc3\xa9");
    const auto record = written (preset);
    // Bytes 8 to 11 are the name length and 12 to 15 the text. The accented letter takes two bytes
    // in UTF-8 but is one character, so it becomes a single '?' and the length is 4.
    EXPECT_EQ (Bytes (record.begin() + 8, record.begin() + 16), concat ({ le32 (4), { 'C', 'a', 'f', '?' } }));

    const auto hostile = closed (concat ({ le16 (1),
                                           le16 (8),
                                           { 3, 2 },
                                           le16 (6),
                                           le32 (5),
                                           { 0x00, 'A', 0x80, 'b', 0x1B },
                                           le32 (5),
                                           Bytes (5, 0),
                                           le32 (0),
                                           le32 (0) }));
    ASSERT_TRUE (preset.Read (blockOf (hostile)));
    // The 0x80 between the letters comes back as a space, while the unprintable bytes at both ends
    // vanish. The name set before the read is replaced.
    EXPECT_EQ (preset.name, "A b");
}

TEST (RawPreset, SceneStatesReportBypassForEveryBlockAndXYOnlyForRecordedOnes)
{
    RawPreset preset;
    auto* first = preset.AddEffect();
    first->effectId = 106;
    first->AddScene ({ 0, 0, 1, 0 });
    auto* second = preset.AddEffect();
    second->effectId = 110;
    second->AddScene ({ 0, 1, 0, 0 });

    juce::Array<SCENE_CLIPBOARD_DATA> bypass, xy;
    // The list queries invert the stored flags. An engaged block gives bypass state 0, and the
    // stored side 0, which is X, gives state 1.
    preset.GetSceneBypassStates (0, bypass);
    preset.GetSceneXYStates (0, xy);
    ASSERT_EQ (bypass.size(), 2);
    EXPECT_EQ (bypass[0].state, 0);
    EXPECT_EQ (bypass[1].state, 1);
    ASSERT_EQ (xy.size(), 2);
    EXPECT_EQ (xy[0].state, 1); // X
    EXPECT_EQ (xy[1].state, 0); // Y

    bypass.clear();
    xy.clear();
    // Neither block has a record for scene 5. The bypass query still lists both and calls them
    // bypassed, whereas the X/Y query has nothing to report and adds no entry.
    preset.GetSceneBypassStates (5, bypass);
    preset.GetSceneXYStates (5, xy);
    ASSERT_EQ (bypass.size(), 2);
    EXPECT_EQ (bypass[0].state, 1);
    EXPECT_EQ (bypass[1].state, 1);
    EXPECT_TRUE (xy.isEmpty());
}

TEST (RawPreset, FindEffectGivesTheFirstOfTwoAndUnknownListsAreIgnored)
{
    RawPreset preset;
    auto* first = preset.AddEffect();
    first->effectId = 106;
    // The pointer to the first effect is used again after this call, so adding an effect must not
    // move those already handed out.
    preset.AddEffect()->effectId = 106;
    EXPECT_EQ (preset.FindEffect (106), first);
    EXPECT_EQ (preset.FindEffect (107), nullptr);

    // List 2 is neither the X nor the Y list, so the value is dropped.
    first->AddParameter (2, { 1, 1 });
    EXPECT_TRUE (first->xParams.empty());
    EXPECT_TRUE (first->yParams.empty());
    // Without a recorded scene the side is -1, which is neither X nor Y, and the block counts as
    // not engaged. That agrees with the bypass list, which reports such a block as bypassed.
    EXPECT_EQ (first->GetSceneXYState (0), -1);
    EXPECT_FALSE (first->GetSceneEnableState (0));
}
