/*
 * Checks a feed for a newer release, shows what it found in a modal panel and downloads the chosen
 * installer on a background thread. The constructor fills in missing services, then builds the
 * panels from the skin and loads the settings. checkForUpdate() keeps what it read in `offer`, and
 * downloadUpdate() works from that, so a check has to come first. While the thread runs, two
 * timers follow it through the shared `progress`; once it has ended, timerCallback() closes the
 * dialog, stores the result and notifies the change listeners. Labels, buttons and the toggle
 * exist only if the skin describes them, hence the null checks.
 */
#include "ui/update/QORAutoUpdate.h"

#include "device/model/prompts/UserPrompt.h"
#include "online/http/CurlHttpClient.h"
#include "online/update/CurlInstallerSource.h"
#include "online/update/UpdateFeedAddress.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace O = SkinOnlineAttribute;
    namespace OW = SkinOnlineWidget;
    namespace WA = SkinWidgetAttribute;

    struct ProductNames
    {
        const char* name;
        const char* feedFile;
    };

    // An unlisted product gets empty names, and the constructor then leaves `feedAddress` as it
    // was default-made.
    ProductNames NamesOf (QOR_AUTO_UPDATE_ID product)
    {
        if (product == KIND_XJ5_EDIT)
            return { "XJ5-Edit", "xj5-edit.xml" };
        return { "", "" };
    }
} // namespace

QORAutoUpdate::QORAutoUpdate (SkinManager* s,
                              QOR_AUTO_UPDATE_ID product,
                              int major,
                              int minor,
                              int revision,
                              SettingsStore* file,
                              bool u,
                              juce::String k,
                              Services given)
    : skin (s)
    , installed { major, minor, revision }
    , settings (file)
    , unwrap (u)
    , key (std::move (k))
    , services (given)
{
    // Each inner assignment hands the new object to its owning member before the raw pointer is
    // taken, so later code uses `services` alone, whoever owns the object. Services passed in stay
    // the caller's and have to outlive this component.
    if (services.http == nullptr)
        services.http = (ownHttp = std::make_unique<CurlHttpClient>()).get();
    if (services.installerSource == nullptr)
        services.installerSource = (ownSource = std::make_unique<CurlInstallerSource>()).get();
    if (services.presenter == nullptr)
        services.presenter = &ownPresenter;
    // A null verifier together with `verifierGiven` is a deliberate choice and stays null.
    // presentOffer() then answers checkManual for an accepted newer release, and downloadUpdate()
    // refuses to start.
    if (services.verifier == nullptr && ! services.verifierGiven)
        services.verifier = (ownVerifier = InstallerVerifier::ForThisPlatform()).get();

    const auto names = NamesOf (product);
    productName = names.name;
    feedFileName = names.feedFile;
    if (productName.isNotEmpty())
        feedAddress = UpdateFeedAddress::FromSettings (settings, productName, feedFileName);

    // The panels come first because LoadSettings() puts the stored flag into `startupToggle`,
    // which BuildPanels() creates.
    BuildPanels();
    LoadSettings();
}

QORAutoUpdate::~QORAutoUpdate()
{
    // The timers stop before the thread goes, since their callback uses it. The thread was handed
    // `progress` and the installer source, so it is destroyed here while those members still
    // exist.
    stopTimer (pollTimer);
    stopTimer (progressTimer);
    thread.reset();
}

