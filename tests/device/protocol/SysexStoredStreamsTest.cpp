/*
 * Tests how stored SysEx streams are walked, classified, split and unpacked. Small streams are put
 * together from hand-made frames, while larger ones come from fixture files that are also cut,
 * joined and spoiled to make bad input. The parser tests account for yielded messages and skipped
 * bytes alike. The file tests go from recognising the kind of a stream to splitting it into
 * presets and reading their names, and the bundle tests check that a failed unpacking leaves the
 * caller's list as it was.
 */
#include "SysexTestSupport.h"

#include "device/protocol/SysexStreamParser.h"
#include "device/protocol/SysexUtilities.h"

using namespace SysexTest;
using M = QORSysexMsg;

namespace
{
    juce::MemoryBlock blockOf (const Bytes& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    Bytes bytesOfBlock (const juce::MemoryBlock& block)
    {
        const auto* b = static_cast<const juce::uint8*> (block.getData());
        return Bytes (b, b + block.getSize());
    }

    // Owns the blocks that the tested functions add through bare pointers, and frees them even
    // when an ASSERT leaves the test early. A block taken out of the list must be freed by whoever
    // removed it, and copying this struct would free the blocks twice.
    struct OwnedBlocks
    {
        juce::Array<juce::MemoryBlock*> blocks;
        ~OwnedBlocks()
        {
            for (auto* b : blocks)
                delete b;
        }
    };

    // Every message the parser yields, and what it passed over.
    std::vector<Bytes> walk (const Bytes& stream, juce::uint8 model, unsigned long& skipped)
    {
        SysexStreamParser parser;
        // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns one.
        EXPECT_TRUE (parser.SetSysexStream (stream.data(), (unsigned long) stream.size(), model));

        std::vector<Bytes> messages;
        juce::MidiMessage m;
        while (parser.GetNextMessage (m))
            messages.push_back (bytesOf (m));

        // The index reaches the end even when the tail holds no message, and asking again after
        // the end must keep failing.
        EXPECT_EQ (parser.GetStreamIndex(), (unsigned long) stream.size());
        EXPECT_FALSE (parser.GetNextMessage (m));
        // Read only after the walk, when bytes behind the last message have been counted as well.
        skipped = parser.GetSkippedByteCount();
        return messages;
    }
} // namespace

TEST (SysexStreamParser, WalksMessagesAndCountsWhatItPassesOver)
{
    // Four frame bytes, four body bytes, checksum and F7 make 10 bytes; the two frames below have
    // 9 each.
    const Bytes a = framed ({ 0x08, 0x14, 0x01, 0x02 });
    const Bytes b = framed ({ 0x08, 0x13, 0x20 });
    const Bytes foreign = framed ({ 0x06, 0x13, 0x20 });
    // Only the start of a frame: five bytes with neither opcode nor F7. At the end of a stream all
    // five count as skipped; followed by two more bytes and then a new frame, seven do.
    const Bytes header { 0xF0, 0x00, 0x7F, 0x7F, 0x08 };

    const struct
    {
        const char* what;
        Bytes stream;
        // 0xFE accepts any model of the maker, and 0xFF accepts any SysEx message, even one of
        // three bytes.
        juce::uint8 model;
        std::vector<Bytes> messages;
        // An F7 ends a message wherever it stands. In the case with F7 inside, the first 7 bytes
        // are yielded although their checksum does not match, and the remaining 20 00 F7 count as
        // 3 skipped bytes.
        unsigned long skipped;
    } cases[] = {
        { "stray bytes first", Bytes { 1, 2, 3 } + a + b, 8, { a, b }, 3 },
        { "stray bytes between", a + Bytes { 1, 2, 3 } + b, 8, { a, b }, 3 },
        { "stray bytes last", a + b + Bytes { 0x55 }, 8, { a, b }, 1 },
        { "ends in a start pattern", a + header, 8, { a }, 5 },
        { "cut short by the next message",
          a + Bytes (header.begin(), header.end()) + Bytes { 0x14, 0x01 } + b,
          8,
          { a, b },
          7 },
        { "cut short by the end", a + Bytes (b.begin(), b.end() - 1), 8, { a }, b.size() - 1 },
        { "F7 inside a message",
          a + Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x13, 0xF7, 0x20, 0x00, 0xF7 } + b,
          8,
          { a, Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x13, 0xF7 }, b },
          3 },
        { "other model passed over", a + foreign + b, 8, { a, b }, foreign.size() },
        { "any model of the maker", a + foreign, 0xFE, { a, foreign }, 0 },
        { "any SysEx",
          { 0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7 },
          0xFF,
          { { 0xF0, 0x01, 0xF7 }, { 0xF0, 0x02, 0xF7 } },
          0 },
    };

    for (const auto& c : cases)
    {
        unsigned long skipped = 0;
        EXPECT_EQ (walk (c.stream, c.model, skipped), c.messages) << c.what;
        // walk fills this in during the check above, so the two checks must stay in this order.
        EXPECT_EQ (skipped, c.skipped) << c.what;
    }
}

