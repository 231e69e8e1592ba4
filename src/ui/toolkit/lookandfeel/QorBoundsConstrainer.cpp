/*
 * Corrects window bounds during a resize so that the client area keeps the default width-to-height
 * ratio. The JUCE constrainer calls checkBounds, which hands the bounds left by the base class to
 * KeepRatio. That strips borders and title bar, recomputes one client side from the other and adds
 * the frame back. Border size, title bar height and default client size have to be set beforehand,
 * since both conversions and the ratio rest on them.
 */
#include "ui/toolkit/lookandfeel/QorBoundsConstrainer.h"

#include <cmath>

namespace
{
    // Nearest integer, halves to even (the default rounding mode).
    int RoundHalfEven (double value)
    {
        return static_cast<int> (std::nearbyint (value));
    }
} // namespace

void QorBoundsConstrainer::SetDefaultClientArea (int width, int height)
{
    m_defaultWidth = width;
    m_defaultHeight = height;
}

void QorBoundsConstrainer::CalculateChildSizeFromWindowSize (int windowWidth,
                                                             int windowHeight,
                                                             int& clientWidth,
                                                             int& clientHeight) const
{
    // The clamp makes this direction lossy: with 16 pixels of side borders a window width of 10
    // gives client width 0, which converts back to 16.
    clientWidth = juce::jmax (0, windowWidth - m_borders.getLeftAndRight());
    clientHeight = juce::jmax (0, windowHeight - m_borders.getTopAndBottom() - m_titlebarHeight);
}

void QorBoundsConstrainer::CalculateWindowSizeFromChildSize (int clientWidth,
                                                             int clientHeight,
                                                             int& windowWidth,
                                                             int& windowHeight) const
{
    windowWidth = clientWidth + m_borders.getLeftAndRight();
    windowHeight = clientHeight + m_borders.getTopAndBottom() + m_titlebarHeight;
}

juce::Rectangle<int> QorBoundsConstrainer::KeepRatio (juce::Rectangle<int> bounds,
                                                      bool stretchingTop,
                                                      bool stretchingLeft,
                                                      bool stretchingBottom,
                                                      bool stretchingRight) const
{
    // Also keeps the division for the ratio below away from a zero height.
    if (m_defaultWidth <= 0 || m_defaultHeight <= 0)
        return bounds;

    int clientWidth = 0, clientHeight = 0;
    CalculateChildSizeFromWindowSize (bounds.getWidth(), bounds.getHeight(), clientWidth, clientHeight);

    // Compared as integers: equal ratios without a division by a zero client height.
    if ((juce::int64) clientWidth * m_defaultHeight == (juce::int64) clientHeight * m_defaultWidth)
        return bounds;

    const double ratio = (double) m_defaultWidth / (double) m_defaultHeight;
    const bool sideDragOnly = (stretchingLeft || stretchingRight) && ! (stretchingTop || stretchingBottom);

    // With a 1000 by 500 default, a right-edge drag to client width 801 gives height 400 (400.5
    // rounds to even), while a corner drag to 900 by 400 gives width 800.
    if (sideDragOnly)
        clientHeight = RoundHalfEven (clientWidth / ratio);
    else
        clientWidth = RoundHalfEven (ratio * clientHeight);

    int width = 0, height = 0;
    CalculateWindowSizeFromChildSize (clientWidth, clientHeight, width, height);

    // Anchors the edge opposite the dragged one: bounds from x 100 to 400 that become 320 wide
    // start at 80.
    const int x = stretchingLeft ? bounds.getRight() - width : bounds.getX();
    const int y = stretchingTop ? bounds.getBottom() - height : bounds.getY();
    return { x, y, width, height };
}

void QorBoundsConstrainer::checkBounds (juce::Rectangle<int>& bounds,
                                        const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits,
                                        bool isStretchingTop,
                                        bool isStretchingLeft,
                                        bool isStretchingBottom,
                                        bool isStretchingRight)
{
    // The base class goes first because it may change the size, which would undo a ratio set
    // earlier.
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);
    bounds = KeepRatio (bounds, isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight);
}
