/*
 * Stands in for the network: a test queues replies in the order the code will ask for them, runs
 * the code, then can look at the requests it made.
 */
#pragma once

#include "online/http/HttpClient.h"

#include <deque>
#include <vector>

// Records every request and answers from a queue; an empty queue answers 200 with "{}".
class RecordingHttpClient : public HttpClient
{
public:
    HttpResponse perform (const HttpRequest& request) override
    {
        // Stored before a reply is chosen, so requests that meet an empty queue are recorded too.
        requests.push_back (request);
        if (replies.empty())
            return json ("{}");

        // A copy, since pop_front destroys the element a reference would point to.
        auto reply = replies.front();
        replies.pop_front();
        return reply;
    }

    static HttpResponse json (const juce::String& text, int status = 200, const juce::String& type = "application/json")
    {
        HttpResponse response;
        response.status = status;
        response.contentType = type;
        response.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return response;
    }

    // A 200 reply of raw bytes, which need not be text.
    static HttpResponse bytes (const char* raw)
    {
        HttpResponse response;
        response.status = 200;
        // strlen ends the body at the first zero byte, so this cannot carry one.
        response.body.append (raw, strlen (raw));
        return response;
    }

    static HttpResponse failure (const juce::String& error)
    {
        HttpResponse response;
        response.error = error;
        return response;
    }

    std::vector<HttpRequest> requests;
    std::deque<HttpResponse> replies;
};
