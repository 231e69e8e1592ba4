/*
 * Builds, draws and takes down the page of controls for the block selected in the grid. The header
 * controls, page layouts and a pool of page buttons are made once from the skin, while the widgets
 * are made anew for each page. A selection only clears the page and queries the device; the page
 * is built when HandleGetParamValuesComplete runs on the answer. There the buttons settle the
 * variant and page, the widgets are created from them, and the values are filled in last.
 * m_shownEffect, m_variant and m_currentPage carry the state between these steps, and a block id
 * of 0 means that nothing is selected.
 */
#include "ui/editors/effect/EffectEditorContent.h"

#include "ui/editors/effect/LayoutParameterLabels.h"

#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/tables/Xj5LayoutNames.h"
#include "device/sequencing/PresetManager.h"
#include "ui/shell/ShellWindow.h"
#include "ui/shell/views/PresetPickerView.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/XYToggleComponent.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"
#include "ui/toolkit/widgets/displays/QORBorderedImageComponent.h"
#include "ui/toolkit/widgets/displays/QORGraphComponent.h"

namespace
{
    constexpr juce::uint16 globalBlock = 1, controllersBlock = 141, looperBlock = 169;
    // The range includes both ends, so it covers 36 ids.
    constexpr juce::uint16 firstShunt = 300, lastShunt = 335;
    // Sixteen modifiers from 100 give the ids 100 to 115.
    constexpr juce::uint16 firstModifier = 100, modifierCount = 16;
    constexpr juce::uint16 ampHardness = 88;
    // Has to equal gridFootswitches in the change handler, which stores the grid's code in
    // m_lastGridCode. UpdatePageButtons compares it with this value.
    constexpr int footswitchGridCode = 4;
    constexpr int promptPresetGridTitle = 103, promptPresetGridInstructions = 104, promptGlobalGridTitle = 105,
                  promptGlobalGridInstructions = 106, promptFunctionsTitle = 107, promptFunctionsInstructions = 108;

    bool IsShunt (juce::uint16 id)
    {
        return id >= firstShunt && id <= lastShunt;
    }

    // Gives an empty string without a prompt manager, so callers can use the result as it is.
    juce::String Prompt (const LanguageFileMgr* prompts, int id)
    {
        juce::String text;
        if (prompts != nullptr)
            prompts->GetPromptString (id, text);
        return text;
    }
} // namespace

// Gathers the program's shared objects for the normal constructor. The engine is left unset here,
// and the change handler falls back to the program's own instance when it needs one.
EffectEditorContent::SERVICES EffectEditorContent::SERVICES::Program (SkinManager* skin)
{
    SERVICES s;
    s.sources = ParamControlUtilities::SOURCES::Program();
    s.presets = PresetManager::getInstance();
    s.skin = skin;
    // The image depot and the block library are not created on demand here, so both may be null
    // and are tested before each use.
    s.images = Xj5ImageDepot::getInstanceWithoutCreating();
    s.library = Xj5BlockLibraryManager::getInstanceWithoutCreating();
    return s;
}

EffectEditorContent::EffectEditorContent (ShellWindow& window, SkinManager* skin)
    : EffectEditorContent (window, SERVICES::Program (skin))
{
}

