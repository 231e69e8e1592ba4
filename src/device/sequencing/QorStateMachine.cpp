/*
 * Keeps the cursor, the retry counter and the run times of a list of state codes, while the caller
 * decides what a code does and when to step on. Trigger resets the machine and marks it running,
 * MoveToNextState advances the cursor, and Stop records how and where the run ended. Reading past
 * either end of the list is allowed and gives the begin or complete code, so a run that has used
 * up its list reads as complete.
 */
#include "device/sequencing/QorStateMachine.h"

namespace
{
    // The comparison with it is strict: a run that is 125 ms old still counts as short, one of 126
    // ms does not.
    constexpr juce::uint32 minimumRunTimeMs = 125;
}

QorStateMachine::QorStateMachine (const QORMillisecondClock& clockToUse) : clock (clockToUse)
{
    // The derived part does not exist yet during this constructor, so an override of Init cannot
    // run here; a derived class has to set up its own data itself.
    QorStateMachine::Init();
}

QorStateMachine::~QorStateMachine() = default;

void QorStateMachine::Init()
{
    exitCode = STATE_MACHINE_EXIT_NONE;
    lastCmdExecuted = 0;
    triggered = false;
    currentIndex = 0;
    triggerTime = 0;
    stopTime = 0;
    retryCount = 0;
}

void QorStateMachine::Trigger()
{
    // Init is virtual, so a derived machine clears its work data here too. It has to come first,
    // because it also resets the trigger flag, the trigger time and the exit code set below.
    Init();
    triggered = true;
    triggerTime = Now();
    exitCode = STATE_MACHINE_EXIT_RUNNING;
    // Comes last so that the listener already finds the machine triggered, with its new start
    // time; calling an empty std::function would throw.
    if (triggerListener)
        triggerListener();
}

void QorStateMachine::Stop (STATE_MACHINE_EXIT_CODE code)
{
    triggered = false;
    exitCode = code;
    // The cursor stays where it is, so this is the state the run ended in, or 1 if it had passed
    // the end of the list.
    lastCmdExecuted = GetState();
    stopTime = Now();
    // Holds the start of the run, not its end, and outlives the next Init, which sets triggerTime
    // to 0.
    lastInvocationTime = triggerTime;
}

int QorStateMachine::GetState() const
{
    return GetStateAt (currentIndex);
}

int QorStateMachine::GetStateAt (int index) const
{
    if (index < 0)
        return beginCommunications;

    // An empty list gives the complete code even at index 0.
    if (index >= states.size())
        return completeCommunications;

    return states.getUnchecked (index);
}

bool QorStateMachine::GetStateFailOnTimeOut() const
{
    // Outside the list the answer is false; the range check has to come first because getUnchecked
    // does none.
    return juce::isPositiveAndBelow (currentIndex, failOnTimeOut.size()) && failOnTimeOut.getUnchecked (currentIndex);
}

void QorStateMachine::MoveToNextState()
{
    // The cursor has no upper limit, and each state starts with a fresh count of retries.
    ++currentIndex;
    retryCount = 0;
}

void QorStateMachine::AddState (int code, bool fail)
{
    // Both arrays grow together, so one index finds a code and its time-out rule.
    states.add (code);
    failOnTimeOut.add (fail);
}

void QorStateMachine::RemoveAllStates()
{
    // The cursor is not moved: with the list empty GetState gives 1, and states added later are
    // read from the old position until Init or SetCurrentStateIndex changes it.
    states.clearQuick();
    failOnTimeOut.clearQuick();
}

bool QorStateMachine::SetCurrentStateIndex (int index)
{
    // The end position is refused as well: with three states only 0 to 2 are accepted, and a
    // refused index leaves the cursor alone.
    if (! juce::isPositiveAndBelow (index, states.size()))
        return false;

    currentIndex = index;
    return true;
}

void QorStateMachine::SetCodes (juce::uint32 begin, juce::uint32 end)
{
    beginCode = begin;
    endCode = end;
}

void QorStateMachine::GetCodes (juce::uint32& begin, juce::uint32& end) const
{
    begin = beginCode;
    end = endCode;
}

bool QorStateMachine::HasMinimumRunTimeElapsed() const
{
    return QORMillisecondClock::distance (Now(), triggerTime) > minimumRunTimeMs;
}
