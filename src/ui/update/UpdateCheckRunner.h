#pragma once

#include "ui/update/QORAutoUpdate.h"

#include <functional>

// The main window's update check: makes a new QORAutoUpdate for each check, reads the feed (off the
// message thread for the check at start), shows what it offers, runs the download in the "XJ5-Edit Update"
// dialog and answers every outcome with its box. A downloaded installer is checked again right before it
// is started; the program then quits. Message thread only.
class UpdateCheckRunner : private juce::ChangeListener
{
public:
    struct Setup
    {
        SkinManager* skin = nullptr;
        SettingsStore* settings = nullptr;
        juce::Component* mainWindow = nullptr; // the dialogs are centred on it
        juce::String supportAddress;           // named in the box of an update installed by hand
        std::function<void()> quit;            // after the installer was started
        // Starts the verified installer; the program's own starts it as a process without arguments.
        std::function<bool (const juce::File&)> startInstaller;
        QORAutoUpdate::Services services; // null members take the program's own
        juce::String platform;            // "winXP" on that system, else empty
    };

    static constexpr int productMajor = 1, productMinor = 8, productRevision = 2;

    // What an asked-for check says when it learnt nothing.
    static constexpr const char* failedText =
        "Could not check for updates: the update server could not be reached or did not answer as "
        "expected.\n\nPlease check the internet connection and try again later.";
    static constexpr const char* notConfiguredText = "Checking for updates is not configured in this copy of XJ5-Edit.";

    explicit UpdateCheckRunner (Setup setup);
    ~UpdateCheckRunner() override;

    // A check; `userAsked` reads the feed at once and says when there is nothing new or nothing could be
    // learnt, the check at start reads it on a worker and shows the panel when it has arrived (without a
    // feed address it starts nothing). 0 when no check was started.
    int CheckForUpdates (bool userAsked);
    // The checker's panels are on screen.
    bool IsShowing() const;
    // The checker of the last check, if any.
    QORAutoUpdate* GetChecker() const { return checker.get(); }

private:
    class FeedThread;

    void MakeChecker();
    void HandleCheckResult (int result, bool userAsked);
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    Setup setup;
    std::unique_ptr<HttpClient> ownHttp;
    std::unique_ptr<InstallerVerifier> ownVerifier;
    std::unique_ptr<FeedThread> feedThread;
    std::unique_ptr<QORAutoUpdate> checker;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UpdateCheckRunner)
    JUCE_DECLARE_NON_COPYABLE (UpdateCheckRunner)
};
