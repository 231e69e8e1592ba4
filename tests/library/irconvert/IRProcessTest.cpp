/*
 * Runs each clean-up step for an impulse response on synthetic buffers: windowing, energy
 * normalisation, trimming of the lead-in and conversion to minimum phase. Helpers build the inputs
 * and reduce results to energy or bin magnitudes, which a pure phase change leaves alone. The
 * steps work in place, so tests that compare before and after copy the input first. No processor
 * or buffer is shared between tests, and their order does not matter.
 */
#include "library/irconvert/IRProcess.h"
#include "library/irconvert/FFTDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
    constexpr int N = IRProcess::bufferSize;

    std::vector<double> buffer()
    {
        return std::vector<double> ((size_t) N, 0.0);
    }

    std::vector<double> ones()
    {
        return std::vector<double> ((size_t) N, 1.0);
    }

    double energy (const std::vector<double>& x)
    {
        double sum = 0.0;
        for (const double v : x)
            sum += v * v;
        return sum;
    }

    // Drops the phase and leaves one magnitude for each of the N bins. The input is real, so the
    // upper half mirrors the lower one and bin N / 2 is Nyquist.
    std::vector<double> magnitudes (const std::vector<double>& x)
    {
        std::vector<double> re ((size_t) N), im ((size_t) N), out ((size_t) N);
        fft_double (N, 0, x.data(), nullptr, re.data(), im.data());
        for (size_t k = 0; k < out.size(); ++k)
            out[k] = std::hypot (re[k], im[k]);
        return out;
    }

    // Exponentially decaying noise after a short lead-in, like a measured cabinet.
    std::vector<double> cabinetLike (unsigned seed, int delay)
    {
        // The seed fixes the generator's sequence, but standard libraries may map it to different
        // distribution values, so checks on this data must not assume particular samples.
        std::mt19937 random (seed);
        std::normal_distribution<double> noise;
        auto x = buffer();
        // The envelope falls by a factor of e every 300 samples; with no delay it ends near e^-10,
        // about 0.00005. Samples before the delay stay exactly 0.
        for (int i = delay; i < 3000; ++i)
            x[(size_t) i] = noise (random) * std::exp (-(i - delay) / 300.0);
        return x;
    }

    std::vector<double> whiteNoise (unsigned seed, int length)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<double> value (-1.0, 1.0);
        auto x = buffer();
        for (int i = 0; i < length; ++i)
            x[(size_t) i] = value (random);
        return x;
    }
} // namespace

TEST (IRProcessFade, FallsFromOneToAlmostZeroOverSixtyFourSamples)
{
    // The three values fit 0.5 * (1 + cos (pi * k / 64)), which gives 1 at k = 0, 0.5 at k = 32
    // and about 0.000602 at k = 63. The table stops just short of 0.
    const auto& fade = IRProcess::GetFadeTable();
    EXPECT_DOUBLE_EQ (fade[0], 1.0);
    EXPECT_NEAR (fade[32], 0.5, 1e-15);
    EXPECT_NEAR (fade[63], 0.000602, 1e-6);
}

TEST (IRProcessWindow, AtCount5000KeepsTheStartFadesTheLast64SamplesAndClearsTheRest)
{
    IRProcess process;
    auto x = ones();
    // The fade ends at the count, so it starts at 5000 - 64 = 4936. On a buffer of ones the output
    // there is the table itself, which allows an exact comparison.
    process.windowIrData (x.data(), 5000);

    for (int i = 0; i < 4936; ++i)
        ASSERT_EQ (x[(size_t) i], 1.0) << i;
    for (int k = 0; k < 64; ++k)
        ASSERT_EQ (x[(size_t) (4936 + k)], IRProcess::GetFadeTable()[(size_t) k]) << k;
    for (int i = 5000; i < N; ++i)
        ASSERT_EQ (x[(size_t) i], 0.0) << i;
}

TEST (IRProcessWindow, NeverReachesPast8192OrBeforeTheFirstSample)
{
    IRProcess process;
    auto x = ones();
    // A count above 8192 acts as 8192. The fade then starts at 8192 - 64 = 8128, so sample 8127 is
    // the last one left untouched.
    process.windowIrData (x.data(), 100000);
    EXPECT_EQ (x[8127], 1.0);
    EXPECT_LT (x[8191], 0.001);
    EXPECT_EQ (x[8192], 0.0);

    auto shortOne = ones();
    // Here the fade would begin at 10 - 64 = -54. Its first 54 entries fall before the buffer and
    // are skipped, so sample 0 meets entry 54.
    process.windowIrData (shortOne.data(), 10);
    EXPECT_EQ (shortOne[0], IRProcess::GetFadeTable()[54]);
    EXPECT_EQ (shortOne[10], 0.0);

    // Passes if the call returns: a null buffer is ignored.
    process.windowIrData (nullptr, 10);
}

