/*
 * Runs CheckDeviceFirmware over a table of version replies and compares the whole verdict, flag,
 * title and text, with what each row expects.
 */
#include "app/commands/FirmwareCheck.h"

#include <gtest/gtest.h>

TEST (FirmwareCheck, AcceptsTheXj5FromFirmware600AndNamesEveryOtherCase)
{
    struct Case
    {
        bool answered;
        juce::uint8 model;
        juce::uint32 major, minor;
        bool supported;
        const char* title;
        const char* text;
    };

    // Shared by both model 8 rows below major 6, so the refusal reads the same whatever the minor.
    const char* const tooOld = "XJ5-Edit version 1.08.02 requires XJ5 firmware version 6.00 or later.\n"
                               "Please update the connected device.";
    // 5.99 fails while 6.0 passes, so a high minor never makes up for a low major. Model 3 fails
    // even at 9.0, with a text that asks for no update. The last row repeats the accepted 8, 6, 0
    // unanswered, so the flag alone must refuse it.
    const Case cases[] = {
        { true, 8, 6, 0, true, "", "" },
        { true, 8, 7, 0, true, "", "" },
        { true, 8, 6, 2, true, "", "" },
        { true, 8, 5, 99, false, "Incompatible Firmware Version", tooOld },
        { true, 8, 5, 10, false, "Incompatible Firmware Version", tooOld },
        { true, 3, 9, 0, false, "Incompatible Firmware Version",
          "The connected device is not compatible with XJ5-Edit version 1.08.02" },
        { false, 8, 6, 0, false, "Unknown device", "The version information could not be queried." },
    };

    for (const auto& c : cases)
    {
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        version.model = c.model;
        version.major = c.major;
        version.minor = c.minor;
        const auto verdict = CheckDeviceFirmware (c.answered, version);
        // Labels a failure with its row, such as "5.99 model 8".
        SCOPED_TRACE (juce::String (c.major) + "." + juce::String (c.minor) + " model " + juce::String (c.model));
        EXPECT_EQ (verdict.supported, c.supported);
        EXPECT_EQ (verdict.title, c.title);
        EXPECT_EQ (verdict.text, c.text);
    }
}
