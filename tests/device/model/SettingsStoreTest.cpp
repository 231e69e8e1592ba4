#include "device/model/settings/SettingsStore.h"
#include "device/model/xml/SafeXmlReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    juce::String utf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    struct SettingsStoreFile : ::testing::Test
    {
        juce::File File() const { return temp.get().getChildFile ("XJ5-Edit.settings"); }

        void Write (const std::string& bytes) const
        {
            ASSERT_TRUE (File().replaceWithData (bytes.data(), bytes.size()));
        }

        TempFolder temp;
    };
} // namespace

TEST_F (SettingsStoreFile, EveryValueComesBackExactlyAsItWasSet)
{
    const struct
    {
        const char* what;
        juce::String value;
        juce::String expected;
    } cases[] = {
        { "a start of a tag", "<W", "<W" },
        { "a document with an instruction", "<A><?p?>a</A>", "<A><?p?>a</A>" },
        { "a comment opener", "<!-- x", "<!-- x" },
        { "entities that are text", "&amp; &#x &e;", "&amp; &#x &e;" },
        { "quotes", "Port \"A\" 'B'", "Port \"A\" 'B'" },
        { "line breaks and tabs", "one\ntwo\r\nthree\rfour\tfive", "one\ntwo\r\nthree\rfour\tfive" },
        { "blanks at both ends", "  Port B \t", "  Port B \t" },
        { "non-ASCII", utf8 ("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC \xF0\x9F\x8E\xB8"),
          utf8 ("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC \xF0\x9F\x8E\xB8") },
        { "a CDATA end", "]]>", "]]>" },
        { "nothing", "", "" },
        { "control characters XML cannot carry, left out", juce::String ("a") + juce::String::charToString (1) + "b",
          "ab" },
    };

    {
        SettingsStore store (File());
        for (const auto& c : cases)
            store.setValue (c.what, c.value);
        ASSERT_TRUE (store.Save());
        EXPECT_FALSE (store.NeedsSaving());
    }

    SettingsStore store (File());
    ASSERT_TRUE (store.Load().wasOk());
    for (const auto& c : cases)
        EXPECT_EQ (store.getValue (c.what), c.expected) << c.what;

    // Attribute text throughout: no value became markup.
    const auto root = SafeXmlReader::ParseFile (File());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumChildElements(), (int) std::size (cases));
    for (auto* value : root->getChildIterator())
        EXPECT_EQ (value->getFirstChildElement(), nullptr) << value->getStringAttribute ("name");
}

TEST_F (SettingsStoreFile, FilesOfEarlierVersionsLoadIncludingValuesKeptAsElements)
{
    Write ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n"
           "  <VALUE name=\"MIDI_IN\" val=\"Port &quot;A&quot; &#233;\"/>\r\n"
           "  <VALUE name=\"MRU_DIRECTORY\"\r\n         val=\"/home/user/a folder/\"/>\r\n"
           "  <VALUE name=\"MIDI_OUT\"><W/></VALUE>\r\n"
           "  <VALUE name=\"MIXED\"><A b=\"1\">t<B/>u</A></VALUE>\r\n"
           "  <VALUE name=\"\" val=\"no name\"/>\r\n"
           "  <OTHER name=\"OTHER\" val=\"not a value\"/>\r\n"
           "</PROPERTIES>\r\n");

    SettingsStore store (File());
    ASSERT_TRUE (store.Load().wasOk());
    EXPECT_EQ (store.getValue ("MIDI_IN"), utf8 ("Port \"A\" \xC3\xA9"));
    EXPECT_EQ (store.getValue ("MRU_DIRECTORY"), "/home/user/a folder/");
    EXPECT_EQ (store.getValue ("MIDI_OUT"), "<W/>");
    EXPECT_EQ (store.getValue ("MIXED"), "<A b=\"1\">t<B/>u</A>");
    EXPECT_FALSE (store.containsKey ("OTHER"));
    EXPECT_FALSE (store.NeedsSaving());
}

TEST_F (SettingsStoreFile, AFileThatDoesNotLoadGivesNoValuesAndIsLeftAsItWas)
{
    std::string deepNesting = "<PROPERTIES>";
    for (int i = 0; i < 200; ++i)
        deepNesting += "<V>";

    const struct
    {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        { "an instruction after a comment opener in a value",
          "<PROPERTIES><VALUE name=\"MIDI_IN\" val=\"<!--\"/><?p?>a</PROPERTIES>", "not well formed" },
        { "an entity that refers to itself",
          "<!DOCTYPE P [<!ENTITY e \"&e;\">]><PROPERTIES><VALUE name=\"MIDI_IN\" val=\"&e;\"/></PROPERTIES>",
          "document type" },
        { "entities that grow",
          "<!DOCTYPE P [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><PROPERTIES/>",
          "document type" },
        { "a character reference cut by the end", "<PROPERTIES><VALUE name=\"MIDI_IN\" val=\"&#x", "not well formed" },
        { "nesting beyond the limit", deepNesting, "nests deeper" },
        { "not UTF-8", "<PROPERTIES><VALUE name=\"MIDI_IN\" val=\"\xFD\"/></PROPERTIES>", "not well formed" },
        { "another root", "<SETTINGS/>", "Not a settings file" },
    };

    for (const auto& c : cases)
    {
        Write (c.text);
        SettingsStore store (File());
        store.setValue ("MIDI_IN", "before");

        const auto result = store.Load();
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.what << ": " << result.getErrorMessage();
        EXPECT_FALSE (store.containsKey ("MIDI_IN")) << c.what;

        juce::MemoryBlock kept;
        ASSERT_TRUE (File().loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (c.text.data(), c.text.size())) << c.what;
        EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << c.what;
    }
}

TEST_F (SettingsStoreFile, SavesOnlyAfterAChangeAndReplacesTheFileWhole)
{
    SettingsStore store (File());
    EXPECT_TRUE (store.Load().wasOk()); // no file: no values
    EXPECT_FALSE (store.NeedsSaving());

    store.setValue ("A", true);
    store.setValue ("B", 0.375);
    EXPECT_TRUE (store.NeedsSaving());
    ASSERT_TRUE (store.SaveIfNeeded());
    EXPECT_EQ (store.getValue ("A"), "1");
    EXPECT_TRUE (store.getBoolValue ("A"));
    EXPECT_FALSE (store.getBoolValue ("missing"));

    store.setValue ("A", true);
    EXPECT_FALSE (store.NeedsSaving());
    store.removeValue ("B");
    EXPECT_TRUE (store.NeedsSaving());
    ASSERT_TRUE (store.Save());

    SettingsStore reloaded (File());
    ASSERT_TRUE (reloaded.Load().wasOk());
    EXPECT_EQ (reloaded.getValue ("A"), "1");
    EXPECT_FALSE (reloaded.containsKey ("B"));
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
