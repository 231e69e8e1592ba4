/*
 * Declares the adapter that lets the effect editor work with the content's other views through the
 * EditorDialogPeers interface, without knowing the content component. It holds one reference and
 * no state of its own, so each answer reflects the content at the time of the call.
 */
#pragma once

#include "ui/editors/dialogs/EditorDialogPeers.h"

// A forward declaration is enough, as only a reference is held here.
class Xj5ContentComponent;

// The effect editor's peers in the program: the content's views that have landed. The editor tells the
// grid's broadcasts from the others' by these, and follows the grid's selection.
class ContentEditorPeers final : public EditorDialogPeers
{
public:
    explicit ContentEditorPeers (const Xj5ContentComponent& content) : m_content (content) {}

    const juce::ChangeBroadcaster* Grid() const override;
    int GridChangeCode() const override;
    juce::uint16 GridSelectedEffect() const override;
    const juce::ChangeBroadcaster* Preferences() const override;
    int PreferencesChangeCode() const override;
    const juce::ChangeBroadcaster* Tuner() const override;
    const juce::ChangeBroadcaster* RawTransferDialog() const override;
    int RawTransferDialogChangeCode() const override;
    juce::String RawTransferExportDirectory() const override;
    void UpdateStripMenus() override;
    void UpdateStripAmpNames() override;
    BlockLibNameDialog* NameDialog() const override;
    const QOR_MENU_HELPER* XyMenuRows() const override;
    const QOR_MENU_HELPER* LibraryMenuRows() const override;
    bool InsertBlockLibraryFile (const juce::File& file) override;
    void UpdateBlockMenu() override;
    void RevealToUser (const juce::File& file) override;
    std::unique_ptr<juce::Component>
    CreateFootswitchGrid (int mode, const juce::String& title, const juce::String& instructions) override;

private:
    // Private here, so these two are reached through the base class and not through this type.
    ModifierDlgContent* Modifier() const override;
    SequencerContent* Sequencer() const override;

    // Not owned: the content has to outlive this object. The const covers the content itself, not
    // the views it hands out, which the update methods do change.
    const Xj5ContentComponent& m_content;
};
