#pragma once

#include "device/protocol/QORUtilities.h"

// Symbolic names of the effect-page layout description: parameter names per block type, and the effect-type
// and page-layout names the application registers with the layout reader. Effect-id names are
// XJ5::g_skinEffectIdStrings (Xj5Utilities).

// Parameter names, one table per block type.
extern const STRING_VALUE_LIST g_skinCompressorParamStrings[21];
extern const STRING_VALUE_LIST g_skinGeqParamStrings[20];
extern const STRING_VALUE_LIST g_skinParaEqParamStrings[25];
extern const STRING_VALUE_LIST g_skinDistortParamStrings[118];
extern const STRING_VALUE_LIST g_skinCabParamStrings[39];
extern const STRING_VALUE_LIST g_skinReverbParamStrings[46];
extern const STRING_VALUE_LIST g_skinDelayParamStrings[71];
extern const STRING_VALUE_LIST g_skinMutliDelayParamStrings[120];
extern const STRING_VALUE_LIST g_skinChorusParamStrings[25];
extern const STRING_VALUE_LIST g_skinFlangerParamStrings[24];
extern const STRING_VALUE_LIST g_skinRotaryParamStrings[20];
extern const STRING_VALUE_LIST g_skinPhaseParamStrings[24];
extern const STRING_VALUE_LIST g_skinWahParamStrings[16];
extern const STRING_VALUE_LIST g_skinFormantParamStrings[13];
extern const STRING_VALUE_LIST g_skinTremoloParamStrings[17];
extern const STRING_VALUE_LIST g_skinPitchParamStrings[88];
extern const STRING_VALUE_LIST g_skinFilterParamStrings[15];
extern const STRING_VALUE_LIST g_skinFuzzParamStrings[22];
extern const STRING_VALUE_LIST g_skinEnhancerParamStrings[12];
extern const STRING_VALUE_LIST g_skinOutputParamStrings[22];
extern const STRING_VALUE_LIST g_skinMixerParamStrings[11];
extern const STRING_VALUE_LIST g_skinFbSendParamStrings[3];
extern const STRING_VALUE_LIST g_skinFbReturnParamStrings[7];
extern const STRING_VALUE_LIST g_skinSynthParamStrings[41];
extern const STRING_VALUE_LIST g_skinMegaTapParamStrings[18];
extern const STRING_VALUE_LIST g_skinCrossoverParamStrings[16];
extern const STRING_VALUE_LIST g_skinGateParamStrings[14];
extern const STRING_VALUE_LIST g_skinRingModParamStrings[11];
extern const STRING_VALUE_LIST g_skinVolumeParamStrings[10];
extern const STRING_VALUE_LIST g_skinNoisegateParamStrings[7];
extern const STRING_VALUE_LIST g_skinControllersParamStrings[112];
extern const STRING_VALUE_LIST g_skinLooperParamStrings[23];
extern const STRING_VALUE_LIST g_skinEqMatchParamStrings[38];
extern const STRING_VALUE_LIST g_skinLayoutParameters[12];
extern const STRING_VALUE_LIST g_skinGlobalParamStrings[64];
extern const STRING_VALUE_LIST g_skinModifierParameters[17];

// Registered with the layout reader before the document is read.
extern const STRING_VALUE_LIST g_skinEffectTypeStrings[43];
extern const STRING_VALUE_LIST g_skinPageLayoutString[31];

namespace XJ5
{
    // Answer of a parameter look-up for a block type that has no name table.
    constexpr int SKIN_PARAMETER_NO_TABLE = 666;

    // The parameter-name table of a block type; nothing for a type without one.
    const STRING_VALUE_LIST* GetSkinParameterTable (unsigned effectType);

    // Parameter id of a name: the type's table first, then the names shared by all blocks
    // (g_skinGlobalParamStrings); -1 when neither holds it; SKIN_PARAMETER_NO_TABLE for a type without a table.
    int GetSkinParameterId (unsigned effectType, const juce::String& name);
} // namespace XJ5
