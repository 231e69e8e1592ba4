/*
 * Answers what a block identifier is, what it may do and which parameter ids carry its common
 * functions, and converts grid offsets and preset numbers to and from their outward forms. The
 * answers come from constant tables closed by a -1 row. A parameter question usually runs in two
 * steps: GetEffectType turns the id into a type, then a table keyed by type gives the parameter
 * id. GetEffectType also filters by what the XJ5 runs, so an unsupported processing block becomes
 * EFFECT_TYPE_EMPTY and finds no row in the later tables. Nothing here changes shared state;
 * results go to the return value or the caller's reference arguments.
 */
#include "device/model/tables/Xj5Utilities.h"

#include "device/protocol/QORDeviceModel.h"

// GetParameterUnitsFromString searches these texts inside a longer string, so the row order is
// part of the behaviour. Value 0 stands for no unit and has an empty text, which that search has
// to skip.
const STRING_VALUE_LIST g_paramUnitsStrings[10] = {
    { 0, "" },  { 1, "dB" },  { 2, "Hz" }, { 3, "sec" }, { 4, "ms" },
    { 5, "%" }, { 6, "deg" }, { 7, "ct" }, { 8, "pF" },  { -1, "" },
};

namespace XJ5
{
    // Links types to block ids and is read in both directions. A type may own several ids, and
    // they need not be adjacent or ascending: output mixer 173 sits next to 140, and scene 202
    // follows 191. Loops stop at the row whose type is -1, so that row must stay last. The
    // declared size counts it, so adding a row means raising the size too.
    const TYPE_ID_LIST g_effectTypes[110] = {
        { EFFECT_TYPE_GLOBAL, 1 },
        { EFFECT_TYPE_COMPRESSOR, 100 },
        { EFFECT_TYPE_COMPRESSOR, 101 },
        { EFFECT_TYPE_GRAPHIC_EQ, 102 },
        { EFFECT_TYPE_GRAPHIC_EQ, 103 },
        { EFFECT_TYPE_PARAMETRIC_EQ, 104 },
        { EFFECT_TYPE_PARAMETRIC_EQ, 105 },
        { EFFECT_TYPE_AMP, 106 },
        { EFFECT_TYPE_AMP, 107 },
        { EFFECT_TYPE_CAB, 108 },
        { EFFECT_TYPE_CAB, 109 },
        { EFFECT_TYPE_REVERB, 110 },
        { EFFECT_TYPE_REVERB, 111 },
        { EFFECT_TYPE_DELAY, 112 },
        { EFFECT_TYPE_DELAY, 113 },
        { EFFECT_TYPE_MULTI_DELAY, 114 },
        { EFFECT_TYPE_MULTI_DELAY, 115 },
        { EFFECT_TYPE_CHORUS, 116 },
        { EFFECT_TYPE_CHORUS, 117 },
        { EFFECT_TYPE_FLANGER, 118 },
        { EFFECT_TYPE_FLANGER, 119 },
        { EFFECT_TYPE_ROTARY, 120 },
        { EFFECT_TYPE_ROTARY, 121 },
        { EFFECT_TYPE_PHASER, 122 },
        { EFFECT_TYPE_PHASER, 123 },
        { EFFECT_TYPE_WAH, 124 },
        { EFFECT_TYPE_WAH, 125 },
        { EFFECT_TYPE_FORMANT, 126 },
        { EFFECT_TYPE_VOLUME_PAN, 127 },
        { EFFECT_TYPE_TREMOLO_PANNER, 128 },
        { EFFECT_TYPE_TREMOLO_PANNER, 129 },
        { EFFECT_TYPE_PITCH, 130 },
        { EFFECT_TYPE_FILTER, 131 },
        { EFFECT_TYPE_FILTER, 132 },
        { EFFECT_TYPE_DRIVE, 133 },
        { EFFECT_TYPE_DRIVE, 134 },
        { EFFECT_TYPE_ENHANCER, 135 },
        { EFFECT_TYPE_FX_LOOP, 136 },
        { EFFECT_TYPE_MIXER, 137 },
        { EFFECT_TYPE_MIXER, 138 },
        { EFFECT_TYPE_INPUT_NOISEGATE, 139 },
        { EFFECT_TYPE_OUTPUT_MIXER, 140 },
        { EFFECT_TYPE_OUTPUT_MIXER, 173 },
        { EFFECT_TYPE_CONTROLLERS, 141 },
        { EFFECT_TYPE_FEEDBACK_SEND, 142 },
        { EFFECT_TYPE_FEEDBACK_RETURN, 143 },
        { EFFECT_TYPE_SYNTH, 144 },
        { EFFECT_TYPE_SYNTH, 145 },
        { EFFECT_TYPE_VOCODER, 146 },
        { EFFECT_TYPE_MEGATAP_DELAY, 147 },
        { EFFECT_TYPE_CROSSOVER, 148 },
        { EFFECT_TYPE_CROSSOVER, 149 },
        { EFFECT_TYPE_GATE_EXPANDER, 150 },
        { EFFECT_TYPE_GATE_EXPANDER, 151 },
        { EFFECT_TYPE_RING_MODULATOR, 152 },
        { EFFECT_TYPE_PITCH, 153 },
        { EFFECT_TYPE_MULTIBAND_COMPRESSOR, 154 },
        { EFFECT_TYPE_MULTIBAND_COMPRESSOR, 155 },
        { EFFECT_TYPE_QUAD_CHORUS, 156 },
        { EFFECT_TYPE_QUAD_CHORUS, 157 },
        { EFFECT_TYPE_RESONATOR, 158 },
        { EFFECT_TYPE_RESONATOR, 159 },
        { EFFECT_TYPE_GRAPHIC_EQ, 160 },
        { EFFECT_TYPE_GRAPHIC_EQ, 161 },
        { EFFECT_TYPE_PARAMETRIC_EQ, 162 },
        { EFFECT_TYPE_PARAMETRIC_EQ, 163 },
        { EFFECT_TYPE_FILTER, 164 },
        { EFFECT_TYPE_FILTER, 165 },
        { EFFECT_TYPE_VOLUME_PAN, 166 },
        { EFFECT_TYPE_VOLUME_PAN, 167 },
        { EFFECT_TYPE_VOLUME_PAN, 168 },
        { EFFECT_TYPE_LOOPER, 169 },
        { EFFECT_TYPE_SONALIGN, 170 },
        { EFFECT_TYPE_MIDI, 171 },
        { EFFECT_TYPE_MIDI, 172 },
        { EFFECT_TYPE_RELAY1, 174 },
        { EFFECT_TYPE_RELAY2, 175 },
        { EFFECT_TYPE_LOOPER_CONTROL, 176 },
        { EFFECT_TYPE_LOOPER_CONTROL, 177 },
        { EFFECT_TYPE_LOOPER_CONTROL, 178 },
        { EFFECT_TYPE_LOOPER_CONTROL, 179 },
        { EFFECT_TYPE_LOOPER_CONTROL, 180 },
        { EFFECT_TYPE_LOOPER_CONTROL, 181 },
        { EFFECT_TYPE_LOOPER_CONTROL, 182 },
        { EFFECT_TYPE_LOOPER_CONTROL, 183 },
        { EFFECT_TYPE_SCENE, 184 },
        { EFFECT_TYPE_SCENE, 185 },
        { EFFECT_TYPE_SCENE, 186 },
        { EFFECT_TYPE_SCENE, 187 },
        { EFFECT_TYPE_SCENE, 188 },
        { EFFECT_TYPE_SCENE, 189 },
        { EFFECT_TYPE_SCENE, 190 },
        { EFFECT_TYPE_SCENE, 191 },
        { EFFECT_TYPE_SCENE, 202 },
        { EFFECT_TYPE_PRESET_BANK, 192 },
        { EFFECT_TYPE_PRESET_BANK, 193 },
        { EFFECT_TYPE_PRESET_BANK, 194 },
        { EFFECT_TYPE_PRESET_BANK, 195 },
        { EFFECT_TYPE_PRESET_BANK, 196 },
        { EFFECT_TYPE_PRESET_BANK, 197 },
        { EFFECT_TYPE_PRESET_BANK, 198 },
        { EFFECT_TYPE_PRESET_BANK, 199 },
        { EFFECT_TYPE_PRESET_BANK, 200 },
        { EFFECT_TYPE_PRESET_BANK, 201 },
        { EFFECT_TYPE_BLOCK_XY, 203 },
        { EFFECT_TYPE_CONTROL_SWITCH, 204 },
        { EFFECT_TYPE_CONTROL_SWITCH, 205 },
        { EFFECT_TYPE_LAYOUT, 207 },
        { EFFECT_TYPE_LAYOUT, 208 },
        { -1, -1 },
    };

