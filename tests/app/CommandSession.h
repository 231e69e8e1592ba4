#pragma once

#include "app/NullStrip.h"
#include "app/Xj5CommandTarget.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/sequencing/SequencerFixture.h"
#include "support/SequencerSteps.h"
#include "support/gui/NullViews.h"

#include <vector>

// Views that record what the commands asked of them; the grid's selection is the test's.
struct FakeGrid : NullViews::GridEditor
{
    // Selects the block in a cell (effect 0 leaves the cell empty).
    void select (int offset, juce::uint16 effectId)
    {
        XJ5::Grid_OffsetToRC (offset, row, column);
        effect = effectId;
    }

    bool GetSelectedBlock (int& r, int& c) const override
    {
        r = row;
        c = column;
        return row >= 0;
    }
    juce::uint16 GetSelectedEffect() const override { return effect; }
    bool IsControllerSelected() const override { return controllers; }

    // As the grid does: the selected cell's block is taken out on the device.
    bool SelectedBlock_RemoveEffect() override
    {
        calls.add ("remove");
        return sequencer != nullptr
               && sequencer->RemoveEffectAtGridOffset ((juce::uint8) XJ5::Grid_RCToOffset (row, column));
    }
    bool SelectedBlock_InsertEffect (juce::uint16 id) override
    {
        calls.add ("insert " + juce::String (id));
        return true;
    }
    void SetBlockToggleAfterDrawGrid (juce::uint16 id) override { calls.add ("reselect " + juce::String (id)); }
    void SetBlockToggleAfterDrawGrid (int r, int c) override
    {
        calls.add ("reselect cell " + juce::String (XJ5::Grid_RCToOffset (r, c)));
    }

    PresetManager* sequencer = nullptr;
    int row = -1, column = -1;
    juce::uint16 effect = 0;
    bool controllers = false;
    juce::StringArray calls;
};

struct FakeStrip : NullViews::Strip
{
    bool IsPresetNameBeingEdited() const override { return nameEdited; }
    void DisplaySavePresetBundleDlg() override { ++bundleDialogs; }
    void UpdateMenu (int) override { ++menuUpdates; }

    bool nameEdited = false;
    int bundleDialogs = 0;
    int menuUpdates = 0;
};

struct FakeBankManager : NullViews::BankManager
{
    void setVisible (bool visible) override { juce::Component::setVisible (visible); }
    int GetChangeCode() const override { return code; }
    void DisplayDlg (bool presets, const juce::Array<SLC_ITEM*>& items, int current, bool changePreset) override
    {
        opened.push_back ({ presets, items.size(), current, changePreset });
    }

    struct Opened
    {
        bool presets;
        int items;
        int current;
        bool changePreset;
    };
    std::vector<Opened> opened;
    int code = 0;
};

// The sequencer with its own state actions; the test steps its paced uploader.
class CommandTestSequencer : public TestPresetManager
{
public:
    using PresetManager::Uploader;
    using TestPresetManager::TestPresetManager;
};

// The command target on a sequencer with its own state actions, the real engine and the simulated XJ5, with
// recording views; each tick hands the sequencer's change code to the target as the main window does.
struct CommandSession : BasicSequencerFixture<CommandTestSequencer>
{
    CommandSession()
    {
        manager.realActions = true;
        manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
        target.SetDeviceWorld (&manager, &engine, &effects, nullptr);
        grid.sequencer = &manager;
        views.grid = &grid;
        views.strip = &strip;
        views.bankManager = &bankManager;
        target.SetViews (views);
    }

    ~CommandSession() override { target.SetViews ({}); }

    void step()
    {
        if (manager.hasPendingChangeCode())
        {
            delivered.push_back (manager.getChangeCode (nullptr, nullptr));
            target.changeListenerCallback (&manager);
        }
        forwardPresetNumber();
        manager.ProcessLoop (false);
        manager.Uploader().timerCallback();
        pass();
        clock.advance (10);
    }

    // Ticks until no operation is triggered and every posted code is delivered (bounded).
    bool runOut (int maxTicks = 5000)
    {
        for (int i = 0; i < maxTicks; ++i)
        {
            if (! anyTriggered())
            {
                for (int k = 0; k < 10; ++k)
                    step();
                if (! anyTriggered())
                    return true;
            }
            step();
        }
        return false;
    }

    // The program's start: the device on preset 130, queried when the ports come up; the target checks it
    // and starts the initialisation.
    void connectThroughTarget()
    {
        device.sendPresetChange (130);
        pass();
        QORSysexMsg::PAYLOAD_PATCHNUM announced;
        bool expected = false;
        engine.QueryPatchNum (&announced, &expected);

        ASSERT_TRUE (manager.QueryDeviceVersion());
        ASSERT_TRUE (runOut());
    }

    // Only the device's identity, as before the initialisation.
    void identify()
    {
        ASSERT_TRUE (manager.QueryDeviceVersion());
        ASSERT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_QUERY_DEVICE_VERSION).IsTriggered(); }));
    }

    // What the main window does with the preset number the device announces on its own.
    void forwardPresetNumber()
    {
        QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
        bool expected = false;
        if (engine.QueryPatchNum (&patchNum, &expected))
            manager.UpdateFromSysexPatchNum (patchNum);
    }

    bool anyTriggered() const { return AnyMachineTriggered (manager); }

    // The device's grid: every cell empty but the ones given.
    void setDeviceGrid (const std::vector<std::pair<int, juce::uint16>>& cells)
    {
        for (int offset = 0; offset < SimulatedXJ5::gridCells; ++offset)
            device.setGridCell (offset, {});
        for (const auto& [offset, id] : cells)
            device.setGridCell (offset, { id, 0 });
    }

    bool perform (int command) { return target.ExecuteCommand ((juce::uint32) command); }

    bool triggered (PRESET_MACHINE id) const { return manager.GetStateMachine (id).IsTriggered(); }

    bool enabled (int command)
    {
        juce::ApplicationCommandInfo info (command);
        target.getCommandInfo (command, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    Xj5CommandTarget target;
    FakeGrid grid;
    FakeStrip strip;
    FakeBankManager bankManager;
    CommandViews views;
    std::vector<int> delivered;
};
