/*
 * Translates between a stored footswitch entry and what a slot shows or writes, without keeping
 * state of its own. The low byte of `state` holds the global mode (0 off, 1 latching, 2 momentary)
 * and the high byte marks the preset function as momentary. `DisplayFor` and `GlobalStatesFor`
 * read these for a view, and `Written` turns the controls back into an entry, leaving the other
 * view's byte intact.
 */
#include "ui/editors/footswitch/FootswitchRules.h"

namespace FootswitchRules
{
    bool CanBePlacedInGrid (juce::uint16 id)
    {
        return id != 1 && ! (id >= 139 && id <= 141) && ! (id >= 176 && id <= 182);
    }

    SlotDisplay DisplayFor (View view, const Entry& entry, const std::function<bool (juce::uint16)>& assignable)
    {
        if (view == View::global)
            return { entry.effectIdMode1, IsGlobal (entry), true };
        if (! IsGlobal (entry))
            return { entry.effectIdMode0, true, false };

        const auto id = entry.effectIdMode1;
        // Ids that no grid block can stand for, such as 140, are active without asking. Others
        // depend on the callback, and an empty callback makes them inactive.
        const bool active = ! CanBePlacedInGrid (id) || (assignable != nullptr && assignable (id));
        return { id, active, true };
    }

    GlobalStates GlobalStatesFor (View view, const Entry& entry, bool hasGlobalModeSwitches)
    {
        const int mode = GlobalMode (entry);
        GlobalStates s;
        if (view == View::global)
        {
            s.globalButtonVisible = true;
            s.globalButtonOn = mode != 0;
            s.globalSwitchVisible = mode != 0;
            s.globalSwitchOn = mode != 2;
            return s;
        }

        if (mode == 2)
            s.globalLabel = "(Global)\n(Momentary)";
        else if (mode == 1)
            s.globalLabel = hasGlobalModeSwitches ? "(Global)\n(Latching)" : "(Global)";
        s.globalLabelVisible = mode == 1 || mode == 2;
        s.presetSwitchVisible = mode == 0;
        s.presetSwitchOn = (entry.state >> 8) == 0;
        return s;
    }

    Entry Written (View view, const Entry& stored, juce::uint16 slotEffect, const SlotControls& c)
    {
        auto entry = stored;
        if (view == View::preset)
        {
            // The slot shows the global function here, so storing `slotEffect` would overwrite the
            // preset's own one.
            if (IsGlobal (stored))
                return entry;
            entry.effectIdMode0 = slotEffect;
            if (c.presetSwitch.exists)
            {
                const bool momentary = c.presetSwitch.visible && ! c.presetSwitch.on;
                entry.state = (juce::uint16) ((momentary ? 0x100 : 0) | (stored.state & 0xFF));
            }
            return entry;
        }

        entry.effectIdMode1 = slotEffect;
        if (c.globalButton.exists && c.globalButton.visible)
        {
            int mode = 0;
            // A hidden switch counts as latching. With stored state 0x0100, button on and a
            // visible switch off, the result is 0x0102.
            if (c.globalButton.on)
                mode = c.globalSwitch.exists && c.globalSwitch.visible && ! c.globalSwitch.on ? 2 : 1;
            entry.state = (juce::uint16) ((stored.state & 0xFF00) | mode);
        }
        return entry;
    }
} // namespace FootswitchRules
