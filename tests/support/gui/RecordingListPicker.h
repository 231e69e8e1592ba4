/*
 * Replaces the picker's window with public fields that a test reads and sets. The setup calls and
 * DisplayPickerList store their arguments, and the latter also registers the listener. Answer then
 * stores a code and a value and notifies that listener, which fetches both through GetChangeCode
 * before Answer returns. HidePickerList drops the listener but keeps the rest of the record for
 * the test to inspect.
 */
#pragma once

#include "ui/toolkit/widgets/dropdowns/PresetListPicker.h"

#include <vector>

namespace TestGui
{
    // A full-window picker as a script: records how it was set up and opened, and answers for the user as
    // the test says, telling its listener at once.
    class RecordingListPicker : public PresetListPicker
    {
    public:
        // Compares member by member, so a test can match the whole button list with one ==.
        struct Button
        {
            SELECTOR_BTN button;
            SELECTOR_BTN_SIZE size;
            juce::String label;
            bool useDefault;
            bool operator== (const Button&) const = default;
        };

        void SetDialogTitle (const juce::String& text) override { title = text; }
        void ModifySelectorButton (SELECTOR_BTN button,
                                   SELECTOR_BTN_SIZE size,
                                   const juce::String& label,
                                   bool useDefault) override
        {
            // Appended and not cleared on opening or hiding, so setting up the same button twice
            // leaves two entries, in call order.
            buttons.push_back ({ button, size, label, useDefault });
        }
        void SetLayoutMode (ListGrid::LAYOUT_MODE mode, int count) override
        {
            layoutMode = mode;
            layoutCount = count;
        }

        void DisplayPickerList (juce::ChangeListener* newListener,
                                const juce::Array<SLC_ITEM*>& newItems,
                                juce::uint16 newSelection,
                                PRESETLIST_OPERATION newOperation,
                                PRESETLIST_TYPE newType,
                                bool showBankButtons,
                                const juce::Array<juce::uint16>& newBankSizes) override
        {
            // Without this, opening again for another listener would leave the earlier one
            // registered, and one answer would reach both.
            removeAllChangeListeners();
            listener = newListener;
            addChangeListener (listener);
            items.clear();
            // Items are stored by value, so the record does not depend on the caller's pointers
            // after this call. Each pointer is dereferenced and must not be null.
            for (auto* item : newItems)
                items.push_back (*item);
            selection = newSelection;
            operation = newOperation;
            type = newType;
            bankButtons = showBankButtons;
            bankSizes = newBankSizes;
            // Counts openings, not the open state: two openings and one hide give shown 2 and
            // hidden 1, with IsOpen false.
            ++shown;
        }

        void EnableColorFiltering (bool enable, XJ5::EFFECT_TYPE effectType) override
        {
            colourFiltering = enable;
            filterType = effectType;
        }

        void HidePickerList() override
        {
            removeAllChangeListeners();
            listener = nullptr;
            ++hidden;
        }

        juce::ChangeListener* GetPickerListener() const override { return listener; }

        int GetChangeCode (juce::uint16& value) override
        {
            // The value is written whatever the code is, and reading does not reset either: both
            // stay until the next Answer.
            value = chosenValue;
            return changeCode;
        }

        bool GetAuditionMode() const override { return audition; }

        bool IsOpen() const { return listener != nullptr; }

        // The user's answer (1 an item chosen, with its value; 2 closed), reported as the picker reports it.
        void Answer (int code, juce::uint16 value = 0)
        {
            // Both are set before the notification, because the listener reads them during it.
            // Answer (1, 5) makes GetChangeCode return 1 with value 5; Answer (2) returns 2 with
            // value 0.
            changeCode = code;
            chosenValue = value;
            sendSynchronousChangeMessage();
        }

        juce::String title;
        std::vector<Button> buttons;
        ListGrid::LAYOUT_MODE layoutMode = ListGrid::LAYOUT_FIXED_ROWS;
        int layoutCount = 0;
        juce::ChangeListener* listener = nullptr;
        std::vector<SLC_ITEM> items;
        juce::uint16 selection = 0;
        PRESETLIST_OPERATION operation = PRESETLIST_OPERATION_SAVE_TO;
        PRESETLIST_TYPE type = PRESETLIST_TYPE_PLAIN;
        bool bankButtons = false;
        juce::Array<juce::uint16> bankSizes;
        bool colourFiltering = false;
        XJ5::EFFECT_TYPE filterType = XJ5::EFFECT_TYPE_EMPTY;
        bool audition = false;
        int shown = 0;
        int hidden = 0;
        int changeCode = 0;
        juce::uint16 chosenValue = 0;
    };

} // namespace TestGui
