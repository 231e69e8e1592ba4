/*
 * Gives constant tables and lookups over two separate number spaces: effect identifiers, each
 * naming a single block, and effect types, which blocks of one kind share. The parameter tables
 * are keyed by type while the parameter functions take an identifier, so the identifier-to-type
 * step of GetEffectType links the two halves. Answers come back either as a plain value or as a
 * bool or count-free container filled through a reference argument. The grid and preset constants
 * fix the ranges that the coordinate and preset-number functions work in.
 */
#pragma once

#include "device/protocol/QORUtilities.h"

// Fixed knowledge of the XJ5 (device model 8): effect identifiers and their block types, the well-known
// parameters of each type, display and folder names, grid coordinates and preset-number texts.
// Stateless; every function may be called from any thread.

// Texts of PARAM_UNITS, indexed by unit code.
extern const STRING_VALUE_LIST g_paramUnitsStrings[10];

namespace XJ5
{
    // Block type of an effect identifier.
    enum EFFECT_TYPE : juce::int32
    {
        // Types and effect identifiers are both unscoped enums that turn into integers without a
        // cast, and their low values overlap: 1 is EFFECT_TYPE_SHUNT here but ID_GLOBAL as an
        // identifier. The compiler therefore accepts a type where a juce::uint16 identifier is
        // expected, and the lookup would run on the wrong key.
        EFFECT_TYPE_EMPTY = 0,
        EFFECT_TYPE_SHUNT = 1,
        EFFECT_TYPE_COMPRESSOR = 2,
        EFFECT_TYPE_GRAPHIC_EQ = 3,
        EFFECT_TYPE_PARAMETRIC_EQ = 4,
        EFFECT_TYPE_AMP = 5,
        EFFECT_TYPE_CAB = 6,
        EFFECT_TYPE_REVERB = 7,
        EFFECT_TYPE_DELAY = 8,
        EFFECT_TYPE_MULTI_DELAY = 9,
        EFFECT_TYPE_CHORUS = 10,
        EFFECT_TYPE_FLANGER = 11,
        EFFECT_TYPE_ROTARY = 12,
        EFFECT_TYPE_PHASER = 13,
        EFFECT_TYPE_WAH = 14,
        EFFECT_TYPE_FORMANT = 15,
        EFFECT_TYPE_TREMOLO_PANNER = 16,
        EFFECT_TYPE_PITCH = 17,
        EFFECT_TYPE_FILTER = 18,
        EFFECT_TYPE_DRIVE = 19,
        EFFECT_TYPE_ENHANCER = 20,
        EFFECT_TYPE_FX_LOOP = 21,
        EFFECT_TYPE_MIXER = 22,
        EFFECT_TYPE_FEEDBACK_SEND = 23,
        EFFECT_TYPE_FEEDBACK_RETURN = 24,
        EFFECT_TYPE_SYNTH = 25,
        EFFECT_TYPE_VOCODER = 26,
        EFFECT_TYPE_MEGATAP_DELAY = 27,
        EFFECT_TYPE_CROSSOVER = 28,
        EFFECT_TYPE_GATE_EXPANDER = 29,
        EFFECT_TYPE_RING_MODULATOR = 30,
        EFFECT_TYPE_MULTIBAND_COMPRESSOR = 31,
        EFFECT_TYPE_QUAD_CHORUS = 32,
        EFFECT_TYPE_RESONATOR = 33,
        EFFECT_TYPE_VOLUME_PAN = 34,
        EFFECT_TYPE_INPUT_NOISEGATE = 35,
        EFFECT_TYPE_OUTPUT_MIXER = 36,
        EFFECT_TYPE_CONTROLLERS = 37,
        EFFECT_TYPE_LOOPER = 38,
        EFFECT_TYPE_SONALIGN = 39,
        EFFECT_TYPE_MIDI = 40,
        // The two relays have a type each, whereas a pair such as ID_DELAY1 and ID_DELAY2 has a
        // single delay type to share.
        EFFECT_TYPE_RELAY1 = 41,
        EFFECT_TYPE_RELAY2 = 42,
        // Footswitch-only functions.
        EFFECT_TYPE_LOOPER_CONTROL = 43,
        EFFECT_TYPE_PRESET_BANK = 44,
        EFFECT_TYPE_SCENE = 45,
        EFFECT_TYPE_BLOCK_XY = 46,
        EFFECT_TYPE_CONTROL_SWITCH = 47,
        // Pseudo-types of the effect-page layout description.
        EFFECT_TYPE_LAYOUT = 0xFFFD,
        // The int32 base keeps the pseudo-types positive (0xFFFE is 65534) and far above the block
        // and footswitch types, which end at 47. Stored in a signed 16-bit variable they would
        // turn negative, 0xFFFF becoming -1, and no longer compare equal.
        EFFECT_TYPE_GLOBAL = 0xFFFE,
        EFFECT_TYPE_MODIFIER_DLG = 0xFFFF,
    };

