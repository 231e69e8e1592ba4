/*
 * Shows the program's prompts through JUCE and holds the caller until the user has answered. The
 * three file and folder methods differ only in the mode they hand to Choose, which picks between
 * the desktop's chooser program and JUCE's own. The message boxes share one icon mapping, and the
 * wait cursor is switched only when its requested state changes.
 */
#include "ui/toolkit/JuceUserPrompt.h"

#include "ui/toolkit/desktop/HelperFileChooser.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // JUCE has no separate error icon, so error and warning share the warning one.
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

        // Reached only by a value that has no case above; it then shows no icon.
        return juce::MessageBoxIconType::NoIcon;
    }
} // namespace

void JuceUserPrompt::ShowAlert (Icon icon,
                                const juce::String& title,
                                const juce::String& text,
                                const juce::String& button)
{
    // This is the blocking form: it returns after the box is closed, so the caller can go on as if
    // the user has read it.
    juce::AlertWindow::showMessageBox (iconType (icon), title, text, button);
}

bool JuceUserPrompt::AskOkCancel (Icon icon,
                                  const juce::String& title,
                                  const juce::String& text,
                                  const juce::String& okButton,
                                  const juce::String& cancelButton)
{
    // True only for the OK button; closing the box in another way counts as cancel.
    return juce::AlertWindow::showOkCancelBox (iconType (icon), title, text, okButton, cancelButton);
}

bool JuceUserPrompt::ChooseFileToOpen (const juce::String& title,
                                       const juce::File& start,
                                       const juce::String& patterns,
                                       juce::File& result)
{
    return Choose (HelperFileChooser::MODE::open, title, start, patterns, result);
}

bool JuceUserPrompt::ChooseFileToSave (const juce::String& title,
                                       const juce::File& start,
                                       const juce::String& patterns,
                                       juce::File& result)
{
    return Choose (HelperFileChooser::MODE::save, title, start, patterns, result);
}

bool JuceUserPrompt::ChooseFolder (const juce::String& title, const juce::File& start, juce::File& result)
{
    // A folder has no file name to filter, so the patterns stay empty.
    return Choose (HelperFileChooser::MODE::folder, title, start, {}, result);
}

// The desktop's chooser where one is installed, through our own layer: the framework runs it without a modal
// state and moves the program's working folder. Without one, the framework's own chooser.
bool JuceUserPrompt::Choose (HelperFileChooser::MODE mode,
                             const juce::String& title,
                             const juce::File& start,
                             const juce::String& patterns,
                             juce::File& result)
{
    // FindProgram returns an empty juce::File when it finds no chooser, and that is the value
    // compared here.
    if (const auto program = HelperFileChooser::FindProgram(); program != juce::File())
        return HelperFileChooser::Choose (program, mode, title, start, patterns, result);

    // The last argument turns off the platform's native dialog, so JUCE draws its own browser.
    juce::FileChooser chooser (title, start, patterns, false);
    // Saving passes true so that JUCE asks before an existing file is overwritten. A mode that is
    // neither save nor folder opens a file.
    const bool chosen = mode == HelperFileChooser::MODE::save     ? chooser.browseForFileToSave (true)
                        : mode == HelperFileChooser::MODE::folder ? chooser.browseForDirectory()
                                                                  : chooser.browseForFileToOpen();
    // Leaving here on cancel keeps the caller's result as it was.
    if (! chosen)
        return false;

    result = chooser.getResult();
    return true;
}

void JuceUserPrompt::SetWaitCursor (bool show)
{
    // Calls are not counted: two calls with true are ended by a single call with false, so nested
    // users share one state.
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
