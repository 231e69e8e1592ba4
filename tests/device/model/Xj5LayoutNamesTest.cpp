/*
 * Pins the tables that map layout names to numeric ids, first by size, then by sampled rows, and
 * last through the lookups GetSkinParameterId and GetValueByString. The tables carry no length and
 * end at a row whose value is -1, so the row numbers used in the second test rely on the sizes
 * checked in the first. A row's position and its id often agree but needn't, which is why the
 * sampled cases list both.
 */
#include "device/model/tables/Xj5LayoutNames.h"
#include "device/model/tables/Xj5Utilities.h"

#include <gtest/gtest.h>

namespace
{
    // Counts the rows before the one whose value is -1. The comparison must keep its full width:
    // g_skinEffectTypeStrings holds 65535 in row 40 and still has 42 rows, while a 16-bit compare
    // would take that row for the end.
    int CountRows (const STRING_VALUE_LIST* table)
    {
        int count = 0;
        while (table[count].value != -1)
            ++count;
        return count;
    }
} // namespace

TEST (Xj5LayoutNames, EachParameterNameTableHasItsRowCount)
{
    struct Case
    {
        const STRING_VALUE_LIST* table;
        // Rows before the end row, so adding a name to a table means raising the number here.
        int rows;
    } const cases[] = {
        { g_skinCompressorParamStrings, 20 },   { g_skinGeqParamStrings, 19 },
        { g_skinParaEqParamStrings, 24 },       { g_skinDistortParamStrings, 117 },
        { g_skinCabParamStrings, 38 },          { g_skinReverbParamStrings, 45 },
        { g_skinDelayParamStrings, 70 },        { g_skinMutliDelayParamStrings, 119 },
        { g_skinChorusParamStrings, 24 },       { g_skinFlangerParamStrings, 23 },
        { g_skinRotaryParamStrings, 19 },       { g_skinPhaseParamStrings, 23 },
        { g_skinWahParamStrings, 15 },          { g_skinFormantParamStrings, 12 },
        { g_skinTremoloParamStrings, 16 },      { g_skinPitchParamStrings, 87 },
        { g_skinFilterParamStrings, 14 },       { g_skinFuzzParamStrings, 21 },
        { g_skinEnhancerParamStrings, 11 },     { g_skinOutputParamStrings, 21 },
        { g_skinMixerParamStrings, 10 },        { g_skinFbSendParamStrings, 2 },
        { g_skinFbReturnParamStrings, 6 },      { g_skinSynthParamStrings, 40 },
        { g_skinMegaTapParamStrings, 17 },      { g_skinCrossoverParamStrings, 15 },
        { g_skinGateParamStrings, 13 },         { g_skinRingModParamStrings, 10 },
        { g_skinVolumeParamStrings, 9 },        { g_skinNoisegateParamStrings, 6 },
        { g_skinControllersParamStrings, 111 }, { g_skinLooperParamStrings, 22 },
        { g_skinEqMatchParamStrings, 37 },      { g_skinLayoutParameters, 11 },
        { g_skinGlobalParamStrings, 63 },       { g_skinModifierParameters, 16 },
        { g_skinEffectTypeStrings, 42 },        { g_skinPageLayoutString, 30 },
    };

    int index = 0;
    for (const auto& c : cases)
        EXPECT_EQ (CountRows (c.table), c.rows) << "table " << index++;
}

