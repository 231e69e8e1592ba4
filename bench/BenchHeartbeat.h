#pragma once

#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

namespace juce
{
    // The application's own message loop blocks here until a message or a timer is due (JUCE has no
    // public form that returns between messages).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// The main window's heartbeat in small, for benchmarks that drive the sequencer as the program does: a
// real 10 ms timer on the message thread whose tick delivers one change code (to `onCode`), hands on a
// preset number the device announced and steps the sequencer. A tick is never started inside another.
// With early ticks the sequencer also asks for a tick as soon as one would find work
// (PresetManager::SetHeartbeat); with plain ones only the interval ticks.
class BenchHeartbeat : private juce::Timer
{
public:
    enum class Ticks
    {
        plain,
        early
    };

    BenchHeartbeat (QORMidiProcessing& engine, PresetManager& sequencer, Ticks mode)
        : m_engine (engine)
        , m_sequencer (sequencer)
    {
        if (mode == Ticks::early)
            m_sequencer.SetHeartbeat (
                [this]
                {
                    ++earlyTicks;
                    tick();
                });
        startTimer (intervalMs);
    }

    ~BenchHeartbeat() override
    {
        stopTimer();
        m_sequencer.SetHeartbeat ({});
    }

    void tick()
    {
        if (m_inTick)
            return;

        const juce::ScopedValueSetter<bool> running (m_inTick, true);
        ++ticks;
        if (m_sequencer.hasPendingChangeCode())
        {
            bool ok = false, begin = false;
            const int code = m_sequencer.getChangeCode (&ok, &begin);
            ++codesDelivered;
            if (onCode)
                onCode (code, ok, begin);
        }

        QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
        bool expected = false;
        if (m_engine.QueryPatchNum (&patchNum, &expected))
            m_sequencer.UpdateFromSysexPatchNum (patchNum);

        m_sequencer.ProcessLoop (false);
    }

    // Runs the message loop as the application does until `done` holds or `limitMs` have passed; whether
    // it holds.
    static bool runUntil (const std::function<bool()>& done, double limitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli> (limitMs);
        while (! done() && std::chrono::steady_clock::now() < end)
            juce::dispatchNextMessageOnSystemQueue (false);
        return done();
    }

    std::function<void (int code, bool ok, bool begin)> onCode;
    int ticks = 0;      // all ticks: the interval's and the early ones
    int earlyTicks = 0; // asked for by the sequencer
    int codesDelivered = 0;

private:
    static constexpr int intervalMs = 10;

    void timerCallback() override { tick(); }

    QORMidiProcessing& m_engine;
    PresetManager& m_sequencer;
    bool m_inTick = false;
};
