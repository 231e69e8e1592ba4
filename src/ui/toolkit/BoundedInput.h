#pragma once

#include <juce_core/juce_core.h>

// Reading of outside data with a ceiling on its size, and the program's one parser for XML that does not
// come from the program's own binary (files on disk, archives of skins). Toolkit-internal.

// The largest XML text the toolkit reads from outside: a skin description, a skin file or a language file.
constexpr size_t kMaxOutsideXmlBytes = 4 * 1024 * 1024;

// Reads the rest of `stream` into `data`; false (and `data` empty) when it holds more than `maxBytes`.
bool ReadBounded (juce::InputStream& stream, size_t maxBytes, juce::MemoryBlock& data);

// Reads a whole regular file; false when it is missing, unreadable or larger than `maxBytes`.
bool ReadFileBounded (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data);

// Parses UTF-8 XML text that came from outside; nothing when it is larger than kMaxOutsideXmlBytes, not valid
// UTF-8, not well-formed, or holds a document type or a processing instruction after its prolog.
// Every outside XML of the toolkit passes here, so one safe parser can replace the framework's in one place.
std::unique_ptr<juce::XmlElement> ParseOutsideXml (const juce::MemoryBlock& text);
