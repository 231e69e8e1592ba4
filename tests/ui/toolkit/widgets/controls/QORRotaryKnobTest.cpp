/*
 * Tests a rotary knob control from its arithmetic up to its painted picture. Static functions such
 * as DragAngle and GetKeyAction are checked with tables of inputs and results; a knob from
 * MakeKnob without a window covers values, readout and scaling. The KnobWindow fixture puts a
 * fresh knob in a window for each of its tests, feeds it synthetic mouse, wheel and key input, and
 * compares the change codes it publishes. Received hands over the codes gathered since its
 * previous call, so the order of input and Received calls is part of each test. The last test
 * paints five knobs side by side and looks for the pointer at computed pixels.
 */
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"
#include "ControlWindow.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ScopedModifierKeys.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/ParamChangeRecorder.h"

#include <gtest/gtest.h>

namespace
{
    using Codes = std::vector<PARAM_CHANGE_CODE>;
    using Action = QORRotaryKnob::KeyAction;
    using Keys = juce::ModifierKeys;
    // Modifier flags as plain ints, so the case tables can hold them and pass them to
    // ScopedModifierKeys; 0 means that no key is held.
    constexpr int none = 0;
    constexpr int shift = Keys::shiftModifier;
    constexpr int cmd = Keys::commandModifier;
    constexpr int alt = Keys::altModifier;
    constexpr int rightButton = Keys::rightButtonModifier;

    // The pointer sits in the upper part of the control, above label and readout: its centre (30, 23) is
    // not the control's centre (30, 43).
    const juce::Rectangle<int> pointerRect (11, 4, 38, 38);
    const juce::Point<int> pivot (30, 23);
    const juce::Point<int> onLabel (30, 50);

    // Builds the knob that all the tests share: 60 x 86 px, with base and pointer images in the
    // same square, the label from y = 43 and the readout from y = 62. Many expected numbers below
    // follow from these rectangles. The font may stay null; the picture test passes a real one,
    // which must then outlive the knob.
    std::unique_ptr<QORRotaryKnob> MakeKnob (int x = 10, int y = 10, const juce::Font* font = nullptr)
    {
        auto knob = std::make_unique<QORRotaryKnob> (juce::Rectangle<int> (x, y, 60, 86), ControlImages::KnobBase (38),
                                                     pointerRect, ControlImages::KnobPointer (38), pointerRect);
        knob->SetLabelInfo ({ 0, 43, 60, 14 }, juce::Justification::centred, font, ControlImages::text.getARGB(),
                            11.0f);
        knob->SetLabelText ("Drive");
        knob->SetReadoutInfo ({ 5, 62, 50, 18 }, ControlImages::Field (50, 18), font, 11.0f,
                              ControlImages::text.getARGB(), juce::Justification::centred, {}, 1.0f);
        knob->SetReadoutText ("5.00");
        return knob;
    }

    // Adds the images in the modifier colour. It changes no state: whether the knob has a modifier
    // and whether that is active are set separately with SetHasModifier and SetModifierState.
    void SetModifierLook (QORRotaryKnob& knob)
    {
        knob.SetModifierImage (ControlImages::KnobBase (38, ControlImages::modifier), ControlImages::KnobBase (38),
                               ControlImages::KnobPointer (38, ControlImages::modifier), pointerRect);
    }

    struct KnobWindow : ControlWindow<QORRotaryKnob>
    {
        KnobWindow() : ControlWindow (MakeKnob(), 500, 200) {}
        // A shortcut that owns nothing. It is initialised after the base class constructor has
        // run, when control already holds the knob.
        QORRotaryKnob* const knob = control.get();
    };
} // namespace

