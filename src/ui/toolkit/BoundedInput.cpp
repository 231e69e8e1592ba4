/*
 * Reads outside data into memory under a size ceiling. ReadFileBounded turns away a file by its
 * size, then passes its stream to ReadBounded, which also counts the bytes that really arrive.
 */
#include "ui/toolkit/BoundedInput.h"

bool ReadBounded (juce::InputStream& stream, size_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();

    // A stream of unknown length reports -1, so this check is skipped and the loop's count alone
    // sets the limit.
    const auto declared = stream.getTotalLength() - stream.getPosition();
    if (declared > 0 && (juce::uint64) declared > maxBytes)
        return false;

    juce::MemoryOutputStream out;
    char buffer[16384];
    for (;;)
    {
        const auto count = stream.read (buffer, (int) sizeof (buffer));
        if (count <= 0)
            break;

        // Tested before the write: with a ceiling of 20000, one full chunk of 16384 fits and a
        // second, making 32768, fails.
        if (out.getDataSize() + (size_t) count > maxBytes)
            return false;

        out.write (buffer, (size_t) count);
    }

    data.replaceAll (out.getData(), out.getDataSize());
    return true;
}

bool ReadFileBounded (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes)
        return false;

    juce::FileInputStream stream (file);
    return stream.openedOk() && ReadBounded (stream, maxBytes, data);
}
