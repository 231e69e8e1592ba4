/*
 * Supplies the shared production clock over juce::Time; the function-local static is built once,
 * thread-safely, on first use.
 */
#include "device/protocol/QORMillisecondClock.h"

namespace
{
    class SystemClock final : public QORMillisecondClock
    {
    public:
        juce::uint32 getMillisecondCounter() const override { return juce::Time::getMillisecondCounter(); }
    };
} // namespace

const QORMillisecondClock& QORMillisecondClock::system()
{
    static const SystemClock clock;
    return clock;
}
