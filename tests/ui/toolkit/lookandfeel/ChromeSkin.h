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

    constexpr juce::uint32 text = 0xFFE6E8EB;
    constexpr juce::uint32 secondary = 0xFF9AA1AB;
    constexpr juce::uint32 accent = 0xFFF2A93B;
    constexpr juce::uint32 panel = 0xFF24272D;
    constexpr juce::uint32 face = 0xFF2F333A;
    constexpr juce::uint32 hover = 0xFF383D45;
    constexpr juce::uint32 hairline = 0xFF3C414A;
    constexpr juce::uint32 connected = 0xFF5CC46A;
    constexpr juce::uint32 background = 0xFF1B1D21;

    inline juce::String Hex (juce::uint32 argb)
    {
        return juce::String::toHexString ((juce::int64) argb).paddedLeft ('0', 8);
    }

    inline juce::XmlElement& Add (juce::XmlElement& parent, const char* tag, Attributes attributes)
    {
        auto* element = parent.createNewChildElement (tag);
        for (const auto& [name, value] : attributes)
            element->setAttribute (name, value);
        return *element;
    }

    inline juce::XmlElement& Widget (juce::XmlElement& section, const char* name, Attributes attributes)
    {
        auto& widget = Add (section, SkinElement::Widget, attributes);
        widget.setAttribute (SkinAttribute::name, name);
        return widget;
    }

    // A filled rounded square with a border, the size of the image.
    inline void Square (TestGui::TestSkin& skin, const char* file, int size, juce::uint32 fill, juce::uint32 rim)
    {
        skin.AddImage (file, size, size,
                       [=] (juce::Graphics& g)
                       {
                           const auto r = juce::Rectangle<float> (0.5f, 0.5f, (float) size - 1.0f, (float) size - 1.0f);
                           g.setColour (juce::Colour (fill));
                           g.fillRoundedRectangle (r, 3.0f);
                           g.setColour (juce::Colour (rim));
                           g.drawRoundedRectangle (r, 3.0f, 1.0f);
                       });
    }
    constexpr juce::uint32 headerText = 0xFFB0B6BE;
    constexpr juce::uint32 bkmText = 0xFF101214;
    constexpr juce::uint32 bkmSelected = 0xFF4FB3E8;
    constexpr juce::uint32 bkmFill = 0xFFD8DBE0;

    // Every section the look and feel reads; the popup menu's header colour given twice when asked.
    inline void AddChromeSections (TestGui::TestSkin& skin, bool withHeaderTextColour)
    {
        namespace A = SkinChromeAttribute;
        namespace W = SkinChromeWidget;
        auto& root = skin.Description();

        auto& popup = Add (root, SkinSection::PopupMenuSkin,
                           { { A::menuBackgroundColor, Hex (panel) },
                             { A::menuBorderColor, Hex (hairline) },
                             { A::fontHeaderColor, Hex (secondary) },
                             { A::fontColor, Hex (text) },
                             { A::itemHighlightedColor, Hex (hover) },
                             { A::fontHighlightedColor, Hex (accent) },
                             { A::fontSize, "12" },
                             { A::font, SkinAsset::sansFont } });
        if (withHeaderTextColour)
            popup.setAttribute (A::headerTextColour, Hex (headerText));

        Add (root, SkinSection::MenuBarSkin,
             { { A::topLevelTextColor, Hex (secondary) },
               { A::topLevelTextColorSelected, Hex (accent) },
               { A::itemHighlightedColor, Hex (face) },
               { A::fontSize, "13" },
               { A::font, SkinAsset::sansFont },
               { A::positionX, "4" },
               { A::positionY, "30" },
               { A::width, "300" },
               { A::height, "22" } });
        Add (root, SkinSection::BkmMenuBarSkin,
             { { A::topLevelTextColor, Hex (bkmText) },
               { A::topLevelTextColorSelected, Hex (bkmSelected) },
               { A::itemHighlightedColor, Hex (bkmFill) },
               { A::fontSize, "12" },
               { A::font, SkinAsset::sansBoldFont },
               { A::width, "200" },
               { A::height, "20" } });
        Add (root, SkinSection::AlertWindowSkin,
             { { A::backgroundColor, Hex (panel) },
               { A::fontColor, Hex (text) },
               { A::borderColor, Hex (hairline) },
               { A::fontSize, "18" },
               { A::font, SkinAsset::sansBoldFont },
               { A::msgFontSize, "12" },
               { A::msgFont, SkinAsset::sansFont } });
        Add (root, SkinSection::TooltipSkin,
             { { A::backgroundColor, Hex (face) },
               { A::outlineColor, Hex (hairline) },
               { A::textColor, Hex (text) },
               { A::font, SkinAsset::sansFont } });
        Add (root, SkinSection::ScrollbarSkin,
             { { A::backgroundColor, Hex (panel) }, { A::thumbColor, Hex (hover) }, { A::trackColor, Hex (face) } });
        Add (root, SkinSection::TableHeaderSkin,
             { { A::gradientTop, Hex (face) },
               { A::gradientBtm, Hex (panel) },
               { A::font, SkinAsset::sansBoldFont },
               { A::fontColor, Hex (text) },
               { A::fontSize, "12" },
               { A::columnDividerColor, Hex (hairline) },
               { A::columnDividerWidth, "1" } });

        auto& titlebar = Add (root, SkinSection::TitlebarSkin,
                              { { A::gradientTop, Hex (face) }, { A::gradientBtm, Hex (panel) }, { A::height, "24" } });
        Widget (titlebar, W::connectedIcon,
                { { A::iconConnected, "connected.png" },
                  { A::iconDisconnected, "disconnected.png" },
                  { A::positionX, "6" },
                  { A::positionY, "4" },
                  { A::font, SkinAsset::sansFont },
                  { A::fontColor, Hex (text) },
                  { A::fontSize, "13" } });
        const std::tuple<const char*, const char*, int> buttons[] = { { W::minimizeButton, "min", -66 },
                                                                      { W::maximizeButton, "max", -44 },
                                                                      { W::closeButton, "close", -22 } };
        for (const auto& [name, file, x] : buttons)
        {
            const juce::String f (file);
            auto& widget = Widget (titlebar, name,
                                   { { A::upImage, f + "-up.png" },
                                     { A::overImage, f + "-over.png" },
                                     { A::downImage, f + "-down.png" },
                                     { A::toolTip, f },
                                     { A::positionX, juce::String (x) },
                                     { A::positionY, "4" } });
            if (juce::String (name) == W::maximizeButton)
            {
                widget.setAttribute (A::upImageOn, "max-on-up.png");
                widget.setAttribute (A::overImageOn, "max-on-over.png");
                widget.setAttribute (A::downImageOn, "max-on-down.png");
            }
            for (const char* state : { "-up.png", "-over.png", "-down.png" })
                Square (skin, (f + state).toRawUTF8(), 16, juce::String (state) == "-up.png" ? face : hover, hairline);
        }
        for (const char* state : { "max-on-up.png", "max-on-over.png", "max-on-down.png" })
            Square (skin, state, 16, accent, hairline);
        skin.AddImage ("connected.png", 16, 16,
                       [] (juce::Graphics& g)
                       {
                           g.setColour (juce::Colour (connected));
                           g.fillEllipse (2.0f, 2.0f, 12.0f, 12.0f);
                       });
        skin.AddImage ("disconnected.png", 16, 16,
                       [] (juce::Graphics& g)
                       {
                           g.setColour (juce::Colour (secondary));
                           g.drawEllipse (2.5f, 2.5f, 11.0f, 11.0f, 1.5f);
                       });

        auto& dialog = Add (root, SkinSection::GenericDialog,
                            { { A::iconStop, "stop.png" },
                              { A::imageLogo, "logo.png" },
                              { A::backgroundColor, Hex (panel) },
                              { A::yOffsetImage, "10" },
                              { A::textFont, SkinAsset::sansFont },
                              { A::textFontSize, "14" },
                              { A::textFontColor, Hex (text) } });
        Widget (dialog, W::okButton,
                { { A::imageUp, "ok-up.png" },
                  { A::imageDown, "ok-down.png" },
                  { A::labelFont, SkinAsset::sansBoldFont },
                  { A::labelFontSize, "16" },
                  { A::labelFontColor, Hex (secondary) },
                  { A::labelFontColorOver, Hex (text) },
                  { A::labelFontColorDown, Hex (accent) },
                  { A::labelFontColorActive, Hex (accent) },
                  { A::labelTextRect, "0,-2,0,0" },
                  { A::labelTextJustify, "36" } });
        Square (skin, "stop.png", 53, 0xFFE25C5C, hairline);
        Square (skin, "ok-up.png", 24, face, hairline);
        Square (skin, "ok-down.png", 24, hover, hairline);
        skin.AddImage ("logo.png", 250, 71, [] (juce::Graphics& g) { g.fillAll (juce::Colour (accent)); });
    }
} // namespace ChromeSkin
