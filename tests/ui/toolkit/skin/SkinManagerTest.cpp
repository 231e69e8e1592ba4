/*
 * Runs a SkinManager over descriptions, zip archives and documents built in memory or in a
 * temporary folder, and checks what it accepts, refuses and keeps. The tests build up from a
 * description alone, through loading assets and looking them up, to LoadSkinArchive and
 * loadDocument, which do both steps, and end with listing a folder of skins. Most use the
 * fixture's one engine, whose description, assets and miss counters carry over between the calls
 * of a test, so the order of calls within a test matters. Refusals are compared by their exact
 * text.
 */
#include "SkinFixtures.h"

#include "support/TempFolder.h"
#include "ui/toolkit/skin/DeferredSkinPixels.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

using namespace SkinFixtures;

namespace
{
    class SkinEngineTest : public ::testing::Test
    {
    protected:
        // The image cache is process-wide and keeps a destroyed engine's pictures until released.
        void SetUp() override { juce::ImageCache::releaseUnusedImages(); }
        void TearDown() override { juce::ImageCache::releaseUnusedImages(); }

        // Sets the text as the description against engine version 2.0. The block ends with this
        // call, so what getSkinXML gives afterwards must not rest on it.
        juce::Result Describe (const juce::String& text)
        {
            auto block = Text (text);
            return engine.setSkinXML (&block, 2.0);
        }

        // Hashes the name to the engine's key and looks it up with the variant that tests for a
        // miss. A name that is not found raises getImageFallbackCount by one, so each failed call
        // here shows in later checks of that counter.
        juce::Image Image (const juce::String& name)
        {
            return engine.getImageFromHashcodeAndTest (Skin_ImageKey (name));
        }

        // Declared before the engine, whose initializer reads it, and therefore destroyed after
        // it. The Skins folder inside it is not created here.
        TempFolder temp;
        SkinManager engine { temp.get().getChildFile ("Skins") };
    };

    // Makes a folder the working directory while it lives.
    struct WorkingDirectory
    {
        explicit WorkingDirectory (const juce::File& folder) { folder.setAsCurrentWorkingDirectory(); }
        ~WorkingDirectory() { previous.setAsCurrentWorkingDirectory(); }

        // This initializer runs before the constructor's body, so it records the folder in use
        // before the switch, and the destructor can go back to it.
        juce::File previous = juce::File::getCurrentWorkingDirectory();
    };

    // Cuts an encoded picture to its first half. The PNG signature at its start survives, so it is
    // still taken for a PNG but its data ends early.
    juce::MemoryBlock HalfAPng (int width = 4, int height = 4)
    {
        auto png = Png (width, height);
        png.setSize (png.getSize() / 2);
        return png;
    }

