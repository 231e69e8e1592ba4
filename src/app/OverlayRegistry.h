#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The overlay dialogs in their fixed order, each with its own way of closing. While one is visible,
// pausing is refused and several views and commands hold back.
class OverlayRegistry
{
public:
    void Add (juce::Component* dialog, std::function<void()> hide);

    // The first dialog, in order, that exists and is visible; null when none is.
    juce::Component* GetVisibleModeDialog() const;
    bool IsModeDialogVisible() const { return GetVisibleModeDialog() != nullptr; }

    // Hides every visible one, in order, each with its own call.
    void CloseVisibleModeDialogs() const;

private:
    struct Entry
    {
        juce::Component* dialog;
        std::function<void()> hide;
    };

    std::vector<Entry> m_entries;
};