void QORAutoUpdate::BuildPanels()
{
    using namespace SkinReading;
    // Without a loaded skin or its section the panels stay empty and every skin-made widget stays
    // null; checking for updates still works.
    const auto* section = skin != nullptr && skin->isSkinLoaded()
                              ? Skin_FindSection (skin->getSkinXML(), SkinSection::AutoUpdateSkin)
                              : nullptr;
    if (section == nullptr)
        return;

    // This component is itself the progress panel; `infoPanel` is a separate one for the offer.
    setSize (Integer (*section, O::progressWidth), Integer (*section, O::progressHeight));
    infoPanel.setSize (Integer (*section, O::infoWidth), Integer (*section, O::infoHeight));

    for (const auto* e : section->getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = Text (*e, SkinAttribute::name);
        if (name == OW::infoLabel || name == OW::infoButtonLabel || name == OW::progressDownloadLabel)
        {
            auto label = CreateLabel (skin, e, name);
            label->setEditable (false);
            // A scale of 1.0 keeps JUCE from squeezing the text horizontally to make it fit.
            label->setMinimumHorizontalScale (1.0f);
            (name == OW::progressDownloadLabel ? static_cast<juce::Component&> (*this) : infoPanel)
                .addAndMakeVisible (*label);
            if (name == OW::progressDownloadLabel)
                label->setText ("Downloading update...", juce::dontSendNotification);
            (name == OW::infoLabel         ? infoLabel
             : name == OW::infoButtonLabel ? infoButtonLabel
                                           : progressLabel) = std::move (label);
        }
        else if (name == OW::infoNotes)
        {
            infoNotes.setBounds (PlaceAndSize (*e));
            infoNotes.setColour (juce::TextEditor::outlineColourId, juce::Colours::black);
            infoNotes.setScrollbarsShown (true);
            infoNotes.setIndents (4, 4);
            infoNotes.setReadOnly (true);
            infoNotes.setMultiLine (true, true);
            infoNotes.setCaretVisible (false);
            if (Has (*e, WA::font))
                infoNotes.setFont (skin->getFontByFileName (Text (*e, WA::font), Real (*e, WA::fontSize, 14.0)));
            infoPanel.addAndMakeVisible (infoNotes);
        }
        else if (name == OW::infoNoCheckOnStartupToggle)
        {
            startupToggle = std::make_unique<juce::ToggleButton> (Text (*e, WA::text));
            // The look and feel draws the box's outline in the "disabled tick" colour.
            startupToggle->setColour (juce::ToggleButton::tickColourId,
                                      juce::Colour (ColourOr (*e, WA::buttonColor, 0xff000000)));
            startupToggle->setColour (juce::ToggleButton::tickDisabledColourId,
                                      juce::Colour (ColourOr (*e, WA::focusedOutlineColor, 0xff808080)));
            startupToggle->setBounds (Rect (*e, O::toggleRect));
            startupToggle->addListener (this);
            infoPanel.addAndMakeVisible (*startupToggle);
        }
        else if (name == OW::infoOkayButton || name == OW::infoCancelButton || name == OW::progressCancelButton)
        {
            auto button = CreateQorDrawableButton (skin, e, name, this, false);
            if (button == nullptr)
                continue;
            (name == OW::progressCancelButton ? static_cast<juce::Component&> (*this) : infoPanel)
                .addAndMakeVisible (*button);
            if (name == OW::infoOkayButton)
            {
                // Two x positions for the OK button: one beside the cancel button, one for when it
                // stands alone. presentOffer() picks between them.
                okPositionX = Integer (*e, SkinControlAttribute::positionX);
                okCentrePositionX = Integer (*e, O::centerPositionX);
            }
            (name == OW::infoOkayButton     ? okButton
             : name == OW::infoCancelButton ? cancelButton
                                            : progressCancelButton) = std::move (button);
        }
        else if (name == OW::progressBar)
        {
            progressBar.setBounds (Rect (*e, WA::bounds));
            progressBar.setColour (juce::ProgressBar::foregroundColourId,
                                   juce::Colour (ColourOr (*e, SkinLibrarianAttribute::foregroundColor, 0xffdf7824)));
            progressBar.setColour (juce::ProgressBar::backgroundColourId,
                                   juce::Colour (ColourOr (*e, SkinAttribute::backgroundColor, 0xffe4e4e4)));
            // Shown only while a download runs: a visible bar repaints on its own timer every 30 ms.
            addChildComponent (progressBar);
        }
    }
}

