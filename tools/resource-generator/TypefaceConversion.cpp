/*
 * Turns a font file into the serialised bytes of a juce::CustomTypeface. ConvertTypeface first
 * copies the outline and advance of each wanted character the font can supply, then measures the
 * kerning between the characters it kept, and last writes the face to memory. The second pass
 * walks the list filled by the first, so no kerning pair names a glyph the face lacks.
 */
#include "TypefaceConversion.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

#include <vector>

namespace
{
    constexpr juce::juce_wchar kEllipsis = 0x2026;
    constexpr juce::juce_wchar kBlackDownTriangle = 0x25BC;

    // The character of the source font whose outline a character of the face takes.
    juce::juce_wchar SourceCharacter (const TypefaceRecipe& recipe, juce::juce_wchar character)
    {
        return recipe.downTriangleSymbol && character == (juce::juce_wchar) SkinAsset::symbolDownTriangle
                   ? kBlackDownTriangle
                   : character;
    }

    // The advance of `text`'s first character when followed by the rest, in the font's normalised units.
    float Advance (juce::Typeface& source, const juce::String& text)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        source.getGlyphPositions (text, glyphs, offsets);
        // There is one offset more than there are glyphs, so offsets[1] is where the second glyph
        // starts or, for a single character, where the text ends.
        return offsets.size() > 1 ? offsets[1] : 0.0f;
    }
} // namespace

juce::MemoryBlock ConvertTypeface (const juce::File& fontFolder, const TypefaceRecipe& recipe)
{
    juce::MemoryBlock fontData;
    if (! fontFolder.getChildFile (recipe.sourceFile).loadFileAsData (fontData))
        return {};

    auto source = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
    if (source == nullptr)
        return {};

    std::vector<juce::juce_wchar> characters;
    for (juce::juce_wchar c = 32; c <= 255; ++c)
        characters.push_back (c);
    characters.push_back (kEllipsis);

    juce::CustomTypeface face;
    face.setCharacteristics (recipe.family, source->getAscent(), recipe.bold, recipe.italic, 0);

    std::vector<juce::juce_wchar> present;
    for (auto c : characters)
    {
        const auto from = SourceCharacter (recipe, c);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        source->getGlyphPositions (juce::String::charToString (from), glyphs, offsets);

        juce::Path outline;
        // A character stays out of the face, and so out of the kerning, unless it maps to exactly
        // one glyph with an end offset.
        if (glyphs.size() != 1 || glyphs[0] < 0 || offsets.size() < 2)
            continue;
        source->getOutlineForGlyph (glyphs[0], outline);
        face.addGlyph (c, outline, offsets[1]);
        present.push_back (c);
    }

    // Kerning of every ordered pair, except for a replaced glyph, which keeps none of its letter's.
    for (auto first : present)
    {
        if (SourceCharacter (recipe, first) != first)
            continue;

        const auto width = Advance (*source, juce::String::charToString (first));
        for (auto second : present)
        {
            if (SourceCharacter (recipe, second) != second)
                continue;

            // If "A" alone advances 0.60 and the "V" of "AV" starts at 0.55, the pair is stored
            // with -0.05.
            const auto kerning =
                Advance (*source, juce::String::charToString (first) + juce::String::charToString (second)) - width;
            if (kerning != 0.0f)
                face.addKerningPair (first, second, kerning);
        }
    }

    juce::MemoryOutputStream out;
    face.writeToStream (out);
    out.flush();
    return out.getMemoryBlock();
}
