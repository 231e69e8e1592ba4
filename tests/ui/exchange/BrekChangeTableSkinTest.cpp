/*
 * Checks how the exchange table's look is read from a skin's XML: the header's columns, the row
 * colours and the font. Small skins written in the tests are parsed and passed to Read, and the
 * structure it returns is compared field by field. The order of the elements matters, because the
 * model gets the columns read before it.
 */
#include "ui/exchange/table/BrekChangeTableSkin.h"

#include <gtest/gtest.h>

namespace
{
    // The columns differ in identifier type, width and properties, so values read from the wrong
    // column show up.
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
} // namespace

TEST (BrekChangeTableSkin, ColumnsComeFromTheSkinInDocumentOrder)
{
    const auto xml = juce::parseXML (cabTableSkin);
    const auto skin = BrekChangeTableSkin::Read (xml.get());

    EXPECT_EQ (skin.headerHeight, 21);
    ASSERT_EQ (skin.columns.size(), 4);
    const auto& name = skin.columns.getReference (1);
    EXPECT_EQ (name.text, "Name");
    // Column ids count from 1 in document order, so the column at index 1 has id 2.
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
    // The skin mixes upper and lower case in its hex colours, and both must be read.
    EXPECT_EQ (skin.rowColorSelected, 0xFFA2C2F4u);
    EXPECT_EQ (skin.fontColor, 0xFF181818u);
    EXPECT_EQ (skin.font, "_s.stf");
    EXPECT_FLOAT_EQ (skin.fontSize, 18.0f);
}

TEST (BrekChangeTableSkin, ASkinWithoutModelOrWithTheModelFirstGivesNoColumnsToTheModel)
{
    const auto headerOnly =
        juce::parseXML (R"(<Widget><Widget name="tableHeader"><Column text="A"/></Widget></Widget>)");
    const auto modelFirst = juce::parseXML (R"(<Widget><Widget name="tableModel"/>
        <Widget name="tableHeader"><Column text="A" identifier="id" identifierType="int"/></Widget></Widget>)");

    const auto noModel = BrekChangeTableSkin::Read (headerOnly.get());
    EXPECT_FALSE (noModel.hasModel);
    // A missing number is read as 0, not as a default width.
    EXPECT_EQ (noModel.columns.getReference (0).width, 0);
    EXPECT_EQ (noModel.headerHeight, 0);

    const auto early = BrekChangeTableSkin::Read (modelFirst.get());
    EXPECT_TRUE (early.hasModel);
    EXPECT_EQ (early.columns.size(), 1);
    // The header comes after the model here: its column is read, but too late for the model.
    EXPECT_TRUE (early.modelIdentifiers.isEmpty());
    EXPECT_EQ (early.rowColorOdd, 0u);

    // A missing element is allowed and gives an empty skin.
    EXPECT_TRUE (BrekChangeTableSkin::Read (nullptr).columns.isEmpty());
}
