/*
 * Runs the search window for presets and cabs: one result table per kind, with a details pane,
 * page bar and filter shared between them. Widgets are built from the skin and looked up by name
 * later, so most steps tolerate a missing one. User actions change the query kept by the client,
 * call performSearch, and then bring the page bar, details and item number into line with the
 * results. Audition and saving go to the flows object, which is given DownloadSelected as its way
 * to fetch the selected item. ShowDlg has to supply the device data and base address before any
 * search.
 */
#include "ui/exchange/BrekChangeDlg.h"

#include "ui/exchange/BrekChangeWindow.h"

#include "online/table/ExchangePaging.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"
#include "ui/librarian/picker/PresetListContent.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinOnlineWidget;
    namespace O = SkinOnlineAttribute;

    // The position in this list matters: a menu choice is the index plus 1, and that number goes
    // into the search inputs unchanged. Reordering the texts would change what a choice searches
    // for. The same holds for the setups below.
    const char* const fieldNames[] = { "All Fields", "Preset/Cab Name",  "Description",
                                       "Author",     "Band/Song/Player", "Genre" };
    const char* const setupNames[] = { "All Setups",       "Direct/FRFR",    "4-Cable Method",   "Power Amp + Cab",
                                       "FX Loop Parallel", "FX Loop Series", "Guitar Amp Input", "Other" };
    // Each size doubles as its menu item id, so none may be 0, the result of a dismissed menu.
    constexpr int pageSizes[] = { 15, 30, 50, 100, 200, SEARCH_QUERY::allItems };
    // The device's temporary cab slots, one per Cab block channel.
    constexpr int scratchpadCount = 4;

    // Names listed here become drawable buttons in InitializeSkinComponents. A skin widget that is
    // neither listed nor matched by one of the branches there is not created.
    const char* const imageButtons[] = { W::closeSmallX,
                                         W::helpSearch,
                                         W::searchBackground,
                                         W::searchFieldsBackground,
                                         W::searchSetupsBackground,
                                         W::tabPreset,
                                         W::tabCab,
                                         W::tabPresetBack,
                                         W::tabCabBack,
                                         W::iconPresets,
                                         W::iconCabs,
                                         W::filterBackground };
    // These labels get the dialog as mouse listener. A name added here also needs a branch in
    // mouseDown, which tells them apart.
    const char* const clickLabels[] = { W::labelSearchText,      W::labelClearSearchText,  W::labelFilterText,
                                        W::labelClearFilterText, W::labelTabOverlayPreset, W::labelTabOverlayCab };

    const char* const helpText =
        "The setup filter narrows the results to presets made for the way you use your Brekvox.\n\n"
        "Direct/FRFR: like all factory presets, made for full-range, flat-response systems such as studio "
        "monitors, PA systems and headphones.\n\n"
        "Power Amp + Cab: made for a real power amp and guitar speakers.\n\n"
        "4-Cable Method: needs connections both in front of a real amp and in its effects loop.\n\n"
        "FX Loop Parallel and FX Loop Series: made for the effects loop of a real amp, parallel or series.\n\n"
        "Guitar Amp Input: made to go in front of a real head or combo.\n\n"
        "Other: other setups, such as combinations of the above.\n\n"
        "The chapter on setups in the manual of your device family says more.\n\n"
        "Cab searches ignore this filter.";
} // namespace

// The HTTP service is dereferenced for the client, so s.http must not be null. The other services
// are tested before use or handed on as they are.
BrekChangeDlg::BrekChangeDlg (const Services& s) : services (s), client (*s.http)
{
    // Without a sequencer there are no flows, and the audition and save handlers then do nothing;
    // searching and browsing still work.
    if (services.sequencer != nullptr)
        flows = std::make_unique<ExchangeItemFlows> (
            *services.sequencer,
            [this] (SEARCH_TYPE type, juce::MemoryBlock& data, juce::String& fileName, juce::String& error)
            { return DownloadSelected (type, data, fileName, error); },
            static_cast<ExchangeFlowView&> (*this), services.settings);

    // Can run before any widget exists, since it touches only plain members, the client and the
    // flows.
    ResetState (true);
    InitializeSkinComponents();
    EnableDialog (false);
    setFocusContainerType (FocusContainerType::focusContainer);

    status.setJustificationType (juce::Justification::centredRight);
    // The text lies in front of the skin's widgets, as it is added after them, so it lets clicks
    // through to whatever is underneath.
    status.setInterceptsMouseClicks (false, false);
    status.setColour (juce::Label::textColourId, juce::Colour (0xFFE25C5C));
    if (services.skin != nullptr)
        status.setFont (services.skin->getFontByFileName (SkinAsset::sansFont, 13.0f));
    status.setBounds (190, 8, 790, 28);
    addAndMakeVisible (status);

    // The window's own picker, for the device slot of a save; it covers the dialog while shown.
    picker = std::make_unique<PresetListContent> (services.skin, services.controls, services.settings, services.images,
                                                  services.clock != nullptr ? *services.clock
                                                                            : QORMillisecondClock::system());
    picker->setBounds (picker->GetContentPosition());
    picker->setAlwaysOnTop (true);
    addChildComponent (picker.get());

    easySetup = std::make_unique<CabEasySetupDlg> (services.skin);
    addChildComponent (*easySetup);
    easySetup->addChangeListener (this);
}

BrekChangeDlg::~BrekChangeDlg()
{
    // The sequencer is not owned by the dialog and would otherwise keep a pointer to a destroyed
    // listener.
    if (services.sequencer != nullptr)
        services.sequencer->removeChangeListener (this);
    if (picker != nullptr)
        picker->HidePickerList();
}

//==============================================================================
void BrekChangeDlg::AddWidget (std::unique_ptr<juce::Component> widget, const juce::String& name)
{
    // Accepts null, so callers can pass on a factory's result without testing it.
    if (widget == nullptr)
        return;

    widget->setName (name);
    if (auto* resizable = dynamic_cast<QORResizableComponent*> (widget.get()))
        resizable->SetDefaultBounds (widget->getBounds());
    addAndMakeVisible (*widget);
    // The map holds plain pointers for lookup and the vector holds the ownership. The pointer has
    // to be stored first, because the move empties widget. If a name occurs twice, lookup finds
    // the later widget, while both stay alive and on screen.
    widgets[name] = widget.get();
    owned.push_back (std::move (widget));
}

