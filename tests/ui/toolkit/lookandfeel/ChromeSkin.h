/*
 * Builds a window-chrome skin in memory for the look and feel tests. AddChromeSections appends the
 * sections to the skin's XML description through Add and Widget, and registers images drawn in
 * code, so no skin files are needed for them. The palette constants go into the description as hex
 * text and also paint the images, so a test can compare a drawn pixel with the same constant.
 * Nothing is loaded here: the caller fills the skin first and loads it afterwards.
 */
#pragma once

#include "support/gui/TestSkin.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <initializer_list>
#include <tuple>
#include <utility>

// An in-memory skin with the window-chrome sections the look and feel reads, in our palette.
namespace ChromeSkin
{
    using Attributes = std::initializer_list<std::pair<const char*, juce::String>>;

    // Written as 0xAARRGGBB with full alpha, so a flat area painted in one of these reads back as
    // exactly this value from getARGB.
    constexpr juce::uint32 text = 0xFFE6E8EB;
    constexpr juce::uint32 secondary = 0xFF9AA1AB;
    constexpr juce::uint32 accent = 0xFFF2A93B;
    constexpr juce::uint32 panel = 0xFF24272D;
    constexpr juce::uint32 face = 0xFF2F333A;
    constexpr juce::uint32 hover = 0xFF383D45;
    constexpr juce::uint32 hairline = 0xFF3C414A;
    constexpr juce::uint32 connected = 0xFF5CC46A;
    constexpr juce::uint32 background = 0xFF1B1D21;

    // Gives eight hex digits, alpha first. The value is widened from an unsigned type, so no sign
    // digits appear. The padding matters for an alpha below 0x10: 0x0F123456 would otherwise lose
    // its leading zero and come out as seven digits.
    inline juce::String Hex (juce::uint32 argb)
    {
        return juce::String::toHexString ((juce::int64) argb).paddedLeft ('0', 8);
    }

    // The parent owns the new element, so the returned reference lasts as long as the parent keeps
    // that child. A name that occurs twice in the list ends up with its last value, because
    // setAttribute replaces.
    inline juce::XmlElement& Add (juce::XmlElement& parent, const char* tag, Attributes attributes)
    {
        auto* element = parent.createNewChildElement (tag);
        for (const auto& [name, value] : attributes)
            element->setAttribute (name, value);
        return *element;
    }

    // Widgets share one tag and are told apart by their name attribute. The name is set last, so
    // it wins over one in the list.
    inline juce::XmlElement& Widget (juce::XmlElement& section, const char* name, Attributes attributes)
    {
        auto& widget = Add (section, SkinElement::Widget, attributes);
        widget.setAttribute (SkinAttribute::name, name);
        return widget;
    }

    // A filled rounded square with a border, the size of the image.
    inline void Square (TestGui::TestSkin& skin, const char* file, int size, juce::uint32 fill, juce::uint32 rim)
    {
        // The painter captures size and colours by value, so it does not depend on this call's
        // arguments still being there when it runs.
        skin.AddImage (file, size, size,
                       [=] (juce::Graphics& g)
                       {
                           // The half-pixel inset keeps the 1-pixel border inside the image: for
                           // size 16 the outline runs from 0.5 to 15.5, and the stroke around it
                           // covers 0 to 16.
                           const auto r = juce::Rectangle<float> (0.5f, 0.5f, (float) size - 1.0f, (float) size - 1.0f);
                           g.setColour (juce::Colour (fill));
                           g.fillRoundedRectangle (r, 3.0f);
                           g.setColour (juce::Colour (rim));
                           g.drawRoundedRectangle (r, 3.0f, 1.0f);
                       });
    }
    // Differs from the secondary colour given as fontHeaderColor, so a drawn popup header shows
    // which of the two attributes was used.
    constexpr juce::uint32 headerText = 0xFFB0B6BE;
    // Dark text on a light fill, the reverse of the main palette, so a bar drawn from the wrong
    // menu bar section shows at once.
    constexpr juce::uint32 bkmText = 0xFF101214;
    constexpr juce::uint32 bkmSelected = 0xFF4FB3E8;
    constexpr juce::uint32 bkmFill = 0xFFD8DBE0;

