#include "device/sequencing/OwnRecalls.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace
{
    using Answer = OwnRecalls::Answer;

    struct Recalls
    {
        FakeClock clock;
        OwnRecalls recalls { clock };
    };
} // namespace

// Each notice is matched to the oldest send of its preset: a recall sent again is answered once as news and then
// as a repeat, whichever answer comes first; a recall of another preset, or a later recall of the same preset, is
// news again; a preset the program never recalled is the device's own.
TEST (OwnRecalls, EachAnswerIsTakenOnceAndOnlyTheFirstToARecallIsNews)
{
    Recalls t;
    EXPECT_EQ (t.recalls.Take (20), Answer::none);

    t.recalls.NoteSent (20, false);
    t.recalls.NoteSent (20, true); // after a time-out
    t.recalls.NoteSent (7, false);
    EXPECT_TRUE (t.recalls.Answers (20));
    EXPECT_FALSE (t.recalls.Answers (5));

    EXPECT_EQ (t.recalls.Take (20), Answer::first);
    EXPECT_EQ (t.recalls.Take (20), Answer::repeated);
    EXPECT_EQ (t.recalls.Take (20), Answer::none) << "two sends, two answers";
    EXPECT_EQ (t.recalls.Take (7), Answer::first);

    t.recalls.NoteSent (20, false);
    EXPECT_EQ (t.recalls.Take (20), Answer::first) << "a new recall of the same preset";

    // A send again after its recall was answered (the answer came late, before the send) reloads the same preset on
    // the device: its answer is no news either.
    t.recalls.NoteSent (3, false);
    EXPECT_EQ (t.recalls.Take (3), Answer::first);
    t.recalls.NoteSent (3, true);
    EXPECT_EQ (t.recalls.Take (3), Answer::repeated);
}

// A send whose answer did not come within the window is forgotten: a later notice of its preset is the device's.
TEST (OwnRecalls, ASendIsForgottenOnceItsAnswerCanNoLongerCome)
{
    Recalls t;
    t.recalls.NoteSent (20, false);
    t.clock.advance (OwnRecalls::answerWindowMs);
    EXPECT_TRUE (t.recalls.Answers (20));

    t.clock.advance (1);
    EXPECT_FALSE (t.recalls.Answers (20));
    EXPECT_EQ (t.recalls.Take (20), Answer::none);
}

// A recall of preset 5 goes unanswered for a request's time and is sent again; one answer comes. The link keeps order:
// the other send's answer, if it comes at all, comes in the same breath. A notice of preset 5 later than that is the
// device's own (its panel re-selecting the preset, which reloads it), however recent the recall.
TEST (OwnRecalls, OnceARecallIsAnsweredAFurtherAnswerIsItsOwnOnlyInTheSameBreath)
{
    struct Case
    {
        const char* name;
        juce::uint32 afterTheAnswer;
        Answer expected;
    };
    const Case cases[] = {
        { "in the same tick", 0, Answer::repeated },
        { "in the next tick", 10, Answer::repeated },
        { "just after the breath", OwnRecalls::sameBreathMs + 1, Answer::none },
        { "a second later", 1000, Answer::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recalls t;
        t.recalls.NoteSent (5, false);
        t.clock.advance (3000);
        t.recalls.NoteSent (5, true);
        t.clock.advance (20);
        EXPECT_EQ (t.recalls.Take (5), Answer::first);

        t.clock.advance (c.afterTheAnswer);
        EXPECT_EQ (t.recalls.Answers (5), c.expected != Answer::none);
        EXPECT_EQ (t.recalls.Take (5), c.expected);
    }
}

// A send again made after its recall's answer came (its acknowledgement was lost) is answered after it went out: that
// answer is the program's own for the whole window, and no news.
TEST (OwnRecalls, ASendAgainAfterTheAnswerWaitsForItsOwnAnswer)
{
    Recalls t;
    t.recalls.NoteSent (3, false);
    EXPECT_EQ (t.recalls.Take (3), Answer::first);
    t.clock.advance (3000);
    t.recalls.NoteSent (3, true);
    t.clock.advance (2000);
    EXPECT_TRUE (t.recalls.Answers (3));
    EXPECT_EQ (t.recalls.Take (3), Answer::repeated);
}
