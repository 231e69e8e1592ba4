/*
 * Draws the application's JUCE windows, menus, tooltips and table headers from values read out of
 * the skin's XML. Initialize stores the skin and runs one reader per section; the readers put
 * colours into JUCE's colour table or, with fonts, images and positions, into fields. The
 * overridden JUCE callbacks later draw from these, and several fall back to the base class or the
 * default font where no skin font was read. SetDocumentWindowIcon and SetGlobalHourGlassCursor
 * supply the changing state, the connection and the wait cursor, which the title bar and cursor
 * callbacks consult.
 */
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"

#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/menus/BkmMenuBarMarker.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace A = SkinChromeAttribute;
namespace CA = SkinControlAttribute;
namespace WA = SkinWidgetAttribute;
namespace W = SkinChromeWidget;

// Reduces JUCE's wording for a single-character shortcut to the key itself: "shortcut: 'A'"
// becomes "A". Whatever stands before the marker is dropped with it, and the last character
// removed is the closing quote. Text without the marker, such as "Ctrl+S", comes back unchanged.
juce::String TrimShortcutText (const juce::String& shortcutText)
{
    const juce::String marker ("shortcut: '");

    const int start = shortcutText.indexOf (marker);
    if (start < 0)
        return shortcutText;

    return shortcutText.substring (start + marker.length()).dropLastCharacters (1);
}

namespace
{
    juce::Font FontOrDefault (const std::optional<juce::Font>& font, float height)
    {
        // The given height replaces the one stored in the font, so the field holding the height
        // decides the size in both cases.
        return (font.has_value() ? *font : juce::Font()).withHeight (height);
    }

    // An invalid image (no skin) gives an empty drawable, so the button still has its images.
    std::unique_ptr<juce::Drawable> DrawableOf (const juce::Image& image)
    {
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        return drawable;
    }

    // Follows one popup-menu window and, when it hides or goes, has the windows below it repaint what it
    // covered: a chosen item often starts work at once (a device read, a box, a check), and until something
    // else repaints there the menu's picture would stay over the window. Deletes itself with the menu window.
    class MenuWindowWatch final : public juce::ComponentListener
    {
    public:
        explicit MenuWindowWatch (juce::Component& window) { window.addComponentListener (this); }

        void componentVisibilityChanged (juce::Component& window) override
        {
            // The callback also comes when the menu is shown, and there is nothing to uncover
            // then.
            if (! window.isVisible())
                RepaintBelow (window);
        }

        // A menu closed by a choice is deleted without being hidden first.
        void componentBeingDeleted (juce::Component& window) override
        {
            // A window hidden earlier has had its repaint from componentVisibilityChanged, so this
            // covers the one still showing.
            if (window.isVisible())
                RepaintBelow (window);
            // Deregisters before the object goes, so the dying window keeps no pointer to it. The
            // delete has to stay the last statement, because no member may be touched afterwards.
            window.removeComponentListener (this);
            delete this;
        }

    private:
        static void RepaintBelow (juce::Component& window)
        {
            // Taken in screen coordinates because the desktop windows share no parent; each one
            // converts the area to its own coordinates below.
            const auto covered = window.getScreenBounds();
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
            {
                auto* below = desktop.getComponent (i);
                if (below != nullptr && below != &window)
                    below->repaint (below->getLocalArea (nullptr, covered));
            }
        }
    };
} // namespace

//==============================================================================
QorLookAndFeel::QorLookAndFeel()
{
    // Menu bar colours that hold until a skin section replaces them, and for good when there is
    // none.
    m_mainMenuBar.textColourSelected = 0xFFFFCC00;
    m_mainMenuBar.textColour = 0xFF909090;
    m_bkmMenuBar.textColourSelected = 0xFFFFCC00;
    m_bkmMenuBar.textColour = 0xFF000000;

    // Message boxes shown through AlertWindow's static functions use the platform's own boxes
    // where available; the alert fonts and colours read from the skin serve the alert windows JUCE
    // draws itself.
    setUsingNativeAlertWindows (true);
}

