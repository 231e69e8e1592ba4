/*
 * Reads the control widgets of a skin's XML into property records and builds ready-made controls
 * from those records. ReadSkinComponents comes first: it keeps the skin pointer that image and
 * font lookups go through, then hands each known widget to its reader, which fills a member
 * record. Readers that take a record by reference also serve records owned by the caller, and the
 * matching creators accept such records. A reader marks its record as filled, the drop-down's
 * apart, and a creator returns null for an unmarked record, so callers must be ready for a null
 * control. Zero sizes and absent attributes are mostly settled while reading, so the creators
 * largely just pass values on.
 */
#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/factories/SkinReading.h"

#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <cmath>

namespace
{
    namespace A = SkinControlAttribute;
    using Element = juce::XmlElement;

    using SkinReading::Colour;
    using SkinReading::ColourOr;
    using SkinReading::Has;
    using SkinReading::Integer;
    using SkinReading::PlaceAndSize;
    using SkinReading::Point;
    using SkinReading::Real;
    using SkinReading::Rect;
    using SkinReading::Text;

    // A zero width or height takes the image's.
    juce::Rectangle<int> RectWithImageSize (const Element& e, juce::StringRef attribute, const juce::Image& image)
    {
        auto rect = Rect (e, attribute);
        // Width and height are settled separately: a rectangle of width 0 and height 12 with a 40
        // by 20 image becomes 40 by 12. An invalid image reports a size of 0, so the open side
        // then stays 0. The image must have been read before this is called.
        if (rect.getWidth() == 0)
            rect.setWidth (image.getWidth());
        if (rect.getHeight() == 0)
            rect.setHeight (image.getHeight());
        return rect;
    }

    // The position is fixed at 0, 0 because the skin gives only a size here; placing the finished
    // control is left to its user.
    juce::Rectangle<int> ControlBounds (const Element& e, juce::StringRef width, juce::StringRef height)
    {
        return { 0, 0, Integer (e, width), Integer (e, height) };
    }

    // A text's look, read whole.
    TEXT_LOOK
    TextLook (const Element& e,
              const char* rect,
              const char* font,
              const char* colour,
              const char* size,
              const char* justification)
    {
        TEXT_LOOK look;
        look.font = Text (e, font);
        look.colour = Colour (e, colour);
        look.size = Real (e, size);
        // Null means that the text has no justification attribute, as with the meter's unit; the
        // record's default then stays.
        if (justification != nullptr)
            look.justification = Integer (e, justification);
        look.rect = Rect (e, rect);
        return look;
    }

    // Works only for widgets that use the plain label attribute names. Toggle buttons and dip
    // switches number or suffix some of theirs and are read field by field instead.
    TEXT_LOOK LabelLook (const Element& e)
    {
        return TextLook (e, A::labelTextRect, A::labelFont, A::labelFontColor, A::labelFontSize, A::labelTextJustify);
    }

    TEXT_LOOK FieldLook (const Element& e)
    {
        return TextLook (e, A::fieldTextRect, A::fieldFont, A::fieldFontColor, A::fieldFontSize, A::fieldTextJustify);
    }

    // Unlike ControlBounds this keeps a position, since the value field is placed inside its
    // control.
    juce::Rectangle<int> FieldBounds (const Element& e)
    {
        return { Integer (e, A::fieldPositionX), Integer (e, A::fieldPositionY), Integer (e, A::fieldWidth),
                 Integer (e, A::fieldHeight) };
    }

    // Where a slider's background and knob sit and how far the knob moves.
    template <typename Props>
    void ReadKnobTravel (const Element& e, Props& p)
    {
        // A template because the mixer, sequencer and tri-state sliders have separate record
        // types; a type with these four members will do. Renaming one of them in a single record
        // breaks the build here.
        p.backgroundPosition = Point (e, A::positionBackgroundX, A::positionBackgroundY);
        p.knobPosition = Point (e, A::knobX, A::knobY);
        p.knobMinPosition = Integer (e, A::knobMinPosition);
        p.knobMaxPosition = Integer (e, A::knobMaxPosition);
    }

    // An empty orientation counts as vertical, and so do "v" and "V". Any other text gives a
    // horizontal slider, even the full word "vertical", as the whole string is compared.
    bool Vertical (const Element& e)
    {
        const auto orientation = Text (e, A::orientation);
        return orientation.isEmpty() || orientation.equalsIgnoreCase ("v");
    }
} // namespace

//==============================================================================
void ControlManager::ReadSkinComponents (SkinManager* skin)
{
    // Stored before the null test, so passing a null skin also drops the previous one and the
    // creators that need a skin return null from then on. It must also precede the loop, because
    // most readers return at once without it.
    m_skin = skin;
    if (skin == nullptr)
        return;

    // A skin without this section is accepted: no widget is read and no record gets marked.
    const auto* section = Skin_FindSection (skin->getSkinXML(), SkinSection::GenericControls);
    if (section == nullptr)
        return;

    namespace W = SkinControlWidget;
    // Only direct children of the section are visited, in document order, so of two widgets with
    // the same name the later one is read over the earlier. Names are compared with case, and an
    // unknown name is passed over. The toggle, tri-state, painted and dip switch readers have no
    // branch here; they are for callers that bring their own element and record.
    for (const auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = widget->getStringAttribute (SkinAttribute::name);
        if (name == W::DropDownMenu)
            Skin_ReadDropDownExProperties (widget);
        else if (name == W::pushButton)
            Skin_ReadGenericPushButton (widget);
        else if (name == W::tab)
            Skin_ReadPageButton (widget);
        else if (name == W::slider)
            Skin_ReadMixerSlider (widget, m_mixerSlider);
        else if (name == W::knob)
            Skin_ReadRotaryKnob (widget, m_knob);
        else if (name == W::meter)
            Skin_ReadMeter (widget, m_meter);
        else if (name == W::label)
            Skin_ReadLabel (widget, m_label);
        else if (name == W::sequencer_slider)
            Skin_ReadSequencerSlider (widget);
        else if (name == W::sequencer_readout)
            Skin_ReadBrekvoxReadout (widget, m_sequencerReadout);
    }
}

