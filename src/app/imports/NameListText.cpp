/*
 * Builds the text of the preset and cabinet lists from name tables already in memory, and writes
 * such text to disk. The two list builders touch neither device nor file, so their result depends
 * on their arguments alone. The writer knows nothing of the list format and takes any text.
 */
#include "app/imports/NameListText.h"

#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORUtilities.h"

namespace
{
    const char* const lineEnd = "\r\n";
    constexpr juce::uint8 formatMarked = 32;
} // namespace

juce::String PresetListText (const juce::StringArray& names)
{
    juce::String text;
    for (int i = 0; i < names.size(); ++i)
    {
        juce::String number, bank, preset;
        // The position in `names` is the preset's number, so a caller must keep empty slots in the
        // list or later presets shift.
        XJ5::FormatPresetNumber (static_cast<juce::uint16> (i), {}, {}, number, bank, preset);
        text << number << "\t" << names[i].trim() << lineEnd;
    }
    return text;
}

juce::String CabListText (const juce::StringArray& names,
                          const juce::Array<juce::uint16>& indexes,
                          const juce::Array<juce::uint8>& formats,
                          int userStart,
                          bool factory)
{
    juce::String text;
    for (int j = 0; j < names.size(); ++j)
    {
        const bool user = j >= userStart;
        // Skips the rows of the table that was not asked for.
        if (user == factory)
            continue;

        // With `userStart` 1024, index 1024 becomes U001 and factory index 0 becomes F001. A row
        // without an index gets 1.
        int number = 1;
        if (j < indexes.size())
            number = factory ? indexes[j] + 1 : indexes[j] + 1 - userStart;

        auto name = names[j];
        if (factory)
            ReformatString (name);

        text << (factory ? "F" : "U") << juce::String::formatted ("%0.3d\t", number) << name.trim();
        if (j < formats.size() && formats[j] == formatMarked)
            text << " (*)";
        text << lineEnd;
    }
    return text;
}

bool WriteTextFileAtomically (const juce::File& file, const juce::String& text)
{
    // A list goes only where the user chose it: a folder that went meanwhile is not made again.
    return file.getParentDirectory().isDirectory()
           && WriteMemoryBlock (file.getFullPathName(), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()))
                  .wasOk();
}
