#include "RPThreadData.h"

namespace
{
    // JUCE's copy of an empty block hands a null pointer to memcpy.
    void copyBlock (juce::MemoryBlock& to, const juce::MemoryBlock& from)
    {
        if (from.isEmpty())
            to.reset();
        else
            to = from;
    }
} // namespace

void RPThreadData::SetData (juce::uint16 newSlot, const juce::MemoryBlock& newData, RP_STATUS newStatus)
{
    const juce::ScopedLock scope (lock);
    slot = newSlot;
    copyBlock (data, newData);
    status = newStatus;
}

void RPThreadData::GetMemoryBlock (juce::MemoryBlock& out) const
{
    const juce::ScopedLock scope (lock);
    copyBlock (out, data);
}
