#include "device/sequencing/PresetStates.h"

#include <iterator>

namespace
{
    // The name table is looked up by code, and by index where the code is known to be in range.
    constexpr bool CodesRunInListOrder()
    {
        constexpr int codes[] = {
#define XJ5_PRESET_STATE_CODE(name, code, text) code,
            XJ5_PRESET_STATES (XJ5_PRESET_STATE_CODE)
#undef XJ5_PRESET_STATE_CODE
        };

        for (int i = 0; i < (int) std::size (codes); ++i)
            if (codes[i] != i)
                return false;

        return std::size (codes) == PS_STATE_COUNT;
    }

    static_assert (CodesRunInListOrder());
} // namespace

// clang-format off
const STRING_VALUE_LIST g_presetStateStrings[PS_STATE_COUNT + 1] = {
#define XJ5_PRESET_STATE_ROW(name, code, text) { name, text },
    XJ5_PRESET_STATES (XJ5_PRESET_STATE_ROW)
#undef XJ5_PRESET_STATE_ROW
    { -1, "" },
};
// clang-format on
