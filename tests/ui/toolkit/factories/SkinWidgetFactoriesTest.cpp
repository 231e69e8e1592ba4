/*
 * Checks the free functions that build finished components from a skin engine and one widget
 * element. Each test parses an element, calls a factory and inspects the component through its
 * getters, by painting it into an image or by clicking it. The fixture supplies a loaded skin
 * whose pictures have distinct colours and sizes, so a pixel or a width shows which picture was
 * used. The splitter factory takes no engine, so its own tests at the end run without the fixture.
 */
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestSkin.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    // The name attribute is fixed to "w", while the factories that take a name are passed another
    // one. The later getName checks therefore show that the argument is used and not the
    // attribute.
    std::unique_ptr<juce::XmlElement> Element (const juce::String& attributes)
    {
        auto element = juce::parseXML ("<Widget name=\"w\" " + attributes + "/>");
        jassert (element != nullptr);
        return element;
    }

    // These have static storage, so the captureless drawing lambdas in the fixture can use them,
    // and the tests can compare pixels with the same values.
    const juce::Colour upColour (0xFFE25C5C);
    const juce::Colour downColour (0xFF4FB3E8);

    // A skin with a 40x22 up picture, a down picture and the toggle's on and off pictures.
    struct Factories : ::testing::Test
    {
        Factories()
        {
            skin.AddImage ("up.png", 40, 22, [] (juce::Graphics& g) { g.fillAll (upColour); });
            skin.AddImage ("down.png", 40, 22, [] (juce::Graphics& g) { g.fillAll (downColour); });
            skin.AddImage ("on.png", 16, 12, [] (juce::Graphics& g) { g.fillAll (juce::Colours::green); });
            skin.AddImage ("off.png", 18, 14, [] (juce::Graphics& g) { g.fillAll (juce::Colours::grey); });
        }

        // Loading happens here and not in the constructor so that a fatal assertion can stop the
        // test before its body asks the engine for pictures.
        void SetUp() override { ASSERT_TRUE (skin.Load().wasOk()); }

        // The skin keeps ownership; the pointer is valid for as long as the fixture is.
        SkinManager* Engine() { return &skin.Engine(); }

        TestGui::TestSkin skin;
    };

    // The colour of the middle of a drawable image.
    juce::Colour MiddleColour (const juce::Drawable* drawable)
    {
        // The cast gives null both for a null drawable and for another kind of drawable. Those
        // cases and an invalid image all return the default transparent colour, so tests can
        // compare without checking for null first.
        const auto* picture = dynamic_cast<const juce::DrawableImage*> (drawable);
        if (picture == nullptr || ! picture->getImage().isValid())
            return {};
        const auto& image = picture->getImage();
        return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
    }

    // The image the button shows now.
    const juce::Drawable* Shown (const juce::DrawableButton& button)
    {
        // A DrawableButton adds its current picture as a child component, so the first Drawable
        // child is the one on screen. Other children, such as a label, fail the cast and are
        // skipped.
        for (auto* child : button.getChildren())
            if (auto* drawable = dynamic_cast<const juce::Drawable*> (child))
                return drawable;
        return nullptr;
    }

    // How many pixels of `image` in `area` are mostly of `colour`'s hue (text drawn in it).
    int PixelsOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                // A channel matches when it differs by less than 40, so slightly blended text
                // edges still count. For lime, 0,255,0, a pixel of 30,220,10 counts because the
                // differences are 30, 35 and 10; a half-blended edge does not.
                const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs (int (a) - int (b)) < 40; };
                if (near (pixel.getRed(), colour.getRed()) && near (pixel.getGreen(), colour.getGreen())
                    && near (pixel.getBlue(), colour.getBlue()))
                    ++count;
            }
        return count;
    }
} // namespace

