/*
 * Checks how Xj5ImageDepot links effect identifiers to named sets of block images. A test adds
 * sets by name, calls AssociateEffectIdsWithBlockImages to fill in their identifiers, and then
 * looks sets up by identifier or by effect type. The order matters, since the association works on
 * the sets already added. The last test covers the shared instance instead.
 */
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/BlockIconSetNames.h"

#include <gtest/gtest.h>

namespace
{
    // The set is allocated here and handed to AddBlockImage as a raw pointer; the tests don't
    // delete it afterwards.
    BLOCK_IMAGES* Set (const juce::String& name)
    {
        auto* images = new BLOCK_IMAGES();
        images->name = name;
        return images;
    }

    // The name of the set found for `id`, or "none".
    juce::String Found (const ImageDepot& depot, juce::uint16 id)
    {
        // Turning null into a name lets a missing set be compared like any other result, and a
        // failure then prints both names.
        auto* images = depot.GetBlockImagesForEffectId (id);
        return images != nullptr ? images->name : juce::String ("none");
    }

} // namespace

TEST (Xj5ImageDepot, EveryEffectIdFindsTheSetOfItsTableRow)
{
    Xj5ImageDepot depot;
    // ASSERT stops at the first refused set, as the lookups below would otherwise fail for a
    // reason that has nothing to do with the table.
    for (auto* name : kBlockIconSetNames)
        ASSERT_TRUE (depot.AddBlockImage (Set (name)));
    depot.AssociateEffectIdsWithBlockImages();

    // The cases sit on the edges of the ranges. Shunts run from 300 to 335, so 299 and 336 must
    // find nothing; looper controls run from 176 to 183, with 175 and 184 belonging to other sets.
    struct Case
    {
        juce::uint16 id;
        const char* set;
    } const cases[] = {
        { 299, "none" },
        { 300, "shunt" },
        { 335, "shunt" },
        { 336, "none" },
        { 100, "Compressor" },
        { 103, "GraphicEQ" },
        { 160, "GraphicEQ" },
        { 163, "ParametricEQ" },
        { 127, "VolPan" },
        { 168, "VolPan" },
        { 130, "Pitch" },
        { 153, "Pitch" },
        { 164, "Filter" },
        { 132, "Filter" },
        { 140, "Output" },
        { 173, "Output" },
        { 171, "Midi" },
        { 172, "Midi" },
        { 174, "Relay1" },
        { 175, "Relay2" },
        { 176, "Looper Control" },
        { 183, "Looper Control" },
        { 184, "Scene 1" },
        { 191, "Scene 8" },
        { 192, "Preset 1" },
        { 199, "Preset 8" },
        { 200, "Bank Up" },
        { 201, "Bank Down" },
        { 202, "Scene 1/2 Toggle" },
        { 203, "AMP X/Y Toggle" },
        { 204, "Ctrl Switch 1" },
        { 205, "Ctrl Switch 2" },
        { 206, "none" },
        { 0, "none" },
    };

    for (const auto& c : cases)
    {
        // Adds the identifier to any failure message, which would otherwise show only the two set
        // names.
        SCOPED_TRACE (c.id);
        EXPECT_EQ (Found (depot, c.id), c.set);
    }

    // Every row gives its identifiers once: 36 shunts, 8 looper controls and 98 others.
    int total = 0;
    // Lookups can't reveal an identifier stored twice, but the sum can: 300 to 335 gives 36, 176
    // to 183 gives 8, and with the 98 others the total must be exactly 142.
    for (int i = 0; i < depot.GetBlockImageCount(); ++i)
        total += depot.GetBlockImages (i)->effectIds.size();
    EXPECT_EQ (total, 36 + 8 + 98);
}

TEST (Xj5ImageDepot, TheFirstSetAddedWinsAndNamesMatchOnlyWithTheirCase)
{
    Xj5ImageDepot depot;
    depot.AddBlockImage (Set ("Output"));
    depot.AddBlockImage (Set ("output"));
    depot.AddBlockImage (Set ("SHUNT"));
    depot.AddBlockImage (Set ("Unknown"));
    // This set receives 140 by hand, while "Output" gets it through the association. Both then
    // hold it, and the lookup must return "Output", which was added earlier.
    auto* second = new BLOCK_IMAGES();
    second->name = "second";
    second->effectIds.add (140);
    depot.AddBlockImage (second);
    depot.AssociateEffectIdsWithBlockImages();

    EXPECT_EQ (Found (depot, 140), "Output");
    EXPECT_EQ (Found (depot, 300), "none");
    // Indices follow the order of adding: 1 is "output", 2 is "SHUNT" and 3 is "Unknown". None
    // matches a table name exactly, so none receives identifiers.
    EXPECT_TRUE (depot.GetBlockImages (1)->effectIds.isEmpty());
    EXPECT_TRUE (depot.GetBlockImages (2)->effectIds.isEmpty());
    EXPECT_TRUE (depot.GetBlockImages (3)->effectIds.isEmpty());
}

TEST (Xj5ImageDepot, AnEmptyDepotStaysEmptyAndRefusesANullSet)
{
    Xj5ImageDepot depot;
    // Associating with no sets present must be harmless, and even a shunt identifier such as 300
    // then finds nothing.
    depot.AssociateEffectIdsWithBlockImages();
    EXPECT_EQ (depot.GetBlockImageCount(), 0);
    EXPECT_EQ (depot.GetBlockImagesForEffectId (300), nullptr);

    EXPECT_FALSE (depot.AddBlockImage (nullptr));
    EXPECT_EQ (depot.GetBlockImageCount(), 0);
}

TEST (Xj5ImageDepot, AnEffectTypeFindsTheSetOfItsFirstIdentifier)
{
    Xj5ImageDepot depot;
    depot.AddBlockImage (Set ("Amp"));
    depot.AddBlockImage (Set ("Filter"));
    depot.AssociateEffectIdsWithBlockImages();

    // The null check has to be fatal because the next line dereferences the same result.
    ASSERT_NE (depot.GetBlockImagesForEffectType (XJ5::EFFECT_TYPE_AMP), nullptr);
    EXPECT_EQ (depot.GetBlockImagesForEffectType (XJ5::EFFECT_TYPE_AMP)->name, "Amp");
    EXPECT_EQ (depot.GetBlockImagesForEffectType (XJ5::EFFECT_TYPE_FILTER)->name, "Filter");
    // A type with a first identifier but no set, and a type without identifiers.
    EXPECT_EQ (depot.GetBlockImagesForEffectType (XJ5::EFFECT_TYPE_REVERB), nullptr);
    EXPECT_EQ (depot.GetBlockImagesForEffectType (XJ5::EFFECT_TYPE_MODIFIER_DLG), nullptr);
}

TEST (Xj5ImageDepot, TheProgramInstanceIsMadeOnFirstUse)
{
    auto* instance = Xj5ImageDepot::getInstance();
    EXPECT_EQ (Xj5ImageDepot::getInstance(), instance);
    // After the deletion the check uses getInstanceWithoutCreating, since getInstance would simply
    // make a new instance and could never show that the old one is gone.
    Xj5ImageDepot::deleteInstance();
    EXPECT_EQ (Xj5ImageDepot::getInstanceWithoutCreating(), nullptr);
}