QorLookAndFeel::~QorLookAndFeel() = default;

void QorLookAndFeel::Initialize (SkinManager* skin)
{
    // Has to be stored before the first FindSection call, which looks in it. With a null skin no
    // section is found, so the readers are skipped and the existing values stay. Each section is
    // optional in the same way, independent of the others.
    m_skin = skin;

    if (auto* section = FindSection (SkinSection::PopupMenuSkin))
        ReadPopupMenuSkin (*section);
    if (auto* section = FindSection (SkinSection::MenuBarSkin))
        ReadMenuBarSkin (*section, m_mainMenuBar);
    if (auto* section = FindSection (SkinSection::BkmMenuBarSkin))
        ReadMenuBarSkin (*section, m_bkmMenuBar);
    if (auto* section = FindSection (SkinSection::AlertWindowSkin))
        ReadAlertWindowSkin (*section);
    if (auto* section = FindSection (SkinSection::TitlebarSkin))
        ReadTitlebarSkin (*section);
    if (auto* section = FindSection (SkinSection::TooltipSkin))
        ReadTooltipSkin (*section);
    if (auto* section = FindSection (SkinSection::ScrollbarSkin))
        ReadScrollbarSkin (*section);
    if (auto* section = FindSection (SkinSection::TableHeaderSkin))
        ReadTableHeaderSkin (*section);

    InitializeGenericDlgData();
}

juce::XmlElement* QorLookAndFeel::FindSection (const char* tag) const
{
    // This check also covers the Read helpers that use m_skin directly: they work on elements of a
    // section, and a section is found only when there is a skin.
    if (m_skin == nullptr || m_skin->getSkinXML() == nullptr)
        return nullptr;

    return Skin_FindSection (m_skin->getSkinXML(), tag);
}

juce::Image QorLookAndFeel::ReadImage (const juce::XmlElement& element, juce::StringRef attribute) const
{
    return m_skin->getImageFromHashcodeAndTest (Skin_ImageKey (element.getStringAttribute (attribute)));
}

juce::Image QorLookAndFeel::ReadImageIfGiven (const juce::XmlElement& element, juce::StringRef attribute) const
{
    if (element.getStringAttribute (attribute).isEmpty())
        return {};

    return ReadImage (element, attribute);
}

juce::Font QorLookAndFeel::ReadFont (const juce::XmlElement& element, juce::StringRef attribute, float height) const
{
    return m_skin->getFontByFileName (element.getStringAttribute (attribute), height);
}

void QorLookAndFeel::ReadColourId (const juce::XmlElement& element, juce::StringRef attribute, int colourId)
{
    // Stored under JUCE's colour id, so both the base class drawing and findColour calls here pick
    // it up.
    setColour (colourId, juce::Colour (Skin_ReadColour (element, attribute)));
}

void QorLookAndFeel::ReadPopupMenuSkin (const juce::XmlElement& section)
{
    ReadColourId (section, A::menuBackgroundColor, juce::PopupMenu::backgroundColourId);
    // JUCE has no colour id for a popup menu's border, so it is kept in a field for
    // drawPopupMenuBackground.
    m_popupBorder = Skin_ReadColour (section, A::menuBorderColor);
    ReadColourId (section, A::fontHeaderColor, juce::PopupMenu::headerTextColourId);
    ReadColourId (section, WA::fontColor, juce::PopupMenu::textColourId);
    ReadColourId (section, A::itemHighlightedColor, juce::PopupMenu::highlightedBackgroundColourId);
    ReadColourId (section, A::fontHighlightedColor, juce::PopupMenu::highlightedTextColourId);
    // Read after fontHeaderColor, so it decides the header colour (our skin sets it).
    ReadColourId (section, A::headerTextColour, juce::PopupMenu::headerTextColourId);
    m_popupFontHeight = (float) Skin_ReadReal (section, WA::fontSize);
    m_popupFont = ReadFont (section, WA::font, m_popupFontHeight);
}

