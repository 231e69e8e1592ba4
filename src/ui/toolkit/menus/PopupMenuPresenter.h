#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Every popup menu of the views and controls is shown through the presenter in force, so that tests can see
// what would open and answer for the user without a menu window or a modal loop. The default shows the
// framework's asynchronous menu. Message thread only.
class PopupMenuPresenter
{
public:
    // Receives the chosen item's id, or 0 when the menu was dismissed.
    using ResultCallback = std::function<void (int)>;

    virtual ~PopupMenuPresenter() = default;

    // Shows `menu` where `options` place it (a target component, a screen area or the mouse) and returns at
    // once; `onResult` is called later, on the message thread. Command items invoke their commands
    // themselves. Callers guard against their own deletion in `onResult`.
    virtual void Show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultCallback onResult);

    // The presenter in force; never null.
    static PopupMenuPresenter& get();

    // Installs `presenter` (not owned; null restores the default) and returns the previous one.
    static PopupMenuPresenter* install (PopupMenuPresenter* presenter);
};
