#include "ui/toolkit/JuceUserPrompt.h"

#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    juce::MessageBoxIconType iconType (UserPrompt::Icon icon)
    {
        switch (icon)
        {
            case UserPrompt::Icon::none: return juce::MessageBoxIconType::NoIcon;
            case UserPrompt::Icon::info: return juce::MessageBoxIconType::InfoIcon;
            case UserPrompt::Icon::question: return juce::MessageBoxIconType::QuestionIcon;
            case UserPrompt::Icon::warning:
            case UserPrompt::Icon::error: return juce::MessageBoxIconType::WarningIcon;
        }

        return juce::MessageBoxIconType::NoIcon;
    }
} // namespace

void JuceUserPrompt::ShowAlert (Icon icon,
                                const juce::String& title,
                                const juce::String& text,
                                const juce::String& button)
{
    juce::AlertWindow::showMessageBox (iconType (icon), title, text, button);
}

bool JuceUserPrompt::AskOkCancel (Icon icon,
                                  const juce::String& title,
                                  const juce::String& text,
                                  const juce::String& okButton,
                                  const juce::String& cancelButton)
{
    return juce::AlertWindow::showOkCancelBox (iconType (icon), title, text, okButton, cancelButton);
}

bool JuceUserPrompt::ChooseFileToOpen (const juce::String& title,
                                       const juce::File& start,
                                       const juce::String& patterns,
                                       juce::File& result)
{
    juce::FileChooser chooser (title, start, patterns);
    if (! chooser.browseForFileToOpen())
        return false;

    result = chooser.getResult();
    return true;
}

bool JuceUserPrompt::ChooseFileToSave (const juce::String& title,
                                       const juce::File& start,
                                       const juce::String& patterns,
                                       juce::File& result)
{
    juce::FileChooser chooser (title, start, patterns);
    if (! chooser.browseForFileToSave (true))
        return false;

    result = chooser.getResult();
    return true;
}

bool JuceUserPrompt::ChooseFolder (const juce::String& title, const juce::File& start, juce::File& result)
{
    juce::FileChooser chooser (title, start);
    if (! chooser.browseForDirectory())
        return false;

    result = chooser.getResult();
    return true;
}

void JuceUserPrompt::SetWaitCursor (bool show)
{
    if (show == waitCursorShown)
        return;

    waitCursorShown = show;

    // With our look and feel the cursor follows its one flag, which the command sequencer sets too.
    if (auto* lookAndFeel = dynamic_cast<QorLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        lookAndFeel->SetGlobalHourGlassCursor (show);
    else if (show)
        juce::MouseCursor::showWaitCursor();
    else
        juce::MouseCursor::hideWaitCursor();
}
