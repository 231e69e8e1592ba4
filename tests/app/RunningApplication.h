#pragma once

#include "app/MainAppWindow.h"
#include "app/Xj5EditApplication.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"
#include "support/FakeClock.h"
#include "support/Opcodes.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SimulatedXJ5.h"
#include "support/TempFolder.h"
#include "support/gui/XErrorHandling.h"

namespace AppTest
{
    // The framework's application base expects a program that made its application through this hook.
    inline juce::JUCEApplicationBase* noApplication()
    {
        return nullptr;
    }

    // The program's managers are made once per process, so each test here runs in a process of its own
    // (as CTest runs them); a second one in the same process is skipped.
    inline bool applicationRan = false;

    // The real application object on virtual ports with a simulated device, a seeded temporary settings
    // folder, scripted prompts and a clock the test moves.
    struct RunningApplication
    {
        TempFolder folder;
        GlobalConfiguration::FOLDERS folders;
        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        FakeClock clock;
        ScriptedUserPrompt prompt;
        bool ended = false;
        std::unique_ptr<Xj5EditApplication> app;

        RunningApplication()
        {
            TestGui::IgnoreXErrors();
            folders.settings = folder.get().getChildFile ("settings");
            folders.documents = folder.get().getChildFile ("documents");
            folders.home = folder.get();

            // No update check at start, as for every test.
            Xj5GlobalConfiguration seeded (folders);
            seeded.Load();
            seeded.checkForUpdate = false;
            seeded.Save();

            Xj5OutsideWorld world;
            world.ports = &ports;
            world.clock = &clock;
            world.folders = folders;
            world.endRun = [this] { ended = true; };
            juce::JUCEApplicationBase::createInstance = &noApplication;
            app = std::make_unique<Xj5EditApplication> (world);
            applicationRan = true;
            app->initialise ({});
        }

        ~RunningApplication()
        {
            if (app != nullptr)
                Stop();
        }

        void Stop()
        {
            app->shutdown();
            app.reset();
        }

        MainAppWindow& window() const { return *app->GetMainWindow(); }

        bool connected() const
        {
            auto* sequencer = PresetManager::getInstance();
            return window().GetDecisions().IsConnected() && device.receivedCount (Op::queryVersion) > 0
                   && ! sequencer->IsStateMachineRunning();
        }

        juce::String savedWindowState() const
        {
            Xj5GlobalConfiguration saved (folders);
            saved.Load();
            return saved.mainWindowState;
        }
    };
} // namespace AppTest
