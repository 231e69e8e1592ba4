/*
 * Keeps the block icon sets and finds one by effect identifier, or by an effect type turned into
 * its first identifier.
 */
#include "ui/toolkit/images/ImageDepot.h"

ImageDepot::~ImageDepot() = default;

bool ImageDepot::AddBlockImage (BLOCK_IMAGES* images)
{
    if (images == nullptr)
        return false;

    m_blockImages.add (images);
    return true;
}

BLOCK_IMAGES* ImageDepot::GetBlockImagesForEffectId (juce::uint16 id) const
{
    for (auto* images : m_blockImages)
        if (images->containsBlockId (id))
            return images;

    return nullptr;
}

BLOCK_IMAGES* ImageDepot::GetBlockImagesForEffectType (XJ5::EFFECT_TYPE type) const
{
    const int id = XJ5::GetFirstEffectIdByType (type);
    // Without this test, -1 would become 65535 in the cast below.
    if (id < 0)
        return nullptr;

    return GetBlockImagesForEffectId (static_cast<juce::uint16> (id));
}
