/*
 * Sends queued MIDI requests one at a time and keeps their ports open. A request moves from
 * m_outgoing, which senders on other threads fill under a lock, to m_inFlight, which belongs to
 * the engine thread and has none; executeMidiProcessing settles the one in flight and then sends
 * the next. The message thread starts and stops the engine, and its timer compares device lists
 * and passes its findings on through two atomic flags. At least one port must be open before
 * startProcessing. A request's lock flag is cleared last on each way out, since its sender may
 * then delete it.
 */
#include "device/protocol/QORMidiProcessing.h"

#include "device/protocol/QORJuceMidiPortLayer.h"

#include <algorithm>

namespace
{
    constexpr int listRefreshIntervalMs = 2000;
    constexpr juce::uint32 portCheckIntervalMs = 1000;
    constexpr int stopWaitMs = 5000;
    constexpr int passIntervalMs = 1;

    // A port whose device vanished and came back between two device-list refreshes keeps its name in
    // the list but is dead: every request sent on it times out without a reply. After this many in a
    // row the ports are opened again by name.
    constexpr int unansweredBeforeReopen = 2;

    juce::CriticalSection instanceLock;
    QORMidiProcessing* instance = nullptr;
    // Stays true after the instance is deleted, so that a late getInstance gets null and not a new
    // engine.
    bool instanceCreated = false;
} // namespace

//==============================================================================
QORMidiProcessing::QORMidiProcessing (QORMidiPortLayer& ports, const QORMillisecondClock& clock, Threading threading)
    : juce::Thread ("QORMidiProcessing")
    , m_clock (clock)
    , m_threading (threading)
    , m_ports (ports)
    , m_communicator (ports, [this] { notify(); })
{
    startTimer (listRefreshIntervalMs);
}

QORMidiProcessing::~QORMidiProcessing()
{
    // The timer goes first so that no device-list refresh runs during the teardown; the thread is
    // then stopped while the members it uses still exist.
    stopTimer();
    stopProcessing();

    const juce::ScopedLock sl (instanceLock);
    if (instance == this)
        instance = nullptr;
}

QORMidiProcessing* QORMidiProcessing::getInstance()
{
    return createInstance (QORJuceMidiPortLayer::shared(), QORMillisecondClock::system());
}

QORMidiProcessing* QORMidiProcessing::createInstance (QORMidiPortLayer& ports, const QORMillisecondClock& clock)
{
    const juce::ScopedLock sl (instanceLock);
    if (instance == nullptr && ! instanceCreated)
    {
        instance = new QORMidiProcessing (ports, clock);
        instanceCreated = true;
    }

    return instance;
}

void QORMidiProcessing::deleteInstance()
{
    QORMidiProcessing* doomed = nullptr;
    {
        const juce::ScopedLock sl (instanceLock);
        doomed = instance;
    }

    // Deleted outside the lock: the destructor may wait up to five seconds for the thread, and a
    // getInstance call elsewhere would wait with it.
    delete doomed;
}

//==============================================================================
bool QORMidiProcessing::startProcessing (bool input, bool output)
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::String inputName, outputName;
    const bool inputOpen = input && m_communicator.GetMidiInDevice (inputName);
    const bool outputOpen = output && m_communicator.GetMidiOutDevice (outputName);

    {
        // The names are stored even when a port is not open, since reopenPort works from them. A
        // direction that was not asked for keeps its earlier name.
        const juce::ScopedLock sl (m_connectionLock);
        if (input)
            m_inputName = inputName;
        if (output)
            m_outputName = outputName;

        // One open port is enough to run. With none, the thread is not started and the connection
        // flags stay as they were.
        if (! inputOpen && ! outputOpen)
            return false;

        m_inputConnected = inputOpen;
        m_outputConnected = outputOpen;
    }

    if (m_threading == Threading::stepped)
        m_stepping = true;
    else
        startThread();

    return true;
}