void BrekChangeDlg::InitializeSkinComponents()
{
    auto* skin = services.skin;
    auto* section = skin != nullptr ? Skin_FindSection (skin->getSkinXML(), SkinSection::BrekChangeDlg) : nullptr;
    if (section != nullptr)
    {
        const auto bounds = Skin_ReadRectangle (*section, O::backgroudBounds);
        // An empty rectangle in the skin leaves the present bounds as they are.
        if (! bounds.isEmpty())
            setBounds (bounds);

        const auto image = [skin] (const juce::String& file)
        { return file.isEmpty() ? juce::Image() : skin->getImageFromHashcodeAndTest (Skin_ImageKey (file)); };
        background = image (section->getStringAttribute (O::backgroundBrekChange));
        const auto logoFile = section->getStringAttribute (O::logoBrekChange);
        if (logoFile.isNotEmpty())
        {
            logo = image (logoFile);
            logoRect = { Skin_ReadInteger (*section, O::logoPositionX), Skin_ReadInteger (*section, O::logoPositionY),
                         Skin_ReadInteger (*section, O::logoWidth), Skin_ReadInteger (*section, O::logoHeight) };
        }

        for (auto* element : section->getChildWithTagNameIterator (SkinElement::Widget))
        {
            const auto name = element->getStringAttribute (SkinAttribute::name);
            if (std::find (std::begin (imageButtons), std::end (imageButtons), name) != std::end (imageButtons))
            {
                AddWidget (CreateQorDrawableButton (skin, element, name, this, false), name);
            }
            else if (name == W::editSearchTerms || name == W::editFilterTerms)
            {
                auto editor = CreateTextEditor (skin, element, name);
                if (editor != nullptr)
                {
                    editor->setSelectAllWhenFocused (true);
                    editor->addListener (this);
                }
                AddWidget (std::move (editor), name);
                // The editor starts hidden, with its label in view; openFieldEditor and
                // finishEditing swap the two. showLabel works for any named widget and ignores a
                // name it cannot find.
                showLabel (name.toRawUTF8(), false);
            }
            else if (name == W::btnSearch || name == W::btnResultsPerPage)
            {
                auto button = CreatePaintedButton (skin, element, true);
                // These buttons report through change messages, so they are handled in
                // changeListenerCallback and not in buttonClicked.
                if (button != nullptr)
                    button->addChangeListener (this);
                AddWidget (std::move (button), name);
            }
            else if (name == W::searchHeader)
            {
                searchHeaderImage = image (element->getStringAttribute (O::image));
                searchHeaderRect = { Skin_ReadInteger (*element, SkinControlAttribute::positionX),
                                     Skin_ReadInteger (*element, SkinControlAttribute::positionY),
                                     Skin_ReadInteger (*element, SkinAttribute::width),
                                     Skin_ReadInteger (*element, SkinAttribute::height) };
            }
            else if (name == W::tableListBoxPresets || name == W::tableListBoxCabs)
            {
                auto table = std::make_unique<BrekChangeTableListBox> (element, skin);
                table->setBounds (Skin_ReadRectangle (*element, SkinWidgetAttribute::bounds));
                table->setScrollbarThickness (Skin_ReadInteger (*element, O::scrollbarThickness));
                table->setScrollbarSingleStepSizes (Skin_ReadInteger (*element, O::scrollbarStepSizeX),
                                                    Skin_ReadInteger (*element, O::scrollbarStepSizeY));
                if (element->hasAttribute (SkinAttribute::backgroundColor))
                    table->setBackgroundColor (
                        juce::Colour (Skin_ReadColour (*element, SkinAttribute::backgroundColor)));
                table->addChangeListener (this);
                table->setName (name);
                // The tables are kept in their own members and not in the widget map, so code that
                // walks the map, such as setEnabledGui, has to treat them separately.
                addAndMakeVisible (*table);
                (name == W::tableListBoxPresets ? presetsTable : cabsTable) = std::move (table);
            }
            else if (name == W::scrollbarBackground)
            {
                scrollbarBackgroundRect = Skin_ReadRectangle (*element, SkinWidgetAttribute::bounds);
                if (element->hasAttribute (O::color))
                    scrollbarBackgroundColour = juce::Colour (Skin_ReadColour (*element, O::color));
            }
            else if (name == W::windowSplitter)
            {
                splitter = CreateWindowSplitter (element);
                if (splitter != nullptr)
                {
                    splitter->addChangeListener (this);
                    splitter->SetDefaultBounds (splitter->getBounds());
                    addAndMakeVisible (*splitter);
                    splitter->SetPosition (-1.0, false);
                }
            }
            else if (name == W::detailsComponent)
            {
                details = std::make_unique<BrekChangeDetailsComponent> (skin);
                details->setBounds (Skin_ReadRectangle (*element, SkinWidgetAttribute::bounds));
                details->SetDefaultBounds (details->getBounds());
                details->addChangeListener (this);
                details->showAuditionTo (false);
                addAndMakeVisible (*details);
            }
            else if (name.startsWith ("label"))
            {
                auto label = CreateLabel (skin, element, name);
                if (label != nullptr && name == W::labelSearchText)
                {
                    // Read from the search label, but setFilterLabelText uses the same two
                    // colours.
                    searchFontColour = juce::Colour (Skin_ReadColour (*element, SkinWidgetAttribute::fontColor));
                    defaultTextColour = juce::Colour (Skin_ReadColour (*element, O::defaultTextColor));
                    defaultText = element->getStringAttribute (O::defaultText);
                }
                // Clicks on these labels reach the dialog's mouseDown with the label as the event
                // component.
                if (label != nullptr
                    && std::find (std::begin (clickLabels), std::end (clickLabels), name) != std::end (clickLabels))
                    label->addMouseListener (this, false);
                if (label != nullptr && (name == W::labelSearchFields || name == W::labelSearchSetups))
                {
                    // These two labels open their dropdown through a change message, with the same
                    // handlers as the background buttons of the two fields.
                    label->AllowBroadcoast (true);
                    label->addChangeListener (this);
                }
                AddWidget (std::move (label), name);
            }
        }

        if (auto* element = section->getChildByName (SkinElement::PaginationWidget))
        {
            pageBar = std::make_unique<QORPaginationComponent> (skin, element);
            pageBar->addChangeListener (this);
            addChildComponent (*pageBar);
            pageBar->setVisible (false);
        }

        // The defaults can be set only now: the labels must exist, and the colours and default
        // text must have been read, whatever the order of widgets in the skin.
        setSearchLabelText ({});
        setFilterLabelText ({});
        setResultsPerPageBtnText (15);
        showLabel (W::tabPresetBack, false);
        showLabel (W::tabCab, false);
        showLabel (W::labelTableListBoxHeaderOverlay, false);
        // The overlays only take clicks; they lie above the tabs' pictures and texts.
        for (auto* overlay : { W::labelTabOverlayPreset, W::labelTabOverlayCab })
            if (auto* label = Label (overlay))
                label->toFront (false);
        if (auto* overlay = Label (W::labelTableListBoxHeaderOverlay))
            overlay->toFront (false);
    }

    // The preset table in front.
    if (cabsTable != nullptr)
        cabsTable->setVisible (false);
    // Stays null only if the skin defines neither table. If it has just the cab table, that one
    // was hidden above and is shown again here.
    currentTable = presetsTable != nullptr ? presetsTable.get() : cabsTable.get();
    if (currentTable != nullptr)
        currentTable->setVisible (true);
}

