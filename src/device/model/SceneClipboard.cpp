/*
 * Starts the clipboard empty through Init, which empties it again whenever it is called.
 */
#include "device/model/SceneClipboard.h"

SceneClipboard::SceneClipboard()
{
    Init();
}

SceneClipboard::~SceneClipboard()
{
    xyStates.clear();
    bypassStates.clear();
}

void SceneClipboard::Init()
{
    fixed = FIXED_PART();
    xyStates.clear();
    bypassStates.clear();
}
