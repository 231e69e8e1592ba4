/*
 * Checks the tables that describe where each field of a SysEx payload lies, and the table that
 * maps opcodes to names. The layout test walks the listed tables row by row up to their
 * terminator, and the sample test then compares chosen last rows with fixed numbers. The lookup
 * functions are tested on known fields, absent fields, null and an empty table. The last test ties
 * both sides together: it writes fields by byte count alone and reads them back through the table
 * offsets.
 */
#include "device/protocol/QORSysexMsgTable.h"
#include "device/protocol/SysexUtilities.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // Pairs a table with the text that failure messages print, since a bare pointer would not tell
    // which table broke a rule.
    struct NamedTable
    {
        const char* name;
        const SYSEX_MSG_TABLE* table;
    };

// Builds the label from the same identifier as the pointer, so the two cannot drift apart.
#define TABLE(t) \
    NamedTable   \
    {            \
#t, t    \
    }
    // The layout test sees only what is listed here, so a new table needs its own entry to be
    // checked.
    const NamedTable allTables[] = { TABLE (g_SET_NAME),
                                     TABLE (g_PLACE_EFFECT),
                                     TABLE (g_CONNECT_EFFECT),
                                     TABLE (g_PARAM_SET_OUT),
                                     TABLE (g_MODIFIER_SET),
                                     TABLE (g_STATUS_MSG),
                                     TABLE (g_QUERY_VERSION),
                                     TABLE (g_MODIFIER_SET_incoming),
                                     TABLE (g_PARAM_SET_IN),
                                     TABLE (g_QUERY_NAME),
                                     TABLE (g_QUERY_NAME_BY_NUM_Outgoing),
                                     TABLE (g_QUERY_NAME_BY_NUM_Incoming),
                                     TABLE (g_CPU_LOAD),
                                     TABLE (g_GET_PARAM_INFO_Outgoing),
                                     TABLE (g_GET_PARAM_INFO_Incoming),
                                     TABLE (g_GET_MODIFIER_INFO_Outgoing),
                                     TABLE (g_GET_MODIFIER_INFO_Incoming),
                                     TABLE (g_MODIFIER),
                                     TABLE (g_SET_DEFAULTS),
                                     TABLE (g_GET_FLAGS),
                                     TABLE (g_BPM),
                                     TABLE (g_GET_GRAPH),
                                     TABLE (g_GET_GRAPHN_Outgoing),
                                     TABLE (g_GET_GRAPHN_Incoming),
                                     TABLE (g_SET_PARAM_DIRECT),
                                     TABLE (g_SET_SCENE),
                                     TABLE (g_MOVE_EFFECT),
                                     TABLE (g_SAVE_PATCH),
                                     TABLE (g_GET_MIDI_CHANNEL),
                                     TABLE (g_PATCHNUM),
                                     TABLE (g_XY_Outgoing),
                                     TABLE (g_XY_Incoming),
                                     TABLE (g_TUNER),
                                     TABLE (g_QUERY_STATES),
                                     TABLE (g_PATCH_DUMP),
                                     TABLE (g_PATCH_START),
                                     TABLE (g_PATCH_DATA),
                                     TABLE (g_PATCH_END),
                                     TABLE (g_CABNAME_Outgoing),
                                     TABLE (g_CABNAME),
                                     TABLE (g_MULTIMSG_START),
                                     TABLE (g_CAB_DUMP_XL),
                                     TABLE (g_CAB_DUMP),
                                     TABLE (g_CABIR_START_XL),
                                     TABLE (g_CABIR_START),
                                     TABLE (g_CABIR_DATA),
                                     TABLE (g_CABIR_END),
                                     TABLE (g_GET_ALL_PARAMS),
                                     TABLE (g_EFFECT_START),
                                     TABLE (g_EFFECT_DATA),
                                     TABLE (g_LOOPER_STATE_Outgoing),
                                     TABLE (g_LOOPER_STATE),
                                     TABLE (g_MODIFIER_DUMP),
                                     TABLE (g_GET_PARAM_STRINGS_Outgoing),
                                     TABLE (g_GET_PARAM_STRINGS_Incoming),
                                     TABLE (g_GET_CONFIG_Outgoing),
                                     TABLE (g_GET_CONFIG_Incoming),
                                     TABLE (g_EDIT_EFFECT),
                                     TABLE (g_BROADCAST_KNOB_outgoing),
                                     TABLE (g_BROADCAST_KNOB_incoming),
                                     TABLE (g_BROADCAST_MODIFIER_outgoing),
                                     TABLE (g_BROADCAST_MODIFIER_incoming),
                                     TABLE (g_GET_POSITION),
                                     TABLE (g_PARAM_DUMP_outgoing),
                                     TABLE (g_PARAM_DUMP_incoming),
                                     TABLE (g_SET_MODPARAM_DIRECT),
                                     TABLE (g_RECALL_PATCH),
                                     TABLE (g_MUTE),
                                     TABLE (g_DELETE_CABIR),
                                     TABLE (g_RAWIR_START),
                                     TABLE (g_RAWIR_DATA),
                                     TABLE (g_RAWIR_END),
                                     TABLE (g_SYSTEM_DATA_START),
                                     TABLE (g_LAYOUT_SET_outgoing),
                                     TABLE (g_LAYOUT_SET_incoming),
                                     TABLE (g_PATCH_PLUS_CAB_DUMP),
                                     TABLE (g_FSGRID),
                                     TABLE (g_GET_SYSINFO),
                                     TABLE (g_GRID) };
