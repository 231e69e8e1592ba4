/*
 * Builds the front panel from its skin section, shows the device's current preset on it and sends
 * clicks and typed values back. Device news arrives as sequencer change codes in
 * changeListenerCallback, and HandleSequencerCode decides from the code which controls to enable
 * and which readouts to refill. User input goes the other way, through buttonClicked,
 * HandleReadoutEdit and the popup menus, to the sequencer or to the window as a numbered command.
 * The skin may leave out widgets and the world may lack a sequencer, so code here tests such
 * pointers before use. LEDs switched off through UpdateLED go dark only when ProcessLoop is called
 * later.
 */
#include "ControlUnitContent.h"

#include "ControlUnitMenus.h"
#include "FrontPanelPrompts.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/protocol/QORMillisecondClock.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinControlUnitWidget;
    using namespace SkinReading;

    // cmdChangeScene and cmdChangePreset are each the first of eight numbers: button i uses base +
    // i, so 1109 to 1116 and 2401 to 2408 belong to the buttons and must not be given to other
    // commands.
    enum COMMAND : int
    {
        cmdSaveSnapshot = 1000,
        cmdImportPreset = 1001,
        cmdRenamePreset = 1108,
        cmdChangeScene = 1109,
        cmdShowPresetList = 1117,
        cmdSavePreset = 1118,
        cmdGoToPreset = 1122,
        cmdNextBank = 1123,
        cmdPreviousBank = 1124,
        cmdTuner = 1301,
        cmdLoadSnapshot = 2003,
        cmdAbout = 2301,
        cmdChangePreset = 2401,
    };

    // The two ids must differ: JUCE groups sibling buttons by this number, and with one shared id
    // lighting a preset button would put out the scene button.
    constexpr int sceneRadioGroup = 1, presetRadioGroup = 6;
    constexpr int arrowGlyph = 214;
    constexpr int promptPresetSaved = 40;

    constexpr const char* sceneNames[] = { W::sceneButton1, W::sceneButton2, W::sceneButton3, W::sceneButton4,
                                           W::sceneButton5, W::sceneButton6, W::sceneButton7, W::sceneButton8 };
    constexpr const char* presetNames[] = { W::presetButton1, W::presetButton2, W::presetButton3, W::presetButton4,
                                            W::presetButton5, W::presetButton6, W::presetButton7, W::presetButton8 };

    // The 95 characters from space (32) to tilde (126), used as the list of what may be typed into
    // the preset name. The loop ends because '~' is below the largest value of a char.
    const juce::String printableAscii = []
    {
        juce::String text;
        for (char c = ' '; c <= '~'; ++c)
            text << juce::String::charToString (c);
        return text;
    }();
} // namespace

// Gathers the running program's shared objects. The bundle dialog, the menu bar and the preset
// import callback are not set here; the code that uses them treats each as optional, so the caller
// adds what it has.
CONTROL_UNIT_WORLD CONTROL_UNIT_WORLD::Program()
{
    CONTROL_UNIT_WORLD world;
    world.sequencer = PresetManager::getInstance();
    world.engine = QORMidiProcessing::getInstance();
    world.settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    world.snapshots = SnapshotManager::getInstanceWithoutCreating();
    world.effects = Xj5EffectManager::getInstanceWithoutCreating();
    world.clock = &QORMillisecondClock::system();
    return world;
}

ControlUnitContent::ControlUnitContent (ShellWindow& window, SkinManager* skin, CONTROL_UNIT_WORLD world)
    : m_window (window)
    , m_world (std::move (world))
{
    // The LED and tap tempo code calls the clock without a null test, so a world passed without
    // one gets the system clock here, before anything can ask for the time.
    if (m_world.clock == nullptr)
        m_world.clock = &QORMillisecondClock::system();

    // Opaque tells JUCE not to draw what lies behind, so paint has to cover the whole bounds
    // itself.
    setOpaque (true);
    InitializeSkinComponents (skin);
    InitializeMenus();

    // This has to follow InitializeSkinComponents, which replaces the default width and height
    // with those of the background image.
    SetDefaultBounds (0, 0, m_defaultWidth, m_defaultHeight);
    setBounds (0, 0, m_defaultWidth, m_defaultHeight);
    if (m_editLed != nullptr)
        m_editLed->setEnabled (false);
    // Added without being made visible: the bubble appears only once DisplayBubbleMessage calls
    // showAt.
    addChildComponent (m_bubble);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    if (m_world.bundleDialog != nullptr)
        m_world.bundleDialog->GetBroadcaster().addChangeListener (this);

    // The program starts without a device: drawn in that look from the first frame, the controls need no
    // second drawing on the first tick (an X server stall of several milliseconds).
    UpdateMidiConnection (false);
}

// The listeners are taken off while the widgets still exist, so no broadcaster is left with a
// pointer to this object. The bundle dialog is not owned through a widget here and may live on,
// which makes its removal the important one; it mirrors the registration in the constructor.
ControlUnitContent::~ControlUnitContent()
{
    if (m_world.bundleDialog != nullptr)
        m_world.bundleDialog->GetBroadcaster().removeChangeListener (this);
    for (auto& readout : { m_tempoField.get(), m_bankNumber.get(), m_presetName.get() })
        if (readout != nullptr)
            readout->removeChangeListener (this);
    if (m_sceneArrow != nullptr)
        m_sceneArrow->removeChangeListener (this);
}

