/*
 * Runs the impulse-response parser over files made for the purpose and checks the record it hands
 * back. In most tests a fixture builds a WAV file, an enciphered body or a sysex dump, the file
 * lands in a temporary folder, and Parsed takes it through key, path, parsing and record retrieval
 * in that order. Accepted files are judged by their samples, lengths and names, refused ones by
 * their error code and the name they still get. Two tests call the body-reading functions
 * directly, without a file.
 */
#include "library/irconvert/IRFileParser.h"
#include "library/irconvert/IRFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace IR_DEFINES;
using namespace IRFixture;

namespace
{
    // Parses one file and keeps its record for the test.
    struct Parsed
    {
        explicit Parsed (const juce::File& file, std::optional<IR_CIPHER_KEY> key = testKey)
        {
            // The key and the path go in before parseFiles, which works from both. An empty key
            // stands for a parser that has none, as the keyless cases need.
            parser.setCipherKey (key);
            parser.setFilePath (file.getFullPathName());
            parser.parseFiles();
            juce::Array<IR_DATA*> records;
            parser.getIrData (records);
            EXPECT_EQ (records.size(), 1);
            record = records.getFirst();
        }

        const IR_DATA& operator*() const { return *record; }
        const IR_DATA* operator->() const { return record; }

        // The record came from this parser and is not deleted here, so the parser stays beside it
        // for as long as the test reads the record.
        IRFileParser parser;
        IR_DATA* record = nullptr;
    };

    // A file the parser refuses: with this key it gives this error and is named by its file name.
    struct Refusal
    {
        juce::File file;
        std::optional<IR_CIPHER_KEY> key;
        // May be IR_ERROR_NONE: a body that is too short or a corrupt dump is refused through ok
        // alone, with no specific reason given.
        int error;
    };

    void expectRefused (const std::vector<Refusal>& cases)
    {
        for (const auto& c : cases)
        {
            const Parsed parsed (c.file, c.key);
            EXPECT_FALSE (parsed->ok) << c.file.getFileName();
            EXPECT_EQ (parsed->error, c.error) << c.file.getFileName();
            // The name includes the extension, such as "Short.ir", which tells it apart from a
            // name read out of the file's content.
            EXPECT_EQ (parsed->name, c.file.getFileName());
        }
    }

    // The same seed gives the same samples again, so a failure can be repeated. Values stay within
    // half of full scale.
    std::vector<float> noise (int count, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> value (-0.5f, 0.5f);
        std::vector<float> out ((size_t) count);
        for (auto& v : out)
            v = value (random);
        return out;
    }
} // namespace

