#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the user did with a parameter control, as its owner reads it back with getChangeCode.
enum PARAM_CHANGE_CODE : juce::int32
{
    PARAM_CHANGE_NONE = 0, // also a typed entry cancelled with Escape
    PARAM_CHANGE_SELECTED = 1,
    PARAM_CHANGE_PRESSED = 2,
    PARAM_CHANGE_MODIFIER_REQUESTED = 3,
    PARAM_CHANGE_VALUE_CHANGED = 4,
    PARAM_CHANGE_STEP_UP_0 = 5, // step up, granularity 0
    PARAM_CHANGE_STEP_UP_1 = 6, // step up, granularity 1
    PARAM_CHANGE_STEP_DOWN_0 = 7,
    PARAM_CHANGE_STEP_DOWN_1 = 8,
    PARAM_CHANGE_RESET_TO_DEFAULT = 9,
    PARAM_CHANGE_VALUE_TYPED = 10,
    PARAM_CHANGE_SECONDARY_VALUE = 11,
};

// The parameter type of the device's definition; only the stepped type changes a control's behaviour.
enum PARAM_TYPE : juce::int32
{
    PARAM_TYPE_CONTINUOUS = 0,
    PARAM_TYPE_STEPPED = 1,
};

// Units shown after a readout's value; the texts are g_paramUnitsStrings.
enum PARAM_UNITS : juce::int32
{
    PARAM_UNITS_NONE = 0,
    PARAM_UNITS_DB = 1,
    PARAM_UNITS_HZ = 2,
    PARAM_UNITS_SEC = 3,
    PARAM_UNITS_MS = 4,
    PARAM_UNITS_PERCENT = 5,
    PARAM_UNITS_DEG = 6,
    PARAM_UNITS_CENTS = 7,
    PARAM_UNITS_PF = 8,
};

// The step size a step code asks for; the owner picks it per parameter type.
enum CONTROL_GRANULARITY : juce::int32
{
    CONTROL_GRANULARITY_0 = 0,
    CONTROL_GRANULARITY_1 = 1,
};

// The binding of a control to one device parameter, and what the control publishes: one change code
// (with a value) stored under a lock and announced by a change message. Every parameter control derives
// from it. Message thread only, apart from the lock-guarded code.
//
// Modifier keys: "Cmd" is the framework's command modifier, which is Ctrl on Linux, so there Ctrl alone
// swaps the step size; a plain-Ctrl meaning has no separate form.
class QOREffectParam : public virtual juce::ChangeBroadcaster
{
public:
    // One key combination of Shift, Cmd and Alt; Ctrl is read only as Cmd.
    struct KEY_COMBINATION
    {
        bool shift;
        bool command;
        bool alt;

        bool Matches (const juce::ModifierKeys& keys) const;
    };

    static constexpr juce::uint16 noParameter = 0xFFFF;
    static constexpr juce::uint16 continuousMaximum = 65534;

    QOREffectParam() = default;
    ~QOREffectParam() override = default;

    //==============================================================================
    // Binding
    void SetEffectId (juce::uint16 id) { m_effectId = id; }
    juce::uint16 GetEffectId() const { return m_effectId; }
    void SetParameterId (juce::uint16 id) { m_parameterId = id; }
    juce::uint16 GetParameterId() const { return m_parameterId; }
    void SetModifierParameterId (juce::uint16 id) { m_modifierParameterId = id; }
    juce::uint16 GetModifierParameterId() const { return m_modifierParameterId; }
    void SetParameterType (PARAM_TYPE type) { m_parameterType = type; }
    PARAM_TYPE GetParameterType() const { return m_parameterType; }
    void SetControlGranularity (CONTROL_GRANULARITY granularity) { m_granularity = granularity; }
    CONTROL_GRANULARITY GetControlGranularity() const { return m_granularity; }
    void UpdateDisplayOnly (bool displayOnly) { m_displayOnly = displayOnly; }
    bool IsDisplayOnly() const { return m_displayOnly; }

    void SetControllerEventNumber (juce::uint16 number);
    bool GetControllerEventNumber (juce::uint16& number) const;
    void SetSceneNumber (juce::uint16 number);
    bool GetSceneNumber (juce::uint16& number) const;

    // Each calls its change operation only when the stored value changes.
    void SetModifierState (bool active);
    bool GetModifierState() const { return m_modifierActive; }
    void SetHasModifier (bool hasModifier);
    bool GetHasModifier() const { return m_hasModifier; }
    void SetUnits (PARAM_UNITS units);
    PARAM_UNITS GetUnits() const { return m_units; }
    const juce::String& GetUnitsText() const { return m_unitsText; }
    void ReverseMouseScrollAction (bool reverse);
    bool IsMouseScrollReversed() const { return m_reverseWheel; }

