/*
 * Names the attributes, widgets, menu entries and page titles that the application shell looks up
 * in its skin sections. The preset picker and the preferences dialog have widget namespaces of
 * their own, because names such as SaveBtn or Close mean something only within their section. Most
 * constants spell their text out, equal to the identifier; a few are aliases of names from
 * SkinVocabulary.h and change along with them. Two attributes marked "ours" are optional, and
 * their trailing comments give the colour used when a skin leaves them out.
 */
#pragma once

#include "ui/toolkit/skin/SkinVocabulary.h"

// The application shell's sections: the colour-filter menu, the pause bubble, the preferences dialog with
// its pages and the preset picker.

namespace SkinShellAttribute
{
    // Colour-filter menu items and bubbles.
    constexpr const char* color = SkinAttribute::color;
    // Taken from the bubble messages' vocabulary, while the librarian's constant of the same name
    // comes from the slot dialogs. The two may share an identifier, but each follows its own
    // source.
    constexpr const char* fontBold = SkinBubbleMessage::fontBold;
    constexpr const char* bubblePopTime = SkinBubbleMessage::bubblePopTime;

    // The preferences dialog.
    constexpr const char* userControlBounds = "userControlBounds";
    constexpr const char* mainDescriptionString = "mainDescriptionString";
    constexpr const char* mainDescriptionPosition = "mainDescriptionPosition";
    constexpr const char* mainDescriptionFont = "mainDescriptionFont";
    constexpr const char* mainDescriptionFontSize = "mainDescriptionFontSize";
    constexpr const char* mainDescriptionFontColor = "mainDescriptionFontColor"; // ours; black when absent
    constexpr const char* categoryFont = "categoryFont";
    constexpr const char* categoryFontSize = "categoryFontSize";
    constexpr const char* categoryTextJustify = "categoryTextJustify";
    constexpr const char* categoryHeight = "categoryHeight";
    constexpr const char* categoryTagSpacing = "categoryTagSpacing";
    constexpr const char* categoryBounds = "categoryBounds";
    // A category tag has three states, normal, selected and mouse over, and each state has a text
    // colour and a background colour, which makes six names. A further state would need both of
    // its colours.
    constexpr const char* categoryNormalTextColor = "categoryNormalTextColor";
    constexpr const char* categoryNormalBgColor = "categoryNormalBgColor";
    constexpr const char* categorySelectedTextColor = "categorySelectedTextColor";
    constexpr const char* categorySelectedBgColor = "categorySelectedBgColor";
    constexpr const char* categoryMouseOverTextColor = "categoryMouseOverTextColor";
    constexpr const char* categoryMouseOverBgColor = "categoryMouseOverBgColor";

    // Check boxes.
    constexpr const char* focusedOutlineColor = SkinWidgetAttribute::focusedOutlineColor;
    // These come from the general widget attributes, so check boxes here look up the same names as
    // other widgets that use that set.
    constexpr const char* buttonColor = SkinWidgetAttribute::buttonColor;
    constexpr const char* disabledOpacity = SkinWidgetAttribute::disabledOpacity;

    // The preset picker.
    constexpr const char* stripeColor = "stripeColor";
} // namespace SkinShellAttribute

// The full-window picker (section PresetList); its list reads the slot dialogs' attributes.
namespace SkinPickerAttribute
{
    // The picker has two sets of names, changeTo and saveTo, each with a background and dialog
    // bounds. The status bar bounds exist for saveTo alone, so code that builds names from the
    // prefix must not expect a changeTo counterpart.
    constexpr const char* changeToBackground = "changeToBackground";
    constexpr const char* changeToDlgBounds = "changeToDlgBounds";
    constexpr const char* saveToBackground = "saveToBackground";
    constexpr const char* saveToDlgBounds = "saveToDlgBounds";
    constexpr const char* saveToStatusBarBounds = "saveToStatusBarBounds";
    constexpr const char* namesColor = "namesColor"; // ours, for a dark dialog; black when absent
} // namespace SkinPickerAttribute

namespace SkinPickerWidget
{
    constexpr const char* searchClear = "searchClear";
    constexpr const char* Close = "Close";
    constexpr const char* pushpin = "pushpin";
    constexpr const char* searchField = "searchField";
    // An alias of the raw transfer's name, which the librarian borrows too, while its neighbour
    // CancelBtn is spelt out here. A new text for the raw transfer's button reaches the picker's
    // Save but not its Cancel.
    constexpr const char* SaveBtn = SkinRawTransferWidget::SaveBtn;
    constexpr const char* CancelBtn = "CancelBtn";
    constexpr const char* btnLarge = "btnLarge";
    constexpr const char* btnMedium = "btnMedium";
    constexpr const char* btnSmall = "btnSmall";
    constexpr const char* labelFilterColor = "labelFilterColor";
    constexpr const char* btnMultiSelection = "btnMultiSelection";
} // namespace SkinPickerWidget

