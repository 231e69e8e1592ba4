/*
 * Shows records as a scrolling grid of cells and turns the cells' events into one change code for
 * the owner to read. DisplayItems builds the cells from the fonts, colours and layout set so far.
 * Cells report to changeListenerCallback, whose handlers update the selection or the drop state
 * and mostly end in PostChangeCode; the owner then asks for the code and its details. The
 * selection itself lives in the cells, while the list keeps the anchor for Shift ranges and a flag
 * that links a mouse press to its release.
 */
#include "ui/toolkit/lists/QorScrollableListCtrl.h"

#include <vector>

namespace
{
    const juce::Font* FontOrNull (const std::optional<juce::Font>& font)
    {
        return font.has_value() ? &*font : nullptr;
    }

    // The new offset of the content along one axis that shows the cell whole, or its start when it is longer
    // than the visible length.
    int OffsetShowing (int contentOffset, int cellStart, int cellLength, int visibleLength)
    {
        // The content offset is zero or negative once scrolled. With the content at -50, a cell at
        // 20 starts at -30, outside the view, so the offset becomes -20 and the cell begins at the
        // edge.
        const int start = contentOffset + cellStart;
        if (start < 0)
            return -cellStart;

        const int excess = start + cellLength - visibleLength;
        if (excess <= 0)
            return contentOffset;

        // In a 100-pixel view with the content at 0, a 30-pixel cell at 90 sticks out by 20, so
        // the content moves to -20. A cell longer than the view is aligned by its start instead.
        return cellLength > visibleLength ? -cellStart : contentOffset - excess;
    }

    constexpr int autoScrollMargin = 20;
} // namespace

QorScrollableListCtrl::QorScrollableListCtrl (int x, int y, int width, int height)
    : m_content (std::make_unique<juce::Component>())
{
    // The look and feel may leave the label's editing outline to the text editor's own focused outline.
    const auto& laf = getLookAndFeel();
    const int outlineId = laf.isColourSpecified (juce::Label::outlineWhenEditingColourId)
                              ? (int) juce::Label::outlineWhenEditingColourId
                              : (int) juce::TextEditor::focusedOutlineColourId;
    m_editorOutlineColour = laf.findColour (outlineId);

    m_viewport.setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    m_viewport.setWantsKeyboardFocus (false);
    m_viewport.getHorizontalScrollBar().setWantsKeyboardFocus (false);
    m_viewport.getVerticalScrollBar().setWantsKeyboardFocus (false);
    // False keeps the viewport from deleting the content, which the unique_ptr already owns.
    m_viewport.setViewedComponent (m_content.get(), false);
    addAndMakeVisible (m_viewport);

    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);

    setBounds (x, y, width, height);
    SetDefaultBounds (x, y, width, height);
}

QorScrollableListCtrl::~QorScrollableListCtrl()
{
    // The cells go first, while the content component that holds them and the list they report to
    // still exist.
    m_cells.clear();
}

//==============================================================================
void QorScrollableListCtrl::SetCellSize (int minWidth, int minHeight)
{
    // These minimums take effect when DisplayItems next works out the cell size.
    // RepositionListControlCells keeps the size already in use.
    m_minCellWidth = minWidth;
    m_minCellHeight = minHeight;
}

void QorScrollableListCtrl::SetLayoutMode (LAYOUT_MODE mode, int count)
{
    // Only stored here: the grid changes at the next DisplayItems or RepositionListControlCells.
    m_layoutMode = mode;
    m_layoutCount = count <= 0 ? 1 : count;
}

void QorScrollableListCtrl::SetScrollbarThickness (int thickness)
{
    m_viewport.setScrollBarThickness (thickness);
}

void QorScrollableListCtrl::SetNumberFont (const juce::Font* font, float height, juce::uint32 argb)
{
    // Null keeps the stored font, while height and colour change regardless.
    if (font != nullptr)
        m_numberFont = *font;

    m_numberFontHeight = height;
    m_numberColour = argb;

    // Existing cells are restyled in place, but the column width is not measured again until
    // DisplayItems runs.
    for (auto* cell : m_cells)
        cell->SetNumberFont (font, height, argb);
}

void QorScrollableListCtrl::SetNameFont (const juce::Font* normal,
                                         const juce::Font* bold,
                                         const juce::Font* italic,
                                         const juce::Font* boldItalic,
                                         float height,
                                         juce::uint32 argb)
{
    // The order normal, bold, italic, bold italic is fixed by position. Slot 0 is also the face
    // DisplayItems measures names with. A null face leaves its slot as it was.
    const std::array<const juce::Font*, 4> given { normal, bold, italic, boldItalic };
    for (size_t i = 0; i < given.size(); ++i)
        if (given[i] != nullptr)
            m_nameFonts[i] = *given[i];

    m_nameFontHeight = height;
    m_nameColour = argb;

    for (auto* cell : m_cells)
        cell->SetNameFonts (NameFaces(), height, argb);
}