TEST_F (Factories, NoElementOrNoEngineGivesNoControl)
{
    const auto element = Element ("positionX=\"1\"");
    // The loop runs twice, first with no element and a valid engine, then with a valid element and
    // no engine, so each missing argument is tested alone. The cast gives both list entries the
    // same pointer type, without which the range could not be deduced.
    for (const juce::XmlElement* e : { static_cast<juce::XmlElement*> (nullptr), element.get() })
    {
        auto* engine = e == nullptr ? Engine() : nullptr;
        EXPECT_EQ (CreateQorDrawableButton (engine, e, "b", nullptr, false), nullptr);
        EXPECT_EQ (CreateSkinLED (engine, e, "led"), nullptr);
        EXPECT_EQ (CreateReadOut (engine, e, "r", nullptr), nullptr);
        EXPECT_EQ (CreateMeter (engine, e, "m"), nullptr);
        EXPECT_EQ (CreateTextEditor (engine, e, "t"), nullptr);
        EXPECT_EQ (CreateLabel (engine, e, "l"), nullptr);
        EXPECT_EQ (CreateToggleButton (engine, e, false), nullptr);
        EXPECT_EQ (CreateToggleButtonWithLabel (engine, e, false), nullptr);
        EXPECT_EQ (CreatePaintedButton (engine, e, false), nullptr);
        EXPECT_EQ (CreateCheckBox (engine, e), nullptr);
    }
    EXPECT_EQ (CreateWindowSplitter (nullptr), nullptr);
}

// Follows one button through its off, on and disabled states when the skin has just two pictures.
// A width of 0 counts as not given, so the bounds take 40x22 from the up picture.
TEST_F (Factories, DrawableButtonWithUpAndDownPicturesOnly)
{
    const auto element = Element ("upImage=\"up.png\" downImage=\"down.png\" positionX=\"5\" positionY=\"6\" "
                                  "width=\"0\" toolTip=\"Tip\" labelFont=\"xj5-sans.stf\"");
    const auto button = CreateQorDrawableButton (Engine(), element.get(), "Play", nullptr, false);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getName(), "Play");
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (5, 6, 40, 22));
    EXPECT_EQ (button->getTooltip(), "Tip");
    EXPECT_EQ (button->GetLabel(), nullptr); // a typeface alone makes no label
    EXPECT_EQ (MiddleColour (button->getNormalImage()), upColour);
    EXPECT_EQ (MiddleColour (button->getOverImage()), juce::Colour()); // empty, not missing

    // With the button off and disabled, the down picture stands in at full opacity. Reading the
    // drawable that is actually shown, not a getter, proves which picture the button chose.
    button->setEnabled (false);
    ASSERT_NE (Shown (*button), nullptr);
    EXPECT_EQ (MiddleColour (Shown (*button)), downColour);
    EXPECT_EQ (Shown (*button)->getAlpha(), 1.0f);

    // The toggle state is set while the button is disabled, and enabling it afterwards must leave
    // it on. The on state then uses the same up and down pictures.
    button->setToggleState (true, juce::dontSendNotification);
    button->setEnabled (true);
    EXPECT_EQ (MiddleColour (button->getNormalImage()), upColour);
    EXPECT_EQ (MiddleColour (button->getDownImage()), downColour);

    // No disabled-on picture: the framework dims the on image instead.
    button->setEnabled (false);
    ASSERT_NE (Shown (*button), nullptr);
    EXPECT_EQ (MiddleColour (Shown (*button)), upColour);
    EXPECT_EQ (Shown (*button)->getAlpha(), 0.4f);
}

// Width and height fall back to the up picture separately, so a width of 60 with a height of 0
// gives 60x22. With no picture either, the button has an empty size but is still created. The last
// case adds a text rectangle, typeface and size together, and a label appears.
TEST_F (Factories, DrawableButtonSizeAndLabel)
{
    struct Case
    {
        const char* attributes;
        juce::Rectangle<int> bounds;
        bool label;
    } const cases[] = {
        { "upImage=\"up.png\"", { 0, 0, 40, 22 }, false },
        { "upImage=\"up.png\" width=\"60\" height=\"0\"", { 0, 0, 60, 22 }, false },
        { "width=\"0\" height=\"0\"", { 0, 0, 0, 0 }, false },
        { "upImage=\"up.png\" labelTextRect=\"2,2,30,16\" labelFont=\"xj5-sans.stf\" labelFontSize=\"12\"",
          { 0, 0, 40, 22 },
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        const auto element = Element (c.attributes);
        const auto button = CreateQorDrawableButton (Engine(), element.get(), "b", nullptr, true);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getBounds(), c.bounds);
        EXPECT_EQ (button->GetLabel() != nullptr, c.label);
    }
}

