#include "RecordingHttpClient.h"
#include "TestHttpsServer.h"

#include "online/exchange/ExchangeClient.h"

namespace
{
    constexpr juce::uint8 xj5 = 8;

    // A reply of `count` preset results, numbered from `firstId`.
    juce::String presetReply (int total, int count, int firstId = 1)
    {
        juce::StringArray results;
        for (int i = 0; i < count; ++i)
            results.add ("{\"id\":" + juce::String (firstId + i) + ",\"name\":\"Preset " + juce::String (firstId + i)
                         + "\",\"filename\":\"p" + juce::String (firstId + i) + ".syx\"}");
        return "{\"totalPages\":1,\"totalResults\":" + juce::String (total) + ",\"results\":["
               + results.joinIntoString (",") + "]}";
    }

    struct ExchangeClientTest : ::testing::Test
    {
        ExchangeClientTest() { client.SetBaseAddress ("https://exchange.example/"); }

        ExchangeClient::Status search (int page, SEARCH_TYPE type, const ExchangeClient::SearchInputs& in = inputs())
        {
            return client.performSearch (page, type, in, error);
        }

        static ExchangeClient::SearchInputs inputs()
        {
            ExchangeClient::SearchInputs in;
            in.model = xj5;
            return in;
        }

        juce::String lastBody() const { return http.requests.empty() ? juce::String() : http.requests.back().formBody; }

        RecordingHttpClient http;
        ExchangeClient client { http };
        juce::String error;
    };
} // namespace

TEST_F (ExchangeClientTest, SearchBodiesCarryTheQueryInTheirOrder)
{
    struct Case
    {
        const char* what;
        std::function<void (ExchangeClient&, ExchangeClient::SearchInputs&)> setUp;
        SEARCH_TYPE type;
        int page;
        const char* body;
    };

    const Case cases[] = {
        { "defaults", [] (auto&, auto&) {}, SEARCH_TYPE_PRESET, 1,
          "terms=&field=0&setup=0&product=5&searchType=preset&itemsPerPage=15&pageNumber=1" },
        { "cabs of the XJ5", [] (auto&, auto&) {}, SEARCH_TYPE_CAB, 2,
          "terms=&field=0&setup=0&product=10&searchType=cab&itemsPerPage=15&pageNumber=2" },
        { "menu choices less one",
          [] (auto&, auto& in)
          {
              in.field = 6;
              in.setup = 8;
              in.terms = "a b";
          },
          SEARCH_TYPE_PRESET, 1,
          "terms=a%20b&field=5&setup=7&product=5&searchType=preset&itemsPerPage=15&pageNumber=1" },
        { "All is sent as 0", [] (auto& c, auto&) { c.GetQuery (SEARCH_TYPE_PRESET).itemsPerPage = 1; },
          SEARCH_TYPE_PRESET, 1, "terms=&field=0&setup=0&product=5&searchType=preset&itemsPerPage=0&pageNumber=1" },
        { "page 0 keeps the page", [] (auto& c, auto&) { c.GetQuery (SEARCH_TYPE_CAB).pageNumber = 3; },
          SEARCH_TYPE_CAB, 0, "terms=&field=0&setup=0&product=10&searchType=cab&itemsPerPage=15&pageNumber=3" },
        { "a sort choice serves both tabs", [] (auto& c, auto&) { c.SetSortChoice ("downloads", true); },
          SEARCH_TYPE_CAB, 1,
          "terms=&field=0&setup=0&product=10&searchType=cab&itemsPerPage=15&pageNumber=1&sortBy=downloads&"
          "isSortedForwards=1" },
        { "a filter with an ampersand", [] (auto&, auto& in) { in.filterText = "rock&roll"; }, SEARCH_TYPE_PRESET, 1,
          "terms=&field=0&setup=0&product=5&searchType=preset&itemsPerPage=15&pageNumber=1&filterText=rock%26roll" },
        { "no filter editor keeps the last filter",
          [] (auto& c, auto& in)
          {
              c.GetQuery (SEARCH_TYPE_PRESET).filterText = "old";
              in.hasFilterEditor = false;
              in.filterText = "ignored";
          },
          SEARCH_TYPE_PRESET, 1,
          "terms=&field=0&setup=0&product=5&searchType=preset&itemsPerPage=15&pageNumber=1&filterText=old" },
    };

    for (const auto& c : cases)
    {
        client.ResetState();
        auto in = inputs();
        c.setUp (client, in);
        EXPECT_EQ (search (c.page, c.type, in), ExchangeClient::Status::ok) << c.what;
        ASSERT_FALSE (http.requests.empty());
        EXPECT_EQ (http.requests.back().url, "https://exchange.example/brek-edit/search2.php") << c.what;
        EXPECT_EQ (lastBody(), c.body) << c.what;
    }
}

