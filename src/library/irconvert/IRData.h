#pragma once

#include "library/irconvert/IRMetadata.h"

namespace IR_DEFINES
{
    constexpr int IR_BUFFER_SAMPLES = 16384; // per channel, at 48000 Hz; samples past the data are 0
    constexpr int IR_FILE_SAMPLES = 8192;    // what an ".ir" body or a WAV file contributes at most
    constexpr double IR_SAMPLE_RATE = 48000.0;

    // The source of an impulse response, by the file's extension.
    enum IR_FILE_KIND : int
    {
        IR_KIND_NONE = 0,
        IR_KIND_SYSEX = 1,
        IR_KIND_IR = 2,
        IR_KIND_WAV = 3,
        IR_KIND_OTHER = 4,
        IR_KIND_IRX = 5,
    };

    // Why a file gave no samples (0 also for a file that could not be read or is damaged).
    enum IR_ERROR : int
    {
        IR_ERROR_NONE = 0,
        IR_ERROR_NO_FILE = 1,
        IR_ERROR_UNSUPPORTED_KIND = 2,
        IR_ERROR_HIGH_RESOLUTION = 4, // a high-resolution cab dump is not read back
        IR_ERROR_NOT_A_CAB = 5,
        IR_ERROR_CHANNELS = 6,
        IR_ERROR_NOT_WAV = 7,
        IR_ERROR_NO_CIPHER_KEY = 8, // ".ir", ".irx" and raw IR dumps are enciphered
        IR_ERROR_SAMPLE_RATE = 9,   // the WAV's rate is not a plausible audio rate
        IR_ERROR_TOO_LARGE = 10,    // far larger than any file of its kind
    };

    // One impulse-response file as read: made and owned by IRFileParser.
    struct IR_DATA
    {
        juce::String path;
        juce::String name;
        int kind = IR_KIND_NONE;
        bool ok = false;
        int error = IR_ERROR_NONE;
        bool processed = false; // an ".ir" body marked as already processed: no trim, no minimum phase
        bool stereo = false;
        bool raw = false;    // the ".syx" file held a raw IR dump
        int channelMode = 1; // 1 mono or left; 3 a two-channel WAV whose channel is chosen later
        IRMetadata metadata;
        int sampleCount = 0;     // samples of interest: 2040 ".syx", the body's (0-8192) ".ir", 8192 ".wav"
        int sourceLength = 0;    // the WAV's frames at its own rate
        int convertedLength = 0; // the same at 48000 Hz: where the response ends in `samples`
        int channelCount = 0;
        double samples[2][IR_BUFFER_SAMPLES] {};
    };
} // namespace IR_DEFINES