TEST_F (Factories, DrawableButtonLabelTakesItsRectangleAndColourAndTheListenerHearsClicks)
{
    const auto element = Element ("upImage=\"up.png\" labelTextRect=\"0,0,40,22\" labelFont=\"xj5-sans.stf\" "
                                  "labelFontSize=\"12\" labelFontColor=\"FF112233\" ");
    // Declared before the button so that it is destroyed after it, and the button never holds a
    // pointer to a dead listener.
    struct Counter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } counter;
    const auto button = CreateQorDrawableButton (Engine(), element.get(), "b", &counter, false);
    ASSERT_NE (button, nullptr);
    ASSERT_NE (button->GetLabel(), nullptr);
    EXPECT_EQ (button->GetLabel()->findColour (juce::Label::textColourId).getARGB(), 0xFF112233u);
    EXPECT_EQ (button->GetLabel()->getBounds(), juce::Rectangle<int> (0, 0, 40, 22));

    // triggerClick posts a message and returns at once, so the listener hears nothing until the
    // message loop runs. Without the 20 ms of dispatching, the count would still be 0.
    button->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (counter.clicks, 1);
}

// A label has extended colours as soon as one of the state colours is given; fontColor alone does
// not count. Missing selected and over colours copy the normal one: in the second case both texts
// become white. In the third there is no normal text colour, so the selected text stays 0, while
// the selected background copies FF101010.
TEST_F (Factories, LabelColoursScaleAndAlpha)
{
    struct Case
    {
        const char* attributes;
        juce::uint32 text;
        bool extended;
        juce::uint32 selectedText, overText, selectedBackground;
        float minHorzScale;
    } const cases[] = {
        { "fontColor=\"FFFF0000\"", 0xFFFF0000, false, 0, 0, 0, 0.7f },
        { "fontColor=\"FFFF0000\" normalTextColor=\"FFFFFFFF\" minHorzScale=\"0.5\"", 0xFFFFFFFF, true, 0xFFFFFFFF,
          0xFFFFFFFF, 0, 0.5f },
        { "normalBgColor=\"FF101010\" mouseOverTextColor=\"FF00FF00\"", 0, true, 0, 0xFF00FF00, 0xFF101010, 0.7f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        const auto element = Element (juce::String ("positionX=\"3\" positionY=\"4\" width=\"50\" height=\"18\" "
                                                    "text=\"Gain\" font=\"xj5-sans.stf\" fontSize=\"12\" ")
                                      + c.attributes);
        const auto label = CreateLabel (Engine(), element.get(), "caption");
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (3, 4, 50, 18));
        EXPECT_EQ (label->getName(), "caption");
        EXPECT_EQ (label->getText(), "Gain");
        EXPECT_EQ (label->getMinimumHorizontalScale(), c.minHorzScale);
        juce::uint32 normalText = 0, normalBackground = 0, selectedText = 0, selectedBackground = 0, overText = 0,
                     overBackground = 0;
        EXPECT_EQ (label->GetExtendedColors (normalText, normalBackground, selectedText, selectedBackground, overText,
                                             overBackground),
                   c.extended);
        if (c.extended)
        {
            EXPECT_EQ (selectedText, c.selectedText);
            EXPECT_EQ (overText, c.overText);
            EXPECT_EQ (selectedBackground, c.selectedBackground);
            // None of the cases gives an over background, so it has to equal the normal
            // background, which is 0 when that is missing too.
            EXPECT_EQ (overBackground, normalBackground);
        }
        else
        {
            EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), c.text);
        }
        // Painting shows which colour wins when both are given: the element asks for red through
        // fontColor, but normalTextColor is white, so white pixels appear and no red ones do.
        const auto image = TestGui::PaintComponent (*label, 50, 18);
        if (c.text == 0xFFFFFFFF)
        {
            EXPECT_GT (PixelsOf (image, { 0, 0, 50, 18 }, juce::Colours::white), 0);
            EXPECT_EQ (PixelsOf (image, { 0, 0, 50, 18 }, juce::Colours::red), 0);
        }
    }
}

