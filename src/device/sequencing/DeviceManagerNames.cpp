// The preset-name list and the factory, user and scratch-pad cabinet lists. Look-ups and updates are
// bounded by the lists as they are, never by counts the device reported.

#include "device/sequencing/DeviceManager.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/SysexUtilities.h"

namespace
{
    // Stands in both bank and patch of a preset record that no reply has filled yet.
    // HavePresetNamesBeenFetched needs the pair to match, so the two must be set together.
    constexpr juce::int32 unfetched = 255;
    constexpr int nameField = 32;
    // The 32nd byte stays free for the terminating zero.
    constexpr int maxNameBytes = nameField - 1;

    juce::String fieldText (const char* field)
    {
        // At most the field: a name is never read past its 32 bytes.
        return juce::String::fromUTF8 (field, (int) strnlen (field, (size_t) nameField));
    }

    void storeName (char* field, const juce::String& name)
    {
        // Clearing the whole field first removes the tail of a longer former name and supplies the
        // terminator, since the copy below brings none. The limit of 31 counts UTF-8 bytes, not
        // characters.
        std::memset (field, 0, (size_t) nameField);
        const auto utf8 = name.toRawUTF8();
        std::memcpy (field, utf8, juce::jmin (std::strlen (utf8), (size_t) maxNameBytes));
    }

    QORSysexMsg::CABNAME unfetchedCab (int index)
    {
        // The name is not set here, because a blank name is what fetched() takes as not yet
        // answered. The index is the device-wide one, not the place in its own list.
        QORSysexMsg::CABNAME record;
        record.cabNumber = (juce::uint32) index;
        return record;
    }

    // The number a cabinet goes by in its list: F, U or S and its place in the list from 1.
    juce::String CabNumber (char list, int slot)
    {
        // The precision pads to at least three digits and does not cut longer numbers: list F with
        // slot 0 gives F001, list U with slot 1023 gives U1024.
        return juce::String::formatted ("%c%.3d", list, slot + 1);
    }

    // Only a record the device has not answered for yet is blank: an answered empty slot reads "EMPTY".
    bool fetched (const std::vector<QORSysexMsg::CABNAME>& list)
    {
        // An empty list passes, so a device that reports no scratch pads does not hold up a wait
        // for them.
        return std::all_of (list.begin(), list.end(),
                            [] (const QORSysexMsg::CABNAME& record) { return record.name[0] != 0; });
    }

    // The device names an empty slot with a blank, in a list as in a single reply.
    void nameEmptySlot (QORSysexMsg::CABNAME& record)
    {
        if (record.name[0] == 0)
            storeName (record.name, "EMPTY");
    }
} // namespace

//==============================================================================
// Preset names

void DeviceManager::InitializePresetNames()
{
    // The list is cleared before the version is checked. Without a version the count of -1 skips
    // the loop and leaves the list empty, so index look-ups fail on their bounds instead of
    // returning names of an earlier device.
    m_presetNames.clear();

    const int count = m_versionReceived ? GetDevicePresetCount (m_version) : -1;
    for (int i = 0; i < count; ++i)
    {
        QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM record;
        record.bank = unfetched;
        record.patch = unfetched;
        m_presetNames.push_back (record);
    }
}

// Tests the records from first up to first + count, cut to the list; a negative first means the
// whole list. With 512 records, first 500 and count 20, records 500 to 511 are tested. A count of
// zero or less with a start inside the list tests nothing and returns true.
bool DeviceManager::HavePresetNamesBeenFetched (int first, int count) const
{
    const int size = (int) m_presetNames.size();
    const int start = juce::jmax (0, first);
    // Also covers the empty list, which counts as not fetched, unlike an empty cabinet list in
    // fetched().
    if (start >= size)
        return false;

    // The sum is taken in 64 bits so that a very large count cannot overflow before it is cut to
    // the list size.
    const int end =
        first < 0 ? size : (int) juce::jmin ((juce::int64) size, (juce::int64) start + juce::jmax (0, count));
    for (int i = start; i < end; ++i)
    {
        const auto& record = m_presetNames[(size_t) i];
        if (record.bank == unfetched && record.patch == unfetched)
            return false;
    }

    return true;
}

bool DeviceManager::getPresetName (int index, juce::String& name) const
{
    // A false return leaves name as it was. Being in range is enough for true, even when the
    // record has not been answered yet; HavePresetNamesBeenFetched tells the two apart.
    if (index < 0 || index >= (int) m_presetNames.size())
        return false;

    name = fieldText (m_presetNames[(size_t) index].name);
    return true;
}

void DeviceManager::GetAllPresetNames (juce::StringArray& names)
{
    int current = -1;
    {
        // The lock is held just long enough to copy the number, because other threads may read the
        // current preset under it. The initial -1 matches no row.
        const juce::ScopedLock sl (m_presetNumLock);
        current = m_currentPreset;
    }

    for (size_t i = 0; i < m_presetNames.size(); ++i)
        names.add ((int) i == current ? fieldText (m_editName) : fieldText (m_presetNames[i].name));
}

