#pragma once

#include "RawEffect.h"
#include "RawModifier.h"

#include "device/model/grid/QORGrid.h"
#include "device/model/snapshots/SceneClipboard.h"

#include <memory>
#include <vector>

// A preset described by its content rather than by the device's dump: the routing grid, each block's X and
// Y values and scene states, and the modifiers. Because blocks and parameters are named by identifier, it
// can be carried to another slot or firmware value by value. Its file form (".dat") is one little-endian
// record with a 7-bit XOR checksum per block and one over the whole record.
class RawPreset
{
public:
    juce::uint16 format = 1;
    juce::uint16 deviceModel = 0;
    juce::uint8 firmwareMajor = 0;
    juce::uint8 firmwareMinor = 0;
    juce::uint16 presetNumber = 0;
    juce::String name;
    QORGrid grid;

    RawPreset();
    ~RawPreset();

    void Reset();
    void DeleteEffects();
    void DeleteModifiers();

    // A new empty block owned by the preset; valid until the next Reset or the preset's end.
    RawEffect* AddEffect();
    void AddModifier (const RawModifier& modifier);

    // The first block with the identifier, or null.
    RawEffect* FindEffect (juce::uint16 effectId) const;

    int GetEffectCount() const { return (int) effects.size(); }
    RawEffect* GetEffect (int index) const;
    int GetModifierCount() const { return (int) modifiers.size(); }
    const RawModifier* GetModifier (int index) const;

    // One entry per block, 1 when bypassed in the scene (a block without a record for it counts bypassed).
    void GetSceneBypassStates (int scene, juce::Array<SCENE_CLIPBOARD_DATA>& states) const;

    // One entry per block that recorded the scene, 1 when its X/Y value is 0 (X).
    void GetSceneXYStates (int scene, juce::Array<SCENE_CLIPBOARD_DATA>& states) const;

    // Appends the record; its final checksum covers all of `out`, so pass an empty block.
    void Write (juce::MemoryBlock& out);

    // Replaces the content from the record in `in`. The bytes may come from anyone: every length and count
    // is checked against the bytes left and nothing is allocated for a count that cannot fit. False when
    // the record is refused; the content must then not be used.
    bool Read (const juce::MemoryBlock& in);

private:
    std::vector<std::unique_ptr<RawEffect>> effects;
    std::vector<RawModifier> modifiers;

    JUCE_DECLARE_NON_COPYABLE (RawPreset)
};
