/*
 * Checks how one browser entry, held as a WAV or .ir file on disk or as a SysEx dump in memory,
 * becomes a dump for the device. The response tests write a known tone burst to a file, convert
 * it, unpack the dump to samples again and compare them with a response put together from the
 * single processing steps. The SysEx test compares whole dumps byte for byte instead. The refusal
 * cases look for part of the error text and for an output block that still holds what it held
 * before. settingsFor hands testKey to the converter and unpack deciphers with the same key, so
 * the two must stay in step.
 */
#include "library/irconvert/BrowserEntryConverter.h"
#include "library/irconvert/IRFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace IR_DEFINES;
using namespace IRFixture;

namespace
{
    constexpr int N = IRProcess::bufferSize;

    // A 2 kHz tone burst under a Gaussian, centred at 4 ms: it has no content near any Nyquist frequency,
    // so every sample rate carries exactly the same response.
    double burst (double t)
    {
        // The envelope is 1 at 4 ms and has fallen to 1/e at 3.2 and 4.8 ms. At t = 0 the exponent
        // is -25, about 1.4e-11, so the burst starts without a step. The sine has made eight full
        // cycles at 4 ms and is zero there, so the peak stays below 0.7.
        const double envelope = std::exp (-std::pow ((t - 0.004) / 0.0008, 2.0));
        return 0.7 * envelope * std::sin (2.0 * M_PI * 2000.0 * t);
    }

    constexpr double responseSeconds = 0.05; // 2400 samples at 48 kHz

    // Fills a whole working buffer, because the processing steps in reference run over up to N
    // samples. Everything from sample 2400 on stays zero.
    std::vector<double> burstAt48k()
    {
        std::vector<double> x ((size_t) N, 0.0);
        // The detour through float gives the samples the same rounding as the float samples in the
        // test files. Without it the comparison would also measure that rounding.
        for (int i = 0; i < (int) (responseSeconds * 48000.0); ++i)
            x[(size_t) i] = (double) (float) burst (i / 48000.0);
        return x;
    }

    // The slots setting keeps its default here, which the cab cases rely on; a test for preset
    // slots has to set it afterwards. The model is that of the receiving device, not of the entry.
    BrowserEntryConverter::SETTINGS settingsFor (int mode, int format, juce::uint8 model = 8)
    {
        BrowserEntryConverter::SETTINGS settings;
        settings.processingMode = mode;
        settings.outputFormat = format;
        settings.version.model = model;
        settings.sysinfo = { 1, 100, 512, 4 };
        settings.cipherKey = testKey;
        return settings;
    }

    // Sets a path but no dump, so the converter has to read the file. sysexEntry is the
    // counterpart that sets a dump and no path.
    BROWSER_DATA entryFor (const juce::File& file, BROWSER_FILE_TYPE type, const juce::String& name)
    {
        BROWSER_DATA entry;
        entry.filePath = file.getFullPathName();
        entry.name = name;
        entry.fileType = type;
        return entry;
    }

    // The 2040 samples a dump carries, deciphered when it is in the high-resolution layout.
    struct Unpacked
    {
        juce::String name;
        juce::uint8 format = 0;
        std::vector<double> samples;
    };

    // Takes a dump back to name, format and samples. It returns a value, so it can only use
    // EXPECT: a dump that fails to unpack is reported, and the function still runs on with
    // whatever the words hold.
    Unpacked unpack (const juce::MemoryBlock& dump)
    {
        std::vector<juce::uint32> words (IR_CAB_WORDS, 0);
        EXPECT_TRUE (IR_UnpackSysexToUint (dump, words.data(), nullptr));
        Unpacked u;
        // Name and format are read before any deciphering, as the cipher starts only at
        // IR_HEADER_WORDS and leaves the header words plain.
        IR_ParseNameFromUint (words.data(), u.name);
        IR_ParseFormatFromUint (words.data(), u.format);
        if (u.format == IR_FORMAT_VERIDYN)
        {
            // A copy of the key, because the loop below changes it and testKey has to stay the
            // same for the next dump.
            juce::uint32 k[4] { testKey.words[0], testKey.words[1], testKey.words[2], testKey.words[3] };
            // Each pass deciphers two words, then adds one to all four key words. The first pair
            // uses testKey itself and the third uses each key word plus 2, so the pairs must be
            // taken in ascending order. The additions wrap around at 32 bits.
            for (int i = IR_HEADER_WORDS; i < IR_CAB_WORDS; i += 2)
            {
                IR_Decipher (&words[(size_t) i], k);
                for (auto& w : k)
                    ++w;
            }
            // Swaps only the top byte of word 7 for 0x80 and keeps the lower 24 bits, ahead of the
            // conversion to floating point. u.format was read earlier and so still reports what
            // the dump carried.
            words[7] = (words[7] & 0x00FFFFFFu) | 0x80000000u;
        }
        // There is room for one value per word during the conversion. The cut afterwards gives the
        // same length as reference returns, so both can be walked with one index.
        u.samples.resize (IR_CAB_WORDS);
        IR_ConvertUintToFloatingPt (words.data(), u.samples.data());
        u.samples.resize (IR_SAMPLE_COUNT);
        return u;
    }

