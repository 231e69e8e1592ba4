/*
 * Checks the overlay shown while communications are paused: where its box is placed, which keys
 * and clicks resume, what a lost connection does, and how it is drawn. A request to resume travels
 * from the overlay through the command manager to PauseTarget, which merely counts its runs. Tests
 * read that count through runsAfterDelivery(), so a request still waiting in the message queue is
 * counted too.
 */
#include "ui/frontpanel/PausedCommContent.h"

#include "EmbeddedSkin.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"

#include <gtest/gtest.h>

namespace
{
    // Records every run of the pause toggle; `enabled` is what the command target reports.
    struct PauseTarget : juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (PausedCommContent::pauseCommand); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo ("Pause Communications", {}, "Settings", 0);
            // JUCE asks for this information again before it performs a command, so a test can
            // flip `enabled` midway without registering the command anew.
            info.setActive (enabled);
            juce::ignoreUnused (id);
        }
        bool perform (const InvocationInfo&) override
        {
            ++runs;
            return true;
        }

        bool enabled = true;
        int runs = 0;
    };

    struct PausedOverlay : ::testing::Test
    {
        // Naming a first target makes the manager go straight to `target` instead of searching
        // from the focused component, so the tests do not depend on keyboard focus.
        PausedOverlay()
        {
            commands.registerAllCommandsForTarget (&target);
            commands.setFirstCommandTarget (&target);
            overlay.SetApplicationCommandManager (&commands);
        }

        // Needed before a check for zero runs as well: without the dispatch, a wrongly posted
        // command would still be pending and go unseen.
        int runsAfterDelivery()
        {
            TestGui::DispatchPendingMessages();
            return target.runs;
        }

        // The overlay is given a pointer to `commands`, which in turn points to `target`. Declared
        // in this order, both outlive the overlay.
        PauseTarget target;
        juce::ApplicationCommandManager commands;
        PausedCommContent overlay { &FrontPanelTests::EmbeddedSkin() };
    };
} // namespace

TEST (PausedOverlayBox, ASkinBoxAtTheOriginIsCentredWithHalvesRoundedToEven)
{
    struct Case
    {
        juce::Rectangle<int> skinBox, overlay, expected;
    };
    // The first box is plainly centred: (1024 - 400) / 2 = 312 and (646 - 200) / 2 = 223. In the
    // last two a single coordinate other than zero is enough for the skin's own position to be
    // kept on both axes.
    const Case cases[] = {
        { { 0, 0, 400, 200 }, { 0, 0, 1024, 646 }, { 312, 223, 400, 200 } },
        { { 0, 0, 401, 201 }, { 0, 0, 1024, 646 }, { 312, 222, 401, 201 } }, // 311.5 -> 312, 222.5 -> 222
        { { 0, 0, 403, 200 }, { 0, 0, 1024, 647 }, { 310, 224, 403, 200 } }, // 310.5 -> 310, 223.5 -> 224
        { { 10, 0, 400, 200 }, { 0, 0, 1024, 646 }, { 10, 0, 400, 200 } },
        { { 0, 20, 400, 200 }, { 0, 0, 1024, 646 }, { 0, 20, 400, 200 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PausedCommContent::PlaceBox (c.skinBox, c.overlay), c.expected) << c.skinBox.toString();
}

TEST_F (PausedOverlay, CoversTheDesignAreaWithTheSkinsBoxCentred)
{
    EXPECT_EQ (overlay.GetContentPosition(), juce::Rectangle<int> (0, 0, 1024, 646));
    EXPECT_EQ (overlay.GetDialogBounds(), juce::Rectangle<int> (302, 243, 420, 160)); // 323 - 80
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (PausedOverlay, SpaceResumesButReturnAndEscapeDoNot)
{
    // False means the key was not consumed, so JUCE can offer it to the parent components.
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (runsAfterDelivery(), 0);

    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (runsAfterDelivery(), 1);
}

TEST_F (PausedOverlay, APressInTheBoxResumesAndAPressOnTheDimmedAreaDoesNot)
{
    TestGui::TestWindow window (1024, 646);
    window.addAndMakeVisible (overlay);
    overlay.ShowOverlay (true);

    // The box starts at (302, 243), so (20, 20) is on the dimmed area, while the centre used below
    // is (512, 323).
    TestGui::Click (overlay, { 20, 20 });
    EXPECT_EQ (runsAfterDelivery(), 0);

    TestGui::Click (overlay, overlay.GetDialogBounds().getCentre());
    EXPECT_EQ (runsAfterDelivery(), 1);
}

TEST_F (PausedOverlay, ALostConnectionAsksForTheToggleWhichADisabledCommandRefuses)
{
    overlay.ShowOverlay (true);

    overlay.UpdateMidiConnection (true);
    EXPECT_EQ (runsAfterDelivery(), 0);

    // The refused request is not kept: after enabling, the count goes to 1 and not 2, and only
    // once the lost connection is reported again.
    target.enabled = false;
    overlay.UpdateMidiConnection (false);
    EXPECT_EQ (runsAfterDelivery(), 0);

    target.enabled = true;
    overlay.UpdateMidiConnection (false);
    EXPECT_EQ (runsAfterDelivery(), 1);

    // Once hidden, the overlay no longer reacts to a lost connection, although the command is
    // still enabled.
    overlay.ShowOverlay (false);
    overlay.UpdateMidiConnection (false);
    EXPECT_EQ (runsAfterDelivery(), 1);
}

TEST_F (PausedOverlay, DrawsTheDimmedLayerAndTheBoxWithBothTexts)
{
    overlay.ShowOverlay (true);
    const auto image = TestGui::PaintComponent (overlay, 1024, 646);
    TestGui::WriteScreenshot (image, "frontpanel-paused-overlay");

    const auto box = overlay.GetDialogBounds();
    // Looks 10 pixels inside the box's edges for something nearly opaque, above 200 of 255. The
    // next check compares a pixel near the box's top edge with one on the dimmed layer.
    EXPECT_GT (TestGui::LargestAlpha (image, box.reduced (10)), 200);
    EXPECT_NE (image.getPixelAt (box.getCentreX(), box.getY() + 2), image.getPixelAt (5, 5));
}
