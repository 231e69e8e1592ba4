#pragma once

#include "support/FakeClock.h"
#include "support/VirtualMidiPorts.h"

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

// A simulated XJ5 (model 8) behind a virtual MIDI device. It answers the program's requests with the
// replies and counts the device sends, sends the device's broadcasts on demand and injects faults.
// Its messages are framed with the test frame writer (SysexFrames.h) and its own field writer, and
// requests are read the same way: nothing of the codec under test is used.
//
// It answers on the thread that sends (the engine's), at once; broadcasts go out on the caller's thread.
class SimulatedXJ5 final : public VirtualMidiPorts::Peer
{
public:
    static constexpr juce::uint8 model = 8;
    static constexpr int presetCount = 512;
    static constexpr int gridCells = 48;
    static constexpr int factoryCabs = 100;
    static constexpr int userCabs = 512;
    static constexpr int scratchCabs = 4;
    static constexpr int modifierCount = 16;
    static constexpr int displayOffset = 3;

    // One-shot faults, applied to the answer of the next request the device answers. Each fault armed strikes a
    // request of its own: one a fault armed before has taken waits for its next request.
    enum class Fault
    {
        drop,            // no answer at all
        delay,           // the answer is held until releaseDelayed()
        badChecksum,     // the first reply carries a wrong checksum
        refuse,          // a STATUS_MSG with the given status code instead of the answer
        truncate,        // the reply series stops one message short
        foreignHeader,   // a copy of the first reply under another maker's header goes first
        broadcastInDump, // a preset-number broadcast in the middle of the reply series
        garbled,         // the first reply keeps its opcode but loses its payload
        unheard,         // the request is lost on its way: nothing carried out, nothing answered (still logged)
        lastHeld,        // the series' last message is held until releaseDelayed(): the device sends it a moment later
        slowLoad,        // a recall the device is slow to carry out: it loads the preset, and answers, only at
                         // releaseDelayed(), and answers what it hears meanwhile at once
    };

    struct GridCell
    {
        juce::uint16 effectId = 0;
        juce::uint16 connections = 0;

        bool operator== (const GridCell&) const = default;
    };

    // One of the 16 modifiers (identifiers 100-115): the parameter it drives and its 15 settings
    // (setting 0 is the controller source; 0 means unassigned).
    struct Modifier
    {
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;
        std::array<juce::uint16, 15> settings {};

        bool operator== (const Modifier&) const = default;
    };

    explicit SimulatedXJ5 (VirtualMidiPorts& ports, juce::String portName = "XJ5 MIDI");
    ~SimulatedXJ5() override;

    const juce::String& portName() const { return m_portName; }

    //==============================================================================
    // Faults and the port
    void injectFault (Fault fault, juce::uint8 statusCode = 0x05);
    // The same fault for the answer of the `index`-th request (0-based) the device answers from now on. Answers
    // the fault's number, which the record of what it strikes carries (Heard::faultId).
    int injectFaultAt (Fault fault, int index, juce::uint8 statusCode = 0x05);
    // The same fault for the answer of the `occurrence`-th request (0-based) of one opcode from now on.
    int injectFaultOn (Fault fault, juce::uint8 opcode, int occurrence = 0, juce::uint8 statusCode = 0x05);
    // Disarms a fault injected that no answer met yet.
    void clearFaults();
    void releaseDelayed();
    // Sends only the first `count` held messages; the rest stay held.
    void releaseDelayed (size_t count);
    bool holdsDelayed() const;
    // A held answer goes out before anything else the device sends, except the answer to the same request sent
    // again: the device answers in the order it heard the program, and announces its own changes after. A slow
    // recall's answer (Fault::slowLoad) waits for its time all the same.
    void keepAnswerOrder (bool keep) { m_keepOrder = keep; }
    void unplug();
    void plugIn();

    // Paces the answers as a slow link does: each reply message goes out `msPerMessage` after the one
    // before it, the first after the request. With a clock the wait advances it (tests); without one it
    // is real time on the answering thread (benchmarks). 0, the default, answers at once.
    void setReplyPacing (int msPerMessage, FakeClock* clock = nullptr);
    // The device's own reply time so far: the sum of the pacing delays.
    juce::int64 pacedMilliseconds() const { return m_pacedMs.load(); }

