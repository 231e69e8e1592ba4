/*
 * Checks how SysEx frames are built, read and rewritten, mostly against byte lists. In a complete
 * frame, bytes 0 to 5 are the header with the model at index 4, the payload starts at index 6, and
 * a checksum and F7 close it. Numbers are encoded into a payload block, wrapped into a message,
 * and decoded by their index in the message, which is the payload index plus 6. The later tests
 * work on raw blocks that can hold several frames, fragments or stray bytes, down to the pattern
 * search and the splitting into pieces.
 */
#include "device/protocol/SysexUtilities.h"
#include "support/Bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Expected frames below are worked out by hand with the placeholder manufacturer identifier 00 7F 7F;
// the checksum is the XOR of every byte before it, masked to 7 bits.

namespace
{
    // Starts from an empty block, so with an index above 0 the result also shows what the encoder
    // puts into the gap before the field.
    Bytes encode (juce::uint32 value, int septets, int index = 0)
    {
        juce::MemoryBlock block;
        EncodeIntegerToBuffer (block, index, value, septets);
        return bytesOf (block);
    }
} // namespace

TEST (SysexFrame, TheManufacturerIdentifierStartsWithZero)
{
    EXPECT_EQ (QORSysexMsg::g_manufacturerId[0], 0x00);
}

TEST (SysexFrame, TheModelByteStartsAtThree)
{
    // This reads the shared starting value, so it holds only while nothing earlier in the same
    // process has stored another model.
    EXPECT_EQ (QORSysexMsg::g_deviceId.load(), 3);
}

TEST (SysexFrame, AMessageWithoutPayloadIsEightBytes)
{
    juce::MidiMessage out;
    EXPECT_EQ (CreateSysExMessage (out, 0x13, nullptr, 0, 8), 8);
    // F0 ^ 00 ^ 7F ^ 7F ^ 08 ^ 13 is EB, and masking off bit 7 gives the checksum 6B. The mask
    // matters because a data byte inside a SysEx message must stay below 80.
    EXPECT_EQ (bytesOf (out), (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x13, 0x6B, 0xF7 }));
}

TEST (SysexFrame, WhoAmIForAnyDevice)
{
    juce::MidiMessage out;
    CreateSysExMessage (out, SYSEX_WHO_AM_I, nullptr, 0, QORSysexMsg::g_anyDevice);
    EXPECT_EQ (bytesOf (out), (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x7F, 0x00, 0x0F, 0xF7 }));
}

TEST (SysexFrame, APayloadIsCopiedBetweenHeaderAndChecksum)
{
    // Tempo set: effect 141, parameter 32, value 120, operation 1.
    const juce::int8 payload[] = { 0x0D, 0x01, 0x20, 0x00, 0x78, 0x00, 0x00, 0x01 };
    // Multi-byte fields are low septet first: 0D 01 is 13 + 1 * 128 = 141. The eight payload bytes
    // add to the eight of an empty message, hence the size of 16.
    juce::MidiMessage out;

    EXPECT_EQ (CreateSysExMessage (out, 0x02, payload, sizeof (payload), 8), 16);
    EXPECT_EQ (bytesOf (out), (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x02, 0x0D, 0x01, 0x20, 0x00, 0x78, 0x00, 0x00,
                                       0x01, 0x2F, 0xF7 }));
}

TEST (SysexFrame, HeaderAndFooterGrowTheBlockAndReturnTheirEnds)
{
    juce::MemoryBlock block;
    // Each helper returns the index just past what it wrote, which is where the next part goes:
    // the header ends at 6, the one-byte field fills index 6, and the footer goes in at 7 and ends
    // at 9.
    EXPECT_EQ (SysExHelper_AddHeader (block, 0x29, 3), 6);
    EncodeIntegerToBuffer (block, 6, 2, 1);
    EXPECT_EQ (SysExHelper_AddFooter (block, 7), 9);
    EXPECT_EQ (bytesOf (block), (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x03, 0x29, 0x02, 0x58, 0xF7 }));
}

