#pragma once

#include "library/bank/BankManager.h"
#include "library/browser/BrowserData.h"
#include "library/irconvert/CalcVeridynData.h"
#include "library/irconvert/IRFileParser.h"
#include "library/irconvert/IRProcess.h"

// Turns a browser entry into the dump the connected device accepts for a slot: impulse-response files
// become a cab IR dump (read at 48 kHz, channel chosen, windowed, normalised, trimmed or made minimum
// phase, optionally in the high-resolution layout), cab dumps of other compatible models are re-packed,
// presets of other compatible models translated, and everything else that suits the slots is taken as
// it is. A failure comes back with its reason and leaves `out` as it was. Runs on the message thread:
// packing switches the process-wide model byte.
class BrowserEntryConverter
{
public:
    struct SETTINGS
    {
        BANK_TYPE slots = BANK_TYPE_CABS;           // the kind of slots the entry goes to
        int processingMode = 1;                     // IR_PROCESSING_MODE: 1 none, 2 auto trim, 3 minimum phase
        int outputFormat = 1;                       // IR_OUTPUT_FORMAT: 1 normal, 2 high resolution
        QORSysexMsg::PAYLOAD_QUERY_VERSION version; // of the connected device, with its model byte
        QORSysexMsg::PAYLOAD_GET_SYSINFO sysinfo;
        std::optional<IR_CIPHER_KEY> cipherKey; // absent: ".ir" files and high resolution are refused
    };

    BrowserEntryConverter();
    ~BrowserEntryConverter() = default;

    // Replaces `out` with the entry's dump for the connected device.
    juce::Result ConvertFileData (const BROWSER_DATA* entry, const SETTINGS& settings, juce::MemoryBlock& out);

    // Appends the cab IR dump of an impulse-response entry (".ir" or WAV) to `out`.
    juce::Result ConvertIrToSysex (const BROWSER_DATA* entry, const SETTINGS& settings, juce::MemoryBlock& out);

private:
    // A cab dump of another model addressed for the connected one.
    static juce::Result RepackCab (const juce::MemoryBlock& dump, const SETTINGS& settings, juce::MemoryBlock& out);

    // A preset of another model in the connected model's form.
    static juce::Result TranslatePreset (const juce::MemoryBlock& dump,
                                         juce::uint8 dumpModel,
                                         juce::uint8 deviceModel,
                                         juce::MemoryBlock& out);

    // The response of the channel the entry names, into the sample buffer.
    juce::Result CopyChannel (const IR_DEFINES::IR_DATA& record, const BROWSER_DATA& entry);

    IRProcess processor;
    CalcVeridynData veridyn;
    IRFileParser parser;
    std::vector<double> samples;
    std::vector<juce::uint32> words;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserEntryConverter)
};
