#pragma once

#include "EmbeddedSkin.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/sequencing/PresetManager.h"
#include "support/EngineFixture.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SequencerSteps.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/RecordingShellWindow.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/shell/ShellWindow.h"

// The bundle-save dialog as a script: it records what it was shown and answers with the data the test sets.
struct FakeBundleDialog : PresetBundleDialog, juce::ChangeBroadcaster
{
    void ShowDlg (PresetListPicker* picker, const PRESET_BUNDLE_DATA& data, int scratchpads) override
    {
        shownOver = picker;
        shown = data;
        answer = data;
        scratchpadCount = scratchpads;
        visible = true;
        ++showings;
        changeCode = 1;
        sendSynchronousChangeMessage();
    }
    int GetChangeCode() const override { return changeCode; }
    void GetDialogData (PRESET_BUNDLE_DATA& data) const override { data = answer; }
    void UpdatePresetNames (const juce::StringArray& names, const juce::StringArray&) override
    {
        updatedPresetNames = names.size();
    }
    void UpdateCabinetNames (const juce::StringArray& names, const juce::StringArray&) override
    {
        updatedCabNames = names.size();
    }
    bool IsDialogVisible() const override { return visible; }
    juce::ChangeBroadcaster& GetBroadcaster() override { return *this; }

    // Closes with `code` (2 cancelled, 3 accepted) and tells the listeners at once.
    void Close (int code)
    {
        visible = false;
        changeCode = code;
        sendSynchronousChangeMessage();
    }

    PresetListPicker* shownOver = nullptr;
    PRESET_BUNDLE_DATA shown, answer;
    int scratchpadCount = 0, showings = 0, changeCode = 0, updatedPresetNames = -1, updatedCabNames = -1;
    bool visible = false;
};

struct FakeBundlePicker : PresetBundlePicker
{
    PresetListPicker* GetPicker() override { return nullptr; }
    juce::uint32 GetStripeColour() const override { return 0xff336699; }
    juce::Rectangle<int> GetSaveStatusBarBounds() const override { return { 100, 600, 400, 20 }; }
};

// The program's sequencer with its own state actions; the paced uploader is stepped by the test.
class StripSequencer : public PresetManager
{
public:
    using PresetManager::PresetManager;
    using PresetManager::Uploader;
};

// The strip on the embedded skin, driven as the main window drives it, against the real engine and
// sequencer and the simulated device: every tick hands on the sequencer's code, steps the sequencer and
// the engine, runs the strip's loop and moves the clock 10 ms.
struct StripFixture : EngineFixture
{
    StripFixture()
    {
        manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
        manager.addChangeListener (&strip);
        settings.snapshotsDir = folder.get().getChildFile ("Snapshots").getFullPathName();
        settings.mruDirectory = folder.get().getFullPathName();
    }

    ~StripFixture() override
    {
        manager.removeChangeListener (&strip);
        engine.stopProcessing();
    }

    CONTROL_UNIT_WORLD World()
    {
        CONTROL_UNIT_WORLD world;
        world.sequencer = &manager;
        world.engine = &engine;
        world.settings = &settings;
        world.snapshots = &snapshots;
        world.effects = &effects;
        world.clock = &clock;
        world.bundleDialog = &bundleDialog;
        world.bundlePicker = &bundlePicker;
        world.menuBar.updateMenu = [this] (int) { ++menuRebuilds; };
        return world;
    }

    // The version query and the current preset, as the connection sequence leaves them.
    void connect()
    {
        EXPECT_TRUE (manager.QueryDeviceVersion());
        EXPECT_TRUE (settle());
        manager.InitializePresetNames();
        manager.InitializeCabinetArrays();
        EXPECT_TRUE (manager.QueryCurrentPresetNumber());
        EXPECT_TRUE (settle());
    }

    void tick()
    {
        if (manager.hasPendingChangeCode())
            manager.sendSynchronousChangeMessage();
        StepSequencerTick (manager, *this);
        strip.ProcessLoop();
    }

    // Runs until the sequencer has had nothing to do for long enough that every code was delivered.
    bool settle (int maxTicks = 5000)
    {
        constexpr int quietTicks = 10;
        for (int i = 0, quiet = 0; i < maxTicks; ++i)
        {
            TestGui::DispatchPendingMessages();
            tick();
            quiet = AnyMachineTriggered (manager) ? 0 : quiet + 1;
            if (quiet == quietTicks)
                return true;
        }
        return false;
    }

    // Types `text` into a readout's editor and commits it with Return.
    static void Type (BrekvoxReadout& readout, const juce::String& text)
    {
        readout.displayEditor (false);
        ASSERT_NE (readout.GetTextEditor(), nullptr);
        readout.GetTextEditor()->setText (text, false);
        readout.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), readout.GetTextEditor());
        TestGui::DispatchPendingMessages();
    }

    ScriptedUserPrompt prompt;
    TempFolder folder;
    GlobalConfiguration settings { "XJ5 MIDI", "XJ5 MIDI", { folder.get(), folder.get(), folder.get() } };
    SnapshotManager snapshots;
    Xj5EffectManager effects;
    StripSequencer manager { &engine, &effects, &settings, clock };
    TestGui::RecordingShellWindow window;
    FakeBundleDialog bundleDialog;
    FakeBundlePicker bundlePicker;
    int menuRebuilds = 0;
    ControlUnitContent strip { window, &FrontPanelTests::EmbeddedSkin(), World() };
};
