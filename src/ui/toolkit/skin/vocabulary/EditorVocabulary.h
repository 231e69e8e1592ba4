/*
 * Defines the string keys for the editor's skin sections as compile-time constants, split into
 * namespaces by section and by whether a key belongs with widgets or with attributes. Keys shared
 * with the wider vocabulary are aliases of constants from SkinVocabulary.h, and the rest are
 * literals spelt out here. There is no state and nothing to initialise, but declaration order
 * counts where one namespace takes a key from another. The constants are plain character pointers,
 * so compare them by content: equal text need not have equal addresses.
 */
#pragma once

#include "ui/toolkit/skin/SkinVocabulary.h"

// The editor views' sections: the routing grid, the block editor and its page layouts.

// Attributes a view section carries on itself.
namespace SkinViewAttribute
{
    // An alias, not a second literal: a new spelling in SkinControlAttribute reaches this key and
    // SkinPageLayoutAttribute::background together.
    constexpr const char* background = SkinControlAttribute::background;
    constexpr const char* positionX = SkinControlAttribute::positionX;
    constexpr const char* positionY = SkinControlAttribute::positionY;
} // namespace SkinViewAttribute

namespace SkinGridWidget
{
    constexpr const char* jackInput = "jackInput";
    constexpr const char* jackOutput = "jackOutput";
    // The capital G is part of the key, unlike the lower-case start of the jack names, so the
    // casing must be kept when either pair is copied.
    constexpr const char* GridInput = "GridInput";
    constexpr const char* GridOutput = "GridOutput";
    constexpr const char* controllersButton = "controllersButton";
    constexpr const char* footswitchesButton = "footswitchesButton";
    constexpr const char* midiButton = "midiButton";
    constexpr const char* globalButton = "globalButton";

    // `BlockProperty` names.
    constexpr const char* emptyBlock = "empty-block";
    // A C++ identifier cannot contain a hyphen, so here the constant and its text differ:
    // effectBlock holds "effect-block". Searching skin data for the identifier will therefore not
    // find the key.
    constexpr const char* effectBlock = "effect-block";

    // `Cursor` names.
    constexpr const char* Move = "Move";
    // These cursor names start with a capital, unlike most widget names in this namespace; the
    // text is used exactly as written.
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
    // Width and height, like the spacing and offset keys after them, are separate keys per axis,
    // so a change to one axis leaves the other as it was.
    constexpr const char* blockHeight = "blockHeight";
    constexpr const char* blockSpacingX = "blockSpacingX";
    constexpr const char* blockSpacingY = "blockSpacingY";
    constexpr const char* blockOffsetX = "blockOffsetX";
    constexpr const char* blockOffsetY = "blockOffsetY";
    constexpr const char* cableThickness = "cableThickness";
    // The unselected colour has the bare name and the selected one adds a suffix, so cableColor is
    // also a prefix of cableColorSelected. Match whole keys, not beginnings.
    constexpr const char* cableColor = "cableColor";
    constexpr const char* cableColorSelected = "cableColorSelected";
    constexpr const char* cableToolTip = "cableToolTip";

    // Jacks (spelt as the skins in use spell them).
    constexpr const char* colorHightlight = "colorHightlight";
    // The extra "t" belongs to the key. SkinFactoryAttribute has a colorHighlight with the usual
    // spelling, which is a different string, so the two cannot stand in for each other.
    constexpr const char* colorHightlightOver = "colorHightlightOver";
    constexpr const char* colorSelected = "colorSelected";
    constexpr const char* strokeWidthHightlight = "strokeWidthHightlight";
    constexpr const char* strokeWidthHightlightOver = "strokeWidthHightlightOver";
    constexpr const char* strokeWidthSelected = "strokeWidthSelected";
    constexpr const char* imageMouseOver = "imageMouseOver";
    // The image keys and the tooltip keys run in parallel for the selected, make-cable and
    // break-cable cases. The remaining pair does not match by suffix: imageMouseOver has no
    // tooltip twin, and tooltipNormal has no image twin.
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
    // The colour comes from SkinChromeAttribute while borderWidth is a literal of this namespace,
    // so the two halves of the border are renamed in different places.
    constexpr const char* borderColor = SkinChromeAttribute::borderColor;
    // Width and colour each have a plain key plus Over, Down and Bypassed variants, which makes
    // eight border keys. A further state would need one key of each kind to keep the pairs
    // complete.
    constexpr const char* borderWidthOver = "borderWidthOver";
    constexpr const char* borderColorOver = "borderColorOver";
    constexpr const char* borderWidthDown = "borderWidthDown";
    constexpr const char* borderColorDown = "borderColorDown";
    constexpr const char* borderWidthBypassed = "borderWidthBypassed";
    constexpr const char* borderColorBypassed = "borderColorBypassed";
    // Not to be confused with iconBypassed below: the words are reversed and the two are separate
    // keys.
    constexpr const char* bypassIcon = "bypassIcon";

