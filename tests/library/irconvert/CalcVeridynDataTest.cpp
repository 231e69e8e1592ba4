/*
 * Checks the filter and the sample layout used for the high-resolution format. The filter is
 * tested alone for its sum, symmetry, peak and frequency response. The layout is then compared
 * with a slow version written out step by step, which uses the same kaiser_window and fade table,
 * so an error in those shows only in their own tests.
 */
#include "library/irconvert/CalcVeridynData.h"
#include "library/irconvert/IRProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
    constexpr int N = IRProcess::bufferSize;

    std::vector<double> taps()
    {
        std::vector<double> h (KAISER_TAPS);
        kaiser_window (h.data());
        return h;
    }

    // The layout as defined, step by step and in full: head and faded-in tail, the whole convolution of
    // the tail with the filter, the filter's delay removed, every eighth sample, the kept ones placed.
    std::vector<double> directLayout (const std::vector<double>& input)
    {
        const auto h = taps();
        const auto& fade = IRProcess::GetFadeTable();

        // 17408 entries are enough for index j + 512 below, with j running up to N - 1.
        std::vector<double> head ((size_t) N, 0.0), tail (17408, 0.0), filter (17408, 0.0);
        std::copy (h.begin(), h.end(), filter.begin());
        // Samples 0 to 959 pass whole, 960 to 1023 are scaled by fade entries 0 to 63, and the
        // head is zero from 1024 on. The tail is what remains, so the two add up to the input.
        for (int i = 0; i < 1024; ++i)
            head[(size_t) i] = i >= 960 ? input[(size_t) i] * fade[(size_t) (i - 960)] : input[(size_t) i];
        for (int i = 0; i < N; ++i)
            tail[(size_t) i] = input[(size_t) i] - head[(size_t) i];

        std::vector<double> conv (17408, 0.0);
        for (int k = 0; k < 17408; ++k)
        {
            double sum = 0.0;
            for (int i = std::max (0, k - 17407); i <= k; ++i)
                if (k - i < KAISER_TAPS) // beyond the taps the filter is 0
                    sum += tail[(size_t) i] * filter[(size_t) (k - i)];
            conv[(size_t) k] = sum;
        }

        std::vector<double> shifted ((size_t) N), decimated (2048);
        // The taps are symmetric about tap 512, so the filter delays by 512 samples.
        for (int j = 0; j < N; ++j)
            shifted[(size_t) j] = conv[(size_t) (j + 512)];
        for (int j = 0; j < 2048; ++j)
            decimated[(size_t) j] = shifted[(size_t) (8 * j)];

        // The first 1024 outputs stay the input itself, not the faded head.
        auto out = input;
        // Output 1024 takes decimated value 8, which is filtered sample 64, and output 2039 takes
        // value 1023, sample 8184.
        for (int j = 0; j < 1016; ++j)
            out[(size_t) (1024 + j)] = decimated[(size_t) (j + 8)];
        std::fill (out.begin() + 2040, out.end(), 0.0);
        return out;
    }
} // namespace

TEST (KaiserWindow, SumsToOneIsSymmetricAndPeaksAtSevenSixtiethsAtItsCentre)
{
    const auto h = taps();
    double sum = 0.0;
    for (const double v : h)
        sum += v;
    EXPECT_NEAR (sum, 1.0, 1e-14);

    for (int n = 0; n < 512; ++n)
        ASSERT_NEAR (h[(size_t) n], h[(size_t) (1024 - n)], 1e-17) << n;

    EXPECT_NEAR (h[512], 0.11666667, 5e-9);
    EXPECT_EQ (std::max_element (h.begin(), h.end()) - h.begin(), 512);
}

TEST (KaiserWindow, PassesLowFrequenciesAndStopsHighOnes)
{
    const auto h = taps();
    // Magnitude of the filter's response at one frequency, given as a fraction of the sample rate.
    const auto gain = [&h] (double cyclesPerSample)
    {
        double re = 0.0, im = 0.0;
        for (size_t n = 0; n < h.size(); ++n)
        {
            re += h[n] * std::cos (2.0 * M_PI * cyclesPerSample * (double) n);
            im -= h[n] * std::sin (2.0 * M_PI * cyclesPerSample * (double) n);
        }
        return std::hypot (re, im);
    };

    EXPECT_NEAR (gain (1000.0 / 48000.0), 1.0, 1e-6);
    EXPECT_LT (gain (3500.0 / 48000.0), 1e-5); // beyond the decimated rate's Nyquist (3000 Hz)
}

// The comparison is exact, so directLayout must add its products in an order that rounds alike;
// turning its inner loop round could change the last bits.
TEST (CalcVeridynData, EqualsTheDirectFilterShiftAndDecimation)
{
    std::mt19937 random (5);
    std::normal_distribution<double> noise;
    std::vector<double> input ((size_t) N, 0.0);
    for (int i = 0; i < 8192; ++i)
        input[(size_t) i] = noise (random) * std::exp (-i / 2000.0);

    auto x = input;
    CalcVeridynData layout;
    ASSERT_TRUE (layout.execute (x.data()));

    const auto expected = directLayout (input);
    for (int i = 0; i < N; ++i)
        ASSERT_EQ (x[(size_t) i], expected[(size_t) i]) << i;
}

TEST (CalcVeridynData, KeepsTheHeadAtFullRateAndLeavesANullBufferAlone)
{
    std::vector<double> x ((size_t) N, 0.0);
    // Both impulses lie below sample 960, where the fade has not begun, so the tail is exactly
    // zero.
    x[3] = 1.0;
    x[500] = -0.5;
    CalcVeridynData layout;
    ASSERT_TRUE (layout.execute (x.data()));
    EXPECT_EQ (x[3], 1.0);
    EXPECT_EQ (x[500], -0.5);
    for (int i = 1024; i < N; ++i)
        ASSERT_EQ (x[(size_t) i], 0.0) << i; // nothing of an early response reaches the tail

    // A null buffer counts as success, not as an error.
    EXPECT_TRUE (layout.execute (nullptr));
}
