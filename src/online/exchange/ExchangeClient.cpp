/*
 * Turns the exchange window's searches and downloads into HTTP requests and their replies into
 * records. A search copies the widget inputs into a common query and the tab's own query, posts
 * both as one form body and parses the reply into a local result, which replaces the tab's stored
 * one only when it is accepted. Downloads find their file name by row in those stored records, so
 * a successful search must come first, and each accepted download posts a count. Both tabs share
 * the address, the common query and the sort choice. The lock is held only while a search replaces
 * the stored total and raw results.
 */
#include "online/exchange/ExchangeClient.h"
#include "online/exchange/ExchangeJson.h"

#include "device/model/prompts/UserPrompt.h"

namespace
{
    // Tied to scope so that each early return of a search or download also puts the cursor back.
    struct ScopedWaitCursor
    {
        ScopedWaitCursor() { UserPrompt::get().SetWaitCursor (true); }
        ~ScopedWaitCursor() { UserPrompt::get().SetWaitCursor (false); }
    };

    // A number counts as text, so a member sent as 2.5 reads "2.5". A missing member, null,
    // boolean, array or object gives an empty string.
    juce::String readText (const juce::var& value)
    {
        return value.isString() || ExchangeJson::IsNumber (value) ? value.toString() : juce::String();
    }

    void fillRecord (SEARCH_DATA& record, const juce::var& element, SEARCH_TYPE type)
    {
        // An element without a numeric id gets 0 here, not the -1 of an unfilled record.
        record.id = ExchangeJson::ToInt32 (element["id"]);
        record.author = readText (element["author"]);
        record.name = readText (element["name"]);
        record.date = readText (element["date"]);
        record.downloads = ExchangeJson::ToInt32 (element["downloads"]);
        record.description = readText (element["description"]);
        record.filename = readText (element["filename"]);
        record.sonalign = ExchangeJson::ToBoolean (element["sonalign"]);

        if (type == SEARCH_TYPE_PRESET)
        {
            record.fw = readText (element["fw"]);
            record.genre = readText (element["genre"]);
            record.artist = readText (element["artist"]);
            record.song = readText (element["song"]);
            record.instrument = readText (element["instrument"]);
        }
        else
        {
            record.cabtype = readText (element["cabtype"]);
            record.veridyn = ExchangeJson::ToBoolean (element["veridyn"]);
            record.live = ExchangeJson::ToBoolean (element["live"]);
        }
    }

    // A web page (an error page of the server or a proxy) is never data. The service's content types are
    // not known, so the body decides, not the header.
    bool looksLikeWebPage (const HttpResponse& reply)
    {
        const auto* bytes = static_cast<const char*> (reply.body.getData());
        // Only the first byte that is not white space decides. An empty body gives false: the
        // search's parser refuses it, and DownloadItem tests for it itself.
        for (size_t i = 0; i < reply.body.getSize(); ++i)
            if (! juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) (unsigned char) bytes[i]))
                return bytes[i] == '<';

        return false;
    }

    // Why a reply cannot be used at all, or empty when it can be read.
    juce::String transferProblem (const HttpResponse& reply)
    {
        // The order picks the most exact message: a status means something only once a reply
        // arrived, and an HTML error page with status 404 is reported by its status.
        if (! reply.wasReceived())
            return "The exchange could not be reached: " + reply.error;
        if (! reply.isSuccess())
            return "The exchange answered with status " + juce::String (reply.status) + ".";
        if (looksLikeWebPage (reply))
            return "The exchange sent a web page instead of data.";
        return {};
    }
} // namespace

ExchangeClient::ExchangeClient (HttpClient& h) : http (h)
{
    // Needed at construction because a default SEARCH_QUERY has an empty searchType; this sets
    // "preset" and "cab".
    ResetState();
}

void ExchangeClient::SetBaseAddress (const juce::String& address)
{
    baseAddress = address.trim();
    // The request paths begin with a slash, so one left here would be doubled. An address made
    // only of slashes ends up empty and counts as not set.
    while (baseAddress.endsWithChar ('/'))
        baseAddress = baseAddress.dropLastCharacters (1);
}

void ExchangeClient::ResetState()
{
    common = {};
    common.field = 1;
    common.setup = 1;
    presets.query = SEARCH_QUERY::resetFor (SEARCH_TYPE_PRESET);
    cabs.query = SEARCH_QUERY::resetFor (SEARCH_TYPE_CAB);
    // Only the totals go to 0. The rows of the last search can still be read, so GetRecordCount
    // may be above 0 while the total is 0.
    presets.results.totalResults = 0;
    cabs.results.totalResults = 0;
    sortKey = {};
    sortForwards = false;
    searchedOnce = false;
}

void ExchangeClient::SetSortChoice (const juce::String& key, bool forwards)
{
    // An empty key means no sorting: performSearch then sends neither sort field, whatever the
    // direction.
    sortKey = key;
    sortForwards = forwards;
}

