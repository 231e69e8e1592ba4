/*
 * Shifts and masks put small fields into one integer and take them out again; each pack and unpack
 * pair must agree on the bit positions.
 */
#include "device/model/tables/CommandPacking.h"

juce::uint32 MenuCommand_BitPack (juce::uint16 command, juce::uint16 argument)
{
    return (static_cast<juce::uint32> (argument) << 16) | command;
}

void MenuCommand_BitUnpack (juce::uint32 packed, juce::uint16& command, juce::uint16& argument)
{
    command = static_cast<juce::uint16> (packed & 0xFFFF);
    argument = static_cast<juce::uint16> (packed >> 16);
}

juce::uint16 MoveEffect_BitPack (juce::uint8 offset, juce::uint8 direction, juce::uint8 distance)
{
    // Bits of direction above the low four fall off in the cast. Offset 5, direction 2, distance 3
    // give 5 + 192 + 8192 = 8389.
    return static_cast<juce::uint16> ((offset & 0x3F) | ((distance & 0x3F) << 6) | (direction << 12));
}

void MoveEffect_BitUnpack (juce::uint16 packed, juce::uint8& offset, juce::uint8& direction, juce::uint8& distance)
{
    offset = static_cast<juce::uint8> (packed & 0x3F);
    distance = static_cast<juce::uint8> ((packed >> 6) & 0x3F);
    direction = static_cast<juce::uint8> ((packed >> 12) & 0x0F);
}
