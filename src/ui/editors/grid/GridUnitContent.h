#pragma once

#include "ui/editors/grid/BLOCK_PROPERTIES.h"
#include "ui/editors/grid/BlockStatePoll.h"
#include "ui/editors/grid/GridConnectionRule.h"
#include "ui/editors/grid/GridDropDecision.h"
#include "ui/editors/grid/JACK_PROPERTIES.h"
#include "ui/shell/views/GridEditorView.h"

#include <functional>
#include <optional>

class BlockLibraryManager;
class CableComponent;
class EffectManager;
class ImageDepot;
class JackComponent;
class LanguageFileMgr;
class PresetManager;
class QORDrawableButton;
class QORGrid;
class QORMidiProcessing;
class ShellWindow;
class SkinManager;
class Xj5BlockComponent;

// The routing grid in the middle of the main window: 4 x 12 cells between the grid input and output, the
// cables between them, two jacks per cell for making and breaking connections, and the view buttons. It
// never changes the routing itself: every edit is a request to the command sequencer, and the grid redraws
// from the sequencer's mirror when the request's end code arrives. Its selection is its change code.
class GridUnitContent : public GridEditorView, public juce::Button::Listener, public juce::DragAndDropContainer
{
public:
    enum CHANGE_CODE
    {
        selectionChanged = 1,
        cellDoubleClicked = 2,
        controllersClicked = 3,
        footswitchesClicked = 4,
        midiClicked = 5,
        globalClicked = 6,
    };

    // What the grid works with; the window's constructor fetches the program's singletons.
    struct Services
    {
        SkinManager* skin = nullptr;
        QORMidiProcessing* engine = nullptr;
        PresetManager* sequencer = nullptr;
        EffectManager* effects = nullptr;
        ImageDepot* depot = nullptr;
        LanguageFileMgr* prompts = nullptr;
        BlockLibraryManager* library = nullptr;
        const QORMillisecondClock* clock = nullptr; // the system clock when none
        // Fills a cell's context menu with the program's grid block commands, library and insert items, and
        // runs a chosen library or insert item (the command manager runs the others itself).
        std::function<void (juce::PopupMenu&)> fillBlockMenu;
        std::function<void (int itemId)> runBlockMenuChoice;
    };

    GridUnitContent (ShellWindow& window, const Services& services);

    // The program's singletons on the given skin.
    static Services ProgramServices (SkinManager* skin,
                                     std::function<void (juce::PopupMenu&)> fillBlockMenu,
                                     std::function<void (int itemId)> runBlockMenuChoice);
    ~GridUnitContent() override;

    // GridEditorView
    juce::Rectangle<int> GetContentPosition() const override;
    void ProcessLoop() override;
    // The block-state poll runs while a modifier drives a bypass.
    bool HasPendingWork() const override;
    void UpdateMidiConnection (bool connected) override;
    int getChangeCode() const override;
    bool GetSelectedBlock (int& row, int& column) const override;
    juce::uint16 GetSelectedEffect() const override;
    bool IsControllerSelected() const override;
    bool SelectEffect (juce::uint16 effectId) override;
    void NavigationMode (bool on) override;
    bool IsBlockConnected (int row, int column) override;
    bool SelectedBlock_RemoveEffect() override;
    bool SelectedBlock_InsertEffect (juce::uint16 effectId) override;
    bool SelectedBlock_InitializeEffect (bool keepType) override;
    bool SelectedBlock_DisconnectAll() override;
    bool SelectedCable_Disconnect() override;
    bool InsertBlockLibraryFile (const juce::File& file) override;
    // A file dropped on a cell goes into that cell (or the type's fixed element).
    bool InsertBlockLibraryFile (const juce::File& file, std::optional<GridLocation> cell);

    // Framework hooks.
    void ScalingFactorChanged (bool applyTransform) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Selection.
    void SetBlockToggle (int row, int column, bool on);
    void SetBlockToggleAfterDrawGrid (int row, int column) override;
    void SetBlockToggleAfterDrawGrid (juce::uint16 effectId) override;
    bool DrawGrid (const QORGrid* grid);
    // The Global, Controllers and MIDI buttons are clicked later, as a user's click arrives, or at once
    // where what follows needs the selection in place; at once counts as selected.
    enum class ViewButton
    {
        later,
        atOnce
    };
    bool SelectEffect (juce::uint16 effectId, ViewButton click);

    // For the cells and the connection logic.
    void SetDragOverEffect (juce::uint16 effectId) { m_dragOverEffect = effectId; }
    juce::uint16 GetDragOverEffect() const { return m_dragOverEffect; }
    JackComponent* GetJackAt (int row, int column, bool input) const;
    Xj5BlockComponent* GetCellAt (int row, int column) const;
    CableComponent* GetSelectedCable() const;
    CableComponent* GetCableAt (const GridLocation& source, const GridLocation& destination) const;
    int GetCableCount() const { return m_cables.size(); }
    CableComponent* GetCable (int index) const { return m_cables[index]; }
    PresetManager* GetSequencer() const { return m_services.sequencer; }
    void ExecuteDrop (const GridDropDecision& decision);
    void ShowBlockContextMenu (Xj5BlockComponent& cell);
    // A cell's context-menu choice.
    void HandleContextMenuChoice (int itemId);
    bool IsBusy() const { return m_busy; }
    bool IsInNavigationMode() const { return m_navigationMode; }
    QORDrawableButton* GetGridInput() const { return m_gridInput.get(); }
    QORDrawableButton* GetGridOutput() const { return m_gridOutput.get(); }
    QORDrawableButton* GetViewButton (CHANGE_CODE code) const;

