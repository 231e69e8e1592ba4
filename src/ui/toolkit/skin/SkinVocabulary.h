#pragma once

// The words of the skin: archive entries, section tags, element and attribute names, spelt exactly as the
// readers look them up (misspellings included: skins in use are written so). The resource generator writes
// the embedded skin from the same names. Each reader adds the names it reads.

namespace SkinAsset
{
    // Entries of the resource archive that the program looks for by name.
    constexpr const char* componentsXml = "__components.xml";
    constexpr const char* blockLayoutXml = "__block_layout.xml";
    constexpr const char* missingImageFileName = "missing_image_release.png";
    constexpr const char* missingFontFileName = "_missing_font.stf";

    // The typefaces of the embedded skin.
    constexpr const char* sansFont = "xj5-sans.stf";
    constexpr const char* sansBoldFont = "xj5-sans-bold.stf";
    constexpr const char* sansItalicFont = "xj5-sans-italic.stf";
    constexpr const char* sansBoldItalicFont = "xj5-sans-bold-italic.stf";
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
    constexpr const char* documentSuffix = ".skdml";
    constexpr const char* documentWildcard = "*.skdml";
    constexpr const char* skinFileWildcard = "*.vosky";
    constexpr const char* skinsFolder = "Skins";
} // namespace SkinEngine

namespace SkinRoot
{
    constexpr const char* tag = "SKIN";
    constexpr const char* name = "name";
    constexpr const char* version = "version";
    constexpr const char* author = "author";
    constexpr const char* skinEngineVersion = "skinEngineVersion";
    constexpr const char* skin = "skin";
} // namespace SkinRoot

// Section tags, children of the root; compared without regard to case.
namespace SkinSection
{
    constexpr const char* TitlebarSkin = "TitlebarSkin";
    constexpr const char* MenuBarSkin = "MenuBarSkin";
    constexpr const char* BkmMenuBarSkin = "Bkm-MenuBarSkin";
    constexpr const char* PopupMenuSkin = "PopupMenuSkin";
    constexpr const char* AlertWindowSkin = "AlertWindowSkin";
    constexpr const char* TooltipSkin = "TooltipSkin";
    constexpr const char* ScrollbarSkin = "ScrollbarSkin";
    constexpr const char* TableHeaderSkin = "TableHeaderSkin";
    constexpr const char* PauseModeBubbleMsgSkin = "PauseModeBubbleMsgSkin";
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
    constexpr const char* PreferencesGeneral = "PreferencesGeneral";
    constexpr const char* PreferencesWorkspace = "PreferencesWorkspace";
    constexpr const char* PreferencesCache = "PreferencesCache";
    constexpr const char* PreferencesPrompts = "PreferencesPrompts";
    constexpr const char* BlockLibraryNameDialog = "BlockLibraryNameDialog";
    constexpr const char* SequencerDialog = "SequencerDialog";
    constexpr const char* PauseCommunicationMode = "PauseCommunicationMode";
    constexpr const char* RawPresetThreadDlg = "RawPresetThreadDlg";
    constexpr const char* BrekChangeDlg = "BrekChangeDlg";
    constexpr const char* BrekChangeDetailsComponent = "BrekChangeDetailsComponent";
    constexpr const char* AutoUpdateSkin = "AutoUpdateSkin";
    constexpr const char* ControlUnitSkin = "ControlUnitSkin";
    constexpr const char* GridUnitSkin = "GridUnitSkin";
    constexpr const char* GenericControls = "GenericControls";
    constexpr const char* XYToggleControl = "XYToggleControl";
    constexpr const char* EffectEditorSkin = "EffectEditorSkin";
    constexpr const char* FootswitchGrid = "FootswitchGrid";
    constexpr const char* PageLayouts = "PageLayouts";
} // namespace SkinSection

// Child elements of sections.
namespace SkinElement
{
    constexpr const char* Widget = "Widget";
    constexpr const char* PaginationWidget = "PaginationWidget";
    constexpr const char* Grid = "Grid";
    constexpr const char* BlockIcons = "BlockIcons";
    constexpr const char* BlockIcon = "BlockIcon";
    constexpr const char* MouseCursors = "MouseCursors";
    constexpr const char* Cursor = "Cursor";
    constexpr const char* BlockOverlays = "BlockOverlays";
    constexpr const char* Overlay = "Overlay";
    constexpr const char* BlockProperty = "BlockProperty";
    constexpr const char* DipSwitchProperty = "DipSwitchProperty";
    constexpr const char* PageLayout = "PageLayout";
} // namespace SkinElement

// Attribute names, compared exactly.
namespace SkinAttribute
{
    constexpr const char* name = "name"; // of a Widget: which control it describes
    constexpr const char* backgroudBounds = "backgroudBounds";
    constexpr const char* dlgBounds = "dlgBounds";
    constexpr const char* backgroundColor = "backgroundColor";
    constexpr const char* dlgColor = "dlgColor";
} // namespace SkinAttribute

// The effect-page layout description that travels in the same archive; the application checks its root
// against the supported devices before the layouts are read.
namespace LayoutDocument
{
    constexpr const char* rootTag = "CONFIG";
    constexpr const char* applicationName = "XJ5-Edit";
    constexpr int version = 1;
    constexpr const char* name = "name";
    constexpr const char* versionAttribute = "version";
    constexpr const char* revision = "revision";
    constexpr const char* device = "Device";
    constexpr const char* model = "model";
    constexpr const char* majorVersion = "majorVersion";
    constexpr const char* minorVersion = "minorVersion";
    constexpr const char* effectLayouts = "EffectLayouts";
} // namespace LayoutDocument
