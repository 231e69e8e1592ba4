/*
 * Ties the life of an in-place name editor to the label's visibility: opening shows both, closing
 * hides the label and sends the keyboard focus to the enclosing list.
 */
#include "ui/toolkit/lists/AutoVisibleLabel.h"

#include "ui/toolkit/lists/QorScrollableListCtrl.h"

void AutoVisibleLabel::SetRenameRestrictions (juce::int32 maxLength, const juce::String& characters)
{
    m_renameMaxLength = maxLength;
    m_renameCharacters = characters;
}

void AutoVisibleLabel::OpenEditor()
{
    // Visible first: the editor grabs the focus before the label learns that it is shown.
    setVisible (true);
    showEditor();
}

void AutoVisibleLabel::editorShown (juce::TextEditor* textEditor)
{
    if (textEditor != nullptr)
        textEditor->setInputRestrictions (juce::jmax (0, m_renameMaxLength), m_renameCharacters);

    setVisible (true);
    juce::Label::editorShown (textEditor);
}

void AutoVisibleLabel::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    setVisible (false);
    // The base class call can run callbacks that delete this label, so a weak pointer is taken
    // beforehand and tested before the parent lookup.
    juce::Component::SafePointer<AutoVisibleLabel> self (this);
    juce::Label::editorAboutToBeHidden (textEditor);

    if (self == nullptr)
        return;

    if (auto* list = findParentComponentOfClass<QorScrollableListCtrl>())
        list->grabKeyboardFocus();
}
