#pragma once

#include <juce_core/juce_core.h>

// The state of one entry of a raw transfer job.
enum RP_STATUS
{
    RP_STATUS_NONE = 0,    // not part of a job
    RP_STATUS_PENDING = 1, // queued, not yet finished
    RP_STATUS_DONE = 2,
    RP_STATUS_FAILED = 3,
};

// One slot of a raw transfer job. Owned by whoever queues it; the worker only holds a pointer and the owner
// polls it from its timer, so every field is read and written under the entry's own lock.
class RPThreadData
{
public:
    juce::CriticalSection lock;
    juce::MemoryBlock data; // import: one raw preset record; other jobs: empty
    juce::uint16 slot = 0;  // device preset number, 0-based
    juce::String label;     // the slot's number text as the owner shows it
    int status = RP_STATUS_NONE;
    juce::uint32 startTime = 0; // millisecond counter when the entry was begun
    juce::uint32 endTime = 0;   // millisecond counter when it was done; 0 when it failed

    void SetData (juce::uint16 newSlot, const juce::MemoryBlock& newData, RP_STATUS newStatus);
    void GetMemoryBlock (juce::MemoryBlock& out) const;
};
