/*
 * Holds one block's scene records and its X and Y values, and converts them to and from a
 * self-contained byte block. Write and Read must keep the same field order, since the bytes carry
 * no tags. Read starts from a default object, so nothing of an earlier block survives, and a false
 * result can leave it partly filled.
 */
#include "RawEffect.h"

#include "RawRecordIO.h"

void RawEffect::AddParameter (juce::uint16 list, const RawParam& param)
{
    if (list == 0)
        xParams.push_back (param);
    else if (list == 1)
        yParams.push_back (param);
}

void RawEffect::AddScene (const RawScene& scene)
{
    scenes.push_back (scene);
}

const RawScene* RawEffect::FindScene (int scene) const
{
    for (auto& record : scenes)
        if (record.scene == scene)
            return &record;

    return nullptr;
}

bool RawEffect::GetSceneEnableState (int scene) const
{
    const auto* record = FindScene (scene);
    return record != nullptr && record->enabled != 0;
}

int RawEffect::GetSceneXYState (int scene) const
{
    const auto* record = FindScene (scene);
    // -1 keeps a missing record apart from a recorded 0, which stands for X.
    return record != nullptr ? record->xyValue : -1;
}

void RawEffect::Write (juce::MemoryBlock& out) const
{
    // Built apart from the output, so that the checksum covers this block alone and not bytes
    // already in out.
    juce::MemoryBlock block;
    RawRecord::WriteShort (block, effectId);
    block.append (&shuntFlag, 1);

    RawRecord::WriteInt (block, (juce::uint32) scenes.size());
    for (auto& scene : scenes)
    {
        RawRecord::WriteShort (block, scene.scene);
        RawRecord::WriteShort (block, scene.xyValue);
        block.append (&scene.enabled, 1);
        block.append (&scene.reserved, 1);
    }

    RawRecord::WriteParams (block, xParams);
    RawRecord::WriteParams (block, yParams);
    RawRecord::AppendChecksum (block);
    out.append (block.getData(), block.getSize());
}

bool RawEffect::Read (const juce::MemoryBlock& in)
{
    *this = RawEffect();

    size_t size = 0;
    if (! RawRecord::CheckChecksum (in, size))
        return false;

    RawRecordReader reader (static_cast<const juce::uint8*> (in.getData()), size);
    juce::uint32 sceneCount = 0;
    if (! reader.ReadShort (effectId) || ! reader.ReadByte (shuntFlag) || ! reader.ReadInt (sceneCount))
        return false;

    // A scene record takes 2 + 2 + 1 + 1 = 6 bytes. Testing the count before resize keeps a
    // damaged one from demanding a huge allocation.
    if (reader.Fits (sceneCount, 6))
    {
        scenes.resize (sceneCount);
        for (auto& scene : scenes)
        {
            reader.ReadShort (scene.scene);
            reader.ReadShort (scene.xyValue);
            reader.ReadByte (scene.enabled);
            reader.ReadByte (scene.reserved);
        }
    }

    return RawRecord::ReadParams (reader, xParams) && RawRecord::ReadParams (reader, yParams);
}