    // The response as each step, tested on its own, makes it from the analytic samples.
    std::vector<double> reference (bool windowed, int normaliseCount, bool shaped, int mode, int format)
    {
        IRProcess process;
        CalcVeridynData veridyn;
        auto x = burstAt48k();
        if (windowed)
            process.windowIrData (x.data(), (int) (responseSeconds * 48000.0));
        process.ir_normalize (x.data(), normaliseCount);
        // With shaped false, modes 2 and 3 give the same response as mode 1; the format step below
        // still applies.
        if (shaped && mode == 3)
            process.ir_min_phase (x.data(), 0.0, N);
        if (shaped && mode == 2)
            process.ir_auto_trim (x.data(), N);
        // This has to come before the cut to IR_SAMPLE_COUNT, because the window covers 8192
        // samples and the layout draws its tail from samples far beyond 2040.
        if (format == 2)
        {
            process.windowIrData (x.data(), 8192);
            veridyn.execute (x.data());
        }
        x.resize (IR_SAMPLE_COUNT);
        return x;
    }
} // namespace

// Runs (3 + 2 + 3 + 3) modes times 2 formats, 22 conversions in all, through a single converter.
// State left behind by one conversion would therefore show up as a wrong response in a later one.
TEST (BrowserEntryConverter, EverySourceModeAndFormatGivesTheReferenceResponse)
{
    TempFolder folder;
    const int frames48 = (int) (responseSeconds * 48000.0), frames44 = (int) (responseSeconds * 44100.0);
    const auto silence = [] (double) { return 0.0; };

    const auto mono = folder.get().getChildFile ("Mono.wav");
    ASSERT_TRUE (writeWav (mono, 48000.0, 32, { sampled (frames48, 48000.0, burst) }));
    // The burst is on the right channel only and the left is silent, so reading the wrong channel,
    // or mixing both, cannot give the expected samples and pass unnoticed.
    const auto stereo = folder.get().getChildFile ("Stereo.wav");
    ASSERT_TRUE (
        writeWav (stereo, 44100.0, 32, { sampled (frames44, 44100.0, silence), sampled (frames44, 44100.0, burst) }));
    const auto fresh = folder.get().getChildFile ("Fresh.ir");
    const auto processed = folder.get().getChildFile ("Done.ir");
    const auto burstFloats = sampled (frames48, 48000.0, burst);
    // The name inside the body differs from the name of the entry, so the name check below also
    // shows that the entry's name is the one that reaches the dump.
    writeFile (fresh, irBody ("stored name", burstFloats, frames48, false));
    writeFile (processed, irBody ("stored name", burstFloats, frames48, true));

    struct Source
    {
        const char* what;
        BROWSER_DATA entry;
        // This and the next two fields go straight into reference and describe what the converter
        // should do with the source: WAVs are windowed, .ir bodies are not.
        bool windowed;
        // 8192 for a WAV, but for an .ir the sample count written into its body, here 2400.
        int normaliseCount;
        // False for an .ir marked as processed, whose samples must not go through trimming or
        // minimum phase a second time.
        bool shaped;
        double tolerance; // of the peak: float storage, and the resampler for another rate
        std::vector<int> modes;
    };
    // The minimum phase of a response with empty bands depends on how deep they are: the resampler's
    // stopband is not the analytic one's, so a resampled source is compared without it.
    const std::vector<Source> sources {
        { "48 kHz mono WAV",
          entryFor (mono, BROWSER_FILE_WAV_MONO, "  Mono Burst "),
          true,
          8192,
          true,
          1e-6,
          { 1, 2, 3 } },
        { "44.1 kHz WAV, right",
          entryFor (stereo, BROWSER_FILE_WAV_RIGHT, "Stereo (R)"),
          true,
          8192,
          true,
          2e-5,
          { 1, 2 } },
        { ".ir", entryFor (fresh, BROWSER_FILE_IR, "Fresh"), false, frames48, true, 1e-6, { 1, 2, 3 } },
        { ".ir marked processed",
          entryFor (processed, BROWSER_FILE_IR, "Done"),
          false,
          frames48,
          false,
          1e-6,
          { 1, 2, 3 } },
    };

    BrowserEntryConverter converter;
    for (const auto& source : sources)
    {
        for (const int mode : source.modes)
        {
            for (const int format : { 1, 2 })
            {
                const auto what =
                    juce::String (source.what) + ", mode " + juce::String (mode) + ", format " + juce::String (format);
                juce::MemoryBlock dump;
                const auto result = converter.ConvertFileData (&source.entry, settingsFor (mode, format), dump);
                ASSERT_TRUE (result.wasOk()) << what << ": " << result.getErrorMessage();
                // A fatal check, since unpacking a dump of another size would only add misleading
                // sample errors.
                ASSERT_EQ (dump.getSize(), 10905u) << what;

                const auto got = unpack (dump);
                // The entry's name is expected without its outer spaces: "  Mono Burst " has to
                // come back as "Mono Burst".
                EXPECT_EQ (got.name, source.entry.name.trim()) << what;
                EXPECT_EQ (got.format, format == 2 ? IR_FORMAT_VERIDYN : IR_FORMAT_FLOAT32) << what;

                const auto expected = reference (source.windowed, source.normaliseCount, source.shaped, mode, format);
                // Compares by magnitude but yields the signed sample, which may be negative. That
                // is why the limit below takes the absolute value again.
                const double peak = *std::max_element (expected.begin(), expected.end(),
                                                       [] (double a, double b) { return std::abs (a) < std::abs (b); });
                double worst = 0.0;
                for (size_t i = 0; i < expected.size(); ++i)
                    worst = std::max (worst, std::abs (got.samples[i] - expected[i]));
                // The limit grows with the peak: with a tolerance of 2e-5 and a peak of 0.5, no
                // sample may be off by more than 1e-5.
                EXPECT_LE (worst, source.tolerance * std::abs (peak)) << what;
            }
        }
    }
}