    // Display names by block id, with one row for each id from 100 to 205, including blocks the
    // XJ5 does not run. The global block, shunts and layout ids 207 and 208 have no row;
    // GetEffectName deals with shunts before it looks here.
    const STRING_VALUE_LIST g_effectIdStrings[107] = {
        { 100, "Compressor" },
        { 101, "Compressor 2" },
        { 102, "Graphic EQ 1" },
        { 103, "Graphic EQ 2" },
        { 104, "Parametric EQ 1" },
        { 105, "Parametric EQ 2" },
        { 106, "Amp" },
        { 107, "Amp 2" },
        { 108, "Cab" },
        { 109, "Cab 2" },
        { 110, "Reverb" },
        { 111, "Reverb 2" },
        { 112, "Delay 1" },
        { 113, "Delay 2" },
        { 114, "Multi-Delay" },
        { 115, "Multi-Delay 2" },
        { 116, "Chorus" },
        { 117, "Chorus 2" },
        { 118, "Flanger" },
        { 119, "Flanger 2" },
        { 120, "Rotary" },
        { 121, "Rotary 2" },
        { 122, "Phaser" },
        { 123, "Phaser 2" },
        { 124, "Wahwah" },
        { 125, "Wahwah 2" },
        { 126, "Formant" },
        { 127, "Volume/Pan 1" },
        { 128, "Tremolo/Panner" },
        { 129, "Tremolo/Panner 2" },
        { 130, "Pitch" },
        { 131, "Filter 1" },
        { 132, "Filter 2" },
        { 133, "Drive 1" },
        { 134, "Drive 2" },
        { 135, "Enhancer" },
        { 136, "FX Loop" },
        { 137, "Mixer 1" },
        { 138, "Mixer 2" },
        { 139, "Input Noise Gate" },
        { 140, "Output" },
        { 141, "Controllers" },
        { 142, "Feedback Send" },
        { 143, "Feedback Return" },
        { 144, "Synth" },
        { 145, "Synth 2" },
        { 146, "Vocoder" },
        { 147, "Megatap Delay" },
        { 148, "Crossover 1" },
        { 149, "Crossover 2" },
        { 150, "Gate/Expander" },
        { 151, "Gate/Expander 2" },
        { 152, "Ring Modulator" },
        { 153, "Pitch 2" },
        { 154, "Multiband Comp. 1" },
        { 155, "Multiband Comp. 2" },
        { 156, "Quad Chorus 1" },
        { 157, "Quad Chorus 2" },
        { 158, "Resonator 1" },
        { 159, "Resonator 2" },
        { 160, "Graphic EQ 3" },
        { 161, "Graphic EQ 4" },
        { 162, "Parametric EQ 3" },
        { 163, "Parametric EQ 4" },
        { 164, "Filter 3" },
        { 165, "Filter 4" },
        { 166, "Volume/Pan 2" },
        { 167, "Volume/Pan 3" },
        { 168, "Volume/Pan 4" },
        { 169, "Looper" },
        { 170, "Sonalign" },
        { 171, "MIDI 1" },
        { 172, "MIDI 2" },
        { 173, "Output 2" },
        { 174, "Relay 1" },
        { 175, "Relay 2" },
        { 176, "Looper Record" },
        { 177, "Looper Play" },
        { 178, "Looper Once" },
        { 179, "Looper Dub" },
        { 180, "Looper Undo" },
        { 181, "Looper Half" },
        { 182, "Looper Reverse" },
        { 183, "Looper Control" },
        { 184, "Scene 1" },
        { 185, "Scene 2" },
        { 186, "Scene 3" },
        { 187, "Scene 4" },
        { 188, "Scene 5" },
        { 189, "Scene 6" },
        { 190, "Scene 7" },
        { 191, "Scene 8" },
        { 192, "Preset 1" },
        { 193, "Preset 2" },
        { 194, "Preset 3" },
        { 195, "Preset 4" },
        { 196, "Preset 5" },
        { 197, "Preset 6" },
        { 198, "Preset 7" },
        { 199, "Preset 8" },
        { 200, "Bank Up" },
        { 201, "Bank Down" },
        { 202, "Scene 1/2 Toggle" },
        { 203, "AMP X/Y Toggle" },
        { 204, "Control Switch 1" },
        { 205, "Control Switch 2" },
        { -1, "" },
    };

    // Each row pairs a constant with its own spelling, so a changed constant value carries over by
    // itself while the text stays the one used in the layout description. Ids the XJ5 does not
    // run, such as ID_DISTORT2, are listed as well. The footswitch functions are not.
    const STRING_VALUE_LIST g_skinEffectIdStrings[80] = {
        { ID_GLOBAL, "ID_GLOBAL" },
        { ID_COMP1, "ID_COMP1" },
        { ID_COMP2, "ID_COMP2" },
        { ID_GRAPHEQ1, "ID_GRAPHEQ1" },
        { ID_GRAPHEQ2, "ID_GRAPHEQ2" },
        { ID_PARAEQ1, "ID_PARAEQ1" },
        { ID_PARAEQ2, "ID_PARAEQ2" },
        { ID_DISTORT1, "ID_DISTORT1" },
        { ID_DISTORT2, "ID_DISTORT2" },
        { ID_CAB1, "ID_CAB1" },
        { ID_CAB2, "ID_CAB2" },
        { ID_REVERB1, "ID_REVERB1" },
        { ID_REVERB2, "ID_REVERB2" },
        { ID_DELAY1, "ID_DELAY1" },
        { ID_DELAY2, "ID_DELAY2" },
        { ID_MULTITAP1, "ID_MULTITAP1" },
        { ID_MULTITAP2, "ID_MULTITAP2" },
        { ID_CHORUS1, "ID_CHORUS1" },
        { ID_CHORUS2, "ID_CHORUS2" },
        { ID_FLANGER1, "ID_FLANGER1" },
        { ID_FLANGER2, "ID_FLANGER2" },
        { ID_ROTARY1, "ID_ROTARY1" },
        { ID_ROTARY2, "ID_ROTARY2" },
        { ID_PHASER1, "ID_PHASER1" },
        { ID_PHASER2, "ID_PHASER2" },
        { ID_WAH1, "ID_WAH1" },
        { ID_WAH2, "ID_WAH2" },
        { ID_FORMANT1, "ID_FORMANT1" },
        { ID_VOLUME1, "ID_VOLUME1" },
        { ID_TREMOLO1, "ID_TREMOLO1" },
        { ID_TREMOLO2, "ID_TREMOLO2" },
        { ID_PITCH1, "ID_PITCH1" },
        { ID_FILTER1, "ID_FILTER1" },
        { ID_FILTER2, "ID_FILTER2" },
        { ID_FUZZ1, "ID_FUZZ1" },
        { ID_FUZZ2, "ID_FUZZ2" },
        { ID_ENHANCER1, "ID_ENHANCER1" },
        { ID_LOOP1, "ID_LOOP1" },
        { ID_MIXER1, "ID_MIXER1" },
        { ID_MIXER2, "ID_MIXER2" },
        { ID_NOISEGATE1, "ID_NOISEGATE1" },
        { ID_OUT1, "ID_OUT1" },
        { ID_CONTROL, "ID_CONTROL" },
        { ID_FBSEND, "ID_FBSEND" },
        { ID_FBRETURN, "ID_FBRETURN" },
        { ID_SYNTH1, "ID_SYNTH1" },
        { ID_SYNTH2, "ID_SYNTH2" },
        { ID_VOCODER1, "ID_VOCODER1" },
        { ID_MEGATAP1, "ID_MEGATAP1" },
        { ID_CROSSOVER1, "ID_CROSSOVER1" },
        { ID_CROSSOVER2, "ID_CROSSOVER2" },
        { ID_GATE1, "ID_GATE1" },
        { ID_GATE2, "ID_GATE2" },
        { ID_RINGMOD1, "ID_RINGMOD1" },
        { ID_PITCH2, "ID_PITCH2" },
        { ID_MULTICOMP1, "ID_MULTICOMP1" },
        { ID_MULTICOMP2, "ID_MULTICOMP2" },
        { ID_QUADCHORUS1, "ID_QUADCHORUS1" },
        { ID_QUADCHORUS2, "ID_QUADCHORUS2" },
        { ID_RESONATOR1, "ID_RESONATOR1" },
        { ID_RESONATOR2, "ID_RESONATOR2" },
        { ID_GRAPHEQ3, "ID_GRAPHEQ3" },
        { ID_GRAPHEQ4, "ID_GRAPHEQ4" },
        { ID_PARAEQ3, "ID_PARAEQ3" },
        { ID_PARAEQ4, "ID_PARAEQ4" },
        { ID_FILTER3, "ID_FILTER3" },
        { ID_FILTER4, "ID_FILTER4" },
        { ID_VOLUME2, "ID_VOLUME2" },
        { ID_VOLUME3, "ID_VOLUME3" },
        { ID_VOLUME4, "ID_VOLUME4" },
        { ID_LOOPER1, "ID_LOOPER1" },
        { ID_EQMATCH1, "ID_EQMATCH1" },
        { ID_MIDI1, "ID_MIDI1" },
        { ID_MIDI2, "ID_MIDI2" },
        { ID_OUT2, "ID_OUT2" },
        { ID_RELAY1, "ID_RELAY1" },
        { ID_RELAY2, "ID_RELAY2" },
        { ID_LAYOUT_MIDI, "ID_LAYOUT_MIDI" },
        { ID_LAYOUT_FSMODE, "ID_LAYOUT_FSMODE" },
        { -1, "" },
    };

