/*
 * Decides what a received SysEx message is: a reply to the request in flight, a notice from the
 * connected device, or nothing of use. ProcessSysex checks and numbers it on the engine thread,
 * then files it under the request, where a series header first sets how many replies to expect, or
 * stores it in a latch. The Query methods take from the latches on the message thread, so each
 * latch has its own lock. A latch keeps the newest message or a mere flag, except for preset
 * numbers, which form a short queue.
 */
#include "device/protocol/QORMidiProcessing.h"

#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexUtilities.h"

#include <cstring>

// Reply matching and the latches of unsolicited device messages (processing thread writes, message
// thread reads).

namespace
{
    bool isOneOf (juce::uint8 value, std::initializer_list<juce::uint8> set)
    {
        return std::find (set.begin(), set.end(), value) != set.end();
    }

    // Whether a reply of this opcode answers a request of that opcode. Replies that announce a
    // count and the STATUS_MSG are handled by ProcessSysex; everything not listed answers nothing.
    bool isReplyTo (juce::uint8 reply, juce::uint8 sent)
    {
        // A pair missing here makes the reply count as a notice or be dropped, and the request
        // then goes on waiting until it times out.
        switch (reply)
        {
            case SYSEX_PARAM_DUMP:
            case SYSEX_QUERY_VERSION:
            case SYSEX_QUERY_NAME:
            case SYSEX_XY:
            case SYSEX_CABNAME:
            case SYSEX_CPU_LOAD:
            case SYSEX_QUERY_NAME_BY_NUM:
            case SYSEX_GET_PARAM_INFO:
            case SYSEX_GET_MIDI_CHANNEL:
            case SYSEX_GET_MODIFIER_INFO:
            case SYSEX_GLOBAL_BLOCK_USED:
            case SYSEX_BANK_DUMP:
            case SYSEX_GET_GRID:
            case SYSEX_GET_PARAM_STRINGS:
            case SYSEX_GET_FLAGS:
            case SYSEX_BPM:
            case SYSEX_GET_GRAPH:
            case SYSEX_SG_DATA:
            case SYSEX_GET_CONFIG:
            case SYSEX_GET_GRAPHN:
            case SYSEX_GET_POSITION:
            case SYSEX_CAB_BANK_DUMP:
            case SYSEX_LAYOUT_SET:
            case SYSEX_GET_SYSINFO:
            case SYSEX_FSGRID:
            case SYSEX_QUERY_STATES:
            case SYSEX_PATCHNUM:
            case SYSEX_LOOPER_STATE:
            case SYSEX_BROADCAST_KNOB:
            case SYSEX_BROADCAST_MODIFIER:
            case SYSEX_PATCH_PLUS_CAB_DUMP: return sent == reply;

            // Some requests are answered under another opcode: the reply to SYSEX_SET_PARAM_DIRECT
            // comes as SYSEX_PARAM_SET.
            case SYSEX_PARAM_SET: return isOneOf (sent, { SYSEX_PARAM_SET, SYSEX_SET_PARAM_DIRECT });
            case SYSEX_MODIFIER_SET: return isOneOf (sent, { SYSEX_MODIFIER_SET, SYSEX_SET_MODPARAM_DIRECT });
            case SYSEX_SET_SCENE: return isOneOf (sent, { SYSEX_QUERY_STATES, SYSEX_SET_SCENE });
            case SYSEX_MODIFIER: return isOneOf (sent, { SYSEX_MODIFIER_DUMP, SYSEX_MODIFIER });

            case SYSEX_MULTIMSG_START:
            case SYSEX_MULTIMSG_END: return isOneOf (sent, { SYSEX_PARAM_DUMP, SYSEX_CABNAME, SYSEX_MODIFIER_DUMP });

            case SYSEX_SYSTEM_DATA_START:
            case SYSEX_SYSTEM_DATA:
            case SYSEX_SYSTEM_DATA_END: return sent == SYSEX_DUMP_SYSTEM;

            case SYSEX_RAWIR_START:
            case SYSEX_RAWIR_DATA:
            case SYSEX_RAWIR_END: return sent == SYSEX_CONTROL_IRCAP;

            case SYSEX_EFFECT_START:
            case SYSEX_EFFECT_DATA:
            case SYSEX_EFFECT_END: return sent == SYSEX_GET_ALL_PARAMS;

            case SYSEX_PATCH_START:
            case SYSEX_PATCH_DATA:
            case SYSEX_PATCH_END:
                // A SYSEX_PATCH_PLUS_CAB_DUMP request accepts three kinds of reply: its own opcode
                // as the header, then the patch series and the cab series.
                return isOneOf (sent, { SYSEX_PATCH_DUMP, SYSEX_BANK_DUMP, SYSEX_PATCH_PLUS_CAB_DUMP });

            case SYSEX_CABIR_START:
            case SYSEX_CABIR_DATA:
            case SYSEX_CABIR_END:
                return isOneOf (
                    sent, { SYSEX_CAB_DUMP, SYSEX_CONTROL_IRCAP, SYSEX_CAB_BANK_DUMP, SYSEX_PATCH_PLUS_CAB_DUMP });

            default: return false;
        }
    }