std::array<const juce::Font*, 4> QorScrollableListCtrl::NameFaces() const
{
    // The pointers refer to fonts held in m_nameFonts and must not outlive the list. A face that
    // was never set comes out as null.
    return { FontOrNull (m_nameFonts[0]), FontOrNull (m_nameFonts[1]), FontOrNull (m_nameFonts[2]),
             FontOrNull (m_nameFonts[3]) };
}

void QorScrollableListCtrl::SetColours (juce::uint32 mouseOver, juce::uint32 selection, juce::uint32 overlap)
{
    m_mouseOverColour = mouseOver;
    m_selectionColour = selection;
    m_overlapColour = overlap;

    for (auto* cell : m_cells)
        cell->SetColours (mouseOver, selection, overlap);
}

void QorScrollableListCtrl::SetMouseCursors (const juce::MouseCursor* move,
                                             const juce::MouseCursor* swap,
                                             const juce::MouseCursor* copy,
                                             const juce::MouseCursor* notAllowed)
{
    // Unlike the fonts, a null cursor empties its slot. GetDragCursor picks by position, so the
    // order here and the indices there must change together.
    const std::array<const juce::MouseCursor*, 4> given { move, swap, copy, notAllowed };
    for (size_t i = 0; i < given.size(); ++i)
    {
        if (given[i] != nullptr)
            m_dragCursors[i] = *given[i];
        else
            m_dragCursors[i].reset();
    }
}

void QorScrollableListCtrl::EnableDragAndDrop (bool enable, const juce::String& dragName, bool ownContainer)
{
    m_dragAndDropEnabled = enable;
    m_dragName = dragName;
    m_ownDragContainer = ownContainer;
}

void QorScrollableListCtrl::RegisterDragName (bool add, const juce::String& name)
{
    if (add)
        m_acceptedDragNames.addIfNotAlreadyThere (name);
    else
        m_acceptedDragNames.removeString (name);
}

//==============================================================================
void QorScrollableListCtrl::DisplayItems (const juce::Array<SLC_ITEM*>& items)
{
    // Cell pointers obtained earlier are invalid from here on, and selection, default mark and
    // reserved names go with the cells. A caller that wants to keep them must copy them out first,
    // as HandleCellResize does.
    m_cells.clear();

    // One width serves all columns, so the widest record decides it.
    int widest = 0;
    for (const auto* item : items)
        if (item != nullptr)
            widest = juce::jmax (widest, ListGrid::ItemWidth (m_numberFont, m_numberFontHeight, m_nameFonts[0],
                                                              m_nameFontHeight, item->number, item->name));

    m_cellWidth = ListGrid::ColumnWidth (m_minCellWidth, widest, m_columnWidthSpacer);
    m_cellHeight = ListGrid::RowHeight (m_minCellHeight, m_numberFontHeight, m_nameFontHeight);
    // The cell size must be settled before this call, because the fit-height row count and the
    // content bounds are both worked out from it.
    LayOutGrid (items.size());

    // Cells are added column by column so that a cell's position in m_cells equals row + column *
    // rows. GetIndexFromRC, RepositionListControlCells and the arrow keys all rely on that
    // numbering.
    for (int column = 0; column < m_columnCount; ++column)
        for (int row = 0; row < m_rowCount; ++row)
            m_cells.add (CreateCell (row, column));

    // The grid is a full rectangle, so it can hold more cells than items: 7 items in 3 rows make 9
    // cells, and the last two become fillers. A null item also leaves a filler in its place.
    for (int i = 0; i < m_cells.size(); ++i)
    {
        if (i < items.size() && items.getUnchecked (i) != nullptr)
            m_cells.getUnchecked (i)->ApplyItem (*items.getUnchecked (i));
        else
            m_cells.getUnchecked (i)->MakeFiller (fillerValue);
    }

    m_viewport.setViewPosition (0, 0);
    // The anchor and the press flag refer to the old cells and would mislead the next click.
    m_anchorIndex = 0;
    m_pressChangedSelection = false;
    // JUCE expects a component to be on screen before it takes the focus.
    if (isShowing())
        grabKeyboardFocus();
}

void QorScrollableListCtrl::RepositionListControlCells()
{
    // The existing cells are counted, fillers included, and none are added or removed. Going from
    // 3 rows to 4 with 9 cells gives 3 columns, the last holding a single cell with three vacant
    // places below it.
    LayOutGrid (m_cells.size());

    for (int i = 0; i < m_cells.size(); ++i)
    {
        int row = 0, column = 0;
        ListGrid::Locate (i, m_rowCount, row, column);
        auto* cell = m_cells.getUnchecked (i);
        cell->SetCellLocation (row, column);
        cell->setBounds (ListGrid::CellBounds (row, column, m_cellWidth, m_cellHeight));
    }
}

