#pragma once

#include <juce_core/juce_core.h>

// Opens a document with the system's viewer, a folder in the system's file browser or a web address in the
// system's browser. The program hands them to the desktop's opener (xdg-open); tests install one that records
// what would have opened.
class DesktopOpener
{
public:
    // How long the desktop's opener is given to answer. One that is still running then shows the document itself
    // (a desktop without an opener of its own): that counts as opened, and it is reaped when it ends.
    static constexpr int defaultAnswerWaitMs = 3000;

    explicit DesktopOpener (int answerWaitMs = defaultAnswerWaitMs) : m_answerWaitMs (answerWaitMs) {}
    virtual ~DesktopOpener() = default;

    // False when the system could not open it: no opener found, or the opener failed.
    virtual bool Open (const juce::File& documentOrFolder);
    // An http or https address; false for any other, or when the system could not open it.
    virtual bool OpenAddress (const juce::String& address);

    // Shows a file in the system's file browser: its folder opens, as file browsers reveal it on Linux.
    bool Reveal (const juce::File& file) { return Open (file.isDirectory() ? file : file.getParentDirectory()); }

    // The opener in force; never null.
    static DesktopOpener& get();

    // Installs `opener` (not owned; null restores the system's) and returns the previous one.
    static DesktopOpener* install (DesktopOpener* opener);

    // Each of these opens, or tells the user in a warning that nothing could be opened.
    static void OpenOrTell (const juce::File& documentOrFolder, const juce::String& title, const juce::String& text);
    static void RevealOrTell (const juce::File& file);
    static void OpenAddressOrTell (const juce::String& address);

private:
    // The desktop's opener with `target` as its one argument.
    bool OpenWithDesktop (const juce::String& target) const;

    const int m_answerWaitMs;
};
