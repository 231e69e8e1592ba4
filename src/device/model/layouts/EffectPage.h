#pragma once

#include "device/model/layouts/EditorControl.h"

// One page of a block's editor: its skin layout, filters and controls.
class EffectPage
{
public:
    bool IsVersionAcceptable (unsigned major, unsigned minor) const;

    // An empty filter accepts every block type; otherwise the type text must contain it, ignoring case.
    bool IsTypeAcceptable (const juce::String& typeText) const;

    juce::String name;
    juce::int32 pageLayoutId = 0;
    juce::String typeFilter;
    juce::uint16 effectId = 0;
    juce::uint16 graphIndex = 0;
    juce::OwnedArray<EditorControl> pageControls;
    juce::OwnedArray<EditorControl> parameterControls;
    juce::OwnedArray<EditorControl> mixerControls;
    LayoutVersionCondition version;
};
