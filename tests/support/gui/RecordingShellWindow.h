#pragma once

#include "ui/shell/ShellWindow.h"

#include <functional>
#include <utility>
#include <vector>

namespace TestGui
{
    // The main window as views see it, without the program: it records what a view asks of it, and the test
    // sets what it answers (an overlay showing, its change code, the answer to a command).
    struct RecordingShellWindow : ShellWindow, juce::ChangeBroadcaster
    {
        double GetCurrentSizeMultiplier() const override { return 1.0; }
        bool IsModeDialogVisible() const override { return overlayVisible; }
        void CloseVisibleModeDialog() override { overlayVisible = false; }
        int GetChangeCode() const override { return changeCode; }
        juce::ChangeBroadcaster& GetChangeBroadcaster() override { return *this; }
        void PauseCommunication() override {}
        void ProgressBar_GetFullScaleBounds (juce::Rectangle<int>& bounds) const override
        {
            bounds = progressBarBounds;
        }
        void ProgressBar_SetFullScaleBounds (const juce::Rectangle<int>& bounds) override
        {
            progressBarBounds = bounds;
        }
        void ProgressBar_MoveToDefault() override { progressBarPlaces.push_back ({}); }
        void ProgressBar_CenterWithinBounds (const juce::Rectangle<int>& area) override
        {
            progressBarPlaces.push_back (area);
        }
        void DisplayBubbleMessage (const juce::String& text, int milliseconds) override
        {
            bubbles.push_back ({ text, milliseconds });
        }
        void DisplayBubbleMessageOverGrid (const juce::String& text, int milliseconds) override
        {
            DisplayBubbleMessage (text, milliseconds);
            bubblesOverGrid.add (text);
        }
        void ShowGenericDlg (const juce::String&,
                             const juce::String&,
                             DLG_ICON,
                             const juce::String&,
                             const juce::String&,
                             bool,
                             const juce::String&) override
        {
        }
        juce::ApplicationCommandManager* GetCommandManager() override { return nullptr; }
        bool ExecuteCommand (juce::uint32 packedCommand) override
        {
            commands.push_back (packedCommand);
            return onCommand ? onCommand (packedCommand) : true;
        }
        juce::String GetToolTipString (int) override { return {}; }
        PresetPickerView* GetPresetPicker() override { return nullptr; }

        bool overlayVisible = false;
        juce::Rectangle<int> progressBarBounds; // the shared progress bar's full-scale place
        int changeCode = 0;
        std::function<bool (juce::uint32)> onCommand; // none: every command runs
        std::vector<juce::uint32> commands;
        std::vector<std::pair<juce::String, int>> bubbles;
        juce::StringArray bubblesOverGrid;                   // those of `bubbles` shown over the grid
        std::vector<juce::Rectangle<int>> progressBarPlaces; // empty: back to the default place
    };
} // namespace TestGui
