/*
 * Describes one widget of an effect page as plain data, together with the widget kinds and label
 * placements it can name. The layout manager takes controls from its subclass and completes their
 * row, column and horizontal offset, so the defaults of those fields also serve as marks for "not
 * given". The two methods answer questions about the version condition and the controlling values.
 */
#pragma once

#include "device/model/layouts/LayoutVersionCondition.h"

// Widget kinds of the layout description (g_skinEffectControlStrings).
enum EDITOR_WIDGET_TYPE : juce::int32
{
    EDITOR_WIDGET_NONE = 0,
    EDITOR_WIDGET_SPACER = 1,
    EDITOR_WIDGET_KNOB = 2,
    EDITOR_WIDGET_KNOB_READONLY = 3,
    EDITOR_WIDGET_TOGGLE = 4,
    EDITOR_WIDGET_TOGGLE_SINGLE_LINE = 5,
    EDITOR_WIDGET_REVERSE_TOGGLE = 6,
    EDITOR_WIDGET_PUSH_BUTTON = 7,
    EDITOR_WIDGET_SLIDER = 8,
    EDITOR_WIDGET_DROPDOWN = 9,
    EDITOR_WIDGET_DROPDOWN_SMALL = 10,
    EDITOR_WIDGET_DROPDOWN_LARGE = 11,
    EDITOR_WIDGET_DROPDOWN_HUGE = 12,
    EDITOR_WIDGET_METER = 13,
    EDITOR_WIDGET_LABEL_READONLY = 14,
    EDITOR_WIDGET_SEQUENCER_SLIDER = 15,
    EDITOR_WIDGET_SEQUENCER_READOUT = 16,
    EDITOR_WIDGET_BISTATE_SLIDER = 17,
    EDITOR_WIDGET_TRISTATE_SLIDER = 18,
};

// Placement of a control's label.
enum EDITOR_LABEL_STYLE : juce::int32
{
    EDITOR_LABEL_ABOVE = 1,
    EDITOR_LABEL_BELOW_STD = 2,
    EDITOR_LABEL_BELOW_NO_SPACING = 3,
    EDITOR_LABEL_LEFT = 4,
};

// One parameter widget of an effect page: what it edits, where it sits and when it shows.
class EditorControl
{
public:
    bool IsVersionAcceptable (unsigned major, unsigned minor) const;
    bool ContainsControllingParamValue (juce::uint16 value) const;

    juce::String label;
    // The flag is needed because 0 is accepted as a parameter identifier and so cannot mean
    // "none".
    bool parameterBound = false;
    juce::uint16 parameterId = 0;
    bool modifierParameterBound = false;
    juce::uint16 modifierParameterId = 0;
    bool controllerBound = false;
    juce::uint16 controllerEventNumber = 0;
    bool sceneBound = false;
    juce::uint16 sceneNumber = 0;
    juce::int32 widgetType = EDITOR_WIDGET_NONE;
    // -1 means no row or column of its own; EffectLayoutManager::ReadControls then fills it in.
    juce::int32 row = -1;
    juce::int32 column = -1;
    // 0 takes over the last non-zero offset met earlier in the same ReadControls call.
    juce::int32 offsetX = 0;
    juce::int32 offsetY = 0;
    bool exactPosition = false;
    juce::int32 x = 0;
    juce::int32 y = 0;
    LayoutVersionCondition version;
    juce::int32 labelStyle = EDITOR_LABEL_BELOW_STD;
    juce::int32 labelWidth = 0;
    // While false, ContainsControllingParamValue answers false whatever controllingValues holds.
    bool controllingParameterBound = false;
    juce::uint16 controllingParameterId = 0;
    juce::StringArray controllingTexts;
    juce::Array<juce::uint16> controllingValues;
    juce::Array<juce::uint16> locks; // parameters whose non-zero value disables the control
};
