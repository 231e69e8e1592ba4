#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scaling mixin of every view and control: the window is laid out for 1024 by 647 design pixels and
// its content hands the factor (content width / 1024) down to its children, which either scale
// themselves with a transform or move their own children. Message thread only.
class QORResizableComponent
{
public:
    QORResizableComponent() = default;
    virtual ~QORResizableComponent() = default;

    virtual void ScalingFactorChanged (bool applyTransform) = 0;

    void SetScalingFactor (double factor, bool applyTransform);
    double GetScalingFactor() const { return m_scalingFactor; }

    // Kept only while no default with a size is stored, so the first call wins.
    void SetDefaultBounds (const juce::Rectangle<int>& bounds);
    // Always replaces the default.
    void SetDefaultBounds (int x, int y, int width, int height);
    void GetDefaultBounds (juce::Rectangle<int>& bounds) const { bounds = m_defaultBounds; }

    // Each coordinate times the factor, rounded to the nearest integer with halves to the even neighbour.
    static void ScaleBounds (const juce::Rectangle<int>& source, double factor, juce::Rectangle<int>& result);

    // A white dashed outline 2 pixels outside a visible child; nothing for a null or hidden one.
    static void DrawSelectionOutline (juce::Graphics& g, juce::Component* child);
    // A dashed (3 on, 3 off) closed outline of the rectangle.
    static void DrawDashedOutline (juce::Graphics& g,
                                   const juce::Rectangle<int>& area,
                                   const juce::Colour& colour,
                                   float thickness);

protected:
    // What every control does on a new factor: its current bounds become the default the first time, and
    // with `applyTransform` it scales itself uniformly by the factor.
    void ScaleComponent (juce::Component& self, bool applyTransform);

private:
    double m_scalingFactor = 1.0;
    juce::Rectangle<int> m_defaultBounds;
};
