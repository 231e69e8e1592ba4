/*
 * Builds a bank manager window over an engine, a sequencer and a simulated XJ5, and lets a test
 * step them by hand. openPresets() and openCabs() refresh the names through the sequencer, turn
 * them into list items and open the window on them. Everything runs through tick(): runUntil()
 * repeats it until a condition holds, settle() until the work has died down, and the opening
 * helpers settle both before and after they show the window. The other helpers select and drop
 * cells, read back what a cell shows, search the recorded prompts and write screenshots.
 */
#pragma once

#include "app/Xj5CommandTarget.h"
#include "app/commands/CommandTables.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"
#include "ui/librarian/bankmanager/BankManagerListContent.h"
#include "ui/librarian/browser/BrowserChooserDlg.h"
#include "ui/librarian/dialogs/CabEasySetupDlg.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"

#include "support/EngineFixture.h"
#include "support/Opcodes.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SequencerSteps.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/RecordingShellWindow.h"
#include "support/gui/Screenshot.h"

#include <functional>

// The program's sequencer; its paced uploader is stepped by the test.
class WindowTestSequencer : public PresetManager
{
public:
    using PresetManager::PresetManager;
    using PresetManager::Uploader;

    // As before the device's system information arrived: no cab counts.
    bool cabCountsUnknown = false;
    int GetCabinetCount() override { return cabCountsUnknown ? 0 : PresetManager::GetCabinetCount(); }
};

// The Brek-Manage window on the program's skin, its engine and sequencer stepped against the simulated
// XJ5, prompts and menus scripted, the clock in the test's hand. The lists it opens on are the command
// target's.
struct BankManagerWindow : EngineFixture
{
    static constexpr int userCabs = SimulatedXJ5::userCabs;

    // The order matters: cabinet counts come from the device's system information, so the version
    // query has to settle before the preset and cabinet arrays are set up. The window comes last
    // because its services point at the members prepared before it.
    BankManagerWindow()
    {
        // Google Test's ASSERT_ macros cannot be used in a constructor, so a failure here is
        // recorded and the set-up goes on.
        EXPECT_TRUE (skin().loaded.wasOk());
        settings.promptManagerLoad = false;
        manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
        EXPECT_TRUE (manager.QueryDeviceVersion());
        EXPECT_TRUE (settle());
        manager.InitializePresetNames();
        manager.InitializeCabinetArrays();

        BankManagerListContent::Services services;
        services.skin = &skin().engine;
        services.sequencer = &manager;
        services.settings = &settings;
        services.midi = &engine;
        services.clock = &clock;
        services.presetBrowserMenu = g_menuBrowserPreset;
        services.cabBrowserMenu = g_menuBrowserCab;
        services.applicationHotkeys = g_hotkeysQOR;
        services.scanDialog = &scanDialog;
        // Files to reveal are only noted in `revealed`, so a test can check them without a file
        // manager opening.
        services.reveal = [this] (const juce::File& file) { revealed.push_back (file); };
        services.easySetup = &easySetup;
        window = std::make_unique<BankManagerListContent> (shell, services);
        manager.addChangeListener (window.get());
        shell.addChangeListener (window.get());
        scanDialog.addChangeListener (window.get());
        easySetup.addChangeListener (window.get());
    }

    // The four broadcasters keep plain pointers to their listeners and outlive this body, so the
    // window is taken off each of them before it is destroyed.
    ~BankManagerWindow() override
    {
        manager.removeChangeListener (window.get());
        shell.removeChangeListener (window.get());
        scanDialog.removeChangeListener (window.get());
        easySetup.removeChangeListener (window.get());
        window.reset();
        engine.stopProcessing();
    }

    // Created on first use and then shared by every test in the process, so the skin is loaded
    // once.
    static TestGui::ProgramSkin& skin()
    {
        static TestGui::ProgramSkin programSkin;
        return programSkin;
    }

    static GlobalConfiguration::FOLDERS foldersIn (const juce::File& folder) { return { folder, folder, folder }; }

    //==============================================================================
    void openPresets (int current = -1)
    {
        // An ASSERT_ that fails in this helper returns from the helper only; the calling test
        // carries on.
        manager.RefreshPresetNames (127, 127);
        ASSERT_TRUE (settle());
        juce::StringArray names;
        manager.GetAllPresetNames (names);
        const auto items = Xj5CommandTarget::MakePresetItems (names, 0xffe0e0e0);
        window->DisplayDlg (BANK_TYPE_PRESETS, juce::Array<SLC_ITEM*> (items.begin(), items.size()), current, false);
        ASSERT_TRUE (settle());
    }

    void openCabs()
    {
        manager.RefreshCabNames (false, true, true);
        ASSERT_TRUE (settle());
        juce::StringArray userNames, scratchNames;
        juce::Array<juce::uint16> userIndexes, scratchIndexes;
        juce::Array<juce::uint8> userFormats, scratchFormats;
        manager.GetCabNames (userNames, userIndexes, true);
        manager.GetCabFormat (userFormats, true);
        manager.GetScratchPadCabs (scratchNames, scratchIndexes, scratchFormats);
        const auto items = Xj5CommandTarget::MakeCabItems (userNames, userFormats, scratchNames, scratchFormats);
        window->DisplayDlg (BANK_TYPE_CABS, juce::Array<SLC_ITEM*> (items.begin(), items.size()), -1, false);
        ASSERT_TRUE (settle());
    }

    //==============================================================================
    // One tick of the main window's timer: a posted code is delivered, then the sequencer steps.
    void tick()
    {
        // Delivery comes before the step, so listeners have handled the earlier code by the time
        // the sequencer can post another. A code posted by this step waits for the next tick.
        if (manager.hasPendingChangeCode())
            manager.sendSynchronousChangeMessage();
        StepSequencerTick (manager, *this);
    }

