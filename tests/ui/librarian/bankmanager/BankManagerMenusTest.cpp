/*
 * Checks which slot commands are on offer in a given state and what they do when chosen from the
 * menu or by key. The enable rules are tested as a plain function on hand-made states, without a
 * window. The other tests select slots in a real window, open the menu or send a key, and then
 * read flags, selection or clipboard. Menus are recorded instead of waiting for a click, and
 * Choose() stands in for the user's pick.
 */
#include "BankManagerWindowFixture.h"

#include "ui/librarian/bankmanager/BankManagerMenus.h"

// The slot list's context menu and the window's keys.

TEST (BankManagerContextMenu, EnableRulesFollowTheSelectionTheClipboardAndTheWork)
{
    constexpr auto P = BANK_TYPE_PRESETS, C = BANK_TYPE_CABS;
    // type, selected, empty cabs, clipboard, rename, replaced, drag, busy: the ids enabled
    struct Case
    {
        BKM_CONTEXT_STATE state;
        std::vector<int> enabled;
    };
    // Neighbouring rows differ in little, so each shows one rule. A filled clipboard adds 2104
    // (rows 0 and 1), a replaced slot removes 2106 (rows 2 and 3), and busy leaves only 2100,
    // whatever else is set. 2102 is off when the single selected cab is empty, but on when one of
    // two is.
    const Case cases[] = {
        { { P, 0, 0, false, false, false, true, false }, { 2100 } },
        { { P, 0, 0, true, false, false, true, false }, { 2100, 2104 } },
        { { P, 1, 0, false, true, false, true, false }, { 2100, 2101, 2102, 2103, 2105, 2106, 2107, 2108, 2109 } },
        { { P, 1, 0, false, true, true, true, false }, { 2100, 2101, 2102, 2103, 2105, 2107, 2108, 2109 } },
        { { P, 2, 0, true, true, false, true, false }, { 2100, 2102, 2103, 2104, 2105, 2108, 2109 } },
        { { P, 2, 0, false, true, false, false, false }, { 2100, 2102, 2109 } },
        { { C, 1, 1, false, true, false, true, false }, { 2100, 2103, 2105, 2107, 2108, 2109 } },
        { { C, 2, 1, false, true, false, true, false }, { 2100, 2102, 2103, 2105, 2108, 2109 } },
        { { C, 1, 0, true, true, false, true, true }, { 2100 } },
        { { P, 1, 0, true, true, false, true, true }, { 2100 } },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        std::vector<int> enabled;
        // Goes one past the highest id in the table, so 2110 would show up as a mismatch if it
        // were enabled in one of these states.
        for (int id = 2100; id <= 2110; ++id)
            if (BkmContextItemEnabled (id, cases[i].state))
                enabled.push_back (id);
        EXPECT_EQ (enabled, cases[i].enabled) << "row " << i;
    }
}

using BankManagerMenus = BankManagerWindow;

