/*
 * Assembles the world for a real run, lending shared objects by pointer.
 */
#include "app/Xj5OutsideWorld.h"

#include "app/Xj5EditApplication.h"
#include "app/Xj5UpdateChecker.h"
#include "app/platform/InstanceChannel.h"
#include "device/protocol/QORJuceMidiPortLayer.h"
#include "ui/toolkit/JuceUserPrompt.h"

Xj5OutsideWorld Xj5OutsideWorld::Platform()
{
    // Static because the world keeps only its address, which the application uses until its
    // destructor.
    static JuceUserPrompt prompt;

    Xj5OutsideWorld world;
    world.ports = &QORJuceMidiPortLayer::shared();
    world.clock = &QORMillisecondClock::system();
    world.folders = GlobalConfiguration::FOLDERS::Default();
    world.prompt = &prompt;
    world.makeUpdateChecker = &Xj5UpdateChecker::Make;
    world.quitOnSignals = true;
    world.instanceFolders = InstanceChannel::DefaultFolders (Xj5EditApplication::applicationName);
    // endRun stays empty, so systemRequestedQuit ends the run through quit().
    return world;
}
