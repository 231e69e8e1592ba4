#pragma once

#include "ui/toolkit/dialogs/GenericDialogContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresetPickerView;

// What views and dialogs call on the main window. Views take this where they are built with the window, so
// they never link the application.
class ShellWindow
{
public:
    virtual ~ShellWindow() = default;

    // Content width / 1024: every view scales its design coordinates by it.
    virtual double GetCurrentSizeMultiplier() const = 0;

    // Overlay dialogs: whether one shows, and closing every one that does.
    virtual bool IsModeDialogVisible() const = 0;
    virtual void CloseVisibleModeDialog() = 0;

    // The window's change code (1: communication paused or resumed), published through its broadcaster.
    virtual int GetChangeCode() const = 0;
    virtual juce::ChangeBroadcaster& GetChangeBroadcaster() = 0;
    // Asks for the pause toggle at the end of a later tick.
    virtual void PauseCommunication() = 0;

    // The shared progress bar, in design coordinates.
    virtual void ProgressBar_GetFullScaleBounds (juce::Rectangle<int>& bounds) const = 0;
    virtual void ProgressBar_SetFullScaleBounds (const juce::Rectangle<int>& bounds) = 0;
    virtual void ProgressBar_MoveToDefault() = 0;
    virtual void ProgressBar_CenterWithinBounds (const juce::Rectangle<int>& area) = 0;

    // A short message at the top centre; a negative time means the skin's bubble time, 0 until clicked.
    virtual void DisplayBubbleMessage (const juce::String& text, int milliseconds) = 0;
    // The same from the routing grid's top edge into the grid, for a notice that should leave the menu bar and
    // the preset name above it readable.
    virtual void DisplayBubbleMessageOverGrid (const juce::String& text, int milliseconds) = 0;

    // The skinned message box; returns when it is closed.
    virtual void ShowGenericDlg (const juce::String& title,
                                 const juce::String& text,
                                 DLG_ICON icon,
                                 const juce::String& hyperlinkText,
                                 const juce::String& hyperlinkAddress,
                                 bool showLogo,
                                 const juce::String& buttonText) = 0;

    // Commands: the program's command manager, running one command without its enable rule, and the tool
    // tip of a command (its description and key presses).
    virtual juce::ApplicationCommandManager* GetCommandManager() = 0;
    virtual bool ExecuteCommand (juce::uint32 packedCommand) = 0;
    virtual juce::String GetToolTipString (int commandId) = 0;

    // The full-window picker that long drop-down lists open in; none while it does not exist.
    virtual PresetPickerView* GetPresetPicker() = 0;
};
