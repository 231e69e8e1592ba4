/*
 * Drives a TunerContent against a stepped engine and a simulated device, and checks traffic in
 * both directions. Opening and closing the view queue controller messages, which the tests read
 * back from the device's log. Readings broadcast by the device reach the engine in pass() and the
 * view in ProcessLoop(), and come out as note text, string text and bar position. The geometry and
 * the text tables are checked without opening the view.
 */
#include "ui/frontpanel/TunerContent.h"

#include "EmbeddedSkin.h"
#include "device/protocol/QORMidiProcessing.h"
#include "support/EngineFixture.h"
#include "support/gui/Screenshot.h"

#include <gtest/gtest.h>

namespace
{
    // The embedded skin's geometry: centre box (504, 317, 16, 52); bars 3 by 40 at y 323, 1 apart.
    constexpr int barTop = 323, barWidth = 3, barHeight = 40, step = 4;

    struct Tuner : EngineFixture
    {
        // The engine lets go of what the tuner queued before the tuner goes.
        ~Tuner() override { engine.stopProcessing(); }

        // The controller messages the device heard, as (channel, controller, value).
        std::vector<std::array<int, 3>> controllersHeard() const
        {
            // The device's log is read from its start, not from the last call, so a test's
            // expected list grows with every message sent.
            std::vector<std::array<int, 3>> heard;
            for (const auto& message : device.received())
                if (message.isController())
                    heard.push_back (
                        { message.getChannel(), message.getControllerNumber(), message.getControllerValue() });
            return heard;
        }

        void tick()
        {
            // The engine goes first, so a reading the device has just sent is there when the view
            // looks for it in the same tick.
            pass();
            tuner.ProcessLoop();
        }

        // Built after the EngineFixture base, so the engine it points to exists; destroyed only
        // after the destructor's body has stopped that engine.
        TunerContent tuner { &FrontPanelTests::EmbeddedSkin(), &engine };
    };

    using Heard = std::vector<std::array<int, 3>>;
} // namespace

