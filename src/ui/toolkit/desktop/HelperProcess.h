#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

// A program of the desktop that the program runs for a moment: a file chooser, the document opener. It is
// started by its full path with its arguments as they are (never through a shell, so no name or address is
// ever read as a command), with no input, none of the program's descriptors but the output and error streams,
// and in a session of its own (a terminal's Ctrl-C is the program's, not the helper's). A thread of its own takes
// its output and then its exit, so that it is reaped whether or not anyone still waits for it; the object may go
// before the helper ends.
class HelperProcess
{
public:
    // How much of a helper's output is kept; the rest is read and dropped.
    static constexpr size_t outputLimit = 64 * 1024;

    struct RESULT
    {
        bool exited = false; // ended by itself (not by a signal)
        int exitCode = -1;
        std::string output; // its standard output byte for byte, when it was kept
    };

    HelperProcess();
    // A helper still running goes on; its thread reaps it when it ends.
    ~HelperProcess();

    // The executable file `name` in the first folder of PATH that has one; none when no folder has.
    static juce::File Find (const juce::String& name);

    // Starts `program` with `arguments`; its standard output is kept when `keepOutput`, else dropped.
    // False when it could not be started (or this one was started before).
    bool Start (const juce::File& program, const juce::StringArray& arguments, bool keepOutput);

    // Waits up to `milliseconds` (-1: for good) for its end; whether it has ended.
    bool WaitForEnd (int milliseconds) const;
    bool HasEnded() const { return WaitForEnd (0); }
    // How it ended; meaningful once it has.
    RESULT GetResult() const;

    // Asks the helper and whatever it started to end.
    void Stop();

private:
    struct STATE;
    static void Await (const std::shared_ptr<STATE>& state, int outputRead);

    std::shared_ptr<STATE> m_state;

    JUCE_DECLARE_NON_COPYABLE (HelperProcess)
};
