/*
 * Holds the fixed words with which skin descriptions, layout descriptions and archive entries are
 * searched, and a few fixed values that go with them. A typical reader finds a section by its tag,
 * then a widget in it by its name, then reads attributes from that widget, taking each word from
 * the namespace for that level. The words are plain pointers to text: compare them through a JUCE
 * string type, since == between two of them compares addresses. Being constexpr at namespace scope
 * they have internal linkage, so many sources can include them without clashing definitions.
 */
#pragma once

// The words of the skin: archive entries, section tags, element and attribute names, spelt exactly as the
// readers look them up (misspellings included: skins in use are written so). The resource generator writes
// the embedded skin from the same names. Each reader adds the names it reads; the views of each area keep theirs
// in a header of their own under vocabulary/, where a word already named here stands for that name.

namespace SkinAsset
{
    // Entries of the resource archive that the program looks for by name.
    constexpr const char* componentsXml = "__components.xml";
    // The two leading underscores are part of the entry name, and the identifier leaves them out.
    constexpr const char* blockLayoutXml = "__block_layout.xml";
    // The identifier is shorter than the text, which also contains "release". If the name is
    // turned into a key by Skin_ImageKey, every character and its case counts, so text and archive
    // entry have to change together.
    constexpr const char* missingImageFileName = "missing_image_release.png";
    constexpr const char* missingFontFileName = "_missing_font.stf";

    // The typefaces of the embedded skin.
    constexpr const char* sansFont = "xj5-sans.stf";
    // The style words in these file names are only for people. ReadSkinTypeface takes bold and
    // italic from two flag bytes inside the entry, so renaming a file or pointing a constant at
    // another one does not change the style a face declares.
    constexpr const char* sansBoldFont = "xj5-sans-bold.stf";
    constexpr const char* sansItalicFont = "xj5-sans-italic.stf";
    constexpr const char* sansBoldItalicFont = "xj5-sans-bold-italic.stf";
    // 214 is 0xd6, below the surrogate range, so the typeface stream holds this character as a
    // single 16-bit unit. The constant below is an int: convert it to a character before drawing,
    // because juce::String (214) would be the three digits.
    constexpr const char* symbolFont = "xj5-symbols.stf"; // character 214 is a down-pointing triangle

    // The symbol typeface's character that draws the down-pointing triangle of menus and drop-downs.
    constexpr int symbolDownTriangle = 214;

    // The archive name the embedded skin description names in its `skin` attribute.
    constexpr const char* embeddedArchiveName = "resources.zip";
} // namespace SkinAsset

namespace SkinEngine
{
    // The engine version that the embedded skin description declares and the program requires.
    constexpr double requiredVersion = 2.0;
    // The dot belongs to the suffix, so append it to a bare name as it is. The wildcard on the
    // next line repeats the same ending by hand; change both together or files written with one
    // will not be listed by the other.
    constexpr const char* documentSuffix = ".skdml";
    constexpr const char* documentWildcard = "*.skdml";
    constexpr const char* skinFileWildcard = "*.vosky";
    constexpr const char* skinsFolder = "Skins";
} // namespace SkinEngine

namespace SkinRoot
{
    // Skin_FindSection searches the children of whatever element it is given and does not look at
    // that element's own tag, so checking the root against this word is left to the caller.
    constexpr const char* tag = "SKIN";
    constexpr const char* name = "name";
    constexpr const char* version = "version";
    constexpr const char* author = "author";
    // Not the same as `version` above, which is a separate attribute. Read as a real, "2" and
    // "2.0" both give exactly the value of SkinEngine::requiredVersion, since 2 has an exact
    // binary form.
    constexpr const char* skinEngineVersion = "skinEngineVersion";
    // Differs from the root tag only in case, but it names an attribute of the root, not an
    // element.
    constexpr const char* skin = "skin";
} // namespace SkinRoot

