#pragma once

#include "SkinWriter.h"

// The icon sets of the block types, one per name of the image depot's association table: four 45 x 37 tiles
// (normal, over, down, bypassed) and a 16 x 16 menu glyph each. Writes the `BlockIcon` elements into
// `parent`.
void WriteBlockIcons (SkinWriter& skin, juce::XmlElement& parent);

// The mark drawn over a bypassed block: a diagonal hairline.
juce::String DrawBypassMark (SkinWriter& skin);
