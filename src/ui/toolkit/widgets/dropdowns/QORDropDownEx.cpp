/*
 * Lets the user pick one entry of a list by popup menu, step buttons or keys, and shows it in a
 * field with an optional label and an optional extra button. Setters that affect geometry store
 * their value and call ApplyLayout, which passes the members through LayoutControls and writes the
 * resulting rectangles back to members and buttons. User actions change the selection first and
 * then broadcast a change code, so a listener can read the new value from GetValue. UpdateControl
 * moves the selection from outside without a broadcast. Menus report their result to a handler
 * through ShowMenu.
 */
#include "ui/toolkit/widgets/dropdowns/QORDropDownEx.h"

#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/skin/SkinManager.h"

namespace
{
    // Design pixels between a left label and its field, and inside the field around its text.
    constexpr int labelGap = 6;
    constexpr int fieldPadding = 5;

    // Chooses in this order: the font the caller gave, copied with its own height; the skin's
    // typeface file at the wanted height; the framework's font in the fallback style. A null skin
    // or an empty file name leads to the last.
    juce::Font MakeFont (
        const juce::Font* given, SkinManager* skin, const juce::String& typefaceFile, float height, int fallbackStyle)
    {
        if (given != nullptr)
            return *given;

        // A skin typeface file is already of its style; only the framework's font is asked for one.
        if (skin != nullptr && typefaceFile.isNotEmpty())
            return skin->getFontByFileName (typefaceFile, height);

        return juce::Font (height, fallbackStyle);
    }

    // Tests the typed character and the key code, since a key press may carry no text character.
    // The letter passed in must be lower case, as both sides of the key are lowered before
    // comparing.
    bool IsLetter (const juce::KeyPress& key, juce::juce_wchar lowerCase)
    {
        return juce::CharacterFunctions::toLowerCase (key.getTextCharacter()) == lowerCase
               || juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode())) == lowerCase;
    }
} // namespace

// Sets up in an order the layout depends on: the field images first, then the buttons, whose image
// sizes become their rectangles, then the first ApplyLayout, which needs both. The buttons must
// exist by then because ApplyLayout sets their bounds.
QORDropDownEx::QORDropDownEx (const DROPDOWNEX_PROPS& props,
                              const juce::Font* labelFont,
                              const juce::Font* fieldFont,
                              const juce::Font* italicFieldFont,
                              SkinManager* skin)
    : m_buttonGap (props.buttonGap)
    , m_fieldTopOffset (props.fieldYOffset)
    , m_labelTopOffset (props.labelYOffset)
    , m_labelFont (MakeFont (labelFont, skin, props.labelFont, props.labelSize, juce::Font::plain))
    , m_labelColour (props.labelColour)
    , m_labelFontSize (props.labelSize)
    , m_labelAboveJustify (props.labelAboveJustification)
    , m_labelBelowJustify (props.labelBelowJustification)
    , m_labelLeftJustify (props.labelLeftJustification)
    , m_labelJustify (props.labelAboveJustification)
    , m_fieldFont (MakeFont (fieldFont, skin, props.fieldFont, props.fieldSize, juce::Font::plain))
    , m_italicFieldFont (MakeFont (italicFieldFont, skin, props.fieldFontItalic, props.fieldSize, juce::Font::italic))
    , m_fieldColour (props.fieldColour)
    , m_fieldJustify (props.fieldJustification)
    , m_fieldFontSize (props.fieldSize)
{
    // A font passed in comes with its own height, so it is brought to the label size that the
    // layout reckons with.
    m_labelFont.setHeight (m_labelFontSize);
    m_fieldImages[DROPDOWN_SIZE_SMALL] = props.fieldBackgroundSmall;
    m_fieldImages[DROPDOWN_SIZE_NORMAL] = props.fieldBackground;
    m_fieldImages[DROPDOWN_SIZE_LARGE] = props.fieldBackgroundLarge;
    m_fieldImages[DROPDOWN_SIZE_HUGE] = props.fieldBackgroundHuge;
    // Counts in the layout only while the size names none of the four field images; its width is 0
    // because no image gives one.
    m_fieldRect = { 0, 0, 0, static_cast<int> (m_fieldFontSize + 2.0f) };

    m_upButton = CreateButton ("UpButton", true, false, props.up.normal, props.up.on, props.up.over);
    m_downButton = CreateButton ("DownButton", true, false, props.down.normal, props.down.on, props.down.over);
    m_plusButton = CreateButton ("PlusButton", false, false, props.add.normal, props.add.on, props.add.over);
    m_modifierButton =
        CreateButton ("ModifierButton", false, false, props.modifier.normal, props.modifier.on, props.modifier.over);
    // The layout moves these rectangles but keeps their sizes, so the images decide how large the
    // buttons are.
    m_upRect = m_upButton->getBounds();
    m_downRect = m_downButton->getBounds();
    m_plusRect = m_plusButton->getBounds();
    m_modifierRect = m_modifierButton->getBounds();

    ApplyLayout();

    // All four start disabled and dimmed. SetDropDownMenu enables the step buttons once there are
    // items, SetPlusContextMenu the plus button and SetExtendedButtons the modifier button.
    for (auto* button : { m_upButton.get(), m_downButton.get(), m_plusButton.get(), m_modifierButton.get() })
        EnableButton (*button, false);

    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
}

