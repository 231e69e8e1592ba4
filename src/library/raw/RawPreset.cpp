/*
 * Holds a whole preset in memory and turns it into one record and back. Write and Read go through
 * the same sequence: header, name, grid, effects, modifiers, final checksum. Grid, effects and
 * modifiers are stored as length-prefixed blocks, so that the reader can cut out each one and hand
 * it to the type that understands it. Read resets the preset first and fills it as it goes, which
 * is why a refused record can leave partial content behind.
 */
#include "RawPreset.h"

#include "RawRecordIO.h"

#include "device/model/tables/Xj5Utilities.h"

RawPreset::RawPreset()
{
    Reset();
}

RawPreset::~RawPreset() = default;

void RawPreset::Reset()
{
    format = 1;
    deviceModel = 0;
    firmwareMajor = 0;
    firmwareMinor = 0;
    presetNumber = 0;
    name = {};
    grid.RemoveAll();
    DeleteEffects();
    DeleteModifiers();
}

void RawPreset::DeleteEffects()
{
    effects.clear();
}

void RawPreset::DeleteModifiers()
{
    modifiers.clear();
}

RawEffect* RawPreset::AddEffect()
{
    // Blocks are held by pointer, so an address handed out here stays valid when the vector grows.
    effects.push_back (std::make_unique<RawEffect>());
    return effects.back().get();
}

void RawPreset::AddModifier (const RawModifier& modifier)
{
    modifiers.push_back (modifier);
}

RawEffect* RawPreset::FindEffect (juce::uint16 effectId) const
{
    for (auto& effect : effects)
        if (effect->effectId == effectId)
            return effect.get();

    return nullptr;
}

RawEffect* RawPreset::GetEffect (int index) const
{
    return juce::isPositiveAndBelow (index, GetEffectCount()) ? effects[(size_t) index].get() : nullptr;
}

const RawModifier* RawPreset::GetModifier (int index) const
{
    return juce::isPositiveAndBelow (index, GetModifierCount()) ? &modifiers[(size_t) index] : nullptr;
}

void RawPreset::GetSceneBypassStates (int scene, juce::Array<SCENE_CLIPBOARD_DATA>& states) const
{
    for (auto& effect : effects)
        states.add ({ effect->effectId, (juce::uint8) (effect->GetSceneEnableState (scene) ? 0 : 1) });
}

void RawPreset::GetSceneXYStates (int scene, juce::Array<SCENE_CLIPBOARD_DATA>& states) const
{
    for (auto& effect : effects)
    {
        const int xy = effect->GetSceneXYState (scene);
        // The stored value is inverted here: 0 (X) gives 1, and 1 (Y) gives 0.
        // RawPresetThread::SetSceneData flips it back before sending, so the two must change
        // together.
        if (xy >= 0)
            states.add ({ effect->effectId, (juce::uint8) (xy == 0 ? 1 : 0) });
    }
}

void RawPreset::Write (juce::MemoryBlock& out)
{
    RawRecord::WriteShort (out, format);
    RawRecord::WriteShort (out, deviceModel);
    out.append (&firmwareMajor, 1);
    out.append (&firmwareMinor, 1);
    RawRecord::WriteShort (out, presetNumber);

    // One byte per character; anything beyond 7-bit ASCII cannot be stored and becomes '?'.
    juce::MemoryBlock nameBytes;
    for (auto character : name)
    {
        const auto byte = (juce::uint8) (character < 0x80 ? character : '?');
        nameBytes.append (&byte, 1);
    }
    // The length is taken from the converted bytes, so it matches what follows even when
    // characters were replaced.
    RawRecord::WriteInt (out, (juce::uint32) nameBytes.getSize());
    out.append (nameBytes.getData(), nameBytes.getSize());

    juce::MemoryBlock scratch;
    grid.WriteToMemoryBlock (scratch);
    RawRecord::WriteInt (out, (juce::uint32) scratch.getSize());
    out.append (scratch.getData(), scratch.getSize());

    RawRecord::WriteInt (out, (juce::uint32) effects.size());
    for (auto& effect : effects)
    {
        // The scratch block is emptied each time, because the effect appends to it and its size
        // becomes the length prefix.
        scratch.reset();
        effect->Write (scratch);
        RawRecord::WriteInt (out, (juce::uint32) scratch.getSize());
        out.append (scratch.getData(), scratch.getSize());
    }

    RawRecord::WriteInt (out, (juce::uint32) modifiers.size());
    for (auto& modifier : modifiers)
    {
        scratch.reset();
        modifier.Write (scratch);
        RawRecord::WriteInt (out, (juce::uint32) scratch.getSize());
        out.append (scratch.getData(), scratch.getSize());
    }

    RawRecord::AppendChecksum (out);
}

