#pragma once

#include "ui/toolkit/factories/ControlRecords.h"
#include "ui/toolkit/skin/SkinUtilities.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QORPaintedButton;
class SkinManager;

// The attribute reads that the control manager and the free factories share, so that both read one
// attribute the same way.
namespace SkinReading
{
    using Element = juce::XmlElement;

    inline bool Has (const Element& e, juce::StringRef attribute)
    {
        return e.getStringAttribute (attribute).isNotEmpty();
    }

    inline int Integer (const Element& e, juce::StringRef attribute)
    {
        return Skin_ReadInteger (e, attribute);
    }

    inline float Real (const Element& e, juce::StringRef attribute, double fallback = 0.0)
    {
        return static_cast<float> (Skin_ReadReal (e, attribute, fallback));
    }

    inline juce::uint32 Colour (const Element& e, juce::StringRef attribute)
    {
        return Skin_ReadColour (e, attribute);
    }

    // An empty or absent colour keeps `fallback`.
    inline juce::uint32 ColourOr (const Element& e, juce::StringRef attribute, juce::uint32 fallback)
    {
        return Has (e, attribute) ? Colour (e, attribute) : fallback;
    }

    inline juce::Rectangle<int> Rect (const Element& e, juce::StringRef attribute)
    {
        return Skin_ReadRectangle (e, attribute);
    }

    inline juce::Point<int> Point (const Element& e, juce::StringRef x, juce::StringRef y)
    {
        return { Integer (e, x), Integer (e, y) };
    }

    // (`positionX`, `positionY`) sized `width` by `height`.
    juce::Rectangle<int> PlaceAndSize (const Element& e);

    inline juce::String Text (const Element& e, juce::StringRef attribute)
    {
        return e.getStringAttribute (attribute);
    }

    // The named picture, or the skin's fallback for a name the archive lacks; an empty or absent attribute
    // (or no engine) gives an invalid image.
    juce::Image Image (SkinManager* skin, const Element& e, juce::StringRef attribute);

    // A painted button's look as one record; `skin` builds its label font.
    void PaintedButton (SkinManager& skin, const Element& e, PAINTED_BTN_PROPS& props);

    // A painted button at the record's place, with its look and the keyboard focus as asked.
    std::unique_ptr<QORPaintedButton> BuildPaintedButton (const PAINTED_BTN_PROPS& props, bool wantsKeyboardFocus);
} // namespace SkinReading