QORDropDownEx::~QORDropDownEx() = default;

std::unique_ptr<juce::DrawableButton> QORDropDownEx::CreateButton (const juce::String& name,
                                                                   bool visible,
                                                                   bool togglesOnClick,
                                                                   const juce::Image& normal,
                                                                   const juce::Image& on,
                                                                   const juce::Image& over)
{
    // DrawableButton copies the drawables it is given, so these locals may end with the method.
    juce::DrawableImage normalImage (normal), onImage (on), overImage (over);

    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageStretched);
    // Disabled shows the normal image; pressed and every toggled-on state the on image.
    button->setImages (&normalImage, &overImage, &onImage, &normalImage, &onImage, &onImage, &onImage, &onImage);
    button->setClickingTogglesState (togglesOnClick);
    // Without this a toggled-on button would have a background colour painted behind its image.
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    button->setBounds (normal.getBounds());
    // A click on a button focuses the drop-down, which takes the keys.
    button->setWantsKeyboardFocus (false);
    button->addListener (this);

    if (visible)
        addAndMakeVisible (*button);
    else
        addChildComponent (*button);

    return button;
}

//==============================================================================
void QORDropDownEx::SetLabelText (DROPDOWN_LABEL_STYLE style, const juce::String& text)
{
    m_labelStyle = style;
    m_labelText = text;

    // The constructor keeps one justification per label position; the current one is picked here,
    // and paint uses just that.
    if (style == DROPDOWN_LABEL_LEFT)
        m_labelJustify = m_labelLeftJustify;
    else if (style == DROPDOWN_LABEL_ABOVE)
        m_labelJustify = m_labelAboveJustify;
    else
        m_labelJustify = m_labelBelowJustify;

    // The line count sets the height of a label below the field and the limit for its text in
    // paint, which skips the label at 0. With a label font of 12, the two lines of the last case
    // take 24 pixels.
    if (style == DROPDOWN_LABEL_NONE)
        m_labelLines = 0;
    else if (style == DROPDOWN_LABEL_ABOVE || style == DROPDOWN_LABEL_BELOW_NO_SPACING || style == DROPDOWN_LABEL_LEFT)
        m_labelLines = 1;
    else
        m_labelLines = 2;

    ApplyLayout();
}

void QORDropDownEx::SetControlSize (DROPDOWN_SIZE size)
{
    m_size = size;
    ApplyLayout();
}

void QORDropDownEx::SetExtendedButtons (EXTENDED_BUTTONS buttons)
{
    m_extendedButtons = buttons;
    m_plusButton->setVisible (buttons == EXTENDED_BUTTONS_PLUS);
    m_modifierButton->setVisible (buttons == EXTENDED_BUTTONS_MODIFIER);
    // Being enabled only lets the click through; HandleButtonMod still asks CanRequestModifier
    // before it broadcasts.
    EnableButton (*m_modifierButton, true);
    ApplyLayout();
}

