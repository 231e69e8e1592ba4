/*
 * Converts cabinet impulse responses between stored SysEx dumps, buffers of 32-bit words and
 * arrays of double samples. A dump is first checked and unpacked into words; name, format and
 * sample functions work on those words, and a change to a dump is made by packing a fresh one. A
 * cab record opens with a header holding name and format byte, while a raw stream is all samples
 * and is deciphered after unpacking. The cipher works in place on word buffers, with a key given
 * by the caller or read from the settings.
 */
#include "device/model/cabinets/IRUtilities.h"

#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexStreamParser.h"
#include "device/protocol/SysexUtilities.h"

namespace
{
    // Both directions move whole groups of this many words, so IR_CAB_WORDS has to be a multiple
    // of it.
    constexpr int dataWordsPerMessage = QORSysexMsg::cabDataWords;
    // The name takes bytes 0 to 30 and the format byte 31, so writing a name leaves the format
    // alone.
    constexpr int nameBytes = 31;
    constexpr int formatByte = 31;
    constexpr juce::uint32 xteaDelta = 0x9E3779B9;
    constexpr int xteaCycles = 32;

    // Header bytes as the device lays them out: little-endian words, whatever the host.
    juce::uint8 headerByte (const juce::uint32* words, int index)
    {
        // Byte 31, for example, is the top byte of word 7: 31 / 4 = 7, and the shift is 8 * 3 =
        // 24.
        return (juce::uint8) (words[index / 4] >> (8 * (index % 4)));
    }

    void setHeaderByte (juce::uint32* words, int index, juce::uint8 value)
    {
        const int shift = 8 * (index % 4);
        auto& word = words[index / 4];
        // The mask clears just the target byte, so its three neighbours in the word survive. Index
        // 5 gives word 1 and shift 8, which replaces bits 8 to 15.
        word = (word & ~(0xFFu << shift)) | ((juce::uint32) value << shift);
    }

    void writeName (juce::uint32* words, const juce::String& name)
    {
        // The padded name is 32 wide or longer, and the loop takes its first 31 characters. An
        // empty name comes back unpadded, so the loop's own fallback fills the field with spaces.
        // Each character is cut to its low 8 bits.
        const auto padded = IR_padName (name, false);
        for (int i = 0; i < nameBytes; ++i)
            setHeaderByte (words, i, (juce::uint8) (i < padded.length() ? padded[i] : ' '));
    }

    // The opcodes of one kind of stream.
    struct StreamKind
    {
        juce::uint8 start, data, end;
        int maxWords;
    };

    // unpack compares these opcodes with the cab ones to choose which payload parser to call, so a
    // third kind of stream would need its own branches there.
    constexpr StreamKind cabStream { SYSEX_CABIR_START, SYSEX_CABIR_DATA, SYSEX_CABIR_END, IR_CAB_WORDS };
    constexpr StreamKind rawStream { SYSEX_RAWIR_START, SYSEX_RAWIR_DATA, SYSEX_RAWIR_END, IR_RAW_WORDS };

