/*
 * Gives the code that reads the librarian's skin sections a named constant for each attribute and
 * widget name it looks up, so a mistyped name fails to compile instead of silently finding
 * nothing. Nothing here runs: the constants are plain C strings, split into one namespace for
 * attributes and one for widgets. Where a name is spelt out here, its text equals its identifier,
 * letter case included. The others are aliases of constants that SkinVocabulary.h brings in, so
 * those names follow any change made there.
 */
#pragma once

#include "ui/toolkit/skin/SkinVocabulary.h"

// The librarian's sections: the bank manager, its browser pane and the dialogs over them.

// Attributes of the sections and of their lists.
namespace SkinLibrarianAttribute
{
    // At namespace scope a constexpr pointer has internal linkage, so several source files can
    // include this header without clashing definitions. It is still a bare const char*: == between
    // two of them compares addresses, so compare the text.
    constexpr const char* backgroundCabs = "backgroundCabs";
    constexpr const char* backgroundPresets = "backgroundPresets";
    constexpr const char* imageRedDot = "imageRedDot";
    // Borrowed from the slot dialogs' vocabulary, as are the other SkinSlotDialogAttribute lines
    // below. Changing the text there changes what the librarian looks up as well.
    constexpr const char* numbersFontSize = SkinSlotDialogAttribute::numbersFontSize;
    constexpr const char* namesFontSize = SkinSlotDialogAttribute::namesFontSize;
    constexpr const char* fontNumber = SkinSlotDialogAttribute::fontNumber;
    constexpr const char* fontPresetName = SkinSlotDialogAttribute::fontPresetName;
    constexpr const char* fontBold = SkinSlotDialogAttribute::fontBold;
    constexpr const char* fontItalic = SkinSlotDialogAttribute::fontItalic;
    constexpr const char* fontItalicBold = SkinSlotDialogAttribute::fontItalicBold;
    constexpr const char* viewportRect = SkinSlotDialogAttribute::viewportRect;
    constexpr const char* browserXOffset = "browserXOffset";
    constexpr const char* browserYOffset = "browserYOffset";
    constexpr const char* cellHeight = SkinSlotDialogAttribute::cellHeight;
    constexpr const char* cellWidth = SkinSlotDialogAttribute::cellWidth;
    constexpr const char* columnWidthSpacer = SkinSlotDialogAttribute::columnWidthSpacer;
    constexpr const char* mouseOverColor = SkinSlotDialogAttribute::mouseOverColor;
    constexpr const char* selectionColor = SkinSlotDialogAttribute::selectionColor;
    constexpr const char* overlappingColor = SkinSlotDialogAttribute::overlappingColor;
    constexpr const char* numbersColor = SkinSlotDialogAttribute::numbersColor;
    // Spelt out here although the colours just above it are borrowed, so an edit to the slot
    // dialogs' names leaves this one as it is.
    constexpr const char* nameSearchMatchColor = "nameSearchMatchColor";
    constexpr const char* statusBarBounds = "statusBarBounds";
    constexpr const char* statusFont = "statusFont";
    constexpr const char* statusFontSize = "statusFontSize";
    constexpr const char* statusFontColor = "statusFontColor";
    constexpr const char* textBounds = "textBounds";
    constexpr const char* imageLike = "imageLike";
    constexpr const char* imageChecked = SkinSlotDialogAttribute::imageChecked;
    constexpr const char* imageUnchecked = SkinSlotDialogAttribute::imageUnchecked;
    constexpr const char* foregroundColor = "foregroundColor";
    // Comes from the general SkinAttribute set and not from the slot dialogs, unlike the other
    // aliases in this namespace.
    constexpr const char* color = SkinAttribute::color;
} // namespace SkinLibrarianAttribute

