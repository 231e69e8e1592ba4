/*
 * Plays the device's side of the MIDI conversation: it holds presets, an edit buffer, a routing
 * grid, modifiers and cabinets in memory and answers the program's requests from them. A request
 * enters at receivedFromProgram, which works out the full answer, lets at most one armed fault
 * strike it, undoes what a struck request must not change, and sends the replies once m_lock is
 * released. Answers a fault holds back wait in m_delayed until a release call, or until a
 * different request comes while m_keepOrder is set. Private helpers such as storedPreset and
 * loadSlot take no lock themselves and rely on their caller holding it.
 */
#include "support/SimulatedXJ5.h"

#include "support/Opcodes.h"
#include "support/SysexFrames.h"

#include <cstring>
#include <limits>

using namespace Op;

#include <thread>
#include <utility>

namespace
{
    // These stand in the two-septet cabinet number of a cabName request and ask for a list. 0x3FFF
    // is the largest value two septets hold. They are compared before the range check, which is
    // meant for single cabinets.
    constexpr int allCabs = 0x3FFF, factoryList = 0x3FFE, userList = 0x3FFD;
    // More than any block has, so a dump always covers the whole block.
    constexpr int paramsPerBlock = 120;
    // The one configuration id for which getConfig reports displayOffset; any other id reads 0.
    constexpr int displayOffsetConfig = 766;
    // The status with which the device refuses to place a block that takes no cell.
    constexpr juce::uint8 notRoutable = 11;

    // Accepted in the model byte for whoAmI alone, so that request is answered even when the
    // program does not yet address this model.
    constexpr juce::uint8 anyModel = 0x7F;
    constexpr auto& maker = SysexTest::makerId;
    constexpr juce::uint8 otherMaker[3] = { 0x00, 0x20, 0x33 };

    // Septet fields, least significant first.
    struct Writer
    {
        // Payload bytes only: frame puts the header in front and the checksum and end byte behind.
        // Each method appends and returns the writer, so a chain of calls reads in the order of
        // the bytes sent.
        std::vector<juce::uint8> bytes;

        // Each septet carries seven bits, so 300 over two septets becomes 44 and then 2, since 2 *
        // 128 + 44 = 300.
        Writer& septets (juce::uint32 value, int count)
        {
            const auto field = SysexTest::septets (value, count);
            bytes.insert (bytes.end(), field.begin(), field.end());
            return *this;
        }

        // The field is 32 bytes whatever the text: a longer name is cut, a shorter one filled with
        // spaces. The mask keeps bit 7 clear, which MIDI reserves for status bytes.
        Writer& name (const juce::String& text)
        {
            for (int i = 0; i < 32; ++i)
                bytes.push_back ((juce::uint8) (i < text.length() ? (text[i] & 0x7F) : ' '));
            return *this;
        }

        // At most 31 characters, zero padded, the 32nd byte the cabinet's format.
        Writer& cabName (const juce::String& text, juce::uint8 format)
        {
            for (int i = 0; i < 31; ++i)
                bytes.push_back ((juce::uint8) (i < text.length() ? (text[i] & 0x7F) : 0));
            bytes.push_back ((juce::uint8) (format & 0x7F));
            return *this;
        }

        // The bit pattern of the float is sent, not a rounded number. Its 32 bits need five
        // septets (35 bits), four would hold only 28. The direct set requests are read back in the
        // same form.
        Writer& floatBits (float value)
        {
            juce::uint32 bits;
            std::memcpy (&bits, &value, sizeof (bits));
            return septets (bits, 5);
        }

        // The text has no fixed width; the closing zero is what separates it from whatever
        // follows, as when getParamStrings sends two texts in one payload.
        Writer& zeroText (const juce::String& text)
        {
            for (auto c : text.toStdString())
                bytes.push_back ((juce::uint8) (c & 0x7F));
            bytes.push_back (0);
            return *this;
        }
    };

    // The index counts from the F0 byte of the raw message, so 6 is the first payload byte, after
    // F0, three maker bytes, the model and the opcode.
    int field (const juce::MidiMessage& message, int index, int septets)
    {
        return (int) SysexTest::septetField (message, index, septets);
    }

    juce::String defaultName (int presetNumber)
    {
        return "Preset " + juce::String (presetNumber).paddedLeft ('0', 3);
    }

    // Swaps the three maker bytes and then works out the checksum again over everything before it.
    // Without that second step the frame would be wrong in two ways, and a test could not tell
    // which one the program noticed.
    juce::MidiMessage withHeader (const juce::MidiMessage& message, const juce::uint8 (&id)[3])
    {
        juce::MemoryBlock bytes (message.getRawData(), (size_t) message.getRawDataSize());
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        std::memcpy (data + 1, id, 3);
        data[bytes.getSize() - 2] = SysexTest::checksum (data, bytes.getSize() - 2);
        return { data, (int) bytes.getSize() };
    }
    // Data messages of a dump: a 2-septet count, then up to `perMessage` values; returns their XOR.
    juce::uint32 appendDataMessages (std::vector<juce::MidiMessage>& stream,
                                     juce::uint8 opcode,
                                     const std::vector<juce::uint32>& values,
                                     size_t perMessage,
                                     int septetsPerValue,
                                     juce::uint8 modelByte = SimulatedXJ5::model)
    {
        // The XOR runs over the values, not over the bytes or messages, so it does not depend on
        // how they are split. With 64 per message, 130 values go out as 64, 64 and 2; no values
        // give no message and a checksum of 0.
        juce::uint32 checksum = 0;
        for (size_t first = 0; first < values.size(); first += perMessage)
        {
            const auto count = juce::jmin (perMessage, values.size() - first);
            Writer data;
            // The count is that of this message, not of the whole dump, so a reader knows where a
            // short last message ends.
            data.septets ((juce::uint32) count, 2);
            for (size_t i = first; i < first + count; ++i)
            {
                data.septets (values[i], septetsPerValue);
                checksum ^= values[i];
            }
            stream.push_back (SimulatedXJ5::frame (opcode, data.bytes, modelByte));
        }

        return checksum;
    }
} // namespace

SimulatedXJ5::SimulatedXJ5 (VirtualMidiPorts& ports, juce::String portName)
    : m_ports (ports)
    , m_portName (std::move (portName))
{
    for (int i = 0; i < presetCount; ++i)
        m_names[(size_t) i] = defaultName (i);

    m_editName = m_names[0];

    // Input, amp and cab in the first row, shunts elsewhere left empty.
    m_grid[0] = { 37, 0 };
    // A cell's index is row + 4 * column, so 0, 4 and 8 are the first three columns of row 0. The
    // second number is a mask of the rows in the column before that feed the cell: 1 is bit 0, a
    // cable from row 0.
    m_grid[4] = { 106, 1 };
    m_grid[8] = { 108, 1 };

    // Modifier 100 moves the amp's parameter 1 from controller source 3.
    m_modifiers[0].effectId = 106;
    m_modifiers[0].paramId = 1;
    // Setting 0 is the source, and a source other than 0 is also what marks a modifier as in use
    // for findModifier and modifierDump.
    m_modifiers[0].settings[0] = 3;
    m_modifiers[0].settings[1] = 500;

    // Comes last because the ports receive a pointer to this object here; the names, grid and
    // modifiers should be in place before a request can arrive.
    plugIn();
}

SimulatedXJ5::~SimulatedXJ5()
{
    // The ports hold a plain pointer to this object, so it is taken away from them before the
    // members are destroyed.
    unplug();
}

juce::MidiMessage
SimulatedXJ5::frame (juce::uint8 opcode, const std::vector<juce::uint8>& payload, juce::uint8 modelByte)
{
    return SysexTest::frameOf (modelByte, opcode, payload);
}

//==============================================================================
void SimulatedXJ5::injectFault (Fault fault, juce::uint8 statusCode)
{
    // Index 0 lets no request by: the fault strikes the next one that gets an answer, whatever its
    // opcode.
    injectFaultAt (fault, 0, statusCode);
}

int SimulatedXJ5::injectFaultAt (Fault fault, int index, juce::uint8 statusCode)
{
    const juce::ScopedLock sl (m_lock);
    // The -1 matches any opcode, and index is how many answered requests pass first: 2 spares two
    // and strikes the third. The id returned here turns up again in the Heard entry of the request
    // that was struck.
    m_armed.push_back ({ fault, statusCode, -1, index, m_faultsArmed });
    return m_faultsArmed++;
}

int SimulatedXJ5::injectFaultOn (Fault fault, juce::uint8 opcode, int occurrence, juce::uint8 statusCode)
{
    const juce::ScopedLock sl (m_lock);
    // Unlike injectFaultAt, only requests with this opcode count as passed, so an occurrence of 1
    // strikes the second of them however many others come between.
    m_armed.push_back ({ fault, statusCode, opcode, occurrence, m_faultsArmed });
    return m_faultsArmed++;
}

void SimulatedXJ5::clearFaults()
{
    const juce::ScopedLock sl (m_lock);
    // Answers already held stay held, and the running id count is not set back, so ids given out
    // later still differ from earlier ones.
    m_armed.clear();
    m_strike.reset();
}

void SimulatedXJ5::setModifier (int modifierId, const Modifier& modifier)
{
    const juce::ScopedLock sl (m_lock);
    // Modifier ids start at 100, so id 100 is element 0. There is no range check: the caller must
    // pass an id from 100 to 100 + modifierCount - 1.
    m_modifiers[(size_t) (modifierId - 100)] = modifier;
}

void SimulatedXJ5::setPresetName (int presetNumber, const juce::String& name)
{
    const juce::ScopedLock sl (m_lock);
    // Renames the slot only. The edit buffer keeps the name it has until the slot is loaded into
    // it.
    m_names[(size_t) presetNumber] = name;
}

bool SimulatedXJ5::holdsDelayed() const
{
    const juce::ScopedLock sl (m_lock);
    return ! m_delayed.empty();
}

void SimulatedXJ5::clearEditContent()
{
    const juce::ScopedLock sl (m_lock);
    // Empties what is placed and set in the edit buffer; its name, the scene, the block values and
    // the stored slots stay as they are.
    m_grid = {};
    m_parameters.clear();
    m_ySet.clear();
    m_modifiers = {};
}

