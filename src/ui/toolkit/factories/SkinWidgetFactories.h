#pragma once

#include "ui/toolkit/widgets/QORWindowSplitter.h"

#include <memory>

// Free functions that build one fixed control of a view from its skin `Widget` element. The caller owns the
// result and adds it to a parent; none comes back when the element is missing.

// Placed at the top-left corner of `windowBounds` (absent: an empty rectangle at the origin) and held there.
std::unique_ptr<QORWindowSplitter> CreateWindowSplitter (const juce::XmlElement* element);
