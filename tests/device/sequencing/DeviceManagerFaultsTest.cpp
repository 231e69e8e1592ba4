#include "DeviceManagerFixture.h"

#include "support/ScriptedUserPrompt.h"

// Refused, lost and malformed replies: the mirror keeps what it had, the name caches stay honest and
// a time-out alert cannot process or delete a request twice.

namespace
{
    using Fault = SimulatedXJ5::Fault;

    // An alert that, like a modal loop running the main timer, steps the manager again while it shows.
    struct ReentrantPrompt : ScriptedUserPrompt
    {
        void
        ShowAlert (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button) override
        {
            if (manager != nullptr)
            {
                manager->ProcessCompletedMessages();
                manager->ProcessCompletedMessages();
            }
            ScriptedUserPrompt::ShowAlert (icon, title, text, button);
        }

        DeviceManager* manager = nullptr;
    };
} // namespace

TEST_F (DeviceManagerFixture, ARefusedGridReplyKeepsTheMirroredGrid)
{
    manager->QueryPresetGrid (0);
    ASSERT_TRUE (settle());
    ASSERT_TRUE (manager->findEffectIdInGrid (106));

    device.injectFault (Fault::refuse);
    manager->QueryPresetGrid (0);
    ASSERT_TRUE (settle());
    EXPECT_TRUE (manager->findEffectIdInGrid (106));
    EXPECT_TRUE (manager->findEffectIdInGrid (108));
}

TEST_F (DeviceManagerFixture, ARefusedBulkNameReplyLeavesTheListsAsTheyWere)
{
    identify();
    manager->InitializeCabinetArrays();

    // Never fetched: a refusal (which completes a list request) leaves them unfetched, not empty and
    // "fetched".
    device.injectFault (Fault::refuse);
    manager->QueryCabinetName (0x3FFE, 0);
    ASSERT_TRUE (settle());
    bool factory = true, user = true, scratch = true;
    manager->HaveCabNamesBeenFetched (factory, user, scratch);
    EXPECT_FALSE (factory);
    EXPECT_FALSE (user);

    // Fetched once: a refused refresh keeps the names.
    manager->QueryCabinetName (0x3FFF, 0);
    ASSERT_TRUE (settle());
    device.injectFault (Fault::refuse);
    manager->QueryCabinetName (0x3FFD, 0);
    ASSERT_TRUE (settle());

    juce::String name, number;
    ASSERT_TRUE (manager->GetCabName (104, name, number));
    EXPECT_EQ (name, "User cab 5");
    manager->HaveCabNamesBeenFetched (factory, user, scratch);
    EXPECT_TRUE (factory && user);

    // The consumed mark does not turn the next single reply into a list refill.
    manager->QueryCabinetName (105, 0);
    ASSERT_TRUE (settle());
    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    manager->GetCabNames (names, indexes, true);
    EXPECT_EQ (names.size(), SimulatedXJ5::userCabs);
}

TEST_F (DeviceManagerFixture, ATimedOutBulkNameRequestClearsItsMarkSoASingleReplyCannotWipeTheLists)
{
    identify();
    manager->InitializeCabinetArrays();

    device.injectFault (Fault::drop);
    manager->QueryCabinetName (0x3FFF, 0);
    timeOut();
    ASSERT_EQ (manager->queued(), 0u);

    manager->QueryCabinetName (105, 0);
    ASSERT_TRUE (settle());

    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    manager->GetCabNames (names, indexes, false);
    ASSERT_EQ (names.size(), SimulatedXJ5::factoryCabs + SimulatedXJ5::userCabs);
    EXPECT_EQ (names[SimulatedXJ5::factoryCabs + 5], "User cab 6");
    EXPECT_EQ (names[SimulatedXJ5::factoryCabs + 4], "");
    EXPECT_EQ (indexes[SimulatedXJ5::factoryCabs + 4], 104);
}

TEST_F (DeviceManagerFixture, ASingleNameReplyAnsweredWhileABulkRequestWaitsRefillsNoList)
{
    identify();
    manager->InitializeCabinetArrays();

    manager->QueryCabinetName (105, 0);
    manager->QueryCabinetName (0x3FFF, 0);
    ASSERT_TRUE (settle());

    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    manager->GetCabNames (names, indexes, false);
    ASSERT_EQ (names.size(), SimulatedXJ5::factoryCabs + SimulatedXJ5::userCabs);
    EXPECT_EQ (names[0], "FACTORY CAB 1");
    EXPECT_EQ (names[SimulatedXJ5::factoryCabs + 5], "User cab 6");
}

TEST_F (DeviceManagerFixture, CabinetLookUpsAndUpdatesAreBoundedByTheListsNotByTheDevicesCounts)
{
    juce::String name, number;
    EXPECT_FALSE (manager->UpdateLocalCabName (0, "x", 0)); // no system information yet

    identify(); // F = 100, U = 512, S = 4, but the lists are not built yet
    EXPECT_FALSE (manager->GetCabName (5, name, number));
    EXPECT_FALSE (manager->GetCabName (150, name, number));
    EXPECT_FALSE (manager->UpdateLocalCabName (0, "x", 0));

    manager->InitializeCabinetArrays();
    EXPECT_TRUE (manager->UpdateLocalCabName (512, "Pad", 0x20)); // first scratch pad
    EXPECT_FALSE (manager->UpdateLocalCabName (516, "Pad", 0x20));
    EXPECT_FALSE (manager->UpdateLocalCabName (-1, "Pad", 0x20));
    ASSERT_TRUE (manager->GetCabName (612, name, number));
    EXPECT_EQ (name, "Pad");
    EXPECT_EQ (number, "S001");

    // A 40-character name keeps its first 31.
    const juce::String longName ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    EXPECT_TRUE (manager->UpdateLocalCabName (0, longName, 0x20));
    ASSERT_TRUE (manager->GetCabName (100, name, number));
    EXPECT_EQ (name, longName.substring (0, 31));
    EXPECT_EQ (number, "U001");
}

