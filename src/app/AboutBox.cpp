/*
 * Words the two notices and passes them to the window's generic dialog, each with a line of link
 * text and the address it leads to. Nothing is remembered between calls.
 */
#include "app/AboutBox.h"

#include "ui/shell/ShellWindow.h"
#include "ui/update/UpdateCheckRunner.h"

namespace AboutBox
{
    // The header's extern declarations give these two constants external linkage; without them, a
    // const at namespace scope would be visible in this file only.
    const char* const productPageAddress = "https://orvaneaudio.com/xj5-edit";
    const char* const transferUtilityAddress = "https://orvaneaudio.com/orvane-bot";

    namespace
    {
        const char* const copyrightHolder = "Orvane Audio";
        constexpr int firstCopyrightYear = 2014;
    } // namespace

    void DisplayAboutBox (ShellWindow& window)
    {
        // The closing year comes from the computer's clock at each call: a clock set to 2020 gives
        // "2014-2020".
        const auto text = juce::String::formatted ("Version %d.%d.%d", UpdateCheckRunner::productMajor,
                                                   UpdateCheckRunner::productMinor, UpdateCheckRunner::productRevision)
                          + "\n\nCopyright (c) " + juce::String (firstCopyrightYear) + "-"
                          + juce::String (juce::Time::getCurrentTime().getYear()) + " " + copyrightHolder
                          + ". All rights reserved.";
        window.ShowGenericDlg ("About XJ5-Edit", text, DLG_ICON_NONE,
                               juce::String ("For updates please visit ") + productPageAddress, productPageAddress,
                               true, {});
    }

    // Starts no program, whatever the name suggests: it shows a notice and leaves the launching to
    // the user.
    void LaunchOrvaneBot (ShellWindow& window)
    {
        window.ShowGenericDlg ("Orvane-Bot",
                               "Orvane-Bot compatibility will be added in a future version of XJ5-Edit.\nPlease exit "
                               "XJ5-Edit and launch the stand-alone Orvane-Bot application.",
                               DLG_ICON_NONE, juce::String ("Orvane-Bot is available at ") + transferUtilityAddress,
                               transferUtilityAddress, false, {});
    }
} // namespace AboutBox
