#pragma once

#include "device/protocol/QORMillisecondClock.h"

#include <deque>
#include <optional>

// What the program expects the device to announce: the preset recalls it sent, and the presets it pasted into the
// edit buffer, which the device loads and confirms with a notice of the preset as it answers a recall. The device
// answers every recall it hears with a notice of the recalled preset, and loads the preset again for each: a recall
// sent again after a time-out may be answered twice, the late answer after the retry's. Such a repeat is harmless
// as long as nothing was written since the recall, for the reload then holds exactly what the recall loaded. So a
// recall stays open until it has as many answers as sends, or until the last send's time-out has passed; until then
// every notice of its preset is its own, and after that none is. A paste's confirmation is its own once, until the
// time-out of the stream's end.
//
// The device announces in the order it heard the program, and a notice of another preset says it has left the
// preset: a recall already answered is answered no more, and a paste of another preset is no longer confirmed. Nor is
// a paste once the device answered a request another run handed over after it: the confirmation is the last message
// of the end's answer, which comes before that answer or never. (The run that pasted may hear it a moment later.)
// Likewise a recall's notice follows the status that took it at once: once the device answered anything after that
// status, it comes no more (unless another send of the recall may still be carried out).
//
// Times are the engine's: when a notice arrived and when a send times out, never when the message thread
// got to them. Message thread only.
class OwnRecalls
{
public:
    enum class Answer
    {
        none,     // nothing the program sent is answered: the device went there on its own
        first,    // the first answer to a recall
        repeated, // a further answer to a recall already answered (a send again after a time-out)
        pasted,   // the confirmation of a paste that ended without it
    };

    // A send the engine never let go of is waited for at most this long after it was handed over: the engine
    // lets every request go within its time-out of sending it.
    static constexpr juce::uint32 answerWindowMs = 6000;

    explicit OwnRecalls (const QORMillisecondClock& clock) : m_clock (clock) {}

    // A recall of `preset` was handed to the engine; `again` when it is the same recall sent once more after a
    // time-out. `order` tells the run that sent it.
    void NoteSent (int preset, bool again, juce::uint64 order = 0);

    // The engine let the last send go: `heard` when it went out to the device and was not refused (`refused`), and
    // `timeOutTime` when it timed out or would have (its send or last reply plus the request's time-out); `answered`
    // unless it timed out.
    void NoteReleased (bool heard, juce::uint32 timeOutTime, bool answered = true, bool refused = false);

    // The device took the last recall, saying so with its status, the engine's message number `statusArrival`: its
    // notice follows that status at once, so a notice of another preset after it says the recall's comes no more.
    void NoteTook (juce::uint64 statusArrival);

    // The last recall's send went out after the engine had received `sentAfterArrivals` messages from the device
    // (QORMidiMessage::m_sentAfterArrivals). A notice that arrived before its first send tells where the device was
    // before it heard the recall, and answers nothing of it.
    void NoteWentOut (juce::uint64 sentAfterArrivals);

    // A paste into the edit buffer of `preset` ended before the device confirmed it: the confirmation may still
    // come until `timeOutTime`. `owner` names the machine that pasted, `order` its run.
    void NotePasteEnded (int preset, juce::uint32 timeOutTime, int owner, juce::uint64 order = 0);

    // A request was handed to the engine: the number it is known by to NoteAnswered.
    juce::uint64 NoteHandedOver() { return ++m_handedOver; }

    // The device answered the request the run of order `order` handed over as `handedOver` with a reply the engine
    // numbered `replyArrival`: another run's paste that ended before that request is confirmed by no notice after it,
    // and a recall taken by an earlier status is answered by none. `handedOver` 0: a reply to no request a run handed
    // over (a stream's acknowledgement), which tells of recalls only.
    void NoteAnswered (juce::uint64 handedOver, juce::uint64 replyArrival, juce::uint64 order);

    // Whether a notice of `preset` that arrived at `arrivedMs` as the engine's message number `arrival` (0 when not
    // known) would answer a recall the program sent.
    bool Answers (int preset, juce::uint32 arrivedMs, juce::uint64 arrival = 0) const;

    // Whether the last recall of `preset` can be answered no more at `atMs`: its answer window has passed.
    bool AnswerWindowOver (int preset, juce::uint32 atMs) const;

    // Takes in a notice of `preset` that arrived at `arrivedMs` as message number `arrival` (0 when not known): what
    // it answers, if anything, in the order the program sent them. `source` (when given) receives the run that pasted
    // or the order of the run that recalled.
    struct SOURCE
    {
        int pasteOwner = -1;
        juce::uint64 recallOrder = 0;
    };
    Answer Take (int preset, juce::uint32 arrivedMs, juce::uint64 arrival = 0, SOURCE* source = nullptr);