    // Every kind of pixel: colours in all channels under alpha from clear through half to opaque.
    juce::Image Translucent (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        // The casts wrap at 256: at x 40, y 2 red is 280 - 256 = 24, green 26, blue 42 and alpha
        // 40 + 6 = 46. Alpha reaches opaque just in pictures wide or high enough for x + 3y to
        // come to 255.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y,
                                  juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 13), (juce::uint8) (x ^ y),
                                                (juce::uint8) ((x + y * 3) % 256)));
        return image;
    }

    // The pixels as the framework holds them (premultiplied), row by row.
    std::vector<juce::uint32> RawPixels (const juce::Image& image)
    {
        std::vector<juce::uint32> pixels;
        // Each pixel is read as four bytes, which holds for ARGB images; an RGB image may have
        // three and would be misread.
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                pixels.push_back (
                    reinterpret_cast<const juce::PixelARGB*> (bitmap.getPixelPointer (x, y))->getNativeARGB());
        return pixels;
    }

    struct DescriptionCase
    {
        const char* text;
        const char* failure; // empty when the description is accepted
    };

    // The version is compared as a number, so 2, 2.0 and 2.00 pass and 2.01 does not, and an
    // absent one reads as 0. The tag matches in either case while attribute names need their exact
    // case. The version is judged before the archive name: version 1.5 with an empty skin gives
    // the version's message.
    const DescriptionCase descriptionCases[] = {
        { R"(<SKIN skinEngineVersion="2.0" skin="a.zip"/>)", "" },
        { R"(<skin skinEngineVersion="2.0" skin="a.zip"/>)", "" },
        { R"(<SKIN skinEngineVersion="2" skin="a.zip"/>)", "" },
        { R"(<SKIN skinEngineVersion="2.00" skin="a.zip"/>)", "" },
        { R"(<SKIN skinEngineVersion="2.01" skin="a.zip"/>)", "Wrong Skin Engine Version; 2.01 != 2" },
        { R"(<SKIN SkinEngineVersion="2.0" skin="a.zip"/>)", "Wrong Skin Engine Version; 0 != 2" },
        { R"(<SKIN skin="a.zip"/>)", "Wrong Skin Engine Version; 0 != 2" },
        { R"(<SKIN skinEngineVersion="2.0" skin=""/>)", "Not a valid Skin file" },
        { R"(<SKIN skinEngineVersion="2.0"/>)", "Not a valid Skin file" },
        { R"(<SKIN skinEngineVersion="1.5" skin=""/>)", "Wrong Skin Engine Version; 1.5 != 2" },
        { R"(<SKINS skinEngineVersion="2.0" skin="a.zip"/>)", "Not a valid Skin file" },
        { R"(<SKIN skinEngineVersion="2.0" skin="a.zip">)", "Not a valid Skin file" },
        { "plain text", "Not a valid Skin file" },
        { "", "Not a valid Skin file" },
        { "<SKIN skinEngineVersion=\"2.0\" skin=\"a.zip\"><?x?></SKIN>", "" }, // read safely
        { "<SKIN skinEngineVersion=\"2.0\" skin=\"a.zip\" x=\"<!--\"><?x?></SKIN>", "Not a valid Skin file" },
        { "<!DOCTYPE SKIN [<!ENTITY e \"&e;\">]><SKIN skinEngineVersion=\"2.0\" skin=\"&e;\"/>",
          "Not a valid Skin file" },
        { "<SKIN skinEngineVersion=\"2.0\" skin=\"a.zip\">&#x", "Not a valid Skin file" },
    };
} // namespace

TEST_F (SkinEngineTest, AcceptsADescriptionOfTheRequiredVersionWithAnArchiveNameAndRefusesTheRestWithTheirTexts)
{
    for (const auto& c : descriptionCases)
    {
        const juce::String failure (c.failure);
        const auto result = Describe (c.text);

        EXPECT_EQ (result.getErrorMessage(), failure) << c.text;
        // The engine is shared by all rows, so a refused row after an accepted one also shows that
        // refusal drops the description held before: the row for 2.01 follows the accepted 2.00.
        EXPECT_EQ (engine.isSkinLoaded(), failure.isEmpty()) << c.text;
        EXPECT_EQ (engine.getSkinXML() != nullptr, failure.isEmpty()) << c.text;
    }

    EXPECT_EQ (engine.setSkinXML (nullptr, 2.0).getErrorMessage(), "Not a valid Skin file");
}

// Descriptions and assets are kept apart: setting a description replaces the XML tree but leaves
// the loaded pictures. Neither a.zip nor b.zip exists, so setSkinXML accepts the name without
// opening the archive.
TEST_F (SkinEngineTest, ASecondDescriptionReplacesTheFirstAndKeepsTheAssets)
{
    Archive archive ({ { "pic.png", Png (3, 2) } });
    ASSERT_TRUE (Describe (R"(<SKIN skinEngineVersion="2" skin="a.zip"><One/></SKIN>)").wasOk());
    ASSERT_TRUE (engine.loadAssetsFromZip (archive.zip).wasOk());

    ASSERT_TRUE (Describe (R"(<SKIN skinEngineVersion="2" skin="b.zip"><Two/></SKIN>)").wasOk());
    EXPECT_EQ (Skin_FindSection (engine.getSkinXML(), "One"), nullptr);
    EXPECT_NE (Skin_FindSection (engine.getSkinXML(), "Two"), nullptr);
    EXPECT_EQ (Image ("pic.png").getWidth(), 3);
}

