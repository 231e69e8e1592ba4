#pragma once

class ShellWindow;

// The two notices of the Help and Tools menus, shown in the skinned message box. The addresses and the
// copyright wording are ours, kept here in one place.
namespace AboutBox
{
    extern const char* const productPageAddress;
    extern const char* const transferUtilityAddress;

    // "About XJ5-Edit": the version, the copyright up to this year, the product page and the logo.
    void DisplayAboutBox (ShellWindow& window);
    // The stand-alone transfer utility is not built in: where to get it.
    void LaunchOrvaneBot (ShellWindow& window);
} // namespace AboutBox
