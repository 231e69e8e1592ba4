/*
 * Shows a searchable list of presets, cabs or files over the other views and reports the user's
 * choice through a change code and a value. The skin is read once at construction; each
 * DisplayPickerList then copies the items, rebuilds the bank selectors and fills the list. Bank,
 * search text and colour filter all meet in ExecuteSearch, which decides the items shown. Choosing
 * or closing only sets the code and sends a change message: the listener must call HidePickerList
 * to end the session. ModifySelectorButton has to be called before the display call,
 * EnableColorFiltering after it, since displaying switches filtering off.
 */
#include "PresetListContent.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORUtilities.h"
#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/images/ImageDepot.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/vocabulary/ShellVocabulary.h"

namespace
{
    namespace D = SkinSlotDialogAttribute;
    namespace P = SkinPickerAttribute;
    namespace W = SkinPickerWidget;
    using namespace SkinReading;

    // Indexed by SELECTOR_BTN: entry 0 is the whole list, entries 1 to 6 are the banks.
    const char* const defaultCaptions[PresetListContent::selectorCount] = { "All", "Bank A", "B", "C", "D", "E", "F" };
    constexpr int selectorGap = 10;
    constexpr int searchMaxLength = 31;

    // A colour swatch as a menu item: a copy of the depot's, since each menu owns its items.
    class ColourSwatchItem final : public juce::PopupMenu::CustomComponent
    {
    public:
        // Passing true to the JUCE base makes a click on the component trigger its menu item
        // without further code here.
        ColourSwatchItem (const ColoredMenuItem& source, int width, int height)
            : juce::PopupMenu::CustomComponent (true)
            , m_swatch (source.GetText(), source.GetColour())
            , m_width (width)
            , m_height (height)
        {
            m_swatch.CopyLook (source);
            // The swatch covers the whole item, so it has to let clicks through or the menu item
            // beneath would not be triggered.
            m_swatch.setInterceptsMouseClicks (false, false);
            addAndMakeVisible (m_swatch);
        }

        void getIdealSize (int& width, int& height) override
        {
            width = m_width;
            height = m_height;
        }

        void resized() override { m_swatch.setBounds (getLocalBounds()); }

    private:
        ColoredMenuItem m_swatch;
        int m_width, m_height;
    };

    // Codes 32 to 126, from the space to the tilde; 127 is a control character and stays out.
    juce::String PrintableAscii()
    {
        juce::String characters;
        for (juce::juce_wchar c = 32; c < 127; ++c)
            characters << juce::String::charToString (c);
        return characters;
    }
} // namespace

PresetListContent::PresetListContent (SkinManager* skin,
                                      ControlManager* controls,
                                      GlobalConfiguration* settings,
                                      ImageDepot* images,
                                      const QORMillisecondClock& clock)
    : m_skin (skin)
    , m_controls (controls)
    , m_settings (settings)
    , m_images (images)
    , m_clock (clock)
{
    // The base version, whatever a subclass overrides: it is not constructed yet.
    PresetListContent::InitializeSkinComponents();
    // At least 1 by 1, also when the skin gave no background to take the size from.
    setSize (juce::jmax (1, m_width), juce::jmax (1, m_height));
    setVisible (false);
}

PresetListContent::~PresetListContent()
{
    for (auto& button : m_selectors)
        button.reset();
    removeAllChangeListeners();
}

juce::Rectangle<int> PresetListContent::GetContentPosition() const
{
    return { m_position.x, m_position.y, m_width, m_height };
}

