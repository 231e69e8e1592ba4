#pragma once

#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORMidiPortLayer.h"
#include "device/protocol/QORMillisecondClock.h"

#include <functional>
#include <memory>

class UserPrompt;
class UpdateChecker;
struct UpdateCheckerContext;

// Everything outside the program that the application object wires into its singletons once, at start:
// the MIDI ports, the clock, the settings folders, the prompts, the update checker and how a run ends.
// `main` passes the platform's; tests pass virtual ports with a simulated device, a seeded temporary
// settings folder and scripted prompts.
struct Xj5OutsideWorld
{
    QORMidiPortLayer* ports = nullptr;
    const QORMillisecondClock* clock = nullptr;
    GlobalConfiguration::FOLDERS folders;
    // Installed for the run; null keeps the one in force.
    UserPrompt* prompt = nullptr;
    // Made by the main window; null makes the null checker.
    std::function<std::unique_ptr<UpdateChecker> (const UpdateCheckerContext&)> makeUpdateChecker;
    // Ends the message loop once quitting is allowed; empty: the framework's quit.
    std::function<void()> endRun;
    // The operating system's quit signals (SIGTERM, SIGHUP, SIGINT) come to systemRequestedQuit while the
    // program runs. Off for tests that run the application in their own process, unless they test it.
    bool quitOnSignals = false;
    // The user's own folders where the running copy listens for a refused second start (InstanceChannel), in order
    // of preference; none: no single-instance lock is taken (InstanceLock, in the settings folder) and no one is told.
    juce::Array<juce::File> instanceFolders;

    // The platform's ports, clock, folders, the framework's modal boxes and the platform's steps above.
    static Xj5OutsideWorld Platform();
};
