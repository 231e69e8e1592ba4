/*
 * Checks how the settings store loads, corrects and saves its settings file, and the colour tag
 * file beside it. The fixture puts the settings, documents and home folders under a temporary
 * root, and a test writes a file by hand or through a first store. A fresh store then loads it,
 * and the test looks at the fields, the return values, the files left on disk and the messages
 * collected by a scripted prompt. Stores often sit in a block of their own, because a store may
 * still try to save as it is destroyed, and the files are to be read after that.
 */
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/xml/SafeXmlReader.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SmallFileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    const juce::String sep = juce::File::getSeparatorString();

    class SettingsStoreTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (root.isDirectory());
            // The settings folder is only named here, not created. Tests that need a file in it
            // create the folder themselves; the others see a first start.
            folders.settings = root.getChildFile ("appdata").getChildFile ("XJ5-Edit");
            folders.documents = root.getChildFile ("docs");
            folders.home = root.getChildFile ("home");
            ASSERT_TRUE (folders.documents.createDirectory().wasOk());
            ASSERT_TRUE (folders.home.createDirectory().wasOk());
        }

        juce::File SettingsFile() const { return folders.settings.getChildFile ("XJ5-Edit.settings"); }

        // A settings file in the framework's XML form, as a previous run would have left it.
        void WriteSettings (const juce::StringPairArray& values) const
        {
            // Writes only the keys that were passed in, so every other setting is missing from the
            // file and has to take its default.
            juce::XmlElement doc ("PROPERTIES");
            for (auto& key : values.getAllKeys())
            {
                auto* e = doc.createNewChildElement ("VALUE");
                e->setAttribute ("name", key);
                e->setAttribute ("val", values[key]);
            }
            ASSERT_TRUE (folders.settings.createDirectory().wasOk());
            ASSERT_TRUE (doc.writeTo (SettingsFile()));
        }

        juce::StringPairArray ReadSettings() const
        {
            // Reads the file directly and not through a store, which would fill in defaults and
            // hide a missing key. A file that is absent or refused gives an empty array.
            juce::StringPairArray values;
            if (auto doc = SafeXmlReader::ParseFile (SettingsFile()))
                for (auto* e : doc->getChildWithTagNameIterator ("VALUE"))
                    values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
            return values;
        }

        // Must stay ahead of root, which is bound to its folder: members are initialised in the
        // order they are declared.
        TempFolder temp;
        const juce::File& root = temp.get();
        // Read when a store is built, so a test that redirects a folder has to do it before that.
        GlobalConfiguration::FOLDERS folders;
    };
} // namespace

TEST_F (SettingsStoreTest, StartsWithTheDefaultsOfEveryKey)
{
    Xj5GlobalConfiguration store (folders);
    // No settings file exists yet, and that counts as success. False is for a file that is there
    // but cannot be used.
    EXPECT_TRUE (store.Load());

    // The default folder paths end with a separator, so the expected ones need it too.
    const auto docs = folders.documents.getFullPathName() + sep;
    const auto ours = folders.documents.getFullPathName() + sep + "Orvane Audio" + sep + "XJ5-Edit" + sep;
    EXPECT_EQ (store.mruDirectory, docs);
    EXPECT_EQ (store.mruDirImport, docs);
    EXPECT_EQ (store.mruSysexInfo, docs);
    EXPECT_EQ (store.snapshotsDir, ours + "presets" + sep + "snapshots" + sep);
    EXPECT_EQ (store.templatesDir, ours + "presets" + sep + "templates" + sep);
    EXPECT_EQ (store.blocksDefsDir, ours + "blocks" + sep);
    // Effect definitions default to the settings folder, unlike the snapshots, templates and
    // blocks, which go under the documents folder.
    EXPECT_EQ (store.effectDefsDir, folders.settings.getFullPathName() + sep);
    EXPECT_EQ (store.midiIn, "XJ5 MIDI");
    EXPECT_EQ (store.midiOut, "XJ5 MIDI");
    EXPECT_TRUE (store.mainWindowState.isEmpty());
    EXPECT_EQ (store.mouseScrolling, 1);
    EXPECT_EQ (store.knobTracking, 1);
    EXPECT_TRUE (store.promptManagerLoad && store.promptManagerWaitTime && store.promptManagerResync);
    EXPECT_TRUE (store.showTooltips && store.checkForUpdate && store.searchNumberAndName);
    EXPECT_FALSE (store.allowMoreThanOne);
    EXPECT_TRUE (store.checkAutoPauseOnResync);
    EXPECT_EQ (store.irProcessingMode, 1);
    EXPECT_EQ (store.irOutputFormat, 1);
    EXPECT_EQ (store.browserScratchpad, 0);
    EXPECT_FALSE (store.checkPauseGoesHome);
    EXPECT_TRUE (store.tunerDisplay);
    EXPECT_EQ (store.presetNumberOffset, 0);
    EXPECT_EQ (store.runtimeValue1, -1);
    EXPECT_EQ (store.runtimeValue2, -1);

    // Loading creates the templates folder.
    EXPECT_TRUE (juce::File (store.templatesDir).isDirectory());
}

