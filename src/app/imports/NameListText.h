#pragma once

#include <juce_core/juce_core.h>

// The device's name tables as plain text, one line per entry ending in CR LF.

// "1-1<tab>name" ... one line per preset in preset order.
juce::String PresetListText (const juce::StringArray& names);

// "F001<tab>name" or "U001<tab>name", " (*)" after a cabinet of format 32. `names`, `indexes` and `formats`
// are the combined list (factory first, then user from `userStart`); only the asked table's entries are
// written, numbered from 1 within it.
juce::String CabListText (const juce::StringArray& names,
                          const juce::Array<juce::uint16>& indexes,
                          const juce::Array<juce::uint8>& formats,
                          int userStart,
                          bool factory);

// Replaces `file` with `text` as UTF-8 without a byte-order mark, through a temporary file in the same
// folder: a failed write leaves the old file as it was and returns false.
bool WriteTextFileAtomically (const juce::File& file, const juce::String& text);
