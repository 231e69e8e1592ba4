#pragma once

#include <juce_graphics/juce_graphics.h>

// How one typeface of the skin is made from a font file.
struct TypefaceRecipe
{
    const char* entryName;  // the archive entry
    const char* sourceFile; // a font file of the font folder
    const char* family;     // the family name stored in the face
    bool bold;
    bool italic;
    bool downTriangleSymbol; // character 214 draws a down-pointing triangle instead of its letter
};

// The face in the serialised custom-typeface form: characters 32 to 255 and the ellipsis, with their kerning.
// Empty when the font file cannot be read.
juce::MemoryBlock ConvertTypeface (const juce::File& fontFolder, const TypefaceRecipe& recipe);
