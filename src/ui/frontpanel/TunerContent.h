#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "ui/shell/views/TunerView.h"
#include "ui/toolkit/LockedChangeCode.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

#include <deque>
#include <memory>

class QORMidiMessage;
class QORMidiProcessing;
class SkinManager;

// The tuner overlay: opening it switches the device's tuner on with controller 15 = 127 on the device's
// channel, closing it sends 1. While it shows and communication runs, each tick takes the latest reading
// the device broadcast and draws note, string, a tuning bar and flat/sharp markers. Its controller
// messages go through a queue of its own, one finished request retired per tick. Change codes: 1 shown,
// 2 hidden. Message thread only.
class TunerContent final : public TunerView, public juce::Button::Listener
{
public:
    static constexpr int tunerController = 15;
    static constexpr int tunerOn = 127, tunerOff = 1;
    static constexpr int inTune = 63;
    static constexpr int maxSteps = 50;
    static constexpr unsigned int requestTimeoutMs = 3000;

    TunerContent (SkinManager* skin, QORMidiProcessing* engine);
    ~TunerContent() override;

    void DisplayTuner (int midiChannel) override;
    void HideTuner() override;
    void ShowBrekvoxTuner (bool on);
    void ProcessLoop() override;
    bool HasPendingWork() const override { return ! m_requests.empty(); }
    int GetChangeCode() const;
    juce::Rectangle<int> GetContentPosition() const override { return m_bounds; }

    // What a reading draws: the tuning bar and which markers are lit.
    juce::Rectangle<int> GetCentsBar (int tuning) const;
    static bool IsFlatMarkerLit (int tuning) { return tuning <= 65; }
    static bool IsSharpMarkerLit (int tuning) { return tuning >= 61; }

    // Texts of a note index (0 "A" to 11 "Ab") and a string index (0 "1" to 5 "6"); empty for others.
    static juce::String NoteName (int note);
    static juce::String StringName (int string);

    juce::String GetNoteText() const { return m_noteText; }
    juce::String GetStringText() const { return m_stringText; }
    int GetTuning() const { return m_reading.deviation; }
    size_t GetQueuedRequestCount() const { return m_requests.size(); }
    juce::Rectangle<int> GetDialogBounds() const { return m_dialogBounds; }
    juce::Button* GetCloseButton() const { return m_closeButton.get(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void ScalingFactorChanged (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    struct TextStyle
    {
        juce::Rectangle<int> bounds;
        std::unique_ptr<juce::Font> font;
        float height = 12.0f;
        juce::uint32 colour = 0xffffff00;
    };

    struct Marker
    {
        juce::Point<int> topLeft, topRight, bottomRight, bottomLeft;
        juce::uint32 colour = 0;
    };

    void InitializeSkinComponents (SkinManager* skin);
    void ProcessCompletedMessages();
    void SetChangeCode (int code);
    void PaintText (juce::Graphics& g, const TextStyle& style, const juce::String& text, juce::Justification j) const;
    void PaintTunerCents (juce::Graphics& g) const;
    void PaintFlatSharpMarkers (juce::Graphics& g) const;

    QORMidiProcessing* m_engine;
    int m_midiChannel = 1;
    std::deque<std::unique_ptr<QORMidiMessage>> m_requests;
    QORSysexMsg::PAYLOAD_TUNER m_reading;
    juce::String m_noteText, m_stringText;

    juce::Rectangle<int> m_bounds, m_dialogBounds;
    juce::Image m_background;
    juce::String m_title;
    TextStyle m_titleStyle, m_noteStyle, m_stringStyle;
    juce::Rectangle<int> m_centreBox;
    juce::uint32 m_centreColour = 0xffffff00;
    int m_centSpacing = 0, m_centTop = 0, m_centWidth = 0, m_centHeight = 0;
    Marker m_flat, m_sharp;
    std::unique_ptr<QORDrawableButton> m_closeButton;

    LockedChangeCode m_changeCode;

    JUCE_DECLARE_NON_COPYABLE (TunerContent)
};
