#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the main window's client area (the window less its borders and title bar) at the width-to-height
// ratio of the design size while the user resizes the window, and converts between client and window size.
class QorBoundsConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void SetDefaultClientArea (int width, int height);
    void SetBorderSize (juce::BorderSize<int> borders) { m_borders = borders; }
    void SetTitlebarHeight (int height) { m_titlebarHeight = height; }

    // Each side never below 0.
    void
    CalculateChildSizeFromWindowSize (int windowWidth, int windowHeight, int& clientWidth, int& clientHeight) const;
    void
    CalculateWindowSizeFromChildSize (int clientWidth, int clientHeight, int& windowWidth, int& windowHeight) const;

    // The window bounds that keep the ratio: a drag of the left or right edge alone sets the height from the
    // new width, any other change sets the width from the height. A dragged left or top edge moves, the
    // opposite edge stays. Without a default client area the bounds are left as they are.
    juce::Rectangle<int> KeepRatio (juce::Rectangle<int> bounds,
                                    bool stretchingTop,
                                    bool stretchingLeft,
                                    bool stretchingBottom,
                                    bool stretchingRight) const;

    void checkBounds (juce::Rectangle<int>& bounds,
                      const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop,
                      bool isStretchingLeft,
                      bool isStretchingBottom,
                      bool isStretchingRight) override;

private:
    int m_defaultWidth = 0;
    int m_defaultHeight = 0;
    juce::BorderSize<int> m_borders;
    int m_titlebarHeight = 0;
};
