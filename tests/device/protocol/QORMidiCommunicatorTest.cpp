/*
 * Drives the communicator through virtual MIDI ports: device lists are handed in, ports are opened
 * by name or index, and traffic runs both ways. The communicator searches the lists it was given,
 * so a test can make them disagree with the ports. Received messages wait until GetAllRcvdMessages
 * takes them, and the activity flags clear when read. The last test turns to the JUCE port layer.
 */
#include "device/protocol/QORMidiCommunicator.h"
#include "device/protocol/QORJuceMidiPortLayer.h"
#include "support/VirtualMidiPorts.h"

#include <gtest/gtest.h>

namespace
{
    struct CommunicatorFixture : ::testing::Test
    {
        // The list order fixes the indexes used below: 0 is "Other", 1 is "XJ5 MIDI 1" and 2 is
        // "XJ5 MIDI 2".
        CommunicatorFixture()
        {
            for (auto* name : { "Other", "XJ5 MIDI 1", "XJ5 MIDI 2" })
                ports.addDevice (name);

            communicator.SetInputDevices (ports.getInputDeviceNames());
            communicator.SetOutputDevices (ports.getOutputDeviceNames());
        }

        // GetMidiInDevice reports false when no port is open, and the marker stands for that.
        juce::String openInputName()
        {
            juce::String name;
            return communicator.GetMidiInDevice (name) ? name : juce::String ("<closed>");
        }

        // Declared before the communicator, which is built on it: members are constructed in this
        // order and destroyed in reverse.
        VirtualMidiPorts ports;
        QORMidiCommunicator communicator { ports };
    };
} // namespace

TEST_F (CommunicatorFixture, OpeningByPartOfANameTakesTheFirstDeviceThatOpens)
{
    EXPECT_FALSE (communicator.openMidiIn ("XJ5 MIDI", true));
    EXPECT_EQ (openInputName(), "<closed>");

    EXPECT_TRUE (communicator.openMidiIn ("XJ5 MIDI", false));
    EXPECT_EQ (openInputName(), "XJ5 MIDI 1");

    ports.setOpenFails ("XJ5 MIDI 1", true);
    EXPECT_TRUE (communicator.openMidiIn ("XJ5 MIDI", false));
    EXPECT_EQ (openInputName(), "XJ5 MIDI 2");

    EXPECT_FALSE (communicator.openMidiIn ("xj5", false)); // case-sensitive, no match: port kept
    EXPECT_EQ (openInputName(), "XJ5 MIDI 2");
}

TEST (QORMidiCommunicator, OpeningByNameOpensTheDeviceThatMatchedWhenTheListChangesMeanwhile)
{
    // Forwards to virtual ports; the first open attempt fails while a list refresh lands.
    struct RefreshDuringOpen final : QORMidiPortLayer
    {
        juce::StringArray getInputDeviceNames() override { return ports.getInputDeviceNames(); }
        juce::StringArray getOutputDeviceNames() override { return ports.getOutputDeviceNames(); }

        std::unique_ptr<InputPort> openInput (const juce::String& name, juce::MidiInputCallback& callback) override
        {
            // std::exchange clears the flag as it reads it, so only the first attempt fails and
            // the next one reaches the virtual ports.
            if (std::exchange (refreshOnNextOpen, false))
            {
                // Index 2 was "XJ5 MIDI 2" when the search began and is "Synth" from here on. A
                // search that went on by index would open the wrong device.
                communicator->SetInputDevices ({ "Other", "XJ5 MIDI 2", "Synth" });
                return nullptr;
            }
            return ports.openInput (name, callback);
        }

        std::unique_ptr<OutputPort> openOutput (const juce::String& name) override { return ports.openOutput (name); }

        VirtualMidiPorts ports;
        QORMidiCommunicator* communicator = nullptr;
        bool refreshOnNextOpen = true;
    };

    RefreshDuringOpen layer;
    // "Synth" is added too, so a wrong choice would open and be caught by the name check below.
    for (auto* name : { "Other", "XJ5 MIDI 1", "XJ5 MIDI 2", "Synth" })
        layer.ports.addDevice (name);

    QORMidiCommunicator communicator (layer);
    // The layer has to exist before the communicator, so the pointer back is filled in afterwards,
    // but before the first open.
    layer.communicator = &communicator;
    communicator.SetInputDevices ({ "Other", "XJ5 MIDI 1", "XJ5 MIDI 2" });

    ASSERT_TRUE (communicator.openMidiIn ("XJ5 MIDI", false));
    juce::String name;
    ASSERT_TRUE (communicator.GetMidiInDevice (name));
    EXPECT_EQ (name, "XJ5 MIDI 2");
    communicator.closeMidiIn();
}

TEST_F (CommunicatorFixture, OpeningByAnIndexOutsideTheListClosesThePort)
{
    ASSERT_TRUE (communicator.openMidiOut (1));
    // Three devices are listed, so 5 is out of range. Unlike a failed search by name in
    // openMidiIn, this closes the port opened above.
    EXPECT_FALSE (communicator.openMidiOut (5));

    juce::String name = "unchanged";
    EXPECT_FALSE (communicator.GetMidiOutDevice (name));
    EXPECT_EQ (name, "unchanged");
}

