/*
 * Checks the creators of ControlManager, which turn looks read from a skin into finished controls.
 * The Creators fixture draws small images, adds them and a GenericControls section to a test skin,
 * loads it and lets the manager read it; four further looks are read from single elements into
 * records of the fixture. The tests call a creator and check bounds, labels, the modifier and
 * optional parts. A creator gives null when its look was not read and, except for the painted
 * button, when the engine is gone. The last two tests paint controls into pictures written to
 * files.
 */
#include "support/gui/Screenshot.h"
#include "support/gui/TestSkin.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    namespace Img = ControlImages;

    // Callers pass the pointer of this temporary straight to a reader, so the element lives only
    // until the end of that statement. Attributes that are not well formed make parseXML return
    // null.
    std::unique_ptr<juce::XmlElement> Element (const juce::String& attributes)
    {
        auto element = juce::parseXML ("<Widget " + attributes + "/>");
        jassert (element != nullptr);
        return element;
    }

    // The creators for a look given whole.
    struct Manager : ControlManager
    {
        using ControlManager::CreateGenericMeter;
        using ControlManager::CreateGenericMixerSlider;
    };

    const juce::String text = "FFE6E8EB";
    const juce::String secondary = "FF9AA1AB";
    const juce::String accent = "FFF2A93B";

    // The generic controls of a small skin in the program's palette, one look per kind.
    const char* const genericControls = R"(<GenericControls>
  <Widget name="pushButton" controlWidth="70" controlHeight="42" imageOn="push_on.png" imageOff="push_off.png"
          positionBtnX="20" positionBtnY="2" imageModifierOn="mod_on.png" imageModifierOff="mod_off.png"
          positionModX="20" positionModY="19" labelFont="xj5-sans.stf" labelFontSize="11"
          labelFontColor="FFE6E8EB" labelTextRect="0,24,70,16" labelTextJustify="36"/>
  <Widget name="slider" controlWidth="50" controlHeight="170" controlWidthNoUnits="50" controlHeightNoUnits="170"
          background="track.png" positionBackgroundX="23" positionBackgroundY="20" knob="thumb.png" knobX="15"
          knobY="118" knobMinPosition="20" knobMaxPosition="118" labelTextRect="0,0,50,16" labelTextJustify="36"
          labelFont="xj5-sans.stf" labelFontSize="11" labelFontColor="FFE6E8EB" fieldPositionX="0"
          fieldPositionY="146" fieldWidth="50" fieldHeight="18" fieldBackground="field.png"
          fieldTextRect="0,0,50,18" fieldFont="xj5-sans.stf" fieldFontSize="11" fieldFontColor="FFE6E8EB"
          fieldFontColorOver="FFF2A93B" fieldTextJustify="36"/>
  <Widget name="knob" controlWidth="70" controlHeight="92" knobBase="knob_base.png" knobBaseRect="10,16,0,0"
          knobTop="knob_top.png" knobTopRect="10,16,0,0" labelTextRect="0,0,70,14" labelTextJustify="36"
          labelFont="xj5-sans.stf" labelFontSize="11" labelFontColor="FFE6E8EB" fieldPositionX="10"
          fieldPositionY="70" fieldWidth="50" fieldHeight="18" fieldBackground="field.png" fieldTextRect="0,0,50,18"
          fieldFont="xj5-sans.stf" fieldFontSize="11" fieldFontColor="FFE6E8EB" fieldTextJustify="36"
          globalMixImageUp="mix.png" globalMixImageDown="mix.png" globalMixImageOver="mix.png"
          globalMixRect="56,14,0,0"/>
  <Widget name="meter" vertical="true" direction="3" controlWidth="30" controlHeight="150" imageOn="meter_on.png"
          imageOff="meter_off.png" imagePositionX="10" imagePositionY="20" labelTextRect="0,0,30,14"
          labelFont="xj5-sans.stf" labelFontSize="10" labelFontColor="FF9AA1AB" labelTextJustify="36"/>
  <Widget name="label" labelFont="xj5-sans.stf" labelFontSize="12" labelFontColor="FFE6E8EB" labelTextJustify="33"/>
  <Widget name="sequencer_slider" controlWidth="30" controlHeight="124" background="seq_track.png"
          positionBackgroundX="13" positionBackgroundY="18" sliderBtn="seq_thumb.png" knobX="5" knobY="102"
          knobMinPosition="18" knobMaxPosition="102" labelTextRect="0,0,30,14" labelTextJustify="36"
          labelFont="xj5-sans.stf" labelFontSize="10" labelFontColor="FF9AA1AB"/>
  <Widget name="sequencer_readout" background="field.png" fieldTextRect="0,0,50,18" fieldFont="xj5-sans.stf"
          fieldFontSize="11" fieldFontColor="FFE6E8EB" fieldTextJustify="36"/>