//==============================================================================
void PresetListContent::InitializeSkinComponents()
{
    // Without the section nothing below is built. The list and each widget then stay null, which
    // is why the other methods test them before use.
    const auto* root = m_skin != nullptr ? m_skin->getSkinXML() : nullptr;
    const auto* section = Skin_FindSection (root, SkinSection::PresetList);
    if (section == nullptr)
        return;

    const auto& e = *section;
    m_position = Point (e, SkinControlAttribute::positionX, SkinControlAttribute::positionY);
    m_changeToBackground = Image (m_skin, e, P::changeToBackground);
    m_saveToBackground = Image (m_skin, e, P::saveToBackground);
    // The size comes from the change-to image alone; paint draws the save-to image into the same
    // rectangle.
    if (m_changeToBackground.isValid())
    {
        m_width = m_changeToBackground.getWidth();
        m_height = m_changeToBackground.getHeight();
    }

    // An attribute the skin lacks leaves the rectangle at its default instead of emptying it.
    const auto rect = [&e] (const char* attribute, juce::Rectangle<int>& r)
    {
        if (Has (e, attribute))
            r = Rect (e, attribute);
    };
    rect (P::changeToDlgBounds, m_changeToBounds);
    rect (P::saveToDlgBounds, m_saveToBounds);
    rect (P::saveToStatusBarBounds, m_statusBarBounds);
    rect (D::viewportRect, m_viewport);
    rect (D::titleBarBounds, m_titleBarBounds);
    m_cellHeight = Integer (e, D::cellHeight);
    m_cellWidth = Integer (e, D::cellWidth);
    m_columnSpacer = Integer (e, D::columnWidthSpacer);

    const auto fontName = [&e] (const char* attribute, const char* fallback)
    { return Has (e, attribute) ? Text (e, attribute) : juce::String (fallback); };
    const auto numbersSize = Real (e, D::numbersFontSize);
    const auto namesSize = Real (e, D::namesFontSize);
    const auto numberFont = m_skin->getFontByFileName (fontName (D::fontNumber, "_s.stf"), numbersSize);
    const auto nameFont = m_skin->getFontByFileName (fontName (D::fontPresetName, "_s.stf"), namesSize);
    const auto boldFont = m_skin->getFontByFileName (fontName (D::fontBold, "_ssb.stf"), namesSize);
    const auto italicFont = m_skin->getFontByFileName (fontName (D::fontItalic, "_si.stf"), namesSize);
    const auto italicBoldFont = m_skin->getFontByFileName (fontName (D::fontItalicBold, "_ssbi.stf"), namesSize);
    m_titleFontSize = Real (e, D::titleFontSize);
    m_titleFont = m_skin->getFontByFileName (fontName (D::titleFont, "_lug.stf"), m_titleFontSize);
    m_titleColour = Colour (e, D::titleFontColor);

    // Made only after the viewport and the cell sizes have been read, since it takes them over
    // here.
    m_list = std::make_unique<QorScrollableListCtrl> (m_viewport.getX(), m_viewport.getY(), m_viewport.getWidth(),
                                                      m_viewport.getHeight());
    m_list->SetCellSize (m_cellWidth, m_cellHeight);
    m_list->SetColumnWidthSpacer (m_columnSpacer);
    m_list->SetScrollbarThickness (18);
    m_list->SetNumberFont (&numberFont, numbersSize, ColourOr (e, D::numbersColor, 0xFF333333));
    m_list->SetNameFont (&nameFont, &boldFont, &italicFont, &italicBoldFont, namesSize,
                         ColourOr (e, P::namesColor, 0xFF000000));
    m_list->SetColours (ColourOr (e, D::mouseOverColor, 0x66a2c2f4), ColourOr (e, D::selectionColor, 0xFFa2c2f4),
                        ColourOr (e, D::overlappingColor, 0xFF7AA9F5));
    m_list->addChangeListener (this);
    addAndMakeVisible (m_list.get());

    // Widgets are matched by name and unknown names are passed over. One that cannot be built is
    // skipped and its member stays null, so the rest of the picker still works.
    for (auto* w : e.getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = w->getStringAttribute (SkinAttribute::name);
        if (name == W::searchClear || name == W::Close || name == W::SaveBtn || name == W::CancelBtn)
        {
            auto button = CreateQorDrawableButton (m_skin, w, name, this, false);
            if (button == nullptr)
                continue;
            const bool saveOrCancel = name == W::SaveBtn || name == W::CancelBtn;
            if (name != W::Close)
                button->setAlwaysOnTop (true);
            // Save and Cancel are added hidden, because only a save-to display shows them. Moving
            // the pointer into its member afterwards leaves the component itself in place, so the
            // parent's link to it stays valid.
            if (saveOrCancel)
                addChildComponent (button.get());
            else
                addAndMakeVisible (button.get());
            (name == W::searchClear ? m_searchClear
             : name == W::Close     ? m_close
             : name == W::SaveBtn   ? m_save
                                    : m_cancel) = std::move (button);
        }
        else if (name == W::pushpin)
        {
            m_pushpin = CreateToggleButton (m_skin, w, true);
            if (m_pushpin == nullptr)
                continue;
            m_pushpin->setName (W::pushpin);
            m_pushpin->addChangeListener (this);
            addAndMakeVisible (m_pushpin.get());
        }
        else if (name == W::searchField)
        {
            m_searchField = CreateReadOut (m_skin, w, name, this);
            if (m_searchField == nullptr)
                continue;
            if (auto* editor = m_searchField->GetTextEditor())
            {
                // Limits typing to 31 characters of printable ASCII; other characters never reach
                // the search text.
                editor->setInputRestrictions (searchMaxLength, PrintableAscii());
                juce::Rectangle<int> text;
                m_searchField->GetTextRect (text);
                m_searchField->SetTextEditorBounds (text);
            }
            m_searchField->setEditable (true);
            addAndMakeVisible (m_searchField.get());
        }
        else if (name == W::btnLarge || name == W::btnMedium || name == W::btnSmall)
        {
            // These three entries are patterns, not buttons. Their properties are kept for
            // UpdateSelectorButtons, which creates the real selectors on each display.
            auto& props = name == W::btnLarge ? m_largeProps : name == W::btnMedium ? m_mediumProps : m_smallProps;
            PaintedButton (*m_skin, *w, props);
        }
        else if (name == W::labelFilterColor)
        {
            m_filterLabel = CreateLabel (m_skin, w, name);
            if (m_filterLabel == nullptr)
                continue;
            // The text goes in before the width is fitted to it. The label stays hidden until
            // EnableColorFiltering shows it.
            m_filterLabel->setText ("Filter by Color "
                                        + juce::String::charToString ((juce::juce_wchar) SkinAsset::symbolDownTriangle),
                                    juce::dontSendNotification);
            m_filterLabel->ResizeWidthToText();
            m_filterLabel->AllowBroadcoast (true);
            m_filterLabel->addChangeListener (this);
            addChildComponent (m_filterLabel.get());
        }
        else if (name == W::btnMultiSelection)
        {
            m_multiSelection = CreatePaintedButton (m_skin, w, true);
            if (m_multiSelection == nullptr)
                continue;
            m_multiSelection->SetToggleMode (true);
            m_multiSelection->SetLabelText ("M");
            m_multiSelection->addChangeListener (this);
            addChildComponent (m_multiSelection.get());
        }
    }
}

