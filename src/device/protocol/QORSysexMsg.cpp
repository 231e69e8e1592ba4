/*
 * Defines the shared model byte, which starts as MODEL_BREKVOX_II.
 */
#include "device/protocol/QORSysexMsg.h"

std::atomic<juce::uint8> QORSysexMsg::g_deviceId { MODEL_BREKVOX_II };
