/*
 * Keeps one block's parameter records in two lists, X and Y, which the accessors reach through
 * List. Lookups are linear scans that copy the record out. Staleness is a separate flag per set:
 * storing or removing records leaves it as it was.
 */
#include "device/model/effects/EffectValues.h"

EffectValues::EffectValues (juce::uint16 id) : effectId (id) {}

// Any state other than XJ5::XY_STATE_X selects the Y list.
std::vector<PARAM_VALUE_RECORD>& EffectValues::List (XJ5::XY_STATE state)
{
    return state == XJ5::XY_STATE_X ? valuesX : valuesY;
}

const std::vector<PARAM_VALUE_RECORD>& EffectValues::List (XJ5::XY_STATE state) const
{
    return state == XJ5::XY_STATE_X ? valuesX : valuesY;
}

void EffectValues::SetValue (XJ5::XY_STATE state, const PARAM_VALUE_RECORD& record)
{
    auto& list = List (state);

    for (auto& existing : list)
    {
        if (existing.paramId == record.paramId)
        {
            existing = record;
            return;
        }
    }

    // Reached only when no record has this paramId, so each parameter occurs once and the list
    // size counts distinct parameters, which HasParamValues relies on.
    list.push_back (record);
}

void EffectValues::SetNeedsResync (bool stale, XJ5::XY_STATE state)
{
    (state == XJ5::XY_STATE_X ? staleX : staleY) = stale;
}

bool EffectValues::GetNeedsResync (XJ5::XY_STATE state) const
{
    return state == XJ5::XY_STATE_X ? staleX : staleY;
}

int EffectValues::GetParamCount (XJ5::XY_STATE state) const
{
    return (int) List (state).size();
}

bool EffectValues::GetValueByParamId (juce::uint16 paramId, XJ5::XY_STATE state, PARAM_VALUE_RECORD& record) const
{
    for (auto& existing : List (state))
    {
        if (existing.paramId == paramId)
        {
            record = existing;
            return true;
        }
    }

    return false;
}

bool EffectValues::GetValueByIndex (int index, XJ5::XY_STATE state, PARAM_VALUE_RECORD& record) const
{
    auto& list = List (state);

    if (index < 0 || index >= (int) list.size())
        return false;

    record = list[(size_t) index];
    return true;
}

bool EffectValues::HasParamValues (XJ5::XY_STATE state) const
{
    return effectId != 0 && GetParamCount (state) >= XJ5::GetParameterCount (effectId);
}

void EffectValues::RemoveParamValues (XJ5::XY_STATE state)
{
    List (state).clear();
}

void EffectValues::SetGlobalBlockPatch (juce::uint8 number)
{
    // This also ignores 255, so only ClearGlobalBlockPatch returns the link to unknown.
    if (number <= lastGlobalBlock)
        globalBlock = number;
}

void EffectValues::SetGlobalPatchState (int slot, bool used)
{
    if (slot < 0 || slot > lastGlobalSlot)
        return;

    // Even clearing a slot makes an unknown word known. Marking slot 3 used then gives 0x8; slots
    // stop at bit 9, so a known word never equals the unknown marker.
    if (globalUsage == unknownGlobalUsage)
        globalUsage = 0;

    const auto bit = (juce::uint32) 1 << slot;
    globalUsage = used ? (globalUsage | bit) : (globalUsage & ~bit);
}
