/*
 * Stands in for the full strip by putting a menu bar and its model into a StripView whose other
 * overrides do nothing or return empty values. The constructor settles the unscaled bar bounds,
 * fills the menus and attaches the model; later scaling changes resize the strip, and the bar
 * follows through resized().
 */
#pragma once

#include "app/menus/Xj5MenuBarModel.h"
#include "ui/shell/views/StripView.h"

namespace NullViews
{
    // A strip that shows only the program's menu bar, for tests of the commands without the front panel. It
    // takes no clicks beside the bar.
    class Strip : public StripView
    {
    public:
        Strip()
        {
            Xj5MenuBarModel::GetMenuComponentBounds (m_barBounds);
            // Replacing the member itself lets later scaling start from the fallback too; an empty
            // rectangle would leave the bar no area.
            if (m_barBounds.isEmpty())
                m_barBounds = { 0, 0, 1024, 20 }; // a skin without a menu-bar place
            SetDefaultBounds (m_barBounds);
            m_model.UpdateAllMenus();
            m_bar.setModel (&m_model);
            addAndMakeVisible (m_bar);
            // False is for the strip itself, true for its children, so the bar still gets its
            // clicks.
            setInterceptsMouseClicks (false, true);
        }

        ~Strip() override { m_bar.setModel (nullptr); }

        juce::MenuBarComponent& GetMenuBar() { return m_bar; }

        juce::Rectangle<int> GetContentPosition() const override { return {}; }
        void ScalingFactorChanged (bool) override
        {
            juce::Rectangle<int> scaled;
            // Scaling starts from the unscaled bounds each time, so repeated changes do not
            // compound.
            ScaleBounds (m_barBounds, GetScalingFactor(), scaled);
            setBounds (scaled);
        }
        void resized() override { m_bar.setBounds (getLocalBounds()); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override {}

        void UpdateMidiConnection (bool) override {}
        void SetMidiInLED (bool) override {}
        void SetMidiOutLED (bool) override {}
        void SetTempoLED (bool) override {}
        void SetEditLED (bool) override {}
        void ProcessLoop() override {}
        void UpdateMenu (int menu) override
        {
            // A negative index means every menu: -1 refreshes all, 0 only menu 0.
            if (menu < 0)
                m_model.UpdateAllMenus();
            else
                m_model.UpdateMenu (menu);
        }
        bool IsPresetNameBeingEdited() const override { return false; }
        void DisplayPresetNameEditBox() override {}
        void DisplayBankNumberEditBox() override {}
        void CloseEditWindows() override {}
        void DisplaySavePresetBundleDlg() override {}

    private:
        juce::Rectangle<int> m_barBounds;
        // Declared before the bar, so it is destroyed after it.
        Xj5MenuBarModel m_model;
        juce::MenuBarComponent m_bar;
    };
} // namespace NullViews