TEST_F (CommunicatorFixture, NothingOpensBeforeTheDeviceListsAreHandedIn)
{
    // The virtual ports have devices, but this communicator was never given a list and does not
    // fetch one itself.
    QORMidiCommunicator fresh (ports);
    EXPECT_FALSE (fresh.openMidiIn ("XJ5 MIDI 1", true));
    EXPECT_FALSE (fresh.openMidiOut (0));
}

TEST_F (CommunicatorFixture, APortIsValidOnlyWhileOpenAndStillListed)
{
    EXPECT_FALSE (communicator.IsValidInputDevice());

    ASSERT_TRUE (communicator.openMidiIn ("XJ5 MIDI 2", true));
    EXPECT_TRUE (communicator.IsValidInputDevice());

    // Validity follows the list: the test closes nothing, yet losing the name is enough.
    communicator.SetInputDevices ({ "Other", "XJ5 MIDI 1" });
    EXPECT_FALSE (communicator.IsValidInputDevice());

    communicator.SetInputDevices ({ "xj5 midi 2" });
    EXPECT_FALSE (communicator.IsValidInputDevice());
}

TEST_F (CommunicatorFixture, ReceivedMessagesComeOutOnceInArrivalOrder)
{
    ASSERT_TRUE (communicator.openMidiIn (1));
    ports.sendToProgram ("XJ5 MIDI 1", juce::MidiMessage::controllerEvent (1, 7, 1));
    ports.sendToProgram ("XJ5 MIDI 1", juce::MidiMessage::controllerEvent (1, 7, 2));

    juce::MidiBuffer out;
    // An event already in the buffer shows that received messages are added after it and that the
    // buffer is not cleared.
    out.addEvent (juce::MidiMessage::controllerEvent (1, 7, 0), 0);
    EXPECT_TRUE (communicator.GetAllRcvdMessages (out));

    std::vector<int> values;
    for (const auto metadata : out)
        values.push_back (metadata.getMessage().getControllerValue());
    EXPECT_EQ (values, (std::vector<int> { 0, 1, 2 }));

    juce::MidiBuffer again;
    communicator.GetAllRcvdMessages (again);
    EXPECT_TRUE (again.isEmpty());
}

TEST_F (CommunicatorFixture, ActivityFlagsReadTrueOnceAfterTraffic)
{
    ASSERT_TRUE (communicator.openMidiIn (1));
    ASSERT_TRUE (communicator.openMidiOut (1));
    EXPECT_FALSE (communicator.QueryMidiInLED());
    EXPECT_FALSE (communicator.QueryMidiOutLED());

    // Two messages still give a single true: the flag records that there was traffic, not how
    // much.
    ports.sendToProgram ("XJ5 MIDI 1", juce::MidiMessage::controllerEvent (1, 7, 1));
    ports.sendToProgram ("XJ5 MIDI 1", juce::MidiMessage::controllerEvent (1, 7, 2));
    EXPECT_TRUE (communicator.QueryMidiInLED());
    EXPECT_FALSE (communicator.QueryMidiInLED());

    const auto message = juce::MidiMessage::controllerEvent (1, 7, 3);
    communicator.sendOutgoingMessage (&message);
    // Null is ignored, so only one message is found sent below.
    communicator.sendOutgoingMessage (nullptr);
    EXPECT_TRUE (communicator.QueryMidiOutLED());
    EXPECT_FALSE (communicator.QueryMidiOutLED());
    EXPECT_EQ (ports.takeSentWithoutPeer().size(), 1u);
}

TEST_F (CommunicatorFixture, ClosingAPortThatIsNotOpenReportsFalse)
{
    EXPECT_FALSE (communicator.closeMidiIn());
    EXPECT_FALSE (communicator.closeMidiOut());

    ASSERT_TRUE (communicator.openMidiIn (0));
    EXPECT_TRUE (communicator.closeMidiIn());
    EXPECT_FALSE (communicator.closeMidiIn());
}

TEST_F (CommunicatorFixture, AClosedInputReceivesNothingMore)
{
    ASSERT_TRUE (communicator.openMidiIn (1));
    communicator.closeMidiIn();
    EXPECT_FALSE (ports.sendToProgram ("XJ5 MIDI 1", juce::MidiMessage::controllerEvent (1, 7, 1)));

    juce::MidiBuffer out;
    communicator.GetAllRcvdMessages (out);
    EXPECT_TRUE (out.isEmpty());
}

TEST (QORJuceMidiPortLayer, OpensNothingForADeviceThatIsNotListed)
{
    auto& ports = QORJuceMidiPortLayer::shared();
    // openInput takes its callback by reference, so even an attempt expected to fail needs an
    // object.
    struct NoCallback : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    } callback;

    const juce::String missing = "No Such XJ5 Port";
    EXPECT_FALSE (ports.getInputDeviceNames().contains (missing));
    EXPECT_EQ (ports.openInput (missing, callback), nullptr);
    EXPECT_EQ (ports.openOutput (missing), nullptr);
}