// Replaces the items. Texts and values belong together by index, so differing counts return false
// and leave the list empty; an empty list with matching counts is accepted and disables the step
// buttons.
bool QORDropDownEx::SetDropDownMenu (const juce::StringArray& numberTexts,
                                     const juce::StringArray& itemTexts,
                                     const juce::Array<juce::uint16>& values,
                                     const juce::Array<bool>& italicFlags,
                                     int index)
{
    m_items.clear();

    if (itemTexts.size() != values.size())
        return false;

    for (int i = 0; i < itemTexts.size(); ++i)
    {
        auto* item = m_items.add (new DDEX_ITEM());
        // Both lists may be shorter: their subscripts give an empty text and false past the end.
        item->numberText = numberTexts[i];
        item->itemText = itemTexts[i];
        item->value = values[i];
        item->italic = italicFlags[i];
    }

    // -1 is kept and means nothing selected; another index outside the list falls back to the
    // first item, so 7 in a list of 5 becomes 0. An empty list also gets 0 here, which is why
    // readers of the selection check it against the item count.
    m_selectedIndex = (index == -1 || juce::isPositiveAndBelow (index, m_items.size())) ? index : 0;
    repaint();

    const bool any = ! m_items.isEmpty();
    EnableButton (*m_upButton, any);
    EnableButton (*m_downButton, any);
    return true;
}

void QORDropDownEx::SetPlusContextMenu (const QOR_MENU_HELPER* table, juce::ApplicationCommandManager* commandManager)
{
    // m_plusMenu owns the copied table. While it is null the button is disabled, and buttonClicked
    // would choose the secondary value list instead of the command menu.
    m_plusMenu.reset (QORPopupMenu_CopyMenuHelper (table));
    m_commandManager = commandManager;
    EnableButton (*m_plusButton, m_plusMenu != nullptr);
}

void QORDropDownEx::SetLabelWidth (juce::uint16 width)
{
    // An unchanged width needs no new layout and no repaint.
    if (width == m_labelWidth)
        return;

    m_labelWidth = width;
    ApplyLayout();
}

void QORDropDownEx::SetFieldFontColor (juce::uint32 argb)
{
    m_fieldColour = juce::Colour (argb);
    repaint();
}

void QORDropDownEx::SetLabelFontColor (juce::uint32 argb)
{
    m_labelColour = juce::Colour (argb);
    repaint();
}

juce::String QORDropDownEx::GetFieldText() const
{
    if (! juce::isPositiveAndBelow (m_selectedIndex, m_items.size()))
        return {};

    return FieldText (*m_items[m_selectedIndex], m_displayNumber);
}

