/*
 * Builds the dialog's widgets anew each time it is displayed and destroys them when it is hidden,
 * so the widget list is empty in between. The constructor reads the frame and the stage geometry
 * from the skin once, and CreateParamControls later combines that geometry with the "Sequencer"
 * page of the block's layout. The selected widget is shared state: display, removal and the change
 * callback set it, and paint draws its outline. Both displaying and hiding store a change code
 * before they send the change message.
 */
#include "ui/editors/dialogs/SequencerContent.h"

#include "device/model/layouts/EffectLayoutManager.h"
#include "device/protocol/QORMidiProcessing.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"

namespace
{
    constexpr int shownCode = 1, closedCode = 2;
    constexpr int mainWindowPauseChanged = 1;
    // The stage parameters form two runs of 16, so stage 15 gives 37 + 15 = 52 and stage 16 starts
    // over at 55.
    constexpr juce::uint16 firstRunStart = 37, secondRunStart = 55;

    // The dynamic cast goes sideways from the parameter interface to the component of the same
    // object, and yields null for a null widget or one that is no component.
    juce::Component* ComponentOf (QOREffectParam* widget)
    {
        return dynamic_cast<juce::Component*> (widget);
    }
} // namespace

SequencerContent::SequencerContent (ShellWindow& window,
                                    SkinManager* skin,
                                    QORMidiProcessing* engine,
                                    const ParamControlUtilities::SOURCES& sources)
    : ParamControlUtilities (sources)
    , m_window (window)
    , m_engine (engine)
{
    // The skin must be read before the size is set, because the size is that of the background
    // image held by the frame.
    InitializeSkinComponents (skin);
    setSize (m_frame.background.getWidth(), m_frame.background.getHeight());
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    setVisible (false);
}

SequencerContent::~SequencerContent()
{
    // The widgets are children of this component, so they are taken out while it is still whole.
    RemoveParamControls();
}

void SequencerContent::InitializeSkinComponents (SkinManager* skin)
{
    namespace O = SkinOverlayAttribute;
    namespace Q = SkinSequencerAttribute;
    using namespace SkinReading;

    const auto* section =
        Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, SkinSection::SequencerDialog);
    m_frame.Read (skin, section, { O::titleFont, O::titleFontSize, O::titleFontColor }, *this, this);
    // Without a section the stage geometry keeps its zeros, and the stages would all be placed at
    // the origin.
    if (section == nullptr)
        return;

    const auto& e = *section;
    m_stages = { Integer (e, Q::sliderPositionX),    Integer (e, Q::sliderPositionY),
                 Integer (e, Q::sliderXOffset),      Integer (e, Q::fieldEvenPositionX),
                 Integer (e, Q::fieldEvenPositionY), Integer (e, Q::fieldOddPositionX),
                 Integer (e, Q::fieldOddPositionY),  Integer (e, Q::fieldXOffset) };
}

juce::Rectangle<int> SequencerContent::GetContentPosition() const
{
    return { m_frame.position.x, m_frame.position.y, m_frame.background.getWidth(), m_frame.background.getHeight() };
}

juce::uint16 SequencerContent::StageParameter (int stage)
{
    // The range of the stage is not checked here, so callers keep it within 0 to 31. Stage 31
    // gives 55 + 31 - 16 = 70.
    return (juce::uint16) (stage < 16 ? firstRunStart + stage : secondRunStart + stage - 16);
}

//==============================================================================
void SequencerContent::DisplayDlg (juce::ChangeListener* editor)
{
    setVisible (true);
    setWantsKeyboardFocus (true);
    toFront (false);

    // The widgets must exist before listeners are attached. Every display creates new ones, so the
    // editor has to be passed in each time.
    CreateParamControls();
    for (auto& widget : m_widgets)
    {
        if (editor != nullptr)
            widget->addChangeListener (editor);
        widget->addChangeListener (this);
    }

    m_selected = m_widgets.empty() ? nullptr : ComponentOf (m_widgets.front().get());
    // JUCE expects a component to be showing when it grabs the focus, so nothing is focused while
    // a parent is hidden. With no widgets the dialog itself takes the focus, which lets it receive
    // the escape key.
    if (isShowing())
    {
        if (auto* first = m_selected.getComponent())
            first->grabKeyboardFocus();
        else
            grabKeyboardFocus();
    }

    // Listeners read the code through GetChangeCode when the message reaches them, so it is stored
    // first.
    m_frame.SetChangeCode (shownCode);
    sendChangeMessage();
}

void SequencerContent::HideDlg()
{
    setVisible (false);
    setWantsKeyboardFocus (false);
    EnableControls (false);
    RemoveParamControls();
    m_frame.SetChangeCode (closedCode);
    sendChangeMessage();
}