void QorScrollableListCtrl::LayOutGrid (int cellCount)
{
    const auto grid = ListGrid::Dimensions (m_layoutMode, m_layoutCount, cellCount, m_viewport.getHeight(),
                                            m_viewport.getScrollBarThickness(), m_cellHeight);
    m_rowCount = grid.rows;
    m_columnCount = grid.columns;

    m_content->setBounds (ListGrid::ContentBounds (grid, m_cellWidth, m_cellHeight));
    m_viewport.getHorizontalScrollBar().setWantsKeyboardFocus (false);
    m_viewport.getVerticalScrollBar().setWantsKeyboardFocus (false);
}

ScrollableListCell* QorScrollableListCtrl::CreateCell (int row, int column)
{
    // The list's setters reach just the cells that exist when they are called, so a new cell must
    // be given all stored settings here. A new per-cell setting has to be added in this place too.
    auto cell = std::make_unique<ScrollableListCell> (row, column);
    cell->setBounds (ListGrid::CellBounds (row, column, m_cellWidth, m_cellHeight));
    cell->addChangeListener (this);
    cell->SetScalingFactor (GetScalingFactor(), false);
    cell->SetIcon (m_icon, m_columnWidthSpacer);
    cell->SetNumberFont (FontOrNull (m_numberFont), m_numberFontHeight, m_numberColour);
    cell->SetNameFonts (NameFaces(), m_nameFontHeight, m_nameColour);
    cell->SetColours (m_mouseOverColour, m_selectionColour, m_overlapColour);
    cell->SetEditorOutlineColour (m_editorOutlineColour);
    cell->SetRenameSettings (m_renameAllowedDefault, m_renameMaxLengthDefault, m_renameCharactersDefault);
    m_content->addAndMakeVisible (cell.get());
    // The caller takes ownership and must store the cell; the content component displays its
    // children but does not delete them.
    return cell.release();
}

ScrollableListCell* QorScrollableListCtrl::GetCellByValue (juce::uint32 value) const
{
    // If several cells share a value, the lowest index wins.
    for (auto* cell : m_cells)
        if (cell->GetValue() == value)
            return cell;

    return nullptr;
}

bool QorScrollableListCtrl::GetIndexFromRC (int row, int column, int& index) const
{
    // On failure the index is left untouched. Success means the place lies within the grid, not
    // that a cell is there: after RepositionListControlCells the last column may be partly vacant.
    if (row < 0 || column < 0 || row >= m_rowCount || column >= m_columnCount)
        return false;

    index = ListGrid::IndexOf (row, column, m_rowCount);
    return true;
}

LISTCTRL_CHANGE_CODE QorScrollableListCtrl::GetChangeCode() const
{
    const juce::ScopedLock lock (m_changeLock);
    return m_changeCode;
}

void QorScrollableListCtrl::GetViewPosition (juce::Point<int>& position) const
{
    position = m_viewport.getViewPosition();
}

void QorScrollableListCtrl::SetViewPosition (const juce::Point<int>& position)
{
    m_viewport.setViewPosition (position);
}

void QorScrollableListCtrl::PostChangeCode (LISTCTRL_CHANGE_CODE code)
{
    {
        // The lock covers just the store and is released before the message goes out, so listeners
        // do not run while it is held.
        const juce::ScopedLock lock (m_changeLock);
        m_changeCode = code;
    }

    // A rename reaches the listeners before this call returns. The other codes are delivered
    // later, and JUCE merges messages still pending: two posts in a row can give one callback, in
    // which the owner reads the later code.
    if (code == LISTCTRL_NAME_EDITED)
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}

//==============================================================================
void QorScrollableListCtrl::SetCellSelectionState (int index, bool selected, bool clearOthers, bool post)
{
    // Index -1 addresses all cells, which leaves clearOthers without effect. With a real index and
    // clearOthers false, the other cells keep their state, which is how Shift and Command clicks
    // add to a selection.
    for (int i = 0; i < m_cells.size(); ++i)
    {
        auto* cell = m_cells.getUnchecked (i);
        if (index == -1 || i == index)
            cell->SetSelection (selected);
        else if (clearOthers)
            cell->SetSelection (false);
    }

    if (post)
        PostChangeCode (LISTCTRL_SELECTION_CHANGED);
}

void QorScrollableListCtrl::SelectAllCells (bool post)
{
    // Cells without text are deselected rather than skipped, so fillers cannot stay in the
    // selection.
    for (auto* cell : m_cells)
        cell->SetSelection (cell->HasText());

    if (post)
        PostChangeCode (LISTCTRL_SELECTION_CHANGED);
}