// Goes through the current skin, so the result depends on m_skin at the time of reading; the
// record then holds the image itself and the creators need no further lookup.
juce::Image ControlManager::ReadImage (const Element& e, juce::StringRef attribute) const
{
    return SkinReading::Image (m_skin, e, attribute);
}

// Dereferences m_skin without a test, so each creator must check it before asking for a font.
// Records hold only a typeface file name and a height; the font itself is looked up when a control
// is built.
juce::Font ControlManager::FontOf (const juce::String& typefaceFile, float height) const
{
    return m_skin->getFontByFileName (typefaceFile, height);
}

//==============================================================================
void ControlManager::Skin_ReadDropDownExProperties (const Element* element)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;
    auto& p = m_dropDown;

    // The three images fill BUTTON_IMAGES by position, in the order normal, on, over. Reordering
    // the members of that struct would swap the pictures without an error from the compiler.
    const auto buttonImages = [&] (juce::StringRef normal, juce::StringRef on, juce::StringRef over) {
        return DROPDOWNEX_PROPS::BUTTON_IMAGES { ReadImage (e, normal), ReadImage (e, on), ReadImage (e, over) };
    };
    p.modifier = buttonImages (A::buttonModifier, A::buttonModifierOn, A::buttonModifierOver);
    p.add = buttonImages (A::buttonAdd, A::buttonAddOn, A::buttonAddOver);
    p.up = buttonImages (A::buttonUp, A::buttonUpOn, A::buttonUpOver);
    p.down = buttonImages (A::buttonDown, A::buttonDownOn, A::buttonDownOver);
    // Four field backgrounds are kept side by side, while the field's font, colour and size below
    // are shared by all of them.
    p.fieldBackgroundSmall = ReadImage (e, A::fieldBackgroundSmall);
    p.fieldBackground = ReadImage (e, A::fieldBackground);
    p.fieldBackgroundLarge = ReadImage (e, A::fieldBackgroundLarge);
    p.fieldBackgroundHuge = ReadImage (e, A::fieldBackgroundHuge);
    p.labelFont = Text (e, A::labelFont);
    p.labelColour = Colour (e, A::labelFontColor);
    p.labelSize = Real (e, A::labelFontSize);
    p.labelAboveJustification = Integer (e, A::labelAboveTextJustify);
    p.labelBelowJustification = Integer (e, A::labelBelowTextJustify);
    p.labelLeftJustification = Integer (e, A::labelLeftTextJustify);
    p.fieldFont = Text (e, A::fieldFont);
    p.fieldFontItalic = Text (e, A::fieldFontItalic);
    p.fieldColour = Colour (e, A::fieldFontColor);
    p.fieldSize = Real (e, A::fieldFontSize);
    p.fieldJustification = Integer (e, A::fieldTextJustify);
    p.buttonGap = Integer (e, A::offsetXBtnsFromField);
    p.fieldYOffset = Integer (e, A::yOffsetField);
    p.labelYOffset = Integer (e, A::yOffsetLabel);
}

// Fills the record that CreateOneShotPushButton reads. The button image gets only a position here,
// not a rectangle, so its size is not stretched or filled in as it is for the generic toggle
// button.
void ControlManager::Skin_ReadGenericPushButton (const Element* element)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;
    auto& p = m_pushButton;

    p.present = true;
    p.imageOn = ReadImage (e, A::imageOn);
    p.imageOff = ReadImage (e, A::imageOff);
    p.imageModifierOn = ReadImage (e, A::imageModifierOn);
    p.imageModifierOff = ReadImage (e, A::imageModifierOff);
    p.width = Integer (e, A::controlWidth);
    p.height = Integer (e, A::controlHeight);
    p.buttonPosition = Point (e, A::positionBtnX, A::positionBtnY);
    p.modifierPosition = Point (e, A::positionModX, A::positionModY);
    p.label = LabelLook (e);
}

void ControlManager::Skin_ReadPageButton (const Element* element)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;
    auto& p = m_pageTab;

    p.present = true;
    p.imageUp = ReadImage (e, A::imageUp);
    p.imageDown = ReadImage (e, A::imageDown);
    p.bounds = ControlBounds (e, A::controlWidth, A::controlHeight);
    // Copied now because the block below may change p.bounds. With a written width of 0 and an up
    // image 80 wide, the bounds become 80 wide while this stays 0, and an image rectangle of width
    // 0 then stays 0 as well.
    const int width = p.bounds.getWidth();
    const int height = p.bounds.getHeight();
    if (Has (e, A::imageUp))
    {
        // Each side is filled on its own, so a skin may fix the width of a tab and let the image
        // decide the height.
        if (p.bounds.getWidth() == 0)
            p.bounds.setWidth (p.imageUp.getWidth());
        if (p.bounds.getHeight() == 0)
            p.bounds.setHeight (p.imageUp.getHeight());
    }
    // The image rectangle falls back to the sizes as written, before the up image filled them in.
    p.imageRect = Rect (e, A::imageRect);
    if (p.imageRect.getWidth() == 0)
        p.imageRect.setWidth (width);
    if (p.imageRect.getHeight() == 0)
        p.imageRect.setHeight (height);
    p.labelFont = Text (e, A::labelFont);
    p.labelSize = Real (e, A::labelFontSize);
    p.labelRect = Rect (e, A::labelTextRect);
    p.labelJustification = Integer (e, A::labelTextJustify);
    // Each of the four label colours is read from its own attribute with no fallback to the normal
    // one, unlike in the generic toggle button.
    p.labelNormal = Colour (e, A::labelFontColor);
    p.labelOver = Colour (e, A::labelFontColorOver);
    p.labelDown = Colour (e, A::labelFontColorDown);
    p.labelActive = Colour (e, A::labelFontColorActive);
    p.maxButtonCount = Integer (e, A::maxButtonCount);
    p.firstPosition = Point (e, A::tabPositionX, A::tabPositionY);
    p.spacing = Point (e, A::tabSpacingX, A::tabSpacingY);
}

