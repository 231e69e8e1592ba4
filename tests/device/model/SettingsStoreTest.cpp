/*
 * Tests a store of named settings kept in one XML file, mostly by saving with one store object and
 * loading with a fresh one, so that only what reached the disk counts. Values must return exactly,
 * keys keep their place, and an unchanged store does not ask to be saved. A load reports loaded,
 * refused or unreadable; the latter two leave the store without values and what is on disk
 * untouched. A save either replaces the file whole or fails and keeps the old one, and a value too
 * large for the reader is turned away when it is set.
 */
#include "device/model/settings/SettingsStore.h"
#include "device/model/xml/SafeXmlReader.h"
#include "support/SmallFileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    // A plain JUCE string constructor expects ASCII, so text with other characters has to be
    // marked as UTF-8.
    juce::String utf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    struct SettingsStoreFile : ::testing::Test
    {
        // Only builds the path. Nothing exists there until a test writes or saves, and the tests
        // rely on that when they load a missing file or count the files in the folder.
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
    // The description doubles as the key of each setting, so the descriptions must differ. Value
    // and expectation are the same apart from the last case, where character 1 is dropped because
    // XML 1.0 cannot hold it. In the non-ASCII text the "e" is written as \x65, since a plain e
    // after \x9F would be read as another digit of that escape.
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
        // All values go through one file, so a value that broke out of its attribute would damage
        // its neighbours as well. Raw line breaks and tabs in an attribute are read back as blanks
        // under the XML rules, which is why they come through only if the store writes them as
        // references.
        SettingsStore store (File());
        for (const auto& c : cases)
            store.setValue (c.what, c.value);
        ASSERT_TRUE (store.Save());
        EXPECT_FALSE (store.NeedsSaving());
    }

    SettingsStore store (File());
    ASSERT_EQ (store.Load(), SettingsStore::LoadOutcome::loaded);
    for (const auto& c : cases)
        EXPECT_EQ (store.getValue (c.what), c.expected) << c.what;

    // Attribute text throughout: no value became markup.
    const auto root = SafeXmlReader::ParseFile (File());
    ASSERT_NE (root, nullptr);
    // One child for each case, so the empty value is written as a setting too and not skipped.
    EXPECT_EQ (root->getNumChildElements(), (int) std::size (cases));
    for (auto* value : root->getChildIterator())
        EXPECT_EQ (value->getFirstChildElement(), nullptr) << value->getStringAttribute ("name");
}

TEST_F (SettingsStoreFile, FilesOfEarlierVersionsLoadIncludingValuesKeptAsElements)
{
    // Covers two layouts: the text in a val attribute, or an element inside VALUE, whose markup
    // becomes the value as one line of text. The reference &#233; is the letter that UTF-8 writes
    // as C3 A9. Elements with another name are passed over without making the load fail.
    Write ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n"
           "  <VALUE name=\"MIDI_IN\" val=\"Port &quot;A&quot; &#233;\"/>\r\n"
           "  <VALUE name=\"MRU_DIRECTORY\"\r\n         val=\"/home/user/a folder/\"/>\r\n"
           "  <VALUE name=\"MIDI_OUT\"><W/></VALUE>\r\n"
           "  <VALUE name=\"MIXED\"><A b=\"1\">t<B/>u</A></VALUE>\r\n"
           "  <VALUE name=\"\" val=\"no name\"/>\r\n"
           "  <OTHER name=\"OTHER\" val=\"not a value\"/>\r\n"
           "</PROPERTIES>\r\n");

    SettingsStore store (File());
    ASSERT_EQ (store.Load(), SettingsStore::LoadOutcome::loaded);
    EXPECT_EQ (store.getValue ("MIDI_IN"), utf8 ("Port \"A\" \xC3\xA9"));
    EXPECT_EQ (store.getValue ("MRU_DIRECTORY"), "/home/user/a folder/");
    EXPECT_EQ (store.getValue ("MIDI_OUT"), "<W/>");
    EXPECT_EQ (store.getValue ("MIXED"), "<A b=\"1\">t<B/>u</A>");
    EXPECT_FALSE (store.containsKey ("OTHER"));
    // Reading the older layout does not count as a change, so a program that only starts and stops
    // leaves the file as it was.
    EXPECT_FALSE (store.NeedsSaving());
}

