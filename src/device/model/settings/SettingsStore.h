#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

// The settings file's named values, in the framework's properties form:
//   <PROPERTIES><VALUE name="KEY" val="text"/>...</PROPERTIES>
// Read through SafeXmlReader. Every value is written as attribute text and read back exactly as it was
// set; nothing is ever parsed as XML. Files of earlier versions, which kept a value that looked like XML
// as a child element, load with that element's one-line text as the value. Keys are found through a
// hashed index and written in the order they were first set.
//
// Thread-safe; Load and Save are the caller's to time.
class SettingsStore
{
public:
    explicit SettingsStore (const juce::File& file);

    const juce::File& getFile() const { return file; }

    enum class LoadOutcome
    {
        loaded,     // the file's values, or none when there is no file
        unreadable, // the file could not be read: it may be good, so it must not be written over
        refused     // the file was read and refused by the reader, or is not a properties document
    };

    // Replaces the values by the file's. Anything but `loaded` empties the values and gives the reason in
    // `reason`; the file is left as it was.
    LoadOutcome Load (juce::String* reason = nullptr);

    // Writes every value through the project's checked write (a temporary file renamed over the old one),
    // so a failed write, a full disk included, leaves the old file as it was. Clears the changed state on
    // success.
    juce::Result Save();
    // Saves when a value changed since the last load or save.
    juce::Result SaveIfNeeded();
    bool NeedsSaving() const;

    juce::String getValue (juce::StringRef key, const juce::String& fallback = {}) const;
    bool getBoolValue (juce::StringRef key, bool fallback = false) const;
    bool containsKey (juce::StringRef key) const;

    // Stored as the value's text (booleans as "1" and "0"). Refused, and the value left as it was, when it
    // would take the file past what its reader accepts (SafeXmlReader::maxTextBytes).
    bool setValue (const juce::String& key, const juce::var& value);
    void removeValue (juce::StringRef key);

private:
    struct Entry
    {
        juce::String key, value;
        size_t lineBytes; // of the entry's line in the file
    };

    void Put (const juce::String& key, const juce::String& value, size_t lineBytes);
    // The size of the file Save would write now.
    size_t FileBytes() const;

    juce::File file;
    std::vector<Entry> entries;
    std::unordered_map<juce::String, size_t> index; // key to position in entries; keys are case-sensitive
    size_t entryBytes = 0;                          // the entries' lines together
    bool changed = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (SettingsStore)
};
