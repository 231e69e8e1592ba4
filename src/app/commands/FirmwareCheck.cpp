/*
 * Checks a version answer in steps: whether there was one, whether the model is listed, and
 * whether the firmware is new enough. The first failed step supplies the warning.
 */
#include "app/commands/FirmwareCheck.h"

#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexUtilities.h"

namespace
{
    // Each row holds a model and its lowest firmware version, major then minor; the -1 row ends
    // the table.
    const DEVICE_DATA supportedDevices[] = {
        { 8, 6, 0 },
        { -1, 0, 0 },
    };

    juce::String ProgramVersionText()
    {
        // Pads the last two numbers to two digits, giving "version 1.08.02".
        return "XJ5-Edit" + juce::String::formatted (" version %d.%.2d.%.2d", 1, 8, 2);
    }
} // namespace

FirmwareVerdict CheckDeviceFirmware (bool answered, const QORSysexMsg::PAYLOAD_QUERY_VERSION& version)
{
    if (! answered)
        return { false, "Unknown device", "The version information could not be queried." };

    int major = 0, minor = 0;
    if (! GetDeviceVersion (supportedDevices, version.model, major, minor))
        return { false, "Incompatible Firmware Version",
                 "The connected device is not compatible with " + ProgramVersionText() };

    const auto deviceMajor = static_cast<int> (version.major);
    const auto deviceMinor = static_cast<int> (version.minor);
    // The minor number counts only when the majors are equal: against 6.0, 7.0 passes and 5.9
    // fails.
    if (deviceMajor > major || (deviceMajor == major && deviceMinor >= minor))
        return { true, {}, {} };

    return { false, "Incompatible Firmware Version",
             ProgramVersionText() + " requires " + GetStringByValue (g_deviceNames, version.model) + " "
                 + juce::String::formatted ("firmware version %d.%.2d", major, minor)
                 + " or later.\nPlease update the connected device." };
}