    // Display names by type rather than by id, so both amp ids share "Amp". Its rows match
    // g_effectTypeDirectoryStrings in type and order; a new type needs a row in both.
    // EFFECT_TYPE_LAYOUT has none.
    const STRING_VALUE_LIST g_effectTypeFriendlyStrings[50] = {
        { EFFECT_TYPE_EMPTY, "Empty" },
        { EFFECT_TYPE_SHUNT, "Shunt" },
        { EFFECT_TYPE_GLOBAL, "Global" },
        { EFFECT_TYPE_COMPRESSOR, "Compressor" },
        { EFFECT_TYPE_GRAPHIC_EQ, "Graphic EQ" },
        { EFFECT_TYPE_PARAMETRIC_EQ, "Parametric EQ" },
        { EFFECT_TYPE_AMP, "Amp" },
        { EFFECT_TYPE_CAB, "Cab" },
        { EFFECT_TYPE_REVERB, "Reverb" },
        { EFFECT_TYPE_DELAY, "Delay" },
        { EFFECT_TYPE_MULTI_DELAY, "Multi-Delay" },
        { EFFECT_TYPE_CHORUS, "Chorus" },
        { EFFECT_TYPE_FLANGER, "Flanger" },
        { EFFECT_TYPE_ROTARY, "Rotary" },
        { EFFECT_TYPE_PHASER, "Phaser" },
        { EFFECT_TYPE_WAH, "Wah" },
        { EFFECT_TYPE_FORMANT, "Formant" },
        { EFFECT_TYPE_TREMOLO_PANNER, "Tremolo/Panner" },
        { EFFECT_TYPE_PITCH, "Pitch" },
        { EFFECT_TYPE_FILTER, "Filter" },
        { EFFECT_TYPE_DRIVE, "Drive" },
        { EFFECT_TYPE_ENHANCER, "Enhancer" },
        { EFFECT_TYPE_FX_LOOP, "FX Loop" },
        { EFFECT_TYPE_MIXER, "Mixer" },
        { EFFECT_TYPE_FEEDBACK_SEND, "Feedback Send" },
        { EFFECT_TYPE_FEEDBACK_RETURN, "Feedback Return" },
        { EFFECT_TYPE_SYNTH, "Synth" },
        { EFFECT_TYPE_VOCODER, "Vocoder" },
        { EFFECT_TYPE_MEGATAP_DELAY, "Megatap Delay" },
        { EFFECT_TYPE_CROSSOVER, "Crossover" },
        { EFFECT_TYPE_GATE_EXPANDER, "Gate/Expander" },
        { EFFECT_TYPE_RING_MODULATOR, "Ring Modulator" },
        { EFFECT_TYPE_MULTIBAND_COMPRESSOR, "Multiband Compressor" },
        { EFFECT_TYPE_QUAD_CHORUS, "Quad Chorus" },
        { EFFECT_TYPE_RESONATOR, "Resonator" },
        { EFFECT_TYPE_VOLUME_PAN, "Volume/Pan" },
        { EFFECT_TYPE_INPUT_NOISEGATE, "Input Noisegate" },
        { EFFECT_TYPE_OUTPUT_MIXER, "Output Mixer" },
        { EFFECT_TYPE_CONTROLLERS, "Controllers" },
        { EFFECT_TYPE_LOOPER, "Looper" },
        { EFFECT_TYPE_SONALIGN, "Sonalign" },
        { EFFECT_TYPE_MIDI, "Midi" },
        { EFFECT_TYPE_RELAY1, "Relay 1" },
        { EFFECT_TYPE_RELAY2, "Relay 2" },
        { EFFECT_TYPE_LOOPER_CONTROL, "Looper Control" },
        { EFFECT_TYPE_SCENE, "Scene" },
        { EFFECT_TYPE_PRESET_BANK, "Preset/Bank" },
        { EFFECT_TYPE_BLOCK_XY, "Block X/Y" },
        { EFFECT_TYPE_CONTROL_SWITCH, "Control Switch" },
        { -1, "" },
    };

    // The same types as in g_effectTypeFriendlyStrings, with texts that contain no slash, since a
    // path would read a slash as a separator: "Volume/Pan" becomes "Vol-Pan" and "Block X/Y"
    // becomes "Block X-Y". Keep new texts free of characters that a folder name cannot hold.
    const STRING_VALUE_LIST g_effectTypeDirectoryStrings[50] = {
        { EFFECT_TYPE_EMPTY, "Empty" },
        { EFFECT_TYPE_SHUNT, "Shunt" },
        { EFFECT_TYPE_GLOBAL, "Global" },
        { EFFECT_TYPE_COMPRESSOR, "Compressor" },
        { EFFECT_TYPE_GRAPHIC_EQ, "Graphic EQ" },
        { EFFECT_TYPE_PARAMETRIC_EQ, "Parametric EQ" },
        { EFFECT_TYPE_AMP, "Amp" },
        { EFFECT_TYPE_CAB, "Cab" },
        { EFFECT_TYPE_REVERB, "Reverb" },
        { EFFECT_TYPE_DELAY, "Delay" },
        { EFFECT_TYPE_MULTI_DELAY, "Multi-Delay" },
        { EFFECT_TYPE_CHORUS, "Chorus" },
        { EFFECT_TYPE_FLANGER, "Flanger" },
        { EFFECT_TYPE_ROTARY, "Rotary" },
        { EFFECT_TYPE_PHASER, "Phaser" },
        { EFFECT_TYPE_WAH, "Wah" },
        { EFFECT_TYPE_FORMANT, "Formant" },
        { EFFECT_TYPE_TREMOLO_PANNER, "Trem-Pan" },
        { EFFECT_TYPE_PITCH, "Pitch" },
        { EFFECT_TYPE_FILTER, "Filter" },
        { EFFECT_TYPE_DRIVE, "Drive" },
        { EFFECT_TYPE_ENHANCER, "Enhancer" },
        { EFFECT_TYPE_FX_LOOP, "FX Loop" },
        { EFFECT_TYPE_MIXER, "Mixer" },
        { EFFECT_TYPE_FEEDBACK_SEND, "Feedback Send" },
        { EFFECT_TYPE_FEEDBACK_RETURN, "Feedback Return" },
        { EFFECT_TYPE_SYNTH, "Synth" },
        { EFFECT_TYPE_VOCODER, "Vocoder" },
        { EFFECT_TYPE_MEGATAP_DELAY, "Megatap Delay" },
        { EFFECT_TYPE_CROSSOVER, "Crossover" },
        { EFFECT_TYPE_GATE_EXPANDER, "Gate-Expander" },
        { EFFECT_TYPE_RING_MODULATOR, "Ring Modulator" },
        { EFFECT_TYPE_MULTIBAND_COMPRESSOR, "Multiband Compressor" },
        { EFFECT_TYPE_QUAD_CHORUS, "Quad Chorus" },
        { EFFECT_TYPE_RESONATOR, "Resonator" },
        { EFFECT_TYPE_VOLUME_PAN, "Vol-Pan" },
        { EFFECT_TYPE_INPUT_NOISEGATE, "Input Noisegate" },
        { EFFECT_TYPE_OUTPUT_MIXER, "Output Mixer" },
        { EFFECT_TYPE_CONTROLLERS, "Controllers" },
        { EFFECT_TYPE_LOOPER, "Looper" },
        { EFFECT_TYPE_SONALIGN, "Sonalign" },
        { EFFECT_TYPE_MIDI, "Midi" },
        { EFFECT_TYPE_RELAY1, "Relay 1" },
        { EFFECT_TYPE_RELAY2, "Relay 2" },
        { EFFECT_TYPE_LOOPER_CONTROL, "Looper Control" },
        { EFFECT_TYPE_SCENE, "Scene" },
        { EFFECT_TYPE_PRESET_BANK, "Preset-Bank" },
        { EFFECT_TYPE_BLOCK_XY, "Block X-Y" },
        { EFFECT_TYPE_CONTROL_SWITCH, "Control Switch" },
        { -1, "" },
    };

