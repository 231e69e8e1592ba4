#pragma once

#include "device/protocol/QORUtilities.h"

#include <unordered_map>

// The language of the prompts. Only English has a file of its own; any other value reads "default.lngml".
enum LANGUAGE_OPTION : int
{
    LANGUAGE_NONE = 0,
    LANGUAGE_ENGLISH = 1
};

// Every user-facing prompt with an identifier is fetched here: from the language file beside the program
// when it holds the prompt's key, else the built-in text. The program never writes the language file.
// Message thread only; the program's single instance is reached through getInstance().
class LanguageFileMgr
{
public:
    // Language files beside the program.
    LanguageFileMgr();
    // Language files in `folder` instead.
    explicit LanguageFileMgr (const juce::File& folder);
    ~LanguageFileMgr();

    // Installs the key and default-text tables (not owned; they must outlive the manager).
    void SetPromptStrings (const STRING_VALUE_LIST* keys, const STRING_VALUE_LIST* defaults);

    // Selects a language and opens its file; nothing when it is already selected.
    void SetLanguage (LANGUAGE_OPTION language);

    // The text of prompt `id`; false, and `text` untouched, for an unknown id or before the tables are set.
    // A key present in the language file wins even when its text is empty (then the result is false).
    bool GetPromptString (int id, juce::String& text) const;

    // Reads the selected language's file; a missing or unreadable file leaves no entries.
    void OpenFile();

    // The folder of the language files, with a trailing separator.
    void GetLanguageFileDirectory (juce::String& folder) const;

    JUCE_DECLARE_SINGLETON (LanguageFileMgr, true)

private:
    juce::File folder;
    LANGUAGE_OPTION language = LANGUAGE_NONE;
    // The file's entries by key (compared case-sensitively); null before a file was opened. Hashed: a
    // file of many entries loads in linear time.
    std::unique_ptr<std::unordered_map<juce::String, juce::String>> languageFile;
    const STRING_VALUE_LIST* keyTable = nullptr;
    const STRING_VALUE_LIST* defaultTable = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanguageFileMgr)
};
