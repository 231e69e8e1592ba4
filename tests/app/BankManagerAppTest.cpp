// Brek-Manage in the running program.

#include "RunningApplication.h"

#include "app/Xj5ContentComponent.h"
#include "support/SysexFrames.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "ui/librarian/bankmanager/BankManagerListContent.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace AppTest;

namespace
{
    constexpr int commandManageCabs = 1303;
    constexpr juce::uint32 userCabList = 0x3FFD;

    bool BankManagerReady (BankManagerListContent& bankManager)
    {
        return bankManager.isVisible() && ! bankManager.GetEngine().IsBusy()
               && ! PresetManager::getInstance()->IsStateMachineRunning();
    }

    // The cabinet numbers of the name requests the device heard from its `from`-th message on.
    std::vector<juce::uint32> CabNamesAskedFor (const SimulatedXJ5& device, size_t from)
    {
        std::vector<juce::uint32> asked;
        for (const auto& request : device.received (Op::cabName, from))
            asked.push_back (SysexTest::septetField (request, 6, 2));
        return asked;
    }

    // Brek-Manage of the running program, once the program is connected; null when either never comes.
    BankManagerListContent* ConnectedBankManager (RunningApplication& run)
    {
        auto* bankManager =
            dynamic_cast<BankManagerListContent*> (run.window().GetContentComponent()->GetBankManager());
        const bool connected =
            TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs);
        return connected ? bankManager : nullptr;
    }

    bool OpenCabs (RunningApplication& run, BankManagerListContent& bankManager)
    {
        return run.window().ExecuteCommand (commandManageCabs)
               && TestGui::RunMessageLoopUntil ([&] { return BankManagerReady (bankManager); });
    }
} // namespace

// The device pulled while a cab save writes its second cab: the program finds the port gone by its own
// device-list refresh and port check, closes Brek-Manage with its summary and reports the cut cab. Once the
// device is back, Brek-Manage lists that cab as incomplete, and only that one.
TEST (BankManagerApp, ACabSaveCutByPullingTheDeviceListsTheCutCabAsIncompleteOnceTheDeviceIsBack)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run ([] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld&)
                            { settings.promptManagerLoad = false; });
    auto& window = run.window();
    auto* engine = QORMidiProcessing::getInstance();
    auto* bankManager = ConnectedBankManager (run);
    ASSERT_NE (bankManager, nullptr);
    ASSERT_TRUE (OpenCabs (run, *bankManager));
    for (const int slot : { 3, 4, 5 })
    {
        bankManager->GetBankManager().SetMemoryBlock (
            slot, SimulatedXJ5::cabinetStream (150 + slot, SimulatedXJ5::cabinetWords (150 + slot)), true);
        bankManager->SetCellModified (slot, CELL_MODIFIED);
    }

    run.prompt.answers = { true };
    bankManager->GetEngine().HandleSaveButton();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::cabirStart) == 2; }));
    const int secondCabStart = run.device.receivedCount (Op::cabirData);
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::cabirData) > secondCabStart + 2; }));

    // Pulled as the device list is refreshed; the port check a second later finds the port gone.
    const auto from = run.prompt.shown.size();
    run.device.unplug();
    engine->RefreshDeviceList();
    run.clock.advance (1001);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil (
        [&]
        {
            return ! window.GetDecisions().IsConnected()
                   && ! PresetManager::getInstance()->GetStateMachine (PM_IMPORT_USER_CAB).IsTriggered();
        }));
    EXPECT_FALSE (bankManager->isVisible());

    juce::StringArray alerts;
    for (auto i = from; i < run.prompt.shown.size(); ++i)
        alerts.add (run.prompt.shown[i].title + ": " + run.prompt.shown[i].text);
    // Brek-Manage's summary and the stream's own report, each once. Their order is the engine thread's: when
    // its port check finds the port gone between the tick's connection check and the sequencer's step, the
    // sequencer stops the stream a tick before Brek-Manage closes.
    ASSERT_EQ (alerts.size(), 2) << alerts.joinIntoString ("\n---\n");
    const int summary = alerts[0].startsWith ("Brek-Manage: ") ? 0 : 1;
    EXPECT_TRUE (alerts[summary].startsWith ("Brek-Manage: The connection to the XJ5 was lost during the save."))
        << alerts.joinIntoString ("\n---\n");
    EXPECT_EQ (alerts[1 - summary],
               "Import User Cab: Error: The MIDI connection was lost. The upload was stopped before it "
               "completed.\n\nUser cabinet U005 may now be incomplete: repeat the operation to send it whole.");

    // Back: the message left unanswered on the dead port times out, and the ports open again.
    run.device.plugIn();
    engine->RefreshDeviceList();
    run.clock.advance (3001);
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));

    ASSERT_TRUE (OpenCabs (run, *bankManager));
    juce::String number, name;
    ASSERT_TRUE (bankManager->GetCellText (4, number, name));
    EXPECT_TRUE (name.startsWith (DeviceManager::incompleteCabMark)) << name;
    for (const int slot : { 3, 5 })
    {
        ASSERT_TRUE (bankManager->GetCellText (slot, number, name));
        EXPECT_FALSE (name.startsWith (DeviceManager::incompleteCabMark)) << slot;
    }

    TestGui::WriteScreenshot (TestGui::PaintComponent (*bankManager, bankManager->getWidth(), bankManager->getHeight()),
                              "app-bank-manager-cut-cab");
    bankManager->HideDlg();
}

