#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "device/protocol/SysexUtilities.h"
#include "library/bank/BankManager.h"
#include "library/browser/BrowserData.h"

// Walks the files and folders it is given and makes one browser record per preset or cabinet the
// connected device can use: single preset and cab files, the presets or cabs of bank files and bundles,
// ".ir" files and WAV files (one record per channel). One scan per start; the records stay held until
// the owner takes or deletes them. Each group of shared state has its own lock; the owner sets the job,
// the mode and the device only while the thread is not running, and may read the count and the
// last file at any time.
class BrowserWorkerThread : public juce::Thread
{
public:
    // Files from outside are refused unread above these sizes: a bank of 512 presets is far below the
    // first, an ".ir" body far below the second.
    static constexpr juce::int64 maxSysexFileBytes = 32 * 1024 * 1024;
    static constexpr juce::int64 maxIrFileBytes = 1024 * 1024;

    // The file's bytes when it holds at most `maxBytes`; false, with nothing read past the cap, otherwise.
    static bool ReadFileCapped (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data);

    BrowserWorkerThread();
    ~BrowserWorkerThread() override;

    void SetConnectedDeviceVersion (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version);
    void SetBankType (BANK_TYPE type);
    // Waits for a running scan to end: the scan holds the job's lock from start to end.
    void SetFileNames (const juce::StringArray& paths, bool recursive, bool includeBankFiles);

    int GetBrowserDataCount() const;
    void GetLastFileParsed (juce::String& text) const;
    // Appends the held records in the order made and gives up ownership of them; empties the last file.
    void GetBrowserData (juce::Array<BROWSER_DATA*>& out);
    void DeleteBrowserData();

    void run() override;

protected:
    // Opens a listed file for reading; null when it cannot be opened. Tests stand in for the file system
    // here, e.g. to delete a file between listing and reading.
    virtual std::unique_ptr<juce::InputStream> OpenFile (const juce::File& file);

private:
    void LoadFile (const juce::File& file);
    bool VerifyFileData (const juce::MemoryBlock& data, SYSEX_FILE_TYPE& kind);
    void LoadFile_Patch (const juce::MemoryBlock& dump,
                         const juce::String& path,
                         const juce::String& lastText,
                         juce::uint8 model);
    void LoadFile_CabSysex (const juce::MemoryBlock& dump, const juce::String& path, const juce::String& lastText);
    void LoadFile_CabIR (const juce::MemoryBlock& data, const juce::String& path, const juce::String& lastText);
    void LoadFile_CabWAV (const juce::File& file);
    void AddBrowserData (const juce::String& path,
                         const juce::String& lastText,
                         const juce::String& name,
                         BROWSER_FILE_TYPE type,
                         const juce::MemoryBlock* dump);
    BANK_TYPE GetBankType() const;

    mutable juce::CriticalSection resultsLock;
    juce::OwnedArray<BROWSER_DATA> results;
    juce::uint32 addCounter = 0;

    juce::CriticalSection versionLock;
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;

    mutable juce::CriticalSection bankTypeLock;
    BANK_TYPE bankType = BANK_TYPE_PRESETS;

    juce::CriticalSection fileNamesLock;
    juce::StringArray fileNames;
    bool recursive = false;
    bool includeBankFiles = false;

    mutable juce::CriticalSection lastFileLock;
    juce::String lastFileParsed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserWorkerThread)
};
