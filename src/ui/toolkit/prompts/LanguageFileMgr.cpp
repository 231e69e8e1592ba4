/*
 * Finds the text of a prompt by its number. The number is turned into a key and a built-in text
 * through the two installed tables, and the key is then looked up in the entries of the selected
 * language's file. Selecting a language discards the old entries and reads the new file at once,
 * so a lookup never touches the disk. SetPromptStrings has to run before the first lookup can
 * succeed.
 */
#include "ui/toolkit/prompts/LanguageFileMgr.h"

#include "ui/toolkit/BoundedInput.h"
#include "ui/toolkit/prompts/PromptStrings.h"

JUCE_IMPLEMENT_SINGLETON (LanguageFileMgr)

LanguageFileMgr::LanguageFileMgr()
    : LanguageFileMgr (juce::File::getCurrentWorkingDirectory().getChildFile (getDocumentPath()))
{
}

LanguageFileMgr::LanguageFileMgr (const juce::File& languageFolder) : folder (languageFolder)
{
    // The member starts as LANGUAGE_NONE, so this counts as a change and opens the English file
    // during construction.
    SetLanguage (LANGUAGE_ENGLISH);
}

LanguageFileMgr::~LanguageFileMgr()
{
    // Clears the singleton's pointer, which would otherwise still refer to the destroyed object.
    clearSingletonInstance();
}

void LanguageFileMgr::SetPromptStrings (const STRING_VALUE_LIST* keys, const STRING_VALUE_LIST* defaults)
{
    keyTable = keys;
    defaultTable = defaults;
}

void LanguageFileMgr::SetLanguage (LANGUAGE_OPTION newLanguage)
{
    if (newLanguage == language)
        return;

    language = newLanguage;
    languageFile.reset();
    OpenFile();
}

bool LanguageFileMgr::GetPromptString (int id, juce::String& text) const
{
    if (keyTable == nullptr || defaultTable == nullptr)
        return false;

    const auto key = GetStringByValue (keyTable, id);
    const auto fallback = GetStringByValue (defaultTable, id);
    // An id needs a row with text in both tables; the built-in text alone is not enough.
    if (key.isEmpty() || fallback.isEmpty() || languageFile == nullptr)
        return false;

    const auto found = languageFile->find (key);
    text = found != languageFile->end() ? found->second : fallback;
    return text.isNotEmpty();
}

void LanguageFileMgr::OpenFile()
{
    juce::String path;
    GetLanguageFileDirectory (path);
    const juce::File directory (path);

    auto name = GetStringByValue (g_languageFileName, language);
    if (name.isEmpty())
        name = juce::String ("default") + ".lngml";

    if (! directory.isDirectory())
        directory.createDirectory();

    // The framework's properties file in its XML form: <PROPERTIES><VALUE name="KEY" val="text"/>...
    auto entries = std::make_unique<std::unordered_map<juce::String, juce::String>>();
    juce::MemoryBlock text;
    if (ReadFileBounded (directory.getChildFile (name), kMaxOutsideXmlBytes, text))
        if (auto root = SafeXmlReader::Parse (text);
            root != nullptr && root->getTagName().equalsIgnoreCase ("PROPERTIES"))
        {
            entries->reserve ((size_t) root->getNumChildElements());
            // When a key occurs twice, the later entry replaces the earlier one.
            for (auto* value : root->getChildIterator())
                if (value->getTagName().equalsIgnoreCase ("VALUE") && value->getStringAttribute ("name").isNotEmpty())
                    entries->insert_or_assign (value->getStringAttribute ("name"), value->getStringAttribute ("val"));
        }

    // Assigned even when nothing was read: an empty map lets lookups fall back to the built-in
    // texts, while a null one makes them fail.
    languageFile = std::move (entries);
}

void LanguageFileMgr::GetLanguageFileDirectory (juce::String& path) const
{
    path = juce::File::addTrailingSeparator (folder.getFullPathName());
}
