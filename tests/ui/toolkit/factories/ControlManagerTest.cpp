/*
 * Checks how ControlManager turns the attributes of a skin widget element into property structs,
 * and how two of its create methods build components from properties read earlier. Most tests
 * parse a small element, pass it to one reader and compare the filled struct, so the expected
 * values record the rules for absent, zero and fallback attributes. Some readers fill a struct the
 * caller passes in; others fill properties the manager keeps and hands out through getters. The
 * shared fixture loads a skin with four plain pictures first, because picture names in the
 * elements are resolved against that loaded skin.
 */
#include "ui/toolkit/factories/ControlManager.h"
#include "support/gui/TestSkin.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    // Wraps the attribute text in a single Widget tag, so callers write plain XML attributes and
    // escape the quotes themselves. Malformed text makes parseXML return null, which the jassert
    // reports in debug builds only. The caller owns the result. Many tests call get() on the
    // temporary inside the reader call, which is valid because the element lives until the end of
    // that full expression; a pointer kept for a later statement would dangle.
    std::unique_ptr<juce::XmlElement> Element (const juce::String& attributes)
    {
        auto element = juce::parseXML ("<Widget " + attributes + "/>");
        jassert (element != nullptr);
        return element;
    }

    // Gives each test a freshly loaded skin and a manager that has already read it. The
    // constructor registers pictures and widgets, and SetUp loads them, so anything a test expects
    // in this skin has to be added in the constructor. Tests that need a different generic section
    // build their own TestSkin.
    struct Readers : ::testing::Test
    {
        Readers()
        {
            // The four pictures differ in both width and height, so a test can tell from one
            // measurement which picture a reader loaded: 20x30, 40x44, 10x20 and 12x22. Changing a
            // size here changes the expected rectangles in many tests below.
            skin.AddImage ("knob.png", 20, 30, [] (juce::Graphics& g) { g.fillAll (juce::Colours::red); });
            skin.AddImage ("base.png", 40, 44, [] (juce::Graphics& g) { g.fillAll (juce::Colours::green); });
            skin.AddImage ("on.png", 10, 20, [] (juce::Graphics& g) { g.fillAll (juce::Colours::blue); });
            skin.AddImage ("off.png", 12, 22, [] (juce::Graphics& g) { g.fillAll (juce::Colours::grey); });

            // The description tree owns the child elements, so these are plain pointers that need
            // no deletion. The label is given a position and a font but no width or height, which
            // is the case the label creation test relies on.
            auto* section = skin.Description().createNewChildElement (SkinSection::GenericControls);
            auto* label = section->createNewChildElement (SkinElement::Widget);
            label->setAttribute (SkinAttribute::name, SkinControlWidget::label);
            label->setAttribute ("positionX", 3);
            label->setAttribute ("positionY", 4);
            label->setAttribute ("labelFont", SkinAsset::sansFont);
            label->setAttribute ("labelFontSize", 16);

            // No control size is set here, so the created readout has to find its size elsewhere;
            // the last test expects the 40x44 of base.png.
            auto* readout = section->createNewChildElement (SkinElement::Widget);
            readout->setAttribute (SkinAttribute::name, SkinControlWidget::sequencer_readout);
            readout->setAttribute ("background", "base.png");
            readout->setAttribute ("fieldTextRect", "2,3,30,10");
            readout->setAttribute ("fieldFontSize", 11);
        }

        void SetUp() override
        {
            // The load has to succeed before the manager reads from the engine. The check sits in
            // SetUp because a fatal gtest assertion cannot be used in a constructor, and a failure
            // here also keeps the test body from running.
            ASSERT_TRUE (skin.Load().wasOk());
            manager.ReadSkinComponents (&skin.Engine());
        }

        // Members are destroyed in reverse order, so the manager, which was handed a pointer to
        // this skin's engine, goes before the skin does. Keep this order.
        TestGui::TestSkin skin;
        ControlManager manager;
    };
} // namespace