// Sets up the editor from the services it is given. Without peers a default set is made, so
// m_peers is never null and the rest of the class uses it without a test.
EffectEditorContent::EffectEditorContent (ShellWindow& window,
                                          const SERVICES& services,
                                          std::unique_ptr<EffectEditorPeers> peers)
    : ParamControlUtilities (services.sources)
    , m_window (window)
    , m_services (services)
    , m_peers (peers != nullptr ? std::move (peers) : std::make_unique<EffectEditorPeers>())
{
    // The labels keep to the layout manager they are built on, so they exist only when there is
    // one.
    if (m_services.sources.layouts != nullptr)
        m_labels = std::make_unique<LayoutParameterLabels> (*m_services.sources.layouts);
    setOpaque (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    // This comes before the steps below: it gives the editor its size and creates the library list
    // that UsePeerMenus fills.
    InitializeSkinComponents();
    // The bounds were taken from the background image, so only with an image do they count as the
    // default size.
    if (m_background.isValid())
        SetDefaultBounds (getBounds());
    UsePeerMenus();
    CreatePageButtons();
    // Block 0 puts the header into its empty state before the first selection.
    DisplayCommonControls (0);
}

// Requests and unsaved library blocks are dealt with first. The widgets and buttons are held as
// raw pointers and are deleted here by hand, while the members that their removal touches still
// exist.
EffectEditorContent::~EffectEditorContent()
{
    ReleaseRequests();
    if (m_services.library != nullptr)
        m_services.library->WritePendingBlocks();
    RemoveParamControls();
    RemovePageButtons();
}

// Null is replaced by a default set, as in the constructor. The library list still has its menu
// from the old peers, so the menu is set again.
void EffectEditorContent::SetPeers (std::unique_ptr<EffectEditorPeers> peers)
{
    m_peers = peers != nullptr ? std::move (peers) : std::make_unique<EffectEditorPeers>();
    UsePeerMenus();
}

void EffectEditorContent::UsePeerMenus()
{
    if (m_libraryDropDown != nullptr)
        m_libraryDropDown->SetPlusContextMenu (m_peers->LibraryMenuRows(), m_window.GetCommandManager());
}

juce::String EffectEditorContent::PromptText (int id) const
{
    return Prompt (m_services.sources.prompts, id);
}

//==============================================================================
void EffectEditorContent::InitializeSkinComponents()
{
    auto* skin = m_services.skin;
    if (skin == nullptr)
        return;

    namespace E = SkinEditorAttribute;
    namespace W = SkinEditorWidget;
    namespace C = SkinControlAttribute;
    if (auto* section = Skin_FindSection (skin->getSkinXML(), SkinSection::EffectEditorSkin))
    {
        const auto background = section->getStringAttribute (C::background);
        if (background.isNotEmpty())
        {
            m_background = skin->getImageFromHashcodeAndTest (Skin_ImageKey (background));
            // The editor takes its size from the background image and only its position from the
            // skin.
            setBounds (Skin_ReadInteger (*section, C::positionX), Skin_ReadInteger (*section, C::positionY),
                       m_background.getWidth(), m_background.getHeight());
        }

        for (auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
        {
            const auto name = widget->getStringAttribute (SkinAttribute::name);
            const juce::Point<int> position (Skin_ReadInteger (*widget, C::positionX),
                                             Skin_ReadInteger (*widget, C::positionY));
            if (name == W::effectName)
            {
                // The label may fail to be created, so it is tested before it is added. It is
                // visible from the start, whereas the other header controls stay hidden until a
                // block needs them.
                m_name = CreateLabel (skin, widget, name);
                if (m_name != nullptr)
                {
                    m_name->setWantsKeyboardFocus (false);
                    addAndMakeVisible (*m_name);
                }
            }
            else if (name == W::effectIcon)
            {
                const int border = Skin_ReadInteger (*widget, E::borderWidth);
                juce::Rectangle<int> size;
                // The icon of the first shunt gives the size for the icon area. Without images the
                // size is zero and only the border is left.
                if (m_services.images != nullptr)
                    if (const auto* images = m_services.images->GetBlockImagesForEffectId (firstShunt))
                        size = images->icon.getBounds();
                m_icon = std::make_unique<QORBorderedImageComponent> (name);
                // The border is added on both sides: an icon 60 wide with a border of 2 gives a
                // width of 64.
                m_icon->setBounds (position.x, position.y, size.getWidth() + 2 * border, size.getHeight() + 2 * border);
                m_icon->SetBorder (border, Skin_ReadColour (*widget, E::borderColor));
                m_icon->setWantsKeyboardFocus (false);
                addChildComponent (*m_icon);
            }
            else if (name == W::XYToggle)
            {
                m_xyToggle = std::make_unique<XYToggleComponent> (skin, position.x, position.y);
                m_xyToggle->setName (W::XYToggle);
                m_xyToggle->addChangeListener (this);
                addChildComponent (*m_xyToggle);
            }
            else if (name == W::effectTypesDropDown || name == W::blocksLibraryDropDown)
            {
                // One branch makes both lists. They differ in the extra plus button, the match and
                // change colours, and the way a selection is broadcast.
                const bool library = name == W::blocksLibraryDropDown;
                auto* controls = m_services.sources.controls;
                auto list =
                    controls == nullptr
                        ? nullptr
                        : controls->CreateDropDownLargeList (
                            DROPDOWN_SIZE_LARGE, library ? EXTENDED_BUTTONS_PLUS : EXTENDED_BUTTONS_NONE,
                            DROPDOWN_LABEL_ABOVE, PRESETLIST_TYPE_PLAIN, widget->getStringAttribute (E::labelText));
                // A list that cannot be made is left out, and the loop goes on with the other
                // widgets.
                if (list == nullptr)
                    continue;
                list->setTopLeftPosition (position);
                list->addChangeListener (this);
                if (library)
                {
                    m_libraryMatchColour = Skin_ReadColour (*widget, E::colorLibraryMatch, m_libraryMatchColour);
                    m_libraryChangeColour = Skin_ReadColour (*widget, E::colorLibraryChange, m_libraryChangeColour);
                    list->SetAlwaysBroadcastSelection (true);
                }
                // The list is added as a child before its pointer is moved into the member. The
                // move does not change the component's address, so the parent's link to it stays
                // valid.
                addChildComponent (*list);
                (library ? m_libraryDropDown : m_typesDropDown) = std::move (list);
            }
            else if (name == W::modifierLabel)
            {
                namespace A = SkinWidgetAttribute;
                // The order here fixes the meaning of the indexes 0 to 5 in m_modifierColours.
                // CreateControllerModifierLabels passes them on in the same order, so the two must
                // be changed together.
                const char* attributes[] = { A::normalTextColor, A::normalBgColor,      A::selectedTextColor,
                                             A::selectedBgColor, A::mouseOverTextColor, A::mouseOverBgColor };
                for (int i = 0; i < 6; ++i)
                    m_modifierColours[i] = Skin_ReadColour (*widget, attributes[i], m_modifierColours[i]);
            }
            else if (name == W::fileDropTarget)
            {
                m_dropColour = juce::Colour (Skin_ReadColour (*widget, E::color, m_dropColour.getARGB()));
            }
            else if (name == W::footswitchFunctionTitle)
            {
                m_functionTitle = CreateLabel (skin, widget, name);
                if (m_functionTitle != nullptr)
                {
                    m_functionTitle->UseAlpha (false);
                    m_functionTitle->setText (Prompt (m_services.sources.prompts, promptFunctionsTitle),
                                              juce::dontSendNotification);
                    addChildComponent (*m_functionTitle);
                }
            }
            else if (name == W::footswitchFunctionInfo)
            {
                m_functionInfo = CreateTextEditor (skin, widget, name);
                if (m_functionInfo != nullptr)
                {
                    // The text box is set up to act as a plain text area: it wraps, cannot be
                    // edited, and shows no caret, menu or text cursor.
                    m_functionInfo->setMultiLine (true, true);
                    m_functionInfo->setReadOnly (true);
                    m_functionInfo->setCaretVisible (false);
                    m_functionInfo->setPopupMenuEnabled (false);
                    m_functionInfo->setMouseCursor (juce::MouseCursor::NormalCursor);
                    m_functionInfo->setText (Prompt (m_services.sources.prompts, promptFunctionsInstructions), false);
                    addChildComponent (*m_functionInfo);
                }
            }
        }
    }

    auto* layouts = m_services.sources.layouts;
    if (layouts == nullptr)
        return;
    // AddPageLayout takes over the record when it returns true. When it refuses, the record is
    // still owned here and has to be deleted.
    if (auto* section = Skin_FindSection (skin->getSkinXML(), SkinSection::PageLayouts))
        for (auto* element : section->getChildWithTagNameIterator (SkinElement::PageLayout))
            if (auto* record = Skin_ReadPageLayouts (element); record != nullptr && ! layouts->AddPageLayout (record))
                delete record;
}

// Turns one skin element into a page layout record. The caller owns the result, which is null
// without an element or a skin.
PageLayout* EffectEditorContent::Skin_ReadPageLayouts (juce::XmlElement* element)
{
    auto* skin = m_services.skin;
    if (element == nullptr || skin == nullptr)
        return nullptr;

    namespace P = SkinPageLayoutAttribute;
    auto* layout = new PageLayout();
    const int id = GetValueByString (g_skinPageLayoutString, element->getStringAttribute (P::name));
    // An unknown name gives no positive id, and the record then keeps its default id.
    if (id > 0)
        layout->id = id;

    const auto background = element->getStringAttribute (P::background);
    if (background.isNotEmpty())
        layout->background = skin->getImageFromHashcodeAndTest (Skin_ImageKey (background));
    layout->backgroundX = Skin_ReadInteger (*element, P::backgroundX);
    layout->backgroundY = Skin_ReadInteger (*element, P::backgroundY);
    layout->parametersX = Skin_ReadInteger (*element, P::parametersX);
    layout->parametersY = Skin_ReadInteger (*element, P::parametersY);
    layout->parametersSpacingX = Skin_ReadInteger (*element, P::parametersSpacingX);
    layout->parametersSpacingY = Skin_ReadInteger (*element, P::parametersSpacingY);
    layout->mixerX = Skin_ReadInteger (*element, P::mixerX);
    layout->mixerY = Skin_ReadInteger (*element, P::mixerY);
    layout->mixerSpacingX = Skin_ReadInteger (*element, P::mixerSpacingX);
    layout->mixerSpacingY = Skin_ReadInteger (*element, P::mixerSpacingY);

    const auto monitor = element->getStringAttribute (P::monitor);
    layout->monitorPresent = monitor.isNotEmpty();
    // The monitor and graph fields are read only when a monitor image is named. Users of the
    // record have to check monitorPresent before they rely on them.
    if (layout->monitorPresent)
    {
        layout->monitor = skin->getImageFromHashcodeAndTest (Skin_ImageKey (monitor));
        layout->monitorX = Skin_ReadInteger (*element, P::monitorX);
        layout->monitorY = Skin_ReadInteger (*element, P::monitorY);
        layout->graphRect = Skin_ReadRectangle (*element, P::graphGridRect);
        layout->graphGridLineColour = Skin_ReadColour (*element, P::graphGridLineColor);
        layout->graphLineColour = Skin_ReadColour (*element, P::graphLineColor);
        layout->graphLineThickness = (float) Skin_ReadReal (*element, P::graphLineThickness);
        // Only the exact text "true" switches this on.
        layout->graphCenterYZero = element->getStringAttribute (P::graphCenterYZero) == "true";
    }
    return layout;
}

//==============================================================================
void EffectEditorContent::CreatePageButtons()
{
    auto* controls = m_services.sources.controls;
    if (controls == nullptr || m_services.skin == nullptr)
        return;
    const auto& tab = controls->GetPageTabProps();
    if (! tab.present)
        return;

    const auto font = m_services.skin->getFontByFileName (tab.labelFont, tab.labelSize);
    auto position = tab.firstPosition;
    for (int i = 0; i < tab.maxButtonCount; ++i)
    {
        juce::Rectangle<int> bounds (position.x, position.y, tab.bounds.getWidth(), tab.bounds.getHeight());
        // The array holds raw pointers, so the button lives until RemovePageButtons deletes it.
        auto* button = new QORToggleButton (bounds, tab.imageRect, tab.imageUp, tab.imageDown);
        button->SetTextColours (tab.labelNormal, tab.labelOver, tab.labelDown, tab.labelActive);
        button->SetLabelInfo (tab.labelRect, tab.labelJustification, &font, tab.labelNormal, tab.labelSize,
                              "Page " + juce::String (i + 1));
        button->AllowKeyboardToggle (true, false, true);
        button->setWantsKeyboardFocus (false);
        button->UseAlpha (false);
        button->addChangeListener (this);
        addChildComponent (button);
        m_pageButtons.add (button);
        // Each button is one spacing further on. From (10, 5) with a spacing of (80, 0), the third
        // button stands at (170, 5).
        position += tab.spacing;
    }
}

void EffectEditorContent::RemovePageButtons()
{
    for (auto* button : m_pageButtons)
    {
        removeChildComponent (button);
        delete button;
    }
    m_pageButtons.clear();
}

// Deletes the widgets of the page along with its graph and footswitch grid. Pointers to widgets
// are invalid after this call, so callers have to look them up again by id.
void EffectEditorContent::RemoveParamControls()
{
    bool selectedRemoved = false;
    for (auto* widget : m_widgets)
    {
        // An open readout editor is closed before its widget is deleted, so that no text entry
        // outlives the widget.
        widget->HideReadoutEditor();
        auto* component = dynamic_cast<juce::Component*> (widget);
        // Compared before the delete, while the selected component still exists. The result is
        // remembered for use after the loop.
        selectedRemoved = selectedRemoved || component == m_selected.getComponent();
        removeChildComponent (component);
        delete widget;
    }
    // The list has to be empty before SetSelectedControl runs, because that call searches
    // m_widgets for an open readout and would otherwise touch deleted widgets.
    m_widgets.clear();
    if (selectedRemoved)
        SetSelectedControl (nullptr);

    if (m_graph != nullptr)
        removeChildComponent (m_graph.get());
    m_graph.reset();
    if (m_footswitchGrid != nullptr)
        removeChildComponent (m_footswitchGrid.get());
    m_footswitchGrid.reset();
    // The title and the instructions belong to the editor and not to one page, so they are hidden
    // and kept.
    if (m_functionTitle != nullptr)
        m_functionTitle->setVisible (false);
    if (m_functionInfo != nullptr)
        m_functionInfo->setVisible (false);
    // The ids waiting for a second read belonged to the widgets just deleted.
    m_requery.clear();
    repaint();
}

juce::String EffectEditorContent::GetEffectNameText() const
{
    return m_name != nullptr ? m_name->getText() : juce::String();
}

juce::Component* EffectEditorContent::GetFootswitchFunctionTitle() const
{
    return m_functionTitle.get();
}

// Fits the header to a block: name, icon, XY toggle and the two lists. A selection first calls it
// with 0 to clear the header, and then with the real id once the values are there.
void EffectEditorContent::DisplayCommonControls (juce::uint16 effectId)
{
    const bool supported = XJ5::IsCompatibleEffect (effectId);
    if (m_name != nullptr)
    {
        juce::String text;
        // Nothing selected and shunts are tested first, and only other ids are looked up in the
        // name table.
        if (effectId == 0)
            text = "(Nothing Selected)";
        else if (IsShunt (effectId))
            text = "Shunt";
        else
            text = GetStringByValue (XJ5::g_effectIdStrings, effectId);
        m_name->setText (text, juce::dontSendNotification);
    }

    if (m_icon != nullptr)
    {
        if (! supported)
            m_icon->setVisible (false);
        else if (m_services.images != nullptr)
            if (const auto* images = m_services.images->GetBlockImagesForEffectId (effectId))
            {
                m_icon->setImage (images->icon);
                m_icon->setVisible (true);
            }
    }

    if (m_xyToggle != nullptr)
        m_xyToggle->setVisible (supported && XJ5::HasEffectXYSwitching (effectId, m_version.model));

    if (m_typesDropDown != nullptr)
    {
        // A value of -1 means the block has no type to choose. The list is then hidden and carries
        // noParameter, the id that HandleParamWidget ignores.
        const int typeParameter = supported ? XJ5::GetEffectTypeParameter (effectId) : -1;
        m_typesDropDown->setVisible (typeParameter != -1);
        m_typesDropDown->SetParameterId (typeParameter != -1 ? (juce::uint16) typeParameter
                                                             : QOREffectParam::noParameter);
    }

    if (m_libraryDropDown != nullptr)
        m_libraryDropDown->setVisible (supported && effectId != globalBlock);
}

// Makes a block the shown one and starts the reads for it. The widgets are not created here but
// when the values arrive, so between the two the page of a new block is empty.
void EffectEditorContent::HandleGridSelectionChange (juce::uint16 effectId, bool toggleBypass)
{
    const bool modifierVisible = m_peers->IsModifierDialogVisible();

    // Only a different block clears the page. Selecting the same one again leaves its widgets in
    // place until the fresh values come in.
    if (effectId != m_shownEffect)
    {
        m_shownEffect = effectId;
        ShowAllPageButtons (false);
        // While this is false, paint leaves out the page background, because m_variant still
        // belongs to the previous block.
        m_pageShown = false;
        m_currentPage = 0;
        DisplayCommonControls (0);
        RemoveParamControls();
        // A value waiting for the previous block is dropped and not sent after the change.
        m_pending = {};
    }

    if (effectId != 0)
    {
        if (auto* presets = m_services.presets)
        {
            // The block is also selected on the device only if it is a real block and no modifier
            // dialog is open. A shunt, or a block looked at behind the dialog, is just read.
            const bool select = XJ5::IsCompatibleEffect (effectId) && ! IsShunt (effectId) && ! modifierVisible;
            presets->QueryEffectParameters (effectId, select);
        }
        RequestQueryGraphData();
        // Returns whether a modifier query is now running. The bypass command then has to wait for
        // it, and m_deferredBypass remembers that it is due.
        const bool querying = QueryConnectedModifiers();
        if (toggleBypass)
        {
            if (querying)
                m_deferredBypass = true;
            else
                m_window.ExecuteCommand (commandBypass);
        }
    }
    else
    {
        // With nothing selected, the dialogs that work on a block have no subject any more and are
        // closed.
        if (m_peers->IsModifierDialogVisible())
            m_peers->HideModifierDialog();
        if (m_peers->IsSequencerDialogVisible())
            m_peers->HideSequencerDialog();
    }

    // The looper's state stream runs while the looper shows; each switch is asked for once.
    if (effectId == looperBlock && ! m_looperBroadcast)
        EnableLooperStateBroadcast (true);
    else if (effectId != looperBlock && m_looperBroadcast)
        EnableLooperStateBroadcast (false);
    // If the knobs were receiving messages they are now told that an update is on its way.
    // HandleGetParamValuesComplete ends that state.
    if (m_knobBroadcast)
        BroadcastKnob_UpdateMsgState (true);
    BlockLibrary_UpdateDropDownMenu();
}

// Builds the page once a block's values are stored. The buttons come first because they choose the
// variant and the page that the widgets are created from, and the values can be filled in only
// after that.
void EffectEditorContent::HandleGetParamValuesComplete()
{
    UpdatePageButtons();
    DisplayCommonControls (m_shownEffect);
    UpdateCommonControls();
    CreateParamControls();
    UpdateAllParamControls();
    RequestQueryGraphData();
    RequestQueryCabinetName();
    BroadcastKnob_UpdateMsgState (false);
    // From here on paint may draw the page's own background, as the variant now matches the shown
    // block.
    m_pageShown = true;
}

//==============================================================================
void EffectEditorContent::UpdatePageButtons()
{
    auto* effects = m_services.sources.effects;
    auto* layouts = m_services.sources.layouts;
    const auto state = XyStateOf (m_shownEffect);

    juce::String typeText;
    const int typeParameter = XJ5::GetEffectTypeParameter (m_shownEffect);
    if (PARAM_VALUE_RECORD record;
        typeParameter != -1 && StoredValue (m_shownEffect, (juce::uint16) typeParameter, record))
        typeText = record.text;

    // Footswitches and global share block 1. After the footswitch key this name stays, and in the
    // other cases it is replaced by the type name of the block.
    juce::String variantName = "Footswitches";
    if (m_lastGridCode != footswitchGridCode && effects != nullptr)
        effects->GetEffectParameterTypeString (m_shownEffect, state, variantName);

    // Without a variant the page count is 0, which hides all the buttons.
    m_variant = layouts != nullptr ? layouts->GetEffectVariant (m_shownEffect, variantName) : nullptr;
    const int pageCount =
        m_variant != nullptr ? m_variant->GetPageCount (m_version.major, m_version.minor, typeText) : 0;

    for (int i = 0; i < m_pageButtons.size(); ++i)
    {
        const bool shown = i < pageCount;
        m_pageButtons[i]->setEnabled (shown);
        m_pageButtons[i]->setVisible (shown);
    }

    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    if (m_variant != nullptr)
        m_variant->GetPageNames (m_version.major, m_version.minor, typeText, names, indexes);
    for (int i = 0; i < juce::jmin (names.size(), m_pageButtons.size()); ++i)
    {
        m_pageButtons[i]->SetLabelText (names[i]);
        // The button carries the page's index in the variant, which can differ from its own
        // position. With pages 0, 1 and 2 and page 1 filtered out, the two visible buttons carry 0
        // and 2.
        m_pageButtons[i]->SetParameterId (indexes[i]);
    }

    // The current page is an index of the variant: it stays when a button still opens it.
    if (GetPageButtonPosition (m_currentPage) < 0)
        m_currentPage = pageCount > 0 && ! indexes.isEmpty() ? (int) indexes[0] : 0;
    const int position = GetPageButtonPosition (m_currentPage);
    if (position >= 0)
        TogglePageButtons (m_pageButtons[position]);
}

// Finds the visible button that opens a page, or gives -1. Hidden buttons are passed over because
// they keep the index from an earlier variant.
int EffectEditorContent::GetPageButtonPosition (int pageIndex) const
{
    for (int i = 0; i < m_pageButtons.size(); ++i)
        if (m_pageButtons[i]->isVisible() && (int) m_pageButtons[i]->GetParameterId() == pageIndex)
            return i;
    return -1;
}

EffectPage* EffectEditorContent::GetCurrentPage() const
{
    return m_variant != nullptr ? m_variant->GetEffectPage (m_currentPage) : nullptr;
}

// Gives null if the variant, the page or the layout manager is not there, so callers have to test
// the result.
PageLayout* EffectEditorContent::GetPageLayout() const
{
    auto* page = GetCurrentPage();
    auto* layouts = m_services.sources.layouts;
    return page != nullptr && layouts != nullptr ? layouts->GetPageLayout ((unsigned) page->pageLayoutId) : nullptr;
}

// Replaces the widgets by those of the current page. A few pages of the controllers and global
// blocks are built in their own way, and the others are put together from the control lists of the
// variant and the page.
void EffectEditorContent::CreateParamControls()
{
    RemoveParamControls();

    auto* page = GetCurrentPage();
    auto* layout = GetPageLayout();
    if (page != nullptr && layout != nullptr)
    {
        const auto* prompts = m_services.sources.prompts;
        if (m_shownEffect == controllersBlock && page->name == "Sequencer")
        {
            m_peers->DisplaySequencerDialog (this);
        }
        else if (m_shownEffect == controllersBlock && page->name == "Modifiers")
        {
            CreateControllerModifierLabels (layout);
        }
        else if (m_shownEffect == globalBlock && (page->name == "Preset" || page->name == "Global"))
        {
            const bool preset = page->name == "Preset";
            // The first argument selects the kind of grid: 0 for presets and 1 for global. The
            // peers may return none, so the result is tested.
            m_footswitchGrid = m_peers->CreateFootswitchGrid (
                preset ? 0 : 1, Prompt (prompts, preset ? promptPresetGridTitle : promptGlobalGridTitle),
                Prompt (prompts, preset ? promptPresetGridInstructions : promptGlobalGridInstructions));
            if (m_footswitchGrid != nullptr)
                addAndMakeVisible (*m_footswitchGrid);
        }
        else
        {
            // Makes a list of plain pointers for the section builder. The variant and the page
            // still own the controls.
            const auto sectionOf = [] (const juce::OwnedArray<EditorControl>& controls)
            { return std::vector<EditorControl*> (controls.begin(), controls.end()); };
            auto own = sectionOf (m_variant->controls);
            auto pageControls = sectionOf (page->pageControls);
            auto parameters = sectionOf (page->parameterControls);
            auto mixer = sectionOf (page->mixerControls);
            // The order of these four calls sets the order in m_widgets, which is also the order
            // of the tab key. The variant's own controls come first, without a layout or page, and
            // belong to the shown block.
            CreateParamControls_Section (nullptr, nullptr, own, false);
            CreateParamControls_Section (layout, page, pageControls, false);
            CreateParamControls_Section (layout, page, parameters, false);
            CreateParamControls_Section (layout, page, mixer, true);

            if (layout->monitorPresent)
            {
                m_graph =
                    std::make_unique<QORGraphComponent> (layout->monitor, layout->graphRect, layout->graphLineColour,
                                                         layout->graphLineThickness, layout->graphCenterYZero);
                m_graph->setTopLeftPosition (layout->monitorX, layout->monitorY);
                // The graph is new and does not know the present scale yet, so it is told here, as
                // AddWidget does for the widgets.
                m_graph->SetScalingFactor (GetScalingFactor(), false);
                addAndMakeVisible (*m_graph);
            }

            if (m_shownEffect == globalBlock && page->name == "Function")
            {
                if (m_functionTitle != nullptr)
                    m_functionTitle->setVisible (true);
                if (m_functionInfo != nullptr)
                    m_functionInfo->setVisible (true);
            }
        }
    }

    // Runs for an empty page as well, so the selection is set anew even when no widgets were
    // created.
    SetFocusOrder();
}

// Decides whether a control belongs on the page in the present state. Its version range has to
// match, and so does the value of its controlling parameter if it has one.
bool EffectEditorContent::IsControlAdmitted (juce::uint16 targetEffect, const EditorControl& control) const
{
    if (! control.IsVersionAcceptable (m_version.major, m_version.minor))
        return false;
    if (! control.controllingParameterBound)
        return true;

    PARAM_VALUE_RECORD record;
    // With no stored value there is nothing to rule the control out, so it is shown.
    if (! StoredValue (targetEffect, control.controllingParameterId, record))
        return true;

    // Without texts the stored number is compared. With texts it is enough that one of them occurs
    // in the stored text, whatever the case: "tape" accepts a value shown as "Mono Tape".
    if (control.controllingTexts.isEmpty())
        return control.ContainsControllingParamValue (record.value);
    for (const auto& text : control.controllingTexts)
        if (record.text.containsIgnoreCase (text.trim()))
            return true;
    return false;
}

void EffectEditorContent::CreateParamControls_Section (PageLayout* layout,
                                                       EffectPage* page,
                                                       std::vector<EditorControl*>& controls,
                                                       bool mixerRow)
{
    // A page can belong to another block than the one shown. Its id then counts, and an id of 0
    // stands for the shown block.
    const auto target = page != nullptr && page->effectId != 0 ? page->effectId : m_shownEffect;
    // True from version 2.1 on: 2.0 gives false, while 2.1 and 3.0 give true.
    const bool newerThan200 = m_version.major > 2 || (m_version.major == 2 && m_version.minor > 0);
    for (auto* control : controls)
    {
        if (control == nullptr || ! IsControlAdmitted (target, *control))
            continue;

        if (XJ5::GetEffectType (target) == XJ5::EFFECT_TYPE_AMP && control->parameterId == ampHardness && newerThan200)
            control->widgetType = EDITOR_WIDGET_KNOB;

        AddWidget (CreateQOREffectParamCtrl (target, control, layout, mixerRow));
    }
}

// Takes over a new widget, connects it and shows it. A null widget, or one that is not a
// component, is dropped here, so all entries of m_widgets are components.
void EffectEditorContent::AddWidget (std::unique_ptr<QOREffectParam> widget)
{
    auto* component = dynamic_cast<juce::Component*> (widget.get());
    if (component == nullptr)
        return;

    widget->addChangeListener (this);
    if (auto* scalable = dynamic_cast<QORResizableComponent*> (component))
        scalable->SetScalingFactor (GetScalingFactor(), false);
    addAndMakeVisible (component);
    // The array holds raw pointers. The ownership given up here ends in RemoveParamControls, which
    // deletes the widget.
    m_widgets.add (widget.release());
}

// Creates the sixteen modifier labels in two columns of eight, each with the text of its modifier.
void EffectEditorContent::CreateControllerModifierLabels (PageLayout* layout)
{
    if (layout == nullptr)
        return;

    auto* effects = m_services.sources.effects;
    const auto* labels = Labels();
    for (juce::uint16 i = 0; i < modifierCount; ++i)
    {
        const auto id = (juce::uint16) (firstModifier + i);
        EditorControl control;
        control.widgetType = EDITOR_WIDGET_LABEL_READONLY;
        if (effects != nullptr)
            effects->GetFormattedModifierString (id, labels, control.label);
        control.parameterBound = true;
        control.parameterId = id;
        control.exactPosition = true;
        // For i = 10 the id is 110, and the label stands in the second column in row 2, counted
        // from 0.
        control.x = layout->parametersX + (i < 8 ? 0 : layout->parametersSpacingX);
        control.y = layout->parametersY + (i % 8) * layout->parametersSpacingY;

        auto widget = CreateQOREffectParamCtrl (controllersBlock, &control, layout, false);
        if (auto* label = dynamic_cast<QORLabelComponent*> (widget.get()))
        {
            label->setJustificationType (juce::Justification::centredLeft);
            const auto* modifier = effects != nullptr ? effects->GetModifierById (id) : nullptr;
            // Only a modifier in use gets the highlight colours and reports clicks. The others are
            // plain text.
            const bool enabled = modifier != nullptr && modifier->IsModifierEnabled();
            if (enabled)
                label->SetExtendedColors (m_modifierColours[0], m_modifierColours[1], m_modifierColours[2],
                                          m_modifierColours[3], m_modifierColours[4], m_modifierColours[5]);
            label->AllowBroadcoast (enabled);
        }
        AddWidget (std::move (widget));
    }
}

//==============================================================================
void EffectEditorContent::TogglePageButtons (juce::Component* button)
{
    int pageIndex = -1;
    for (auto* each : m_pageButtons)
    {
        const bool on = each == button;
        each->SetButtonState (on, false);
        if (on)
            pageIndex = each->GetParameterId();
    }

    // The previous page is recorded only on a real change. Toggling the same page twice therefore
    // does not lose the page to which the closing sequencer returns.
    if (pageIndex >= 0 && pageIndex != m_currentPage)
    {
        m_previousPage = m_currentPage;
        m_currentPage = pageIndex;
        repaint();
    }
}

// Opens the page of a button. If the page belongs to another block, that block is selected and the
// widgets wait for its values, otherwise they are built at once.
void EffectEditorContent::HandlePageButtonClick (juce::Component* button)
{
    TogglePageButtons (button);
    auto* page = GetCurrentPage();
    if (page != nullptr && page->effectId != 0 && page->effectId != m_shownEffect)
    {
        // The selection resets the current page to 0, so the index is saved and put back.
        // UpdatePageButtons then keeps it if the new variant has a button for it.
        const int keep = m_currentPage;
        HandleGridSelectionChange (page->effectId, false);
        m_currentPage = keep;
        m_pageShown = true;
        return;
    }

    CreateParamControls();
    UpdateAllParamControls();
    RequestQueryGraphData();
    BroadcastKnob_UpdateMsgState (false);
}

// Opens a page by the position of its button and wraps round at both ends: with four visible
// buttons, 4 leads to 0 and -1 to 3. Returns false when there is no page or a mode dialog is open.
bool EffectEditorContent::TogglePageButton (int position)
{
    const int visible = GetVisiblePageButtonCount();
    if (visible == 0 || m_window.IsModeDialogVisible())
        return false;

    if (position >= visible)
        position = 0;
    else if (position < 0)
        position = visible - 1;
    if (position >= m_pageButtons.size())
        return false;

    HandlePageButtonClick (m_pageButtons[position]);
    return true;
}

// Steps from the position of the current page and leaves the wrapping to TogglePageButton. If the
// current page has no button, the first one is opened.
bool EffectEditorContent::ToggleNextPageButton (bool forward)
{
    // Buttons carry page indexes: with a page filtered out the position of the current page differs.
    const int position = GetPageButtonPosition (m_currentPage);
    if (position < 0)
        return TogglePageButton (0);
    return TogglePageButton (forward ? position + 1 : position - 1);
}

void EffectEditorContent::ShowAllPageButtons (bool show)
{
    for (auto* button : m_pageButtons)
    {
        button->setEnabled (show);
        button->setVisible (show);
    }
}

int EffectEditorContent::GetVisiblePageButtonCount() const
{
    int count = 0;
    for (auto* button : m_pageButtons)
        count += button->isVisible() ? 1 : 0;
    return count;
}

int EffectEditorContent::GetPageButtonIndex (const juce::String& label) const
{
    for (int i = 0; i < m_pageButtons.size(); ++i)
    {
        juce::String text;
        m_pageButtons[i]->GetLabelText (text);
        if (text == label)
            return i;
    }
    return -1;
}

bool EffectEditorContent::IsPageButton (juce::Component* component) const
{
    for (auto* button : m_pageButtons)
        if (button == component)
            return true;
    return false;
}

//==============================================================================
juce::Array<QOREffectParam*> EffectEditorContent::WidgetsWithSequencer (juce::uint16 effectId,
                                                                        juce::uint16 paramId) const
{
    juce::Array<QOREffectParam*> widgets;
    if (m_peers->IsSequencerDialogVisible())
        widgets = m_peers->SequencerControls (effectId, paramId);
    widgets.addArray (m_widgets);
    return widgets;
}

// A widget without a block id of its own belongs to the shown block. Its target therefore changes
// with the selection.
juce::uint16 EffectEditorContent::EffectOf (const QOREffectParam& widget) const
{
    return widget.GetEffectId() != 0 ? widget.GetEffectId() : m_shownEffect;
}

QOREffectParam* EffectEditorContent::GetParamControlByParamId (juce::uint16 effectId, juce::uint16 paramId) const
{
    const auto target = effectId != 0 ? effectId : m_shownEffect;
    for (auto* widget : WidgetsWithSequencer (target, paramId))
        if (EffectOf (*widget) == target && widget->GetParameterId() == paramId)
            return widget;
    return nullptr;
}

QOREffectParam* EffectEditorContent::GetParamControlEditing() const
{
    for (auto* widget : m_widgets)
        if (widget->IsReadoutEditing())
            return widget;
    return nullptr;
}

// Moves the selection, unless a readout is being edited: then the widget with the open editor
// becomes or stays the selected one. The result tells whether the requested component got the
// selection.
bool EffectEditorContent::SetSelectedControl (juce::Component* component)
{
    bool result = true;
    if (auto* editing = GetParamControlEditing())
    {
        auto* editingComponent = dynamic_cast<juce::Component*> (editing);
        // The edited widget is already selected, so there is nothing to move and nothing to
        // repaint.
        if (editingComponent == m_selected.getComponent())
            return false;
        m_selected = editingComponent;
        result = editingComponent == component;
    }
    else
    {
        m_selected = component;
    }

    SetKeyboardFocus (m_selected.getComponent());
    repaint();
    return result;
}

// Gives a component the focus only when this does not interrupt typing in a readout or in the
// preset picker.
bool EffectEditorContent::SetKeyboardFocus (juce::Component* component)
{
    if (component == nullptr || GetParamControlEditing() != nullptr)
        return false;
    if (auto* picker = m_window.GetPresetPicker())
        if (picker->isVisible() && picker->hasKeyboardFocus (true))
            return false;
    // JUCE expects a component to be on screen when it takes the focus, so a hidden one is
    // refused.
    if (! component->isShowing())
        return false;

    component->grabKeyboardFocus();
    return true;
}

void EffectEditorContent::SetFocusOrder()
{
    // JUCE reads 0 as having no explicit order, so the count starts at 1. Widgets come first, then
    // the header controls and then the page buttons.
    int order = 1;
    for (auto* widget : m_widgets)
        if (auto* component = dynamic_cast<juce::Component*> (widget))
            component->setExplicitFocusOrder (order++);
    for (juce::Component* header : { (juce::Component*) m_xyToggle.get(), (juce::Component*) m_typesDropDown.get(),
                                     (juce::Component*) m_libraryDropDown.get() })
        if (header != nullptr)
            header->setExplicitFocusOrder (order++);
    for (auto* button : m_pageButtons)
        button->setExplicitFocusOrder (order++);

    // The first widget that is not a label becomes the selected one. On a page with only labels,
    // or with none, the selection is cleared.
    juce::Component* first = nullptr;
    for (auto* widget : m_widgets)
        if (dynamic_cast<QORLabelComponent*> (widget) == nullptr)
        {
            first = dynamic_cast<juce::Component*> (widget);
            break;
        }
    SetSelectedControl (first);
}

//==============================================================================
void EffectEditorContent::paint (juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImage (m_background, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colour (0xff24272d));

    if (m_pageShown)
        if (auto* layout = GetPageLayout(); layout != nullptr && layout->background.isValid())
            g.drawImageAt (layout->background, layout->backgroundX, layout->backgroundY);

    // The outline is drawn only for a direct child, since the bounds of a control inside another
    // component refer to that component.
    if (auto* selected = m_selected.getComponent(); selected != nullptr && selected->getParentComponent() == this)
        DrawSelectionOutline (g, selected);

    if (m_dropHighlight)
        DrawDashedOutline (g, m_dropRect, m_dropColour, 0.75f);
}

void EffectEditorContent::ScalingFactorChanged (bool applyTransform)
{
    SetDefaultBounds (getBounds());
    // A JUCE transform also applies to the children, so it is set once on the editor, and the
    // children are then told the factor.
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));
    ScalingFactorChanged_UpdateChildren (applyTransform);
}

