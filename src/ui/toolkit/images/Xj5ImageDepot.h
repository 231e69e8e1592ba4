#pragma once

#include "ui/toolkit/images/ImageDepot.h"

// The XJ5's block image depot: ties the skin's icon sets to the device's effect identifiers by set name.
// The program's single instance is reached through getInstance().
class Xj5ImageDepot : public ImageDepot
{
public:
    Xj5ImageDepot() = default;
    ~Xj5ImageDepot() override;

    // Appends, to every set whose name equals a row of the device's table exactly (case included), that
    // row's identifiers. Appends rather than replaces: it runs once per loaded skin.
    void AssociateEffectIdsWithBlockImages() override;

    JUCE_DECLARE_SINGLETON (Xj5ImageDepot, false)
};
