/*
 * Builds the main window's content and owns its views, from the strip, grid and effect editor that
 * are shown at once to the dialogs that start hidden. Construction reads bubble and menu colours
 * from the skin, creates the views in a fixed order, registers the closable ones as overlays and
 * finally connects broadcasters to listeners by slot. After that the window's size multiplier
 * drives the layout: a resize passes it to the views and to the progress bar, whose bounds are
 * kept unscaled. Views, the sequencer and the drop-down lists hold pointers into this object, so
 * the destructor withdraws the shared ones before the members go.
 */
#include "app/Xj5ContentComponent.h"

#include "app/ContentBundlePicker.h"
#include "app/ContentEditorPeers.h"
#include "app/MainAppWindow.h"
#include "app/PreferencesViewFactory.h"
#include "app/Xj5CommandTarget.h"
#include "app/Xj5EditApplication.h"
#include "app/commands/CommandTables.h"
#include "app/imports/DesktopOpener.h"
#include "app/imports/Xj5FileCommands.h"
#include "app/menus/BlockMenus.h"
#include "app/menus/Xj5MenuBarModel.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"
#include "ui/editors/dialogs/ModifierDlgContent.h"
#include "ui/editors/dialogs/SequencerContent.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/editors/library/BlockLibNameDialog.h"
#include "ui/exchange/ExchangeWindowHost.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/frontpanel/PausedCommContent.h"
#include "ui/frontpanel/TunerContent.h"
#include "ui/librarian/RawPresetThreadDlg.h"
#include "ui/librarian/bankmanager/BankManagerListContent.h"
#include "ui/librarian/browser/BrowserChooserDlg.h"
#include "ui/librarian/dialogs/CabEasySetupDlg.h"
#include "ui/librarian/dialogs/SavePresetBundleDlg.h"
#include "ui/librarian/picker/Xj5PresetPicker.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/dropdowns/DropDownLargeList.h"

#include <cmath>

namespace
{
    constexpr juce::uint32 backgroundColour = 0xFF262626;
    // The leading 0x22 is the alpha, 34 of 255, so the bar's filled part is a faint tint over what
    // lies beneath.
    constexpr juce::uint32 progressForeground = 0x22909090;
    constexpr juce::uint32 progressBackground = 0xFF222222;
    constexpr int progressY = 623;
    constexpr int progressHeight = 20;
    // Handed to the name dialog when it is closed as an overlay and not by the user's own answer.
    constexpr int blockLibNameCancelled = 5;
    constexpr int promptPauseCommWarnModeDlg = 89; // "Communications can only be paused from ..."
    constexpr int anyPlacement = juce::BubbleComponent::above | juce::BubbleComponent::below
                                 | juce::BubbleComponent::left | juce::BubbleComponent::right;

    // A grid cell's context menu: the grid block commands, the Library menu and the insert items.
    void FillBlockMenu (juce::PopupMenu& menu, juce::ApplicationCommandManager* commands)
    {
        // With no running application the menu stays empty.
        auto* application = Xj5EditApplication::getRunning();
        if (application == nullptr)
            return;

        QORPopupMenu_Append (&menu, g_menuXj5GridContext, commands);
        // The raw pointer from the application is wrapped at once, so ownership of the submenu
        // passes on to AppendSubmenu.
        AppendSubmenu (menu, std::unique_ptr<juce::PopupMenu> (application->CreateSubMenu_BlockLibrary()), "Library");
        menu.addSeparator();
        application->CreateSubMenu_InsertEffects (&menu);
    }

    void RunCellMenuChoice (int itemId, juce::ApplicationCommandManager* commands)
    {
        // The target is looked up when the choice is made, not when the menu is built, so a choice
        // arriving after the target has gone does nothing.
        if (auto* target = Xj5CommandTarget::getInstanceWithoutCreating())
            RunBlockMenuChoice (itemId, commands, *target);
    }
} // namespace

