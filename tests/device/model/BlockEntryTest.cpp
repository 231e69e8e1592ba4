/*
 * Checks how a BlockEntry is written to a block file and read back, down to single bytes. The
 * helpers lay out files by hand from little-endian fields, length-prefixed parts and modifier
 * records, and withChecksum closes them, so the expected bytes do not come from the class under
 * test. leadFile is the shared sample: one test must write exactly it, one must read it back, and
 * the checksum tests damage it bit by bit. The fixture puts such bytes into a temporary folder and
 * records what the user is shown. The last two tests use no files.
 */
#include "device/model/blocks/BlockEntry.h"
#include "support/Bytes.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
    // Low byte first, so 8 becomes 08 00.
    Bytes le16 (int v)
    {
        return { (juce::uint8) (v & 0xFF), (juce::uint8) ((v >> 8) & 0xFF) };
    }

    // Takes 64 bits so that sizes and negative numbers pass through one helper. The cast wraps
    // modulo 2^32: 0x12345 gives 45 23 01 00, and -1 gives FF FF FF FF, which the cases with
    // negative lengths and counts rely on.
    Bytes le32 (juce::int64 v)
    {
        const auto u = (juce::uint32) v;
        return { (juce::uint8) u, (juce::uint8) (u >> 8), (juce::uint8) (u >> 16), (juce::uint8) (u >> 24) };
    }

    // Leaves out the terminating zero, since the format stores a length ahead of the text instead.
    Bytes text (const char* s)
    {
        return Bytes (s, s + std::strlen (s));
    }

    // The 7-bit XOR of every byte, appended as the last byte.
    Bytes withChecksum (Bytes bytes)
    {
        juce::uint8 x = 0;
        for (auto b : bytes)
            x ^= b;
        // The mask drops bit 7 of the result: 0x80 and 0x01 XOR to 0x81, and 0x01 is stored. It
        // must be the last step in building a file, because bytes added later would not be
        // covered.
        bytes.push_back (x & 0x7F);
        return bytes;
    }

    // Sixteen different bytes, A0 to AF, so a uuid that is cut short or stored in another order
    // does not compare equal.
    Bytes uuidBytes()
    {
        Bytes b;
        for (int i = 0; i < 16; ++i)
            b.push_back ((juce::uint8) (0xA0 + i));
        return b;
    }

    // Version, model 8, firmware 6.01, uuid, type and state: the fields before the first length.
    Bytes fixedFields (int version = 1, int type = 5, int state = 0)
    {
        // 2 + 2 + 2 + 16 + 4 + 4 = 30 bytes, which puts the name's length at offset 30 and the
        // name itself at 34. Tests below use these offsets directly, so a change here moves them.
        return concat ({ le16 (version), le16 (8), { 6, 1 }, uuidBytes(), le32 (type), le32 (state) });
    }

    // The fields of a block file before its modifier count, as the format lays them out.
    Bytes header (int version, int type, int state, const Bytes& name, const Bytes& second, const Bytes& data)
    {
        // Each part of varying size has its byte length in front, even when it is empty, so the
        // shortest header is 30 + 3 * 4 = 42 bytes. The files built here leave the part between
        // name and data empty.
        return concat ({ fixedFields (version, type, state), le32 ((juce::int64) name.size()), name,
                         le32 ((juce::int64) second.size()), second, le32 ((juce::int64) data.size()), data });
    }

    // A record takes 68 bytes whatever its count says: two 4-byte fields, then room for (68 - 8) /
    // 4 = 15 values, with the unused ones zero. The count is written unchecked, so a test can
    // claim 16 values.
    Bytes modifierRecord (juce::uint32 effectId, juce::uint32 count, juce::uint32 first, juce::uint32 second)
    {
        Bytes record = concat ({ le32 (effectId), le32 (count), le32 (first), le32 (second) });
        record.resize (68, 0);
        return record;
    }

    // Amp block "Lead", state Y, data 11 22 33, one modifier on effect 106 with values 7 and 0x12345.
    Bytes leadFile()
    {
        return withChecksum (concat ({ header (1, 5, 1, text ("Lead"), {}, { 0x11, 0x22, 0x33 }), le32 (1),
                                       modifierRecord (106, 2, 7, 0x12345) }));
    }

    class BlockFileTest : public ::testing::Test
    {
    protected:
        // Calls that keep the default name overwrite the same file, so a path from an earlier call
        // then leads to the newer bytes.
        juce::String Store (const Bytes& bytes, const char* name = "block.blk") const
        {
            auto file = temp.get().getChildFile (name);
            file.replaceWithData (bytes.data(), bytes.size());
            return file.getFullPathName();
        }

        Bytes Load (const juce::String& path) const
        {
            juce::MemoryBlock block;
            juce::File (path).loadFileAsData (block);
            return bytesOf (block);
        }

        // Reads into a new entry each time, so no result depends on what an earlier file left
        // behind.
        BLOCK_STATUS ReadStatus (const Bytes& bytes) const
        {
            BlockEntry entry (XJ5::EFFECT_TYPE_EMPTY);
            return entry.Read (Store (bytes));
        }

        // GoogleTest builds a new fixture for each test, so both the folder and the list of shown
        // prompts start out empty. The prompt is never handed to a BlockEntry, yet a failed write
        // must show up in it.
        TempFolder temp;
        ScriptedUserPrompt prompt;
    };
} // namespace