</GenericControls>)";

    // The state labels stand on either side of the switch image: OFF takes x 0 to 19, the 30 px
    // image 20 to 50, and ON 52 to 70, the full width of the control. The caption lies below them
    // from y 24. Image names must match those the fixture adds to the skin.
    const char* const toggleLook =
        R"(controlWidth="70" controlHeight="42" imageOn="push_on.png" imageOff="push_off.png" imageRect="20,2,0,0"
           imageModifierOn="mod_on.png" imageModifierOff="mod_off.png" positionModX="20" positionModY="19"
           labelFont="xj5-sans.stf" labelFontSize="11" labelFontColor="FF9AA1AB" labelFontColorActive="FFF2A93B"
           labelTextRect1="0,24,70,16" labelTextJustify1="36" onLabelRect="52,2,18,16" onLabelJustify="33"
           onLabelFont="xj5-sans.stf" onLabelFontSize="9" onLabelFontColor="FF9AA1AB" onLabelText="ON"
           offLabelRect="0,2,19,16" offLabelJustify="34" offLabelFont="xj5-sans.stf" offLabelFontSize="9"
           offLabelFontColor="FF9AA1AB" offLabelText="OFF")";

    // The switch slider: track from y 8 to 68, sub-labels 24 px apart from y 5.
    const char* const switchLook =
        R"(controlWidth="84" controlHeight="86" background="switch_track.png" positionBackgroundX="10"
           positionBackgroundY="8" knob="switch_knob.png" knobX="2" knobY="58" knobMinPosition="8"
           knobMaxPosition="58" knobCenter="10,5" knobModOn="switch_mod_on.png" knobModOff="switch_knob.png"
           labelFont="xj5-sans.stf" labelFontSize="11" labelFontColor="FFE6E8EB" labelTextRect="0,72,84,14"
           labelTextJustify="33" sublabelFont="xj5-sans.stf" sublabelFontSize="11" sublabelFontColor="FF9AA1AB"
           sublabelFontColorOver="FFF2A93B" sublabelTextRect="27,5,35,16" sublabelTextJustify="33"
           sublabelOffset="24")";

    // This look names no image, just colours and sizes, and it brings its own caption, so
    // CreatePaintedButton is called without a text.
    const char* const paintedLook =
        R"(positionX="0" positionY="0" width="80" height="24" labelText="Store" labelFont="xj5-sans.stf"
           labelFontSize="12" buttonCornerSize="4" borderThickness="1" borderNormalColor="FF3C414A"
           fillNormalColor1="FF2F333A" fillNormalColor2="FF24272D" fillNormalGradient="1"
           labelNormalColor="FFE6E8EB" labelDownColor="FFF2A93B")";

    // The 14 px wide image stands in the middle of the 60 px control, as 23 + 14 + 23 = 60.
    // Downwards, ON takes y 0 to 12, the 22 px image 12 to 34 and OFF 34 to 46.
    const char* const dipLook =
        R"(controlWidth="60" controlHeight="46" imageOn="dip_on.png" imageOff="dip_off.png" positionBtnX="23"
           positionBtnY="12" labelFont="xj5-sans.stf" labelFontSize="10" labelFontColor="FF9AA1AB"
           labelTextRectOff="0,34,60,12" labelTextJustifyOff="36" labelOff="OFF" labelTextRectOn="0,0,60,12"
           labelTextJustifyOn="36" labelOn="ON")";

    // Adds a finished image under the name the looks refer to. The lambda holds its own
    // juce::Image, a counted reference to the pixels, so it stays valid after the caller's
    // temporary image is gone.
    void AddImage (TestGui::TestSkin& skin, const char* name, const juce::Image& image)
    {
        skin.AddImage (name, image.getWidth(), image.getHeight(),
                       [image] (juce::Graphics& g) { g.drawImageAt (image, 0, 0); });
    }

    struct Creators : ::testing::Test
    {
        Creators()
        {
            // The image sizes fit the knob ranges in the looks. The slider's track is 110 high
            // from y 20 and its thumb 12 high, so the lowest knob position, 118, puts the thumb's
            // bottom at 130, where the track ends. The switch slider does the same with 58 + 10 =
            // 8 + 60 = 68. A new image size needs a new knob range in the look.
            AddImage (skin, "push_on.png", Img::Switch (30, 16, true));
            AddImage (skin, "push_off.png", Img::Switch (30, 16, false));
            AddImage (skin, "mod_on.png", Img::Bar (30, 3, Img::modifier));
            AddImage (skin, "mod_off.png", Img::Bar (30, 3, Img::hairline));
            AddImage (skin, "track.png", Img::SliderTrack (4, 110));
            AddImage (skin, "thumb.png", Img::SliderThumb (20, 12));
            AddImage (skin, "field.png", Img::Field (50, 18));
            AddImage (skin, "knob_base.png", Img::KnobBase (50));
            AddImage (skin, "knob_top.png", Img::KnobPointer (50));
            AddImage (skin, "mix.png", Img::GlyphField (14, 14, Img::face, Img::accent, Img::Dot));
            AddImage (skin, "meter_on.png", Img::SegmentedBar (10, 120, Img::Grow::upwards, true, 12));
            AddImage (skin, "meter_off.png", Img::SegmentedBar (10, 120, Img::Grow::upwards, false, 12));
            AddImage (skin, "seq_track.png", Img::SliderTrack (4, 96));
            AddImage (skin, "seq_thumb.png", Img::SliderThumb (20, 10));
            AddImage (skin, "switch_track.png", Img::SliderTrack (4, 60));
            AddImage (skin, "switch_knob.png", Img::SliderThumb (20, 10));
            AddImage (skin, "switch_mod_on.png", Img::Bar (20, 10, Img::modifier));
            AddImage (skin, "dip_on.png", Img::Switch (14, 22, true));
            AddImage (skin, "dip_off.png", Img::Switch (14, 22, false));
            // The description takes ownership of the parsed element, hence release(). It has to be
            // added before SetUp loads the skin.
            skin.Description().addChildElement (juce::parseXML (genericControls).release());
        }

        void SetUp() override
        {
            // Loading happens here and not in the constructor because a failing ASSERT_TRUE
            // returns from the function, which GoogleTest allows only where the return type is
            // void. The manager then gets the engine together with the generic looks, before the
            // four looks kept in the fixture are read.
            ASSERT_TRUE (skin.Load().wasOk());
            manager.ReadSkinComponents (&skin.Engine());
            manager.Skin_ReadGenericToggleButton (Element (toggleLook).get(), toggle);
            manager.Skin_ReadTriStateSlider (Element (switchLook).get(), triState);
            manager.Skin_ReadPaintedButton (Element (paintedLook).get(), painted);
            manager.Skin_ReadDipSwitch (Element (dipLook).get(), dip);
        }

        // Uses the triState record as it stands at the time of the call, so a test can change the
        // record first.
        std::unique_ptr<TriStateSlider> Switch (int positions, bool hasModifier = false)
        {
            return manager.CreateMultiStateSlider (triState, "Voicing", hasModifier, positions);
        }

        // Declared before the manager and therefore destroyed after it, since the manager is given
        // a pointer to this skin's engine.
        TestGui::TestSkin skin;
        Manager manager;
        TOGGLE_BTN_PROPS toggle;
        TRISTATE_SLIDER_PROPS triState;
        PAINTED_BTN_PROPS painted;
        DIP_SWITCH_PROPS dip;
    };

    // Pixels of `area` drawn in green ink.
    int GreenPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Strong strokes of a label in FF00FF00 pass both limits, while white and grey fail
        // because their red equals their green. Faint letter edges over a dark ground are not
        // counted. The right and bottom edges of the area are exclusive.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getGreen() > 120 && image.getPixelAt (x, y).getRed() < 100 ? 1 : 0;
        return count;
    }

    std::vector<int> SubLabelTops (const TriStateSlider& slider)
    {
        // A label that was not created is null and is skipped, so the length of the result is also
        // the number of sub-labels.
        std::vector<int> tops;
        for (int index = 0; index < TriStateSlider::maxSubLabels; ++index)
            if (const auto* label = slider.GetSubLabel (index))
                tops.push_back (label->getY());
        return tops;
    }
} // namespace

