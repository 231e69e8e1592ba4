/*
 * Puts a block editor behind three interfaces: the shell drives it as an EffectEditorView, JUCE
 * hands it dropped files as a FileDragAndDropTarget, and the shared parameter code reaches it as
 * ParamControlUtilities. Edits enter through the widget handlers and device news through the
 * change callback and the completion handlers. Outgoing work waits in two separate places, a slot
 * for a single parameter value and a queue of owned MIDI requests, and each has its own test for
 * being empty. The shown effect, the current page, the selection and the widget list are shared by
 * nearly all of this, so a change to one of them has to keep the others in step.
 */
#pragma once

#include "device/model/layouts/EffectVariant.h"
#include "device/protocol/QORSysexMsg.h"
#include "ui/editors/ParamControlUtilities.h"
#include "ui/editors/effect/EffectEditorPeers.h"
#include "ui/shell/views/EffectEditorView.h"

#include <deque>
#include <memory>
#include <vector>

// Forward declarations are enough for the pointers and references below, but a std::unique_ptr to
// one of these types can be destroyed or reset only where the full type is known. Inline code
// added to this header must therefore not reset such a member or delete such an object.
class BlockEntry;
class BlockLibNameDialog;
class BlockLibraryManager;
class ImageDepot;
class PresetManager;
class QORBorderedImageComponent;
class QORGraphComponent;
class QORLabelComponent;
class QORMidiMessage;
class QORMidiProcessing;
class QORToggleButton;
class ShellWindow;
class SkinManager;
class XYToggleComponent;

// The block editor in the lower part of the main window. It always shows one block (or a pseudo-block of
// the grid): a header with the block's name, icon, X/Y toggle and type and library drop-downs, a column of
// page buttons, and the parameter widgets of the current page built from the layout description and placed
// by the skin's page layouts. It fills them from the device model when the sequencer has read the block,
// sends the user's edits through the sequencer, and holds back one dragged value while a set runs.
// Message thread only.
class EffectEditorContent : public EffectEditorView, public juce::FileDragAndDropTarget, public ParamControlUtilities
{
public:
    // What it reads and drives; the program's singletons unless a test gives its own.
    struct SERVICES
    {
        ParamControlUtilities::SOURCES sources;
        PresetManager* presets = nullptr;
        SkinManager* skin = nullptr;
        ImageDepot* images = nullptr;
        BlockLibraryManager* library = nullptr;
        // Null is a meaningful value here, not an error, so code that needs the engine cannot rely
        // on this field alone.
        QORMidiProcessing* engine = nullptr; // the program's when none is given

        static SERVICES Program (SkinManager* skin);
    };

    EffectEditorContent (ShellWindow& window, SkinManager* skin);
    // The services are kept by value, so the caller's struct may go away after the call, but the
    // objects behind its pointers must live as long as the editor uses them. Leaving out peers
    // passes a null unique_ptr, and SetPeers can supply them afterwards.
    EffectEditorContent (ShellWindow& window, const SERVICES& services, std::unique_ptr<EffectEditorPeers> peers = {});
    // Declared here without a body because the unique_ptr members hold types that are incomplete
    // in this header. Defaulting it inline would make each includer compile their deletion and
    // fail.
    ~EffectEditorContent() override;

    // The editor takes ownership: the caller's unique_ptr is moved from, so the caller must not
    // count on still reaching the peers through it.
    void SetPeers (std::unique_ptr<EffectEditorPeers> peers);

    //==============================================================================
    // Pages and widgets
    void InitializeSkinComponents();
    // A new record for one page-layout element, owned by the caller; none without an element or a skin.
    PageLayout* Skin_ReadPageLayouts (juce::XmlElement* element);
    void CreatePageButtons();
    void RemovePageButtons();
    void RemoveParamControls();
    void DisplayCommonControls (juce::uint16 effectId);
    void HandleGridSelectionChange (juce::uint16 effectId, bool toggleBypass);
    void HandleGetParamValuesComplete();
    void UpdatePageButtons();
    void CreateParamControls();
    void CreateParamControls_Section (PageLayout* layout,
                                      EffectPage* page,
                                      std::vector<EditorControl*>& controls,
                                      bool mixerRow);
    void CreateControllerModifierLabels (PageLayout* layout);

    void HandlePageButtonClick (juce::Component* button);
    void TogglePageButtons (juce::Component* button);
    // Takes a button's position in the row, which is not the same number as a page index.
    // GetPageButtonPosition translates from page index to position and can answer -1, so check its
    // result before passing it on.
    bool TogglePageButton (int position);
    bool ToggleNextPageButton (bool forward) override;
    void ShowAllPageButtons (bool show);
    int GetVisiblePageButtonCount() const;
    int GetPageButtonIndex (const juce::String& label) const;
    bool IsPageButton (juce::Component* component) const;
    // The position of the button that opens the page index; -1 when no visible button does.
    int GetPageButtonPosition (int pageIndex) const;

