#pragma once

#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A draggable divider bar between two panes. Its position is a fraction (0..1) of the free travel inside
// its constraint rectangle; the owner lays out the panes on each change message (code 1 while dragged,
// 2 when set with notification or when a drag ends).
class QORWindowSplitter : public juce::Component, public juce::ChangeBroadcaster, public QORResizableComponent
{
public:
    QORWindowSplitter() = default;

    void SetOrientation (bool vertical);
    bool IsVertical() const { return m_vertical; }
    void SetColors (juce::uint32 background, juce::uint32 stripe, juce::uint32 dot);
    void SetCenterStripeThickness (int thickness);
    void SetCenterDotDimensions (int width, int height);

    void SetConstraints (juce::Rectangle<int> constraints) { m_constraints = constraints; }
    void GetConstraints (juce::Rectangle<int>& constraints) const { constraints = m_constraints; }

    // Clamped to 0..1.
    void SetDefaultPosition (double position);
    double GetDefaultPosition() const { return m_defaultPosition; }

    // A position outside 0..1 (or not a number) is replaced by the default position.
    void SetPosition (double position, bool notify);
    double GetPosition() const;

    int GetChangeCode() const;

    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    // The arithmetic along the bar's axis of travel. A constraint no longer than the bar leaves no travel:
    // the position is 0 and the bar sits at the constraint's origin.
    static double PositionOf (int barStart, int barLength, int constraintStart, int constraintLength);
    static int StartFor (double position, int barLength, int constraintStart, int constraintLength);
    // A start held inside the constraint (a start before it gives the constraint's start).
    static int ClampStart (int barStart, int barLength, int constraintStart, int constraintLength);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;

private:
    void Publish (int code);

    bool m_vertical = true;
    juce::Rectangle<int> m_constraints;
    juce::Colour m_background { 0xFF808080 };
    juce::Colour m_stripe { juce::Colours::white };
    juce::Colour m_dot { juce::Colours::grey };
    int m_stripeThickness = 5;
    int m_dotWidth = 5;
    int m_dotHeight = 5;
    double m_defaultPosition = 0.0;
    bool m_mouseOver = false;
    bool m_dragging = false;
    juce::ComponentDragger m_dragger;

    mutable juce::CriticalSection m_changeLock;
    int m_changeCode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORWindowSplitter)
};
