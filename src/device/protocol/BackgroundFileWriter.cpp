#include "device/protocol/BackgroundFileWriter.h"

#include "device/protocol/QORUtilities.h"

BackgroundFileWriter::~BackgroundFileWriter()
{
    Wait();
}

void BackgroundFileWriter::Write (const juce::String& path, juce::MemoryBlock data)
{
    const std::lock_guard<std::mutex> hold (m_lock);
    // Each write starts after the one before it, so the last one handed over is the one that stays.
    m_last = std::async (std::launch::async,
                         [previous = m_last, path, data = std::move (data)]() mutable
                         {
                             if (previous.valid())
                                 previous.wait();
                             previous = {}; // else every write would keep all those before it
                             WriteMemoryBlock (path, data);
                         })
                 .share();
}

void BackgroundFileWriter::Wait()
{
    std::shared_future<void> last;
    {
        const std::lock_guard<std::mutex> hold (m_lock);
        last = m_last;
    }
    if (last.valid())
        last.wait();
}