    // Walks a stored dump message by message: one start message first, data messages, one end message
    // last whose word count and checksum match, and nothing else, not even a fragment passed over. On
    // success `out` holds every data word (never more than the stream kind allows) and `number` the
    // cab number of the start message.
    bool
    unpack (const juce::MemoryBlock& dump, const StreamKind& kind, std::vector<juce::uint32>& out, juce::uint32& number)
    {
        // The walk takes the messages of the first frame's model; a dump that does not start with a
        // frame of the maker (byte 4 a model byte) is none.
        juce::uint8 model = 0;
        if (! ParseModelFromSysex (dump, model))
            return false;

        SysexStreamParser parser;
        if (! parser.SetSysexStream (static_cast<const juce::uint8*> (dump.getData()), (unsigned long) dump.getSize(),
                                     model))
            return false;

        std::vector<juce::uint32> words;
        bool started = false, ended = false;
        juce::uint32 expected = 0, cabNumber = 0;

        juce::MidiMessage message;
        while (parser.GetNextMessage (message))
        {
            const auto* data = message.getRawData();
            const int size = message.getRawDataSize();
            // The checksum is the second to last byte and covers everything before it. The size
            // test comes first because it also makes the read of data[5] valid.
            if (size < 6 || CalculateChecksum (data, (unsigned long) size - 2) != data[size - 2])
                return false;

            const auto opcode = data[5];
            if (ended || (! started && opcode != kind.start))
                return false;

            if (opcode == kind.start)
            {
                // A second start message would replace the expected count while words of the first
                // are already collected.
                if (started)
                    return false;

                started = true;
                if (kind.start == SYSEX_CABIR_START)
                {
                    QORSysexMsg::PAYLOAD_CABIR_START start;
                    if (! QORSysexMsg::Parse_Sysex_Cabir_Start (&message, &start))
                        return false;

                    cabNumber = start.cabNumber;
                    expected = start.wordCount;
                }
                else
                {
                    QORSysexMsg::PAYLOAD_RAWIR_START start;
                    if (! QORSysexMsg::Parse_Sysex_RawIR_Start (&message, &start))
                        return false;

                    // Going through uint16 yields 0 to 65535 whether or not the field is signed; a
                    // direct widening of a negative count would give a huge number.
                    expected = (juce::uint32) (juce::uint16) start.wordCount;
                }
            }
            else if (opcode == kind.data)
            {
                juce::uint32 block[dataWordsPerMessage];
                if (kind.data == SYSEX_CABIR_DATA)
                {
                    QORSysexMsg::PAYLOAD_CABIR_DATA payload;
                    if (! QORSysexMsg::Parse_Sysex_Cabir_Data (&message, &payload))
                        return false;
                    std::copy (std::begin (payload.words), std::end (payload.words), block);
                }
                else
                {
                    QORSysexMsg::PAYLOAD_RAWIR_DATA payload;
                    if (! QORSysexMsg::Parse_Sysex_RawIR_Data (&message, &payload))
                        return false;
                    std::copy (std::begin (payload.words), std::end (payload.words), block);
                }

                // Every destination holds one record: a longer stream is refused before it grows.
                if ((int) words.size() + dataWordsPerMessage > kind.maxWords)
                    return false;

                // A message always adds its full block, so the total is a multiple of
                // dataWordsPerMessage. A start message announcing any other count fails at the end
                // message.
                words.insert (words.end(), std::begin (block), std::end (block));
            }
            else if (opcode == kind.end)
            {
                ended = true;
                juce::uint32 checksum = 0;
                if (kind.end == SYSEX_CABIR_END)
                {
                    QORSysexMsg::PAYLOAD_CABIR_END end;
                    if (! QORSysexMsg::Parse_Sysex_Cabir_End (&message, &end))
                        return false;
                    checksum = end.checksum;
                }
                else
                {
                    QORSysexMsg::PAYLOAD_RAWIR_END end;
                    if (! QORSysexMsg::Parse_Sysex_RawIR_End (&message, &end))
                        return false;
                    checksum = end.checksum;
                }

                // The checksum runs over the collected words, not over the message bytes, which
                // have been checked one message at a time above.
                if (words.size() != expected
                    || CalculateChecksumDWord (words.data(), (unsigned long) words.size()) != checksum)
                    return false;
            }
            else
            {
                return false;
            }
        }

        // A dump cut off before its end message leaves the loop like a complete one, and is caught
        // only here.
        if (! ended || words.empty() || parser.GetSkippedByteCount() != 0)
            return false;

        // The outputs are written only now, so a refused dump leaves the caller's values as they
        // were. A raw stream carries no cab number and gives 0.
        out.swap (words);
        number = cabNumber;
        return true;
    }

    // The dump of a 2048-word buffer for `model`; empty when a message cannot be built. The model is
    // named to each builder: the process-wide model byte belongs to the connected device.
    juce::MemoryBlock pack (const juce::uint32* words, juce::uint16 cabNumber, juce::uint8 model)
    {
        juce::MemoryBlock out;
        const auto append = [&out] (const juce::MidiMessage& message)
        { out.append (message.getRawData(), (size_t) message.getRawDataSize()); };

        juce::MidiMessage message;
        QORSysexMsg::PAYLOAD_CABIR_START start;
        start.cabNumber = cabNumber;
        start.wordCount = IR_CAB_WORDS;
        if (! QORSysexMsg::Create_Sysex_Cabir_Start (&message, &start, model))
            return {};
        append (message);

        // Reads IR_CAB_WORDS words whatever the buffer really holds, so callers must pass a full
        // record; shorter ones are filled up by unpackCab first.
        for (int first = 0; first < IR_CAB_WORDS; first += dataWordsPerMessage)
        {
            QORSysexMsg::PAYLOAD_CABIR_DATA data;
            data.count = dataWordsPerMessage;
            std::copy (words + first, words + first + dataWordsPerMessage, data.words);
            if (! QORSysexMsg::Create_Sysex_Cabir_Data (&message, &data, model))
                return {};
            append (message);
        }

        QORSysexMsg::PAYLOAD_CABIR_END end;
        // Must be computed over the same words in the same order as unpack collects them, or the
        // dump could not be read back.
        end.checksum = CalculateChecksumDWord (words, (unsigned long) IR_CAB_WORDS);
        if (! QORSysexMsg::Create_Sysex_Cabir_End (&message, &end, model))
            return {};
        append (message);

        return out;
    }

