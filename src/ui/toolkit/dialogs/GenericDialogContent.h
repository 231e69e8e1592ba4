#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QORToggleButton;

// The icon at the left of a message box; any other value draws none.
enum DLG_ICON : juce::int32
{
    DLG_ICON_NONE = 0,
    DLG_ICON_STOP = 1,
    DLG_ICON_STOP_SMALL = 2,
    DLG_ICON_QUESTION = 3,
    DLG_ICON_QUESTION_SMALL = 4,
    DLG_ICON_WARNING = 5,
    DLG_ICON_WARNING_SMALL = 6,
};

// The skin's look of the message box, read from the section GenericDialog and its okButton widget by the
// look and feel. Without that section `present` stays false and the box is a plain grey panel.
struct GENERIC_DLG_DATA
{
    bool present = false;
    juce::Image logoImage;
    juce::Rectangle<int> logoBounds;
    juce::Image questionIcon, questionIconSmall;
    juce::Image warningIcon, warningIconSmall;
    juce::Image stopIcon, stopIconSmall;
    juce::Font textFont;
    float textFontSize = 0.0f;
    juce::uint32 textColour = 0;
    juce::uint32 backgroundColour = 0;
    int imageYOffset = 0;
    juce::Image buttonUpImage;
    juce::Image buttonDownImage;
    juce::Rectangle<int> buttonBounds;
    juce::Font buttonLabelFont;
    float buttonLabelFontSize = 0.0f;
    juce::Rectangle<int> buttonLabelRect;
    int buttonLabelJustification = 0;
    juce::uint32 buttonLabelNormal = 0;
    juce::uint32 buttonLabelOver = 0;
    juce::uint32 buttonLabelDown = 0;
    juce::uint32 buttonLabelActive = 0;
};

// The body of the skinned message box: a message of any number of lines, an optional icon at the left, an
// optional logo above the text, an optional link under it and one close button, on the skin's background.
// It grows to fit its text and never narrows below its first width. The main window fills it and shows it
// in a modal dialog window; Space, Return, Escape and the close button close that window.
class GenericDialogContent : public juce::Component, public juce::ChangeListener
{
public:
    // What the box is laid out from.
    struct LAYOUT_INPUT
    {
        bool present = false;
        juce::Rectangle<int> bounds; // the box's current bounds
        juce::Rectangle<int> icon;   // the chosen icon's size; empty without an icon
        bool logo = false;
        juce::Rectangle<int> logoBounds; // the logo's size
        int longestLine = -1;            // pixels; -1 without lines
        int lineCount = 0;
        float textSize = 0.0f;
        int imageYOffset = 0;
        bool hyperlinkVisible = false;
        juce::Rectangle<int> hyperlink; // the link's size
        juce::Rectangle<int> button;    // the close button's size
    };

    struct LAYOUT
    {
        juce::Rectangle<int> bounds, icon, logo, text, hyperlink, button;
    };

    explicit GenericDialogContent (const GENERIC_DLG_DATA& data);
    ~GenericDialogContent() override;

    void SetText (const juce::String& text);
    void SetIcon (DLG_ICON icon);
    void DisplayLogo (bool display);
    // The link shows only with a text and a web address (http or https); any other address leaves it hidden,
    // as addresses may come from a remote feed.
    void SetHyperlinkText (const juce::String& text, const juce::String& address);
    void SetButtonText (const juce::String& text);
    // What a click on the link does with its address; unset, the framework's launch of the address.
    void SetLinkOpener (std::function<void (const juce::String& address)> opener) { m_openLink = std::move (opener); }

    // Line feeds plus one; 0 for an empty message.
    int GetDlgTextLineCount() const;
    // The widest line of the message in the text font, in pixels; -1 without skin data or without lines.
    int GetLongestStringSize() const;

    // Closes the dialog window the box sits in, as its close button would.
    void HandleCloseButton();

    static LAYOUT PositionControls (const LAYOUT_INPUT& input);
    static bool IsWebAddress (const juce::String& address);

    const LAYOUT& GetLayout() const { return m_layout; }
    QORToggleButton* GetCloseButton() const { return m_closeButton.get(); }
    juce::HyperlinkButton* GetHyperlink() const { return m_hyperlink.get(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void visibilityChanged() override {}

private:
    void CreateControls();
    void MakeHyperlink (const juce::String& text, const juce::URL& address);
    void Reposition();
    const juce::Image* IconImage() const;

    GENERIC_DLG_DATA m_data;
    juce::String m_text;
    juce::String m_hyperlinkText;
    juce::String m_buttonText;
    bool m_logo = false;
    DLG_ICON m_icon = DLG_ICON_NONE;
    LAYOUT m_layout;
    std::function<void (const juce::String&)> m_openLink;

    // The link goes first.
    std::unique_ptr<QORToggleButton> m_closeButton;
    std::unique_ptr<juce::HyperlinkButton> m_hyperlink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericDialogContent)
};