//==============================================================================
void PresetListContent::SetDialogTitle (const juce::String& title)
{
    m_title = title;
}

// Changes only the stored setting; the buttons follow at the next display. An empty caption means
// no button for that selector. An index outside the table is ignored, and HidePickerList puts the
// large size and the default captions back.
void PresetListContent::ModifySelectorButton (SELECTOR_BTN button,
                                              SELECTOR_BTN_SIZE size,
                                              const juce::String& label,
                                              bool useDefaultLabel)
{
    if (button < 0 || button >= selectorCount)
        return;

    auto& setting = m_selectorSettings[(size_t) button];
    setting.size = size;
    setting.caption = useDefaultLabel ? juce::String (defaultCaptions[button]) : label;
}

void PresetListContent::SetLayoutMode (ListGrid::LAYOUT_MODE mode, int count)
{
    if (m_list != nullptr)
        m_list->SetLayoutMode (mode, count);
}

// Null for an index out of range and for a selector that was not built, for example one with an
// empty caption.
QORPaintedButton* PresetListContent::GetSelectorButton (int index) const
{
    return juce::isPositiveAndBelow (index, selectorCount) ? m_selectors[(size_t) index].get() : nullptr;
}

//==============================================================================
void PresetListContent::DisplayPickerList (juce::ChangeListener* listener,
                                           const juce::StringArray& numbers,
                                           const juce::StringArray& names,
                                           juce::uint16 selection,
                                           const juce::Array<bool>& italics,
                                           PRESETLIST_OPERATION operation,
                                           PRESETLIST_TYPE type,
                                           bool showBankButtons,
                                           const juce::Array<juce::uint16>& bankSizes)
{
    // The item's value is its index, so the listener gets back a position in the caller's arrays.
    // The names set the length: missing numbers come out empty and missing italics false. The
    // temporary items may die on return because the other overload copies them.
    juce::OwnedArray<SLC_ITEM> items;
    for (int i = 0; i < names.size(); ++i)
    {
        auto* item = items.add (new SLC_ITEM());
        item->number = numbers[i];
        item->name = names[i].trim();
        item->value = (juce::uint32) i;
        item->italic = italics[i];
    }
    DisplayPickerList (listener, juce::Array<SLC_ITEM*> (items.begin(), items.size()), selection, operation, type,
                       showBankButtons, bankSizes);
}

void PresetListContent::DisplayPickerList (juce::ChangeListener* listener,
                                           const juce::Array<SLC_ITEM*>& items,
                                           juce::uint16 selection,
                                           PRESETLIST_OPERATION operation,
                                           PRESETLIST_TYPE type,
                                           bool showBankButtons,
                                           const juce::Array<juce::uint16>& bankSizes)
{
    const bool commandHeld = juce::ModifierKeys::getCurrentModifiers().isCommandDown();

    // The picker serves one listener at a time. Whoever opened it before is dropped without a
    // closing message.
    removeAllChangeListeners();
    m_listener = listener;
    if (listener != nullptr)
        addChangeListener (listener);

    m_operation = operation;
    m_listType = type;
    m_bankButtons = showBankButtons;
    m_bankSizes = bankSizes;

    // The picker keeps its own copies, so the caller may free its items after the call. The
    // incoming pointers must not point into m_items, whose elements are deleted here before the
    // copying starts.
    m_items.clear();
    for (const auto* item : items)
        if (item != nullptr)
            m_items.add (new SLC_ITEM (*item));

    // A selection beyond the list falls back to 0; callers use this by passing 65535 for "none".
    m_selection = selection < m_items.size() ? selection : 0;

    // The selectors have to exist before DisplayBank, which sets their toggle states. With bank
    // buttons the picker opens on the bank that holds the selection, otherwise on the whole list.
    UpdateSelectorButtons();
    DisplayBank (showBankButtons ? GetBtnForItemData (m_selection) : SELECTOR_BTN_ALL);

    m_titleShown = ! showBankButtons;

    // Save-to swaps the pushpin for Save and Cancel, and the other operations do the reverse.
    const bool saveTo = operation == PRESETLIST_OPERATION_SAVE_TO;
    for (auto* button : { m_save.get(), m_cancel.get() })
        if (button != nullptr)
        {
            button->setVisible (saveTo);
            button->setEnabled (saveTo);
        }
    for (auto& button : m_selectors)
        if (button != nullptr)
        {
            button->setVisible (showBankButtons);
            button->setEnabled (showBankButtons);
        }
    if (m_pushpin != nullptr)
    {
        m_pushpin->setVisible (! saveTo);
        m_pushpin->setEnabled (! saveTo);
        // Choosing a file, or holding the command key while opening, starts with the pushpin in. A
        // save-to display does not enter audition mode here.
        if (! saveTo && (operation == PRESETLIST_OPERATION_CHOOSE_FILE || commandHeld))
        {
            m_auditionMode = true;
            m_pushpin->SetButtonState (true, false);
        }
    }

    // Each display begins without colour filtering, so an opener that wants it has to switch it on
    // after this call.
    EnableColorFiltering (false, XJ5::EFFECT_TYPE_EMPTY);

    // Over every sibling overlay, also the dialog that opens it (the bundle dialog came to the front when shown).
    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    if (m_list != nullptr)
    {
        m_list->EnableMultipleSelection (false);
        if (m_list->isShowing())
            m_list->grabKeyboardFocus();
    }
    repaint();

    // Stamped at the very end, so the guard time in HandlePresetSelection does not run out while
    // the list is still being set up.
    m_displayTime = m_clock.getMillisecondCounter();
}