    // Unpacks a cab dump and fills a short one with zero words up to a full record. Callers can
    // then read the header or hand the words to pack without checking the length.
    bool unpackCab (const juce::MemoryBlock& dump, std::vector<juce::uint32>& words, juce::uint32& cabNumber)
    {
        if (! unpack (dump, cabStream, words, cabNumber))
            return false;

        words.resize ((size_t) IR_CAB_WORDS, 0);
        return true;
    }

    // Runs the cipher over consecutive two-word blocks, in either direction. Both directions must
    // start at the same word, because the key depends on the block's position in the run.
    void encipherRun (juce::uint32* words, int blocks, const IR_CIPHER_KEY& key, bool encipher)
    {
        juce::uint32 k[4];
        // A working copy, since the key changes during the run and the caller's key must stay as
        // it is.
        std::copy (std::begin (key.words), std::end (key.words), k);

        for (int b = 0; b < blocks; ++b)
        {
            if (encipher)
                IR_Encipher (words + 2 * b, k);
            else
                IR_Decipher (words + 2 * b, k);

            // Block b thus uses the key words each raised by b, wrapping at 32 bits: with a first
            // key word of 10, blocks 0, 1 and 2 use 10, 11 and 12. Equal blocks at different
            // places therefore come out different.
            for (auto& word : k)
                ++word;
        }
    }
} // namespace

// Adds up the messages pack builds: a start message one byte longer for models with a two-part cab
// number, the data messages at 170 bytes, and a 13-byte end message. IR_ConvertToFormat allocates
// by this sum and IR_PackUintToSysex copies the whole dump, so a change to a message's length must
// be made here too.
int IR_GetDumpSize (juce::uint8 model)
{
    const int start = HasTwoPartCabNumber (model) ? 12 : 11;
    return start + (IR_CAB_WORDS / dataWordsPerMessage) * 170 + 13;
}

//==============================================================================
bool IR_UnpackSysexToUint (const juce::MemoryBlock& dump, juce::uint32* words, juce::uint16* cabNumber)
{
    std::vector<juce::uint32> collected;
    juce::uint32 number = 0;
    if (! unpack (dump, cabStream, collected, number))
        return false;

    // Both outputs are optional, so a call with two null pointers merely validates the dump.
    if (cabNumber != nullptr)
        *cabNumber = (juce::uint16) number;
    // Copies just the words the dump carried, without zero filling. The buffer must have room for
    // up to IR_CAB_WORDS.
    if (words != nullptr)
        std::copy (collected.begin(), collected.end(), words);

    return true;
}

juce::uint16 IR_GetCabNumber (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                              const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysinfo,
                              IR_EXPORT_TYPE type,
                              juce::uint16 slot)
{
    const auto model = version.model;
    // This 0 is also a valid slot number, so a caller who must tell them apart asks HasCabIRs
    // first, as IR_ConvertToFormat does.
    if (! HasCabIRs (model))
        return 0;

    switch (type)
    {
        case IR_EXPORT_SCRATCHPAD_1:
        case IR_EXPORT_SCRATCHPAD_2:
        case IR_EXPORT_SCRATCHPAD_3:
        // The enumerator's own value enters the sum, so the four scratchpad values must stay
        // consecutive for the pads to get neighbouring numbers.
        case IR_EXPORT_SCRATCHPAD_4: return (juce::uint16) (GetScratchPadOffset (version, &sysinfo) + (int) type - 1);

        // On this one model only the low byte of the slot counts: slot 0x105 becomes 5.
        case IR_EXPORT_USER: return model == MODEL_BREKVOX_II ? (juce::uint16) (slot & 0xFF) : slot;

        case IR_EXPORT_NONE:
        default: return model == MODEL_BREKVOX_II ? (juce::uint16) 127 : (juce::uint16) 0x3FFF;
    }
}

