/*
 * Builds cabinet IR records in memory, packs them into sysex dumps and checks what the pack,
 * unpack, rename, convert and cipher functions do with them. The record tests start from record(),
 * turn it into a dump with packed() and read it back; the corruption test also splits the dump
 * with messagesOf(), damages it and glues it together with joined(). The cipher tests work on word
 * buffers and on raw dumps, with testKey handed in or, in one test, with no key given. Calls that
 * must be refused are checked for leaving their outputs alone as well as for returning false.
 */
#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/SysexTestSupport.h"

#include <gtest/gtest.h>

// The cabinet IR record, its dump, the raw IR dump and the payload cipher. Frames are written out by
// hand from the message tables; the cipher is checked against the published XTEA test vector.

using SysexTest::Bytes;
using SysexTest::framed;
using SysexTest::septets;
using SysexTest::operator+;
using SysexTest::rawIrDump;

namespace
{
    QORSysexMsg::PAYLOAD_QUERY_VERSION versionOf (juce::uint8 model)
    {
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        version.major = 6;
        version.model = model;
        return version;
    }

    // The third value, 512, matches the first scratchpad cab number expected below; the
    // scratchpads count up from there.
    const QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo { 1, 100, 512, 4 };

    // A buffer with a name, a format byte and recognisable samples.
    std::vector<juce::uint32> record (const char* name = "Green 412", juce::uint8 format = 0x80)
    {
        std::vector<juce::uint32> words (IR_CAB_WORDS);
        // Multiplying the index by a large odd constant, wrapping at 32 bits, gives each sample
        // word a different value, so a swapped or shifted word shows up in a comparison.
        for (size_t i = IR_HEADER_WORDS; i < words.size(); ++i)
            words[i] = (juce::uint32) i * 0x9E3779B9u;

        std::string text (name);
        // Space padding fills short names to the full 31 bytes and cuts longer ones, so the format
        // byte is never overwritten.
        text.resize (31, ' ');
        // The first character goes in the low byte of its word. Character 5, for example, lands in
        // word 1 shifted left by 8. OR-ing works because the header words start at zero.
        for (int i = 0; i < 31; ++i)
            words[(size_t) i / 4] |= (juce::uint32) (juce::uint8) text[(size_t) i] << (8 * (i % 4));
        words[7] |= (juce::uint32) format << 24;
        return words;
    }

    // Sizes the dump for the model before packing, since the packer writes through a bare pointer
    // and is told no length.
    juce::MemoryBlock
    packed (const std::vector<juce::uint32>& words, juce::uint8 model, IR_EXPORT_TYPE type, juce::uint16 slot)
    {
        juce::MemoryBlock dump ((size_t) IR_GetDumpSize (model), true);
        // EXPECT rather than ASSERT, because the fatal form returns without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE (IR_PackUintToSysex (words.data(), type, slot, versionOf (model), sysInfo,
                                         static_cast<juce::uint8*> (dump.getData())));
        return dump;
    }

    // The messages of a model-8 dump: start (12 bytes), 64 data messages (170), end (13).
    std::vector<Bytes> messagesOf (const juce::MemoryBlock& dump)
    {
        // These offsets hold for model 8 alone: a model 3 start message is 11 bytes long, so every
        // later cut would be off by one.
        const auto* b = static_cast<const juce::uint8*> (dump.getData());
        std::vector<Bytes> messages;
        size_t at = 0;
        messages.emplace_back (b, b + 12);
        // The index is declared outside the loop because its final value, 12 + 64 * 170 = 10892,
        // is where the end message begins.
        for (at = 12; at < 12 + 64 * 170; at += 170)
            messages.emplace_back (b + at, b + at + 170);
        messages.emplace_back (b + at, b + at + 13);
        return messages;
    }

    // Does no repair: checksums and the closing XOR stay as the messages carry them, so damage
    // done to a message reaches the unpacker.
    juce::MemoryBlock joined (const std::vector<Bytes>& messages)
    {
        juce::MemoryBlock block;
        for (const auto& m : messages)
            block.append (m.data(), m.size());
        return block;
    }

    const IR_CIPHER_KEY testKey { { 0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F } };
} // namespace

