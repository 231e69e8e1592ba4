#pragma once

#include <functional>

namespace TestGui
{
    // How long a test waits for something that should happen: generous, because a sanitized build on a machine
    // busy with other work can take many seconds for what takes milliseconds alone. Passing tests never wait
    // this long; only a failing one does.
    inline constexpr int patienceMs = 60000;

    // Delivers every message posted so far (change messages, async calls, repaints queued as messages).
    // False when they were not all delivered within the time-out.
    bool DispatchPendingMessages (int timeoutMs = patienceMs);

    // Runs the message loop until `condition` holds or the time-out has passed; whether it holds.
    bool RunMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = patienceMs);
} // namespace TestGui
