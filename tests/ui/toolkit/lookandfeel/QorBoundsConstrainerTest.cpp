#include "ui/toolkit/lookandfeel/QorBoundsConstrainer.h"

#include <gtest/gtest.h>

namespace
{
    enum Drag : int
    {
        None = 0,
        Top = 1,
        Left = 2,
        Bottom = 4,
        Right = 8
    };

    // The main window's set-up: the design client size, the borders and a 26-pixel title bar.
    void SetUpMainWindow (QorBoundsConstrainer& constrainer, juce::BorderSize<int> borders, bool withDefault = true)
    {
        if (withDefault)
            constrainer.SetDefaultClientArea (1024, 647);
        constrainer.SetBorderSize (borders);
        constrainer.SetTitlebarHeight (26);
    }
} // namespace

TEST (QorBoundsConstrainer, ResizedWindowsKeepTheClientRatioAndTheUndraggedEdges)
{
    const juce::BorderSize<int> noBorders;
    const juce::BorderSize<int> borders (1, 2, 3, 4);

    struct Case
    {
        const char* what;
        juce::BorderSize<int> borders;
        juce::Rectangle<int> previous, requested;
        int drag;
        juce::Rectangle<int> expected;
    } const cases[] = {
        // Client 800 x 474 becomes 750 x 474: the width follows the height.
        { "corner drag", noBorders, { 10, 20, 1024, 673 }, { 10, 20, 800, 500 }, Bottom | Right, { 10, 20, 750, 500 } },
        { "bottom drag", noBorders, { 10, 20, 1024, 673 }, { 10, 20, 1024, 500 }, Bottom, { 10, 20, 750, 500 } },
        // A right-edge drag sets the height from the new width: 800 / (1024 / 647) = 505.47 -> 505 + 26.
        { "right drag", noBorders, { 10, 20, 1024, 673 }, { 10, 20, 800, 673 }, Right, { 10, 20, 800, 531 } },
        // The left edge moves and the right edge stays at 1034.
        { "left drag", noBorders, { 10, 20, 1024, 673 }, { 234, 20, 800, 673 }, Left, { 234, 20, 800, 531 } },
        // The top edge moves and the bottom edge stays at 693; the right edge follows the height.
        { "top drag", noBorders, { 10, 20, 1024, 673 }, { 10, 193, 1024, 500 }, Top, { 10, 193, 750, 500 } },
        { "top-left drag",
          noBorders,
          { 10, 20, 1024, 673 },
          { 234, 193, 800, 500 },
          Top | Left,
          { 284, 193, 750, 500 } },
        // Borders count outside the client area: 1024 + 2 + 4 by 647 + 1 + 3 + 26 is already right.
        { "bordered, right ratio",
          borders,
          { 0, 0, 1030, 677 },
          { 0, 0, 1030, 677 },
          Bottom | Right,
          { 0, 0, 1030, 677 } },
        { "bordered corner", borders, { 0, 0, 1030, 677 }, { 0, 0, 806, 504 }, Bottom | Right, { 0, 0, 756, 504 } },
        // No client height: the window narrows to its borders.
        { "client height 0", borders, { 0, 0, 1030, 677 }, { 0, 0, 500, 30 }, Bottom, { 0, 0, 6, 30 } },
        { "no drag", noBorders, { 0, 0, 1024, 673 }, { 5, 6, 800, 500 }, None, { 5, 6, 750, 500 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QorBoundsConstrainer constrainer;
        SetUpMainWindow (constrainer, c.borders);
        auto bounds = c.requested;
        constrainer.checkBounds (bounds, c.previous, { 0, 0, 4000, 4000 }, (c.drag & Top) != 0, (c.drag & Left) != 0,
                                 (c.drag & Bottom) != 0, (c.drag & Right) != 0);
        EXPECT_EQ (bounds, c.expected);
    }
}

TEST (QorBoundsConstrainer, WithoutADefaultClientAreaTheBoundsStayAsRequested)
{
    QorBoundsConstrainer constrainer;
    SetUpMainWindow (constrainer, {}, false);
    juce::Rectangle<int> bounds (10, 20, 800, 500);
    constrainer.checkBounds (bounds, { 10, 20, 1024, 673 }, { 0, 0, 4000, 4000 }, false, false, true, true);
    EXPECT_EQ (bounds, juce::Rectangle<int> (10, 20, 800, 500));
}

TEST (QorBoundsConstrainer, ConvertsBetweenClientAndWindowSize)
{
    QorBoundsConstrainer constrainer;
    SetUpMainWindow (constrainer, juce::BorderSize<int> (1, 2, 3, 4));

    int width = 0, height = 0;
    constrainer.CalculateWindowSizeFromChildSize (1024, 647, width, height);
    EXPECT_EQ (width, 1030);
    EXPECT_EQ (height, 677);

    constrainer.CalculateChildSizeFromWindowSize (1030, 677, width, height);
    EXPECT_EQ (width, 1024);
    EXPECT_EQ (height, 647);

    // A window smaller than its frame has no client area, never a negative one.
    constrainer.CalculateChildSizeFromWindowSize (3, 20, width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
}