bool IR_PackUintToSysex (const juce::uint32* words,
                         IR_EXPORT_TYPE type,
                         juce::uint16 slot,
                         const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                         const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysinfo,
                         juce::uint8* out)
{
    if (words == nullptr || out == nullptr)
        return false;

    // The dump is completed before anything is copied, so a failed build leaves `out` untouched.
    // The caller provides at least IR_GetDumpSize bytes for the model; the size is not passed and
    // cannot be checked here.
    const auto dump = pack (words, IR_GetCabNumber (version, sysinfo, type, slot), version.model);
    if (dump.isEmpty())
        return false;

    std::memcpy (out, dump.getData(), dump.getSize());
    return true;
}

bool IR_ConvertToFormat (const juce::MemoryBlock& dump,
                         IR_EXPORT_TYPE type,
                         juce::uint16 slot,
                         const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                         const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysinfo,
                         juce::MemoryBlock& out)
{
    // Only models with cabinet IRs have a dump to address.
    if (! HasCabIRs (version.model))
        return false;

    // The words are copied out before `out` is resized, so the same block may serve as `dump` and
    // `out`. The dump's own cab number is dropped; type and slot decide the new one.
    std::vector<juce::uint32> words;
    juce::uint32 number = 0;
    if (! unpackCab (dump, words, number))
        return false;

    out.setSize ((size_t) IR_GetDumpSize (version.model), true);
    return IR_PackUintToSysex (words.data(), type, slot, version, sysinfo, static_cast<juce::uint8*> (out.getData()));
}

//==============================================================================
bool IR_ParseNameFromUint (const juce::uint32* words, juce::String& name)
{
    if (words == nullptr)
        return false;

    juce::String text;
    for (int i = 0; i < nameBytes; ++i)
    {
        // A zero byte ends the name early; otherwise all 31 bytes are taken, one character per
        // byte, and the padding spaces are trimmed off below.
        const auto c = headerByte (words, i);
        if (c == 0)
            break;
        text += juce::String::charToString ((juce::juce_wchar) c);
    }

    name = text.trim();
    return true;
}

bool IR_ParseFormatFromUint (const juce::uint32* words, juce::uint8& format)
{
    if (words == nullptr)
        return false;

    format = headerByte (words, formatByte);
    return true;
}

bool IR_ParseNameFromSysex (const juce::MemoryBlock& dump, juce::String& name)
{
    std::vector<juce::uint32> words;
    juce::uint32 number = 0;
    // The name is parsed only when the dump was accepted, so `name` keeps its value on failure.
    return unpackCab (dump, words, number) && IR_ParseNameFromUint (words.data(), name);
}

bool IR_ParseFormatFromSysex (const juce::MemoryBlock& dump, juce::uint8& format)
{
    std::vector<juce::uint32> words;
    juce::uint32 number = 0;
    return unpackCab (dump, words, number) && IR_ParseFormatFromUint (words.data(), format);
}

bool IR_IsEmpty (const juce::MemoryBlock& dump, bool& empty)
{
    std::vector<juce::uint32> words;
    juce::uint32 number = 0;
    if (! unpackCab (dump, words, number))
        return false;

    // The mark is 0xFF in the first two name bytes, the low half of word 0. The return value only
    // tells whether the dump could be read; `empty` is not written for a record in use, so the
    // caller sets it to false beforehand.
    if ((words[0] & 0xFFFF) == 0xFFFF)
        empty = true;

    return true;
}

bool IR_Rename (juce::MemoryBlock& dump, const juce::String& name)
{
    // The model comes from the dump itself, so the renamed dump still addresses the device type it
    // was saved for, whichever is connected.
    juce::uint8 model = 0;
    if (! ParseModelFromSysex (dump, model))
        return false;

    std::vector<juce::uint32> words;
    juce::uint32 number = 0;
    if (! unpackCab (dump, words, number))
        return false;

    writeName (words.data(), name);

    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    version.model = model;
    // Passing the old number as a user slot carries it over by the same rules as a new export. The
    // user case reads neither the system info nor any version field except the model, so the rest
    // can stay unset.
    const auto renamed =
        pack (words.data(), IR_GetCabNumber (version, {}, IR_EXPORT_USER, (juce::uint16) number), model);
    if (renamed.isEmpty())
        return false;

    // Replaced only after a successful build. A dump that was shorter than a full record comes
    // back at full length.
    dump = renamed;
    return true;
}

