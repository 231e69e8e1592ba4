/*
 * Builds the sysex dump for one device slot from one browser record. ConvertFileData is the way
 * in: it checks sysex records for kind and model, then copies, re-packs or translates them. IR and
 * WAV records go to ConvertIrToSysex, which reads the file again from disk, then shapes, checks
 * and packs its samples. Both buffers are members reused by each conversion, so one converter must
 * not run two at once. A failure returns a sentence for the user and leaves ConvertFileData's
 * output as it was.
 */
#include "library/irconvert/BrowserEntryConverter.h"

#include "device/protocol/SysexUtilities.h"
#include "library/translator/PresetTranslator.h"

using namespace IR_DEFINES;

namespace
{
    // A response normalised to unit energy has no sample above 1; the high-resolution filter adds a
    // little. Anything louder did not come from a sound response.
    constexpr double maxPlausibleLevel = 2.0;

    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    juce::String keyMissing (const juce::String& what)
    {
        return what + " needs the impulse-response cipher key (setting IR_CIPHER_KEY), which is not set or not valid.";
    }

    juce::String readFailure (const IR_DATA* record, const juce::String& file)
    {
        // A missing record is treated as IR_ERROR_NONE, which has no case of its own and so gets
        // the general message at the end.
        switch (record != nullptr ? record->error : IR_ERROR_NONE)
        {
            case IR_ERROR_NO_FILE: return "The file " + quoted (file) + " does not exist.";
            case IR_ERROR_UNSUPPORTED_KIND: return quoted (file) + " is not an impulse-response file.";
            case IR_ERROR_HIGH_RESOLUTION:
                return quoted (file) + " holds a high-resolution cab, which cannot be read back.";
            case IR_ERROR_NOT_A_CAB: return quoted (file) + " holds neither a cab nor a raw impulse response.";
            case IR_ERROR_CHANNELS: return quoted (file) + " has neither one nor two channels.";
            case IR_ERROR_NOT_WAV: return quoted (file) + " cannot be read as a WAV file.";
            case IR_ERROR_NO_CIPHER_KEY: return keyMissing ("Reading the enciphered file " + quoted (file));
            case IR_ERROR_SAMPLE_RATE: return quoted (file) + " has a sample rate no impulse response has.";
            case IR_ERROR_TOO_LARGE: return quoted (file) + " is far too large to be an impulse response.";
            default: return quoted (file) + " could not be read, or it is damaged.";
        }
    }

    // For samples not yet normalised, whose level proves nothing: only NaN and infinity are
    // refused.
    bool allFinite (const double* samples, int count)
    {
        return std::all_of (samples, samples + count, [] (double s) { return std::isfinite (s); });
    }

    bool plausible (const double* samples, int count)
    {
        // For normalised samples, where the level does count: 1.9 passes, -2.1 does not.
        return std::all_of (samples, samples + count,
                            [] (double s) { return std::isfinite (s) && std::abs (s) <= maxPlausibleLevel; });
    }

    juce::String invalidSamples (const juce::String& file, bool enciphered)
    {
        return quoted (file) + " does not hold a valid response: its samples are not finite or far too loud."
               + (enciphered ? " The cipher key may not be the right one." : "");
    }
} // namespace

// Sized once here; the code below writes into both buffers without growing them.
BrowserEntryConverter::BrowserEntryConverter() : samples ((size_t) IRProcess::bufferSize), words ((size_t) IR_CAB_WORDS)
{
}