// The empty skin loads without error but has no GenericControls, so creators that use the
// manager's own looks return null. The others are handed a default record, which counts as not
// read.
TEST (ControlManagerCreators, NoneBeforeTheirLookWasReadOrWithoutAnEngine)
{
    TestGui::TestSkin empty;
    ASSERT_TRUE (empty.Load().wasOk());
    ControlManager manager;
    manager.ReadSkinComponents (&empty.Engine());
    EXPECT_EQ (manager.CreateOneShotPushButton (false, false, "x"), nullptr);
    EXPECT_EQ (manager.CreateMixerSlider ("x", false), nullptr);
    EXPECT_EQ (manager.CreateRotaryKnob ("x", false, false, false, 0), nullptr);
    EXPECT_EQ (manager.CreateMeter ("x"), nullptr);
    EXPECT_EQ (manager.CreateQORLabel ("x"), nullptr);
    EXPECT_EQ (manager.CreateSequencerSlider ("x"), nullptr);
    EXPECT_EQ (manager.CreateSequencerReadout(), nullptr);
    EXPECT_EQ (manager.CreateGenericToggleButton (false, false, "x", {}), nullptr);
    EXPECT_EQ (manager.CreateMultiStateSlider ({}, "x", false, 3), nullptr);
    EXPECT_EQ (manager.CreatePaintedButton (false, {}), nullptr);
    EXPECT_EQ (manager.CreateDipSwitch ({}), nullptr);

    // A look that was read, with the engine gone: only the painted button, whose record holds its font.
    TOGGLE_BTN_PROPS toggle;
    toggle.present = true;
    DIP_SWITCH_PROPS dip;
    dip.present = true;
    TRISTATE_SLIDER_PROPS triState;
    // The switch slider's record marks a look as read with this field, where the other three
    // records use present.
    triState.read = true;
    PAINTED_BTN_PROPS painted;
    painted.present = true;
    // Passing null takes the engine away. The records above are marked as read by hand, so the
    // null results below come from the missing engine and not from the look.
    manager.ReadSkinComponents (nullptr);
    EXPECT_EQ (manager.CreateGenericToggleButton (false, false, "x", toggle), nullptr);
    EXPECT_EQ (manager.CreateDipSwitch (dip), nullptr);
    EXPECT_EQ (manager.CreateMultiStateSlider (triState, "x", false, 3), nullptr);
    EXPECT_NE (manager.CreatePaintedButton (false, painted), nullptr);
}

