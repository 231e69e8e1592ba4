#pragma once

#include <vector>

// Taps of the linear-phase low-pass (cut-off 7/120 of the sample rate, Kaiser window with beta 13),
// normalised to sum to 1.
constexpr int KAISER_TAPS = 1025;
void kaiser_window (double* taps);

// The high-resolution cab layout on a 16384-sample response at 48000 Hz: samples 0-1023 at full rate,
// then 1016 samples of the rest of the response, low-passed and taken every eighth sample from sample
// 64 on (filter delay removed); everything from sample 2040 on becomes 0.
class CalcVeridynData
{
public:
    static constexpr int headSamples = 1024;
    static constexpr int tailOutputs = 1016;
    static constexpr int decimation = 8;

    CalcVeridynData();
    ~CalcVeridynData() = default;

    // Always true; a null buffer is left alone.
    bool execute (double* samples);

private:
    std::vector<double> taps, tail;
};
