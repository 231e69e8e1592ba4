/*
 * Tests the drop-down control in three layers. Static functions for layout, field text and step
 * indices are checked with tables of numbers; a subclass opens up the handlers so that menus, keys
 * and buttons can be driven directly; a fixture with a real window covers focus and mouse. User
 * actions end in change codes that reach a recorder through the message queue, so messages are
 * dispatched before codes are compared. Popups go to a recording presenter, which has to exist
 * before a menu is opened and answers when told to. Drawing is compared with a reference picture.
 */
#include "ui/toolkit/widgets/dropdowns/QORDropDownEx.h"
#include "support/gui/MessagePump.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/ParamChangeRecorder.h"

#include <gtest/gtest.h>

namespace
{
    using Codes = std::vector<PARAM_CHANGE_CODE>;
    using Item = TestGui::RecordingMenuPresenter::Item;

    // The embedded skin's geometry: fields 24 high, up and down 25 x 18, plus and modifier 25 x 13.
    DROPDOWNEX_PROPS Props()
    {
        using namespace ControlImages;
        // Makes a painter for each direction. The inner lambda copies the flag, so the painter
        // remains valid after the outer call has returned; the rectangle is reduced so that the
        // triangle keeps off the edge.
        const auto arrow = [] (bool up)
        { return [up] (juce::Graphics& g, juce::Rectangle<float> r) { Triangle (g, r.reduced (1.0f), up); }; };

        DROPDOWNEX_PROPS p;
        p.up.normal =
            ControlImages::GlyphField (25, 18, ControlImages::face, ControlImages::secondaryText, arrow (true));
        p.up.on = ControlImages::GlyphField (25, 18, ControlImages::facePressed, ControlImages::accent, arrow (true));
        p.up.over = ControlImages::GlyphField (25, 18, ControlImages::faceHover, ControlImages::text, arrow (true));
        p.down.normal =
            ControlImages::GlyphField (25, 18, ControlImages::face, ControlImages::secondaryText, arrow (false));
        p.down.on =
            ControlImages::GlyphField (25, 18, ControlImages::facePressed, ControlImages::accent, arrow (false));
        p.down.over = ControlImages::GlyphField (25, 18, ControlImages::faceHover, ControlImages::text, arrow (false));
        p.add.normal = ControlImages::GlyphField (25, 13, ControlImages::face, ControlImages::secondaryText, Plus);
        p.add.on = ControlImages::GlyphField (25, 13, ControlImages::facePressed, ControlImages::accent, Plus);
        p.add.over = ControlImages::GlyphField (25, 13, ControlImages::faceHover, ControlImages::text, Plus);
        p.modifier.normal = ControlImages::GlyphField (25, 13, ControlImages::face, ControlImages::secondaryText, Dot);
        p.modifier.on = ControlImages::GlyphField (25, 13, ControlImages::facePressed, ControlImages::modifier, Dot);
        p.modifier.over = ControlImages::GlyphField (25, 13, ControlImages::faceHover, ControlImages::modifier, Dot);
        // The widths belong to the sizes small, normal, large and huge. The layout takes the field
        // from the image of the chosen size, so a normal control with its button column is 59 + 25
        // = 84 wide.
        p.fieldBackgroundSmall = ControlImages::Field (37, 24, ControlImages::face);
        p.fieldBackground = ControlImages::Field (59, 24, ControlImages::face);
        p.fieldBackgroundLarge = ControlImages::Field (98, 24, ControlImages::face);
        p.fieldBackgroundHuge = ControlImages::Field (227, 24, ControlImages::face);
        p.labelColour = ControlImages::secondaryText.getARGB();
        p.labelSize = 16.0f;
        p.labelAboveJustification = 33;
        p.labelBelowJustification = 12;
        p.labelLeftJustification = 0;
        p.fieldColour = ControlImages::text.getARGB();
        p.fieldSize = 16.0f;
        p.fieldJustification = 36;
        // These two offsets place field and label in the DROPDOWN_LABEL_BELOW_STD style: the field
        // runs from 34 to 58 and the label starts at 74. Two label lines of 16 then end the
        // control at 74 + 32 = 106.
        p.fieldYOffset = 34;
        p.labelYOffset = 74;
        return p;
    }

    // The control is made only by subclasses; this one opens up what tests drive directly.
    class TestDropDown : public QORDropDownEx
    {
    public:
        explicit TestDropDown (const DROPDOWNEX_PROPS& props = Props(),
                               const juce::Font* label = nullptr,
                               const juce::Font* field = nullptr,
                               const juce::Font* italic = nullptr,
                               SkinManager* skin = nullptr)
            : QORDropDownEx (props, label, field, italic, skin)
        {
        }

        using QORDropDownEx::EnableButton;
        using QORDropDownEx::HandleFieldClick;
        using QORDropDownEx::HandleFieldMenuResult;
        using QORDropDownEx::HandlePlusMenuResult;
        using QORDropDownEx::HandleSecondaryMenuResult;
        using QORDropDownEx::m_secondaryTexts;
        using QORDropDownEx::m_secondaryValues;

        // Finds a child by type and name, so the button names the control gives its children are
        // part of what these tests depend on.
        juce::Button& Button (const char* name)
        {
            for (auto* child : getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && child->getName() == name)
                    return *button;
            // Marks the test as failed but doesn't end it, since a fatal assertion can't be used
            // in a function that returns a value.
            ADD_FAILURE() << "no button " << name;
            return *dynamic_cast<juce::Button*> (getChildComponent (0));
        }
    };

