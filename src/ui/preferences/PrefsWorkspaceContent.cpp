/*
 * Builds the page from a skin section and keeps three parallel arrays, m_browse, m_fields and
 * m_fieldBounds, under one folder index that also selects the row in folderWidgets and the string
 * returned by Setting. The constructor fills the arrays from whichever widgets the section has, so
 * a slot can stay null and the code that walks them tests for that. A click runs from
 * buttonClicked through BrowseForDirectory into the settings string, and UpdateContent then copies
 * the settings back to the fields. The fields are never a source of data.
 */
#include "ui/preferences/PrefsWorkspaceContent.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"
#include "ui/preferences/PreferencesDialogContent.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinPreferencesWidget;

    // Ties one folder to its two skin widgets and its chooser title.
    struct FOLDER_WIDGETS
    {
        const char* browse;
        const char* field;
        int prompt; // the chooser's title
    };

    // Indexed by the Folder enum, so the rows must stay in the order snapshots, blockLibrary,
    // templates. A swapped row would attach a button to another folder's setting.
    const FOLDER_WIDGETS folderWidgets[PrefsWorkspaceContent::folderCount] = {
        { W::snapshotsBrowse, W::snapshotEditBox, 48 },  // PROMPT_CHOOSE_DIR_SNAPSHOT
        { W::blockLibBrowse, W::blockLibEditBox, 49 },   // PROMPT_CHOOSE_DIR_BLOCKLIB
        { W::templatesBrowse, W::templatesEditBox, 50 }, // PROMPT_CHOOSE_DIR_TEMPLATE
    };

    // Labels need no folder index: after creation they are only shown and scaled, so one list of
    // names covers them all.
    bool IsLabel (const juce::String& name)
    {
        for (auto* label :
             { W::snapshotsLabel, W::blockLibLabel, W::blockLibNotes, W::templatesLabel, W::templatesNotes })
            if (name == label)
                return true;
        return false;
    }
} // namespace

PrefsWorkspaceContent::PrefsWorkspaceContent (const juce::String& name,
                                              PreferencesDialogContent* owner,
                                              const juce::XmlElement& section,
                                              const juce::Rectangle<int>& bounds)
    : PreferencesCategory (name, owner)
    , m_services (owner->GetServices())
{
    // The skin decides which controls exist. A widget whose name matches neither a label nor a
    // folder row is passed over.
    for (auto* widget : section.getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto widgetName = widget->getStringAttribute (SkinAttribute::name);
        if (IsLabel (widgetName))
        {
            if (auto label = MakeLabel (m_services.skin, *widget))
                addAndMakeVisible (m_labels.add (label.release()));
            continue;
        }

        for (int folder = 0; folder < folderCount; ++folder)
        {
            if (widgetName == folderWidgets[folder].browse)
            {
                // m_owned keeps the button alive and m_browse holds a plain pointer to it. The
                // cast restores the type that was lost by storing it as a juce::Component.
                if (auto button = MakeButton (m_services.skin, *widget, this))
                    addAndMakeVisible (m_browse[folder] =
                                           static_cast<QORDrawableButton*> (m_owned.add (button.release())));
            }
            else if (widgetName == folderWidgets[folder].field)
            {
                if (auto* field = CreateTextEditor (widget, widgetName))
                {
                    m_fields[folder] = static_cast<juce::TextEditor*> (field);
                    // The unscaled bounds are kept because ScalingFactorChanged computes every
                    // later size from them.
                    m_fieldBounds[folder] = field->getBounds();
                    addAndMakeVisible (field);
                }
            }
        }
    }

    setBounds (bounds);
}

PrefsWorkspaceContent::~PrefsWorkspaceContent() = default;

// Ownership goes to m_owned, so the caller gets a pointer it must not delete. Making the component
// visible is left to the caller.
juce::Component* PrefsWorkspaceContent::CreateTextEditor (const juce::XmlElement* widget, const juce::String& name)
{
    // The leading :: is needed, since the member of the same name would otherwise hide the free
    // function.
    auto editor = ::CreateTextEditor (m_services.skin, widget, name);
    if (editor == nullptr)
        return nullptr;

    // One size serves all the fields: each field created overwrites it, so the last one read from
    // the skin counts.
    m_fieldFontSize = SkinReading::Real (*widget, SkinWidgetAttribute::fontSize);
    editor->setCaretVisible (false);
    editor->setReadOnly (true);
    return m_owned.add (editor.release());
}

