#pragma once

#include <juce_core/juce_core.h>

// One placed block's state bit in a scene: X/Y (1 = X set) or bypass (1 = bypassed).
struct SCENE_CLIPBOARD_DATA
{
    juce::uint16 effectId = 0;
    juce::uint8 state = 0;
};

// One scene-specific value; displayedValue is the display text read as a number.
struct SCENE_CLIPBOARD_VALUE
{
    bool valid = false;
    float displayedValue = 0.0f;
    juce::uint16 value = 0;
};

// What each value slot holds for scene s.
enum SCENE_CLIPBOARD_SLOT
{
    SCENE_SLOT_OUTPUT_LEVEL = 0, // the output block (ID_OUT1), its scene output parameter
    SCENE_SLOT_UNUSED = 1,
    SCENE_SLOT_LOOP_LEVEL = 2,      // effects-loop block 136, its scene output parameter
    SCENE_SLOT_CONTROLLER1 = 3,     // Controllers parameter 74 + s
    SCENE_SLOT_CONTROLLER2 = 4,     // Controllers parameter 82 + s
    SCENE_SLOT_CONTROL_SWITCH1 = 5, // Controllers parameter 92 + s
    SCENE_SLOT_CONTROL_SWITCH2 = 6, // Controllers parameter 100 + s
    SCENE_SLOT_COUNT = 7,
};

// One scene of the current preset, copied for paste, swap or apply.
class SceneClipboard
{
public:
    // The part the sequencer copies as a whole; the two arrays are copied element by element.
    struct FIXED_PART
    {
        juce::int32 scene = -1; // -1 = empty
        juce::uint16 returnScene = 0;
        juce::uint16 partnerScene = 0;
        SCENE_CLIPBOARD_VALUE values[SCENE_SLOT_COUNT];
    };

    SceneClipboard();

    void Init();

    FIXED_PART fixed;
    juce::Array<SCENE_CLIPBOARD_DATA> xyStates;
    juce::Array<SCENE_CLIPBOARD_DATA> bypassStates;
};