TEST (IRProcessNormalize, ScalesToUnitEnergyOverTheCountAndRefusesASilentOrInvalidResponse)
{
    IRProcess process;
    auto x = cabinetLike (1, 0);
    ASSERT_TRUE (process.ir_normalize (x.data(), 2040));
    double sum = 0.0;
    for (int i = 0; i < 2040; ++i)
        sum += x[(size_t) i] * x[(size_t) i];
    EXPECT_NEAR (sum, 1.0, 1e-12);

    auto silent = buffer();
    EXPECT_FALSE (process.ir_normalize (silent.data(), 8192));
    auto someData = cabinetLike (2, 0);
    EXPECT_FALSE (process.ir_normalize (someData.data(), 0));
    someData[5] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE (process.ir_normalize (someData.data(), 100));
    auto huge = ones();
    // 1e200 squared exceeds the largest double, so the energy becomes infinite although each
    // sample is finite.
    huge[0] = 1e200;
    EXPECT_FALSE (process.ir_normalize (huge.data(), 10));
    EXPECT_EQ (huge[1], 1.0); // a refused response is left as it was
}

TEST (IRProcessAutoTrim, CutsTheLeadInAtTheSampleNearestOnePercentOfThePeak)
{
    struct Run
    {
        int from, to; // inclusive
        double value;
    };

    struct Case
    {
        const char* what;
        std::vector<Run> runs; // the rest is 0
        int expectedShift;
    };

    // The largest magnitude is 1 in each case, so the target is 0.01. In the fourth, |-0.0099|
    // misses it by 0.0001 and beats 0.009, which misses by 0.001. In the last, 0.0101 is just as
    // close but lies above the target, so 0.002 wins, being nearer than the zeros around it.
    const std::vector<Case> cases {
        // Sample 50 is the nearest to 1 % of the peak and comes first.
        { "peak at 100 after 50 silent and 50 at 0.5 %", { { 50, 99, 0.005 }, { 100, 100, 1.0 } }, 50 },
        { "sample 0 above 1 % of the peak", { { 0, 0, 0.02 }, { 100, 100, 1.0 } }, 0 },
        { "peak at sample 0", { { 0, 0, 1.0 }, { 10, 10, 0.5 } }, 0 },
        { "nearest to the threshold wins", { { 30, 30, 0.009 }, { 40, 40, -0.0099 }, { 60, 60, 1.0 } }, 40 },
        { "a sample above the threshold does not take part",
          { { 20, 20, 0.0101 }, { 25, 25, 0.002 }, { 60, 60, -1.0 } },
          25 },
    };

    for (const auto& c : cases)
    {
        auto x = buffer();
        for (const auto& run : c.runs)
            std::fill (x.begin() + run.from, x.begin() + run.to + 1, run.value);
        // A marker behind the peak and smaller than it. With a shift of 50 it has to land at N -
        // 51, followed by zeros.
        x[(size_t) N - 1] = 0.25; // the shift covers the whole buffer

        const auto before = x;
        IRProcess process;
        process.ir_auto_trim (x.data(), N);

        for (int i = 0; i < N - c.expectedShift; ++i)
            ASSERT_EQ (x[(size_t) i], before[(size_t) (i + c.expectedShift)]) << c.what << " at " << i;
        for (int i = N - c.expectedShift; i < N; ++i)
            ASSERT_EQ (x[(size_t) i], 0.0) << c.what << " at " << i;
    }
}

TEST (IRProcessMinimumPhase, AUnitImpulseStaysAUnitImpulseAndOneAt50MovesTo0)
{
    // Both impulses have magnitude 1 in every bin and differ only in phase, so the delay has to
    // vanish.
    for (const int at : { 0, 50 })
    {
        IRProcess process;
        auto x = buffer();
        x[(size_t) at] = 1.0;
        ASSERT_TRUE (process.ir_min_phase (x.data(), 0.0, N));

        EXPECT_NEAR (x[0], 1.0, 1e-12) << at;
        for (int i = 1; i < N; ++i)
            ASSERT_NEAR (x[(size_t) i], 0.0, 1e-12) << at << " sample " << i;
    }
}

