#pragma once

#include "PresetBundlePicker.h"
#include "TapTempo.h"
#include "ui/librarian/dialogs/PresetBundleDialog.h"
#include "ui/shell/views/StripView.h"
#include "ui/toolkit/QORPopupMenu.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"
#include "ui/toolkit/widgets/displays/BrekvoxMeter.h"
#include "ui/toolkit/widgets/displays/QORLedComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <functional>
#include <memory>

class EffectManager;
class EffectParameterLabels;
class GlobalConfiguration;
class PresetManager;
class QORMidiProcessing;
class QORMillisecondClock;
class ShellWindow;
class SkinManager;
class SnapshotManager;

// The menu tables of the strip's drop-downs that the command table owns.
struct STRIP_MENU_TABLES
{
    const QOR_MENU_HELPER* tempoToUse = nullptr;
    const QOR_MENU_HELPER* scene = nullptr;
    const QOR_MENU_HELPER* snapshot = nullptr;
};

// The in-window menu bar the strip hosts: its model (owned by the strip), where it sits (design
// coordinates) and how its menus are rebuilt (-1 every menu).
struct STRIP_MENU_BAR
{
    std::shared_ptr<juce::MenuBarModel> model;
    juce::Rectangle<int> bounds;
    std::function<void (int)> updateMenu;
};

// Everything outside the strip that it reads and drives. The program's singletons by default (Program());
// tests hand in their own.
struct CONTROL_UNIT_WORLD
{
    PresetManager* sequencer = nullptr;
    QORMidiProcessing* engine = nullptr;
    GlobalConfiguration* settings = nullptr;
    SnapshotManager* snapshots = nullptr;
    EffectManager* effects = nullptr;
    const EffectParameterLabels* labels = nullptr;
    const QORMillisecondClock* clock = nullptr;
    STRIP_MENU_TABLES menus;
    STRIP_MENU_BAR menuBar;
    PresetBundleDialog* bundleDialog = nullptr;
    PresetBundlePicker* bundlePicker = nullptr;
    // Imports a dropped preset file (remembering its folder).
    std::function<void (const juce::File&)> importPresetFile;

    static CONTROL_UNIT_WORLD Program();
};

// The front-panel strip across the top of the main window: logo, MIDI LEDs, tuner, tap tempo with tempo
// readout and tempo-to-use menu, CPU load, Import, bank and preset buttons, the preset name with its source
// and amp lines, scene buttons and arrow, Save with its menu, the edit LED, snapshots and the menu bar. It
// changes preset, scene, tempo and name through the sequencer and runs every other action as a command;
// the sequencer's codes enable and refresh it, and the export codes lead to the file work of its exports.
// Per-tick calls act only on a change. Message thread only.
class ControlUnitContent final : public StripView, public juce::Button::Listener, public juce::FileDragAndDropTarget
{
public:
    static constexpr int ledHoldMs = 100;
    static constexpr int scratchpadCount = 4;

    ControlUnitContent (ShellWindow& window, SkinManager* skin, CONTROL_UNIT_WORLD world);
    ~ControlUnitContent() override;

    // The parameter labels of the effect editor, which is built after the strip (not owned).
    void SetParameterLabels (const EffectParameterLabels* labels) { m_world.labels = labels; }

    juce::Rectangle<int> GetContentPosition() const override;

    // The shell's per-tick calls.
    void UpdateMidiConnection (bool connected) override;
    void SetMidiInLED (bool on) override { UpdateLED (on, m_midiInLed.get(), m_midiInRequest); }
    void SetMidiOutLED (bool on) override { UpdateLED (on, m_midiOutLed.get(), m_midiOutRequest); }
    void SetTempoLED (bool on) override { UpdateLED (on, m_tempoLed.get(), m_tempoRequest); }
    void SetEditLED (bool on) override;
    void ProcessLoop() override;
    // An LED waits to be put out.
    bool HasPendingWork() const override
    {
        return m_tempoRequest.pending || m_midiInRequest.pending || m_midiOutRequest.pending;
    }
    void UpdateMenu (int menu) override;

    // What commands ask of the strip.
    void DisplayPresetNameEditBox() override;
    void DisplayBankNumberEditBox() override;
    bool IsPresetNameBeingEdited() const override;
    void GetPresetName (juce::String& name) const;
    void CloseEditWindows() override;
    void UpdateSelectedAmpNames();
    void DisplaySavePresetBundleDlg() override;

    void EnablePresetControls (bool enable);
    // One code of the sequencer as it is delivered (begin codes even, end codes odd). A failed end
    // enables the strip like any end, but its file or notice work is skipped.
    void HandleSequencerCode (int code, bool ok = true);
    // The amp line of the two amp names ("Amp: first    Amp 2: second", each part only when named).
    static juce::String AmpLine (const juce::String& first, const juce::String& second);
    void DisplayBubbleMessage (const juce::String& text, juce::Component* target);

    // The handlers of the sequencer's export, snapshot and bundle codes.
    void HandlePresetExport (bool asTemplate);
    void HandlePresetSnapshot();
    void HandleExportPresetCsv();
    void HandlePresetSaveComplete();
    void HandlePresetBundleImportComplete();
    void HandlePresetBundleSaveComplete();
    void HandlePresetBundleDlgSave();
    void UpdataPresetBundleDlg();
    // The end of a cab-name refresh: opens the bundle dialog that waited for it, or says that it cannot.
    void HandleCabNamesRefreshed (bool ok);
    const PRESET_BUNDLE_DATA& GetBundleData() const { return m_bundleData; }
    bool IsWaitingForCabNames() const { return m_bundleWaitsForCabNames; }

