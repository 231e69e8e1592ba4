#pragma once

#include <juce_core/juce_core.h>

// Model codes of the maker's devices: byte 4 of every frame. A frame's model byte is a data byte, so
// a code is always below 0x80; the XJ5 is the only model this program edits, the others appear in
// stored files, compatibility rules and the block library's related devices.
enum QOR_DEVICE_MODEL : juce::uint8
{
    MODEL_BREKVOX_ULTRA = 0,
    MODEL_BREKVOX_STANDARD = 1,
    MODEL_TRELM_MFC = 2,
    MODEL_BREKVOX_II = 3,
    MODEL_TRELM_MFC_XL = 4,
    MODEL_KM9 = 5,
    MODEL_BREKVOX_XL = 6,
    MODEL_BREKVOX_XL_PLUS = 7,
    MODEL_XJ5 = 8,
    MODEL_QN6 = 9,
    MODEL_KM9_ULTRA = 10,
};
