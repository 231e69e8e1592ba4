/*
 * Builds a skin archive in memory and loads it into a skin engine. The constructor begins the XML
 * description and copies the embedded .stf entries into a zip builder, and AddImage adds pictures
 * to the same builder. Load adds the description last, writes the zip into m_archive and opens it
 * from there. Sections and images therefore have to be added before Load.
 */
#include "support/gui/TestSkin.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

#include <BinaryData.h>

namespace TestGui
{
    namespace
    {
        // Fixed entry times keep the archive the same from run to run.
        const juce::Time entryTime (2024, 0, 1, 0, 0);

        void AddEntry (juce::ZipFile::Builder& builder, const juce::String& name, const juce::MemoryBlock& data)
        {
            // The builder takes ownership of the stream, and the stream keeps its own copy of the
            // data, so the caller's block may go away before the archive is written. Level 0
            // stores the entry uncompressed.
            builder.addEntry (new juce::MemoryInputStream (data, true), 0, name, entryTime);
        }

        // A folder without skin files, so the engine lists none.
        juce::File NoSkinsFolder()
        {
            return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("xj5-test-skin-none");
        }
    } // namespace

    TestSkin::TestSkin() : m_description (SkinRoot::tag), m_engine (NoSkinsFolder())
    {
        juce::ImageCache::releaseUnusedImages();
        m_description.setAttribute (SkinRoot::name, "Test skin");
        m_description.setAttribute (SkinRoot::skinEngineVersion, "2.0");
        m_description.setAttribute (SkinRoot::skin, SkinAsset::embeddedArchiveName);

        juce::MemoryInputStream resources (BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false);
        juce::ZipFile embedded (resources);
        for (int i = 0; i < embedded.getNumEntries(); ++i)
        {
            const auto name = embedded.getEntry (i)->filename;
            std::unique_ptr<juce::InputStream> entry (embedded.createStreamForEntry (i));
            juce::MemoryBlock data;
            // Entries that cannot be opened or are empty are passed over without an error.
            if (name.endsWith (".stf") && entry != nullptr && entry->readIntoMemoryBlock (data) > 0)
                AddEntry (m_builder, name, data);
        }
    }

    TestSkin::~TestSkin()
    {
        // The engine's caches go first, because the image cache releases only images that nobody
        // else still refers to.
        m_engine.clearCaches();
        juce::ImageCache::releaseUnusedImages();
    }

    void TestSkin::AddImage (const juce::String& fileName,
                             int width,
                             int height,
                             const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            // The inner scope ends the drawing context before the image is encoded.
            juce::Graphics g (image);
            draw (g);
        }

        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        AddEntry (m_builder, fileName, png.getMemoryBlock());
    }

    juce::Result TestSkin::Load()
    {
        AddEntry (
            m_builder, SkinAsset::componentsXml,
            juce::MemoryBlock (m_description.toString().toRawUTF8(), m_description.toString().getNumBytesAsUTF8()));

        juce::MemoryOutputStream out (m_archive, false);
        m_builder.writeToStream (out, nullptr);
        // Flushing trims m_archive to the bytes written; while writing, the block may be larger
        // than its content.
        out.flush();

        // The stream reads m_archive in place and the zip reads through the stream, so both must
        // outlive m_zip, which the order of the members ensures.
        m_archiveStream = std::make_unique<juce::MemoryInputStream> (m_archive, false);
        m_zip = std::make_unique<juce::ZipFile> (*m_archiveStream);
        return m_engine.LoadSkinArchive (*m_zip);
    }
} // namespace TestGui