// The record comes in by reference, so the same code reads the stock mixer slider and a caller's
// own. When the element or the skin is null the record is left as it was, including its present
// flag.
void ControlManager::Skin_ReadMixerSlider (const Element* element, SLIDER_PROPS& p)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;

    p.present = true;
    p.vertical = Vertical (e);
    p.knob = ReadImage (e, A::knob);
    p.background = ReadImage (e, A::background);
    p.fieldBackground = ReadImage (e, A::fieldBackground);
    p.backgroundModifierOn = ReadImage (e, A::backgroundModifierOn);
    p.backgroundModifier = ReadImage (e, A::backgroundModifier);
    ReadKnobTravel (e, p);
    p.bounds = ControlBounds (e, A::controlWidth, A::controlHeight);
    // A second size for the same slider, which the creator hands over next to the first; both
    // start at 0, 0.
    p.boundsNoUnits = ControlBounds (e, A::controlWidthNoUnits, A::controlHeightNoUnits);
    p.label = LabelLook (e);
    p.fieldBounds = FieldBounds (e);
    p.field = FieldLook (e);
    // The normal field colour is the fallback, so p.field has to be read before this line.
    p.fieldColourOver = ColourOr (e, A::fieldFontColorOver, p.field.colour);
}

// Each image is read before the rectangle that depends on it, since RectWithImageSize takes open
// sides from the image. Moving a rectangle above its image would measure whatever image the record
// held before.
void ControlManager::Skin_ReadRotaryKnob (const Element* element, ROTARY_KNOB_PROPS& p)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;

    p.present = true;
    p.bounds = ControlBounds (e, A::controlWidth, A::controlHeight);
    p.background = ReadImage (e, A::background);
    // The rectangle is replaced only if the skin gives one; otherwise the record keeps the value
    // it came with, and the size of the background image is not put in its place.
    if (Has (e, A::backgroundRect))
        p.backgroundRect = RectWithImageSize (e, A::backgroundRect, p.background);
    p.knobBase = ReadImage (e, A::knobBase);
    p.knobBaseRect = RectWithImageSize (e, A::knobBaseRect, p.knobBase);
    p.knobTop = ReadImage (e, A::knobTop);
    p.knobTopRect = RectWithImageSize (e, A::knobTopRect, p.knobTop);
    p.backgroundModifierOn = ReadImage (e, A::backgroundModifierOn);
    p.backgroundModifier = ReadImage (e, A::backgroundModifier);
    p.knobTopModifier = ReadImage (e, A::knobTopModifier);
    // One rectangle serves all the modifier pictures, and its open sides come from the On
    // background alone. The other modifier pictures have no say in it.
    p.modifierRect = RectWithImageSize (e, A::modifierRect, p.backgroundModifierOn);
    p.globalMixUp = ReadImage (e, A::globalMixImageUp);
    p.globalMixDown = ReadImage (e, A::globalMixImageDown);
    p.globalMixOver = ReadImage (e, A::globalMixImageOver);
    // The Up picture sets the open sides for all three states of the button.
    p.globalMixRect = RectWithImageSize (e, A::globalMixRect, p.globalMixUp);
    p.fieldBackground = ReadImage (e, A::fieldBackground);
    p.fieldBounds = FieldBounds (e);
    p.label = LabelLook (e);
    p.field = FieldLook (e);
    p.fieldColourOver = ColourOr (e, A::fieldFontColorOver, p.field.colour);
    // Without the attribute the scale is 1.0, which means no horizontal squeezing of the text.
    p.fieldMinHorzScale = static_cast<float> (Skin_ReadReal (e, A::fieldMinHorzScaling, 1.0));
}

void ControlManager::Skin_ReadMeter (const Element* element, METER_PROPS& p)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;

    // A text's look is read only when its rectangle is given.
    const auto readText =
        [&e] (const char* rect, const char* font, const char* colour, const char* size, const char* justification)
    {
        // The presence of the rectangle decides here, not its size: a rectangle written with zero
        // sides still brings in font, colour and size. CreateGenericMeter tests the size later.
        if (Has (e, rect))
            return TextLook (e, rect, font, colour, size, justification);
        TEXT_LOOK look;
        // The rectangle is still set from the reader's result for a missing attribute, while font,
        // colour, size and justification stay at the defaults of TEXT_LOOK.
        look.rect = Rect (e, rect);
        return look;
    };

    p.present = true;
    // The meter has a boolean attribute of its own for this and does not go through the
    // orientation text that the sliders use.
    p.vertical = Skin_ReadBoolean (e, SkinAttribute::vertical);
    // Stored as the raw number, unchecked; CreateGenericMeter tests its range before turning it
    // into a drawing direction.
    p.direction = Integer (e, A::direction);
    p.bounds = ControlBounds (e, A::controlWidth, A::controlHeight);
    p.imageOn = ReadImage (e, A::imageOn);
    p.imageOff = ReadImage (e, A::imageOff);
    p.imagePosition = Point (e, A::imagePositionX, A::imagePositionY);
    p.label = readText (A::labelTextRect, A::labelFont, A::labelFontColor, A::labelFontSize, A::labelTextJustify);
    p.fieldBackground = ReadImage (e, A::fieldBackground);
    // Only the position of the field is given by the skin, so width and height are set to 0 on
    // purpose rather than left over from an earlier reading.
    p.fieldBounds = { Integer (e, A::fieldPositionX), Integer (e, A::fieldPositionY), 0, 0 };
    p.field = readText (A::fieldTextRect, A::fieldFont, A::fieldFontColor, A::fieldFontSize, A::fieldTextJustify);
    p.unit = readText (A::unitTextRect, A::unitFont, A::unitFontColor, A::unitFontSize, nullptr);

    const int width = Integer (e, A::imageWidth);
    const int height = Integer (e, A::imageHeight);
    // Both sizes are needed. A width of 60 with a height of 0 leaves the images at their own size
    // instead of scaling them in one direction.
    if (width != 0 && height != 0)
    {
        // Rescaling an invalid image gives an invalid one.
        const auto rescaled = [width, height] (const juce::Image& image)
        { return image.isValid() ? image.rescaled (width, height, juce::Graphics::mediumResamplingQuality) : image; };
        // Runs after both images were read and replaces them in the record only: rescaled hands
        // back a new image when the size differs, so a picture shared with other controls keeps
        // its size.
        p.imageOn = rescaled (p.imageOn);
        p.imageOff = rescaled (p.imageOff);
    }
}

