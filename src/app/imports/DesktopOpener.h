#pragma once

#include <juce_core/juce_core.h>

// Opens a document with the system's viewer or a folder in the system's file browser. The program uses the
// operating system; tests install one that records what would have opened.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;

    // False when the system could not open it.
    virtual bool Open (const juce::File& documentOrFolder);

    // Shows a file in the system's file browser: its folder opens, as file browsers reveal it on Linux.
    bool Reveal (const juce::File& file) { return Open (file.isDirectory() ? file : file.getParentDirectory()); }

    // The opener in force; never null.
    static DesktopOpener& get();

    // Installs `opener` (not owned; null restores the system's) and returns the previous one.
    static DesktopOpener* install (DesktopOpener* opener);
};
