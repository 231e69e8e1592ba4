#pragma once

#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORSysexMsg.h"

#include <vector>

// Outcome of reading a user block file or of checking a block against the connected device.
enum BLOCK_STATUS : juce::int32
{
    BLOCK_STATUS_OK = 0,
    BLOCK_STATUS_UNABLE_TO_OPEN = 1,
    BLOCK_STATUS_INVALID_FORMAT = 2,
    BLOCK_STATUS_INCOMPATIBLE_VERSION = 3,
    BLOCK_STATUS_BAD_CHECKSUM = 4,
    BLOCK_STATUS_INVALID_EFFECT_TYPE = 5,
    BLOCK_STATUS_INVALID_XY_STATE = 6,
    BLOCK_STATUS_DEVICE_MISMATCH = 7,
    BLOCK_STATUS_FIRMWARE_MISMATCH = 8,
    BLOCK_STATUS_EFFECT_TYPE_MISMATCH = 9,
};

// One block of the user's block library: type, X/Y state, names, the parameter data fetched from the
// device and the modifiers attached to it, with the model and firmware that made it. Each lives in its
// own ".blk" file, little-endian:
//   version u16 | model u16 | firmware major u8 | minor u8 | uuid 16 | type i32 | state i32 |
//   name length i32 + bytes | second text length i32 + bytes | data length i32 + bytes |
//   modifier count i32 + 68-byte records | checksum u8 (7-bit XOR of every byte before it)
class BlockEntry
{
public:
    static constexpr juce::uint16 formatVersion = 1;
    static constexpr int modifierRecordSize = 68;

    explicit BlockEntry (XJ5::EFFECT_TYPE type);

    XJ5::EFFECT_TYPE GetEffectType() const { return effectType; }
    XJ5::XY_STATE GetDefaultState() const { return defaultState; }
    void GetName (juce::String& out) const { out = name; }
    void GetSecondText (juce::String& out) const { out = secondText; }
    void GetPresetName (juce::String& out) const { out = folderName; }
    void GetUuid (juce::Uuid& out) const { out = uuid; }
    const juce::Uuid& GetUuid() const { return uuid; }
    juce::uint16 GetRunTimeId() const { return runtimeId; }
    void GetFileName (juce::String& out) const { out = filePath; }
    const juce::String& GetFileName() const { return filePath; }
    juce::uint16 GetDeviceModel() const { return deviceModel; }
    juce::uint8 GetFirmwareMajor() const { return firmwareMajor; }
    juce::uint8 GetFirmwareMinor() const { return firmwareMinor; }
    bool IsModified() const { return modified; }
    bool GetAppendTimeStamp() const { return appendTimeStamp; }

    int GetModifierCount() const { return (int) modifiers.size(); }
    bool GetModifierAt (int n, QORSysexMsg::PAYLOAD_MODIFIER& out) const;

    // False, leaving `out` untouched, when the entry holds no parameter data.
    bool GetParameterMemoryBlock (juce::MemoryBlock& out) const;

    // These mark the entry modified.
    void SetName (const juce::String& text);
    void SetDefaultState (XJ5::XY_STATE state);
    void SetParameterMemoryBlock (const juce::MemoryBlock& data);
    void SetDeviceInfo (juce::uint16 model, juce::uint8 major, juce::uint8 minor);

    // These do not. A modifier record of more values than a modifier has is refused with the whole list
    // (the file could not be read back), leaving the entry's modifiers as they were.
    bool SetModifierData (const std::vector<QORSysexMsg::PAYLOAD_MODIFIER>& list);
    void SetPresetName (const juce::String& text) { folderName = text; }
    void SetAppendTimeStamp (bool append) { appendTimeStamp = append; }
    void SetModified (bool isModified) { modified = isModified; }
    void SetRunTimeId (juce::uint16 id) { runtimeId = id; }
    void SetUuid (const juce::Uuid& newUuid) { uuid = newUuid; }

    // Replaces the file at `path` atomically and remembers the path; false, after a warning, when the
    // file could not be written or would not read back (an existing file stays as it was).
    bool Write (const juce::String& path);

    // The same without the warning, for callers off the message thread that report the failure themselves.
    juce::Result WriteFile (const juce::String& path);

    // Fills the entry from the file at `path`. Every length and count is checked against the file, so a
    // damaged or hostile file gives a status, never a read past the end or a large allocation.
    BLOCK_STATUS Read (const juce::String& path);

    // The status as text; the firmware status names this entry's model and firmware.
    void GetStatusString (BLOCK_STATUS status, juce::String& out) const;

private:
    juce::MemoryBlock CreateFileImage() const;
    BLOCK_STATUS ParseFileImage (const juce::uint8* data, size_t total);

    juce::uint16 version = formatVersion;
    juce::uint16 deviceModel = 0;
    juce::uint8 firmwareMajor = 0;
    juce::uint8 firmwareMinor = 0;
    juce::Uuid uuid;
    juce::uint16 runtimeId = 0;
    bool modified = false;
    bool appendTimeStamp = true;
    juce::String filePath;
    XJ5::EFFECT_TYPE effectType;
    XJ5::XY_STATE defaultState = XJ5::XY_STATE_X;
    juce::String name;
    juce::String secondText;
    juce::String folderName;
    juce::MemoryBlock parameterData;
    std::vector<QORSysexMsg::PAYLOAD_MODIFIER> modifiers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockEntry)
};
