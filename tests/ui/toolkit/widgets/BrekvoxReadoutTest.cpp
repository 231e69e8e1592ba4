/*
 * Exercises a readout that shows a value with its units and opens a text editor to change it. The
 * first tests call the static entry rules on plain texts; the ReadoutWindow tests then drive a
 * readout in a window with synthetic clicks, keys, focus changes and wheel turns. They check
 * whether the editor is open, which text is shown and which change codes the recorder got, and
 * dispatch pending messages before comparing the codes. The last test compares a painted picture
 * with a reference.
 */
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ParamChangeRecorder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    const juce::KeyPress tabKey (juce::KeyPress::tabKey);
    const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

    READOUT_ENTRY_RULES Rules (bool validate, bool decimalPoint, bool sign, bool clamp, float min, float max)
    {
        return { validate, decimalPoint, sign, clamp, min, max };
    }

    // With validation off any text is accepted, and the limits of 0 are not applied because
    // clamping is off.
    const auto unchecked = Rules (false, true, false, false, 0, 0);
    // Whole numbers without a sign, held to the range from 30 to 250.
    const auto tempo = Rules (true, false, false, true, 30, 250);

    // A raised field with a hairline, as the skin's readout fields look.
    juce::Image FieldImage (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xFF2F333A));
        g.fillRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f);
        g.setColour (juce::Colour (0xFF3C414A));
        // The half-pixel inset puts a line one pixel wide exactly on the outermost pixels.
        g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
        return image;
    }

    // A small modifier-coloured marker.
    juce::Image MarkerImage()
    {
        juce::Image image (juce::Image::ARGB, 6, 6, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xFF4FB3E8));
        g.fillEllipse (0.0f, 0.0f, 6.0f, 6.0f);
        return image;
    }

    std::unique_ptr<BrekvoxReadout>
    MakeReadout (int x = 10, int y = 10, const juce::String& name = "readout", const juce::Font* font = nullptr)
    {
        // The two zeros after the position leave the size to the 80 by 20 background, and the
        // empty rectangle at the end makes the text area cover all of it.
        return std::make_unique<BrekvoxReadout> (x, y, 0, 0, name, FieldImage (80, 20), font, 11.0f, 0xFFE6E8EB,
                                                 juce::Justification::centred, juce::Rectangle<int>());
    }

    // A window with a readout, a focusable neighbour and a plain area, as a page of controls.
    struct ReadoutWindow : ::testing::Test
    {
        ReadoutWindow()
        {
            window.addAndMakeVisible (*readout);
            neighbour.setWantsKeyboardFocus (true);
            neighbour.setBounds (10, 60, 80, 20);
            window.addAndMakeVisible (neighbour);
            plain.setBounds (120, 60, 80, 20);
            window.addAndMakeVisible (plain);
            readout->setValue ("12");
        }

        juce::TextEditor& Editor() { return *readout->GetTextEditor(); }

        // Dispatches what is queued first, since codes sent as messages would still be missing.
        // The list is returned without being cleared, so a test that acts again must clear it
        // itself.
        std::vector<PARAM_CHANGE_CODE> Received()
        {
            TestGui::DispatchPendingMessages();
            return recorder.codes;
        }

        // Throws away the code that the opening click sends, so later checks see only what comes
        // after. The ASSERT ends just this helper when the editor does not open.
        void OpenWithClick()
        {
            TestGui::Click (*readout);
            ASSERT_TRUE (readout->isBeingEdited());
            TestGui::DispatchPendingMessages();
            recorder.codes.clear();
        }

        // Declaration order matters: the recorder is built with the readout and is destroyed
        // before it, and the window outlives the components placed in it.
        TestGui::TestWindow window { 240, 100 };
        std::unique_ptr<BrekvoxReadout> readout = MakeReadout();
        ParamChangeRecorder recorder { *readout };
        juce::Component neighbour;
        juce::Component plain;
    };

    using Codes = std::vector<PARAM_CHANGE_CODE>;
} // namespace

