#pragma once

#include "support/TempFolder.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"

namespace TestGui
{
    // Writes a language file as the framework's properties file does: <PROPERTIES><VALUE name= val=/>...
    inline bool WriteLanguageFile (const juce::File& file, const juce::StringPairArray& entries)
    {
        juce::XmlElement root ("PROPERTIES");
        for (const auto& key : entries.getAllKeys())
        {
            auto* value = root.createNewChildElement ("VALUE");
            value->setAttribute ("name", key);
            value->setAttribute ("val", entries[key]);
        }
        return root.writeTo (file);
    }

    // The program's prompt source (LanguageFileMgr::getInstance) for the life of the object: the built-in
    // texts, overridden by `languageFile` entries when given. The program may make its own instance only
    // once per process, so a test installs this one instead and runs in any order with the others; the
    // previous instance, if any, is put back afterwards.
    class ScopedProgramPrompts
    {
    public:
        explicit ScopedProgramPrompts (const juce::StringPairArray& languageFile = {})
            : m_prompts (WithLanguageFile (m_folder.get(), languageFile))
        {
            m_prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);
            m_previous = LanguageFileMgr::singletonHolder.instance.exchange (&m_prompts);
        }

        ~ScopedProgramPrompts()
        {
            auto* installed = &m_prompts;
            LanguageFileMgr::singletonHolder.instance.compare_exchange_strong (installed, m_previous);
        }

        LanguageFileMgr& get() { return m_prompts; }

        ScopedProgramPrompts (const ScopedProgramPrompts&) = delete;
        ScopedProgramPrompts& operator= (const ScopedProgramPrompts&) = delete;

    private:
        static const juce::File& WithLanguageFile (const juce::File& folder, const juce::StringPairArray& entries)
        {
            if (entries.size() > 0)
                WriteLanguageFile (folder.getChildFile ("english.lngml"), entries);
            return folder;
        }

        TempFolder m_folder;
        LanguageFileMgr m_prompts;
        LanguageFileMgr* m_previous = nullptr;
    };
} // namespace TestGui
