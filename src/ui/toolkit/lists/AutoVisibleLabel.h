#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The in-place name editor of a list cell: a label that stays hidden and shows itself only while its editor
// is open. The editor takes at most `renameMaxLength` characters (0: no limit) of `renameCharacters` (empty:
// any). On closing it hands the keyboard focus back to the list that holds it.
class AutoVisibleLabel : public juce::Label
{
public:
    AutoVisibleLabel() = default;

    void SetRenameRestrictions (juce::int32 maxLength, const juce::String& characters);
    // Shows the label and opens its editor, which takes the keyboard focus.
    void OpenEditor();
    juce::int32 GetRenameMaxLength() const { return m_renameMaxLength; }
    const juce::String& GetRenameCharacters() const { return m_renameCharacters; }

protected:
    void editorShown (juce::TextEditor* textEditor) override;
    void editorAboutToBeHidden (juce::TextEditor* textEditor) override;

private:
    juce::int32 m_renameMaxLength = 0;
    juce::String m_renameCharacters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoVisibleLabel)
};
