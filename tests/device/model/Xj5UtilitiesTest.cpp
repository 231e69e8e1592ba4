/*
 * Holds the XJ5 tables and the functions that read them to fixed values, from block types and
 * identifiers through grid coordinates and parameters to preset texts, with a short part for the
 * KM9 preset format. Row order in the tables shows in later results, such as which identifier of a
 * type comes first. Identifiers that resolve to type 0 are tried throughout, because the functions
 * treat them differently. Several tests also check that a failed call leaves its output arguments
 * unchanged.
 */
#include "device/model/tables/Xj5Utilities.h"
#include "device/model/tables/Km9Utilities.h"

#include <gtest/gtest.h>

namespace
{
    template <typename Row>
    int CountRows (const Row* table)
    {
        int count = 0;
        while (table[count].value != -1)
            ++count;
        return count;
    }

    // TYPE_ID_LIST rows are keyed by type instead of value, and overload resolution prefers this
    // exact non-template match. The special types 0xFFFE and 0xFFFD count as normal rows, since
    // only -1 ends the table.
    int CountRows (const TYPE_ID_LIST* table)
    {
        int count = 0;
        while (table[count].type != -1)
            ++count;
        return count;
    }

    juce::Array<juce::uint16> AllIdsOfType (XJ5::EFFECT_TYPE type)
    {
        juce::Array<juce::uint16> ids;
        XJ5::GetAllEffectIdByType (type, ids);
        return ids;
    }
} // namespace

TEST (Xj5Tables, EachTableHasItsRowCountBeforeTheEndRow)
{
    EXPECT_EQ (CountRows (XJ5::g_effectTypes), 109);
    EXPECT_EQ (CountRows (XJ5::g_effectIdStrings), 106);
    EXPECT_EQ (CountRows (XJ5::g_effectTypeFriendlyStrings), 49);
    EXPECT_EQ (CountRows (XJ5::g_effectTypeDirectoryStrings), 49);
    EXPECT_EQ (CountRows (XJ5::g_skinEffectIdStrings), 79);
    EXPECT_EQ (CountRows (XJ5::g_effectParameterType), 16);
    EXPECT_EQ (CountRows (XJ5::g_effectBypassModeParameter), 28);
    EXPECT_EQ (CountRows (XJ5::g_effectBypassParameter), 29);
    EXPECT_EQ (CountRows (XJ5::g_effectMixParameter), 21);
    EXPECT_EQ (CountRows (XJ5::g_effectGlobalMixParameter), 11);
    EXPECT_EQ (CountRows (XJ5::g_effectTempoParameter), 30);
    EXPECT_EQ (CountRows (XJ5::g_effectTapTempoParams), 11);
    EXPECT_EQ (CountRows (XJ5::g_ModifierCtrlIdStrings), 26);
    EXPECT_EQ (CountRows (XJ5::g_ModifierAutoEnagageStrings), 7);
    EXPECT_EQ (CountRows (XJ5::g_ModifierPcResetStrings), 2);
    EXPECT_EQ (CountRows (g_paramUnitsStrings), 9);
    EXPECT_EQ (CountRows (XJ5::g_footswitchStrings), 17);
    EXPECT_EQ (CountRows (XJ5::g_f1TapMap), 17);
    EXPECT_EQ (CountRows (XJ5::g_f1HoldMap), 16);
    EXPECT_EQ (CountRows (XJ5::g_tapMap), 14);
    EXPECT_EQ (CountRows (XJ5::g_holdMap), 13);
}

// Row order is part of the behaviour: identifiers with higher numbers sit beside their type, such
// as 173 right after 140 and 202 right after 191, and GetAllEffectIdByType returns the scenes in
// that order, with 202 last.
TEST (Xj5Tables, EffectTypeRowsKeepLateIdentifiersBesideTheirTypeAndTheLayoutsLast)
{
    struct Case
    {
        int row, type, id;
    } const cases[] = {
        { 0, 0xFFFE, 1 }, { 1, 2, 100 },        { 28, 34, 127 },      { 41, 36, 140 },  { 42, 36, 173 },
        { 43, 37, 141 },  { 74, 40, 172 },      { 75, 41, 174 },      { 76, 42, 175 },  { 77, 43, 176 },
        { 92, 45, 191 },  { 93, 45, 202 },      { 94, 44, 192 },      { 103, 44, 201 }, { 104, 46, 203 },
        { 106, 47, 205 }, { 107, 0xFFFD, 207 }, { 108, 0xFFFD, 208 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XJ5::g_effectTypes[c.row].type, c.type) << "row " << c.row;
        EXPECT_EQ (XJ5::g_effectTypes[c.row].id, c.id) << "row " << c.row;
    }
}

