#pragma once

#include <juce_graphics/juce_graphics.h>

// The value forms every skin reader uses, and the two look-ups into a skin description. Each parser reads
// only its own text and gives 0 (or false, or an empty shape) for what it cannot read.

// AARRGGBB in hex, either case; other characters are skipped and only the last eight digits count.
juce::uint32 Skin_ParseColour (const juce::String& text);

// "x,y,width,height" in design pixels; commas, semicolons, blanks, tabs or line ends separate the numbers,
// and a missing number is 0.
juce::Rectangle<int> Skin_ParseRectangle (const juce::String& text);

// "x,y", separated as for a rectangle.
juce::Point<int> Skin_ParsePoint (const juce::String& text);

// Decimal with an optional sign after leading blanks, up to the first other character; clamped to int.
int Skin_ParseInteger (const juce::String& text);

// Decimal; a text that does not give a finite number reads as 0.
double Skin_ParseReal (const juce::String& text);

// True when the first non-blank character is 1, t, T, y or Y.
bool Skin_ParseBoolean (const juce::String& text);

// The framework's justification flags written as their integer sum.
juce::Justification Skin_ParseJustification (const juce::String& text);

// The same forms read from an element's attribute; an absent attribute gives `fallback`.
juce::uint32 Skin_ReadColour (const juce::XmlElement& element, juce::StringRef attribute, juce::uint32 fallback = 0);
juce::Rectangle<int>
Skin_ReadRectangle (const juce::XmlElement& element, juce::StringRef attribute, juce::Rectangle<int> fallback = {});
juce::Point<int>
Skin_ReadPoint (const juce::XmlElement& element, juce::StringRef attribute, juce::Point<int> fallback = {});
int Skin_ReadInteger (const juce::XmlElement& element, juce::StringRef attribute, int fallback = 0);
double Skin_ReadReal (const juce::XmlElement& element, juce::StringRef attribute, double fallback = 0.0);
bool Skin_ReadBoolean (const juce::XmlElement& element, juce::StringRef attribute, bool fallback = false);
juce::Justification Skin_ReadJustification (const juce::XmlElement& element,
                                            juce::StringRef attribute,
                                            int fallbackFlags = juce::Justification::left);

// The key under which an image entry is found: the name's 64-bit hash, case included.
juce::int64 Skin_ImageKey (const juce::String& fileName);

// The first section of the description whose tag equals `tag` without regard to case; nothing when absent.
juce::XmlElement* Skin_FindSection (const juce::XmlElement* root, juce::StringRef tag);

// The first widget of a section with the given name; nothing when the section or the widget is absent.
const juce::XmlElement* Skin_FindWidget (const juce::XmlElement* section, juce::StringRef name);
