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
#include "support/gui/HeldDisplay.h"
#include "support/gui/XlibCalls.h"

#include <functional>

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
        // The main window comes up with the keyboard focus: never while another test's window is up.
        TestGui::HeldDisplay display;
        TempFolder folder;
        GlobalConfiguration::FOLDERS folders;
        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        FakeClock clock;
        ScriptedUserPrompt prompt;
        bool ended = false;
        std::unique_ptr<Xj5EditApplication> app;

        // `prepare` may change the seeded settings and the outside world before the start.
        using Preparation = std::function<void (Xj5GlobalConfiguration&, Xj5OutsideWorld&)>;

        explicit RunningApplication (const Preparation& prepare = {})
        {
            TestGui::IgnoreXErrors();
            folders.settings = folder.get().getChildFile ("settings");
            folders.documents = folder.get().getChildFile ("documents");
            folders.home = folder.get();

            // No update check at start, as for every test.
            Xj5GlobalConfiguration seeded (folders);
            seeded.Load();
            seeded.checkForUpdate = false;

            Xj5OutsideWorld world;
            world.ports = &ports;
            world.clock = &clock;
            world.folders = folders;
            world.endRun = [this] { ended = true; };
            if (prepare)
                prepare (seeded, world);
            seeded.Save();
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
        Xj5GlobalConfiguration& settings() const { return *Xj5GlobalConfiguration::getInstanceWithoutCreating(); }

        // How long a test waits for the program to connect: its whole start runs under the sanitizers, often
        // beside other such tests, and the wait ends as soon as the condition holds.
        static constexpr int connectionPatienceMs = 60000;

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
