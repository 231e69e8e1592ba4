/*
 * Prepares impulse responses in place, in buffers the caller owns. Windowing, normalising and
 * trimming work directly on the samples, while the minimum-phase path goes through the object's
 * work arrays: spectrum, log magnitude, cepstrum, folded cepstrum, spectrum, samples. ir_smooth is
 * a stage of that path and expects freqRe and freqIm to hold the spectrum that ir_min_phase just
 * built. Because these arrays are shared, calls of ir_min_phase on one object must not overlap.
 */
#include "library/irconvert/IRProcess.h"

#include "library/irconvert/FFTDouble.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
    constexpr int N = IRProcess::bufferSize;
    constexpr int keptSamples = IR_DEFINES::IR_FILE_SAMPLES;

    // Bins far below the loudest are held at -200 dB, so that a zero bin has a finite logarithm.
    constexpr double powerFloor = 1.0e-20;

    // The input is a squared magnitude, so half its natural logarithm is ln|X|, which std::exp in
    // spectrumFromCepstrum turns back into |X|.
    double logMagnitude (double power, double floor)
    {
        return 0.5 * std::log (std::max (power, floor));
    }

    // The smallest positive double keeps the floor above zero when the whole spectrum is zero.
    double floorFor (double peakPower)
    {
        return std::max (peakPower * powerFloor, std::numeric_limits<double>::min());
    }
} // namespace

IRProcess::IRProcess()
    : timeRe (N)
    , timeIm (N)
    , freqRe (N)
    , freqIm (N)
    , fold (N)
    , magnitude (N / 2 + 1)
    , smoothed (N / 2 + 1)
{
    // The cepstrum of a minimum-phase response is causal: double the positive quefrencies, drop the negative.
    fold[0] = 1.0;
    // Entries above N / 2 keep the zero the vector was built with, which drops the negative
    // quefrencies. Entries 0 and N / 2 are their own mirrors and so count once.
    std::fill (fold.begin() + 1, fold.begin() + N / 2, 2.0);
    fold[N / 2] = 1.0;
}

const std::array<double, IRProcess::fadeLength>& IRProcess::GetFadeTable()
{
    static const auto table = []
    {
        std::array<double, fadeLength> gains {};
        for (int k = 0; k < fadeLength; ++k)
            gains[(size_t) k] = 0.5 + 0.5 * std::cos ((double) k * juce::MathConstants<double>::pi / fadeLength);
        return gains;
    }();
    return table;
}

void IRProcess::windowIrData (double* samples, int count)
{
    if (samples == nullptr)
        return;

    const int end = juce::jlimit (0, keptSamples, count);
    const auto& fade = GetFadeTable();
    // A response shorter than the fade gets its last part only: with count 40, k starts to act at
    // 24, and sample 0 is scaled by gain 24, about 0.69.
    for (int k = 0; k < fadeLength; ++k)
        if (const int i = end - fadeLength + k; i >= 0)
            samples[i] *= fade[(size_t) k];

    std::fill (samples + end, samples + N, 0.0);
}

bool IRProcess::ir_normalize (double* samples, int count)
{
    count = juce::jmin (count, N);
    if (samples == nullptr || count <= 0)
        return false;

    double energy = 0.0;
    for (int i = 0; i < count; ++i)
        energy += samples[i] * samples[i];

    // Written as a negation so that a NaN energy is refused too.
    if (! (energy > 0.0) || ! std::isfinite (energy))
        return false;

    // Samples 3 and 4 have energy 25 and gain 0.2, and become 0.6 and 0.8.
    const double gain = 1.0 / std::sqrt (energy);
    for (int i = 0; i < count; ++i)
        samples[i] *= gain;

    return true;
}

void IRProcess::ir_auto_trim (double* samples, int count)
{
    count = juce::jmin (count, N);
    if (samples == nullptr || count <= 0)
        return;

    int peak = 0;
    for (int i = 1; i < count; ++i)
        if (std::abs (samples[i]) > std::abs (samples[peak]))
            peak = i;

    const double threshold = 0.01 * std::abs (samples[peak]);
    if (peak == 0 || std::abs (samples[0]) > threshold)
        return;

    int start = 0;
    for (int i = 1; i < peak; ++i)
    {
        const double level = std::abs (samples[i]);
        // Picks the loudest lead-in sample that does not exceed the threshold. For 0.001, 0.009,
        // 0.5, 1.0 the threshold is 0.01 and start becomes 1.
        if (level <= threshold && threshold - level < threshold - std::abs (samples[start]))
            start = i;
    }

    if (start > 0)
    {
        // The count limits the search, but the move covers all N samples. The target lies before
        // the source, so the overlapping forward copy is well defined.
        std::copy (samples + start, samples + N, samples);
        std::fill (samples + N - start, samples + N, 0.0);
    }
}