TEST_F (SettingsStoreTest, TheSettingsFileLiesInTheSettingsFolderUnderItsOwnName)
{
    Xj5GlobalConfiguration store (folders);
    EXPECT_EQ (store.GetSettingsFile(), SettingsFile());
    EXPECT_EQ (store.GetColorAssignmentsFile(), folders.settings.getChildFile ("color-assignments.dat"));

    // Only the last two folder names are compared, because what lies above them depends on the
    // user and the system.
    const auto real = GlobalConfiguration::FOLDERS::Default().settings;
    EXPECT_EQ (real.getFileName(), "XJ5-Edit");
    EXPECT_EQ (real.getParentDirectory().getFileName(), "Orvane Audio");
}

TEST_F (SettingsStoreTest, SavingWithoutAFileWritesEveryKeyWithItsDefault)
{
    {
        Xj5GlobalConfiguration store (folders);
        store.Load();
        ASSERT_TRUE (store.Save());
    }

    auto values = ReadSettings();
    // The count catches a key that is added or lost, since the checks below name only some of the
    // 34 keys.
    EXPECT_EQ (values.size(), 34);

    const char* expected[][2] = {
        { "MIDI_IN", "XJ5 MIDI" },
        { "MIDI_OUT", "XJ5 MIDI" },
        { "MOUSE_SCROLLING", "1" },
        { "KNOB_TRACKING", "1" },
        { "LANGUAGE", "1" },
        { "PROMPT_MANAGER_LOAD", "1" },
        { "PROMPT_MANAGER_WAIT_TIME", "1" },
        { "PROMPT_MANAGER_RESYNC", "1" },
        { "SHOW_TOOLTIPS", "1" },
        { "CHECK_FOR_UPDATE", "1" },
        { "ALLOW_MORE_THAN_ONE", "0" },
        { "SEARCH_NUMBER_AND_NAME", "1" },
        { "BROWSER_RECURSE_DIRECTORIES", "1" },
        { "BROWSER_PRESET_CLEAR_LIST", "1" },
        { "CHECK_AUTO_PAUSE_ON_RESYNC", "1" },
        { "IR_PROCESSING_MODE", "1" },
        { "IR_OUTPUT_FORMAT", "1" },
        { "PROMPT_PRESET_BUNDLE_IMPORT", "1" },
        { "BROWSER_CAB_CLEAR_LIST", "1" },
        { "BROWSER_SCRATCHPAD", "0" },
        { "CHECK_PAUSE_GOES_HOME", "0" },
        { "MAIN_WINDOW_STATE", "" },
        { "BREKCHANGE_WINDOW_STATE", "" },
        { "BREKCHANGE_BASE_ADDRESS", "" },
        { "SUPPORT_SITE_ADDRESS", "" },
    };
    for (auto& row : expected)
    {
        // Presence is checked apart from the value: a missing key also reads as an empty string
        // and would pass for the rows whose default is empty.
        EXPECT_TRUE (values.containsKey (row[0])) << row[0];
        EXPECT_EQ (values[row[0]], row[1]) << row[0];
    }
    // Compared as numbers, so the test does not depend on how a zero is written out.
    EXPECT_EQ (values["BROWSER_SPLITTER_PRESET"].getDoubleValue(), 0.0);
    EXPECT_EQ (values["BROWSER_SPLITTER_CAB"].getDoubleValue(), 0.0);
    EXPECT_EQ (values["MRU_DIRECTORY"], folders.documents.getFullPathName() + sep);
}

