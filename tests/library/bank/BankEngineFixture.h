#pragma once

#include "support/Opcodes.h"

#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "library/bank/BankManagerEngine.h"

#include "support/EngineFixture.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SequencerSteps.h"
#include "support/TempFolder.h"

#include <functional>

// The program's sequencer with its own state actions; the paced uploader is stepped by the test.
class BankTestSequencer : public PresetManager
{
public:
    using PresetManager::PresetManager;
    using PresetManager::Uploader;
};

// The window's slot list as the engine sees it.
struct TestCells : BankManagerCells
{
    int GetCellCount() const override { return names.size(); }

    bool GetCellText (int slot, juce::String& number, juce::String& name) const override
    {
        if (! juce::isPositiveAndBelow (slot, names.size()))
            return false;
        number = numbers[slot];
        name = names[slot];
        return true;
    }

    bool CanDragAndDrop (int slot) const override { return slot < firstFixedCell; }
    void SetCellModified (int slot, CELL_MODIFICATION mark) override { marks[(size_t) slot] = mark; }
    void DeselectAllCells() override { ++deselections; }

    juce::StringArray numbers, names;
    std::vector<CELL_MODIFICATION> marks;
    int firstFixedCell = 0; // cells from here on take no part in drag and drop
    int deselections = 0;
};

// The real engine and sequencer, stepped, against the simulated XJ5, with the bank manager's engine
// driven as the window drives it: every sequencer code is handed on, a tick every 10 ms of the clock.
// The window's own editing operations are stood in for by a copy into a clipboard and a paste.
struct BankEngineFixture : EngineFixture
{
    static constexpr int userCabSlots = SimulatedXJ5::userCabs;

    struct Code
    {
        int code;
        bool ok, begin;
    };

    BankEngineFixture()
    {
        settings.promptManagerWaitTime = true;
        manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
        EXPECT_TRUE (manager.QueryDeviceVersion());
        EXPECT_TRUE (settle());
        manager.InitializePresetNames();
        manager.InitializeCabinetArrays();

        bank.onOperationReady = [this] (PENDING_OPERATION operation)
        {
            executed.push_back (operation);
            if (operation == PENDING_COPY || operation == PENDING_CUT)
                copySources (operation == PENDING_CUT);
        };
    }

    // The engine lets go of the requests it holds before the sequencer deletes them.
    ~BankEngineFixture() override { engine.stopProcessing(); }

    static GlobalConfiguration::FOLDERS foldersIn (const juce::File& folder) { return { folder, folder, folder }; }

    //==============================================================================
    // Opens the window's model: every slot named, nothing read.
    void open (BANK_TYPE type)
    {
        const int count =
            type == BANK_TYPE_PRESETS ? SimulatedXJ5::presetCount : SimulatedXJ5::userCabs + SimulatedXJ5::scratchCabs;
        cells.numbers.clear();
        cells.names.clear();
        for (int slot = 0; slot < count; ++slot)
        {
            if (type == BANK_TYPE_PRESETS)
            {
                cells.numbers.add (juce::String (slot / 8 + 1) + "-" + juce::String (slot % 8 + 1));
                cells.names.add (device.presetName (slot));
            }
            else
            {
                const bool user = slot < userCabSlots;
                cells.numbers.add (user ? "U" + juce::String (slot + 1).paddedLeft ('0', 3)
                                        : "S" + juce::String (slot - userCabSlots + 1));
                cells.names.add (user ? "Cab " + juce::String (slot + 1) : "Scratchpad");
            }
        }
        cells.marks.assign ((size_t) count, CELL_UNCHANGED);
        cells.firstFixedCell = type == BANK_TYPE_CABS ? userCabSlots : count;

        model.Initialize (type, count);
        for (int slot = 0; slot < count; ++slot)
            model.SetName (slot, cells.names[slot], false);
        bank.SetHardwareNames (cells.names);
        bank.Open();
    }

    //==============================================================================
    // One tick of the main window's timer.
    void tick()
    {
        if (manager.hasPendingChangeCode())
        {
            Code code { 0, false, false };
            code.code = manager.getChangeCode (&code.ok, &code.begin);
            codes.push_back (code);
            bank.HandleSequencerCode (code.code, code.ok, code.begin);
        }

        StepSequencerTick (manager, *this);
    }

    bool runUntil (const std::function<bool()>& done, int maxTicks = 20000)
    {
        for (int i = 0; i < maxTicks && ! done(); ++i)
            tick();
        return done();
    }

    bool anyMachineTriggered() const { return AnyMachineTriggered (manager); }

    // Runs until the sequencer has had nothing to do, and no read or walk has been running (a paused one
    // may wait), for long enough that every code posted has been delivered.
    bool settle (int maxTicks = 20000)
    {
        constexpr int quietTicks = 10;
        for (int i = 0, quiet = 0; i < maxTicks; ++i)
        {
            tick();
            const bool running = bank.GetReadState() == BankManagerEngine::RUN_ACTIVE
                                 || bank.GetSaveState() == BankManagerEngine::RUN_ACTIVE;
            quiet = running || anyMachineTriggered() ? 0 : quiet + 1;
            if (quiet == quietTicks)
                return true;
        }
        return false;
    }

