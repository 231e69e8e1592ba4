#pragma once

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/SysexTestSupport.h"
#include "library/irconvert/IRFileUtilities.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>
#include <vector>

// Impulse-response files made by the tests: WAV files through JUCE's writer, ".ir" bodies and cab and
// raw IR dumps laid out by hand from their tables.
namespace IRFixture
{
    using Channels = std::vector<std::vector<float>>;

    inline const IR_CIPHER_KEY testKey { { 0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F } };

    // One channel of `frames` samples of f(t), t in seconds.
    inline std::vector<float> sampled (int frames, double rate, const std::function<double (double)>& f)
    {
        std::vector<float> out ((size_t) frames);
        for (int i = 0; i < frames; ++i)
            out[(size_t) i] = (float) f (i / rate);
        return out;
    }

    // Writes a WAV file through JUCE's writer.
    inline bool writeWav (const juce::File& file, double rate, int bits, const Channels& channels)
    {
        file.deleteFile();
        juce::WavAudioFormat format;
        auto stream = file.createOutputStream();
        if (stream == nullptr)
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), rate, (unsigned) channels.size(), bits, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();

        std::vector<const float*> pointers;
        for (const auto& c : channels)
            pointers.push_back (c.data());
        return writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), (int) channels[0].size());
    }

    inline void appendLE (juce::MemoryBlock& block, juce::uint32 value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
        {
            const auto b = (juce::uint8) (value >> (8 * i));
            block.append (&b, 1);
        }
    }

    // A WAV header written by hand, for headers JUCE's writer would never make.
    inline juce::MemoryBlock
    wavHeader (juce::uint32 rate, int channels, int bits, juce::uint32 dataBytes, int format = 1)
    {
        juce::MemoryBlock h;
        h.append ("RIFF", 4);
        appendLE (h, 36 + dataBytes, 4);
        h.append ("WAVEfmt ", 8);
        appendLE (h, 16, 4);
        appendLE (h, (juce::uint32) format, 2);
        appendLE (h, (juce::uint32) channels, 2);
        appendLE (h, rate, 4);
        appendLE (h, rate * (juce::uint32) (channels * bits / 8), 4);
        appendLE (h, (juce::uint32) (channels * bits / 8), 2);
        appendLE (h, (juce::uint32) bits, 2);
        h.append ("data", 4);
        appendLE (h, dataBytes, 4);
        return h;
    }

    // A 32-bit integer PCM file, written by hand: JUCE's writer stores 32 bits as floats.
    inline bool writeWavInt32 (const juce::File& file, double rate, const Channels& channels)
    {
        const auto frames = channels[0].size();
        std::vector<juce::int32> samples;
        for (size_t i = 0; i < frames; ++i)
            for (const auto& c : channels)
                samples.push_back ((juce::int32) std::lround (c[i] * 2147483647.0));

        auto data = wavHeader ((juce::uint32) rate, (int) channels.size(), 32, (juce::uint32) (samples.size() * 4));
        data.append (samples.data(), samples.size() * 4); // the host is little-endian, as WAV is
        return file.replaceWithData (data.getData(), data.getSize());
    }

    // 8192 float samples as words, enciphered as one run of 4096 blocks, the key advancing after each block.
    inline std::vector<juce::uint32> encipheredSamples (const std::vector<float>& samples, const IR_CIPHER_KEY& key)
    {
        std::vector<juce::uint32> words ((size_t) IR_RAW_WORDS, 0);
        for (size_t i = 0; i < samples.size() && i < words.size(); ++i)
            std::memcpy (&words[i], &samples[i], 4);

        juce::uint32 k[4] { key.words[0], key.words[1], key.words[2], key.words[3] };
        for (size_t blockStart = 0; blockStart < words.size(); blockStart += 2)
        {
            IR_Encipher (&words[blockStart], k);
            for (auto& w : k)
                ++w;
        }
        return words;
    }

    // An ".ir" body: name, sample count, flags and 8192 samples enciphered with `key`.
    inline juce::MemoryBlock irBody (const juce::String& name,
                                     const std::vector<float>& samples,
                                     juce::int32 count,
                                     bool processed,
                                     const IR_CIPHER_KEY& key = testKey)
    {
        juce::MemoryBlock body ((size_t) IR_BODY_SIZE, true);
        auto* b = static_cast<juce::uint8*> (body.getData());
        for (int i = 0; i < juce::jmin (name.length(), 63); ++i)
            b[i] = (juce::uint8) name[i];
        for (int i = 0; i < 4; ++i)
            b[64 + i] = (juce::uint8) ((juce::uint32) count >> (8 * i));
        b[112] = processed ? 0x01 : 0x00;

        const auto words = encipheredSamples (samples, key);

        for (size_t i = 0; i < words.size(); ++i)
            for (int j = 0; j < 4; ++j)
                b[IR_BODY_SAMPLES_OFFSET + 4 * i + (size_t) j] = (juce::uint8) (words[i] >> (8 * j));
        return body;
    }

    // A cab IR buffer (name, format byte, 2040 float samples) as the device's dump for `model`.
    inline juce::MemoryBlock cabDump (const juce::String& name,
                                      const std::vector<float>& samples,
                                      juce::uint8 model = 8,
                                      juce::uint8 format = IR_FORMAT_FLOAT32)
    {
        std::vector<double> values (IR_CAB_WORDS, 0.0);
        for (size_t i = 0; i < samples.size() && i < (size_t) IR_SAMPLE_COUNT; ++i)
            values[i] = samples[i];

        std::vector<juce::uint32> words (IR_CAB_WORDS, 0);
        IR_ConvertFloatingPtToUint (values.data(), name, words.data());
        words[7] = (words[7] & 0x00FFFFFFu) | ((juce::uint32) format << 24);

        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        version.model = model;
        juce::MemoryBlock dump ((size_t) IR_GetDumpSize (model), true);
        IR_PackUintToSysex (words.data(), IR_EXPORT_NONE, 0, version, {}, static_cast<juce::uint8*> (dump.getData()));
        return dump;
    }

    // The dump of a slot the device marks empty: every word set.
    inline juce::MemoryBlock emptyCabDump (juce::uint8 model = 8)
    {
        std::vector<juce::uint32> words (IR_CAB_WORDS, 0xFFFFFFFFu);
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        version.model = model;
        juce::MemoryBlock dump ((size_t) IR_GetDumpSize (model), true);
        IR_PackUintToSysex (words.data(), IR_EXPORT_NONE, 0, version, {}, static_cast<juce::uint8*> (dump.getData()));
        return dump;
    }

    // A raw IR dump of float samples, enciphered with `key`.
    inline juce::MemoryBlock rawDump (const std::vector<float>& samples, const IR_CIPHER_KEY& key = testKey)
    {
        return SysexTest::rawIrDump (encipheredSamples (samples, key));
    }

    inline juce::File writeFile (const juce::File& file, const juce::MemoryBlock& data)
    {
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }

    // Least-squares amplitude of a sine of `frequency` in samples [from, to) at 48000 Hz, and the
    // level of what remains beside it, relative to that amplitude.
    struct ToneFit
    {
        double amplitude = 0.0;
        double residual = 0.0;
    };

    inline ToneFit fitTone (const double* x, int from, int to, double frequency)
    {
        double ss = 0.0, sc = 0.0, cc = 0.0, xs = 0.0, xc = 0.0;
        for (int i = from; i < to; ++i)
        {
            const double phase = 2.0 * M_PI * frequency * i / 48000.0;
            const double s = std::sin (phase), c = std::cos (phase);
            ss += s * s;
            sc += s * c;
            cc += c * c;
            xs += x[i] * s;
            xc += x[i] * c;
        }
        const double det = ss * cc - sc * sc;
        const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;

        double rest = 0.0;
        for (int i = from; i < to; ++i)
        {
            const double phase = 2.0 * M_PI * frequency * i / 48000.0;
            const double e = x[i] - a * std::sin (phase) - b * std::cos (phase);
            rest += e * e;
        }
        ToneFit fit;
        fit.amplitude = std::hypot (a, b);
        fit.residual = std::sqrt (2.0 * rest / (to - from)) / fit.amplitude;
        return fit;
    }

    inline double rms (const double* x, int from, int to)
    {
        double sum = 0.0;
        for (int i = from; i < to; ++i)
            sum += x[i] * x[i];
        return std::sqrt (sum / (to - from));
    }
} // namespace IRFixture
