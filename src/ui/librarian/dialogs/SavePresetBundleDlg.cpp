/*
 * Collects where a loaded bundle's preset and cabs are to be saved, working on its own copy of the
 * caller's data. ShowDlg fills the rows from that copy, a click on a row opens the shared picker,
 * and the picker's answer comes back later as a change message that ChooseLocation stores for the
 * remembered row. GetDialogData hands the copy out again. Row numbers tie everything together: row
 * 0 is the preset, and row n above it belongs to cab entry n - 1.
 */
#include "SavePresetBundleDlg.h"

#include "device/model/prompts/UserPrompt.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/dropdowns/PresetListPicker.h"

namespace
{
    namespace W = SkinLibrarianWidget;

    // Indexed by row number, so the order has to follow PICKER_VALUE.
    constexpr const char* rowHeads[] = { "PRESET", "CAB 1 L", "CAB 1 R", "CAB 2 L", "CAB 2 R" };

    constexpr const char* notContainedText = "(Not contained in this bundle)";
    constexpr int promptTitleCab = 85, promptTitlePreset = 86;

    // An index outside the list gives an empty text, so a location without a name still yields a
    // usable caption.
    juce::String At (const juce::StringArray& list, int index)
    {
        return juce::isPositiveAndBelow (index, list.size()) ? list[index].trim() : juce::String();
    }

    juce::String UserSlotCaption (int slot)
    {
        return " " + juce::String::formatted ("%s%0.3d", "U", slot + 1);
    }
} // namespace

SavePresetBundleDlg::SavePresetBundleDlg (SkinManager* skin)
{
    // The order of the rows fixes their numbers: RowOf returns this index and
    // changeListenerCallback casts it straight to PICKER_VALUE.
    BuildWidgets (skin, SkinSection::SavePresetBundleDlg, { 0, 0, 593, 400 },
                  { W::labelTitle,      W::labelDescription1,   W::labelDescription2, W::labelDescription3,
                    W::labelReview,     W::labelHeaderLocation, W::labelHeaderCab,    W::labelHeaderChangeTo,
                    W::swatchHeaderTop, W::swatchHeaderBtm,     W::swatchFooter,      W::swatchPreset,
                    W::swatchCab1L,     W::swatchCab1R,         W::swatchCab2L,       W::swatchCab2R,
                    W::labelPreset,     W::labelCab1L,          W::labelCab1R,        W::labelCab2L,
                    W::labelCab2R },
                  { { W::labelPresetValue, W::btnPreset, W::arrowPreset },
                    { W::labelCab1LValue, W::btnScratchpad1, W::arrowScratchpad1 },
                    { W::labelCab1RValue, W::btnScratchpad2, W::arrowScratchpad2 },
                    { W::labelCab2LValue, W::btnScratchpad3, W::arrowScratchpad3 },
                    { W::labelCab2RValue, W::btnScratchpad4, W::arrowScratchpad4 } });
    FinishWidgets (W::btnCancel, W::btnOK);
}

SavePresetBundleDlg::~SavePresetBundleDlg()
{
    // An open picker holds this dialog as its listener; hiding it ends that before the dialog is
    // gone.
    ClosePicker();
}

void SavePresetBundleDlg::ShowDlg (PresetListPicker* picker, const PRESET_BUNDLE_DATA& data, int scratchpadCount)
{
    // Has to run before m_picker is replaced, because it hides the picker held so far.
    ClosePicker();
    m_data = data;
    m_picker = picker;

    const int location = m_data.presetLocation;
    SetRowText (PICKER_PRESET, At (m_data.presetNumbers, location) + ": " + At (m_data.presetNames, location));
    SetRowCaption (PICKER_PRESET, " " + At (m_data.presetNumbers, location));

    for (int k = 0; k < 4; ++k)
    {
        const auto& cab = m_data.cabs[(size_t) k];
        // A position without a cab keeps its row but cannot be clicked, so its user slot cannot be
        // changed here.
        const bool contained = cab.scratchpad != -1;
        SetRowText (k + 1, contained ? cab.text : juce::String (notContainedText));
        EnableRow (k + 1, contained);
        SetRowCaption (k + 1, OverlayDialogFrame::ScratchpadCaption (cab.scratchpad, scratchpadCount));
    }

    Present();
}

void SavePresetBundleDlg::UpdatePresetNames (const juce::StringArray& names, const juce::StringArray& numbers)
{
    m_data.presetNames = names;
    m_data.presetNumbers = numbers;
}

void SavePresetBundleDlg::UpdateCabinetNames (const juce::StringArray& names, const juce::StringArray& numbers)
{
    m_data.userCabNames = names;
    m_data.userCabNumbers = numbers;
}

void SavePresetBundleDlg::HideDlg (bool accepted)
{
    ClosePicker();
    Dismiss (accepted);
}

