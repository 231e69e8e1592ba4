/*
 * Takes the user's place in tests: alerts and confirmations are noted in one list, file choosers
 * in two others, and answers come at once from queues the test fills beforehand. Confirmations
 * draw on one queue; the three kinds of chooser share the other, so files must be queued in the
 * order the choosers open, whatever their kind. Nothing here blocks or shows a window.
 */
#pragma once

#include "device/model/prompts/UserPrompt.h"

#include <deque>
#include <vector>

// Records every prompt shown and answers from a script; installs itself for its lifetime.
// Unscripted confirmations answer `defaultAnswer`; unscripted file choosers cancel.
class ScriptedUserPrompt : public UserPrompt
{
public:
    struct Shown
    {
        Icon icon;
        juce::String title, text;
    };

    // What install returns is kept for the destructor to put back, so nested instances have to end
    // in the reverse order of their construction.
    ScriptedUserPrompt() : previous (UserPrompt::install (this)) {}
    ~ScriptedUserPrompt() override { UserPrompt::install (previous); }

    void ShowAlert (Icon icon, const juce::String& title, const juce::String& text, const juce::String&) override
    {
        shown.push_back ({ icon, title, text });
    }

    bool AskOkCancel (Icon icon,
                      const juce::String& title,
                      const juce::String& text,
                      const juce::String&,
                      const juce::String&) override
    {
        shown.push_back ({ icon, title, text });
        if (answers.empty())
            return defaultAnswer;

        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool ChooseFileToOpen (const juce::String& title,
                           const juce::File& start,
                           const juce::String&,
                           juce::File& result) override
    {
        return nextFile (title, start, result);
    }

    bool ChooseFileToSave (const juce::String& title,
                           const juce::File& start,
                           const juce::String&,
                           juce::File& result) override
    {
        return nextFile (title, start, result);
    }

    bool ChooseFolder (const juce::String& title, const juce::File& start, juce::File& result) override
    {
        return nextFile (title, start, result);
    }

    void SetWaitCursor (bool show) override { waitCursor = show; }

    std::vector<Shown> shown;
    std::deque<bool> answers;     // answers to AskOkCancel, in order
    std::deque<juce::File> files; // answers to the file choosers, in order; an empty File cancels
    std::vector<juce::String> choosersShown;
    std::vector<juce::File> chooserStarts; // the file or folder each chooser was opened on
    bool defaultAnswer = true;
    bool waitCursor = false;

private:
    bool nextFile (const juce::String& title, const juce::File& start, juce::File& result)
    {
        choosersShown.push_back (title);
        chooserStarts.push_back (start);
        if (files.empty())
            return false;

        // The entry is used up and result overwritten even when it is the empty File that reports
        // a cancel; with no entry left, result stays untouched.
        result = files.front();
        files.pop_front();
        return result != juce::File();
    }

    UserPrompt* previous;
};
