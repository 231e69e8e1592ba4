/*
 * Turns a preset dump into a flat image of 16-bit words, rearranges the image for another model
 * and writes it out as messages again. Parsing or blank creation fills sourceImage, a
 * Translate_To_ call derives targetImage and targetModel from it, and GetConvertedSysexData
 * serialises that target with the bank and patch kept from the parse. The first two steps clear
 * the old target, so the calls must run in this order. The layout is rearranged only between model
 * 3 and models 6 or 7; the other accepted pairs copy the image and set the model byte.
 */
#include "library/translator/PresetTranslator.h"

#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexUtilities.h"

namespace
{
    // Models and their word images.
    constexpr juce::uint8 brekvoxII = 3, km9 = 5, brekvoxXL = 6, brekvoxXLPlus = 7, xj5 = 8, km9Plus = 10;
    constexpr size_t smallImageBytes = 4096, largeImageBytes = 8192;

    // The model-3 image: a 68-byte header (format word, packed length, 32 name words), then the data,
    // which may be packed; unpacked it fills a large image.
    constexpr int headerBytes = 68;
    constexpr int packedLengthWord = 1;
    constexpr int firstNameWord = 2, nameWords = 32;
    constexpr int firstPackedWord = headerBytes / 2;
    // 8192 - 68 = 8124, so the header and the decoded data together fill a large image exactly.
    constexpr int unpackedDataBytes = (int) largeImageBytes - headerBytes;
    // The part of the model-3 image that a large image keeps at `largeCopyOffset`.
    constexpr size_t smallCopyOffset = 2048, largeCopyOffset = 4096, copyBytes = 2048;

    // The largest image a model's dump may fill; models without a known image get the largest of all.
    size_t ImageBytesOf (juce::uint8 model)
    {
        switch (model)
        {
            case brekvoxII:
            case km9:
            case km9Plus: return smallImageBytes;
            default: return largeImageBytes;
        }
    }

    // Does no bounds check: the caller must keep 2 * index + 1 below the image size.
    juce::uint16 WordAt (const juce::MemoryBlock& image, size_t index)
    {
        const auto* bytes = static_cast<const juce::uint8*> (image.getData());
        return (juce::uint16) (bytes[2 * index] | (bytes[2 * index + 1] << 8));
    }

    void AppendWord (juce::MemoryBlock& image, juce::uint32 value)
    {
        const juce::uint8 bytes[2] = { (juce::uint8) (value & 0xFF), (juce::uint8) ((value >> 8) & 0xFF) };
        image.append (bytes, 2);
    }

    // The same sum checks the end message of a parsed dump and is written into the end message of
    // a rebuilt one, so both directions depend on it staying as it is.
    juce::uint32 XorOfWords (const juce::MemoryBlock& image)
    {
        juce::uint32 sum = 0;
        for (size_t i = 0; i < image.getSize() / 2; ++i)
            sum ^= WordAt (image, i);
        return sum;
    }

    // Reads bits most significant first; a read past the buffer yields 0 and is remembered.
    class BitReader
    {
    public:
        explicit BitReader (const std::vector<juce::uint32>& buffer) : in (buffer) {}

        int bit()
        {
            if (position >= in.size() * 8)
            {
                overrun = true;
                return 0;
            }

            // Each 32-bit entry carries one byte, so position 10 means entry 1 and a shift of 7 -
            // 2 = 5.
            const auto entry = in[position / 8];
            const int shift = 7 - (int) (position % 8);
            ++position;
            return (int) ((entry >> shift) & 1);
        }

        int byte()
        {
            int value = 0;
            for (int i = 0; i < 8; ++i)
                value = (value << 1) | bit();
            return value;
        }

        // Stays set once raised. Callers test it after reading, because the 0 returned past the
        // end looks like a real bit.
        bool overrun = false;

    private:
        const std::vector<juce::uint32>& in;
        size_t position = 0;
    };

    struct HuffmanNode
    {
        int first = -1, second = -1;
        int symbol = -1; // -1 for an inner node
    };