// Section tags, children of the root; compared without regard to case.
namespace SkinSection
{
    // Skin_FindSection ignores case and returns the first match. A new tag must therefore differ
    // from the others by more than its capitals, or the section that comes later in the document
    // can never be reached.
    constexpr const char* TitlebarSkin = "TitlebarSkin";
    constexpr const char* MenuBarSkin = "MenuBarSkin";
    // The tag has a hyphen that a C++ identifier cannot carry. It is also not covered by a search
    // for MenuBarSkin, because the whole tag is compared and not its ending.
    constexpr const char* BkmMenuBarSkin = "Bkm-MenuBarSkin";
    constexpr const char* PopupMenuSkin = "PopupMenuSkin";
    constexpr const char* AlertWindowSkin = "AlertWindowSkin";
    constexpr const char* TooltipSkin = "TooltipSkin";
    constexpr const char* ScrollbarSkin = "ScrollbarSkin";
    constexpr const char* TableHeaderSkin = "TableHeaderSkin";
    constexpr const char* PauseModeBubbleMsgSkin = "PauseModeBubbleMsgSkin";
    // The tags share no common ending: some end in Skin, others in Dialog, Dlg or Window, and some
    // in none of these. Take the constant instead of building a tag from a control's name.
    constexpr const char* PickerWindow = "PickerWindow";
    constexpr const char* ColorFilterMenu = "ColorFilterMenu";
    constexpr const char* GenericDialog = "GenericDialog";
    constexpr const char* PresetList = "PresetList";
    constexpr const char* BankManagerList = "BankManagerList";
    constexpr const char* BrowserList = "BrowserList";
    constexpr const char* BrowserDialog = "BrowserDialog";
    constexpr const char* CabEasySetupDialog = "CabEasySetupDialog";
    constexpr const char* SavePresetBundleDlg = "SavePresetBundleDlg";
    constexpr const char* ModifierDialogSkin = "ModifierDialogSkin";
    constexpr const char* TunerDialog = "TunerDialog";
    constexpr const char* PreferencesDialog = "PreferencesDialog";
    // The preferences pages are sections beside PreferencesDialog, not inside it. Skin_FindSection
    // does not descend into sections, so a page nested under the dialog's element would not be
    // found from the root.
    constexpr const char* PreferencesGeneral = "PreferencesGeneral";
    constexpr const char* PreferencesWorkspace = "PreferencesWorkspace";
    constexpr const char* PreferencesCache = "PreferencesCache";
    constexpr const char* PreferencesPrompts = "PreferencesPrompts";
    constexpr const char* BlockLibraryNameDialog = "BlockLibraryNameDialog";
    constexpr const char* SequencerDialog = "SequencerDialog";
    constexpr const char* PauseCommunicationMode = "PauseCommunicationMode";
    constexpr const char* RawPresetThreadDlg = "RawPresetThreadDlg";
    // Written "Brek" in this tag and the next, in the text as well as in the identifier, so a
    // search of the sources for "Break" finds neither.
    constexpr const char* BrekChangeDlg = "BrekChangeDlg";
    constexpr const char* BrekChangeDetailsComponent = "BrekChangeDetailsComponent";
    constexpr const char* AutoUpdateSkin = "AutoUpdateSkin";
    constexpr const char* ControlUnitSkin = "ControlUnitSkin";
    constexpr const char* GridUnitSkin = "GridUnitSkin";
    // An example of the whole path: Skin_FindSection with this tag gives the section,
    // Skin_FindWidget with SkinControlWidget::knob gives the widget in it, and the words of
    // SkinControlAttribute are then read from that widget.
    constexpr const char* GenericControls = "GenericControls";
    // The section tag; the widgets inside are named XYToggle and XYToggleArrow. The three begin
    // alike but are compared whole, so one cannot stand in for another.
    constexpr const char* XYToggleControl = "XYToggleControl";
    constexpr const char* EffectEditorSkin = "EffectEditorSkin";
    constexpr const char* FootswitchGrid = "FootswitchGrid";
    constexpr const char* PageLayouts = "PageLayouts";
} // namespace SkinSection

// Child elements of sections.
namespace SkinElement
{
    constexpr const char* Widget = "Widget";
    // Skin_FindWidget visits only elements tagged exactly Widget. An element with this tag is
    // never returned by it, whatever its name, and needs a look-up of its own.
    constexpr const char* PaginationWidget = "PaginationWidget";
    constexpr const char* Grid = "Grid";
    constexpr const char* BlockIcons = "BlockIcons";
    // One letter away from the tag above. Mixing up the plural and the singular still compiles and
    // shows only at run time, as an element that is not found.
    constexpr const char* BlockIcon = "BlockIcon";
    constexpr const char* MouseCursors = "MouseCursors";
    constexpr const char* Cursor = "Cursor";
    constexpr const char* BlockOverlays = "BlockOverlays";
    // An element tag. SkinWidgetAttribute::overlay, in lower case, is an attribute, and the two
    // cannot be exchanged.
    constexpr const char* Overlay = "Overlay";
    constexpr const char* BlockProperty = "BlockProperty";
    constexpr const char* DipSwitchProperty = "DipSwitchProperty";
    // The singular of the section tag PageLayouts. Both are compared as whole words, so the plural
    // does not match here.
    constexpr const char* PageLayout = "PageLayout";
} // namespace SkinElement