void QorLookAndFeel::ReadMenuBarSkin (const juce::XmlElement& section, MENU_BAR& record)
{
    record.textColour = Skin_ReadColour (section, A::topLevelTextColor);
    record.textColourSelected = Skin_ReadColour (section, A::topLevelTextColorSelected);
    record.fillColour = Skin_ReadColour (section, A::itemHighlightedColor);
    // The height is read before the font because ReadFont needs it; it is also kept on its own, as
    // getMenuBarFont applies it again and uses it for the default font when no skin font was read.
    record.fontHeight = (float) Skin_ReadReal (section, WA::fontSize);
    record.font = ReadFont (section, WA::font, record.fontHeight);
    record.x = Skin_ReadInteger (section, CA::positionX);
    record.y = Skin_ReadInteger (section, CA::positionY);
    record.width = Skin_ReadInteger (section, SkinAttribute::width);
    record.height = Skin_ReadInteger (section, SkinAttribute::height);
}

void QorLookAndFeel::ReadAlertWindowSkin (const juce::XmlElement& section)
{
    ReadColourId (section, SkinAttribute::backgroundColor, juce::AlertWindow::backgroundColourId);
    ReadColourId (section, WA::fontColor, juce::AlertWindow::textColourId);
    ReadColourId (section, A::borderColor, juce::AlertWindow::outlineColourId);
    m_alertTitleFontHeight = (float) Skin_ReadReal (section, WA::fontSize);
    m_alertTitleFont = ReadFont (section, WA::font, m_alertTitleFontHeight);
    m_alertMessageFontHeight = (float) Skin_ReadReal (section, A::msgFontSize);
    m_alertMessageFont = ReadFont (section, A::msgFont, m_alertMessageFontHeight);
}

void QorLookAndFeel::ReadTitlebarSkin (const juce::XmlElement& section)
{
    m_titleTop = Skin_ReadColour (section, A::gradientTop);
    m_titleBottom = Skin_ReadColour (section, A::gradientBtm);
    m_titlebarHeight = Skin_ReadInteger (section, SkinAttribute::height);

    // Widgets are told apart by their name attribute, so their order in the section does not
    // matter and unknown names are passed over.
    for (auto* widget : section.getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = widget->getStringAttribute (SkinAttribute::name);

        if (name == W::pauseButton)
        {
            ReadTitleBarButtonWidget (*widget, m_pauseButton);
            if (m_pauseButton != nullptr)
            {
                m_pauseButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
                // A click leaves the button's toggle state alone; it changes only when code sets
                // it.
                m_pauseButton->setClickingTogglesState (false);
            }
        }
        else if (name == W::connectedIcon)
        {
            m_connectedIcon = ReadImage (*widget, A::iconConnected);
            m_disconnectedIcon = ReadImage (*widget, A::iconDisconnected);
            m_iconX = Skin_ReadInteger (*widget, CA::positionX);
            m_iconY = Skin_ReadInteger (*widget, CA::positionY);
            m_connectionFontHeight = (float) Skin_ReadReal (*widget, WA::fontSize);
            m_connectionFont = ReadFont (*widget, WA::font, m_connectionFontHeight);
            m_connectionColour = Skin_ReadColour (*widget, WA::fontColor);
        }
        else if (name == W::settingsButton)
            ReadTitleBarButtonWidget (*widget, m_settingsButton);
        else if (name == W::netbookButton)
        {
            ReadTitleBarButtonWidget (*widget, m_netbookButton);
            m_netbookX = Skin_ReadInteger (*widget, CA::positionX);
        }
        else if (name == W::closeButton)
            ReadTitleButton (*widget, m_close, false);
        else if (name == W::minimizeButton)
            ReadTitleButton (*widget, m_minimise, false);
        else if (name == W::maximizeButton)
            ReadTitleButton (*widget, m_maximise, true);
    }
}