//==============================================================================
TEST (QORRotaryKnobAngles, ADragStepTurnsByTravelOrDirectionWithinTheRange)
{
    using P = juce::Point<int>;
    const juce::Point<float> c (30.0f, 23.0f);
    const auto linear = KNOB_ROTATION_LINEAR;
    const auto circular = KNOB_ROTATION_CIRCULAR;

    // One drag step: reference is the angle before the step, last and pointer are the mouse
    // positions it runs between. In linear mode the 4.8 radians from -2.4 to 2.4 take 576 px,
    // which makes 1/120 radian per px: 100 px give 0.8333. Right and up count as positive, so 50
    // px right and 50 px down add up to 0. The fine mode turns 15 times less: 100 / 1800 =
    // 0.05556.
    struct Case
    {
        const char* what;
        KNOB_ROTATION mode;
        bool fine;
        float reference;
        P last, pointer;
        float angle;
    } const cases[] = {
        { "100 px right", linear, false, 0.0f, { 30, 23 }, { 130, 23 }, 0.8333f },
        { "100 px up", linear, false, 0.0f, { 30, 23 }, { 30, -77 }, 0.8333f },
        { "100 px left", linear, false, 0.0f, { 30, 23 }, { -70, 23 }, -0.8333f },
        { "right and down cancel", linear, false, 0.5f, { 30, 23 }, { 80, 73 }, 0.5f },
        { "Cmd: 100 px fine", linear, true, 0.0f, { 30, 23 }, { 130, 23 }, 0.05556f },
        { "stops at the end", linear, false, 2.0f, { 30, 23 }, { 130, 23 }, 2.4f },
        { "stops at the start", linear, false, -2.0f, { 30, 23 }, { -70, 23 }, -2.4f },
        { "full range is 576 px", linear, false, -2.4f, { 0, 0 }, { 576, 0 }, 2.4f },
        { "above the pivot", circular, false, 0.5f, {}, { 30, 3 }, 0.0f },
        { "right of the pivot", circular, false, 0.0f, {}, { 50, 23 }, 1.5708f },
        { "left of the pivot", circular, false, 0.0f, {}, { 10, 23 }, -1.5708f },
        { "past 6 o'clock from the right", circular, false, 2.3f, {}, { 29, 33 }, 2.4f },
        { "past 6 o'clock from the left", circular, false, -2.3f, {}, { 31, 33 }, -2.4f },
        { "at 6 o'clock from the right", circular, false, 2.3f, {}, { 31, 33 }, 2.4f },
        { "dead zone keeps the angle", circular, false, 1.0f, {}, { 32, 25 }, 1.0f },
        { "dead zone edge (25)", circular, false, 1.0f, {}, { 35, 23 }, 1.0f },
        { "just outside (26)", circular, false, 1.0f, {}, { 35, 24 }, 1.7682f },
    };

    // Circular cases leave last empty, as their angle comes from the pointer's direction seen from
    // c, clockwise from 12 o'clock. For (35, 24) the offset is (5, 1): squared distance 26, angle
    // 1.7682. Up to a squared distance of 25 the reference is kept. Near 6 o'clock the reference
    // decides the side: (29, 33) lies at about -3.04, but coming from 2.3 the knob stops at 2.4
    // and does not jump to -2.4.
    for (const auto& t : cases)
        EXPECT_NEAR (QORRotaryKnob::DragAngle (t.mode, t.fine, t.reference, t.last, t.pointer, c), t.angle, 1.0e-4f)
            << t.what;
}

