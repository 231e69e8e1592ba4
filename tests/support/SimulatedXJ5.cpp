#include "support/SimulatedXJ5.h"

#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexUtilities.h"

namespace
{
    // Opcodes, spelled out here so the simulator does not lean on the code it checks.
    enum : juce::uint8
    {
        whoAmI = 0x00, paramSet = 0x02, patchDump = 0x03, queryVersion = 0x08, setName = 0x09, tuner = 0x0D,
        queryName = 0x0F, tempo = 0x10, cpuLoad = 0x13, patchNum = 0x14, queryNameByNum = 0x15,
        getMidiChannel = 0x17, cabDump = 0x19, savePatch = 0x1D, getAllParams = 0x1F, getGrid = 0x20,
        resync = 0x21, looperState = 0x23, getFlags = 0x2A, setParamDirect = 0x2E, bpm = 0x2F,
        recallPatch = 0x3C, mute = 0x3E, editorDisconnect = 0x42, getSysInfo = 0x47, statusMsg = 0x64,
        effectStart = 0x74, effectData = 0x75, effectEnd = 0x76, patchStart = 0x77, patchData = 0x78,
        patchEnd = 0x79, cabirStart = 0x7A, cabirData = 0x7B, cabirEnd = 0x7C,
    };

    constexpr juce::uint8 anyModel = 0x7F;
    constexpr juce::uint8 maker[3] = { 0x00, 0x7F, 0x7F };
    constexpr juce::uint8 otherMaker[3] = { 0x00, 0x20, 0x33 };

    // Septet fields, least significant first.
    struct Writer
    {
        std::vector<juce::uint8> bytes;

        Writer& septets (juce::uint32 value, int count)
        {
            for (int i = 0; i < count; ++i, value >>= 7)
                bytes.push_back ((juce::uint8) (value & 0x7F));
            return *this;
        }

        Writer& name (const juce::String& text)
        {
            for (int i = 0; i < 32; ++i)
                bytes.push_back ((juce::uint8) (i < text.length() ? (text[i] & 0x7F) : ' '));
            return *this;
        }

        Writer& zeroText (const juce::String& text)
        {
            for (auto c : text.toStdString())
                bytes.push_back ((juce::uint8) (c & 0x7F));
            bytes.push_back (0);
            return *this;
        }
    };

    int field (const juce::MidiMessage& message, int index, int septets)
    {
        return (int) DecodeIntegerFromBuffer (&message, index, septets);
    }

    juce::String defaultName (int presetNumber)
    {
        return "Preset " + juce::String (presetNumber).paddedLeft ('0', 3);
    }

    juce::MidiMessage withHeader (const juce::MidiMessage& message, const juce::uint8 (&id)[3])
    {
        juce::MemoryBlock bytes (message.getRawData(), (size_t) message.getRawDataSize());
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        std::memcpy (data + 1, id, 3);
        data[bytes.getSize() - 2] = CalculateChecksum (data, (unsigned long) bytes.getSize() - 2);
        return { data, (int) bytes.getSize() };
    }
    // Data messages of a dump: a 2-septet count, then up to `perMessage` values; returns their XOR.
    juce::uint32 appendDataMessages (std::vector<juce::MidiMessage>& stream,
                                     juce::uint8 opcode,
                                     const std::vector<juce::uint32>& values,
                                     size_t perMessage,
                                     int septetsPerValue)
    {
        juce::uint32 checksum = 0;
        for (size_t first = 0; first < values.size(); first += perMessage)
        {
            const auto count = juce::jmin (perMessage, values.size() - first);
            Writer data;
            data.septets ((juce::uint32) count, 2);
            for (size_t i = first; i < first + count; ++i)
            {
                data.septets (values[i], septetsPerValue);
                checksum ^= values[i];
            }
            stream.push_back (SimulatedXJ5::frame (opcode, data.bytes));
        }

        return checksum;
    }
} // namespace

