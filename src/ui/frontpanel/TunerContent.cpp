/*
 * Runs a tuner overlay whose geometry, fonts and colours come from the skin once, at construction.
 * DisplayTuner and HideTuner each queue a controller message for the device, switch visibility and
 * then announce a change code. Between them, repeated ProcessLoop calls copy engine readings into
 * m_reading and the two texts, which paint draws from. m_requests owns the messages while the
 * engine works with raw pointers to them, so a request accepted by the engine must stay in the
 * queue until it is no longer pending.
 */
#include "TunerContent.h"

#include "device/protocol/QORMidiMessage.h"
#include "device/protocol/QORMidiProcessing.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace T = SkinTunerAttribute;
    namespace O = SkinOverlayAttribute;
    using namespace SkinReading;

    // Semitones counted up from A; the order is the lookup, so note 3 gives "C".
    const char* const noteNames[] = { "A", "Bb", "B", "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab" };
    constexpr int stringCount = 6;
} // namespace

TunerContent::TunerContent (SkinManager* skin, QORMidiProcessing* engine) : m_engine (engine)
{
    // Must come before setBounds, which uses the m_bounds read here.
    InitializeSkinComponents (skin);
    setBounds (m_bounds);
    setVisible (false);
}

TunerContent::~TunerContent()
{
    // The shell stops the engine first, which lets go of every queued request; one the engine still
    // holds is left to it rather than deleted under it.
    for (auto& request : m_requests)
    {
        // The state is checked only after the withdrawal, so what counts is whether the request is
        // still pending then. Releasing it gives up ownership without deleting, which keeps the
        // engine's pointer valid.
        if (m_engine != nullptr)
            m_engine->WithdrawOutgoingMessage (request.get());
        if (request->GetMessageState() == eQORMsgState_Pending)
            (void) request.release();
    }
}

void TunerContent::InitializeSkinComponents (SkinManager* skin)
{
    auto* section = Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, SkinSection::TunerDialog);
    if (section == nullptr)
        return;

    const auto& e = *section;
    m_background = Image (skin, e, SkinViewAttribute::background);
    // The overlay takes its size from the background image, so an invalid image leaves it with no
    // area.
    m_bounds = { Integer (e, SkinViewAttribute::positionX), Integer (e, SkinViewAttribute::positionY),
                 m_background.getWidth(), m_background.getHeight() };
    m_dialogBounds = Rect (e, SkinAttribute::dlgBounds);

    // A missing size gives 12 and a missing colour keeps the style's own default. Without a face
    // the font stays null, and PaintText then uses the default font at the style's height.
    const auto readStyle =
        [&] (TextStyle& style, const char* bounds, const char* face, const char* size, const char* colour)
    {
        style.bounds = Rect (e, bounds);
        style.height = Real (e, size, 12.0);
        style.colour = ColourOr (e, colour, style.colour);
        if (Has (e, face))
            style.font = std::make_unique<juce::Font> (skin->getFontByFileName (Text (e, face), style.height));
    };
    readStyle (m_titleStyle, O::titleBarBounds, O::titleFont, O::titleFontSize, O::titleFontColor);
    readStyle (m_noteStyle, T::noteBoxBounds, T::noteBoxFont, T::noteBoxFontSize, T::noteBoxFontColor);
    readStyle (m_stringStyle, T::stringBoxBounds, T::stringBoxFont, T::stringBoxFontSize, T::stringBoxFontColor);
    m_title = Text (e, O::titleString);

    m_centreBox = Rect (e, T::centerBoxBounds);
    m_centreColour = ColourOr (e, T::centerBoxColor, m_centreColour);
    m_centSpacing = Integer (e, T::xSpacingBetweenCents);
    m_centTop = Integer (e, T::centY);
    m_centWidth = Integer (e, T::centWidth);
    m_centHeight = Integer (e, T::centHeight);

    const auto readMarker = [&] (Marker& marker, const char* topLeft, const char* topRight, const char* bottomRight,
                                 const char* bottomLeft, const char* colour)
    {
        marker.topLeft = Skin_ReadPoint (e, topLeft);
        marker.topRight = Skin_ReadPoint (e, topRight);
        marker.bottomRight = Skin_ReadPoint (e, bottomRight);
        marker.bottomLeft = Skin_ReadPoint (e, bottomLeft);
        marker.colour = Colour (e, colour);
    };
    readMarker (m_flat, T::flatMarkerTopLeft, T::flatMarkerTopRight, T::flatMarkerBtmRight, T::flatMarkerBtmLeft,
                T::flatColor);
    readMarker (m_sharp, T::sharpMarkerTopLeft, T::sharpMarkerTopRight, T::sharpMarkerBtmRight, T::sharpMarkerBtmLeft,
                T::sharpColor);

    // The loop doesn't stop at a match, so if several widgets carry the close name the last one
    // becomes the button.
    for (auto* widget : e.getChildWithTagNameIterator (SkinElement::Widget))
        if (widget->getStringAttribute (SkinAttribute::name) == O::Close)
        {
            m_closeButton = CreateQorDrawableButton (skin, widget, O::Close, this, false);
            if (m_closeButton != nullptr)
                addAndMakeVisible (*m_closeButton);
        }
}