void DeviceManager::getCurrentPresetName (juce::String& name) const
{
    name = fieldText (m_editName);
}

bool DeviceManager::UpdateLocalPresetName (int index, const juce::String& name)
{
    if (index < 0 || index >= (int) m_presetNames.size())
        return false;

    // Changes the mirrored text and sends nothing. Bank and patch stay as they are, so a record
    // that was unfetched still counts as unfetched.
    storeName (m_presetNames[(size_t) index].name, name);
    return true;
}

bool DeviceManager::ProcessQueryNameByNum (QORMidiMessage* request)
{
    const int size = (int) m_presetNames.size();
    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM record;
        if (! request->getReceivedMessage (reply, (unsigned long) i)
            || ! QORSysexMsg::Parse_Sysex_Query_Name_By_Num (&reply, &record))
            continue;

        // The reply's own bank and patch choose the row, not the request: bank 2, patch 5 goes to
        // 2 * 128 + 5 = 261. A position outside the list is dropped, so replies cannot grow it.
        const int index = record.bank * 128 + record.patch;
        if (index >= 0 && index < size)
            m_presetNames[(size_t) index] = record;
    }

    return true;
}

//==============================================================================
// Cabinet index space

int DeviceManager::GetUserCabStartIndex()
{
    // Zero until the system information has arrived, as with the two methods below.
    return m_sysInfoReceived ? m_sysInfo.factoryCabCount : 0;
}

int DeviceManager::GetScratchCabStartIndex()
{
    // The scratch pads follow the user cabinets in the 16-bit index space: with 2 factory and 3
    // user cabinets they start at 5.
    return m_sysInfoReceived ? (juce::uint16) (m_sysInfo.factoryCabCount + m_sysInfo.userCabCount) : 0;
}

int DeviceManager::GetCabinetCount()
{
    // Scratch pads are not counted.
    return m_sysInfoReceived ? m_sysInfo.factoryCabCount + m_sysInfo.userCabCount : 0;
}

//==============================================================================
// Cabinet names

void DeviceManager::InitializeCabinetArrays()
{
    // Without the system information the present lists are kept, not emptied.
    if (! m_sysInfoReceived)
        return;

    const int factory = m_sysInfo.factoryCabCount, user = m_sysInfo.userCabCount, scratch = m_sysInfo.scratchpadCount;

    // The lists are rebuilt blank, while m_incompleteCabs is left alone so that its marks survive
    // the refresh.
    m_factoryCabs.clear();
    m_userCabs.clear();
    m_scratchCabs.clear();

    for (int i = 0; i < factory; ++i)
        m_factoryCabs.push_back (unfetchedCab (i));
    for (int i = 0; i < user; ++i)
        m_userCabs.push_back (unfetchedCab (factory + i));
    // Numbering runs on across the three lists: with 2 factory and 3 user cabinets, the user
    // records carry 2 to 4 and the first pad 5.
    for (int i = 0; i < scratch; ++i)
        m_scratchCabs.push_back (unfetchedCab (factory + user + i));
}

void DeviceManager::HaveCabNamesBeenFetched (bool& factory, bool& user, bool& scratch) const
{
    factory = user = scratch = false;
    if (! m_sysInfoReceived)
        return;

    factory = fetched (m_factoryCabs);
    user = fetched (m_userCabs);
    scratch = fetched (m_scratchCabs);
}

// Appends to two parallel arrays, factory cabinets first and then user cabinets; scratch pads come
// from GetScratchPadCabs. The index given is the one the record carries, not its row.
void DeviceManager::GetCabNames (juce::StringArray& names, juce::Array<juce::uint16>& indexes, bool userOnly) const
{
    if (! userOnly)
    {
        for (const auto& record : m_factoryCabs)
        {
            names.add (fieldText (record.name));
            indexes.add ((juce::uint16) record.cabNumber);
        }
    }

    for (size_t slot = 0; slot < m_userCabs.size(); ++slot)
    {
        names.add (ListedCabName ((int) slot, fieldText (m_userCabs[slot].name)));
        indexes.add ((juce::uint16) m_userCabs[slot].cabNumber);
    }
}

// Walks the lists in the same order as GetCabNames, so rows match when both calls use the same
// userOnly. Changing one order means changing the other.
void DeviceManager::GetCabFormat (juce::Array<juce::uint8>& formats, bool userOnly) const
{
    if (! userOnly)
        for (const auto& record : m_factoryCabs)
            formats.add (record.flag);

    for (const auto& record : m_userCabs)
        formats.add (record.flag);
}