    // Rebuilds the code tree written in pre-order (1 and a symbol for a leaf; 0, then the two subtrees,
    // for an inner node); the index of the subtree's root, or -1 for a tree too large or cut short.
    int RecoverTree (std::vector<HuffmanNode>& nodes, BitReader& reader)
    {
        // 511 nodes are 256 leaves plus 255 inner nodes, enough for one leaf per byte value. The
        // limit also bounds the recursion: a run of zero bits would otherwise open one more inner
        // node per bit.
        if ((int) nodes.size() >= PresetTranslator::maxHuffmanTreeNodes)
            return -1;

        // The node takes its place before its subtrees are read, so the root is index 0. An index
        // is kept instead of a reference because the recursive calls add to the same vector.
        const int index = (int) nodes.size();
        nodes.emplace_back();

        if (reader.bit() != 0)
        {
            nodes[(size_t) index].symbol = reader.byte();
            return reader.overrun ? -1 : index;
        }

        if (reader.overrun)
            return -1;

        const int first = RecoverTree (nodes, reader);
        if (first < 0)
            return -1;
        const int second = RecoverTree (nodes, reader);
        if (second < 0)
            return -1;

        nodes[(size_t) index].first = first;
        nodes[(size_t) index].second = second;
        return index;
    }
} // namespace

// The result is always false, so a caller can record the reason and leave in one statement.
bool PresetTranslator::Fail (ERROR_CODE code, ERROR_STAGE stage)
{
    errorCode = code;
    errorStage = stage;
    return false;
}

//==============================================================================
bool PresetTranslator::ParseSysexPatch (const juce::MemoryBlock& dump, juce::uint8 model)
{
    sourceImage.reset();
    targetImage.reset();
    targetModel = 0;
    wordCount = bank = patch = 0;
    errorCode = ERROR_NONE;
    errorStage = STAGE_STREAM;
    dataMessageCount = 0;
    wholeDump = false;
    sourceModel = model;

    if (dump.isEmpty())
        return Fail (ERROR_EMPTY_DUMP, STAGE_STREAM);

    parser.SetSysexStream (static_cast<const juce::uint8*> (dump.getData()), (unsigned long) dump.getSize(), model);

    // A dump from outside must not grow past the image of its model.
    const auto imageLimit = ImageBytesOf (model);
    bool startSeen = false, endSeen = false;
    juce::MidiMessage message;
    while (parser.GetNextMessage (message))
    {
        const auto* raw = message.getRawData();
        const int size = message.getRawDataSize();
        // Six bytes are the least that make raw[4], raw[5] and raw[size - 2] readable below.
        if (size < 6)
            return Fail (ERROR_UNEXPECTED_MESSAGE, STAGE_STREAM);
        // The checksum sits just before the last byte: in a 20-byte message, bytes 0 to 17 are
        // summed and compared with byte 18.
        if (raw[size - 2] != CalculateChecksum (raw, (unsigned long) size - 2))
            return Fail (ERROR_CHECKSUM, STAGE_STREAM);
        if (raw[4] != model)
            return Fail (ERROR_WRONG_MODEL, STAGE_STREAM);

        switch (raw[5])
        {
            case SYSEX_PATCH_START:
                if (startSeen)
                    return Fail (ERROR_UNEXPECTED_MESSAGE, STAGE_START);
                if (! QORSysexMsg::Parse_Sysex_Patch_Start (&message, &startRecord))
                    return Fail (ERROR_MESSAGE, STAGE_START);

                startSeen = true;
                bank = startRecord.bank;
                patch = startRecord.patch;
                wordCount = startRecord.third;
                break;

            case SYSEX_PATCH_DATA:
                ++dataMessageCount;
                if (! QORSysexMsg::Parse_Sysex_Patch_Data (&message, &dataRecord))
                    return Fail (ERROR_MESSAGE, STAGE_DATA);
                // Tested before the words are appended, so the image never exceeds 4096 bytes for
                // models 3, 5 and 10, or 8192 for the others.
                if (sourceImage.getSize() + 2 * QORSysexMsg::patchDataValues > imageLimit)
                    return Fail (ERROR_WORD_COUNT, STAGE_IMAGE);

                for (const auto value : dataRecord.values)
                    AppendWord (sourceImage, value);
                break;

            case SYSEX_PATCH_END:
                if (endSeen)
                    return Fail (ERROR_UNEXPECTED_MESSAGE, STAGE_END);
                if (! QORSysexMsg::Parse_Sysex_Patch_End (&message, &endRecord))
                    return Fail (ERROR_MESSAGE, STAGE_END);

                endSeen = true;
                // The image size is in bytes and the announced count in words, so a 4096-byte
                // image needs a start that announced 2048.
                if ((int) sourceImage.getSize() / 2 != wordCount)
                    return Fail (ERROR_WORD_COUNT, STAGE_IMAGE);
                if (XorOfWords (sourceImage) != endRecord.checksum)
                    return Fail (ERROR_CHECKSUM, STAGE_IMAGE);
                break;

            default: return Fail (ERROR_UNEXPECTED_MESSAGE, STAGE_STREAM);
        }
    }

    // No data message turned up, which includes a stream in which the parser found nothing for
    // this model.
    if (sourceImage.isEmpty())
        return Fail (ERROR_WRONG_MODEL, STAGE_STREAM);

    // The two taken off are the start and end messages. The flag is no condition for success: a
    // dump with too few data messages can still return true with it false.
    wholeDump = startSeen && endSeen && dataMessageCount == CalculatePatchSysexCount (model) - 2;
    return true;
}