    // The parameter that selects the model or variant within a block, read by
    // GetEffectTypeParameter. Here 0 is a real parameter id, as for the amp and the reverb; the
    // absence of a row is what means that the type has no such parameter.
    const TYPE_ID_LIST g_effectParameterType[17] = {
        { EFFECT_TYPE_COMPRESSOR, 12 },
        { EFFECT_TYPE_GRAPHIC_EQ, 15 },
        { EFFECT_TYPE_AMP, 0 },
        { EFFECT_TYPE_CAB, 12 },
        { EFFECT_TYPE_REVERB, 0 },
        { EFFECT_TYPE_DELAY, 0 },
        { EFFECT_TYPE_MULTI_DELAY, 35 },
        { EFFECT_TYPE_CHORUS, 0 },
        { EFFECT_TYPE_FLANGER, 0 },
        { EFFECT_TYPE_PHASER, 0 },
        { EFFECT_TYPE_WAH, 0 },
        { EFFECT_TYPE_TREMOLO_PANNER, 0 },
        { EFFECT_TYPE_PITCH, 0 },
        { EFFECT_TYPE_DRIVE, 0 },
        { EFFECT_TYPE_ENHANCER, 6 },
        { EFFECT_TYPE_INPUT_NOISEGATE, 6 },
        { -1, -1 },
    };

    // The parameter that chooses how a block behaves when bypassed, not the one that switches the
    // bypass. The enhancer has a row in g_effectBypassParameter but none here, so a bypass
    // parameter does not imply a bypass mode.
    const TYPE_ID_LIST g_effectBypassModeParameter[29] = {
        { EFFECT_TYPE_COMPRESSOR, 14 },
        { EFFECT_TYPE_GRAPHIC_EQ, 13 },
        { EFFECT_TYPE_PARAMETRIC_EQ, 21 },
        { EFFECT_TYPE_AMP, 23 },
        { EFFECT_TYPE_CAB, 11 },
        { EFFECT_TYPE_REVERB, 16 },
        { EFFECT_TYPE_DELAY, 20 },
        { EFFECT_TYPE_MULTI_DELAY, 31 },
        { EFFECT_TYPE_CHORUS, 13 },
        { EFFECT_TYPE_FLANGER, 14 },
        { EFFECT_TYPE_ROTARY, 8 },
        { EFFECT_TYPE_PHASER, 14 },
        { EFFECT_TYPE_WAH, 8 },
        { EFFECT_TYPE_FORMANT, 8 },
        { EFFECT_TYPE_TREMOLO_PANNER, 9 },
        { EFFECT_TYPE_PITCH, 26 },
        { EFFECT_TYPE_FILTER, 6 },
        { EFFECT_TYPE_DRIVE, 5 },
        { EFFECT_TYPE_FEEDBACK_RETURN, 3 },
        { EFFECT_TYPE_SYNTH, 26 },
        { EFFECT_TYPE_MEGATAP_DELAY, 14 },
        { EFFECT_TYPE_CROSSOVER, 13 },
        { EFFECT_TYPE_GATE_EXPANDER, 11 },
        { EFFECT_TYPE_RING_MODULATOR, 7 },
        { EFFECT_TYPE_VOLUME_PAN, 7 },
        { EFFECT_TYPE_OUTPUT_MIXER, 18 },
        { EFFECT_TYPE_LOOPER, 3 },
        { EFFECT_TYPE_SONALIGN, 8 },
        { -1, -1 },
    };

    // The parameter that turns the bypass on or off. The ids differ from those in the bypass mode
    // table: the amp has 28 here and 23 there, so the two tables must not be swapped in a call.
    const TYPE_ID_LIST g_effectBypassParameter[30] = {
        { EFFECT_TYPE_COMPRESSOR, 9 },
        { EFFECT_TYPE_GRAPHIC_EQ, 18 },
        { EFFECT_TYPE_PARAMETRIC_EQ, 23 },
        { EFFECT_TYPE_AMP, 28 },
        { EFFECT_TYPE_CAB, 13 },
        { EFFECT_TYPE_REVERB, 22 },
        { EFFECT_TYPE_DELAY, 22 },
        { EFFECT_TYPE_MULTI_DELAY, 34 },
        { EFFECT_TYPE_CHORUS, 15 },
        { EFFECT_TYPE_FLANGER, 16 },
        { EFFECT_TYPE_ROTARY, 11 },
        { EFFECT_TYPE_PHASER, 16 },
        { EFFECT_TYPE_WAH, 12 },
        { EFFECT_TYPE_FORMANT, 11 },
        { EFFECT_TYPE_TREMOLO_PANNER, 14 },
        { EFFECT_TYPE_PITCH, 29 },
        { EFFECT_TYPE_FILTER, 8 },
        { EFFECT_TYPE_DRIVE, 7 },
        { EFFECT_TYPE_ENHANCER, 5 },
        { EFFECT_TYPE_FEEDBACK_RETURN, 5 },
        { EFFECT_TYPE_SYNTH, 28 },
        { EFFECT_TYPE_MEGATAP_DELAY, 16 },
        { EFFECT_TYPE_CROSSOVER, 14 },
        { EFFECT_TYPE_GATE_EXPANDER, 12 },
        { EFFECT_TYPE_RING_MODULATOR, 9 },
        { EFFECT_TYPE_VOLUME_PAN, 3 },
        { EFFECT_TYPE_OUTPUT_MIXER, 19 },
        { EFFECT_TYPE_LOOPER, 4 },
        { EFFECT_TYPE_SONALIGN, 9 },
        { -1, -1 },
    };

    // The mix parameter by type. Amp, cab, parametric EQ and filter are among the types without
    // one. Feedback return and looper use parameter 0, so a result has to be compared with -1 and
    // not tested for being non-zero.
    const TYPE_ID_LIST g_effectMixParameter[22] = {
        { EFFECT_TYPE_COMPRESSOR, 11 },     { EFFECT_TYPE_GRAPHIC_EQ, 10 },
        { EFFECT_TYPE_REVERB, 13 },         { EFFECT_TYPE_DELAY, 17 },
        { EFFECT_TYPE_MULTI_DELAY, 28 },    { EFFECT_TYPE_CHORUS, 10 },
        { EFFECT_TYPE_FLANGER, 11 },        { EFFECT_TYPE_ROTARY, 5 },
        { EFFECT_TYPE_PHASER, 11 },         { EFFECT_TYPE_WAH, 9 },
        { EFFECT_TYPE_FORMANT, 5 },         { EFFECT_TYPE_TREMOLO_PANNER, 6 },
        { EFFECT_TYPE_PITCH, 23 },          { EFFECT_TYPE_DRIVE, 4 },
        { EFFECT_TYPE_FEEDBACK_RETURN, 0 }, { EFFECT_TYPE_SYNTH, 23 },
        { EFFECT_TYPE_MEGATAP_DELAY, 11 },  { EFFECT_TYPE_CROSSOVER, 10 },
        { EFFECT_TYPE_GATE_EXPANDER, 8 },   { EFFECT_TYPE_RING_MODULATOR, 4 },
        { EFFECT_TYPE_LOOPER, 0 },          { -1, -1 },
    };

    // The parameter that decides whether the global mix applies to a block. The types listed here
    // also have a row in g_effectMixParameter, but not the other way round: wah and drive have a
    // mix and no entry here.
    const TYPE_ID_LIST g_effectGlobalMixParameter[12] = {
        { EFFECT_TYPE_REVERB, 17 },        { EFFECT_TYPE_DELAY, 21 },         { EFFECT_TYPE_MULTI_DELAY, 32 },
        { EFFECT_TYPE_CHORUS, 14 },        { EFFECT_TYPE_FLANGER, 15 },       { EFFECT_TYPE_PHASER, 15 },
        { EFFECT_TYPE_FORMANT, 9 },        { EFFECT_TYPE_PITCH, 27 },         { EFFECT_TYPE_SYNTH, 27 },
        { EFFECT_TYPE_MEGATAP_DELAY, 15 }, { EFFECT_TYPE_RING_MODULATOR, 8 }, { -1, -1 },
    };

