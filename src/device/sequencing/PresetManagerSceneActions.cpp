#include "device/sequencing/PresetManager.h"

// State actions for scenes, X/Y states and their clipboards.

bool PresetManager::ExecuteSceneStateAction (PresetStateMachine&, int, bool&)
{
    return false;
}

bool PresetManager::FinishSceneStateItem (PresetStateMachine&, int)
{
    return false;
}
