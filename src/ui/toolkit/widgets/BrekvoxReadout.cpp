/*
 * Shows a text value over an optional background image and lets the user edit it in place through
 * a child text editor that stays hidden until needed. A press on the readout calls displayEditor,
 * which fills the editor with the value less its units and starts listening for keys and for
 * presses in the whole window. Return, Tab or a press elsewhere goes through CommitEntry, which
 * checks the entry against m_rules and stores it; Escape and lost focus drop it. Each of these
 * endings runs hideEditor, which takes the listeners off again. Change codes tell listeners about
 * a selection, a typed value or a cancelled edit.
 */
#include "ui/toolkit/widgets/BrekvoxReadout.h"

#include "device/model/tables/Xj5Utilities.h"

#include <cmath>

namespace
{
    const char* const numberCharacters = "0123456789.-";
}

// A null font falls back to JUCE's default one, and fontHeight applies in both cases. Both text
// colours start out as argb, so hovering shows no change until SetExtendedFontColors sets them
// apart.
BrekvoxReadout::BrekvoxReadout (int x,
                                int y,
                                int width,
                                int height,
                                const juce::String& name,
                                const juce::Image& background,
                                const juce::Font* font,
                                float fontHeight,
                                juce::uint32 argb,
                                int justification,
                                const juce::Rectangle<int>& textRectangle)
    : m_font ((font != nullptr ? *font : juce::Font()).withHeight (fontHeight))
    , m_normalColour (argb)
    , m_mouseOverColour (argb)
    , m_justification (justification)
    , m_background (background)
{
    setName (name);

    // Zero means "as large as the background", or 0 without a valid image: width 0 with an 80 by
    // 20 image gives 80. This has to be settled first, as the text rectangle and the editor bounds
    // below are taken from the result.
    if (width == 0)
        width = background.isValid() ? background.getWidth() : 0;
    if (height == 0)
        height = background.isValid() ? background.getHeight() : 0;

    m_textRectangle = textRectangle;
    // Only a zero size is filled in; the position stays. In an 80 by 20 readout, a rectangle at
    // (4, 2) with no size becomes (4, 2, 80, 20).
    if (m_textRectangle.getWidth() == 0)
        m_textRectangle.setWidth (width);
    if (m_textRectangle.getHeight() == 0)
        m_textRectangle.setHeight (height);

    m_editorBounds = { 0, 0, width, height };
    // A password character of 0 makes the editor show what is typed.
    m_editor = std::make_unique<juce::TextEditor> (juce::String(), static_cast<juce::juce_wchar> (0));
    m_editor->setBounds (m_editorBounds);
    // Adds the editor without making it visible, so isBeingEdited is false from the start.
    addChildComponent (m_editor.get());
    m_editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    m_editor->setBorder (juce::BorderSize<int> (0));
    m_editor->setSelectAllWhenFocused (true);
    // A shown caret blinks on a timer of its own even in a hidden editor: it exists only while editing.
    m_editor->setCaretVisible (false);

    setSize (width, height);
    setTopLeftPosition (x, y);
}

BrekvoxReadout::~BrekvoxReadout()
{
    // Has to come before the editor is destroyed: it takes this readout's listeners off the editor
    // and off the window, which would otherwise go on calling into a destroyed object.
    hideEditor();
    m_editor.reset();
}

//==============================================================================
void BrekvoxReadout::setValue (const juce::String& text)
{
    const auto& units = GetUnitsText();
    // With units "dB", "12" becomes "12 dB", while "12 dB" already contains them and stays as it
    // is. This lets callers pass text with or without units.
    auto shown = (units.isNotEmpty() && ! text.contains (units)) ? text + " " + units : text;
    // Views refresh their readouts on every sequence's end: the same text asks for no repaint.
    if (shown == m_valueText)
        return;

    m_valueText = std::move (shown);
    repaint();
}

void BrekvoxReadout::setValue (float value)
{
    setValue (NumberToText (value));
}

void BrekvoxReadout::SetUnits (const juce::String& text)
{
    // A text found in the units table is passed on as its code; any other text is kept as free
    // units text. The qualified call picks the overload that takes a code, not this method again.
    const auto code = GetValueByString (g_paramUnitsStrings, text);
    if (code >= 0)
        QOREffectParam::SetUnits (static_cast<PARAM_UNITS> (code));
    else
        SetUnitsText (text);
}

