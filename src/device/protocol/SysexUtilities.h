#pragma once

#include "device/protocol/QORSysexMsg.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The SysEx frame: F0, manufacturer identifier (3), model, opcode, payload, checksum, F7.
// Payload fields are septets, least significant first; a message has payload + 8 bytes.

//==============================================================================
// Frame

// Replaces `out` with a framed message; returns its total length (length + 8), 0 when no storage
// could be had (then `out` is unchanged). A null payload adds no payload bytes.
int CreateSysExMessage (
    juce::MidiMessage& out, juce::uint8 opcode, const juce::int8* payload, juce::uint32 length, juce::uint8 model);

// Writes bytes 0-5 of the frame, growing the block as needed; returns 6 (0 without storage).
int SysExHelper_AddHeader (juce::MemoryBlock& block, juce::uint8 opcode, juce::uint8 model);

// Writes the checksum of bytes 0..position-1 at `position` and F7 after it; returns position + 2.
int SysExHelper_AddFooter (juce::MemoryBlock& block, int position);

// The two stream-walker arguments that are not a model; a caller asks for them by name, they are never
// taken from stored data (a model byte is a data byte, below 0x80).
constexpr juce::uint8 SYSEX_ANY_MODEL = 0xFE; // the maker's messages of any model
constexpr juce::uint8 SYSEX_ANY_SYSEX = 0xFF; // any SysEx message

// Whether a byte can be byte 4 of a frame: a model code, never a status byte.
constexpr bool IsModelByte (juce::uint8 byte)
{
    return byte < 0x80;
}

// The pattern that starts a message: a model the maker's messages of that model (5 bytes),
// SYSEX_ANY_MODEL the maker's messages of any model (4 bytes), SYSEX_ANY_SYSEX any SysEx message (F0).
juce::MemoryBlock SysExHelper_GetStartPattern (juce::uint8 model);

//==============================================================================
// Fields
void EncodeIntegerToBuffer (juce::MemoryBlock& block, int index, juce::uint32 value, int septets);

// The value of the septets at `index`. A field must lie before the message's checksum byte and F7:
// one that reaches into them, or past the end, reads as 0, as does a null message.
juce::uint32 DecodeIntegerFromBuffer (const juce::MidiMessage* message, int index, int septets);

// The same over a plain byte range of `size` bytes (for replies whose trailer differs from the frame).
juce::uint32 DecodeIntegerFromBytes (const juce::uint8* data, int size, int index, int septets);

void EncodeFloatToBuffer (juce::MemoryBlock& block, int index, float value, int septets);
float DecodeFloatFromBuffer (const juce::MidiMessage* message, int index, int septets);

// The zero-terminated byte text at `index`; it never runs into the checksum byte or F7.
juce::String DecodeStringFromBuffer (const juce::MidiMessage* message, int index);

// `count` characters of `septetsPerChar` septets each (low 8 bits kept; a 0 adds nothing).
// The caller guarantees count * septetsPerChar readable bytes.
juce::String DecodeStringFromRawBuffer (const juce::uint8* data, int count, int septetsPerChar);

//==============================================================================
// Model byte of stored data

// True when the block is longer than 5 bytes and starts with F0, the manufacturer identifier and a
// model byte (below 0x80); anything else is not a frame of the maker.
bool ParseModelFromSysex (const juce::MemoryBlock& block, juce::uint8& model);

// Appends every message of `in` to `out` with its model byte set to `model` and its checksum redone;
// pieces shorter than 5 bytes are dropped, and a piece whose byte 4 is not a model byte is no frame and
// is copied as it is. Returns the model byte the last frame carried before rewriting, 0 for none.
juce::uint8 ReplaceModelInSysex (const juce::MemoryBlock& in, juce::uint8 model, juce::MemoryBlock& out);

//==============================================================================
// Pattern search (Knuth-Morris-Pratt): the offset of the first occurrence, or -1.
int kmpSearch (const juce::uint8* data, int length, const juce::uint8* pattern, int patternLength);

