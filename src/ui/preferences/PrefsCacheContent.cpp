/*
 * Builds three refresh rows from the skin's widget list, starts the matching device query when a
 * row's button is clicked, and reports the outcome in a bubble. A click only starts a sequence;
 * the result comes back separately through HandleSequencerCode, which finds the row by its end
 * code. Whether the buttons can be clicked depends on three flags set by different methods, and
 * ApplyEnabling combines them after a change. Widgets the skin leaves out stay null, so code that
 * uses a row checks for that first.
 */
#include "ui/preferences/PrefsCacheContent.h"

#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetChangeCodes.h"
#include "device/sequencing/PresetManager.h"
#include "ui/preferences/PreferencesDialogContent.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinPreferencesWidget;

    struct ROW_WIDGETS
    {
        const char *title, *notes, *button;
        int notesPrompt;     // PREFS_DESC_REFRESH_…
        int refreshedPrompt; // PREFS_TOOLTIP_REFRESHED_…
        int endCode;         // the sequence's end, shown in the bubble at this row's button
        const char* failed;  // the bubble when that sequence did not complete
    };

    // Indexed by PrefsCacheContent::Row, so the order here must match that enum. The prompt
    // numbers do not run in row order: cabNames, row 1, has 42 and 45, while presetNames, row 0,
    // has 43 and 46.
    const ROW_WIDGETS rowWidgets[PrefsCacheContent::rowCount] = {
        { W::presetNamesLabel, W::presetNamesNotes, W::presetNamesRefreshBtn, 43, 46, PCC_REFRESH_PRESET_NAMES_END,
          "Preset names could not be refreshed." },
        { W::cabNamesLabel, W::cabNamesNotes, W::cabNamesRefreshBtn, 42, 45, PCC_REFRESH_CAB_NAMES_END,
          "Cab names could not be refreshed." },
        { W::blockDefsLabel, W::blockDefsNotes, W::blockDefsRefreshBtn, 44, 47, PCC_QUERY_PARAM_DEFINITIONS_END,
          "Block Definition file could not be refreshed." },
    };
} // namespace

// The owner is dereferenced in the initialiser list, so it must not be null, and the services it
// returns are kept by reference and must outlive the page.
PrefsCacheContent::PrefsCacheContent (const juce::String& name,
                                      PreferencesDialogContent* owner,
                                      const juce::XmlElement& section,
                                      const juce::Rectangle<int>& bounds)
    : PreferencesCategory (name, owner)
    , m_services (owner->GetServices())
{
    for (auto* widget : section.getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto widgetName = widget->getStringAttribute (SkinAttribute::name);
        // The bubble's entry carries only style. No control is made for it, as m_bubble is a
        // member that exists whether or not the skin describes it.
        if (widgetName == W::snapshotBubble)
        {
            ReadBubbleStyle (*widget);
            continue;
        }

        for (int row = 0; row < rowCount; ++row)
        {
            const auto& names = rowWidgets[row];
            if (widgetName == names.title || widgetName == names.notes)
            {
                // m_owned holds plain components and deletes them; the typed row pointers are only
                // aliases, hence the cast back after adding. A factory that returns nothing leaves
                // the slot null.
                if (auto label = MakeLabel (m_services.skin, *widget))
                    addAndMakeVisible ((widgetName == names.title ? m_titles : m_notes)[row] =
                                           static_cast<QORLabelComponent*> (m_owned.add (label.release())));
            }
            else if (widgetName == names.button)
            {
                if (auto button = MakeButton (m_services.skin, *widget, this))
                    addAndMakeVisible (m_buttons[row] =
                                           static_cast<QORDrawableButton*> (m_owned.add (button.release())));
            }
        }
    }

    setBounds (bounds);
    // Added hidden and after the controls, so it lies above them once showAt makes it visible.
    addChildComponent (m_bubble);
}

PrefsCacheContent::~PrefsCacheContent() = default;

void PrefsCacheContent::ReadBubbleStyle (const juce::XmlElement& widget)
{
    using namespace SkinReading;
    const float size = Real (widget, SkinWidgetAttribute::fontSize, baseFontHeight);
    if (m_services.skin != nullptr && Has (widget, SkinWidgetAttribute::font))
        m_bubbleFont = m_services.skin->getFontByFileName (Text (widget, SkinWidgetAttribute::font), size);
    else
        m_bubbleFont = m_bubbleFont.withHeight (size);
    // Bold is set after the font has been chosen, because assigning a new font above would discard
    // the style.
    m_bubbleFont.setBold (Integer (widget, SkinShellAttribute::fontBold) != 0);
    // The current colours go in as fallbacks, so a skin without these attributes keeps black text
    // on white.
    m_bubbleTextColour = juce::Colour (ColourOr (widget, SkinWidgetAttribute::fontColor, m_bubbleTextColour.getARGB()));
    m_bubbleBackground = juce::Colour (ColourOr (widget, SkinAttribute::backgroundColor, m_bubbleBackground.getARGB()));
    m_bubbleTime = Integer (widget, SkinShellAttribute::bubblePopTime);
}