TEST_F (ExchangeClientTest, FormValuesArePercentEncodedAsUtf8)
{
    const char* const cases[][2] = {
        { "a b", "a%20b" },
        { "a&b", "a%26b" },
        { "1+1", "1%2B1" },
        { "~home", "%7Ehome" },
        { "caf\xc3\xa9", "caf%C3%A9" },
        { "*!'-_.", "*!'-_." },
        { "a=b;c", "a%3Db%3Bc" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ExchangeClient::EncodeFormValue (juce::String::fromUTF8 (c[0])), c[1]) << c[0];
}

TEST_F (ExchangeClientTest, ProductCodesFollowTheConnectedModel)
{
    const int cases[][3] = { { 3, 3, 10 },  { 4, 0, 0 },  { 5, 4, 4 }, { 6, 10, 10 },
                             { 7, 10, 10 }, { 8, 5, 10 }, { 9, 0, 0 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ExchangeClient::GetProductCode ((juce::uint8) c[0], SEARCH_TYPE_PRESET), c[1]) << c[0];
        EXPECT_EQ (ExchangeClient::GetProductCode ((juce::uint8) c[0], SEARCH_TYPE_CAB), c[2]) << c[0];
    }
}

TEST_F (ExchangeClientTest, RepliesThatAreNoSearchResultsFailAndKeepThePreviousResults)
{
    const auto deep = [] (int levels)
    {
        return "{\"a\":" + juce::String::repeatedString ("[", levels - 1)
               + juce::String::repeatedString ("]", levels - 1) + "}";
    };

    const auto raw = [] (const std::string& text)
    {
        HttpResponse response;
        response.status = 200;
        response.body.append (text.data(), text.size());
        return response;
    };
    const std::string hiddenNesting = std::string (200000, '[') + std::string (200000, ']') + "}";
    const auto manyMembers = []
    {
        juce::String text ("{");
        for (int i = 0; i <= 1024; ++i)
            text << "\"m" << i << "\":0,";
        return text + "\"totalResults\":1}";
    };

    struct Case
    {
        const char* what;
        HttpResponse reply;
    };
    const Case cases[] = {
        { "not reached", RecordingHttpClient::failure ("Timeout was reached") },
        { "status 500 with JSON", RecordingHttpClient::json (presetReply (3, 3), 500) },
        { "not JSON", RecordingHttpClient::json ("results: none") },
        { "a JSON array", RecordingHttpClient::json ("[1,2,3]") },
        { "an HTML page called JSON", RecordingHttpClient::json ("  <html><body>Busy</body></html>") },
        { "HTML as text/html", RecordingHttpClient::json ("<!DOCTYPE html><p>404</p>", 200, "text/html") },
        { "nested 65 deep", RecordingHttpClient::json (deep (65)) },
        { "empty", RecordingHttpClient::json ("") },
        { "not UTF-8", RecordingHttpClient::bytes ("{\"name\":\"\xff\xfe\"}") },
        { "cut short", RecordingHttpClient::json (presetReply (3, 3).dropLastCharacters (5)) },
        { "nested 200000 deep after a zero byte", raw (std::string ("{\"a\":\"\0\",\"b\":", 13) + hiddenNesting) },
        { "nested 200000 deep after a single-quoted string", raw ("{\"a\":'\"',\"b\":" + hiddenNesting) },
        { "a 19-digit integer", RecordingHttpClient::json ("{\"totalResults\":9999999999999999999}") },
        { "an integer beyond 64 bits", RecordingHttpClient::json ("{\"totalResults\":-123456789012345678901}") },
        { "a number beyond a double", RecordingHttpClient::json ("{\"totalResults\":1e999}") },
        { "an empty member name", RecordingHttpClient::json ("{\"\":1}") },
        { "more members than an object may have", RecordingHttpClient::json (manyMembers()) },
        { "text after the object", RecordingHttpClient::json (presetReply (3, 3) + " {}") },
    };

    http.replies.push_back (RecordingHttpClient::json (presetReply (31, 15)));
    ASSERT_EQ (search (1, SEARCH_TYPE_PRESET), ExchangeClient::Status::ok);

    for (const auto& c : cases)
    {
        http.replies.push_back (c.reply);
        EXPECT_EQ (search (2, SEARCH_TYPE_PRESET), ExchangeClient::Status::failed) << c.what;
        EXPECT_FALSE (error.isEmpty()) << c.what;
        EXPECT_EQ (client.GetTotalResults (SEARCH_TYPE_PRESET), 31) << c.what;
        EXPECT_EQ (client.GetRecordCount (SEARCH_TYPE_PRESET), 15) << c.what;
        EXPECT_EQ (client.GetStoredResultCount (SEARCH_TYPE_PRESET), 15) << c.what;
    }

    http.replies.push_back (RecordingHttpClient::json (deep (64)));
    EXPECT_EQ (search (1, SEARCH_TYPE_PRESET), ExchangeClient::Status::ok);
}

TEST_F (ExchangeClientTest, RepliesFillTheRecordsWithDefaultsForWhatIsMissing)
{
    struct Case
    {
        const char* what;
        SEARCH_TYPE type;
        int itemsPerPage;
        juce::String reply;
        int total, records;
    };
    const Case cases[] = {
        { "total without results", SEARCH_TYPE_PRESET, 15, "{\"totalResults\":7}", 7, 0 },
        { "negative total", SEARCH_TYPE_PRESET, 15, presetReply (-4, 2), 0, 0 },
        { "total held at a million", SEARCH_TYPE_PRESET, 15, presetReply (5000000, 2), 1000000, 2 },
        { "total at the edge of 64 bits", SEARCH_TYPE_PRESET, 15, "{\"totalResults\":9223372036854775807}", 1000000,
          0 },
        { "total as text", SEARCH_TYPE_PRESET, 15, "{\"totalResults\":\"9\",\"results\":[{}]}", 0, 0 },
        { "a page holds no more than asked", SEARCH_TYPE_PRESET, 15, presetReply (40, 20), 40, 15 },
        { "All takes every result", SEARCH_TYPE_CAB, 1, presetReply (40, 40), 40, 40 },
        { "results not an array", SEARCH_TYPE_CAB, 15, "{\"totalResults\":3,\"results\":{\"id\":1}}", 3, 0 },
    };
    for (const auto& c : cases)
    {
        client.GetQuery (c.type).itemsPerPage = c.itemsPerPage;
        http.replies.push_back (RecordingHttpClient::json (c.reply, 200, "text/html")); // the header decides nothing
        EXPECT_EQ (search (1, c.type), ExchangeClient::Status::ok) << c.what << ": " << error;
        EXPECT_EQ (client.GetTotalResults (c.type), c.total) << c.what;
        EXPECT_EQ (client.GetRecordCount (c.type), c.records) << c.what;
        EXPECT_EQ (client.GetStoredResultCount (c.type), c.records) << c.what;
    }

    http.replies.push_back (RecordingHttpClient::json (
        "{\"totalResults\":2,\"results\":[{\"name\":\"No "
        "id\",\"downloads\":1e12,\"veridyn\":1,\"live\":0,\"sonalign\":2.5,"
        "\"cabtype\":\"4x12\",\"fw\":\"ignored for cabs\",\"date\":20240101},"
        "{\"id\":\"12\",\"veridyn\":\"true\",\"live\":true,\"name\":[1],\"downloads\":-3}]}"));
    ASSERT_EQ (search (1, SEARCH_TYPE_CAB), ExchangeClient::Status::ok);

    const auto& first = *client.GetRecord (SEARCH_TYPE_CAB, 0);
    EXPECT_EQ (first.id, 0);
    EXPECT_EQ (first.name, "No id");
    EXPECT_EQ (first.downloads, std::numeric_limits<juce::int32>::max());
    EXPECT_TRUE (first.veridyn);
    EXPECT_FALSE (first.live);
    EXPECT_TRUE (first.sonalign);
    EXPECT_EQ (first.cabtype, "4x12");
    EXPECT_EQ (first.fw, "");
    EXPECT_EQ (first.date, "20240101");
    EXPECT_EQ (first.author, "");

    const auto& second = *client.GetRecord (SEARCH_TYPE_CAB, 1);
    EXPECT_EQ (second.id, 0);
    EXPECT_FALSE (second.veridyn);
    EXPECT_TRUE (second.live);
    EXPECT_EQ (second.name, "");
    EXPECT_EQ (second.downloads, -3);
}

TEST_F (ExchangeClientTest, NothingIsSentWhileTheAddressIsNotSet)
{
    client.SetBaseAddress ("");
    juce::MemoryBlock data;
    juce::String fileName;

    EXPECT_EQ (search (1, SEARCH_TYPE_PRESET), ExchangeClient::Status::addressNotSet);
    EXPECT_EQ (error, "The exchange address is not set.");
    EXPECT_FALSE (client.HasSearched());
    EXPECT_FALSE (client.DownloadItem (SEARCH_TYPE_PRESET, 0, data, fileName, error));
    EXPECT_TRUE (http.requests.empty());
}

TEST_F (ExchangeClientTest, ANegativePageSendsNothing)
{
    EXPECT_EQ (search (-1, SEARCH_TYPE_PRESET), ExchangeClient::Status::ok);
    EXPECT_TRUE (http.requests.empty());
}

TEST (ExchangeItemNames, OnlyPlainNamesBecomeAPathSegment)
{
    const std::pair<const char*, bool> cases[] = {
        { "Crunch Lead.syx", true },
        { "caf\xc3\xa9 & co+1.syx", true },
        { "", false },
        { "../etc/passwd", false },
        { "a/b.syx", false },
        { "a\\b.syx", false },
        { "..", false },
        { "a?x=1", false },
        { "a#frag", false },
        { "a\nb", false },
        { "a\x7f", false },
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ (ExchangeClient::IsSafeItemFileName (juce::String::fromUTF8 (name)), safe) << name;
}

//==============================================================================
// Downloads over HTTPS from the local server.
namespace
{
    struct ExchangeDownloadTest : ::testing::Test
    {
        static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
        static void TearDownTestSuite() { server.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE (server->isRunning());
            client.SetBaseAddress (server->base());
        }

        // Searches once so that record 0 names `fileName`, then answers the item's path with `item`.
        void offer (const juce::String& fileName, const juce::var& item, const juce::String& itemPath)
        {
            const auto reply =
                "{\"totalResults\":1,\"results\":[{\"id\":42,\"filename\":" + juce::JSON::toString (fileName) + "}]}";
            server->setScenario (
                TestHttpsServer::routes ({ { ExchangeClient::searchPath, TestHttpsServer::route (reply) },
                                           { ExchangeClient::downloadCountPath, TestHttpsServer::route ("{}") },
                                           { itemPath, item } }));
            ExchangeClient::SearchInputs inputs;
            inputs.model = xj5;
            ASSERT_EQ (client.performSearch (1, SEARCH_TYPE_PRESET, inputs, error), ExchangeClient::Status::ok)
                << error;
        }

        static juce::var item (std::initializer_list<std::pair<const char*, juce::var>> properties)
        {
            auto* o = new juce::DynamicObject();
            for (const auto& [key, value] : properties)
                o->setProperty (key, value);
            return juce::var (o);
        }

        std::vector<TestHttpsServer::Request> heardAfterSearch() const
        {
            auto heard = server->requests();
            if (! heard.empty())
                heard.erase (heard.begin());
            return heard;
        }

        static inline std::unique_ptr<TestHttpsServer> server;
        CurlHttpClient http { server->trustingOptions() };
        ExchangeClient client { http };
        juce::String error;
    };
} // namespace

TEST_F (ExchangeDownloadTest, ADownloadFetchesTheEncodedNameAndCountsIt)
{
    offer (juce::String::fromUTF8 ("My Preset \xc3\xa9.syx"), item ({ { "hex", "f000010274f7" } }),
           "/presets/My%20Preset%20%C3%A9.syx");

    juce::MemoryBlock data;
    juce::String fileName;
    ASSERT_TRUE (client.DownloadItem (SEARCH_TYPE_PRESET, 0, data, fileName, error)) << error;

    EXPECT_EQ (fileName, juce::String::fromUTF8 ("My Preset \xc3\xa9.syx"));
    EXPECT_EQ (data.getSize(), 6u);
    const auto heard = heardAfterSearch();
    ASSERT_EQ (heard.size(), 2u);
    EXPECT_EQ (heard[0].method, "GET");
    EXPECT_EQ (heard[1].path, ExchangeClient::downloadCountPath);
    EXPECT_EQ (heard[1].body, "id=42&searchType=preset");
}

TEST_F (ExchangeDownloadTest, FailedDownloadsSayWhyAndChangeNothing)
{
    struct Case
    {
        const char* what;
        juce::var item;
        const char* path;
    };
    const Case cases[] = {
        { "404 with HTML", item ({ { "status", 404 }, { "type", "text/html" }, { "body", "<html>gone</html>" } }),
          "/x" },
        { "an HTML page", item ({ { "type", "application/octet-stream" }, { "body", "<html>login</html>" } }),
          "/p.syx" },
        { "empty", item ({ { "body", "" } }), "/p.syx" },
        { "over 1 MB", item ({ { "body", juce::String::repeatedString ("x", 1024) }, { "repeat", 1025 } }), "/p.syx" },
        { "stalled", item ({ { "body", "xx" }, { "stall", 40 } }), "/p.syx" },
        { "dropped", item ({ { "body", juce::String::repeatedString ("x", 4000) }, { "drop", true } }), "/p.syx" },
    };

    for (const auto& c : cases)
    {
        offer ("p.syx", c.item, juce::String ("/presets") + c.path);
        juce::MemoryBlock data;
        juce::String fileName;
        EXPECT_FALSE (client.DownloadItem (SEARCH_TYPE_PRESET, 0, data, fileName, error)) << c.what;
        EXPECT_FALSE (error.isEmpty()) << c.what;
        EXPECT_TRUE (data.isEmpty()) << c.what;
        EXPECT_EQ (client.GetRecordCount (SEARCH_TYPE_PRESET), 1) << c.what;
        const auto heard = heardAfterSearch();
        ASSERT_EQ (heard.size(), 1u) << c.what; // the download only, never counted
        EXPECT_EQ (heard[0].path, "/presets/p.syx") << c.what;
    }
}

TEST_F (ExchangeDownloadTest, HostileFileNamesAreRefusedBeforeAnyRequest)
{
    for (const char* name : { "../../secret", "a/b.syx", "a\\b.syx", "p.syx?x=1", "p.syx#f", "p\r\n.syx" })
    {
        offer (name, item ({ { "body", "data" } }), "/presets/anything");
        juce::MemoryBlock data;
        juce::String fileName;
        EXPECT_FALSE (client.DownloadItem (SEARCH_TYPE_PRESET, 0, data, fileName, error)) << name;
        EXPECT_EQ (error, "The item's file name cannot be used.") << name;
        EXPECT_TRUE (heardAfterSearch().empty()) << name;
    }
}

TEST_F (ExchangeDownloadTest, ADownloadWithoutARecordSendsNothing)
{
    offer ("p.syx", item ({ { "body", "data" } }), "/presets/p.syx");
    juce::MemoryBlock data;
    juce::String fileName;

    EXPECT_FALSE (client.DownloadItem (SEARCH_TYPE_PRESET, 1, data, fileName, error));
    EXPECT_FALSE (client.DownloadItem (SEARCH_TYPE_PRESET, -1, data, fileName, error));
    EXPECT_TRUE (error.isEmpty());
    EXPECT_TRUE (heardAfterSearch().empty());
}