void PresetListContent::HidePickerList()
{
    // A second call does nothing, so the listener and its owner may both close the picker.
    if (! isVisible())
        return;

    // Emptied before ClearSearch, whose ExecuteSearch then hands the list an empty selection of
    // items.
    m_items.clear();
    ClearSearch (true);
    removeAllChangeListeners();
    m_listener = nullptr;
    for (auto& button : m_selectors)
        if (button != nullptr)
        {
            button->setVisible (false);
            button->setEnabled (false);
        }
    m_auditionMode = false;
    if (m_pushpin != nullptr)
        m_pushpin->SetButtonState (false, false);
    // Sizes and captions set by one opener must not carry over to the next, which may not set its
    // own.
    for (int i = 0; i < selectorCount; ++i)
        m_selectorSettings[(size_t) i] = { SELECTOR_BTN_SIZE_LARGE, defaultCaptions[i] };
    setWantsKeyboardFocus (false);
    setVisible (false);
}

// Throws the old selectors away and builds new ones from the stored settings, left to right from
// the position of the large pattern. Pointers from GetSelectorButton are therefore stale after the
// next display.
void PresetListContent::UpdateSelectorButtons()
{
    for (auto& button : m_selectors)
    {
        if (button != nullptr)
            removeChildComponent (button.get());
        button.reset();
    }

    // The large and small patterns are required. A missing medium one is replaced by the large
    // pattern further down.
    if (! m_largeProps.present || ! m_smallProps.present || m_controls == nullptr)
        return;

    int x = m_largeProps.bounds.getX();
    const int y = m_largeProps.bounds.getY();
    for (int i = 0; i < selectorCount; ++i)
    {
        const auto& setting = m_selectorSettings[(size_t) i];
        // Skipped before x moves on, so a selector without a caption leaves no hole in the row.
        if (setting.caption.isEmpty())
            continue;

        auto props = setting.size == SELECTOR_BTN_SIZE_SMALL    ? m_smallProps
                     : setting.size == SELECTOR_BTN_SIZE_MEDIUM ? m_mediumProps
                                                                : m_largeProps;
        if (! props.present)
            props = m_largeProps;
        props.bounds.setPosition (x, y);
        auto button = m_controls->CreatePaintedButton (true, props);
        if (button == nullptr)
            continue;
        button->setBounds (props.bounds);
        button->SetDefaultBounds (props.bounds);
        button->SetScalingFactor (GetScalingFactor(), false);
        button->SetToggleMode (true);
        button->SetLabelText (setting.caption);
        button->addChangeListener (this);
        addAndMakeVisible (button.get());
        // A button 60 wide at x 20 puts the next one at 20 + 60 + 10 = 90.
        x += props.bounds.getWidth() + selectorGap;
        m_selectors[(size_t) i] = std::move (button);
    }
}

//==============================================================================
void PresetListContent::DisplayBank (SELECTOR_BTN button)
{
    // Selectors toggle by themselves when clicked; this loop makes them act as one group, with
    // only the chosen one on.
    for (int i = 0; i < selectorCount; ++i)
        if (auto* selector = m_selectors[(size_t) i].get())
            selector->SetToggleState (i == button ? QORPaintedButton::ToggleOn : QORPaintedButton::ToggleOff);

    // Both fields have to be set before ExecuteSearch, which reads them to find the range of
    // items. The current search text and colour stay in force when the bank changes.
    m_currentSelector = button;
    m_showAll = button == SELECTOR_BTN_ALL;
    ExecuteSearch (m_searchField != nullptr ? m_searchField->getValueText() : juce::String(), ActiveFilterColour());
    if (m_list != nullptr && m_list->isShowing())
        m_list->grabKeyboardFocus();
}

