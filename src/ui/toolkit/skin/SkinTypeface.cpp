/*
 * Turns a compressed skin entry into a JUCE custom typeface, or into nothing if any part of it is
 * unacceptable. The entry is read whole, inflated into a second buffer and walked once from front
 * to back by a reader whose failure flag, once set, stays set and makes later fixed-size reads
 * give 0. The calls must therefore follow the order of the stream: header, glyphs, kerning pairs.
 * The face is built up as the data arrives and is handed out only after the last check.
 */
#include "ui/toolkit/skin/SkinTypeface.h"

#include "ui/toolkit/BoundedInput.h"

#include <cmath>
#include <set>

namespace
{
    // Far above a face of a few hundred glyphs, far below what would hurt.
    constexpr size_t kMaxTypefaceBytes = 8 * 1024 * 1024;

    // Outlines are normalised to a height of 1; anything far outside is not a glyph.
    constexpr float kMaxCoordinate = 1000.0f;

    // A reader over the inflated stream that fails, rather than reads on, at the end of the data.
    class StreamReader
    {
    public:
        // Borrows the block's bytes, so the block must outlive the reader. `end` is computed from
        // `position`, which works because `position` is declared first.
        explicit StreamReader (const juce::MemoryBlock& block)
            : position (static_cast<const juce::uint8*> (block.getData()))
            , end (position + block.getSize())
        {
        }

        bool ok() const { return valid; }

        juce::uint8 Byte()
        {
            auto* p = Take (1);
            return p != nullptr ? *p : 0;
        }

        juce::uint16 Short()
        {
            auto* p = Take (2);
            return p != nullptr ? juce::ByteOrder::littleEndianShort (p) : 0;
        }

        juce::int32 Int()
        {
            auto* p = Take (4);
            return p != nullptr ? (juce::int32) juce::ByteOrder::littleEndianInt (p) : 0;
        }

        float Float()
        {
            union
            {
                juce::int32 i;
                float f;
            } value;
            value.i = Int();
            // NaN needs the isfinite test: it compares false with the limit, so the magnitude test
            // alone would let it through.
            if (! std::isfinite (value.f) || std::abs (value.f) > kMaxCoordinate)
                valid = false;
            return valid ? value.f : 0.0f;
        }

        // A zero-terminated UTF-8 text.
        juce::String Text()
        {
            auto* start = position;
            while (position < end && *position != 0)
                ++position;

            // Reaching `end` means there is no terminator. This must be settled before the step
            // past the zero below, which would otherwise move `position` beyond `end`.
            if (position == end
                || ! juce::CharPointer_UTF8::isValidString ((const char*) start, (int) (position - start)))
            {
                valid = false;
                return {};
            }

            ++position;
            return juce::String::fromUTF8 ((const char*) start, (int) (position - start - 1));
        }

        // A character written as one UTF-16 unit or a surrogate pair; 0 only where `zeroAllowed`.
        juce::juce_wchar Character (bool zeroAllowed = false)
        {
            auto first = (juce::uint32) Short();
            if (first >= 0xdc00 && first <= 0xdfff)
                valid = false;

            if (first >= 0xd800 && first <= 0xdbff)
            {
                auto second = (juce::uint32) Short();
                if (second < 0xdc00 || second > 0xdfff)
                    valid = false;
                // For example 0xd83d, 0xde00 gives 0x10000 + (0x3d << 10) + 0x200 = 0x1f600. After
                // a bad second unit the result is meaningless, but `valid` is already false and 0
                // is returned.
                first = 0x10000 + (((first - 0xd800) << 10) | (second - 0xdc00));
            }

            if (first == 0 && ! zeroAllowed)
                valid = false;
            return valid ? (juce::juce_wchar) first : 0;
        }

