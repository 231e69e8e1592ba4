// Writes the widget gallery of the embedded skin: one PNG per control or look, each state side by side.
//   xj5_widget_gallery_writer <output folder>
// Fails when the skin cannot build a control, lacks a picture or a typeface, or a PNG cannot be written.

#include "WidgetGallery.h"

#include "ui/toolkit/skin/SkinManager.h"

#include <BinaryData.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: xj5_widget_gallery_writer <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot make " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::MemoryInputStream stream (BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false);
    juce::ZipFile zip (stream);
    // No skin files of the user's: the folder searched for them is the output folder.
    SkinManager skin (folder);
    const auto loaded = skin.LoadSkinArchive (zip);
    if (loaded.failed())
    {
        std::cerr << "the embedded skin does not load: " << loaded.getErrorMessage() << "\n";
        return 1;
    }

    const auto gallery = WidgetGallery::All (skin);
    int failures = 0;
    for (const auto& picture : gallery.pictures)
    {
        const auto file = folder.getChildFile (picture.name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (picture.image, out))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            ++failures;
        }
    }
    for (const auto& name : gallery.missing)
    {
        std::cerr << "not built from the skin: " << name << "\n";
        ++failures;
    }
    if (skin.getImageFallbackCount() != 0 || skin.getTypefaceMissCount() != 0)
    {
        std::cerr << skin.getImageFallbackCount() << " pictures and " << skin.getTypefaceMissCount()
                  << " typefaces missing from the skin\n";
        ++failures;
    }

    std::cout << gallery.pictures.size() << " pictures written to " << folder.getFullPathName() << "\n";
    return failures == 0 ? 0 : 1;
}
