#pragma once

#include "device/sequencing/PresetManager.h"

#include "support/EngineFixture.h"

// Whether any operation of the sequencer is triggered (running or waiting for its turn); fixtures that
// step the sequencer run until it has been false for a while.
inline bool AnyMachineTriggered (const PresetManager& manager)
{
    for (int id = 0; id < PM_MACHINE_COUNT; ++id)
        if (manager.GetStateMachine ((PRESET_MACHINE) id).IsTriggered())
            return true;
    return false;
}

// The rest of one tick of the main window's timer, after the change code was handed on: the device's
// preset number taken in, one step of the sequencer and of its paced uploader (a subclass exposes
// Uploader()), one engine pass, 10 ms of the clock.
template <typename Sequencer>
void StepSequencerTick (Sequencer& manager, EngineFixture& fixture)
{
    QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
    bool expected = false;
    if (fixture.engine.QueryPatchNum (&patchNum, &expected))
        manager.UpdateFromSysexPatchNum (patchNum);

    manager.ProcessLoop (false);
    manager.Uploader().timerCallback();
    fixture.pass();
    fixture.clock.advance (10);
}
