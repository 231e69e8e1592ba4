/*
 * Adds five keys to the common settings and gives the base class one port name as the default for
 * both MIDI directions. Load and Save handle these keys first and then pass on to the base class,
 * so both sets live in the one store that GetSettings returns. The single instance is built over
 * the folders handed to createInstance, or over the default ones when getInstance comes first.
 */
#include "device/model/settings/Xj5GlobalConfiguration.h"

#include <optional>

namespace
{
    const char* const kDefaultMidiPort = "XJ5 MIDI";

    const char* const kPromptPresetBundleImport = "PROMPT_PRESET_BUNDLE_IMPORT";
    const char* const kBrowserCabClearList = "BROWSER_CAB_CLEAR_LIST";
    const char* const kBrowserScratchpad = "BROWSER_SCRATCHPAD";
    const char* const kBrowserSplitterCab = "BROWSER_SPLITTER_CAB";
    const char* const kCheckPauseGoesHome = "CHECK_PAUSE_GOES_HOME";

    // The browser auditions in one of the device's four cabinet scratchpads.
    constexpr int kLastScratchpad = 3;

    // The folders the singleton is built over: the platform's unless the application named others first.
    std::optional<GlobalConfiguration::FOLDERS> instanceFolders;
} // namespace

JUCE_IMPLEMENT_SINGLETON (Xj5GlobalConfiguration)

Xj5GlobalConfiguration::Xj5GlobalConfiguration()
    : Xj5GlobalConfiguration (instanceFolders.has_value() ? *instanceFolders : FOLDERS::Default())
{
}

Xj5GlobalConfiguration* Xj5GlobalConfiguration::createInstance (const FOLDERS& storeFolders)
{
    // The folders must be in place before getInstance, whose default constructor reads them. Once
    // an instance exists, the argument is ignored.
    if (getInstanceWithoutCreating() == nullptr)
        instanceFolders = storeFolders;

    return getInstance();
}

Xj5GlobalConfiguration::Xj5GlobalConfiguration (const FOLDERS& storeFolders)
    : GlobalConfiguration (kDefaultMidiPort, kDefaultMidiPort, storeFolders)
{
}

Xj5GlobalConfiguration::~Xj5GlobalConfiguration()
{
    // Clears the singleton pointer only if it points to this object, so destroying a separately
    // built store leaves the program's instance registered.
    clearSingletonInstance();
}

bool Xj5GlobalConfiguration::Load()
{
    if (auto* settings = GetSettings())
    {
        // The fallbacks are constants equal to the fields' initial values, so an absent key puts a
        // field back to its default.
        promptPresetBundleImport = ReadBoolean (*settings, kPromptPresetBundleImport, true);
        browserCabClearList = ReadBoolean (*settings, kBrowserCabClearList, true);
        browserScratchpad = ReadInteger (*settings, kBrowserScratchpad, 0);
        // An out-of-range number falls back to the first scratchpad instead of the nearest: 3
        // stays, while 4 and -1 both become 0.
        if (browserScratchpad < 0 || browserScratchpad > kLastScratchpad)
            browserScratchpad = 0;
        browserSplitterCab = ReadReal (*settings, kBrowserSplitterCab, 0.0);
        checkPauseGoesHome = ReadBoolean (*settings, kCheckPauseGoesHome, false);
    }

    return GlobalConfiguration::Load();
}

bool Xj5GlobalConfiguration::Save()
{
    if (auto* settings = GetSettings())
    {
        // These go in before the base class saves, because that call writes the file; set
        // afterwards, they would miss it.
        settings->setValue (kPromptPresetBundleImport, promptPresetBundleImport);
        settings->setValue (kBrowserCabClearList, browserCabClearList);
        settings->setValue (kBrowserScratchpad, browserScratchpad);
        settings->setValue (kBrowserSplitterCab, browserSplitterCab);
        settings->setValue (kCheckPauseGoesHome, checkPauseGoesHome);
    }

    return GlobalConfiguration::Save();
}
