#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one reader of XML that comes from outside the program's binary: the settings file, the language
// file, skins and their pictures, the update feed. It parses with expat, a parser made for hostile input,
// and builds the framework's XmlElement from its events, so the framework's own parser reads only what
// the program embeds. A document type (and with it every entity declaration) is refused, as are text
// larger than maxTextBytes, nesting deeper than maxDepth, more than maxAttributes on one element and
// anything that is not well-formed UTF-8 XML. Nothing is ever fetched: external entities are never read.
class SafeXmlReader
{
public:
    SafeXmlReader() = delete;

    static constexpr size_t maxTextBytes = 4 * 1024 * 1024;
    static constexpr int maxDepth = 128;
    static constexpr int maxAttributes = 256; // the framework adds an attribute in linear time

    // The document element, or null with the reason in `error` (refused, or not well formed).
    static std::unique_ptr<juce::XmlElement> Parse (const void* data, size_t size, juce::String* error = nullptr);
    static std::unique_ptr<juce::XmlElement> Parse (const juce::MemoryBlock& text, juce::String* error = nullptr);

    // The same for a file's bytes; a file that cannot be read, or is larger than maxTextBytes, is refused
    // unread.
    static std::unique_ptr<juce::XmlElement> ParseFile (const juce::File& file, juce::String* error = nullptr);
};
