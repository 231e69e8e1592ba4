/*
 * Runs one folder scan at a time and holds its records until the pane takes them. ShowDlg or the
 * Browse button starts the worker through StartScanning; from then on the timer polls it, and the
 * first tick after the thread's end collects the results and gives the buttons back. A running
 * timer therefore means a scan not yet collected, even when its thread is done, and showing,
 * hiding, cancelling and the default focus all depend on that. HideDlg ends a showing by setting
 * the change code and notifying the listeners.
 */
#include "ui/librarian/browser/BrowserChooserDlg.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/prompts/PromptStrings.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinLibrarianWidget;
    using namespace SkinReading;
} // namespace

BrowserChooserDlg::BrowserChooserDlg (SkinManager* skin, GlobalConfiguration* settings) : configuration (settings)
{
    InitializeSkinComponents (skin);
    setBounds (backgroundBounds);
    setFocusContainerType (FocusContainerType::focusContainer);
    setVisible (false);
}

BrowserChooserDlg::~BrowserChooserDlg()
{
    // The timer goes first, so that no tick touches the thread or the records during teardown. A
    // timeout of -1 waits without limit for the file in hand, since the thread must not outlive
    // its object.
    stopTimer();
    scanThread.signalThreadShouldExit();
    scanThread.stopThread (-1);
    DeleteBrowserData();
    // A focused child handing its focus back while it is destroyed would have it passed on to a sibling.
    if (hasKeyboardFocus (true))
        giveAwayKeyboardFocus();
}

void BrowserChooserDlg::InitializeSkinComponents (SkinManager* skin)
{
    const auto* section = Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, SkinSection::BrowserDialog);
    // Without a section the colours and bounds keep the defaults from the class. A widget the
    // factories do not make stays null, which is why the rest of the class checks each pointer
    // before use.
    if (section != nullptr)
    {
        backgroundBounds = Rect (*section, SkinAttribute::backgroudBounds);
        dialogBounds = Rect (*section, SkinAttribute::dlgBounds);
        backgroundColour = Colour (*section, SkinAttribute::backgroundColor);
        dialogColour = Colour (*section, SkinAttribute::dlgColor);
    }

    // Painted buttons report through changeListenerCallback, the check boxes further down through
    // buttonClicked, so each kind needs its own registration.
    const auto button = [&] (const char* name)
    {
        auto made = CreatePaintedButton (skin, Skin_FindWidget (section, name), true);
        if (made != nullptr)
        {
            made->setName (name);
            made->addChangeListener (this);
        }
        return made;
    };
    browseButton = button (W::btnBrowse);
    cancelButton = button (W::btnCancel);
    okButton = button (W::btnClose);

    const auto label = [&] (const char* name) { return CreateLabel (skin, Skin_FindWidget (section, name), name); };
    title = label (W::labelTitle);
    description = label (W::labelDescription);
    directory = label (W::labelDirectory);
    progressSwatch = label (W::swatchProgress);
    progressCount = label (W::progressLabel);
    // At a scale of 1.0 a long path is cut off with an ellipsis instead of being squeezed to fit
    // the label.
    if (directory != nullptr)
        directory->setMinimumHorizontalScale (1.0f);

    if (const auto* bar = Skin_FindWidget (section, W::progressBar))
    {
        progressBar = std::make_unique<QORProgressBar>();
        progressBar->setColour (juce::ProgressBar::foregroundColourId,
                                juce::Colour (Colour (*bar, SkinLibrarianAttribute::foregroundColor)));
        progressBar->setColour (juce::ProgressBar::backgroundColourId,
                                juce::Colour (Colour (*bar, SkinAttribute::backgroundColor)));
        progressBar->setBounds (PlaceAndSize (*bar));
        progressBar->progress = 1.0;
    }

    const auto checkBox = [&] (const char* name)
    {
        auto made = CreateCheckBox (skin, Skin_FindWidget (section, name));
        if (made != nullptr)
            made->addListener (this);
        return made;
    };
    recursiveBox = checkBox (W::checkRecursive);
    bankFilesBox = checkBox (W::checkBankFiles);

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             title.get(), description.get(), directory.get(), browseButton.get(), cancelButton.get(), okButton.get(),
             progressSwatch.get(), progressCount.get(), progressBar.get(), recursiveBox.get(), bankFilesBox.get() })
        if (child != nullptr)
            addAndMakeVisible (child);
    // Called by hand: the bar has just been made visible with its siblings, and the constructor's
    // setVisible (false) on a component that is already hidden triggers no callback.
    visibilityChanged();
}

