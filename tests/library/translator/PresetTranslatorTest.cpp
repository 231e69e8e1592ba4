/*
 * Checks that preset dumps parse into images, that images translate between models, and that the
 * result is written back as a dump. A typical test builds bytes with presetDump, passes them
 * through block to ParseSysexPatch, calls a Translate_To method and reads the target image or the
 * rebuilt dump. Translation works on the image a successful parse or CreateBlankPreset left in the
 * translator, so that call comes first. For packed images huffmanEncode makes the input, and the
 * decoder is tested both directly and through a translation. Failures are told apart by an error
 * code and the stage reached.
 */
#include "library/translator/PresetTranslator.h"

#include "device/protocol/SysexTestSupport.h"
#include "library/translator/PresetDumps.h"

#include <map>
#include <queue>

// Preset dumps are written out by hand from the message tables (start: bank, patch, word count; data:
// a count of 64 and 64 words of three septets; end: the 16-bit XOR of the words); images are 16-bit
// little-endian words.

using SysexTest::Bytes;
using SysexTest::framed;
using SysexTest::septets;
using SysexTest::operator+;
using namespace PresetDumps;

namespace
{
    juce::MemoryBlock block (const Bytes& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    Bytes bytesOf (const juce::MemoryBlock& image)
    {
        const auto* b = static_cast<const juce::uint8*> (image.getData());
        return Bytes (b, b + image.getSize());
    }

    // Low byte first, so the word 0x1234 becomes 34 12. This gives the tests an expected image
    // that doesn't pass through the translator.
    Bytes imageOf (const Words& words)
    {
        Bytes image;
        for (auto w : words)
        {
            image.push_back ((juce::uint8) (w & 0xFF));
            image.push_back ((juce::uint8) (w >> 8));
        }
        return image;
    }

    //==============================================================================
    // A Huffman coder of the decoder's bit layout: the tree in pre-order (1 and the symbol for a leaf, 0
    // then both subtrees for an inner node), then each symbol's path, 0 for the first subtree; bits most
    // significant first.
    struct BitWriter
    {
        Bytes bytes;
        // Bits taken in the last byte. Starting at 8, as if a byte were full, makes the first bit
        // append one without a special case for the empty vector.
        int used = 8;

        void bit (int value)
        {
            if (used == 8)
            {
                bytes.push_back (0);
                used = 0;
            }
            // A new byte starts as zero, so only 1 bits need writing: used 0 sets 0x80 and used 7
            // sets 0x01. Unused bits of the last byte stay 0.
            if (value != 0)
                bytes.back() |= (juce::uint8) (0x80 >> used);
            ++used;
        }

        void byte (int value)
        {
            for (int i = 7; i >= 0; --i)
                bit ((value >> i) & 1);
        }
    };

    // Counts the symbols, joins nodes into a tree, writes the tree and then the path of each data
    // byte. The data must not be empty, because the root is read from the top of the queue. For
    // 100 bytes of 0x41 the tree is one leaf: a 1 bit and the symbol's eight bits, giving A0 80,
    // and no code bits follow.
    Bytes huffmanEncode (const Bytes& data)
    {
        struct Node
        {
            // -1 marks an inner node; a leaf holds its byte value here and leaves both child
            // indexes at -1.
            int symbol = -1;
            int first = -1, second = -1;
        };
        std::vector<Node> nodes;
        using Entry = std::pair<size_t, int>; // weight, node
        // std::greater puts the smallest weight on top. Equal weights are ordered by node index,
        // so the same data gives the same tree on every run.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;

        std::map<int, size_t> counts;
        for (auto b : data)
            ++counts[b];
        for (auto [symbol, count] : counts)
        {
            nodes.push_back ({ symbol, -1, -1 });
            queue.push ({ count, (int) nodes.size() - 1 });
        }
        // Joins the two lightest nodes until one root is left. With a single symbol the loop
        // doesn't run and the leaf itself is the root.
        while (queue.size() > 1)
        {
            const auto a = queue.top();
            queue.pop();
            const auto b = queue.top();
            queue.pop();
            nodes.push_back ({ -1, a.second, b.second });
            queue.push ({ a.first + b.first, (int) nodes.size() - 1 });
        }

        BitWriter out;
        std::map<int, std::vector<int>> codes;
        // Writes a node before its subtrees and notes the path of each leaf. The path is passed by
        // value, so a subtree can extend its own copy without changing its parent's. The node
        // reference stays valid because nodes no longer grows here.
        std::function<void (int, std::vector<int>)> walk = [&] (int index, std::vector<int> path)
        {
            const auto& node = nodes[(size_t) index];
            if (node.symbol >= 0)
            {
                out.bit (1);
                out.byte (node.symbol);
                codes[node.symbol] = path;
                return;
            }
            out.bit (0);
            path.push_back (0);
            walk (node.first, path);
            // The same last step is turned from 0 to 1 for the second subtree; another push would
            // make that path one bit too long.
            path.back() = 1;
            walk (node.second, path);
        };
        // This must come before the data is coded: it puts the tree at the front of the bit stream
        // and fills codes.
        walk (queue.top().second, {});

        for (auto b : data)
            for (int bit : codes[b])
                out.bit (bit);
        return out.bytes;
    }

    // Gives the decoder's input form, one byte per 32-bit entry with zeros after the data. Bytes
    // beyond size are dropped, which the overrun tests use to cut a stream short.
    std::vector<juce::uint32> workBuffer (const Bytes& bytes, size_t size = PresetTranslator::huffmanBufferEntries)
    {
        std::vector<juce::uint32> buffer (size);
        for (size_t i = 0; i < bytes.size() && i < size; ++i)
            buffer[i] = bytes[i];
        return buffer;
    }

    // Data of the size a packed model-3 image unpacks to, with few and skewed symbols.
    Bytes unpackedData()
    {
        // 8124 is the 8192 bytes of the large image less its 68-byte header of 34 words.
        Bytes data (8124);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (juce::uint8) ((i % 7 == 0) ? i % 251 : (i % 3) * 40);
        return data;
    }
} // namespace

//==============================================================================
TEST (PresetTranslator, TheBlankXJ5PresetRebuildsAsTheDumpOfTheTables)
{
    // Differs from the preset's model byte 8, so the check after the rebuild would show an 8 left
    // behind.
    const SysexTest::ModelByte modelByte (3);
    PresetTranslator translator;
    ASSERT_TRUE (translator.CreateBlankPreset (8));
    ASSERT_TRUE (translator.Translate_To_XJ5());
    juce::MemoryBlock dump;
    ASSERT_TRUE (translator.GetConvertedSysexData (dump));

    // Start: bank 0, patch 0, 4096 words (00 20). Data: count 64 (40 00), 0xFFFF as 7F 7F 03. End: XOR 0.
    Bytes data { 8, 0x78, 0x40, 0x00 };
    for (int i = 0; i < 64; ++i)
        data = data + Bytes { 0x7F, 0x7F, 0x03 };
    Bytes expected = framed ({ 8, 0x77, 0x00, 0x00, 0x00, 0x20 });
    // 64 messages of 64 words make the 4096 words of the start message. An even number of equal
    // words cancels out, hence the XOR of 0.
    for (int i = 0; i < 64; ++i)
        expected = expected + framed (data);
    expected = expected + framed ({ 8, 0x79, 0x00, 0x00, 0x00 });

    EXPECT_EQ (bytesOf (dump), expected);
    EXPECT_EQ (QORSysexMsg::g_deviceId.load(), 3); // the program's model byte is back

    // The blank image holds 0xFFFF throughout, and name characters of 0xFF are skipped, so no
    // character is left and the name reads EMPTY.
    juce::String name;
    translator.GetPatchName (name);
    EXPECT_EQ (name, "EMPTY");
}

// Translates each dump to the model it came from. The comparison covers the whole dump, so bank 2
// and patch 17 from DumpShape must survive along with the words and checksums.
TEST (PresetTranslator, ParsingThenRebuildingGivesTheSameDump)
{
    struct Case
    {
        juce::uint8 model;
        size_t words;
        std::function<bool (PresetTranslator&)> translate;
    };
    const Case cases[] = {
        { 8, 4096, [] (PresetTranslator& t) { return t.Translate_To_XJ5(); } },
        { 3, 2048, [] (PresetTranslator& t) { return t.Translate_To_BrekvoxII(); } },
        { 7, 4096, [] (PresetTranslator& t) { return t.Translate_To_BrekvoxXL (true); } },
        { 10, 2048, [] (PresetTranslator& t) { return t.Translate_To_Km9 (true); } },
    };

    for (const auto& c : cases)
    {
        // Without the cast the 8-bit model would be printed as a character.
        SCOPED_TRACE ((int) c.model);
        const auto dump = presetDump (c.model, patternWords (c.words));
        PresetTranslator translator;
        ASSERT_TRUE (translator.ParseSysexPatch (block (dump), c.model));
        ASSERT_TRUE (c.translate (translator));
        juce::MemoryBlock rebuilt;
        ASSERT_TRUE (translator.GetConvertedSysexData (rebuilt));
        EXPECT_EQ (bytesOf (rebuilt), dump);

        juce::String name;
        translator.GetPatchName (name);
        EXPECT_EQ (name, "Crunch Lead");
    }
}

// Stage 4 goes with faults seen on the collected image: its XOR, word count, size, model or packed
// data. Lower stages go with faults met while messages are read, such as 1 for a second start and
// 3 for a second end.
TEST (PresetTranslator, EachFailureGivesItsErrorAndStage)
{
    // 64 words fill exactly one data message, so these dumps consist of a start, one data message
    // and an end.
    const auto words64 = patternWords (64);
    struct Case
    {
        const char* what;
        std::function<bool (PresetTranslator&)> run;
        int error, stage;
    };

    // The inner lambda captures the dump by value, since it runs only after this call has
    // returned.
    const auto parse = [] (Bytes dump, juce::uint8 model = 8)
    { return [dump, model] (PresetTranslator& t) { return t.ParseSysexPatch (block (dump), model); }; };

    auto badChecksum = presetDump (8, words64);
    // The start message is 12 bytes long and index 10 is its last but one, the checksum. The first
    // message is therefore refused and the stage stays 0.
    badChecksum[10] ^= 0x01;
    // The count is sent low septet first, so 64, 0 means 64 words.
    const auto start = framed ({ 8, 0x77, 0, 0, 64, 0 });
    const auto end = framed ({ 8, 0x79, 0, 0, 0 });

    // Sizes are chosen to break one rule at a time. 2112 words are 33 data messages, one more than
    // the 2048 words of a model-3 image, and the start states the same 2112 so that the count
    // itself agrees.
    const Case cases[] = {
        { "empty dump", parse ({}), 1, 0 },
        { "another opcode", parse (framed ({ 8, 0x02, 0, 0 })), 2, 0 },
        { "a second start", parse (start + start), 2, 1 },
        { "a second end", parse (presetDump (8, Words (64)) + end), 2, 3 },
        { "a message checksum", parse (badChecksum), 3, 0 },
        { "the image XOR", parse (presetDump (8, words64, { .xorFlip = 1 })), 3, 4 },
        { "no message of the model", parse (presetDump (8, words64), 6), 4, 0 },
        { "a start without data", parse (framed ({ 8, 0x77, 0, 0, 0, 0 })), 4, 0 },
        { "a data count of 63", parse (presetDump (8, words64, { .lastMessageCount = 63 })), 5, 2 },
        { "a word count that differs", parse (presetDump (8, words64, { .wordCount = 128 })), 6, 4 },
        { "more words than a model-3 image holds", parse (presetDump (3, Words (2112), { .wordCount = 2112 }), 3), 6,
          4 },
        { "a blank preset of another model", [] (PresetTranslator& t) { return t.CreateBlankPreset (3); }, 4, 0 },
        { "a model-6 image for the XJ5",
          [&] (PresetTranslator& t)
          { return t.ParseSysexPatch (block (presetDump (6, words64)), 6) && t.Translate_To_XJ5(); },
          4, 4 },
        { "a model-3 image of 3968 bytes",
          [&] (PresetTranslator& t) {
              // 1984 words are 31 full data messages, or 3968 bytes. The parse accepts them
              // because the start states the same count; the translation is what refuses the size.
              return t.ParseSysexPatch (block (presetDump (3, patternWords (1984))), 3)
                     && t.Translate_To_BrekvoxXL (false);
          },
          7, 4 },
        { "a model-7 image of 4096 bytes",
          [&] (PresetTranslator& t)
          { return t.ParseSysexPatch (block (presetDump (7, patternWords (2048))), 7) && t.Translate_To_BrekvoxII(); },
          7, 4 },
        { "a packed length of 4028",
          [&] (PresetTranslator& t)
          {
              auto words = patternWords (2048);
              // 4028 is all the room after the 68-byte header in a 4096-byte image, and it is
              // already refused: a packed length has to be smaller.
              words[1] = 4028;
              return t.ParseSysexPatch (block (presetDump (3, words)), 3) && t.Translate_To_BrekvoxXL (true);
          },
          8, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetTranslator translator;
        EXPECT_FALSE (c.run (translator));
        EXPECT_EQ (translator.GetErrorCode(), c.error);
        EXPECT_EQ (translator.GetErrorStage(), c.stage);
        // A failure at any stage must leave no target image, and asking for the dump must then
        // fail without writing to the block.
        EXPECT_TRUE (translator.GetTargetImage().isEmpty());
        juce::MemoryBlock out;
        EXPECT_FALSE (translator.GetConvertedSysexData (out));
        EXPECT_TRUE (out.isEmpty());
    }
}

// With no end message there is no XOR to compare, and the parse still succeeds. The 128 words give
// 256 bytes.
TEST (PresetTranslator, ADumpWithoutAnEndMessageParses)
{
    PresetTranslator translator;
    EXPECT_TRUE (translator.ParseSysexPatch (block (presetDump (8, patternWords (128), { .withEnd = false })), 8));
    EXPECT_EQ (translator.GetSourceImage().getSize(), 256u);
}

// Parsing and being whole are separate: every dump in the table parses, yet only those with a
// start, an end and the model's full number of data messages count as whole.
TEST (PresetTranslator, OnlyADumpWithStartAllDataMessagesAndEndIsWhole)
{
    // Cuts off the start message, which is 12 bytes long: 6 of content and 6 of framing.
    const auto noStart = [] (Bytes dump) { return Bytes (dump.begin() + 12, dump.end()); };
    const struct
    {
        const char* what;
        juce::uint8 model;
        Bytes dump;
        bool whole;
    } cases[] = {
        { "an XJ5 preset of 64 data messages", 8, presetDump (8, patternWords (4096)), true },
        { "a model-3 preset of 32 data messages", 3, presetDump (3, patternWords (2048)), true },
        { "63 data messages", 8, presetDump (8, patternWords (4032)), false },
        { "no end", 8, presetDump (8, patternWords (4096), { .withEnd = false }), false },
        { "neither start nor end", 8, noStart (presetDump (8, patternWords (4096), { .withEnd = false })), false },
    };
    for (const auto& c : cases)
    {
        PresetTranslator translator;
        EXPECT_TRUE (translator.ParseSysexPatch (block (c.dump), c.model)) << c.what;
        EXPECT_EQ (translator.IsWholeDump(), c.whole) << c.what;
    }

    // The same translator first takes a whole dump, so a flag kept from that parse would show
    // after the failed one.
    PresetTranslator failed;
    ASSERT_TRUE (failed.ParseSysexPatch (block (presetDump (8, patternWords (4096))), 8));
    EXPECT_FALSE (failed.ParseSysexPatch (block (presetDump (8, patternWords (4096), { .xorFlip = 1 })), 8));
    EXPECT_FALSE (failed.IsWholeDump());
}

// Word 1 is 0, so nothing is decoded. The large image is the 4096 source bytes, then the source's
// second half again over 4096-6143, then 2048 zeros. Translating back must give the source
// exactly.
TEST (PresetTranslator, AnUnpackedModel3ImageTakesTheLargeLayoutAndComesBack)
{
    const auto words = patternWords (2048);
    const auto source = imageOf (words);

    PresetTranslator toLarge;
    ASSERT_TRUE (toLarge.ParseSysexPatch (block (presetDump (3, words)), 3));
    ASSERT_TRUE (toLarge.Translate_To_BrekvoxXL (true));
    EXPECT_EQ (toLarge.GetTargetModel(), 7);

    const auto large = bytesOf (toLarge.GetTargetImage());
    ASSERT_EQ (large.size(), 8192u);
    EXPECT_EQ (Bytes (large.begin(), large.begin() + 4096), source);
    EXPECT_EQ (Bytes (large.begin() + 4096, large.begin() + 6144), Bytes (source.begin() + 2048, source.end()));
    EXPECT_EQ (Bytes (large.begin() + 6144, large.end()), Bytes (2048, 0));

    juce::MemoryBlock largeDump;
    ASSERT_TRUE (toLarge.GetConvertedSysexData (largeDump));
    PresetTranslator back;
    ASSERT_TRUE (back.ParseSysexPatch (largeDump, 7));
    ASSERT_TRUE (back.Translate_To_BrekvoxII());
    EXPECT_EQ (bytesOf (back.GetTargetImage()), source);
    EXPECT_EQ (back.GetTargetModel(), 3);
}

TEST (PresetTranslator, APackedModel3ImageIsDecodedIntoTheLargeLayout)
{
    const auto data = unpackedData();
    const auto packed = huffmanEncode (data);
    // Packed data must stay below 4028 bytes, or the translation would refuse it by its length.
    ASSERT_LT (packed.size(), 4028u);

    auto words = patternWords (2048);
    // Word 1 holds the packed length in bytes, not words; 0 means the image isn't packed.
    words[1] = (juce::uint16) packed.size();
    for (size_t i = 0; i < packed.size(); ++i)
    {
        // Packed bytes start at word 34, after two words and the 32 of the name, low byte first.
        // Byte 5 goes into the high half of word 36. The other half is kept, so an odd length
        // leaves the last high byte as it was.
        auto& word = words[34 + i / 2];
        word = (i % 2 == 0) ? (juce::uint16) ((word & 0xFF00) | packed[i])
                            : (juce::uint16) ((word & 0xFF) | (packed[i] << 8));
    }
    const auto source = imageOf (words);

    PresetTranslator translator;
    ASSERT_TRUE (translator.ParseSysexPatch (block (presetDump (3, words)), 3));
    ASSERT_TRUE (translator.Translate_To_BrekvoxXL (false));
    const auto large = bytesOf (translator.GetTargetImage());
    ASSERT_EQ (large.size(), 8192u);

    // Header, decoded data up to byte 4096, the source's second half over 4096-6143, decoded data after.
    EXPECT_EQ (Bytes (large.begin(), large.begin() + 68), Bytes (source.begin(), source.begin() + 68));
    EXPECT_EQ (Bytes (large.begin() + 68, large.begin() + 4096), Bytes (data.begin(), data.begin() + 4028));
    EXPECT_EQ (Bytes (large.begin() + 4096, large.begin() + 6144), Bytes (source.begin() + 2048, source.end()));
    // Decoded data starts at byte 68, so image byte 6144 is data byte 6076. The 2048 data bytes
    // from 4028 to 6075 don't appear, as the source's second half takes their place.
    EXPECT_EQ (Bytes (large.begin() + 6144, large.end()), Bytes (data.begin() + 6076, data.end()));
}

TEST (PresetTranslator, HuffmanDecodingReversesTheCoder)
{
    const Bytes samples[] = {
        unpackedData(), Bytes (100, 0x41),      // one symbol: the tree is a leaf and codes take no bits
        Bytes { 0, 255, 0, 255, 1, 2, 3, 255 }, // extreme symbols
    };

    for (const auto& data : samples)
    {
        const auto packed = huffmanEncode (data);
        std::vector<juce::uint32> out (data.size());
        ASSERT_TRUE (
            PresetTranslator::Huffman_Uncompress (workBuffer (packed), out, (int) packed.size(), (int) data.size()));
        // For the single-symbol sample the decoder gets no code bits, so only the output size
        // tells it to produce 100 bytes.
        EXPECT_EQ (Bytes (out.begin(), out.end()), data);
    }

    // Nothing packed decodes nothing.
    std::vector<juce::uint32> untouched (4, 9);
    EXPECT_TRUE (PresetTranslator::Huffman_Uncompress (workBuffer ({}), untouched, 0, 4));
    EXPECT_EQ (untouched, std::vector<juce::uint32> (4, 9));
}

// 256 byte symbols need at most 256 leaves and 255 inner nodes, hence 511. A hundred zero bytes
// hold 800 zero bits, each an inner node, and so go past it. The other cases run out of input in
// the tree, out of input in the codes, and out of room in the output.
TEST (PresetTranslator, MalformedTreesAndOverrunsFailTheDecoder)
{
    const auto data = unpackedData();
    const auto packed = huffmanEncode (data);
    std::vector<juce::uint32> out (data.size());

    // Inner nodes only: the tree outgrows 511 nodes.
    EXPECT_FALSE (PresetTranslator::Huffman_Uncompress (workBuffer (Bytes (100, 0)), out, 100, 10));
    // A tree cut off by the end of the buffer.
    EXPECT_FALSE (PresetTranslator::Huffman_Uncompress (workBuffer ({ 0x00 }, 1), out, 1, 10));
    // A whole tree whose codes run past the end of the buffer.
    EXPECT_FALSE (PresetTranslator::Huffman_Uncompress (workBuffer (packed, packed.size() / 2), out,
                                                        (int) packed.size(), (int) data.size()));
    // More output than the output buffer takes.
    EXPECT_FALSE (
        PresetTranslator::Huffman_Uncompress (workBuffer (packed), out, (int) packed.size(), (int) data.size() + 1));

    // Through a translation: a packed length over zero bytes is a tree of inner nodes only.
    auto words = patternWords (2048);
    // The length counts bytes, so 2 covers just word 34, at image bytes 68 and 69.
    words[1] = 2;
    words[34] = 0;
    words[35] = 0;
    PresetTranslator translator;
    ASSERT_TRUE (translator.ParseSysexPatch (block (presetDump (3, words)), 3));
    EXPECT_FALSE (translator.Translate_To_BrekvoxXL (true));
    // A decoder failure is reported with the same code and stage as a packed length that is too
    // large.
    EXPECT_EQ (translator.GetErrorCode(), 8);
    EXPECT_EQ (translator.GetErrorStage(), 4);
}

TEST (PresetTranslator, ThePresetNameSkipsEmptyCharactersAndIsTrimmed)
{
    struct Case
    {
        std::vector<int> characters;
        const char* expected;
    };
    // In the first case 0xFF and 0 are dropped, which joins A and B, and the outer spaces are
    // trimmed. A name with nothing left after that reads EMPTY.
    const Case cases[] = {
        { { ' ', 'A', 0xFF, 'B', 0, ' ' }, "AB" },
        { { 0xFF, 0xFF }, "EMPTY" },
        { { ' ', ' ' }, "EMPTY" },
    };

    for (const auto& c : cases)
    {
        auto words = patternWords (64);
        // The high byte 0xAB shows that only the low byte of a word counts as its character.
        // Positions past the listed characters get 0xFF, which is skipped.
        for (size_t i = 0; i < 32; ++i)
            words[2 + i] = (juce::uint16) (0xAB00 | (i < c.characters.size() ? c.characters[i] : 0xFF));
        PresetTranslator translator;
        ASSERT_TRUE (translator.ParseSysexPatch (block (presetDump (8, words)), 8));
        juce::String name ("unchanged");
        translator.GetPatchName (name);
        EXPECT_EQ (name, c.expected);
    }

    // An image too short to hold a name leaves the name alone.
    PresetTranslator empty;
    // This translator has parsed nothing, so it has no image. The name keeps its old value here
    // instead of becoming EMPTY.
    juce::String name ("unchanged");
    empty.GetPatchName (name);
    EXPECT_EQ (name, "unchanged");
}
