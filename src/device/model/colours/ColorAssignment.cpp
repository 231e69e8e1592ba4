/*
 * Keeps the colour tags of all effect types and carries them to and from a checksummed file.
 * Lookups and changes first find the registry of the effect type, then leave the name to it.
 * Writing nests one blob per registry, each with its own checksum, inside an outer blob with
 * another; reading unpacks them in the same order. LoadFromFile remembers a file it could not
 * read, and SaveToFile uses that to keep a copy before overwriting it.
 */
#include "device/model/colours/ColorAssignment.h"

#include "device/model/colours/ColorTagReader.h"
#include "device/model/tables/Xj5Utilities.h"

ColorAssignment::~ColorAssignment() = default;

juce::uint32 ColorAssignment::GetAssignedColor (juce::int32 effectType, const juce::String& name) const
{
    auto* registry = GetColorRegistry (effectType);
    return registry != nullptr ? registry->GetItemColor (name) : 0;
}

ColorRegistry* ColorAssignment::GetColorRegistry (juce::int32 effectType) const
{
    for (auto* registry : registries)
        if (registry->GetEffectType() == effectType)
            return registry;

    return nullptr;
}

void ColorAssignment::AssignColor (juce::int32 effectType, const juce::String& name, juce::uint32 colour)
{
    if (name.isEmpty() || (effectType == XJ5::EFFECT_TYPE_CAB && name == "EMPTY"))
        return;

    auto* registry = GetColorRegistry (effectType);
    if (registry == nullptr)
        registry = registries.add (new ColorRegistry (effectType));

    registry->AssignItem (colour, name);
}

void ColorAssignment::DeleteAssignments()
{
    registries.clear();
}

void ColorAssignment::Write (juce::MemoryBlock& block) const
{
    // The block may already hold other bytes, so the checksum must start where this store starts.
    const auto start = block.getSize();
    {
        // The stream needs its own scope: it trims the block to the written size only when it is
        // destroyed, and the checksum byte must come after that.
        juce::MemoryOutputStream out (block, true);
        out.writeShort (version);
        out.writeInt (registries.size());

        for (auto* registry : registries)
        {
            juce::MemoryBlock blob;
            registry->Write (blob);
            // The length counts the registry's own checksum byte, so the reader can cut out the
            // blob whole.
            out.writeInt (static_cast<int> (blob.getSize()));
            out.write (blob.getData(), blob.getSize());
        }
    }

    ColorTagReader::AppendChecksum (block, start);
}

bool ColorAssignment::Read (const juce::MemoryBlock& block)
{
    // The old tags go whatever the outcome, and a failure further down leaves the registries read
    // until then.
    DeleteAssignments();

    if (! ColorTagReader::HasValidChecksum (block))
        return false;

    ColorTagReader reader (block);
    reader.ReadInt16 (version);

    juce::int32 count = 0;
    // A store without a positive count is accepted as an empty one.
    if (! reader.ReadInt32 (count) || count <= 0)
        return true;

    for (juce::int32 i = 0; i < count; ++i)
    {
        // Every length comes from the file: a negative one or one past the data is a bad file.
        juce::int32 length = 0;
        if (! reader.ReadInt32 (length) || length < 0 || static_cast<size_t> (length) > reader.Remaining())
            return false;

        // The registry takes the last byte of its block as the checksum, so it must get exactly
        // its own slice.
        juce::MemoryBlock blob (reader.Current(), static_cast<size_t> (length));
        reader.Skip (static_cast<size_t> (length));

        auto* registry = registries.add (new ColorRegistry());
        if (! registry->Read (blob))
            return false;
    }

    return true;
}

bool ColorAssignment::LoadFromFile (const juce::File& file)
{
    DeleteAssignments();
    unreadableFile = juce::File();

    if (! file.exists())
        return true;

    juce::MemoryBlock data;
    if (file.loadFileAsData (data) && Read (data))
        return true;

    unreadableFile = file;
    return false;
}

juce::Result ColorAssignment::SaveToFile (const juce::File& file)
{
    // The copy is made once per failed load. If copying fails, the mark stays set and the next
    // save tries again.
    if (unreadableFile == file && file.existsAsFile())
    {
        juce::String copyPath;
        if (! CreateUniqueFileName (file.getParentDirectory().getFullPathName(),
                                    file.getFileNameWithoutExtension() + ".unreadable", file.getFileExtension(), true,
                                    copyPath)
            || ! file.copyFileTo (juce::File (copyPath)))
            return juce::Result::fail ("Could not keep a copy of the unreadable file " + file.getFullPathName());
    }

    unreadableFile = juce::File();

    juce::MemoryBlock block;
    Write (block);
    return WriteMemoryBlock (file.getFullPathName(), block);
}
