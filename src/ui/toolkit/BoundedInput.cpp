#include "ui/toolkit/BoundedInput.h"

#include <cstring>

namespace
{
    bool StartsWith (const char* position, const char* end, const char* marker)
    {
        const auto length = std::strlen (marker);
        return (size_t) (end - position) >= length && std::memcmp (position, marker, length) == 0;
    }

    // The first occurrence of `marker` at or after `position`, or nothing.
    const char* Find (const char* position, const char* end, const char* marker)
    {
        for (; position < end; ++position)
            if (StartsWith (position, end, marker))
                return position;

        return nullptr;
    }

    bool IsBlank (char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    // Where the document element starts, past the declaration, processing instructions and comments of the
    // prolog; nothing when one of them is not closed.
    const char* SkipProlog (const char* position, const char* end)
    {
        for (;;)
        {
            while (position < end && IsBlank (*position))
                ++position;

            if (StartsWith (position, end, "<?"))
            {
                auto* close = Find (position + 2, end, "?>");
                if (close == nullptr)
                    return nullptr;
                position = close + 2;
            }
            else if (StartsWith (position, end, "<!--"))
            {
                auto* close = Find (position + 4, end, "-->");
                if (close == nullptr)
                    return nullptr;
                position = close + 3;
            }
            else
            {
                return position;
            }
        }
    }
} // namespace

bool ReadBounded (juce::InputStream& stream, size_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();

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

std::unique_ptr<juce::XmlElement> ParseOutsideXml (const juce::MemoryBlock& text)
{
    if (text.getSize() > kMaxOutsideXmlBytes)
        return {};

    auto* begin = static_cast<const char*> (text.getData());
    auto* end = begin + text.getSize();

    if (StartsWith (begin, end, "\xEF\xBB\xBF"))
        begin += 3;

    // The framework's parser reads past the end of text that is not valid UTF-8, and stops at a zero byte.
    if (begin == end || std::memchr (begin, 0, (size_t) (end - begin)) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (begin, (int) (end - begin)))
        return {};

    // It may also loop on a processing instruction inside an element, and it expands entities that a
    // document type declares; no file of ours needs either.
    auto* element = SkipProlog (begin, end);
    if (element == nullptr || StartsWith (element, end, "<!") || Find (element, end, "<?") != nullptr)
        return {};

    return juce::XmlDocument::parse (juce::String::fromUTF8 (begin, (int) (end - begin)));
}
