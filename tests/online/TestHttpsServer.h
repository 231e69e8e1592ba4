#pragma once

#include "online/http/CurlHttpClient.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

// The local HTTPS server of the online tests (tests/online/server), one per test suite: a throw-away CA,
// a certificate for 127.0.0.1, answers from a scenario the test sets and a log of every request.
class TestHttpsServer
{
public:
    struct Request
    {
        juce::String method, path, contentType, body;
    };

    TestHttpsServer()
    {
        const juce::StringArray command { "python3", XJ5_TEST_HTTPS_SERVER, folder.get().getFullPathName() };
        if (! process.start (command, juce::ChildProcess::wantStdOut))
            return;

        // The first line is the port, written once the certificates exist and the socket listens.
        juce::String line;
        char c = 0;
        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            line << c;
        port = line.trim().getIntValue();
    }

    ~TestHttpsServer() { process.kill(); }

    bool isRunning() const { return port > 0; }
    juce::String url (const juce::String& path) const { return "https://127.0.0.1:" + juce::String (port) + path; }
    juce::String base() const { return "https://127.0.0.1:" + juce::String (port); }
    juce::File caFile() const { return folder.get().getChildFile ("ca.pem"); }

    // A client that trusts the test CA. Its time-outs are the program's (stalled cases take 10 s), except
    // that connecting may take long while a loaded machine starves the server.
    CurlHttpClient::Options trustingOptions() const
    {
        CurlHttpClient::Options options;
        options.caFile = caFile().getFullPathName();
        options.connectTimeoutSeconds = 60;
        return options;
    }

    // Replaces the answers: path -> route object (see the server's description of the keys).
    void setScenario (const juce::var& routes)
    {
        folder.get().getChildFile ("scenario.json").replaceWithText (juce::JSON::toString (routes));
        log().deleteFile();
    }

    // A route that answers 200 with `body` and `type`.
    static juce::var route (const juce::String& body, const juce::String& type = "application/json")
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("body", body);
        object->setProperty ("type", type);
        return juce::var (object);
    }

    static juce::var routes (std::initializer_list<std::pair<juce::String, juce::var>> entries)
    {
        auto* object = new juce::DynamicObject();
        for (const auto& [path, value] : entries)
            object->setProperty (path, value);
        return juce::var (object);
    }

    std::vector<Request> requests() const
    {
        std::vector<Request> result;
        juce::StringArray lines;
        lines.addLines (log().loadFileAsString());
        for (const auto& line : lines)
        {
            if (line.isEmpty())
                continue;
            const auto entry = juce::JSON::parse (line);
            result.push_back ({ entry["method"].toString(), entry["path"].toString(), entry["type"].toString(),
                                entry["body"].toString() });
        }
        return result;
    }

private:
    juce::File log() const { return folder.get().getChildFile ("requests.jsonl"); }

    TempFolder folder;
    juce::ChildProcess process;
    int port = 0;
};