    //==============================================================================
    // Broadcasts
    void sendTuner (int note, int string, int deviation);
    void sendTempo();
    void sendPresetChange (int presetNumber);
    // A preset chosen on the device's own panel (or a footswitch): the edit buffer holds that slot's data and
    // name again, at scene 0, and the device announces the preset's number. (Grid and values are one set here,
    // whatever the preset.)
    void changePresetOnPanel (int presetNumber);
    // The device's own preset-number message for the preset it holds, which it changes nothing for.
    void announcePreset();
    // The resynchronisation notice of a scene change goes out before the change's answer instead of after it.
    void setResyncBeforeSceneAnswer (bool first) { m_resyncFirst = first; }
    void sendResync();
    void sendLooperState (int bits, int value);
    // A knob-position record: (parameter, position 0-127) pairs, as the device streams them while modifiers
    // move the parameters the program listed.
    void sendKnobPositions (const std::vector<std::pair<int, int>>& positions);
    // One position (0-127) of the modifier whose broadcast the program switched on.
    void sendModifierPosition (int position);
    // The modifier (0-15, identifier minus 100) whose position the program asked for; -1 while off.
    int broadcastModifierIndex() const;
    void sendToProgram (const juce::MidiMessage& message);

    //==============================================================================
    // State, for the test to set up and inspect
    int currentPreset() const;
    // The firmware version the device answers with (6.02 until set).
    void setFirmwareVersion (int major, int minor)
    {
        m_firmwareMajor = major;
        m_firmwareMinor = minor;
    }
    juce::String presetName (int presetNumber) const;
    juce::uint16 parameterValue (int effectId, int paramId) const;
    void setGridCell (int offset, GridCell cell);
    GridCell gridCell (int offset) const;
    int currentScene() const;
    // A scene chosen on the device's own panel: the program hears of it with the next block states.
    void selectSceneOnPanel (int scene);
    // Block state word as the device reports it: identifier, bit 24 engaged, bit 25 X set, and the bits
    // the device sets beside them (none unless a test asks for some).
    juce::uint32 blockState (int effectId) const;
    void setBlockStateCarriedBits (juce::uint32 bits)
    {
        const juce::ScopedLock sl (m_lock);
        m_carriedStateBits = bits;
    }
    Modifier modifier (int modifierId) const;
    juce::String cabinetName (int cabinet) const;
    // An empty slot, as a delete leaves one: the device names it with a blank.
    void emptyCabinet (int cabinet);
    juce::uint8 cabinetFormat (int cabinet) const;
    void setBlockValues (int effectId, std::vector<juce::uint32> values);
    // A value of the preset data: the edit buffer's, and every slot's that no save wrote. A recall loads the
    // values of the recalled slot into the edit buffer; the program's writes go into the edit buffer only.
    void setParameter (int effectId, int paramId, juce::uint16 value);
    // The six values each scene has of its own: output and loop levels, two scene controllers, two control
    // switches.
    using SceneValues = std::array<juce::uint16, 6>;
    void setSceneValues (int scene, const SceneValues& values);
    SceneValues sceneValues (int scene) const;
    void setModifier (int modifierId, const Modifier& modifier);
    void setPresetName (int presetNumber, const juce::String& name);
    // Forgets the edit buffer's content: grid, values, X/Y sides and modifiers.
    void clearEditContent();

    // Everything the edit buffer holds, to compare before and after: its name, stored data, grid, values,
    // X/Y sides, modifiers, block data and the scene it plays.
    struct EditContent
    {
        juce::String name;
        std::vector<juce::uint32> data;
        std::array<GridCell, gridCells> grid {};
        std::map<std::pair<int, int>, juce::uint16> parameters;
        std::map<int, bool> ySet;
        std::array<Modifier, modifierCount> modifiers {};
        std::map<int, std::vector<juce::uint32>> blockValues;
        int scene = 0;

        bool operator== (const EditContent&) const = default;
    };
    EditContent editContent() const;

    // Footswitch and layout tables: the eight footswitch slots, and the layout settings by scene and
    // identifier (identifiers 0 and 1 hold one value per scene, others are stored under scene 0).
    struct Footswitch
    {
        juce::uint16 effectIdMode0 = 0;
        juce::uint16 effectIdMode1 = 0;
        juce::uint16 state = 0;
    };
    static constexpr int footswitchCount = 8;
    Footswitch footswitch (int slot) const;
    void setFootswitch (int slot, const Footswitch& footswitch);
    juce::uint16 layoutValue (int scene, int paramId) const;
    std::vector<juce::MidiMessage> received() const;
    // The live streams the program switched: the knob broadcast's parameter list (empty: off) and the
    // looper-state stream. A looper request is answered with the state set here.
    std::vector<int> knobBroadcastList() const;
    bool looperStreamOn() const;
    void setLooperState (int bits, int value);
    // The messages of one opcode heard from the `from`-th message on.
    std::vector<juce::MidiMessage> received (juce::uint8 opcode, size_t from = 0) const;
    int receivedCount (juce::uint8 opcode) const;