// Attribute names, compared exactly.
namespace SkinAttribute
{
    // The word Skin_FindWidget reads from each Widget. It compares the value with case included,
    // unlike the section tags, and takes the first match, so a second widget of the same name in a
    // section is never reached by it.
    constexpr const char* name = "name"; // of a Widget: which control it describes
    // There is no "n" before the "d", and the text must stay so for skins in use.
    // SkinControlAttribute::backgroundBounds, with the "n", is a different attribute. Using one
    // for the other raises no error: the reader finds nothing and quietly returns its fallback.
    constexpr const char* backgroudBounds = "backgroudBounds";
    constexpr const char* dlgBounds = "dlgBounds";
    constexpr const char* backgroundColor = "backgroundColor";
    constexpr const char* dlgColor = "dlgColor";
    constexpr const char* color = "color"; // a colour, wherever a section or widget has a single one

    // Shared by several widgets.
    constexpr const char* windowBounds = "windowBounds";
    constexpr const char* width = "width";
    constexpr const char* height = "height";
    constexpr const char* centerStripeWidth = "centerStripeWidth";
    constexpr const char* centerDotWidth = "centerDotWidth";
    constexpr const char* centerDotHeight = "centerDotHeight";
    constexpr const char* vertical = "vertical";
    constexpr const char* defaultPosition = "defaultPosition";
    // One of three spellings for similar words: backgroundColor above, clrBackground here and
    // SkinWidgetAttribute::colorBackground further down. They are separate attributes, so check
    // which one a section or widget really carries before choosing.
    constexpr const char* clrBackground = "clrBackground";
    constexpr const char* clrCenterStripe = "clrCenterStripe";
    constexpr const char* clrCenterDot = "clrCenterDot";
} // namespace SkinAttribute

