/*
 * Reads the shared parts of a dialog from its skin section, paints them, and tears down or
 * rescales the widgets that the dialog owns. Read fills the public fields and puts the Close
 * button into the owner; Paint then works from those fields alone, with its own fallbacks for a
 * missing image, font or size. DeleteWidgets and ScaleChildren take the widget list from the
 * caller, because the frame itself keeps only the Close button.
 */
#include "ui/editors/dialogs/DialogFrame.h"

#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

void DialogFrame::Read (SkinManager* skin,
                        const juce::XmlElement* section,
                        TITLE_NAMES names,
                        juce::Component& owner,
                        juce::Button::Listener* listener)
{
    using namespace SkinReading;
    namespace O = SkinOverlayAttribute;
    if (skin == nullptr || section == nullptr)
        return;

    const auto& e = *section;
    background = Image (skin, e, SkinViewAttribute::background);
    position = Point (e, SkinViewAttribute::positionX, SkinViewAttribute::positionY);
    if (Has (e, SkinAttribute::dlgBounds))
        dialogBounds = Rect (e, SkinAttribute::dlgBounds);
    if (Has (e, O::titleBarBounds))
        titleBounds = Rect (e, O::titleBarBounds);
    // A missing size gives 0 here, not the field's initial 12; Paint turns 0 back into 12.
    titleSize = Real (e, names.size, 0.0);
    titleColour = ColourOr (e, names.colour, titleColour);
    if (Has (e, names.font))
        titleFont = std::make_unique<juce::Font> (skin->getFontByFileName (Text (e, names.font), titleSize));
    title = Text (e, O::titleString);

    for (auto* widget : e.getChildWithTagNameIterator (SkinElement::Widget))
        if (widget->getStringAttribute (SkinAttribute::name) == O::Close && closeButton == nullptr)
        {
            // A failed creation leaves closeButton null, so a later widget of the same name gets
            // its turn; after one success the rest are skipped.
            closeButton = CreateQorDrawableButton (skin, widget, O::Close, listener, false);
            if (closeButton != nullptr)
            {
                closeButton->setWantsKeyboardFocus (false);
                owner.addAndMakeVisible (*closeButton);
            }
        }
}

void DialogFrame::Paint (juce::Graphics& g, juce::Rectangle<int> size, const juce::String& text) const
{
    if (background.isValid())
        g.drawImage (background, size.getX(), size.getY(), size.getWidth(), size.getHeight(), 0, 0,
                     background.getWidth(), background.getHeight());

    if (text.isEmpty())
        return;

    // Works on a copy, as this method is const and the height set below may differ from the stored
    // font's.
    auto font = titleFont != nullptr ? *titleFont : juce::Font();
    font.setHeight (titleSize > 0.0f ? titleSize : 12.0f);
    g.setFont (font);
    g.setColour (juce::Colour (titleColour));
    g.drawText (text, titleBounds, juce::Justification::centred, true);
}

void DialogFrame::DeleteWidgets (juce::Component& owner, WIDGETS& widgets)
{
    for (auto& widget : widgets)
    {
        // Listeners go first, so a change sent while the readout editor closes reaches nobody; the
        // component then leaves its owner before clear() destroys it.
        widget->removeAllChangeListeners();
        widget->HideReadoutEditor();
        if (auto* component = dynamic_cast<juce::Component*> (widget.get()))
            owner.removeChildComponent (component);
    }
    widgets.clear();
}

void DialogFrame::ScaleChildren (double factor, const WIDGETS& widgets) const
{
    if (closeButton != nullptr)
        closeButton->SetScalingFactor (factor, false);
    for (const auto& widget : widgets)
        if (auto* resizable = dynamic_cast<QORResizableComponent*> (widget.get()))
            resizable->SetScalingFactor (factor, false);
}

void DialogFrame::SetChangeCode (int code)
{
    m_changeCode.Set (code);
}

int DialogFrame::GetChangeCode() const
{
    return m_changeCode.Get();
}
