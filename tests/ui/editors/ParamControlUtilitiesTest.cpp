/*
 * Checks how ParamControlUtilities turns an EditorControl description into a parameter widget: the
 * class it builds, its position, its range and granularity, its bindings, and the texts it shows.
 * Tests put definitions, values or settings into the fixture's managers first, because the widget
 * is judged on what it took from them when it was built. Make then hands those managers to a fresh
 * builder, and the result is examined through dynamic casts. GoogleTest creates a new fixture
 * object for each test, so a definition or value set in one does not reach the next.
 */
#include "ui/editors/ParamControlUtilities.h"

#include "PageSkin.h"
#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/DeviceManager.h"
#include "support/TempFolder.h"
#include "support/gui/ScopedModifierKeys.h"
#include "support/gui/ScopedProgramPrompts.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
    // Effect ids, not types. Some expectations depend on the type behind an id: a cab drop-down
    // must become a cabinet list, and the scene substitution must happen for outputMixer but not
    // for amp.
    constexpr juce::uint16 amp = 106, cab = 108, outputMixer = 140;

    // The sequencer's answers the builder reads: the current scene and the cabinet counts.
    class FakeSequencer : public DeviceManager
    {
    public:
        // The base class gets the effect manager and null for its other two collaborators, so
        // tests have to stay on the calls overridden here.
        explicit FakeSequencer (EffectManager* effects) : DeviceManager (nullptr, effects, nullptr) {}

        // Reads the scene member at call time, so a test can change it between two builds without
        // making a new sequencer.
        bool getCurrentPresetNum (juce::uint16& preset, juce::uint16& currentScene) override
        {
            preset = 0;
            currentScene = scene;
            return true;
        }
        int GetUserCabStartIndex() override { return userStart; }
        int GetCabinetCount() override { return cabinetCount; }
        void AmpBlockWasInserted() override {}
        bool ProcessMessage (QORMidiMessage*) override { return false; }

        juce::uint16 scene = 0;
        // The defaults describe 100 cabinets ahead of the user ones and 612 - 100 = 512 from there
        // on, which are the first two bank sizes the cabinet test expects.
        int userStart = 100;
        int cabinetCount = 612;
    };

    // Sends all three folders to the one temporary directory, so the settings object does not work
    // in the user's real folders.
    GlobalConfiguration::FOLDERS Folders (const TempFolder& folder)
    {
        GlobalConfiguration::FOLDERS folders;
        folders.settings = folders.documents = folders.home = folder.get();
        return folders;
    }

    // Describes a bound control in cell 0, 0 with no offsets or extra bindings set; tests change
    // the fields they care about afterwards. The widget type is a plain int so that a table can
    // also pass numbers for which no widget exists, such as 19.
    EditorControl Control (int widgetType, juce::uint16 paramId, const juce::String& label = "Gain")
    {
        EditorControl control;
        control.label = label;
        control.parameterBound = true;
        control.parameterId = paramId;
        control.widgetType = widgetType;
        control.row = 0;
        control.column = 0;
        return control;
    }

    // Holds one of everything the builder reads. The builder gets pointers to these members, so a
    // test changes its input by changing the member before calling Make.
    struct Factory : ::testing::Test
    {
        // Runs once all members are constructed. Without the looks read here the builder returns
        // null for a knob, as the test with an empty control manager shows.
        Factory() { controls.ReadSkinComponents (&skin.Engine()); }

        ParamControlUtilities::SOURCES Sources()
        {
            // The last source, the prompts, stays null here; the cabinet test fills it in on its
            // own copy because it checks the button labels.
            return { &effects, &layouts, &controls, &settings, &sequencer, nullptr };
        }

        // Type in bits 4 to 7 of the info word, as the device reports it.
        void Define (juce::uint16 effectId,
                     juce::uint16 paramId,
                     int type,
                     float minimum,
                     float maximum,
                     float multiplier = 1.0f,
                     const juce::StringArray& texts = {})
        {
            // The shift puts the type in its bits, so type 12 becomes 0xC0. ASSERT in a void
            // helper returns from the helper only: the test goes on after a failure here, though
            // it is marked as failed.
            ASSERT_TRUE (
                effects.SetParamInfo (effectId, paramId, (juce::uint32) type << 4, minimum, maximum, multiplier, 0.0f));
            ASSERT_TRUE (effects.SetParamStrings (effectId, paramId, texts));
        }

        // Writes the value to state X. Call it before building, since the label substitution is
        // checked on a widget made afterwards.
        void SetValue (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 value)
        {
            PARAM_VALUE_RECORD record;
            record.effectId = effectId;
            record.paramId = paramId;
            record.value = value;
            ASSERT_TRUE (effects.SetParamValue (XJ5::XY_STATE_X, record));
        }

        // The builder lives only for this call, while the widget belongs to the caller. The result
        // is null when nothing was built, so check it before use.
        std::unique_ptr<QOREffectParam> Make (juce::uint16 effectId,
                                              const EditorControl& control,
                                              const PageLayout* layout = nullptr,
                                              bool mixer = false)
        {
            ParamControlUtilities utilities (Sources());
            return utilities.CreateQOREffectParamCtrl (effectId, &control, layout, mixer);
        }

        // Declaration order is construction order here: folder must come before settings, which
        // takes its path, and effects before sequencer, which takes its address. Destruction runs
        // the other way round.
        PageSkin skin;
        Xj5EffectManager effects;
        Xj5EffectLayoutManager layouts;
        Xj5ControlManager controls;
        TempFolder folder;
        Xj5GlobalConfiguration settings { Folders (folder) };
        FakeSequencer sequencer { &effects };
    };

    // Gives null both for a widget of another class and for an empty pointer. The result does not
    // own the widget, so it is valid only while the unique_ptr lives; for a temporary from Make
    // that is the end of the full expression.
    template <class Widget>
    Widget* As (const std::unique_ptr<QOREffectParam>& param)
    {
        return dynamic_cast<Widget*> (param.get());
    }

    // Needs a widget that exists and is a component, because the cast result is dereferenced at
    // once. Tests that cannot be sure check for null first.
    juce::Component& ComponentOf (const std::unique_ptr<QOREffectParam>& param)
    {
        return *dynamic_cast<juce::Component*> (param.get());
    }
} // namespace