void QorScrollableListCtrl::InverseSelectAllCells (bool post)
{
    // Each new state depends on that cell's own old state alone, so a single pass is enough.
    for (auto* cell : m_cells)
        cell->SetSelection (cell->HasText() && ! cell->IsSelected());

    if (post)
        PostChangeCode (LISTCTRL_SELECTION_CHANGED);
}

int QorScrollableListCtrl::GetSelectedCellCount() const
{
    int count = 0;
    for (const auto* cell : m_cells)
        count += cell->IsSelected() ? 1 : 0;
    return count;
}

ScrollableListCell* QorScrollableListCtrl::GetFirstSelectedCell() const
{
    // First means lowest index, not the cell that was clicked first. Arrow keys and the relayout
    // start from this cell.
    for (auto* cell : m_cells)
        if (cell->IsSelected())
            return cell;

    return nullptr;
}

void QorScrollableListCtrl::GetSelectedCells (juce::Array<ScrollableListCell*>& cells) const
{
    // Matches are appended, so the caller's array keeps whatever it already held.
    for (auto* cell : m_cells)
        if (cell->IsSelected())
            cells.add (cell);
}

void QorScrollableListCtrl::ChangeDefaultSelection (juce::uint32 value)
{
    m_defaultSelectionValue = value;

    ScrollableListCell* marked = nullptr;
    for (auto* cell : m_cells)
    {
        // At most one cell carries the mark: with duplicate values the first match gets it and the
        // rest are cleared. A value that no cell has removes the mark altogether and leaves the
        // view where it is.
        const bool mark = marked == nullptr && cell->GetValue() == value;
        if (mark)
            marked = cell;
        cell->SetDefault (mark);
    }

    if (marked != nullptr)
        ScrollCellIntoView (marked);
}

void QorScrollableListCtrl::RemoveDefaultSelection()
{
    for (auto* cell : m_cells)
        cell->SetDefault (false);
}

int QorScrollableListCtrl::GetDefaultSelection() const
{
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells.getUnchecked (i)->IsDefault())
            return i;

    return -1;
}

void QorScrollableListCtrl::ScrollCellIntoView (ScrollableListCell* cell)
{
    if (cell == nullptr)
        return;

    // The content's position is the view position negated: content at x = -40 means a view
    // position of 40. That is why the result is negated again when it is handed to the viewport.
    const auto content = m_content->getPosition();
    const auto bounds = cell->getBounds();
    const juce::Point<int> shown (
        OffsetShowing (content.x, bounds.getX(), bounds.getWidth(), m_viewport.getMaximumVisibleWidth()),
        OffsetShowing (content.y, bounds.getY(), bounds.getHeight(), m_viewport.getMaximumVisibleHeight()));

    if (shown != content)
        m_viewport.setViewPosition (-shown);
}

//==============================================================================
bool QorScrollableListCtrl::GetDragInfo (juce::Array<int>& indices, int& targetIndex) const
{
    // The outputs are written only when this returns true. A target of -1 means that no cell has
    // received a drop since the last drag began or files landed on the list.
    if (! m_internalDrop || ! m_dragAndDropEnabled || m_dropTargetIndex == -1)
        return false;

    indices = m_draggedIndices;
    targetIndex = m_dropTargetIndex;
    return true;
}

juce::Component* QorScrollableListCtrl::GetDroppedComponent() const
{
    // Only a component from outside this list is reported; for the list's own cells the owner uses
    // GetDragInfo.
    return m_dragAndDropEnabled && ! m_internalDrop ? m_droppedComponent.getComponent() : nullptr;
}

void QorScrollableListCtrl::GetDroppedFileNames (juce::StringArray& names) const
{
    names = m_droppedFiles;
}

void QorScrollableListCtrl::AddInvalidName (const juce::String& name)
{
    // The names are kept by the cells, so they must be added after DisplayItems and added again
    // after each later call of it.
    for (auto* cell : m_cells)
        cell->AddInvalidName (name);
}

void QorScrollableListCtrl::ClearAllInvalidNames()
{
    for (auto* cell : m_cells)
        cell->ClearInvalidNames();
}

