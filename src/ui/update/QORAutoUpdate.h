#pragma once

#include "device/model/settings/SettingsStore.h"
#include "online/http/HttpClient.h"
#include "online/update/InstallerSource.h"
#include "online/update/InstallerVerifier.h"
#include "online/update/QORAutoUpdateDownloadThread.h"
#include "online/update/UpdateFeedReader.h"
#include "ui/update/UpdatePanelPresenter.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SkinManager;
class QORDrawableButton;
class QORLabelComponent;

enum QOR_AUTO_UPDATE_ID : int
{
    KIND_XJ5_EDIT = 5, // 0 to 4 are other products of the maker, without a feed here
};

// The update check's outside world, replaceable by tests; null members take the program's own.
struct QORAutoUpdateServices
{
    HttpClient* http = nullptr;
    InstallerSource* installerSource = nullptr;
    UpdatePanelPresenter* presenter = nullptr;
    // Null takes this platform's own check, which Linux has not: an accepted update is then installed
    // by hand. Set `verifierGiven` to use a null verifier as given.
    InstallerVerifier* verifier = nullptr;
    bool verifierGiven = false;
};

// Tells the user that a newer version exists and, when they agree, downloads its installer: reads the
// product's update feed, shows the information panel (release notes or the end-of-life notice) modally,
// then asks for a folder and runs the download thread while this component, the progress panel, is shown.
// It broadcasts synchronously when the download has ended. Message thread only.
class QORAutoUpdate : public juce::Component,
                      public juce::Button::Listener,
                      public juce::ChangeBroadcaster,
                      public juce::MultiTimer
{
public:
    enum CheckResult
    {
        checkNothing = 0,       // nothing to offer, or no check made
        checkAccepted = 1,      // accepted: downloadUpdate() fetches the installer
        checkDeclined = 2,      // declined, or the end-of-life notice was shown
        checkManual = 3,        // accepted, but it must be installed by hand
        checkFailed = 4,        // the feed could not be read: nothing is known
        checkNotConfigured = 5, // there is no feed address to read
    };

    using Services = QORAutoUpdateServices;

    QORAutoUpdate (SkinManager* skin,
                   QOR_AUTO_UPDATE_ID product,
                   int major,
                   int minor,
                   int revision,
                   SettingsStore* settings,
                   bool unwrap,
                   juce::String key,
                   Services services = {});
    ~QORAutoUpdate() override;

    // Reads the feed (blocking, bounded by the network time-outs) and shows what it offers.
    int checkForUpdate (bool force, juce::String const& platform);

    // The two halves of the check, for a caller that reads the feed off the message thread: whether a
    // check is due at all, what the feed offers (any thread), and showing it (message thread).
    bool isCheckDue (bool force) const { return force || ! skipCheck; }
    UpdateFeedReader::Offer readOffer (const juce::String& platform);
    int presentOffer (const UpdateFeedReader::Offer& offer);

    // False when the user chose no folder (or nothing may be downloaded).
    bool downloadUpdate();

    bool isShowing() const;
    juce::File getOutputFile() const { return outputFile; }
    // The download's progress, 0 to 1.
    double getProgress() const { return progress; }
    // 0 none, 1 installer ready and verified, 2 cancelled, 3 download error.
    int getDownloadResult() const;

    juce::String getFeedAddress() const { return feedAddress; }
    juce::Component& getInformationPanel() { return infoPanel; }
    const UpdateFeedReader::Offer& getOffer() const { return offer; }

    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;

    static constexpr const char* dirKey = "AUTO_UPDATE_DIR";
    static constexpr const char* skipKey = "AUTO_UPDATE_SKIP_CHECK";

private:
    enum Timers
    {
        pollTimer = 0,     // the download thread, once a second
        progressTimer = 1, // the progress bar's copy of the thread's progress
    };

    void BuildPanels();
    void LoadSettings();
    void StoreToggle();

    SkinManager* skin;
    juce::String productName, feedFileName, feedAddress;
    UpdateFeed::Version installed;
    SettingsStore* settings;
    bool skipCheck = false;
    const bool unwrap;
    const juce::String key;

    std::unique_ptr<HttpClient> ownHttp;
    std::unique_ptr<InstallerSource> ownSource;
    std::unique_ptr<InstallerVerifier> ownVerifier;
    UpdatePanelPresenter ownPresenter;
    Services services;

    UpdateFeedReader::Offer offer;
    juce::File outputFolder, outputFile;
    std::atomic<double> progress { 0.0 };
    double shownProgress = 0.0;
    std::unique_ptr<QORAutoUpdateDownloadThread> thread;
    juce::CriticalSection resultLock;
    int downloadResult = 0;

    juce::Component infoPanel { "Update Info" };
    std::unique_ptr<QORLabelComponent> infoLabel, infoButtonLabel, progressLabel;
    juce::TextEditor infoNotes;
    std::unique_ptr<juce::ToggleButton> startupToggle;
    std::unique_ptr<QORDrawableButton> okButton, cancelButton, progressCancelButton;
    juce::ProgressBar progressBar { shownProgress };
    int okPositionX = 0, okCentrePositionX = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORAutoUpdate)
};
