#include "app/imports/DesktopOpener.h"

#include <atomic>

namespace
{
    DesktopOpener systemOpener;
    std::atomic<DesktopOpener*> installed { nullptr };
} // namespace

bool DesktopOpener::Open (const juce::File& documentOrFolder)
{
    return documentOrFolder.startAsProcess();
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