TEST_F (DeviceManagerFixture, ARefusedSystemInformationReplyClearsTheCabinetIndexSpace)
{
    identify();
    ASSERT_EQ (manager->GetCabinetCount(), 612);

    device.injectFault (Fault::refuse);
    manager->SendGetSysInfo (0);
    ASSERT_TRUE (settle());
    QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo;
    EXPECT_FALSE (manager->getSystemInformation (sysInfo));
    EXPECT_EQ (manager->GetCabinetCount(), 0);
    EXPECT_EQ (manager->GetScratchCabStartIndex(), 0);
}

TEST_F (DeviceManagerFixture, ATimeOutWarnsOnlyWhenAskedAndLeavesAKeptRequestToItsRequester)
{
    ScriptedUserPrompt prompt;

    device.injectFault (Fault::drop);
    auto* quiet = manager->QueryPresetGrid (DEVICE_REQUEST_KEPT);
    timeOut();
    EXPECT_TRUE (prompt.shown.empty());
    EXPECT_EQ (quiet->m_requesterFlags, 1u | 2u);
    delete quiet;

    device.injectFault (Fault::drop);
    auto* warned = manager->QueryPresetGrid (DEVICE_REQUEST_KEPT | DEVICE_REQUEST_ALERT_TIMEOUT);
    timeOut();
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title,
               "DeviceManager: Message timed out for opCode: SYSEX_GET_GRID. Recvd 0, expected 1");
    EXPECT_EQ (prompt.shown[0].text, "");
    EXPECT_EQ (prompt.shown[0].icon, UserPrompt::Icon::warning);
    EXPECT_EQ (warned->m_requesterFlags, 1u | 2u | 4u);
    delete warned;
}

TEST_F (DeviceManagerFixture, AnAlertThatStepsTheManagerAgainNeitherReentersNorDeletesTwice)
{
    ReentrantPrompt prompt;
    prompt.manager = manager.get();

    device.injectFault (Fault::drop);
    manager->QueryPresetGrid (DEVICE_REQUEST_ALERT_TIMEOUT); // deleted by the manager
    manager->QueryCpuUsage (0);

    pass();
    clock.advance (3001);
    pass (3); // the grid request times out; the load request is sent and answered

    manager->ProcessCompletedMessages();
    EXPECT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (manager->queued(), 1u); // the nested steps did not take the load reply
    EXPECT_EQ (manager->GetCpuLoad(), 0);

    manager->ProcessCompletedMessages();
    EXPECT_EQ (manager->queued(), 0u);
    EXPECT_EQ (manager->GetCpuLoad(), 37);
}

TEST_F (DeviceManagerFixture, APendingRequestHoldsBackTheOnesBehindIt)
{
    device.injectFault (Fault::delay);
    manager->QueryCpuUsage (0);
    manager->QueryGetFlags (0);
    pass (3);
    for (int i = 0; i < 5; ++i)
        manager->ProcessCompletedMessages();
    EXPECT_EQ (manager->queued(), 2u);

    device.releaseDelayed();
    ASSERT_TRUE (settle());
    EXPECT_EQ (manager->GetCpuLoad(), 37);
    EXPECT_TRUE (manager->getEditFlag());
}

// An export reads the dump after its run: a dump that did not arrive must not leave the previous one
// there to be written under the new preset's name.
TEST_F (DeviceManagerFixture, ADumpThatFailsLeavesNoEarlierDumpToExport)
{
    identify();
    const QORSysexMsg::PAYLOAD_PATCH_DUMP first { 1, 10, {} }, second { 1, 11, {} };
    auto cabinet = std::make_unique<QORSysexMsg::PAYLOAD_CAB_DUMP>();
    cabinet->cabNumber = 150;
    manager->SendPatchDump (&first, 0);
    manager->SendCabDump (cabinet.get(), 0);
    ASSERT_TRUE (settle());

    juce::MemoryBlock preset, cab;
    manager->GetExportedPreset (preset);
    manager->GetExportedCabIr (cab);
    ASSERT_FALSE (preset.isEmpty());
    ASSERT_FALSE (cab.isEmpty());

    const struct
    {
        Fault fault;
        const char* name;
    } cases[] = { { Fault::badChecksum, "damaged" }, { Fault::drop, "lost" }, { Fault::truncate, "cut short" } };

    // A reply series that breaks off keeps the request waiting until it times out.
    const auto retire = [&]
    {
        for (int i = 0; i < 3 && manager->queued() > 0; ++i)
            timeOut();
        return manager->queued() == 0;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        device.injectFault (c.fault);
        manager->SendPatchDump (&second, 0);
        ASSERT_TRUE (retire());
        manager->GetExportedPreset (preset);
        EXPECT_TRUE (preset.isEmpty());

        device.injectFault (c.fault);
        cabinet->cabNumber = 151;
        manager->SendCabDump (cabinet.get(), 0);
        ASSERT_TRUE (retire());
        manager->GetExportedCabIr (cab);
        EXPECT_TRUE (cab.isEmpty());
    }
}