// Puts one widget of each listed name into a single section and lets ReadSkinComponents route them
// to their readers. Every widget carries the same two attributes, so a property struct that still
// has its default value points to a name that was not dispatched.
TEST_F (Readers, TheGenericSectionIsDispatchedByWidgetName)
{
    // A separate skin is needed because the fixture's own is already loaded with a different
    // generic section. The widgets are added before Load, as in the fixture.
    TestGui::TestSkin withSection;
    auto* section = withSection.Description().createNewChildElement (SkinSection::GenericControls);
    const char* const names[] = { "DropDownMenu",     "pushButton",        "tab",    "slider", "knob", "meter", "label",
                                  "sequencer_slider", "sequencer_readout", "toggle", "Slider" };
    for (const auto* name : names)
    {
        auto* widget = section->createNewChildElement (SkinElement::Widget);
        widget->setAttribute (SkinAttribute::name, name);
        widget->setAttribute ("controlWidth", 7);
        widget->setAttribute ("fieldFontSize", 9);
    }
    ASSERT_TRUE (withSection.Load().wasOk());

    ControlManager reader;
    reader.ReadSkinComponents (&withSection.Engine());
    // The drop-down and the sequencer readout are recognised by the font size 9, the widgets with
    // a control size by the width 7, and the label by its present flag.
    EXPECT_EQ (reader.GetDropDownExProps().fieldSize, 9.0f);
    EXPECT_TRUE (reader.GetPushButtonProps().present);
    EXPECT_EQ (reader.GetPushButtonProps().width, 7);
    EXPECT_EQ (reader.GetPageTabProps().bounds.getWidth(), 7);
    EXPECT_EQ (reader.GetMixerSliderProps().bounds.getWidth(), 7);
    EXPECT_EQ (reader.GetRotaryKnobProps().bounds.getWidth(), 7);
    EXPECT_EQ (reader.GetMeterProps().bounds.getWidth(), 7);
    EXPECT_TRUE (reader.GetLabelProps().present);
    EXPECT_EQ (reader.GetSequencerSliderProps().bounds.getWidth(), 7);
    EXPECT_EQ (reader.GetSequencerReadoutProps().field.size, 9.0f);
}

// With a null engine the slider, tri-state slider, toggle and DIP switch readers leave their
// structs marked as unread, even though the element is valid. The label reader still works, so its
// result must not depend on an engine being set.
TEST (ControlManager, WithoutAnEngineOnlyTheLabelIsRead)
{
    ControlManager reader;
    reader.ReadSkinComponents (nullptr);
    // Both width attributes are given because the readers use different names: sliders take
    // controlWidth, while the label test further down sets its size through width.
    const auto element = Element ("controlWidth=\"5\" width=\"5\"");

    SLIDER_PROPS slider;
    reader.Skin_ReadMixerSlider (element.get(), slider);
    EXPECT_FALSE (slider.present);
    TRISTATE_SLIDER_PROPS triState;
    reader.Skin_ReadTriStateSlider (element.get(), triState);
    EXPECT_FALSE (triState.read);
    TOGGLE_BTN_PROPS toggle;
    reader.Skin_ReadGenericToggleButton (element.get(), toggle);
    EXPECT_FALSE (toggle.present);
    DIP_SWITCH_PROPS dip;
    reader.Skin_ReadDipSwitch (element.get(), dip);
    EXPECT_FALSE (dip.present);

    LABEL_PROPS label;
    reader.Skin_ReadLabel (element.get(), label);
    EXPECT_TRUE (label.present);
    EXPECT_EQ (label.bounds.getWidth(), 5);
    // A null element leaves the label struct as it was, so the width of 5 from the previous read
    // survives. Skin_ReadPaintedButton behaves differently and resets its struct on null.
    reader.Skin_ReadLabel (nullptr, label);
    EXPECT_EQ (label.bounds.getWidth(), 5);
}

