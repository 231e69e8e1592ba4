/*
 * Keeps one tooltip window alive while the pointer is over a component of this program and deletes
 * it otherwise. WatchWindows registers this object with the desktop's windows and their children.
 * The mouse and focus events then lead to FollowPointer, directly on an enter and through the
 * async update on an exit or a focus change.
 */
#include "app/HoverTooltips.h"

#include <algorithm>

HoverTooltips::HoverTooltips (int delayMs) : m_delayMs (delayMs)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    WatchWindows();
    FollowPointer();
}

HoverTooltips::~HoverTooltips()
{
    // The focus listener goes before the cancel, so a focus change cannot queue another update.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    cancelPendingUpdate();
    for (auto& window : m_watched)
        if (window != nullptr)
            window->removeMouseListener (this);
}

void HoverTooltips::mouseEnter (const juce::MouseEvent&)
{
    // At once: the tip's delay runs from the tooltip window's first look at the pointer.
    FollowPointer();
}

void HoverTooltips::mouseExit (const juce::MouseEvent&)
{
    // A move between two components sends the exit before the enter: the pointer is judged once both are in.
    triggerAsyncUpdate();
}

void HoverTooltips::globalFocusChanged (juce::Component*)
{
    triggerAsyncUpdate();
}

void HoverTooltips::handleAsyncUpdate()
{
    WatchWindows();
    FollowPointer();
}

void HoverTooltips::WatchWindows()
{
    // SafePointers turn null when their window is deleted; dropping them first keeps the list from
    // growing with every window ever opened.
    m_watched.erase (std::remove (m_watched.begin(), m_watched.end(), nullptr), m_watched.end());

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == nullptr || dynamic_cast<juce::TooltipWindow*> (window) != nullptr
            || std::find (m_watched.begin(), m_watched.end(), window) != m_watched.end())
            continue;
        window->addMouseListener (this, true);
        m_watched.emplace_back (window);
    }
}

void HoverTooltips::FollowPointer()
{
    const bool overOurs = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() != nullptr;
    if (overOurs && m_window == nullptr)
        m_window = std::make_unique<juce::TooltipWindow> (nullptr, m_delayMs);
    else if (! overOurs)
        m_window.reset();
}
