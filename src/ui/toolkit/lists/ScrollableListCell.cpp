/*
 * Draws one cell of the grid and turns the clicks, keys, file drops and renames that reach it into
 * a stored LISTCELL code, announced by an asynchronous change message and read back with
 * GetChangeCode. Drags take a direct path instead: the cell looks up the enclosing list and calls
 * its DragNDrop and AutoScroll methods, both while it is the source and while it is the target.
 * Permissions, fonts and colours are the cell's own copies, and selection and highlight are flags
 * that paint reads. Calls that may end with the list being refilled are guarded with a
 * SafePointer, because the cell can be deleted before they return.
 */
#include "ui/toolkit/lists/ScrollableListCell.h"

#include "device/model/prompts/UserPrompt.h"
#include "ui/toolkit/lists/ListGrid.h"
#include "ui/toolkit/lists/QorScrollableListCtrl.h"

namespace
{
    // The values index m_nameFonts, so they must keep the order in which the list hands over its
    // faces.
    enum NameFace
    {
        normalFace = 0,
        boldFace = 1,
        italicFace = 2,
        boldItalicFace = 3,
    };

    // Left aligned, vertically centred.
    const juce::Justification cellTextJustification (juce::Justification::left
                                                     | juce::Justification::verticallyCentred);

    // While a drag runs, mouseDrag is repeated at this interval even if the mouse rests. That
    // keeps auto-scrolling going at an edge and lets the cursor follow a modifier key pressed
    // without moving.
    constexpr int dragRepeatIntervalMs = 250;
} // namespace

ScrollableListCell::ScrollableListCell (int row, int column) : m_row (row), m_column (column)
{
    // Needed for Return to reach keyPressed.
    setWantsKeyboardFocus (true);

    // No click opens the editor; it opens through EditInPlace, or again after a refused name.
    m_renameLabel.setEditable (false, false, false);
    m_renameLabel.addListener (this);
    // Added hidden, so the painted text shows and mouse events reach the cell rather than the
    // label.
    addChildComponent (m_renameLabel);
    UpdateEditorLook();
}

ScrollableListCell::~ScrollableListCell()
{
    m_renameLabel.removeListener (this);
}

//==============================================================================
void ScrollableListCell::SetCellText (const juce::String& number, const juce::String& name)
{
    m_numberText = number;
    m_nameText = name;

    const int needed = ListGrid::ItemWidth (m_numberFont, m_numberFontHeight, m_nameFonts[normalFace], m_nameFontHeight,
                                            m_numberText, m_nameText);
    // The cell does not resize itself; it only reports that its text no longer fits. A text
    // needing 120 pixels posts the code in a cell 100 wide but not in one 150 wide, so shorter
    // text never asks for narrower cells.
    if (getWidth() < needed)
        PostChangeCode (LISTCELL_RESIZE, false);

    repaint();
}

void ScrollableListCell::GetCellText (juce::String& number, juce::String& name) const
{
    number = m_numberText;
    name = m_nameText;
}

void ScrollableListCell::SetNameFontItalic (bool italic)
{
    m_italic = italic;
    repaint();
}

void ScrollableListCell::SetNameFontBold (bool bold)
{
    m_bold = bold;
    repaint();
}

void ScrollableListCell::DrawIcon (bool draw)
{
    m_drawIcon = draw;
    repaint();
}

// The width is the column reserved at the left edge, not the image's own width. Number and name
// start after it even when no icon is drawn.
void ScrollableListCell::SetIcon (const juce::Image& icon, int iconWidth)
{
    m_icon = icon;
    m_iconWidth = iconWidth;
    repaint();
}

void ScrollableListCell::SetBackgroundColor (juce::uint32 argb)
{
    m_backgroundColour = juce::Colour (argb);
    // paint ignores the colour unless this flag is set, so the two change together.
    m_hasBackgroundColour = true;
    repaint();
}

void ScrollableListCell::SetNumberBackgroundColor (bool show, juce::uint32 argb)
{
    m_hasNumberBackground = show;
    m_numberBackgroundColour = juce::Colour (argb);
    repaint();
}

