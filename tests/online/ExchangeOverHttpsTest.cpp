/*
 * Runs preset auditions through real HTTPS requests, from a search on a local server to the
 * simulated device's edit buffer. The fixture replaces the in-memory item table with the exchange
 * client, so the flows receive whatever the server answers. Each case sets up the server,
 * searches, and then auditions the one row found.
 */
#include "ExchangeFlowsFixture.h"
#include "TestHttpsServer.h"

#include "online/exchange/ExchangeClient.h"

#include "device/protocol/SysexUtilities.h"

namespace
{
    // The flows fed by the exchange client from the local HTTPS server, as the window wires them.
    struct ExchangeOverHttpsTest : ExchangeFlowsFixture
    {
        // One server serves the whole suite. It is created before the first fixture is
        // constructed, which matters because the fixture's constructor and members already use it.
        static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
        static void TearDownTestSuite() { server.reset(); }

        ExchangeOverHttpsTest()
        {
            client.SetBaseAddress (server->base());
            // Once source is set, the fixture's downloader no longer looks at its items. Row 0 is
            // the only row that serve() produces.
            source = [this] (SEARCH_TYPE type, juce::MemoryBlock& data, juce::String& name, juce::String& error)
            { return client.DownloadItem (type, 0, data, name, error); };
        }

        // One search result whose file the server answers with `item`.
        void serve (const juce::var& item)
        {
            server->setScenario (TestHttpsServer::routes (
                { { ExchangeClient::searchPath,
                    TestHttpsServer::route (
                        "{\"totalResults\":1,\"results\":[{\"id\":3,\"filename\":\"tone.syx\"}]}") },
                  { ExchangeClient::downloadCountPath, TestHttpsServer::route ("{\"success\":true}") },
                  { "/presets/tone.syx", item } }));
            ExchangeClient::SearchInputs inputs;
            inputs.model = SimulatedXJ5::model;
            juce::String error;
            // The search must succeed first, since the download refers to a row of its results.
            ASSERT_EQ (client.performSearch (1, SEARCH_TYPE_PRESET, inputs, error), ExchangeClient::Status::ok)
                << error;
        }

        static juce::var file (const juce::MemoryBlock& data)
        {
            auto* o = new juce::DynamicObject();
            // The scenario carries the file as text, so the bytes are written in hex; the group
            // size of 0 keeps spaces out.
            o->setProperty ("hex", juce::String::toHexString (data.getData(), (int) data.getSize(), 0));
            o->setProperty ("type", "application/octet-stream");
            // The var takes shared ownership of the object, so it needs no delete.
            return juce::var (o);
        }

        static juce::var page (int status)
        {
            auto* o = new juce::DynamicObject();
            o->setProperty ("status", status);
            o->setProperty ("type", "text/html");
            o->setProperty ("body", "<html><body>Not here</body></html>");
            return juce::var (o);
        }

        static inline std::unique_ptr<TestHttpsServer> server;
        // Declared before client, which is constructed with it.
        CurlHttpClient http { server->trustingOptions() };
        ExchangeClient client { http };
    };

    juce::MemoryBlock modelChanged (const juce::MemoryBlock& dump, juce::uint8 model)
    {
        juce::MemoryBlock out;
        ReplaceModelInSysex (dump, model, out);
        return out;
    }
} // namespace

TEST_F (ExchangeOverHttpsTest, OnlyADownloadThatChecksReachesTheDevice)
{
    const auto preset = presetDump (11, "From The Exchange");
    auto cut = preset;
    // Half the dump loses the end message and much of the data.
    cut.setSize (preset.getSize() / 2);

    struct Case
    {
        const char* what;
        juce::var item;
        bool reaches;
    };
    // The good preset comes last, so the edit buffer checked after the loop holds its values.
    const Case cases[] = {
        { "404 with a page", page (404), false },
        { "a page with 200", page (200), false },
        { "model 6", file (modelChanged (preset, 6)), false },
        { "truncated", file (cut), false },
        { "the preset", file (preset), true },
    };

    for (const auto& c : cases)
    {
        // A server that had stopped would make the refused cases pass for the wrong reason.
        ASSERT_TRUE (server->isRunning());
        serve (c.item);
        prompt.shown.clear();
        const int uploadsBefore = uploadsHeard();

        flows.StartAudition (SEARCH_TYPE_PRESET, 0);
        ASSERT_TRUE (settle()) << c.what;

        EXPECT_TRUE (view.enabled) << c.what;
        EXPECT_FALSE (flows.IsAnyFlowRunning()) << c.what;
        EXPECT_EQ (prompt.shown.size(), c.reaches ? 0u : 1u) << c.what;
        EXPECT_EQ (uploadsHeard() > uploadsBefore, c.reaches) << c.what;
        // A failed download must not discard the search results, so the user can still pick from
        // them.
        EXPECT_EQ (client.GetRecordCount (SEARCH_TYPE_PRESET), 1) << c.what;
    }
    EXPECT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (11, "From The Exchange"));
}