void QORAutoUpdate::LoadSettings()
{
    if (settings == nullptr)
    {
        outputFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        return;
    }

    const auto stored = settings->getValue (dirKey);
    // juce::File expects an absolute path, so any other stored text becomes an empty File. That is
    // no directory, and the home folder takes its place below.
    outputFolder = juce::File::isAbsolutePath (stored) ? juce::File (stored) : juce::File();
    if (stored.isEmpty() || ! outputFolder.isDirectory())
    {
        outputFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // The fallback is written back, so a stored folder that has vanished is forgotten even if
        // it reappears later.
        settings->setValue (dirKey, outputFolder.getFullPathName());
    }

    skipCheck = settings->getBoolValue (skipKey, false);
    if (startupToggle != nullptr)
        startupToggle->setToggleState (skipCheck, juce::dontSendNotification);
}

UpdateFeedReader::Offer QORAutoUpdate::readOffer (const juce::String& platform)
{
    return UpdateFeedReader::Read (*services.http, feedAddress, platform, { productName, installed, true });
}

int QORAutoUpdate::checkForUpdate (bool force, juce::String const& platform)
{
    if (progressCancelButton != nullptr)
    {
        // A finished download may have left this button disabled and dimmed, see timerCallback();
        // it is made usable again before the next one.
        progressCancelButton->setEnabled (true);
        progressCancelButton->setAlpha (1.0f);
    }
    if (! isCheckDue (force))
        return checkNothing;

    UserPrompt::get().SetWaitCursor (true);
    const auto read = readOffer (platform);
    UserPrompt::get().SetWaitCursor (false);
    return presentOffer (read);
}

int QORAutoUpdate::presentOffer (const UpdateFeedReader::Offer& read)
{
    // Kept for downloadUpdate(). A failed or empty read replaces an earlier offer as well.
    offer = read;
    using Kind = UpdateFeedReader::Offer::Kind;
    if (offer.kind == Kind::nothing)
        return checkNothing;
    if (offer.kind == Kind::failed)
        return checkFailed;
    if (offer.kind == Kind::notConfigured)
        return checkNotConfigured;

    // Any kind left at this point is shown to the user, but only a newer release gets the download
    // hint and a cancel button.
    const bool newer = offer.kind == UpdateFeedReader::Offer::Kind::newer;
    if (infoLabel != nullptr)
        infoLabel->setText (offer.information, juce::dontSendNotification);
    infoNotes.setText (offer.notes, false);
    if (infoButtonLabel != nullptr)
        infoButtonLabel->setText (newer ? "Click OK to download and install the update." : "",
                                  juce::dontSendNotification);
    if (okButton != nullptr)
        okButton->setTopLeftPosition (newer ? okPositionX : okCentrePositionX, okButton->getY());
    if (cancelButton != nullptr)
        cancelButton->setVisible (newer);

    // The answer is 1 for OK, as buttonClicked() passes it. The toggle is stored again afterwards
    // because the dialog may end without either button being clicked.
    const int answer = services.presenter->RunModal (infoPanel, "Software Update", getParentComponent());
    StoreToggle();
    // When there is nothing newer, OK merely closes the panel and counts as declined too.
    if (! newer || answer != 1)
        return checkDeclined;
    // Only an installer this platform can verify is fetched; anything else is installed by hand.
    return offer.isInstallable() && services.verifier != nullptr ? checkAccepted : checkManual;
}

void QORAutoUpdate::StoreToggle()
{
    if (startupToggle != nullptr && settings != nullptr)
    {
        skipCheck = startupToggle->getToggleState();
        settings->setValue (skipKey, skipCheck);
    }
}