juce::Rectangle<int> ControlUnitContent::GetContentPosition() const
{
    return { 0, 0, m_defaultWidth, m_defaultHeight };
}

//==============================================================================
void ControlUnitContent::InitializeSkinComponents (SkinManager* skin)
{
    auto* section = Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, SkinSection::ControlUnitSkin);
    // Without the section the panel stays empty: no widgets are made, the default size keeps its
    // declared values and paint fills the area with black.
    if (section == nullptr)
        return;

    m_background = Image (skin, *section, SkinViewAttribute::background);
    if (m_background.isValid())
    {
        m_defaultWidth = m_background.getWidth();
        m_defaultHeight = m_background.getHeight();
    }

    // Command 0 stands for a button without a tooltip of its own. The command is used here for the
    // tooltip alone; what a click does is decided in buttonClicked.
    const auto button = [&] (const juce::XmlElement& e, std::unique_ptr<QORDrawableButton>& target, int command)
    {
        target = CreateQorDrawableButton (skin, &e, e.getStringAttribute (SkinAttribute::name), this, false);
        if (target != nullptr && command != 0)
            UpdateToolTip (target.get(), command);
    };
    const auto readout = [&] (const juce::XmlElement& e, std::unique_ptr<BrekvoxReadout>& target)
    {
        target = CreateReadOut (skin, &e, e.getStringAttribute (SkinAttribute::name), this);
        return target.get();
    };
    // Accepts a null field, and a field that has no text editor, so callers need not test for
    // either.
    const auto limitEditor = [] (BrekvoxReadout* field, int length, const juce::String& allowed)
    {
        if (auto* editor = field != nullptr ? field->GetTextEditor() : nullptr)
            editor->setInputRestrictions (length, allowed);
    };

    // Widgets are matched by name, so their order in the skin does not matter. If a name occurs
    // twice, the later element replaces the widget made for the earlier one; a name that matches
    // nothing falls through to the numbered buttons at the end and is ignored.
    for (auto* e : section->getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = e->getStringAttribute (SkinAttribute::name);

        if (name == W::logoButton)
            button (*e, m_logoButton, cmdAbout);
        else if (name == W::midiInLed)
            m_midiInLed = CreateSkinLED (skin, e, name);
        else if (name == W::midiOutLed)
            m_midiOutLed = CreateSkinLED (skin, e, name);
        else if (name == W::editLed)
            m_editLed = CreateSkinLED (skin, e, name);
        else if (name == W::tempoLed)
            m_tempoLed = CreateSkinLED (skin, e, name);
        else if (name == W::tunerButton)
            button (*e, m_tunerButton, cmdTuner);
        else if (name == W::tempoButton)
            button (*e, m_tempoButton, 0);
        else if (name == W::tempoField)
        {
            if (auto* field = readout (*e, m_tempoField))
            {
                field->setEditable (true);
                field->ValidateNumericEntry (true, false, false, true, (float) TapTempo::minimumBpm,
                                             (float) TapTempo::maximumBpm);
                field->allowMouseWheel (true);
                // Three digits at most and no sign or point, so 999 is the largest entry;
                // HandleReadoutEdit still passes the number through ClampBpm.
                limitEditor (field, 3, "0123456789");
            }
        }
        else if (name == W::tempoDropDown)
            button (*e, m_tempoDropDown, 0);
        else if (name == W::cpuField)
        {
            if (auto* field = readout (*e, m_cpuField))
            {
                field->setEditable (false);
                field->SetUnits ("%");
            }
        }
        else if (name == W::cpuMeter)
        {
            m_cpuMeter = CreateMeter (skin, e, name);
            if (m_cpuMeter != nullptr)
            {
                m_cpuMeter->SetUpdateInterval (666);
                m_cpuMeter->SetTimerOff (true);
                m_cpuMeter->SetDecayFactor (0.0);
                m_cpuMeter->SetScale (1);
            }
        }
        else if (name == W::importButton)
            button (*e, m_importButton, cmdImportPreset);
        else if (name == W::bankButton)
        {
            button (*e, m_bankButton, cmdShowPresetList);
            // The click comes on press instead of on release, so the preset list opens as soon as
            // the button goes down.
            if (m_bankButton != nullptr)
                m_bankButton->setTriggeredOnMouseDown (true);
        }
        else if (name == W::bankUpButton)
            button (*e, m_bankUpButton, cmdNextBank);
        else if (name == W::bankDownButton)
            button (*e, m_bankDownButton, cmdPreviousBank);
        else if (name == W::bankNumber)
        {
            if (auto* field = readout (*e, m_bankNumber))
            {
                field->setEditable (true);
                field->allowMouseWheel (true);
                // Signs and separators are let through because XJ5::GetFormattedPresetNumber, not
                // the editor, decides whether the text names a preset. At most four characters
                // fit.
                limitEditor (field, 4, "0123456789-*+/,.;:");
                UpdateToolTip (field, cmdGoToPreset);
            }
        }
        else if (name == W::presetName)
        {
            if (auto* field = readout (*e, m_presetName))
            {
                field->setEditable (true);
                limitEditor (field, 31, printableAscii);
                UpdateToolTip (field, cmdRenamePreset);
            }
        }
        else if (name == W::presetSource)
            m_presetSource = CreateLabel (skin, e, name);
        else if (name == W::presetAmps)
            m_presetAmps = CreateLabel (skin, e, name);
        else if (name == W::editLabel || name == W::sceneLabel || name == W::presetLabel)
        {
            // The three captions are set up alike, so only the member that receives the readout
            // differs. It has to be a reference, as the new readout is stored through it.
            auto& target = name == W::editLabel ? m_editLabel : name == W::sceneLabel ? m_sceneLabel : m_presetLabel;
            if (auto* field = readout (*e, target))
                field->setEditable (false);
        }
        else if (name == W::sceneArrow)
        {
            m_sceneArrow = CreateLabel (skin, e, name);
            if (m_sceneArrow != nullptr)
            {
                // The arrow is a label showing a single character, not a button. It therefore
                // reports through the change listener added below, and changeListenerCallback
                // opens the scene menu for it.
                m_sceneArrow->setText (juce::String::charToString ((juce::juce_wchar) arrowGlyph),
                                       juce::dontSendNotification);
                m_sceneArrow->setAlwaysOnTop (true);
                m_sceneArrow->AllowBroadcoast (true);
                m_sceneArrow->addChangeListener (this);
            }
        }
        else if (name == W::saveButton)
            button (*e, m_saveButton, cmdSavePreset);
        else if (name == W::saveMenuButton)
            button (*e, m_saveMenuButton, 0);
        else if (name == W::snapshotButton)
        {
            button (*e, m_snapshotButton, cmdSaveSnapshot);
            // Adds mouseDown of this panel as a second receiver of the button's mouse events,
            // which is how a right click on it opens the snapshot menu. The button's normal click
            // handling is unaffected.
            if (m_snapshotButton != nullptr)
                m_snapshotButton->addMouseListener (this, false);
        }
        else if (name == W::snapshotBubble)
        {
            // This element and the drop target below make no widget. They only leave fonts,
            // colours and a time in members, read later by DisplayBubbleMessage and paint.
            const auto size = Real (*e, SkinWidgetAttribute::fontSize);
            m_bubbleFont = skin->getFontByFileName (Text (*e, SkinWidgetAttribute::font), size);
            m_bubbleFont.setBold (Integer (*e, SkinControlUnitAttribute::fontBold) != 0);
            m_bubbleTextColour = Colour (*e, SkinWidgetAttribute::fontColor);
            m_bubbleBackgroundColour = Colour (*e, SkinAttribute::backgroundColor);
            m_bubbleTime = Integer (*e, SkinControlUnitAttribute::bubblePopTime);
        }
        else if (name == W::fileDropTarget)
            m_dropOutlineColour = Colour (*e, SkinControlUnitAttribute::color);
        else
        {
            // The position in the name table is the button's number, counted from 0: the third
            // scene name fills m_sceneButtons[2] and takes the tooltip of command 1111.
            for (int i = 0; i < 8; ++i)
            {
                if (name == sceneNames[i])
                    m_sceneButtons[(size_t) i] =
                        CreateNumberedGroupButton (skin, *e, sceneRadioGroup, cmdChangeScene + i);
                else if (name == presetNames[i])
                    m_presetButtons[(size_t) i] =
                        CreateNumberedGroupButton (skin, *e, presetRadioGroup, cmdChangePreset + i);
            }
        }
    }

    // Children are added after the loop, in the order of Widgets() and not of the skin, so that
    // list also settles which widget lies above another. The arrow is the exception, being marked
    // as on top.
    for (auto* widget : Widgets())
        addAndMakeVisible (widget);
}

