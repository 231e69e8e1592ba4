#pragma once

#include "device/protocol/QORMidiPortLayer.h"

#include <map>
#include <vector>

// In-process MIDI devices for tests. Each device shows up as an input and an output of the same name;
// what the program sends on the output goes to the device's peer, and the peer (or the test) sends to
// the program's open input with sendToProgram. Devices can be removed and added again (the ports opened
// before stay dead, as with a real unplugged device) and can refuse to open.
class VirtualMidiPorts final : public QORMidiPortLayer
{
public:
    // The far end of a device. It must outlive the device entry and any open port of it; it is called
    // without any lock of this class held, on the thread that sends.
    class Peer
    {
    public:
        virtual ~Peer() = default;
        virtual void receivedFromProgram (const juce::MidiMessage& message) = 0;
    };

    VirtualMidiPorts() = default;
    ~VirtualMidiPorts() override;

    void addDevice (const juce::String& name, Peer* peer = nullptr);
    void removeDevice (const juce::String& name);
    void setOpenFails (const juce::String& name, bool fails);

    // Delivers to the program's open, live input of that device; false when there is none.
    bool sendToProgram (const juce::String& name, const juce::MidiMessage& message);

    // Messages the program sent to devices that have no peer, in order.
    std::vector<juce::MidiMessage> takeSentWithoutPeer();

    juce::StringArray getInputDeviceNames() override;
    juce::StringArray getOutputDeviceNames() override;
    std::unique_ptr<InputPort> openInput (const juce::String& name, juce::MidiInputCallback& callback) override;
    std::unique_ptr<OutputPort> openOutput (const juce::String& name) override;

private:
    class VirtualInput;
    class VirtualOutput;

    struct Device
    {
        Peer* peer = nullptr;
        int generation = 0;
        bool openFails = false;
    };

    struct OpenInput
    {
        juce::String name;
        int generation;
        juce::MidiInputCallback* callback;
    };

    bool isLive (const juce::String& name, int generation) const;
    void send (const juce::String& name, int generation, const juce::MidiMessage& message);
    void closeInput (const VirtualInput* input);

    juce::CriticalSection m_lock;
    juce::StringArray m_order; // device names in the order they were added
    std::map<juce::String, Device> m_devices;
    std::map<const VirtualInput*, OpenInput> m_inputs;
    std::vector<juce::MidiMessage> m_sentWithoutPeer;
    int m_nextGeneration = 1;
};
