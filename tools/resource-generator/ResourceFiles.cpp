/*
 * Builds three small resources in memory and returns each as a block of bytes. The picture is
 * drawn and encoded as PNG, while the two descriptions are XML trees that ToText turns into UTF-8.
 */
#include "ResourceFiles.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    // Colours of the program's palette.
    const juce::Colour kPanel (0xFF24272D);
    const juce::Colour kError (0xFFE25C5C);

    juce::MemoryBlock ToText (const juce::XmlElement& root)
    {
        // The named string keeps the UTF-8 bytes alive while they are copied; the byte count
        // leaves out the terminating zero.
        const auto text = root.toString();
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }
} // namespace

juce::MemoryBlock DrawMissingImage()
{
    constexpr int size = 32;
    juce::Image image (juce::Image::ARGB, size, size, true);
    {
        // The inner scope destroys the Graphics before the image is encoded, so all drawing is
        // finished by then.
        juce::Graphics g (image);
        // Half a pixel in, the 1-pixel outline spans 0 to 32 exactly instead of being cut off at
        // the image's edge.
        const auto tile = juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size).reduced (0.5f);
        g.setColour (kPanel);
        g.fillRoundedRectangle (tile, 3.0f);
        g.setColour (kError);
        g.drawRoundedRectangle (tile, 3.0f, 1.0f);

        const auto cross = tile.reduced (9.0f);
        g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 2.0f);
        g.drawLine ({ cross.getBottomLeft(), cross.getTopRight() }, 2.0f);
    }

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock WriteSkinDescription()
{
    juce::XmlElement root (SkinRoot::tag);
    root.setAttribute (SkinRoot::name, "XJ5-Edit Default");
    root.setAttribute (SkinRoot::version, "1.00");
    root.setAttribute (SkinRoot::author, "XJ5-Edit");
    // Written with one decimal place, so a whole number keeps its .0.
    root.setAttribute (SkinRoot::skinEngineVersion, juce::String (SkinEngine::requiredVersion, 1));
    root.setAttribute (SkinRoot::skin, SkinAsset::embeddedArchiveName);
    return ToText (root);
}

juce::MemoryBlock WriteLayoutDescription()
{
    juce::XmlElement root (LayoutDocument::rootTag);
    root.setAttribute (LayoutDocument::name, LayoutDocument::applicationName);
    root.setAttribute (LayoutDocument::versionAttribute, LayoutDocument::version);
    root.setAttribute (LayoutDocument::revision, 0);

    // The XJ5 (model code 8) from firmware 6.00.
    auto* device = root.createNewChildElement (LayoutDocument::device);
    device->setAttribute (LayoutDocument::model, 8);
    device->setAttribute (LayoutDocument::majorVersion, 6);
    // Passed as text, because the number 0 would be written as a single digit.
    device->setAttribute (LayoutDocument::minorVersion, "00");

    root.createNewChildElement (LayoutDocument::effectLayouts);
    return ToText (root);
}