TEST (QORRotaryKnobAngles, PositionsFractionsAndAnglesMapOntoEachOther)
{
    // Positions run from 0 to 127; larger values, up to the largest 16-bit one, count as 127 and
    // give the full angle.
    struct Case
    {
        juce::uint16 position;
        float fraction;
        float angle;
    } const cases[] = {
        { 0, 0.0f, -2.4f }, { 127, 1.0f, 2.4f }, { 128, 1.0f, 2.4f }, { 200, 1.0f, 2.4f }, { 0xFFFF, 1.0f, 2.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        const auto fraction = QOREffectParam::FractionFromPosition (c.position);
        EXPECT_FLOAT_EQ (fraction, c.fraction);
        EXPECT_NEAR (QORRotaryKnob::AngleFromFraction (fraction), c.angle, 1.0e-6f);
    }

    // Position 64 is slightly past the middle, 64 / 127 = 0.5039, so no position gives exactly the
    // angle 0 that the fraction 0.5 gives.
    EXPECT_NEAR (QOREffectParam::FractionFromPosition (64), 64.0f / 127.0f, 1.0e-6f);
    EXPECT_NEAR (QORRotaryKnob::AngleFromFraction (0.5f), 0.0f, 1.0e-6f);
    // Both directions clamp: a fraction of 1.5 stops at 2.4, and an angle of 3.0 gives 1. In
    // between the mapping is linear: (1.2 + 2.4) / 4.8 = 0.75.
    EXPECT_NEAR (QORRotaryKnob::AngleFromFraction (1.5f), 2.4f, 1.0e-6f);
    EXPECT_NEAR (QORRotaryKnob::FractionFromAngle (1.2f), 0.75f, 1.0e-6f);
    EXPECT_NEAR (QORRotaryKnob::FractionFromAngle (3.0f), 1.0f, 1.0e-6f);
}

TEST (QORRotaryKnobKeys, KeysStepRequestTheModifierToggleTheMixAndOpenTheEditor)
{
    // The letters work in either case and with Shift, but Cmd+M yields none, while Cmd+Up still is
    // a step. M needs a modifier and G needs a mix button; without them the key yields none, which
    // leaves it free for other uses.
    struct Case
    {
        juce::KeyPress key;
        bool hasModifier, hasMixButton;
        Action action;
    } const cases[] = {
        { juce::KeyPress (juce::KeyPress::upKey), false, false, Action::stepUp },
        { juce::KeyPress (juce::KeyPress::upKey, Keys (cmd), 0), false, false, Action::stepUp },
        { juce::KeyPress (juce::KeyPress::downKey), false, false, Action::stepDown },
        { juce::KeyPress ('M'), true, false, Action::requestModifier },
        { juce::KeyPress ('m'), true, false, Action::requestModifier },
        { juce::KeyPress ('M', Keys (shift), 'M'), true, false, Action::requestModifier },
        { juce::KeyPress ('M', Keys (cmd), 0), true, false, Action::none },
        { juce::KeyPress ('M'), false, false, Action::none },
        { juce::KeyPress ('G'), false, true, Action::toggleGlobalMix },
        { juce::KeyPress ('g'), false, true, Action::toggleGlobalMix },
        { juce::KeyPress ('G'), true, false, Action::none },
        { juce::KeyPress (juce::KeyPress::returnKey), false, false, Action::openReadoutEditor },
        { juce::KeyPress (juce::KeyPress::spaceKey), true, true, Action::none },
        { juce::KeyPress ('x'), true, true, Action::none },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QORRotaryKnob::GetKeyAction (c.key, c.hasModifier, c.hasMixButton), c.action)
            << c.key.getTextDescription() << (c.hasModifier ? " with modifier" : "")
            << (c.hasMixButton ? " with mix button" : "");
}

//==============================================================================
TEST (QORRotaryKnob, StartsInTheMiddleAndReadsItsValueByTheParameterType)
{
    auto knob = MakeKnob();
    EXPECT_FLOAT_EQ (knob->GetAngle(), 0.0f);
    // The middle position, fraction 0.5, reads as 32767 as long as no parameter type or range has
    // been set.
    EXPECT_EQ (knob->GetValue(), 32767);
    EXPECT_TRUE (knob->getWantsKeyboardFocus());
    EXPECT_TRUE (knob->isKeyboardFocusContainer() || knob->isFocusContainer());

    // A stepped parameter reports the number of steps above its minimum, not the parameter value
    // itself: at the upper end of -12 to 12 that is 24.
    knob->SetParameterType (PARAM_TYPE_STEPPED);
    knob->SetMinMaxValue (-12.0f, 12.0f, false);
    knob->SetKnobPositionPercent (1.0f);
    EXPECT_EQ (knob->GetValue(), 24);

    knob->SetMinMaxValue (0.0f, 3.0f, false);
    // Half of the range 0 to 3 is 1.5, which is rounded to step 2, not cut down to 1.
    knob->SetKnobPositionPercent (0.5f);
    EXPECT_EQ (knob->GetValue(), 2);
}

TEST (QORRotaryKnob, TheReadoutTakesNumbersUnitsAndTheTypedRange)
{
    auto knob = MakeKnob();
    auto& readout = *knob->GetReadout();
    EXPECT_EQ (readout.getBounds(), juce::Rectangle<int> (5, 62, 50, 18));

    // The unit is added to the shown text, while GetValueDirect still yields the bare number.
    // StripUnitsFromString is the way back from the shown text to an editable one.
    knob->SetUnits (PARAM_UNITS_DB);
    knob->SetReadoutText ("-3.5");
    EXPECT_EQ (readout.getValueText(), "-3.5 dB");
    EXPECT_FLOAT_EQ (knob->GetValueDirect(), -3.5f);

    juce::String stripped;
    readout.StripUnitsFromString ("-3.5 dB", stripped);
    EXPECT_EQ (stripped, "-3.5");

    knob->SetMinMaxValue (-20.0f, 20.0f, true);
    // ValidateEnteredText takes the string by reference and may rewrite it: a number outside the
    // range is accepted and moved to the nearest limit, here -30 to -20. Text that is no number is
    // refused.
    juce::String typed ("-30");
    EXPECT_TRUE (readout.ValidateEnteredText (typed));
    EXPECT_EQ (typed, "-20");
    juce::String letters ("abc");
    EXPECT_FALSE (readout.ValidateEnteredText (letters));

    // Replacing the readout leaves one child readout.
    knob->SetReadoutInfo ({ 0, 60, 60, 20 }, ControlImages::Field (60, 20), nullptr, 11.0f, 0xFFFFFFFF, 36, {}, 1.0f);
    // Counted through the knob's children, because the readout reference from above was bound to
    // the readout that has just been replaced and must not be used any more.
    int readouts = 0;
    for (auto* child : knob->getChildren())
        readouts += dynamic_cast<BrekvoxReadout*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (readouts, 1);
}

TEST (QORRotaryKnob, ReadoutTextsStartingWithTheCharacterDisableTheKnob)
{
    auto knob = MakeKnob();
    knob->SetDisableCtrlBasedOnReadoutText (true, '(');

    // Only the first character counts, so "12 (x)" leaves the knob enabled, and so does an empty
    // text. Disabling and enabling texts alternate at the start, which also shows that a later
    // text enables the knob again.
    struct Case
    {
        const char* text;
        bool enabled;
    } const cases[] = { { "(Off)", false }, { "12.5", true }, { "(", false }, { "12 (x)", true }, { "", true } };

    for (const auto& c : cases)
    {
        knob->UpdateControl (0, 64, c.text);
        EXPECT_EQ (knob->isEnabled(), c.enabled) << c.text;
        EXPECT_EQ (knob->GetReadout()->getValueText(), c.text);
    }

    // The knob is enabled at this point, after the empty text of the last case. With the rule
    // switched off the same "(Off)" must leave it so.
    knob->SetDisableCtrlBasedOnReadoutText (false, 0);
    knob->UpdateControl (0, 64, "(Off)");
    EXPECT_TRUE (knob->isEnabled());
}

TEST_F (KnobWindow, DisablingDimsTheKnobAndLocksTheReadout)
{
    auto& readout = *knob->GetReadout();
    // A readout alpha for the enabled state. It has to survive a round of disabling and enabling,
    // as checked further down.
    knob->SetReadoutAlphaState (true, 0.8f);
    EXPECT_FLOAT_EQ (readout.getAlpha(), 0.8f);

    knob->setEnabled (false);
    EXPECT_FLOAT_EQ (knob->getAlpha(), 0.6f);
    // A component's alpha also applies to its children. The readout therefore goes to 1.0 while
    // the knob is at 0.6; with its own 0.8 it would be drawn at 0.8 * 0.6 = 0.48, fainter than the
    // rest of the knob.
    EXPECT_FLOAT_EQ (readout.getAlpha(), 1.0f);
    TestGui::Click (readout);
    EXPECT_FALSE (readout.isBeingEdited());

    knob->setEnabled (true);
    EXPECT_FLOAT_EQ (knob->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (readout.getAlpha(), 0.8f);
    TestGui::Click (readout);
    EXPECT_TRUE (readout.isBeingEdited());
    // Closes the editor opened by the click, so that the checks below start from a readout that is
    // not being edited.
    readout.hideEditor();

    // A readout that is not editable stays so when the knob is enabled again.
    knob->SetReadoutEditable (false);
    EXPECT_FALSE (knob->ShowReadoutEditor());
    knob->setEnabled (false);
    knob->setEnabled (true);
    TestGui::Click (readout);
    EXPECT_FALSE (readout.isBeingEdited());
}

TEST (QORRotaryKnob, ScalingRecordsTheDesignBoundsAndPlacesTheMixButton)
{
    auto knob = MakeKnob (100, 50);
    knob->SetGlobalMixButtonInfo (ControlImages::Switch (10, 10, false), ControlImages::Switch (10, 10, true),
                                  ControlImages::Switch (10, 10, false), { 49, 2, 10, 10 });

    // The factor becomes a transform on the knob, while the bounds kept as default stay those of
    // the design. The mix button is different: its own bounds are scaled and rounded, x from 49 *
    // 1.5 = 73.5 to 74, y from 2 to 3 and its sides from 10 to 15.
    knob->SetScalingFactor (1.5, true);

    juce::Rectangle<int> bounds;
    knob->GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (100, 50, 60, 86));
    EXPECT_EQ (knob->getTransform(), juce::AffineTransform::scale (1.5f));
    EXPECT_EQ (knob->GetGlobalMixButton()->getBounds(), juce::Rectangle<int> (74, 3, 15, 15));
    knob->GetReadout()->GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (5, 62, 50, 18));

    // Without the transform the button stays where it is.
    knob->SetScalingFactor (2.0, false);
    EXPECT_EQ (knob->GetGlobalMixButton()->getBounds(), juce::Rectangle<int> (74, 3, 15, 15));
}

