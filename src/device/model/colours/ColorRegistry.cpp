/*
 * Groups item names by colour for one effect type and turns the groups into a checksummed blob and
 * back. AssignItem is the way in for both user changes and loaded data, so the rule of one colour
 * per name holds for either. An entry that loses its last name stays in the list and is still
 * written, with a name count of 0.
 */
#include "device/model/colours/ColorRegistry.h"

#include "device/model/colours/ColorTagReader.h"

juce::uint32 ColorRegistry::GetItemColor (const juce::String& name) const
{
    for (auto* entry : entries)
        if (entry->names.contains (name))
            return entry->colour;

    return 0;
}

void ColorRegistry::AssignItem (juce::uint32 colour, const juce::String& name)
{
    if (colour == 0)
    {
        RemoveItem (name);
        return;
    }

    auto* entry = GetRegistryByColor (colour);
    if (entry == nullptr)
    {
        entry = entries.add (new REGISTRY());
        entry->colour = colour;
    }

    // Taking the name out of its old colour first keeps it in one entry: a name moved from red to
    // blue leaves red, then joins blue. RemoveItem deletes names but no entries, so the pointer in
    // entry stays valid.
    RemoveItem (name);
    entry->names.addIfNotAlreadyThere (name);
}

ColorRegistry::REGISTRY* ColorRegistry::GetRegistryByColor (juce::uint32 colour) const
{
    for (auto* entry : entries)
        if (entry->colour == colour)
            return entry;

    return nullptr;
}

bool ColorRegistry::RemoveItem (const juce::String& name)
{
    for (auto* entry : entries)
    {
        const int index = entry->names.indexOf (name);
        if (index >= 0)
        {
            // Stopping at the first hit is enough, because a name sits in at most one entry.
            entry->names.remove (index);
            return true;
        }
    }

    return false;
}

void ColorRegistry::DeleteRegistry()
{
    entries.clear();
}

void ColorRegistry::Write (juce::MemoryBlock& block) const
{
    // Only the bytes from here on belong to this blob and its checksum.
    const auto start = block.getSize();
    {
        juce::MemoryOutputStream out (block, true);
        out.writeInt (effectType);
        out.writeInt (entries.size());

        for (auto* entry : entries)
        {
            out.writeInt (static_cast<int> (entry->colour));
            out.writeInt (entry->names.size());

            for (auto& name : entry->names)
            {
                const auto utf8 = name.toUTF8();
                // sizeInBytes counts the terminating null, which is not stored: "Amp" gives 4 - 1
                // = 3.
                const auto length = utf8.sizeInBytes() - 1;
                out.writeInt (static_cast<int> (length));
                out.write (utf8.getAddress(), length);
            }
        }
    }

    ColorTagReader::AppendChecksum (block, start);
}

bool ColorRegistry::Read (const juce::MemoryBlock& block)
{
    DeleteRegistry();

    if (! ColorTagReader::HasValidChecksum (block))
        return false;

    ColorTagReader reader (block);
    if (! reader.ReadInt32 (effectType))
        return true;

    // A field that does not fit ends the blob; a negative count or a length beyond the data is a bad file.
    juce::int32 colourCount = 0;
    if (! reader.ReadInt32 (colourCount))
        return true;
    if (colourCount < 0)
        return false;

    // The counts need no upper limit, since each round consumes bytes and the first field that
    // does not fit ends the loop.
    for (juce::int32 c = 0; c < colourCount; ++c)
    {
        juce::uint32 colour = 0;
        juce::int32 nameCount = 0;
        if (! reader.ReadUInt32 (colour) || ! reader.ReadInt32 (nameCount))
            return true;
        if (nameCount < 0)
            return false;

        for (juce::int32 n = 0; n < nameCount; ++n)
        {
            juce::int32 length = 0;
            if (! reader.ReadInt32 (length))
                return true;
            if (length < 0 || static_cast<size_t> (length) > reader.Remaining())
                return false;

            const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (reader.Current()), length);
            reader.Skip (static_cast<size_t> (length));
            // Going through AssignItem means that a name listed under two colours ends up with the
            // later one, and that colour 0 creates no entry.
            AssignItem (colour, name);
        }
    }

    return true;
}