juce::Component* BrekChangeDlg::FindWidget (const juce::String& name) const
{
    const auto found = widgets.find (name);
    return found != widgets.end() ? found->second : nullptr;
}

QORLabelComponent* BrekChangeDlg::Label (const char* name) const
{
    // Null means either that no such widget exists or that it is of another type, so callers need
    // a single test.
    return dynamic_cast<QORLabelComponent*> (FindWidget (name));
}

juce::TextEditor* BrekChangeDlg::Editor (const char* name) const
{
    return dynamic_cast<juce::TextEditor*> (FindWidget (name));
}

juce::String BrekChangeDlg::GetLabelText (const juce::String& name) const
{
    if (auto* label = dynamic_cast<juce::Label*> (FindWidget (name)))
        return label->getText();
    return {};
}

void BrekChangeDlg::showLabel (const char* name, bool show)
{
    if (auto* widget = FindWidget (name))
        widget->setVisible (show);
}

BrekChangeTableListBox* BrekChangeDlg::GetTable (SEARCH_TYPE type) const
{
    return type == SEARCH_TYPE_CAB ? cabsTable.get() : presetsTable.get();
}

//==============================================================================
void BrekChangeDlg::ShowDlg (const QORSysexMsg::PAYLOAD_QUERY_VERSION& v,
                             const QORSysexMsg::PAYLOAD_GET_SYSINFO& sysInfo,
                             juce::uint16 offset)
{
    // Stored before any search, because performSearch puts the model into its inputs.
    version = v;
    systemInformation = sysInfo;
    presetNumberOffset = offset;
    if (flows != nullptr)
        flows->SetDevice (v, sysInfo, offset);

    client.SetBaseAddress (services.settings != nullptr ? services.settings->brekChangeBaseAddress : juce::String());
    // The dialog still opens without an address, so that the user can read the notice, but its
    // controls are disabled.
    if (! client.HasBaseAddress())
    {
        setStatus (addressNotSetText, false);
        setEnabledGui (false);
    }
    else if (! client.HasSearched())
    {
        setStatus ({}, false);
        // Done once, as long as the client has not searched; later openings keep the results they
        // had. The cab search comes first so that the page bar is left with the page size of the
        // presets, the tab shown at the start.
        performSearch (1, SEARCH_TYPE_CAB, true);
        performSearch (1, SEARCH_TYPE_PRESET, true);
        for (auto* table : { presetsTable.get(), cabsTable.get() })
            if (table != nullptr)
                table->selectRow (0);
        showItemDetails();
        updateSelectedItemIndex();
    }

    EnableDialog (true);
}

void BrekChangeDlg::HideDlg()
{
    EnableDialog (false);
    if (flows != nullptr)
        flows->Hide();
    if (picker != nullptr)
        picker->HidePickerList();
    if (easySetup->isVisible())
        easySetup->HideDlg (false);
    // A suppression left pending would swallow the first audition after the dialog is opened
    // again.
    suppressNextAudition = false;
}

void BrekChangeDlg::ResetState (bool full)
{
    // A partial reset reaches the flows only; tab, choices, query state and remembered filter
    // survive it.
    if (full)
    {
        currentTab = SEARCH_TAB_PRESETS;
        // Choices count from 1, so this selects "All Fields" and "All Setups".
        fieldChoice = setupChoice = 1;
        client.ResetState();
        rememberedFilterText = {};
        suppressNextAudition = false;
    }
    if (flows != nullptr)
        flows->Reset (full);
}

void BrekChangeDlg::EnableDialog (bool enable)
{
    setEnabled (enable);
    setVisible (enable);
    setWantsKeyboardFocus (enable);
    if (services.sequencer == nullptr)
        return;

    // The dialog listens to the sequencer only while it is open. Enabling it twice is harmless,
    // because JUCE does not add the same listener a second time.
    if (enable)
        services.sequencer->addChangeListener (this);
    else
        services.sequencer->removeChangeListener (this);
}

void BrekChangeDlg::ShowCloseButton (bool show)
{
    if (auto* close = dynamic_cast<QORDrawableButton*> (FindWidget (W::closeSmallX)))
    {
        close->setVisible (show);
        close->setEnabled (show, false);
    }
}

void BrekChangeDlg::setStatus (const juce::String& text, bool isError)
{
    status.setColour (juce::Label::textColourId, juce::Colour (isError ? 0xFFE25C5C : 0xFFE8C547));
    status.setText (text, juce::dontSendNotification);
}