void SequencerContent::CreateParamControls()
{
    // Removing first keeps a second display without a hide from doubling the widgets.
    RemoveParamControls();

    const auto& sources = GetSources();
    if (sources.layouts == nullptr)
        return;

    juce::String typeText;
    if (sources.effects != nullptr)
        sources.effects->GetEffectParameterTypeString (controllersBlock, XJ5::XY_STATE_X, typeText);
    // The layout variant is chosen by the block's type text, read for its X state. If the variant
    // or the page is not found, the dialog opens without widgets.
    auto* variant = sources.layouts->GetEffectVariant (controllersBlock, typeText);
    auto* page = variant != nullptr ? variant->GetEffectPage ("Sequencer") : nullptr;
    if (page == nullptr)
        return;

    for (const auto* control : page->parameterControls)
    {
        if (control->widgetType == EDITOR_WIDGET_SEQUENCER_SLIDER)
        {
            for (int stage = 0; stage < stageCount; ++stage)
            {
                // The template belongs to the layout, so each stage alters a copy. Stage 3, for
                // example, gets parameter 40, label "4" and an x three offsets right of the first
                // slider.
                auto copy = *control;
                copy.parameterId = StageParameter (stage);
                copy.label = juce::String (stage + 1);
                copy.exactPosition = true;
                copy.x = m_stages.sliderX + stage * m_stages.sliderOffset;
                copy.y = m_stages.sliderY;
                AddParamControl (CreateQOREffectParamCtrl (controllersBlock, &copy, nullptr, false));
            }
        }
        else if (control->widgetType == EDITOR_WIDGET_SEQUENCER_READOUT)
        {
            for (int stage = 0; stage < stageCount; ++stage)
            {
                // Two staggered rows of 16: stage 1 opens the upper row, stage 2 the lower.
                const bool even = stage % 2 == 0;
                // This is the column within the row: stages 4 and 5 both get column 2, one in each
                // row.
                const int k = stage / 2;
                auto copy = *control;
                copy.parameterId = StageParameter (stage);
                copy.label = juce::String (stage + 1);
                copy.exactPosition = true;
                copy.x = (even ? m_stages.evenX : m_stages.oddX) + k * m_stages.fieldOffset;
                copy.y = even ? m_stages.evenY : m_stages.oddY;
                AddParamControl (CreateQOREffectParamCtrl (controllersBlock, &copy, nullptr, false));
            }
        }
        else
        {
            // The page's other controls are built from their layout definition unchanged.
            AddParamControl (CreateQOREffectParamCtrl (controllersBlock, control, nullptr, false));
        }
    }
}

void SequencerContent::AddParamControl (std::unique_ptr<QOREffectParam> widget)
{
    // A widget that is no component cannot be shown. It is dropped here and destroyed with the
    // unique pointer.
    auto* component = ComponentOf (widget.get());
    if (component == nullptr)
        return;

    // A new widget missed earlier scale changes, so it takes the current factor now. Later changes
    // reach it through ScalingFactorChanged.
    if (auto* resizable = dynamic_cast<QORResizableComponent*> (widget.get()))
        resizable->SetScalingFactor (GetScalingFactor(), false);
    addAndMakeVisible (*component);
    m_widgets.push_back (std::move (widget));
}

void SequencerContent::RemoveParamControls()
{
    DialogFrame::DeleteWidgets (*this, m_widgets);
    m_selected = nullptr;
}

//==============================================================================
void SequencerContent::GetMatchingParamCtrls (juce::uint16 effectId,
                                              juce::uint16 paramId,
                                              juce::Array<QOREffectParam*>& out) const
{
    if (effectId != controllersBlock)
        return;

    // Matches are appended and the array is not cleared. One stage can give several, since its
    // slider and its readout share a parameter.
    for (const auto& widget : m_widgets)
        if (paramId == QOREffectParam::noParameter || widget->GetParameterId() == paramId)
            out.add (widget.get());
}

bool SequencerContent::IsSequencerCtrl (const void* broadcaster) const
{
    // The argument is an untyped address, and the broadcaster and component bases of one widget
    // can lie at different addresses, so both are compared.
    for (const auto& widget : m_widgets)
        if (broadcaster == static_cast<const juce::ChangeBroadcaster*> (widget.get())
            || broadcaster == ComponentOf (widget.get()))
            return true;
    return false;
}

void SequencerContent::UpdateMidiConnection (bool connected)
{
    // Only a lost connection acts here. A regained one leaves the enabled state as it is.
    if (! connected)
        EnableControls (false);
}

void SequencerContent::EnableControls (bool enable)
{
    for (auto& widget : m_widgets)
        if (dynamic_cast<QORLabelComponent*> (widget.get()) == nullptr)
            if (auto* component = ComponentOf (widget.get()))
                component->setEnabled (enable);
}

//==============================================================================
void SequencerContent::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    m_frame.Paint (g, getLocalBounds(), m_frame.title);
    DrawSelectionOutline (g, m_selected.getComponent());
}

void SequencerContent::mouseDown (const juce::MouseEvent& event)
{
    // A click beside the dialog box closes it, while one on the box itself does nothing.
    if (! m_frame.dialogBounds.contains (event.getPosition()))
        HideDlg();
}

bool SequencerContent::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    HideDlg();
    return true;
}

void SequencerContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    m_frame.ScaleChildren (GetScalingFactor(), m_widgets);
}

void SequencerContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &m_window.GetChangeBroadcaster())
    {
        // Controls are disabled while outgoing traffic is paused. Without an engine they count as
        // not paused and are enabled.
        if (m_window.GetChangeCode() == mainWindowPauseChanged)
            EnableControls (m_engine == nullptr || ! m_engine->IsOutgoingPaused());
        return;
    }

    for (auto& widget : m_widgets)
    {
        if (source != static_cast<juce::ChangeBroadcaster*> (widget.get()))
            continue;

        auto* component = ComponentOf (widget.get());
        if (component != m_selected.getComponent())
        {
            // The outline is drawn by this component and not by the widget, so a new selection
            // needs a repaint here.
            m_selected = component;
            repaint();
        }
        if (component != nullptr && component->isShowing())
            component->grabKeyboardFocus();
        return;
    }
}

void SequencerContent::buttonClicked (juce::Button* button)
{
    if (button == m_frame.closeButton.get())
        HideDlg();
}
