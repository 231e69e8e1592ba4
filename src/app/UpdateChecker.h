#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SkinManager;

// The update check as the main window runs it. Its feed is read off the message thread; nothing here
// waits. The null checker answers at once.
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

// What a checker needs of the main window: the skin of its panels, the window its dialogs are centred on
// and the quit that follows a started installer.
struct UpdateCheckerContext
{
    SkinManager* skin = nullptr;
    juce::Component* mainWindow = nullptr;
    std::function<void()> quit;
};
