/*
 * Checks how the skin's attribute texts turn into colours, rectangles, points, numbers, flags and
 * booleans, and how attributes and sections are found in a parsed skin. One table drives the value
 * readers: Read calls the reader that a row's form names and writes its result as text for
 * comparison. Unreadable text is expected to give a plain value rather than an error.
 */
#include "ui/toolkit/skin/SkinUtilities.h"

#include <gtest/gtest.h>

namespace
{
    // One value form read from one text: what it gives, written as text so one table holds every form.
    struct FormCase
    {
        const char* form;
        const char* text;
        const char* expected;
    };

    juce::String Read (const juce::String& form, const juce::String& text)
    {
        // The 64-bit cast keeps a colour with its top bit set positive, so it prints as its own
        // eight digits.
        if (form == "colour")
            return juce::String::toHexString ((juce::int64) Skin_ParseColour (text)).toUpperCase();
        if (form == "rectangle")
            return Skin_ParseRectangle (text).toString();
        if (form == "point")
            return Skin_ParsePoint (text).toString();
        if (form == "integer")
            return juce::String (Skin_ParseInteger (text));
        if (form == "real")
            return juce::String (Skin_ParseReal (text));
        if (form == "boolean")
            return Skin_ParseBoolean (text) ? "true" : "false";
        if (form == "justification")
            return juce::String (Skin_ParseJustification (text).getFlags());
        // An unknown form matches no expected text, so a mistyped row fails.
        return "?";
    }

    // Colours skip what is no hex digit and keep the last eight digits, so 12FF0F0F0F loses its
    // leading 12. Missing rectangle parts read as 0 and a fifth is dropped. Integers stop at the
    // first character that does not fit and are held to the 32-bit range, while a real too large
    // to hold gives 0.
    const FormCase formCases[] = {
        { "colour", "FF0F0F0F", "FF0F0F0F" },
        { "colour", "dd111111", "DD111111" },
        { "colour", "#FF-0F:0F 0F", "FF0F0F0F" },
        { "colour", "12FF0F0F0F", "FF0F0F0F" },
        { "colour", "7F", "7F" },
        { "colour", "", "0" },
        { "colour", "xyz", "0" },
        { "rectangle", "26,45,973,559", "26 45 973 559" },
        { "rectangle", "26; 45\t973\r\n559", "26 45 973 559" },
        { "rectangle", "-5,-6,7", "-5 -6 7 0" },
        { "rectangle", "", "0 0 0 0" },
        { "rectangle", "1,2,3,4,5", "1 2 3 4" },
        { "point", "15,14", "15, 14" },
        { "point", " 15 ", "15, 0" },
        { "integer", "-20", "-20" },
        { "integer", "  +7px", "7" },
        { "integer", "12.9", "12" },
        { "integer", "abc", "0" },
        { "integer", "- 3", "0" },
        { "integer", "99999999999999999999", "2147483647" },
        { "integer", "-99999999999999999999", "-2147483648" },
        { "real", "0.8", "0.8" },
        { "real", "2.01", "2.01" },
        { "real", "  -1.5e1", "-15" },
        { "real", "", "0" },
        { "real", "1e999", "0" },
        { "boolean", "true", "true" },
        { "boolean", "  1", "true" },
        { "boolean", "Yes", "true" },
        { "boolean", "T", "true" },
        { "boolean", "false", "false" },
        { "boolean", "0", "false" },
        { "boolean", "on", "false" },
        { "boolean", "", "false" },
        { "justification", "36", "36" },
        { "justification", "9", "9" },
        { "justification", "", "0" },
    };
} // namespace

TEST (SkinValueForms, ReadEachFormAsTheSkinWritesItAndTolerateWhatItCannotRead)
{
    for (const auto& c : formCases)
        EXPECT_EQ (Read (c.form, c.text), juce::String (c.expected)) << c.form << " \"" << c.text << "\"";
}

TEST (SkinValueForms, AnAbsentAttributeReadsAsTheReadersDefaultAndAnEmptyOneAsItsForm)
{
    juce::XmlElement widget ("Widget");
    widget.setAttribute ("bounds", "1,2,3,4");
    widget.setAttribute ("color", "");

    EXPECT_EQ (Skin_ReadRectangle (widget, "bounds", { 9, 9, 9, 9 }), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (Skin_ReadRectangle (widget, "Bounds", { 9, 9, 9, 9 }), juce::Rectangle<int> (9, 9, 9, 9));
    // color is present but empty, so it reads as 0 by the colour rules; fontColor is absent and
    // takes the default.
    EXPECT_EQ (Skin_ReadColour (widget, "color", 0xFF000000), 0u);
    EXPECT_EQ (Skin_ReadColour (widget, "fontColor", 0xFF000000), 0xFF000000u);
    EXPECT_EQ (Skin_ReadInteger (widget, "size", -1), -1);
    EXPECT_EQ (Skin_ReadReal (widget, "alpha", 0.5), 0.5);
    EXPECT_TRUE (Skin_ReadBoolean (widget, "visible", true));
    EXPECT_EQ (Skin_ReadPoint (widget, "offset", { 3, 4 }), juce::Point<int> (3, 4));
    EXPECT_EQ (Skin_ReadJustification (widget, "justification", 36).getFlags(), 36);
}

TEST (SkinValueForms, AnImageKeyIsTheNamesHashWithItsCase)
{
    // The hash multiplies by 101 and adds each character: 97, then 97 * 101 + 98 = 9895, then 9895
    // * 101 + 99 = 999494.
    EXPECT_EQ (Skin_ImageKey ("abc"), 999494);
    EXPECT_EQ (Skin_ImageKey (""), 0);
    EXPECT_NE (Skin_ImageKey ("bg-grid.png"), Skin_ImageKey ("BG-grid.png"));
}

TEST (SkinValueForms, ASectionIsTheFirstChildWhoseTagMatchesWithoutRegardToCase)
{
    auto root = juce::parseXML ("<SKIN><tunerdialog n='1'/><TunerDialog n='2'/><Widget/></SKIN>");
    ASSERT_NE (root, nullptr);

    auto* section = Skin_FindSection (root.get(), "TunerDialog");
    ASSERT_NE (section, nullptr);
    // The lower-case tag comes first and wins over the second one, although that has the exact
    // case.
    EXPECT_EQ (section->getIntAttribute ("n"), 1);
    EXPECT_EQ (Skin_FindSection (root.get(), "GridUnitSkin"), nullptr);
    EXPECT_EQ (Skin_FindSection (nullptr, "TunerDialog"), nullptr);
}