// A user cab slot and a scratchpad the device holds empty, among named ones: Brek-Manage Cabs opens after one
// fetch of the names and lists both as "EMPTY"; opened again, it asks the device for no name.
TEST (BankManagerApp, CabsOpenAfterOneFetchWithEmptySlotsListedAsEmptyAndOpenAgainWithoutAsking)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    constexpr int emptyUser = 2, emptyScratch = 1;
    constexpr int scratchStart = SimulatedXJ5::factoryCabs + SimulatedXJ5::userCabs;
    RunningApplication run;
    run.device.emptyCabinet (SimulatedXJ5::factoryCabs + emptyUser);
    run.device.emptyCabinet (scratchStart + emptyScratch);
    auto* bankManager = ConnectedBankManager (run);
    ASSERT_NE (bankManager, nullptr);

    const auto before = run.device.received().size();
    ASSERT_TRUE (OpenCabs (run, *bankManager));

    const auto asked = CabNamesAskedFor (run.device, before);
    EXPECT_EQ (std::count (asked.begin(), asked.end(), userCabList), 1);
    for (int pad = 0; pad < SimulatedXJ5::scratchCabs; ++pad)
        EXPECT_EQ (std::count (asked.begin(), asked.end(), (juce::uint32) (scratchStart + pad)), 1) << pad;

    const int emptyScratchCell = SimulatedXJ5::userCabs + emptyScratch;
    for (const int slot : { emptyUser - 1, emptyUser, emptyUser + 1, emptyScratchCell - 1, emptyScratchCell })
    {
        juce::String number, name;
        ASSERT_TRUE (bankManager->GetCellText (slot, number, name)) << slot;
        const bool empty = slot == emptyUser || slot == emptyScratchCell;
        EXPECT_EQ (name, empty ? juce::String ("EMPTY") : run.device.cabinetName (SimulatedXJ5::factoryCabs + slot))
            << slot;
    }
    TestGui::WriteScreenshot (TestGui::PaintComponent (*bankManager, bankManager->getWidth(), bankManager->getHeight()),
                              "app-bank-manager-empty-cab");

    bankManager->HideDlg();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil (
        [&] { return ! bankManager->isVisible() && ! PresetManager::getInstance()->IsStateMachineRunning(); }));
    const auto again = run.device.received().size();
    ASSERT_TRUE (OpenCabs (run, *bankManager));
    EXPECT_TRUE (CabNamesAskedFor (run.device, again).empty());
    bankManager->HideDlg();
}