    // Three items; the factory's order of calls.
    std::unique_ptr<TestDropDown> MakeDropDown (DROPDOWN_LABEL_STYLE style = DROPDOWN_LABEL_ABOVE,
                                                EXTENDED_BUTTONS buttons = EXTENDED_BUTTONS_NONE,
                                                int selected = 0)
    {
        auto d = std::make_unique<TestDropDown>();
        d->SetLabelText (style, "Mode");
        d->SetExtendedButtons (buttons);
        d->SetControlSize (DROPDOWN_SIZE_NORMAL);
        // The values 10, 20 and 30 differ from the indices 0 to 2 and from the popup ids 1 to 3,
        // so a mix-up between the three shows in the results.
        d->SetDropDownMenu ({ "1", "2", "3" }, { "Off", "Pre", "Post" }, { 10, 20, 30 }, {}, selected);
        return d;
    }

    Codes Received (ParamChangeRecorder& recorder)
    {
        // Triggered clicks and change reports are both delivered by the message queue, so nothing
        // is recorded until this runs. The codes are cleared so that the next call starts from an
        // empty list.
        TestGui::DispatchPendingMessages();
        auto codes = recorder.codes;
        recorder.codes.clear();
        return codes;
    }

    // SetPlusContextMenu gets no length, so the QOR_MENU_END row has to stay last. Of the two
    // flags the first says whether the entry can be chosen: "Copy" can, "Paste" can't.
    const QOR_MENU_HELPER plusTable[] = {
        { 7, "Copy", "", "", true, false },
        { QOR_MENU_SEPARATOR, "", "", "", true, false },
        { 8, "Paste", "", "", false, false },
        { QOR_MENU_END, "", "", "", true, false },
    };
} // namespace

//==============================================================================
TEST (QORDropDownExLayout, PlacesFieldLabelAndButtonColumnByStyleSizeAndButtons)
{
    using R = juce::Rectangle<int>;
    // Stands in the rows without an extra button, where the extra rectangle isn't compared.
    const R none;
    struct Case
    {
        const char* what;
        DROPDOWN_LABEL_STYLE style;
        // An int and not the enum, so that a row can hold 7, a size for which there is no field
        // image.
        int size;
        EXTENDED_BUTTONS buttons;
        float labelSize;
        // With 0 in the left style the label becomes as wide as field and column together, 59 + 25
        // = 84, and the field starts there. With 50 the field starts at 50.
        int labelWidth;
        int gap;
        // The button column is centred on the field. In "below std" the field's middle is 34 + 12
        // = 46 and the column is 36 high, so it starts at 28; a plus button makes it 49 high and
        // moves the start to 22. A label above is its font size + 5 high: 16 gives 21.
        R field, label, up, extra, down;
        int width, height;
    } const cases[] = {
        // The skin's worked example: field at 34, column at 28 (22 with an extra button), two-line label at 74.
        { "below std", DROPDOWN_LABEL_BELOW_STD, 1, EXTENDED_BUTTONS_NONE, 16, 0, 0, R (0, 34, 59, 24),
          R (0, 74, 84, 32), R (59, 28, 25, 18), none, R (59, 46, 25, 18), 84, 106 },
        { "below std, plus", DROPDOWN_LABEL_BELOW_STD, 1, EXTENDED_BUTTONS_PLUS, 16, 0, 0, R (0, 34, 59, 24),
          R (0, 74, 84, 32), R (59, 22, 25, 18), R (59, 40, 25, 13), R (59, 53, 25, 18), 84, 106 },
        { "below std, gap 3", DROPDOWN_LABEL_BELOW_STD, 1, EXTENDED_BUTTONS_NONE, 16, 0, 3, R (0, 34, 59, 24),
          R (0, 74, 87, 32), R (62, 28, 25, 18), none, R (62, 46, 25, 18), 87, 106 },
        { "above, small", DROPDOWN_LABEL_ABOVE, 0, EXTENDED_BUTTONS_NONE, 16, 0, 0, R (0, 21, 37, 24), R (0, 0, 37, 21),
          R (37, 15, 25, 18), none, R (37, 33, 25, 18), 62, 51 },
        { "above, large, modifier", DROPDOWN_LABEL_ABOVE, 2, EXTENDED_BUTTONS_MODIFIER, 16, 0, 0, R (0, 21, 98, 24),
          R (0, 0, 98, 21), R (98, 9, 25, 18), R (98, 27, 25, 13), R (98, 40, 25, 18), 123, 58 },
        // A column taller than label and field moves both down instead of reaching above the top.
        { "above, tall column", DROPDOWN_LABEL_ABOVE, 1, EXTENDED_BUTTONS_PLUS, 4, 0, 0, R (0, 12, 59, 24),
          R (0, 3, 59, 9), R (59, 0, 25, 18), R (59, 18, 25, 13), R (59, 31, 25, 18), 84, 49 },
        { "below, no spacing, huge", DROPDOWN_LABEL_BELOW_NO_SPACING, 3, EXTENDED_BUTTONS_NONE, 16, 0, 0,
          R (0, 6, 227, 24), R (0, 30, 252, 16), R (227, 0, 25, 18), none, R (227, 18, 25, 18), 252, 46 },
        { "left, own width", DROPDOWN_LABEL_LEFT, 1, EXTENDED_BUTTONS_NONE, 16, 0, 0, R (84, 6, 59, 24),
          R (0, 6, 84, 24), R (143, 0, 25, 18), none, R (143, 18, 25, 18), 168, 36 },
        { "left, width 50, plus", DROPDOWN_LABEL_LEFT, 1, EXTENDED_BUTTONS_PLUS, 16, 50, 0, R (50, 12, 59, 24),
          R (0, 12, 50, 24), R (109, 0, 25, 18), R (109, 18, 25, 13), R (109, 31, 25, 18), 134, 49 },
        // Without a label the column stays inside the control too.
        { "no label", DROPDOWN_LABEL_NONE, 1, EXTENDED_BUTTONS_NONE, 16, 0, 0, R (0, 6, 59, 24), R (0, 30, 84, 0),
          R (59, 0, 25, 18), none, R (59, 18, 25, 18), 84, 36 },
        // A size without an image keeps the stored field: no width, the field font's height + 2.
        { "unknown size", DROPDOWN_LABEL_ABOVE, 7, EXTENDED_BUTTONS_NONE, 16, 0, 0, R (0, 21, 0, 18), R (0, 0, 0, 21),
          R (0, 12, 25, 18), none, R (0, 30, 25, 18), 25, 48 },
    };

    // In "above, tall column" the label is 4 + 5 = 9 high, so the field's middle is 9 + 12 = 21
    // and a column of 49 would start at 21 - 24 = -3. Everything moves down by 3: label at 3,
    // field at 12, column at 0, and the height is 49.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QORDropDownEx::LAYOUT_INPUT in;
        in.labelStyle = c.style;
        in.size = static_cast<DROPDOWN_SIZE> (c.size);
        in.extendedButtons = c.buttons;
        in.fieldImages[0] = R (37, 24);
        in.fieldImages[1] = R (59, 24);
        in.fieldImages[2] = R (98, 24);
        in.fieldImages[3] = R (227, 24);
        in.field = R (0, 0, 0, 18);
        in.up = R (25, 18);
        in.down = R (25, 18);
        // Both extra buttons start far outside the control. One that is not chosen must come back
        // with exactly this rectangle, which shows that the layout left it alone.
        in.plus = R (300, 300, 25, 13);
        in.modifier = R (400, 400, 25, 13);
        in.buttonGap = c.gap;
        in.fieldTopOffset = 34;
        in.labelTopOffset = 74;
        in.labelFontSize = c.labelSize;
        // Just the below-standard style has two label lines here, which is where its label height
        // of 2 * 16 = 32 comes from.
        in.labelLines = c.style == DROPDOWN_LABEL_BELOW_STD ? 2 : 1;
        in.labelWidth = c.labelWidth;

        const auto layout = QORDropDownEx::LayoutControls (in);
        EXPECT_EQ (layout.field, c.field);
        EXPECT_EQ (layout.label, c.label);
        EXPECT_EQ (layout.up, c.up);
        EXPECT_EQ (layout.down, c.down);
        // The extra button moves into the column; the other keeps its place.
        const auto& extra = c.buttons == EXTENDED_BUTTONS_PLUS ? layout.plus : layout.modifier;
        if (c.buttons != EXTENDED_BUTTONS_NONE)
        {
            EXPECT_EQ (extra, c.extra);
        }
        if (c.buttons != EXTENDED_BUTTONS_PLUS)
        {
            EXPECT_EQ (layout.plus, R (300, 300, 25, 13));
        }
        if (c.buttons != EXTENDED_BUTTONS_MODIFIER)
        {
            EXPECT_EQ (layout.modifier, R (400, 400, 25, 13));
        }
        EXPECT_EQ (layout.width, c.width);
        EXPECT_EQ (layout.height, c.height);
    }
}

