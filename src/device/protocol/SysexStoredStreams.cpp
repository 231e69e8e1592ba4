// Stored SysEx streams: file kinds, splitting, preset names, bundles and the per-model tables.
#include "device/protocol/QORMidiMessage.h"
#include "device/protocol/SysexStreamParser.h"
#include "device/protocol/SysexUtilities.h"

#include <cstring>

namespace
{
    // Byte 0 is F0, bytes 1 to 3 the identifier and byte 4 the model, so the opcode sits at 5.
    constexpr int opcodeIndex = 5;
    constexpr int presetNameChars = 32;
    constexpr int presetNameSeptets = 3;
    // In a PATCH_START piece: the 12-byte PATCH_START, then PATCH_DATA whose values 2-33 hold the name.
    constexpr int firstDataOpcodeIndex = 17;
    // The PATCH_DATA begins at offset 12, right after the PATCH_START, which puts its opcode at 12
    // + 5 = 17. The name field starts at 26 and takes 32 characters of 3 septets, 96 bytes, so
    // presetNameEnd is 122.
    constexpr int presetNameIndex = 26;
    constexpr int presetNameEnd = presetNameIndex + presetNameChars * presetNameSeptets;
    constexpr unsigned int bundleTimeoutMs = 3000;

    const juce::uint8* bytesOf (const juce::MemoryBlock& block)
    {
        return static_cast<const juce::uint8*> (block.getData());
    }

    // One whole frame: F0 first, F7 last, nothing in between at or above 0x80.
    bool isSingleMessage (const juce::MemoryBlock& block)
    {
        // The size test has to come first: size is unsigned, so size - 1 would wrap for an empty
        // block.
        const auto* bytes = bytesOf (block);
        const auto size = block.getSize();
        if (size < 2 || bytes[0] != 0xF0 || bytes[size - 1] != 0xF7)
            return false;

        for (size_t i = 1; i + 1 < size; ++i)
            if (bytes[i] >= 0x80)
                return false;

        return true;
    }

    // The arrays hold raw pointers, so each block is deleted before its slot goes. Working from
    // the end keeps the remaining indices valid: with 5 blocks and from = 2, slots 4, 3 and 2 go,
    // while 0 and 1 stay.
    void deleteBlocks (juce::Array<juce::MemoryBlock*>& blocks, int from)
    {
        for (int i = blocks.size(); --i >= from;)
        {
            delete blocks.getUnchecked (i);
            blocks.remove (i);
        }
    }

    // Looks at byte 5 alone: F0, identifier and model are not checked. A block of 5 bytes or fewer
    // gives false.
    bool startsWithOpcode (const juce::MemoryBlock& block, juce::uint8 opcode)
    {
        return block.getSize() > (size_t) opcodeIndex && bytesOf (block)[opcodeIndex] == opcode;
    }
} // namespace

const STRING_VALUE_LIST g_deviceNames[] = {
    { MODEL_BREKVOX_ULTRA, "Brekvox Ultra" },
    { MODEL_BREKVOX_STANDARD, "Brekvox Standard" },
    { MODEL_TRELM_MFC, "Trelm MFC" },
    { MODEL_BREKVOX_II, "Brekvox II" },
    { MODEL_TRELM_MFC_XL, "Trelm MFC XL" },
    { MODEL_KM9, "KM9" },
    { MODEL_BREKVOX_XL, "Brekvox XL" },
    { MODEL_BREKVOX_XL_PLUS, "Brekvox XL+" },
    { MODEL_XJ5, "XJ5" },
    { MODEL_QN6, "QN6" },
    { MODEL_KM9_ULTRA, "KM9 Ultra" },
    { -1, "" },
};

