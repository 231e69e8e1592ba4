/*
 * Fills an effect manager with parameter texts, exports them as comma-separated text to a
 * temporary folder, and compares the whole file with the expected string. The texts go into an X
 * set or a Y set, the row names come mostly from a fake label source, and a modifier supplies the
 * columns after the two values. Values, labels, modifier settings and stale marks have to be in
 * place before the export, which reads them all in one pass. The remaining tests cover quoting,
 * replacing an older file and paths that cannot be written.
 */
#include "FakeParameterLabels.h"
#include "device/model/effects/EffectManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    constexpr juce::uint16 kAmp = 106;   // type selector 0
    constexpr juce::uint16 kDelay = 112; // type selector 0, bypass 22, global mix 21
    constexpr juce::uint16 kReverb = 110;

    // The header separates its seventeen names with a comma and a blank, while the rows below it
    // use a bare comma, so the two cannot be built by one shared join. The closing line break is
    // part of the constant.
    const char* const kHeader = "Effect Name, Param Label, Param Value (X), Param Value (Y), Modifier Controller, "
                                "Auto-Engage, PC Reset, Min, Max, Start, Mid, End, Slope, Scale, Offset, Damping, "
                                "Off Val\n";

    // The ASSERT ends only this helper, not the calling test: a refused value is reported as a
    // failure, but the test goes on to its export.
    void Put (EffectManager& manager,
              XJ5::XY_STATE state,
              juce::uint16 effectId,
              juce::uint16 paramId,
              const juce::String& text)
    {
        PARAM_VALUE_RECORD record;
        record.effectId = effectId;
        record.paramId = paramId;
        record.text = text;
        ASSERT_TRUE (manager.SetParamValue (state, record));
    }

    class ParameterExportTest : public ::testing::Test
    {
    protected:
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
        // The file is read back even after a failed export, so the caller still gets a text to
        // compare.
        juce::String Export (const EffectManager& manager, bool expectOk = true)
        {
            auto file = folder.getChildFile ("preset.csv");
            EXPECT_EQ (manager.ExportUserReadableParameterValues (&labels, file.getFullPathName()), expectOk);
            return file.loadFileAsString();
        }

        // Must stay ahead of folder: members are built in the order of declaration, and the
        // initializer of folder calls temp.get().
        TempFolder temp;
        const juce::File& folder = temp.get();
        FakeParameterLabels labels;
    };
} // namespace

TEST_F (ParameterExportTest, WithoutBlocksOnlyTheHeaderIsWritten)
{
    EffectManager manager;
    EXPECT_EQ (Export (manager), kHeader);
}

