#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "ui/editors/ParamControlUtilities.h"
#include "ui/editors/dialogs/DialogFrame.h"
#include "ui/shell/views/ModifierDialogView.h"
#include "ui/toolkit/widgets/displays/QORGraphComponent.h"

#include <array>
#include <memory>
#include <vector>

class ModifierValues;
class PresetManager;
class QORMidiProcessing;
class ShellWindow;
class SkinManager;

// The dialog in which a modifier is attached to one parameter of a block and its settings edited: source,
// auto engage, reset on program change, the knobs of its range and shape, its transfer curve and, while it
// has a source, a marker that follows the device's live modifier position. The widgets and their places
// come from the layout of the modifier dialog (effect type 0xFFFF); every widget's parameter is the setting
// number. Reads and writes go through the command sequencer; the dialog keeps only the last value it sent,
// sent once more after its own echo so that the newest value of a drag reaches the device.
// Change codes: 1 shown, 2 closed. Message thread only.
class ModifierDlgContent final : public ModifierDialogView, public juce::Button::Listener, public ParamControlUtilities
{
public:
    static constexpr int curveSamples = 128;
    using CURVE = std::array<float, curveSamples>;

    // The settings of a modifier, numbered as the device and the layout's `MOD_` names number them.
    enum SETTING : juce::uint16
    {
        settingSource = 0,
        settingMin = 1,
        settingMax = 2,
        settingStart = 3,
        settingMid = 4,
        settingEnd = 5,
        settingSlope = 6,
        settingDamping = 7,
        settingEffect = 8,
        settingParam = 9,
        settingAutoEngage = 10,
        settingPcReset = 11,
        settingOffValue = 12,
        settingScale = 13,
        settingOffset = 14,
        settingCount = 15,
    };

    ModifierDlgContent (ShellWindow& window,
                        SkinManager* skin,
                        QORMidiProcessing* engine,
                        PresetManager* presets,
                        const ParamControlUtilities::SOURCES& sources);
    ~ModifierDlgContent() override;

    void DisplayModifierDlg (const juce::String& title,
                             juce::uint16 effectId,
                             juce::uint16 paramId,
                             juce::uint16 modifierParamId);
    void HideModifierDlg() override;
    void GetEffectId (juce::uint16& effectId, juce::uint16& paramId, juce::uint16& modifierParamId) const;
    juce::Rectangle<int> GetContentPosition() const override;
    int GetChangeCode() const { return m_frame.GetChangeCode(); }
    void BroadcastLfo_UpdateValue (const QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER& modifier) override;
    void ProcessLoop() override {}

    // A sequencer code as its change message delivers it; acted on only while the dialog shows.
    void HandleSequencerCode (int code);

    bool GetDropDownMenuFromParamId (juce::uint16 effectId,
                                     juce::uint16 paramId,
                                     juce::StringArray& numbers,
                                     juce::StringArray& names,
                                     juce::Array<juce::uint16>& values,
                                     juce::Array<bool>& flags) override;

    // The transfer curve of the modifier from the display texts of its stored settings; all 0.5 without one.
    static void CalculateGraphData (const ModifierValues* modifier, CURVE& samples);

    const CURVE& GetCurve() const { return m_curve; }
    bool IsPositionMarkerOn() const { return m_markerOn; }
    QORGraphComponent* GetGraph() const { return m_graph.get(); }
    const DialogFrame::WIDGETS& GetParamControls() const { return m_widgets; }
    QOREffectParam* GetParamControl (juce::uint16 setting) const;
    juce::Component* GetSelectedControl() const { return m_selected.getComponent(); }
    juce::Rectangle<int> GetDialogBounds() const { return m_frame.dialogBounds; }
    juce::Button* GetCloseButton() const { return m_frame.closeButton.get(); }
    const juce::String& GetTitle() const { return m_title; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

private:
    // The value last sent and not yet sent again after its echo; an effect of 0 means none.
    struct SENT_RECORD
    {
        juce::uint16 effectId = 0, paramId = 0, setting = 0, value = 0;
    };

    void InitializeSkinComponents (SkinManager* skin);
    void CreateParamControls();
    void RemoveParamControls();
    void UpdateAllParamControls();
    void
    UpdateParamControl (QOREffectParam& widget, juce::uint16 setting, juce::uint16 value, const juce::String& text);
    void RefreshModifierState();
    void EnableControlsBasedOnSource();
    void EnableControls (bool enable, bool exceptSource);
    void UpdateGraph();
    void UpdateModifierBroadcast();
    void HandleWidgetChange (QOREffectParam& widget);
    void HandleSetModifierComplete();
    void CheckControllerIdTransition (const QORSysexMsg::PAYLOAD_MODIFIER_SET_IN& reply);
    void PendingMessage_SendPending();
    void Select (juce::Component* component);
    ModifierValues* FindModifier() const;

    ShellWindow& m_window;
    QORMidiProcessing* m_engine;
    PresetManager* m_presets;
    DialogFrame m_frame;
    juce::GroupComponent m_group;

    juce::String m_title;
    juce::uint16 m_effectId = 0, m_paramId = 0, m_modifierParamId = 0;
    juce::uint16 m_lastSource = 0;
    SENT_RECORD m_lastSent;
    bool m_markerOn = false;

    DialogFrame::WIDGETS m_widgets;
    std::unique_ptr<QORGraphComponent> m_graph;
    CURVE m_curve {};
    juce::Component::SafePointer<juce::Component> m_selected;

    JUCE_DECLARE_NON_COPYABLE (ModifierDlgContent)
};