// A value never set reads as 0 and a block never switched runs its X set, whether or not a query has
// touched its entry: those entries are left out.
SimulatedXJ5::EditContent SimulatedXJ5::editContent() const
{
    const juce::ScopedLock sl (m_lock);
    // The two empty braces are the parameter and Y-set maps, filled by the loops below. The order
    // must follow the members of EditContent, as this is an aggregate initialisation. storedPreset
    // takes no lock, so the one above has to come first.
    EditContent content { m_editName, storedPreset (-1), m_grid, {}, {}, m_modifiers, m_blockValues, m_scene };
    for (const auto& [key, value] : m_parameters)
        if (value != 0)
            content.parameters[key] = value;
    for (const auto& [effectId, ySet] : m_ySet)
        if (ySet)
            content.ySet[effectId] = true;
    return content;
}

void SimulatedXJ5::releaseDelayed()
{
    // The largest size means all of them: the count is capped at what is held.
    releaseDelayed (std::numeric_limits<size_t>::max());
}

void SimulatedXJ5::releaseDelayed (size_t count)
{
    // The messages are taken out under the lock but sent after it is released, so the device is
    // not locked while the program receives them and perhaps sends its next request.
    std::vector<juce::MidiMessage> held;
    {
        const juce::ScopedLock sl (m_lock);
        // A slow recall is carried out only now, after the requests the device heard meanwhile: its answer follows
        // theirs, those held late too, as the device announces its loads in the order it makes them.
        // (Copied, not moved: see below.)
        if (const auto [from, to] = std::exchange (m_slowAnswer, {});
            count > 0 && m_heldSlow && to > from && to <= m_delayed.size())
        {
            // For held answers A, S1, S2, B with the slow ones at 1 to 3 (end excluded), this
            // builds A, B, S1, S2. The exchange above has already cleared the range, so the same
            // answers are not moved twice.
            std::vector<juce::MidiMessage> ordered (m_delayed.begin(), m_delayed.begin() + (long) from);
            ordered.insert (ordered.end(), m_delayed.begin() + (long) to, m_delayed.end());
            ordered.insert (ordered.end(), m_delayed.begin() + (long) from, m_delayed.begin() + (long) to);
            m_delayed.swap (ordered);
        }
        // The preset is loaded before its answer leaves, so a program that reads the edit buffer
        // as soon as it sees the answer finds the new preset. A count of 0 sends nothing and
        // therefore loads nothing.
        if (count > 0)
            loadHeldRecall();
        // Copied, not erased: JUCE's MidiMessage move assignment leaks the storage it overwrites.
        const auto end = m_delayed.begin() + (long) juce::jmin (count, m_delayed.size());
        held.assign (m_delayed.begin(), end);
        std::vector<juce::MidiMessage> rest (end, m_delayed.end());
        m_delayed.swap (rest);
    }

    for (const auto& message : held)
        sendToProgram (message);
}

void SimulatedXJ5::releaseOverdue()
{
    // Without m_keepOrder held answers stay where they are, and a later notice may overtake them.
    if (m_keepOrder)
        releaseDelayed();
}

void SimulatedXJ5::unplug()
{
    // Only the connection goes: presets, grid, held answers and armed faults remain, and plugIn
    // brings the same device back under the same name.
    m_ports.removeDevice (m_portName);
}

void SimulatedXJ5::plugIn()
{
    m_ports.addDevice (m_portName, this);
}

// The edit buffer holds the slot again, for every recall answered, one sent again too: what was written into it
// since is gone.
void SimulatedXJ5::loadSlot (int presetNumber)
{
    // The caller holds m_lock and has checked the number, since m_names is indexed without a test.
    // The grid and the scene are not touched by a load.
    m_preset = presetNumber;
    ++m_loads;
    m_editName = m_names[(size_t) presetNumber];
    // Key -1 holds what was streamed into the edit buffer. With it gone, storedPreset (-1)
    // generates its values from m_preset and m_editName again.
    m_presetData.erase (-1);
    loadOverUpload();
    const auto slotParameters = m_slotParameters.find (presetNumber);
    // A slot that was saved brings back the parameters saved with it; any other slot gets
    // m_storedParameters, the values tests put in through setParameter.
    m_parameters = slotParameters != m_slotParameters.end() ? slotParameters->second : m_storedParameters;
}

// A stream into the edit buffer that a load went across is taken away: what it sends after lands nowhere.
void SimulatedXJ5::loadOverUpload()
{
    // A negative target is the edit buffer. The mark makes later data messages of the stream count
    // for nothing though they are still acknowledged; an upload into a numbered slot goes on
    // undisturbed.
    if (m_upload.kind == patchStart && m_upload.target < 0)
        m_upload.loadedOver = true;
}

void SimulatedXJ5::loadHeldRecall()
{
    // Called on each path that lets held answers go, so it must be harmless when no recall is
    // waiting.
    if (! m_heldRecall)
        return;

    loadSlot (m_heldRecall->preset);
    // The last number is how many requests had been heard when the load took place. A recall that
    // was request 4 and loaded at once is noted with 5; held while three more came in, it is noted
    // with 8.
    m_reloads.push_back ({ m_heldRecall->preset, m_heldRecall->request, m_heard.size() });
    m_heldRecall.reset();
    m_heldSlow = false;
}

std::vector<SimulatedXJ5::Reload> SimulatedXJ5::reloads (size_t from) const
{
    const juce::ScopedLock sl (m_lock);
    // A start beyond the end gives an empty list, so a test may pass a count it took earlier
    // without checking it.
    return { m_reloads.begin() + (long) juce::jmin (from, m_reloads.size()), m_reloads.end() };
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
    // Goes first, so that with m_keepOrder set the answers already due reach the program ahead of
    // the notice, and a recall still held is carried out before the new number is set.
    releaseOverdue();
    {
        const juce::ScopedLock sl (m_lock);
        // Only the number and name change. No load is counted, and the streamed data and an upload
        // in progress stay, unlike in changePresetOnPanel.
        m_preset = presetNumber;
        m_editName = m_names[(size_t) presetNumber];
    }

    sendToProgram (patchNumMessage());
}

void SimulatedXJ5::changePresetOnPanel (int presetNumber)
{
    releaseOverdue();
    {
        const juce::ScopedLock sl (m_lock);
        m_preset = presetNumber;
        // Does what loadSlot does, with two differences: the parameters stay as they are, and the
        // scene goes back to 0. The load is counted but gets no entry in m_reloads, which lists
        // recalls by request.
        ++m_loads;
        m_editName = m_names[(size_t) presetNumber];
        m_presetData.erase (-1);
        loadOverUpload();
        m_scene = 0;
    }

    sendToProgram (patchNumMessage());
}

void SimulatedXJ5::announcePreset()
{
    releaseOverdue();
    sendToProgram (patchNumMessage());
}

void SimulatedXJ5::sendResync()
{
    releaseOverdue();
    sendToProgram (frame (resync, {}));
}

void SimulatedXJ5::sendLooperState (int bits, int value)
{
    // Goes out whether or not the program switched the looper stream on, and leaves the state that
    // setLooperState keeps unchanged.
    sendToProgram (
        frame (looperState, Writer().septets ((juce::uint32) bits, 1).septets ((juce::uint32) value, 1).bytes));
}

void SimulatedXJ5::sendKnobPositions (const std::vector<std::pair<int, int>>& positions)
{
    Writer record;
    // Three bytes per knob, a two-septet parameter id and a one-septet position. No count stands
    // in front, unlike in the list the program sends under the same opcode.
    for (const auto& [paramId, position] : positions)
        record.septets ((juce::uint32) paramId, 2).septets ((juce::uint32) position, 1);
    sendToProgram (frame (broadcastKnob, record.bytes));
}

std::vector<int> SimulatedXJ5::knobBroadcastList() const
{
    const juce::ScopedLock sl (m_lock);
    return m_knobList;
}

bool SimulatedXJ5::looperStreamOn() const
{
    const juce::ScopedLock sl (m_lock);
    return m_looperStream;
}

void SimulatedXJ5::setLooperState (int bits, int value)
{
    const juce::ScopedLock sl (m_lock);
    // Nothing is sent here: the program sees these values when it next switches the looper stream
    // on.
    m_looperBits = bits;
    m_looperValue = value;
}

void SimulatedXJ5::sendModifierPosition (int position)
{
    sendToProgram (frame (broadcastModifier, Writer().septets ((juce::uint32) position, 1).bytes));
}

int SimulatedXJ5::broadcastModifierIndex() const
{
    const juce::ScopedLock sl (m_lock);
    // Reads -1 after the program has switched the broadcast off.
    return m_broadcastModifier;
}

void SimulatedXJ5::sendToProgram (const juce::MidiMessage& message)
{
    // Takes no lock and applies no fault or pacing, so notices a test sends reach the ports
    // directly; receivedFromProgram does its pacing before it calls this.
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
    // A parameter without an entry reads as 0, the same as paramReply tells the program.
    return found == m_parameters.end() ? 0 : found->second;
}

void SimulatedXJ5::setGridCell (int offset, GridCell cell)
{
    const juce::ScopedLock sl (m_lock);
    // Writes the cell as given. The rule that a block sits in one cell at a time is kept by
    // placeEffect, not here, so a test can set up a grid the request path would not produce.
    m_grid[(size_t) offset] = cell;
}

SimulatedXJ5::GridCell SimulatedXJ5::gridCell (int offset) const
{
    const juce::ScopedLock sl (m_lock);
    return m_grid[(size_t) offset];
}

int SimulatedXJ5::currentScene() const
{
    const juce::ScopedLock sl (m_lock);
    return m_scene;
}

void SimulatedXJ5::selectSceneOnPanel (int scene)
{
    const juce::ScopedLock sl (m_lock);
    // Silent: no scene or resync message goes out, so the program learns of the change only by
    // asking.
    m_scene = scene;
}

juce::uint32 SimulatedXJ5::blockState (int effectId) const
{
    const juce::ScopedLock sl (m_lock);
    // Parameter 255 is the bypass: missing or 0 means engaged. Bit 24 stands for engaged and bit
    // 25 for the X set, so block 106 left untouched, with no carried bits, gives 0x0300006A.
    // blockStates builds the same word for the program; the two must stay alike.
    const auto bypass = m_parameters.find ({ effectId, 255 });
    const bool engaged = bypass == m_parameters.end() || bypass->second == 0;
    const auto y = m_ySet.find (effectId);
    const bool xSet = y == m_ySet.end() || ! y->second;
    return (m_carriedStateBits | (juce::uint32) effectId) | (engaged ? 1u << 24 : 0u) | (xSet ? 1u << 25 : 0u);
}

SimulatedXJ5::Modifier SimulatedXJ5::modifier (int modifierId) const
{
    const juce::ScopedLock sl (m_lock);
    return m_modifiers[(size_t) (modifierId - 100)];
}