    // The parameter identifier that addresses a block's bypass; as a modifier target it means the bypass mode.
    constexpr juce::uint16 PARAM_BYPASS = 255;

    // Effect identifiers that carry a name in the layout description.
    enum EFFECT_ID : juce::uint16
    {
        ID_EMPTY = 0,
        ID_GLOBAL = 1,
        // From here to ID_RELAY2 the numbers run from 100 to 175 without a gap, so a new
        // identifier cannot be squeezed in between without renumbering others.
        ID_COMP1 = 100,
        ID_COMP2 = 101,
        ID_GRAPHEQ1 = 102,
        ID_GRAPHEQ2 = 103,
        ID_PARAEQ1 = 104,
        ID_PARAEQ2 = 105,
        ID_DISTORT1 = 106,
        ID_DISTORT2 = 107,
        ID_CAB1 = 108,
        ID_CAB2 = 109,
        ID_REVERB1 = 110,
        ID_REVERB2 = 111,
        ID_DELAY1 = 112,
        ID_DELAY2 = 113,
        ID_MULTITAP1 = 114,
        ID_MULTITAP2 = 115,
        ID_CHORUS1 = 116,
        ID_CHORUS2 = 117,
        ID_FLANGER1 = 118,
        ID_FLANGER2 = 119,
        ID_ROTARY1 = 120,
        ID_ROTARY2 = 121,
        ID_PHASER1 = 122,
        ID_PHASER2 = 123,
        ID_WAH1 = 124,
        ID_WAH2 = 125,
        ID_FORMANT1 = 126,
        ID_VOLUME1 = 127,
        ID_TREMOLO1 = 128,
        ID_TREMOLO2 = 129,
        ID_PITCH1 = 130,
        ID_FILTER1 = 131,
        ID_FILTER2 = 132,
        ID_FUZZ1 = 133,
        ID_FUZZ2 = 134,
        ID_ENHANCER1 = 135,
        ID_LOOP1 = 136,
        ID_MIXER1 = 137,
        ID_MIXER2 = 138,
        ID_NOISEGATE1 = 139,
        ID_OUT1 = 140,
        ID_CONTROL = 141,
        ID_FBSEND = 142,
        ID_FBRETURN = 143,
        ID_SYNTH1 = 144,
        ID_SYNTH2 = 145,
        ID_VOCODER1 = 146,
        ID_MEGATAP1 = 147,
        ID_CROSSOVER1 = 148,
        ID_CROSSOVER2 = 149,
        ID_GATE1 = 150,
        ID_GATE2 = 151,
        ID_RINGMOD1 = 152,
        // The second pitch block is 153 while the first is 130: numbers of one kind need not be
        // adjacent. Adding 1 to an identifier is no way to reach the next block of its type;
        // GetAllEffectIdByType serves that purpose.
        ID_PITCH2 = 153,
        ID_MULTICOMP1 = 154,
        ID_MULTICOMP2 = 155,
        ID_QUADCHORUS1 = 156,
        ID_QUADCHORUS2 = 157,
        ID_RESONATOR1 = 158,
        ID_RESONATOR2 = 159,
        // Graphic EQs 3 and 4 sit at 160 and 161, far from 102 and 103, so a range test cannot
        // decide the type of an identifier either.
        ID_GRAPHEQ3 = 160,
        ID_GRAPHEQ4 = 161,
        ID_PARAEQ3 = 162,
        ID_PARAEQ4 = 163,
        ID_FILTER3 = 164,
        ID_FILTER4 = 165,
        ID_VOLUME2 = 166,
        ID_VOLUME3 = 167,
        ID_VOLUME4 = 168,
        ID_LOOPER1 = 169,
        ID_EQMATCH1 = 170,
        ID_MIDI1 = 171,
        ID_MIDI2 = 172,
        ID_OUT2 = 173,
        ID_RELAY1 = 174,
        ID_RELAY2 = 175,
        // The two layout identifiers lie outside the run that ends at 175, so a loop over 100 to
        // 175 does not meet them.
        ID_LAYOUT_MIDI = 207,
        ID_LAYOUT_FSMODE = 208,
    };