std::unique_ptr<QORDrawableButton> ControlUnitContent::CreateNumberedGroupButton (SkinManager* skin,
                                                                                  const juce::XmlElement& element,
                                                                                  int radioGroup,
                                                                                  int command)
{
    auto result =
        CreateQorDrawableButton (skin, &element, element.getStringAttribute (SkinAttribute::name), this, false);
    if (result == nullptr)
        return result;

    // With the toggle and the radio group together, a click lights the button and JUCE puts out
    // its siblings of the same group. The group is set without notification, so setting up causes
    // no click reports.
    result->setClickingTogglesState (true);
    result->setRadioGroupId (radioGroup, juce::dontSendNotification);
    // Keeps JUCE's DrawableButton from painting its own background colour behind a lit button.
    result->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // Needed for the context menu of the scene buttons. Preset buttons get the listener too, but
    // mouseDown does not react to them.
    result->addMouseListener (this, false);
    UpdateToolTip (result.get(), command);
    return result;
}

void ControlUnitContent::UpdateToolTip (juce::SettableTooltipClient* client, int command)
{
    // An empty text leaves the tooltip as it was instead of clearing it.
    if (const auto text = m_window.GetToolTipString (command); text.isNotEmpty())
        client->setTooltip (text);
}

// Lists the widgets the skin actually supplied. Nulls are removed at the end, so callers may use
// the pointers without a test. A new widget member has to be added here, or it is neither shown
// nor told about a new scaling factor.
std::vector<juce::Component*> ControlUnitContent::Widgets() const
{
    std::vector<juce::Component*> widgets { m_logoButton.get(),     m_midiInLed.get(),     m_midiOutLed.get(),
                                            m_editLed.get(),        m_tempoLed.get(),      m_tunerButton.get(),
                                            m_tempoButton.get(),    m_tempoField.get(),    m_tempoDropDown.get(),
                                            m_cpuField.get(),       m_cpuMeter.get(),      m_importButton.get(),
                                            m_bankButton.get(),     m_bankUpButton.get(),  m_bankDownButton.get(),
                                            m_bankNumber.get(),     m_presetName.get(),    m_presetSource.get(),
                                            m_presetAmps.get(),     m_editLabel.get(),     m_sceneLabel.get(),
                                            m_presetLabel.get(),    m_sceneArrow.get(),    m_saveButton.get(),
                                            m_saveMenuButton.get(), m_snapshotButton.get() };
    for (const auto& b : m_sceneButtons)
        widgets.push_back (b.get());
    for (const auto& b : m_presetButtons)
        widgets.push_back (b.get());
    widgets.erase (std::remove (widgets.begin(), widgets.end(), nullptr), widgets.end());
    return widgets;
}