#undef TABLE

    // Copies the rows up to, but not including, the one with field id -1. The table must not be
    // null and must have that terminator, or the loop reads past its end. A table holding only the
    // terminator gives an empty vector.
    std::vector<SYSEX_MSG_TABLE> rowsOf (const SYSEX_MSG_TABLE* table)
    {
        std::vector<SYSEX_MSG_TABLE> rows;
        for (; table->fieldId != -1; ++table)
            rows.push_back (*table);
        return rows;
    }
} // namespace

TEST (SysexTables, EveryTableStartsAtThePayloadAndLaysItsFieldsEndToEnd)
{
    for (const auto& [name, table] : allTables)
    {
        const auto rows = rowsOf (table);
        // Has to stop the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE (rows.empty()) << name;
        // Offsets count from the start of the whole message: F0, three identifier bytes, the model
        // and the opcode fill bytes 0 to 5, so the payload begins at 6.
        EXPECT_EQ (rows.front().offset, 6) << name;

        std::set<int> ids;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // insert reports false in second for an id already seen. Lookups go by id, so a
            // repeated one would leave a row out of reach. Gaps are allowed: g_PARAM_SET_IN has no
            // field 3.
            EXPECT_TRUE (ids.insert (rows[i].fieldId).second) << name << ": field " << rows[i].fieldId << " twice";

            // A count of -1 marks a field of open length that runs to the end of the message. No
            // offset could be worked out for a row after it, so it may stand only in the last row.
            if (rows[i].count == -1)
            {
                EXPECT_EQ (i, rows.size() - 1) << name << ": only the last field runs to the end";
            }
            else
            {
                EXPECT_GT (rows[i].count, 0) << name;
            }

            if (i > 0)
            {
                // Neither gaps nor overlaps are allowed. In g_PATCH_DATA the first field starts at
                // 6 and takes 2 bytes, so the next must start at 8.
                EXPECT_EQ (rows[i].offset, rows[i - 1].offset + rows[i - 1].count) << name << " row " << i;
            }
        }
    }
}