//==============================================================================
TEST (IRFileParserWav, EveryDepthAndRateKeepsA1kHzSineAtItsFrequencyAndLevel)
{
    TempFolder folder;
    // The amplitude is captured by value, so the returned function stays valid after this lambda
    // has returned.
    const auto tone = [] (double amplitude)
    { return [amplitude] (double t) { return amplitude * std::sin (2.0 * M_PI * 1000.0 * t); }; };

    struct Depth
    {
        const char* name;
        std::function<bool (const juce::File&, double, const Channels&)> write;
        double allowedResidual; // 8-bit samples carry about 48 dB of signal to noise, the others far more
    };
    // Binds the bit depth, which leaves the same three arguments that writeWavInt32 takes, so both
    // fit the table's write member.
    const auto juceWriter = [] (int bits)
    { return [bits] (const juce::File& f, double rate, const Channels& c) { return writeWav (f, rate, bits, c); }; };
    const std::vector<Depth> depths {
        { "8-bit", juceWriter (8), 0.03 }, { "16-bit", juceWriter (16), 1e-3 }, { "24-bit", juceWriter (24), 1e-3 },
        { "32-bit", writeWavInt32, 1e-3 }, { "float", juceWriter (32), 1e-3 }, // JUCE writes 32 bits as floats
    };

    for (const auto& depth : depths)
    {
        for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            for (const int channelCount : { 1, 2 })
            {
                const int frames = (int) (rate / 2); // 500 ms
                Channels channels { sampled (frames, rate, tone (0.5)) };
                // The second channel has half the level of the first, so swapped or mixed channels
                // would fail the level check.
                if (channelCount == 2)
                    channels.push_back (sampled (frames, rate, tone (0.25)));

                const auto file = folder.get().getChildFile ("Sine.wav");
                ASSERT_TRUE (depth.write (file, rate, channels));
                const Parsed parsed (file);
                const auto what = juce::String (depth.name) + " " + juce::String (rate) + " Hz "
                                  + juce::String (channelCount) + " channels";

                ASSERT_TRUE (parsed->ok) << what;
                EXPECT_EQ (parsed->kind, IR_KIND_WAV);
                EXPECT_EQ (parsed->name, "Sine");
                EXPECT_EQ (parsed->channelCount, channelCount);
                EXPECT_EQ (parsed->stereo, channelCount == 2);
                EXPECT_EQ (parsed->channelMode, channelCount == 2 ? 3 : 1);
                // Half a second makes 24000 samples at 48 kHz, more than is kept: the converted
                // length stops at 16384 and the sample count at 8192. The source length still
                // tells the file's own frames, 22050 at 44.1 kHz.
                EXPECT_EQ (parsed->sampleCount, 8192);
                EXPECT_EQ (parsed->sourceLength, frames);
                EXPECT_EQ (parsed->convertedLength, 16384);

                for (int c = 0; c < channelCount; ++c)
                {
                    // The range keeps clear of both ends of the kept samples. Its 6000 samples
                    // hold 125 whole periods of 48 samples each. A tone at any other frequency
                    // would not fit the sine and would turn up in the residual.
                    const auto fit = fitTone (parsed->samples[c], 1000, 7000, 1000.0);
                    const double expected = c == 0 ? 0.5 : 0.25;
                    EXPECT_NEAR (20.0 * std::log10 (fit.amplitude / expected), 0.0, 0.1) << what << " channel " << c;
                    EXPECT_LT (fit.residual, depth.allowedResidual) << what << " channel " << c;
                }
                // The tone is still sounding at this point in the source, so a zero here shows
                // that the record was cut at 8192 samples.
                EXPECT_EQ (parsed->samples[0][8192], 0.0) << what;
            }
        }
    }
}

TEST (IRFileParserWav, A30kHzToneIn96kHzFileEndsBelowMinus120dB)
{
    TempFolder folder;
    const double rate = 96000.0;
    // Faded in over 20 ms, so that the switch-on itself has nothing below 24 kHz.
    const auto tone = [] (double t)
    {
        // The raised cosine climbs from 0 through 0.5 at 10 ms to 1 at 20 ms, where it meets the
        // steady level without a step.
        const double ramp = t < 0.02 ? 0.5 - 0.5 * std::cos (M_PI * t / 0.02) : 1.0;
        return 0.5 * ramp * std::sin (2.0 * M_PI * 30000.0 * t);
    };
    const auto file = folder.get().getChildFile ("Ultrasonic.wav");
    ASSERT_TRUE (writeWav (file, rate, 32, { sampled ((int) rate, rate, tone) }));

    const Parsed parsed (file);
    ASSERT_TRUE (parsed->ok);
    // 30 kHz lies above the 24 kHz that a 48 kHz signal can carry, and unfiltered it would fold
    // down to 18 kHz. The level is taken relative to the rms of the steady tone, 0.5 / sqrt(2).
    // The fade-in lasts 960 samples at 48 kHz, so starting at 1500 leaves it out.
    EXPECT_LT (20.0 * std::log10 (rms (parsed->samples[0], 1500, 8192) / (0.5 / std::sqrt (2.0))), -120.0);
}

TEST (IRFileParserWav, AShortFileIsResampledToItsConvertedLengthAndZerosFollow)
{
    TempFolder folder;
    const auto file = folder.get().getChildFile ("Tiny.wav");
    ASSERT_TRUE (writeWav (file, 44100.0, 16, { std::vector<float> (100, 0.5f) }));

    const Parsed parsed (file);
    ASSERT_TRUE (parsed->ok);
    EXPECT_EQ (parsed->sampleCount, 8192);
    EXPECT_EQ (parsed->sourceLength, 100);
    EXPECT_EQ (parsed->convertedLength, 109); // 100 frames at 44.1 kHz last 108.8 samples at 48 kHz
    EXPECT_EQ (parsed->name, "Tiny");
    // Sample 50 lies near the middle of the 109, away from the edges of the signal, so the
    // constant level should come through there.
    EXPECT_NEAR (parsed->samples[0][50], 0.5, 0.01);
    for (int i = 109; i < IR_BUFFER_SAMPLES; ++i)
        ASSERT_EQ (parsed->samples[0][i], 0.0) << i;
}

