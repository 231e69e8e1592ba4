/*
 * Gives the tests of a suite one shared skin engine and the root of its skin document. The suite
 * set-up loads the archive before the first test, SetUp stops each test if that load failed, and
 * the suite tear-down frees everything. Because the engine is shared, its counters carry over from
 * test to test.
 */
#pragma once

#include "support/TempFolder.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

// The embedded archive, loaded by the program's own sequence, once for the suite: its hundreds of pictures
// take a while to decode.
class EmbeddedSkin : public ::testing::Test
{
protected:
    // The order matters: the zip reads from the stream and the engine is given the folder, so each
    // is built after what it uses and destroyed before it.
    struct Loaded
    {
        juce::MemoryInputStream stream { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false };
        juce::ZipFile zip { stream };
        TempFolder temp;
        SkinManager engine { temp.get() };
    };

    static void SetUpTestSuite()
    {
        juce::ImageCache::releaseUnusedImages();
        loaded = std::make_unique<Loaded>();
        loadResult = loaded->engine.LoadSkinArchive (loaded->zip);
    }

    static void TearDownTestSuite()
    {
        loaded.reset();
        juce::ImageCache::releaseUnusedImages();
    }

    void SetUp() override
    {
        ASSERT_TRUE (loadResult.wasOk()) << loadResult.getErrorMessage();
        skin = engine.getSkinXML();
        ASSERT_NE (skin, nullptr);
    }

    juce::XmlElement* Section (const char* tag) const { return Skin_FindSection (skin, tag); }

    static inline std::unique_ptr<Loaded> loaded;
    static inline juce::Result loadResult = juce::Result::ok();
    // Bound when a test object is constructed, which GoogleTest does after SetUpTestSuite has
    // filled the pointer.
    SkinManager& engine = loaded->engine;
    juce::XmlElement* skin = nullptr;
};