//==============================================================================
QORDropDownEx::LAYOUT QORDropDownEx::LayoutControls (const LAYOUT_INPUT& in)
{
    // Works from its input alone and touches no component. The rectangles are copied, moved and
    // returned with the total size. The buttons form one column to the right of the field, from
    // top to bottom up, extra and down, and the label style decides where label, field and column
    // start.
    LAYOUT out;
    out.up = in.up;
    out.down = in.down;
    out.plus = in.plus;
    out.modifier = in.modifier;

    // Adding a half before the cast rounds to the nearest pixel: 12.6 gives 13, 12.4 gives 12.
    const int lh = static_cast<int> (in.labelFontSize + 0.5f);

    auto field = in.field;
    // The chosen image gives the field its size. A size outside the four images keeps the
    // rectangle passed in, of which only width and height matter here, as the position is set at
    // the end.
    if (juce::isPositiveAndBelow (static_cast<int> (in.size), 4))
        field = in.fieldImages[in.size].withZeroOrigin();
    const int fw = field.getWidth();
    const int fh = field.getHeight();

    // Points into the result, so moving the extra button in the loop below moves the returned
    // rectangle; null when there is none.
    juce::Rectangle<int>* extra = nullptr;
    if (in.extendedButtons == EXTENDED_BUTTONS_PLUS)
        extra = &out.plus;
    else if (in.extendedButtons == EXTENDED_BUTTONS_MODIFIER)
        extra = &out.modifier;

    // A field 20 high with two buttons of 8 gives d = 10 - 8 = 2. A third button of 8 gives 10 -
    // 12 = -2, a column that reaches 2 pixels past the field on either side.
    const int columnHeight = in.up.getHeight() + in.down.getHeight() + (extra != nullptr ? extra->getHeight() : 0);
    const int d = fh / 2 - columnHeight / 2; // the column centred on the field; negative when it is taller
    int width = fw + in.up.getWidth() + in.buttonGap;
    int fieldX = 0;
    int fieldY = 0;
    int columnX = fw + in.buttonGap;
    int columnTop = 0;

    switch (in.labelStyle)
    {
        case DROPDOWN_LABEL_ABOVE:
        {
            // A column taller than label and field together moves both down rather than reach above the top.
            const int shift = juce::jmax (0, -(d + lh + 5));
            // For a label font of 12, a field 20 high and a column of 60, d is -20 and the shift
            // 3: the label starts at 3, the field at 20 and the column at 0.
            out.label = { 0, shift, fw, lh + 5 };
            fieldY = lh + 5 + shift;
            columnTop = d + lh + 5 + shift;
            break;
        }

        case DROPDOWN_LABEL_BELOW_STD:
            // The label has a fixed place of its own here, so only field and column react to a
            // tall column. With d = -3 and a field offset of 4 the field starts at 4 and the
            // column at 1.
            fieldY = d < 0 ? in.fieldTopOffset : 0;
            columnTop = d < 0 ? d + in.fieldTopOffset : d;
            out.label = { 0, in.labelTopOffset, width, lh * in.labelLines };
            break;

        case DROPDOWN_LABEL_BELOW_NO_SPACING:
            // The label follows directly under the field: with d = -4 and a field 20 high, the
            // field starts at 4, the column at 0 and the label at 24.
            fieldY = juce::jmax (-d, 0);
            columnTop = juce::jmax (d, 0);
            out.label = { 0, fh + fieldY, width, lh * in.labelLines };
            break;

        case DROPDOWN_LABEL_LEFT:
        {
            // Without a set width the label gets as much room as field, gap and up button
            // together, which doubles the control's width.
            const int labelWidth = in.labelWidth > 0 ? in.labelWidth : width;
            fieldX = labelWidth;
            fieldY = juce::jmax (-d, 0);
            out.label = { 0, fieldY, labelWidth, fh };
            // Field, column and total width all move right by the label's width, so the gap
            // between field and buttons stays as it was.
            columnX += labelWidth;
            columnTop = juce::jmax (d, 0);
            width += labelWidth;
            break;
        }

        case DROPDOWN_LABEL_NONE:
        default:
            // No label: a column taller than the field stays inside the control, as with a label below.
            fieldY = juce::jmax (-d, 0);
            columnTop = juce::jmax (d, 0);
            out.label = { 0, fh + fieldY, width, 0 };
            break;
    }

    // Stacks the buttons without gaps and skips an absent extra one. Afterwards y is the bottom of
    // the column, which the height below needs.
    int y = columnTop;
    for (auto* button : { &out.up, extra, &out.down })
    {
        if (button != nullptr)
        {
            button->setPosition (columnX, y);
            y += button->getHeight();
        }
    }

    out.field = field.withPosition (fieldX, fieldY);
    out.width = width;

    // Beside the label the field's bottom counts too, so that a column shorter than the field never cuts it off.
    if (in.labelStyle == DROPDOWN_LABEL_LEFT || in.labelStyle == DROPDOWN_LABEL_ABOVE)
        out.height = juce::jmax (y, out.field.getBottom());
    else
        out.height = juce::jmax (y, out.label.getBottom());

    return out;
}

// Runs the layout over the current members and stores the result in them. Repeated calls do not
// drift, because only the sizes of the field and the shown buttons are read and their positions
// are worked out anew each time.
void QORDropDownEx::ApplyLayout()
{
    LAYOUT_INPUT in;
    in.labelStyle = m_labelStyle;
    in.size = m_size;
    in.extendedButtons = m_extendedButtons;
    // An image that was not supplied has empty bounds, so choosing its size gives a field without
    // width or height.
    for (int i = 0; i < 4; ++i)
        in.fieldImages[i] = m_fieldImages[i].getBounds();
    in.field = m_fieldRect;
    in.up = m_upRect;
    in.down = m_downRect;
    in.plus = m_plusRect;
    in.modifier = m_modifierRect;
    in.buttonGap = m_buttonGap;
    in.fieldTopOffset = m_fieldTopOffset;
    in.labelTopOffset = m_labelTopOffset;
    in.labelFontSize = m_labelFontSize;
    in.labelLines = m_labelLines;
    in.labelWidth = m_labelWidth;

    const auto layout = LayoutControls (in);
    m_fieldRect = layout.field;
    m_labelRect = layout.label;
    m_upRect = layout.up;
    m_downRect = layout.down;
    m_plusRect = layout.plus;
    m_modifierRect = layout.modifier;

    m_upButton->setBounds (m_upRect);
    m_downButton->setBounds (m_downRect);
    m_plusButton->setBounds (m_plusRect);
    m_modifierButton->setBounds (m_modifierRect);

    setSize (layout.width, layout.height);
    repaint();
}