TEST (IRFileParserWav, ReadingOnlyWhatTheKeptSamplesNeedGivesWhatTheWholeFileWould)
{
    TempFolder folder;
    for (const double rate : { 44100.0, 96000.0, 192000.0 })
    {
        // Two seconds are far more than the record keeps, which gives the parser something to
        // leave unread. Noise differs from sample to sample, so a shift shows up as well.
        const auto samples = noise ((int) rate * 2, 9);
        const auto file = folder.get().getChildFile ("Long.wav");
        ASSERT_TRUE (writeWav (file, rate, 32, { samples }));

        const Parsed parsed (file);
        ASSERT_TRUE (parsed->ok);

        const std::vector<double> whole (samples.begin(), samples.end());
        std::vector<double> expected (IR_FILE_SAMPLES);
        const double* in[] { whole.data() };
        double* out[] { expected.data() };
        // The reference resamples the complete signal. If the parser read too little for the last
        // kept samples, the comparison below would fail towards the end of the range.
        ASSERT_EQ (resample (in, 1, (int) whole.size(), rate, out, IR_FILE_SAMPLES), IR_FILE_SAMPLES);

        for (int i = 0; i < IR_FILE_SAMPLES; ++i)
            ASSERT_NEAR (parsed->samples[0][i], expected[(size_t) i], 1e-9) << rate << " Hz, sample " << i;
    }
}

TEST (IRFileParserWav, RefusesFilesWithoutOneOrTwoChannelsOrAnAudioRateOrNotWav)
{
    TempFolder folder;
    const auto three = folder.get().getChildFile ("Three.wav");
    ASSERT_TRUE (writeWav (three, 48000.0, 16, { noise (100, 1), noise (100, 2), noise (100, 3) }));

    // The 200 bytes appended match the data size in the header, 100 mono frames of 16 bits, so the
    // rate is the one thing out of order in this file and the next.
    auto rate = wavHeader (1000000, 1, 16, 200);
    rate.append (std::vector<char> (200).data(), 200);
    auto slow = wavHeader (1, 1, 16, 200);
    slow.append (std::vector<char> (200).data(), 200);

    // A refused WAV file is named without its extension, "Three" and not "Three.wav", so these
    // cases carry their own name instead of going through expectRefused.
    struct Case
    {
        juce::File file;
        int error;
        const char* name;
    };
    const std::vector<Case> cases {
        { three, IR_ERROR_CHANNELS, "Three" },
        { writeFile (folder.get().getChildFile ("Fast.wav"), rate), IR_ERROR_SAMPLE_RATE, "Fast" },
        { writeFile (folder.get().getChildFile ("Slow.wav"), slow), IR_ERROR_SAMPLE_RATE, "Slow" },
        { writeFile (folder.get().getChildFile ("Text.wav"), juce::MemoryBlock ("not a wave file", 15)),
          IR_ERROR_NOT_WAV, "Text" },
    };

    for (const auto& c : cases)
    {
        const Parsed parsed (c.file);
        EXPECT_FALSE (parsed->ok) << c.name;
        EXPECT_EQ (parsed->error, c.error) << c.name;
        EXPECT_EQ (parsed->name, c.name);
    }
}

TEST (IRFileParserWav, AHeaderClaimingMoreDataThanTheFileHoldsReadsWhatIsThere)
{
    TempFolder folder;
    auto data = wavHeader (48000, 2, 16, 0x7FFFFFF0u);
    // 300 interleaved stereo frames make 1200 bytes, far fewer than the header claims. Each sample
    // is 8192 / 32768 = 0.25.
    std::vector<juce::int16> frames (2 * 300, 8192);
    data.append (frames.data(), frames.size() * sizeof (juce::int16));
    const Parsed parsed (writeFile (folder.get().getChildFile ("Truncated.wav"), data));

    ASSERT_TRUE (parsed->ok);
    // The file is already at 48 kHz, so frames keep their positions: frame 299 is the last one
    // present and silence starts at 300.
    EXPECT_NEAR (parsed->samples[1][299], 0.25, 1e-6);
    EXPECT_EQ (parsed->samples[1][300], 0.0);
    EXPECT_EQ (parsed->samples[0][8191], 0.0);
}