//==============================================================================
void QorScrollableListCtrl::AutoScroll (ScrollableListCell* cell, const juce::Point<int>& position, bool fast)
{
    if (! m_autoScrolling || cell == nullptr)
        return;

    const int contentWidth = m_content->getWidth();
    // A step is a hundredth of the content width, or 10 pixels for content narrower than 100, and
    // four times that when fast. Content 1200 wide moves by 12 or 48 pixels a call.
    const int step = (contentWidth >= 100 ? contentWidth / 100 : 10) * (fast ? 4 : 1);
    const int margin = juce::roundToInt (autoScrollMargin * GetScalingFactor());
    // The pointer position arrives relative to the cell and has to be converted before it can be
    // compared with the viewport's edges.
    const auto inView = m_viewport.getLocalPoint (cell, position);

    // Adding to x moves the content right and reveals columns further left. Between the two
    // margins nothing scrolls.
    int x = m_content->getX();
    if (inView.x < margin)
        x += step;
    else if (inView.x >= m_viewport.getWidth() - margin)
        x -= step;
    else
        return;

    // Content narrower than the view stays at the left edge.
    x = juce::jlimit (juce::jmin (0, m_viewport.getMaximumVisibleWidth() - contentWidth), 0, x);
    // With content 1000 wide in a 300-pixel view, x has been held between -700 and 0, so the view
    // position passed here stays between 0 and 700.
    m_viewport.setViewPosition (-x, m_viewport.getViewPositionY());
}

void QorScrollableListCtrl::DragNDrop_UpdateTargets (ScrollableListCell* cell, int count, bool on)
{
    if (cell == nullptr)
        return;

    if (! on)
    {
        ClearDragOver();
        return;
    }

    const int index = IndexOfCell (cell);
    // The run of targets must fit whole: 3 dragged cells over index 8 of 10 would need index 10,
    // so no run is marked.
    if (count < 2 || index < 0 || index + count > m_cells.size())
        return;

    // Marking and clearing share one pass, so the previous run disappears as the new one is shown.
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.getUnchecked (i)->SetDragOver (i >= index && i < index + count);
}

bool QorScrollableListCtrl::DragNDrop_InitiateDrag (ScrollableListCell*)
{
    if (! m_dragAndDropEnabled)
        return false;

    // Results of an earlier drop are wiped first. GetDragInfo therefore returns false until this
    // drag ends on a cell.
    m_draggedIndices.clear();
    m_dropTargetIndex = -1;
    m_droppedComponent = nullptr;
    m_internalDrop = true;
    m_dragInsert = DRAG_INSERT_ONTO;

    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells.getUnchecked (i)->IsSelected())
            m_draggedIndices.add (i);

    // The first selected cell stands as the source for the entire selection, whichever cell was
    // pressed. DragNDrop_InitiateDrop later uses that source to recognise a drop from this same
    // list.
    if (! m_draggedIndices.isEmpty())
        DragContainerInCharge()->startDragging (m_dragName, m_cells[m_draggedIndices.getFirst()], juce::ScaledImage(),
                                                false);

    return true;
}

void QorScrollableListCtrl::DragNDrop_InitiateDrop (ScrollableListCell* cell,
                                                    juce::Component* source,
                                                    LIST_CELL_DRAG_ACTION action,
                                                    LIST_CELL_DRAG_INSERT insert)
{
    const int index = IndexOfCell (cell);
    // No permission, no drop: the owner must not perform a move that the target refused.
    if (! m_dragAndDropEnabled || source == nullptr || index < 0 || action == DRAG_ACTION_NONE)
        return;

    m_dropTargetIndex = index;

    // A cell belonging to another list counts as foreign, just like any other component. The
    // indices recorded at the start of a drag have a meaning only within this list, so a foreign
    // drop clears them.
    auto* sourceCell = dynamic_cast<ScrollableListCell*> (source);
    if (sourceCell != nullptr && sourceCell->OwnerList() == this)
    {
        m_internalDrop = true;
        m_dragInsert = insert;
    }
    else
    {
        m_internalDrop = false;
        m_draggedIndices.clear();
        m_droppedComponent = source;
    }

    // The target and source must be stored before posting, since the owner reads them when the
    // message arrives.
    PostChangeCode (action == DRAG_ACTION_SWAP   ? LISTCTRL_DROP_SWAP
                    : action == DRAG_ACTION_COPY ? LISTCTRL_DROP_COPY
                                                 : LISTCTRL_DROP_MOVE);
    ClearDragOver();
}

void QorScrollableListCtrl::ClearDragOver()
{
    for (auto* cell : m_cells)
        cell->SetDragOver (false);
}

juce::DragAndDropContainer* QorScrollableListCtrl::DragContainerInCharge()
{
    // The search starts at the parent, so the list itself is the fallback when no ancestor is a
    // drag container. The result is never null.
    if (! m_ownDragContainer)
        if (auto* enclosing = juce::DragAndDropContainer::findParentDragContainerFor (this))
            return enclosing;

    return this;
}

const juce::MouseCursor* QorScrollableListCtrl::GetDragCursor (LIST_CELL_DRAG_ACTION action) const
{
    // The slots follow the argument order of SetMouseCursors. An action other than copy or swap
    // gets the move cursor, and null means that none was set.
    const size_t slot = action == DRAG_ACTION_COPY ? 2 : action == DRAG_ACTION_SWAP ? 1 : 0;
    return m_dragCursors[slot].has_value() ? &*m_dragCursors[slot] : nullptr;
}