// The progress bar takes the middle three quarters of the width: at 1000 it starts at 125 and is
// 750 wide. The default bounds are copied from the current ones, so m_progressBounds must be
// declared before m_progressDefaultBounds in the class, since members are initialised in
// declaration order.
Xj5ContentComponent::Xj5ContentComponent (MainAppWindow& window, int width, int height)
    : m_window (window)
    , m_prompts (LanguageFileMgr::getInstanceWithoutCreating())
    , m_sequencer (PresetManager::getInstance())
    , m_skin (window.GetSkinManager())
    , m_designWidth (width)
    , m_designHeight (height)
    , m_progressBounds (width / 8, progressY, width * 3 / 4, progressHeight)
    , m_progressDefaultBounds (m_progressBounds)
{
    // Holds because paint fills the whole area; a paint that left gaps would show stale pixels.
    setOpaque (true);
    InitializeBubbleMsg();
    // Runs before the views are built, so the depot already has its coloured menu items when they
    // are constructed.
    InitializeColorFiltering();
    AddContentComponents();
}

Xj5ContentComponent::~Xj5ContentComponent()
{
    // The provider captures this object, so it is withdrawn first; a drop-down list opened later
    // would otherwise call into a destroyed component.
    DropDownLargeList::SetPickerProvider ({});
    // The sequencer has a bare pointer to the progress bar, which is about to be destroyed with
    // the other members.
    if (m_sequencer != nullptr)
        m_sequencer->SetProgressBar (nullptr);

    // Must happen here, while the views still exist, because both lookups resolve slots through
    // the member pointers.
    DisconnectContentLinks ([this] (ContentSlot slot) { return BroadcasterOf (slot); },
                            [this] (ContentSlot slot) { return ListenerOf (slot); });
}

//==============================================================================
void Xj5ContentComponent::InitializeBubbleMsg()
{
    // Without a skin or its bubble section the members keep the values they already have.
    if (m_skin == nullptr)
        return;

    auto* section = Skin_FindSection (m_skin->getSkinXML(), SkinSection::PauseModeBubbleMsgSkin);
    if (section == nullptr)
        return;

    // Kept apart from the font because ShowBubble scales from this unscaled height each time.
    m_bubbleFontHeight = (float) Skin_ReadReal (*section, SkinWidgetAttribute::fontSize);
    m_bubbleFont =
        m_skin->getFontByFileName (section->getStringAttribute (SkinWidgetAttribute::font), m_bubbleFontHeight);
    m_bubbleFont.setBold (Skin_ReadInteger (*section, SkinBubbleMessage::fontBold) != 0);
    m_bubbleTextColour = juce::Colour (Skin_ReadColour (*section, SkinWidgetAttribute::fontColor));
    m_bubbleBackgroundColour = juce::Colour (Skin_ReadColour (*section, SkinAttribute::backgroundColor));
    // Used when a caller passes a negative duration.
    m_bubbleTime = Skin_ReadInteger (*section, SkinBubbleMessage::bubblePopTime);

    // Line breaks and characters the skin's typeface has no glyph for are measured and drawn with the
    // system's fallback typeface. Finding and loading it the first time scans the system's fonts and takes
    // tens of milliseconds: done here at start, not under the first bubble inside a heartbeat tick.
    juce::Font (juce::Font::getFallbackFontName(), juce::Font::getFallbackFontStyle(), m_bubbleFontHeight)
        .getTypefacePtr();
}