// The field is 60 high and the column 36, so the column starts at 30 - 18 = 12 and the height has
// to come from the field. Taking it from the end of the column would give 48 and cut off 12 rows.
TEST (QORDropDownExLayout, AColumnShorterThanTheFieldNeverCutsTheFieldOff)
{
    QORDropDownEx::LAYOUT_INPUT in;
    in.labelStyle = DROPDOWN_LABEL_LEFT;
    in.size = DROPDOWN_SIZE_NORMAL;
    in.fieldImages[1] = { 59, 60 };
    in.up = { 25, 18 };
    in.down = { 25, 18 };
    in.labelWidth = 40;

    const auto layout = QORDropDownEx::LayoutControls (in);
    EXPECT_EQ (layout.field, juce::Rectangle<int> (40, 0, 59, 60));
    EXPECT_EQ (layout.up, juce::Rectangle<int> (99, 12, 25, 18));
    EXPECT_EQ (layout.height, 60);
}

TEST (QORDropDownEx, TheControlTakesItsLayoutAndPlacesItsButtons)
{
    auto d = MakeDropDown (DROPDOWN_LABEL_BELOW_STD, EXTENDED_BUTTONS_PLUS);
    d->setTopLeftPosition (30, 40);
    // Asks for the layout again after the move. The new bounds must keep the position (30, 40) and
    // change the size alone.
    d->SetControlSize (DROPDOWN_SIZE_NORMAL);

    EXPECT_EQ (d->getBounds(), juce::Rectangle<int> (30, 40, 84, 106));
    EXPECT_EQ (d->GetFieldRectangle(), juce::Rectangle<int> (0, 34, 59, 24));
    EXPECT_EQ (d->Button ("UpButton").getBounds(), juce::Rectangle<int> (59, 22, 25, 18));
    EXPECT_EQ (d->Button ("PlusButton").getBounds(), juce::Rectangle<int> (59, 40, 25, 13));
    EXPECT_EQ (d->Button ("DownButton").getBounds(), juce::Rectangle<int> (59, 53, 25, 18));
    EXPECT_TRUE (d->Button ("PlusButton").isVisible());
    EXPECT_FALSE (d->Button ("ModifierButton").isVisible());

    // The width is stored first and takes effect with the left style: 50 + 59 + 25 = 134 wide. The
    // column of 18 + 13 + 18 = 49 sets the height.
    d->SetLabelWidth (50);
    d->SetLabelText (DROPDOWN_LABEL_LEFT, "Mode");
    EXPECT_EQ (d->getBounds(), juce::Rectangle<int> (30, 40, 134, 49));
}

TEST (QORDropDownEx, AllFourButtonsStartDisabledAndTheModifierButtonIsEnabledByTheExtendedChoice)
{
    TestDropDown d;
    for (auto* name : { "UpButton", "DownButton", "PlusButton", "ModifierButton" })
    {
        EXPECT_FALSE (d.Button (name).isEnabled()) << name;
        // A disabled button is drawn at 0.6 of full opacity, the same value a disabled control
        // uses for itself.
        EXPECT_FLOAT_EQ (d.Button (name).getAlpha(), 0.6f) << name;
    }
    EXPECT_TRUE (d.Button ("UpButton").isVisible());
    EXPECT_FALSE (d.Button ("PlusButton").isVisible());

    // Even the choice of no extra button enables the modifier button, though it stays hidden.
    // Being enabled and being visible are separate states here.
    d.SetExtendedButtons (EXTENDED_BUTTONS_NONE);
    EXPECT_TRUE (d.Button ("ModifierButton").isEnabled());
    EXPECT_FALSE (d.Button ("ModifierButton").isVisible());
}

