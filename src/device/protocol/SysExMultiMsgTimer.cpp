#include "device/protocol/SysExMultiMsgTimer.h"

#include "device/protocol/QORMidiProcessing.h"
#include "device/protocol/QORUtilities.h"

#include <algorithm>

namespace
{
    constexpr unsigned int maxIntervalMs = 1000;
} // namespace

SysExMultiMsgTimer::SysExMultiMsgTimer() = default;

SysExMultiMsgTimer::~SysExMultiMsgTimer()
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The engine may be gone already (it is destroyed first at exit): nothing is withdrawn from it here.
    m_engine = nullptr;
    CancelMessageStream();
    stopTimer();

    const juce::ScopedLock sl (m_requestLock);
    retireRequest();
    deleteReleasedRequests();

    // The engine, destroyed first at exit, has released everything by now; a request it still held
    // would be used after deletion, so it is left to the engine rather than freed under it.
    for (auto& request : m_heldByEngine)
        request.release();
}

void SysExMultiMsgTimer::SetMidiProcessing (QORMidiProcessing* engine)
{
    JUCE_ASSERT_MESSAGE_THREAD
    m_engine = engine;
}

bool SysExMultiMsgTimer::isWholeStream (const unsigned char* data, unsigned int length, unsigned char model)
{
    SysexStreamParser parser;
    if (! parser.SetSysexStream (data, length, model))
        return false;

    juce::MidiMessage message;
    while (parser.GetNextMessage (message))
    {
        const auto* bytes = message.getRawData();
        const int size = message.getRawDataSize();
        if (size < 8 || CalculateChecksum (bytes, (unsigned long) size - 2) != bytes[size - 2])
            return false;
    }

    return parser.GetSkippedByteCount() == 0;
}

bool SysExMultiMsgTimer::SetSysexStream (const unsigned char* data, unsigned int length, unsigned char model)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (data == nullptr)
        return false;

    const juce::ScopedLock sl (m_stateLock);
    if (m_state == running || m_state == paused)
        return false;

    m_stream.SetSysexStream (data, length, model);
    m_streamWhole = isWholeStream (data, length, model);
    return m_streamWhole;
}

bool SysExMultiMsgTimer::SetTimeInterval (unsigned int ms)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (m_stateLock);
    {
        const juce::ScopedLock il (m_intervalLock);
        if (ms == m_interval || ms > maxIntervalMs)
            return false;

        m_interval = ms;
    }

    if (m_state == running)
    {
        PauseMessageStream (true);
        PauseMessageStream (false);
    }

    return true;
}

unsigned int SysExMultiMsgTimer::getInterval() const
{
    const juce::ScopedLock sl (m_intervalLock);
    return m_interval;
}

bool SysExMultiMsgTimer::StartMessageStream (int ms)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // Locks are taken in one order everywhere: request, state, interval.
    const juce::ScopedLock rl (m_requestLock);
    const juce::ScopedLock sl (m_stateLock);
    if (m_state == running || m_state == paused)
        return false;

    if (ms >= 0)
        SetTimeInterval ((unsigned int) ms);

    m_stream.ResetStreamIndex();
    retireRequest();
    deleteReleasedRequests();
    m_deviceError = 0;
    m_sent = 0;
    m_sentAfterArrivals.clear();
    m_firstAcknowledgedArrival = 0;

    m_state = running;
    startTimer ((int) juce::jmax (1u, getInterval()));
    return true;
}

bool SysExMultiMsgTimer::PauseMessageStream (bool pause)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (m_stateLock);

    if (pause && m_state == running)
    {
        stopTimer();
        m_state = paused;
        return true;
    }

    if (! pause && m_state == paused)
    {
        startTimer ((int) juce::jmax (1u, getInterval()));
        m_state = running;
        return true;
    }

    return false;
}

bool SysExMultiMsgTimer::CancelMessageStream()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock rl (m_requestLock);
    const juce::ScopedLock sl (m_stateLock);
    if (m_state != running && m_state != paused)
        return false;

    stopTimer();
    m_state = cancelled;

    // The message the engine still holds unsent (behind another request in flight, or while its queue is paused)
    // is taken back: a cancelled stream sends nothing more, and it counts as not sent.
    if (m_request != nullptr && m_engine != nullptr && m_engine->WithdrawOutgoingMessage (m_request.get()))
    {
        m_request.reset();
        --m_sent;
    }
    return true;
}

int SysExMultiMsgTimer::GetTimerState() const
{
    const juce::ScopedLock sl (m_stateLock);
    return m_state;
}

void SysExMultiMsgTimer::DeleteSentMessages()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (m_requestLock);
    retireRequest();
}

