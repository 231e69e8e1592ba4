#include "app/imports/DesktopOpener.h"

#include "device/model/prompts/UserPrompt.h"
#include "ui/toolkit/desktop/HelperProcess.h"

#include <atomic>
#include <juce_events/juce_events.h>

namespace
{
    DesktopOpener systemOpener;
    std::atomic<DesktopOpener*> installed { nullptr };

    void Tell (const DesktopOpener::ANSWER& answer, bool opened)
    {
        if (answer)
            answer (opened);
    }

    // How often a running opener is looked at; its own thread waits for it and reaps it.
    constexpr int answerPollMs = 20;

    // An opener that has not answered yet. It lives on the message thread and tells its answer there; at the
    // program's end it goes untold, and the opener's thread still reaps the opener whenever it ends.
    class PendingAnswer final : private juce::Timer, private juce::DeletedAtShutdown
    {
    public:
        PendingAnswer (std::unique_ptr<HelperProcess> opener, int answerWaitMs, DesktopOpener::ANSWER answer)
            : m_opener (std::move (opener))
            , m_answerWaitMs ((juce::uint32) answerWaitMs)
            , m_answer (std::move (answer))
        {
            startTimer (answerPollMs);
        }

    private:
        void timerCallback() override
        {
            const bool ended = m_opener->HasEnded();
            if (! ended && juce::Time::getMillisecondCounter() - m_started < m_answerWaitMs)
                return;

            const auto result = m_opener->GetResult();
            const bool opened = ! ended || (result.exited && result.exitCode == 0);
            const auto answer = std::move (m_answer);
            delete this;
            Tell (answer, opened);
        }

        const std::unique_ptr<HelperProcess> m_opener;
        const juce::uint32 m_started = juce::Time::getMillisecondCounter();
        const juce::uint32 m_answerWaitMs;
        DesktopOpener::ANSWER m_answer;
    };

    DesktopOpener::ANSWER TellingWhenNotOpened (const juce::String& title, const juce::String& text)
    {
        return [title, text] (bool opened)
        {
            if (! opened)
                UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, "OK");
        };
    }
} // namespace

// The framework's own call hands the name to a shell (where quotes or $(...) in a name would run), runs an
// executable file instead of opening it, answers true whatever happens and leaves its child unreaped.
void DesktopOpener::Open (const juce::File& documentOrFolder, ANSWER answer)
{
    if (documentOrFolder == juce::File())
        Tell (answer, false);
    else
        OpenWithDesktop (documentOrFolder.getFullPathName(), std::move (answer));
}

void DesktopOpener::OpenAddress (const juce::String& address, ANSWER answer)
{
    if (address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://"))
        OpenWithDesktop (address, std::move (answer));
    else
        Tell (answer, false);
}

void DesktopOpener::OpenWithDesktop (const juce::String& target, ANSWER answer) const
{
    const auto opener = HelperProcess::Find ("xdg-open");
    auto process = std::make_unique<HelperProcess>();
    if (opener == juce::File() || ! process->Start (opener, { target }, false))
        Tell (answer, false);
    else
        new PendingAnswer (std::move (process), m_answerWaitMs, std::move (answer)); // deletes itself once told
}

DesktopOpener& DesktopOpener::get()
{
    auto* opener = installed.load();
    return opener != nullptr ? *opener : systemOpener;
}

DesktopOpener* DesktopOpener::install (DesktopOpener* opener)
{
    return installed.exchange (opener);
}

void DesktopOpener::OpenOrTell (const juce::File& documentOrFolder, const juce::String& title, const juce::String& text)
{
    get().Open (documentOrFolder, TellingWhenNotOpened (title, text));
}

void DesktopOpener::RevealOrTell (const juce::File& file)
{
    get().Reveal (
        file, TellingWhenNotOpened ("XJ5-Edit",
                                    "Unable to open the folder: "
                                        + (file.isDirectory() ? file : file.getParentDirectory()).getFullPathName()));
}

void DesktopOpener::OpenAddressOrTell (const juce::String& address)
{
    get().OpenAddress (address, TellingWhenNotOpened ("XJ5-Edit", "Unable to open " + address));
}