//==============================================================================
TEST (QORDropDownEx, SetDropDownMenuSelectsTheIndexOrTheFirstItemAndEnablesTheStepButtons)
{
    // -1 is accepted and means that nothing is selected, while other indices outside the list,
    // such as 3 or -2 for three items, fall back to 0. Lists of different length are refused: the
    // result is false and the menu ends up empty, but selection and step buttons stay as they
    // were.
    struct Case
    {
        int items;
        int values;
        int index;
        bool result;
        int count;
        int selected;
        bool stepButtons;
    } const cases[] = {
        { 3, 3, 1, true, 3, 1, true },  { 3, 3, -1, true, 3, -1, true }, { 3, 3, 3, true, 3, 0, true },
        { 3, 3, -2, true, 3, 0, true }, { 0, 0, 0, true, 0, 0, false },  { 0, 0, -1, true, 0, -1, false },
        { 3, 2, 1, false, 0, 2, true }, // the selection and the buttons stay as they were
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.items) + " items, " + juce::String (c.values) + " values, index "
                      + juce::String (c.index));
        // Starts with item 2 selected, which no valid row asks for, so a selection that was left
        // alone can be told from one that was set.
        auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_NONE, 2);
        juce::StringArray texts;
        juce::Array<juce::uint16> values;
        for (int i = 0; i < c.items; ++i)
            texts.add ("Item " + juce::String (i));
        for (int i = 0; i < c.values; ++i)
            values.add (static_cast<juce::uint16> (100 + i));

        EXPECT_EQ (d->SetDropDownMenu ({}, texts, values, {}, c.index), c.result);
        EXPECT_EQ (d->GetDropdownMenuCount(), c.count);
        EXPECT_EQ (d->GetSelectedIndex(), c.selected);
        EXPECT_EQ (d->Button ("UpButton").isEnabled(), c.stepButtons);
        EXPECT_EQ (d->Button ("DownButton").isEnabled(), c.stepButtons);
    }
}

TEST (QORDropDownEx, ShorterNumberAndItalicListsLeaveTheirItemsBlankAndUpright)
{
    TestDropDown d;
    // Two items but one number. The second item gets a blank number, so its field shows "On"
    // without a prefix even with numbers switched on, while the first shows "1: Off".
    ASSERT_TRUE (d.SetDropDownMenu ({ "1" }, { "Off", "On" }, { 0, 1 }, { true }, 1));
    d.SetDisplayNumberInField (true);
    EXPECT_EQ (d.GetFieldText(), "On");
    d.UpdateControl (0, 0, {});
    EXPECT_EQ (d.GetFieldText(), "1: Off");
}

// With index -1 the getters fall back to an empty text and 0. A caller of GetSelectedString can't
// tell from the call whether its string was filled, because it is left as it was.
TEST (QORDropDownEx, NothingSelectedShowsNoTextReadsZeroAndLeavesTheSelectedStringAlone)
{
    auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_NONE, -1);
    EXPECT_EQ (d->GetFieldText(), "");
    EXPECT_EQ (d->GetValue(), 0);
    EXPECT_FLOAT_EQ (d->GetValueDirect(), 0.0f);

    juce::String text ("unchanged");
    d->GetSelectedString (text);
    EXPECT_EQ (text, "unchanged");

    d->SetDropDownMenu ({}, { "A" }, { 5 }, {}, 0);
    d->GetSelectedString (text);
    EXPECT_EQ (text, "A");
    EXPECT_EQ (d->GetValue(), 5);
}

// The number is trimmed before it is judged, so one made of spaces counts as blank and brings no
// stray ": " into the field.
TEST (QORDropDownEx, TheFieldShowsTheTrimmedNumberOnlyWhenAskedAndNotBlank)
{
    struct Case
    {
        const char* number;
        bool display;
        const char* shown;
    } const cases[] = {
        { " 12 ", true, "12: Tube" },
        { "   ", true, "Tube" },
        { "", true, "Tube" },
        { "12", false, "Tube" },
    };

    for (const auto& c : cases)
    {
        DDEX_ITEM item;
        item.numberText = c.number;
        item.itemText = "Tube";
        EXPECT_EQ (QORDropDownEx::FieldText (item, c.display), c.shown) << c.number;
    }
}

//==============================================================================
TEST (QORDropDownEx, UpAndDownStepsWrapAroundTheItems)
{
    // Stepping wraps at both ends: from 0 of 3 back to 2, from 2 on to 0. From -1, previous gives
    // the last item and next the first. An index past the items, 5 of 3, goes to 0 in both
    // directions.
    struct Case
    {
        int index;
        int count;
        int previous;
        int next;
    } const cases[] = {
        { -1, 3, 2, 0 },                                 // nothing selected
        { 0, 3, 2, 1 },  { 1, 3, 0, 2 }, { 2, 3, 1, 0 }, // the last item
        { 0, 1, 0, 0 },                                  // one item
        { 5, 3, 0, 0 },                                  // past the items
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " of " + juce::String (c.count));
        EXPECT_EQ (QORDropDownEx::PreviousIndex (c.index, c.count), c.previous);
        EXPECT_EQ (QORDropDownEx::NextIndex (c.index, c.count), c.next);
    }
}

// With one item each step wraps back to index 0. The change is published all the same, unlike a
// repeated choice from the popup, which needs SetAlwaysBroadcastSelection.
TEST (QORDropDownEx, EveryStepPublishesAValueChangeEvenWhenTheSelectionStays)
{
    TestDropDown d;
    d.SetDropDownMenu ({}, { "Only" }, { 4 }, {}, 0);
    ParamChangeRecorder recorder (d);

    d.Button ("UpButton").triggerClick();
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_VALUE_CHANGED });
    d.Button ("DownButton").triggerClick();
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_VALUE_CHANGED });
    EXPECT_EQ (d.GetSelectedIndex(), 0);
}