//==============================================================================
bool QorScrollableListCtrl::isInterestedInFileDrag (const juce::StringArray& files)
{
    return m_dragAndDropEnabled && isEnabled() && ! files.isEmpty();
}

void QorScrollableListCtrl::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty())
        return;

    m_droppedFiles = files;
    // Natural order compares digit runs as numbers, so "take2" comes before "take10".
    m_droppedFiles.sortNatural();
    // No cell was hit, so a target left by an earlier drop must not be taken for this one.
    m_dropTargetIndex = -1;
    m_droppedComponent = nullptr;
    PostChangeCode (LISTCTRL_FILES_ON_LIST);
}

void QorScrollableListCtrl::HandleFileDropped (ScrollableListCell* cell)
{
    const int index = IndexOfCell (cell);
    if (! m_dragAndDropEnabled || index < 0)
        return;

    m_dropTargetIndex = index;
    PostChangeCode (LISTCTRL_FILES_ON_CELL);
    ClearDragOver();
}

//==============================================================================
void QorScrollableListCtrl::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);

    for (auto* cell : m_cells)
        cell->SetScalingFactor (GetScalingFactor(), applyTransform);
}

void QorScrollableListCtrl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* cell = dynamic_cast<ScrollableListCell*> (source);
    // The handlers work with indices into m_cells, so a sender that is not among the current cells
    // is ignored.
    if (cell == nullptr || IndexOfCell (cell) < 0)
        return;

    bool onIcon = false;
    switch (cell->GetChangeCode (&onIcon))
    {
        case LISTCELL_MOUSE_DOWN: HandleCellMouseDown (cell, onIcon); break;
        case LISTCELL_MOUSE_UP: HandleCellMouseUp (cell, onIcon); break;
        case LISTCELL_ACTIVATE: HandleCellSelection (cell); break;
        case LISTCELL_FILES_DROPPED: HandleFileDropped (cell); break;
        case LISTCELL_NAME_EDITED: HandleCellRenamed (cell); break;
        case LISTCELL_RIGHT_MOUSE_DOWN: HandleCellRightMouseDown (cell); break;
        case LISTCELL_RIGHT_MOUSE_UP: HandleCellRightMouseUp (cell); break;
        case LISTCELL_RESIZE: HandleCellResize(); break;
        case LISTCELL_NONE:
        default: break;
    }
}

//==============================================================================
void QorScrollableListCtrl::HandleCellRenamed (ScrollableListCell* cell)
{
    if (IndexOfCell (cell) >= 0)
        PostChangeCode (LISTCTRL_NAME_EDITED);
}

void QorScrollableListCtrl::HandleCellResize()
{
    // One longer name can widen every column, so the grid is rebuilt as a whole. DisplayItems
    // deletes the cells, hence the order: copy everything out, rebuild, then put it back by index.
    if (! m_cellResizing)
        return;

    const auto* firstSelected = GetFirstSelectedCell();
    const bool hadSelection = firstSelected != nullptr;
    const juce::uint32 selectedValue = hadSelection ? firstSelected->GetValue() : 0;
    const int anchor = m_anchorIndex; // the same items come back in the same places

    // The relayout runs after the owner's SetCellText has returned, so the owner cannot put back what the new
    // cells would lose: the default-selection mark and the reserved names go over with the items.
    const int count = m_cells.size();
    // The vector gets its full size up front because items holds addresses of its elements;
    // growing it later would move the records and leave those pointers dangling.
    std::vector<SLC_ITEM> records (static_cast<size_t> (count));
    std::vector<bool> marks;
    std::vector<juce::StringArray> reservedNames;
    juce::Array<SLC_ITEM*> items;

    for (int i = 0; i < count; ++i)
    {
        auto* cell = m_cells.getUnchecked (i);
        auto& record = records[static_cast<size_t> (i)];
        cell->GetAttributes (&record);
        items.add (&record);
        marks.push_back (cell->IsDefault());
        reservedNames.push_back (cell->GetInvalidNames());
    }

    DisplayItems (items);
    m_anchorIndex = anchor;

    // The new grid may have more cells than were saved: 9 cells laid out again in 4 rows become
    // 12. The extra ones have nothing to restore.
    for (int i = 0; i < juce::jmin (count, m_cells.size()); ++i)
    {
        auto* cell = m_cells.getUnchecked (i);
        cell->SetDefault (marks[static_cast<size_t> (i)]);
        for (const auto& name : reservedNames[static_cast<size_t> (i)])
            cell->AddInvalidName (name);
    }

    if (! hadSelection)
        return;

    // Of several selected cells only the first is selected again, found by its value. Nothing is
    // posted, so the owner sees no selection change from the relayout.
    if (auto* cell = GetCellByValue (selectedValue))
        SetCellSelectionState (IndexOfCell (cell), true, true, false);

    ScrollCellIntoView (GetFirstSelectedCell());
}