juce::String SimulatedXJ5::defaultCabinetName (int cabinet)
{
    if (cabinet < factoryCabs)
        return "FACTORY CAB " + juce::String (cabinet + 1);
    // Cabinet numbers run from 0 through the factory, user and scratch ranges in turn, while the
    // names count from 1 in each range: number factoryCabs is "User cab 1".
    if (cabinet < factoryCabs + userCabs)
        return "User cab " + juce::String (cabinet - factoryCabs + 1);
    return "SCRATCH " + juce::String (cabinet - factoryCabs - userCabs + 1);
}

juce::String SimulatedXJ5::cabinetName (int cabinet) const
{
    const juce::ScopedLock sl (m_lock);
    // Presence in the map is what counts as deleted, not the value stored. A name carried by an
    // uploaded cabinet is not looked at here; cabNameReply does that.
    return m_deletedCabs.count (cabinet) != 0 ? juce::String() : defaultCabinetName (cabinet);
}

void SimulatedXJ5::emptyCabinet (int cabinet)
{
    const juce::ScopedLock sl (m_lock);
    m_deletedCabs[cabinet] = true;
}

juce::uint8 SimulatedXJ5::cabinetFormat (int cabinet) const
{
    // The same byte has to stand in byte 31 of the header that cabinetWords builds, or a name
    // reply and a dump would disagree on the format.
    return cabinet < factoryCabs ? 0x00 : 0x20;
}

void SimulatedXJ5::setBlockValues (int effectId, std::vector<juce::uint32> values)
{
    const juce::ScopedLock sl (m_lock);
    // Replaces the whole list that getAllParams answers from; it may have any length. A block
    // without an entry reads as 70 values of 1000.
    m_blockValues[effectId] = std::move (values);
}

std::vector<juce::MidiMessage> SimulatedXJ5::received() const
{
    const juce::ScopedLock sl (m_lock);
    // Returns a copy made under the lock, so the caller can walk through it while further requests
    // arrive.
    return m_received;
}

std::vector<juce::MidiMessage> SimulatedXJ5::received (juce::uint8 opcode, size_t from) const
{
    const juce::ScopedLock sl (m_lock);
    std::vector<juce::MidiMessage> found;
    // The start index counts all messages received, not those with this opcode. Messages the
    // device ignored are included, as they are recorded before any check; the size test keeps
    // short ones from being read past their end.
    for (size_t i = from; i < m_received.size(); ++i)
        if (m_received[i].getRawDataSize() > 5 && m_received[i].getRawData()[5] == opcode)
            found.push_back (m_received[i]);
    return found;
}

std::vector<SimulatedXJ5::Heard> SimulatedXJ5::heard (size_t from) const
{
    const juce::ScopedLock sl (m_lock);
    return { m_heard.begin() + (std::ptrdiff_t) juce::jmin (from, m_heard.size()), m_heard.end() };
}

size_t SimulatedXJ5::heardCount() const
{
    const juce::ScopedLock sl (m_lock);
    return m_heard.size();
}

int SimulatedXJ5::loads() const
{
    const juce::ScopedLock sl (m_lock);
    // Counts carried-out recalls and panel changes. A refused or unheard recall is taken back, and
    // a held one counts only when it is let go.
    return m_loads;
}

int SimulatedXJ5::receivedCount (juce::uint8 opcode) const
{
    const juce::ScopedLock sl (m_lock);
    return (int) std::count_if (m_received.begin(), m_received.end(),
                                [opcode] (const juce::MidiMessage& m)
                                { return m.isSysEx() && m.getRawDataSize() > 5 && m.getRawData()[5] == opcode; });
}

std::vector<juce::uint32> SimulatedXJ5::presetValues (int presetNumber, const juce::String& name)
{
    std::vector<juce::uint32> values (4096);
    // Depends on both the preset and the position, so a test notices a wrong slot as well as
    // shifted data: value 40 of preset 2 is 62 + 280 = 342. The mask keeps 16 bits, well within
    // the three septets a value is sent in.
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
    // Starts at word 8 because words 0 to 7 hold the 32 header bytes. The products wrap around at
    // 32 bits, which unsigned arithmetic defines, so the result is the same on each run.
    for (size_t i = 8; i < words.size(); ++i)
        words[i] = (juce::uint32) cabinet * 2654435761u + (juce::uint32) i * 40503u;

    // Header: 31 name bytes padded with spaces, then the format byte; little-endian words.
    const auto name = defaultCabinetName (cabinet);
    for (int i = 0; i < 32; ++i)
    {
        const auto byte = i == 31 ? (juce::uint32) (cabinet < factoryCabs ? 0x00 : 0x20)
                                  : (juce::uint32) (i < name.length() ? (name[i] & 0x7F) : ' ');
        // Byte i goes into word i / 4 at bit 8 * (i % 4): byte 5 fills bits 8 to 15 of word 1, and
        // the format, byte 31, the top of word 7. The words start as 0, so OR is enough.
        words[(size_t) i / 4] |= byte << (8 * (i % 4));
    }

    return words;
}

//==============================================================================
void SimulatedXJ5::receivedFromProgram (const juce::MidiMessage& message)
{
    // Replies are gathered under the lock and sent after it, since pacing may sleep and the
    // program may react at once to what it gets.
    std::vector<juce::MidiMessage> replies;
    {
        const juce::ScopedLock sl (m_lock);
        // Recorded ahead of any check, so received also shows frames the device does not answer.
        m_received.push_back (message);

        // Answers held for an earlier request go out first, unless this is that request sent again.
        const auto sameRequest = [&]
        {
            // The sizes are compared first; memcmp would otherwise read past the end of a shorter
            // held request.
            return message.getRawDataSize() == m_heldRequest.getRawDataSize()
                   && std::memcmp (message.getRawData(), m_heldRequest.getRawData(), (size_t) message.getRawDataSize())
                          == 0;
        };
        // A request sent again must not free the held answer, or a test could never show the
        // program waiting through its retries. A slow load is left out too: its answer stays back
        // until a release call, whatever else is asked.
        if (m_keepOrder && ! m_delayed.empty() && ! sameRequest() && ! m_heldSlow)
        {
            // The held recall is carried out before the new request is worked out, so the answer
            // to that request already reflects the loaded preset.
            loadHeldRecall();
            replies = m_delayed;
            std::vector<juce::MidiMessage> none;
            m_delayed.swap (none);
        }

        // What a request may change that a refusal or a lost request leaves as it was.
        const bool faultArmed = ! m_armed.empty() || m_strike.has_value() || m_uploadFaultIn >= 0;
        const auto gridBefore = m_grid;
        // The maps and name lists can be large, so they are copied only when a strike is possible.
        // Otherwise the empty copies are never put back, because m_strike can only come from
        // m_armed or from the upload countdown, both tested above.
        const auto parametersBefore = faultArmed ? m_parameters : decltype (m_parameters) {};
        const auto modifiersBefore = m_modifiers;
        const auto presetBefore = m_preset, sceneBefore = m_scene, loadsBefore = m_loads;
        const auto editNameBefore = m_editName;
        const auto namesBefore = faultArmed ? m_names : decltype (m_names) {};
        const auto presetDataBefore = faultArmed ? m_presetData : decltype (m_presetData) {};
        const auto slotParametersBefore = faultArmed ? m_slotParameters : decltype (m_slotParameters) {};
        const auto cabsBefore = faultArmed ? m_uploadedCabs : decltype (m_uploadedCabs) {};
        const auto uploadBefore = m_upload;

        // The request is carried out in full here, before it is known whether a fault strikes it;
        // that is why the copies above must be taken first.
        auto answered = answer (message);
        // Only an answered request can be struck. One the device stays silent on uses up no fault,
        // and the armed ones keep their counts.
        if (! answered.empty())
            chooseStrike (message);
        else
            m_strike.reset();

        // What the device refuses it does not carry out (a refused placement, cable or move leaves the grid, a
        // refused recall the preset), and a request it never heard changes nothing at all.
        const bool struck = m_strike.has_value();
        // When nothing struck, drop only fills the field of the Heard entry; its struck flag tells
        // whether the fault means anything.
        const auto fault = struck ? m_strike->fault : Fault::drop;
        if (struck && (fault == Fault::refuse || fault == Fault::unheard))
        {
            m_grid = gridBefore;
            m_parameters = parametersBefore;
            m_modifiers = modifiersBefore;
            m_preset = presetBefore;
            m_scene = sceneBefore;
            m_loads = loadsBefore;
            m_editName = editNameBefore;
            m_names = namesBefore;
            m_presetData = presetDataBefore;
            m_slotParameters = slotParametersBefore;
            m_uploadedCabs = cabsBefore;
            m_upload = uploadBefore;
        }

        // A recall answered late is carried out late: the device loads the preset as its answer goes out.
        const bool loaded = m_loads != loadsBefore;
        // loadSlot has already run inside answer, so its effects are taken back here and repeated
        // later by loadHeldRecall. A refused recall does not get this far, as its load count was
        // restored just above.
        if (loaded && struck && (fault == Fault::delay || fault == Fault::slowLoad))
        {
            // Must come before m_preset is restored, as it still holds the number asked for. The
            // request index is the current size of m_heard, since this request is appended below;
            // the 0 is replaced when the load takes place.
            m_heldRecall = Reload { m_preset, m_heard.size(), 0 };
            m_heldSlow = fault == Fault::slowLoad;
            m_preset = presetBefore;
            m_loads = loadsBefore;
            m_editName = editNameBefore;
            m_presetData = presetDataBefore;
            m_parameters = parametersBefore;
            m_upload = uploadBefore;
        }
        else if (loaded)
        {
            // The load belongs to the request about to be appended: its index is the present size,
            // and one more request will have been heard by then.
            m_reloads.push_back ({ m_preset, m_heard.size(), m_heard.size() + 1 });
        }

        // Keeps the preset and load count from before the request, so a test can tell what the
        // program was talking to when it sent it. The id is -1 when nothing struck, and also for a
        // fault set by injectUploadFault.
        Heard heard { message, presetBefore, loadsBefore, struck, fault, {}, struck ? m_strike->id : -1 };
        const auto opcode = heard.opcode();
        // A save and the end of a stream into the edit buffer are the moments when its content
        // matters, so a snapshot is kept. uploadBefore is asked because the end message has
        // already cleared m_upload.
        if (opcode == savePatch || (opcode == patchEnd && uploadBefore.kind == patchStart && uploadBefore.target < 0))
            heard.editBuffer = storedPreset (-1);
        m_heard.push_back (std::move (heard));
        // Appended behind any answers freed above, so the earlier request is answered first.
        for (const auto& reply : applyFault (message, std::move (answered)))
            replies.push_back (reply);
    }

    // One deadline serves the whole series and starts now, after the work is done.
    auto due = std::chrono::steady_clock::now();
    for (const auto& reply : replies)
    {
        paceReply (due);
        sendToProgram (reply);
    }
}