// The generic controls' attributes, compared exactly.
namespace SkinControlAttribute
{
    // Nothing in these lists records the type of a value; the caller sets it by choosing a
    // Skin_Read function. A wrong choice is not reported: "10,20,30,40" read as an integer gives
    // 10, because parsing stops at the first comma.
    constexpr const char* orientation = "orientation";
    constexpr const char* knob = "knob";
    constexpr const char* background = "background";
    constexpr const char* fieldBackground = "fieldBackground";
    // The unmarked form is the attribute on the next line, without "On". There is no fallback from
    // one to the other inside the Skin_Read functions; a caller that wants that has to pass the
    // one as the other's fallback.
    constexpr const char* backgroundModifierOn = "backgroundModifierOn";
    constexpr const char* backgroundModifier = "backgroundModifier";
    constexpr const char* positionBackgroundX = "positionBackgroundX";
    constexpr const char* positionBackgroundY = "positionBackgroundY";
    constexpr const char* knobX = "knobX";
    constexpr const char* knobY = "knobY";
    constexpr const char* knobMinPosition = "knobMinPosition";
    constexpr const char* knobMaxPosition = "knobMaxPosition";
    constexpr const char* controlWidth = "controlWidth";
    constexpr const char* controlHeight = "controlHeight";
    // Independent of controlWidth and controlHeight. When this attribute is absent,
    // Skin_ReadInteger gives the caller's fallback, 0 by default, and not the value of
    // controlWidth.
    constexpr const char* controlWidthNoUnits = "controlWidthNoUnits";
    constexpr const char* controlHeightNoUnits = "controlHeightNoUnits";
    constexpr const char* labelTextRect = "labelTextRect";
    constexpr const char* labelFont = "labelFont";
    constexpr const char* labelFontColor = "labelFontColor";
    constexpr const char* labelFontSize = "labelFontSize";
    // Read with Skin_ReadJustification, the value must be the number of the flags: "36" is
    // horizontally centred (4) plus vertically centred (32). A word such as "centred" begins with
    // no digit and reads as 0.
    constexpr const char* labelTextJustify = "labelTextJustify";
    // The word order is not uniform: fieldPositionX here and imagePositionX below, but
    // positionBackgroundX above and positionBtnX further down. A name put together from a part and
    // an axis may therefore match nothing.
    constexpr const char* fieldPositionX = "fieldPositionX";
    constexpr const char* fieldPositionY = "fieldPositionY";
    constexpr const char* fieldWidth = "fieldWidth";
    constexpr const char* fieldHeight = "fieldHeight";
    constexpr const char* fieldTextRect = "fieldTextRect";
    constexpr const char* fieldFont = "fieldFont";
    constexpr const char* fieldFontColor = "fieldFontColor";
    constexpr const char* fieldFontColorOver = "fieldFontColorOver";
    constexpr const char* fieldFontSize = "fieldFontSize";
    constexpr const char* fieldTextJustify = "fieldTextJustify";
    constexpr const char* backgroundRect = "backgroundRect";
    constexpr const char* knobBase = "knobBase";
    constexpr const char* knobBaseRect = "knobBaseRect";
    constexpr const char* knobTop = "knobTop";
    constexpr const char* knobTopRect = "knobTopRect";
    constexpr const char* knobTopModifier = "knobTopModifier";
    constexpr const char* modifierRect = "modifierRect";
    constexpr const char* globalMixImageUp = "globalMixImageUp";
    constexpr const char* globalMixImageDown = "globalMixImageDown";
    constexpr const char* globalMixImageOver = "globalMixImageOver";
    constexpr const char* globalMixRect = "globalMixRect";
    constexpr const char* fieldMinHorzScaling = "fieldMinHorzScaling";
    constexpr const char* direction = "direction";
    constexpr const char* imageOn = "imageOn";
    constexpr const char* imageOff = "imageOff";
    constexpr const char* imagePositionX = "imagePositionX";
    constexpr const char* imagePositionY = "imagePositionY";
    constexpr const char* unitFont = "unitFont";
    constexpr const char* unitFontColor = "unitFontColor";
    constexpr const char* unitFontSize = "unitFontSize";
    constexpr const char* unitTextRect = "unitTextRect";
    constexpr const char* imageWidth = "imageWidth";
    constexpr const char* imageHeight = "imageHeight";
    constexpr const char* positionX = "positionX";
    constexpr const char* positionY = "positionY";
    constexpr const char* labelTextJustify1 = "labelTextJustify1";
    // Ends in Scale, while fieldMinHorzScaling and SkinWidgetAttribute::minHorzScaling end in
    // Scaling. All three are separate attributes.
    constexpr const char* minHorzScale = "minHorzScale";
    // Spelt with the "n" here, unlike SkinAttribute::backgroudBounds, and separate from
    // backgroundRect above.
    constexpr const char* backgroundBounds = "backgroundBounds";
    constexpr const char* groupLinesPointUp = "groupLinesPointUp";
    constexpr const char* groupLinesColor = "groupLinesColor";
    constexpr const char* groupLinesWidth = "groupLinesWidth";
    constexpr const char* sliderBtn = "sliderBtn";
    // Three forms per button: the bare name, then On, then Over. The bare name is a complete
    // attribute and not a prefix to be extended by the reader, so each form is looked up by
    // itself.
    constexpr const char* buttonModifier = "buttonModifier";
    constexpr const char* buttonModifierOn = "buttonModifierOn";
    constexpr const char* buttonModifierOver = "buttonModifierOver";
    constexpr const char* buttonAdd = "buttonAdd";
    constexpr const char* buttonAddOn = "buttonAddOn";
    constexpr const char* buttonAddOver = "buttonAddOver";
    constexpr const char* buttonUp = "buttonUp";
    constexpr const char* buttonUpOn = "buttonUpOn";
    constexpr const char* buttonUpOver = "buttonUpOver";
    constexpr const char* buttonDown = "buttonDown";
    constexpr const char* buttonDownOn = "buttonDownOn";
    constexpr const char* buttonDownOver = "buttonDownOver";
    constexpr const char* fieldBackgroundSmall = "fieldBackgroundSmall";
    constexpr const char* fieldBackgroundLarge = "fieldBackgroundLarge";
    constexpr const char* fieldBackgroundHuge = "fieldBackgroundHuge";
    constexpr const char* labelAboveTextJustify = "labelAboveTextJustify";
    constexpr const char* labelBelowTextJustify = "labelBelowTextJustify";
    constexpr const char* labelLeftTextJustify = "labelLeftTextJustify";
    constexpr const char* fieldFontItalic = "fieldFontItalic";
    constexpr const char* offsetXBtnsFromField = "offsetXBtnsFromField";
    // The axis leads here, while the line above has it in the middle.
    // SkinChromeAttribute::yOffsetImage follows this form.
    constexpr const char* yOffsetField = "yOffsetField";
    constexpr const char* yOffsetLabel = "yOffsetLabel";
    constexpr const char* imageModifierOn = "imageModifierOn";
    constexpr const char* imageModifierOff = "imageModifierOff";
    constexpr const char* imageRect = "imageRect";
    constexpr const char* positionModX = "positionModX";
    constexpr const char* positionModY = "positionModY";
    constexpr const char* fillColor = "fillColor";
    constexpr const char* labelFontColorOver = "labelFontColorOver";
    constexpr const char* labelFontColorDown = "labelFontColorDown";
    constexpr const char* labelFontColorActive = "labelFontColorActive";
    // Numbered from 1 and distinct from the plain labelTextRect. The matching labelTextJustify1
    // stands further up, apart from labelTextJustify2 below.
    constexpr const char* labelTextRect1 = "labelTextRect1";
    constexpr const char* labelTextRect2 = "labelTextRect2";
    constexpr const char* labelTextJustify2 = "labelTextJustify2";
    constexpr const char* onLabelRect = "onLabelRect";
    constexpr const char* onLabelJustify = "onLabelJustify";
    constexpr const char* onLabelFont = "onLabelFont";
    constexpr const char* onLabelFontSize = "onLabelFontSize";
    constexpr const char* onLabelFontColor = "onLabelFontColor";
    constexpr const char* onLabelText = "onLabelText";
    constexpr const char* offLabelRect = "offLabelRect";
    constexpr const char* offLabelJustify = "offLabelJustify";
    constexpr const char* offLabelFont = "offLabelFont";
    constexpr const char* offLabelFontSize = "offLabelFontSize";
    constexpr const char* offLabelFontColor = "offLabelFontColor";
    constexpr const char* offLabelText = "offLabelText";
    // Shortened to "Mod", while imageModifierOn and imageModifierOff write the word in full.
    constexpr const char* knobModOn = "knobModOn";
    constexpr const char* knobModOff = "knobModOff";
    constexpr const char* trackMinPosition = "trackMinPosition";
    constexpr const char* trackMaxPosition = "trackMaxPosition";
    constexpr const char* knobCenter = "knobCenter";
    constexpr const char* sublabelTextRect = "sublabelTextRect";
    constexpr const char* sublabelFont = "sublabelFont";
    constexpr const char* sublabelFontColor = "sublabelFontColor";
    constexpr const char* sublabelFontColorOver = "sublabelFontColorOver";
    constexpr const char* sublabelFontSize = "sublabelFontSize";
    constexpr const char* sublabelTextJustify = "sublabelTextJustify";
    constexpr const char* sublabelOffset = "sublabelOffset";
    constexpr const char* toggleMode = "toggleMode";
    constexpr const char* useFocusRect = "useFocusRect";
    constexpr const char* buttonCornerSize = "buttonCornerSize";
    constexpr const char* borderThickness = "borderThickness";
    constexpr const char* borderNormalColor = "borderNormalColor";
    constexpr const char* borderOverColor = "borderOverColor";
    constexpr const char* borderDownColor = "borderDownColor";
    // Normal, Over and Down each have a gradient word and two colours. The state stands in the
    // middle, as in fillOverColor1, whereas labelFontColorOver has it at the end, so a state's
    // names cannot be formed by adding a suffix.
    constexpr const char* fillNormalGradient = "fillNormalGradient";
    constexpr const char* fillOverGradient = "fillOverGradient";
    constexpr const char* fillDownGradient = "fillDownGradient";
    constexpr const char* fillNormalColor1 = "fillNormalColor1";
    constexpr const char* fillOverColor1 = "fillOverColor1";
    constexpr const char* fillDownColor1 = "fillDownColor1";
    constexpr const char* fillNormalColor2 = "fillNormalColor2";
    constexpr const char* fillOverColor2 = "fillOverColor2";
    constexpr const char* fillDownColor2 = "fillDownColor2";
    constexpr const char* labelNormalColor = "labelNormalColor";
    constexpr const char* labelOverColor = "labelOverColor";
    constexpr const char* labelDownColor = "labelDownColor";
    constexpr const char* labelText = "labelText";
    constexpr const char* labelJustify = "labelJustify";
    // Opacity and alpha are two sets of words: this one goes with Normal and Down, useAlpha with
    // Enabled and Disabled. SkinWidgetAttribute adds `alpha` and `disabledOpacity`, which belong
    // to neither set by name.
    constexpr const char* useOpacity = "useOpacity";
    constexpr const char* opacityNormal = "opacityNormal";
    constexpr const char* opacityDown = "opacityDown";
    constexpr const char* useAlpha = "useAlpha";
    constexpr const char* alphaEnabled = "alphaEnabled";
    constexpr const char* alphaDisabled = "alphaDisabled";
    // The state closes the name here and in labelOff and labelOn, but opens it in offLabelRect and
    // onLabelRect above. Both groups speak of a label's rectangle and justification, so a reader
    // has to keep to one of them.
    constexpr const char* labelTextRectOff = "labelTextRectOff";
    constexpr const char* labelTextJustifyOff = "labelTextJustifyOff";
    constexpr const char* labelTextRectOn = "labelTextRectOn";
    constexpr const char* labelTextJustifyOn = "labelTextJustifyOn";
    constexpr const char* labelOff = "labelOff";
    constexpr const char* labelOn = "labelOn";
    constexpr const char* positionBtnX = "positionBtnX";
    constexpr const char* positionBtnY = "positionBtnY";
    constexpr const char* imageUp = "imageUp";
    constexpr const char* imageDown = "imageDown";
    constexpr const char* maxButtonCount = "maxButtonCount";
    constexpr const char* tabPositionX = "tabPositionX";
    constexpr const char* tabPositionY = "tabPositionY";
    constexpr const char* tabSpacingX = "tabSpacingX";
    constexpr const char* tabSpacingY = "tabSpacingY";
} // namespace SkinControlAttribute