// Pads with spaces to 32 characters, or 64 for a long name; "Lead" gets 28 spaces. An empty name
// stays empty, and a name already at or over the width is returned uncut, so callers limit the
// length themselves.
juce::String IR_padName (juce::String name, bool longName)
{
    const int width = longName ? 64 : 32;
    if (name.isEmpty() || name.length() >= width)
        return name;

    return name + juce::String::repeatedString (" ", width - name.length());
}

//==============================================================================
bool IR_ConvertUintToFloatingPt (const juce::uint32* words, double* samples)
{
    if (words == nullptr || samples == nullptr)
        return false;

    // The top bit of the format byte tells float samples from 32-bit integer ones.
    const bool floats = (headerByte (words, formatByte) & 0x80) != 0;
    for (int i = 0; i < IR_SAMPLE_COUNT; ++i)
    {
        const auto word = words[IR_HEADER_WORDS + i];
        if (floats)
        {
            float value;
            // Copies the bit pattern; a cast would convert the integer's value instead.
            std::memcpy (&value, &word, sizeof (value));
            samples[i] = value;
        }
        else
        {
            // Divides by 2 to the power 31, mapping the signed range to -1.0 up to just below 1.0:
            // 0x40000000 becomes 0.5 and 0x80000000 becomes -1.0.
            samples[i] = (double) (juce::int32) word * (1.0 / 2147483648.0);
        }
    }

    // The output is always IR_CAB_WORDS long, so `samples` needs that much room although fewer
    // values come from the record.
    std::fill (samples + IR_SAMPLE_COUNT, samples + IR_CAB_WORDS, 0.0);
    return true;
}

// Writes the header bytes and the sample words and nothing else; whatever follows them in the
// buffer keeps its content.
bool IR_ConvertFloatingPtToUint (const double* samples, const juce::String& name, juce::uint32* words)
{
    if (words == nullptr || samples == nullptr)
        return false;

    writeName (words, name);
    setHeaderByte (words, formatByte, IR_FORMAT_FLOAT32);

    for (int i = 0; i < IR_SAMPLE_COUNT; ++i)
    {
        // Narrowing to float rounds to 24 significant bits. Values outside -1 to 1 are stored as
        // they are, without clipping.
        const auto value = (float) samples[i];
        std::memcpy (&words[IR_HEADER_WORDS + i], &value, sizeof (value));
    }

    return true;
}

// Unlike a cab record, raw data has no header and no format byte: every word from the first is a
// float. The words must already be deciphered, as IR_UnpackRawSysexToUint leaves them.
bool IR_ConvertUintDataToFloatingPt (const juce::uint32* words, double* samples)
{
    if (words == nullptr || samples == nullptr)
        return false;

    for (int i = 0; i < IR_RAW_WORDS; ++i)
    {
        float value;
        std::memcpy (&value, &words[i], sizeof (value));
        samples[i] = value;
    }

    return true;
}

