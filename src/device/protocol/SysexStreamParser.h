#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Walks a stored SysEx byte stream (a .syx file, or replies exported from a request) one message at
// a time. The model given to SetSysexStream picks the messages walked: a model code (below 0x80) that
// model's messages, SYSEX_ANY_MODEL the maker's messages of any model (a byte 4 of 0x80 or above is no
// frame), SYSEX_ANY_SYSEX any SysEx message. Other values are refused.
//
// A message ends at its own F7. Whatever does not belong to a whole matching message - stray bytes,
// messages of another model, a message cut short by the next status byte or by the end of the
// stream - is passed over and counted, so a caller that walks to the end can tell a clean stream
// (GetSkippedByteCount() == 0) from a malformed one instead of sending or storing the debris.
class SysexStreamParser
{
public:
    SysexStreamParser() = default;

    bool SetSysexStream (const juce::uint8* data, unsigned long length, juce::uint8 model);

    // The number of start patterns in the stream (a count of candidates, not of whole messages).
    int GetMessageHeaderCount() const;

    // The next whole message; false once the stream is used up (the index is then at its end).
    bool GetNextMessage (juce::MidiMessage& out);

    int GetTotalNumberOfMessages() const { return totalMessages; }
    unsigned long GetStreamIndex() const { return (unsigned long) index; }
    unsigned long GetSysexStreamSize() const { return (unsigned long) stream.getSize(); }
    void ResetStreamIndex();

    // Bytes passed over since the stream was set or the index reset.
    unsigned long GetSkippedByteCount() const { return (unsigned long) skipped; }

private:
    // The offset of the next start pattern at or after `from`, or the stream size when there is none.
    size_t findPattern (size_t from) const;
    bool startsAt (size_t at) const;

    juce::MemoryBlock pattern;
    juce::MemoryBlock stream;
    bool anyModel = false;
    int totalMessages = 0;
    size_t index = 0;
    size_t skipped = 0;
};