int ExchangeClient::GetStoredResultCount (SEARCH_TYPE type) const
{
    // The array pointer points into the stored value, so the lock must last until its size has
    // been read.
    const juce::ScopedLock sl (lock);
    const auto* array = tab (type).results.results.getArray();
    return array != nullptr ? array->size() : 0;
}

//==============================================================================
int ExchangeClient::GetProductCode (juce::uint8 model, SEARCH_TYPE type)
{
    struct Row
    {
        juce::uint8 model;
        int presets, cabs;
    };
    // Columns are model, preset code, cab code: model 8 gives 5 for presets and 10 for cabs. A
    // model without a row gives 0, as model 4 does.
    static constexpr Row table[] = {
        { 3, 3, 10 }, { 4, 0, 0 }, { 5, 4, 4 }, { 6, 10, 10 }, { 7, 10, 10 }, { 8, 5, 10 }
    };

    for (const auto& row : table)
        if (row.model == model)
            return type == SEARCH_TYPE_CAB ? row.cabs : row.presets;

    return 0;
}

juce::String ExchangeClient::EncodeFormValue (const juce::String& value)
{
    juce::String encoded;
    // Works on UTF-8 bytes, not characters: "é" is sent as %C3%A9, and a space as %20, not "+".
    const auto utf8 = value.toRawUTF8();
    for (size_t i = 0; utf8[i] != 0; ++i)
    {
        const auto byte = (unsigned char) utf8[i];
        // The 0x80 limit sends the bytes of multi-byte characters to the escaping branch.
        if (juce::CharacterFunctions::isLetterOrDigit ((char) byte) && byte < 0x80)
            encoded << (char) byte;
        else if (byte == '-' || byte == '_' || byte == '.' || byte == '*' || byte == '!' || byte == '\'')
            encoded << (char) byte;
        else
            encoded << '%' << juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
    }
    return encoded;
}

juce::String ExchangeClient::BuildSearchBody (const COMMON_QUERY& c, const SEARCH_QUERY& query, bool withSort)
{
    // "All" is stored as 1 but sent as 0, so a page size of 1 cannot be asked for; 15 is sent as
    // it is.
    const int perPage = query.itemsPerPage == SEARCH_QUERY::allItems ? 0 : query.itemsPerPage;

    juce::String body;
    // The menu choices count from 1 and the form from 0, so choice 3 is sent as field=2.
    body << "terms=" << EncodeFormValue (c.terms)                //
         << "&field=" << (c.field - 1)                           //
         << "&setup=" << (c.setup - 1)                           //
         << "&product=" << c.product                             //
         << "&searchType=" << EncodeFormValue (query.searchType) //
         << "&itemsPerPage=" << perPage                          //
         << "&pageNumber=" << query.pageNumber;

    // Decided by the current sort choice and not by query.sortBy, which may still hold the key of
    // an earlier search.
    if (withSort)
        body << "&sortBy=" << EncodeFormValue (query.sortBy)
             << "&isSortedForwards=" << (query.isSortedForwards ? 1 : 0);

    if (query.filterText.isNotEmpty())
        body << "&filterText=" << EncodeFormValue (query.filterText);

    return body;
}

bool ExchangeClient::ParseSearchReply (
    const HttpResponse& reply, int itemsPerPage, SEARCH_TYPE type, TabResults& out, juce::String& error)
{
    error = transferProblem (reply);
    if (error.isNotEmpty())
        return false;

    juce::var json;
    // The member lookups below need an object, so a bare array or number is refused. An empty
    // object passes and gives a total of 0 with no records.
    if (! ExchangeJson::Parse (reply.body, maxJsonDepth, json) || json.getDynamicObject() == nullptr)
    {
        error = "The exchange's reply is not a list of search results.";
        return false;
    }

    TabResults parsed;
    // A missing total reads as 0, a negative one is raised to 0, and 5000000 is cut to 1000000.
    parsed.totalResults = juce::jlimit (0, maxTotalResults, ExchangeJson::ToInt32 (json["totalResults"]));

    // With 15 per page, a total of 40 and 20 elements sent, 15 are kept. With "All" the limit is
    // the total, 40, so all 20 are kept.
    const int limit = itemsPerPage == SEARCH_QUERY::allItems ? parsed.totalResults : itemsPerPage;
    if (juce::jmin (limit, parsed.totalResults) > 0)
    {
        // A page never holds more than it was asked for; extra elements are not kept.
        const auto& results = json["results"];
        if (const auto* array = results.getArray())
        {
            const int count = juce::jmin (array->size(), limit);
            // Filled in step with the records, so element i of the raw value and record i are the
            // same item.
            juce::Array<juce::var> kept;
            for (int i = 0; i < count; ++i)
            {
                kept.add (array->getReference (i));
                auto* record = parsed.records.add (new SEARCH_DATA());
                fillRecord (*record, array->getReference (i), type);
            }
            parsed.results = kept;
        }
    }

    // `out` is written only from here on, after the last check that can fail. The swap hands over
    // ownership of the records, and the old ones are deleted with `parsed`.
    out.totalResults = parsed.totalResults;
    out.results = parsed.results;
    out.records.swapWith (parsed.records);
    return true;
}

