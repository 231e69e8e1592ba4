/*
 * Simulates MIDI devices by tying every open port to a device entry through a generation number. A
 * port takes the entry's number when it is opened, and messages pass only while the entry of that
 * name still has that number. Output goes to the device's peer or, without one, into a list the
 * test collects; input goes to the callback given at opening. One lock guards the device table,
 * the open inputs and that list.
 */
#include "support/VirtualMidiPorts.h"

// Holds nothing but its owner: name, generation and callback sit in m_inputs under this object's
// address until the destructor erases them.
class VirtualMidiPorts::VirtualInput final : public QORMidiPortLayer::InputPort
{
public:
    explicit VirtualInput (VirtualMidiPorts& owner) : m_owner (owner) {}
    ~VirtualInput() override { m_owner.closeInput (this); }

private:
    VirtualMidiPorts& m_owner;
};

class VirtualMidiPorts::VirtualOutput final : public QORMidiPortLayer::OutputPort
{
public:
    VirtualOutput (VirtualMidiPorts& owner, juce::String name, int generation)
        : m_owner (owner)
        , m_name (std::move (name))
        , m_generation (generation)
    {
    }

    void sendMessageNow (const juce::MidiMessage& message) override { m_owner.send (m_name, m_generation, message); }

private:
    VirtualMidiPorts& m_owner;
    const juce::String m_name;
    const int m_generation;
};

VirtualMidiPorts::~VirtualMidiPorts()
{
    jassert (m_inputs.empty()); // ports must be closed before their layer goes
}

void VirtualMidiPorts::addDevice (const juce::String& name, Peer* peer)
{
    const juce::ScopedLock sl (m_lock);
    m_order.addIfNotAlreadyThere (name);
    // Adding a name again replaces its entry under a new number, even without a removal between.
    // If the entry had 1 and now gets 2, ports opened at 1 stay dead, while the name keeps its
    // place in m_order.
    m_devices[name] = Device { peer, m_nextGeneration++, false };
}

void VirtualMidiPorts::removeDevice (const juce::String& name)
{
    const juce::ScopedLock sl (m_lock);
    m_order.removeString (name);
    m_devices.erase (name);
}

void VirtualMidiPorts::setOpenFails (const juce::String& name, bool fails)
{
    const juce::ScopedLock sl (m_lock);
    if (auto found = m_devices.find (name); found != m_devices.end())
        found->second.openFails = fails;
}

// Takes no lock itself; both callers already hold m_lock.
bool VirtualMidiPorts::isLive (const juce::String& name, int generation) const
{
    const auto found = m_devices.find (name);
    return found != m_devices.end() && found->second.generation == generation;
}

bool VirtualMidiPorts::sendToProgram (const juce::String& name, const juce::MidiMessage& message)
{
    // Delivered under the lock, so an input being closed never sees a call after its destruction.
    const juce::ScopedLock sl (m_lock);
    bool delivered = false;

    for (auto& [port, input] : m_inputs)
    {
        if (input.name == name && isLive (input.name, input.generation))
        {
            input.callback->handleIncomingMidiMessage (nullptr, message);
            delivered = true;
        }
    }

    return delivered;
}

std::vector<juce::MidiMessage> VirtualMidiPorts::takeSentWithoutPeer()
{
    const juce::ScopedLock sl (m_lock);
    // The list is left empty, so the next call returns only what was sent since.
    return std::exchange (m_sentWithoutPeer, {});
}

void VirtualMidiPorts::send (const juce::String& name, int generation, const juce::MidiMessage& message)
{
    Peer* peer = nullptr;
    {
        const juce::ScopedLock sl (m_lock);
        if (! isLive (name, generation))
            return;

        // isLive has just found the name, so the lookup cannot insert an entry. The pointer is
        // copied here because the peer is called after the lock is released.
        peer = m_devices[name].peer;
        if (peer == nullptr)
        {
            m_sentWithoutPeer.push_back (message);
            return;
        }
    }

    peer->receivedFromProgram (message);
}

void VirtualMidiPorts::closeInput (const VirtualInput* input)
{
    const juce::ScopedLock sl (m_lock);
    m_inputs.erase (input);
}

juce::StringArray VirtualMidiPorts::getInputDeviceNames()
{
    const juce::ScopedLock sl (m_lock);
    return m_order;
}

juce::StringArray VirtualMidiPorts::getOutputDeviceNames()
{
    return getInputDeviceNames();
}

std::unique_ptr<QORMidiPortLayer::InputPort> VirtualMidiPorts::openInput (const juce::String& name,
                                                                          juce::MidiInputCallback& callback)
{
    const juce::ScopedLock sl (m_lock);
    const auto found = m_devices.find (name);
    // An unknown name and a device set to refuse look the same to the caller: a null port.
    if (found == m_devices.end() || found->second.openFails)
        return nullptr;

    auto port = std::make_unique<VirtualInput> (*this);
    m_inputs[port.get()] = OpenInput { name, found->second.generation, &callback };
    return port;
}

std::unique_ptr<QORMidiPortLayer::OutputPort> VirtualMidiPorts::openOutput (const juce::String& name)
{
    const juce::ScopedLock sl (m_lock);
    const auto found = m_devices.find (name);
    if (found == m_devices.end() || found->second.openFails)
        return nullptr;

    return std::make_unique<VirtualOutput> (*this, name, found->second.generation);
}