    bool isFromMaker (const unsigned char* data)
    {
        // Reads four bytes without knowing the length, so the caller has to make sure of them
        // first; ProcessSysex asks for six.
        return data[0] == 0xF0 && std::memcmp (data + 1, QORSysexMsg::g_manufacturerId, 3) == 0;
    }

    // A reply must come from the model the request addressed; WHO_AM_I addresses any model.
    bool isFromAddressedModel (const QORMidiMessage& request, juce::uint8 model)
    {
        const auto& sent = request.getMidiMessage();
        // The model sits at index 4 and the opcode at 5, as in received messages. A request too
        // short for both, or one that is not SysEx, gets no reply matched to it.
        if (! sent.isSysEx() || sent.getRawDataSize() < 6)
            return false;

        const auto addressed = sent.getRawData()[4];
        return addressed == model || addressed == QORSysexMsg::g_anyDevice;
    }

    // Every value of a block read travels in data messages of at most 64 values, between its start
    // and end messages; a count that is a multiple of 64 fills its last data message exactly.
    juce::int32 blockReadReplyCount (juce::uint32 valueCount)
    {
        // 130 values give (130 + 63) / 64 = 3 data messages and so 5 replies; 128 give exactly 2
        // and so 4; 0 leaves just the start and end, 2.
        return (juce::int32) ((valueCount + 63) / 64) + 2;
    }
} // namespace