// The two models differ in the length of the address: model 3 has one 0x7F where model 8 has two,
// which accounts for 10904 against 10905 bytes. Only the opening bytes and the name are compared
// here; the samples are left to the test above.
TEST (BrowserEntryConverter, TheDumpIsAddressedToNoSlotAndCarriesThePaddedName)
{
    TempFolder folder;
    const auto file = folder.get().getChildFile ("Room.wav");
    ASSERT_TRUE (writeWav (file, 48000.0, 16, { sampled (2000, 48000.0, burst) }));

    BrowserEntryConverter converter;
    for (const auto& [model, size, start] : std::vector<std::tuple<juce::uint8, size_t, SysexTest::Bytes>> {
             { 8, 10905, SysexTest::framed ({ 8, 0x7A, 0x7F, 0x7F, 0x00, 0x10 }) },
             { 3, 10904, SysexTest::framed ({ 3, 0x7A, 0x7F, 0x00, 0x10 }) } })
    {
        juce::MemoryBlock dump;
        const auto entry = entryFor (file, BROWSER_FILE_WAV_MONO, "");
        ASSERT_TRUE (converter.ConvertFileData (&entry, settingsFor (1, 1, model), dump).wasOk());
        ASSERT_EQ (dump.getSize(), size);
        const auto* b = static_cast<const juce::uint8*> (dump.getData());
        EXPECT_EQ (SysexTest::Bytes (b, b + start.size()), start);

        // An entry without a name is stored as EMPTY, padded with spaces to 31 characters.
        std::vector<juce::uint32> words (IR_CAB_WORDS);
        ASSERT_TRUE (IR_UnpackSysexToUint (dump, words.data(), nullptr));
        // Looks at the header as raw characters, so that the padding itself is compared: 5 letters
        // and 26 spaces make 31.
        const auto* header = reinterpret_cast<const char*> (words.data());
        EXPECT_EQ (std::string (header, 31), "EMPTY" + std::string (26, ' '));
    }
}