void BrekvoxReadout::ValidateNumericEntry (
    bool validate, bool allowDecimalPoint, bool allowSign, bool clamp, float min, float max)
{
    // Only stores the rules. The value on show is not checked again; they count from the next
    // commit or wheel step.
    m_rules = { validate, allowDecimalPoint, allowSign, clamp, min, max };
}

bool BrekvoxReadout::isBeingEdited() const
{
    // The editor's visibility is the one record of whether an edit is under way, so nothing else
    // should show or hide the editor.
    return m_editor != nullptr && m_editor->isVisible();
}

void BrekvoxReadout::displayEditor (bool wantsKeyboardFocus)
{
    if (m_editor == nullptr || m_editor->isVisible())
        return;

    juce::String text;
    // The units come off so that the numeric check on commit sees a bare number, and setValue puts
    // them back: "12 dB" is edited as "12" and stored as "12 dB".
    StripUnitsFromString (m_valueText.trimEnd(), text);
    m_editor->setText (text, false);
    m_editor->applyFontToAllText (m_font);
    m_editor->setSelectAllWhenFocused (true);
    m_editor->setWantsKeyboardFocus (wantsKeyboardFocus);
    m_editor->setCaretVisible (true);
    m_editor->setVisible (true);
    m_editor->grabKeyboardFocus();
    // JUCE asks key listeners before the focused component itself, so keyPressed gets Return, Tab
    // and Escape before the editor can act on them.
    m_editor->addKeyListener (this);

    // A press being handled now is the one that opened the editor; it must not commit it at once.
    m_pressTimesAtOpening.clearQuick();
    // Holds one time per mouse source, in the order of the list, so that IsOpeningPress can look a
    // source up by its index.
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        m_pressTimesAtOpening.add (source.getLastMouseDownTime().toMilliseconds());

    // The window is remembered because the readout may have another parent by the time the edit
    // ends, and the listener must come off the component it was added to. Passing true also
    // delivers presses on the window's nested children.
    m_window = getTopLevelComponent();
    if (m_window != nullptr)
        m_window->addMouseListener (&m_windowPressListener, true);
}

void BrekvoxReadout::hideEditor()
{
    if (m_window != nullptr)
        m_window->removeMouseListener (&m_windowPressListener);
    // Cleared so that a second call, such as the destructor's after a finished edit, does not
    // remove the listener again.
    m_window = nullptr;

    if (m_editor != nullptr)
    {
        m_editor->giveAwayKeyboardFocus();
        m_editor->removeKeyListener (this);
        m_editor->setVisible (false);
        m_editor->setCaretVisible (false);
    }

    m_pressTimesAtOpening.clearQuick();
    repaint();
}

void BrekvoxReadout::SetTextEditorBounds (const juce::Rectangle<int>& bounds)
{
    m_editorBounds = bounds;
    if (m_editor != nullptr)
        m_editor->setBounds (bounds);
}

void BrekvoxReadout::SetExtendedFontColors (juce::uint32 normal, juce::uint32 mouseOver)
{
    m_normalColour = juce::Colour (normal);
    m_mouseOverColour = juce::Colour (mouseOver);
    repaint();
}

void BrekvoxReadout::SetOverlayImage (const juce::Image& image, const juce::Rectangle<int>& rectangle)
{
    m_overlay = image;
    m_overlayRectangle = rectangle;
    repaint();
}

void BrekvoxReadout::SetMinHorizontalScaling (float scale)
{
    if (scale == m_minHorizontalScale)
        return;

    m_minHorizontalScale = scale;
    repaint();
}

//==============================================================================
void BrekvoxReadout::StripUnitsFromString (const juce::String& in, juce::String& out) const
{
    // Without units the text passes through whole, so a value such as "Ch 3" is edited as it
    // stands and not cut down to "3".
    out = m_stripUnits ? StripUnits (in) : in;
}

bool BrekvoxReadout::ValidateEnteredText (juce::String& text) const
{
    return ValidateEnteredText (text, m_rules);
}