// Calls `piece(offset, size)` for each piece of `data` cut before every occurrence of `pattern`;
// bytes before the first occurrence form a piece of their own; empty pieces are skipped.
void SysExHelper_SplitAtPattern (const juce::uint8* data,
                                 int length,
                                 const juce::uint8* pattern,
                                 int patternLength,
                                 const std::function<void (int offset, int size)>& piece);

//==============================================================================
// Stored streams and file kinds

// The kind of a stored stream, as GetSysexType classifies it.
enum SYSEX_FILE_TYPE : int
{
    SYSEX_FILE_UNKNOWN = 0,
    SYSEX_FILE_CAB = 1,
    SYSEX_FILE_CAB_BANK = 2,
    SYSEX_FILE_PRESET = 3,
    SYSEX_FILE_PRESET_BANK = 4,
    SYSEX_FILE_SYSTEM = 5,
    SYSEX_FILE_PRESET_CAB = 6,
    SYSEX_FILE_PRESET_CAB_BANK = 7,
};

// Model code to device name.
extern const STRING_VALUE_LIST g_deviceNames[];

// Counts the starts and ends of the streams of the first message's model and decides the kind.
SYSEX_FILE_TYPE GetSysexType (const juce::MemoryBlock& stream);

// Cuts `stream` before every F0, identifier, model, opcode (opcode 0xFF: any opcode of that model) and
// appends each non-empty piece as a new block that the caller owns.
void SeparateStream (juce::MemoryBlock& stream,
                     juce::uint8 opcode,
                     juce::uint8 model,
                     juce::Array<juce::MemoryBlock*>& out);

// For every piece that starts with PATCH_START: its bank and patch (when the arrays are given) and its
// name, taken from the PATCH_DATA that follows. The three lists stay the same length: a piece without
// a whole name gives an empty name.
void DecodePresetNames (const juce::Array<juce::MemoryBlock*>& pieces,
                        juce::StringArray& names,
                        juce::Array<juce::uint8>* banks,
                        juce::Array<juce::uint8>* patches);

// Unpacks a stored bundle into its header and one new block per stream (preset first); false, with
// nothing added to `out`, when any piece is not one whole message or the series does not read.
bool ParseDumpsFromPresetCabBundle (juce::MemoryBlock& stream,
                                    juce::uint8 model,
                                    QORSysexMsg::PAYLOAD_PATCH_PLUS_CAB_DUMP& header,
                                    juce::Array<juce::MemoryBlock*>& out);

void GetSysexInfoString (const juce::MemoryBlock& stream, juce::String& out);
bool GetFirmwareString (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                        juce::String& deviceName,
                        juce::String& firmware);

//==============================================================================
// Per-model numbers and compatibility
int GetDevicePresetCount (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version);
int GetUserCabCount (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                     const QORSysexMsg::PAYLOAD_GET_SYSINFO* sysInfo);
int GetScratchPadOffset (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                         const QORSysexMsg::PAYLOAD_GET_SYSINFO* sysInfo);
int CalculatePatchSysexCount (juce::uint8 model);
int CalculateCabSysexCount();
bool HasCabIRs (juce::uint8 model);
// Whether the model's cabinet messages carry the cabinet number in two septets, high part first.
bool HasTwoPartCabNumber (juce::uint8 model);
bool ConvertPresetNumToBankPatch (int number, unsigned& bank, unsigned& patch);
bool ArePresetsCompatible (juce::uint8 deviceModel, juce::uint8 fileModel, bool& needsConversion);
bool AreCabsCompatible (juce::uint8 deviceModel, juce::uint8 fileModel, bool& needsConversion);
bool isCabIR (const juce::MemoryBlock& block);
bool isRawCabIR (const juce::MemoryBlock& block);

//==============================================================================
// Diagnostics: the hook for a readable dump of a message. It produces nothing in this program.
void Debug_GetPrintableMessage (const juce::MidiMessage* message, juce::String& text, bool verbose);
extern juce::CriticalSection g_critPrintable;
