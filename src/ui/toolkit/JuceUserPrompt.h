#pragma once

#include "device/model/prompts/UserPrompt.h"

// The program's prompts: the framework's modal alert boxes, native file choosers and wait cursor.
class JuceUserPrompt : public UserPrompt
{
public:
    void
    ShowAlert (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button) override;
    bool AskOkCancel (Icon icon,
                      const juce::String& title,
                      const juce::String& text,
                      const juce::String& okButton,
                      const juce::String& cancelButton) override;
    bool ChooseFileToOpen (const juce::String& title,
                           const juce::File& start,
                           const juce::String& patterns,
                           juce::File& result) override;
    bool ChooseFileToSave (const juce::String& title,
                           const juce::File& start,
                           const juce::String& patterns,
                           juce::File& result) override;
    bool ChooseFolder (const juce::String& title, const juce::File& start, juce::File& result) override;
    void SetWaitCursor (bool show) override;

private:
    bool waitCursorShown = false;
};
