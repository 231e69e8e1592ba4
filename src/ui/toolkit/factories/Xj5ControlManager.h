#pragma once

#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/widgets/dropdowns/DropDownLargeList.h"

// The XJ5's control manager: the generic controls plus the four looks that only the device's effect pages
// use (toggle, single-line toggle, three- and two-position sliders), and the program's only drop-down, the
// large list. The program's single instance is reached through getInstance(); tests construct their own.
class Xj5ControlManager : public ControlManager
{
public:
    Xj5ControlManager();
    ~Xj5ControlManager() override;

    // The base's looks, then the device's four; a later widget of the same name is read over the earlier.
    void ReadSkinComponents (SkinManager* skin) override;

    // Each builds a new control from its look; none while the look is absent or before the skin was read.
    std::unique_ptr<QORToggleButton> CreateToggleButton (bool hasModifier, const juce::String& label) const;
    std::unique_ptr<QORToggleButton> CreateToggleSingleLineButton (bool hasModifier, const juce::String& label) const;
    // With their detent count set; the caller adds the sub-label texts and values.
    std::unique_ptr<TriStateSlider> CreateTriStateSlider (const juce::String& label, bool hasModifier) const;
    std::unique_ptr<TriStateSlider> CreateBiStateSlider (const juce::String& label, bool hasModifier) const;
    // None without a skin engine.
    std::unique_ptr<DropDownLargeList> CreateDropDownLargeList (DROPDOWN_SIZE size,
                                                                EXTENDED_BUTTONS buttons,
                                                                DROPDOWN_LABEL_STYLE style,
                                                                PRESETLIST_TYPE listing,
                                                                const juce::String& label) const;

    const TOGGLE_BTN_PROPS& GetToggleProps() const { return m_toggle; }
    const TOGGLE_BTN_PROPS& GetToggleSingleLineProps() const { return m_toggleSingleLine; }
    const TRISTATE_SLIDER_PROPS& GetTriStateSliderProps() const { return m_triState; }
    const TRISTATE_SLIDER_PROPS& GetBiStateSliderProps() const { return m_biState; }

    JUCE_DECLARE_SINGLETON (Xj5ControlManager, true)

private:
    TOGGLE_BTN_PROPS m_toggle, m_toggleSingleLine;
    TRISTATE_SLIDER_PROPS m_triState, m_biState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Xj5ControlManager)
};
