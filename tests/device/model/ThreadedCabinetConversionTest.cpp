#include "device/model/cabinets/IRUtilities.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <thread>

// Converting a cabinet for another model runs while the engine takes the connected device's notices.
// The conversion names its model itself, so the engine never sees another model byte meanwhile.

namespace
{
    struct ThreadedCabinetConversion : EngineFixture
    {
        // Converts the device's cabinet for `model` over and over until stopped.
        void convertContinuously (juce::uint8 model)
        {
            const auto dump = SimulatedXJ5::cabinetStream (1, SimulatedXJ5::cabinetWords (1));
            QORSysexMsg::PAYLOAD_QUERY_VERSION version;
            version.major = 20;
            version.model = model;

            converter = std::thread (
                [this, dump, version]
                {
                    while (! stop)
                    {
                        juce::MemoryBlock out;
                        if (IR_ConvertToFormat (dump, IR_EXPORT_NONE, 0, version, {}, out))
                            ++conversions;
                    }
                });
        }

        ~ThreadedCabinetConversion() override
        {
            stop = true;
            if (converter.joinable())
                converter.join();
        }

        std::thread converter;
        std::atomic<bool> stop { false };
        std::atomic<int> conversions { 0 };
    };
} // namespace

TEST_F (ThreadedCabinetConversion, DeviceNoticesArrivingWhileAnotherModelsCabinetIsConvertedAreLatched)
{
    convertContinuously (MODEL_BREKVOX_II);
    while (conversions == 0)
        std::this_thread::yield();

    constexpr int notices = 200;
    const int latched = sendTunerNotices (notices);

    stop = true;
    converter.join();
    EXPECT_EQ (latched, notices);
    EXPECT_GT (conversions.load(), 0);
    EXPECT_EQ (QORSysexMsg::g_deviceId.load(), SimulatedXJ5::model);
}
