#include "ui/toolkit/desktop/HelperFileChooser.h"
#include "support/FakeHelperPrograms.h"
#include "support/ScriptedUserPrompt.h"
#include "support/gui/MessagePump.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/JuceUserPrompt.h"

#include <gtest/gtest.h>

using MODE = HelperFileChooser::MODE;

namespace
{
    // A chooser that notes its arguments and its working folder, waits for the test's answer and prints it as
    // the path chosen, and a line end, as zenity and kdialog do; "cancel" ends it as the user's cancel does. The
    // answer's escapes (\\n, \\0351) are printed as the bytes they stand for.
    const char* const chooserScript = "for argument in \"$@\"; do note \"$argument\"; done\n"
                                      "note \"cwd $(pwd)\"\n"
                                      "IFS= read -r answer <\"$PIPE\"\n"
                                      "[ \"$answer\" = cancel ] && exit 1\n"
                                      "printf '%b\\n' \"$answer\"\n";

    // The program's window with a button that has the keyboard focus and the window's hot keys, and what the
    // chooser's wait let through to them.
    struct ProgramWindow : juce::KeyListener
    {
        TestGui::TestWindow window { 300, 200 };
        juce::TextButton button { "Save" };
        int clicks = 0;
        int hotKeys = 0;

        ProgramWindow()
        {
            button.setBounds (20, 20, 100, 30);
            button.setWantsKeyboardFocus (true);
            button.onClick = [this] { ++clicks; };
            window.addAndMakeVisible (button);
            window.addKeyListener (this);
            TestGui::GiveFocus (button);
        }

        ~ProgramWindow() override { window.removeKeyListener (this); }

        bool keyPressed (const juce::KeyPress&, juce::Component*) override
        {
            ++hotKeys;
            return false;
        }

        juce::String WindowId() const
        {
            return juce::String ((juce::uint64) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle());
        }
    };

    // While the chooser is open: what the program's window takes, and then the user's answers, one to each run of
    // the chooser in turn.
    struct WhileOpen
    {
        bool blocked = false;
        juce::String workingFolder;

        void Answer (ProgramWindow& program, const FakeHelperPrograms& helpers, const juce::StringArray& answers)
        {
            juce::MessageManager::callAsync (
                [this, &program, &helpers, answers]
                {
                    blocked = program.window.isCurrentlyBlockedByAnotherModalComponent();
                    TestGui::Click (program.button);
                    TestGui::PressKey (program.button, juce::KeyPress (juce::KeyPress::returnKey));
                    TestGui::PressKey (program.button, juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 's'));
                    workingFolder = juce::File::getCurrentWorkingDirectory().getFullPathName();
                    for (const auto& answer : answers)
                        helpers.Release (answer);
                });
        }
    };
} // namespace

// Each chooser of the program through zenity: the arguments that make its kind, its title, its filter, where it
// opens and the window it stays in front of; the program's window takes no input meanwhile, and the working folder
// stays where it was (the framework's zenity chooser moved it to the folder shown).
TEST (HelperFileChooser, ZenityAsksForEachKindInFrontOfTheBlockedWindowAndLeavesTheWorkingFolder)
{
    TempFolder temp;
    const auto folder = temp.get().getChildFile ("presets");
    ASSERT_TRUE (folder.createDirectory());
    const auto chosen = folder.getChildFile ("a name that ends in a space ");

    const struct
    {
        MODE mode;
        juce::File start;
        const char* patterns;
        juce::StringArray kind;
    } cases[] = {
        { MODE::open,
          folder,
          "*.syx;*.dat",
          { "--file-filter=*.syx *.dat", "--filename=" + folder.getFullPathName() + "/" } },
        { MODE::save,
          folder.getChildFile ("preset names.txt"),
          "*.txt",
          { "--save", "--confirm-overwrite", "--file-filter=*.txt",
            "--filename=" + folder.getFullPathName() + "/preset names.txt" } },
        { MODE::folder, folder, "", { "--directory", "--filename=" + folder.getFullPathName() + "/" } },
        // A start whose folder is gone opens in the home folder.
        { MODE::open,
          temp.get().getChildFile ("gone").getChildFile ("preset.syx"),
          "*",
          { "--filename=" + juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() + "/" } },
    };

    for (const auto& c : cases)
    {
        FakeHelperPrograms helpers;
        const auto zenity = helpers.Add ("zenity", chooserScript);
        ASSERT_EQ (HelperFileChooser::FindProgram(), zenity);

        ProgramWindow program;
        const auto workingFolder = juce::File::getCurrentWorkingDirectory();
        WhileOpen whileOpen;
        whileOpen.Answer (program, helpers, { chosen.getFullPathName() });
        juce::File result;
        EXPECT_TRUE (HelperFileChooser::Choose (zenity, c.mode, "Import Preset", c.start, c.patterns, result));
        EXPECT_EQ (result.getFullPathName(), chosen.getFullPathName());

        juce::StringArray expected { "--file-selection", "--title=Import Preset", "--modal",
                                     "--attach=" + program.WindowId() };
        expected.addArray (c.kind);
        expected.add ("cwd " + workingFolder.getFullPathName());
        EXPECT_EQ (helpers.Noted().joinIntoString ("|"), expected.joinIntoString ("|"));

        EXPECT_TRUE (whileOpen.blocked);
        EXPECT_EQ (program.clicks, 0);
        EXPECT_EQ (program.hotKeys, 0);
        EXPECT_EQ (whileOpen.workingFolder, workingFolder.getFullPathName());
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingFolder);

        // The window takes input again.
        EXPECT_FALSE (program.window.isCurrentlyBlockedByAnotherModalComponent());
        TestGui::Click (program.button);
        EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return program.clicks == 1; }));
    }
}

