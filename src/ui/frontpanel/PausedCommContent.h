#pragma once

#include "ui/shell/views/PausedOverlayView.h"

class SkinManager;

// The translucent layer over the window while communication with the device is paused: a rounded box that
// says so and how to resume. A press in the box or the space key invokes "Pause Communications" (1404)
// again, which toggles the pause; the main window hides the layer when the resume takes effect.
class PausedCommContent final : public PausedOverlayView
{
public:
    static constexpr int pauseCommand = 1404;

    explicit PausedCommContent (SkinManager* skin);

    void SetApplicationCommandManager (juce::ApplicationCommandManager* commands) override { m_commands = commands; }
    void ShowOverlay (bool show) override;
    void UpdateMidiConnection (bool connected) override;
    juce::Rectangle<int> GetContentPosition() const override { return m_overlayBounds; }

    // The box in the overlay's coordinates: a skin box at (0, 0) is centred, halves rounded to even.
    static juce::Rectangle<int> PlaceBox (const juce::Rectangle<int>& skinBox, const juce::Rectangle<int>& overlay);
    juce::Rectangle<int> GetDialogBounds() const { return m_dialogBounds; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    void InitializeSkinComponents (SkinManager* skin);
    void Resume();

    juce::ApplicationCommandManager* m_commands = nullptr;
    juce::Rectangle<int> m_overlayBounds, m_dialogBounds;
    juce::uint32 m_backgroundColour = 0xff000000;
    juce::uint32 m_dialogColour = 0xff808080;
    juce::uint32 m_textColour = 0xffffff00;
    std::unique_ptr<juce::Font> m_font;

    JUCE_DECLARE_NON_COPYABLE (PausedCommContent)
};