// Steps back and wraps round. With 5 items 3 gives 2, 0 gives 4, and -1 for nothing selected also
// gives 4. An index past the end goes to the first item, and an empty list leaves the index as it
// is.
int QORDropDownEx::PreviousIndex (int index, int count)
{
    if (count <= 0)
        return index;
    if (index >= count)
        return 0;
    if (index <= 0)
        return count - 1;
    return index - 1;
}

// Steps forward and wraps round. With 5 items 4 gives 0, and -1 for nothing selected gives 0 as
// well, the first item. An empty list also gives 0.
int QORDropDownEx::NextIndex (int index, int count)
{
    const int next = index + 1;
    return (next >= count || next < 0) ? 0 : next;
}

// A number "07" and the text "Hall" give "07: Hall" when numbers are displayed; a number of
// nothing but spaces counts as none.
juce::String QORDropDownEx::FieldText (const DDEX_ITEM& item, bool displayNumber)
{
    const auto number = item.numberText.trim();
    if (displayNumber && number.isNotEmpty())
        return number + ": " + item.itemText;

    return item.itemText;
}

//==============================================================================
void QORDropDownEx::GetSelectedString (juce::String& text)
{
    // An index past the end empties the text, while -1 leaves the caller's text as it was, so the
    // caller should set it beforehand.
    if (m_selectedIndex >= m_items.size())
        text = {};
    else if (m_selectedIndex >= 0)
        text = m_items[m_selectedIndex]->itemText;
}

// Gives 0 when nothing is selected, which a caller cannot tell from an item whose value is 0.
juce::uint16 QORDropDownEx::GetValue()
{
    return juce::isPositiveAndBelow (m_selectedIndex, m_items.size()) ? m_items[m_selectedIndex]->value : 0;
}

juce::uint16 QORDropDownEx::GetSecondaryValue()
{
    return juce::isPositiveAndBelow (m_secondarySelection, m_secondaryValues.size())
               ? m_secondaryValues[m_secondarySelection]
               : 0;
}

// Follows a value set elsewhere. It does not broadcast, so an update is not reported back as a
// user's change. While there are no items the value is not remembered, so the list has to be set
// first.
void QORDropDownEx::UpdateControl (juce::uint16 value, juce::uint16, const juce::String&)
{
    if (m_items.isEmpty())
        return;

    // A value no item carries selects nothing: showing another choice would misstate the device, and the
    // next step would send a value derived from it.
    m_selectedIndex = -1;
    // If several items carry the value, the first one is selected.
    for (int i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i]->value == value)
        {
            m_selectedIndex = i;
            break;
        }
    }

    repaint();
}

void QORDropDownEx::ModifierStateChanged()
{
    // With a notification JUCE would treat this as a click, and buttonClicked would request the
    // modifier each time its state is merely displayed.
    m_modifierButton->setToggleState (GetModifierState(), juce::dontSendNotification);
}

void QORDropDownEx::ScalingFactorChanged (bool applyTransform)
{
    // The buttons keep their design rectangles: the control's transform scales them with it.
    ScaleComponent (*this, applyTransform);
}

//==============================================================================
void QORDropDownEx::paint (juce::Graphics& g)
{
    // The check also guards the array subscript: a size outside the four has no image, and the
    // field is drawn without a background.
    if (juce::isPositiveAndBelow (static_cast<int> (m_size), 4))
    {
        const auto& image = m_fieldImages[m_size];
        if (image.isValid())
            g.drawImage (image, m_fieldRect.getX(), m_fieldRect.getY(), m_fieldRect.getWidth(), m_fieldRect.getHeight(),
                         0, 0, image.getWidth(), image.getHeight());
    }

    if (m_labelLines > 0)
    {
        auto area = m_labelRect;
        if (m_labelStyle == DROPDOWN_LABEL_ABOVE)
            area.translate (2, 0);
        // A label beside the field ends where the field starts: keep it off the field's edge.
        if (m_labelStyle == DROPDOWN_LABEL_LEFT)
            area.removeFromRight (labelGap);

        g.setFont (m_labelFont.withHeight (m_labelFontSize));
        g.setColour (m_labelColour);
        // A scale of 1 keeps the label's letters at full width; text that does not fit its lines
        // is shortened.
        g.drawFittedText (m_labelText, area, juce::Justification (m_labelJustify), m_labelLines, 1.0f);
    }

    if (juce::isPositiveAndBelow (m_selectedIndex, m_items.size()))
    {
        const auto& item = *m_items[m_selectedIndex];
        g.setFont ((item.italic ? m_italicFieldFont : m_fieldFont).withHeight (m_fieldFontSize));
        g.setColour (m_fieldColour);
        // Long item texts may take two lines and be squeezed to 70 percent of their width before
        // they are shortened.
        g.drawFittedText (FieldText (item, m_displayNumber), m_fieldRect.reduced (fieldPadding, 0),
                          juce::Justification (m_fieldJustify), 2, 0.7f);
    }
}

