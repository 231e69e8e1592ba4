#pragma once

#include "ui/toolkit/widgets/controls/ControlLabel.h"
#include "ui/toolkit/widgets/controls/ControlReadout.h"
#include "ui/toolkit/widgets/controls/QORSliderButton.h"

// The fader of the effect pages and the base of the switch sliders: a track image, a draggable thumb, a
// label and an optional value readout. The thumb can snap to detents. A vertical slider grows upwards:
// fraction 0 puts the thumb at the travel end, 1 at the travel start.
class QORSliderComponent : public juce::Component,
                           public juce::ChangeListener,
                           public QOREffectParam,
                           public QORResizableComponent
{
public:
    // The slider takes the bounds without units; a units code other than none gives it the size with units.
    QORSliderComponent (const juce::Rectangle<int>& boundsWithUnits,
                        const juce::Rectangle<int>& boundsWithoutUnits,
                        int trackX,
                        int trackY,
                        int thumbX,
                        int thumbY,
                        int travelStart,
                        int travelEnd,
                        const juce::String& thumbTooltip,
                        bool vertical,
                        const juce::Image& track,
                        const juce::Image& thumb,
                        const juce::Image& thumbPressed);
    ~QORSliderComponent() override;

    //==============================================================================
    // A rectangle width or height of 0 takes the slider's.
    void SetLabelInfo (const juce::Rectangle<int>& rectangle,
                       int justification,
                       const juce::Font* font,
                       juce::uint32 argb,
                       float height);
    void SetLabelText (const juce::String& text);
    void SetLabelFontColor (juce::uint32 argb);

    // Replaces the readout; its editor takes numbers only.
    void SetReadoutInfo (const juce::Rectangle<int>& rectangle,
                         const juce::Image& background,
                         const juce::Font* font,
                         float fontHeight,
                         juce::uint32 argb,
                         int justification,
                         const juce::Rectangle<int>& textRectangle);
    void SetReadoutFontColors (juce::uint32 normal, juce::uint32 mouseOver);
    // Keeps the text's number as the direct value; nothing without a readout.
    void SetReadoutText (const juce::String& text);
    BrekvoxReadout* GetReadout() const { return m_readout.get(); }

    // The track images while a modifier drives the parameter and while it does not, at (x, y).
    void SetModifierImage (int x, int y, const juce::Image& inactiveImage, const juce::Image& activeImage);

    // The pointer positions, relative to the track image, that mean the two ends; -1 for unset.
    void SetTrackPixelExtents (int low, int high);
    void GetTrackPixelExtents (bool inSliderCoordinates, int& low, int& high) const;
    void SetButtonIndicatorOffset (int x, int y);
    void SetDetentCount (juce::uint8 count) { m_detents = count; }
    juce::uint8 GetDetentCount() const { return m_detents; }

    // Places the thumb at the fraction, snapped to the detents.
    void SetKnobPositionPercent (float fraction);
    float GetKnobPositionPercent() const;
    float SnapToDetent (float fraction) const { return SnapToDetent (fraction, m_detents); }
    // Moves the thumb so that its indicator follows the pointer's coordinate along the travel axis (slider
    // coordinates); whether the thumb moved.
    bool MoveButtonPosition (int coordinate);

    // With n detents the range falls into n equal bins, shown at 0, 1 / (n - 1), ..., 1; without, unchanged.
    static float SnapToDetent (float fraction, juce::uint8 detents);

    // What a key does to a slider.
    enum class KeyAction
    {
        none,
        stepUp,
        stepDown,
        requestModifier,
        openReadoutEditor,
    };
    static KeyAction GetKeyAction (const juce::KeyPress& key, bool hasModifier, bool hasReadout);

    //==============================================================================
    juce::uint16 GetValue() override;
    juce::uint16 GetSecondaryValue() override { return 0; }
    float GetValueDirect() override { return m_directValue; }
    void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) override;
    void HideReadoutEditor() override;
    bool IsReadoutEditing() override;
    void ModifierStateChanged() override { repaint(); }
    void HasModifierChanged() override { repaint(); }
    void MouseScrollingChanged() override {}
    void UnitsChanged() override;
    void MinMaxChanged() override;
    void ScalingFactorChanged (bool applyTransform) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;

protected:
    // For the switch sliders, which draw their own track and change the thumb's images.
    QORSliderButton* GetSliderButton() const { return m_thumb.get(); }
    const juce::Image& GetTrackImage() const { return m_track; }
    const juce::Rectangle<int>& GetTrackRectangle() const { return m_trackRect; }
    bool IsVertical() const { return m_vertical; }
    void PaintLabel (juce::Graphics& g);
    void SetDirectValue (float value) { m_directValue = value; }

private:
    friend class QORSliderButton;

    // A press on the slider or its thumb, in slider coordinates.
    void HandlePress (const juce::MouseEvent& e, bool onThumb);
    // The thumb is being dragged to the pointer of `e` (slider coordinates).
    void HandleThumbDrag (const juce::MouseEvent& e);
    int AxisCoordinate (juce::Point<int> point) const { return m_vertical ? point.y : point.x; }

    juce::Image m_track;
    juce::Rectangle<int> m_trackRect;
    bool m_vertical;
    int m_travelStart;
    int m_travelEnd;
    int m_trackLow = -1;
    int m_trackHigh = -1;
    juce::Rectangle<int> m_boundsWithUnits;
    juce::Rectangle<int> m_boundsWithoutUnits;
    juce::uint8 m_detents = 0;
    float m_directValue = 0.0f;

    ControlLabel m_label;

    juce::Image m_modifierInactive;
    juce::Image m_modifierActive;
    juce::Rectangle<int> m_modifierRect;

    std::unique_ptr<QORSliderButton> m_thumb;
    ControlReadout m_readout { *this, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORSliderComponent)
};