void SimulatedXJ5::setReplyPacing (int msPerMessage, FakeClock* clock)
{
    // The clock is stored before the pace, and paceReply reads them the other way round, so a
    // reply that sees the new pace also sees its clock. Without a clock the waits are real; a pace
    // of 0 or less turns pacing off.
    m_paceClock = clock;
    m_paceMs = juce::jmax (0, msPerMessage);
}

// Each reply leaves a fixed time after the one before it; real-time waits aim at a deadline, so the
// scheduler's lateness does not add up over a series.
void SimulatedXJ5::paceReply (std::chrono::steady_clock::time_point& due)
{
    const int ms = m_paceMs.load();
    if (ms == 0)
        return;

    // Adds up the waits of both kinds, simulated and real.
    m_pacedMs += ms;
    if (auto* clock = m_paceClock.load())
    {
        // With a test clock time is moved on instead of waited for, so a long dump costs no real
        // time.
        clock->advance ((juce::uint32) ms);
        return;
    }

    // At 10 ms the replies aim at 10, 20 and 30 ms after the start; if the second wakes 3 ms late,
    // the third still aims at 30.
    due += std::chrono::milliseconds (ms);
    std::this_thread::sleep_until (due);
}

// The fault that strikes the request just answered: the first armed whose turn it is (an upload's own fault comes
// first). A fault whose request another one took waits for its next; the others count it as passed.
void SimulatedXJ5::chooseStrike (const juce::MidiMessage& request)
{
    const int opcode = request.getRawDataSize() > 5 ? request.getRawData()[5] : -1;
    // The list is rebuilt in its old order, because the order of arming decides which of two due
    // faults comes first.
    std::vector<Armed> armed;
    for (auto& a : m_armed)
    {
        // With two faults armed at index 0, the first strikes this request and the second stays at
        // 0 passes and strikes the next. One armed at index 2 goes from 2 to 1 to 0 on two
        // requests and strikes the third. If the upload countdown has set m_strike already, due
        // faults simply wait.
        if (a.opcode >= 0 && a.opcode != opcode)
            armed.push_back (a);
        else if (a.passes > 0)
            armed.push_back ({ a.fault, a.status, a.opcode, a.passes - 1, a.id });
        else if (! m_strike.has_value())
            m_strike = a;
        else
            armed.push_back (a);
    }
    m_armed.swap (armed);
}

std::vector<juce::MidiMessage> SimulatedXJ5::applyFault (const juce::MidiMessage& request,
                                                         std::vector<juce::MidiMessage> replies)
{
    // No strike or nothing to strike: the answer goes out as it is.
    if (! m_strike.has_value() || replies.empty())
        return replies;

    // Copied out before the reset, so that a fault strikes once and the next request starts
    // without one.
    const auto strike = *m_strike;
    m_strike.reset();

    // New lists are built rather than edited in place: JUCE's MidiMessage move assignment leaks the
    // storage of a long message it overwrites.
    std::vector<juce::MidiMessage> out;
    const auto copyFrom = [&] (size_t first, size_t end)
    {
        for (size_t i = first; i < end; ++i)
            out.push_back (replies[i]);
    };

    switch (strike.fault)
    {
        // Both leave the program without an answer. They differ in the state: a dropped answer
        // belongs to a request that was carried out, an unheard request was undone in
        // receivedFromProgram.
        case Fault::drop:
        case Fault::unheard: break;

        case Fault::delay:
        case Fault::slowLoad:
            // Remembered so that receivedFromProgram can tell a repeat of this request from a new
            // one.
            m_heldRequest = request;
            // Marks where the slow answer will lie in m_delayed: with two messages held already
            // and two replies, the range is 2 to 4, end excluded. releaseDelayed moves that range
            // behind the others, so it must be noted before the replies are added.
            if (strike.fault == Fault::slowLoad)
                m_slowAnswer = { m_delayed.size(), m_delayed.size() + replies.size() };
            for (const auto& reply : replies)
                m_delayed.push_back (reply);
            break;

        case Fault::lastHeld:
            // A dump of 4096 preset values is a start, 64 data messages and an end: 65 go out now
            // and the end waits. A single-message answer is held whole.
            m_heldRequest = request;
            copyFrom (0, replies.size() - 1);
            m_delayed.push_back (replies.back());
            break;

        case Fault::badChecksum:
        {
            // Flips the lowest bit of the next to last byte, where frame puts the checksum. Only
            // the first reply is damaged; the rest follow intact.
            juce::MemoryBlock bytes (replies[0].getRawData(), (size_t) replies[0].getRawDataSize());
            static_cast<juce::uint8*> (bytes.getData())[bytes.getSize() - 2] ^= 0x01;
            out.emplace_back (bytes.getData(), (int) bytes.getSize());
            copyFrom (1, replies.size());
            break;
        }

        // One status message takes the place of all replies, with the code given when the fault
        // was armed. The state was restored before this point.
        case Fault::refuse: out.push_back (status (request.getRawData()[5], strike.status)); break;

        // The last message is lost for good, unlike with lastHeld. An answer of one message
        // becomes silence.
        case Fault::truncate: copyFrom (0, replies.size() - 1); break;

        case Fault::foreignHeader:
            // An extra copy of the first reply under another maker's id goes ahead; the true
            // answer follows complete.
            out.push_back (withHeader (replies[0], otherMaker));
            copyFrom (0, replies.size());
            break;

        case Fault::garbled:
            // Keeps the opcode and a matching checksum but has no payload, so the frame passes the
            // outer checks and fails only when its fields are read.
            out.push_back (frame (replies[0].getRawData()[5], {}));
            copyFrom (1, replies.size());
            break;

        case Fault::broadcastInDump:
            // Of 66 messages, 33 go before the preset number and 33 after. For a single reply the
            // half is 0, so the notice goes first.
            copyFrom (0, replies.size() / 2);
            out.push_back (patchNumMessage());
            copyFrom (replies.size() / 2, replies.size());
            break;
    }

    return out;
}

juce::MidiMessage SimulatedXJ5::status (juce::uint8 opcode, juce::uint8 code) const
{
    // The payload names the request being answered, then the result: 0 for done, other codes where
    // a handler refuses.
    return frame (statusMsg, { opcode, code });
}

juce::MidiMessage SimulatedXJ5::patchNumMessage() const
{
    // Reached both with the lock held, from answer and applyFault, and without it, from
    // announcePreset. That works because a thread may enter a JUCE CriticalSection again while it
    // holds it.
    const juce::ScopedLock sl (m_lock);
    // The number is split into bank and patch of 128 each, high part first: preset 300 is sent as
    // 2 and 44.
    return frame (patchNum,
                  Writer().septets ((juce::uint32) m_preset / 128, 1).septets ((juce::uint32) m_preset % 128, 1).bytes);
}

juce::MidiMessage SimulatedXJ5::nameReply (int presetNumber) const
{
    // Gives the name stored in the slot. A name changed in the edit buffer shows up here only
    // after a save.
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

    // After the value comes the same value scaled to 0 to 127, rounded down (65534 gives 127,
    // 32767 gives 63), two zero fields, and the value as decimal text.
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
    // The edit buffer goes by bank 127, patch 127. The series repeats the bank and patch of the
    // request, not the number of the loaded preset, so the program can match the dump to what it
    // asked for.
    const int number = editBuffer ? m_preset : bank * 128 + patch;
    // An empty list means silence for a plain dump request; patchPlusCab turns it into a refusal.
    if (number >= presetCount)
        return {};

    const auto values = storedPreset (editBuffer ? -1 : number);

    return presetSeries (bank, patch, values, model);
}

std::vector<juce::MidiMessage> SimulatedXJ5::cabinetDump (int cabinet) const
{
    // A cabinet uploaded into this cabinet's slot reads back as it was written.
    const auto uploaded = m_uploadedCabs.find (cabinet - factoryCabs);
    // Uploads are kept by user slot, dumps are asked for by cabinet number, hence the difference
    // of factoryCabs: cabinet factoryCabs is slot 0.
    return cabinetSeries (cabinet, uploaded != m_uploadedCabs.end() ? uploaded->second : cabinetWords (cabinet));
}

std::vector<juce::MidiMessage> SimulatedXJ5::blockRead (int effectId) const
{
    const auto found = m_blockValues.find (effectId);
    // The 70 default values do not fit one data message, so even an untouched block is read as one
    // of 64 and one of 6.
    return blockSeries (effectId, found != m_blockValues.end() ? found->second : std::vector<juce::uint32> (70, 1000));
}

juce::MidiMessage SimulatedXJ5::cabNameReply (int cabinet) const
{
    // Like the device, a cabinet written into a slot (whole or not) goes by the name its header carries.
    auto name = m_deletedCabs.count (cabinet) != 0 ? juce::String() : defaultCabinetName (cabinet);
    // Eight words make up the header, so a shorter upload carries no name. An upload that has only
    // been started is all zeros and goes by an empty name.
    if (const auto uploaded = m_uploadedCabs.find (cabinet - factoryCabs);
        uploaded != m_uploadedCabs.end() && uploaded->second.size() >= 8)
    {
        juce::String header;
        for (int i = 0; i < 31; ++i)
        {
            // Takes the bytes apart as cabinetWords packs them. Byte 31 is left out, since it is
            // the format and not part of the name.
            const auto byte = (uploaded->second[(size_t) i / 4] >> (8 * (i % 4))) & 0x7F;
            if (byte == 0)
                break;
            header += (juce::juce_wchar) byte;
        }
        name = header.trimEnd();
    }

    return frame (cabName, Writer().septets ((juce::uint32) cabinet, 2).cabName (name, cabinetFormat (cabinet)).bytes);
}

std::vector<juce::MidiMessage> SimulatedXJ5::cabNameSeries (int first, int count) const
{
    std::vector<juce::MidiMessage> series;
    // The start message announces how many items follow, and each item is the same frame that a
    // request for that single cabinet gets.
    series.push_back (frame (multiStart, Writer().septets (0, 1).septets ((juce::uint32) count, 2).bytes));
    for (int i = first; i < first + count; ++i)
        series.push_back (cabNameReply (i));
    series.push_back (frame (multiEnd, {}));
    return series;
}

