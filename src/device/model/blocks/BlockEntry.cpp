/*
 * Turns one library block into its file image and back, and holds it in memory in between. Writing
 * serialises the fields, appends a checksum over them and puts the result on disk; reading goes
 * the other way and checks size, checksum, version and each length before a member is changed. The
 * order of fields in CreateFileImage and ParseFileImage is the format itself, so the two must
 * change together, along with formatVersion. The file path is remembered as a side effect of both
 * directions, while the modified mark is left to the setters and the caller.
 */
#include "device/model/blocks/BlockEntry.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/protocol/SysexUtilities.h"

namespace
{
    // CreateFileImage writes a record field by field and ParseFileImage divides the bytes left by
    // this size, so a record that grew would break both; the build stops instead.
    static_assert (sizeof (QORSysexMsg::PAYLOAD_MODIFIER) == BlockEntry::modifierRecordSize,
                   "a modifier record is stored as its 68-byte image");

    // A block is a few kilobytes; anything far larger is not a block file and is never loaded whole.
    constexpr juce::int64 maxFileSize = 1 << 20;

    // Users of a record index its values by its count, so the reader refuses a longer one.
    bool IsStorable (const QORSysexMsg::PAYLOAD_MODIFIER& record)
    {
        // The unsigned comparison also refuses a negative count from a file: -1 arrives here as
        // 4294967295.
        return record.count <= (juce::uint32) QORSysexMsg::maxModifierValues;
    }

    // An empty list passes, so a block without modifiers can be stored.
    bool AreStorable (const std::vector<QORSysexMsg::PAYLOAD_MODIFIER>& records)
    {
        return std::all_of (records.begin(), records.end(), IsStorable);
    }

    void AppendText (juce::MemoryOutputStream& out, const juce::String& text)
    {
        // The length counts the stored UTF-8 bytes, so names outside ASCII read back whole.
        const auto bytes = text.getNumBytesAsUTF8();
        // The byte count differs from the character count outside ASCII: "é" is one character but
        // is stored as length 2 and two bytes. No terminating zero is written.
        out.writeInt ((int) bytes);
        out.write (text.toRawUTF8(), bytes);
    }

    // Stored text is UTF-8; bytes that are not (files from older writers) read as one character each.
    juce::String TextFromBytes (const juce::uint8* data, size_t count)
    {
        const auto* chars = reinterpret_cast<const char*> (data);
        if (juce::CharPointer_UTF8::isValidString (chars, (int) count))
            return juce::String::fromUTF8 (chars, (int) count);

        // Each byte becomes the character of the same number, so 0xE9 reads as U+00E9. The zero
        // added below ends the string, since CharPointer_UTF32 carries no length.
        std::vector<juce::juce_wchar> wide (data, data + count);
        wide.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (wide.data()));
    }

    // Reads the fields in order; every take is checked against the end of the fields (the checksum byte
    // is not a field), and a take that does not fit fails the whole read.
    class FieldReader
    {
    public:
        FieldReader (const juce::uint8* bytes, size_t fieldsEnd) : data (bytes), end (fieldsEnd) {}

        bool Take (size_t count, const juce::uint8*& out)
        {
            // Compared with what is left, not as position + count, which could overflow for a huge
            // count. Position never passes end, so the subtraction cannot wrap.
            if (count > end - position)
                return false;
            // Points into the caller's buffer without copying, so the image must outlive whatever
            // is taken from it.
            out = data + position;
            position += count;
            return true;
        }

        bool TakeU16 (juce::uint16& out)
        {
            const juce::uint8* p = nullptr;
            if (! Take (2, p))
                return false;
            out = juce::ByteOrder::littleEndianShort (p);
            return true;
        }

        bool TakeI32 (juce::int32& out)
        {
            const juce::uint8* p = nullptr;
            if (! Take (4, p))
                return false;
            out = (juce::int32) juce::ByteOrder::littleEndianInt (p);
            return true;
        }

        bool TakeU8 (juce::uint8& out)
        {
            const juce::uint8* p = nullptr;
            if (! Take (1, p))
                return false;
            out = *p;
            return true;
        }

        // A length field and the bytes it announces; a negative or oversized length fails.
        bool TakeSized (const juce::uint8*& out, size_t& count)
        {
            // The sign is tested before the cast to size_t, which would turn -1 into an enormous
            // count. A length of 0 is valid and gives an empty field.
            juce::int32 length = 0;
            if (! TakeI32 (length) || length < 0 || ! Take ((size_t) length, out))
                return false;
            count = (size_t) length;
            return true;
        }

        size_t Remaining() const { return end - position; }

    private:
        const juce::uint8* data;
        size_t end;
        size_t position = 0;
    };
} // namespace

