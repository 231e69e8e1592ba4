/*
 * Drives one raw preset job from slot selection to result. Open fills the bank manager and the
 * list with the slots, and tagging or dropped records then set flags in the bank. HandleSaveButton
 * turns the flagged slots into job entries and starts a thread on them. From then on the timer
 * copies entry states under their locks, recolours the list, clears the flags of done slots and
 * tears the job down at its end. A non-null job thread is what marks a job as running, so it
 * decides whether saving starts anything and how closing proceeds.
 */
#include "RawPresetThreadDlg.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/protocol/QORDeviceModel.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace D = SkinSlotDialogAttribute;
    namespace W = SkinRawTransferWidget;
    using namespace SkinReading;

    // The first three are opaque ARGB colours for a slot's number while its entry waits, succeeds
    // or fails: red, green and yellow. Blue stands in for list colours the skin leaves out.
    constexpr juce::uint32 pendingColour = 0xffff0000;
    constexpr juce::uint32 doneColour = 0xff008000;
    constexpr juce::uint32 failedColour = 0xffffff00;
    constexpr juce::uint32 blueColour = 0xff0000ff;
    constexpr int promptManagerTitle = 51, promptTooFewTargets = 55, promptUndoAll = 66;

    // Looks a text up by id without creating the language manager. The fallback is used both when
    // no manager exists and when it has no text for the id, so callers get usable wording either
    // way.
    juce::String Prompt (int id, const char* fallback)
    {
        juce::String text;
        if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating();
            prompts != nullptr && prompts->GetPromptString (id, text))
            return text;
        return fallback;
    }

    // A slot whose flags can't be read counts as untagged. The flags are a bit mask, so a tag is
    // tested on its own bit and may stand beside other flags.
    bool IsTagged (const BankManager& bank, int slot)
    {
        juce::uint32 flags = 0;
        return bank.GetModificationFlag (slot, flags) && (flags & BANK_FLAG_TAGGED) != 0;
    }

    // A dropped file's bytes, unless it is no file or too large to be a record.
    bool LoadRecordFile (const juce::String& path, juce::MemoryBlock& data, bool& tooLarge)
    {
        // The size is checked before reading, so a huge file never gets into memory. A file of
        // exactly 1048576 bytes passes and one of 1048577 does not. The separate flag lets the
        // caller tell an oversized file from a missing one, since both return false.
        const juce::File file (path);
        tooLarge = file.existsAsFile() && file.getSize() > RawPresetThreadDlg::maxRecordFileBytes;
        return file.existsAsFile() && ! tooLarge && file.loadFileAsData (data);
    }
} // namespace

// The default factory is set here so that a save works without further setup; SetThreadFactory can
// swap it for later jobs. The dialog stays hidden until Open.
RawPresetThreadDlg::RawPresetThreadDlg (SkinManager* skin)
{
    threadFactory = [] (const QORSysexMsg::PAYLOAD_QUERY_VERSION& record)
    { return std::make_unique<RawPresetThread> (record); };

    ReadSkin (skin);
    setVisible (false);
}

RawPresetThreadDlg::~RawPresetThreadDlg()
{
    stopTimer();
    // The thread's end waits for the request in flight: the engine still holds it.
    jobThread.reset();
    // The entries go after the thread, which works on raw pointers to them. Members are destroyed
    // in reverse order of declaration, which would free the entries first, so this order has to be
    // spelled out.
    jobEntries.clear();
}