    bool runUntil (const std::function<bool()>& done, int maxTicks = 20000)
    {
        // The condition is tested before each tick, so one that already holds costs no tick. It is
        // asked again after the loop, so the last permitted tick still counts.
        for (int i = 0; i < maxTicks && ! done(); ++i)
            tick();
        return done();
    }

    // Runs until neither the sequencer nor the window's engine has had anything to do for a while.
    bool settle (int maxTicks = 20000)
    {
        // Ten quiet ticks in a row are needed, because a sequence may start shortly after another
        // ends. One busy tick sets the count back: quiet at 9, then busy, gives 0, and ten more
        // are needed.
        constexpr int quietTicks = 10;
        for (int i = 0, quiet = 0; i < maxTicks; ++i)
        {
            // The constructor settles before the window exists, hence the null test below. A
            // paused read or save counts as quiet, since it would otherwise keep this loop going
            // to its limit.
            tick();
            const bool running = window != nullptr && window->GetEngine().IsBusy()
                                 && window->GetEngine().GetReadState() != BankManagerEngine::RUN_PAUSED
                                 && window->GetEngine().GetSaveState() != BankManagerEngine::RUN_PAUSED;
            quiet = running || AnyMachineTriggered (manager) ? 0 : quiet + 1;
            if (quiet == quietTicks)
                return true;
        }
        return false;
    }

    //==============================================================================
    QorScrollableListCtrl& list() { return *window->GetList(); }
    ScrollableListCell& cell (int slot) { return *list().GetCellByIndex (slot); }

    void select (std::initializer_list<int> slots)
    {
        // The old selection is cleared first, so exactly the listed slots end up selected; an
        // empty list leaves none.
        list().SetCellSelectionState (-1, false, false, false);
        for (const int slot : slots)
            list().SetCellSelectionState (slot, true, false, false);
    }

    juce::String name (int slot)
    {
        juce::String number, text;
        cell (slot).GetCellText (number, text);
        return text;
    }

    juce::uint32 flags (int slot)
    {
        juce::uint32 value = 0;
        window->GetBankManager().GetModificationFlag (slot, value);
        return value;
    }

    // The cell's mark as it shows: its number colour and the red dot.
    CELL_MODIFICATION mark (int slot)
    {
        // Red counts as modified only together with the dot. A red number without it falls through
        // to unchanged, while green is taken as saved whatever the dot shows.
        const auto colour = cell (slot).GetNumberFontColor();
        if (colour == juce::Colours::red && cell (slot).IsIconDrawn())
            return CELL_MODIFIED;
        return colour == juce::Colours::green ? CELL_SAVED : CELL_UNCHANGED;
    }

    // An internal drop of the selected cells onto `target`, as the list reports it.
    void drop (std::initializer_list<int> dragged, int target, LIST_CELL_DRAG_ACTION action)
    {
        // `dragged` must not be empty: its first slot is the cell the drag starts from. The
        // pending messages are dispatched at the end so that the drop's posted work is done on
        // return.
        select (dragged);
        list().DragNDrop_InitiateDrag (&cell (*dragged.begin()));
        list().DragNDrop_InitiateDrop (&cell (target), &cell (*dragged.begin()), action, DRAG_INSERT_ONTO);
        TestGui::DispatchPendingMessages();
    }

    std::vector<juce::String> texts() const
    {
        std::vector<juce::String> shown;
        for (const auto& entry : prompt.shown)
            shown.push_back (entry.text);
        return shown;
    }

    // The alerts and questions since `from`, by their texts.
    bool shows (const juce::String& start, size_t from = 0) const
    {
        // Matches the beginning of the text only. Passing the size of `prompt.shown` noted earlier
        // as `from` leaves out the older prompts.
        for (size_t i = from; i < prompt.shown.size(); ++i)
            if (prompt.shown[i].text.startsWith (start))
                return true;
        return false;
    }

    // The window as the content shows it: scaled by its transform inside a parent of the scaled size, drawn
    // with the program's look and feel (its menu bar face draws the drop-down arrow).
    void screenshot (const juce::String& shot, double scale)
    {
        // Declared before `content` so that it outlives it. The window is only lent to `content`:
        // it is taken out and set back to scale 1.0 at the end, so a test can go on using it. At
        // scale 1.5, a window 800 wide gets a parent 1200 wide.
        QorLookAndFeel lookAndFeel;
        lookAndFeel.Initialize (&skin().engine);
        juce::Component content;
        content.setLookAndFeel (&lookAndFeel);
        content.setSize (juce::roundToInt (window->getWidth() * scale), juce::roundToInt (window->getHeight() * scale));
        content.addAndMakeVisible (*window);
        window->SetScalingFactor (scale, true);
        TestGui::WriteScreenshot (content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f),
                                  "BankManagerListContent_" + shot);
        window->SetScalingFactor (1.0, true);
        content.removeChildComponent (window.get());
        content.setLookAndFeel (nullptr);
    }

    // The order of these members is part of the set-up: the folder is needed by the settings, the
    // effects and settings by the sequencer, and the settings by the scan dialog.
    ScriptedUserPrompt prompt;
    TestGui::RecordingMenuPresenter menus;
    TestGui::RecordingShellWindow shell;
    TempFolder folder;
    Xj5GlobalConfiguration settings { foldersIn (folder.get()) };
    Xj5EffectManager effects;
    WindowTestSequencer manager { &engine, &effects, &settings, clock };
    BrowserChooserDlg scanDialog { &skin().engine, &settings };
    std::vector<juce::File> revealed; // what the pane showed in the file manager
    CabEasySetupDlg easySetup { &skin().engine };
    std::unique_ptr<BankManagerListContent> window;
};
