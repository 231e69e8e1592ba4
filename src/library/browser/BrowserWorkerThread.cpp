/*
 * Turns a list of paths into browser records on its own thread. run walks the paths and hands each
 * file to LoadFile, which picks a loader by extension and, for sysex, by the type and model found
 * in the bytes. Every way to a record ends in AddBrowserData, where it is numbered and stored. The
 * owner sets paths, mode and device version, starts the thread and later takes the records with
 * GetBrowserData. A file that cannot be read, parsed or used is skipped without a message.
 */
#include "library/browser/BrowserWorkerThread.h"

#include "device/model/cabinets/IRUtilities.h"
#include "library/irconvert/IRFileUtilities.h"
#include "library/translator/PresetTranslator.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <filesystem>
#include <functional>

namespace
{
    // Owns the pieces SeparateStream and the bundle parser hand out.
    struct Pieces
    {
        // Plain owning pointers: copying a Pieces would delete each block twice, so it is kept as
        // a local and passed on through its array.
        juce::Array<juce::MemoryBlock*> blocks;
        ~Pieces()
        {
            for (auto* block : blocks)
                delete block;
        }
    };

    // Calls `load` for each piece of a bank, cut before every message of `opcode`.
    void ForEachPiece (juce::MemoryBlock& bank,
                       juce::uint8 opcode,
                       juce::uint8 model,
                       const std::function<void (juce::MemoryBlock&)>& load)
    {
        // The pieces are freed when this function returns, so `load` must copy whatever it wants
        // to keep.
        Pieces pieces;
        SeparateStream (bank, opcode, model, pieces.blocks);
        for (auto* piece : pieces.blocks)
            load (*piece);
    }

    // A preset is listed only when its dump is whole; the translator alone also takes cut-off dumps.
    bool IsWholePreset (const juce::MemoryBlock& dump, juce::uint8 model, juce::String* name)
    {
        // `name` is written only after both checks have passed; callers that need no name pass
        // null.
        PresetTranslator translator;
        if (! translator.ParseSysexPatch (dump, model) || ! translator.IsWholeDump())
            return false;
        if (name != nullptr)
            translator.GetPatchName (*name);
        return true;
    }

    juce::StringArray MaskOf (BANK_TYPE type)
    {
        // The extensions carry their dot because getFileExtension returns it too. Any other mode
        // gets an empty list, so a folder scan then loads nothing.
        switch (type)
        {
            case BANK_TYPE_CABS: return { ".syx", ".wav", ".ir" };
            case BANK_TYPE_PRESETS: return { ".syx" };
            default: return {};
        }
    }

    bool MatchesMask (const juce::File& file, const juce::StringArray& extensions)
    {
        // The file systems here are case-sensitive, the extensions of files from elsewhere are not.
        return extensions.contains (file.getFileExtension(), true);
    }
} // namespace

bool BrowserWorkerThread::ReadFileCapped (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    // The size is tested first so that an oversized file is not read at all, and again afterwards
    // because the file may have grown in between. In that case `data` holds bytes although the
    // result is false, so use it only on true.
    return file.getSize() <= maxBytes && file.loadFileAsData (data) && (juce::int64) data.getSize() <= maxBytes;
}

BrowserWorkerThread::BrowserWorkerThread() : juce::Thread ("BrowserWorkerThread") {}

BrowserWorkerThread::~BrowserWorkerThread()
{
    // A scan ends between files; none is longer than a capped read.
    signalThreadShouldExit();
    // -1 waits without a time limit. A limit would let the framework kill the thread in the middle
    // of a file, possibly with a lock held, and the members the scan works on must outlive it.
    stopThread (-1);
}

void BrowserWorkerThread::SetConnectedDeviceVersion (const QORSysexMsg::PAYLOAD_QUERY_VERSION& record)
{
    const juce::ScopedLock lock (versionLock);
    version = record;
}

void BrowserWorkerThread::SetBankType (BANK_TYPE type)
{
    const juce::ScopedLock lock (bankTypeLock);
    // The scan asks for the mode again at each file, while its extension list is made once at the
    // start. A change during a scan would mix the two.
    bankType = type;
}