void DeviceManager::GetScratchPadCabs (juce::StringArray& names,
                                       juce::Array<juce::uint16>& indexes,
                                       juce::Array<juce::uint8>& formats) const
{
    for (size_t pad = 0; pad < m_scratchCabs.size(); ++pad)
    {
        const auto& record = m_scratchCabs[pad];
        // Upload slots count the user cabinets first, so with 3 user cabinets the first pad is
        // looked up as slot 3.
        names.add (ListedCabName ((int) (m_userCabs.size() + pad), fieldText (record.name)));
        indexes.add ((juce::uint16) record.cabNumber);
        formats.add (record.flag);
    }
}

// Takes a device-wide index and returns the name ready for display along with its list number. On
// false both outputs are left untouched.
bool DeviceManager::GetCabName (juce::uint16 index, juce::String& name, juce::String& number)
{
    const int factory = (int) m_factoryCabs.size(), user = (int) m_userCabs.size(),
              scratch = (int) m_scratchCabs.size();
    const int at = index;
    if (at >= factory + user + scratch)
        return false;

    const CABNAME* record = nullptr;
    bool userName = false;
    int uploadSlot = -1; // as cabinet uploads address it

    if (at < factory)
    {
        record = &m_factoryCabs[(size_t) at];
        number = CabNumber ('F', at);
    }
    else if (at < factory + user)
    {
        // The device's user start may differ from the factory list's length; both bounds hold.
        const int slot = at - GetUserCabStartIndex();
        if (slot < 0 || slot >= user)
            return false;

        record = &m_userCabs[(size_t) slot];
        number = CabNumber ('U', slot);
        userName = true;
        uploadSlot = slot;
    }
    else
    {
        // Here the list lengths set the offset, not the start index the device reported.
        const int slot = at - (factory + user);
        record = &m_scratchCabs[(size_t) slot];
        number = CabNumber ('S', slot);
        uploadSlot = user + slot;
    }

    // Trimming makes a name of spaces alone read as EMPTY. User names are shown as stored; factory
    // and scratch-pad names go through ReformatString.
    name = fieldText (record->name).trim();
    if (name.isEmpty())
        name = "EMPTY";
    else if (! userName)
        ReformatString (name);

    // The mark goes on last, so neither trimming nor ReformatString can alter it, and an empty
    // slot can carry it too. Factory cabinets keep -1 and are skipped.
    if (uploadSlot >= 0)
        name = ListedCabName (uploadSlot, name);

    return true;
}

//==============================================================================
// Cabinets an interrupted upload may have left part written

void DeviceManager::SetCabIncomplete (int slot, bool incomplete)
{
    // The slot is not checked against the lists, so a mark can be set while they are empty.
    // Setting or clearing twice has no further effect.
    if (incomplete)
        m_incompleteCabs.insert (slot);
    else
        m_incompleteCabs.erase (slot);
}

bool DeviceManager::IsCabIncomplete (int slot) const
{
    return m_incompleteCabs.count (slot) != 0;
}

// The device lists such a slot under the name its first messages carried, like a whole cabinet: the lists
// say otherwise until it has been written whole.
juce::String DeviceManager::ListedCabName (int slot, const juce::String& name) const
{
    // The mark is added on reading and is not stored in the record, so new names from the device
    // cannot wipe it or double it.
    return IsCabIncomplete (slot) ? incompleteCabMark + name : name;
}

juce::String DeviceManager::DescribeCabSlot (int slot) const
{
    // With 3 user cabinets and 2 pads, slot 2 is U003, slot 3 is S001, and slot 5 falls through to
    // "Cabinet slot 6".
    const int user = (int) m_userCabs.size(), scratch = (int) m_scratchCabs.size();
    if (juce::isPositiveAndBelow (slot, user))
        return "User cabinet " + CabNumber ('U', slot);
    if (juce::isPositiveAndBelow (slot - user, scratch))
        return "Scratch-pad cabinet " + CabNumber ('S', slot - user);

    return "Cabinet slot " + juce::String (slot + 1);
}

bool DeviceManager::UpdateLocalCabName (int slot, const juce::String& name, juce::uint8 format)
{
    if (! m_sysInfoReceived || slot < 0)
        return false;

    const int user = (int) m_userCabs.size();
    CABNAME* record = nullptr;
    if (slot < user)
        record = &m_userCabs[(size_t) slot];
    else if (slot - user < (int) m_scratchCabs.size())
        record = &m_scratchCabs[(size_t) (slot - user)];
    else
        return false;

    // Only name and format change; the record keeps its device index, and an incomplete mark stays
    // until SetCabIncomplete clears it.
    storeName (record->name, name);
    record->flag = format;
    return true;
}