// The tops start at the 5 of sublabelTextRect and go down by sublabelOffset: 5, 5 + 24 = 29, 29 +
// 24 = 53. Five positions still give three labels, and zero positions give none. The size of the
// control does not depend on the number of positions.
TEST_F (Creators, SubLabelsStepDownByTheOffsetOnePerPosition)
{
    struct Case
    {
        int positions;
        std::vector<int> tops;
    } const cases[] = {
        { 3, { 5, 29, 53 } },
        { 2, { 5, 29 } },
        { 5, { 5, 29, 53 } },
        { 0, {} },
    };
    for (const auto& c : cases)
    {
        const auto slider = Switch (c.positions);
        ASSERT_NE (slider, nullptr);
        EXPECT_EQ (SubLabelTops (*slider), c.tops) << c.positions;
        if (c.positions > 0)
        {
            EXPECT_EQ (slider->GetSubLabel (0)->getBounds(), juce::Rectangle<int> (27, 5, 35, 16));
        }
        EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (0, 0, 84, 86));
    }

    // Without a sub-label typeface there are none.
    TRISTATE_SLIDER_PROPS plain;
    // This look has a rectangle for sub-labels but no sublabelFont. Three positions are asked for,
    // and the list must still be empty.
    manager.Skin_ReadTriStateSlider (Element ("controlWidth=\"40\" sublabelTextRect=\"27,5,35,16\"").get(), plain);
    EXPECT_TRUE (SubLabelTops (*manager.CreateMultiStateSlider (plain, "x", false, 3)).empty());
}

