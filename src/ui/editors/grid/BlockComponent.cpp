/*
 * Paints one grid cell and handles its mouse and drag input. The setters store a state and request
 * a repaint, and `paintButton` combines those states with the mouse state to choose icon, overlays
 * and border. Effect id 0 means an empty cell, which has its own look, shows a caption instead of
 * block images and cannot be dragged. A drag runs from `mouseDrag` to `mouseUp` with `m_dragging`
 * set, while the cell under it tracks `m_dragOver`.
 */
#include "ui/editors/grid/BlockComponent.h"

#include "ui/toolkit/images/ImageDepot.h"

// The location's x is the row, its y the column.
BlockComponent::BlockComponent (juce::Point<int>& location, juce::Rectangle<int>& bounds, int border, ImageDepot* depot)
    : juce::Button ("BlockComponent")
    , m_location (location)
    , m_border (border)
    , m_depot (depot)
{
    // The component is larger than the given bounds so that the border lies outside the icon: a 40
    // by 40 cell with border 3 becomes 46 by 46, starting 3 pixels further up and left.
    const auto grown = bounds.expanded (border);
    setBounds (grown.getX(), grown.getY(), juce::jmax (0, grown.getWidth()), juce::jmax (0, grown.getHeight()));
}

BlockComponent::~BlockComponent() = default;

void BlockComponent::SetBlockProperties (const BLOCK_PROPERTIES& emptyBlock, const BLOCK_PROPERTIES& effectBlock)
{
    m_emptyBlock = emptyBlock;
    m_effectBlock = effectBlock;
    repaint();
}

const BLOCK_PROPERTIES& BlockComponent::GetBlockProperties() const
{
    return m_effectId != 0 ? m_effectBlock : m_emptyBlock;
}

void BlockComponent::SetEffectId (juce::uint16 effectId)
{
    // `std::exchange` stores the new value and returns the old one, so setting the same id again
    // costs no repaint.
    if (std::exchange (m_effectId, effectId) != effectId)
        repaint();
}

void BlockComponent::SetActiveState (bool engaged, bool showBypassCable)
{
    if (m_engaged != engaged || m_showBypassCable != showBypassCable)
    {
        m_engaged = engaged;
        m_showBypassCable = showBypassCable;
        repaint();
    }
}

void BlockComponent::SetHighlightedState (bool highlighted)
{
    if (std::exchange (m_highlighted, highlighted) != highlighted)
        repaint();
}

void BlockComponent::SetXYState (bool shown, XJ5::XY_STATE state)
{
    if (m_xyShown != shown || m_xyState != state)
    {
        m_xyShown = shown;
        m_xyState = state;
        repaint();
    }
}

void BlockComponent::SetDisabledState (bool disabled, const juce::String& tooltip)
{
    if (m_disabledByDevice == disabled)
        return;
    m_disabledByDevice = disabled;
    setTooltip (tooltip);
    repaint();
}

void BlockComponent::GetGridLocation (int& row, int& column) const
{
    row = m_location.x;
    column = m_location.y;
}

void BlockComponent::SetDragOver (bool on)
{
    if (std::exchange (m_dragOver, on) != on)
        repaint();
}

void BlockComponent::ShowDragCursor (bool swap)
{
    // Without a depot or a loaded cursor the current one stays. `mouseUp` puts the normal cursor
    // back.
    if (m_depot == nullptr)
        return;
    const auto& shown = swap ? m_depot->swapCursor : m_depot->moveCursor;
    if (shown != nullptr)
        setMouseCursor (*shown);
}