std::vector<juce::MidiMessage> SimulatedXJ5::paramDump (int effectId) const
{
    std::vector<juce::MidiMessage> series;
    series.push_back (frame (multiStart, Writer().septets (0, 1).septets (paramsPerBlock, 2).bytes));
    for (int param = 0; param < paramsPerBlock; ++param)
    {
        // An item has the layout of the parameter reply under the dump's own opcode.
        const auto reply = paramReply (effectId, param);
        // Cuts off the six header bytes in front and the checksum and F7 behind; frame then adds
        // them anew, with the checksum that belongs to the other opcode.
        std::vector<juce::uint8> payload (reply.getRawData() + 6, reply.getRawData() + reply.getRawDataSize() - 2);
        series.push_back (frame (Op::paramDump, payload));
    }
    series.push_back (frame (multiEnd, {}));
    return series;
}

std::vector<juce::MidiMessage> SimulatedXJ5::modifierDump (int effectId) const
{
    // The items are collected first because the start message has to carry their number. A block
    // without modifiers gets a start with 0 and an end.
    std::vector<juce::MidiMessage> items;
    for (const auto& modifier : m_modifiers)
    {
        if (modifier.effectId != effectId || modifier.settings[0] == 0)
            continue;

        Writer item;
        item.septets (modifier.effectId, 2).septets ((juce::uint32) modifier.settings.size(), 1);
        for (auto value : modifier.settings)
            item.septets (value, 3);
        items.push_back (frame (Op::modifier, item.bytes));
    }

    std::vector<juce::MidiMessage> series;
    series.push_back (frame (multiStart, Writer().septets (0, 1).septets ((juce::uint32) items.size(), 2).bytes));
    series.insert (series.end(), items.begin(), items.end());
    series.push_back (frame (multiEnd, {}));
    return series;
}

std::vector<juce::MidiMessage> SimulatedXJ5::blockStates() const
{
    // The states message carries no checksum byte: header, 5-septet words, F7.
    juce::MemoryBlock bytes;
    // Written byte by byte, as frame would add the checksum this message does not have.
    const juce::uint8 header[] = { 0xF0, maker[0], maker[1], maker[2], model, queryStates };
    bytes.append (header, sizeof (header));
    for (const auto& cell : m_grid)
    {
        // Empty cells and shunts (300 to 335) have no state to report. The others follow in cell
        // order, so column by column.
        if (cell.effectId == 0 || (cell.effectId >= 300 && cell.effectId <= 335))
            continue;

        const auto bypass = m_parameters.find ({ cell.effectId, 255 });
        const auto y = m_ySet.find (cell.effectId);
        // Must give the same word as blockState, which tests compare against.
        const auto word = (m_carriedStateBits | cell.effectId)
                          | (bypass == m_parameters.end() || bypass->second == 0 ? 1u << 24 : 0u)
                          | (y == m_ySet.end() || ! y->second ? 1u << 25 : 0u);
        const auto septets = Writer().septets (word, 5).bytes;
        bytes.append (septets.data(), septets.size());
    }
    const juce::uint8 end = 0xF7;
    bytes.append (&end, 1);

    // The current scene follows as a second message, so the answer to a state query consists of
    // two frames.
    return { juce::MidiMessage (bytes.getData(), (int) bytes.getSize()),
             frame (setScene, Writer().septets ((juce::uint32) m_scene, 1).bytes) };
}

juce::MidiMessage SimulatedXJ5::modifierInfo (int modifierId) const
{
    const auto& modifier = m_modifiers[(size_t) (modifierId - 100)];
    // A free modifier is reported too, with source, block and parameter as it holds them.
    return frame (getModifierInfo, Writer()
                                       .septets ((juce::uint32) modifierId, 2)
                                       .septets (modifier.settings[0], 2)
                                       .septets (modifier.effectId, 2)
                                       .septets (modifier.paramId, 2)
                                       .bytes);
}

juce::MidiMessage SimulatedXJ5::modifierSetting (int modifierId, int setting) const
{
    const auto& modifier = m_modifiers[(size_t) (modifierId - 100)];
    // Not range-checked: the callers have made sure that the setting is 0 to 14.
    const auto value = modifier.settings[(size_t) setting];
    return frame (modifierSet, Writer()
                                   .septets (modifier.effectId, 2)
                                   .septets (modifier.paramId, 2)
                                   .septets ((juce::uint32) setting, 2)
                                   .septets (value, 3)
                                   .zeroText (juce::String (value))
                                   .bytes);
}

juce::MidiMessage SimulatedXJ5::graph (juce::uint8 opcode, int number) const
{
    Writer samples;
    // The samples form a line from -64 to 63 times number + 1, kept to 14 bits in two's
    // complement: the first sample of graph 0 is -64, sent as 0x3FC0. The slope tells one graph
    // from another.
    for (int i = 0; i < 128; ++i)
        samples.septets ((juce::uint32) ((i - 64) * (number + 1)) & 0x3FFF, 2);
    // Answered under the request's own opcode, graph 0 of the numbered request included.
    return frame (opcode, samples.bytes);
}

// The assigned modifier of the target (a parameter of -1 matches any), or with an effect of -1 the
// first free one; -1 when there is none.
int SimulatedXJ5::findModifier (int effectId, int paramId) const
{
    for (size_t i = 0; i < m_modifiers.size(); ++i)
    {
        const auto& m = m_modifiers[i];
        // A source of 0 means free, whatever block and parameter the entry still names, so such an
        // entry never matches a real target. The lowest matching index wins.
        const bool match = effectId < 0
                               ? m.settings[0] == 0
                               : m.settings[0] != 0 && m.effectId == effectId && (paramId < 0 || m.paramId == paramId);
        if (match)
            return 100 + (int) i;
    }

    return -1;
}

std::vector<juce::MidiMessage> SimulatedXJ5::answerModifier (juce::uint8 opcode, const juce::MidiMessage& request)
{
    switch (opcode)
    {
        case getModifierInfo:
        {
            // Id 127 asks for all modifiers at once and is tested before the range, in which it
            // need not lie.
            const int id = field (request, 6, 2);
            if (id == 127)
            {
                std::vector<juce::MidiMessage> all;
                for (int i = 0; i < modifierCount; ++i)
                    all.push_back (modifierInfo (100 + i));
                return all;
            }
            return id >= 100 && id < 100 + modifierCount ? std::vector<juce::MidiMessage> { modifierInfo (id) }
                                                         : std::vector<juce::MidiMessage> { status (opcode, 1) };
        }

        case modifierSet:
        case setModParamDirect:
        {
            // Action 0 in byte 15 is a pure read. It is answered before anything below can attach
            // a modifier.
            if (opcode == modifierSet && field (request, 15, 1) == 0)
                return { modifierQueryReply (request) };

            const int effectId = field (request, 6, 2), paramId = field (request, 8, 2),
                      setting = field (request, 10, 2);
            int value;
            if (opcode == modifierSet)
            {
                value = field (request, 12, 3);

                // A step moves the setting the modifier holds by one: 3 and 5 up, 4 and 6 down.
                if (const int action = field (request, 15, 1); action >= 3 && action <= 6)
                {
                    // The step needs a modifier that exists already, and both bounds are tested
                    // before settings is indexed. The result is clamped: up from 500 gives 501, up
                    // from 65534 stays there.
                    const int held = findModifier (effectId, paramId);
                    if (held < 0 || setting < 0 || setting >= 15)
                        return { status (opcode, 1) };
                    const int current = m_modifiers[(size_t) (held - 100)].settings[(size_t) setting];
                    value = juce::jlimit (0, 65534, current + (action % 2 == 1 ? 1 : -1));
                }
            }
            else
            {
                // The value comes as the bits of a float from 0 to 1 in five septets: 0.5 becomes
                // 32767. Anything outside is clamped, so the cast to 16 bits below loses nothing.
                const auto bits = (juce::uint32) field (request, 12, 5);
                float fraction;
                std::memcpy (&fraction, &bits, sizeof (fraction));
                value = juce::jlimit (0, 65534, juce::roundToInt (fraction * 65534.0f));
            }

            if (setting < 0 || setting >= 15)
                return { status (opcode, 1) };

            // A target without a modifier gets a free one only when its source is set to something
            // other than 0. Any other setting on such a target is refused, as it is when no
            // modifier is free.
            int id = findModifier (effectId, paramId);
            if (id < 0 && setting == 0 && value != 0)
                id = findModifier (-1, -1);
            if (id < 0)
                return { status (opcode, 1) };

            auto& modifier = m_modifiers[(size_t) (id - 100)];
            modifier.effectId = (juce::uint16) effectId;
            modifier.paramId = (juce::uint16) paramId;
            modifier.settings[(size_t) setting] = (juce::uint16) value;
            // Built before the entry may be cleared, so that the reply to a detach still names its
            // block and parameter. Source 0 then wipes the whole entry, which makes it free again.
            const auto reply = modifierSetting (id, setting);
            if (setting == 0 && value == 0)
                modifier = {};
            return { reply };
        }

        case Op::modifier:
        {
            const int effectId = field (request, 6, 2), count = field (request, 8, 1);
            // The settings array has 15 entries, so a larger count would write past it.
            if (count > 15)
                return { status (opcode, 1) };

            // The record names no parameter: it goes to the block's first modifier, or a free one.
            int id = findModifier (effectId, -1);
            if (id < 0)
                id = findModifier (-1, -1);
            if (id < 0)
                return { status (opcode, 1) };

            auto& modifier = m_modifiers[(size_t) (id - 100)];
            modifier.effectId = (juce::uint16) effectId;
            // Each setting takes three bytes from byte 9 on: setting 2 is read from byte 15.
            for (int i = 0; i < count; ++i)
                modifier.settings[(size_t) i] = (juce::uint16) field (request, 9 + 3 * i, 3);
            return { status (opcode, 0) };
        }

        case Op::modifierDump: return modifierDump (field (request, 6, 2));

        case broadcastModifier:
        {
            // The lock is already held when a request is answered; entering it again on the same
            // thread does no harm.
            const juce::ScopedLock sl (m_lock);
            // Byte 6 is the switch and byte 7 the index, which is ignored when switching off.
            m_broadcastModifier = field (request, 6, 1) != 0 ? field (request, 7, 1) : -1;
            return { status (opcode, 0) };
        }

        default: return {};
    }
}

