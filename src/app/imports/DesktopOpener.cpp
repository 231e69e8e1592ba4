#include "app/imports/DesktopOpener.h"

#include "device/model/prompts/UserPrompt.h"
#include "ui/toolkit/desktop/HelperProcess.h"

#include <atomic>

namespace
{
    DesktopOpener systemOpener;
    std::atomic<DesktopOpener*> installed { nullptr };

    void TellNotOpened (const juce::String& title, const juce::String& text)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, "OK");
    }
} // namespace

// The framework's own call hands the name to a shell (where quotes or $(...) in a name would run), runs an
// executable file instead of opening it, answers true whatever happens and leaves its child unreaped.
bool DesktopOpener::Open (const juce::File& documentOrFolder)
{
    return documentOrFolder != juce::File() && OpenWithDesktop (documentOrFolder.getFullPathName());
}

bool DesktopOpener::OpenAddress (const juce::String& address)
{
    const bool web = address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://");
    return web && OpenWithDesktop (address);
}

bool DesktopOpener::OpenWithDesktop (const juce::String& target) const
{
    const auto opener = HelperProcess::Find ("xdg-open");
    HelperProcess process;
    if (opener == juce::File() || ! process.Start (opener, { target }, false))
        return false;

    if (! process.WaitForEnd (m_answerWaitMs))
        return true;

    const auto result = process.GetResult();
    return result.exited && result.exitCode == 0;
}

DesktopOpener& DesktopOpener::get()
{
    auto* opener = installed.load();
    return opener != nullptr ? *opener : systemOpener;
}

DesktopOpener* DesktopOpener::install (DesktopOpener* opener)
{
    return installed.exchange (opener);
}

void DesktopOpener::OpenOrTell (const juce::File& documentOrFolder, const juce::String& title, const juce::String& text)
{
    if (! get().Open (documentOrFolder))
        TellNotOpened (title, text);
}

void DesktopOpener::RevealOrTell (const juce::File& file)
{
    if (! get().Reveal (file))
        TellNotOpened ("XJ5-Edit", "Unable to open the folder: "
                                       + (file.isDirectory() ? file : file.getParentDirectory()).getFullPathName());
}

void DesktopOpener::OpenAddressOrTell (const juce::String& address)
{
    if (! get().OpenAddress (address))
        TellNotOpened ("XJ5-Edit", "Unable to open " + address);
}
