#pragma once

#include "ui/editors/ParamControlUtilities.h"
#include "ui/editors/dialogs/DialogFrame.h"
#include "ui/shell/views/SequencerDialogView.h"

#include <memory>
#include <vector>

class QORMidiProcessing;
class ShellWindow;
class SkinManager;

// The step sequencer of the Controllers block in a full-window dialog: a slider and a value field for each of
// its 32 stages, repeated from the two templates of the block's "Sequencer" page, and the page's other
// controls. The dialog only builds, places, shows and hides the widgets; the effect editor listens to them,
// sends their edits and fills them, finding them with GetMatchingParamCtrls. Change codes: 1 shown, 2 closed.
// Message thread only.
class SequencerContent final : public SequencerDialogView, public juce::Button::Listener, public ParamControlUtilities
{
public:
    static constexpr juce::uint16 controllersBlock = 141;
    static constexpr int stageCount = 32;

    SequencerContent (ShellWindow& window,
                      SkinManager* skin,
                      QORMidiProcessing* engine,
                      const ParamControlUtilities::SOURCES& sources);
    ~SequencerContent() override;

    void DisplayDlg (juce::ChangeListener* editor);
    void HideDlg() override;
    juce::Rectangle<int> GetContentPosition() const override;
    int GetChangeCode() const { return m_frame.GetChangeCode(); }

    // The widgets of (141, parameter); parameter 0xFFFF gives all. None for another block.
    void GetMatchingParamCtrls (juce::uint16 effectId, juce::uint16 paramId, juce::Array<QOREffectParam*>& out) const;
    bool IsSequencerCtrl (const void* broadcaster) const;
    void UpdateMidiConnection (bool connected) override;
    // Every widget but the labels.
    void EnableControls (bool enable);

    // The parameter of stage 0 to 31: 37-52, then 55-70 past the two settings between the runs.
    static juce::uint16 StageParameter (int stage);

    const DialogFrame::WIDGETS& GetParamControls() const { return m_widgets; }
    juce::Component* GetSelectedControl() const { return m_selected.getComponent(); }
    juce::Rectangle<int> GetDialogBounds() const { return m_frame.dialogBounds; }
    juce::Button* GetCloseButton() const { return m_frame.closeButton.get(); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

private:
    struct STAGE_GEOMETRY
    {
        int sliderX = 0, sliderY = 0, sliderOffset = 0;
        int evenX = 0, evenY = 0, oddX = 0, oddY = 0, fieldOffset = 0;
    };

    void InitializeSkinComponents (SkinManager* skin);
    void CreateParamControls();
    void AddParamControl (std::unique_ptr<QOREffectParam> widget);
    void RemoveParamControls();

    ShellWindow& m_window;
    QORMidiProcessing* m_engine;
    DialogFrame m_frame;
    STAGE_GEOMETRY m_stages;
    DialogFrame::WIDGETS m_widgets;
    juce::Component::SafePointer<juce::Component> m_selected;

    JUCE_DECLARE_NON_COPYABLE (SequencerContent)
};
