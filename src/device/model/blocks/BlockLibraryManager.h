#pragma once

#include "device/model/blocks/BlockEntry.h"

#include <memory>
#include <optional>

class GlobalConfiguration;

// Which library block a block of the current preset was recalled from, and whether it is unchanged since.
struct BLOCK_ASSOCIATION
{
    juce::uint16 effectId = 0;
    juce::uint16 runtimeId = 0;
    bool matching = true;
};

// The user's library of saved blocks: every block read from the ".blk" files under the library folder
// (the settings' blocks folder) or created by the user. Files are scanned one per call, so a scan can be
// spread over the sequencer's ticks; new and changed blocks are filed in one folder per block type; what
// fails to load is written to "block_library.log" in the library folder.
class BlockLibraryManager
{
public:
    BlockLibraryManager();
    virtual ~BlockLibraryManager();

    void SetGlobalConfig (GlobalConfiguration* config) { settings = config; }

    // Creates the library folder when missing; false, after a warning, when it cannot be created.
    bool Initialize();

    void SetDeviceInfo (juce::uint16 model, juce::uint8 major, juce::uint8 minor);
    bool CompareDeviceInfo (juce::uint16 model, juce::uint8 major, juce::uint8 minor) const;

    // Appends the table's rows up to the row whose model is -1.
    void AddCompatibleDevices (const DEVICE_DATA* table);

    // Whether a block saved on `blockDevice` may be loaded: 0, or the BLOCK_STATUS that refuses it.
    virtual BLOCK_STATUS IsCompatibleDevice (const DEVICE_DATA* blockDevice, XJ5::EFFECT_TYPE type);

    bool IsNameUnique (XJ5::EFFECT_TYPE type, const juce::String& name) const;
    bool IsUuidUnique (const juce::Uuid& uuid) const;

    // The first of name + "(1)", "(2)" ... that no block of the type carries.
    bool CreateUniqueName (XJ5::EFFECT_TYPE type, const juce::String& name, juce::String& result) const;

    // A new modified block of the type, stamped with the device info; owned by the library. None for type 0.
    BlockEntry* AddNewBlock (XJ5::EFFECT_TYPE type);

    int GetBlockCount() const { return blocks.size(); }
    BlockEntry* GetBlock (const juce::Uuid& uuid) const;
    BlockEntry* GetBlockByRuntimeId (juce::uint16 runtimeId) const;
    BlockEntry* GetBlockByFileName (const juce::String& path) const;

    // Removes and deletes the block; with `deleteFile` its file too (a failure is shown, the block goes anyway),
    // unless another block has been written to that path since or the file lies outside the library folder.
    bool DeleteBlock (const juce::Uuid& uuid, bool deleteFile);
    bool DeleteBlockByRuntimeId (juce::uint16 runtimeId, bool deleteFile);

    // Writes every modified block: to its own file when it has one inside the library folder, else to a new
    // file in its folder.
    // False when any write failed; those blocks stay modified.
    bool WritePendingBlocks();

    // The folder scan: Initialize starts it (false without settings); Next loads one file and is false
    // when none is left; File loads one file and gives the new block's runtime id, or 0 when refused.
    bool ReadBlocks_Initialize();
    bool ReadBlocks_Next (juce::String& fileName, BLOCK_STATUS& status);
    juce::uint16 ReadBlocks_File (const juce::File& file, BLOCK_STATUS& status, juce::String& errorText);
    bool ReadBlocks_HasError() const { return scanHadErrors; }

    void LogErrorMessage (const juce::String& message);

    void ClearLibrary();

    bool GetEffectTypeInventory (juce::Array<XJ5::EFFECT_TYPE>& types) const;
    bool GetBlocksMatchingType (XJ5::EFFECT_TYPE type, juce::Array<juce::Uuid>& uuids) const;

    void Association_Add (juce::uint16 effectId, juce::uint16 runtimeId);
    void Association_DeleteByEffectId (juce::uint16 effectId);
    void Association_DeleteByRuntimeId (juce::uint16 runtimeId);
    void Association_ClearAll() { associations.clear(); }
    int Association_GetRuntimeId (juce::uint16 effectId) const;
    bool Association_IsMatching (juce::uint16 effectId) const;
    bool Association_SetModified (juce::uint16 effectId);

protected:
    static bool IsFirmwareNewer (int major, int minor, int thanMajor, int thanMinor);

    juce::uint16 deviceModel = 0;
    juce::uint8 firmwareMajor = 0;
    juce::uint8 firmwareMinor = 0;
    juce::OwnedArray<DEVICE_DATA> compatibleDevices;

private:
    juce::File GetRootFolder() const;
    bool IsInsideLibrary (const juce::String& path) const;
    juce::String CreateNewFilePath (const BlockEntry& block, const juce::String& timeStamp) const;
    bool IsFileOfAnotherBlock (const BlockEntry& block, const juce::String& path) const;
    void CreateErrorLogger();
    bool RemoveBlock (BlockEntry* block, bool deleteFile);
    BLOCK_ASSOCIATION* FindAssociation (juce::uint16 effectId) const;

    juce::uint16 nextRuntimeId = 1;
    juce::OwnedArray<BlockEntry> blocks;
    juce::OwnedArray<BLOCK_ASSOCIATION> associations;
    GlobalConfiguration* settings = nullptr;
    std::optional<juce::RangedDirectoryIterator> scan;
    std::unique_ptr<juce::FileLogger> errorLog;
    bool scanHadErrors = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockLibraryManager)
};