// The framework's bar refreshes itself on a timer for as long as it is visible, even inside a hidden
// dialog (a full bar repaints at every refresh): it is shown only with the dialog.
void BrowserChooserDlg::visibilityChanged()
{
    if (progressBar != nullptr)
        progressBar->setVisible (isVisible());
}

//==============================================================================
bool BrowserChooserDlg::ShowDlg (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                                 BANK_TYPE type,
                                 const juce::StringArray& paths,
                                 bool recurse,
                                 bool appendEntries)
{
    bankType = type;
    deviceVersion = version;
    recursive = recurse;
    append = appendEntries;

    const bool cabs = type == BANK_TYPE_CABS;
    if (title != nullptr)
        title->setText (GetPromptText (cabs ? PROMPT_CABS_TITLE : PROMPT_PRESETS_TITLE), juce::dontSendNotification);
    if (description != nullptr)
        description->setText (GetPromptText (cabs ? PROMPT_CABS_DESCRIPTION : PROMPT_PRESETS_DESCRIPTION),
                              juce::dontSendNotification);
    for (auto [box, prompt, state] : { std::tuple { recursiveBox.get(), PROMPT_CHECK_RECURSIVE, recursive },
                                       std::tuple { bankFilesBox.get(), PROMPT_CHECK_BANK_FILES, includeBankFiles } })
        if (box != nullptr)
        {
            box->setButtonText (GetPromptText (prompt));
            box->changeWidthToFitText();
            box->setToggleState (state, juce::dontSendNotification);
        }

    // The scan before may still be finishing the file in hand.
    if (scanThread.isThreadRunning() || isTimerRunning())
        return false;

    scanThread.SetBankType (type);
    scanThread.SetConnectedDeviceVersion (version);
    ClearProgressCtrls();
    discardWhenEnded = false;

    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    if (! paths.isEmpty())
    {
        StartScanning (paths);
    }
    else
    {
        if (directory != nullptr)
            directory->setText ({}, juce::dontSendNotification);
        // Nothing has been scanned yet, so OK stays off; the check boxes stay on to be set before
        // a folder is picked.
        EnableButtons (true, true, false, true);
    }
    // Comes after the buttons were switched, because the choice depends on which of them are
    // enabled.
    FocusDefaultButton();
    return true;
}

void BrowserChooserDlg::HideDlg (bool discard)
{
    setWantsKeyboardFocus (false);
    setVisible (false);

    // A scan left running behind a hidden dialog would fill it unseen and refuse the next showing.
    if (isTimerRunning())
    {
        // Only asks the thread to stop. Its records are still out there, so the wish to discard
        // them is kept for the tick that sees the end.
        CancelScanning();
        discardWhenEnded = discard;
    }

    // Covers just the records already collected from the thread.
    if (discard)
        DeleteBrowserData();
    // The code is stored before the message goes out, because listeners are called later and read
    // it then.
    SetChangeCode (discard ? 3 : 2);
    sendChangeMessage();
}

int BrowserChooserDlg::GetChangeCode() const
{
    return changeCode.Get();
}

void BrowserChooserDlg::SetChangeCode (int code)
{
    changeCode.Set (code);
}