TEST (QORRotaryKnob, TheMixButtonCarriesTheSecondaryValue)
{
    auto knob = MakeKnob();
    // Without a mix button there is nothing to show: the call returns false and the secondary
    // value reads as 0. The result tells whether a button exists, not whether it is visible, which
    // is why hiding it at the end of this test returns true.
    EXPECT_FALSE (knob->ShowGlobalMixButton (true));
    EXPECT_EQ (knob->GetSecondaryValue(), 0);

    knob->SetGlobalMixButtonInfo ({}, {}, {}, { 49, 2, 10, 10 });
    knob->SetGlobalMixParameter (7);
    EXPECT_TRUE (knob->HasGlobalMixButton());
    EXPECT_EQ (knob->GetGlobalMixParameter(), 7);
    EXPECT_EQ (knob->GetGlobalMixButton()->getName(), "Global Mix");

    ParamChangeRecorder recorder (*knob);
    // The secondary value is a switch state, so 3 is stored as 1.
    knob->SetSecondaryValue (3);
    EXPECT_EQ (knob->GetSecondaryValue(), 1);
    knob->SetSecondaryValue (0);
    EXPECT_EQ (knob->GetSecondaryValue(), 0);
    // Pending messages are delivered before the comparison; otherwise a code still waiting in the
    // queue would go unnoticed. Setting the value from the program must publish nothing, unlike a
    // press of the G key.
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (recorder.codes, Codes {});

    EXPECT_TRUE (knob->ShowGlobalMixButton (false));
    EXPECT_FALSE (knob->GetGlobalMixButton()->isVisible());
}

//==============================================================================
TEST_F (KnobWindow, ALinearDragPublishesOncePerChangedAngleAndSticksAtTheEnd)
{
    // With the focus already on the knob, the press does not add a PARAM_CHANGE_SELECTED to the
    // codes compared below.
    Focus();
    TestGui::PressMouse (*knob, pivot);
    EXPECT_TRUE (knob->IsDragging());

    // The position from which travel is measured moves on only when the angle changes. From x =
    // 130 to 330 the angle would become 2.5 and stops at 2.4. At 420 and 340 it is still limited
    // to 2.4, so the measuring point stays at 330, and 320 then turns back by 10 / 120 = 0.0833. A
    // point that followed the mouse to 420 would already turn the knob back at 340.
    struct Step
    {
        int x;
        bool published;
        float angle;
    } const steps[] = {
        { 130, true, 0.8333f },  // 100 px
        { 130, false, 0.8333f }, // no travel
        { 330, true, 2.4f },     // reaches the end at x = 330
        { 420, false, 2.4f },    // further on: stays
        { 340, false, 2.4f },    // back, but not yet past 330
        { 320, true, 2.3167f },  // past it: turns back by 10 px
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.x);
        TestGui::DragMouse (*knob, { s.x, pivot.y });
        EXPECT_NEAR (knob->GetAngle(), s.angle, 1.0e-4f);
        EXPECT_EQ (Received(), s.published ? Codes { PARAM_CHANGE_VALUE_CHANGED } : Codes {});
    }

    TestGui::ReleaseMouse (*knob, { 320, pivot.y });
    EXPECT_FALSE (knob->IsDragging());
}

