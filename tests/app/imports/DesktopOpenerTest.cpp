#include "app/imports/DesktopOpener.h"
#include "support/FakeHelperPrograms.h"
#include "support/ScriptedUserPrompt.h"
#include "support/gui/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    // Notes its id and each argument as it got it, then ends with the status it is given.
    juce::String OpenerEndingWith (int status)
    {
        return "note \"pid $$\"\nnote \"count $#\"\nfor argument in \"$@\"; do note \"argument $argument\"; done\nexit "
               + juce::String (status);
    }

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
        EXPECT_EQ (opener.Open (document), c.opened) << c.status;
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
    EXPECT_FALSE (opener.Open (helpers.folder()));
    EXPECT_FALSE (opener.OpenAddress ("https://example.org/"));
}

TEST (DesktopOpener, OnlyWebAddressesGoToTheBrowser)
{
    FakeHelperPrograms helpers;
    helpers.Add ("xdg-open", OpenerEndingWith (0));
    DesktopOpener opener;

    EXPECT_TRUE (opener.OpenAddress ("https://orvaneaudio.com/xj5-edit"));
    EXPECT_TRUE (helpers.Noted().contains ("argument https://orvaneaudio.com/xj5-edit"));
    for (const auto* address : { "file:///etc/passwd", "javascript:x", "-h", "" })
        EXPECT_FALSE (opener.OpenAddress (address)) << address;
    EXPECT_EQ (helpers.Noted().size(), 3);
}

// Where the desktop has no opener of its own, xdg-open runs the viewer itself and ends with it: the answer does
// not wait for that, and the opener is reaped when it ends.
TEST (DesktopOpener, AnOpenerStillRunningAtTheAnswerCountsAsOpenedAndIsReapedWhenItEnds)
{
    FakeHelperPrograms helpers;
    helpers.Add ("xdg-open", "note \"pid $$\"\nread answer <\"$PIPE\"\nexit 0");

    DesktopOpener opener (50);
    EXPECT_TRUE (opener.Open (helpers.folder()));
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

        bool Open (const juce::File& file) override
        {
            asked.add (file.getFullPathName());
            return false;
        }

        bool OpenAddress (const juce::String& address) override
        {
            asked.add (address);
            return false;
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
