#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The actions of commands whose work lives with the menus (file imports, name-list exports, snapshots,
// release notes) and with the about box. A slot left empty says "Not yet implemented." for its command.
struct CommandSlots
{
    std::function<void()> HandleFileImport;                            // 1001
    std::function<void()> HandleFileImportTemplate;                    // 1003
    std::function<void()> HandleExportTextPresets;                     // 1304
    std::function<void (bool factory)> HandleExportTextCabs;           // 1305, 1306
    std::function<void()> HandleToolsGetSysexInfo;                     // 1316
    std::function<void()> HandleSnapshotShowFolder;                    // 1900
    std::function<void (juce::uint16 index)> HandleSnapshotLoadPreset; // 2003
    std::function<void()> HandleHelpReleaseNotes;                      // 2302
    std::function<void()> LaunchOrvaneBot;                             // 1300
    std::function<void()> DisplayAboutBox;                             // 2301

    // Run when a name refresh that an export waited for has ended.
    std::function<void()> ExportPresetList;
    std::function<void (bool factory)> ExportCabList;
};
