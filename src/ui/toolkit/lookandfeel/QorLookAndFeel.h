#pragma once

#include "ui/toolkit/dialogs/GenericDialogContent.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class SkinManager;

// The key of a popup-menu shortcut as the menu shows it: the framework writes a single-character key as
// "shortcut: '" + key + "'", which becomes the key alone; any other text is shown unchanged.
juce::String TrimShortcutText (const juce::String& shortcutText);

// The look of one in-window menu bar.
struct MENU_BAR
{
    std::optional<juce::Font> font;
    float fontHeight = 0.0f;
    juce::uint32 textColourSelected = 0; // an item whose menu is open or that the mouse is over
    juce::uint32 textColour = 0;
    juce::uint32 fillColour = 0; // behind an open or hovered item
    int x = 0, y = 0, width = 0, height = 0;
};

// The application-wide look and feel: every framework component the program does not paint itself takes
// its colours, fonts, images and positions from the skin. It also owns the main window's extra title-bar
// buttons, shows the connection state in that window's title bar and can switch every cursor to the wait
// cursor. Message thread only.
class QorLookAndFeel : public juce::LookAndFeel_V3
{
public:
    QorLookAndFeel();
    ~QorLookAndFeel() override;

    // Reads every section it draws from; a missing section leaves its defaults.
    void Initialize (SkinManager* skin);
    // The message box's look from the GenericDialog section; present only when the section exists.
    void InitializeGenericDlgData();

    // The connection state of `window`, which becomes the window whose title bar shows it. Nothing for none.
    void SetDocumentWindowIcon (juce::DocumentWindow* window, bool connected);
    // While set, every component shows the wait cursor.
    void SetGlobalHourGlassCursor (bool show);
    bool IsGlobalHourGlassCursor() const { return m_hourGlass; }
    void SetScalingFactor (double factor) { m_scalingFactor = factor; }
    double GetScalingFactor() const { return m_scalingFactor; }

    // The bank manager's record for a model that carries BkmMenuBarMarker, else the main window's.
    const MENU_BAR& GetMenuBarRecord (const juce::MenuBarModel* model) const;
    const MENU_BAR& GetMainMenuBar() const { return m_mainMenuBar; }

    int GetTitlebarHeight() const { return m_titlebarHeight; }
    bool IsConnected() const { return m_connected; }
    // The main window's extra title-bar buttons, made by the skin; the main window shows them.
    QORDrawableButton* GetPauseButton() const { return m_pauseButton.get(); }
    QORDrawableButton* GetSettingsButton() const { return m_settingsButton.get(); }
    QORDrawableButton* GetNetbookButton() const { return m_netbookButton.get(); }
    int GetNetbookButtonX() const { return m_netbookX; }

    juce::uint32 GetPopupMenuBorderColour() const { return m_popupBorder; }
    const std::optional<juce::Font>& GetTooltipFont() const { return m_tooltipFont; }

    GENERIC_DLG_DATA genericDlgData;

    //==============================================================================
    juce::MouseCursor getMouseCursorFor (juce::Component& component) override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g,
                            const juce::Rectangle<int>& area,
                            bool isSeparator,
                            bool isActive,
                            bool isHighlighted,
                            bool isTicked,
                            bool hasSubMenu,
                            const juce::String& text,
                            const juce::String& shortcutKeyText,
                            const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    // The windows below a menu repaint what it covered once it closes.
    void preparePopupMenuWindow (juce::Component& window) override;
    void drawMenuBarBackground (
        juce::Graphics& g, int width, int height, bool isMouseOverBar, juce::MenuBarComponent& menuBar) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent& menuBar, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem (juce::Graphics& g,
                          int width,
                          int height,
                          int itemIndex,
                          const juce::String& itemText,
                          bool isMouseOverItem,
                          bool isMenuOpen,
                          bool isMouseOverBar,
                          juce::MenuBarComponent& menuBar) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
    void drawCornerResizer (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDragging) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window,
                                     juce::Graphics& g,
                                     int width,
                                     int height,
                                     int titleSpaceX,
                                     int titleSpaceW,
                                     const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow& window,
                                        int titleBarX,
                                        int titleBarY,
                                        int titleBarW,
                                        int titleBarH,
                                        juce::Button* minimiseButton,
                                        juce::Button* maximiseButton,
                                        juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;
    void drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header) override;
    void drawTableHeaderColumn (juce::Graphics& g,
                                juce::TableHeaderComponent& header,
                                const juce::String& columnName,
                                int columnId,
                                int width,
                                int height,
                                bool isMouseOver,
                                bool isMouseDown,
                                int columnFlags) override;