void ControlUnitContent::InitializeMenus()
{
    if (m_world.menuBar.model == nullptr)
        return;

    // The model is filled before the bar is built on it. MenuBarComponent keeps a plain pointer to
    // the model, so the model held in m_world has to outlive the bar.
    UpdateMenu (-1);
    m_menuBar = std::make_unique<juce::MenuBarComponent> (m_world.menuBar.model.get());
    m_menuBar->setBounds (m_world.menuBar.bounds);
    addAndMakeVisible (*m_menuBar);
}

void ControlUnitContent::UpdateMenu (int menu)
{
    if (m_world.menuBar.updateMenu)
        m_world.menuBar.updateMenu (menu);
}

//==============================================================================
void ControlUnitContent::UpdateLED (bool on, QORLedComponent* led, LED_OFF_REQUEST& request)
{
    if (led == nullptr)
        return;

    // Switching on acts at once and cancels a waiting switch-off. Switching off only notes the
    // time and leaves the rest to ProcessLoop, so that even a very short signal stays visible.
    if (on)
    {
        led->setEnabled (true);
        request.pending = false;
    }
    else if (led->isEnabled() && ! request.pending)
    {
        // A repeated request does not restart the wait: if off is asked for at 1000 ms and again
        // at 1010 ms, the hold is still measured from 1000.
        request.pending = true;
        request.requestedAt = m_world.clock->getMillisecondCounter();
    }
}

void ControlUnitContent::SetEditLED (bool on)
{
    // The edit LED shows a state and not a passing signal, so it switches at once and takes no
    // part in the hold handled by ProcessLoop.
    if (m_editLed != nullptr)
        m_editLed->setEnabled (on);
}

// Has to be called regularly, as nothing else carries out the switch-off requests noted by
// UpdateLED. The clock is read once, so the three LEDs are judged against the same moment.
void ControlUnitContent::ProcessLoop()
{
    const auto now = m_world.clock->getMillisecondCounter();
    const std::pair<LED_OFF_REQUEST*, QORLedComponent*> leds[] = { { &m_tempoRequest, m_tempoLed.get() },
                                                                   { &m_midiInRequest, m_midiInLed.get() },
                                                                   { &m_midiOutRequest, m_midiOutLed.get() } };
    for (auto [request, led] : leds)
        if (request->pending && QORMillisecondClock::distance (now, request->requestedAt) > (juce::uint32) ledHoldMs)
        {
            // The request is cleared even when the skin has no such LED, so it cannot stay
            // pending.
            request->pending = false;
            if (led != nullptr)
                led->setEnabled (false);
        }
}

void ControlUnitContent::UpdateMidiConnection (bool connected)
{
    // Called on every tick: only a change of state does anything.
    if (m_connected == connected)
        return;

    // The constructor's call with false draws the disconnected look only if m_connected starts out
    // true. A new connection is merely recorded here; the controls come back later, when a
    // sequencer code or the window's code 1 enables them.
    m_connected = connected;
    if (connected)
        return;

    if (m_tempoField != nullptr)
        m_tempoField->setValue ("0");
    if (m_cpuField != nullptr)
        UpdateCpuFields (false);
    EnablePresetControls (false);
}

// The controls that make sense only with a device that is ready. The logo button and the LEDs are
// left out on purpose of this list, so the disconnected state does not disable them.
std::vector<juce::Component*> ControlUnitContent::PresetControls() const
{
    std::vector<juce::Component*> controls { m_bankButton.get(), m_bankUpButton.get(), m_bankDownButton.get(),
                                             m_bankNumber.get(), m_presetName.get() };
    for (const auto& b : m_presetButtons)
        controls.push_back (b.get());
    for (const auto& b : m_sceneButtons)
        controls.push_back (b.get());
    for (auto* c : { (juce::Component*) m_saveButton.get(), (juce::Component*) m_saveMenuButton.get(),
                     (juce::Component*) m_snapshotButton.get(), (juce::Component*) m_importButton.get(),
                     (juce::Component*) m_tunerButton.get(), (juce::Component*) m_tempoButton.get(),
                     (juce::Component*) m_tempoField.get(), (juce::Component*) m_tempoDropDown.get() })
        controls.push_back (c);
    controls.erase (std::remove (controls.begin(), controls.end(), nullptr), controls.end());
    return controls;
}

// The menus are updated on every call, even if no control changed its state, which makes the call
// more costly than it looks. Callers that run often should ask AnyPresetControlDisabled first, as
// code 67 does.
void ControlUnitContent::EnablePresetControls (bool enable)
{
    for (auto* control : PresetControls())
        control->setEnabled (enable);

    UpdateMenu (-1);
}

// With no controls in the skin this is false, since there is nothing to enable.
bool ControlUnitContent::AnyPresetControlDisabled() const
{
    const auto controls = PresetControls();
    return std::any_of (controls.begin(), controls.end(), [] (auto* c) { return ! c->isEnabled(); });
}