SimulatedXJ5::SimulatedXJ5 (VirtualMidiPorts& ports, juce::String portName)
    : m_ports (ports), m_portName (std::move (portName))
{
    for (int i = 0; i < presetCount; ++i)
        m_names[(size_t) i] = defaultName (i);

    m_editName = m_names[0];

    // Input, amp and cab in the first row, shunts elsewhere left empty.
    m_grid[0] = { 37, 0 };
    m_grid[4] = { 106, 1 };
    m_grid[8] = { 108, 1 };

    plugIn();
}

SimulatedXJ5::~SimulatedXJ5()
{
    unplug();
}

juce::MidiMessage SimulatedXJ5::frame (juce::uint8 opcode,
                                       const std::vector<juce::uint8>& payload,
                                       juce::uint8 modelByte)
{
    juce::MidiMessage out;
    const auto* bytes = reinterpret_cast<const juce::int8*> (payload.data());
    CreateSysExMessage (out, opcode, bytes, (juce::uint32) payload.size(), modelByte);
    return out;
}

//==============================================================================
void SimulatedXJ5::injectFault (Fault fault, juce::uint8 statusCode)
{
    const juce::ScopedLock sl (m_lock);
    m_faultPending = true;
    m_fault = fault;
    m_faultStatus = statusCode;
}

void SimulatedXJ5::releaseDelayed()
{
    std::vector<juce::MidiMessage> held;
    {
        const juce::ScopedLock sl (m_lock);
        held.swap (m_delayed);
    }

    for (const auto& message : held)
        sendToProgram (message);
}

void SimulatedXJ5::unplug()
{
    m_ports.removeDevice (m_portName);
}

void SimulatedXJ5::plugIn()
{
    m_ports.addDevice (m_portName, this);
}

//==============================================================================
void SimulatedXJ5::sendTuner (int note, int string, int deviation)
{
    sendToProgram (frame (tuner, Writer()
                                   .septets ((juce::uint32) note, 1)
                                   .septets ((juce::uint32) string, 1)
                                   .septets ((juce::uint32) deviation, 1)
                                   .bytes));
}

void SimulatedXJ5::sendTempo()
{
    sendToProgram (frame (tempo, {}));
}

void SimulatedXJ5::sendPresetChange (int presetNumber)
{
    {
        const juce::ScopedLock sl (m_lock);
        m_preset = presetNumber;
        m_editName = m_names[(size_t) presetNumber];
    }

    sendToProgram (patchNumMessage());
}

void SimulatedXJ5::sendResync()
{
    sendToProgram (frame (resync, {}));
}

void SimulatedXJ5::sendLooperState (int bits, int value)
{
    sendToProgram (frame (looperState, Writer()
                                         .septets ((juce::uint32) bits, 1)
                                         .septets ((juce::uint32) value, 1)
                                         .bytes));
}

void SimulatedXJ5::sendToProgram (const juce::MidiMessage& message)
{
    m_ports.sendToProgram (m_portName, message);
}

//==============================================================================
int SimulatedXJ5::currentPreset() const
{
    const juce::ScopedLock sl (m_lock);
    return m_preset;
}

juce::String SimulatedXJ5::presetName (int presetNumber) const
{
    const juce::ScopedLock sl (m_lock);
    return m_names[(size_t) presetNumber];
}

juce::uint16 SimulatedXJ5::parameterValue (int effectId, int paramId) const
{
    const juce::ScopedLock sl (m_lock);
    const auto found = m_parameters.find ({ effectId, paramId });
    return found == m_parameters.end() ? 0 : found->second;
}

void SimulatedXJ5::setGridCell (int offset, GridCell cell)
{
    const juce::ScopedLock sl (m_lock);
    m_grid[(size_t) offset] = cell;
}

void SimulatedXJ5::setBlockValues (int effectId, std::vector<juce::uint32> values)
{
    const juce::ScopedLock sl (m_lock);
    m_blockValues[effectId] = std::move (values);
}

std::vector<juce::MidiMessage> SimulatedXJ5::received() const
{
    const juce::ScopedLock sl (m_lock);
    return m_received;
}