void ScrollableListCell::ChangeNumberFontColor (juce::uint32 argb)
{
    m_numberColour = juce::Colour (argb);
    repaint();
}

void ScrollableListCell::ChangeNameFontColor (juce::uint32 argb)
{
    m_nameColour = juce::Colour (argb);
    // The rename label holds its own copy of the colour and would otherwise open with the old one.
    UpdateEditorLook();
    repaint();
}

void ScrollableListCell::SetNumberFont (const juce::Font* font, float height, juce::uint32 argb)
{
    if (font != nullptr)
        m_numberFont = *font;

    m_numberFontHeight = height;
    m_numberColour = juce::Colour (argb);
    repaint();
}

void ScrollableListCell::SetNameFonts (const std::array<const juce::Font*, 4>& faces, float height, juce::uint32 argb)
{
    // A null entry leaves that face as it was, so a caller can replace some faces and keep the
    // others.
    for (size_t i = 0; i < faces.size(); ++i)
        if (faces[i] != nullptr)
            m_nameFonts[i] = *faces[i];

    m_nameFontHeight = height;
    m_nameColour = juce::Colour (argb);
    UpdateEditorLook();
    repaint();
}

void ScrollableListCell::SetColours (juce::uint32 mouseOver, juce::uint32 selection, juce::uint32 overlap)
{
    m_mouseOverColour = juce::Colour (mouseOver);
    m_selectionColour = juce::Colour (selection);
    m_overlapColour = juce::Colour (overlap);
    repaint();
}

// Changes only how the cell is drawn and posts no code; reporting a selection is left to the list.
void ScrollableListCell::SetSelection (bool selected)
{
    if (m_selected == selected)
        return;

    m_selected = selected;
    repaint();
}

void ScrollableListCell::GetCellLocation (int& row, int& column) const
{
    row = m_row;
    column = m_column;
}

// Code and icon flag are read under one lock, so they belong to the same post. Reading does not
// reset them.
LISTCELL_CHANGE_CODE ScrollableListCell::GetChangeCode (bool* onIcon) const
{
    const juce::ScopedLock lock (m_changeLock);
    if (onIcon != nullptr)
        *onIcon = m_onIcon;
    return m_changeCode;
}

// Fills the caller's record with the cell's present state; null is ignored.
void ScrollableListCell::GetAttributes (SLC_ITEM* item)
{
    if (item == nullptr)
        return;

    item->number = m_numberText;
    item->name = m_nameText;
    item->tooltip = getTooltip();
    item->value = m_value;
    item->italic = m_italic;
    item->drawIcon = m_drawIcon;
    item->dragDropAllowed = m_dragDropAllowed;
    item->swapAllowed = m_swapAllowed;
    item->copyAllowed = m_copyAllowed;
    item->moveAllowed = m_moveAllowed;
    item->insertAllowed = m_insertAllowed;
    item->fileDropAllowed = m_fileDropAllowed;
    item->hasBackgroundColour = m_hasBackgroundColour;
    item->backgroundColour = m_backgroundColour.getARGB();
    item->hasNumberBackground = m_hasNumberBackground;
    item->numberBackgroundColour = m_numberBackgroundColour.getARGB();
    // Set even when the cell still has the list's defaults, so that applying this record to
    // another cell carries the rename settings over.
    item->renameSettingsGiven = true;
    item->renameAllowed = m_renameAllowed;
    item->renameMaxLength = m_renameLabel.GetRenameMaxLength();
    item->renameCharacters = m_renameLabel.GetRenameCharacters();
}

//==============================================================================
bool ScrollableListCell::EditInPlace()
{
    // Refusing while the editor is open keeps a second call from overwriting what the user has
    // typed with the old name.
    if (! m_renameAllowed || m_renameLabel.isBeingEdited())
        return false;

    // Without notification, since loading the current name must not run labelTextChanged as if the
    // user had renamed the cell.
    m_renameLabel.setText (m_nameText, juce::dontSendNotification);
    m_renameLabel.OpenEditor();
    repaint();
    return true;
}

void ScrollableListCell::GetDroppedFileNames (juce::StringArray& names) const
{
    names = m_droppedFiles;
}

