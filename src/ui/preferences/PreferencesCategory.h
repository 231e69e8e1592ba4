#pragma once

#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <memory>

class PreferencesDialogContent;
class QORDrawableButton;
class QORLabelComponent;
class SkinManager;

// One page of the preferences dialog: a category name on its tag and the controls of one skin section.
class PreferencesCategory : public juce::Component, public QORResizableComponent
{
public:
    PreferencesCategory (const juce::String& name, PreferencesDialogContent* owner);

    // Refreshes the page's controls from the settings.
    virtual void UpdateContent() = 0;
    // Enables or disables the controls that act (a page may hold some back on its own conditions).
    virtual void EnableControls (bool enable) = 0;

    const juce::String& GetCategoryName() const { return m_name; }

protected:
    // A label of the page's skin section with the widget's "string" as its text.
    static std::unique_ptr<QORLabelComponent> MakeLabel (SkinManager* skin, const juce::XmlElement& widget);
    // A page button that clicks with either mouse button; a labelled one shows the widget's "string".
    static std::unique_ptr<QORDrawableButton>
    MakeButton (SkinManager* skin, const juce::XmlElement& widget, juce::Button::Listener* listener);

    PreferencesDialogContent* m_owner;

private:
    juce::String m_name;

    JUCE_DECLARE_NON_COPYABLE (PreferencesCategory)
};