//==============================================================================
void BlockComponent::paintButton (juce::Graphics& g, bool mouseOver, bool isButtonDown)
{
    const auto w = getWidth(), h = getHeight(), b = m_border;
    // Undoes the constructor's growth: 46 wide with border 3 gives the original 40 for the icon.
    const juce::Rectangle<int> inner (b, b, juce::jmax (0, w - 2 * b), juce::jmax (0, h - 2 * b));
    const bool pressed = isButtonDown || getToggleState();
    const bool lit = mouseOver || m_dragOver || m_highlighted;
    const auto& look = GetBlockProperties();

    if (m_effectId != 0)
    {
        juce::Image icon;
        if (const auto* images = m_depot != nullptr ? m_depot->GetBlockImagesForEffectId (m_effectId) : nullptr)
        {
            // Bypass outranks the mouse here, so a bypassed block keeps its bypassed icon while
            // pressed or hovered. The border below ranks them the other way round.
            if (! m_engaged)
                icon = images->iconBypassed;
            else if (pressed)
                icon = images->iconDown;
            else
                icon = lit ? images->iconOver : images->icon;
        }
        g.setOpacity (opacityNormal);
        if (icon.isValid())
            g.drawImage (icon, inner.toFloat());
        m_lastIcon = icon;
        // The order is the stacking order: badge over icon, then whatever `DrawMore` adds, then
        // the bypass cable on top.
        DrawXYOverlay (g, b, b);
        DrawMore (g, inner);
        DrawBypassCable (g, inner);
    }
    else
    {
        // Measured from the full component less one pixel a side, so an empty slot's picture
        // reaches into the border margin, unlike an effect icon.
        const juce::Rectangle<int> area (1, 1, w - 2, h - 2);
        if (look.icon.isValid())
        {
            g.setOpacity (opacityNormal);
            g.drawImage (look.icon, area.toFloat());
        }
        else
            g.fillAll (juce::Colours::transparentBlack);

        const auto& caption = mouseOver ? look.textOver : look.text;
        if (look.hasFont && look.text.isNotEmpty())
        {
            g.setFont (look.font.withHeight ((float) look.fontSize));
            g.setColour (juce::Colour (mouseOver ? look.fontColorOver : look.fontColor));
            // At most two lines, and the scale of 1.0 keeps JUCE from squeezing the letters to
            // make a long caption fit.
            g.drawFittedText (caption, area, juce::Justification (look.justify), 2, 1.0f);
        }
        m_lastIcon = {};
    }

    // Pressed or selected comes first, then hovered, dragged over or highlighted, then bypassed.
    // An empty cell never takes the bypassed border.
    int t = look.borderWidth;
    auto colour = look.borderColor;
    if (pressed)
        t = look.borderWidthDown, colour = look.borderColorDown;
    else if (lit)
        t = look.borderWidthOver, colour = look.borderColorOver;
    else if (! m_engaged && m_effectId != 0)
        t = look.borderWidthBypassed, colour = look.borderColorBypassed;

    // The border grows outward from the icon area. With a margin of 3 and thickness 2 it starts at
    // 1 and a 40 wide icon gets a 44 wide frame.
    const juce::Rectangle<int> border (juce::jmax (0, b - t), juce::jmax (0, b - t), inner.getWidth() + 2 * t,
                                       inner.getHeight() + 2 * t);
    if (t > 0)
    {
        g.setColour (juce::Colour (colour));
        g.drawRect (border.toFloat().reduced ((float) t * 0.5f), (float) t);
    }
    // Reducing by the thickness leads back to the icon area, and drawing last keeps the mark above
    // everything else.
    DrawDisabledOverlay (g, border.reduced (t).toFloat());
}

void BlockComponent::DrawXYOverlay (juce::Graphics& g, int x, int y)
{
    if (m_effectId == 0 || XJ5::IsEffectShunt (m_effectId) || ! m_xyShown || m_depot == nullptr)
        return;
    const auto& badge = m_xyState == XJ5::XY_STATE_X ? m_depot->xStateOverlay : m_depot->yStateOverlay;
    if (! badge.isValid())
        return;
    g.setOpacity (m_engaged ? opacityNormal : opacityDimmed);
    g.drawImageAt (badge, x, y);
    // Restored so that the dimming of a bypassed block's badge does not carry over to what is
    // drawn next.
    g.setOpacity (opacityNormal);
}