bool QORMidiProcessing::ProcessSysex (const unsigned char* data,
                                      int length,
                                      QORMidiMessage* inFlight,
                                      juce::MidiMessage* message)
{
    jassert (onEngineThread());

    // Six bytes are needed to read the model and the opcode. False means the input could not be
    // read at all; a message dropped further down still returns true.
    if (data == nullptr || message == nullptr || length < 6)
        return false;

    // Only the maker's messages are replies or device notices.
    if (! isFromMaker (data))
        return true;

    const juce::uint8 model = data[4];
    const juce::uint8 opcode = data[5];
    // Counted before the checksum is tested and whatever the model, so a message dropped below
    // still uses up a number. The numbers give an order; a gap between them means nothing.
    const auto arrival = ++m_arrivals;

    // The device sends these three without a valid checksum.
    if (! isOneOf (opcode, { SYSEX_TUNER, SYSEX_QUERY_STATES, SYSEX_TEMPO })
        && CalculateChecksum (data, (unsigned long) (length - 2)) != data[length - 2])
        return true;

    // With opcode 0 refused here, sent can be 0 below to say that there is no request.
    if (opcode == 0 || opcode > SYSEX_CABIR_END)
        return true;

    // Replies count only from the model the request addressed, notices only from the connected model.
    // A request completed earlier in the same pass answers nothing more: what follows is a notice.
    auto* request = inFlight != nullptr && inFlight->GetInternalMessageState() != eQORMsgState_Complete
                            && isFromAddressedModel (*inFlight, model)
                        ? inFlight
                        : nullptr;
    const juce::uint8 sent = request != nullptr ? request->getSentMessageOpcode() : 0;
    const bool fromDevice = model == QORSysexMsg::g_deviceId.load();

    switch (opcode)
    {
        // Tuner, tempo and resync messages return before the reply matching, so none of them is
        // filed under a request.
        case SYSEX_TUNER:
            if (fromDevice)
                SetTunerMsg (message);
            return true;

        case SYSEX_TEMPO:
            if (fromDevice)
                raiseFlag (m_tempoLatch);
            return true;

        case SYSEX_RESYNC:
            if (fromDevice)
                SetResyncFlag();
            return true;

        case SYSEX_STATUS_MSG:
        {
            QORSysexMsg::PAYLOAD_STATUSMSG status;
            if (! QORSysexMsg::Parse_Sysex_Status_Msg (message, &status))
                return true;

            // A status message names the opcode it is about and answers the request only when that
            // is the one sent. Otherwise it may still announce a disconnect; one that fits neither
            // case is dropped.
            if (request != nullptr && status.opcode == sent)
            {
                // A refused block read ends with this one reply.
                if (sent == SYSEX_GET_ALL_PARAMS)
                    request->m_expectedReplyCount = 1;

                fileReply (request, *message, arrival);
            }
            else if (status.opcode == SYSEX_EDITOR_DISCONNECT && fromDevice)
            {
                raiseFlag (m_disconnectLatch);
            }
            return true;
        }

        // These latches keep the newest message also when it answers the request.
        case SYSEX_LOOPER_STATE:
            // The second condition covers a request addressed to a model other than g_deviceId,
            // whose answer is latched too. The break leads on to the reply matching, so the same
            // message can also be filed.
            if (fromDevice || (request != nullptr && sent == opcode))
                SetLooperStateMsg (message);
            break;

        case SYSEX_BROADCAST_KNOB:
            if (fromDevice || (request != nullptr && sent == opcode))
                SetBroadcastKnobMsg (message);
            break;

        case SYSEX_BROADCAST_MODIFIER:
            if (fromDevice || (request != nullptr && sent == opcode))
                SetBroadcastModifierMsg (message);
            break;

        default: break;
    }

    if (request != nullptr && isReplyTo (opcode, sent))
    {
        // A series header announces its length; it is counted against the new total.
        switch (opcode)
        {
            case SYSEX_MULTIMSG_START:
            {
                QORSysexMsg::PAYLOAD_MUTLIMSG_START start;
                // The items plus the start and end messages: 8 items make 10 replies. If the
                // header cannot be parsed, the total stays as it was and the message is still
                // filed.
                if (QORSysexMsg::Parse_Sysex_Multimsg_Start (message, &start))
                    request->m_expectedReplyCount = (juce::int32) start.itemCount + 2;
                break;
            }

            case SYSEX_EFFECT_START:
            {
                QORSysexMsg::PAYLOAD_EFFECT_START start;
                if (QORSysexMsg::Parse_Sysex_Effect_Start (message, &start))
                    request->m_expectedReplyCount = blockReadReplyCount (start.count);
                break;
            }

            case SYSEX_PATCH_PLUS_CAB_DUMP:
            {
                QORSysexMsg::PAYLOAD_PATCH_PLUS_CAB_DUMP header;
                if (QORSysexMsg::Parse_Sysex_Patch_Plus_Cab_Dump (message, &header))
                {
                    const auto deviceModel = QORSysexMsg::g_deviceId.load();
                    juce::int32 count = 1 + CalculatePatchSysexCount (deviceModel);
                    // Each of the four lowest flag bits that is set adds one cab series: flags of
                    // 5, binary 0101, add two to the header and the patch.
                    for (int bit = 0; bit < 4; ++bit)
                        if ((header.flags >> bit) & 1)
                            count += CalculateCabSysexCount();

                    request->m_expectedReplyCount = count;
                }
                break;
            }

            case SYSEX_SYSTEM_DATA_START:
            {
                QORSysexMsg::PAYLOAD_SYSTEM_DATA_START start;
                // One data message for each 64 of the announced size, plus the start and end: 640
                // gives 10 + 2 = 12.
                if (QORSysexMsg::Parse_Sysex_System_Data_Start (message, &start))
                    request->m_expectedReplyCount = (juce::int32) (start.size / 64) + 2;
                break;
            }

            default: break;
        }

        // Returning after this keeps an answer from also being a notice: a SYSEX_PATCHNUM that the
        // request asked for does not enter the notice queue.
        fileReply (request, *message, arrival);
        return true;
    }

    if (! fromDevice)
        return true;

    // Of the opcodes that get this far, these two are kept as notices. The looper and broadcast
    // ones were latched above, and the rest are dropped.
    if (opcode == SYSEX_QUERY_STATES)
        raiseFlag (m_statesLatch);
    else if (opcode == SYSEX_PATCHNUM)
        SetPatchNumMsg (message, arrival);

    return true;
}