TEST (BrowserEntryConverter, ConvertIrToSysexAppendsTheDump)
{
    TempFolder folder;
    const auto file = folder.get().getChildFile ("Room.wav");
    ASSERT_TRUE (writeWav (file, 48000.0, 16, { sampled (2000, 48000.0, burst) }));
    const auto entry = entryFor (file, BROWSER_FILE_WAV_MONO, "Room");

    BrowserEntryConverter converter;
    // Two bytes are already in the block, so the expected size is 2 + 10905 = 10907. A call that
    // replaced the content would end at 10905.
    juce::MemoryBlock out ("ab", 2);
    ASSERT_TRUE (converter.ConvertIrToSysex (&entry, settingsFor (1, 1), out).wasOk());
    EXPECT_EQ (out.getSize(), 2u + 10905u);
}

// Each case pairs an entry with settings and a piece of the expected message, so a refusal for
// some other reason fails the test too.
TEST (BrowserEntryConverter, RefusesWhatItCannotConvertWithItsReasonAndLeavesTheOutputAlone)
{
    TempFolder folder;
    const auto dir = folder.get();
    const auto response = sampled (2000, 48000.0, burst);

    ASSERT_TRUE (writeWav (dir.getChildFile ("Silent.wav"), 48000.0, 24, { std::vector<float> (4000, 0.0f) }));
    ASSERT_TRUE (writeWav (dir.getChildFile ("Stereo.wav"), 48000.0, 16, { response, response }));
    ASSERT_TRUE (writeWav (dir.getChildFile ("Mono.wav"), 48000.0, 16, { response }));
    // The body is built properly and resized afterwards, so its beginning is genuine and it is the
    // length that gives it away.
    auto shortBody = irBody ("Short", response, 2000, false);
    shortBody.setSize (20000);
    writeFile (dir.getChildFile ("Short.ir"), shortBody);
    writeFile (dir.getChildFile ("Good.ir"), irBody ("Good", response, 2000, false));
    // Real samples with a stored count of 0: the count decides, and the entry must be refused as
    // silent.
    writeFile (dir.getChildFile ("NoSamples.ir"), irBody ("None", response, 0, false));
    writeFile (dir.getChildFile ("Huge.ir"), juce::MemoryBlock (2 * 1024 * 1024, true));
    // The body is enciphered with this key while the settings carry testKey, so deciphering
    // succeeds mechanically but yields other values than were put in.
    const IR_CIPHER_KEY wrongKey { { 1, 2, 3, 4 } };
    writeFile (dir.getChildFile ("OtherKey.ir"), irBody ("Other", response, 2000, false, wrongKey));

    // Without a key, format 1 is refused only for an .ir, whose body has to be deciphered. Format
    // 2 needs the key for a WAV as well, because its dump is enciphered, hence the second settings
    // object.
    auto noKey = settingsFor (1, 1);
    noKey.cipherKey.reset();
    auto noKeyHighResolution = settingsFor (1, 2);
    noKeyHighResolution.cipherKey.reset();
    auto presets = settingsFor (1, 1);
    presets.slots = BANK_TYPE_PRESETS;

    struct Case
    {
        const char* what;
        BROWSER_DATA entry;
        BrowserEntryConverter::SETTINGS settings;
        const char* reason; // part of the message
    };
    const std::vector<Case> cases {
        { "silent WAV", entryFor (dir.getChildFile ("Silent.wav"), BROWSER_FILE_WAV_MONO, "S"), settingsFor (2, 1),
          "silent" },
        { "stereo WAV listed as mono", entryFor (dir.getChildFile ("Stereo.wav"), BROWSER_FILE_WAV_MONO, "S"),
          settingsFor (1, 1), "left or its right channel" },
        { "missing file", entryFor (dir.getChildFile ("Gone.wav"), BROWSER_FILE_WAV_MONO, "G"), settingsFor (1, 1),
          "does not exist" },
        { "short .ir body", entryFor (dir.getChildFile ("Short.ir"), BROWSER_FILE_IR, "S"), settingsFor (1, 1),
          "damaged" },
        { ".ir without samples", entryFor (dir.getChildFile ("NoSamples.ir"), BROWSER_FILE_IR, "N"), settingsFor (1, 1),
          "silent" },
        { "oversized .ir", entryFor (dir.getChildFile ("Huge.ir"), BROWSER_FILE_IR, "H"), settingsFor (1, 1),
          "too large" },
        { ".ir of another key", entryFor (dir.getChildFile ("OtherKey.ir"), BROWSER_FILE_IR, "O"), settingsFor (3, 1),
          "cipher key may not be the right one" },
        { ".ir without a key", entryFor (dir.getChildFile ("Good.ir"), BROWSER_FILE_IR, "G"), noKey,
          "needs the impulse-response cipher key" },
        { "high resolution without a key", entryFor (dir.getChildFile ("Mono.wav"), BROWSER_FILE_WAV_MONO, "M"),
          noKeyHighResolution, "The high-resolution format needs the impulse-response cipher key" },
        { "WAV into a preset slot", entryFor (dir.getChildFile ("Mono.wav"), BROWSER_FILE_WAV_MONO, "M"), presets,
          "only into user cab slots" },
        { "untyped entry", entryFor (dir.getChildFile ("Mono.wav"), BROWSER_FILE_NONE, "M"), settingsFor (1, 1),
          "nothing the device can load" },
    };

    BrowserEntryConverter converter;
    for (const auto& c : cases)
    {
        // Starts with known content, so that clearing the block or writing part of a dump before
        // the failure is noticed would be caught.
        juce::MemoryBlock out ("keep", 4);
        const auto result = converter.ConvertFileData (&c.entry, c.settings, out);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.what << ": " << result.getErrorMessage();
        EXPECT_EQ (out, juce::MemoryBlock ("keep", 4)) << c.what;
    }

    // A null entry must come back as a failed result and not be dereferenced.
    juce::MemoryBlock out;
    EXPECT_TRUE (converter.ConvertFileData (nullptr, settingsFor (1, 1), out).failed());
}

