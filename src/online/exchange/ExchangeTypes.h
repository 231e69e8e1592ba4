#pragma once

#include <juce_core/juce_core.h>

// Which kind of item a request is about; operations that take a tab use 0 for the one shown.
enum SEARCH_TYPE : int
{
    SEARCH_TYPE_CURRENT = 0,
    SEARCH_TYPE_PRESET = 1,
    SEARCH_TYPE_CAB = 2,
};

// The tab shown in the exchange window.
enum CURRENT_SEARCH_TAB : int
{
    SEARCH_TAB_PRESETS = 0,
    SEARCH_TAB_CABS = 1,
};

// One search result. Fields the item's kind does not fill keep their defaults.
struct SEARCH_DATA
{
    juce::int32 id = -1;
    juce::String author, name, date;
    juce::int32 downloads = 0;
    juce::String fw, genre, artist, song, instrument; // presets
    juce::String cabtype;                             // cabs
    bool veridyn = false;                             // cabs
    bool sonalign = false;
    bool live = false; // cabs
    juce::String description, filename;
};

// One column of a result table: the JSON key it shows and how ("string", "int" or "bool").
struct BREK_CHANGE_IDENTIFIER
{
    juce::Identifier identifier;
    juce::String identifierType;
};

// The query of one tab; the field names are the form keys.
struct SEARCH_QUERY
{
    static constexpr int allItems = 1; // itemsPerPage meaning "All"

    juce::String searchType; // "preset" or "cab"
    juce::int32 itemsPerPage = 15;
    juce::int32 pageNumber = 0; // from 1; 0 only before the first search
    juce::String sortBy;
    bool isSortedForwards = false;
    juce::String filterText;

    static SEARCH_QUERY resetFor (SEARCH_TYPE type)
    {
        SEARCH_QUERY query;
        query.searchType = type == SEARCH_TYPE_CAB ? "cab" : "preset";
        return query;
    }
};