void RawPresetThreadDlg::ReadSkin (SkinManager* skin)
{
    // A missing skin or section is replaced by an empty element, so the reads below need no null
    // checks of their own and yield their defaults.
    const auto* root = skin != nullptr ? skin->getSkinXML() : nullptr;
    const auto* section = Skin_FindSection (root, SkinSection::RawPresetThreadDlg);
    const juce::XmlElement empty ("none");
    const auto& e = section != nullptr ? *section : empty;

    background = Image (skin, e, SkinControlAttribute::background);
    backgroundPosition = Point (e, SkinControlAttribute::positionX, SkinControlAttribute::positionY);
    titleBarBounds = Rect (e, D::titleBarBounds);
    const auto titleSize = Real (e, D::titleFontSize);
    titleFont = skin != nullptr ? skin->getFontByFileName (Text (e, D::titleFont), titleSize) : juce::Font (titleSize);
    titleColour = Colour (e, D::titleFontColor);
    title = Text (e, D::titleString);
    // The member's present value serves as its own default, so a skin without this colour keeps
    // the grey set in the class.
    numbersColour = ColourOr (e, D::numbersColor, numbersColour);

    // A caption in the skin's text goes on the button's label.
    const auto makeButton = [&] (const char* name)
    {
        const auto* element = Skin_FindWidget (section, name);
        auto button = CreateQorDrawableButton (skin, element, name, this, false);
        if (button != nullptr && Has (*element, SkinWidgetAttribute::text))
            button->SetLabelText (Text (*element, SkinWidgetAttribute::text));
        return button;
    };
    saveButton = makeButton (W::SaveBtn);
    closeButton = makeButton (W::CloseBtn);
    closeSmallButton = makeButton (W::closeSmallX);
    description = CreateLabel (skin, Skin_FindWidget (section, W::description), W::description);
    status = CreateLabel (skin, Skin_FindWidget (section, W::status), W::status);

    for (auto* button : { saveButton.get(), closeButton.get() })
        if (button != nullptr)
        {
            button->setAlwaysOnTop (true);
            if (const auto caption =
                    Text (*Skin_FindWidget (section, button->getName().toRawUTF8()), SkinWidgetAttribute::text);
                caption.isNotEmpty())
                button->SetLabelText (caption);
        }
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             saveButton.get(), closeButton.get(), closeSmallButton.get(), description.get(), status.get() })
        if (child != nullptr)
            addAndMakeVisible (child);

    // The slot list reads its own widget element.
    const juce::XmlElement noList ("none");
    const auto* listElement = Skin_FindWidget (section, W::listbox);
    const auto& l = listElement != nullptr ? *listElement : noList;
    listBounds = Rect (l, D::viewportRect);
    list = std::make_unique<QorScrollableListCtrl> (listBounds.getX(), listBounds.getY(), listBounds.getWidth(),
                                                    listBounds.getHeight());
    list->SetCellSize (Integer (l, D::cellWidth), Integer (l, D::cellHeight));
    list->SetColumnWidthSpacer (Integer (l, D::columnWidthSpacer));
    list->SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIT_HEIGHT, 1);
    list->EnableMultipleSelection (true);
    list->EnableDragAndDrop (false, {}, false);
    // The number colour falls back in steps: the list's own element, then the dialog's colour,
    // then the class default.
    const auto listNumbersColour = ColourOr (l, D::numbersColor, numbersColour);
    if (skin != nullptr)
    {
        const auto numberSize = Real (l, D::numbersFontSize);
        const auto numberFont = skin->getFontByFileName (Text (l, D::fontNumber), numberSize);
        list->SetNumberFont (&numberFont, numberSize, listNumbersColour);

        const auto nameSize = Real (l, D::namesFontSize);
        const auto normal = skin->getFontByFileName (Text (l, D::fontPresetName), nameSize);
        const auto bold = skin->getFontByFileName (Text (l, D::fontBold), nameSize);
        const auto italic = skin->getFontByFileName (Text (l, D::fontItalic), nameSize);
        const auto boldItalic = skin->getFontByFileName (Text (l, D::fontItalicBold), nameSize);
        list->SetNameFont (&normal, &bold, &italic, &boldItalic, nameSize, 0xff000000);
    }
    list->SetColours (ColourOr (l, D::mouseOverColor, blueColour), ColourOr (l, D::selectionColor, blueColour),
                      ColourOr (l, D::overlappingColor, blueColour));
    // Both icons are kept, because tagging and undo swap them on single cells later; the list
    // starts with the checked one.
    checkedIcon = Image (skin, l, D::imageChecked);
    uncheckedIcon = Image (skin, l, D::imageUnchecked);
    list->SetIcon (checkedIcon);
    list->addChangeListener (this);
    addAndMakeVisible (list.get());

    progressBar = std::make_unique<QORProgressBar>();
    if (const auto* bar = Skin_FindWidget (section, W::progressbar))
        progressBar->setBounds (Rect (*bar, SkinWidgetAttribute::bounds));
    progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0x22909090));
    progressBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff222222));
    progressBar->progress = 1.0;
    progressBar->setTextToDisplay ("Please wait... Communicating");
    // Added without being shown: HandleSaveButton makes the bar visible once a job has started and
    // the timer hides it at the end.
    addChildComponent (progressBar.get());

    // A valid background image sets just the size and leaves the position alone, while the skin's
    // bounds set both.
    if (background.isValid())
        setSize (background.getWidth(), background.getHeight());
    else
        setBounds (Rect (e, SkinAttribute::dlgBounds));
}