void QorLookAndFeel::ReadTitleButton (const juce::XmlElement& widget, TITLE_BUTTON& button, bool hasOnState)
{
    button.up = ReadImage (widget, WA::upImage);
    button.over = ReadImage (widget, WA::overImage);
    button.down = ReadImage (widget, WA::downImage);
    // Without this flag the on images stay untouched, and createDocumentWindowButton uses the
    // normal ones for the on state instead.
    if (hasOnState)
    {
        button.upOn = ReadImage (widget, WA::upImageOn);
        button.overOn = ReadImage (widget, WA::overImageOn);
        button.downOn = ReadImage (widget, WA::downImageOn);
    }
    // The tooltip text becomes the name of the button that createDocumentWindowButton makes.
    button.name = widget.getStringAttribute (WA::toolTip);
    // An offset from the title bar's full width rather than from its left edge, so a button at the
    // right has a negative x; see positionDocumentWindowButtons.
    button.x = Skin_ReadInteger (widget, CA::positionX);
    button.y = Skin_ReadInteger (widget, CA::positionY);
}

// Assigning the new button destroys the one held before. Reading the title bar section a second
// time therefore invalidates pointers taken to the earlier buttons.
void QorLookAndFeel::ReadTitleBarButtonWidget (const juce::XmlElement& widget,
                                               std::unique_ptr<QORDrawableButton>& button)
{
    // The main window adds these to itself and listens to them.
    button = CreateQorDrawableButton (m_skin, &widget, widget.getStringAttribute (SkinAttribute::name), nullptr, false);
}

void QorLookAndFeel::ReadTooltipSkin (const juce::XmlElement& section)
{
    ReadColourId (section, SkinAttribute::backgroundColor, juce::TooltipWindow::backgroundColourId);
    ReadColourId (section, A::outlineColor, juce::TooltipWindow::outlineColourId);
    ReadColourId (section, A::textColor, juce::TooltipWindow::textColourId);
    // The skin gives no height for tooltips, so the default font's height is used. Without a font
    // attribute m_tooltipFont stays as it is.
    if (section.getStringAttribute (WA::font).isNotEmpty())
        m_tooltipFont = ReadFont (section, WA::font, juce::Font().getHeight());
}

void QorLookAndFeel::ReadScrollbarSkin (const juce::XmlElement& section)
{
    ReadColourId (section, SkinAttribute::backgroundColor, juce::ScrollBar::backgroundColourId);
    ReadColourId (section, A::thumbColor, juce::ScrollBar::thumbColourId);
    ReadColourId (section, A::trackColor, juce::ScrollBar::trackColourId);
}

void QorLookAndFeel::ReadTableHeaderSkin (const juce::XmlElement& section)
{
    m_headerTop = Skin_ReadColour (section, A::gradientTop);
    m_headerBottom = Skin_ReadColour (section, A::gradientBtm);

    // A missing name or a typeface the skin cannot supply leaves m_headerFont as it was. If it was
    // never set, drawTableHeaderColumn uses the default font at m_headerFontHeight.
    const auto typefaceName = section.getStringAttribute (WA::font);
    if (typefaceName.isNotEmpty())
        if (auto typeface = m_skin->getTypefaceAssetByFileName (typefaceName))
            m_headerFont = juce::Font (typeface);

    m_headerText = Skin_ReadColour (section, WA::fontColor);
    m_headerFontHeight = (float) Skin_ReadReal (section, WA::fontSize);
    m_headerDivider = Skin_ReadColour (section, A::columnDividerColor);
    m_headerDividerWidth = Skin_ReadInteger (section, A::columnDividerWidth);
}