//==============================================================================
bool ControlUnitContent::CurrentPreset (int& preset, int& scene) const
{
    juce::uint16 number = 0, current = 0;
    const bool known = m_world.sequencer != nullptr && m_world.sequencer->getCurrentPresetNum (number, current);
    // Both numbers count from 0. An unknown preset also reads as 0 and 0, so a caller that has to
    // tell it from the first preset must look at the return value.
    preset = known ? number : 0;
    scene = known ? current : 0;
    return known;
}

void ControlUnitContent::buttonClicked (juce::Button* button)
{
    int preset = 0, scene = 0;
    CurrentPreset (preset, scene);

    // These buttons do nothing themselves: the window runs the command, by the same numbers that
    // gave the tooltips. A button missing from the skin has a null entry, which the loop skips.
    const std::pair<juce::Button*, int> commands[] = {
        { m_bankUpButton.get(), cmdNextBank },     { m_bankDownButton.get(), cmdPreviousBank },
        { m_bankButton.get(), cmdShowPresetList }, { m_tunerButton.get(), cmdTuner },
        { m_logoButton.get(), cmdAbout },          { m_importButton.get(), cmdImportPreset },
        { m_saveButton.get(), cmdSavePreset },     { m_snapshotButton.get(), cmdSaveSnapshot },
    };
    for (auto [source, command] : commands)
        if (source != nullptr && source == button)
        {
            m_window.ExecuteCommand ((juce::uint32) command);
            return;
        }

    if (button == m_tempoButton.get())
        return OnBtnTempo();
    if (button == m_tempoDropDown.get())
        return ShowMenu (m_world.menus.tempoToUse, m_tempoDropDown.get(), false);
    // The menu opens from the larger save button if there is one, otherwise from the button that
    // was clicked.
    if (button == m_saveMenuButton.get())
        return ShowMenu (g_menuXj5SaveMenuBtn, m_saveButton != nullptr ? m_saveButton.get() : button, false);

    // Scenes are passed on counted from 0, presets of the bank from 1. Say scene 0 plays and
    // button 3 is clicked: the report of button 0 going out is dropped because it equals the
    // current scene, and ChangeScene (3) is sent. For preset 18 the current button is 18 % 8 + 1 =
    // 3, so clicking the fifth button sends ChangeBankPreset (5), while clicking the third sends
    // nothing.
    for (int i = 0; i < 8; ++i)
    {
        if (button == m_sceneButtons[(size_t) i].get() && i != scene && m_world.sequencer != nullptr)
            m_world.sequencer->ChangeScene ((juce::uint16) i);
        // The radio group reports the button it turns off as clicked too; only the one turned on asks.
        if (button == m_presetButtons[(size_t) i].get() && button->getToggleState() && i + 1 != preset % 8 + 1
            && m_world.sequencer != nullptr && ! m_world.sequencer->ChangeBankPreset (i + 1, false, false))
        {
            // Refused, so the device stays where it is, and so does the lit button.
            button->setToggleState (false, juce::dontSendNotification);
            // Lights the button of the preset the device is still on. The refused one is put out
            // first because this call does nothing when the current preset is unknown. Neither
            // step notifies, or buttonClicked would run again.
            UpdateSelectedPreset();
        }
    }
}

void ControlUnitContent::OnBtnTempo()
{
    // A tap that gives no tempo yet, such as one with nothing to measure from, sends nothing. The
    // tempo field is not written here; it is refilled from the sequencer by UpdateTempoFromPreset.
    const auto bpm = m_tapTempo.Tap ((double) m_world.clock->getMillisecondCounter());
    if (bpm.has_value() && m_world.sequencer != nullptr)
        m_world.sequencer->SetPresetTempo ((juce::int16) *bpm);
}

void ControlUnitContent::mouseDown (const juce::MouseEvent& event)
{
    // Ctrl with a click counts as a right click, the usual habit on a one-button mouse.
    const bool contextClick = event.mods.isRightButtonDown() || event.mods.isCtrlDown();
    if (! contextClick)
        return;

    // Events of the watched buttons and of the panel itself both end up here, so the component
    // that was really hit has to be taken from the event.
    auto* source = event.eventComponent;
    const bool sceneButton = std::any_of (m_sceneButtons.begin(), m_sceneButtons.end(),
                                          [source] (const auto& b) { return b != nullptr && b.get() == source; });
    if (sceneButton || (source != nullptr && source == m_snapshotButton.get()))
        DisplayContextMenu (source);
}

void ControlUnitContent::DisplayContextMenu (juce::Component* component)
{
    if (component != nullptr && component == m_snapshotButton.get())
        return ShowMenu (m_world.menus.snapshot, component, true);

    // The scene menu opens from the first scene button whichever one was clicked, and for the
    // arrow as well; the component passed in is the fallback when the skin lacks that button.
    ShowMenu (m_world.menus.scene, m_sceneButtons[0] != nullptr ? m_sceneButtons[0].get() : component, false);
}

