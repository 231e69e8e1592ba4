/*
 * Sends a click on the field either to the base's popup menu or to the shared full-window picker,
 * and brings the picker's answer back. ShowPicker fills the picker with entries whose values are
 * item indices and registers this object as its listener; changeListenerCallback then reads the
 * change code and applies the choice through the base's HandleFieldMenuResult or closes.
 * m_pickerOpen tells that this drop-down opened the picker, while the picker's current listener
 * tells whether it still belongs to it.
 */
#include "ui/toolkit/widgets/dropdowns/DropDownLargeList.h"

#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"

namespace
{
    constexpr int promptSelectEntry = 19;

    DropDownLargeList::PickerProvider& Provider()
    {
        // Built on first use, so it exists whatever order static objects are initialised in; it
        // stays empty until SetPickerProvider fills it.
        static DropDownLargeList::PickerProvider provider;
        return provider;
    }
} // namespace

DropDownLargeList::DropDownLargeList (const DROPDOWNEX_PROPS& props,
                                      const juce::Font* labelFont,
                                      const juce::Font* fieldFont,
                                      const juce::Font* italicFieldFont,
                                      SkinManager* skin)
    : QORDropDownEx (props, labelFont, fieldFont, italicFieldFont, skin)
{
}

DropDownLargeList::~DropDownLargeList()
{
    // An open picker holds this object as its listener, so it has to let go before the object is
    // destroyed.
    ClosePickerList();
}

void DropDownLargeList::SetPickerProvider (PickerProvider provider)
{
    Provider() = std::move (provider);
}

void DropDownLargeList::SetButtonText (const juce::String& button1,
                                       const juce::String& button2,
                                       const juce::String& button3,
                                       const juce::String& button4)
{
    m_buttonTexts[0] = button1;
    m_buttonTexts[1] = button2;
    m_buttonTexts[2] = button3;
    m_buttonTexts[3] = button4;
}

void DropDownLargeList::EnableColorFiltering (bool enable, XJ5::EFFECT_TYPE type)
{
    m_colourFiltering = enable;
    m_filterType = type;
}

PresetListPicker* DropDownLargeList::UpdatePresetListPtr() const
{
    // Calling an empty std::function throws, so an unset provider is tested first and answered
    // with null.
    return Provider() != nullptr ? Provider()() : nullptr;
}

bool DropDownLargeList::ClosePickerList()
{
    if (! m_pickerOpen)
        return false;

    // Cleared before the picker is hidden, so a call that comes back here meanwhile returns at
    // once.
    m_pickerOpen = false;

    // The shell may have closed the picker and handed it to another owner since: only a picker that still
    // reports here is ours to hide.
    if (auto* picker = UpdatePresetListPtr(); picker != nullptr && picker->GetPickerListener() == this)
        picker->HidePickerList();

    return true;
}

juce::String DropDownLargeList::GetPickerTitle() const
{
    // Looked up each time: the prompt manager is a singleton that may be gone before a drop-down is.
    const auto* prompts = LanguageFileMgr::getInstanceWithoutCreating();
    juce::String prompt;
    if (prompts == nullptr || ! prompts->GetPromptString (promptSelectEntry, prompt))
        prompt = GetStringByValue (g_promptDefaultString, promptSelectEntry);

    return m_labelText + " : " + prompt;
}

void DropDownLargeList::HandleFieldClick()
{
    PresetListPicker* picker = nullptr;
    // 40 items ask for the picker, 39 only with Shift held.
    if (m_items.size() >= pickerItemCount || juce::ModifierKeys::getCurrentModifiers().isShiftDown())
        picker = UpdatePresetListPtr();

    if (picker != nullptr)
        ShowPicker (*picker);
    else
        QORDropDownEx::HandleFieldClick();
}

juce::OwnedArray<SLC_ITEM> DropDownLargeList::MakePickerItems() const
{
    juce::OwnedArray<SLC_ITEM> entries;
    for (int i = 0; i < m_items.size(); ++i)
    {
        const auto& item = *m_items.getUnchecked (i);
        auto* entry = entries.add (new SLC_ITEM());
        entry->number = item.numberText;
        entry->name = item.itemText.trim();
        // The index rather than the item's own value: HandlePickerChoice turns it into a menu id,
        // and items with equal values stay distinct.
        entry->value = static_cast<juce::uint32> (i);
        entry->italic = item.italic;
        if (item.colourFlag != 0)
        {
            entry->hasBackgroundColour = true;
            entry->backgroundColour = item.colourArgb;
        }
    }
    return entries;
}

void DropDownLargeList::ShowPicker (PresetListPicker& picker)
{
    // These entries are deleted when this method returns. The picker makes deep copies, so the
    // plain pointers passed below need not outlive the call.
    const auto entries = MakePickerItems();

    picker.SetDialogTitle (GetPickerTitle());
    picker.ModifySelectorButton (SELECTOR_BTN_ALL, SELECTOR_BTN_SIZE_SMALL, {}, true);
    // Each of buttons 1 to 4 appears only if SetButtonText gave it a caption; 5 and 6 get an empty
    // one and stay hidden.
    for (int i = 0; i < 4; ++i)
        picker.ModifySelectorButton (static_cast<SELECTOR_BTN> (SELECTOR_BTN_1 + i), SELECTOR_BTN_SIZE_SMALL,
                                     m_buttonTexts[i], false);
    picker.ModifySelectorButton (SELECTOR_BTN_5, SELECTOR_BTN_SIZE_SMALL, {}, false);
    picker.ModifySelectorButton (SELECTOR_BTN_6, SELECTOR_BTN_SIZE_SMALL, {}, false);
    picker.SetLayoutMode (ListGrid::LAYOUT_FIT_HEIGHT, 0);

    juce::Array<SLC_ITEM*> items (entries.begin(), entries.size());
    // The selection is unsigned, so -1 for nothing selected is raised to 0, the first entry,
    // instead of wrapping to 65535.
    picker.DisplayPickerList (this, items, static_cast<juce::uint16> (juce::jmax (0, m_selectedIndex)),
                              PRESETLIST_OPERATION_SHOW_LIST, m_listingType, m_displayButtons, m_bankSizes);
    picker.EnableColorFiltering (m_colourFiltering, m_filterType);
    m_pickerOpen = true;
}

void DropDownLargeList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* picker = UpdatePresetListPtr();
    if (picker == nullptr || source != picker)
        return;

    juce::uint16 value = 0;
    const int code = picker->GetChangeCode (value);

    if (code == PresetListPicker::CHANGE_CODE_CLOSED)
    {
        // Closing without a choice leaves the value alone, but listeners still hear that this
        // control is the selected one.
        ClosePickerList();
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
    }
    else if (code == PresetListPicker::CHANGE_CODE_CHOSEN)
    {
        HandlePickerChoice (*picker, value);
    }
}

void DropDownLargeList::HandlePickerChoice (PresetListPicker& picker, juce::uint16 value)
{
    // The entries carry item indices, so a choice is applied as the popup menu's would be (ids count from 1);
    // a value beyond the items is ignored.
    HandleFieldMenuResult (value + 1);

    // In audition mode the picker stays open and keeps this listener, so further choices arrive
    // the same way.
    if (! picker.GetAuditionMode())
        ClosePickerList();
}
