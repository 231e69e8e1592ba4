#pragma once

// How the grid answers the command sequencer's change codes.
namespace GridCodeTable
{
    enum class Action
    {
        nothing,
        redrawEnableCheckError, // redraw with selection reset, enable, report an insert refused by the device
        redrawEnable,
        disableRemember, // disable, remember the selected element for re-selection
        updateStatesEnable,
        enableUpdateXy,
        updateBlockStates,
        resetBlockStates,
        enable,
        disable,
    };

    Action ActionFor (int code);

    // The busy flag after a code: a successful code sets it to its begin flag; a failed end (a machine
    // that timed out posts its end code with ok false) clears it, so the grid does not stay busy; the
    // bare time-out code leaves it.
    bool BusyAfter (bool busy, int code, bool ok, bool begin);
} // namespace GridCodeTable
