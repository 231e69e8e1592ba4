/*
 * Turns a list of paths into one heap-allocated IR_DATA record per path, with the samples at 48000
 * Hz. setFilePath empties the old records and sets the queue, parseFiles works through it, and
 * getIrData lends out the results. The extension alone picks the reader for dumps, enciphered
 * bodies or WAV audio. Each reader starts from a cleared record and sets `ok` when its samples are
 * complete, so an early exit counts as failure. The cipher key has to be set before parseFiles,
 * since it is looked up while a file is being read.
 */
#include "library/irconvert/IRFileParser.h"

#include "device/protocol/SysexUtilities.h"
#include "library/irconvert/IRFileUtilities.h"

using namespace IR_DEFINES;

namespace
{
    // Rates outside this range are no audio file's; a hostile header must not size the read.
    constexpr double minSampleRate = 8000.0;
    constexpr double maxSampleRate = 768000.0;

    // Outputs read beyond the 8192 kept ones, so that the resampler's filter sees the signal go on.
    constexpr int resamplerMargin = 2048;

    // Both channels are zeroed over all 16384 samples, because the readers write fewer and rely on
    // the remainder being 0.
    void resetRecord (IR_DATA& record)
    {
        record.path = {};
        record.name = {};
        record.kind = IR_KIND_NONE;
        record.ok = record.processed = record.stereo = record.raw = false;
        record.error = IR_ERROR_NONE;
        record.channelMode = 1;
        record.metadata = {};
        record.sampleCount = record.sourceLength = record.convertedLength = record.channelCount = 0;
        for (auto& channel : record.samples)
            std::fill (std::begin (channel), std::end (channel), 0.0);
    }
} // namespace

IRFileParser::IRFileParser() : words ((size_t) IR_RAW_WORDS)
{
    // The manager takes ownership of the format. WAV is the only one registered, so a ".wav" file
    // with other content yields no reader and ends as IR_ERROR_NOT_WAV.
    formats.registerFormat (new juce::WavAudioFormat(), true);
}

IRFileParser::~IRFileParser()
{
    cleanup();
}

void IRFileParser::setCipherKey (std::optional<IR_CIPHER_KEY> key)
{
    cipherKey = key;
}

// Pointers handed out earlier by getIrData dangle after this call; the cipher key stays set.
void IRFileParser::setFilePath (const juce::String& path)
{
    cleanup();
    paths = juce::StringArray (path);
    nextIndex = 0;
}

void IRFileParser::parseFiles()
{
    // The index stays at the end of the list, so a second call adds nothing until setFilePath
    // starts over.
    while (nextIndex < paths.size())
    {
        // A record holds 2 x 16384 doubles, 256 KiB, which is too much to put on the stack
        // casually.
        auto record = std::make_unique<IR_DATA>();
        parseNextFile (*record);
        records.add (record.release());
    }
}

// Appends to `out` without clearing it; the pointers remain the parser's.
void IRFileParser::getIrData (juce::Array<IR_DATA*>& out) const
{
    for (auto* record : records)
        out.add (record);
}

void IRFileParser::cleanup()
{
    records.clear();
}

int IRFileParser::determineFileType (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension == ".syx")
        return IR_KIND_SYSEX;
    if (extension == ".ir")
        return IR_KIND_IR;
    if (extension == ".wav")
        return IR_KIND_WAV;
    if (extension == ".irx")
        return IR_KIND_IRX;
    return IR_KIND_OTHER;
}

// False means only that no path was left. A file that fails still returns true, with the outcome
// in the record.
bool IRFileParser::parseNextFile (IR_DATA& record)
{
    if (nextIndex >= paths.size())
        return false;

    const juce::File file (paths[nextIndex++]);
    resetRecord (record);
    record.path = file.getFullPathName();

    if (! file.existsAsFile())
    {
        record.error = IR_ERROR_NO_FILE;
        return true;
    }

    record.kind = determineFileType (file);
    switch (record.kind)
    {
        case IR_KIND_SYSEX: parseSysexFile (file, &record); break;
        case IR_KIND_IR: parseIRFile (file, &record, false); break;
        case IR_KIND_IRX: parseIRFile (file, &record, true); break;
        case IR_KIND_WAV: parseWavFile (file, &record); break;
        default: record.error = IR_ERROR_UNSUPPORTED_KIND; break;
    }

    return true;
}

// Only the size check sets an error here; a failed load returns false with `error` still
// IR_ERROR_NONE.
bool IRFileParser::loadSmallFile (const juce::File& file, juce::MemoryBlock& data, IR_DATA* record)
{
    if (file.getSize() > maxFileSize)
    {
        record->error = IR_ERROR_TOO_LARGE;
        return false;
    }

    return file.loadFileAsData (data);
}