TEST_F (Factory, EachLayoutWidgetTypeBuildsItsWidgetKind)
{
    // Two texts on purpose: widget type 18 must still show three detents, which proves that the
    // count comes from the widget type and not from the number of choices.
    Define (amp, 3, 0, 0.0f, 10.0f, 1.0f, { "Low", "High" });

    using Check = std::function<bool (const std::unique_ptr<QOREffectParam>&)>;
    const auto is = [] (auto* typed) { return typed != nullptr; };
    // The second cast keeps switch sliders out, so types 8 and 15 cannot pass by being built as a
    // TriStateSlider.
    const auto plainSlider = [] (const std::unique_ptr<QOREffectParam>& w)
    { return As<QORSliderComponent> (w) != nullptr && As<TriStateSlider> (w) == nullptr; };
    const auto dropDown = [is] (const std::unique_ptr<QOREffectParam>& w) { return is (As<DropDownLargeList> (w)); };
    const auto toggle = [is] (const std::unique_ptr<QOREffectParam>& w) { return is (As<QORToggleButton> (w)); };
    // Makes a check for a given detent count. The inner lambda copies the number because it is
    // called long after this one has returned.
    const auto switchSlider = [] (int detents)
    {
        return [detents] (const std::unique_ptr<QOREffectParam>& w)
        { return As<TriStateSlider> (w) != nullptr && As<TriStateSlider> (w)->GetDetentCount() == detents; };
    };

    // Pairs each widget type with the check its widget must pass. A null check means that the
    // builder must return nothing, as for 0, 1 and 19.
    const std::pair<int, Check> cases[] = {
        { 0, nullptr },
        { 1, nullptr },
        { 2, [is] (const auto& w) { return is (As<QORRotaryKnob> (w)); } },
        { 3, [is] (const auto& w) { return is (As<QORRotaryKnob> (w)); } },
        { 4, toggle },
        { 5, toggle },
        { 6, toggle },
        { 7, toggle },
        { 8, plainSlider },
        { 9, dropDown },
        { 10, dropDown },
        { 11, dropDown },
        { 12, dropDown },
        { 13, [is] (const auto& w) { return is (As<QORMeterComponent> (w)); } },
        { 14, [is] (const auto& w) { return is (As<QORLabelComponent> (w)); } },
        { 15, plainSlider },
        { 16, [is] (const auto& w) { return is (As<BrekvoxReadout> (w)); } },
        { 17, switchSlider (2) },
        { 18, switchSlider (3) },
        { 19, nullptr },
    };

    for (const auto& [type, check] : cases)
    {
        SCOPED_TRACE (type);
        const auto widget = Make (amp, Control (type, 3));
        // An empty std::function throws when called, so these cases have to leave the loop before
        // the check below is run.
        if (check == nullptr)
        {
            EXPECT_EQ (widget, nullptr);
            continue;
        }
        ASSERT_NE (widget, nullptr);
        EXPECT_TRUE (check (widget));
        EXPECT_EQ (ComponentOf (widget).getName(), "Gain");
        EXPECT_EQ (widget->GetEffectId(), amp);
        EXPECT_EQ (widget->GetParameterId(), 3);
    }
}

