#pragma once

#include <juce_core/juce_core.h>

// One request to an outside service.
struct HttpRequest
{
    enum class Method
    {
        get,
        post,
    };

    Method method = Method::get;
    juce::String url;      // https only; anything else is refused before connecting
    juce::String formBody; // POST only: sent as application/x-www-form-urlencoded
    size_t maxBodyBytes = 1024 * 1024;
};

// What came back. `error` is empty when a reply was read whole; a status outside 2xx is a reply, which
// the caller judges.
struct HttpResponse
{
    int status = 0;
    juce::String contentType; // empty when the header is missing or is not UTF-8 text
    juce::MemoryBlock body;
    juce::String error;

    bool wasReceived() const { return error.isEmpty(); }
    bool isSuccess() const { return wasReceived() && status >= 200 && status <= 299; }
};

// The one way the program reaches the network; tests put a client of their own in its place.
class HttpClient
{
public:
    virtual ~HttpClient() = default;

    // Blocks until the whole reply was read, the body outgrew the request's cap or a time-out ended it.
    virtual HttpResponse perform (const HttpRequest& request) = 0;

    static const char* methodName (HttpRequest::Method method)
    {
        return method == HttpRequest::Method::post ? "POST" : "GET";
    }

    // The path of a URL for the log: no scheme, host, user, query or fragment.
    static juce::String pathForLog (const juce::String& url);

    // True for an absolute https URL with a host.
    static bool isHttpsUrl (const juce::String& url);
};