//==============================================================================
TEST (BrekvoxReadoutRules, ValidationAcceptsPlainNumbersAndClampsThem)
{
    // A refused entry keeps its text: -5 is not raised to 30 but returned as it was. Clamping
    // rewrites an accepted text as a number, so +3 becomes 3, while without clamping +30 stays as
    // typed although the upper limit is 20. The sign rule covers plus as well as minus.
    struct Case
    {
        READOUT_ENTRY_RULES rules;
        const char* entry;
        bool accepted;
        const char* result;
    } const cases[] = {
        { tempo, "300", true, "250" },
        { tempo, "120", true, "120" },
        { tempo, "10", true, "30" },
        { tempo, "-5", false, "-5" },
        { tempo, "+5", false, "+5" },
        { tempo, "12.5", false, "12.5" },
        { tempo, "", false, "" },
        { tempo, "12 bpm", false, "12 bpm" },
        { Rules (true, true, true, true, -20, 20), "-12.5", true, "-12.5" },
        { Rules (true, true, true, true, -20, 20), "+3", true, "3" },
        { Rules (true, true, true, true, -20, 20), "-30", true, "-20" },
        { Rules (true, true, true, false, -20, 20), "+30", true, "+30" },
        { Rules (true, true, false, false, 0, 0), "1.2.3", false, "1.2.3" },
        { Rules (true, true, false, false, 0, 0), "-", false, "-" },
        { unchecked, "abc", true, "abc" },
        { unchecked, "", true, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry);
        juce::String text (c.entry);
        EXPECT_EQ (BrekvoxReadout::ValidateEnteredText (text, c.rules), c.accepted);
        EXPECT_EQ (text, c.result);
    }
}

TEST (BrekvoxReadoutRules, UnitsStrippingKeepsTheNumberOrTheWholeTextWhenThereIsNone)
{
    // The sign and the decimal point count as part of the number. Off has no number and comes back
    // whole, which lets such a value be edited as it stands.
    struct Case
    {
        const char* in;
        const char* out;
    } const cases[] = {
        { "12.5 dB", "12.5" }, { "-3 ms", "-3" }, { "100 %", "100" }, { "Off", "Off" }, { "", "" }, { "440", "440" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (BrekvoxReadout::StripUnits (c.in), c.out) << c.in;
}

TEST (BrekvoxReadoutRules, AWheelStepAddsOrTakesOneWithinTheClamp)
{
    // The result tells whether a step was made, not whether the text changed: at the limit 7 an
    // upward step is clamped back to 7 and still counts. It is refused when the text is no number
    // under the rules, such as -1 with signs forbidden or 7.5 with decimal points forbidden.
    struct Case
    {
        READOUT_ENTRY_RULES rules;
        const char* text;
        bool up;
        bool stepped;
        const char* result;
    } const cases[] = {
        { unchecked, "7", true, true, "8" },
        { unchecked, "7", false, true, "6" },
        { unchecked, "-1", true, true, "0" },
        { unchecked, "0", false, true, "-1" }, // signs are allowed unless validation forbids them
        { unchecked, "7.5", true, true, "8.5" },
        { unchecked, "0.1", true, true, "1.1" },
        { unchecked, "-0.25", true, true, "0.75" },
        { Rules (true, true, false, true, 0, 7), "7", true, true, "7" },
        { Rules (true, true, false, true, 0, 7), "0", false, true, "0" },
        { Rules (true, true, false, false, 0, 7), "7", true, true, "8" },
        { Rules (true, true, false, false, 0, 7), "-1", true, false, "-1" },
        { Rules (true, false, false, false, 0, 0), "7.5", true, false, "7.5" },
        { unchecked, "abc", true, false, "abc" },
        { unchecked, "", true, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + (c.up ? " up" : " down"));
        juce::String text (c.text);
        EXPECT_EQ (BrekvoxReadout::StepEnteredText (text, c.up, c.rules), c.stepped);
        EXPECT_EQ (text, c.result);
    }
}

//==============================================================================
TEST (BrekvoxReadout, TakesItsSizeFromTheBackgroundAndPlacesItself)
{
    auto readout = MakeReadout (5, 7);
    EXPECT_EQ (readout->getBounds(), juce::Rectangle<int> (5, 7, 80, 20));
    juce::Rectangle<int> text;
    readout->GetTextRect (text);
    EXPECT_EQ (text, juce::Rectangle<int> (0, 0, 80, 20));
    EXPECT_EQ (readout->GetTextEditor()->getBounds(), juce::Rectangle<int> (0, 0, 80, 20));
    EXPECT_FALSE (readout->isBeingEdited());
}

TEST (BrekvoxReadout, ShowsUnitsAfterTheValueUnlessTheTextHasThem)
{
    auto readout = MakeReadout();
    readout->SetUnits (PARAM_UNITS_DB);

    readout->setValue ("12.5");
    EXPECT_EQ (readout->getValueText(), "12.5 dB");
    EXPECT_FLOAT_EQ (readout->GetValueDirect(), 12.5f);

    // The text already ends in the units, so they are not added twice.
    readout->setValue ("-3.0 dB");
    EXPECT_EQ (readout->getValueText(), "-3.0 dB");

    // A number is written without needless decimals, 8.0 as 8.
    readout->setValue (8.0f);
    EXPECT_EQ (readout->getValueText(), "8 dB");

    readout->UpdateControl (0, 0, "Off");
    EXPECT_EQ (readout->getValueText(), "Off dB");
}

TEST (BrekvoxReadout, UnitsTextsOfTheTableSetTheirCodeAndOthersOnlyTheText)
{
    auto readout = MakeReadout();

    readout->SetUnits ("dB");
    EXPECT_EQ (readout->GetUnits(), PARAM_UNITS_DB);
    EXPECT_EQ (readout->GetUnitsText(), "dB");

    readout->SetUnits ("kHz");
    // kHz has no code of its own in the table, so the code keeps its last value, dB, while the
    // text changes. Code and text can therefore disagree.
    EXPECT_EQ (readout->GetUnits(), PARAM_UNITS_DB);
    EXPECT_EQ (readout->GetUnitsText(), "kHz");

    readout->SetUnits ("");
    EXPECT_EQ (readout->GetUnits(), PARAM_UNITS_NONE);
    EXPECT_EQ (readout->GetUnitsText(), "");

    // Clearing a custom text while the code is still none.
    readout->SetUnits ("bpm");
    // The code is none both before and after this call, so a shortcut on an unchanged code would
    // leave bpm behind.
    readout->SetUnits ("");
    EXPECT_EQ (readout->GetUnitsText(), "");
    readout->setValue ("120");
    EXPECT_EQ (readout->getValueText(), "120");
}

//==============================================================================
TEST_F (ReadoutWindow, AClickOpensTheEditorWithTheNumberAloneAndSelectsTheReadout)
{
    readout->SetUnits (PARAM_UNITS_DB);
    readout->setValue ("12.5");
    // A caret blinks on a timer of its own: only an open editor has one.
    EXPECT_FALSE (Editor().isCaretVisible());

    TestGui::Click (*readout);

    EXPECT_TRUE (readout->isBeingEdited());
    EXPECT_TRUE (readout->IsReadoutEditing());
    // The units are stripped for editing, so the user changes the number alone.
    EXPECT_EQ (Editor().getText(), "12.5");
    EXPECT_TRUE (Editor().hasKeyboardFocus (false));
    EXPECT_TRUE (Editor().isCaretVisible());
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_SELECTED });

    readout->hideEditor();
    EXPECT_FALSE (Editor().isCaretVisible());
}

