/*
 * Answers the editor's questions about single parameters, pages and cabinets from block types and
 * fixed parameter numbers. Each function works from its arguments alone and keeps nothing between
 * calls; stored values come in through the caller's lookup. Input that no rule covers gives an
 * empty list, a default result or the value unchanged.
 */
#include "ui/editors/effect/EditorRules.h"

#include "device/protocol/QORUtilities.h"

#include <cmath>

namespace
{
    constexpr juce::uint16 ampLevel = 21, pitchCustomScale1 = 53, pitchCustomScale2 = 54;
    constexpr juce::uint16 cabinetMode = 12, cabinetLink = 4;
    constexpr juce::uint16 controllersScene1 = 74, controllersScene2 = 82, controllersSwitch1 = 92,
                           controllersSwitch2 = 100, outputMain1 = 8;
    constexpr int scratchpadCount = 4;
} // namespace

juce::Array<juce::uint16>
EditorRules::DependentParameters (XJ5::EFFECT_TYPE type, juce::uint16 paramId, const ValueLookup& stored)
{
    if (type == XJ5::EFFECT_TYPE_AMP)
    {
        if (paramId == 69)
            return { 48 };
        if (paramId == 68)
            return { 95, 88 };
    }
    else if (type == XJ5::EFFECT_TYPE_CAB)
    {
        // Linked stereo cabinets move together: each of the four selections follows the other three.
        juce::uint16 mode = 0, link = 0;
        // An empty lookup or a value that is not stored counts as unlinked, and the link is looked
        // up only once the mode is 2 or 3. When linked, a change of parameter 1 returns 0, 2 and
        // 3.
        const bool linked = stored != nullptr && stored (cabinetMode, mode) && (mode == 2 || mode == 3)
                            && stored (cabinetLink, link) && link == 1;
        if (linked && paramId <= 3)
        {
            juce::Array<juce::uint16> others;
            for (juce::uint16 id = 0; id <= 3; ++id)
                if (id != paramId)
                    others.add (id);
            return others;
        }
    }
    else if (type == XJ5::EFFECT_TYPE_DELAY)
    {
        // Parameters 3, 4 and 6 of a delay depend on one another, so a change of one returns the
        // other two.
        if (paramId == 3)
            return { 4, 6 };
        if (paramId == 4)
            return { 3, 6 };
        if (paramId == 6)
            return { 3, 4 };
    }
    else if (type == XJ5::EFFECT_TYPE_PITCH && paramId == 83)
    {
        return { 6 };
    }
    return {};
}

EditorRules::PAGE_CHANGE EditorRules::PageChangeOf (juce::uint16 effectId, juce::uint16 paramId)
{
    const auto type = XJ5::GetEffectType (effectId);
    const bool layoutChanging =
        (type == XJ5::EFFECT_TYPE_AMP && paramId == 92) || (type == XJ5::EFFECT_TYPE_REVERB && paramId == 43)
        || (type == XJ5::EFFECT_TYPE_PHASER && paramId == 17) || (type == XJ5::EFFECT_TYPE_DRIVE && paramId == 10);
    if (layoutChanging)
        return { PAGE_EFFECT::rebuild, true };

    // Delay blocks are settled entirely here and never reach the general type check below. Unlike
    // that check, their parameters 0 and 1 keep the widget selected after the rebuild.
    if (type == XJ5::EFFECT_TYPE_DELAY)
    {
        if (paramId == 0 || paramId == 1)
            return { PAGE_EFFECT::rebuildAndReread, true };
        return {};
    }

    if (XJ5::GetEffectTypeParameter (effectId) == (int) paramId)
        return { PAGE_EFFECT::rebuildAndReread, false };
    return {};
}

double EditorRules::AmpLevelFromDecibels (double decibels)
{
    // Decibels become an amplitude ratio, then a position on a logarithmic scale. For 0 dB, 0.25 /
    // 0.0127 + 1 is about 20.69, its log10 about 1.316, and the result about 69.2. Adding 1 keeps
    // the logarithm above zero, so very low levels approach 0.
    return std::log10 (std::pow (10.0, decibels / 20.0) * 0.25 / 0.0127 + 1.0) / 1.9 * 100.0;
}