    // The parameters that hold a tempo setting. A type can have several rows, five for the delay,
    // so FindTypeRow, which stops at the first one, cannot serve this table;
    // IsEffectParameterTempo compares type and parameter together.
    const TYPE_ID_LIST g_effectTempoParameter[31] = {
        { EFFECT_TYPE_CONTROLLERS, 5 },
        { EFFECT_TYPE_CONTROLLERS, 11 },
        { EFFECT_TYPE_CONTROLLERS, 90 },
        { EFFECT_TYPE_CONTROLLERS, 91 },
        { EFFECT_TYPE_DELAY, 9 },
        { EFFECT_TYPE_DELAY, 29 },
        { EFFECT_TYPE_DELAY, 50 },
        { EFFECT_TYPE_DELAY, 51 },
        { EFFECT_TYPE_DELAY, 55 },
        { EFFECT_TYPE_MULTI_DELAY, 4 },
        { EFFECT_TYPE_MULTI_DELAY, 5 },
        { EFFECT_TYPE_MULTI_DELAY, 6 },
        { EFFECT_TYPE_MULTI_DELAY, 7 },
        { EFFECT_TYPE_MULTI_DELAY, 24 },
        { EFFECT_TYPE_MULTI_DELAY, 25 },
        { EFFECT_TYPE_MULTI_DELAY, 26 },
        { EFFECT_TYPE_MULTI_DELAY, 27 },
        { EFFECT_TYPE_MULTI_DELAY, 81 },
        { EFFECT_TYPE_MULTI_DELAY, 86 },
        { EFFECT_TYPE_CHORUS, 3 },
        { EFFECT_TYPE_FLANGER, 2 },
        { EFFECT_TYPE_PHASER, 4 },
        { EFFECT_TYPE_PITCH, 33 },
        { EFFECT_TYPE_PITCH, 34 },
        { EFFECT_TYPE_PITCH, 35 },
        { EFFECT_TYPE_PITCH, 36 },
        { EFFECT_TYPE_PITCH, 58 },
        { EFFECT_TYPE_ROTARY, 4 },
        { EFFECT_TYPE_TREMOLO_PANNER, 5 },
        { EFFECT_TYPE_LOOPER, 9 },
        { -1, -1 },
    };

    // The parameters whose value follows the tapped tempo, as opposed to the tempo settings in
    // g_effectTempoParameter. The two tables share no pair: the delay has 2 and 26 here, 9 and 29
    // among its rows there.
    const TYPE_ID_LIST g_effectTapTempoParams[12] = {
        { EFFECT_TYPE_DELAY, 2 },       { EFFECT_TYPE_DELAY, 26 },      { EFFECT_TYPE_MULTI_DELAY, 0 },
        { EFFECT_TYPE_MULTI_DELAY, 1 }, { EFFECT_TYPE_MULTI_DELAY, 2 }, { EFFECT_TYPE_MULTI_DELAY, 3 },
        { EFFECT_TYPE_PHASER, 2 },      { EFFECT_TYPE_ROTARY, 0 },      { EFFECT_TYPE_TREMOLO_PANNER, 2 },
        { EFFECT_TYPE_FLANGER, 1 },     { EFFECT_TYPE_CHORUS, 2 },      { -1, -1 },
    };

    // Texts for modifier setting 0, the controller that drives the modifier. Value 0 is a real
    // choice meaning none; the -1 row only ends the list.
    const STRING_VALUE_LIST g_ModifierCtrlIdStrings[27] = {
        { 0, "none" },
        { 1, "LFO 1A" },
        { 2, "LFO 1B" },
        { 3, "LFO 2A" },
        { 4, "LFO 2B" },
        { 5, "ADSR 1" },
        { 6, "ADSR 2" },
        { 7, "Sequencer" },
        { 8, "Envelope" },
        { 9, "Pitch" },
        { 10, "Extern 1" },
        { 11, "Extern 2" },
        { 12, "Extern 3" },
        { 13, "Extern 4" },
        { 14, "Extern 5" },
        { 15, "Extern 6" },
        { 16, "Extern 7" },
        { 17, "Extern 8" },
        { 18, "Extern 9" },
        { 19, "Extern 10" },
        { 20, "Extern 11" },
        { 21, "Extern 12" },
        { 22, "Scene 1" },
        { 23, "Scene 2" },
        { 24, "Control Switch 1" },
        { 25, "Control Switch 2" },
        { -1, "" },
    };

    // Texts for modifier setting 10, handed out by GetModifierParamStringTable. Values 1 to 3 go
    // by speed and 4 to 6 by position, slow to fast in both groups.
    const STRING_VALUE_LIST g_ModifierAutoEnagageStrings[8] = {
        { 0, "Off" },           { 1, "Slow Speed" },      { 2, "Medium Speed" },  { 3, "Fast Speed" },
        { 4, "Slow Position" }, { 5, "Medium Position" }, { 6, "Fast Position" }, { -1, "" },
    };

    // Texts for modifier setting 11.
    const STRING_VALUE_LIST g_ModifierPcResetStrings[3] = { { 0, "Off" }, { 1, "On" }, { -1, "" } };

    // The full set of footswitch functions in numeric order, so row position and value agree. The
    // four maps below reuse these numbers and texts in another order or as a subset; a renamed or
    // new function has to be carried into them as well.
    const STRING_VALUE_LIST g_footswitchStrings[18] = {
        { 0, "None" },
        { 1, "Single Preset/Bank" },
        { 2, "Sticky Preset/Bank" },
        { 3, "Sticky Preset +/-" },
        { 4, "Single Scene" },
        { 5, "Sticky Scene" },
        { 6, "Preset Up" },
        { 7, "Preset Down" },
        { 8, "Tempo Tap" },
        { 9, "Tuner" },
        { 10, "Single X/Y" },
        { 11, "Sticky X/Y" },
        { 12, "Looper Control" },
        { 13, "Bank Up" },
        { 14, "Bank Down" },
        { 15, "Scene 1/2 Toggle" },
        { 16, "Exit" },
        { -1, "" },
    };

    const STRING_VALUE_LIST g_ReverbQualityStrings[3] = { { 0, "Normal" }, { 1, "High" }, { -1, "" } };

    // All 17 footswitch functions, with related entries side by side: the scene toggle, value 15,
    // comes right after the scene functions. Row position therefore differs from value, so a
    // chosen row must be translated through its value: row 6 is function 15, not 6.
    const STRING_VALUE_LIST g_f1TapMap[18] = {
        { 0, "None" },
        { 1, "Single Preset/Bank" },
        { 2, "Sticky Preset/Bank" },
        { 3, "Sticky Preset +/-" },
        { 4, "Single Scene" },
        { 5, "Sticky Scene" },
        { 15, "Scene 1/2 Toggle" },
        { 6, "Preset Up" },
        { 7, "Preset Down" },
        { 13, "Bank Up" },
        { 14, "Bank Down" },
        { 8, "Tempo Tap" },
        { 9, "Tuner" },
        { 10, "Single X/Y" },
        { 11, "Sticky X/Y" },
        { 12, "Looper Control" },
        { 16, "Exit" },
        { -1, "" },
    };

    // The choices of g_f1TapMap without Tempo Tap, value 8, which is not offered for a hold. From
    // that gap onward the row positions differ between the two maps.
    const STRING_VALUE_LIST g_f1HoldMap[17] = {
        { 0, "None" },
        { 1, "Single Preset/Bank" },
        { 2, "Sticky Preset/Bank" },
        { 3, "Sticky Preset +/-" },
        { 4, "Single Scene" },
        { 5, "Sticky Scene" },
        { 15, "Scene 1/2 Toggle" },
        { 6, "Preset Up" },
        { 7, "Preset Down" },
        { 13, "Bank Up" },
        { 14, "Bank Down" },
        { 9, "Tuner" },
        { 10, "Single X/Y" },
        { 11, "Sticky X/Y" },
        { 12, "Looper Control" },
        { 16, "Exit" },
        { -1, "" },
    };