namespace
{
    // The next length-prefixed block; false when its length runs past the end.
    bool readBlock (RawRecordReader& reader, juce::MemoryBlock& block)
    {
        juce::uint32 length = 0;
        const juce::uint8* bytes = nullptr;
        if (! reader.ReadInt (length) || ! reader.ReadBytes (length, bytes))
            return false;

        block.replaceAll (bytes, length);
        return true;
    }

    // Names are 7-bit text; other bytes cannot come from the device and are not let into a name.
    juce::String readAsciiName (const juce::uint8* bytes, size_t count)
    {
        juce::String name;
        name.preallocateBytes (count);
        // Unprintable bytes become spaces, and trim then removes those at the ends: 'A', 0, 'B', 0
        // reads as "A B".
        for (size_t i = 0; i < count; ++i)
            name += (juce::juce_wchar) (bytes[i] >= 0x20 && bytes[i] < 0x7F ? bytes[i] : ' ');

        return name.trim();
    }

    // The grid block is a cell count, four bytes per cell and a checksum, and the grid holds 48 cells.
    bool isGridBlockShape (const juce::MemoryBlock& block)
    {
        // Four count bytes and the checksum are the least a grid block can have, so the count can
        // be read below.
        if (block.getSize() < 5)
            return false;

        const auto count = juce::ByteOrder::littleEndianInt (block.getData());
        // A full grid has 4 + 4 * 48 + 1 = 197 bytes. Bounding the count first also keeps the size
        // calculation small.
        return count <= (juce::uint32) XJ5::GRID_CELLS && block.getSize() == 4 + 4 * (size_t) count + 1;
    }
} // namespace

bool RawPreset::Read (const juce::MemoryBlock& in)
{
    Reset();

    size_t size = 0;
    if (! RawRecord::CheckChecksum (in, size))
        return false;

    RawRecordReader reader (static_cast<const juce::uint8*> (in.getData()), size);
    juce::uint32 nameLength = 0;
    const juce::uint8* nameBytes = nullptr;
    if (! reader.ReadShort (format) || ! reader.ReadShort (deviceModel) || ! reader.ReadByte (firmwareMajor)
        || ! reader.ReadByte (firmwareMinor) || ! reader.ReadShort (presetNumber) || ! reader.ReadInt (nameLength)
        || ! reader.ReadBytes (nameLength, nameBytes))
        return false;

    name = readAsciiName (nameBytes, nameLength);

    juce::MemoryBlock block;
    if (! readBlock (reader, block) || ! isGridBlockShape (block) || ! grid.ReadFromMemoryBlock (block))
        return false;

    // Every block carries at least its 4-byte length, which bounds a count before anything is made.
    juce::uint32 count = 0;
    // A count of 1000 needs at least 4000 bytes left, otherwise the record is refused here.
    if (! reader.ReadInt (count) || ! reader.Fits (count, 4))
        return false;

    for (juce::uint32 i = 0; i < count; ++i)
        if (! readBlock (reader, block) || ! AddEffect()->Read (block))
            return false;

    if (! reader.ReadInt (count) || ! reader.Fits (count, 4))
        return false;

    // One object serves the whole loop, as Read clears it and AddModifier stores a copy.
    RawModifier modifier;
    for (juce::uint32 i = 0; i < count; ++i)
    {
        if (! readBlock (reader, block) || ! modifier.Read (block))
            return false;

        AddModifier (modifier);
    }

    return true;
}