private:
    // The images, name and place of a framework title-bar button.
    struct TITLE_BUTTON
    {
        juce::Image up, over, down, upOn, overOn, downOn;
        juce::String name;
        int x = 0, y = 0;
    };

    void ReadPopupMenuSkin (const juce::XmlElement& section);
    void ReadMenuBarSkin (const juce::XmlElement& section, MENU_BAR& record);
    void ReadAlertWindowSkin (const juce::XmlElement& section);
    void ReadTitlebarSkin (const juce::XmlElement& section);
    void ReadTitleButton (const juce::XmlElement& widget, TITLE_BUTTON& button, bool hasOnState);
    void ReadTitleBarButtonWidget (const juce::XmlElement& widget, std::unique_ptr<QORDrawableButton>& button);
    void ReadTooltipSkin (const juce::XmlElement& section);
    void ReadScrollbarSkin (const juce::XmlElement& section);
    void ReadTableHeaderSkin (const juce::XmlElement& section);

    juce::XmlElement* FindSection (const char* tag) const;
    juce::Image ReadImage (const juce::XmlElement& element, juce::StringRef attribute) const;
    juce::Image ReadImageIfGiven (const juce::XmlElement& element, juce::StringRef attribute) const;
    juce::Font ReadFont (const juce::XmlElement& element, juce::StringRef attribute, float height) const;
    void ReadColourId (const juce::XmlElement& element, juce::StringRef attribute, int colourId);

    SkinManager* m_skin = nullptr;
    bool m_connected = false;
    juce::Component::SafePointer<juce::DocumentWindow> m_mainWindow;
    bool m_hourGlass = false;
    double m_scalingFactor = 1.0;

    std::optional<juce::Font> m_popupFont;
    float m_popupFontHeight = 0.0f;
    juce::uint32 m_popupBorder = 0;

    MENU_BAR m_mainMenuBar;
    MENU_BAR m_bkmMenuBar;

    std::optional<juce::Font> m_alertTitleFont;
    float m_alertTitleFontHeight = 0.0f;
    std::optional<juce::Font> m_alertMessageFont;
    float m_alertMessageFontHeight = 0.0f;

    juce::uint32 m_titleTop = 0, m_titleBottom = 0;
    int m_titlebarHeight = 26;
    juce::Image m_connectedIcon, m_disconnectedIcon;
    std::optional<juce::Font> m_connectionFont;
    juce::uint32 m_connectionColour = 0;
    float m_connectionFontHeight = 0.0f;
    int m_iconX = 0, m_iconY = 0;
    TITLE_BUTTON m_close, m_minimise, m_maximise;
    std::unique_ptr<QORDrawableButton> m_pauseButton, m_settingsButton, m_netbookButton;
    int m_netbookX = 0;

    std::optional<juce::Font> m_tooltipFont;

    juce::uint32 m_headerTop = 0, m_headerBottom = 0;
    std::optional<juce::Font> m_headerFont;
    juce::uint32 m_headerText = 0;
    float m_headerFontHeight = 0.0f;
    juce::uint32 m_headerDivider = 0;
    int m_headerDividerWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorLookAndFeel)
};