//==============================================================================
void RawPresetThreadDlg::Open (int jobMode,
                               const QORSysexMsg::PAYLOAD_QUERY_VERSION& versionRecord,
                               juce::uint16 offset,
                               const juce::StringArray& slotNames)
{
    mode = jobMode;
    version = versionRecord;
    displayOffset = offset;
    // The names are kept as they were at opening, so that undo can restore a slot without asking
    // the device again.
    openingNames = slotNames;

    bankManager.Initialize (BANK_TYPE_PRESETS, slotNames.size());
    // The vector gets its full size up front, because pointers to its elements are collected in
    // the loop and growing it would leave them dangling. The items die when Open returns, so the
    // pointers must not be used after that.
    std::vector<SLC_ITEM> items ((size_t) slotNames.size());
    juce::Array<SLC_ITEM*> pointers;
    for (int slot = 0; slot < slotNames.size(); ++slot)
    {
        bankManager.SetName (slot, slotNames[slot], false);
        auto& item = items[(size_t) slot];
        item.value = (juce::uint32) slot;
        // The shown number is the slot plus the display offset, padded to three digits: slot 11
        // with offset 1 reads "012 ". The cell's value remains the zero-based slot, which is what
        // the bank is indexed by.
        item.number = juce::String (slot + displayOffset).paddedLeft ('0', 3) + " ";
        item.name = slotNames[slot];
        item.dragDropAllowed = false;
        pointers.add (&item);
    }
    list->DisplayItems (pointers);

    UpdateStatusText();
    setVisible (true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    // Bringing the dialog to the front also asks for keyboard focus, which a component gets only
    // if it is showing and wants focus, so those two calls come first.
    toFront (true);
    SetChangeCode (1);
}

int RawPresetThreadDlg::GetChangeCode() const
{
    return changeCode.Get();
}

// The code is stored before the message goes out, because JUCE delivers change messages
// asynchronously and listeners fetch the code afterwards. Messages posted close together can
// merge, in which case listeners see just the latest code.
void RawPresetThreadDlg::SetChangeCode (int code)
{
    changeCode.Set (code);
    sendChangeMessage();
}

void RawPresetThreadDlg::HideDlg()
{
    // Closing has already been agreed to and waits for the job, so a further request must not ask
    // again.
    if (closeWhenJobEnds)
        return;

    if (jobThread != nullptr)
    {
        if (! UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, "Operation in Progress",
                                             "Import/export operation is currently in progress.\n"
                                             "Are you sure you want to quit?",
                                             "OK", "Cancel"))
            return;

        // The job ends within one request; the timer closes the dialog when it sees the end, so the
        // message thread never waits on it.
        jobThread->signalThreadShouldExit();
        // Wakes the thread if it is in a timed wait, so it can notice the exit signal at once.
        jobThread->notify();
        closeWhenJobEnds = true;
        EnableControls (false, true);
        return;
    }

    // A negative index means that nothing is modified, and the dialog then closes without a
    // question.
    if (bankManager.FindNextModifiedElement (0) >= 0
        && ! UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, title,
                                            "Warning: if you close your unsaved changes will be discarded.\n\n"
                                            "Do you want to close?",
                                            "OK", "Cancel"))
        return;

    FinishClosing();
}

