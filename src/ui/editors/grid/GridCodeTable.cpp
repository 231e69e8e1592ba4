/*
 * Maps a sequencer change code to the grid's reaction and works out the busy flag that follows it.
 * ActionFor tries explicit lists in turn and treats an in-range code that no list holds as a
 * reason to disable the grid.
 */
#include "ui/editors/grid/GridCodeTable.h"

#include "device/sequencing/PresetChangeCodes.h"

#include <algorithm>
#include <initializer_list>

namespace GridCodeTable
{
    namespace
    {
        bool In (int code, std::initializer_list<int> codes)
        {
            return std::find (codes.begin(), codes.end(), code) != codes.end();
        }
    } // namespace

    Action ActionFor (int code)
    {
        // Codes outside 2 to 141 have to leave here, or they would fall through to the final
        // disable.
        if (code < 2 || code > 141)
            return Action::nothing;
        if (In (code, { 21, 35, 37, 39, 41, 43, 47, 51, 55 }))
            return Action::redrawEnableCheckError;
        if (In (code, { 23, 49, 63, 75, 77 }))
            return Action::redrawEnable;
        if (In (code, { 22, 42, 48, 54 }))
            return Action::disableRemember;
        if (In (code, { 3, 5, 25, 79 }))
            return Action::updateStatesEnable;
        if (code == 81)
            return Action::enableUpdateXy;
        if (code == 111)
            return Action::updateBlockStates;
        if (In (code, { 69, 71 }))
            return Action::resetBlockStates;
        if (In (code, { 7,  9,  11,  27,  29,  31,  33,  45,  53,  57,  59,  61,  65,  83,  85,  87,  89,  93,
                        95, 99, 101, 103, 105, 107, 109, 113, 115, 119, 123, 129, 131, 133, 135, 137, 139, 141 }))
            return Action::enable;
        if ((code >= 12 && code <= 19) || (code >= 124 && code <= 127)
            || In (code, { 66, 67, 68, 70, 72, 73, 90, 91, 96, 97, 110, 116, 117, 120, 121 }))
            return Action::nothing;
        // Code 20, for example, is in no list and disables the grid, so a new code that should
        // leave the grid usable needs an entry above.
        return Action::disable;
    }

    bool BusyAfter (bool busy, int code, bool ok, bool begin)
    {
        if (ok)
            return begin;
        // A begin code that failed is not covered here and leaves the flag as it was.
        if (code != PCC_TIME_OUT && ! begin)
            return false;
        return busy;
    }
} // namespace GridCodeTable
