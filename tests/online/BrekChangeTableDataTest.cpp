#include "online/table/BrekChangeTableData.h"

#include <gtest/gtest.h>

namespace
{
    // The cabinet table as the embedded skin describes it: its columns' keys and its row colours.
    BrekChangeTableData::SKIN cabTable()
    {
        BrekChangeTableData::SKIN skin;
        skin.hasModel = true;
        skin.modelIdentifiers.add ({ juce::Identifier ("id"), "int" });
        skin.modelIdentifiers.add ({ juce::Identifier ("name"), "string" });
        skin.modelIdentifiers.add ({ juce::Identifier ("veridyn"), "bool" });
        skin.modelIdentifiers.add ({ juce::Identifier ("filename"), "string" });
        skin.rowColorEven = 0xFFE9EAEA;
        skin.rowColorOdd = 0xFFDBDEE3;
        skin.rowColorSelected = 0xFFA2C2F4;
        return skin;
    }

    BrekChangeTableData tableFor (const BrekChangeTableData::SKIN& skin, const juce::String& json)
    {
        BrekChangeTableData data;
        data.setIdentifiers (skin.modelIdentifiers);
        data.setSearchData (juce::JSON::parse (json));
        return data;
    }
} // namespace

TEST (BrekChangeTableData, CellsShowEachColumnsKeyByItsType)
{
    auto skin = cabTable();
    skin.modelIdentifiers.add ({ juce::Identifier ("date"), "float" }); // an unknown type shows nothing
    const auto data = tableFor (skin,
                                R"([{"id":7,"name":"Big Box","veridyn":true,"filename":"big.syx","date":"2024"},
                                    {"name":12,"veridyn":0},
                                    {"id":"15","veridyn":2}])");

    struct Case
    {
        int row, column;
        const char* text;
    };
    const Case cases[] = {
        { 0, 0, "7" }, { 0, 1, "Big Box" }, { 0, 2, "Y" }, { 0, 3, "big.syx" }, { 0, 4, "" },
        { 1, 0, "0" }, { 1, 1, "12" },      { 1, 2, "N" }, { 1, 3, "" },        { 2, 0, "15" },
        { 2, 2, "Y" }, { 3, 0, "" },        { 0, 5, "" },  { -1, 0, "" },
    };
    for (const auto& c : cases)
    {
        juce::String text ("stale");
        data.readSearchData (c.row, c.column, text);
        EXPECT_EQ (text, c.text) << "row " << c.row << " column " << c.column;
    }
}

TEST (BrekChangeTableData, TheTableAlwaysShowsAtLeast23StripedRows)
{
    const auto skin = cabTable();

    juce::StringArray forty;
    for (int i = 0; i < 40; ++i)
        forty.add ("{\"id\":" + juce::String (i) + "}");

    struct Case
    {
        juce::String json;
        int results, rows;
    };
    const Case cases[] = { { "[]", 0, 23 },
                           { "{\"id\":1}", 0, 23 },
                           { "[{}]", 1, 23 },
                           { "[" + forty.joinIntoString (",") + "]", 40, 40 } };
    for (const auto& c : cases)
    {
        const auto data = tableFor (skin, c.json);
        EXPECT_EQ (data.getNumSearchResults(), c.results) << c.json;
        EXPECT_EQ (data.getNumRows(), c.rows) << c.json;
    }

    juce::String last;
    EXPECT_TRUE (tableFor (skin, "[" + forty.joinIntoString (",") + "]").readSearchData (39, 0, last));
    EXPECT_EQ (last, "39");

    EXPECT_EQ (BrekChangeTableData::GetRowColour (skin, 0, false), 0xFFDBDEE3u); // the first row takes the odd colour
    EXPECT_EQ (BrekChangeTableData::GetRowColour (skin, 1, false), 0xFFE9EAEAu);
    EXPECT_EQ (BrekChangeTableData::GetRowColour (skin, 1, true), 0xFFA2C2F4u);
}