void Xj5ContentComponent::InitializeColorFiltering()
{
    auto* depot = Xj5ImageDepot::getInstanceWithoutCreating();
    if (m_skin == nullptr || depot == nullptr)
        return;

    auto* section = Skin_FindSection (m_skin->getSkinXML(), SkinSection::ColorFilterMenu);
    if (section == nullptr)
        return;

    depot->coloredMenuItemWidth = Skin_ReadInteger (*section, SkinAttribute::width);
    depot->coloredMenuItemHeight = Skin_ReadInteger (*section, SkinAttribute::height);
    for (auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
    {
        // Owned locally until it is complete, then released into the depot's list. Items are
        // appended, so running this method a second time would list each colour twice.
        auto item = std::make_unique<ColoredMenuItem> (widget->getStringAttribute (SkinAttribute::name),
                                                       Skin_ReadColour (*widget, SkinColorFilter::color));
        const auto size = (float) Skin_ReadReal (*widget, SkinWidgetAttribute::fontSize);
        item->SetFont (m_skin->getFontByFileName (widget->getStringAttribute (SkinWidgetAttribute::font), size), size,
                       Skin_ReadColour (*widget, SkinWidgetAttribute::fontColor));
        depot->coloredMenuItems.add (item.release());
    }
}

// Creates the views in dependency order. JUCE puts later children in front of earlier ones, so the
// order of the AddView calls also decides which view covers which.
void Xj5ContentComponent::AddContentComponents()
{
    // Added first and so behind the views that follow; ShowBubble makes it always-on-top before it
    // appears.
    addChildComponent (m_bubble);

    // The strip drives the bundle dialog from its start, so that dialog exists first.
    auto bundleSave = std::make_unique<SavePresetBundleDlg> (m_skin);
    // Kept as a pointer to the concrete type for StripWorld, while m_bundleSave owns the dialog.
    m_bundleDialog = bundleSave.get();
    m_bundleSave = std::move (bundleSave);

    // Creation order and treatment of each view.
    m_bundlePicker = std::make_unique<ContentBundlePicker> ([this] { return m_picker.get(); });
    // StripWorld reads m_bundleDialog, so it is called only once that is set. The bundle picker
    // gets the preset picker through a function because m_picker is created much later and is
    // still null here.
    auto stripWorld = StripWorld();
    stripWorld.bundlePicker = m_bundlePicker.get();
    auto strip = std::make_unique<ControlUnitContent> (m_window, m_skin, stripWorld);
    // Stays valid after the move below, since moving the owner does not move the object. It keeps
    // the concrete type at hand for SetParameterLabels.
    auto& stripContent = *strip;
    m_strip = std::move (strip);
    AddView (*m_strip, Treatment::shown);
    // The menu is filled and its choice run through callbacks, which fetch the command manager
    // from the window at that moment.
    m_grid = std::make_unique<GridUnitContent> (
        m_window, GridUnitContent::ProgramServices (
                      m_skin, [this] (juce::PopupMenu& menu) { FillBlockMenu (menu, m_window.GetCommandManager()); },
                      [this] (int itemId) { RunCellMenuChoice (itemId, m_window.GetCommandManager()); }));
    AddView (*m_grid, Treatment::shown);
    auto effectEditor = std::make_unique<EffectEditorContent> (m_window, m_skin);
    effectEditor->SetPeers (std::make_unique<ContentEditorPeers> (*this));
    // The strip's parameter export names parameters as the editor's pages do.
    stripContent.SetParameterLabels (effectEditor->Labels());
    // The concrete type is needed up to here, for the peers and the labels, so the move into the
    // member comes last.
    m_effectEditor = std::move (effectEditor);
    AddView (*m_effectEditor, Treatment::shown);
    m_preferences = MakePreferencesView (m_window);
    AddView (*m_preferences, Treatment::placed);
    m_tuner = std::make_unique<TunerContent> (m_skin, QORMidiProcessing::getInstance());
    AddView (*m_tuner, Treatment::placed);
    m_blockLibName = std::make_unique<BlockLibNameDialog> (m_skin);
    AddView (*m_blockLibName, Treatment::placed);
    // This dialog and the folder scan are created before the bank manager, which receives bare
    // pointers to both, but are added after it and therefore lie in front of it. All three are
    // members, and the locals are moved, not copied, so the pointers stay good.
    auto cabEasySetup = std::make_unique<CabEasySetupDlg> (m_skin);
    auto folderScan =
        std::make_unique<BrowserChooserDlg> (m_skin, Xj5GlobalConfiguration::getInstanceWithoutCreating());
    auto bankServices = BankManagerListContent::ProgramServices (m_skin, g_menuBrowserPreset, g_menuBrowserCab);
    // Taken while the local still owns the dialog; after the move below the local would be null.
    bankServices.scanDialog = folderScan.get();
    bankServices.applicationHotkeys = g_hotkeysQOR;
    bankServices.reveal = [] (const juce::File& file) { DesktopOpener::RevealOrTell (file); };
    bankServices.easySetup = cabEasySetup.get();
    m_bankManager = std::make_unique<BankManagerListContent> (m_window, bankServices);
    AddView (*m_bankManager, Treatment::placed);
    m_folderScan = std::move (folderScan);
    AddView (*m_folderScan, Treatment::hidden);
    m_pausedOverlay = std::make_unique<PausedCommContent> (m_skin);
    AddView (*m_pausedOverlay, Treatment::placed);
    m_pausedOverlay->SetApplicationCommandManager (m_window.GetCommandManager());
    m_sequencerDialog = std::make_unique<SequencerContent> (m_window, m_skin, QORMidiProcessing::getInstance(),
                                                            ParamControlUtilities::SOURCES::Program());
    AddView (*m_sequencerDialog, Treatment::placed);
    m_cabEasySetup = std::move (cabEasySetup);
    AddView (*m_cabEasySetup, Treatment::hidden);
    AddView (*m_bundleSave, Treatment::hidden);
    m_rawTransfer = std::make_unique<RawPresetThreadDlg> (m_skin);
    AddView (*m_rawTransfer, Treatment::hidden);
    // A window of its own on the desktop, never a child of the content.
    m_exchangeWindow = ExchangeWindowHost::CreateForProgram (m_skin, m_sequencer);
    m_modifierDialog = std::make_unique<ModifierDlgContent> (m_window, m_skin, QORMidiProcessing::getInstance(),
                                                             m_sequencer, ParamControlUtilities::SOURCES::Program());
    AddView (*m_modifierDialog, Treatment::placed);
    // The last view to be added, so it opens in front of the other dialogs.
    m_picker = std::make_unique<Xj5PresetPicker> (m_skin, Xj5ControlManager::getInstanceWithoutCreating(),
                                                  Xj5GlobalConfiguration::getInstanceWithoutCreating(),
                                                  Xj5ImageDepot::getInstanceWithoutCreating(), m_sequencer);
    AddView (*m_picker, Treatment::placed);
    // Long drop-down lists open in the same picker.
    DropDownLargeList::SetPickerProvider ([this]() -> PresetListPicker* { return m_picker.get(); });

    // Comes after the last view is made, because the overlay list takes the pointers as they are
    // now.
    RegisterOverlays();

    m_progressBar = std::make_unique<QORProgressBar>();
    m_progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (progressForeground));
    m_progressBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colour (progressBackground));
    // Sets the first bounds from the unscaled ones; later changes come through resized or the
    // ProgressBar methods.
    ProgressBar_ScaleBounds();
    addChildComponent (*m_progressBar);
    // Lent, not given: the component keeps ownership, and the destructor takes the pointer back.
    if (m_sequencer != nullptr)
        m_sequencer->SetProgressBar (m_progressBar.get());

    // Left to the end because a slot whose view does not exist yet resolves to null and could not
    // be linked.
    ConnectContentLinks ([this] (ContentSlot slot) { return BroadcasterOf (slot); },
                         [this] (ContentSlot slot) { return ListenerOf (slot); });
}

