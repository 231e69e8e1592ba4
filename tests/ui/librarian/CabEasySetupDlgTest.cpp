/*
 * Feeds a CabEasySetupDlg records of four rows and checks what it suggests, displays and gives
 * back. A record goes in through ShowDlg() and is read out again through GetSmartCabData(), while
 * the row buttons show the same choice as text. The data counts scratchpads from 0 and uses -1 for
 * no change; captions and menu entries count from 1. Tests that click or press keys put the dialog
 * in a window and run the message queue before they look at the result.
 */
#include "ui/librarian/dialogs/CabEasySetupDlg.h"

#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"

#include <gtest/gtest.h>

namespace
{
    // The dialog on the program's skin; it records its change codes as its callers hear them.
    struct CabEasySetup : ::testing::Test, juce::ChangeListener
    {
        // One skin is loaded for the whole suite, and each test's dialog borrows its engine, so
        // the skin must stay until the last test has ended.
        static void SetUpTestSuite() { skin = std::make_unique<TestGui::ProgramSkin>(); }
        static void TearDownTestSuite()
        {
            // The skin goes first: the image cache only releases images that nothing else still
            // holds.
            skin.reset();
            juce::ImageCache::releaseUnusedImages();
        }

        CabEasySetup()
        {
            EXPECT_TRUE (skin->loaded.wasOk()) << skin->loaded.getErrorMessage();
            dialog.addChangeListener (this);
        }
        ~CabEasySetup() override { dialog.removeChangeListener (this); }

        // The code is read when the notification arrives, so the list holds what a listener would
        // see, in that order.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (dialog.GetChangeCode()); }

        // Only the used flags and the choices vary between tests; number, name and row texts are
        // fixed.
        static EASY_CAB_DATA record (std::array<bool, 4> used, std::array<int, 4> choices)
        {
            EASY_CAB_DATA data;
            data.presetNumber = 7;
            // The trailing spaces are deliberate: the preset label is expected without them, and
            // with the number padded to three digits, as "007: Clean".
            data.presetName = "Clean  ";
            const char* texts[] = { "001: 4x12 Brit", "002: 2x12 Blue", "003: 1x12 Tweed", "004: 4x10 Bass" };
            for (size_t row = 0; row < 4; ++row)
            {
                data.used[row] = used[row];
                data.text[row] = texts[row];
                data.scratchpad[row] = choices[row];
            }
            return data;
        }

        juce::String caption (int row) const { return dialog.GetRowButton (row)->GetLabelText(); }

        inline static std::unique_ptr<TestGui::ProgramSkin> skin;
        CabEasySetupDlg dialog { &skin->engine };
        TestGui::RecordingMenuPresenter menus;
        std::vector<int> codes;
    };
} // namespace

TEST_F (CabEasySetup, EachUsedSelectionIsSuggestedTheNextScratchpadAndTheOthersKeepTheCallersChoice)
{
    struct Case
    {
        std::array<bool, 4> used;
        std::array<int, 4> given, expected;
        std::array<const char*, 4> captions;
    };
    // Used rows get 0, 1, 2 and so on in row order, whatever the caller gave. In the second case
    // rows 0 and 2 are used, so their 3 and 3 become 0 and 1, while the unused rows keep 2 and 0.
    // The 7 in the third case lies beyond the 4 scratchpads: it is given back unchanged but
    // captioned as no change.
    const Case cases[] = {
        { { true, true, false, false },
          { -1, -1, 3, -1 },
          { 0, 1, 3, -1 },
          { " Scratchpad 1", " Scratchpad 2", " Scratchpad 4", " No Change" } },
        { { true, false, true, false },
          { 3, 2, 3, 0 },
          { 0, 2, 1, 0 },
          { " Scratchpad 1", " Scratchpad 3", " Scratchpad 2", " Scratchpad 1" } },
        { { false, false, false, true },
          { -1, 7, -1, -1 },
          { -1, 7, -1, 0 },
          { " No Change", " No Change", " No Change", " Scratchpad 1" } },
        { { true, true, true, true },
          { -1, -1, -1, -1 },
          { 0, 1, 2, 3 },
          { " Scratchpad 1", " Scratchpad 2", " Scratchpad 3", " Scratchpad 4" } },
    };

    for (const auto& c : cases)
    {
        // The same dialog is shown again for each case, so nothing from the previous record may
        // remain in the rows.
        dialog.ShowDlg (record (c.used, c.given), 4);
        EASY_CAB_DATA out;
        dialog.GetSmartCabData (out);
        for (int row = 0; row < 4; ++row)
        {
            const auto r = (size_t) row;
            SCOPED_TRACE (juce::String ("row ") + juce::String (row) + " of case " + c.captions[0]);
            EXPECT_EQ (out.scratchpad[row], c.expected[r]);
            EXPECT_EQ (caption (row), c.captions[r]);
            EXPECT_EQ (dialog.GetRowButton (row)->isEnabled(), c.used[r]);
            EXPECT_EQ (dialog.GetRowArrow (row)->isEnabled(), c.used[r]);
            // A row that is not used shows a fixed text in place of the record's own.
            EXPECT_EQ (dialog.GetValueLabel (row)->getText(),
                       c.used[r] ? out.text[row] : juce::String ("(Not used in this preset)"));
        }
    }
    EXPECT_EQ (dialog.GetPresetLabel()->getText(), "007: Clean");
}