    // `BlockIcon`.
    constexpr const char* iconMenu = "iconMenu";
    // The plain key and its Over, Down and Bypassed variants follow the same suffixes as the
    // border keys; iconMenu stands outside that series.
    constexpr const char* icon = "icon";
    constexpr const char* iconOver = "iconOver";
    constexpr const char* iconDown = "iconDown";
    constexpr const char* iconBypassed = "iconBypassed";

    // `Cursor` and `Overlay`.
    constexpr const char* image = "image";
    // The hot spot is split into two keys, so code that needs the point has to read both.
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
    // SkinControlUnitWidget declares the same text as its own literal. Neither is an alias of the
    // other, so renaming one leaves the other unchanged.
    constexpr const char* fileDropTarget = "fileDropTarget";
    constexpr const char* footswitchFunctionTitle = "footswitchFunctionTitle";
    constexpr const char* footswitchFunctionInfo = "footswitchFunctionInfo";
} // namespace SkinEditorWidget

namespace SkinEditorAttribute
{
    // Taken from the grid's literal, which is why SkinGridAttribute must be declared before this
    // namespace. Renaming the grid's key also renames the editor's.
    constexpr const char* borderWidth = SkinGridAttribute::borderWidth;
    // Goes straight to SkinChromeAttribute, the same source the grid's borderColor uses, so both
    // keep one spelling.
    constexpr const char* borderColor = SkinChromeAttribute::borderColor;
    constexpr const char* labelText = SkinControlAttribute::labelText;
    constexpr const char* colorLibraryMatch = "colorLibraryMatch";
    constexpr const char* colorLibraryChange = "colorLibraryChange";
    // SkinControlUnitAttribute::color is an alias of the same constant, so a change in
    // SkinAttribute affects both sections.
    constexpr const char* color = SkinAttribute::color;
} // namespace SkinEditorAttribute

// One `PageLayout` of the page layouts' section: the geometry of a page-layout name.
namespace SkinPageLayoutAttribute
{
    constexpr const char* name = "name";
    constexpr const char* background = SkinControlAttribute::background;
    // The background's position has keys of its own here, backgroundX and backgroundY, rather than
    // the positionX and positionY that SkinViewAttribute takes from the shared vocabulary.
    constexpr const char* backgroundX = "backgroundX";
    constexpr const char* backgroundY = "backgroundY";
    constexpr const char* parametersX = "parametersX";
    constexpr const char* parametersY = "parametersY";
    // The parameters and the mixer each have the same four keys: a position and a spacing, both
    // per axis. Keep the two sets in step when adding to one.
    constexpr const char* parametersSpacingX = "parametersSpacingX";
    constexpr const char* parametersSpacingY = "parametersSpacingY";
    constexpr const char* mixerX = "mixerX";
    constexpr const char* mixerY = "mixerY";
    constexpr const char* mixerSpacingX = "mixerSpacingX";
    constexpr const char* mixerSpacingY = "mixerSpacingY";
    // The bare monitor key is also the beginning of monitorX and monitorY, so a prefix match would
    // confuse the three.
    constexpr const char* monitor = "monitor";
    constexpr const char* monitorX = "monitorX";
    constexpr const char* monitorY = "monitorY";
    // One key names the whole rectangle, in contrast to the positions above, which are split into
    // X and Y keys.
    constexpr const char* graphGridRect = "graphGridRect";
    constexpr const char* graphGridLineColor = "graphGridLineColor";
    constexpr const char* graphLineColor = "graphLineColor";
    constexpr const char* graphLineThickness = "graphLineThickness";
    constexpr const char* graphCenterYZero = "graphCenterYZero";
} // namespace SkinPageLayoutAttribute

