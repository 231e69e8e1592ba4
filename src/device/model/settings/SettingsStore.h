#pragma once

#include <juce_core/juce_core.h>

// The settings file's named values, in the framework's properties form:
//   <PROPERTIES><VALUE name="KEY" val="text"/>...</PROPERTIES>
// Read through SafeXmlReader. Every value is written as attribute text and read back exactly as it was
// set; nothing is ever parsed as XML. Files of earlier versions, which kept a value that looked like XML
// as a child element, load with that element's one-line text as the value.
//
// Thread-safe; Load and Save are the caller's to time.
class SettingsStore
{
public:
    explicit SettingsStore (const juce::File& file);

    const juce::File& getFile() const { return file; }

    // Replaces the values by the file's; a missing file gives no values. Fails (values emptied) for a file
    // that cannot be read, is refused by the reader or is not a properties document.
    juce::Result Load();

    // Writes every value through a temporary file renamed over the old one, so a failed write leaves the
    // old file as it was. Clears the changed state on success.
    bool Save();
    // Saves when a value changed since the last load or save.
    bool SaveIfNeeded();
    bool NeedsSaving() const;

    juce::String getValue (juce::StringRef key, const juce::String& fallback = {}) const;
    bool getBoolValue (juce::StringRef key, bool fallback = false) const;
    bool containsKey (juce::StringRef key) const;

    // Stored as the value's text (booleans as "1" and "0").
    void setValue (const juce::String& key, const juce::var& value);
    void removeValue (juce::StringRef key);

    // The characters XML 1.0 cannot carry (control characters other than tab, line feed and carriage
    // return, U+FFFE, U+FFFF) are left out when a file is written: the file stays readable.
    static juce::String EscapedText (const juce::String& text, bool inAttribute);

private:
    juce::File file;
    juce::StringPairArray values { false };
    bool changed = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (SettingsStore)
};