// The body claims 1000000 samples, far more than it holds. The expected response is normalised
// over 8192 samples, so the count has to be limited before it is used as a range.
TEST (BrowserEntryConverter, AnIrSampleCountBeyondItsSamplesNormalisesTheSamplesItCarries)
{
    TempFolder folder;
    const auto response = sampled (2000, 48000.0, burst);
    const auto file = writeFile (folder.get().getChildFile ("Count.ir"), irBody ("C", response, 1000000, false));

    BrowserEntryConverter converter;
    juce::MemoryBlock dump;
    const auto entry = entryFor (file, BROWSER_FILE_IR, "C");
    ASSERT_TRUE (converter.ConvertFileData (&entry, settingsFor (1, 1), dump).wasOk());

    const auto got = unpack (dump);
    // reference builds 2400 samples and the file was made from 2000, yet both agree: at sample
    // 2000, about 41.7 ms, the envelope's exponent is near -2217 and the result underflows to
    // zero.
    const auto expected = reference (false, 8192, true, 1, 1);
    for (size_t i = 0; i < got.samples.size(); ++i)
        ASSERT_NEAR (got.samples[i], expected[i], 1e-6) << i;
}

//==============================================================================
namespace
{
    // Builds the smallest preset dump, a start message directly followed by an end message, for
    // the given model.
    juce::MemoryBlock presetDump (juce::uint8 model)
    {
        // Has to be a named object: it must live while both messages are created, and an unnamed
        // temporary would be gone at the end of its own statement.
        const SysexTest::ModelByte scope (model);
        juce::MidiMessage start, end;
        QORSysexMsg::PAYLOAD_PATCH_START startPayload;
        QORSysexMsg::PAYLOAD_PATCH_END endPayload;
        QORSysexMsg::Create_Sysex_Patch_Start (&start, &startPayload);
        QORSysexMsg::Create_Sysex_Patch_End (&end, &endPayload);

        juce::MemoryBlock dump (start.getRawData(), (size_t) start.getRawDataSize());
        dump.append (end.getRawData(), (size_t) end.getRawDataSize());
        return dump;
    }

    // No path is set, so the converter can only work from the dump in memory.
    BROWSER_DATA sysexEntry (const juce::MemoryBlock& dump, BROWSER_FILE_TYPE type)
    {
        BROWSER_DATA entry;
        entry.fileType = type;
        entry.dump = dump;
        entry.name = "Entry";
        return entry;
    }
} // namespace

