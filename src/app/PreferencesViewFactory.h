#pragma once

#include "ui/shell/views/PreferencesView.h"

#include <memory>

class MainAppWindow;

// The preferences dialog on the program's singletons, reopening ports through the main window and
// switching the application's tool tips.
std::unique_ptr<PreferencesView> MakePreferencesView (MainAppWindow& window);
