#pragma once

#include "ui/shell/views/BlockLibNameView.h"
#include "ui/toolkit/LockedChangeCode.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

#include <memory>

class BlockLibraryManager;
class SkinManager;

// The small overlay in which the user names a block-library entry when a block is saved (Save, Save As) or
// an entry renamed. It only collects the text and reports the button or key: its listener checks the name,
// stores it and hides the dialog, or warns and gives the focus back. Message thread only.
class BlockLibNameDialog final : public BlockLibNameView, public juce::Button::Listener
{
public:
    enum BLOCKLIB_OPERATION
    {
        BLOCKLIB_OPERATION_SAVE = 1,
        BLOCKLIB_OPERATION_SAVE_AS = 2,
        BLOCKLIB_OPERATION_RENAME = 3,
    };

    enum CHANGE_CODE
    {
        CHANGE_CODE_NONE = 0,
        CHANGE_CODE_SHOWN = 1,
        CHANGE_CODE_SAVE = 2,
        CHANGE_CODE_SAVE_AS = 3,
        CHANGE_CODE_RENAME = 4,
        CHANGE_CODE_CANCEL = 5,
    };

    static constexpr int maxNameLength = 31;

    explicit BlockLibNameDialog (SkinManager* skin);
    ~BlockLibNameDialog() override;

    void DisplayDialog (BLOCKLIB_OPERATION operation,
                        const juce::Uuid& entry,
                        const juce::String& name,
                        BlockLibraryManager* library);
    // Hides the dialog and stores the code; any code but 0 is broadcast.
    void HideDialog (int code) override;
    int getChangeCode() const;

    void GetBlockId (juce::Uuid& entry) const { entry = m_entry; }
    void GetNameString (juce::String& name) const;
    BLOCKLIB_OPERATION GetDialogOperation() const { return m_operation; }
    void RefocusEditBox (bool selectAll);
    void GetContentPosition (juce::Rectangle<int>& bounds) const { bounds = m_bounds; }
    juce::Rectangle<int> GetContentPosition() const override { return m_bounds; }

    // The display text of an operation ("Save", "Save As", "Rename"); empty for others.
    static juce::String OperationText (int operation);
    // The confirmation code of an operation; 0 for others.
    static int ConfirmationCode (int operation);

    juce::String GetTitleText() const { return m_composedTitle; }
    juce::Rectangle<int> GetDialogBounds() const { return m_dialogBounds; }
    juce::TextEditor* GetEditBox() const { return m_editBox.get(); }
    juce::Button* GetSaveButton() const { return m_saveButton.get(); }
    juce::Button* GetCancelButton() const { return m_cancelButton.get(); }
    juce::Button* GetCloseButton() const { return m_closeButton.get(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void ScalingFactorChanged (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    void InitializeSkinComponents (SkinManager* skin);
    void SetChangeCode (int code, bool broadcast);
    void Confirm();

    juce::Image m_background;
    juce::Rectangle<int> m_bounds, m_dialogBounds, m_titleBounds;
    juce::Uuid m_entry { juce::Uuid::null() };
    BLOCKLIB_OPERATION m_operation = BLOCKLIB_OPERATION_SAVE;
    juce::String m_title, m_composedTitle;
    std::unique_ptr<juce::Font> m_titleFont;
    float m_titleHeight = 12.0f;
    juce::uint32 m_titleColour = 0xffffffff;

    std::unique_ptr<QORDrawableButton> m_closeButton, m_saveButton, m_cancelButton;
    std::unique_ptr<QORLabelComponent> m_description;
    std::unique_ptr<juce::TextEditor> m_editBox;

    LockedChangeCode m_changeCode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockLibNameDialog)
};