    // The running paste took a notice of `preset`, message number `arrival` (0 when not known), as its confirmation:
    // nothing more is owed for it.
    void TakeConfirmation (int preset, juce::uint32 arrivedMs, juce::uint64 arrival = 0);

    // The program's recall of `preset` sent by the run of order `order`, which the device took, is taken as answered
    // without its notice, which never came in time: a notice of that preset from now on is the device's own (the
    // panel re-selecting it reloads the edit buffer), not an answer a run may write after. A later recall of the same
    // preset, sent meanwhile, keeps its own wait.
    void TakeUnannounced (int preset, juce::uint64 order);

    // The device acknowledged a message the program sent after every recall and paste it owes a notice for (a stream's
    // message, while the stream of the run of order `order` is under way): it answers in the order it heard the
    // program, so those notices come no more, but for the confirmation of that run's own paste.
    void CloseOwedBefore (juce::uint64 order);

    // Whether the device's notice of `preset` answered the last send of the last recall the program sent, if it was
    // of that preset. A send again reloads the preset: a notice that arrived before it went out answered the send
    // before.
    bool IsAnswered (int preset);

    // Whether the device named another preset after it took the last recall and before the notice of arrival
    // `arrival` (the engine's message numbers): that recall's notice came no more, and a notice of its preset since
    // is the device's own.
    bool LeftLastRecallBefore (juce::uint64 arrival);

    // A recall sent more than once (or whose send timed out) is still open: the device may load the preset again
    // for an answer to come, so nothing may be written before, nor another preset recalled. `recalling`: the preset
    // about to be recalled, which a reload of its own leaves where it goes.
    bool AwaitsFurtherAnswers (int recalling = -1) const;

private:
    struct EXPECTED
    {
        int preset;
        bool paste = false;     // a paste's confirmation, else a recall's answers
        int owner = -1;         // the run that pasted
        juce::uint64 order = 0; // of the run that recalled or pasted
        int sends = 1;          // a recall's sends; a paste is confirmed once
        int answers = 0;
        bool timedOut = false;          // a send went unanswered: its answer (and reload) may come late
        juce::uint32 sentMs = 0;        // the last send handed to the engine
        bool released = false;          // the engine let the last send go (a paste's stream had ended)
        juce::uint32 timeOutTime = 0;   // then: until when its answer may come
        bool closed = false;            // the device left the preset since it answered
        juce::uint64 answerArrival = 0; // the engine's number of the last notice taken as its answer, 0 if unknown
        juce::uint64 statusArrival = 0; // the engine's number of the status that took the last send, 0 if unknown
        juce::uint64 leftArrival = 0;   // the engine's number of the notice of another preset after that status
        // The engine's count of messages received when the recall's first send went out, and its last; none before.
        std::optional<juce::uint64> wentOutAfter = std::nullopt;
        std::optional<juce::uint64> lastWentOutAfter = std::nullopt;
        // A send again the device refused: until its time-out, a send that timed out may still be carried out, though
        // a notice is no longer taken for its answer.
        std::optional<juce::uint32> refusedTimeOutTime = std::nullopt;
        // A paste: the requests handed over before it ended. A paste, or a recall taken: the engine's number of the
        // first reply to a later request, after which its confirmation or notice comes no more.
        juce::uint64 handedOverBefore = 0;
        std::optional<juce::uint64> laterAnswerArrival = std::nullopt;
    };

    bool IsOpen (const EXPECTED& expected, juce::uint32 atMs) const;
    static bool TookOnlySend (const EXPECTED& expected);
    static bool ArrivedAfterSend (const EXPECTED& expected, juce::uint64 arrival);
    // Whether a notice of `preset` arriving then may be what `expected` awaits.
    bool Awaits (const EXPECTED& expected, int preset, juce::uint32 atMs, juce::uint64 arrival) const;
    bool InWindow (const EXPECTED& expected, juce::uint32 atMs) const;
    bool MayStillReload (const EXPECTED& expected, juce::uint32 atMs) const;
    void ForgetClosed();
    void CloseOthers (int preset, juce::uint64 arrival = 0);
    std::deque<EXPECTED>::iterator FindOpen (int preset, juce::uint32 atMs, juce::uint64 arrival);
    EXPECTED* LastRecall();

    const QORMillisecondClock& m_clock;
    std::deque<EXPECTED> m_expected; // oldest first; the last recall is kept, for a send again
    juce::uint64 m_handedOver = 0;
};
