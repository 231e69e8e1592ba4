/*
 * Builds the details pane from the skin, shows a record's texts and turns button presses into
 * change codes. The skin's widget names fill the member pointers, and a widget that the skin lacks
 * leaves its pointer null, which the methods check. A press arrives in changeListenerCallback,
 * post stores its code under the lock and sends a change message, and the listener then reads the
 * code with getChangeCode. The audition-to button is the exception: it opens a menu and changes
 * the scratchpad choice without a code.
 */
#include "ui/exchange/details/BrekChangeDetailsComponent.h"

#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinOnlineWidget;
    namespace O = SkinOnlineAttribute;

    // Sets both the length of the audition-to menu and the range that handleAuditionToChoice
    // accepts.
    constexpr int scratchpadCount = 4;

    juce::String yesNo (bool value)
    {
        return value ? "Y" : "N";
    }
} // namespace

BrekChangeDetailsComponent::BrekChangeDetailsComponent (SkinManager* skin)
{
    InitializeSkinComponents (skin);
    // Agrees with the initial scratchpadIndex of 0, as the button's text counts from 1.
    setAuditionToBtnText (1);
    // The gap below the description in the skin's layout, taken before setBounds changes
    // bottomRect. With a bottomRect 200 high and a description ending at 190 it is 10.
    if (description != nullptr)
        bottomMargin = bottomRect.getHeight() - description->getBottom();
}

BrekChangeDetailsComponent::~BrekChangeDetailsComponent()
{
    // `children` owns the buttons and is destroyed after this body, so the pointers are still
    // valid here.
    for (auto* button : { previous, next, auditionTo, audition, saveToDisk, saveToDevice })
        if (button != nullptr)
            button->removeChangeListener (this);
}

void BrekChangeDetailsComponent::InitializeSkinComponents (SkinManager* skin)
{
    auto* section =
        skin != nullptr ? Skin_FindSection (skin->getSkinXML(), SkinSection::BrekChangeDetailsComponent) : nullptr;
    // Without a skin or its section the pane stays empty and the member pointers stay null.
    if (section == nullptr)
        return;

    // Ties each widget name to the member that receives the button. A new button also needs a
    // place in the lists of the destructor, setEnabled and changeListenerCallback.
    const std::pair<const char*, QORPaintedButton**> buttons[] = {
        { W::btnPreviousPreset, &previous }, { W::btnNextPreset, &next },       { W::btnAuditionTo, &auditionTo },
        { W::btnAudition, &audition },       { W::btnSaveToDisk, &saveToDisk }, { W::btnSaveToDevice, &saveToDevice },
    };
    const std::pair<const char*, QORLabelComponent**> labels[] = {
        { W::labelSelectedItemIndex, &itemIndex },
        { W::labelAuditionTo, &auditionToLabel },
        { W::labelName, &name },
        { W::labelAuthor, &author },
        { W::labelArtist, &artist },
        { W::labelSong, &song },
        { W::labelInstrument, &instrument },
    };

    for (auto* element : section->getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto widgetName = element->getStringAttribute (SkinAttribute::name);
        const auto colour = juce::Colour (Skin_ReadColour (*element, O::color, 0xff808080));
        // The rectangles are only painted, so they create no child component.
        if (widgetName == W::detailsDividerRect || widgetName == W::detailsTopRect)
        {
            auto& rect = widgetName == W::detailsTopRect ? topRect : dividerRect;
            rect = Skin_ReadRectangle (*element, SkinWidgetAttribute::bounds);
            (widgetName == W::detailsTopRect ? topColour : dividerColour) = colour;
            continue;
        }
        if (widgetName == W::detailsBottomRect)
        {
            bottomRect = Skin_ReadRectangle (*element, SkinWidgetAttribute::bounds);
            bottomColour = colour;
            cornerSize = (float) Skin_ReadReal (*element, O::cornerSize);
            outlineThickness = (float) Skin_ReadReal (*element, O::outlineThickness);
            continue;
        }

        // Owns the new widget until it moves into `children`. Moving the pointer does not move the
        // widget, so the plain member pointers stay valid.
        std::unique_ptr<juce::Component> child;
        for (const auto& [buttonName, slot] : buttons)
        {
            if (widgetName != buttonName)
                continue;
            auto button = CreatePaintedButton (skin, element, true);
            if (button == nullptr)
                break;
            // findWidget looks children up by this name.
            button->setName (widgetName);
            button->addChangeListener (this);
            *slot = button.get();
            child = std::move (button);
        }
        for (const auto& [labelName, slot] : labels)
        {
            if (widgetName != labelName)
                continue;
            auto label = CreateLabel (skin, element, widgetName);
            *slot = label.get();
            child = std::move (label);
        }
        if (widgetName == W::autoAuditionCheckbox)
        {
            auto box = CreateCheckBox (skin, element);
            autoAudition = box.get();
            child = std::move (box);
        }
        else if (widgetName == W::descriptionText)
        {
            auto editor = CreateTextEditor (skin, element, widgetName);
            if (editor != nullptr)
            {
                editor->setReadOnly (true);
                editor->setMultiLine (true, true);
                editor->setCaretVisible (false);
                editor->setScrollBarThickness (Skin_ReadInteger (*element, O::scrollbarThickness, 10));
                description = editor.get();
            }
            child = std::move (editor);
        }

        // Reached with null for a widget name that is not handled above or a widget that could not
        // be created.
        if (child == nullptr)
            continue;
        // Keeps the skin's bounds as the widget's unscaled default.
        if (auto* resizable = dynamic_cast<QORResizableComponent*> (child.get()))
            resizable->SetDefaultBounds (child->getBounds());
        addAndMakeVisible (*child);
        children.push_back (std::move (child));
    }
}

