/*
 * Builds, reads and rewrites the device's SysEx frames and cuts byte streams into pieces. A frame
 * is put together in a fixed order, header, payload, then footer, because the checksum is computed
 * over the bytes already in place. Integers and floats travel as groups of 7 bits, lowest group
 * first, which keeps them below the status-byte range. Splitting rests on one pattern search, and
 * the model rewrite uses that splitter to visit a stream frame by frame. The encoders and decoders
 * keep no state between calls.
 */
#include "device/protocol/SysexUtilities.h"

#include <cstring>
#include <vector>

namespace
{
    constexpr int headerSize = 6;  // F0, identifier (3), model, opcode
    constexpr int trailerSize = 2; // checksum, F7

    // The lowest septet comes first, so the loop starts at the last one: 2C 02 gives (2 << 7) | 44
    // = 300. There is no bounds check; the caller must know that the bytes exist.
    juce::uint32 septetValue (const juce::uint8* bytes, int septets)
    {
        juce::uint32 value = 0;
        for (int i = septets; --i >= 0;)
            value = (value << 7) | (juce::uint32) (bytes[i] & 0x7F);

        return value;
    }
} // namespace

//==============================================================================
int SysExHelper_AddHeader (juce::MemoryBlock& block, juce::uint8 opcode, juce::uint8 model)
{
    // Grows a short block but never shrinks a long one, so bytes after the header survive. The
    // return value is the index where the payload begins, or 0 on failure.
    if (block.getSize() < (size_t) headerSize)
        block.setSize ((size_t) headerSize, true);

    auto* bytes = static_cast<juce::uint8*> (block.getData());
    if (bytes == nullptr)
        return 0;

    bytes[0] = 0xF0;
    std::memcpy (bytes + 1, QORSysexMsg::g_manufacturerId, 3);
    bytes[4] = model;
    bytes[5] = opcode;
    return headerSize;
}

int SysExHelper_AddFooter (juce::MemoryBlock& block, int position)
{
    if (position < 0)
        return 0;

    // position is the index just past the payload. A block that is already longer keeps its extra
    // bytes after F7, so the caller has to size it exactly.
    if (block.getSize() < (size_t) (position + trailerSize))
        block.setSize ((size_t) (position + trailerSize), true);

    auto* bytes = static_cast<juce::uint8*> (block.getData());
    if (bytes == nullptr)
        return 0;

    // Header and payload must be final by now; a later change to either leaves a stale checksum.
    bytes[position] = CalculateChecksum (bytes, (unsigned long) position);
    bytes[position + 1] = 0xF7;
    return position + trailerSize;
}

int CreateSysExMessage (
    juce::MidiMessage& out, juce::uint8 opcode, const juce::int8* payload, juce::uint32 length, juce::uint8 model)
{
    // A 4-byte payload gives 4 + 6 + 2 = 12 bytes, with the checksum at 10 and F7 at 11. The sum
    // is made in size_t so that the test against the int maximum sees the true size.
    const auto total = (size_t) length + headerSize + trailerSize;
    if (total > (size_t) std::numeric_limits<int>::max())
        return 0;

    juce::MemoryBlock block;
    if (SysExHelper_AddHeader (block, opcode, model) == 0)
        return 0;

    // Keeps the header and zeroes the rest, so a null payload with a length above 0 produces that
    // many zero bytes. Payload bytes are copied as they are and must already be below 0x80.
    block.setSize (total, true);
    if (payload != nullptr && length > 0)
        block.copyFrom (payload, headerSize, (size_t) length);

    if (SysExHelper_AddFooter (block, headerSize + (int) length) == 0)
        return 0;

    // Copy-assigned on purpose: JUCE 7.0.5's move assignment leaks the target's old heap data.
    const juce::MidiMessage built (block.getData(), (int) block.getSize());
    out = built;
    return (int) total;
}

juce::MemoryBlock SysExHelper_GetStartPattern (juce::uint8 model)
{
    // The pattern is 1 byte for any SysEx, 4 for any model of the maker and 5 for one model. The
    // two special values widen the match and are not written into it.
    juce::MemoryBlock pattern;
    pattern.append ("\xF0", 1);

    if (model != SYSEX_ANY_SYSEX)
    {
        pattern.append (QORSysexMsg::g_manufacturerId, 3);
        if (model != SYSEX_ANY_MODEL)
            pattern.append (&model, 1);
    }

    return pattern;
}