//==============================================================================
void TunerContent::DisplayTuner (int midiChannel)
{
    // The channel is stored before the request is built, because ShowBrekvoxTuner reads it from
    // the member. HideTuner later sends to the same channel.
    m_midiChannel = juce::jlimit (1, 16, midiChannel);
    ShowBrekvoxTuner (true);
    // Clears what the previous session left, so old note and string texts don't show before the
    // first new reading.
    m_reading = {};
    m_noteText.clear();
    m_stringText.clear();

    setVisible (true);
    setWantsKeyboardFocus (true);
    toFront (false);
    if (isShowing())
        grabKeyboardFocus();
    SetChangeCode (1);
}

void TunerContent::HideTuner()
{
    // This request outlives the visible overlay: ProcessLoop must keep being called after hiding
    // to retire it, and HasPendingWork stays true until the queue is empty.
    ShowBrekvoxTuner (false);
    setVisible (false);
    setWantsKeyboardFocus (false);
    SetChangeCode (2);
}

void TunerContent::ShowBrekvoxTuner (bool on)
{
    auto request = std::make_unique<QORMidiMessage> (requestTimeoutMs);
    if (! QORSysexMsg::Create_Midi_ControllerEvent (request.get(), m_midiChannel, tunerController,
                                                    on ? tunerOn : tunerOff))
        return;

    // The raw pointer is taken before the move empties `request`, and the queue owns the message
    // before the engine sees it. With no engine, or when the engine refuses it, pop_back deletes
    // it again; it is still the last element.
    auto* sent = request.get();
    m_requests.push_back (std::move (request));
    if (m_engine == nullptr || ! m_engine->EnqueueOutgoingMessage (sent))
        m_requests.pop_back();
}

void TunerContent::ProcessLoop()
{
    if (m_engine != nullptr && ! m_engine->IsOutgoingPaused() && isVisible())
    {
        QORSysexMsg::PAYLOAD_TUNER reading;
        // When no reading is delivered, the last one stays on display and nothing is repainted.
        if (m_engine->QueryTuner (&reading))
        {
            m_reading = reading;
            m_noteText = NoteName (reading.note);
            m_stringText = StringName (reading.string);
            repaint();
        }
    }

    // Runs even when the overlay is hidden or output is paused, because requests still have to be
    // retired then.
    ProcessCompletedMessages();
}

void TunerContent::ProcessCompletedMessages()
{
    // Only the front is examined, so a finished request waits behind a pending one, and three
    // finished requests take three calls to clear.
    if (! m_requests.empty() && m_requests.front()->GetMessageState() != eQORMsgState_Pending)
        m_requests.pop_front();
}

juce::String TunerContent::NoteName (int note)
{
    return juce::isPositiveAndBelow (note, (int) std::size (noteNames)) ? juce::String (noteNames[note])
                                                                        : juce::String();
}

juce::String TunerContent::StringName (int string)
{
    return juce::isPositiveAndBelow (string, stringCount) ? juce::String (string + 1) : juce::String();
}

