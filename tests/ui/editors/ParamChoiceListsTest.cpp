/*
 * Checks the lists of choices that ParamChoiceLists::Build makes for single parameters, whether
 * from their definitions, from current values or from fixed rules. Most cases sit in one table:
 * each prepares its own effect manager through setUp, and one loop compares the result with the
 * expected lists. Names and values are parallel arrays, so the value at an index belongs to the
 * name at that index. Further tests cover the layout program list, ranges far too long to list in
 * full, and sorting by value.
 */
#include "ui/editors/ParamChoiceLists.h"

#include "device/model/effects/Xj5EffectManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
    constexpr juce::uint16 global = 1, amp = 106, reverb = 110, delay = 112, multiDelay = 114, pitch = 130,
                           controllers = 141, layout = 207;

    // Sets a parameter's range first and then its value texts, which are empty unless passed. The
    // multiplier scales the range: 0.5 to 2 with a multiplier of 2 is listed as 1 to 4.
    void Define (Xj5EffectManager& effects,
                 juce::uint16 effectId,
                 juce::uint16 paramId,
                 float minimum,
                 float maximum,
                 float multiplier = 1.0f,
                 const juce::StringArray& texts = {})
    {
        ASSERT_TRUE (effects.SetParamInfo (effectId, paramId, 0, minimum, maximum, multiplier, 0.0f));
        ASSERT_TRUE (effects.SetParamStrings (effectId, paramId, texts));
    }

    // Stores the value for state X, the state the tests pass to Build. The default text is not
    // blank, because a blank one makes the note rule give an empty list.
    void Current (Xj5EffectManager& effects,
                  juce::uint16 effectId,
                  juce::uint16 paramId,
                  juce::uint16 value,
                  juce::uint16 extra1 = 0,
                  juce::uint16 extra2 = 0,
                  const juce::String& text = "x")
    {
        PARAM_VALUE_RECORD record;
        record.effectId = effectId;
        record.paramId = paramId;
        record.value = value;
        record.extra1 = extra1;
        record.extra2 = extra2;
        record.text = text;
        ASSERT_TRUE (effects.SetParamValue (XJ5::XY_STATE_X, record));
    }

    juce::StringArray Numbers (int first, int last)
    {
        juce::StringArray out;
        for (int n = first; n <= last; ++n)
            out.add (juce::String (n));
        return out;
    }

    juce::Array<juce::uint16> Values (int first, int last)
    {
        juce::Array<juce::uint16> out;
        for (int n = first; n <= last; ++n)
            out.add ((juce::uint16) n);
        return out;
    }

    // Parallel to tapCodes: the function code of a name stands at the same index there.
    const juce::StringArray tapNames { "None",
                                       "Single Preset/Bank",
                                       "Sticky Preset/Bank",
                                       "Sticky Preset +/-",
                                       "Single Scene",
                                       "Sticky Scene",
                                       "Scene 1/2 Toggle",
                                       "Preset Up",
                                       "Preset Down",
                                       "Bank Up",
                                       "Bank Down",
                                       "Tempo Tap",
                                       "Tuner",
                                       "Single X/Y",
                                       "Sticky X/Y",
                                       "Looper Control",
                                       "Exit" };
    // The codes do not run in list order: Scene 1/2 Toggle stands at index 6 but has code 15. A
    // filter must therefore go by code, not by position.
    const juce::Array<juce::uint16> tapCodes { 0, 1, 2, 3, 4, 5, 15, 6, 7, 13, 14, 8, 9, 10, 11, 12, 16 };

    // The footswitch list without the given function codes.
    std::pair<juce::StringArray, juce::Array<juce::uint16>> TapWithout (std::initializer_list<int> codes)
    {
        // Walks both lists together and keeps the pairs whose code is not given, in their order.
        // Leaving out 8 drops Tempo Tap, at index 11, and keeps 16 of the 17 entries.
        std::pair<juce::StringArray, juce::Array<juce::uint16>> out;
        for (int i = 0; i < tapCodes.size(); ++i)
        {
            if (std::find (codes.begin(), codes.end(), tapCodes[i]) == codes.end())
            {
                out.first.add (tapNames[i]);
                out.second.add (tapCodes[i]);
            }
        }
        return out;
    }

    struct Case
    {
        const char* what;
        juce::uint16 effectId;
        juce::uint16 paramId;
        std::function<void (Xj5EffectManager&)> setUp;
        // The result expected from Build. The lists are compared even when this is false, so such
        // a case expects them empty.
        bool built;
        juce::StringArray names; // before ReformatString
        // A negative choice is held as its 16-bit pattern, so -2 is 65534.
        juce::Array<juce::uint16> values;
    };

    // For rules that need nothing from the manager, and for the case where the missing definition
    // is the point.
    const auto noSetUp = [] (Xj5EffectManager&) {};
} // namespace