TEST_F (ReadoutWindow, ATextWithoutANumberOpensUnchanged)
{
    readout->SetUnits (PARAM_UNITS_MS);
    readout->setValue ("Off");
    TestGui::Click (*readout);
    // With no number to strip down to, the whole shown text is edited, units included.
    EXPECT_EQ (Editor().getText(), "Off ms");
}

TEST_F (ReadoutWindow, ReturnAndTabCommitATypedValueOnce)
{
    for (const auto& key : { returnKey, tabKey })
    {
        SCOPED_TRACE (key.getTextDescription());
        OpenWithClick();
        Editor().setText ({}, false);
        // The keys go to the window and reach the editor through the keyboard focus, as typing
        // would.
        for (auto c : juce::String ("42"))
            TestGui::PressKey (window, juce::KeyPress (0, {}, c));

        EXPECT_TRUE (TestGui::PressKey (window, key));
        EXPECT_FALSE (readout->isBeingEdited());
        EXPECT_EQ (readout->getValueText(), "42");
        EXPECT_FLOAT_EQ (readout->GetValueDirect(), 42.0f);
        // One code in all: closing the editor after the commit must not report the value again.
        EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_TYPED });
        recorder.codes.clear();
        readout->setValue ("12");
    }
}

TEST_F (ReadoutWindow, ARejectedEntryKeepsTheEditorOpen)
{
    readout->ValidateNumericEntry (true, false, false, true, 30, 250);

    for (const auto* entry : { "-5", "12.5", "" })
    {
        SCOPED_TRACE (entry);
        OpenWithClick();
        Editor().setText (entry, false);
        EXPECT_TRUE (TestGui::PressKey (window, returnKey));
        EXPECT_TRUE (readout->isBeingEdited());
        EXPECT_EQ (readout->getValueText(), "12");
        EXPECT_EQ (Received(), Codes {});
        // Closes without a commit, so the next pass begins with the value 12 and a closed editor.
        readout->hideEditor();
    }

    OpenWithClick();
    Editor().setText ("300", false);
    TestGui::PressKey (window, returnKey);
    // 300 is acceptable to the rules and clamped to 250, so it commits where the entries above
    // were refused.
    EXPECT_EQ (readout->getValueText(), "250");
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_TYPED });
}