TEST_F (Factory, WithoutItsLookOrASourceNoWidgetIsBuilt)
{
    // This manager has not read any skin, so it has no looks to offer. The sources are copied and
    // just this one pointer is swapped, which leaves the missing looks as the sole difference from
    // Make.
    Xj5ControlManager empty;
    auto sources = Sources();
    sources.controls = &empty;
    ParamControlUtilities utilities (sources);
    auto control = Control (EDITOR_WIDGET_KNOB, 3);
    EXPECT_EQ (utilities.CreateQOREffectParamCtrl (amp, &control, nullptr, false), nullptr);

    // The counterpart: the same control with the filled manager does build, so the null above
    // comes from the missing looks and not from the control.
    EXPECT_NE (Make (amp, Control (EDITOR_WIDGET_KNOB, 3)), nullptr);
    // With all sources null the builder must return null instead of dereferencing them.
    ParamControlUtilities none (ParamControlUtilities::SOURCES {});
    EXPECT_EQ (none.CreateQOREffectParamCtrl (amp, &control, nullptr, false), nullptr);
    EXPECT_EQ (utilities.CreateQOREffectParamCtrl (amp, nullptr, nullptr, false), nullptr);
}

TEST_F (Factory, WidgetsSitAtTheirExactPlaceOrTheirCellOfTheParameterOrMixerGrid)
{
    // The parameter and mixer grids differ in every origin and spacing, so taking a number from
    // the wrong grid or axis changes the expected point.
    PageLayout layout;
    layout.parametersX = 20;
    layout.parametersY = 30;
    layout.parametersSpacingX = 70;
    layout.parametersSpacingY = 90;
    layout.mixerX = 400;
    layout.mixerY = 10;
    layout.mixerSpacingX = 60;
    layout.mixerSpacingY = 120;

    struct Case
    {
        // An exact position wins over everything else: the first case expects 11, 12 although it
        // also has a row, a column and offsets.
        bool exact;
        // The column moves x and the row moves y, and offsets are added last. Row 1, column 2
        // gives 2 * 70 + 20 = 160 and 90 + 30 = 120; offsets 4 and -3 make that 164, 117. On the
        // mixer grid the same cell is 520, 130.
        int row, column, offsetX, offsetY;
        bool mixer;
        bool withLayout;
        juce::Point<int> expected;
    } const cases[] = {
        { true, 2, 3, 5, 5, false, true, { 11, 12 } },
        { false, 1, 2, 0, 0, false, true, { 2 * 70 + 20, 90 + 30 } },
        { false, 1, 2, 4, -3, false, true, { 2 * 70 + 20 + 4, 90 + 30 - 3 } },
        { false, 1, 2, 0, 0, true, true, { 2 * 60 + 400, 120 + 10 } },
        { false, 1, 2, 4, 6, false, false, { 4, 6 } },
    };

    for (const auto& c : cases)
    {
        auto control = Control (EDITOR_WIDGET_KNOB, 3);
        control.exactPosition = c.exact;
        control.x = 11;
        control.y = 12;
        control.row = c.row;
        control.column = c.column;
        control.offsetX = c.offsetX;
        control.offsetY = c.offsetY;
        // Without a layout there is no origin or spacing, so the cell adds nothing and the offsets
        // alone place the widget.
        const auto widget = Make (amp, control, c.withLayout ? &layout : nullptr, c.mixer);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (ComponentOf (widget).getPosition(), c.expected);
    }
}

