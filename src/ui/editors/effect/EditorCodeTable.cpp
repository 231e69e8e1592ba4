/*
 * Maps a sequencer code and its outcome to one editor action by a chain of tests in which the
 * first match wins. The time-out comes first, then the ignored codes, then failed ends, and only
 * then the specific actions, with plain enabling or disabling last. Reordering these tests changes
 * results.
 */
#include "ui/editors/effect/EditorCodeTable.h"

#include <algorithm>
#include <initializer_list>

namespace
{
    bool IsOneOf (int code, std::initializer_list<int> codes)
    {
        return std::find (codes.begin(), codes.end(), code) != codes.end();
    }
} // namespace

EditorCodeTable::ACTION EditorCodeTable::ActionOf (int code, bool ok)
{
    // The time-out code is tested ahead of the range check, which would otherwise discard it as
    // below 2.
    if (code == timeOutCode)
        return ACTION::failedEnd;
    if (code < 2 || code > 141)
        return ACTION::none;

    // Queries, sets and cabinet exports run while the user keeps editing; codes of no sequence too.
    if (IsOneOf (code, { 12, 13, 14,  15,  16,  17,  66,  68,  70,  71,  72,  90, 91,
                         96, 97, 110, 111, 116, 117, 120, 121, 124, 125, 126, 127 }))
        return ACTION::none;

    // Odd codes end a sequence and even ones begin it. Code 21 with ok false is a failed end, but
    // 13 is ignored either way because the list above comes first.
    const bool end = (code % 2) == 1;
    if (end && ! ok)
        return ACTION::failedEnd;

    // Code 22 is the one begin code with its own action. Codes 66 and 68 were ignored above, yet
    // their ends 67 and 69 act here.
    switch (code)
    {
        case 7: return ACTION::initializeBlockEnd;
        case 11: return ACTION::initializationEnd;
        case 19:
        case 115:
        case 135:
        case 137: return ACTION::cabNamesRefreshed;
        case 21: return ACTION::presetLoaded;
        case 22: return ACTION::resyncBegin;
        case 25:
        case 55:
        case 85: return ACTION::showShownAgain;
        case 57: return ACTION::blockLibraryQuery;
        case 59: return ACTION::blockLibraryQueryAll;
        case 61: return ACTION::blockLibraryLoad;
        case 63: return ACTION::definitionsRead;
        case 65:
        case 81: return ACTION::valuesRead;
        case 67: return ACTION::subsetRead;
        case 69: return ACTION::setParamEnded;
        case 73: return ACTION::graphRead;
        case 75:
        case 77: return ACTION::showGridSelectionAnew;
        case 87: return ACTION::modifiersRead;
        case 89: return ACTION::modifierValuesRead;
        case 93: return ACTION::tempoSet;
        default: break;
    }

    if (IsOneOf (code, { 3,  5,  9,  23, 27,  29,  31,  33,  35,  37,  39,  41,  43,  45,  47,  49,  51, 53,
                         79, 83, 95, 99, 101, 103, 105, 107, 109, 113, 119, 123, 129, 131, 133, 139, 141 }))
        return ACTION::enable;

    // Begin codes such as 20 arrive here and disable the editor.
    return end ? ACTION::none : ACTION::disable;
}
