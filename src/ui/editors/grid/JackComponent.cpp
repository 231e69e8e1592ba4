/*
 * Draws one connection point of a grid cell and gives the hover feedback for it. The grid sets the
 * look and the highlight, cable and icon flags, and each change of a flag causes a repaint.
 * Painting gathers these flags with the button's own state and lets JackPainting choose the ring,
 * the picture and the area. Hovering picks a tooltip from the same flags and passes the highlight
 * on to the owning cell.
 */
#include "ui/editors/grid/JackComponent.h"

#include "ui/editors/grid/JackPainting.h"
#include "ui/editors/grid/Xj5BlockComponent.h"

// The cell is only pointed to, not owned. The mouse handlers accept a null cell, but the grid code
// that asks a jack for its location does not.
JackComponent::JackComponent (Xj5BlockComponent* cell, bool isInput)
    : juce::Button ("JackComponent")
    , m_cell (cell)
    , m_isInput (isInput)
{
}

JackComponent::~JackComponent() = default;

void JackComponent::SetProperties (const JACK_PROPERTIES& look)
{
    m_properties = look;
    setTooltip (m_properties.tooltipNormal);
}

// std::exchange stores the new value and returns the old one, so setting the same state again
// costs no repaint. That matters because the grid sets whole rows of jacks at a time.
void JackComponent::ShowHighlighted (bool on)
{
    if (std::exchange (m_highlighted, on) != on)
        repaint();
}

void JackComponent::SetHasCable (bool on)
{
    if (std::exchange (m_hasCable, on) != on)
        repaint();
}

void JackComponent::ShowIcon (bool on)
{
    if (std::exchange (m_iconShown, on) != on)
        repaint();
}

void JackComponent::paintButton (juce::Graphics& g, bool mouseOver, bool isButtonDown)
{
    // A jack being pressed counts as selected, so its look changes before the click completes. The
    // values are matched to fields by position, so their order must follow the State struct.
    const JackPainting::State state { isEnabled(),   isButtonDown || getToggleState(),
                                      m_highlighted, mouseOver,
                                      m_iconShown,   m_hasCable };
    juce::Colour ring;
    float stroke = 1.0f;
    switch (JackPainting::CaseOf (state))
    {
        case JackPainting::Case::nothing: return;
        case JackPainting::Case::selected:
            ring = juce::Colour (m_properties.colorSelected);
            stroke = m_properties.strokeWidthSelected;
            break;
        case JackPainting::Case::highlight:
            ring = juce::Colour (m_properties.colorHightlight);
            stroke = m_properties.strokeWidthHightlight;
            break;
        case JackPainting::Case::highlightOver:
            ring = juce::Colour (m_properties.colorHightlightOver);
            stroke = m_properties.strokeWidthHightlightOver;
            break;
        // Leaves the ring at the default colour, which is transparent, so only a picture is drawn
        // and the ellipse below is skipped.
        case JackPainting::Case::mouseOver: break;
    }

    juce::Image picture;
    switch (JackPainting::PictureOf (state))
    {
        case JackPainting::Picture::selected: picture = m_properties.imageSelected; break;
        case JackPainting::Picture::makeCable: picture = m_properties.imageMakeCable; break;
        case JackPainting::Picture::breakCable: picture = m_properties.imageBreakCable; break;
        case JackPainting::Picture::mouseOver: picture = m_properties.imageMouseOver; break;
        case JackPainting::Picture::none: break;
    }
    // The ring is laid around the picture's area, so without a valid picture nothing is drawn at
    // all, not even a ring.
    if (! picture.isValid())
        return;

    const auto area =
        JackPainting::PictureArea (picture.getBounds(), getWidth(), getHeight(), GetScalingFactor(), stroke);
    g.drawImage (picture, area);
    if (! ring.isTransparent())
    {
        g.setColour (ring);
        g.drawEllipse (area, stroke);
    }
}

void JackComponent::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    // The text is chosen on entry because the flags may have changed since the last hover. Being
    // selected wins over being highlighted, and the cable flag matters only for a highlighted
    // jack.
    if (getToggleState())
        setTooltip (m_properties.tooltipSelected);
    else if (m_highlighted)
        setTooltip (m_hasCable ? m_properties.tooltipBreakCable : m_properties.tooltipMakeCable);
    else
        setTooltip (m_properties.tooltipNormal);
    if (isEnabled() && m_cell != nullptr)
        m_cell->SetHighlightedState (true);
}

void JackComponent::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    if (m_cell == nullptr)
        return;
    // The cell stays lit while either of its jacks is highlighted, as during a pending connection;
    // otherwise merely passing over a target would put out its mark.
    bool input = false, output = false;
    m_cell->GetJackHighlightStates (input, output);
    if (! input && ! output)
        m_cell->SetHighlightedState (false);
}

void JackComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    repaint();
}
