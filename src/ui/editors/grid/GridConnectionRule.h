#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "ui/editors/grid/GridLocation.h"

#include <optional>
#include <vector>

class QORGrid;

// Which jack may be joined to which target, and what joining or parting them asks of the device. A
// connection always runs from the right side of a source to the left side of a target.
namespace GridConnectionRule
{
    struct Jack
    {
        GridLocation cell;
        bool isInput = false;
    };

    struct Target
    {
        enum class Kind
        {
            gridInput,
            gridOutput,
            jack,
            other,
        };

        Kind kind = Kind::other;
        GridLocation cell; // the target jack's cell
    };

    struct Connection
    {
        GridLocation source;
        GridLocation destination;

        bool operator== (const Connection& other) const = default;
    };

    // Along one row over any distance to the right, or between adjacent columns in any rows.
    std::optional<Connection> Validate (const Jack& selected, const Target& target);

    // The cells whose opposite-side jacks a pending connection from the jack offers, in display order.
    std::vector<GridLocation> TargetCells (const Jack& selected);

    struct Plan
    {
        juce::Array<QORSysexMsg::INSERT_DATA> inserts;
        juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> connects;
        bool shortage = false; // an empty cell on the path found no free shunt
        bool send = false;     // a request is to be made (never with a shortage)
    };

    // Every empty cell on the path gets the lowest free shunt (nearest the source first), and every step of
    // the path is connected; records never name the grid input or output.
    Plan PlanConnection (const QORGrid& grid, const Connection& connection);

    // The one record that removes a cable between two cells; none for the grid input's and output's cables.
    std::optional<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> DisconnectRecord (const Connection& connection);
} // namespace GridConnectionRule
