#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "library/bank/EASY_CAB_DATA.h"

class DeviceManager;

// What the librarian's windows share around the cab easy setup: the record filled from the current preset,
// and the parameter sets that point its cab blocks at the chosen scratchpads.
namespace EasyCabSetup
{
    // The blocks "Cab" and "Cab 2".
    constexpr juce::uint16 cab1Block = 108;
    constexpr juce::uint16 cab2Block = 109;

    // Fills the preset number (with the display offset), its name and the four cab entries from the device
    // mirror; the scratchpad choices and the don't-show flag stay as they were.
    void FillFromDevice (DeviceManager& device, int presetNumberOffset, EASY_CAB_DATA& record);

    // The parameter sets that point the used entries at their chosen scratchpads (the cab, then its
    // microphone 0); `firstScratchpad` is the index of scratchpad 1 in the device's cab list.
    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> BuildParameterList (const EASY_CAB_DATA& record,
                                                                        int firstScratchpad);
} // namespace EasyCabSetup