// Ownership passes with the pointers: the array is emptied without deleting, and whoever holds
// `out` must delete the records.
void BrowserChooserDlg::GetBrowserData (juce::Array<BROWSER_DATA*>& out)
{
    out.addArray (records);
    records.clear();
}

void BrowserChooserDlg::DeleteBrowserData()
{
    for (auto* record : records)
        delete record;
    records.clear();
}

//==============================================================================
void BrowserChooserDlg::StartScanning (const juce::StringArray& paths)
{
    // Needs at least one path, as the first is shown below, and an idle thread, as the file names
    // are replaced before it starts.
    if (paths.isEmpty() || scanThread.isThreadRunning())
        return;

    cancelled = false;
    // Shows the first path only; with three dropped folders the other two are scanned without
    // being named here.
    if (directory != nullptr)
        directory->setText (paths[0], juce::dontSendNotification);
    SetProgressText ("Scanning...");
    // Leaves Cancel alone enabled. With the check boxes locked, the options handed to the thread
    // below stay those on display.
    EnableButtons (false, true, false, false);
    scanThread.SetFileNames (paths, recursive, includeBankFiles);
    scanThread.startThread();
    // Started together with the thread and stopped by the tick that collects the results, so it
    // outlives the thread by up to about one interval.
    startTimer (timerIntervalMs);
}

void BrowserChooserDlg::CancelScanning()
{
    // The thread ends after the file in hand; the timer sees the end. Waiting here would hold the whole
    // program for as long as one large file takes.
    scanThread.signalThreadShouldExit();
    cancelled = true;
}

void BrowserChooserDlg::timerCallback()
{
    const int count = scanThread.GetBrowserDataCount() + records.size();
    if (progressCount != nullptr)
        progressCount->setText (juce::String (count)
                                    + (bankType == BANK_TYPE_CABS ? " User Cabs Found" : " Presets Found"),
                                juce::dontSendNotification);

    if (scanThread.isThreadRunning())
    {
        // The bar is no percentage, as the total is not known: it is full during the scan and
        // empty afterwards, and its text carries the news.
        if (progressBar != nullptr)
            progressBar->progress = 1.0;
        juce::String last;
        scanThread.GetLastFileParsed (last);
        // Until a first file has been parsed the name is empty and "Scanning..." stays.
        if (last.isNotEmpty())
            SetProgressText (last);
        return;
    }

    // Has to precede the focus call at the end, which would still pick Cancel while the timer
    // runs.
    stopTimer();
    if (progressBar != nullptr)
        progressBar->progress = 0.0;
    SetProgressText (cancelled ? "Scan Canceled." : "Scan Complete.");
    // OK is offered after a cancelled scan too, so what was found up to then can still be taken.
    EnableButtons (true, true, true, true);

    // The dialog was hidden with discard while the thread was finishing. The records it still held
    // are deleted here instead of turning up at the next showing.
    if (discardWhenEnded)
    {
        scanThread.DeleteBrowserData();
        discardWhenEnded = false;
    }
    else
    {
        scanThread.GetBrowserData (records);
    }

    // A scan can end behind a hidden dialog, which must not pull the focus from the window in use.
    if (isVisible())
        FocusDefaultButton();
}

void BrowserChooserDlg::EnableButtons (bool browse, bool cancel, bool ok, bool checkBoxes)
{
    for (auto [component, enable] : { std::pair<juce::Component*, bool> { browseButton.get(), browse },
                                      std::pair<juce::Component*, bool> { cancelButton.get(), cancel },
                                      std::pair<juce::Component*, bool> { okButton.get(), ok },
                                      std::pair<juce::Component*, bool> { recursiveBox.get(), checkBoxes },
                                      std::pair<juce::Component*, bool> { bankFilesBox.get(), checkBoxes } })
        if (component != nullptr)
            component->setEnabled (enable);
}

void BrowserChooserDlg::ClearProgressCtrls()
{
    if (progressCount != nullptr)
        progressCount->setText ({}, juce::dontSendNotification);
    if (progressBar != nullptr)
        progressBar->progress = 0.0;
    SetProgressText ({});
}

