#include "ui/librarian/dialogs/SavePresetBundleDlg.h"

#include "support/FakeClock.h"
#include "support/ScriptedUserPrompt.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/librarian/picker/PresetListContent.h"
#include "ui/toolkit/factories/ControlManager.h"

#include <gtest/gtest.h>

namespace
{
    // The dialog and the picker it chooses in, both on the program's skin in one window as the content holds
    // them (the dialog added first; the picker outlives it), driven by real mouse and key input. The fixture
    // records the dialog's change codes as its caller hears them.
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
            window.addChildComponent (dialog);
            window.addChildComponent (picker);
            picker.setBounds (picker.GetContentPosition());
        }
        ~BundleDialog() override { dialog.removeChangeListener (this); }

        void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (dialog.GetChangeCode()); }

        // A bundle with cabs for Cab 1 L and Cab 2 L only, over 40 presets and 8 user cab slots.
        static PRESET_BUNDLE_DATA bundle()
        {
            PRESET_BUNDLE_DATA data;
            for (int i = 0; i < 40; ++i)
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

        void Show()
        {
            dialog.ShowDlg (&picker, bundle(), 4);
            ASSERT_TRUE (TestGui::DispatchPendingMessages());
        }

        // A click on a row's location button, as the user opens the picker for it.
        void OpenPicker (int row)
        {
            TestGui::ClickDelivered (*dialog.GetRowButton (row),
                                     dialog.GetRowButton (row)->getLocalBounds().getCentre());
            ASSERT_TRUE (picker.isVisible()) << row;
            // Past the guard that ignores the tail of the opening click.
            clock.advance (1000);
        }

        ScrollableListCell* Cell (juce::uint32 value) const { return picker.GetListControl()->GetCellByValue (value); }

        // Clicks on the picker's item of `value`; a save-to picker chooses only on a double click or Return.
        void ClickItem (juce::uint32 value, int clicks)
        {
            auto* cell = Cell (value);
            ASSERT_NE (cell, nullptr) << value;
            TestGui::ClickDelivered (*cell, cell->getLocalBounds().getCentre(), clicks);
        }

        juce::String ItemNumber (juce::uint32 value) const
        {
            juce::String number, name;
            if (auto* cell = Cell (value))
                cell->GetCellText (number, name);
            return number.trim() + "," + name;
        }

        juce::String caption (int row) const { return dialog.GetRowButton (row)->GetLabelText(); }
        juce::uint32 marked() const
        {
            auto* list = picker.GetListControl();
            return list->GetCellByIndex (list->GetDefaultSelection())->GetValue();
        }
        PRESET_BUNDLE_DATA result() const
        {
            PRESET_BUNDLE_DATA data;
            dialog.GetDialogData (data);
            return data;
        }

        inline static std::unique_ptr<TestGui::ProgramSkin> skin;
        TestGui::TestWindow window { 1024, 646 };
        ScriptedUserPrompt prompt;
        ControlManager controls;
        FakeClock clock;
        PresetListContent picker { &skin->engine, &controls, nullptr, nullptr, clock };
        SavePresetBundleDlg dialog { &skin->engine };
        std::vector<int> codes;
    };
} // namespace

TEST_F (BundleDialog, RowsOfCabsTheBundleHoldsOfferTheirScratchpadsAndTheOthersNothing)
{
    Show();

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

    // A row the bundle has no cab for opens nothing.
    TestGui::ClickDelivered (*dialog.GetRowArrow (2), dialog.GetRowArrow (2)->getLocalBounds().getCentre());
    EXPECT_FALSE (picker.isVisible());

    TestGui::WriteScreenshot (TestGui::PaintComponent (dialog, 1024, 646), "save-preset-bundle");
}

