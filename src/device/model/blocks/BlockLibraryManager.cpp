/*
 * Keeps the user's blocks in memory and in step with a folder of block files, and records which
 * effect was loaded from which block. A scan is started with ReadBlocks_Initialize and then driven
 * one file at a time by ReadBlocks_Next; a file that passes the checks becomes a block with a
 * run-time id. Changes go the other way through the modified mark, which WritePendingBlocks looks
 * for and clears. The library owns its blocks, so a pointer handed out ends when its block is
 * removed, read again or cleared. Whatever touches the disk starts from GetRootFolder, whose empty
 * result means that there is no usable folder.
 */
#include "device/model/blocks/BlockLibraryManager.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/GlobalConfiguration.h"

namespace
{
    const char* const kAlertTitle = "Block Library";
    // Used both to name new files and as the scan's pattern, so that what is saved is found again.
    const char* const kFileExtension = ".blk";
    const char* const kUnnamed = "unnamed";

    // The log keeps its newest part only.
    constexpr juce::int64 maxLogSize = 131072;
} // namespace

BlockLibraryManager::BlockLibraryManager() = default;

BlockLibraryManager::~BlockLibraryManager() = default;

// Makes sure the library folder exists, creating it with its parents if need be. Without settings
// it fails silently; a path that is not absolute or a folder that cannot be made also shows a
// warning.
bool BlockLibraryManager::Initialize()
{
    if (settings == nullptr)
        return false;

    const auto root = GetRootFolder();
    if (root.isDirectory())
        return true;

    const auto result = root == juce::File() ? juce::Result::fail ("Not an absolute path: " + settings->blocksDefsDir)
                                             : root.createDirectory();
    if (result.failed())
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, kAlertTitle,
                                     "Unable to create Block Library directory: " + result.getErrorMessage() + "\n"
                                         + "Please correct the Block Library path in the Preferences::Workpsace.",
                                     "OK");
        return false;
    }

    return true;
}

// Notes the device that AddNewBlock stamps on new blocks. Blocks already in the library keep the
// device they were saved with.
void BlockLibraryManager::SetDeviceInfo (juce::uint16 model, juce::uint8 major, juce::uint8 minor)
{
    deviceModel = model;
    firmwareMajor = major;
    firmwareMinor = minor;
}

// An exact match of all three numbers, unlike IsCompatibleDevice, which accepts newer firmware as
// well.
bool BlockLibraryManager::CompareDeviceInfo (juce::uint16 model, juce::uint8 major, juce::uint8 minor) const
{
    return model == deviceModel && major == firmwareMajor && minor == firmwareMinor;
}

void BlockLibraryManager::AddCompatibleDevices (const DEVICE_DATA* table)
{
    // The table ends at a row whose model is -1, and a null table adds nothing. The rows are
    // copied, so the table need not outlive the call. Further calls add to the list, where the
    // first row of a model is the one that counts.
    for (auto* row = table; row != nullptr && row->model != -1; ++row)
        compatibleDevices.add (new DEVICE_DATA (*row));
}

// Each row gives the oldest firmware accepted for its model. With a row of 5.2, a block saved by
// 5.1 is a firmware mismatch, while 5.2 and 6.0 pass. As long as no table has been added, every
// block is a device mismatch.
BLOCK_STATUS BlockLibraryManager::IsCompatibleDevice (const DEVICE_DATA* blockDevice, XJ5::EFFECT_TYPE)
{
    if (blockDevice == nullptr)
        return BLOCK_STATUS_DEVICE_MISMATCH;

    for (auto* device : compatibleDevices)
    {
        if (device->model != blockDevice->model)
            continue;

        const bool older = IsFirmwareNewer (device->major, device->minor, blockDevice->major, blockDevice->minor);
        return older ? BLOCK_STATUS_FIRMWARE_MISMATCH : BLOCK_STATUS_OK;
    }

    return BLOCK_STATUS_DEVICE_MISMATCH;
}