juce::Result
BrowserEntryConverter::ConvertFileData (const BROWSER_DATA* entry, const SETTINGS& settings, juce::MemoryBlock& out)
{
    if (entry == nullptr)
        return juce::Result::fail ("Nothing was chosen to load.");

    switch (entry->fileType)
    {
        case BROWSER_FILE_IR:
        case BROWSER_FILE_WAV_MONO:
        case BROWSER_FILE_WAV_LEFT:
        case BROWSER_FILE_WAV_RIGHT:
        {
            if (settings.slots != BANK_TYPE_CABS)
                return juce::Result::fail ("Impulse responses load only into user cab slots.");

            // ConvertIrToSysex appends to its output, so it gets an empty block of its own.
            // Assigning that afterwards replaces the caller's content instead of extending it.
            juce::MemoryBlock dump;
            const auto result = ConvertIrToSysex (entry, settings, dump);
            if (result.wasOk())
                out = dump;
            return result;
        }

        case BROWSER_FILE_PRESET_SYSEX:
        case BROWSER_FILE_CAB_SYSEX: break;

        case BROWSER_FILE_NONE:
        default: return juce::Result::fail ("This entry holds nothing the device can load.");
    }

    juce::uint8 dumpModel = 0;
    ParseModelFromSysex (entry->dump, dumpModel);
    const auto kind = GetSysexType (entry->dump);
    const auto deviceModel = settings.version.model;
    bool needsConversion = false;

    const bool cabs = settings.slots == BANK_TYPE_CABS;
    // The kind is read from the bytes and compared with the slots, not with the record's file
    // type. A cab record aimed at preset slots is refused here, and so is a dump that holds a
    // whole bank.
    if (kind != (cabs ? SYSEX_FILE_CAB : SYSEX_FILE_PRESET))
        return juce::Result::fail (cabs ? "This file holds no single user cab." : "This file holds no single preset.");

    const bool compatible = cabs ? AreCabsCompatible (deviceModel, dumpModel, needsConversion)
                                 : ArePresetsCompatible (deviceModel, dumpModel, needsConversion);
    if (! compatible)
        return juce::Result::fail (juce::String (cabs ? "This cab" : "This preset")
                                   + " was made for a device model the connected one cannot use.");

    // Without a conversion the dump goes out byte for byte.
    if (! needsConversion)
    {
        out = entry->dump;
        return juce::Result::ok();
    }

    juce::MemoryBlock converted;
    const auto result = cabs ? RepackCab (entry->dump, settings, converted)
                             : TranslatePreset (entry->dump, dumpModel, deviceModel, converted);
    if (result.wasOk())
        out = converted;
    return result;
}

juce::Result
BrowserEntryConverter::RepackCab (const juce::MemoryBlock& dump, const SETTINGS& settings, juce::MemoryBlock& out)
{
    if (! IR_ConvertToFormat (dump, IR_EXPORT_NONE, 0, settings.version, settings.sysinfo, out))
        return juce::Result::fail ("This cab dump is damaged: it cannot be re-packed for the connected device.");

    return juce::Result::ok();
}

juce::Result BrowserEntryConverter::TranslatePreset (const juce::MemoryBlock& dump,
                                                     juce::uint8 dumpModel,
                                                     juce::uint8 deviceModel,
                                                     juce::MemoryBlock& out)
{
    PresetTranslator translator;
    if (! translator.ParseSysexPatch (dump, dumpModel))
        return juce::Result::fail ("This preset file is damaged: it cannot be read (error "
                                   + juce::String (translator.GetErrorCode()) + ").");

    juce::MemoryBlock converted;
    // The translation has to succeed before its result is fetched, and || stops at the first
    // failure. Both failures share one message; the error code tells them apart.
    if (! translator.Translate_To_BrekvoxXL (deviceModel == MODEL_BREKVOX_XL_PLUS)
        || ! translator.GetConvertedSysexData (converted))
        return juce::Result::fail ("This preset cannot be converted for the connected device (error "
                                   + juce::String (translator.GetErrorCode()) + ").");

    out = converted;
    return juce::Result::ok();
}

juce::Result BrowserEntryConverter::CopyChannel (const IR_DATA& record, const BROWSER_DATA& entry)
{
    // Modes 1 and 2 name the one channel present, whatever the entry's type. In mode 3 the type
    // decides: BROWSER_FILE_WAV_RIGHT takes channel 1, while BROWSER_FILE_WAV_MONO leaves -1 and
    // fails, as can happen when the file was replaced after it was listed.
    int channel = -1;
    if (record.channelMode == 1)
        channel = 0;
    else if (record.channelMode == 2)
        channel = 1;
    else if (record.channelMode == 3 && entry.fileType == BROWSER_FILE_WAV_LEFT)
        channel = 0;
    else if (record.channelMode == 3 && entry.fileType == BROWSER_FILE_WAV_RIGHT)
        channel = 1;

    if (channel < 0)
        return juce::Result::fail (quoted (juce::File (record.path).getFileName())
                                   + " is a stereo file: load its left or its right channel.");

    // The whole channel array is copied without a bounds check, so `samples` must be at least that
    // long.
    std::copy (std::begin (record.samples[channel]), std::end (record.samples[channel]), samples.begin());
    return juce::Result::ok();
}

