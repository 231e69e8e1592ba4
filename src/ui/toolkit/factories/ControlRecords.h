/*
 * Plain value records that carry a look from the code that reads the skin to the code that builds
 * controls. A reader fills a record from one XML element, and a creator later takes it by const
 * reference, so one reading can serve many controls. The structs have no methods and enforce
 * nothing: which fields count depends on flags, sizes and the arguments of the creator. Most
 * fields start at zero, empty or false, and the few other defaults matter to the code that reads
 * them.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The looks of the generic parameter controls, one record per kind, read from the skin's generic-control
// section. Images are shared handles to the skin's decoded pictures; typefaces are kept as file names and
// turned into fonts when a control is built.

// One text of a control: its typeface file, colour, size, justification and place.
struct TEXT_LOOK
{
    // A file name needs the engine to become a font, so a control whose text uses this look cannot
    // get its typeface without one.
    juce::String font;
    juce::uint32 colour = 0;
    float size = 0.0f;
    int justification = 0;
    juce::Rectangle<int> rect;
};

// A label or readout whose size stays 0 is left out when the mixer slider is built, so the
// defaults describe a slider with neither.
struct SLIDER_PROPS
{
    // Tells a record that was filled from one that still holds its defaults, which zero sizes and
    // invalid images alone could not do reliably.
    bool present = false;
    bool vertical = false;
    juce::Image knob, background, fieldBackground, backgroundModifierOn, backgroundModifier;
    juce::Point<int> backgroundPosition, knobPosition;
    int knobMinPosition = 0, knobMaxPosition = 0;
    juce::String text;
    juce::Rectangle<int> bounds, boundsNoUnits;
    TEXT_LOOK label;
    juce::Rectangle<int> fieldBounds;
    TEXT_LOOK field;
    juce::uint32 fieldColourOver = 0;
};

// The modifier and global-mix parts are stored whether or not a knob uses them; the creator's
// arguments decide that for each knob. The three global-mix pictures share one rectangle, so they
// are expected to cover the same area.
struct ROTARY_KNOB_PROPS
{
    bool present = false;
    juce::Rectangle<int> bounds;
    juce::Image background;
    juce::Rectangle<int> backgroundRect;
    juce::Image knobBase;
    juce::Rectangle<int> knobBaseRect;
    juce::Image knobTop;
    juce::Rectangle<int> knobTopRect;
    juce::Image backgroundModifierOn, backgroundModifier, knobTopModifier;
    juce::Rectangle<int> modifierRect;
    juce::Image globalMixUp, globalMixDown, globalMixOver;
    juce::Rectangle<int> globalMixRect;
    juce::Image fieldBackground;
    juce::Rectangle<int> fieldBounds;
    TEXT_LOOK label;
    TEXT_LOOK field;
    juce::uint32 fieldColourOver = 0;
    // The neutral value of a scale is 1, so this does not start at 0 like the other numbers.
    float fieldMinHorzScale = 1.0f;
};

struct METER_PROPS
{
    bool present = false;
    bool vertical = false;
    // Counts only for a meter built with a text; with an empty text the direction comes from the
    // orientation instead.
    int direction = 0;
    juce::Rectangle<int> bounds;
    juce::Image imageOn, imageOff;
    juce::Point<int> imagePosition;
    TEXT_LOOK label;
    juce::Image fieldBackground;
    juce::Rectangle<int> fieldBounds;
    TEXT_LOOK field;
    TEXT_LOOK unit;
};

struct LABEL_PROPS
{
    bool present = false;
    // A width or height left open is settled when the label is built, first from the background
    // image and otherwise from the text, so labels sharing this record can differ in size.
    juce::Rectangle<int> bounds;
    juce::String font;
    juce::uint32 colour = 0;
    float size = 0.0f;
    int justification = 0;
    double minHorzScale = 0.7;
    juce::Image background;
    juce::Rectangle<int> backgroundRect;
    // A separate flag is needed because 0 is itself a possible colour value and cannot mean "not
    // given".
    bool hasBackgroundColour = false;
    juce::uint32 backgroundColour = 0;
    bool hasGroupLines = false;
    bool groupLinesPointUp = false;
    juce::uint32 groupLinesColour = 0;
    float groupLinesWidth = 0.0f;
};

// Has no bounds of its own: the sequencer's number field takes the size of `background`, and an
// invalid juce::Image measures 0 by 0.
struct READOUT_PROPS
{
    bool present = false;
    juce::Image background;
    TEXT_LOOK field;
};

// Unlike the other control records, this one has no flag that says it was read, so a caller of
// GetDropDownExProps gets the defaults before the skin is read and has to check the images or
// sizes itself.
struct DROPDOWNEX_PROPS
{
    // Normal, on and under-the-mouse pictures of one button.
    struct BUTTON_IMAGES
    {
        juce::Image normal, on, over;
    };

    BUTTON_IMAGES modifier, add, up, down;
    juce::Image fieldBackgroundSmall, fieldBackground, fieldBackgroundLarge, fieldBackgroundHuge;
    juce::String labelFont;
    juce::uint32 labelColour = 0;
    float labelSize = 0.0f;
    int labelAboveJustification = 0, labelBelowJustification = 0, labelLeftJustification = 0;
    juce::String fieldFont, fieldFontItalic;
    juce::uint32 fieldColour = 0;
    float fieldSize = 0.0f;
    int fieldJustification = 0;
    int buttonGap = 0;
    int fieldYOffset = 0, labelYOffset = 0;
};

struct TOGGLE_BTN_PROPS
{
    // One text label with its four state colours.
    struct LABEL
    {
        juce::String font;
        // Starts at 12, not at 0 as in TEXT_LOOK, so a zero test does not detect an unread label
        // here.
        float size = 12.0f;
        juce::String text;
        juce::uint32 normal = 0, over = 0, down = 0, active = 0;
        int justification = 0;
        juce::Rectangle<int> rect;
    };

    bool present = false;
    juce::Image imageOn, imageOff, imageModifierOn, imageModifierOff;
    // Only a size is kept, no place, so the code that creates the button has to position it.
    int width = 0, height = 0;
    juce::Rectangle<int> imageRect;
    juce::Point<int> modifierPosition;
    juce::uint32 fillColour = 0;
    bool hasFill = false;
    // The last three start with empty rectangles and so are not built until a reader gives them a
    // size.
    LABEL primary, secondary, onLabel, offLabel;
};

struct TRISTATE_SLIDER_PROPS
{
    // Plays the part that `present` has in the other records.
    bool read = false;
    bool vertical = true;
    juce::Image background, knob, knobModOn, knobModOff;
    juce::Point<int> backgroundPosition, knobPosition;
    int knobMinPosition = 0, knobMaxPosition = 0;
    // Start at -1, unlike the knob limits, which keeps an untouched record distinct from a track
    // that begins at 0.
    int trackMinPosition = -1, trackMaxPosition = -1;
    juce::Point<int> knobCenter;
    juce::String text;
    juce::Rectangle<int> bounds;
    juce::Rectangle<int> labelRect;
    juce::String labelFont;
    juce::uint32 labelColour = 0;
    bool hasLabel = false;
    float labelSize = 0.0f;
    int labelJustification = 0;
    bool hasSubLabels = false;
    juce::Rectangle<int> subLabelRect;
    juce::String subLabelFont;
    juce::uint32 subLabelColour = 0, subLabelColourOver = 0;
    float subLabelSize = 0.0f;
    int subLabelJustification = 0;
    // Added once per position: with a sub-label rectangle at y 10 and an offset of 20, three
    // labels sit at y 10, 30 and 50.
    int subLabelOffset = 0;
};

struct PAINTED_BTN_PROPS
{
    // A state's fill: plain or a gradient between two colours.
    struct FILL
    {
        bool gradient = false;
        // `colour1` is also the plain fill; `colour2` is used only when `gradient` is set.
        juce::uint32 colour1 = 0, colour2 = 0;
    };

    bool present = false;
    juce::Rectangle<int> bounds;
    bool toggleMode = false;
    bool hasOverColours = false;
    bool useFocusRect = false;
    float cornerSize = 0.0f;
    float borderThickness = 0.0f;
    juce::uint32 borderNormal = 0, borderOver = 0, borderDown = 0;
    FILL fillNormal, fillOver, fillDown;
    juce::uint32 labelNormal = 0, labelOver = 0, labelDown = 0;
    juce::String labelText;
    // The same value that SkinReading::PaintedButton falls back to when the attribute is empty;
    // change both together.
    int labelJustification = 36;
    // A finished font, not a file name as in the other records, which is why a painted button can
    // be built without the engine.
    juce::Font labelFont;
    float labelSize = 0.0f;
    bool useOpacity = false;
    float opacityNormal = 0.0f, opacityDown = 0.0f;
    bool useAlpha = false;
    float alphaEnabled = 0.0f, alphaDisabled = 0.0f;
};

// Both texts share one font, size and colour; only their rectangles and justifications differ.
struct DIP_SWITCH_PROPS
{
    bool present = false;
    juce::Image imageOn, imageOff;
    int width = 0, height = 0;
    juce::Point<int> buttonPosition;
    juce::String labelFont;
    float labelSize = 0.0f;
    juce::uint32 labelColour = 0;
    juce::Rectangle<int> offRect;
    int offJustification = 0;
    juce::Rectangle<int> onRect;
    int onJustification = 0;
    juce::String offText, onText;
};

// The push buttons of effect pages, one look for all.
struct PUSH_BUTTON_PROPS
{
    bool present = false;
    juce::Image imageOn, imageOff, imageModifierOn, imageModifierOff;
    int width = 0, height = 0;
    juce::Point<int> buttonPosition, modifierPosition;
    // Carries a single colour, so this label has no state colours, unlike the labels of
    // TOGGLE_BTN_PROPS.
    TEXT_LOOK label;
};

// The page tabs of the effect editor.
struct PAGE_TAB_PROPS
{
    // ControlManager has no creator for tabs and only hands this record out, so whoever gets it
    // has to check this flag and place the tabs.
    bool present = false;
    juce::Image imageUp, imageDown;
    juce::Rectangle<int> bounds, imageRect;
    juce::String labelFont;
    float labelSize = 0.0f;
    juce::Rectangle<int> labelRect;
    int labelJustification = 0;
    juce::uint32 labelNormal = 0, labelOver = 0, labelDown = 0, labelActive = 0;
    int maxButtonCount = 0;
    juce::Point<int> firstPosition, spacing;
};

// The sliders of the sequencer.
struct SEQUENCER_SLIDER_PROPS
{
    // Has no readout fields, unlike SLIDER_PROPS: the sequencer's number field is a control of its
    // own with a READOUT_PROPS record.
    bool present = false;
    juce::Image sliderButton, background;
    juce::Point<int> backgroundPosition, knobPosition;
    int knobMinPosition = 0, knobMaxPosition = 0;
    juce::Rectangle<int> bounds;
    juce::String text;
    TEXT_LOOK label;
};
