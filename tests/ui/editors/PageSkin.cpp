/*
 * Builds a skin in memory: pictures drawn by ControlImages are added under file names, a table
 * gives each widget type its attributes, and the table is written as XML before the skin is
 * loaded. The attributes refer to the pictures by those names, and their positions fit the picture
 * sizes, so a size changed in one place has to be followed in the other. Small helpers supply the
 * attribute lists that several widgets share. Loading comes last, once pictures and description
 * are both in place.
 */
#include "PageSkin.h"

#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    using namespace ControlImages;

    // Colours go into the description as hex text with alpha first, so an opaque 0xff102030
    // becomes ff102030.
    const juce::String textColour = juce::String::toHexString ((int) text.getARGB());
    const juce::String secondaryColour = juce::String::toHexString ((int) secondaryText.getARGB());

    // Attributes as name, value pairs.
    using Attributes = std::vector<std::pair<const char*, juce::String>>;

    // Attributes for a widget's label. The rectangle is text in the order x, y, width, height. The
    // callers use a height of 14 and start their pictures at y 16, which keeps the label clear of
    // them.
    Attributes Label (const char* rect, int justification = 36)
    {
        return { { "labelTextRect", rect },
                 { "labelFont", SkinAsset::sansFont },
                 { "labelFontSize", "11" },
                 { "labelFontColor", secondaryColour },
                 { "labelTextJustify", juce::String (justification) } };
    }

    // Attributes for a widget's value field. The text rectangle starts at 0,0 whatever the
    // position, so it is measured from the field: a field at 4,62 still gets 0,0,56,16. The
    // background field.png is drawn at 56 by 16 and the callers pass that same size; another size
    // here needs a picture to match.
    Attributes Field (int x, int y, int width, int height)
    {
        return { { "fieldPositionX", juce::String (x) },
                 { "fieldPositionY", juce::String (y) },
                 { "fieldWidth", juce::String (width) },
                 { "fieldHeight", juce::String (height) },
                 { "fieldBackground", "field.png" },
                 { "fieldTextRect", "0,0," + juce::String (width) + "," + juce::String (height) },
                 { "fieldFont", SkinAsset::sansFont },
                 { "fieldFontSize", "11" },
                 { "fieldFontColor", textColour },
                 { "fieldTextJustify", "36" } };
    }

    // Joins two lists without looking for duplicates. When the result is written to XML,
    // setAttribute replaces an earlier value, so for a repeated name the right-hand list wins.
    Attributes operator+ (Attributes a, const Attributes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // Attributes of a vertical switch. There must be at least 2 positions, since the sublabel step
    // divides by positions - 1. The track is 4 wide at x 10 and the thumb 16 wide at x 4, so both
    // are centred on x 12, and the sublabels fill the width from 28 to 84.
    Attributes Switch (const char* trackImage, int positions)
    {
        // Two positions give 44 and three give 64. The pictures switchTrack2.png and
        // switchTrack3.png are drawn at these heights and have to follow this formula.
        const int height = 20 * positions + 4;
        // The knob travels height - 12, from 16 to 48 for two positions and from 16 to 68 for
        // three. The sublabel step is that travel divided by the gaps between positions, 32 / 1 =
        // 32 or 52 / 2 = 26, so the sublabels move down in step with the knob. They start at y 16
        // and are 14 high, so the last one ends at 62 or 82, exactly the control height.
        return Attributes { { "orientation", "V" },
                            { "background", trackImage },
                            { "knob", "switchKnob.png" },
                            { "knobModOn", "switchKnobModOn.png" },
                            { "knobModOff", "switchKnobModOff.png" },
                            { "positionBackgroundX", "10" },
                            { "positionBackgroundY", "16" },
                            { "knobX", "4" },
                            { "knobY", "16" },
                            { "knobMinPosition", "16" },
                            { "knobMaxPosition", juce::String (16 + height - 12) },
                            { "controlWidth", "84" },
                            { "controlHeight", juce::String (height + 18) },
                            { "sublabelFont", SkinAsset::sansFont },
                            { "sublabelTextRect", "28,16,56,14" },
                            { "sublabelFontSize", "11" },
                            { "sublabelFontColor", textColour },
                            { "sublabelFontColorOver", juce::String::toHexString ((int) accent.getARGB()) },
                            { "sublabelTextJustify", "33" },
                            { "sublabelOffset", juce::String ((height - 12) / (positions - 1)) } }
               + Label ("0,0,84,14", 33);
    }
} // namespace