// The program's prompts ask through the desktop's chooser wherever one is installed.
TEST (HelperFileChooser, TheProgramsPromptsAskThroughIt)
{
    FakeHelperPrograms helpers;
    helpers.Add ("zenity", chooserScript);
    TempFolder temp;
    const auto chosen = temp.get().getChildFile ("preset names.txt");
    JuceUserPrompt prompt;
    ProgramWindow program;

    const struct
    {
        std::function<bool (juce::File&)> ask;
        const char* kind;
    } cases[] = {
        { [&] (juce::File& result) { return prompt.ChooseFileToOpen ("Open", temp.get(), "*.txt", result); }, nullptr },
        { [&] (juce::File& result) { return prompt.ChooseFileToSave ("Save", chosen, "*.txt", result); }, "--save" },
        { [&] (juce::File& result) { return prompt.ChooseFolder ("Folder", temp.get(), result); }, "--directory" },
    };

    for (const auto& c : cases)
    {
        WhileOpen whileOpen;
        whileOpen.Answer (program, helpers, { chosen.getFullPathName() });
        juce::File result;
        const auto notedBefore = helpers.Noted().size();
        EXPECT_TRUE (c.ask (result));
        EXPECT_EQ (result, chosen);
        EXPECT_TRUE (whileOpen.blocked);
        const auto noted = helpers.Noted();
        EXPECT_GT (noted.size(), notedBefore);
        EXPECT_TRUE (c.kind == nullptr || noted.contains (c.kind)) << c.kind;
    }
}

TEST (HelperFileChooser, ACancelledOrFailedChooserChoosesNothing)
{
    for (const auto* end : { "cancel", "relative/path", "" })
    {
        FakeHelperPrograms helpers;
        const auto zenity = helpers.Add ("zenity", chooserScript);
        ProgramWindow program;
        WhileOpen whileOpen;
        whileOpen.Answer (program, helpers, { end });
        auto result = juce::File ("/untouched");
        EXPECT_FALSE (HelperFileChooser::Choose (zenity, MODE::open, "Import Preset", {}, "*.syx", result)) << end;
        EXPECT_EQ (result, juce::File ("/untouched"));
    }
}

// A name on Linux may hold a line end: the chosen file is the whole of what the chooser printed, less its last line
// end, never the file named by its first line (which an open would read and a save overwrite without asking). A
// name that is not UTF-8 cannot be named again by the program: it is refused with a message, nothing chosen.
TEST (HelperFileChooser, TheChosenFileIsTheWholeNameItsLineEndsIncluded)
{
    TempFolder temp;
    const auto folder = temp.get().getFullPathName();
    const auto bank = temp.get().getChildFile ("bank.syx");
    ASSERT_TRUE (bank.replaceWithText ("x"));
    const auto withLineEnd = juce::File (folder + "/bank.syx\nother.syx");
    ASSERT_TRUE (withLineEnd.replaceWithText ("y"));
    const auto endingInLineEnd = juce::File (folder + "/bank.syx\n");
    ASSERT_TRUE (endingInLineEnd.replaceWithText ("z"));

    const struct
    {
        const char* program;
        MODE mode;
        juce::String answer; // as the script prints it
        juce::File chosen;   // none: nothing chosen, and the refusal told
    } cases[] = {
        { "zenity", MODE::open, folder + "/bank.syx\\nother.syx", withLineEnd },
        { "kdialog", MODE::open, folder + "/bank.syx\\nother.syx", withLineEnd },
        { "zenity", MODE::open, folder + "/bank.syx\\n", endingInLineEnd },
        // A new file: kdialog's save asks nothing, as no file has that name.
        { "zenity", MODE::save, folder + "/bank.syx\\nnew.syx", juce::File (folder + "/bank.syx\nnew.syx") },
        { "kdialog", MODE::save, folder + "/bank.syx\\nnew.syx", juce::File (folder + "/bank.syx\nnew.syx") },
        { "zenity", MODE::folder, folder + "/new\\nfolder", juce::File (folder + "/new\nfolder") },
        // Latin-1 names of an older system.
        { "zenity", MODE::open, folder + "/\\0351t\\0351.syx", {} },
        { "kdialog", MODE::save, folder + "/bank\\0351.syx", {} },
    };

    for (const auto& c : cases)
    {
        FakeHelperPrograms helpers;
        const auto chooser = helpers.Add (c.program, chooserScript);
        ScriptedUserPrompt prompt;
        ProgramWindow program;
        WhileOpen whileOpen;
        whileOpen.Answer (program, helpers, { c.answer });
        auto result = juce::File ("/untouched");
        const bool chose = HelperFileChooser::Choose (chooser, c.mode, "Import Preset", bank, "*.syx", result);

        const auto row = juce::String (c.program) + " " + c.answer;
        EXPECT_EQ (chose, c.chosen != juce::File()) << row;
        EXPECT_EQ (result.getFullPathName(), chose ? c.chosen.getFullPathName() : "/untouched") << row;
        if (c.chosen != juce::File())
        {
            EXPECT_TRUE (prompt.shown.empty()) << row;
            continue;
        }
        EXPECT_EQ (prompt.shown.size(), 1u) << row;
        for (const auto& shown : prompt.shown)
        {
            EXPECT_EQ (shown.icon, UserPrompt::Icon::warning);
            EXPECT_EQ (shown.title, "Import Preset");
            EXPECT_EQ (shown.text, "The name of the chosen file is not UTF-8 text, which XJ5-Edit cannot use. Please "
                                   "rename the file or choose another.");
        }
    }
    EXPECT_EQ (bank.loadFileAsString(), "x");
}