// The further attributes of the fixed controls that views build from their own `Widget` elements (the
// generic-control names above apply there too), compared exactly.
namespace SkinWidgetAttribute
{
    constexpr const char* toolTip = "toolTip";
    // The reverse of SkinControlAttribute::imageUp. Since the generic names apply to these
    // controls too, both orders can be asked of the same Widget, and only the one written there
    // gives a value.
    constexpr const char* upImage = "upImage";
    constexpr const char* overImage = "overImage";
    constexpr const char* downImage = "downImage";
    constexpr const char* disabledImage = "disabledImage";
    // Repeats the four states above with On added. A state added to one group needs its
    // counterpart in the other if both conditions are to have it.
    constexpr const char* upImageOn = "upImageOn";
    constexpr const char* overImageOn = "overImageOn";
    constexpr const char* downImageOn = "downImageOn";
    constexpr const char* disabledImageOn = "disabledImageOn";
    constexpr const char* overlay = "overlay";
    constexpr const char* overlayBounds = "overlayBounds";
    constexpr const char* font = "font";
    constexpr const char* fontColor = "fontColor";
    constexpr const char* fontSize = "fontSize";
    constexpr const char* textRect = "textRect";
    constexpr const char* textJustify = "textJustify";
    constexpr const char* minHorzScaling = "minHorzScaling";
    constexpr const char* text = "text";
    constexpr const char* bounds = "bounds";
    constexpr const char* colorBackground = "colorBackground";
    constexpr const char* colorText = "colorText";
    constexpr const char* colorHighlight = "colorHighlight";
    constexpr const char* colorHighlightText = "colorHighlightText";
    constexpr const char* colorBoxOutline = "colorBoxOutline";
    constexpr const char* colorFocusOutline = "colorFocusOutline";
    constexpr const char* colorBoxShadow = "colorBoxShadow";
    // Three states, normal, selected and mouseOver, once for the text here and once for the
    // background below, where the word is shortened to "Bg".
    constexpr const char* normalTextColor = "normalTextColor";
    constexpr const char* selectedTextColor = "selectedTextColor";
    constexpr const char* mouseOverTextColor = "mouseOverTextColor";
    constexpr const char* normalBgColor = "normalBgColor";
    constexpr const char* selectedBgColor = "selectedBgColor";
    constexpr const char* mouseOverBgColor = "mouseOverBgColor";
    constexpr const char* alpha = "alpha";
    constexpr const char* ctrlBounds = "ctrlBounds";
    // The label colours are spread over two namespaces: the plain, Over, Down and Active ones are
    // in SkinControlAttribute, On and Off are here.
    constexpr const char* labelFontColorOn = "labelFontColorOn";
    constexpr const char* labelFontColorOff = "labelFontColorOff";
    constexpr const char* labelFontSecondary = "labelFontSecondary";
    constexpr const char* focusedOutlineColor = "focusedOutlineColor";
    constexpr const char* buttonColor = "buttonColor";
    constexpr const char* disabledOpacity = "disabledOpacity";
} // namespace SkinWidgetAttribute

