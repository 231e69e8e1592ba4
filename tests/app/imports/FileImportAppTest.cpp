/*
 * Imports files through the running program with a simulated device behind it, and checks the
 * warnings, what the device received and what the program kept. A test starts RunningApplication
 * and runs messages until the device is connected, since an import without one is refused at once.
 * ImportPresetFile returns before the device has everything, so its effects are awaited by running
 * the message loop until a condition holds. Each test needs a process of its own and skips itself
 * when the program has already run in this one.
 */
#include "app/RunningApplication.h"
#include "app/Xj5CommandTarget.h"
#include "app/imports/SyxFixtures.h"
#include "app/imports/Xj5FileCommands.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/protocol/SysexUtilities.h"
#include "support/gui/MessagePump.h"
#include "ui/shell/views/PresetPickerView.h"
#include "ui/toolkit/prompts/PromptStrings.h"

#include <gtest/gtest.h>

using namespace AppTest;

namespace
{
    // A file with several messages is just their bytes one after the other. The first block is
    // copied, so the caller's stays as it was and may be passed twice.
    juce::MemoryBlock Join (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        auto joined = a;
        joined.append (b.getData(), b.getSize());
        return joined;
    }

    // The memory block copies the bytes, so the result may outlive a temporary message.
    juce::MemoryBlock Bytes (const juce::MidiMessage& message)
    {
        return { message.getRawData(), (size_t) message.getRawDataSize() };
    }

    // Expected texts come from the program's own table: rewording a prompt leaves the tests valid,
    // while giving it another id does not.
    juce::String Prompt (int id)
    {
        return GetStringByValue (g_promptDefaultString, id);
    }

    // Takes no arguments, so it serves both as a check and as the condition of a wait.
    bool Idle()
    {
        return ! PresetManager::getInstance()->IsStateMachineRunning();
    }
} // namespace

TEST (FileImportApp, EachKindOfFileIsImportedOrRefusedWithItsWarning)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    // Without the connection the cases below would meet the refusal for a missing device instead
    // of their own warnings.
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    const auto& folder = run.folder.get();

    const auto preset = SyxFixtures::Data ("preset.syx");
    juce::MemoryBlock otherModel;
    // Puts a copy of the preset with model 3 into otherModel. The same 3 picks the device name in
    // the expected warning below, so the two must change together.
    ReplaceModelInSysex (preset, 3, otherModel);
    const auto bundle = SyxFixtures::Data ("bundle.syx");
    // Stray bytes after the last message: the bundle's pieces are no longer whole messages.
    auto brokenBundle = bundle;
    const juce::uint8 stray[] = { 0x01, 0x02 };
    brokenBundle.append (stray, sizeof (stray));

    const auto wrongModel = Prompt (30).replace ("<QORMODEL>", GetStringByValue (g_deviceNames, 3));
    const auto missing = folder.getChildFile ("missing.syx");

    // An empty warning marks the case that succeeds. It comes last, so the refusals before it run
    // on a device that has not been sent any import yet.
    const struct
    {
        juce::String name;
        juce::File file;
        bool imported;
        juce::String warning;
    } cases[] = {
        { "cabinet", SyxFixtures::File ("cab.syx"), false, Prompt (27) },
        { "system bank", SyxFixtures::Write (folder, "system.syx", Bytes (SimulatedXJ5::frame (0x61, { 0, 0 }))), false,
          Prompt (26) },
        { "other model", SyxFixtures::Write (folder, "other.syx", otherModel), false, wrongModel },
        { "bundle bank", SyxFixtures::Write (folder, "bundles.syx", Join (bundle, bundle)), false, Prompt (64) },
        { "empty", SyxFixtures::Write (folder, "empty.syx", {}), false, Prompt (29) },
        { "unreadable", missing, false, "Unable to locate file: " + missing.getFullPathName() },
        { "broken bundle", SyxFixtures::Write (folder, "broken.syx", brokenBundle), false,
          "Unable to import the Preset-Cab Bundle: the file contains invalid data." },
        { "bundle", SyxFixtures::File ("bundle.syx"), true, {} },
    };

    for (const auto& c : cases)
    {
        // The prompt collects over the whole run; cleared here, a size of 1 means this case's
        // warning alone.
        run.prompt.shown.clear();
        // The device also counts from the start of the run, so only the difference from these two
        // values belongs to this case.
        const int uploadsBefore = run.device.receivedCount (Op::multiStart);
        const auto sentBefore = run.device.received().size();
        Xj5FileCommands files (Xj5FileCommands::ProgramWorld());
        EXPECT_EQ (files.ImportPresetFile (c.file, true), c.imported) << c.name;

        if (c.warning.isEmpty())
        {
            EXPECT_TRUE (run.prompt.shown.empty()) << c.name;
            // A true result only says that the import has begun. At least two more messages must
            // then arrive: with 40 received before, the wait ends at 42.
            EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.received().size() > sentBefore + 1; }))
                << c.name << ": the import runs";
        }
        else
        {
            ASSERT_EQ (run.prompt.shown.size(), 1u) << c.name;
            EXPECT_EQ (run.prompt.shown[0].title, "XJ5-Edit") << c.name;
            EXPECT_EQ (run.prompt.shown[0].text, c.warning) << c.name;
            // Checked before any further messages run: a refusal must not have started the state
            // machine at all.
            EXPECT_TRUE (Idle()) << c.name;
        }
        // The next case must not begin while an import is going on, or its counts would include
        // messages of this one.
        EXPECT_TRUE (TestGui::RunMessageLoopUntil (Idle, 10000)) << c.name;
        if (! c.imported)
        {
            // Read after the wait, so an upload that started late would be noticed too.
            EXPECT_EQ (run.device.receivedCount (Op::multiStart), uploadsBefore) << c.name << ": nothing sent";
        }
        // This holds for the refused and the unreadable files as well: with a device connected,
        // the folder is remembered whatever becomes of the file.
        EXPECT_EQ (run.settings().mruDirImport,
                   c.file.getParentDirectory().getFullPathName() + juce::File::getSeparatorString());
    }

    // A bank file's presets are offered in the picker, which holds their streams until it closes.
    run.prompt.shown.clear();
    Xj5FileCommands files (Xj5FileCommands::ProgramWorld());
    EXPECT_TRUE (files.ImportPresetFile (SyxFixtures::File ("bank.syx"), true));
    EXPECT_TRUE (run.prompt.shown.empty());
    auto* picker = run.window().GetPresetPicker();
    // Has to stop the test on failure, since the picker is used right after.
    ASSERT_NE (picker, nullptr);
    EXPECT_TRUE (picker->isVisible());
    EXPECT_EQ (picker->GetOperation(), PRESETLIST_OPERATION_CHOOSE_FILE);
    // A reference to the command target's own list. A copy taken here would still be full after
    // the picker has closed, and the last check could not see the release.
    auto& streams = Xj5CommandTarget::getInstance()->GetSysexStreams();
    EXPECT_GT (streams.size(), 1);
    // The key goes straight to the view, so the test does not depend on keyboard focus. Once the
    // picker is hidden, the streams must already be gone.
    picker->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! picker->isVisible(); }));
    EXPECT_TRUE (streams.isEmpty());
}