TEST (SysexTables, SampleRowsMatchTheProtocol)
{
    struct Case
    {
        const SYSEX_MSG_TABLE* table;
        // Because the layout test proves the rows are contiguous, the last row also fixes the
        // payload size: for g_GRID it is 8 + 2 - 6 = 4 bytes. The row count and the last id differ
        // where ids skip or do not start at 0, as in g_PARAM_SET_IN with 7 rows and last id 7.
        int rows, lastId, lastOffset, lastCount;
    };

    const Case cases[] = {
        { g_SET_NAME, 1, 0, 6, 32 },
        { g_PARAM_SET_OUT, 4, 3, 13, 1 },
        { g_PARAM_SET_IN, 7, 7, 18, -1 },
        { g_MODIFIER_SET_incoming, 5, 5, 15, -1 },
        { g_QUERY_VERSION, 6, 5, 11, 1 },
        { g_GET_PARAM_INFO_Incoming, 5, 6, 26, 5 },
        { g_PATCH_DATA, 2, 1, 8, 192 },
        { g_CABIR_DATA, 2, 1, 8, 160 },
        { g_CABIR_END, 1, 0, 6, 5 },
        { g_GET_GRAPHN_Incoming, 1, 0, 6, 256 },
        { g_LOOPER_STATE, 2, 2, 7, 1 },
        { g_BROADCAST_KNOB_incoming, 2, 2, 8, 1 },
        { g_BROADCAST_MODIFIER_incoming, 1, 2, 6, 1 },
        { g_PARAM_DUMP_incoming, 7, 6, 18, -1 },
        { g_SET_MODPARAM_DIRECT, 4, 3, 12, 5 },
        { g_LAYOUT_SET_outgoing, 4, 3, 10, 2 },
        { g_LAYOUT_SET_incoming, 3, 3, 9, 2 },
        { g_FSGRID, 5, 4, 12, 2 },
        { g_GET_SYSINFO, 4, 3, 12, 2 },
        { g_GRID, 2, 1, 8, 2 },
        { g_GET_PARAM_STRINGS_Incoming, 1, 2, 6, -1 },
    };

    for (const auto& c : cases)
    {
        const auto rows = rowsOf (c.table);
        // A mismatch ends the whole test, so the remaining cases are not tried after it.
        ASSERT_EQ ((int) rows.size(), c.rows);
        EXPECT_EQ (rows.back().fieldId, c.lastId);
        EXPECT_EQ (rows.back().offset, c.lastOffset);
        EXPECT_EQ (rows.back().count, c.lastCount);
    }
}

TEST (SysexTables, LookUpsGiveOffsetsCountsAndSizes)
{
    // The result is an offset into the whole message, not into the payload, so it can be used
    // directly on a received message.
    EXPECT_EQ (SysExTable_GetIndex (g_PARAM_SET_IN, 4), 13);
    EXPECT_EQ (SysExTable_GetIndex (g_PARAM_SET_IN, 3), -1); // no field 3 in the reply
    // Field 2 is the first row of this table, which shows that the lookup matches the id and does
    // not use it as a row number.
    EXPECT_EQ (SysExTable_GetIndex (g_GET_PARAM_INFO_Incoming, 2), 6);
    EXPECT_EQ (SysExTable_GetIndex (nullptr, 0), -1);

    EXPECT_EQ (SysExTable_GetByteCount (g_MODIFIER_SET, 3), 3);
    // Here -1 has two meanings: field 7 exists with open length, while field 9 does not exist.
    // SysExTable_GetIndex tells them apart, since it gives 18 for field 7.
    EXPECT_EQ (SysExTable_GetByteCount (g_PARAM_SET_IN, 7), -1);
    EXPECT_EQ (SysExTable_GetByteCount (g_PARAM_SET_IN, 9), -1);
    EXPECT_EQ (SysExTable_GetByteCount (nullptr, 0), -1);

    // The last field sits at 13 and takes 1 byte, so the payload is 13 + 1 - 6 = 8 bytes.
    EXPECT_EQ (SysExTable_GetPayloadSize (g_PARAM_SET_OUT), 8);
    EXPECT_EQ (SysExTable_GetPayloadSize (g_MODIFIER_SET), 10);
    EXPECT_EQ (SysExTable_GetPayloadSize (g_PATCH_DATA), 194);
    // A null table has size 0, unlike the two lookups, which answer -1 for it.
    EXPECT_EQ (SysExTable_GetPayloadSize (nullptr), 0);

    // A terminator on its own is a valid table without fields, and its own -1 values must not leak
    // into the size.
    const SYSEX_MSG_TABLE empty[] = { { -1, -1, -1 } };
    EXPECT_EQ (SysExTable_GetIndex (empty, 0), -1);
    EXPECT_EQ (SysExTable_GetPayloadSize (empty), 0);
}