// True means that the download has started, not that it succeeded; the outcome is available from
// getDownloadResult() after the change message. False means that the offer can't be installed from
// here or that the user chose no folder.
bool QORAutoUpdate::downloadUpdate()
{
    if (! offer.isInstallable() || services.verifier == nullptr)
        return false;

    juce::File chosen;
    if (! UserPrompt::get().ChooseFolder ("Save installer to...", outputFolder, chosen))
        return false;

    outputFolder = chosen;
    if (settings != nullptr)
        settings->setValue (dirKey, outputFolder.getFullPathName());
    outputFile = outputFolder.getChildFile (offer.installerFileName);

    // The previous thread goes before `progress` is reset, because it was handed the same variable
    // and could otherwise write an old value over the zero.
    thread.reset();
    progress = 0.0;
    shownProgress = 0.0;
    if (progressLabel != nullptr)
        progressLabel->setText ("Downloading update...", juce::dontSendNotification);
    thread = std::make_unique<QORAutoUpdateDownloadThread> (*services.installerSource, offer.installerUrl, outputFile,
                                                            progress, services.verifier, unwrap, key);
    thread->startThread();
    progressBar.setVisible (true);
    // The slow timer watches for the end of the thread, the fast one only moves the bar. A thread
    // that ends 0.2 s after a poll is noticed about 0.8 s later.
    startTimer (pollTimer, 1000);
    startTimer (progressTimer, 50);
    return true;
}

bool QORAutoUpdate::isShowing() const
{
    // The qualified call reaches JUCE's own method; unqualified, this one would call itself.
    return juce::Component::isShowing() || infoPanel.isShowing();
}

int QORAutoUpdate::getDownloadResult() const
{
    // The lock pairs with the one in timerCallback(), so the result can be read from another
    // thread.
    const juce::ScopedLock lock (resultLock);
    return downloadResult;
}

void QORAutoUpdate::buttonClicked (juce::Button* button)
{
    if (button == progressCancelButton.get())
    {
        // This only asks the thread to stop. The dialog stays open until timerCallback() finds
        // that the thread has ended.
        if (thread != nullptr)
            thread->cancelDownload();
    }
    else if (button == okButton.get() || button == cancelButton.get())
    {
        // A click on the startup toggle matches no branch here; its state is saved when the panel
        // closes.
        StoreToggle();
        UpdatePanelPresenter::ExitDialogOf (infoPanel, button == okButton.get() ? 1 : 0);
    }
}

void QORAutoUpdate::timerCallback (int timerId)
{
    if (thread == nullptr)
        return;

    if (timerId == progressTimer)
    {
        shownProgress = progress;
        return;
    }

    // The progress dialog was closed by the user: the download is of no use any more.
    if (! isShowing())
        thread->cancelDownload();

    // A cancelled thread also passes through here until it has really ended, so the finishing
    // steps below never run beside it.
    if (thread->isThreadRunning())
    {
        // At exactly 1.0 the transfer is complete but the thread is still working, so cancelling
        // is switched off; at 0.99 it is still offered. Testing isEnabled() makes this happen once
        // rather than at every poll.
        if (progress.load() == 1.0 && progressCancelButton != nullptr && progressCancelButton->isEnabled())
        {
            if (progressLabel != nullptr)
                progressLabel->setText ("Processing...", juce::dontSendNotification);
            progressCancelButton->setEnabled (false);
            progressCancelButton->setAlpha (0.5f);
        }
        return;
    }

    // Both timers stop first, so that the closing, the alert and the notification happen once per
    // download.
    stopTimer (pollTimer);
    stopTimer (progressTimer);
    shownProgress = progress;
    progressBar.setVisible (false);
    UpdatePanelPresenter::ExitDialogOf (*this, 0);
    {
        // The lock covers only the assignment, so a reader on another thread doesn't wait for the
        // alert to be dismissed.
        const juce::ScopedLock lock (resultLock);
        downloadResult = thread->GetResult();
    }
    const auto unwrapError = thread->GetUnwrapError();
    if (unwrapError.isNotEmpty())
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "", unwrapError, "OK");
    // Listeners run inside this call, so the result has to be stored before it. As nothing
    // follows, a listener may start another download, which replaces `thread`.
    sendSynchronousChangeMessage();
}
