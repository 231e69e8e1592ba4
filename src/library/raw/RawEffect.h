#pragma once

#include "RawParam.h"
#include "RawScene.h"

#include <vector>

// One block of a raw preset: its identifier, its state per recorded scene and its X and Y values.
// Made by RawPreset::AddEffect or RawPreset::Read; the preset owns it.
class RawEffect
{
public:
    juce::uint16 effectId = 0;
    juce::uint8 shuntFlag = 0; // 1 when the identifier is a pass-through shunt of the grid
    std::vector<RawScene> scenes;
    std::vector<RawParam> xParams;
    std::vector<RawParam> yParams;

    // List 0 is the X set, 1 the Y set; any other list is ignored.
    void AddParameter (juce::uint16 list, const RawParam& param);
    void AddScene (const RawScene& scene);

    // The first record of the scene: engaged, or false when none; its X/Y value, or -1 when none.
    bool GetSceneEnableState (int scene) const;
    int GetSceneXYState (int scene) const;

    // Block form: id, flag, scene count and scenes, X count and values, Y count and values, checksum.
    void Write (juce::MemoryBlock& out) const;

    // False when the block's checksum does not match or its fields do not fit; a list whose records do not
    // all fit is left empty.
    bool Read (const juce::MemoryBlock& in);

private:
    const RawScene* FindScene (int scene) const;
};
