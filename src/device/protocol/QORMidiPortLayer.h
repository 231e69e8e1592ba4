#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The only way the transport reaches MIDI ports: list device names, open an input (with a callback)
// or an output by name, send, close. QORJuceMidiPortLayer is the program's; tests connect the engine
// to in-process peers through a virtual one.
class QORMidiPortLayer
{
public:
    // An open input; deleting it stops and closes it, after which its callback is never called again.
    class InputPort
    {
    public:
        virtual ~InputPort() = default;
    };

    // An open output; deleting it closes it.
    class OutputPort
    {
    public:
        virtual ~OutputPort() = default;
        virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
    };

    virtual ~QORMidiPortLayer() = default;

    virtual juce::StringArray getInputDeviceNames() = 0;
    virtual juce::StringArray getOutputDeviceNames() = 0;

    // The port of the first device listed under `name`, opened (an input also started); null when
    // there is none or it fails to open. The callback gets a null source for a port without a JUCE device.
    virtual std::unique_ptr<InputPort> openInput (const juce::String& name, juce::MidiInputCallback& callback) = 0;
    virtual std::unique_ptr<OutputPort> openOutput (const juce::String& name) = 0;
};
