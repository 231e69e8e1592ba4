/*
 * Builds a switch and an arrow from the skin's section and folds what the user does to them into
 * one change code. Events arrive by three routes, the children's change messages, their mouse
 * presses and this control's own focus and keys, and meet in Post, which stores the code under a
 * lock and then sends the message. Either child may be absent, so the methods test for null before
 * using one.
 */
#include "ui/toolkit/widgets/XYToggleComponent.h"

#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace W = SkinChromeWidget;

XYToggleComponent::XYToggleComponent (SkinManager* skin, int x, int y)
{
    // A null skin or a skin without the section leaves both children null and the size 0 by 0.
    auto* section = skin != nullptr ? Skin_FindSection (skin->getSkinXML(), SkinSection::XYToggleControl) : nullptr;

    if (section != nullptr)
    {
        m_width = Skin_ReadInteger (*section, SkinControlAttribute::controlWidth);
        m_height = Skin_ReadInteger (*section, SkinControlAttribute::controlHeight);

        for (auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
        {
            const auto name = widget->getStringAttribute (SkinAttribute::name);

            if (name == W::XYToggle)
            {
                m_toggle = CreateToggleButtonWithLabel (skin, widget, true);
                if (m_toggle == nullptr)
                    continue;

                m_toggle->UseAlpha (false);
                m_toggle->AllowKeyboardToggle (true, false, true);
                m_toggle->SetMouseButtonButtonClick (true, false);
                m_toggle->setName (W::XYToggle);
                m_toggle->addChangeListener (this);
                // With `true` presses on the switch's own children arrive here too, so mouseDown
                // can see a right click on a nested part.
                m_toggle->addMouseListener (this, true);
                addAndMakeVisible (*m_toggle);
            }
            else if (name == W::XYToggleArrow)
            {
                m_arrow = CreateLabel (skin, widget, W::XYToggleArrow);
                if (m_arrow == nullptr)
                    continue;

                m_arrow->setText (juce::String::charToString ((juce::juce_wchar) SkinAsset::symbolDownTriangle),
                                  juce::dontSendNotification);
                m_arrow->setAlwaysOnTop (true);
                m_arrow->AllowBroadcoast (true);
                m_arrow->addChangeListener (this);
                m_arrow->addMouseListener (this, true);
                addAndMakeVisible (*m_arrow);
            }
        }
    }

    setBounds (x, y, m_width, m_height);
    SetDefaultBounds (x, y, m_width, m_height);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
}

XYToggleComponent::~XYToggleComponent()
{
    // The children go first; they must not call back into a half-destroyed control.
    if (m_toggle != nullptr)
    {
        m_toggle->removeChangeListener (this);
        m_toggle->removeMouseListener (this);
    }
    if (m_arrow != nullptr)
    {
        m_arrow->removeChangeListener (this);
        m_arrow->removeMouseListener (this);
    }
}

void XYToggleComponent::SetButtonState (bool on)
{
    if (m_toggle != nullptr)
        m_toggle->SetButtonState (on, false);
}

int XYToggleComponent::getChangeCode() const
{
    const juce::ScopedLock lock (m_lock);
    return m_changeCode;
}

// A change message is delivered later and several may merge into one, so the code is the last one
// stored: focusTaken (1) followed at once by contextRequested (3) can reach the listener as a
// single call that reads 3.
void XYToggleComponent::Post (ChangeCode code)
{
    {
        const juce::ScopedLock lock (m_lock);
        m_changeCode = code;
    }
    sendChangeMessage();
}

void XYToggleComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);

    // The transform above scales the children already; they only learn the factor.
    if (m_toggle != nullptr)
        m_toggle->SetScalingFactor (GetScalingFactor(), false);
    if (m_arrow != nullptr)
        m_arrow->SetScalingFactor (GetScalingFactor(), false);
}

void XYToggleComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (m_toggle != nullptr && source == m_toggle.get())
    {
        // A selection of the switch is not forwarded; its other codes are reported as
        // toggleChanged.
        if (m_toggle->getChangeCode() != PARAM_CHANGE_SELECTED)
            Post (toggleChanged);
    }
    else if (m_arrow != nullptr && source == m_arrow.get())
    {
        // The arrow is the reverse: only a selection counts, and it asks for the menu.
        if (m_arrow->getChangeCode() == PARAM_CHANGE_SELECTED)
            Post (contextRequested);
    }
}

void XYToggleComponent::mouseDown (const juce::MouseEvent& e)
{
    // isParentOf is false for the component itself, hence the separate comparisons. A press on
    // this control's bare area passes none of the tests and posts nothing.
    const bool fromChild = (m_toggle != nullptr && m_toggle->isParentOf (e.eventComponent))
                           || e.eventComponent == m_toggle.get() || e.eventComponent == m_arrow.get()
                           || (m_arrow != nullptr && m_arrow->isParentOf (e.eventComponent));

    // The right button is this desktop's context click (Ctrl is the command key here).
    if (fromChild && e.mods.isPopupMenu())
        Post (contextRequested);
}

void XYToggleComponent::focusGained (FocusChangeType cause)
{
    // Focus given by a direct call posts nothing, so an owner that moves the focus here itself
    // gets no focusTaken back.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        Post (focusTaken);

    juce::Component::focusGained (cause);
}

bool XYToggleComponent::keyPressed (const juce::KeyPress& key)
{
    if (isEnabled() && key.getKeyCode() == juce::KeyPress::returnKey)
        Post (contextRequested);

    return false;
}
