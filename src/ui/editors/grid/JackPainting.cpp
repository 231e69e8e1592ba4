/*
 * Reduces a jack's state flags to one drawing case, picks the picture for it, and works out where
 * that picture goes. PictureOf builds on CaseOf, so both follow the same priority.
 */
#include "ui/editors/grid/JackPainting.h"

namespace JackPainting
{
    Case CaseOf (const State& state)
    {
        if (! state.enabled)
            return Case::nothing;
        // The tests run from strongest to weakest: a pressed jack counts as selected even while
        // highlighted, and a highlight wins over plain hovering.
        if (state.pressed)
            return Case::selected;
        if (state.highlighted)
            return state.mouseOver ? Case::highlightOver : Case::highlight;
        if (state.mouseOver || state.iconShown)
            return Case::mouseOver;
        return Case::nothing;
    }

    Picture PictureOf (const State& state)
    {
        switch (CaseOf (state))
        {
            case Case::selected: return Picture::selected;
            case Case::highlight:
            case Case::highlightOver: return state.hasCable ? Picture::breakCable : Picture::makeCable;
            case Case::mouseOver: return Picture::mouseOver;
            case Case::nothing: break;
        }
        return Picture::none;
    }

    juce::Rectangle<float>
    PictureArea (juce::Rectangle<int> imageSize, int jackWidth, int jackHeight, double factor, float strokeWidth)
    {
        const auto width = (int) (imageSize.getWidth() * factor + 0.5);
        const auto height = (int) (imageSize.getHeight() * factor + 0.5);
        if (width > jackWidth || height > jackHeight)
        {
            const auto s = (int) (0.5f + strokeWidth);
            const juce::Rectangle<float> area ((float) s, (float) s, (float) jackWidth, (float) jackHeight);
            return juce::RectanglePlacement (juce::RectanglePlacement::centred)
                .appliedTo (juce::Rectangle<float> ((float) width, (float) height), area);
        }
        // Here a picture that fits is centred. A 41 x 41 image at factor 0.5 rounds to 21; in a 30
        // x 30 jack it starts at 15 - 10 = 5.
        return { (float) ((int) (jackWidth * 0.5) - width / 2), (float) ((int) (jackHeight * 0.5) - height / 2),
                 (float) width, (float) height };
    }
} // namespace JackPainting