TEST (QORDropDownEx, AStepFromNoSelectionGoesToTheFirstOrLastItem)
{
    auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_NONE, -1);
    d->Button ("DownButton").triggerClick();
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (d->GetValue(), 10);

    // No item has the value 99, so this clears the selection again. The step up then starts from
    // -1 and lands on the last item, whose value is 30.
    d->UpdateControl (99, 0, {});
    d->Button ("UpButton").triggerClick();
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (d->GetValue(), 30);
}

// The raw value is what counts; position and text are ignored. Two items share 20, and the search
// stops at the first, index 1, although index 2 was selected before. Nothing is published, as the
// update comes from outside and not from the user.
TEST (QORDropDownEx, UpdateControlSelectsTheFirstItemWithTheValueAndNothingForAnUnknownOne)
{
    struct Case
    {
        juce::uint16 value;
        int selected;
        const char* field;
    } const cases[] = {
        { 20, 1, "Pre" },
        { 10, 0, "Off" },
        { 31, -1, "" }, // no item carries it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        TestDropDown d;
        d.SetDropDownMenu ({}, { "Off", "Pre", "Pre again" }, { 10, 20, 20 }, {}, 2);
        ParamChangeRecorder recorder (d);
        d.UpdateControl (c.value, 64, "ignored");
        EXPECT_EQ (d.GetSelectedIndex(), c.selected);
        EXPECT_EQ (d.GetFieldText(), c.field);
        EXPECT_EQ (Received (recorder), Codes {});
    }

    TestDropDown empty;
    // Without items there is nothing to search, and the index stays at 0 instead of becoming -1.
    empty.UpdateControl (10, 0, {});
    EXPECT_EQ (empty.GetSelectedIndex(), 0);
}

//==============================================================================
TEST (QORDropDownEx, KeysClickTheirButtonsOrOpenThePopup)
{
    // The M key works in either case and needs a modifier to be present, but not a visible button.
    // With the command key it is left to others. Plus counts as used even though its button is
    // disabled for want of a table, so nothing is published.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        bool hasModifier;
        bool used;
        Codes codes;
        size_t menus;
    } const cases[] = {
        { "up", juce::KeyPress (juce::KeyPress::upKey), false, true, { PARAM_CHANGE_VALUE_CHANGED }, 0 },
        { "down", juce::KeyPress (juce::KeyPress::downKey), false, true, { PARAM_CHANGE_VALUE_CHANGED }, 0 },
        { "m with a modifier", juce::KeyPress ('m'), true, true, { PARAM_CHANGE_MODIFIER_REQUESTED }, 0 },
        { "M with a modifier",
          juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M'),
          true,
          true,
          { PARAM_CHANGE_MODIFIER_REQUESTED },
          0 },
        { "m without a modifier", juce::KeyPress ('m'), false, false, {}, 0 },
        { "Cmd+m", juce::KeyPress ('m', ctrl, 0), true, false, {}, 0 },
        { "plus, no table", juce::KeyPress ('+', juce::ModifierKeys::shiftModifier, '+'), false, true, {}, 0 },
        { "return", juce::KeyPress (juce::KeyPress::returnKey), false, false, {}, 1 },
        { "other", juce::KeyPress ('x'), true, false, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestGui::RecordingMenuPresenter menus;
        auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_NONE);
        d->SetHasModifier (c.hasModifier);
        ParamChangeRecorder recorder (*d);

        // The return value says whether the key was used up. Return opens the popup and still
        // gives false, which lets the parent see the key too.
        EXPECT_EQ (d->keyPressed (c.key), c.used);
        EXPECT_EQ (Received (recorder), c.codes);
        EXPECT_EQ (menus.shown.size(), c.menus);
    }
}

TEST (QORDropDownEx, PlusOpensTheCommandMenuAndADisabledControlTakesNoKeys)
{
    TestGui::RecordingMenuPresenter menus;
    auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_PLUS);
    // Setting the table enables the plus button; without it the key would be accepted but open
    // nothing.
    d->SetPlusContextMenu (plusTable, nullptr);
    EXPECT_TRUE (d->keyPressed (juce::KeyPress ('+', juce::ModifierKeys::shiftModifier, '+')));
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (menus.shown.size(), 1u);

    // Disabling dims the control as a whole and makes it refuse keys, including return, so the
    // number of menus stays at 1.
    d->setEnabled (false);
    EXPECT_FLOAT_EQ (d->getAlpha(), 0.6f);
    EXPECT_FALSE (d->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FALSE (d->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (menus.shown.size(), 1u);
    d->setEnabled (true);
    EXPECT_FLOAT_EQ (d->getAlpha(), 1.0f);
}

//==============================================================================
TEST (QORDropDownEx, TheFieldPopupListsTheItemsWithTheSelectionTickedAndInView)
{
    // The window gives the control a place on screen, which the popup's target area is compared
    // with.
    TestGui::TestWindow window (300, 200);
    TestGui::RecordingMenuPresenter menus;
    auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_NONE, 1);
    d->setTopLeftPosition (20, 30);
    window.addAndMakeVisible (*d);

    TestGui::Click (*d, d->GetFieldRectangle().getCentre());
    ASSERT_EQ (menus.shown.size(), 1u);
    const auto& shown = menus.Last();
    // Popup ids are the index + 1, because 0 is the answer of a dismissed menu. Index 1 is
    // therefore ticked as id 2, and that id is also the one to be scrolled into view.
    EXPECT_EQ (menus.Items (shown.menu),
               (std::vector<Item> { { 1, "Off", true, false }, { 2, "Pre", true, true }, { 3, "Post", true, false } }));
    EXPECT_EQ (shown.options.getItemThatMustBeVisible(), 2);
    EXPECT_EQ (shown.options.getTargetComponent(), d.get());
    EXPECT_EQ (shown.options.getTargetScreenArea(), d->localAreaToGlobal (d->GetFieldRectangle()));

    ParamChangeRecorder recorder (*d);
    // Id 3 stands for index 2, so the last item becomes the selection and the change is published.
    menus.Choose (3);
    EXPECT_EQ (d->GetSelectedIndex(), 2);
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_VALUE_CHANGED });
}