// The attributes of the librarian's slot-list dialogs (their section and their "listbox" widget), compared
// exactly.
namespace SkinSlotDialogAttribute
{
    constexpr const char* titleBarBounds = "titleBarBounds";
    constexpr const char* titleFont = "titleFont";
    constexpr const char* titleFontSize = "titleFontSize";
    constexpr const char* titleFontColor = "titleFontColor";
    constexpr const char* titleString = "titleString";
    constexpr const char* numbersFontSize = "numbersFontSize";
    constexpr const char* namesFontSize = "namesFontSize";
    // Fonts and sizes are not named in pairs: fontNumber goes by a singular where numbersFontSize
    // has a plural, and fontPresetName stands beside namesFontSize. Neither name can be derived
    // from the other.
    constexpr const char* fontNumber = "fontNumber";
    constexpr const char* fontPresetName = "fontPresetName";
    constexpr const char* fontBold = "fontBold";
    constexpr const char* fontItalic = "fontItalic";
    // Italic comes before bold here, the opposite of the order in SkinAsset::sansBoldItalicFont.
    constexpr const char* fontItalicBold = "fontItalicBold";
    constexpr const char* mouseOverColor = "mouseOverColor";
    constexpr const char* selectionColor = "selectionColor";
    constexpr const char* overlappingColor = "overlappingColor";
    constexpr const char* numbersColor = "numbersColor";
    constexpr const char* viewportRect = "viewportRect";
    constexpr const char* cellWidth = "cellWidth";
    constexpr const char* cellHeight = "cellHeight";
    constexpr const char* columnWidthSpacer = "columnWidthSpacer";
    constexpr const char* imageChecked = "imageChecked";
    constexpr const char* imageUnchecked = "imageUnchecked";
} // namespace SkinSlotDialogAttribute

