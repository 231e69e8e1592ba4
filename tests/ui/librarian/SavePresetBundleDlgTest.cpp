#include "ui/librarian/dialogs/SavePresetBundleDlg.h"

#include "support/ScriptedUserPrompt.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingListPicker.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"

#include <gtest/gtest.h>

namespace
{
    // The dialog on the program's skin over a scripted picker; it records its change codes as its caller
    // hears them.
    struct BundleDialog : ::testing::Test, juce::ChangeListener
    {
        static void SetUpTestSuite() { skin = std::make_unique<TestGui::ProgramSkin>(); }
        static void TearDownTestSuite()
        {
            skin.reset();
            juce::ImageCache::releaseUnusedImages();
        }

        BundleDialog()
        {
            EXPECT_TRUE (skin->loaded.wasOk()) << skin->loaded.getErrorMessage();
            dialog.addChangeListener (this);
            window.addAndMakeVisible (dialog);
        }
        ~BundleDialog() override { dialog.removeChangeListener (this); }

        void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (dialog.GetChangeCode()); }

        // A bundle with cabs for Cab 1 L and Cab 2 L only, over 20 presets and 8 user cab slots.
        static PRESET_BUNDLE_DATA bundle()
        {
            PRESET_BUNDLE_DATA data;
            for (int i = 0; i < 20; ++i)
            {
                data.presetNames.add ("Preset " + juce::String (i) + "  ");
                data.presetNumbers.add (juce::String::formatted ("%.3d", i + 1));
            }
            for (int i = 0; i < 8; ++i)
            {
                data.userCabNames.add ("User Cab " + juce::String (i));
                data.userCabNumbers.add (juce::String::formatted ("U%.3d  ", i + 1));
            }
            data.stripeColour = 0xff223344;
            data.stripeGroup = 8;
            data.rows = 24;
            data.presetLocation = 5;
            data.cabs[0] = { 0, "S001: Bundle Left" };
            data.cabs[2] = { 1, "S002: Bundle Two" };
            return data;
        }

        juce::String caption (int row) const { return dialog.GetRowButton (row)->GetLabelText(); }
        PRESET_BUNDLE_DATA result() const
        {
            PRESET_BUNDLE_DATA data;
            dialog.GetDialogData (data);
            return data;
        }

        inline static std::unique_ptr<TestGui::ProgramSkin> skin;
        TestGui::TestWindow window { 1024, 646 };
        ScriptedUserPrompt prompt;
        TestGui::RecordingListPicker picker;
        SavePresetBundleDlg dialog { &skin->engine };
        std::vector<int> codes;
    };
} // namespace

TEST_F (BundleDialog, RowsOfCabsTheBundleHoldsOfferTheirScratchpadsAndTheOthersNothing)
{
    dialog.ShowDlg (&picker, bundle(), 4);

    struct Row
    {
        const char* caption;
        const char* value;
        bool enabled;
    };
    const Row rows[] = {
        { " 006", "006: Preset 5", true },
        { " Scratchpad 1", "S001: Bundle Left", true },
        { " No Change", "(Not contained in this bundle)", false },
        { " Scratchpad 2", "S002: Bundle Two", true },
        { " No Change", "(Not contained in this bundle)", false },
    };
    for (int row = 0; row < SavePresetBundleDlg::rowCount; ++row)
    {
        const auto& expected = rows[row];
        EXPECT_EQ (caption (row), expected.caption) << row;
        EXPECT_EQ (dialog.GetValueLabel (row)->getText(), expected.value) << row;
        EXPECT_EQ (dialog.GetRowButton (row)->isEnabled(), expected.enabled) << row;
        EXPECT_EQ (dialog.GetRowArrow (row)->isEnabled(), expected.enabled) << row;
    }
    EXPECT_TRUE (dialog.GetSaveButton()->hasKeyboardFocus (false));

    TestGui::WriteScreenshot (TestGui::PaintComponent (dialog, 1024, 646), "save-preset-bundle");
}

