/*
 * Moves cab choices between the device and the easy setup: one function reads the current preset
 * and its cabs into a record, the other turns the scratchpads chosen in a record into parameter
 * sets. Both number the entries as block times two plus side, so a choice goes back to the block
 * and channel it was read from. Nothing is sent to the device here.
 */
#include "library/bank/EasyCabSetup.h"

#include "device/sequencing/DeviceManager.h"

namespace EasyCabSetup
{
    void FillFromDevice (DeviceManager& device, int presetNumberOffset, EASY_CAB_DATA& record)
    {
        juce::uint16 preset = 0, scene = 0;
        device.getCurrentPresetNum (preset, scene);
        record.presetNumber = preset + presetNumberOffset;
        device.getCurrentPresetName (record.presetName);

        const juce::uint16 blocks[] = { cab1Block, cab2Block };
        for (int b = 0; b < 2; ++b)
        {
            // A side whose index is left at -1 counts as unused below.
            int indices[2] = { -1, -1 };
            device.GetCabIndices (blocks[b], indices[0], indices[1], false);
            for (int side = 0; side < 2; ++side)
            {
                // A selected cab whose name is not known yet is still pointed at a scratchpad.
                const int entry = b * 2 + side;
                juce::String name, number;
                record.used[entry] = indices[side] >= 0;
                if (record.used[entry])
                    device.GetCabName ((juce::uint16) indices[side], name, number);
                // Unused entries get an empty text, so a record filled a second time keeps no old
                // cab name.
                record.text[entry] = record.used[entry] ? number + ": " + name : juce::String();
            }
        }
    }

    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> BuildParameterList (const EASY_CAB_DATA& record,
                                                                        int firstScratchpad)
    {
        // Cab parameter and microphone parameter of each entry: left 0 and 1, right 2 and 3.
        juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> list;
        for (int entry = 0; entry < 4; ++entry)
        {
            const int choice = record.scratchpad[entry];
            if (! record.used[entry] || ! juce::isPositiveAndBelow (choice, 4))
                continue;

            QORSysexMsg::PAYLOAD_PARAM_SET_OUT set;
            set.effectId = entry < 2 ? cab1Block : cab2Block;
            set.operation = 1;
            set.paramId = entry % 2 == 0 ? 0 : 2;
            // With firstScratchpad 100, entry 3 and choice 2 give cab2Block parameter 2 the value
            // 102, then parameter 3 the value 0.
            set.value = (juce::uint16) (firstScratchpad + choice);
            list.add (set);
            set.paramId = (juce::uint16) (set.paramId + 1);
            set.value = 0;
            list.add (set);
        }
        return list;
    }
} // namespace EasyCabSetup
