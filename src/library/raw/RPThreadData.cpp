#include "RPThreadData.h"

void RPThreadData::SetData (juce::uint16 newSlot, const juce::MemoryBlock& newData, RP_STATUS newStatus)
{
    const juce::ScopedLock scope (lock);
    slot = newSlot;
    data = newData;
    status = newStatus;
}

void RPThreadData::GetMemoryBlock (juce::MemoryBlock& out) const
{
    const juce::ScopedLock scope (lock);
    out = data;
}
