/*
 * Draws a text label with optional colour sets, background image and bracket lines, and reports
 * presses to its owner. Selection and hover are kept as two flags; UpdateColours turns them into
 * the current text and background colours, which paint then reads back through findColour. That
 * path stays inactive until SetExtendedColors has supplied the colours, so a plain label keeps the
 * look it was constructed with. Text editing and the remaining mouse behaviour are left to
 * juce::Label, whose handlers are called after the label's own work.
 */
#include "ui/toolkit/widgets/QORLabelComponent.h"

#include "ui/toolkit/skin/SkinManager.h"

namespace
{
    // Falls back to the framework's default typeface at the same height when there is no skin or
    // no file name, so the constructor always has a font to pass on.
    juce::Font SkinFont (SkinManager* skin, const juce::String& typefaceFile, float height)
    {
        if (skin != nullptr && typefaceFile.isNotEmpty())
            return skin->getFontByFileName (typefaceFile, height);

        return juce::Font (height);
    }
} // namespace

// Resolves the typeface file to a font, then delegates, so both ways of construction share one
// setup.
QORLabelComponent::QORLabelComponent (SkinManager* skin,
                                      int x,
                                      int y,
                                      int width,
                                      int height,
                                      const juce::String& name,
                                      const juce::String& text,
                                      const juce::String& typefaceFile,
                                      float fontHeight,
                                      juce::uint32 textArgb,
                                      int justificationFlags)
    : QORLabelComponent (x,
                         y,
                         width,
                         height,
                         name,
                         text,
                         SkinFont (skin, typefaceFile, fontHeight),
                         fontHeight,
                         textArgb,
                         justificationFlags)
{
}

QORLabelComponent::QORLabelComponent (int x,
                                      int y,
                                      int width,
                                      int height,
                                      const juce::String& name,
                                      const juce::String& text,
                                      const juce::Font& labelFont,
                                      float fontHeight,
                                      juce::uint32 textArgb,
                                      int justificationFlags)
{
    setName (name);
    setText (text, juce::dontSendNotification);

    // The normal pair is read back: the background is the framework's default at this time.
    setColour (juce::Label::textColourId, juce::Colour (textArgb));
    m_normalText = findColour (juce::Label::textColourId);
    m_normalBackground = findColour (juce::Label::backgroundColourId);
    // Selected and hover colours start equal to the normal pair, so GetExtendedColors returns
    // usable values even before a set has been supplied.
    m_selectedText = m_mouseOverText = m_normalText;
    m_selectedBackground = m_mouseOverBackground = m_normalBackground;

    setFont (labelFont.withHeight (fontHeight));
    setJustificationType (juce::Justification (justificationFlags));

    setSize (width, height);
    setTopLeftPosition (x, y);
}

void QORLabelComponent::SetExtendedColors (juce::uint32 normalText,
                                           juce::uint32 normalBackground,
                                           juce::uint32 selectedText,
                                           juce::uint32 selectedBackground,
                                           juce::uint32 mouseOverText,
                                           juce::uint32 mouseOverBackground)
{
    m_normalText = juce::Colour (normalText);
    m_normalBackground = juce::Colour (normalBackground);
    m_selectedText = juce::Colour (selectedText);
    m_selectedBackground = juce::Colour (selectedBackground);
    m_mouseOverText = juce::Colour (mouseOverText);
    m_mouseOverBackground = juce::Colour (mouseOverBackground);
    // Must be set before UpdateColours, which returns at once while the flag is false. A selection
    // or hover recorded earlier takes effect here.
    m_extendedColours = true;
    UpdateColours();
    repaint();
}

bool QORLabelComponent::GetExtendedColors (juce::uint32& normalText,
                                           juce::uint32& normalBackground,
                                           juce::uint32& selectedText,
                                           juce::uint32& selectedBackground,
                                           juce::uint32& mouseOverText,
                                           juce::uint32& mouseOverBackground) const
{
    // The outputs are filled in either case; the result tells whether the colours came from
    // SetExtendedColors or are just the constructor's normal pair.
    normalText = m_normalText.getARGB();
    normalBackground = m_normalBackground.getARGB();
    selectedText = m_selectedText.getARGB();
    selectedBackground = m_selectedBackground.getARGB();
    mouseOverText = m_mouseOverText.getARGB();
    mouseOverBackground = m_mouseOverBackground.getARGB();
    return m_extendedColours;
}

void QORLabelComponent::SetSelected (bool selected)
{
    // The flag is remembered even when no extended colours exist yet, though the look does not
    // change until they do.
    m_selected = selected;
    UpdateColours();
}

void QORLabelComponent::UseAlpha (bool use)
{
    if (use == m_useAlpha)
        return;

    m_useAlpha = use;
    repaint();
}

void QORLabelComponent::SetBackgroundImage (const juce::Image& image, const juce::Rectangle<int>& rectangle)
{
    m_backgroundImage = image;
    m_backgroundRectangle = rectangle;
    // A zero width or height takes the image's own, each independently: a rectangle of 0 x 20 with
    // an 80 x 40 image becomes 80 x 20, and paint stretches the image to fit.
    if (m_backgroundRectangle.getWidth() == 0)
        m_backgroundRectangle.setWidth (image.getWidth());
    if (m_backgroundRectangle.getHeight() == 0)
        m_backgroundRectangle.setHeight (image.getHeight());
    repaint();
}

