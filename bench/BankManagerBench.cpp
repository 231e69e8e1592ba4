/*
 * Measures one copy of all preset slots from the request to the moment the bank engine reports it
 * ready. Session wires the simulated device, the MIDI engine, the sequencer and the bank engine
 * together and identifies the device before anything is timed. From then on the heartbeat drives
 * the run: the codes it hands to onCode go on to the bank engine, whose onOperationReady sets the
 * flag the benchmark waits for. The counters come from readings taken before and after the copy.
 */
#include "BenchHeartbeat.h"
#include "SimulatorConnection.h"
#include "device/model/prompts/UserPrompt.h"
#include "library/bank/BankManagerEngine.h"
#include "support/SimulatedXJ5.h"

#include <benchmark/benchmark.h>

#include <chrono>

// Brek-Manage reading every preset slot of the device (Select All, Copy), with the sequencer ticked as the
// main window ticks it (every 10 ms, and at once when the sequencer asks) and the engine on its own
// thread, against the simulated XJ5 answering at once plus 1 ms per reply message, the pace of a USB-MIDI
// link.
//
// The device's own reply time is the sum of those delays; the walk's overhead is the wall time beyond it.

namespace
{
    constexpr int msPerReplyMessage = 1;
    constexpr int slotCount = SimulatedXJ5::presetCount;
    constexpr int versionEndCode = 9;

    // OK to every question, silently.
    class QuietPrompt : public UserPrompt
    {
    public:
        QuietPrompt() : previous (UserPrompt::install (this)) {}
        ~QuietPrompt() override { UserPrompt::install (previous); }

        // Counted rather than shown: a single alert makes the benchmark report an error at the
        // end.
        void ShowAlert (Icon, const juce::String&, const juce::String&, const juce::String&) override { ++alerts; }
        bool
        AskOkCancel (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override
        {
            return true;
        }
        void SetWaitCursor (bool) override {}

        int alerts = 0;

    private:
        UserPrompt* previous;
    };

    struct Cells : BankManagerCells
    {
        int GetCellCount() const override { return slotCount; }
        bool GetCellText (int slot, juce::String& number, juce::String& name) const override
        {
            // Eight slots to a bank, both numbers from 1: slot 7 gives "1-8" and slot 8 gives
            // "2-1".
            number = juce::String (slot / 8 + 1) + "-" + juce::String (slot % 8 + 1);
            name = {};
            return true;
        }
        bool CanDragAndDrop (int) const override { return true; }
        void SetCellModified (int, CELL_MODIFICATION) override {}
        void DeselectAllCells() override {}
    };

    struct Session
    {
        Session()
        {
            ConnectToSimulator (engine, device);
            manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });

            // Set before the version query, because the wait below ends early only through the
            // flag set here.
            heartbeat.onCode = [this] (int code, bool ok, bool begin)
            {
                // Stays true once set; the begin code of the same number, or a failed end, does
                // not count.
                identified = identified || (code == versionEndCode && ok && ! begin);
                bank.HandleSequencerCode (code, ok, begin);
            };
            manager.QueryDeviceVersion();
            BenchHeartbeat::runUntil ([this] { return identified; }, 10000);
            manager.InitializePresetNames();

            model.Initialize (BANK_TYPE_PRESETS, slotCount);
            bank.Open();
            bank.onOperationReady = [this] (PENDING_OPERATION) { copied = true; };
            // Comes last, so the version query above is answered without this delay.
            device.setReplyPacing (msPerReplyMessage);
        }

        // The engine lets go of its requests before the sequencer deletes them.
        ~Session() { engine.stopProcessing(); }

        // The order of the members matters: each is built after those it refers to and destroyed
        // before them. The heartbeat goes before the bank engine that its callback uses, and the
        // prompt outlives them all.
        QuietPrompt prompt;
        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        QORMidiProcessing engine { ports, QORMillisecondClock::system() };
        Xj5EffectManager effects;
        PresetManager manager { &engine, &effects, nullptr };
        BankManager model;
        Cells cells;
        BankManagerEngine bank { model, cells, &manager, nullptr };
        BenchHeartbeat heartbeat { engine, manager, BenchHeartbeat::Ticks::early };
        bool identified = false;
        bool copied = false;
    };
} // namespace

static void BM_ReadEveryPresetSlotForACopy (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        juce::Array<int> all;
        for (int slot = 0; slot < slotCount; ++slot)
            all.add (slot);
        // The set-up has already sent messages and ticked, so the counts start from here.
        const auto heardBefore = session->device.received().size();
        const int ticksBefore = session->heartbeat.ticks, earlyBefore = session->heartbeat.earlyTicks;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        session->bank.RecordOperation (PENDING_COPY, all, -1);
        BenchHeartbeat::runUntil ([&] { return session->copied; }, 1000000);
        const auto wallMs =
            std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        // The ready flag alone does not show that each slot holds data, so the stored blocks are
        // counted too.
        int stored = 0;
        for (int slot = 0; slot < slotCount; ++slot)
            stored += session->model.HasMemoryBlock (slot) ? 1 : 0;
        if (! session->copied || stored != slotCount || session->prompt.alerts != 0)
            state.SkipWithError ("not every slot was read");

        // Needs no earlier reading, since the pace is set only at the end of the set-up.
        const double deviceMs = (double) session->device.pacedMilliseconds();
        const int ticks = session->heartbeat.ticks - ticksBefore;
        state.counters["wall_ms"] = wallMs;
        state.counters["device_reply_ms"] = deviceMs;
        // With 1200 ms of wall time and 1000 ms of device time this gives 20.
        state.counters["overhead_pct"] = 100.0 * (wallMs - deviceMs) / deviceMs;
        state.counters["ticks"] = ticks;
        state.counters["early_ticks"] = session->heartbeat.earlyTicks - earlyBefore;
        state.counters["ticks_per_slot"] = (double) ticks / slotCount;
        state.counters["wall_ms_per_slot"] = wallMs / slotCount;
        state.counters["device_ms_per_slot"] = deviceMs / slotCount;
        state.counters["requests_per_slot"] = (double) (session->device.received().size() - heardBefore) / slotCount;
        // Destroyed while the timer is paused, which keeps the teardown out of the result.
        session.reset();
        state.ResumeTiming();
    }
}
// Real time, because the main thread's CPU time would leave out the waits for replies.
BENCHMARK (BM_ReadEveryPresetSlotForACopy)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