//==============================================================================
SYSEX_FILE_TYPE GetSysexType (const juce::MemoryBlock& stream)
{
    // The first message fixes the model, and the parser then walks only that model's messages;
    // those of other models do not count towards the type. A stream that does not begin with a
    // header of the maker is unknown straight away.
    juce::uint8 model = 0;
    if (! ParseModelFromSysex (stream, model))
        return SYSEX_FILE_UNKNOWN;

    SysexStreamParser parser;
    parser.SetSysexStream (bytesOf (stream), (unsigned long) stream.getSize(), model);

    int headers = 0, patchStarts = 0, patchEnds = 0, cabStarts = 0, cabEnds = 0;
    bool systemData = false;

    juce::MidiMessage message;
    while (parser.GetNextMessage (message))
    {
        if (message.getRawDataSize() <= opcodeIndex)
            continue;

        switch (message.getRawData()[opcodeIndex])
        {
            case SYSEX_PATCH_PLUS_CAB_DUMP: ++headers; break;
            case SYSEX_PATCH_END: ++patchEnds; break;
            case SYSEX_CABIR_START: ++cabStarts; break;
            case SYSEX_CABIR_END: ++cabEnds; break;
            case SYSEX_SYSTEM_DATA_START: systemData = true; break;
            case SYSEX_PATCH_START:
            {
                QORSysexMsg::PAYLOAD_PATCH_START start;
                // The break leaves the switch, not the loop. A PATCH_START that does not parse is
                // not counted, which leaves its PATCH_END without a partner in the totals compared
                // below.
                if (! QORSysexMsg::Parse_Sysex_Patch_Start (&message, &start))
                    break;

                ++patchStarts;
                // These models keep their system settings in a preset-shaped stream of a reserved bank.
                if (((model == MODEL_BREKVOX_XL || model == MODEL_BREKVOX_XL_PLUS) && start.bank == 6)
                    || (model == MODEL_BREKVOX_II && start.bank == 3))
                    systemData = true;
                break;
            }
            default: break;
        }
    }

    const bool noCabs = cabStarts == 0 && cabEnds == 0;

    // Tested first because a settings stream can have the shape of a preset, with one PATCH_START
    // and one PATCH_END, and would pass for a preset further down.
    if (systemData)
        return SYSEX_FILE_SYSTEM;
    if (headers == 1 && patchStarts == 1 && patchEnds == 1)
        return SYSEX_FILE_PRESET_CAB;
    // Headers and presets need not match in number: 3 headers with 2 starts and 2 ends still make
    // a bank.
    if (headers >= 2 && patchStarts >= 1 && patchEnds == patchStarts)
        return SYSEX_FILE_PRESET_CAB_BANK;
    if (patchStarts == 1 && patchEnds == 1 && noCabs)
        return SYSEX_FILE_PRESET;
    // One start and one end would pass here too, so the single preset has to be tested before the
    // bank. The cab tests below keep the same order.
    if (patchStarts >= 1 && patchEnds == patchStarts && noCabs)
        return SYSEX_FILE_PRESET_BANK;
    if (patchStarts == 0 && patchEnds == 0)
    {
        if (cabStarts == 1 && cabEnds == 1)
            return SYSEX_FILE_CAB;
        if (cabStarts >= 1 && cabEnds == cabStarts)
            return SYSEX_FILE_CAB_BANK;
    }

    return SYSEX_FILE_UNKNOWN;
}

void SeparateStream (juce::MemoryBlock& stream,
                     juce::uint8 opcode,
                     juce::uint8 model,
                     juce::Array<juce::MemoryBlock*>& out)
{
    // Each piece begins at a match and runs to the next, so the opcode sets how coarse the cut is:
    // SYSEX_PATCH_START keeps the messages that follow a start in its piece, while 0xFF cuts at
    // each message of the model. Bytes before the first match form a piece of their own. 0xFF is
    // free for this use because data bytes in a frame stay below 0x80. The pieces are new heap
    // blocks which the caller must delete.
    auto pattern = SysExHelper_GetStartPattern (model);
    if (opcode != 0xFF)
        pattern.append (&opcode, 1);

    const auto* data = bytesOf (stream);
    SysExHelper_SplitAtPattern (data, (int) juce::jmin (stream.getSize(), (size_t) std::numeric_limits<int>::max()),
                                bytesOf (pattern), (int) pattern.getSize(),
                                [&] (int offset, int size)
                                { out.add (new juce::MemoryBlock (data + offset, (size_t) size)); });
}

void DecodePresetNames (const juce::Array<juce::MemoryBlock*>& pieces,
                        juce::StringArray& names,
                        juce::Array<juce::uint8>* banks,
                        juce::Array<juce::uint8>* patches)
{
    for (const auto* piece : pieces)
    {
        // Skipped pieces add nothing, so an index into names need not be an index into pieces. The
        // output arrays gain one entry each per PATCH_START piece, with 0 for a missing bank or
        // patch byte and an empty string for an unreadable name, so the new entries stay in step.
        if (piece == nullptr || ! startsWithOpcode (*piece, SYSEX_PATCH_START))
            continue;

        const auto* bytes = bytesOf (*piece);
        const auto size = piece->getSize();

        if (banks != nullptr)
            banks->add (size > 6 ? bytes[6] : 0);
        if (patches != nullptr)
            patches->add (size > 7 ? bytes[7] : 0);

        juce::String name;
        // Only a name that is wholly present is read, and only from a PATCH_DATA right after the start.
        if (size >= (size_t) presetNameEnd && bytes[firstDataOpcodeIndex] == SYSEX_PATCH_DATA)
        {
            name = DecodeStringFromRawBuffer (bytes + presetNameIndex, presetNameChars, presetNameSeptets).trim();

            // For an empty name this is the terminating 0, which is below 0x20; the isNotEmpty
            // test keeps such a name empty instead of turning it into EMPTY.
            const auto first = name[0];
            if (name.isNotEmpty() && (first < 0x20 || first == 0x7F))
                name = "EMPTY";
        }

        names.add (name);
    }
}

