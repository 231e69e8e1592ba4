#include "app/imports/DesktopOpener.h"
#include "support/FakeHelperPrograms.h"
#include "support/ScriptedUserPrompt.h"
#include "support/gui/MessagePump.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // Notes its id and each argument as it got it, then ends with the status it is given.
    juce::String OpenerEndingWith (int status)
    {
        return "note \"pid $$\"\nnote \"count $#\"\nfor argument in \"$@\"; do note \"argument $argument\"; done\nexit "
               + juce::String (status);
    }

    // What the opener answered, once it has (on the message thread, while the test runs its messages).
    struct Answered
    {
        std::optional<bool> opened;

        DesktopOpener::ANSWER Take()
        {
            return [this] (bool answer) { opened = answer; };
        }

        bool Await() const
        {
            return TestGui::RunMessageLoopUntil ([this] { return opened.has_value(); });
        }
    };

    int NotedId (const FakeHelperPrograms& helpers)
    {
        for (const auto& line : helpers.Noted())
            if (line.startsWith ("pid "))
                return line.fromFirstOccurrenceOf (" ", false, false).getIntValue();
        return 0;
    }
} // namespace

// The name goes to the desktop's opener as one argument, as it is: no shell reads it, so quotes and $(...) in a
// name are only characters. The opener's status is the answer, and it is reaped before the answer comes.
TEST (DesktopOpener, HandsTheNameToXdgOpenAsOneArgumentAndAnswersWithItsStatus)
{
    const struct
    {
        int status;
        bool opened;
    } cases[] = {
        { 0, true },  // opened
        { 3, false }, // no program of the desktop for it
        { 4, false }, // the program failed
    };

    for (const auto& c : cases)
    {
        FakeHelperPrograms helpers;
        helpers.Add ("xdg-open", OpenerEndingWith (c.status));
        const auto document = helpers.folder().getChildFile ("it's \"my\" $(touch pwned) notes.pdf");
        ASSERT_TRUE (document.replaceWithText ("%PDF"));

        DesktopOpener opener;
        Answered answered;
        opener.Open (document, answered.Take());
        ASSERT_TRUE (answered.Await()) << c.status;
        EXPECT_EQ (answered.opened, c.opened) << c.status;
        EXPECT_EQ (helpers.Noted().joinIntoString ("|"),
                   "pid " + juce::String (NotedId (helpers)) + "|count 1|argument " + document.getFullPathName());
        // A shell would have made it in the working folder.
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
        EXPECT_TRUE (FakeHelperPrograms::Reaped (NotedId (helpers)));
    }
}

TEST (DesktopOpener, WithoutXdgOpenNothingOpens)
{
    FakeHelperPrograms helpers;
    DesktopOpener opener;
    Answered folder, address;
    opener.Open (helpers.folder(), folder.Take());
    opener.OpenAddress ("https://example.org/", address.Take());
    ASSERT_TRUE (folder.Await() && address.Await());
    EXPECT_EQ (folder.opened, false);
    EXPECT_EQ (address.opened, false);
}

TEST (DesktopOpener, OnlyWebAddressesGoToTheBrowser)
{
    FakeHelperPrograms helpers;
    helpers.Add ("xdg-open", OpenerEndingWith (0));
    DesktopOpener opener;

    Answered web;
    opener.OpenAddress ("https://orvaneaudio.com/xj5-edit", web.Take());
    ASSERT_TRUE (web.Await());
    EXPECT_EQ (web.opened, true);
    EXPECT_TRUE (helpers.Noted().contains ("argument https://orvaneaudio.com/xj5-edit"));
    for (const auto* address : { "file:///etc/passwd", "javascript:x", "-h", "" })
    {
        Answered other;
        opener.OpenAddress (address, other.Take());
        ASSERT_TRUE (other.Await()) << address;
        EXPECT_EQ (other.opened, false) << address;
    }
    EXPECT_EQ (helpers.Noted().size(), 3);
}

// Where the desktop has no opener of its own, xdg-open runs the viewer itself and ends with it: the answer does
// not wait for that, and the opener is reaped when it ends.
TEST (DesktopOpener, AnOpenerStillRunningAtTheAnswerCountsAsOpenedAndIsReapedWhenItEnds)
{
    FakeHelperPrograms helpers;
    helpers.Add ("xdg-open", "note \"pid $$\"\nread answer <\"$PIPE\"\nexit 0");

    DesktopOpener opener (50);
    Answered answered;
    opener.Open (helpers.folder(), answered.Take());
    ASSERT_TRUE (answered.Await());
    EXPECT_EQ (answered.opened, true);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return NotedId (helpers) > 0; }));
    const int pid = NotedId (helpers);
    EXPECT_FALSE (FakeHelperPrograms::Reaped (pid));

    helpers.Release ("closed");
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return FakeHelperPrograms::Reaped (pid); }));
}

namespace
{
    struct RefusingOpener : DesktopOpener
    {
        RefusingOpener() : previous (DesktopOpener::install (this)) {}
        ~RefusingOpener() override { DesktopOpener::install (previous); }