void QorLookAndFeel::InitializeGenericDlgData()
{
    auto* section = FindSection (SkinSection::GenericDialog);
    if (section == nullptr)
        return;

    auto& d = genericDlgData;
    // Pairs each attribute with the field it fills. An absent or empty attribute leaves its image
    // as it was, so no lookup is made with an empty key.
    const std::pair<const char*, juce::Image*> icons[] = {
        { A::iconStop, &d.stopIcon },         { A::iconStopSmall, &d.stopIconSmall },
        { A::iconQuestion, &d.questionIcon }, { A::iconQuestionSmall, &d.questionIconSmall },
        { A::iconWarning, &d.warningIcon },   { A::iconWarningSmall, &d.warningIconSmall },
    };
    for (const auto& [attribute, image] : icons)
        if (section->getStringAttribute (attribute).isNotEmpty())
            *image = ReadImage (*section, attribute);

    if (section->getStringAttribute (A::imageLogo).isNotEmpty())
    {
        d.logoImage = ReadImage (*section, A::imageLogo);
        // The logo's bounds come from the picture itself: position 0, 0 and the image's own size.
        d.logoBounds = d.logoImage.getBounds();
    }

    d.backgroundColour = Skin_ReadColour (*section, SkinAttribute::backgroundColor);
    d.imageYOffset = Skin_ReadInteger (*section, A::yOffsetImage);
    d.textFontSize = (float) Skin_ReadReal (*section, A::textFontSize);
    d.textFont = ReadFont (*section, A::textFont, d.textFontSize);
    d.textColour = Skin_ReadColour (*section, A::textFontColor);

    for (auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
    {
        if (widget->getStringAttribute (SkinAttribute::name) != W::okButton)
            continue;

        d.buttonUpImage = ReadImage (*widget, CA::imageUp);
        // The up image sets the button's size; the down image does not change it.
        d.buttonBounds = d.buttonUpImage.getBounds();
        d.buttonDownImage = ReadImage (*widget, CA::imageDown);
        d.buttonLabelFontSize = (float) Skin_ReadReal (*widget, CA::labelFontSize);
        d.buttonLabelFont = ReadFont (*widget, CA::labelFont, d.buttonLabelFontSize);
        d.buttonLabelNormal = Skin_ReadColour (*widget, CA::labelFontColor);
        d.buttonLabelOver = Skin_ReadColour (*widget, CA::labelFontColorOver);
        d.buttonLabelDown = Skin_ReadColour (*widget, CA::labelFontColorDown);
        d.buttonLabelActive = Skin_ReadColour (*widget, CA::labelFontColorActive);
        d.buttonLabelRect = Skin_ReadRectangle (*widget, CA::labelTextRect);
        d.buttonLabelJustification = Skin_ReadInteger (*widget, CA::labelTextJustify);
    }

    // Set last, once the other values are in place. The early return above leaves it untouched, so
    // it tells users of genericDlgData whether the section was read.
    d.present = true;
}

//==============================================================================
void QorLookAndFeel::SetDocumentWindowIcon (juce::DocumentWindow* window, bool connected)
{
    if (window == nullptr)
        return;

    // Remembering the window is what makes drawDocumentWindowTitleBar treat it as the main one,
    // with icon and connection text in place of a centred name. A null window returns above
    // without changing any state.
    m_mainWindow = window;
    m_connected = connected;
    // JUCE keeps this image, repaints the title bar and passes it back as the icon argument of
    // drawDocumentWindowTitleBar.
    window->setIcon (connected ? m_connectedIcon : m_disconnectedIcon);

    // The settings and pause buttons take turns: settings shows while disconnected, pause while
    // connected. Either may be null when the skin has no such widget.
    if (m_settingsButton != nullptr)
    {
        m_settingsButton->setEnabled (! connected);
        m_settingsButton->setVisible (! connected);
    }
    if (m_pauseButton != nullptr)
    {
        m_pauseButton->setEnabled (connected);
        m_pauseButton->setVisible (connected);
    }
}

void QorLookAndFeel::SetGlobalHourGlassCursor (bool show)
{
    // Set before the forced update, since that update asks getMouseCursorFor, which reads the
    // flag.
    m_hourGlass = show;
    // Shows the change at once rather than on the next mouse move.
    juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
}

const MENU_BAR& QorLookAndFeel::GetMenuBarRecord (const juce::MenuBarModel* model) const
{
    // The model's type picks the record. The cast gives null for a null model as well, so a menu
    // bar without a model gets the main record.
    return dynamic_cast<const BkmMenuBarMarker*> (model) != nullptr ? m_bkmMenuBar : m_mainMenuBar;
}

//==============================================================================
juce::MouseCursor QorLookAndFeel::getMouseCursorFor (juce::Component& component)
{
    // Takes precedence over the cursor a component has set for itself; once the flag is cleared
    // the component's own cursor is back, as nothing was overwritten.
    if (m_hourGlass)
        return juce::MouseCursor::WaitCursor;

    return juce::LookAndFeel_V3::getMouseCursorFor (component);
}

juce::Font QorLookAndFeel::getAlertWindowMessageFont()
{
    if (! m_alertMessageFont.has_value())
        return juce::LookAndFeel_V3::getAlertWindowMessageFont();

    return m_alertMessageFont->withHeight (m_alertMessageFontHeight);
}

juce::Font QorLookAndFeel::getAlertWindowFont()
{
    if (! m_alertTitleFont.has_value())
        return juce::LookAndFeel_V3::getAlertWindowFont();

    return m_alertTitleFont->withHeight (m_alertTitleFontHeight);
}

void QorLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (m_popupBorder));
    g.drawRect (0, 0, width, height, 1);
}