//==============================================================================
void BrekChangeDlg::performSearch (int pageNumber, int which, bool selectFirst)
{
    // A negative page number is ignored without touching the results or the status line.
    if (pageNumber < 0)
        return;

    const auto type = TypeOf (which);
    ExchangeClient::SearchInputs inputs;
    if (auto* editor = Editor (W::editSearchTerms))
        inputs.terms = editor->getText();
    inputs.field = fieldChoice;
    inputs.setup = setupChoice;
    inputs.model = version.model;
    auto* filter = Editor (W::editFilterTerms);
    // Lets the client tell a skin without a filter editor from a filter left empty.
    inputs.hasFilterEditor = filter != nullptr;
    if (filter != nullptr)
        inputs.filterText = filter->getText();

    juce::String error;
    const auto result = client.performSearch (pageNumber, type, inputs, error);
    if (result == ExchangeClient::Status::addressNotSet)
        return setStatus (addressNotSetText, false);
    if (result == ExchangeClient::Status::failed)
        // The tab keeps the results it had; only the count of a search that worked is shown.
        return setStatus ("The search failed. " + error, true);

    // Removes the notice of an earlier failure now that a search has worked.
    setStatus ({}, false);
    displaySearchData (type, selectFirst);
    setSearchResultCountInTab (type);

    if (pageBar != nullptr)
    {
        // The total belongs to the shown tab, whereas the page size belongs to the type just
        // searched. Callers that search both types therefore search the shown one last.
        const int total = client.GetTotalResults (GetCurrentType());
        const int perPage = client.GetQuery (type).itemsPerPage;
        // With "All" the total itself serves as the page size, so 340 results make one page of
        // 340.
        pageBar->updatePagination (total, perPage == SEARCH_QUERY::allItems ? total : perPage);
    }
}

void BrekChangeDlg::displaySearchData (int which, bool selectFirst)
{
    const auto type = TypeOf (which);
    if (auto* table = GetTable (type))
    {
        // Keeps the results from changing while the table takes them in.
        const juce::ScopedLock sl (client.GetLock());
        table->displaySearchData (client.GetResults (type), selectFirst);
    }
}

void BrekChangeDlg::setSearchResultCountInTab (int which)
{
    const auto type = TypeOf (which);
    if (auto* label = Label (type == SEARCH_TYPE_CAB ? W::labelTabNumCabs : W::labelTabNumPresets))
        label->setText ("(" + juce::String (client.GetTotalResults (type)) + ")", juce::dontSendNotification);
}

bool BrekChangeDlg::DownloadSelected (SEARCH_TYPE type,
                                      juce::MemoryBlock& data,
                                      juce::String& fileName,
                                      juce::String& error)
{
    // With no table there is no selected item; the error text is left as the caller passed it.
    if (currentTable == nullptr)
        return false;

    const bool autoAudition = details != nullptr && details->isAutoAuditionSet();
    if (! client.DownloadItem (type, currentTable->getSelectedRow(), data, fileName, error))
        return false;

    // The new search shows the new download count; with auto-audition its selection report must not
    // audition the item again.
    if (autoAudition)
        suppressNextAudition = true;
    // Reloads the page the query is on without selecting the first row, so the user stays with the
    // downloaded item's page.
    performSearch (client.GetQuery (type).pageNumber, 0, false);
    // The data has already arrived, so a failed refresh shows up in the status line but does not
    // make the download fail.
    return true;
}

//==============================================================================
void BrekChangeDlg::setEnabledGui (bool enable)
{
    // mouseDown tests this flag, so clicks on the labels are ignored while the controls are
    // disabled.
    controlsEnabled = enable;
    for (const auto& [name, widget] : widgets)
    {
        // The close button must stay usable in a disabled dialog. The overlay works the other way
        // round from the rest and is shown below exactly while the controls are disabled.
        if (name == W::closeSmallX || name == W::labelTableListBoxHeaderOverlay)
            continue;
        // The button's own setEnabled takes a second argument, which the general Component version
        // lacks, hence the cast.
        if (auto* drawable = dynamic_cast<QORDrawableButton*> (widget))
            drawable->setEnabled (enable, false);
        else
            widget->setEnabled (enable);
    }
    if (pageBar != nullptr)
        pageBar->setEnabled (enable);
    if (details != nullptr)
        details->setEnabled (enable);
    if (presetsTable != nullptr)
        presetsTable->setEnabled (enable);
    if (cabsTable != nullptr)
        cabsTable->setEnabled (enable);
    showLabel (W::labelTableListBoxHeaderOverlay, ! enable);
}

void BrekChangeDlg::showItemDetails()
{
    if (details == nullptr || currentTable == nullptr)
        return;

    const auto* record = client.GetRecord (GetCurrentType(), currentTable->getSelectedRow());
    // Clearing keeps the pane from showing an earlier item when there is no record for the row.
    if (record != nullptr)
        details->showItemDetails (record, currentTab);
    else
        details->clearItemDetails();
}

int BrekChangeDlg::getSelectedItemIndex() const
{
    if (currentTable == nullptr)
        return 0;

    // Without a page bar the results count as page 1.
    const int page = pageBar != nullptr ? pageBar->getCurrentPageIndex() : 1;
    // GetQuery is not const, so the cast is needed in this const method; the query is only read.
    return ExchangePaging::ItemIndex (currentTable->getSelectedRow(), page,
                                      const_cast<ExchangeClient&> (client).GetQuery (GetCurrentType()).itemsPerPage);
}

void BrekChangeDlg::updateSelectedItemIndex()
{
    if (details == nullptr)
        return;

    const auto type = GetCurrentType();
    const int total = client.GetTotalResults (type);
    // With no results the method goes on even without a table, so that the item text is updated
    // for an empty result as well.
    if (total > 0 && currentTable == nullptr)
        return;

    const int page = pageBar != nullptr ? pageBar->getCurrentPageIndex() : 1;
    // -1 is what a JUCE table reports for no selection, so a missing table looks the same as an
    // unselected one.
    const int row = currentTable != nullptr ? currentTable->getSelectedRow() : -1;
    details->setSelectedItemIndex (ExchangePaging::ItemNumberText (total, client.GetStoredResultCount (type), row, page,
                                                                   client.GetQuery (type).itemsPerPage));
}

void BrekChangeDlg::selectRow (int row)
{
    if (currentTable != nullptr)
        currentTable->selectRow (row);
}

void BrekChangeDlg::scrollToTop()
{
    if (currentTable != nullptr)
        currentTable->scrollToEnsureRowIsOnscreen (0);
}

//==============================================================================
void BrekChangeDlg::handleSearch()
{
    // The shown tab last.
    const bool cabsShown = currentTab == SEARCH_TAB_CABS;
    // performSearch sets the page bar with the page size of the type it searched, so the search of
    // the shown tab has to have the last word.
    performSearch (1, cabsShown ? SEARCH_TYPE_PRESET : SEARCH_TYPE_CAB, true);
    performSearch (1, cabsShown ? SEARCH_TYPE_CAB : SEARCH_TYPE_PRESET, true);
    // Both searches loaded page 1, and the bar has to follow.
    if (pageBar != nullptr)
        pageBar->changeToPage (1);
    updateSelectedItemIndex();
}