TEST_F (SettingsStoreTest, SavedFieldsLoadBackUnchanged)
{
    const auto exportDir = folders.home.getFullPathName() + sep;
    {
        Xj5GlobalConfiguration store (folders);
        store.Load();
        // The values set from here on differ from the defaults, so a field that was not saved or
        // not loaded shows up in the second store.
        store.mruDirectory = exportDir;
        store.mainWindowState = "10 20 1024 647";
        // Values that look like markup have to be escaped when written. A bare "<" inside an
        // attribute would make the whole file unreadable at the next start.
        store.brekChangeWindowState = "<W";
        store.supportSiteAddress = "<A><?p?>a</A>";
        store.midiIn = "Port A";
        store.midiOut = "<< none >>";
        store.mouseScrolling = 2;
        store.knobTracking = 2;
        store.allowMoreThanOne = true;
        store.showTooltips = false;
        // 0.375 and 0.25 are exact in binary, so the way through text and back loses nothing.
        store.browserSplitterPreset = 0.375;
        store.irProcessingMode = 3;
        store.irOutputFormat = 2;
        store.browserScratchpad = 3;
        store.browserSplitterCab = 0.25;
        store.checkPauseGoesHome = true;
        store.promptPresetBundleImport = false;
        ASSERT_TRUE (store.Save());
    }

    Xj5GlobalConfiguration store (folders);
    EXPECT_TRUE (store.Load());
    EXPECT_EQ (store.mruDirectory, exportDir);
    EXPECT_EQ (store.mainWindowState, "10 20 1024 647");
    EXPECT_EQ (store.brekChangeWindowState, "<W");
    EXPECT_EQ (store.supportSiteAddress, "<A><?p?>a</A>");
    EXPECT_EQ (store.midiIn, "Port A");
    EXPECT_EQ (store.midiOut, "<< none >>");
    EXPECT_EQ (store.mouseScrolling, 2);
    EXPECT_EQ (store.knobTracking, 2);
    EXPECT_TRUE (store.allowMoreThanOne);
    EXPECT_FALSE (store.showTooltips);
    EXPECT_DOUBLE_EQ (store.browserSplitterPreset, 0.375);
    EXPECT_EQ (store.irProcessingMode, 3);
    EXPECT_EQ (store.irOutputFormat, 2);
    EXPECT_EQ (store.browserScratchpad, 3);
    EXPECT_DOUBLE_EQ (store.browserSplitterCab, 0.25);
    EXPECT_TRUE (store.checkPauseGoesHome);
    EXPECT_FALSE (store.promptPresetBundleImport);
}

TEST_F (SettingsStoreTest, StoredValuesOutsideTheirRangesLoadAsTheirDefaults)
{
    struct Case
    {
        const char* key;
        const char* stored;
        // Returns a double so that whole numbers, fractions and switches (as 1 or 0) can share one
        // table.
        std::function<double (const Xj5GlobalConfiguration&)> field;
        double expected;
    };

    // Pairs of rows mark where a range ends: IR_PROCESSING_MODE keeps 3 but turns 4 into 1, and
    // BROWSER_SCRATCHPAD keeps 2 but turns 4 into 0. The twenty-digit number does not fit in 64
    // bits and must not wrap round into the range. Plain words, "nan" and "1e999", which is too
    // large for a double, fall back in the same way.
    const Case cases[] = {
        { "KNOB_TRACKING", "3", [] (auto& s) { return s.knobTracking; }, 1 },
        { "KNOB_TRACKING", "99999999999999999999", [] (auto& s) { return s.knobTracking; }, 1 },
        { "MOUSE_SCROLLING", "0", [] (auto& s) { return s.mouseScrolling; }, 1 },
        { "MOUSE_SCROLLING", "two", [] (auto& s) { return s.mouseScrolling; }, 1 },
        { "IR_PROCESSING_MODE", "3", [] (auto& s) { return s.irProcessingMode; }, 3 },
        { "IR_PROCESSING_MODE", "4", [] (auto& s) { return s.irProcessingMode; }, 1 },
        { "IR_OUTPUT_FORMAT", "0", [] (auto& s) { return s.irOutputFormat; }, 1 },
        { "IR_OUTPUT_FORMAT", "-2", [] (auto& s) { return s.irOutputFormat; }, 1 },
        { "LANGUAGE", "2", [] (auto& s) { return s.language; }, 1 },
        { "BROWSER_SCRATCHPAD", "4", [] (auto& s) { return s.browserScratchpad; }, 0 },
        { "BROWSER_SCRATCHPAD", "2", [] (auto& s) { return s.browserScratchpad; }, 2 },
        { "BROWSER_SPLITTER_CAB", "nan", [] (auto& s) { return s.browserSplitterCab; }, 0.0 },
        { "BROWSER_SPLITTER_PRESET", "1e999", [] (auto& s) { return s.browserSplitterPreset; }, 0.0 },
        { "SHOW_TOOLTIPS", "maybe", [] (auto& s) { return s.showTooltips ? 1 : 0; }, 1 },
        { "ALLOW_MORE_THAN_ONE", "1", [] (auto& s) { return s.allowMoreThanOne ? 1 : 0; }, 1 },
    };

    for (auto& c : cases)
    {
        juce::StringPairArray values;
        values.set (c.key, c.stored);
        WriteSettings (values);

        Xj5GlobalConfiguration store (folders);
        // One bad value does not make the file bad: the load succeeds and just that field is
        // replaced.
        EXPECT_TRUE (store.Load());
        EXPECT_EQ (c.field (store), c.expected) << c.key << " = " << c.stored;
    }
}