juce::String BrekvoxReadout::StripUnits (const juce::String& text)
{
    // Keeps digits, point and minus sign wherever they occur: "-12.5 dB" gives "-12.5". A text
    // with none of them, such as "Off", comes back unchanged, so the editor does not open empty.
    const auto number = text.retainCharacters (numberCharacters);
    return number.isEmpty() ? text : number;
}

bool BrekvoxReadout::ValidateEnteredText (juce::String& text, const READOUT_ENTRY_RULES& rules)
{
    if (! rules.validate)
        return true;

    // Must come before the clamp: getDoubleValue reads a text without a number as 0, so the clamp
    // would turn nonsense into a valid entry.
    if (! stringOnlyContainsNumeric (text, rules.allowSign, rules.allowDecimalPoint))
        return false;

    // An entry out of range is corrected and accepted, not refused: with limits 0 and 10, "12.5"
    // becomes "10". When clamping is off, the text is left as typed.
    if (rules.clamp)
        text = NumberToText (juce::jlimit<double> (rules.minimum, rules.maximum, text.getDoubleValue()));

    return true;
}

bool BrekvoxReadout::StepEnteredText (juce::String& text, bool up, const READOUT_ENTRY_RULES& rules)
{
    // The sign rule binds only while validation is on; with it off, a negative number can be
    // stepped whatever allowSign says.
    const auto allowSign = ! (rules.validate && ! rules.allowSign);
    if (! stringOnlyContainsNumeric (text, allowSign, rules.allowDecimalPoint))
        return false;

    auto number = text.getDoubleValue() + (up ? 1.0 : -1.0);
    // Clamping needs validate as well, in line with ValidateEnteredText, which returns before its
    // clamp when validation is off. With limits 0 and 10, a step up from "9.5" gives 10.5 and then
    // "10".
    if (rules.validate && rules.clamp)
        number = juce::jlimit<double> (rules.minimum, rules.maximum, number);

    text = NumberToText (number);
    return true;
}

juce::String BrekvoxReadout::NumberToText (double value)
{
    // Whole numbers are written without a decimal part, 3.0 as "3". Below 1.0e15 a double holds
    // each integer exactly and the cast fits 64 bits. Infinity fails the size test and NaN the
    // equality, so neither reaches the cast.
    if (value == std::floor (value) && std::abs (value) < 1.0e15)
        return juce::String (static_cast<juce::int64> (value));

    return juce::String (value);
}

//==============================================================================
float BrekvoxReadout::GetValueDirect()
{
    // Reads the number at the start and stops at the units, so "12.5 dB" gives 12.5. A text that
    // does not begin with a number gives 0.
    return m_valueText.trimEnd().getFloatValue();
}

void BrekvoxReadout::UpdateControl (juce::uint16, juce::uint16, const juce::String& text)
{
    setValue (text);
}

void BrekvoxReadout::UnitsChanged()
{
    // Keeps the flag that StripUnitsFromString relies on in step with the units text.
    m_stripUnits = GetUnitsText().isNotEmpty();
}

void BrekvoxReadout::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);

    if (applyTransform && m_editor != nullptr)
    {
        juce::Rectangle<int> scaled;
        // Scales from the stored m_editorBounds and not from the editor's current bounds, so
        // repeated changes of the factor do not multiply up.
        ScaleBounds (m_editorBounds, GetScalingFactor(), scaled);
        m_editor->setBounds (scaled);
    }
}

//==============================================================================
void BrekvoxReadout::paint (juce::Graphics& g)
{
    // Images are drawn at full opacity, whatever the colour before them.
    g.setOpacity (1.0f);
    if (m_background.isValid())
        g.drawImage (m_background, 0, 0, getWidth(), getHeight(), 0, 0, m_background.getWidth(),
                     m_background.getHeight());

    g.setFont (m_font);
    // A disabled readout keeps its normal colour under the mouse, matching mouseDown, which
    // ignores presses on it.
    g.setColour (m_mouseOver && isEnabled() ? m_mouseOverColour : m_normalColour);
    // Draws a single line, squeezing long text horizontally down to m_minHorizontalScale.
    g.drawFittedText (m_valueText, m_textRectangle, m_justification, 1, m_minHorizontalScale);

    g.setOpacity (1.0f);
    // Drawn last, so the overlay lies on top of the text and is stretched to its own rectangle.
    if (m_overlay.isValid())
        g.drawImage (m_overlay, m_overlayRectangle.getX(), m_overlayRectangle.getY(), m_overlayRectangle.getWidth(),
                     m_overlayRectangle.getHeight(), 0, 0, m_overlay.getWidth(), m_overlay.getHeight());
}

