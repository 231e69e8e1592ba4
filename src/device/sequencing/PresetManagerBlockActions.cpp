#include "device/sequencing/PresetManager.h"

// State actions for grid edits, parameter and modifier reads and writes, the parameter-definition fetch.

bool PresetManager::ExecuteBlockStateAction (PresetStateMachine&, int, bool&)
{
    return false;
}

bool PresetManager::FinishBlockStateItem (PresetStateMachine&, int)
{
    return false;
}