    // The choices of g_f1TapMap without the three Preset/Bank and Preset +/- functions, values 1
    // to 3. Row 1 is therefore value 4, Single Scene.
    const STRING_VALUE_LIST g_tapMap[15] = {
        { 0, "None" },
        { 4, "Single Scene" },
        { 5, "Sticky Scene" },
        { 15, "Scene 1/2 Toggle" },
        { 6, "Preset Up" },
        { 7, "Preset Down" },
        { 13, "Bank Up" },
        { 14, "Bank Down" },
        { 8, "Tempo Tap" },
        { 9, "Tuner" },
        { 10, "Single X/Y" },
        { 11, "Sticky X/Y" },
        { 12, "Looper Control" },
        { 16, "Exit" },
        { -1, "" },
    };

    // The narrowest of the four maps: it leaves out values 1 to 3 as g_tapMap does, and Tempo Tap,
    // value 8, as g_f1HoldMap does.
    const STRING_VALUE_LIST g_holdMap[14] = {
        { 0, "None" },         { 4, "Single Scene" },
        { 5, "Sticky Scene" }, { 15, "Scene 1/2 Toggle" },
        { 6, "Preset Up" },    { 7, "Preset Down" },
        { 13, "Bank Up" },     { 14, "Bank Down" },
        { 9, "Tuner" },        { 10, "Single X/Y" },
        { 11, "Sticky X/Y" },  { 12, "Looper Control" },
        { 16, "Exit" },        { -1, "" },
    };

    //==============================================================================
    // Parameter counts of identifiers 100 to 175 (0: the device gives no count).
    static const juce::uint8 g_parameterCounts[76] = {
        20, 20, 19, 19, 24, 24, 117, 117, 38, 38, 45, 45, 70, 70, 118, 118, 24, 24, 23, 23, 19, 19, 23, 23, 15, 15,
        12, 9,  17, 17, 86, 14, 14,  21,  21, 11, 20, 10, 10, 7,  20,  108, 2,  6,  40, 40, 0,  17, 15, 15, 13, 13,
        10, 86, 0,  0,  0,  0,  0,   0,   19, 19, 24, 24, 14, 14, 9,   9,   9,  15, 37, 11, 11, 20, 2,  2,
    };

    // Identifiers 101 to 175 that the XJ5 runs; 100 and 176 to 205 always count as supported.
    static bool IsSupportedProcessingId (juce::uint16 id)
    {
        // An allow-list: an id not named here is unsupported. For several kinds of block only the
        // first instance is listed, so ID_DISTORT1 passes while ID_DISTORT2 does not.
        // IsCompatibleEffect settles id 100 and the range from 176 before it calls this, so their
        // absence here does not matter.
        switch (id)
        {
            case ID_GRAPHEQ1:
            case ID_GRAPHEQ2:
            case ID_PARAEQ1:
            case ID_PARAEQ2:
            case ID_DISTORT1:
            case ID_CAB1:
            case ID_REVERB1:
            case ID_DELAY1:
            case ID_DELAY2:
            case ID_MULTITAP1:
            case ID_CHORUS1:
            case ID_FLANGER1:
            case ID_ROTARY1:
            case ID_PHASER1:
            case ID_WAH1:
            case ID_FORMANT1:
            case ID_VOLUME1:
            case ID_TREMOLO1:
            case ID_PITCH1:
            case ID_FILTER1:
            case ID_FILTER2:
            case ID_FUZZ1:
            case ID_FUZZ2:
            case ID_ENHANCER1:
            case ID_LOOP1:
            case ID_NOISEGATE1:
            case ID_OUT1:
            case ID_CONTROL:
            case ID_SYNTH1:
            case ID_GATE1:
            case ID_RINGMOD1:
            // Volume blocks 1 and 2 pass; 3 and 4 fall through to the default.
            case ID_VOLUME2:
            case ID_LOOPER1: return true;
            default: return false;
        }
    }

    // Gives the id of the first row with the wanted type, or -1 when there is none. It suits
    // tables with at most one row per type, and the table must end in a row of type -1 or the loop
    // runs past its end.
    static int FindTypeRow (const TYPE_ID_LIST* table, EFFECT_TYPE type)
    {
        for (auto* row = table; row->type != -1; ++row)
            if (row->type == type)
                return row->id;

        return -1;
    }

    // The common guard of the parameter getters: the empty cell and shunts have no parameters.
    static int GetWellKnownParameter (const TYPE_ID_LIST* table, juce::uint16 id)
    {
        // An id the XJ5 does not run also ends in -1, though by another route: GetEffectType makes
        // it EFFECT_TYPE_EMPTY, and the tables passed in here have no row of that type.
        if (id == ID_EMPTY || IsEffectShunt (id))
            return -1;

        return FindTypeRow (table, GetEffectType (id));
    }