void ScrollableListCell::labelTextChanged (juce::Label* label)
{
    if (label != &m_renameLabel)
        return;

    const auto text = m_renameLabel.getText();

    // Case is ignored: with "Init" in the list, "INIT" is refused too.
    if (m_invalidNames.contains (text, true))
    {
        // The cell may be deleted while the alert is up, so no member is touched after it until
        // this pointer has been checked.
        juce::Component::SafePointer<ScrollableListCell> self (this);
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "Warning",
                                     "This name is reserved.\nPlease enter a different name.", "OK");
        if (self == nullptr)
            return;

        // The user corrects the refused text rather than typing it again.
        m_renameLabel.setText (text, juce::dontSendNotification);
        m_renameLabel.OpenEditor();
    }
    else
    {
        // Only an accepted text gets here. A refused one stays in the label, and GetCellText goes
        // on returning the old name.
        m_nameText = text;
        // Posted, not sent: an owner that rebuilds the list on the rename must not delete this label while
        // its own callback still runs.
        PostChangeCode (LISTCELL_NAME_EDITED, false);
    }

    repaint();
}

//==============================================================================
LIST_CELL_DRAG_ACTION ScrollableListCell::GetMouseDragAction() const
{
    // Reads the keys held right now, so the action can change in mid-drag. The permissions are
    // those of the cell it is called on: the source's for the cursor, the target's for accepting a
    // drag, the insert marker and the drop.
    return DragActionFor (m_swapAllowed, m_moveAllowed, m_copyAllowed, juce::ModifierKeys::getCurrentModifiers());
}

// Swap takes precedence when allowed; command alone turns it into a move and shift alone into a
// copy, if that action is allowed. With all three allowed, shift gives copy, while command and
// shift together cancel out and give swap.
LIST_CELL_DRAG_ACTION
ScrollableListCell::DragActionFor (bool swapAllowed, bool moveAllowed, bool copyAllowed, const juce::ModifierKeys& keys)
{
    const bool command = keys.isCommandDown();
    const bool shift = keys.isShiftDown();

    if (swapAllowed)
    {
        if (command && ! shift)
            return moveAllowed ? DRAG_ACTION_MOVE : DRAG_ACTION_SWAP;
        if (shift && ! command)
            return copyAllowed ? DRAG_ACTION_COPY : DRAG_ACTION_SWAP;
        return DRAG_ACTION_SWAP;
    }

    // Without swap, move is the default and command changes nothing. With move and copy allowed,
    // shift gives copy, but command with shift gives move. Where only copy is allowed, the keys do
    // not matter.
    if (moveAllowed)
        return shift && ! command && copyAllowed ? DRAG_ACTION_COPY : DRAG_ACTION_MOVE;

    return copyAllowed ? DRAG_ACTION_COPY : DRAG_ACTION_NONE;
}

//==============================================================================
void ScrollableListCell::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    repaint();
}

juce::Font ScrollableListCell::NameFont() const
{
    int face = normalFace;
    // The default mark counts as bold, so a marked italic cell uses the bold italic face. A face
    // that was never set gives the framework's default font, not the normal face.
    if (m_isDefault || m_bold)
        face = m_italic ? boldItalicFace : boldFace;
    else if (m_italic)
        face = italicFace;

    const auto& font = m_nameFonts[static_cast<size_t> (face)];
    return (font.has_value() ? *font : juce::Font()).withHeight (m_nameFontHeight);
}