juce::Component* BrekChangeDetailsComponent::findWidget (const juce::String& widgetName) const
{
    for (const auto& child : children)
        if (child->getName() == widgetName)
            return child.get();
    return nullptr;
}

//==============================================================================
void BrekChangeDetailsComponent::showItemDetails (const SEARCH_DATA* record, CURRENT_SEARCH_TAB tab)
{
    // A missing record leaves the former texts in place; clearItemDetails is what empties them.
    if (record == nullptr)
        return;

    const auto set = [] (QORLabelComponent* label, const juce::String& text)
    {
        if (label != nullptr)
            label->setText (text, juce::dontSendNotification);
    };

    set (name, record->name);
    set (author, "Author: " + record->author);
    // Cabs and presets share the same three labels, so both branches must set all three or a text
    // of the other kind would remain.
    if (tab == SEARCH_TAB_CABS)
    {
        set (artist, "Type: " + record->cabtype);
        set (song, "Veridyn: " + yesNo (record->veridyn));
        set (instrument, "Sonalign of a live amp/cab: " + yesNo (record->live));
    }
    else
    {
        set (artist, "Band/Artist/Player: " + record->artist);
        set (song, "Song: " + record->song);
        set (instrument, "Instrument: " + record->instrument);
    }
    if (description != nullptr)
        description->setText ("Description: " + record->description, false);
}

void BrekChangeDetailsComponent::clearItemDetails()
{
    // The selected item's index text is not touched; it changes only through setSelectedItemIndex.
    for (auto* label : { name, author, artist, song, instrument })
        if (label != nullptr)
            label->setText ({}, juce::dontSendNotification);
    if (description != nullptr)
        description->clear();
}

void BrekChangeDetailsComponent::setSelectedItemIndex (const juce::String& text)
{
    if (itemIndex != nullptr)
        itemIndex->setText (text, juce::dontSendNotification);
}

juce::String BrekChangeDetailsComponent::getSelectedItemIndex() const
{
    return itemIndex != nullptr ? itemIndex->getText() : juce::String();
}

void BrekChangeDetailsComponent::showAuditionTo (bool show)
{
    // The label and its button are shown and hidden together.
    for (auto* child : { static_cast<juce::Component*> (auditionToLabel), static_cast<juce::Component*> (auditionTo) })
        if (child != nullptr)
            child->setVisible (show);
}

bool BrekChangeDetailsComponent::isAutoAuditionSet() const
{
    return autoAudition != nullptr && autoAudition->getToggleState();
}

void BrekChangeDetailsComponent::setAutoAudition (bool on)
{
    // Set without notification, so a change from code is not reported as a user's click.
    if (autoAudition != nullptr)
        autoAudition->setToggleState (on, juce::dontSendNotification);
}

