/*
 * Shows a component that its caller owns in a modal dialog window; ExitDialogOf, called while that
 * dialog runs, sets the value RunModal returns.
 */
#include "ui/update/UpdatePanelPresenter.h"

int UpdatePanelPresenter::RunModal (juce::Component& panel, const juce::String& title, juce::Component* centreAround)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colours::lightgrey;
    options.content.setNonOwned (&panel);
    options.componentToCentreAround = centreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    return options.runModal();
}

void UpdatePanelPresenter::ExitDialogOf (juce::Component& panel, int result)
{
    // The search climbs through the parents, so a panel nested deeper is found too.
    if (auto* dialog = panel.findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (result);
}