void ScrollableListCell::paint (juce::Graphics& g)
{
    // Leaves the cell blank behind the open editor, so the old text does not show around the new
    // one.
    if (m_renameLabel.isBeingEdited())
        return;

    const int width = getWidth();
    const int height = getHeight();
    const auto scale = static_cast<float> (GetScalingFactor());
    const bool highlighted = m_hovered || m_dragOver;

    // Selection outranks hover, and hover outranks the cell's own background. Cells without text
    // show neither of the last two, but the selection fill does not depend on text.
    if (m_selected)
        g.fillAll (highlighted ? m_overlapColour : m_selectionColour);
    else if (HasText() && highlighted)
        g.fillAll (m_mouseOverColour);
    else if (HasText() && m_hasBackgroundColour)
        g.fillAll (m_backgroundColour);

    if (m_drawIcon && m_icon.isValid())
    {
        // Centres the icon in its column and pins it to the edge if it is larger. In a column of
        // 20, an icon 16 wide starts at 10 - 8 = 2; one 30 wide would start at -5 and is moved to
        // 0.
        const int x = juce::jmax (0, m_iconWidth / 2 - m_icon.getWidth() / 2);
        const int y = juce::jmax (0, height / 2 - m_icon.getHeight() / 2);
        g.drawImageAt (m_icon, x, y);
    }

    const int numberWidth = ListGrid::TextWidth (m_numberFont, m_numberFontHeight, m_numberText);

    if (m_hasNumberBackground)
    {
        g.setColour (m_numberBackgroundColour);
        // With an icon column of 20, a number 30 wide and a height of 18, the box spans x 19 to 47
        // and y 1 to 17, which ends just short of the name at x 50.
        g.fillRoundedRectangle (juce::Rectangle<int> (m_iconWidth - 1, 1, numberWidth - 2, height - 2).toFloat(), 4.0f);
    }

    g.setFont ((m_numberFont.has_value() ? *m_numberFont : juce::Font()).withHeight (m_numberFontHeight));
    g.setColour (m_numberColour);
    g.drawFittedText (m_numberText, m_iconWidth, 0, width, height, cellTextJustification, 1, 0.7f);

    const auto nameFont = NameFont();
    const int nameX = m_iconWidth + numberWidth;
    g.setFont (nameFont);
    g.setColour (m_nameColour);
    // The name gets what the icon column and number leave: 200 - 30 - 20 = 150 pixels in a cell
    // 200 wide.
    g.drawFittedText (m_nameText, nameX, 0, width - numberWidth - m_iconWidth, height, cellTextJustification, 1,
                      m_nameMinScale);

    if (m_isDefault)
    {
        // Two scaled pixels above the bottom edge: y 16 in a cell 18 high at scale 1.
        const float y = (float) height - 2.0f * scale;
        g.drawLine ((float) nameX, y, (float) nameX + nameFont.getStringWidthFloat (m_nameText), y, scale);
    }

    // The line marks where an insertion would land, at the top edge for before and at the bottom
    // for after. Dropping onto the cell shows only the highlight.
    if (m_dragOver && HasText() && m_insertMarker != DRAG_INSERT_ONTO && width > 0)
    {
        const float y = m_insertMarker == DRAG_INSERT_BEFORE ? scale : (float) height - scale;
        g.setColour (juce::Colours::black);
        g.drawLine (0.0f, y, (float) width, y, scale);
    }
}

void ScrollableListCell::resized()
{
    m_renameLabel.setBounds (getLocalBounds());
}

//==============================================================================
void ScrollableListCell::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    if (! m_hovered)
    {
        m_hovered = true;
        repaint();
    }

    if (auto* list = OwnerList())
        list->CellMouseEnter (this);
}

void ScrollableListCell::mouseExit (const juce::MouseEvent&)
{
    // Not tied to isEnabled, so a cell disabled under the mouse still loses its highlight.
    if (m_hovered)
    {
        m_hovered = false;
        repaint();
    }

    if (auto* list = OwnerList())
        list->CellMouseExit (this);
}

void ScrollableListCell::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! HasText())
        return;

    const bool onIcon = IsOnIcon (e.getPosition());

    // The context click is tested first, so a double right click stays two right presses. A left
    // double click posts press, release and then activate; its second release posts nothing,
    // because mouseUp accepts single clicks only.
    if (e.mods.isPopupMenu())
        PostChangeCode (LISTCELL_RIGHT_MOUSE_DOWN, onIcon);
    else if (e.getNumberOfClicks() > 1)
        PostChangeCode (LISTCELL_ACTIVATE, onIcon);
    else
        PostChangeCode (LISTCELL_MOUSE_DOWN, onIcon);
}