bool PrefsWorkspaceContent::BrowseForDirectory (juce::String title, const juce::String& start, juce::String& result)
{
    juce::File chosen;
    // The start path comes from a stored setting and may not be a valid absolute path.
    // createFileWithoutCheckingPath takes it as it is, where the juce::File constructor would
    // assert in a debug build.
    if (! UserPrompt::get().ChooseFolder (title, juce::File::createFileWithoutCheckingPath (start), chosen))
        return false;

    result = chosen.getFullPathName();
    return true;
}

// Returns a pointer into the shared settings rather than a copy, so buttonClicked can write the
// new folder through it. Null means no settings object or an index outside the three folders.
juce::String* PrefsWorkspaceContent::Setting (int folder) const
{
    auto* settings = m_services.settings;
    if (settings == nullptr)
        return nullptr;

    switch (folder)
    {
        case snapshots: return &settings->snapshotsDir;
        case blockLibrary: return &settings->blocksDefsDir;
        case templates: return &settings->templatesDir;
        default: return nullptr;
    }
}

void PrefsWorkspaceContent::UpdateContent()
{
    // The false argument keeps setText from sending a text-change message for text the program
    // sets itself.
    for (int folder = 0; folder < folderCount; ++folder)
        if (auto* setting = Setting (folder); setting != nullptr && m_fields[folder] != nullptr)
            m_fields[folder]->setText (*setting, false);
}

void PrefsWorkspaceContent::EnableControls (bool enable)
{
    for (auto* button : m_browse)
        if (button != nullptr)
            button->setEnabled (enable, false);
}

// The buttons and labels get the factor in either case, but the fields are only laid out again
// when applyTransform is true.
void PrefsWorkspaceContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    const double factor = GetScalingFactor();
    for (auto* label : m_labels)
        label->SetScalingFactor (factor, applyTransform);
    for (auto* button : m_browse)
        if (button != nullptr)
            button->SetScalingFactor (factor, applyTransform);

    if (! applyTransform)
        return;

    for (int folder = 0; folder < folderCount; ++folder)
    {
        auto* field = m_fields[folder];
        if (field == nullptr)
            continue;

        // Scaling starts from the skin's bounds and font size, not the current ones, so repeated
        // changes don't add up rounding errors. A 12-point field at factor 1.5 gets 18, and back
        // at 1.0 it gets exactly 12 again.
        juce::Rectangle<int> scaled;
        ScaleBounds (m_fieldBounds[folder], factor, scaled);
        field->setBounds (scaled);
        // setFont would affect only text inserted later; applyFontToAllText also resizes the path
        // already shown.
        field->applyFontToAllText (field->getFont().withHeight (m_fieldFontSize * (float) factor));
    }
}

void PrefsWorkspaceContent::buttonClicked (juce::Button* button)
{
    for (int folder = 0; folder < folderCount; ++folder)
    {
        // The null test matters because a folder without a button has a null slot, which a null
        // argument would otherwise match.
        if (button == nullptr || button != m_browse[folder])
            continue;

        // Serves as the title when there is no prompts object to ask.
        juce::String title = "Choose Directory";
        if (m_services.prompts != nullptr)
            m_services.prompts->GetPromptString (folderWidgets[folder].prompt, title);

        // Looked up before the chooser opens, so the user isn't asked for a folder that could not
        // be stored.
        auto* setting = Setting (folder);
        if (setting == nullptr)
            return;

        juce::String chosen;
        if (! BrowseForDirectory (title, *setting, chosen))
            return;

        *setting = chosen;
        // The setting must be written before this point, because UpdateContent reads it back for
        // the field. The reload below also runs when the same block-library folder is picked
        // again.
        UpdateContent();
        if (folder == blockLibrary && m_services.sequencer != nullptr)
            m_services.sequencer->BlockLibrary_LoadFromDisk();
        return;
    }
}
