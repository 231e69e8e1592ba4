#include "device/model/xml/SafeXmlReader.h"

#include <cstring>

namespace
{
    constexpr juce::uint8 byteOrderMark[] = { 0xEF, 0xBB, 0xBF };

    class Text
    {
    public:
        Text (const juce::uint8* bytes, size_t count) : data (bytes), size (count) {}

        bool startsWith (size_t at, const char* prefix) const
        {
            const auto length = std::strlen (prefix);
            return at + length <= size && std::memcmp (data + at, prefix, length) == 0;
        }

        // The offset just past the first `marker` at or after `from`; the text's size when there is none.
        size_t after (size_t from, const char* marker) const
        {
            const auto length = std::strlen (marker);
            for (size_t at = from; at + length <= size; ++at)
                if (std::memcmp (data + at, marker, length) == 0)
                    return at + length;

            return size;
        }

        const juce::uint8* data;
        size_t size;
    };

    // RFC 3629: shortest forms only, no surrogate halves, nothing above U+10FFFF, and no zero byte.
    bool isValidUtf8 (const juce::uint8* bytes, size_t size)
    {
        for (size_t i = 0; i < size;)
        {
            const auto lead = bytes[i];
            if (lead == 0)
                return false;

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            int extra = 0;
            juce::uint32 code = 0, lowest = 0;
            if ((lead & 0xE0) == 0xC0)
                extra = 1, code = lead & 0x1Fu, lowest = 0x80;
            else if ((lead & 0xF0) == 0xE0)
                extra = 2, code = lead & 0x0Fu, lowest = 0x800;
            else if ((lead & 0xF8) == 0xF0)
                extra = 3, code = lead & 0x07u, lowest = 0x10000;
            else
                return false;

            if (size - i <= (size_t) extra)
                return false;

            for (int k = 1; k <= extra; ++k)
            {
                const auto next = bytes[i + (size_t) k];
                if ((next & 0xC0) != 0x80)
                    return false;
                code = (code << 6) | (next & 0x3Fu);
            }

            if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;

            i += (size_t) extra + 1;
        }

        return true;
    }

    // Past the '>' that closes the declaration, nested brackets counted; the text's size when unclosed.
    size_t endOfDoctype (const Text& text, size_t at)
    {
        for (int depth = 1; at < text.size; ++at)
        {
            if (text.data[at] == '<')
                ++depth;
            else if (text.data[at] == '>' && --depth == 0)
                return at + 1;
        }

        return text.size;
    }

    // The offset where the prolog ends: whitespace, the declaration, other processing instructions,
    // comments and a document type declaration.
    size_t endOfProlog (const Text& text, size_t at)
    {
        for (;;)
        {
            while (at < text.size && juce::CharacterFunctions::isWhitespace ((char) text.data[at]))
                ++at;

            if (text.startsWith (at, "<?"))
                at = text.after (at + 2, "?>");
            else if (text.startsWith (at, "<!--"))
                at = text.after (at + 4, "-->");
            else if (text.startsWith (at, "<!DOCTYPE"))
                at = endOfDoctype (text, at + 9);
            else
                return at;
        }
    }

    // Whether a processing instruction follows the prolog; comments and character data are not read
    // as markup.
    bool hasInstructionAfter (const Text& text, size_t at)
    {
        while (at < text.size)
        {
            if (text.startsWith (at, "<!--"))
                at = text.after (at + 4, "-->");
            else if (text.startsWith (at, "<![CDATA["))
                at = text.after (at + 9, "]]>");
            else if (text.startsWith (at, "<?"))
                return true;
            else
                ++at;
        }

        return false;
    }

    // The text after an optional byte-order mark.
    Text withoutByteOrderMark (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);
        if (size >= sizeof (byteOrderMark) && std::memcmp (bytes, byteOrderMark, sizeof (byteOrderMark)) == 0)
            return { bytes + sizeof (byteOrderMark), size - sizeof (byteOrderMark) };

        return { bytes, size };
    }

    bool readFile (const juce::File& file, juce::MemoryBlock& bytes)
    {
        return file.existsAsFile() && file.loadFileAsData (bytes);
    }
} // namespace

juce::Result SafeXmlReader::CheckText (const void* data, size_t size)
{
    if ((data == nullptr && size > 0) || size > (size_t) std::numeric_limits<int>::max())
        return juce::Result::fail ("No readable text");

    const auto text = withoutByteOrderMark (data, size);
    if (! isValidUtf8 (text.data, text.size))
        return juce::Result::fail ("The text is not valid UTF-8");

    if (hasInstructionAfter (text, endOfProlog (text, 0)))
        return juce::Result::fail ("The text holds a processing instruction after the prolog");

    return juce::Result::ok();
}

juce::Result SafeXmlReader::CheckFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! readFile (file, bytes))
        return juce::Result::fail ("Unable to read " + file.getFullPathName());

    return CheckText (bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::Parse (const juce::MemoryBlock& text, juce::String* error)
{
    const auto checked = CheckText (text.getData(), text.getSize());
    if (checked.failed())
    {
        if (error != nullptr)
            *error = checked.getErrorMessage();
        return {};
    }

    // From a string, not a file: the parser then has no source to fetch an external DTD from.
    const auto body = withoutByteOrderMark (text.getData(), text.getSize());
    juce::XmlDocument document (juce::String::fromUTF8 (reinterpret_cast<const char*> (body.data), (int) body.size));
    auto root = document.getDocumentElement();
    if (root == nullptr && error != nullptr)
        *error =
            document.getLastParseError().isNotEmpty() ? document.getLastParseError() : juce::String ("No document");

    return root;
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::ParseFile (const juce::File& file, juce::String* error)
{
    juce::MemoryBlock bytes;
    if (! readFile (file, bytes))
    {
        if (error != nullptr)
            *error = "Unable to read " + file.getFullPathName();
        return {};
    }

    return Parse (bytes, error);
}
