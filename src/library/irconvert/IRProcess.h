#pragma once

#include "library/irconvert/IRData.h"

#include <array>
#include <vector>

// The sample operations of the impulse-response import, on buffers of 16384 doubles at 48000 Hz:
// fade-out and cut, unit-energy normalisation, lead-in trimming and the minimum-phase equivalent.
class IRProcess
{
public:
    static constexpr int bufferSize = IR_DEFINES::IR_BUFFER_SAMPLES;
    static constexpr int fadeLength = 64;

    IRProcess();
    ~IRProcess() = default;

    // Gain k of the 64-sample fade-out: 0.5 + 0.5 cos(k pi / 64), from 1 down to about 0.0006.
    static const std::array<double, fadeLength>& GetFadeTable();

    // Fades out the 64 samples before min(count, 8192) and clears everything from there on.
    void windowIrData (double* samples, int count);

    // Scales samples 0..count-1 to unit energy. False, leaving them as they were, when they hold no
    // energy or not a finite one: such a response cannot be normalised.
    bool ir_normalize (double* samples, int count);

    // Shifts the whole buffer left so that it starts at the lead-in sample nearest to 1 % of the peak.
    void ir_auto_trim (double* samples, int count);

    // Replaces samples 0..count-1 by the minimum-phase response of the same magnitude (cepstral method on
    // 16384 points). A smoothing above 0 smooths the magnitude first. False only for a null buffer.
    bool ir_min_phase (double* samples, double smoothing, int count);

    // Smooths the magnitude of the spectrum held by ir_min_phase and makes it minimum phase again.
    void ir_smooth (double smoothing, int count);

private:
    // The exponential of a log spectrum given as a real cepstrum: fold it onto the causal side and transform.
    void spectrumFromCepstrum();

    // The transforms' work arrays: time and frequency data, real and imaginary parts.
    std::vector<double> timeRe, timeIm, freqRe, freqIm, fold, magnitude, smoothed;
};