TEST_F (BundleDialog, ACabRowPicksAUserSlotFromTheUserCabsAndShowsItsNumber)
{
    Show();
    TestGui::ClickDelivered (*dialog.GetRowArrow (1), dialog.GetRowArrow (1)->getLocalBounds().getCentre());
    ASSERT_TRUE (picker.isVisible());
    clock.advance (1000);

    EXPECT_EQ (picker.GetPickerListener(), &dialog);
    EXPECT_EQ (picker.GetListType(), PRESETLIST_TYPE_CABINETS);
    EXPECT_EQ (picker.GetOperation(), PRESETLIST_OPERATION_SAVE_TO);
    for (int button = 0; button < PresetListContent::selectorCount; ++button) // no bank buttons
    {
        const auto* selector = picker.GetSelectorButton (button);
        EXPECT_TRUE (selector == nullptr || ! selector->isVisible()) << button;
    }
    ASSERT_EQ (picker.GetItemCount(), 8);
    EXPECT_EQ (ItemNumber (4), "U005,User Cab 4");
    for (juce::uint32 value = 0; value < 8; ++value)
        EXPECT_FALSE (picker.GetMasterArrayItem (value)->hasBackgroundColour) << value;
    EXPECT_EQ (marked(), 0u); // no slot chosen yet: the first is marked
    TestGui::WriteScreenshot (TestGui::PaintComponent (window, 1024, 646), "save-preset-bundle-cab-picker");

    // A single click only selects; the double click chooses and closes the picker.
    ClickItem (4, 1);
    EXPECT_TRUE (picker.isVisible());
    EXPECT_EQ (caption (1), " Scratchpad 1");
    ClickItem (4, 2);
    EXPECT_FALSE (picker.isVisible());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (caption (1), " U005");
    const auto data = result();
    EXPECT_EQ (data.userCabSlots, (std::array<int, 4> { 4, -1, -1, -1 }));
    EXPECT_EQ (data.cabs[0].scratchpad, 0); // the record's other fields come back as given
    EXPECT_EQ (data.userCabNames.size(), 8);

    // Opened again, the picker marks the slot chosen.
    OpenPicker (1);
    EXPECT_EQ (marked(), 4u);
}

TEST_F (BundleDialog, ThePresetRowPicksAPresetSlotFromStripedPresets)
{
    Show();
    OpenPicker (0);
    EXPECT_EQ (picker.GetListType(), PRESETLIST_TYPE_PRESETS);
    EXPECT_EQ (marked(), 5u);
    EXPECT_EQ (picker.GetListControl()->GetRowCount(), 24);
    ASSERT_EQ (picker.GetItemCount(), 40);
    EXPECT_EQ (ItemNumber (3), "004,Preset 3");
    // Groups of eight rows: the first striped, the second not, the third again.
    for (const auto& [value, striped] :
         { std::pair { 0u, true }, { 7u, true }, { 8u, false }, { 15u, false }, { 16u, true } })
    {
        const auto* item = picker.GetMasterArrayItem (value);
        EXPECT_EQ (item->hasBackgroundColour, striped) << value;
        if (striped)
        {
            EXPECT_EQ (item->backgroundColour, 0xff223344u) << value;
        }
    }

    // Return on the selected item chooses it too.
    ClickItem (30, 1);
    TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! picker.isVisible(); }));
    EXPECT_EQ (caption (0), " 031");
    EXPECT_EQ (result().presetLocation, 30);
}

TEST_F (BundleDialog, EscapeInThePickerClosesOnlyThePickerAndInTheDialogCancelsIt)
{
    Show();
    OpenPicker (3);

    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! picker.isVisible(); }));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (result().userCabSlots[2], -1);
    EXPECT_EQ (caption (3), " Scratchpad 2");
    EXPECT_EQ (codes, std::vector<int> { 1 });

    ASSERT_TRUE (TestGui::GiveFocus (dialog));
    EXPECT_TRUE (TestGui::PressKey (dialog, juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (codes, (std::vector<int> { 1, 2 }));
}

TEST_F (BundleDialog, HidingClosesAnOpenPickerAndSaveAccepts)
{
    Show();
    OpenPicker (1);

    dialog.HideDlg (false);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (picker.isVisible());
    EXPECT_EQ (picker.GetPickerListener(), nullptr);

    Show();
    TestGui::ClickDelivered (*dialog.GetSaveButton(), dialog.GetSaveButton()->getLocalBounds().getCentre());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (codes, (std::vector<int> { 1, 2, 1, 3 }));
}

TEST_F (BundleDialog, AUserSlotAnotherRowHoldsIsRefusedWithAWarning)
{
    Show();
    OpenPicker (1);
    ClickItem (4, 2);

    OpenPicker (3);
    ClickItem (4, 2);

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.shown[0].text.contains ("U005")) << prompt.shown[0].text;
    EXPECT_TRUE (prompt.shown[0].text.contains ("CAB 1 L")) << prompt.shown[0].text;
    EXPECT_FALSE (picker.isVisible());
    EXPECT_EQ (caption (3), " Scratchpad 2");
    EXPECT_EQ (result().userCabSlots, (std::array<int, 4> { 4, -1, -1, -1 }));

    // The row that holds the slot may take it again, and another slot is free for the other row.
    OpenPicker (1);
    ClickItem (4, 2);
    OpenPicker (3);
    ClickItem (5, 2);
    EXPECT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (caption (3), " U006");
    EXPECT_EQ (result().userCabSlots, (std::array<int, 4> { 4, -1, 5, -1 }));
}