TEST_F (SkinEngineTest, LoadsImagesByContentTypefacesByNameAndIgnoresOtherEntriesWithoutWritingAFile)
{
    const auto workFolder = temp.get().getChildFile ("work");
    ASSERT_TRUE (workFolder.createDirectory().wasOk());
    // A file written to a relative path would land in this empty folder, and the entry "../x.ttf"
    // would lead to its parent; both places are searched at the end.
    WorkingDirectory inWorkFolder (workFolder);

    Archive archive ({
        { "pic.png", Png (3, 2) },
        { "art/photo.png", Jpeg (5, 4) },
        { "notes.txt", Text ("not an asset") },
        { "face.stf", Typeface() },
        { "../x.ttf", Text ("would name a font to convert") },
        { "fonts/y.TTF", Text ("another") },
    });

    ASSERT_TRUE (engine.loadAssetsFromZip (archive.zip).wasOk());

    EXPECT_EQ (Image ("pic.png").getBounds(), juce::Rectangle<int> (3, 2));
    // The entry is named .png but holds a JPEG, so its bytes and not its extension decide the
    // format.
    EXPECT_EQ (Image ("art/photo.png").getBounds(), juce::Rectangle<int> (5, 4));
    EXPECT_EQ (engine.getImageFallbackCount(), 0);
    EXPECT_TRUE (engine.getUndecodableEntries().isEmpty());
    EXPECT_NE (engine.getTypefaceAssetByFileName ("face.stf"), nullptr);
    EXPECT_EQ (engine.getTypefaceAssetByFileName ("x.stf"), nullptr);
    EXPECT_EQ (engine.getTypefaceAssetByFileName ("notes.txt"), nullptr);

    EXPECT_TRUE (workFolder.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
    EXPECT_TRUE (temp.get().getChildFile ("x.stf").existsAsFile() == false);
}

TEST_F (SkinEngineTest, LookupsCompareNamesWithTheirCaseAndFallBackToTheMissingAssets)
{
    Archive bare ({ { "pic.png", Png (3, 2) }, { "face.stf", Typeface() } });
    ASSERT_TRUE (engine.loadAssetsFromZip (bare.zip).wasOk());

    // Without the fallback assets: nothing, counted.
    EXPECT_FALSE (Image ("Pic.png").isValid());
    EXPECT_EQ (engine.getTypefaceAssetByFileName ("Face.stf"), nullptr);
    EXPECT_EQ (engine.getTypefaceAssetByFileNameAndTest ("Face.stf"), nullptr);
    EXPECT_EQ (engine.getImageFallbackCount(), 1);
    EXPECT_EQ (engine.getTypefaceMissCount(), 1);

    // Callers then draw with the framework's default font.
    const auto font = engine.getFontByFileName ("Face.stf", 13.0f);
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);

    Archive fallbacks ({ { SkinAsset::missingImageFileName, Png (7, 7) },
                         { SkinAsset::missingFontFileName, Typeface ("Missing Face") } });
    // Loading a second archive adds to the assets of the first: face.stf is still found below, and
    // the counters go on from their earlier values.
    ASSERT_TRUE (engine.loadAssetsFromZip (fallbacks.zip).wasOk());

    EXPECT_EQ (Image ("Pic.png").getWidth(), 7);
    auto missing = engine.getTypefaceAssetByFileNameAndTest ("Face.stf");
    ASSERT_NE (missing, nullptr);
    EXPECT_EQ (missing->getName(), "Missing Face");
    EXPECT_EQ (engine.getFontByFileName ("face.stf", 13.0f).getTypefaceName(), "Test Face");
    EXPECT_EQ (engine.getImageFallbackCount(), 2);
    // Three misses of Face.stf: the direct lookup before the fallbacks, getFontByFileName, and the
    // lookup that gave Missing Face. Finding face.stf adds none, and neither does
    // getTypefaceAssetByFileName.
    EXPECT_EQ (engine.getTypefaceMissCount(), 3);
}

TEST_F (SkinEngineTest, ReadsATypefaceAsTheFrameworkWroteIt)
{
    Archive archive ({ { "face.stf", Typeface() } });
    ASSERT_TRUE (engine.loadAssetsFromZip (archive.zip).wasOk());

    auto face = engine.getTypefaceAssetByFileName ("face.stf");
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "Test Face");
    EXPECT_EQ (face->getStyle(), "Bold");
    EXPECT_FLOAT_EQ (face->getAscent(), 0.8f);

    juce::Path triangle;
    ASSERT_TRUE (face->getOutlineForGlyph (214, triangle));
    EXPECT_EQ (triangle.getBounds(), juce::Rectangle<float> (0.0f, -0.6f, 0.6f, 0.6f));
    // The advance of A is 0.6, the kerning pair takes 0.05 away and glyph 214 adds 0.7, so the
    // width is 1.25 for a height of 1.
    EXPECT_FLOAT_EQ (face->getStringWidth (juce::String::charToString ('A') + juce::String::charToString (214)),
                     0.6f - 0.05f + 0.7f);
}

