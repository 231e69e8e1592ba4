#pragma once

#include "SkinWriter.h"

// The fixed controls that views build with the skin widget factories, in our look, each written as a
// `Widget` of `section` with the pictures it needs.

// A button: a face with a word in the three states (and the on states too when `toggles`), at its size.
juce::XmlElement& DrawableButton (SkinWriter& skin,
                                  juce::XmlElement& section,
                                  const char* name,
                                  const juce::String& word,
                                  juce::Rectangle<int> bounds,
                                  const juce::String& tip,
                                  bool toggles = false);

// An 8 px LED in its role colour, on and off, in a 14 x 14 picture at (x, y).
juce::XmlElement& Led (SkinWriter& skin,
                       juce::XmlElement& section,
                       const char* name,
                       juce::Point<int> at,
                       juce::Colour colour,
                       const juce::String& tip);

// A value field on a sunken face.
juce::XmlElement& Readout (SkinWriter& skin,
                           juce::XmlElement& section,
                           const char* name,
                           juce::Rectangle<int> bounds,
                           float fontSize,
                           int justification,
                           const juce::String& tip);

// A text label.
juce::XmlElement& TextLabel (juce::XmlElement& section,
                             const char* name,
                             const juce::String& text,
                             juce::Rectangle<int> bounds,
                             float fontSize,
                             juce::Colour colour,
                             int justification,
                             bool bold = false);

// A text field in the panel's colours.
juce::XmlElement& TextField (juce::XmlElement& section, const char* name, juce::Rectangle<int> bounds, float fontSize);

// A button painted from colours (no pictures): a raised face, the accent when on, at 40% when disabled.
juce::XmlElement& PaintedButton (juce::XmlElement& section,
                                 const char* name,
                                 const juce::String& text,
                                 juce::Rectangle<int> bounds,
                                 bool toggles = false);

// A check box with its text.
juce::XmlElement&
CheckBox (juce::XmlElement& section, const char* name, const juce::String& text, juce::Point<int> at, int width);

// A thin bar or a row background: a label without text in `colour`.
juce::XmlElement&
Swatch (juce::XmlElement& section, const char* name, juce::Rectangle<int> bounds, juce::Colour colour);

// A progress bar in the accent colour.
juce::XmlElement& ProgressBar (juce::XmlElement& section, const char* name, juce::Rectangle<int> bounds);

// The section of a dialog drawn from colours over a dimmed window: `box` is centred when its x and y are 0.
void ColourDialog (juce::XmlElement& section, juce::Rectangle<int> box);

// The section of a full-window overlay dialog: a 1024 x 646 background with the dialog box at `box`, a title
// bar across its top, the title and a Close button at the box's top right. `titleFont` names the attribute
// the view reads the title typeface from.
void OverlayDialog (SkinWriter& skin,
                    juce::XmlElement& section,
                    const juce::String& background,
                    juce::Rectangle<int> box,
                    const juce::String& title,
                    const char* titleFont);

// Justification flags the skins write.
namespace Justify
{
    constexpr int centred = 36;
    constexpr int centredLeft = 33;
    constexpr int centredRight = 34;
} // namespace Justify

// The design area the overlays cover.
namespace DesignArea
{
    constexpr int width = 1024;
    constexpr int height = 646;
} // namespace DesignArea