    // Accepts just the characters 0 to 9. The preset parser subtracts '0' from what passes, which
    // would give wrong values for the decimal digits of other scripts.
    static bool IsAsciiDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }

    //==============================================================================
    int Grid_RCToOffset (int row, int column)
    {
        // Both indexes are checked by themselves because a row that is too large would otherwise
        // yield the valid offset of a cell in the next column.
        if (row < 0 || row >= GRID_ROWS || column < 0 || column >= GRID_COLUMNS)
            return -1;

        // Cells are numbered down a column first, then on to the next column. Adding 1 to an
        // offset moves one row down, adding GRID_ROWS moves one column to the right.
        return row + GRID_ROWS * column;
    }

    // The inverse of Grid_RCToOffset. When it returns false, row and column keep the values the
    // caller gave them.
    bool Grid_OffsetToRC (int offset, int& row, int& column)
    {
        if (offset < 0 || offset >= GRID_CELLS)
            return false;

        // The remainder is the row and the quotient the column because a column is numbered as one
        // run of GRID_ROWS cells; exchanging them would transpose the grid.
        row = offset % GRID_ROWS;
        column = offset / GRID_ROWS;
        return true;
    }

    // The first argument has no name because the layout does not depend on it. Unlike the effect
    // grid, this one is numbered along the rows, and row 1 comes before row 0.
    int FootswitchGrid_RCToOffset (juce::uint8, int row, int column)
    {
        if (column < 0 || column >= FOOTSWITCH_COLUMNS)
            return -1;

        if (row == 1)
            return column;

        // Row 0 takes the second run of numbers: its column 0 has offset FOOTSWITCH_COLUMNS, while
        // offset 0 belongs to row 1.
        if (row == 0)
            return column + FOOTSWITCH_COLUMNS;

        // Rows other than 0 and 1 have no switches.
        return -1;
    }

    // The inverse of FootswitchGrid_RCToOffset; the two must keep the same reversed row order. On
    // false, row and column are left as they were.
    bool FootswitchGrid_OffsetToRC (juce::uint8, int offset, int& row, int& column)
    {
        if (offset < 0 || offset >= FOOTSWITCH_ROWS * FOOTSWITCH_COLUMNS)
            return false;

        column = offset % FOOTSWITCH_COLUMNS;
        // The first FOOTSWITCH_COLUMNS offsets belong to row 1 and the rest to row 0, so this
        // cannot be a plain division.
        row = offset < FOOTSWITCH_COLUMNS ? 1 : 0;
        return true;
    }

    //==============================================================================
    bool HasShunts()
    {
        return true;
    }

    // Shunts occupy one closed range of ids, both ends included. The parameter look-ups test this
    // before they ask for a type, because a shunt has no parameters to find.
    bool IsEffectShunt (juce::uint16 id)
    {
        return id >= ID_SHUNT_FIRST && id <= ID_SHUNT_LAST;
    }

    // Tells whether the XJ5 knows this id as something usable, be it a processing block, the
    // global block or a footswitch function. Layout ids 207 and 208 are not compatible, although
    // GetEffectType does return a type for them.
    bool IsCompatibleEffect (juce::uint16 id)
    {
        // Ids 176 to 205 are looper controls, scenes, preset and bank functions, the X/Y toggle
        // and control switches. They need no entry in the processing list.
        if (id == ID_GLOBAL || id == ID_COMP1 || (id >= 176 && id <= 205))
            return true;

        // The bounds keep the question to the processing blocks after ID_COMP1; ids such as
        // ID_EMPTY or the layout ids cannot pass here.
        return id > ID_COMP1 && id <= ID_RELAY2 && IsSupportedProcessingId (id);
    }

    // The central step from id to type, on which the checks and parameter look-ups below depend.
    // EFFECT_TYPE_EMPTY is the answer both for an id without a known type and for a processing
    // block this model does not run, so callers cannot tell the two apart.
    EFFECT_TYPE GetEffectType (juce::uint16 id)
    {
        const int type = GetTypeById (g_effectTypes, id);

        // This range relies on the order of the enum: the processing types have to lie between
        // EFFECT_TYPE_EMPTY and EFFECT_TYPE_RELAY2. A type added outside it would skip the
        // compatibility test. As an example, ID_DISTORT2 comes out as EFFECT_TYPE_EMPTY.
        if (type >= EFFECT_TYPE_EMPTY && type <= EFFECT_TYPE_RELAY2)
            return IsCompatibleEffect (id) ? static_cast<EFFECT_TYPE> (type) : EFFECT_TYPE_EMPTY;

        // These types are returned without asking IsCompatibleEffect. That is how layout ids 207
        // and 208 keep EFFECT_TYPE_LAYOUT although they are not compatible.
        if ((type >= EFFECT_TYPE_LOOPER_CONTROL && type <= EFFECT_TYPE_CONTROL_SWITCH) || type == EFFECT_TYPE_GLOBAL
            || type == EFFECT_TYPE_LAYOUT)
            return static_cast<EFFECT_TYPE> (type);

        return EFFECT_TYPE_EMPTY;
    }

    bool IsTypeFootswitchOnly (EFFECT_TYPE type)
    {
        // A range over the enum, so a type inserted between these two counts as footswitch-only
        // from then on, and CanEffectBeInsertedInGrid will refuse it.
        return type >= EFFECT_TYPE_LOOPER_CONTROL && type <= EFFECT_TYPE_CONTROL_SWITCH;
    }

    // Id 184, Scene 1, gives true; id 169, the looper block itself, gives false, since only its
    // control functions 176 to 183 are footswitch functions.
    bool IsEffectFootswitchOnly (juce::uint16 id)
    {
        return IsTypeFootswitchOnly (GetEffectType (id));
    }

    bool CanEffectBeInsertedInGrid (juce::uint16 id)
    {
        // Shunts are accepted before the type is looked up, because the type test at the end would
        // not recognise them as blocks.
        if (IsEffectShunt (id))
            return true;

        // The global block and the fixed blocks stand outside the grid.
        if (id == ID_GLOBAL || id == ID_NOISEGATE1 || id == ID_OUT1 || id == ID_CONTROL)
            return false;

        // Footswitch functions, layout pseudo-blocks and identifiers of no known type are never grid blocks.
        const auto type = GetEffectType (id);
        // Blocks the XJ5 does not run are refused here too, as their type is EFFECT_TYPE_EMPTY:
        // ID_DISTORT2 and ID_CAB2 cannot be placed.
        return type != EFFECT_TYPE_EMPTY && type != EFFECT_TYPE_GLOBAL && type != EFFECT_TYPE_LAYOUT
               && ! IsTypeFootswitchOnly (type);
    }

    // X/Y switching depends on the model as well as on the block, so the same id can give
    // different answers for different model codes.
    bool HasEffectXYSwitching (juce::uint16 id, juce::uint8 model)
    {
        if (model != MODEL_BREKVOX_II && model != MODEL_XJ5)
            return false;

        const auto type = GetEffectType (id);
        // Two of these tests are enum ranges, amp to wah and tremolo/panner to drive. A type
        // inserted inside either range gains X/Y switching without any change here; types outside
        // them have to be named one by one.
        return type == EFFECT_TYPE_COMPRESSOR || (type >= EFFECT_TYPE_AMP && type <= EFFECT_TYPE_WAH)
               || (type >= EFFECT_TYPE_TREMOLO_PANNER && type <= EFFECT_TYPE_DRIVE) || type == EFFECT_TYPE_MIXER
               || type == EFFECT_TYPE_GATE_EXPANDER || type == EFFECT_TYPE_MIDI || type == EFFECT_TYPE_RELAY1
               || type == EFFECT_TYPE_RELAY2;
    }

    // Works by exclusion: on the two accepted models a block counts as bypassable unless it is
    // empty, a shunt or one of the four types named below. A true answer does not promise a bypass
    // parameter; the FX loop passes but has no row in g_effectBypassParameter, so ask
    // GetEffectBypassParameter for the id and check for -1.
    bool CanEffectBeBypassed (juce::uint16 id, juce::uint8 model)
    {
        if (id == ID_EMPTY || IsEffectShunt (id) || (model != MODEL_BREKVOX_II && model != MODEL_XJ5))
            return false;

        const auto type = GetEffectType (id);
        return type != EFFECT_TYPE_FEEDBACK_SEND && type != EFFECT_TYPE_INPUT_NOISEGATE
               && type != EFFECT_TYPE_OUTPUT_MIXER && type != EFFECT_TYPE_CONTROLLERS;
    }

    // Tests the one id that GetIdByType delivers and gives -1 if the XJ5 does not run it; other
    // ids of the type are not tried. Use GetAllEffectIdByType to get all usable ones.
    int GetFirstEffectIdByType (int type)
    {
        const int id = GetIdByType (g_effectTypes, type);

        // The sign has to be tested before the cast, since -1 would turn into the id 65535.
        if (id < 0 || ! IsCompatibleEffect (static_cast<juce::uint16> (id)))
            return -1;

        return id;
    }

    // Appends to ids without clearing it, in table order and limited to compatible ids.
    // EFFECT_TYPE_SCENE adds 184 to 191 and then 202, because that is how the rows stand in
    // g_effectTypes.
    void GetAllEffectIdByType (EFFECT_TYPE type, juce::Array<juce::uint16>& ids)
    {
        for (auto* row = g_effectTypes; row->type != -1; ++row)
            if (row->type == type && IsCompatibleEffect (static_cast<juce::uint16> (row->id)))
                ids.add (static_cast<juce::uint16> (row->id));
    }

    // Compares the filtered types, so two ids that both resolve to EFFECT_TYPE_EMPTY count as the
    // same type, even if their blocks differ.
    bool AreEffectsSameType (juce::uint16 first, juce::uint16 second)
    {
        return GetEffectType (first) == GetEffectType (second);
    }

    bool GetEffectName (juce::uint16 id, juce::String& name)
    {
        // The shunt ids share one name, so the name alone does not tell which shunt it is.
        if (IsEffectShunt (id))
        {
            name = "Shunt";
            return true;
        }

        // No compatibility test takes place: id 146 is named "Vocoder" although the XJ5 does not
        // run that block. The caller's string is overwritten even when the result is false.
        name = GetStringByValue (g_effectIdStrings, id);
        return name.isNotEmpty();
    }

    int GetParameterCount (juce::uint16 id)
    {
        // The global block lies outside the range of g_parameterCounts and so carries its count
        // here.
        if (id == ID_GLOBAL)
            return 65;

        // The range test keeps the index within the 76 entries. Id 106 reads entry 6, which is
        // 117. The count does not depend on support, so id 107 gives 117 as well.
        if (id >= ID_COMP1 && id <= ID_RELAY2)
            return g_parameterCounts[id - ID_COMP1];

        // Footswitch functions and other ids beyond the table have no parameters.
        return 0;
    }

    //==============================================================================
    int GetEffectTypeParameter (juce::uint16 id)
    {
        // The compatibility test comes on top of the two checks in GetWellKnownParameter, so an
        // unsupported id is turned away before its type is looked up.
        if (id == ID_EMPTY || IsEffectShunt (id) || ! IsCompatibleEffect (id))
            return -1;

        // A result of 0 is a valid parameter id, for example for the reverb; only -1 means that
        // the block has no type parameter.
        return FindTypeRow (g_effectParameterType, GetEffectType (id));
    }

    int GetEffectBypassModeParameter (juce::uint16 id)
    {
        // Gives -1 for a block without a bypass mode, such as the enhancer.
        return GetWellKnownParameter (g_effectBypassModeParameter, id);
    }

    int GetEffectBypassParameter (juce::uint16 id)
    {
        // For the amp this is 28, whereas GetEffectBypassModeParameter gives 23.
        return GetWellKnownParameter (g_effectBypassParameter, id);
    }

    int GetEffectMixParameter (juce::uint16 id)
    {
        // Feedback return and looper answer with 0, which is a parameter and not a failure.
        return GetWellKnownParameter (g_effectMixParameter, id);
    }

    int GetEffectGlobalMixParameter (juce::uint16 id)
    {
        // Fewer types answer here than for the mix, so a block with a mix parameter may still give
        // -1.
        return GetWellKnownParameter (g_effectGlobalMixParameter, id);
    }

    // Compares param with the one bypass mode parameter of the block's type. param widens to int
    // for the comparison, so 65535 cannot pass for -1.
    bool IsEffectParameterBypassMode (juce::uint16 id, juce::uint16 param)
    {
        const int found = GetEffectBypassModeParameter (id);
        return found != -1 && found == param;
    }

    bool IsEffectParameterMix (juce::uint16 id, juce::uint16 param)
    {
        // For a chorus, whose mix row is 10, only param 10 gives true.
        const int found = GetEffectMixParameter (id);
        return found != -1 && found == param;
    }

    bool IsEffectParameterGlobalMix (juce::uint16 id, juce::uint16 param)
    {
        // For a chorus the match is param 14, so its mix parameter 10 is not taken for the global
        // mix.
        const int found = GetEffectGlobalMixParameter (id);
        return found != -1 && found == param;
    }

    bool IsEffectParameterTempo (juce::uint16 id, juce::uint16 param)
    {
        if (id == ID_EMPTY || IsEffectShunt (id))
            return false;

        // Looked up once ahead of the loop, since the type stays the same for all rows. An
        // unsupported block has EFFECT_TYPE_EMPTY here and matches none.
        const auto type = GetEffectType (id);
        for (auto* row = g_effectTempoParameter; row->type != -1; ++row)
            if (row->type == type && row->id == param)
                return true;

        // Multi-delay parameter 24 is found above; its parameter 0 ends here because it is a time
        // that follows the tap, listed in g_effectTapTempoParams instead.
        return false;
    }

    // Appends the parameters to params without clearing it. The result says whether this call
    // added anything, so it does not depend on what the array held before.
    bool GetEffectParamsControlledByTapTempo (juce::uint16 id, juce::Array<juce::uint16>& params)
    {
        if (id == ID_EMPTY || IsEffectShunt (id))
            return false;

        const auto type = GetEffectType (id);
        bool any = false;
        for (auto* row = g_effectTapTempoParams; row->type != -1; ++row)
        {
            // The scan goes on after a match because a type may have several rows: the delay adds
            // 2 and then 26, the multi-delay 0 to 3.
            if (row->type == type)
            {
                params.add (static_cast<juce::uint16> (row->id));
                any = true;
            }
        }

        return any;
    }

    // Finds the parameter for one numbered output of an FX loop or output mixer. Other types,
    // including unsupported ids, give -1.
    int GetEffectOutputParameter (juce::uint16 id, juce::uint16 index)
    {
        const auto type = GetEffectType (id);
        if (type != EFFECT_TYPE_FX_LOOP && type != EFFECT_TYPE_OUTPUT_MIXER)
            return -1;

        // Index 0 to 7 maps to parameters 8 to 15, so index 3 gives 11. A higher index falls back
        // to the first one, 8, and is not reported as an error.
        return index <= 7 ? 8 + index : 8;
    }

    //==============================================================================
    int GetParameterUnitsFromString (const juce::String& text)
    {
        // Row order decides: "sec" comes before "ms", so "msec" reads as seconds.
        for (auto* row = g_paramUnitsStrings; row->value != -1; ++row)
            if (row->value != 0 && text.contains (row->text))
                return row->value;

        // Text without a known unit ends here. The row of value 0 is skipped in the loop because
        // an empty string is contained in any text and would match at once. The search respects
        // case, so "db" is not read as dB.
        return 0;
    }

    int GetSceneCount (juce::uint16 model)
    {
        // Other model codes get -1 rather than 0, so a caller that loops or allocates by this
        // count must check it first.
        return (model == MODEL_BREKVOX_II || model == MODEL_XJ5) ? 8 : -1;
    }

    // Chooses the value texts for one modifier setting. The last two arguments have no name and do
    // not affect the choice. The returned table is static data and must not be freed.
    const STRING_VALUE_LIST* GetModifierParamStringTable (juce::uint16 setting, juce::uint32, juce::uint32)
    {
        switch (setting)
        {
            case 0: return g_ModifierCtrlIdStrings;
            case 10: return g_ModifierAutoEnagageStrings;
            case 11: return g_ModifierPcResetStrings;
            // The remaining settings have no list of texts, so the caller must test for a null
            // pointer before walking the table.
            default: return nullptr;
        }
    }

    //==============================================================================
    bool GetFormattedPresetNumber (const juce::String& text, juce::uint16& number)
    {
        // Only outer white space goes. An inner blank stays and can act as the separator, so " 3 4
        // " reads as bank 3, preset 4.
        const auto trimmed = text.trim();
        const int length = trimmed.length();
        int bank = 0;
        int preset = 0;

        // Valid only for a position that has passed IsAsciiDigit; the length and digit tests below
        // come before each use.
        auto digit = [&trimmed] (int index) { return static_cast<int> (trimmed[index] - '0'); };

        if (length == 1 && IsAsciiDigit (trimmed[0]))
        {
            // A single digit is a preset in the first bank: "5" means 1-5, which becomes number 4.
            bank = 1;
            preset = digit (0);
        }
        else if (length == 2 && IsAsciiDigit (trimmed[0]) && IsAsciiDigit (trimmed[1]))
        {
            // Two digits name a bank, not a bank and a preset: "12" is bank 12, preset 1.
            bank = digit (0) * 10 + digit (1);
            preset = 1;
        }
        else if (length == 3 && IsAsciiDigit (trimmed[0]) && ! IsAsciiDigit (trimmed[1]) && IsAsciiDigit (trimmed[2]))
        {
            // The middle character may be anything but a digit, so "3-4", "3.4" and "3:4" mean the
            // same. "345" is refused because its middle is a digit.
            bank = digit (0);
            preset = digit (2);
        }
        else if (length == 4 && IsAsciiDigit (trimmed[0]) && IsAsciiDigit (trimmed[1]) && ! IsAsciiDigit (trimmed[2])
                 && IsAsciiDigit (trimmed[3]))
        {
            // The same form with a two-digit bank: "12-4" gives bank 12, preset 4. A leading zero
            // is accepted, so "03-4" equals "3-4".
            bank = digit (0) * 10 + digit (1);
            preset = digit (3);
        }
        else
        {
            // Other lengths and patterns, such as an empty text or "1-10", fail and leave number
            // as it was.
            return false;
        }

        // The digits alone may still lie outside the device's range: "0" gives preset 0 and "00"
        // gives bank 0, both refused. Without the lower bounds the subtraction below would go
        // negative and wrap in the cast.
        if (bank < 1 || bank > PRESET_COUNT / PRESETS_PER_BANK || preset < 1 || preset > PRESETS_PER_BANK)
            return false;

        // Bank and preset count from 1 on screen and the number from 0, so "1-1" becomes 0 and
        // "2-1" becomes PRESETS_PER_BANK. FormatPresetNumber undoes this step; change them
        // together.
        number = static_cast<juce::uint16> ((bank - 1) * PRESETS_PER_BANK + (preset - 1));
        return true;
    }

    bool FormatPresetNumber (juce::uint16 number,
                             const juce::String& prefix,
                             const juce::String& suffix,
                             juce::String& full,
                             juce::String& bank,
                             juce::String& preset)
    {
        // A number out of range leaves full, bank and preset unchanged, so callers must look at
        // the result before using them.
        if (number >= PRESET_COUNT)
            return false;

        // Number 0 gives bank 1, preset 1; number PRESETS_PER_BANK starts bank 2.
        const int bankNumber = number / PRESETS_PER_BANK + 1;
        const int presetNumber = number % PRESETS_PER_BANK + 1;
        // Prefix and suffix enclose the three texts separately. With "[" and "]", number 0 gives
        // "[1-1]", "[1]" and "[1]". GetFormattedPresetNumber reads the full form back only if
        // prefix and suffix are empty or white space.
        full = prefix + juce::String (bankNumber) + "-" + juce::String (presetNumber) + suffix;
        bank = prefix + juce::String (bankNumber) + suffix;
        preset = prefix + juce::String (presetNumber) + suffix;
        return true;
    }

    void CreatePresetNumberList (const juce::String& prefix, const juce::String& suffix, juce::StringArray& out)
    {
        // Reused from one pass to the next; bank and preset are needed for the call, but only full
        // goes into the list.
        juce::String full, bank, preset;
        // Texts are appended in number order and out is not cleared first. An entry's index equals
        // its preset number only when out was empty at the start.
        for (int number = 0; number < PRESET_COUNT; ++number)
            if (FormatPresetNumber (static_cast<juce::uint16> (number), prefix, suffix, full, bank, preset))
                out.add (full);
    }
} // namespace XJ5
