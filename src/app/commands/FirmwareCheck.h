#pragma once

#include "device/protocol/QORSysexMsg.h"

// Whether the connected device is one this program supports, judged from its version answer.
struct FirmwareVerdict
{
    bool supported = false;
    juce::String title; // of the warning, when not supported
    juce::String text;
};

// `answered` is false when the device gave no version answer.
FirmwareVerdict CheckDeviceFirmware (bool answered, const QORSysexMsg::PAYLOAD_QUERY_VERSION& version);