// The `name` of each `Widget` of the raw preset transfer dialog's section.
namespace SkinRawTransferWidget
{
    // Skin_FindWidget compares names with their case, so the mixture of capitals in this list
    // matters: "closeBtn" would not find CloseBtn, although a section tag could be written either
    // way.
    constexpr const char* SaveBtn = "SaveBtn";
    constexpr const char* CloseBtn = "CloseBtn";
    constexpr const char* closeSmallX = "closeSmallX";
    constexpr const char* description = "description";
    constexpr const char* status = "status";
    constexpr const char* listbox = "listbox";
    constexpr const char* progressbar = "progressbar";
} // namespace SkinRawTransferWidget

// The `name` of each `Widget` of the generic-control section.
namespace SkinControlWidget
{
    constexpr const char* DropDownMenu = "DropDownMenu";
    constexpr const char* pushButton = "pushButton";
    constexpr const char* tab = "tab";
    constexpr const char* slider = "slider";
    // The same text as SkinControlAttribute::knob, with another role: this is the value of a
    // Widget's name, the other is an attribute that a Widget carries. Passing one for the other
    // works only by coincidence of spelling.
    constexpr const char* knob = "knob";
    constexpr const char* meter = "meter";
    constexpr const char* label = "label";
    // Underscores appear in this list beside capitals and camel case. Names are compared whole, so
    // a search for "slider" does not stop at sequencer_slider, tristate_slider or bistate_slider.
    constexpr const char* sequencer_slider = "sequencer_slider";
    constexpr const char* sequencer_readout = "sequencer_readout";
    constexpr const char* toggle = "toggle";
    constexpr const char* toggleSingleLine = "toggleSingleLine";
    constexpr const char* tristate_slider = "tristate_slider";
    constexpr const char* bistate_slider = "bistate_slider";
} // namespace SkinControlWidget

// The effect-page layout description that travels in the same archive; the application checks its root
// against the supported devices before the layouts are read.
namespace LayoutDocument
{
    constexpr const char* rootTag = "CONFIG";
    constexpr const char* applicationName = "XJ5-Edit";
    constexpr int version = 1;
    constexpr const char* name = "name";
    // In this namespace `version` is a number and this constant is the name of the attribute. In
    // SkinRoot it is the other way about: `version` there is the attribute's name, and the
    // required number is SkinEngine::requiredVersion.
    constexpr const char* versionAttribute = "version";
    constexpr const char* revision = "revision";
    constexpr const char* device = "Device";
    constexpr const char* model = "model";
    // Major and minor are separate attributes, so each can be read as an integer. One real number
    // would order them wrongly: "1.10" reads as 1.1, which is below 1.9.
    constexpr const char* majorVersion = "majorVersion";
    constexpr const char* minorVersion = "minorVersion";
    constexpr const char* effectLayouts = "EffectLayouts";
} // namespace LayoutDocument

// The content's bubble message (section PauseModeBubbleMsgSkin, attributes of the section itself): besides
// these, font, fontSize and fontColor of SkinWidgetAttribute and backgroundColor of SkinAttribute.
namespace SkinBubbleMessage
{
    // The same text as SkinSlotDialogAttribute::fontBold, but written out again, so a change to
    // one leaves the other as it was.
    constexpr const char* fontBold = "fontBold";
    constexpr const char* bubblePopTime = "bubblePopTime";
} // namespace SkinBubbleMessage

// The colour-filter menu (section ColorFilterMenu: width and height of an item; one Widget per colour, with
// name, font, fontSize and fontColor).
namespace SkinColorFilter
{
    // Refers to the shared constant instead of repeating its text, so the two cannot drift apart.
    constexpr const char* color = SkinAttribute::color;
} // namespace SkinColorFilter

// The window chrome that the look and feel reads (title bar, menus, alerts, tool tips, scroll bars, table
// headers, the message box) and the toolkit's own composite controls (the X/Y switch, the page bar).
namespace SkinChromeAttribute
{
    // Only the names that the controls above do not already have. Popup menus:
    constexpr const char* menuBackgroundColor = "menuBackgroundColor";
    constexpr const char* menuBorderColor = "menuBorderColor";
    constexpr const char* fontHeaderColor = "fontHeaderColor";
    constexpr const char* itemHighlightedColor = "itemHighlightedColor";
    constexpr const char* fontHighlightedColor = "fontHighlightedColor";
    // The one word in this header whose text ends in "Colour"; the other names say "Color". Making
    // it uniform would turn the look-up into a miss and give the fallback colour in existing
    // skins.
    constexpr const char* headerTextColour = "headerTextColour";

