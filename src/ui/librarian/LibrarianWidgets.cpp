/*
 * Stateless helpers for librarian lists, search fields and context menus; everything they need
 * comes in as arguments. A list gets its sizes, fonts and colours from a skin element. A search
 * field's events go through HandleLibrarianSearchEvent, which prepares the editor when editing
 * begins and hands typed text to a callback. Menu tables become popup menus whose enabled states
 * are asked for while the menu is built, so a menu should be rebuilt each time it is opened.
 */
#include "LibrarianWidgets.h"

#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    constexpr juce::uint32 listBlue = 0xff0000ff;
    constexpr juce::uint32 nameColour = 0xff000000;
    constexpr int searchMaxLength = 31;
} // namespace

void ApplyLibrarianListLook (QorScrollableListCtrl& list,
                             SkinManager* skin,
                             const juce::XmlElement& e,
                             juce::uint32 numbersColour)
{
    namespace L = SkinLibrarianAttribute;
    using namespace SkinReading;

    list.SetCellSize (Integer (e, L::cellWidth), Integer (e, L::cellHeight));
    list.SetColumnWidthSpacer (Integer (e, L::columnWidthSpacer));
    // Absent sizes fall back to 15 for numbers and 17 for names.
    const auto numberSize = Has (e, L::numbersFontSize) ? Real (e, L::numbersFontSize) : 15.0f;
    const auto nameSize = Has (e, L::namesFontSize) ? Real (e, L::namesFontSize) : 17.0f;
    // Without a skin the list keeps the fonts it has; cell sizes and colours are still applied.
    if (skin != nullptr)
    {
        const auto number = skin->getFontByFileName (Text (e, L::fontNumber), numberSize);
        list.SetNumberFont (&number, numberSize, numbersColour);
        const auto normal = skin->getFontByFileName (Text (e, L::fontPresetName), nameSize);
        const auto bold = skin->getFontByFileName (Text (e, L::fontBold), nameSize);
        const auto italic = skin->getFontByFileName (Text (e, L::fontItalic), nameSize);
        const auto boldItalic = skin->getFontByFileName (Text (e, L::fontItalicBold), nameSize);
        list.SetNameFont (&normal, &bold, &italic, &boldItalic, nameSize, nameColour);
    }
    list.SetColours (ColourOr (e, L::mouseOverColor, listBlue), ColourOr (e, L::selectionColor, listBlue),
                     ColourOr (e, L::overlappingColor, listBlue));
}

void RestrictLibrarianSearchEditor (BrekvoxReadout& field)
{
    // The field may have no editor at the moment, in which case there is nothing to restrict.
    if (auto* editor = field.GetTextEditor())
    {
        juce::String printable;
        // Collects the printable ASCII characters, space to tilde. The editor drops any character
        // not in this string, and an empty string would lift the filter altogether.
        for (juce::juce_wchar c = 0x20; c <= 0x7e; ++c)
            printable += juce::String::charToString (c);
        editor->setInputRestrictions (searchMaxLength, printable);
    }
}

bool HandleLibrarianSearchEvent (BrekvoxReadout& field,
                                 juce::Component* clearButton,
                                 const std::function<void (const juce::String&)>& search)
{
    const auto code = field.getChangeCode();
    // Selection starts an edit: the limits are set on the editor now in use, and the clear button
    // is hidden until a later event ends the edit. False tells the caller that editing has only
    // begun.
    if (code == PARAM_CHANGE_SELECTED)
    {
        RestrictLibrarianSearchEditor (field);
        if (clearButton != nullptr)
            clearButton->setVisible (false);
        return false;
    }

    // Only typed text starts a search. Any other code that gets here skips it, but still brings
    // the clear button back and returns true.
    if (code == PARAM_CHANGE_VALUE_TYPED)
        search (field.getValueText());
    if (clearButton != nullptr)
        clearButton->setVisible (true);
    return true;
}

juce::PopupMenu BuildLibrarianContextMenu (const QOR_MENU_HELPER* table,
                                           const QOR_HOTKEY* keys,
                                           const std::function<bool (int)>& enabled)
{
    juce::PopupMenu menu;
    // A null table gives an empty menu; otherwise the walk relies on a QOR_MENU_END row to stop.
    for (const auto* row = table; row != nullptr && row->identifier != QOR_MENU_END; ++row)
    {
        if (row->identifier == QOR_MENU_SEPARATOR)
        {
            menu.addSeparator();
            continue;
        }
        // Submenu markers are skipped but the rows between them are not, so those entries appear
        // in the same flat menu.
        if (row->identifier == QOR_MENU_CLOSE_SUBMENU || row->identifier == QOR_MENU_OPEN_SUBMENU)
            continue;

        juce::PopupMenu::Item item (row->name);
        item.itemID = row->identifier;
        // Called once for each real entry, so `enabled` must hold a callable; an empty
        // std::function would throw here.
        item.isEnabled = enabled (row->identifier);
        // Our look and feel has no "<end>" column: the key goes where the framework draws shortcuts.
        if (juce::KeyPress key; QORHotKey_GetKeyPress (keys, row->identifier, key))
            item.shortcutKeyDescription = key.getTextDescriptionWithIcons().trim();
        menu.addItem (item);
    }
    return menu;
}
