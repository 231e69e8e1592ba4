#pragma once

#include "support/TempFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Stand-ins for the desktop's helper programs (xdg-open, zenity, kdialog): shell scripts in a folder of their
// own, which is all of PATH for the fixture's life, so that no helper of the machine is found. A script reads
// what it is told from a pipe of the test (`Release`), one line for each read, so that a test decides when a
// helper ends without any timed wait. The fixture holds the pipe open at both ends: a line written before its
// reader comes waits for it, and a script's read waits for a line.
class FakeHelperPrograms
{
public:
    FakeHelperPrograms() : m_previousPath (std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "")
    {
        setenv ("PATH", folder().getFullPathName().toRawUTF8(), 1);
        mkfifo (Pipe().getFullPathName().toRawUTF8(), 0600);
        m_pipe = open (Pipe().getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
    }

    ~FakeHelperPrograms()
    {
        close (m_pipe);
        setenv ("PATH", m_previousPath.c_str(), 1);
    }

    const juce::File& folder() const { return m_temp.get(); }

    // A script `name` running `body` under /bin/sh; it finds its pipe as $PIPE and leaves notes with `note`.
    juce::File Add (const juce::String& name, const juce::String& body) const
    {
        const auto script = folder().getChildFile (name);
        script.replaceWithText ("#!/bin/sh\nPIPE='" + Pipe().getFullPathName() + "'\nNOTES='"
                                    + Notes().getFullPathName() + "'\nnote() { printf '%s\\n' \"$*\" >>\"$NOTES\"; }\n"
                                    + body + "\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        return script;
    }

    // What the scripts noted, line by line.
    juce::StringArray Noted() const { return juce::StringArray::fromLines (Notes().loadFileAsString().trimEnd()); }

    // Lets the next script that waits with `read answer <"$PIPE"` go on, with `answer`.
    void Release (const juce::String& answer) const
    {
        const auto line = (answer + "\n").toStdString();
        [[maybe_unused]] const auto written = write (m_pipe, line.data(), line.size());
    }

    // The helper with this id has been reaped: no process, and no zombie left of it.
    static bool Reaped (int pid) { return ! juce::File ("/proc/" + juce::String (pid)).exists(); }

private:
    juce::File Pipe() const { return folder().getChildFile ("pipe"); }

    juce::File Notes() const { return folder().getChildFile ("notes"); }

    TempFolder m_temp;
    std::string m_previousPath;
    int m_pipe = -1;
};
