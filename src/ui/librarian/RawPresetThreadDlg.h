#pragma once

#include "library/bank/BankManager.h"
#include "library/raw/RawPresetThread.h"
#include "ui/shell/views/RawTransferView.h"
#include "ui/toolkit/LockedChangeCode.h"
#include "ui/toolkit/lists/QorScrollableListCtrl.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORProgressBar.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

#include <functional>
#include <memory>

class SkinManager;

// The overlay that drives one raw preset transfer job at a time: the device's slots in a grid list, tagged
// for an export or copy job or loaded by dropping raw preset records (".dat") for an import; Save starts
// the job, a 100 ms timer follows it (slot colours, a status line with a time estimate, a progress bar).
// Closing posts change code 3; opening posts 1. Message thread only.
class RawPresetThreadDlg : public RawTransferView, public juce::Button::Listener, public juce::Timer
{
public:
    // Dropped files larger than any record are refused unread.
    static constexpr juce::int64 maxRecordFileBytes = 1024 * 1024;
    static constexpr int timerIntervalMs = 100;

    explicit RawPresetThreadDlg (SkinManager* skin);
    ~RawPresetThreadDlg() override;

    // Opens the dialog for a job kind on the connected device: one slot per name, numbered from the
    // display offset. Shows it on top with the keyboard focus and posts change code 1.
    void Open (int mode,
               const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
               juce::uint16 displayOffset,
               const juce::StringArray& slotNames);

    void HideDlg() override;
    int GetChangeCode() const;
    void GetSelectedExportDirectory (juce::String& out) const { out = exportDirectory; }

    // Where the dialog gets a job thread; the program's makes one on the engine singleton.
    using ThreadFactory = std::function<std::unique_ptr<RawPresetThread> (const QORSysexMsg::PAYLOAD_QUERY_VERSION&)>;
    void SetThreadFactory (ThreadFactory factory) { threadFactory = std::move (factory); }

    // The user's actions, also reached from the list, the buttons and the keys.
    void HandleSaveButton();
    void HandleListSelectionTagged();
    void HandleFileDropped();
    void DropFiles (int targetIndex, const juce::StringArray& fileNames);
    void HandleKeyUndoPending (bool all);

    void EnableControls (bool enable, bool alsoCloseButtons);
    void UpdateStatusText();

    bool IsJobRunning() const { return jobThread != nullptr; }
    BankManager& GetBankManager() { return bankManager; }
    QorScrollableListCtrl* GetList() const { return list.get(); }
    juce::String GetStatusText() const { return status != nullptr ? status->getText() : juce::String(); }
    juce::String GetTitle() const { return title; }
    juce::Button* GetSaveButton() const { return saveButton.get(); }
    juce::Button* GetCloseButton() const { return closeButton.get(); }
    bool IsProgressShown() const { return progressBar != nullptr && progressBar->isVisible(); }

    // It places itself when opened.
    juce::Rectangle<int> GetContentPosition() const override { return getBounds(); }
    void ScalingFactorChanged (bool apply) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void ReadSkin (SkinManager* skin);
    void SetCellModified (ScrollableListCell* cell, int entryStatus);
    void ClearDoneSlot (int slot);
    void ShowSlotName (ScrollableListCell* cell, int slot);
    void InitializeBankManangerByIndex (int slot);
    bool VerifyFileDataAndWarn (const juce::MemoryBlock& data, juce::String& name);
    bool LoadDataIntoCell (const juce::String& name, const juce::MemoryBlock& data, int index);
    void FinishClosing();
    void SetChangeCode (int code);
    float DefaultEstimate() const;

    // Skin values
    juce::Image background;
    juce::Point<int> backgroundPosition;
    juce::Rectangle<int> titleBarBounds, listBounds;
    juce::Font titleFont;
    juce::uint32 titleColour = 0;
    juce::String title;
    juce::uint32 numbersColour = 0xff808080;
    juce::Image checkedIcon, uncheckedIcon;

    std::unique_ptr<QORDrawableButton> saveButton, closeButton, closeSmallButton;
    std::unique_ptr<QORLabelComponent> description, status;
    std::unique_ptr<QorScrollableListCtrl> list;
    std::unique_ptr<QORProgressBar> progressBar;

    int mode = 0;
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    juce::uint16 displayOffset = 0;
    juce::String exportDirectory;
    BankManager bankManager;
    juce::StringArray openingNames;

    ThreadFactory threadFactory;
    std::unique_ptr<RawPresetThread> jobThread;
    std::vector<std::unique_ptr<RPThreadData>> jobEntries;
    juce::String lastStatusText;
    int statusIndex = -1;
    float averageSeconds = 0.0f;
    bool closeWhenJobEnds = false;

    LockedChangeCode changeCode;

    JUCE_DECLARE_NON_COPYABLE (RawPresetThreadDlg)
};
