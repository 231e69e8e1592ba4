#include "library/irconvert/CalcVeridynData.h"

#include "library/irconvert/IRProcess.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
    constexpr int centre = KAISER_TAPS / 2;
    constexpr double cutoff = 7.0 / 120.0;
    constexpr double beta = 13.0;

    // Modified Bessel function of the first kind, order 0, by its power series.
    double besselI0 (double x)
    {
        const double q = 0.25 * x * x;
        double term = 1.0, sum = 1.0;
        for (int k = 1; term > 1.0e-17 * sum; ++k)
        {
            term *= q / ((double) k * (double) k);
            sum += term;
        }
        return sum;
    }
} // namespace

void kaiser_window (double* taps)
{
    if (taps == nullptr)
        return;

    const double pi = juce::MathConstants<double>::pi;
    const double norm = besselI0 (beta);
    double sum = 0.0;
    for (int n = 0; n < KAISER_TAPS; ++n)
    {
        const int m = n - centre;
        const double ideal = m == 0 ? 2.0 * cutoff : std::sin (2.0 * pi * cutoff * m) / (pi * m);
        const double r = (double) n / centre - 1.0;
        taps[n] = ideal * besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / norm;
        sum += taps[n];
    }

    for (int n = 0; n < KAISER_TAPS; ++n)
        taps[n] /= sum;
}

CalcVeridynData::CalcVeridynData() : taps ((size_t) KAISER_TAPS), tail ((size_t) IRProcess::bufferSize)
{
    kaiser_window (taps.data());
}

bool CalcVeridynData::execute (double* samples)
{
    if (samples == nullptr)
        return true;

    // The rest of the response, faded in where the full-rate head fades out.
    const auto& fade = IRProcess::GetFadeTable();
    const int fadeStart = headSamples - IRProcess::fadeLength;
    std::fill (tail.begin(), tail.begin() + fadeStart, 0.0);
    for (int i = fadeStart; i < headSamples; ++i)
        tail[(size_t) i] = samples[i] - samples[i] * fade[(size_t) (i - fadeStart)];
    std::copy (samples + headSamples, samples + IRProcess::bufferSize, tail.begin() + headSamples);

    // Only the kept outputs of the filtered tail: output j is filter output 8 (j + 8) + 512, the sum over
    // the taps in the order of the input samples.
    for (int j = 0; j < tailOutputs; ++j)
    {
        const int k = decimation * (j + decimation) + centre;
        double sum = 0.0;
        for (int i = juce::jmax (0, k - (KAISER_TAPS - 1)); i <= k; ++i)
            sum += tail[(size_t) i] * taps[(size_t) (k - i)];
        samples[headSamples + j] = sum;
    }

    std::fill (samples + headSamples + tailOutputs, samples + IRProcess::bufferSize, 0.0);
    return true;
}
