#pragma once

#include "device/model/tables/Xj5Utilities.h"
#include "ui/toolkit/images/BLOCK_IMAGES.h"
#include "ui/toolkit/menus/ColoredMenuItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The shared store of the skin pictures that belong to effect blocks rather than to one view: the icon sets
// of the block types, the drag-and-drop cursors, the overlays drawn over blocks and the colour swatches of
// the colour-filter menus. It reads no skin itself: the views fill it at start-up and the device's depot ties
// each icon set to its effect identifiers. Message thread only.
class ImageDepot
{
public:
    ImageDepot() = default;
    virtual ~ImageDepot();

    // Fills every icon set's identifier list from its name.
    virtual void AssociateEffectIdsWithBlockImages() = 0;

    // Takes ownership; false (and nothing kept) for none.
    bool AddBlockImage (BLOCK_IMAGES* images);
    // The first set, in insertion order, that lists the id; none when no set does.
    BLOCK_IMAGES* GetBlockImagesForEffectId (juce::uint16 id) const;
    // The set of the type's first effect identifier; none when the type has none or no set lists it.
    BLOCK_IMAGES* GetBlockImagesForEffectType (XJ5::EFFECT_TYPE type) const;

    int GetBlockImageCount() const { return m_blockImages.size(); }
    BLOCK_IMAGES* GetBlockImages (int index) const { return m_blockImages[index]; }

    void DeleteBlockImagesMemory() { m_blockImages.clear(); }
    void DeleteColoredMenuItems() { coloredMenuItems.clear(); }

    // Filled by the grid editor: a newer cursor of a kind replaces (and deletes) the earlier one.
    std::unique_ptr<juce::MouseCursor> moveCursor, swapCursor, copyCursor, notAllowedCursor;
    juce::Image xStateOverlay, yStateOverlay, warningOverlay;

    // Filled by the content component, in skin order; shown by the pickers' colour menus at this size.
    int coloredMenuItemWidth = 0;
    int coloredMenuItemHeight = 0;
    juce::OwnedArray<ColoredMenuItem> coloredMenuItems;

private:
    juce::OwnedArray<BLOCK_IMAGES> m_blockImages;

    JUCE_DECLARE_NON_COPYABLE (ImageDepot)
};