TEST_F (Factory, RangeTypeAndGranularityFollowTheDefinition)
{
    struct Case
    {
        const char* what;
        bool defined;
        int type;
        // Type 1 keeps its limits, so 0 to 3 stays as it is even with multiplier 10. The other
        // types are multiplied: 0 to 3 becomes 0 to 30 for type 2, and -1 to 1 with multiplier 2
        // becomes -2 to 2 for type 0.
        float minimum, maximum, multiplier;
        float expectedMinimum, expectedMaximum;
        // Follows from the type alone: 1, 10, 11 and 12 give CONTROL_GRANULARITY_0, while 0, 2, 13
        // and an undefined parameter give CONTROL_GRANULARITY_1.
        CONTROL_GRANULARITY granularity;
    } const cases[] = {
        { "stepped keeps the raw range", true, 1, 0, 3, 10, 0, 3, CONTROL_GRANULARITY_0 },
        { "others scale by the multiplier", true, 2, 0, 3, 10, 0, 30, CONTROL_GRANULARITY_1 },
        { "type 0", true, 0, -1, 1, 2, -2, 2, CONTROL_GRANULARITY_1 },
        { "type 10", true, 10, 0, 1, 1, 0, 1, CONTROL_GRANULARITY_0 },
        { "type 11", true, 11, 0, 1, 1, 0, 1, CONTROL_GRANULARITY_0 },
        { "type 12", true, 12, 0, 1, 1, 0, 1, CONTROL_GRANULARITY_0 },
        { "type 13", true, 13, 0, 1, 1, 0, 1, CONTROL_GRANULARITY_1 },
        { "no definition", false, 0, 0, 0, 0, 0, 0, CONTROL_GRANULARITY_1 },
        { "a NaN minimum reads 0", true, 2, std::numeric_limits<float>::quiet_NaN(), 1, 1, 0, 1,
          CONTROL_GRANULARITY_1 },
        { "an infinite maximum is bounded", true, 2, 0, std::numeric_limits<float>::infinity(), 1, 0, 1.0e7f,
          CONTROL_GRANULARITY_1 },
    };

    // Counts up so that each case sees a version it has not had before. The undefined case depends
    // on this, as it would otherwise still find the definition of the case ahead of it.
    unsigned firmware = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        effects.SetFirmwareVersion (firmware++, 0); // a new firmware drops every definition
        if (c.defined)
            Define (amp, 3, c.type, c.minimum, c.maximum, c.multiplier);

        const auto widget = Make (amp, Control (EDITOR_WIDGET_KNOB, 3));
        ASSERT_NE (widget, nullptr);
        // Start values that no case expects, so limits left unwritten by GetMinMaxValue would fail
        // the test.
        float minimum = -99.0f, maximum = -99.0f;
        widget->GetMinMaxValue (minimum, maximum);
        EXPECT_EQ (minimum, c.expectedMinimum);
        EXPECT_EQ (maximum, c.expectedMaximum);
        EXPECT_EQ ((int) widget->GetParameterType(), c.type);
        EXPECT_EQ (widget->GetControlGranularity(), c.granularity);
    }
}

TEST_F (Factory, KnobTrackingAndWheelDirectionComeFromTheSettings)
{
    struct Case
    {
        // In both settings 1 is the plain choice and 2 the other one. The last case mixes them, 2
        // with 1, to show that tracking and wheel direction are read independently.
        int knobTracking, mouseScrolling;
        KNOB_ROTATION rotation;
        bool reversed;
    } const cases[] = {
        { 1, 1, KNOB_ROTATION_LINEAR, false },
        { 2, 2, KNOB_ROTATION_CIRCULAR, true },
        { 2, 1, KNOB_ROTATION_CIRCULAR, false },
    };

    for (const auto& c : cases)
    {
        // Set before Make, because the widget is checked without being told of any later change.
        settings.knobTracking = c.knobTracking;
        settings.mouseScrolling = c.mouseScrolling;
        const auto widget = Make (amp, Control (EDITOR_WIDGET_KNOB, 3));
        ASSERT_NE (As<QORRotaryKnob> (widget), nullptr);
        EXPECT_EQ (As<QORRotaryKnob> (widget)->GetKnobRotation(), c.rotation);
        EXPECT_EQ (widget->IsMouseScrollReversed(), c.reversed);
    }
}