TEST (SysexFrame, StartPatternsNameOneModelAnyModelOrAnySysex)
{
    // The pattern gets shorter as the match gets wider: a real model keeps all five bytes, FE
    // leaves out the model byte, and FF leaves out the maker as well.
    EXPECT_EQ (bytesOf (SysExHelper_GetStartPattern (8)), (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08 }));
    EXPECT_EQ (bytesOf (SysExHelper_GetStartPattern (0xFE)), (Bytes { 0xF0, 0x00, 0x7F, 0x7F }));
    EXPECT_EQ (bytesOf (SysExHelper_GetStartPattern (0xFF)), (Bytes { 0xF0 }));
}

//==============================================================================
TEST (SysexFields, SeptetsAreLittleEndianSevenBitsEach)
{
    struct Case
    {
        juce::uint32 value;
        int septets;
        Bytes expected;
    };

    // Worked through for 300: 300 = 2 * 128 + 44, so the low septet is 2C and the next is 02. A
    // value too large for its septets loses its high bits without an error, so the caller must
    // choose a wide enough field.
    const Case cases[] = {
        { 0x45, 1, { 0x45 } },
        { 0x85, 1, { 0x05 } }, // bit 7 is dropped
        { 300, 2, { 0x2C, 0x02 } },
        { 16384, 2, { 0x00, 0x00 } }, // only 14 bits fit
        { 65535, 3, { 0x7F, 0x7F, 0x03 } },
        { 0xDEADBEEF, 5, { 0x6F, 0x7D, 0x36, 0x75, 0x0D } }, // the fifth septet holds bits 28-31
    };

    for (const auto& c : cases)
        EXPECT_EQ (encode (c.value, c.septets), c.expected) << c.value << " in " << c.septets;
}

TEST (SysexFields, EncodingGrowsTheBlockAndKeepsWhatIsBefore)
{
    EXPECT_EQ (encode (300, 2, 3), (Bytes { 0x00, 0x00, 0x00, 0x2C, 0x02 }));
}

TEST (SysexFields, ANegativeFloatCarriesItsSignInBitThreeOfTheFifthSeptet)
{
    juce::MemoryBlock block;
    // The five septets carry the raw 32-bit pattern of the float. The fifth takes bits 28 to 31,
    // here binary 1011 or 0B, whose top bit is the sign; the fourth takes bits 21 to 27, here 7E.
    EncodeFloatToBuffer (block, 0, -1.5f, 5); // 0xBFC00000
    EXPECT_EQ (bytesOf (block), (Bytes { 0x00, 0x00, 0x00, 0x7E, 0x0B }));
}

TEST (SysexFields, FieldsRoundTripThroughAMessage)
{
    // The fields lie end to end, so each index is the previous index plus its septet count: 0, 1,
    // 3, 6, 11. The reads below use the same positions shifted by the six header bytes.
    juce::MemoryBlock payload;
    EncodeIntegerToBuffer (payload, 0, 5, 1);
    EncodeIntegerToBuffer (payload, 1, 16383, 2);
    EncodeIntegerToBuffer (payload, 3, 65534, 3);
    EncodeIntegerToBuffer (payload, 6, 0xFFFFFFFF, 5);
    EncodeFloatToBuffer (payload, 11, -0.25f, 5);

    juce::MidiMessage message;
    CreateSysExMessage (message, 0x2E, static_cast<const juce::int8*> (payload.getData()),
                        (juce::uint32) payload.getSize(), 8);

    EXPECT_EQ (DecodeIntegerFromBuffer (&message, 6, 1), 5u);
    EXPECT_EQ (DecodeIntegerFromBuffer (&message, 7, 2), 16383u);
    EXPECT_EQ (DecodeIntegerFromBuffer (&message, 9, 3), 65534u);
    EXPECT_EQ (DecodeIntegerFromBuffer (&message, 12, 5), 0xFFFFFFFFu);
    // Exact comparison is sound here because the bit pattern is carried over whole, with no
    // rounding on the way.
    EXPECT_EQ (DecodeFloatFromBuffer (&message, 17, 5), -0.25f);
}

