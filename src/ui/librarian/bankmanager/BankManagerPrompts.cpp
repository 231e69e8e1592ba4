/*
 * Resolves a prompt number to text without creating the language file manager, so a call before
 * that exists gets the built-in string.
 */
#include "BankManagerPrompts.h"

#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"

juce::String BankManagerPrompt (int id)
{
    juce::String text;
    if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating();
        prompts != nullptr && prompts->GetPromptString (id, text))
        return text;

    return GetStringByValue (g_promptDefaultString, id);
}
