// The application shell's sections: the main window's lists, menus and dialogs.

#include "SkinWriter.h"

void WriteShellSections (SkinWriter&) {}
