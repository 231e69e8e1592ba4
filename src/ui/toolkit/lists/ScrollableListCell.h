#pragma once

#include "ui/toolkit/lists/AutoVisibleLabel.h"
#include "ui/toolkit/lists/SLC_ITEM.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <array>
#include <optional>

class QorScrollableListCtrl;

// What a cell tells its list (and what an owner may read back with ScrollableListCell::GetChangeCode).
enum LISTCELL_CHANGE_CODE : juce::int32
{
    LISTCELL_NONE = 0,
    LISTCELL_MOUSE_DOWN = 1,       // single-click press on an enabled cell with text
    LISTCELL_MOUSE_UP = 2,         // its release, when no drag ran
    LISTCELL_ACTIVATE = 3,         // second or later press of a multiple click, or Return in the focused cell
    LISTCELL_FILES_DROPPED = 4,    // files dropped onto the cell
    LISTCELL_NAME_EDITED = 5,      // the in-place editor changed the name
    LISTCELL_RIGHT_MOUSE_DOWN = 6, // press of the context click
    LISTCELL_RIGHT_MOUSE_UP = 7,   // its release
    LISTCELL_RESIZE = 8,           // new texts no longer fit the cell's width
};

// What a drop onto a cell does, from the cell's permissions and the modifier keys.
enum LIST_CELL_DRAG_ACTION : juce::int32
{
    DRAG_ACTION_NONE = 0,
    DRAG_ACTION_MOVE = 1,
    DRAG_ACTION_COPY = 2,
    DRAG_ACTION_SWAP = 3,
};

// Where a moved item goes relative to the cell it is dropped on.
enum LIST_CELL_DRAG_INSERT : juce::int32
{
    DRAG_INSERT_ONTO = 0,
    DRAG_INSERT_BEFORE = 1,
    DRAG_INSERT_AFTER = 2,
};