TEST (IRProcessMinimumPhase, KeepsTheMagnitudeAndTheEnergyOfRandomAndRealLookingResponses)
{
    const std::vector<std::pair<const char*, std::vector<double>>> inputs {
        { "white noise", whiteNoise (11, N) },
        { "short noise", whiteNoise (12, 700) },
        { "cabinet-like with a lead-in", cabinetLike (13, 120) },
        { "cabinet-like", cabinetLike (14, 0) },
    };

    for (const auto& [what, input] : inputs)
    {
        IRProcess process;
        auto x = input;
        ASSERT_TRUE (process.ir_min_phase (x.data(), 0.0, N));

        const auto before = magnitudes (input), after = magnitudes (x);
        const double peak = *std::max_element (before.begin(), before.end());
        double worst = 0.0;
        for (size_t k = 0; k < before.size(); ++k)
            worst = std::max (worst, std::abs (after[k] - before[k]));

        // The tolerance follows the largest bin, because rounding errors scale with the strongest
        // content and not with a deep notch. Equal magnitudes imply equal energy by Parseval's
        // theorem, so the energy check confirms the same result in the time domain.
        EXPECT_LE (worst, 1e-9 * peak) << what;
        EXPECT_NEAR (energy (x), energy (input), 1e-9 * energy (input)) << what;
    }
}

TEST (IRProcessMinimumPhase, PullsTheEnergyToTheStart)
{
    IRProcess process;
    auto x = cabinetLike (21, 400);
    const auto input = x;
    ASSERT_TRUE (process.ir_min_phase (x.data(), 0.0, N));

    // A minimum-phase response has the fastest energy build-up of all responses of its magnitude.
    double early = 0.0, earlyBefore = 0.0;
    for (int i = 0; i < 400; ++i)
    {
        early += x[(size_t) i] * x[(size_t) i];
        earlyBefore += input[(size_t) i] * input[(size_t) i];
    }
    // Exactly 0 because the delay of 400 leaves these samples unwritten. The output has to hold
    // over half of its energy in the same stretch.
    EXPECT_EQ (earlyBefore, 0.0);
    EXPECT_GT (early, 0.5 * energy (x));
}

TEST (IRProcessMinimumPhase, GivesFiniteSamplesForASpectrumWithZeroBins)
{
    // Alternating +1 -1 pairs have exact zeros in their spectrum, whose logarithm has no finite value.
    IRProcess process;
    auto x = buffer();
    // 64 samples of magnitude 1 give the energy of 64 expected below. They cancel at DC, among
    // other bins.
    for (int i = 0; i < 64; ++i)
        x[(size_t) i] = (i % 2 == 0) ? 1.0 : -1.0;

    ASSERT_TRUE (process.ir_min_phase (x.data(), 0.0, N));
    for (const double v : x)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_NEAR (energy (x), 64.0, 1e-6);
    EXPECT_FALSE (process.ir_min_phase (nullptr, 0.0, N));
}

TEST (IRProcessMinimumPhase, SmoothingKeepsAFlatSpectrumFlatAndSmoothsANoisyOne)
{
    IRProcess process;
    auto impulse = buffer();
    impulse[0] = 1.0;
    ASSERT_TRUE (process.ir_min_phase (impulse.data(), 0.5, N));
    // The backward pass starts from 0, which bends only the last bins below Nyquist.
    const auto flat = magnitudes (impulse);
    for (int k = 0; k < N / 2 - 128; ++k)
        ASSERT_NEAR (flat[(size_t) k], 1.0, 1e-9) << k;

    auto noise = whiteNoise (31, 2000);
    const auto input = noise;
    ASSERT_TRUE (process.ir_min_phase (noise.data(), 1.0, N));
    for (const double v : noise)
        ASSERT_TRUE (std::isfinite (v));

    // The smoothed magnitude varies less from bin to bin than the noise's own.
    const auto roughness = [] (const std::vector<double>& m)
    {
        double sum = 0.0;
        // Walks only the lower half because the rest mirrors it. Adding 1e-30 keeps the logarithm
        // finite for an empty bin.
        for (size_t k = 1; k < m.size() / 2; ++k)
            sum += std::abs (std::log (m[k] + 1e-30) - std::log (m[k - 1] + 1e-30));
        return sum;
    };
    EXPECT_LT (roughness (magnitudes (noise)), 0.5 * roughness (magnitudes (input)));
}