// Only the first two modifier values are set, while leadFile has zeros in the other 13, so unused
// values must reach the file as zeros. The "Amp" folder does not exist beforehand and Write has to
// create it.
TEST_F (BlockFileTest, WritesTheFieldsInFileOrderWithTheChecksumLast)
{
    BlockEntry entry (XJ5::EFFECT_TYPE_AMP);
    entry.SetUuid (juce::Uuid (uuidBytes().data()));
    entry.SetDeviceInfo (8, 6, 1);
    entry.SetName ("Lead");
    entry.SetDefaultState (XJ5::XY_STATE_Y);
    entry.SetParameterMemoryBlock (blockOf ({ 0x11, 0x22, 0x33 }));
    QORSysexMsg::PAYLOAD_MODIFIER modifier;
    modifier.effectId = 106;
    modifier.count = 2;
    modifier.values[0] = 7;
    modifier.values[1] = 0x12345;
    entry.SetModifierData ({ modifier });

    const auto path = temp.get().getChildFile ("Amp").getChildFile ("Lead.blk").getFullPathName();
    ASSERT_TRUE (entry.Write (path));

    EXPECT_EQ (Load (path), leadFile());
    EXPECT_EQ (entry.GetFileName(), path);
    EXPECT_TRUE (prompt.shown.empty());
}

// SetModifierData takes a list whole or not at all: with one good and one overlong record it
// returns false and the single record set before stays. Were the overlong one accepted, Write
// could produce a file that Read turns down. The file with the highest allowed count shows that
// the limit itself still passes.
TEST_F (BlockFileTest, AModifierRecordOfMoreValuesThanAModifierHasIsRefusedSoEveryWrittenFileReadsBack)
{
    BlockEntry entry (XJ5::EFFECT_TYPE_AMP);
    QORSysexMsg::PAYLOAD_MODIFIER full;
    full.effectId = 106;
    full.count = QORSysexMsg::maxModifierValues;
    ASSERT_TRUE (entry.SetModifierData ({ full }));

    auto overlong = full;
    overlong.count = QORSysexMsg::maxModifierValues + 1;
    EXPECT_FALSE (entry.SetModifierData ({ full, overlong }));
    ASSERT_EQ (entry.GetModifierCount(), 1);

    const auto path = temp.get().getChildFile ("Full.blk").getFullPathName();
    ASSERT_TRUE (entry.Write (path));
    BlockEntry back (XJ5::EFFECT_TYPE_AMP);
    ASSERT_EQ (back.Read (path), BLOCK_STATUS_OK);
    QORSysexMsg::PAYLOAD_MODIFIER read;
    ASSERT_TRUE (back.GetModifierAt (0, read));
    EXPECT_EQ (read.count, (juce::uint32) QORSysexMsg::maxModifierValues);
}

