/*
 * Creates the port, device-setting and mode controls named by the skin, shows the stored settings
 * on them and turns menu choices into changed settings. A click on a port or mode button opens a
 * popup menu whose answer arrives later, in PortChosen or ModeChosen. Both first update the
 * button's label, then write the setting, and then tell the rest of the program, so that whoever
 * reacts finds the new value. UpdateMidiConnection brings labels, check marks and button enabling
 * in line with the engine.
 */
#include "ui/preferences/PrefsGeneralContent.h"

#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "ui/preferences/PreferencesDialogContent.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

// A row's value is at once the stored setting and the popup item id, so 0 cannot be used: a
// dismissed menu answers with it. ShowModeMenu walks the rows until it meets -1, so the last row
// must stay. Choosing "Circular Knob Mode" returns id 2, and 2 is what goes into the settings.
const STRING_VALUE_LIST g_KnobTrackingStrings[3] = {
    { 1, "Linear Knob Mode" },
    { 2, "Circular Knob Mode" },
    { -1, "" },
};

// The trailing blank of the first text is kept: settings and language files in use carry it.
const STRING_VALUE_LIST g_MouseScrollingStrings[3] = {
    { 1, "Default mouse wheel/scroll action " },
    { 2, "Reverse mouse wheel/scroll action" },
    { -1, "" },
};

namespace
{
    namespace W = SkinPreferencesWidget;

    // Decides which skin widgets become buttons. A name in neither this list nor the one in
    // IsLabel is ignored by the constructor.
    bool IsButton (const juce::String& name)
    {
        for (auto* button :
             { W::MidiIn, W::MidiOut, W::MidiInCheck, W::MidiOutCheck, W::RefreshBtn, W::KnobControl, W::MouseWheel })
            if (name == button)
                return true;
        return false;
    }

    bool IsLabel (const juce::String& name)
    {
        for (auto* label : { W::Ports, W::PortsNotes, W::midiSettings, W::midiChannel, W::midiChannelValue,
                             W::displayOffset, W::displayOffsetValue, W::midiNotes, W::Controls, W::KnobNotes })
            if (name == label)
                return true;
        return false;
    }
} // namespace

// The owner must not be null, and its services must outlive the page, which keeps a reference to
// them.
PrefsGeneralContent::PrefsGeneralContent (const juce::String& name,
                                          PreferencesDialogContent* owner,
                                          const juce::XmlElement& section,
                                          const juce::Rectangle<int>& bounds)
    : PreferencesCategory (name, owner)
    , m_services (owner->GetServices())
{
    for (auto* widget : section.getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto widgetName = widget->getStringAttribute (SkinAttribute::name);
        if (IsButton (widgetName))
        {
            if (auto button = MakeButton (m_services.skin, *widget, this))
                addAndMakeVisible (m_buttons.add (button.release()));
        }
        else if (IsLabel (widgetName))
        {
            if (auto label = MakeLabel (m_services.skin, *widget))
                addAndMakeVisible (m_labels.add (label.release()));
        }
    }

    // These lookups must follow the loop that fills the arrays. They are non-owning shortcuts into
    // m_buttons and m_labels, null for a widget the skin lacks. The match is by component name, so
    // it relies on the factories naming each component after its widget.
    m_midiIn = GetButton (W::MidiIn);
    m_midiOut = GetButton (W::MidiOut);
    m_inCheck = GetButton (W::MidiInCheck);
    m_outCheck = GetButton (W::MidiOutCheck);
    m_refresh = GetButton (W::RefreshBtn);
    m_knob = GetButton (W::KnobControl);
    m_wheel = GetButton (W::MouseWheel);
    m_channelValue = GetLabel (W::midiChannelValue);
    m_offsetValue = GetLabel (W::displayOffsetValue);
    setBounds (bounds);
}

PrefsGeneralContent::~PrefsGeneralContent() = default;