bool DeviceManager::UpdateLocalCabName (int slot, const juce::MemoryBlock& cabinetDump)
{
    juce::uint8 format = 0;
    juce::String name;
    // Both parts must parse before the list is touched, so a dump that fails leaves the record
    // unchanged.
    if (! IR_ParseFormatFromSysex (cabinetDump, format) || ! IR_ParseNameFromSysex (cabinetDump, name))
        return false;

    return UpdateLocalCabName (slot, name, format);
}

bool DeviceManager::ProcessCabName (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_CABNAMES names;
    const bool read = QORSysexMsg::Parse_Completed_Sysex_Cabname (request, &names);

    // The request's own index decides, so a single reply never refills a list whose bulk request is
    // still on its way. Its mark is consumed whatever the reply; a reply that does not read leaves
    // every list as it was.
    const int bulk = ConsumeCabinetMark (request);
    if (! read)
        return false;

    // Every name answered counts as fetched, an empty slot's too; a single reply without a record answers
    // with an empty one.
    if (bulk < 0 && names.names.empty())
        names.names.emplace_back();
    // Done before the bulk and single paths part, because a blank name stored by either would make
    // fetched() report its list as still waiting.
    for (auto& record : names.names)
        nameEmptySlot (record);

    if (bulk >= 0)
    {
        if (bulk == allCabNamesIndex)
        {
            // Positions decide, not the indexes the records carry.
            const size_t factoryCount = m_sysInfoReceived ? m_sysInfo.factoryCabCount : 0;
            // Both lists are replaced and the scratch pads are left alone. With a factory count of
            // 2 and five names, the first two go to the factory list and the other three to the
            // user list.
            m_factoryCabs.clear();
            m_userCabs.clear();
            for (size_t i = 0; i < names.names.size(); ++i)
                (i < factoryCount ? m_factoryCabs : m_userCabs).push_back (names.names[i]);
        }
        else
        {
            (bulk == factoryCabNamesIndex ? m_factoryCabs : m_userCabs) = names.names;
        }

        return true;
    }

    // Taking the front is valid because an empty single reply was given a record above.
    const auto& record = names.names.front();
    const int index = (int) record.cabNumber;
    const int userStart = GetUserCabStartIndex(), scratchStart = GetScratchCabStartIndex();

    // Scratch pads are the default, and the tests below pick the other lists. With 2 factory and 3
    // user cabinets the starts are 2 and 5: index 4 is user position 2, index 5 is the first pad.
    std::vector<CABNAME>* list = &m_scratchCabs;
    int at = index - scratchStart;
    if (index < userStart)
    {
        list = &m_factoryCabs;
        at = index;
    }
    else if (index < scratchStart)
    {
        list = &m_userCabs;
        at = index - userStart;
    }

    if (at < (int) list->size())
        (*list)[(size_t) at] = record;
    else
        list->push_back (record);

    return true;
}

//==============================================================================
bool DeviceManager::GetCabIndices (juce::uint16 cabEffect, int& left, int& right, bool both)
{
    if (m_effects == nullptr)
        return false;

    // -1 tells the caller that no value was found. It can remain after a true return, which only
    // says that the cabinet effect is in the grid.
    left = right = -1;
    if (! m_grid.FindEffectId (cabEffect))
        return false;

    // Preset to X because the result of the call below is ignored: if the state is not known, the
    // X values are read.
    auto state = XJ5::XY_STATE_X;
    GetEffectXYState (cabEffect, state);

    PARAM_VALUE_RECORD record;
    if (m_effects->GetCurrentValue (cabEffect, 0, state, record))
        left = record.value;

    // Passing both skips the check of parameter 12; otherwise the right side is read only if that
    // parameter's text contains "stereo".
    bool wantRight = both;
    if (! wantRight && m_effects->GetCurrentValue (cabEffect, 12, state, record))
        wantRight = record.text.containsIgnoreCase ("stereo");

    if (wantRight && m_effects->GetCurrentValue (cabEffect, 2, state, record))
        right = record.value;

    return true;
}

void DeviceManager::getAmpNames (juce::String& amp1, juce::String& amp2) const
{
    const auto ampName = [this] (juce::uint16 effectId)
    {
        juce::String name ("Not Used");
        XJ5::XY_STATE state;
        PARAM_VALUE_RECORD record;
        // The state has no starting value, so the order of these tests matters: the value is read
        // only once GetEffectXYState has succeeded. If a test fails, "Not Used" stands.
        if (m_effects != nullptr && GetEffectXYState (effectId, state)
            && m_effects->GetCurrentValue (effectId, 0, state, record))
            name = record.text;

        ReformatString (name);
        return name;
    };

    amp1 = ampName (XJ5::ID_DISTORT1);
    // An empty second name means the device does not offer that block, whereas "Not Used" means it
    // does but no value was found.
    amp2 = XJ5::IsCompatibleEffect (XJ5::ID_DISTORT2) ? ampName (XJ5::ID_DISTORT2) : juce::String();
}
