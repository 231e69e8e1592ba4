/*
 * Checks fft_double against a slow transform summed straight from the definition, and against
 * itself by a forward and inverse round trip. Seeded random signals go in, and the distance
 * between result and reference is held to a tiny fraction of the input's norm, so the tolerance
 * follows the size of the signal. The remaining tests cover the calling rules: output over the
 * input, a null imaginary input, and the arguments that must be refused.
 */
#include "library/irconvert/FFTDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace
{
    struct Signal
    {
        std::vector<double> re, im;
    };

    Signal randomSignal (size_t size, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<double> value (-1.0, 1.0);
        Signal s { std::vector<double> (size), std::vector<double> (size) };
        for (size_t i = 0; i < size; ++i)
        {
            s.re[i] = value (random);
            s.im[i] = value (random);
        }
        return s;
    }

    double norm (const Signal& s)
    {
        double sum = 0.0;
        for (size_t i = 0; i < s.re.size(); ++i)
            sum += s.re[i] * s.re[i] + s.im[i] * s.im[i];
        return std::sqrt (sum);
    }

    // The definition, summed in long double.
    Signal directTransform (const Signal& x, bool inverse)
    {
        const size_t n = x.re.size();
        const long double sign = inverse ? 1.0L : -1.0L;
        Signal out { std::vector<double> (n), std::vector<double> (n) };
        for (size_t k = 0; k < n; ++k)
        {
            long double re = 0.0L, im = 0.0L;
            for (size_t t = 0; t < n; ++t)
            {
                // Reducing k * t modulo n keeps the angle within one turn, where sine and cosine
                // lose least to rounding. With n = 16, k = 5 and t = 7 the product 35 becomes 3,
                // so the angle is 3/16 of a turn.
                const long double angle =
                    sign * 2.0L * std::numbers::pi_v<long double> * (long double) ((k * t) % n) / (long double) n;
                const long double c = std::cos (angle), s = std::sin (angle);
                re += x.re[t] * c - x.im[t] * s;
                im += x.re[t] * s + x.im[t] * c;
            }
            out.re[k] = (double) (inverse ? re / n : re);
            out.im[k] = (double) (inverse ? im / n : im);
        }
        return out;
    }

    double distance (const Signal& a, const Signal& b)
    {
        double sum = 0.0;
        for (size_t i = 0; i < a.re.size(); ++i)
            sum += (a.re[i] - b.re[i]) * (a.re[i] - b.re[i]) + (a.im[i] - b.im[i]) * (a.im[i] - b.im[i]);
        return std::sqrt (sum);
    }
} // namespace

TEST (FFTDouble, MatchesTheDirectTransformInLongDoubleForEverySizeFrom16To1024)
{
    for (unsigned size = 16; size <= 1024; size *= 2)
    {
        for (const bool inverse : { false, true })
        {
            const auto x = randomSignal (size, size + (inverse ? 1u : 0u));
            Signal y { std::vector<double> (size), std::vector<double> (size) };
            ASSERT_TRUE (fft_double (size, inverse ? 1 : 0, x.re.data(), x.im.data(), y.re.data(), y.im.data()));

            const auto expected = directTransform (x, inverse);
            // The inverse is scaled by 1/n, so its error is measured against the scaled norm.
            const double scale = inverse ? 1.0 / std::sqrt ((double) size) : std::sqrt ((double) size);
            // By Parseval the forward output's norm is sqrt(n) times the input's, and the scaled
            // inverse's is 1/sqrt(n) times it: 32 and 1/32 at size 1024. The limit is therefore a
            // relative error of 1e-12 both ways.
            EXPECT_LE (distance (y, expected), 1e-12 * norm (x) * scale) << "size " << size << " inverse " << inverse;
        }
    }
}

TEST (FFTDouble, ForwardThenInverseAt16384GivesTheInputBack)
{
    const unsigned size = 16384;
    const auto x = randomSignal (size, 7);
    Signal spectrum { std::vector<double> (size), std::vector<double> (size) };
    Signal back { std::vector<double> (size), std::vector<double> (size) };

    ASSERT_TRUE (fft_double (size, 0, x.re.data(), x.im.data(), spectrum.re.data(), spectrum.im.data()));
    // The round trip closes because the inverse carries the 1/n factor; without it the result
    // would be 16384 times the input.
    ASSERT_TRUE (fft_double (size, 1, spectrum.re.data(), spectrum.im.data(), back.re.data(), back.im.data()));

    EXPECT_LE (distance (back, x), 1e-12 * norm (x));
}

TEST (FFTDouble, TransformsInPlaceAndTakesAMissingImaginaryInputAsZeros)
{
    const unsigned size = 64;
    auto x = randomSignal (size, 3);
    // The reference is computed from explicit zeros, which is what the null pointer below has to
    // stand for.
    std::fill (x.im.begin(), x.im.end(), 0.0);
    const auto expected = directTransform (x, false);

    Signal inPlace = x;
    ASSERT_TRUE (fft_double (size, 0, inPlace.re.data(), nullptr, inPlace.re.data(), inPlace.im.data()));
    EXPECT_LE (distance (inPlace, expected), 1e-12 * norm (x));
}

TEST (FFTDouble, RefusesSizesThatAreNotPowersOfTwoAndMissingArrays)
{
    std::vector<double> re (24), im (24);
    // 1 is refused although it is a power of two. The arrays hold 24 values, so size 1000 has to
    // be turned down before they are touched.
    for (const unsigned size : { 0u, 1u, 3u, 24u, 1000u })
        EXPECT_FALSE (fft_double (size, 0, re.data(), nullptr, re.data(), im.data())) << size;

    EXPECT_FALSE (fft_double (16, 0, nullptr, nullptr, re.data(), im.data()));
    EXPECT_FALSE (fft_double (16, 0, re.data(), nullptr, nullptr, im.data()));
    EXPECT_FALSE (fft_double (16, 0, re.data(), nullptr, re.data(), nullptr));
}
