#pragma once

#include "ui/toolkit/widgets/dropdowns/PresetListPicker.h"
#include "ui/toolkit/widgets/dropdowns/QORDropDownEx.h"

#include <functional>

// The drop-down of the effect pages. A short list opens as the base's popup menu; a long one (40 items or
// more), or any list opened with Shift held, opens in the full-window picker, which can search, page through
// banks and, for cabinets, filter by colour tags. Without a picker the popup menu opens whatever the count.
// Message thread only.
class DropDownLargeList : public QORDropDownEx, public juce::ChangeListener
{
public:
    // The item count from which the picker replaces the popup menu.
    static constexpr int pickerItemCount = 40;

    // Finds the program's picker; none before it exists or after it is gone.
    using PickerProvider = std::function<PresetListPicker*()>;

    DropDownLargeList (const DROPDOWNEX_PROPS& props,
                       const juce::Font* labelFont,
                       const juce::Font* fieldFont,
                       const juce::Font* italicFieldFont,
                       SkinManager* skin = nullptr);
    ~DropDownLargeList() override;

    // Installed once by the shell (and by tests); an empty provider means there is no picker.
    static void SetPickerProvider (PickerProvider provider);

    // Stored for the next opening of the picker.
    void SetBankSize (const juce::Array<juce::uint16>& sizes) { m_bankSizes = sizes; }
    void SetDisplayButtons (bool display) { m_displayButtons = display; }
    void SetButtonText (const juce::String& button1,
                        const juce::String& button2,
                        const juce::String& button3,
                        const juce::String& button4);
    void SetListingType (PRESETLIST_TYPE type) { m_listingType = type; }
    PRESETLIST_TYPE GetListingType() const { return m_listingType; }
    void EnableColorFiltering (bool enable, XJ5::EFFECT_TYPE type);

    // Hides the picker when it is open for this drop-down; true when it was.
    bool ClosePickerList();
    bool IsPickerOpen() const { return m_pickerOpen; }

    // The program's picker, asked of the provider each time so that a picker that is gone is never used.
    PresetListPicker* UpdatePresetListPtr() const;

    // The picker's title: the label, " : " and the prompt that asks for a choice (its built-in text when the
    // language file has none).
    juce::String GetPickerTitle() const;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    void HandleFieldClick() override;

private:
    // The entries the picker shows, one per item in item order; the caller owns them.
    juce::OwnedArray<SLC_ITEM> MakePickerItems() const;
    void ShowPicker (PresetListPicker& picker);
    void HandlePickerChoice (PresetListPicker& picker, juce::uint16 value);

    juce::Array<juce::uint16> m_bankSizes;
    juce::String m_buttonTexts[4];
    bool m_displayButtons = false;
    bool m_pickerOpen = false;
    PRESETLIST_TYPE m_listingType = PRESETLIST_TYPE_PLAIN;
    bool m_colourFiltering = false;
    XJ5::EFFECT_TYPE m_filterType = XJ5::EFFECT_TYPE_EMPTY;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropDownLargeList)
};