    // Pass-through blocks of the routing grid.
    constexpr juce::uint16 ID_SHUNT_FIRST = 300;
    // With both ends included there are 335 - 300 + 1 = 36 pass-through identifiers, fewer than
    // the 48 cells of the routing grid, so a cell number cannot be mapped one to one onto an
    // identifier.
    constexpr juce::uint16 ID_SHUNT_LAST = 335;

    // Routing grid: 4 rows by 12 columns; footswitch grid: 2 rows by 4 columns.
    constexpr int GRID_ROWS = 4;
    constexpr int GRID_COLUMNS = 12;
    // 4 * 12 = 48 cells, which makes 0 to 47 the offsets of a zero-based cell index.
    constexpr int GRID_CELLS = GRID_ROWS * GRID_COLUMNS;
    constexpr int FOOTSWITCH_ROWS = 2;
    constexpr int FOOTSWITCH_COLUMNS = 4;

    // 512 presets in groups of 8 give 64 banks. Shown numbers start at 1 while stored ones start
    // at 0: preset 100 is 100 / 8 = 12 remainder 4, hence bank 13, preset 5, and the last one,
    // 511, is bank 64, preset 8.
    constexpr int PRESET_COUNT = 512;
    constexpr int PRESETS_PER_BANK = 8;

    // Which of a block's two parameter sets is meant.
    enum XY_STATE : juce::uint8
    {
        XY_STATE_X = 0,
        XY_STATE_Y = 1,
    };

    //==============================================================================
    // Tables (each closed by an end row)
    extern const TYPE_ID_LIST g_effectTypes[110];
    // The sizes count the end row, so 107 leaves room for 106 entries. Whoever adds a row to a
    // table must raise the size here as well, because a definition with a different bound
    // conflicts with its declaration. A range-based loop also visits the end row and has to stop
    // there itself.
    extern const STRING_VALUE_LIST g_effectIdStrings[107];
    extern const STRING_VALUE_LIST g_effectTypeFriendlyStrings[50];
    extern const STRING_VALUE_LIST g_effectTypeDirectoryStrings[50];
    extern const STRING_VALUE_LIST g_skinEffectIdStrings[80];

    // Rows {EFFECT_TYPE, parameter identifier}.
    extern const TYPE_ID_LIST g_effectParameterType[17];
    // Bypass mode and bypass are different parameters with a table each, and the two tables differ
    // in length, so a row position in one says nothing about the other. Look rows up by type.
    extern const TYPE_ID_LIST g_effectBypassModeParameter[29];
    extern const TYPE_ID_LIST g_effectBypassParameter[30];
    extern const TYPE_ID_LIST g_effectMixParameter[22];
    extern const TYPE_ID_LIST g_effectGlobalMixParameter[12];
    extern const TYPE_ID_LIST g_effectTempoParameter[31];
    extern const TYPE_ID_LIST g_effectTapTempoParams[12];

    extern const STRING_VALUE_LIST g_ModifierCtrlIdStrings[27];
    extern const STRING_VALUE_LIST g_ModifierAutoEnagageStrings[8];
    extern const STRING_VALUE_LIST g_ModifierPcResetStrings[3];
    // Leaving out the end row, there is room for 17 functions here and in g_f1TapMap, but for 16
    // in g_f1HoldMap, 14 in g_tapMap and 13 in g_holdMap. A position in one of the menus is
    // therefore not a function code; take the code from the row.
    extern const STRING_VALUE_LIST g_footswitchStrings[18];
    extern const STRING_VALUE_LIST g_ReverbQualityStrings[3];

