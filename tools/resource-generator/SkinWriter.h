#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// The skin description under construction and the pictures it names. Area writers add their sections and
// draw their pictures through it; everything keeps the order it was added in, so the archive is the same
// from run to run.
class SkinWriter
{
public:
    struct Picture
    {
        juce::String name;
        juce::MemoryBlock png;
    };

    SkinWriter();

    juce::XmlElement& Root() { return root; }
    juce::XmlElement& Section (const char* tag);
    // A `Widget` child of `parent` with that name.
    static juce::XmlElement& Widget (juce::XmlElement& parent, const char* name);

    // Draws a picture of that size once; a second call with the same name keeps the first picture. Answers
    // the name, for use as an attribute value.
    juce::String
    Image (const juce::String& name, int width, int height, const std::function<void (juce::Graphics&)>& draw);

    juce::MemoryBlock Description() const;
    const std::vector<Picture>& Pictures() const { return pictures; }

private:
    juce::XmlElement root;
    std::vector<Picture> pictures;
};

// Attribute values in the skin's forms.
juce::String SkinColour (juce::Colour colour);
juce::String SkinRect (int x, int y, int width, int height);
juce::String SkinRect (juce::Rectangle<int> r);
juce::String SkinPoint (int x, int y);
int SkinJustify (juce::Justification justification);

// The archive's pictures, written as PNG.
juce::MemoryBlock EncodePng (const juce::Image& image);

// Each area of the program writes the sections its views read, with their pictures.
void WriteChromeSections (SkinWriter& skin);
void WriteToolkitSections (SkinWriter& skin);
void WriteShellSections (SkinWriter& skin);
void WriteEditorSections (SkinWriter& skin);
void WriteEditorDialogSections (SkinWriter& skin);
void WriteLibrarianSections (SkinWriter& skin);
void WriteOnlineSections (SkinWriter& skin);
