/*
 * Bundles plain pointers to the shell's views with two callbacks about the overlay dialog, so that
 * code acting on several views needs just one object. It doesn't own the views, so they must
 * outlive their use through it. Callers test each pointer themselves, while the two methods test
 * the callbacks.
 */
#pragma once

#include "ui/shell/views/BankManagerView.h"
#include "ui/shell/views/EffectEditorView.h"
#include "ui/shell/views/ExchangeWindowView.h"
#include "ui/shell/views/GridEditorView.h"
#include "ui/shell/views/PreferencesView.h"
#include "ui/shell/views/PresetPickerView.h"
#include "ui/shell/views/StripView.h"
#include "ui/shell/views/TunerView.h"

#include <functional>

// The views the commands read and drive, each null while absent, and the overlay-dialog state of the
// content that holds them.
struct CommandViews
{
    StripView* strip = nullptr;
    GridEditorView* grid = nullptr;
    EffectEditorView* effectEditor = nullptr;
    PreferencesView* preferences = nullptr;
    TunerView* tuner = nullptr;
    BankManagerView* bankManager = nullptr;
    ExchangeWindowView* exchangeWindow = nullptr;
    PresetPickerView* picker = nullptr;

    std::function<bool()> isModeDialogVisible;
    std::function<void()> closeVisibleModeDialog;

    // Without a callback, no dialog counts as visible.
    bool IsModeDialogVisible() const { return isModeDialogVisible != nullptr && isModeDialogVisible(); }
    void CloseVisibleModeDialog() const
    {
        if (closeVisibleModeDialog != nullptr)
            closeVisibleModeDialog();
    }
};