    // What each message from the program met, in the order heard: the preset the device held as it took it,
    // how many presets had been loaded into the edit buffer before (recalls and the panel's choices), the fault
    // that struck its answer, if any, and for a store or the end of a stream into the edit buffer, the edit
    // buffer's data then.
    struct Heard
    {
        juce::MidiMessage message;
        int preset = 0;
        int loads = 0;
        bool faulted = false;
        Fault fault = Fault::drop;
        std::vector<juce::uint32> editBuffer;
        int faultId = -1;

        juce::uint8 opcode() const { return message.getRawDataSize() > 5 ? message.getRawData()[5] : 0; }
    };
    std::vector<Heard> heard (size_t from = 0) const;
    size_t heardCount() const;
    // Each load of a preset into the edit buffer by a recall the device answered, in order: as it hears the recall,
    // or as a late answer goes out. `request` is the recall's place in heard(); the load came after the first `at`
    // messages heard.
    struct Reload
    {
        int preset = 0;
        size_t request = 0;
        size_t at = 0;
    };
    std::vector<Reload> reloads (size_t from = 0) const;
    // How many presets were loaded into the edit buffer so far.
    int loads() const;

    // The data the device keeps, as its dumps carry it.
    static std::vector<juce::uint32> presetValues (int presetNumber, const juce::String& name);
    // Header with the cabinet's name and format byte, then its samples.
    static std::vector<juce::uint32> cabinetWords (int cabinet);
    static juce::String defaultCabinetName (int cabinet);

    // A frame of this device: header with model 8, the payload, checksum and F7.
    static juce::MidiMessage
    frame (juce::uint8 opcode, const std::vector<juce::uint8>& payload, juce::uint8 modelByte = model);

    void receivedFromProgram (const juce::MidiMessage& message) override;

    //==============================================================================
    // Uploaded streams. The device takes each data message as it arrives: an upload that stops
    // half-way leaves the target part written. An edit-buffer preset whose end arrives is confirmed
    // with a preset-number message; a save stores the edit buffer, values and name. A cabinet upload
    // addresses the user slots, then the scratch pads; dump, delete and name requests number the cabinets
    // factory first (the user slot s is cabinet factoryCabs + s). A dump of an uploaded cabinet returns what
    // the upload wrote; a delete forgets it.
    std::vector<juce::uint32> presetData (int presetNumber) const;
    std::vector<juce::uint32> editBufferData() const;
    std::vector<juce::uint32> blockData (int effectId) const;
    // The words a cabinet upload wrote into user-relative slot `slot` (user slots, then scratch pads).
    std::vector<juce::uint32> uploadedCabinet (int slot) const;

    // Applies the fault to the upload message `index` (0-based) counted from now.
    void injectUploadFault (Fault fault, int index, juce::uint8 statusCode = 0x05);

    // Streams as the device's dumps carry them: start message, data messages, end message.
    static juce::MemoryBlock
    presetStream (int bank, int patch, const std::vector<juce::uint32>& values, juce::uint8 modelByte = model);
    static juce::MemoryBlock cabinetStream (int cabinet, const std::vector<juce::uint32>& words);
    static juce::MemoryBlock blockStream (int effectId, const std::vector<juce::uint32>& values);

private:
    std::vector<juce::MidiMessage> answer (const juce::MidiMessage& request);
    void chooseStrike (const juce::MidiMessage& request);
    std::vector<juce::MidiMessage> applyFault (const juce::MidiMessage& request,
                                               std::vector<juce::MidiMessage> replies);
    juce::MidiMessage status (juce::uint8 opcode, juce::uint8 code) const;
    juce::MidiMessage paramReply (int effectId, int paramId) const;
    std::vector<juce::MidiMessage> presetDump (int bank, int patch) const;
    std::vector<juce::MidiMessage> cabinetDump (int cabinet) const;
    std::vector<juce::MidiMessage> blockRead (int effectId) const;
    juce::MidiMessage nameReply (int presetNumber) const;
    juce::MidiMessage patchNumMessage() const;
    juce::MidiMessage cabNameReply (int cabinet) const;
    std::vector<juce::MidiMessage> cabNameSeries (int first, int count) const;
    std::vector<juce::MidiMessage> paramDump (int effectId) const;
    std::vector<juce::MidiMessage> modifierDump (int effectId) const;
    std::vector<juce::MidiMessage> blockStates() const;
    juce::MidiMessage modifierInfo (int modifierId) const;
    juce::MidiMessage modifierSetting (int modifierId, int setting) const;
    juce::MidiMessage graph (juce::uint8 opcode, int number) const;
    int findModifier (int effectId, int paramId) const;
    std::vector<juce::MidiMessage> answerModifier (juce::uint8 opcode, const juce::MidiMessage& request);
    std::vector<juce::MidiMessage> answerGrid (juce::uint8 opcode, const juce::MidiMessage& request);
    void vacateOtherCells (int effectId, int cell);
    std::vector<juce::MidiMessage> answerTables (juce::uint8 opcode, const juce::MidiMessage& request);
    juce::MidiMessage layoutReply (int scene, int paramId) const;
    juce::MidiMessage modifierQueryReply (const juce::MidiMessage& request) const;