// The one-byte difference in size comes from the cab number, which takes two septets for model 8
// and one for model 3. Model 8 adds up as 12 + 64 * 170 + 13 = 10905.
TEST (IRUtilities, PacksTheDumpOfEachModelWithItsCabNumberLayout)
{
    const auto words = record();
    const auto dump8 = packed (words, 8, IR_EXPORT_USER, 200);
    const auto dump3 = packed (words, 3, IR_EXPORT_NONE, 0);
    ASSERT_EQ (dump8.getSize(), 10905u);
    ASSERT_EQ (dump3.getSize(), 10904u);

    const auto* b8 = static_cast<const juce::uint8*> (dump8.getData());
    const auto* b3 = static_cast<const juce::uint8*> (dump3.getData());
    // 200 splits high part first (0x01, 0x48); 2048 words are 00 10.
    EXPECT_EQ (Bytes (b8, b8 + 12), framed ({ 8, 0x7A, 0x01, 0x48, 0x00, 0x10 }));
    EXPECT_EQ (Bytes (b3, b3 + 11), framed ({ 3, 0x7A, 0x7F, 0x00, 0x10 }));

    // The first data message: count 32 (20 00), then word 0 in five septets.
    EXPECT_EQ (Bytes (b8 + 12, b8 + 12 + 13),
               (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 8, 0x7B, 0x20, 0x00 } + septets (words[0], 5)));

    // The end message carries the XOR of all 2048 words, header included, so a changed name or
    // format alters it as much as a changed sample.
    juce::uint32 xorAll = 0;
    for (auto w : words)
        xorAll ^= w;
    EXPECT_EQ (Bytes (b8 + 10892, b8 + 10905), framed (Bytes { 8, 0x7C } + septets (xorAll, 5)));
}

TEST (IRUtilities, PackingForAnotherModelLeavesTheProcessWideModelByteAlone)
{
    // The global is set to a different model than the one packed, so a packer that read or wrote
    // it would fail one of the two checks below.
    QORSysexMsg::g_deviceId = MODEL_BREKVOX_II;
    const auto dump = packed (record(), MODEL_XJ5, IR_EXPORT_USER, 1);
    EXPECT_EQ (static_cast<const juce::uint8*> (dump.getData())[4], MODEL_XJ5);
    EXPECT_EQ (QORSysexMsg::g_deviceId.load(), MODEL_BREKVOX_II);
    EXPECT_FALSE (IR_PackUintToSysex (nullptr, IR_EXPORT_USER, 1, versionOf (8), sysInfo, nullptr));
}