void PresetListContent::ExecuteSearch (const juce::String& text, juce::uint32 filterColour)
{
    if (m_list == nullptr)
        return;

    // The bank gives a range of positions in m_items, and the filters then work inside it. A bank
    // beyond the given sizes keeps a count of 0 and shows an empty list.
    int first = 0, count = 0;
    if (m_showAll)
    {
        count = m_items.size();
    }
    else
    {
        const int bank =
            m_currentSelector >= SELECTOR_BTN_1 && m_currentSelector <= SELECTOR_BTN_6 ? m_currentSelector - 1 : 0;
        // Without sizes each bank holds 128 items: selector C is button 3, so bank 2, and starts
        // at 256. With sizes 100, 50 and 30 the same bank starts at 100 + 50 = 150 and holds 30.
        if (m_bankSizes.isEmpty())
        {
            first = bank * 128;
            count = 128;
        }
        else if (bank < m_bankSizes.size())
        {
            for (int i = 0; i < bank; ++i)
                first += m_bankSizes[i];
            count = m_bankSizes[bank];
        }
    }

    const bool numberAndName = m_settings != nullptr && m_settings->searchNumberAndName;
    juce::Array<SLC_ITEM*> shown;
    // Also stops at the end of the items, since the last bank may be only partly filled.
    for (int position = first; position < first + count && position < m_items.size(); ++position)
    {
        auto* item = m_items.getUnchecked (position);
        // Colour 0 means no colour filter. An item has to pass both the colour and the text test;
        // the text is looked for in the name, and in the number only when the settings ask for it.
        if (filterColour != 0 && ! (item->hasNumberBackground && item->numberBackgroundColour == filterColour))
            continue;
        if (text.isNotEmpty() && ! item->name.containsIgnoreCase (text)
            && ! (numberAndName && item->number.containsIgnoreCase (text)))
            continue;
        shown.add (item);
    }

    // The list gets pointers to the picker's own items, in their original order. The selection
    // from the opening is applied again after each refill.
    m_list->DisplayItems (shown);
    m_list->ChangeDefaultSelection (m_selection);
}

// Finds the item by its value, then the bank by the item's position. With sizes 128 and 128, an
// item at position 130 lies in bank 1 and gives selector 2. An unknown value or missing bank sizes
// give the whole list.
SELECTOR_BTN PresetListContent::GetBtnForItemData (juce::uint16 value) const
{
    int position = -1;
    for (int i = 0; i < m_items.size(); ++i)
        if ((juce::uint16) m_items.getUnchecked (i)->value == value)
        {
            position = i;
            break;
        }
    if (position < 0 || m_bankSizes.isEmpty())
        return SELECTOR_BTN_ALL;

    int start = 0;
    for (int bank = 0; bank < m_bankSizes.size(); ++bank)
    {
        const int end = start + m_bankSizes[bank];
        // There are only six bank selectors, so an item in a seventh or later bank is shown in the
        // whole list.
        if (position >= start && position < end)
            return bank <= 5 ? (SELECTOR_BTN) (bank + 1) : SELECTOR_BTN_ALL;
        start = end;
    }
    return SELECTOR_BTN_ALL;
}

// Steps to the neighbouring selector and wraps at both ends, passing over those that were not
// built. Adding 6 modulo 7 is a step to the left without a negative number: from 0 it gives 6.
// After a full circle the loop stops where it began, so it ends even when no selector exists.
void PresetListContent::HandleSelectorBtnChange (int direction)
{
    const int start = juce::jlimit (0, selectorCount - 1, (int) m_currentSelector);
    int position = start;
    do
    {
        position = (position + (direction < 0 ? selectorCount - 1 : 1)) % selectorCount;
    } while (position != start && m_selectors[(size_t) position] == nullptr);

    DisplayBank ((SELECTOR_BTN) position);
}

// The clear button passes false and keeps the colour filter; hiding the picker passes true and
// drops it as well.
void PresetListContent::ClearSearch (bool clearFilterColour)
{
    if (m_searchField != nullptr)
        m_searchField->setValue (juce::String());
    if (clearFilterColour)
        m_filterColour = 0;
    ExecuteSearch ({}, ActiveFilterColour());
}

//==============================================================================
void PresetListContent::SetChangeCode (int code, juce::uint16 value)
{
    {
        // Code and value change under one lock, so a reader cannot pair a new code with an old
        // value. The lock is released before the message goes out.
        const juce::ScopedLock lock (m_resultLock);
        m_changeCode = code;
        m_chosenValue = value;
    }
    sendChangeMessage();
}

void PresetListContent::ReportClosed()
{
    // The 0 only fills the value; a listener should read the value for the chosen code alone.
    SetChangeCode (CHANGE_CODE_CLOSED, 0);
}

// Reading does not reset the code, so repeated calls give the same answer until the next choice or
// close.
int PresetListContent::GetChangeCode (juce::uint16& value)
{
    const juce::ScopedLock lock (m_resultLock);
    value = m_chosenValue;
    return m_changeCode;
}

juce::ChangeListener* PresetListContent::GetPickerListener() const
{
    // The broadcaster keeps its listeners private; the picker has at most one while shown.
    return isVisible() ? m_listener : nullptr;
}

void PresetListContent::GetStatusBarBounds (PRESETLIST_OPERATION operation, juce::Rectangle<int>& bounds) const
{
    bounds = operation == PRESETLIST_OPERATION_SAVE_TO ? m_statusBarBounds : juce::Rectangle<int>();
}

// Returns the first match. The item still belongs to m_items, so the pointer is good only until
// the next display or hide.
SLC_ITEM* PresetListContent::GetMasterArrayItem (juce::uint32 value) const
{
    for (auto* item : m_items)
        if (item->value == value)
            return item;
    return nullptr;
}