void BlockComponent::DrawBypassCable (juce::Graphics& g, juce::Rectangle<int> inner)
{
    const auto& icon = GetBlockProperties().bypassIcon;
    if (m_engaged || ! m_showBypassCable || XJ5::IsEffectShunt (m_effectId) || ! icon.isValid())
        return;
    g.drawImage (icon, inner.toFloat());
}

// Marks an effect the device has disabled, with the depot's warning image if there is one and
// otherwise with a red circle and diagonal bar.
void BlockComponent::DrawDisabledOverlay (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (m_effectId == 0 || ! m_disabledByDevice)
        return;

    if (m_depot != nullptr && m_depot->warningOverlay.isValid())
    {
        const auto& image = m_depot->warningOverlay;
        // Centred across and placed a sixth of the free height from the top, both rounded to whole
        // pixels. A 16 pixel image in a 40 pixel area lands at offset 12 across and 4 down.
        const auto x = area.getX() + (float) (int) (area.getWidth() * 0.5f - (float) image.getWidth() * 0.5f + 0.5f);
        const auto y = area.getY() + (float) (int) (area.getHeight() / 6.0f - (float) image.getHeight() / 6.0f + 0.5f);
        g.drawImageAt (image, (int) x, (int) y);
        return;
    }

    // The 3 pixels taken off leave room for the stroke, which extends 1.5 pixels beyond the circle
    // on each side.
    const auto d = juce::jmin (area.getWidth() - 3.0f, area.getHeight() - 3.0f);
    const auto centre = area.getCentre();
    // Half the diameter times the sine of 45 degrees, which puts both ends of the bar on the
    // circle.
    const auto k = 0.70710677f * d * 0.5f;
    g.setColour (juce::Colours::red);
    g.drawEllipse (juce::Rectangle<float> (d, d).withCentre (centre), 3.0f);
    g.drawLine (centre.x - k, centre.y - k, centre.x + k, centre.y + k, 3.0f);
}

void BlockComponent::DrawMore (juce::Graphics&, juce::Rectangle<int>) {}

void BlockComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

//==============================================================================
void BlockComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    juce::Button::mouseDrag (e);
    if (m_effectId == 0)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    // Drag events keep arriving while the mouse moves, so the flag limits the start to the first
    // one. The state update below runs for each of them. The empty image lets JUCE use a snapshot
    // of the component.
    if (! m_dragging)
    {
        container->startDragging (dragDescription, this, juce::ScaledImage(), false);
        m_dragging = true;
        mouseDrag_UpdateParent();
    }
    UpdateDragDropState();
}

// The right button opens the menu even after a movement. A Ctrl-click does so only if the mouse
// stayed put, so that releasing a drag with Ctrl held does not bring up a menu.
bool BlockComponent::OpensContextMenu (const juce::MouseEvent& e, bool wasDragging)
{
    if (e.mods.isRightButtonDown())
        return true;
    return e.mods.isCtrlDown() && ! wasDragging && ! e.mouseWasDraggedSinceMouseDown();
}

void BlockComponent::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (OpensContextMenu (e, m_dragging))
        ShowContextMenu();
    // Cleared only now, because the menu test above needs to know whether this release ended a
    // drag.
    m_dragging = false;
}

void BlockComponent::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::Button::modifierKeysChanged (modifiers);
    // Lets a key pressed or released in mid-drag take effect without waiting for the next mouse
    // movement.
    if (m_dragging)
        UpdateDragDropState();
}

//==============================================================================
bool BlockComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return details.sourceComponent.get() != this;
}

void BlockComponent::itemDragEnter (const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return;
    itemDragEnter_UpdateParent();
    m_dragOver = true;
    repaint();
}

void BlockComponent::itemDragMove (const SourceDetails& details)
{
    // Sets the mark again if it was cleared while the drag was still over this cell. The test
    // avoids a call for each movement.
    if (details.sourceComponent.get() != this && ! m_dragOver)
        SetDragOver (true);
}

void BlockComponent::itemDragExit (const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return;
    itemDragExit_UpdateParent();
    m_dragOver = false;
    repaint();
}