// One cell of QorScrollableListCtrl: a number and a name (and optionally an icon) in one row of a column. It
// reports presses, releases, activation, context clicks, dropped files, renames and texts that no longer fit
// as a LISTCELL_CHANGE_CODE to its list, which acts on them. It is a drop target for drags of list cells and
// for files, and edits its name in place when allowed.
//
// The context click is the platform's: the right button (on macOS also Ctrl with the left one). On Linux the
// framework's command modifier is Ctrl, which toggles the selection, so Ctrl-click is not a context click there.
class ScrollableListCell : public juce::Component,
                           public QORResizableComponent,
                           public juce::SettableTooltipClient,
                           public juce::ChangeBroadcaster,
                           public juce::DragAndDropTarget,
                           public juce::FileDragAndDropTarget,
                           public juce::Label::Listener
{
public:
    ScrollableListCell (int row, int column);
    ~ScrollableListCell() override;

    //==============================================================================
    // Texts. A width that no longer holds them posts LISTCELL_RESIZE, on which a list with cell resizing
    // rebuilds itself with wider columns.
    void SetCellText (const juce::String& number, const juce::String& name);
    void GetCellText (juce::String& number, juce::String& name) const;
    bool HasText() const { return m_numberText.isNotEmpty() || m_nameText.isNotEmpty(); }

    //==============================================================================
    // Look; every setter repaints.
    void SetNameFontItalic (bool italic);
    void SetNameFontBold (bool bold);
    void DrawIcon (bool draw);
    // The icon is drawn centred in the icon area at the left, `iconWidth` wide.
    void SetIcon (const juce::Image& icon, int iconWidth);
    void SetBackgroundColor (juce::uint32 argb);
    void SetNumberBackgroundColor (bool show, juce::uint32 argb);
    void ChangeNumberFontColor (juce::uint32 argb);
    void ChangeNameFontColor (juce::uint32 argb);
    // A null font keeps the current one; height and colour are always taken.
    void SetNumberFont (const juce::Font* font, float height, juce::uint32 argb);
    // Faces in the order normal, bold, italic, bold italic; a null face keeps the current one.
    void SetNameFonts (const std::array<const juce::Font*, 4>& faces, float height, juce::uint32 argb);
    void SetColours (juce::uint32 mouseOver, juce::uint32 selection, juce::uint32 overlap);
    void SetSelection (bool selected);

    //==============================================================================
    juce::uint32 GetValue() const { return m_value; }
    void GetCellLocation (int& row, int& column) const;
    bool IsSelected() const { return m_selected; }
    bool IsDefault() const { return m_isDefault; }
    juce::Colour GetNumberFontColor() const { return m_numberColour; }
    juce::Colour GetNameFontColor() const { return m_nameColour; }
    bool IsIconDrawn() const { return m_drawIcon; }
    bool IsNameBold() const { return m_bold; }
    bool IsNameItalic() const { return m_italic; }
    bool IsHovered() const { return m_hovered; }
    bool IsDraggedOver() const { return m_dragOver; }
    LIST_CELL_DRAG_INSERT GetInsertMarker() const { return m_insertMarker; }
    bool CanDragAndDrop() const { return m_dragDropAllowed; }
    bool CanInPlaceEdit() const { return m_renameAllowed; }

    // The last code posted and, when asked, whether the mouse was over the icon area of a cell with an icon.
    LISTCELL_CHANGE_CODE GetChangeCode (bool* onIcon = nullptr) const;

    // Everything a new cell needs to look and behave as this one, with rename settings always given.
    void GetAttributes (SLC_ITEM* item);

    //==============================================================================
    // Opens the name editor; false when renaming is not allowed or the editor is already open.
    bool EditInPlace();
    bool IsEditingName() const { return m_renameLabel.isBeingEdited(); }
    // Names the editor refuses, compared ignoring case.
    void AddInvalidName (const juce::String& name) { m_invalidNames.add (name); }
    void ClearInvalidNames() { m_invalidNames.clear(); }

    // The names of the files last dropped on this cell, in natural order.
    void GetDroppedFileNames (juce::StringArray& names) const;

    //==============================================================================
    // The action of a drop onto this cell with the modifier keys held now.
    LIST_CELL_DRAG_ACTION GetMouseDragAction() const;
    // The action table: command (Ctrl on Linux) prefers move, Shift prefers copy, swap is the default.
    static LIST_CELL_DRAG_ACTION
    DragActionFor (bool swapAllowed, bool moveAllowed, bool copyAllowed, const juce::ModifierKeys& keys);

    //==============================================================================
    void ScalingFactorChanged (bool applyTransform) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void labelTextChanged (juce::Label* label) override;

private:
    friend class QorScrollableListCtrl;

    // Set up by the list.
    void ApplyItem (const SLC_ITEM& item);
    void MakeFiller (juce::uint32 fillerValue);
    void SetCellLocation (int row, int column);
    void SetDefault (bool isDefault);
    void SetDragOver (bool dragOver);
    void SetEditorOutlineColour (juce::Colour colour);
    void SetRenameSettings (bool allowed, juce::int32 maxLength, const juce::String& characters);
    const juce::StringArray& GetInvalidNames() const { return m_invalidNames; }

    QorScrollableListCtrl* OwnerList() const;
    void PostChangeCode (LISTCELL_CHANGE_CODE code, bool onIcon);
    bool IsOnIcon (juce::Point<int> position) const;
    void UpdateInsertMarker (juce::Point<int> position);
    void UpdateDragCursor();
    void UpdateEditorLook();
    juce::Font NameFont() const;

    int m_row = 0;
    int m_column = 0;
    juce::Image m_icon;
    bool m_drawIcon = false;
    int m_iconWidth = 0;
    juce::String m_numberText, m_nameText;
    juce::uint32 m_value = 0;
    bool m_isDefault = false, m_bold = false, m_italic = false, m_hovered = false;
    juce::Colour m_mouseOverColour { 0xFFADD8E6 };
    bool m_selected = false;
    juce::Colour m_selectionColour { 0xFF00008B };
    juce::Colour m_overlapColour { 0xFFEE82EE };
    bool m_hasBackgroundColour = false;
    juce::Colour m_backgroundColour { 0x00000000 };
    bool m_hasNumberBackground = false;
    juce::Colour m_numberBackgroundColour { 0x00000000 };

    LISTCELL_CHANGE_CODE m_changeCode = LISTCELL_NONE;
    bool m_onIcon = false;
    juce::CriticalSection m_changeLock;

    std::optional<juce::Font> m_numberFont;
    float m_numberFontHeight = 12.0f;
    juce::Colour m_numberColour { 0xFF000000 };
    std::array<std::optional<juce::Font>, 4> m_nameFonts;
    float m_nameFontHeight = 12.0f;
    juce::Colour m_nameColour { 0xFF000000 };

    bool m_dragDropAllowed = true, m_fileDropAllowed = true, m_dragOver = false;
    LIST_CELL_DRAG_INSERT m_insertMarker = DRAG_INSERT_ONTO;
    bool m_dragging = false;
    LIST_CELL_DRAG_ACTION m_lastDragAction = DRAG_ACTION_NONE;
    bool m_swapAllowed = true, m_copyAllowed = true, m_moveAllowed = true, m_insertAllowed = false;
    bool m_renameAllowed = false;

    juce::StringArray m_invalidNames;
    juce::StringArray m_droppedFiles;
    AutoVisibleLabel m_renameLabel;
    juce::Colour m_editorOutlineColour;
    float m_nameMinScale = 0.7f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollableListCell)
};