//==============================================================================
TEST (IRFileParserIr, ReadsTheBodyItsCountProcessedFlagAndName)
{
    TempFolder folder;
    const auto samples = noise (8192, 4);
    // The trailing spaces have to be trimmed, and the name must come from the body, since the file
    // itself is called "Room.ir".
    const auto file = writeFile (folder.get().getChildFile ("Room.ir"), irBody ("Big Room   ", samples, 5000, true));

    const Parsed parsed (file);
    ASSERT_TRUE (parsed->ok);
    EXPECT_EQ (parsed->kind, IR_KIND_IR);
    EXPECT_EQ (parsed->name, "Big Room");
    // The count is the one the body declares. It doesn't limit what is read: all 8192 samples are
    // compared below.
    EXPECT_EQ (parsed->sampleCount, 5000);
    EXPECT_TRUE (parsed->processed);
    EXPECT_EQ (parsed->channelCount, 1);
    // Exact comparison is right here, because a float widens to double without loss and the
    // samples of a body are not resampled.
    for (int i = 0; i < 8192; ++i)
        ASSERT_EQ (parsed->samples[0][i], (double) samples[(size_t) i]) << i;
    EXPECT_EQ (parsed->samples[0][8192], 0.0);
}

TEST (IRFileParserIr, LimitsTheFileSampleCountToTheSamplesItCarries)
{
    TempFolder folder;
    // Too large a count is cut to 8192 and a negative one becomes 0, and neither gets the file
    // refused. 8193 is one past the limit, and INT32_MIN can't be negated without overflow.
    for (const auto& [count, expected] : std::vector<std::pair<juce::int32, int>> { { 1000000, 8192 },
                                                                                    { 8193, 8192 },
                                                                                    { 8192, 8192 },
                                                                                    { 0, 0 },
                                                                                    { -5, 0 },
                                                                                    { INT32_MIN, 0 } })
    {
        const auto file = writeFile (folder.get().getChildFile ("Count.ir"), irBody ("C", noise (10, 1), count, false));
        const Parsed parsed (file);
        ASSERT_TRUE (parsed->ok) << count;
        EXPECT_EQ (parsed->sampleCount, expected) << count;
    }
}

TEST (IRFileParserIr, RefusesShortOversizedAndKeylessFilesNamingThemByTheirFileName)
{
    TempFolder folder;
    auto shortBody = irBody ("Short", noise (10, 1), 10, false);
    // Shrinking the block keeps its beginning, so the name "Short" is still in there, yet the
    // refusal must go by the file name.
    shortBody.setSize (32943);
    // One byte over the limit. The cast comes before the addition, so the sum is formed in size_t.
    juce::MemoryBlock huge ((size_t) IRFileParser::maxFileSize + 1, true);

    const std::vector<Refusal> cases {
        { writeFile (folder.get().getChildFile ("Short.ir"), shortBody), testKey, IR_ERROR_NONE },
        { writeFile (folder.get().getChildFile ("Huge.ir"), huge), testKey, IR_ERROR_TOO_LARGE },
        { writeFile (folder.get().getChildFile ("Huge.irx"), huge), testKey, IR_ERROR_TOO_LARGE },
        { writeFile (folder.get().getChildFile ("Keyless.ir"), irBody ("K", noise (10, 1), 10, false)), std::nullopt,
          IR_ERROR_NO_CIPHER_KEY },
    };

    expectRefused (cases);
}