TEST_F (Factories, LabelAlphaAndBackground)
{
    const auto element = Element ("width=\"20\" height=\"10\" alpha=\"0.5\" backgroundColor=\"FF204060\"");
    const auto label = CreateLabel (Engine(), element.get(), "l");
    ASSERT_NE (label, nullptr);
    // JUCE stores a component's alpha in 8 bits, so 0.5 comes back as the nearest step of 1/255.
    // The comparison therefore allows a small difference.
    EXPECT_NEAR (label->getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0xFF204060u);

    const auto plain = CreateLabel (Engine(), Element ("width=\"20\"").get(), "l");
    EXPECT_EQ (plain->getAlpha(), 1.0f);
    // isColourSpecified tells a colour set on this label from one inherited from the look and
    // feel, so a factory that set a default background would fail here.
    EXPECT_FALSE (plain->isColourSpecified (juce::Label::backgroundColourId));
}

// The element gives red as the general label colour and lime as the on colour, with no other state
// colours. The label is then drawn in lime in both states and red is not seen at all.
TEST_F (Factories, ToggleWithLabelWhoseOnlyColourIsTheOnColourDrawsItInEveryState)
{
    const auto element = Element ("ctrlBounds=\"0,0,80,20\" positionBtnX=\"2\" positionBtnY=\"3\" "
                                  "imageOn=\"on.png\" imageOff=\"off.png\" labelFont=\"xj5-sans.stf\" "
                                  "labelFontSize=\"16\" labelFontColor=\"FFFF0000\" labelTextRect=\"22,0,58,20\" "
                                  "labelTextJustify=\"33\" text=\"MMMM\" labelFontColorOn=\"FF00FF00\"");
    const auto toggle = CreateToggleButtonWithLabel (Engine(), element.get(), true);
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (0, 0, 80, 20));
    EXPECT_TRUE (toggle->getWantsKeyboardFocus());
    juce::String text;
    toggle->GetLabelText (text);
    EXPECT_EQ (text, "MMMM");

    // The same rectangle as labelTextRect, so pixels of the on and off pictures to its left are
    // not counted. The wide letters leave enough solid pixels to pass the limit of 10.
    const juce::Rectangle<int> labelArea (22, 0, 58, 20);
    for (const bool on : { false, true })
    {
        toggle->SetButtonState (on, false);
        const auto image = TestGui::PaintComponent (*toggle, 80, 20);
        EXPECT_GT (PixelsOf (image, labelArea, juce::Colours::lime), 10) << on;
        EXPECT_EQ (PixelsOf (image, labelArea, juce::Colours::red), 0) << on;
    }
}

// The size comes from the off picture, 18x14, and not from the on picture, 16x12. The skin LED
// further down does the opposite and takes the on picture's size.
TEST_F (Factories, PlainToggleTakesTheOffPicturesSize)
{
    const auto element = Element ("positionX=\"7\" positionY=\"8\" imageOn=\"on.png\" imageOff=\"off.png\"");
    const auto toggle = CreateToggleButton (Engine(), element.get(), false);
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (7, 8, 18, 14));
    EXPECT_FALSE (toggle->getWantsKeyboardFocus());
}