    // Makes the device ignore the next `times` requests it answers, each after the one before was heard.
    void dropNextAnswers (int times)
    {
        for (int i = 0; i < times; ++i)
        {
            device.injectFault (SimulatedXJ5::Fault::drop);
            const auto heardBefore = device.received().size();
            ASSERT_TRUE (runUntil ([&] { return device.received().size() > heardBefore; }));
        }
    }

    //==============================================================================
    // The window's copy: the sources into the clipboard; a cut also clears them.
    void copySources (bool cut)
    {
        clipboard.clear();
        for (const int slot : bank.GetSourceSlots())
        {
            clipboard.push_back (*model.GetDataElement (slot));
            if (cut)
            {
                model.Clear (slot);
                cells.names.set (slot, {});
                cells.marks[(size_t) slot] = CELL_MODIFIED;
            }
        }
    }

    // The window's paste of the clipboard from `start` on.
    void paste (int start)
    {
        for (size_t i = 0; i < clipboard.size(); ++i)
        {
            const int slot = start + (int) i;
            ASSERT_TRUE (model.SetBankData (slot, &clipboard[i]));
            cells.names.set (slot, clipboard[i].name);
            cells.marks[(size_t) slot] = CELL_MODIFIED;
        }
    }

    void rename (int slot, const juce::String& name)
    {
        model.SetName (slot, name, true);
        cells.names.set (slot, name);
        cells.marks[(size_t) slot] = CELL_MODIFIED;
    }

    void clear (int slot)
    {
        model.Clear (slot);
        cells.names.set (slot, {});
        cells.marks[(size_t) slot] = CELL_MODIFIED;
    }

    void replace (int slot, const juce::MemoryBlock& dump)
    {
        model.SetMemoryBlock (slot, dump, true);
        cells.marks[(size_t) slot] = CELL_MODIFIED;
    }

    // Starts the walk with OK on its confirmation, which is taken off the prompt log.
    void startSave()
    {
        const auto shownBefore = prompt.shown.size();
        bank.HandleSaveButton();
        ASSERT_GT (prompt.shown.size(), shownBefore);
        prompt.shown.erase (prompt.shown.begin() + (long) shownBefore);
    }

    void save()
    {
        startSave();
        EXPECT_TRUE (settle());
    }

    //==============================================================================
    std::vector<juce::MidiMessage> heard (juce::uint8 opcode, size_t from = 0) const
    {
        return device.received (opcode, from);
    }

    // A field of every request of one opcode the device heard since `from`.
    std::vector<int> heardField (juce::uint8 opcode, int index, int septets, size_t from = 0) const
    {
        std::vector<int> values;
        for (const auto& message : heard (opcode, from))
            values.push_back ((int) DecodeIntegerFromBuffer (&message, index, septets));
        return values;
    }

    // The slots of the requests of one opcode the device heard since `from`: a preset's bank and patch,
    // or a cab number split high septet first, in the first two fields.
    std::vector<int> heardSlots (juce::uint8 opcode, size_t from = 0) const
    {
        std::vector<int> slots;
        for (const auto& message : heard (opcode, from))
            slots.push_back ((int) DecodeIntegerFromBuffer (&message, 6, 1) * 128
                             + (int) DecodeIntegerFromBuffer (&message, 7, 1));
        return slots;
    }

    std::vector<int> savedSlots() const { return heardSlots (Op::savePatch); }

    // The outputs were given back last (or never taken).
    bool outputsRestored() const
    {
        const auto mutes = heardField (Op::mute, 6, 1);
        return ! bank.AreOutputsMuted() && (mutes.empty() || mutes.back() == 1);
    }

    // The alerts of the bank manager itself (the sequencer has its own).
    std::vector<juce::String> bankAlerts() const
    {
        std::vector<juce::String> texts;
        for (const auto& shown : prompt.shown)
            if (shown.title == "Brek-Manage")
                texts.push_back (shown.text);
        return texts;
    }

    juce::uint32 flags (int slot) const
    {
        juce::uint32 value = 0;
        model.GetModificationFlag (slot, value);
        return value;
    }

    ScriptedUserPrompt prompt;
    TempFolder folder;
    GlobalConfiguration settings { "XJ5 MIDI", "XJ5 MIDI", foldersIn (folder.get()) };
    Xj5EffectManager effects;
    BankTestSequencer manager { &engine, &effects, nullptr, clock };
    BankManager model;
    TestCells cells;
    BankManagerEngine bank { model, cells, &manager, &settings, clock };
    std::vector<Code> codes;
    std::vector<PENDING_OPERATION> executed;
    std::vector<BANK_DATA_ELEMENT> clipboard;
};
