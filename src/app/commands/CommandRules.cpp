/*
 * Works out from a CommandState whether a command can be used and whether it carries a tick.
 * OwnRule first judges the command by selection, clipboard and browser state; Xj5CommandRule then
 * lets the program's global state replace the enabled half, while the tick passes through. No
 * state is kept between calls. Apart from that, Xj5IdleAfterChangeCode turns a change code into a
 * new idle flag.
 */
#include "app/commands/CommandRules.h"

#include "device/model/tables/Xj5Utilities.h"

namespace
{
    constexpr juce::uint16 globalBlock = 1;
    constexpr juce::uint16 gridInput = 139;
    constexpr juce::uint16 gridOutput = 140;
    constexpr juce::uint16 controllersBlock = 141;

    // These effects can't be cut, deleted, disconnected, moved or replaced by a shunt, and pasting
    // them follows a stricter rule.
    bool IsFixedBlock (juce::uint16 effect)
    {
        return effect == globalBlock || effect == gridInput || effect == gridOutput || effect == controllersBlock;
    }

    bool IsGridEnd (juce::uint16 effect)
    {
        return effect == gridInput || effect == gridOutput;
    }

    bool In (int command, int first, int last)
    {
        return command >= first && command <= last;
    }

    // A copied fixed block goes back only onto itself: with 139 copied, the selection must be 139
    // and Controllers must not be selected. Other blocks go to a selected cell, even one with
    // effect 0, but not to the grid's input or output.
    bool BlockPasteAllowed (const CommandState& s)
    {
        if (! s.blockClipboardHasData)
            return false;

        const auto copied = s.blockClipboardEffect;
        if (IsFixedBlock (copied))
            return s.controllersSelected ? copied == controllersBlock : s.selectedEffect == copied;

        return s.elementSelected && ! IsGridEnd (s.selectedEffect);
    }

    bool MoveAllowed (int command, const CommandState& s)
    {
        if (! s.elementSelected || IsFixedBlock (s.selectedEffect) || s.selectedEffect == 207
            || s.selectedEffect == 208)
            return false;

        // Rows run from 0 to 3 and columns from 0 to 11, so a block at an edge can't move past it.
        // OwnRule passes only 1210 to 1213, which leaves 1213 for the default.
        switch (command)
        {
            case 1210: return s.row != 0;
            case 1211: return s.row != 3;
            case 1212: return s.column != 0;
            default: return s.column != 11;
        }
    }