TEST (SysexFields, AFieldThatReachesTheTrailerOrBeyondReadsAsZero)
{
    // F0 00 7F 7F 08 13 | 45 | checksum F7
    const auto message = messageOf ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x13, 0x45, 0x2E, 0xF7 });

    struct Case
    {
        int index, septets;
        juce::uint32 expected;
    };

    // In this nine-byte message a field may end at index 7 at the latest, where the checksum
    // stands. Index 6 with two septets would end at 8; if it were read anyway, it would give 0x45
    // + 0x2E * 128 = 5957 instead of 0.
    const Case cases[] = {
        { 6, 1, 0x45 }, // the payload byte
        { 4, 1, 0x08 }, // header bytes may be read
        { 6, 2, 0 },    // would take the checksum as its high septet
        { 7, 1, 0 },    // the checksum byte itself
        { 8, 1, 0 },    // the closing F7
        { 9, 1, 0 },    // past the end
        { 6, 0, 0 },    // no septets
        { -1, 1, 0 },   // before the start
    };

    for (const auto& c : cases)
        EXPECT_EQ (DecodeIntegerFromBuffer (&message, c.index, c.septets), c.expected) << c.index << "/" << c.septets;

    EXPECT_EQ (DecodeIntegerFromBuffer (nullptr, 6, 1), 0u);
}

TEST (SysexFields, ExplicitRangesDecodeUpToTheirOwnEnd)
{
    // A reply whose payload runs up to F7 without a checksum byte.
    const Bytes reply { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x0E, 0x01, 0x02, 0xF7 };
    // The second argument is an exclusive end, here 8, the index of F7. Two septets from 6 end
    // exactly there and give 1 + 2 * 128 = 0x101; two from 7 would reach past it and give 0.
    EXPECT_EQ (DecodeIntegerFromBytes (reply.data(), (int) reply.size() - 1, 6, 2), 0x101u);
    EXPECT_EQ (DecodeIntegerFromBytes (reply.data(), (int) reply.size() - 1, 7, 2), 0u);
    EXPECT_EQ (DecodeIntegerFromBytes (nullptr, 10, 0, 1), 0u);
}

TEST (SysexFields, TextsEndAtTheirZeroAndNeverTakeTheTrailer)
{
    // "AB\0C" followed by checksum and F7; and "XY" running straight into the checksum.
    const auto terminated = messageOf ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x02, 'A', 'B', 0x00, 'C', 0x3A, 0xF7 });
    // The byte in the checksum's place is 0x41, the letter A, so a reader that ran one byte too
    // far would return "XYA" and be noticed.
    const auto unterminated = messageOf ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x02, 'X', 'Y', 0x41, 0xF7 });

    EXPECT_EQ (DecodeStringFromBuffer (&terminated, 6), "AB");
    EXPECT_EQ (DecodeStringFromBuffer (&terminated, 9), "C");
    EXPECT_EQ (DecodeStringFromBuffer (&unterminated, 6), "XY");
    EXPECT_EQ (DecodeStringFromBuffer (&unterminated, 8), "");
    EXPECT_EQ (DecodeStringFromBuffer (&unterminated, 20), "");
    EXPECT_EQ (DecodeStringFromBuffer (nullptr, 6), "");
}

TEST (SysexFields, RawTextsTakeTheLowByteOfEachCharacterAndSkipZeros)
{
    // "Hi" as 3-septet characters, then a zero character, then 0x1C1 whose low byte is 0xC1.
    const Bytes data { 'H', 0x00, 0x00, 'i', 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x03, 0x00 };
    // The second argument counts characters, not bytes: three characters of three septets cover
    // nine bytes. The zero character is skipped rather than ending the text, so the fourth
    // character still follows "Hi" in the next check; there 41 03 00 is 65 + 3 * 128 = 0x1C1.
    EXPECT_EQ (DecodeStringFromRawBuffer (data.data(), 3, 3), "Hi");
    EXPECT_EQ (DecodeStringFromRawBuffer (data.data(), 4, 3), juce::String ("Hi") + juce::String::charToString (0xC1));
    EXPECT_EQ (DecodeStringFromRawBuffer (nullptr, 4, 3), "");
}