// The colour-filter menu's entries.
namespace SkinColourFilterItem
{
    // An ordinary string with the text "None", not a null pointer, so the entry without a colour
    // can be looked up like the six colours. There is no array of the entries here, so code that
    // walks them keeps its own list and order.
    constexpr const char* None = "None";
    constexpr const char* Red = "Red";
    constexpr const char* Orange = "Orange";
    constexpr const char* Yellow = "Yellow";
    constexpr const char* Green = "Green";
    constexpr const char* Blue = "Blue";
    constexpr const char* Purple = "Purple";
} // namespace SkinColourFilterItem

namespace SkinPreferencesWidget
{
    // Initial capitals vary within this namespace, as in MidiIn against midiChannel. The case is
    // part of the text, so evening it out in the code alone would change what is looked up.
    constexpr const char* Ports = "Ports";
    constexpr const char* MidiIn = "MidiIn";
    constexpr const char* MidiOut = "MidiOut";
    constexpr const char* MidiInCheck = "MidiInCheck";
    constexpr const char* MidiOutCheck = "MidiOutCheck";
    constexpr const char* PortsNotes = "PortsNotes";
    constexpr const char* midiSettings = "midiSettings";
    constexpr const char* RefreshBtn = "RefreshBtn";
    // A setting and its value are two widgets: midiChannel goes with midiChannelValue, and
    // displayOffset with displayOffsetValue.
    constexpr const char* midiChannel = "midiChannel";
    constexpr const char* midiChannelValue = "midiChannelValue";
    constexpr const char* displayOffset = "displayOffset";
    constexpr const char* displayOffsetValue = "displayOffsetValue";
    constexpr const char* midiNotes = "midiNotes";
    constexpr const char* Controls = "Controls";
    constexpr const char* KnobControl = "KnobControl";
    constexpr const char* KnobNotes = "KnobNotes";
    constexpr const char* MouseWheel = "MouseWheel";

    // Each folder has a label, a browse button and an edit box, but the names are not quite
    // regular. The edit box is snapshotEditBox, without the s of snapshotsLabel, and the snapshots
    // have no notes name while the other two folders do.
    constexpr const char* snapshotsLabel = "snapshotsLabel";
    constexpr const char* snapshotsBrowse = "snapshotsBrowse";
    constexpr const char* snapshotEditBox = "snapshotEditBox";
    constexpr const char* blockLibLabel = "blockLibLabel";
    constexpr const char* blockLibBrowse = "blockLibBrowse";
    constexpr const char* blockLibEditBox = "blockLibEditBox";
    constexpr const char* blockLibNotes = "blockLibNotes";
    constexpr const char* templatesLabel = "templatesLabel";
    constexpr const char* templatesBrowse = "templatesBrowse";
    constexpr const char* templatesEditBox = "templatesEditBox";
    constexpr const char* templatesNotes = "templatesNotes";

    constexpr const char* snapshotBubble = "snapshotBubble";
    // Preset names, cab names and block definitions each have a label, notes and a refresh button.
    // These refresh buttons are separate from the plain RefreshBtn further up.
    constexpr const char* presetNamesLabel = "presetNamesLabel";
    constexpr const char* presetNamesNotes = "presetNamesNotes";
    constexpr const char* presetNamesRefreshBtn = "presetNamesRefreshBtn";
    constexpr const char* cabNamesLabel = "cabNamesLabel";
    constexpr const char* cabNamesNotes = "cabNamesNotes";
    constexpr const char* cabNamesRefreshBtn = "cabNamesRefreshBtn";
    constexpr const char* blockDefsLabel = "blockDefsLabel";
    constexpr const char* blockDefsNotes = "blockDefsNotes";
    constexpr const char* blockDefsRefreshBtn = "blockDefsRefreshBtn";

    constexpr const char* generalNotes = "generalNotes";
    constexpr const char* checkPromptBKMLoad = "checkPromptBKMLoad";
    constexpr const char* checkPromptBKMWaitTime = "checkPromptBKMWaitTime";
    constexpr const char* checkPromptBKMResync = "checkPromptBKMResync";
    constexpr const char* checkShowTooltips = "checkShowTooltips";
    constexpr const char* checkAllowMoreThanOneInstance = "checkAllowMoreThanOneInstance";
    constexpr const char* checkSearchNumberAndName = "checkSearchNumberAndName";
    // The first "check" is the prefix that the neighbouring check boxes carry and the second
    // belongs to the option's own name, so the doubling is not a slip to be tidied away.
    constexpr const char* checkCheckForUpdate = "checkCheckForUpdate";
    constexpr const char* checkPresetBundleImport = "checkPresetBundleImport";
    constexpr const char* checkAutoPauseOnResync = "checkAutoPauseOnResync";

    // The page names shown on the category tags.
    constexpr const char* General = "General";
    // Because the page names are shown to the user, changing one of these texts changes what the
    // dialog displays, which is not so for a plain widget name.
    constexpr const char* Workspace = "Workspace";
    constexpr const char* Refresh = "Refresh";
    constexpr const char* Options = "Options";
} // namespace SkinPreferencesWidget
