// The grid unit as its skin section describes it: the looks of cells and jacks, the widgets, the block
// icons, cursors and overlays for the depot, and the geometry of cells, jacks and cable ends.

#include "ui/editors/grid/GridUnitContent.h"

#include "ui/editors/grid/BlockPropertiesReading.h"

#include "ui/editors/grid/JackComponent.h"
#include "ui/editors/grid/Xj5BlockComponent.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/images/ImageDepot.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

namespace
{
    namespace G = SkinGridAttribute;
    namespace W = SkinGridWidget;

    // The context menu of the grid input, the grid output and the Controllers button.
    const QOR_MENU_HELPER g_menuGridSpecialContext[] = {
        { 1201, "Copy", "", "Block", true, false },
        { 1202, "Paste", "", "Block", true, false },
        { QOR_MENU_SEPARATOR, "", "", "", true, false },
        { 1204, "Reset", "", "Block", true, false },
        { 1208, "Reset Current Effect Type", "", "Block", true, false },
        { QOR_MENU_END, "", "", "", true, false },
    };

    // Both sides use the same attribute names, so one reader serves the input and the output jack;
    // ReadSkinWidget picks the member that receives the result.
    JACK_PROPERTIES ReadJack (SkinManager* skin, const juce::XmlElement& e)
    {
        using namespace SkinReading;
        JACK_PROPERTIES jack;
        jack.colorHightlight = Colour (e, G::colorHightlight);
        jack.colorHightlightOver = Colour (e, G::colorHightlightOver);
        jack.colorSelected = Colour (e, G::colorSelected);
        jack.strokeWidthHightlight = Real (e, G::strokeWidthHightlight);
        jack.strokeWidthHightlightOver = Real (e, G::strokeWidthHightlightOver);
        jack.strokeWidthSelected = Real (e, G::strokeWidthSelected);
        jack.imageMouseOver = Image (skin, e, G::imageMouseOver);
        jack.imageSelected = Image (skin, e, G::imageSelected);
        jack.imageMakeCable = Image (skin, e, G::imageMakeCable);
        jack.imageBreakCable = Image (skin, e, G::imageBreakCable);
        jack.tooltipNormal = Text (e, G::tooltipNormal);
        jack.tooltipSelected = Text (e, G::tooltipSelected);
        jack.tooltipMakeCable = Text (e, G::tooltipMakeCable);
        jack.tooltipBreakCable = Text (e, G::tooltipBreakCable);
        // CreateCells needs this size to centre the jacks, so the looks must be read before the
        // cells are made.
        jack.jackWidth = Integer (e, G::jackWidth);
        jack.jackHeight = Integer (e, G::jackHeight);
        return jack;
    }
} // namespace