TEST_F (Tuner, TheBarAndMarkersFollowTheReadingAndStopFiftyStepsOut)
{
    struct Case
    {
        int reading;
        juce::Rectangle<int> bar;
        bool flat, sharp;
    };
    // 63 is in tune and gives the centre box. Below it the bar moves 4 pixels left per step: 60 is
    // 3 steps down, at 504 - 12 = 492. Above it the first bar is at 521: 66 is 3 steps up, at 521
    // + 2 * 4 = 529. Reading 0 would be 63 steps out and 127 would be 64, but both stop at 50.
    // Both markers are lit from 61 to 65.
    const Case cases[] = {
        { 0, { 504 - 50 * step, barTop, barWidth, barHeight }, true, false },
        { 60, { 504 - 3 * step, barTop, barWidth, barHeight }, true, false },
        { 61, { 504 - 2 * step, barTop, barWidth, barHeight }, true, true },
        { 62, { 504 - step, barTop, barWidth, barHeight }, true, true },
        { 63, { 504, 317, 16, 52 }, true, true },
        { 64, { 520 + 1, barTop, barWidth, barHeight }, true, true },
        { 65, { 520 + 2 * 1 + 3, barTop, barWidth, barHeight }, true, true },
        { 66, { 520 + 3 * 1 + 2 * 3, barTop, barWidth, barHeight }, false, true },
        { 127, { 520 + 50 * 1 + 49 * 3, barTop, barWidth, barHeight }, false, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (tuner.GetCentsBar (c.reading), c.bar) << c.reading;
        EXPECT_EQ (TunerContent::IsFlatMarkerLit (c.reading), c.flat) << c.reading;
        EXPECT_EQ (TunerContent::IsSharpMarkerLit (c.reading), c.sharp) << c.reading;
    }
}

// The note table has 12 entries counted from A, so 4 is Db; the string table has 6, shown from 1.
// An index below or past a table gives an empty text.
TEST (TunerTexts, NotesAndStringsOutsideTheirTablesAreEmpty)
{
    EXPECT_EQ (TunerContent::NoteName (0), "A");
    EXPECT_EQ (TunerContent::NoteName (4), "Db");
    EXPECT_EQ (TunerContent::NoteName (11), "Ab");
    EXPECT_EQ (TunerContent::NoteName (12), "");
    EXPECT_EQ (TunerContent::NoteName (-1), "");
    EXPECT_EQ (TunerContent::StringName (0), "1");
    EXPECT_EQ (TunerContent::StringName (5), "6");
    EXPECT_EQ (TunerContent::StringName (6), "");
}

TEST_F (Tuner, OpeningSwitchesTheDevicesTunerOnAndEscapeSwitchesItOff)
{
    // The argument is the MIDI channel: the 3 comes back as the first number of each message
    // heard.
    tuner.DisplayTuner (3);
    tick();
    EXPECT_EQ (controllersHeard(), (Heard { { 3, 15, 127 } }));
    EXPECT_TRUE (tuner.isVisible());
    EXPECT_EQ (tuner.GetChangeCode(), 1);

    EXPECT_FALSE (tuner.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (tuner.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    tick();
    // Closing adds the value 1, not 0, on the same channel and controller that opening sent 127
    // to.
    EXPECT_EQ (controllersHeard(), (Heard { { 3, 15, 127 }, { 3, 15, 1 } }));
    EXPECT_FALSE (tuner.isVisible());
    EXPECT_EQ (tuner.GetChangeCode(), 2);
}

TEST_F (Tuner, ShowsTheDevicesBroadcastReadingsWhileOpen)
{
    tuner.DisplayTuner (1);
    EXPECT_EQ (tuner.GetNoteText(), "");
    EXPECT_EQ (tuner.GetTuning(), 0);
    EXPECT_EQ (tuner.GetCentsBar (tuner.GetTuning()).getX(), 504 - 50 * step) << "reading 0: leftmost";

    // The arguments are note, string and reading: note 7 is E, and string index 2 is shown as 3.
    device.sendTuner (7, 2, 60);
    tick();
    EXPECT_EQ (tuner.GetNoteText(), "E");
    EXPECT_EQ (tuner.GetStringText(), "3");
    EXPECT_EQ (tuner.GetTuning(), 60);

    // 12 and 6 are each one past the end of their table, so the E and the 3 shown before must give
    // way to blanks.
    device.sendTuner (12, 6, 63);
    tick();
    EXPECT_EQ (tuner.GetNoteText(), "");
    EXPECT_EQ (tuner.GetStringText(), "");
}

TEST_F (Tuner, ReadingsAreNotTakenWhileHiddenOrPaused)
{
    device.sendTuner (7, 2, 60);
    tuner.ProcessLoop();
    EXPECT_EQ (tuner.GetNoteText(), "");

    tuner.DisplayTuner (1);
    engine.PauseOutgoingMessages (true);
    device.sendTuner (3, 1, 63);
    tick();
    EXPECT_EQ (tuner.GetNoteText(), "");
    engine.PauseOutgoingMessages (false);
    tick();
    // The reading is not sent again after the pause, so the C shows that the one sent meanwhile
    // was kept.
    EXPECT_EQ (tuner.GetNoteText(), "C");
}

TEST_F (Tuner, FinishedRequestsLeaveTheQueueOnePerTick)
{
    tuner.DisplayTuner (1);
    tuner.HideTuner();
    EXPECT_EQ (tuner.GetQueuedRequestCount(), 2u);
    // Six passes are enough for both requests to finish; after that each ProcessLoop() removes
    // just one, although both are ready.
    pass (6);
    tuner.ProcessLoop();
    EXPECT_EQ (tuner.GetQueuedRequestCount(), 1u);
    tuner.ProcessLoop();
    EXPECT_EQ (tuner.GetQueuedRequestCount(), 0u);
}

TEST_F (Tuner, ARequestStillQueuedOnAPausedEngineIsReleasedCleanlyAtTheEnd)
{
    engine.PauseOutgoingMessages (true);
    {
        // This view goes while its request is still queued and the engine has not been stopped;
        // the next block covers the other order, with the engine stopped first.
        TunerContent withdrawn (&FrontPanelTests::EmbeddedSkin(), &engine);
        withdrawn.DisplayTuner (1);
        pass();
        ASSERT_EQ (withdrawn.GetQueuedRequestCount(), 1u);
    }
    {
        TunerContent closing (&FrontPanelTests::EmbeddedSkin(), &engine);
        closing.DisplayTuner (1);
        pass();
        // As the shell quits: the engine lets go of its queue, then the views go.
        engine.stopProcessing();
    }
    EXPECT_TRUE (controllersHeard().empty());
}

TEST_F (Tuner, DrawsInTuneAndFlat)
{
    tuner.DisplayTuner (1);
    device.sendTuner (10, 5, 63);
    tick();
    const auto inTune = TestGui::PaintComponent (tuner, 1024, 646);
    TestGui::WriteScreenshot (inTune, "frontpanel-tuner-in-tune");
    EXPECT_GT (TestGui::LargestAlpha (inTune, tuner.GetCentsBar (63)), 200);

    device.sendTuner (10, 5, 55);
    tick();
    const auto flat = TestGui::PaintComponent (tuner, 1024, 646);
    TestGui::WriteScreenshot (flat, "frontpanel-tuner-flat");
    // Reading 55 is 8 steps flat, so the bar starts at 504 - 32 = 472, clear of the centre box.
    // Comparing with the in-tune picture at that spot avoids depending on the skin's colours.
    const auto bar = tuner.GetCentsBar (55);
    EXPECT_NE (flat.getPixelAt (bar.getCentreX(), bar.getCentreY()),
               inTune.getPixelAt (bar.getCentreX(), bar.getCentreY()));
}

TEST_F (Tuner, TheWholeRangeOfReadingsDrawsInsideTheBox)
{
    const auto box = tuner.GetDialogBounds();
    for (int reading = 0; reading < 128; ++reading)
        EXPECT_TRUE (box.contains (tuner.GetCentsBar (reading))) << reading;

    // The markers too: the flat-only and sharp-only readings change nothing outside the box.
    tuner.DisplayTuner (1);
    const auto paintAt = [&] (int reading)
    {
        device.sendTuner (10, 5, reading);
        tick();
        return TestGui::PaintComponent (tuner, 1024, 646);
    };
    // At 63 both markers are lit, so against this picture 0 shows the sharp marker going out and
    // 127 the flat one.
    const auto inTune = paintAt (63);
    for (const int reading : { 0, 127 })
    {
        const auto image = paintAt (reading);
        int outside = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! box.contains (x, y) && image.getPixelAt (x, y) != inTune.getPixelAt (x, y))
                    ++outside;
        EXPECT_EQ (outside, 0) << reading;
    }
}