void ControlUnitContent::ShowMenu (const QOR_MENU_HELPER* table, juce::Component* target, bool withSnapshots)
{
    std::unique_ptr<juce::PopupMenu> menu (QORPopupMenu_Create (table, m_window.GetCommandManager()));
    if (menu == nullptr)
        return;

    // The snapshot entries are appended below the fixed ones, numbered from cmdLoadSnapshot, which
    // the callback uses to recognise them.
    if (withSnapshots && m_world.snapshots != nullptr)
        m_world.snapshots->AppendMenu (menu.get(), m_window.GetCommandManager(), cmdLoadSnapshot);

    // The menu may be answered after this panel has been deleted; the SafePointer then reads as
    // null and the callback does nothing.
    juce::Component::SafePointer<ControlUnitContent> self (this);
    PopupMenuPresenter::get().Show (*menu, juce::PopupMenu::Options().withTargetComponent (target),
                                    [self] (int result)
                                    {
                                        juce::uint16 command = 0, argument = 0;
                                        // A result holds a command and an argument packed into one
                                        // number. It is unpacked only to test the command; the
                                        // window receives the packed number, so the argument goes
                                        // along. Zero means the menu was closed without a choice.
                                        MenuCommand_BitUnpack ((juce::uint32) result, command, argument);
                                        // Snapshot items are plain items; command items run themselves.
                                        if (self != nullptr && result != 0 && command == cmdLoadSnapshot)
                                            self->m_window.ExecuteCommand ((juce::uint32) result);
                                    });
}

//==============================================================================
void ControlUnitContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Widget pointers compared below may be null themselves, so a null source must not get that
    // far.
    if (source == nullptr)
        return;

    if (m_world.sequencer != nullptr && source == m_world.sequencer)
    {
        bool ok = false, begin = false;
        const int code = m_world.sequencer->getChangeCode (&ok, &begin);
        HandleSequencerCode (code, ok);
        return;
    }

    for (auto* readout : { m_tempoField.get(), m_bankNumber.get(), m_presetName.get() })
        if (readout != nullptr && source == readout)
        {
            // Only a value typed by the user is acted on. Other change codes of a readout stop
            // here and do not fall through to the menu update at the end.
            if (readout->getChangeCode() == PARAM_CHANGE_VALUE_TYPED)
                HandleReadoutEdit (readout);
            return;
        }

    if (source == &m_window.GetChangeBroadcaster())
    {
        // The controls follow the engine: blocked while its outgoing messages are paused, free
        // otherwise, and free too when there is no engine.
        if (m_window.GetChangeCode() == 1)
            EnablePresetControls (m_world.engine == nullptr || ! m_world.engine->IsOutgoingPaused());
        return;
    }

    if (m_world.bundleDialog != nullptr && source == &m_world.bundleDialog->GetBroadcaster())
        return HandleBundleDialogCode (m_world.bundleDialog->GetChangeCode());

    if (m_sceneArrow != nullptr && source == m_sceneArrow.get())
        return DisplayContextMenu (m_sceneArrow.get());

    // Anything else is the routing grid, whose code 1 changes the Block menu's library.
    UpdateMenu (1);
}

void ControlUnitContent::HandleSequencerCode (int code, bool ok)
{
    // 1 is the time-out report; higher codes belong to others.
    if (code < PCC_BYPASS_BLOCK_BEGIN || code > 141)
        return;

    // Codes come in pairs, even for the begin of an operation and odd for its end. An example is
    // 36 and 37: 36 reaches the default case and disables the controls, 37 enables them and
    // refreshes the whole panel.
    const bool begin = code % 2 == 0;
    switch (code)
    {
        // These leave the panel alone. For most pairs here both halves are listed; of 68, 70 and
        // 110 only the begin is, and their ends 69, 71 and 111 update the CPU reading below.
        case 12:
        case 13:
        case 72:
        case 73:
        case 90:
        case 91:
        case 96:
        case 97:
        case 116:
        case 117:
        case 120:
        case 121:
        case 68:
        case 70:
        case 110:
        // The re-query of the shown page's dependent parameters, which streamed knob positions start up to
        // a hundred times a second: it neither changes the preset nor holds back a preset change.
        case 66: return;
        // These renew the CPU reading without touching the enabled state, since their begin codes
        // disabled nothing.
        case 69:
        case 71:
        case 111: return UpdateCpuFields (true);
        // Ends after which the whole panel is read again. They do not look at ok, so a failed
        // operation also gives the controls back.
        case 7:
        case 15:
        case 17:
        case 21:
        case 23:
        case 25:
        case 35:
        case 37:
        case 47:
        case 49:
        case 51:
        case 65:
        case 75:
        case 77:
        case 81: EnablePresetControls (true); return FullRefresh();
        case 67:
            // Enabling rebuilds the menus: only when something was held back.
            if (AnyPresetControlDisabled())
                EnablePresetControls (true);
            return FullRefresh();
        // From here on, ends that touch one part of the panel refresh just that part instead of
        // all of it.
        case 11: UpdateSelectedSource(); return EnablePresetControls (true);
        case 45: EnablePresetControls (true); return UpdateSelectedAmpNames();
        case 93:
        case 95: UpdateTempoFromPreset(); return EnablePresetControls (true);
        case 19: EnablePresetControls (true); return HandleCabNamesRefreshed (ok);
        case 27:
            // The message appears for a successful save only, but the controls come back either
            // way; leaving early on failure would keep them disabled.
            if (ok)
                HandlePresetSaveComplete();
            return EnablePresetControls (true);
        case 99:
        case 103:
        case 107:
        case 109:
        case 135:
            // Enabling comes before the test of ok, so a failed export or import cannot leave the
            // panel blocked. The handlers below run on success only.
            EnablePresetControls (true);
            if (! ok)
                return;
            // One handler serves both codes, and the flag is true for 103 and false for 99.
            if (code == 99 || code == 103)
                return HandlePresetExport (code == 103);
            if (code == 107)
                return HandlePresetSnapshot();
            // Of the five codes of this case only 109 and 135 are left at this point, so anything
            // but 109 is the end of the bundle import.
            return code == 109 ? HandleExportPresetCsv() : HandlePresetBundleImportComplete();
        case 137:
            if (ok)
                HandlePresetBundleSaveComplete();
            return EnablePresetControls (true);
        default:
            // Every other begin code disables; the remaining end codes (failed ones too) enable.
            return EnablePresetControls (! begin);
    }
}