// Runs the same orientation values through both slider readers, which have to agree. The letter V
// in either case means vertical, and so does a missing attribute. Anything else is horizontal,
// including the whole word "vertical", so the comparison is with the single letter and not with a
// prefix.
TEST_F (Readers, SliderOrientationIsVerticalWhenAbsentEmptyOrV)
{
    struct Case
    {
        const char* attributes;
        bool vertical;
    } const cases[] = {
        { "", true },
        { "orientation=\"\"", true },
        { "orientation=\"V\"", true },
        { "orientation=\"v\"", true },
        { "orientation=\"h\"", false },
        { "orientation=\"vertical\"", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        const auto element = Element (c.attributes);
        // A new struct for each case keeps a value from the previous case from hiding an attribute
        // that was not read.
        SLIDER_PROPS slider;
        manager.Skin_ReadMixerSlider (element.get(), slider);
        EXPECT_TRUE (slider.present);
        EXPECT_EQ (slider.vertical, c.vertical);
        TRISTATE_SLIDER_PROPS triState;
        manager.Skin_ReadTriStateSlider (element.get(), triState);
        EXPECT_EQ (triState.vertical, c.vertical);
    }
}

// Covers the plain slider attributes in one element, then reads a second element into the same
// struct to check the over colour.
TEST_F (Readers, SliderReadsImagesPlacesAndFieldColours)
{
    SLIDER_PROPS slider;
    manager.Skin_ReadMixerSlider (
        Element ("knob=\"knob.png\" positionBackgroundX=\"3\" positionBackgroundY=\"4\" knobMinPosition=\"10\" "
                 "knobMaxPosition=\"90\" controlWidth=\"50\" controlHeight=\"120\" controlWidthNoUnits=\"40\" "
                 "labelTextRect=\"1,2,3,4\" labelFont=\"a.stf\" labelFontSize=\"11.5\" fieldPositionX=\"5\" "
                 "fieldPositionY=\"6\" fieldWidth=\"7\" fieldHeight=\"8\" fieldFontColor=\"FF112233\"")
            .get(),
        slider);
    // The width 20 belongs to knob.png, which shows that the name was resolved to a picture. No
    // background is named, so that image stays invalid although its position is still read.
    EXPECT_EQ (slider.knob.getWidth(), 20);
    EXPECT_FALSE (slider.background.isValid());
    EXPECT_EQ (slider.backgroundPosition, juce::Point<int> (3, 4));
    EXPECT_EQ (slider.knobMaxPosition, 90);
    EXPECT_EQ (slider.bounds, juce::Rectangle<int> (0, 0, 50, 120));
    // The height without units is absent from the element and becomes 0; it is not borrowed from
    // controlHeight, which is 120.
    EXPECT_EQ (slider.boundsNoUnits, juce::Rectangle<int> (0, 0, 40, 0));
    EXPECT_EQ (slider.label.rect, juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (slider.label.font, "a.stf");
    EXPECT_EQ (slider.label.size, 11.5f);
    EXPECT_EQ (slider.fieldBounds, juce::Rectangle<int> (5, 6, 7, 8));
    EXPECT_EQ (slider.fieldColourOver, 0xFF112233u); // absent: the field colour

    // The first read left the over colour equal to the field colour FF112233. This one gives the
    // over colour itself, which then wins over the fallback.
    manager.Skin_ReadMixerSlider (Element ("fieldFontColor=\"FF112233\" fieldFontColorOver=\"FFFFFFFF\"").get(),
                                  slider);
    EXPECT_EQ (slider.fieldColourOver, 0xFFFFFFFFu);
}

TEST_F (Readers, KnobRectanglesTakeTheImageSizeForZeroWidthOrHeight)
{
    struct Case
    {
        const char* attributes;
        juce::Rectangle<int> knobBaseRect, backgroundRect;
        // Expected value of fieldMinHorzScale, which is 1.0 unless fieldMinHorzScaling is given.
        // This differs from the label, whose scale defaults to 0.7.
        float minHorzScale;
    } const cases[] = {
        { "knobBase=\"base.png\" knobBaseRect=\"0,14,0,0\"", { 0, 14, 40, 44 }, {}, 1.0f },
        { "knobBase=\"base.png\" knobBaseRect=\"1,2,3,4\"", { 1, 2, 3, 4 }, {}, 1.0f },
        { "knobBaseRect=\"0,14,0,5\"", { 0, 14, 0, 5 }, {}, 1.0f }, // no image: nothing to take
        { "background=\"knob.png\" backgroundRect=\"2,2,0,0\" fieldMinHorzScaling=\"0.5\"",
          {},
          { 2, 2, 20, 30 },
          0.5f },
        { "background=\"knob.png\"", {}, {}, 1.0f }, // an absent background rectangle is not read
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        ROTARY_KNOB_PROPS knob;
        manager.Skin_ReadRotaryKnob (Element (c.attributes).get(), knob);
        EXPECT_TRUE (knob.present);
        EXPECT_EQ (knob.knobBaseRect, c.knobBaseRect);
        EXPECT_EQ (knob.backgroundRect, c.backgroundRect);
        EXPECT_EQ (knob.fieldMinHorzScale, c.minHorzScale);
    }
}

// The over colour is absent and so follows fieldFontColor. The global mix rectangle has zero sizes
// and takes 10x20 from on.png, its up image. The modifier rectangle has zero sizes too, but the
// element names no modifier picture, so it stays 1,1,0,0.
TEST_F (Readers, KnobFieldOverColourAndGlobalMixRectangle)
{
    ROTARY_KNOB_PROPS knob;
    manager.Skin_ReadRotaryKnob (Element ("fieldFontColor=\"FF010203\" globalMixImageUp=\"on.png\" "
                                          "globalMixRect=\"5,6,0,0\" modifierRect=\"1,1,0,0\"")
                                     .get(),
                                 knob);
    EXPECT_EQ (knob.fieldColourOver, 0xFF010203u);
    EXPECT_EQ (knob.globalMixRect, juce::Rectangle<int> (5, 6, 10, 20));
    EXPECT_EQ (knob.modifierRect, juce::Rectangle<int> (1, 1, 0, 0));
}

// The picture is scaled when imageWidth and imageHeight are both present, here from 10x20 to
// 8x248. With just one of them it keeps its own size; the missing side is not worked out from the
// aspect ratio.
TEST_F (Readers, MeterImagesAreRescaledOnlyWithBothSizes)
{
    struct Case
    {
        const char* sizes;
        int width, height;
    } const cases[] = {
        { "imageWidth=\"8\" imageHeight=\"248\"", 8, 248 },
        { "imageWidth=\"8\"", 10, 20 },
        { "imageHeight=\"248\"", 10, 20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sizes);
        METER_PROPS meter;
        manager.Skin_ReadMeter (Element (juce::String ("imageOn=\"on.png\" ") + c.sizes).get(), meter);
        EXPECT_EQ (meter.imageOn.getWidth(), c.width);
        EXPECT_EQ (meter.imageOn.getHeight(), c.height);
        EXPECT_FALSE (meter.imageOff.isValid());
    }
}

// A meter's label, field and unit looks are read when the matching text rectangle is present. The
// same look attributes are therefore read twice, first without the rectangles and then with them.
TEST_F (Readers, MeterTextLooksAreReadOnlyWithTheirRectangles)
{
    const juce::String looks = "vertical=\"1\" direction=\"3\" labelFont=\"l.stf\" labelFontSize=\"9\" "
                               "fieldFont=\"f.stf\" fieldFontColor=\"FF000001\" unitFont=\"u.stf\" "
                               "fieldPositionX=\"4\" fieldPositionY=\"5\"";
    METER_PROPS meter;
    manager.Skin_ReadMeter (Element (looks).get(), meter);
    EXPECT_TRUE (meter.vertical);
    EXPECT_EQ (meter.direction, 3);
    // Fonts and colours are in the element, yet they stay at their defaults because no text
    // rectangle accompanies them. The field position does not depend on a rectangle and is read
    // anyway, with 0 for the missing width and height.
    EXPECT_EQ (meter.label.font, "");
    EXPECT_EQ (meter.field.colour, 0u);
    EXPECT_EQ (meter.unit.font, "");
    EXPECT_EQ (meter.fieldBounds, juce::Rectangle<int> (4, 5, 0, 0));

    // The appended text begins with a space, which XML needs between two attributes; without it
    // the element would not parse.
    manager.Skin_ReadMeter (
        Element (looks + " labelTextRect=\"0,0,30,10\" fieldTextRect=\"0,10,30,10\" unitTextRect=\"0,20,30,10\"").get(),
        meter);
    EXPECT_EQ (meter.label.font, "l.stf");
    EXPECT_EQ (meter.label.size, 9.0f);
    EXPECT_EQ (meter.label.rect, juce::Rectangle<int> (0, 0, 30, 10));
    EXPECT_EQ (meter.field.colour, 0xFF000001u);
    EXPECT_EQ (meter.unit.font, "u.stf");
}

// Group lines depend on groupLinesColor: without that colour the direction and width attributes
// are ignored and keep their defaults, as the third case shows. The fourth case adds the colour
// and both values come through. A background colour is flagged in the same way, by being present.
TEST_F (Readers, LabelDefaultsAndFlags)
{
    struct Case
    {
        const char* attributes;
        // This is a double on purpose of the comparison: EXPECT_EQ is exact, and a scale stored as
        // a float 0.7 would not equal the double literal 0.7.
        double minHorzScale;
        bool hasBackgroundColour, hasGroupLines, pointUp;
        float groupLinesWidth;
    } const cases[] = {
        { "", 0.7, false, false, false, 0.0f },
        { "minHorzScale=\"1.0\" backgroundColor=\"FF000000\"", 1.0, true, false, false, 0.0f },
        { "groupLinesPointUp=\"true\" groupLinesWidth=\"2\"", 0.7, false, false, false, 0.0f },
        { "groupLinesColor=\"FFFFFFFF\" groupLinesPointUp=\"true\" groupLinesWidth=\"2\"", 0.7, false, true, true,
          2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        LABEL_PROPS label;
        manager.Skin_ReadLabel (Element (c.attributes).get(), label);
        EXPECT_TRUE (label.present);
        EXPECT_EQ (label.minHorzScale, c.minHorzScale);
        EXPECT_EQ (label.hasBackgroundColour, c.hasBackgroundColour);
        EXPECT_EQ (label.hasGroupLines, c.hasGroupLines);
        EXPECT_EQ (label.groupLinesPointUp, c.pointUp);
        EXPECT_EQ (label.groupLinesWidth, c.groupLinesWidth);
    }

    LABEL_PROPS label;
    manager.Skin_ReadLabel (Element ("positionX=\"1\" positionY=\"2\" width=\"41\" height=\"20\" labelFont=\"s.stf\" "
                                     "labelFontColor=\"FFFF0000\" labelFontSize=\"16\" labelTextJustify=\"36\"")
                                .get(),
                            label);
    EXPECT_EQ (label.bounds, juce::Rectangle<int> (1, 2, 41, 20));
    EXPECT_EQ (label.font, "s.stf");
    EXPECT_EQ (label.colour, 0xFFFF0000u);
    EXPECT_EQ (label.size, 16.0f);
    EXPECT_EQ (label.justification, 36);
}

// Over, down and active each fall back to the normal colour on their own. In the third case over
// and active are given, so only down becomes FF000010. The fallback does not run the other way: a
// down colour alone leaves normal, over and active at 0.
TEST_F (Readers, ToggleLabelColoursFollowTheNormalColourUnlessGiven)
{
    struct Case
    {
        const char* attributes;
        juce::uint32 normal, over, down, active;
    } const cases[] = {
        { "", 0, 0, 0, 0 },
        { "labelFontColor=\"FF000010\"", 0xFF000010, 0xFF000010, 0xFF000010, 0xFF000010 },
        { "labelFontColor=\"FF000010\" labelFontColorOver=\"FF000020\" labelFontColorActive=\"FF000040\"", 0xFF000010,
          0xFF000020, 0xFF000010, 0xFF000040 },
        { "labelFontColorDown=\"FF000030\"", 0, 0, 0xFF000030, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        TOGGLE_BTN_PROPS toggle;
        manager.Skin_ReadGenericToggleButton (Element (c.attributes).get(), toggle);
        EXPECT_TRUE (toggle.present);
        EXPECT_EQ (toggle.primary.normal, c.normal);
        EXPECT_EQ (toggle.primary.over, c.over);
        EXPECT_EQ (toggle.primary.down, c.down);
        EXPECT_EQ (toggle.primary.active, c.active);
    }
}

TEST_F (Readers, ToggleReadsImagesFillAndItsFourLabels)
{
    TOGGLE_BTN_PROPS toggle;
    // Checked before anything is read, so 12 is the default of the struct itself and not a result
    // of the reader.
    EXPECT_EQ (toggle.primary.size, 12.0f);
    manager.Skin_ReadGenericToggleButton (
        Element ("imageOn=\"on.png\" imageOff=\"off.png\" imageRect=\"2,3,0,0\" controlWidth=\"30\" "
                 "controlHeight=\"40\" positionModX=\"1\" positionModY=\"2\" fillColor=\"FF00FF00\" "
                 "labelFont=\"p.stf\" labelFontSize=\"10\" labelTextRect1=\"0,0,30,10\" labelTextJustify1=\"36\" "
                 "labelTextRect2=\"0,10,30,10\" labelTextJustify2=\"33\" onLabelRect=\"0,20,30,10\" "
                 "onLabelText=\"ON\" onLabelFontColor=\"FFFFFFFF\" onLabelFontSize=\"8\" offLabelText=\"OFF\" "
                 "offLabelJustify=\"34\"")
            .get(),
        toggle);
    // The widths 10 and 12 tell the on picture from the off picture, so swapped images would be
    // noticed.
    EXPECT_EQ (toggle.imageOn.getWidth(), 10);
    EXPECT_EQ (toggle.imageOff.getWidth(), 12);
    EXPECT_FALSE (toggle.imageModifierOn.isValid());
    EXPECT_EQ (toggle.imageRect, juce::Rectangle<int> (2, 3, 10, 20)); // the on image's size
    EXPECT_EQ (toggle.width, 30);
    EXPECT_EQ (toggle.modifierPosition, juce::Point<int> (1, 2));
    EXPECT_TRUE (toggle.hasFill);
    EXPECT_EQ (toggle.fillColour, 0xFF00FF00u);
    EXPECT_EQ (toggle.primary.font, "p.stf");
    EXPECT_EQ (toggle.primary.size, 10.0f);
    EXPECT_EQ (toggle.primary.rect, juce::Rectangle<int> (0, 0, 30, 10));
    // The primary and secondary labels take their rectangles and justification from attributes
    // ending in 1 and 2. The on and off labels have attributes of their own, including text and,
    // for the on label, a size of 8 that is independent of the shared labelFontSize of 10.
    EXPECT_EQ (toggle.secondary.rect, juce::Rectangle<int> (0, 10, 30, 10));
    EXPECT_EQ (toggle.secondary.justification, 33);
    EXPECT_EQ (toggle.onLabel.text, "ON");
    EXPECT_EQ (toggle.onLabel.normal, 0xFFFFFFFFu);
    EXPECT_EQ (toggle.onLabel.size, 8.0f);
    EXPECT_EQ (toggle.offLabel.text, "OFF");
    EXPECT_EQ (toggle.offLabel.justification, 34);

    // The fill flag needs its own check with no fillColor in the element, because a colour value
    // of 0 alone would not say whether a fill was asked for.
    TOGGLE_BTN_PROPS plain;
    manager.Skin_ReadGenericToggleButton (Element ("").get(), plain);
    EXPECT_FALSE (plain.hasFill);
}

// The font attribute decides whether a label exists. A labelFontSize without labelFont is ignored
// and the size stays 0.0, and sublabelOffset is likewise ignored without sublabelFont. Track ends
// that are not given read as -1, which keeps them apart from a real position 0.
TEST_F (Readers, TriStateSliderTrackLabelsAndSubLabels)
{
    struct Case
    {
        const char* attributes;
        int trackMin, trackMax;
        bool hasLabel, hasSubLabels;
        int subLabelOffset;
        float labelSize;
    } const cases[] = {
        { "", -1, -1, false, false, 0, 0.0f },
        { "trackMinPosition=\"4\" trackMaxPosition=\"60\"", 4, 60, false, false, 0, 0.0f },
        { "labelFontSize=\"9\" sublabelOffset=\"24\"", -1, -1, false, false, 0, 0.0f },
        { "labelFont=\"l.stf\" labelFontSize=\"9\"", -1, -1, true, false, 0, 9.0f },
        { "sublabelFont=\"s.stf\" sublabelOffset=\"24\"", -1, -1, false, true, 24, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        TRISTATE_SLIDER_PROPS slider;
        manager.Skin_ReadTriStateSlider (Element (c.attributes).get(), slider);
        EXPECT_TRUE (slider.read);
        EXPECT_EQ (slider.trackMinPosition, c.trackMin);
        EXPECT_EQ (slider.trackMaxPosition, c.trackMax);
        EXPECT_EQ (slider.hasLabel, c.hasLabel);
        EXPECT_EQ (slider.hasSubLabels, c.hasSubLabels);
        EXPECT_EQ (slider.subLabelOffset, c.subLabelOffset);
        EXPECT_EQ (slider.labelSize, c.labelSize);
    }

    TRISTATE_SLIDER_PROPS slider;
    manager.Skin_ReadTriStateSlider (Element ("knob=\"knob.png\" knobCenter=\"12,34,56\" sublabelFont=\"s.stf\" "
                                              "sublabelTextRect=\"27,5,35,16\" sublabelFontColorOver=\"FF00000F\" "
                                              "controlWidth=\"62\" controlHeight=\"80\"")
                                         .get(),
                                     slider);
    EXPECT_EQ (slider.knob.getHeight(), 30);
    // The attribute holds three numbers, "12,34,56", of which the first two become the point; the
    // third does not affect it.
    EXPECT_EQ (slider.knobCenter, juce::Point<int> (12, 34));
    EXPECT_EQ (slider.subLabelRect, juce::Rectangle<int> (27, 5, 35, 16));
    EXPECT_EQ (slider.subLabelColourOver, 0xFF00000Fu);
    EXPECT_EQ (slider.bounds, juce::Rectangle<int> (0, 0, 62, 80));
}

// A painted button copies missing over and down colours from the matching normal colour, so the
// border is FF101010 in all three states although one attribute is given. The hasOverColours flag
// stays false in that case, which lets a caller tell copied colours from ones the skin supplied.
TEST_F (Readers, PaintedButtonOverColoursOnlyWhenAnyIsGiven)
{
    PAINTED_BTN_PROPS button;
    manager.Skin_ReadPaintedButton (Element ("borderNormalColor=\"FF101010\"").get(), button);
    EXPECT_TRUE (button.present);
    EXPECT_FALSE (button.hasOverColours);
    EXPECT_EQ (button.borderOver, 0xFF101010u);
    EXPECT_EQ (button.borderDown, 0xFF101010u);
    EXPECT_EQ (button.labelJustification, 36);

    manager.Skin_ReadPaintedButton (
        Element ("borderNormalColor=\"FF101010\" labelNormalColor=\"FF202020\" labelOverColor=\"FF303030\" "
                 "fillNormalColor1=\"FF404040\" fillDownColor2=\"FF505050\" labelJustify=\"33\"")
            .get(),
        button);
    EXPECT_TRUE (button.hasOverColours);
    EXPECT_EQ (button.borderOver, 0xFF101010u);
    EXPECT_EQ (button.labelOver, 0xFF303030u);
    EXPECT_EQ (button.labelDown, 0xFF202020u);
    // Each of the two fill colours falls back separately. The first has just a normal value, so
    // over and down both take FF404040. The second has just a down value, so down gets FF505050
    // and the normal one stays 0.
    EXPECT_EQ (button.fillOver.colour1, 0xFF404040u);
    EXPECT_EQ (button.fillDown.colour1, 0xFF404040u);
    EXPECT_EQ (button.fillNormal.colour2, 0u);
    EXPECT_EQ (button.fillDown.colour2, 0xFF505050u);
    EXPECT_EQ (button.labelJustification, 33);
}

// Three spellings of true are used here, "1", "y" and "true", and all have to be accepted. The
// second half checks that a null element clears the struct.
TEST_F (Readers, PaintedButtonReadsItsNumbersAndResetsWithoutAnElement)
{
    PAINTED_BTN_PROPS button;
    manager.Skin_ReadPaintedButton (
        Element ("positionX=\"1\" positionY=\"2\" width=\"80\" height=\"24\" toggleMode=\"1\" "
                 "useFocusRect=\"y\" buttonCornerSize=\"3.5\" borderThickness=\"1\" fillOverGradient=\"true\" "
                 "labelText=\"Save\" labelFont=\""
                 + juce::String (SkinAsset::sansBoldFont)
                 + "\" labelFontSize=\"13\" useAlpha=\"1\" alphaEnabled=\"1\" alphaDisabled=\"0.4\"")
            .get(),
        button);
    EXPECT_EQ (button.bounds, juce::Rectangle<int> (1, 2, 80, 24));
    EXPECT_TRUE (button.toggleMode);
    EXPECT_TRUE (button.useFocusRect);
    EXPECT_EQ (button.cornerSize, 3.5f);
    EXPECT_TRUE (button.fillOver.gradient);
    EXPECT_FALSE (button.fillNormal.gradient);
    EXPECT_EQ (button.labelText, "Save");
    // Compares typeface pointers, so the reader has to return the very typeface the engine holds
    // for this file, not merely one with the same name.
    EXPECT_EQ (button.labelFont.getTypefacePtr(), skin.Engine().getTypefaceAssetByFileName (SkinAsset::sansBoldFont));
    EXPECT_EQ (button.labelSize, 13.0f);
    EXPECT_TRUE (button.useAlpha);
    EXPECT_FALSE (button.useOpacity);
    EXPECT_FLOAT_EQ (button.alphaDisabled, 0.4f);

    // The struct still holds the values read above, so these checks would fail if null simply
    // returned early, as it does for the label.
    manager.Skin_ReadPaintedButton (nullptr, button);
    EXPECT_FALSE (button.present);
    EXPECT_EQ (button.bounds, juce::Rectangle<int>());
    EXPECT_EQ (button.labelText, "");
}

// A label of the DIP switch is read when its rectangle is present. The off rectangle "0,3,0,0"
// takes the full control size, giving 0,3,60,40; the offset of 3 is not subtracted from the
// height. The on label has text and justification but no rectangle, so both are dropped, while the
// shared font size is read regardless.
TEST_F (Readers, DipSwitchLabelsAreReadOnlyWithTheirRectanglesAndFillTheControl)
{
    DIP_SWITCH_PROPS dip;
    manager.Skin_ReadDipSwitch (Element ("imageOn=\"on.png\" controlWidth=\"60\" controlHeight=\"40\" "
                                         "positionBtnX=\"5\" positionBtnY=\"6\" labelTextRectOff=\"0,3,0,0\" "
                                         "labelTextJustifyOff=\"36\" labelOff=\"OFF\" labelTextJustifyOn=\"33\" "
                                         "labelOn=\"ON\" labelFontSize=\"10\"")
                                    .get(),
                                dip);
    EXPECT_TRUE (dip.present);
    EXPECT_EQ (dip.imageOn.getWidth(), 10);
    EXPECT_EQ (dip.buttonPosition, juce::Point<int> (5, 6));
    EXPECT_EQ (dip.offRect, juce::Rectangle<int> (0, 3, 60, 40));
    EXPECT_EQ (dip.offJustification, 36);
    EXPECT_EQ (dip.offText, "OFF");
    EXPECT_EQ (dip.onRect, juce::Rectangle<int>());
    EXPECT_EQ (dip.onJustification, 0);
    EXPECT_EQ (dip.onText, "");
    EXPECT_EQ (dip.labelSize, 10.0f);
}

// Exercises the readers that keep their result in the manager, which is why most results come from
// getters. The readout reader is the exception and fills a struct passed by the caller.
TEST_F (Readers, PushButtonTabSequencerReadoutAndDropDownMembers)
{
    manager.Skin_ReadGenericPushButton (Element ("imageOn=\"on.png\" imageModifierOff=\"off.png\" "
                                                 "controlWidth=\"44\" controlHeight=\"33\" positionBtnX=\"2\" "
                                                 "positionModY=\"9\" labelTextRect=\"0,0,44,12\"")
                                            .get());
    const auto& push = manager.GetPushButtonProps();
    EXPECT_TRUE (push.present);
    EXPECT_EQ (push.imageOn.getWidth(), 10);
    EXPECT_EQ (push.imageModifierOff.getWidth(), 12);
    EXPECT_EQ (push.height, 33);
    // Of each pair one coordinate is given, and the other becomes 0.
    EXPECT_EQ (push.buttonPosition, juce::Point<int> (2, 0));
    EXPECT_EQ (push.modifierPosition, juce::Point<int> (0, 9));
    EXPECT_EQ (push.label.rect, juce::Rectangle<int> (0, 0, 44, 12));

    // The tab takes its size from the up image; the image rectangle keeps the sizes as written.
    manager.Skin_ReadPageButton (Element ("imageUp=\"off.png\" controlHeight=\"30\" imageRect=\"1,1,0,0\" "
                                          "labelFontColor=\"FF000001\" labelFontColorDown=\"FF000003\" "
                                          "maxButtonCount=\"6\" tabPositionX=\"10\" tabSpacingX=\"70\"")
                                     .get());
    const auto& tab = manager.GetPageTabProps();
    EXPECT_TRUE (tab.present);
    // The missing width is taken from off.png, which is 12 wide, while the given height of 30 wins
    // over the picture's 22. In the image rectangle the zero sizes are replaced by the control
    // sizes as written, nothing and 30, so its width stays 0 and does not become 12.
    EXPECT_EQ (tab.bounds, juce::Rectangle<int> (0, 0, 12, 30));
    EXPECT_EQ (tab.imageRect, juce::Rectangle<int> (1, 1, 0, 30));
    EXPECT_EQ (tab.labelOver, 0u); // each colour as written
    EXPECT_EQ (tab.labelDown, 0xFF000003u);
    EXPECT_EQ (tab.maxButtonCount, 6);
    EXPECT_EQ (tab.firstPosition, juce::Point<int> (10, 0));
    EXPECT_EQ (tab.spacing, juce::Point<int> (70, 0));

    manager.Skin_ReadSequencerSlider (
        Element ("sliderBtn=\"knob.png\" knobMinPosition=\"3\" controlWidth=\"20\" labelFontSize=\"7\"").get());
    const auto& sequencer = manager.GetSequencerSliderProps();
    EXPECT_TRUE (sequencer.present);
    EXPECT_EQ (sequencer.sliderButton.getWidth(), 20);
    EXPECT_EQ (sequencer.knobMinPosition, 3);
    EXPECT_EQ (sequencer.label.size, 7.0f);

    READOUT_PROPS readout;
    manager.Skin_ReadBrekvoxReadout (
        Element ("background=\"base.png\" fieldTextRect=\"1,2,3,4\" fieldFontColor=\"FF0000FF\"").get(), readout);
    EXPECT_TRUE (readout.present);
    EXPECT_EQ (readout.background.getWidth(), 40);
    EXPECT_EQ (readout.field.rect, juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (readout.field.colour, 0xFF0000FFu);

    // The gap is read from its own attribute; the misnamed one is ignored.
    manager.Skin_ReadDropDownExProperties (Element ("buttonUp=\"on.png\" buttonUpOver=\"off.png\" "
                                                    "xOffsetBtnFromField=\"2\" yOffsetField=\"3\" "
                                                    "fieldFontItalic=\"i.stf\" labelLeftTextJustify=\"34\"")
                                               .get());
    const auto& dropDown = manager.GetDropDownExProps();
    // The widths 10 and 12 show that the normal and over pictures went to their own slots. The on
    // slot has no attribute here and stays invalid.
    EXPECT_EQ (dropDown.up.normal.getWidth(), 10);
    EXPECT_FALSE (dropDown.up.on.isValid());
    EXPECT_EQ (dropDown.up.over.getWidth(), 12);
    EXPECT_EQ (dropDown.buttonGap, 0);
    EXPECT_EQ (dropDown.fieldYOffset, 3);
    EXPECT_EQ (dropDown.fieldFontItalic, "i.stf");
    EXPECT_EQ (dropDown.labelLeftJustification, 34);
}

TEST_F (Readers, ALabelWithoutASizeFitsItsTextAndTheFontSize)
{
    // A manager that has not read a skin has no label properties, so it returns null instead of a
    // label with default looks.
    EXPECT_EQ (ControlManager().CreateQORLabel ("Gain"), nullptr); // nothing read

    const auto label = manager.CreateQORLabel ("Gain");
    ASSERT_NE (label, nullptr);
    // The expected width is measured with the same font and size as in the fixture's label, plus 4
    // pixels. The height is the font size plus 4, so 16 gives 20. The position 3,4 comes straight
    // from the skin.
    const int textWidth = skin.Font (SkinAsset::sansFont, 16.0f).getStringWidth ("Gain");
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (3, 4, textWidth + 4, 20));
    EXPECT_EQ (label->getText(), "Gain");
    EXPECT_EQ (label->getMinimumHorizontalScale(), 0.7f);
}

TEST_F (Readers, TheSequencerReadoutTakesItsBackgroundsSizeAndAcceptsOnlyNumbers)
{
    EXPECT_EQ (ControlManager().CreateSequencerReadout(), nullptr); // nothing read

    const auto readout = manager.CreateSequencerReadout();
    ASSERT_NE (readout, nullptr);
    EXPECT_EQ (readout->getBounds(), juce::Rectangle<int> (0, 0, 40, 44));
    juce::Rectangle<int> textRect;
    readout->GetTextRect (textRect);
    EXPECT_EQ (textRect, juce::Rectangle<int> (2, 3, 30, 10));
    auto* editor = readout->GetTextEditor();
    ASSERT_NE (editor, nullptr);
    // The editor filters single characters and does not check that the result is a number: the
    // letters a and x are dropped, while digits, the point and the minus stay in their order,
    // giving "12.-5".
    editor->insertTextAtCaret ("12a.-x5");
    EXPECT_EQ (editor->getText(), "12.-5");
}