    CommandRule OwnRule (int command, const CommandState& s)
    {
        const bool hasEffect = s.selectedEffect != 0;
        // The hasEffect test comes first, so effect 0 is not looked up as a shunt.
        const bool shunt = hasEffect && XJ5::IsEffectShunt (s.selectedEffect);
        // A selected shunt makes this false even when Controllers is selected too.
        const bool blockOrControllers = ! shunt && (s.controllersSelected || hasEffect);
        const bool browser = s.bankManagerShown;

        switch (command)
        {
            // The starting value -1 ticks neither tempo row.
            case 1120: return { true, s.presetTempoToUse == 0 };
            case 1121: return { true, s.presetTempoToUse == 1 };
            case 1200: return { hasEffect && ! shunt && ! IsFixedBlock (s.selectedEffect), false };
            case 1201:
            case 1204:
            case 1208:
            case 1700: return { blockOrControllers, false };
            case 1202: return { BlockPasteAllowed (s), false };
            case 1203: return { ! IsFixedBlock (s.selectedEffect) && hasEffect && ! s.controllersSelected, false };
            case 1205: return { s.elementSelected && ! IsFixedBlock (s.selectedEffect) && s.blockConnected, false };
            case 1206:
            case 1214:
            case 1215: return { hasEffect && ! shunt && XJ5::CanEffectBeBypassed (s.selectedEffect, s.model), false };
            case 1207:
            case 1216:
            case 1217: return { hasEffect && ! shunt && XJ5::HasEffectXYSwitching (s.selectedEffect, s.model), false };
            case 1209: return { s.elementSelected && ! IsFixedBlock (s.selectedEffect), false };
            case 1210:
            case 1211:
            case 1212:
            case 1213: return { MoveAllowed (command, s), false };
            case 1404: return { true, s.paused };
            case 1601:
            case 1602: return { s.sceneClipboardHasData, false };
            case 1701:
            case 1702:
            case 1703: return { s.librarySelectorHasEntry, false };
            case 1805:
            case 1806: return { XJ5::AreEffectsSameType (s.xyClipboardEffect, s.selectedEffect), false };
            case 1901: return { s.hasSnapshots, false };
            case 2000:
            case 2002: return { s.elementSelected && ! IsGridEnd (s.selectedEffect), false };
            case 2203: return { browser && s.browserItemCount > 0, false };
            case 2207:
            case 2208:
            case 2209:
            case 2215: return { browser && s.browserSelectedCount > 0, false };
            case 2211: return { browser, browser && s.browserShowsFavourites };
            case 2212: return { browser, browser && s.browserAutoAudition };
            case 2213:
            case 2223: return { true, false };
            case 2224: return { browser && s.browserSelectedCount == 1, false };
            default: break;
        }

        // Scenes count from 0: with currentScene 2, command 1605 is disabled, since it would swap
        // the scene with itself.
        if (In (command, 1603, 1610))
            return { s.currentScene != command - 1603, false };
        // Scratchpads count from 0, so 0 ticks 2217 and -1 ticks none.
        if (In (command, 2217, 2220))
            return { browser, browser && s.browserScratchpad == command - 2217 };
        // The mode counts from 1, unlike the scratchpad: 1 ticks 2225, and the default 0 ticks
        // none.
        if (In (command, 2225, 2227))
            return { browser, browser && s.irProcessingMode == command - 2224 };
        if (In (command, 2228, 2229))
            return { browser, browser && s.irOutputFormat == command - 2227 };
        // This range also covers the ids handled above, so it must stay the last test or their
        // ticks and selection checks would be lost.
        if (In (command, 2200, 2229))
            return { browser, false }; // the remaining browser commands, with or without info

        // A command without a rule of its own is enabled and unticked.
        return {};
    }

    bool EnabledWithoutMidi (int command)
    {
        switch (command)
        {
            case 1316:
            case 1400:
            case 1401:
            case 1402:
            case 1900:
            case 2300:
            case 2301:
            case 2302: return true;
            default: return false;
        }
    }

    bool EnabledUnderOverlay (int command)
    {
        return (In (command, 1300, 1309) || command == 1311 || command == 1316 || In (command, 1400, 1402)
                || command == 1404);
    }
} // namespace

CommandRule Xj5CommandRule (int command, const CommandState& state)
{
    auto rule = OwnRule (command, state);

    // The order sets the priority: while a sequence runs, only 1404 stays enabled, whatever the
    // connection, pause or dialog state.
    if (! state.idle)
        rule.enabled = command == 1404;
    else if (! state.midiConnected)
        rule.enabled = EnabledWithoutMidi (command);
    else if (state.paused)
        rule.enabled = command == 1401 || command == 1402 || command == 1404;
    else if (state.modeDialog)
    {
        // Ids below 2200 take a fixed list here and lose their own answer. Browser commands keep
        // theirs but also need the bank manager, which matters for 2223, whose own rule is always
        // enabled.
        if (command < 2200)
            rule.enabled = EnabledUnderOverlay (command);
        else if (In (command, 2200, 2229) && command != 2213)
            rule.enabled = rule.enabled && state.bankManagerShown;
        else
            rule.enabled = false;
    }

    return rule;
}

bool Xj5IdleAfterChangeCode (bool idle, int code)
{
    // Codes outside 1 to 141 leave the flag as it was.
    if (code < 1 || code > 141)
        return idle;

    // Each pair's begin code is the even one.
    switch (code & ~1)
    {
        case 12:
        case 68:
        case 70:
        case 72:
        case 86:
        case 88:
        case 90:
        case 96:
        case 110:
        case 116:
        case 120:
        case 124:
        case 126: return idle;
        // An even code starts a sequence and an odd one ends it: 14 gives false and 15 gives true.
        default: return (code % 2) != 0;
    }
}
