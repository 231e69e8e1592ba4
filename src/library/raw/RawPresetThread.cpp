#include "RawPresetThread.h"

#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORUtilities.h"

RawPresetThread::RawPresetThread (const QORSysexMsg::PAYLOAD_QUERY_VERSION& versionRecord) : version (versionRecord) {}

bool RawPresetThread::BuildImportArrays (const RawPreset& preset)
{
    inserts.clear();
    connections.clear();
    modifierSettings.clear();

    const QORGrid noShunts;
    juce::Array<juce::uint16> givenShunts;

    for (int offset = 0; offset < preset.grid.GetCount(); ++offset)
    {
        const auto* cell = preset.grid.GetElement (offset);
        if (cell == nullptr)
            continue;

        if (cell->effectId != 0)
        {
            auto id = cell->effectId;
            if (XJ5::IsEffectShunt (id))
            {
                const int shunt = noShunts.GetNextAvailableShuntId (&givenShunts);
                if (shunt < 0)
                {
                    inserts.clear();
                    connections.clear();
                    return false;
                }

                id = (juce::uint16) shunt;
                givenShunts.add (id);
            }

            inserts.push_back ({ (juce::uint8) offset, 0, id });
        }

        // Links are kept even for an empty cell: the device stores them per cell.
        int row = 0, column = 0;
        if (! XJ5::Grid_OffsetToRC (offset, row, column) || column == 0)
            continue;

        for (int bit = 0; bit < XJ5::GRID_ROWS; ++bit)
        {
            const int source = XJ5::Grid_RCToOffset (bit, column - 1);
            if ((cell->connectedFlags & (1 << bit)) != 0 && source >= 0)
                connections.push_back ({ (juce::uint8) source, (juce::uint8) offset, 1 });
        }
    }

    for (int m = 0; m < preset.GetModifierCount(); ++m)
    {
        const auto* modifier = preset.GetModifier (m);

        // The device names a block's bypass-mode target 255, as the export asks for it.
        const auto parameterId = XJ5::IsEffectParameterBypassMode (modifier->effectId, modifier->parameterId)
                                     ? (juce::uint16) 255
                                     : modifier->parameterId;
        for (auto& setting : modifier->settings)
            modifierSettings.push_back ({ modifier->effectId, parameterId, setting.id, setting.value, 1 });
    }

    return true;
}

bool RawPresetThread::WriteRecordFile (const juce::String& directory, int shownNumber, RawPreset& record)
{
    const auto name = juce::String::formatted ("%0.3d_", shownNumber) + MakeSafeFileName (record.name.trim());

    juce::String path;
    if (! CreateUniqueFileName (directory, name, ".dat", false, path))
        return false;

    juce::MemoryBlock block;
    record.Write (block);
    return WriteMemoryBlock (path, block).wasOk();
}
