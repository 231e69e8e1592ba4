#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class SkinManager;

// Every generic control and shared look of a skin, built the way the program builds them (the control
// managers, the look and feel, the message box, the X/Y switch and the page bar) and drawn in each state.
// Message thread only.
namespace WidgetGallery
{
    struct Picture
    {
        juce::String name;
        juce::Image image;
    };

    struct Result
    {
        std::vector<Picture> pictures;
        juce::StringArray missing; // what the skin could not build
    };

    // Each parameter control of both control managers: off, on, with a modifier idle and active, disabled.
    Result Controls (SkinManager& skin);
    // The look and feel's chrome: the main window's title bar connected and not, both menu bars, a popup
    // menu, a table header, a tool tip and a scroll bar.
    Result Chrome (SkinManager& skin);
    // The message box with each icon, the about box, the X/Y switch both ways and, where the skin has it,
    // the page bar.
    Result Dialogs (SkinManager& skin);
    // All of the above.
    Result All (SkinManager& skin);
} // namespace WidgetGallery