// A press on the field opens the list, and a double click beside it asks for the default value.
// Presses on the visible buttons do not arrive here, as child components receive their own mouse
// events.
void QORDropDownEx::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (m_fieldRect.contains (e.getPosition()))
        HandleFieldClick();
    else if (e.getNumberOfClicks() >= 2)
        broadcastChangeCode (PARAM_CHANGE_RESET_TO_DEFAULT, false, 0);
}

// Returns true for the keys used up here. The step, modifier and plus keys trigger the buttons
// instead of calling the handlers, so they take the same path and the same checks as the mouse.
bool QORDropDownEx::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    // The clicks arrive later through the buttons, which ignore them while disabled.
    if (key.isKeyCode (juce::KeyPress::upKey))
    {
        m_upButton->triggerClick();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::downKey))
    {
        m_downButton->triggerClick();
        return true;
    }

    // With the command key held the letter is left to the application's shortcuts, and without an
    // available modifier it goes on to the parents.
    if (IsLetter (key, 'm') && ! key.getModifiers().isCommandDown() && CanRequestModifier())
    {
        m_modifierButton->triggerClick();
        return true;
    }

    // Tested by the typed character, so it works wherever the keyboard layout puts the plus sign.
    if (key.getTextCharacter() == '+')
    {
        m_plusButton->triggerClick();
        return true;
    }

    // The popup opens, and the key still goes on to the parents.
    if (key.isKeyCode (juce::KeyPress::returnKey))
        HandleFieldClick();

    return false;
}

void QORDropDownEx::focusGained (FocusChangeType cause)
{
    // Only focus the user gave by click or Tab counts as a selection; focus set by code stays
    // silent.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
}

void QORDropDownEx::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.6f);
}

//==============================================================================
void QORDropDownEx::buttonClicked (juce::Button* button)
{
    // A click triggered by a key arrives later, and the control may have been disabled in between.
    if (! isEnabled())
        return;

    // The plus button has two uses: with a command menu table it opens that menu, without one the
    // list of secondary values.
    if (button == m_upButton.get())
        HandleButtonUp();
    else if (button == m_downButton.get())
        HandleButtonDown();
    else if (button == m_plusButton.get())
        m_plusMenu != nullptr ? HandleButtonPlusAppCmdMenu() : HandleButtonPlus();
    else if (button == m_modifierButton.get())
        HandleButtonMod();
}

void QORDropDownEx::HandleButtonUp()
{
    if (! m_upButton->isEnabled())
        return;

    m_selectedIndex = PreviousIndex (m_selectedIndex, m_items.size());
    // Sent even if the step lands on the same item, as in a list of one, whereas
    // HandleFieldMenuResult compares first.
    broadcastChangeCode (PARAM_CHANGE_VALUE_CHANGED, false, 0);
    repaint();
}

void QORDropDownEx::HandleButtonDown()
{
    if (! m_downButton->isEnabled())
        return;

    // From nothing selected this goes to the first item, while the up button goes to the last.
    m_selectedIndex = NextIndex (m_selectedIndex, m_items.size());
    broadcastChangeCode (PARAM_CHANGE_VALUE_CHANGED, false, 0);
    repaint();
}

void QORDropDownEx::HandleButtonMod()
{
    // This is a request only. The button does not toggle on a click; its lit state follows later
    // through ModifierStateChanged.
    if (m_modifierButton->isEnabled() && CanRequestModifier())
        broadcastChangeCode (PARAM_CHANGE_MODIFIER_REQUESTED, false, 0);
}

bool QORDropDownEx::CanRequestModifier() const
{
    return GetHasModifier();
}