// The overlay dialogs: the size of their background, the visible box and its title.
namespace SkinOverlayAttribute
{
    // The title keys that point at SkinSlotDialogAttribute keep the overlay dialogs and the slot
    // dialog on one spelling. Replacing an alias with a literal would let the two drift apart.
    constexpr const char* titleBarBounds = SkinSlotDialogAttribute::titleBarBounds;
    // A literal of its own beside the aliases, and distinct from titleFont, which lacks "Bar".
    constexpr const char* titleBarFont = "titleBarFont";
    constexpr const char* titleFont = SkinSlotDialogAttribute::titleFont;
    constexpr const char* titleFontSize = SkinSlotDialogAttribute::titleFontSize;
    constexpr const char* titleFontColor = SkinSlotDialogAttribute::titleFontColor;
    constexpr const char* titleString = SkinSlotDialogAttribute::titleString;
    constexpr const char* textFont = SkinChromeAttribute::textFont;
    // SkinDialogAttribute has a textFontColor too, but as an independent literal, so a rename in
    // SkinChromeAttribute reaches this key and not that one.
    constexpr const char* textFontColor = SkinChromeAttribute::textFontColor;
    constexpr const char* string = "string";
    // The capital C is part of the text, although the other keys written out as literals in this
    // namespace start in lower case.
    constexpr const char* Close = "Close";
} // namespace SkinOverlayAttribute

// The front-panel strip.
namespace SkinControlUnitWidget
{
    constexpr const char* logoButton = "logoButton";
    constexpr const char* midiInLed = "midiInLed";
    constexpr const char* midiOutLed = "midiOutLed";
    constexpr const char* editLed = "editLed";
    constexpr const char* tempoLed = "tempoLed";
    constexpr const char* tunerButton = "tunerButton";
    constexpr const char* tempoButton = "tempoButton";
    constexpr const char* tempoField = "tempoField";
    constexpr const char* tempoDropDown = "tempoDropDown";
    constexpr const char* cpuField = "cpuField";
    constexpr const char* cpuMeter = "cpuMeter";
    constexpr const char* importButton = "importButton";
    constexpr const char* bankButton = "bankButton";
    constexpr const char* bankUpButton = "bankUpButton";
    constexpr const char* bankDownButton = "bankDownButton";
    constexpr const char* bankNumber = "bankNumber";
    constexpr const char* presetName = "presetName";
    constexpr const char* presetSource = "presetSource";
    constexpr const char* presetAmps = "presetAmps";
    constexpr const char* editLabel = "editLabel";
    constexpr const char* sceneLabel = "sceneLabel";
    constexpr const char* presetLabel = "presetLabel";
    constexpr const char* sceneArrow = "sceneArrow";
    // The numbers start at 1, so a zero-based index needs one added: index 0 belongs to
    // sceneButton1 and index 7 to sceneButton8.
    constexpr const char* sceneButton1 = "sceneButton1";
    constexpr const char* sceneButton2 = "sceneButton2";
    constexpr const char* sceneButton3 = "sceneButton3";
    constexpr const char* sceneButton4 = "sceneButton4";
    constexpr const char* sceneButton5 = "sceneButton5";
    constexpr const char* sceneButton6 = "sceneButton6";
    constexpr const char* sceneButton7 = "sceneButton7";
    constexpr const char* sceneButton8 = "sceneButton8";
    // Numbered from 1 to 8 like the scene buttons, so the same shift applies: index 2 belongs to
    // presetButton3.
    constexpr const char* presetButton1 = "presetButton1";
    constexpr const char* presetButton2 = "presetButton2";
    constexpr const char* presetButton3 = "presetButton3";
    constexpr const char* presetButton4 = "presetButton4";
    constexpr const char* presetButton5 = "presetButton5";
    constexpr const char* presetButton6 = "presetButton6";
    constexpr const char* presetButton7 = "presetButton7";
    constexpr const char* presetButton8 = "presetButton8";
    constexpr const char* saveButton = "saveButton";
    // saveButton and saveMenuButton are separate widgets' names, and neither is a prefix of the
    // other.
    constexpr const char* saveMenuButton = "saveMenuButton";
    constexpr const char* snapshotButton = "snapshotButton";
    constexpr const char* snapshotBubble = "snapshotBubble";
    constexpr const char* fileDropTarget = "fileDropTarget";
} // namespace SkinControlUnitWidget

