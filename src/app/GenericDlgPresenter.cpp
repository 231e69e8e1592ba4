/*
 * Keeps the choice of presenter in one pointer and supplies the default, which runs the box in a
 * modal dialog window.
 */
#include "app/GenericDlgPresenter.h"

namespace
{
    // Null means that the fallback in get() serves; otherwise whoever installed the presenter
    // keeps it alive until it is replaced.
    GenericDlgPresenter* installed = nullptr;
}

void GenericDlgPresenter::Show (const REQUEST& request,
                                std::unique_ptr<GenericDialogContent> box,
                                juce::Component* owner)
{
    // The window owns the box: the framework's one-call modal dialog would leave it behind.
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = request.title;
    // Ownership passes from box to the options here, so box is null from this line on.
    options.content.setOwned (box.release());
    options.componentToCentreAround = owner;
    options.dialogBackgroundColour = juce::Colours::lightgrey;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.runModal();
}

GenericDlgPresenter& GenericDlgPresenter::get()
{
    static GenericDlgPresenter fallback;
    return installed != nullptr ? *installed : fallback;
}

GenericDlgPresenter* GenericDlgPresenter::install (GenericDlgPresenter* presenter)
{
    auto* previous = installed;
    installed = presenter;
    return previous;
}