TEST_F (Factory, BindingCarriesModifierControllerSceneAndLocks)
{
    auto* modifier = effects.GetModifierById (100);
    ASSERT_NE (modifier, nullptr);
    // Attaches the modifier to parameter 7, while the control below edits parameter 3. That split
    // shows which of the two ids each answer is based on.
    modifier->SetEffectId (amp, 7);
    MODIFIER_SETTING_RECORD source;
    source.effectId = amp;
    source.paramId = 7;
    source.setting = 0;
    source.value = 3;
    ASSERT_TRUE (modifier->SetParamValue (source));
    // Set for parameter 3, the control's own, and not for the 7 that the modifier is attached to.
    layouts.SetParameterShowModifier (XJ5::EFFECT_TYPE_AMP, 3, true);

    auto control = Control (EDITOR_WIDGET_KNOB, 3);
    control.modifierParameterBound = true;
    control.modifierParameterId = 7;
    control.controllerBound = true;
    control.controllerEventNumber = 12;
    control.sceneBound = true;
    control.sceneNumber = 4;
    control.locks = { 40, 41 };
    const auto widget = Make (amp, control);

    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->GetModifierParameterId(), 7);
    EXPECT_TRUE (widget->GetModifierState());
    EXPECT_TRUE (widget->GetHasModifier());
    // Reused for both lookups: each returns whether there is a binding and writes its number here,
    // so it must be compared before the next call.
    juce::uint16 number = 0;
    EXPECT_TRUE (widget->GetControllerEventNumber (number));
    EXPECT_EQ (number, 12);
    EXPECT_TRUE (widget->GetSceneNumber (number));
    EXPECT_EQ (number, 4);
    EXPECT_TRUE (widget->ContainsParameterLock (41));

    // Without a modifier binding the parameter itself is the modifier's.
    const auto plain = Make (amp, Control (EDITOR_WIDGET_KNOB, 3));
    // Parameter 3 has no modifier attached, so the state is false here, while the control bound to
    // parameter 7 reported true.
    EXPECT_EQ (plain->GetModifierParameterId(), 3);
    EXPECT_FALSE (plain->GetModifierState());
}

TEST_F (Factory, TheAmpsHighCutAndTheOutputSceneParameterAreSubstituted)
{
    // Amp parameter 24 decides the label of parameter 20: at 0 the control named "Low Cut" must
    // appear as "High Cut", at 1 it keeps its own label.
    SetValue (amp, 24, 0);
    EXPECT_EQ (ComponentOf (Make (amp, Control (EDITOR_WIDGET_KNOB, 20, "Low Cut"))).getName(), "High Cut");
    SetValue (amp, 24, 1);
    EXPECT_EQ (ComponentOf (Make (amp, Control (EDITOR_WIDGET_KNOB, 20, "Low Cut"))).getName(), "Low Cut");

    // In scene 2 the placeholder id must resolve to parameter 10 on the output mixer. The same id
    // on the amp stays as it is, so the substitution depends on the effect as well.
    sequencer.scene = 2;
    EXPECT_EQ (
        Make (outputMixer, Control (EDITOR_WIDGET_KNOB, ParamControlUtilities::outputSceneParameter))->GetParameterId(),
        10);
    EXPECT_EQ (Make (amp, Control (EDITOR_WIDGET_KNOB, ParamControlUtilities::outputSceneParameter))->GetParameterId(),
               ParamControlUtilities::outputSceneParameter);
}

