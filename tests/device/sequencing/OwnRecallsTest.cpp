#include "device/sequencing/OwnRecalls.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using Answer = OwnRecalls::Answer;

    constexpr juce::uint32 timeOutMs = 3000;

    struct Recalls
    {
        FakeClock clock;
        OwnRecalls recalls { clock };

        juce::uint32 now() const { return clock.getMillisecondCounter(); }

        // A send that the engine put out at once and let go once answered (or timed out) `afterMs` later.
        void send (int preset, bool again, juce::uint32 afterMs = 0)
        {
            recalls.NoteSent (preset, again);
            const auto sent = now();
            clock.advance (afterMs);
            recalls.NoteReleased (true, sent + afterMs + timeOutMs);
        }

        Answer take (int preset) { return recalls.Take (preset, now()); }
    };

    // The device takes the recall of preset 7 by run 1 (its status the engine's message 10), sent once or twice (the
    // first send timed out), with its notice cut off.
    void TakeRecallOfSevenWithItsNoticeCut (Recalls& t, bool sentTwice)
    {
        t.recalls.NoteSent (7, false, 1);
        t.recalls.NoteWentOut (5);
        if (sentTwice)
        {
            t.recalls.NoteReleased (true, t.now() + timeOutMs, false);
            t.recalls.NoteSent (7, true, 1);
            t.recalls.NoteWentOut (6);
        }
        t.recalls.NoteReleased (true, t.now() + timeOutMs);
        t.recalls.NoteTook (10);
    }
} // namespace

// Each notice goes to the oldest open recall of its preset: a recall sent twice is answered once as news and
// once as a repeat; a third notice, a recall of another preset's notice or a preset never recalled are not its
// own. A later recall of the same preset is news again, and a send again after its recall was answered (the
// answer came before the send) owes one more answer, which is no news.
TEST (OwnRecalls, EachAnswerIsTakenOnceAndOnlyTheFirstToARecallIsNews)
{
    Recalls t;
    EXPECT_EQ (t.take (20), Answer::none);

    t.send (20, false, timeOutMs);
    t.send (20, true);
    EXPECT_TRUE (t.recalls.Answers (20, t.now()));
    EXPECT_FALSE (t.recalls.Answers (5, t.now()));
    EXPECT_EQ (t.take (20), Answer::first);
    EXPECT_EQ (t.take (20), Answer::repeated);
    EXPECT_EQ (t.take (20), Answer::none) << "two sends, two answers";

    t.send (7, false);
    EXPECT_EQ (t.take (20), Answer::none);
    EXPECT_EQ (t.take (7), Answer::first);

    t.send (20, false);
    EXPECT_EQ (t.take (20), Answer::first) << "a new recall of the same preset";

    t.send (3, false);
    EXPECT_EQ (t.take (3), Answer::first);
    t.send (3, true);
    EXPECT_EQ (t.take (3), Answer::repeated);
}