TEST (IRFileParserIr, AnIrxFileCarriesItsMetadataBeforeTheBody)
{
    TempFolder folder;
    juce::MemoryBlock header ((size_t) IRMetadata::headerSize, true);
    auto* h = static_cast<char*> (header.getData());
    h[0] = 1;
    // Every field filled to its size with its own letter, so a wrong size shifts every later field.
    int at = 2;
    // An entry with a negative index ends the table. The fields follow each other without gaps
    // from byte 2 on.
    for (int i = 0; g_irMetaFields_ver1[i].index >= 0; ++i)
    {
        std::fill (h + at, h + at + g_irMetaFields_ver1[i].size, (char) ('A' + i));
        at += g_irMetaFields_ver1[i].size;
    }
    // Writes 15 characters over the first field and a zero after them, so the letters left behind
    // it are not part of the name. The spaces at both ends must be trimmed on reading.
    std::memcpy (h + 2, "  Padded Name  ", 15);
    h[2 + 15] = 0;
    // Pins the sum of the field sizes: 604 is the 2 bytes at the front plus every field in the
    // table.
    EXPECT_EQ (at, 604);

    // Appending to a copy leaves the header at its own size, and h goes on pointing into it, so
    // the second half of the test can change the version byte and use it again.
    auto file = header;
    file.append (irBody ("Body", noise (8192, 2), 8192, false).getData(), (size_t) IR_BODY_SIZE);
    const Parsed parsed (writeFile (folder.get().getChildFile ("Meta.IRX"), file));

    ASSERT_TRUE (parsed->ok);
    EXPECT_EQ (parsed->kind, IR_KIND_IRX);
    EXPECT_EQ (parsed->name, "Body");
    EXPECT_EQ (parsed->metadata.GetField (0), "Padded Name");
    // These fields are filled to their last byte with no zero between them, so reading has to stop
    // at the field's size. Field 1 must be all "B", and one byte too many would bring in a "C".
    for (int i = 1; i < IRMetadata::fieldCount; ++i)
        EXPECT_EQ (parsed->metadata.GetField (i),
                   juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) ('A' + i)),
                                                 g_irMetaFields_ver1[i].size))
            << g_irMetaFields_ver1[i].label;

    // Another version keeps the fields empty, the body is still read.
    h[0] = 2;
    auto otherVersion = header;
    otherVersion.append (irBody ("Body", noise (8192, 2), 8192, false).getData(), (size_t) IR_BODY_SIZE);
    const Parsed second (writeFile (folder.get().getChildFile ("Other.irx"), otherVersion));
    ASSERT_TRUE (second->ok);
    for (int i = 0; i < IRMetadata::fieldCount; ++i)
        EXPECT_TRUE (second->metadata.GetField (i).isEmpty()) << i;
}

TEST (IRFileUtilities, TheNameOfABodyNeedsNoKeyAndAtLeast64Bytes)
{
    juce::String name;
    const auto body = irBody ("Scan Me  ", {}, 0, false);
    // The first 64 bytes hold the name in the clear, and no key is passed. At 63 bytes the name
    // field is incomplete and the call must fail.
    ASSERT_TRUE (IR_ParseNameFromIR (juce::MemoryBlock (body.getData(), 64), name));
    EXPECT_EQ (name, "Scan Me");
    EXPECT_FALSE (IR_ParseNameFromIR (juce::MemoryBlock (body.getData(), 63), name));
}

TEST (IRFileUtilities, ReadingABodyLeavesItReadableAgain)
{
    const auto samples = noise (8192, 6);
    const auto body = irBody ("Twice", samples, 8192, false);
    std::vector<double> first (8192), second (8192);
    int count = 0;
    bool processed = false;
    juce::String name;
    ASSERT_TRUE (IR_Parse_Data (body, first.data(), count, processed, name, testKey));
    // The samples are stored enciphered. Had the first call deciphered them inside the body, this
    // one would work on words already in the clear and return different values.
    ASSERT_TRUE (IR_Parse_Data (body, second.data(), count, processed, name, testKey));
    EXPECT_EQ (first, second);
    // Two equal results could both be wrong, so one value is also checked against the input.
    EXPECT_EQ (first[77], (double) samples[77]);
}

