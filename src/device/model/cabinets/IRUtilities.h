#pragma once

#include "device/protocol/QORSysexMsg.h"

#include <juce_core/juce_core.h>

// The cabinet impulse-response record of the device (2048 little-endian 32-bit words: a 32-byte header
// with name and format byte, then 2040 samples), its SysEx dump (start, 64 data messages, end), the raw
// IR dump and the payload cipher. Free functions without state; buffers belong to the caller. The
// packers build for the model they are given and leave the process-wide model byte alone, so they may
// run on any thread.

// Where a packed cabinet dump is addressed.
enum IR_EXPORT_TYPE : int
{
    IR_EXPORT_NONE = 0,
    IR_EXPORT_SCRATCHPAD_1 = 1,
    IR_EXPORT_SCRATCHPAD_2 = 2,
    IR_EXPORT_SCRATCHPAD_3 = 3,
    IR_EXPORT_SCRATCHPAD_4 = 4,
    IR_EXPORT_USER = 5,
};

constexpr int IR_CAB_WORDS = 2048;
constexpr int IR_RAW_WORDS = 8192;
constexpr int IR_SAMPLE_COUNT = 2040;
constexpr int IR_HEADER_WORDS = 8;
constexpr juce::uint8 IR_FORMAT_FLOAT32 = 0x80;
constexpr juce::uint8 IR_FORMAT_VERIDYN = 0xA0;

// Bytes of a whole cabinet dump for a model: 10905 where the cab number takes two septets (6-8), else 10904.
int IR_GetDumpSize (juce::uint8 model);

//==============================================================================
// Dumps
bool IR_UnpackSysexToUint (const juce::MemoryBlock& dump, juce::uint32* words, juce::uint16* cabNumber);
bool IR_PackUintToSysex (const juce::uint32* words,
                         IR_EXPORT_TYPE type,
                         juce::uint16 slot,
                         const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                         const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysinfo,
                         juce::uint8* out);
bool IR_ConvertToFormat (const juce::MemoryBlock& dump,
                         IR_EXPORT_TYPE type,
                         juce::uint16 slot,
                         const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                         const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysinfo,
                         juce::MemoryBlock& out);
juce::uint16 IR_GetCabNumber (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                              const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysinfo,
                              IR_EXPORT_TYPE type,
                              juce::uint16 slot);

//==============================================================================
// Header
bool IR_ParseNameFromUint (const juce::uint32* words, juce::String& name);
bool IR_ParseFormatFromUint (const juce::uint32* words, juce::uint8& format);
bool IR_ParseNameFromSysex (const juce::MemoryBlock& dump, juce::String& name);
bool IR_ParseFormatFromSysex (const juce::MemoryBlock& dump, juce::uint8& format);

// Whether the dump unpacks; when it does and marks an empty slot, `empty` becomes true (never false).
bool IR_IsEmpty (const juce::MemoryBlock& dump, bool& empty);

// Replaces the name in place; on failure the dump is left as it was.
bool IR_Rename (juce::MemoryBlock& dump, const juce::String& name);
juce::String IR_padName (juce::String name, bool longName);

//==============================================================================
// Samples
bool IR_ConvertUintToFloatingPt (const juce::uint32* words, double* samples);
bool IR_ConvertFloatingPtToUint (const double* samples, const juce::String& name, juce::uint32* words);
bool IR_ConvertUintDataToFloatingPt (const juce::uint32* words, double* samples);

//==============================================================================
// Payload cipher: XTEA, 32 cycles, the four key words advancing by one after every 8-byte block.
// The key the device shares is configuration: the settings store's IR cipher key (32 hexadecimal
// digits, k0 to k3). With none set, every function that needs it refuses.

struct IR_CIPHER_KEY
{
    juce::uint32 words[4] {};
};

// Reads a key from its settings text; the text is never echoed in the error.
juce::Result IR_ParseCipherKey (const juce::String& text, IR_CIPHER_KEY& key);

// The key of the program's settings store.
juce::Result IR_GetConfiguredCipherKey (IR_CIPHER_KEY& key);

void IR_Encipher (juce::uint32* block, const juce::uint32* key);
void IR_Decipher (juce::uint32* block, const juce::uint32* key);

// The forms without a key use the configured one; `error`, when given, receives why they refused.
bool IR_Encrypt_Uint_Buffer (juce::uint32* words, juce::String* error = nullptr);
bool IR_Encrypt_Uint_Buffer (juce::uint32* words, const IR_CIPHER_KEY& key);
bool IR_Decrypt_Data (juce::uint32* words, juce::String* error = nullptr);
bool IR_Decrypt_Data (juce::uint32* words, const IR_CIPHER_KEY& key);
bool IR_UnpackRawSysexToUint (const juce::MemoryBlock& dump, juce::uint32* words, juce::String* error = nullptr);
bool IR_UnpackRawSysexToUint (const juce::MemoryBlock& dump, juce::uint32* words, const IR_CIPHER_KEY& key);