void EffectEditorContent::ScalingFactorChanged_UpdateChildren (bool)
{
    const auto factor = GetScalingFactor();
    // Accepts null and components that cannot be scaled, because the cast then gives null. That
    // way the optional controls need no tests of their own below.
    const auto scale = [factor] (auto* child)
    {
        if (auto* scalable = dynamic_cast<QORResizableComponent*> (child))
            scalable->SetScalingFactor (factor, false);
    };
    scale (m_icon.get());
    scale (m_name.get());
    scale (m_xyToggle.get());
    scale (m_typesDropDown.get());
    scale (m_libraryDropDown.get());
    for (auto* button : m_pageButtons)
        scale (button);
    for (auto* widget : m_widgets)
        scale (dynamic_cast<juce::Component*> (widget));
    scale (m_graph.get());
    scale (m_footswitchGrid.get());
}

juce::Rectangle<int> EffectEditorContent::GetContentPosition() const
{
    juce::Rectangle<int> bounds;
    GetDefaultBounds (bounds);
    return bounds;
}

// A lost connection only disables the controls. A new connection does not enable them here; that
// is left to the ends of the sequences that follow.
void EffectEditorContent::UpdateMidiConnection (bool connected)
{
    if (! connected)
        EnableControls (false);
}

// Closes the open list and deletes the page's widgets early. The destructor calls
// RemoveParamControls again, which then finds an empty list.
void EffectEditorContent::ApplicationShuttingDown()
{
    if (m_typesDropDown != nullptr)
        m_typesDropDown->ClosePickerList();
    RemoveParamControls();
}
