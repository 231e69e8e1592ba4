/*
 * Routes menu requests to the installed presenter, or to a built-in one that opens the menu
 * asynchronously.
 */
#include "ui/toolkit/menus/PopupMenuPresenter.h"

namespace
{
    PopupMenuPresenter* installed = nullptr;
} // namespace

void PopupMenuPresenter::Show (const juce::PopupMenu& menu,
                               const juce::PopupMenu::Options& options,
                               ResultCallback onResult)
{
    // showMenuAsync is not const, so a copy is shown.
    juce::PopupMenu shown (menu);
    shown.showMenuAsync (options,
                         [callback = std::move (onResult)] (int result)
                         {
                             // Calling an empty std::function would throw, so a caller may pass no
                             // callback.
                             if (callback != nullptr)
                                 callback (result);
                         });
}

PopupMenuPresenter& PopupMenuPresenter::get()
{
    static PopupMenuPresenter framework;
    return installed != nullptr ? *installed : framework;
}

PopupMenuPresenter* PopupMenuPresenter::install (PopupMenuPresenter* presenter)
{
    // A null result means the default was in force; passing the result back restores it.
    return std::exchange (installed, presenter);
}
