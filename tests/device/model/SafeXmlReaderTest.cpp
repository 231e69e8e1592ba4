#include "device/model/xml/SafeXmlReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

// Text from outside the program reaches JUCE's XML parser only once it is valid UTF-8 without a
// processing instruction after the prolog: the parser overruns on the one and never returns on the other.

namespace
{
    juce::MemoryBlock textOf (const std::string& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }
} // namespace

TEST (SafeXmlReader, AcceptsWellFormedUtf8WithInstructionsOnlyInTheProlog)
{
    const std::string cases[] = {
        "<a/>",
        "\xEF\xBB\xBF<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note --><?style x?>\n<a "
        "b=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8\"/>",
        "<!DOCTYPE a [<!ELEMENT a ANY>]><a/>",
        "<a><!-- <?not one?> --><![CDATA[<?nor this?>]]></a>",
    };

    for (const auto& text : cases)
    {
        juce::String error;
        auto root = SafeXmlReader::Parse (textOf (text), &error);
        ASSERT_NE (root, nullptr) << text << ": " << error;
        EXPECT_EQ (root->getTagName(), "a") << text;
    }

    auto root = SafeXmlReader::Parse (textOf ("<a b=\"\xC3\xA9\"/>"));
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("b"), juce::String (juce::CharPointer_UTF8 ("\xC3\xA9")));
}

TEST (SafeXmlReader, RefusesTextThatIsNotUtf8OrHoldsAnInstructionAfterTheProlog)
{
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        { "a byte that starts nothing", "<PROPERTIES>\xFD" },
        { "a lone continuation byte", "<a>\x80</a>" },
        { "a sequence cut by the end", "<a/>\xE2\x82" },
        { "a sequence cut by another character", "<a>\xE2<b/></a>" },
        { "an overlong form", "<a>\xC0\xAF</a>" },
        { "a surrogate half", "<a>\xED\xA0\x80</a>" },
        { "beyond U+10FFFF", "<a>\xF4\x90\x80\x80</a>" },
        { "a zero byte", std::string ("<a>\0</a>", 8) },
        { "UTF-16", std::string ("\xFF\xFE<\0a\0/\0>\0", 10) },
        { "an instruction inside an element", "<PROPERTIES><?p?>a</PROPERTIES>" },
        { "an instruction after the root", "<a/><?p?>" },
        { "an instruction after a prolog comment", "<!-- c --><a><?p?></a>" },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (SafeXmlReader::CheckText (c.text.data(), c.text.size()).failed()) << c.what;

        juce::String error;
        EXPECT_EQ (SafeXmlReader::Parse (textOf (c.text), &error), nullptr) << c.what;
        EXPECT_TRUE (error.isNotEmpty()) << c.what;
    }
}

TEST (SafeXmlReader, ReportsWhyADocumentDoesNotParse)
{
    juce::String error;
    EXPECT_EQ (SafeXmlReader::Parse (textOf ("<a><b></a>"), &error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());

    TempFolder temp;
    const auto file = temp.get().getChildFile ("layout.xml");
    EXPECT_EQ (SafeXmlReader::ParseFile (file, &error), nullptr);
    EXPECT_TRUE (error.contains (file.getFullPathName()));
    EXPECT_TRUE (SafeXmlReader::CheckFile (file).failed());

    ASSERT_TRUE (file.replaceWithText ("<Layout version=\"1\"/>"));
    auto root = SafeXmlReader::ParseFile (file, &error);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getIntAttribute ("version"), 1);
}
