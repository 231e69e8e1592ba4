/*
 * Checks the tables that tie each prompt id to its language file key and to its built-in text.
 * Small helpers list the ids of a table and build the expected row orders, so a lost, repeated or
 * moved row fails the comparison. A second test compares selected keys and texts word for word
 * through the lookup function.
 */
#include "ui/toolkit/prompts/PromptStrings.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // The table must end with a row whose value is -1; that row stops the walk and is not part of
    // the result.
    std::vector<int> Ids (const STRING_VALUE_LIST* table)
    {
        std::vector<int> ids;
        for (auto* row = table; row->value != -1; ++row)
            ids.push_back (row->value);
        return ids;
    }

    // Both ends are included, so Range (0, 3) gives 0, 1, 2, 3; a first id above the last gives an
    // empty list.
    std::vector<int> Range (int first, int last)
    {
        std::vector<int> ids;
        for (int id = first; id <= last; ++id)
            ids.push_back (id);
        return ids;
    }

    // Keeps the order of the parts and any duplicates, so the comparison below is strict about
    // both.
    std::vector<int> Join (std::initializer_list<std::vector<int>> parts)
    {
        std::vector<int> all;
        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());
        return all;
    }
} // namespace

TEST (PromptStrings, BothTablesHoldEachOfThe111IdsOnceInTheirOwnRowOrder)
{
    // 4 + 6 + 2 + 99 ids make 111, with 4 and 5 standing after 11.
    const auto keyOrder = Join ({ Range (0, 3), Range (6, 11), { 4, 5 }, Range (12, 110) });
    // The same 111 ids, but here 32 stands after 72: 4 + 6 + 2 + 20 + 40 + 1 + 38.
    const auto textOrder =
        Join ({ Range (0, 3), Range (6, 11), { 4, 5 }, Range (12, 31), Range (33, 72), { 32 }, Range (73, 110) });

    EXPECT_EQ (Ids (g_promptKeyString), keyOrder);
    EXPECT_EQ (Ids (g_promptDefaultString), textOrder);
    // The ids fill rows 0 to 110, so index 111 is the closing row, which must carry an empty text
    // and not a null pointer.
    EXPECT_STREQ (g_promptKeyString[111].text, "");
    EXPECT_STREQ (g_promptDefaultString[111].text, "");

    std::set<juce::String> keys;
    // insert reports false for a key already in the set, so two ids sharing one key fail here.
    for (auto* row = g_promptKeyString; row->value != -1; ++row)
        EXPECT_TRUE (keys.insert (row->text).second) << row->text;
}

TEST (PromptStrings, KeysAndTextsStandAsLanguageFilesKnowThem)
{
    struct Row
    {
        int id;
        const char* key;
        const char* text;
    };
    // The keys must match letter for letter, odd spellings included, because a language file's
    // entry is found by its exact key.
    const Row rows[] = {
        { 0, "PROMT_BYPASS_MODE_TITLE", "Bypass/Engage" },
        { 5, "PROMPT_REPLACE_PRESET",
          "Are you sure you want to replace preset (<number>) \"<name>\" with \"<name2>\"?" },
        { 8, "PROMPT_OK", "OK" },
        { 11, "PROMPT_BLOCK_DEFINITIONS",
          "Reading Block Definitions.\n\nThis occurs only when saved definitions do not match those in the connected "
          "device.\n" },
        { 30, "PROMPT_FILE_IMPORT_WARN_WRONG_MODEL",
          "Unable to import.\nThe selected file contains data for the <QORMODEL> and is not compatible with this "
          "firmware." },
        { 32, "PROMPT_FILE_IMPORT_WARN_USE_BROWSER",
          "Please use the Brek-Manage Browser to import bank files or non-sysex related files." },
        { 71, "PROMPT_MANAGER_WARN_PRESET_BUNDLE_BKMPRESETS",
          "You are importing one or more Preset-Cab Bundles.\n\nBrek-Mange:Presets ignores bundled Cabs.\n\nTo import "
          "the Bundle's Preset data, please use the Brek-Manage Browser.\n\nTo import complete bundles, please use the "
          "IMPORT button in the main XJ5-Edit Window." },
        { 88, "PROMPT_PAUSE_COMM_BLOCK2",
          "Pausing XJ5-Edit allows you to operate the front panel or footswitches of a\nconnected XJ5 without audio "
          "gaps or page flips sometimes caused by the editor.\nXJ5-Edit will refresh when you un-pause." },
        { 110, "PRESET_FOOTSWITCHES_WARN_GLOBAL_MODE",
          "You must disable Global mode before assigning a Per-Preset effect to this footswitch." },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (GetStringByValue (g_promptKeyString, row.id), juce::String (row.key)) << row.id;
        EXPECT_EQ (GetStringByValue (g_promptDefaultString, row.id), juce::String (row.text)) << row.id;
    }

    EXPECT_EQ (GetStringByValue (g_languageFileName, 1), "english.lngml");
    // A value without a row gives an empty string.
    EXPECT_EQ (GetStringByValue (g_languageFileName, 2), "");
}