TEST_F (SkinEngineTest, PicturesOfEverySizeDecodeToTheSamePixelsAsTheFrameworksOwnReader)
{
    // The large one is a full-window background's size.
    const std::pair<int, int> sizes[] = { { 3, 2 }, { 61, 37 }, { 1024, 646 } };
    std::vector<Entry> entries;
    for (const auto& [width, height] : sizes)
        entries.push_back ({ juce::String (width) + "x" + juce::String (height) + ".png",
                             Encode (juce::PNGImageFormat(), Translucent (width, height)) });
    Archive archive (entries);

    ASSERT_TRUE (engine.loadAssetsFromZip (archive.zip).wasOk());
    EXPECT_TRUE (engine.getUndecodableEntries().isEmpty());

    for (const auto& entry : entries)
    {
        juce::MemoryInputStream in (entry.data, false);
        const auto expected = juce::PNGImageFormat().decodeImage (in);
        const auto image = Image (entry.name);

        ASSERT_EQ (image.getBounds(), expected.getBounds()) << entry.name;
        EXPECT_EQ (image.getFormat(), juce::Image::ARGB) << entry.name;
        EXPECT_TRUE (RawPixels (image) == RawPixels (expected)) << entry.name;
        // Images compare equal when they share the same pixel object, not when their pixels look
        // alike, so this proves that no second copy is made.
        EXPECT_EQ (Image (entry.name), image) << entry.name << " is decoded once and then shared";
    }
    EXPECT_EQ (engine.getImageFallbackCount(), 0);
}

TEST_F (SkinEngineTest, APictureStaysEncodedUntilFirstDrawnAndIsThenDecodedOnceForEveryHandle)
{
    Archive archive ({ { "pic.png", Encode (juce::PNGImageFormat(), Translucent (61, 37)) } });
    ASSERT_TRUE (engine.loadAssetsFromZip (archive.zip).wasOk());

    const auto first = Image ("pic.png"), second = Image ("pic.png");
    const auto* pixels = dynamic_cast<const DeferredSkinPixels*> (first.getPixelData());
    ASSERT_NE (pixels, nullptr);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (61, 37)) << "the size is known before decoding";
    EXPECT_FALSE (pixels->IsDecoded()) << "looking a picture up does not decode it";

    juce::Image canvas (juce::Image::ARGB, 61, 37, true);
    {
        // On a clear canvas of the same size, drawing at the origin leaves the picture's
        // premultiplied pixels unchanged, so the canvas can stand for them. The context ends with
        // this scope, before the canvas is read.
        juce::Graphics g (canvas);
        g.drawImageAt (first, 0, 0);
    }
    // This must come before RawPixels, which reads the pixels of second and could decode them
    // itself.
    EXPECT_TRUE (pixels->IsDecoded());
    EXPECT_TRUE (RawPixels (second) == RawPixels (canvas)) << "every handle shares the decoded pixels";
}

