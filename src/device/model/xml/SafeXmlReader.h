#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one reader of XML that comes from outside the program's binary: the settings file, colour and
// layout documents on disk, skin overrides, the update feed. JUCE 7.0.5's parser reads past the end of
// text that is not valid UTF-8 and never returns from a processing instruction inside an element, so
// the text is checked before it is parsed: valid UTF-8 (after an optional byte-order mark), no zero
// byte, and no processing instruction after the prolog. A document is parsed from its text alone, so
// no external entity or DTD file is ever read.
class SafeXmlReader
{
public:
    SafeXmlReader() = delete;

    // Whether the text may be handed to the parser; the reason when not.
    static juce::Result CheckText (const void* data, size_t size);

    // The same for a file's bytes; a file that cannot be read is refused.
    static juce::Result CheckFile (const juce::File& file);

    // The document element, or null with the reason in `error` (refused, or not well formed).
    static std::unique_ptr<juce::XmlElement> Parse (const juce::MemoryBlock& text, juce::String* error = nullptr);
    static std::unique_ptr<juce::XmlElement> ParseFile (const juce::File& file, juce::String* error = nullptr);
};