// The thread has to end before releaseQueuedRequests, which walks m_inFlight without a lock. The
// ports stay open and their names are kept.
void QORMidiProcessing::stopProcessing()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopThread (stopWaitMs);
    m_stepping = false;

    {
        const juce::ScopedLock sl (m_connectionLock);
        m_inputConnected = false;
        m_outputConnected = false;
    }

    releaseQueuedRequests();
}

void QORMidiProcessing::releaseQueuedRequests()
{
    // With the thread stopped nothing else touches the in-flight queue. Releasing lets every sender
    // see a final state and delete its request, instead of deleting it under the engine.
    const auto release = [] (QORMidiMessage* request)
    {
        // A request that completed just before the stop keeps its state; only a pending one
        // becomes timed out.
        if (request->GetInternalMessageState() == eQORMsgState_Pending)
            request->SetMessageState (eQORMsgState_TimedOut);

        request->SetMessageLock (false);
    };

    // Noted before the queues are cleared. The listener is called once for the whole batch, after
    // m_outgoingLock is let go, and here on the thread that stops the engine.
    bool released = ! m_inFlight.empty();
    for (auto* request : m_inFlight)
        release (request);
    m_inFlight.clear();

    {
        const juce::ScopedLock sl (m_outgoingLock);
        released = released || ! m_outgoing.empty();
        for (auto* request : m_outgoing)
            release (request);
        m_outgoing.clear();
    }

    if (released)
        notifyReleased();
}

void QORMidiProcessing::SetReleaseListener (std::function<void()> listener)
{
    const juce::ScopedLock sl (m_releaseListenerLock);
    m_releaseListener = std::move (listener);
}

// The listener runs under its lock, so one that waits for the message thread would block for good
// while that thread is in SetReleaseListener.
void QORMidiProcessing::notifyReleased()
{
    const juce::ScopedLock sl (m_releaseListenerLock);
    if (m_releaseListener)
        m_releaseListener();
}

void QORMidiProcessing::SetActivityListener (std::function<void()> listener)
{
    const juce::ScopedLock sl (m_activityListenerLock);
    m_activityListener = std::move (listener);
}

void QORMidiProcessing::notifyActivity()
{
    const juce::ScopedLock sl (m_activityListenerLock);
    if (m_activityListener)
        m_activityListener();
}

bool QORMidiProcessing::onEngineThread() const
{
    return m_threading == Threading::stepped || getCurrentThreadId() == getThreadId();
}

bool QORMidiProcessing::IsProccessRunning() const
{
    return m_threading == Threading::stepped ? m_stepping.load() : isThreadRunning();
}

bool QORMidiProcessing::openMidiIn (const juce::String& name, bool exact)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return m_communicator.openMidiIn (name, exact);
}

bool QORMidiProcessing::openMidiOut (const juce::String& name, bool exact)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return m_communicator.openMidiOut (name, exact);
}

// A port closed on purpose is not opened again by a reopen still pending for it.
bool QORMidiProcessing::closeMidiIn()
{
    JUCE_ASSERT_MESSAGE_THREAD
    m_inputReturned = false;
    return m_communicator.closeMidiIn();
}
bool QORMidiProcessing::closeMidiOut()
{
    JUCE_ASSERT_MESSAGE_THREAD
    m_outputReturned = false;
    return m_communicator.closeMidiOut();
}

bool QORMidiProcessing::closeMidi()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopProcessing();
    // Two separate statements, so that the short-circuit of || cannot leave the output open.
    // Processing stops first, or the port check could open a closed port again.
    const bool inputWasOpen = closeMidiIn();
    const bool outputWasOpen = closeMidiOut();
    return inputWasOpen || outputWasOpen;
}

juce::StringArray QORMidiProcessing::GetInputDevices() const
{
    return m_communicator.GetInputDevices();
}
juce::StringArray QORMidiProcessing::GetOutputDevices() const
{
    return m_communicator.GetOutputDevices();
}