std::vector<juce::MidiMessage> SimulatedXJ5::answerGrid (juce::uint8 opcode, const juce::MidiMessage& request)
{
    switch (opcode)
    {
        case placeEffect:
        {
            const int effectId = field (request, 6, 2), cell = field (request, 8, 1);
            if (cell >= gridCells)
                return { status (opcode, 5) };

            // Blocks and shunts take a cell; the blocks without one (input gate, output, controllers) and
            // anything else are refused as not routable, and the cell keeps what it held.
            const bool shunt = effectId >= 300 && effectId <= 335;
            // Numbers 100 to 205 with 139 to 141 left out, the blocks that have no cell of their
            // own.
            const bool cellBlock = effectId >= 100 && effectId <= 205 && (effectId < 139 || effectId > 141);
            if (effectId != 0 && ! shunt && ! cellBlock)
                return { status (opcode, notRoutable) };

            // Read before the grid changes: a block that takes over a cell inherits the cables
            // coming into it, while placing 0 removes them along with the block.
            const auto connections = effectId == 0 ? (juce::uint16) 0 : m_grid[(size_t) cell].connections;
            vacateOtherCells (effectId, cell);
            m_grid[(size_t) cell] = { (juce::uint16) effectId, connections };
            return { status (opcode, 0) };
        }

        case connectEffect:
        {
            const int from = field (request, 6, 1), to = field (request, 7, 1), connect = field (request, 8, 1);
            // A cable runs only from a column to the next one: from cell 5, in column 1, it can
            // reach cells 8 to 11.
            if (from >= gridCells || to >= gridCells || to / 4 != from / 4 + 1)
                return { status (opcode, 2) };

            auto& flags = m_grid[(size_t) to].connections;
            // The receiving cell stores the source row as a bit: connecting cell 5 (row 1) to cell
            // 8 sets bit 1, value 2, in cell 8. Disconnecting clears that bit and leaves cables
            // from other rows alone.
            const auto bit = (juce::uint16) (1u << (from % 4));
            flags = (juce::uint16) (connect != 0 ? (flags | bit) : (flags & ~bit));
            return { status (opcode, 0) };
        }

        case moveEffect:
        {
            const int direction = field (request, 6, 1), distance = field (request, 7, 1), cell = field (request, 8, 1);
            // Directions 0 and 1 go to a lower and a higher column, 2 and 3 to a lower and a
            // higher row. Cell 5 is row 1, column 1; moved by one in direction 1 it reaches 1 + 4
            // * 2 = 9.
            const int row = cell % 4, column = cell / 4;
            const int toRow = row + (direction == 2 ? -distance : direction == 3 ? distance : 0);
            const int toColumn = column + (direction == 0 ? -distance : direction == 1 ? distance : 0);
            if (cell >= gridCells || toRow < 0 || toRow > 3 || toColumn < 0 || toColumn > 11)
                return { status (opcode, 3) };

            const int target = toRow + 4 * toColumn;
            // The two cells trade places with their connection masks included, so nothing in the
            // target is lost.
            std::swap (m_grid[(size_t) cell], m_grid[(size_t) target]);
            return { status (opcode, 0) };
        }

        case xy:
        {
            const int effectId = field (request, 6, 2);
            // 1 selects the Y set and any other value the X set; the reply reports the resulting
            // state.
            m_ySet[effectId] = field (request, 8, 1) == 1;
            const auto state = m_ySet[effectId] ? 1u : 0u;
            return { frame (xy, Writer().septets ((juce::uint32) effectId, 2).septets (state, 1).bytes) };
        }

        case queryStates: return blockStates();

        case setScene:
        {
            const int scene = field (request, 6, 1);
            const auto reply =
                frame (setScene, Writer().septets ((juce::uint32) (scene == 127 ? m_scene : scene), 1).bytes);
            // Scene 127 is a query: it answers with the current scene, changes nothing and sends
            // no resync. It has to be tested before the range check, which would refuse it.
            if (scene == 127)
                return { reply };
            if (scene > 7)
                return { status (opcode, 1) };

            // A scene change comes with a resynchronisation notice, as on the device; it may go out first.
            m_scene = scene;
            if (m_resyncFirst)
                return { frame (resync, {}), reply };
            return { reply, frame (resync, {}) };
        }

        case getGraph: return { graph (getGraph, 0) };

        case getGraphN: return { graph (getGraphN, field (request, 6, 1)) };

        case setDefaults:
        {
            const int effectId = field (request, 6, 2);
            // Removing an entry makes the parameter read 0. Parameter 255, the bypass, is spared,
            // so a reset block stays on or off as it was. erase hands back the next entry, which
            // is why the loop header does not advance.
            for (auto it = m_parameters.begin(); it != m_parameters.end();)
                it = it->first.first == effectId && it->first.second != 255 ? m_parameters.erase (it) : std::next (it);
            return { status (opcode, 0) };
        }

        case editEffect: return { status (opcode, 0) };

        default: return {};
    }
}

std::vector<juce::MidiMessage> SimulatedXJ5::answer (const juce::MidiMessage& request)
{
    const auto* data = request.getRawData();
    // Eight bytes is the shortest whole frame: F0, three maker bytes, model, opcode, checksum and
    // F7. The size is tested before the header bytes are compared. An empty result means silence,
    // and a request met with silence uses up no fault.
    const int size = request.getRawDataSize();

    // The device hears only whole frames of its maker, with a right checksum, for its own model.
    if (! request.isSysEx() || size < 8 || std::memcmp (data + 1, maker, 3) != 0
        || ! SysexTest::hasRightChecksum (request))
        return {};

    const juce::uint8 opcode = data[5];
    if (data[4] != model && ! (opcode == whoAmI && data[4] == anyModel))
        return {};

    switch (opcode)
    {
        case whoAmI: return { status (whoAmI, 0) };

        case queryVersion:
            return { frame (queryVersion, Writer()
                                              .septets ((juce::uint32) m_firmwareMajor, 1)
                                              .septets ((juce::uint32) m_firmwareMinor, 1)
                                              .septets (1, 1)
                                              .septets (0, 1)
                                              .septets (0, 1)
                                              .septets (0, 1)
                                              .bytes) };

        case getSysInfo:
            return { frame (getSysInfo,
                            Writer().septets (1, 2).septets (100, 2).septets (512, 2).septets (4, 2).bytes) };

        case patchNum: return { patchNumMessage() };

        case queryName: return { frame (queryName, Writer().name (m_editName).bytes) };

        case queryNameByNum:
        {
            // Patch 127 asks for a whole bank and 127 in both for all presets: bank 2 with patch
            // 127 gives presets 256 to 383. The loop stops at presetCount, so a bank that reaches
            // past the end comes back shorter.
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
            // The payload is the frame less eight bytes of header and trailer, and at most 32 of
            // it are read. Padding spaces are trimmed, and only the edit buffer is renamed until a
            // save.
            m_editName = juce::String::fromUTF8 (name, juce::jmin (32, size - 8)).trimEnd();
            return { status (opcode, 0) };
        }

        case getMidiChannel: return { frame (getMidiChannel, { 0 }) };

        case cpuLoad: return { frame (cpuLoad, { 37 }) };

        case getFlags: return { frame (getFlags, { 0x01 }) };

        case bpm: return { frame (bpm, Writer().septets (120, 2).bytes) };

        case savePatch:
        {
            const int number = field (request, 6, 1) * 128 + field (request, 7, 1);
            // The slot takes over the edit buffer's name here and its values and parameters in
            // storeEditBuffer.
            if (number < presetCount)
                m_names[(size_t) number] = m_editName;
            storeEditBuffer (number);
            return { status (opcode, 0) };
        }

        case recallPatch:
        {
            const int number = field (request, 6, 1) * 128 + field (request, 7, 1);
            // Has to come before loadSlot, which indexes the names without a check. A recall that
            // succeeds gives two messages, an acknowledgement and the preset number, so the
            // lastHeld fault holds back the number.
            if (number >= presetCount)
                return { status (opcode, 1) };

            loadSlot (number);
            return { status (opcode, 0), patchNumMessage() };
        }

        case mute:
        case editorDisconnect: return { status (opcode, 0) };

        case paramSet:
        {
            const int effectId = field (request, 6, 2), paramId = field (request, 8, 2);
            const auto value = (juce::uint16) field (request, 10, 3);
            // This creates an entry of 0 even for a mere query; editContent leaves such entries
            // out so that reading does not look like a change.
            auto& stored = m_parameters[{ effectId, paramId }];

            // Byte 13 tells what to do with the value: 1 stores it, 2 sets 0, 3 and 5 go up by
            // one, 4 and 6 down by one, and anything else only reads. The sums are done in int and
            // clamped before the cast, so 0 less 1 stays 0 and does not wrap to 65535.
            switch (field (request, 13, 1))
            {
                case 1: stored = value; break;
                case 2: stored = 0; break;
                case 3:
                case 5: stored = (juce::uint16) juce::jmin (65534, stored + 1); break;
                case 4:
                case 6: stored = (juce::uint16) juce::jmax (0, stored - 1); break;
                default: break;
            }
            return { paramReply (effectId, paramId) };
        }

        case setParamDirect:
        {
            const int effectId = field (request, 6, 2), paramId = field (request, 8, 2);
            // As in setModParamDirect the value is a float sent as bits: 1.0 becomes 65534, and
            // larger numbers are clamped to the same.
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
            // Each cell takes four septets, block and connection mask, and empty cells are sent
            // too, so the position in the payload gives the cell.
            for (const auto& cell : m_grid)
                grid.septets (cell.effectId, 2).septets (cell.connections, 2);
            return { frame (getGrid, grid.bytes) };
        }

        case getAllParams: return blockRead (field (request, 6, 2));

        case patchDump: return presetDump (field (request, 6, 1), field (request, 7, 1));

        case cabDump: return cabinetDump (field (request, 6, 1) * 128 + field (request, 7, 1));

        case patchPlusCab:
        {
            const int bank = field (request, 6, 1), patch = field (request, 7, 1);
            auto preset = presetDump (bank, patch);
            // An unknown preset has no dump, so the request is refused before a header promises
            // one.
            if (preset.empty())
                return { status (opcode, 1) };

            // One cabinet stream follows the preset: flag bit 0.
            std::vector<juce::MidiMessage> series { frame (patchPlusCab, { 0x01, 0x00 }) };
            series.insert (series.end(), preset.begin(), preset.end());
            // The cabinet follows from the preset number alone, so a test can work out which user
            // cabinet to expect.
            const auto cabinet = cabinetDump (factoryCabs + (bank * 128 + patch) % userCabs);
            series.insert (series.end(), cabinet.begin(), cabinet.end());
            return series;
        }

        case cabName:
        {
            const int number = field (request, 6, 2);
            if (number == allCabs)
                return cabNameSeries (0, factoryCabs + userCabs);
            if (number == factoryList)
                return cabNameSeries (0, factoryCabs);
            if (number == userList)
                return cabNameSeries (factoryCabs, userCabs);
            // Scratch cabinets can be asked for one by one, but they are in none of the three
            // lists above.
            if (number >= factoryCabs + userCabs + scratchCabs)
                return { status (opcode, 1) };
            return { cabNameReply (number) };
        }

        case deleteCabir:
        {
            const int number = field (request, 6, 2);
            // Only the user range can be deleted; factory and scratch cabinets are refused.
            if (number < factoryCabs || number >= factoryCabs + userCabs)
                return { status (opcode, 1) };
            m_deletedCabs[number] = true;
            // The uploaded words must go too, or cabNameReply would still take a name from their
            // header.
            m_uploadedCabs.erase (number - factoryCabs);
            return { status (opcode, 0) };
        }

        case Op::paramDump: return paramDump (field (request, 6, 2));

        case getParamInfo:
        {
            const int paramId = field (request, 8, 2);
            return { frame (getParamInfo, Writer()
                                              .septets ((juce::uint32) paramId, 5)
                                              .floatBits (0.0f)
                                              .floatBits (10.0f)
                                              .floatBits (1.0f)
                                              .floatBits (0.5f)
                                              .bytes) };
        }

        case getParamStrings: return { frame (getParamStrings, Writer().zeroText ("Mono").zeroText ("Stereo").bytes) };

        case getConfig:
        {
            const int id = field (request, 6, 2);
            return { frame (getConfig, Writer()
                                           .septets ((juce::uint32) id, 2)
                                           .septets (id == displayOffsetConfig ? (juce::uint32) displayOffset : 0u, 3)
                                           .bytes) };
        }

        case getPosition: return { frame (getPosition, { 42 }) };

        // The looper-state switch: on answers with the current state, off with an acknowledgement.
        case looperState:
            m_looperStream = field (request, 6, 1) != 0;
            if (! m_looperStream)
                return { status (opcode, 0) };
            return { frame (
                looperState,
                Writer().septets ((juce::uint32) m_looperBits, 1).septets ((juce::uint32) m_looperValue, 1).bytes) };

        // The knob broadcast list: count, then the parameters; acknowledged.
        case broadcastKnob:
        {
            // A new list replaces the old one, and a count of 0 empties it.
            m_knobList.clear();
            const int count = field (request, 6, 1);
            // Both bytes of an id must lie before the checksum, so a count larger than the ids
            // really sent reads no further than the payload.
            for (int i = 0; i < count && 7 + 2 * i + 1 < request.getRawDataSize() - 2; ++i)
                m_knobList.push_back (field (request, 7 + 2 * i, 2));
            return { status (opcode, 0) };
        }

        case layoutSet:
        case fsGrid: return answerTables (opcode, request);

        case getModifierInfo:
        case modifierSet:
        case setModParamDirect:
        case Op::modifier:
        case Op::modifierDump:
        case broadcastModifier: return answerModifier (opcode, request);

        case placeEffect:
        case connectEffect:
        case moveEffect:
        case xy:
        case queryStates:
        case setScene:
        case getGraph:
        case getGraphN:
        case setDefaults:
        case editEffect: return answerGrid (opcode, request);

        // Every message of an uploaded stream is acknowledged on its own.
        case effectStart:
        case effectData:
        case effectEnd:
        case patchStart:
        case patchData:
        case patchEnd:
        case cabirStart:
        case cabirData:
        case cabirEnd: return answerUpload (opcode, request);

        default: return {};
    }
}