    // Menu orders of footswitch functions (codes and names of g_footswitchStrings).
    extern const STRING_VALUE_LIST g_f1TapMap[18];
    extern const STRING_VALUE_LIST g_f1HoldMap[17];
    extern const STRING_VALUE_LIST g_tapMap[15];
    extern const STRING_VALUE_LIST g_holdMap[14];

    //==============================================================================
    // Grid coordinates
    int Grid_RCToOffset (int row, int column);
    // The row and column are results only when the function returns true, so test the bool before
    // using them.
    bool Grid_OffsetToRC (int offset, int& row, int& column);
    // Unlike the routing grid functions, this pair takes the device model; pass the same model in
    // both directions when converting an offset back.
    int FootswitchGrid_RCToOffset (juce::uint8 model, int row, int column);
    bool FootswitchGrid_OffsetToRC (juce::uint8 model, int offset, int& row, int& column);

    //==============================================================================
    // Identifiers and types
    bool HasShunts();
    bool IsEffectShunt (juce::uint16 id);
    bool IsCompatibleEffect (juce::uint16 id);
    EFFECT_TYPE GetEffectType (juce::uint16 id);
    bool IsTypeFootswitchOnly (EFFECT_TYPE type);
    bool IsEffectFootswitchOnly (juce::uint16 id);
    bool CanEffectBeInsertedInGrid (juce::uint16 id);
    bool HasEffectXYSwitching (juce::uint16 id, juce::uint8 model);
    bool CanEffectBeBypassed (juce::uint16 id, juce::uint8 model);
    int GetFirstEffectIdByType (int type);
    // The answer is an array because a type can have several blocks, such as the four volume
    // identifiers 127, 166, 167 and 168; GetFirstEffectIdByType yields a single one.
    void GetAllEffectIdByType (EFFECT_TYPE type, juce::Array<juce::uint16>& ids);
    bool AreEffectsSameType (juce::uint16 first, juce::uint16 second);
    bool GetEffectName (juce::uint16 id, juce::String& name);
    int GetParameterCount (juce::uint16 id);

    //==============================================================================
    // Well-known parameters
    int GetEffectTypeParameter (juce::uint16 id);
    // The getters return int although parameter identifiers are juce::uint16, so a negative result
    // stays distinguishable from every identifier. Check the result before narrowing it: -1 cast
    // to juce::uint16 would read as 65535.
    int GetEffectBypassModeParameter (juce::uint16 id);
    int GetEffectBypassParameter (juce::uint16 id);
    int GetEffectMixParameter (juce::uint16 id);
    int GetEffectGlobalMixParameter (juce::uint16 id);
    bool IsEffectParameterBypassMode (juce::uint16 id, juce::uint16 param);
    bool IsEffectParameterMix (juce::uint16 id, juce::uint16 param);
    bool IsEffectParameterGlobalMix (juce::uint16 id, juce::uint16 param);
    bool IsEffectParameterTempo (juce::uint16 id, juce::uint16 param);
    // Delivers a list rather than one identifier, so callers must be ready for more than one
    // parameter following the tap tempo in the same block.
    bool GetEffectParamsControlledByTapTempo (juce::uint16 id, juce::Array<juce::uint16>& params);
    int GetEffectOutputParameter (juce::uint16 id, juce::uint16 index);

    //==============================================================================
    // Units, scenes and modifiers
    int GetParameterUnitsFromString (const juce::String& text);
    int GetSceneCount (juce::uint16 model);
    // The pointer carries no length, unlike the arrays declared above, so a walk through the table
    // has to end at its end row. The rows are const and are not the caller's to free.
    const STRING_VALUE_LIST* GetModifierParamStringTable (juce::uint16 setting, juce::uint32, juce::uint32);

    //==============================================================================
    // Preset numbers: 0 to 511, shown as bank 1-64 and preset 1-8.
    bool GetFormattedPresetNumber (const juce::String& text, juce::uint16& number);
    // The number type reaches 65535 but presets end at 511, so check the bool before showing the
    // three texts.
    bool FormatPresetNumber (juce::uint16 number,
                             const juce::String& prefix,
                             const juce::String& suffix,
                             juce::String& full,
                             juce::String& bank,
                             juce::String& preset);
    void CreatePresetNumberList (const juce::String& prefix, const juce::String& suffix, juce::StringArray& out);
} // namespace XJ5