TEST_F (BundleDialog, ACabRowPicksAUserSlotFromTheUserCabsAndShowsItsNumber)
{
    dialog.ShowDlg (&picker, bundle(), 4);

    TestGui::Click (*dialog.GetRowArrow (1));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    ASSERT_TRUE (picker.IsOpen());
    EXPECT_EQ (picker.listener, &dialog);
    EXPECT_EQ (picker.type, PRESETLIST_TYPE_CABINETS);
    EXPECT_EQ (picker.operation, PRESETLIST_OPERATION_SAVE_TO);
    EXPECT_FALSE (picker.bankButtons);
    EXPECT_EQ (picker.selection, 0xFFFF); // no slot yet: the picker marks its first item
    ASSERT_EQ (picker.items.size(), 8u);
    EXPECT_EQ (picker.items[4].number, "U005  ");
    EXPECT_EQ (picker.items[4].name, "User Cab 4");
    EXPECT_EQ (picker.items[4].value, 4u);
    for (const auto& item : picker.items)
        EXPECT_FALSE (item.hasBackgroundColour);

    picker.Answer (1, 4);
    EXPECT_FALSE (picker.IsOpen());
    EXPECT_EQ (caption (1), " U005");
    const auto data = result();
    EXPECT_EQ (data.userCabSlots, (std::array<int, 4> { 4, -1, -1, -1 }));
    EXPECT_EQ (data.cabs[0].scratchpad, 0); // the record's other fields come back as given
    EXPECT_EQ (data.userCabNames.size(), 8);

    // Opened again, the picker marks the slot chosen.
    dialog.DisplayPickerList (SavePresetBundleDlg::PICKER_CAB1L);
    EXPECT_EQ (picker.selection, 4);
}

TEST_F (BundleDialog, ThePresetRowPicksAPresetSlotFromStripedPresets)
{
    dialog.ShowDlg (&picker, bundle(), 4);

    TestGui::Click (*dialog.GetRowButton (0));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    ASSERT_TRUE (picker.IsOpen());
    EXPECT_EQ (picker.type, PRESETLIST_TYPE_PRESETS);
    EXPECT_EQ (picker.selection, 5);
    EXPECT_EQ ((std::pair { picker.layoutMode, picker.layoutCount }), (std::pair { ListGrid::LAYOUT_FIXED_ROWS, 24 }));
    ASSERT_EQ (picker.items.size(), 20u);
    EXPECT_EQ (picker.items[3].name, "Preset 3");
    // Groups of eight rows: the first striped, the second not, the third again.
    for (const auto& [index, striped] :
         { std::pair { 0, true }, { 7, true }, { 8, false }, { 15, false }, { 16, true } })
    {
        EXPECT_EQ (picker.items[(size_t) index].hasBackgroundColour, striped) << index;
        if (striped)
        {
            EXPECT_EQ (picker.items[(size_t) index].backgroundColour, 0xff223344u) << index;
        }
    }

    picker.Answer (1, 12);
    EXPECT_EQ (caption (0), " 013");
    EXPECT_EQ (result().presetLocation, 12);
}

TEST_F (BundleDialog, EscapeInThePickerClosesOnlyThePickerAndInTheDialogCancelsIt)
{
    dialog.ShowDlg (&picker, bundle(), 4);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    dialog.DisplayPickerList (SavePresetBundleDlg::PICKER_CAB2L);

    picker.Answer (2);
    EXPECT_FALSE (picker.IsOpen());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (result().userCabSlots[2], -1);

    ASSERT_TRUE (TestGui::GiveFocus (dialog));
    EXPECT_TRUE (TestGui::PressKey (dialog, juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (codes, (std::vector<int> { 1, 2 }));
}

TEST_F (BundleDialog, HidingClosesAnOpenPickerAndSaveAccepts)
{
    dialog.ShowDlg (&picker, bundle(), 4);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    dialog.DisplayPickerList (SavePresetBundleDlg::PICKER_CAB1L);

    dialog.HideDlg (false);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (picker.IsOpen());
    EXPECT_EQ (picker.hidden, 1);

    dialog.ShowDlg (&picker, bundle(), 4);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    TestGui::Click (*dialog.GetSaveButton());
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (codes, (std::vector<int> { 1, 2, 1, 3 }));
}

TEST_F (BundleDialog, AUserSlotAnotherRowHoldsIsRefusedWithAWarning)
{
    dialog.ShowDlg (&picker, bundle(), 4);
    dialog.DisplayPickerList (SavePresetBundleDlg::PICKER_CAB1L);
    picker.Answer (1, 4);

    dialog.DisplayPickerList (SavePresetBundleDlg::PICKER_CAB2L);
    picker.Answer (1, 4);

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.shown[0].text.contains ("U005")) << prompt.shown[0].text;
    EXPECT_TRUE (prompt.shown[0].text.contains ("CAB 1 L")) << prompt.shown[0].text;
    EXPECT_FALSE (picker.IsOpen());
    EXPECT_EQ (caption (3), " Scratchpad 2");
    EXPECT_EQ (result().userCabSlots, (std::array<int, 4> { 4, -1, -1, -1 }));

    // The row that holds the slot may take it again, and another slot is free for the other row.
    dialog.DisplayPickerList (SavePresetBundleDlg::PICKER_CAB1L);
    picker.Answer (1, 4);
    dialog.DisplayPickerList (SavePresetBundleDlg::PICKER_CAB2L);
    picker.Answer (1, 5);
    EXPECT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (result().userCabSlots, (std::array<int, 4> { 4, -1, 5, -1 }));
}
