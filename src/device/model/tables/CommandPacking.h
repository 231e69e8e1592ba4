#pragma once

#include <juce_core/juce_core.h>

// Command identifiers of menus, hot keys and buttons carry an argument beside the command.

// A menu item identifier: the command in the low 16 bits, an argument in the high 16 bits.
juce::uint32 MenuCommand_BitPack (juce::uint16 command, juce::uint16 argument);
void MenuCommand_BitUnpack (juce::uint32 packed, juce::uint16& command, juce::uint16& argument);

// A block move: cell offset in bits 0-5, distance in bits 6-11, direction (a move-direction code of the
// device's MOVE_EFFECT message) in bits 12-15.
juce::uint16 MoveEffect_BitPack (juce::uint8 offset, juce::uint8 direction, juce::uint8 distance);
void MoveEffect_BitUnpack (juce::uint16 packed, juce::uint8& offset, juce::uint8& direction, juce::uint8& distance);
