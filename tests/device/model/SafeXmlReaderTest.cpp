/*
 * Feeds byte strings and files to an XML reader and checks that it returns either an element tree
 * or null with a reason. The bytes are handed over with their length, so zero bytes and broken
 * sequences reach the reader unchanged. The accepted cases pin down which forms are read and how
 * text, comments and CDATA become child elements. The refused cases each name a fragment of the
 * expected reason, which shows that the intended rule stopped the text and not some other one.
 */
#include "device/model/xml/SafeXmlReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

// Text from outside the program: every form the framework's own parser loops on, overruns with or
// expands without end is refused or read safely, and well-formed UTF-8 XML comes back as the framework's
// element tree.

namespace
{
    juce::MemoryBlock textOf (const std::string& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    // The nesting case asks for 200000 pieces, so the space is reserved once instead of growing
    // with each append.
    std::string repeated (const std::string& piece, size_t count)
    {
        std::string out;
        out.reserve (piece.size() * count);
        for (size_t i = 0; i < count; ++i)
            out += piece;
        return out;
    }

    // Each entity holds ten references to the one before it, so l9 would expand to 10^9 copies of
    // "ha", about two billion bytes, from a short text. The refusal has to come at the document
    // type, before anything is expanded.
    std::string laughs()
    {
        std::string text = "<!DOCTYPE a [<!ENTITY l0 \"ha\">";
        for (int i = 1; i < 10; ++i)
            text +=
                "<!ENTITY l" + std::to_string (i) + " \"" + repeated ("&l" + std::to_string (i - 1) + ";", 10) + "\">";
        return text + "]><a>&l9;</a>";
    }

    // The loop runs up to and including the limit and so writes one attribute too many: a0 to
    // a256, 257 in all for a limit of 256. The names differ because a repeated name would be an
    // error of its own.
    std::string manyAttributes()
    {
        std::string text = "<a";
        for (int i = 0; i <= SafeXmlReader::maxAttributes; ++i)
            text += " a" + std::to_string (i) + "=\"\"";
        return text + "/>";
    }
} // namespace

TEST (SafeXmlReader, ReadsWellFormedUtf8IntoTheFrameworksTree)
{
    // The UTF-16 case needs its explicit length of 10 bytes: built from the bare literal, the
    // string would end at the first zero byte, right after the "<".
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        { "a bare element", "<a/>" },
        { "a byte-order mark", "\xEF\xBB\xBF<a/>" },
        { "a prolog", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note --><?style x?>\n<a/>" },
        { "an instruction inside the element", "<a><?p?>x</a>" },
        { "an instruction after the element", "<a/><?p?>" },
        { "markup inside a comment and CDATA", "<a><!-- <?not one?> --><![CDATA[<?nor this?>]]></a>" },
        { "a declared encoding, read as UTF-8 all the same", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>" },
        { "UTF-16 with its byte-order mark", std::string ("\xFF\xFE<\0a\0/\0>\0", 10) },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        auto root = SafeXmlReader::Parse (textOf (c.text), &error);
        ASSERT_NE (root, nullptr) << c.what << ": " << error;
        EXPECT_EQ (root->getTagName(), "a") << c.what;
    }

    // The references must come back as characters: &#x20AC; as the three bytes E2 82 AC, and &#10;
    // as a line break, which a raw break in an attribute would not survive under the XML rules.
    auto root = SafeXmlReader::Parse (textOf (
        "<a b=\"\xC3\xA9 &amp; &#x20AC;\" c='&#10;'>\n  <b/>\n  one &lt;<!-- c --> two\n<c>x</c><![CDATA[ ]]></a>"));
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("b"), juce::String (juce::CharPointer_UTF8 ("\xC3\xA9 & \xE2\x82\xAC")));
    EXPECT_EQ (root->getStringAttribute ("c"), "\n");
    EXPECT_EQ (root->getAttributeName (0), "b");

    // White space alone between elements is no text; a run of text, comments skipped, is one element; CDATA
    // is an element of its own.
    ASSERT_EQ (root->getNumChildElements(), 4);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "b");
    EXPECT_TRUE (root->getChildElement (1)->isTextElement());
    EXPECT_EQ (root->getChildElement (1)->getText(), "\n  one < two\n");
    EXPECT_EQ (root->getChildElement (2)->getAllSubText(), "x");
    EXPECT_EQ (root->getChildElement (3)->getText(), " ");
}

