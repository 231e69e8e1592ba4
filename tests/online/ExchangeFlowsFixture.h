#pragma once

#include "online/flows/ExchangeItemFlows.h"

#include "device/model/settings/GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"

#include "support/EngineFixture.h"
#include "support/Opcodes.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SequencerSteps.h"
#include "support/TempFolder.h"

#include <map>

// The program's sequencer with the paced uploader in the test's hand.
class FlowTestSequencer : public PresetManager
{
public:
    using PresetManager::PresetManager;
    using PresetManager::Uploader;
};

// The exchange window as the flows see it.
struct RecordingFlowView : ExchangeFlowView
{
    void EnableControls (bool enable) override { enabled = enable; }
    void ShowPicker (const ExchangePickerRequest& request) override { pickers.push_back (request); }
    void ShowEasySetup (const EASY_CAB_DATA& record) override { easySetups.push_back (record); }

    bool enabled = true;
    std::vector<ExchangePickerRequest> pickers;
    std::vector<EASY_CAB_DATA> easySetups;
};

// The real engine and sequencer, stepped, against the simulated XJ5, with the flows driven as the window
// drives them: every sequencer code handed on, a tick every 10 ms of the clock. Downloads come from a
// table the test fills.
struct ExchangeFlowsFixture : EngineFixture
{
    struct Item
    {
        juce::MemoryBlock data;
        juce::String fileName;
        juce::String error; // a download that fails says this (empty: nothing was selected)
        bool available = true;
    };

    static constexpr int firstScratchpad = SimulatedXJ5::userCabs;

    ExchangeFlowsFixture()
    {
        manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
        EXPECT_TRUE (manager.QueryDeviceVersion());
        EXPECT_TRUE (settle());
        manager.InitializePresetNames();
        manager.InitializeCabinetArrays();

        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        manager.getVersionInformation (version);
        const QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo { 1, SimulatedXJ5::factoryCabs, SimulatedXJ5::userCabs,
                                                         SimulatedXJ5::scratchCabs };
        flows.SetDevice (version, sysInfo, SimulatedXJ5::displayOffset);
    }

    ~ExchangeFlowsFixture() override { engine.stopProcessing(); }

    // Hands the delivered code on as the window does.
    virtual void deliverChangeCode()
    {
        bool ok = false, begin = false;
        const int code = manager.getChangeCode (&ok, &begin);
        flows.HandleSequencerCode (code, ok, begin);
    }

    void tick()
    {
        if (manager.hasPendingChangeCode())
            deliverChangeCode();

        StepSequencerTick (manager, *this);
    }

    // Runs until the sequencer has had nothing to do long enough for every posted code to arrive.
    bool settle (int maxTicks = 20000)
    {
        for (int i = 0, quiet = 0; i < maxTicks; ++i)
        {
            tick();
            quiet = AnyMachineTriggered (manager) ? 0 : quiet + 1;
            if (quiet == 10)
                return true;
        }
        return false;
    }

    // Nothing runs, the controls are enabled and the sequencer hears the device again.
    void expectEndedCleanly (const char* what)
    {
        EXPECT_TRUE (view.enabled) << what;
        EXPECT_FALSE (flows.IsAnyFlowRunning()) << what;
        EXPECT_TRUE (manager.UpdateFromResync()) << what; // not ignored
        EXPECT_TRUE (settle()) << what;
    }

    int uploadsHeard() const
    {
        return device.receivedCount (Op::patchStart) + device.receivedCount (Op::cabirStart)
               + device.receivedCount (Op::savePatch);
    }

    std::vector<juce::String> alerts() const
    {
        std::vector<juce::String> texts;
        for (const auto& shown : prompt.shown)
            texts.push_back (shown.text);
        return texts;
    }

    // A preset file as the exchange holds it: the device's dump with its word count in the start message.
    static juce::MemoryBlock presetDump (int number, const juce::String& name)
    {
        return presetDump (number, SimulatedXJ5::presetValues (number, name));
    }

    // A dump of `values` whose start announces their count.
    static juce::MemoryBlock presetDump (int number, const std::vector<juce::uint32>& values)
    {
        auto dump = SimulatedXJ5::presetStream (number / 128, number % 128, values);
        auto* bytes = static_cast<juce::uint8*> (dump.getData());
        const int startSize = 12; // F0, identifier, model, opcode, bank, patch, count (2 septets), checksum, F7
        bytes[8] = (juce::uint8) (values.size() & 0x7F);
        bytes[9] = (juce::uint8) ((values.size() >> 7) & 0x7F);
        juce::uint8 checksum = 0;
        for (int i = 0; i < startSize - 2; ++i)
            checksum ^= bytes[i];
        bytes[startSize - 2] = checksum & 0x7F;
        return dump;
    }

    static juce::MemoryBlock cabDump (int cabinet)
    {
        return SimulatedXJ5::cabinetStream (cabinet, SimulatedXJ5::cabinetWords (cabinet));
    }

    ScriptedUserPrompt prompt;
    TempFolder folder;
    GlobalConfiguration settings { "XJ5 MIDI", "XJ5 MIDI", { folder.get(), folder.get(), folder.get() } };
    Xj5EffectManager effects;
    FlowTestSequencer manager { &engine, &effects, nullptr, clock };
    RecordingFlowView view;
    // Replaces the item a download of `type` gives (JUCE's MemoryBlock copy-assignment of an empty
    // block passes a null pointer to memcpy, so items are never copy-assigned).
    void offer (SEARCH_TYPE type, const Item& item)
    {
        items.erase (type);
        items.emplace (type, item);
    }

    std::map<SEARCH_TYPE, Item> items;
    ExchangeItemFlows::Downloader source; // when set, downloads come from here instead of `items`
    int downloads = 0;
    ExchangeItemFlows flows { manager,
                              [this] (
                                  SEARCH_TYPE type, juce::MemoryBlock& data, juce::String& name, juce::String& error)
                              {
                                  ++downloads;
                                  if (source != nullptr)
                                      return source (type, data, name, error);
                                  const auto& item = items[type];
                                  name = item.fileName;
                                  error = item.error;
                                  data.replaceAll (item.data.getData(), item.data.getSize());
                                  return item.available && item.error.isEmpty();
                              },
                              view, &settings };
};