TEST_F (SkinEngineTest, CountsEntriesThatDoNotDecodeAndLeavesThemOut)
{
    // Cutting the inflated form and packing it again gives a whole GZIP stream around a face that
    // ends early, so the fault lies in the face and not in the compression.
    auto truncated = Inflate (Typeface());
    truncated.setSize (truncated.getSize() / 2);

    // A face that claims two billion glyphs and holds none.
    juce::MemoryOutputStream endless;
    // These writes follow the order in which JUCE reads a face: name, bold, italic, ascent,
    // default character, then the number of glyphs, here 2147483647. A reader has to stop where
    // the data ends rather than go by this count.
    endless.writeString ("Endless");
    endless.writeBool (false);
    endless.writeBool (false);
    endless.writeFloat (0.8f);
    endless.writeShort (0);
    endless.writeInt (0x7fffffff);

    const auto brokenPng = HalfAPng();

    juce::MemoryBlock oversized (16 * 1024 * 1024 + 1, true);

    Archive archive ({
        { "broken.png", brokenPng },
        { "cut.stf", Deflate (truncated) },
        { "endless.stf", Deflate (endless.getMemoryBlock()) },
        { "text.stf", Text ("plain text") },
        { "big.stf", oversized },
        { "bad.svg", Text ("<html/>") },
        { "good.svg",
          Text (R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)") },
        { "pic.png", Png (2, 2) },
    });

    // loadAssetsFromZip succeeds although six entries fail: it lists them in archive order and
    // goes on. LoadSkinArchive treats one such entry as a failure of the whole load.
    ASSERT_TRUE (engine.loadAssetsFromZip (archive.zip).wasOk());

    EXPECT_EQ (engine.getUndecodableEntries().joinIntoString (","),
               "broken.png,cut.stf,endless.stf,text.stf,big.stf,bad.svg");
    EXPECT_FALSE (Image ("broken.png").isValid());
    EXPECT_EQ (engine.getTypefaceAssetByFileName ("cut.stf"), nullptr);
    EXPECT_EQ (Image ("pic.png").getWidth(), 2);
}

TEST_F (SkinEngineTest, AnImageCutShortOrDamagedAnywhereIsCountedOrWholeNeverMisread)
{
    const juce::MemoryBlock pictures[] = { Png (3, 2), Jpeg (5, 4) };

    int tried = 0;
    for (const auto& picture : pictures)
    {
        std::vector<juce::MemoryBlock> variants;
        for (size_t length = 1; length < picture.getSize(); ++length)
            variants.emplace_back (picture.getData(), length);
        for (size_t at = 0; at < picture.getSize(); ++at)
        {
            variants.push_back (picture);
            // XOR with a value other than zero changes the byte for certain; the first byte of a
            // PNG, 0x89, becomes 0xD3.
            variants.back()[at] = (char) (variants.back()[at] ^ 0x5A);
        }

        for (const auto& variant : variants)
        {
            juce::MemoryInputStream in (variant, false);
            auto* format = juce::ImageFileFormat::findImageFormatForStream (in);
            // Variants whose signature is ruined are not recognised as any format and are passed
            // over. For the others the search puts the stream back where it was, so addImage reads
            // from the start.
            if (format == nullptr)
                continue;

            const auto name = "v" + juce::String (++tried);
            const auto counted = engine.getUndecodableEntries().size();
            // Two outcomes are allowed: the variant is taken and gives a picture with a size, or
            // it is refused and adds exactly one entry to the list.
            if (engine.addImage (name, format, &in))
                EXPECT_FALSE (Image (name).getBounds().isEmpty()) << name;
            else
                EXPECT_EQ (engine.getUndecodableEntries().size(), counted + 1) << name;
        }
    }
    EXPECT_GT (tried, 500);
}

TEST_F (SkinEngineTest, AGifIsAnImageThatIsNotDecoded)
{
    // A GIF of 2 by 1 pixels, written out by hand.
    const juce::uint8 gif[] = { 'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,  0,
                                0,   ',', 0,   0,   0,   0,   2, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0,    ';' };
    Archive archive ({ { "pic.stf", { gif, sizeof (gif) } } });

    ASSERT_TRUE (engine.loadAssetsFromZip (archive.zip).wasOk());
    EXPECT_EQ (engine.getUndecodableEntries(), juce::StringArray ("pic.stf"));
    EXPECT_EQ (engine.getTypefaceAssetByFileName ("pic.stf"), nullptr);
}

TEST_F (SkinEngineTest, AnArchiveWithoutEntriesFailsAndKeepsTheDescription)
{
    ASSERT_TRUE (Describe (GoodDescription()).wasOk());

    Archive empty ({});
    EXPECT_EQ (engine.loadAssetsFromZip (empty.zip).getErrorMessage(), "Not a valid Skin file");
    EXPECT_NE (engine.getSkinXML(), nullptr);
    EXPECT_TRUE (engine.isSkinLoaded());
}

//==============================================================================
namespace
{
    struct ArchiveCase
    {
        const char* what;
        std::vector<Entry> entries;
        const char* failure;
    };
} // namespace

// LoadSkinArchive finds __components.xml by its exact case, checks it and loads the assets; the
// message tells which of these failed. No version is passed in, so the required 2 is its own.
TEST_F (SkinEngineTest, TheLoadingSequenceFailsWithItsReasonAndLeavesNothingHalfLoaded)
{
    const std::vector<ArchiveCase> cases = {
        { "empty archive", {}, "The resource archive has no skin description \"__components.xml\"." },
        { "no description",
          { { "pic.png", Png (2, 2) } },
          "The resource archive has no skin description \"__components.xml\"." },
        { "description in other case",
          { { "__Components.xml", Text (GoodDescription()) } },
          "The resource archive has no skin description \"__components.xml\"." },
        { "old engine",
          { { "__components.xml", Text (R"(<SKIN skinEngineVersion="1" skin="r.zip"/>)") } },
          "The skin description is refused: Wrong Skin Engine Version; 1 != 2" },
        { "not a skin",
          { { "__components.xml", Text ("<LAYOUT/>") } },
          "The skin description is refused: Not a valid Skin file" },
        { "broken asset",
          { { "__components.xml", Text (GoodDescription()) }, { "face.stf", Typeface() }, { "bad.png", HalfAPng() } },
          "The resource archive entry \"bad.png\" cannot be decoded." },
        { "broken full-window picture",
          { { "__components.xml", Text (GoodDescription()) },
            { "face.stf", Typeface() },
            { "bad-bg.png", HalfAPng (1024, 646) } },
          "The resource archive entry \"bad-bg.png\" cannot be decoded." },
    };

    for (const auto& c : cases)
    {
        SkinManager fresh { temp.get() };
        Archive archive (c.entries);

        EXPECT_EQ (fresh.LoadSkinArchive (archive.zip).getErrorMessage(), juce::String (c.failure)) << c.what;
        EXPECT_FALSE (fresh.isSkinLoaded()) << c.what;
        EXPECT_EQ (fresh.getSkinXML(), nullptr) << c.what;
        // In the broken asset cases face.stf stands before the damaged picture, so it may have
        // been loaded already and has to be dropped again. Damaged pictures are reported at load
        // even though sound ones are decoded later, when first drawn.
        EXPECT_EQ (fresh.getTypefaceAssetByFileName ("face.stf"), nullptr) << c.what;
    }

    Archive good ({ { "__components.xml", Text (GoodDescription()) }, { "face.stf", Typeface() } });
    EXPECT_TRUE (engine.LoadSkinArchive (good.zip).wasOk());
    EXPECT_TRUE (engine.isSkinLoaded());
    EXPECT_NE (Skin_FindSection (engine.getSkinXML(), "TunerDialog"), nullptr);
    EXPECT_NE (engine.getTypefaceAssetByFileName ("face.stf"), nullptr);
}

//==============================================================================
namespace
{
    // GoogleTest's ASSERT macros need a function that returns void. A failure ends this helper and
    // is recorded, but the calling test goes on.
    void Write (const juce::File& file, const juce::MemoryBlock& data)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    }

    juce::String SkinFile (const juce::String& name, const juce::String& archive, const char* version = "2")
    {
        return "<SKIN name=\"" + name + "\" skinEngineVersion=\"" + version + "\" skin=\"" + archive + "\"/>";
    }
} // namespace