bool QORMidiProcessing::QueryMidiConnections() const
{
    const juce::ScopedLock sl (m_connectionLock);
    return m_inputConnected && m_outputConnected;
}

bool QORMidiProcessing::QueryInputMidiConnection() const
{
    const juce::ScopedLock sl (m_connectionLock);
    return m_inputConnected;
}

bool QORMidiProcessing::QueryOutputMidiConnection() const
{
    const juce::ScopedLock sl (m_connectionLock);
    return m_outputConnected;
}

bool QORMidiProcessing::QueryMidiInLED()
{
    return m_communicator.QueryMidiInLED();
}
bool QORMidiProcessing::QueryMidiOutLED()
{
    return m_communicator.QueryMidiOutLED();
}

//==============================================================================
bool QORMidiProcessing::EnqueueOutgoingMessage (QORMidiMessage* request)
{
    if (request == nullptr)
        return false;

    const juce::ScopedLock sl (m_outgoingLock);
    // Set before the request is queued and under the queue's lock: otherwise the engine could send
    // and release the request first, and the lock flag would then stay set.
    request->SetMessageLock (true);
    m_outgoing.push_back (request);
    notify();
    return true;
}

bool QORMidiProcessing::WithdrawOutgoingMessage (QORMidiMessage* request)
{
    const juce::ScopedLock sl (m_outgoingLock);
    const auto queued = std::find (m_outgoing.begin(), m_outgoing.end(), request);
    if (request == nullptr || queued == m_outgoing.end())
        return false;

    m_outgoing.erase (queued);
    // The release listener is not told about a withdrawal; the caller learns the outcome from the
    // result.
    request->SetMessageState (eQORMsgState_TimedOut);
    request->SetMessageLock (false);
    return true;
}

void QORMidiProcessing::ReopenPortsBeforeNextRequest()
{
    m_inputReturned = true;
    m_outputReturned = true;
    notify();
}

void QORMidiProcessing::PauseOutgoingMessages (bool pause)
{
    // Holds back what is still queued, while a request in flight still gets its replies or its
    // time-out. Ending the pause has to wake the thread, which may be asleep until the next port
    // check.
    m_outgoingPaused = pause;
    if (! pause)
        notify();
}
bool QORMidiProcessing::IsOutgoingPaused() const
{
    return m_outgoingPaused;
}

QORMidiMessage* QORMidiProcessing::GetNextOutgoingMessage()
{
    if (m_outgoingPaused)
        return nullptr;

    const juce::ScopedLock sl (m_outgoingLock);
    if (m_outgoing.empty())
        return nullptr;

    auto* request = m_outgoing.front();
    m_outgoing.pop_front();
    return request;
}

//==============================================================================
void QORMidiProcessing::run()
{
    while (! threadShouldExit())
    {
        executeMidiProcessing();
        executeConnectionState();
        wait (nextPassDelayMs());
    }
}

// Replies, queued requests and the end of a pause wake the thread at once; it waits only for what no one
// announces: the port check and the time-out of the request in flight.
int QORMidiProcessing::nextPassDelayMs()
{
    const auto now = m_clock.getMillisecondCounter();
    const auto sinceCheck = QORMillisecondClock::distance (now, m_lastPortCheck);
    // One more than the interval, to match the test in executeConnectionstate: 400 ms after the
    // last check the wait is 601 ms. A wait of 600 would wake the thread at exactly 1000, when the
    // check is not yet due.
    auto due = sinceCheck > portCheckIntervalMs ? 0 : portCheckIntervalMs + 1 - sinceCheck;

    if (! m_inFlight.empty())
    {
        // A request that expects no reply is complete on the next pass.
        auto* inFlight = m_inFlight.front();
        due = inFlight->m_expectedReplyCount.load() == 0 ? 0 : juce::jmin (due, inFlight->getTimeToTimeOut (now));
    }
    else if (! isIdle())
    {
        // A request is waiting with nothing in flight, as when the one before it was released
        // unsent for want of an output.
        due = 0;
    }

    // At least 1 ms even when something is due, so that the loop does not spin.
    return juce::jmax (passIntervalMs, (int) due);
}