namespace SkinLibrarianWidget
{
    constexpr const char* menuBar = "menuBar";
    // The preset_ and cab_ prefixes keep twin controls apart. Without them preset_autoAudition and
    // cab_autoAudition would both be autoAudition, and one lookup could not tell which was meant.
    // The same goes for the two btnHelp names.
    constexpr const char* preset_autoAudition = "preset_autoAudition";
    constexpr const char* preset_btnHelp = "preset_btnHelp";
    constexpr const char* cab_AuditionLabel = "cab_AuditionLabel";
    constexpr const char* cab_scratchpad = "cab_scratchpad";
    constexpr const char* cab_arrowScratchpad = "cab_arrowScratchpad";
    constexpr const char* cab_autoAudition = "cab_autoAudition";
    constexpr const char* cab_btnHelp = "cab_btnHelp";
    constexpr const char* closeSmallX = SkinRawTransferWidget::closeSmallX;
    constexpr const char* searchClear = "searchClear";
    constexpr const char* searchField = "searchField";
    constexpr const char* searchStatus = "searchStatus";
    constexpr const char* SaveBtn = SkinRawTransferWidget::SaveBtn;
    // A separate constant from btnClose further down, and not another spelling of it. The two are
    // not interchangeable, so see which one a section's reader asks for before swapping them.
    constexpr const char* CloseBtn = SkinRawTransferWidget::CloseBtn;
    constexpr const char* windowSplitter = "windowSplitter";
    constexpr const char* backgroundFill = "backgroundFill";
    constexpr const char* searchBackground = "searchBackground";
    constexpr const char* list = "list";
    constexpr const char* labelTitle = "labelTitle";
    // The plain labelDescription and the numbered 1 to 3 are four separate names; the plain one is
    // not a shorthand for the first.
    constexpr const char* labelDescription = "labelDescription";
    constexpr const char* labelDescription1 = "labelDescription1";
    constexpr const char* labelDescription2 = "labelDescription2";
    constexpr const char* labelDescription3 = "labelDescription3";
    constexpr const char* labelReview = "labelReview";
    constexpr const char* labelPreset = "labelPreset";
    constexpr const char* labelPresetValue = "labelPresetValue";
    constexpr const char* labelHeaderLocation = "labelHeaderLocation";
    constexpr const char* labelHeaderCab = "labelHeaderCab";
    constexpr const char* labelHeaderChangeTo = "labelHeaderChangeTo";
    constexpr const char* swatchHeaderTop = "swatchHeaderTop";
    constexpr const char* swatchHeaderBtm = "swatchHeaderBtm";
    constexpr const char* swatchFooter = "swatchFooter";
    constexpr const char* swatchPreset = "swatchPreset";
    // The cab names end in a number and a side: 1L, 1R, 2L and 2R. Each ending has a swatch, a
    // label and a value label, so 1L stands for swatchCab1L, labelCab1L and labelCab1LValue. A
    // further cab would need all three.
    constexpr const char* swatchCab1L = "swatchCab1L";
    constexpr const char* swatchCab1R = "swatchCab1R";
    constexpr const char* swatchCab2L = "swatchCab2L";
    constexpr const char* swatchCab2R = "swatchCab2R";
    constexpr const char* labelCab1L = "labelCab1L";
    constexpr const char* labelCab1R = "labelCab1R";
    constexpr const char* labelCab2L = "labelCab2L";
    constexpr const char* labelCab2R = "labelCab2R";
    // Here the word Value follows the ending, so the name is built as labelCab, then 1L, then
    // Value.
    constexpr const char* labelCab1LValue = "labelCab1LValue";
    constexpr const char* labelCab1RValue = "labelCab1RValue";
    constexpr const char* labelCab2LValue = "labelCab2LValue";
    constexpr const char* labelCab2RValue = "labelCab2RValue";
    constexpr const char* btnPreset = "btnPreset";
    // Each scratchpad button has an arrow with the same number: btnScratchpad3 goes with
    // arrowScratchpad3. The numbers start at 1, so code that counts from 0 has to add one.
    constexpr const char* btnScratchpad1 = "btnScratchpad1";
    constexpr const char* btnScratchpad2 = "btnScratchpad2";
    constexpr const char* btnScratchpad3 = "btnScratchpad3";
    constexpr const char* btnScratchpad4 = "btnScratchpad4";
    constexpr const char* arrowPreset = "arrowPreset";
    constexpr const char* arrowScratchpad1 = "arrowScratchpad1";
    constexpr const char* arrowScratchpad2 = "arrowScratchpad2";
    constexpr const char* arrowScratchpad3 = "arrowScratchpad3";
    constexpr const char* arrowScratchpad4 = "arrowScratchpad4";
    constexpr const char* checkDontShow = "checkDontShow";
    constexpr const char* btnCancel = "btnCancel";
    constexpr const char* btnOK = "btnOK";
    constexpr const char* labelDirectory = "labelDirectory";
    constexpr const char* btnBrowse = "btnBrowse";
    constexpr const char* btnClose = "btnClose";
    constexpr const char* swatchProgress = "swatchProgress";
    constexpr const char* progressLabel = "progressLabel";
    // Differs from progressbar at the end of this namespace by the case of one letter. Either
    // identifier compiles in the other's place, so the compiler does not catch a mix-up.
    constexpr const char* progressBar = "progressBar";
    constexpr const char* checkRecursive = "checkRecursive";
    constexpr const char* checkBankFiles = "checkBankFiles";
    // These last four are aliases of the raw transfer widgets' names, as are closeSmallX, SaveBtn
    // and CloseBtn above. A new text there applies to the librarian too.
    constexpr const char* description = SkinRawTransferWidget::description;
    constexpr const char* status = SkinRawTransferWidget::status;
    constexpr const char* listbox = SkinRawTransferWidget::listbox;
    constexpr const char* progressbar = SkinRawTransferWidget::progressbar;
} // namespace SkinLibrarianWidget
