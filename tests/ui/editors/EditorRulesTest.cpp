/*
 * Pins down the editor's decision functions, which take plain numbers, names and flags and return
 * an action, an id list, a converted value or a request, so no window or device is created. The
 * wider tests run a table of rows through one call, and the row's text or numbers go into the
 * failure message. Stored parameter values reach the rules through a lookup callback, which lets a
 * test choose what is known. The rows sit at range ends and at special cases, so a changed limit
 * shows up as a single failing row.
 */
#include "ui/editors/effect/EditorRules.h"
#include "ui/editors/effect/EditorCodeTable.h"

#include <gtest/gtest.h>

#include <map>

using Action = EditorCodeTable::ACTION;

// The result depends on the code and on whether its sequence succeeded. Codes 65, 69 and 89
// therefore appear twice: on success each has an action of its own, on failure all three give
// failedEnd. Code 71 gives none even when it failed, so a failure alone does not trigger the
// release.
TEST (EditorCodeTable, EachSequencerCodeLeadsToItsAction)
{
    struct Case
    {
        int code;
        bool ok;
        Action expected;
    };
    const Case cases[] = {
        { 0, true, Action::none },                   // below the range
        { 1, false, Action::failedEnd },             // a time-out releases what the sequence held
        { 142, true, Action::none },                 // above the range
        { 2, true, Action::disable },                // a begin
        { 3, true, Action::enable },                 // bypass end
        { 7, true, Action::initializeBlockEnd },     //
        { 11, true, Action::initializationEnd },     //
        { 12, true, Action::none },                  // preset-number query runs while editing
        { 19, true, Action::cabNamesRefreshed },     //
        { 115, true, Action::cabNamesRefreshed },    // user cabinet import
        { 21, true, Action::presetLoaded },          //
        { 22, true, Action::resyncBegin },           // a begin that enables
        { 25, true, Action::showShownAgain },        //
        { 63, true, Action::definitionsRead },       //
        { 64, true, Action::disable },               // all-values query begins
        { 65, true, Action::valuesRead },            //
        { 81, true, Action::valuesRead },            // X/Y set
        { 67, true, Action::subsetRead },            //
        { 68, true, Action::none },                  // a set does not disable while dragging
        { 69, true, Action::setParamEnded },         //
        { 73, true, Action::graphRead },             //
        { 75, true, Action::showGridSelectionAnew }, //
        { 87, true, Action::modifiersRead },         //
        { 89, true, Action::modifierValuesRead },    //
        { 93, true, Action::tempoSet },              //
        { 71, false, Action::none },                 // a sequence the editor ignores stays ignored
        { 65, false, Action::failedEnd },            // an aborted read builds nothing
        { 69, false, Action::failedEnd },            // a set that timed out
        { 89, false, Action::failedEnd },            // no modifier dialog from a failed query
        { 141, true, Action::enable },               // footswitch grid read
        { 143, true, Action::none },                 //
        { 97, true, Action::none },                  // no sequence
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
    // tells the ok row of a code from its failed one.
    for (const auto& c : cases)
        EXPECT_EQ (EditorCodeTable::ActionOf (c.code, c.ok), c.expected) << c.code << (c.ok ? " ok" : " failed");
}

TEST (EditorRules, DependentParametersFollowTheFixedRulesAndTheCabinetLink)
{
    std::map<juce::uint16, juce::uint16> stored;
    // Returns false and leaves value untouched for an id that is not stored, so a rule can tell
    // "unknown" from a stored zero. The map is captured by reference, so the writes to it further
    // down are seen by the later calls.
    const auto lookup = [&] (juce::uint16 id, juce::uint16& value)
    {
        const auto found = stored.find (id);
        if (found == stored.end())
            return false;
        value = found->second;
        return true;
    };
    using Ids = juce::Array<juce::uint16>;
    EXPECT_EQ (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_AMP, 69, lookup), Ids ({ 48 }));
    // The order of the ids is part of the expectation, since the arrays are compared element by
    // element.
    EXPECT_EQ (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_AMP, 68, lookup), Ids ({ 95, 88 }));
    EXPECT_EQ (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_DELAY, 4, lookup), Ids ({ 3, 6 }));
    EXPECT_EQ (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_PITCH, 83, lookup), Ids ({ 6 }));
    EXPECT_TRUE (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_REVERB, 3, lookup).isEmpty());

    // Cabinets follow each other only in a stereo mode with the link on, both stored.
    EXPECT_TRUE (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_CAB, 0, lookup).isEmpty());
    // Parameter 12 alone is not enough: 4 is still unknown to the lookup, so the result stays
    // empty.
    stored[12] = 2;
    EXPECT_TRUE (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_CAB, 0, lookup).isEmpty());
    stored[4] = 1;
    // The changed cabinet is left out of its own list: 0 yields 1, 2, 3, and 3 yields 0, 1, 2.
    EXPECT_EQ (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_CAB, 0, lookup), Ids ({ 1, 2, 3 }));
    EXPECT_EQ (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_CAB, 3, lookup), Ids ({ 0, 1, 2 }));
    // The link is still on here, but 5 is not one of the four linked parameters.
    EXPECT_TRUE (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_CAB, 5, lookup).isEmpty());
    // Parameter 4 keeps its 1, so this change of 12 from 2 to 1 is what ends the link.
    stored[12] = 1;
    EXPECT_TRUE (EditorRules::DependentParameters (XJ5::EFFECT_TYPE_CAB, 0, lookup).isEmpty());
}