void BrekChangeDlg::handleFilter()
{
    // Starts again at page 1, because a narrower filter can leave fewer pages than the one now
    // shown.
    performSearch (1, 0, true);
    if (pageBar != nullptr)
        pageBar->changeToPage (1);
}

void BrekChangeDlg::handleSortOrderChanged()
{
    if (currentTable == nullptr)
        return;

    juce::String key;
    bool forwards = false;
    currentTable->getSortOrder (key, forwards);
    // The order is stored in the client and the search run again, rather than sorting the rows in
    // place, as these may be just one page of the results.
    client.SetSortChoice (key, forwards);
    performSearch (1, 0, true);
    if (pageBar != nullptr)
        pageBar->changeToPage (1);
}

void BrekChangeDlg::handleTabOverlayClicked (juce::Component* overlay)
{
    const auto* tabPreset = FindWidget (W::tabPreset);
    const auto* tabCab = FindWidget (W::tabCab);
    // A tab whose front picture is visible is already active, so clicking it switches nothing; the
    // item number and details are refreshed either way.
    if (overlay == FindWidget (W::labelTabOverlayPreset) && tabPreset != nullptr && ! tabPreset->isVisible())
        SwitchTab (SEARCH_TAB_PRESETS);
    else if (overlay == FindWidget (W::labelTabOverlayCab) && tabCab != nullptr && ! tabCab->isVisible())
        SwitchTab (SEARCH_TAB_CABS);

    updateSelectedItemIndex();
    showItemDetails();
}

void BrekChangeDlg::SwitchTab (CURRENT_SEARCH_TAB tab)
{
    // Set before the query terms are shown, because those are taken from the current type.
    currentTab = tab;
    showPresetCabSpecificQueryTerms();
    const bool presets = tab == SEARCH_TAB_PRESETS;
    // The four tab pictures change in pairs: the front picture of the chosen tab appears together
    // with the back picture of the other.
    showLabel (W::tabPreset, presets);
    showLabel (W::tabCabBack, presets);
    showLabel (W::tabPresetBack, ! presets);
    showLabel (W::tabCab, ! presets);
    if (details != nullptr)
        details->showAuditionTo (! presets);
    // The visible table and currentTable change together, because selection, downloads and table
    // messages all go by currentTable.
    if (presetsTable != nullptr && cabsTable != nullptr)
    {
        presetsTable->setVisible (presets);
        cabsTable->setVisible (! presets);
        currentTable = presets ? presetsTable.get() : cabsTable.get();
    }
}

void BrekChangeDlg::showPresetCabSpecificQueryTerms()
{
    const auto type = GetCurrentType();
    const auto& query = client.GetQuery (type);
    setFilterLabelText (query.filterText);
    // Each type has its own filter text. It is set without a notification, so switching tabs does
    // not look like typing.
    if (auto* editor = Editor (W::editFilterTerms))
        editor->setText (query.filterText, false);
    setResultsPerPageBtnText (query.itemsPerPage);
    if (pageBar != nullptr)
    {
        const int total = client.GetTotalResults (type);
        pageBar->updatePagination (total, query.itemsPerPage == SEARCH_QUERY::allItems ? total : query.itemsPerPage);
        // The bar gets its totals before it is moved to a page. A query with page number 0 is
        // shown as page 1.
        pageBar->changeToPage (juce::jmax (1, query.pageNumber));
    }
}

void BrekChangeDlg::showMenu (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> onChoice)
{
    // The choice arrives after this method has returned, and the dialog may have been deleted by
    // then. The safe pointer turns null in that case and the callback is skipped.
    juce::Component::SafePointer<BrekChangeDlg> safe (this);
    PopupMenuPresenter::get().Show (menu, juce::PopupMenu::Options().withTargetComponent (target),
                                    [safe, onChoice] (int choice)
                                    {
                                        // A dismissed menu changes nothing.
                                        if (safe != nullptr && choice != 0)
                                            onChoice (choice);
                                    });
}

void BrekChangeDlg::handleNumSearchResultsDropdown()
{
    juce::PopupMenu menu;
    for (const int size : pageSizes)
        menu.addItem (size, size == SEARCH_QUERY::allItems ? juce::String ("All") : juce::String (size));
    showMenu (menu, FindWidget (W::btnResultsPerPage), [this] (int choice) { handleResultsPerPageChoice (choice); });
}

void BrekChangeDlg::handleResultsPerPageChoice (int perPage)
{
    // Has to be read before itemsPerPage changes, since the index of the selected item is computed
    // from the old page size.
    const int item = getSelectedItemIndex();
    auto& query = client.GetQuery (GetCurrentType());
    // Converts that index to the page and row on which the same item lies with the new size, so
    // the user keeps the selection.
    const auto move = ExchangePaging::PageSizeChange (item, perPage);
    query.itemsPerPage = perPage;
    query.pageNumber = move.page;
    setResultsPerPageBtnText (perPage);
    // Before the first search only the query and the button text change; the first search then
    // uses the new size.
    if (! client.HasSearched())
        return;

    // Selecting the same item again below would otherwise audition it a second time.
    if (details != nullptr && details->isAutoAuditionSet())
        suppressNextAudition = true;

    performSearch (query.pageNumber, 0, false);
    // The search was told not to select its first row, so the item's own row is selected here,
    // once the new rows are in the table.
    selectRow (move.row);
    if (perPage == 15)
        scrollToTop();
    showItemDetails();
    updateSelectedItemIndex();
    if (pageBar != nullptr)
        pageBar->changeToPage (query.pageNumber);
}

void BrekChangeDlg::setResultsPerPageBtnText (int perPage)
{
    auto* button = dynamic_cast<QORPaintedButton*> (FindWidget (W::btnResultsPerPage));
    if (button == nullptr)
        return;

    const auto number =
        perPage == 0 || perPage == SEARCH_QUERY::allItems ? juce::String ("All") : juce::String (perPage);
    // Short numbers get an extra space so that the triangle hardly moves: "15" plus two spaces and
    // "100" or "All" plus one are four characters each.
    button->SetLabelText (number + (number.length() <= 2 ? "  " : " ")
                          + juce::String::charToString ((juce::juce_wchar) SkinAsset::symbolDownTriangle));
}