// Fills the stock label's record or a caller's. Sizes are stored as written, zeros included,
// because the size that replaces a zero may depend on the text, which is known only when
// CreateGenericQORLabel runs.
void ControlManager::Skin_ReadLabel (const Element* element, LABEL_PROPS& p)
{
    if (element == nullptr)
        return;
    const auto& e = *element;

    p.present = true;
    p.bounds = PlaceAndSize (e);
    p.font = Text (e, A::labelFont);
    p.colour = Colour (e, A::labelFontColor);
    p.size = Real (e, A::labelFontSize);
    p.justification = Integer (e, A::labelTextJustify);
    // Kept as a double and narrowed to float when the label is built; without the attribute, text
    // may shrink to 0.7 of its width.
    p.minHorzScale = Skin_ReadReal (e, A::minHorzScale, 0.7);
    p.background = ReadImage (e, A::background);
    if (Has (e, A::backgroundBounds))
        p.backgroundRect = Rect (e, A::backgroundBounds);
    // The flag is needed beside the colour because a colour value alone cannot tell "not given"
    // from a colour that was really written. The creator looks at the flag and leaves the label's
    // own background alone when it is false.
    p.hasBackgroundColour = Has (e, SkinAttribute::backgroundColor);
    p.backgroundColour = Colour (e, SkinAttribute::backgroundColor);
    p.hasGroupLines = Has (e, A::groupLinesColor);
    // The colour is what switches the group lines on. A width or direction written without a
    // colour is not read, and the creator then never sets up the lines.
    if (p.hasGroupLines)
    {
        p.groupLinesPointUp = Skin_ReadBoolean (e, A::groupLinesPointUp);
        p.groupLinesWidth = Real (e, A::groupLinesWidth);
    }
    p.groupLinesColour = Colour (e, A::groupLinesColor);
}

// No orientation is read, since CreateSequencerSlider always builds a vertical slider, and no
// value field either.
void ControlManager::Skin_ReadSequencerSlider (const Element* element)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;
    auto& p = m_sequencerSlider;

    p.present = true;
    p.sliderButton = ReadImage (e, A::sliderBtn);
    p.background = ReadImage (e, A::background);
    ReadKnobTravel (e, p);
    p.bounds = ControlBounds (e, A::controlWidth, A::controlHeight);
    p.label = LabelLook (e);
}

// No control size is read: the readout takes its size from the background image when it is built,
// so that picture also decides how large the control is.
void ControlManager::Skin_ReadBrekvoxReadout (const Element* element, READOUT_PROPS& p)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;

    p.present = true;
    p.background = ReadImage (e, A::background);
    p.field = FieldLook (e);
}

void ControlManager::Skin_ReadGenericToggleButton (const Element* element, TOGGLE_BTN_PROPS& p)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;

    p.present = true;
    p.imageOn = ReadImage (e, A::imageOn);
    p.imageOff = ReadImage (e, A::imageOff);
    p.imageModifierOn = ReadImage (e, A::imageModifierOn);
    p.imageModifierOff = ReadImage (e, A::imageModifierOff);
    p.width = Integer (e, A::controlWidth);
    p.height = Integer (e, A::controlHeight);
    // Must follow the reading of imageOn, which supplies the open sides. The Off image is drawn
    // with the same rectangle, so both pictures should have the same size when the skin leaves a
    // side at 0.
    p.imageRect = RectWithImageSize (e, A::imageRect, p.imageOn);
    p.modifierPosition = Point (e, A::positionModX, A::positionModY);
    p.fillColour = Colour (e, A::fillColor);
    // Tells a missing fill from a fill colour of any value; CreateGenericToggleButton fills the
    // background only when this is set.
    p.hasFill = Has (e, A::fillColor);

    auto& primary = p.primary;
    primary.font = Text (e, A::labelFont);
    primary.size = Real (e, A::labelFontSize);
    // All four states start from the normal colour and the next three lines replace those that
    // have an attribute. A skin that gives only the normal and the over colour thus gets its own
    // colour for over, with down and active looking like normal.
    primary.normal = primary.over = primary.down = primary.active = Colour (e, A::labelFontColor);
    primary.over = ColourOr (e, A::labelFontColorOver, primary.over);
    primary.down = ColourOr (e, A::labelFontColorDown, primary.down);
    primary.active = ColourOr (e, A::labelFontColorActive, primary.active);
    primary.rect = Rect (e, A::labelTextRect1);
    primary.justification = Integer (e, A::labelTextJustify1);

    // The second label has only a place and a justification; its font and colours are not read,
    // and the creator passes none for it.
    p.secondary.rect = Rect (e, A::labelTextRect2);
    p.secondary.justification = Integer (e, A::labelTextJustify2);

    // The on and off legends bring their own text and font from the skin, while the primary
    // label's text comes from the caller of the creator. Only the normal colour is filled, as that
    // is the one colour the creator hands over.
    const auto readLegend = [&e] (TOGGLE_BTN_PROPS::LABEL& label, juce::StringRef rect, juce::StringRef justification,
                                  juce::StringRef font, juce::StringRef size, juce::StringRef colour,
                                  juce::StringRef text)
    {
        label.rect = Rect (e, rect);
        label.justification = Integer (e, justification);
        label.font = Text (e, font);
        label.size = Real (e, size);
        label.normal = Colour (e, colour);
        label.text = Text (e, text);
    };
    readLegend (p.onLabel, A::onLabelRect, A::onLabelJustify, A::onLabelFont, A::onLabelFontSize, A::onLabelFontColor,
                A::onLabelText);
    readLegend (p.offLabel, A::offLabelRect, A::offLabelJustify, A::offLabelFont, A::offLabelFontSize,
                A::offLabelFontColor, A::offLabelText);
}