TEST_F (Creators, TheSwitchSliderTakesItsTrackExtentAndModifierKnob)
{
    // The extent is set to values that differ from the look's knob range of 8 to 58, so 4 and 56
    // can only come back from the two track fields.
    triState.trackMinPosition = 4;
    triState.trackMaxPosition = 56;
    const auto slider = Switch (3, true);
    int low = 0, high = 0;
    slider->GetTrackPixelExtents (false, low, high);
    EXPECT_EQ (low, 4);
    EXPECT_EQ (high, 56);
    EXPECT_TRUE (slider->GetHasModifier());
    EXPECT_FALSE (Switch (3, false)->GetHasModifier());
}

TEST_F (Creators, DipSwitchOffLabelFillsTheControlFromItsRectanglesOrigin)
{
    // The OFF rectangle 0,3,0,0 has no size, so the label takes the size of the control. The
    // justification 10 is JUCE's right (2) plus top (8). No image is named, so green ink can come
    // only from the text.
    DIP_SWITCH_PROPS look;
    manager.Skin_ReadDipSwitch (Element ("controlWidth=\"60\" controlHeight=\"40\" labelFont=\"xj5-sans.stf\" "
                                         "labelFontSize=\"12\" labelFontColor=\"FF00FF00\" "
                                         "labelTextRectOff=\"0,3,0,0\" labelTextJustifyOff=\"10\" labelOff=\"MM\"")
                                    .get(),
                                look);
    const auto dipSwitch = manager.CreateDipSwitch (look);
    ASSERT_NE (dipSwitch, nullptr);
    EXPECT_EQ (dipSwitch->getBounds(), juce::Rectangle<int> (0, 0, 60, 40));
    EXPECT_TRUE (dipSwitch->getWantsKeyboardFocus());
    juce::String offText;
    dipSwitch->GetLabelText (offText);
    EXPECT_EQ (offText, "MM");

    // Justified top-right in (0, 3, 60, 40): ink only right of the middle and from y 3 on.
    const auto image = TestGui::PaintComponent (*dipSwitch, 60, 40);
    // Ink must appear in the top right corner, none in the three rows above the rectangle's y of
    // 3, and none in the left half, where it would show a wrong justification.
    EXPECT_GT (GreenPixels (image, { 40, 3, 20, 14 }), 10);
    EXPECT_EQ (GreenPixels (image, { 0, 0, 60, 3 }), 0);
    EXPECT_EQ (GreenPixels (image, { 0, 0, 30, 40 }), 0);
}

// With an empty label the direction number is ignored: 1 would mean leftwards, yet the vertical
// meter draws upwards and the horizontal one rightwards. With a label the number decides, 1 for
// leftwards and 2 for downwards, while 7 and -1 end up as rightwards.
TEST_F (Creators, AMeterWithAnEmptyLabelKeepsTheDirectionOfItsOrientation)
{
    using D = QORMeterComponent;
    struct Case
    {
        bool vertical;
        int direction;
        const char* label;
        D::DIRECTION expected;
    } const cases[] = {
        { true, 1, "", D::DIRECTION_UPWARDS },      { false, 1, "", D::DIRECTION_RIGHTWARDS },
        { false, 1, "IN", D::DIRECTION_LEFTWARDS }, { true, 2, "IN", D::DIRECTION_DOWNWARDS },
        { true, 7, "IN", D::DIRECTION_RIGHTWARDS }, { true, -1, "IN", D::DIRECTION_RIGHTWARDS },
    };
    for (const auto& c : cases)
    {
        // A copy, so the changed orientation and direction do not reach the look the manager
        // holds.
        METER_PROPS look = manager.GetMeterProps();
        look.vertical = c.vertical;
        look.direction = c.direction;
        const auto meter = manager.CreateGenericMeter (look, c.label);
        ASSERT_NE (meter, nullptr);
        EXPECT_EQ (meter->GetDrawingDirection(), c.expected) << c.vertical << " " << c.direction << " " << c.label;
    }
}

