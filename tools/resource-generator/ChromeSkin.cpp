// The window chrome the look and feel reads (title bar, menus, alerts, tool tips, scroll bars, table headers)
// and the X/Y switch of the effect editor.

#include "FactoryWidgets.h"
#include "Look.h"
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace A = SkinChromeAttribute;
    namespace C = SkinControlAttribute;
    namespace WA = SkinWidgetAttribute;
    namespace W = SkinChromeWidget;
    using Look::State;
    using Glyph = std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>;

    // The title-bar buttons sit at y 3 and are 18 high, the connection icon at y 4 and is 16 high.
    // Both are centred in these 24 pixels, so a change of this height needs new y positions too.
    constexpr int titlebarHeight = 24;

    // Writes typeface, size and colour together, so an element never gets only a part of them. An
    // attribute that is already set is replaced.
    void Font (juce::XmlElement& e, const char* typeface, float size, juce::Colour colour)
    {
        e.setAttribute (WA::font, typeface);
        e.setAttribute (WA::fontSize, size);
        e.setAttribute (WA::fontColor, SkinColour (colour));
    }

    // A title-bar button: a glyph alone, on `hot` under the mouse and on the pressed face when down. The
    // window shows the down picture for its disabled buttons too, which it has while inactive, so that one
    // stays quiet.
    juce::String TitleButtonImage (SkinWriter& skin,
                                   const juce::String& name,
                                   juce::Rectangle<int> size,
                                   State state,
                                   juce::Colour hot,
                                   const Glyph& glyph)
    {
        // The drawing function captures by value. That copies the glyph behind its reference as
        // well, so the picture doesn't depend on how long the caller's arguments live.
        return skin.Image (name, size.getWidth(), size.getHeight(),
                           [=] (juce::Graphics& g)
                           {
                               // The rectangle is used as it comes, so it must start at 0, 0. With
                               // an origin of 120, 3 the face and the glyph would land outside a
                               // 20 x 18 picture.
                               const auto area = size.toFloat();
                               // The normal picture gets no face at all, only the glyph.
                               if (state != State::normal)
                               {
                                   g.setColour (state == State::over ? hot : Look::faceDown);
                                   // Half a pixel is taken off each side, so a 20 x 18 button gets
                                   // a 19 x 17 face and its rounded edge stays inside the picture.
                                   g.fillRoundedRectangle (area.reduced (0.5f), Look::controlRadius);
                               }
                               glyph (g, area, state == State::over ? Look::text : Look::textSecondary);
                           });
    }

    // The attributes both the look and feel's title buttons and the factory's drawable buttons read.
    juce::XmlElement& TitleButton (SkinWriter& skin,
                                   juce::XmlElement& section,
                                   const char* name,
                                   const juce::String& stem,
                                   juce::Rectangle<int> bounds,
                                   const juce::String& tip,
                                   const Glyph& glyph,
                                   juce::Colour hot = Look::faceOver)
    {
        // The new element is returned so that a caller can add to it, as the maximise button does
        // with its second set of pictures.
        auto& e = SkinWriter::Widget (section, name);
        // Bounds such as -100, 3, 20, 18 place the button in the bar. The pictures need only the
        // size, here 0, 0, 20, 18.
        const auto size = bounds.withZeroOrigin();
        // The stem gives three file names, such as title-pause.png, title-pause-over.png and
        // title-pause-down.png. Two different buttons must not share a stem, or they would ask for
        // different drawings under one name.
        e.setAttribute (WA::upImage, TitleButtonImage (skin, stem + ".png", size, State::normal, hot, glyph));
        e.setAttribute (WA::overImage, TitleButtonImage (skin, stem + "-over.png", size, State::over, hot, glyph));
        e.setAttribute (WA::downImage, TitleButtonImage (skin, stem + "-down.png", size, State::down, hot, glyph));
        e.setAttribute (WA::toolTip, tip);
        // Only the position is written, and a negative x goes out unchanged. The size of the
        // button is held by its pictures alone.
        e.setAttribute (C::positionX, bounds.getX());
        e.setAttribute (C::positionY, bounds.getY());
        return e;
    }

    // In a 20 x 18 button the centre is 10, 9. The bar is centred three pixels lower, so it covers
    // x 6 to 14 and y 11.25 to 12.75.
    void Minimise (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
    {
        g.setColour (c);
        g.fillRect (juce::Rectangle<float> (8.0f, 1.5f).withCentre (r.getCentre().translated (0.0f, 3.0f)));
    }

    // A 9 x 8 frame around the centre. The 1.5 pixel line is drawn inwards from that rectangle, so
    // the outer size stays the same if the thickness changes.
    void Maximise (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
    {
        g.setColour (c);
        g.drawRect (juce::Rectangle<float> (9.0f, 8.0f).withCentre (r.getCentre()), 1.5f);
    }

    // Maximised: two overlapping frames, the restore sign.
    void Restore (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
    {
        // The front frame moves 1.5 left and down while the back one lies 3 right and up of it, so
        // the pair as a whole stays centred. In a 20 x 18 button the front covers x 5 to 12 and y
        // 7.5 to 13.5, and the pair x 5 to 15 and y 4.5 to 13.5.
        const auto front = juce::Rectangle<float> (7.0f, 6.0f).withCentre (r.getCentre().translated (-1.5f, 1.5f));
        g.setColour (c);
        g.drawRect (front, 1.5f);
        // Only the top and right edges of the back frame are drawn. The glyph has no fill that
        // could hide the other two behind the front frame.
        g.drawLine (front.getX() + 3.0f, front.getY() - 3.0f, front.getRight() + 3.0f, front.getY() - 3.0f, 1.5f);
        g.drawLine (front.getRight() + 3.0f, front.getY() - 3.0f, front.getRight() + 3.0f, front.getBottom() - 3.0f,
                    1.5f);
    }

    // The two diagonals of an 8 x 8 square around the centre. In a 20 x 18 button they run between
    // x 6 and 14 and y 5 and 13.
    void Close (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
    {
        const auto x = juce::Rectangle<float> (8.0f, 8.0f).withCentre (r.getCentre());
        g.setColour (c);
        g.drawLine ({ x.getTopLeft(), x.getBottomRight() }, 1.5f);
        g.drawLine ({ x.getTopRight(), x.getBottomLeft() }, 1.5f);
    }

    // Both bars come from one 8 x 9 rectangle: the first keeps its left 3 pixels, the second loses
    // the left 5 and keeps the last 3. That leaves a gap of 2 and keeps the pair centred.
    void Pause (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
    {
        const auto bars = juce::Rectangle<float> (8.0f, 9.0f).withCentre (r.getCentre());
        g.setColour (c);
        g.fillRect (bars.withWidth (3.0f));
        g.fillRect (bars.withTrimmedLeft (5.0f));
    }

    // Preferences: three sliders.
    void Settings (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
    {
        const auto area = juce::Rectangle<float> (10.0f, 9.0f).withCentre (r.getCentre());
        g.setColour (c);
        for (int i = 0; i < 3; ++i)
        {
            // The area starts at y 4.5 in an 18 pixel high button, so the added half pixel puts
            // the lines at 5, 9 and 13. On whole pixels they stay sharp.
            const auto y = area.getY() + 0.5f + (float) i * 4.0f;
            g.fillRect (area.getX(), y, area.getWidth(), 1.0f);
            // The remainder spreads the knobs unevenly: rows 0, 1 and 2 give 1, 0 and 3, so
            // offsets of 2.5, 0 and 7.5. The largest offset plus the knob's width is 10, exactly
            // the length of the line.
            const auto knob = area.getX() + (float) ((i * 3 + 1) % 4) * 2.5f;
            // The knob starts 1.5 above the line and is 4 high, so it reaches as far below the one
            // pixel line as above it.
            g.fillRect (knob, y - 1.5f, 2.5f, 4.0f);
        }
    }

    // Back to the design size: a frame with a dot in its corner.
    void NormalSize (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
    {
        const auto frame = juce::Rectangle<float> (11.0f, 8.0f).withCentre (r.getCentre());
        g.setColour (c);
        g.drawRect (frame, 1.0f);
        // The inner mark is placed from the frame's top left corner, not from the centre, so it
        // follows the frame if that changes size.
        g.fillRect (frame.getX() + 2.0f, frame.getY() + 2.0f, 4.0f, 3.0f);
    }

    // Takes a flag instead of a colour, so it doesn't fit the glyph type and is wrapped in a small
    // function for each picture. Both states use the same disc, from 3 to 13, so the icon keeps
    // its place when the connection changes.
    void ConnectionIcon (juce::Graphics& g, bool connected)
    {
        const auto disc = juce::Rectangle<float> (2.0f, 2.0f, 12.0f, 12.0f);
        if (connected)
        {
            // The faint halo goes first, since the solid disc has to cover its middle. It reaches
            // from 0.5 to 15.5 and so just fits the 16 pixel picture.
            g.setColour (Look::ok.withAlpha (0.3f));
            g.fillEllipse (disc.expanded (1.5f));
            g.setColour (Look::ok);
            g.fillEllipse (disc.reduced (1.0f));
            return;
        }
        g.setColour (Look::textSecondary);
        g.drawEllipse (disc.reduced (1.0f), 1.5f);
    }

    // Fills one section with the bar's own attributes, the connection icon and the buttons. The
    // buttons left of the bar's middle have positive x positions, the others negative ones.
    void Titlebar (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::TitlebarSkin);
        s.setAttribute (A::gradientTop, SkinColour (Look::panel.brighter (0.1f)));
        s.setAttribute (A::gradientBtm, SkinColour (Look::panel));
        s.setAttribute (SkinAttribute::height, titlebarHeight);

        auto& icon = SkinWriter::Widget (s, W::connectedIcon);
        icon.setAttribute (A::iconConnected, skin.Image ("title-connected.png", 16, 16,
                                                         [] (juce::Graphics& g) { ConnectionIcon (g, true); }));
        icon.setAttribute (A::iconDisconnected, skin.Image ("title-disconnected.png", 16, 16,
                                                            [] (juce::Graphics& g) { ConnectionIcon (g, false); }));
        icon.setAttribute (C::positionX, 6);
        icon.setAttribute (C::positionY, 4);
        // The icon's element carries the font of the connection text, as there is no separate
        // element for that text here.
        Font (icon, SkinAsset::sansFont, 12, Look::text);

        // Pause shows while connected and Preferences while not, in the same place after the connection text.
        TitleButton (skin, s, W::pauseButton, "title-pause", { 120, 3, 20, 18 }, "Pause Communication", Pause);
        TitleButton (skin, s, W::settingsButton, "title-settings", { 120, 3, 20, 18 }, "Preferences", Settings);
        // The window keeps these x positions from its right end.
        TitleButton (skin, s, W::netbookButton, "title-normal-size", { -100, 3, 20, 18 }, "Normal Size", NormalSize);
        // The last three buttons are 24 apart and 20 wide, so they leave gaps of 4, and Close ends
        // 4 before the right end. Normal Size ends at -80, which sets it off by 8.
        TitleButton (skin, s, W::minimizeButton, "title-minimise", { -72, 3, 20, 18 }, "Minimise", Minimise);
        auto& maximise =
            TitleButton (skin, s, W::maximizeButton, "title-maximise", { -48, 3, 20, 18 }, "Maximise", Maximise);
        // Must equal the size in the maximise button's bounds above, so that the button doesn't
        // change its size when the window is maximised.
        const juce::Rectangle<int> size (20, 18);
        // The second set of pictures, for the maximised window. The hover colour is named here
        // because only TitleButton has a default for it.
        maximise.setAttribute (
            WA::upImageOn, TitleButtonImage (skin, "title-restore.png", size, State::normal, Look::faceOver, Restore));
        maximise.setAttribute (WA::overImageOn, TitleButtonImage (skin, "title-restore-over.png", size, State::over,
                                                                  Look::faceOver, Restore));
        maximise.setAttribute (WA::downImageOn, TitleButtonImage (skin, "title-restore-down.png", size, State::down,
                                                                  Look::faceOver, Restore));
        // Close alone passes its own hover colour. Its pressed face is the same as that of the
        // other buttons.
        TitleButton (skin, s, W::closeButton, "title-close", { -24, 3, 20, 18 }, "Close", Close, Look::error);
    }

    // Writes the same colours for both menu bars, so a colour changed here changes in both. Only
    // the section, the typeface, the text size and the place differ.
    void MenuBar (SkinWriter& skin, const char* tag, const char* typeface, float size, juce::Rectangle<int> bounds)
    {
        auto& s = skin.Section (tag);
        s.setAttribute (A::topLevelTextColor, SkinColour (Look::textSecondary));
        s.setAttribute (A::topLevelTextColorSelected, SkinColour (Look::accent));
        s.setAttribute (A::itemHighlightedColor, SkinColour (Look::faceOver));
        s.setAttribute (WA::fontSize, size);
        s.setAttribute (WA::font, typeface);
        s.setAttribute (C::positionX, bounds.getX());
        s.setAttribute (C::positionY, bounds.getY());
        s.setAttribute (SkinAttribute::width, bounds.getWidth());
        s.setAttribute (SkinAttribute::height, bounds.getHeight());
    }

    // The highlighted item uses the same pair as the menu bars, the hover face behind accent text,
    // so an open menu matches the bar it hangs from.
    void PopupMenu (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::PopupMenuSkin);
        s.setAttribute (A::menuBackgroundColor, SkinColour (Look::panel));
        s.setAttribute (A::menuBorderColor, SkinColour (Look::hairline));
        s.setAttribute (A::fontHeaderColor, SkinColour (Look::textSecondary));
        s.setAttribute (WA::fontColor, SkinColour (Look::text));
        s.setAttribute (A::itemHighlightedColor, SkinColour (Look::faceOver));
        s.setAttribute (A::fontHighlightedColor, SkinColour (Look::accent));
        // Read after fontHeaderColor and decides the header colour, so both say the same.
        s.setAttribute (A::headerTextColour, SkinColour (Look::textSecondary));
        s.setAttribute (WA::fontSize, 12);
        s.setAttribute (WA::font, SkinAsset::sansFont);
    }

    // Two fonts share the section: the general font attributes hold the bold 18 point one, the msg
    // attributes the plain 12 point one. There is just one text colour for both.
    void AlertWindow (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::AlertWindowSkin);
        s.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::panel));
        s.setAttribute (WA::fontColor, SkinColour (Look::text));
        s.setAttribute (A::borderColor, SkinColour (Look::hairline));
        s.setAttribute (WA::fontSize, 18);
        s.setAttribute (WA::font, SkinAsset::sansBoldFont);
        s.setAttribute (A::msgFontSize, 12);
        s.setAttribute (A::msgFont, SkinAsset::sansFont);
    }

    // Only a typeface is written here, no text size. The hover face as background sets a tip apart
    // from the panel colour that menus and alerts use.
    void Tooltip (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::TooltipSkin);
        s.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::faceOver));
        s.setAttribute (A::outlineColor, SkinColour (Look::hairline));
        s.setAttribute (A::textColor, SkinColour (Look::text));
        s.setAttribute (WA::font, SkinAsset::sansFont);
    }

    // The background is fully transparent, so what lies behind the bar shows through and only
    // track and thumb are seen.
    void Scrollbar (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::ScrollbarSkin);
        s.setAttribute (SkinAttribute::backgroundColor, SkinColour (juce::Colours::transparentBlack));
        s.setAttribute (A::thumbColor, SkinColour (Look::textDisabled));
        s.setAttribute (A::trackColor, SkinColour (Look::faceDown));
    }

    // The gradient runs from the normal to the pressed face, with dividers one pixel wide between
    // the columns.
    void TableHeader (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::TableHeaderSkin);
        s.setAttribute (A::gradientTop, SkinColour (Look::face));
        s.setAttribute (A::gradientBtm, SkinColour (Look::faceDown));
        s.setAttribute (WA::font, SkinAsset::sansBoldFont);
        s.setAttribute (WA::fontColor, SkinColour (Look::text));
        s.setAttribute (WA::fontSize, 11);
        s.setAttribute (A::columnDividerColor, SkinColour (Look::hairline));
        s.setAttribute (A::columnDividerWidth, 1);
    }

    // The X/Y switch: a badge that shows the set being edited (X in the accent, Y in the modifier colour) and
    // the symbol face's triangle that opens the X/Y menu.
    void XYToggle (SkinWriter& skin)
    {
        constexpr int badgeWidth = 28, height = 22, arrowWidth = 20;
        auto& s = skin.Section (SkinSection::XYToggleControl);
        // 28 for the badge, 2 for the gap and 20 for the arrow make 50. The arrow's bounds below
        // are built from the same constants and end at 50 too.
        s.setAttribute (C::controlWidth, badgeWidth + 2 + arrowWidth);
        s.setAttribute (C::controlHeight, height);

        // Returns the drawing function for one letter. Letter and colour are captured by value,
        // because the function is used after this call has returned.
        const auto badge = [] (const juce::String& letter, juce::Colour colour)
        {
            return [=] (juce::Graphics& g)
            {
                const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) badgeWidth, (float) height);
                Look::Face (g, area, State::down, colour);
                Look::Text (g, letter, area, 14.0f, colour, true);
            };
        };
        auto& toggle = SkinWriter::Widget (s, W::XYToggle);
        toggle.setAttribute (WA::ctrlBounds, SkinRect (0, 0, badgeWidth, height));
        toggle.setAttribute (C::positionBtnX, 0);
        toggle.setAttribute (C::positionBtnY, 0);
        // The on picture is X and the off picture is Y. Swapping them would show the wrong set as
        // the one being edited.
        toggle.setAttribute (C::imageOn, skin.Image ("xy-x.png", badgeWidth, height, badge ("X", Look::accent)));
        toggle.setAttribute (C::imageOff, skin.Image ("xy-y.png", badgeWidth, height, badge ("Y", Look::modifier)));

        // TextLabel takes no typeface, so the symbol face has to be set after the call. Set
        // earlier, it could be replaced by a font that the helper writes.
        auto& arrow = TextLabel (s, W::XYToggleArrow, {}, { badgeWidth + 2, 0, arrowWidth, height }, 12.0f,
                                 Look::textSecondary, Justify::centred);
        arrow.setAttribute (WA::font, SkinAsset::symbolFont);
    }
} // namespace

// Each helper fills sections of its own and reads nothing from another, so they share only the
// writer.
void WriteChromeSections (SkinWriter& skin)
{
    Titlebar (skin);
    // The strip leaves this place for the main menu bar, right of its first row of buttons.
    MenuBar (skin, SkinSection::MenuBarSkin, SkinAsset::sansFont, 12.0f, { 404, 6, 440, 24 });
    // The bank manager's single menu carries the symbol face's triangle after its name.
    MenuBar (skin, SkinSection::BkmMenuBarSkin, SkinAsset::symbolFont, 16.0f, { 40, 53, 100, 25 });
    PopupMenu (skin);
    AlertWindow (skin);
    Tooltip (skin);
    Scrollbar (skin);
    TableHeader (skin);
    XYToggle (skin);
}