void QORMidiProcessing::fileReply (QORMidiMessage* request, const juce::MidiMessage& reply, juce::uint64 arrival)
{
    // Set before the reply is handed over, so that a reply that completes the request finds its
    // arrival number in place. Preset-number notices are numbered from the same count, which lets
    // a sender tell which came first.
    request->m_lastReplyArrival = arrival;
    request->receivedMessage (reply, stampNow());
}

//==============================================================================
template <typename Payload, typename Reader>
bool QORMidiProcessing::writeLatch (Latch<Payload>& latch, juce::MidiMessage* message, Reader reader)
{
    // Readers clear their record before they refuse a message: a refused one must not wipe the
    // newest good message that a raised latch still holds.
    Payload read {};
    if (! reader (message, &read))
        return false;

    const juce::ScopedLock sl (latch.lock);
    // An unread message is overwritten: after two writes, one read returns the second message and
    // the next read returns false.
    latch.data = read;
    latch.raised = true;
    return true;
}

// A null out returns before the flag is touched, so the message stays for a later read.
template <typename Payload>
bool QORMidiProcessing::readLatch (Latch<Payload>& latch, Payload* out)
{
    if (out == nullptr || ! latch.raised)
        return false;

    const juce::ScopedLock sl (latch.lock);
    if (! latch.raised)
        return false;

    // Clearing and copying under one lock keeps a writer from replacing the record halfway, which
    // could mix two messages.
    latch.raised = false;
    *out = latch.data;
    return true;
}

// Several raises between two reads give a single true: the flag tells that something happened, not
// how often.
bool QORMidiProcessing::readFlag (FlagLatch& latch)
{
    if (! latch.raised)
        return false;

    const juce::ScopedLock sl (latch.lock);
    return latch.raised.exchange (false);
}

void QORMidiProcessing::raiseFlag (FlagLatch& latch)
{
    const juce::ScopedLock sl (latch.lock);
    latch.raised = true;
}

// The result tells whether the message could be parsed. ProcessSysex does not use it, and a
// refused message leaves the latch as it was.
bool QORMidiProcessing::SetTunerMsg (juce::MidiMessage* message)
{
    return writeLatch (m_tunerLatch, message, QORSysexMsg::Parse_Sysex_Tuner);
}

bool QORMidiProcessing::SetLooperStateMsg (juce::MidiMessage* message)
{
    return writeLatch (m_looperLatch, message, QORSysexMsg::Parse_Sysex_Looper_State);
}

bool QORMidiProcessing::SetBroadcastKnobMsg (juce::MidiMessage* message)
{
    return writeLatch (m_knobLatch, message, QORSysexMsg::Parse_Sysex_Broadcast_Knob);
}

bool QORMidiProcessing::SetBroadcastModifierMsg (juce::MidiMessage* message)
{
    return writeLatch (m_modifierLatch, message, QORSysexMsg::Parse_Sysex_Broadcast_Modifier);
}

bool QORMidiProcessing::SetPatchNumMsg (juce::MidiMessage* message, juce::uint64 arrival)
{
    QORSysexMsg::PAYLOAD_PATCHNUM read {};
    if (! QORSysexMsg::Parse_Sysex_Patchnum (message, &read))
        return false;

    const juce::ScopedLock sl (m_patchNumLatch.lock);
    auto& notices = m_patchNumLatch.notices;
    notices.push_back ({ read, arrival, m_clock.getMillisecondCounter() });
    // With 64 notices unread, the 65th pushes out the oldest, so the queue stays bounded while the
    // message thread is held up.
    if (notices.size() > maxPatchNumNotices)
        notices.pop_front();
    // QueryPatchNum tests this flag before it takes the lock, so it has to be up while a notice is
    // queued.
    m_patchNumLatch.raised = true;
    return true;
}

