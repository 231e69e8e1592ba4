#pragma once

#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

class SkinManager;

// The effect editor's switch between a block's X and Y parameter sets, with an arrow beside it that opens
// the X/Y context menu. It holds no device state: the editor sets its state and acts on its change codes.
class XYToggleComponent : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ChangeBroadcaster,
                          public QORResizableComponent
{
public:
    enum ChangeCode
    {
        noChange = 0,
        focusTaken = 1,      // by a click or the Tab key
        toggleChanged = 2,   // a flip, or another action of the switch
        contextRequested = 3 // arrow clicked, right click on the switch or the arrow, Return on the control
    };

    // Reads the XYToggleControl section; its bounds and design bounds are (x, y) and the skin's size.
    XYToggleComponent (SkinManager* skin, int x, int y);
    ~XYToggleComponent() override;

    // Without a change message.
    void SetButtonState (bool on);
    int getChangeCode() const;

    QORToggleButton* GetToggle() const { return m_toggle.get(); }
    QORLabelComponent* GetArrow() const { return m_arrow.get(); }

    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    // Never consumes the key, so Return also reaches the editor.
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void Post (ChangeCode code);

    std::unique_ptr<QORToggleButton> m_toggle;
    std::unique_ptr<QORLabelComponent> m_arrow;
    int m_width = 0;
    int m_height = 0;

    // Read by the editor whenever its change listener runs.
    mutable juce::CriticalSection m_lock;
    int m_changeCode = noChange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYToggleComponent)
};