CONTROL_UNIT_WORLD Xj5ContentComponent::StripWorld() const
{
    // Starts from the program's standard services and replaces those that depend on this window's
    // menus, dialog and menu bar.
    auto world = CONTROL_UNIT_WORLD::Program();
    world.menus = { g_menuTempoToUseContext, g_menuSceneContext, g_menuSnapshotContext };
    world.bundleDialog = m_bundleDialog;
    world.importPresetFile = [] (const juce::File& file)
    { Xj5FileCommands (Xj5FileCommands::ProgramWorld()).ImportPresetFile (file, true); };

    // Shared ownership lets the model live on in the returned world after this method ends.
    auto model = std::make_shared<Xj5MenuBarModel>();
    // Captures a bare pointer, so the callback does not keep the model alive: whoever holds
    // updateMenu must also hold menuBar.model. The pointer survives the later move, which
    // transfers ownership without moving the model.
    world.menuBar.updateMenu = [bar = model.get()] (int menu)
    {
        // A negative number stands for the whole menu bar, so a caller can refresh it without
        // knowing which menu changed.
        if (menu < 0)
            bar->UpdateAllMenus();
        else
            bar->UpdateMenu (menu);
    };
    Xj5MenuBarModel::GetMenuComponentBounds (world.menuBar.bounds);
    // A skin without a menu-bar record: the free part of the strip's top row.
    if (world.menuBar.bounds.isEmpty())
        world.menuBar.bounds = { 400, 6, 450, 24 };
    world.menuBar.model = std::move (model);
    return world;
}