// Of the three flags, the first asks for the global mix button and the third for the modifier: the
// second knob sets just these two and gets both.
TEST_F (Creators, TheGlobalMixButtonOnlyWhenAskedFor)
{
    const auto plain = manager.CreateRotaryKnob ("Mix", false, true, false, 0x1234);
    ASSERT_NE (plain, nullptr);
    EXPECT_FALSE (plain->HasGlobalMixButton());
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (0, 0, 70, 92));
    EXPECT_TRUE (plain->getWantsKeyboardFocus());

    const auto withButton = manager.CreateRotaryKnob ("Mix", true, false, true, 0x1234);
    ASSERT_TRUE (withButton->HasGlobalMixButton());
    EXPECT_TRUE (withButton->GetGlobalMixButton()->isVisible());
    // The look gives globalMixRect as 56,14,0,0. The size comes from the 14 x 14 mix.png, so the
    // button ends at x 70, the right edge of the control.
    EXPECT_EQ (withButton->GetGlobalMixButton()->getBounds(), juce::Rectangle<int> (56, 14, 14, 14));
    EXPECT_EQ (withButton->GetGlobalMixParameter(), 0x1234);
    EXPECT_TRUE (withButton->GetHasModifier());
}

TEST_F (Creators, TheMixerSliderHasAReadoutOnlyWithAFieldSize)
{
    const auto slider = manager.CreateMixerSlider ("Level", true);
    ASSERT_NE (slider, nullptr);
    EXPECT_NE (slider->GetReadout(), nullptr);
    EXPECT_TRUE (slider->GetHasModifier());
    EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (0, 0, 50, 170));

    // The changed copy of the look is handed in whole. With a field size of 0 the slider is still
    // created but has no readout, so code using GetReadout() has to expect null.
    auto look = manager.GetMixerSliderProps();
    look.field.size = 0.0f;
    EXPECT_EQ (manager.CreateGenericMixerSlider (look, "Level", false)->GetReadout(), nullptr);
}

// The caption comes from the creator's argument; the looks give only its font, colour and place.
// The same look serves with and without a modifier, although it names the modifier images in both
// cases.
TEST_F (Creators, TogglesAndPushButtonsTakeTheModifierOnlyWhenAsked)
{
    const auto plain = manager.CreateGenericToggleButton (false, false, "Boost", toggle);
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (0, 0, 70, 42));
    EXPECT_FALSE (plain->GetHasModifier());
    juce::String caption;
    plain->GetLabelText (caption);
    EXPECT_EQ (caption, "Boost");
    EXPECT_TRUE (manager.CreateGenericToggleButton (true, true, "Boost", toggle)->GetHasModifier());

    const auto push = manager.CreateOneShotPushButton (true, true, "Tap");
    ASSERT_NE (push, nullptr);
    EXPECT_TRUE (push->GetHasModifier());
    EXPECT_TRUE (push->getWantsKeyboardFocus());
    push->GetLabelText (caption);
    EXPECT_EQ (caption, "Tap");
}