// The first match in skin order wins if a name occurs twice; null means there is none.
QORDrawableButton* PrefsGeneralContent::GetButton (const juce::String& widgetName) const
{
    for (auto* button : m_buttons)
        if (button->getName() == widgetName)
            return button;
    return nullptr;
}

QORLabelComponent* PrefsGeneralContent::GetLabel (const juce::String& widgetName) const
{
    for (auto* label : m_labels)
        if (label->getName() == widgetName)
            return label;
    return nullptr;
}

void PrefsGeneralContent::UpdateContent()
{
    auto* settings = m_services.settings;
    if (settings == nullptr)
        return;

    const auto labelOf = [] (QORDrawableButton* button, const juce::String& text)
    {
        if (button != nullptr)
            button->SetLabelText (text);
    };
    // The invitation to select a port appears only while the setting is empty. A deliberate choice
    // of no port is stored as the noPort text, so it is shown as that text.
    labelOf (m_midiIn, settings->midiIn.isNotEmpty() ? settings->midiIn : "Select an Input Port");
    labelOf (m_midiOut, settings->midiOut.isNotEmpty() ? settings->midiOut : "Select an Output Port");

    if (m_channelValue != nullptr)
        m_channelValue->setText (juce::String (settings->runtimeValue1), juce::dontSendNotification);
    if (m_offsetValue != nullptr)
        m_offsetValue->setText (juce::String (settings->runtimeValue2), juce::dontSendNotification);

    // A stored value that yields no text leaves the button's label as it was instead of blanking
    // it.
    const auto knob = GetStringByValue (g_KnobTrackingStrings, settings->knobTracking);
    if (knob.isNotEmpty())
        labelOf (m_knob, knob);
    const auto wheel = GetStringByValue (g_MouseScrollingStrings, settings->mouseScrolling);
    if (wheel.isNotEmpty())
        labelOf (m_wheel, wheel);
}

void PrefsGeneralContent::EnableControls (bool enable)
{
    // Remembered so that UpdateMidiConnection can apply it again when only the ports have changed.
    m_enabled = enable;
    for (auto* button : { m_midiIn, m_midiOut, m_knob, m_wheel })
        if (button != nullptr)
            button->setEnabled (enable, false);

    auto* engine = m_services.engine;
    // Asked from the engine on each call and not cached, so after a connection change this method
    // has to run again for Refresh to follow.
    const bool portsConnected =
        engine != nullptr && engine->QueryInputMidiConnection() && engine->QueryOutputMidiConnection();
    if (m_refresh != nullptr)
        m_refresh->setEnabled (enable && portsConnected, false);
}

void PrefsGeneralContent::UpdateMidiConnection()
{
    UpdateContent();
    auto* engine = m_services.engine;
    if (m_inCheck != nullptr)
        m_inCheck->setVisible (engine != nullptr && engine->QueryInputMidiConnection());
    if (m_outCheck != nullptr)
        m_outCheck->setVisible (engine != nullptr && engine->QueryOutputMidiConnection());
    // Passing the remembered flag re-evaluates Refresh without enabling a page that was disabled.
    EnableControls (m_enabled);
}

// Device names get the ids 1 to n, since 0 is the answer of a dismissed menu. With two inputs, the
// second has id 2 and PortChosen reads names[1]. Without an engine the list is empty and only the
// entry for no port is offered.
void PrefsGeneralContent::ShowPortMenu (bool input)
{
    auto* engine = m_services.engine;
    const auto names = engine == nullptr ? juce::StringArray()
                       : input           ? engine->GetInputDevices()
                                         : engine->GetOutputDevices();

    juce::PopupMenu menu;
    menu.addItem (noPortItem, noPort);
    menu.addSeparator();
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i]);

    // The menu answers after this method has returned, when the page may already be gone, hence
    // the weak reference. The names are captured by copy so that the id is resolved against the
    // list the user saw, even if devices have come or gone since.
    PopupMenuPresenter::get().Show (menu, juce::PopupMenu::Options().withTargetComponent (input ? m_midiIn : m_midiOut),
                                    [page = juce::WeakReference<PrefsGeneralContent> (this), input, names] (int id)
                                    {
                                        if (page != nullptr)
                                            page->PortChosen (input, id, names);
                                    });
}