// Colours with a value are set on the editor, and the shadow colour, which has none, must be left
// alone so the look and feel still decides it.
TEST_F (Factories, TextEditorSetsOnlyTheColoursGiven)
{
    const auto element = Element ("bounds=\"1,2,100,20\" font=\"xj5-sans.stf\" fontSize=\"13\" "
                                  "colorBackground=\"FF000000\" colorText=\"FFFFFFFF\" colorBoxShadow=\"\"");
    const auto editor = CreateTextEditor (Engine(), element.get(), "field");
    ASSERT_NE (editor, nullptr);
    // An editor no factory has touched supplies the default shadow colour to compare with.
    const juce::TextEditor plain;
    EXPECT_EQ (editor->getName(), "field");
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (1, 2, 100, 20));
    EXPECT_FALSE (editor->isMultiLine());
    EXPECT_EQ (editor->getFont().getHeight(), 13.0f);
    EXPECT_EQ (editor->getFont().getTypefaceName(),
               Engine()->getFontByFileName (SkinAsset::sansFont, 13).getTypefaceName());
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xFF000000u);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId).getARGB(), 0xFFFFFFFFu);
    EXPECT_FALSE (editor->isColourSpecified (juce::TextEditor::shadowColourId));
    EXPECT_EQ (editor->findColour (juce::TextEditor::shadowColourId),
               plain.findColour (juce::TextEditor::shadowColourId));
}

// A short check for each remaining factory: place, name, tooltip and the few attributes special to
// it.
TEST_F (Factories, ReadoutLedMeterPaintedButtonAndCheckBoxArePlacedAndNamed)
{
    const auto readout = CreateReadOut (Engine(),
                                        Element ("background=\"up.png\" positionX=\"4\" positionY=\"5\" "
                                                 "width=\"40\" height=\"22\" toolTip=\"Value\"")
                                            .get(),
                                        "readout", nullptr);
    ASSERT_NE (readout, nullptr);
    EXPECT_EQ (readout->getBounds(), juce::Rectangle<int> (4, 5, 40, 22));
    EXPECT_EQ (readout->getName(), "readout");
    EXPECT_EQ (readout->getTooltip(), "Value");

    const auto led =
        CreateSkinLED (Engine(), Element ("imageOn=\"on.png\" imageOff=\"off.png\" positionX=\"9\"").get(), "led");
    ASSERT_NE (led, nullptr);
    // The y position is absent and becomes 0; the size is that of on.png. A missing tooltip gives
    // an empty text.
    EXPECT_EQ (led->getBounds(), juce::Rectangle<int> (9, 0, 16, 12));
    EXPECT_EQ (led->getName(), "led");
    EXPECT_EQ (led->getTooltip(), "");

    const auto meter =
        CreateMeter (Engine(), Element ("imageOn=\"on.png\" imageOff=\"off.png\" text=\"IN\"").get(), "meter");
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->GetText(), "IN");
    EXPECT_EQ (meter->getName(), "meter");

    const auto painted = CreatePaintedButton (Engine(),
                                              Element ("positionX=\"1\" positionY=\"2\" width=\"60\" height=\"20\" "
                                                       "labelText=\"Save\" toggleMode=\"1\" toolTip=\"Store\" "
                                                       "labelFont=\"xj5-sans.stf\" labelFontSize=\"12\" "
                                                       "labelFontSecondary=\"xj5-sans-bold.stf\"")
                                                  .get(),
                                              true);
    ASSERT_NE (painted, nullptr);
    EXPECT_EQ (painted->getBounds(), juce::Rectangle<int> (1, 2, 60, 20));
    EXPECT_EQ (painted->GetLabelText(), "Save");
    EXPECT_EQ (painted->getTooltip(), "Store");
    EXPECT_TRUE (painted->getWantsKeyboardFocus());
    // A reference-counted pointer that keeps the first typeface alive, so the comparisons after
    // switching to the secondary font and back are between live objects.
    const auto regular = painted->GetLabelFont().getTypefacePtr();
    painted->UseSecondaryFont (true);
    EXPECT_NE (painted->GetLabelFont().getTypefacePtr(), regular);
    painted->UseSecondaryFont (false);
    EXPECT_EQ (painted->GetLabelFont().getTypefacePtr(), regular);

    const auto checkBox =
        CreateCheckBox (Engine(), Element ("positionX=\"2\" positionY=\"3\" width=\"120\" height=\"18\" "
                                           "text=\"Auto\" font=\"xj5-sans.stf\" fontSize=\"12\" "
                                           "fontColor=\"FFE6E8EB\" focusedOutlineColor=\"FFF2A93B\"")
                                      .get());
    ASSERT_NE (checkBox, nullptr);
    EXPECT_EQ (checkBox->getBounds(), juce::Rectangle<int> (2, 3, 120, 18));
    EXPECT_EQ (checkBox->getButtonText(), "Auto");
    EXPECT_EQ (checkBox->findColour (juce::ToggleButton::textColourId).getARGB(), 0xFFE6E8EBu);
    EXPECT_EQ (checkBox->findColour (QORCheckBox::focusOutlineColourId).getARGB(), 0xFFF2A93Bu);
}