void ControlUnitContent::HandleReadoutEdit (BrekvoxReadout* readout)
{
    const auto text = readout->getValueText();
    if (readout == m_tempoField.get())
    {
        // Text that is empty or not a number reads as 0; ClampBpm is applied before the cast to 16
        // bits.
        if (m_world.sequencer != nullptr)
            m_world.sequencer->SetPresetTempo ((juce::int16) TapTempo::ClampBpm (text.getIntValue()));
    }
    else if (readout == m_bankNumber.get())
    {
        // The readout shows a bank, but what is typed is taken as a preset number and handed to
        // ChangePreset. Text that cannot be read is replaced by the current bank, so a bad entry
        // does not stay on display.
        juce::uint16 number = 0;
        if (XJ5::GetFormattedPresetNumber (text, number) && m_world.sequencer != nullptr)
            m_world.sequencer->ChangePreset (number, false, false);
        else
            UpdateSelectedBankNum();
    }
    else if (readout == m_presetName.get() && m_world.sequencer != nullptr)
        m_world.sequencer->ChangePresetName (text);
}

//==============================================================================
void ControlUnitContent::FullRefresh()
{
    // Each of the readout updates asks the sequencer itself and leaves out what the skin lacks, so
    // none relies on a value fetched by the one before.
    UpdateSelectedBankNum();
    UpdateSelectedPreset();
    UpdateSelectedScene();
    UpdateSelectedPresetName();
    UpdateSelectedAmpNames();
    UpdateSelectedSource();
    UpdateCpuFields (true);
    UpdateTempoFromPreset();
    UpdataPresetBundleDlg();
}

void ControlUnitContent::UpdateSelectedBankNum()
{
    int preset = 0, scene = 0;
    // Presets count from 0 and banks from 1, eight presets to a bank: preset 18 gives 18 / 8 + 1 =
    // 3. With no known preset the old number stays.
    if (m_bankNumber != nullptr && CurrentPreset (preset, scene))
        m_bankNumber->setValue (juce::String (preset / 8 + 1));
}

void ControlUnitContent::UpdateSelectedPreset()
{
    int preset = 0, scene = 0;
    // Preset 18 lights index 18 % 8 = 2, the third button, and the radio group puts out the one
    // lit before. Without notification no buttonClicked follows, so showing the device's state
    // does not send it a new request.
    if (CurrentPreset (preset, scene))
        if (auto& b = m_presetButtons[(size_t) (preset % 8)])
            b->setToggleState (true, juce::dontSendNotification);
}

void ControlUnitContent::UpdateSelectedScene()
{
    int preset = 0, scene = 0;
    // Unlike the preset index, which the remainder keeps within 0 to 7, the scene is used as it
    // was reported and has to be checked against the eight buttons.
    if (CurrentPreset (preset, scene) && juce::isPositiveAndBelow (scene, 8))
        if (auto& b = m_sceneButtons[(size_t) scene])
            b->setToggleState (true, juce::dontSendNotification);
}

void ControlUnitContent::UpdateSelectedPresetName()
{
    if (m_presetName == nullptr || m_world.sequencer == nullptr)
        return;

    juce::String name;
    m_world.sequencer->getCurrentPresetName (name);
    m_presetName->setValue (name);
}

void ControlUnitContent::UpdateSelectedAmpNames()
{
    if (m_presetAmps == nullptr || m_world.sequencer == nullptr)
        return;

    juce::String first, second;
    m_world.sequencer->getAmpNames (first, second);
    m_presetAmps->setText (AmpLine (first, second), juce::dontSendNotification);
}

// Each part is left out when its name is empty. "A" and "B" give "Amp: A    Amp 2: B"; "B" alone
// as the second name gives "Amp 2: B", so the number still tells which amp it is.
juce::String ControlUnitContent::AmpLine (const juce::String& first, const juce::String& second)
{
    juce::String line;
    if (first.isNotEmpty())
        line << "Amp: " << first << "    ";
    if (second.isNotEmpty())
        line << "Amp 2: " << second;
    return line;
}

void ControlUnitContent::UpdateSelectedSource()
{
    // Bank and patch are not shown; the call serves as a test that there is a current preset, and
    // without one the label keeps its text.
    juce::uint32 bank = 0, patch = 0;
    if (m_presetSource == nullptr || m_world.sequencer == nullptr
        || ! m_world.sequencer->getCurrentBankPatch (bank, patch))
        return;

    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    juce::String model, firmware;
    // The order matters: GetFirmwareString works on the version that the first call fills in, and
    // is not reached if that fails. If either fails, the label is cleared.
    const bool formed =
        m_world.sequencer->getVersionInformation (version) && GetFirmwareString (version, model, firmware);
    m_presetSource->setText (formed ? model + " - FW " + firmware : juce::String(), juce::dontSendNotification);
}

