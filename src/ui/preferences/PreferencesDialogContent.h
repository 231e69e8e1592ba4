#pragma once

#include "ui/preferences/PreferencesServices.h"
#include "ui/shell/ShellWindow.h"
#include "ui/shell/views/PreferencesView.h"
#include "ui/toolkit/LockedChangeCode.h"

#include <memory>

class PreferencesCategory;
class PrefsGeneralContent;
class PrefsWorkspaceContent;
class PrefsCacheContent;
class PrefsPromptsContent;
class QORDrawableButton;
class QORLabelComponent;

// One row of the category column: the tag and its page, owned by the dialog.
struct CATEGORY_ENTRY
{
    QORLabelComponent* tag;
    PreferencesCategory* page;
};

// The overlay dialog in which the user edits the program's settings: a column of category tags and one
// page per category (General, Workspace, Refresh, Options), one visible at a time. The settings change in
// memory; the program writes them at exit. A control is enabled only while no device sequence that
// concerns the dialog runs, communication is not paused and the ports it needs are connected; the
// connection is polled on every tick and acted on only when it changes. Message thread only.
class PreferencesDialogContent final : public PreferencesView, public juce::Button::Listener
{
public:
    enum CHANGE_CODE
    {
        CHANGE_CODE_KNOB_TRACKING = 1,
        CHANGE_CODE_MOUSE_SCROLLING = 2,
    };

    PreferencesDialogContent (ShellWindow& window, const PreferencesServices& services);
    ~PreferencesDialogContent() override;

    void DisplayPreferences() override;
    void HidePreferences() override;
    juce::Rectangle<int> GetContentPosition() const override;

    void ShowCategory (int index);
    int GetCategoryIndex() const;
    void SelectNextCategory (bool next);
    int GetCategoryCount() const { return m_categories.size(); }
    const CATEGORY_ENTRY* GetCategory (int row) const { return m_categories[row]; }
    bool IsCategoryLabel (juce::Component* component) const;

    void UpdateContent();
    void EnableControls (bool enable);
    // The connection display of the General and Refresh pages, refreshed only when a port's state changed.
    void UpdateMidiConnection();
    void UpdateMidiConnection (bool) override { UpdateMidiConnection(); }
    // After a port choice: the display is refreshed whatever the state was.
    void RefreshMidiConnection();

    void broadcastChangeCode (CHANGE_CODE code);
    int getChangeCode() const;

    // A change code of the command sequencer (`ok` false: its sequence did not complete); a pause or
    // resume of communication.
    void HandleSequencerCode (int code, bool ok = true);
    void HandlePauseChange (bool paused);

    PrefsGeneralContent* GetGeneralPage() const { return m_general.get(); }
    PrefsWorkspaceContent* GetWorkspacePage() const { return m_workspace.get(); }
    PrefsCacheContent* GetCachePage() const { return m_cache.get(); }
    PrefsPromptsContent* GetPromptsPage() const { return m_prompts.get(); }
    QORDrawableButton* GetCloseButton() const { return m_closeButton.get(); }
    juce::Rectangle<int> GetDialogBounds() const { return m_dlgBounds; }
    const PreferencesServices& GetServices() const { return m_services; }
    ShellWindow& GetWindow() const { return m_window; }

    //==============================================================================
    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;

private:
    void InitializeSkinComponents();
    template <typename Page>
    void AddPage (const juce::XmlElement* root, const char* section, std::unique_ptr<Page>& page);
    std::unique_ptr<QORLabelComponent> CreateCategoryTag (const juce::String& name, int index);
    void AddCategoryTableEntry (QORLabelComponent* tag, PreferencesCategory* page);
    // Enables what may act now: idle, not paused, and (inside the pages) the ports each control needs.
    void ApplyControlState();

    ShellWindow& m_window;
    PreferencesServices m_services;

    LockedChangeCode m_changeCode;

    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    juce::Rectangle<int> m_dlgBounds, m_pageBounds;
    juce::Image m_background;

    juce::String m_title;
    juce::Rectangle<int> m_titleBounds;
    std::unique_ptr<juce::Font> m_titleFont;
    juce::Colour m_titleColour { juce::Colours::black };
    float m_titleSize = 12.0f;

    juce::String m_description;
    juce::Rectangle<int> m_descriptionBounds;
    std::unique_ptr<juce::Font> m_descriptionFont;
    juce::Colour m_descriptionColour { juce::Colours::black };
    float m_descriptionSize = 0.0f;

    juce::String m_categoryFont;
    float m_categoryFontSize = 0.0f;
    int m_categoryJustify = 0, m_categoryHeight = 0, m_categorySpacing = 0;
    juce::Rectangle<int> m_categoryBounds;
    juce::uint32 m_categoryColours[6] = { 0xFF000000, 0x00FFFFFF, 0xFF000000, 0x00FFFFFF, 0xFF000000, 0x00FFFFFF };

    juce::OwnedArray<CATEGORY_ENTRY> m_categories;
    std::unique_ptr<QORDrawableButton> m_closeButton;
    juce::OwnedArray<QORLabelComponent> m_tags;
    std::unique_ptr<PrefsGeneralContent> m_general;
    std::unique_ptr<PrefsWorkspaceContent> m_workspace;
    std::unique_ptr<PrefsCacheContent> m_cache;
    std::unique_ptr<PrefsPromptsContent> m_prompts;

    // What the enabling follows.
    bool m_sequenceRunning = false;
    bool m_paused = false;
    bool m_connectionKnown = false;
    bool m_inputConnected = false, m_outputConnected = false;

    JUCE_DECLARE_NON_COPYABLE (PreferencesDialogContent)
};