void TunerContent::SetChangeCode (int code)
{
    // The code is stored before the notification because listeners read it back through
    // GetChangeCode. sendChangeMessage delivers later and merges repeated calls, so a quick show
    // and hide may reach listeners once, with code 2.
    m_changeCode.Set (code);
    sendChangeMessage();
}

int TunerContent::GetChangeCode() const
{
    return m_changeCode.Get();
}

//==============================================================================
juce::Rectangle<int> TunerContent::GetCentsBar (int tuning) const
{
    // Bars lie at equal steps on both sides of the centre box. With the box at x 100 and 10 wide,
    // bars 4 wide and spacing 2, tuning 60 (d = -3) gives x = 100 - 3 * 6 = 82, and tuning 66 (d =
    // 3) gives 110 + 3 * 2 + 2 * 4 = 124. Both outer edges are then 18 from the box. Distances
    // beyond 50 steps are held there, so tuning 0 draws the same bar as 13.
    const int d = tuning - inTune;
    if (d == 0)
        return m_centreBox;

    if (d < 0)
        return { m_centreBox.getX() + juce::jmax (d, -maxSteps) * (m_centWidth + m_centSpacing), m_centTop, m_centWidth,
                 m_centHeight };

    const int steps = juce::jmin (d, maxSteps);
    return { m_centreBox.getRight() + steps * m_centSpacing + (steps - 1) * m_centWidth, m_centTop, m_centWidth,
             m_centHeight };
}

void TunerContent::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    if (m_background.isValid())
        g.drawImage (m_background, 0, 0, m_bounds.getWidth(), m_bounds.getHeight(), 0, 0, m_background.getWidth(),
                     m_background.getHeight());

    PaintText (g, m_titleStyle, m_title, juce::Justification::centred);
    PaintText (g, m_noteStyle, m_noteText, juce::Justification::centredLeft);
    PaintText (g, m_stringStyle, m_stringText, juce::Justification::centred);
    PaintTunerCents (g);
    PaintFlatSharpMarkers (g);
}

void TunerContent::PaintText (juce::Graphics& g,
                              const TextStyle& style,
                              const juce::String& text,
                              juce::Justification justification) const
{
    if (text.isEmpty())
        return;

    auto font = style.font != nullptr ? *style.font : juce::Font();
    font.setHeight (style.height);
    g.setFont (font);
    g.setColour (juce::Colour (style.colour));
    g.drawText (text, style.bounds, justification, false);
}

void TunerContent::PaintTunerCents (juce::Graphics& g) const
{
    g.setColour (juce::Colour (m_centreColour));
    g.fillRect (GetCentsBar (m_reading.deviation));
}

void TunerContent::PaintFlatSharpMarkers (juce::Graphics& g) const
{
    const auto fill = [&g] (const Marker& marker)
    {
        juce::Path path;
        path.startNewSubPath (marker.topLeft.toFloat());
        path.lineTo (marker.topRight.toFloat());
        path.lineTo (marker.bottomRight.toFloat());
        path.lineTo (marker.bottomLeft.toFloat());
        path.closeSubPath();
        g.setColour (juce::Colour (marker.colour));
        g.fillPath (path);
    };

    // The two tests overlap: readings 61 to 65 light both markers, 60 and below only the flat one,
    // 66 and above only the sharp one.
    if (IsFlatMarkerLit (m_reading.deviation))
        fill (m_flat);
    if (IsSharpMarkerLit (m_reading.deviation))
        fill (m_sharp);
}

//==============================================================================
void TunerContent::mouseDown (const juce::MouseEvent& event)
{
    // The component can be larger than its dialog area; a press in the rest of it closes the
    // tuner, while one inside the dialog does nothing here.
    if (! m_dialogBounds.contains (event.getPosition()))
        HideTuner();
}

bool TunerContent::keyPressed (const juce::KeyPress& key)
{
    // The whole key press is compared, modifiers included, so Escape with Shift held is not taken.
    if (key != juce::KeyPress::escapeKey)
        return false;

    HideTuner();
    return true;
}

void TunerContent::buttonClicked (juce::Button* button)
{
    if (button == m_closeButton.get())
        HideTuner();
}

void TunerContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    if (m_closeButton != nullptr)
        m_closeButton->SetScalingFactor (GetScalingFactor(), false);
}
