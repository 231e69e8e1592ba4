#pragma once

#include "ui/toolkit/lists/ListGrid.h"
#include "ui/toolkit/lists/ScrollableListCell.h"

// What the list tells its owner; the owner reads the code with GetChangeCode, then the getters named.
enum LISTCTRL_CHANGE_CODE : juce::int32
{
    LISTCTRL_NONE = 0,               // nothing posted yet
    LISTCTRL_CELL_CLICKED = 1,       // GetFirstSelectedCell
    LISTCTRL_CELL_ACTIVATED = 2,     // double click or Return; GetFirstSelectedCell
    LISTCTRL_DROP_COPY = 3,          // IsInternalDrop, GetDragInfo or GetDroppedComponent, GetDropTargetIndex
    LISTCTRL_DROP_MOVE = 4,          // as 3, and GetDragInsert for internal drops
    LISTCTRL_DROP_SWAP = 5,          // as 3
    LISTCTRL_FILES_ON_CELL = 6,      // GetDropTargetIndex, then that cell's GetDroppedFileNames
    LISTCTRL_FILES_ON_LIST = 7,      // GetDroppedFileNames
    LISTCTRL_BEGIN_RENAME = 8,       // the owner starts the rename with the cell's EditInPlace
    LISTCTRL_NAME_EDITED = 9,        // sent synchronously; the cell's GetCellText
    LISTCTRL_RIGHT_CLICK = 10,       // the selection, for a context menu
    LISTCTRL_SELECTION_CHANGED = 11, // the selection getters
    LISTCTRL_SPACE_PRESSED = 12,     // the selection getters
};