BANK_TYPE BrowserWorkerThread::GetBankType() const
{
    const juce::ScopedLock lock (bankTypeLock);
    return bankType;
}

void BrowserWorkerThread::SetFileNames (const juce::StringArray& paths, bool recurse, bool includeBanks)
{
    const juce::ScopedLock lock (fileNamesLock);
    fileNames = paths;
    recursive = recurse;
    includeBankFiles = includeBanks;
}

int BrowserWorkerThread::GetBrowserDataCount() const
{
    const juce::ScopedLock lock (resultsLock);
    return results.size();
}

void BrowserWorkerThread::GetLastFileParsed (juce::String& text) const
{
    const juce::ScopedLock lock (lastFileLock);
    text = lastFileParsed;
}

void BrowserWorkerThread::GetBrowserData (juce::Array<BROWSER_DATA*>& out)
{
    {
        // This lock is released before lastFileLock is taken, so the two are not nested here;
        // AddBrowserData does nest them, results first. Keep that order wherever both are needed.
        const juce::ScopedLock lock (resultsLock);
        for (auto* record : results)
            out.add (record);
        // false drops the pointers without deleting the records, which now belong to the caller.
        results.clear (false);
    }
    const juce::ScopedLock lock (lastFileLock);
    lastFileParsed.clear();
}

void BrowserWorkerThread::DeleteBrowserData()
{
    const juce::ScopedLock lock (resultsLock);
    // Unlike the clear in GetBrowserData, this one deletes the records, so pointers to them must
    // not be in use elsewhere.
    results.clear();
}

//==============================================================================
void BrowserWorkerThread::run()
{
    // Held until the scan returns, which keeps the path list and both flags fixed while the loop
    // refers to them.
    const juce::ScopedLock lock (fileNamesLock);
    const auto extensions = MaskOf (GetBankType());

    for (const auto& path : fileNames)
    {
        if (threadShouldExit())
            return;

        const juce::File item (path);
        if (item.isDirectory())
        {
            // Linked folders are followed, but never back into a folder already on the way down.
            for (const auto& entry : juce::RangedDirectoryIterator (item, recursive, "*", juce::File::findFiles,
                                                                    juce::File::FollowSymlinks::noCycles))
            {
                // Tested for each entry, matching or not, so a stop request does not have to wait
                // for the end of a large folder.
                if (threadShouldExit())
                    return;
                if (MatchesMask (entry.getFile(), extensions))
                    LoadFile (entry.getFile());
            }
        }
        else if (item.existsAsFile())
        {
            LoadFile (item); // a path given directly is loaded whatever its name
        }
    }
}

