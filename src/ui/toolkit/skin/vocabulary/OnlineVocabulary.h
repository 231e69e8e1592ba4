#pragma once

#include "ui/toolkit/skin/SkinVocabulary.h"

// The online views' sections: the shared-preset details pane and the update check.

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
} // namespace SkinOnlineAttribute

namespace SkinOnlineWidget
{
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