juce::Result
BrowserEntryConverter::ConvertIrToSysex (const BROWSER_DATA* entry, const SETTINGS& settings, juce::MemoryBlock& out)
{
    // Clears what the previous conversion left, so that no old samples remain behind a shorter
    // response.
    std::fill (samples.begin(), samples.end(), 0.0);
    std::fill (words.begin(), words.end(), 0u);

    if (entry == nullptr)
        return juce::Result::fail ("Nothing was chosen to load.");

    // The key is checked before the file is touched, so a missing one is reported whatever state
    // the file is in.
    const bool highResolution = settings.outputFormat == 2;
    if (highResolution && ! settings.cipherKey.has_value())
        return juce::Result::fail (keyMissing ("The high-resolution format"));

    // The parser needs the key and the path before parseFiles, and has records to give only after
    // it.
    parser.setCipherKey (settings.cipherKey);
    parser.setFilePath (entry->filePath);
    parser.parseFiles();
    juce::Array<IR_DATA*> records;
    parser.getIrData (records);

    const auto file = juce::File (entry->filePath).getFileName();
    const auto* record = records.getFirst();
    if (record == nullptr || ! record->ok)
        return juce::Result::fail (readFailure (record, file));

    // The name is the entry's, as the list shows it; the one stored in the file is not used.
    auto name = entry->name.trim();
    if (name.isEmpty())
        name = "EMPTY";

    if (const auto result = CopyChannel (*record, *entry); result.failed())
        return result;

    const bool wav = record->kind == IR_KIND_WAV;
    // This changes only the error text: for these kinds, bad samples may come from a wrong key.
    const bool enciphered = record->kind == IR_KIND_IR || record->kind == IR_KIND_IRX || record->raw;
    if (wav)
        processor.windowIrData (samples.data(), juce::jmin (record->convertedLength, IR_FILE_SAMPLES));

    // Must come before the normalisation, where a single NaN or infinity would spread to every
    // sample through the energy. The whole buffer is tested because the shaping below works on its
    // full length.
    if (! allFinite (samples.data(), IRProcess::bufferSize))
        return juce::Result::fail (invalidSamples (file, enciphered));

    if (! processor.ir_normalize (samples.data(), record->sampleCount))
        return juce::Result::fail (quoted (file) + " holds a silent response: there is nothing to load.");

    // Responses that were not shaped before: WAV files, and ".ir" files not marked as processed.
    if (wav || (record->kind == IR_KIND_IR && ! record->processed))
    {
        // Mode 3 and mode 2 exclude each other; any other value leaves the response as it is.
        if (settings.processingMode == 3)
            processor.ir_min_phase (samples.data(), 0.0, IRProcess::bufferSize);
        else if (settings.processingMode == 2)
            processor.ir_auto_trim (samples.data(), IRProcess::bufferSize);
    }

    if (highResolution)
    {
        processor.windowIrData (samples.data(), IR_FILE_SAMPLES);
        veridyn.execute (samples.data());
    }

    // Tested after the shaping and the filter, since both can change the level, and just before
    // the samples become integers.
    if (! plausible (samples.data(), IR_SAMPLE_COUNT))
        return juce::Result::fail (invalidSamples (file, enciphered));

    juce::MemoryBlock dump ((size_t) IR_GetDumpSize (settings.version.model), true);
    // The order matters: samples and name become words, the words are enciphered in place, and the
    // result is packed into the dump. The plain format skips the middle step, so the key is read
    // only where its presence was checked at the start.
    if (! IR_ConvertFloatingPtToUint (samples.data(), IR_padName (name, false), words.data())
        || (highResolution && ! IR_Encrypt_Uint_Buffer (words.data(), *settings.cipherKey))
        || ! IR_PackUintToSysex (words.data(), IR_EXPORT_NONE, 0, settings.version, settings.sysinfo,
                                 static_cast<juce::uint8*> (dump.getData())))
        return juce::Result::fail ("The cab dump of " + quoted (file) + " could not be built.");

    out.append (dump.getData(), dump.getSize());
    return juce::Result::ok();
}
