#pragma once

#include "library/browser/BrowserWorkerThread.h"
#include "ui/shell/views/FolderScanView.h"
#include "ui/toolkit/LockedChangeCode.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORProgressBar.h"
#include "ui/toolkit/widgets/buttons/QORCheckBox.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"

#include <memory>

class GlobalConfiguration;
class SkinManager;

// The folder-scan overlay: the user picks a folder (or the pane hands it dropped paths), the scan thread
// walks them while a 50 ms timer shows how many presets or cabs were found and the file parsed last, and
// OK hands the records on (change code 2) while Cancel discards them (code 3). During a scan Cancel asks
// the thread to stop and the dialog stays open until the timer sees the end. Message thread only, except
// the change code. One dialog, with its one thread, lives for the whole run.
class BrowserChooserDlg : public FolderScanView, public juce::Button::Listener, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 50;

    // Prompts of the dialog's texts.
    enum PROMPT : int
    {
        PROMPT_PRESETS_TITLE = 91,
        PROMPT_PRESETS_DESCRIPTION = 92,
        PROMPT_CABS_TITLE = 93,
        PROMPT_CABS_DESCRIPTION = 94,
        PROMPT_CHECK_RECURSIVE = 95,
        PROMPT_CHECK_BANK_FILES = 96,
    };

    // `configuration` keeps the import folder; it may be absent.
    BrowserChooserDlg (SkinManager* skin, GlobalConfiguration* configuration);
    ~BrowserChooserDlg() override;

    // Shows the dialog for a bank type and scans `paths` at once (none: the user browses for a folder).
    // False, with nothing shown, while an earlier scan is still ending.
    bool ShowDlg (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                  BANK_TYPE type,
                  const juce::StringArray& paths,
                  bool recursive,
                  bool append);
    // Hides with code 3 (records deleted) or 2 (records kept for the pane). A scan still running is
    // cancelled; what it makes after a discard is discarded too.
    void HideDlg (bool discard) override;
    int GetChangeCode() const;
    // Moves the held records to the end of `out`.
    void GetBrowserData (juce::Array<BROWSER_DATA*>& out);
    bool GetRecursiveFlag() const { return recursive; }
    bool GetAppendEntriesFlag() const { return append; }

    // The user's actions, also reached from the buttons and the keys.
    void HandleBrowseButton();
    void HandleCancelButton();

    bool IsScanning() const { return isTimerRunning(); }
    int GetHeldRecordCount() const { return records.size(); }
    QORPaintedButton* GetBrowseButton() const { return browseButton.get(); }
    QORPaintedButton* GetCancelButton() const { return cancelButton.get(); }
    QORPaintedButton* GetOkButton() const { return okButton.get(); }
    QORCheckBox* GetRecursiveBox() const { return recursiveBox.get(); }
    QORCheckBox* GetBankFilesBox() const { return bankFilesBox.get(); }
    juce::String GetTitleText() const { return title != nullptr ? title->getText() : juce::String(); }
    juce::String GetDirectoryText() const { return directory != nullptr ? directory->getText() : juce::String(); }
    juce::String GetCountText() const { return progressCount != nullptr ? progressCount->getText() : juce::String(); }
    juce::String GetProgressText() const { return progressText; }

    juce::Rectangle<int> GetContentPosition() const override { return backgroundBounds; }
    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;

private:
    void InitializeSkinComponents (SkinManager* skin);
    void StartScanning (const juce::StringArray& paths);
    void CancelScanning();
    void EnableButtons (bool browse, bool cancel, bool ok, bool checkBoxes);
    void ClearProgressCtrls();
    void SetProgressText (const juce::String& text);
    void DeleteBrowserData();
    void SetChangeCode (int code);
    void FocusDefaultButton();

    GlobalConfiguration* configuration;

    juce::uint32 backgroundColour = 0xff808080;
    juce::Rectangle<int> backgroundBounds { 0, 0, 1024, 646 };
    juce::uint32 dialogColour = 0xffd6d5d4;
    juce::Rectangle<int> dialogBounds { 261, 216, 502, 235 };
    static constexpr float cornerSize = 6.0f;

    juce::Array<BROWSER_DATA*> records;
    QORSysexMsg::PAYLOAD_QUERY_VERSION deviceVersion;
    BANK_TYPE bankType = BANK_TYPE_PRESETS;
    bool cancelled = false;
    bool recursive = true;
    bool includeBankFiles = true;
    bool append = false;
    // Hidden with discard while the scan was ending: its last records go too.
    bool discardWhenEnded = false;
    juce::String progressText;

    std::unique_ptr<QORPaintedButton> browseButton, cancelButton, okButton;
    std::unique_ptr<QORLabelComponent> title, description, directory, progressSwatch, progressCount;
    std::unique_ptr<QORProgressBar> progressBar;
    std::unique_ptr<QORCheckBox> recursiveBox, bankFilesBox;

    LockedChangeCode changeCode;

    BrowserWorkerThread scanThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserChooserDlg)
};