void BrowserWorkerThread::LoadFile (const juce::File& file)
{
    // A pipe or a device among the files would block the scan for good.
    std::error_code error;
    // With an error code the test returns false instead of throwing when the file has vanished or
    // cannot be examined. Links are followed, so a link to a regular file passes.
    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return;

    // The extension decides here as well, because paths given directly have not been through the
    // mask in run.
    const auto extension = file.getFileExtension();
    const auto path = file.getFullPathName();
    const bool cabs = GetBankType() == BANK_TYPE_CABS;

    if (extension.equalsIgnoreCase (".wav"))
    {
        if (cabs)
            LoadFile_CabWAV (file);
        return;
    }

    juce::MemoryBlock block;
    if (extension.equalsIgnoreCase (".ir"))
    {
        // The mode comes first, so an ".ir" file given directly in preset mode is not read.
        if (cabs && ReadFileCapped (file, maxIrFileBytes, block))
            LoadFile_CabIR (block, path, {});
        return;
    }

    // The tests run from cheap to costly: extension, capped read, then content. VerifyFileData
    // also sets `kind`, on which the switch below relies.
    SYSEX_FILE_TYPE kind = SYSEX_FILE_UNKNOWN;
    if (! extension.equalsIgnoreCase (".syx") || ! ReadFileCapped (file, maxSysexFileBytes, block)
        || ! VerifyFileData (block, kind))
        return;

    juce::uint8 model = 0;
    ParseModelFromSysex (block, model);
    const auto fileName = file.getFileName();

    // Single files and bundles pass an empty last-file text, banks pass their file name. The text
    // therefore names a file only while its records come from a bank or a WAV file.
    switch (kind)
    {
        case SYSEX_FILE_CAB: LoadFile_CabSysex (block, path, {}); break;

        case SYSEX_FILE_CAB_BANK:
            if (includeBankFiles) // the scan holds the job's lock
                ForEachPiece (block, SYSEX_CABIR_START, model,
                              [&] (juce::MemoryBlock& piece) { LoadFile_CabSysex (piece, path, fileName); });
            break;

        case SYSEX_FILE_PRESET: LoadFile_Patch (block, path, {}, model); break;

        case SYSEX_FILE_PRESET_BANK:
            if (includeBankFiles)
                ForEachPiece (block, SYSEX_PATCH_START, model,
                              [&] (juce::MemoryBlock& piece)
                              {
                                  // Each piece is checked whole; its name is read as the bank lists it
                                  // ("EMPTY" for a slot whose name starts with a control character).
                                  if (! IsWholePreset (piece, model, nullptr))
                                      return;
                                  juce::StringArray names;
                                  DecodePresetNames ({ &piece }, names, nullptr, nullptr);
                                  // names[0] is an empty string, not an error, if no name was
                                  // decoded. The piece is copied into the record before
                                  // ForEachPiece frees it.
                                  AddBrowserData (path, fileName, names[0], BROWSER_FILE_PRESET_SYSEX, &piece);
                              });
            break;

        case SYSEX_FILE_PRESET_CAB:
        {
            Pieces pieces;
            QORSysexMsg::PAYLOAD_PATCH_PLUS_CAB_DUMP header;
            // The empty test guards the access to block 0 below: an index outside the array yields
            // a null pointer.
            if (! ParseDumpsFromPresetCabBundle (block, model, header, pieces.blocks) || pieces.blocks.isEmpty())
                break;
            // Block 0 is the preset and the blocks after it are its cabs, so the mode decides
            // which part of the bundle is listed.
            if (GetBankType() == BANK_TYPE_PRESETS)
                LoadFile_Patch (*pieces.blocks[0], path, {}, model);
            else
                for (int i = 1; i < pieces.blocks.size(); ++i)
                    LoadFile_CabSysex (*pieces.blocks[i], path, {});
            break;
        }

        case SYSEX_FILE_UNKNOWN:
        case SYSEX_FILE_SYSTEM:
        case SYSEX_FILE_PRESET_CAB_BANK:
        default: break;
    }
}

bool BrowserWorkerThread::VerifyFileData (const juce::MemoryBlock& data, SYSEX_FILE_TYPE& kind)
{
    juce::uint8 deviceModel = 0;
    {
        // Only the model is copied under this lock, which is released before GetBankType takes its
        // own.
        const juce::ScopedLock versionScope (versionLock);
        deviceModel = version.model;
    }
    const auto mode = GetBankType();

    juce::uint8 fileModel = 0;
    ParseModelFromSysex (data, fileModel);
    kind = GetSysexType (data);

    // Conversion for the device happens when a record is loaded into a slot; the record keeps the file's.
    bool needsConversion = false;
    switch (kind)
    {
        case SYSEX_FILE_CAB:
        case SYSEX_FILE_CAB_BANK:
            return mode == BANK_TYPE_CABS && AreCabsCompatible (deviceModel, fileModel, needsConversion);
        case SYSEX_FILE_PRESET:
        case SYSEX_FILE_PRESET_BANK:
            return mode == BANK_TYPE_PRESETS && ArePresetsCompatible (deviceModel, fileModel, needsConversion);
        case SYSEX_FILE_PRESET_CAB:
        // Bundles pass in either mode, since they hold both presets and cabs. The model is judged
        // by the preset rule even when only the cabs will be listed.
        case SYSEX_FILE_PRESET_CAB_BANK: return ArePresetsCompatible (deviceModel, fileModel, needsConversion);
        case SYSEX_FILE_UNKNOWN:
        case SYSEX_FILE_SYSTEM:
        default: return false;
    }
}