TEST_F (Factory, CabinetSelectionsGetBanksButtonsAndColourFiltering)
{
    // Declared outside the loop because each round's builder gets a pointer to these prompts.
    TestGui::ScopedProgramPrompts programPrompts;
    auto* prompts = &programPrompts.get();
    Define (cab, 0, 0, 0, 3, 1, { "A", "B", "C", "D" });

    struct Case
    {
        int userStart, count;
        // Bank sizes in button order. The first is userStart, the second count - userStart but not
        // below 0: 612 - 100 = 512, while 40 - 100 gives 0. The third is 4 in both cases.
        juce::Array<juce::uint16> banks;
    } const cases[] = {
        { 100, 612, { 100, 512, 4 } },
        { 100, 40, { 100, 0, 4 } },
    };

    for (const auto& c : cases)
    {
        sequencer.userStart = c.userStart;
        sequencer.cabinetCount = c.count;
        auto sources = Sources();
        sources.prompts = prompts;
        ParamControlUtilities utilities (sources);
        const auto control = Control (EDITOR_WIDGET_DROPDOWN_HUGE, 0, "Cab");
        const auto widget = utilities.CreateQOREffectParamCtrl (cab, &control, nullptr, false);

        auto* list = As<DropDownLargeList> (widget);
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->GetListingType(), PRESETLIST_TYPE_CABINETS);
        EXPECT_EQ (list->GetDropdownMenuCount(), 4);

        // What the picker is shown with.
        struct Recorder : PresetListPicker
        {
            void SetDialogTitle (const juce::String&) override {}
            // StringArray::set appends when the index is past the end, so a label lands at its
            // button's number only if the buttons arrive in ascending order from 0.
            void ModifySelectorButton (SELECTOR_BTN b, SELECTOR_BTN_SIZE, const juce::String& l, bool) override
            {
                labels.set (b, l);
            }
            void SetLayoutMode (ListGrid::LAYOUT_MODE, int) override {}
            void DisplayPickerList (juce::ChangeListener*,
                                    const juce::Array<SLC_ITEM*>& items,
                                    juce::uint16,
                                    PRESETLIST_OPERATION,
                                    PRESETLIST_TYPE,
                                    bool showBanks,
                                    const juce::Array<juce::uint16>& sizes) override
            {
                // Relies on a list that is not empty, which the four texts defined above provide.
                firstNumber = items[0]->number;
                banksShown = showBanks;
                // Copies the sizes, since they are compared after the call that delivered them has
                // returned.
                banks = sizes;
            }
            void EnableColorFiltering (bool enable, XJ5::EFFECT_TYPE type) override
            {
                // True only when filtering is switched on for cabinets; being enabled for another
                // effect type does not count.
                filtering = enable && type == XJ5::EFFECT_TYPE_CAB;
            }
            void HidePickerList() override {}
            juce::ChangeListener* GetPickerListener() const override { return nullptr; }
            int GetChangeCode (juce::uint16&) override { return 0; }
            bool GetAuditionMode() const override { return false; }

            juce::StringArray labels;
            juce::String firstNumber;
            bool banksShown = false, filtering = false;
            juce::Array<juce::uint16> banks;
        } picker;
        // The provider is static and captures a picker local to this round, so it has to be
        // cleared again before the picker goes out of scope.
        DropDownLargeList::SetPickerProvider ([&picker] { return &picker; });
        list->ClosePickerList();
        {
            // Shift opens even a short list in the picker.
            TestGui::ScopedModifierKeys shift (juce::ModifierKeys::shiftModifier);
            list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }
        DropDownLargeList::SetPickerProvider ({});

        EXPECT_EQ (picker.banks, c.banks);
        EXPECT_TRUE (picker.banksShown);
        EXPECT_TRUE (picker.filtering);
        EXPECT_EQ (picker.labels[1], "Factory");
        EXPECT_EQ (picker.labels[2], "User");
        EXPECT_EQ (picker.labels[3], "Scratchpad");
        // Reading past the end of a StringArray gives an empty string, so this passes whether the
        // fourth button was blanked or not set at all.
        EXPECT_EQ (picker.labels[4], "");
        // Entries are numbered from 1, so the first choice, "A", reads "1: A".
        EXPECT_EQ (list->GetFieldText(), "1: A");
        list->ClosePickerList();
    }

    // Other drop-downs list plainly.
    Define (cab, 5, 0, 0, 1, 1, { "Off", "On" });
    // Same effect but another parameter and the ordinary drop-down type, so belonging to the
    // cabinet block is not enough to get the cabinet listing.
    EXPECT_EQ (As<DropDownLargeList> (Make (cab, Control (EDITOR_WIDGET_DROPDOWN, 5)))->GetListingType(),
               PRESETLIST_TYPE_PLAIN);
}

TEST_F (Factory, SwitchSlidersShowEachChoiceAtThePositionOfItsValue)
{
    // The texts are deliberately out of alphabetical order. By value they run Zeta, Alpha, Beta;
    // sorted they run Alpha, Beta, Zeta, so the two orders cannot be confused.
    Define (amp, 3, 1, 0, 2, 1, { "Zeta", "Alpha", "Beta" });
    const auto widget = Make (amp, Control (EDITOR_WIDGET_TRISTATE_SLIDER, 3));
    auto* slider = As<TriStateSlider> (widget);
    ASSERT_NE (slider, nullptr);

    const char* const expected[] = { "Zeta", "Alpha", "Beta" };
    for (int position = 0; position < 3; ++position)
    {
        ASSERT_NE (slider->GetSubLabel (position), nullptr);
        EXPECT_EQ (slider->GetSubLabel (position)->getText(), expected[position]);
    }

    // A drop-down of the same parameter keeps the sorted order.
    const auto list = Make (amp, Control (EDITOR_WIDGET_DROPDOWN, 3));
    juce::String first;
    As<DropDownLargeList> (list)->GetSelectedString (first);
    // The list starts on its first sorted entry; value order would have given "Zeta".
    EXPECT_EQ (first, "Alpha");
}