// The result is index + 1: 2 selects index 1. Both 0 and an id past the items, 4 for three items,
// change and publish nothing, even when repeats are broadcast. From no selection, id 1 is a real
// change to index 0.
TEST (QORDropDownEx, APopupChoicePublishesAChangeOrARepeatOnlyWithAlwaysBroadcast)
{
    struct Case
    {
        int selected;
        int chosen;
        bool always;
        int after;
        Codes codes;
    } const cases[] = {
        { 0, 2, false, 1, { PARAM_CHANGE_VALUE_CHANGED } },
        { 1, 2, false, 1, {} },
        { 1, 2, true, 1, { PARAM_CHANGE_VALUE_CHANGED } },
        { 1, 0, true, 1, {} }, // dismissed
        { 1, 4, true, 1, {} }, // no such item
        { -1, 1, false, 0, { PARAM_CHANGE_VALUE_CHANGED } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.selected) + " -> " + juce::String (c.chosen) + (c.always ? " always" : ""));
        auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_NONE, c.selected);
        d->SetAlwaysBroadcastSelection (c.always);
        ParamChangeRecorder recorder (*d);
        d->HandleFieldMenuResult (c.chosen);
        EXPECT_EQ (d->GetSelectedIndex(), c.after);
        EXPECT_EQ (Received (recorder), c.codes);
    }
}

// A popup can outlive its control. The answer comes after the control was destroyed, and the test
// passes if handling it does no harm; there is nothing left to compare. The presenter is declared
// first so that it outlives the control.
TEST (QORDropDownEx, AnAnswerAfterTheControlIsGoneIsDropped)
{
    TestGui::RecordingMenuPresenter menus;
    auto d = MakeDropDown();
    d->HandleFieldClick();
    d.reset();
    menus.Choose (2);
    SUCCEED();
}

TEST (QORDropDownEx, ThePlusButtonsCommandMenuStoresTheChosenIdAsTheSecondarySelection)
{
    TestGui::RecordingMenuPresenter menus;
    auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_PLUS);
    EXPECT_FALSE (d->Button ("PlusButton").isEnabled());
    d->SetPlusContextMenu (plusTable, nullptr);
    EXPECT_TRUE (d->Button ("PlusButton").isEnabled());
    ParamChangeRecorder recorder (*d);

    d->Button ("PlusButton").triggerClick();
    TestGui::DispatchPendingMessages();
    ASSERT_EQ (menus.shown.size(), 1u);
    // The entries keep the ids of the table, 7 and 8, unlike the field popup, which numbers them
    // from 1. The separator and the end row don't show up in the list of items.
    EXPECT_EQ (menus.Items (menus.Last().menu),
               (std::vector<Item> { { 7, "Copy", true, false }, { 8, "Paste", false, false } }));
    EXPECT_EQ (menus.Last().options.getTargetComponent(), &d->Button ("PlusButton"));

    // Dismissing the command menu is silent, whereas dismissing the secondary list reports
    // PARAM_CHANGE_SELECTED.
    menus.Choose (0);
    EXPECT_EQ (Received (recorder), Codes {});
    menus.Choose (7);
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_SECONDARY_VALUE });

    // Taking the table away disables the button again, so its state follows the table in both
    // directions.
    d->SetPlusContextMenu (nullptr, nullptr);
    EXPECT_FALSE (d->Button ("PlusButton").isEnabled());
}

TEST (QORDropDownEx, WithoutATableThePlusButtonOffersTheSecondaryList)
{
    TestGui::RecordingMenuPresenter menus;
    auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_PLUS);
    // The two lists belong together by index: "Left" goes with 70 and "Right" with 71.
    d->m_secondaryTexts = { "Left", "Right" };
    d->m_secondaryValues = { 70, 71 };
    // The button stays disabled without a command table, and a click would do nothing, so it has
    // to be enabled by hand here.
    d->EnableButton (d->Button ("PlusButton"), true);
    ParamChangeRecorder recorder (*d);

    d->Button ("PlusButton").triggerClick();
    TestGui::DispatchPendingMessages();
    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (menus.Items (menus.Last().menu),
               (std::vector<Item> { { 1, "Left", true, true }, { 2, "Right", true, false } }));

    // Id 2 is index 1 of the secondary list, hence the value 71. The choice has a code of its own,
    // so a listener can tell it from a change of the main value.
    menus.Choose (2);
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_SECONDARY_VALUE });
    EXPECT_EQ (d->GetSecondaryValue(), 71);

    // Result 0 is a dismissal. It keeps the secondary value and publishes a plain selection.
    d->HandleSecondaryMenuResult (0);
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_SELECTED });

    // Lists that do not match show nothing and report a plain selection.
    d->m_secondaryValues.removeLast();
    d->Button ("PlusButton").triggerClick();
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_SELECTED });
    EXPECT_EQ (menus.shown.size(), 1u);
    // The secondary index is still 1 but just one value is left, so reading it gives 0 instead of
    // running past the end.
    EXPECT_EQ (d->GetSecondaryValue(), 0);
}