void QorLookAndFeel::drawPopupMenuItem (juce::Graphics& g,
                                        const juce::Rectangle<int>& area,
                                        bool isSeparator,
                                        bool isActive,
                                        bool isHighlighted,
                                        bool isTicked,
                                        bool hasSubMenu,
                                        const juce::String& text,
                                        const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon,
                                        const juce::Colour* textColour)
{
    // Everything is passed on as received except the shortcut text, which is shortened first.
    juce::LookAndFeel_V3::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                             TrimShortcutText (shortcutKeyText), icon, textColour);
}

void QorLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    juce::LookAndFeel_V3::preparePopupMenuWindow (window);
    // Deliberately held by no one: the watch registers with the window in its constructor and
    // deletes itself when the window is deleted.
    new MenuWindowWatch (window);
}

juce::Font QorLookAndFeel::getPopupMenuFont()
{
    if (! m_popupFont.has_value())
        return juce::LookAndFeel_V3::getPopupMenuFont();

    return m_popupFont->withHeight (m_popupFontHeight);
}

void QorLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    // Transparent, so the window behind the bar shows.
    g.fillAll (juce::Colours::transparentBlack);
}

juce::Font QorLookAndFeel::getMenuBarFont (juce::MenuBarComponent& menuBar, int, const juce::String&)
{
    const auto& record = GetMenuBarRecord (menuBar.getModel());
    return FontOrDefault (record.font, record.fontHeight);
}

void QorLookAndFeel::drawMenuBarItem (juce::Graphics& g,
                                      int width,
                                      int height,
                                      int itemIndex,
                                      const juce::String& itemText,
                                      bool isMouseOverItem,
                                      bool isMenuOpen,
                                      bool,
                                      juce::MenuBarComponent& menuBar)
{
    const auto& record = GetMenuBarRecord (menuBar.getModel());

    // Tested first, so a disabled bar shows its text at half opacity and gets no highlight even
    // with the mouse over an item.
    if (! menuBar.isEnabled())
        g.setColour (juce::Colour (record.textColour).withMultipliedAlpha (0.5f));
    else if (isMenuOpen || isMouseOverItem)
    {
        g.fillAll (juce::Colour (record.fillColour));
        g.setColour (juce::Colour (record.textColourSelected));
    }
    else
        g.setColour (juce::Colour (record.textColour));

    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    // One line, squeezed to no less than 70 percent of its width before it is cut short with an
    // ellipsis.
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

void QorLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    if (m_tooltipFont.has_value())
        g.setFont (*m_tooltipFont);

    juce::LookAndFeel_V3::drawTooltip (g, text, width, height);
}

