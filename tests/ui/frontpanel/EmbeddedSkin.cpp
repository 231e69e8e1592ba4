#include "EmbeddedSkin.h"

#include "support/TempFolder.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    struct Loaded
    {
        juce::MemoryInputStream stream { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false };
        juce::ZipFile zip { stream };
        TempFolder temp;
        SkinManager engine { temp.get() };
    };

    std::unique_ptr<Loaded> loaded;

    struct ReleaseSkin : ::testing::Environment
    {
        void TearDown() override
        {
            loaded.reset();
            juce::ImageCache::releaseUnusedImages();
        }
    };

    [[maybe_unused]] auto* const releaseSkin = ::testing::AddGlobalTestEnvironment (new ReleaseSkin);
} // namespace

SkinManager& FrontPanelTests::EmbeddedSkin()
{
    if (loaded == nullptr)
    {
        loaded = std::make_unique<Loaded>();
        const auto result = loaded->engine.LoadSkinArchive (loaded->zip);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    }
    return loaded->engine;
}