bool QORMidiProcessing::isIdle()
{
    if (! m_inFlight.empty())
        return false;

    // A paused queue counts as idle however full it is; otherwise the thread would wake each
    // millisecond for requests it may not take.
    if (m_outgoingPaused)
        return true;

    const juce::ScopedLock sl (m_outgoingLock);
    return m_outgoing.empty();
}

void QORMidiProcessing::timerCallback()
{
    RefreshDeviceList();
}

void QORMidiProcessing::RefreshDeviceList()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto inputs = m_ports.getInputDeviceNames();
    const auto outputs = m_ports.getOutputDeviceNames();
    m_communicator.SetInputDevices (inputs);
    m_communicator.SetOutputDevices (outputs);

    juce::String inputName, outputName;
    {
        const juce::ScopedLock sl (m_connectionLock);
        inputName = m_inputName;
        outputName = m_outputName;
    }

    noteListed (inputs, inputName, m_inputGone, m_inputReturned);
    noteListed (outputs, outputName, m_outputGone, m_outputReturned);
}

// A port whose device left the list and is listed again is dead, whatever the port check saw meanwhile:
// it is opened again before the next request goes out instead of after requests have timed out on it.
void QORMidiProcessing::noteListed (const juce::StringArray& names,
                                    const juce::String& name,
                                    bool& gone,
                                    std::atomic<bool>& returned)
{
    if (name.isEmpty())
        return;

    // The returned flag is raised once per absence: if four refreshes find the device listed,
    // missing, listed and listed, the second sets gone, the third clears it and raises returned,
    // and the fourth does nothing.
    if (! names.contains (name))
        gone = true;
    else if (std::exchange (gone, false))
        returned = true;
}

void QORMidiProcessing::reopenReturnedPorts()
{
    // Taken with exchange, so that a flag raised during the reopen is kept for the next call, and
    // into two variables, so that both are cleared.
    const bool input = m_inputReturned.exchange (false);
    const bool output = m_outputReturned.exchange (false);
    if (! input && ! output)
        return;

    if (input)
        reopenPort (true);
    if (output)
        reopenPort (false);

    // Read now and not at the next port check, because executeMidiProcessing asks for the output
    // connection right after this call.
    const bool inputValid = m_communicator.IsValidInputDevice();
    const bool outputValid = m_communicator.IsValidOutputDevice();
    const juce::ScopedLock sl (m_connectionLock);
    m_inputConnected = inputValid;
    m_outputConnected = outputValid;
}