bool BlockLibraryManager::IsFirmwareNewer (int major, int minor, int thanMajor, int thanMinor)
{
    // The parts are compared as numbers, the minor one only when the major ones are equal: 10.0 is
    // newer than 9.9. Equal versions are not newer.
    return major > thanMajor || (major == thanMajor && minor > thanMinor);
}

//==============================================================================
bool BlockLibraryManager::IsNameUnique (XJ5::EFFECT_TYPE type, const juce::String& name) const
{
    // Names need to differ only within one effect type, and the comparison is case-sensitive.
    juce::String other;
    for (auto* block : blocks)
    {
        block->GetName (other);
        if (block->GetEffectType() == type && other == name)
            return false;
    }

    return true;
}

bool BlockLibraryManager::IsUuidUnique (const juce::Uuid& uuid) const
{
    return GetBlock (uuid) == nullptr;
}

// Always adds a counter, even to a name that is free, so ask IsNameUnique first. "Lead" becomes
// "Lead(1)", or "Lead(2)" when that is taken as well; "Lead(1)" becomes "Lead(1)(1)". On failure
// the result is left as it was.
bool BlockLibraryManager::CreateUniqueName (XJ5::EFFECT_TYPE type, const juce::String& name, juce::String& result) const
{
    for (int n = 1; n < std::numeric_limits<int>::max(); ++n)
    {
        const auto candidate = name + "(" + juce::String (n) + ")";
        if (IsNameUnique (type, candidate))
        {
            result = candidate;
            return true;
        }
    }

    return false;
}

// The new block has no file path yet; WritePendingBlocks finds it by its modified mark and chooses
// one. The pointer returned stays owned by the library.
BlockEntry* BlockLibraryManager::AddNewBlock (XJ5::EFFECT_TYPE type)
{
    if (type == XJ5::EFFECT_TYPE_EMPTY)
        return nullptr;

    auto* block = new BlockEntry (type);
    block->SetDeviceInfo (deviceModel, firmwareMajor, firmwareMinor);
    block->SetModified (true);
    block->SetRunTimeId (nextRuntimeId++);
    return blocks.add (block);
}

BlockEntry* BlockLibraryManager::GetBlock (const juce::Uuid& uuid) const
{
    for (auto* block : blocks)
        if (block->GetUuid() == uuid)
            return block;

    return nullptr;
}

BlockEntry* BlockLibraryManager::GetBlockByRuntimeId (juce::uint16 runtimeId) const
{
    for (auto* block : blocks)
        if (block->GetRunTimeId() == runtimeId)
            return block;

    return nullptr;
}

// Compares the path as text. A block that was never saved has an empty path, so an empty argument
// would find the first of those.
BlockEntry* BlockLibraryManager::GetBlockByFileName (const juce::String& path) const
{
    for (auto* block : blocks)
        if (block->GetFileName() == path)
            return block;

    return nullptr;
}

bool BlockLibraryManager::DeleteBlock (const juce::Uuid& uuid, bool deleteFile)
{
    return RemoveBlock (GetBlock (uuid), deleteFile);
}

bool BlockLibraryManager::DeleteBlockByRuntimeId (juce::uint16 runtimeId, bool deleteFile)
{
    return RemoveBlock (GetBlockByRuntimeId (runtimeId), deleteFile);
}

bool BlockLibraryManager::RemoveBlock (BlockEntry* block, bool deleteFile)
{
    if (block == nullptr)
        return false;

    // A block whose file vanished may still name the path another block has been written to since; a block
    // read from a file elsewhere (a drop) leaves the user's original alone.
    const auto& path = block->GetFileName();
    // The file is deleted only when it lies in the library and no other block names it; in the
    // other cases the block leaves the library and the file stays.
    if (deleteFile && path.isNotEmpty() && IsInsideLibrary (path) && ! IsFileOfAnotherBlock (*block, path))
    {
        const juce::File file (path);
        // A failed delete only warns: the block is still removed below, and the file remains for a
        // later scan to find.
        if (file.exists() && ! file.deleteFile())
        {
            UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, kAlertTitle,
                                         "Failed deleting file:" + path
                                             + juce::String::formatted ("\n\nwriteAccess(%d), hidden(%d).",
                                                                        file.hasWriteAccess() ? 1 : 0,
                                                                        file.isHidden() ? 1 : 0),
                                         "OK");
        }
    }

    // Must come last, as it deletes the block and with it the string that `path` refers to.
    blocks.removeObject (block);
    return true;
}

