#pragma once

#include "ui/preferences/PreferencesCategory.h"

struct PreferencesServices;

// The Workspace page: the snapshots, block-library and preset-templates folders, each with a Browse
// button and a read-only path. A chosen folder is stored at once; a new block-library folder also reloads
// the block library from it.
class PrefsWorkspaceContent final : public PreferencesCategory, public juce::Button::Listener
{
public:
    PrefsWorkspaceContent (const juce::String& name,
                           PreferencesDialogContent* owner,
                           const juce::XmlElement& section,
                           const juce::Rectangle<int>& bounds);
    ~PrefsWorkspaceContent() override;

    void UpdateContent() override;
    void EnableControls (bool enable) override;

    // A read-only path field from the skin; null without a widget or skin engine.
    juce::Component* CreateTextEditor (const juce::XmlElement* widget, const juce::String& name);
    // The folder chooser; true with `result` the chosen folder's full path, false (and `result` unchanged)
    // when the user cancelled.
    static bool BrowseForDirectory (juce::String title, const juce::String& start, juce::String& result);

    QORDrawableButton* GetBrowseButton (int folder) const { return m_browse[folder]; }
    juce::TextEditor* GetPathField (int folder) const { return m_fields[folder]; }

    void ScalingFactorChanged (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;

    enum Folder
    {
        snapshots,
        blockLibrary,
        templates,
        folderCount
    };

private:
    juce::String* Setting (int folder) const;

    const PreferencesServices& m_services;
    float m_fieldFontSize = 0.0f;
    juce::Rectangle<int> m_fieldBounds[folderCount];
    juce::OwnedArray<QORLabelComponent> m_labels;
    juce::OwnedArray<juce::Component> m_owned;
    QORDrawableButton* m_browse[folderCount] = {};
    juce::TextEditor* m_fields[folderCount] = {};
};