    VirtualMidiPorts& m_ports;
    const juce::String m_portName;

    mutable juce::CriticalSection m_lock;
    int m_preset = 0;
    int m_firmwareMajor = 6;
    int m_firmwareMinor = 2;
    juce::String m_editName;
    std::array<juce::String, presetCount> m_names;
    std::map<std::pair<int, int>, juce::uint16> m_parameters;
    std::map<int, std::vector<juce::uint32>> m_blockValues;
    std::array<GridCell, gridCells> m_grid {};
    std::map<int, bool> m_ySet; // blocks running their Y set
    std::vector<int> m_knobList;
    bool m_looperStream = false;
    int m_looperBits = 0, m_looperValue = 0;
    juce::uint32 m_carriedStateBits = 0;
    int m_scene = 0;
    std::atomic<bool> m_resyncFirst { false };
    std::array<Modifier, modifierCount> m_modifiers {};
    int m_broadcastModifier = -1;
    std::map<int, bool> m_deletedCabs;
    std::array<Footswitch, footswitchCount> m_footswitches {};
    std::map<std::pair<int, int>, juce::uint16> m_layout;
    std::vector<juce::MidiMessage> m_received;
    std::vector<Heard> m_heard;
    int m_loads = 0;
    std::vector<Reload> m_reloads;
    std::optional<Reload> m_heldRecall;     // a recall whose answer is held: carried out as it goes out
    bool m_heldSlow = false;                // ... and answers the requests heard meanwhile first
    std::pair<size_t, size_t> m_slowAnswer; // where the slow recall's answer stands in m_delayed
    void loadSlot (int presetNumber);
    void loadHeldRecall();
    void loadOverUpload();
    std::vector<juce::MidiMessage> m_delayed;
    juce::MidiMessage m_heldRequest; // whose answer is held
    std::atomic<bool> m_keepOrder { false };
    void releaseOverdue();
    // A fault armed, and the requests it lets pass before it strikes (of its opcode; -1 any).
    struct Armed
    {
        Fault fault = Fault::drop;
        juce::uint8 status = 0;
        int opcode = -1;
        int passes = 0;
        int id = -1;
    };
    std::vector<Armed> m_armed; // in the order armed
    int m_faultsArmed = 0;
    std::optional<Armed> m_strike; // the fault that strikes the request being answered

    // Uploads
    struct Upload
    {
        juce::uint8 kind = 0;    // start opcode of the stream being received; 0 = none
        int target = 0;          // preset number (-1 edit buffer), effect id or cabinet slot
        size_t next = 0;         // index of the next value
        bool loadedOver = false; // a preset loaded since an edit-buffer stream began: the rest lands nowhere
    };

    std::vector<juce::MidiMessage> answerUpload (juce::uint8 opcode, const juce::MidiMessage& request);
    std::vector<juce::uint32>& uploadTarget();
    std::vector<juce::uint32> storedPreset (int presetNumber) const;
    void storeEditBuffer (int presetNumber);

    static std::vector<juce::MidiMessage>
    presetSeries (int bank, int patch, const std::vector<juce::uint32>& values, juce::uint8 modelByte);
    static std::vector<juce::MidiMessage> cabinetSeries (int cabinet, const std::vector<juce::uint32>& words);
    static std::vector<juce::MidiMessage> blockSeries (int effectId, const std::vector<juce::uint32>& values);

    void paceReply (std::chrono::steady_clock::time_point& due);
    std::atomic<int> m_paceMs { 0 };
    std::atomic<FakeClock*> m_paceClock { nullptr };
    std::atomic<juce::int64> m_pacedMs { 0 };

    Upload m_upload;
    std::map<int, std::vector<juce::uint32>> m_presetData; // slots written by a save; -1 the edit buffer
    // The parameter values a recall loads into the edit buffer: those a save stored into the slot, else the set
    // every slot holds (as the test set it).
    std::map<int, std::map<std::pair<int, int>, juce::uint16>> m_slotParameters;
    std::map<std::pair<int, int>, juce::uint16> m_storedParameters;
    std::map<int, std::vector<juce::uint32>> m_uploadedCabs;
    int m_uploadFaultIn = -1;
    Fault m_uploadFault = Fault::drop;
    juce::uint8 m_uploadFaultStatus = 0;
};