TEST_F (SettingsStoreTest, PortNamesAreTrimmedAndABlankNameBecomesTheDevicePort)
{
    juce::StringPairArray values;
    // Nothing is left of this name after trimming, so it counts as not set. The tab after "Port B"
    // goes along with the spaces.
    values.set ("MIDI_IN", "    ");
    values.set ("MIDI_OUT", "  Port B \t");
    WriteSettings (values);

    Xj5GlobalConfiguration store (folders);
    store.Load();
    EXPECT_EQ (store.midiIn, "XJ5 MIDI");
    EXPECT_EQ (store.midiOut, "Port B");
}

TEST_F (SettingsStoreTest, LanguageIsSavedAsOneWhateverWasStored)
{
    juce::StringPairArray values;
    values.set ("LANGUAGE", "2");
    WriteSettings (values);
    {
        Xj5GlobalConfiguration store (folders);
        store.Load();
        // The stored 2 has been read as 1, and saving has to write that back over the old entry.
        ASSERT_TRUE (store.Save());
    }
    EXPECT_EQ (ReadSettings()["LANGUAGE"], "1");
}

TEST_F (SettingsStoreTest, AnUnreadableFileLeavesTheDefaultsAndIsKeptAsACopy)
{
    ASSERT_TRUE (folders.settings.createDirectory().wasOk());
    // The entry before the cut is complete, but nothing may be taken from a damaged file: the
    // input port has to stay at its default and not become "Port A".
    const juce::String garbage = "<PROPERTIES><VALUE name=\"MIDI_IN\" val=\"Port A\"/>"; // cut short
    ASSERT_TRUE (SettingsFile().replaceWithText (garbage));

    {
        Xj5GlobalConfiguration store (folders);
        EXPECT_FALSE (store.Load());
        EXPECT_EQ (store.midiIn, "XJ5 MIDI");
        // Setting the damaged file aside leaves its place free, so this save can write a good file
        // without losing the old contents.
        EXPECT_TRUE (store.Save());
    }

    auto copies = folders.settings.findChildFiles (juce::File::findFiles, false, "XJ5-Edit.settings.unreadable*");
    ASSERT_EQ (copies.size(), 1);
    EXPECT_EQ (copies[0].loadFileAsString(), garbage);

    // The next run reads the good file that the save wrote.
    Xj5GlobalConfiguration next (folders);
    EXPECT_TRUE (next.Load());
    EXPECT_EQ (ReadSettings()["MIDI_IN"], "XJ5 MIDI");
}

TEST_F (SettingsStoreTest, AFileTheXmlReaderRefusesIsSetAsideUnparsedAndTheDefaultsStay)
{
    const struct
    {
        const char* what;
        // Written as raw bytes further down, because the first case holds a byte that is not valid
        // UTF-8 and has to reach the disk unchanged.
        std::string text;
    } cases[] = {
        { "not UTF-8", "<PROPERTIES>\xFD" },
        { "an instruction after a comment opener in a value",
          "<PROPERTIES><VALUE name=\"MIDI_IN\" val=\"<!--\"/><?p?>a</PROPERTIES>" },
        { "an entity that refers to itself",
          "<!DOCTYPE P [<!ENTITY e \"&e;\">]><PROPERTIES><VALUE name=\"MIDI_IN\" val=\"&e;\"/></PROPERTIES>" },
        { "another root", "<SETTINGS><VALUE name=\"MIDI_IN\" val=\"Port A\"/></SETTINGS>" },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (folders.settings.createDirectory().wasOk());
        ASSERT_TRUE (SettingsFile().replaceWithData (c.text.data(), c.text.size()));

        {
            Xj5GlobalConfiguration store (folders);
            EXPECT_FALSE (store.Load()) << c.what;
            EXPECT_EQ (store.midiIn, "XJ5 MIDI") << c.what;
            EXPECT_TRUE (store.Save()) << c.what;
        }

        auto copies = folders.settings.findChildFiles (juce::File::findFiles, false, "XJ5-Edit.settings.unreadable*");
        ASSERT_EQ (copies.size(), 1) << c.what;
        juce::MemoryBlock kept;
        ASSERT_TRUE (copies[0].loadFileAsData (kept));
        // The copy has to match byte for byte, so that the user can still recover something from
        // it.
        EXPECT_EQ (kept, juce::MemoryBlock (c.text.data(), c.text.size())) << c.what;

        Xj5GlobalConfiguration next (folders);
        EXPECT_TRUE (next.Load()) << c.what;
        EXPECT_EQ (ReadSettings()["MIDI_IN"], "XJ5 MIDI") << c.what;

        // Clears the way for the next case, which again expects to find exactly one copy.
        ASSERT_TRUE (copies[0].deleteFile());
    }
}