    PageLayout* GetPageLayout() const;
    EffectPage* GetCurrentPage() const;
    QOREffectParam* GetParamControlByParamId (juce::uint16 effectId, juce::uint16 paramId) const;
    QOREffectParam* GetParamControlEditing() const;
    // Accepts a plain Component because the selection need not be a parameter widget. Code that
    // needs a QOREffectParam cannot assume that the selected component is one.
    bool SetSelectedControl (juce::Component* component);
    void SetFocusOrder();
    bool SetKeyboardFocus (juce::Component* component);

    //==============================================================================
    // Change handling and edits
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void HandleSequencerCode (int code, bool ok);
    void HandleGridCode (int code, juce::uint16 selectedEffect);
    void HandleParamWidget (QOREffectParam* widget);
    void HandleParamSelected (QOREffectParam* widget);
    void HandleParamChange (QOREffectParam* widget);
    void HandleParamChangeMod (QOREffectParam* widget);
    void HandleParamChangeIncremental (QOREffectParam* widget, bool up, bool granularity);
    void HandleParamChangeDefault (QOREffectParam* widget);
    void HandleParamChangeDirect (QOREffectParam* widget);
    void HandleParamChangeSecondary (QOREffectParam* widget);
    void HandlePitchTonicChange (QOREffectParam* widget);
    bool PendingMessage_TrySend (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 value);
    void PendingMessage_SendPending();
    // Only effectId marks the slot as free. A slot of {0, 5, 100} reads as empty whatever its
    // other fields hold, while {100, 5, 0} is occupied, since 0 is an ordinary parameter value.
    bool IsPendingSlotEmpty() const { return m_pending.effectId == 0; }
    void HandleSetParamComplete();
    bool HasDependentParamControls (juce::uint16 paramId, juce::Array<juce::uint16>& out) const;
    void EnableControls (bool enable);
    void HandleKnobModeChange();
    void HandleMouseScrollingChange();

    //==============================================================================
    // Values, modifiers and device data
    void UpdateParamControl (QOREffectParam* widget, const QORSysexMsg::PAYLOAD_PARAM_SET_IN& value);
    void UpdateAllParamControls();
    void HandleGetMultiParamValuesComplete();
    void UpdateSceneControlLabel();
    void UpdateCommonControls();
    bool GetDropDownMenuFromParamId (juce::uint16 effectId,
                                     juce::uint16 paramId,
                                     juce::StringArray& numbers,
                                     juce::StringArray& names,
                                     juce::Array<juce::uint16>& values,
                                     juce::Array<bool>& italic) override;
    void UpdateParamControlDropDown (juce::uint16 effectId, juce::uint16 paramId);
    void HandleRefreshCabNames();
    void RequestQueryCabinetName();
    void RequestQueryCabinetName (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 value);
    void RequestQueryGraphData();
    void DrawGraph();
    bool QueryConnectedModifiers();
    void UpdateAllModifierStates();
    void DisplayModifierDialog (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 modifierParamId);
    void HandleModifierDlgClosed();
    void HandleSetTempoComplete();
    void HandlePresetInitComplete();
    void InitializeLooperParamDefinition();

    //==============================================================================
    // Live broadcasts, controllers, the X/Y menu and the block library. The senders give the queued request,
    // which the editor owns until it leaves the queue, or none.
    QORMidiMessage* SendControllerMsg (int controller, int value);
    QORMidiMessage* EnableLooperStateBroadcast (bool on);
    QORMidiMessage* BroadcastKnob_SendMsg (const QORSysexMsg::PAYLOAD_BROADCAST_KNOB& list);
    void ProcessBroadcastKnob (QORMidiMessage* request);
    void ProcessLooperState (QORMidiMessage* request);
    void HandleXyToggleContextMenu();
    void BlockLibrary_UpdateDropDownMenu();
    void BlockLibrary_UpdateDropDownFieldColor();
    void BlockLibrary_HandleChangeValue();
    bool SetBlockLibraryObject (BlockEntry* entry, juce::uint16 effectId, bool isNew);
    void HandleBlockLibraryQuery();
    void HandleBlockLibraryQueryAll();
    void HandleBlockLibraryLoadComplete();
    bool HandleBlockLibDlgSave();
    void HandleBlockLibDlgCancel();
    void HandleBlockLibraryEffectEdited (juce::uint16 effectId);

