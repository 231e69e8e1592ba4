/*
 * Ties a table of check boxes to boolean settings, so that one row supplies a box's skin name, its
 * prompt and access to its setting. The constructor creates the boxes the skin names,
 * UpdateContent loads texts and states into them, and buttonClicked writes a changed state back. A
 * row index means the same option in `options` and in m_boxes, where a box missing from the skin
 * is null.
 */
#include "ui/preferences/PrefsPromptsContent.h"

#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "ui/preferences/PreferencesDialogContent.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinPreferencesWidget;
    constexpr int promptDescription = 73; // PREFS_DESC_PROMPT_SUPPRESSION
} // namespace

// Each accessor returns a reference, so the same function reads the setting in UpdateContent and
// writes it in buttonClicked. The lambdas capture nothing, which lets them convert to plain
// function pointers. A new row also needs the array sizes in the header raised, for `options` and
// m_boxes alike.
const PrefsPromptsContent::OPTION PrefsPromptsContent::options[9] = {
    { W::checkPromptBKMLoad, 74, [] (Xj5GlobalConfiguration& s) -> bool& { return s.promptManagerLoad; } },
    { W::checkPromptBKMWaitTime, 75, [] (Xj5GlobalConfiguration& s) -> bool& { return s.promptManagerWaitTime; } },
    { W::checkPromptBKMResync, 76, [] (Xj5GlobalConfiguration& s) -> bool& { return s.promptManagerResync; } },
    { W::checkShowTooltips, 77, [] (Xj5GlobalConfiguration& s) -> bool& { return s.showTooltips; } },
    { W::checkAllowMoreThanOneInstance, 78, [] (Xj5GlobalConfiguration& s) -> bool& { return s.allowMoreThanOne; } },
    { W::checkSearchNumberAndName, 79, [] (Xj5GlobalConfiguration& s) -> bool& { return s.searchNumberAndName; } },
    { W::checkCheckForUpdate, 80, [] (Xj5GlobalConfiguration& s) -> bool& { return s.checkForUpdate; } },
    { W::checkPresetBundleImport, 81, [] (Xj5GlobalConfiguration& s) -> bool& { return s.promptPresetBundleImport; } },
    { W::checkAutoPauseOnResync, 82, [] (Xj5GlobalConfiguration& s) -> bool& { return s.checkAutoPauseOnResync; } },
};

PrefsPromptsContent::PrefsPromptsContent (const juce::String& name,
                                          PreferencesDialogContent* owner,
                                          const juce::XmlElement& section,
                                          const juce::Rectangle<int>& bounds)
    : PreferencesCategory (name, owner)
    , m_services (owner->GetServices())
{
    for (auto* widget : section.getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto widgetName = widget->getStringAttribute (SkinAttribute::name);
        if (widgetName == W::generalNotes)
        {
            if ((m_notes = MakeLabel (m_services.skin, *widget)))
                addAndMakeVisible (*m_notes);
            continue;
        }

        for (int row = 0; row < (int) std::size (options); ++row)
        {
            if (widgetName != options[row].widget)
                continue;
            // CreateCheckBox takes no listener, so the page registers itself; without that, clicks
            // would never reach the settings.
            if (auto box = CreateCheckBox (m_services.skin, widget))
            {
                box->addListener (this);
                addAndMakeVisible (m_boxes[row] = m_owned.add (box.release()));
            }
        }
    }

    setBounds (bounds);
}

// Defined here because the header only forward-declares QORCheckBox, and deleting the owned boxes
// needs the complete type.
PrefsPromptsContent::~PrefsPromptsContent() = default;

void PrefsPromptsContent::UpdateContent()
{
    if (auto* prompts = m_services.prompts)
    {
        juce::String text;
        if (m_notes != nullptr && prompts->GetPromptString (promptDescription, text))
            m_notes->setText (text, juce::dontSendNotification);

        for (int row = 0; row < (int) std::size (options); ++row)
            if (m_boxes[row] != nullptr && prompts->GetPromptString (options[row].prompt, text))
            {
                m_boxes[row]->setButtonText (text);
                // Follows the new text, since the width depends on it.
                m_boxes[row]->changeWidthToFitText();
            }
    }

    if (auto* settings = m_services.settings)
        for (int row = 0; row < (int) std::size (options); ++row)
            if (m_boxes[row] != nullptr)
                m_boxes[row]->setToggleState (options[row].setting (*settings), juce::dontSendNotification);
}

void PrefsPromptsContent::EnableControls (bool enable)
{
    // Goes through m_owned, which has no null entries, unlike m_boxes.
    for (auto* box : m_owned)
        box->setEnabled (enable);
}

void PrefsPromptsContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    if (m_notes != nullptr)
        m_notes->SetScalingFactor (GetScalingFactor(), applyTransform);
    for (auto* box : m_owned)
        box->SetScalingFactor (GetScalingFactor(), applyTransform);
}

void PrefsPromptsContent::buttonClicked (juce::Button* button)
{
    auto* settings = m_services.settings;
    for (int row = 0; row < (int) std::size (options); ++row)
    {
        // The null check keeps a null button from matching the empty slot of a missing box.
        if (button == nullptr || button != m_boxes[row])
            continue;

        // The box has already toggled when the click is reported, so this is the new state.
        const bool on = button->getToggleState();
        if (settings != nullptr)
            options[row].setting (*settings) = on;
        // Wrapped in a juce::String to compare the characters; two plain `const char*` values
        // would compare by address.
        if (juce::String (options[row].widget) == W::checkShowTooltips && m_services.enableTooltips)
            m_services.enableTooltips (on);
        return;
    }
}