TEST_F (Creators, ScreenshotOfEveryGenericControl)
{
    juce::Component panel;
    // Declared after the panel, so the controls are destroyed first and can still take themselves
    // off a living panel.
    std::vector<std::unique_ptr<juce::Component>> controls;
    int x = 10;
    // Puts a control at the running x and moves x on by its width and a gap of 14: after a 70 px
    // toggle at 10 the next one stands at 94. The vector keeps the control alive, because the
    // panel does not own its children. A null control is reported and not placed.
    const auto place = [&] (std::unique_ptr<juce::Component> control, int y = 10)
    {
        ASSERT_NE (control, nullptr);
        control->setTopLeftPosition (x, y);
        x += control->getWidth() + 14;
        panel.addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    };

    auto boost = manager.CreateGenericToggleButton (true, false, "Boost", toggle);
    // State is set before the call to place, which takes over the pointer and leaves this variable
    // null.
    boost->SetButtonState (true, false);
    place (std::move (boost));
    place (manager.CreateOneShotPushButton (true, false, "Tap"));
    auto level = manager.CreateMixerSlider ("Level", false);
    // Despite its name the setter takes a fraction, not a percentage: 0.7 here, and 1.0 for one
    // end of the range.
    level->SetKnobPositionPercent (0.7f);
    level->SetReadoutText ("-3.5 dB");
    place (std::move (level));
    auto drive = manager.CreateRotaryKnob ("Drive", false, false, true, 1);
    drive->SetKnobPositionPercent (0.35f);
    drive->SetReadoutText ("3.50");
    place (std::move (drive));
    auto meter = manager.CreateMeter ("IN");
    meter->UpdateControl (0, 90, {});
    place (std::move (meter));
    auto step = manager.CreateSequencerSlider ("St 1");
    step->SetKnobPositionPercent (0.4f);
    place (std::move (step));
    auto tri = Switch (3);
    // Names, numbers and detents come in the same count as the positions asked of Switch, three
    // here and two for the next slider. The numbers run backwards, from 2 to 0.
    tri->SetSubLabelInfo ({ "Bright", "Flat", "Dark" }, { 2, 1, 0 }, true);
    tri->SetDetentCount (3);
    tri->SetKnobPositionPercent (0.5f);
    place (std::move (tri));
    auto bi = Switch (2);
    bi->SetSubLabelInfo ({ "Post", "Pre" }, { 1, 0 }, true);
    bi->SetDetentCount (2);
    bi->SetKnobPositionPercent (1.0f);
    place (std::move (bi));

    // The first row decides the width of the picture, so x is saved before it goes back to the
    // left edge for the second row.
    const int width = x;
    x = 10;
    // The second row starts below the 170 px slider, which ends at 10 + 170 = 180. The dip switch
    // reaches lowest, to 190 + 46 = 236, and the picture's height of 246 leaves 10 px under it.
    place (manager.CreateQORLabel ("Amp 1 - Input Drive"), 200);
    auto readout = manager.CreateSequencerReadout();
    readout->setValue ("120.0");
    place (std::move (readout), 200);
    place (manager.CreatePaintedButton (false, painted), 198);
    place (manager.CreateDipSwitch (dip), 190);

    const auto image = TestGui::PaintComponent (panel, width, 246);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "GenericControls").existsAsFile());
}

TEST_F (Creators, ScreenshotOfTheThreePositionSliderInEachPosition)
{
    juce::Component panel;
    std::vector<std::unique_ptr<TriStateSlider>> sliders;
    // With three detents the stops lie at 0, 0.5 and 1, so the position read back must equal the
    // one that was set.
    for (const float fraction : { 0.0f, 0.5f, 1.0f })
    {
        auto slider = Switch (3);
        slider->SetSubLabelInfo ({ "Bright", "Flat", "Dark" }, { 2, 1, 0 }, true);
        slider->SetDetentCount (3);
        slider->SetKnobPositionPercent (fraction);
        EXPECT_FLOAT_EQ (slider->GetKnobPositionPercent(), fraction);
        // The size is read before the push_back below, which gives x 10, 110 and 210. The last
        // slider ends at 210 + 84 = 294, inside the 310 px picture, whose height is 10 + 86 + 10 =
        // 106.
        slider->setTopLeftPosition (10 + 100 * static_cast<int> (sliders.size()), 10);
        panel.addAndMakeVisible (*slider);
        sliders.push_back (std::move (slider));
    }
    const auto image = TestGui::PaintComponent (panel, 310, 106);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "TriStateSliderPositions").existsAsFile());
}
