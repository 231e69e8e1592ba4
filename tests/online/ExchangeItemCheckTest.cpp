/*
 * Feeds hand-built SysEx dumps to the two checks that decide whether a downloaded preset or cab is
 * acceptable. The bad inputs are mostly derived from one valid dump by small helpers that change
 * its model, join it to another, shorten it or alter a byte. Each test then walks a table of cases
 * and requires the return value, the error text and, for presets, the rebuilt dump to tell the
 * same story.
 */
#include "ExchangeFlowsFixture.h"

#include "online/flows/ExchangeItemCheck.h"

#include "device/protocol/SysexUtilities.h"

namespace
{
    juce::MemoryBlock asModel (const juce::MemoryBlock& dump, juce::uint8 model)
    {
        juce::MemoryBlock out;
        ReplaceModelInSysex (dump, model, out);
        return out;
    }

    juce::MemoryBlock joined (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        juce::MemoryBlock out (a);
        out.append (b.getData(), b.getSize());
        return out;
    }

    juce::MemoryBlock bytes (std::initializer_list<juce::uint8> values)
    {
        juce::MemoryBlock out;
        for (const auto value : values)
            out.append (&value, 1);
        return out;
    }

    // Takes the dump by value so the caller's copy stays whole. The byte lost is the F7 that
    // closes the last message, so all the data before it is still intact. The dump must not be
    // empty, or the size would wrap around.
    juce::MemoryBlock withoutLastByte (juce::MemoryBlock dump)
    {
        dump.setSize (dump.getSize() - 1);
        return dump;
    }

    // A copy with one data byte of a middle message changed, its checksum left as it was.
    juce::MemoryBlock corrupted (juce::MemoryBlock dump)
    {
        auto* raw = static_cast<juce::uint8*> (dump.getData());
        // Flipping only the lowest bit leaves bit 7 alone, so a data byte stays a data byte and
        // the message framing still holds. Only the checksum can reveal the change.
        raw[dump.getSize() / 2] ^= 0x01;
        return dump;
    }
} // namespace

TEST (ExchangeItemCheck, APresetMustBeOneWholeXj5PresetDumpAndNothingElse)
{
    const auto preset = ExchangeFlowsFixture::presetDump (5, "Checked");
    const auto cab = ExchangeFlowsFixture::cabDump (120);
    // Start, data and end agree with each other, but the model's preset has many more data messages.
    auto words = SimulatedXJ5::presetValues (5, "Short");
    // presetDump announces the count of the words it is given, so the start message matches this
    // shortened list and only the comparison with the model's full preset size can refuse it.
    words.resize (QORSysexMsg::patchDataValues);
    const auto oneMessage = ExchangeFlowsFixture::presetDump (5, words);

    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
        bool accepted;
    };
    const Case cases[] = {
        { "a whole preset", preset, true },
        { "empty", {}, false },
        { "model 6", asModel (preset, 6), false },
        { "two presets", joined (preset, preset), false },
        { "a preset and a cab", joined (preset, cab), false },
        { "a stray byte in front", joined (bytes ({ 0x41 }), preset), false },
        { "cut short", withoutLastByte (preset), false },
        { "a start of 64 words with one data message", oneMessage, false },
        { "a changed byte", corrupted (preset), false },
        { "a cab", cab, false },
        { "an HTML page", bytes ({ '<', 'h', 't', 'm', 'l', '>' }), false },
    };

    for (const auto& c : cases)
    {
        // Fresh for each case, so an empty or filled result can only come from this call.
        juce::MemoryBlock rebuilt;
        juce::String error;
        EXPECT_EQ (ExchangeItemCheck::CheckPreset (c.data, rebuilt, error), c.accepted) << c.what;
        EXPECT_EQ (error.isEmpty(), c.accepted) << c.what;
        EXPECT_EQ (rebuilt.isEmpty(), ! c.accepted) << c.what;
        if (c.accepted)
        {
            EXPECT_EQ (rebuilt, c.data) << c.what; // a clean dump is rebuilt byte for byte
        }
    }
}

TEST (ExchangeItemCheck, ACabMustBeOneCabDumpOfACompatibleModelThatUnpacks)
{
    const auto cab = ExchangeFlowsFixture::cabDump (120);

    // The device's model is part of the case because cabs may cross models: on model 8 a cab of
    // model 6 passes and one of model 5 does not, whereas a preset of model 6 is refused above.
    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
        juce::uint8 deviceModel;
        bool accepted;
    };
    const Case cases[] = {
        { "an XJ5 cab", cab, 8, true },
        { "a cab of model 6 on the XJ5", asModel (cab, 6), 8, true },
        { "a cab of model 5 on the XJ5", asModel (cab, 5), 8, false },
        { "two cabs", joined (cab, cab), 8, false },
        { "a cab and a preset", joined (cab, ExchangeFlowsFixture::presetDump (1, "x")), 8, false },
        { "cut short", withoutLastByte (cab), 8, false },
        { "a changed byte", corrupted (cab), 8, false },
        { "empty", {}, 8, false },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_EQ (ExchangeItemCheck::CheckCab (c.data, c.deviceModel, error), c.accepted) << c.what;
        EXPECT_EQ (error.isEmpty(), c.accepted) << c.what;
    }
}
