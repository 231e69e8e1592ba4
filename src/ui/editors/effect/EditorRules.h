#pragma once

#include "device/model/tables/Xj5Utilities.h"

#include <juce_core/juce_core.h>

#include <functional>

// The effect editor's fixed rules that depend on no widget: which parameters follow another, how typed
// and dragged values become device values, which widgets carry the current scene, how the cabinet menu is
// numbered and which cabinet names are worth asking for. Stateless.
class EditorRules
{
public:
    // A stored value of the shown block in its current X/Y state; false when not stored.
    using ValueLookup = std::function<bool (juce::uint16 paramId, juce::uint16& value)>;

    // The parameters whose values change when `paramId` of a block of that type changes (fixed rules only;
    // the widgets' own lock lists are the editor's).
    static juce::Array<juce::uint16>
    DependentParameters (XJ5::EFFECT_TYPE type, juce::uint16 paramId, const ValueLookup& stored);

    // What a parameter change does to the page: nothing, a rebuild with the parameter's widget selected
    // (layout-changing), or a rebuild and a fresh read of the whole block (type-changing).
    enum class PAGE_EFFECT
    {
        none,
        rebuild,
        rebuildAndReread,
    };
    struct PAGE_CHANGE
    {
        PAGE_EFFECT effect = PAGE_EFFECT::none;
        bool selectWidget = false;
    };
    static PAGE_CHANGE PageChangeOf (juce::uint16 effectId, juce::uint16 paramId);

    // A typed number in display units as the device takes it: the amp level from dB, the pitch custom
    // scales one lower, other parameters the index of their closest value text when there is one; then
    // held within the widget's range.
    static float DirectValue (
        XJ5::EFFECT_TYPE type, juce::uint16 paramId, float typed, int closestTextIndex, float minimum, float maximum);
    static double AmpLevelFromDecibels (double decibels);

    // A synth shift value snapped down to whole units of its range; unsnapped when the range is empty.
    static juce::uint16 SnapSynthShift (juce::uint16 value, float minimum, float maximum);
    static bool IsSynthShift (XJ5::EFFECT_TYPE type, juce::uint16 paramId);

    // The parameters drawn in the scene colour for scene 0 to 7 on the named page; the MIDI layout block
    // colours by scene number instead and has no list.
    static juce::Array<juce::uint16> SceneHighlightIds (XJ5::EFFECT_TYPE type, const juce::String& pageName, int scene);

    // The number texts of the cabinet menu: F and U numbers, and the four scratch pads when there are any.
    static juce::StringArray CabinetNumbers (int userStart, int cabinetCount, bool scratchpads);

    // Which cabinet names to ask for after a cabinet block is built.
    struct CABINET_REQUEST
    {
        enum KIND
        {
            nothing,
            one,
            tables,
        } kind = nothing;
        juce::uint16 index = 0;
        bool factory = false, user = false, scratchpad = false;

        bool operator== (const CABINET_REQUEST&) const = default;
    };
    static CABINET_REQUEST CabinetNameRequest (
        juce::uint16 left, bool leftKnown, juce::uint16 right, bool rightKnown, int userStart, int cabinetCount);
};
