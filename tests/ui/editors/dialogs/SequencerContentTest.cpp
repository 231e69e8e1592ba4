/*
 * Checks the sequencer dialog from its layout to its effect on the simulated device. Showing the
 * dialog builds its widgets and hiding it deletes them, so each test shows it first and uses
 * widget pointers only until the next hide. Most tests call the dialog directly. The one that
 * moves a stage goes through the connected editor and its pages, because the value has to reach
 * the device and closing has to bring back the page before.
 */
#include "DialogFixture.h"

#include "support/gui/Screenshot.h"
#include "ui/toolkit/widgets/controls/QORSliderComponent.h"

namespace
{
    using namespace DialogTests;

    struct SequencerDialogFixture : DialogFixture
    {
        // A stage has two widgets on the same parameter, so the id alone does not pick one. Only
        // the slider kind is told apart: with any other kind the first match that is not a slider
        // is returned. The result is null if nothing fits.
        QOREffectParam* widget (juce::uint16 paramId, EDITOR_WIDGET_TYPE kind) const
        {
            juce::Array<QOREffectParam*> found;
            sequencer->GetMatchingParamCtrls (controllers, paramId, found);
            for (auto* candidate : found)
            {
                const bool slider = dynamic_cast<QORSliderComponent*> (candidate) != nullptr;
                if (slider == (kind == EDITOR_WIDGET_SEQUENCER_SLIDER))
                    return candidate;
            }
            return nullptr;
        }

        static juce::Point<int> at (QOREffectParam* widget)
        {
            // The widget must not be null, so callers assert that first.
            return dynamic_cast<juce::Component&> (*widget).getPosition();
        }
    };
} // namespace

// The expected numbers follow a pattern. Stage n has its slider at x = 32 + 30 × (n - 1), so stage
// 5 is at 152, and its value field starts 10 to the left. The parameter is 36 + n up to stage 16
// and 38 + n from stage 17 on, because 53 and 54 lie between the two runs.
TEST_F (SequencerDialogFixture, TheStagesAreBoundToTheirParametersAndPlacedInTwoStaggeredRows)
{
    sequencer->DisplayDlg (nullptr);

    juce::Array<QOREffectParam*> all;
    // noParameter matches every parameter of the effect, but the effect id still has to fit, as
    // the empty result for the amp shows.
    sequencer->GetMatchingParamCtrls (controllers, QOREffectParam::noParameter, all);
    EXPECT_EQ (all.size(), 68); // 32 sliders, 32 value fields, rate, tempo, run and stages
    juce::Array<QOREffectParam*> none;
    sequencer->GetMatchingParamCtrls (amp, QOREffectParam::noParameter, none);
    EXPECT_TRUE (none.isEmpty());

    struct Stage
    {
        int stage;
        juce::uint16 paramId;
        juce::Point<int> slider, field;
    };
    // Odd-numbered stages fill the upper row of value fields, even-numbered ones the lower.
    const Stage stages[] = {
        { 1, 37, { 32, 185 }, { 22, 155 } },    { 2, 38, { 62, 185 }, { 52, 173 } },
        { 5, 41, { 152, 185 }, { 142, 155 } },  { 16, 52, { 482, 185 }, { 472, 173 } },
        { 17, 55, { 512, 185 }, { 502, 155 } }, { 32, 70, { 962, 185 }, { 952, 173 } },
    };
    for (const auto& s : stages)
    {
        // StageParameter counts stages from 0, while the table and the slider names count from 1.
        EXPECT_EQ (SequencerContent::StageParameter (s.stage - 1), s.paramId) << s.stage;
        auto* slider = widget (s.paramId, EDITOR_WIDGET_SEQUENCER_SLIDER);
        auto* field = widget (s.paramId, EDITOR_WIDGET_SEQUENCER_READOUT);
        ASSERT_NE (slider, nullptr) << s.stage;
        ASSERT_NE (field, nullptr) << s.stage;
        EXPECT_EQ (at (slider), s.slider) << s.stage;
        EXPECT_EQ (at (field), s.field) << s.stage;
        EXPECT_EQ (dynamic_cast<juce::Component&> (*slider).getName(), juce::String (s.stage));
    }

    // The two settings between the runs are no stages.
    for (const juce::uint16 between : std::initializer_list<juce::uint16> { 53, 54 })
        EXPECT_EQ (widget (between, EDITOR_WIDGET_SEQUENCER_SLIDER), nullptr);
    EXPECT_TRUE (sequencer->IsSequencerCtrl (static_cast<juce::ChangeBroadcaster*> (all.getFirst())));
    // The dialog is a broadcaster as well but none of its own controls, so a listener can tell the
    // two senders apart.
    EXPECT_FALSE (sequencer->IsSequencerCtrl (static_cast<juce::ChangeBroadcaster*> (sequencer.get())));
}