void QORMidiProcessing::executeMidiProcessing()
{
    jassert (onEngineThread());
    // At most one request is in flight, as a new one is added only to an empty queue. The pointer
    // is taken before this pass sends, so a new request is first judged on the next pass.
    QORMidiMessage* inFlight = m_inFlight.size() == 1 ? m_inFlight.front() : nullptr;

    juce::MidiBuffer received;
    m_communicator.GetAllRcvdMessages (received);

    for (const auto metadata : received)
    {
        auto message = metadata.getMessage();
        if (message.isSysEx())
            ProcessSysex (message.getRawData(), message.getRawDataSize(), inFlight, &message);
    }

    if (! received.isEmpty())
        notifyActivity();

    if (inFlight != nullptr)
    {
        const bool expectsReplies = inFlight->m_expectedReplyCount.load() != 0;
        if (! expectsReplies)
            inFlight->SetMessageState (eQORMsgState_Complete);

        if (inFlight->GetInternalMessageState() == eQORMsgState_Complete
            || inFlight->isTimedOut (m_clock.getMillisecondCounter()))
        {
            // One reply is enough: a request that timed out after 3 of 10 replies counts as
            // answered, since the port is evidently alive. Read before the lock flag is cleared.
            const bool answered = inFlight->getReceivedMessageCount() > 0;
            m_inFlight.pop_front();
            inFlight->SetMessageLock (false); // the sender owns it again: not touched after this

            // A request that expects no reply says nothing about the port, so it neither extends
            // nor ends a run of unanswered ones.
            if (expectsReplies)
                noteRequestAnswered (answered);

            notifyReleased();
        }
    }

    if (! m_inFlight.empty())
        return;

    auto* next = GetNextOutgoingMessage();
    if (next == nullptr)
        return;

    reopenReturnedPorts();

    if (QueryOutputMidiConnection())
    {
        next->setTimestamp (stampNow());
        // After 7 arrivals the request stores 7 and the next message is numbered 8, so a notice
        // numbered 7 or lower was taken in before the request went out.
        next->m_sentAfterArrivals = m_arrivals;
        m_inFlight.push_back (next);
        m_communicator.sendOutgoingMessage (&next->getMidiMessage());
        notifyActivity();
    }
    else
    {
        // Without an output the request fails at once instead of running into its time-out, and it
        // does not count as unanswered.
        next->SetMessageState (eQORMsgState_TimedOut);
        next->SetMessageLock (false);
        notifyReleased();
    }
}

juce::uint32 QORMidiProcessing::stampNow() const
{
    // A time stamp of 0 means "never sent" and never times out: a request sent or answered just as
    // the counter wraps would hold up the queue for good.
    const auto now = m_clock.getMillisecondCounter();
    return now != 0 ? now : 1;
}

void QORMidiProcessing::noteRequestAnswered (bool answered)
{
    if (answered)
    {
        m_unansweredInARow = 0;
        return;
    }

    // The first unanswered request gives 1 and returns; the second gives 2, resets the count and
    // reopens both ports. The count then starts from 0 again.
    if (++m_unansweredInARow < unansweredBeforeReopen)
        return;

    m_unansweredInARow = 0;
    reopenPort (true);
    reopenPort (false);
}

void QORMidiProcessing::reopenPort (bool input)
{
    juce::String name;
    {
        // Only the name is read under the lock, so that connection queries need not wait while a
        // port is closed and opened.
        const juce::ScopedLock sl (m_connectionLock);
        name = input ? m_inputName : m_outputName;
    }

    if (name.isEmpty())
        return;

    if (input)
    {
        // The communicator is called directly, since this class's closeMidiIn belongs to the
        // message thread and would also drop a reopen that is still pending.
        m_communicator.closeMidiIn();
        m_communicator.openMidiIn (name, false);
    }
    else
    {
        m_communicator.closeMidiOut();
        m_communicator.openMidiOut (name, false);
    }
}

void QORMidiProcessing::executeConnectionState()
{
    jassert (onEngineThread());
    // Ahead of the interval test, so that a returned port is opened on this pass even if the port
    // check is not due and no request is waiting.
    reopenReturnedPorts();

    const auto now = m_clock.getMillisecondCounter();
    if (QORMillisecondClock::distance (now, m_lastPortCheck) <= portCheckIntervalMs)
        return;

    const bool inputValid = m_communicator.IsValidInputDevice();
    const bool outputValid = m_communicator.IsValidOutputDevice();

    bool changed = false;
    {
        const juce::ScopedLock sl (m_connectionLock);
        changed = inputValid != m_inputConnected || outputValid != m_outputConnected;
        m_inputConnected = inputValid;
        m_outputConnected = outputValid;
    }

    if (changed)
        notifyActivity();

    // The flags set above describe the port before this reopen, so a successful one shows as
    // connected when the state is next taken. A port that stays invalid is tried again at each
    // check.
    if (! inputValid)
        reopenPort (true);

    if (! outputValid)
        reopenPort (false);

    m_lastPortCheck = now;
}