//==============================================================================
bool BlockLibraryManager::WritePendingBlocks()
{
    if (settings == nullptr)
        return false;

    // One suffix for the whole pass, so blocks saved together carry the same time.
    const auto timeStamp = juce::Time::getCurrentTime().formatted ("_%Y%m%d_%H%M%S");
    // One block's failure does not stop the others. The result is also true when there was nothing
    // to write.
    bool allWritten = true;

    for (auto* block : blocks)
    {
        if (! block->IsModified())
            continue;

        // A block whose file vanished may find its old name taken by another block since; one read from a file
        // outside the library is saved into the library, never over the user's original.
        auto path = block->GetFileName();
        // In all other cases the block goes back to its own file, even after its name has changed,
        // so renaming a block does not rename its file.
        if (path.isEmpty() || ! juce::File (path).existsAsFile() || ! IsInsideLibrary (path)
            || IsFileOfAnotherBlock (*block, path))
            path = CreateNewFilePath (*block, timeStamp);

        if (path.isEmpty())
        {
            juce::String name;
            block->GetName (name);
            UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "Block Library Write",
                                         "No file name could be made for the block \"" + name + "\".", "OK");
        }

        // The mark stays until the block is really on disk, so a failed write is tried again.
        if (path.isNotEmpty() && block->Write (path))
            block->SetModified (false);
        else
            allWritten = false;
    }

    return allWritten;
}

bool BlockLibraryManager::IsFileOfAnotherBlock (const BlockEntry& block, const juce::String& path) const
{
    for (auto* other : blocks)
        if (other != &block && other->GetFileName() == path)
            return true;

    return false;
}

// Builds root/folder/name for a block that needs a file of its own. An empty result means that no
// path could be made, which WritePendingBlocks reports to the user.
juce::String BlockLibraryManager::CreateNewFilePath (const BlockEntry& block, const juce::String& timeStamp) const
{
    juce::String name, folder;
    block.GetName (name);
    block.GetPresetName (folder);

    name = MakeSafeFileName (name.trim());
    if (name.isEmpty())
        name = kUnnamed;

    // A block without a preset name goes into the folder of its effect type.
    if (folder.isEmpty())
        folder = GetStringByValue (XJ5::g_effectTypeDirectoryStrings, block.GetEffectType());
    folder = MakeSafeFileName (folder);
    if (folder.isEmpty())
        folder = kUnnamed;

    const auto root = GetRootFolder();
    const auto directory = root.getChildFile (folder);
    // A folder name such as ".." would lead out of the library, and "." would give the root
    // itself; neither is a child of the root, so no path is made.
    if (root == juce::File() || ! directory.isAChildOf (root))
        return {};

    // A new file never replaces another block's file: a taken name gets a counter.
    juce::String path;
    const auto fileName = name + (block.GetAppendTimeStamp() ? timeStamp : juce::String());
    if (! CreateUniqueFileName (directory.getFullPathName(), fileName, kFileExtension, false, path))
        return {};

    return path;
}

//==============================================================================
bool BlockLibraryManager::ReadBlocks_Initialize()
{
    const auto root = GetRootFolder();
    if (root == juce::File())
    {
        // Drops an earlier scan, so that ReadBlocks_Next cannot go on through a folder that is no
        // longer set.
        scan.reset();
        return false;
    }

    // Links that lead back into the tree are not followed, so a scan always ends.
    scan.emplace (root, true, juce::String ("*") + kFileExtension, juce::File::findFiles,
                  juce::File::FollowSymlinks::noCycles);
    scanHadErrors = false;
    return true;
}

