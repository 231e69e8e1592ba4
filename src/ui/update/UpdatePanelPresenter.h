#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts the update check's information panel in front of the user as a modal dialog. The program uses the
// framework's dialog window; tests answer in its place, so none of them blocks.
class UpdatePanelPresenter
{
public:
    virtual ~UpdatePanelPresenter() = default;

    // Runs `panel` (not owned) in a modal dialog titled `title`, centred around `centreAround` or on the
    // screen; the value the dialog ended with (1 OK, 0 Cancel or Escape).
    virtual int RunModal (juce::Component& panel, const juce::String& title, juce::Component* centreAround);

    // The dialog window that holds `panel`, ended with `result`; nothing when it is in none.
    static void ExitDialogOf (juce::Component& panel, int result);
};