void RawPresetThreadDlg::FinishClosing()
{
    // Cleared so that a job started after the next opening doesn't close the dialog when it ends.
    closeWhenJobEnds = false;
    jobThread.reset();
    stopTimer();
    setVisible (false);
    setWantsKeyboardFocus (false);
    setAlwaysOnTop (false);
    // Posted last, so listeners that react to the code find the dialog hidden and without a job.
    SetChangeCode (3);
}

// The close buttons are handled apart because they must stay usable during a job, where they
// cancel it. They are disabled once that cancel is under way, and the timer enables everything
// again at the end.
void RawPresetThreadDlg::EnableControls (bool enable, bool alsoCloseButtons)
{
    list->setEnabled (enable);
    if (saveButton != nullptr)
        saveButton->setEnabled (enable);

    if (alsoCloseButtons)
        for (auto* button : { closeButton.get(), closeSmallButton.get() })
            if (button != nullptr)
                button->setEnabled (enable);
}

//==============================================================================
// Jobs
void RawPresetThreadDlg::HandleSaveButton()
{
    // Besides preventing a second job, this guard protects the entries: clearing them below would
    // free memory that a running thread still uses.
    if (jobThread != nullptr)
        return;

    jobEntries.clear();
    // Zero means that no time has been measured yet, so the status line uses the default estimate
    // until an entry of this job finishes.
    averageSeconds = 0.0f;

    for (int slot = 0; slot < bankManager.GetItemCount(); ++slot)
    {
        juce::uint32 slotFlags = 0;
        bankManager.GetModificationFlag (slot, slotFlags);
        // An import takes slots that received a record, the other modes take tagged slots. A tag
        // alone therefore never puts a slot into an import.
        const auto wantedFlag = mode == RawPresetThread::MODE_IMPORT ? BANK_FLAG_REPLACED : BANK_FLAG_TAGGED;
        const bool wanted = (slotFlags & wantedFlag) != 0;
        if (! wanted)
            continue;

        juce::MemoryBlock data;
        // Just an import has bytes to send; in the other modes the entry starts with an empty
        // block.
        if (mode == RawPresetThread::MODE_IMPORT)
            bankManager.GetMemoryBlock (slot, data);

        auto entry = std::make_unique<RPThreadData>();
        entry->SetData ((juce::uint16) slot, data, RP_STATUS_PENDING);
        if (auto* cell = list->GetCellByValue ((juce::uint32) slot))
        {
            juce::String number, name;
            cell->GetCellText (number, name);
            const juce::ScopedLock sl (entry->lock);
            // The label is the slot number as the user sees it, without its trailing space, so
            // "012 " becomes "012".
            entry->label = number.trim();
        }
        jobEntries.push_back (std::move (entry));
    }

    if (jobEntries.empty())
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::info, title,
                                     mode == RawPresetThread::MODE_IMPORT
                                         ? "Please add one or more presets to import."
                                         : "Please select one or more presets to export.",
                                     "OK");
        return;
    }

    if (mode == RawPresetThread::MODE_EXPORT || mode == RawPresetThread::MODE_EXPORT_ALL_BLOCKS)
    {
        const juce::File current (exportDirectory);
        // Starts from the last chosen folder if it still exists, otherwise from the desktop.
        const auto start = exportDirectory.isNotEmpty() && current.isDirectory()
                               ? current
                               : juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
        juce::File chosen;
        // Cancelling leaves all tags in place and no job running. The entries built above are
        // dropped at the next save.
        if (! UserPrompt::get().ChooseFolder ("Choose destination directory", start, chosen))
            return;
        exportDirectory = chosen.getFullPathName();
    }

    juce::Array<RPThreadData*> pointers;
    for (auto& entry : jobEntries)
        pointers.add (entry.get());

    jobThread = threadFactory (version);
    if (jobThread == nullptr
        || ! jobThread->ExecuteThread (mode, pointers, displayOffset,
                                       mode == RawPresetThread::MODE_IMPORT ? juce::String() : exportDirectory))
    {
        // A thread that failed to start must not stay behind, since its mere presence would count
        // as a running job and block later saves.
        jobThread.reset();
        return;
    }

    lastStatusText = {};
    startTimer (timerIntervalMs);
    progressBar->setVisible (true);
    EnableControls (false, false);
    if (closeButton != nullptr)
        closeButton->SetLabelText ("Cancel");
}

