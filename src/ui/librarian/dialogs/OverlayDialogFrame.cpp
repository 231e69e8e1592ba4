/*
 * Builds the common parts of an overlay dialog from a skin section and paints its backdrop. Load
 * comes first: it finds the section and settles the overlay, the box and the colours that the
 * builders and Paint read afterwards. Each builder looks its widget up by name and sends it
 * through Place, which shifts it from box to overlay coordinates and hangs it on the parent. The
 * caller owns the widget it gets back. The section is kept as a plain pointer, so the skin's XML
 * has to outlive the lookups.
 */
#include "OverlayDialogFrame.h"

#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <cmath>

namespace
{
    constexpr float cornerSize = 6.0f;
} // namespace

void OverlayDialogFrame::Load (SkinManager* skin, const char* sectionName, juce::Rectangle<int> builtInBox)
{
    m_skin = skin;
    m_section = Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, sectionName);
    auto box = builtInBox;
    if (m_section != nullptr)
    {
        // The value already held is passed as the fallback, so a section may give some attributes
        // and leave out others.
        m_background = Skin_ReadRectangle (*m_section, SkinAttribute::backgroudBounds, m_background);
        box = Skin_ReadRectangle (*m_section, SkinAttribute::dlgBounds, builtInBox);
        m_backgroundColour = Skin_ReadColour (*m_section, SkinAttribute::backgroundColor, m_backgroundColour);
        m_boxColour = Skin_ReadColour (*m_section, SkinAttribute::dlgColor, m_boxColour);
    }
    m_box = PlaceBox (box, m_background);
}

juce::Rectangle<int> OverlayDialogFrame::PlaceBox (juce::Rectangle<int> box, juce::Rectangle<int> overlay)
{
    // A box with only one coordinate at 0 counts as placed. A 593 by 400 box at 0,0 in a 1024 by
    // 646 overlay goes to x 512 - 296.5 = 215.5, rounded to 216, and y 323 - 200 = 123.
    if (box.getX() != 0 || box.getY() != 0)
        return box;

    // The default rounding mode sends halves to the even neighbour.
    const auto centred = [] (int outer, int inner) { return (int) std::nearbyint (outer / 2.0 - inner / 2.0); };
    return box.withPosition (centred (overlay.getWidth(), box.getWidth()),
                             centred (overlay.getHeight(), box.getHeight()));
}

const juce::XmlElement* OverlayDialogFrame::Find (const char* name) const
{
    return m_section != nullptr ? m_section->getChildByAttribute (SkinAttribute::name, name) : nullptr;
}

template <typename Widget>
std::unique_ptr<Widget> OverlayDialogFrame::Place (std::unique_ptr<Widget> widget, juce::Component& parent) const
{
    if (widget == nullptr)
        return nullptr;

    // The skin gives positions relative to the box. The default bounds get the same shift, so both
    // stay in the parent's coordinates.
    const auto bounds = widget->getBounds() + m_box.getPosition();
    widget->setBounds (bounds);
    widget->SetDefaultBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    parent.addAndMakeVisible (*widget);
    return widget;
}

std::unique_ptr<QORLabelComponent> OverlayDialogFrame::AddLabel (juce::Component& parent, const char* name) const
{
    return Place (CreateLabel (m_skin, Find (name), name), parent);
}

std::unique_ptr<QORPaintedButton>
OverlayDialogFrame::AddButton (juce::Component& parent, const char* name, juce::ChangeListener* listener) const
{
    auto button = Place (CreatePaintedButton (m_skin, Find (name), true), parent);
    if (button != nullptr)
    {
        button->setName (name);
        button->addChangeListener (listener);
    }
    return button;
}

std::unique_ptr<QORLabelComponent>
OverlayDialogFrame::AddArrow (juce::Component& parent, const char* name, juce::ChangeListener* listener) const
{
    auto arrow = CreateLabel (m_skin, Find (name), name);
    if (arrow == nullptr)
        return nullptr;

    // Text and width are settled before Place, because Place records the bounds it finds as the
    // default bounds.
    arrow->setText (juce::String::charToString ((juce::juce_wchar) SkinAsset::symbolDownTriangle),
                    juce::dontSendNotification);
    arrow->ResizeWidthToText();
    arrow->setAlwaysOnTop (true);
    arrow->AllowBroadcoast (true);
    arrow->addChangeListener (listener);
    return Place (std::move (arrow), parent);
}

std::unique_ptr<QORToggleButton>
OverlayDialogFrame::AddCheckBox (juce::Component& parent, const char* name, juce::ChangeListener* listener) const
{
    auto box = Place (CreateToggleButtonWithLabel (m_skin, Find (name), true), parent);
    if (box != nullptr)
        box->addChangeListener (listener);
    return box;
}

void OverlayDialogFrame::Paint (juce::Graphics& g, const juce::Component& self) const
{
    g.setColour (juce::Colour (m_backgroundColour));
    g.fillRect (self.getLocalBounds());
    g.setColour (juce::Colour (m_boxColour));
    g.fillRoundedRectangle (m_box.toFloat(), cornerSize);
}

void OverlayDialogFrame::SetChangeCode (int code)
{
    m_changeCode.Set (code);
}

int OverlayDialogFrame::GetChangeCode() const
{
    return m_changeCode.Get();
}

juce::String OverlayDialogFrame::ScratchpadCaption (int choice, int count)
{
    // With a count of 4, choice 3 reads "Scratchpad 4", while 4 and -1 both read "No Change".
    return juce::isPositiveAndBelow (choice, count) ? " Scratchpad " + juce::String (choice + 1) : " No Change";
}

void OverlayDialogFrame::FocusFirstEnabled (std::initializer_list<juce::Component*> candidates)
{
    for (auto* candidate : candidates)
    {
        // The search ends at the first enabled candidate even when it is not on screen. The focus
        // then stays where it is, since JUCE expects a component to be showing when it grabs the
        // focus.
        if (candidate != nullptr && candidate->isEnabled())
        {
            if (candidate->isShowing())
                candidate->grabKeyboardFocus();
            return;
        }
    }
}
