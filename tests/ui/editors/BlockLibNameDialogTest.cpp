// The block-library name dialog on the program's skin: its title and proposed text, and the codes its keys,
// buttons and clicks report.

#include "ui/editors/library/BlockLibNameDialog.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/Screenshot.h"

#include <gtest/gtest.h>

namespace
{
    // Gives each test its own dialog and library and records the change codes that the dialog
    // broadcasts. The skin is shared by the whole suite.
    struct NameDialogFixture : ::testing::Test, juce::ChangeListener
    {
        // The skin must exist before any fixture is constructed, as the dialog's initializer
        // dereferences it.
        static void SetUpTestSuite() { skin = std::make_unique<TestGui::ProgramSkin>(); }
        static void TearDownTestSuite() { skin.reset(); }

        NameDialogFixture() { dialog.addChangeListener (this); }
        ~NameDialogFixture() override { dialog.removeChangeListener (this); }

        // The code is read on delivery, not when the change is made. Change messages still pending
        // are merged, so two changes without a dispatch between them are heard once, with the
        // later state.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { heard.push_back (dialog.getChangeCode()); }

        // The codes broadcast since the last call.
        std::vector<int> codes()
        {
            // Delivers a pending change message at once, so these tests need no running message
            // loop.
            dialog.dispatchPendingMessages();
            return std::exchange (heard, {});
        }

        static inline std::unique_ptr<TestGui::ProgramSkin> skin;
        BlockLibNameDialog dialog { &skin->engine };
        BlockLibraryManager library;
        std::vector<int> heard;
    };
} // namespace

// Shows the dialog once per operation and checks the title, the text in the edit box, the
// selection and the single code sent.
TEST_F (NameDialogFixture, ItIsTitledWithItsOperationAndProposesTheNameTheEntryOrTheTypesFolder)
{
    ASSERT_TRUE (skin->loaded.wasOk());
    auto* entry = library.AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    ASSERT_NE (entry, nullptr);
    ASSERT_NE (dialog.GetEditBox(), nullptr);

    struct Case
    {
        BlockLibNameDialog::BLOCKLIB_OPERATION operation;
        const char *entryName, *proposed, *title, *text;
    };
    // The table keeps a raw pointer into this string, so it must stay a named local that outlives
    // the cases.
    const auto folder = GetStringByValue (XJ5::g_effectTypeDirectoryStrings, XJ5::EFFECT_TYPE_AMP);
    const Case cases[] = {
        { BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE, "", "Lead", "Block Library: Save", "Lead" },
        { BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE_AS, "", "", "Block Library: Save As", folder.toRawUTF8() },
        { BlockLibNameDialog::BLOCKLIB_OPERATION_RENAME, "Crunch", "", "Block Library: Rename", "Crunch" },
    };
    // The dialog is not hidden between rows, so this also covers showing it again while it is
    // open. The order matters: the text of the last row is what the check after the loop expects
    // to find.
    for (const auto& c : cases)
    {
        entry->SetName (c.entryName);
        dialog.DisplayDialog (c.operation, entry->GetUuid(), c.proposed, &library);
        EXPECT_EQ (dialog.GetTitleText(), c.title);
        EXPECT_EQ (dialog.GetEditBox()->getText(), c.text);
        EXPECT_EQ (dialog.GetEditBox()->getHighlightedText(), c.text); // all selected
        EXPECT_TRUE (dialog.isVisible());
        // Reading the codes also empties the list, so every row starts clean.
        EXPECT_EQ (codes(), (std::vector<int> { BlockLibNameDialog::CHANGE_CODE_SHOWN }));
    }

    // An entry the library does not hold leaves the text as it was.
    dialog.DisplayDialog (BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE, juce::Uuid(), "Other", &library);
    EXPECT_EQ (dialog.GetEditBox()->getText(), "Crunch");

    entry->SetName ("");
    dialog.DisplayDialog (BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE_AS, entry->GetUuid(), "Lead Tone", &library);
    // The picture is only for looking at: the returned file is not checked, so a failed write does
    // not fail the test.
    TestGui::WriteScreenshot (TestGui::PaintComponent (dialog, dialog.getWidth(), dialog.getHeight()),
                              "BlockLibraryNameDialog");
}

