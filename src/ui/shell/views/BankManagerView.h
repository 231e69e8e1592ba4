#pragma once

#include "ui/shell/ShellView.h"
#include "ui/toolkit/lists/SLC_ITEM.h"

// The bank manager as the shell drives it: the slot list it opens on and the browser beside it.
class BankManagerView : public ShellView
{
public:
    // Posted when it closed itself after a change made on the device: reopen on the next name refresh.
    static constexpr int changeCodeReopenPresets = 2;
    static constexpr int changeCodeReopenCabs = 3;

    virtual void UpdateMidiConnection (bool connected) = 0;
    // The device changed its preset by itself.
    virtual void HandleOutsideHardwareUpdate() = 0;
    virtual void HideDlg() = 0;
    virtual int GetChangeCode() const = 0;

    // Opens on the device's presets or user cabinets; the items are the caller's.
    virtual void
    DisplayDlg (bool presets, const juce::Array<SLC_ITEM*>& items, int currentPreset, bool changePreset) = 0;

    // The browser's state.
    virtual int Browser_GetItemCount (bool selectedOnly) const = 0;
    virtual bool Browser_IsDisplayingLikes() const = 0;
    virtual bool Browser_IsAutoAuditionSet() const = 0;
    virtual int Browser_GetScratchpad() const = 0;

    // The browser's actions.
    virtual void Browser_ToggleWindow() = 0;
    virtual void Browser_ShowChooserDlg() = 0;
    virtual void Browser_OpenBankFile() = 0;
    virtual void Browser_SaveToBankFile() = 0;
    // 1 all, 0 none, -1 inverted.
    virtual void Browser_SelectItems (int how) = 0;
    // 1 liked, 0 not, 2 toggled.
    virtual void Browser_SetLikeSelection (int like) = 0;
    virtual void Browser_ClearAllLikes() = 0;
    virtual void Browser_DisplayOnlyLikes (bool only) = 0;
    virtual void Browser_SetAutoAudition (bool on) = 0;
    virtual void Browser_ShowHelp() = 0;
    virtual void Browser_RemoveItems (bool all) = 0;
    virtual void Browser_SetScratchpad (int scratchpad) = 0;
    virtual void Browser_Sort (int how) = 0;
    virtual void Browser_ShowEasySetupDlg() = 0;
    virtual void Browser_ShowInFolder() = 0;
};