bool PresetTranslator::CreateBlankPreset (juce::uint8 model)
{
    sourceImage.reset();
    targetImage.reset();
    targetModel = 0;
    wordCount = bank = patch = 0;
    errorCode = ERROR_NONE;
    errorStage = STAGE_STREAM;

    // Only the XJ5's blank image is known whole; the other models' templates are not.
    if (model != xj5)
        return Fail (ERROR_WRONG_MODEL, STAGE_STREAM);

    sourceImage.setSize (largeImageBytes);
    // Every word becomes 0xFFFF. GetPatchName skips such characters, so a blank preset reads as
    // "EMPTY".
    sourceImage.fillWith (0xFF);
    sourceModel = xj5;
    return true;
}

//==============================================================================
bool PresetTranslator::Translate_To_BrekvoxXL (bool plus)
{
    targetImage.reset();
    // Zeroed at full size for each call, because the decoder may read beyond the copied input and
    // must meet zeros there, not bytes of an earlier preset. It also checks the output length
    // against the size of the second buffer.
    huffmanIn.assign ((size_t) huffmanBufferEntries, 0);
    huffmanOut.assign ((size_t) huffmanBufferEntries, 0);

    if (sourceModel == brekvoxII)
    {
        if (sourceImage.getSize() != smallImageBytes)
            return Fail (ERROR_IMAGE_SIZE, STAGE_IMAGE);

        juce::MemoryBlock intermediate;
        if (! UnpackModel3Image (intermediate))
            return false;

        // Zero-filled because a source with nothing packed supplies only 4096 bytes. In that case
        // bytes 6144 to 8191 stay zero.
        targetImage.setSize (largeImageBytes, true);
        targetImage.copyFrom (intermediate.getData(), 0, juce::jmin (intermediate.getSize(), largeImageBytes));
        // Must follow the copy above: source bytes 2048 to 4095 replace whatever that copy put at
        // 4096 to 6143.
        targetImage.copyFrom (static_cast<const juce::uint8*> (sourceImage.getData()) + smallCopyOffset,
                              (int) largeCopyOffset, copyBytes);
    }
    else if (sourceModel == brekvoxXL || sourceModel == brekvoxXLPlus)
    {
        targetImage.replaceAll (sourceImage.getData(), sourceImage.getSize());
    }
    else
    {
        return Fail (ERROR_WRONG_MODEL, STAGE_IMAGE);
    }

    targetModel = plus ? brekvoxXLPlus : brekvoxXL;
    return true;
}

