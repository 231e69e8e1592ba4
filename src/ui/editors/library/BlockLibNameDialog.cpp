/*
 * Builds the naming overlay from the skin, shows it for one operation on one library entry, and
 * reports the outcome as a change code. DisplayDialog stores the entry and operation, prefills the
 * name and announces that the dialog is shown. Confirm turns the stored operation into its
 * confirmation code, while the cancel paths go through HideDialog. Listeners receive a bare change
 * message, so they fetch the code, entry and name through the getters afterwards.
 */
#include "ui/editors/library/BlockLibNameDialog.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace O = SkinOverlayAttribute;
    namespace W = SkinLibraryNameWidget;
    using namespace SkinReading;

    // The printable ASCII characters, blank to tilde: what a block file and a file name can both carry.
    juce::String PrintableAscii()
    {
        juce::String characters;
        // Runs from 32 to 126 inclusive, which gives 95 characters.
        for (juce::juce_wchar c = ' '; c <= '~'; ++c)
            characters << juce::String::charToString (c);
        return characters;
    }
} // namespace

BlockLibNameDialog::BlockLibNameDialog (SkinManager* skin)
{
    // Must come before setBounds, because it fills m_bounds from the skin.
    InitializeSkinComponents (skin);
    setBounds (m_bounds);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    setVisible (false);
}

BlockLibNameDialog::~BlockLibNameDialog() = default;

void BlockLibNameDialog::InitializeSkinComponents (SkinManager* skin)
{
    auto* section =
        Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, SkinSection::BlockLibraryNameDialog);
    // Without the section no widgets are created, which is why the other methods test the widget
    // pointers before using them.
    if (section == nullptr)
        return;

    const auto& e = *section;
    m_background = Image (skin, e, SkinViewAttribute::background);
    // The skin gives the position only; the size is that of the background image.
    m_bounds = { Integer (e, SkinViewAttribute::positionX), Integer (e, SkinViewAttribute::positionY),
                 m_background.getWidth(), m_background.getHeight() };
    m_dialogBounds = Rect (e, SkinAttribute::dlgBounds);
    m_titleBounds = Rect (e, O::titleBarBounds);
    m_titleHeight = Real (e, O::titleFontSize, 12.0);
    m_titleColour = ColourOr (e, O::titleFontColor, m_titleColour);
    if (Has (e, O::titleFont))
        m_titleFont = std::make_unique<juce::Font> (skin->getFontByFileName (Text (e, O::titleFont), m_titleHeight));
    m_title = Text (e, O::titleString);

    for (auto* widget : e.getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = widget->getStringAttribute (SkinAttribute::name);
        if (name == O::Close || name == W::SaveBtn || name == W::CancelBtn)
        {
            auto button = CreateQorDrawableButton (skin, widget, name, this, false);
            if (button == nullptr)
                continue;
            // addAndMakeVisible takes no ownership. The conditional below yields a reference to
            // the member that matches the name, and that member takes the button over.
            addAndMakeVisible (*button);
            (name == O::Close     ? m_closeButton
             : name == W::SaveBtn ? m_saveButton
                                  : m_cancelButton) = std::move (button);
        }
        else if (name == W::editBox)
        {
            m_editBox = CreateTextEditor (skin, widget, name);
            if (m_editBox != nullptr)
            {
                // Limits typing and pasting alike to 31 printable characters.
                m_editBox->setInputRestrictions (maxNameLength, PrintableAscii());
                addAndMakeVisible (*m_editBox);
            }
        }
        else if (name == W::description)
        {
            m_description = CreateLabel (skin, widget, name);
            if (m_description != nullptr)
            {
                m_description->setText (widget->getStringAttribute (O::string), juce::dontSendNotification);
                addAndMakeVisible (*m_description);
            }
        }
    }
}

//==============================================================================
juce::String BlockLibNameDialog::OperationText (int operation)
{
    switch (operation)
    {
        case BLOCKLIB_OPERATION_SAVE: return "Save";
        case BLOCKLIB_OPERATION_SAVE_AS: return "Save As";
        case BLOCKLIB_OPERATION_RENAME: return "Rename";
        default: return {};
    }
}

int BlockLibNameDialog::ConfirmationCode (int operation)
{
    switch (operation)
    {
        case BLOCKLIB_OPERATION_SAVE: return CHANGE_CODE_SAVE;
        case BLOCKLIB_OPERATION_SAVE_AS: return CHANGE_CODE_SAVE_AS;
        case BLOCKLIB_OPERATION_RENAME: return CHANGE_CODE_RENAME;
        default: return CHANGE_CODE_NONE;
    }
}

