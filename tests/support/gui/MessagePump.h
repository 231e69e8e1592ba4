#pragma once

#include <functional>

namespace TestGui
{
    // Delivers every message posted so far (change messages, async calls, repaints queued as messages).
    // False when they were not all delivered within the time-out.
    bool DispatchPendingMessages (int timeoutMs = 2000);

    // Runs the message loop until `condition` holds or the time-out has passed; whether it holds.
    bool RunMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 2000);
} // namespace TestGui
