/*
 * Turns one XML element of the layout description into an EditorControl for the XJ5. Name tables
 * translate widget types, looper events and label styles into numbers, while parameter names are
 * resolved for the effect type being read. An element with no usable type, or a non-spacer without
 * a parameter, yields null; most other bad attributes are dropped or replaced by a default, and
 * the control is still made.
 */
#include "device/model/layouts/Xj5EffectLayoutManager.h"

#include "device/model/tables/Xj5LayoutNames.h"
#include "device/model/tables/Xj5Utilities.h"

// Keeps the base class's "no table" value equal to the one the XJ5 lookup uses, since
// GetParameterForEffectType passes the lookup's result on unchanged.
static_assert (EffectLayoutManager::NO_PARAMETER_TABLE == XJ5::SKIN_PARAMETER_NO_TABLE);

// The -1 entry ends the list and is also the result for an unknown name. The size counts it and is
// repeated in the header, so a new entry changes both.
const STRING_VALUE_LIST g_skinEffectControlStrings[19] = {
    { EDITOR_WIDGET_SPACER, "spacer" },
    { EDITOR_WIDGET_KNOB, "knob" },
    { EDITOR_WIDGET_KNOB_READONLY, "knob-readonly" },
    { EDITOR_WIDGET_TOGGLE, "toggle" },
    { EDITOR_WIDGET_TOGGLE_SINGLE_LINE, "toggleSingleLine" },
    { EDITOR_WIDGET_REVERSE_TOGGLE, "reversetoggle" },
    { EDITOR_WIDGET_PUSH_BUTTON, "pushButton" },
    { EDITOR_WIDGET_SLIDER, "slider" },
    { EDITOR_WIDGET_DROPDOWN, "dropdown" },
    { EDITOR_WIDGET_DROPDOWN_SMALL, "dropdownsmall" },
    { EDITOR_WIDGET_DROPDOWN_LARGE, "dropdownlarge" },
    { EDITOR_WIDGET_DROPDOWN_HUGE, "dropdownhuge" },
    { EDITOR_WIDGET_METER, "meter" },
    { EDITOR_WIDGET_LABEL_READONLY, "labelReadOnly" },
    { EDITOR_WIDGET_SEQUENCER_SLIDER, "sequencer_slider" },
    { EDITOR_WIDGET_SEQUENCER_READOUT, "sequencer_readout" },
    { EDITOR_WIDGET_BISTATE_SLIDER, "bistate_slider" },
    { EDITOR_WIDGET_TRISTATE_SLIDER, "tristate_slider" },
    { -1, "" },
};

const STRING_VALUE_LIST g_skinLooperControllerStrings[8] = {
    { 28, "LOOPER_RECORD" }, { 29, "LOOPER_PLAY" },    { 30, "LOOPER_ONCE" },       { 31, "LOOPER_DUB" },
    { 121, "LOOPER_UNDO" },  { 32, "LOOPER_REVERSE" }, { 120, "LOOPER_HALFSPEED" }, { -1, "" },
};

const STRING_VALUE_LIST g_skinLabelStyleStrings[5] = {
    { EDITOR_LABEL_ABOVE, "labelAbove" },
    { EDITOR_LABEL_BELOW_STD, "labelBelowStd" },
    { EDITOR_LABEL_BELOW_NO_SPACING, "labelBelowNoSpacing" },
    { EDITOR_LABEL_LEFT, "labelLeft" },
    { -1, "" },
};

JUCE_IMPLEMENT_SINGLETON (Xj5EffectLayoutManager)

Xj5EffectLayoutManager::~Xj5EffectLayoutManager()
{
    // JUCE clears the shared pointer only if it refers to this object, so destroying a separately
    // constructed manager leaves the singleton alone.
    clearSingletonInstance();
}

int Xj5EffectLayoutManager::GetEffectType (juce::uint16 effectId)
{
    return XJ5::GetEffectType (effectId);
}

int Xj5EffectLayoutManager::GetParameterForEffectType (unsigned effectType, const juce::String& parameterName)
{
    return XJ5::GetSkinParameterId (effectType, parameterName);
}

