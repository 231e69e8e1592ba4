/*
 * Adds a text label, a mouse button filter and a context menu to the framework's image button. The
 * mouse handlers first recolour the label or open the menu, then pass press, drag and release to
 * the base class only if Counts accepts the mouse buttons held. Entering and leaving are passed on
 * unfiltered. SetLabelInfo has to run before label text or colours can show, and SetTextColours
 * after it, since SetLabelInfo sets the three colours to one.
 */
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/widgets/controls/ControlPainting.h"

QORDrawableButton::QORDrawableButton (const juce::String& name, juce::DrawableButton::ButtonStyle buttonStyle)
    : juce::DrawableButton (name, buttonStyle)
{
}

QORDrawableButton::~QORDrawableButton() = default;

void QORDrawableButton::SetMouseButtonButtonClick (bool left, bool right)
{
    m_left = left;
    m_right = right;
}

void QORDrawableButton::setEnabled (bool enable, bool applyAlpha)
{
    if (applyAlpha)
        setAlpha (enable ? 1.0f : 0.3f);

    juce::Component::setEnabled (enable);
}

void QORDrawableButton::SetLabelInfo (
    juce::Rectangle<int> rectangle, int justification, const juce::Font* font, juce::uint32 argb, float height)
{
    rectangle = ControlPainting::SizedTo (rectangle, getLocalBounds());
    m_normalColour = m_overColour = m_downColour = juce::Colour (argb);

    // A later call restyles the same label and keeps its text.
    if (m_label == nullptr)
    {
        m_label = std::make_unique<juce::Label> ("label");
        // Clicks go through to the button.
        m_label->setInterceptsMouseClicks (false, true);
        m_label->setAlwaysOnTop (true);
        addAndMakeVisible (*m_label);
    }

    m_labelRect = rectangle;
    m_label->setBounds (rectangle);
    m_label->setFont ((font != nullptr ? *font : juce::Font()).withHeight (height));
    m_label->setJustificationType (juce::Justification (justification));
    m_label->setColour (juce::Label::textColourId, m_normalColour);
}

void QORDrawableButton::SetTextColours (juce::uint32 normal, juce::uint32 over, juce::uint32 down)
{
    // Only stored here: the label takes one of them at the next mouse event.
    m_normalColour = juce::Colour (normal);
    m_overColour = juce::Colour (over);
    m_downColour = juce::Colour (down);
    repaint();
}

void QORDrawableButton::SetLabelText (const juce::String& caption)
{
    if (m_label == nullptr)
        return;

    m_label->setText (caption, juce::dontSendNotification);
    repaint();
}

void QORDrawableButton::SetContextMenu (const QOR_MENU_HELPER* table, juce::ApplicationCommandManager* commandManager)
{
    // The table is copied, but the command manager is kept as a plain pointer and must outlive the
    // menu's use.
    m_contextMenu.reset (QORPopupMenu_CopyMenuHelper (table));
    m_commandManager = commandManager;
}

void QORDrawableButton::UpdateControl (juce::uint16 value, juce::uint16, const juce::String&)
{
    setState (value != 0 ? buttonDown : buttonNormal);
}

void QORDrawableButton::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

//==============================================================================
void QORDrawableButton::SetLabelColour (juce::Colour colour)
{
    if (m_label != nullptr)
        m_label->setColour (juce::Label::textColourId, colour);
}

void QORDrawableButton::ShowContextMenu (const juce::MouseEvent& e)
{
    // Built anew from the copied table for each click.
    std::unique_ptr<juce::PopupMenu> menu (QORPopupMenu_Create (m_contextMenu.get(), m_commandManager));

    // The items invoke their commands themselves; the answer is not needed.
    const auto at = e.getScreenPosition();
    // A 1 by 1 target area at the pointer opens the menu there and not along the button's edge.
    PopupMenuPresenter::get().Show (
        *menu, juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea ({ at.x, at.y, 1, 1 }), {});
}

void QORDrawableButton::mouseDown (const juce::MouseEvent& e)
{
    // The label shows the press even for a button that does not count; release does not restore it.
    SetLabelColour (m_downColour);

    // Independent of the filter: a right click that also counts opens the menu and then presses
    // the button as well.
    if (e.mods.isPopupMenu() && m_contextMenu != nullptr)
        ShowContextMenu (e);

    if (Counts (e.mods))
        juce::DrawableButton::mouseDown (e);
}

void QORDrawableButton::mouseUp (const juce::MouseEvent& e)
{
    // The same filter as in mouseDown, so the base class gets no release for a press it was never
    // given.
    if (Counts (e.mods))
        juce::DrawableButton::mouseUp (e);
}

void QORDrawableButton::mouseDrag (const juce::MouseEvent& e)
{
    if (Counts (e.mods))
        juce::DrawableButton::mouseDrag (e);
}

void QORDrawableButton::mouseEnter (const juce::MouseEvent& e)
{
    SetLabelColour (m_overColour);
    juce::DrawableButton::mouseEnter (e);
}

void QORDrawableButton::mouseExit (const juce::MouseEvent& e)
{
    SetLabelColour (m_normalColour);
    juce::DrawableButton::mouseExit (e);
}

void QORDrawableButton::focusGained (FocusChangeType cause)
{
    // A press with a button that does not count must not leave the button looking pressed.
    const auto mods = juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers();
    // The callback carries no mouse event, so the buttons are read from the main mouse source. Tab
    // or direct focus goes to the base class whatever buttons are held.
    if (cause == focusChangedByMouseClick && ! Counts (mods))
    {
        setState (buttonOver);
        repaint();
        return;
    }

    juce::DrawableButton::focusGained (cause);
}