// The button is enabled and visible from the start, yet its click is published only once
// SetHasModifier has said that there is a modifier to ask for.
TEST (QORDropDownEx, TheModifierButtonAsksOnlyForAModifierTheParameterHasAndShowsItsState)
{
    auto d = MakeDropDown (DROPDOWN_LABEL_ABOVE, EXTENDED_BUTTONS_MODIFIER);
    ParamChangeRecorder recorder (*d);
    auto& modifier = d->Button ("ModifierButton");
    EXPECT_TRUE (modifier.isVisible());

    modifier.triggerClick();
    EXPECT_EQ (Received (recorder), Codes {});

    d->SetHasModifier (true);
    modifier.triggerClick();
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_MODIFIER_REQUESTED });

    // The toggle state shows whether the modifier is active. Setting it from code must not look
    // like a click, so no code may follow.
    d->SetModifierState (true);
    EXPECT_TRUE (modifier.getToggleState());
    d->SetModifierState (false);
    EXPECT_FALSE (modifier.getToggleState());
    EXPECT_EQ (Received (recorder), Codes {});
}

TEST (QORDropDownEx, ButtonsOfADisabledControlDoNothing)
{
    auto d = MakeDropDown();
    ParamChangeRecorder recorder (*d);
    // A button inside a disabled parent counts as disabled in JUCE, so the triggered click is
    // dropped when the message is handled, and the selection stays at 0.
    d->setEnabled (false);
    d->Button ("DownButton").triggerClick();
    EXPECT_EQ (Received (recorder), Codes {});
    EXPECT_EQ (d->GetSelectedIndex(), 0);
}

//==============================================================================
struct DropDownWindow : ::testing::Test
{
    // Puts the control in a window next to a second component that can take the focus. Focus
    // starts there, so the first click on the control is a real gain of focus and its report can
    // be tested.
    DropDownWindow()
    {
        d->setTopLeftPosition (20, 20);
        window.addAndMakeVisible (*d);
        neighbour.setWantsKeyboardFocus (true);
        neighbour.setBounds (200, 20, 40, 20);
        window.addAndMakeVisible (neighbour);
        TestGui::GiveFocus (neighbour);
        // Drops whatever was reported during the setup, so each test sees just the codes it causes
        // itself.
        Received (recorder);
    }

    // The order of the members matters: the recorder needs the control to exist, and in the
    // reverse order of destruction the control goes before the presenter and the window it is
    // shown in.
    TestGui::TestWindow window { 300, 200 };
    TestGui::RecordingMenuPresenter menus;
    std::unique_ptr<TestDropDown> d = MakeDropDown (DROPDOWN_LABEL_BELOW_STD);
    ParamChangeRecorder recorder { *d };
    juce::Component neighbour;
};

TEST_F (DropDownWindow, ADoubleClickOutsideTheFieldAsksForTheDefault)
{
    const auto outside = d->GetLabelRectangle().getCentre();
    // The first press focuses the control.
    TestGui::Click (*d, outside);
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_SELECTED });
    // The control has the focus by now, so the double click brings the reset code alone, without
    // another selection code.
    TestGui::DoubleClick (*d, outside);
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_RESET_TO_DEFAULT });
    EXPECT_TRUE (menus.shown.empty());
}

// Pressing the button moves the focus to the control, which reports the selection; the step waits
// for the release. Listeners thus learn which control is active before its value changes.
TEST_F (DropDownWindow, AClickOnAStepButtonSelectsTheControlThenStepsIt)
{
    auto& down = d->Button ("DownButton");
    const auto centre = down.getLocalBounds().getCentre();
    TestGui::PressMouse (down, centre);
    EXPECT_TRUE (d->hasKeyboardFocus (false));
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_SELECTED });
    TestGui::ReleaseMouse (down, centre);
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_VALUE_CHANGED });
    EXPECT_EQ (d->GetSelectedIndex(), 1);
}

TEST_F (DropDownWindow, OnlyMouseAndTabFocusSelectTheControl)
{
    // Focus given by code is no act of the user, so it moves the focus without reporting a
    // selection.
    d->grabKeyboardFocus();
    EXPECT_EQ (Received (recorder), Codes {});

    TestGui::GiveFocus (neighbour);
    // False asks for the previous component, as Shift+Tab does. The control lies to the left of
    // the neighbour and receives the focus, this time with a report.
    neighbour.moveKeyboardFocusToSibling (false);
    ASSERT_TRUE (d->hasKeyboardFocus (false));
    EXPECT_EQ (Received (recorder), Codes { PARAM_CHANGE_SELECTED });
}

