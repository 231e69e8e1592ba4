#pragma once

#include "device/model/effects/EffectManager.h"
#include "device/sequencing/DeviceManager.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

// The manager with the derived class's two duties recorded, and its queue and caches opened for tests.
class TestDeviceManager : public DeviceManager
{
public:
    using DeviceManager::DeviceManager;

    void AmpBlockWasInserted() override { ++ampInsertions; }
    bool ProcessMessage (QORMidiMessage*) override { return false; }

    size_t queued() const { return m_completionQueue.size(); }
    const QORSysexMsg::PAYLOAD_GET_PARAM_INFO& paramInfoCache() const { return m_paramInfo; }
    const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysInfo() const { return m_sysInfo; }

    // Files `replies` under a request of `sent` and queues it as the engine would leave it.
    QORMidiMessage*
    completed (const juce::MidiMessage& sent, const std::vector<juce::MidiMessage>& replies, juce::uint32 flags = 0)
    {
        auto* request = new QORMidiMessage (3000);
        request->setMidiMessage (sent);
        request->m_expectedReplyCount = (juce::int32) replies.size();
        for (const auto& reply : replies)
            request->receivedMessage (reply);
        request->SetMessageState (eQORMsgState_Complete);
        request->m_requesterFlags = flags;
        m_completionQueue.push_back (request);
        return request;
    }

    int ampInsertions = 0;
};

// A stepped engine, the simulated XJ5 and a manager wired to them, with the effect model and a
// settings store in a temporary folder.
struct DeviceManagerFixture : EngineFixture
{
    DeviceManagerFixture()
    {
        GlobalConfiguration::FOLDERS folders;
        folders.settings = folders.documents = folders.home = temp.get();
        settings = std::make_unique<GlobalConfiguration> ("XJ5 MIDI", "XJ5 MIDI", folders);
        manager = std::make_unique<TestDeviceManager> (&engine, &effects, settings.get());
    }

    // The engine lets go of every request before the manager deletes the ones it still queues.
    ~DeviceManagerFixture() override
    {
        engine.stopProcessing();
        manager.reset();
    }

    // Alternates engine passes and completion-queue steps until the queue is empty (bounded).
    bool settle (int maxSteps = 2000)
    {
        for (int i = 0; i < maxSteps && manager->queued() > 0; ++i)
        {
            pass();
            manager->ProcessCompletedMessages();
        }
        return manager->queued() == 0;
    }

    // Lets the request in flight time out and retires it.
    void timeOut()
    {
        pass();
        clock.advance (3001);
        pass();
        manager->ProcessCompletedMessages();
    }

    // Version and system information, as the sequencer asks for them after connecting.
    void identify()
    {
        manager->SendQueryVersion (0, SimulatedXJ5::model);
        manager->SendGetSysInfo (0);
        ASSERT_TRUE (settle());
    }

    TempFolder temp;
    EffectManager effects;
    std::unique_ptr<GlobalConfiguration> settings;
    std::unique_ptr<TestDeviceManager> manager;
};