void ScrollableListCell::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || e.mods.isPopupMenu() || ! m_dragDropAllowed || ! HasText()
        || juce::DragAndDropContainer::findParentDragContainerFor (this) == nullptr)
        return;

    auto* list = OwnerList();
    if (list == nullptr)
        return;

    if (m_dragging)
    {
        // Command held means fast scrolling.
        list->AutoScroll (this, e.getPosition(), juce::ModifierKeys::getCurrentModifiers().isCommandDown());
    }
    else
    {
        // The framework's drag threshold: a click whose mouse trembles stays a click.
        if (! e.mouseWasDraggedSinceMouseDown())
            return;

        // DragNDrop_InitiateDrag is overridable and may lead to the list being refilled, which
        // deletes this cell.
        juce::Component::SafePointer<ScrollableListCell> self (this);
        const bool started = list->DragNDrop_InitiateDrag (this);
        if (self == nullptr)
            return;

        // If the drag did not start, the flag stays false: the next mouse movement tries again,
        // and a release still counts as a click.
        m_dragging = started;
        if (m_dragging)
            beginDragAutoRepeat (dragRepeatIntervalMs);
    }

    if (m_dragging)
        UpdateDragCursor();
}

void ScrollableListCell::mouseUp (const juce::MouseEvent& e)
{
    // An interval of 0 stops the repeated drag events.
    beginDragAutoRepeat (0);

    // A release that ends a drag posts no LISTCELL_MOUSE_UP, so the list does not take it for a
    // click.
    if (m_dragging)
    {
        m_dragging = false;
        // UpdateDragCursor skips an unchanged action. Without this reset, a second move drag after
        // a first would keep the normal cursor.
        m_lastDragAction = DRAG_ACTION_NONE;
        setMouseCursor (juce::MouseCursor::NormalCursor);
        repaint();
        return;
    }

    if (! isEnabled() || ! HasText())
        return;

    const bool onIcon = IsOnIcon (e.getPosition());

    if (e.mods.isPopupMenu())
        PostChangeCode (LISTCELL_RIGHT_MOUSE_UP, onIcon);
    else if (e.getNumberOfClicks() == 1)
        PostChangeCode (LISTCELL_MOUSE_UP, onIcon);
}

bool ScrollableListCell::keyPressed (const juce::KeyPress& key)
{
    // Keys refused here travel up to the parents, which is how the arrows reach the list's
    // navigation.
    if (key.getKeyCode() != juce::KeyPress::returnKey || ! HasText())
        return false;

    // Consumed: the list would otherwise activate the selection a second time.
    PostChangeCode (LISTCELL_ACTIVATE, false);
    return true;
}

//==============================================================================
bool ScrollableListCell::isInterestedInDragSource (const SourceDetails& details)
{
    // A cell is no target for its own drag.
    if (! m_dragDropAllowed || ! isEnabled() || details.sourceComponent == this)
        return false;

    // A drop that no permission allows would otherwise be reported as a move.
    if (GetMouseDragAction() == DRAG_ACTION_NONE)
        return false;

    auto* list = OwnerList();
    if (list == nullptr)
        return false;

    const auto description = details.description.toString();
    // Under the list's own drag name the source must also be a cell, which includes cells of
    // another list using the same name. Under a registered name, any component may be the source.
    if (description == list->GetDragName())
        return dynamic_cast<ScrollableListCell*> (details.sourceComponent.get()) != nullptr;

    return list->AcceptsDragName (description);
}

void ScrollableListCell::itemDragEnter (const SourceDetails& details)
{
    SetDragOver (true);
    UpdateInsertMarker (details.localPosition);
}

void ScrollableListCell::itemDragMove (const SourceDetails& details)
{
    SetDragOver (true);
    UpdateInsertMarker (details.localPosition);

    // The number of targets follows the source list's selection: dragging from a list with three
    // selected cells asks for three. A source that is not a cell counts as one.
    int count = 1;
    if (auto* source = dynamic_cast<ScrollableListCell*> (details.sourceComponent.get()))
        if (auto* sourceList = source->OwnerList())
            count = sourceList->GetSelectedCellCount();

    if (auto* list = OwnerList())
    {
        list->DragNDrop_UpdateTargets (this, count, true);
        list->AutoScroll (this, details.localPosition, juce::ModifierKeys::getCurrentModifiers().isCommandDown());
    }
}