//==============================================================================
HttpResponse ExchangeClient::post (const char* path, const juce::String& body, size_t cap)
{
    return http.perform ({ HttpRequest::Method::post, baseAddress + path, body, cap });
}

ExchangeClient::Status
ExchangeClient::performSearch (int pageNumber, SEARCH_TYPE type, const SearchInputs& inputs, juce::String& error)
{
    error = {};
    if (pageNumber < 0)
        return Status::ok;

    // Tested before any query field is written, so a search without an address leaves both queries
    // as they were.
    if (! HasBaseAddress())
    {
        error = "The exchange address is not set.";
        return Status::addressNotSet;
    }

    const ScopedWaitCursor waitCursor;
    auto& t = tab (type);

    common.terms = inputs.terms;
    common.field = inputs.field;
    common.setup = inputs.setup;
    // Worked out for each search, because the code depends on the tab as well as the model.
    common.product = GetProductCode (inputs.model, type);

    if (pageNumber > 0)
        t.query.pageNumber = pageNumber;

    const bool withSort = sortKey.isNotEmpty();
    if (withSort)
    {
        t.query.sortBy = sortKey;
        t.query.isSortedForwards = sortForwards;
    }

    // Without a filter editor the tab's stored filter text stays and is still sent if it is not
    // empty.
    if (inputs.hasFilterEditor)
        t.query.filterText = inputs.filterText;

    const auto reply = post (searchPath, BuildSearchBody (common, t.query, withSort), maxSearchReplyBytes);

    TabResults parsed;
    if (! ParseSearchReply (reply, t.query.itemsPerPage, type, parsed, error))
        return Status::failed;

    {
        // Taken after the transfer and the parsing, so a table waiting for the lock is not held up
        // by the network.
        const juce::ScopedLock sl (lock);
        t.results.totalResults = parsed.totalResults;
        t.results.results = parsed.results;
    }
    // Frees the previous records on return, so a pointer from GetRecord must not be kept across a
    // search.
    t.results.records.swapWith (parsed.records);
    searchedOnce = true;
    return Status::ok;
}

//==============================================================================
bool ExchangeClient::IsSafeItemFileName (const juce::String& name)
{
    // ".." is refused anywhere in the name, so "a..b.syx" fails too.
    if (name.isEmpty() || name.contains ("..") || name.containsAnyOf ("/\\?#"))
        return false;

    for (const auto c : name)
        if (c < 0x20 || c == 0x7F)
            return false;

    return true;
}

bool ExchangeClient::DownloadItem (
    SEARCH_TYPE type, int row, juce::MemoryBlock& data, juce::String& fileName, juce::String& error)
{
    error = {};
    data.reset();
    // The record list gives null for a row out of range, so a stale or missing selection needs no
    // check of its own.
    const auto* record = GetRecord (type, row);
    if (record == nullptr || record->filename.isEmpty())
        return false;

    fileName = record->filename;
    if (! IsSafeItemFileName (fileName))
    {
        error = "The item's file name cannot be used.";
        return false;
    }

    if (! HasBaseAddress())
    {
        error = "The exchange address is not set.";
        return false;
    }

    const ScopedWaitCursor waitCursor;
    const juce::String folder (type == SEARCH_TYPE_CAB ? "/cabs/" : "/presets/");
    const auto reply = http.perform (
        { HttpRequest::Method::get, baseAddress + folder + EncodeFormValue (fileName), {}, maxItemBytes });

    error = transferProblem (reply);
    if (error.isEmpty() && reply.body.isEmpty())
        error = "The downloaded file is empty.";
    if (error.isNotEmpty())
        return false;

    data = reply.body;
    // Runs before the return, so the caller also waits for this second request; its outcome does
    // not change the result.
    IncrementDownloadCount (type, row);
    return true;
}

void ExchangeClient::IncrementDownloadCount (SEARCH_TYPE type, int row)
{
    // SEARCH_TYPE_CURRENT must stop here, because tab() would take it for presets.
    if (type != SEARCH_TYPE_PRESET && type != SEARCH_TYPE_CAB)
        return;

    const auto* record = GetRecord (type, row);
    // A missing record gets the same -1 as an unfilled id, so one test covers both.
    const int id = record != nullptr ? record->id : -1;
    if (id < 0 || ! HasBaseAddress())
        return;

    // The reply ("success", "message") is not acted on.
    post (downloadCountPath, "id=" + juce::String (id) + "&searchType=" + (type == SEARCH_TYPE_CAB ? "cab" : "preset"),
          maxCountReplyBytes);
}