// The model-3 image with its packed part decoded: the source itself when nothing is packed, else its
// header followed by the decoded data.
bool PresetTranslator::UnpackModel3Image (juce::MemoryBlock& intermediate)
{
    const int packedLength = WordAt (sourceImage, packedLengthWord);
    if (packedLength == 0)
    {
        intermediate.replaceAll (sourceImage.getData(), sourceImage.getSize());
        return true;
    }

    // The halving rounds down but the loop below includes the last word, so an odd length is
    // covered: 101 gives 34 + 50 = 84, and words 34 to 84 hold 102 bytes.
    const int lastPackedWord = firstPackedWord + packedLength / 2;
    // The last usable word is 2047, so the longest packed length accepted is 4027: 34 + 2013 =
    // 2047.
    if (lastPackedWord >= (int) smallImageBytes / 2)
        return Fail (ERROR_PACKED_DATA, STAGE_IMAGE);

    size_t entry = 0;
    for (int word = firstPackedWord; word <= lastPackedWord; ++word)
    {
        // Split low byte first, which is the byte order of the image, since the decoder expects
        // one byte per entry.
        const auto value = WordAt (sourceImage, (size_t) word);
        huffmanIn[entry++] = value & 0xFF;
        huffmanIn[entry++] = (juce::uint32) (value >> 8);
    }

    if (! Huffman_Uncompress (huffmanIn, huffmanOut, packedLength, unpackedDataBytes))
        return Fail (ERROR_PACKED_DATA, STAGE_IMAGE);

    intermediate.replaceAll (sourceImage.getData(), (size_t) headerBytes);
    for (int i = 0; i < unpackedDataBytes; ++i)
    {
        const auto byte = (juce::uint8) huffmanOut[(size_t) i];
        intermediate.append (&byte, 1);
    }
    return true;
}

bool PresetTranslator::Translate_To_BrekvoxII()
{
    targetImage.reset();

    if (sourceModel == brekvoxXL || sourceModel == brekvoxXLPlus)
    {
        if (sourceImage.getSize() != largeImageBytes)
            return Fail (ERROR_IMAGE_SIZE, STAGE_IMAGE);

        const auto* bytes = static_cast<const juce::uint8*> (sourceImage.getData());
        // Keeps bytes 0 to 2047 and 4096 to 6143, which makes a 4096-byte image; the other two
        // quarters of the source are dropped.
        targetImage.append (bytes, smallCopyOffset);
        targetImage.append (bytes + largeCopyOffset, copyBytes);
    }
    else if (sourceModel == brekvoxII)
    {
        targetImage.replaceAll (sourceImage.getData(), sourceImage.getSize());
    }
    else
    {
        return Fail (ERROR_WRONG_MODEL, STAGE_IMAGE);
    }

    targetModel = brekvoxII;
    return true;
}

bool PresetTranslator::Translate_To_Km9 (bool plus)
{
    targetImage.reset();
    // Models 5 and 10 share one layout here, so either converts to the other by a plain copy.
    if (sourceModel != km9 && sourceModel != km9Plus)
        return Fail (ERROR_WRONG_MODEL, STAGE_IMAGE);

    targetImage.replaceAll (sourceImage.getData(), sourceImage.getSize());
    targetModel = plus ? km9Plus : km9;
    return true;
}

bool PresetTranslator::Translate_To_XJ5()
{
    targetImage.reset();
    if (sourceModel != xj5)
        return Fail (ERROR_WRONG_MODEL, STAGE_IMAGE);

    targetImage.replaceAll (sourceImage.getData(), sourceImage.getSize());
    targetModel = xj5;
    return true;
}