namespace SkinControlUnitAttribute
{
    // This key and the next come from SkinBubbleMessage, so the strip's bubble settings keep the
    // spelling used there.
    constexpr const char* fontBold = SkinBubbleMessage::fontBold;
    constexpr const char* bubblePopTime = SkinBubbleMessage::bubblePopTime;
    constexpr const char* color = SkinAttribute::color;
} // namespace SkinControlUnitAttribute

namespace SkinTunerAttribute
{
    // The note box and the string box share one pattern of four keys: bounds, font, font size and
    // font colour. The centre box has just bounds and a colour.
    constexpr const char* noteBoxBounds = "noteBoxBounds";
    constexpr const char* noteBoxFont = "noteBoxFont";
    constexpr const char* noteBoxFontSize = "noteBoxFontSize";
    constexpr const char* noteBoxFontColor = "noteBoxFontColor";
    constexpr const char* stringBoxBounds = "stringBoxBounds";
    constexpr const char* stringBoxFont = "stringBoxFont";
    constexpr const char* stringBoxFontSize = "stringBoxFontSize";
    constexpr const char* stringBoxFontColor = "stringBoxFontColor";
    constexpr const char* centerBoxBounds = "centerBoxBounds";
    constexpr const char* centerBoxColor = "centerBoxColor";
    // The cents have keys for a vertical position, a width and a height, but none for a horizontal
    // position; the horizontal layout is expressed by this spacing.
    constexpr const char* xSpacingBetweenCents = "xSpacingBetweenCents";
    constexpr const char* centY = "centY";
    constexpr const char* centWidth = "centWidth";
    constexpr const char* centHeight = "centHeight";
    // Each marker is described by four corner keys plus one colour, and the sharp set mirrors the
    // flat set name for name. "Btm" is part of the key and must not be written out.
    constexpr const char* flatMarkerTopLeft = "flatMarkerTopLeft";
    constexpr const char* flatMarkerBtmLeft = "flatMarkerBtmLeft";
    constexpr const char* flatMarkerTopRight = "flatMarkerTopRight";
    constexpr const char* flatMarkerBtmRight = "flatMarkerBtmRight";
    constexpr const char* flatColor = "flatColor";
    constexpr const char* sharpMarkerTopLeft = "sharpMarkerTopLeft";
    constexpr const char* sharpMarkerBtmLeft = "sharpMarkerBtmLeft";
    constexpr const char* sharpMarkerTopRight = "sharpMarkerTopRight";
    constexpr const char* sharpMarkerBtmRight = "sharpMarkerBtmRight";
    constexpr const char* sharpColor = "sharpColor";
} // namespace SkinTunerAttribute

namespace SkinLibraryNameWidget
{
    // These names use the short "Btn" and a capital first letter, unlike saveButton in the
    // front-panel strip, so the two save keys are not interchangeable.
    constexpr const char* SaveBtn = "SaveBtn";
    constexpr const char* CancelBtn = "CancelBtn";
    constexpr const char* editBox = "editBox";
    constexpr const char* description = "description";
} // namespace SkinLibraryNameWidget