// Turns a cell event into a choice. The picker stays open afterwards, and the listener decides
// whether to hide it.
void PresetListContent::HandlePresetSelection (ScrollableListCell* cell, LISTCELL_CHANGE_CODE cellEvent)
{
    // Events within the guard time after opening are dropped, so the click that opened the picker
    // cannot choose an entry as well. Cells without text cannot be chosen.
    if (m_clock.getMillisecondCounter() - m_displayTime <= choiceGuardMs || cell == nullptr || ! cell->HasText())
        return;
    // When saving, a plain click only marks the target. A double click, Return or the Save button
    // is needed to choose it.
    if (m_operation == PRESETLIST_OPERATION_SAVE_TO && cellEvent != LISTCELL_ACTIVATE)
        return;

    const auto value = cell->GetValue();
    SetChangeCode (CHANGE_CODE_CHOSEN, (juce::uint16) value);
    if (m_list != nullptr)
        m_list->ChangeDefaultSelection (value);
}

//==============================================================================
void PresetListContent::EnableColorFiltering (bool enable, XJ5::EFFECT_TYPE type)
{
    // Worked out before the fields are overwritten; afterwards the difference would be lost.
    const bool changed = enable != m_colorFiltering || type != m_filterType;
    m_colorFiltering = enable;
    m_filterType = type;
    m_filterColour = 0;

    if (m_filterLabel != nullptr)
    {
        m_filterLabel->setVisible (enable);
        m_filterLabel->setEnabled (enable);
        // Colour 0 is fully transparent, so the label shows no swatch until a filter colour is
        // picked.
        ChangeColorFilterBackground (0);
    }
    if (m_multiSelection != nullptr)
    {
        m_multiSelection->setVisible (enable);
        m_multiSelection->setEnabled (enable);
        m_multiSelection->SetToggleState (QORPaintedButton::ToggleOff);
    }

    if (m_settings != nullptr)
        for (auto* item : m_items)
        {
            // The colour is looked up by type and name, not by slot, so two entries with the same
            // name get the same one.
            item->hasNumberBackground = enable;
            if (enable)
                item->numberBackgroundColour = m_settings->GetColorAssignment().GetAssignedColor (type, item->name);
        }

    if (changed)
        ExecuteSearch (m_searchField != nullptr ? m_searchField->getValueText() : juce::String(), 0);
}

void PresetListContent::ChangeColorFilterBackground (juce::uint32 colour)
{
    if (m_filterLabel == nullptr)
        return;

    juce::uint32 normalText = 0, normalBackground = 0, selectedText = 0, selectedBackground = 0, overText = 0,
                 overBackground = 0;
    // The setter takes all six colours at once, so the present ones are read first and only the
    // normal background is replaced.
    m_filterLabel->GetExtendedColors (normalText, normalBackground, selectedText, selectedBackground, overText,
                                      overBackground);
    m_filterLabel->SetExtendedColors (normalText, colour, selectedText, selectedBackground, overText, overBackground);
}

// Item i gets the id firstId + i. JUCE reports 0 when a menu is dismissed, so firstId has to be
// above 0. Without an image depot the menu is empty.
juce::PopupMenu PresetListContent::MakeColourMenu (int firstId) const
{
    juce::PopupMenu menu;
    if (m_images == nullptr)
        return menu;

    for (int i = 0; i < m_images->coloredMenuItems.size(); ++i)
    {
        const auto* source = m_images->coloredMenuItems.getUnchecked (i);
        juce::PopupMenu::Item entry;
        entry.itemID = firstId + i;
        entry.text = source->GetText();
        entry.customComponent =
            new ColourSwatchItem (*source, m_images->coloredMenuItemWidth, m_images->coloredMenuItemHeight);
        menu.addItem (std::move (entry));
    }
    return menu;
}

void PresetListContent::HandleFilterColorClicked()
{
    if (m_images == nullptr)
        return;

    // The answer can arrive after the picker has been deleted; the safe pointer is null by then
    // and the result is dropped.
    juce::Component::SafePointer<PresetListContent> self (this);
    PopupMenuPresenter::get().Show (MakeColourMenu (1),
                                    juce::PopupMenu::Options().withTargetComponent (m_filterLabel.get()),
                                    [self] (int result)
                                    {
                                        if (self != nullptr)
                                            self->HandleFilterColorResult (result);
                                    });
}

void PresetListContent::HandleFilterColorResult (int result)
{
    // Ids start at 1 here, so result 1 means colour 0. A dismissed menu gives 0 and leaves the
    // filter as it is.
    if (m_images == nullptr || result < 1 || result > m_images->coloredMenuItems.size())
        return;

    m_filterColour = m_images->coloredMenuItems.getUnchecked (result - 1)->GetColour();
    ChangeColorFilterBackground (m_filterColour);
    ExecuteSearch (m_searchField != nullptr ? m_searchField->getValueText() : juce::String(), m_filterColour);
}

void PresetListContent::HandlePresetPopupMenu()
{
    // Assigning a colour needs the filter type, which is set together with colour filtering, so
    // without filtering there is no menu.
    if (! m_colorFiltering)
        return;

    juce::PopupMenu menu;
    menu.addSubMenu ("Assign Color", MakeColourMenu (assignColourFirstId));
    juce::Component::SafePointer<PresetListContent> self (this);
    PopupMenuPresenter::get().Show (menu, juce::PopupMenu::Options(),
                                    [self] (int result)
                                    {
                                        if (self != nullptr)
                                            self->HandleSetItemColor (result);
                                    });
}

