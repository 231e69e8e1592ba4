/*
 * Keeps the program's change-message wiring in one table and walks it both to connect and to
 * disconnect, so the two cover the same pairs. The caller's look-ups turn slots into objects. What
 * was actually wired is not recorded, so disconnecting has to find the same objects that
 * connecting found.
 */
#include "app/ContentLinks.h"

using S = ContentSlot;

// The size is fixed here and in the header. One row too many fails to compile, but one too few
// leaves a zeroed row, which reads as strip listening to strip.
const std::array<ContentLink, 26> g_contentLinks { {
    { S::gridEditor, S::strip },
    { S::gridEditor, S::effectEditor },
    { S::modifierDialog, S::effectEditor },
    { S::preferences, S::effectEditor },
    { S::tuner, S::effectEditor },
    { S::blockLibName, S::effectEditor },
    { S::sequencerDialog, S::effectEditor },
    { S::bankManager, S::gridEditor },
    { S::cabEasySetup, S::bankManager },
    { S::bundleSave, S::strip },
    { S::folderScan, S::bankManager },
    { S::rawTransfer, S::effectEditor },
    { S::mainWindow, S::strip },
    { S::mainWindow, S::gridEditor },
    { S::mainWindow, S::effectEditor },
    { S::mainWindow, S::modifierDialog },
    { S::mainWindow, S::bankManager },
    { S::mainWindow, S::preferences },
    { S::mainWindow, S::sequencerDialog },
    { S::sequencer, S::strip },
    { S::sequencer, S::gridEditor },
    { S::sequencer, S::effectEditor },
    { S::sequencer, S::modifierDialog },
    { S::sequencer, S::bankManager },
    { S::sequencer, S::preferences },
    { S::sequencer, S::commandTarget },
} };

namespace
{
    template <typename Action>
    void forEachLink (const std::function<juce::ChangeBroadcaster*(ContentSlot)>& broadcasterOf,
                      const std::function<juce::ChangeListener*(ContentSlot)>& listenerOf,
                      Action action)
    {
        // The look-ups run once per row, not once per slot: the sequencer, which broadcasts in
        // seven rows, is asked for seven times.
        for (const auto& link : g_contentLinks)
        {
            auto* broadcaster = broadcasterOf (link.broadcaster);
            auto* listener = listenerOf (link.listener);
            if (broadcaster != nullptr && listener != nullptr)
                action (*broadcaster, listener);
        }
    }
} // namespace

void ConnectContentLinks (const std::function<juce::ChangeBroadcaster*(ContentSlot)>& broadcasterOf,
                          const std::function<juce::ChangeListener*(ContentSlot)>& listenerOf)
{
    forEachLink (broadcasterOf, listenerOf, [] (auto& from, auto* to) { from.addChangeListener (to); });
}

// Call this while both ends can still be looked up: a link with a null end is skipped, and its
// listener would stay registered.
void DisconnectContentLinks (const std::function<juce::ChangeBroadcaster*(ContentSlot)>& broadcasterOf,
                             const std::function<juce::ChangeListener*(ContentSlot)>& listenerOf)
{
    forEachLink (broadcasterOf, listenerOf, [] (auto& from, auto* to) { from.removeChangeListener (to); });
}