TEST_F (DropDownWindow, ReturnOpensThePopupAndStillReachesTheParent)
{
    TestGui::Click (*d, d->GetFieldRectangle().getCentre());
    ASSERT_EQ (menus.shown.size(), 1u);
    // PressKey gives false because the key isn't used up. The click above has already opened one
    // menu, so the second one counted below comes from the key.
    EXPECT_FALSE (TestGui::PressKey (*d, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (menus.shown.size(), 2u);
}

TEST_F (DropDownWindow, ADisabledControlIgnoresTheMouse)
{
    // Checks the field and the label, as the two have different reactions: a popup for the one, a
    // reset to the default for the other. Neither may happen here.
    d->setEnabled (false);
    TestGui::Click (*d, d->GetFieldRectangle().getCentre());
    TestGui::DoubleClick (*d, d->GetLabelRectangle().getCentre());
    EXPECT_TRUE (menus.shown.empty());
    EXPECT_EQ (Received (recorder), Codes {});
}

TEST (QORDropDownEx, ScalingTransformsTheControlAndKeepsTheButtonsDesignRectangles)
{
    TestGui::TestWindow window (400, 300);
    auto d = MakeDropDown (DROPDOWN_LABEL_BELOW_STD);
    d->setTopLeftPosition (10, 10);
    window.addAndMakeVisible (*d);

    // Scaling is a transform on the control and not a change of its bounds, so the button
    // rectangles needn't be worked out again. It also scales the position in the window: the
    // button's left edge lands at (10 + 59) * 2 = 138 and its top at (10 + 28) * 2 = 76.
    d->SetScalingFactor (2.0, true);
    EXPECT_EQ (d->getTransform(), juce::AffineTransform::scale (2.0f));
    juce::Rectangle<int> bounds;
    d->GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (10, 10, 84, 106));

    auto& up = d->Button ("UpButton");
    EXPECT_EQ (up.getBounds(), juce::Rectangle<int> (59, 28, 25, 18));
    // On screen the button is where the design puts it, twice as large.
    EXPECT_EQ (window.getLocalArea (&up, up.getLocalBounds()), juce::Rectangle<int> (138, 76, 50, 36));
}

TEST (QORDropDownEx, MissingFontsComeFromTheSkinsTypefaces)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    auto props = Props();
    // With null font pointers the control looks up these names in the skin it is given. A name the
    // skin doesn't know would show in the miss count at the end.
    props.labelFont = SkinAsset::sansFont;
    props.fieldFont = SkinAsset::sansBoldFont;
    props.fieldFontItalic = SkinAsset::sansBoldItalicFont;

    // The italic item draws in the italic typeface: its picture differs from the upright one.
    const auto paintItem = [&] (bool italic, SkinManager* engine)
    {
        TestDropDown d (props, nullptr, nullptr, nullptr, engine);
        d.SetDropDownMenu ({}, { "Tube" }, { 1 }, { italic }, 0);
        // The control is gone when this returns, but the snapshot holds its own pixels. Both
        // pictures have the size of the same field, so they can be compared pixel by pixel.
        return d.createComponentSnapshot (d.GetFieldRectangle());
    };
    const auto upright = paintItem (false, &skin.Engine());
    const auto italic = paintItem (true, &skin.Engine());
    int differing = 0;
    for (int y = 0; y < upright.getHeight(); ++y)
        for (int x = 0; x < upright.getWidth(); ++x)
            differing += upright.getPixelAt (x, y) != italic.getPixelAt (x, y) ? 1 : 0;
    // The two pictures differ in the italic flag alone. Asking for more than 20 pixels makes sure
    // that the glyphs changed and not just a few stray dots.
    EXPECT_GT (differing, 20);
    EXPECT_EQ (skin.Engine().getTypefaceMissCount(), 0);
}

//==============================================================================
TEST (QORDropDownExPicture, LabelStylesSizesButtonsAndAnItalicItem)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    auto props = Props();
    // The sizes in the properties match the heights of the fonts made below, so that the space
    // laid out for the text fits what is drawn.
    props.labelSize = 11.0f;
    props.fieldSize = 12.0f;
    const auto label = skin.Font (SkinAsset::sansFont, 11.0f);
    const auto field = skin.Font (SkinAsset::sansBoldFont, 12.0f);
    const auto italic = skin.Font (SkinAsset::sansBoldItalicFont, 12.0f);

    juce::Component sheet;
    // Declared after the fonts and the sheet, so the controls are destroyed first, while the fonts
    // they were given by address and their parent still exist.
    juce::OwnedArray<TestDropDown> controls;
    // Follows the same order of calls as MakeDropDown, with the position set last, and returns the
    // control so that a caller can change its state. The array owns it; the pointer is borrowed.
    const auto add = [&] (DROPDOWN_LABEL_STYLE style, const char* caption, DROPDOWN_SIZE size, EXTENDED_BUTTONS buttons,
                          int x, int y)
    {
        auto* d = controls.add (new TestDropDown (props, &label, &field, &italic));
        d->SetLabelText (style, caption);
        d->SetExtendedButtons (buttons);
        d->SetControlSize (size);
        d->SetDropDownMenu ({ "1", "2", "3" }, { "Off", "Drive", "Plexi Lead" }, { 0, 1, 2 }, { false, false, true },
                            1);
        d->setTopLeftPosition (x, y);
        sheet.addAndMakeVisible (d);
        return d;
    };

    add (DROPDOWN_LABEL_ABOVE, "Above", DROPDOWN_SIZE_NORMAL, EXTENDED_BUTTONS_NONE, 10, 10);
    add (DROPDOWN_LABEL_BELOW_STD, "Input gain range", DROPDOWN_SIZE_NORMAL, EXTENDED_BUTTONS_PLUS, 110, 10);
    add (DROPDOWN_LABEL_BELOW_NO_SPACING, "Tight", DROPDOWN_SIZE_LARGE, EXTENDED_BUTTONS_NONE, 210, 10);
    auto* modifier = add (DROPDOWN_LABEL_ABOVE, "Mod", DROPDOWN_SIZE_SMALL, EXTENDED_BUTTONS_MODIFIER, 350, 10);
    modifier->SetHasModifier (true);
    modifier->SetModifierState (true);
    // The width is set after the layout was made, so it has to move the field and resize the
    // control by itself.
    add (DROPDOWN_LABEL_LEFT, "Left", DROPDOWN_SIZE_HUGE, EXTENDED_BUTTONS_NONE, 10, 110)->SetLabelWidth (40);
    auto* italicItem = add (DROPDOWN_LABEL_ABOVE, "Italic", DROPDOWN_SIZE_LARGE, EXTENDED_BUTTONS_NONE, 310, 110);
    // Selects the item with the value 2, the one marked italic, instead of the default at index 1.
    italicItem->UpdateControl (2, 0, {});
    auto* numbered = add (DROPDOWN_LABEL_ABOVE, "Number", DROPDOWN_SIZE_LARGE, EXTENDED_BUTTONS_NONE, 10, 160);
    numbered->SetDisplayNumberInField (true);
    // No item has the value 9, so this control is drawn with an empty field.
    add (DROPDOWN_LABEL_ABOVE, "None", DROPDOWN_SIZE_NORMAL, EXTENDED_BUTTONS_NONE, 160, 160)->UpdateControl (9, 0, {});
    add (DROPDOWN_LABEL_ABOVE, "Bypass", DROPDOWN_SIZE_NORMAL, EXTENDED_BUTTONS_NONE, 310, 160)->setEnabled (false);

    const auto image = TestGui::PaintComponent (sheet, 460, 220);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORDropDownEx").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/dropdowns/reference/QORDropDownEx.png"));
}
