/*
 * Names the attributes and widgets that the online views look up in their skin sections, and adds
 * two ready-made arrays for code that walks the page bar. The general attribute and widget names
 * have a namespace each, while the page bar and the result tables keep theirs in namespaces of
 * their own. Apart from color, which is an alias of the shared SkinAttribute constant, every name
 * is spelt out here and its text equals its identifier. Those texts are matched against names
 * written in skins, so a change on one side needs the same change on the other.
 */
#pragma once

#include "ui/toolkit/skin/SkinVocabulary.h"

// The online views' sections: the exchange window with its result tables and details pane, and the update
// check.

namespace SkinOnlineAttribute
{
    constexpr const char* scrollbarThickness = "scrollbarThickness";
    constexpr const char* cornerSize = "cornerSize";
    constexpr const char* outlineThickness = "outlineThickness";
    constexpr const char* color = SkinAttribute::color;
    constexpr const char* progressWidth = "progressWidth";
    constexpr const char* progressHeight = "progressHeight";
    constexpr const char* infoWidth = "infoWidth";
    constexpr const char* infoHeight = "infoHeight";
    constexpr const char* toggleRect = "toggleRect";
    constexpr const char* centerPositionX = "centerPositionX";

    // The exchange window ("backgroudBounds" is spelt as the skins have it).
    constexpr const char* backgroudBounds = "backgroudBounds";
    // Spelt with the full "background", unlike backgroudBounds just above. The two spellings live
    // side by side, so a search and replace over one of them must not touch the other.
    constexpr const char* backgroundBrekChange = "backgroundBrekChange";
    constexpr const char* logoBrekChange = "logoBrekChange";
    constexpr const char* logoPositionX = "logoPositionX";
    constexpr const char* logoPositionY = "logoPositionY";
    constexpr const char* logoWidth = "logoWidth";
    constexpr const char* logoHeight = "logoHeight";
    constexpr const char* image = "image";
    constexpr const char* defaultText = "defaultText";
    constexpr const char* defaultTextColor = "defaultTextColor";
    constexpr const char* scrollbarStepSizeX = "scrollbarStepSizeX";
    constexpr const char* scrollbarStepSizeY = "scrollbarStepSizeY";
} // namespace SkinOnlineAttribute

// The exchange window's page bar: its numbered buttons and dividers, each name written out (the reader
// builds them from the page bar's prefixes).
namespace SkinExchangePageBar
{
    // Since the reader puts these names together from a prefix and a number, a button has to keep
    // the form btn plus number, counted from 1. A freer name would compile and still not be found.
    constexpr const char* btn1 = "btn1";
    constexpr const char* btn2 = "btn2";
    constexpr const char* btn3 = "btn3";
    constexpr const char* btn4 = "btn4";
    constexpr const char* btn5 = "btn5";
    // There is one more divider than there are buttons, so the two sets cannot share a loop bound:
    // index 5 is labelDivider6 in dividers but lies past the end of pageButtons.
    constexpr const char* labelDivider1 = "labelDivider1";
    constexpr const char* labelDivider2 = "labelDivider2";
    constexpr const char* labelDivider3 = "labelDivider3";
    constexpr const char* labelDivider4 = "labelDivider4";
    constexpr const char* labelDivider5 = "labelDivider5";
    constexpr const char* labelDivider6 = "labelDivider6";
    // Order matters: the element at index i carries the number i + 1, so pageButtons[0] is btn1
    // and pageButtons[4] is btn5. The length comes from the initialiser, so a range-based loop
    // picks up an added entry, but a new constant above has to be listed here too.
    constexpr const char* pageButtons[] = { btn1, btn2, btn3, btn4, btn5 };
    // Holds the same pointers as the constants above, in number order, so the texts are not
    // written twice.
    constexpr const char* dividers[] = { labelDivider1, labelDivider2, labelDivider3,
                                         labelDivider4, labelDivider5, labelDivider6 };
} // namespace SkinExchangePageBar

// A result table's skin element: a "tableHeader" widget with one Column per column, then a "tableModel".
namespace SkinExchangeTable
{
    // Names of the table's parts and of their settings share this one namespace, where the rest of
    // this vocabulary splits them into an Attribute and a Widget namespace.
    constexpr const char* tableHeader = "tableHeader";
    constexpr const char* tableModel = "tableModel";
    // The same text is repeated for each column of a header, so looking it up by name alone cannot
    // tell one column from the next. It also begins with a capital, unlike its neighbours.
    constexpr const char* Column = "Column";
    constexpr const char* headerHeight = "headerHeight";
    constexpr const char* minWidth = "minWidth";
    constexpr const char* maxWidth = "maxWidth";
    constexpr const char* columnProperties = "columnProperties";
    constexpr const char* identifier = "identifier";
    constexpr const char* identifierType = "identifierType";
    constexpr const char* rowColorEven = "rowColorEven";
    constexpr const char* rowColorOdd = "rowColorOdd";
    constexpr const char* rowColorSelected = "rowColorSelected";
    constexpr const char* minHorzScale = "minHorzScale";
} // namespace SkinExchangeTable

