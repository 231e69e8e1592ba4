#include "TestHttpsServer.h"

namespace
{
    juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        auto* o = new juce::DynamicObject();
        for (const auto& [key, value] : properties)
            o->setProperty (key, value);
        return juce::var (o);
    }

    juce::String text (const HttpResponse& response)
    {
        return response.body.toString();
    }

    struct CurlHttpClientTest : ::testing::Test
    {
        static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
        static void TearDownTestSuite() { server.reset(); }

        void SetUp() override { ASSERT_TRUE (server->isRunning()); }

        static HttpResponse get (const juce::String& path, size_t cap = 1024)
        {
            CurlHttpClient client (server->trustingOptions());
            return client.perform ({ HttpRequest::Method::get, server->url (path), {}, cap });
        }

        static inline std::unique_ptr<TestHttpsServer> server;
    };
} // namespace

TEST_F (CurlHttpClientTest, ConnectsWithTheTestCaAndReadsStatusTypeAndBody)
{
    server->setScenario (TestHttpsServer::routes ({ { "/ok", TestHttpsServer::route ("{\"a\":1}") } }));

    const auto response = get ("/ok");

    EXPECT_TRUE (response.isSuccess()) << response.error;
    EXPECT_EQ (response.status, 200);
    EXPECT_EQ (response.contentType, "application/json");
    EXPECT_EQ (text (response), "{\"a\":1}");
}

TEST_F (CurlHttpClientTest, AContentTypeThatIsNotUtf8TextReadsAsNone)
{
    // The server writes each character of a type as one byte.
    const auto bytes = [] (std::initializer_list<int> values)
    {
        juce::String text;
        for (const auto value : values)
            text << juce::String::charToString ((juce::juce_wchar) value);
        return text;
    };
    const struct
    {
        juce::String sent;
        juce::String read;
    } cases[] = {
        { "text/plain; charset=utf-8", "text/plain; charset=utf-8" },
        { "text/x-" + bytes ({ 0xc3, 0xa9 }), juce::String::fromUTF8 ("text/x-\xc3\xa9") },
        { "text/plain" + bytes ({ 0xe2 }), "" },
        { "text/plain" + bytes ({ 0xe2, 0x82 }), "" },
        { "text/x-" + bytes ({ 0xe9 }) + "t", "" },
        { "text/x-" + bytes ({ 0xc0, 0xaf }), "" },
    };
    for (const auto& c : cases)
    {
        server->setScenario (TestHttpsServer::routes ({ { "/typed", TestHttpsServer::route ("x", c.sent) } }));

        const auto response = get ("/typed");

        EXPECT_TRUE (response.isSuccess()) << response.error;
        EXPECT_EQ (response.contentType, c.read) << c.read;
        EXPECT_EQ (text (response), "x");
    }
}

TEST_F (CurlHttpClientTest, RefusesTheCertificateWithoutTheTestCa)
{
    server->setScenario (TestHttpsServer::routes ({ { "/ok", TestHttpsServer::route ("fine") } }));
    const auto response = CurlHttpClient().perform ({ HttpRequest::Method::get, server->url ("/ok"), {}, 1024 });

    EXPECT_FALSE (response.wasReceived());
    EXPECT_TRUE (response.body.isEmpty());
    EXPECT_TRUE (server->requests().empty());
}

TEST_F (CurlHttpClientTest, RefusesEveryAddressThatIsNotHttpsBeforeConnecting)
{
    server->setScenario (TestHttpsServer::routes ({ { "/ok", TestHttpsServer::route ("fine") } }));
    const auto plain = server->url ("/ok").replace ("https://", "http://");

    for (const auto& url : { plain, juce::String ("ftp://127.0.0.1/ok"), juce::String ("//127.0.0.1/ok"),
                             juce::String ("https:///ok"), server->url ("/o k") })
    {
        const auto response =
            CurlHttpClient (server->trustingOptions()).perform ({ HttpRequest::Method::get, url, {}, 1024 });
        EXPECT_FALSE (response.wasReceived()) << url;
    }
    EXPECT_TRUE (server->requests().empty());
}

