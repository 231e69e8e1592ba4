// A save whose store meets the device's panel re-selecting the preset it saves: the device reloads the slot into the
// edit buffer, and a store it takes after that stores the slot's own preset again, not what the save wrote into the
// edit buffer (Brek-Manage's preset and name, a bundle's preset, the user's typed value). The program read the
// device's notice before it sent the store: the save must not say it saved. A re-selection after the store is no
// harm: the save completes. On the program's heartbeat against the simulated XJ5, with the automatic pause on (as
// installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

// Named apart: the unity batches put this file together with others.
namespace
{
    enum class StoringSave
    {
        manage, // Brek-Manage's save of a file's preset into slot 5 under a new name
        strip,  // the strip's Save of the shown preset after a typed value
        bundle  // a bundle's save into the slot shown
    };

    struct ReloadedStoreCase
    {
        const char* name;
        StoringSave save;
        bool autoPause;
        bool beforeStore; // the panel re-selects as the store goes out, else once the device has taken it
    };

} // namespace

struct ReloadedStore : HeartbeatFixture, ::testing::WithParamInterface<ReloadedStoreCase>
{
    using Save = StoringSave;
    static constexpr int managedSlot = 5;
    static constexpr juce::uint16 typedBlock = 106, typedParam = 11, typedValue = 2345;
    const juce::String managedName = "Kept Name";

    ReloadedStore()
    {
        autoPause = GetParam().autoPause;
        startInAnswerOrder();
    }

    PRESET_MACHINE Machine() const
    {
        switch (GetParam().save)
        {
            case Save::manage: return PM_MANAGE_PRESET;
            case Save::strip: return PM_SAVE_PRESET;
            case Save::bundle: return PM_SAVE_PRESET_CAB_BUNDLE;
        }
        return PM_SAVE_PRESET;
    }

    // What the slot must hold once the save completed: the edit buffer it was asked to store.
    bool SlotHoldsTheSave()
    {
        if (GetParam().save == Save::manage)
            return device.presetName (managedSlot) == managedName
                   && device.presetData (managedSlot) == SimulatedXJ5::presetValues (800, managedName);
        if (GetParam().save == Save::bundle)
            return device.presetData (0) == bundleValues;
        device.changePresetOnPanel (0);
        return device.parameterValue (typedBlock, typedParam) == typedValue;
    }

    std::vector<juce::uint32> bundleValues = SimulatedXJ5::presetValues (700, "BUNDLE");
};

TEST_P (ReloadedStore, ASaveWhoseStoreMetThePanelsReloadOfThePresetDoesNotSayItSaved)
{
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (800, "MANAGED"));
    switch (GetParam().save)
    {
        case Save::manage: ASSERT_TRUE (manager.ManagePreset (managedSlot, &stream, &managedName)); break;
        case Save::strip:
            ASSERT_TRUE (manager.SetParameterDirect (typedBlock, typedParam, (float) typedValue / 65534.0f));
            ASSERT_TRUE (settle());
            ASSERT_TRUE (manager.SavePreset (0, 0));
            break;
        case Save::bundle:
        {
            auto preset = SimulatedXJ5::presetStream (0, 0, bundleValues);
            auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
            ASSERT_TRUE (manager.PresetBundle_Import (0, 0, 0b0001, { &preset, &cabinet }));
            ASSERT_TRUE (settle());
            ASSERT_TRUE (manager.PresetBundle_HasData());
            const auto leftAsIs = PresetManager::bundleCabLeftAsIs;
            manager.PresetBundle_Save (0, 0, 30, true, leftAsIs, false, leftAsIs, false, leftAsIs, false);
            ASSERT_TRUE (machine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered());
            break;
        }
    }

    // The save's next request is its store: the panel re-selects the preset in the tick that sends it, or in the
    // tick after the device took it.
    const auto stores = device.receivedCount (Op::savePatch);
    ASSERT_TRUE (runUntil ([&] { return machine (Machine()).GetState() == PS_PRESET_SAVE; }));
    ASSERT_EQ (device.receivedCount (Op::savePatch), stores);
    if (! GetParam().beforeStore)
    {
        ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::savePatch) > stores; }));
    }
    device.changePresetOnPanel (device.currentPreset());
    ASSERT_TRUE (settleOrPause());
    if (GetParam().beforeStore)
    {
        ASSERT_EQ (device.receivedCount (Op::savePatch), stores + 1) << "the store went out after the notice";
    }

    const bool completed = machine (Machine()).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED;
    if (GetParam().beforeStore)
    {
        EXPECT_FALSE (completed);
        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_TRUE (prompt.shown[0].text.contains ("announced its preset again before the save stored it"))
            << prompt.shown[0].text;
    }
    else
    {
        EXPECT_TRUE (completed);
        EXPECT_TRUE (prompt.shown.empty());
        EXPECT_TRUE (SlotHoldsTheSave());
    }
}

INSTANTIATE_TEST_SUITE_P (
    SaveAndPause,
    ReloadedStore,
    ::testing::Values (
        ReloadedStoreCase { "brekManageWithThePause", StoringSave::manage, true, true },
        ReloadedStoreCase { "brekManageWithoutThePause", StoringSave::manage, false, true },
        ReloadedStoreCase { "stripSaveWithThePause", StoringSave::strip, true, true },
        ReloadedStoreCase { "stripSaveWithoutThePause", StoringSave::strip, false, true },
        ReloadedStoreCase { "bundleSaveWithThePause", StoringSave::bundle, true, true },
        ReloadedStoreCase { "bundleSaveWithoutThePause", StoringSave::bundle, false, true },
        ReloadedStoreCase { "brekManageReselectedAfterItsStoreWithThePause", StoringSave::manage, true, false },
        ReloadedStoreCase { "brekManageReselectedAfterItsStoreWithoutThePause", StoringSave::manage, false, false },
        ReloadedStoreCase { "stripSaveReselectedAfterItsStoreWithThePause", StoringSave::strip, true, false },
        ReloadedStoreCase { "stripSaveReselectedAfterItsStoreWithoutThePause", StoringSave::strip, false, false },
        ReloadedStoreCase { "bundleSaveReselectedAfterItsStoreWithThePause", StoringSave::bundle, true, false },
        ReloadedStoreCase { "bundleSaveReselectedAfterItsStoreWithoutThePause", StoringSave::bundle, false, false }),
    [] (const auto& param) { return std::string (param.param.name); });