TEST_F (SettingsStoreTest, AFolderThatCannotBeCreatedFailsTheSaveAndKeepsTheFields)
{
    // An ordinary file stands where the parent folder should be. No folder can be created below
    // it, even by root, so the failure does not depend on who runs the test.
    auto blocker = root.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file where a folder should be"));
    folders.settings = blocker.getChildFile ("XJ5-Edit");

    Xj5GlobalConfiguration store (folders);
    store.Load();
    store.midiIn = "Port A";
    EXPECT_FALSE (store.Save());
    // A failed save must leave the fields as they are, so the running program keeps the user's
    // choice.
    EXPECT_EQ (store.midiIn, "Port A");
    EXPECT_EQ (blocker.loadFileAsString(), "a file where a folder should be");
}

TEST_F (SettingsStoreTest, ATemplatesFolderThatCannotBeCreatedIsReportedAndLoadingGoesOn)
{
    auto blocker = root.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    juce::StringPairArray values;
    values.set ("TEMPLATES_DIR", blocker.getChildFile ("templates").getFullPathName());
    values.set ("KNOB_TRACKING", "2");
    WriteSettings (values);

    // Declared before the store and so destroyed after it, which lets it collect messages for the
    // store's whole life.
    ScriptedUserPrompt prompts;
    Xj5GlobalConfiguration store (folders);
    // A missing templates folder is only a warning. The load still succeeds, and the knob setting
    // from the same file is taken over, as the last check shows.
    EXPECT_TRUE (store.Load());

    ASSERT_EQ (prompts.shown.size(), 1u);
    EXPECT_EQ (prompts.shown[0].icon, UserPrompt::Icon::warning);
    EXPECT_EQ (prompts.shown[0].title, "Preset Templates");
    EXPECT_TRUE (prompts.shown[0].text.startsWith ("Unable to create Templates directory: "));
    EXPECT_TRUE (
        prompts.shown[0].text.endsWith ("\nPlease correct the Preset Templates path in the Preferences::Workpsace."));
    EXPECT_EQ (store.knobTracking, 2);
}

TEST_F (SettingsStoreTest, AMissingFolderIsReadBackAsTheDocumentsFolder)
{
    auto gone = root.getChildFile ("gone");
    ASSERT_TRUE (gone.createDirectory().wasOk());

    Xj5GlobalConfiguration store (folders);
    // Set directly in the fields; the getters check the folder only when they are called.
    store.mruDirectory = gone.getFullPathName() + sep;
    store.mruDirImport = gone.getFullPathName() + sep;

    juce::String path;
    store.GetExportMRUDirectory (path);
    // The folder still exists at this point, so the path comes back unchanged.
    EXPECT_EQ (path, gone.getFullPathName() + sep);

    ASSERT_TRUE (gone.deleteRecursively());
    store.GetExportMRUDirectory (path);
    EXPECT_EQ (path, folders.documents.getFullPathName() + sep);
    // The fallback is also stored in the field, so the missing folder is not tried again next
    // time.
    EXPECT_EQ (store.mruDirectory, path);

    store.GetImportMRUDirectory (path);
    EXPECT_EQ (path, folders.documents.getFullPathName() + sep);

    // A relative path is not accepted as a folder either and gives way to the documents folder.
    store.mruSysexInfo = "relative/path";
    store.GetSysexInfoMRUDirectory (path);
    EXPECT_EQ (path, folders.documents.getFullPathName() + sep);
}

TEST_F (SettingsStoreTest, TheUpdaterFolderFallsBackToHomeAndIsWrittenBack)
{
    Xj5GlobalConfiguration store (folders);
    EXPECT_EQ (store.GetAutoUpdateDirectory(), folders.home.getFullPathName());
    // The getter has a side effect: with no folder stored, it writes the home folder into the
    // settings under this key. Unlike the other folder paths, this one has no separator at the
    // end.
    EXPECT_EQ (store.GetSettingsStore()->getValue ("AUTO_UPDATE_DIR"), folders.home.getFullPathName());
    EXPECT_FALSE (store.GetAutoUpdateSkipCheck());

    store.SetAutoUpdateDirectory (folders.documents.getFullPathName());
    store.SetAutoUpdateSkipCheck (true);
    EXPECT_EQ (store.GetAutoUpdateDirectory(), folders.documents.getFullPathName());
    EXPECT_TRUE (store.GetAutoUpdateSkipCheck());
}