int SimulatedXJ5::receivedCount (juce::uint8 opcode) const
{
    const juce::ScopedLock sl (m_lock);
    return (int) std::count_if (m_received.begin(), m_received.end(), [opcode] (const juce::MidiMessage& m)
                                { return m.isSysEx() && m.getRawDataSize() > 5 && m.getRawData()[5] == opcode; });
}

std::vector<juce::uint32> SimulatedXJ5::presetValues (int presetNumber, const juce::String& name)
{
    std::vector<juce::uint32> values (4096);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = ((juce::uint32) presetNumber * 31u + (juce::uint32) i * 7u) & 0xFFFF;

    // Values 2 to 33 hold the name, one character each.
    for (int i = 0; i < 32; ++i)
        values[(size_t) (2 + i)] = i < name.length() ? (juce::uint32) (name[i] & 0x7F) : (juce::uint32) ' ';

    return values;
}

std::vector<juce::uint32> SimulatedXJ5::cabinetWords (int cabinet)
{
    std::vector<juce::uint32> words (2048);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (juce::uint32) cabinet * 2654435761u + (juce::uint32) i * 40503u;

    return words;
}

//==============================================================================
void SimulatedXJ5::receivedFromProgram (const juce::MidiMessage& message)
{
    std::vector<juce::MidiMessage> replies;
    {
        const juce::ScopedLock sl (m_lock);
        m_received.push_back (message);

        replies = applyFault (message, answer (message));
    }

    for (const auto& reply : replies)
        sendToProgram (reply);
}

std::vector<juce::MidiMessage> SimulatedXJ5::applyFault (const juce::MidiMessage& request,
                                                         std::vector<juce::MidiMessage> replies)
{
    if (! m_faultPending || replies.empty())
        return replies;

    m_faultPending = false;

    // New lists are built rather than edited in place: JUCE's MidiMessage move assignment leaks the
    // storage of a long message it overwrites.
    std::vector<juce::MidiMessage> out;
    const auto copyFrom = [&] (size_t first, size_t end)
    {
        for (size_t i = first; i < end; ++i)
            out.push_back (replies[i]);
    };

    switch (m_fault)
    {
        case Fault::drop:
            break;

        case Fault::delay:
            for (const auto& reply : replies)
                m_delayed.push_back (reply);
            break;

        case Fault::badChecksum:
        {
            juce::MemoryBlock bytes (replies[0].getRawData(), (size_t) replies[0].getRawDataSize());
            static_cast<juce::uint8*> (bytes.getData())[bytes.getSize() - 2] ^= 0x01;
            out.emplace_back (bytes.getData(), (int) bytes.getSize());
            copyFrom (1, replies.size());
            break;
        }

        case Fault::refuse:
            out.push_back (status (request.getRawData()[5], m_faultStatus));
            break;

        case Fault::truncate:
            copyFrom (0, replies.size() - 1);
            break;

        case Fault::foreignHeader:
            out.push_back (withHeader (replies[0], otherMaker));
            copyFrom (0, replies.size());
            break;

        case Fault::broadcastInDump:
            copyFrom (0, replies.size() / 2);
            out.push_back (patchNumMessage());
            copyFrom (replies.size() / 2, replies.size());
            break;
    }

    return out;
}

juce::MidiMessage SimulatedXJ5::status (juce::uint8 opcode, juce::uint8 code) const
{
    return frame (statusMsg, { opcode, code });
}

juce::MidiMessage SimulatedXJ5::patchNumMessage() const
{
    const juce::ScopedLock sl (m_lock);
    return frame (patchNum, Writer()
                              .septets ((juce::uint32) m_preset / 128, 1)
                              .septets ((juce::uint32) m_preset % 128, 1)
                              .bytes);
}

juce::MidiMessage SimulatedXJ5::nameReply (int presetNumber) const
{
    return frame (queryNameByNum, Writer()
                                      .septets ((juce::uint32) presetNumber / 128, 1)
                                      .septets ((juce::uint32) presetNumber % 128, 1)
                                      .name (m_names[(size_t) presetNumber])
                                      .bytes);
}

