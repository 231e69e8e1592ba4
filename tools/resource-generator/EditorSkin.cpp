// The editor views' sections: the routing grid with its block icons, the block editor and its page layouts.

#include "BlockIcons.h"
#include "FactoryWidgets.h"
#include "Look.h"
#include "PageGeometry.h"
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace G = SkinGridAttribute;
    namespace V = SkinViewAttribute;
    using Look::State;

    // Writes one jack widget: its highlight rings, four state pictures, tooltips and size.
    // GridUnit calls it once for the inputs and once for the outputs, and both calls name the same
    // four picture files. The pictures may therefore depend on the state only; anything drawn from
    // the name or the side would need file names of its own.
    void Jack (SkinWriter& skin, juce::XmlElement& section, const char* name, const juce::String& side)
    {
        auto& e = SkinWriter::Widget (section, name);
        // Makes a painter for one ring. The returned lambda holds its own copies of the colour and
        // the fill flag, because this helper has already returned by the time the painter runs.
        const auto ring = [] (juce::Colour colour, bool filled)
        {
            return [=] (juce::Graphics& g)
            {
                // Taking 2.5 off each side of the 17-pixel square leaves a 12-pixel disc. Half of
                // the 1.5-pixel stroke falls outside it, so the ring ends 1.75 pixels from the
                // picture's edge and is not clipped.
                const auto disc = juce::Rectangle<float> (0.0f, 0.0f, 17.0f, 17.0f).reduced (2.5f);
                if (filled)
                {
                    // The translucent fill goes down before the ring, so the outline keeps its
                    // full colour on top.
                    g.setColour (colour.withAlpha (0.35f));
                    g.fillEllipse (disc);
                }
                g.setColour (colour);
                g.drawEllipse (disc, 1.5f);
            };
        };
        e.setAttribute (G::colorHightlight, SkinColour (Look::accent.withAlpha (0.6f)));
        e.setAttribute (G::colorHightlightOver, SkinColour (Look::accent));
        e.setAttribute (G::colorSelected, SkinColour (Look::accent));
        e.setAttribute (G::strokeWidthHightlight, 1.5);
        e.setAttribute (G::strokeWidthHightlightOver, 2.0);
        e.setAttribute (G::strokeWidthSelected, 2.0);
        // Hovering gets a hollow ring. The other three states are filled and told apart by colour
        // alone: accent for selected, ok for connecting, error for disconnecting.
        e.setAttribute (G::imageMouseOver, skin.Image ("jack-over.png", 17, 17, ring (Look::text, false)));
        e.setAttribute (G::imageSelected, skin.Image ("jack-selected.png", 17, 17, ring (Look::accent, true)));
        e.setAttribute (G::imageMakeCable, skin.Image ("jack-make.png", 17, 17, ring (Look::ok, true)));
        e.setAttribute (G::imageBreakCable, skin.Image ("jack-break.png", 17, 17, ring (Look::error, true)));
        // The side goes straight into the sentence, so it has to be a singular noun: "input" gives
        // "Click to select this input."
        e.setAttribute (G::tooltipNormal, "Click to select this " + side + ".");
        e.setAttribute (G::tooltipSelected, "Click another jack to connect, or here to cancel.");
        e.setAttribute (G::tooltipMakeCable, "Click to connect.");
        e.setAttribute (G::tooltipBreakCable, "Click to disconnect.");
        // Has to agree with the 17 x 17 pictures above and with the square inside the ring
        // painter; the three are separate constants.
        e.setAttribute (G::jackWidth, 17);
        e.setAttribute (G::jackHeight, 17);
    }

    // Adds one border style to the icons element. The given width serves the normal, hovered and
    // bypassed states, so between those only the colour changes; the pressed border is 2 wide
    // whatever the caller passes.
    void BlockProperty (
        juce::XmlElement& icons, const char* name, int width, juce::Colour normal, const juce::String& bypassIcon)
    {
        auto* e = icons.createNewChildElement (SkinElement::BlockProperty);
        e->setAttribute (SkinAttribute::name, name);
        e->setAttribute (G::borderWidth, width);
        e->setAttribute (G::borderColor, SkinColour (normal));
        e->setAttribute (G::borderWidthOver, width);
        e->setAttribute (G::borderColorOver, SkinColour (Look::textSecondary));
        e->setAttribute (G::borderWidthDown, 2);
        e->setAttribute (G::borderColorDown, SkinColour (Look::accent));
        e->setAttribute (G::borderWidthBypassed, width);
        e->setAttribute (G::borderColorBypassed, SkinColour (Look::textDisabled));
        // The mark is drawn by the caller and only referred to here, which lets several block
        // properties use one picture.
        e->setAttribute (G::bypassIcon, bypassIcon);
    }

    // The four drag cursors, 24 x 24: an arrow with a badge of the operation.
    void Cursors (SkinWriter& skin)
    {
        auto& cursors = *skin.Section (SkinSection::GridUnitSkin).createNewChildElement (SkinElement::MouseCursors);
        // This helper captures by reference, as it is used only while Cursors runs. The painter
        // inside it captures by value instead, so it owns its copies of the badge colour and the
        // mark function.
        const auto cursor = [&] (const char* name, const juce::String& file, juce::Colour badge,
                                 const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& mark)
        {
            auto* e = cursors.createNewChildElement (SkinElement::Cursor);
            e->setAttribute (SkinAttribute::name, name);
            e->setAttribute (G::image, skin.Image (file, 24, 24,
                                                   [=] (juce::Graphics& g)
                                                   {
                                                       juce::Path arrow;
                                                       arrow.startNewSubPath (1.0f, 1.0f);
                                                       arrow.lineTo (1.0f, 15.0f);
                                                       arrow.lineTo (5.0f, 11.5f);
                                                       arrow.lineTo (8.0f, 17.0f);
                                                       arrow.lineTo (10.5f, 16.0f);
                                                       arrow.lineTo (7.5f, 10.5f);
                                                       arrow.lineTo (12.5f, 10.5f);
                                                       arrow.closeSubPath();
                                                       g.setColour (Look::text);
                                                       g.fillPath (arrow);
                                                       // Stroked over the fill, so that the arrow keeps an
                                                       // edge where the content under it is close to the
                                                       // text colour.
                                                       g.setColour (Look::window);
                                                       g.strokePath (arrow, juce::PathStrokeType (1.0f));
                                                       // The badge spans 12 to 23 in both directions, which
                                                       // leaves one pixel free at the right and bottom of
                                                       // the 24-pixel picture.
                                                       const auto circle =
                                                           juce::Rectangle<float> (12.0f, 12.0f, 11.0f, 11.0f);
                                                       g.setColour (badge);
                                                       g.fillEllipse (circle);
                                                       // The mark comes last, since the badge would cover
                                                       // it otherwise. It receives the badge's square and
                                                       // places its sign relative to that, so moving the
                                                       // badge moves the signs too.
                                                       mark (g, circle);
                                                   }));
            // The hot spot is the arrow's tip, the point (1, 1) where the path above starts. Move
            // both together, or drops land beside the place the arrow points at.
            e->setAttribute (G::hotSpotX, 1);
            e->setAttribute (G::hotSpotY, 1);
        };
        cursor (SkinGridWidget::Move, "cursor-move.png", Look::faceOver,
                [] (juce::Graphics& g, juce::Rectangle<float> r)
                { Look::Chevron (g, r.reduced (1.0f), false, Look::text); });
        cursor (SkinGridWidget::Copy, "cursor-copy.png", Look::ok,
                [] (juce::Graphics& g, juce::Rectangle<float> r) { Look::Plus (g, r.reduced (1.0f), Look::window); });
        cursor (SkinGridWidget::Swap, "cursor-swap.png", Look::modifier,
                [] (juce::Graphics& g, juce::Rectangle<float> r)
                {
                    // The square is 11 high, so trimming 5 from one end leaves 6 for each chevron:
                    // y 12 to 18 for the upper and 17 to 23 for the lower, overlapping by one
                    // pixel.
                    Look::Chevron (g, r.withTrimmedBottom (5.0f), true, Look::window);
                    Look::Chevron (g, r.withTrimmedTop (5.0f), false, Look::window);
                });
        cursor (SkinGridWidget::NotAllowed, "cursor-not-allowed.png", Look::error,
                [] (juce::Graphics& g, juce::Rectangle<float> r)
                {
                    g.setColour (Look::text);
                    // The 3-pixel inset keeps the stroke on the round badge. It runs from (15, 15)
                    // to (20, 20), about 3.5 from the centre at each end, while the radius is 5.5;
                    // the square's own corners lie about 7.8 away, outside the circle.
                    g.drawLine (r.getX() + 3.0f, r.getY() + 3.0f, r.getRight() - 3.0f, r.getBottom() - 3.0f, 1.5f);
                });
    }

    // The marks drawn over a block: its X or Y state and a warning, each a badge in a corner of the tile.
    void Overlays (SkinWriter& skin)
    {
        auto& overlays = *skin.Section (SkinSection::GridUnitSkin).createNewChildElement (SkinElement::BlockOverlays);
        const auto badge =
            [&] (const char* name, const juce::String& file, const juce::String& letter, juce::Colour colour)
        {
            auto* e = overlays.createNewChildElement (SkinElement::Overlay);
            e->setAttribute (SkinAttribute::name, name);
            // The picture covers a whole tile, so its 45 x 37 has to match the block width and
            // height that GridUnit writes. That also lets the badge be placed in tile coordinates.
            e->setAttribute (G::image, skin.Image (file, 45, 37,
                                                   [=] (juce::Graphics& g)
                                                   {
                                                       // Spans x 31 to 43 and y 2 to 14, two pixels from
                                                       // the tile's right and top edges. The three overlays
                                                       // share this square.
                                                       const auto r =
                                                           juce::Rectangle<float> (31.0f, 2.0f, 12.0f, 12.0f);
                                                       // A plate in the window colour goes under the
                                                       // letter, so that the letter reads against whatever
                                                       // block icon lies beneath.
                                                       g.setColour (Look::window);
                                                       g.fillRoundedRectangle (r, 2.0f);
                                                       g.setColour (colour);
                                                       g.drawRoundedRectangle (r.reduced (0.5f), 2.0f, 1.0f);
                                                       Look::Text (g, letter, r, 10.0f, colour, true);
                                                   }));
        };
        badge (SkinGridWidget::xState, "overlay-x.png", "X", Look::accent);
        badge (SkinGridWidget::yState, "overlay-y.png", "Y", Look::modifier);
        badge (SkinGridWidget::warning, "overlay-warning.png", "!", Look::warning);
    }

    // Builds the whole grid section, from the background down to the cursors and overlays. The
    // tile geometry is written out in three places that must agree: the painted cells, the block
    // attributes of the grid element and the picture size in Overlays.
    void GridUnit (SkinWriter& skin)
    {
        auto& section = skin.Section (SkinSection::GridUnitSkin);
        section.setAttribute (V::background, skin.Image ("grid-unit-bg.png", 1024, 251,
                                                         [] (juce::Graphics& g)
                                                         {
                                                             g.fillAll (Look::window);
                                                             g.setColour (Look::hairline);
                                                             // Row 250 is the last of the 251 rows, so this line
                                                             // closes the section at its bottom edge.
                                                             g.fillRect (0, 250, 1024, 1);
                                                         }));
        section.setAttribute (V::positionX, 0);
        section.setAttribute (V::positionY, 116);

        auto* grid = section.createNewChildElement (SkinElement::Grid);
        grid->setAttribute (V::background,
                            skin.Image ("grid-bg.png", 951, 211,
                                        [] (juce::Graphics& g)
                                        {
                                            Look::Panel (g, { 0.0f, 0.0f, 951.0f, 211.0f });
                                            // The cells' places, faint, so an empty grid still reads as a grid.
                                            g.setColour (Look::hairline.withAlpha (0.5f));
                                            // A column step of 72 is the block width 45 plus the
                                            // spacing 27, and a row step of 48 is 37 plus 11. The
                                            // half-pixel shift with a 44 x 36 outline makes the
                                            // one-pixel stroke fill exactly a 45 x 37 tile. The
                                            // last cell starts at 57 + 11 * 72 = 849 and 15 + 3 *
                                            // 48 = 159 and ends at 894 and 196, within the 951 x
                                            // 211 panel.
                                            for (int row = 0; row < 4; ++row)
                                                for (int column = 0; column < 12; ++column)
                                                    g.drawRoundedRectangle ((float) (57 + column * 72) + 0.5f,
                                                                            (float) (15 + row * 48) + 0.5f, 44.0f,
                                                                            36.0f, Look::controlRadius, 1.0f);
                                        }));
        grid->setAttribute (V::positionX, 37);
        grid->setAttribute (V::positionY, 0);
        // These six values repeat the constants of the loop above rather than being derived from
        // them. Changing one side alone would put the blocks off their painted places.
        grid->setAttribute (G::blockWidth, 45);
        grid->setAttribute (G::blockHeight, 37);
        grid->setAttribute (G::blockSpacingX, 27);
        grid->setAttribute (G::blockSpacingY, 11);
        grid->setAttribute (G::blockOffsetX, 57);
        grid->setAttribute (G::blockOffsetY, 15);
        grid->setAttribute (G::cableThickness, 2.5);
        grid->setAttribute (G::cableColor, SkinColour (Look::textSecondary.withAlpha (0.85f)));
        grid->setAttribute (G::cableColorSelected, SkinColour (Look::accent));
        grid->setAttribute (G::cableToolTip, "Double click to disconnect.");

        Jack (skin, section, SkinGridWidget::jackInput, "input");
        Jack (skin, section, SkinGridWidget::jackOutput, "output");
        // The two tall buttons flank the grid: IN ends at 8 + 26 = 34, before the grid's left edge
        // at 37, and OUT starts at 990, past its right edge at 37 + 951 = 988. Both run from y 15
        // to 196, level with the top of the first row and the bottom of the last.
        DrawableButton (skin, section, SkinGridWidget::GridInput, "IN", { 8, 15, 26, 181 }, "The preset's input");
        DrawableButton (skin, section, SkinGridWidget::GridOutput, "OUT", { 990, 15, 28, 181 }, "The preset's output");
        // The four buttons are 100 wide with gaps of 8, so each starts 108 after the one before:
        // 37, 145, 253, 361. They occupy y 218 to 242, between the grid's bottom at 211 and the
        // closing line at 250.
        DrawableButton (skin, section, SkinGridWidget::controllersButton, "Controllers", { 37, 218, 100, 24 },
                        "Edit the controllers");
        DrawableButton (skin, section, SkinGridWidget::footswitchesButton, "Footswitches", { 145, 218, 100, 24 },
                        "Edit the footswitches");
        DrawableButton (skin, section, SkinGridWidget::midiButton, "MIDI", { 253, 218, 100, 24 },
                        "Edit the MIDI layout");
        DrawableButton (skin, section, SkinGridWidget::globalButton, "Global", { 361, 218, 100, 24 },
                        "Edit the global settings");

        auto& icons = *section.createNewChildElement (SkinElement::BlockIcons);
        // Drawn once before the block properties, as both of them refer to the result.
        const auto bypass = DrawBypassMark (skin);
        BlockProperty (icons, SkinGridWidget::emptyBlock, 1, Look::hairline, bypass);
        BlockProperty (icons, SkinGridWidget::effectBlock, 1, Look::hairline, bypass);
        WriteBlockIcons (skin, icons);
        // Cursors and Overlays fetch the grid section themselves and append a new child element to
        // it. Running either twice on one skin would therefore add a second set rather than
        // replace the first.
        Cursors (skin);
        Overlays (skin);
    }

    //==========================================================================
    void EffectEditor (SkinWriter& skin)
    {
        namespace E = SkinEditorAttribute;
        namespace W = SkinEditorWidget;
        auto& section = skin.Section (SkinSection::EffectEditorSkin);
        section.setAttribute (V::background, skin.Image ("editor-bg.png", EditorArea::width, EditorArea::height,
                                                         [] (juce::Graphics& g)
                                                         {
                                                             g.fillAll (Look::panel);
                                                             g.setColour (Look::hairline);
                                                             g.fillRect (0, 0, EditorArea::width, 1);
                                                             // The divider starts at y 34, below the header row,
                                                             // and its height of 42 less than the editor's makes
                                                             // it stop 8 pixels above the bottom edge.
                                                             g.fillRect (112, 34, 1, EditorArea::height - 42);
                                                         }));
        section.setAttribute (V::positionX, 0);
        section.setAttribute (V::positionY, EditorArea::top);

        // The name runs from x 64 to 244, which leaves 8 pixels before the XY toggle at 252.
        // Widening it means moving the toggle as well.
        auto& name = SkinWriter::Widget (section, W::effectName);
        name.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansBoldFont);
        name.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
        name.setAttribute (SkinWidgetAttribute::fontSize, 14);
        name.setAttribute (SkinControlAttribute::positionX, 64);
        name.setAttribute (SkinControlAttribute::positionY, 6);
        name.setAttribute (SkinAttribute::width, 180);
        name.setAttribute (SkinAttribute::height, 22);
        name.setAttribute (SkinWidgetAttribute::textJustify, 33);

        auto& icon = SkinWriter::Widget (section, W::effectIcon);
        icon.setAttribute (SkinControlAttribute::positionX, 8);
        icon.setAttribute (SkinControlAttribute::positionY, 2);
        icon.setAttribute (E::borderWidth, 1);
        icon.setAttribute (E::borderColor, SkinColour (Look::hairline));

        auto& xy = SkinWriter::Widget (section, W::XYToggle);
        xy.setAttribute (SkinControlAttribute::positionX, 252);
        xy.setAttribute (SkinControlAttribute::positionY, 6);

        // The header's drop-downs carry no label text: their empty label row lies above the editor, so that
        // the fields stay in the header row, clear of the pages' first row and of the modifier list.
        auto& types = SkinWriter::Widget (section, W::effectTypesDropDown);
        types.setAttribute (SkinControlAttribute::positionX, 360);
        types.setAttribute (SkinControlAttribute::positionY, -12);
        types.setAttribute (E::labelText, "");

        auto& library = SkinWriter::Widget (section, W::blocksLibraryDropDown);
        library.setAttribute (SkinControlAttribute::positionX, 800);
        library.setAttribute (SkinControlAttribute::positionY, -10);
        library.setAttribute (E::labelText, "");
        library.setAttribute (E::colorLibraryMatch, SkinColour (Look::ok));
        library.setAttribute (E::colorLibraryChange, SkinColour (Look::warning));

        // Unselected, the label's background is the panel colour, so it blends into the painted
        // editor. Selecting it turns the modifier colour from the text into the background.
        auto& modifier = SkinWriter::Widget (section, W::modifierLabel);
        modifier.setAttribute (SkinWidgetAttribute::normalTextColor, SkinColour (Look::modifier));
        modifier.setAttribute (SkinWidgetAttribute::normalBgColor, SkinColour (Look::panel));
        modifier.setAttribute (SkinWidgetAttribute::mouseOverTextColor, SkinColour (Look::text));
        modifier.setAttribute (SkinWidgetAttribute::mouseOverBgColor, SkinColour (Look::faceOver));
        modifier.setAttribute (SkinWidgetAttribute::selectedTextColor, SkinColour (Look::window));
        modifier.setAttribute (SkinWidgetAttribute::selectedBgColor, SkinColour (Look::modifier));

        SkinWriter::Widget (section, W::fileDropTarget).setAttribute (E::color, SkinColour (Look::accent));

        auto& title = SkinWriter::Widget (section, W::footswitchFunctionTitle);
        title.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansBoldFont);
        title.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
        title.setAttribute (SkinWidgetAttribute::fontSize, 14);
        // Right of the function page's controls.
        title.setAttribute (SkinControlAttribute::positionX, 720);
        title.setAttribute (SkinControlAttribute::positionY, 40);
        title.setAttribute (SkinAttribute::width, 290);
        title.setAttribute (SkinAttribute::height, 20);
        title.setAttribute (SkinWidgetAttribute::textJustify, 33);

        // Sits under the title with the same left edge and width: the title ends at y 60 and this
        // box begins at 66.
        auto& info = SkinWriter::Widget (section, W::footswitchFunctionInfo);
        info.setAttribute (SkinWidgetAttribute::bounds, SkinRect (720, 66, 290, 200));
        info.setAttribute (SkinWidgetAttribute::colorBackground, SkinColour (Look::panel));
        info.setAttribute (SkinWidgetAttribute::colorText, SkinColour (Look::text));
        info.setAttribute (SkinWidgetAttribute::colorHighlight, SkinColour (Look::accent.withAlpha (0.4f)));
        info.setAttribute (SkinWidgetAttribute::colorHighlightText, SkinColour (Look::text));
        // With transparent outlines and shadow, and the panel's own colour behind the text, the
        // box reads as plain text on the page rather than as a field to type in.
        info.setAttribute (SkinWidgetAttribute::colorBoxOutline, SkinColour (juce::Colours::transparentBlack));
        info.setAttribute (SkinWidgetAttribute::colorFocusOutline, SkinColour (juce::Colours::transparentBlack));
        info.setAttribute (SkinWidgetAttribute::colorBoxShadow, SkinColour (juce::Colours::transparentBlack));
        info.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
        info.setAttribute (SkinWidgetAttribute::fontSize, 12);
    }

    // Requests the backdrop for a page's monitor and returns what skin.Image gives for it. The
    // file is named by size alone, so a 200 x 100 monitor gives "monitor-200x100.png" wherever it
    // sits, and pages of equal monitor size use one name. Nothing else about the page may
    // influence the drawing.
    juce::String MonitorImage (SkinWriter& skin, const PageGeometry& page)
    {
        const auto bounds = page.monitorBounds;
        const auto file =
            "monitor-" + juce::String (bounds.getWidth()) + "x" + juce::String (bounds.getHeight()) + ".png";
        // The painter captures a copy of the bounds, not the page, so it does not depend on the
        // page reference staying alive.
        return skin.Image (file, bounds.getWidth(), bounds.getHeight(),
                           [bounds] (juce::Graphics& g)
                           {
                               // The bounds are in page coordinates while the picture starts at
                               // (0, 0). Without dropping the origin, a monitor placed away from
                               // the corner would be painted partly or wholly outside its picture.
                               const auto area = bounds.withZeroOrigin().toFloat();
                               g.setColour (Look::window);
                               g.fillRoundedRectangle (area.reduced (0.5f), Look::controlRadius);
                               g.setColour (Look::hairline);
                               g.drawRoundedRectangle (area.reduced (0.5f), Look::controlRadius, 1.0f);
                           });
    }

    // Writes one layout element per page geometry, in the order PageGeometries gives them.
    // Parameter positions are written for each page; the mixer and monitor attributes are left out
    // entirely, not zeroed, when a page lacks that part.
    void PageLayouts (SkinWriter& skin)
    {
        namespace P = SkinPageLayoutAttribute;
        auto& section = skin.Section (SkinSection::PageLayouts);
        for (const auto& page : PageGeometries())
        {
            auto* e = section.createNewChildElement (SkinElement::PageLayout);
            e->setAttribute (P::name, page.name);
            e->setAttribute (P::parametersX, page.parameters.x);
            e->setAttribute (P::parametersY, page.parameters.y);
            e->setAttribute (P::parametersSpacingX, page.spacing.x);
            e->setAttribute (P::parametersSpacingY, page.spacing.y);
            if (page.mixer)
            {
                e->setAttribute (P::mixerX, page.mixerOrigin.x);
                e->setAttribute (P::mixerY, page.mixerOrigin.y);
                e->setAttribute (P::mixerSpacingX, 56);
                // No vertical step: the mixer's controls form a single row, 56 apart.
                e->setAttribute (P::mixerSpacingY, 0);
            }
            if (page.monitor)
            {
                e->setAttribute (P::monitor, MonitorImage (skin, page));
                e->setAttribute (P::monitorX, page.monitorBounds.getX());
                e->setAttribute (P::monitorY, page.monitorBounds.getY());
                // The graph's rectangle comes from the page geometry on its own, not from the
                // monitor's bounds, so resizing a monitor means checking its graph too.
                e->setAttribute (P::graphGridRect, SkinRect (page.graph));
                e->setAttribute (P::graphGridLineColor, SkinColour (Look::hairline));
                e->setAttribute (P::graphLineColor, SkinColour (Look::accent));
                e->setAttribute (P::graphLineThickness, 2);
                // A bipolar page puts zero on the graph's centre line. The flag is written as a
                // word, like the other boolean attributes of the skin.
                e->setAttribute (P::graphCenterYZero, page.bipolar ? "true" : "false");
            }
        }
    }
} // namespace

// The file's only function visible from outside. Each step fetches the section it fills from the
// shared writer and appends children to it, so this is meant to run once per skin.
void WriteEditorSections (SkinWriter& skin)
{
    GridUnit (skin);
    EffectEditor (skin);
    PageLayouts (skin);
}
