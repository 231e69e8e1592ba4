#include "support/gui/MessagePump.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace TestGui
{
    bool DispatchPendingMessages (int timeoutMs)
    {
        // The queue is first in, first out: once a marker posted now has arrived, everything before it has.
        auto reached = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([reached] { *reached = true; });
        return RunMessageLoopUntil ([reached] { return *reached; }, timeoutMs);
    }

    bool RunMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        return true;
    }
} // namespace TestGui