TEST (SysexStreamParser, ReportsProgressAndCanStartAgain)
{
    const Bytes a = framed ({ 0x08, 0x14, 0x01, 0x02 });
    const Bytes stream = Bytes { 1, 2, 3 } + a + a;

    SysexStreamParser parser;
    // A null stream is refused even when a length is given.
    EXPECT_FALSE (parser.SetSysexStream (nullptr, 4, 8));
    ASSERT_TRUE (parser.SetSysexStream (stream.data(), (unsigned long) stream.size(), 8));
    // The total is known before the first message is fetched, and the three stray bytes do not add
    // to it.
    EXPECT_EQ (parser.GetTotalNumberOfMessages(), 2);
    EXPECT_EQ (parser.GetSysexStreamSize(), (unsigned long) stream.size());

    juce::MidiMessage m;
    ASSERT_TRUE (parser.GetNextMessage (m));
    // 3 stray bytes and one message of 10 put the index at 13, just behind the message.
    EXPECT_EQ (parser.GetStreamIndex(), (unsigned long) (3 + a.size()));

    // Going back to 0 means the stray bytes are passed over once more before the same first
    // message comes out.
    parser.ResetStreamIndex();
    EXPECT_EQ (parser.GetStreamIndex(), 0ul);
    ASSERT_TRUE (parser.GetNextMessage (m));
    EXPECT_EQ (bytesOf (m), a);
}

TEST (SysexStreamParser, WalksAModelOrAWildcardOnlyAndNeverAStatusByteAsModel)
{
    const Bytes a = framed ({ 0x08, 0x14, 0x01, 0x02 });
    // The checksum 0x64 is correct, as F0 ^ 83 ^ 14 ^ 01 ^ 02 gives 64. Only the model byte 0x83
    // keeps this from being a frame.
    const Bytes status { 0xF0, 0x00, 0x7F, 0x7F, 0x83, 0x14, 0x01, 0x02, 0x64, 0xF7 };
    const Bytes stream = a + status;

    SysexStreamParser parser;
    juce::MidiMessage m;
    // Values from 0x80 up that are not one of the two wildcards. 0x83 does occur in the stream, so
    // it is refused as a model and not merely left unfound.
    for (const juce::uint8 model : std::initializer_list<juce::uint8> { 0x80, 0x83, 0xF7, 0xFD })
    {
        EXPECT_FALSE (parser.SetSysexStream (stream.data(), (unsigned long) stream.size(), model)) << (int) model;
        // A refused stream is not kept, so the parser acts as if it were empty.
        EXPECT_EQ (parser.GetSysexStreamSize(), 0ul);
        EXPECT_FALSE (parser.GetNextMessage (m));
    }

    // Any model of the maker: a byte 4 of 0x80 or above starts no frame, even one that is F7 itself.
    unsigned long skipped = 0;
    EXPECT_EQ (walk (stream, SYSEX_ANY_MODEL, skipped), std::vector<Bytes> { a });
    EXPECT_EQ (skipped, (unsigned long) status.size());
    EXPECT_EQ (walk (a + Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0xF7 }, SYSEX_ANY_MODEL, skipped), std::vector<Bytes> { a });
    EXPECT_EQ (skipped, 5ul);
}

TEST (SysexFileKinds, FixturesAreClassified)
{
    const struct
    {
        const char* file;
        SYSEX_FILE_TYPE kind;
        const char* info;
    } cases[] = {
        { "preset.syx", SYSEX_FILE_PRESET, "Preset File" },
        { "bank.syx", SYSEX_FILE_PRESET_BANK, "Preset-Bank File" },
        { "cab.syx", SYSEX_FILE_CAB, "Cab File" },
        { "bundle.syx", SYSEX_FILE_PRESET_CAB, "Preset-Cab File" },
        { "truncated.syx", SYSEX_FILE_UNKNOWN, "<unknown file type>" },
        { "mixed.syx", SYSEX_FILE_PRESET, "Preset File" }, // the first message's model decides
    };

    for (const auto& c : cases)
    {
        const auto block = fixture (c.file);
        EXPECT_EQ (GetSysexType (block), c.kind) << c.file;

        juce::String info;
        GetSysexInfoString (block, info);
        // The device line is filled in even for the truncated file, whose kind stays unknown.
        EXPECT_EQ (info, juce::String ("Device:        XJ5\nFile Type:    ") + c.info) << c.file;
    }
}