// Checks the confirming and cancelling keys and buttons; clicks outside the box are left to the
// next test.
TEST_F (NameDialogFixture, ReturnAndSaveConfirmAndStayOpenWhileEscapeCloseCancelAndOutsideClicksCancel)
{
    auto* entry = library.AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    const auto open = [&] (BlockLibNameDialog::BLOCKLIB_OPERATION operation)
    {
        dialog.DisplayDialog (operation, entry->GetUuid(), "Lead", &library);
        // Discards the code sent for showing, so that the next codes() holds only what the tested
        // action sent.
        codes();
    };

    // Each operation confirms with a code of its own, which tells the listener what to do with the
    // name.
    const std::pair<BlockLibNameDialog::BLOCKLIB_OPERATION, int> confirmations[] = {
        { BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE, 2 },
        { BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE_AS, 3 },
        { BlockLibNameDialog::BLOCKLIB_OPERATION_RENAME, 4 },
    };
    for (const auto& [operation, code] : confirmations)
    {
        open (operation);
        EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_EQ (codes(), (std::vector<int> { code }));
        ASSERT_NE (dialog.GetSaveButton(), nullptr);
        // Confirming a second time without reopening works because Return has left the dialog
        // open.
        dialog.buttonClicked (dialog.GetSaveButton());
        EXPECT_EQ (codes(), (std::vector<int> { code }));
        EXPECT_TRUE (dialog.isVisible());
    }

    const std::function<void()> cancels[] = {
        [&] { dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); },
        [&] { dialog.buttonClicked (dialog.GetCancelButton()); },
        [&] { dialog.buttonClicked (dialog.GetCloseButton()); },
    };
    for (const auto& cancel : cancels)
    {
        // Every cancel hides the dialog, so it is opened afresh for each one.
        open (BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE);
        cancel();
        EXPECT_EQ (codes(), (std::vector<int> { BlockLibNameDialog::CHANGE_CODE_CANCEL }));
        EXPECT_FALSE (dialog.isVisible());
    }

    // Other keys are the edit box's; the listener's own hide sends nothing.
    open (BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE);
    // Returning false marks the key as unused, so it can be passed on.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
    dialog.HideDialog (BlockLibNameDialog::CHANGE_CODE_NONE);
    EXPECT_EQ (dialog.getChangeCode(), 0);
    EXPECT_TRUE (codes().empty());
}

TEST_F (NameDialogFixture, AClickOutsideTheBoxCancelsAndOneInsideDoesNothing)
{
    auto* entry = library.AddNewBlock (XJ5::EFFECT_TYPE_AMP);
    dialog.DisplayDialog (BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE, entry->GetUuid(), "Lead", &library);
    codes();
    const auto box = dialog.GetDialogBounds();
    // The click positions below are derived from this box and would mean nothing if it were empty.
    ASSERT_FALSE (box.isEmpty());

    const auto click = [&] (juce::Point<int> at)
    {
        // The event is built by hand and passed straight to mouseDown, so the dialog needs no
        // window. It describes a single left press that has not moved.
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
                                      juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &dialog,
                                      &dialog, juce::Time::getCurrentTime(), at.toFloat(), juce::Time::getCurrentTime(),
                                      1, false);
        dialog.mouseDown (event);
    };
    // For a box at (100, 50) sized 200 by 100 this is (200, 54), just inside the top edge; the
    // click further down is at (96, 46), just outside the corner.
    click (box.getCentre().withY (box.getY() + 4));
    EXPECT_TRUE (codes().empty());
    EXPECT_TRUE (dialog.isVisible());
    click (box.getTopLeft() - juce::Point<int> (4, 4));
    EXPECT_EQ (codes(), (std::vector<int> { BlockLibNameDialog::CHANGE_CODE_CANCEL }));
}

TEST_F (NameDialogFixture, TheEditBoxTakesThirtyOnePrintableCharacters)
{
    auto* box = dialog.GetEditBox();
    ASSERT_NE (box, nullptr);
    box->setText ({}, false);
    // insertTextAtCaret passes the text through the box's input filter, as typing does, whereas
    // setText bypasses it.
    box->insertTextAtCaret (juce::String ("Tab\there") + juce::String::repeatedString ("x", 40));
    // The tab is dropped before the length is limited: "Tabhere" has 7 characters, which leaves
    // room for 24 of the 40 x's and makes 31. Were the tab counted first, only 23 would fit.
    EXPECT_EQ (box->getText(), "Tabhere" + juce::String::repeatedString ("x", 24));
}
