#pragma once

#include "device/model/layouts/EffectLayoutManager.h"
#include "device/model/tables/Xj5LayoutNames.h"
#include "device/model/tables/Xj5Utilities.h"

// The names the layout description uses for block types, blocks and page layouts, as the program registers
// them before it reads the description.
inline void RegisterLayoutNames (EffectLayoutManager& layouts)
{
    for (auto* row = g_skinEffectTypeStrings; row->value != -1; ++row)
        layouts.EffectLayouts_AddEffectType (row->text, row->value);
    for (auto* row = XJ5::g_skinEffectIdStrings; row->value != -1; ++row)
        layouts.EffectLayouts_AddEffectId (row->text, row->value);
    for (auto* row = g_skinPageLayoutString; row->value != -1; ++row)
        layouts.EffectLayouts_AddPageLayout (row->text, row->value);
}