TEST_F (SettingsStoreTest, ColourTagsTravelWithTheSettings)
{
    {
        Xj5GlobalConfiguration store (folders);
        store.Load();
        store.GetColorAssignment().AssignColor (6, "My Cab", 0xFF00FF00);
        // The tag has been set in memory only. Saving the settings writes the tags as well, into a
        // file of their own, and the load below reads them back from there.
        ASSERT_TRUE (store.Save());
    }

    EXPECT_TRUE (folders.settings.getChildFile ("color-assignments.dat").existsAsFile());

    Xj5GlobalConfiguration reloaded (folders);
    reloaded.Load();
    EXPECT_EQ (reloaded.GetColorAssignment().GetAssignedColor (6, "My Cab"), 0xFF00FF00u);
}

TEST_F (SettingsStoreTest, AnUnreadableTagFileIsKeptBesideTheNewOne)
{
    ASSERT_TRUE (folders.settings.createDirectory().wasOk());
    const auto tags = folders.settings.getChildFile ("color-assignments.dat");
    ASSERT_TRUE (tags.replaceWithText ("not a tag store"));

    Xj5GlobalConfiguration store (folders);
    store.Load();
    ASSERT_TRUE (store.Save());

    // The copy's name replaces the .dat ending, while the copy of a settings file keeps its full
    // name and adds to it.
    const auto copies = folders.settings.findChildFiles (juce::File::findFiles, false, "color-assignments.unreadable*");
    ASSERT_EQ (copies.size(), 1);
    EXPECT_EQ (copies[0].loadFileAsString(), "not a tag store");
}

TEST_F (SettingsStoreTest, TheIrCipherKeyIsOptionalEmptyByDefaultAndKeptOnlyWhenSet)
{
    {
        Xj5GlobalConfiguration store (folders);
        store.Load();
        EXPECT_TRUE (store.irCipherKey.isEmpty());
        ASSERT_TRUE (store.Save());
    }
    // Looks for the key itself, because an empty entry in the file would read the same as none.
    EXPECT_FALSE (ReadSettings().containsKey ("IR_CIPHER_KEY"));

    {
        Xj5GlobalConfiguration store (folders);
        store.Load();
        store.irCipherKey = "000102030405060708090a0b0c0d0e0f";
        ASSERT_TRUE (store.Save());
    }
    {
        Xj5GlobalConfiguration store (folders);
        store.Load();
        EXPECT_EQ (store.irCipherKey, "000102030405060708090a0b0c0d0e0f");
        // Emptying the field has to remove the stored entry at the next save; otherwise the old
        // key would return at the following start.
        store.irCipherKey = {};
        ASSERT_TRUE (store.Save());
    }
    EXPECT_FALSE (ReadSettings().containsKey ("IR_CIPHER_KEY"));
}

namespace
{
    // Takes read permission from `file` for the calling thread: no permissions at all and, for a test run
    // as root (which reads any file), another file system user for this thread alone.
    class ReadRefused
    {
    public:
        explicit ReadRefused (const juce::File& file) : path (file.getFullPathName().toStdString())
        {
            // Enough for an ordinary user, who can no longer open even a file of their own.
            chmod (path.c_str(), 0);
            if (geteuid() == 0)
                previousUser = setfsuid (65534);
        }

        ~ReadRefused()
        {
            // The user has to be restored before the permissions: while switched, the thread does
            // not own the file and chmod would be refused. Mode 0600 then lets the test read and
            // delete the file again.
            if (previousUser >= 0)
                setfsuid ((uid_t) previousUser);
            chmod (path.c_str(), 0600);
        }

    private:
        std::string path;
        // Stays -1 when the test does not run as root, and then there is no user to restore.
        int previousUser = -1;
    };
} // namespace

