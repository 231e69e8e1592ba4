/*
 * Draws a splitter bar and moves it along one axis inside m_constraints, across for a vertical bar
 * and down for a horizontal one. Its position is a fraction from 0 to 1 of the travel, the
 * constraint length less the bar's own length, and is worked out from the component's bounds when
 * asked for. Drags publish code 1 on each move and code 2 on release; SetPosition publishes 2 if
 * told to notify. Listeners read the code with GetChangeCode.
 */
#include "ui/toolkit/widgets/QORWindowSplitter.h"

#include <cmath>
#include <utility>

void QORWindowSplitter::SetOrientation (bool vertical)
{
    if (std::exchange (m_vertical, vertical) != vertical)
        repaint();
}

void QORWindowSplitter::SetColors (juce::uint32 background, juce::uint32 stripe, juce::uint32 dot)
{
    const juce::Colour colours[] = { juce::Colour (background), juce::Colour (stripe), juce::Colour (dot) };
    if (colours[0] == m_background && colours[1] == m_stripe && colours[2] == m_dot)
        return;
    m_background = colours[0];
    m_stripe = colours[1];
    m_dot = colours[2];
    repaint();
}

void QORWindowSplitter::SetCenterStripeThickness (int thickness)
{
    if (std::exchange (m_stripeThickness, thickness) != thickness)
        repaint();
}

void QORWindowSplitter::SetCenterDotDimensions (int width, int height)
{
    if (width == m_dotWidth && height == m_dotHeight)
        return;
    m_dotWidth = width;
    m_dotHeight = height;
    repaint();
}

void QORWindowSplitter::SetDefaultPosition (double position)
{
    m_defaultPosition = juce::jlimit (0.0, 1.0, position);
}

//==============================================================================
double QORWindowSplitter::PositionOf (int barStart, int barLength, int constraintStart, int constraintLength)
{
    // A bar of 8 in a constraint of 408 has a travel of 400, so a start 100 past the constraint's
    // start gives 0.25. Without travel the result is 0, which also avoids a division by zero.
    const int travel = constraintLength - barLength;
    if (travel <= 0)
        return 0.0;
    return static_cast<double> (barStart - constraintStart) / travel;
}

int QORWindowSplitter::StartFor (double position, int barLength, int constraintStart, int constraintLength)
{
    const int travel = juce::jmax (0, constraintLength - barLength);
    // The inverse of PositionOf up to whole pixels: 0.3 of a travel of 5 is 1.5, which rounds to 2
    // and reads back as 0.4.
    return constraintStart + static_cast<int> (std::nearbyint (position * travel));
}

int QORWindowSplitter::ClampStart (int barStart, int barLength, int constraintStart, int constraintLength)
{
    // The outer jmax wins when the bar is longer than the constraint, so the bar then sits at the
    // constraint's start.
    return juce::jmax (constraintStart, juce::jmin (barStart, constraintStart + constraintLength - barLength));
}

void QORWindowSplitter::SetPosition (double position, bool notify)
{
    // Written as a negated range test so that NaN, which fails both comparisons, also falls back
    // to the default position.
    if (! (position >= 0.0 && position <= 1.0))
        position = m_defaultPosition;

    if (m_vertical)
        setTopLeftPosition (StartFor (position, getWidth(), m_constraints.getX(), m_constraints.getWidth()), getY());
    else
        setTopLeftPosition (getX(), StartFor (position, getHeight(), m_constraints.getY(), m_constraints.getHeight()));

    if (notify)
        Publish (2);
}

double QORWindowSplitter::GetPosition() const
{
    return m_vertical ? PositionOf (getX(), getWidth(), m_constraints.getX(), m_constraints.getWidth())
                      : PositionOf (getY(), getHeight(), m_constraints.getY(), m_constraints.getHeight());
}

int QORWindowSplitter::GetChangeCode() const
{
    const juce::ScopedLock hold (m_changeLock);
    return m_changeCode;
}

void QORWindowSplitter::Publish (int code)
{
    {
        const juce::ScopedLock hold (m_changeLock);
        m_changeCode = code;
    }
    // Sent after the lock is released. Pending messages are merged, so a listener may see only the
    // 2 of a quick drag and release.
    sendChangeMessage();
}

void QORWindowSplitter::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

//==============================================================================
void QORWindowSplitter::paint (juce::Graphics& g)
{
    g.fillAll (m_background);

    // A stripe at least as thick as the bar covers it whole.
    g.setColour (m_stripe);
    if (m_vertical)
    {
        const int thickness = juce::jmin (m_stripeThickness, getWidth());
        g.fillRect ((getWidth() - thickness) / 2, 0, thickness, getHeight());
    }
    else
    {
        const int thickness = juce::jmin (m_stripeThickness, getHeight());
        g.fillRect (0, (getHeight() - thickness) / 2, getWidth(), thickness);
    }

    g.setColour (m_dot);
    // A dot larger than the bar is drawn from 0 instead of a negative offset, so it runs over the
    // right or bottom edge only.
    g.fillEllipse (static_cast<float> (juce::jmax (0, (getWidth() - m_dotWidth) / 2)),
                   static_cast<float> (juce::jmax (0, (getHeight() - m_dotHeight) / 2)),
                   static_cast<float> (m_dotWidth), static_cast<float> (m_dotHeight));
}

void QORWindowSplitter::mouseEnter (const juce::MouseEvent&)
{
    // The flag is set before updateMouseCursor, which makes JUCE ask getMouseCursor again.
    m_mouseOver = true;
    updateMouseCursor();
}

void QORWindowSplitter::mouseExit (const juce::MouseEvent&)
{
    m_mouseOver = false;
    updateMouseCursor();
}

void QORWindowSplitter::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // A double click jumps to the default and starts no drag, so the mouseUp that follows does not
    // publish a second time.
    if (e.getNumberOfClicks() >= 2)
    {
        SetPosition (m_defaultPosition, true);
        return;
    }
    if (m_dragging)
        return;
    m_dragging = true;
    m_dragger.startDraggingComponent (this, e);
}

void QORWindowSplitter::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! m_dragging)
        return;

    // With no constrainer the dragger moves the bar freely on both axes. The lines below clamp it
    // along its travel and put the other axis back to the constraint's start.
    m_dragger.dragComponent (this, e, nullptr);
    if (m_vertical)
        setTopLeftPosition (ClampStart (getX(), getWidth(), m_constraints.getX(), m_constraints.getWidth()),
                            m_constraints.getY());
    else
        setTopLeftPosition (m_constraints.getX(),
                            ClampStart (getY(), getHeight(), m_constraints.getY(), m_constraints.getHeight()));
    Publish (1);
}

void QORWindowSplitter::mouseUp (const juce::MouseEvent&)
{
    if (! isEnabled() || ! m_dragging)
        return;
    m_dragging = false;
    Publish (2);
}

juce::MouseCursor QORWindowSplitter::getMouseCursor()
{
    if (m_mouseOver && isEnabled())
        return m_vertical ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor;
    // Outside the bar or while disabled, the parent's cursor applies.
    return juce::MouseCursor::ParentCursor;
}