void RawPresetThreadDlg::timerCallback()
{
    // Covers a tick that arrives after the job was torn down elsewhere.
    if (jobThread == nullptr)
    {
        stopTimer();
        return;
    }

    juce::String text;
    jobThread->GetStatus (text, statusIndex);
    // The job counts as ended only when the thread has stopped and no status text is left, so
    // closing messages are still shown.
    const bool ended = text.isEmpty() && ! jobThread->isThreadRunning();
    if (ended)
    {
        // The thread goes first, so UpdateStatusText below already sees an idle dialog. The
        // entries outlive it, and the loop that follows reads their final states.
        jobThread.reset();
        stopTimer();
        EnableControls (true, true);
        progressBar->setVisible (false);
    }

    juce::uint32 totalMs = 0;
    int finished = 0;
    for (auto& entry : jobEntries)
    {
        int slot = 0, entryStatus = 0;
        juce::uint32 start = 0, end = 0;
        {
            // The four fields are copied under one lock so they belong together, and the lock is
            // released before the slower list work, which would otherwise hold up the thread.
            const juce::ScopedLock sl (entry->lock);
            slot = entry->slot;
            entryStatus = entry->status;
            start = entry->startTime;
            end = entry->endTime;
        }

        if (entryStatus != RP_STATUS_PENDING)
        {
            // A failed entry keeps its marks (and an import its record) for another try.
            if (entryStatus == RP_STATUS_DONE)
                ClearDoneSlot (slot);
            // The smaller time is taken from the larger, as an unsigned subtraction the other way
            // round would wrap to a huge value. A start of 5000 and an end of 17000 add 12000 ms.
            if (end != 0)
                totalMs += end > start ? end - start : start - end;
            ++finished;
        }

        SetCellModified (list->GetCellByValue ((juce::uint32) slot), entryStatus);
    }

    // The average is rebuilt from all entries on each tick, not accumulated. Two finished entries
    // of 10000 and 14000 ms give 24000 / 2 / 1000 = 12 seconds.
    if (finished > 0)
        averageSeconds = (float) totalMs / (float) finished / 1000.0f;

    // The time estimate is refreshed along with a new status text, not on every tick.
    if (ended || text != lastStatusText)
    {
        lastStatusText = text;
        UpdateStatusText();
    }

    if (ended && closeWhenJobEnds)
        FinishClosing();
}

void RawPresetThreadDlg::ClearDoneSlot (int slot)
{
    // The tag is read before the flags are cleared. The timer calls this again on later ticks for
    // the same slot, and then the tag is gone and the icon is left alone.
    const bool wasTagged = IsTagged (bankManager, slot);
    bankManager.ClearModificationFlags (slot);
    if (auto* cell = list->GetCellByValue ((juce::uint32) slot); cell != nullptr && wasTagged)
        cell->SetIcon (uncheckedIcon, list->GetColumnWidthSpacing());
}