//==============================================================================
TEST (SysexModel, TheModelIsByteFourOfAFrameOfTheMaker)
{
    juce::uint8 model = 0;
    EXPECT_TRUE (ParseModelFromSysex (blockOf ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x00 }), model));
    EXPECT_EQ (model, 8);

    // 42 is a marker: a refused block must leave the caller's variable untouched. The three blocks
    // fail on a wrong maker byte, on a length of five although the model byte is present, and on
    // being empty.
    model = 42;
    EXPECT_FALSE (ParseModelFromSysex (blockOf ({ 0xF0, 0x7E, 0x7F, 0x7F, 0x08, 0x00 }), model));
    EXPECT_FALSE (ParseModelFromSysex (blockOf ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08 }), model));
    EXPECT_FALSE (ParseModelFromSysex (blockOf ({}), model));
    EXPECT_EQ (model, 42);
}

TEST (SysexModel, AByteFourOfEightyHexOrAboveIsNoFrame)
{
    for (const juce::uint8 byte4 : std::initializer_list<juce::uint8> { 0x80, 0x83, 0xF7, 0xFE, 0xFF })
    {
        juce::uint8 model = 42;
        EXPECT_FALSE (ParseModelFromSysex (blockOf ({ 0xF0, 0x00, 0x7F, 0x7F, byte4, 0x77 }), model)) << (int) byte4;
        EXPECT_EQ (model, 42);
    }

    // 7F is the highest byte four still accepted. It has to pass, since it is the value that
    // g_anyDevice puts into a frame.
    juce::uint8 model = 0;
    EXPECT_TRUE (ParseModelFromSysex (blockOf ({ 0xF0, 0x00, 0x7F, 0x7F, 0x7F, 0x00 }), model));
    EXPECT_EQ (model, 0x7F);
}

TEST (SysexModel, APieceWhoseByteFourIsAStatusByteIsCopiedAsItIsAndNamesNoModel)
{
    const Bytes whole3 { 0xF0, 0x00, 0x7F, 0x7F, 0x03, 0x13, 0x60, 0xF7 };
    const Bytes whole8 { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x13, 0x6B, 0xF7 };
    const Bytes status { 0xF0, 0x00, 0x7F, 0x7F, 0x83, 0x13, 0x60, 0xF7 };

    juce::MemoryBlock out;
    // The result is the model found in the stream before the change, 3, and not the target 8. The
    // second piece keeps its checksum too, so it comes out byte for byte as it went in.
    EXPECT_EQ (ReplaceModelInSysex (blockOf (concat ({ whole3, status })), 8, out), 3);
    EXPECT_EQ (bytesOf (out), concat ({ whole8, status }));
}

TEST (SysexModel, ReplacingTheModelRewritesByteFourAndTheChecksum)
{
    // Changing the model from 03 to 08 flips the bits 03 ^ 08 = 0B in the checksum as well: 58
    // becomes 53 here, and 63 becomes 68 in the second message.
    const Bytes scene3 { 0xF0, 0x00, 0x7F, 0x7F, 0x03, 0x29, 0x02, 0x58, 0xF7 };
    const Bytes patchnum3 { 0xF0, 0x00, 0x7F, 0x7F, 0x03, 0x14, 0x01, 0x05, 0x63, 0xF7 };
    const Bytes scene8 { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x29, 0x02, 0x53, 0xF7 };
    const Bytes patchnum8 { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x14, 0x01, 0x05, 0x68, 0xF7 };

    juce::MemoryBlock out;
    EXPECT_EQ (ReplaceModelInSysex (blockOf (concat ({ scene3, patchnum3 })), 8, out), 3);
    EXPECT_EQ (bytesOf (out), concat ({ scene8, patchnum8 }));
}

TEST (SysexModel, MessagesAlreadyOfTheTargetModelAreCopiedUnchanged)
{
    const auto stream = concat ({ { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x29, 0x02, 0x53, 0xF7 },
                                  { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x13, 0x6B, 0xF7 } });
    juce::MemoryBlock out;
    EXPECT_EQ (ReplaceModelInSysex (blockOf (stream), 8, out), 8);
    EXPECT_EQ (bytesOf (out), stream);
}

