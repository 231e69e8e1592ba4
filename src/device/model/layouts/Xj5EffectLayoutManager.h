#pragma once

#include "device/model/layouts/EffectLayoutManager.h"
#include "device/protocol/QORUtilities.h"

// Widget-type names of the layout description.
extern const STRING_VALUE_LIST g_skinEffectControlStrings[19];

// Controller event numbers of the looper's controls.
extern const STRING_VALUE_LIST g_skinLooperControllerStrings[8];

// Label placements by name.
extern const STRING_VALUE_LIST g_skinLabelStyleStrings[5];

// The XJ5's layout reader: effect types, parameter names and editor controls of the XJ5. Process-wide
// singleton; tests construct their own.
class Xj5EffectLayoutManager : public EffectLayoutManager
{
public:
    Xj5EffectLayoutManager() = default;
    ~Xj5EffectLayoutManager() override;

    int GetEffectType (juce::uint16 effectId) override;
    int GetParameterForEffectType (unsigned effectType, const juce::String& parameterName) override;
    EditorControl* Layout_ReadEditorControl (unsigned effectType, juce::XmlElement* element) override;

    JUCE_DECLARE_SINGLETON (Xj5EffectLayoutManager, true)
};