void QORMidiProcessing::SetResyncFlag()
{
    const juce::ScopedLock sl (m_resyncLatch.lock);
    // After SetResyncIgnore (true) the first resync is swallowed and clears the mark, and the
    // second raises the flag. A flag that is already up is not lowered.
    if (std::exchange (m_resyncIgnoreOnce, false))
        return;

    m_resyncLatch.raised = true;
}

bool QORMidiProcessing::QueryTempoLED()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return readFlag (m_tempoLatch);
}

bool QORMidiProcessing::QueryTuner (QORSysexMsg::PAYLOAD_TUNER* out)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return readLatch (m_tunerLatch, out);
}

bool QORMidiProcessing::QueryLooperState (QORSysexMsg::PAYLOAD_LOOPER_STATE* out)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return readLatch (m_looperLatch, out);
}

bool QORMidiProcessing::QueryBroadcastKnob (QORSysexMsg::PAYLOAD_BROADCAST_KNOB* out)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return readLatch (m_knobLatch, out);
}

bool QORMidiProcessing::QueryBroadcastModifier (QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER* out)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return readLatch (m_modifierLatch, out);
}

bool QORMidiProcessing::QueryResyncFlag()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return readFlag (m_resyncLatch);
}

// Raised by a status message about SYSEX_EDITOR_DISCONNECT from the connected device, unless that
// message answered the request in flight.
bool QORMidiProcessing::QueryDisconnectEditorFlag()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return readFlag (m_disconnectLatch);
}

// Raised when the device sends SYSEX_QUERY_STATES unasked; one that answers a request is filed
// there and leaves this flag alone.
bool QORMidiProcessing::QueryStatesFlag()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return readFlag (m_statesLatch);
}

void QORMidiProcessing::SetPatchNumExpected (bool expected)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (m_patchNumLatch.lock);
    // The mark is not tied to a particular notice: it waits until a read empties the queue.
    m_patchNumExpected = expected;
}

bool QORMidiProcessing::QueryPatchNum (QORSysexMsg::PAYLOAD_PATCHNUM* out, bool* wasExpected)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (out == nullptr || ! m_patchNumLatch.raised)
        return false;

    const juce::ScopedLock sl (m_patchNumLatch.lock);
    auto& notices = m_patchNumLatch.notices;
    // Calling front() on an empty deque is undefined, so the queue itself is checked under the
    // lock and not just the flag.
    if (notices.empty())
        return false;

    const auto notice = notices.front();
    notices.pop_front();
    *out = notice.record;
    // These belong to the record just returned; a query that returns false leaves them unchanged.
    m_lastPatchNumArrival = notice.arrival;
    m_lastPatchNumArrivalMs = notice.arrivedMs;

    // The mark stands for the notice the program's own request brings, the newest one.
    const bool newest = notices.empty();
    // With the mark set and presets 5 and 6 queued, the first read returns 5 as not expected and
    // the second returns 6 as expected. A null wasExpected still uses up the mark.
    if (wasExpected != nullptr)
        *wasExpected = newest && m_patchNumExpected;
    if (newest)
    {
        // Cleared once the queue is empty; a flag lowered sooner would hide the remaining notices
        // from the next query.
        m_patchNumExpected = false;
        m_patchNumLatch.raised = false;
    }
    return true;
}

// Has to be read before the next successful QueryPatchNum, which replaces the number.
juce::uint64 QORMidiProcessing::LastPatchNumArrival() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    return m_lastPatchNumArrival;
}

juce::uint32 QORMidiProcessing::LastPatchNumArrivalTime() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    return m_lastPatchNumArrivalMs;
}

// False cancels an ignore that no resync has used yet. The lock is the one SetResyncFlag holds
// while it tests the mark and raises the flag, so a change cannot fall between those two steps.
void QORMidiProcessing::SetResyncIgnore (bool ignoreOnce)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (m_resyncLatch.lock);
    m_resyncIgnoreOnce = ignoreOnce;
}