TEST (Xj5LayoutNames, SampledRowsCarryTheirParameterIds)
{
    struct Case
    {
        const STRING_VALUE_LIST* table;
        // Position in the table, which must stay below the row count from the test above: the
        // 21-row output table ends at row 20.
        int row;
        // Differs from row where a table skips or prepends ids: noise gate row 5 has id 6, looper
        // row 14 has 16, and the global table starts with 255, which shifts row 62 to id 61.
        int id;
        const char* name;
    } const cases[] = {
        { g_skinCompressorParamStrings, 19, 19, "COMP_INPUTLEVEL" },
        { g_skinDistortParamStrings, 0, 0, "DISTORT_TYPE" },
        { g_skinDistortParamStrings, 58, 58, "DISTORT_EQ4" },
        { g_skinDistortParamStrings, 116, 116, "DISTORT_MDTIME" },
        { g_skinCabParamStrings, 37, 37, "CABINET_ORDER" },
        { g_skinDelayParamStrings, 69, 69, "DELAY_OFFSET" },
        { g_skinMutliDelayParamStrings, 81, 81, "MULTITAP_QUANTIZE" },
        { g_skinMutliDelayParamStrings, 118, 118, "MULTITAP_END" },
        { g_skinPitchParamStrings, 85, 85, "PITCH_RUNMODE" },
        { g_skinPitchParamStrings, 86, 61440, "PITCH_TONIC" },
        { g_skinOutputParamStrings, 19, 19, "OUTPUT_BYPASS" },
        { g_skinOutputParamStrings, 20, 65534, "OUTPUT_MAIN_SCENE" },
        { g_skinNoisegateParamStrings, 4, 4, "NOISEGATE_LEVEL" },
        { g_skinNoisegateParamStrings, 5, 6, "NOISEGATE_TYPE" },
        { g_skinControllersParamStrings, 74, 74, "CONTROLLERS_SCENE1_VAL1" },
        { g_skinControllersParamStrings, 110, 110, "CONTROLLERS_METONOFF" },
        { g_skinLooperParamStrings, 13, 13, "LOOPER_RECORDBEATS" },
        { g_skinLooperParamStrings, 14, 16, "LOOPER_RECORD" },
        { g_skinLooperParamStrings, 20, 22, "LOOPER_HALFSPEED" },
        { g_skinLooperParamStrings, 21, 61440, "LOOPER_POSITION" },
        { g_skinGlobalParamStrings, 0, 255, "GLOBAL_BYPCTRL" },
        { g_skinGlobalParamStrings, 1, 0, "GLOBAL_REVERBMIX" },
        { g_skinGlobalParamStrings, 62, 61, "GLOBAL_PRESETDISP" },
        { g_skinModifierParameters, 15, 15, "MOD_END" },
        { g_skinLayoutParameters, 10, 10, "LAYOUT_END" },
        { g_skinEffectTypeStrings, 1, 65534, "Global Footswitches" },
        { g_skinEffectTypeStrings, 40, 65535, "ModifierDlg" },
        { g_skinEffectTypeStrings, 41, 65533, "Layout" },
        { g_skinPageLayoutString, 8, 28, "CONTROLLERS_SCENE_LAYOUT" },
        { g_skinPageLayoutString, 11, 9, "CHORUS_LAYOUT" },
        { g_skinPageLayoutString, 29, 27, "AMP_LAYOUT_EQ" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.table[c.row].value, c.id) << c.name;
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ (c.table[c.row].text, c.name);
    }
}

// The cases show three outcomes. A name that is found gives its id, from the type's own table or,
// like GLOBAL_BYPCTRL under type 5, from the shared one. An unknown name under type 5 gives -1,
// and the match is case-sensitive, so distort_drive fails. Types 0, 26 and 31 give 666 instead,
// and for type 31 even GLOBAL_BYPCTRL does, so the shared table is no fallback there.
TEST (Xj5LayoutNames, ParameterNamesResolveThroughTheTypeTableThenTheSharedOne)
{
    struct Case
    {
        unsigned type;
        const char* name;
        int id;
    } const cases[] = {
        { 5, "DISTORT_DRIVE", 1 },
        { 5, "GLOBAL_BYPCTRL", 255 },
        { 21, "OUTPUT_MAIN_SCENE", 65534 },
        { 36, "OUTPUT_MAIN_SCENE", 65534 },
        { 38, "LOOPER_POSITION", 61440 },
        { 38, "LOOPER_RECORD", 16 },
        { 26, "ANYTHING", 666 },
        { 26, "", 666 },
        { 0, "COMP_THRESH", 666 },
        { 31, "GLOBAL_BYPCTRL", 666 },
        { 5, "", -1 },
        { 5, "distort_drive", -1 },
        { 5, "COMP_RATIO", -1 },
        { 0xFFFE, "GLOBAL_FS8", 59 },
        { 0xFFFE, "GLOBAL_F1_TAP", 46 },
        { 0xFFFF, "MOD_SCALE", 13 },
        { 0xFFFD, "LAYOUT_MIDICH", 1 },
        { 35, "NOISEGATE_TYPE", 6 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XJ5::GetSkinParameterId (c.type, c.name), c.id) << c.type << " " << c.name;
}

// Samples names from both tables and holds them against enum constants or fixed numbers, so
// renumbering one side alone makes it fail.
TEST (Xj5LayoutNames, EveryLayoutEffectIdNameMatchesItsIdentifier)
{
    EXPECT_EQ (GetValueByString (XJ5::g_skinEffectIdStrings, "ID_COMP1"), XJ5::ID_COMP1);
    EXPECT_EQ (GetValueByString (XJ5::g_skinEffectIdStrings, "ID_EQMATCH1"), 170);
    EXPECT_EQ (GetValueByString (XJ5::g_skinEffectIdStrings, "ID_LAYOUT_MIDI"), 207);
    EXPECT_EQ (GetValueByString (g_skinEffectTypeStrings, "PanTrem"), XJ5::EFFECT_TYPE_TREMOLO_PANNER);
    EXPECT_EQ (GetValueByString (g_skinEffectTypeStrings, "Tone"), XJ5::EFFECT_TYPE_SONALIGN);
}