TEST (ParamChoiceLists, EachRuleBuildsItsListFromTheDefinitionsAndCurrentValues)
{
    // Footswitch 1 keeps codes 1, 2 and 3, which the other footswitches lose, and code 8 is absent
    // from both hold lists. That leaves 16, 14 and 13 entries.
    const auto f1Hold = TapWithout ({ 8 });
    const auto tap = TapWithout ({ 1, 2, 3 });
    const auto hold = TapWithout ({ 1, 2, 3, 8 });

    const Case cases[] = {
        { "pitch repeats end in infinite",
          pitch,
          56,
          [] (auto& e) { Define (e, pitch, 56, 1, 4); },
          true,
          { "1", "2", "3", "INFINITE" },
          { 1, 2, 3, 4 } },
        { "pitch 58 drops every NONE text",
          pitch,
          58,
          [] (auto& e) {
              // NONE is matched in either case and inside longer texts. What remains keeps its
              // device index, so Minor is still 2 and not renumbered to 1.
              Define (e, pitch, 58, 0, 3, 1, { "Major", "none", "Minor", "XNONEX" });
          },
          true,
          { "Major", "Minor" },
          { 0, 2 } },
        { "value texts sort naturally, valued by device index",
          amp,
          5,
          [] (auto& e) {
              Define (e, amp, 5, 0, 2, 1, { "Zeta", "Alpha", "Beta" });
          },
          true,
          { "Alpha", "Beta", "Zeta" },
          { 1, 2, 0 } },
        { "numbers inside texts compare by value",
          amp,
          5,
          [] (auto& e) {
              // Compared character by character, Type 10 would come before Type 2.
              Define (e, amp, 5, 0, 2, 1, { "Type 10", "Type 2", "Type 1" });
          },
          true,
          { "Type 1", "Type 2", "Type 10" },
          { 2, 1, 0 } },
        { "duplicate texts both take the first index",
          amp,
          5,
          [] (auto& e) {
              Define (e, amp, 5, 0, 2, 1, { "Same", "Other", "Same" });
          },
          true,
          { "Other", "Same", "Same" },
          { 1, 0, 0 } },
        { "a tempo parameter keeps device order",
          delay,
          9,
          [] (auto& e) {
              Define (e, delay, 9, 0, 2, 1, { "None", "1/4", "1/8" });
          },
          true,
          { "None", "1/4", "1/8" },
          { 0, 1, 2 } },
        { "a pitch tempo parameter sorts like any other",
          pitch,
          33,
          [] (auto& e) {
              // The same texts as for delay 9, which keeps their order; here 1/4 and 1/8 move
              // ahead of None.
              Define (e, pitch, 33, 0, 2, 1, { "None", "1/4", "1/8" });
          },
          true,
          { "1/4", "1/8", "None" },
          { 1, 2, 0 } },
        { "multi-delay 76 runs from 77's value to its own maximum",
          multiDelay,
          76,
          [] (auto& e)
          {
              // The list begins at 3, the value stored for 77, and not at the minimum 0. The names
              // count from 1, so value 3 is shown as 4.
              Define (e, multiDelay, 76, 0, 5);
              Current (e, multiDelay, 77, 3);
          },
          true,
          { "4", "5", "6" },
          { 3, 4, 5 } },
        { "multi-delay 77 runs from its minimum to 76's value",
          multiDelay,
          77,
          [] (auto& e)
          {
              Define (e, multiDelay, 77, 1, 9);
              Current (e, multiDelay, 76, 3);
          },
          true,
          { "2", "3", "4" },
          { 1, 2, 3 } },
        { "multi-delay 76 without 77's value falls back to its texts",
          multiDelay,
          76,
          [] (auto& e) {
              // No value is stored for 77, so there is no lower end to start from and the texts
              // are sorted as usual.
              Define (e, multiDelay, 76, 0, 5, 1, { "B", "A" });
          },
          true,
          { "A", "B" },
          { 1, 0 } },
        { "controller 36 is its range",
          controllers,
          36,
          [] (auto& e) { Define (e, controllers, 36, 0.5f, 2, 2); },
          true,
          { "1", "2", "3", "4" },
          { 1, 2, 3, 4 } },
        { "controller 90 starts with OFF at the minimum",
          controllers,
          90,
          [] (auto& e) { Define (e, controllers, 90, 0, 3); },
          true,
          { "OFF", "1", "2", "3" },
          { 0, 1, 2, 3 } },
        { "controller switches are On and Off", controllers, 100, noSetUp, true, { "On", "Off" }, { 1, 0 } },
        { "notes run over the record's fields, moved by the tonic",
          pitch,
          47,
          [] (auto& e)
          {
              // The record's fields hold 9 and 14, but the list ends at 11. The tonic 2 is added
              // to each note and the sum wraps at twelve: 9 + 2 = 11 is B, 10 + 2 = 12 wraps to 0,
              // which is C, and 11 + 2 gives C#. The values stay unshifted.
              Define (e, pitch, 47, 0, 11);
              Current (e, pitch, 47, 0, 9, 14, "A");
              Current (e, pitch, 61440, 2);
          },
          true,
          { "B", "C", "C#" },
          { 9, 10, 11 } },
        { "notes without a display text are none",
          pitch,
          47,
          [] (auto& e)
          {
              // Two spaces count as no text. Build still returns true, and the list is empty
              // although the fields hold 0 and 3.
              Define (e, pitch, 47, 0, 11);
              Current (e, pitch, 47, 0, 0, 3, "  ");
          },
          true,
          {},
          {} },
        { "pitch 45 is its range",
          pitch,
          45,
          [] (auto& e) { Define (e, pitch, 45, -2, 1); },
          true,
          { "-2", "-1", "0", "1" },
          { (juce::uint16) -2, (juce::uint16) -1, 0, 1 } },
        { "the tonic is the twelve notes",
          pitch,
          61440,
          noSetUp,
          true,
          { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" },
          Values (0, 11) },
        { "reverb quality", reverb, 43, noSetUp, true, { "Normal", "High" }, { 0, 1 } },
        { "footswitch 1 tap", global, 46, noSetUp, true, tapNames, tapCodes },
        { "footswitch 1 hold", global, 47, noSetUp, true, f1Hold.first, f1Hold.second },
        { "footswitch tap", global, 48, noSetUp, true, tap.first, tap.second },
        { "footswitch tap, second", global, 50, noSetUp, true, tap.first, tap.second },
        { "footswitch hold", global, 49, noSetUp, true, hold.first, hold.second },
        { "footswitch hold, second", global, 51, noSetUp, true, hold.first, hold.second },
        { "another global parameter uses its texts",
          global,
          52,
          [] (auto& e) {
              Define (e, global, 52, 0, 1, 1, { "On", "Off" });
          },
          true,
          { "Off", "On" },
          { 1, 0 } },
        { "layout channel", layout, 1, noSetUp, true, Numbers (1, 16), Values (1, 16) },
        { "amp 54", amp, 54, noSetUp, true, { "Ideal", "Auth", "Off" }, { 2, 1, 0 } },
        { "amp 111", amp, 111, noSetUp, true, { "Ideal", "Auth" }, { 1, 0 } },
        { "amp 86", amp, 86, noSetUp, true, { "DC", "AC" }, { 1, 0 } },
        { "no definition builds nothing", amp, 5, noSetUp, false, {}, {} },
        { "a NaN range counts as 0",
          pitch,
          45,
          [] (auto& e) { Define (e, pitch, 45, std::numeric_limits<float>::quiet_NaN(), 1); },
          true,
          { "0", "1" },
          { 0, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cases must not share a manager: several define the same parameter, such as pitch 47, and
        // would see each other's values.
        Xj5EffectManager effects;
        c.setUp (effects);

        PARAM_CHOICES choices;
        ASSERT_EQ (ParamChoiceLists::Build (effects, c.effectId, c.paramId, XJ5::XY_STATE_X, choices), c.built);

        // Build returns reformatted names, so the expected ones get the same treatment, on a copy
        // because the case is const.
        auto names = c.names;
        for (auto& name : names)
            ReformatString (name);
        EXPECT_EQ (choices.names, names);
        EXPECT_EQ (choices.values, c.values);

        juce::StringArray numbers;
        CreateFormattedNumberArray (1, names.size(), "", "  ", true, numbers);
        EXPECT_EQ (choices.numbers, numbers);
        EXPECT_TRUE (choices.flags.isEmpty());
    }
}

TEST (ParamChoiceLists, TheLayoutProgramListStartsWithOffAndHasNoNumbers)
{
    Xj5EffectManager effects;
    PARAM_CHOICES choices;
    // Nothing is defined beforehand, as this list is fixed: Off and then programs 0 to 127, 1 +
    // 128 = 129 entries. Program n therefore stands at index n + 1, and Off has a value outside
    // the program numbers.
    ASSERT_TRUE (ParamChoiceLists::Build (effects, layout, 0, XJ5::XY_STATE_X, choices));

    ASSERT_EQ (choices.size(), 129);
    EXPECT_EQ (choices.names[0], "Off"); // "OFF" after ReformatString
    EXPECT_EQ (choices.values[0], 16383);
    EXPECT_EQ (choices.names[128], "127");
    EXPECT_EQ (choices.values[128], 127);
    // One blank for each choice, so numbers stays parallel to names although it has nothing to
    // show.
    EXPECT_EQ (choices.numbers, juce::StringArray (
                                    []
                                    {
                                        juce::StringArray blanks;
                                        for (int i = 0; i < 129; ++i)
                                            blanks.add ({});
                                        return blanks;
                                    }()));
}

TEST (ParamChoiceLists, HugeOrInfiniteRangesFromOutsideBuildABoundedList)
{
    // Minimum, maximum and multiplier. The first range is finite but huge, the second has no end,
    // and in the third 1e9 * 1e30 = 1e39 is more than a float can hold, about 3.4e38.
    const float ranges[][3] = {
        { 0.0f, 1.0e9f, 1.0f },
        { 0.0f, std::numeric_limits<float>::infinity(), 1.0f },
        { 0.0f, 1.0e9f, 1.0e30f },
    };

    for (const auto& r : ranges)
    {
        Xj5EffectManager effects;
        Define (effects, controllers, 36, r[0], r[1], r[2]);
        Define (effects, pitch, 56, r[0], r[1], r[2]);
        Define (effects, multiDelay, 76, r[0], r[1], r[2]);
        // Without a current value for 77, parameter 76 would fall back to its texts, which are
        // empty here, and its range would go untested.
        Current (effects, multiDelay, 77, 0);

        for (const auto& [effectId, paramId] :
             { std::pair<juce::uint16, juce::uint16> { controllers, 36 }, { pitch, 56 }, { multiDelay, 76 } })
        {
            PARAM_CHOICES choices;
            ASSERT_TRUE (ParamChoiceLists::Build (effects, effectId, paramId, XJ5::XY_STATE_X, choices));
            // A range that is too long is cut at the cap and not refused, and the numbers are cut
            // with it.
            EXPECT_EQ (choices.size(), ParamChoiceLists::maxChoices) << r[0] << " " << r[1] << " " << r[2];
            EXPECT_EQ (choices.numbers.size(), choices.size());
        }
    }
}

TEST (ParamChoiceLists, SortingByValuePutsEachChoiceAtItsSwitchPosition)
{
    Xj5EffectManager effects;
    Define (effects, amp, 5, 0, 2, 1, { "Zeta", "Alpha", "Beta" });
    PARAM_CHOICES choices;
    ASSERT_TRUE (ParamChoiceLists::Build (effects, amp, 5, XJ5::XY_STATE_X, choices));

    // Build delivers Alpha 1, Beta 2, Zeta 0. Sorting moves names and values together until value
    // 0 stands at index 0, 1 at 1 and 2 at 2, which is the device order again.
    ParamChoiceLists::SortByValue (choices);

    EXPECT_EQ (choices.names, juce::StringArray ({ "Zeta", "Alpha", "Beta" }));
    EXPECT_EQ (choices.values, juce::Array<juce::uint16> ({ 0, 1, 2 }));
}
