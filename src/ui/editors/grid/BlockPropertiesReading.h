#pragma once

#include "ui/editors/grid/BLOCK_PROPERTIES.h"

#include <juce_core/juce_core.h>

class SkinManager;

// The borders of a block look, in its four states, and its bypass mark, from a skin `BlockProperty`.
BLOCK_PROPERTIES Skin_ReadBlockBorders (SkinManager* skin, const juce::XmlElement& element);
