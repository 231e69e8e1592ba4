/*
 * Runs one blocking HTTPS request for each call of perform, on a libcurl handle made for that call
 * alone. The URL is checked first, then libcurl is initialised once for the process, the options
 * are set and the transfer runs. While it runs, writeBody appends the arriving bytes to the
 * response through BodySink, and a second callback can stop it. Afterwards a failure of the
 * transfer becomes one error text and the body is emptied, while the status may still be filled
 * in.
 */
#include "online/http/CurlHttpClient.h"
#include "online/http/ReceivedText.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace
{
    struct CurlGlobal
    {
        CurlGlobal() { curl_global_init (CURL_GLOBAL_DEFAULT); }
        ~CurlGlobal() { curl_global_cleanup(); }
    };

    void ensureCurlGlobal()
    {
        // A local static is built once even when several threads arrive together, so libcurl is
        // initialised on first use and cleaned up at program exit.
        static CurlGlobal global;
    }

    struct BodySink
    {
        juce::MemoryBlock* body = nullptr;
        size_t cap = 0;
        bool overflowed = false;
    };

    size_t writeBody (char* data, size_t size, size_t count, void* user)
    {
        auto& sink = *static_cast<BodySink*> (user);
        const size_t bytes = size * count;
        // The room left is compared, as adding the chunk to the size could overflow. The
        // subtraction cannot wrap, since nothing past the cap is ever appended: with a cap of 1000
        // and 900 held, 100 bytes fit and 101 are refused.
        if (bytes > sink.cap - sink.body->getSize())
        {
            sink.overflowed = true;
            return 0; // ends the transfer with CURLE_WRITE_ERROR
        }

        sink.body->append (data, bytes);
        return bytes;
    }

    // A transfer run on a thread that is asked to exit ends at once rather than at the time-outs, so
    // quitting never waits on the network. libcurl calls this at least about once a second.
    int abortWhenThreadExits (void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // Any value but 0 makes libcurl abort the transfer. On a thread that is not a juce::Thread
        // the answer is false, so the transfer runs on.
        return juce::Thread::currentThreadShouldExit() ? 1 : 0;
    }

    using CurlHandle = std::unique_ptr<CURL, decltype (&curl_easy_cleanup)>;
    using HeaderList = std::unique_ptr<curl_slist, decltype (&curl_slist_free_all)>;

    void logOutcome (const HttpRequest& request, const juce::String& outcome)
    {
        juce::Logger::writeToLog (juce::String (HttpClient::methodName (request.method)) + " "
                                  + HttpClient::pathForLog (request.url) + ": " + outcome);
    }
} // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient (Options {}) {}

CurlHttpClient::CurlHttpClient (Options o) : options (std::move (o)) {}

HttpResponse CurlHttpClient::perform (const HttpRequest& request)
{
    HttpResponse response;
    if (! isHttpsUrl (request.url))
    {
        response.error = "Only https addresses are used.";
        logOutcome (request, "refused, not https");
        return response;
    }

    ensureCurlGlobal();
    CurlHandle curl (curl_easy_init(), &curl_easy_cleanup);
    if (curl == nullptr)
    {
        response.error = "The network library could not start.";
        return response;
    }

    BodySink sink { &response.body, request.maxBodyBytes, false };
    // Starts empty, so that an error for which libcurl writes no text can be told apart below.
    char errorText[CURL_ERROR_SIZE] = {};
    auto* handle = curl.get();
    const auto url = request.url.toStdString();

    curl_easy_setopt (handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects have their own list of protocols; without this one a reply could lead on to plain
    // http.
    curl_easy_setopt (handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (handle, CURLOPT_MAXREDIRS, (long) options.maxRedirects);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT, (long) options.connectTimeoutSeconds);
    // Works together with the next option: only a stalled transfer is ended, so a large body that
    // keeps arriving has no overall time limit.
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt (handle, CURLOPT_LOW_SPEED_TIME, (long) options.stallTimeoutSeconds);
    // Ends a reply that announces too large a size before its body is read; writeBody covers those
    // that announce none. libcurl takes 0 as no limit, but writeBody then still refuses the first
    // byte.
    curl_easy_setopt (handle, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) request.maxBodyBytes);
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (handle, CURLOPT_USERAGENT, "XJ5-Edit");
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt (handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, &abortWhenThreadExits);
    // Without this libcurl never calls the progress callback, and a thread's exit request would go
    // unnoticed.
    curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L);

    const auto caFile = options.caFile.toStdString();
    if (! caFile.empty())
        curl_easy_setopt (handle, CURLOPT_CAINFO, caFile.c_str());

    // libcurl keeps only a pointer to the POST data, so this copy has to live until the transfer
    // is over.
    const auto body = request.formBody.toStdString();
    HeaderList headers (nullptr, &curl_slist_free_all);
    if (request.method == HttpRequest::Method::post)
    {
        headers.reset (curl_slist_append (nullptr, "Content-Type: application/x-www-form-urlencoded"));
        curl_easy_setopt (handle, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt (handle, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) body.size());
        // Setting the fields also turns the request into a POST; without them libcurl sends a GET.
        curl_easy_setopt (handle, CURLOPT_POSTFIELDS, body.c_str());
    }

    const auto result = curl_easy_perform (handle);

    long status = 0;
    curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = (int) status;

    char* contentType = nullptr;
    // The pointer belongs to the handle, so the text is copied here. A header that is refused
    // leaves the type empty but does not fail the request.
    if (curl_easy_getinfo (handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType != nullptr)
        ReceivedText::Decode (contentType, std::strlen (contentType), response.contentType);

    // Tested before the general case, because an overflow in writeBody also arrives as a failed
    // result, with a text that says nothing of the size.
    if (sink.overflowed || result == CURLE_FILESIZE_EXCEEDED)
        response.error = "The reply is larger than "
                         + juce::File::descriptionOfSizeInBytes ((juce::int64) request.maxBodyBytes) + ".";
    else if (result != CURLE_OK)
        response.error = errorText[0] != 0 ? juce::String::fromUTF8 (errorText)
                                           : juce::String::fromUTF8 (curl_easy_strerror (result));

    if (! response.error.isEmpty())
    {
        response.body.reset();
        // Logs libcurl's general text for the code rather than errorText, which can name the host.
        logOutcome (request, "failed (" + juce::String (curl_easy_strerror (result)) + ")");
    }
    else
    {
        logOutcome (request, juce::String (response.status));
    }

    return response;
}