TEST (SafeXmlReader, RefusesHostileTextWithItsReason)
{
    // Several texts break more than one rule, and the reason tells which is met first: the 200000
    // open tags are also unclosed, but must be stopped at depth 128 before the end is reached. The
    // byte cases are built the same way: C0 AF is "/" in two bytes instead of one, ED A0 80 is
    // U+D800, and F4 90 80 80 is U+110000, one past the last code point. The ceiling case exceeds
    // the limit by the seven bytes of its two tags.
    const struct
    {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        { "an instruction after a comment opener in an attribute", "<P><V val=\"<!--\"/><?p?>a</P>",
          "not well formed" },
        { "an entity that refers to itself", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", "document type" },
        { "entities that grow without end", laughs(), "document type" },
        { "a bare document type", "<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", "document type" },
        { "an external entity", "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", "document type" },
        { "an undeclared entity", "<a>&e;</a>", "not well formed" },
        { "a character reference cut by the end", "<a>&#x", "not well formed" },
        { "a character reference in an attribute cut by the end", "<a b=\"&#x", "not well formed" },
        { "a character XML cannot hold", "<a>&#1;</a>", "not well formed" },
        { "nesting deeper than the limit", repeated ("<a>", 200000), "nests deeper than 128" },
        { "too many attributes", manyAttributes(), "more than 256 attributes" },
        { "Latin-1 under its declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE9\"/>",
          "not well formed" },
        { "a byte that starts nothing", "<P>\xFD", "not well formed" },
        { "a lone continuation byte", "<a>\x80</a>", "not well formed" },
        { "a sequence cut by the end", "<a/>\xE2\x82", "not well formed" },
        { "an overlong form", "<a>\xC0\xAF</a>", "not well formed" },
        { "a surrogate half", "<a>\xED\xA0\x80</a>", "not well formed" },
        { "beyond U+10FFFF", "<a>\xF4\x90\x80\x80</a>", "not well formed" },
        { "a zero byte", std::string ("<a>\0</a>", 8), "not well formed" },
        { "unclosed elements", "<a><b></a>", "not well formed" },
        { "an unclosed comment", "<!-- <a/>", "not well formed" },
        { "an unclosed declaration", "<?xml version=\"1.0\" <a/>", "not well formed" },
        { "nothing", "", "not well formed" },
        { "text above the ceiling", "<a>" + std::string (SafeXmlReader::maxTextBytes, ' ') + "</a>", "larger than" },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_EQ (SafeXmlReader::Parse (textOf (c.text), &error), nullptr) << c.what;
        EXPECT_TRUE (error.contains (c.reason)) << c.what << ": " << error;
    }
}

TEST (SafeXmlReader, ReadsFilesAndRefusesOnesItCannotRead)
{
    TempFolder temp;
    const auto file = temp.get().getChildFile ("layout.xml");

    juce::String error;
    // The file does not exist yet. The reason has to contain the full path, since a caller that
    // shows only the reason could not say otherwise which file was meant.
    EXPECT_EQ (SafeXmlReader::ParseFile (file, &error), nullptr);
    EXPECT_TRUE (error.contains (file.getFullPathName()));

    ASSERT_TRUE (file.replaceWithText ("<Layout version=\"1\"/>"));
    auto root = SafeXmlReader::ParseFile (file, &error);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getIntAttribute ("version"), 1);

    {
        // JUCE opens an existing file for appending, hence the move to the start and the
        // truncation. The inner scope closes the stream, so that all bytes are on disk before the
        // reader opens the file. Blanks alone would be refused anyway, which is why the reason is
        // checked for the size.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.truncate();
        out.writeRepeatedByte (' ', SafeXmlReader::maxTextBytes + 1);
    }
    EXPECT_EQ (SafeXmlReader::ParseFile (file, &error), nullptr);
    EXPECT_TRUE (error.contains ("larger than")) << error;
}