// Seconds per preset by job kind, used while no job runs and until the first measured time of a
// job. An unknown mode gives 0 and thus a time of zero.
float RawPresetThreadDlg::DefaultEstimate() const
{
    switch (mode)
    {
        case RawPresetThread::MODE_IMPORT: return 135.0f;
        case RawPresetThread::MODE_EXPORT:
        case RawPresetThread::MODE_EXPORT_ALL_BLOCKS: return 12.0f;
        case RawPresetThread::MODE_COPY_X_TO_Y: return 70.0f;
        default: return 0.0f;
    }
}

// Counts the flagged slots still in the bank, including failed ones, whose flags stay. The text
// has three forms: progress with a running job, a forecast when idle with flagged slots, and empty
// otherwise.
void RawPresetThreadDlg::UpdateStatusText()
{
    int pending = 0;
    for (int slot = 0; slot < bankManager.GetItemCount(); ++slot)
    {
        juce::uint32 slotFlags = 0;
        if (bankManager.GetModificationFlag (slot, slotFlags)
            && (slotFlags & (BANK_FLAG_TAGGED | BANK_FLAG_REPLACED)) != 0)
            ++pending;
    }

    const bool running = jobThread != nullptr;
    const float estimate = averageSeconds == 0.0f || ! running ? DefaultEstimate() : averageSeconds;
    // Fractions of a second are cut off. Two slots waiting for import give 2 * 135 = 270, shown as
    // 4 minutes 30 seconds.
    const int t = (int) ((float) pending * estimate);

    juce::String text;
    if (running)
        text = lastStatusText
               + juce::String::formatted (" (avg time: %d sec) (approx time remaining: %d min %d sec)", (int) estimate,
                                          t / 60, t % 60);
    else if (pending > 0)
        text = juce::String::formatted ("%d preset(s) pending (approximate time: %d minutes %d seconds)", pending,
                                        t / 60, t % 60);

    if (status != nullptr)
        status->setText (text, juce::dontSendNotification);
}

void RawPresetThreadDlg::SetCellModified (ScrollableListCell* cell, int entryStatus)
{
    if (cell == nullptr)
        return;

    juce::uint32 colour = 0;
    switch (entryStatus)
    {
        case RP_STATUS_NONE: colour = numbersColour; break;
        case RP_STATUS_PENDING: colour = pendingColour; break;
        case RP_STATUS_DONE: colour = doneColour; break;
        case RP_STATUS_FAILED: colour = failedColour; break;
        default: break;
    }
    cell->ChangeNumberFontColor (colour);

    // In an import the icon marks a record that is still waiting, so it disappears once the entry
    // is done, failed or undone. In the other modes the icon shows the tag and is not touched
    // here.
    if (mode == RawPresetThread::MODE_IMPORT)
        cell->DrawIcon (entryStatus == RP_STATUS_PENDING);
}

//==============================================================================
// Tags, drops and undo
void RawPresetThreadDlg::HandleListSelectionTagged()
{
    juce::Array<ScrollableListCell*> selected;
    list->GetSelectedCells (selected);

    // Decided before any flag changes, because the loop below alters the very states compared
    // here. With one of three selected slots tagged, the first press tags all three and the next
    // one untags them all.
    bool uniform = true;
    for (int i = 1; i < selected.size(); ++i)
        uniform = uniform
                  && IsTagged (bankManager, (int) selected[i]->GetValue())
                         == IsTagged (bankManager, (int) selected[0]->GetValue());

    for (auto* cell : selected)
    {
        auto* element = bankManager.GetDataElement ((int) cell->GetValue());
        if (element == nullptr)
            continue;

        const bool untag = uniform && (element->flags & BANK_FLAG_TAGGED) != 0;
        element->flags = untag ? element->flags & ~(juce::uint32) BANK_FLAG_TAGGED : element->flags | BANK_FLAG_TAGGED;
        cell->SetIcon (untag ? uncheckedIcon : checkedIcon, list->GetColumnWidthSpacing());
        cell->DrawIcon (true);
    }

    UpdateStatusText();
}