void IRFileParser::parseSysexFile (const juce::File& file, IR_DATA* record)
{
    juce::MemoryBlock data;
    // The buffer is shared by successive files, so words of an earlier dump must not show through.
    std::fill (words.begin(), words.end(), 0u);

    if (loadSmallFile (file, data, record))
    {
        juce::uint8 format = 0;
        if (isCabIR (data))
        {
            const bool unpacked = IR_UnpackSysexToUint (data, words.data(), nullptr);
            // The layout is checked before conversion, since a high-resolution dump is refused
            // rather than read as 2040 full-rate samples.
            if (unpacked && IR_ParseFormatFromUint (words.data(), format) && format == IR_FORMAT_VERIDYN)
                record->error = IR_ERROR_HIGH_RESOLUTION;
            else if (unpacked)
                record->ok = IR_ConvertUintToFloatingPt (words.data(), record->samples[0])
                             && IR_ParseNameFromUint (words.data(), record->name);
        }
        else if (isRawCabIR (data))
        {
            record->raw = true;
            if (! cipherKey.has_value())
                record->error = IR_ERROR_NO_CIPHER_KEY;
            else
                record->ok = IR_UnpackRawSysexToUint (data, words.data(), *cipherKey)
                             && IR_ConvertUintDataToFloatingPt (words.data(), record->samples[0]);
        }
        else
        {
            record->error = IR_ERROR_NOT_A_CAB;
        }
    }

    if (record->ok)
    {
        record->sampleCount = IR_SAMPLE_COUNT;
        record->channelCount = 1;
    }
    else
    {
        // Replaces even a name already taken from the dump, so a failed record shows its file.
        record->name = file.getFileName();
    }
}

void IRFileParser::parseIRFile (const juce::File& file, IR_DATA* record, bool hasMetadata)
{
    juce::MemoryBlock body;
    if (loadSmallFile (file, body, record))
    {
        if (hasMetadata && body.getSize() >= (size_t) IRMetadata::headerSize)
        {
            // The header is copied out before removeSection shifts the rest to the front; what
            // remains is laid out like an ".ir" body. This comes before the key check, so metadata
            // is available even without a key.
            record->metadata.ReadMetaData (juce::MemoryBlock (body.getData(), (size_t) IRMetadata::headerSize));
            body.removeSection (0, (size_t) IRMetadata::headerSize);
        }

        if (! cipherKey.has_value())
            record->error = IR_ERROR_NO_CIPHER_KEY;
        else
            record->ok = IR_Parse_Data (body, record->samples[0], record->sampleCount, record->processed, record->name,
                                        *cipherKey);
    }

    if (record->ok)
        record->channelCount = 1;
    else
        record->name = file.getFileName();
}

void IRFileParser::parseWavFile (const juce::File& file, IR_DATA* record)
{
    record->name = file.getFileNameWithoutExtension();

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        record->error = IR_ERROR_NOT_WAV;
        return;
    }

    const int channels = (int) reader->numChannels;
    if (channels != 1 && channels != 2)
    {
        record->error = IR_ERROR_CHANNELS;
        return;
    }

    const double rate = reader->sampleRate;
    // Written as a negated range so that a NaN rate is refused too.
    if (! (rate >= minSampleRate && rate <= maxSampleRate))
    {
        record->error = IR_ERROR_SAMPLE_RATE;
        return;
    }

    const bool resampled = rate != IR_SAMPLE_RATE;
    const auto length = juce::jlimit<juce::int64> (0, std::numeric_limits<int>::max(), reader->lengthInSamples);
    record->stereo = channels == 2;
    record->channelMode = record->stereo ? 3 : 1;
    record->channelCount = channels;
    record->sourceLength = (int) length;
    record->sampleCount = IR_FILE_SAMPLES;
    // For example, 4410 frames at 44100 Hz become 4800. The cap is the buffer length of 16384, not
    // the 8192 samples kept.
    record->convertedLength =
        (int) juce::jmin<double> (std::round ((double) length * IR_SAMPLE_RATE / rate), (double) IR_BUFFER_SAMPLES);

    // Only what the 8192 kept samples need is read, however long the file.
    const int framesNeeded =
        resampled ? (int) std::ceil ((IR_FILE_SAMPLES + resamplerMargin) * rate / IR_SAMPLE_RATE) : IR_FILE_SAMPLES;
    // At 44100 Hz, 10240 outputs need 9408 input frames; a shorter file gives what it has.
    const int frames = (int) juce::jmin<juce::int64> (length, framesNeeded);

    // Floats are right for every bit depth: the reader scales integer samples to +-1.
    juce::AudioBuffer<float> buffer (channels, juce::jmax (1, frames));
    buffer.clear();
    // An empty WAV skips the read and succeeds as silence, while a failed read leaves `ok` false.
    if (frames > 0 && ! reader->read (&buffer, 0, frames, 0, true, true))
        return;

    if (! resampled)
    {
        for (int c = 0; c < channels; ++c)
            std::copy (buffer.getReadPointer (c), buffer.getReadPointer (c) + frames, record->samples[c]);
    }
    else if (frames > 0)
    {
        // Channels lie one after another, channel c starting at c * frames. For mono, in[1] stays
        // null and is not touched, as resample goes by the channel count.
        std::vector<double> input ((size_t) (channels * frames));
        const double* in[2] {};
        double* out[2] { record->samples[0], record->samples[1] };
        for (int c = 0; c < channels; ++c)
        {
            auto* channel = input.data() + c * frames;
            std::copy (buffer.getReadPointer (c), buffer.getReadPointer (c) + frames, channel);
            in[c] = channel;
        }

        if (resample (in, channels, frames, rate, out, IR_FILE_SAMPLES) < 0)
            return;

        // The filter rings on past the response's end; nothing of the file is there.
        for (int c = 0; c < channels; ++c)
            std::fill (record->samples[c] + juce::jmin (record->convertedLength, IR_FILE_SAMPLES),
                       record->samples[c] + IR_BUFFER_SAMPLES, 0.0);
    }

    record->ok = true;
}