void BrekvoxReadout::mouseDown (const juce::MouseEvent&)
{
    if (! m_editable || ! isEnabled())
        return;

    if (! isBeingEdited())
        displayEditor (true);

    // Sent for a press during an edit too. The editor is opened first, so a listener that asks
    // isBeingEdited already gets true.
    broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
}

void BrekvoxReadout::mouseEnter (const juce::MouseEvent&)
{
    m_mouseOver = true;
    repaint();
}

void BrekvoxReadout::mouseExit (const juce::MouseEvent&)
{
    m_mouseOver = false;
    repaint();
}

void BrekvoxReadout::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel that moves only sideways carries no step.
    if (m_mouseWheel && e.eventComponent == this && m_editable && isBeingEdited() && wheel.deltaY != 0.0f)
    {
        auto text = m_editor->getText();
        // The comparison flips the direction when scrolling is reversed: a positive deltaY steps
        // up normally and down when reversed. Only the editor's text changes; the value itself
        // waits for the commit.
        if (StepEnteredText (text, (wheel.deltaY > 0.0f) != IsMouseScrollReversed(), m_rules))
            m_editor->setText (text, false);
    }

    // Runs even after a step, and JUCE's default handler passes the wheel on to the parent.
    juce::Component::mouseWheelMove (e, wheel);
}

void BrekvoxReadout::focusLost (FocusChangeType)
{
    // Focus that moves into the editor stays with the readout.
    if (isBeingEdited() && ! hasKeyboardFocus (true))
        hideEditor();
}

bool BrekvoxReadout::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
{
    if (m_editor == nullptr)
        return false;

    // A key that did not come from the editor is handed to it, yet reported as unhandled so that
    // the caller goes on with it.
    if (originatingComponent != m_editor.get())
    {
        m_editor->keyPressed (key);
        return false;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::tabKey))
    {
        // If the entry fails the check, the editor stays open for the user to correct it and no
        // change is sent. The key is consumed either way.
        if (CommitEntry())
            broadcastChangeCode (PARAM_CHANGE_VALUE_TYPED, false, 0);
        return true;
    }

    // Consumed, so that a dialog that closes on Escape stays open when the user only cancels a value.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // The stored text was never touched during the edit, so hiding the editor is enough to
        // bring the old value back.
        hideEditor();
        broadcastChangeCode (PARAM_CHANGE_NONE, false, 0);
        return true;
    }

    return false;
}

//==============================================================================
bool BrekvoxReadout::CommitEntry()
{
    // Needs an existing editor: keyPressed has checked for one, and HandleWindowPress gets here
    // only during an edit.
    auto text = m_editor->getText();
    // Works on a copy, which the check may clamp. On failure nothing has changed, and the caller
    // decides whether the editor stays open.
    if (! ValidateEnteredText (text))
        return false;

    setValue (text);
    hideEditor();
    return true;
}

bool BrekvoxReadout::IsOpeningPress (const juce::MouseEvent& e) const
{
    const auto index = e.source.getIndex();
    // A press counts as the opening one when its time equals the time recorded for its source. A
    // source that appeared after the editor opened has no entry, and the range test rejects it
    // before the unchecked read.
    return juce::isPositiveAndBelow (index, m_pressTimesAtOpening.size())
           && e.eventTime.toMilliseconds() == m_pressTimesAtOpening.getUnchecked (index);
}

void BrekvoxReadout::HandleWindowPress (const juce::MouseEvent& e)
{
    if (! isBeingEdited() || IsOpeningPress (e))
        return;

    // Presses on the readout or inside its editor, to place the caret for instance, belong to the
    // edit and do not end it.
    if (e.eventComponent == this || isParentOf (e.eventComponent))
        return;

    // Unlike Return, a press elsewhere ends the edit in any case: a valid entry is stored and
    // announced, while an invalid one is dropped without a change code and the old value stays.
    if (CommitEntry())
        broadcastChangeCode (PARAM_CHANGE_VALUE_TYPED, false, 0);
    else
        hideEditor();
}