// The footswitch editor: its `Grid` geometry, its two texts and its mode switch.
namespace SkinFootswitchAttribute
{
    constexpr const char* controlSpacingX = "controlSpacingX";
    constexpr const char* controlSpacingY = "controlSpacingY";
    // The block label and the global label have matching sets of eight keys: two for size, two for
    // offset, three for font, and one for justification. A key added to one set usually calls for
    // its twin in the other.
    constexpr const char* blockLabelWidth = "blockLabelWidth";
    constexpr const char* blockLabelHeight = "blockLabelHeight";
    constexpr const char* blockLabelOffsetX = "blockLabelOffsetX";
    constexpr const char* blockLabelOffsetY = "blockLabelOffsetY";
    constexpr const char* blockLabelFont = "blockLabelFont";
    constexpr const char* blockLabelFontSize = "blockLabelFontSize";
    constexpr const char* blockLabelFontColor = "blockLabelFontColor";
    constexpr const char* blockLabelJustify = "blockLabelJustify";
    constexpr const char* globalLabelWidth = "globalLabelWidth";
    constexpr const char* globalLabelHeight = "globalLabelHeight";
    constexpr const char* globalLabelOffsetX = "globalLabelOffsetX";
    constexpr const char* globalLabelOffsetY = "globalLabelOffsetY";
    constexpr const char* globalLabelFont = "globalLabelFont";
    constexpr const char* globalLabelFontSize = "globalLabelFontSize";
    constexpr const char* globalLabelFontColor = "globalLabelFontColor";
    constexpr const char* globalLabelJustify = "globalLabelJustify";
    constexpr const char* globalBtnOffsetX = "globalBtnOffsetX";
    constexpr const char* globalBtnOffsetY = "globalBtnOffsetY";
    // This is a complete key and also the start of globalBtnDown, globalBtnOver and the two offset
    // keys, so it has to be matched as a whole.
    constexpr const char* globalBtn = "globalBtn";
    constexpr const char* globalBtnDown = "globalBtnDown";
    constexpr const char* globalBtnOver = "globalBtnOver";
    // The preset and global modes each have their own offset pair for the switch, so moving it in
    // one mode does not move it in the other.
    constexpr const char* presetModeSwitchOffsetX = "presetModeSwitchOffsetX";
    constexpr const char* presetModeSwitchOffsetY = "presetModeSwitchOffsetY";
    constexpr const char* globalModeSwitchOffsetX = "globalModeSwitchOffsetX";
    constexpr const char* globalModeSwitchOffsetY = "globalModeSwitchOffsetY";
    constexpr const char* overlay1 = "overlay1";
    constexpr const char* overlay2 = "overlay2";
    // The alpha keys differ by active and inactive state and not by overlay number, so this
    // vocabulary has no separate alpha for overlay1 and overlay2.
    constexpr const char* overlayAlphaActive = "overlayAlphaActive";
    constexpr const char* overlayAlphaInactive = "overlayAlphaInactive";
    constexpr const char* fontColorOver = "fontColorOver";
    constexpr const char* textOver = "textOver";
    constexpr const char* justify = "justify";
    constexpr const char* title = "title";
    constexpr const char* info = "info";
} // namespace SkinFootswitchAttribute

// The sequencer dialog's stage geometry.
namespace SkinSequencerAttribute
{
    // The slider has a start position on both axes but an offset on X alone.
    constexpr const char* sliderPositionX = "sliderPositionX";
    constexpr const char* sliderPositionY = "sliderPositionY";
    constexpr const char* sliderXOffset = "sliderXOffset";
    // Even and odd fields have separate start positions, while fieldXOffset carries no such split
    // and is a single key for both.
    constexpr const char* fieldEvenPositionX = "fieldEvenPositionX";
    constexpr const char* fieldEvenPositionY = "fieldEvenPositionY";
    constexpr const char* fieldOddPositionX = "fieldOddPositionX";
    constexpr const char* fieldOddPositionY = "fieldOddPositionY";
    constexpr const char* fieldXOffset = "fieldXOffset";
} // namespace SkinSequencerAttribute