float EditorRules::DirectValue (
    XJ5::EFFECT_TYPE type, juce::uint16 paramId, float typed, int closestTextIndex, float minimum, float maximum)
{
    double value = typed;
    // The two conversions take precedence over the closest text. For the pitch scales a typed 3
    // becomes 2, while 0 and negative numbers stay as typed.
    if (type == XJ5::EFFECT_TYPE_AMP && paramId == ampLevel)
        value = AmpLevelFromDecibels (value);
    else if (type == XJ5::EFFECT_TYPE_PITCH && (paramId == pitchCustomScale1 || paramId == pitchCustomScale2))
        value = value > 0.0 ? value - 1.0 : value;
    else if (closestTextIndex != -1)
        value = closestTextIndex;

    // A range the definition left open (both ends 0) holds nothing back.
    if (! std::isfinite (value))
        value = minimum;
    // A NaN would pass through jlimit unchanged because its comparisons are all false, so it has
    // been replaced by the minimum beforehand.
    if (minimum < maximum)
        value = juce::jlimit ((double) minimum, (double) maximum, value);
    return (float) value;
}

bool EditorRules::IsSynthShift (XJ5::EFFECT_TYPE type, juce::uint16 paramId)
{
    return type == XJ5::EFFECT_TYPE_SYNTH && (paramId == 3 || paramId == 14 || paramId == 32);
}

juce::uint16 EditorRules::SnapSynthShift (juce::uint16 value, float minimum, float maximum)
{
    const double range = (double) maximum - (double) minimum;
    // Written as a negation so that a NaN range is also returned unsnapped, along with an empty or
    // reversed one.
    if (! (range > 0.0))
        return value;

    // The range is spread over 65534 device steps. With -12 to 12 a unit is about 2730.58, so
    // 40000 falls in unit 14 and becomes 38228.
    const double step = 65534.0 / range;
    const double snapped = std::trunc (std::trunc (value / step) * step);
    return (juce::uint16) juce::jlimit (0.0, 65535.0, snapped);
}

juce::Array<juce::uint16>
EditorRules::SceneHighlightIds (XJ5::EFFECT_TYPE type, const juce::String& pageName, int scene)
{
    if (scene < 0 || scene > 7)
        return {};

    // The scene is an offset into runs of consecutive parameters: scene 3 gives 77 and 85 on the
    // "Scene" page, and 11 for an output mixer.
    const auto s = (juce::uint16) scene;
    if (type == XJ5::EFFECT_TYPE_CONTROLLERS)
    {
        if (pageName == "Scene")
            return { (juce::uint16) (controllersScene1 + s), (juce::uint16) (controllersScene2 + s) };
        if (pageName == "Ctrl Switch")
            return { (juce::uint16) (controllersSwitch1 + s), (juce::uint16) (controllersSwitch2 + s) };
        return {};
    }

    if ((type == XJ5::EFFECT_TYPE_FX_LOOP || type == XJ5::EFFECT_TYPE_OUTPUT_MIXER) && pageName == "Scenes")
        return { (juce::uint16) (outputMain1 + s) };
    return {};
}

juce::StringArray EditorRules::CabinetNumbers (int userStart, int cabinetCount, bool scratchpads)
{
    // The order follows the cabinet index: those below userStart, then the user ones numbered from
    // 1 again, then the scratch pads.
    juce::StringArray numbers;
    CreateFormattedNumberArray (1, userStart, "F", "  ", true, numbers);
    CreateFormattedNumberArray (1, cabinetCount - userStart, "U", "  ", true, numbers);
    if (scratchpads)
        for (int i = 1; i <= scratchpadCount; ++i)
            numbers.add ("S00" + juce::String (i) + "  ");
    return numbers;
}

EditorRules::CABINET_REQUEST EditorRules::CabinetNameRequest (
    juce::uint16 left, bool leftKnown, juce::uint16 right, bool rightKnown, int userStart, int cabinetCount)
{
    CABINET_REQUEST request;
    if (leftKnown && rightKnown)
        return request;

    // Exactly one name is missing, so only that cabinet is asked for.
    if (leftKnown != rightKnown)
    {
        request.kind = CABINET_REQUEST::one;
        request.index = leftKnown ? right : left;
        return request;
    }

    // Both names are missing but belong to the same cabinet, so one request serves both sides.
    if (left == right)
    {
        request.kind = CABINET_REQUEST::one;
        request.index = left;
        return request;
    }

    request.kind = CABINET_REQUEST::tables;
    // Two different cabinets are unknown, so the whole table holding each is requested. With
    // userStart 10 and cabinetCount 30, indexes 4 and 12 set factory and user; an index of 30 or
    // more sets scratchpad.
    for (const int index : { (int) left, (int) right })
    {
        if (index < userStart)
            request.factory = true;
        else if (index < cabinetCount)
            request.user = true;
        else
            request.scratchpad = true;
    }
    return request;
}