void QorLookAndFeel::drawCornerResizer (juce::Graphics& g, int, int, bool, bool)
{
    // A fixed grip of three pairs of hairlines in the bottom-right 13 by 13 pixels.
    for (float t = 0.0f; t < 1.0f; t += 0.3f)
    {
        // The passes run at t = 0, 0.3, 0.6 and 0.9, so the light lines start on the bottom edge
        // at x = 0, 3.6, 7.2 and 10.8. Each dark line lies 0.9 pixels further along, which gives
        // the grip its relief. The size passed in is ignored.
        g.setColour (juce::Colour (0x99909090));
        g.drawLine (12.0f * t, 13.0f, 13.0f, 12.0f * t, 0.9f);
        g.setColour (juce::Colour (0xFF222222));
        g.drawLine (12.0f * t + 0.9f, 13.0f, 13.0f, 12.0f * t + 0.9f, 0.9f);
    }
}

void QorLookAndFeel::drawDocumentWindowTitleBar (
    juce::DocumentWindow& window, juce::Graphics& g, int width, int height, int, int, const juce::Image* icon, bool)
{
    const bool active = window.isActiveWindow();
    auto top = juce::Colour (m_titleTop);
    auto bottom = juce::Colour (m_titleBottom);
    if (! active)
    {
        top = top.contrasting (0.15f);
        bottom = bottom.contrasting (0.15f);
    }
    // The gradient spans the skin's title bar height, not the height passed in; below that point
    // the bottom colour simply continues.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) m_titlebarHeight, false));
    g.fillAll();

    g.setColour (juce::Colour (m_connectionColour));
    auto font = m_connectionFont.has_value() ? *m_connectionFont : juce::Font();

    // The main window is the one whose connection state was given, whatever its title.
    if (&window != m_mainWindow.getComponent())
    {
        // Other windows get their name centred, in a size that follows the title bar: a height of
        // 40 gives a font height of 26.
        font.setHeight (0.65f * (float) m_titlebarHeight);
        g.setFont (font);
        g.drawText (window.getName(), 0, 0, width, height, juce::Justification::centred, true);
        return;
    }

    font.setHeight (m_connectionFontHeight);
    g.setFont (font);
    // Without a valid icon the connection text is left out too, because its position is worked out
    // from the icon's width.
    if (icon == nullptr || ! icon->isValid())
        return;

    // Stays in force for the text below as well, so an inactive window dims both the icon and the
    // connection text.
    g.setOpacity (active ? 1.0f : 0.6f);
    g.drawImageWithin (*icon, m_iconX, m_iconY, icon->getWidth(), icon->getHeight(), juce::RectanglePlacement::centred);

    const juce::String text (m_connected ? " Connected!" : " Disconnected!");
    // The text starts at the icon's right edge, and the leading space in it makes the gap: an icon
    // 20 wide at x 10 puts it at 30. The box is as wide as the string measures in the font set
    // above, so the text is not shortened.
    g.drawText (text, icon->getWidth() + m_iconX, 1, font.getStringWidth (text), m_titlebarHeight,
                juce::Justification::centredLeft, true);
}

