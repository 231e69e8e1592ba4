/*
 * Declares the JUCE-backed implementation of UserPrompt, whose only state is whether the wait
 * cursor was last asked for. The choosers return their pick through result and tell by the return
 * value whether there is one.
 */
#pragma once

#include "device/model/prompts/UserPrompt.h"
#include "ui/toolkit/desktop/HelperFileChooser.h"

// The program's prompts: the framework's modal alert boxes, the desktop's file chooser (the framework's own
// where the desktop has none) and the wait cursor.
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
    // Common path of the three choosers. It is static because it needs no state of the object.
    static bool Choose (HelperFileChooser::MODE mode,
                        const juce::String& title,
                        const juce::File& start,
                        const juce::String& patterns,
                        juce::File& result);

    // The last state passed to SetWaitCursor, which lets a repeated request return at once. It
    // starts false, so a first call to hide does nothing.
    bool waitCursorShown = false;
};