TEST_F (SkinEngineTest, ADocumentLoadsItsArchiveOnlyFromBesideIt)
{
    const auto folder = temp.get().getChildFile ("skin");
    // All three archives exist and are sound, so when the outer or the nested one is refused
    // below, the reason is its path and not its contents.
    Write (folder.getChildFile ("assets.zip"), Zip ({ { "pic.png", Png (6, 1) } }));
    Write (temp.get().getChildFile ("outside.zip"), Zip ({ { "out.png", Png (8, 1) } }));
    Write (folder.getChildFile ("sub").getChildFile ("inner.zip"), Zip ({ { "in.png", Png (9, 1) } }));

    // The version a document must declare is the one the last description was set against.
    ASSERT_TRUE (Describe (GoodDescription()).wasOk());

    struct DocumentCase
    {
        const char* archive;
        const char* failure;
    };
    const DocumentCase cases[] = {
        { "../outside.zip", "Not a valid Skin file" },   { "sub/inner.zip", "Not a valid Skin file" },
        { "/tmp/outside.zip", "Not a valid Skin file" }, { "..", "Not a valid Skin file" },
        { "absent.zip", "Not a valid Skin file" },       { "assets.zip", "" },
    };

    for (const auto& c : cases)
    {
        // Each pass writes the same document again. The accepted archive comes last, so its
        // picture is still loaded for the checks after the loop.
        const auto document = folder.getChildFile ("look.skdml");
        Write (document, Text (SkinFile ("Look", c.archive)));
        EXPECT_EQ (engine.loadDocument (document).getErrorMessage(), juce::String (c.failure)) << c.archive;
    }

    EXPECT_EQ (Image ("pic.png").getWidth(), 6);
    EXPECT_FALSE (Image ("out.png").isValid());
    EXPECT_FALSE (Image ("in.png").isValid());

    const auto wrongVersion = folder.getChildFile ("old.skdml");
    Write (wrongVersion, Text (SkinFile ("Old", "assets.zip", "1.9")));
    EXPECT_EQ (engine.loadDocument (wrongVersion).getErrorMessage(), "Wrong Skin Engine Version; 1.9 != 2");
    // The refused document also clears the description left by the accepted one.
    EXPECT_EQ (engine.getSkinXML(), nullptr);
    EXPECT_EQ (engine.loadDocument (folder.getChildFile ("none.skdml")).getErrorMessage(), "Not a valid Skin file");
}