// The type is only a starting value when the entry is then filled by Read, which takes the type
// from the file.
BlockEntry::BlockEntry (XJ5::EFFECT_TYPE type) : effectType (type) {}

bool BlockEntry::GetModifierAt (int n, QORSysexMsg::PAYLOAD_MODIFIER& out) const
{
    // An index out of range leaves `out` as it was.
    if (n < 0 || n >= GetModifierCount())
        return false;

    out = modifiers[(size_t) n];
    return true;
}

bool BlockEntry::GetParameterMemoryBlock (juce::MemoryBlock& out) const
{
    if (parameterData.isEmpty())
        return false;

    out = parameterData;
    return true;
}

// Marks the entry even when the text is the same, so a caller that renames in memory only has to
// clear the mark afterwards.
void BlockEntry::SetName (const juce::String& text)
{
    name = text;
    modified = true;
}

void BlockEntry::SetDefaultState (XJ5::XY_STATE state)
{
    defaultState = state;
    modified = true;
}

void BlockEntry::SetParameterMemoryBlock (const juce::MemoryBlock& data)
{
    parameterData = data;
    modified = true;
}

bool BlockEntry::SetModifierData (const std::vector<QORSysexMsg::PAYLOAD_MODIFIER>& list)
{
    // The whole list is checked before the assignment, so a refusal never leaves half of it
    // behind.
    if (! AreStorable (list))
        return false;

    modifiers = list;
    return true;
}

void BlockEntry::SetDeviceInfo (juce::uint16 model, juce::uint8 major, juce::uint8 minor)
{
    deviceModel = model;
    firmwareMajor = major;
    firmwareMinor = minor;
    modified = true;
}

//==============================================================================
juce::MemoryBlock BlockEntry::CreateFileImage() const
{
    // The stream's integer writers put out little-endian on every platform, which matches the
    // ByteOrder calls in FieldReader.
    juce::MemoryOutputStream out;
    // The entry's own version is always formatVersion here, because ParseFileImage accepts no
    // other.
    out.writeShort ((short) version);
    out.writeShort ((short) deviceModel);
    out.writeByte ((char) firmwareMajor);
    out.writeByte ((char) firmwareMinor);
    out.write (uuid.getRawData(), 16);
    out.writeInt ((int) effectType);
    out.writeInt ((int) defaultState);
    AppendText (out, name);
    AppendText (out, secondText);
    out.writeInt ((int) parameterData.getSize());
    out.write (parameterData.getData(), parameterData.getSize());
    out.writeInt ((int) modifiers.size());

    // All values of a record are written, also those beyond its count, so that each record takes
    // the same number of bytes and the reader can work out how many fit.
    for (auto& modifier : modifiers)
    {
        out.writeInt ((int) modifier.effectId);
        out.writeInt ((int) modifier.count);
        for (auto value : modifier.values)
            out.writeInt ((int) value);
    }

    // The checksum is taken before it is appended, so it covers every field but not itself; Read
    // leaves the last byte out in the same way.
    auto image = out.getMemoryBlock();
    const auto checksum = CalculateChecksum (static_cast<const juce::uint8*> (image.getData()), image.getSize());
    image.append (&checksum, 1);
    return image;
}

bool BlockEntry::Write (const juce::String& path)
{
    const auto result = WriteFile (path);
    if (result.failed())
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "Block Library Write", result.getErrorMessage(), "OK");
        return false;
    }

    return true;
}

