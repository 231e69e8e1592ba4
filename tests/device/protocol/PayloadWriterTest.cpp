/*
 * Checks PayloadWriter against a small hand-made layout table. The tests write fields, ask
 * buildFor for a message and compare its bytes, or expect a refusal. A write is judged by the
 * position the earlier writes have reached, so their order and sizes decide whether a message
 * comes out.
 */
#include "device/protocol/QORSysexMsgCodec.h"
#include "device/protocol/SysexTestSupport.h"

#include <gtest/gtest.h>

// The builders' field writer follows the layout table: a field written anywhere but at its offset
// stops the message from being built instead of shifting every later field.

using QORSysexMsgCodec::PayloadWriter;
using SysexTest::Bytes;
using SysexTest::framed;

namespace
{
    // A head of three fields, then a list whose items are fields 3 and 4.
    const SYSEX_MSG_TABLE layout[] = {
        { 0, 6, 2 }, { 1, 8, 1 }, { 2, 9, 3 }, { 3, 12, 1 }, { 4, 13, 2 }, { -1, -1, -1 },
    };

    struct Write
    {
        int field;
        juce::uint32 value;
    };

    // Writes the fields in the order given and builds only at the end, so a misplaced write shows
    // as false from buildFor. A firstListField of -1 is for layouts whose rows do not repeat.
    bool build (const std::vector<Write>& writes, juce::MidiMessage& out, int firstListField = -1)
    {
        PayloadWriter writer (layout, firstListField);
        for (const auto& w : writes)
            writer.write (w.field, w.value);

        return writer.buildFor (MODEL_XJ5, &out, 0x40, writer.written());
    }
} // namespace

TEST (PayloadWriter, FieldsWrittenInTableOrderLandAtTheirOffsets)
{
    juce::MidiMessage out;
    ASSERT_TRUE (build ({ { 0, 300 }, { 1, 5 }, { 2, 0x4001 }, { 3, 7 }, { 4, 129 } }, out));
    // 300 = 2C 02, 0x4001 = 01 00 01, 129 = 01 01.
    EXPECT_EQ (SysexTest::bytesOf (out), framed ({ 8, 0x40, 0x2C, 0x02, 0x05, 0x01, 0x00, 0x01, 0x07, 0x01, 0x01 }));
}

// One item takes 3 bytes. After the first item the position is 15, so the second item's field 3
// lands at 12 + 3 = 15 and its field 4 at 16.
TEST (PayloadWriter, ListItemsRepeatTheRowsFromTheListsFirstField)
{
    juce::MidiMessage out;
    ASSERT_TRUE (build ({ { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 3, 6 }, { 4, 7 } }, out, 3));
    EXPECT_EQ (SysexTest::bytesOf (out),
               framed ({ 8, 0x40, 0x01, 0x00, 0x02, 0x03, 0x00, 0x00, 0x04, 0x05, 0x00, 0x06, 0x07, 0x00 }));
}

TEST (PayloadWriter, AFieldWrittenAwayFromItsOffsetBuildsNothing)
{
    struct Case
    {
        const char* what;
        std::vector<Write> writes;
        int firstListField;
    };

    // After field 0 the position is 8, but field 2 starts at 9; after field 1 it is 9, so a second
    // field 1 at 8 lies behind it. Once an item is finished, only field 3 may follow.
    const Case cases[] = {
        { "two fields swapped", { { 1, 5 }, { 0, 300 } }, -1 },
        { "a field skipped", { { 0, 300 }, { 2, 1 } }, -1 },
        { "a field written twice", { { 0, 300 }, { 1, 5 }, { 1, 5 } }, -1 },
        { "a head field repeated as if a list", { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 2, 6 } }, 3 },
        { "an item's fields swapped", { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 4, 6 }, { 3, 7 } }, 3 },
        { "a field the table lacks", { { 0, 300 }, { 9, 1 } }, -1 },
    };

    for (const auto& c : cases)
    {
        // The output starts as a known frame, because a refused build must leave the caller's
        // message as it was.
        const auto untouched = SysexTest::frame ({ 8, 0x00 });
        auto out = untouched;
        EXPECT_FALSE (build (c.writes, out, c.firstListField)) << c.what;
        EXPECT_EQ (SysexTest::bytesOf (out), SysexTest::bytesOf (untouched)) << c.what;
    }
}

TEST (PayloadWriter, ValuesAndBytesMustStartAtTheirFieldAndFitIt)
{
    const juce::uint32 values[] = { 1, 2, 3 };
    juce::MidiMessage out;

    PayloadWriter fitting (layout);
    fitting.write (0, 0);
    fitting.write (1, 0);
    // Three values of one byte each fill field 2 exactly.
    fitting.writeValues (2, values, 3, 1);
    EXPECT_TRUE (fitting.buildFor (MODEL_XJ5, &out, 0x40, fitting.written()));
    EXPECT_EQ (SysexTest::bytesOf (out), framed ({ 8, 0x40, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03 }));

    PayloadWriter tooMany (layout);
    tooMany.write (0, 0);
    tooMany.write (1, 0);
    tooMany.writeValues (2, values, 3, 2); // six bytes into a field of three
    EXPECT_FALSE (tooMany.buildFor (MODEL_XJ5, &out, 0x40));

    PayloadWriter early (layout);
    early.writeBytes (1, "ab", 1); // field 1 starts after field 0
    EXPECT_FALSE (early.buildFor (MODEL_XJ5, &out, 0x40));
}