void PresetListContent::HandleSetItemColor (int result)
{
    // Undoes the offset from MakeColourMenu. Only the indexes 0 to 9 that also exist in the depot
    // are accepted.
    const int index = result - assignColourFirstId;
    if (m_images == nullptr || m_list == nullptr || index < 0 || index > 9
        || index >= m_images->coloredMenuItems.size())
        return;

    const auto colour = m_images->coloredMenuItems.getUnchecked (index)->GetColour();
    juce::Array<ScrollableListCell*> cells;
    m_list->GetSelectedCells (cells);
    for (auto* cell : cells)
    {
        // The colour goes to three places: the visible cell, the picker's own item, so the next
        // refill agrees with it, and the settings, which keep it by name for later displays.
        cell->SetNumberBackgroundColor (true, colour);
        cell->SetSelection (false);
        juce::String number, name;
        cell->GetCellText (number, name);
        if (auto* item = GetMasterArrayItem (cell->GetValue()))
        {
            item->hasNumberBackground = true;
            item->numberBackgroundColour = colour;
        }
        if (m_settings != nullptr)
            m_settings->GetColorAssignment().AssignColor (m_filterType, name, colour);
    }
}

void PresetListContent::HandleMultiSelectionClicked()
{
    if (m_multiSelection == nullptr || m_list == nullptr || m_pushpin == nullptr || ! m_colorFiltering)
        return;

    // Multiple selection and audition mode go on and off together, and the pushpin is set to
    // match.
    const bool on = m_multiSelection->GetToggleState() == QORPaintedButton::ToggleOn;
    m_list->EnableMultipleSelection (on);
    m_pushpin->SetButtonState (on, true);
    m_auditionMode = on;
}

void PresetListContent::EnableControls (bool enable)
{
    for (auto* child : Children())
        child->setEnabled (enable);
}

// Gathers the child widgets, hidden ones included. Those the skin did not supply are taken out at
// the end, so callers can use each pointer without a test.
std::vector<juce::Component*> PresetListContent::Children() const
{
    std::vector<juce::Component*> children;
    for (auto& button : m_selectors)
        children.push_back (button.get());
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             m_searchClear.get(), m_close.get(), m_pushpin.get(), m_searchField.get(), m_save.get(), m_cancel.get(),
             m_list.get(), m_multiSelection.get(), m_filterLabel.get() })
        children.push_back (child);
    children.erase (std::remove (children.begin(), children.end(), nullptr), children.end());
    return children;
}

//==============================================================================
void PresetListContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The source tells which widget reported. Each branch tests its member for null first, because
    // a widget the skin lacks leaves a null pointer.
    if (m_list != nullptr && source == m_list.get())
    {
        const auto code = m_list->GetChangeCode();
        if (code == LISTCTRL_CELL_CLICKED || code == LISTCTRL_CELL_ACTIVATED)
        {
            // Return pressed in the list (not in a cell) leaves the cell's own last event a click, yet it
            // activates the cell as a double click does.
            auto* cell = m_list->GetFirstSelectedCell();
            const auto cellEvent = code == LISTCTRL_CELL_ACTIVATED ? LISTCELL_ACTIVATE
                                   : cell != nullptr               ? cell->GetChangeCode()
                                                                   : LISTCELL_NONE;
            HandlePresetSelection (cell, cellEvent);
        }
        else if (code == LISTCTRL_RIGHT_CLICK)
        {
            HandlePresetPopupMenu();
        }
    }
    else if (m_searchField != nullptr && source == m_searchField.get())
    {
        const auto code = m_searchField->getChangeCode();
        // Returns early on purpose: the end of this method moves the focus to the list, which
        // would take it from the search field just as the user enters it.
        if (code == PARAM_CHANGE_SELECTED)
        {
            if (m_searchClear != nullptr)
                m_searchClear->setVisible (false);
            return;
        }
        if (code == PARAM_CHANGE_VALUE_TYPED)
        {
            const auto text = m_searchField->getValueText();
            // Typing widens the search from one bank to the whole list. An emptied field does not
            // switch back to the earlier bank.
            if (text.isNotEmpty() && m_currentSelector != SELECTOR_BTN_ALL)
                DisplayBank (SELECTOR_BTN_ALL);
            ExecuteSearch (text, ActiveFilterColour());
        }
        if (m_searchClear != nullptr)
            m_searchClear->setVisible (true);
    }
    else if (m_pushpin != nullptr && source == m_pushpin.get())
    {
        if (m_pushpin->getChangeCode() != PARAM_CHANGE_SELECTED)
            m_auditionMode = m_pushpin->GetButtonState();
    }
    else if (m_filterLabel != nullptr && source == m_filterLabel.get())
    {
        if (m_filterLabel->getChangeCode() == PARAM_CHANGE_SELECTED)
            HandleFilterColorClicked();
    }
    else if (m_multiSelection != nullptr && source == m_multiSelection.get())
    {
        if (m_multiSelection->getChangeCode() == PARAM_CHANGE_PRESSED)
            HandleMultiSelectionClicked();
    }
    else
    {
        for (int i = 0; i < selectorCount; ++i)
            if (m_selectors[(size_t) i] != nullptr && source == m_selectors[(size_t) i].get())
            {
                DisplayBank ((SELECTOR_BTN) i);
                break;
            }
    }

    // The focus goes back to the list after the other events, so the keyboard keeps working there
    // after a click on a selector or another widget.
    if (m_list != nullptr && m_list->isShowing())
        m_list->grabKeyboardFocus();
}