// Must run before CreateCells, which uses the geometry, block borders and jack looks read here.
// Without a skin manager or its grid unit section, the members keep their defaults.
void GridUnitContent::InitializeSkinComponents()
{
    auto* skin = m_services.skin;
    auto* section = skin != nullptr ? Skin_FindSection (skin->getSkinXML(), SkinSection::GridUnitSkin) : nullptr;
    if (section == nullptr)
        return;

    using namespace SkinReading;
    m_background = Image (skin, *section, SkinViewAttribute::background);
    // The skin gives only the position; the size is that of the background image, so an image that
    // failed to load leaves a width and height of 0.
    m_defaultBounds = { Integer (*section, SkinViewAttribute::positionX),
                        Integer (*section, SkinViewAttribute::positionY), m_background.getWidth(),
                        m_background.getHeight() };

    if (auto* grid = section->getChildByName (SkinElement::Grid))
    {
        m_gridImage = Image (skin, *grid, SkinViewAttribute::background);
        // Cells and cable ends are placed relative to this rectangle, so moving the grid in the
        // skin moves them all.
        m_gridRect = { Integer (*grid, SkinViewAttribute::positionX), Integer (*grid, SkinViewAttribute::positionY),
                       m_gridImage.getWidth(), m_gridImage.getHeight() };
        // Spacing is the gap between neighbours, not the distance between their left edges; that
        // distance is block width plus spacing.
        m_geometry.blockWidth = Integer (*grid, G::blockWidth);
        m_geometry.blockHeight = Integer (*grid, G::blockHeight);
        m_geometry.spacingX = Integer (*grid, G::blockSpacingX);
        m_geometry.spacingY = Integer (*grid, G::blockSpacingY);
        m_geometry.offsetX = Integer (*grid, G::blockOffsetX);
        m_geometry.offsetY = Integer (*grid, G::blockOffsetY);
        m_geometry.cableThickness = Real (*grid, G::cableThickness);
        m_geometry.cableColour = Colour (*grid, G::cableColor);
        m_geometry.cableSelectedColour = Colour (*grid, G::cableColorSelected);
        m_geometry.cableTooltip = Text (*grid, G::cableToolTip);
    }

    for (auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
        ReadSkinWidget (*widget);
    if (auto* icons = section->getChildByName (SkinElement::BlockIcons))
        ReadBlockIcons (*icons);
    ReadCursorsAndOverlays (*section);
}

// The two jack names only store a look, since CreateCells makes the jacks themselves. The
// remaining known names create one button each, and an unknown name is skipped.
void GridUnitContent::ReadSkinWidget (const juce::XmlElement& element)
{
    const auto name = element.getStringAttribute (SkinAttribute::name);
    if (name == W::jackInput || name == W::jackOutput)
    {
        (name == W::jackInput ? m_jackInput : m_jackOutput) = ReadJack (m_services.skin, element);
        return;
    }

    // Pointing at the member lets one piece of code set up all six buttons, and comparing this
    // address later tells which one is being made.
    std::unique_ptr<QORDrawableButton>* slot = nullptr;
    if (name == W::GridInput)
        slot = &m_gridInput;
    else if (name == W::GridOutput)
        slot = &m_gridOutput;
    else if (name == W::controllersButton)
        slot = &m_controllersButton;
    else if (name == W::footswitchesButton)
        slot = &m_footswitchesButton;
    else if (name == W::midiButton)
        slot = &m_midiButton;
    else if (name == W::globalButton)
        slot = &m_globalButton;
    if (slot == nullptr)
        return;

    *slot = CreateQorDrawableButton (m_services.skin, &element, name, this, true);
    auto* button = slot->get();
    // The factory may return null. The member then stays empty, so code that uses these buttons
    // has to test them first.
    if (button == nullptr)
        return;

    // The cells share this radio group and parent, so choosing one of these buttons deselects the
    // chosen cell and the reverse.
    button->setClickingTogglesState (true);
    button->setRadioGroupId (selectionGroup);
    const bool gridEnd = slot == &m_gridInput || slot == &m_gridOutput;
    if (! gridEnd)
        button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // The grid ends and the controllers button get the same menu; the other three buttons have
    // none.
    if (gridEnd || slot == &m_controllersButton)
        button->SetContextMenu (g_menuGridSpecialContext, m_window.GetCommandManager());
    if (gridEnd)
    {
        // As with the cells, the grid also wants the raw mouse events of its two ends. Their
        // bounds are kept as they are at creation, because GetCableEndpoint starts and ends cables
        // at these rectangles.
        button->addMouseListener (this, false);
        (slot == &m_gridInput ? m_inputRect : m_outputRect) = button->getBounds();
    }
    addAndMakeVisible (*button);
}

// The border looks are stored in this object and are read even without a depot. Only the icons
// need the depot, so the check for it comes between the two loops.
void GridUnitContent::ReadBlockIcons (const juce::XmlElement& icons)
{
    for (auto* property : icons.getChildWithTagNameIterator (SkinElement::BlockProperty))
    {
        const auto name = property->getStringAttribute (SkinAttribute::name);
        if (name == W::emptyBlock)
            m_emptyBlock = Skin_ReadBlockBorders (m_services.skin, *property);
        else if (name == W::effectBlock)
            m_effectBlock = Skin_ReadBlockBorders (m_services.skin, *property);
    }

    if (m_services.depot == nullptr)
        return;
    for (auto* icon : icons.getChildWithTagNameIterator (SkinElement::BlockIcon))
    {
        using SkinReading::Image;
        auto images = std::make_unique<BLOCK_IMAGES>();
        images->name = icon->getStringAttribute (SkinAttribute::name);
        images->menuIcon = Image (m_services.skin, *icon, G::iconMenu);
        images->icon = Image (m_services.skin, *icon, G::icon);
        images->iconOver = Image (m_services.skin, *icon, G::iconOver);
        images->iconDown = Image (m_services.skin, *icon, G::iconDown);
        images->iconBypassed = Image (m_services.skin, *icon, G::iconBypassed);
        // release() gives the object up, so from here on the depot is responsible for deleting it.
        // Until then the unique_ptr frees it if reading an image throws.
        m_services.depot->AddBlockImage (images.release());
    }
}

void GridUnitContent::ReadCursorsAndOverlays (const juce::XmlElement& section)
{
    auto* depot = m_services.depot;
    if (depot == nullptr)
        return;

    if (auto* cursors = section.getChildByName (SkinElement::MouseCursors))
        for (auto* e : cursors->getChildWithTagNameIterator (SkinElement::Cursor))
        {
            const auto name = e->getStringAttribute (SkinAttribute::name);
            // The cursor is built before its name is tested; with an unknown name it is simply
            // destroyed at the end of the pass. The hot spot is the point of the image that counts
            // as the mouse position.
            auto made = std::make_unique<juce::MouseCursor> (SkinReading::Image (m_services.skin, *e, G::image),
                                                             SkinReading::Integer (*e, G::hotSpotX),
                                                             SkinReading::Integer (*e, G::hotSpotY));
            if (name == W::Move)
                depot->moveCursor = std::move (made);
            else if (name == W::Copy)
                depot->copyCursor = std::move (made);
            else if (name == W::Swap)
                depot->swapCursor = std::move (made);
            else if (name == W::NotAllowed)
                depot->notAllowedCursor = std::move (made);
        }

    if (auto* overlays = section.getChildByName (SkinElement::BlockOverlays))
        for (auto* e : overlays->getChildWithTagNameIterator (SkinElement::Overlay))
        {
            const auto name = e->getStringAttribute (SkinAttribute::name);
            // juce::Image shares its pixel data by reference count, so the assignments below do
            // not duplicate the pixels.
            const auto image = SkinReading::Image (m_services.skin, *e, G::image);
            if (name == W::xState)
                depot->xStateOverlay = image;
            else if (name == W::yState)
                depot->yStateOverlay = image;
            else if (name == W::warning)
                depot->warningOverlay = image;
        }
}

// Returns false and leaves bounds alone for anything that is not a real cell, grid ends included.
bool GridUnitContent::GetBoundsForBlock (int row, int column, juce::Rectangle<int>& bounds) const
{
    if (! GridLocation { row, column }.IsCell())
        return false;
    const auto& g = m_geometry;
    // With the grid at x 100, offset 5, block width 60 and spacing 10, column 2 starts at 100 + 5
    // + 2 * 70 = 245. Rows work the same way with the heights.
    bounds = { m_gridRect.getX() + g.offsetX + column * (g.blockWidth + g.spacingX),
               m_gridRect.getY() + g.offsetY + row * (g.blockHeight + g.spacingY), g.blockWidth, g.blockHeight };
    return true;
}

// Cells are added row by row, and each cell adds its input jack and then its output jack. Starting
// from empty arrays, a cell sits at row * columns + column, with its jacks at twice that index and
// the one after.
void GridUnitContent::CreateCells()
{
    for (int row = 0; row < GridLocation::rows; ++row)
        for (int column = 0; column < GridLocation::columns; ++column)
        {
            juce::Rectangle<int> bounds;
            GetBoundsForBlock (row, column, bounds);
            // The point carries the row in x and the column in y, the reverse of the usual screen
            // sense.
            juce::Point<int> location (row, column);
            auto* cell = m_cells.add (new Xj5BlockComponent (location, bounds, cellBorder, m_services.depot));
            cell->SetParentGrid (this);
            cell->SetBlockProperties (m_emptyBlock, m_effectBlock);
            cell->setClickingTogglesState (true);
            cell->setRadioGroupId (selectionGroup);
            cell->addListener (this);
            // The button listener above reports clicks; this one also lets the grid see the mouse
            // events on the cell. False leaves out events from the cell's children.
            cell->addMouseListener (this, false);
            addAndMakeVisible (cell);

            const auto cellBounds = cell->getBounds();
            const auto b = cellBorder;
            // One y serves both jacks and centres them on the cell. With a top of 100, a height of
            // 60 and a jack height of 15, integer division gives 7, so y is 100 + (30 - 7) = 123.
            const auto y = cellBounds.getY() + (int) (cellBounds.getHeight() * 0.5 - m_jackInput.jackHeight / 2);
            for (const bool input : { true, false })
            {
                const auto& look = input ? m_jackInput : m_jackOutput;
                auto* jack = m_jacks.add (new JackComponent (cell, input));
                jack->SetProperties (look);
                jack->setClickingTogglesState (true);
                // Jacks have a group of their own, so toggling one switches off the other jacks
                // but leaves the selected cell alone.
                jack->setRadioGroupId (jackGroup);
                jack->addListener (this);
                // Jacks are siblings of the cells, and cells added later would otherwise be drawn
                // over them where they overlap.
                jack->setAlwaysOnTop (true);
                // Centres the jack on the middle of the cell's border strip. With border 10 and
                // jack width 14, a left edge at 100 gives 100 + 5 - 7 = 98, and a right edge at
                // 200 gives 200 - 5 - 1 - 7 = 187. The extra 1 is there because getRight() lies
                // one past the last pixel.
                const auto x = input ? cellBounds.getX() + b / 2 - look.jackWidth / 2
                                     : cellBounds.getRight() - b / 2 - 1 - look.jackWidth / 2;
                jack->setBounds (x, y, look.jackWidth, look.jackHeight);
                addAndMakeVisible (jack);
            }
        }
}

// Gives the point where a cable touches a block or a grid end. On a false result the point is not
// usable: with a valid row but an invalid column, y has already been overwritten.
bool GridUnitContent::GetCableEndpoint (int row, int column, bool atEnd, juce::Point<int>& point) const
{
    if (row < 0 || row >= GridLocation::rows)
        return false;
    const auto& g = m_geometry;
    const auto placementY = g.offsetY + row * (g.blockHeight + g.spacingY);
    // In the default rounding mode nearbyint sends halves to the even neighbour: a height of 45
    // gives 22, a height of 47 gives 24.
    point.y = m_gridRect.getY() + placementY + (int) std::nearbyint (g.blockHeight / 2.0);
    // A cable leaves the grid input at its right edge and reaches the grid output at its left
    // edge, whatever atEnd says. The height still follows the row, so each row meets the widget at
    // its own level.
    if (column == GridLocation::inputColumn)
        point.x = m_inputRect.getRight();
    else if (column == GridLocation::outputColumn)
        point.x = m_outputRect.getX();
    else if (column >= 0 && column < GridLocation::columns)
    {
        // Must agree with GetBoundsForBlock, or cables would miss their blocks. A cable ends on
        // the left edge and starts from the right one: for a block at x 245 and 60 wide, that is
        // 245 and 305.
        const auto left = m_gridRect.getX() + g.offsetX + column * (g.blockWidth + g.spacingX);
        point.x = atEnd ? left : left + g.blockWidth;
    }
    else
        return false;
    return true;
}
