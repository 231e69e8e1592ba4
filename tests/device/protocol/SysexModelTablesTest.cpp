/*
 * Checks the device rules that hang on a model number and, for some of them, on the firmware
 * version. Rows of expected values drive the preset, cab and compatibility checks, and the model
 * numbers are streamed into the failure text so that a bad row can be found. The helper at the top
 * builds the version reply that the firmware-dependent functions take.
 */
#include "SysexTestSupport.h"

#include "device/protocol/SysexUtilities.h"

using M = QORSysexMsg;

namespace
{
    // Minor counts hundredths, so major 15 with minor 3 gives 15.03.
    M::PAYLOAD_QUERY_VERSION version (juce::uint8 model, juce::uint32 major, juce::uint32 minor)
    {
        M::PAYLOAD_QUERY_VERSION v;
        v.model = model;
        v.major = major;
        v.minor = minor;
        v.version = (float) minor / 100.0f + (float) major;
        return v;
    }
} // namespace

TEST (SysexModelTables, PresetAndCabinetCountsFollowModelAndFirmware)
{
    M::PAYLOAD_GET_SYSINFO info;
    info.userCabCount = 128;

    const struct
    {
        juce::uint8 model;
        juce::uint32 major, minor;
        // Models 4, 9 and 42 expect -1, not 0, for presets and stream messages. cabsWithout is the
        // answer when there is no system info: model 3 gives 100 either way at 19.00, but at 21.00
        // it takes 128 from the info and falls to 0 without it.
        int presets, streamMessages, cabsWithInfo, cabsWithout;
        bool irs;
    } cases[] = {
        { 8, 6, 0, 512, 66, 128, 512, true },  { 3, 19, 0, 384, 34, 100, 100, true },
        { 3, 21, 0, 384, 34, 128, 0, true },   { 6, 15, 3, 512, 66, 512, 512, true },
        { 7, 15, 4, 768, 66, 512, 512, true }, { 6, 22, 0, 768, 66, 128, 0, true },
        { 5, 1, 0, 128, 34, 0, 0, false },     { 10, 1, 0, 128, 34, 0, 0, false },
        { 4, 1, 0, -1, -1, 0, 0, false },      { 9, 1, 0, -1, -1, 0, 0, false },
        { 42, 1, 0, -1, -1, 0, 0, false },
    };

    for (const auto& c : cases)
    {
        const auto v = version (c.model, c.major, c.minor);
        EXPECT_EQ (GetDevicePresetCount (v), c.presets) << (int) c.model;
        // The message count takes the model alone: model 6 keeps 66 while its presets grow from
        // 512 at 15.03 to 768 at 22.00.
        EXPECT_EQ (CalculatePatchSysexCount (c.model), c.streamMessages) << (int) c.model;
        EXPECT_EQ (GetUserCabCount (v, &info), c.cabsWithInfo) << (int) c.model;
        EXPECT_EQ (GetUserCabCount (v, nullptr), c.cabsWithout) << (int) c.model;
        EXPECT_EQ (GetScratchPadOffset (v, &info), c.cabsWithInfo) << (int) c.model;
        EXPECT_EQ (HasCabIRs (c.model), c.irs) << (int) c.model;
    }

    EXPECT_EQ (CalculateCabSysexCount(), 66);
}

TEST (SysexModelTables, PresetNumbersSplitIntoBankAndPatch)
{
    unsigned bank = 99, patch = 99;
    // 300 is 2 * 128 + 44, hence bank 2 and patch 44.
    ASSERT_TRUE (ConvertPresetNumToBankPatch (300, bank, patch));
    EXPECT_EQ (bank, 2u);
    EXPECT_EQ (patch, 44u);

    // A refused number leaves the earlier result in place.
    EXPECT_FALSE (ConvertPresetNumToBankPatch (-1, bank, patch));
    EXPECT_EQ (bank, 2u);
}

TEST (SysexModelTables, CompatibilityRules)
{
    const struct
    {
        juce::uint8 device, file;
        bool presets, presetConversion, cabs, cabConversion;
    } cases[] = {
        { 8, 8, true, false, true, false },  { 8, 6, false, false, true, true },   { 6, 7, true, true, true, true },
        { 7, 3, true, true, true, true },    { 3, 6, false, false, true, true },   { 5, 10, true, true, false, false },
        { 10, 5, true, true, false, false }, { 8, 5, false, false, false, false },
    };

    for (const auto& c : cases)
    {
        // Starts true so that an expected false proves the function wrote the flag. It is set
        // again below because the first call may have cleared it.
        bool conversion = true;
        EXPECT_EQ (ArePresetsCompatible (c.device, c.file, conversion), c.presets)
            << (int) c.device << "<-" << (int) c.file;
        EXPECT_EQ (conversion, c.presetConversion) << (int) c.device << "<-" << (int) c.file;
        conversion = true;
        EXPECT_EQ (AreCabsCompatible (c.device, c.file, conversion), c.cabs) << (int) c.device << "<-" << (int) c.file;
        EXPECT_EQ (conversion, c.cabConversion) << (int) c.device << "<-" << (int) c.file;
    }
}

TEST (SysexModelTables, FirmwareTextNamesTheDevice)
{
    juce::String device, firmware;
    ASSERT_TRUE (GetFirmwareString (version (8, 6, 2), device, firmware));
    EXPECT_EQ (device, "XJ5");
    EXPECT_EQ (firmware, "6.02");

    // Model 6 shows major 22 as Zentra 2, while model 8 keeps 22.05.
    ASSERT_TRUE (GetFirmwareString (version (6, 22, 5), device, firmware));
    EXPECT_EQ (firmware, "Zentra 2.05");

    ASSERT_TRUE (GetFirmwareString (version (8, 22, 5), device, firmware));
    EXPECT_EQ (firmware, "22.05");

    device = "kept";
    firmware = "kept";
    EXPECT_FALSE (GetFirmwareString (version (42, 1, 0), device, firmware));
    EXPECT_EQ (device, "kept");
    EXPECT_EQ (firmware, "kept");
}
