#include "online/table/BrekChangeTableData.h"

#include <gtest/gtest.h>

namespace
{
    const char* const cabTableSkin = R"(
<Widget name="tableListBoxCabs" bounds="9,119,1007,351">
  <Widget name="tableHeader" headerHeight="21">
    <Column text="ID" width="60" minWidth="30" maxWidth="-1" columnProperties="31" identifier="id" identifierType="int"/>
    <Column text="Name" width="250" minWidth="30" maxWidth="-1" columnProperties="31" identifier="name" identifierType="string"/>
    <Column text="Veridyn" width="70" minWidth="30" maxWidth="-1" columnProperties="31" identifier="veridyn" identifierType="bool"/>
    <Column text="Filename" width="50" minWidth="30" maxWidth="-1" columnProperties="22" identifier="filename" identifierType="string"/>
  </Widget>
  <Widget name="tableModel" rowColorEven="FFE9EAEA" rowColorOdd="FFDBDEE3" rowColorSelected="FFa2c2f4"
          fontColor="FF181818" font="_s.stf" fontSize="18" minHorzScale="0.5"/>
</Widget>)";

    BrekChangeTableData tableFor (const BrekChangeTableData::SKIN& skin, const juce::String& json)
    {
        BrekChangeTableData data;
        data.setIdentifiers (skin.modelIdentifiers);
        data.setSearchData (juce::JSON::parse (json));
        return data;
    }
} // namespace

TEST (BrekChangeTableData, ColumnsComeFromTheSkinInDocumentOrder)
{
    const auto xml = juce::parseXML (cabTableSkin);
    const auto skin = BrekChangeTableData::ReadSkin (xml.get());

    EXPECT_EQ (skin.headerHeight, 21);
    ASSERT_EQ (skin.columns.size(), 4);
    const auto& name = skin.columns.getReference (1);
    EXPECT_EQ (name.text, "Name");
    EXPECT_EQ (name.columnId, 2);
    EXPECT_EQ (name.width, 250);
    EXPECT_EQ (name.minWidth, 30);
    EXPECT_EQ (name.maxWidth, -1);
    EXPECT_EQ (name.properties, 31);
    EXPECT_EQ (name.identifier.identifier.toString(), "name");
    EXPECT_EQ (skin.columns.getReference (3).properties, 22);
    EXPECT_EQ (skin.columns.getReference (2).identifier.identifierType, "bool");

    ASSERT_TRUE (skin.hasModel);
    EXPECT_EQ (skin.modelIdentifiers.size(), 4);
    EXPECT_EQ (skin.rowColorSelected, 0xFFA2C2F4u);
    EXPECT_EQ (skin.fontColor, 0xFF181818u);
    EXPECT_EQ (skin.font, "_s.stf");
    EXPECT_FLOAT_EQ (skin.fontSize, 18.0f);
}

TEST (BrekChangeTableData, ASkinWithoutModelOrWithTheModelFirstGivesNoColumnsToTheModel)
{
    const auto headerOnly =
        juce::parseXML (R"(<Widget><Widget name="tableHeader"><Column text="A"/></Widget></Widget>)");
    const auto modelFirst = juce::parseXML (R"(<Widget><Widget name="tableModel"/>
        <Widget name="tableHeader"><Column text="A" identifier="id" identifierType="int"/></Widget></Widget>)");

    const auto noModel = BrekChangeTableData::ReadSkin (headerOnly.get());
    EXPECT_FALSE (noModel.hasModel);
    EXPECT_EQ (noModel.columns.getReference (0).width, 0);
    EXPECT_EQ (noModel.headerHeight, 0);

    const auto early = BrekChangeTableData::ReadSkin (modelFirst.get());
    EXPECT_TRUE (early.hasModel);
    EXPECT_EQ (early.columns.size(), 1);
    EXPECT_TRUE (early.modelIdentifiers.isEmpty());
    EXPECT_EQ (early.rowColorOdd, 0u);

    EXPECT_TRUE (BrekChangeTableData::ReadSkin (nullptr).columns.isEmpty());
}

TEST (BrekChangeTableData, CellsShowEachColumnsKeyByItsType)
{
    const auto xml = juce::parseXML (cabTableSkin);
    auto skin = BrekChangeTableData::ReadSkin (xml.get());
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
    const auto xml = juce::parseXML (cabTableSkin);
    const auto skin = BrekChangeTableData::ReadSkin (xml.get());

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
