#pragma once

// What the effect editor does with a change code of the command sequencer: one action per code, from the
// sequencer's table of begin and end codes. A failed end (the time-out code 1 and any end posted with ok
// false, after a time-out, an abort or a lost connection) only releases what the sequence held: the
// editor enabled and nothing left waiting for a later end.
class EditorCodeTable
{
public:
    enum class ACTION
    {
        none,
        disable,
        enable,
        failedEnd,
        initializeBlockEnd,    // 7
        initializationEnd,     // 11
        cabNamesRefreshed,     // 19, 115, 135, 137
        presetLoaded,          // 21
        resyncBegin,           // 22
        showShownAgain,        // 25, 55, 85
        blockLibraryQuery,     // 57
        blockLibraryQueryAll,  // 59
        blockLibraryLoad,      // 61
        definitionsRead,       // 63
        valuesRead,            // 65, 81
        subsetRead,            // 67
        setParamEnded,         // 69
        graphRead,             // 73
        showGridSelectionAnew, // 75, 77
        modifiersRead,         // 87
        modifierValuesRead,    // 89
        tempoSet,              // 93
    };

    static constexpr int timeOutCode = 1;

    static ACTION ActionOf (int code, bool ok);
};
