/*
 * Gives the preferences pages shared helpers that build a label or a button from a skin widget and
 * fill in its text. Both pass on a null result from the factory, so a page has to check what it
 * gets.
 */
#include "ui/preferences/PreferencesCategory.h"

#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

PreferencesCategory::PreferencesCategory (const juce::String& name, PreferencesDialogContent* owner)
    : m_owner (owner)
    , m_name (name)
{
}

std::unique_ptr<QORLabelComponent> PreferencesCategory::MakeLabel (SkinManager* skin, const juce::XmlElement& widget)
{
    auto label = CreateLabel (skin, &widget, widget.getStringAttribute (SkinAttribute::name));
    if (label != nullptr)
    {
        // Notes wrap onto their lines instead of being squeezed onto one.
        label->setMinimumHorizontalScale (1.0f);
        // Set without notification, so filling in the text while a page is built triggers no label
        // listener.
        label->setText (widget.getStringAttribute (SkinOverlayAttribute::string), juce::dontSendNotification);
    }
    return label;
}

std::unique_ptr<QORDrawableButton>
PreferencesCategory::MakeButton (SkinManager* skin, const juce::XmlElement& widget, juce::Button::Listener* listener)
{
    auto button =
        CreateQorDrawableButton (skin, &widget, widget.getStringAttribute (SkinAttribute::name), listener, true);
    // Without the attribute the button keeps the label state the factory gave it.
    if (button != nullptr && widget.hasAttribute (SkinOverlayAttribute::string))
        button->SetLabelText (widget.getStringAttribute (SkinOverlayAttribute::string));
    return button;
}