TEST_F (KnobWindow, CmdDragsFinelyAndAltSwapsLinearAndCircular)
{
    struct Case
    {
        KNOB_ROTATION rotation;
        int keys;
        juce::Point<int> to;
        float angle;
    } const cases[] = {
        { KNOB_ROTATION_LINEAR, cmd, { 130, 23 }, 0.05556f },
        { KNOB_ROTATION_LINEAR, alt, { 50, 23 }, 1.5708f }, // circular: right of the pointer's centre
        { KNOB_ROTATION_CIRCULAR, none, { 50, 23 }, 1.5708f },
        { KNOB_ROTATION_CIRCULAR, alt, { 50, 23 }, 0.1667f }, // linear: 20 px
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.rotation) + " keys " + juce::String (c.keys));
        // Every case starts from the angle 0, as the angle left by the case before would otherwise
        // be added to a linear drag.
        knob->SetKnobPositionPercent (0.5f);
        knob->SetKnobRotation (c.rotation);
        TestGui::PressMouse (*knob, pivot);
        {
            // The keys are held during the drag and not during the press, so this also shows that
            // the knob reads them with each move and not once at the start.
            const TestGui::ScopedModifierKeys keys (c.keys);
            TestGui::DragMouse (*knob, c.to);
        }
        TestGui::ReleaseMouse (*knob, c.to);
        EXPECT_NEAR (knob->GetAngle(), c.angle, 1.0e-4f);
    }
}

TEST_F (KnobWindow, ACircularDragTurnsAboutThePointerAndKeepsItsAngleNearIt)
{
    knob->SetKnobRotation (KNOB_ROTATION_CIRCULAR);
    Focus();

    // Below the pointer's centre, but above the control's centre (30, 43): a turn to 6 o'clock.
    TestGui::PressMouse (*knob, pivot);
    // The offset from the pointer's centre is (10, 10), which is 135 degrees or 2.356. Measured
    // from the control's centre, the same point would lie up and to the right, at 45 degrees.
    TestGui::DragMouse (*knob, { 40, 33 });
    EXPECT_NEAR (knob->GetAngle(), 2.356f, 1.0e-3f);
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_CHANGED });

    // Offset (2, 2), squared distance 8: within the dead zone, where a small move would mean a
    // large turn. The angle stays and nothing is published.
    TestGui::DragMouse (*knob, { 32, 25 });
    EXPECT_NEAR (knob->GetAngle(), 2.356f, 1.0e-3f);
    EXPECT_EQ (Received(), Codes {});
    TestGui::ReleaseMouse (*knob, { 32, 25 });
}

TEST_F (KnobWindow, NoDragTurnsTheKnobWhileAModifierDrivesItOrItIsDisabled)
{
    // An active modifier blocks the drag although the knob is enabled; the next block tests the
    // disabled state by itself, with the modifier off again.
    knob->SetModifierState (true);
    TestGui::PressMouse (*knob, pivot);
    TestGui::DragMouse (*knob, { 130, 23 });
    TestGui::ReleaseMouse (*knob, { 130, 23 });
    EXPECT_FLOAT_EQ (knob->GetAngle(), 0.0f);

    knob->SetModifierState (false);
    knob->setEnabled (false);
    TestGui::PressMouse (*knob, pivot);
    TestGui::DragMouse (*knob, { 130, 23 });
    TestGui::ReleaseMouse (*knob, { 130, 23 });
    EXPECT_FLOAT_EQ (knob->GetAngle(), 0.0f);

    // A press outside the pointer starts no drag.
    knob->setEnabled (true);
    TestGui::PressMouse (*knob, onLabel);
    TestGui::DragMouse (*knob, { 130, 50 });
    TestGui::ReleaseMouse (*knob, { 130, 50 });
    EXPECT_FLOAT_EQ (knob->GetAngle(), 0.0f);
    // Covers all three presses together: one selection and no value change. No Focus call comes
    // first in this test, so the selection shows up here.
    EXPECT_EQ (Received(), (Codes { PARAM_CHANGE_SELECTED }));
}

