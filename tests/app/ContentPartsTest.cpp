/*
 * Checks three separate pieces of the main content: the placing of a progress bar in an area, the
 * registry that finds and closes open dialogs, and the table of links between change broadcasters
 * and listeners. Each test builds its own objects and shares no state with the others. Plain
 * components, broadcasters and counting listeners stand in for the real views, so no window is
 * opened.
 */
#include "app/ContentLinks.h"
#include "app/OverlayRegistry.h"
#include "app/Xj5ContentComponent.h"

#include <gtest/gtest.h>

#include <map>

TEST (ProgressBarCentring, KeepsTheBarWithinTheAreaAndNoLargerThanItsDefault)
{
    // Only the size, 768 by 20, shows up in the expected results; the position does not.
    const juce::Rectangle<int> defaultBounds { 128, 623, 768, 20 };
    struct Case
    {
        juce::Rectangle<int> area, expected;
    };
    // The left edge stays that of the area even when the area is wider than the bar. In the second
    // case the top is 100 + (60 - 20) / 2 = 120; in the third, 50 + 0.5 becomes 51.
    const Case cases[] = {
        { { 10, 100, 400, 10 }, { 10, 100, 400, 10 } },  // smaller than the bar both ways
        { { 10, 100, 1000, 60 }, { 10, 120, 768, 20 } }, // larger: default size, centred vertically
        { { 0, 50, 768, 21 }, { 0, 51, 768, 20 } },      // half a pixel rounds to the nearest
        { { 5, 7, 300, 20 }, { 5, 7, 300, 20 } },        // exactly the bar's height
        { { 5, 7, 0, 0 }, { 5, 7, 0, 0 } },              // an empty area
    };

    for (const auto& c : cases)
        EXPECT_EQ (Xj5ContentComponent::CenterWithinBounds (c.area, defaultBounds), c.expected) << c.area.toString();
}

TEST (OverlayRegistry, FindsTheFirstVisibleDialogInOrderAndClosesEveryVisibleOne)
{
    // Components start out invisible. They and the record below are declared before the registry,
    // so what the callbacks capture by reference outlives it.
    juce::Component picker, preferences, tuner;
    std::vector<juce::String> hidden;
    OverlayRegistry overlays;
    overlays.Add (&picker,
                  [&]
                  {
                      hidden.push_back ("picker");
                      picker.setVisible (false);
                  });
    // A dialog that does not exist: the entry must be passed over and its callback never run.
    overlays.Add (nullptr, [&] { hidden.push_back ("missing"); });
    overlays.Add (&preferences,
                  [&]
                  {
                      hidden.push_back ("preferences");
                      preferences.setVisible (false);
                  });
    overlays.Add (&tuner,
                  [&]
                  {
                      hidden.push_back ("tuner");
                      tuner.setVisible (false);
                  });

    EXPECT_FALSE (overlays.IsModeDialogVisible());

    // Shown in the reverse of the order they were added, so the answer below proves that
    // registration order decides.
    tuner.setVisible (true);
    preferences.setVisible (true);
    EXPECT_EQ (overlays.GetVisibleModeDialog(), &preferences);

    overlays.CloseVisibleModeDialogs();
    // The picker was not visible, so its callback must not have run.
    EXPECT_EQ (hidden, (std::vector<juce::String> { "preferences", "tuner" }));
    EXPECT_FALSE (overlays.IsModeDialogVisible());
}

TEST (ContentLinks, WiresEveryLinkWhoseEndsExistAndUndoesThemAll)
{
    struct Counting : juce::ChangeListener
    {
        int delivered = 0;
        // Called directly by the synchronous send, so the counts are ready without a message loop.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++delivered; }
    };

    // A map creates its entries in place and never moves them, so the pointers handed out by the
    // lookups below stay valid.
    std::map<ContentSlot, juce::ChangeBroadcaster> broadcasters;
    std::map<ContentSlot, Counting> listeners;
    for (const auto& link : g_contentLinks)
    {
        broadcasters[link.broadcaster];
        listeners[link.listener];
    }

    // The tuner does not exist: its link is skipped.
    auto broadcasterOf = [&] (ContentSlot slot) -> juce::ChangeBroadcaster*
    { return slot == ContentSlot::tuner ? nullptr : &broadcasters[slot]; };
    auto listenerOf = [&] (ContentSlot slot) -> juce::ChangeListener* { return &listeners[slot]; };
    // Returns the slots reached since the last call and resets their counters. Several deliveries
    // to one listener still read as 1.
    auto deliveries = [&]
    {
        std::map<ContentSlot, int> result;
        for (auto& [slot, listener] : listeners)
            if (std::exchange (listener.delivered, 0) > 0)
                result[slot] = 1;
        return result;
    };

    ConnectContentLinks (broadcasterOf, listenerOf);

    broadcasters[ContentSlot::sequencer].sendSynchronousChangeMessage();
    EXPECT_EQ (deliveries(), (std::map<ContentSlot, int> { { ContentSlot::strip, 1 },
                                                           { ContentSlot::gridEditor, 1 },
                                                           { ContentSlot::effectEditor, 1 },
                                                           { ContentSlot::modifierDialog, 1 },
                                                           { ContentSlot::bankManager, 1 },
                                                           { ContentSlot::preferences, 1 },
                                                           { ContentSlot::commandTarget, 1 } }));

    broadcasters[ContentSlot::mainWindow].sendSynchronousChangeMessage();
    EXPECT_EQ (deliveries(), (std::map<ContentSlot, int> { { ContentSlot::strip, 1 },
                                                           { ContentSlot::gridEditor, 1 },
                                                           { ContentSlot::effectEditor, 1 },
                                                           { ContentSlot::modifierDialog, 1 },
                                                           { ContentSlot::bankManager, 1 },
                                                           { ContentSlot::preferences, 1 },
                                                           { ContentSlot::sequencerDialog, 1 } }));

    // The lookup gave null for the tuner, so this broadcaster was never connected; the one
    // delivery expected comes from cabEasySetup.
    broadcasters[ContentSlot::tuner].sendSynchronousChangeMessage();
    broadcasters[ContentSlot::cabEasySetup].sendSynchronousChangeMessage();
    EXPECT_EQ (deliveries(), (std::map<ContentSlot, int> { { ContentSlot::bankManager, 1 } }));

    // Needs the same lookups as the connecting call, so that the same pairs are taken apart.
    DisconnectContentLinks (broadcasterOf, listenerOf);
    for (auto& [slot, broadcaster] : broadcasters)
        broadcaster.sendSynchronousChangeMessage();
    // The previous read reset the counters, so a delivery seen here would come from a link left
    // behind.
    EXPECT_TRUE (deliveries().empty());
}