void QORLabelComponent::SetGroupLines (bool enabled, bool pointUp, juce::uint32 argb, float thickness)
{
    m_groupLines = enabled;
    m_groupLinesPointUp = pointUp;
    m_groupLineColour = juce::Colour (argb);
    m_groupLineThickness = thickness;
    repaint();
}

void QORLabelComponent::ResizeWidthToText()
{
    // The three added spaces leave slack beside the text, so it is not squeezed against the edges.
    // The height is kept.
    setSize (getFont().getStringWidth (getText() + "   "), getHeight());
}

void QORLabelComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

//==============================================================================
void QORLabelComponent::UpdateColours()
{
    if (! m_extendedColours)
        return;

    // Selection wins over hover, and hover over normal, so moving the mouse across a selected
    // label does not change its colours.
    const auto& text = m_selected ? m_selectedText : (m_mouseOver ? m_mouseOverText : m_normalText);
    const auto& background =
        m_selected ? m_selectedBackground : (m_mouseOver ? m_mouseOverBackground : m_normalBackground);
    setColour (juce::Label::textColourId, text);
    setColour (juce::Label::backgroundColourId, background);
}

void QORLabelComponent::paint (juce::Graphics& g)
{
    const auto background = findColour (juce::Label::backgroundColourId);
    g.fillAll (background);

    if (m_backgroundImage.isValid())
    {
        // Images are drawn with the context's current opacity, so it is set to full here to keep
        // the picture independent of earlier drawing state.
        g.setOpacity (1.0f);
        g.drawImage (m_backgroundImage, m_backgroundRectangle.getX(), m_backgroundRectangle.getY(),
                     m_backgroundRectangle.getWidth(), m_backgroundRectangle.getHeight(), 0, 0,
                     m_backgroundImage.getWidth(), m_backgroundImage.getHeight());
    }

    const auto labelFont = getFont();
    // Starting from the background colour makes the frame blend in when the label is both disabled
    // and being edited, the one case that assigns no outline colour below.
    auto frame = background;

    // While the in-place editor is open it shows the text itself, so drawing it here as well would
    // double it.
    if (! isBeingEdited())
    {
        const auto alpha = (! isEnabled() && m_useAlpha) ? m_disabledAlpha : 1.0f;
        const auto area = getBorderSize().subtractedFrom (getLocalBounds());
        // As many lines as fit in full, but at least one: an area 30 high with a font height of 14
        // allows 2, and one only 10 high still gets 1.
        const auto lines =
            juce::jmax (1, static_cast<int> (static_cast<float> (area.getHeight()) / labelFont.getHeight()));

        g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (labelFont);
        g.drawFittedText (getText(), area, getJustificationType(), lines, getMinimumHorizontalScale());
        frame = findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha);
    }
    else if (isEnabled())
    {
        frame = findColour (juce::Label::outlineColourId);
    }

    g.setColour (frame);
    g.drawRect (getLocalBounds(), 1);

    // The gap is computed around the middle of the label, so the bracket is drawn only for
    // horizontally centred text.
    if (m_groupLines && getJustificationType().testFlags (juce::Justification::horizontallyCentred))
    {
        // A bracket whose ends point up or down, open in the middle for the text.
        const auto t = labelFont.getStringWidthFloat (getText() + "  ");
        // With a width of 100 and a measured text of 40, the horizontal lines run from 0 to 30 and
        // from 70 to 100 at half height. The end strokes join them to the top edge when pointing
        // up, otherwise to the bottom. The two spaces added to the measured text keep the lines
        // clear of it.
        const auto w = static_cast<float> (getWidth());
        const auto h = static_cast<float> (getHeight());
        const auto m = h * 0.5f;
        const auto e = m_groupLinesPointUp ? 0.0f : h;

        g.setColour (m_groupLineColour);
        g.drawLine (0.0f, e, 0.0f, m, m_groupLineThickness);
        g.drawLine (0.0f, m, w / 2.0f - t / 2.0f, m, m_groupLineThickness);
        g.drawLine (w / 2.0f + t / 2.0f, m, w, m, m_groupLineThickness);
        g.drawLine (w, e, w, m, m_groupLineThickness);
    }
}

void QORLabelComponent::mouseEnter (const juce::MouseEvent& e)
{
    // A disabled label takes no hover colours, but the base class still gets the event.
    if (isEnabled())
    {
        m_mouseOver = true;
        UpdateColours();
    }

    juce::Label::mouseEnter (e);
}

void QORLabelComponent::mouseExit (const juce::MouseEvent& e)
{
    // Cleared without checking the enabled state, so a label disabled while under the mouse does
    // not stay in its hover colours.
    m_mouseOver = false;
    UpdateColours();
    juce::Label::mouseExit (e);
}

void QORLabelComponent::mouseDown (const juce::MouseEvent& e)
{
    // The broadcast is asynchronous: the owner's listener runs later from the message loop, after
    // the base class has handled this press.
    if (isEnabled() && m_allowBroadcast)
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);

    juce::Label::mouseDown (e);
}