TEST (SysexModel, PiecesShorterThanAFrameAreNotRewritten)
{
    const Bytes whole3 { 0xF0, 0x00, 0x7F, 0x7F, 0x03, 0x13, 0x60, 0xF7 };
    const Bytes whole8 { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x13, 0x6B, 0xF7 };
    // In seven bytes the place before F7 is index 5, the command byte 13, which a checksum written
    // there would destroy. The piece therefore keeps model 3 even though its neighbour becomes 8.
    const Bytes short3 { 0xF0, 0x00, 0x7F, 0x7F, 0x03, 0x13, 0xF7 }; // 7 bytes: no room for a checksum
    const Bytes stub { 0xF0, 0x00, 0x7F, 0x7F };                     // under 5 bytes: dropped

    juce::MemoryBlock out;
    EXPECT_EQ (ReplaceModelInSysex (blockOf (concat ({ whole3, short3, stub })), 8, out), 3);
    EXPECT_EQ (bytesOf (out), concat ({ whole8, short3 }));
}

TEST (SysexModel, StrayBytesBeforeTheFirstFrameAreKeptAsTheyAre)
{
    // Nine bytes are long enough to pass for a frame by length alone. If they were taken for one,
    // the 05 at index 4 would be overwritten with 08 and could be reported as the model instead of
    // 3.
    const Bytes stray { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09 };
    const Bytes whole3 { 0xF0, 0x00, 0x7F, 0x7F, 0x03, 0x13, 0x60, 0xF7 };
    const Bytes whole8 { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x13, 0x6B, 0xF7 };

    juce::MemoryBlock out;
    EXPECT_EQ (ReplaceModelInSysex (blockOf (concat ({ stray, whole3 })), 8, out), 3);
    EXPECT_EQ (bytesOf (out), concat ({ stray, whole8 }));
}

TEST (SysexModel, AnEmptyStreamGivesModelZero)
{
    juce::MemoryBlock out;
    // With no frame to take a model from, the result is 0, and the output stays empty.
    EXPECT_EQ (ReplaceModelInSysex ({}, 8, out), 0);
    EXPECT_EQ (out.getSize(), 0u);
}

//==============================================================================
TEST (SysexSearch, FindsTheFirstOccurrenceOrNone)
{
    struct Case
    {
        Bytes data, pattern;
        int expected;
    };

    // In the second case the third 1 breaks a match of two; the search must fall back to one
    // matched byte rather than to none, or it would miss the hit at index 1. An empty pattern
    // counts as not found, unlike in std::string::find, which would give 0.
    const Case cases[] = {
        { { 1, 2, 3, 1, 2, 4 }, { 1, 2, 4 }, 3 }, // a partial match that fails restarts correctly
        { { 1, 1, 1, 2 }, { 1, 1, 2 }, 1 },
        { { 0xF0, 0xF0, 0x00 }, { 0xF0, 0x00 }, 1 },
        { { 1, 2, 3 }, { 4 }, -1 },
        { { 1, 2 }, { 1, 2, 3 }, -1 },
        { {}, { 1 }, -1 },
        { { 1 }, {}, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (kmpSearch (c.data.data(), (int) c.data.size(), c.pattern.data(), (int) c.pattern.size()),
                   c.expected);
}

TEST (SysexSearch, SplittingCutsBeforeEveryPatternAndKeepsLeadingBytes)
{
    const Bytes data { 9, 9, 0xF0, 1, 0xF0, 2, 3, 0xF0 };
    const Bytes pattern { 0xF0 };
    std::vector<std::pair<int, int>> pieces;

    SysExHelper_SplitAtPattern (data.data(), (int) data.size(), pattern.data(), 1,
                                [&] (int offset, int size) { pieces.emplace_back (offset, size); });

    // Each pair is an offset and a size. The pieces join without gaps, 2 + 2 + 3 + 1 = 8 bytes, so
    // no input is lost: the two leading bytes form their own piece, and so does the pattern
    // standing alone at the end.
    EXPECT_THAT (pieces,
                 ::testing::ElementsAre (std::pair (0, 2), std::pair (2, 2), std::pair (4, 3), std::pair (7, 1)));
}