TEST_F (KnobWindow, TheDevicesPositionWaitsForTheDragUnlessAModifierDrivesTheKnob)
{
    knob->UpdateControl (0, 127, "10.0");
    EXPECT_FLOAT_EQ (knob->GetAngle(), 2.4f);
    // A position above 127 is treated as 127 and leaves the knob at its end.
    knob->UpdateControl (0, 200, "10.0");
    EXPECT_FLOAT_EQ (knob->GetAngle(), 2.4f);
    knob->UpdateControl (0, 0, "0.0");
    EXPECT_FLOAT_EQ (knob->GetAngle(), -2.4f);

    TestGui::PressMouse (*knob, pivot);
    // During a drag the user's hand wins over the position, but the text is updated at once. The
    // call leaves the angle at -2.4 while the readout already shows 7.5.
    knob->UpdateControl (0, 127, "7.5");
    EXPECT_FLOAT_EQ (knob->GetAngle(), -2.4f);
    EXPECT_EQ (knob->GetReadout()->getValueText(), "7.5");

    // With an active modifier the mouse does not turn the knob, so a position can be applied even
    // though the button is still down.
    knob->SetModifierState (true);
    knob->UpdateControl (0, 127, "10.0");
    EXPECT_FLOAT_EQ (knob->GetAngle(), 2.4f);
    TestGui::ReleaseMouse (*knob, pivot);

    knob->SetModifierState (false);
    // From here on UpdateControl changes the text but not the angle: position 0 would otherwise
    // turn the knob to -2.4.
    knob->UpdateDisplayOnly (true);
    knob->UpdateControl (0, 0, "0.0");
    EXPECT_FLOAT_EQ (knob->GetAngle(), 2.4f);
    EXPECT_EQ (knob->GetReadout()->getValueText(), "0.0");
    EXPECT_EQ (Received(), (Codes { PARAM_CHANGE_SELECTED }));
}

