#pragma once

#include "device/model/layouts/EffectLayout.h"
#include "device/model/layouts/PageLayout.h"

#include <string>
#include <utility>

// A parameter that shows a modifier indicator.
struct ModifierAssignment
{
    juce::uint32 effectType = 0;
    juce::uint16 parameterId = 0;
    bool show = true;
};

// Reads the effect-page layout description once at start-up into layouts per block type, and keeps the
// page-layout geometry the effect editor adds from the skin. The device-bound subclass resolves effect
// types, parameter names and single controls.
class EffectLayoutManager
{
public:
    using NameTable = juce::Array<std::pair<std::string, int>>;

    // What GetParameterForEffectType answers for a block type without parameter names; never an identifier.
    static constexpr int NO_PARAMETER_TABLE = 666;

    EffectLayoutManager() = default;
    virtual ~EffectLayoutManager();

    virtual int GetEffectType (juce::uint16 effectId) = 0;
    virtual int GetParameterForEffectType (unsigned effectType, const juce::String& parameterName) = 0;
    virtual EditorControl* Layout_ReadEditorControl (unsigned effectType, juce::XmlElement* element) = 0;

    // Name tables; all three are complete before InitializeEffectLayouts. The first match wins.
    void EffectLayouts_AddEffectType (const char* name, int value);
    void EffectLayouts_AddEffectId (const char* name, int value);
    void EffectLayouts_AddPageLayout (const char* name, int value);
    static int FindValueByString (const NameTable& table, const juce::String& name);

    // Builds the layouts from the document's root. Fails, with the reason, for a document without the
    // elements it must have; what it read up to then stays.
    juce::Result InitializeEffectLayouts (juce::XmlElement* root);

    EffectLayout* GetEffectLayout (unsigned effectType) const;
    PageLayout* GetPageLayout (unsigned id) const;
    bool AddEffectLayout (EffectLayout* layout); // takes ownership when true
    bool AddPageLayout (PageLayout* layout);     // takes ownership when true

    EffectVariant* GetEffectVariant (juce::uint16 effectId, const juce::String& name);

    void SetParameterShowModifier (unsigned effectType, juce::uint16 paramId, bool show);
    bool GetParameterShowModifier (unsigned effectType, juce::uint16 paramId) const;

    void DeletePageLayouts();
    void DeleteEffectLayouts();

protected:
    // Resolves a parameter name to an identifier; false for unknown names and for types without names.
    bool ResolveParameterName (unsigned effectType, const juce::String& name, juce::uint16& id);

    NameTable effectTypeNames;
    NameTable effectIdNames;
    NameTable pageLayoutNames;

private:
    EffectLayout* ReadEffectLayout (juce::XmlElement& element);
    EffectVariant* ReadEffectVariant (unsigned effectType, juce::XmlElement& element);
    EffectPage* ReadEffectPage (unsigned effectType, juce::XmlElement& element);
    void ReadControls (unsigned effectType, juce::XmlElement& element, int row, juce::OwnedArray<EditorControl>& out);
    void Layout_ReadModifierAssignment (juce::XmlElement& element);

    juce::OwnedArray<PageLayout> pageLayouts;
    juce::OwnedArray<EffectLayout> effectLayouts;
    juce::Array<ModifierAssignment> modifierAssignments;

    JUCE_DECLARE_NON_COPYABLE (EffectLayoutManager)
};
