#include "library/irconvert/FFTDouble.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace
{
    // Every caller transforms 16384 points; smaller sizes step through the same table.
    constexpr unsigned tableSize = 16384;

    // e^(-2 pi i k / size) for k < size / 2, each computed directly rather than by a recurrence, so
    // the error does not grow along the table.
    struct Twiddles
    {
        explicit Twiddles (unsigned size) : cosines (size / 2), sines (size / 2)
        {
            for (unsigned k = 0; k < size / 2; ++k)
            {
                const double angle = 2.0 * juce::MathConstants<double>::pi * (double) k / (double) size;
                cosines[k] = std::cos (angle);
                sines[k] = -std::sin (angle);
            }
        }

        std::vector<double> cosines, sines;
    };

    const Twiddles& sharedTwiddles()
    {
        static const Twiddles table (tableSize);
        return table;
    }
} // namespace

bool IsPowerOfTwo (unsigned count)
{
    return count >= 2 && (count & (count - 1)) == 0;
}

unsigned NumberOfBitsNeeded (unsigned count)
{
    unsigned bits = 0;
    while ((1u << bits) < count)
        ++bits;
    return bits;
}

unsigned ReverseBits (unsigned index, unsigned bits)
{
    unsigned reversed = 0;
    for (unsigned i = 0; i < bits; ++i, index >>= 1)
        reversed = (reversed << 1) | (index & 1);
    return reversed;
}

bool CheckPointer (const void* pointer)
{
    return pointer != nullptr;
}

bool fft_double (
    unsigned count, int inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut)
{
    if (! IsPowerOfTwo (count) || ! CheckPointer (realIn) || ! CheckPointer (realOut) || ! CheckPointer (imagOut))
    {
        jassertfalse;
        return false;
    }

    // Larger transforms than the shared table are not used by the program; they get a table of their own.
    std::unique_ptr<Twiddles> ownTable;
    const Twiddles* table = &sharedTwiddles();
    unsigned tableLength = tableSize;
    if (count > tableSize)
    {
        ownTable = std::make_unique<Twiddles> (count);
        table = ownTable.get();
        tableLength = count;
    }

    // The input may be the output: copy through a bit-reversed permutation that reads each pair once.
    const unsigned bits = NumberOfBitsNeeded (count);
    for (unsigned i = 0; i < count; ++i)
    {
        const unsigned j = ReverseBits (i, bits);
        if (j < i)
            continue;

        const double ri = realIn[i], rj = realIn[j];
        const double ii = imagIn != nullptr ? imagIn[i] : 0.0, ij = imagIn != nullptr ? imagIn[j] : 0.0;
        realOut[i] = rj;
        realOut[j] = ri;
        imagOut[i] = ij;
        imagOut[j] = ii;
    }

    const double sign = inverse != 0 ? -1.0 : 1.0;
    for (unsigned block = 2; block <= count; block <<= 1)
    {
        const unsigned half = block / 2;
        const unsigned stride = tableLength / block;
        for (unsigned start = 0; start < count; start += block)
        {
            for (unsigned k = 0; k < half; ++k)
            {
                const double wr = table->cosines[k * stride];
                const double wi = sign * table->sines[k * stride];
                const unsigned a = start + k, b = a + half;
                const double tr = wr * realOut[b] - wi * imagOut[b];
                const double ti = wr * imagOut[b] + wi * realOut[b];
                realOut[b] = realOut[a] - tr;
                imagOut[b] = imagOut[a] - ti;
                realOut[a] += tr;
                imagOut[a] += ti;
            }
        }
    }

    if (inverse != 0)
    {
        const double scale = 1.0 / (double) count;
        for (unsigned i = 0; i < count; ++i)
        {
            realOut[i] *= scale;
            imagOut[i] *= scale;
        }
    }

    return true;
}