// Three treatments: shown views get their default bounds and appear at once, placed views get
// their content position but stay invisible, and hidden views are added without any bounds being
// set here.
void Xj5ContentComponent::AddView (ShellView& view, Treatment treatment)
{
    if (treatment == Treatment::shown)
    {
        juce::Rectangle<int> bounds;
        view.GetDefaultBounds (bounds);
        view.setBounds (bounds);
        addAndMakeVisible (view);
        return;
    }

    // A hidden view skips this step and goes straight to being an invisible child.
    if (treatment == Treatment::placed)
        view.setBounds (view.GetContentPosition());

    addChildComponent (view);
}

// Pairs each closable view with its own way of closing, since the dialogs have different hide
// methods and arguments. The paused overlay is not registered, so closing the visible dialogs
// leaves it up; neither are the strip, grid and effect editor, which are not dialogs.
void Xj5ContentComponent::RegisterOverlays()
{
    m_overlays.Add (m_picker.get(), [this] { m_picker->HidePickerList(); });
    m_overlays.Add (m_modifierDialog.get(), [this] { m_modifierDialog->HideModifierDlg(); });
    m_overlays.Add (m_preferences.get(), [this] { m_preferences->HidePreferences(); });
    m_overlays.Add (m_tuner.get(), [this] { m_tuner->HideTuner(); });
    // Closing from outside counts as cancelling.
    m_overlays.Add (m_blockLibName.get(), [this] { m_blockLibName->HideDialog (blockLibNameCancelled); });
    m_overlays.Add (m_bankManager.get(), [this] { m_bankManager->HideDlg(); });
    m_overlays.Add (m_sequencerDialog.get(), [this] { m_sequencerDialog->HideDlg(); });
    m_overlays.Add (m_folderScan.get(), [this] { m_folderScan->HideDlg (true); });
    m_overlays.Add (m_cabEasySetup.get(), [this] { m_cabEasySetup->HideDlg (false); });
    m_overlays.Add (m_bundleSave.get(), [this] { m_bundleSave->HideDlg (false); });
    m_overlays.Add (m_rawTransfer.get(), [this] { m_rawTransfer->HideDlg(); });
}

// Returns null both for a view that has not been created and for the slots that are not views.
ShellView* Xj5ContentComponent::ViewOf (ContentSlot slot) const
{
    switch (slot)
    {
        case ContentSlot::strip: return m_strip.get();
        case ContentSlot::gridEditor: return m_grid.get();
        case ContentSlot::effectEditor: return m_effectEditor.get();
        case ContentSlot::presetPicker: return m_picker.get();
        case ContentSlot::modifierDialog: return m_modifierDialog.get();
        case ContentSlot::preferences: return m_preferences.get();
        case ContentSlot::tuner: return m_tuner.get();
        case ContentSlot::blockLibName: return m_blockLibName.get();
        case ContentSlot::bankManager: return m_bankManager.get();
        case ContentSlot::pausedOverlay: return m_pausedOverlay.get();
        case ContentSlot::sequencerDialog: return m_sequencerDialog.get();
        case ContentSlot::folderScan: return m_folderScan.get();
        case ContentSlot::cabEasySetup: return m_cabEasySetup.get();
        case ContentSlot::bundleSave: return m_bundleSave.get();
        case ContentSlot::rawTransfer: return m_rawTransfer.get();
        case ContentSlot::exchangeWindow: return m_exchangeWindow.get();
        // Named one by one, with no default label, so a compiler that checks enum switches can
        // point out a newly added slot.
        case ContentSlot::mainWindow:
        case ContentSlot::sequencer:
        case ContentSlot::commandTarget: break;
    }

    return nullptr;
}