//==============================================================================
TEST (IRFileParserSysex, ReadsACabDumpAndARawDump)
{
    TempFolder folder;
    const auto samples = noise (2040, 8);
    // Built for model 3, whereas the other cab dump made in these tests uses the fixture's default
    // of 8.
    const Parsed cab (writeFile (folder.get().getChildFile ("Cab.syx"), cabDump ("Green 412", samples, 3)));
    ASSERT_TRUE (cab->ok);
    EXPECT_EQ (cab->name, "Green 412");
    EXPECT_EQ (cab->sampleCount, 2040);
    EXPECT_FALSE (cab->raw);
    EXPECT_EQ (cab->samples[0][2039], (double) samples[2039]);
    EXPECT_EQ (cab->samples[0][2040], 0.0);

    const auto rawSamples = noise (8192, 9);
    const Parsed raw (writeFile (folder.get().getChildFile ("Raw.syx"), rawDump (rawSamples)));
    ASSERT_TRUE (raw->ok);
    EXPECT_TRUE (raw->raw);
    EXPECT_EQ (raw->name, "");
    // A raw dump has no name to give, and its count is 2040 as for a cab, although all 8192
    // samples are delivered, as the last one shows.
    EXPECT_EQ (raw->sampleCount, 2040);
    EXPECT_EQ (raw->samples[0][8191], (double) rawSamples[8191]);
}

TEST (IRFileParserSysex, RefusesWhatIsNoReadableCabWithItsReason)
{
    TempFolder folder;
    auto corrupt = cabDump ("Broken", noise (2040, 1));
    // Flipping the lowest bit leaves the top bit alone, so the byte is still valid sysex data and
    // the framing stays intact; the damage is in the content.
    static_cast<juce::uint8*> (corrupt.getData())[100] ^= 0x01;
    const auto preset = SysexTest::framed ({ 8, 0x77, 0, 0 });

    // The first case differs from a readable cab dump in its format byte, so that byte has to
    // bring about the high-resolution error. The raw dump is well formed and lacks nothing but the
    // key.
    const std::vector<Refusal> cases {
        { writeFile (folder.get().getChildFile ("HighRes.syx"), cabDump ("HR", noise (2040, 1), 8, IR_FORMAT_VERIDYN)),
          testKey, IR_ERROR_HIGH_RESOLUTION },
        { writeFile (folder.get().getChildFile ("Preset.syx"), juce::MemoryBlock (preset.data(), preset.size())),
          testKey, IR_ERROR_NOT_A_CAB },
        { writeFile (folder.get().getChildFile ("Corrupt.syx"), corrupt), testKey, IR_ERROR_NONE },
        { writeFile (folder.get().getChildFile ("RawKeyless.syx"), rawDump (noise (10, 1))), std::nullopt,
          IR_ERROR_NO_CIPHER_KEY },
    };

    expectRefused (cases);
}

TEST (IRFileParser, KnowsKindsByExtensionInAnyCaseAndReportsMissingFiles)
{
    const std::vector<std::pair<const char*, int>> kinds {
        { "a.syx", IR_KIND_SYSEX }, { "a.SYX", IR_KIND_SYSEX }, { "a.ir", IR_KIND_IR },
        { "a.Ir", IR_KIND_IR },     { "a.wav", IR_KIND_WAV },   { "a.WAV", IR_KIND_WAV },
        { "a.irx", IR_KIND_IRX },   { "a.txt", IR_KIND_OTHER }, { "wav", IR_KIND_OTHER },
    };
    // The kind follows from the name alone, so these files need not exist. The last entry, "wav",
    // has no dot and therefore no extension, which makes it IR_KIND_OTHER.
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ (IRFileParser::determineFileType (juce::File ("/tmp").getChildFile (name)), kind) << name;

    TempFolder folder;
    // This file does exist, so the error has to come from its extension and not from a failed
    // read.
    const Parsed other (writeFile (folder.get().getChildFile ("Notes.txt"), juce::MemoryBlock ("x", 1)));
    EXPECT_EQ (other->error, IR_ERROR_UNSUPPORTED_KIND);

    const Parsed missing (folder.get().getChildFile ("Gone.wav"));
    EXPECT_FALSE (missing->ok);
    EXPECT_EQ (missing->error, IR_ERROR_NO_FILE);
    // A missing file still gets a record, which keeps the path it was asked for. Its name stays
    // empty, unlike that of the refused files above.
    EXPECT_EQ (missing->path, folder.get().getChildFile ("Gone.wav").getFullPathName());
    EXPECT_TRUE (missing->name.isEmpty());
}