TEST (SysexTables, TheMessageNamesTableHasEveryOpcodeOnce)
{
    std::set<int> opcodes;
    int rows = 0;
    // The row with value -1 ends this table, so -1 can never be an opcode. The count in rows
    // leaves that row out.
    for (auto* row = g_Sysex_Mesages; row->value != -1; ++row, ++rows)
    {
        EXPECT_TRUE (opcodes.insert (row->value).second) << row->text;
        EXPECT_TRUE (juce::String (row->text).startsWith ("SYSEX_")) << row->text;
    }

    // An opcode added to the table must raise this number too, and 0x3D has to stay unused.
    EXPECT_EQ (rows, 97);
    EXPECT_EQ (opcodes.count (0x3D), 0u);
    EXPECT_EQ (GetStringByValue (g_Sysex_Mesages, 0x00), "SYSEX_WHO_AM_I");
    EXPECT_EQ (GetStringByValue (g_Sysex_Mesages, 0x48), "SYSEX_FSGRID");
    EXPECT_EQ (GetStringByValue (g_Sysex_Mesages, 0x64), "SYSEX_STATUS_MSG");
    EXPECT_EQ (GetStringByValue (g_Sysex_Mesages, 0x67), "SYSEX_RAWIR_START");
    EXPECT_EQ (GetStringByValue (g_Sysex_Mesages, 0x7F), "SYSEX_FW_UPDATE_END");
    EXPECT_EQ (GetStringByValue (g_Sysex_Mesages, 0x63), "SYSEX_SYSTEM_DATA_END");
    EXPECT_EQ (GetValueByString (g_Sysex_Mesages, "SYSEX_TUNER"), 0x0D);
    // The search by name is case-sensitive, and a miss gives -1, the same value that ends the
    // table.
    EXPECT_EQ (GetValueByString (g_Sysex_Mesages, "SYSEX_tuner"), -1);
}

TEST (SysexTables, FieldsWrittenInRowOrderReadBackAtTheirOffsets)
{
    // Tables that shape both a request the program builds and a reply it reads.
    const NamedTable bothWays[] = {
        { "PLACE_EFFECT", g_PLACE_EFFECT },     { "MODIFIER", g_MODIFIER },         { "SET_SCENE", g_SET_SCENE },
        { "PATCH_START", g_PATCH_START },       { "PATCH_DATA", g_PATCH_DATA },     { "PATCH_END", g_PATCH_END },
        { "CABIR_START_XL", g_CABIR_START_XL }, { "CABIR_START", g_CABIR_START },   { "CABIR_DATA", g_CABIR_DATA },
        { "CABIR_END", g_CABIR_END },           { "EFFECT_START", g_EFFECT_START }, { "FSGRID", g_FSGRID },
    };

    for (const auto& [name, table] : bothWays)
    {
        // Write like a builder: one field after another from the payload start, by byte count only.
        juce::MemoryBlock payload;
        // Expected values in row order; the reading loop below steps through them with its own
        // index.
        std::vector<juce::uint32> written;
        int position = 0;
        for (auto* row = table; row->fieldId != -1; ++row)
        {
            // Five septets hold 35 bits, enough for any 32-bit value, so a longer field such as
            // the 192 bytes of g_PATCH_DATA is tested on its first five bytes only. Counts must be
            // positive here: -1 would make the shift below negative and move the position
            // backwards.
            const int septets = juce::jmin (row->count, 5);
            // Adding the id makes neighbouring fields differ, so reading the wrong one shows. The
            // mask keeps what fits: two septets give 0x3FFF, and field 0 becomes 0x1A5A. Five
            // septets need the full mask, as shifting a 32-bit value by 35 is undefined.
            const auto value = (juce::uint32) (0x5A5A5A5Au + (juce::uint32) row->fieldId)
                               & (septets == 5 ? 0xFFFFFFFFu : ((1u << (7 * septets)) - 1));
            EncodeIntegerToBuffer (payload, position, value, septets);
            written.push_back (value);
            // Moves by the full field length, not by the septets written, so the next field starts
            // where the table says.
            position += row->count;
        }
        // Brings the block to the full payload length with any added bytes set to zero, since the
        // last field may be longer than the five septets written into it.
        payload.setSize ((size_t) position, true);

        juce::MidiMessage message;
        CreateSysExMessage (message, 0x01, static_cast<const juce::int8*> (payload.getData()), (juce::uint32) position,
                            8);

        // Read like a reader: each field at its table offset.
        size_t i = 0;
        for (auto* row = table; row->fieldId != -1; ++row, ++i)
        {
            // Needs the same limit of five as the writing loop, or long fields would be decoded
            // from more bytes than were encoded.
            const int septets = juce::jmin (SysExTable_GetByteCount (table, row->fieldId), 5);
            EXPECT_EQ (DecodeIntegerFromBuffer (&message, SysExTable_GetIndex (table, row->fieldId), septets),
                       written[i])
                << name << " field " << row->fieldId;
        }
    }
}
