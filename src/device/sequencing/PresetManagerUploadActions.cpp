#include "device/sequencing/PresetManager.h"

// State actions for stream uploads, cabinet transfers and preset-cabinet bundles.

bool PresetManager::ExecuteUploadStateAction (PresetStateMachine&, int, bool&)
{
    return false;
}

bool PresetManager::FinishUploadStateItem (PresetStateMachine&, int)
{
    return false;
}