void SysExMultiMsgTimer::retireRequest()
{
    if (m_request != nullptr && m_request->GetMessageState() == eQORMsgState_Pending)
        m_heldByEngine.push_back (std::move (m_request));

    m_request.reset();
}

void SysExMultiMsgTimer::deleteReleasedRequests()
{
    std::erase_if (m_heldByEngine,
                   [] (const auto& request) { return request->GetMessageState() != eQORMsgState_Pending; });
}

void SysExMultiMsgTimer::setState (int state)
{
    const juce::ScopedLock sl (m_stateLock);
    m_state = state;
}

void SysExMultiMsgTimer::finish (int state)
{
    stopTimer();
    setState (state);
}

int SysExMultiMsgTimer::CountSentBefore (juce::uint64 arrival)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (m_requestLock);
    const auto before = [arrival] (juce::uint64 receivedWhenSent) { return receivedWhenSent < arrival; };
    return (int) std::count_if (m_sentAfterArrivals.begin(), m_sentAfterArrivals.end(), before)
           + (m_request != nullptr && before (m_request->m_sentAfterArrivals.load()) ? 1 : 0);
}

bool SysExMultiMsgTimer::AcknowledgedBefore (juce::uint64 arrival)
{
    const auto acknowledged = FirstAcknowledgedArrival();
    return acknowledged != 0 && acknowledged < arrival;
}

// A notice read with the acknowledgement may be judged after the next message went out on it: the first one the
// stream took in is kept.
juce::uint64 SysExMultiMsgTimer::FirstAcknowledgedArrival()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (m_requestLock);
    if (m_firstAcknowledgedArrival != 0 || m_request == nullptr)
        return m_firstAcknowledgedArrival;
    return m_request->m_lastReplyArrival.load();
}

void SysExMultiMsgTimer::timerCallback()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (m_requestLock);
    deleteReleasedRequests();

    if (m_engine == nullptr || GetTimerState() != running)
        return;

    bool requestTimedOut = false, outputMissing = false, malformed = false;
    bool sendNext = true;

    if (m_request != nullptr)
    {
        const auto opcode = m_request->getSentMessageOpcode();
        const auto state = m_request->GetMessageState();

        if (state == eQORMsgState_TimedOut)
        {
            requestTimedOut = true;
            sendNext = false;
        }
        else if (state == eQORMsgState_Complete)
        {
            juce::MidiMessage reply;
            for (int i = 0; m_deviceError == 0 && m_request->getReceivedMessage (reply, (unsigned long) i); ++i)
            {
                QORSysexMsg::PAYLOAD_STATUSMSG status;
                if (QORSysexMsg::Parse_Sysex_Status_Msg (&reply, &status) && status.opcode == opcode
                    && status.status != 0)
                    m_deviceError = status.status;
            }

            if (m_deviceError != 0)
            {
                sendNext = false;
            }
            else
            {
                m_sentAfterArrivals.push_back (m_request->m_sentAfterArrivals.load());
                if (m_firstAcknowledgedArrival == 0)
                    m_firstAcknowledgedArrival = m_request->m_lastReplyArrival.load();
                m_lastTimeOutTime = m_request->getTimeOutTime();
                m_request.reset();
            }
        }
        else
        {
            sendNext = false; // still with the engine: look again next tick
        }
    }

    if (sendNext)
    {
        if (! m_streamWhole)
        {
            malformed = true;
        }
        else if (! m_engine->QueryOutputMidiConnection())
        {
            outputMissing = true;
        }
        else
        {
            juce::MidiMessage next;
            if (m_stream.GetNextMessage (next))
            {
                m_request = std::make_unique<QORMidiMessage> (next, m_replyTimeoutMs);
                m_engine->EnqueueOutgoingMessage (m_request.get());
                ++m_sent;
            }
            else if (m_stream.GetSkippedByteCount() != 0)
            {
                malformed = true; // never runs on for ever, nor ends as done, on a stream's debris
            }
        }
    }

    if (malformed)
        finish (malformedStream);
    else if (m_request == nullptr && m_stream.GetStreamIndex() >= m_stream.GetSysexStreamSize())
        finish (done);
    else if (m_deviceError != 0)
        finish (deviceError);
    else if (requestTimedOut)
    {
        // The stream gives up at its first unanswered message, before the engine's own rule would reopen
        // the ports: a port that went and came back between two device-list refreshes looks open but is
        // dead, and the retry must not go out on it too.
        if (m_engine->QueryMidiConnections())
            m_engine->ReopenPortsBeforeNextRequest();
        finish (timedOut);
    }
    else if (outputMissing)
        finish (noOutput);
}