TEST_F (KnobWindow, DoubleClicksResetOrOpenTheEditorByKeysAndPlace)
{
    // Shift, Alt or Cmd turns the reset into opening the editor. An active modifier blocks both
    // outside the pointer, but a double click on the pointer still resets. The knob publishes the
    // request and keeps its angle, so applying the default is left to the receiver.
    struct Case
    {
        const char* what;
        juce::Point<int> at;
        int keys;
        bool modifierActive;
        Codes codes;
        bool editor;
    } const cases[] = {
        { "inside", pivot, none, false, { PARAM_CHANGE_RESET_TO_DEFAULT }, false },
        { "inside, Shift", pivot, shift, false, {}, true },
        { "inside, Alt", pivot, alt, false, {}, true },
        { "inside, modifier active", pivot, none, true, { PARAM_CHANGE_RESET_TO_DEFAULT }, false },
        { "outside", onLabel, none, false, { PARAM_CHANGE_RESET_TO_DEFAULT }, false },
        { "outside, Cmd", onLabel, cmd, false, {}, true },
        { "outside, modifier active", onLabel, none, true, {}, false },
        { "outside, Shift, modifier active", onLabel, shift, true, {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An earlier case may have left the editor open, which would spoil the IsReadoutEditing
        // check of this one.
        knob->HideReadoutEditor();
        knob->SetModifierState (c.modifierActive);
        Focus();
        {
            const TestGui::ScopedModifierKeys keys (c.keys);
            TestGui::DoubleClick (*knob, c.at);
        }
        EXPECT_EQ (Received(), c.codes);
        EXPECT_EQ (knob->IsReadoutEditing(), c.editor);
        EXPECT_FLOAT_EQ (knob->GetAngle(), 0.0f);
    }
}

TEST_F (KnobWindow, ARightClickOnThePointerRequestsTheModifierOnlyWhenThereIsOne)
{
    Focus();
    // Without a modifier the right button behaves like the left one and starts a drag. Once
    // SetHasModifier is set, the same press sends the request instead, whether the modifier is
    // active or not.
    TestGui::PressMouse (*knob, pivot, rightButton);
    EXPECT_TRUE (knob->IsDragging());
    TestGui::ReleaseMouse (*knob, pivot);
    EXPECT_EQ (Received(), Codes {});

    knob->SetHasModifier (true);
    for (auto active : { false, true })
    {
        knob->SetModifierState (active);
        TestGui::Click (*knob, pivot, rightButton);
        EXPECT_EQ (Received(), Codes { PARAM_CHANGE_MODIFIER_REQUESTED }) << active;
    }

    // Ctrl is Cmd here, and a Cmd press starts a drag.
    {
        const TestGui::ScopedModifierKeys keys (Keys::ctrlModifier);
        TestGui::PressMouse (*knob, pivot);
    }
    EXPECT_TRUE (knob->IsDragging());
    TestGui::ReleaseMouse (*knob, pivot);

    // The request belongs to the pointer's area. On the label a right click publishes nothing, not
    // even a selection, because the knob already has the focus.
    TestGui::Click (*knob, onLabel, rightButton);
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (KnobWindow, TheWheelStepsByItsDirectionAndIgnoresSidewaysScrolls)
{
    // A negative dy steps up and reversing swaps the two directions. Cmd selects the codes ending
    // in _1 in place of those ending in _0. A scroll without a vertical part must give no step,
    // reversed or not, since dy = 0 has no direction. An active modifier blocks the wheel, but not
    // the arrow keys.
    struct Case
    {
        const char* what;
        float dx, dy;
        int keys;
        bool reversed;
        bool modifierActive;
        Codes codes;
    } const cases[] = {
        { "towards the user", 0.0f, -0.5f, none, false, false, { PARAM_CHANGE_STEP_UP_0 } },
        { "away from the user", 0.0f, 0.5f, none, false, false, { PARAM_CHANGE_STEP_DOWN_0 } },
        { "reversed", 0.0f, -0.5f, none, true, false, { PARAM_CHANGE_STEP_DOWN_0 } },
        { "reversed, away", 0.0f, 0.5f, none, true, false, { PARAM_CHANGE_STEP_UP_0 } },
        { "Cmd", 0.0f, -0.5f, cmd, false, false, { PARAM_CHANGE_STEP_UP_1 } },
        { "sideways", 0.5f, 0.0f, none, false, false, {} },
        { "sideways, reversed", -0.5f, 0.0f, none, true, false, {} },
        { "modifier active", 0.0f, -0.5f, none, false, true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        knob->ReverseMouseScrollAction (c.reversed);
        knob->SetModifierState (c.modifierActive);
        {
            const TestGui::ScopedModifierKeys keys (c.keys);
            TestGui::Wheel (*knob, c.dx, c.dy);
        }
        EXPECT_EQ (Received(), c.codes);
    }
}

TEST (QORRotaryKnob, TheWheelGoesOnToTheParentAfterItsStep)
{
    // A page that scrolls on the wheel.
    struct Page : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    } page;

    TestGui::TestWindow window (200, 120);
    page.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (page);
    auto knob = MakeKnob();
    page.addAndMakeVisible (*knob);
    ParamChangeRecorder recorder (*knob);

    TestGui::Wheel (*knob, 0.0f, 0.5f);
    TestGui::Wheel (*knob, 0.5f, 0.0f);
    TestGui::DispatchPendingMessages();

    // Both events reach the page, the one that made a step and the sideways one, while the
    // recorder sees a single step. A knob that kept the wheel to itself would stop the page from
    // scrolling under the mouse.
    EXPECT_EQ (page.wheels, 2);
    EXPECT_EQ (recorder.codes, Codes { PARAM_CHANGE_STEP_DOWN_0 });
}

TEST_F (KnobWindow, KeysStepRequestTheModifierToggleTheMixAndOpenTheEditor)
{
    Focus();
    const juce::KeyPress g ('g'), m ('m'), up (juce::KeyPress::upKey), down (juce::KeyPress::downKey);

    // consumed is what PressKey returns: keys that the knob has no use for must come back as
    // false, so that others can handle them.
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        int keys;
        bool consumed;
        Codes codes;
    } const plain[] = {
        { "G without a mix button", g, none, false, {} },
        { "M without a modifier", m, none, false, {} },
        { "Up", up, none, true, { PARAM_CHANGE_STEP_UP_0 } },
        { "Down", down, none, true, { PARAM_CHANGE_STEP_DOWN_0 } },
        { "Cmd Up", up, cmd, true, { PARAM_CHANGE_STEP_UP_1 } },
    };
    const Case modified[] = {
        { "M with an active modifier", m, none, true, { PARAM_CHANGE_MODIFIER_REQUESTED } },
        { "Up with an active modifier", up, none, true, { PARAM_CHANGE_STEP_UP_0 } },
        { "G with a mix button", g, none, true, { PARAM_CHANGE_SECONDARY_VALUE } },
    };

    // The keys are held just for the press and are released before the codes are compared, so no
    // case affects the next.
    const auto run = [this] (const Case& c)
    {
        SCOPED_TRACE (c.what);
        {
            const TestGui::ScopedModifierKeys keys (c.keys);
            EXPECT_EQ (TestGui::PressKey (window, c.key), c.consumed);
        }
        EXPECT_EQ (Received(), c.codes);
    };

    for (const auto& c : plain)
        run (c);

    // These calls must come after the plain cases, two of which rely on a knob that has neither a
    // modifier nor a mix button.
    knob->SetHasModifier (true);
    knob->SetModifierState (true);
    knob->SetGlobalMixButtonInfo ({}, {}, {}, { 49, 2, 10, 10 });
    for (const auto& c : modified)
        run (c);
    // The G case has switched the secondary value from 0 to 1; unlike SetSecondaryValue, the key
    // also published the change.
    EXPECT_EQ (knob->GetSecondaryValue(), 1);

    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (knob->IsReadoutEditing());
}

TEST_F (KnobWindow, ReturnIsNotUsedWithoutAnEditableReadout)
{
    Focus();
    knob->SetReadoutEditable (false);
    EXPECT_FALSE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));

    // Disabled, the knob leaves even the Up key unused, which it takes in every enabled state
    // tested above.
    knob->setEnabled (false);
    EXPECT_FALSE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (KnobWindow, AClickSelectsTheKnobAndItsReadoutPassesSelectionAndTypedValues)
{
    TestGui::Click (*knob, onLabel);
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_SELECTED });

    // Focus given by the program selects nothing.
    TestGui::RemoveFocus();
    EXPECT_TRUE (TestGui::GiveFocus (*knob));
    EXPECT_EQ (Received(), Codes {});

    auto& readout = *knob->GetReadout();
    // The knob has the focus already, yet a click on its readout selects it again: the selection
    // is passed on from the readout.
    TestGui::Click (readout);
    ASSERT_TRUE (readout.isBeingEdited());
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_SELECTED });

    // The text is set without a notification, so the typed value is published by the Return key
    // and by nothing before it.
    readout.GetTextEditor()->setText ("7.25", false);
    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_TYPED });
    EXPECT_FLOAT_EQ (knob->GetValueDirect(), 7.25f);

    // A cancelled entry is not passed on.
    TestGui::Click (readout);
    // Drops what the click itself published, so that the next comparison covers the Escape key
    // alone.
    Received();
    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (KnobWindow, TheEditorTakesOnlyTheCharactersOfANumber)
{
    Focus();
    ASSERT_TRUE (knob->ShowReadoutEditor());
    auto& editor = *knob->GetReadout()->GetTextEditor();
    // Starts from an empty field. The characters then go in one by one as key presses, because a
    // text set by the program would not show what the editor does with typed letters. The a and
    // the x are dropped, the rest stays in order.
    editor.setText ({}, false);
    for (auto c : juce::String ("-1a2.5x"))
        TestGui::PressKey (window, juce::KeyPress (0, {}, c));
    EXPECT_EQ (editor.getText(), "-12.5");
}

