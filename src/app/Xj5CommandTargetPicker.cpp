// The command target's uses of the preset picker: go to a preset, save the edit buffer into a slot, and
// choose one preset out of a multi-preset file.

#include "app/MainAppWindow.h"
#include "app/Xj5CommandTarget.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/tables/Xj5Utilities.h"
#include "ui/toolkit/lists/SLC_ITEM.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"

namespace
{
    constexpr int promptReplaceTitle = 4, promptReplace = 5, promptYes = 6, promptNo = 7, promptImportTitle = 18;
    constexpr int stripeGroup = 8;
    // Passed as both leading arguments of PastePreset, so a preset chosen from a file goes to the
    // edit buffer and not to a numbered slot.
    constexpr juce::uint8 editBuffer = 127;

    // The language file's text wins. When there is no language manager, or it has no text for the
    // id, the built-in default table answers instead, so callers need no fallback of their own.
    juce::String Prompt (int id)
    {
        juce::String text;
        if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating();
            prompts != nullptr && prompts->GetPromptString (id, text))
            return text;
        return GetStringByValue (g_promptDefaultString, id);
    }

    // A name of nothing but spaces counts as unnamed, which keeps the replace question from
    // showing a gap where a name belongs.
    juce::String OrUnnamed (const juce::String& name)
    {
        return name.trim().isEmpty() ? juce::String ("[unnamed]") : name.trim();
    }
} // namespace

// The numbers decide how many rows there are; a shorter name list leaves the remaining rows
// without a name. The caller owns the returned rows.
juce::OwnedArray<SLC_ITEM> Xj5CommandTarget::MakePickerItems (const juce::StringArray& numbers,
                                                              const juce::StringArray& names,
                                                              juce::uint32 stripeColour)
{
    juce::OwnedArray<SLC_ITEM> items;
    for (int i = 0; i < numbers.size(); ++i)
    {
        auto* item = items.add (new SLC_ITEM());
        item->number = numbers[i];
        if (i < names.size())
            item->name = names[i].trim();
        item->value = (juce::uint32) i;
        // Every other group of eight is striped.
        if ((i / stripeGroup) % 2 == 0)
        {
            // Integer division picks the group: rows 0 to 7 give 0 and are striped, rows 8 to 15
            // give 1 and stay plain, row 17 gives 2 and is striped again.
            item->hasBackgroundColour = true;
            item->backgroundColour = stripeColour;
        }
    }
    return items;
}

// The names argument selects the content. With names, the given lists are shown as they are and
// the caller's selection stands; without, the list is filled from the sequencer and the selection
// becomes the current preset. With no sequencer the picker still opens, but with no rows.
void Xj5CommandTarget::DisplayPresetPicker (PRESETLIST_OPERATION operation,
                                            const juce::StringArray& numbers,
                                            const juce::StringArray& names,
                                            juce::uint16 selection)
{
    auto* picker = m_views.picker;
    const auto stripe = picker != nullptr ? picker->GetPickerStripeColor() : juce::Colours::lightgrey.getARGB();
    m_views.CloseVisibleModeDialog();
    if (picker == nullptr)
        return;

    auto* sequencer = Sequencer();
    juce::StringArray numberTexts, nameTexts;
    juce::Array<juce::uint16> bankSizes;
    auto type = PRESETLIST_TYPE_PLAIN;
    if (sequencer != nullptr && ! names.isEmpty())
    {
        numberTexts = numbers;
        nameTexts = names;
    }
    else if (sequencer != nullptr)
    {
        juce::uint16 scene = 0;
        // Overwrites the selection passed in; the scene is needed for the call but not used
        // afterwards.
        sequencer->getCurrentPresetNum (selection, scene);
        sequencer->GetAllPresetNames (nameTexts);
        XJ5::CreatePresetNumberList ({}, "  ", numberTexts);
        // Four runs of 128 make 512 presets, one run for each captioned button below. A caption
        // spans 16 banks, so a bank is 8 presets, the same size as a stripe.
        bankSizes = { 128, 128, 128, 128 };
        type = PRESETLIST_TYPE_PRESETS;
    }

    // These rows are freed when this method returns; the picker is handed bare pointers to them at
    // the end.
    const auto items = MakePickerItems (numberTexts, nameTexts, stripe);

    juce::Rectangle<int> statusBar;
    picker->GetStatusBarBounds (operation, statusBar);
    // An empty status area leaves the progress bar where it is. Once moved, it goes back through
    // ProgressBar_MoveToDefault when a choice is completed or the picker is closed.
    if (statusBar.getWidth() > 0 && statusBar.getHeight() > 0 && m_window != nullptr)
        m_window->ProgressBar_CenterWithinBounds (statusBar);

    if (operation == PRESETLIST_OPERATION_CHOOSE_FILE)
        picker->SetDialogTitle (Prompt (promptImportTitle));

    picker->ModifySelectorButton (SELECTOR_BTN_ALL, SELECTOR_BTN_SIZE_LARGE, {}, true);
    const char* captions[] = { "Banks 1-16", "17-32", "33-48", "49-64" };
    // The cast relies on SELECTOR_BTN_1 to SELECTOR_BTN_4 having consecutive values.
    for (int i = 0; i < 4; ++i)
        picker->ModifySelectorButton ((SELECTOR_BTN) (SELECTOR_BTN_1 + i), SELECTOR_BTN_SIZE_MEDIUM, captions[i],
                                      false);
    picker->ModifySelectorButton (SELECTOR_BTN_5, SELECTOR_BTN_SIZE_SMALL, {}, false);
    picker->ModifySelectorButton (SELECTOR_BTN_6, SELECTOR_BTN_SIZE_SMALL, {}, false);
    picker->SetLayoutMode (ListGrid::LAYOUT_FIXED_ROWS, 24);

    picker->DisplayPickerList (this, juce::Array<SLC_ITEM*> (items.begin(), items.size()), selection, operation, type,
                               true, bankSizes);
}