    // Menu bars.
    constexpr const char* topLevelTextColor = "topLevelTextColor";
    constexpr const char* topLevelTextColorSelected = "topLevelTextColorSelected";

    // Alert windows, tool tips and scroll bars.
    constexpr const char* borderColor = "borderColor";
    constexpr const char* msgFontSize = "msgFontSize";
    constexpr const char* msgFont = "msgFont";
    constexpr const char* outlineColor = "outlineColor";
    constexpr const char* textColor = "textColor";
    constexpr const char* thumbColor = "thumbColor";
    constexpr const char* trackColor = "trackColor";

    // Title bar and table headers.
    constexpr const char* gradientTop = "gradientTop";
    // The ending is "Btm", not "Bottom", although its partner above is written in full.
    constexpr const char* gradientBtm = "gradientBtm";
    // An attribute. The widget SkinChromeWidget::connectedIcon has the same two words in reverse
    // order and is found by name, not read as a value.
    constexpr const char* iconConnected = "iconConnected";
    constexpr const char* iconDisconnected = "iconDisconnected";
    constexpr const char* columnDividerColor = "columnDividerColor";
    constexpr const char* columnDividerWidth = "columnDividerWidth";

    // The message box and its button.
    constexpr const char* iconStop = "iconStop";
    constexpr const char* iconStopSmall = "iconStopSmall";
    constexpr const char* iconQuestion = "iconQuestion";
    constexpr const char* iconQuestionSmall = "iconQuestionSmall";
    constexpr const char* iconWarning = "iconWarning";
    constexpr const char* iconWarningSmall = "iconWarningSmall";
    constexpr const char* imageLogo = "imageLogo";
    constexpr const char* yOffsetImage = "yOffsetImage";
    // The message box says textFont where the alert words above say msgFont and other widgets
    // simply say font. Each is looked up separately, so setting one in a skin does not affect the
    // others.
    constexpr const char* textFont = "textFont";
    constexpr const char* textFontSize = "textFontSize";
    constexpr const char* textFontColor = "textFontColor";

    // The page bar.
    constexpr const char* pixelBufferBtnBounds = "pixelBufferBtnBounds";
    constexpr const char* pixelBufferDivider = "pixelBufferDivider";
    constexpr const char* pixelBufferBtnNext = "pixelBufferBtnNext";
    constexpr const char* pixelBufferBtnLast = "pixelBufferBtnLast";
} // namespace SkinChromeAttribute

// The `name` of each `Widget` of those sections.
namespace SkinChromeWidget
{
    // Title bar.
    constexpr const char* connectedIcon = "connectedIcon";
    constexpr const char* pauseButton = "pauseButton";
    constexpr const char* settingsButton = "settingsButton";
    constexpr const char* netbookButton = "netbookButton";
    // This is "closeButton", while the raw transfer dialog calls its own "CloseBtn". Take the word
    // from the namespace of the section being read.
    constexpr const char* closeButton = "closeButton";
    constexpr const char* minimizeButton = "minimizeButton";
    constexpr const char* maximizeButton = "maximizeButton";

    // The message box.
    constexpr const char* okButton = "okButton";

    // The X/Y switch.
    constexpr const char* XYToggle = "XYToggle";
    constexpr const char* XYToggleArrow = "XYToggleArrow";

    // The page bar: buttons, then the dividers labelDivider1 to labelDivider6.
    constexpr const char* btnFirst = "btnFirst";
    constexpr const char* btnPrev = "btnPrev";
    constexpr const char* btnNext = "btnNext";
    constexpr const char* btnLast = "btnLast";
    // Append a number counted from 1: 3 gives "btn3". The four names above also begin with "btn",
    // so testing only for this prefix would take btnFirst for a numbered button.
    constexpr const char* pageButtonPrefix = "btn";       // btn1 to btn5
    // Also counted from 1, so a loop over a zero-based index has to add one: index 0 stands for
    // labelDivider1 and index 5 for labelDivider6. There is one divider more than there are
    // numbered buttons, so the two need separate bounds.
    constexpr const char* dividerPrefix = "labelDivider"; // labelDivider1 to labelDivider6
} // namespace SkinChromeWidget

// The views' words, last: where a view reads a word named above, its name stands for that one.
#include "ui/toolkit/skin/vocabulary/EditorVocabulary.h"
#include "ui/toolkit/skin/vocabulary/LibrarianVocabulary.h"
#include "ui/toolkit/skin/vocabulary/OnlineVocabulary.h"
#include "ui/toolkit/skin/vocabulary/ShellVocabulary.h"