//==============================================================================
bool PresetTranslator::GetConvertedSysexData (juce::MemoryBlock& out)
{
    // The parser fills these same records, so they are cleared to keep values of the parsed dump
    // out of the new messages.
    startRecord = {};
    dataRecord = {};
    endRecord = {};
    if (targetImage.isEmpty())
        return false;

    // The target model is named on every message: the connected device's byte, which the engine reads on
    // its own thread, is never switched for a dump of another model.
    const int words = (int) targetImage.getSize() / 2;

    // Built whole before anything reaches `out`, so a failure leaves no half dump behind.
    juce::MemoryBlock built;
    juce::MidiMessage message;
    const auto add = [&] { built.append (message.getRawData(), (size_t) message.getRawDataSize()); };

    startRecord.bank = bank;
    startRecord.patch = patch;
    startRecord.third = words;
    if (! QORSysexMsg::Create_Sysex_Patch_Start (&message, &startRecord, targetModel))
        return Fail (ERROR_MESSAGE, STAGE_START);
    add();

    for (int first = 0; first < words; first += QORSysexMsg::patchDataValues)
    {
        dataRecord = {};
        // The last message may carry fewer words than the others; its unused values keep the
        // defaults set by the reset above.
        dataRecord.count = juce::jmin (QORSysexMsg::patchDataValues, words - first);
        for (int i = 0; i < dataRecord.count; ++i)
            dataRecord.values[i] = WordAt (targetImage, (size_t) (first + i));

        if (! QORSysexMsg::Create_Sysex_Patch_Data (&message, &dataRecord, targetModel))
            return Fail (ERROR_MESSAGE, STAGE_DATA);
        add();
    }

    // Computed from the target, since the sum read with the source no longer fits once the words
    // were rearranged.
    endRecord.checksum = XorOfWords (targetImage);
    if (! QORSysexMsg::Create_Sysex_Patch_End (&message, &endRecord, targetModel))
        return Fail (ERROR_MESSAGE, STAGE_END);
    add();

    // Adds after whatever the caller already holds, so several dumps can be gathered in one block.
    out.append (built.getData(), built.getSize());
    return true;
}

void PresetTranslator::GetPatchName (juce::String& name) const
{
    if (sourceImage.getSize() < (size_t) headerBytes)
        return;

    juce::String text;
    for (int word = firstNameWord; word < firstNameWord + nameWords; ++word)
    {
        // Each name word holds one character in its low byte. 0xFF and 0 are skipped, not taken as
        // the end, so characters after them still join the name.
        const auto character = WordAt (sourceImage, (size_t) word) & 0xFF;
        if (character != 0xFF && character != 0)
            text += juce::String::charToString ((juce::juce_wchar) character);
    }

    text = text.trim();
    name = text.isEmpty() ? juce::String ("EMPTY") : text;
}

//==============================================================================
bool PresetTranslator::Huffman_Uncompress (const std::vector<juce::uint32>& in,
                                           std::vector<juce::uint32>& out,
                                           int inputLength,
                                           int outputLength)
{
    // Nothing packed counts as success and leaves `out` untouched. Beyond this test the length
    // does not limit reading; the size of `in` does.
    if (inputLength <= 0)
        return true;
    if (outputLength < 0 || (size_t) outputLength > out.size())
        return false;

    BitReader reader (in);
    std::vector<HuffmanNode> nodes;
    nodes.reserve ((size_t) maxHuffmanTreeNodes);
    const int root = RecoverTree (nodes, reader);
    if (root < 0)
        return false;

    for (int k = 0; k < outputLength; ++k)
    {
        const HuffmanNode* node = &nodes[(size_t) root];
        // Walks from the root to a leaf, a 0 bit taking the first subtree and a 1 bit the second.
        // When the root itself is a leaf the loop is skipped, and its symbol fills the whole
        // output without reading a bit.
        while (node->symbol < 0)
        {
            const int next = reader.bit() != 0 ? node->second : node->first;
            // Checked before the step is used, so the 0 substituted past the end never selects a
            // symbol.
            if (reader.overrun)
                return false;
            node = &nodes[(size_t) next];
        }

        out[(size_t) k] = (juce::uint32) (node->symbol & 0xFF);
    }

    return true;
}
