#pragma once

#include "RawPreset.h"

#include "device/protocol/QORSysexMsg.h"

#include <vector>

// Moves whole presets between the device and raw preset records one slot at a time. This holds the
// import's request lists built from a record: the blocks to insert, the links to make and the modifier
// settings to send.
class RawPresetThread
{
public:
    explicit RawPresetThread (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version);

    // Rebuilds the import lists from the record. Shunts are renumbered from the first free shunt in cell
    // order, since the device gives shunt ids by position; false (lists emptied) when the record holds more
    // shunts than the device has.
    bool BuildImportArrays (const RawPreset& preset);

    // Writes the record as "NNN_name.dat" in the folder, NNN being the shown slot number, with a counter
    // added while the name is taken. The device's name is made a safe file name, and the file is replaced
    // only once it is fully written. False when no name is free or the write fails.
    static bool WriteRecordFile (const juce::String& directory, int shownNumber, RawPreset& record);

    const std::vector<QORSysexMsg::INSERT_DATA>& GetInserts() const { return inserts; }
    const std::vector<QORSysexMsg::PAYLOAD_CONNECT_EFFECT>& GetConnections() const { return connections; }
    const std::vector<QORSysexMsg::PAYLOAD_MODIFIER_SET>& GetModifierSettings() const { return modifierSettings; }

private:
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    std::vector<QORSysexMsg::INSERT_DATA> inserts;
    std::vector<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> connections;
    std::vector<QORSysexMsg::PAYLOAD_MODIFIER_SET> modifierSettings;

    JUCE_DECLARE_NON_COPYABLE (RawPresetThread)
};