TEST_F (ParameterExportTest, APresetIsListedBlockByBlockWithItsModifierSettings)
{
    EffectManager manager;

    Put (manager, XJ5::XY_STATE_X, kDelay, 0, "Digital Mono");
    Put (manager, XJ5::XY_STATE_X, kDelay, 2, "350 ms");
    Put (manager, XJ5::XY_STATE_X, kDelay, 5, "no control shows this");
    Put (manager, XJ5::XY_STATE_X, kDelay, 17, "50%");
    Put (manager, XJ5::XY_STATE_X, kDelay, 21, "Off");
    Put (manager, XJ5::XY_STATE_X, kDelay, 22, "ON");
    Put (manager, XJ5::XY_STATE_X, kDelay, 40, "Hi, there");
    Put (manager, XJ5::XY_STATE_Y, kDelay, 2, "500 ms");
    Put (manager, XJ5::XY_STATE_Y, kDelay, 99, "Y99");
    // This text must not turn up in the output: the type selector's row is named "Effect Type"
    // whatever the label source says. Parameters 21 and 22 likewise get their names without a
    // label, whereas parameter 5, which has none either, gets no row.
    labels.Add (kDelay, 0, "Type shown by the page");
    labels.Add (kDelay, 2, "Time");
    labels.Add (kDelay, 17, "Mix");
    labels.Add (kDelay, 40, "Feedback \"Hot\"");
    labels.Add (kDelay, 99, "Y only");

    // The delay's time is moved by a modifier whose settings texts are "v<setting>".
    auto* modifier = manager.GetModifierById (100);
    modifier->SetEffectId (kDelay, 2);
    // The texts carry their setting number so that the expected row shows which setting lands in
    // which column: 0 is the controller, 10 and 11 follow it, then 1 to 6, 13, 14, 7 and 12.
    // Settings 8 and 9 have no column.
    for (juce::uint16 s = 0; s < ModifierValues::settingCount; ++s)
        modifier->SetParamValue ({ kDelay, 2, s, 1, s == 0 ? juce::String ("LFO 1A") : "v" + juce::String (s) });

    // The amp's X set is stale: its rows keep an empty X column.
    Put (manager, XJ5::XY_STATE_X, kAmp, 0, "Plexi");
    Put (manager, XJ5::XY_STATE_X, kAmp, 3, "7.5");
    Put (manager, XJ5::XY_STATE_Y, kAmp, 0, "Clean");
    manager.GetEffectValues (kAmp)->SetNeedsResync (true, XJ5::XY_STATE_X);
    labels.Add (kAmp, 3, "Gain");

    // A block with both sets stale is left out.
    Put (manager, XJ5::XY_STATE_X, kReverb, 1, "Hall");
    labels.Add (kReverb, 1, "Size");
    manager.GetEffectValues (kReverb)->SetNeedsResync (true, XJ5::XY_STATE_X);
    manager.GetEffectValues (kReverb)->SetNeedsResync (true, XJ5::XY_STATE_Y);

    // The delay precedes the amp although 112 is above 106, matching the order in which the blocks
    // first got values. Amp parameter 3 has a stale X text and no Y text, yet keeps its row with
    // both columns blank.
    const juce::String expected = juce::String (kHeader)
                                  + "Delay 1,Effect Type,Digital Mono,,,,,,,,,,,,,,\n"
                                    "Delay 1,Time,350 ms,500 ms,LFO 1A,v10,v11,v1,v2,v3,v4,v5,v6,v13,v14,v7,v12\n"
                                    "Delay 1,Mix,50%,,,,,,,,,,,,,,\n"
                                    "Delay 1,Global Mix,Off,,,,,,,,,,,,,,\n"
                                    "Delay 1,Bypassed,ON,,,,,,,,,,,,,,\n"
                                    "Delay 1,\"Feedback \"\"Hot\"\"\",\"Hi, there\",,,,,,,,,,,,,,\n"
                                    "Delay 1,Y only,,Y99,,,,,,,,,,,,,\n"
                                    "Amp,Effect Type,,Clean,,,,,,,,,,,,,\n"
                                    "Amp,Gain,,,,,,,,,,,,,,,\n";

    EXPECT_EQ (Export (manager), expected);
}

TEST_F (ParameterExportTest, LineBreaksInATextAreQuoted)
{
    EffectManager manager;
    Put (manager, XJ5::XY_STATE_X, kAmp, 3, "two\nlines");
    labels.Add (kAmp, 3, "Gain");

    EXPECT_EQ (Export (manager), juce::String (kHeader) + "Amp,Gain,\"two\nlines\",,,,,,,,,,,,,,\n");
}

TEST_F (ParameterExportTest, AnExistingFileIsReplacedNotAppendedTo)
{
    // The name has to match the one Export writes to. Text left in front of the header by an
    // append would break the comparison.
    auto file = folder.getChildFile ("preset.csv");
    ASSERT_TRUE (file.replaceWithText ("an older and much longer export that must not survive in part\n"));

    EffectManager manager;
    EXPECT_EQ (Export (manager), kHeader);
}

TEST_F (ParameterExportTest, AFileThatCannotBeWrittenIsAFailure)
{
    auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    EffectManager manager;
    // A path below a regular file can never be created, which makes the write fail without relying
    // on access rights.
    const auto underAFile = blocker.getChildFile ("p.csv").getFullPathName();
    EXPECT_FALSE (manager.ExportUserReadableParameterValues (&labels, underAFile));
    EXPECT_FALSE (manager.ExportUserReadableParameterValues (&labels, "relative.csv"));
    EXPECT_FALSE (manager.ExportUserReadableParameterValues (&labels, folder.getFullPathName())); // a folder
    EXPECT_EQ (blocker.loadFileAsString(), "x");
}
