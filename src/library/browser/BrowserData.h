#pragma once

#include "library/irconvert/IRMetadata.h"

// Where a browser record came from.
enum BROWSER_FILE_TYPE : int
{
    BROWSER_FILE_NONE = 0, // not typed yet
    BROWSER_FILE_PRESET_SYSEX = 1,
    BROWSER_FILE_CAB_SYSEX = 2,
    BROWSER_FILE_IR = 3,
    BROWSER_FILE_WAV_MONO = 5,
    BROWSER_FILE_WAV_LEFT = 6,
    BROWSER_FILE_WAV_RIGHT = 7,
};

// One preset or cabinet found on disk, as the browser lists it. Records live on the heap and belong to
// one holder at a time: handing them over moves the pointers, it never copies a record.
struct BROWSER_DATA
{
    juce::String filePath;  // the file it came from
    juce::String name;      // as listed
    juce::MemoryBlock dump; // the preset's or cab's messages, the whole ".ir" file, or empty for WAV records
    BROWSER_FILE_TYPE fileType = BROWSER_FILE_NONE;
    IRMetadata metadata;
    juce::uint32 addSequence = 0; // unique among the records the scans of one run made; the list's item value
    bool favourite = false;
    bool auditioned = false;
    juce::uint32 displayNumber = 0; // 1-based place in the list at the last display
    bool shown = true;
};
