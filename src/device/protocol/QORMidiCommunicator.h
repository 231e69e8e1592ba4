#pragma once

#include "device/protocol/QORMidiPortLayer.h"

class QORMidiCommunicator;

// Hands every complete message of the input port to its communicator; partial SysEx is not used.
class QORMidiInputCallback : public juce::MidiInputCallback
{
public:
    explicit QORMidiInputCallback (QORMidiCommunicator* owner) : m_owner (owner) {}

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int size, double time) override;

private:
    QORMidiCommunicator* m_owner;
};

// The one MIDI input and output the program talks to the device through, the buffer of received
// messages, the cached device lists and the activity flags. Member of the processing engine.
// Every port operation holds the port lock for its whole duration, taken before any other lock.
class QORMidiCommunicator
{
public:
    // `onIncoming` is called on the MIDI input thread after each received message is buffered.
    explicit QORMidiCommunicator (QORMidiPortLayer& ports, std::function<void()> onIncoming = {});
    ~QORMidiCommunicator();

    bool openMidiIn (const juce::String& name, bool exact);
    bool openMidiOut (const juce::String& name, bool exact);
    bool openMidiIn (int index);
    bool openMidiOut (int index);
    bool closeMidiIn();
    bool closeMidiOut();

    bool GetMidiInDevice (juce::String& name);
    bool GetMidiOutDevice (juce::String& name);

    void SetInputDevices (const juce::StringArray& names);
    void SetOutputDevices (const juce::StringArray& names);
    juce::StringArray GetInputDevices() const;
    juce::StringArray GetOutputDevices() const;

    // The port is open and its device is still in the cached list (exact, case-sensitive).
    bool IsValidInputDevice();
    bool IsValidOutputDevice();

    // Read and clear.
    bool QueryMidiInLED();
    bool QueryMidiOutLED();

    // MIDI input thread.
    bool EnqueueIncomingMessage (const juce::MidiMessage& message);

    // Processing thread: moves every buffered message to the end of `out`.
    bool GetAllRcvdMessages (juce::MidiBuffer& out);
    void sendOutgoingMessage (const juce::MidiMessage* message);

private:
    bool openInputAt (const juce::StringArray& devices, int index);
    bool openOutputAt (const juce::StringArray& devices, int index);

    template <typename Open>
    static bool openByName (const juce::StringArray& devices, const juce::String& name, bool exact, Open&& open);

    QORMidiPortLayer& m_ports;
    const std::function<void()> m_onIncoming;

    std::unique_ptr<QORMidiPortLayer::InputPort> m_input;
    QORMidiInputCallback m_inputCallback { this };
    juce::MidiBuffer m_incoming;
    juce::CriticalSection m_incomingLock;
    std::unique_ptr<QORMidiPortLayer::OutputPort> m_output;
    juce::CriticalSection m_portLock;

    bool m_midiInActivity = false;
    juce::CriticalSection m_midiInActivityLock;
    bool m_midiOutActivity = false;
    juce::CriticalSection m_midiOutActivityLock;

    juce::String m_inputName, m_outputName; // guarded by the port lock

    juce::StringArray m_inputDevices;
    juce::CriticalSection m_inputDevicesLock;
    juce::StringArray m_outputDevices;
    juce::CriticalSection m_outputDevicesLock;

    JUCE_DECLARE_NON_COPYABLE (QORMidiCommunicator)
};