void ControlManager::Skin_ReadTriStateSlider (const Element* element, TRISTATE_SLIDER_PROPS& p)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;

    // The mark of a filled record is named read here, not present; CreateMultiStateSlider tests
    // this one.
    p.read = true;
    p.vertical = Vertical (e);
    p.background = ReadImage (e, A::background);
    p.knob = ReadImage (e, A::knob);
    p.knobModOn = ReadImage (e, A::knobModOn);
    p.knobModOff = ReadImage (e, A::knobModOff);
    ReadKnobTravel (e, p);
    // Without the attributes both ends are -1, a value distinct from a written position of 0. The
    // creator passes it on unchanged.
    p.trackMinPosition = Skin_ReadInteger (e, A::trackMinPosition, -1);
    p.trackMaxPosition = Skin_ReadInteger (e, A::trackMaxPosition, -1);
    p.knobCenter = Skin_ReadPoint (e, A::knobCenter);
    p.bounds = ControlBounds (e, A::controlWidth, A::controlHeight);
    p.labelFont = Text (e, A::labelFont);
    // Naming a font is what turns the label on. Without one the other label attributes are not
    // read, even if written, and the creator skips the label and its text.
    p.hasLabel = p.labelFont.isNotEmpty();
    if (p.hasLabel)
    {
        p.labelRect = Rect (e, A::labelTextRect);
        p.labelColour = Colour (e, A::labelFontColor);
        p.labelSize = Real (e, A::labelFontSize);
        p.labelJustification = Integer (e, A::labelTextJustify);
    }
    p.subLabelFont = Text (e, A::sublabelFont);
    // The sub-labels follow the same rule by their own font, so a slider can have them without a
    // main label.
    p.hasSubLabels = p.subLabelFont.isNotEmpty();
    if (p.hasSubLabels)
    {
        p.subLabelRect = Rect (e, A::sublabelTextRect);
        p.subLabelColour = Colour (e, A::sublabelFontColor);
        p.subLabelColourOver = Colour (e, A::sublabelFontColorOver);
        p.subLabelSize = Real (e, A::sublabelFontSize);
        p.subLabelJustification = Integer (e, A::sublabelTextJustify);
        // The vertical distance from one sub-label to the next; the skin gives a single rectangle
        // and the creator shifts it down by this much per position.
        p.subLabelOffset = Integer (e, A::sublabelOffset);
    }
}

void ControlManager::Skin_ReadPaintedButton (const Element* element, PAINTED_BTN_PROPS& p)
{
    // Cleared before the null test, so after a call with no element or no skin the record holds
    // defaults. The other readers leave the record untouched in that case.
    p = {};
    if (element == nullptr || m_skin == nullptr)
        return;
    SkinReading::PaintedButton (*m_skin, *element, p);
}

void ControlManager::Skin_ReadDipSwitch (const Element* element, DIP_SWITCH_PROPS& p)
{
    if (element == nullptr || m_skin == nullptr)
        return;
    const auto& e = *element;

    p.present = true;
    p.imageOn = ReadImage (e, A::imageOn);
    p.imageOff = ReadImage (e, A::imageOff);
    // Width and height have to be in place before readLabel runs further down, because it uses
    // them for the open sides of the label rectangles.
    p.width = Integer (e, A::controlWidth);
    p.height = Integer (e, A::controlHeight);
    p.buttonPosition = Point (e, A::positionBtnX, A::positionBtnY);
    p.labelFont = Text (e, A::labelFont);
    p.labelSize = Real (e, A::labelFontSize);
    p.labelColour = Colour (e, A::labelFontColor);

    // A label is read only with its rectangle; a zero width or height takes the control's.
    const auto readLabel = [&e, &p] (juce::StringRef rectAttribute, juce::StringRef justificationAttribute,
                                     juce::StringRef textAttribute, juce::Rectangle<int>& rect, int& justification,
                                     juce::String& text)
    {
        // Without the rectangle nothing of this label is touched, so its text is not shown merely
        // because the skin writes one. With a control of 40 by 60, a rectangle of width 0 and
        // height 20 becomes 40 by 20.
        if (! Has (e, rectAttribute))
            return;
        rect = Rect (e, rectAttribute);
        if (rect.getWidth() == 0)
            rect.setWidth (p.width);
        if (rect.getHeight() == 0)
            rect.setHeight (p.height);
        justification = Integer (e, justificationAttribute);
        text = Text (e, textAttribute);
    };
    readLabel (A::labelTextRectOff, A::labelTextJustifyOff, A::labelOff, p.offRect, p.offJustification, p.offText);
    readLabel (A::labelTextRectOn, A::labelTextJustifyOn, A::labelOn, p.onRect, p.onJustification, p.onText);
}

//==============================================================================
std::unique_ptr<QORLabelComponent> ControlManager::CreateQORLabel (const juce::String& text) const
{
    // The stock label is only the generic one built from the record that ReadSkinComponents
    // filled.
    return CreateGenericQORLabel (m_label, text);
}

