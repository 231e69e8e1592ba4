#pragma once

#include "device/model/cabinets/IRUtilities.h"
#include "library/irconvert/IRData.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

// Reads impulse-response files (".syx" cab or raw IR dumps, the maker's ".ir" and ".irx", ".wav") into
// IR_DATA records at 48000 Hz. Every path gets its record whatever happens; `ok` and `error` tell the
// outcome. The records belong to the parser until the next setFilePath or its destruction.
class IRFileParser
{
public:
    // An impulse-response file is never near this; a larger one is refused before it is loaded.
    static constexpr juce::int64 maxFileSize = 1024 * 1024;

    IRFileParser();
    ~IRFileParser();

    // The key of the enciphered kinds (".ir", ".irx", raw IR dumps); without one they are refused.
    void setCipherKey (std::optional<IR_CIPHER_KEY> key);

    void setFilePath (const juce::String& path);
    void parseFiles();
    void getIrData (juce::Array<IR_DEFINES::IR_DATA*>& out) const;
    void cleanup();

    static int determineFileType (const juce::File& file);

private:
    bool parseNextFile (IR_DEFINES::IR_DATA& record);
    void parseSysexFile (const juce::File& file, IR_DEFINES::IR_DATA* record);
    void parseIRFile (const juce::File& file, IR_DEFINES::IR_DATA* record, bool hasMetadata);
    void parseWavFile (const juce::File& file, IR_DEFINES::IR_DATA* record);

    // Loads a whole file that is not larger than maxFileSize.
    static bool loadSmallFile (const juce::File& file, juce::MemoryBlock& data, IR_DEFINES::IR_DATA* record);

    juce::StringArray paths;
    int nextIndex = 0;
    juce::OwnedArray<IR_DEFINES::IR_DATA> records;
    std::optional<IR_CIPHER_KEY> cipherKey;
    std::vector<juce::uint32> words;
    juce::AudioFormatManager formats;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRFileParser)
};