void BrowserChooserDlg::SetProgressText (const juce::String& text)
{
    progressText = text;
    if (progressBar != nullptr)
        progressBar->setTextToDisplay (text);
}

//==============================================================================
void BrowserChooserDlg::HandleBrowseButton()
{
    juce::String start;
    if (configuration != nullptr)
        configuration->GetImportMRUDirectory (start);

    juce::File folder;
    const auto prompt = bankType == BANK_TYPE_CABS ? PROMPT_CABS_DESCRIPTION : PROMPT_PRESETS_DESCRIPTION;
    // Dismissing the folder chooser returns before anything is deleted, so earlier results and the
    // OK button remain as they were.
    if (! UserPrompt::get().ChooseFolder (GetPromptText (prompt), juce::File (start), folder))
        return;

    if (configuration != nullptr)
        configuration->mruDirImport = folder.getFullPathName();
    // A new folder replaces the results of the one before; they do not add up within one showing.
    DeleteBrowserData();
    StartScanning ({ folder.getFullPathName() });
    // Browse has just been disabled by the scan, so the focus moves on to Cancel.
    FocusDefaultButton();
}

// Has three cases. A running thread is asked to stop and the dialog stays; between the thread's
// end and the collecting tick the press is ignored; with no scan pending the dialog closes and
// discards.
void BrowserChooserDlg::HandleCancelButton()
{
    if (scanThread.isThreadRunning())
        CancelScanning();
    else if (! isTimerRunning())
        HideDlg (true);
}

void BrowserChooserDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == browseButton.get())
        HandleBrowseButton();
    else if (source == cancelButton.get())
        HandleCancelButton();
    else if (source == okButton.get())
        HideDlg (false);
}

void BrowserChooserDlg::buttonClicked (juce::Button* button)
{
    if (button == recursiveBox.get())
        recursive = button->getToggleState();
    else if (button == bankFilesBox.get())
        includeBankFiles = button->getToggleState();
}

// Escape acts exactly like Cancel, so during a scan a first press stops it and a later one closes
// the dialog. Other keys go on to the parent.
bool BrowserChooserDlg::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    HandleCancelButton();
    return true;
}

void BrowserChooserDlg::focusGained (FocusChangeType)
{
    FocusDefaultButton();
}

void BrowserChooserDlg::FocusDefaultButton()
{
    // The framework asserts when a component that is not on screen asks for the focus.
    if (! isShowing())
        return;

    // Cancel is the choice during a scan and the last resort otherwise. When idle, OK wins if
    // there are results to confirm, then Browse; a disabled button cannot take the focus and is
    // passed over.
    juce::Component* target = cancelButton.get();
    if (! isTimerRunning())
        for (juce::Component* candidate :
             { static_cast<juce::Component*> (okButton.get()), static_cast<juce::Component*> (browseButton.get()) })
            if (candidate != nullptr && candidate->isEnabled())
            {
                target = candidate;
                break;
            }
    if (target != nullptr)
        target->grabKeyboardFocus();
}

//==============================================================================
void BrowserChooserDlg::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (dialogColour));
    g.fillRoundedRectangle (dialogBounds.toFloat(), cornerSize);
}

void BrowserChooserDlg::ScalingFactorChanged (bool applyTransform)
{
    SetDefaultBounds (getBounds());
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));

    // The children get false because the dialog's own transform already scales them: at a factor
    // of 1.5, a second transform would draw them at 2.25.
    for (QORResizableComponent* child : std::initializer_list<QORResizableComponent*> {
             title.get(), description.get(), directory.get(), browseButton.get(), cancelButton.get(), okButton.get(),
             progressSwatch.get(), progressCount.get(), progressBar.get(), recursiveBox.get(), bankFilesBox.get() })
        if (child != nullptr)
            child->SetScalingFactor (GetScalingFactor(), false);
}