// Builds a label of which the text is known only now. The same font lookup, file name and height,
// serves to measure the text, so the width fits what is drawn. Returns null if the record was
// never filled or there is no skin.
std::unique_ptr<QORLabelComponent> ControlManager::CreateGenericQORLabel (const LABEL_PROPS& p,
                                                                          const juce::String& text) const
{
    if (! p.present || m_skin == nullptr)
        return nullptr;

    // A size left open takes the background image's, else fits the text.
    const auto font = FontOf (p.font, p.size);
    int width = p.bounds.getWidth();
    // With no background image, a text 83 pixels wide gives a width of 87, the 4 extra pixels
    // being a margin. The image wins when there is one, even if the text is wider; the horizontal
    // scale set below then limits the squeezing.
    if (width == 0)
        width = p.background.isValid() ? p.background.getWidth() : font.getStringWidth (text) + 4;
    int height = p.bounds.getHeight();
    // A font size of 14 gives a height of 18. The size is rounded to the nearest whole number, and
    // in the default rounding mode a half goes to the even side: 12.5 becomes 12 and the height
    // 16.
    if (height == 0)
        height = p.background.isValid() ? p.background.getHeight() : static_cast<int> (std::nearbyint (p.size)) + 4;

    auto label = std::make_unique<QORLabelComponent> (m_skin, p.bounds.getX(), p.bounds.getY(), width, height, text,
                                                      text, p.font, p.size, p.colour, p.justification);
    label->setMinimumHorizontalScale (static_cast<float> (p.minHorzScale));
    if (p.background.isValid())
        label->SetBackgroundImage (p.background, p.backgroundRect);
    if (p.hasBackgroundColour)
        label->setColour (juce::Label::backgroundColourId, juce::Colour (p.backgroundColour));
    if (p.hasGroupLines)
        label->SetGroupLines (true, p.groupLinesPointUp, p.groupLinesColour, p.groupLinesWidth);
    return label;
}

std::unique_ptr<BrekvoxReadout> ControlManager::CreateSequencerReadout() const
{
    return CreateGenericBrekvoxReadout (m_sequencerReadout);
}

// The font is a local and its address is valid only during this call. The editor may be absent,
// hence the test. Its restriction is by character and by length, 100 at most, not by form: "1-2.3"
// can be typed, so whoever reads the text must still parse and check it.
std::unique_ptr<BrekvoxReadout> ControlManager::CreateGenericBrekvoxReadout (const READOUT_PROPS& p) const
{
    if (! p.present || m_skin == nullptr)
        return nullptr;

    const auto font = FontOf (p.field.font, p.field.size);
    auto readout = std::make_unique<BrekvoxReadout> (0, 0, p.background.getWidth(), p.background.getHeight(),
                                                     juce::String(), p.background, &font, p.field.size, p.field.colour,
                                                     p.field.justification, p.field.rect);
    // Typing is limited to what a number of the sequencer can hold.
    if (auto* editor = readout->GetTextEditor())
        editor->setInputRestrictions (100, "0123456789.-");
    return readout;
}

namespace
{
    // Both sides must be positive, so a rectangle of 30 by 0 counts as no label at all. The
    // creators use this to skip optional texts, which spares them a font lookup with an empty
    // record.
    bool HasSize (const juce::Rectangle<int>& r)
    {
        return r.getWidth() > 0 && r.getHeight() > 0;
    }
} // namespace

// Builds the button from a record the caller read with Skin_ReadGenericToggleButton. The primary
// label is always set; second label, legends, fill and modifier are added only if the record or
// the caller asks for them. Images go in with Off before On, and both have the same type, so
// swapping them would compile.
std::unique_ptr<QORToggleButton> ControlManager::CreateGenericToggleButton (bool hasModifier,
                                                                            bool wantsKeyboardFocus,
                                                                            const juce::String& text,
                                                                            const TOGGLE_BTN_PROPS& p) const
{
    if (! p.present || m_skin == nullptr)
        return nullptr;

    juce::Rectangle<int> bounds (0, 0, p.width, p.height);
    auto toggle = std::make_unique<QORToggleButton> (bounds, p.imageRect, p.imageOff, p.imageOn);
    const auto& primary = p.primary;
    const auto font = FontOf (primary.font, primary.size);
    toggle->SetLabelInfo (primary.rect, primary.justification, &font, primary.normal, primary.size, text);
    // SetLabelInfo takes just the normal colour; the colours for the other states follow
    // separately here.
    toggle->SetTextColours (primary.normal, primary.over, primary.down, primary.active);
    if (HasSize (p.secondary.rect))
        toggle->SetSecondaryLabelPosition (p.secondary.rect, p.secondary.justification);
    if (HasSize (p.onLabel.rect))
    {
        const auto& on = p.onLabel;
        const auto onFont = FontOf (on.font, on.size);
        toggle->SetOnLabel (on.rect, on.justification, &onFont, on.normal, on.size, on.text);
    }
    if (HasSize (p.offLabel.rect))
    {
        const auto& off = p.offLabel;
        const auto offFont = FontOf (off.font, off.size);
        toggle->SetOffLabel (off.rect, off.justification, &offFont, off.normal, off.size, off.text);
    }
    if (p.hasFill)
        toggle->FillBackground (true, p.fillColour);
    // Decided by the caller and not by the skin, so one record can serve buttons with and without
    // a modifier.
    if (hasModifier)
    {
        toggle->SetModifierImage (p.modifierPosition.x, p.modifierPosition.y, p.imageModifierOff, p.imageModifierOn);
        toggle->SetHasModifier (true);
    }
    toggle->AllowKeyboardToggle (true, true, true);
    // Keyboard toggling is enabled in every case, but a button that does not want the focus does
    // not take it by click or Tab, and key presses go to the focused component first.
    toggle->setWantsKeyboardFocus (wantsKeyboardFocus);
    return toggle;
}

