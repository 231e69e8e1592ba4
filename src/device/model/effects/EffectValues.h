#pragma once

#include "device/model/effects/EffectRecords.h"
#include "device/model/tables/Xj5Utilities.h"

// The mirrored values of one placed block: its X and Y parameter sets, its global-block link and the
// raw dump of all its parameters.
class EffectValues
{
public:
    static constexpr juce::uint8 unknownGlobalBlock = 255;
    static constexpr juce::uint32 unknownGlobalUsage = 0xDEAD0000;
    static constexpr juce::uint8 lastGlobalBlock = 10;
    static constexpr int lastGlobalSlot = 9;

    explicit EffectValues (juce::uint16 effectId = 0);
    EffectValues (const EffectValues&) = default;
    EffectValues& operator= (const EffectValues&) = default;

    juce::uint16 GetEffectId() const { return effectId; }

    // Replaces the record of the same parameter in the set, or appends it.
    void SetValue (XJ5::XY_STATE state, const PARAM_VALUE_RECORD& record);

    void SetNeedsResync (bool stale, XJ5::XY_STATE state);
    bool GetNeedsResync (XJ5::XY_STATE state) const;
    int GetParamCount (XJ5::XY_STATE state) const;
    bool GetValueByParamId (juce::uint16 paramId, XJ5::XY_STATE state, PARAM_VALUE_RECORD& record) const;
    bool GetValueByIndex (int index, XJ5::XY_STATE state, PARAM_VALUE_RECORD& record) const;

    // True when the set holds a record for every parameter the block type has.
    bool HasParamValues (XJ5::XY_STATE state) const;
    void RemoveParamValues (XJ5::XY_STATE state);

    juce::uint8 GetGlobalBlockPatch() const { return globalBlock; }
    // Numbers above 10 are ignored.
    void SetGlobalBlockPatch (juce::uint8 number);
    void ClearGlobalBlockPatch() { globalBlock = unknownGlobalBlock; }

    juce::uint32 GetGlobalBlockStates() const { return globalUsage; }
    // Sets or clears slot 0-9 of the usage word (an unknown word starts from 0); other slots change nothing.
    void SetGlobalPatchState (int slot, bool used);
    void ClearGlobalBlockStates() { globalUsage = unknownGlobalUsage; }

    void SetAllParamsMemBlock (const juce::MemoryBlock& block) { allParams = block; }
    // An empty block is not copy-assigned: the framework would pass a null pointer to memcpy.
    void GetAllParamsMemBlock (juce::MemoryBlock& block) const
    {
        if (allParams.isEmpty())
            block.reset();
        else
            block = allParams;
    }
    void ClearAllParamsMemBlock() { allParams.reset(); }

private:
    std::vector<PARAM_VALUE_RECORD>& List (XJ5::XY_STATE state);
    const std::vector<PARAM_VALUE_RECORD>& List (XJ5::XY_STATE state) const;

    juce::uint16 effectId = 0;
    juce::uint8 globalBlock = unknownGlobalBlock;
    juce::uint32 globalUsage = unknownGlobalUsage;
    bool staleX = false;
    bool staleY = false;
    std::vector<PARAM_VALUE_RECORD> valuesX;
    std::vector<PARAM_VALUE_RECORD> valuesY;
    juce::MemoryBlock allParams;

    JUCE_LEAK_DETECTOR (EffectValues)
};