juce::ChangeBroadcaster* Xj5ContentComponent::BroadcasterOf (ContentSlot slot) const
{
    // The window and the sequencer are broadcasters without being views, so they are resolved
    // before the view lookup. The command target's slot falls through to ViewOf and gives null,
    // because it takes part only as a listener.
    if (slot == ContentSlot::mainWindow)
        return &m_window;
    if (slot == ContentSlot::sequencer)
        return m_sequencer;

    return ViewOf (slot);
}

juce::ChangeListener* Xj5ContentComponent::ListenerOf (ContentSlot slot) const
{
    // Looked up at each call, so the result is null once the target no longer exists. The main
    // window and sequencer slots give null here, as they have no listener side.
    if (slot == ContentSlot::commandTarget)
        return Xj5CommandTarget::getInstanceWithoutCreating();

    return ViewOf (slot);
}

PresetPickerView* Xj5ContentComponent::GetPresetPickerProvider() const
{
    return m_picker.get();
}

//==============================================================================
void Xj5ContentComponent::DisplayBubbleMessage (const juce::String& text, int milliseconds)
{
    // Points at a single pixel on the top edge, halfway across, and lets JUCE choose the side with
    // room for the bubble.
    ShowBubble (text, milliseconds, { getX() + getWidth() / 2, 0, 1, 1 }, anyPlacement);
}

void Xj5ContentComponent::DisplayBubbleMessageOverGrid (const juce::String& text, int milliseconds)
{
    // With the grid missing or hidden there is nothing to point at, so the message falls back to
    // the window's top edge.
    if (m_grid == nullptr || ! m_grid->isVisible())
    {
        DisplayBubbleMessage (text, milliseconds);
        return;
    }

    // A little inside the grid's top edge, so that the arrow too stays on the grid.
    const auto grid = m_grid->getBoundsInParent();
    // Restricting the placement to below makes the bubble hang into the grid: with a grid top of
    // 100, the arrow points at 108 and the text sits under it.
    ShowBubble (text, milliseconds, { grid.getCentreX(), grid.getY() + 8, 1, 1 }, juce::BubbleComponent::below);
}

void Xj5ContentComponent::ShowBubble (const juce::String& text,
                                      int milliseconds,
                                      juce::Rectangle<int> pointTo,
                                      int placements)
{
    // Negative means the skin's own duration. Zero is passed on unchanged, and JUCE then sets no
    // time limit.
    const int time = milliseconds < 0 ? m_bubbleTime : milliseconds;

    auto font = m_bubbleFont;
    // Works on a copy and from the unscaled height: 14 at a multiplier of 1.5 gives 21 every time.
    // Scaling m_bubbleFont itself would make the text grow with each message.
    font.setHeight (m_bubbleFontHeight * (float) m_window.GetCurrentSizeMultiplier());

    juce::AttributedString message;
    message.append (text, font, m_bubbleTextColour);

    m_bubble.setAlwaysOnTop (true);
    m_bubble.setColour (juce::BubbleComponent::backgroundColourId, m_bubbleBackgroundColour);
    m_bubble.setAllowedPlacement (placements);
    // The two flags let a mouse click dismiss the bubble and keep it from deleting itself, which
    // matters because it is a member and not a heap object.
    m_bubble.showAt (pointTo, message, time, true, false);
}

void Xj5ContentComponent::DisplayPauseCommWarning()
{
    juce::String text;
    // Without a language manager the text stays empty and the bubble is still requested.
    if (m_prompts != nullptr)
        m_prompts->GetPromptString (promptPauseCommWarnModeDlg, text);

    DisplayBubbleMessage (text, -1);
}