    //==============================================================================
    // What the tests and the shell read
    juce::uint16 GetShownEffect() const { return m_shownEffect; }
    int GetCurrentPageIndex() const { return m_currentPage; }
    bool IsPageShown() const { return m_pageShown; }
    juce::Component* GetSelectedControl() const { return m_selected.getComponent(); }
    // Returns the live array, not a copy. Adding or removing widgets while a caller loops over
    // this reference changes the list under the loop.
    const juce::Array<QOREffectParam*>& GetParamControls() const { return m_widgets; }
    const juce::Array<QORToggleButton*>& GetPageButtons() const { return m_pageButtons; }
    juce::String GetEffectNameText() const;
    // The component getters lend a pointer that the editor still owns, and it is null while the
    // component does not exist. Callers must not delete it, and should ask again instead of
    // storing it.
    QORBorderedImageComponent* GetEffectIcon() const { return m_icon.get(); }
    XYToggleComponent* GetXyToggle() const { return m_xyToggle.get(); }
    DropDownLargeList* GetEffectTypesDropDown() const { return m_typesDropDown.get(); }
    DropDownLargeList* GetBlocksLibraryDropDown() const { return m_libraryDropDown.get(); }
    QORGraphComponent* GetGraph() const { return m_graph.get(); }
    juce::Component* GetFootswitchGrid() const { return m_footswitchGrid.get(); }
    juce::Component* GetFootswitchFunctionTitle() const;
    juce::Component* GetFootswitchFunctionInfo() const { return m_functionInfo.get(); }
    bool IsLooperBroadcastOn() const { return m_looperBroadcast; }
    size_t GetQueuedRequestCount() const { return m_requests.size(); }
    bool IsDropHighlighted() const { return m_dropHighlight; }
    bool IsDeferredBypass() const { return m_deferredBypass; }
    bool HasModifierDialogRequest() const { return m_modifierRequest.pending; }
    const juce::Array<juce::uint16>& GetRequeryList() const { return m_requery; }

    //==============================================================================
    // EffectEditorView
    juce::Rectangle<int> GetContentPosition() const override;
    void UpdateMidiConnection (bool connected) override;
    void ProcessLoop() override;
    // Looks at the request queue alone. A value held in the pending slot does not count, so with
    // an empty queue and an occupied slot this returns false while IsPendingSlotEmpty is false
    // too.
    bool HasPendingWork() const override { return ! m_requests.empty(); }
    void UpdateLooperParamValues (const QORSysexMsg::PAYLOAD_LOOPER_STATE& state) override;
    bool BroadcastKnob_IsEnabled() const override { return m_knobBroadcast; }
    void BroadcastKnob_UpdateValues (const QORSysexMsg::PAYLOAD_BROADCAST_KNOB& knob) override;
    void BroadcastKnob_UpdateMsgState (bool stop) override;
    void ApplicationShuttingDown() override;
    bool BlockLibrary_HasSelectedEntry() const override;
    void BlockLibrary_Save (bool saveAs) override;
    void BlockLibrary_RenameSelectedEntry() override;
    void BlockLibrary_DeleteSelectedEntry() override;
    void BlockLibrary_ShowFolder() override;

    void ScalingFactorChanged (bool applyTransform) override;
    void ScalingFactorChanged_UpdateChildren (bool applyTransform);
    void paint (juce::Graphics& g) override;

    // One block file dropped on the editor goes into the library and the grid.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    // JUCE may skip fileDragExit after a drop, so any highlight set during the drag has to be
    // cleared on this path as well.
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // The label under which the pages show each parameter; null without layouts.
    EffectParameterLabels* Labels() const { return m_labels.get(); }

    static constexpr juce::uint16 pitchTonic = 0xF000;
    static constexpr juce::uint32 sceneHighlightColour = 0xffffcc00;
    static constexpr int commandBypass = 1206, commandToggleXy = 1207;

private:
    struct PENDING_SLOT
    {
        juce::uint16 effectId = 0, paramId = 0, value = 0;
    };
    // Carries its own flag, unlike the pending slot, which uses effect 0 as its empty mark. Test
    // pending and not the ids, as HasModifierDialogRequest does; ids left from an earlier request
    // say nothing.
    struct MODIFIER_REQUEST
    {
        bool pending = false;
        juce::uint16 effectId = 0, paramId = 0;
    };