juce::Result BlockEntry::WriteFile (const juce::String& path)
{
    // Checked again here because the file must be one that Read accepts. Nothing is written when
    // it fails.
    const auto result = AreStorable (modifiers)
                            ? WriteMemoryBlock (path, CreateFileImage())
                            : juce::Result::fail ("A modifier of the block holds more values than a modifier has.");
    // A failed write keeps the former path, so the entry still names the file it really came from.
    // The modified mark is not cleared here; that is up to the caller.
    if (result.wasOk())
        filePath = path;
    return result;
}

//==============================================================================
BLOCK_STATUS BlockEntry::Read (const juce::String& path)
{
    // A missing file gives the invalid format status; the unable to open status means that the
    // file is there but cannot be read.
    const juce::File file (path);
    if (! file.existsAsFile())
        return BLOCK_STATUS_INVALID_FORMAT;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return BLOCK_STATUS_UNABLE_TO_OPEN;

    // Checked before anything is loaded. Refusing an empty file also keeps the subtraction for
    // fieldsEnd below from wrapping around.
    const auto total = stream.getTotalLength();
    if (total <= 0 || total > maxFileSize)
        return BLOCK_STATUS_INVALID_FORMAT;

    juce::MemoryBlock image;
    // A short read, as when the file shrinks meanwhile, is refused rather than parsed in part.
    if (stream.readIntoMemoryBlock (image, total) != (size_t) total)
        return BLOCK_STATUS_INVALID_FORMAT;

    const auto* bytes = static_cast<const juce::uint8*> (image.getData());
    // The last byte is the checksum: in a file of 100 bytes the fields are bytes 0 to 98 and the
    // checksum is byte 99.
    const auto fieldsEnd = image.getSize() - 1;

    // Tested before parsing, so a damaged file of any version is reported as a bad checksum.
    if (bytes[fieldsEnd] != CalculateChecksum (bytes, fieldsEnd))
        return BLOCK_STATUS_BAD_CHECKSUM;

    const auto status = ParseFileImage (bytes, fieldsEnd);
    // A file of another version keeps its path here too, though none of its fields were taken.
    if (status != BLOCK_STATUS_INVALID_FORMAT)
        filePath = path;

    return status;
}

