/*
 * Checks how a prompt's text is chosen between a language file and the built-in tables, and at
 * which moments the file is read. Each test builds a manager on a temporary folder, and most
 * install the key and text tables and then ask for texts by id. A language file is read at
 * construction or on a change of language, so a test has to write it before that step for it to
 * count.
 */
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "support/TempFolder.h"
#include "support/gui/ScopedProgramPrompts.h"
#include "ui/toolkit/prompts/PromptStrings.h"

#include <gtest/gtest.h>

namespace
{
    juce::StringPairArray Entries (std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        // False makes the keys case-sensitive, so "prompt_ok" is written to the file as given and
        // not taken for "PROMPT_OK".
        juce::StringPairArray entries (false);
        for (const auto& [key, text] : pairs)
            entries.set (key, text);
        return entries;
    }

    struct PromptCase
    {
        const char* what;
        juce::StringPairArray file; // nothing written when empty
        int id;
        bool found;
        // The text expected in the output argument; "untouched" means that the call must leave it
        // as it was.
        const char* text;
    };
} // namespace

TEST (LanguageFileMgr, TakesATextFromTheLanguageFileWhenItHoldsTheKeyElseTheBuiltInOne)
{
    const juce::StringPairArray none;
    // Id 8 is PROMPT_OK with the built-in text "OK". An empty entry in the file still wins over
    // the built-in text: the call reports false and clears the output, whereas an id outside the
    // table reports false and leaves the output alone.
    const std::vector<PromptCase> cases = {
        { "no file", none, 8, true, "OK" },
        { "override", Entries ({ { "PROMPT_OK", "Fine" } }), 8, true, "Fine" },
        { "line breaks kept", Entries ({ { "PROMPT_OK", "A\nB" } }), 8, true, "A\nB" },
        { "present but empty", Entries ({ { "PROMPT_OK", "" } }), 8, false, "" },
        { "key in another case", Entries ({ { "prompt_ok", "Fine" } }), 8, true, "OK" },
        { "other keys ignored", Entries ({ { "SOMETHING", "Else" } }), 7, true, "No" },
        { "odd key spelling", Entries ({ { "PROMT_BYPASS_MODE_TITLE", "By" } }), 0, true, "By" },
        { "id past the table", Entries ({ { "PROMPT_OK", "Fine" } }), 111, false, "untouched" },
        { "negative id", none, -1, false, "untouched" },
    };

    for (const auto& c : cases)
    {
        // A new folder for each case, so no file of an earlier case can be picked up.
        TempFolder temp;
        if (c.file.size() > 0)
        {
            ASSERT_TRUE (TestGui::WriteLanguageFile (temp.get().getChildFile ("english.lngml"), c.file));
        }

        // The file is already in place here, because the constructor reads it.
        LanguageFileMgr prompts (temp.get());
        prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);

        juce::String text ("untouched");
        EXPECT_EQ (prompts.GetPromptString (c.id, text), c.found) << c.what;
        EXPECT_EQ (text, juce::String (c.text)) << c.what;
    }
}

TEST (LanguageFileMgr, GivesNothingBeforeTheTablesAreInstalled)
{
    TempFolder temp;
    LanguageFileMgr prompts (temp.get());

    // The starting text shows that a failed call does not write to its output.
    juce::String text ("untouched");
    EXPECT_FALSE (prompts.GetPromptString (8, text));
    EXPECT_EQ (text, "untouched");
}

TEST (LanguageFileMgr, OpensTheFileOfEachNewLanguageOnceAndTheDefaultFileForOtherLanguages)
{
    TempFolder temp;
    const auto folder = temp.get().getChildFile ("Lang");
    LanguageFileMgr prompts (folder);
    prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);
    // The test itself does not create the folder; the manager has done so by now.
    EXPECT_TRUE (folder.isDirectory());

    juce::String path;
    prompts.GetLanguageFileDirectory (path);
    // The path ends with a separator, so a file name can be appended directly.
    EXPECT_EQ (path, folder.getFullPathName() + juce::File::getSeparatorString());

    // Both files are written after construction, so the manager has read neither of them yet.
    ASSERT_TRUE (
        TestGui::WriteLanguageFile (folder.getChildFile ("english.lngml"), Entries ({ { "PROMPT_YES", "Aye" } })));
    ASSERT_TRUE (
        TestGui::WriteLanguageFile (folder.getChildFile ("default.lngml"), Entries ({ { "PROMPT_YES", "Ja" } })));

    juce::String text;
    prompts.SetLanguage (LANGUAGE_ENGLISH); // already selected: the file read at construction stays
    EXPECT_TRUE (prompts.GetPromptString (6, text));
    EXPECT_EQ (text, "Yes");

    // The value 2 has no row in the table of language file names, so default.lngml is read and
    // gives "Ja".
    prompts.SetLanguage (static_cast<LANGUAGE_OPTION> (2));
    EXPECT_TRUE (prompts.GetPromptString (6, text));
    EXPECT_EQ (text, "Ja");

    // Returning to English is a change of language, so english.lngml is read now and "Aye"
    // replaces the earlier "Yes".
    prompts.SetLanguage (LANGUAGE_ENGLISH);
    EXPECT_TRUE (prompts.GetPromptString (6, text));
    EXPECT_EQ (text, "Aye");
}

TEST (LanguageFileMgr, AnUnreadableLanguageFileLeavesTheBuiltInTexts)
{
    const char* const unreadable[] = {
        "<PROPERTIES><VALUE name=\"PROMPT_OK\" val=\"Fine\"/>",                   // cut short
        "<PROPERTIES><VALUE name=\"PROMPT_OK\" val=\"<!--\"/><?x?></PROPERTIES>", // comment opener in a value
        "<!DOCTYPE P [<!ENTITY e \"&e;\">]><PROPERTIES><VALUE name=\"PROMPT_OK\" val=\"&e;\"/></PROPERTIES>",
        "<PROPERTIES><VALUE name=\"PROMPT_OK\" val=\"Fine\"/>&#x", // character reference cut by the end
        "<OTHER><VALUE name=\"PROMPT_OK\" val=\"Fine\"/></OTHER>", // another root
    };

    for (auto* content : unreadable)
    {
        TempFolder temp;
        ASSERT_TRUE (temp.get().getChildFile ("english.lngml").replaceWithText (content));

        LanguageFileMgr prompts (temp.get());
        prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);
        juce::String text;
        // True, because a built-in text counts as found; a rejected file behaves like an absent
        // one.
        EXPECT_TRUE (prompts.GetPromptString (8, text)) << content;
        EXPECT_EQ (text, "OK") << content;
    }
}

TEST (LanguageFileMgr, TheProgramsInstanceIsCreatedOnceAndNotAfterDeletion)
{
    auto* instance = LanguageFileMgr::getInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (LanguageFileMgr::getInstance(), instance);

    LanguageFileMgr::deleteInstance();
    // Asks without creating, since getInstance is the call that would make an instance.
    EXPECT_EQ (LanguageFileMgr::getInstanceWithoutCreating(), nullptr);
}