void RawPresetThreadDlg::HandleFileDropped()
{
    const int target = list->GetDropTargetIndex();
    auto* cell = list->GetCellByIndex (target);
    if (cell == nullptr)
        return;

    juce::StringArray names;
    cell->GetDroppedFileNames (names);
    // Natural order puts "preset2" before "preset10", so numbered files fill consecutive slots in
    // the order a user expects.
    names.sortNatural();
    DropFiles (target, names);
}

void RawPresetThreadDlg::DropFiles (int target, const juce::StringArray& fileNames)
{
    if (target < 0 || target >= list->GetCellCount())
        return;

    // Refuses a drop that would run past the last cell. With 128 cells and target 126, two files
    // fit (126 + 2 = 128) and three don't.
    if (target + fileNames.size() > list->GetCellCount())
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, Prompt (promptManagerTitle, "Brek-Manage"),
                                     Prompt (promptTooFewTargets,
                                             "Unable to complete the drop operation.\nThe number of dragged items is "
                                             "greater than the available target items."),
                                     "OK");
        return;
    }

    // Every record is checked before any is loaded: one bad file refuses the whole drop.
    for (auto& fileName : fileNames)
    {
        juce::MemoryBlock data;
        bool tooLarge = false;
        juce::String name;
        // An oversized file goes to the check as well, with an empty block since it was never
        // read. A path that is missing or can't be read is passed over here and doesn't refuse the
        // drop.
        if ((LoadRecordFile (fileName, data, tooLarge) || tooLarge) && ! VerifyFileDataAndWarn (data, name))
            return;
    }

    // The old selection is cleared so that the cells loaded below are the ones left selected.
    for (int i = 0; i < list->GetCellCount(); ++i)
        list->SetCellSelectionState (i, false, false, false);

    for (int i = 0; i < fileNames.size(); ++i)
    {
        juce::MemoryBlock data;
        bool tooLarge = false;
        RawPreset record;
        // Each file keeps its own place at target + i, so a file that can't be loaded leaves its
        // cell unchanged and doesn't shift the ones after it.
        if (LoadRecordFile (fileNames[i], data, tooLarge) && record.Read (data)
            && LoadDataIntoCell (record.name, data, target + i))
            list->SetCellSelectionState (target + i, true, false, false);
    }

    UpdateStatusText();
}

bool RawPresetThreadDlg::VerifyFileDataAndWarn (const juce::MemoryBlock& data, juce::String& name)
{
    // Only records of this device's format and model can be sent to it.
    RawPreset record;
    // The size is tested before the record is parsed. The name is handed out on success alone; on
    // failure the user is told and the name stays as it was.
    if (data.getSize() <= (size_t) maxRecordFileBytes && record.Read (data) && record.format == 1
        && record.deviceModel == MODEL_XJ5)
    {
        name = record.name;
        return true;
    }

    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title,
                                 "One or more dropped files is not a valid RawPreset.", "OK");
    return false;
}

bool RawPresetThreadDlg::LoadDataIntoCell (const juce::String& name, const juce::MemoryBlock& data, int index)
{
    auto* cell = list->GetCellByIndex (index);
    if (cell == nullptr)
        return false;

    // The cell is found by its position in the list, but the bank is addressed by the slot stored
    // as the cell's value.
    const int slot = (int) cell->GetValue();
    bankManager.Clear (slot);
    bankManager.SetName (slot, name, false);
    bankManager.SetMemoryBlock (slot, data, true);
    ShowSlotName (cell, slot);
    SetCellModified (cell, RP_STATUS_PENDING);
    return true;
}

void RawPresetThreadDlg::ShowSlotName (ScrollableListCell* cell, int slot)
{
    juce::String number, shown, name;
    // SetCellText replaces both texts, so the number is read first and written back unchanged.
    cell->GetCellText (number, shown);
    bankManager.GetName (slot, name);
    cell->SetCellText (number, name);
}

