#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where the block editor puts a page's controls, per page-layout name. The page layouts of the skin and the
// rows of the layout description are both made from it, so every row fits the page it is on.
struct PageGeometry
{
    juce::String name;
    juce::Point<int> parameters; // origin of the Parameters rows
    juce::Point<int> spacing;    // between columns and between rows
    int columns = 0;             // columns a Parameters row may fill
    int rows = 0;
    bool mixer = false; // a Mixer row of sliders at `mixerOrigin`
    juce::Point<int> mixerOrigin;
    bool monitor = false; // a graph in a monitor picture at `monitorBounds`
    juce::Rectangle<int> monitorBounds;
    juce::Rectangle<int> graph; // inside the monitor
    bool bipolar = true;        // the graph's zero line in the middle
};

// The geometry of every page-layout name the layout reader knows, in its table's order.
const std::vector<PageGeometry>& PageGeometries();
const PageGeometry* FindPageGeometry (const juce::String& name);

// The block editor's area and the widest mixer it offers.
namespace EditorArea
{
    constexpr int width = 1024;
    constexpr int height = 280;
    constexpr int top = 367;
    constexpr int mixerSliders = 4;
} // namespace EditorArea