bool IRProcess::ir_min_phase (double* samples, double smoothing, int count)
{
    if (samples == nullptr)
        return false;

    count = juce::jlimit (0, N, count);
    std::fill (timeRe.begin(), timeRe.end(), 0.0);
    std::copy (samples, samples + count, timeRe.begin());

    fft_double (N, 0, timeRe.data(), nullptr, freqRe.data(), freqIm.data());

    double peakPower = 0.0;
    for (int k = 0; k < N; ++k)
        peakPower =
            std::max (peakPower, freqRe[(size_t) k] * freqRe[(size_t) k] + freqIm[(size_t) k] * freqIm[(size_t) k]);

    const double floor = floorFor (peakPower);
    for (int k = 0; k < N; ++k)
    {
        freqRe[(size_t) k] =
            logMagnitude (freqRe[(size_t) k] * freqRe[(size_t) k] + freqIm[(size_t) k] * freqIm[(size_t) k], floor);
        freqIm[(size_t) k] = 0.0;
    }

    // The log spectrum is real and even, so its inverse transform is a real cepstrum, held in
    // timeRe.
    fft_double (N, 1, freqRe.data(), freqIm.data(), timeRe.data(), timeIm.data());
    spectrumFromCepstrum();

    if (smoothing > 0.0)
        ir_smooth (smoothing, N);

    fft_double (N, 1, freqRe.data(), freqIm.data(), timeRe.data(), timeIm.data());
    // Samples from count onwards stay as the caller left them.
    std::copy (timeRe.begin(), timeRe.begin() + count, samples);
    return true;
}

void IRProcess::spectrumFromCepstrum()
{
    for (int n = 0; n < N; ++n)
        timeRe[(size_t) n] *= fold[(size_t) n];

    fft_double (N, 0, timeRe.data(), nullptr, freqRe.data(), freqIm.data());

    for (int k = 0; k < N; ++k)
    {
        // After the fold, the real part is the log magnitude and the imaginary part the minimum
        // phase.
        const double gain = std::exp (freqRe[(size_t) k]);
        const double phase = freqIm[(size_t) k];
        freqRe[(size_t) k] = gain * std::cos (phase);
        freqIm[(size_t) k] = gain * std::sin (phase);
    }
}

void IRProcess::ir_smooth (double smoothing, int count)
{
    // The spectrum is always the 16384-point one of ir_min_phase.
    juce::ignoreUnused (count);
    const int half = N / 2;

    for (int k = 0; k <= half; ++k)
        magnitude[(size_t) k] = std::hypot (freqRe[(size_t) k], freqIm[(size_t) k]);

    // Two one-pole passes, forward and backward, whose smoothing widens with frequency.
    const double width = std::pow (10.0, 3.0 * std::sqrt (0.09 * smoothing));
    // With smoothing 1, width is about 7.9: the coefficient is practically 0 at bin 0 and about
    // 0.88 at bin N / 2.
    const auto coefficient = [&] (int k) { return std::exp (-((double) N * 0.5 + 1.0) / (width * (double) (k + 1))); };

    double y = magnitude[0];
    for (int k = 0; k <= half; ++k)
    {
        const double f = coefficient (k);
        y = f * y + (1.0 - f) * magnitude[(size_t) k];
        smoothed[(size_t) k] = y;
    }

    double z = 0.0, peakPower = 0.0;
    for (int k = half; k >= 0; --k)
    {
        const double f = coefficient (k);
        // This pass reads the unsmoothed magnitude again, so the result is the mean of two passes,
        // not a cascade.
        z = f * z + (1.0 - f) * magnitude[(size_t) k];
        smoothed[(size_t) k] = 0.5 * (smoothed[(size_t) k] + z);
        peakPower = std::max (peakPower, smoothed[(size_t) k] * smoothed[(size_t) k]);
    }

    // The log magnitude of a real response: even about bin N / 2.
    const double floor = floorFor (peakPower);
    for (int k = 0; k <= half; ++k)
    {
        freqRe[(size_t) k] = logMagnitude (smoothed[(size_t) k] * smoothed[(size_t) k], floor);
        if (k > 0 && k < half)
            freqRe[(size_t) (N - k)] = freqRe[(size_t) k];
    }
    std::fill (freqIm.begin(), freqIm.end(), 0.0);

    fft_double (N, 1, freqRe.data(), freqIm.data(), timeRe.data(), timeIm.data());
    spectrumFromCepstrum();
}