TEST (FileImportApp, OnePresetGoesToTheEditBufferWithoutAPicker)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));

    // These values are written to the file and later compared with the edit buffer; the 5 and 2
    // given to the stream take no part in the check.
    const auto values = SimulatedXJ5::presetValues (42, "From A File");
    const auto file = SyxFixtures::Write (run.folder.get(), "one.syx", SimulatedXJ5::presetStream (5, 2, values));
    Xj5FileCommands files (Xj5FileCommands::ProgramWorld());
    EXPECT_TRUE (files.ImportPresetFile (file, false));
    EXPECT_TRUE (run.prompt.shown.empty());
    // The transfer goes on after ImportPresetFile has returned, so the buffer is compared again
    // and again while messages run.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.editBufferData() == values; }));
}

TEST (FileImportApp, ASnapshotWhoseFileIsGoneOrMissingIsRemovedAfterItsMessage)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* snapshots = SnapshotManager::getInstance();
    const auto gone = run.folder.get().getChildFile ("gone.syx");
    // Only the entry is made; the file it names is never written.
    snapshots->AddSnapshot ("gone", gone.getFullPathName());

    Xj5FileCommands files (Xj5FileCommands::ProgramWorld());
    files.HandleSnapshotLoadPreset (0);
    ASSERT_EQ (run.prompt.shown.size(), 1u);
    EXPECT_EQ (run.prompt.shown[0].text, "Unable to locate file: " + gone.getFullPathName());
    // The list held this one entry, so it is empty once the entry has been removed.
    EXPECT_FALSE (snapshots->HasSnaphots());

    // With the list empty, index 3 has no entry and therefore no path: another message comes, with
    // nothing after its line break. The prompt was not cleared, so it is the second one shown.
    files.HandleSnapshotLoadPreset (3);
    ASSERT_EQ (run.prompt.shown.size(), 2u);
    EXPECT_EQ (run.prompt.shown[1].title, "Load Snapshot");
    EXPECT_EQ (run.prompt.shown[1].text, "Unable to locate snapshot file:\n");
}