//==============================================================================
void QorScrollableListCtrl::enablementChanged()
{
    for (auto* cell : m_cells)
        cell->setEnabled (isEnabled());
}

void QorScrollableListCtrl::resized()
{
    // Only the viewport follows the new size. The row count of the fit-height mode is worked out
    // again when the cells are next laid out.
    m_viewport.setBounds (getLocalBounds());
}

void QorScrollableListCtrl::moved()
{
    m_viewport.setBounds (getLocalBounds());
}

//==============================================================================
// Clicks and keys
void QorScrollableListCtrl::HandleCellMouseDown (ScrollableListCell* cell, bool)
{
    const int index = IndexOfCell (cell);
    if (index < 0)
        return;

    if (! m_multipleSelection)
    {
        if (cell->IsSelected())
            return;

        // The selection changes without a post of its own because the click code follows at once,
        // and PostChangeCode keeps only the latest code.
        SetCellSelectionState (index, true, true, false);
        m_pressChangedSelection = true;
        PostChangeCode (LISTCTRL_CELL_CLICKED);
        return;
    }

    const auto keys = juce::ModifierKeys::getCurrentModifiers();

    if (keys.isShiftDown())
    {
        // The anchor can lie beyond the last cell, in which case the range starts from the first
        // one.
        if (m_anchorIndex >= m_cells.size())
            m_anchorIndex = 0;

        // Shift alone replaces the selection with the range, while Shift with Command adds the
        // range to it.
        if (! keys.isCommandDown())
            SetCellSelectionState (-1, false, false, true);

        // The range works in both directions: with the anchor at 7, a click on 3 selects 3 to 7.
        // The anchor stays put, so a Shift-click on 9 next selects 7 to 9.
        for (int i = juce::jmin (m_anchorIndex, index); i <= juce::jmax (m_anchorIndex, index); ++i)
            SetCellSelectionState (i, true, false, true);

        m_pressChangedSelection = true;
        return;
    }

    // Every other click sets where the next Shift-click selects from, whatever was selected before.
    m_anchorIndex = index;

    if (keys.isCommandDown())
    {
        // A selected cell waits for the release, which may deselect it.
        if (cell->IsSelected())
            return;

        SetCellSelectionState (index, true, false, true);
        // Tells the release that this press made the selection; otherwise HandleCellMouseUp would
        // deselect the cell straight away.
        m_pressChangedSelection = true;
    }
    else if (cell->IsSelected())
    {
        // Inside a larger selection the press keeps it, so that it can be dragged; the release reduces it.
        if (GetSelectedCellCount() <= 1)
            PostChangeCode (LISTCTRL_CELL_CLICKED);
    }
    else
    {
        SetCellSelectionState (index, true, true, true);
        m_pressChangedSelection = true;
    }
}

void QorScrollableListCtrl::HandleCellMouseUp (ScrollableListCell* cell, bool)
{
    const int index = IndexOfCell (cell);

    if (index >= 0 && m_multipleSelection)
    {
        // The modifiers are read afresh, so a key let go between press and release changes which
        // branch applies.
        const auto keys = juce::ModifierKeys::getCurrentModifiers();

        if (keys.isCommandDown() && ! keys.isShiftDown())
        {
            if (cell->IsSelected() && ! m_pressChangedSelection)
                SetCellSelectionState (index, false, false, true);
        }
        else if (! keys.isShiftDown() && cell->IsSelected())
        {
            const int selected = GetSelectedCellCount();

            // Renaming needs a click on a cell that was already the sole selection. The click that
            // first selects it has set the flag and so does not start a rename.
            if (selected == 1 && ! m_pressChangedSelection && cell->CanInPlaceEdit())
            {
                PostChangeCode (LISTCTRL_BEGIN_RENAME);
            }
            else if (selected >= 2)
            {
                // The press left this larger selection alone in case a drag followed; a plain
                // release now reduces it to the clicked cell.
                SetCellSelectionState (index, true, true, true);
                m_anchorIndex = index;
            }
        }
    }

    // Cleared on every release, also in single-selection mode or for an unknown cell, so that it
    // cannot affect the next click.
    m_pressChangedSelection = false;
}

void QorScrollableListCtrl::HandleCellRightMouseDown (ScrollableListCell* cell)
{
    const int index = IndexOfCell (cell);
    // A right click inside the selection keeps it, so the LISTCTRL_RIGHT_CLICK sent on release can
    // refer to all selected cells. Elsewhere it first selects the cell under the pointer.
    if (index >= 0 && ! cell->IsSelected())
    {
        SetCellSelectionState (index, true, true, true);
        m_anchorIndex = index;
    }
}

