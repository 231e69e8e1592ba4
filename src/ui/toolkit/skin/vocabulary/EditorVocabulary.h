#pragma once

// The editor views' sections: the routing grid, the block editor and its page layouts.

// Attributes a view section carries on itself.
namespace SkinViewAttribute
{
    constexpr const char* background = "background";
    constexpr const char* positionX = "positionX";
    constexpr const char* positionY = "positionY";
} // namespace SkinViewAttribute

namespace SkinGridWidget
{
    constexpr const char* jackInput = "jackInput";
    constexpr const char* jackOutput = "jackOutput";
    constexpr const char* GridInput = "GridInput";
    constexpr const char* GridOutput = "GridOutput";
    constexpr const char* controllersButton = "controllersButton";
    constexpr const char* footswitchesButton = "footswitchesButton";
    constexpr const char* midiButton = "midiButton";
    constexpr const char* globalButton = "globalButton";

    // `BlockProperty` names.
    constexpr const char* emptyBlock = "empty-block";
    constexpr const char* effectBlock = "effect-block";

    // `Cursor` names.
    constexpr const char* Move = "Move";
    constexpr const char* Copy = "Copy";
    constexpr const char* Swap = "Swap";
    constexpr const char* NotAllowed = "NotAllowed";

    // `Overlay` names.
    constexpr const char* xState = "xState";
    constexpr const char* yState = "yState";
    constexpr const char* warning = "warning";
} // namespace SkinGridWidget

namespace SkinGridAttribute
{
    // The `Grid` element.
    constexpr const char* blockWidth = "blockWidth";
    constexpr const char* blockHeight = "blockHeight";
    constexpr const char* blockSpacingX = "blockSpacingX";
    constexpr const char* blockSpacingY = "blockSpacingY";
    constexpr const char* blockOffsetX = "blockOffsetX";
    constexpr const char* blockOffsetY = "blockOffsetY";
    constexpr const char* cableThickness = "cableThickness";
    constexpr const char* cableColor = "cableColor";
    constexpr const char* cableColorSelected = "cableColorSelected";
    constexpr const char* cableToolTip = "cableToolTip";

    // Jacks (spelt as the skins in use spell them).
    constexpr const char* colorHightlight = "colorHightlight";
    constexpr const char* colorHightlightOver = "colorHightlightOver";
    constexpr const char* colorSelected = "colorSelected";
    constexpr const char* strokeWidthHightlight = "strokeWidthHightlight";
    constexpr const char* strokeWidthHightlightOver = "strokeWidthHightlightOver";
    constexpr const char* strokeWidthSelected = "strokeWidthSelected";
    constexpr const char* imageMouseOver = "imageMouseOver";
    constexpr const char* imageSelected = "imageSelected";
    constexpr const char* imageMakeCable = "imageMakeCable";
    constexpr const char* imageBreakCable = "imageBreakCable";
    constexpr const char* tooltipNormal = "tooltipNormal";
    constexpr const char* tooltipSelected = "tooltipSelected";
    constexpr const char* tooltipMakeCable = "tooltipMakeCable";
    constexpr const char* tooltipBreakCable = "tooltipBreakCable";
    constexpr const char* jackWidth = "jackWidth";
    constexpr const char* jackHeight = "jackHeight";

    // `BlockProperty`.
    constexpr const char* borderWidth = "borderWidth";
    constexpr const char* borderColor = "borderColor";
    constexpr const char* borderWidthOver = "borderWidthOver";
    constexpr const char* borderColorOver = "borderColorOver";
    constexpr const char* borderWidthDown = "borderWidthDown";
    constexpr const char* borderColorDown = "borderColorDown";
    constexpr const char* borderWidthBypassed = "borderWidthBypassed";
    constexpr const char* borderColorBypassed = "borderColorBypassed";
    constexpr const char* bypassIcon = "bypassIcon";

    // `BlockIcon`.
    constexpr const char* iconMenu = "iconMenu";
    constexpr const char* icon = "icon";
    constexpr const char* iconOver = "iconOver";
    constexpr const char* iconDown = "iconDown";
    constexpr const char* iconBypassed = "iconBypassed";

    // `Cursor` and `Overlay`.
    constexpr const char* image = "image";
    constexpr const char* hotSpotX = "hotSpotX";
    constexpr const char* hotSpotY = "hotSpotY";
} // namespace SkinGridAttribute

namespace SkinEditorWidget
{
    constexpr const char* effectName = "effectName";
    constexpr const char* effectIcon = "effectIcon";
    constexpr const char* XYToggle = "XYToggle";
    constexpr const char* effectTypesDropDown = "effectTypesDropDown";
    constexpr const char* blocksLibraryDropDown = "blocksLibraryDropDown";
    constexpr const char* modifierLabel = "modifierLabel";
    constexpr const char* fileDropTarget = "fileDropTarget";
    constexpr const char* footswitchFunctionTitle = "footswitchFunctionTitle";
    constexpr const char* footswitchFunctionInfo = "footswitchFunctionInfo";
} // namespace SkinEditorWidget

namespace SkinEditorAttribute
{
    constexpr const char* borderWidth = "borderWidth";
    constexpr const char* borderColor = "borderColor";
    constexpr const char* labelText = "labelText";
    constexpr const char* colorLibraryMatch = "colorLibraryMatch";
    constexpr const char* colorLibraryChange = "colorLibraryChange";
    constexpr const char* color = "color";
} // namespace SkinEditorAttribute

// One `PageLayout` of the page layouts' section: the geometry of a page-layout name.
namespace SkinPageLayoutAttribute
{
    constexpr const char* name = "name";
    constexpr const char* background = "background";
    constexpr const char* backgroundX = "backgroundX";
    constexpr const char* backgroundY = "backgroundY";
    constexpr const char* parametersX = "parametersX";
    constexpr const char* parametersY = "parametersY";
    constexpr const char* parametersSpacingX = "parametersSpacingX";
    constexpr const char* parametersSpacingY = "parametersSpacingY";
    constexpr const char* mixerX = "mixerX";
    constexpr const char* mixerY = "mixerY";
    constexpr const char* mixerSpacingX = "mixerSpacingX";
    constexpr const char* mixerSpacingY = "mixerSpacingY";
    constexpr const char* monitor = "monitor";
    constexpr const char* monitorX = "monitorX";
    constexpr const char* monitorY = "monitorY";
    constexpr const char* graphGridRect = "graphGridRect";
    constexpr const char* graphGridLineColor = "graphGridLineColor";
    constexpr const char* graphLineColor = "graphLineColor";
    constexpr const char* graphLineThickness = "graphLineThickness";
    constexpr const char* graphCenterYZero = "graphCenterYZero";
} // namespace SkinPageLayoutAttribute
