#pragma once

#include "online/exchange/ExchangeTypes.h"
#include "online/http/HttpClient.h"

// The preset exchange's requests without a window: the query state of both tabs, the search with its
// reply checks, the item download and the download count. Replies are outside input: a failed or
// malformed search leaves the tab's previous results as they were and says why.
//
// Message thread only, except the stored results, which the window hands to its tables under GetLock().
class ExchangeClient
{
public:
    static constexpr size_t maxSearchReplyBytes = 4 * 1024 * 1024;
    static constexpr size_t maxItemBytes = 1024 * 1024;
    static constexpr size_t maxCountReplyBytes = 64 * 1024;
    static constexpr int maxTotalResults = 1000000;
    static constexpr int maxJsonDepth = 64;

    static constexpr const char* searchPath = "/brek-edit/search2.php";
    static constexpr const char* downloadCountPath = "/brek-edit/dl-count.php";

    enum class Status
    {
        ok,
        addressNotSet, // nothing was sent
        failed,        // the error text says why; nothing changed
    };

    // What the window's widgets hold at a search.
    struct SearchInputs
    {
        juce::String terms;
        int field = 1; // menu choice 1 to 6
        int setup = 1; // menu choice 1 to 8
        juce::uint8 model = 0;
        bool hasFilterEditor = true;
        juce::String filterText;
    };

    // The common query as sent.
    struct COMMON_QUERY
    {
        juce::String terms;
        int field = 1;
        int setup = 1;
        int product = 0;
    };

    // One tab's results.
    struct TabResults
    {
        int totalResults = 0;
        juce::var results;
        juce::OwnedArray<SEARCH_DATA> records;
    };

    explicit ExchangeClient (HttpClient& http);

    // Scheme and host, from the settings; trailing separators are dropped. Empty sends nothing.
    void SetBaseAddress (const juce::String& address);
    bool HasBaseAddress() const { return baseAddress.isNotEmpty(); }

    // Every query to its reset value, totals 0, no sort choice, not searched yet. Results stay.
    void ResetState();

    SEARCH_QUERY& GetQuery (SEARCH_TYPE type) { return tab (type).query; }
    void SetSortChoice (const juce::String& key, bool forwards);
    bool HasSearched() const { return searchedOnce; }
    const COMMON_QUERY& GetCommonQuery() const { return common; }

    // A negative page does nothing (ok); 0 keeps the tab's page. `type` is 1 or 2.
    Status performSearch (int pageNumber, SEARCH_TYPE type, const SearchInputs& inputs, juce::String& error);

    int GetTotalResults (SEARCH_TYPE type) const { return tab (type).results.totalResults; }
    int GetRecordCount (SEARCH_TYPE type) const { return tab (type).results.records.size(); }
    const SEARCH_DATA* GetRecord (SEARCH_TYPE type, int row) const { return tab (type).results.records[row]; }
    // The stored "results" value; read under GetLock() when another thread may search.
    const juce::var& GetResults (SEARCH_TYPE type) const { return tab (type).results.results; }
    int GetStoredResultCount (SEARCH_TYPE type) const;
    const juce::CriticalSection& GetLock() const { return lock; }

    // Downloads the file of record `row`. `fileName` is set from the record before the transfer. False
    // without a record or file name (no message), and with a message for an unsafe name or a transfer
    // that failed. On success the download is counted.
    bool DownloadItem (SEARCH_TYPE type, int row, juce::MemoryBlock& data, juce::String& fileName, juce::String& error);

    // Reports the download of record `row`; a failure is ignored.
    void IncrementDownloadCount (SEARCH_TYPE type, int row);

    //==============================================================================
    static int GetProductCode (juce::uint8 model, SEARCH_TYPE type);
    static juce::String EncodeFormValue (const juce::String& value);
    static juce::String BuildSearchBody (const COMMON_QUERY& common, const SEARCH_QUERY& query, bool withSort);

    // Fills `out` from a search reply; false, with `error` and `out` untouched, unless the reply is a JSON
    // object that ExchangeJson reads within the nesting limit.
    static bool ParseSearchReply (
        const HttpResponse& reply, int itemsPerPage, SEARCH_TYPE type, TabResults& out, juce::String& error);

    // A file name from the server fit to be one path segment: not empty, no separators, "..", "?", "#"
    // or control characters.
    static bool IsSafeItemFileName (const juce::String& name);

private:
    struct Tab
    {
        SEARCH_QUERY query;
        TabResults results;
    };

    Tab& tab (SEARCH_TYPE type) { return type == SEARCH_TYPE_CAB ? cabs : presets; }
    const Tab& tab (SEARCH_TYPE type) const { return type == SEARCH_TYPE_CAB ? cabs : presets; }
    HttpResponse post (const char* path, const juce::String& body, size_t cap);

    HttpClient& http;
    juce::String baseAddress;
    COMMON_QUERY common;
    Tab presets, cabs;
    juce::String sortKey;
    bool sortForwards = false;
    bool searchedOnce = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (ExchangeClient)
};