// A dump for the device's own model must come out byte for byte, a model 3 cab must be packed
// again for model 8, and the rest must be refused with an empty output.
TEST (BrowserEntryConverter, SysexEntriesAreTakenAsTheyAreRepackedOrRefused)
{
    const auto samples = std::vector<float> (2040, 0.125f);
    const auto cab8 = cabDump ("Eight", samples, 8);
    const auto cab3 = cabDump ("Three", samples, 3);
    const auto cab5 = cabDump ("Five", samples, 5);
    // A single flipped bit in a copy; the length stays the same, so a size check alone would not
    // find it.
    auto corrupt3 = cab3;
    static_cast<juce::uint8*> (corrupt3.getData())[40] ^= 0x01;
    // Two complete cab dumps back to back. Each would be accepted alone, but an entry has to fill
    // exactly one slot.
    auto bank = cab8;
    bank.append (cab8.getData(), cab8.getSize());

    auto presets8 = settingsFor (1, 1, 8);
    presets8.slots = BANK_TYPE_PRESETS;
    // The same model 3 preset is tried against devices of model 8 and 6 and must fail with
    // different reasons: the first cannot use it, while the second gets as far as translating it
    // and cannot read it.
    auto presets6 = settingsFor (1, 1, 6);
    presets6.slots = BANK_TYPE_PRESETS;

    // Repacking keeps the name held in the dump, "Three", and not the entry's name "Entry", unlike
    // the conversion of WAV and .ir files.
    const auto repacked3 = cabDump ("Three", samples, 8);

    struct Case
    {
        const char* what;
        BROWSER_DATA entry;
        BrowserEntryConverter::SETTINGS settings;
        std::optional<juce::MemoryBlock> expected; // absent: refused
        // Read only for refused cases; the accepted ones leave it empty.
        const char* reason;
    };
    const std::vector<Case> cases {
        { "cab of the device's model", sysexEntry (cab8, BROWSER_FILE_CAB_SYSEX), settingsFor (1, 1), cab8, "" },
        { "cab of model 3", sysexEntry (cab3, BROWSER_FILE_CAB_SYSEX), settingsFor (1, 1), repacked3, "" },
        { "damaged cab of model 3", sysexEntry (corrupt3, BROWSER_FILE_CAB_SYSEX), settingsFor (1, 1), std::nullopt,
          "damaged" },
        { "cab of a model without cabs", sysexEntry (cab5, BROWSER_FILE_CAB_SYSEX), settingsFor (1, 1), std::nullopt,
          "cannot use" },
        { "cab bank", sysexEntry (bank, BROWSER_FILE_CAB_SYSEX), settingsFor (1, 1), std::nullopt,
          "no single user cab" },
        { "preset into cab slots", sysexEntry (presetDump (8), BROWSER_FILE_PRESET_SYSEX), settingsFor (1, 1),
          std::nullopt, "no single user cab" },
        { "preset of the device's model", sysexEntry (presetDump (8), BROWSER_FILE_PRESET_SYSEX), presets8,
          presetDump (8), "" },
        { "preset of another model", sysexEntry (presetDump (3), BROWSER_FILE_PRESET_SYSEX), presets8, std::nullopt,
          "cannot use" },
        { "preset that needs translating", sysexEntry (presetDump (3), BROWSER_FILE_PRESET_SYSEX), presets6,
          std::nullopt, "cannot be read" },
        { "cab into preset slots", sysexEntry (cab8, BROWSER_FILE_CAB_SYSEX), presets8, std::nullopt,
          "no single preset" },
    };

    BrowserEntryConverter converter;
    for (const auto& c : cases)
    {
        // A new empty block for each case, so the comparison covers the whole output and a refusal
        // can be checked with isEmpty.
        juce::MemoryBlock out;
        const auto result = converter.ConvertFileData (&c.entry, c.settings, out);
        if (c.expected.has_value())
        {
            ASSERT_TRUE (result.wasOk()) << c.what << ": " << result.getErrorMessage();
            EXPECT_EQ (out, *c.expected) << c.what;
        }
        else
        {
            EXPECT_TRUE (result.failed()) << c.what;
            EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.what << ": " << result.getErrorMessage();
            EXPECT_TRUE (out.isEmpty()) << c.what;
        }
    }
}
