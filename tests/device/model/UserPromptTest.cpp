/*
 * Exercises the shared prompt: with nothing installed, questions resolve to the negative answer,
 * and a ScriptedUserPrompt takes over from its construction to its destruction.
 */
#include "device/model/prompts/UserPrompt.h"
#include "support/ScriptedUserPrompt.h"

#include <gtest/gtest.h>

TEST (UserPrompt, WithNothingInstalledConfirmationsAreDeclinedAndChoosersCancelled)
{
    auto& prompt = UserPrompt::get();
    juce::File chosen;
    EXPECT_FALSE (prompt.AskOkCancel (UserPrompt::Icon::question, "XJ5-Edit", "Replace?", "OK", "Cancel"));
    EXPECT_FALSE (prompt.ChooseFileToOpen ("Open", {}, "*.syx", chosen));
    EXPECT_EQ (chosen, juce::File());
}

TEST (UserPrompt, AScriptedPromptAnswersInOrderAndIsRemovedAfterwards)
{
    {
        // The inner block ends the script's lifetime before the last check.
        ScriptedUserPrompt script;
        script.answers = { false, true };
        EXPECT_FALSE (UserPrompt::get().AskOkCancel (UserPrompt::Icon::question, "A", "first", "OK", "Cancel"));
        EXPECT_TRUE (UserPrompt::get().AskOkCancel (UserPrompt::Icon::question, "A", "second", "OK", "Cancel"));
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "XJ5-Edit", "Time-out", "OK");
        // Alerts are recorded too but need no answer: two queued answers serve three prompts.
        ASSERT_EQ (script.shown.size(), 3u);
        EXPECT_EQ (script.shown[2].text, "Time-out");
    }

    EXPECT_EQ (dynamic_cast<ScriptedUserPrompt*> (&UserPrompt::get()), nullptr);
}
