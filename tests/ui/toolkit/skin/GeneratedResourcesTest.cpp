/*
 * Checks the resource archive built into the test program, from its raw bytes up to drawn text.
 * For each fixture test the bytes are opened in place as a zip and loaded into a new SkinManager;
 * the tests then ask that engine for typefaces and pictures, or read an entry straight from the
 * zip. The last test stands apart from the fixture: it runs the generator as a separate process
 * and compares the file it writes with the embedded bytes.
 */
#include "support/TempFolder.h"
#include "support/gui/Screenshot.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    // The order matters to the drawing test, where a face's index here is also its row on the
    // sheet and names the row that fails.
    const char* const typefaceNames[] = {
        SkinAsset::sansFont,           SkinAsset::sansBoldFont, SkinAsset::sansItalicFont,
        SkinAsset::sansBoldItalicFont, SkinAsset::symbolFont,   SkinAsset::missingFontFileName,
    };

    juce::MemoryBlock Embedded()
    {
        return { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize };
    }

    class GeneratedResourcesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The image cache is shared by the whole process, so pictures left by earlier tests
            // that nobody holds are dropped before the archive is loaded.
            juce::ImageCache::releaseUnusedImages();
            // A fatal failure in SetUp keeps the test body from running, so the tests may assume a
            // loaded engine.
            ASSERT_TRUE (engine.LoadSkinArchive (zip).wasOk());
        }

        void TearDown() override { juce::ImageCache::releaseUnusedImages(); }

        // Member order matters: the zip reads from this stream by reference, so the stream must be
        // built first and destroyed last. The final `false` means the bytes are not copied, which
        // works because the embedded data lives as long as the program.
        juce::MemoryInputStream stream { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false };
        juce::ZipFile zip { stream };
        TempFolder temp;
        SkinManager engine { temp.get() };
    };

    std::unique_ptr<juce::XmlElement> Entry (juce::ZipFile& zip, const char* name)
    {
        // An unknown name gives no stream and so a null result, the same as text that does not
        // parse; callers must check for null.
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (zip.getIndexOfFileName (name)));
        return in != nullptr ? juce::parseXML (in->readEntireStreamAsString()) : nullptr;
    }
} // namespace

TEST_F (GeneratedResourcesTest, TheEmbeddedArchiveLoadsWhollyWithoutAnyFallback)
{
    EXPECT_TRUE (engine.isSkinLoaded());
    EXPECT_TRUE (engine.getUndecodableEntries().isEmpty());

    for (auto* name : typefaceNames)
        EXPECT_NE (engine.getTypefaceAssetByFileNameAndTest (name), nullptr) << name;
    EXPECT_TRUE (engine.getImageFromHashcodeAndTest (Skin_ImageKey (SkinAsset::missingImageFileName)).isValid());

    // Read after the lookups above, so that they are counted too.
    EXPECT_EQ (engine.getTypefaceMissCount(), 0);
    EXPECT_EQ (engine.getImageFallbackCount(), 0);
    EXPECT_EQ (engine.getSkinXML()->getStringAttribute (SkinRoot::skin), SkinAsset::embeddedArchiveName);
}

TEST_F (GeneratedResourcesTest, TheLayoutDescriptionNamesTheApplicationAndTheSupportedDevice)
{
    auto layout = Entry (zip, SkinAsset::blockLayoutXml);
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layout->getTagName(), "CONFIG");
    EXPECT_EQ (layout->getStringAttribute ("name"), "XJ5-Edit");
    EXPECT_EQ (layout->getIntAttribute ("version"), 1);

    auto* device = layout->getChildByName ("Device");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getIntAttribute ("model"), 8);
    EXPECT_EQ (device->getIntAttribute ("majorVersion"), 6);
}

TEST_F (GeneratedResourcesTest, TheTypefacesHoldLatinOneAndTheEllipsisInTheirStyles)
{
    struct Face
    {
        const char* name;
        const char* style;
    };
    const Face faces[] = {
        { SkinAsset::sansFont, "Regular" },
        { SkinAsset::sansBoldFont, "Bold" },
        { SkinAsset::sansItalicFont, "Italic" },
        { SkinAsset::sansBoldItalicFont, "Bold Italic" },
    };

    for (const auto& face : faces)
    {
        auto typeface = engine.getTypefaceAssetByFileName (face.name);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getStyle(), face.style) << face.name;

        // Glyphs are asked for by character code. 0xE9 and 0xFF lie in the upper half of Latin-1,
        // with 0xFF its last character, and 0x2026 is the ellipsis, which lies outside it.
        for (int c : { (int) 'A', (int) 'z', (int) '0', 0xE9, 0xFF, 0x2026 })
        {
            juce::Path outline;
            // A lookup can succeed and still give an empty outline, so both are checked.
            EXPECT_TRUE (typeface->getOutlineForGlyph (c, outline) && ! outline.isEmpty()) << face.name << " " << c;
        }
    }
}