void BrekChangeDlg::handlePaginationChangeMessage()
{
    int page = 0;
    const int code = pageBar->GetChangeCode (page);
    // Codes from 1 to 5 load the page delivered with them; the rest are ignored.
    if (code < 1 || code > 5)
        return;

    performSearch (page, 0, true);
    updateSelectedItemIndex();
}

void BrekChangeDlg::handlePreviousButton()
{
    if (currentTable == nullptr)
        return;

    auto& query = client.GetQuery (GetCurrentType());
    const auto move = ExchangePaging::Previous (currentTable->getSelectedRow(), query.pageNumber, query.itemsPerPage);
    // Inside the loaded page only the selection moves and no search is needed.
    if (move.kind == ExchangePaging::Move::Kind::selectRow)
        return selectRow (move.row);
    if (move.kind != ExchangePaging::Move::Kind::loadPage)
        return;

    performSearch (move.page, 0, true);
    if (pageBar != nullptr)
        pageBar->changeToPage (move.page);
    // The search has just selected the first row. Going backwards the wanted row is the one worked
    // out by Previous, so it is selected afterwards.
    selectRow (move.row);
    if (query.itemsPerPage == 15)
        scrollToTop();
    updateSelectedItemIndex();
}

void BrekChangeDlg::handleNextButton()
{
    if (currentTable == nullptr)
        return;

    const auto type = GetCurrentType();
    auto& query = client.GetQuery (type);
    // The number of rows in the table is passed as well as the page size, because the last page
    // can be shorter than the others.
    const auto move = ExchangePaging::Next (currentTable->getSelectedRow(), currentTable->getNumSearchResults(),
                                            query.pageNumber, client.GetTotalResults (type), query.itemsPerPage);
    if (move.kind == ExchangePaging::Move::Kind::selectRow)
        return selectRow (move.row);
    if (move.kind != ExchangePaging::Move::Kind::loadPage)
        return;

    // Going forwards, the first row selected by the search is the one wanted, so no row is set
    // afterwards as in handlePreviousButton.
    performSearch (move.page, 0, true);
    if (pageBar != nullptr)
        pageBar->changeToPage (move.page);
    updateSelectedItemIndex();
}

//==============================================================================
void BrekChangeDlg::handleSearchFieldClicked()
{
    openFieldEditor (W::editSearchTerms, W::labelSearchText, W::labelClearSearchText);
}

void BrekChangeDlg::handleFilterFieldClicked()
{
    openFieldEditor (W::editFilterTerms, W::labelFilterText, W::labelClearFilterText);
}

// A click on a field's text shows its editor in place of the text and its clear button, all selected.
void BrekChangeDlg::openFieldEditor (const char* editorName, const char* textLabel, const char* clearLabel)
{
    if (auto* editor = Editor (editorName))
    {
        showLabel (textLabel, false);
        showLabel (clearLabel, false);
        // The editor must be visible before it can take the keyboard focus.
        editor->setVisible (true);
        editor->grabKeyboardFocus();
        editor->selectAll();
    }
}

void BrekChangeDlg::handleClearSearchFieldClicked()
{
    if (auto* editor = Editor (W::editSearchTerms))
        editor->setText ({}, false);
    // Empties the field but runs no search; the results change with the next search.
    setSearchLabelText ({});
}

void BrekChangeDlg::handleClearFilterFieldClicked()
{
    if (auto* editor = Editor (W::editFilterTerms))
        editor->setText ({}, false);
    setFilterLabelText ({});
    // In contrast to the search terms, clearing the filter takes effect at once.
    handleFilter();
}

void BrekChangeDlg::setSearchLabelText (const juce::String& text)
{
    if (auto* label = Label (W::labelSearchText))
    {
        // An empty text is replaced by the skin's hint in its own colour. The hint goes into the
        // label only, so it never ends up in the editor or in a query.
        label->setColour (juce::Label::textColourId, text.isNotEmpty() ? searchFontColour : defaultTextColour);
        label->setText (text.isNotEmpty() ? text : defaultText, juce::dontSendNotification);
    }
}

void BrekChangeDlg::setFilterLabelText (const juce::String& text)
{
    if (auto* label = Label (W::labelFilterText))
    {
        label->setColour (juce::Label::textColourId, text.isNotEmpty() ? searchFontColour : defaultTextColour);
        // The filter has no hint text: an empty filter leaves the label blank.
        label->setText (text, juce::dontSendNotification);
    }
}

void BrekChangeDlg::showChoiceMenu (const char* labelName, const char* const* names, int count, int& choice)
{
    auto* label = Label (labelName);
    if (label == nullptr)
        return;

    juce::PopupMenu menu;
    // Ids start at 1 because 0 means a dismissed menu, and the present choice is ticked.
    for (int i = 0; i < count; ++i)
        menu.addItem (i + 1, names[i], true, choice == i + 1);
    // The lambda keeps the label and a reference to choice until the user picks something. Both
    // must therefore live as long as the dialog, whose existence showMenu checks; passing a local
    // variable as choice would leave the reference dangling.
    showMenu (menu, label,
              [label, names, &choice] (int chosen)
              {
                  // Picking "Author" returns 4, stores 4 and shows names[3]. No search starts
                  // here; the choice counts from the next one.
                  choice = chosen;
                  label->setText (names[chosen - 1], juce::dontSendNotification);
              });
}

void BrekChangeDlg::handleSearchFieldsDropdown()
{
    showChoiceMenu (W::labelSearchFields, fieldNames, (int) std::size (fieldNames), fieldChoice);
}

void BrekChangeDlg::handleSearchSetupsDropdown()
{
    showChoiceMenu (W::labelSearchSetups, setupNames, (int) std::size (setupNames), setupChoice);
}

void BrekChangeDlg::handleHelp()
{
    UserPrompt::get().ShowAlert (UserPrompt::Icon::info, "Determining Your Setup", helpText, "OK");
}

//==============================================================================
void BrekChangeDlg::handleWindowSplitter()
{
    const int code = splitter->GetChangeCode();
    if (code == 1 || code == 2)
        updateWindowSplitterPosition();
}