// In the running program, with the automatic pause on device changes as installed (on) and off: U001 copied
// (Ctrl+C) onto U003 (Ctrl+V), U005 cleared (Backspace), Save (Ctrl+S). U003 then holds U001 word for word
// and is listed under U001's name, U005 is empty, no other cabinet changed and nothing was said but the save's
// question.
struct BankManagerCabsApp : ::testing::TestWithParam<bool>
{
};

TEST_P (BankManagerCabsApp, ACopiedUserCabLandsWholeInItsTargetAndAClearedOneIsEmptied)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    const bool autoPause = GetParam();
    RunningApplication run ([autoPause] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld&)
                            { settings.checkAutoPauseOnResync = autoPause; });
    auto* bankManager = ConnectedBankManager (run);
    ASSERT_NE (bankManager, nullptr);
    ASSERT_TRUE (OpenCabs (run, *bankManager));

    auto& list = *bankManager->GetList();
    const auto command = juce::ModifierKeys::commandModifier;
    const auto pressOn = [&] (int slot, const juce::KeyPress& key)
    {
        list.SetCellSelectionState (slot, true, true, true);
        EXPECT_TRUE (bankManager->keyPressed (key));
        return TestGui::RunMessageLoopUntil ([&] { return BankManagerReady (*bankManager); });
    };
    ASSERT_TRUE (pressOn (0, juce::KeyPress ('C', command, 0)));
    ASSERT_TRUE (pressOn (2, juce::KeyPress ('V', command, 0)));
    ASSERT_TRUE (pressOn (4, juce::KeyPress (juce::KeyPress::backspaceKey)));

    const auto shownBefore = run.prompt.shown.size();
    run.prompt.answers = { true };
    ASSERT_TRUE (bankManager->keyPressed (juce::KeyPress ('S', command, 0)));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return BankManagerReady (*bankManager); }));
    EXPECT_EQ (bankManager->GetBankManager().FindNextModifiedElement (0), -1);

    constexpr int factory = SimulatedXJ5::factoryCabs;
    constexpr int cabinets = factory + SimulatedXJ5::userCabs + SimulatedXJ5::scratchCabs;
    EXPECT_EQ (run.device.uploadedCabinet (2), SimulatedXJ5::cabinetWords (factory));
    for (int cabinet = 0; cabinet < cabinets; ++cabinet)
        EXPECT_EQ (run.device.cabinetName (cabinet),
                   cabinet == factory + 4 ? juce::String() : SimulatedXJ5::defaultCabinetName (cabinet))
            << cabinet;
    for (int slot = 0; slot < cabinets - factory; ++slot)
        EXPECT_EQ (run.device.uploadedCabinet (slot).empty(), slot != 2) << slot;

    juce::StringArray shown;
    for (auto i = shownBefore; i < run.prompt.shown.size(); ++i)
        shown.add (run.prompt.shown[i].title + ": " + run.prompt.shown[i].text);
    ASSERT_EQ (shown.size(), 1) << shown.joinIntoString ("\n---\n");
    EXPECT_TRUE (shown[0].startsWith ("Brek-Manage: Are you sure you want to save the changes?")) << shown[0];

    // Opened again, the list reads the device's names anew.
    bankManager->HideDlg();
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return ! PresetManager::getInstance()->IsStateMachineRunning(); }));
    ASSERT_TRUE (OpenCabs (run, *bankManager));
    juce::String number, name;
    ASSERT_TRUE (bankManager->GetCellText (2, number, name));
    EXPECT_EQ (name.trim(), SimulatedXJ5::defaultCabinetName (factory));
    bankManager->HideDlg();
}

INSTANTIATE_TEST_SUITE_P (AutomaticPause,
                          BankManagerCabsApp,
                          ::testing::Values (true, false),
                          [] (const auto& param) { return param.param ? "On" : "Off"; });
