#pragma once

#include <juce_core/juce_core.h>

// Streams an installer from its address to a sink, chunk by chunk, so it is never held whole in memory.
class InstallerSource
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;

        // Once the reply's headers are in: the announced length, or -1 when the reply gives none. False
        // ends the transfer.
        virtual bool Begin (juce::int64 announcedLength) = 0;
        // Each piece of the body in order; false ends the transfer.
        virtual bool Write (const void* data, size_t size) = 0;
        // Asked while connecting and between reads (also while the server is silent); true ends the transfer.
        virtual bool ShouldStop() = 0;
    };

    enum class Outcome
    {
        complete, // the whole body reached the sink
        stopped,  // the sink ended it (Begin or Write returned false, or ShouldStop)
        failed,   // no connection, not https, a status outside 2xx, a time-out or a broken transfer
    };

    virtual ~InstallerSource() = default;

    virtual Outcome Fetch (const juce::String& url, Sink& sink) = 0;
};
