/*
 * Supplies the fallback prompt, which logs messages and declines questions, and holds the pointer
 * to the prompt that replaces it.
 */
#include "device/model/prompts/UserPrompt.h"

#include <atomic>

namespace
{
    UserPrompt loggingDefault;
    std::atomic<UserPrompt*> installed { nullptr };
} // namespace

void UserPrompt::ShowAlert (Icon, const juce::String& title, const juce::String& text, const juce::String&)
{
    juce::Logger::writeToLog (title + ": " + text);
}

bool UserPrompt::AskOkCancel (
    Icon, const juce::String& title, const juce::String& text, const juce::String&, const juce::String&)
{
    juce::Logger::writeToLog (title + ": " + text + " (cancelled: no one to ask)");
    return false;
}

bool UserPrompt::ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&, juce::File&)
{
    // The result argument stays untouched, as the false return tells the caller.
    return false;
}

bool UserPrompt::ChooseFileToSave (const juce::String&, const juce::File&, const juce::String&, juce::File&)
{
    return false;
}

bool UserPrompt::ChooseFolder (const juce::String&, const juce::File&, juce::File&)
{
    return false;
}

void UserPrompt::SetWaitCursor (bool) {}

UserPrompt& UserPrompt::get()
{
    // Loaded once, so the null test and the dereference use the same pointer even if another
    // thread installs meanwhile.
    auto* prompt = installed.load();
    return prompt != nullptr ? *prompt : loggingDefault;
}

UserPrompt* UserPrompt::install (UserPrompt* prompt)
{
    // Swaps in one step; passing the returned pointer back later restores the earlier prompt, null
    // included.
    return installed.exchange (prompt);
}