// The entry starts as EFFECT_TYPE_EMPTY, so the amp type can only have come from the file. With
// one modifier stored, index 0 is the sole valid one, and both 1 and -1 must return false. Reading
// sets the file name but leaves the entry unmodified.
TEST_F (BlockFileTest, ReadsEveryFieldBack)
{
    const auto path = Store (leadFile());
    BlockEntry entry (XJ5::EFFECT_TYPE_EMPTY);
    ASSERT_EQ (entry.Read (path), BLOCK_STATUS_OK);

    juce::String name;
    entry.GetName (name);
    juce::MemoryBlock data;
    ASSERT_TRUE (entry.GetParameterMemoryBlock (data));
    QORSysexMsg::PAYLOAD_MODIFIER modifier;
    ASSERT_TRUE (entry.GetModifierAt (0, modifier));

    EXPECT_EQ (entry.GetEffectType(), XJ5::EFFECT_TYPE_AMP);
    EXPECT_EQ (entry.GetDefaultState(), XJ5::XY_STATE_Y);
    EXPECT_EQ (name, "Lead");
    EXPECT_EQ (entry.GetUuid(), juce::Uuid (uuidBytes().data()));
    EXPECT_EQ (entry.GetDeviceModel(), 8);
    EXPECT_EQ (entry.GetFirmwareMajor(), 6);
    EXPECT_EQ (entry.GetFirmwareMinor(), 1);
    EXPECT_EQ (bytesOf (data), (Bytes { 0x11, 0x22, 0x33 }));
    EXPECT_EQ (entry.GetModifierCount(), 1);
    EXPECT_EQ (modifier.effectId, 106u);
    EXPECT_EQ (modifier.count, 2u);
    EXPECT_EQ (modifier.values[1], 0x12345u);
    EXPECT_FALSE (entry.GetModifierAt (1, modifier));
    EXPECT_FALSE (entry.GetModifierAt (-1, modifier));
    EXPECT_EQ (entry.GetFileName(), path);
    EXPECT_FALSE (entry.IsModified());
}

// 30 fixed bytes, three 4-byte lengths, 10 bytes of data, a 4-byte modifier count and the
// checksum: 30 + 12 + 10 + 4 + 1 = 57.
TEST_F (BlockFileTest, AnEmptyNamedBlockWithTenBytesOfDataIsFiftySevenBytes)
{
    BlockEntry entry (XJ5::EFFECT_TYPE_DELAY);
    entry.SetParameterMemoryBlock (juce::MemoryBlock (10, true));
    const auto path = temp.get().getChildFile ("d.blk").getFullPathName();
    ASSERT_TRUE (entry.Write (path));
    EXPECT_EQ (juce::File (path).getSize(), 57);
}

// The name has 7 characters but 10 bytes in UTF-8, two for the accented letter and three for the
// snowman. A length counted in characters would cut the name and shift every field after it.
TEST_F (BlockFileTest, ANameOutsideAsciiRoundTripsAndItsLengthCountsTheStoredBytes)
{
    const auto name = juce::String::fromUTF8 ("Cr\xc3\xa8me \xe2\x98\x83");
    BlockEntry entry (XJ5::EFFECT_TYPE_REVERB);
    entry.SetName (name);
    const auto path = temp.get().getChildFile ("r.blk").getFullPathName();
    ASSERT_TRUE (entry.Write (path));

    const auto bytes = Load (path);
    const Bytes stored { 'C', 'r', 0xC3, 0xA8, 'm', 'e', ' ', 0xE2, 0x98, 0x83 };
    EXPECT_EQ (Bytes (bytes.begin() + 30, bytes.begin() + 34), le32 (10));
    EXPECT_EQ (Bytes (bytes.begin() + 34, bytes.begin() + 44), stored);

    BlockEntry back (XJ5::EFFECT_TYPE_EMPTY);
    ASSERT_EQ (back.Read (path), BLOCK_STATUS_OK);
    juce::String read;
    back.GetName (read);
    EXPECT_EQ (read, name);
}

