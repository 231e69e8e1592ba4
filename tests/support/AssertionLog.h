#pragma once

#include <juce_core/juce_core.h>

#include <iostream>
#include <sstream>

// Counts the assertion failures JUCE reports while it lives: a debug build writes each one to the
// standard error stream. Read it only once the threads that may assert have finished.
class AssertionLog
{
public:
#if JUCE_DEBUG || JUCE_LOG_ASSERTIONS
    static constexpr bool active = true;
#else
    static constexpr bool active = false; // assertions are compiled out: nothing to count
#endif

    AssertionLog() : previous (std::cerr.rdbuf (captured.rdbuf())) {}
    ~AssertionLog()
    {
        std::cerr.rdbuf (previous);
    }

    int count() const
    {
        const juce::String text (captured.str());
        int found = 0;
        for (int at = text.indexOf (marker); at >= 0; at = text.indexOf (at + 1, marker))
            ++found;
        return found;
    }

private:
    static constexpr const char* marker = "JUCE Assertion failure";

    std::ostringstream captured;
    std::streambuf* previous;

    JUCE_DECLARE_NON_COPYABLE (AssertionLog)
};