TEST (EditorRules, TypedValuesReachTheDeviceConvertedAndWithinTheWidgetsRange)
{
    struct Case
    {
        const char* what;
        XJ5::EFFECT_TYPE type;
        juce::uint16 paramId;
        float typed;
        // Index of the matching value text, or -1 for none. For the delay parameter a match
        // replaces the typed number: 3.7 with index 2 gives 2, and with -1 it stays 3.7. The rows
        // with a conversion ignore it: -20 dB with index 5 still gives 24.8704, and custom scale 5
        // with index 3 gives 4.
        int closest;
        // The limits are applied to the result, so 200 dB ends at 100 and -4 at 0. A range of 0 to
        // 0 counts as open and lets 42 through.
        float minimum, maximum, expected;
    };
    const Case cases[] = {
        { "0 dB amp level", XJ5::EFFECT_TYPE_AMP, 21, 0.0f, -1, 0.0f, 100.0f, 69.2451f },
        { "-20 dB amp level", XJ5::EFFECT_TYPE_AMP, 21, -20.0f, 5, 0.0f, 100.0f, 24.8704f },
        { "far above the range", XJ5::EFFECT_TYPE_AMP, 21, 200.0f, -1, 0.0f, 100.0f, 100.0f },
        { "custom scale 0", XJ5::EFFECT_TYPE_PITCH, 53, 0.0f, -1, 0.0f, 12.0f, 0.0f },
        { "custom scale 5", XJ5::EFFECT_TYPE_PITCH, 54, 5.0f, 3, 0.0f, 12.0f, 4.0f },
        { "closest value text", XJ5::EFFECT_TYPE_DELAY, 7, 3.7f, 2, 0.0f, 10.0f, 2.0f },
        { "no value text", XJ5::EFFECT_TYPE_DELAY, 7, 3.7f, -1, 0.0f, 10.0f, 3.7f },
        { "below the range", XJ5::EFFECT_TYPE_DELAY, 7, -4.0f, -1, 0.0f, 10.0f, 0.0f },
        { "an open range", XJ5::EFFECT_TYPE_DELAY, 7, 42.0f, -1, 0.0f, 0.0f, 42.0f },
    };
    // The amp levels are written with four decimals, so the comparison needs a tolerance.
    for (const auto& c : cases)
        EXPECT_NEAR (EditorRules::DirectValue (c.type, c.paramId, c.typed, c.closest, c.minimum, c.maximum), c.expected,
                     0.001f)
            << c.what;
}

// A position is cut down to whole units: 2000 / 1365.29 is 1.46, so one unit remains, which is
// 1365 after dropping the fraction.
TEST (EditorRules, SynthShiftsSnapDownToWholeUnitsAndAnEmptyRangeSendsUnsnapped)
{
    // Range -24..24: a unit is 65534 / 48 = 1365.29 device units.
    EXPECT_EQ (EditorRules::SnapSynthShift (2000, -24.0f, 24.0f), 1365);
    // 1365 lies just below one full unit of 1365.29 and falls to 0. Snapping a value that was
    // already snapped can therefore lower it by another unit, so the order and number of calls
    // matter.
    EXPECT_EQ (EditorRules::SnapSynthShift (1365, -24.0f, 24.0f), 0);
    EXPECT_EQ (EditorRules::SnapSynthShift (65534, -24.0f, 24.0f), 65534);
    // With minimum equal to maximum there is no span to divide into units, and the position comes
    // back unchanged.
    EXPECT_EQ (EditorRules::SnapSynthShift (1234, 5.0f, 5.0f), 1234);
    EXPECT_EQ (EditorRules::SnapSynthShift (1234, 0.0f, 0.0f), 1234);
    EXPECT_TRUE (EditorRules::IsSynthShift (XJ5::EFFECT_TYPE_SYNTH, 14));
    EXPECT_FALSE (EditorRules::IsSynthShift (XJ5::EFFECT_TYPE_SYNTH, 4));
}

