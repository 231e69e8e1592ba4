/*
 * Downloads an https address through one blocking libcurl transfer and hands the body to a sink as
 * it arrives. Both callbacks run inside curl_easy_perform and share a Transfer on the stack of
 * Fetch, which records why the transfer ended. The sink's Begin comes before its first Write and
 * only after a 2xx status. Fetch then turns the flags and curl's result into an Outcome.
 */
#include "online/update/CurlInstallerSource.h"

#include <curl/curl.h>

#include <memory>

namespace
{
    // State shared by Fetch and the two callbacks. curl's error code alone can't tell a sink that
    // ended the transfer from a rejected status, so each has its own flag.
    struct Transfer
    {
        CURL* handle = nullptr;
        InstallerSource::Sink* sink = nullptr;
        bool begun = false;
        bool badStatus = false;
        bool sinkEnded = false;

        // The reply's status and announced length are known once its first byte (or its end) is in.
        bool begin()
        {
            // Set before the checks, so the sink's Begin is called at most once even when this
            // returns false.
            begun = true;
            long status = 0;
            curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &status);
            if (status < 200 || status > 299)
            {
                badStatus = true;
                return false;
            }

            // curl reports -1 for an unknown length, which is passed on as -1; an announced length
            // of 0 stays 0.
            curl_off_t length = -1;
            curl_easy_getinfo (handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            sinkEnded = ! sink->Begin (length >= 0 ? static_cast<juce::int64> (length) : -1);
            return ! sinkEnded;
        }
    };

    size_t writeBody (char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*> (user);
        // Taking fewer bytes than offered makes curl abort with a write error, so returning 0 ends
        // the transfer here and below.
        if (! transfer.begun && ! transfer.begin())
            return 0;

        const size_t bytes = size * count;
        if (! transfer.sink->Write (data, bytes))
        {
            transfer.sinkEnded = true;
            return 0;
        }
        return bytes;
    }

    // curl calls this regularly during the transfer, also when no data flows; a non-zero return
    // aborts it.
    int askToStop (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto& transfer = *static_cast<Transfer*> (user);
        if (! transfer.sink->ShouldStop())
            return 0;

        transfer.sinkEnded = true;
        return 1;
    }
} // namespace

InstallerSource::Outcome CurlInstallerSource::Fetch (const juce::String& url, Sink& sink)
{
    if (! HttpClient::isHttpsUrl (url))
        return Outcome::failed;

    // A function-local static, so the global set-up runs once even if several threads fetch at the
    // same time.
    static const auto initialised = curl_global_init (CURL_GLOBAL_DEFAULT);
    std::unique_ptr<CURL, decltype (&curl_easy_cleanup)> curl (curl_easy_init(), &curl_easy_cleanup);
    if (initialised != CURLE_OK || curl == nullptr)
        return Outcome::failed;

    auto* handle = curl.get();
    Transfer transfer { handle, &sink };
    const auto address = url.toStdString();
    const auto caFile = options.caFile.toStdString();

    curl_easy_setopt (handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt (handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (handle, CURLOPT_MAXREDIRS, static_cast<long> (options.maxRedirects));
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT, static_cast<long> (options.connectTimeoutSeconds));
    // Together with the next option: below 1 byte per second for the whole stall time ends the
    // transfer. There is no limit on the total time, so a slow but steady download can finish.
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_TIME, static_cast<long> (options.stallTimeoutSeconds));
    // Keeps curl from using signals for time-outs, which don't suit a program with several
    // threads.
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (handle, CURLOPT_USERAGENT, "XJ5-Edit");
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &transfer);
    // The progress callback is called only while NOPROGRESS is 0.
    curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, &askToStop);
    curl_easy_setopt (handle, CURLOPT_XFERINFODATA, &transfer);
    if (! caFile.empty())
        curl_easy_setopt (handle, CURLOPT_CAINFO, caFile.c_str());

    const auto result = curl_easy_perform (handle);
    juce::Logger::writeToLog ("GET " + HttpClient::pathForLog (url) + ": " + curl_easy_strerror (result));

    // Tested first, because a transfer ended by the sink also comes back from curl as an error and
    // would otherwise count as failed.
    if (transfer.sinkEnded)
        return Outcome::stopped;
    if (result != CURLE_OK || transfer.badStatus)
        return Outcome::failed;
    // An empty body never reached the write callback.
    if (! transfer.begun && ! transfer.begin())
        return transfer.sinkEnded ? Outcome::stopped : Outcome::failed;
    return Outcome::complete;
}
