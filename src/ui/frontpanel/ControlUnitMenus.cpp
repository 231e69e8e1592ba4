/*
 * Rows of the front panel's Save drop-down, in display order; the QOR_MENU_END row marks where a
 * reader stops, so new rows go above it.
 */
#include "ControlUnitMenus.h"

const QOR_MENU_HELPER g_menuXj5SaveMenuBtn[] = {
    { 1119, "Save to New Preset Number...", "", "Preset", true, false },
    { QOR_MENU_SEPARATOR, "", "", "", true, false },
    { 1002, "Export Preset...", "", "Preset", true, false },
    { 1005, "Export Preset-Cab Bundle...", "", "Preset", true, false },
    { QOR_MENU_SEPARATOR, "", "", "", true, false },
    { 1004, "Save as Template...", "", "Preset", true, false },
    { QOR_MENU_END, "", "", "", true, false },
};
