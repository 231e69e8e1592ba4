#pragma once

#include "device/model/effects/EffectDefinition.h"
#include "device/model/effects/EffectParameterLabels.h"
#include "device/model/effects/EffectValues.h"
#include "device/model/effects/ModifierValues.h"
#include "device/protocol/BackgroundFileWriter.h"
#include "device/protocol/QORUtilities.h"

#include <optional>
#include <utility>

// The in-memory mirror of what the device reports about its blocks: parameter definitions per effect
// type, X and Y values per placed block, block states per scene, the 16 modifiers and the raw modifier
// dumps. It sends nothing: reply handlers and sequencer steps write into it, views read it.
// Pointers it hands out stay valid until the list they point into is cleared.
class EffectManager
{
public:
    static constexpr juce::uint16 firstModifierId = 100;
    static constexpr int modifierCount = 16;
    static constexpr juce::uint16 cacheFormat = 1;

    EffectManager();
    virtual ~EffectManager();

    //==========================================================================
    // Definitions

    // A different version drops every held definition: they belong to the firmware that gave them.
    void SetFirmwareVersion (unsigned major, unsigned minor);
    unsigned GetFirmwareMajor() const { return firmwareMajor; }
    unsigned GetFirmwareMinor() const { return firmwareMinor; }

    bool HasEffectDefitions() const { return ! definitions.isEmpty(); }
    EffectDefinition* GetEffectDefinition (XJ5::EFFECT_TYPE type) const;
    ParameterDefinition* GetParameterDefinition (juce::uint16 effectId, juce::uint16 paramId) const;

    // The parameter-information reply: creates the type's definition and the parameter when missing and
    // copies the info word and the four floats; false when the effect id has no type.
    bool SetParamInfo (juce::uint16 effectId,
                       juce::uint16 paramId,
                       juce::uint32 info,
                       float minimum,
                       float maximum,
                       float multiplier,
                       float fourthValue);

    // The value-texts reply: replaces the parameter's texts; false when the effect id has no type.
    bool SetParamStrings (juce::uint16 effectId, juce::uint16 paramId, const juce::StringArray& texts);

    // Among the parameter's purely numeric texts, the index of the largest value not above x (the later
    // index of equal values); -1 when there is none.
    int FindClosestStringTableEntry (juce::uint16 effectId, juce::uint16 paramId, float x) const;

    //==========================================================================
    // Definitions cache file

    static void GetEffectDefintionFileName (juce::uint8 model, juce::String& name);

    // Replaces the cache file of the model in `folder` with every held definition; the old file stays
    // until the new one is complete. False when the folder or the file cannot be written.
    bool WriteEffectDefinition (const juce::String& folder, juce::uint8 model);
    // The same file written on a thread of its own, so the caller does not wait for the disk; false when
    // the folder cannot be made. A later read or write of a cache file, and the manager's end, wait for it.
    bool WriteEffectDefinitionInBackground (const juce::String& folder, juce::uint8 model);

    // Loads the cache file of the model. Only a complete file of the known format is taken: then the
    // held definitions and the firmware version become the file's. Anything else changes nothing.
    bool ReadEffectDefinition (const juce::String& folder, juce::uint8 model);

    //==========================================================================
    // Values

    // False for effect id 0 and shunts; else the record replaces the block's record of that parameter.
    bool SetParamValue (XJ5::XY_STATE state, const PARAM_VALUE_RECORD& record);
    EffectValues* GetEffectValues (juce::uint16 effectId) const;
    bool GetCurrentValue (juce::uint16 effectId,
                          juce::uint16 paramId,
                          XJ5::XY_STATE state,
                          PARAM_VALUE_RECORD& record) const;

    // Every block's lists become stale and its global-block link unknown.
    void MarkEffectValueForResync();

    bool SetMemBlockAllParams (juce::uint16 effectId, const juce::MemoryBlock& block);
    bool SetGlobalBlockPatch (juce::uint16 effectId, juce::uint8 number);
    bool SetGlobalPatchState (juce::uint16 effectId, juce::uint8 slot, bool used);

    // The display text of the block's type selector in the given set; empty when unknown.
    void GetEffectParameterTypeString (juce::uint16 effectId, XJ5::XY_STATE state, juce::String& text) const;

    //==========================================================================
    // Scenes

    void SetSceneStates (unsigned scene, const std::vector<juce::uint32>& states);
    bool GetSceneStates (unsigned scene, std::vector<juce::uint32>& states) const;
    void ClearScenes() { scenes.clear(); }

    //==========================================================================
    // Modifiers

    ModifierValues* GetModifierById (juce::uint16 modifierId) const;
    // The modifier attached to the parameter (a bypass-mode parameter is addressed as 255).
    ModifierValues* FindModifierByEffect (juce::uint16 effectId, juce::uint16 paramId) const;
    ModifierValues* GetNextUnusedModifier() const;
    void GetAllModifiersForEffectId (juce::uint16 effectId, juce::Array<ModifierValues*>& found) const;
    void ClearAllModifiersForEffectId (juce::uint16 effectId);
    void ClearModifiersTable();
    bool HasModifierAttachedToBypassMode() const;
    bool IsModifierEnabled (juce::uint16 effectId, juce::uint16 paramId) const;

    // Replaces the controller-source names by the rows of the table, up to its end row.
    void SetModifierStringList (const STRING_VALUE_LIST* table);

    // "NN : source" and, for an enabled modifier, " : effect (parameter label)".
    bool
    GetFormattedModifierString (juce::uint16 modifierId, const EffectParameterLabels* labels, juce::String& text) const;

    // The label under which the block's layout shows the parameter, line feeds made spaces.
    bool GetEffectParameterLabel (juce::uint16 effectId,
                                  juce::uint16 paramId,
                                  const EffectParameterLabels* labels,
                                  juce::String& label) const;

    //==========================================================================
    // Modifier dump

    // False for a record that claims more settings than a modifier has.
    bool AddModifierDump (const MODIFIER_RECORD& record);
    bool GetModifierDumpByEffectId (juce::uint16 effectId, std::vector<MODIFIER_RECORD>& records) const;
    void ClearModifierDump() { modifierDump.clear(); }

    //==========================================================================
    // Writes the mirrored values of every block as comma-separated text; false when the file cannot be
    // written completely (an existing file then stays as it was).
    bool ExportUserReadableParameterValues (const EffectParameterLabels* labels, const juce::String& path) const;

private:
    EffectDefinition* GetOrAddEffectDefinition (juce::uint16 effectId);
    EffectValues* GetOrAddEffectValues (juce::uint16 effectId);
    void ReportWarning (const juce::String& title, const juce::String& text) const;
    // The path of the model's cache file in `folder` and the file's content; nothing when the folder cannot
    // be made (reported) or a definition cannot be encoded.
    std::optional<std::pair<juce::String, juce::MemoryBlock>> EncodeEffectDefinition (const juce::String& folder,
                                                                                      juce::uint8 model);

    unsigned firmwareMajor = 0;
    unsigned firmwareMinor = 0;
    juce::uint16 definitionsFormat = cacheFormat;
    juce::OwnedArray<EffectDefinition> definitions;
    juce::OwnedArray<EffectValues> effectValues;
    juce::OwnedArray<ModifierValues> modifiers;
    std::vector<MODIFIER_RECORD> modifierDump;
    std::vector<ModifierCtrlString> sourceNames;
    std::vector<SceneValues> scenes;
    BackgroundFileWriter cacheWriter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectManager)
};
