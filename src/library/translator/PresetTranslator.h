#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "device/protocol/SysexStreamParser.h"

#include <juce_core/juce_core.h>

#include <vector>

// Converts a preset dump between device models: parses a dump into its word image (16-bit words,
// little-endian), converts the image into a target model's layout and builds the dump again under that
// model. Also makes the image of a blank preset and reads a preset name. Short-lived: construct, parse or
// create, one Translate_To_ call, GetConvertedSysexData. One thread at a time; the decoder's work buffers
// are the object's own, so a worker may parse and translate with its own translator, but the rebuild
// switches the process-wide model byte and belongs on the message thread.
class PresetTranslator
{
public:
    // Why the last call failed (GetErrorCode), and where (GetErrorStage).
    enum ERROR_CODE : int
    {
        ERROR_NONE = 0,
        ERROR_EMPTY_DUMP = 1,
        ERROR_UNEXPECTED_MESSAGE = 2,
        ERROR_CHECKSUM = 3,
        ERROR_WRONG_MODEL = 4,
        ERROR_MESSAGE = 5,    // a message cannot be read or built
        ERROR_WORD_COUNT = 6, // the image differs from the start's word count or outgrows the model's image
        ERROR_IMAGE_SIZE = 7,
        ERROR_PACKED_DATA = 8, // the packed part does not decode within its buffers
    };

    enum ERROR_STAGE : int
    {
        STAGE_STREAM = 0,
        STAGE_START = 1,
        STAGE_DATA = 2,
        STAGE_END = 3,
        STAGE_IMAGE = 4,
    };

    // The decoder's work buffers hold one byte per 32-bit entry.
    static constexpr int huffmanBufferEntries = 33152;
    static constexpr int maxHuffmanTreeNodes = 511;

    PresetTranslator() = default;
    ~PresetTranslator() = default;

    bool ParseSysexPatch (const juce::MemoryBlock& dump, juce::uint8 model);
    // After a successful parse: the dump had its start, the model's full count of data messages and an
    // end whose XOR matched. The parse itself also takes dumps without a start or an end.
    bool IsWholeDump() const { return wholeDump; }
    bool CreateBlankPreset (juce::uint8 model);

    bool Translate_To_BrekvoxXL (bool plus); // models 6 (plus false) and 7 (plus true)
    bool Translate_To_BrekvoxII();           // model 3
    bool Translate_To_Km9 (bool plus);       // models 5 (plus false) and 10 (plus true)
    bool Translate_To_XJ5();                 // model 8

    // Appends the dump of the target image under the target model to `out`; nothing on failure.
    bool GetConvertedSysexData (juce::MemoryBlock& out);

    // The preset name of the source image; unchanged when the image is too short to hold one.
    void GetPatchName (juce::String& name) const;

    // Decodes `outputLength` symbols of a packed stream (tree first, then codes; bits most significant
    // first) from `in` into `out`, one byte per entry. Bits past the packed length read as the zeros of
    // the buffer. False for a tree of more than maxHuffmanTreeNodes nodes or a stream that runs past the
    // end of `in`, and when `out` cannot take `outputLength` entries.
    static bool Huffman_Uncompress (const std::vector<juce::uint32>& in,
                                    std::vector<juce::uint32>& out,
                                    int inputLength,
                                    int outputLength);

    int GetErrorCode() const { return errorCode; }
    int GetErrorStage() const { return errorStage; }
    juce::uint8 GetSourceModel() const { return sourceModel; }
    juce::uint8 GetTargetModel() const { return targetModel; }
    const juce::MemoryBlock& GetSourceImage() const { return sourceImage; }
    const juce::MemoryBlock& GetTargetImage() const { return targetImage; }

private:
    bool Fail (ERROR_CODE code, ERROR_STAGE stage);
    bool UnpackModel3Image (juce::MemoryBlock& intermediate);

    SysexStreamParser parser;
    juce::MemoryBlock sourceImage;
    juce::uint8 sourceModel = 0;
    juce::MemoryBlock targetImage;
    juce::uint8 targetModel = 0;
    int wordCount = 0;
    int bank = 0;
    int patch = 0;
    int errorCode = ERROR_NONE;
    int errorStage = STAGE_STREAM;
    int dataMessageCount = 0;
    bool wholeDump = false;
    QORSysexMsg::PAYLOAD_PATCH_START startRecord;
    QORSysexMsg::PAYLOAD_PATCH_DATA dataRecord;
    QORSysexMsg::PAYLOAD_PATCH_END endRecord;

    // Packed input and decoded output of the model-3 layout.
    std::vector<juce::uint32> huffmanIn, huffmanOut;

    JUCE_DECLARE_NON_COPYABLE (PresetTranslator)
};
