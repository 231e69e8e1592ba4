/*
 * Carries MIDI messages between the open ports and the processing engine. An incoming message goes
 * from the input callback into a buffer on the MIDI thread, which then calls onIncoming; the
 * processing thread collects the buffer with GetAllRcvdMessages. Outgoing messages go straight to
 * the open output. Ports are chosen from the cached device lists, so SetInputDevices and
 * SetOutputDevices must have filled these before an opening can succeed.
 */
#include "device/protocol/QORMidiCommunicator.h"

void QORMidiInputCallback::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (m_owner != nullptr)
        m_owner->EnqueueIncomingMessage (message);
}

void QORMidiInputCallback::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) {}

//==============================================================================
QORMidiCommunicator::QORMidiCommunicator (QORMidiPortLayer& ports, std::function<void()> onIncoming)
    : m_ports (ports)
    , m_onIncoming (std::move (onIncoming))
{
}

QORMidiCommunicator::~QORMidiCommunicator()
{
    // The input is closed while the buffer and its lock still exist. Both are declared after
    // m_input and so are destroyed before it; left to the members' own destruction, a late message
    // could reach a buffer already gone.
    closeMidiIn();
    closeMidiOut();
}

// Tries each matching device in list order until one opens, so a busy first match does not end the
// search: without exact, "XJ5" matches "XJ5 A" and then "XJ5 B". If no name matches, open is not
// called and the current port stays as it is.
template <typename Open>
bool QORMidiCommunicator::openByName (const juce::StringArray& devices,
                                      const juce::String& name,
                                      bool exact,
                                      Open&& open)
{
    for (int i = 0; i < devices.size(); ++i)
    {
        const bool matches = exact ? devices[i] == name : devices[i].contains (name);
        if (matches && open (i))
            return true;
    }

    return false;
}

// The list is copied once: a refresh from another thread between the match and the opening would
// otherwise shift the index onto another device.
bool QORMidiCommunicator::openMidiIn (const juce::String& name, bool exact)
{
    const auto devices = GetInputDevices();
    return openByName (devices, name, exact, [&] (int index) { return openInputAt (devices, index); });
}

bool QORMidiCommunicator::openMidiOut (const juce::String& name, bool exact)
{
    const auto devices = GetOutputDevices();
    return openByName (devices, name, exact, [&] (int index) { return openOutputAt (devices, index); });
}

bool QORMidiCommunicator::openMidiIn (int index)
{
    return openInputAt (GetInputDevices(), index);
}

bool QORMidiCommunicator::openMidiOut (int index)
{
    return openOutputAt (GetOutputDevices(), index);
}

bool QORMidiCommunicator::openInputAt (const juce::StringArray& devices, int index)
{
    const juce::ScopedLock sl (m_portLock);
    // Closing comes before the index check, so an index of -1 or a failed opening leaves no port
    // open and no name behind. The port lock is re-entrant, which lets closeMidiIn take it again.
    closeMidiIn();

    if (! juce::isPositiveAndBelow (index, devices.size()))
        return false;

    m_input = m_ports.openInput (devices[index], m_inputCallback);
    if (m_input == nullptr)
        return false;

    // The name is stored only after a successful opening, so it always belongs to the port in
    // m_input.
    m_inputName = devices[index];
    return true;
}

bool QORMidiCommunicator::openOutputAt (const juce::StringArray& devices, int index)
{
    const juce::ScopedLock sl (m_portLock);
    closeMidiOut();

    if (! juce::isPositiveAndBelow (index, devices.size()))
        return false;

    m_output = m_ports.openOutput (devices[index]);
    if (m_output == nullptr)
        return false;

    m_outputName = devices[index];
    return true;
}

bool QORMidiCommunicator::closeMidiIn()
{
    const juce::ScopedLock sl (m_portLock);
    // The name is cleared even if no port was open; the result only tells whether there was one to
    // close.
    m_inputName.clear();

    if (m_input == nullptr)
        return false;

    m_input.reset();
    return true;
}

bool QORMidiCommunicator::closeMidiOut()
{
    const juce::ScopedLock sl (m_portLock);
    m_outputName.clear();

    if (m_output == nullptr)
        return false;

    m_output.reset();
    return true;
}

