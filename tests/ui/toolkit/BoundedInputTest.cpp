/*
 * Checks that a bounded read accepts input up to its ceiling, rejects longer input and stops soon
 * after the ceiling when the stream cannot tell its length.
 */
#include "ui/toolkit/BoundedInput.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A stream of zeros that does not tell its length, as an inflating stream does not.
    struct EndlessZeros : juce::InputStream
    {
        juce::int64 getTotalLength() override { return -1; }
        bool isExhausted() override { return false; }
        // Fills every request completely, so only the reader's own limit can end the loop.
        int read (void* buffer, int bytes) override
        {
            std::memset (buffer, 0, (size_t) bytes);
            position += bytes;
            return bytes;
        }
        juce::int64 getPosition() override { return position; }
        bool setPosition (juce::int64) override { return false; }

        juce::int64 position = 0;
    };
} // namespace

TEST (BoundedRead, ReadsUpToTheCeilingAndNoFurther)
{
    juce::MemoryBlock data (100, true);
    juce::MemoryBlock out;

    juce::MemoryInputStream exact (data, false);
    EXPECT_TRUE (ReadBounded (exact, 100, out));
    EXPECT_EQ (out.getSize(), 100u);

    juce::MemoryInputStream over (data, false);
    EXPECT_FALSE (ReadBounded (over, 99, out));
    // The buffer held 100 bytes from the read above; a refused read must leave it empty.
    EXPECT_EQ (out.getSize(), 0u);

    EndlessZeros endless;
    EXPECT_FALSE (ReadBounded (endless, 100000, out));
    // Allows an overshoot of at most 16384 bytes.
    EXPECT_LE (endless.position, 100000 + 16384);
}
