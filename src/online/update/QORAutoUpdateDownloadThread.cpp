/*
 * Runs one installer download from stream to finished file on a worker thread. The source pushes
 * the body into a FileSink, which writes a temporary file and updates the progress. Download then
 * checks completeness, unwraps if asked, verifies, and renames the file over the output as the
 * last step, so an unverified file never takes the output's name. Other threads talk to the worker
 * through atomics: the cancel flag goes in, while progress, result and the unwrap failure come
 * out.
 */
#include "online/update/QORAutoUpdateDownloadThread.h"
#include "device/protocol/QORUtilities.h"

// Writes the stream to the temporary file in pieces, checking the cancel between them.
class QORAutoUpdateDownloadThread::FileSink : public InstallerSource::Sink
{
public:
    FileSink (QORAutoUpdateDownloadThread& o, const juce::File& f) : owner (o), file (f) {}

    bool Begin (juce::int64 length) override
    {
        // Write divides by this length and measures against it, so an unknown length (-1) is
        // refused here; 0 is accepted.
        if (length < 0 || length > maxInstallerBytes)
            return false; // no length to bound the transfer by, or too long

        announced = length;
        stream = std::make_unique<juce::FileOutputStream> (file, 16384);
        return stream->openedOk();
    }

    bool Write (const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const char*> (data);
        // A block of 2500 bytes is written as 1024, 1024 and 452, with a cancel check before each
        // piece.
        for (size_t offset = 0; offset < size; offset += chunkBytes)
        {
            if (ShouldStop())
                return false;

            const size_t piece = std::min (chunkBytes, size - offset);
            // Checked before writing, so the file never grows past the announced length.
            if (received + juce::int64 (piece) > announced)
            {
                overran = true;
                return false;
            }
            if (! stream->write (bytes + offset, piece))
                return false;

            received += juce::int64 (piece);
            // An announced length of 0 would make the division meaningless; the ratio otherwise
            // stays within 0 to 1, as received can't exceed announced.
            owner.progress = announced > 0 ? double (received) / double (announced) : 1.0;
        }
        return true;
    }

    bool ShouldStop() override { return owner.cancelRequested || owner.threadShouldExit(); }

    // Every announced byte arrived and reached the disk.
    bool Finish()
    {
        // The stream is null when Begin was not called or refused the length.
        if (stream == nullptr || received != announced || overran)
            return false;
        stream->flush();
        const bool written = stream->getStatus().wasOk();
        // Closes the file before its size is read and before Download loads, verifies or renames
        // it.
        stream.reset();
        // The framework drops a short write at the flush (a full disk) and does not report the close: a file
        // of another size did not reach the disk whole.
        return written && file.getSize() == announced;
    }

private:
    QORAutoUpdateDownloadThread& owner;
    const juce::File file;
    std::unique_ptr<juce::FileOutputStream> stream;
    // The -1 stands until Begin accepts a length.
    juce::int64 announced = -1, received = 0;
    bool overran = false;
};

QORAutoUpdateDownloadThread::QORAutoUpdateDownloadThread (InstallerSource& s,
                                                          const juce::String& url,
                                                          const juce::File& output,
                                                          std::atomic<double>& p,
                                                          InstallerVerifier* v,
                                                          bool u,
                                                          const juce::String& k)
    : juce::Thread ("Download Thread")
    , source (s)
    , installerUrl (url)
    , outputFile (output)
    , progress (p)
    , verifier (v)
    , unwrap (u)
    , key (k)
{
}

QORAutoUpdateDownloadThread::~QORAutoUpdateDownloadThread()
{
    // Both requests must precede the wait, which has no time limit. The wait itself is needed
    // because the worker uses this object's members until run returns.
    cancelDownload();
    signalThreadShouldExit();
    // Never killed: the transfer notices the request within a second, a silent server within the stall time-out.
    waitForThreadToExit (-1);
}

juce::String QORAutoUpdateDownloadThread::GetUnwrapError() const
{
    return unwrapFailed ? juce::String (QORAutoUpdateEncryption::failureText) : juce::String();
}

void QORAutoUpdateDownloadThread::run()
{
    result = resultNone;
    progress = 0.0;
    // Lives until run returns; its destructor deletes the temporary file if it is still there, so
    // a cancelled or failed download leaves none behind.
    juce::TemporaryFile temporary (outputFile);
    result = Download (temporary);
}

int QORAutoUpdateDownloadThread::Download (juce::TemporaryFile& temporary)
{
    if (cancelRequested || threadShouldExit())
        return resultCancelled; // cancelled before the stream opened

    const auto& file = temporary.getFile();
    FileSink sink (*this, file);
    const auto outcome = source.Fetch (installerUrl, sink);
    const bool complete = outcome == InstallerSource::Outcome::complete && sink.Finish();
    // Asked before looking at completeness, since a cancel also leaves the transfer incomplete and
    // would otherwise be reported as an error.
    if (cancelRequested || threadShouldExit())
        return resultCancelled;
    if (! complete)
        return resultError;

    if (unwrap)
    {
        juce::MemoryBlock data;
        QORAutoUpdateEncryption encryption;
        if (! file.loadFileAsData (data) || ! encryption.decrypt (key, data))
        {
            // An unwrap failure shares the cancelled result; this flag is what tells the two
            // apart, through GetUnwrapError.
            unwrapFailed = true;
            return resultCancelled;
        }
        if (WriteMemoryBlock (file.getFullPathName(), data).failed())
            return resultError;
    }

    // Loading and unwrapping can take a while, so a cancel made meanwhile is honoured before
    // verification.
    if (cancelRequested)
        return resultCancelled;
    // Verification sees the file after unwrapping, in the form that will be renamed. Without a
    // verifier no download becomes ready.
    if (verifier == nullptr || ! verifier->Verify (file))
        return resultError;
    return temporary.overwriteTargetFileWithTemporary() ? int (resultReady) : int (resultError);
}