void QORDropDownEx::HandleFieldClick()
{
    juce::PopupMenu menu;
    // Ids are the index plus 1, because a popup menu reports 0 when it is dismissed. The current
    // item gets the tick.
    for (int i = 0; i < m_items.size(); ++i)
        menu.addItem (i + 1, m_items[i]->itemText, true, i == m_selectedIndex);

    // The menu is placed at the field, not at the whole control. With nothing selected the id to
    // keep visible is 0, which names no item.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea (localAreaToGlobal (m_fieldRect))
                             .withItemThatMustBeVisible (m_selectedIndex + 1);

    ShowMenu (menu, options, &QORDropDownEx::HandleFieldMenuResult);
}

// Applies a choice given as an id counted from 1, so id 3 selects index 2. The popup menu ends
// here, and derived classes with their own list can use it too.
void QORDropDownEx::HandleFieldMenuResult (int id)
{
    const int index = id - 1;
    // 0 means the menu was dismissed. The upper bound matters as well, since the items may have
    // been replaced by a shorter list while the menu was open.
    if (id <= 0 || index >= m_items.size())
        return;

    const bool changed = index != m_selectedIndex;
    if (changed)
    {
        m_selectedIndex = index;
        repaint();
    }

    // Choosing the current item again is normally silent; m_alwaysBroadcast reports it too.
    if (changed || m_alwaysBroadcast)
        broadcastChangeCode (PARAM_CHANGE_VALUE_CHANGED, false, 0);
}

void QORDropDownEx::HandleButtonPlusAppCmdMenu()
{
    if (! m_plusButton->isEnabled() || m_plusMenu == nullptr)
        return;

    // This method owns the created menu and deletes it on return; the table in m_plusMenu stays
    // for the next press.
    std::unique_ptr<juce::PopupMenu> menu (QORPopupMenu_Create (m_plusMenu.get(), m_commandManager));

    ShowMenu (*menu, juce::PopupMenu::Options().withTargetComponent (m_plusButton.get()),
              &QORDropDownEx::HandlePlusMenuResult);
}

void QORDropDownEx::HandlePlusMenuResult (int id)
{
    // A dismissed menu changes nothing and is not reported, unlike in HandleSecondaryMenuResult.
    if (id <= 0)
        return;

    m_secondarySelection = id;
    broadcastChangeCode (PARAM_CHANGE_SECONDARY_VALUE, false, 0);
}

void QORDropDownEx::HandleButtonPlus()
{
    if (! m_plusButton->isEnabled())
        return;

    // Texts and values are paired by index, so with differing counts no list is offered and the
    // press only reports the control as selected.
    if (m_secondaryTexts.size() != m_secondaryValues.size())
    {
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
        return;
    }

    juce::PopupMenu menu;
    for (int i = 0; i < m_secondaryTexts.size(); ++i)
        menu.addItem (i + 1, m_secondaryTexts[i], true, i == m_secondarySelection);

    ShowMenu (menu, juce::PopupMenu::Options().withTargetComponent (m_plusButton.get()),
              &QORDropDownEx::HandleSecondaryMenuResult);
}

// Ids count from 1 as in the field menu, so id 2 selects entry 1. On dismissal the earlier choice
// stays and listeners hear only that the control was selected.
void QORDropDownEx::HandleSecondaryMenuResult (int id)
{
    if (id > 0)
    {
        m_secondarySelection = id - 1;
        broadcastChangeCode (PARAM_CHANGE_SECONDARY_VALUE, false, 0);
    }
    else
    {
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
    }
}

void QORDropDownEx::ShowMenu (const juce::PopupMenu& menu,
                              const juce::PopupMenu::Options& options,
                              void (QORDropDownEx::*handleResult) (int))
{
    // The control may be deleted while its menu is open. The SafePointer is null by then and the
    // result is dropped, where a captured this would dangle.
    juce::Component::SafePointer<QORDropDownEx> self (this);
    PopupMenuPresenter::get().Show (menu, options,
                                    [self, handleResult] (int id)
                                    {
                                        if (self != nullptr)
                                            (self.getComponent()->*handleResult) (id);
                                    });
}

// CreateButton uses the normal image for the disabled state too, so the alpha is what shows the
// user that a button is off. Changing the enabled flag alone would leave that out of step.
void QORDropDownEx::EnableButton (juce::Button& button, bool enable)
{
    button.setEnabled (enable);
    button.setAlpha (enable ? GetEnabledAlpha() : GetDisabledAlpha());
}
