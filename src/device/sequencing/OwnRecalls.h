#pragma once

#include "device/protocol/QORMillisecondClock.h"

#include <deque>

// The preset recalls the program sent, and the preset-number notices that answer them. The device answers
// every recall it hears with a notice of the recalled preset; a recall sent again after a time-out may be
// answered twice. The link keeps order, so once a recall is answered, an older send's late answer comes in
// the same breath or not at all: only then is a further notice of that preset the program's own. Only the
// first answer says anything new. A send is forgotten once it is answered, or when no answer can be waited
// for any more.
//
// Message thread only.
class OwnRecalls
{
public:
    enum class Answer
    {
        none,     // the program sent no recall of that preset: the device went there on its own
        first,    // the first answer to a recall
        repeated, // a further answer to a recall already answered (a send again after a time-out)
    };

    // An answer later than this after its send is not waited for: two of the engine's request time-outs.
    static constexpr juce::uint32 answerWindowMs = 6000;
    // How long after a recall's answer the answers to its other sends, sent before it, may follow: the same
    // tick of the heartbeat, or the next. Later, the device's own re-select of that preset is no longer hidden.
    static constexpr juce::uint32 sameBreathMs = 50;

    explicit OwnRecalls (const QORMillisecondClock& clock) : m_clock (clock) {}

    // A recall of `preset` went out; `again` when it is the same recall sent once more after a time-out.
    void NoteSent (int preset, bool again);

    // Whether a notice of `preset` would answer a recall the program sent.
    bool Answers (int preset) const;

    // Takes in a notice of `preset`: which answer to the program's recall it is, if any.
    Answer Take (int preset);

private:
    struct SENT
    {
        int preset;
        int recall;          // sends again share the number of their recall
        bool answered;       // an answer to this recall came already
        juce::uint32 since;  // the send, or for a send answered with its recall, that answer
        juce::uint32 window; // how long after `since` its answer may still come
    };

    bool IsExpired (const SENT& sent) const;

    const QORMillisecondClock& m_clock;
    std::deque<SENT> m_sent;
    int m_recalls = 0;    // the number of the last recall
    int m_lastPreset = 0; // the preset it recalls
    int m_answered = 0;   // the number of the last recall answered
};