//==============================================================================
// Uploads
namespace
{
    // Values 2 to 33 of a preset hold its name, one character each.
    void writeName (std::vector<juce::uint32>& values, const juce::String& name)
    {
        // Stops at the end of a short list, so a preset of fewer than 34 values gets only the part
        // of the name that fits.
        for (int i = 0; i < 32 && 2 + i < (int) values.size(); ++i)
            values[(size_t) (2 + i)] = i < name.length() ? (juce::uint32) (name[i] & 0x7F) : (juce::uint32) ' ';
    }

    juce::String readName (const std::vector<juce::uint32>& values)
    {
        juce::String name;
        // The reverse of writeName: the padding spaces are trimmed from the end, so a name written
        // and read back is the same up to 32 characters, unless it ended in spaces itself.
        for (size_t i = 2; i < 34 && i < values.size(); ++i)
            name += juce::String::charToString ((juce::juce_wchar) (values[i] & 0x7F));
        return name.trimEnd();
    }

    juce::MemoryBlock join (const std::vector<juce::MidiMessage>& messages)
    {
        juce::MemoryBlock out;
        for (const auto& message : messages)
            out.append (message.getRawData(), (size_t) message.getRawDataSize());
        return out;
    }
} // namespace

std::vector<juce::MidiMessage>
SimulatedXJ5::presetSeries (int bank, int patch, const std::vector<juce::uint32>& values, juce::uint8 modelByte)
{
    std::vector<juce::MidiMessage> stream;
    stream.push_back (frame (patchStart,
                             Writer()
                                 .septets ((juce::uint32) bank, 1)
                                 .septets ((juce::uint32) patch, 1)
                                 .septets ((juce::uint32) values.size(), 2)
                                 .bytes,
                             modelByte));

    // Each full message carries 64 values of three septets. modelByte goes to the start, data and
    // end frames alike, so that a stream for another model is consistent throughout.
    const auto checksum = appendDataMessages (stream, patchData, values, 64, 3, modelByte);
    stream.push_back (frame (patchEnd, Writer().septets (checksum, 3).bytes, modelByte));
    return stream;
}

std::vector<juce::MidiMessage> SimulatedXJ5::cabinetSeries (int cabinet, const std::vector<juce::uint32>& words)
{
    std::vector<juce::MidiMessage> stream;
    // The number goes out as two separate septets, high one first, as banks and patches do;
    // Writer's own two-septet fields put the low one first.
    stream.push_back (frame (cabirStart, Writer()
                                             .septets ((juce::uint32) cabinet >> 7, 1)
                                             .septets ((juce::uint32) cabinet & 0x7F, 1)
                                             .septets ((juce::uint32) words.size(), 2)
                                             .bytes));

    // Words use all 32 bits, so each needs five septets, and 32 go in a message: the 2048 words of
    // a cabinet make 64 data messages. The XOR is sent in five septets for the same reason.
    const auto checksum = appendDataMessages (stream, cabirData, words, 32, 5);
    stream.push_back (frame (cabirEnd, Writer().septets (checksum, 5).bytes));
    return stream;
}

std::vector<juce::MidiMessage> SimulatedXJ5::blockSeries (int effectId, const std::vector<juce::uint32>& values)
{
    // Data messages carry at most 64 values each: a count that is a multiple of 64 needs no
    // partly filled message, and no values need none at all.
    std::vector<juce::MidiMessage> series;
    series.push_back (frame (
        effectStart,
        Writer().septets ((juce::uint32) effectId, 2).septets ((juce::uint32) values.size(), 2).septets (0, 1).bytes));

    // The XOR that comes back is not used, as the end message of a block has no payload.
    appendDataMessages (series, effectData, values, 64, 3);

    series.push_back (frame (effectEnd, {}));
    return series;
}

juce::MemoryBlock
SimulatedXJ5::presetStream (int bank, int patch, const std::vector<juce::uint32>& values, juce::uint8 modelByte)
{
    return join (presetSeries (bank, patch, values, modelByte));
}

juce::MemoryBlock SimulatedXJ5::cabinetStream (int cabinet, const std::vector<juce::uint32>& words)
{
    return join (cabinetSeries (cabinet, words));
}

juce::MemoryBlock SimulatedXJ5::blockStream (int effectId, const std::vector<juce::uint32>& values)
{
    return join (blockSeries (effectId, values));
}

std::vector<juce::uint32> SimulatedXJ5::presetData (int presetNumber) const
{
    const juce::ScopedLock sl (m_lock);
    return storedPreset (presetNumber);
}

std::vector<juce::uint32> SimulatedXJ5::editBufferData() const
{
    const juce::ScopedLock sl (m_lock);
    return storedPreset (-1);
}

std::vector<juce::uint32> SimulatedXJ5::blockData (int effectId) const
{
    const juce::ScopedLock sl (m_lock);
    const auto found = m_blockValues.find (effectId);
    // The default must be the one blockRead uses, or tests would expect something other than what
    // the program was sent.
    return found != m_blockValues.end() ? found->second : std::vector<juce::uint32> (70, 1000);
}

std::vector<juce::uint32> SimulatedXJ5::uploadedCabinet (int slot) const
{
    const juce::ScopedLock sl (m_lock);
    // The slot counts from 0 within the user cabinets. An empty list means that no upload has
    // reached it or that it was deleted since.
    const auto found = m_uploadedCabs.find (slot);
    return found != m_uploadedCabs.end() ? found->second : std::vector<juce::uint32>();
}

void SimulatedXJ5::injectUploadFault (Fault fault, int index, juce::uint8 statusCode)
{
    const juce::ScopedLock sl (m_lock);
    // The index counts upload messages from now on, start, data and end alike, so 0 is the next
    // one. There is one such fault at a time: a second call replaces the first.
    m_uploadFaultIn = index;
    m_uploadFault = fault;
    m_uploadFaultStatus = statusCode;
}

std::vector<juce::uint32> SimulatedXJ5::storedPreset (int presetNumber) const
{
    const auto found = m_presetData.find (presetNumber);
    if (presetNumber < 0)
    {
        auto values = found != m_presetData.end() ? found->second : presetValues (m_preset, m_editName);
        // A rename changes m_editName alone, so the name is written over the values each time they
        // are read; otherwise a saved or dumped edit buffer would carry the old one.
        writeName (values, m_editName);
        return values;
    }

    return found != m_presetData.end() ? found->second : presetValues (presetNumber, m_names[(size_t) presetNumber]);
}

void SimulatedXJ5::storeEditBuffer (int presetNumber)
{
    if (presetNumber < 0 || presetNumber >= presetCount)
        return;

    // The edit buffer is read with its current name in it. The parameters are kept beside the
    // values so that loadSlot can bring them back on a recall.
    m_presetData[presetNumber] = storedPreset (-1);
    m_slotParameters[presetNumber] = m_parameters;
}

