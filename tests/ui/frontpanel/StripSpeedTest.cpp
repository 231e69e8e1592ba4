// The heartbeat hands its per-tick calls to the views 100 times a second: once the state is settled they
// must neither repaint nor rebuild menus.

#include "StripFixture.h"

#include "app/NullViews.h"
#include "support/gui/RepaintCounter.h"
#include "support/gui/TestWindow.h"

#include <gtest/gtest.h>

namespace
{
    using TestGui::RepaintCounter;

    struct StripSpeed : StripFixture
    {
        StripSpeed()
        {
            window.setBounds (0, 0, 1024, 646);
            window.addAndMakeVisible (strip);
            window.addAndMakeVisible (grid);
            window.addAndMakeVisible (editor);
            window.setCachedComponentImage (counter);
        }

        // One heartbeat tick as the main window hands it to the views.
        void heartbeat (bool connected)
        {
            tick();
            if (connected)
            {
                strip.SetMidiInLED (engine.QueryMidiInLED());
                strip.SetMidiOutLED (engine.QueryMidiOutLED());
                strip.SetTempoLED (engine.QueryTempoLED());
                strip.SetEditLED (manager.getEditFlag());
                grid.ProcessLoop();
                editor.ProcessLoop();
            }
            strip.UpdateMidiConnection (connected);
            grid.UpdateMidiConnection (connected);
            editor.UpdateMidiConnection (connected);
        }

        // Lets every asynchronous update that is due happen.
        static void letPaintsHappen()
        {
            TestGui::RunMessageLoopUntil ([] { return false; }, 300);
        }

        void resetCounts()
        {
            letPaintsHappen();
            counter->paints = 0;
            menuRebuilds = 0;
        }

        TestGui::TestWindow window { 1024, 646 };
        NullViews::GridEditor grid;
        NullViews::EffectEditor editor;
        RepaintCounter* counter = new RepaintCounter(); // owned by the window from the constructor on
    };
} // namespace

TEST_F (StripSpeed, AHundredTicksConnectedAndIdleThenDisconnectedRepaintAndRebuildNothing)
{
    connect();
    for (int i = 0; i < 20; ++i)
        heartbeat (true); // the LEDs of the connection's traffic go out
    resetCounts();

    for (int i = 0; i < 100; ++i)
        heartbeat (true);
    letPaintsHappen();
    EXPECT_EQ (counter->paints, 0);
    EXPECT_EQ (menuRebuilds, 0);

    heartbeat (false); // the change itself disables the controls once
    EXPECT_EQ (menuRebuilds, 1);
    resetCounts();

    for (int i = 0; i < 100; ++i)
        heartbeat (false);
    letPaintsHappen();
    EXPECT_EQ (counter->paints, 0);
    EXPECT_EQ (menuRebuilds, 0);

    // The count sees a change: a LED lit by traffic asks to be painted.
    strip.SetMidiInLED (true);
    letPaintsHappen();
    EXPECT_GT (counter->paints, 0);
}
