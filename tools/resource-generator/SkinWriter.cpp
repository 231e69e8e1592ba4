/*
 * Collects the skin as an XML tree and a list of PNG pictures, and turns colours, rectangles and
 * points into attribute text. Area writers ask for a section, add widgets and attributes to it,
 * and have pictures drawn on request, storing the returned name as an attribute value. Once the
 * writers are done, the tree is read out as UTF-8 text.
 */
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

SkinWriter::SkinWriter() : root (SkinRoot::tag)
{
    root.setAttribute (SkinRoot::name, "XJ5-Edit Default");
    root.setAttribute (SkinRoot::version, "1.00");
    root.setAttribute (SkinRoot::author, "XJ5-Edit");
    root.setAttribute (SkinRoot::skinEngineVersion, juce::String (SkinEngine::requiredVersion, 1));
    root.setAttribute (SkinRoot::skin, SkinAsset::embeddedArchiveName);
}

juce::XmlElement& SkinWriter::Section (const char* tag)
{
    // Finding before creating lets several writers add to one section without duplicating it.
    if (auto* existing = root.getChildByName (tag))
        return *existing;
    return *root.createNewChildElement (tag);
}

juce::XmlElement& SkinWriter::Widget (juce::XmlElement& parent, const char* name)
{
    auto* widget = parent.createNewChildElement (SkinElement::Widget);
    widget->setAttribute (SkinAttribute::name, name);
    return *widget;
}

juce::String
SkinWriter::Image (const juce::String& name, int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    for (const auto& picture : pictures)
        if (picture.name == name)
            return name;

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        // The inner block ends the Graphics object, and with it the drawing, before the image is
        // encoded.
        juce::Graphics g (image);
        draw (g);
    }
    pictures.push_back ({ name, EncodePng (image) });
    return name;
}

juce::MemoryBlock SkinWriter::Description() const
{
    const auto text = root.toString();
    // The byte count leaves out the terminating zero.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::String SkinColour (juce::Colour colour)
{
    // Padding restores leading zeros lost for colours with low alpha.
    return juce::String::toHexString ((juce::int64) colour.getARGB()).paddedLeft ('0', 8);
}

juce::String SkinRect (int x, int y, int width, int height)
{
    return juce::String (x) + "," + juce::String (y) + "," + juce::String (width) + "," + juce::String (height);
}

juce::String SkinRect (juce::Rectangle<int> r)
{
    return SkinRect (r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

juce::String SkinPoint (int x, int y)
{
    return juce::String (x) + "," + juce::String (y);
}

int SkinJustify (juce::Justification justification)
{
    return justification.getFlags();
}

juce::MemoryBlock EncodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}