    // Tap tempo, with the time of the tap.
    void OnBtnTempo();

    // The widgets, for the shell and tests; each is null when the skin lacks it.
    QORDrawableButton* GetSceneButton (int index) const { return m_sceneButtons[(size_t) index].get(); }
    QORDrawableButton* GetPresetButton (int index) const { return m_presetButtons[(size_t) index].get(); }
    QORDrawableButton* GetTempoButton() const { return m_tempoButton.get(); }
    QORDrawableButton* GetSaveButton() const { return m_saveButton.get(); }
    QORDrawableButton* GetSnapshotButton() const { return m_snapshotButton.get(); }
    BrekvoxReadout* GetTempoField() const { return m_tempoField.get(); }
    BrekvoxReadout* GetBankNumber() const { return m_bankNumber.get(); }
    BrekvoxReadout* GetPresetNameField() const { return m_presetName.get(); }
    BrekvoxReadout* GetCpuField() const { return m_cpuField.get(); }
    QORLabelComponent* GetSourceLine() const { return m_presetSource.get(); }
    QORLabelComponent* GetAmpLine() const { return m_presetAmps.get(); }
    QORLedComponent* GetMidiInLed() const { return m_midiInLed.get(); }
    QORLedComponent* GetMidiOutLed() const { return m_midiOutLed.get(); }
    QORLedComponent* GetEditLed() const { return m_editLed.get(); }
    juce::MenuBarComponent* GetMenuBar() const { return m_menuBar.get(); }
    const juce::BubbleMessageComponent& GetBubble() const { return m_bubble; }
    // The last bubble's text and the component it pointed at.
    const juce::String& GetBubbleText() const { return m_bubbleText; }
    const juce::Component* GetBubbleTarget() const { return m_bubbleTarget; }
    bool IsDragHovering() const { return m_dragHovering; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void ScalingFactorChanged (bool applyTransform) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    struct LED_OFF_REQUEST
    {
        bool pending = false;
        juce::uint32 requestedAt = 0;
    };

    void InitializeSkinComponents (SkinManager* skin);
    void InitializeMenus();
    std::unique_ptr<QORDrawableButton>
    CreateNumberedGroupButton (SkinManager* skin, const juce::XmlElement& element, int radioGroup, int command);
    void UpdateToolTip (juce::SettableTooltipClient* client, int command);
    std::vector<juce::Component*> Widgets() const;

    std::vector<juce::Component*> PresetControls() const;
    bool AnyPresetControlDisabled() const;

    void UpdateLED (bool on, QORLedComponent* led, LED_OFF_REQUEST& request);
    void HandleReadoutEdit (BrekvoxReadout* readout);
    void FullRefresh();
    void UpdateSelectedBankNum();
    void UpdateSelectedPreset();
    void UpdateSelectedScene();
    void UpdateSelectedPresetName();
    void UpdateSelectedSource();
    void UpdateCpuFields (bool show);
    void UpdateTempoFromPreset();
    bool CurrentPreset (int& preset, int& scene) const;

    void DisplayContextMenu (juce::Component* component);
    void ShowMenu (const QOR_MENU_HELPER* table, juce::Component* target, bool withSnapshots);
    void HandleBundleDialogCode (int code);
    juce::String ProposedFileName() const;
    bool ChooseTargetFile (const juce::String& title,
                           const juce::File& proposed,
                           const juce::String& extension,
                           juce::File& chosen);

    ShellWindow& m_window;
    CONTROL_UNIT_WORLD m_world;

    int m_defaultWidth = 0, m_defaultHeight = 0;
    juce::Image m_background;

    std::unique_ptr<juce::MenuBarComponent> m_menuBar;

    juce::Font m_bubbleFont { 12.0f };
    juce::uint32 m_bubbleTextColour = 0xff000000, m_bubbleBackgroundColour = 0xffffffff;
    int m_bubbleTime = 2000;
    juce::BubbleMessageComponent m_bubble { 150 };
    juce::String m_bubbleText;
    juce::Component::SafePointer<juce::Component> m_bubbleTarget;

    LED_OFF_REQUEST m_midiInRequest, m_midiOutRequest, m_tempoRequest;
    TapTempo m_tapTempo;
    std::optional<bool> m_connected;

    bool m_dragHovering = false;
    juce::Rectangle<int> m_dropOutline;
    juce::uint32 m_dropOutlineColour = 0xffffff00;

    PRESET_BUNDLE_DATA m_bundleData;
    bool m_bundleWaitsForCabNames = false;

    std::unique_ptr<QORDrawableButton> m_logoButton, m_tunerButton, m_tempoButton, m_tempoDropDown, m_importButton,
        m_bankButton, m_bankUpButton, m_bankDownButton, m_saveButton, m_saveMenuButton, m_snapshotButton;
    std::unique_ptr<QORLedComponent> m_midiInLed, m_midiOutLed, m_editLed, m_tempoLed;
    std::unique_ptr<BrekvoxReadout> m_tempoField, m_cpuField, m_bankNumber, m_presetName, m_editLabel, m_sceneLabel,
        m_presetLabel;
    std::unique_ptr<BrekvoxMeter> m_cpuMeter;
    std::unique_ptr<QORLabelComponent> m_presetSource, m_presetAmps, m_sceneArrow;
    std::array<std::unique_ptr<QORDrawableButton>, 8> m_sceneButtons, m_presetButtons;

    JUCE_DECLARE_NON_COPYABLE (ControlUnitContent)
};
