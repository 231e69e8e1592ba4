/*
 * Paints a colour swatch with a centred label and, while highlighted, a dashed outline. The mouse
 * handlers and font setters only store state and request a repaint; painting works out the
 * highlight afresh each time.
 */
#include "ui/toolkit/menus/ColoredMenuItem.h"

#include "ui/toolkit/widgets/QORResizableComponent.h"

ColoredMenuItem::ColoredMenuItem (const juce::String& text, juce::uint32 colour) : m_text (text), m_colour (colour) {}

void ColoredMenuItem::SetFont (const juce::Font& font, float height, juce::uint32 textColour)
{
    m_font = font;
    // Changes the member's own copy, so the caller's font keeps its height; the height is also
    // stored for CopyLook to pass on.
    m_font.setHeight (height);
    m_fontHeight = height;
    m_textColour = textColour;
    repaint();
}

void ColoredMenuItem::CopyLook (const ColoredMenuItem& source)
{
    SetFont (source.m_font, source.m_fontHeight, source.m_textColour);
}

bool ColoredMenuItem::IsHighlighted() const
{
    if (m_mouseOver)
        return true;

    // In a popup menu the menu window tracks the mouse and highlights its item, which repaints this too.
    const auto* menuItem = findParentComponentOfClass<juce::PopupMenu::CustomComponent>();
    // Outside a popup menu there is no such parent, so only the mouse flag counts.
    return menuItem != nullptr && menuItem->isItemHighlighted();
}

void ColoredMenuItem::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    g.fillAll (juce::Colour (m_colour));

    g.setFont (m_font);
    g.setColour (juce::Colour (m_textColour));
    g.drawText (m_text, area, juce::Justification::centred, true);

    if (IsHighlighted())
    {
        // Two pixels in on each side: a 100 x 20 item gets a 96 x 16 outline at (2, 2), and one
        // under 4 pixels clamps to 0, not a negative size.
        const auto inset = juce::Rectangle<int> (area.getX() + 2, area.getY() + 2, juce::jmax (0, area.getWidth() - 4),
                                                 juce::jmax (0, area.getHeight() - 4));
        QORResizableComponent::DrawDashedOutline (g, inset, juce::Colours::black, 1.0f);
    }
}

void ColoredMenuItem::mouseEnter (const juce::MouseEvent& e)
{
    m_mouseOver = true;
    repaint();
    juce::Component::mouseEnter (e);
}

void ColoredMenuItem::mouseExit (const juce::MouseEvent& e)
{
    m_mouseOver = false;
    repaint();
    juce::Component::mouseExit (e);
}