void ScrollableListCell::itemDragExit (const SourceDetails& details)
{
    SetDragOver (false);
    UpdateInsertMarker (details.localPosition);

    // Tells the list that the targets requested by the last itemDragMove no longer apply.
    if (auto* list = OwnerList())
        list->DragNDrop_UpdateTargets (this, 0, false);
}

void ScrollableListCell::itemDropped (const SourceDetails& details)
{
    // The owner's handling of the drop may replace the cells, so the highlight is cleared only if
    // this one still exists.
    juce::Component::SafePointer<ScrollableListCell> self (this);

    if (auto* source = details.sourceComponent.get())
        if (auto* list = OwnerList())
            list->DragNDrop_InitiateDrop (this, source, GetMouseDragAction(), m_insertMarker);

    if (self == nullptr)
        return;

    SetDragOver (false);
    UpdateInsertMarker (details.localPosition);
}

//==============================================================================
bool ScrollableListCell::isInterestedInFileDrag (const juce::StringArray& files)
{
    // A cell that declines, such as one without text, lets the framework offer the files to the
    // components around it.
    return m_fileDropAllowed && isEnabled() && HasText() && ! files.isEmpty();
}

void ScrollableListCell::fileDragEnter (const juce::StringArray&, int, int)
{
    if (m_fileDropAllowed)
        SetDragOver (true);
}

void ScrollableListCell::fileDragMove (const juce::StringArray& files, int x, int y)
{
    SetDragOver (true);

    if (auto* list = OwnerList())
    {
        // Asks for one target per file, so three dragged files ask for three cells.
        list->DragNDrop_UpdateTargets (this, files.size(), true);
        list->AutoScroll (this, { x, y }, juce::ModifierKeys::getCurrentModifiers().isCommandDown());
    }
}

void ScrollableListCell::fileDragExit (const juce::StringArray&)
{
    SetDragOver (false);

    if (auto* list = OwnerList())
        list->DragNDrop_UpdateTargets (this, 0, false);
}

void ScrollableListCell::filesDropped (const juce::StringArray& files, int, int)
{
    // Comes before the checks, so a refused drop loses its highlight as well.
    SetDragOver (false);

    if (! m_fileDropAllowed || files.isEmpty())
        return;

    m_droppedFiles = files;
    // Natural order compares digits as numbers: "Cab 2" comes before "Cab 10". The names are
    // stored before the code is posted, because the receiver fetches them later with
    // GetDroppedFileNames.
    m_droppedFiles.sortNatural();
    PostChangeCode (LISTCELL_FILES_DROPPED, false);
}

//==============================================================================
void ScrollableListCell::ApplyItem (const SLC_ITEM& item)
{
    // May post LISTCELL_RESIZE, for instance when the cell has no size yet.
    SetCellText (item.number, item.name);
    m_value = item.value;
    m_italic = item.italic;
    setTooltip (item.tooltip);
    m_drawIcon = item.drawIcon;
    m_dragDropAllowed = item.dragDropAllowed;
    m_swapAllowed = item.swapAllowed;
    m_copyAllowed = item.copyAllowed;
    m_moveAllowed = item.moveAllowed;
    m_insertAllowed = item.insertAllowed;
    m_fileDropAllowed = item.fileDropAllowed;

    // Without settings of its own, the item leaves the rename settings given to the cell earlier
    // in force.
    if (item.renameSettingsGiven)
        SetRenameSettings (item.renameAllowed, item.renameMaxLength, item.renameCharacters);

    // An item without a background leaves the cell's present one in place, whereas the number
    // background below is set or cleared in either case.
    if (item.hasBackgroundColour)
        SetBackgroundColor (item.backgroundColour);

    SetNumberBackgroundColor (item.hasNumberBackground, item.numberBackgroundColour);
}

// The flag that refuses drops also keeps mouseDrag from starting a drag here, so a filler can be
// neither source nor target.
void ScrollableListCell::MakeFiller (juce::uint32 fillerValue)
{
    m_value = fillerValue;
    // A drop here would name a target past the items.
    m_dragDropAllowed = false;
    m_fileDropAllowed = false;
}

// Only records the place in the grid; moving the component is up to the caller.
void ScrollableListCell::SetCellLocation (int row, int column)
{
    m_row = row;
    m_column = column;
}