namespace
{
    // Malformed text gives null here, and CreateWindowSplitter returns null for it, so the
    // ASSERT_NE in the calling test catches the mistake.
    std::unique_ptr<juce::XmlElement> SplitterElement (const juce::String& attributes)
    {
        return juce::parseXML ("<Widget name=\"splitter\" " + attributes + "/>");
    }
} // namespace

// The splitter is placed at the origin of windowBounds, 10,20, with its own size of 6x100. The
// same bounds become the constraints it moves in.
TEST (CreateWindowSplitter, ReadsPlaceConstraintsLookAndDefault)
{
    const auto element =
        SplitterElement ("windowBounds=\"10,20,300,100\" width=\"6\" height=\"100\" vertical=\"true\" "
                         "defaultPosition=\"0.5\" centerStripeWidth=\"2\" centerDotWidth=\"4\" "
                         "centerDotHeight=\"3\" clrBackground=\"FF102030\" clrCenterStripe=\"FFFFFFFF\" "
                         "clrCenterDot=\"FF00FF00\"");
    const auto splitter = CreateWindowSplitter (element.get());
    ASSERT_NE (splitter, nullptr);
    EXPECT_EQ (splitter->getBounds(), juce::Rectangle<int> (10, 20, 6, 100));
    EXPECT_TRUE (splitter->IsVertical());
    juce::Rectangle<int> constraints;
    splitter->GetConstraints (constraints);
    EXPECT_EQ (constraints, juce::Rectangle<int> (10, 20, 300, 100));
    EXPECT_EQ (splitter->GetDefaultPosition(), 0.5);

    splitter->SetPosition (2.0, false); // out of range: the default
    // The default 0.5 applies to the room left after the splitter's own width: 300 - 6 = 294, half
    // of which is 147, added to the left edge at 10.
    EXPECT_EQ (splitter->getX(), 10 + 147);

    // The splitter is 6 wide, so a 2 pixel stripe covers x 2 to 3 and the 4 pixel dot x 1 to 4.
    // The point 3,49 lies in both and has to show the dot's colour, which means the dot is drawn
    // over the stripe.
    const auto image = splitter->createComponentSnapshot (splitter->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (0, 5).getARGB(), 0xFF102030u);
    EXPECT_EQ (image.getPixelAt (2, 5).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (image.getPixelAt (3, 49).getARGB(), 0xFF00FF00u);
}

// Without windowBounds the constraints are empty and leave the splitter no room to travel, so
// asking for position 0.8 does not move it from the origin. Without the vertical attribute it is
// horizontal.
TEST (CreateWindowSplitter, WithoutWindowBoundsItSitsAtTheOriginWithPositionZero)
{
    const auto element = SplitterElement ("width=\"6\" height=\"80\"");
    const auto splitter = CreateWindowSplitter (element.get());
    ASSERT_NE (splitter, nullptr);
    EXPECT_EQ (splitter->getBounds(), juce::Rectangle<int> (0, 0, 6, 80));
    EXPECT_FALSE (splitter->IsVertical());
    juce::Rectangle<int> constraints;
    splitter->GetConstraints (constraints);
    EXPECT_TRUE (constraints.isEmpty());
    EXPECT_EQ (splitter->GetPosition(), 0.0);
    splitter->SetPosition (0.8, true);
    EXPECT_EQ (splitter->getPosition(), juce::Point<int> (0, 0));
}
