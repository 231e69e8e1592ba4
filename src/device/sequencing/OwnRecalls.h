#pragma once

#include "device/protocol/QORMillisecondClock.h"

#include <deque>

// The preset recalls the program sent, and the preset-number notices that answer them. The device answers
// every recall it hears with a notice of the recalled preset, and loads the preset again for each: a recall
// sent again after a time-out may be answered twice, the late answer after the retry's. Such a repeat is
// harmless as long as nothing was written since the recall, for the reload then holds exactly what the
// recall loaded. So a recall stays open until it has as many answers as sends, or until the last send's
// time-out has passed; until then every notice of its preset is its own, and after that none is.
//
// Times are the engine's: when a notice arrived and when a send times out, never when the message thread
// got to them. Message thread only.
class OwnRecalls
{
public:
    enum class Answer
    {
        none,     // the program sent no open recall of that preset: the device went there on its own
        first,    // the first answer to a recall
        repeated, // a further answer to a recall already answered (a send again after a time-out)
    };

    // A send the engine never let go of is waited for at most this long after it was handed over: the engine
    // lets every request go within its time-out of sending it.
    static constexpr juce::uint32 answerWindowMs = 6000;

    explicit OwnRecalls (const QORMillisecondClock& clock) : m_clock (clock) {}

    // A recall of `preset` was handed to the engine; `again` when it is the same recall sent once more after a
    // time-out.
    void NoteSent (int preset, bool again);

    // The engine let the last send go: `heard` when it went out to the device, and `timeOutTime` when it timed
    // out or would have (its send or last reply plus the request's time-out).
    void NoteReleased (bool heard, juce::uint32 timeOutTime);

    // Whether a notice of `preset` that arrived at `arrivedMs` would answer a recall the program sent.
    bool Answers (int preset, juce::uint32 arrivedMs) const;

    // Takes in a notice of `preset` that arrived at `arrivedMs`: which answer to the program's recall it is, if any.
    Answer Take (int preset, juce::uint32 arrivedMs);

    // A recall sent more than once is still open: the device may load the preset again for an answer to come,
    // so nothing may be written before.
    bool AwaitsFurtherAnswers() const;

private:
    struct RECALL
    {
        int preset;
        int sends = 1;
        int answers = 0;
        juce::uint32 sentMs;          // the last send handed to the engine
        bool released = false;        // the engine let the last send go
        juce::uint32 timeOutTime = 0; // then: until when its answer may come
    };

    bool IsOpen (const RECALL& recall, juce::uint32 atMs) const;
    void ForgetClosed();

    const QORMillisecondClock& m_clock;
    std::deque<RECALL> m_recalls; // oldest first; the last one is kept, for a send again
};