EditorControl* Xj5EffectLayoutManager::Layout_ReadEditorControl (unsigned effectType, juce::XmlElement* element)
{
    if (element == nullptr)
        return nullptr;

    auto control = std::make_unique<EditorControl>();
    control->label = element->getStringAttribute ("name");

    const auto typeName = element->getStringAttribute ("type");
    const int widgetType = typeName.isEmpty() ? -1 : GetValueByString (g_skinEffectControlStrings, typeName);
    // The field is clamped to 0, while the local variable keeps -1 for an absent or unknown type
    // so that the check further down can still refuse it.
    control->widgetType = juce::jmax (0, widgetType);

    if (control->widgetType != EDITOR_WIDGET_SPACER)
    {
        juce::uint16 id = 0;
        if (ResolveParameterName (effectType, element->getStringAttribute ("parameterName"), id))
        {
            control->parameterBound = true;
            control->parameterId = id;
        }

        // The modifier is bound separately and does not count as the control's parameter.
        if (ResolveParameterName (effectType, element->getStringAttribute ("modifierName"), id))
        {
            control->modifierParameterBound = true;
            control->modifierParameterId = id;
        }

        const auto controllerName = element->getStringAttribute ("controllerName");
        if (controllerName.isNotEmpty())
        {
            // A controller name that resolves replaces the parameter bound from "parameterName";
            // one that does not resolve leaves it in place.
            if (ResolveParameterName (effectType, controllerName, id))
            {
                control->parameterBound = true;
                control->parameterId = id;
            }

            // Looper controls can carry an event number as well: "LOOPER_PLAY" gives 29. The event
            // alone does not keep the control, which still needs a bound parameter below.
            if (effectType == XJ5::EFFECT_TYPE_LOOPER)
            {
                const int event = GetValueByString (g_skinLooperControllerStrings, controllerName);
                if (event != -1)
                {
                    control->controllerBound = true;
                    control->controllerEventNumber = static_cast<juce::uint16> (event);
                }
            }
        }

        if (! control->parameterBound)
            return nullptr;
    }

    // Refuses absent and unknown types, still -1 here, and a type whose value is 0. The unique_ptr
    // frees the half-built control on this and the other early returns.
    if (widgetType <= 0)
        return nullptr;

    control->offsetX = element->getIntAttribute ("offsetX");
    control->offsetY = element->getIntAttribute ("offsetY");

    const auto exact = element->getStringAttribute ("positionExact");
    if (exact.isNotEmpty())
    {
        control->exactPosition = true;
        // "12,40" places the control at x = 12, y = 40.
        LayoutVersionCondition::ReadNumberPair (exact, control->x, control->y);
    }

    // Tested for presence because an absent attribute would read as 0, which is an accepted scene
    // number. A number outside 0 to 8 leaves the control unbound.
    if (element->hasAttribute ("sceneNum"))
    {
        const int scene = element->getIntAttribute ("sceneNum");
        if (scene >= 0 && scene <= 8)
        {
            control->sceneBound = true;
            control->sceneNumber = static_cast<juce::uint16> (scene);
        }
    }

    control->version.Read (*element);

    if (element->hasAttribute ("col"))
        control->column = element->getIntAttribute ("col");

    juce::uint16 controllingId = 0;
    // The values and texts are read only when the controlling parameter resolves, as they mean
    // nothing without it.
    if (ResolveParameterName (effectType, element->getStringAttribute ("controllingParamName"), controllingId))
    {
        control->controllingParameterBound = true;
        control->controllingParameterId = controllingId;

        juce::StringArray values;
        // "1, 3,70000" yields 1 and 3. Empty tokens are skipped because they would otherwise read
        // as 0.
        values.addTokens (element->getStringAttribute ("controllingParamValue"), ",", {});
        for (auto& value : values)
        {
            const auto trimmed = value.trim();
            const int number = trimmed.getIntValue();
            // A value no parameter can take is a fault of the document; it can never match, so drop it.
            if (trimmed.isNotEmpty() && number >= 0 && number <= 0xFFFF)
                control->controllingValues.add (static_cast<juce::uint16> (number));
        }

        control->controllingTexts.addTokens (element->getStringAttribute ("controllingParamStrValue"), ",", {});
        control->controllingTexts.removeEmptyStrings();
    }

    juce::StringArray lockNames;
    lockNames.addTokens (element->getStringAttribute ("lock"), ",", {});
    for (auto& lockName : lockNames)
    {
        juce::uint16 lockId = 0;
        // Lock names that do not resolve for this effect type are skipped without affecting the
        // rest.
        if (ResolveParameterName (effectType, lockName.trim(), lockId))
            control->locks.add (lockId);
    }

    const int labelStyle = GetValueByString (g_skinLabelStyleStrings, element->getStringAttribute ("labelStyle"));
    control->labelStyle = labelStyle != -1 ? labelStyle : EDITOR_LABEL_BELOW_STD;
    control->labelWidth = element->getIntAttribute ("labelWidth");

    // Ownership passes to the caller.
    return control.release();
}