//==============================================================================
void EncodeIntegerToBuffer (juce::MemoryBlock& block, int index, juce::uint32 value, int septets)
{
    if (index < 0 || septets <= 0)
        return;

    // The block grows as needed, while bits beyond the septets given are dropped: 2 septets hold
    // values up to 16383.
    if (block.getSize() < (size_t) (index + septets))
        block.setSize ((size_t) (index + septets), true);

    auto* bytes = static_cast<juce::uint8*> (block.getData()) + index;
    for (int i = 0; i < septets; ++i)
    {
        bytes[i] = (juce::uint8) (value & 0x7F);
        value >>= 7;
    }
}

juce::uint32 DecodeIntegerFromBytes (const juce::uint8* data, int size, int index, int septets)
{
    // A field out of range reads as 0, just like a stored 0, so callers that must tell them apart
    // have to check the size themselves.
    if (data == nullptr || septets <= 0 || index < 0 || index + septets > size)
        return 0;

    // Five septets make 35 bits and cover the 32-bit result; higher ones would be shifted out
    // anyway.
    return septetValue (data + index, juce::jmin (septets, 5));
}

juce::uint32 DecodeIntegerFromBuffer (const juce::MidiMessage* message, int index, int septets)
{
    if (message == nullptr)
        return 0;

    // Leaves out checksum and F7, so a field that would run into them reads as 0.
    return DecodeIntegerFromBytes (message->getRawData(), message->getRawDataSize() - trailerSize, index, septets);
}

void EncodeFloatToBuffer (juce::MemoryBlock& block, int index, float value, int septets)
{
    juce::uint32 bits;
    static_assert (sizeof (bits) == sizeof (value));
    // Sends the bit pattern, not a rounded number. It takes 5 septets to carry all 32 bits; with
    // fewer, the sign and upper exponent bits are lost.
    std::memcpy (&bits, &value, sizeof (bits));
    EncodeIntegerToBuffer (block, index, bits, septets);
}