bool QORMidiCommunicator::GetMidiInDevice (juce::String& name)
{
    const juce::ScopedLock sl (m_portLock);
    // With no port open, the caller's string is left untouched.
    if (m_input == nullptr)
        return false;

    name = m_inputName;
    return true;
}

bool QORMidiCommunicator::GetMidiOutDevice (juce::String& name)
{
    const juce::ScopedLock sl (m_portLock);
    if (m_output == nullptr)
        return false;

    name = m_outputName;
    return true;
}

void QORMidiCommunicator::SetInputDevices (const juce::StringArray& names)
{
    // Only the cached list changes. An open port stays open even if its device is missing from the
    // new list; IsValidInputDevice then reports it.
    const juce::ScopedLock sl (m_inputDevicesLock);
    m_inputDevices = names;
}

void QORMidiCommunicator::SetOutputDevices (const juce::StringArray& names)
{
    const juce::ScopedLock sl (m_outputDevicesLock);
    m_outputDevices = names;
}

juce::StringArray QORMidiCommunicator::GetInputDevices() const
{
    const juce::ScopedLock sl (m_inputDevicesLock);
    return m_inputDevices;
}

juce::StringArray QORMidiCommunicator::GetOutputDevices() const
{
    const juce::ScopedLock sl (m_outputDevicesLock);
    return m_outputDevices;
}

bool QORMidiCommunicator::IsValidInputDevice()
{
    const juce::ScopedLock sl (m_portLock);
    // The list lock is taken inside the port lock here, so code that holds a list lock must not
    // ask for the port lock. With two devices of one name, the port counts as valid while either
    // is listed.
    return m_input != nullptr && GetInputDevices().contains (m_inputName);
}

bool QORMidiCommunicator::IsValidOutputDevice()
{
    const juce::ScopedLock sl (m_portLock);
    return m_output != nullptr && GetOutputDevices().contains (m_outputName);
}

bool QORMidiCommunicator::QueryMidiInLED()
{
    const juce::ScopedLock sl (m_midiInActivityLock);
    // Several messages between two calls give a single true, and the call that gets it takes it
    // from any other caller.
    return std::exchange (m_midiInActivity, false);
}

bool QORMidiCommunicator::QueryMidiOutLED()
{
    const juce::ScopedLock sl (m_midiOutActivityLock);
    return std::exchange (m_midiOutActivity, false);
}

bool QORMidiCommunicator::EnqueueIncomingMessage (const juce::MidiMessage& message)
{
    {
        const juce::ScopedLock sl (m_incomingLock);

        // Every message is stored at position 0, and the buffer places equal positions in order of
        // insertion, so the order of arrival is kept.
        if (! m_incoming.addEvent (message, 0))
            return false;

        const juce::ScopedLock flag (m_midiInActivityLock);
        m_midiInActivity = true;
    }

    // Called after the buffer's lock is released, so a thread woken by it can collect the message
    // at once.
    if (m_onIncoming != nullptr)
        m_onIncoming();

    return true;
}

bool QORMidiCommunicator::GetAllRcvdMessages (juce::MidiBuffer& out)
{
    const juce::ScopedLock sl (m_incomingLock);

    if (! m_incoming.isEmpty())
    {
        // A length of -1 takes everything from position 0 on. The messages land behind those that
        // out already holds at position 0, but ahead of any at a later position.
        out.addEvents (m_incoming, 0, -1, 0);
        m_incoming.clear();
    }

    // The result is true for an empty buffer too, so callers must look into out to see whether
    // anything came.
    return true;
}

void QORMidiCommunicator::sendOutgoingMessage (const juce::MidiMessage* message)
{
    if (message == nullptr)
        return;

    // Held during the whole send, so that another thread cannot close the output in the middle of
    // it. Without an open output the message is dropped and the activity flag stays as it was.
    const juce::ScopedLock sl (m_portLock);
    if (m_output == nullptr)
        return;

    m_output->sendMessageNow (*message);

    const juce::ScopedLock flag (m_midiOutActivityLock);
    m_midiOutActivity = true;
}