void QorScrollableListCtrl::HandleCellRightMouseUp (ScrollableListCell* cell)
{
    if (IndexOfCell (cell) >= 0)
        PostChangeCode (LISTCTRL_RIGHT_CLICK);
}

void QorScrollableListCtrl::HandleCellSelection (ScrollableListCell* cell)
{
    if (IndexOfCell (cell) >= 0)
        PostChangeCode (LISTCTRL_CELL_ACTIVATED);
}

bool QorScrollableListCtrl::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets JUCE offer the key to the parent components, while true ends its
    // handling here. The same holds for each return below.
    if (! isEnabled())
        return false;

    const int code = key.getKeyCode();
    // JUCE maps this to the Command key on macOS and to Ctrl on other platforms.
    const bool command = key.getModifiers().isCommandDown();

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        HandleNavigateRow (code == juce::KeyPress::downKey);
        return true;
    }

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        // Command with an arrow belongs to the owner (a bank step in the picker).
        if (command)
            return false;

        HandleNavigateCol (code == juce::KeyPress::rightKey);
        return true;
    }

    if (code == 'A' || code == 'a')
    {
        if (! command || ! m_multipleSelection)
            return false;

        SelectAllCells (true);
        return true;
    }

    if (code == juce::KeyPress::returnKey)
    {
        if (GetSelectedCellCount() != 1)
            return false;

        HandleCellSelection (GetFirstSelectedCell());
        return true;
    }

    if (code == juce::KeyPress::spaceKey)
    {
        if (GetSelectedCellCount() == 0)
            return false;

        PostChangeCode (LISTCTRL_SPACE_PRESSED);
        return true;
    }

    return false;
}

ScrollableListCell* QorScrollableListCtrl::NavigationStart (bool& fromStartCell, int& row, int& column) const
{
    ScrollableListCell* start = GetFirstSelectedCell();
    // True means there is no selected cell with text to move from. The first arrow key then
    // selects the start cell itself instead of stepping past it.
    fromStartCell = start == nullptr || ! start->HasText();

    if (fromStartCell)
    {
        const int marked = GetDefaultSelection();
        // The default-marked cell is preferred, then the first cell. On an empty list the index
        // operator gives null, which is why start is tested below.
        start = m_cells[marked >= 0 ? marked : 0];
    }

    row = column = 0;
    if (start != nullptr)
        start->GetCellLocation (row, column);

    return start;
}

ScrollableListCell* QorScrollableListCtrl::HandleNavigateRow (bool down)
{
    bool fromStartCell = false;
    int row = 0, column = 0;
    auto* from = NavigationStart (fromStartCell, row, column);

    if (! fromStartCell)
        row += down ? 1 : -1;

    // Rows wrap into the neighbouring column, so the index moves by one: with 4 rows, Down from
    // row 3 of column 1 (index 7) goes to row 0 of column 2 (index 8).
    if (row >= m_rowCount)
    {
        row = 0;
        ++column;
    }
    else if (row < 0)
    {
        // The reverse wrap: with 4 rows, Up from row 0 of column 1 (index 4) goes to row 3 of
        // column 0 (index 3).
        row = m_rowCount - 1;
        --column;
    }

    return SelectNavigationTarget (from, row, column);
}

ScrollableListCell* QorScrollableListCtrl::HandleNavigateCol (bool right)
{
    bool fromStartCell = false;
    int row = 0, column = 0;
    auto* from = NavigationStart (fromStartCell, row, column);

    // The row stays as it is. A step beyond the first or last column is pulled back by
    // SelectNavigationTarget, so the target is the current cell again.
    if (! fromStartCell)
        column += right ? 1 : -1;

    return SelectNavigationTarget (from, row, column);
}

ScrollableListCell* QorScrollableListCtrl::SelectNavigationTarget (ScrollableListCell* from, int row, int column)
{
    column = juce::jlimit (0, juce::jmax (0, m_columnCount - 1), column);
    const int index = ListGrid::IndexOf (row, column, m_rowCount);

    // The index operator is bounds-checked and gives null for a place without a cell, as in an
    // empty list or a partly vacant last column.
    auto* target = m_cells[index];
    // Places without text cannot be selected with the arrows; the selection, anchor and view all
    // stay as they were.
    if (target == nullptr || ! target->HasText())
        return from;

    SetCellSelectionState (index, true, true, true);
    // A later Shift-click extends from the cell reached by keyboard, just as it would from a
    // clicked one.
    m_anchorIndex = index;
    ScrollCellIntoView (target);
    return target;
}