TEST_F (ReadoutWindow, EscapeCancelsWithCodeZeroAndIsConsumed)
{
    // A parent that would close on Escape must not see it.
    struct EscapeWatcher : juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            seen = seen || key == escapeKey;
            return false;
        }
        bool seen = false;
    } watcher;
    window.addKeyListener (&watcher);

    OpenWithClick();
    Editor().setText ("99", false);
    Editor().setEscapeAndReturnKeysConsumed (false); // the readout consumes it, not the editor
    EXPECT_TRUE (TestGui::PressKey (window, escapeKey));

    EXPECT_FALSE (readout->isBeingEdited());
    EXPECT_EQ (readout->getValueText(), "12");
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_NONE });
    EXPECT_FALSE (watcher.seen);
    // The window outlives this local listener, so it must be removed before the test ends.
    window.removeKeyListener (&watcher);
}

TEST_F (ReadoutWindow, APressElsewhereInTheWindowCommitsTheEntry)
{
    // The plain area takes no keyboard focus, so the commit must come from the press itself and
    // not from a loss of focus.
    for (auto* other : { &neighbour, &plain })
    {
        SCOPED_TRACE (other == &neighbour ? "focusable control" : "plain area");
        OpenWithClick();
        Editor().setText ("77", false);

        TestGui::Click (*other);

        EXPECT_FALSE (readout->isBeingEdited());
        EXPECT_EQ (readout->getValueText(), "77");
        EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_TYPED });
        recorder.codes.clear();
        readout->setValue ("12");
    }
}

TEST_F (ReadoutWindow, APressElsewhereDropsARejectedEntry)
{
    readout->ValidateNumericEntry (true, false, false, false, 0, 0);
    OpenWithClick();
    Editor().setText ("x", false);

    TestGui::Click (neighbour);

    // Return would keep the editor open on this entry; a press elsewhere closes it and the old
    // value stays.
    EXPECT_FALSE (readout->isBeingEdited());
    EXPECT_EQ (readout->getValueText(), "12");
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (ReadoutWindow, PressesOnTheReadoutOrItsEditorKeepTheEditorOpen)
{
    // The editor now covers 50 of the readout's 80 pixels, so a click at x 70 below lands on the
    // readout itself.
    readout->SetTextEditorBounds ({ 0, 0, 50, 20 });
    OpenWithClick();

    TestGui::Click (Editor());
    EXPECT_TRUE (readout->isBeingEdited());
    EXPECT_EQ (Received(), Codes {});

    // The part that the editor does not cover selects again.
    TestGui::Click (*readout, { 70, 10 });
    EXPECT_TRUE (readout->isBeingEdited());
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_SELECTED });
}

TEST_F (ReadoutWindow, ThePressThatOpenedTheEditorDoesNotCommitIt)
{
    // A control of the page that opens the readout's editor from its own press.
    struct Opener : juce::Component
    {
        explicit Opener (BrekvoxReadout& r) : readout (r) {}
        // The first press opens the editor, and the readout must not take that same press for one
        // made elsewhere. On the second the editor is still open when this runs, so nothing is
        // opened; if the entry were committed before this call, the opener would find the editor
        // closed and open it again.
        void mouseDown (const juce::MouseEvent&) override
        {
            if (! readout.isBeingEdited())
                readout.displayEditor (true);
        }
        BrekvoxReadout& readout;
    } opener (*readout);
    opener.setBounds (120, 10, 40, 20);
    window.addAndMakeVisible (opener);

    TestGui::Click (opener);
    EXPECT_TRUE (readout->isBeingEdited());
    EXPECT_EQ (Received(), Codes {});

    Editor().setText ("55", false);
    TestGui::Click (opener);
    EXPECT_FALSE (readout->isBeingEdited());
    EXPECT_EQ (readout->getValueText(), "55");
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_TYPED });
}