TEST_F (CabEasySetup, TheArrowOpensAMenuOfTheScratchpadsAndNoChange)
{
    TestGui::TestWindow window (1024, 646);
    window.addAndMakeVisible (dialog);
    dialog.ShowDlg (record ({ true, true, false, false }, { -1, -1, -1, -1 }), 4);

    TestGui::Click (*dialog.GetRowArrow (1));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    ASSERT_EQ (menus.shown.size(), 1u);
    using Item = TestGui::RecordingMenuPresenter::Item;
    // Item numbers are the choice plus 1, because 0 is what a dismissed menu returns. "No Change"
    // takes the number after the last scratchpad, here 5.
    const std::vector<Item> expected { { 1, "Scratchpad 1", true, false },
                                       { 2, "Scratchpad 2", true, false },
                                       { 3, "Scratchpad 3", true, false },
                                       { 4, "Scratchpad 4", true, false },
                                       { 5, "No Change", true, false } };
    EXPECT_EQ (TestGui::RecordingMenuPresenter::Items (menus.Last().menu), expected);
    // The arrow was clicked, but the menu is attached to the row's caption button.
    EXPECT_EQ (menus.Last().options.getTargetComponent(), dialog.GetRowButton (1));

    // Each answer: the item chosen, then the row's choice and caption.
    const std::tuple<int, int, const char*> answers[] = {
        { 4, 3, " Scratchpad 4" },
        { 0, 3, " Scratchpad 4" }, // dismissed: nothing changes
        { 5, -1, " No Change" },
        { 1, 0, " Scratchpad 1" },
    };
    for (const auto& [item, choice, text] : answers)
    {
        // The row keeps its state from one answer to the next, which is what gives the dismissal
        // its meaning: it must leave the 3 set by item 4. Item 5 then gives -1 and item 1 gives 0.
        menus.Choose (item);
        EASY_CAB_DATA out;
        dialog.GetSmartCabData (out);
        EXPECT_EQ (out.scratchpad[1], choice) << item;
        EXPECT_EQ (caption (1), text) << item;
    }

    // A row that is not used opens nothing.
    dialog.ChooseScratchpad (3);
    // The one menu counted here is the one opened by the click on row 1.
    EXPECT_EQ (menus.shown.size(), 1u);
}

TEST_F (CabEasySetup, EscapeCancelsAndOkAccepts)
{
    TestGui::TestWindow window (1024, 646);
    window.addAndMakeVisible (dialog);

    dialog.ShowDlg (record ({ true, false, false, false }, { -1, -1, -1, -1 }), 4);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_TRUE (dialog.GetOkButton()->hasKeyboardFocus (false));
    EXPECT_TRUE (TestGui::PressKey (dialog, juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (dialog.isVisible());

    dialog.ShowDlg (record ({ true, false, false, false }, { -1, -1, -1, -1 }), 4);
    TestGui::Click (*dialog.GetOkButton());
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (dialog.isVisible());

    // Each round gives 1 on opening, then 2 for the cancel or 3 for the accept.
    EXPECT_EQ (codes, (std::vector<int> { 1, 2, 1, 3 }));
}

TEST_F (CabEasySetup, AClickOnTheCheckBoxTextTogglesItAndTheFlagGivenBack)
{
    TestGui::TestWindow window (1024, 646);
    window.addAndMakeVisible (dialog);
    dialog.ShowDlg (record ({ true, true, false, false }, { -1, -1, -1, -1 }), 4);
    auto& box = *dialog.GetCheckBox();
    // The loop below expects unchecked first and checked second, which only holds if the box
    // starts checked.
    ASSERT_TRUE (box.GetButtonState());

    const juce::Point<int> onText { 200, box.getHeight() / 2 };
    EASY_CAB_DATA out;
    for (const bool expected : { false, true })
    {
        // The focus leaves the box between clicks, as it does when the user works in the rows.
        dialog.GetOkButton()->grabKeyboardFocus();
        TestGui::Click (box, onText);
        ASSERT_TRUE (TestGui::DispatchPendingMessages());
        dialog.GetSmartCabData (out);
        EXPECT_EQ (box.GetButtonState(), expected);
        // The flag follows the box directly: checked means don't show.
        EXPECT_EQ (out.dontShow, expected);
    }

    TestGui::WriteScreenshot (TestGui::PaintComponent (dialog, 1024, 646), "cab-easy-setup");
}
