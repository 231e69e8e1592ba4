/*
 * Resets the clipboard to empty: scene -1 and no block states.
 */
#include "device/model/snapshots/SceneClipboard.h"

SceneClipboard::SceneClipboard()
{
    Init();
}

void SceneClipboard::Init()
{
    fixed = FIXED_PART();
    xyStates.clear();
    bypassStates.clear();
}