TEST_F (SettingsStoreTest, AFileThatCannotBeReadStaysUnwrittenAndTheUserIsToldOnce)
{
    const std::string good = "<PROPERTIES><VALUE name=\"MIDI_IN\" val=\"Port A\"/></PROPERTIES>";
    const struct
    {
        const char* what;
        std::function<void()> make;
        // Tells whether reading has to be blocked by permissions. A folder in the file's place
        // cannot be read as a file anyway.
        bool permission;
    } cases[] = {
        { "a file the user may not read", [&] { SettingsFile().replaceWithData (good.data(), good.size()); }, true },
        { "a folder in the file's place", [&] { SettingsFile().createDirectory(); }, false },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (folders.settings.createDirectory().wasOk());
        c.make();
        ScriptedUserPrompt prompts;
        {
            Xj5GlobalConfiguration store (folders);
            // Loading creates this folder if it is missing. Under the switched user that could
            // fail and add a second message, so it is made beforehand.
            ASSERT_TRUE (juce::File (store.templatesDir).createDirectory().wasOk());
            {
                // The refusal covers the load alone and ends with this block. The save below
                // therefore fails because the store declines to write, not because the system
                // stops it.
                std::optional<ReadRefused> refused;
                if (c.permission)
                    refused.emplace (SettingsFile());
                EXPECT_FALSE (store.Load()) << c.what;
            }
            EXPECT_EQ (store.midiIn, "XJ5 MIDI") << c.what;
            // Gives the save a change to write, so that its failure means something.
            store.midiIn = "Port B";
            EXPECT_FALSE (store.Save()) << c.what; // nothing is written over the file at quit
        }

        // One message stands for the failed load, the failed save and the end of the store
        // together.
        ASSERT_EQ (prompts.shown.size(), 1u) << c.what;
        EXPECT_EQ (prompts.shown[0].icon, UserPrompt::Icon::warning);
        EXPECT_EQ (prompts.shown[0].title, "XJ5-Edit");
        EXPECT_TRUE (prompts.shown[0].text.startsWith ("The settings file could not be read:\n"
                                                       + SettingsFile().getFullPathName() + "\n("))
            << prompts.shown[0].text;
        EXPECT_TRUE (prompts.shown[0].text.endsWith (
            ")\n\nXJ5-Edit runs with the default settings and leaves the file as it is; changes to the settings "
            "will not be saved this time."))
            << prompts.shown[0].text;

        // A file that could not be read was never judged to be damaged, so it must not be set
        // aside. The pattern covers folders for the sake of the second case.
        EXPECT_TRUE (
            folders.settings.findChildFiles (juce::File::findFilesAndDirectories, false, "*.unreadable").isEmpty())
            << c.what;
        if (c.permission)
            EXPECT_EQ (SettingsFile().loadFileAsString().toStdString(), good) << c.what;
        else
            EXPECT_TRUE (SettingsFile().isDirectory()) << c.what;

        // Deletes recursively because the second case leaves a folder here; the first leaves a
        // file whose path the second needs.
        ASSERT_TRUE (SettingsFile().deleteRecursively());
    }
}

TEST_F (SettingsStoreTest, AFileSetAsideIsNamedToTheUserAndOnlyTheNewestCopiesAreKept)
{
    ASSERT_TRUE (folders.settings.createDirectory().wasOk());
    for (int start = 1; start <= 5; ++start)
    {
        // Each start gets its own text, so a copy can be matched to the start that made it.
        const auto text = "<PROPERTIES>cut short " + juce::String (start);
        ASSERT_TRUE (SettingsFile().replaceWithText (text));

        ScriptedUserPrompt prompts;
        Xj5GlobalConfiguration store (folders);
        EXPECT_FALSE (store.Load());
        ASSERT_EQ (prompts.shown.size(), 1u);
        // The first copy has no number and the second is already (2), so the number in a name is
        // that of the start.
        const auto copy = start == 1 ? juce::String ("XJ5-Edit.settings.unreadable")
                                     : "XJ5-Edit.settings (" + juce::String (start) + ").unreadable";
        EXPECT_EQ (prompts.shown[0].title, "XJ5-Edit");
        EXPECT_TRUE (prompts.shown[0].text.startsWith ("The settings file could not be used:\n"
                                                       + SettingsFile().getFullPathName() + "\n("))
            << prompts.shown[0].text;
        EXPECT_TRUE (prompts.shown[0].text.endsWith (")\n\nIt was set aside as " + copy
                                                     + " and XJ5-Edit starts with the default settings."))
            << prompts.shown[0].text;
        EXPECT_EQ (folders.settings.getChildFile (copy).loadFileAsString(), text);
    }

    juce::StringArray kept;
    for (const auto& copy : folders.settings.findChildFiles (juce::File::findFiles, false, "*.unreadable"))
        kept.add (copy.getFileName() + ": " + copy.loadFileAsString());
    // A folder search returns files in no fixed order, so the names are sorted before they are
    // compared.
    kept.sort (false);
    // Three copies are left of five. The oldest two are gone, and the others keep their numbers
    // instead of moving down.
    EXPECT_EQ (kept.joinIntoString ("|"), "XJ5-Edit.settings (3).unreadable: <PROPERTIES>cut short 3|"
                                          "XJ5-Edit.settings (4).unreadable: <PROPERTIES>cut short 4|"
                                          "XJ5-Edit.settings (5).unreadable: <PROPERTIES>cut short 5");
}