juce::Button* QorLookAndFeel::createDocumentWindowButton (int buttonType)
{
    const TITLE_BUTTON* skin = nullptr;
    switch (buttonType)
    {
        case juce::DocumentWindow::minimiseButton: skin = &m_minimise; break;
        case juce::DocumentWindow::maximiseButton: skin = &m_maximise; break;
        case juce::DocumentWindow::closeButton: skin = &m_close; break;
        // Other button types are left to the base class, so skin is non-null from here on.
        default: return juce::LookAndFeel_V3::createDocumentWindowButton (buttonType);
    }

    auto* button = new juce::DrawableButton (skin->name, juce::DrawableButton::ImageRaw);
    const auto up = DrawableOf (skin->up);
    const auto over = DrawableOf (skin->over);
    const auto down = DrawableOf (skin->down);

    // Only the maximise button has images of its own for the on state (the window maximised).
    const bool ownOnState = buttonType == juce::DocumentWindow::maximiseButton;
    const auto upOn = ownOnState ? DrawableOf (skin->upOn) : DrawableOf (skin->up);
    const auto overOn = ownOnState ? DrawableOf (skin->overOn) : DrawableOf (skin->over);
    const auto downOn = ownOnState ? DrawableOf (skin->downOn) : DrawableOf (skin->down);

    // The fourth image is the one for the disabled state, which here looks like the pressed one.
    // DrawableButton makes its own copies, so the local drawables may go when this returns. The
    // caller takes ownership of the button.
    button->setImages (up.get(), over.get(), down.get(), down.get(), upOn.get(), overOn.get(), downOn.get());
    return button;
}

void QorLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&,
                                                    int,
                                                    int,
                                                    int titleBarW,
                                                    int,
                                                    juce::Button* minimiseButton,
                                                    juce::Button* maximiseButton,
                                                    juce::Button* closeButton,
                                                    bool)
{
    const std::pair<juce::Button*, const TITLE_BUTTON*> buttons[] = { { minimiseButton, &m_minimise },
                                                                      { maximiseButton, &m_maximise },
                                                                      { closeButton, &m_close } };

    // A window without one of the buttons passes null for it. The size is that of the up image,
    // and x counts from the bar's full width: with a width of 800, an x of -30 puts the button at
    // 770.
    for (const auto& [button, skin] : buttons)
        if (button != nullptr)
            button->setBounds (titleBarW + skin->x, skin->y, skin->up.getWidth(), skin->up.getHeight());
}

void QorLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    // Spans the header's actual height, so both end colours show at whatever height the header
    // has.
    g.setGradientFill (juce::ColourGradient (juce::Colour (m_headerTop), 0.0f, 0.0f, juce::Colour (m_headerBottom),
                                             0.0f, (float) header.getHeight(), false));
    g.fillRect (0, 0, header.getWidth(), header.getHeight());
}

void QorLookAndFeel::drawTableHeaderColumn (juce::Graphics& g,
                                            juce::TableHeaderComponent&,
                                            const juce::String& columnName,
                                            int,
                                            int width,
                                            int height,
                                            bool,
                                            bool,
                                            int columnFlags)
{
    g.setColour (juce::Colour (m_headerDivider));
    g.fillRect (width - m_headerDividerWidth, 0, m_headerDividerWidth, height);

    // Leaves 4 pixels free on each side: a column 100 wide gives the text 4 to 96. A column
    // narrower than 8 gets width 0 instead of a negative one.
    juce::Rectangle<int> area (4, 0, juce::jmax (width - 8, 0), juce::jmax (height, 0));

    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        // Cuts the arrow's strip off the text area, so the name cannot run beneath it. A height of
        // 24 takes 12 pixels, and the arrow gets 8 by 20 of them after the margin. In a very
        // narrow column the strip takes what is left and the arrow is dropped if nothing remains
        // inside the margin.
        const auto strip = area.removeFromRight (juce::jmin (height / 2, area.getWidth())).reduced (2);
        if (! strip.isEmpty())
        {
            juce::Path arrow;
            // Since y grows downwards, the tip at -0.8 points up for a forward sort and the one at
            // 0.8 points down for a backward sort. The unit-sized shape is then scaled to the
            // strip with its proportions kept.
            arrow.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
            g.setColour (juce::Colour (0x99000000));
            g.fillPath (arrow, arrow.getTransformToScaleToFit (strip.toFloat(), true));
        }
    }

    g.setColour (juce::Colour (m_headerText));
    g.setFont (FontOrDefault (m_headerFont, m_headerFontHeight));
    // Draws into what the arrow left of the area, squeezing the name to 70 percent at most before
    // shortening it.
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1, 0.7f);
}