void BlockLibNameDialog::DisplayDialog (BLOCKLIB_OPERATION operation,
                                        const juce::Uuid& entry,
                                        const juce::String& name,
                                        BlockLibraryManager* library)
{
    m_entry = entry;
    m_operation = operation;
    m_composedTitle = m_title + ": " + OperationText (operation);

    // The text is filled in only when the entry is found. The name comes from the first source
    // that is not empty: the caller's argument, the block's own name, then the directory string of
    // its effect type.
    if (auto* block = library != nullptr ? library->GetBlock (entry) : nullptr;
        block != nullptr && m_editBox != nullptr)
    {
        auto text = name;
        if (text.isEmpty())
            block->GetName (text);
        if (text.isEmpty())
            text = GetStringByValue (XJ5::g_effectTypeDirectoryStrings, block->GetEffectType());
        // The false keeps the editor from reporting this as a change made by the user.
        m_editBox->setText (text, false);
        m_editBox->moveCaretToEnd();
        m_editBox->selectAll();
    }

    // The dialog has to be visible before RefocusEditBox runs, since that gives the focus only to
    // an edit box that is showing.
    setVisible (true);
    setWantsKeyboardFocus (true);
    toFront (false);
    RefocusEditBox (false);
    SetChangeCode (CHANGE_CODE_SHOWN, true);
}

void BlockLibNameDialog::HideDialog (int code)
{
    setVisible (false);
    setWantsKeyboardFocus (false);
    // Code 0 hides the dialog silently; every other code tells the listeners why it closed.
    SetChangeCode (code, code != CHANGE_CODE_NONE);
}

int BlockLibNameDialog::getChangeCode() const
{
    return m_changeCode.Get();
}

void BlockLibNameDialog::SetChangeCode (int code, bool broadcast)
{
    // sendChangeMessage delivers later from the message loop and merges repeated calls. The code
    // is therefore stored first, and a listener sees the last one set before it is called.
    m_changeCode.Set (code);
    if (broadcast)
        sendChangeMessage();
}

void BlockLibNameDialog::GetNameString (juce::String& name) const
{
    name = m_editBox != nullptr ? m_editBox->getText() : juce::String();
}

void BlockLibNameDialog::RefocusEditBox (bool selectAll)
{
    if (m_editBox == nullptr)
        return;

    if (selectAll)
    {
        m_editBox->moveCaretToEnd();
        m_editBox->selectAll();
    }
    // A component that is not on screen cannot take the keyboard focus.
    if (m_editBox->isShowing())
        m_editBox->grabKeyboardFocus();
}

// The listener hides the dialog once it accepts the name; until then it stays open.
void BlockLibNameDialog::Confirm()
{
    // Save As, operation 2, becomes code 3. An operation without a code gives 0 and is not
    // broadcast.
    const int code = ConfirmationCode (m_operation);
    SetChangeCode (code, code != CHANGE_CODE_NONE);
}

//==============================================================================
void BlockLibNameDialog::mouseDown (const juce::MouseEvent& event)
{
    // The component is as large as the background image, so a click can land on it and still be
    // outside the inner dialog rectangle; that counts as cancelling.
    if (! m_dialogBounds.contains (event.getPosition()))
        HideDialog (CHANGE_CODE_CANCEL);
}

bool BlockLibNameDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        Confirm();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        HideDialog (CHANGE_CODE_CANCEL);
        return true;
    }
    return false;
}

void BlockLibNameDialog::buttonClicked (juce::Button* button)
{
    if (button == m_saveButton.get())
        Confirm();
    else if (button == m_closeButton.get() || button == m_cancelButton.get())
        HideDialog (CHANGE_CODE_CANCEL);
}

void BlockLibNameDialog::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    if (m_background.isValid())
        g.drawImage (m_background, 0, 0, m_bounds.getWidth(), m_bounds.getHeight(), 0, 0, m_background.getWidth(),
                     m_background.getHeight());

    if (m_composedTitle.isEmpty())
        return;
    // A copy of the stored font, so setting the height here leaves m_titleFont unchanged.
    auto font = m_titleFont != nullptr ? *m_titleFont : juce::Font();
    font.setHeight (m_titleHeight);
    g.setFont (font);
    g.setColour (juce::Colour (m_titleColour));
    g.drawText (m_composedTitle, m_titleBounds, juce::Justification::centred, false);
}

void BlockLibNameDialog::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    const auto factor = GetScalingFactor();
    // The casts keep null pointers null, so widgets absent from the skin are skipped. The edit box
    // is a plain juce::TextEditor and has no scaling factor to receive.
    for (auto* child : { (QORResizableComponent*) m_closeButton.get(), (QORResizableComponent*) m_description.get(),
                         (QORResizableComponent*) m_saveButton.get(), (QORResizableComponent*) m_cancelButton.get() })
        if (child != nullptr)
            child->SetScalingFactor (factor, false);
}