TEST_F (SkinEngineTest, TheDocumentIsTitledByItsFileAndNeverSaved)
{
    EXPECT_EQ (engine.getDocumentTitle(), "Unnamed");

    const auto document = temp.get().getChildFile ("Night Look.skdml");
    Write (document, Text (SkinFile ("Night", "a.zip")));
    engine.setFile (document);
    // The title is the file's name without its extension, not the name Night inside the document.
    // a.zip does not exist, so setFile needs no archive.
    EXPECT_EQ (engine.getDocumentTitle(), "Night Look");

    EXPECT_EQ (engine.saveDocument (document).getErrorMessage(), "Couldn't create Skin file.");
    EXPECT_EQ (engine.getLastDocumentOpened(), juce::File());
}

TEST_F (SkinEngineTest, ListsTheSkinFilesOfTheSkinsFolderAndSkipsWhatIsNoSkinLinksAndHugeFiles)
{
    const auto skins = temp.get().getChildFile ("Listed");
    Write (skins.getChildFile ("a.vosky"), Text (SkinFile ("Alpha", "a.zip")));
    // Beta declares version 1 and is listed all the same, so listing does not check the engine
    // version. It lies in a subfolder, so the search goes down into folders.
    Write (skins.getChildFile ("deep").getChildFile ("b.vosky"), Text (SkinFile ("Beta", "b.zip", "1")));
    Write (skins.getChildFile ("c.vosky"), Text ("not xml"));
    Write (skins.getChildFile ("d.vosky"), Text ("<LAYOUT name=\"Delta\"/>"));
    Write (skins.getChildFile ("g.vosky"), Text ("<SKIN name=\"Golf\" x=\"<!--\"><?x?></SKIN>"));
    Write (skins.getChildFile ("h.vosky"), Text ("<SKIN name=\"Hotel\">&#x"));
    Write (skins.getChildFile ("e.xml"), Text (SkinFile ("Echo", "e.zip")));
    ASSERT_TRUE (skins.getChildFile ("a.vosky").createSymbolicLink (skins.getChildFile ("link.vosky"), true));
    // This link leads to the folder that holds Listed itself; a search that followed it would come
    // round to the same files again and again.
    ASSERT_TRUE (temp.get().createSymbolicLink (skins.getChildFile ("up"), true));

    juce::String huge = SkinFile ("Huge", "h.zip");
    // The padding is 16 characters long, so 300000 of them make 4800000 bytes. Comments after the
    // root element are valid XML, so the size is what keeps Huge out of the list.
    huge << juce::String::repeatedString ("<!-- padding -->", 300000);
    Write (skins.getChildFile ("huge.vosky"), Text (huge));

    SkinManager lister (skins);
    EXPECT_EQ (lister.getSkinNames().joinIntoString ("|"), "Alpha|Beta");
    EXPECT_EQ (lister.getSkinPaths().joinIntoString ("|"),
               "a.vosky|deep" + juce::File::getSeparatorString() + "b.vosky");

    SkinManager none (temp.get().getChildFile ("absent"));
    EXPECT_TRUE (none.getSkinNames().isEmpty());
    EXPECT_TRUE (none.getSkinPaths().isEmpty());
}