    // Connections.
    void HandleJackClick (JackComponent* jack);
    bool ConnectWithSelectedJack (juce::Button* target);
    bool IsValidJackConnection (const JackComponent* jack,
                                const juce::Button* target,
                                GridLocation& source,
                                GridLocation& destination) const;
    void ShowValidJackConnections (JackComponent* jack);
    void ExecutGridConnection (const GridLocation& source, const GridLocation& destination);
    bool DisconnectCable (CableComponent* cable);
    JackComponent* IsButtonJack (const juce::Button* button) const;
    JackComponent* GetSelectedJack() const { return m_selectedJack; }

private:
    struct GridGeometry
    {
        int blockWidth = 0, blockHeight = 0, spacingX = 0, spacingY = 0, offsetX = 0, offsetY = 0;
        float cableThickness = 0.0f;
        juce::uint32 cableColour = 0, cableSelectedColour = 0;
        juce::String cableTooltip;
    };

    void InitializeSkinComponents();
    void ReadSkinWidget (const juce::XmlElement& element);
    void ReadBlockIcons (const juce::XmlElement& icons);
    void ReadCursorsAndOverlays (const juce::XmlElement& section);
    void CreateCells();
    bool GetBoundsForBlock (int row, int column, juce::Rectangle<int>& bounds) const;
    bool GetCableEndpoint (int row, int column, bool atEnd, juce::Point<int>& point) const;
    void CreateCableComponent (const GridLocation& from, const GridLocation& to);
    void RemoveCables();

    void ClickElement (juce::Button* element, bool synchronous);
    juce::Button* ElementAt (const GridLocation& location) const;
    juce::Button* GetSelectedElement() const;
    std::optional<GridLocation> SelectedLocation() const;
    void UpdateCurrentSelection (juce::Button* element);
    void ClearBlockToggleStates();
    void ClearJackToggleStates();
    void ClearCableToggleStates();
    void ClearAllHightlightStates();
    void ClearSelection(); // every cable, jack and element deselected, highlights cleared
    void RedrawWithSelectionReset();
    void UpdateGridBlockStates();
    void UpdateGridXyStates();
    void ResetGridBlockStates();
    void CheckForSysexError();
    juce::String RefusalReason (juce::uint8 status) const;
    void EnableGridControls (bool on);
    void broadcastChangeCode (int code, bool synchronous);
    void HandleSequencerCode();
    void NavigateGrid (int keyCode);
    juce::String PromptText (int id, const char* fallback) const;
    bool IsSpecialWidget (const juce::Button* button) const;
    void ForEachViewButton (const std::function<void (QORDrawableButton&)>& action) const;

    // Display setters; -1 for a row or column means all of them.
    void SetBlockHighlight (int row, int column, bool on, bool exclusive);
    void SetJackHighlight (int row, int column, bool input, bool on, bool exclusive);
    void SetJackVisible (int row, int column, bool input, bool visible);
    void SetJackCableState (int row, int column, bool input, bool hasCable);
    void ShowJackIcon (int row, int column, bool input, bool show);
    template <typename Action>
    void ForJacks (int row, int column, bool input, Action action) const;

    ShellWindow& m_window;
    Services m_services;
    BlockStatePoll m_poll;

    static constexpr int cellBorder = 3;
    // The effects the fixed elements stand for.
    static constexpr juce::uint16 gridInputEffect = 139, gridOutputEffect = 140, controllersEffect = 141,
                                  globalEffect = 1, midiEffect = 207;
    static constexpr int selectionGroup = 2, jackGroup = 3, cableGroup = 4;
    static constexpr int commandBypassEngage = 1206, commandInsertLibraryBlock = 2002;
    static constexpr int promptDspOverload = 37, promptNotRoutable = 38, promptBlockDisabled = 109;
    GridGeometry m_geometry;
    juce::Rectangle<int> m_defaultBounds, m_gridRect, m_inputRect, m_outputRect;
    juce::Image m_background, m_gridImage;
    BLOCK_PROPERTIES m_emptyBlock, m_effectBlock;
    JACK_PROPERTIES m_jackInput, m_jackOutput;

    juce::OwnedArray<Xj5BlockComponent> m_cells; // row by row
    juce::OwnedArray<JackComponent> m_jacks;     // per cell: input, then output
    juce::OwnedArray<CableComponent> m_cables;
    std::unique_ptr<QORDrawableButton> m_gridInput, m_gridOutput;
    std::unique_ptr<QORDrawableButton> m_controllersButton, m_footswitchesButton, m_midiButton, m_globalButton;

    JackComponent* m_selectedJack = nullptr;
    juce::uint16 m_dragOverEffect = 0;
    std::optional<GridLocation> m_reselectCell;
    std::optional<juce::uint16> m_reselectEffect;
    bool m_busy = false;
    bool m_navigationMode = false;

    int m_changeCode = 0;
    juce::CriticalSection m_changeLock;

    JUCE_DECLARE_NON_COPYABLE (GridUnitContent)
};