void BrekChangeDlg::updateWindowSplitterPosition()
{
    if (splitter == nullptr)
        return;

    // The tables keep their top and end at the bar, while the details start below the bar and keep
    // their bottom edge. With a bar from 400 to 410, a table at 120 becomes 280 high, and details
    // ending at 700 become 290 high.
    const auto bar = splitter->getBounds();
    for (auto* table : { presetsTable.get(), cabsTable.get() })
        if (table != nullptr)
            table->setBounds (table->getX(), table->getY(), table->getWidth(), bar.getY() - table->getY());

    if (details != nullptr)
    {
        const int bottom = details->getBottom();
        details->setBounds (details->getX(), bar.getBottom(), details->getWidth(), bottom - bar.getBottom());
    }
}

//==============================================================================
void BrekChangeDlg::handleTableListBoxChangeMessage()
{
    const bool autoAudition = details != nullptr && details->isAutoAuditionSet();
    const int code = currentTable->getChangeCode();
    // A double-click asks for an audition whether or not auto-audition is on.
    if (code == BrekChangeTableListBox::codeDoubleClick)
    {
        showItemDetails();
        updateSelectedItemIndex();
        return handleButtonAudition();
    }
    if (code == 1 || code == BrekChangeTableListBox::codeSelection)
    {
        showItemDetails();
        updateSelectedItemIndex();
    }
    else if (code == BrekChangeTableListBox::codeSortOrder)
        handleSortOrderChanged();
    else
        return;

    // Reached after a selection or a new sort order; other codes have returned above.
    if (autoAudition && ! suppressNextAudition)
        return handleButtonAudition();
    // One table message uses up the suppression, so the next selection is auditioned again.
    suppressNextAudition = false;
}

void BrekChangeDlg::handleDetailsComponentChangeMessage()
{
    switch (details->getChangeCode())
    {
        case BrekChangeDetailsComponent::codePrevious: handlePreviousButton(); break;
        case BrekChangeDetailsComponent::codeNext: handleNextButton(); break;
        case BrekChangeDetailsComponent::codeAudition: handleButtonAudition(); break;
        case BrekChangeDetailsComponent::codeSaveToDisk: handleButtonSaveToDisk(); break;
        case BrekChangeDetailsComponent::codeSaveToDevice: handleButtonSaveToDevice(); break;
        default: break;
    }
}

void BrekChangeDlg::handleButtonAudition()
{
    // The flag also stops a direct request once and is cleared in doing so.
    if (suppressNextAudition)
    {
        suppressNextAudition = false;
        return;
    }
    // The scratchpad index falls back to 0 when the skin has no details pane.
    if (flows != nullptr)
        flows->StartAudition (GetCurrentType(), details != nullptr ? details->getScratchpadIndex() : 0);
}

void BrekChangeDlg::handleButtonSaveToDisk()
{
    if (flows != nullptr)
        flows->SaveToDisk (GetCurrentType());
}

void BrekChangeDlg::handleButtonSaveToDevice()
{
    if (flows == nullptr)
        return;

    // Keeps the user from changing the selection while the save runs. This method does not enable
    // the controls again; that takes a later call of setEnabledGui (true).
    setEnabledGui (false);
    flows->StartSaveToDevice (GetCurrentType());
}

void BrekChangeDlg::handleCloseButton()
{
    // Inside its own window the dialog leaves closing to that window; placed anywhere else it
    // hides itself.
    if (auto* window = findParentComponentOfClass<BrekChangeWindow>())
        window->closeButtonPressed();
    else
        HideDlg();
}

void BrekChangeDlg::handlePresetManagerChangeCode()
{
    if (flows == nullptr)
        return;

    bool ok = false, begin = false;
    // The sequencer needs no null test here, because flows is created only when there is one.
    const int code = services.sequencer->getChangeCode (&ok, &begin);
    flows->HandleSequencerCode (code, ok, begin);
}

//==============================================================================
void BrekChangeDlg::SetStandIns (PickerSeam pickerStandIn)
{
    pickerSeam = std::move (pickerStandIn);
}

void BrekChangeDlg::ShowPicker (const ExchangePickerRequest& request)
{
    // A function given to SetStandIns takes the request in place of the built-in picker.
    if (pickerSeam != nullptr)
        return pickerSeam (request);
    // Answered as if the user had closed the picker, so the flow that asked still gets a result.
    if (picker == nullptr)
        return HandlePickerResult (PresetListPicker::CHANGE_CODE_CLOSED, 0);

    for (const auto& button : request.bankButtons)
        picker->ModifySelectorButton ((SELECTOR_BTN) button.button, (SELECTOR_BTN_SIZE) button.size, {},
                                      button.defaultCaption);
    picker->SetLayoutMode (ListGrid::LAYOUT_FIT_HEIGHT, 0);
    picker->SetDialogTitle (request.title);
    // A negative selection becomes 0 before the cast; -1 would otherwise turn into 65535.
    picker->DisplayPickerList (this, request.numbers, request.names, (juce::uint16) juce::jmax (0, request.selected),
                               {}, PRESETLIST_OPERATION_SAVE_TO, (PRESETLIST_TYPE) request.listType,
                               request.showBankButtons, {});
    picker->toFront (true);
}

void BrekChangeDlg::handlePresetListChangeCode()
{
    juce::uint16 value = 0;
    const int code = picker->GetChangeCode (value);
    // Only a choice or a close ends the picker; on any other code it stays open.
    if (code != PresetListPicker::CHANGE_CODE_CHOSEN && code != PresetListPicker::CHANGE_CODE_CLOSED)
        return;

    // The picker is set to stay on top, so it is hidden before the flow carries on and possibly
    // shows something else.
    picker->HidePickerList();
    HandlePickerResult (code, value);
}

void BrekChangeDlg::ShowEasySetup (const EASY_CAB_DATA& record)
{
    easySetup->ShowDlg (record, scratchpadCount);
}

void BrekChangeDlg::HandlePickerResult (int code, int value)
{
    if (flows != nullptr)
        flows->HandlePickerResult (GetCurrentType(), code, value);
}

void BrekChangeDlg::HandleEasySetupCode()
{
    const int code = easySetup->GetChangeCode();
    // Codes 2 and 3 are both passed on with the record, 3 as true and 2 as false; other codes are
    // ignored.
    if (flows == nullptr || (code != 2 && code != 3))
        return;

    EASY_CAB_DATA record;
    easySetup->GetSmartCabData (record);
    flows->HandleEasySetupResult (code == 3, record);
}