//==============================================================================
void BrowserWorkerThread::LoadFile_Patch (const juce::MemoryBlock& dump,
                                          const juce::String& path,
                                          const juce::String& lastText,
                                          juce::uint8 model)
{
    juce::String name;
    if (IsWholePreset (dump, model, &name))
        AddBrowserData (path, lastText, name, BROWSER_FILE_PRESET_SYSEX, &dump);
}

void BrowserWorkerThread::LoadFile_CabSysex (const juce::MemoryBlock& dump,
                                             const juce::String& path,
                                             const juce::String& lastText)
{
    // The return value tells whether the dump could be examined, `empty` what was found. An empty
    // cab is still listed, as "EMPTY", without its name being parsed; a dump failing either call
    // is dropped.
    bool empty = false;
    if (! IR_IsEmpty (dump, empty))
        return;

    juce::String name ("EMPTY");
    if (! empty && ! IR_ParseNameFromSysex (dump, name))
        return;

    AddBrowserData (path, lastText, name, BROWSER_FILE_CAB_SYSEX, &dump);
}

void BrowserWorkerThread::LoadFile_CabIR (const juce::MemoryBlock& data,
                                          const juce::String& path,
                                          const juce::String& lastText)
{
    juce::String name;
    if (! IR_ParseNameFromIR (data, name))
        return;

    // A stored name of nothing but blanks is trimmed to nothing and listed as "EMPTY".
    name = name.trim();
    AddBrowserData (path, lastText, name.isEmpty() ? juce::String ("EMPTY") : name, BROWSER_FILE_IR, &data);
}

void BrowserWorkerThread::LoadFile_CabWAV (const juce::File& file)
{
    // Only the header is read here; the samples are read when a record is loaded into a slot. A file that
    // was listed but cannot be opened now (unreadable, or deleted since) is skipped: the framework's
    // reader must never be handed a null stream.
    auto stream = OpenFile (file);
    if (stream == nullptr)
        return;

    juce::WavAudioFormat format;
    // The reader takes over the stream, and true has the stream deleted when no reader can be
    // made, so release leaks nothing on either path.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return;

    const auto path = file.getFullPathName();
    const auto fileName = file.getFileName();
    const auto base = file.getFileNameWithoutExtension();
    // "room.wav" in stereo becomes "room (L)" and "room (R)", both with the same path; the file
    // type is what later tells the converter which channel to take. Files with more than two
    // channels give no record.
    if (reader->numChannels == 2)
    {
        AddBrowserData (path, fileName, base + " (L)", BROWSER_FILE_WAV_LEFT, nullptr);
        AddBrowserData (path, fileName, base + " (R)", BROWSER_FILE_WAV_RIGHT, nullptr);
    }
    else if (reader->numChannels == 1)
    {
        AddBrowserData (path, fileName, base, BROWSER_FILE_WAV_MONO, nullptr);
    }
}

std::unique_ptr<juce::InputStream> BrowserWorkerThread::OpenFile (const juce::File& file)
{
    return file.createInputStream();
}

void BrowserWorkerThread::AddBrowserData (const juce::String& path,
                                          const juce::String& lastText,
                                          const juce::String& name,
                                          BROWSER_FILE_TYPE type,
                                          const juce::MemoryBlock* dump)
{
    // Held until the record is filled in, so a reader on another thread cannot take a half-made
    // one. It guards addCounter too, which runs on from scan to scan: after a first scan of 3
    // records the next one starts at 3.
    const juce::ScopedLock lock (resultsLock);
    auto* record = results.add (new BROWSER_DATA());
    record->filePath = path;
    record->name = name;
    record->fileType = type;
    record->addSequence = addCounter++;
    // A copy is needed because the caller's block is freed or reused once its file is done.
    if (dump != nullptr)
        record->dump = *dump;

    const juce::ScopedLock lastFileScope (lastFileLock);
    lastFileParsed = lastText;
}