TEST (SysexFileKinds, CountsOfStartsAndEndsDecideTheKind)
{
    const auto preset = bytesOfBlock (fixture ("preset.syx"));
    const auto cab = bytesOfBlock (fixture ("cab.syx"));
    // The frame that opens a bundle. Its presence makes the difference: a preset followed by a cab
    // without it has no known kind.
    const auto header = framed ({ 0x08, 0x46, 0x01, 0x00 });

    const struct
    {
        const char* what;
        Bytes stream;
        SYSEX_FILE_TYPE kind;
    } cases[] = {
        { "preset and cabinet", preset + cab, SYSEX_FILE_UNKNOWN },
        { "two cabinets", cab + cab, SYSEX_FILE_CAB_BANK },
        { "two bundles", header + preset + cab + header + preset, SYSEX_FILE_PRESET_CAB_BANK },
        { "system data", framed ({ 0x08, 0x61, 0x00, 0x10, 0x00 }) + preset, SYSEX_FILE_SYSTEM },
        { "not of the maker", { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }, SYSEX_FILE_UNKNOWN },
        { "empty", {}, SYSEX_FILE_UNKNOWN },
    };

    for (const auto& c : cases)
        EXPECT_EQ (GetSysexType (blockOf (c.stream)), c.kind) << c.what;

    // A first frame whose byte 4 is a status byte names no model: not even the "any SysEx" wildcard.
    EXPECT_EQ (GetSysexType (blockOf (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0xFF, 0xF7 } + cab)), SYSEX_FILE_UNKNOWN);

    // A reserved bank holds the system settings of models 6 and 7.
    const auto systemBank = framed ({ 0x06, 0x77, 0x06, 0x00, 0x00, 0x00 }) + framed ({ 0x06, 0x79, 0x00, 0x00, 0x00 });
    // The start frame is followed directly by the end frame, so the kind is settled without any
    // data frames.
    EXPECT_EQ (GetSysexType (blockOf (systemBank)), SYSEX_FILE_SYSTEM);

    juce::String info;
    GetSysexInfoString (blockOf ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }), info);
    EXPECT_EQ (info, "Device:        <unknown device>\nFile Type:    <unknown file type>");
}

TEST (SysexFileKinds, BankIsSplitIntoPresetsWithTheirNames)
{
    auto bank = fixture ("bank.syx");
    OwnedBlocks pieces;
    // Starts a new piece at each message with opcode 0x77, which opens a preset dump.
    SeparateStream (bank, 0x77, 8, pieces.blocks);
    ASSERT_EQ (pieces.blocks.size(), 3);
    // A preset of this model is 66 messages: a start frame of 12 bytes, 64 data frames of 202 and
    // an end frame of 11. That is 12 + 12928 + 11 = 12951.
    EXPECT_EQ (pieces.blocks[0]->getSize(), 12951u);

    juce::StringArray names;
    juce::Array<juce::uint8> banks, patches;
    DecodePresetNames (pieces.blocks, names, &banks, &patches);
    // An empty name keeps its place, so the same index fits all three lists. The third preset,
    // bank 3 and patch 127, is number 3 * 128 + 127 = 511, the last of 512.
    EXPECT_EQ (names, juce::StringArray ({ "Clean", "", "EMPTY" }));
    EXPECT_EQ (banks, juce::Array<juce::uint8> ({ 0, 0, 3 }));
    EXPECT_EQ (patches, juce::Array<juce::uint8> ({ 0, 1, 127 }));

    auto preset = fixture ("preset.syx");
    OwnedBlocks one;
    SeparateStream (preset, 0x77, 8, one.blocks);
    juce::StringArray presetNames;
    // Both number lists are optional; null asks for the names alone.
    DecodePresetNames (one.blocks, presetNames, nullptr, nullptr);
    EXPECT_EQ (presetNames, juce::StringArray ({ "Crunch Lead" }));
}

TEST (SysexFileKinds, SeparateStreamKeepsLeadingBytesAndEveryMessageOfTheModel)
{
    const Bytes a = framed ({ 0x08, 0x14, 0x01, 0x02 });
    const Bytes b = framed ({ 0x08, 0x13, 0x20 });
    auto stream = blockOf (Bytes { 1, 2 } + a + b);

    OwnedBlocks all;
    // With 0xFF as the opcode each message of the model starts a new piece, and the two bytes
    // before the first one form a piece of their own.
    SeparateStream (stream, 0xFF, 8, all.blocks);
    ASSERT_EQ (all.blocks.size(), 3);
    EXPECT_EQ (bytesOfBlock (*all.blocks[0]), (Bytes { 1, 2 }));
    EXPECT_EQ (bytesOfBlock (*all.blocks[1]), a);
    EXPECT_EQ (bytesOfBlock (*all.blocks[2]), b);

    OwnedBlocks none;
    SeparateStream (stream, 0x77, 8, none.blocks);
    // Nothing matches 0x77 here, so the stream comes back whole as one piece of 2 + 10 + 9 = 21
    // bytes.
    ASSERT_EQ (none.blocks.size(), 1);
    EXPECT_EQ (none.blocks[0]->getSize(), stream.getSize());
}

