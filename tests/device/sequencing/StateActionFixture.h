#pragma once

#include "SequencerFixture.h"

// The sequencer with its own state actions against the simulated XJ5, which it addresses as model 8.
struct StateActionFixture : SequencerFixture
{
    StateActionFixture()
    {
        manager.realActions = true;
        manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
    }

    // Identifies the device as the program does on connection, then sizes the name caches.
    void connect()
    {
        ASSERT_TRUE (manager.QueryDeviceVersion());
        ASSERT_EQ (runToEnd (PM_QUERY_DEVICE_VERSION), STATE_MACHINE_EXIT_COMPLETED);
        manager.InitializePresetNames();
        manager.InitializeCabinetArrays();
    }

    // The device on preset 130 when the program connects; the connection's own sequences run out.
    void connectAndRead()
    {
        device.sendPresetChange (130);
        pass();
        QORSysexMsg::PAYLOAD_PATCHNUM announced;
        bool expected = false;
        engine.QueryPatchNum (&announced, &expected);

        connect();
        ASSERT_TRUE (manager.InitializeManager());
        ASSERT_TRUE (settle());
        for (int i = 0; i < 10; ++i)
            deliverCode();
    }

    // Starts a machine and runs it to its end; a long walk gets a larger tick budget.
    STATE_MACHINE_EXIT_CODE run (const std::function<bool()>& trigger, PRESET_MACHINE id, int maxTicks = 300)
    {
        EXPECT_TRUE (trigger());
        EXPECT_TRUE (runUntil (
            [&]
            {
                forwardPresetNumber();
                return ! manager.GetStateMachine (id).IsTriggered();
            },
            maxTicks));
        for (int i = 0; i < 10; ++i)
            deliverCode();
        return manager.GetStateMachine (id).GetExitCode();
    }

    // Lets every machine that the replies started (a preset-number reply loads the preset) run out.
    bool settle (int maxTicks = 3000)
    {
        return runUntil (
            [&]
            {
                forwardPresetNumber();
                return ! anyTriggered();
            },
            maxTicks);
    }

    // What the main window does with the preset number the device announces on its own.
    void forwardPresetNumber()
    {
        QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
        bool expected = false;
        if (engine.QueryPatchNum (&patchNum, &expected))
            manager.UpdateFromSysexPatchNum (patchNum);
    }

    bool anyTriggered() const
    {
        for (int id = 0; id < PM_MACHINE_COUNT; ++id)
            if (manager.GetStateMachine ((PRESET_MACHINE) id).IsTriggered())
                return true;
        return false;
    }

    size_t mark() const { return device.received().size(); }

    // The opcodes the device heard since the mark.
    std::vector<int> heardSince (size_t first) const
    {
        std::vector<int> opcodes;
        const auto all = device.received();
        for (size_t i = first; i < all.size(); ++i)
            if (all[i].getRawDataSize() > 5)
                opcodes.push_back (all[i].getRawData()[5]);
        return opcodes;
    }

    // The messages with the opcode the device heard since the mark.
    std::vector<juce::MidiMessage> heardOf (juce::uint8 opcode, size_t first = 0) const
    {
        std::vector<juce::MidiMessage> found;
        const auto all = device.received();
        for (size_t i = first; i < all.size(); ++i)
            if (all[i].getRawDataSize() > 5 && all[i].getRawData()[5] == opcode)
                found.push_back (all[i]);
        return found;
    }

    // A 7-bit field of a heard message, least significant septet first.
    static int field (const juce::MidiMessage& message, int index, int septets)
    {
        return (int) DecodeIntegerFromBuffer (&message, index, septets);
    }

    // Fills the device's grid: every cell empty but the ones given.
    void setDeviceGrid (const std::vector<std::pair<int, juce::uint16>>& cells)
    {
        for (int offset = 0; offset < SimulatedXJ5::gridCells; ++offset)
            device.setGridCell (offset, {});
        for (const auto& [offset, id] : cells)
            device.setGridCell (offset, { id, 0 });
    }
};