        void Open (const juce::File& file, ANSWER answer) override
        {
            asked.add (file.getFullPathName());
            answer (false);
        }

        void OpenAddress (const juce::String& address, ANSWER answer) override
        {
            asked.add (address);
            answer (false);
        }

        juce::StringArray asked;
        DesktopOpener* previous;
    };
} // namespace

TEST (DesktopOpener, WhatCouldNotBeOpenedIsToldInAWarningThatNamesIt)
{
    ScriptedUserPrompt prompt;
    RefusingOpener opener;
    TempFolder temp;
    const auto file = temp.get().getChildFile ("block.blk");
    ASSERT_TRUE (file.replaceWithText ("x"));

    DesktopOpener::RevealOrTell (file);
    DesktopOpener::OpenAddressOrTell ("https://orvaneaudio.com/xj5-edit");
    DesktopOpener::OpenOrTell (file, "Title", "Text");

    EXPECT_EQ (opener.asked, juce::StringArray (temp.get().getFullPathName(), "https://orvaneaudio.com/xj5-edit",
                                                file.getFullPathName()));
    ASSERT_EQ (prompt.shown.size(), 3u);
    for (const auto& shown : prompt.shown)
        EXPECT_EQ (shown.icon, UserPrompt::Icon::warning);
    EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
    EXPECT_EQ (prompt.shown[0].text, "Unable to open the folder: " + temp.get().getFullPathName());
    EXPECT_EQ (prompt.shown[1].text, "Unable to open https://orvaneaudio.com/xj5-edit");
    EXPECT_EQ (prompt.shown[2].title, "Title");
    EXPECT_EQ (prompt.shown[2].text, "Text");
}

// The opener's answer is awaited while the program's messages run: a message posted after the open runs while the
// opener has not answered (it is what lets the opener end), and the failure it answers then is told on the message
// thread. Before, the open held the message thread for the whole answer wait and the failure went untold.
TEST (DesktopOpener, TheProgramRunsOnWhileTheOpenerAnswersAndItsFailureIsToldThen)
{
    FakeHelperPrograms helpers;
    // It answers with the status it is given, whenever that comes.
    helpers.Add ("xdg-open", "note \"pid $$\"\nread answer <\"$PIPE\"\nexit \"$answer\"");
    struct ThreadNotingPrompt : ScriptedUserPrompt
    {
        void
        ShowAlert (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button) override
        {
            onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
            ScriptedUserPrompt::ShowAlert (icon, title, text, button);
        }

        bool onMessageThread = false;
    } prompt;
    // A wait that a busy machine never outlasts: the answer comes within it once the test lets it.
    DesktopOpener patient (TestGui::patienceMs);
    DesktopOpener* const previous = DesktopOpener::install (&patient);
    TempFolder temp;
    const auto notes = temp.get().getChildFile ("notes.pdf");
    ASSERT_TRUE (notes.replaceWithText ("%PDF"));

    juce::MessageManager::callAsync ([&] { helpers.Release ("4"); });
    DesktopOpener::OpenOrTell (notes, "XJ5-Edit", "Unable to open file: " + notes.getFullPathName());
    const bool told = TestGui::RunMessageLoopUntil ([&] { return ! prompt.shown.empty(); });
    DesktopOpener::install (previous);

    ASSERT_TRUE (told);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.onMessageThread);
    EXPECT_EQ (prompt.shown[0].icon, UserPrompt::Icon::warning);
    EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
    EXPECT_EQ (prompt.shown[0].text, "Unable to open file: " + notes.getFullPathName());
    ASSERT_GT (NotedId (helpers), 0);
    EXPECT_TRUE (FakeHelperPrograms::Reaped (NotedId (helpers)));
}

// The program's end while an opener has not answered: nothing is told after it, nothing is left behind (the leak
// check runs as the process exits) and the opener is still reaped when it ends. The end takes the message system
// down for good: in a process of its own.
TEST (DesktopOpener, AnEndWhileTheOpenerHasNotAnsweredLeavesNothingBehind)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            int status = 1;
            {
                FakeHelperPrograms helpers;
                helpers.Add ("xdg-open", "note \"pid $$\"\nread answer <\"$PIPE\"\nexit \"$answer\"");
                ScriptedUserPrompt prompt;
                DesktopOpener::OpenOrTell (helpers.folder(), "XJ5-Edit", "Unable to open");
                const bool started = TestGui::RunMessageLoopUntil ([&] { return NotedId (helpers) > 0; });

                // As the program ends: what is deleted at shutdown goes, and the message system with it.
                juce::shutdownJuce_GUI();
                helpers.Release ("4");
                const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) TestGui::patienceMs;
                while (! FakeHelperPrograms::Reaped (NotedId (helpers))
                       && juce::Time::getMillisecondCounter() < deadline)
                    juce::Thread::sleep (1);

                status = started && FakeHelperPrograms::Reaped (NotedId (helpers)) && prompt.shown.empty() ? 0 : 1;
            }
            std::exit (status);
        },
        ::testing::ExitedWithCode (0), "");
}