// Despite the push button record, the result is a QORToggleButton, built with the constructor that
// takes a position for the image in place of a rectangle. Nothing here limits it to a single push;
// that is up to the user of the button.
std::unique_ptr<QORToggleButton>
ControlManager::CreateOneShotPushButton (bool hasModifier, bool wantsKeyboardFocus, const juce::String& text) const
{
    const auto& p = m_pushButton;
    if (! p.present || m_skin == nullptr)
        return nullptr;

    juce::Rectangle<int> bounds (0, 0, p.width, p.height);
    auto button =
        std::make_unique<QORToggleButton> (bounds, p.buttonPosition.x, p.buttonPosition.y, p.imageOff, p.imageOn);
    const auto font = FontOf (p.label.font, p.label.size);
    button->SetLabelInfo (p.label.rect, p.label.justification, &font, p.label.colour, p.label.size, text);
    if (hasModifier)
    {
        button->SetModifierImage (p.modifierPosition.x, p.modifierPosition.y, p.imageModifierOff, p.imageModifierOn);
        button->SetHasModifier (true);
    }
    button->AllowKeyboardToggle (true, true, true);
    button->setWantsKeyboardFocus (wantsKeyboardFocus);
    return button;
}

std::unique_ptr<QORSliderComponent> ControlManager::CreateMixerSlider (const juce::String& text, bool hasModifier) const
{
    return CreateGenericMixerSlider (m_mixerSlider, text, hasModifier);
}

// Builds the slider in steps: pictures and travel first, then label and value field if the skin
// describes them, then the caller's text and modifier state.
std::unique_ptr<QORSliderComponent>
ControlManager::CreateGenericMixerSlider (const SLIDER_PROPS& p, const juce::String& text, bool hasModifier) const
{
    if (! p.present || m_skin == nullptr)
        return nullptr;

    // The knob picture fills both knob arguments, so the two look alike.
    auto slider = std::make_unique<QORSliderComponent> (
        p.bounds, p.boundsNoUnits, p.backgroundPosition.x, p.backgroundPosition.y, p.knobPosition.x, p.knobPosition.y,
        p.knobMinPosition, p.knobMaxPosition, p.text, p.vertical, p.background, p.knob, p.knob);
    // The modifier pictures get the background's position, so they line up with it and must be
    // drawn to the same origin in the skin.
    slider->SetModifierImage (p.backgroundPosition.x, p.backgroundPosition.y, p.backgroundModifier,
                              p.backgroundModifierOn);
    // A font size of 0 stands for no label. Comparing a float exactly is fine here, as the value
    // is stored as read and never computed.
    if (p.label.size != 0.0f)
    {
        const auto font = FontOf (p.label.font, p.label.size);
        slider->SetLabelInfo (p.label.rect, p.label.justification, &font, p.label.colour, p.label.size);
    }
    // The same test for the value field: with a size of 0 the slider gets no readout, and its
    // field background and colours are not passed on either.
    if (p.field.size != 0.0f)
    {
        const auto font = FontOf (p.field.font, p.field.size);
        slider->SetReadoutInfo (p.fieldBounds, p.fieldBackground, &font, p.field.size, p.field.colour,
                                p.field.justification, p.field.rect);
        slider->SetReadoutFontColors (p.field.colour, p.fieldColourOver);
    }
    slider->SetLabelText (text);
    slider->SetHasModifier (hasModifier);
    return slider;
}

std::unique_ptr<QORRotaryKnob> ControlManager::CreateRotaryKnob (const juce::String& text,
                                                                 bool hasModifier,
                                                                 bool wantsKeyboardFocus,
                                                                 bool hasGlobalMixButton,
                                                                 juce::uint16 globalMixParameter) const
{
    return CreateGenericRotaryKnob (m_knob, text, hasModifier, wantsKeyboardFocus, hasGlobalMixButton,
                                    globalMixParameter);
}

// Unlike the mixer slider, label and readout are set up without testing their font size, so a knob
// widget should describe both.
std::unique_ptr<QORRotaryKnob> ControlManager::CreateGenericRotaryKnob (const ROTARY_KNOB_PROPS& p,
                                                                        const juce::String& text,
                                                                        bool hasModifier,
                                                                        bool wantsKeyboardFocus,
                                                                        bool hasGlobalMixButton,
                                                                        juce::uint16 globalMixParameter) const
{
    if (! p.present || m_skin == nullptr)
        return nullptr;

    auto knob = std::make_unique<QORRotaryKnob> (p.bounds, p.knobBase, p.knobBaseRect, p.knobTop, p.knobTopRect);
    // This setter gets the On background first, while the sliders and buttons above pass the On
    // picture second.
    knob->SetModifierImage (p.backgroundModifierOn, p.backgroundModifier, p.knobTopModifier, p.modifierRect);
    const auto labelFont = FontOf (p.label.font, p.label.size);
    knob->SetLabelInfo (p.label.rect, p.label.justification, &labelFont, p.label.colour, p.label.size);
    const auto fieldFont = FontOf (p.field.font, p.field.size);
    knob->SetReadoutInfo (p.fieldBounds, p.fieldBackground, &fieldFont, p.field.size, p.field.colour,
                          p.field.justification, p.field.rect, p.fieldMinHorzScale);
    knob->SetReadoutFontColors (p.field.colour, p.fieldColourOver);
    knob->SetBackgroundImage (p.background, p.backgroundRect);
    knob->SetLabelText (text);
    knob->SetHasModifier (hasModifier);
    knob->setWantsKeyboardFocus (wantsKeyboardFocus);
    // The parameter number matters only with the button: without it, globalMixParameter is ignored
    // and the skin's pictures for it are not passed on.
    if (hasGlobalMixButton)
    {
        knob->SetGlobalMixParameter (globalMixParameter);
        knob->SetGlobalMixButtonInfo (p.globalMixUp, p.globalMixDown, p.globalMixOver, p.globalMixRect);
        knob->ShowGlobalMixButton (true);
    }
    return knob;
}

std::unique_ptr<QORMeterComponent> ControlManager::CreateMeter (const juce::String& text) const
{
    return CreateGenericMeter (m_meter, text);
}