void PrefsGeneralContent::PortChosen (bool input, int itemId, const juce::StringArray& names)
{
    juce::String chosen;
    if (itemId == noPortItem)
        chosen = noPort;
    else if (itemId >= 1 && itemId <= names.size())
        chosen = names[itemId - 1];
    else
        return;

    if (auto* button = input ? m_midiIn : m_midiOut)
        button->SetLabelText (chosen);

    // Must come before the reopening below, which takes the port's name from this setting.
    if (auto* settings = m_services.settings)
        (input ? settings->midiIn : settings->midiOut) = chosen;

    // The condition tests whether a function was supplied. Its result is not used; the connection
    // state is refreshed through the owner afterwards.
    if (const auto& reopen = input ? m_services.openMidiIn : m_services.openMidiOut)
        reopen();

    // Runs last so that the connection is looked at after the port has been reopened.
    m_owner->RefreshMidiConnection();
}

void PrefsGeneralContent::ShowModeMenu (bool knob)
{
    const auto* table = knob ? g_KnobTrackingStrings : g_MouseScrollingStrings;
    juce::PopupMenu menu;
    for (auto* row = table; row->value != -1; ++row)
        menu.addItem (row->value, row->text);

    // As with the port menu, the weak reference covers a page deleted while the menu is open.
    PopupMenuPresenter::get().Show (menu, juce::PopupMenu::Options().withTargetComponent (knob ? m_knob : m_wheel),
                                    [page = juce::WeakReference<PrefsGeneralContent> (this), knob] (int id)
                                    {
                                        if (page != nullptr)
                                            page->ModeChosen (knob, id);
                                    });
}

void PrefsGeneralContent::ModeChosen (bool knob, int itemId)
{
    const auto text = GetStringByValue (knob ? g_KnobTrackingStrings : g_MouseScrollingStrings, itemId);
    // 0 is a dismissed menu and -1 the table's end row; an empty text rejects other ids that have
    // no row.
    if (itemId == 0 || itemId == -1 || text.isEmpty())
        return;

    if (auto* button = knob ? m_knob : m_wheel)
        button->SetLabelText (text);
    if (auto* settings = m_services.settings)
        (knob ? settings->knobTracking : settings->mouseScrolling) = itemId;

    // Sent after the setting is written, so a listener that reads the settings gets the new mode.
    // It is also sent when there are no settings to write to.
    m_owner->broadcastChangeCode (knob ? PreferencesDialogContent::CHANGE_CODE_KNOB_TRACKING
                                       : PreferencesDialogContent::CHANGE_CODE_MOUSE_SCROLLING);
}

void PrefsGeneralContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    for (auto* label : m_labels)
        label->SetScalingFactor (GetScalingFactor(), applyTransform);
    for (auto* button : m_buttons)
        button->SetScalingFactor (GetScalingFactor(), applyTransform);
}

void PrefsGeneralContent::buttonClicked (juce::Button* button)
{
    // A null button would compare equal to the pointer of a control the skin lacks, and so trigger
    // its action.
    if (button == nullptr)
        return;

    if (button == m_refresh)
    {
        // The channel and offset labels are not touched here; UpdateContent fills them from the
        // settings.
        if (auto* sequencer = m_services.sequencer)
            sequencer->RefreshConfig();
    }
    else if (button == m_midiIn || button == m_midiOut)
    {
        // Reaching this branch means one of the two ports, so a single comparison tells input from
        // output. Clicks on the check marks match no branch and do nothing.
        ShowPortMenu (button == m_midiIn);
    }
    else if (button == m_knob || button == m_wheel)
    {
        ShowModeMenu (button == m_knob);
    }
}