void ScrollableListCell::SetDefault (bool isDefault)
{
    // Kept apart from m_bold, so removing the mark brings back the cell's own style.
    m_isDefault = isDefault;
    repaint();
}

void ScrollableListCell::SetDragOver (bool dragOver)
{
    // Drag moves call this continually; only a real change repaints.
    if (m_dragOver == dragOver)
        return;

    m_dragOver = dragOver;
    repaint();
}

void ScrollableListCell::SetEditorOutlineColour (juce::Colour colour)
{
    m_editorOutlineColour = colour;
    UpdateEditorLook();
}

void ScrollableListCell::SetRenameSettings (bool allowed, juce::int32 maxLength, const juce::String& characters)
{
    m_renameAllowed = allowed;
    m_renameLabel.SetRenameRestrictions (maxLength, characters);
}

//==============================================================================
QorScrollableListCtrl* ScrollableListCell::OwnerList() const
{
    // Looked up on each call rather than stored. It is null while the cell sits in no list, so
    // callers must check it.
    return findParentComponentOfClass<QorScrollableListCtrl>();
}

// Stores code and icon flag together under the lock, then sends the message with the lock
// released. There is one slot, not a queue: if a press and its release are both posted before the
// message is delivered, the receiver gets one callback and reads the release.
void ScrollableListCell::PostChangeCode (LISTCELL_CHANGE_CODE code, bool onIcon)
{
    {
        const juce::ScopedLock lock (m_changeLock);
        m_changeCode = code;
        m_onIcon = onIcon;
    }
    sendChangeMessage();
}

bool ScrollableListCell::IsOnIcon (juce::Point<int> position) const
{
    // The whole icon column counts over the full height, whatever the image's size. With a column
    // of 20, x 19 is on the icon and x 20 is not.
    return m_icon.isValid() && position.x >= 0 && position.x < m_iconWidth && position.y >= 0
           && position.y < getHeight();
}

void ScrollableListCell::UpdateInsertMarker (juce::Point<int> position)
{
    auto marker = DRAG_INSERT_ONTO;

    // Inserting makes sense only for a move, and the height check also protects the division
    // below.
    if (GetMouseDragAction() == DRAG_ACTION_MOVE && m_insertAllowed && getHeight() > 0)
    {
        // The list may run drags itself or leave them to an enclosing container, so it has to be
        // asked which one to query.
        auto* list = OwnerList();
        auto* container = list != nullptr ? list->DragContainerInCharge()
                                          : juce::DragAndDropContainer::findParentDragContainerFor (this);

        if (container != nullptr && container->isDragAndDropActive())
        {
            // The cast matters, as integer division would give 0 across the cell. In a cell 30
            // high, y 9 gives 0.30 and means before, y 15 gives 0.5 and means onto, and y 20 gives
            // about 0.67 and means after.
            const double fraction = position.y / (double) getHeight();
            if (fraction < 0.33)
                marker = DRAG_INSERT_BEFORE;
            else if (fraction > 0.66)
                marker = DRAG_INSERT_AFTER;
        }
    }

    if (marker != m_insertMarker)
    {
        m_insertMarker = marker;
        repaint();
    }
}

void ScrollableListCell::UpdateDragCursor()
{
    const auto action = GetMouseDragAction();
    // mouseDrag calls this on every event, so the cursor is touched only when the action changes.
    if (action == m_lastDragAction)
        return;

    if (auto* list = OwnerList())
        if (const auto* dragCursor = list->GetDragCursor (action))
            setMouseCursor (*dragCursor);

    m_lastDragAction = action;
}

// The label keeps copies of font and colours, so each setter that changes one of them must call
// this. The editor uses the normal face even where the name is drawn bold or italic.
void ScrollableListCell::UpdateEditorLook()
{
    m_renameLabel.setFont (
        (m_nameFonts[normalFace].has_value() ? *m_nameFonts[normalFace] : juce::Font()).withHeight (m_nameFontHeight));
    m_renameLabel.setColour (juce::Label::textColourId, m_nameColour);
    m_renameLabel.setColour (juce::Label::outlineWhenEditingColourId, m_editorOutlineColour);
}