std::vector<juce::uint32>& SimulatedXJ5::uploadTarget()
{
    switch (m_upload.kind)
    {
        case patchStart:
            // A preset upload starts from what the target holds, so a stream that breaks off
            // leaves the remaining values as they were. The right side is evaluated before the new
            // entry exists, as C++17 guarantees, so storedPreset does not find an empty one.
            if (m_presetData.count (m_upload.target) == 0)
                m_presetData[m_upload.target] = storedPreset (m_upload.target);
            return m_presetData[m_upload.target];
        case cabirStart: return m_uploadedCabs[m_upload.target];
        default: return m_blockValues[m_upload.target];
    }
}

std::vector<juce::MidiMessage> SimulatedXJ5::answerUpload (juce::uint8 opcode, const juce::MidiMessage& request)
{
    // An index of 2 counts down over two messages and strikes the third; the value is then -1,
    // which switches the countdown off. m_strike is set before chooseStrike runs, so this fault
    // goes ahead of the other armed ones.
    if (m_uploadFaultIn >= 0 && m_uploadFaultIn-- == 0)
        m_strike = Armed { m_uploadFault, m_uploadFaultStatus, -1, 0, -1 };

    switch (opcode)
    {
        case patchStart:
        {
            const int bank = field (request, 6, 1), patch = field (request, 7, 1);
            // Starts over at position 0, also when an earlier stream was never ended. The target's
            // content changes only with the first data message.
            m_upload = { patchStart, bank == 127 && patch == 127 ? -1 : bank * 128 + patch, 0 };
            break;
        }

        case cabirStart:
        {
            m_upload = { cabirStart, field (request, 6, 1) * 128 + field (request, 7, 1), 0 };
            // Sized to the announced count and filled with zeros, so words that never arrive read
            // as 0. The slot also stops counting as deleted as soon as the upload starts.
            m_uploadedCabs[m_upload.target].assign ((size_t) field (request, 8, 2), 0);
            m_deletedCabs.erase (factoryCabs + m_upload.target);
            break;
        }

        case effectStart:
        {
            m_upload = { effectStart, field (request, 6, 2), 0 };
            m_blockValues[m_upload.target].assign ((size_t) field (request, 8, 2), 0);
            break;
        }

        case patchData:
        case cabirData:
        case effectData:
        {
            // Data without a start before it, or after the end, has no target and is refused.
            if (m_upload.kind == 0)
                return { status (opcode, 1) };
            // Still acknowledged below, so the program is not told that its data went nowhere.
            if (m_upload.loadedOver)
                break;

            const int septets = opcode == cabirData ? 5 : 3;
            auto& target = uploadTarget();
            const int count = field (request, 6, 2);
            // next runs on across messages, so the second message of a preset stream starts at
            // value 64. Values follow the two-byte count from byte 8 on. Those beyond the target's
            // size are counted but dropped.
            for (int i = 0; i < count; ++i, ++m_upload.next)
                if (m_upload.next < target.size())
                    target[m_upload.next] = SysexTest::septetField (request, 8 + septets * i, septets);
            break;
        }

        default:
        {
            // The end: an edit-buffer preset takes the name it carries and is confirmed. A preset loaded since the
            // stream began (the panel's) took the stream's data away: the edit buffer keeps that preset and its name.
            const auto upload = std::exchange (m_upload, {});
            // Clearing m_upload first means that any data sent after the end is refused. Only a
            // stream into the edit buffer is followed by the preset number; slots, cabinets and
            // blocks get the acknowledgement alone.
            if (upload.kind == patchStart && upload.target < 0)
            {
                if (const auto streamed = m_presetData.find (-1); ! upload.loadedOver && streamed != m_presetData.end())
                    m_editName = readName (streamed->second);
                return { status (opcode, 0), patchNumMessage() };
            }
            break;
        }
    }

    return { status (opcode, 0) };
}

void SimulatedXJ5::setParameter (int effectId, int paramId, juce::uint16 value)
{
    const juce::ScopedLock sl (m_lock);
    // Written to the edit buffer and to the stored set, so that recalling a slot that was never
    // saved brings the value back after the program has changed it.
    m_parameters[{ effectId, paramId }] = value;
    m_storedParameters[{ effectId, paramId }] = value;
}

namespace
{
    // Where the values of scene s live: {block, first parameter}, the parameter being first + s.
    constexpr std::pair<int, int> sceneValueParams[] = { { 140, 8 },  { 136, 8 },  { 141, 74 },
                                                         { 141, 82 }, { 141, 92 }, { 141, 100 } };
} // namespace

void SimulatedXJ5::setSceneValues (int scene, const SceneValues& values)
{
    // Scene 3 of the first pair is block 140, parameter 11. Scenes 0 to 7 keep the ranges of block
    // 141 apart, as 74 + 7 = 81 ends just before 82. Each value takes the lock on its own, so a
    // request may be answered between two of them.
    for (size_t i = 0; i < values.size(); ++i)
        setParameter (sceneValueParams[i].first, sceneValueParams[i].second + scene, values[i]);
}

SimulatedXJ5::SceneValues SimulatedXJ5::sceneValues (int scene) const
{
    SceneValues values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = parameterValue (sceneValueParams[i].first, sceneValueParams[i].second + scene);
    return values;
}

//==============================================================================
// Footswitch and layout tables; blocks placed twice

// A block or shunt is in one cell at a time: placing it elsewhere moves it.
void SimulatedXJ5::vacateOtherCells (int effectId, int cell)
{
    // 0 stands for an empty cell, of which there may be many; without this return the loop would
    // wipe the connections of all the others.
    if (effectId == 0)
        return;

    // The whole cell is reset, so the cables into the old place go too.
    for (size_t offset = 0; offset < m_grid.size(); ++offset)
        if ((int) offset != cell && m_grid[offset].effectId == effectId)
            m_grid[offset] = {};
}

SimulatedXJ5::Footswitch SimulatedXJ5::footswitch (int slot) const
{
    const juce::ScopedLock sl (m_lock);
    return m_footswitches[(size_t) slot];
}

void SimulatedXJ5::setFootswitch (int slot, const Footswitch& footswitch)
{
    const juce::ScopedLock sl (m_lock);
    m_footswitches[(size_t) slot] = footswitch;
}

juce::uint16 SimulatedXJ5::layoutValue (int scene, int paramId) const
{
    const juce::ScopedLock sl (m_lock);
    // Identifiers 0 and 1 exist once per scene, all others once for the device under scene 0.
    // answerTables stores them by the same rule, so the two must change together.
    const auto found = m_layout.find ({ paramId <= 1 ? scene : 0, paramId });
    return found == m_layout.end() ? 0 : found->second;
}

juce::MidiMessage SimulatedXJ5::layoutReply (int scene, int paramId) const
{
    const auto found = m_layout.find ({ scene, paramId });
    const juce::uint32 value = found == m_layout.end() ? 0 : found->second;
    return frame (
        layoutSet,
        Writer().septets ((juce::uint32) scene, 1).septets ((juce::uint32) paramId, 2).septets (value, 2).bytes);
}

std::vector<juce::MidiMessage> SimulatedXJ5::answerTables (juce::uint8 opcode, const juce::MidiMessage& request)
{
    if (opcode == layoutSet)
    {
        // Byte 6 is the operation, 7 the scene, 8 and 9 the identifier, and 10 and 11 the value of
        // a set.
        const int operation = field (request, 6, 1), paramId = field (request, 8, 2);
        const int scene = paramId <= 1 ? field (request, 7, 1) : 0;

        // All settings: the two per-scene identifiers for each of the eight scenes.
        if (operation == 0 && paramId == 127)
        {
            // Sixteen replies: identifier 0 for scenes 0 to 7, then identifier 1 for the same
            // scenes.
            std::vector<juce::MidiMessage> all;
            for (int id = 0; id <= 1; ++id)
                for (int s = 0; s < 8; ++s)
                    all.push_back (layoutReply (s, id));
            return all;
        }

        if (scene > 7)
            return { status (opcode, 1) };
        // Only operation 1 writes; any other just reads. Either way the reply shows the value now
        // stored.
        if (operation == 1)
            m_layout[{ scene, paramId }] = (juce::uint16) field (request, 10, 2);
        return { layoutReply (scene, paramId) };
    }

    // Footswitch grid: a set replaces the slots it carries; either way the whole table comes back.
    const int operation = field (request, 6, 1), count = field (request, 7, 1);
    if (operation == 1)
    {
        // The expected size is six header bytes, operation and count, six bytes per slot, the
        // checksum and F7, so 10 + 6 * count. Both tests come before the first write, so a refused
        // set leaves the table whole.
        if (count > footswitchCount || request.getRawDataSize() < 10 + 6 * count)
            return { status (opcode, 1) };

        // Slots past the count keep their content.
        for (int i = 0; i < count; ++i)
            m_footswitches[(size_t) i] = { (juce::uint16) field (request, 8 + 6 * i, 2),
                                           (juce::uint16) field (request, 10 + 6 * i, 2),
                                           (juce::uint16) field (request, 12 + 6 * i, 2) };
    }

    Writer table;
    // The reply repeats the operation but gives the full number of slots, not the count of the
    // request.
    table.septets ((juce::uint32) operation, 1).septets (footswitchCount, 1);
    for (const auto& slot : m_footswitches)
        table.septets (slot.effectIdMode0, 2).septets (slot.effectIdMode1, 2).septets (slot.state, 2);
    return { frame (fsGrid, table.bytes) };
}

// A modifier query (operation 0) reads a setting and changes nothing; an unattached parameter reads 0.
juce::MidiMessage SimulatedXJ5::modifierQueryReply (const juce::MidiMessage& request) const
{
    const int effectId = field (request, 6, 2), paramId = field (request, 8, 2), setting = field (request, 10, 2);
    // The setting is tested before modifierSetting indexes with it. An unattached target or an
    // unknown setting falls through to a regular reply with value 0 and the text "0", not to a
    // refusal.
    const int id = findModifier (effectId, paramId);
    if (id >= 0 && setting >= 0 && setting < 15)
        return modifierSetting (id, setting);

    return frame (modifierSet, Writer()
                                   .septets ((juce::uint32) effectId, 2)
                                   .septets ((juce::uint32) paramId, 2)
                                   .septets ((juce::uint32) setting, 2)
                                   .septets (0, 3)
                                   .zeroText ("0")
                                   .bytes);
}