void SavePresetBundleDlg::DisplayPickerList (PICKER_VALUE target)
{
    if (m_picker == nullptr)
        return;

    // The picker reports only a value, so the row it was opened for has to be remembered until the
    // answer arrives.
    m_target = target;
    const bool preset = target == PICKER_PRESET;
    const auto& numbers = preset ? m_data.presetNumbers : m_data.userCabNumbers;
    const auto& names = preset ? m_data.presetNames : m_data.userCabNames;
    // Only presets are striped. With a group of 4, rows 0 to 3 get the colour, 4 to 7 none and 8
    // to 11 the colour again.
    const int stripeGroup = preset ? m_data.stripeGroup : 0;

    // These items are freed when the method returns, so the picker has to copy what it wants to
    // keep.
    juce::OwnedArray<SLC_ITEM> owned;
    juce::Array<SLC_ITEM*> items;
    for (int i = 0; i < numbers.size(); ++i)
    {
        auto* item = owned.add (new SLC_ITEM());
        item->value = (juce::uint32) i;
        item->number = numbers[i];
        item->name = At (names, i);
        // Groups of rows alternate between the stripe colour and none, the first group striped.
        if (stripeGroup > 0 && (i / stripeGroup) % 2 == 0)
        {
            item->hasBackgroundColour = true;
            item->backgroundColour = m_data.stripeColour;
        }
        items.add (item);
    }

    juce::String title;
    if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating())
        prompts->GetPromptString (preset ? promptTitlePreset : promptTitleCab, title);
    m_picker->SetDialogTitle (title);
    // Only the "All" selector keeps a caption; the six bank selectors get an empty one. This has
    // to come before the display call, which builds the buttons from these settings.
    m_picker->ModifySelectorButton (SELECTOR_BTN_ALL, SELECTOR_BTN_SIZE_LARGE, {}, true);
    for (int button = SELECTOR_BTN_1; button <= SELECTOR_BTN_6; ++button)
        m_picker->ModifySelectorButton ((SELECTOR_BTN) button, SELECTOR_BTN_SIZE_LARGE, {}, false);
    m_picker->SetLayoutMode (m_data.rows != 0 ? ListGrid::LAYOUT_FIXED_ROWS : ListGrid::LAYOUT_FIT_HEIGHT, m_data.rows);

    // A row without a user slot (-1) opens on the first slot.
    const auto selection = (juce::uint16) (preset ? m_data.presetLocation : m_data.userCabSlots[(size_t) target - 1]);
    // A slot of -1 arrives here as 65535, which is beyond the list and makes the picker fall back
    // to entry 0.
    m_picker->DisplayPickerList (this, items, selection, PRESETLIST_OPERATION_SAVE_TO,
                                 preset ? PRESETLIST_TYPE_PRESETS : PRESETLIST_TYPE_CABINETS, false, {});
    m_pickerOpen = true;
}

bool SavePresetBundleDlg::ChooseLocation (int value)
{
    if (m_target == PICKER_PRESET)
    {
        m_data.presetLocation = value;
        SetRowCaption (PICKER_PRESET, " " + At (m_data.presetNumbers, value));
        return true;
    }

    // The row's own slot is left out of the comparison, so choosing it again is accepted. If Cab 1
    // L holds slot 4 and Cab 2 R asks for 4, position is 3, the match is at 0, and the alert names
    // rowHeads[1]. Nothing is stored in that case.
    const auto position = (size_t) m_target - 1;
    for (size_t other = 0; other < m_data.userCabSlots.size(); ++other)
    {
        if (other != position && m_data.userCabSlots[other] == value)
        {
            UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "Save Preset-Cab Bundle",
                                         "User cab location" + UserSlotCaption (value) + " is already chosen for "
                                             + rowHeads[other + 1] + ". Choose another location.",
                                         "OK");
            return false;
        }
    }

    m_data.userCabSlots[position] = value;
    SetRowCaption (m_target, UserSlotCaption (value));
    return true;
}

void SavePresetBundleDlg::HandlePickerCode()
{
    juce::uint16 value = 0;
    // Code and value are fetched in one call, so they belong together. Codes other than chosen and
    // closed leave the picker open.
    const int code = m_picker->GetChangeCode (value);
    if (code == PresetListPicker::CHANGE_CODE_CHOSEN)
        ChooseLocation (value);
    if (code == PresetListPicker::CHANGE_CODE_CHOSEN || code == PresetListPicker::CHANGE_CODE_CLOSED)
        ClosePicker();
}

void SavePresetBundleDlg::ClosePicker()
{
    if (! m_pickerOpen)
        return;

    // Cleared before the picker is hidden, so a nested call returns at once.
    m_pickerOpen = false;
    if (m_picker != nullptr)
        m_picker->HidePickerList();
}

void SavePresetBundleDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;
    if (m_picker != nullptr && source == static_cast<juce::ChangeBroadcaster*> (m_picker))
        return HandlePickerCode();
    // Cancel and OK are tested before the rows; HideDlg has then already closed the picker and
    // announced the result.
    if (HandleCloseButtons (source))
        return;

    if (const int row = RowOf (source); row >= 0)
        DisplayPickerList ((PICKER_VALUE) row);
}