// 0xE9 opens a three-byte UTF-8 sequence, but nothing follows it, so the name is not valid UTF-8.
// Each byte then stands for the character of the same number, and E9 becomes U+00E9.
TEST_F (BlockFileTest, NameBytesThatAreNotUtf8ReadAsOneCharacterEach)
{
    BlockEntry entry (XJ5::EFFECT_TYPE_EMPTY);
    ASSERT_EQ (
        entry.Read (Store (withChecksum (concat ({ header (1, 5, 0, { 'C', 'a', 'f', 0xE9 }, {}, {}), le32 (0) })))),
        BLOCK_STATUS_OK);
    juce::String name;
    entry.GetName (name);
    EXPECT_EQ (name, juce::String::fromUTF8 ("Caf\xc3\xa9"));
}

// Flipping byte 0 turns version 1 into 0, and other flips damage lengths or the count, yet each
// must report a bad checksum. Read therefore has to judge the checksum before it acts on any
// field. The loop stops short of the checksum byte itself.
TEST_F (BlockFileTest, AChangeInTheLowSevenBitsOfAnyByteIsABadChecksum)
{
    const auto good = leadFile();
    for (size_t i = 0; i + 1 < good.size(); ++i)
    {
        auto bad = good;
        bad[i] ^= 0x01;
        EXPECT_EQ (ReadStatus (bad), BLOCK_STATUS_BAD_CHECKSUM) << "byte " << i;
    }
}

// The flip changes the XOR by 0x80, which the 7-bit mask removes, so the stored checksum still
// matches. The name's "L", 0x4C, has become 0xCC and the file is still accepted.
TEST_F (BlockFileTest, AChangeOfBitSevenAloneGoesUnnoticed)
{
    auto file = leadFile();
    file[34] ^= 0x80; // first letter of the name
    BlockEntry entry (XJ5::EFFECT_TYPE_EMPTY);
    EXPECT_EQ (entry.Read (Store (file)), BLOCK_STATUS_OK);
}

