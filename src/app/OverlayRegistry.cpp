/*
 * Keeps dialogs in registration order and asks each for its visibility at the moment of the query,
 * caching nothing.
 */
#include "app/OverlayRegistry.h"

void OverlayRegistry::Add (juce::Component* dialog, std::function<void()> hide)
{
    m_entries.push_back ({ dialog, std::move (hide) });
}

juce::Component* OverlayRegistry::GetVisibleModeDialog() const
{
    for (const auto& entry : m_entries)
        if (entry.dialog != nullptr && entry.dialog->isVisible())
            return entry.dialog;

    return nullptr;
}

void OverlayRegistry::CloseVisibleModeDialogs() const
{
    // A hide function must not call Add, which could invalidate this loop's iterators.
    for (const auto& entry : m_entries)
        if (entry.dialog != nullptr && entry.dialog->isVisible())
            entry.hide();
}