    XJ5::XY_STATE XyStateOf (juce::uint16 effectId) const;
    bool StoredValue (juce::uint16 effectId, juce::uint16 paramId, PARAM_VALUE_RECORD& record) const;
    bool IsControlAdmitted (juce::uint16 targetEffect, const EditorControl& control) const;
    // Takes the widget as a unique_ptr although m_widgets stores raw pointers, so ownership has to
    // pass from the smart pointer to the list by hand.
    void AddWidget (std::unique_ptr<QOREffectParam> widget);
    juce::Component* FirstWidgetOf (juce::uint16 paramId) const;
    void RebuildPage();
    void ReleaseFailedEnd();
    void OverlayStep();
    juce::Array<QOREffectParam*> WidgetsWithSequencer (juce::uint16 effectId, juce::uint16 paramId) const;
    juce::uint16 EffectOf (const QOREffectParam& widget) const;
    void UsePeerMenus();
    juce::String PromptText (int id) const;
    // The way to an engine when m_services.engine may be null, since that null stands for the
    // program's own engine.
    QORMidiProcessing* Engine() const;
    // The request moves into the editor's ownership, which leaves the caller's unique_ptr empty.
    // The returned raw pointer is then the caller's only handle, and it dangles once the request
    // is destroyed.
    QORMidiMessage* Enqueue (std::unique_ptr<QORMidiMessage> request);
    void ProcessCompletedMessages();
    void ReleaseRequests();
    void RefuseLibraryName (BlockLibNameDialog& dialog, int prompt);

    // A reference cannot be reseated, so the window must outlive the editor. Members are destroyed
    // in reverse order of declaration: the smart-pointer components at the end go first, then the
    // request queue, then the labels and the peers. Keep that order if a component may need one of
    // these while it is torn down.
    ShellWindow& m_window;
    SERVICES m_services;
    std::unique_ptr<EffectEditorPeers> m_peers;
    std::unique_ptr<EffectParameterLabels> m_labels;

    QORSysexMsg::PAYLOAD_QUERY_VERSION m_version;
    // A SafePointer turns null by itself when the component is deleted, so removing the selected
    // widget leaves no dangling pointer. Each use has to allow for null.
    juce::Component::SafePointer<juce::Component> m_selected;
    // Null at the start and not deleted with the editor, because it is a raw pointer.
    EffectVariant* m_variant = nullptr;
    bool m_pageShown = false;
    juce::uint16 m_shownEffect = 0;
    int m_lastGridCode = 0;
    // Starts at 0, which is also the index of a first page, so the number alone cannot tell
    // whether a page is on screen. m_pageShown holds that answer.
    int m_currentPage = 0;
    int m_previousPage = 0;
    bool m_looperBroadcast = false, m_knobBroadcast = false;
    // All samples start at zero. The size is fixed, so valid indexes run from 0 to 127 and longer
    // data must be cut before it is copied in.
    float m_graphSamples[128] {};
    juce::uint32 m_libraryMatchColour = 0xffffffff, m_libraryChangeColour = 0xff808080;
    juce::Array<juce::uint16> m_requery;
    bool m_deferredBypass = false;
    bool m_reopenSequencer = false;
    // Three pairs in JUCE's ARGB order, each an opaque black followed by a white with alpha 0,
    // which paints nothing until another colour replaces it.
    juce::uint32 m_modifierColours[6] { 0xff000000, 0x00ffffff, 0xff000000, 0x00ffffff, 0xff000000, 0x00ffffff };
    MODIFIER_REQUEST m_modifierRequest;
    bool m_returnToModifiers = false;
    bool m_dropHighlight = false;
    juce::Rectangle<int> m_dropRect;
    juce::Colour m_dropColour { juce::Colours::yellow };
    PENDING_SLOT m_pending;
    // Holding unique_ptrs keeps each request at a fixed address while others are added or removed.
    // Popping or clearing an entry destroys the request, so raw pointers to it must be finished
    // with first.
    std::deque<std::unique_ptr<QORMidiMessage>> m_requests;
    int m_pendingLibrarySave = 0; // 0 none, 1 save, 2 save as
    juce::Image m_background;

    std::unique_ptr<QORBorderedImageComponent> m_icon;
    std::unique_ptr<QORLabelComponent> m_name;
    std::unique_ptr<XYToggleComponent> m_xyToggle;
    std::unique_ptr<DropDownLargeList> m_typesDropDown, m_libraryDropDown;
    // juce::Array does not delete what its raw pointers refer to. Clearing the list without
    // deleting the widgets would leak them, and deleting a widget without removing its entry would
    // leave a dangling pointer. The same holds for m_pageButtons.
    juce::Array<QOREffectParam*> m_widgets;
    std::unique_ptr<QORGraphComponent> m_graph;
    std::unique_ptr<juce::Component> m_footswitchGrid;
    std::unique_ptr<QORLabelComponent> m_functionTitle;
    std::unique_ptr<juce::TextEditor> m_functionInfo;
    juce::Array<QORToggleButton*> m_pageButtons;

    // Copying is ruled out, which the unique_ptr members require anyway. In debug builds JUCE also
    // asserts at shutdown if an editor was never deleted.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorContent)
};
