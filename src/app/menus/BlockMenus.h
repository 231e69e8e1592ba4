#pragma once

#include "device/model/tables/Xj5Utilities.h"
#include "ui/toolkit/QORPopupMenu.h"

#include <functional>
#include <memory>

class BlockLibraryManager;
class ImageDepot;
class QORGrid;
class Xj5CommandTarget;

// The Block menu's two dynamic submenus, built from the state passed in so that they are a function of it:
// the Insert menu of every effect the device can place in the grid (plus a shunt) and the Library menu of
// the block-library commands with a "Recall" submenu of every saved block. Their items carry packed ids:
// command 2000 with an effect id, 2002 with a library entry's runtime id.

// The Library menu's command rows.
extern const QOR_MENU_HELPER g_menuBlockLibrary[];

// Whether the command manager's target reports the command enabled; a command it does not know is not.
bool IsMenuCommandEnabled (juce::ApplicationCommandManager* manager, int command);

// Fills `menu` with the Insert menu of the effects named in `names`. `depot` (may be null) gives the icons.
void BuildInsertMenu (juce::PopupMenu& menu,
                      QORGrid& grid,
                      bool insertEnabled,
                      const ImageDepot* depot,
                      const STRING_VALUE_LIST* names = XJ5::g_effectIdStrings);

struct LibraryMenuState
{
    XJ5::EFFECT_TYPE selectedType = XJ5::EFFECT_TYPE_EMPTY; // of the selected block; empty for none
    bool recallEnabled = false;                             // command 2002
    // Whether the device has a free block of the type.
    std::function<bool (XJ5::EFFECT_TYPE)> hasFreeBlock;
};

// A new Library menu (owned by the caller): the table's command rows of `manager`, then, unless the library
// is empty, "Recall" with one submenu per block type in natural order of the types' names.
juce::PopupMenu* BuildLibraryMenu (const BlockLibraryManager& library,
                                   juce::ApplicationCommandManager* manager,
                                   const LibraryMenuState& state,
                                   const ImageDepot* depot);

// Adds a separator and `submenu` (when there is one) under `title`, enabled.
void AppendSubmenu (juce::PopupMenu& menu, std::unique_ptr<juce::PopupMenu> submenu, const juce::String& title);

// Runs a chosen Insert or Library item through the command target's entry points, unless its command is
// disabled by now (a menu may outlive the state it was built from); any other item is left alone.
void RunBlockMenuChoice (int itemId, juce::ApplicationCommandManager* manager, Xj5CommandTarget& target);
