#include "ui/toolkit/desktop/HelperFileChooser.h"

#include "device/model/prompts/UserPrompt.h"
#include "ui/toolkit/desktop/HelperProcess.h"

#include <optional>
#include <string>

namespace
{
    using MODE = HelperFileChooser::MODE;

    // How often the chooser's end is looked for while the program's messages run, as the framework's own
    // modal loops do.
    constexpr int chooserPollMs = 20;

    // Holds the modal state while a chooser runs: every window of the program is blocked from input, as under
    // the framework's own chooser. Its host is a window on screen (a modal component must be showing). Input that
    // comes meanwhile is dropped without a sound, since the chooser is another program's window; keys are taken
    // here, as they would otherwise go on to the host window's key listeners (the program's hot keys).
    class ChooserModalState final : public juce::Component
    {
    public:
        ChooserModalState()
        {
            if (auto* host = Host())
            {
                m_host = host;
                host->juce::Component::addAndMakeVisible (this);
                enterModalState (false);
            }
        }

        ~ChooserModalState() override
        {
            if (isCurrentlyModal (false))
                exitModalState (0);
            if (auto* host = m_host.getComponent())
                host->juce::Component::removeChildComponent (this);
        }

        // The window to put the chooser in front of; 0 without one.
        juce::uint64 WindowId() const
        {
            auto* peer = m_host != nullptr ? m_host->getPeer() : nullptr;
            return peer != nullptr ? (juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
        }

        void inputAttemptWhenModal() override {}
        bool keyPressed (const juce::KeyPress&) override { return true; }
        bool keyStateChanged (bool) override { return true; }

    private:
        static juce::Component* Host()
        {
            if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow();
                active != nullptr && active->isShowing())
                return active;

            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); window->isShowing())
                    return window;

            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i); window->isShowing())
                    return window;

            return nullptr;
        }

        juce::Component::SafePointer<juce::Component> m_host;
    };

    bool IsKdialog (const juce::File& program)
    {
        return program.getFileName() == "kdialog";
    }

    juce::StringArray PatternList (const juce::String& patterns)
    {
        auto list = juce::StringArray::fromTokens (patterns, ";,", "\"");
        list.trim();
        list.removeEmptyStrings();
        list.removeString ("*");
        list.removeString ("*.*");
        return list;
    }

    // Where the chooser opens: a folder shows its contents, a save proposes its file; a start that is gone
    // opens in the home folder (with the proposed name for a save).
    juce::String StartPath (MODE mode, const juce::File& start)
    {
        const auto withSeparator = [] (const juce::File& folder)
        { return folder.getFullPathName() + juce::File::getSeparatorString(); };

        if (start.isDirectory())
            return withSeparator (start);
        if (start != juce::File() && start.getParentDirectory().isDirectory())
            return mode == MODE::folder ? withSeparator (start.getParentDirectory()) : start.getFullPathName();

        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        return mode == MODE::save && start.getFileName().isNotEmpty()
                   ? home.getChildFile (start.getFileName()).getFullPathName()
                   : withSeparator (home);
    }

    juce::StringArray ZenityArguments (MODE mode,
                                       const juce::String& title,
                                       const juce::File& start,
                                       const juce::String& patterns,
                                       juce::uint64 windowId)
    {
        juce::StringArray arguments { "--file-selection", "--title=" + title };
        if (windowId != 0)
            arguments.addArray ({ "--modal", "--attach=" + juce::String (windowId) });
        if (mode == MODE::save)
            arguments.addArray ({ "--save", "--confirm-overwrite" });
        if (mode == MODE::folder)
            arguments.add ("--directory");
        if (const auto list = PatternList (patterns); mode != MODE::folder && ! list.isEmpty())
            arguments.add ("--file-filter=" + list.joinIntoString (" "));
        arguments.add ("--filename=" + StartPath (mode, start));
        return arguments;
    }

    juce::StringArray KdialogArguments (MODE mode,
                                        const juce::String& title,
                                        const juce::File& start,
                                        const juce::String& patterns,
                                        juce::uint64 windowId)
    {
        juce::StringArray arguments { "--title=" + title };
        if (windowId != 0)
            arguments.addArray ({ "--attach", juce::String (windowId) });
        arguments.add (mode == MODE::save     ? "--getsavefilename"
                       : mode == MODE::folder ? "--getexistingdirectory"
                                              : "--getopenfilename");
        arguments.add (StartPath (mode, start));
        if (const auto list = PatternList (patterns); mode != MODE::folder && ! list.isEmpty())
            arguments.add ("(" + list.joinIntoString (" ") + ")");
        return arguments;
    }

    // Runs the chooser once while the program's messages run; what it printed when the user chose, else none.
    std::optional<std::string> RunOnce (const juce::File& program,
                                        MODE mode,
                                        const juce::String& title,
                                        const juce::File& start,
                                        const juce::String& patterns)
    {
        ChooserModalState modalState;
        const auto windowId = modalState.WindowId();
        HelperProcess chooser;
        if (! chooser.Start (program,
                             IsKdialog (program) ? KdialogArguments (mode, title, start, patterns, windowId)
                                                 : ZenityArguments (mode, title, start, patterns, windowId),
                             true))
            return std::nullopt;

        while (! chooser.HasEnded())
            if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (chooserPollMs))
            {
                // The program quits: the chooser goes as cancelled; its thread reaps it.
                chooser.Stop();
                return std::nullopt;
            }

        auto result = chooser.GetResult();
        if (! result.exited || result.exitCode != 0)
            return std::nullopt;
        return std::move (result.output);
    }

    // The chooser prints the path and a line end. A name may itself hold line ends or end in spaces: only that
    // last line end goes. A name that does not come back byte for byte from the program's text (one that is not
    // UTF-8) would name another file: it is refused.
    juce::File ChosenPath (std::string output, const juce::String& title)
    {
        if (! output.empty() && output.back() == '\n')
            output.pop_back();

        const auto path = juce::CharPointer_UTF8::isValidString (output.data(), (int) output.size())
                              ? juce::String::fromUTF8 (output.data(), (int) output.size())
                              : juce::String();
        if (path.toStdString() != output)
        {
            UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title,
                                         "The name of the chosen file is not UTF-8 text, which XJ5-Edit cannot use. "
                                         "Please rename the file or choose another.",
                                         "OK");
            return {};
        }

        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    // kdialog's save dialog does not ask before it names an existing file: asked here, as zenity asks.
    bool MayOverwrite (const juce::File& file)
    {
        return UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, "File already exists",
                                              "There's already a file called: " + file.getFullPathName()
                                                  + "\n\nAre you sure you want to overwrite it?",
                                              "Overwrite", "Cancel");
    }
} // namespace

juce::File HelperFileChooser::FindProgram()
{
    const auto kdialog = HelperProcess::Find ("kdialog");
    const auto zenity = HelperProcess::Find ("zenity");
    const bool kdeSession =
        juce::SystemStats::getEnvironmentVariable ("KDE_FULL_SESSION", {}).equalsIgnoreCase ("true");
    return kdialog != juce::File() && (kdeSession || zenity == juce::File()) ? kdialog : zenity;
}

bool HelperFileChooser::Choose (const juce::File& program,
                                MODE mode,
                                const juce::String& title,
                                const juce::File& start,
                                const juce::String& patterns,
                                juce::File& result)
{
    auto from = start;
    for (;;)
    {
        const auto output = RunOnce (program, mode, title, from, patterns);
        const auto chosen = output.has_value() ? ChosenPath (*output, title) : juce::File();
        if (chosen == juce::File())
            return false;

        // A refused overwrite opens the chooser again on the same file, as a chooser that asks stays open.
        if (mode == MODE::save && IsKdialog (program) && chosen.exists() && ! MayOverwrite (chosen))
        {
            from = chosen;
            continue;
        }

        result = chosen;
        return true;
    }
}