TEST_F (BankManagerMenus, TheContextMenuShowsTheModesItemsWithTheirShortcutsAndRunsTheChoice)
{
    openPresets();
    select ({ 3 });
    window->HandleListPopupMenu();
    ASSERT_EQ (menus.shown.size(), 1u);

    std::vector<juce::String> texts;
    juce::String cutKey, loadKey;
    for (juce::PopupMenu::MenuItemIterator it (menus.Last().menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators have no text and would add empty entries to the list compared below.
        if (item.isSeparator)
            continue;
        texts.push_back (item.text);
        if (item.itemID == BKM_CUT)
            cutKey = item.shortcutKeyDescription;
        if (item.itemID == BKM_LOAD)
            loadKey = item.shortcutKeyDescription;
    }
    EXPECT_EQ (texts, (std::vector<juce::String> { "Cut", "Copy", "Paste", "Clear", "Rename", "Import...", "Export...",
                                                   "Load", "Select All", "Revert changes for selected" }));
    // The expected text comes from JUCE too, because the command key and its description differ
    // between platforms.
    EXPECT_EQ (cutKey, juce::KeyPress ('X', juce::ModifierKeys::commandModifier, 0).getTextDescriptionWithIcons());
    EXPECT_EQ (loadKey, juce::KeyPress (juce::KeyPress::returnKey).getTextDescriptionWithIcons());

    menus.Choose (BKM_CLEAR);
    EXPECT_EQ (flags (3), BANK_FLAG_CLEARED);

    // Drops the first recorded menu, so the next choice is made in the newly opened one.
    menus.shown.clear();
    window->HandleListPopupMenu();
    menus.Choose (BKM_SELECT_ALL);
    EXPECT_EQ (list().GetSelectedCellCount(), SimulatedXJ5::presetCount);
}

TEST_F (BankManagerMenus, TheCabContextMenuHasNoLoadAndDisablesRenameAndClearForAnEmptyCab)
{
    openCabs();
    juce::String number, text;
    cell (4).GetCellText (number, text);
    // Setting the shown name is enough to make the cab count as empty; no dump is loaded for it.
    cell (4).SetCellText (number, "EMPTY");
    select ({ 4 });
    window->HandleListPopupMenu();

    for (const auto& item : TestGui::RecordingMenuPresenter::Items (menus.Last().menu))
    {
        EXPECT_NE (item.id, BKM_LOAD);
        if (item.id == BKM_RENAME || item.id == BKM_CLEAR)
        {
            EXPECT_FALSE (item.enabled) << item.text;
        }
    }
}

TEST_F (BankManagerMenus, KeysRunTheirOperationsWhenTheirConditionHoldsAndAreSwallowedWhileBusy)
{
    const auto command = juce::ModifierKeys::commandModifier;
    const auto commandShift =
        juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);

    struct Case
    {
        const char* what;
        std::initializer_list<int> selected;
        juce::KeyPress key;
        // What keyPressed() must return: true when the window takes the key, false when the key is
        // left for others because its condition does not hold.
        bool used;
        std::function<bool()> happened;
    };
    // Rows whose last entry just returns true check the return value alone. The others also look
    // for the effect, through references to the fixture, so they see the state after the key has
    // been handled.
    const Case cases[] = {
        { "Delete clears",
          { 3 },
          juce::KeyPress (juce::KeyPress::deleteKey),
          true,
          [&] { return flags (3) == BANK_FLAG_CLEARED; } },
        { "Backspace clears",
          { 3 },
          juce::KeyPress (juce::KeyPress::backspaceKey),
          true,
          [&] { return flags (3) == BANK_FLAG_CLEARED; } },
        { "Delete without a selection",
          {},
          juce::KeyPress (juce::KeyPress::deleteKey),
          false,
          [&] { return window->GetBankManager().FindNextModifiedElement (0) == -1; } },
        { "lower-case c copies",
          { 3 },
          juce::KeyPress ('c', command, 0),
          true,
          [&] { return window->GetClipboardCount() == 1; } },
        { "X cuts", { 3 }, juce::KeyPress ('X', command, 0), true, [&] { return flags (3) == BANK_FLAG_CLEARED; } },
        { "V with an empty clipboard", { 3 }, juce::KeyPress ('V', command, 0), false, [] { return true; } },
        { "F2 renames", { 3 }, juce::KeyPress (juce::KeyPress::F2Key), true, [&] { return cell (3).IsEditingName(); } },
        { "F2 with two cells", { 3, 4 }, juce::KeyPress (juce::KeyPress::F2Key), false, [] { return true; } },
        { "S asks to save", { 3 }, juce::KeyPress ('S', command, 0), true, [&] { return shows ("Nothing to save."); } },
        { "Shift+Z asks to revert all", { 3 }, juce::KeyPress ('Z', commandShift, 0), true, [] { return true; } },
        { "a plain letter", { 3 }, juce::KeyPress ('c'), false, [] { return true; } },
    };

    for (const auto& c : cases)
    {
        openPresets();
        select (c.selected);
        EXPECT_EQ (window->keyPressed (c.key), c.used) << c.what;
        // Copy and cut may need data from the device, so the effect is checked only after the work
        // has come to rest.
        ASSERT_TRUE (settle()) << c.what;
        EXPECT_TRUE (c.happened()) << c.what;
        // The model is reset before the window is hidden, so this row's changes are gone when it
        // closes and do not reach the next row.
        window->GetBankManager().Initialize (BANK_TYPE_PRESETS, 0);
        window->HideDlg();
        ASSERT_TRUE (settle());
    }

    // Escape still closes while a read runs.
    openPresets();
    select ({ 30, 31 });
    window->HandleKeyCopy (true);
    // Waits only until the list is disabled, the sign that the read has begun. settle() would let
    // it finish, and Escape would no longer meet a busy window.
    ASSERT_TRUE (runUntil ([&] { return ! list().isEnabled(); }));
    // Prepares a yes for a question that closing may raise while work is under way.
    prompt.answers = { true };
    EXPECT_TRUE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window->isVisible());
}
