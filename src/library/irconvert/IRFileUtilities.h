#pragma once

#include "device/model/cabinets/IRUtilities.h"

// The body of the maker's ".ir" files (all integers little-endian): name (bytes 0-63, zero-padded),
// int32 sample count at 64, flags at 112 (bit 0: already processed), and from byte 176 8192 float
// samples enciphered with the payload cipher as one run. Plus the resampler that brings audio to 48 kHz.

constexpr int IR_BODY_NAME_BYTES = 64;
constexpr int IR_BODY_SAMPLES_OFFSET = 176;
constexpr int IR_BODY_SIZE = IR_BODY_SAMPLES_OFFSET + IR_RAW_WORDS * 4;

// 8-bit characters up to the first zero byte or `size`.
juce::String IR_ReadByteText (const juce::uint8* bytes, int size);

// Reads an ".ir" body into `samples` (8192 doubles). The sample count is the file's, limited to
// 0-8192: it sizes the normalisation, so it must not reach past the samples. The body is left as it was.
bool IR_Parse_Data (const juce::MemoryBlock& body,
                    double* samples,
                    int& sampleCount,
                    bool& processed,
                    juce::String& name,
                    const IR_CIPHER_KEY& key);

// The name of an ".ir" body only (the browser's scan); needs no key.
bool IR_ParseNameFromIR (const juce::MemoryBlock& body, juce::String& name);

// Resamples `channels` channels of `inCount` samples at `inputRate` to 48000 Hz with libsoxr (very high
// quality, double precision). The input is taken as the whole signal. Writes at most `outCount` samples
// per channel; returns how many it wrote, or -1 on failure.
int resample (const double* const* in, int channels, int inCount, double inputRate, double* const* out, int outCount);