// Scenes count from 0 to 7. The controllers pages name two widgets per scene, eight ids apart,
// while the mixer and loop rows name one, which fits 8 + scene: scene 7 gives 15 and scene 1 gives
// 9.
TEST (EditorRules, TheCurrentScenesWidgetsAreNamedByPageAndScene)
{
    using Ids = juce::Array<juce::uint16>;
    EXPECT_EQ (EditorRules::SceneHighlightIds (XJ5::EFFECT_TYPE_CONTROLLERS, "Scene", 2), Ids ({ 76, 84 }));
    EXPECT_EQ (EditorRules::SceneHighlightIds (XJ5::EFFECT_TYPE_CONTROLLERS, "Ctrl Switch", 0), Ids ({ 92, 100 }));
    EXPECT_EQ (EditorRules::SceneHighlightIds (XJ5::EFFECT_TYPE_OUTPUT_MIXER, "Scenes", 7), Ids ({ 15 }));
    EXPECT_EQ (EditorRules::SceneHighlightIds (XJ5::EFFECT_TYPE_FX_LOOP, "Scenes", 1), Ids ({ 9 }));
    EXPECT_TRUE (EditorRules::SceneHighlightIds (XJ5::EFFECT_TYPE_CONTROLLERS, "LFO", 2).isEmpty());
    // Scene 8 is one past the last and must give no id, or a widget of something else would be
    // highlighted.
    EXPECT_TRUE (EditorRules::SceneHighlightIds (XJ5::EFFECT_TYPE_CONTROLLERS, "Scene", 8).isEmpty());
    EXPECT_TRUE (EditorRules::SceneHighlightIds (XJ5::EFFECT_TYPE_AMP, "Scenes", 0).isEmpty());
}

TEST (EditorRules, TheCabinetMenuIsNumberedByBankWithTwoSpacesAfterEachNumber)
{
    // The second argument is the running total after the user bank, not the size of that bank: 100
    // factory plus 100 user names make 200, and the flag adds four S entries, 204 in all.
    const auto numbers = EditorRules::CabinetNumbers (100, 200, true);
    ASSERT_EQ (numbers.size(), 204);
    EXPECT_EQ (numbers[0], "F001  ");
    EXPECT_EQ (numbers[99], "F100  ");
    EXPECT_EQ (numbers[100], "U001  ");
    EXPECT_EQ (numbers[199], "U100  ");
    EXPECT_EQ (numbers[200], "S001  ");
    EXPECT_EQ (numbers[203], "S004  ");
    // Without the flag the list ends at the total, 612, and user numbering still restarts at 1
    // from index 100.
    EXPECT_EQ (EditorRules::CabinetNumbers (100, 612, false)[100], "U001  ");
    EXPECT_EQ (EditorRules::CabinetNumbers (100, 612, false).size(), 612);
}

// One unknown name is asked for by its id, and two different unknown ones by whole tables. The
// limits 100 and 612 decide the bank: 3 is factory, 150 user and 613 scratch pad, and the three
// flags of a tables request follow that order.
TEST (EditorRules, OnlyUnknownCabinetNamesAreAskedFor)
{
    using R = EditorRules::CABINET_REQUEST;
    struct Case
    {
        const char* what;
        juce::uint16 left;
        bool leftKnown;
        juce::uint16 right;
        bool rightKnown;
        R expected;
    };
    // The mono row has the same unknown cabinet on both sides and needs one request, not two
    // tables. Two factory cabinets set the factory flag alone.
    const Case cases[] = {
        { "both known", 3, true, 150, true, {} },
        { "left unknown", 3, false, 150, true, { R::one, 3 } },
        { "right unknown", 3, true, 150, false, { R::one, 150 } },
        { "mono, unknown", 7, false, 7, false, { R::one, 7 } },
        { "factory and user", 3, false, 150, false, { R::tables, 0, true, true, false } },
        { "user and scratch pad", 150, false, 613, false, { R::tables, 0, false, true, true } },
        { "two factory", 3, false, 4, false, { R::tables, 0, true, false, false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EditorRules::CabinetNameRequest (c.left, c.leftKnown, c.right, c.rightKnown, 100, 612), c.expected)
            << c.what;
}

TEST (EditorRules, LayoutAndTypeChangesRebuildThePage)
{
    using E = EditorRules::PAGE_EFFECT;
    struct Case
    {
        juce::uint16 effectId, paramId;
        E effect;
        // Tells whether the changed widget is to be selected after the rebuild. The type selector
        // rereads like the delay model does but leaves this false, so the flag cannot be derived
        // from the effect.
        bool select;
    };
    const int ampType = XJ5::GetEffectTypeParameter (106);
    // Checked before the cast in the table, where -1 would turn into parameter 65535 and test
    // something else.
    ASSERT_NE (ampType, -1);
    const Case cases[] = {
        { 106, 92, E::rebuild, true },                               // amp EQ type
        { 110, 43, E::rebuild, true },                               // reverb quality
        { 112, 0, E::rebuildAndReread, true },                       // delay model
        { 112, 1, E::rebuildAndReread, true },                       // delay type
        { 106, (juce::uint16) ampType, E::rebuildAndReread, false }, // a type selector
        { 106, 1, E::none, false },                                  //
    };
    for (const auto& c : cases)
    {
        const auto change = EditorRules::PageChangeOf (c.effectId, c.paramId);
        EXPECT_EQ (change.effect, c.effect) << c.effectId << "/" << c.paramId;
        EXPECT_EQ (change.selectWidget, c.select) << c.effectId << "/" << c.paramId;
    }
}
