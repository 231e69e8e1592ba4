/*
 * Lists the platform's MIDI ports by name and opens them as objects that own the framework's
 * devices. Opening reads the current device list, turns the name into an identifier and returns
 * the wrapped port, or null if either step fails. An input delivers messages from the construction
 * of its wrapper until its destruction.
 */
#include "device/protocol/QORJuceMidiPortLayer.h"

#if JUCE_LINUX
#include <alsa/asoundlib.h>
#endif

#include <mutex>

namespace
{
#if JUCE_LINUX
    // ALSA prints every failed open of its sequencer to stderr, and the device list is read every two seconds
    // and the ports retried every second: a machine without MIDI would print forever. A missing sequencer is
    // an ordinary state here (no ports listed, the program stays disconnected), so its messages are dropped.
    void ignoreAlsaError (const char*, int, const char*, int, const char*, ...) {}
#endif
    juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        juce::StringArray names;
        for (const auto& device : devices)
            names.add (device.name);

        return names;
    }

    // The first device with exactly this name wins, so of two devices with equal names only the
    // first can be opened. An empty result means that none matched.
    juce::String identifierOf (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& name)
    {
        for (const auto& device : devices)
            if (device.name == name)
                return device.identifier;

        return {};
    }

    class JuceInputPort final : public QORMidiPortLayer::InputPort
    {
    public:
        explicit JuceInputPort (std::unique_ptr<juce::MidiInput> input) : m_input (std::move (input))
        {
            // An opened input stays silent until it is started. The pointer is used at once, so it
            // must not be null; openInput checks that before it builds the port.
            m_input->start();
        }

        ~JuceInputPort() override { m_input->stop(); }

    private:
        std::unique_ptr<juce::MidiInput> m_input;
    };

    class JuceOutputPort final : public QORMidiPortLayer::OutputPort
    {
    public:
        explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> output) : m_output (std::move (output)) {}
        void sendMessageNow (const juce::MidiMessage& message) override { m_output->sendMessageNow (message); }

    private:
        std::unique_ptr<juce::MidiOutput> m_output;
    };
} // namespace

juce::StringArray QORJuceMidiPortLayer::getInputDeviceNames()
{
    return namesOf (juce::MidiInput::getAvailableDevices());
}

juce::StringArray QORJuceMidiPortLayer::getOutputDeviceNames()
{
    return namesOf (juce::MidiOutput::getAvailableDevices());
}

std::unique_ptr<QORMidiPortLayer::InputPort> QORJuceMidiPortLayer::openInput (const juce::String& name,
                                                                              juce::MidiInputCallback& callback)
{
    // The list is read afresh, so a device unplugged since its name was listed gives null here.
    const auto identifier = identifierOf (juce::MidiInput::getAvailableDevices(), name);
    if (identifier.isEmpty())
        return nullptr;

    // The device keeps the callback's address, so the callback must outlive the returned port.
    auto input = juce::MidiInput::openDevice (identifier, &callback);
    if (input == nullptr)
        return nullptr;

    return std::make_unique<JuceInputPort> (std::move (input));
}

std::unique_ptr<QORMidiPortLayer::OutputPort> QORJuceMidiPortLayer::openOutput (const juce::String& name)
{
    const auto identifier = identifierOf (juce::MidiOutput::getAvailableDevices(), name);
    if (identifier.isEmpty())
        return nullptr;

    auto output = juce::MidiOutput::openDevice (identifier);
    if (output == nullptr)
        return nullptr;

    return std::make_unique<JuceOutputPort> (std::move (output));
}

QORJuceMidiPortLayer::QORJuceMidiPortLayer()
{
#if JUCE_LINUX
    // The handler is global to the ALSA library, so one installation serves every instance of this
    // class.
    static std::once_flag silenced;
    std::call_once (silenced, [] { snd_lib_error_set_handler (ignoreAlsaError); });
#endif
}

QORJuceMidiPortLayer& QORJuceMidiPortLayer::shared()
{
    // Built on the first call, so the constructor has run before the shared layer lists or opens a
    // port.
    static QORJuceMidiPortLayer layer;
    return layer;
}