//==============================================================================
TEST (QORRotaryKnobPicture, ThePointerTurnsAboutItsOwnCentre)
{
    TestGui::TestSkin skin;
    // Nothing below makes sense without the skin, as the font comes from it; hence ASSERT, which
    // ends the test here.
    ASSERT_TRUE (skin.Load().wasOk());
    const auto font = skin.Font (SkinAsset::sansFont, 11.0f);

    TestGui::TestWindow window (300, 100);
    juce::Component sheet;
    window.addAndMakeVisible (sheet);

    // active matters only together with modifier. The fractions 0, 0.25, 0.5, 0.75 and 1
    // correspond to the angles -2.4, -1.2, 0, 1.2 and 2.4 that are checked at the end.
    struct Look
    {
        float fraction;
        bool modifier, active;
        const char* text;
    } const looks[] = {
        { 0.0f, false, false, "0.00" },    { 0.5f, false, false, "5.00" },   { 1.0f, false, false, "10.00" },
        { 0.25f, true, false, "2.50 dB" }, { 0.75f, true, true, "7.50 dB" },
    };

    // The sheet does not own the knobs added to it; this vector keeps them alive until the picture
    // is painted. It is declared after the font and the sheet, so the knobs are destroyed first.
    std::vector<std::unique_ptr<QORRotaryKnob>> knobs;
    int x = 0;
    for (const auto& look : looks)
    {
        auto knob = MakeKnob (x, 0, &font);
        knob->SetLabelText (look.modifier ? "Mix" : "Drive");
        knob->SetKnobPositionPercent (look.fraction);
        if (look.modifier)
        {
            SetModifierLook (*knob);
            knob->SetHasModifier (true);
            knob->SetModifierState (look.active);
        }
        knob->SetReadoutText (look.text);
        sheet.addAndMakeVisible (*knob);
        knobs.push_back (std::move (knob));
        // One knob width. Five knobs fill the 300 px of the picture, and onPointer relies on this
        // spacing to find the centre of knob n at x = 30 + 60 * n.
        x += 60;
    }

    const auto image = TestGui::PaintComponent (sheet, 300, 86);
    // The screenshot is written before the comparison, so a picture is there to look at when the
    // reference does not match.
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORRotaryKnob").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/controls/reference/QORRotaryKnob.png"));

    // The pointer lies along its angle from the pointer's centre (30, 23), 8 to 11 px out.
    const auto onPointer = [&] (int knob, float angle, juce::Colour colour)
    {
        for (auto distance : { 8.0f, 11.0f })
        {
            // The angle runs clockwise from 12 o'clock and y grows downwards, hence (sin, -cos).
            // For knob 4 at 1.2 the centre is (270, 23), and 8 px out lies (277.5, 20.1), so the
            // search is around pixel (277, 20).
            const auto p = juce::Point<float> (30.0f + 60.0f * (float) knob, 23.0f)
                           + juce::Point<float> (std::sin (angle), -std::cos (angle)) * distance;
            // Resampling blurs the turned line's edges: some pixel next to the point has the full colour.
            auto found = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const auto pixel = image.getPixelAt (juce::roundToInt (p.x) + dx, juce::roundToInt (p.y) + dy);
                    // The channels are small unsigned values, but the subtraction is done in int,
                    // so negative differences reach std::abs intact. All three must match at the
                    // same pixel, within 24.
                    found = found
                            || (std::abs (pixel.getRed() - colour.getRed()) <= 24
                                && std::abs (pixel.getGreen() - colour.getGreen()) <= 24
                                && std::abs (pixel.getBlue() - colour.getBlue()) <= 24);
                }
            if (! found)
                return ::testing::AssertionFailure() << "knob " << knob << ": nothing near " << distance << " px";
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE (onPointer (0, -2.4f, ControlImages::accent));
    EXPECT_TRUE (onPointer (1, 0.0f, ControlImages::accent));
    EXPECT_TRUE (onPointer (2, 2.4f, ControlImages::accent));
    // The pointer takes the modifier colour as soon as the knob has a modifier: knob 3 has one
    // that is not active, knob 4 an active one.
    EXPECT_TRUE (onPointer (3, -1.2f, ControlImages::modifier));
    EXPECT_TRUE (onPointer (4, 1.2f, ControlImages::modifier));
}
