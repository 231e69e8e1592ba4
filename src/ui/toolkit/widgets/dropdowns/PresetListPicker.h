#pragma once

#include "device/model/tables/Xj5Utilities.h"
#include "ui/toolkit/lists/ListGrid.h"
#include "ui/toolkit/lists/SLC_ITEM.h"

#include <juce_events/juce_events.h>

// What the full-window picker is opened for.
enum PRESETLIST_OPERATION : juce::int32
{
    PRESETLIST_OPERATION_SHOW_LIST = 0,   // choose an item: go to a preset, pick an entry of a drop-down
    PRESETLIST_OPERATION_SAVE_TO = 1,     // choose the slot to save into
    PRESETLIST_OPERATION_CHOOSE_FILE = 2, // choose one preset of a multi-preset file
};

// What the picker lists.
enum PRESETLIST_TYPE : juce::int32
{
    PRESETLIST_TYPE_PLAIN = 0,
    PRESETLIST_TYPE_PRESETS = 1,
    PRESETLIST_TYPE_CABINETS = 2,
};

// The picker's bank selector buttons; 0 is "All".
enum SELECTOR_BTN : juce::int32
{
    SELECTOR_BTN_ALL = 0,
    SELECTOR_BTN_1 = 1,
    SELECTOR_BTN_2 = 2,
    SELECTOR_BTN_3 = 3,
    SELECTOR_BTN_4 = 4,
    SELECTOR_BTN_5 = 5,
    SELECTOR_BTN_6 = 6,
};

enum SELECTOR_BTN_SIZE : juce::int32
{
    SELECTOR_BTN_SIZE_SMALL = 0,
    SELECTOR_BTN_SIZE_MEDIUM = 1,
    SELECTOR_BTN_SIZE_LARGE = 2,
};

// The full-window list picker as the toolkit's large-list drop-down uses it. The library's picker implements
// it; the shell hands it to the toolkit through DropDownLargeList::SetPickerProvider, so the toolkit never
// reaches into the main window. The picker broadcasts a change when the user chooses an entry or closes it,
// to the one listener it was opened with. Message thread only.
class PresetListPicker : public virtual juce::ChangeBroadcaster
{
public:
    // What the last broadcast means.
    enum CHANGE_CODE : int
    {
        CHANGE_CODE_NONE = 0,
        CHANGE_CODE_CHOSEN = 1, // an entry was chosen; the value is the entry's
        CHANGE_CODE_CLOSED = 2, // closed without a choice (Escape or the close button)
    };

    ~PresetListPicker() override = default;

    virtual void SetDialogTitle (const juce::String& title) = 0;
    // A button whose caption is empty is not shown; `useDefaultLabel` takes the button's own caption.
    virtual void ModifySelectorButton (SELECTOR_BTN button,
                                       SELECTOR_BTN_SIZE size,
                                       const juce::String& label,
                                       bool useDefaultLabel) = 0;
    virtual void SetLayoutMode (ListGrid::LAYOUT_MODE mode, int count) = 0;

    // Shows the picker with deep copies of `items`, `listener` as its only listener; `selection` is an item
    // value. `bankSizes` holds the item count of each selector button after "All", in order.
    virtual void DisplayPickerList (juce::ChangeListener* listener,
                                    const juce::Array<SLC_ITEM*>& items,
                                    juce::uint16 selection,
                                    PRESETLIST_OPERATION operation,
                                    PRESETLIST_TYPE type,
                                    bool showBankButtons,
                                    const juce::Array<juce::uint16>& bankSizes) = 0;

    // Filters by the user colour tags of the block type.
    virtual void EnableColorFiltering (bool enable, XJ5::EFFECT_TYPE type) = 0;

    // Hides the picker, drops its items and its listener, and resets audition mode and the selector buttons.
    virtual void HidePickerList() = 0;

    // The listener the picker reports to now; none while hidden.
    virtual juce::ChangeListener* GetPickerListener() const = 0;

    // The code of the last broadcast, and with CHANGE_CODE_CHOSEN the chosen entry's value.
    virtual int GetChangeCode (juce::uint16& value) = 0;

    // True while audition mode (the pushpin) keeps the picker open after a choice.
    virtual bool GetAuditionMode() const = 0;
};
