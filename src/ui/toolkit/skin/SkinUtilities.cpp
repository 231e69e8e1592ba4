/*
 * Converts the text values of a skin description into numbers, shapes and flags, and finds
 * sections and widgets in its XML tree. The list parsers split their text into tokens and hand
 * each to the integer parser; the attribute readers share one template that chooses between
 * parsing and the fallback. Nothing here keeps state or reports an error, so a caller cannot tell
 * a malformed value from a real 0.
 */
#include "ui/toolkit/skin/SkinUtilities.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
    bool IsBlank (juce::juce_wchar c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool IsSeparator (juce::juce_wchar c)
    {
        return c == ',' || c == ';' || IsBlank (c);
    }

    // The numbers of a list value, in order, up to `count` of them; missing ones stay 0.
    template <size_t count>
    std::array<int, count> ParseIntegers (const juce::String& text)
    {
        std::array<int, count> values {};
        size_t index = 0;
        auto p = text.getCharPointer();

        while (index < count && ! p.isEmpty())
        {
            // A run of separators counts as one, so a gap holds no place: "10,,30" gives 10, 30,
            // 0, 0. The terminating zero is not a separator, which stops this loop at the end of
            // the text.
            while (IsSeparator (*p))
                ++p;
            if (p.isEmpty())
                break;

            auto tokenStart = p;
            while (! p.isEmpty() && ! IsSeparator (*p))
                ++p;
            // An unreadable token still takes its place as 0: "4,x,6" gives 4, 0, 6.
            values[index++] = Skin_ParseInteger (juce::String (tokenStart, p));
        }

        return values;
    }
} // namespace

juce::uint32 Skin_ParseColour (const juce::String& text)
{
    juce::uint32 colour = 0;
    for (auto c : text)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (c);
        // The shift drops the oldest digit once eight are held: "0x80ff0000" has nine, and its
        // leading 0 falls out. "#ff8000" gives 0x00ff8000, with a zero alpha byte.
        if (digit >= 0)
            colour = (colour << 4) | (juce::uint32) digit;
    }
    return colour;
}

juce::Rectangle<int> Skin_ParseRectangle (const juce::String& text)
{
    const auto v = ParseIntegers<4> (text);
    return { v[0], v[1], v[2], v[3] };
}

juce::Point<int> Skin_ParsePoint (const juce::String& text)
{
    const auto v = ParseIntegers<2> (text);
    return { v[0], v[1] };
}

int Skin_ParseInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (IsBlank (*p))
        ++p;

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    // Accumulated wide and clamped, so a long run of digits cannot overflow.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    // The limit is 2147483648, the magnitude of the lowest int. "-2147483648" therefore survives
    // exactly, while the same digits without the sign are cut to 2147483647 below.
    juce::int64 value = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = std::min (limit, value * 10 + (*p - '0'));

    value = negative ? -value : std::min (value, limit - 1);
    return (int) value;
}

double Skin_ParseReal (const juce::String& text)
{
    const auto value = text.getDoubleValue();
    return std::isfinite (value) ? value : 0.0;
}

bool Skin_ParseBoolean (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (IsBlank (*p))
        ++p;

    const auto c = *p;
    // Only this one character decides: "yes" and "1" are true, "on" is false.
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

juce::Justification Skin_ParseJustification (const juce::String& text)
{
    // For example "33" is left (1) plus vertically centred (32).
    return juce::Justification (Skin_ParseInteger (text));
}

//==============================================================================
namespace
{
    template <typename Parser, typename Value>
    Value ReadAttribute (const juce::XmlElement& element, juce::StringRef attribute, Value fallback, Parser parse)
    {
        // Presence decides, not content: an attribute that is present but unreadable gives the
        // parser's 0, not the fallback.
        return element.hasAttribute (attribute) ? parse (element.getStringAttribute (attribute)) : fallback;
    }
} // namespace

juce::uint32 Skin_ReadColour (const juce::XmlElement& element, juce::StringRef attribute, juce::uint32 fallback)
{
    return ReadAttribute (element, attribute, fallback, Skin_ParseColour);
}

juce::Rectangle<int>
Skin_ReadRectangle (const juce::XmlElement& element, juce::StringRef attribute, juce::Rectangle<int> fallback)
{
    return ReadAttribute (element, attribute, fallback, Skin_ParseRectangle);
}

juce::Point<int> Skin_ReadPoint (const juce::XmlElement& element, juce::StringRef attribute, juce::Point<int> fallback)
{
    return ReadAttribute (element, attribute, fallback, Skin_ParsePoint);
}

int Skin_ReadInteger (const juce::XmlElement& element, juce::StringRef attribute, int fallback)
{
    return ReadAttribute (element, attribute, fallback, Skin_ParseInteger);
}

double Skin_ReadReal (const juce::XmlElement& element, juce::StringRef attribute, double fallback)
{
    return ReadAttribute (element, attribute, fallback, Skin_ParseReal);
}

bool Skin_ReadBoolean (const juce::XmlElement& element, juce::StringRef attribute, bool fallback)
{
    return ReadAttribute (element, attribute, fallback, Skin_ParseBoolean);
}

juce::Justification
Skin_ReadJustification (const juce::XmlElement& element, juce::StringRef attribute, int fallbackFlags)
{
    // The flags are wrapped first because the template takes its result type from the fallback; a
    // bare int would make it int.
    return ReadAttribute (element, attribute, juce::Justification (fallbackFlags), Skin_ParseJustification);
}

//==============================================================================
juce::int64 Skin_ImageKey (const juce::String& fileName)
{
    return fileName.hashCode64();
}

juce::XmlElement* Skin_FindSection (const juce::XmlElement* root, juce::StringRef tag)
{
    // Looks at direct children only. The element found still belongs to the tree, so it must not
    // be deleted or outlive the root.
    if (root != nullptr)
        for (auto* section : root->getChildIterator())
            if (section->getTagName().equalsIgnoreCase (tag))
                return section;

    return nullptr;
}

const juce::XmlElement* Skin_FindWidget (const juce::XmlElement* section, juce::StringRef name)
{
    // Accepts the null that Skin_FindSection gives for an absent section, so the two calls can be
    // chained without a check between them.
    if (section != nullptr)
        for (auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
            if (widget->getStringAttribute (SkinAttribute::name) == name)
                return widget;

    return nullptr;
}