juce::MidiMessage SimulatedXJ5::paramReply (int effectId, int paramId) const
{
    const auto found = m_parameters.find ({ effectId, paramId });
    const juce::uint32 value = found == m_parameters.end() ? 0 : found->second;

    return frame (paramSet, Writer()
                                .septets ((juce::uint32) effectId, 2)
                                .septets ((juce::uint32) paramId, 2)
                                .septets (value, 3)
                                .septets (value * 127 / 65534, 1)
                                .septets (0, 2)
                                .septets (0, 2)
                                .zeroText (juce::String (value))
                                .bytes);
}

std::vector<juce::MidiMessage> SimulatedXJ5::presetDump (int bank, int patch) const
{
    const bool editBuffer = bank == 127 && patch == 127;
    const int number = editBuffer ? m_preset : bank * 128 + patch;
    if (number >= presetCount)
        return {};

    const auto values = presetValues (number, editBuffer ? m_editName : m_names[(size_t) number]);

    std::vector<juce::MidiMessage> stream;
    stream.push_back (frame (patchStart, Writer()
                                           .septets ((juce::uint32) bank, 1)
                                           .septets ((juce::uint32) patch, 1)
                                           .septets (0, 2)
                                           .bytes));

    const auto checksum = appendDataMessages (stream, patchData, values, 64, 3);
    stream.push_back (frame (patchEnd, Writer().septets (checksum, 3).bytes));
    return stream;
}

std::vector<juce::MidiMessage> SimulatedXJ5::cabinetDump (int cabinet) const
{
    const auto words = cabinetWords (cabinet);

    std::vector<juce::MidiMessage> stream;
    stream.push_back (frame (cabirStart, Writer()
                                             .septets ((juce::uint32) cabinet >> 7, 1)
                                             .septets ((juce::uint32) cabinet & 0x7F, 1)
                                             .septets ((juce::uint32) words.size(), 2)
                                             .bytes));

    const auto checksum = appendDataMessages (stream, cabirData, words, 32, 5);
    stream.push_back (frame (cabirEnd, Writer().septets (checksum, 5).bytes));
    return stream;
}

std::vector<juce::MidiMessage> SimulatedXJ5::blockRead (int effectId) const
{
    const auto found = m_blockValues.find (effectId);
    const auto values = found != m_blockValues.end() ? found->second : std::vector<juce::uint32> (70, 1000);

    // Data messages carry at most 64 values each: a count that is a multiple of 64 needs no
    // partly filled message, and no values need none at all.
    std::vector<juce::MidiMessage> series;
    series.push_back (frame (effectStart, Writer()
                                            .septets ((juce::uint32) effectId, 2)
                                            .septets ((juce::uint32) values.size(), 2)
                                            .septets (0, 1)
                                            .bytes));

    appendDataMessages (series, effectData, values, 64, 3);

    series.push_back (frame (effectEnd, {}));
    return series;
}