TEST_F (CurlHttpClientTest, FollowsAtMostFiveHttpsRedirectsAndNeverOneToHttp)
{
    const auto redirect = [] (const juce::String& to) {
        return object ({ { "status", 302 }, { "location", "https://127.0.0.1:{port}" + to } });
    };

    server->setScenario (TestHttpsServer::routes ({
        { "/end", TestHttpsServer::route ("arrived", "text/plain") },
        { "/r1", redirect ("/r2") },
        { "/r2", redirect ("/r3") },
        { "/r3", redirect ("/r4") },
        { "/r4", redirect ("/r5") },
        { "/r5", redirect ("/end") },
        { "/r0", redirect ("/r1") },
        { "/toHttp", object ({ { "status", 302 }, { "location", "http://127.0.0.1:{port}/end" } }) },
    }));

    const auto five = get ("/r1");
    EXPECT_TRUE (five.isSuccess()) << five.error;
    EXPECT_EQ (text (five), "arrived");

    EXPECT_FALSE (get ("/r0").wasReceived());

    const auto heardBefore = server->requests().size();
    EXPECT_FALSE (get ("/toHttp").wasReceived());
    EXPECT_EQ (server->requests().size(), heardBefore + 1); // the http target was never asked
}

TEST_F (CurlHttpClientTest, EndsTransfersThatOutgrowTheCapStallOrDrop)
{
    const auto body = [] (int bytes) { return juce::String::repeatedString ("x", bytes); };

    server->setScenario (TestHttpsServer::routes ({
        { "/atCap", TestHttpsServer::route (body (1024), "text/plain") },
        { "/overCap", TestHttpsServer::route (body (1025), "text/plain") },
        { "/overCapChunks", object ({ { "body", body (100) }, { "repeat", 50 } }) },
        { "/stalled", object ({ { "body", body (600) }, { "stall", 40 } }) },
        { "/dropped", object ({ { "body", body (600) }, { "drop", true } }) },
    }));

    EXPECT_TRUE (get ("/atCap").isSuccess());

    for (const char* path : { "/overCap", "/overCapChunks", "/stalled", "/dropped" })
    {
        const auto response = get (path);
        EXPECT_FALSE (response.wasReceived()) << path;
        EXPECT_TRUE (response.body.isEmpty()) << path;
    }
}

TEST_F (CurlHttpClientTest, ATransferOnAThreadAskedToExitEndsWithoutWaitingForTheServer)
{
    // The server would keep the reply back for longer than any test runs, and the client would wait for it.
    server->setScenario (TestHttpsServer::routes ({ { "/held", object ({ { "body", "x" }, { "stall", 3600 } }) } }));
    auto options = server->trustingOptions();
    options.stallTimeoutSeconds = 3600;

    struct Transfer : juce::Thread
    {
        explicit Transfer (CurlHttpClient::Options o) : juce::Thread ("Transfer"), client (std::move (o)) {}
        ~Transfer() override { stopThread (10000); }
        void run() override { response = client.perform ({ HttpRequest::Method::get, url, {}, 1024 }); }

        CurlHttpClient client;
        juce::String url;
        HttpResponse response;
    } transfer (options);
    transfer.url = server->url ("/held");
    ASSERT_TRUE (transfer.startThread());

    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (server->requests().empty() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (20);
    ASSERT_FALSE (server->requests().empty());

    transfer.signalThreadShouldExit();
    ASSERT_TRUE (transfer.waitForThreadToExit (60000));
    EXPECT_FALSE (transfer.response.wasReceived());
    EXPECT_TRUE (transfer.response.body.isEmpty());
}

TEST_F (CurlHttpClientTest, PostsTheFormBodyAsUrlEncodedAndReportsStatusesOutside2xx)
{
    server->setScenario (TestHttpsServer::routes ({ { "/form", TestHttpsServer::route ("{}") } }));
    CurlHttpClient client (server->trustingOptions());

    const auto posted = client.perform ({ HttpRequest::Method::post, server->url ("/form"), "a=1&b=%26", 1024 });
    const auto missing = client.perform ({ HttpRequest::Method::get, server->url ("/missing"), {}, 1024 });

    EXPECT_TRUE (posted.isSuccess());
    const auto heard = server->requests();
    ASSERT_EQ (heard.size(), 2u);
    EXPECT_EQ (heard[0].method, "POST");
    EXPECT_EQ (heard[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ (heard[0].body, "a=1&b=%26");

    EXPECT_TRUE (missing.wasReceived());
    EXPECT_FALSE (missing.isSuccess());
    EXPECT_EQ (missing.status, 404);
}

TEST (HttpClientLog, ShowsOnlyThePathOfAnAddress)
{
    EXPECT_EQ (HttpClient::pathForLog ("https://user:secret@host.example/a/b.php?id=3#x"), "/a/b.php");
    EXPECT_EQ (HttpClient::pathForLog ("https://host.example"), "/");
}