void RawPresetThreadDlg::InitializeBankManangerByIndex (int slot)
{
    if (slot < 0 || slot >= openingNames.size())
        return;

    // The element is reset before its opening name is put back, which drops a loaded record or a
    // tag along with the changed name.
    BankManager::InitializeDataElement (bankManager.GetDataElement (slot));
    bankManager.SetName (slot, openingNames[slot], false);
}

void RawPresetThreadDlg::HandleKeyUndoPending (bool all)
{
    juce::Array<ScrollableListCell*> cells;
    // Undoing the selection runs without a question. Undoing everything asks first, and only if
    // something is modified; a refusal leaves the cell list empty, so the loop below does nothing.
    if (! all)
    {
        list->GetSelectedCells (cells);
    }
    else if (bankManager.FindNextModifiedElement (0) >= 0
             && UserPrompt::get().AskOkCancel (
                 UserPrompt::Icon::warning, Prompt (promptManagerTitle, "Brek-Manage"),
                 Prompt (promptUndoAll, "Are you sure you want to undo all unsaved changes?"), "OK", "Cancel"))
    {
        for (int i = 0; i < list->GetCellCount(); ++i)
            cells.add (list->GetCellByIndex (i));
    }

    for (auto* cell : cells)
    {
        const int slot = (int) cell->GetValue();
        if (slot >= bankManager.GetItemCount())
            continue;

        InitializeBankManangerByIndex (slot);
        ShowSlotName (cell, slot);
        SetCellModified (cell, RP_STATUS_NONE);
        // In an import SetCellModified has just hidden the icon; the other modes must show the
        // slot as untagged again.
        if (mode != RawPresetThread::MODE_IMPORT)
            cell->SetIcon (uncheckedIcon, list->GetColumnWidthSpacing());
    }

    UpdateStatusText();
}

//==============================================================================
void RawPresetThreadDlg::ScalingFactorChanged (bool apply)
{
    // getBounds leaves out the component's transform, so these are unscaled bounds and repeated
    // calls don't compound the scale.
    SetDefaultBounds (getBounds());
    if (apply)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));
}

void RawPresetThreadDlg::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get() || button == closeSmallButton.get())
        HideDlg();
    else if (button == saveButton.get())
        HandleSaveButton();
}

void RawPresetThreadDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != list.get())
        return;

    // The change message carries no details, so the list is asked what happened; codes other than
    // these two are ignored.
    const auto code = list->GetChangeCode();
    if (code == LISTCTRL_FILES_ON_CELL)
        HandleFileDropped();
    else if (code == LISTCTRL_SPACE_PRESSED)
        HandleListSelectionTagged();
}

bool RawPresetThreadDlg::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto character = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());
    // With a modifier held, the text character may be missing or a control character, so the key
    // code is compared too. Both are lowered because Shift may turn 'z' into 'Z', and Shift is
    // what selects undoing everything.
    const auto code = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());

    if (key == juce::KeyPress::escapeKey)
        HideDlg();
    else if (mods.isCommandDown() && (character == 's' || code == 's'))
        HandleSaveButton();
    else if (mods.isCommandDown() && (character == 'z' || code == 'z'))
        HandleKeyUndoPending (mods.isShiftDown());
    else
        return false;
    return true;
}

void RawPresetThreadDlg::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    if (background.isValid())
        g.drawImageAt (background, backgroundPosition.x, backgroundPosition.y);

    if (title.isNotEmpty())
    {
        g.setFont (titleFont);
        g.setColour (juce::Colour (titleColour));
        g.drawText (title, titleBarBounds, juce::Justification::centred);
    }

    g.setColour (juce::Colour (numbersColour));
    // The frame lies 4 pixels outside the list, which is a child component painted over this one
    // and would cover a frame drawn inside its bounds.
    g.drawRect (listBounds.expanded (4), 1);
}