// Parses into locals first and touches the members only once every check has passed, so a failed
// read leaves the entry's contents as they were.
BLOCK_STATUS BlockEntry::ParseFileImage (const juce::uint8* bytes, size_t fieldsEnd)
{
    FieldReader reader (bytes, fieldsEnd);

    juce::uint16 fileVersion = 0;
    if (! reader.TakeU16 (fileVersion))
        return BLOCK_STATUS_INVALID_FORMAT;

    // Another version may lay its fields out differently, so nothing after the version is read.
    if (fileVersion != formatVersion)
        return BLOCK_STATUS_INCOMPATIBLE_VERSION;

    juce::uint16 model = 0;
    juce::uint8 major = 0, minor = 0;
    const juce::uint8* uuidBytes = nullptr;
    juce::int32 type = 0, state = 0;
    const juce::uint8* nameBytes = nullptr;
    const juce::uint8* secondBytes = nullptr;
    const juce::uint8* dataBytes = nullptr;
    size_t nameCount = 0, secondCount = 0, dataCount = 0;
    juce::int32 modifierCount = 0;

    // The operands stand in the order of the file, and && stops at the first field that does not
    // fit, so no later field is read from a wrong position.
    if (! (reader.TakeU16 (model) && reader.TakeU8 (major) && reader.TakeU8 (minor) && reader.Take (16, uuidBytes)
           && reader.TakeI32 (type) && reader.TakeI32 (state) && reader.TakeSized (nameBytes, nameCount)
           && reader.TakeSized (secondBytes, secondCount) && reader.TakeSized (dataBytes, dataCount)
           && reader.TakeI32 (modifierCount)))
        return BLOCK_STATUS_INVALID_FORMAT;

    // Checked before the vector is sized, so a false count cannot ask for a huge allocation. With
    // 200 bytes left, 200 / 68 gives 2, and a count of 3 is refused. Dividing avoids the overflow
    // that multiplying the count could bring.
    if (modifierCount < 0 || (size_t) modifierCount > reader.Remaining() / modifierRecordSize)
        return BLOCK_STATUS_INVALID_FORMAT;

    std::vector<QORSysexMsg::PAYLOAD_MODIFIER> records ((size_t) modifierCount);
    for (auto& record : records)
    {
        juce::int32 effectId = 0, count = 0;
        // The results of these takes can be ignored: the check above has shown that all the
        // records fit.
        reader.TakeI32 (effectId);
        reader.TakeI32 (count);
        record.effectId = (juce::uint32) effectId;
        record.count = (juce::uint32) count;
        for (auto& value : record.values)
        {
            juce::int32 v = 0;
            reader.TakeI32 (v);
            value = (juce::uint32) v;
        }

        if (! IsStorable (record))
            return BLOCK_STATUS_INVALID_FORMAT;
    }

    // The casts to unsigned make one comparison cover both ends of the range, as a negative number
    // becomes a very large one.
    if ((juce::uint32) type > (juce::uint32) XJ5::EFFECT_TYPE_RELAY2 || (juce::uint32) state > 1)
        return BLOCK_STATUS_INVALID_FORMAT;

    // From here on nothing can fail, so the members change together.
    version = fileVersion;
    deviceModel = model;
    firmwareMajor = major;
    firmwareMinor = minor;
    uuid = juce::Uuid (uuidBytes);
    effectType = (XJ5::EFFECT_TYPE) type;
    defaultState = (XJ5::XY_STATE) state;
    name = TextFromBytes (nameBytes, nameCount);
    secondText = TextFromBytes (secondBytes, secondCount);
    parameterData = juce::MemoryBlock (dataBytes, dataCount);
    modifiers.insert (modifiers.end(), records.begin(), records.end());
    return BLOCK_STATUS_OK;
}

//==============================================================================
void BlockEntry::GetStatusString (BLOCK_STATUS status, juce::String& out) const
{
    switch (status)
    {
        case BLOCK_STATUS_OK: out = "Okay"; break;
        case BLOCK_STATUS_UNABLE_TO_OPEN: out = "Unable to open file"; break;
        case BLOCK_STATUS_INVALID_FORMAT: out = "Invalid file format"; break;
        case BLOCK_STATUS_INCOMPATIBLE_VERSION: out = "Incompatible file version"; break;
        case BLOCK_STATUS_BAD_CHECKSUM: out = "Not a valid block file (bad checksum)"; break;
        case BLOCK_STATUS_INVALID_EFFECT_TYPE: out = "Invalid effect type Id"; break;
        case BLOCK_STATUS_INVALID_XY_STATE: out = "Invalid XY state value"; break;
        case BLOCK_STATUS_DEVICE_MISMATCH:
            out = "The block's device Id did not match the connected device's Id.";
            break;
        // The text is built from this entry's own fields, so the status must be put to the entry
        // that was read, not to another one.
        case BLOCK_STATUS_FIRMWARE_MISMATCH:
        {
            QORSysexMsg::PAYLOAD_QUERY_VERSION saved;
            saved.model = (juce::uint8) deviceModel;
            saved.major = firmwareMajor;
            saved.minor = firmwareMinor;
            juce::String deviceName, firmware;
            GetFirmwareString (saved, deviceName, firmware);
            out = "The block was saved using " + deviceName + " firmware version " + firmware
                  + " and is not compatible with the connected device's firmware.";
            break;
        }
        case BLOCK_STATUS_EFFECT_TYPE_MISMATCH: out = "Effect type is incompatible with the connected device."; break;
        // Reached by a number outside the enum: 10 gives "Unknown error (0xa)".
        default: out = juce::String::formatted ("Unknown error (0x%x)", (unsigned) status); break;
    }
}