void ControlUnitContent::UpdateCpuFields (bool show)
{
    // With show false both displays go to 0 without asking the sequencer. A reported load is
    // capped at 100: 137 shows as 100 and fills the meter to 1.0, 42 shows as 42 and 0.42.
    const int load = show && m_world.sequencer != nullptr ? juce::jmin (100, m_world.sequencer->GetCpuLoad()) : 0;
    if (m_cpuField != nullptr)
        m_cpuField->setValue ((float) load);
    if (m_cpuMeter != nullptr)
        m_cpuMeter->setValue (load / 100.0);
}

void ControlUnitContent::UpdateTempoFromPreset()
{
    // Without a sequencer the field shows the lowest tempo the panel accepts, not the 0 that marks
    // a lost connection.
    if (m_tempoField != nullptr)
        m_tempoField->setValue (
            juce::String (m_world.sequencer != nullptr ? m_world.sequencer->GetPresetTempo() : TapTempo::minimumBpm));
}

//==============================================================================
void ControlUnitContent::DisplayPresetNameEditBox()
{
    if (m_presetName != nullptr)
        m_presetName->displayEditor (true);
}

void ControlUnitContent::DisplayBankNumberEditBox()
{
    if (m_bankNumber != nullptr)
        m_bankNumber->displayEditor (true);
}

bool ControlUnitContent::IsPresetNameBeingEdited() const
{
    return m_presetName != nullptr && m_presetName->isBeingEdited();
}

void ControlUnitContent::GetPresetName (juce::String& name) const
{
    // The caller's string is overwritten in either case, with an empty one if the skin has no name
    // field.
    name = m_presetName != nullptr ? m_presetName->getValueText() : juce::String();
}

void ControlUnitContent::CloseEditWindows()
{
    // These are the three readouts made editable when the skin was read; a further editable one
    // would have to be added here.
    for (auto* readout : { m_bankNumber.get(), m_presetName.get(), m_tempoField.get() })
        if (readout != nullptr)
            readout->hideEditor();
}

void ControlUnitContent::DisplayBubbleMessage (const juce::String& text, juce::Component* target)
{
    if (target == nullptr)
        return;

    // Text and target are kept in members besides being shown, so they can still be read after
    // this call.
    m_bubbleText = text;
    m_bubbleTarget = target;
    juce::AttributedString message;
    message.append (text, m_bubbleFont, juce::Colour (m_bubbleTextColour));
    m_bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (m_bubbleBackgroundColour));
    m_bubble.setAlwaysOnTop (true);
    // The bubble goes after m_bubbleTime milliseconds or on a mouse click. The last argument must
    // stay false: it would make the bubble delete itself, and it is a member of this panel.
    m_bubble.showAt (target, message, m_bubbleTime, true, false);
}

void ControlUnitContent::HandlePresetSaveComplete()
{
    // The bubble points at the save button, so a skin without that button gives no message.
    DisplayBubbleMessage (FrontPanelPrompt (promptPresetSaved), m_saveButton.get());
}

//==============================================================================
void ControlUnitContent::paint (juce::Graphics& g)
{
    // The image is stretched to the current bounds, so it still fills the panel when the size
    // differs from that of the image.
    if (m_background.isValid())
        g.drawImage (m_background, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colours::black);

    if (m_dragHovering)
    {
        // The outline lies two pixels outside the area worked out in fileDragEnter, so that it
        // frames the labels instead of crossing them. It is drawn after the background and lies
        // below the child widgets.
        const auto outline = m_dropOutline.expanded (2);
        DrawDashedOutline (g,
                           outline.withSize (juce::jmax (0, outline.getWidth()), juce::jmax (0, outline.getHeight())),
                           juce::Colour (m_dropOutlineColour), 0.5f);
    }
}

void ControlUnitContent::ScalingFactorChanged (bool applyTransform)
{
    // The panel scales itself first, then hands the resulting factor to its widgets. Those that
    // are not a QORResizableComponent are passed over by the cast.
    ScaleComponent (*this, applyTransform);
    for (auto* widget : Widgets())
        if (auto* scalable = dynamic_cast<QORResizableComponent*> (widget))
            scalable->SetScalingFactor (GetScalingFactor(), false);
}

//==============================================================================
bool ControlUnitContent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Only a drag of exactly one file is accepted; for several files JUCE sends neither the hover
    // calls nor the drop.
    return files.size() == 1;
}

void ControlUnitContent::fileDragEnter (const juce::StringArray&, int, int)
{
    // Worked out anew on each entry from the current positions. It starts empty, takes the bounds
    // of the first label present and grows to take in the others.
    m_dropOutline = {};
    for (auto* part : { (juce::Component*) m_presetName.get(), (juce::Component*) m_presetSource.get(),
                        (juce::Component*) m_presetAmps.get() })
        if (part != nullptr)
            m_dropOutline = m_dropOutline.isEmpty() ? part->getBounds() : m_dropOutline.getUnion (part->getBounds());
    m_dragHovering = true;
    repaint();
}

void ControlUnitContent::fileDragExit (const juce::StringArray&)
{
    m_dragHovering = false;
    repaint();
}

void ControlUnitContent::filesDropped (const juce::StringArray& files, int, int)
{
    // The count is tested again before files[0] is used, and without an import callback the drop
    // has no effect beyond ending the hover.
    if (files.size() == 1 && m_world.importPresetFile)
        m_world.importPresetFile (juce::File (files[0]));
    // A drop ends the hover just as leaving does, so the flag is cleared here too; otherwise the
    // outline would stay on the panel.
    m_dragHovering = false;
    repaint();
}