// Values without a text give an empty string, as 1 and 207 do in g_effectIdStrings. The directory
// table has a hyphen where the friendly name has a slash: type 44 is Preset/Bank in one and
// Preset-Bank in the other.
TEST (Xj5Tables, NameTablesGiveEachValueItsText)
{
    struct Case
    {
        const STRING_VALUE_LIST* table;
        int value;
        const char* text;
    } const cases[] = {
        { XJ5::g_effectIdStrings, 100, "Compressor" },
        { XJ5::g_effectIdStrings, 124, "Wahwah" },
        { XJ5::g_effectIdStrings, 139, "Input Noise Gate" },
        { XJ5::g_effectIdStrings, 154, "Multiband Comp. 1" },
        { XJ5::g_effectIdStrings, 181, "Looper Half" },
        { XJ5::g_effectIdStrings, 183, "Looper Control" },
        { XJ5::g_effectIdStrings, 191, "Scene 8" },
        { XJ5::g_effectIdStrings, 199, "Preset 8" },
        { XJ5::g_effectIdStrings, 203, "AMP X/Y Toggle" },
        { XJ5::g_effectIdStrings, 205, "Control Switch 2" },
        { XJ5::g_effectIdStrings, 1, "" },
        { XJ5::g_effectIdStrings, 207, "" },
        { XJ5::g_effectTypeFriendlyStrings, 0xFFFE, "Global" },
        { XJ5::g_effectTypeFriendlyStrings, 16, "Tremolo/Panner" },
        { XJ5::g_effectTypeFriendlyStrings, 44, "Preset/Bank" },
        { XJ5::g_effectTypeDirectoryStrings, 16, "Trem-Pan" },
        { XJ5::g_effectTypeDirectoryStrings, 29, "Gate-Expander" },
        { XJ5::g_effectTypeDirectoryStrings, 34, "Vol-Pan" },
        { XJ5::g_effectTypeDirectoryStrings, 44, "Preset-Bank" },
        { XJ5::g_effectTypeDirectoryStrings, 46, "Block X-Y" },
        { XJ5::g_effectTypeDirectoryStrings, 36, "Output Mixer" },
        { XJ5::g_ModifierCtrlIdStrings, 21, "Extern 12" },
        { XJ5::g_ModifierCtrlIdStrings, 25, "Control Switch 2" },
        { XJ5::g_footswitchStrings, 15, "Scene 1/2 Toggle" },
        { g_paramUnitsStrings, 8, "pF" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (GetStringByValue (c.table, c.value), juce::String (c.text)) << c.value;

    // Rows 45 and 46 of the type tables are swapped against numeric order: 45 before 44.
    EXPECT_EQ (XJ5::g_effectTypeFriendlyStrings[45].value, 45);
    // Lookup by value is unaffected, as the Preset/Bank case above shows, but indexing the table
    // with a type number would give the wrong text here.
    EXPECT_EQ (XJ5::g_effectTypeFriendlyStrings[46].value, 44);

    EXPECT_EQ (GetValueByString (XJ5::g_skinEffectIdStrings, "ID_GLOBAL"), 1);
    EXPECT_EQ (GetValueByString (XJ5::g_skinEffectIdStrings, "ID_VOLUME1"), 127);
    EXPECT_EQ (GetValueByString (XJ5::g_skinEffectIdStrings, "ID_OUT2"), 173);
    EXPECT_EQ (GetValueByString (XJ5::g_skinEffectIdStrings, "ID_LAYOUT_FSMODE"), 208);
}

TEST (Xj5Tables, FootswitchMenusLeaveOutSomeFunctionsAndNameTheRestAsTheFootswitchTable)
{
    // Menu position and function number differ, so a position has to be translated through the
    // map: row 6 of g_f1TapMap is function 15, and g_tapMap is already at 4 in row 1.
    EXPECT_EQ (XJ5::g_f1TapMap[6].value, 15);
    EXPECT_EQ (XJ5::g_f1TapMap[11].value, 8);
    EXPECT_EQ (XJ5::g_f1HoldMap[11].value, 9);
    EXPECT_EQ (XJ5::g_tapMap[1].value, 4);
    EXPECT_EQ (XJ5::g_holdMap[8].value, 9);

    for (auto* row = XJ5::g_f1TapMap; row->value != -1; ++row)
        EXPECT_EQ (GetStringByValue (XJ5::g_footswitchStrings, row->value), juce::String (row->text));
}

// An identifier may have a row in g_effectTypes and still give 0: 173 is listed with type 36 but
// is not supported. 207 and 208 go the other way, giving 0xFFFD although the supported set below
// lacks them. A shunt such as 300 has no type.
TEST (Xj5EffectType, ResolvesOnlySupportedIdentifiers)
{
    struct Case
    {
        int id, type;
    } const cases[] = {
        { 0, 0 },    { 1, 0xFFFE }, { 100, 2 },  { 101, 0 },      { 127, 34 },     { 137, 0 },  { 140, 36 },
        { 141, 37 }, { 153, 0 },    { 166, 34 }, { 170, 0 },      { 173, 0 },      { 176, 43 }, { 202, 45 },
        { 203, 46 }, { 205, 47 },   { 206, 0 },  { 207, 0xFFFD }, { 208, 0xFFFD }, { 300, 0 },  { 999, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XJ5::GetEffectType (static_cast<juce::uint16> (c.id)), c.type) << c.id;
}

TEST (Xj5EffectType, SupportedSetIsExactlyTheStarredIdentifiers)
{
    juce::Array<int> supported;
    // The scan catches identifiers that become supported by accident as well as missing ones, and
    // it takes in the shunts from 300 to 335, which must not appear.
    for (int id = 0; id < 400; ++id)
        if (XJ5::IsCompatibleEffect (static_cast<juce::uint16> (id)))
            supported.add (id);

    juce::Array<int> expected { 1,   100, 102, 103, 104, 105, 106, 108, 110, 112, 113, 114,
                                116, 118, 120, 122, 124, 126, 127, 128, 130, 131, 132, 133,
                                134, 135, 136, 139, 140, 141, 144, 150, 152, 166, 169 };
    for (int id = 176; id <= 205; ++id)
        expected.add (id);

    EXPECT_EQ (supported, expected);
}

// Both functions skip unsupported rows, so a type can be in the table and yield nothing: 0xFFFD
// has rows 107 and 108 but returns -1, the same answer as for 99.
TEST (Xj5EffectType, FirstAndAllIdentifiersOfATypeFollowRowOrderAndSupport)
{
    EXPECT_EQ (XJ5::GetFirstEffectIdByType (22), -1);
    EXPECT_EQ (XJ5::GetFirstEffectIdByType (34), 127);
    EXPECT_EQ (XJ5::GetFirstEffectIdByType (36), 140);
    EXPECT_EQ (XJ5::GetFirstEffectIdByType (0xFFFE), 1);
    EXPECT_EQ (XJ5::GetFirstEffectIdByType (0xFFFD), -1);
    EXPECT_EQ (XJ5::GetFirstEffectIdByType (99), -1);

    EXPECT_EQ (AllIdsOfType (XJ5::EFFECT_TYPE_VOLUME_PAN), (juce::Array<juce::uint16> { 127, 166 }));
    EXPECT_EQ (AllIdsOfType (XJ5::EFFECT_TYPE_SCENE),
               (juce::Array<juce::uint16> { 184, 185, 186, 187, 188, 189, 190, 191, 202 }));
    EXPECT_EQ (AllIdsOfType (XJ5::EFFECT_TYPE_MIXER), juce::Array<juce::uint16>());

    // The 7 already in the array must survive in front of the two delay identifiers.
    juce::Array<juce::uint16> ids { 7 };
    XJ5::GetAllEffectIdByType (XJ5::EFFECT_TYPE_DELAY, ids);
    EXPECT_EQ (ids, (juce::Array<juce::uint16> { 7, 112, 113 })) << "appends without clearing";
}

// The second argument can veto the X/Y and bypass queries: with 5 both refuse 106, which 8 allows.
// GetSceneCount draws the same line, with 8 scenes for 8 and 3 but -1 for 5.
TEST (Xj5EffectType, ClassifiesFootswitchShuntAndXYBlocks)
{
    EXPECT_TRUE (XJ5::IsEffectShunt (300));
    EXPECT_TRUE (XJ5::IsEffectShunt (335));
    EXPECT_FALSE (XJ5::IsEffectShunt (299));
    EXPECT_FALSE (XJ5::IsEffectShunt (336));

    EXPECT_TRUE (XJ5::IsEffectFootswitchOnly (176));
    EXPECT_TRUE (XJ5::IsEffectFootswitchOnly (205));
    EXPECT_FALSE (XJ5::IsEffectFootswitchOnly (169));

    EXPECT_TRUE (XJ5::HasEffectXYSwitching (106, 8));
    EXPECT_TRUE (XJ5::HasEffectXYSwitching (100, 3));
    EXPECT_FALSE (XJ5::HasEffectXYSwitching (106, 5));
    EXPECT_FALSE (XJ5::HasEffectXYSwitching (126, 8)) << "Formant has no X/Y";
    EXPECT_FALSE (XJ5::HasEffectXYSwitching (137, 8)) << "unsupported Mixer resolves to no type";
    EXPECT_TRUE (XJ5::HasEffectXYSwitching (150, 8));

    // Bypass can't be derived from the parameter tables: 140 has bypass parameter 19 and is
    // refused, while 101 has none and is accepted, although it resolves to no type.
    EXPECT_FALSE (XJ5::CanEffectBeBypassed (140, 8));
    EXPECT_FALSE (XJ5::CanEffectBeBypassed (141, 8));
    EXPECT_FALSE (XJ5::CanEffectBeBypassed (139, 8));
    EXPECT_TRUE (XJ5::CanEffectBeBypassed (106, 8));
    EXPECT_FALSE (XJ5::CanEffectBeBypassed (106, 5));
    EXPECT_FALSE (XJ5::CanEffectBeBypassed (0, 8));
    EXPECT_FALSE (XJ5::CanEffectBeBypassed (310, 8));
    EXPECT_TRUE (XJ5::CanEffectBeBypassed (1, 8));
    EXPECT_TRUE (XJ5::CanEffectBeBypassed (101, 8));

    EXPECT_TRUE (XJ5::AreEffectsSameType (112, 113));
    EXPECT_FALSE (XJ5::AreEffectsSameType (112, 114));
}

TEST (Xj5EffectType, GridInsertionOffersOnlyGridBlocksAndShunts)
{
    // Shunts are accepted even though GetEffectType gives 0 for 300, so the type alone can't
    // decide.
    for (int id : { 100, 106, 112, 127, 136, 166, 169, 300, 335 })
        EXPECT_TRUE (XJ5::CanEffectBeInsertedInGrid (static_cast<juce::uint16> (id))) << id;

    // Fixed blocks, footswitch functions, layout pseudo-blocks and unknown identifiers are refused.
    for (int id : { 0, 1, 101, 139, 140, 141, 176, 182, 183, 192, 202, 205, 207, 208, 206, 999 })
        EXPECT_FALSE (XJ5::CanEffectBeInsertedInGrid (static_cast<juce::uint16> (id))) << id;
}

// The grid has 4 rows and 12 columns and counts down the columns: offset = column * 4 + row, so
// row 1, column 2 is 2 * 4 + 1 = 9 and the last cell is 11 * 4 + 3 = 47.
TEST (Xj5GridCoordinates, MapRowsAndColumnsToOffsets)
{
    EXPECT_EQ (XJ5::Grid_RCToOffset (0, 0), 0);
    EXPECT_EQ (XJ5::Grid_RCToOffset (1, 2), 9);
    EXPECT_EQ (XJ5::Grid_RCToOffset (3, 11), 47);
    // The row needs its own range check: 0 * 4 + 4 would give 4, the valid offset of row 0, column
    // 1.
    EXPECT_EQ (XJ5::Grid_RCToOffset (4, 0), -1);
    EXPECT_EQ (XJ5::Grid_RCToOffset (0, 12), -1);
    EXPECT_EQ (XJ5::Grid_RCToOffset (-1, 0), -1);

    int row = 99, column = 99;
    EXPECT_TRUE (XJ5::Grid_OffsetToRC (9, row, column));
    EXPECT_EQ (row, 1);
    EXPECT_EQ (column, 2);
    EXPECT_FALSE (XJ5::Grid_OffsetToRC (48, row, column));
    EXPECT_FALSE (XJ5::Grid_OffsetToRC (-1, row, column));
    EXPECT_EQ (row, 1) << "outputs untouched on failure";

    // This grid runs along rows of four, with row 0 holding the upper offsets: row 0, column 3 is
    // 4 + 3 = 7, while row 1 starts at 0.
    EXPECT_EQ (XJ5::FootswitchGrid_RCToOffset (8, 0, 3), 7);
    EXPECT_EQ (XJ5::FootswitchGrid_RCToOffset (8, 1, 3), 3);
    EXPECT_EQ (XJ5::FootswitchGrid_RCToOffset (8, 2, 0), -1);
    EXPECT_EQ (XJ5::FootswitchGrid_RCToOffset (8, 0, 4), -1);

    EXPECT_TRUE (XJ5::FootswitchGrid_OffsetToRC (8, 5, row, column));
    EXPECT_EQ (row, 0);
    EXPECT_EQ (column, 1);
    EXPECT_TRUE (XJ5::FootswitchGrid_OffsetToRC (8, 2, row, column));
    EXPECT_EQ (row, 1);
    EXPECT_EQ (column, 2);
    EXPECT_FALSE (XJ5::FootswitchGrid_OffsetToRC (8, 8, row, column));
}

TEST (Xj5Parameters, WellKnownParametersFollowTheTypeTables)
{
    struct Case
    {
        // -1 stands for no such parameter, because 0 is a real one: the type selector of 106 and
        // the mix of 169.
        int id, typeSelector, bypassMode, bypass, mix, globalMix;
    } const cases[] = {
        { 100, 12, 14, 9, 11, -1 }, { 102, 15, 13, 18, 10, -1 }, { 104, -1, 21, 23, -1, -1 },
        { 106, 0, 23, 28, -1, -1 }, { 112, 0, 20, 22, 17, 21 },  { 114, 35, 31, 34, 28, 32 },
        { 120, -1, 8, 11, 5, -1 },  { 126, -1, 8, 11, 5, 9 },    { 135, 6, -1, 5, -1, -1 },
        { 139, 6, -1, -1, -1, -1 }, { 140, -1, 18, 19, -1, -1 }, { 141, -1, -1, -1, -1, -1 },
        { 169, -1, 3, 4, 0, -1 },   { 152, -1, 7, 9, 4, 8 },     { 101, -1, -1, -1, -1, -1 },
        { 0, -1, -1, -1, -1, -1 },  { 300, -1, -1, -1, -1, -1 },
    };

    // 101, 0 and 300 resolve to no type, so all five results are -1; 141 does have a type but no
    // entry in these tables.
    for (const auto& c : cases)
    {
        const auto id = static_cast<juce::uint16> (c.id);
        EXPECT_EQ (XJ5::GetEffectTypeParameter (id), c.typeSelector) << c.id;
        EXPECT_EQ (XJ5::GetEffectBypassModeParameter (id), c.bypassMode) << c.id;
        EXPECT_EQ (XJ5::GetEffectBypassParameter (id), c.bypass) << c.id;
        EXPECT_EQ (XJ5::GetEffectMixParameter (id), c.mix) << c.id;
        EXPECT_EQ (XJ5::GetEffectGlobalMixParameter (id), c.globalMix) << c.id;
    }

    EXPECT_TRUE (XJ5::IsEffectParameterMix (169, 0));
    EXPECT_FALSE (XJ5::IsEffectParameterMix (106, 0)) << "Amp has no mix row";
    EXPECT_TRUE (XJ5::IsEffectParameterBypassMode (106, 23));
    EXPECT_TRUE (XJ5::IsEffectParameterGlobalMix (110, 17));
    EXPECT_FALSE (XJ5::IsEffectParameterGlobalMix (110, 13));
}

TEST (Xj5Parameters, TempoAndTapTempoListsKeepTheirRowOrder)
{
    EXPECT_TRUE (XJ5::IsEffectParameterTempo (141, 90));
    EXPECT_TRUE (XJ5::IsEffectParameterTempo (130, 58));
    EXPECT_FALSE (XJ5::IsEffectParameterTempo (130, 37));
    EXPECT_FALSE (XJ5::IsEffectParameterTempo (0, 5));

    juce::Array<juce::uint16> params;
    EXPECT_TRUE (XJ5::GetEffectParamsControlledByTapTempo (114, params));
    EXPECT_EQ (params, (juce::Array<juce::uint16> { 0, 1, 2, 3 }));
    // The array isn't cleared between the calls, so 2 and 26 for block 112 land behind the four of
    // 114, and the repeated 2 is kept. A caller wanting one block alone must clear first, as done
    // below.
    EXPECT_TRUE (XJ5::GetEffectParamsControlledByTapTempo (112, params));
    EXPECT_EQ (params, (juce::Array<juce::uint16> { 0, 1, 2, 3, 2, 26 }));

    params.clear();
    EXPECT_FALSE (XJ5::GetEffectParamsControlledByTapTempo (106, params));
    EXPECT_FALSE (XJ5::GetEffectParamsControlledByTapTempo (300, params));
    EXPECT_TRUE (params.isEmpty());
}

TEST (Xj5Parameters, OutputParametersExistOnlyForLoopAndOutputBlocks)
{
    // The parameter is 8 + index: 8 + 3 = 11 here, and 8 + 7 = 15 for block 136. Index 9 on block
    // 140 does not give 17 but falls back to 8.
    EXPECT_EQ (XJ5::GetEffectOutputParameter (140, 3), 11);
    EXPECT_EQ (XJ5::GetEffectOutputParameter (140, 9), 8);
    EXPECT_EQ (XJ5::GetEffectOutputParameter (136, 0), 8);
    EXPECT_EQ (XJ5::GetEffectOutputParameter (136, 7), 15);
    EXPECT_EQ (XJ5::GetEffectOutputParameter (106, 0), -1);
}

TEST (Xj5Parameters, NamesCountsScenesAndModifierTables)
{
    juce::String name;
    EXPECT_TRUE (XJ5::GetEffectName (310, name));
    EXPECT_EQ (name, "Shunt");
    EXPECT_TRUE (XJ5::GetEffectName (131, name));
    EXPECT_EQ (name, "Filter 1");
    // Identifier 1 is supported but has no text in g_effectIdStrings, so being supported doesn't
    // guarantee a name.
    EXPECT_FALSE (XJ5::GetEffectName (1, name));
    EXPECT_FALSE (XJ5::GetEffectName (206, name));

    struct Case
    {
        int id, count;
    } const counts[] = { { 1, 65 },   { 100, 20 }, { 106, 117 }, { 114, 118 }, { 141, 108 }, { 146, 0 },
                         { 170, 37 }, { 175, 2 },  { 176, 0 },   { 0, 0 },     { 50, 0 },    { 300, 0 } };
    // Counts don't depend on support: 170 has 37 parameters and 175 has 2, though neither is in
    // the supported set.
    for (const auto& c : counts)
        EXPECT_EQ (XJ5::GetParameterCount (static_cast<juce::uint16> (c.id)), c.count) << c.id;

    EXPECT_EQ (XJ5::GetSceneCount (8), 8);
    EXPECT_EQ (XJ5::GetSceneCount (3), 8);
    EXPECT_EQ (XJ5::GetSceneCount (5), -1);

    // Pointers are compared, so the very same table must come back; parameter 1 has no texts and
    // gives null.
    EXPECT_EQ (XJ5::GetModifierParamStringTable (0, 0, 0), XJ5::g_ModifierCtrlIdStrings);
    EXPECT_EQ (XJ5::GetModifierParamStringTable (10, 0, 0), XJ5::g_ModifierAutoEnagageStrings);
    EXPECT_EQ (XJ5::GetModifierParamStringTable (11, 0, 0), XJ5::g_ModifierPcResetStrings);
    EXPECT_EQ (XJ5::GetModifierParamStringTable (1, 0, 0), nullptr);
}

// Units are matched inside words: 250 msec contains both ms and sec and gives 3, the result for
// sec, while 250 ms gives 4. Moving the ms row ahead of sec would change that. Case counts, so 10
// DB gives 0, like a text without a unit.
TEST (Xj5Units, FirstUnitFoundInRowOrderWins)
{
    struct Case
    {
        const char* text;
        int units;
    } const cases[] = {
        { "-3.5 dB", 1 }, { "440 Hz", 2 }, { "50 %", 5 },   { "1.2 sec", 3 }, { "250 ms", 4 }, { "250 msec", 3 },
        { "12 ct", 7 },   { "90 deg", 6 }, { "470 pF", 8 }, { "12.5", 0 },    { "", 0 },       { "10 DB", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XJ5::GetParameterUnitsFromString (c.text), c.units) << c.text;
}

// One digit from 1 to 8 is a preset in the first bank, two digits are a bank with its first
// preset, and two parts are bank and preset. The number is (bank - 1) * 8 + preset - 1: 12 gives
// 11 * 8 = 88, 3-5 gives 2 * 8 + 4 = 20 and 64-8 gives 511. Dash, dot, space and slash all
// separate the parts, and outer spaces are ignored.
TEST (Xj5PresetNumbers, TypedTextsParseToPresetNumbers)
{
    struct Case
    {
        const char* text;
        int number; // -1: malformed
    } const cases[] = {
        { "1", 0 },    { "8", 7 },      { "9", -1 },     { "0", -1 },    { "12", 88 },    { "01", 0 },    { "64", 504 },
        { "65", -1 },  { "00", -1 },    { "3-5", 20 },   { "3.5", 20 },  { "3 5", 20 },   { "9-8", 71 },  { "3-9", -1 },
        { "0-1", -1 }, { "64-8", 511 }, { "65-1", -1 },  { "10/1", 72 }, { " 2-3 ", 10 }, { "1234", -1 }, { "1-", -1 },
        { "", -1 },    { "a", -1 },     { "1-2-3", -1 }, { "12-0", -1 }, { "00-1", -1 },
    };

    for (const auto& c : cases)
    {
        // 999 is no valid preset number, so finding it afterwards proves that a malformed text
        // left the output alone.
        juce::uint16 number = 999;
        EXPECT_EQ (XJ5::GetFormattedPresetNumber (c.text, number), c.number >= 0) << c.text;
        EXPECT_EQ (number, c.number >= 0 ? c.number : 999) << c.text;
    }
}

TEST (Xj5PresetNumbers, FormatsBankAndPresetTexts)
{
    juce::String full = "x", bank = "y", preset = "z";
    // 511 / 8 = 63 and 511 % 8 = 7, each plus one, give 64-8; 512 would need a bank 65 and is
    // refused below.
    EXPECT_TRUE (XJ5::FormatPresetNumber (511, {}, {}, full, bank, preset));
    EXPECT_EQ (full, "64-8");
    EXPECT_EQ (bank, "64");
    EXPECT_EQ (preset, "8");

    EXPECT_TRUE (XJ5::FormatPresetNumber (9, "[", "]", full, bank, preset));
    EXPECT_EQ (full, "[2-2]");
    EXPECT_EQ (bank, "[2]");
    EXPECT_EQ (preset, "[2]");

    EXPECT_FALSE (XJ5::FormatPresetNumber (512, {}, {}, full, bank, preset));
    EXPECT_EQ (full, "[2-2]");

    juce::StringArray list { "keep" };
    XJ5::CreatePresetNumberList ("P", "", list);
    // The list is appended to: keep plus 512 presets makes 513, so here preset n sits at index n +
    // 1.
    ASSERT_EQ (list.size(), 513);
    EXPECT_EQ (list[1], "P1-1");
    EXPECT_EQ (list[512], "P64-8");
}

TEST (Km9PresetNumbers, UseABankLetterAndADigit)
{
    juce::String full, bank, preset;
    // Banks are letters here: 127 / 8 = 15 gives the sixteenth letter, P, and 127 % 8 = 7 gives
    // the digit 8, with no dash between. In the same way 10 gives B3, and 128 is past the last
    // bank.
    EXPECT_TRUE (KM9::FormatPresetNumber (127, {}, {}, full, bank, preset));
    EXPECT_EQ (full, "P8");
    EXPECT_EQ (bank, "P");
    EXPECT_EQ (preset, "8");

    EXPECT_TRUE (KM9::FormatPresetNumber (10, "<", ">", full, bank, preset));
    EXPECT_EQ (full, "<B3>");

    EXPECT_FALSE (KM9::FormatPresetNumber (128, {}, {}, full, bank, preset));
    EXPECT_EQ (full, "<B3>");

    juce::StringArray list;
    KM9::CreatePresetNumberList ({}, {}, list);
    ASSERT_EQ (list.size(), 128);
    EXPECT_EQ (list[0], "A1");
    EXPECT_EQ (list[127], "P8");
}
