// The online views' sections: the exchange window, its details pane and the update check.

#include "FactoryWidgets.h"
#include "Look.h"
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace O = SkinOnlineAttribute;
    namespace W = SkinOnlineWidget;
    using R = juce::Rectangle<int>;

    // The size alone decides the style: above 14 the label becomes bold and bright, while 14
    // itself still counts as ordinary text. In the details pane only the name, at 24, crosses that
    // limit.
    juce::XmlElement&
    Text (juce::XmlElement& s, const char* name, const juce::String& text, R bounds, float size = 12.0f)
    {
        return TextLabel (s, name, text, bounds, size, size > 14.0f ? Look::text : Look::textSecondary,
                          Justify::centredLeft, size > 14.0f);
    }

    void Rect (juce::XmlElement& s, const char* name, R bounds, juce::Colour colour)
    {
        auto& e = SkinWriter::Widget (s, name);
        e.setAttribute (SkinWidgetAttribute::bounds, SkinRect (bounds));
        e.setAttribute (O::color, SkinColour (colour));
    }

    // Positions count from the pane's own corner. The pane is 1007 x 162, the size that Window
    // reserves for it under detailsComponent, so both have to change together. The buttons fill
    // the strip above the divider at y 31, with the texts below it.
    void Details (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::BrekChangeDetailsComponent);
        PaintedButton (s, W::btnPreviousPreset, "PREV", { 18, 3, 50, 24 });
        PaintedButton (s, W::btnNextPreset, "NEXT", { 78, 3, 50, 24 });
        Text (s, W::labelSelectedItemIndex, "0 of 0", { 134, 3, 110, 24 });
        Text (s, W::labelAuditionTo, "Audition To:", { 400, 3, 80, 24 });
        // Replaces the caption font written by PaintedButton, so it has to be applied to the
        // element that call returns.
        PaintedButton (s, W::btnAuditionTo, " Scratchpad 1", { 485, 3, 105, 24 })
            .setAttribute (SkinControlAttribute::labelFont, SkinAsset::symbolFont);
        CheckBox (s, W::autoAuditionCheckbox, "Auto", { 600, 3 }, 56);
        PaintedButton (s, W::btnAudition, "AUDITION", { 660, 3, 92, 24 });
        PaintedButton (s, W::btnSaveToDisk, "SAVE TO DISK", { 760, 3, 112, 24 });
        PaintedButton (s, W::btnSaveToDevice, "SAVE TO DEVICE", { 880, 3, 120, 24 });
        Text (s, W::labelName, {}, { 18, 40, 350, 30 }, 24.0f);
        Text (s, W::labelAuthor, {}, { 18, 73, 350, 20 });
        Text (s, W::labelArtist, {}, { 18, 96, 350, 20 });
        Text (s, W::labelSong, {}, { 18, 116, 350, 20 });
        Text (s, W::labelInstrument, {}, { 18, 136, 350, 20 });
        // Stands beside the five labels on the left: they end at x 368, this begins at 380, and
        // both columns end at y 156.
        TextField (s, W::descriptionText, { 380, 43, 620, 113 }, 12.0f).setAttribute (O::scrollbarThickness, 10);
        Rect (s, W::detailsDividerRect, { 0, 31, 1007, 1 }, Look::hairline);
        Rect (s, W::detailsTopRect, { 0, 0, 1007, 13 }, Look::face);
        // Written by hand because Rect only covers bounds and colour, and this frame also needs a
        // corner size and an outline. It spans the whole pane, not just its lower part.
        auto& bottom = SkinWriter::Widget (s, W::detailsBottomRect);
        bottom.setAttribute (SkinWidgetAttribute::bounds, SkinRect (0, 0, 1007, 162));
        bottom.setAttribute (O::cornerSize, Look::panelRadius);
        bottom.setAttribute (O::outlineThickness, 1.0);
        bottom.setAttribute (O::color, SkinColour (Look::hairline));
    }

    // A picture-only button: the same drawing in its three states, over and down on a lighter or darker face.
    juce::XmlElement&
    ImageButton (SkinWriter& skin,
                 juce::XmlElement& s,
                 const char* name,
                 R bounds,
                 const std::function<void (juce::Graphics&, juce::Rectangle<float>, Look::State)>& draw)
    {
        auto& e = SkinWriter::Widget (s, name);
        const int w = bounds.getWidth(), h = bounds.getHeight();
        // The file names come from the widget name: a widget n gets exchange-n.png,
        // exchange-n-over.png and exchange-n-down.png. Two buttons made here must therefore not
        // share a name, or their pictures would claim the same files.
        const auto stem = juce::String ("exchange-") + name;
        // This helper is used only within the call and may capture by reference. The painter it
        // passes on copies what it needs, including the draw function, so it does not depend on
        // locals of this call.
        const auto picture = [&] (const char* suffix, Look::State state)
        {
            return skin.Image (stem + suffix + ".png", w, h,
                               [=] (juce::Graphics& g) {
                                   // The area starts at 0, 0 because each button has its own
                                   // picture; the place in the window is written separately as the
                                   // position.
                                   draw (g, { 0.0f, 0.0f, (float) w, (float) h }, state);
                               });
        };
        e.setAttribute (SkinWidgetAttribute::upImage, picture ("", Look::State::normal));
        e.setAttribute (SkinWidgetAttribute::overImage, picture ("-over", Look::State::over));
        e.setAttribute (SkinWidgetAttribute::downImage, picture ("-down", Look::State::down));
        e.setAttribute (SkinControlAttribute::positionX, bounds.getX());
        e.setAttribute (SkinControlAttribute::positionY, bounds.getY());
        // The real size is in the pictures, which are drawn at w by h; the attributes hold zeros.
        e.setAttribute (SkinAttribute::width, 0);
        e.setAttribute (SkinAttribute::height, 0);
        return e;
    }

    // A sunken field that a label shows text on and an editor opens over.
    void Field (SkinWriter& skin, juce::XmlElement& s, const char* name, R bounds)
    {
        // The face stays sunken in each state and only the rim reacts, turning lighter under the
        // mouse. A pressed field therefore looks like an idle one.
        ImageButton (skin, s, name, bounds,
                     [] (juce::Graphics& g, juce::Rectangle<float> area, Look::State state) {
                         Look::Face (g, area, Look::State::down,
                                     state == Look::State::over ? Look::textSecondary : Look::hairline);
                     });
    }

    // A drop-down face with its chevron at the right.
    void DropDown (SkinWriter& skin, juce::XmlElement& s, const char* name, R bounds)
    {
        // The chevron takes the last 20 px: at 170 x 28 that strip starts at x 150 and shrinks to
        // 10 x 12 after the margins. The face must be drawn first, since removeFromRight cuts the
        // strip off area itself.
        ImageButton (skin, s, name, bounds,
                     [] (juce::Graphics& g, juce::Rectangle<float> area, Look::State state)
                     {
                         Look::Face (g, area, state);
                         Look::Chevron (g, area.removeFromRight (20.0f).reduced (5.0f, 8.0f), false,
                                        Look::textSecondary);
                     });
    }

    // A tab: the front one joins the table below in the panel colour, the back one sits on the window.
    void Tab (SkinWriter& skin, juce::XmlElement& s, const char* name, R bounds, bool front)
    {
        ImageButton (skin, s, name, bounds,
                     [front] (juce::Graphics& g, juce::Rectangle<float> area, Look::State state)
                     {
                         juce::Path tab;
                         // The shape is made taller than the picture, so its lower edge falls
                         // outside and is clipped: at height 29 it runs from 0.5 to 35.5. That
                         // leaves the outline open at the bottom, where the tab meets the table;
                         // only the upper corners are rounded.
                         tab.addRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, area.getWidth() - 1.0f,
                                                  area.getHeight() + 6.0f, Look::panelRadius, Look::panelRadius, true,
                                                  true, false, false);
                         // The front tab ignores the mouse state; only a tab at the back lights up
                         // when the mouse is over it.
                         g.setColour (front ? Look::panel : (state == Look::State::over ? Look::faceOver : Look::face));
                         g.fillPath (tab);
                         g.setColour (front ? Look::accent : Look::hairline);
                         g.strokePath (tab, juce::PathStrokeType (1.0f));
                     });
    }

    // A 16 px glyph of the tab's kind: three preset rows, or a speaker cone.
    void TabIcon (SkinWriter& skin, juce::XmlElement& s, const char* name, juce::Point<int> at, bool cab)
    {
        // The state is left unnamed because the glyph does not react to it, so the three pictures
        // are identical.
        ImageButton (skin, s, name, { at.x, at.y, 16, 16 },
                     [cab] (juce::Graphics& g, juce::Rectangle<float> area, Look::State)
                     {
                         g.setColour (Look::accent);
                         if (cab)
                         {
                             g.drawRoundedRectangle (area.reduced (1.5f), 2.0f, 1.0f);
                             g.drawEllipse (area.reduced (4.0f), 1.5f);
                             g.fillEllipse (area.withSizeKeepingCentre (3.0f, 3.0f));
                             return;
                         }
                         // The rows start at y 2.5, 7 and 11.5 and the last ends at 14. These
                         // numbers assume the 16 px picture, while the cabinet glyph is measured
                         // from area.
                         for (int row = 0; row < 3; ++row)
                             g.fillRoundedRectangle (1.0f, 2.5f + (float) row * 4.5f, 14.0f, 2.5f, 1.0f);
                     });
    }

    // A label that only reports clicks: no text, nothing drawn.
    void ClickArea (juce::XmlElement& s, const char* name, R bounds)
    {
        // With an empty text, the size, colour and justification passed here have no visible
        // effect; only the bounds matter.
        TextLabel (s, name, {}, bounds, 12.0f, Look::text, Justify::centred);
    }

    void WriteTable (juce::XmlElement& s, const char* name, const juce::StringArray& columns)
    {
        namespace T = SkinExchangeTable;
        auto& table = SkinWriter::Widget (s, name);
        // Both tables get this same rectangle, so they lie on top of each other and are meant to
        // be shown one at a time. It ends at y 470, which leaves 7 px, the height of the splitter,
        // before the details pane at 477.
        table.setAttribute (SkinWidgetAttribute::bounds, SkinRect (9, 119, 1007, 351));
        table.setAttribute (O::scrollbarThickness, 10);
        table.setAttribute (O::scrollbarStepSizeX, 20);
        table.setAttribute (O::scrollbarStepSizeY, 22);
        table.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::panel));

        auto& header = SkinWriter::Widget (table, T::tableHeader);
        // Must equal the height of the caption labels and of the header overlay in Window, which
        // cover the same strip at y 119.
        header.setAttribute (T::headerHeight, 21);
        // "Name|250|name|string|31" gives the caption Name, width 250, identifier name, type
        // string and properties 31. A StringArray returns an empty string for a missing index, so
        // a row with too few cells yields empty texts or zeros instead of failing. A caption
        // cannot contain the separator, as no quote characters are set.
        for (const auto& row : columns)
        {
            // caption|width|key|type|properties
            const auto cells = juce::StringArray::fromTokens (row, "|", {});
            auto* column = header.createNewChildElement (T::Column);
            column->setAttribute (SkinWidgetAttribute::text, cells[0]);
            column->setAttribute (SkinAttribute::width, cells[1].getIntValue());
            column->setAttribute (T::minWidth, 30);
            column->setAttribute (T::maxWidth, -1);
            column->setAttribute (T::columnProperties, cells[4].getIntValue());
            column->setAttribute (T::identifier, cells[2]);
            column->setAttribute (T::identifierType, cells[3]);
        }

        auto& model = SkinWriter::Widget (table, T::tableModel);
        model.setAttribute (T::rowColorEven, SkinColour (Look::window));
        model.setAttribute (T::rowColorOdd, SkinColour (Look::panel));
        // Mixed 35% of the way from the panel colour to the accent, which gives an opaque colour,
        // so a selected row looks the same whether it was even or odd.
        model.setAttribute (T::rowColorSelected, SkinColour (Look::panel.interpolatedWith (Look::accent, 0.35f)));
        model.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
        model.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
        model.setAttribute (SkinWidgetAttribute::fontSize, 13.0);
        model.setAttribute (T::minHorzScale, 0.7);
    }

    // The page bar in our painted buttons; its number buttons widen with their texts.
    void PageBar (juce::XmlElement& s, R bounds)
    {
        namespace CW = SkinChromeWidget;
        namespace CA = SkinChromeAttribute;
        // The bar has an element type of its own, so it is created directly and not through
        // Widget. Its buttons and dividers are children of it, with positions relative to the bar.
        auto& bar = *s.createNewChildElement (SkinElement::PaginationWidget);
        bar.setAttribute (SkinWidgetAttribute::bounds, SkinRect (bounds));
        bar.setAttribute (CA::pixelBufferBtnBounds, 4);
        bar.setAttribute (CA::pixelBufferDivider, 0);
        bar.setAttribute (CA::pixelBufferBtnNext, 12);
        bar.setAttribute (CA::pixelBufferBtnLast, 4);
        const auto button = [&] (const char* name, const juce::String& text, int x, int width)
        {
            // Adds the second font that a page bar button needs on top of what PaintedButton
            // writes. The 22 px height at y 3 leaves 4 px below in the 29 px high bar.
            PaintedButton (bar, name, text, { x, 3, width, 22 })
                .setAttribute (SkinWidgetAttribute::labelFontSecondary, SkinAsset::sansBoldFont);
        };
        const auto divider = [&] (int index, int x)
        {
            TextLabel (bar, SkinExchangePageBar::dividers[index], {}, { x, 3, 4, 22 }, 12.0f, Look::textDisabled,
                       Justify::centred);
        };
        // First covers 0 to 40, Prev 44 to 84, divider 0 88 to 92, and the page buttons follow
        // from 96 in steps of 30. The later dividers, Next and Last are written with x 0, because
        // their places depend on how wide the page buttons become.
        button (CW::btnFirst, "First", 0, 40);
        button (CW::btnPrev, "Prev", 44, 40);
        divider (0, 88);
        // Five page buttons use dividers 1 to 5, and divider 0 is already taken, so the divider
        // table needs at least six names and the button table five.
        for (int i = 0; i < 5; ++i)
        {
            button (SkinExchangePageBar::pageButtons[i], juce::String (i + 1), 96 + i * 30, 26);
            divider (i + 1, 0);
        }
        button (CW::btnNext, "Next", 0, 40);
        button (CW::btnLast, "Last", 0, 40);
    }

    // Lays out the whole 1024 x 646 window from top to bottom: header, search line, tabs with
    // filter and page bar, the two tables and the details pane. Many controls consist of several
    // widgets stacked on one spot, such as a face, a label and an editor, so moving one means
    // moving its partners.
    void Window (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::BrekChangeDlg);
        s.setAttribute (O::backgroudBounds, SkinRect (0, 0, 1024, 646));
        s.setAttribute (O::backgroundBrekChange, skin.Image ("exchange-background.png", 1024, 646,
                                                             [] (juce::Graphics& g)
                                                             {
                                                                 g.fillAll (Look::window);
                                                                 g.setColour (Look::panel);
                                                                 // The panel colour starts at 119, where the tabs end
                                                                 // (90 + 29), and covers the remaining 646 - 119 =
                                                                 // 527 px. A front tab has the same colour and so
                                                                 // runs into it.
                                                                 g.fillRect (0, 119, 1024, 527);
                                                             }));
        s.setAttribute (
            O::logoBrekChange,
            skin.Image ("exchange-logo.png", 170, 32,
                        [] (juce::Graphics& g)
                        {
                            g.setColour (Look::accent);
                            g.fillRoundedRectangle (0.0f, 6.0f, 20.0f, 20.0f, Look::controlRadius);
                            g.setColour (Look::window);
                            // Drawn in the window colour after the square, so it reads as a hole:
                            // a 10 px disc centred in the 20 px square, 5 px from each side.
                            g.fillEllipse (5.0f, 11.0f, 10.0f, 10.0f);
                            Look::Text (g, "Brek-Change", { 26.0f, 0.0f, 124.0f, 32.0f }, 18.0f, Look::text);
                        }));
        s.setAttribute (O::logoPositionX, 12);
        s.setAttribute (O::logoPositionY, 6);
        s.setAttribute (O::logoWidth, 170);
        s.setAttribute (O::logoHeight, 32);

        auto& header = SkinWriter::Widget (s, W::searchHeader);
        header.setAttribute (O::image, skin.Image ("exchange-header.png", 1024, 44,
                                                   [] (juce::Graphics& g)
                                                   {
                                                       g.fillAll (Look::panel);
                                                       g.setColour (Look::hairline);
                                                       // The hairline is the last of the 44 pixel rows, so
                                                       // the header ends in a line without growing taller.
                                                       g.fillRect (0, 43, 1024, 1);
                                                   }));
        header.setAttribute (SkinControlAttribute::positionX, 0);
        header.setAttribute (SkinControlAttribute::positionY, 0);
        header.setAttribute (SkinAttribute::width, 1024);
        header.setAttribute (SkinAttribute::height, 44);

        DrawableButton (skin, s, W::closeSmallX, "x", { 994, 11, 22, 22 }, "Close");

        // The search line.
        Field (skin, s, W::searchBackground, { 12, 54, 330, 28 });
        // The field, this label, the clear mark and the editor share one spot: the field covers x
        // 12 to 342, the label 20 to 320, the mark 320 to 340, and the editor 14 to 340, over
        // both.
        auto& search = Text (s, W::labelSearchText, "Search presets and cabs", { 20, 54, 300, 28 });
        // The prompt is given twice, as the initial text and as the default text, and the two
        // should stay equal. It has a dimmer colour of its own, while the label's normal colour is
        // the bright one.
        search.setAttribute (O::defaultText, "Search presets and cabs");
        search.setAttribute (O::defaultTextColor, SkinColour (Look::textDisabled));
        search.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
        TextLabel (s, W::labelClearSearchText, "x", { 320, 54, 20, 28 }, 12.0f, Look::textSecondary, Justify::centred);
        TextField (s, W::editSearchTerms, { 14, 56, 326, 24 }, 12.0f);
        DropDown (skin, s, W::searchFieldsBackground, { 352, 54, 170, 28 });
        // Ends at x 500, just before the chevron's 20 px strip, which starts at 502 in the
        // drop-down that ends at 522. The setups label keeps the same distance.
        Text (s, W::labelSearchFields, "All Fields", { 360, 54, 140, 28 });
        DropDown (skin, s, W::searchSetupsBackground, { 530, 54, 170, 28 });
        Text (s, W::labelSearchSetups, "All Setups", { 538, 54, 140, 28 });
        // Under the mouse both the face and the question mark change colour; when pressed only the
        // face darkens.
        ImageButton (skin, s, W::helpSearch, { 708, 56, 24, 24 },
                     [] (juce::Graphics& g, juce::Rectangle<float> area, Look::State state)
                     {
                         Look::Face (g, area, state);
                         Look::Text (g, "?", area, 14.0f, state == Look::State::over ? Look::accent : Look::text, true);
                     })
            .setAttribute (SkinWidgetAttribute::toolTip, "Which setup?");
        PaintedButton (s, W::btnSearch, "SEARCH", { 742, 54, 100, 28 });

        // The tabs and the filter line.
        Tab (skin, s, W::tabPreset, { 9, 90, 150, 29 }, true);
        // Each tab exists twice in the same place, once as the front and once as the back version.
        // Their rectangles must stay equal, or the tab would jump when one replaces the other.
        Tab (skin, s, W::tabPresetBack, { 9, 90, 150, 29 }, false);
        Tab (skin, s, W::tabCab, { 161, 90, 150, 29 }, true);
        Tab (skin, s, W::tabCabBack, { 161, 90, 150, 29 }, false);
        TabIcon (skin, s, W::iconPresets, { 19, 97 }, false);
        TabIcon (skin, s, W::iconCabs, { 171, 97 }, true);
        Text (s, W::labelTabPresets, "Presets", { 40, 90, 60, 29 });
        Text (s, W::labelTabCabs, "Cabs", { 192, 90, 50, 29 });
        Text (s, W::labelTabNumPresets, "(0)", { 100, 90, 58, 29 });
        Text (s, W::labelTabNumCabs, "(0)", { 242, 90, 68, 29 });
        // Each area spans its whole tab, so the icon, the caption and the count in brackets all
        // lie within one click target. It has to follow the tab's rectangle.
        ClickArea (s, W::labelTabOverlayPreset, { 9, 90, 150, 29 });
        ClickArea (s, W::labelTabOverlayCab, { 161, 90, 150, 29 });

        Text (s, W::labelFilterResults, "Filter:", { 322, 90, 40, 29 });
        // Stacked like the search line: the field covers 362 to 542, with the label, the clear
        // mark and the editor inside it.
        Field (skin, s, W::filterBackground, { 362, 93, 180, 24 });
        Text (s, W::labelFilterText, {}, { 368, 93, 152, 24 });
        TextLabel (s, W::labelClearFilterText, "x", { 522, 93, 18, 24 }, 12.0f, Look::textSecondary, Justify::centred);
        TextField (s, W::editFilterTerms, { 364, 95, 176, 20 }, 12.0f);
        Text (s, W::labelResultsPerPage, "Per page:", { 550, 90, 56, 29 });
        PaintedButton (s, W::btnResultsPerPage, "15", { 606, 93, 58, 24 })
            .setAttribute (SkinControlAttribute::labelFont, SkinAsset::symbolFont);
        // Begins 8 px after the per-page button, which ends at 664, and reaches x 1016, the right
        // edge of the tables.
        PageBar (s, { 672, 90, 344, 29 });

        // The tables, under their column captions (the tables' own headers cover them).
        const char* captions[] = { W::labelColumnHeaderId,       W::labelColumnHeaderName,
                                   W::labelColumnHeaderGenre,    W::labelColumnHeaderArtist,
                                   W::labelColumnHeaderFW,       W::labelColumnHeaderDate,
                                   W::labelColumnHeaderAuthor,   W::labelColumnHeaderSonalign,
                                   W::labelColumnHeaderDownloads };
        // Matched to the captions above by index. A new caption needs an entry in both arrays and
        // a higher limit in the loop.
        const char* words[] = { "ID", "Name", "Genre", "Artist", "FW", "Date", "Author", "SLG", "DLs" };
        // The captions stand at 9, 119 and so on up to 889, evenly spaced and not aligned with the
        // real column widths, which differ between the two tables.
        for (int i = 0, x = 9; i < 9; ++i, x += 110)
            Text (s, captions[i], words[i], { x, 119, 100, 21 });

        WriteTable (s, W::tableListBoxCabs,
                    { "ID|60|id|int|31", "Name|250|name|string|31", "Type|60|cabtype|string|31",
                      "Veridyn|70|veridyn|bool|31", "SLG|50|sonalign|bool|31", "SLG of Live Amp/Cab|110|live|bool|22",
                      "Date|100|date|string|31", "Author|140|author|string|31", "DLs|50|downloads|int|31",
                      "Description|50|description|string|22", "Filename|50|filename|string|22" });
        // The first nine columns match the captions above in order. Their widths add up to 990 px,
        // which fits the 997 px left of the 1007 px table beside its 10 px scrollbar; widening one
        // of them uses up the 7 px to spare.
        WriteTable (s, W::tableListBoxPresets,
                    { "ID|60|id|int|31", "Name|190|name|string|31", "Genre|150|genre|string|31",
                      "Artist|220|artist|string|31", "FW|60|fw|string|31", "Date|80|date|string|31",
                      "Author|130|author|string|31", "SLG|50|sonalign|bool|31", "DLs|50|downloads|int|31",
                      "Song|50|song|string|22", "Inst|50|instrument|string|22", "SG of Live Cab|50|live|bool|22",
                      "Description|50|description|string|22", "Filename|50|filename|string|22" });
        // Covers the tables' headers while the controls are disabled.
        Swatch (s, W::labelTableListBoxHeaderOverlay, { 9, 119, 1007, 21 }, Look::panel.withAlpha (0.6f));

        // Fills the corner above the vertical scrollbar: x 1006 is the table's right edge, 1016,
        // less the 10 px bar, and the height is that of the header.
        Rect (s, W::scrollbarBackground, { 1006, 119, 10, 21 }, Look::face);

        // Lies across the window, unlike the bank manager's upright one: 1007 px wide and 7 px
        // high, with the grip's width and height swapped to match.
        auto& splitter = SkinWriter::Widget (s, W::windowSplitter);
        splitter.setAttribute (SkinAttribute::windowBounds, SkinRect (9, 200, 1007, 360));
        splitter.setAttribute (SkinAttribute::width, 1007);
        splitter.setAttribute (SkinAttribute::height, 7);
        splitter.setAttribute (SkinAttribute::vertical, "false");
        splitter.setAttribute (SkinAttribute::centerStripeWidth, 1);
        splitter.setAttribute (SkinAttribute::centerDotWidth, 24);
        splitter.setAttribute (SkinAttribute::centerDotHeight, 3);
        // Taken as a share of the 360 px range that starts at y 200, this is about y 475, within
        // the gap between the table's end at 470 and the details pane at 477.
        splitter.setAttribute (SkinAttribute::defaultPosition, 0.765);
        splitter.setAttribute (SkinAttribute::clrBackground, SkinColour (Look::panel));
        splitter.setAttribute (SkinAttribute::clrCenterStripe, SkinColour (Look::hairline));
        splitter.setAttribute (SkinAttribute::clrCenterDot, SkinColour (Look::textSecondary));

        // Only the place of the pane is set here; its contents are in the section written by
        // Details. It ends at 639, 7 px above the window's lower edge.
        SkinWriter::Widget (s, W::detailsComponent)
            .setAttribute (SkinWidgetAttribute::bounds, SkinRect (9, 477, 1007, 162));
    }

    // Holds two layouts in one section: the info view of 550 x 475 and the progress view of 400 x
    // 145. Each counts its positions from its own corner, so similar coordinates in the two groups
    // do not mean that the widgets overlap.
    void AutoUpdate (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::AutoUpdateSkin);
        s.setAttribute (O::infoWidth, 550);
        s.setAttribute (O::infoHeight, 475);
        s.setAttribute (O::progressWidth, 400);
        s.setAttribute (O::progressHeight, 145);
        TextLabel (s, W::infoLabel, {}, { 0, 15, 550, 75 }, 14.0f, Look::text, Justify::centred, true);
        auto& notes = SkinWriter::Widget (s, W::infoNotes);
        notes.setAttribute (SkinControlAttribute::positionX, 10);
        notes.setAttribute (SkinControlAttribute::positionY, 100);
        notes.setAttribute (SkinAttribute::width, 530);
        notes.setAttribute (SkinAttribute::height, 330);
        DrawableButton (skin, s, W::infoOkayButton, "OK", { 192, 440, 74, 24 }, "OK")
            .setAttribute (O::centerPositionX, 238);
        DrawableButton (skin, s, W::infoCancelButton, "Cancel", { 280, 440, 74, 24 }, "Cancel");
        TextLabel (s, W::progressDownloadLabel, "Downloading update...", { 0, 30, 400, 15 }, 12.0f, Look::text,
                   Justify::centred);
        auto& bar = ProgressBar (s, W::progressBar, { 15, 70, 370, 20 });
        // The same rectangle as in the call above, written again as a bounds attribute; keep the
        // two equal. It leaves 15 px on each side of the 400 px view.
        bar.setAttribute (SkinWidgetAttribute::bounds, SkinRect (15, 70, 370, 20));
        DrawableButton (skin, s, W::progressCancelButton, "Cancel", { 160, 100, 74, 24 }, "Cancel");
    }
} // namespace

// The three sections are written independently. Window and Details belong together all the same,
// since the pane's size appears in both.
void WriteOnlineSections (SkinWriter& skin)
{
    Window (skin);
    Details (skin);
    AutoUpdate (skin);
}
