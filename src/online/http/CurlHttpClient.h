#pragma once

#include "online/http/HttpClient.h"

// HTTPS on libcurl: https only (redirects too, at most five), time-outs on connecting and on a stalled
// transfer, the request's cap on the body. Certificates are checked against the system's store; only
// tests name a CA file of their own. Logs carry at most the method and the path. A transfer on a
// juce::Thread ends with an error as soon as that thread is asked to exit.
class CurlHttpClient : public HttpClient
{
public:
    struct Options
    {
        juce::String caFile; // empty: the system's certificate store
        int connectTimeoutSeconds = 10;
        int stallTimeoutSeconds = 10; // a transfer slower than 1 byte/s for this long is ended
        int maxRedirects = 5;
    };

    CurlHttpClient();
    explicit CurlHttpClient (Options options);

    HttpResponse perform (const HttpRequest& request) override;

private:
    Options options;
};