    // Every section the look and feel reads; the popup menu's header colour given twice when asked.
    inline void AddChromeSections (TestGui::TestSkin& skin, bool withHeaderTextColour)
    {
        namespace A = SkinChromeAttribute;
        namespace CA = SkinControlAttribute;
        namespace WA = SkinWidgetAttribute;
        namespace W = SkinChromeWidget;
        // Sections are appended to whatever the description already holds; a second call on the
        // same skin would add every section again.
        auto& root = skin.Description();

        // All values are text, as in a skin's XML: colours go through Hex and numbers are written
        // as decimal strings.
        auto& popup = Add (root, SkinSection::PopupMenuSkin,
                           { { A::menuBackgroundColor, Hex (panel) },
                             { A::menuBorderColor, Hex (hairline) },
                             { A::fontHeaderColor, Hex (secondary) },
                             { WA::fontColor, Hex (text) },
                             { A::itemHighlightedColor, Hex (hover) },
                             { A::fontHighlightedColor, Hex (accent) },
                             { WA::fontSize, "12" },
                             { WA::font, SkinAsset::sansFont } });
        if (withHeaderTextColour)
            popup.setAttribute (A::headerTextColour, Hex (headerText));

        Add (root, SkinSection::MenuBarSkin,
             { { A::topLevelTextColor, Hex (secondary) },
               { A::topLevelTextColorSelected, Hex (accent) },
               { A::itemHighlightedColor, Hex (face) },
               { WA::fontSize, "13" },
               { WA::font, SkinAsset::sansFont },
               { CA::positionX, "4" },
               { CA::positionY, "30" },
               { SkinAttribute::width, "300" },
               { SkinAttribute::height, "22" } });
        // Same attribute names as the section above but its own colours, bold font and size, and
        // no position.
        Add (root, SkinSection::BkmMenuBarSkin,
             { { A::topLevelTextColor, Hex (bkmText) },
               { A::topLevelTextColorSelected, Hex (bkmSelected) },
               { A::itemHighlightedColor, Hex (bkmFill) },
               { WA::fontSize, "12" },
               { WA::font, SkinAsset::sansBoldFont },
               { SkinAttribute::width, "200" },
               { SkinAttribute::height, "20" } });
        // Two fonts in one section: the plain font attributes are 18 and bold, the msg ones 12 and
        // regular.
        Add (root, SkinSection::AlertWindowSkin,
             { { SkinAttribute::backgroundColor, Hex (panel) },
               { WA::fontColor, Hex (text) },
               { A::borderColor, Hex (hairline) },
               { WA::fontSize, "18" },
               { WA::font, SkinAsset::sansBoldFont },
               { A::msgFontSize, "12" },
               { A::msgFont, SkinAsset::sansFont } });
        Add (root, SkinSection::TooltipSkin,
             { { SkinAttribute::backgroundColor, Hex (face) },
               { A::outlineColor, Hex (hairline) },
               { A::textColor, Hex (text) },
               { WA::font, SkinAsset::sansFont } });
        Add (root, SkinSection::ScrollbarSkin,
             { { SkinAttribute::backgroundColor, Hex (panel) },
               { A::thumbColor, Hex (hover) },
               { A::trackColor, Hex (face) } });
        // The divider is 1 pixel wide, so a test can look for the hairline colour in a single
        // pixel column.
        Add (root, SkinSection::TableHeaderSkin,
             { { A::gradientTop, Hex (face) },
               { A::gradientBtm, Hex (panel) },
               { WA::font, SkinAsset::sansBoldFont },
               { WA::fontColor, Hex (text) },
               { WA::fontSize, "12" },
               { A::columnDividerColor, Hex (hairline) },
               { A::columnDividerWidth, "1" } });

        // The reference is kept because the icon and all the buttons below are nested in this
        // section. Height 24 centres the 16-pixel images placed at y 4: 4 + 16 + 4.
        auto& titlebar =
            Add (root, SkinSection::TitlebarSkin,
                 { { A::gradientTop, Hex (face) }, { A::gradientBtm, Hex (panel) }, { SkinAttribute::height, "24" } });
        // With 16-pixel images the icon covers x 6 to 21, so text beside it can begin at 22.
        Widget (titlebar, W::connectedIcon,
                { { A::iconConnected, "connected.png" },
                  { A::iconDisconnected, "disconnected.png" },
                  { CA::positionX, "6" },
                  { CA::positionY, "4" },
                  { WA::font, SkinAsset::sansFont },
                  { WA::fontColor, Hex (text) },
                  { WA::fontSize, "13" } });
        // A negative x counts from the right end of the title bar. Steps of 22 with 16-pixel
        // images leave gaps of 6, and the close button also ends 6 pixels before the right end.
        const std::tuple<const char*, const char*, int> buttons[] = { { W::minimizeButton, "min", -66 },
                                                                      { W::maximizeButton, "max", -44 },
                                                                      { W::closeButton, "close", -22 } };
        for (const auto& [name, file, x] : buttons)
        {
            // The prefix serves both as the tooltip and as the stem of the three file names, such
            // as "min-up.png".
            const juce::String f (file);
            auto& widget = Widget (titlebar, name,
                                   { { WA::upImage, f + "-up.png" },
                                     { WA::overImage, f + "-over.png" },
                                     { WA::downImage, f + "-down.png" },
                                     { WA::toolTip, f },
                                     { CA::positionX, juce::String (x) },
                                     { CA::positionY, "4" } });
            // Wrapped in a juce::String so that the text is compared and not the two pointers.
            // Only this button gets a second set of images, for its "on" state.
            if (juce::String (name) == W::maximizeButton)
            {
                widget.setAttribute (WA::upImageOn, "max-on-up.png");
                widget.setAttribute (WA::overImageOn, "max-on-over.png");
                widget.setAttribute (WA::downImageOn, "max-on-down.png");
            }
            // The joined name is a temporary that lives until the Square call returns. Over and
            // down share the hover fill; only the up image has the face colour.
            for (const char* state : { "-up.png", "-over.png", "-down.png" })
                Square (skin, (f + state).toRawUTF8(), 16, juce::String (state) == "-up.png" ? face : hover, hairline);
        }
        // The main window's own buttons, made by the drawable-button factory.
        const std::tuple<const char*, const char*, int> ownButtons[] = { { W::pauseButton, "pause.png", -120 },
                                                                         { W::settingsButton, "settings.png", -120 },
                                                                         { W::netbookButton, "netbook.png", -96 } };
        // Pause and settings share the offset -120, so their places coincide. These buttons have
        // an up image only, and their accent rim sets them apart from the hairline-rimmed ones
        // above.
        for (const auto& [name, file, x] : ownButtons)
        {
            Widget (titlebar, name,
                    { { WA::upImage, file }, { CA::positionX, juce::String (x) }, { CA::positionY, "4" } });
            Square (skin, file, 16, face, accent);
        }
        // The "on" images are filled with the accent colour, so a maximised state cannot be
        // mistaken for the normal one.
        for (const char* state : { "max-on-up.png", "max-on-over.png", "max-on-down.png" })
            Square (skin, state, 16, accent, hairline);
        // The disc spans 2 to 14 in both directions, so the pixel at (8, 8) is solid colour
        // without smoothed edges, and a test can compare it exactly.
        skin.AddImage ("connected.png", 16, 16,
                       [] (juce::Graphics& g)
                       {
                           g.setColour (juce::Colour (connected));
                           g.fillEllipse (2.0f, 2.0f, 12.0f, 12.0f);
                       });
        // Only a ring, so the middle stays transparent and the two states differ in shape as well
        // as colour.
        skin.AddImage ("disconnected.png", 16, 16,
                       [] (juce::Graphics& g)
                       {
                           g.setColour (juce::Colour (secondary));
                           g.drawEllipse (2.5f, 2.5f, 11.0f, 11.0f, 1.5f);
                       });

        // The stop, logo and button images named here are registered at the end of this function,
        // still before the caller loads the skin.
        auto& dialog = Add (root, SkinSection::GenericDialog,
                            { { A::iconStop, "stop.png" },
                              { A::imageLogo, "logo.png" },
                              { SkinAttribute::backgroundColor, Hex (panel) },
                              { A::yOffsetImage, "10" },
                              { A::textFont, SkinAsset::sansFont },
                              { A::textFontSize, "14" },
                              { A::textFontColor, Hex (text) } });
        // Each label state has a colour, but down and active share the accent, so those two cannot
        // be told apart by colour.
        Widget (dialog, W::okButton,
                { { CA::imageUp, "ok-up.png" },
                  { CA::imageDown, "ok-down.png" },
                  { CA::labelFont, SkinAsset::sansBoldFont },
                  { CA::labelFontSize, "16" },
                  { CA::labelFontColor, Hex (secondary) },
                  { CA::labelFontColorOver, Hex (text) },
                  { CA::labelFontColorDown, Hex (accent) },
                  { CA::labelFontColorActive, Hex (accent) },
                  { CA::labelTextRect, "0,-2,0,0" },
                  { CA::labelTextJustify, "36" } });
        // The only fill from outside the palette, so the stop image cannot be confused with other
        // chrome.
        Square (skin, "stop.png", 53, 0xFFE25C5C, hairline);
        Square (skin, "ok-up.png", 24, face, hairline);
        Square (skin, "ok-down.png", 24, hover, hairline);
        skin.AddImage ("logo.png", 250, 71, [] (juce::Graphics& g) { g.fillAll (juce::Colour (accent)); });
    }
} // namespace ChromeSkin