// Reads one file per call and returns false once the scan is over. True does not mean that the
// file was good: the status tells that, and fileName is set only for a block that was added.
bool BlockLibraryManager::ReadBlocks_Next (juce::String& fileName, BLOCK_STATUS& status)
{
    // A default-constructed iterator marks the end of the scan.
    if (settings == nullptr || ! scan.has_value() || *scan == juce::RangedDirectoryIterator())
        return false;

    const auto file = (*scan)->getFile();
    // Moves on whatever the read gives, so a bad file is not met again at the next call.
    ++(*scan);

    juce::String errorText;
    if (ReadBlocks_File (file, status, errorText) != 0)
        fileName = file.getFileName();

    return true;
}

// Adds one file's block to the library and returns its run-time id, or 0 when the file is refused,
// with the reason in errorText and in the log.
juce::uint16
BlockLibraryManager::ReadBlocks_File (const juce::File& file, BLOCK_STATUS& status, juce::String& errorText)
{
    errorText.clear();

    const auto path = file.getFullPathName();
    // The block read earlier from this file goes first; otherwise its name and uuid would count as
    // taken, and the same block would come back as "Lead(1)" with a new uuid. Its unsaved changes
    // go with it, and it is gone even if the read below fails.
    if (auto* previous = GetBlockByFileName (path))
        blocks.removeObject (previous);

    auto entry = std::make_unique<BlockEntry> (XJ5::EFFECT_TYPE_EMPTY);
    status = entry->Read (path);

    if (status == BLOCK_STATUS_OK)
    {
        // A type without any effect id cannot be used, whatever the device and firmware.
        if (XJ5::GetFirstEffectIdByType (entry->GetEffectType()) == -1)
        {
            status = BLOCK_STATUS_EFFECT_TYPE_MISMATCH;
        }
        else
        {
            const DEVICE_DATA saved { entry->GetDeviceModel(), entry->GetFirmwareMajor(), entry->GetFirmwareMinor() };
            status = IsCompatibleDevice (&saved, entry->GetEffectType());
        }
    }

    if (status != BLOCK_STATUS_OK)
    {
        juce::String statusText;
        // Asked of the entry itself, because the firmware text names the model and version stored
        // in it.
        entry->GetStatusString (status, statusText);
        errorText = path + ": " + statusText;
        LogErrorMessage (errorText);
        return 0;
    }

    juce::String name;
    entry->GetName (name);
    if (! IsNameUnique (entry->GetEffectType(), name))
    {
        // Renamed in memory only; the file keeps its name until the block is changed and saved.
        juce::String unique;
        if (CreateUniqueName (entry->GetEffectType(), name, unique))
        {
            entry->SetName (unique);
            // SetName has just set the mark; left on, it would make WritePendingBlocks write the
            // file again only because of the clash.
            entry->SetModified (false);
        }
    }

    // Happens, for instance, when a block file was copied by hand. The default constructor makes a
    // new random uuid. It does not mark the block modified, so the file keeps its old one.
    if (! IsUuidUnique (entry->GetUuid()))
        entry->SetUuid (juce::Uuid());

    const auto runtimeId = nextRuntimeId++;
    entry->SetRunTimeId (runtimeId);
    blocks.add (entry.release());
    return runtimeId;
}

//==============================================================================
void BlockLibraryManager::LogErrorMessage (const juce::String& message)
{
    // The logger is made at the first error, so a scan without errors creates no log. Without a
    // library folder the message goes unwritten, but the error is still noted below.
    if (errorLog == nullptr)
        CreateErrorLogger();

    if (errorLog != nullptr)
        errorLog->logMessage (message);

    scanHadErrors = true;
}

void BlockLibraryManager::CreateErrorLogger()
{
    if (GetRootFolder() == juce::File())
        return;

    // The size limit is applied as the logger is made, so the log may grow past it until the next
    // time.
    errorLog = std::make_unique<juce::FileLogger> (GetRootFolder().getChildFile ("block_library.log"), "", maxLogSize);
}