        // Runs path commands until 'e'. Each pass takes a byte, and a failed Byte() gives 0, which
        // lands in `default`, so the loop also ends on truncated data. After a failure the path
        // may hold stray zero points and the caller must drop it.
        bool Outline (juce::Path& path)
        {
            while (valid)
            {
                switch (Byte())
                {
                    case 'm':
                    {
                        // Declarators are evaluated left to right; calls placed directly in the
                        // argument list could run in either order and swap x and y.
                        const auto x = Float(), y = Float();
                        path.startNewSubPath (x, y);
                        break;
                    }
                    case 'l':
                    {
                        const auto x = Float(), y = Float();
                        path.lineTo (x, y);
                        break;
                    }
                    case 'q':
                    {
                        const auto x1 = Float(), y1 = Float(), x2 = Float(), y2 = Float();
                        path.quadraticTo (x1, y1, x2, y2);
                        break;
                    }
                    case 'b':
                    {
                        const auto x1 = Float(), y1 = Float(), x2 = Float(), y2 = Float(), x3 = Float(), y3 = Float();
                        path.cubicTo (x1, y1, x2, y2, x3, y3);
                        break;
                    }
                    case 'c': path.closeSubPath(); break;
                    case 'n': path.setUsingNonZeroWinding (true); break;
                    case 'z': path.setUsingNonZeroWinding (false); break;
                    case 'e': return true;
                    default: valid = false; break;
                }
            }
            return false;
        }

    private:
        const juce::uint8* Take (size_t count)
        {
            // Compares with the bytes left instead of forming position + count, which could point
            // past the buffer.
            if (! valid || (size_t) (end - position) < count)
            {
                valid = false;
                return nullptr;
            }

            auto* p = position;
            position += count;
            return p;
        }

        const juce::uint8* position;
        const juce::uint8* end;
        bool valid = true;
    };
} // namespace

juce::Typeface::Ptr ReadSkinTypeface (juce::InputStream& entry)
{
    juce::MemoryBlock packed, data;
    if (! ReadBounded (entry, kMaxTypefaceBytes, packed))
        return {};

    // Both streams refer to their source without copying it, so `packed` must live until inflation
    // ends. The size limit is applied again to the output, because a small entry can expand
    // greatly.
    juce::MemoryInputStream packedStream (packed, false);
    juce::GZIPDecompressorInputStream inflater (packedStream);
    if (! ReadBounded (inflater, kMaxTypefaceBytes, data))
        return {};

    // Every count is checked against the data left: each glyph or pair read takes bytes, so a false
    // count ends the loop at the end of the data.
    StreamReader in (data);
    auto face = std::make_unique<juce::CustomTypeface>();

    const auto name = in.Text();
    const bool bold = in.Byte() != 0;
    const bool italic = in.Byte() != 0;
    const auto ascent = in.Float();
    const auto defaultCharacter = in.Character (true);
    if (! in.ok() || ascent <= 0.0f || ascent > 1.0f)
        return {};
    face->setCharacteristics (name, ascent, bold, italic, defaultCharacter);

    std::set<juce::juce_wchar> characters;
    const auto glyphCount = in.Int();
    for (juce::int32 i = 0; i < glyphCount && in.ok(); ++i)
    {
        const auto character = in.Character();
        const auto width = in.Float();
        juce::Path outline;
        // A repeated character rejects the whole face. The set is used again below, where a pair's
        // first character must have a glyph.
        if (! in.Outline (outline) || ! characters.insert (character).second)
            return {};
        face->addGlyph (character, outline, width);
    }

    const auto pairCount = in.Int();
    for (juce::int32 i = 0; i < pairCount && in.ok(); ++i)
    {
        const auto first = in.Character();
        const auto second = in.Character();
        const auto amount = in.Float();
        if (in.ok() && characters.count (first) == 0)
            return {};
        if (in.ok())
            face->addKerningPair (first, second, amount);
    }

    // A negative count skips its loop without failing the reader, so it is refused here.
    if (! in.ok() || glyphCount < 0 || pairCount < 0)
        return {};

    // The reference-counted Ptr takes over deletion; without release() the unique_ptr, which frees
    // the face on the early returns, would delete it too.
    return juce::Typeface::Ptr (face.release());
}