    // Always calls MinMaxChanged.
    void SetMinMaxValue (float minimum, float maximum, bool clamp);
    void GetMinMaxValue (float& minimum, float& maximum) const;
    bool GetClampTypedEntry() const { return m_clampTypedEntry; }

    void AddParameterLock (juce::uint16 id);
    bool ContainsParameterLock (juce::uint16 id) const;

    float GetEnabledAlpha() const { return m_enabledAlpha; }
    float GetDisabledAlpha() const { return m_disabledAlpha; }

    //==============================================================================
    // Change codes
    void broadcastChangeCode (PARAM_CHANGE_CODE code, bool synchronous, unsigned int value);
    // The last code published; reading does not clear it.
    PARAM_CHANGE_CODE getChangeCode() const;
    unsigned int getChangeValue() const;

    //==============================================================================
    // Modifier keys, read from the keyboard state at the time of the call, not from the event being handled.
    bool IsAlternateMode() const;
    bool IsSwapGranularityMode() const;
    bool IsSetToDefaultMode() const;

    // The code of one step; the keys argument is not consulted, the keyboard state is.
    PARAM_CHANGE_CODE GetStepChangeBroadcastCode (bool up, const juce::ModifierKeys& keys) const;

    // Whether a mouse press or release with these buttons counts for a control that takes the left and/or the
    // right button: a control that takes both counts any button, otherwise only the button it takes.
    static bool CountsMouseButtons (bool left, bool right, const juce::ModifierKeys& mods);

    // The step code for `granularity`, with the step size swapped when `swapGranularity`.
    static PARAM_CHANGE_CODE StepCode (CONTROL_GRANULARITY granularity, bool up, bool swapGranularity);

    // The control's fraction (0 to 1) of a device display position (0 to 127; 128 and above are full).
    static float FractionFromPosition (juce::uint16 position);

    // A press that asks for the modifier of a control that has one: the platform's context click (the
    // right button; on the Mac also Ctrl, which is not Cmd there). Ctrl keeps its Cmd meaning elsewhere.
    static bool IsModifierRequestClick (const juce::ModifierKeys& mods);
    // The key that asks for the modifier: M or m without Cmd.
    static bool IsModifierRequestKey (const juce::KeyPress& key);

    // The raw device value of a control at `fraction` (0 to 1): for a stepped range a whole step counted
    // from the minimum when it is negative, else the value itself, never beyond the range; otherwise the
    // fraction of the continuous range 0 to 65534.
    static juce::uint16 ValueFromFraction (PARAM_TYPE type, float minimum, float maximum, float fraction);

    //==============================================================================
    // What the owner calls on a control.
    virtual void GetSelectedString (juce::String& text) { text = {}; }
    virtual void HideReadoutEditor() {}
    virtual bool IsReadoutEditing() { return false; }
    virtual juce::uint16 GetValue() = 0;
    virtual juce::uint16 GetSecondaryValue() = 0;
    virtual float GetValueDirect() = 0;
    virtual void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) = 0;
    virtual void SetSecondaryValue (juce::uint16) {}
    virtual void ModifierStateChanged() = 0;
    virtual void UnitsChanged() = 0;
    virtual void MinMaxChanged() = 0;
    virtual void HasModifierChanged() = 0;
    virtual void MouseScrollingChanged() = 0;

protected:
    // Sets the units text without touching the code; for units that the table does not know.
    void SetUnitsText (const juce::String& text) { m_unitsText = text; }

private:
    const KEY_COMBINATION m_alternateKeys { false, false, true };
    const KEY_COMBINATION m_swapGranularityKeys { false, true, false };
    const KEY_COMBINATION m_setToDefaultKeys { false, false, false };

    PARAM_CHANGE_CODE m_changeCode = PARAM_CHANGE_NONE;
    unsigned int m_changeValue = 0;
    juce::CriticalSection m_changeLock;

    juce::uint16 m_effectId = 0;
    juce::uint16 m_parameterId = noParameter;
    PARAM_TYPE m_parameterType = PARAM_TYPE_CONTINUOUS;
    juce::uint16 m_modifierParameterId = noParameter;
    bool m_hasModifier = false;
    bool m_modifierActive = false;
    bool m_hasControllerEvent = false;
    juce::uint16 m_controllerEvent = 0;
    bool m_hasScene = false;
    juce::uint16 m_scene = 0;
    juce::String m_unitsText;
    PARAM_UNITS m_units = PARAM_UNITS_NONE;
    bool m_clampTypedEntry = false;
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    juce::Array<juce::uint16> m_parameterLocks;
    float m_enabledAlpha = 1.0f;
    float m_disabledAlpha = 0.6f;
    bool m_reverseWheel = false;
    CONTROL_GRANULARITY m_granularity = CONTROL_GRANULARITY_0;
    bool m_displayOnly = false;

    JUCE_DECLARE_NON_COPYABLE (QOREffectParam)
};
