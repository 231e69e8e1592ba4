/*
 * Carries an update check from the question to the started installer. A check makes a new checker,
 * whose result code goes to HandleCheckResult either straight away or through a worker thread and
 * a posted message. An accepted offer opens the progress dialog and starts the download, whose end
 * comes back as a change broadcast to changeListenerCallback. The worker and the dialog both refer
 * to the current checker, so both are ended before it is replaced.
 */
#include "ui/update/UpdateCheckRunner.h"

#include "device/model/prompts/UserPrompt.h"
#include "online/http/CurlHttpClient.h"

// Reads one feed and hands the offer to the message thread.
class UpdateCheckRunner::FeedThread : public juce::Thread
{
public:
    // The platform is copied but the checker is captured by reference: run() stays off the
    // runner's setup, and the checker must outlive this thread.
    FeedThread (UpdateCheckRunner& runner, QORAutoUpdate& source)
        : juce::Thread ("Update Feed")
        , owner (&runner)
        , read ([&source, platform = runner.setup.platform] { return source.readOffer (platform); })
    {
    }

    // Asked to exit, the transfer ends within about a second; the wait is bounded all the same, so quitting
    // never hangs on the network.
    ~FeedThread() override { stopThread (joinTimeoutMs); }

    void run() override
    {
        auto offer = read();
        // The message carries its own copies of the weak reference and the offer, since this
        // thread object is destroyed before the panel opens.
        juce::MessageManager::callAsync (
            [runner = owner, offer]
            {
                // The runner may have been destroyed after the message was posted; the weak
                // reference is then null.
                if (runner == nullptr || runner->checker == nullptr)
                    return;
                runner->feedThread.reset();
                runner->HandleCheckResult (runner->checker->presentOffer (offer), false);
            });
    }

private:
    static constexpr int joinTimeoutMs = 5000;

    juce::WeakReference<UpdateCheckRunner> owner;
    std::function<UpdateFeedReader::Offer()> read;
};

// Null services are filled once here and then handed to each checker as plain pointers, so the
// objects in ownHttp and ownVerifier must outlive the checkers.
UpdateCheckRunner::UpdateCheckRunner (Setup s) : setup (std::move (s))
{
    auto& services = setup.services;
    if (services.http == nullptr)
        services.http = (ownHttp = std::make_unique<CurlHttpClient>()).get();
    if (services.verifier == nullptr && ! services.verifierGiven)
        services.verifier = (ownVerifier = InstallerVerifier::ForThisPlatform()).get();
    // From here on a null verifier is an answer, not a gap: the checkers take it as it stands.
    services.verifierGiven = true;
    if (! setup.startInstaller)
        setup.startInstaller = [] (const juce::File& installer) { return installer.startAsProcess(); };
}

UpdateCheckRunner::~UpdateCheckRunner()
{
    // Resetting joins the worker, which may still be reading through the checker destroyed next.
    feedThread.reset();
    checker.reset();
}

void UpdateCheckRunner::MakeChecker()
{
    // The worker reads through the checker it was given: it ends before that checker goes, and so does
    // the dialog that shows the old checker's progress.
    feedThread.reset();
    if (checker != nullptr)
        UpdatePanelPresenter::ExitDialogOf (*checker, 0);
    checker = std::make_unique<QORAutoUpdate> (setup.skin, KIND_XJ5_EDIT, productMajor, productMinor, productRevision,
                                               setup.settings, false, juce::String(), setup.services);
    checker->addChangeListener (this);
}

int UpdateCheckRunner::CheckForUpdates (bool userAsked)
{
    MakeChecker();
    if (userAsked)
    {
        HandleCheckResult (checker->checkForUpdate (true, setup.platform), true);
        return 1;
    }

    // A skipped check returns 0 but leaves the new checker behind, so GetChecker() is not null
    // after it.
    if (! checker->isCheckDue (false) || checker->getFeedAddress().isEmpty())
        return 0;
    feedThread = std::make_unique<FeedThread> (*this, *checker);
    feedThread->startThread();
    return 1;
}

bool UpdateCheckRunner::IsShowing() const
{
    return checker != nullptr && checker->isShowing();
}

// Manual and accepted results are tested before userAsked, so the check at start reports them too.
// A declined offer matches no branch, and the user gets no further box.
void UpdateCheckRunner::HandleCheckResult (int result, bool userAsked)
{
    auto& prompt = UserPrompt::get();
    if (result == QORAutoUpdate::checkManual)
    {
        juce::String text ("The available update must be installed manually.");
        if (setup.supportAddress.isNotEmpty())
            text << "\n\nPlease contact the support team at " << setup.supportAddress
                 << " to download the latest version.";
        prompt.ShowAlert (UserPrompt::Icon::info, "Software Update", text, "OK");
    }
    else if (result == QORAutoUpdate::checkAccepted)
    {
        juce::DialogWindow::LaunchOptions options;
        options.dialogTitle = "XJ5-Edit Update";
        options.content.setNonOwned (checker.get());
        options.componentToCentreAround = setup.mainWindow;
        options.dialogBackgroundColour = juce::Colours::lightgrey;
        options.escapeKeyTriggersCloseButton = true;
        options.useNativeTitleBar = true;
        options.resizable = false;
        options.launchAsync();
        // The dialog is already open when the folder is asked for; false means that no download
        // runs, so it is closed again.
        if (! checker->downloadUpdate())
            UpdatePanelPresenter::ExitDialogOf (*checker, 0);
    }
    else if (! userAsked)
    {
        // The check at start says nothing unless it has something to offer.
    }
    else if (result == QORAutoUpdate::checkNothing)
    {
        prompt.ShowAlert (UserPrompt::Icon::info, "Software Update", "No update available.", "OK");
    }
    else if (result == QORAutoUpdate::checkFailed)
    {
        prompt.ShowAlert (UserPrompt::Icon::warning, "Software Update", failedText, "OK");
    }
    else if (result == QORAutoUpdate::checkNotConfigured)
    {
        prompt.ShowAlert (UserPrompt::Icon::info, "Software Update", notConfiguredText, "OK");
    }
}

void UpdateCheckRunner::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (checker == nullptr || source != checker.get())
        return;

    auto& prompt = UserPrompt::get();
    switch (checker->getDownloadResult())
    {
        case QORAutoUpdateDownloadThread::resultReady:
        {
            // Checked again: the file may have changed since the download verified it.
            const auto installer = checker->getOutputFile();
            auto* verifier = setup.services.verifier;
            // The order counts: the installer is started only after Verify has accepted it. A null
            // verifier, a refused file and a failed start end in the same error box.
            if (verifier != nullptr && verifier->Verify (installer) && setup.startInstaller (installer))
            {
                if (setup.quit)
                    setup.quit();
                return;
            }
            prompt.ShowAlert (UserPrompt::Icon::warning, "Software Update", "Download error.", "OK");
            return;
        }
        case QORAutoUpdateDownloadThread::resultCancelled:
            prompt.ShowAlert (UserPrompt::Icon::warning, "Software Update", "Update canceled.", "OK");
            return;
        case QORAutoUpdateDownloadThread::resultError:
            prompt.ShowAlert (UserPrompt::Icon::warning, "Software Update", "Download error.", "OK");
            return;
        default: return;
    }
}
