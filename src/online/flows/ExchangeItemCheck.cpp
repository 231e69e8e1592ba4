/*
 * Decides whether downloaded bytes are exactly one preset or cab dump that the device can take.
 * Both checks go from coarse to fine: the model, the kind of file, a walk over the messages and
 * finally a real translation or unpacking, so the message shown fits the first thing that failed.
 * No state is kept between calls.
 */
#include "online/flows/ExchangeItemCheck.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexStreamParser.h"
#include "device/protocol/SysexUtilities.h"
#include "library/translator/PresetTranslator.h"

#include <algorithm>
#include <vector>

namespace
{
    constexpr juce::uint8 xj5Model = 8;

    // True when the stream is whole messages of one model, each with one of `opcodes`, and nothing else.
    bool onlyMessagesOf (const juce::MemoryBlock& data, std::initializer_list<juce::uint8> opcodes)
    {
        juce::uint8 model = 0;
        // Fixes the model that each message is compared with, so a stream joined from the dumps of
        // two models is refused.
        if (! ParseModelFromSysex (data, model))
            return false;

        SysexStreamParser parser;
        if (! parser.SetSysexStream (static_cast<const juce::uint8*> (data.getData()), (unsigned long) data.getSize(),
                                     SYSEX_ANY_SYSEX))
            return false;

        juce::MidiMessage message;
        while (parser.GetNextMessage (message))
        {
            const auto* raw = message.getRawData();
            // The size is tested first because bytes 4 and 5 are read next.
            if (message.getRawDataSize() < 8 || raw[4] != model
                || std::find (opcodes.begin(), opcodes.end(), raw[5]) == opcodes.end())
                return false;
        }
        // Stray bytes between messages do not stop the loop; they show up only in this count,
        // which is complete once the stream has been read to its end.
        return parser.GetSkippedByteCount() == 0;
    }

    juce::String modelName (juce::uint8 model)
    {
        // A number without a name in the table, say 42, reads "model 42".
        const auto name = GetStringByValue (g_deviceNames, model);
        return name.isNotEmpty() ? name : "model " + juce::String (model);
    }
} // namespace

bool ExchangeItemCheck::CheckPreset (const juce::MemoryBlock& data, juce::MemoryBlock& rebuilt, juce::String& error)
{
    // Emptied first so that a refusal never leaves an earlier dump with the caller.
    rebuilt.reset();
    const juce::String notAPreset ("The downloaded file is not an XJ5 preset.");

    juce::uint8 model = 0;
    if (! ParseModelFromSysex (data, model))
    {
        error = notAPreset;
        return false;
    }

    // Comes before the check of the file type so that the message can name the other device.
    if (model != xj5Model)
    {
        error = "The downloaded preset is for another device (" + modelName (model) + ").";
        return false;
    }

    if (GetSysexType (data) != SYSEX_FILE_PRESET
        || ! onlyMessagesOf (data, { SYSEX_PATCH_START, SYSEX_PATCH_DATA, SYSEX_PATCH_END }))
    {
        error = notAPreset;
        return false;
    }

    // Whole as the bank manager and the browser take it: the start, every data message of the model and the
    // end, so what reaches the device or a file is a preset they read back.
    PresetTranslator translator;
    // The order matters: each step works on what the one before left in the translator, and the
    // first failure ends the chain.
    if (! translator.ParseSysexPatch (data, xj5Model) || ! translator.IsWholeDump() || ! translator.Translate_To_XJ5()
        || ! translator.GetConvertedSysexData (rebuilt))
    {
        rebuilt.reset();
        error = "The downloaded preset is damaged.";
        return false;
    }
    return true;
}

bool ExchangeItemCheck::CheckCab (const juce::MemoryBlock& data, juce::uint8 deviceModel, juce::String& error)
{
    juce::uint8 model = 0;
    if (! ParseModelFromSysex (data, model) || GetSysexType (data) != SYSEX_FILE_CAB
        || ! onlyMessagesOf (data, { SYSEX_CABIR_START, SYSEX_CABIR_DATA, SYSEX_CABIR_END }))
    {
        error = "The downloaded file is not a cab.";
        return false;
    }

    // Only compatibility counts here; ExchangeItemFlows::ImportUserCab does the conversion.
    bool needsConversion = false;
    if (! AreCabsCompatible (deviceModel, model, needsConversion))
    {
        error = "The downloaded cab is for another device (" + modelName (model) + ").";
        return false;
    }

    // The unpacked words and the cab number are dropped. Only whether unpacking succeeds matters,
    // and the caller goes on with the original bytes.
    std::vector<juce::uint32> words (IR_CAB_WORDS);
    juce::uint16 cabNumber = 0;
    if (! IR_UnpackSysexToUint (data, words.data(), &cabNumber))
    {
        error = "The downloaded cab is damaged.";
        return false;
    }
    return true;
}
