#pragma once

#include "online/exchange/ExchangeTypes.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/QORSysexMsg.h"
#include "library/bank/EASY_CAB_DATA.h"

#include <functional>

class PresetManager;
class GlobalConfiguration;

// One bank button of the picker to change: which (0 "All" to 6), its size (0 small, 1 medium, 2 large) and
// whether it takes the picker's default caption (else it has none).
struct ExchangePickerButton
{
    int button = 0;
    int size = 2;
    bool defaultCaption = true;

    bool operator== (const ExchangePickerButton&) const = default;
};

// What the picker of a save to the device shows.
struct ExchangePickerRequest
{
    juce::String title;
    juce::StringArray numbers, names;
    int selected = 0;
    int listType = 1; // 1 device presets, 2 user cabs
    bool showBankButtons = true;
    juce::Array<ExchangePickerButton> bankButtons; // those to change; the others stay as they are
};

// What the flows need of the exchange window.
class ExchangeFlowView
{
public:
    virtual ~ExchangeFlowView() = default;

    // All of the window's controls at once; disabled while a flow drives the device.
    virtual void EnableControls (bool enable) = 0;
    virtual void ShowPicker (const ExchangePickerRequest& request) = 0;
    virtual void ShowEasySetup (const EASY_CAB_DATA& record) = 0;
};

// The use of a downloaded exchange item: audition a preset in the edit buffer or a cab in a scratchpad
// (through the easy setup), store it in a slot chosen with the picker, or save it to disk. Each flow goes
// on with the sequencer's end codes, handed in by the window. Every way a flow ends - a refused
// trigger, a failed download or check, a time-out, a failed end code - enables the controls and clears
// the running flags; the end of a save to the device, and hiding the window, also clear the
// sequencer's ignore flags.
//
// Message thread only.
class ExchangeItemFlows
{
public:
    // Fetches the selected item of a tab: the data and the server's file name, or false with a message
    // (empty when there was nothing to fetch).
    using Downloader = std::function<bool (SEARCH_TYPE, juce::MemoryBlock&, juce::String&, juce::String&)>;

    ExchangeItemFlows (PresetManager& sequencer,
                       Downloader downloader,
                       ExchangeFlowView& view,
                       GlobalConfiguration* settings);

    // The connected device, as the window was shown with it.
    void SetDevice (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                    const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysInfo,
                    juce::uint16 presetNumberOffset);

    // Every running and pending flag cleared, the easy setup due again; `full` also forgets the queried
    // Cab block.
    void Reset (bool full);

    // The window hides: as Reset; a save to the device that runs no longer has the sequencer ignore the
    // device's messages.
    void Hide();

    // Audition of the selected item of a tab; a cab goes to scratchpad `scratchpad` (0 to 3).
    void StartAudition (SEARCH_TYPE type, int scratchpad);
    void StartSaveToDevice (SEARCH_TYPE type);
    void SaveToDisk (SEARCH_TYPE type);

    // The picker closed: code 1 with the chosen slot, 2 cancelled.
    void HandlePickerResult (SEARCH_TYPE type, int code, int value);
    // The easy setup closed, with its record when accepted.
    void HandleEasySetupResult (bool accepted, const EASY_CAB_DATA& record);
    // A code of the sequencer, as getChangeCode gives it.
    void HandleSequencerCode (int code, bool ok, bool begin);

    // The picker's bank buttons for the presets of a model: none changed for the XJ5 and the sibling
    // models, whose pickers already have theirs.
    static juce::Array<ExchangePickerButton> PresetBankButtons (juce::uint8 model);

    // The file name proposed for a save to disk: the last component of the server's name, made safe,
    // with ".syx".
    static juce::String ProposedFileName (const juce::String& serverName);

    bool IsEasySetupPending() const { return easySetupPending; }
    bool IsAnyFlowRunning() const;
    const EASY_CAB_DATA& GetEasySetupData() const { return easySetup; }

private:
    bool Fetch (SEARCH_TYPE type, juce::MemoryBlock& data, juce::String& fileName);
    bool FetchPreset (juce::MemoryBlock& rebuilt);
    bool FetchCab (juce::MemoryBlock& data);
    void AuditionPreset (const juce::MemoryBlock& dump);
    void CabAuditionQueryBlocks();
    void CabAuditionContinue();
    void ShowEasyCabSetup();
    void ModifyPresetCabLocations();
    void CabAuditionImport();
    bool ImportUserCab (const juce::MemoryBlock& dump, juce::uint16 slot, IR_EXPORT_TYPE type);
    void ShowPresetPicker();
    void ShowCabPicker();
    void SaveToDevicePreset (int slot);
    void SaveToDeviceCab (int slot);
    void EndSaveToDevice();
    void ClearRunningFlags();
    // Ends whatever runs: flags cleared, controls enabled.
    void EndFlow();
    void ShowError (const juce::String& text);

    PresetManager& sequencer;
    Downloader download;
    ExchangeFlowView& view;
    GlobalConfiguration* settings;

    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo;
    juce::uint16 presetNumberOffset = 0;

    bool easySetupPending = true;
    bool cabAuditionRunning = false;
    bool presetPickerPending = false;
    bool presetSaveRunning = false;
    bool cabPickerPending = false;
    bool presetAuditionRunning = false;
    bool cabImportRunning = false;
    juce::uint16 queriedCabBlock = 0;
    int auditionScratchpad = 0;
    EASY_CAB_DATA easySetup;

    JUCE_DECLARE_NON_COPYABLE (ExchangeItemFlows)
};