void PrefsCacheContent::UpdateContent()
{
    if (m_services.prompts == nullptr)
        return;

    for (int row = 0; row < rowCount; ++row)
    {
        juce::String text;
        // When the prompt is not found, the label keeps the text it already has.
        if (m_notes[row] != nullptr && m_services.prompts->GetPromptString (rowWidgets[row].notesPrompt, text))
            m_notes[row]->setText (text, juce::dontSendNotification);
    }
}

void PrefsCacheContent::EnableControls (bool enable)
{
    m_enabled = enable;
    ApplyEnabling();
}

void PrefsCacheContent::UpdateMidiConnection()
{
    auto* engine = m_services.engine;
    // Without an engine the test stops at the null check and the ports count as not connected.
    m_portsConnected = engine != nullptr && engine->QueryInputMidiConnection() && engine->QueryOutputMidiConnection();
    ApplyEnabling();
}

void PrefsCacheContent::ApplyEnabling()
{
    // All three conditions must hold. With the page enabled and both ports connected, a running
    // definitions query still disables all three buttons, not just its own.
    for (auto* button : m_buttons)
        if (button != nullptr)
            button->setEnabled (m_enabled && m_portsConnected && ! m_definitionsRunning, false);
}

// An end code does two separate things here: it may release the buttons, and it shows the bubble
// of its row. For example, PCC_QUERY_PARAM_DEFINITIONS_END with `ok` true clears the running flag,
// matches row 2 and shows prompt 47 at that row's button; with `ok` false the row's fixed failure
// text appears instead.
void PrefsCacheContent::HandleSequencerCode (int code, bool ok)
{
    if (code == PCC_QUERY_PARAM_DEFINITIONS_BEGIN || code == PCC_QUERY_PARAM_DEFINITIONS_END || code == PCC_TIME_OUT)
    {
        // Only the begin code sets the flag; the end code and a time-out both clear it, so a query
        // that times out does not leave the buttons disabled.
        m_definitionsRunning = code == PCC_QUERY_PARAM_DEFINITIONS_BEGIN;
        ApplyEnabling();
    }

    for (int row = 0; row < rowCount; ++row)
    {
        if (code != rowWidgets[row].endCode)
            continue;

        juce::String text;
        if (! ok)
            text = rowWidgets[row].failed;
        else if (m_services.prompts != nullptr)
            m_services.prompts->GetPromptString (rowWidgets[row].refreshedPrompt, text);
        ShowBubbleMessage (m_buttons[row], text);
    }
}

void PrefsCacheContent::ShowBubbleMessage (juce::Component* component, const juce::String& text)
{
    m_bubbleText = text;
    // A row whose button is missing from the skin still gets its message, pointing at the page
    // itself.
    m_bubbleTarget = component != nullptr ? component : this;

    juce::AttributedString message;
    message.append (text, m_bubbleFont, m_bubbleTextColour);
    m_bubble.setColour (juce::BubbleComponent::backgroundColourId, m_bubbleBackground);
    // The last two arguments let a click dismiss the bubble and stop it from deleting itself,
    // which it must not do as it is a member of the page.
    m_bubble.showAt (m_bubbleTarget, message, m_bubbleTime, true, false);
}

void PrefsCacheContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    // The owned components are stored by their general type, so the cast picks out those that can
    // be scaled.
    for (auto* component : m_owned)
        if (auto* control = dynamic_cast<QORResizableComponent*> (component))
            control->SetScalingFactor (GetScalingFactor(), applyTransform);
    if (applyTransform)
        m_bubbleFont = m_bubbleFont.withHeight (baseFontHeight * (float) GetScalingFactor());
}

void PrefsCacheContent::buttonClicked (juce::Button* button)
{
    auto* sequencer = m_services.sequencer;
    // A null button has to be refused here, since it would compare equal to the empty slot of a
    // row the skin lacks and start that row's query.
    if (button == nullptr || sequencer == nullptr)
        return;

    if (button == m_buttons[presetNames])
        sequencer->RefreshPresetNames (127, 127);
    else if (button == m_buttons[cabNames])
        sequencer->RefreshCabNames (true, true, true);
    else if (button == m_buttons[blockDefs])
        sequencer->QueryParamDefinitions();
}
