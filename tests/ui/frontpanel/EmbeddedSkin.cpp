/*
 * Builds the skin on the first call and returns the same engine afterwards. A global test
 * environment drops it after the last test, then releases the cached images no longer in use.
 */
#include "EmbeddedSkin.h"

#include "support/gui/ProgramSkin.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<TestGui::ProgramSkin> loaded;

    struct ReleaseSkin : ::testing::Environment
    {
        void TearDown() override
        {
            loaded.reset();
            juce::ImageCache::releaseUnusedImages();
        }
    };

    // GoogleTest takes ownership of the environment and deletes it, hence the bare `new`.
    [[maybe_unused]] auto* const releaseSkin = ::testing::AddGlobalTestEnvironment (new ReleaseSkin);
} // namespace

SkinManager& FrontPanelTests::EmbeddedSkin()
{
    if (loaded == nullptr)
    {
        loaded = std::make_unique<TestGui::ProgramSkin>();
        EXPECT_TRUE (loaded->loaded.wasOk()) << loaded->loaded.getErrorMessage();
    }
    return loaded->engine;
}