int BrekChangeDetailsComponent::getChangeCode() const
{
    const juce::ScopedLock sl (lock);
    return changeCode;
}

// Hides the JUCE method of the same name, which is not virtual: a call through a juce::Component
// pointer disables the whole pane instead. The description is left out, so it can still be
// scrolled.
void BrekChangeDetailsComponent::setEnabled (bool enable)
{
    for (auto* button : { previous, next, auditionTo, audition, saveToDisk, saveToDevice })
        if (button != nullptr)
            button->setEnabled (enable);
    if (autoAudition != nullptr)
        autoAudition->setEnabled (enable);
}

void BrekChangeDetailsComponent::setBounds (int x, int y, int width, int height)
{
    // The painted background follows the pane's height.
    bottomRect.setHeight (height);
    // With a height of 300, a description at y 40 and a margin of 10, the description becomes 250
    // high. A pane too low for it gives 0, not a negative height.
    if (description != nullptr)
        description->setSize (description->getWidth(), juce::jmax (0, height - description->getY() - bottomMargin));
    juce::Component::setBounds (x, y, width, height);
}

// Changes the text only; handleAuditionToChoice also moves the index.
void BrekChangeDetailsComponent::setAuditionToBtnText (int scratchpad)
{
    if (auditionTo != nullptr)
        auditionTo->SetLabelText ("Scratchpad " + juce::String (scratchpad) + " "
                                  + juce::String::charToString ((juce::juce_wchar) SkinAsset::symbolDownTriangle));
}

void BrekChangeDetailsComponent::handleAuditionToChoice (int choice)
{
    // Also drops 0, the result of a dismissed JUCE menu, so the former choice stays.
    if (choice < 1 || choice > scratchpadCount)
        return;

    setAuditionToBtnText (choice);
    // The menu counts from 1 and the index from 0: choice 3 shows "Scratchpad 3" and stores 2.
    scratchpadIndex = choice - 1;
}

//==============================================================================
void BrekChangeDetailsComponent::paint (juce::Graphics& g)
{
    g.setColour (topColour);
    g.fillRect (topRect);
    g.setColour (bottomColour);
    g.fillRoundedRectangle (bottomRect.toFloat(), cornerSize);
    g.drawRoundedRectangle (bottomRect.toFloat(), cornerSize, outlineThickness);
    // Drawn last so that the bottom area cannot cover the divider.
    g.setColour (dividerColour);
    g.fillRect (dividerRect);
}

void BrekChangeDetailsComponent::ScalingFactorChanged (bool applyTransform)
{
    // The current bounds become the default; scaling is then applied as a transform, which leaves
    // getBounds unchanged.
    SetDefaultBounds (getBounds());
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));
}

void BrekChangeDetailsComponent::post (int code)
{
    {
        // The lock ends before the message is sent. JUCE delivers change messages later and merges
        // pending ones, so a listener reads the latest code.
        const juce::ScopedLock sl (lock);
        changeCode = code;
    }
    sendChangeMessage();
}

void BrekChangeDetailsComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The pane's own setEnabled does not clear this flag, but isEnabled is also false while a
    // parent is disabled.
    if (! isEnabled())
        return;

    if (source == auditionTo)
    {
        juce::PopupMenu menu;
        for (int i = 1; i <= scratchpadCount; ++i)
            menu.addItem (i, "Scratchpad " + juce::String (i));
        // The menu may answer after the pane is gone; the safe pointer is null then.
        juce::Component::SafePointer<BrekChangeDetailsComponent> safe (this);
        PopupMenuPresenter::get().Show (menu, juce::PopupMenu::Options().withTargetComponent (auditionTo),
                                        [safe] (int choice)
                                        {
                                            if (safe != nullptr)
                                                safe->handleAuditionToChoice (choice);
                                        });
        return;
    }

    const std::pair<QORPaintedButton*, int> codes[] = {
        { previous, codePrevious },         { next, codeNext },
        { audition, codeAudition },         { saveToDisk, codeSaveToDisk },
        { saveToDevice, codeSaveToDevice },
    };
    for (const auto& [button, code] : codes)
        if (source == button && button != nullptr)
            return post (code);
}
