#pragma once

#include <juce_core/juce_core.h>

// The update check as the main window runs it. Its feed is read off the message thread; nothing here
// waits. Until the online check lands, the null checker answers at once.
class UpdateChecker
{
public:
    virtual ~UpdateChecker() = default;

    // Starts a check; `userAsked` shows the result even when there is no update. 0 when nothing was started.
    virtual int CheckForUpdates (bool userAsked) = 0;
    // Its panel is on screen (connection changes wait while it shows).
    virtual bool IsShowing() const = 0;
};

class NullUpdateChecker final : public UpdateChecker
{
public:
    int CheckForUpdates (bool) override { return 0; }
    bool IsShowing() const override { return false; }
};