// A recall of preset 5 goes unanswered for the request's time and is sent again; the retry is answered at once.
// The other answer may still come until the retry's time-out has passed: judged by when it arrived at the engine,
// however late the message thread gets to it. A notice of preset 5 after that is the device's own. Until the
// recall is closed, nothing may be written.
TEST (OwnRecalls, ARetriedRecallIsOpenUntilItsAnswersAreInOrItsLastSendTimedOut)
{
    struct Case
    {
        const char* name;
        juce::uint32 arrivesAfterRetryMs; // the second notice, after the retry went out
        juce::uint32 readLateMs;          // how much later the message thread takes it
        Answer expected;
    };
    const Case cases[] = {
        { "with the retry's answer", 0, 0, Answer::repeated },
        { "10 ms later, read 50 ms after that", 10, 50, Answer::repeated },
        { "100 ms later", 100, 0, Answer::repeated },
        { "just before the retry's time-out, read after it", timeOutMs, 500, Answer::repeated },
        { "just after the retry's time-out", timeOutMs + 1, 0, Answer::none },
        { "a second after that", timeOutMs + 1000, 0, Answer::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        t.send (5, false, timeOutMs);
        const auto retried = t.now();
        t.send (5, true);
        EXPECT_EQ (t.take (5), Answer::first);
        EXPECT_TRUE (t.recalls.AwaitsFurtherAnswers());

        t.clock.advance (c.arrivesAfterRetryMs + c.readLateMs);
        const auto arrived = retried + c.arrivesAfterRetryMs;
        EXPECT_EQ (t.recalls.Answers (5, arrived), c.expected != Answer::none);
        EXPECT_EQ (t.recalls.Take (5, arrived), c.expected);
        EXPECT_FALSE (t.recalls.AwaitsFurtherAnswers()) << "answered twice, or its time-out passed";
    }
}

// The first answer lost: the recall stays open for the retry's time-out, then closes without it. A recall sent
// once is no reason to wait, nor is a send the device never heard (the engine had no port for it).
TEST (OwnRecalls, OnlyARecallSentMoreThanOnceAndStillOwedAnAnswerHoldsTheWrites)
{
    Recalls t;
    t.send (5, false, timeOutMs);
    EXPECT_FALSE (t.recalls.AwaitsFurtherAnswers()) << "sent once, not answered";
    t.send (5, true);
    EXPECT_TRUE (t.recalls.AwaitsFurtherAnswers());
    EXPECT_EQ (t.take (5), Answer::first);
    t.clock.advance (timeOutMs);
    EXPECT_TRUE (t.recalls.AwaitsFurtherAnswers());
    t.clock.advance (1);
    EXPECT_FALSE (t.recalls.AwaitsFurtherAnswers());
    EXPECT_EQ (t.take (5), Answer::none);

    Recalls unheard;
    unheard.send (8, false, timeOutMs);
    unheard.recalls.NoteSent (8, true);
    unheard.recalls.NoteReleased (false, 0);
    EXPECT_FALSE (unheard.recalls.AwaitsFurtherAnswers());
    EXPECT_EQ (unheard.take (8), Answer::first) << "the first send's answer may still come";
    EXPECT_EQ (unheard.take (8), Answer::none);
}

// A send the engine still holds is open however long the message thread waits; one it never let go of is given up
// once no request could still be in flight.
TEST (OwnRecalls, ASendTheEngineStillHoldsIsOpen)
{
    Recalls t;
    t.recalls.NoteSent (20, false);
    t.clock.advance (OwnRecalls::answerWindowMs);
    EXPECT_TRUE (t.recalls.Answers (20, t.now()));

    t.clock.advance (1);
    EXPECT_FALSE (t.recalls.Answers (20, t.now()));
    EXPECT_EQ (t.take (20), Answer::none);
}

// The device answers in the order it heard the program: a notice of the recalled preset that arrived before the
// recall went out (the panel selected it first) answers nothing of it, nor does one that arrived while the engine
// still held the send. One that arrived after the first send went out may answer it, also once a send again is on
// its way; a notice whose arrival is not known is judged by its time alone.
TEST (OwnRecalls, ANoticeThatArrivedBeforeTheRecallWentOutIsNotItsAnswer)
{
    Recalls t;
    t.recalls.NoteSent (5, false);
    EXPECT_FALSE (t.recalls.Answers (5, t.now(), 3)) << "the engine still holds the send";
    t.recalls.NoteWentOut (3);
    EXPECT_FALSE (t.recalls.Answers (5, t.now(), 3)) << "arrived before the send";
    EXPECT_EQ (t.recalls.Take (5, t.now(), 3), Answer::none);
    EXPECT_TRUE (t.recalls.Answers (5, t.now(), 4));

    t.recalls.NoteReleased (true, t.now() + timeOutMs, false);
    t.recalls.NoteSent (5, true);
    t.recalls.NoteWentOut (9);
    EXPECT_EQ (t.recalls.Take (5, t.now(), 6), Answer::first) << "the first send's answer, before the retry went out";
    EXPECT_EQ (t.recalls.Take (5, t.now(), 10), Answer::repeated);

    t.recalls.NoteSent (7, false);
    EXPECT_EQ (t.recalls.Take (7, t.now(), 0), Answer::first) << "arrival not known";
}

// A send again reloads the recalled preset: its status says the device took it, and only a notice that arrived after
// it went out answers it. The first send's answer, read before the status of the send again, does not.
TEST (OwnRecalls, ASendAgainIsAnsweredOnlyByANoticeThatArrivedAfterItWentOut)
{
    Recalls t;
    t.recalls.NoteSent (5, false);
    t.recalls.NoteWentOut (10);
    t.recalls.NoteReleased (true, t.now() + timeOutMs, false);
    t.recalls.NoteSent (5, true);
    t.recalls.NoteWentOut (20);
    EXPECT_EQ (t.recalls.Take (5, t.now(), 15), Answer::first) << "the first send's answer";
    EXPECT_FALSE (t.recalls.IsAnswered (5));
    EXPECT_EQ (t.recalls.Take (5, t.now(), 21), Answer::repeated);
    EXPECT_TRUE (t.recalls.IsAnswered (5));
}

// The device carries out recalls in the order it heard them and answers each with its status, then its notice. Once
// a later recall is answered, an earlier one it took (its status came) has sent its notice, or lost it: a notice of
// its preset now is the device's own. One whose send timed out may still be carried out late, and stays open.
TEST (OwnRecalls, ALaterRecallsAnswerEndsTheWaitForTheNoticeOfARecallTheDeviceTook)
{
    struct Case
    {
        const char* name;
        std::function<void (Recalls&)> recallSeven; // by run 1, its notice not come
        Answer laterNoticeOfSeven;
    };
    const Case cases[] = {
        { "taken, its notice cut off", [] (Recalls& t) { TakeRecallOfSevenWithItsNoticeCut (t, false); },
          Answer::none },
        { "sent again after a time-out", [] (Recalls& t) { TakeRecallOfSevenWithItsNoticeCut (t, true); },
          Answer::first },
        { "timed out",
          [] (Recalls& t)
          {
              t.recalls.NoteSent (7, false, 1);
              t.recalls.NoteWentOut (5);
              t.recalls.NoteReleased (true, t.now() + timeOutMs, false);
          },
          Answer::first },
    };
    // Recall 5 by run 2 goes out after message 11; its notice is message 13.
    const auto recallFive = [] (Recalls& t)
    {
        t.recalls.NoteSent (5, false, 2);
        t.recalls.NoteWentOut (11);
        t.recalls.NoteReleased (true, t.now() + timeOutMs);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        c.recallSeven (t);
        recallFive (t);
        EXPECT_EQ (t.recalls.Take (5, t.now(), 13), Answer::first);
        EXPECT_EQ (t.recalls.Take (7, t.now(), 14), c.laterNoticeOfSeven);
    }

    Recalls inOrder;
    TakeRecallOfSevenWithItsNoticeCut (inOrder, false);
    recallFive (inOrder);
    EXPECT_EQ (inOrder.recalls.Take (7, inOrder.now(), 11), Answer::first) << "its notice before the later recall's";
    EXPECT_EQ (inOrder.recalls.Take (5, inOrder.now(), 13), Answer::first);
}

// The same told by the later recall's status alone, its notice cut off too: that status answers a later request, after
// the earlier recall's status, so the earlier recall's notice comes no more, and the later one's still answers it. One
// sent again after a send that timed out may still be carried out late, and stays open.
TEST (OwnRecalls, ALaterRecallTakenEndsTheWaitForTheNoticeOfAnEarlierOneTaken)
{
    // Recall 7 taken (status 10), recall 5 sent after it and taken by status 12, the answer to its request.
    const auto takeBoth = [] (Recalls& t, bool firstSentTwice)
    {
        TakeRecallOfSevenWithItsNoticeCut (t, firstSentTwice);
        t.recalls.NoteSent (5, false, 2);
        t.recalls.NoteWentOut (11);
        t.recalls.NoteReleased (true, t.now() + timeOutMs);
        t.recalls.NoteTook (12);
        t.recalls.NoteAnswered (2, 12, 2);
    };
    for (const bool firstSentTwice : { false, true })
    {
        SCOPED_TRACE (firstSentTwice ? "sent again after a time-out" : "taken, its notice cut off");
        Recalls earlier, later;
        takeBoth (earlier, firstSentTwice);
        takeBoth (later, firstSentTwice);
        EXPECT_EQ (earlier.recalls.Take (7, earlier.now(), 14), firstSentTwice ? Answer::first : Answer::none);
        EXPECT_EQ (later.recalls.Take (5, later.now(), 14), Answer::first);
    }
}

// A recall of preset 7 is taken (its status the engine's message 10) with its notice cut off; the device then names
// preset 20 on its own. It answers in the order it heard the program, and the recall's notice follows its status at
// once: it comes no more, and a later notice of preset 7 is the device's own. The mirrors: a notice of preset 20 that
// arrived before the status, and a recall sent twice (its first send may still be carried out late), leave the recall
// awaiting its notice.
TEST (OwnRecalls, ANoticeOfAnotherPresetAfterARecallsStatusEndsTheWaitForItsNotice)
{
    struct Case
    {
        const char* name;
        juce::uint64 otherArrival;
        bool sentTwice;
        Answer expected;
    };
    const Case cases[] = {
        { "another preset named after the status", 12, false, Answer::none },
        { "another preset named before the status", 9, false, Answer::first },
        { "the recall sent twice", 12, true, Answer::first },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        TakeRecallOfSevenWithItsNoticeCut (t, c.sentTwice);
        EXPECT_EQ (t.recalls.Take (20, t.now(), c.otherArrival), Answer::none);
        EXPECT_EQ (t.recalls.Take (7, t.now(), 14), c.expected);
    }
}

// A recall of preset 7 is taken (its status the engine's message 10) with its notice cut off; the device then answers a
// later request, a run's or a stream's message (its reply message 12). The recall's notice follows its status at once:
// it comes no more, and a notice of preset 7 after that reply is the device's own. So is one after the confirmation of
// a paste into preset 7 that followed (the run took message 13 for it). The mirrors: a notice that arrived before the
// reply, and a recall sent twice (its first send may still be carried out late), are still the recall's.
TEST (OwnRecalls, AReplyToALaterRequestEndsTheWaitForTheNoticeOfARecallTaken)
{
    struct Case
    {
        const char* name;
        juce::uint64 handedOver; // 0: a stream's acknowledgement
        juce::uint64 noticeArrival;
        bool sentTwice;
        bool pasteConfirmed;
        Answer expected;
    };
    const Case cases[] = {
        { "a run's request answered", 3, 14, false, false, Answer::none },
        { "a stream's message acknowledged", 0, 14, false, false, Answer::none },
        { "after the paste's confirmation", 0, 14, false, true, Answer::none },
        { "the notice before the reply", 3, 11, false, false, Answer::first },
        { "the recall sent twice", 3, 14, true, false, Answer::first },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        TakeRecallOfSevenWithItsNoticeCut (t, c.sentTwice);
        t.recalls.NoteAnswered (c.handedOver, 12, 2);
        if (c.pasteConfirmed)
        {
            t.recalls.NotePasteEnded (7, t.now() + timeOutMs, 12, 1);
            t.recalls.TakeConfirmation (7, t.now(), 13);
        }
        EXPECT_EQ (t.recalls.Take (7, t.now(), c.noticeArrival), c.expected);
    }
}

// A paste into preset 5 ends with its confirmation cut off, and the device answers a request another run handed over
// after it (a recall of another preset, a read): it answers in the order it heard the program, so the paste's
// confirmation comes no more, and a notice of preset 5 after that answer is not taken for it. The mirrors: a notice
// that arrived before that answer, the answer to a request handed over before the paste ended, and one to the pasting
// run's own next request, leave it the late confirmation.
TEST (OwnRecalls, AnAnswerToALaterRequestEndsTheWaitForAPastesConfirmation)
{
    struct Case
    {
        const char* name;
        bool handedOverAfter;
        juce::uint64 order;
        juce::uint64 noticeArrival;
        Answer expected;
    };
    const Case cases[] = {
        { "the notice after the later answer", true, 3, 11, Answer::none },
        { "the notice before the later answer", true, 3, 9, Answer::pasted },
        { "the answer to a request handed over before the paste ended", false, 3, 11, Answer::pasted },
        { "the answer to the pasting run's own request", true, 12, 11, Answer::pasted },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        const auto before = t.recalls.NoteHandedOver();
        t.recalls.NotePasteEnded (5, t.now() + timeOutMs, 12, 12);
        const auto after = t.recalls.NoteHandedOver();
        t.recalls.NoteAnswered (c.handedOverAfter ? after : before, 10, c.order);
        EXPECT_EQ (t.recalls.Take (5, t.now(), c.noticeArrival), c.expected);
    }
}

// The device took a recall of preset 5 (run 1) whose notice never came; a second recall of preset 5 (run 2) went out
// before the wait for that notice ended, timed out, and was sent again. Taking run 1's recall as answered leaves run
// 2's open: its first send may still be carried out (and reload the edit buffer) until the send again's time-out, and
// a notice of preset 5 meanwhile is its answer.
TEST (OwnRecalls, ARecallTakenWithoutItsNoticeLeavesALaterRecallOfTheSamePresetItsOwnWait)
{
    Recalls t;
    t.recalls.NoteSent (5, false, 1);
    t.recalls.NoteReleased (true, t.now() + timeOutMs);
    t.recalls.NoteSent (5, false, 2);
    t.recalls.TakeUnannounced (5, 1);
    t.clock.advance (timeOutMs);
    t.recalls.NoteReleased (true, t.now(), false);
    t.recalls.NoteSent (5, true, 2);
    t.clock.advance (10);
    t.recalls.NoteReleased (true, t.now() + timeOutMs);

    EXPECT_TRUE (t.recalls.AwaitsFurtherAnswers()) << "run 2's first send may still reload";
    OwnRecalls::SOURCE source;
    EXPECT_EQ (t.recalls.Take (5, t.now(), 0, &source), Answer::first);
    EXPECT_EQ (source.recallOrder, 2u);
}

// A recall of preset 5 sent twice and answered once may be answered again until the retry's time-out. The device
// answers in the order it heard the program, so once it has named another preset (on its own, or answering a recall
// of the program's), a notice of preset 5 is no repeat: it is the device's own. A recall not answered yet stays open
// through such a notice: the device may have sent it before it heard the recall.
TEST (OwnRecalls, ANoticeOfAnotherPresetEndsTheRepeatsOfAnAnsweredRecall)
{
    struct Case
    {
        const char* name;
        bool answeredFirst; // the retry's answer came before the notice of the other preset
        bool ownRecallOfTheOther;
        Answer then; // the next notice of preset 5
    };
    const Case cases[] = {
        { "the device went to 7 after the answer", true, false, Answer::none },
        { "the program recalled 7 after the answer", true, true, Answer::none },
        { "the device went to 7 before any answer", false, false, Answer::first },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        t.send (5, false, timeOutMs);
        t.send (5, true);
        if (c.answeredFirst)
        {
            EXPECT_EQ (t.take (5), Answer::first);
        }
        if (c.ownRecallOfTheOther)
            t.send (7, false);
        EXPECT_EQ (t.take (7), c.ownRecallOfTheOther ? Answer::first : Answer::none);
        EXPECT_EQ (t.take (5), c.then);
        EXPECT_EQ (t.recalls.AwaitsFurtherAnswers(), ! c.answeredFirst) << "writes wait only for an answer owed";
    }

    Recalls same;
    same.send (5, false, timeOutMs);
    same.send (5, true);
    EXPECT_EQ (same.take (5), Answer::first);
    EXPECT_EQ (same.take (5), Answer::repeated) << "nothing in between: the repeat the retry owes";
}

// A recall of preset 5 whose first send timed out unanswered is sent again and answered at once: the first send may
// still be carried out, reloading preset 5, until the retry's time-out. Until then writes wait, and so does a recall of
// another preset, which that reload would undo; a recall of preset 5 itself goes. The device's own move to preset 7
// in between ends the repeats (a notice of 5 after it is a move of the device's), not the wait.
TEST (OwnRecalls, ASendThatTimedOutHoldsWritesAndRecallsOfAnotherPresetUntilTheRetrysTimeOut)
{
    struct Case
    {
        const char* name;
        bool deviceMovedBetween; // the device named preset 7 after the retry's answer
        Answer then;             // the first send's late notice of preset 5
    };
    const Case cases[] = {
        { "nothing in between", false, Answer::repeated },
        { "the device went to 7 in between", true, Answer::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        t.recalls.NoteSent (5, false);
        t.clock.advance (timeOutMs);
        t.recalls.NoteReleased (true, t.now(), false);
        t.send (5, true);
        const auto retryTimeOut = t.now() + timeOutMs;
        EXPECT_EQ (t.take (5), Answer::first);
        if (c.deviceMovedBetween)
        {
            EXPECT_EQ (t.take (7), Answer::none);
        }

        EXPECT_TRUE (t.recalls.AwaitsFurtherAnswers()) << "writes wait";
        EXPECT_TRUE (t.recalls.AwaitsFurtherAnswers (7)) << "a recall of another preset waits";
        EXPECT_FALSE (t.recalls.AwaitsFurtherAnswers (5)) << "a recall of the same preset goes";

        t.clock.advance (2000);
        EXPECT_EQ (t.take (5), c.then);
        EXPECT_TRUE (t.recalls.AwaitsFurtherAnswers (7)) << "the first send's notice may be the second's";

        t.clock.advance (retryTimeOut - t.now() + 1);
        EXPECT_FALSE (t.recalls.AwaitsFurtherAnswers());
        EXPECT_FALSE (t.recalls.AwaitsFurtherAnswers (7));
    }
}

// A device busy carrying out a send that timed out may refuse the recall sent again, and still carry the first out:
// writes wait as after any send again, until the refused send's time-out. But a notice then is not taken for the
// first send's answer. The mirror: a recall refused at its only send owes nothing and holds nothing.
TEST (OwnRecalls, ASendAgainTheDeviceRefusedLeavesTheSendThatTimedOutOwedUntilItsTimeOut)
{
    for (const bool firstTimedOut : { true, false })
    {
        SCOPED_TRACE (firstTimedOut ? "the first send timed out, the send again refused" : "refused at its only send");
        Recalls t;
        if (firstTimedOut)
        {
            t.recalls.NoteSent (5, false);
            t.clock.advance (timeOutMs);
            t.recalls.NoteReleased (true, t.now(), false);
        }
        t.recalls.NoteSent (5, firstTimedOut);
        t.clock.advance (50);
        const auto refusedTimeOut = t.now() + timeOutMs;
        t.recalls.NoteReleased (false, refusedTimeOut, true, true);

        EXPECT_EQ (t.recalls.AwaitsFurtherAnswers(), firstTimedOut);
        EXPECT_EQ (t.recalls.AwaitsFurtherAnswers (7), firstTimedOut);
        // Past the first send's own time-out, a notice of the preset is the device's doing (its panel), not the late
        // answer: the runs behind the recall may not follow it there.
        EXPECT_EQ (t.take (5), Answer::none);
        t.clock.advance (timeOutMs - 100);
        EXPECT_EQ (t.recalls.AwaitsFurtherAnswers(), firstTimedOut) << "the first send may still be carried out";
        t.clock.advance (101);
        EXPECT_FALSE (t.recalls.AwaitsFurtherAnswers());
    }
}

// A paste into the edit buffer of preset 5 ended before the device confirmed it: the first notice of preset 5 until
// the stream end's time-out is its confirmation, once. After the time-out, after a notice of another preset, or once
// the paste's own wait took the confirmation, a notice of preset 5 is the device's own. Recalls and pastes are
// answered in the order the program made them.
TEST (OwnRecalls, APastesConfirmationIsOwnedOnceUntilItsTimeOut)
{
    struct Case
    {
        const char* name;
        std::function<void (Recalls&)> between;
        Answer expected;
    };
    const Case cases[] = {
        { "at once", [] (Recalls&) {}, Answer::pasted },
        { "just before the time-out", [] (Recalls& t) { t.clock.advance (timeOutMs); }, Answer::pasted },
        { "just after it", [] (Recalls& t) { t.clock.advance (timeOutMs + 1); }, Answer::none },
        { "after a notice of another preset", [] (Recalls& t) { EXPECT_EQ (t.take (7), Answer::none); }, Answer::none },
        { "after the run took it", [] (Recalls& t) { t.recalls.TakeConfirmation (5, t.now()); }, Answer::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        t.recalls.NotePasteEnded (5, t.now() + timeOutMs, 12);
        EXPECT_FALSE (t.recalls.Answers (5, t.now())) << "a paste answers no recall";
        EXPECT_FALSE (t.recalls.AwaitsFurtherAnswers()) << "nothing waits for a paste's confirmation";
        c.between (t);
        OwnRecalls::SOURCE source;
        EXPECT_EQ (t.recalls.Take (5, t.now(), 0, &source), c.expected);
        EXPECT_EQ (source.pasteOwner, c.expected == Answer::pasted ? 12 : -1);
        EXPECT_EQ (t.take (5), Answer::none) << "confirmed once";
    }

    Recalls ordered;
    ordered.recalls.NotePasteEnded (5, ordered.now() + timeOutMs, 12);
    ordered.send (5, false);
    EXPECT_EQ (ordered.take (5), Answer::pasted);
    EXPECT_EQ (ordered.take (5), Answer::first);
}
