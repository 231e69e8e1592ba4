#pragma once

#include <juce_graphics/juce_graphics.h>

// Reads a typeface entry of the skin archive: the serialised custom-typeface stream of JUCE 7 (a zlib
// stream of the face's name, style, ascent, glyph outlines and kerning pairs). Nothing when the entry is
// larger than the engine accepts or not a complete, well-formed face. The only place that knows the format.
juce::Typeface::Ptr ReadSkinTypeface (juce::InputStream& entry);