TEST_F (GeneratedResourcesTest, TheSymbolFacesCharacter214IsADownPointingTriangle)
{
    auto symbols = engine.getTypefaceAssetByFileName (SkinAsset::symbolFont);
    ASSERT_NE (symbols, nullptr);

    juce::Path triangle;
    ASSERT_TRUE (symbols->getOutlineForGlyph (SkinAsset::symbolDownTriangle, triangle));
    const auto bounds = triangle.getBounds();
    ASSERT_FALSE (bounds.isEmpty());

    // Wide at the top, a point at the bottom (a glyph's y grows downwards from the baseline).
    const auto inset = bounds.getWidth() * 0.1f;
    // On a triangle 10 wide and 10 high the inset is 1. At y = 1 it spans x from 0.5 to 9.5, so
    // both upper points are inside; at y = 9 it spans only 4.5 to 5.5, so the centre is inside and
    // both corners are outside.
    EXPECT_TRUE (triangle.contains (bounds.getX() + inset, bounds.getY() + inset));
    EXPECT_TRUE (triangle.contains (bounds.getRight() - inset, bounds.getY() + inset));
    EXPECT_TRUE (triangle.contains (bounds.getCentreX(), bounds.getBottom() - inset));
    EXPECT_FALSE (triangle.contains (bounds.getX() + inset, bounds.getBottom() - inset));
    EXPECT_FALSE (triangle.contains (bounds.getRight() - inset, bounds.getBottom() - inset));

    // Everywhere else the ordinary letters.
    juce::Path symbolA, sansA;
    symbols->getOutlineForGlyph ('A', symbolA);
    engine.getTypefaceAssetByFileName (SkinAsset::sansFont)->getOutlineForGlyph ('A', sansA);
    EXPECT_EQ (symbolA.getBounds(), sansA.getBounds());
}

TEST_F (GeneratedResourcesTest, TheTypefacesDrawReadableText)
{
    // The literal is split after \xB1 because a hex escape takes in every hex digit that follows,
    // and would otherwise swallow the 7.
    const juce::String specimen = juce::CharPointer_UTF8 ("Amp 1 \xC2\xB7 Gain \xC2\xB1"
                                                          "7.5 dB \xC3\xA9t\xC3\xA9 Q\xE2\x80\xA6");
    const int rowHeight = 28;
    juce::Image sheet (juce::Image::RGB, 420, rowHeight * (int) std::size (typefaceNames), true);
    {
        // The inner scope ends the Graphics object before the pixels are read back below.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xFF1B1D21));
        g.setColour (juce::Colour (0xFFE6E8EB));
        int y = 0;
        for (auto* name : typefaceNames)
        {
            g.setFont (engine.getFontByFileName (name, 18.0f));
            const auto text = juce::String (name) == SkinAsset::symbolFont
                                  ? specimen + " " + juce::String::charToString (SkinAsset::symbolDownTriangle)
                                  : specimen;
            g.drawText (text, 8, y, 404, rowHeight, juce::Justification::centredLeft, false);
            y += rowHeight;
        }
    }

    // Each row holds ink: every face drew glyphs of its own.
    for (int row = 0; row < (int) std::size (typefaceNames); ++row)
    {
        // The background's brightness is about 0.13 and the text colour's about 0.92, so the 0.5
        // threshold counts only pixels mostly covered by glyphs. Row 2, for example, covers y from
        // 56 to 83.
        int lit = 0;
        for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
            for (int x = 0; x < sheet.getWidth(); ++x)
                lit += sheet.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        EXPECT_GT (lit, 300) << typefaceNames[row];
    }

    EXPECT_TRUE (TestGui::WriteScreenshot (sheet, "skin-typefaces").existsAsFile());
}

// The build ran the generator once to make the embedded archive; a second run must give the same bytes.
TEST (ResourceGenerator, ASecondRunWritesTheEmbeddedArchiveByteForByte)
{
    TempFolder temp;
    const auto output = temp.get().getChildFile ("resources.zip");

    juce::ChildProcess generator;
    // The arguments go as a list, so a path with spaces stays one argument.
    ASSERT_TRUE (
        generator.start (juce::StringArray { XJ5_RESOURCE_GENERATOR, XJ5_DEJAVU_FOLDER, output.getFullPathName() }));
    // Reading runs until the generator's output ends, so it comes before the exit code is asked
    // for; the text then explains a failure.
    const auto messages = generator.readAllProcessOutput();
    ASSERT_EQ (generator.getExitCode(), 0u) << messages;

    juce::MemoryBlock written;
    ASSERT_TRUE (output.loadFileAsData (written));
    EXPECT_TRUE (written == Embedded());
}
