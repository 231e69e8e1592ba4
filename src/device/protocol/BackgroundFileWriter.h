#pragma once

#include <juce_core/juce_core.h>

#include <future>
#include <mutex>

// Writes whole files on a thread of its own, one after another and each through WriteMemoryBlock (a
// temporary file renamed over the old one), so that the message thread does not wait for the disk.
// Wait() returns once every write handed over before it has ended; the destructor waits too.
class BackgroundFileWriter
{
public:
    BackgroundFileWriter() = default;
    ~BackgroundFileWriter();

    void Write (const juce::String& path, juce::MemoryBlock data);
    void Wait();

private:
    std::mutex m_lock;
    std::shared_future<void> m_last;

    JUCE_DECLARE_NON_COPYABLE (BackgroundFileWriter)
};
