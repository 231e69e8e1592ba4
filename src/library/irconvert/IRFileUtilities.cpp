#include "library/irconvert/IRFileUtilities.h"

#include "library/irconvert/IRData.h"

#include <soxr.h>

juce::String IR_ReadByteText (const juce::uint8* bytes, int size)
{
    juce::String text;
    for (int i = 0; i < size && bytes[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    return text;
}

bool IR_ParseNameFromIR (const juce::MemoryBlock& body, juce::String& name)
{
    if (body.getSize() < (size_t) IR_BODY_NAME_BYTES)
        return false;

    name = IR_ReadByteText (static_cast<const juce::uint8*> (body.getData()), IR_BODY_NAME_BYTES).trimEnd();
    return true;
}

bool IR_Parse_Data (const juce::MemoryBlock& body,
                    double* samples,
                    int& sampleCount,
                    bool& processed,
                    juce::String& name,
                    const IR_CIPHER_KEY& key)
{
    if (body.getSize() < (size_t) IR_BODY_SIZE || samples == nullptr)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (body.getData());
    IR_ParseNameFromIR (body, name);

    const auto count = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 64);
    sampleCount = juce::jlimit (0, IR_RAW_WORDS, (int) count);
    processed = (bytes[112] & 1) != 0;

    // Deciphered in a copy: the caller's block stays readable a second time.
    std::vector<juce::uint32> words ((size_t) IR_RAW_WORDS);
    for (int i = 0; i < IR_RAW_WORDS; ++i)
        words[(size_t) i] = juce::ByteOrder::littleEndianInt (bytes + IR_BODY_SAMPLES_OFFSET + 4 * i);

    return IR_Decrypt_Data (words.data(), key) && IR_ConvertUintDataToFloatingPt (words.data(), samples);
}

int resample (const double* const* in, int channels, int inCount, double inputRate, double* const* out, int outCount)
{
    if (in == nullptr || out == nullptr || channels < 1 || inCount < 0 || outCount < 0 || ! (inputRate > 0.0))
        return -1;

    const auto io = soxr_io_spec (SOXR_FLOAT64_S, SOXR_FLOAT64_S);
    const auto quality = soxr_quality_spec (SOXR_VHQ, 0);
    soxr_error_t error = nullptr;
    const auto resampler =
        soxr_create (inputRate, IR_DEFINES::IR_SAMPLE_RATE, (unsigned) channels, &error, &io, &quality, nullptr);
    if (error != nullptr)
        return -1;

    // One call may take only part of the input or give only part of the output: go on until the output
    // is full or, after the end of the input, the filter has nothing more to give. The input goes in
    // small pieces: soxr copies what it is given into a buffer it grows, which costs more than the
    // resampling itself for a whole response at once.
    constexpr size_t piece = 512;
    std::vector<const double*> inputs ((size_t) channels);
    std::vector<double*> outputs ((size_t) channels);
    size_t used = 0, written = 0;
    while (written < (size_t) outCount)
    {
        for (size_t c = 0; c < (size_t) channels; ++c)
        {
            inputs[c] = in[c] + used;
            outputs[c] = out[c] + written;
        }

        const bool inputLeft = used < (size_t) inCount;
        size_t usedNow = 0, writtenNow = 0;
        error = soxr_process (resampler, inputLeft ? inputs.data() : nullptr, std::min (piece, (size_t) inCount - used),
                              &usedNow, outputs.data(), (size_t) outCount - written, &writtenNow);
        used += usedNow;
        written += writtenNow;
        if (error != nullptr || (usedNow == 0 && writtenNow == 0))
            break;
    }

    soxr_delete (resampler);
    return error == nullptr ? (int) written : -1;
}