namespace SkinOnlineWidget
{
    // The widgets of the details pane come first in this namespace, followed by those of the
    // exchange window and then the info and progress widgets.
    constexpr const char* btnPreviousPreset = "btnPreviousPreset";
    constexpr const char* btnNextPreset = "btnNextPreset";
    constexpr const char* labelSelectedItemIndex = "labelSelectedItemIndex";
    constexpr const char* labelAuditionTo = "labelAuditionTo";
    constexpr const char* btnAuditionTo = "btnAuditionTo";
    constexpr const char* autoAuditionCheckbox = "autoAuditionCheckbox";
    constexpr const char* btnAudition = "btnAudition";
    constexpr const char* btnSaveToDisk = "btnSaveToDisk";
    constexpr const char* btnSaveToDevice = "btnSaveToDevice";
    constexpr const char* labelName = "labelName";
    constexpr const char* labelAuthor = "labelAuthor";
    constexpr const char* labelArtist = "labelArtist";
    constexpr const char* labelSong = "labelSong";
    constexpr const char* labelInstrument = "labelInstrument";
    constexpr const char* descriptionText = "descriptionText";
    constexpr const char* detailsDividerRect = "detailsDividerRect";
    constexpr const char* detailsTopRect = "detailsTopRect";
    constexpr const char* detailsBottomRect = "detailsBottomRect";

    // The exchange window.
    constexpr const char* closeSmallX = "closeSmallX";
    constexpr const char* helpSearch = "helpSearch";
    // The librarian's vocabulary also has a searchBackground, and a windowSplitter and progressBar
    // as well. They are independent constants that happen to hold the same text, so changing one
    // does not change the other.
    constexpr const char* searchBackground = "searchBackground";
    constexpr const char* editSearchTerms = "editSearchTerms";
    constexpr const char* labelSearchText = "labelSearchText";
    constexpr const char* labelClearSearchText = "labelClearSearchText";
    constexpr const char* searchFieldsBackground = "searchFieldsBackground";
    constexpr const char* searchSetupsBackground = "searchSetupsBackground";
    constexpr const char* labelSearchFields = "labelSearchFields";
    constexpr const char* labelSearchSetups = "labelSearchSetups";
    constexpr const char* btnSearch = "btnSearch";
    constexpr const char* searchHeader = "searchHeader";
    // The preset and cab tabs have matching sets of names, but the endings are not uniform:
    // tabPreset and labelTabOverlayPreset are singular, iconPresets and labelTabPresets plural.
    // Gluing one fixed ending onto a prefix would therefore miss some of them.
    constexpr const char* tabPreset = "tabPreset";
    constexpr const char* tabCab = "tabCab";
    constexpr const char* tabPresetBack = "tabPresetBack";
    constexpr const char* tabCabBack = "tabCabBack";
    constexpr const char* iconPresets = "iconPresets";
    constexpr const char* iconCabs = "iconCabs";
    constexpr const char* labelTabPresets = "labelTabPresets";
    constexpr const char* labelTabCabs = "labelTabCabs";
    constexpr const char* labelTabNumPresets = "labelTabNumPresets";
    constexpr const char* labelTabNumCabs = "labelTabNumCabs";
    constexpr const char* labelTabOverlayPreset = "labelTabOverlayPreset";
    constexpr const char* labelTabOverlayCab = "labelTabOverlayCab";
    constexpr const char* labelFilterResults = "labelFilterResults";
    constexpr const char* labelResultsPerPage = "labelResultsPerPage";
    // The filter box repeats the search box's four names: a background, an edit field, a text
    // label and a clear label. For example, editFilterTerms answers to editSearchTerms, and
    // labelClearFilterText to labelClearSearchText.
    constexpr const char* filterBackground = "filterBackground";
    constexpr const char* editFilterTerms = "editFilterTerms";
    constexpr const char* labelFilterText = "labelFilterText";
    constexpr const char* labelClearFilterText = "labelClearFilterText";
    constexpr const char* btnResultsPerPage = "btnResultsPerPage";
    // These nine header labels are names of their own, unlike the repeated Column of
    // SkinExchangeTable. Adding a column there does not add a label here.
    constexpr const char* labelColumnHeaderId = "labelColumnHeaderId";
    constexpr const char* labelColumnHeaderName = "labelColumnHeaderName";
    constexpr const char* labelColumnHeaderGenre = "labelColumnHeaderGenre";
    constexpr const char* labelColumnHeaderArtist = "labelColumnHeaderArtist";
    constexpr const char* labelColumnHeaderFW = "labelColumnHeaderFW";
    constexpr const char* labelColumnHeaderDate = "labelColumnHeaderDate";
    constexpr const char* labelColumnHeaderAuthor = "labelColumnHeaderAuthor";
    constexpr const char* labelColumnHeaderSonalign = "labelColumnHeaderSonalign";
    constexpr const char* labelColumnHeaderDownloads = "labelColumnHeaderDownloads";
    // Each tab has a list box name of its own, whereas the header overlay below has a single name
    // with no preset or cab variant.
    constexpr const char* tableListBoxPresets = "tableListBoxPresets";
    constexpr const char* tableListBoxCabs = "tableListBoxCabs";
    constexpr const char* labelTableListBoxHeaderOverlay = "labelTableListBoxHeaderOverlay";
    constexpr const char* scrollbarBackground = "scrollbarBackground";
    constexpr const char* windowSplitter = "windowSplitter";
    constexpr const char* detailsComponent = "detailsComponent";

    // Two groups, told apart by the prefixes info and progress, which the width and height
    // attributes at the top of the file use too. The prefix also separates infoCancelButton from
    // progressCancelButton, so a lookup for one cannot return the other.
    constexpr const char* infoLabel = "infoLabel";
    constexpr const char* infoNotes = "infoNotes";
    constexpr const char* infoButtonLabel = "infoButtonLabel";
    constexpr const char* infoNoCheckOnStartupToggle = "infoNoCheckOnStartupToggle";
    constexpr const char* infoOkayButton = "infoOkayButton";
    constexpr const char* infoCancelButton = "infoCancelButton";
    constexpr const char* progressDownloadLabel = "progressDownloadLabel";
    constexpr const char* progressBar = "progressBar";
    constexpr const char* progressCancelButton = "progressCancelButton";
} // namespace SkinOnlineWidget