//==============================================================================
juce::Result IR_ParseCipherKey (const juce::String& text, IR_CIPHER_KEY& key)
{
    const auto digits = text.trim();
    if (digits.isEmpty())
        return juce::Result::fail ("No impulse-response cipher key is set (setting IR_CIPHER_KEY).");

    if (digits.length() != 32 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
        return juce::Result::fail (
            "The impulse-response cipher key (setting IR_CIPHER_KEY) must be 32 hexadecimal digits.");

    // Eight digits make one word, the first digit being the most significant, so a leading
    // 00000001 gives words[0] = 1. The key is written only after the whole text has passed the
    // checks.
    for (int i = 0; i < 4; ++i)
        key.words[i] = (juce::uint32) digits.substring (8 * i, 8 * i + 8).getHexValue64();

    return juce::Result::ok();
}

juce::Result IR_GetConfiguredCipherKey (IR_CIPHER_KEY& key)
{
    // Asking for a key must not bring the settings store into being; when there is none, the
    // caller gets the same message as for an unset key.
    const auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    return IR_ParseCipherKey (settings != nullptr ? settings->irCipherKey : juce::String(), key);
}

// XTEA on one 64-bit block held as two words, in place. The arithmetic relies on unsigned
// wrap-around at 32 bits, so the types must stay juce::uint32.
void IR_Encipher (juce::uint32* block, const juce::uint32* key)
{
    auto v0 = block[0], v1 = block[1];
    juce::uint32 sum = 0;

    for (int i = 0; i < xteaCycles; ++i)
    {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        // The sum moves on between the two half steps, so they pick different key words. In the
        // first cycle v0 uses key[0] at sum 0, then v1 uses key[3], as 0x9E3779B9 >> 11 ends in
        // binary 11.
        sum += xteaDelta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }

    block[0] = v0;
    block[1] = v1;
}

void IR_Decipher (juce::uint32* block, const juce::uint32* key)
{
    auto v0 = block[0], v1 = block[1];
    // The value the sum has after 32 enciphering cycles, 0xC6EF3720 once wrapped to 32 bits.
    // Counting down from it reaches 0 with the last cycle.
    auto sum = (juce::uint32) (xteaDelta * (juce::uint32) xteaCycles);

    for (int i = 0; i < xteaCycles; ++i)
    {
        // Undoes the half steps in reverse order: v1 first, with the v0 that was used to change
        // it, then v0 with the restored v1.
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
        sum -= xteaDelta;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    }

    block[0] = v0;
    block[1] = v1;
}

namespace
{
    // Looks the key up on every call, so a changed setting applies from the next one. Without a
    // usable key `use` is not run, and the buffers stay untouched.
    bool withConfiguredKey (juce::String* error, const std::function<bool (const IR_CIPHER_KEY&)>& use)
    {
        IR_CIPHER_KEY key;
        const auto result = IR_GetConfiguredCipherKey (key);
        if (result.failed())
        {
            if (error != nullptr)
                *error = result.getErrorMessage();
            return false;
        }

        // A failure inside `use` returns false without setting `error`, so the text tells only
        // about the key.
        return use (key);
    }
} // namespace

bool IR_Encrypt_Uint_Buffer (juce::uint32* words, const IR_CIPHER_KEY& key)
{
    if (words == nullptr)
        return false;

    // The header stays outside the enciphered run, so name and format can still be read without
    // the key.
    setHeaderByte (words, formatByte, IR_FORMAT_VERIDYN);
    // The cipher takes two words at a time, which requires an even IR_SAMPLE_COUNT. A second call
    // would encipher the samples again, as nothing here looks at the old format byte.
    encipherRun (words + IR_HEADER_WORDS, IR_SAMPLE_COUNT / 2, key, true);
    return true;
}

bool IR_Encrypt_Uint_Buffer (juce::uint32* words, juce::String* error)
{
    return withConfiguredKey (error,
                              [words] (const IR_CIPHER_KEY& key) { return IR_Encrypt_Uint_Buffer (words, key); });
}

bool IR_Decrypt_Data (juce::uint32* words, const IR_CIPHER_KEY& key)
{
    if (words == nullptr)
        return false;

    // Starts at word 0, as raw data has no header. It is therefore not the inverse of
    // IR_Encrypt_Uint_Buffer, whose key run begins after the header.
    encipherRun (words, IR_RAW_WORDS / 2, key, false);
    return true;
}

bool IR_Decrypt_Data (juce::uint32* words, juce::String* error)
{
    return withConfiguredKey (error, [words] (const IR_CIPHER_KEY& key) { return IR_Decrypt_Data (words, key); });
}

bool IR_UnpackRawSysexToUint (const juce::MemoryBlock& dump, juce::uint32* words, const IR_CIPHER_KEY& key)
{
    if (words == nullptr)
        return false;

    std::vector<juce::uint32> collected;
    juce::uint32 number = 0;
    if (! unpack (dump, rawStream, collected, number))
        return false;

    // `words` must hold IR_RAW_WORDS words, because deciphering covers that length however many
    // the dump carried. The stream's checksum was taken over the words before deciphering, so a
    // wrong key still returns true, with meaningless samples.
    std::copy (collected.begin(), collected.end(), words);
    return IR_Decrypt_Data (words, key);
}

bool IR_UnpackRawSysexToUint (const juce::MemoryBlock& dump, juce::uint32* words, juce::String* error)
{
    // The key is fetched before the dump is looked at, so a missing key is reported even for a
    // dump that would be refused.
    return withConfiguredKey (error, [&dump, words] (const IR_CIPHER_KEY& key)
                              { return IR_UnpackRawSysexToUint (dump, words, key); });
}
