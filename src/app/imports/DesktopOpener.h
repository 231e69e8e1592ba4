#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Opens a document with the system's viewer, a folder in the system's file browser or a web address in the
// system's browser. The program hands them to the desktop's opener (xdg-open) and goes on at once: its answer is
// waited for while the program's messages run. Tests install one that records what would have opened.
class DesktopOpener
{
public:
    // How long the desktop's opener is given to answer. One that is still running then shows the document itself
    // (a desktop without an opener of its own): that counts as opened, and it is reaped when it ends.
    static constexpr int defaultAnswerWaitMs = 3000;

    // Told on the message thread whether it opened; perhaps before the call that asked returns. Never told when
    // the program ends first.
    using ANSWER = std::function<void (bool opened)>;

    explicit DesktopOpener (int answerWaitMs = defaultAnswerWaitMs) : m_answerWaitMs (answerWaitMs) {}
    virtual ~DesktopOpener() = default;

    // Not opened: no opener found, or the opener failed.
    virtual void Open (const juce::File& documentOrFolder, ANSWER answer);
    // An http or https address; not opened for any other, or when the system could not open it.
    virtual void OpenAddress (const juce::String& address, ANSWER answer);

    // Shows a file in the system's file browser: its folder opens, as file browsers reveal it on Linux.
    void Reveal (const juce::File& file, ANSWER answer)
    {
        Open (file.isDirectory() ? file : file.getParentDirectory(), std::move (answer));
    }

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
    void OpenWithDesktop (const juce::String& target, ANSWER answer) const;

    const int m_answerWaitMs;
};