TEST_F (SettingsStoreFile, AFileThatDoesNotLoadGivesNoValuesAndIsLeftAsItWas)
{
    // 200 open elements below the root, well past the reader's limit of 128. None is closed, so
    // the expected reason also shows that the depth is checked before the end of the text.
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
        // Set before the load to show that a refused file clears the store: "before" must not
        // survive as if it had come from the file.
        store.setValue ("MIDI_IN", "before");

        juce::String reason;
        EXPECT_EQ (store.Load (&reason), SettingsStore::LoadOutcome::refused) << c.what;
        EXPECT_TRUE (reason.contains (c.reason)) << c.what << ": " << reason;
        EXPECT_FALSE (store.containsKey ("MIDI_IN")) << c.what;

        // The refused file is compared byte for byte, and the count of 1 below shows that no
        // backup or temporary file was put beside it. A user can still repair or recover the file
        // by hand.
        juce::MemoryBlock kept;
        ASSERT_TRUE (File().loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (c.text.data(), c.text.size())) << c.what;
        EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << c.what;
    }
}

TEST_F (SettingsStoreFile, SavesOnlyAfterAChangeAndReplacesTheFileWhole)
{
    SettingsStore store (File());
    EXPECT_EQ (store.Load(), SettingsStore::LoadOutcome::loaded); // no file: no values
    EXPECT_FALSE (store.NeedsSaving());

    store.setValue ("A", true);
    // 0.375 is 3/8 and exact in binary, so rounding plays no part in whether the store sees a
    // change.
    store.setValue ("B", 0.375);
    EXPECT_TRUE (store.NeedsSaving());
    ASSERT_TRUE (store.SaveIfNeeded());
    EXPECT_EQ (store.getValue ("A"), "1");
    EXPECT_TRUE (store.getBoolValue ("A"));
    EXPECT_FALSE (store.getBoolValue ("missing"));

    // Setting the value a key already has is no change. Without that rule, SaveIfNeeded would
    // write the file each time a caller repeated the current state.
    store.setValue ("A", true);
    EXPECT_FALSE (store.NeedsSaving());
    store.removeValue ("B");
    EXPECT_TRUE (store.NeedsSaving());
    ASSERT_TRUE (store.Save());

    SettingsStore reloaded (File());
    ASSERT_EQ (reloaded.Load(), SettingsStore::LoadOutcome::loaded);
    EXPECT_EQ (reloaded.getValue ("A"), "1");
    EXPECT_FALSE (reloaded.containsKey ("B"));
    // Two saves have run by now, and the settings file is still the only entry in the folder.
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (SettingsStoreFile, AWriteThatFindsTheDiskFullKeepsTheOldFileAndFails)
{
    // The sizes are chosen around the point at which the write fails: at once with no room, when
    // buffered bytes go out at the end, or in the middle of a long write. A save has to notice
    // each of these, including an error that appears only on flushing. The last case shows that
    // the set-up itself does not prevent a save.
    const struct
    {
        const char* what;
        size_t freeBytes;
        int valueBytes;
        bool saved;
    } cases[] = {
        { "a small file, no room at all", 0, 100, false },
        { "a small file, cut once the buffer goes out", SmallFileSystem::pageBytes, 10000, false },
        { "a file larger than any buffer, cut part way", SmallFileSystem::pageBytes, 100000, false },
        { "a file that fits", 2 * SmallFileSystem::pageBytes, 100, true },
    };

    for (const auto& c : cases)
    {
        SmallFileSystem disk;
        const auto file = disk.get().getChildFile ("XJ5-Edit.settings");
        // The contents of a good save made while there is still room. After a failed save the file
        // must equal these bytes exactly.
        juce::MemoryBlock before;
        {
            SettingsStore first (file);
            first.setValue ("MIDI_IN", "Port A");
            ASSERT_TRUE ((bool) first.Save()) << c.what;
            ASSERT_TRUE (file.loadFileAsData (before));
        }

        SettingsStore store (file);
        // Loading first brings MIDI_IN into this store. Without it a successful save would write a
        // file holding only the window state, and the check for "Port A" would fail.
        store.Load();
        store.setValue ("MAIN_WINDOW_STATE", juce::String::repeatedString ("w", c.valueBytes));
        // Filled only now, after the first save and the load, so that the save under test is the
        // one that runs short.
        disk.Fill (c.freeBytes);
        const bool saved = (bool) store.Save();
        // The limit is lifted before the checks, which list the folder and read the file again.
        // The outcome of the save was stored beforehand for that reason.
        disk.Release();

        EXPECT_EQ (saved, c.saved) << c.what << (disk.IsReal() ? " (small file system)" : " (file size limit)");
        // A failed save leaves the change pending, so a later SaveIfNeeded tries again instead of
        // losing the value.
        EXPECT_EQ (store.NeedsSaving(), ! c.saved) << c.what;
        EXPECT_EQ (disk.Names().joinIntoString (" "), "XJ5-Edit.settings") << c.what; // no temporary left

        SettingsStore reloaded (file);
        reloaded.Load();
        EXPECT_EQ (reloaded.getValue ("MIDI_IN"), "Port A") << c.what;
        if (c.saved)
            EXPECT_EQ (reloaded.getValue ("MAIN_WINDOW_STATE").length(), c.valueBytes) << c.what;
        else
        {
            juce::MemoryBlock after;
            ASSERT_TRUE (file.loadFileAsData (after));
            EXPECT_EQ (after, before) << c.what;
        }
    }
}

TEST_F (SettingsStoreFile, AValueThatWouldTakeTheFilePastWhatTheReaderAcceptsIsRefusedAndTheRestKept)
{
    const auto limit = (int) SafeXmlReader::maxTextBytes;
    const juce::String quote ("\"");

    // Saving the same two keys with an empty BIG measures everything but the characters of BIG:
    // declaration, element names, attributes and the other value. The limit minus that size is
    // what BIG may take, without any assumption about the layout of the file.
    SettingsStore probe (File());
    probe.setValue ("MIDI_IN", "Port A");
    probe.setValue ("BIG", "");
    ASSERT_TRUE ((bool) probe.Save());
    const auto room = limit - (int) File().getSize(); // what the characters of BIG may take, at most

    // A quote is written as &quot;, six bytes. With a room of 100, 16 quotes take 96 bytes and
    // fit, while 100 / 6 + 1 = 17 take 102 and do not. The limit therefore applies to the written
    // size and not to the length of the value.
    const struct
    {
        const char* what;
        juce::String value;
        bool taken;
    } cases[] = {
        { "a value that just fits", juce::String::repeatedString ("a", room), true },
        { "one byte more", juce::String::repeatedString ("a", room + 1), false },
        { "quotes, six bytes each once written", juce::String::repeatedString (quote, room / 6 + 1), false },
        { "quotes that just fit", juce::String::repeatedString (quote, room / 6), true },
        { "a value far too long", juce::String::repeatedString ("a", limit + 1), false },
    };

    for (const auto& c : cases)
    {
        // Removes the file of the probe or of the previous case, so that the size checked below
        // belongs to this case alone.
        ASSERT_TRUE (! File().exists() || File().deleteFile());
        {
            SettingsStore store (File());
            store.setValue ("MIDI_IN", "Port A");
            // Gives BIG a known earlier value. When the long one is refused, the key has to keep
            // this empty text, which the fresh store checks again after the reload.
            store.setValue ("BIG", "");
            store.setValue ("BIG", c.value);
            // Comparing the two truth values, and not the strings, keeps a text of up to the
            // limit's size out of the failure message.
            EXPECT_EQ (store.getValue ("BIG") == c.value, c.taken) << c.what;
            EXPECT_EQ (store.getValue ("MIDI_IN"), "Port A") << c.what;
            ASSERT_TRUE ((bool) store.Save()) << c.what;
        }

        // Whatever was taken, the next start reads the file whole.
        EXPECT_LE (File().getSize(), (juce::int64) limit) << c.what;
        SettingsStore next (File());
        next.Load();
        EXPECT_EQ (next.getValue ("MIDI_IN"), "Port A") << c.what;
        EXPECT_TRUE (next.getValue ("BIG") == (c.taken ? c.value : juce::String())) << c.what;
    }
}

TEST_F (SettingsStoreFile, KeysAreExactAndKeepTheirFirstPlaceThroughChangesAndRemovals)
{
    // The keys "A" and "a" are different settings, while the second "A" repeats the first: its
    // value 5 wins, but the key stays in first position.
    Write ("<PROPERTIES><VALUE name=\"A\" val=\"1\"/><VALUE name=\"B\" val=\"2\"/><VALUE name=\"a\" val=\"3\"/>"
           "<VALUE name=\"C\" val=\"4\"/><VALUE name=\"A\" val=\"5\"/></PROPERTIES>");

    SettingsStore store (File());
    ASSERT_EQ (store.Load(), SettingsStore::LoadOutcome::loaded);
    EXPECT_EQ (store.getValue ("A"), "5"); // the last of a repeated key
    EXPECT_EQ (store.getValue ("a"), "3");
    EXPECT_FALSE (store.containsKey ("c"));

    // Removing from the middle is the critical step: "a" and C move up one place, and the changes
    // and look-ups that follow must still find them under their own keys.
    store.removeValue ("B");
    store.setValue ("D", 6);
    store.setValue ("a", 7);
    EXPECT_FALSE (store.containsKey ("B"));
    EXPECT_EQ (store.getValue ("C"), "4");
    EXPECT_EQ (store.getValue ("D"), "6");
    ASSERT_TRUE ((bool) store.Save());

    // Reads the saved file directly, since the order of the keys cannot be seen through getValue.
    // B is gone, "a" was changed in place and the new key D stands at the end.
    juce::StringArray order;
    const auto root = SafeXmlReader::ParseFile (File());
    ASSERT_NE (root, nullptr);
    for (auto* value : root->getChildIterator())
        order.add (value->getStringAttribute ("name") + "=" + value->getStringAttribute ("val"));
    EXPECT_EQ (order.joinIntoString (" "), "A=5 a=7 C=4 D=6");
}

TEST_F (SettingsStoreFile, OnlyAFileReadWholeAndRefusedIsRefusedAFileThatCannotBeReadIsUnreadable)
{
    // A folder in place of the file exists but cannot be read as one, which gives the unreadable
    // outcome without relying on access rights.
    ASSERT_TRUE (File().createDirectory().wasOk());
    SettingsStore store (File());
    store.setValue ("MIDI_IN", "before");

    juce::String reason;
    EXPECT_EQ (store.Load (&reason), SettingsStore::LoadOutcome::unreadable);
    EXPECT_TRUE (reason.isNotEmpty());
    EXPECT_FALSE (store.containsKey ("MIDI_IN"));
    // The store must not remove or replace what it could not read.
    EXPECT_TRUE (File().isDirectory());

    // Larger than the reader accepts: refused by the reader, after reading no more than it takes.
    ASSERT_TRUE (File().deleteRecursively());
    std::string big = "<PROPERTIES><VALUE name=\"MIDI_IN\" val=\"";
    // The value alone has the size of the limit, so the markup around it takes the file past it.
    // The XML is otherwise well formed, which leaves the size as the only ground for refusal.
    big.append (SafeXmlReader::maxTextBytes, 'a');
    big += "\"/></PROPERTIES>";
    Write (big);
    EXPECT_EQ (store.Load (&reason), SettingsStore::LoadOutcome::refused);
    EXPECT_TRUE (reason.isNotEmpty());
}