TEST (SysexFileKinds, NamesAreReadOnlyWhenWhollyPresentAndListsStayAligned)
{
    const auto preset = bytesOfBlock (fixture ("preset.syx"));
    // The first 12 bytes are exactly the start frame. The cuts at 60 and 122 both fall inside the
    // first data frame, which runs to byte 213, so the name can be read before that frame is
    // complete.
    const Bytes startOnly (preset.begin(), preset.begin() + 12);
    const Bytes halfName (preset.begin(), preset.begin() + 60);
    const Bytes wholeName (preset.begin(), preset.begin() + 122);

    // Holds the blocks, while the list beside it only points to them, because the decoder takes an
    // array of plain pointers.
    juce::OwnedArray<juce::MemoryBlock> owned;
    juce::Array<juce::MemoryBlock*> pieces;
    for (const auto* bytes : { &startOnly, &halfName, &wholeName })
        pieces.add (owned.add (new juce::MemoryBlock (bytes->data(), bytes->size())));
    const Bytes notAPreset = framed ({ 0x08, 0x14, 0x00, 0x00 });
    pieces.add (owned.add (new juce::MemoryBlock (notAPreset.data(), notAPreset.size())));

    juce::StringArray names;
    juce::Array<juce::uint8> banks, patches;
    DecodePresetNames (pieces, names, &banks, &patches);
    // Four pieces give three entries: a preset cut short keeps its place with an empty name, but a
    // piece that is no preset adds nothing. With such pieces present, an index here need not match
    // the index in the input.
    EXPECT_EQ (names, juce::StringArray ({ "", "", "Crunch Lead" }));
    EXPECT_EQ (banks.size(), 3);
    EXPECT_EQ (patches.size(), 3);
}

TEST (SysexBundles, BundleUnpacksIntoOneStreamPerDump)
{
    auto bundle = fixture ("bundle.syx");
    const auto preset = bytesOfBlock (fixture ("preset.syx"));
    const auto cab = bytesOfBlock (fixture ("cab.syx"));

    M::PAYLOAD_PATCH_PLUS_CAB_DUMP header;
    OwnedBlocks dumps;
    ASSERT_TRUE (ParseDumpsFromPresetCabBundle (bundle, 8, header, dumps.blocks));
    EXPECT_EQ (header.flags, 0x05);
    ASSERT_EQ (dumps.blocks.size(), 3);
    // The bundle's own opening frame goes into the header and not into a dump, so the first dump
    // equals the plain preset file byte for byte.
    EXPECT_EQ (bytesOfBlock (*dumps.blocks[0]), preset);
    EXPECT_EQ (bytesOfBlock (*dumps.blocks[1]), cab);
    EXPECT_TRUE (isCabIR (*dumps.blocks[2]));
    EXPECT_FALSE (isRawCabIR (*dumps.blocks[2]));
}

TEST (SysexBundles, MalformedBundlesLeaveNothingBehind)
{
    const auto bundle = bytesOfBlock (fixture ("bundle.syx"));
    // A well-formed frame, so that its model alone makes the bundle fail.
    const auto foreign = framed ({ 0x06, 0x13, 0x20 });

    // 22 bytes are the opening frame of 10 and the preset's start frame of 12, so the insertions
    // fall between two messages and not inside one. The foreign opcode comes after a complete
    // bundle, which shows that extra messages at the end are refused too.
    const struct
    {
        const char* what;
        Bytes stream;
    } cases[] = {
        { "truncated", Bytes (bundle.begin(), bundle.end() - 4) },
        { "stray bytes after a message",
          Bytes (bundle.begin(), bundle.begin() + 22) + Bytes { 1, 2 } + Bytes (bundle.begin() + 22, bundle.end()) },
        { "message of another model",
          Bytes (bundle.begin(), bundle.begin() + 22) + foreign + Bytes (bundle.begin() + 22, bundle.end()) },
        { "foreign opcode", bundle + framed ({ 0x08, 0x14, 0x00, 0x00 }) },
        { "empty", {} },
    };

    for (const auto& c : cases)
    {
        auto stream = blockOf (c.stream);
        M::PAYLOAD_PATCH_PLUS_CAB_DUMP header;
        OwnedBlocks dumps;
        // On failure the function has to remove and free the blocks it added itself, and nothing
        // else. A list that was empty beforehand could not show whether it wrongly cleared the
        // caller's entries.
        dumps.blocks.add (new juce::MemoryBlock (3)); // the caller's own block stays
        EXPECT_FALSE (ParseDumpsFromPresetCabBundle (stream, 8, header, dumps.blocks)) << c.what;
        EXPECT_EQ (dumps.blocks.size(), 1) << c.what;
    }
}