TEST_F (SettingsStoreTest, ASaveThatFindsTheDiskFullKeepsTheOldFileFailsAndIsShownOnce)
{
    const struct
    {
        const char* what;
        bool earlierFile;
        const char* namesAfter; // no temporary left
        const char* messageEnd; // before the settings file's path
    } cases[] = {
        { "an earlier file", true, "XJ5-Edit.settings color-assignments.dat",
          "\n\nThe settings file was left as it was:\n" },
        { "no file yet", false, "", "\n\nNothing was written: there is no settings file yet at\n" },
    };

    for (const auto& c : cases)
    {
        SmallFileSystem disk;
        // Only the settings folder moves to the small disk. The templates folder stays under the
        // temporary root, so filling the disk does not get in the way of loading.
        folders.settings = disk.get();
        juce::MemoryBlock before;
        if (c.earlierFile)
        {
            {
                Xj5GlobalConfiguration store (folders);
                store.Load();
                store.midiIn = "Port A";
                ASSERT_TRUE (store.Save()) << c.what;
            }
            // Taken after the first store has gone, so these are the final bytes that the failed
            // saves must leave alone.
            ASSERT_TRUE (SettingsFile().loadFileAsData (before)) << c.what;
        }

        ScriptedUserPrompt prompts;
        {
            Xj5GlobalConfiguration store (folders);
            EXPECT_TRUE (store.Load()) << c.what;
            store.mainWindowState = "moved";
            // Filled after the load and after the change, so that the saves are what meets the
            // full disk.
            disk.Fill (0);
            EXPECT_FALSE (store.Save()) << c.what;
            EXPECT_FALSE (store.Save()) << c.what; // a second try, as at quit, and a last one as the store goes
        }
        // Comes after the store is destroyed, so its last attempt to save still finds the disk
        // full.
        disk.Release();

        if (c.earlierFile)
        {
            juce::MemoryBlock after;
            ASSERT_TRUE (SettingsFile().loadFileAsData (after)) << c.what;
            EXPECT_EQ (after, before) << c.what;
        }
        EXPECT_EQ (SettingsFile().exists(), c.earlierFile) << c.what;
        // The list has to match exactly. A temporary file left by a failed save would appear here
        // as an extra name.
        EXPECT_EQ (disk.Names().joinIntoString (" "), c.namesAfter) << c.what;

        ASSERT_EQ (prompts.shown.size(), 1u) << c.what;
        EXPECT_EQ (prompts.shown[0].icon, UserPrompt::Icon::warning) << c.what;
        EXPECT_EQ (prompts.shown[0].title, "XJ5-Edit") << c.what;
        // Exact but for the system's reason, one line between the two parts.
        const auto& text = prompts.shown[0].text;
        const juce::String start ("The settings could not be saved:\n");
        const auto end = c.messageEnd + SettingsFile().getFullPathName();
        // Has to stop the test on failure, because the reason below is cut out by the lengths of
        // these two parts.
        ASSERT_TRUE (text.startsWith (start) && text.endsWith (end)) << c.what << ":\n" << text;
        const auto reason = text.substring (start.length(), text.length() - end.length());
        EXPECT_TRUE (reason.isNotEmpty() && ! reason.containsChar ('\n')) << c.what << ":\n" << text;
    }
}

TEST_F (SettingsStoreTest, AFieldTooLongForTheFileIsNotSavedAndTheRestLoadsNextTime)
{
    {
        Xj5GlobalConfiguration store (folders);
        store.Load();
        store.midiIn = "Port A";
        // Each "&" is written as "&amp;", five characters. A fifth of the reader's limit therefore
        // fills the limit by itself once escaped, and the rest of the file takes it over: with a
        // limit of 1000, 200 signs would become 1000 characters.
        store.mainWindowState = juce::String::repeatedString ("&", (int) SafeXmlReader::maxTextBytes / 5);
        store.Save();
    }

    Xj5GlobalConfiguration next (folders);
    // Had the long field been written, the reader would refuse the whole file and the port name
    // would be lost with it. Leaving out that one field keeps the rest loadable.
    EXPECT_TRUE (next.Load());
    EXPECT_EQ (next.midiIn, "Port A");
    EXPECT_TRUE (next.mainWindowState.isEmpty());
}
