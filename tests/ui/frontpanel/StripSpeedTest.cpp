// The heartbeat hands its per-tick calls to the views 100 times a second: once the state is settled they
// must neither repaint nor rebuild menus.

#include "StripFixture.h"

#include "support/gui/MessagePump.h"
#include "support/gui/NullViews.h"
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
            speedWindow.setBounds (0, 0, 1024, 646);
            speedWindow.addAndMakeVisible (strip);
            speedWindow.addAndMakeVisible (grid);
            speedWindow.addAndMakeVisible (editor);
            speedWindow.setCachedComponentImage (counter);
            // The display is shared with other tests: a window of theirs appearing or going under the pointer
            // would send this window a mouse enter, and a hovered button repaints. No test here uses the mouse.
            speedWindow.setInterceptsMouseClicks (false, false);

            // The window system's focus event for the new window may be taken in only after the views were
            // added (on a busy machine, after their first paint): the framework then hands the focus to the
            // first control that takes it, which repaints while counted. The window holds the focus itself
            // before anything is counted, so that event finds it given and moves nothing.
            speedWindow.setWantsKeyboardFocus (true);
            speedWindow.grabKeyboardFocus();
            EXPECT_TRUE (TestGui::RunMessageLoopUntil ([this] { return speedWindow.hasKeyboardFocus (false); }));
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

        // Lets every asynchronous update posted so far happen: the views here have no timers of their own, so
        // what is still to come is in the message queue. A repaint request counts as it is made.
        static void letPaintsHappen() { EXPECT_TRUE (TestGui::DispatchPendingMessages()); }

        void resetCounts()
        {
            letPaintsHappen();
            counter->paints = 0;
            menuRebuilds = 0;
        }

        // A re-read of the parameters that depend on a streamed knob position, as the effect editor starts
        // it ("Query Effect Subset Params"); the codes the strip was handed meanwhile.
        std::vector<int> requery()
        {
            struct Log : juce::ChangeListener
            {
                explicit Log (PresetManager& s) : sequencer (s) { sequencer.addChangeListener (this); }
                ~Log() override { sequencer.removeChangeListener (this); }
                void changeListenerCallback (juce::ChangeBroadcaster*) override
                {
                    codes.push_back (sequencer.getChangeCode (nullptr, nullptr));
                }
                PresetManager& sequencer;
                std::vector<int> codes;
            } log (manager);

            juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> dependents;
            dependents.add ({ 106, 1, 0, 0 });
            dependents.add ({ 106, 2, 0, 0 });
            EXPECT_TRUE (manager.QueryEffectMultiParameters (dependents));
            EXPECT_TRUE (settle());
            letPaintsHappen();
            return log.codes;
        }

        TestGui::TestWindow speedWindow { 1024, 646 };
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

    // Nor does the window system's focus event, however late it is taken in.
    speedWindow.getPeer()->handleFocusGain();
    letPaintsHappen();
    EXPECT_EQ (counter->paints, 0);

    // The count sees a change: a LED lit by traffic asks to be painted.
    strip.SetMidiInLED (true);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([this] { return counter->paints > 0; }));
}

TEST_F (StripSpeed, TheReReadOfDependentParametersRepaintsAndRebuildsOnlyWhereWhatTheStripShowsChanged)
{
    connect();
    requery(); // the first refresh shows what the connection read

    struct Case
    {
        const char* before;
        std::function<void()> change;
        std::function<bool()> shown;
        bool repaints;
        int rebuilds;
    } const cases[] = {
        { "nothing changed", [] {}, [] { return true; }, false, 0 },
        { "the device's panel chose scene 3, read with the block states",
          [this]
          {
              device.selectSceneOnPanel (2);
              EXPECT_TRUE (manager.QueryBlockStates());
              EXPECT_TRUE (settle());
          },
          [this] { return strip.GetSceneButton (2)->getToggleState(); }, true, 0 },
        { "the name field kept a rename the device never took",
          [this] { strip.GetPresetNameField()->setValue ("Not taken"); },
          [this]
          {
              juce::String name;
              manager.getCurrentPresetName (name);
              return strip.GetPresetNameField()->getValueText() == name;
          },
          true, 0 },
        { "a sequence that stopped on a time-out held the controls back", [this] { strip.HandleSequencerCode (28); },
          [this] { return strip.GetPresetButton (0)->isEnabled(); }, true, 1 },
    };

    for (const auto& c : cases)
    {
        c.change();
        EXPECT_EQ (c.shown(), ! c.repaints) << "before the re-read: " << c.before;
        resetCounts();
        const auto codes = requery();
        EXPECT_NE (std::find (codes.begin(), codes.end(), 66), codes.end()) << c.before;
        EXPECT_NE (std::find (codes.begin(), codes.end(), 67), codes.end()) << c.before;
        EXPECT_TRUE (c.shown()) << c.before;
        EXPECT_EQ (counter->paints > 0, c.repaints) << c.before << ": " << counter->paints;
        EXPECT_EQ (menuRebuilds, c.rebuilds) << c.before;
    }
}
