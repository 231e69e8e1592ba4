#pragma once

#include "online/update/InstallerSource.h"
#include "online/update/InstallerVerifier.h"
#include "online/update/QORAutoUpdateEncryption.h"

#include <atomic>

// Fetches an installer on the worker thread "Download Thread": streams it to a temporary file beside the
// output file, bounded by its announced length, reports progress, honours a cancel, optionally unwraps it,
// checks its package signature and only then renames it over the output file. The result is final once
// the thread has ended.
class QORAutoUpdateDownloadThread : public juce::Thread
{
public:
    enum Result
    {
        resultNone = 0,
        resultReady = 1,     // written and verified
        resultCancelled = 2, // cancelled, or the unwrap failed
        resultError = 3,     // no connection, no or a wrong length, a broken transfer, a failed write, not verified
    };

    // The longest installer accepted.
    static constexpr juce::int64 maxInstallerBytes = juce::int64 (1) << 30;
    // The transfer is read in pieces of at most this size, with the cancel checked between them.
    static constexpr size_t chunkBytes = 1024;

    // `source`, `progress` and `verifier` must outlive the thread; a null verifier verifies nothing.
    QORAutoUpdateDownloadThread (InstallerSource& source,
                                 const juce::String& installerUrl,
                                 const juce::File& outputFile,
                                 std::atomic<double>& progress,
                                 InstallerVerifier* verifier,
                                 bool unwrap,
                                 const juce::String& key);

    // Cancels and waits for the end: reads give up at once when asked, or at the stall time-out.
    ~QORAutoUpdateDownloadThread() override;

    void cancelDownload() { cancelRequested = true; }

    int GetResult() const { return result; }
    const juce::File& GetOutputFile() const { return outputFile; }
    // Why an unwrap failed, for the message thread to show; empty otherwise.
    juce::String GetUnwrapError() const;

    void run() override;

private:
    class FileSink;

    int Download (juce::TemporaryFile& temporary);

    InstallerSource& source;
    const juce::String installerUrl;
    const juce::File outputFile;
    std::atomic<double>& progress;
    InstallerVerifier* verifier;
    const bool unwrap;
    const juce::String key;

    std::atomic<bool> cancelRequested { false };
    std::atomic<int> result { resultNone };
    std::atomic<bool> unwrapFailed { false };
};