PageSkin::PageSkin()
{
    // Registers a picture under a name with its own size. The painter captures the picture by
    // value, because the argument is a temporary that is gone once the call ends; juce::Image is a
    // counted handle, so the copy shares the pixels.
    const auto image = [this] (const char* name, const juce::Image& picture)
    {
        m_skin.AddImage (name, picture.getWidth(), picture.getHeight(),
                         [picture] (juce::Graphics& g) { g.drawImageAt (picture, 0, 0); });
    };

    // Base, pointer and modifier are 40 square and share the position 12,16 in the table, so they
    // line up. In a widget 64 wide that leaves 12 on either side, and the picture ends at y 56,
    // above the value field at 62.
    image ("knobBase.png", KnobBase (40));
    image ("knobTop.png", KnobPointer (40));
    image ("knobModifier.png", KnobBase (40, modifier));
    // Two arguments pick the picture function of ControlImages, four the attribute list above.
    // Switch works the same way: a file name as first argument picks the attributes, a number the
    // picture.
    image ("field.png", Field (56, 16));
    // Placed at y 16, the track ends at 96, and the thumb is 8 high, so the table stops the knob
    // at 88. In the slider, 58 wide, the track sits at (58 - 8) / 2 = 25 and the thumb at (58 -
    // 22) / 2 = 18. The sequencer slider, 30 wide, uses 11 and 4 by the same sum.
    image ("sliderTrack.png", SliderTrack (8, 80));
    image ("sliderThumb.png", SliderThumb (22, 8));
    image ("switchTrack2.png", SliderTrack (4, 44));
    image ("switchTrack3.png", SliderTrack (4, 64));
    image ("switchKnob.png", SliderThumb (16, 8));
    image ("switchKnobModOn.png", SliderThumb (16, 8, true));
    image ("switchKnobModOff.png", SliderThumb (16, 8));
    // The toggle pictures share one size, so a change of state does not shift the switch. At x 12
    // it is centred in the toggle and the push button, both 64 wide: (64 - 40) / 2.
    image ("toggleOn.png", Switch (40, 20, true));
    image ("toggleOff.png", Switch (40, 20, false));
    image ("toggleModOn.png", Switch (40, 20, true, modifier));
    image ("toggleModOff.png", Switch (40, 20, false, modifier));
    // Both bars are 8 by 80. At x 24 they are centred in the meter, (56 - 8) / 2, and from y 16
    // they end at 96 of its height of 100.
    image ("meterOn.png", SegmentedBar (8, 80, Grow::upwards, true, 10));
    image ("meterOff.png", SegmentedBar (8, 80, Grow::upwards, false, 10));
    // Makes the painter for an arrow button. The direction is captured by value because the
    // painter outlives this call, and the triangle keeps one pixel clear on each side.
    const auto arrow = [] (bool up)
    { return [up] (juce::Graphics& g, juce::Rectangle<float> r) { Triangle (g, r.reduced (1.0f), up); }; };
    // Each button has a plain and a pressed picture of the same size. The table reuses the plain
    // one for the Over attributes, so there is no third drawing.
    image ("up.png", GlyphField (25, 12, face, secondaryText, arrow (true)));
    image ("upOn.png", GlyphField (25, 12, facePressed, accent, arrow (true)));
    image ("down.png", GlyphField (25, 12, face, secondaryText, arrow (false)));
    image ("downOn.png", GlyphField (25, 12, facePressed, accent, arrow (false)));
    image ("mod.png", GlyphField (25, 12, face, secondaryText, Dot));
    image ("modOn.png", GlyphField (25, 12, facePressed, modifier, Dot));
    // Four widths at one height for the drop-down. The table gives fieldNormal.png to
    // fieldBackground, the name without a size, which for the other widgets means field.png.
    image ("fieldSmall.png", ControlImages::Field (60, 24));
    image ("fieldNormal.png", ControlImages::Field (96, 24));
    image ("fieldLarge.png", ControlImages::Field (150, 24));
    image ("fieldHuge.png", ControlImages::Field (227, 24));

    // One row for each widget type. A file name used here has to be among the pictures added
    // above. Label and Field are appended where their attribute names fit; the toggles and the
    // drop-down spell out their own, such as labelTextRect1 or labelAboveTextJustify. The keys are
    // plain pointers, so they must be literals or constants that still exist when the loop below
    // reads them.
    const std::vector<std::pair<const char*, Attributes>> widgets = {
        { SkinControlWidget::knob, Attributes { { "controlWidth", "64" },
                                                { "controlHeight", "86" },
                                                { "knobBase", "knobBase.png" },
                                                { "knobBaseRect", "12,16,0,0" },
                                                { "knobTop", "knobTop.png" },
                                                { "knobTopRect", "12,16,0,0" },
                                                { "backgroundModifierOn", "knobModifier.png" },
                                                { "backgroundModifier", "knobBase.png" },
                                                { "modifierRect", "12,16,0,0" } }
                                       + Label ("0,0,64,14") + Field (4, 62, 56, 16) },
        { SkinControlWidget::slider, Attributes { { "orientation", "V" },
                                                  { "knob", "sliderThumb.png" },
                                                  { "background", "sliderTrack.png" },
                                                  { "positionBackgroundX", "25" },
                                                  { "positionBackgroundY", "16" },
                                                  { "knobX", "18" },
                                                  { "knobY", "16" },
                                                  { "knobMinPosition", "16" },
                                                  { "knobMaxPosition", "88" },
                                                  { "controlWidth", "58" },
                                                  { "controlHeight", "118" },
                                                  { "controlWidthNoUnits", "58" },
                                                  { "controlHeightNoUnits", "118" } }
                                         + Label ("0,0,58,14") + Field (1, 100, 56, 16) },
        { SkinControlWidget::toggle, Attributes { { "imageOn", "toggleOn.png" },
                                                  { "imageOff", "toggleOff.png" },
                                                  { "imageModifierOn", "toggleModOn.png" },
                                                  { "imageModifierOff", "toggleModOff.png" },
                                                  { "controlWidth", "64" },
                                                  { "controlHeight", "52" },
                                                  { "imageRect", "12,16,0,0" },
                                                  { "labelFont", SkinAsset::sansFont },
                                                  { "labelFontSize", "11" },
                                                  { "labelFontColor", secondaryColour },
                                                  { "labelFontColorActive", textColour },
                                                  { "labelTextRect1", "0,0,64,14" },
                                                  { "labelTextJustify1", "36" } } },
        { SkinControlWidget::toggleSingleLine, Attributes { { "imageOn", "toggleOn.png" },
                                                            { "imageOff", "toggleOff.png" },
                                                            { "imageModifierOn", "toggleModOn.png" },
                                                            { "imageModifierOff", "toggleModOff.png" },
                                                            { "controlWidth", "120" },
                                                            { "controlHeight", "20" },
                                                            { "imageRect", "0,0,0,0" },
                                                            { "labelFont", SkinAsset::sansFont },
                                                            { "labelFontSize", "11" },
                                                            { "labelFontColor", secondaryColour },
                                                            { "labelTextRect1", "46,0,74,20" },
                                                            { "labelTextJustify1", "33" } } },
        { SkinControlWidget::pushButton, Attributes { { "imageOn", "toggleOn.png" },
                                                      { "imageOff", "toggleOff.png" },
                                                      { "controlWidth", "64" },
                                                      { "controlHeight", "40" },
                                                      { "positionBtnX", "12" },
                                                      { "positionBtnY", "16" } }
                                             + Label ("0,0,64,14") },
        { SkinControlWidget::DropDownMenu, Attributes { { "buttonUp", "up.png" },
                                                        { "buttonUpOn", "upOn.png" },
                                                        { "buttonUpOver", "up.png" },
                                                        { "buttonDown", "down.png" },
                                                        { "buttonDownOn", "downOn.png" },
                                                        { "buttonDownOver", "down.png" },
                                                        { "buttonModifier", "mod.png" },
                                                        { "buttonModifierOn", "modOn.png" },
                                                        { "buttonModifierOver", "mod.png" },
                                                        { "fieldBackgroundSmall", "fieldSmall.png" },
                                                        { "fieldBackground", "fieldNormal.png" },
                                                        { "fieldBackgroundLarge", "fieldLarge.png" },
                                                        { "fieldBackgroundHuge", "fieldHuge.png" },
                                                        { "labelFont", SkinAsset::sansFont },
                                                        { "labelFontColor", secondaryColour },
                                                        { "labelFontSize", "11" },
                                                        { "labelAboveTextJustify", "33" },
                                                        { "labelBelowTextJustify", "12" },
                                                        { "labelLeftTextJustify", "33" },
                                                        { "fieldFont", SkinAsset::sansFont },
                                                        { "fieldFontItalic", SkinAsset::sansItalicFont },
                                                        { "fieldFontColor", textColour },
                                                        { "fieldFontSize", "12" },
                                                        { "fieldTextJustify", "33" },
                                                        { "offsetXBtnsFromField", "2" } } },
        { SkinControlWidget::meter, Attributes { { "imageOn", "meterOn.png" },
                                                 { "imageOff", "meterOff.png" },
                                                 { "imagePositionX", "24" },
                                                 { "imagePositionY", "16" },
                                                 { "controlWidth", "56" },
                                                 { "controlHeight", "100" },
                                                 { "direction", "3" } }
                                        + Label ("0,0,56,14") },
        { SkinControlWidget::label, Attributes { { "labelFont", SkinAsset::sansFont },
                                                 { "labelFontSize", "12" },
                                                 { "labelFontColor", textColour },
                                                 { "labelTextJustify", "33" } } },
        { SkinControlWidget::sequencer_slider, Attributes { { "sliderBtn", "sliderThumb.png" },
                                                            { "background", "sliderTrack.png" },
                                                            { "positionBackgroundX", "11" },
                                                            { "positionBackgroundY", "16" },
                                                            { "knobX", "4" },
                                                            { "knobY", "16" },
                                                            { "knobMinPosition", "16" },
                                                            { "knobMaxPosition", "88" },
                                                            { "controlWidth", "30" },
                                                            { "controlHeight", "100" } }
                                                   + Label ("0,0,30,14") },
        { SkinControlWidget::sequencer_readout, Attributes { { "background", "field.png" } } + Field (0, 0, 56, 16) },
        { SkinControlWidget::bistate_slider, Switch ("switchTrack2.png", 2) },
        { SkinControlWidget::tristate_slider, Switch ("switchTrack3.png", 3) },
    };

    auto* section = m_skin.Description().createNewChildElement (SkinSection::GenericControls);
    // Each row becomes one Widget element, told apart by its name attribute. Numbers are written
    // as text like the rest.
    for (const auto& [name, attributes] : widgets)
    {
        auto* widget = section->createNewChildElement (SkinElement::Widget);
        widget->setAttribute (SkinAttribute::name, name);
        for (const auto& [key, value] : attributes)
            widget->setAttribute (key, value);
    }

    // An EXPECT, as a constructor cannot use gtest's ASSERT macros. A failed load is reported in
    // the test that creates the skin, which then carries on.
    EXPECT_TRUE (m_skin.Load().wasOk());
}