// The toolkit's grid list of presets, cabinets and files: equally sized cells, each a number and a name (and
// optionally an icon), in columns that flow left to right inside a viewport. The owner fills it from SLC_ITEM
// records, gives it fonts, colours and behaviour (it reads no skin), and learns what the user did from one
// LISTCTRL_CHANGE_CODE and the getters. Cells are numbered column by column: index = row + column x rows.
// Message thread only.
//
// Codes coalesce: every code is stored, then announced by an asynchronous change message, and the framework
// delivers one callback for any number of messages sent before it runs. An owner reads the latest state, not
// a queue. A click that selects a cell reports 1 in single selection where multiple selection reports 11.
// Only LISTCTRL_NAME_EDITED is sent synchronously; it comes from the cell's own asynchronous event, so an owner
// that rebuilds the list on it never deletes the rename editor inside the editor's callback.
//
// Modifier keys: "command" is the framework's command modifier (Ctrl on Linux) and toggles cells in multiple
// selection; the context click is the platform's (the right button on Linux, where Ctrl is command).
//
// File drops report names only. Owners check each file's type and size, and make names safe before they
// become part of a path.
class QorScrollableListCtrl : public juce::Component,
                              public QORResizableComponent,
                              public juce::ChangeListener,
                              public juce::ChangeBroadcaster,
                              public juce::DragAndDropContainer,
                              public juce::FileDragAndDropTarget
{
public:
    using LAYOUT_MODE = ListGrid::LAYOUT_MODE;
    using enum ListGrid::LAYOUT_MODE;

    // The value of the filler cells that complete the last column; they show nothing and take no drop.
    static constexpr juce::uint32 fillerValue = 0xFFFFFFFF;

    QorScrollableListCtrl (int x, int y, int width, int height);
    ~QorScrollableListCtrl() override;

    //==============================================================================
    // Configuration; each takes effect for cells created later unless said otherwise.
    void SetCellSize (int minWidth, int minHeight);
    void SetColumnWidthSpacer (int spacer) { m_columnWidthSpacer = spacer; }
    int GetColumnWidthSpacing() const { return m_columnWidthSpacer; }
    // A count of 0 or less is taken as 1.
    void SetLayoutMode (LAYOUT_MODE mode, int count);
    // At once.
    void SetScrollbarThickness (int thickness);
    void SetIcon (const juce::Image& icon) { m_icon = icon; }
    // A null font keeps the current one; height and colour are always taken. Existing cells follow at once.
    void SetNumberFont (const juce::Font* font, float height, juce::uint32 argb);
    void SetNameFont (const juce::Font* normal,
                      const juce::Font* bold,
                      const juce::Font* italic,
                      const juce::Font* boldItalic,
                      float height,
                      juce::uint32 argb);
    // Existing cells follow at once.
    void SetColours (juce::uint32 mouseOver, juce::uint32 selection, juce::uint32 overlap);
    // Cursors shown while dragging: move (also for no action), swap, copy. Null ones are not shown.
    void SetMouseCursors (const juce::MouseCursor* move,
                          const juce::MouseCursor* swap,
                          const juce::MouseCursor* copy,
                          const juce::MouseCursor* notAllowed);

    // `ownContainer`: the list runs its drags itself; otherwise the nearest enclosing drag container does
    // (the list only when there is none).
    void EnableDragAndDrop (bool enable, const juce::String& dragName, bool ownContainer);
    // Descriptions of other lists' drags that the cells accept; exact, case-sensitive.
    void RegisterDragName (bool add, const juce::String& name);
    void EnableAutoScrolling (bool enable) { m_autoScrolling = enable; }
    void EnableCellResizing (bool enable) { m_cellResizing = enable; }
    void EnableMultipleSelection (bool enable) { m_multipleSelection = enable; }

    //==============================================================================
    // Content. DisplayItems replaces every cell (pointers to old cells die), scrolls to the top, clears the
    // selection and takes the keyboard focus.
    void DisplayItems (const juce::Array<SLC_ITEM*>& items);
    // Lays the existing cells out again for the list's current size.
    void RepositionListControlCells();

    int GetCellCount() const { return m_cells.size(); }
    ScrollableListCell* GetCellByIndex (int index) const { return m_cells[index]; }
    ScrollableListCell* GetCellByValue (juce::uint32 value) const;
    bool GetIndexFromRC (int row, int column, int& index) const;
    int GetRowCount() const { return m_rowCount; }
    int GetColumnCount() const { return m_columnCount; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }

    LISTCTRL_CHANGE_CODE GetChangeCode() const;

    void GetViewPosition (juce::Point<int>& position) const;
    void SetViewPosition (const juce::Point<int>& position);

    //==============================================================================
    // Selection
    void SetCellSelectionState (int index, bool selected, bool clearOthers, bool post);
    void SelectAllCells (bool post);
    void InverseSelectAllCells (bool post);
    int GetSelectedCellCount() const;
    ScrollableListCell* GetFirstSelectedCell() const;
    void GetSelectedCells (juce::Array<ScrollableListCell*>& cells) const;

    // The default-selection mark (a bold, underlined name), independent of the selection.
    void ChangeDefaultSelection (juce::uint32 value);
    void RemoveDefaultSelection();
    int GetDefaultSelection() const;

    void ScrollCellIntoView (ScrollableListCell* cell);

    //==============================================================================
    // Results of the last drop
    bool IsInternalDrop() const { return m_internalDrop; }
    bool GetDragInfo (juce::Array<int>& indices, int& targetIndex) const;
    int GetDropTargetIndex() const { return m_dropTargetIndex; }
    juce::Component* GetDroppedComponent() const;
    LIST_CELL_DRAG_INSERT GetDragInsert() const { return m_dragInsert; }
    void GetDroppedFileNames (juce::StringArray& names) const;

    // Names the in-place rename refuses (ignoring case), for the existing cells.
    void AddInvalidName (const juce::String& name);
    void ClearAllInvalidNames();

    //==============================================================================
    // Called by the cells; overridable.
    virtual void AutoScroll (ScrollableListCell* cell, const juce::Point<int>& position, bool fast);
    virtual void DragNDrop_UpdateTargets (ScrollableListCell* cell, int count, bool on);
    virtual bool DragNDrop_InitiateDrag (ScrollableListCell* cell);
    virtual void DragNDrop_InitiateDrop (ScrollableListCell* cell,
                                         juce::Component* source,
                                         LIST_CELL_DRAG_ACTION action,
                                         LIST_CELL_DRAG_INSERT insert);
    virtual void CellMouseEnter (ScrollableListCell*) {}
    virtual void CellMouseExit (ScrollableListCell*) {}

    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int, int) override {}
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void fileDragExit (const juce::StringArray&) override {}
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Handlers of keys and cell events; each navigation returns the cell it moved to or started from.
    virtual ScrollableListCell* HandleNavigateCol (bool right);
    virtual ScrollableListCell* HandleNavigateRow (bool down);
    virtual void HandleCellMouseDown (ScrollableListCell* cell, bool onIcon);
    virtual void HandleCellMouseUp (ScrollableListCell* cell, bool onIcon);
    virtual void HandleFileDropped (ScrollableListCell* cell);
    virtual void HandleCellRenamed (ScrollableListCell* cell);
    virtual void HandleCellRightMouseDown (ScrollableListCell* cell);
    virtual void HandleCellRightMouseUp (ScrollableListCell* cell);
    virtual void HandleCellSelection (ScrollableListCell* cell);
    virtual void HandleCellResize();

    //==============================================================================
    void enablementChanged() override;
    void paint (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void moved() override;

private:
    friend class ScrollableListCell;

    // The viewport leaves every key to the list, so arrows navigate instead of scrolling.
    class ListViewport : public juce::Viewport
    {
    public:
        bool keyPressed (const juce::KeyPress&) override { return false; }
    };

    void PostChangeCode (LISTCTRL_CHANGE_CODE code);
    int IndexOfCell (const ScrollableListCell* cell) const { return m_cells.indexOf (cell); }
    void LayOutGrid (int cellCount);
    ScrollableListCell* CreateCell (int row, int column);
    // The list's name faces for its cells: normal, bold, italic, bold italic; null where none is set.
    std::array<const juce::Font*, 4> NameFaces() const;
    void ClearDragOver();
    // The cell navigation moves from (the first selected cell with text), or else the cell it starts at
    // (marked, else the first), with its place; none in an empty list.
    ScrollableListCell* NavigationStart (bool& fromStartCell, int& row, int& column) const;
    ScrollableListCell* SelectNavigationTarget (ScrollableListCell* from, int row, int column);

    // The drag container in which this list's drags run.
    juce::DragAndDropContainer* DragContainerInCharge();
    const juce::String& GetDragName() const { return m_dragName; }
    bool AcceptsDragName (const juce::String& name) const { return m_acceptedDragNames.contains (name); }
    const juce::MouseCursor* GetDragCursor (LIST_CELL_DRAG_ACTION action) const;

    // Destroyed in reverse order: the cells, then the content, then the viewport.
    ListViewport m_viewport;
    std::unique_ptr<juce::Component> m_content;
    juce::OwnedArray<ScrollableListCell> m_cells;

    juce::uint32 m_defaultSelectionValue = 0;
    int m_minCellWidth = 0, m_minCellHeight = 0;
    int m_cellWidth = 0, m_cellHeight = 0;
    int m_columnWidthSpacer = 0;
    LAYOUT_MODE m_layoutMode = LAYOUT_FIT_HEIGHT;
    int m_layoutCount = 0;
    int m_rowCount = 0, m_columnCount = 0;

    std::optional<juce::Font> m_numberFont;
    float m_numberFontHeight = 12.0f;
    juce::uint32 m_numberColour = 0xFF000000;
    std::array<std::optional<juce::Font>, 4> m_nameFonts;
    float m_nameFontHeight = 12.0f;
    juce::uint32 m_nameColour = 0xFF000000;
    juce::uint32 m_mouseOverColour = 0xFFADD8E6, m_selectionColour = 0xFF00008B, m_overlapColour = 0xFFEE82EE;
    juce::Colour m_editorOutlineColour;

    bool m_dragAndDropEnabled = false, m_ownDragContainer = false, m_multipleSelection = false, m_autoScrolling = false;
    // The rename defaults of new cells; nothing changes them, an item's own settings override them.
    const bool m_renameAllowedDefault = false;
    const juce::int32 m_renameMaxLengthDefault = 0;
    const juce::String m_renameCharactersDefault;
    bool m_cellResizing = false;

    int m_anchorIndex = 0;
    bool m_pressChangedSelection = false;

    bool m_internalDrop = true;
    juce::Array<int> m_draggedIndices;
    juce::Component::SafePointer<juce::Component> m_droppedComponent;
    int m_dropTargetIndex = -1;
    LIST_CELL_DRAG_INSERT m_dragInsert = DRAG_INSERT_ONTO;
    juce::StringArray m_droppedFiles;

    LISTCTRL_CHANGE_CODE m_changeCode = LISTCTRL_NONE;
    juce::CriticalSection m_changeLock;

    juce::Image m_icon;
    std::array<std::optional<juce::MouseCursor>, 4> m_dragCursors; // move, swap, copy, not allowed
    juce::String m_dragName;
    juce::StringArray m_acceptedDragNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorScrollableListCtrl)
};