// On a KDE desktop kdialog is the chooser. Its save dialog takes an existing file without asking: the program asks,
// and a refused overwrite opens the chooser again on that file.
TEST (HelperFileChooser, KdialogOnAKdeDesktopAndItsSaveAsksBeforeOverwriting)
{
    FakeHelperPrograms helpers;
    helpers.Add ("zenity", chooserScript);
    const auto kdialog = helpers.Add ("kdialog", chooserScript);
    EXPECT_NE (HelperFileChooser::FindProgram(), kdialog);
    setenv ("KDE_FULL_SESSION", "true", 1);
    EXPECT_EQ (HelperFileChooser::FindProgram(), kdialog);
    unsetenv ("KDE_FULL_SESSION");

    TempFolder temp;
    const auto existing = temp.get().getChildFile ("bank.syx");
    ASSERT_TRUE (existing.replaceWithText ("x"));
    const auto other = temp.get().getChildFile ("other bank.syx");

    ScriptedUserPrompt prompt;
    prompt.answers = { false };
    ProgramWindow program;
    WhileOpen whileOpen;
    // The first run names the existing file; the one after the refusal another.
    whileOpen.Answer (program, helpers, { existing.getFullPathName(), other.getFullPathName() });
    juce::File result;
    EXPECT_TRUE (HelperFileChooser::Choose (kdialog, MODE::save, "Save As Bank", temp.get().getChildFile ("bank.syx"),
                                            "*.syx", result));
    EXPECT_EQ (result, other);

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, UserPrompt::Icon::warning);
    EXPECT_EQ (prompt.shown[0].title, "File already exists");
    EXPECT_EQ (prompt.shown[0].text, "There's already a file called: " + existing.getFullPathName()
                                         + "\n\nAre you sure you want to overwrite it?");

    const juce::StringArray firstRun { "--title=Save As Bank",     "--attach", program.WindowId(), "--getsavefilename",
                                       existing.getFullPathName(), "(*.syx)" };
    auto both = firstRun;
    both.add ("cwd " + juce::File::getCurrentWorkingDirectory().getFullPathName());
    both.addArray (firstRun); // again from the file it named
    both.add ("cwd " + juce::File::getCurrentWorkingDirectory().getFullPathName());
    EXPECT_EQ (helpers.Noted(), both);
    EXPECT_TRUE (whileOpen.blocked);
}

// A quit of the program while the chooser is open (the window manager's close, a quit signal) ends the chooser
// as cancelled and its program with it. The quit ends the message loop for good: in a process of its own.
TEST (HelperFileChooser, AQuitWhileItIsOpenEndsItAsCancelled)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            FakeHelperPrograms helpers;
            const auto zenity = helpers.Add ("zenity", "note \"pid $$\"\n" + juce::String (chooserScript));
            ProgramWindow program;
            // The message loop ends for good here: the waits are the test's own, each with its deadline.
            const auto waitFor = [] (const std::function<bool()>& condition)
            {
                const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) TestGui::patienceMs;
                while (! condition() && juce::Time::getMillisecondCounter() < deadline)
                    juce::Thread::yield();
                return condition();
            };
            juce::MessageManager::callAsync (
                [&]
                {
                    // The chooser is there once it noted itself.
                    waitFor ([&] { return ! helpers.Noted().isEmpty(); });
                    juce::MessageManager::getInstance()->stopDispatchLoop();
                });
            juce::File result;
            const bool chose = HelperFileChooser::Choose (zenity, MODE::open, "Import Preset", {}, "*.syx", result);
            const int pid = helpers.Noted()[0].fromFirstOccurrenceOf ("pid ", false, false).getIntValue();
            const bool reaped = waitFor ([pid] { return FakeHelperPrograms::Reaped (pid); });
            std::_Exit (! chose && result == juce::File() && reaped ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}
