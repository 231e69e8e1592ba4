// Writes the program's embedded resource archive: the skin and layout descriptions, the typefaces converted
// from the DejaVu fonts and the pictures drawn by code. The same inputs always give the same bytes.
//
//   xj5_resource_generator <DejaVu font folder> <output zip>

#include "LayoutDescription.h"
#include "Look.h"
#include "SkinWriter.h"
#include "TypefaceConversion.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

#include <iostream>
#include <vector>

namespace
{
    const TypefaceRecipe kTypefaces[] = {
        { SkinAsset::sansFont, "DejaVuSans.ttf", "DejaVu Sans", false, false, false },
        { SkinAsset::sansBoldFont, "DejaVuSans-Bold.ttf", "DejaVu Sans", true, false, false },
        { SkinAsset::sansItalicFont, "DejaVuSans-Oblique.ttf", "DejaVu Sans", false, true, false },
        { SkinAsset::sansBoldItalicFont, "DejaVuSans-BoldOblique.ttf", "DejaVu Sans", true, true, false },
        { SkinAsset::symbolFont, "DejaVuSans.ttf", "XJ5 Symbols", false, false, true },
        // Monospaced, so a screen that names a typeface the archive lacks stands out yet stays readable.
        { SkinAsset::missingFontFileName, "DejaVuSansMono.ttf", "DejaVu Sans Mono", false, false, false },
    };

    struct Entry
    {
        juce::String name;
        juce::MemoryBlock data;
        bool compressed;
    };

    // Entries in a fixed order with a fixed time, so the archive does not depend on when it was made.
    bool WriteArchive (const std::vector<Entry>& entries, const juce::File& target)
    {
        const juce::Time entryTime (2024, 0, 1, 0, 0, 0, 0, true);

        juce::ZipFile::Builder builder;
        for (const auto& entry : entries)
            builder.addEntry (new juce::MemoryInputStream (entry.data, true), entry.compressed ? 9 : 0, entry.name,
                              entryTime);

        if (target.getParentDirectory().createDirectory().failed())
            return false;

        juce::TemporaryFile temporary (target);
        {
            juce::FileOutputStream out (temporary.getFile());
            if (! out.openedOk() || ! builder.writeToStream (out, nullptr))
                return false;
            out.flush();
            if (out.getStatus().failed())
                return false;
        }
        return temporary.overwriteTargetFileWithTemporary();
    }

    juce::Typeface::Ptr LoadTypeface (const juce::File& folder, const char* file)
    {
        juce::MemoryBlock data;
        if (! folder.getChildFile (file).loadFileAsData (data))
            return nullptr;
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    // The picture shown where the skin names an image the archive lacks.
    juce::MemoryBlock DrawMissingImage()
    {
        constexpr int size = 32;
        juce::Image image (juce::Image::ARGB, size, size, true);
        {
            juce::Graphics g (image);
            const auto tile = juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size).reduced (0.5f);
            g.setColour (Look::panel);
            g.fillRoundedRectangle (tile, Look::controlRadius);
            g.setColour (Look::error);
            g.drawRoundedRectangle (tile, Look::controlRadius, 1.0f);

            const auto cross = tile.reduced (9.0f);
            g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 2.0f);
            g.drawLine ({ cross.getBottomLeft(), cross.getTopRight() }, 2.0f);
        }
        return EncodePng (image);
    }

    int Fail (const juce::String& message)
    {
        std::cerr << "xj5_resource_generator: " << message << std::endl;
        return 1;
    }
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (argc != 3)
        return Fail ("usage: xj5_resource_generator <DejaVu font folder> <output zip>");

    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto fontFolder = here.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto target = here.getChildFile (juce::String::fromUTF8 (argv[2]));

    // The pictures letter with the same DejaVu faces the typefaces are made from.
    const auto regular = LoadTypeface (fontFolder, "DejaVuSans.ttf");
    const auto bold = LoadTypeface (fontFolder, "DejaVuSans-Bold.ttf");
    if (regular == nullptr || bold == nullptr)
        return Fail ("cannot read the DejaVu fonts in " + fontFolder.getFullPathName());
    Look::SetTypefaces (regular, bold);
    // Let go of them before the framework shuts down, on every way out, or its leak check reports them.
    struct TypefacesReleased
    {
        ~TypefacesReleased() { Look::SetTypefaces (nullptr, nullptr); }
    } typefacesReleased;

    SkinWriter skin;
    WriteChromeSections (skin);
    WriteToolkitSections (skin);
    WriteShellSections (skin);
    WriteEditorSections (skin);
    WriteEditorDialogSections (skin);
    WriteLibrarianSections (skin);
    WriteOnlineSections (skin);

    // PNG data is compressed already; the rest packs well.
    std::vector<Entry> entries;
    entries.push_back ({ SkinAsset::componentsXml, skin.Description(), true });
    entries.push_back ({ SkinAsset::blockLayoutXml, WriteLayoutDescription(), true });

    for (const auto& recipe : kTypefaces)
    {
        auto face = ConvertTypeface (fontFolder, recipe);
        if (face.isEmpty())
            return Fail ("cannot read the font " + fontFolder.getChildFile (recipe.sourceFile).getFullPathName());
        entries.push_back ({ recipe.entryName, std::move (face), true });
    }

    entries.push_back ({ SkinAsset::missingImageFileName, DrawMissingImage(), false });
    for (const auto& picture : skin.Pictures())
        entries.push_back ({ picture.name, picture.png, false });

    if (! WriteArchive (entries, target))
        return Fail ("cannot write " + target.getFullPathName());

    return 0;
}