void Xj5ContentComponent::CloseVisibleModeDialog()
{
    // The registered overlays are closed through the functions given in RegisterOverlays.
    m_overlays.CloseVisibleModeDialogs();

    // The exchange window is a desktop window outside the overlay list, so it needs its own step
    // and takes the same path as its close button.
    if (m_exchangeWindow != nullptr && m_exchangeWindow->isVisible())
        m_exchangeWindow->CloseAsByButton();
}

//==============================================================================
void Xj5ContentComponent::ProgressBar_SetFullScaleBounds (const juce::Rectangle<int>& bounds)
{
    // Stores design-size bounds and derives the real ones from them, so a later resize can
    // recompute the position without accumulating rounding errors.
    m_progressBounds = bounds;
    ProgressBar_ScaleBounds();
}

void Xj5ContentComponent::ProgressBar_ScaleBounds()
{
    // The bounds may be set before the bar exists; they are kept and applied once it has been
    // created.
    if (m_progressBar == nullptr)
        return;

    juce::Rectangle<int> scaled;
    QORResizableComponent::ScaleBounds (m_progressBounds, m_window.GetCurrentSizeMultiplier(), scaled);
    m_progressBar->setBounds (scaled);
}

void Xj5ContentComponent::ProgressBar_MoveToDefault()
{
    ProgressBar_SetFullScaleBounds (m_progressDefaultBounds);
}

void Xj5ContentComponent::ProgressBar_CenterWithinBounds (const juce::Rectangle<int>& area)
{
    // Measures from the default bounds, not the current ones, so a bar shrunk for one area does
    // not stay small for the next.
    ProgressBar_SetFullScaleBounds (CenterWithinBounds (area, m_progressDefaultBounds));
}

// Centres vertically only and keeps the area's left edge. An area 400 by 40 at y 600 with a
// default of 750 by 20 gives width 400, height 20 and an offset of 20 - 10 = 10, so y is 610.
// Neither side can exceed the area.
juce::Rectangle<int> Xj5ContentComponent::CenterWithinBounds (const juce::Rectangle<int>& area,
                                                              const juce::Rectangle<int>& defaultBounds)
{
    const int width = juce::jmin (area.getWidth(), defaultBounds.getWidth());
    const int height = juce::jmin (area.getHeight(), defaultBounds.getHeight());
    // Dividing by 2.0 keeps the half pixel until the rounding: heights 25 and 20 give 12.5 - 10 =
    // 2.5, which lround turns into 3.
    const int offset = juce::jmax (0, (int) std::lround (area.getHeight() / 2.0 - height / 2.0));
    return { area.getX(), area.getY() + offset, width, height };
}

//==============================================================================
void Xj5ContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void Xj5ContentComponent::resized()
{
    // The multiplier comes from the window and not from this component's own size, so the window
    // must have updated it before the resize arrives.
    const double factor = m_window.GetCurrentSizeMultiplier();
    // Scaled before the views, so that they lay themselves out against the new look-and-feel
    // sizes.
    m_window.ScaleLookAndFeel (factor);

    // The null check lets a resize arrive while the views are still being created. A new child
    // view has to be added to this list, or it keeps its old scale; the exchange window is absent
    // because it is not a child.
    for (auto* view : std::initializer_list<ShellView*> {
             m_strip.get(), m_grid.get(), m_effectEditor.get(), m_picker.get(), m_modifierDialog.get(),
             m_preferences.get(), m_tuner.get(), m_blockLibName.get(), m_bankManager.get(), m_pausedOverlay.get(),
             m_sequencerDialog.get(), m_folderScan.get(), m_cabEasySetup.get(), m_bundleSave.get(),
             m_rawTransfer.get() })
        if (view != nullptr)
            view->SetScalingFactor (factor, true);

    // The progress bar is not a ShellView, so it is rescaled separately from its stored bounds.
    ProgressBar_ScaleBounds();
}
