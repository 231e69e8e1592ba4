#pragma once

#include "ui/toolkit/QORPopupMenu.h"

// The Save drop-down of the front-panel strip.
extern const QOR_MENU_HELPER g_menuXj5SaveMenuBtn[];
