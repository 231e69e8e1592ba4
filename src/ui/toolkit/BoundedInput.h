#pragma once

#include "device/model/xml/SafeXmlReader.h"

#include <juce_core/juce_core.h>

// Reading of outside data with a ceiling on its size. Toolkit-internal; the XML it reads goes to
// SafeXmlReader.

// The largest XML text the toolkit reads from outside: a skin description, a skin file or a language file.
constexpr size_t kMaxOutsideXmlBytes = SafeXmlReader::maxTextBytes;

// Reads the rest of `stream` into `data`; false (and `data` empty) when it holds more than `maxBytes`.
bool ReadBounded (juce::InputStream& stream, size_t maxBytes, juce::MemoryBlock& data);

// Reads a whole regular file; false when it is missing, unreadable or larger than `maxBytes`.
bool ReadFileBounded (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data);