// Deletes the blocks and restarts the ids, so a pointer or run-time id kept from before must not
// be used afterwards: id 1 goes to the next block made or read.
void BlockLibraryManager::ClearLibrary()
{
    blocks.clear();
    nextRuntimeId = 1;
}

// Adds to whatever the array already holds. The result says whether the library has any block, not
// whether a type was added.
bool BlockLibraryManager::GetEffectTypeInventory (juce::Array<XJ5::EFFECT_TYPE>& types) const
{
    for (auto* block : blocks)
        types.addIfNotAlreadyThere (block->GetEffectType());

    return ! blocks.isEmpty();
}

// The array is not cleared first; the result is false when no block of the type was found.
bool BlockLibraryManager::GetBlocksMatchingType (XJ5::EFFECT_TYPE type, juce::Array<juce::Uuid>& uuids) const
{
    bool any = false;
    for (auto* block : blocks)
    {
        if (block->GetEffectType() == type)
        {
            uuids.add (block->GetUuid());
            any = true;
        }
    }

    return any;
}

//==============================================================================
void BlockLibraryManager::Association_Add (juce::uint16 effectId, juce::uint16 runtimeId)
{
    // Removing the old link first keeps at most one per effect, which FindAssociation relies on
    // when it returns the first match. One block may still be linked to several effects.
    Association_DeleteByEffectId (effectId);
    associations.add (new BLOCK_ASSOCIATION { effectId, runtimeId, true });
}

void BlockLibraryManager::Association_DeleteByEffectId (juce::uint16 effectId)
{
    // Without a link this passes null, which is not in the list, so nothing is removed.
    associations.removeObject (FindAssociation (effectId));
}

void BlockLibraryManager::Association_DeleteByRuntimeId (juce::uint16 runtimeId)
{
    // Several effects may come from the same block, so the whole list is searched. Going backwards
    // keeps the indexes still to be visited right as entries are removed.
    for (int i = associations.size(); --i >= 0;)
        if (associations.getUnchecked (i)->runtimeId == runtimeId)
            associations.remove (i);
}

int BlockLibraryManager::Association_GetRuntimeId (juce::uint16 effectId) const
{
    auto* association = FindAssociation (effectId);
    // Run-time ids are unsigned 16-bit numbers, so -1 cannot be mistaken for one.
    return association != nullptr ? association->runtimeId : -1;
}

bool BlockLibraryManager::Association_IsMatching (juce::uint16 effectId) const
{
    auto* association = FindAssociation (effectId);
    // False both for an effect without a link and for one changed since it was linked;
    // Association_GetRuntimeId tells the two apart.
    return association != nullptr && association->matching;
}

bool BlockLibraryManager::Association_SetModified (juce::uint16 effectId)
{
    auto* association = FindAssociation (effectId);
    if (association == nullptr)
        return false;

    // The link itself stays, so the effect's source block is still known. Association_Add makes a
    // new link that matches again.
    association->matching = false;
    return true;
}

BLOCK_ASSOCIATION* BlockLibraryManager::FindAssociation (juce::uint16 effectId) const
{
    for (auto* association : associations)
        if (association->effectId == effectId)
            return association;

    return nullptr;
}

bool BlockLibraryManager::IsInsideLibrary (const juce::String& path) const
{
    const auto root = GetRootFolder();
    // The path is tested before a File is made from it, since juce::File expects an absolute one.
    // The root folder itself does not count as inside.
    return root != juce::File() && juce::File::isAbsolutePath (path) && juce::File (path).isAChildOf (root);
}

// Read from the settings at each call, so a changed path takes effect at once. An empty File
// stands for no settings or a path that is not absolute, and callers must test for it before using
// the folder.
juce::File BlockLibraryManager::GetRootFolder() const
{
    if (settings == nullptr || ! juce::File::isAbsolutePath (settings->blocksDefsDir))
        return {};

    return juce::File (settings->blocksDefsDir);
}
