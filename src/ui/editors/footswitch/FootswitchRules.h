#pragma once

#include "device/protocol/QORSysexMsg.h"

#include <functional>

// What the footswitch editor shows for a slot's entry and what it writes back, in either view, as plain
// functions of the entry and the slot's controls.
namespace FootswitchRules
{
    enum class View
    {
        preset = 0,
        global = 1,
    };

    using Entry = QORSysexMsg::FOOTSWITCH_DATA;

    inline int GlobalMode (const Entry& e)
    {
        return e.state & 0xFF;
    }
    inline bool IsGlobal (const Entry& e)
    {
        return GlobalMode (e) != 0;
    }

    // Whether the function is one a routing-grid block could stand for: everything but the global block,
    // the grid's fixed ends and the looper's single functions.
    bool CanBePlacedInGrid (juce::uint16 effectId);

    struct SlotDisplay
    {
        juce::uint16 effectId = 0;
        bool active = false;
        bool global = false;

        bool operator== (const SlotDisplay&) const = default;
    };

    // `assignable` says whether an effect is in one of the view's assignable groups.
    SlotDisplay DisplayFor (View view, const Entry& entry, const std::function<bool (juce::uint16)>& assignable);

    struct GlobalStates
    {
        bool globalButtonVisible = false, globalButtonOn = false;
        bool globalLabelVisible = false;
        juce::String globalLabel;
        bool globalSwitchVisible = false, globalSwitchOn = false; // on: latching
        bool presetSwitchVisible = false, presetSwitchOn = false; // on: latching

        bool operator== (const GlobalStates&) const = default;
    };

    GlobalStates GlobalStatesFor (View view, const Entry& entry, bool hasGlobalModeSwitches);

    // A slot's control as the write reads it.
    struct Control
    {
        bool exists = false, visible = false, on = false;
    };

    struct SlotControls
    {
        Control presetSwitch, globalButton, globalSwitch;
    };

    // The entry written for a slot showing `slotEffect`. In the preset view a global slot shows the global
    // function, so its own per-preset function and mode are kept as stored.
    Entry Written (View view, const Entry& stored, juce::uint16 slotEffect, const SlotControls& controls);
} // namespace FootswitchRules