TEST (IRUtilities, CabNumbersByDestinationAndModel)
{
    struct Case
    {
        juce::uint8 model;
        IR_EXPORT_TYPE type;
        juce::uint16 slot;
        juce::uint16 expected;
    };
    // With no destination the number has all its bits set: 127 in seven bits, 0x3FFF in fourteen.
    // An unknown type gives the same result on model 8. Scratchpads ignore the slot, user slots
    // pass through, and model 3 keeps the low byte, so 300 becomes 44. Model 5 yields 0.
    const Case cases[] = {
        { 3, IR_EXPORT_NONE, 9, 127 },          { 8, IR_EXPORT_NONE, 9, 0x3FFF },
        { 8, IR_EXPORT_SCRATCHPAD_1, 9, 512 },  { 8, IR_EXPORT_SCRATCHPAD_3, 9, 514 },
        { 8, IR_EXPORT_USER, 300, 300 },        { 3, IR_EXPORT_USER, 300, 300 & 0xFF },
        { 8, (IR_EXPORT_TYPE) 9, 300, 0x3FFF }, { 5, IR_EXPORT_USER, 300, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (IR_GetCabNumber (versionOf (c.model), sysInfo, c.type, c.slot), c.expected)
            << (int) c.model << " " << (int) c.type;
}

TEST (IRUtilities, UnpackingGivesBackTheBufferAndTheCabNumber)
{
    const auto words = record();
    std::vector<juce::uint32> out (IR_CAB_WORDS);
    juce::uint16 number = 0;
    ASSERT_TRUE (IR_UnpackSysexToUint (packed (words, 8, IR_EXPORT_USER, 200), out.data(), &number));
    EXPECT_EQ (out, words);
    EXPECT_EQ (number, 200);
    // Both outputs are optional. With two null pointers the call serves as a plain validity check,
    // which later tests use before they damage a dump.
    EXPECT_TRUE (IR_UnpackSysexToUint (packed (words, 3, IR_EXPORT_USER, 20), nullptr, nullptr));
}

TEST (IRUtilities, CorruptDumpsFailToUnpack)
{
    const auto good = messagesOf (packed (record(), 8, IR_EXPORT_USER, 7));

    // Each variant is built by a lambda that is called on the spot, so it edits its own copy and
    // good stays intact for the next one.
    const auto badChecksum = [&]
    {
        auto m = good;
        // Flipping the lowest bit of a payload byte keeps it below 0x80, so the message boundaries
        // are unchanged and the fault has to be found from the sums.
        m[5][20] ^= 0x01;
        return m;
    }();
    const auto noEnd = std::vector<Bytes> (good.begin(), good.end() - 1);
    const auto noStart = std::vector<Bytes> (good.begin() + 1, good.end());
    const auto wrongXor = [&]
    {
        auto m = good;
        // The replacement end message is framed like a real one, so what is wrong is the XOR value
        // inside it.
        m.back() = framed (Bytes { 8, 0x7C } + septets (12345, 5));
        return m;
    }();
    const auto tooManyWords = [&]
    {
        auto m = good;
        // One extra data message makes 65 * 32 = 2080 words against the 2048 that the start
        // message announces and the output buffer holds.
        m.insert (m.end() - 1, good[1]);
        return m;
    }();
    const auto foreignMessage = [&]
    {
        auto m = good;
        m.insert (m.begin() + 3, framed ({ 8, 0x13, 5 }));
        return m;
    }();
    const auto twoStarts = [&]
    {
        auto m = good;
        m.insert (m.begin() + 1, good[0]);
        return m;
    }();
    const auto countNot32 = [&]
    {
        auto m = good;
        // The body still has 160 bytes, the room for 32 words, so the message keeps its usual
        // length and just the declared count differs.
        m[2] = framed (Bytes { 8, 0x7B } + septets (31, 2) + Bytes (160, 0));
        return m;
    }();
    // Eleven messages are kept: the start and ten data messages, each whole, so the dump ends on a
    // clean message boundary.
    const auto cutAfterTenData = std::vector<Bytes> (good.begin(), good.begin() + 11);
    const auto cutInsideTheEnd = [&]
    {
        auto m = good;
        // Dropping three of the 13 bytes removes the closing 0xF7 along with the checksum and the
        // last septet.
        m.back().resize (m.back().size() - 3);
        return m;
    }();
    const auto strayBytes = [&]
    {
        auto m = good;
        m.insert (m.begin() + 5, Bytes { 0x01, 0x02 });
        return m;
    }();
    const auto fragmentOfAMessage = [&]
    {
        auto m = good;
        // The fragment opens with 0xF0 but has no 0xF7 before the next message begins, so the
        // parser meets a start byte inside an unfinished message.
        m.insert (m.begin() + 5, Bytes (good[5].begin(), good[5].begin() + 40));
        return m;
    }();
    const auto afterTheEnd = [&]
    {
        auto m = good;
        m.push_back (good[1]);
        return m;
    }();
    const auto dataBeforeTheStart = [&]
    {
        auto m = good;
        std::swap (m[0], m[1]);
        return m;
    }();

    struct Case
    {
        const char* name;
        std::vector<Bytes> messages;
        bool unpacks;
    };
    const Case cases[] = {
        { "whole", good, true },
        { "no end message", noEnd, false },
        { "cut after 10 of its 64 data messages", cutAfterTenData, false },
        { "one data message alone", { good[1] }, false },
        { "cut inside the end message", cutInsideTheEnd, false },
        { "stray bytes between data messages", strayBytes, false },
        { "a fragment of a message between data messages", fragmentOfAMessage, false },
        { "a data message after the end", afterTheEnd, false },
        { "a data message before the start", dataBeforeTheStart, false },
        { "end without start", noStart, false },
        { "wrong XOR", wrongXor, false },
        { "65 data messages", tooManyWords, false },
        { "foreign opcode", foreignMessage, false },
        { "second start", twoStarts, false },
        { "bad message checksum", badChecksum, false },
        { "data count other than 32", countNot32, false },
        { "start only", { good[0] }, false },
        { "nothing", {}, false },
    };
    for (const auto& c : cases)
    {
        std::vector<juce::uint32> out (IR_CAB_WORDS);
        // All three readers must agree on every row. Name and empty marker sit in the first data
        // message, yet reading them must still fail when the damage lies much later, such as a
        // missing end.
        EXPECT_EQ (IR_UnpackSysexToUint (joined (c.messages), out.data(), nullptr), c.unpacks) << c.name;
        juce::String name;
        EXPECT_EQ (IR_ParseNameFromSysex (joined (c.messages), name), c.unpacks) << c.name;
        bool empty = false;
        EXPECT_EQ (IR_IsEmpty (joined (c.messages), empty), c.unpacks) << c.name;
    }
}

TEST (IRUtilities, AStoredCabinetCutShortDoesNotUnpack)
{
    const auto whole = SysexTest::fixture ("cab.syx");
    const auto* bytes = static_cast<const juce::uint8*> (whole.getData());
    // This must be fatal: the scan below has no bounds check and relies on the fixture holding at
    // least 11 complete messages.
    ASSERT_TRUE (IR_UnpackSysexToUint (whole, nullptr, nullptr));

    // The start message and 10 of the 64 data messages, then the file ends; and the file cut one
    // byte short of its end.
    size_t tenData = 0;
    // 0xF7 can be counted as a message end because payload bytes stay below 0x80. The increment
    // runs once more after the eleventh match, so tenData ends up as a length, one past that byte.
    for (int frames = 0; frames < 11; ++tenData)
        if (bytes[tenData] == 0xF7)
            ++frames;

    for (const auto size : { tenData, whole.getSize() - 1 })
    {
        const juce::MemoryBlock cut (bytes, size);
        juce::String name;
        bool empty = false;
        EXPECT_FALSE (IR_UnpackSysexToUint (cut, nullptr, nullptr)) << size;
        EXPECT_FALSE (IR_IsEmpty (cut, empty)) << size;
        EXPECT_FALSE (IR_ParseNameFromSysex (cut, name)) << size;
    }
}

TEST (IRUtilities, ReadsNameFormatAndTheEmptyMarker)
{
    // The leading spaces are stored in the record, and the expected name without them shows that
    // the reader trims both sides.
    const auto dump = packed (record ("  Green 412", 0xA0), 8, IR_EXPORT_USER, 7);
    juce::String name;
    juce::uint8 format = 0;
    EXPECT_TRUE (IR_ParseNameFromSysex (dump, name));
    EXPECT_EQ (name, "Green 412");
    EXPECT_TRUE (IR_ParseFormatFromSysex (dump, format));
    EXPECT_EQ (format, 160);

    bool empty = false;
    EXPECT_TRUE (IR_IsEmpty (dump, empty));
    EXPECT_FALSE (empty);

    auto emptySlot = record ("");
    // The value 0xFFFF in word 0 is what marks a slot as empty. A name made of spaces does not: it
    // gives 0x20202020 there.
    emptySlot[0] = 0xFFFF;
    EXPECT_TRUE (IR_IsEmpty (packed (emptySlot, 8, IR_EXPORT_USER, 7), empty));
    EXPECT_TRUE (empty);

    // Starts as true so that a failed call which still wrote false would be noticed. Callers must
    // look at the return value before the flag.
    bool untouched = true;
    EXPECT_FALSE (IR_IsEmpty (juce::MemoryBlock(), untouched));
    EXPECT_TRUE (untouched);
    EXPECT_FALSE (IR_ParseNameFromUint (nullptr, name));
    EXPECT_FALSE (IR_ParseFormatFromUint (nullptr, format));
}

TEST (IRUtilities, RenamingKeepsSamplesFormatAndCabNumber)
{
    const auto words = record ("Old name", 0xA0);
    auto dump = packed (words, 8, IR_EXPORT_USER, 321);

    // The name has 40 characters and the field holds 31, so the cut falls after 26 capitals and
    // "abcde". One byte more would overwrite the format.
    ASSERT_TRUE (IR_Rename (dump, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"));
    juce::String name;
    EXPECT_TRUE (IR_ParseNameFromSysex (dump, name));
    EXPECT_EQ (name, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");

    std::vector<juce::uint32> out (IR_CAB_WORDS);
    juce::uint16 number = 0;
    // Unpacking again proves that renaming also renewed the message checksum and the closing XOR,
    // since a stale one would make this fail.
    ASSERT_TRUE (IR_UnpackSysexToUint (dump, out.data(), &number));
    EXPECT_EQ (number, 321);
    EXPECT_EQ ((out[7] >> 24) & 0xFF, 0xA0u);
    EXPECT_TRUE (std::equal (out.begin() + IR_HEADER_WORDS, out.end(), words.begin() + IR_HEADER_WORDS));

    // An empty name is written as spaces, not zeros, so all four bytes of word 0 are 0x20.
    ASSERT_TRUE (IR_Rename (dump, ""));
    EXPECT_TRUE (IR_ParseNameFromSysex (dump, name));
    EXPECT_EQ (name, "");
    ASSERT_TRUE (IR_UnpackSysexToUint (dump, out.data(), nullptr));
    EXPECT_EQ (out[0], 0x20202020u);

    // A dump that is not the device's is left alone.
    juce::MemoryBlock foreign (dump);
    // Byte 2 belongs to the fixed prefix F0 00 7F 7F in front of the model byte.
    static_cast<juce::uint8*> (foreign.getData())[2] = 0x11;
    const juce::MemoryBlock before (foreign);
    EXPECT_FALSE (IR_Rename (foreign, "x"));
    EXPECT_EQ (foreign, before);
}

TEST (IRUtilities, ADumpWhoseModelByteIsAStatusByteNeitherUnpacksNorIsRenamed)
{
    const auto original = packed (record(), MODEL_BREKVOX_II, IR_EXPORT_USER, 7);
    ASSERT_TRUE (IR_UnpackSysexToUint (original, nullptr, nullptr));

    // All three values have bit 7 set, which no sysex data byte may have. Masking it off would
    // turn 0x83 into 3, a model the packer accepts, so the byte has to be rejected as it stands.
    for (const juce::uint8 byte4 : std::initializer_list<juce::uint8> { 0x83, 0xFE, 0xFF })
    {
        // Every message carries the byte, its checksum made right again.
        const auto dump = SysexTest::withByteFour (original, byte4);
        EXPECT_FALSE (IR_UnpackSysexToUint (dump, nullptr, nullptr)) << (int) byte4;

        auto renamed = dump;
        EXPECT_FALSE (IR_Rename (renamed, "New")) << (int) byte4;
        EXPECT_EQ (renamed, dump);
    }
}

TEST (IRUtilities, ReaddressingChangesOnlyTheModelAndTheCabNumber)
{
    const auto words = record();
    juce::MemoryBlock out;
    // The source is a model 3 dump, so its start message must grow by one byte for the wider cab
    // number. Scratchpad 2 then gives 512 + 1 = 513.
    ASSERT_TRUE (IR_ConvertToFormat (packed (words, 3, IR_EXPORT_USER, 20), IR_EXPORT_SCRATCHPAD_2, 0, versionOf (8),
                                     sysInfo, out));
    EXPECT_EQ (out.getSize(), 10905u);
    EXPECT_EQ (static_cast<const juce::uint8*> (out.getData())[4], 8);

    std::vector<juce::uint32> back (IR_CAB_WORDS);
    juce::uint16 number = 0;
    ASSERT_TRUE (IR_UnpackSysexToUint (out, back.data(), &number));
    EXPECT_EQ (number, 513);
    EXPECT_EQ (back, words);

    // The same block is source and destination here, and the refusal comes from model 5 as the
    // target.
    EXPECT_FALSE (IR_ConvertToFormat (out, IR_EXPORT_USER, 0, versionOf (5), sysInfo, out));
}

TEST (IRUtilities, SampleWordsDecodeByTheFormatBit)
{
    auto fixed = record ("x", 0x00);
    auto floats = record ("x", 0x80);
    // The same bits read two ways: as a signed fixed-point fraction, 2^30 / 2^31 = 0.5; as a
    // 32-bit float, 2.0.
    fixed[8] = floats[8] = 0x40000000; // only bit 30

    // The 9.0 filler shows that the converter writes zeros behind the samples: 2048 words less 8
    // of header leave 2040, so index 2047 is past the last one.
    std::vector<double> samples (IR_CAB_WORDS, 9.0);
    ASSERT_TRUE (IR_ConvertUintToFloatingPt (fixed.data(), samples.data()));
    EXPECT_DOUBLE_EQ (samples[0], 0.5);
    EXPECT_DOUBLE_EQ (samples[2047], 0.0);
    ASSERT_TRUE (IR_ConvertUintToFloatingPt (floats.data(), samples.data()));
    EXPECT_DOUBLE_EQ (samples[0], 2.0);

    // Doubles into a float record and back.
    std::vector<double> in (IR_SAMPLE_COUNT);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin ((double) i * 0.01) * 0.5;
    std::vector<juce::uint32> words (IR_CAB_WORDS);
    ASSERT_TRUE (IR_ConvertFloatingPtToUint (in.data(), "Made", words.data()));
    juce::uint8 format = 0;
    juce::String name;
    IR_ParseFormatFromUint (words.data(), format);
    IR_ParseNameFromUint (words.data(), name);
    EXPECT_EQ (format, IR_FORMAT_FLOAT32);
    EXPECT_EQ (name, "Made");
    ASSERT_TRUE (IR_ConvertUintToFloatingPt (words.data(), samples.data()));
    // Exact equality is right here, because the one loss allowed is the rounding from double to
    // float, and the expected value goes through the same rounding.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (samples[i], (double) (float) in[i]) << i;

    EXPECT_FALSE (IR_ConvertUintToFloatingPt (nullptr, samples.data()));
    EXPECT_FALSE (IR_ConvertFloatingPtToUint (in.data(), "x", nullptr));
}

TEST (IRUtilities, PadsNamesToTheirFieldWidth)
{
    EXPECT_EQ (IR_padName ("", false), "");
    EXPECT_EQ (IR_padName ("ab", false).length(), 32);
    EXPECT_EQ (IR_padName ("ab", true).length(), 64);
    // Padding never shortens: a name already longer than the width comes back at its own length,
    // so cutting to 31 bytes is left to whoever stores it.
    EXPECT_EQ (IR_padName (juce::String::repeatedString ("x", 40), false).length(), 40);
}

TEST (IRCipher, MatchesThePublishedXteaVectorAndDeciphersItsOwnOutput)
{
    // A block is two words and is changed in place, so deciphering the result must bring back the
    // starting values.
    juce::uint32 block[2] = { 0x41424344, 0x45464748 };
    IR_Encipher (block, testKey.words);
    EXPECT_EQ (block[0], 0x497DF3D0u);
    EXPECT_EQ (block[1], 0x72612CB5u);
    IR_Decipher (block, testKey.words);
    EXPECT_EQ (block[0], 0x41424344u);
    EXPECT_EQ (block[1], 0x45464748u);
}

TEST (IRCipher, TheKeyAdvancesAfterEveryBlockOfARun)
{
    auto words = record ("Hi-res", 0x80);
    // Two identical plain blocks side by side. With a fixed key they would encipher to the same
    // words, so a difference between words 8 and 10 shows that the key moved on.
    words[8] = words[10] = 0x11111111;
    words[9] = words[11] = 0x22222222;
    const auto plain = words;

    ASSERT_TRUE (IR_Encrypt_Uint_Buffer (words.data(), testKey));
    EXPECT_NE (words[8], words[10]);
    // The comparison stops before word 7, because its top byte does change: enciphering sets bit
    // 0x20 of the format, turning 0x80 into 0xA0.
    EXPECT_TRUE (std::equal (words.begin(), words.begin() + 7, plain.begin())); // header stays plain
    EXPECT_EQ ((words[7] >> 24) & 0xFF, 0xA0u);
    juce::String name;
    IR_ParseNameFromUint (words.data(), name);
    EXPECT_EQ (name, "Hi-res");

    // Block 1 of the run used k + 1.
    juce::uint32 second[2] = { 0x11111111, 0x22222222 };
    // Each of the four key words goes up by one separately, with no carry between them. The first
    // becomes 0x00010204.
    juce::uint32 advanced[4];
    for (int i = 0; i < 4; ++i)
        advanced[i] = testKey.words[i] + 1;
    IR_Encipher (second, advanced);
    EXPECT_EQ (words[10], second[0]);
    EXPECT_EQ (words[11], second[1]);
}

TEST (IRCipher, RawDumpsUnpackAndDecipherWithTheGivenKey)
{
    std::vector<juce::uint32> plain (IR_RAW_WORDS);
    for (size_t i = 0; i < plain.size(); ++i)
    {
        // Dividing by a power of two is exact in a float, so sample 4096 is precisely 0.5 and can
        // be compared without a tolerance.
        const float sample = (float) i / 8192.0f;
        std::memcpy (&plain[i], &sample, sizeof (sample));
    }

    // Encipher as the device does: one run from the first word.
    auto sent = plain;
    juce::uint32 key[4] = { testKey.words[0], testKey.words[1], testKey.words[2], testKey.words[3] };
    // Unlike a cabinet record, a raw dump has no plain header, so the run starts at word 0 and the
    // key advances from there, once per pair of words.
    for (size_t b = 0; b < sent.size() / 2; ++b)
    {
        IR_Encipher (&sent[2 * b], key);
        for (auto& k : key)
            ++k;
    }

    std::vector<juce::uint32> out (IR_RAW_WORDS);
    ASSERT_TRUE (IR_UnpackRawSysexToUint (rawIrDump (sent), out.data(), testKey));
    EXPECT_EQ (out, plain);

    std::vector<double> samples (IR_RAW_WORDS);
    ASSERT_TRUE (IR_ConvertUintDataToFloatingPt (out.data(), samples.data()));
    EXPECT_DOUBLE_EQ (samples[4096], 0.5);

    // More words than one raw buffer holds.
    auto tooLong = sent;
    // Adds 32 words, one full data message, so the dump is well formed and is refused for its
    // length alone.
    tooLong.resize (IR_RAW_WORDS + 32);
    EXPECT_FALSE (IR_UnpackRawSysexToUint (rawIrDump (tooLong), out.data(), testKey));
}

TEST (IRCipher, ARawDumpMustBeOneStartDataAndOneEndWithNothingElse)
{
    // 256 words fill 8 data messages, fewer than the output buffer can hold; a shorter raw dump is
    // valid as long as its structure is complete.
    const std::vector<juce::uint32> words (256, 0x01020304);
    const auto dump = rawIrDump (words);
    const auto* bytes = static_cast<const juce::uint8*> (dump.getData());
    std::vector<juce::uint32> out (IR_RAW_WORDS);
    ASSERT_TRUE (IR_UnpackRawSysexToUint (dump, out.data(), testKey));

    // These messages are built just to measure them. Their contents don't matter, but they must
    // have the same number of fields as the ones in the dump.
    const auto startSize = framed (Bytes { 8, 0x67, 0 } + septets (256, 2)).size();
    const auto dataSize = framed (Bytes { 8, 0x68 } + septets (32, 2) + Bytes (160, 0)).size();

    juce::MemoryBlock withStray (bytes, startSize + dataSize);
    withStray.append ("\x05", 1);
    withStray.append (bytes + startSize + dataSize, dump.getSize() - startSize - dataSize);

    juce::MemoryBlock withoutStart (bytes + startSize, dump.getSize() - startSize);
    const juce::MemoryBlock withoutEnd (bytes, dump.getSize() - framed (Bytes { 8, 0x69 } + septets (0, 5)).size());
    // Ends 20 bytes into the second data message, so the last message has no closing byte.
    const juce::MemoryBlock cutInAMessage (bytes, startSize + dataSize + 20);

    for (const auto& bad : { withStray, withoutStart, withoutEnd, cutInAMessage })
        EXPECT_FALSE (IR_UnpackRawSysexToUint (bad, out.data(), testKey)) << bad.getSize();
}

TEST (IRCipher, WithoutAConfiguredKeyEveryCipherFunctionRefusesAndSaysWhy)
{
    // Sized for a raw buffer so that the same vector can be handed to the record functions and to
    // the raw unpacker.
    std::vector<juce::uint32> words (IR_RAW_WORDS, 7);
    const auto before = words;
    juce::String error;

    EXPECT_FALSE (IR_Encrypt_Uint_Buffer (words.data(), &error));
    EXPECT_TRUE (error.contains ("IR_CIPHER_KEY")) << error;
    EXPECT_EQ (words, before); // not even the format byte changed
    // Cleared before the next call, so that text left by the previous refusal can't satisfy the
    // check.
    error = {};
    EXPECT_FALSE (IR_Decrypt_Data (words.data(), &error));
    EXPECT_TRUE (error.isNotEmpty());
    error = {};
    // The output is the vector the dump was made from, so the final comparison also shows that
    // nothing was written before the refusal.
    EXPECT_FALSE (IR_UnpackRawSysexToUint (rawIrDump (words), words.data(), &error));
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_EQ (words, before);
}

TEST (IRCipher, KeySettingsAreThirtyTwoHexDigitsAndNeverEchoed)
{
    IR_CIPHER_KEY key;
    // Surrounding spaces and mixed case are accepted. Digits are read from the left, eight to a
    // word, so the first eight form words[0].
    ASSERT_TRUE (IR_ParseCipherKey (" 000102030405060708090a0b0C0D0E0F ", key).wasOk());
    EXPECT_EQ (key.words[0], 0x00010203u);
    EXPECT_EQ (key.words[3], 0x0C0D0E0Fu);

    // Beside the empty entry these are 16 digits, 32 characters ending in a non-hex "g", and 34
    // digits.
    const char* const badKeys[] = { "", "0001020304050607", "000102030405060708090a0b0c0d0e0g",
                                    "000102030405060708090a0b0c0d0e0f00" };
    for (const char* bad : badKeys)
    {
        const auto result = IR_ParseCipherKey (bad, key);
        EXPECT_TRUE (result.failed()) << bad;
        const auto text = juce::String (bad);
        // Looks for the first 12 characters of the rejected text, so a message that quotes even
        // the beginning of a key fails.
        EXPECT_TRUE (text.isEmpty() || ! result.getErrorMessage().contains (text.substring (0, 12))) << bad;
    }
}