bool ParseDumpsFromPresetCabBundle (juce::MemoryBlock& stream,
                                    juce::uint8 model,
                                    QORSysexMsg::PAYLOAD_PATCH_PLUS_CAB_DUMP& header,
                                    juce::Array<juce::MemoryBlock*>& out)
{
    // Plays the stored messages into a request as if the device had just replied, so that the
    // parser for complete replies can unpack the bundle. Nothing here sends the request.
    juce::Array<juce::MemoryBlock*> pieces;
    SeparateStream (stream, 0xFF, model, pieces);

    // An empty stream yields no pieces and so ends as a failure.
    bool ok = ! pieces.isEmpty();

    QORMidiMessage request (bundleTimeoutMs);
    ok = ok && QORSysexMsg::Create_Sysex_Patch_Plus_Cab_Dump (&request, 127, 127);
    request.m_expectedReplyCount = pieces.size();

    for (const auto* piece : pieces)
    {
        // Stray bytes or a foreign message glued to a piece would end up inside the unpacked streams.
        if (! ok || ! isSingleMessage (*piece))
        {
            ok = false;
            break;
        }

        juce::MidiMessage reply (piece->getData(), (int) piece->getSize());
        request.receivedMessage (reply);
    }

    // out may already hold blocks of the caller. Remembering its size lets a failed parse drop
    // just the blocks added here.
    const int firstAdded = out.size();
    ok = ok && QORSysexMsg::Parse_Sysex_Patch_Plus_Cab_Dump_Complete (&request, &header, out);

    // The pieces are working copies and go on success and failure alike; the MidiMessages made
    // from them hold their own bytes.
    deleteBlocks (pieces, 0);
    if (! ok)
        deleteBlocks (out, firstAdded);

    return ok;
}

void GetSysexInfoString (const juce::MemoryBlock& stream, juce::String& out)
{
    juce::uint8 model = 0;
    const auto device = ParseModelFromSysex (stream, model) ? GetStringByValue (g_deviceNames, model)
                                                            : juce::String ("<unknown device>");

    static const STRING_VALUE_LIST kindNames[] = {
        { SYSEX_FILE_CAB, "Cab File" },
        { SYSEX_FILE_CAB_BANK, "Cab-Bank File" },
        { SYSEX_FILE_PRESET, "Preset File" },
        { SYSEX_FILE_PRESET_BANK, "Preset-Bank File" },
        { SYSEX_FILE_SYSTEM, "System File" },
        { SYSEX_FILE_PRESET_CAB, "Preset-Cab File" },
        { SYSEX_FILE_PRESET_CAB_BANK, "Preset-Cab-Bank File" },
        { -1, "" },
    };

    auto kind = GetStringByValue (kindNames, GetSysexType (stream));
    if (kind.isEmpty())
        kind = "<unknown file type>";

    out = "Device:        " + device + "\n" + "File Type:    " + kind;
}

bool GetFirmwareString (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                        juce::String& deviceName,
                        juce::String& firmware)
{
    // An unlisted model returns false with both output strings untouched.
    const auto name = GetStringByValue (g_deviceNames, version.model);
    if (name.isEmpty())
        return false;

    deviceName = name;

    // minor counts hundredths: major 15 with minor 4 reads 15.04.
    const auto minor = (double) version.minor / 100.0;
    // On these models a major above 20 is shown under the Zentra name with 20 taken off: major 21,
    // minor 5 gives "Zentra 1.05". Major 20 itself still prints as a plain number.
    const bool zentra = (version.model == MODEL_BREKVOX_II || version.model == MODEL_BREKVOX_XL
                         || version.model == MODEL_BREKVOX_XL_PLUS)
                        && version.major > 20;

    if (zentra)
        firmware = "Zentra" + juce::String::formatted (" %.2f", (double) (version.major - 20) + minor);
    else
        firmware = juce::String::formatted ("%.2f", (double) version.major + minor);

    return true;
}

//==============================================================================
int GetDevicePresetCount (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version)
{
    switch (version.model)
    {
        case MODEL_BREKVOX_II: return 384;
        case MODEL_KM9:
        case MODEL_KM9_ULTRA: return 128;
        case MODEL_BREKVOX_XL:
        case MODEL_BREKVOX_XL_PLUS:
            // The larger count starts at 15.04: 15.03 gives 512, while 15.04 and 16.00 give 768.
            // The minor matters only when the major is exactly 15.
            return (version.major > 15 || (version.major == 15 && version.minor >= 4)) ? 768 : 512;
        case MODEL_XJ5: return 512;
        default: return -1;
    }
}