// Builds the meter from its pictures and size; the label needs both a text from the caller and a
// rectangle with a size from the skin.
std::unique_ptr<QORMeterComponent> ControlManager::CreateGenericMeter (const METER_PROPS& p,
                                                                       const juce::String& text) const
{
    if (! p.present || m_skin == nullptr)
        return nullptr;

    auto meter = std::make_unique<QORMeterComponent> (p.bounds, p.imagePosition.x, p.imagePosition.y, p.imageOn,
                                                      p.imageOff, p.vertical);
    if (text.isNotEmpty())
    {
        if (HasSize (p.label.rect))
        {
            const auto font = FontOf (p.label.font, p.label.size);
            meter->SetLabelInfo (p.label.rect, p.label.justification, &font, p.label.colour, p.label.size);
            meter->SetLabelText (text);
        }
        // The number comes straight from the skin, so it is checked before the cast, and one
        // outside the range gives a rightward meter. The test relies on DIRECTION_RIGHTWARDS being
        // the lowest and DIRECTION_UPWARDS the highest enumerator; a new direction must lie
        // between them or the bounds must change.
        const bool known = p.direction >= QORMeterComponent::DIRECTION_RIGHTWARDS
                           && p.direction <= QORMeterComponent::DIRECTION_UPWARDS;
        meter->SetDrawingDirection (known ? static_cast<QORMeterComponent::DIRECTION> (p.direction)
                                          : QORMeterComponent::DIRECTION_RIGHTWARDS);
    }
    return meter;
}

std::unique_ptr<QORSliderComponent> ControlManager::CreateSequencerSlider (const juce::String& text) const
{
    const auto& p = m_sequencerSlider;
    if (! p.present || m_skin == nullptr)
        return nullptr;

    // The slider class takes two sizes and two knob pictures; this widget has one of each, so they
    // are passed twice. The literal true makes it vertical.
    auto slider = std::make_unique<QORSliderComponent> (
        p.bounds, p.bounds, p.backgroundPosition.x, p.backgroundPosition.y, p.knobPosition.x, p.knobPosition.y,
        p.knobMinPosition, p.knobMaxPosition, p.text, true, p.background, p.sliderButton, p.sliderButton);
    const auto font = FontOf (p.label.font, p.label.size);
    slider->SetLabelInfo (p.label.rect, p.label.justification, &font, p.label.colour, p.label.size);
    slider->SetLabelText (text);
    return slider;
}

// The number of positions comes from the caller and affects only how many sub-labels are made
// here. Main label and sub-labels are independent, and without a label font the text is dropped.
std::unique_ptr<TriStateSlider> ControlManager::CreateMultiStateSlider (const TRISTATE_SLIDER_PROPS& p,
                                                                        const juce::String& text,
                                                                        bool hasModifier,
                                                                        int positions) const
{
    if (! p.read || m_skin == nullptr)
        return nullptr;

    auto slider = std::make_unique<TriStateSlider> (p.bounds, p.backgroundPosition.x, p.backgroundPosition.y,
                                                    p.knobPosition.x, p.knobPosition.y, p.knobMinPosition,
                                                    p.knobMaxPosition, p.text, p.vertical, p.background, p.knob);
    if (p.hasLabel)
    {
        const auto font = FontOf (p.labelFont, p.labelSize);
        slider->SetLabelInfo (p.labelRect, p.labelJustification, &font, p.labelColour, p.labelSize);
        slider->SetLabelText (text);
    }
    if (p.hasSubLabels)
    {
        const auto font = FontOf (p.subLabelFont, p.subLabelSize);
        // Stops at the smaller of the two counts so that no index reaches maxSubLabels; zero or
        // fewer positions make none. With a rectangle at y 10 and an offset of 14, the first three
        // labels sit at y 10, 24 and 38.
        for (int index = 0; index < juce::jmin (positions, TriStateSlider::maxSubLabels); ++index)
            slider->CreateSubLabel (index, p.subLabelRect.translated (0, index * p.subLabelOffset), font,
                                    p.subLabelSize, p.subLabelColour, p.subLabelColourOver, p.subLabelJustification);
    }
    slider->SetButtonIndicatorOffset (p.knobCenter.x, p.knobCenter.y);
    slider->SetModifierKnob (p.knobModOff, p.knobModOn);
    slider->SetHasModifier (hasModifier);
    // Passes -1 for an end that the skin left out, as set by the reader.
    slider->SetTrackPixelExtents (p.trackMinPosition, p.trackMaxPosition);
    return slider;
}

std::unique_ptr<QORPaintedButton> ControlManager::CreatePaintedButton (bool wantsKeyboardFocus,
                                                                       const PAINTED_BTN_PROPS& props) const
{
    // No test of m_skin here, as the button is built from the record alone, without a font or
    // image lookup through this object.
    if (! props.present)
        return nullptr;
    return SkinReading::BuildPaintedButton (props, wantsKeyboardFocus);
}

// Off is the primary label and On the secondary one, so the two must not be swapped. Both share
// one font and colour, and their texts come from the skin, which is why this creator takes no
// text.
std::unique_ptr<QORToggleButton> ControlManager::CreateDipSwitch (const DIP_SWITCH_PROPS& p) const
{
    if (! p.present || m_skin == nullptr)
        return nullptr;

    juce::Rectangle<int> bounds (0, 0, p.width, p.height);
    auto toggle =
        std::make_unique<QORToggleButton> (bounds, p.buttonPosition.x, p.buttonPosition.y, p.imageOff, p.imageOn);
    const auto font = FontOf (p.labelFont, p.labelSize);
    toggle->SetLabelInfo (p.offRect, p.offJustification, &font, p.labelColour, p.labelSize, p.offText);
    toggle->SetSecondaryLabelPosition (p.onRect, p.onJustification);
    toggle->SetSecondaryLabelText (p.onText);
    toggle->AllowKeyboardToggle (true, true, true);
    // Always set, with no choice for the caller, so that the switch can be reached and toggled
    // from the keyboard.
    toggle->setWantsKeyboardFocus (true);
    return toggle;
}