//==============================================================================
void BrekChangeDlg::finishEditing (juce::TextEditor& editor)
{
    // Can run twice for one edit, because hiding a focused editor also takes its focus and so
    // leads to textEditorFocusLost. Repeating it is harmless, as it sets the same texts and
    // visibility again.
    const bool isSearch = &editor == Editor (W::editSearchTerms);
    if (isSearch)
        setSearchLabelText (editor.getText());
    else
        setFilterLabelText (editor.getText());
    showLabel (isSearch ? W::labelSearchText : W::labelFilterText, true);
    showLabel (isSearch ? W::labelClearSearchText : W::labelClearFilterText, true);
    editor.setVisible (false);
}

void BrekChangeDlg::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    const bool isSearch = &editor == Editor (W::editSearchTerms);
    finishEditing (editor);
    // Return in the filter editor needs no call here: finishEditing hides the editor, it loses the
    // focus, and textEditorFocusLost applies a changed filter.
    if (isSearch)
        handleSearch();
}

void BrekChangeDlg::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    finishEditing (editor);
}

void BrekChangeDlg::textEditorFocusLost (juce::TextEditor& editor)
{
    finishEditing (editor);
    // Leaving the filter with the text last applied from here starts no new search, and the search
    // editor is merely closed.
    if (&editor != Editor (W::editFilterTerms) || editor.getText() == rememberedFilterText)
        return;

    handleFilter();
    rememberedFilterText = editor.getText();
}

void BrekChangeDlg::mouseDown (const juce::MouseEvent& e)
{
    if (! controlsEnabled)
        return juce::Component::mouseDown (e);

    // The component clicked on is the label itself, not the dialog, so comparing pointers is
    // enough. A widget missing from the skin gives null and matches nothing.
    auto* source = e.eventComponent;
    if (source == FindWidget (W::labelSearchText))
        handleSearchFieldClicked();
    else if (source == FindWidget (W::labelFilterText))
        handleFilterFieldClicked();
    else if (source == FindWidget (W::labelClearSearchText))
        handleClearSearchFieldClicked();
    else if (source == FindWidget (W::labelClearFilterText))
        handleClearFilterFieldClicked();
    else if (source == FindWidget (W::labelTabOverlayPreset) || source == FindWidget (W::labelTabOverlayCab))
        handleTabOverlayClicked (source);
}

void BrekChangeDlg::buttonClicked (juce::Button* button)
{
    // AddWidget gave each button its skin name. The tab pictures are buttons too but have no
    // branch here; tabs are switched through the overlay labels.
    const auto name = button->getName();
    if (name == W::closeSmallX)
        handleCloseButton();
    else if (name == W::searchBackground)
        handleSearchFieldClicked();
    else if (name == W::filterBackground)
        handleFilterFieldClicked();
    else if (name == W::searchFieldsBackground)
        handleSearchFieldsDropdown();
    else if (name == W::searchSetupsBackground)
        handleSearchSetupsDropdown();
    else if (name == W::helpSearch)
        handleHelp();
}

void BrekChangeDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // FindWidget returns a Component, so a dynamic_cast crosses to the ChangeBroadcaster base
    // before the comparison; a missing widget gives null, which no source equals. The order of two
    // tests matters: currentTable is checked before both tables, so a message from the hidden
    // table is dropped and cannot change the details or start an audition.
    if (picker != nullptr && source == static_cast<juce::ChangeBroadcaster*> (picker.get()))
        handlePresetListChangeCode();
    else if (source == dynamic_cast<juce::ChangeBroadcaster*> (FindWidget (W::btnSearch)))
        handleSearch();
    else if (details != nullptr && source == details.get())
        handleDetailsComponentChangeMessage();
    else if (source == dynamic_cast<juce::ChangeBroadcaster*> (FindWidget (W::labelSearchFields)))
        handleSearchFieldsDropdown();
    else if (source == dynamic_cast<juce::ChangeBroadcaster*> (FindWidget (W::labelSearchSetups)))
        handleSearchSetupsDropdown();
    else if (currentTable != nullptr && source == currentTable)
        handleTableListBoxChangeMessage();
    else if (source == presetsTable.get() || source == cabsTable.get())
        return;
    else if (source == dynamic_cast<juce::ChangeBroadcaster*> (FindWidget (W::btnResultsPerPage)))
        handleNumSearchResultsDropdown();
    else if (pageBar != nullptr && source == pageBar.get())
        handlePaginationChangeMessage();
    else if (splitter != nullptr && source == splitter.get())
        handleWindowSplitter();
    else if (services.sequencer != nullptr && source == services.sequencer)
        handlePresetManagerChangeCode();
    else if (source == easySetup.get())
        HandleEasySetupCode();
}

bool BrekChangeDlg::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        // Takes the same path as the close button, so the surrounding window is closed as well.
        handleCloseButton();
        return true;
    }
    return juce::Component::keyPressed (key);
}

void BrekChangeDlg::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImage (background, 0, 0, getWidth(), getHeight(), 0, 0, background.getWidth(), background.getHeight());
    else
        g.fillAll (juce::Colours::black);

    if (searchHeaderImage.isValid())
        g.drawImageWithin (searchHeaderImage, searchHeaderRect.getX(), searchHeaderRect.getY(),
                           searchHeaderRect.getWidth(), searchHeaderRect.getHeight(),
                           juce::RectanglePlacement::centred);
    if (logo.isValid())
        g.drawImageWithin (logo, logoRect.getX(), logoRect.getY(), logoRect.getWidth(), logoRect.getHeight(),
                           juce::RectanglePlacement::centred);

    // If the skin sets no scrollbar background, the rectangle is empty and nothing is drawn.
    g.setColour (scrollbarBackgroundColour);
    g.fillRect (scrollbarBackgroundRect);
}

void BrekChangeDlg::ScalingFactorChanged (bool applyTransform)
{
    juce::Rectangle<int> bounds;
    GetDefaultBounds (bounds);
    // The default bounds are recorded once, from the present bounds, and later calls leave them
    // alone.
    if (bounds.isEmpty())
        SetDefaultBounds (getBounds());
    // The transform scales the children along with the dialog, so their bounds can stay in design
    // coordinates.
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));
    // The picker lives in the dialog's design coordinates.
    if (picker != nullptr)
        picker->SetScalingFactor (GetScalingFactor(), false);
}