// Apart from the empty file, each case carries a matching checksum, so it is the field named in
// the text that gets the file refused. A new case needs withChecksum too, or it would most likely
// end as a bad checksum and test nothing else. In "checksum only" the 0x00 is right for no bytes
// at all. In "data over the checksum" the length says 4 with 3 bytes left, so the checksum would
// have to serve as the fourth.
TEST_F (BlockFileTest, MalformedAndHostileFilesAreRefusedWithTheirStatus)
{
    const Bytes noModifiers = le32 (0);
    const Bytes twoRecords = concat ({ modifierRecord (106, 1, 0, 0), modifierRecord (107, 1, 0, 0) });
    struct Case
    {
        const char* what;
        Bytes file;
        BLOCK_STATUS expected;
    };
    const Case cases[] = {
        { "empty file", {}, BLOCK_STATUS_INVALID_FORMAT },
        { "checksum only", { 0x00 }, BLOCK_STATUS_INVALID_FORMAT },
        { "cut after the uuid", withChecksum (concat ({ le16 (1), le16 (8), { 6, 1 }, uuidBytes() })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "version 2", withChecksum (concat ({ header (2, 5, 0, {}, {}, {}), noModifiers })),
          BLOCK_STATUS_INCOMPATIBLE_VERSION },
        { "type 43", withChecksum (concat ({ header (1, 43, 0, {}, {}, {}), noModifiers })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "type -1", withChecksum (concat ({ header (1, -1, 0, {}, {}, {}), noModifiers })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "state 2", withChecksum (concat ({ header (1, 5, 2, {}, {}, {}), noModifiers })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "3 modifiers, room for 2", withChecksum (concat ({ header (1, 5, 0, {}, {}, {}), le32 (3), twoRecords })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "negative modifier count", withChecksum (concat ({ header (1, 5, 0, {}, {}, {}), le32 (-1) })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "huge modifier count", withChecksum (concat ({ header (1, 5, 0, {}, {}, {}), le32 (0x7FFFFFFF) })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "modifier of 16 values",
          withChecksum (concat ({ header (1, 5, 0, {}, {}, {}), le32 (1), modifierRecord (106, 16, 0, 0) })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "no modifier count", withChecksum (header (1, 5, 0, {}, {}, {})), BLOCK_STATUS_INVALID_FORMAT },
        { "negative name length",
          withChecksum (concat ({ fixedFields(), le32 (-4), text ("Lead"), le32 (0), le32 (0), noModifiers })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "name longer than file", withChecksum (concat ({ fixedFields(), le32 (0x7FFFFFFF), text ("Lead") })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "data longer than file",
          withChecksum (concat ({ fixedFields(), le32 (0), le32 (0), le32 (100), { 1, 2, 3 }, noModifiers })),
          BLOCK_STATUS_INVALID_FORMAT },
        { "data over the checksum",
          withChecksum (concat ({ fixedFields(), le32 (0), le32 (0), le32 (4), { 1, 2, 3 } })),
          BLOCK_STATUS_INVALID_FORMAT },
    };

    for (auto& c : cases)
        EXPECT_EQ (ReadStatus (c.file), c.expected) << c.what;
}

TEST_F (BlockFileTest, AFileThatIsNotThereOrFarTooLargeIsNotABlockFile)
{
    BlockEntry entry (XJ5::EFFECT_TYPE_EMPTY);
    EXPECT_EQ (entry.Read (temp.get().getChildFile ("missing.blk").getFullPathName()), BLOCK_STATUS_INVALID_FORMAT);

    // 2 MiB of zeros XOR to zero, so the checksum matches and cannot be the reason for the
    // refusal.
    Bytes huge (2 << 20, 0);
    EXPECT_EQ (entry.Read (Store (huge)), BLOCK_STATUS_INVALID_FORMAT);
}

// A plain file sits where the folder should be, so the folder cannot be made and the write fails.
// The user is told once, the entry takes on no file name, and the file in the way keeps its
// content.
TEST_F (BlockFileTest, AFailedWriteIsShownAndForgetsNothing)
{
    auto blocker = temp.get().getChildFile ("Amp");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    BlockEntry entry (XJ5::EFFECT_TYPE_AMP);
    entry.SetName ("Lead");
    EXPECT_FALSE (entry.Write (blocker.getChildFile ("Lead.blk").getFullPathName()));

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Block Library Write");
    EXPECT_EQ (prompt.shown[0].icon, UserPrompt::Icon::warning);
    EXPECT_TRUE (entry.GetFileName().isEmpty());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
}

// The old file is longer than the new one, so writing over its start would leave a tail and a size
// of 500 instead of 57. The count of one shows that no second visible file stays beside it; hidden
// ones are not counted.
TEST_F (BlockFileTest, WritingReplacesAnOldFileWhole)
{
    const auto path = Store (Bytes (500, 0x55), "old.blk");
    BlockEntry entry (XJ5::EFFECT_TYPE_DELAY);
    entry.SetParameterMemoryBlock (juce::MemoryBlock (10, true));
    ASSERT_TRUE (entry.Write (path));
    EXPECT_EQ (juce::File (path).getSize(), 57);
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories + juce::File::ignoreHiddenFiles),
               1);
}

TEST (BlockEntry, StartsUnmodifiedWithANewUuidAndOnlyTheContentSettersMarkIt)
{
    BlockEntry first (XJ5::EFFECT_TYPE_AMP), second (XJ5::EFFECT_TYPE_AMP);
    EXPECT_NE (first.GetUuid(), second.GetUuid());
    EXPECT_FALSE (first.GetUuid().isNull());
    EXPECT_FALSE (first.IsModified());
    EXPECT_TRUE (first.GetAppendTimeStamp());
    EXPECT_EQ (first.GetRunTimeId(), 0);
    EXPECT_EQ (first.GetDefaultState(), XJ5::XY_STATE_X);

    // With no data set the getter returns false and leaves the caller's block as it was, still 3
    // bytes long.
    juce::MemoryBlock untouched (3, true);
    EXPECT_FALSE (first.GetParameterMemoryBlock (untouched));
    EXPECT_EQ (untouched.getSize(), 3u);

    first.SetPresetName ("Song");
    first.SetModifierData ({ QORSysexMsg::PAYLOAD_MODIFIER {} });
    first.SetAppendTimeStamp (false);
    EXPECT_FALSE (first.IsModified());

    const std::function<void (BlockEntry&)> marking[] = {
        [] (BlockEntry& e) { e.SetName ("x"); },
        [] (BlockEntry& e) { e.SetDefaultState (XJ5::XY_STATE_Y); },
        [] (BlockEntry& e) { e.SetParameterMemoryBlock (juce::MemoryBlock (1, true)); },
        [] (BlockEntry& e) { e.SetDeviceInfo (8, 6, 0); },
    };
    // Each setter gets a new entry, because the mark left by one would hide that another fails to
    // set it.
    for (auto& set : marking)
    {
        BlockEntry entry (XJ5::EFFECT_TYPE_AMP);
        set (entry);
        EXPECT_TRUE (entry.IsModified());
    }
}

// These texts do not depend on the entry, and a status outside the known ones is shown in hex: 42
// gives 0x2a.
TEST (BlockEntry, StatusTextsNameTheBlocksFirmware)
{
    BlockEntry entry (XJ5::EFFECT_TYPE_AMP);
    entry.SetDeviceInfo (8, 6, 2);
    const std::pair<BLOCK_STATUS, const char*> cases[] = {
        { BLOCK_STATUS_OK, "Okay" },
        { BLOCK_STATUS_UNABLE_TO_OPEN, "Unable to open file" },
        { BLOCK_STATUS_INVALID_FORMAT, "Invalid file format" },
        { BLOCK_STATUS_INCOMPATIBLE_VERSION, "Incompatible file version" },
        { BLOCK_STATUS_BAD_CHECKSUM, "Not a valid block file (bad checksum)" },
        { BLOCK_STATUS_INVALID_EFFECT_TYPE, "Invalid effect type Id" },
        { BLOCK_STATUS_INVALID_XY_STATE, "Invalid XY state value" },
        { BLOCK_STATUS_DEVICE_MISMATCH, "The block's device Id did not match the connected device's Id." },
        { BLOCK_STATUS_EFFECT_TYPE_MISMATCH, "Effect type is incompatible with the connected device." },
        { (BLOCK_STATUS) 42, "Unknown error (0x2a)" },
    };
    juce::String out;
    for (auto& [status, expected] : cases)
    {
        entry.GetStatusString (status, out);
        EXPECT_EQ (out, expected);
    }

    // This text does use the entry's device info, with the minor number padded to two digits, so 6
    // and 2 read as 6.02.
    entry.GetStatusString (BLOCK_STATUS_FIRMWARE_MISMATCH, out);
    EXPECT_EQ (out, "The block was saved using XJ5 firmware version 6.02 and is not compatible with the connected "
                    "device's firmware.");
}
