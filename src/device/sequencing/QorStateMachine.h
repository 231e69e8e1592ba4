#pragma once

#include "device/protocol/QORMillisecondClock.h"

#include <juce_core/juce_core.h>

#include <functional>

// How a run of a machine ended (or that it is still running).
enum STATE_MACHINE_EXIT_CODE : juce::uint32
{
    STATE_MACHINE_EXIT_NONE = 0,
    STATE_MACHINE_EXIT_RUNNING = 1,
    STATE_MACHINE_EXIT_COMPLETED = 2,
    STATE_MACHINE_EXIT_NO_MIDI = 3,
    STATE_MACHINE_EXIT_TIMEOUT = 4,
    STATE_MACHINE_EXIT_ABORTED = 5,
};

// A named sequence of integer state codes with a cursor, trigger and stop times, an exit code, a
// retry counter and how the sequence presents itself while it runs. Device-neutral: what a state does
// is decided by whoever steps the machine.
class QorStateMachine
{
public:
    static constexpr int beginCommunications = 0;
    static constexpr int completeCommunications = 1;

    explicit QorStateMachine (const QORMillisecondClock& clock = QORMillisecondClock::system());
    virtual ~QorStateMachine();

    // Back to the start of the list; the list itself, names, codes and the last invocation time stay.
    virtual void Init();

    // Starts a run from state 0. Work data is filled after this call, since Init clears it.
    void Trigger();
    // Told on each Trigger, after the run has started; it only signals.
    void SetTriggerListener (std::function<void()> listener) { triggerListener = std::move (listener); }
    void Stop (STATE_MACHINE_EXIT_CODE exitCode);

    // The code at the cursor; 1 at or past the end of the list, 0 before it.
    int GetState() const;
    int GetStateAt (int index) const;
    bool GetStateFailOnTimeOut() const;

    virtual void MoveToNextState();

    void AddState (int code, bool failOnTimeOut);
    void RemoveAllStates();
    int GetStateCount() const { return states.size(); }
    int GetCurrentStateIndex() const { return currentIndex; }
    bool SetCurrentStateIndex (int index);

    void SetCodes (juce::uint32 begin, juce::uint32 end);
    void GetCodes (juce::uint32& begin, juce::uint32& end) const;
    void SetName (const juce::String& text) { name = text; }
    const juce::String& GetName() const { return name; }
    void SetProgressText (const juce::String& text) { progressText = text; }
    const juce::String& GetProgressText() const { return progressText; }
    void SetDisplayProgressBar (bool display) { displayProgressBar = display; }
    bool GetDisplayProgressBar() const { return displayProgressBar; }
    void SetDisplayWaitCursor (bool display) { displayWaitCursor = display; }
    bool GetDisplayWaitCursor() const { return displayWaitCursor; }
    bool GetDisplayTimeOutMessage() const { return displayTimeOutMessage; }

    bool IsTriggered() const { return triggered; }
    STATE_MACHINE_EXIT_CODE GetExitCode() const { return exitCode; }
    int GetLastCmdExecuted() const { return lastCmdExecuted; }
    juce::uint32 GetLastInvocationTime() const { return lastInvocationTime; }
    juce::uint32 GetTriggerTime() const { return triggerTime; }
    juce::uint32 GetStopTime() const { return stopTime; }

    // Keeps a short operation from flashing the progress bar.
    bool HasMinimumRunTimeElapsed() const;

    juce::uint8 IncrementRetryCount() { return ++retryCount; }
    juce::uint8 GetRetryCount() const { return retryCount; }
    void ResetRetryCount() { retryCount = 0; }

protected:
    juce::uint32 Now() const { return clock.getMillisecondCounter(); }

    const QORMillisecondClock& clock;
    int currentIndex = 0;
    juce::uint8 retryCount = 0;

private:
    bool triggered = false;
    juce::uint32 beginCode = 0;
    juce::uint32 endCode = 0;
    juce::Array<int> states;
    juce::Array<bool> failOnTimeOut;
    juce::String name;
    juce::String progressText { "Please wait... Communicating" };
    bool displayProgressBar = true;
    bool displayWaitCursor = true;
    bool displayTimeOutMessage = true;
    juce::uint32 triggerTime = 0;
    juce::uint32 stopTime = 0;
    juce::uint32 lastInvocationTime = 0;
    STATE_MACHINE_EXIT_CODE exitCode = STATE_MACHINE_EXIT_NONE;
    int lastCmdExecuted = 0;
    std::function<void()> triggerListener;

    JUCE_DECLARE_NON_COPYABLE (QorStateMachine)
};
