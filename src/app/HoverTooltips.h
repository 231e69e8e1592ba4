#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The components' tooltips, shown by a framework tooltip window that exists only while the pointer is over
// one of the program's windows. For as long as it exists, the framework's window looks for the pointer eight
// times a second and, as a global mouse listener, keeps the desktop's pointer timer running: in an idle program
// whose windows the pointer is nowhere near, that was work for nothing.
//
// The pointer's arrival is seen by listening to every window on the desktop; a window opened later is taken
// up when it gets the keyboard focus or when the pointer next leaves or enters one of the program's windows.
class HoverTooltips : private juce::MouseListener, private juce::FocusChangeListener, private juce::AsyncUpdater
{
public:
    explicit HoverTooltips (int delayMs);
    ~HoverTooltips() override;

    // The tooltip window while the pointer is over one of the program's windows, otherwise null.
    juce::TooltipWindow* GetWindow() const { return m_window.get(); }

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component*) override;
    void handleAsyncUpdate() override;

    void WatchWindows();
    // Creates or deletes the tooltip window for where the pointer is now.
    void FollowPointer();

    const int m_delayMs;
    std::unique_ptr<juce::TooltipWindow> m_window;
    std::vector<juce::Component::SafePointer<juce::Component>> m_watched;
};
