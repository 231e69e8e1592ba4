#include "library/translator/PresetTranslator.h"

#include "device/protocol/SysexTestSupport.h"
#include "library/translator/PresetDumps.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <thread>

// Rebuilding a preset dump of another model (an exchange preset saved while connected, a bank file of an
// older unit) runs while the engine takes the connected device's notices. The rebuild names its model
// itself, so the engine never sees another model byte meanwhile, and every dump comes out of its model.

namespace
{
    struct ThreadedPresetTranslation : EngineFixture
    {
        // Rebuilds a model-3 preset over and over until stopped; counts the rebuilds and those that came out
        // other than the dump they were made from.
        void translateContinuously()
        {
            const auto source = PresetDumps::presetDump (MODEL_BREKVOX_II, PresetDumps::patternWords (2048));
            translator = std::thread (
                [this, source]
                {
                    const juce::MemoryBlock dump (source.data(), source.size());
                    while (! stop)
                    {
                        PresetTranslator translation;
                        juce::MemoryBlock rebuilt;
                        if (! translation.ParseSysexPatch (dump, MODEL_BREKVOX_II)
                            || ! translation.Translate_To_BrekvoxII() || ! translation.GetConvertedSysexData (rebuilt)
                            || rebuilt != dump)
                            ++wrong;
                        ++rebuilds;
                    }
                });
        }

        ~ThreadedPresetTranslation() override
        {
            stop = true;
            if (translator.joinable())
                translator.join();
        }

        std::thread translator;
        std::atomic<bool> stop { false };
        std::atomic<int> rebuilds { 0 }, wrong { 0 };
    };
} // namespace

TEST_F (ThreadedPresetTranslation, DeviceNoticesArrivingWhileAnotherModelsPresetIsRebuiltAreLatched)
{
    translateContinuously();
    while (rebuilds == 0)
        std::this_thread::yield();

    constexpr int notices = 200;
    const int latched = sendTunerNotices (notices);

    stop = true;
    translator.join();
    EXPECT_EQ (latched, notices);
    EXPECT_GT (rebuilds.load(), 0);
    EXPECT_EQ (wrong.load(), 0);
    EXPECT_EQ (QORSysexMsg::g_deviceId.load(), SimulatedXJ5::model);
}
