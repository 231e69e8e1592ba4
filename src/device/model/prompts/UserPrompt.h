#pragma once

#include <juce_core/juce_core.h>

// Everything the program asks of the user or shows to them outside its views: alerts, confirmations,
// file choosers and the wait cursor. The program installs the framework's modal boxes at start; tests
// install scripted answers. With nothing installed, prompts are logged and take their default answer,
// so code below the views never needs a display.
class UserPrompt
{
public:
    enum class Icon
    {
        none,
        info,
        question,
        warning,
        error
    };

    virtual ~UserPrompt() = default;

    // A modal message with one button.
    virtual void ShowAlert (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button);

    // A modal confirmation; true for OK.
    virtual bool AskOkCancel (Icon icon,
                              const juce::String& title,
                              const juce::String& text,
                              const juce::String& okButton,
                              const juce::String& cancelButton);

    // File choosers; false when the user cancelled. `patterns` is a wildcard list such as "*.syx;*.dat".
    virtual bool ChooseFileToOpen (const juce::String& title,
                                   const juce::File& start,
                                   const juce::String& patterns,
                                   juce::File& result);
    virtual bool ChooseFileToSave (const juce::String& title,
                                   const juce::File& start,
                                   const juce::String& patterns,
                                   juce::File& result);
    virtual bool ChooseFolder (const juce::String& title, const juce::File& start, juce::File& result);

    // The busy cursor over the whole program while a device operation runs.
    virtual void SetWaitCursor (bool show);

    // The prompt in force; never null.
    static UserPrompt& get();

    // Installs `prompt` (not owned; null restores the logging default) and returns the previous one.
    static UserPrompt* install (UserPrompt* prompt);
};