float DecodeFloatFromBuffer (const juce::MidiMessage* message, int index, int septets)
{
    const auto bits = DecodeIntegerFromBuffer (message, index, septets);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

juce::String DecodeStringFromBuffer (const juce::MidiMessage* message, int index)
{
    if (message == nullptr || index < 0)
        return {};

    const auto* bytes = message->getRawData();
    const int end = message->getRawDataSize() - trailerSize;

    juce::String text;
    // One byte per character, ending at the first zero or at the checksum.
    for (int i = index; i < end && bytes[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) bytes[i]);

    return text;
}

juce::String DecodeStringFromRawBuffer (const juce::uint8* data, int count, int septetsPerChar)
{
    if (data == nullptr || count <= 0 || septetsPerChar <= 0)
        return {};

    juce::String text;
    for (int i = 0; i < count; ++i)
    {
        // Each character is spread over several septets: E9 is stored as 69 01 00. A zero is
        // skipped and does not end the text, unlike in DecodeStringFromBuffer. data must hold
        // count * septetsPerChar bytes.
        const auto c =
            (juce::juce_wchar) (septetValue (data + i * septetsPerChar, juce::jmin (septetsPerChar, 5)) & 0xFF);
        if (c != 0)
            text += juce::String::charToString (c);
    }

    return text;
}

//==============================================================================
bool ParseModelFromSysex (const juce::MemoryBlock& block, juce::uint8& model)
{
    // Judges only the start of the block, and leaves model untouched when it returns false.
    if (block.getSize() <= 5)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    if (bytes[0] != 0xF0 || std::memcmp (bytes + 1, QORSysexMsg::g_manufacturerId, 3) != 0 || ! IsModelByte (bytes[4]))
        return false;

    model = bytes[4];
    return true;
}

juce::uint8 ReplaceModelInSysex (const juce::MemoryBlock& in, juce::uint8 model, juce::MemoryBlock& out)
{
    // The pattern leaves the model open, so frames of mixed models are all found. The result is
    // the model of the last frame recognised, before rewriting, or 0 if there was none.
    const auto pattern = SysExHelper_GetStartPattern (SYSEX_ANY_MODEL);
    const auto* data = static_cast<const juce::uint8*> (in.getData());
    juce::uint8 lastModel = 0;

    SysExHelper_SplitAtPattern (
        data, (int) in.getSize(), static_cast<const juce::uint8*> (pattern.getData()), (int) pattern.getSize(),
        [&] (int offset, int size)
        {
            if (size < 5) // too short to carry a model byte: dropped
                return;

            juce::MemoryBlock message (data + offset, (size_t) size);
            auto* bytes = static_cast<juce::uint8*> (message.getData());

            // Only whole frames are rewritten: stray bytes before the first
            // frame, a frame too short to hold a checksum, or a piece whose byte 4
            // is a status byte are copied as they are.
            if (std::memcmp (bytes, pattern.getData(), pattern.getSize()) == 0 && IsModelByte (bytes[4]))
            {
                lastModel = bytes[4];

                if (size >= headerSize + trailerSize && bytes[4] != model)
                {
                    bytes[4] = model;
                    // Has to follow the change of byte 4, which is among the bytes summed. Frames
                    // that already carry the wanted model skip this and keep their stored
                    // checksum.
                    bytes[size - 2] = CalculateChecksum (bytes, (unsigned long) (size - 2));
                }
            }

            out.append (bytes, (size_t) size);
        });

    return lastModel;
}

//==============================================================================
// Prefix table of the pattern: for each position, the length of the longest proper prefix that is
// also a suffix of the pattern up to there.
static std::vector<int> _kmp_partialMatchTable (const juce::uint8* pattern, int patternLength)
{
    // For the pattern 1 2 1 2 3 the table is 0 0 1 2 0. On a mismatch, length falls back to the
    // next shorter prefix and i stays put until one fits or none is left.
    std::vector<int> table ((size_t) patternLength, 0);

    for (int i = 1, length = 0; i < patternLength;)
    {
        if (pattern[i] == pattern[length])
            table[(size_t) i++] = ++length;
        else if (length > 0)
            length = table[(size_t) length - 1];
        else
            table[(size_t) i++] = 0;
    }

    return table;
}

int kmpSearch (const juce::uint8* data, int length, const juce::uint8* pattern, int patternLength)
{
    if (data == nullptr || pattern == nullptr || patternLength <= 0 || length < patternLength)
        return -1;

    const auto table = _kmp_partialMatchTable (pattern, patternLength);

    // i never moves back; after a mismatch the table tells how much of the match still holds.
    // Searching 1 2 1 2 1 2 3 for 1 2 1 2 3 fails at i = 4, drops matched from 4 to 2 and finds
    // the pattern at offset 2.
    for (int i = 0, matched = 0; i < length;)
    {
        if (data[i] == pattern[matched])
        {
            ++i;
            if (++matched == patternLength)
                return i - patternLength;
        }
        else if (matched > 0)
        {
            matched = table[(size_t) matched - 1];
        }
        else
        {
            ++i;
        }
    }

    return -1;
}

void SysExHelper_SplitAtPattern (const juce::uint8* data,
                                 int length,
                                 const juce::uint8* pattern,
                                 int patternLength,
                                 const std::function<void (int offset, int size)>& piece)
{
    if (data == nullptr || length <= 0)
        return;

    // The pieces cover the data once, in order and without gaps. With 30 bytes, a 4-byte pattern
    // and matches at 3 and 15, they are (0, 3), (3, 12) and (15, 15).
    int start = 0;
    int searchFrom = 0;

    for (;;)
    {
        const int found = kmpSearch (data + searchFrom, length - searchFrom, pattern, patternLength);
        if (found < 0)
            break;

        const int cut = searchFrom + found;
        // A match at offset 0 has nothing before it, so no empty piece is reported.
        if (cut > start)
            piece (start, cut - start);

        start = cut;
        // Only the search skips the pattern; start stays at the cut, so each piece keeps its own
        // pattern.
        searchFrom = cut + patternLength;
    }

    // The last piece runs to the end of the data. Without a match, that is the whole input.
    if (length > start)
        piece (start, length - start);
}

//==============================================================================
juce::CriticalSection g_critPrintable;

void Debug_GetPrintableMessage (const juce::MidiMessage*, juce::String&, bool) {}