TEST_F (SequencerDialogFixture, AHideDeletesTheWidgetsAndTheNextShowBuildsThemAfresh)
{
    sequencer->DisplayDlg (nullptr);
    // The change code tells listeners what happened last: 1 after a show, 2 after a hide.
    EXPECT_EQ (sequencer->GetChangeCode(), 1);
    EXPECT_EQ (sequencer->GetSelectedControl(),
               dynamic_cast<juce::Component*> (sequencer->GetParamControls()[0].get()));

    sequencer->HideDlg();
    EXPECT_EQ (sequencer->GetChangeCode(), 2);
    EXPECT_FALSE (sequencer->isVisible());
    EXPECT_TRUE (sequencer->GetParamControls().empty());
    // The selection pointed at a widget that the hide deleted, so it must be cleared together with
    // the list.
    EXPECT_EQ (sequencer->GetSelectedControl(), nullptr);

    sequencer->DisplayDlg (nullptr);
    EXPECT_EQ (sequencer->GetParamControls().size(), 68u);
}

TEST_F (SequencerDialogFixture, EscapeAndAPressOutsideTheBoxCloseItAndAPressInsideDoesNot)
{
    const auto box = sequencer->GetDialogBounds();
    ASSERT_FALSE (box.isEmpty());
    const auto press = [&] (juce::Point<int> where)
    {
        // The press is handed straight to the dialog, with the dialog as the event's component, so
        // positions are in its own coordinates, the same as those of the box.
        sequencer->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where.toFloat(), {},
                                                0.0f, 0.0f, 0.0f, 0.0f, 0.0f, sequencer.get(), sequencer.get(),
                                                juce::Time(), where.toFloat(), juce::Time(), 1, false));
    };

    sequencer->DisplayDlg (nullptr);
    press (box.getCentre());
    EXPECT_TRUE (sequencer->isVisible());
    // An unused key returns false and so stays available to other components; Escape is consumed.
    EXPECT_FALSE (sequencer->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (sequencer->isVisible());
    EXPECT_TRUE (sequencer->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (sequencer->isVisible());

    sequencer->DisplayDlg (nullptr);
    press ({ box.getX() - 5, box.getY() - 5 });
    EXPECT_FALSE (sequencer->isVisible());
}

TEST_F (SequencerDialogFixture, ALostConnectionOrPausedCommunicationDisablesTheWidgets)
{
    sequencer->DisplayDlg (nullptr);
    // This reference is good only while the dialog stays shown, which holds for the whole test.
    auto& first = dynamic_cast<juce::Component&> (*sequencer->GetParamControls()[0]);
    sequencer->UpdateMidiConnection (true);
    EXPECT_TRUE (first.isEnabled());
    sequencer->UpdateMidiConnection (false);
    EXPECT_FALSE (first.isEnabled());

    // Communication resumed (the engine is not paused): enabled again.
    window.changeCode = 1;
    sequencer->changeListenerCallback (&window);
    EXPECT_TRUE (first.isEnabled());
}

TEST_F (SequencerDialogFixture, MovingAStageSetsItsParameterOnTheDeviceAndClosingReturnsToThePreviousPage)
{
    connectEditor();
    show (gridControllers, controllers);
    // Another page is opened first so that closing the sequencer has a page to return to.
    openPage ("ADSR");
    const auto previous = editor->GetCurrentPage();
    ASSERT_NE (previous, nullptr);

    openPage ("Sequencer");
    ASSERT_TRUE (sequencer->isVisible());
    ASSERT_TRUE (settleAll());

    auto* stage5 = widget (41, EDITOR_WIDGET_SEQUENCER_SLIDER);
    ASSERT_NE (stage5, nullptr);
    stage5->UpdateControl (40000, 77, {});
    // The value is read back from the slider, which may not keep exactly the 40000 it was given.
    const auto moved = stage5->GetValue();
    // Makes sure that the device does not hold the value already; otherwise the check after the
    // gesture would prove nothing.
    ASSERT_NE (device.parameterValue (controllers, 41), moved);
    gesture (*stage5, PARAM_CHANGE_VALUE_CHANGED);
    ASSERT_TRUE (settleAll());
    EXPECT_EQ (device.parameterValue (controllers, 41), moved);

    sequencer->setBounds (sequencer->GetContentPosition());
    EXPECT_TRUE (
        TestGui::WriteScreenshot (TestGui::PaintComponent (*sequencer, sequencer->getWidth(), sequencer->getHeight()),
                                  "sequencer-dialog")
            .existsAsFile());

    ASSERT_NE (sequencer->GetCloseButton(), nullptr);
    sequencer->buttonClicked (sequencer->GetCloseButton());
    EXPECT_FALSE (sequencer->isVisible());
    // The close button only hides the dialog. The page changes when the editor hears of it, and
    // here the test passes that notice on by hand.
    editor->changeListenerCallback (sequencer.get());
    ASSERT_TRUE (settleAll());
    EXPECT_EQ (editor->GetCurrentPage(), previous);
}