TEST_F (ReadoutWindow, LosingTheReadoutsOwnFocusClosesWithoutCommit)
{
    readout->setWantsKeyboardFocus (true);

    // Focus that passes from the readout into its editor keeps it open.
    TestGui::Click (*readout);
    EXPECT_TRUE (readout->isBeingEdited());
    readout->hideEditor();

    // With false the focus stays on the readout instead of going into the editor, as the next line
    // makes sure.
    readout->displayEditor (false);
    ASSERT_TRUE (readout->hasKeyboardFocus (false));
    Editor().setText ("99", false);
    TestGui::DispatchPendingMessages();
    recorder.codes.clear();

    EXPECT_TRUE (TestGui::GiveFocus (neighbour));
    EXPECT_FALSE (readout->isBeingEdited());
    EXPECT_EQ (readout->getValueText(), "12");
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (ReadoutWindow, TheEditorStaysOpenWhenOnlyItLosesTheFocus)
{
    OpenWithClick();
    // Compare the test above: the editor's own loss of focus does not close it, the readout's
    // does.
    EXPECT_TRUE (TestGui::GiveFocus (neighbour));
    EXPECT_TRUE (readout->isBeingEdited());
}

TEST_F (ReadoutWindow, TheWheelStepsTheTypedNumberButNotSideways)
{
    readout->allowMouseWheel (true);
    OpenWithClick();
    Editor().setText ("7", false);

    TestGui::Wheel (*readout, 0.0f, 0.5f);
    EXPECT_EQ (Editor().getText(), "8");

    TestGui::Wheel (*readout, 0.5f, 0.0f);
    EXPECT_EQ (Editor().getText(), "8");

    // Reversed, the same upward turn that gave 8 now takes one away.
    readout->ReverseMouseScrollAction (true);
    TestGui::Wheel (*readout, 0.0f, 0.5f);
    EXPECT_EQ (Editor().getText(), "7");

    readout->ValidateNumericEntry (true, false, false, true, 0, 7);
    readout->ReverseMouseScrollAction (false);
    TestGui::Wheel (*readout, 0.0f, 0.5f);
    EXPECT_EQ (Editor().getText(), "7");
    // Wheel steps change the editor's text alone; no code is sent before a commit.
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (ReadoutWindow, TheWheelDoesNothingUnlessAllowed)
{
    OpenWithClick();
    Editor().setText ("7", false);
    TestGui::Wheel (*readout, 0.0f, 0.5f);
    EXPECT_EQ (Editor().getText(), "7");
}

TEST_F (ReadoutWindow, AReadoutThatIsNotEditableOrIsDisabledOpensNothing)
{
    readout->setEditable (false);
    TestGui::Click (*readout);
    EXPECT_FALSE (readout->isBeingEdited());

    readout->setEditable (true);
    readout->setEnabled (false);
    TestGui::Click (*readout);
    EXPECT_FALSE (readout->isBeingEdited());
    EXPECT_EQ (Received(), Codes {});
}

//==============================================================================
TEST (BrekvoxReadoutPicture, ShowsValueUnitsOverlayAndTheOpenEditor)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    const auto font = skin.Font (SkinAsset::sansFont, 11.0f);

    // Four readouts of 80 pixels start at 10, 100, 190 and 280, so the last ends at 360 and leaves
    // a margin of 10.
    TestGui::TestWindow window (370, 40);
    juce::Component sheet;
    window.addAndMakeVisible (sheet);
    auto plain = MakeReadout (10, 10, "plain", &font);
    auto withUnits = MakeReadout (100, 10, "units", &font);
    auto withOverlay = MakeReadout (190, 10, "overlay", &font);
    auto editing = MakeReadout (280, 10, "editing", &font);

    plain->setValue ("1/4");
    withUnits->SetUnits (PARAM_UNITS_HZ);
    withUnits->setValue ("440.0");
    withOverlay->SetUnits (PARAM_UNITS_DB);
    withOverlay->setValue ("-12.5");
    // The marker spans x 72 to 78 and y 2 to 8, so the point (75, 5) checked below is its middle,
    // away from its softened edge.
    withOverlay->SetOverlayImage (MarkerImage(), { 72, 2, 6, 6 });
    editing->SetUnits (PARAM_UNITS_MS);
    editing->setValue ("250");
    for (auto* r : { plain.get(), withUnits.get(), withOverlay.get(), editing.get() })
        sheet.addAndMakeVisible (r);
    editing->displayEditor (false);
    editing->GetTextEditor()->setCaretVisible (false); // it blinks

    const auto image = TestGui::PaintComponent (sheet, 370, 40);
    // Written before the comparison with the reference, so the picture is there to look at when
    // that fails.
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "BrekvoxReadout").existsAsFile());
    // The overlay's colour is drawn where it was placed.
    EXPECT_EQ (image.getPixelAt (190 + 75, 10 + 5), juce::Colour (0xFF4FB3E8));
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/reference/BrekvoxReadout.png"));
}
