#pragma once

// The generic message box's section: its own attributes and those of its `okButton` widget.
namespace SkinDialogWidget
{
    constexpr const char* okButton = "okButton";
} // namespace SkinDialogWidget

namespace SkinDialogAttribute
{
    constexpr const char* iconStop = "iconStop";
    constexpr const char* iconStopSmall = "iconStopSmall";
    constexpr const char* iconQuestion = "iconQuestion";
    constexpr const char* iconQuestionSmall = "iconQuestionSmall";
    constexpr const char* iconWarning = "iconWarning";
    constexpr const char* iconWarningSmall = "iconWarningSmall";
    constexpr const char* imageLogo = "imageLogo";
    constexpr const char* yOffsetImage = "yOffsetImage";
    constexpr const char* textFont = "textFont";
    constexpr const char* textFontSize = "textFontSize";
    constexpr const char* textFontColor = "textFontColor";
} // namespace SkinDialogAttribute
