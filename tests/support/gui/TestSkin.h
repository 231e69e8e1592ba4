#pragma once

#include "ui/toolkit/skin/SkinManager.h"

#include <functional>

namespace TestGui
{
    // A tiny skin made in memory for widget and view tests: a description the test writes, images the test
    // draws, and the program's own typefaces from the embedded resources, so text draws the same on every
    // machine. The framework's image cache is emptied before and after, as skins share it.
    class TestSkin
    {
    public:
        TestSkin();
        ~TestSkin();

        // The description's root (engine version 2.0); the test adds its sections before Load.
        juce::XmlElement& Description() { return m_description; }

        // An image entry: a transparent picture of that size that `draw` paints.
        void AddImage (const juce::String& fileName,
                       int width,
                       int height,
                       const std::function<void (juce::Graphics&)>& draw);

        // Packs the archive and loads it into the engine.
        juce::Result Load();
        SkinManager& Engine() { return m_engine; }

        // A font of one of the program's typefaces (SkinAsset::sansFont and the others) once loaded.
        juce::Font Font (const char* typefaceFile, float height)
        {
            return m_engine.getFontByFileName (typefaceFile, height);
        }

    private:
        juce::XmlElement m_description;
        juce::ZipFile::Builder m_builder;
        juce::MemoryBlock m_archive;
        std::unique_ptr<juce::MemoryInputStream> m_archiveStream;
        std::unique_ptr<juce::ZipFile> m_zip;
        SkinManager m_engine;

        JUCE_DECLARE_NON_COPYABLE (TestSkin)
    };
} // namespace TestGui
