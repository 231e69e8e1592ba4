/*
 * Lays out a pause layer from the skin once, at construction, then shows, paints and reacts on
 * request. A press in the box, the space key and a connection lost while the layer is visible all
 * invoke the same command. None of these hides the layer: visibility changes only through
 * ShowOverlay. Painting and hit testing share m_dialogBounds, so the box that is drawn is also the
 * box that reacts.
 */
#include "PausedCommContent.h"

#include "FrontPanelPrompts.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <cmath>

namespace
{
    constexpr float cornerRadius = 6.0f;
    constexpr int promptPauseBlock1 = 87, promptPauseBlock2 = 88;
} // namespace

PausedCommContent::PausedCommContent (SkinManager* skin)
{
    InitializeSkinComponents (skin);
    setBounds (m_overlayBounds);
    setVisible (false);
}

void PausedCommContent::InitializeSkinComponents (SkinManager* skin)
{
    auto* section =
        Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, SkinSection::PauseCommunicationMode);
    // Without the section the bounds stay empty and the colours keep the defaults of their
    // declarations.
    if (section == nullptr)
        return;

    m_overlayBounds = Skin_ReadRectangle (*section, SkinAttribute::backgroudBounds);
    // The overlay rectangle has to be read before this, because PlaceBox centres the box within
    // it.
    m_dialogBounds = PlaceBox (Skin_ReadRectangle (*section, SkinAttribute::dlgBounds), m_overlayBounds);
    m_backgroundColour = Skin_ReadColour (*section, SkinAttribute::backgroundColor);
    m_dialogColour = Skin_ReadColour (*section, SkinAttribute::dlgColor);
    m_textColour = Skin_ReadColour (*section, SkinOverlayAttribute::textFontColor);

    // With no face named, m_font stays null and paint uses the default font. The height of 12
    // doesn't matter, as paint sets its own from the box.
    if (const auto face = section->getStringAttribute (SkinOverlayAttribute::textFont); face.isNotEmpty())
        m_font = std::make_unique<juce::Font> (skin->getFontByFileName (face, 12.0f));
}

juce::Rectangle<int> PausedCommContent::PlaceBox (const juce::Rectangle<int>& skinBox,
                                                  const juce::Rectangle<int>& overlay)
{
    // One non-zero coordinate is enough to count as placed, so a box at (0, 40) stays at the left
    // edge.
    if (skinBox.getX() != 0 || skinBox.getY() != 0)
        return skinBox;

    // The default rounding mode sends halves to the even neighbour.
    const auto centred = [] (int outer, int inner) { return (int) std::nearbyint (outer / 2.0 - inner / 2.0); };
    // Halving as doubles keeps the half for the rounding: a box 400 wide goes to 200 in an overlay
    // of 801 (200.5) and to 202 in one of 803 (201.5).
    return skinBox.withPosition (centred (overlay.getWidth(), skinBox.getWidth()),
                                 centred (overlay.getHeight(), skinBox.getHeight()));
}

void PausedCommContent::ShowOverlay (bool show)
{
    setVisible (show);
    setWantsKeyboardFocus (show);
    if (show)
    {
        // Raising passes false so that it takes no focus; focus is requested separately, and only
        // when the component is really on screen, since a visible child of a hidden parent can't
        // take it.
        toFront (false);
        if (isShowing())
            grabKeyboardFocus();
    }
}

void PausedCommContent::UpdateMidiConnection (bool connected)
{
    // The command manager refuses 1404 while it is disabled, so a lost connection usually changes nothing.
    if (isVisible() && ! connected && m_commands != nullptr)
        m_commands->invokeDirectly (pauseCommand, true);
}

void PausedCommContent::Resume()
{
    // The true makes the call asynchronous, so the command runs after the mouse or key handler has
    // returned.
    if (m_commands != nullptr)
        m_commands->invokeDirectly (pauseCommand, true);
}

void PausedCommContent::mouseDown (const juce::MouseEvent& event)
{
    if (m_dialogBounds.contains (event.getPosition()))
        Resume();
}

bool PausedCommContent::keyPressed (const juce::KeyPress& key)
{
    // Only the key code is compared, so space with a modifier held resumes too. Other keys return
    // false and stay available to other handlers.
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;

    Resume();
    return true;
}

void PausedCommContent::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    g.fillAll (juce::Colour (m_backgroundColour));
    g.setColour (juce::Colour (m_dialogColour));
    g.fillRoundedRectangle (m_dialogBounds.toFloat(), cornerRadius);

    const auto box = m_dialogBounds;
    juce::Font font = m_font != nullptr ? *m_font : juce::Font();

    // Text sizes follow the box: one 300 high gets a headline of 60 and a hint of 20. The headline
    // starts one text height below the top edge and is drawn twice, first in black one pixel right
    // and down as a shadow.
    font.setHeight ((float) box.getHeight() / 5.0f);
    const int e = (int) font.getHeight();
    g.setFont (font);
    const auto block1 = FrontPanelPrompt (promptPauseBlock1);
    g.setColour (juce::Colours::black);
    g.drawFittedText (block1, box.getX() + 1, box.getY() + e + 1, box.getWidth(), box.getHeight() - e,
                      juce::Justification::centredTop, 2, 0.7f);
    g.setColour (juce::Colour (m_textColour));
    g.drawFittedText (block1, box.getX(), box.getY() + e, box.getWidth(), box.getHeight() - e,
                      juce::Justification::centredTop, 2, 0.7f);

    font.setHeight ((float) box.getHeight() / 15.0f);
    const int f = (int) font.getHeight();
    g.setFont (font);
    // Taking f off the height leaves a margin of one text height under the hint.
    g.drawFittedText (FrontPanelPrompt (promptPauseBlock2), box.getX(), box.getY(), box.getWidth(), box.getHeight() - f,
                      juce::Justification::centredBottom, 3, 0.7f);
}

void PausedCommContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}