int GetUserCabCount (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version, const QORSysexMsg::PAYLOAD_GET_SYSINFO* sysInfo)
{
    const int reported = sysInfo != nullptr ? sysInfo->userCabCount : 0;

    switch (version.model)
    {
        // Majors below 20 have a fixed count; from 20 on the device's own figure is used, and that
        // is 0 when no system info was passed.
        case MODEL_BREKVOX_II: return version.major < 20 ? 100 : reported;
        case MODEL_BREKVOX_XL:
        case MODEL_BREKVOX_XL_PLUS: return version.major < 20 ? 512 : reported;
        // No version test here: 512 is the fallback when there is no system info, and a reported 0
        // is returned as 0.
        case MODEL_XJ5: return sysInfo != nullptr ? reported : 512;
        default: return 0;
    }
}

int GetScratchPadOffset (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                         const QORSysexMsg::PAYLOAD_GET_SYSINFO* sysInfo)
{
    // The scratchpads follow the user slots.
    return GetUserCabCount (version, sysInfo);
}

int CalculatePatchSysexCount (juce::uint8 model)
{
    // An unlisted model gives -1, so test for it before multiplying by a number of presets.
    switch (model)
    {
        case MODEL_BREKVOX_II:
        case MODEL_KM9:
        case MODEL_KM9_ULTRA: return 34;
        case MODEL_BREKVOX_XL:
        case MODEL_BREKVOX_XL_PLUS:
        case MODEL_XJ5: return 66;
        default: return -1;
    }
}

int CalculateCabSysexCount()
{
    return 66; // CABIR_START, 64 CABIR_DATA, CABIR_END for every model
}

bool HasCabIRs (juce::uint8 model)
{
    // These are the models that have a case of their own in GetUserCabCount, and AreCabsCompatible
    // relies on this list, so a new model with cabs has to go into both.
    return model == MODEL_BREKVOX_II || model == MODEL_BREKVOX_XL || model == MODEL_BREKVOX_XL_PLUS
           || model == MODEL_XJ5;
}

bool HasTwoPartCabNumber (juce::uint8 model)
{
    // A numeric range, not a list: it depends on the order of the model codes, and a code added
    // between the two ends is included without a change here.
    return model >= MODEL_BREKVOX_XL && model <= MODEL_XJ5;
}

bool ConvertPresetNumToBankPatch (int number, unsigned& bank, unsigned& patch)
{
    if (number < 0)
        return false;

    // A bank holds 128 presets, so 300 gives bank 2, patch 44. The number is not checked against
    // the device's preset count.
    bank = (unsigned) number / 128;
    patch = (unsigned) number % 128;
    return true;
}

bool ArePresetsCompatible (juce::uint8 deviceModel, juce::uint8 fileModel, bool& needsConversion)
{
    needsConversion = false;
    if (deviceModel == fileModel)
        return true;

    // Not symmetric: a BREKVOX_II file converts for the XL models, but their files do not convert
    // for a BREKVOX_II. The KM9 pair and the XL pair work both ways.
    const bool convertible =
        (deviceModel == MODEL_KM9 && fileModel == MODEL_KM9_ULTRA)
        || (deviceModel == MODEL_KM9_ULTRA && fileModel == MODEL_KM9)
        || (deviceModel == MODEL_BREKVOX_XL && (fileModel == MODEL_BREKVOX_II || fileModel == MODEL_BREKVOX_XL_PLUS))
        || (deviceModel == MODEL_BREKVOX_XL_PLUS && (fileModel == MODEL_BREKVOX_II || fileModel == MODEL_BREKVOX_XL));
    needsConversion = convertible;
    return convertible;
}

bool AreCabsCompatible (juce::uint8 deviceModel, juce::uint8 fileModel, bool& needsConversion)
{
    // Cabs convert in both directions between the models that store them, so a BREKVOX_II takes
    // BREKVOX_XL cabs though not its presets.
    needsConversion = false;
    if (deviceModel == fileModel)
        return true;

    // The models that store cabinet IRs share the cabinet format.
    needsConversion = HasCabIRs (deviceModel) && HasCabIRs (fileModel);
    return needsConversion;
}

bool isCabIR (const juce::MemoryBlock& block)
{
    return startsWithOpcode (block, SYSEX_CABIR_START);
}

bool isRawCabIR (const juce::MemoryBlock& block)
{
    return startsWithOpcode (block, SYSEX_RAWIR_START);
}