void Xj5CommandTarget::HandlePresetShowList()
{
    DisplayPresetPicker (PRESETLIST_OPERATION_SHOW_LIST, {}, {}, 0);
}

void Xj5CommandTarget::HandleSaveAsNewLocation()
{
    // A loaded bundle is saved through the strip's own dialog. Otherwise the user picks a slot,
    // and the choice comes back through HandlePresetListSelection.
    auto* sequencer = Sequencer();
    if (sequencer != nullptr && sequencer->PresetBundle_HasData() && m_views.strip != nullptr)
        m_views.strip->DisplaySavePresetBundleDlg();
    else
        DisplayPresetPicker (PRESETLIST_OPERATION_SAVE_TO, {}, {}, 0);
}

bool Xj5CommandTarget::OfferFilePresets (juce::OwnedArray<juce::MemoryBlock>& streams,
                                         const juce::StringArray& numbers,
                                         const juce::StringArray& names)
{
    // Refusing before the swap leaves the caller's streams untouched.
    if (m_views.picker == nullptr)
        return false;

    // Clearing first frees the previous file's presets, so the swap hands the caller an empty
    // array and not old data.
    m_sysexStreams.clear();
    m_sysexStreams.swapWith (streams);
    DisplayPresetPicker (PRESETLIST_OPERATION_CHOOSE_FILE, numbers, names, 0);
    return true;
}

void Xj5CommandTarget::HandlePresetListSelection (juce::uint16 index)
{
    auto* picker = m_views.picker;
    auto* sequencer = Sequencer();
    if (picker == nullptr || sequencer == nullptr)
        return;

    // While auditioning, file and show-list choices return early: the picker stays open and the
    // file's streams are kept, so another row can be tried.
    const bool audition = picker->GetAuditionMode();
    switch (picker->GetOperation())
    {
        case PRESETLIST_OPERATION_CHOOSE_FILE:
            // With three streams, index 2 passes and index 3 is refused. The sum is computed as
            // int, so even index 65535 does not wrap to 0.
            if (m_sysexStreams.size() < index + 1)
                return;
            sequencer->PastePreset (editBuffer, editBuffer, m_sysexStreams[index], audition);
            if (audition)
                return;
            break;
        case PRESETLIST_OPERATION_SHOW_LIST:
            sequencer->ChangePreset (index, audition, audition);
            if (audition)
                return;
            break;
        case PRESETLIST_OPERATION_SAVE_TO:
            // A declined replacement leaves the picker open for another slot.
            if (! HandlePresetListSelection_SaveTo (index))
                return;
            break;
        default: return;
    }

    picker->HidePickerList();
    DeleteSysexStreams();
    if (m_window != nullptr)
        m_window->ProgressBar_MoveToDefault();
}

bool Xj5CommandTarget::HandlePresetListSelection_SaveTo (juce::uint16 number)
{
    auto* sequencer = Sequencer();
    if (sequencer == nullptr)
        return false;

    // Preset 300 becomes bank 2, patch 44. The list's last preset, 511, becomes bank 3, patch 127.
    const auto bank = (juce::uint8) (number / 128), patch = (juce::uint8) (number % 128);
    juce::String full, bankText, presetText, slotName, bufferName;
    XJ5::FormatPresetNumber (number, {}, {}, full, bankText, presetText);
    sequencer->getPresetName (number, slotName);
    sequencer->getCurrentPresetName (bufferName);
    // Replacing "<name>" cannot damage "<name2>", because the closing bracket is part of the
    // search text.
    const auto text = Prompt (promptReplace)
                          .replace ("<number>", full)
                          .replace ("<name>", OrUnnamed (slotName))
                          .replace ("<name2>", OrUnnamed (bufferName));

    if (! UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, Prompt (promptReplaceTitle), text,
                                         Prompt (promptYes), Prompt (promptNo)))
        return false;

    // The save comes before the switch, so the slot already has its new content when it is
    // selected. The buffer's name was read earlier, while the buffer was still the one being
    // saved.
    sequencer->SavePreset (bank, patch);
    sequencer->ChangePreset (number, false, false);
    // The slot now holds the edit buffer, so it takes the edit buffer's name.
    sequencer->UpdateLocalPresetName (number, bufferName);
    return true;
}

void Xj5CommandTarget::HandlePresetListClose()
{
    auto* sequencer = Sequencer();
    // Read before the picker is hidden; a count other than zero makes the sequencer ask for the
    // current preset number again below.
    const int ignored = sequencer != nullptr ? sequencer->GetCountPatchNumIgnored() : 0;
    if (m_views.picker != nullptr)
        m_views.picker->HidePickerList();
    DeleteSysexStreams();
    if (ignored != 0 && sequencer != nullptr)
        sequencer->QueryCurrentPresetNumber();
    if (m_window != nullptr)
        m_window->ProgressBar_MoveToDefault();
    if (m_views.strip != nullptr)
        m_views.strip->UpdateMenu (-1);
}