std::vector<juce::MidiMessage> SimulatedXJ5::answer (const juce::MidiMessage& request)
{
    const auto* data = request.getRawData();
    const int size = request.getRawDataSize();

    // The device hears only whole frames of its maker, with a right checksum, for its own model.
    if (! request.isSysEx() || size < 8 || std::memcmp (data + 1, maker, 3) != 0
        || CalculateChecksum (data, (unsigned long) size - 2) != data[size - 2])
        return {};

    const juce::uint8 opcode = data[5];
    if (data[4] != model && ! (opcode == whoAmI && data[4] == anyModel))
        return {};

    switch (opcode)
    {
        case whoAmI:
            return { status (whoAmI, 0) };

        case queryVersion:
            return { frame (queryVersion, Writer()
                                            .septets (6, 1)
                                            .septets (2, 1)
                                            .septets (1, 1)
                                            .septets (0, 1)
                                            .septets (0, 1)
                                            .septets (0, 1)
                                            .bytes) };

        case getSysInfo:
            return { frame (getSysInfo, Writer()
                                          .septets (1, 2)
                                          .septets (100, 2)
                                          .septets (512, 2)
                                          .septets (4, 2)
                                          .bytes) };

        case patchNum:
            return { patchNumMessage() };

        case queryName:
            return { frame (queryName, Writer().name (m_editName).bytes) };

        case queryNameByNum:
        {
            const int bank = field (request, 6, 1), patch = field (request, 7, 1);
            std::vector<juce::MidiMessage> replies;
            const int first = bank == 127 && patch == 127 ? 0 : patch == 127 ? bank * 128 : bank * 128 + patch;
            const int count = bank == 127 && patch == 127 ? presetCount : patch == 127 ? 128 : 1;
            for (int n = first; n < first + count && n < presetCount; ++n)
                replies.push_back (nameReply (n));
            return replies;
        }

        case setName:
        {
            const auto* name = reinterpret_cast<const char*> (data + 6);
            m_editName = juce::String::fromUTF8 (name, juce::jmin (32, size - 8)).trimEnd();
            return { status (opcode, 0) };
        }

        case getMidiChannel:
            return { frame (getMidiChannel, { 0 }) };

        case cpuLoad:
            return { frame (cpuLoad, { 37 }) };

        case getFlags:
            return { frame (getFlags, { 0x01 }) };

        case bpm:
            return { frame (bpm, Writer().septets (120, 2).bytes) };

        case savePatch:
        {
            const int number = field (request, 6, 1) * 128 + field (request, 7, 1);
            if (number < presetCount)
                m_names[(size_t) number] = m_editName;
            return { status (opcode, 0) };
        }

        case recallPatch:
        {
            const int number = field (request, 6, 1) * 128 + field (request, 7, 1);
            if (number >= presetCount)
                return { status (opcode, 1) };

            m_preset = number;
            m_editName = m_names[(size_t) number];
            return { status (opcode, 0), patchNumMessage() };
        }

        case mute:
        case editorDisconnect:
            return { status (opcode, 0) };

        case paramSet:
        {
            const int effectId = field (request, 6, 2), paramId = field (request, 8, 2);
            const auto value = (juce::uint16) field (request, 10, 3);
            auto& stored = m_parameters[{ effectId, paramId }];

            switch (field (request, 13, 1))
            {
                case 1: stored = value; break;
                case 2: stored = 0; break;
                case 3: case 5: stored = (juce::uint16) juce::jmin (65534, stored + 1); break;
                case 4: case 6: stored = (juce::uint16) juce::jmax (0, stored - 1); break;
                default: break;
            }
            return { paramReply (effectId, paramId) };
        }

        case setParamDirect:
        {
            const int effectId = field (request, 6, 2), paramId = field (request, 8, 2);
            const auto bits = (juce::uint32) field (request, 10, 5);
            float fraction;
            std::memcpy (&fraction, &bits, sizeof (fraction));
            const int value = juce::jlimit (0, 65534, juce::roundToInt (fraction * 65534.0f));
            m_parameters[{ effectId, paramId }] = (juce::uint16) value;
            return { paramReply (effectId, paramId) };
        }

        case getGrid:
        {
            Writer grid;
            for (const auto& cell : m_grid)
                grid.septets (cell.effectId, 2).septets (cell.connections, 2);
            return { frame (getGrid, grid.bytes) };
        }

        case getAllParams:
            return blockRead (field (request, 6, 2));

        case patchDump:
            return presetDump (field (request, 6, 1), field (request, 7, 1));

        case cabDump:
            return cabinetDump (field (request, 6, 1) * 128 + field (request, 7, 1));

        // Every message of an uploaded stream is acknowledged on its own.
        case effectStart: case effectData: case effectEnd:
        case patchStart: case patchData: case patchEnd:
        case cabirStart: case cabirData: case cabirEnd:
            return { status (opcode, 0) };

        default:
            return {};
    }
}