void PresetListContent::buttonClicked (juce::Button* button)
{
    // A null button would compare equal to a widget the skin lacks, and so could be taken for
    // Close.
    if (button == nullptr)
        return;

    // Close and Cancel report the same code. The picker itself stays visible until the listener
    // hides it.
    if (button == m_close.get() || button == m_cancel.get())
        ReportClosed();
    else if (button == m_searchClear.get())
        ClearSearch (false);
    else if (button == m_save.get() && m_list != nullptr)
        if (auto* cell = m_list->GetFirstSelectedCell())
            HandlePresetSelection (cell, LISTCELL_ACTIVATE);
}

bool PresetListContent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        // Like the Close button, Escape only reports; the key counts as handled, so it does not
        // travel on to the dialog below and close that too.
        ReportClosed();
        return true;
    }
    const int code = key.getKeyCode();
    // Command with the left or right arrow moves between the banks. Plain arrows are not handled
    // here.
    if ((code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) && key.getModifiers().isCommandDown())
    {
        HandleSelectorBtnChange (code == juce::KeyPress::leftKey ? -1 : 1);
        return true;
    }
    if (code == juce::KeyPress::F3Key && m_searchField != nullptr)
    {
        // F3 opens the search editor and hides the clear button while typing, just as a click into
        // the field does.
        m_searchField->displayEditor (true);
        if (m_searchClear != nullptr)
            m_searchClear->setVisible (false);
        return true;
    }
    return false;
}

// The area that counts as inside for mouseDown; a press beyond it and outside the title bar closes
// the picker.
juce::Rectangle<int> PresetListContent::DialogBounds() const
{
    return m_operation == PRESETLIST_OPERATION_SAVE_TO ? m_saveToBounds : m_changeToBounds;
}

void PresetListContent::HandleTitleBarPress (const juce::ModifierKeys& keys)
{
    // All three modifiers are needed, so an ordinary press on the title bar does nothing.
    if (keys.isShiftDown() && keys.isAltDown() && keys.isCommandDown())
        ExportListItems();
}

void PresetListContent::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    // The title bar is tested first, so a press on it does not close the picker even where it
    // reaches beyond the dialog bounds.
    if (m_titleBarBounds.contains (at))
        HandleTitleBarPress (e.mods);
    else if (! DialogBounds().contains (at))
        ReportClosed();

    juce::Component::mouseDown (e);
}

//==============================================================================
juce::MemoryBlock PresetListContent::MakeExportText() const
{
    // Exports all items in their original order, whatever bank or search is active. Number " 001"
    // and name "Lead " give the line "001,Lead".
    juce::MemoryOutputStream text;
    for (const auto* item : m_items)
        text << item->number.trim() << "," << item->name.trim() << "\n";
    return text.getMemoryBlock();
}

void PresetListContent::ExportListItems()
{
    juce::String folder;
    if (m_settings != nullptr)
        m_settings->GetExportMRUDirectory (folder);

    juce::File chosen;
    auto& prompt = UserPrompt::get();
    // Cancelling the file chooser ends the export without a message.
    if (! prompt.ChooseFileToSave ("Export List Items", juce::File (folder), "*.txt", chosen))
        return;

    // Written beside the old file and renamed over it, so a failed write leaves it as it was.
    const auto result = WriteMemoryBlock (chosen.getFullPathName(), MakeExportText());
    if (result.failed())
        prompt.ShowAlert (
            UserPrompt::Icon::warning, "Export List Items",
            "The list could not be written to " + chosen.getFullPathName() + ":\n" + result.getErrorMessage(), "OK");
}

//==============================================================================
void PresetListContent::ScalingFactorChanged (bool applyTransform)
{
    juce::Rectangle<int> defaults;
    GetDefaultBounds (defaults);
    // The unscaled bounds are recorded only once, so later changes of the factor start from the
    // same base.
    if (defaults.isEmpty())
        SetDefaultBounds (getBounds());
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));

    // The transform on this component already enlarges its children, so they are told the factor
    // with false. Children that are not resizable components are passed over.
    for (auto* child : Children())
        if (auto* resizable = dynamic_cast<QORResizableComponent*> (child))
            resizable->SetScalingFactor (GetScalingFactor(), false);
}

void PresetListContent::paint (juce::Graphics& g)
{
    // The operation picks the image, and both are stretched to the size taken from the change-to
    // image. An invalid image is skipped and the title is still drawn.
    const auto& background = m_operation == PRESETLIST_OPERATION_SAVE_TO ? m_saveToBackground : m_changeToBackground;
    if (background.isValid())
        g.drawImage (background, juce::Rectangle<int> (m_position.x, m_position.y, m_width, m_height).toFloat());

    // The title is drawn only while the bank selectors are hidden.
    if (m_titleShown)
    {
        g.setFont (m_titleFont.withHeight (m_titleFontSize));
        g.setColour (juce::Colour (m_titleColour));
        g.drawText (m_title, m_titleBarBounds, juce::Justification::centredLeft, false);
    }
}
