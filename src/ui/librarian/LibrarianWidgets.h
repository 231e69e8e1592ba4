#pragma once

#include "ui/toolkit/QORPopupMenu.h"
#include "ui/toolkit/lists/QorScrollableListCtrl.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"

#include <functional>

class SkinManager;

// Pieces the Brek-Manage slot list and the browser pane build alike.

// A list's cell size, column spacer, number and name fonts and cell colours from its skin element; the
// numbers are drawn in `numbersColour`, the names in black. Message thread only.
void ApplyLibrarianListLook (QorScrollableListCtrl& list,
                             SkinManager* skin,
                             const juce::XmlElement& element,
                             juce::uint32 numbersColour);

// A search field's editor takes at most 31 characters, printable ASCII only.
void RestrictLibrarianSearchEditor (BrekvoxReadout& field);

// A search field's event: opening the editor limits it, hides the clear button and leaves the focus in the
// field (false); a typed text runs `search`, and every other event shows the button again (true: the list
// takes the focus).
bool HandleLibrarianSearchEvent (BrekvoxReadout& field,
                                 juce::Component* clearButton,
                                 const std::function<void (const juce::String&)>& search);

// A context menu from a menu table: each item enabled as `enabled` says and labelled with its key from
// the hot-key table.
juce::PopupMenu BuildLibrarianContextMenu (const QOR_MENU_HELPER* table,
                                           const QOR_HOTKEY* keys,
                                           const std::function<bool (int)>& enabled);
