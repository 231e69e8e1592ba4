// The effect editor's live parts end to end: the knob and looper streams it switches on the simulated device,
// controller messages, the block library with its name dialog, and block files dropped on the editor.

#include "EffectEditorFixture.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "device/protocol/QORMidiProcessing.h"
#include "support/ScriptedUserPrompt.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "ui/editors/effect/LiveValueRules.h"
#include "ui/editors/library/BlockLibNameDialog.h"
#include "ui/toolkit/widgets/dropdowns/DropDownLargeList.h"

namespace
{
    constexpr juce::uint16 looper = 169;

    // What the editor reaches in the program beside itself: the name dialog, the sequencer dialog's widgets,
    // and the grid's drop path, recorded.
    struct LivePeers : EffectEditorPeers
    {
        const juce::ChangeBroadcaster* Grid() const override { return &grid; }
        // Null until the fixture hands over its own dialog.
        BlockLibNameDialog* NameDialog() const override { return dialog; }
        // Visibility follows from the list, so a test opens the pretended dialog by adding widgets
        // and closes it by clearing them.
        bool IsSequencerDialogVisible() const override { return ! sequencerWidgets.isEmpty(); }
        juce::Array<QOREffectParam*> SequencerControls (juce::uint16, juce::uint16) const override
        {
            return sequencerWidgets;
        }
        // Reports success without reading the file, so a test sees which path the editor passed on
        // but no block lands on the grid.
        bool InsertBlockLibraryFile (const juce::File& file) override
        {
            inserted.push_back (file);
            return true;
        }
        void RevealToUser (const juce::File& file) override { revealed.push_back (file); }

        juce::ChangeBroadcaster grid;
        BlockLibNameDialog* dialog = nullptr;
        // Not owned. A test that adds widgets has to clear the list before it destroys them.
        juce::Array<QOREffectParam*> sequencerWidgets;
        std::vector<juce::File> inserted, revealed;
    };

    // A confirmation during which the main window's timer runs on, as it does under a modal box.
    struct TickingPrompt : ScriptedUserPrompt
    {
        bool AskOkCancel (Icon icon,
                          const juce::String& title,
                          const juce::String& text,
                          const juce::String& ok,
                          const juce::String& cancel) override
        {
            // Runs before the scripted answer is returned, so whatever it changes happens while
            // the question is still open. The check is needed because calling an empty
            // std::function throws.
            if (duringBox)
                duringBox();
            return ScriptedUserPrompt::AskOkCancel (icon, title, text, ok, cancel);
        }
        std::function<void()> duringBox;
    };

    // Replaces the plain editor of the base fixture with one that also has a block library, the
    // engine and recorded peers. Tests drive it with tick, which stands for one round of the main
    // window, and answer the name dialog with typeName and answer.
    struct LiveEditorFixture : EffectEditorFixture
    {
        LiveEditorFixture()
        {
            settings.blocksDefsDir = libraryFolder.get().getFullPathName();
            // The controller test expects its message on channel 5, the number set here.
            settings.runtimeValue1 = 5;
            library.SetGlobalConfig (&settings);
            // The row of -1 closes the list, which is passed without a count.
            const DEVICE_DATA devices[] = { { SimulatedXJ5::model, 6, 0 }, { -1, -1, -1 } };
            library.AddCompatibleDevices (devices);
            library.SetDeviceInfo (SimulatedXJ5::model, 6, 0);
            manager.SetBlockLibrary (&library);

            EffectEditorContent::SERVICES services;
            services.sources = { &effects, &layouts, &controls, &settings, &manager, &prompts };
            services.presets = &manager;
            services.skin = &resources->engine;
            services.library = &library;
            services.engine = &engine;
            // The raw pointer is taken before the move, because ownership passes to the editor. It
            // is valid only as long as that editor lives.
            auto owned = std::make_unique<LivePeers>();
            peers = owned.get();
            peers->dialog = &dialog;
            // The new editor is built first and the base's one is destroyed by the assignment, so
            // both exist for a moment and share the same services.
            editor = std::make_unique<EffectEditorContent> (window, services, std::move (owned));
            dialog.addChangeListener (editor.get());
        }

        // The editor writes to the library as it goes, so it goes first.
        ~LiveEditorFixture() override
        {
            // The dialog keeps a plain pointer to its listener, so it must be removed while the
            // editor still exists.
            dialog.removeChangeListener (editor.get());
            // Leaving this to the base destructor would be too late: the library, the dialog and
            // the prompt are members of this class and are destroyed before the base destructor
            // runs.
            editor.reset();
        }

        // One tick of the main window: codes, sequencer, engine, then the editor's queue and the streams.
        void tick()
        {
            // The posted codes and the sequencer come first, so the editor's queue and the stream
            // values below are handled on the page those codes have led to.
            step (*editor);
            editor->ProcessLoop();
            QORSysexMsg::PAYLOAD_LOOPER_STATE looperState;
            if (engine.QueryLooperState (&looperState))
                editor->UpdateLooperParamValues (looperState);
            QORSysexMsg::PAYLOAD_BROADCAST_KNOB knob;
            if (engine.QueryBroadcastKnob (&knob))
            {
                // Positions are passed on only while the editor has its stream enabled. A message
                // that arrives otherwise makes it update the stream state instead of moving knobs.
                if (editor->BroadcastKnob_IsEnabled())
                    editor->BroadcastKnob_UpdateValues (knob);
                else
                    editor->BroadcastKnob_UpdateMsgState (true);
            }
        }

        void ticks (int count)
        {
            for (int i = 0; i < count; ++i)
                tick();
        }

        // The dialog's answer as the content delivers it.
        void answer (const juce::KeyPress& key)
        {
            dialog.keyPressed (key);
            // Delivers the pending change message at once, so a test can check the outcome without
            // running a message loop.
            dialog.dispatchPendingMessages();
        }

        void typeName (const juce::String& name) { dialog.GetEditBox()->setText (name, false); }

        juce::Array<juce::File> libraryFiles() const
        {
            return libraryFolder.get().findChildFiles (juce::File::findFiles, true, "*.blk");
        }

        // The drop-down's item count and the entry it shows.
        std::pair<int, juce::String> dropDown() const
        {
            auto* list = editor->GetBlocksLibraryDropDown();
            juce::String selected;
            list->GetSelectedString (selected);
            return { list->GetDropdownMenuCount(), selected };
        }

        juce::String prompt (int id) const
        {
            // Tests compare with the text looked up by id, so rewording a prompt does not break
            // them.
            juce::String text;
            prompts.GetPromptString (id, text);
            return text;
        }

        // A block file of the type, written where the test says.
        juce::File writeBlockFile (const juce::File& folder, XJ5::EFFECT_TYPE type, const juce::String& name)
        {
            BlockEntry entry (type);
            entry.SetName (name);
            // The same model and version numbers as the fixture gives the library, so the entry
            // counts as one of this device.
            entry.SetDeviceInfo (SimulatedXJ5::model, 6, 0);
            const char data[] = "block";
            entry.SetParameterMemoryBlock (juce::MemoryBlock (data, sizeof (data)));
            const auto file = folder.getChildFile (name + ".blk");
            // The check cannot be an ASSERT, which needs a function that returns void.
            EXPECT_TRUE (entry.Write (file.getFullPathName()));
            return file;
        }

        // Declared before the library, so it is destroyed after it and the folder outlives the
        // object that writes there.
        TempFolder libraryFolder;
        BlockLibraryManager library;
        BlockLibNameDialog dialog { &resources->engine };
        LivePeers* peers = nullptr;
        TickingPrompt userPrompt;
    };
} // namespace

TEST_F (LiveEditorFixture, ModulatedKnobsAreStreamedFollowTheirPositionsAndAnotherBlockStopsTheStream)
{
    connectEditor();
    show (gridSelection, amp);
    // Disabled knobs are skipped, so the test works with one the current page really offers.
    auto* knob = firstWidget<QORRotaryKnob> ([] (QORRotaryKnob& k) { return k.isEnabled(); });
    ASSERT_NE (knob, nullptr);
    knob->SetModifierState (true);
    editor->BroadcastKnob_UpdateMsgState (false);
    ticks (3);
    // Only this knob was marked as modulated, so the list must hold its id and nothing else from
    // the page.
    EXPECT_EQ (device.knobBroadcastList(), (std::vector<int> { knob->GetParameterId() }));
    EXPECT_TRUE (editor->BroadcastKnob_IsEnabled());

    device.sendKnobPositions ({ { knob->GetParameterId(), 100 } });
    ticks (2);
    // The streamed position runs from 0 to 127: 100 / 127 is about 0.787 of the knob's travel,
    // while the model below keeps the raw 100.
    EXPECT_NEAR (knob->GetKnobPositionPercent(), 100.0f / 127.0f, 0.01f);
    PARAM_VALUE_RECORD stored;
    ASSERT_TRUE (effects.GetCurrentValue (amp, knob->GetParameterId(), XJ5::XY_STATE_X, stored));
    EXPECT_EQ (stored.position, 100);

    // The count shows that leaving the block sends a message of its own. An empty list alone would
    // not prove that.
    const auto before = device.receivedCount (Op::broadcastKnob);
    show (gridSelection, reverb);
    ticks (3);
    EXPECT_GT (device.receivedCount (Op::broadcastKnob), before);
    EXPECT_TRUE (device.knobBroadcastList().empty());
    EXPECT_FALSE (editor->BroadcastKnob_IsEnabled());
}

TEST_F (LiveEditorFixture, TheListTakesTheSequencerWidgetsFirstAndAtMostSixteen)
{
    connectEditor();
    show (gridSelection, amp);

    // The least a widget needs to be listed: its id and modifier state are set through the base
    // class, and the values it returns play no part.
    struct Modulated : juce::Component, QOREffectParam
    {
        juce::uint16 GetValue() override { return 0; }
        juce::uint16 GetSecondaryValue() override { return 0; }
        float GetValueDirect() override { return 0.0f; }
        void UpdateControl (juce::uint16, juce::uint16, const juce::String&) override {}
        void ModifierStateChanged() override {}
        void UnitsChanged() override {}
        void MinMaxChanged() override {}
        void HasModifierChanged() override {}
        void MouseScrollingChanged() override {}
    };
    std::vector<std::unique_ptr<Modulated>> sequencer;
    std::vector<int> expected;
    // Six ids, 200 to 205, which must lead the list, so ten places of the sixteen are left for the
    // page.
    for (juce::uint16 id = 200; id < 206; ++id)
    {
        auto& widget = *sequencer.emplace_back (std::make_unique<Modulated>());
        widget.SetParameterId (id);
        widget.SetModifierState (true);
        peers->sequencerWidgets.add (&widget);
        expected.push_back (id);
    }
    int onPage = 0;
    for (auto* widget : editor->GetParamControls())
        if (dynamic_cast<QORLabelComponent*> (widget) == nullptr)
        {
            // Every widget counted here is marked, also those beyond the limit. The editor has to
            // cut the list itself, as the expected one stops growing at sixteen.
            widget->SetModifierState (true);
            if (expected.size() < 16)
                expected.push_back (widget->GetParameterId());
            ++onPage;
        }
    // Six sequencer widgets plus at least twelve from the page give eighteen candidates, two more
    // than fit.
    ASSERT_GE (onPage + 6, 18) << "the page needs enough widgets to pass sixteen";

    editor->BroadcastKnob_UpdateMsgState (false);
    ticks (3);
    EXPECT_EQ (device.knobBroadcastList(), expected);
    // The widgets die with this function, before the fixture destroys the editor, so their
    // pointers must not stay in the list.
    peers->sequencerWidgets.clear();
}

TEST_F (LiveEditorFixture, ShowingTheLooperSwitchesItsStateStreamOnceAndItsBitsShowOnItsSwitches)
{
    setDeviceGrid ({ { 0, amp }, { 1, looper } });
    device.setLooperState (1 | 4, 0);
    connectEditor();
    const auto start = mark();
    show (gridSelection, looper);
    // The same block is selected again on purpose: the count below must still be one switch
    // message.
    editor->HandleGridCode (gridSelection, looper);
    ASSERT_TRUE (settleEditor()) << running();
    ticks (3);
    EXPECT_EQ (heardOf (Op::looperState, start).size(), 1u);
    EXPECT_TRUE (device.looperStreamOn());

    // The answer to the switch, then a streamed state: each bit keeps its weight.
    PARAM_VALUE_RECORD stored;
    // The state 1 | 4 is 5, and parameter 18 holds the bit as 4, not as 1.
    ASSERT_TRUE (effects.GetCurrentValue (looper, 18, XJ5::XY_STATE_X, stored));
    EXPECT_EQ (stored.value, 4);
    device.sendLooperState (2 | 64, 7);
    ticks (2);
    // The state 2 | 64 sets two parameters, 17 and 20, and clears the others, 18 included. The
    // weight cannot be worked out from the id: 20 is four above 16 but carries 64. Parameter
    // 0xF000 takes the second argument, 7.
    const std::pair<int, int> expected[] = { { 16, 0 },  { 17, 2 }, { 18, 0 }, { 19, 0 },
                                             { 20, 64 }, { 21, 0 }, { 22, 0 }, { 0xF000, 7 } };
    for (const auto& [paramId, value] : expected)
    {
        ASSERT_TRUE (effects.GetCurrentValue (looper, (juce::uint16) paramId, XJ5::XY_STATE_X, stored)) << paramId;
        EXPECT_EQ (stored.value, value) << paramId;
    }
    // A page without a toggle for this parameter skips the check instead of failing, since the
    // stored value was compared above.
    if (auto* play = dynamic_cast<QORToggleButton*> (editor->GetParamControlByParamId (looper, 17)))
    {
        EXPECT_TRUE (play->GetButtonState());
    }

    show (gridSelection, amp);
    ticks (3);
    // One message switched the stream on and a second one switched it off, with none in between.
    EXPECT_EQ (heardOf (Op::looperState, start).size(), 2u);
    EXPECT_FALSE (device.looperStreamOn());
    EXPECT_FALSE (editor->IsLooperBroadcastOn());
}

TEST_F (LiveEditorFixture, ASwitchBoundToAControllerSendsItOnTheDevicesChannel)
{
    connectEditor();
    show (gridSelection, amp);
    auto* knob = firstWidget<QORRotaryKnob> ([] (QORRotaryKnob& k) { return k.isEnabled(); });
    ASSERT_NE (knob, nullptr);
    // With a controller number set, the change has to leave as a controller message.
    knob->SetControllerEventNumber (20);
    const auto start = device.received().size();
    editor->HandleParamChange (knob);
    // The change is only queued, so ticks run until the queue is empty, at most ten of them.
    for (int i = 0; i < 10 && editor->GetQueuedRequestCount() != 0; ++i)
        tick();

    const auto all = device.received();
    // Ensures that the last message was sent after the change and is not left over from
    // connecting.
    ASSERT_GT (all.size(), start);
    const auto& sent = all.back();
    ASSERT_TRUE (sent.isController());
    EXPECT_EQ (sent.getChannel(), 5);
    EXPECT_EQ (sent.getControllerNumber(), 20);
    // The controller works as a switch: a widget value other than zero sends 127, and zero sends
    // 0.
    EXPECT_EQ (sent.getControllerValue(), knob->GetValue() != 0 ? 127 : 0);
    EXPECT_EQ (editor->GetQueuedRequestCount(), 0u); // retired once sent
}

TEST_F (LiveEditorFixture, SaveAsNamesANewEntryWritesItAndListsItAndCancelDropsIt)
{
    connectEditor();
    show (gridSelection, amp);

    // The name dialog opens only after the sequences have run out, so the test settles before it
    // looks for the dialog.
    editor->BlockLibrary_Save (true);
    ASSERT_TRUE (settleEditor()) << running();
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.GetTitleText(), "Block Library: Save As");
    typeName ("Crunch");
    answer (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (dialog.isVisible());
    ASSERT_EQ (libraryFiles().size(), 1);
    EXPECT_TRUE (libraryFiles()[0].getFileName().startsWith ("Crunch"));
    EXPECT_EQ (dropDown(), (std::pair<int, juce::String> { 1, "Crunch" }));
    EXPECT_TRUE (editor->BlockLibrary_HasSelectedEntry());

    // Cancelling the name of another new entry removes it.
    editor->BlockLibrary_Save (true);
    ASSERT_TRUE (settleEditor()) << running();
    // The new entry is in the library before it has a name, which is why Escape has to remove it
    // again.
    ASSERT_EQ (library.GetBlockCount(), 2);
    answer (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (library.GetBlockCount(), 1);
    EXPECT_EQ (libraryFiles().size(), 1);
    EXPECT_EQ (dropDown().first, 1);
}

TEST_F (LiveEditorFixture, AnEmptyOrTakenNameWarnsAndKeepsTheDialogAndTheSameNameWritesNothing)
{
    connectEditor();
    show (gridSelection, amp);
    editor->BlockLibrary_Save (true);
    ASSERT_TRUE (settleEditor()) << running();
    typeName ("Crunch");
    answer (juce::KeyPress (juce::KeyPress::returnKey));

    editor->BlockLibrary_Save (true);
    ASSERT_TRUE (settleEditor()) << running();
    // Three spaces count as an empty name and get prompt 15. A name held by another entry gets
    // prompt 16, and both boxes share the title of prompt 14.
    const std::pair<const char*, int> refused[] = { { "   ", 15 }, { "Crunch", 16 } };
    for (const auto& [name, promptId] : refused)
    {
        // Cleared for each name, so the count of one belongs to this refusal alone.
        userPrompt.shown.clear();
        typeName (name);
        answer (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_EQ (userPrompt.shown.size(), 1u) << name;
        EXPECT_EQ (userPrompt.shown[0].title, prompt (14));
        EXPECT_EQ (userPrompt.shown[0].text, prompt (promptId));
        EXPECT_TRUE (dialog.isVisible()) << name;
    }
    answer (juce::KeyPress (juce::KeyPress::escapeKey));

    // Renaming to its own name closes the dialog without a write.
    const auto file = libraryFiles()[0];
    const auto written = file.getLastModificationTime();
    // Set back by an hour, so a write would show even if it came within the resolution of the file
    // time.
    file.setLastModificationTime (written - juce::RelativeTime::hours (1));
    // Renaming acts on the selected entry, so the saved one is chosen by its run-time id first.
    editor->GetBlocksLibraryDropDown()->UpdateControl (
        library.GetBlockByFileName (file.getFullPathName())->GetRunTimeId(), 0, {});
    editor->BlockLibrary_RenameSelectedEntry();
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.GetEditBox()->getText(), "Crunch");
    answer (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (file.getLastModificationTime(), written - juce::RelativeTime::hours (1));
}

TEST_F (LiveEditorFixture, DeleteAfterYesRemovesEntryAndFileButNeverAFileOutsideTheLibrary)
{
    connectEditor();
    show (gridSelection, amp);
    editor->BlockLibrary_Save (true);
    ASSERT_TRUE (settleEditor()) << running();
    typeName ("Crunch");
    answer (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_EQ (libraryFiles().size(), 1);

    // One scripted answer: OK to the question whether to delete.
    userPrompt.answers = { true };
    editor->BlockLibrary_DeleteSelectedEntry();
    EXPECT_EQ (userPrompt.shown.back().title, prompt (12));
    EXPECT_EQ (library.GetBlockCount(), 0);
    EXPECT_EQ (libraryFiles().size(), 0);
    EXPECT_EQ (dropDown().first, 0);

    // An entry dropped from elsewhere: Delete keeps the user's file, a save goes into the library.
    TempFolder elsewhere;
    const auto original = writeBlockFile (elsewhere.get(), XJ5::EFFECT_TYPE_AMP, "Outside");
    juce::MemoryBlock originalBytes;
    ASSERT_TRUE (original.loadFileAsData (originalBytes));
    editor->filesDropped (juce::StringArray (original.getFullPathName()), 0, 0);
    // The recorded grid inserts nothing, so this count shows that the drop itself reads the file
    // into the library.
    ASSERT_EQ (library.GetBlockCount(), 1);
    auto* entry = library.GetBlockByFileName (original.getFullPathName());
    ASSERT_NE (entry, nullptr);
    // Ties the shown amp to the entry, so saving without "Save As" updates it and opens no dialog.
    library.Association_Add (amp, entry->GetRunTimeId());
    editor->BlockLibrary_Save (false);
    ASSERT_TRUE (settleEditor()) << running();
    EXPECT_FALSE (dialog.isVisible());
    // Forces the write now. The comparison below would prove little if the block were still
    // waiting to be written.
    ASSERT_TRUE (library.WritePendingBlocks());
    juce::MemoryBlock after;
    ASSERT_TRUE (original.loadFileAsData (after));
    EXPECT_EQ (after, originalBytes);
    EXPECT_EQ (libraryFiles().size(), 1);

    // Now it lives in the library: its library file goes, the original stays.
    editor->BlockLibrary_UpdateDropDownMenu();
    userPrompt.answers = { true };
    editor->BlockLibrary_DeleteSelectedEntry();
    EXPECT_EQ (library.GetBlockCount(), 0);
    EXPECT_EQ (libraryFiles().size(), 0);
    EXPECT_TRUE (original.existsAsFile());

    // Read and deleted at once: the original stays too.
    editor->filesDropped (juce::StringArray (original.getFullPathName()), 0, 0);
    ASSERT_EQ (library.GetBlockCount(), 1);
    // Goes straight to the library without the editor's question. This entry was never saved, so
    // it has no file in the library folder.
    EXPECT_TRUE (
        library.DeleteBlockByRuntimeId (library.GetBlockByFileName (original.getFullPathName())->GetRunTimeId(), true));
    EXPECT_TRUE (original.existsAsFile());
}

TEST_F (LiveEditorFixture, DeleteActsOnTheEntryAskedAboutWhenAnotherBlockShowsMeanwhile)
{
    setDeviceGrid ({ { 0, amp }, { 1, reverb } });
    connectEditor();
    show (gridSelection, amp);
    editor->BlockLibrary_Save (true);
    ASSERT_TRUE (settleEditor()) << running();
    typeName ("Crunch");
    answer (juce::KeyPress (juce::KeyPress::returnKey));
    const auto file = libraryFiles()[0];

    // Show Folder reveals the selected entry's file.
    editor->BlockLibrary_ShowFolder();
    ASSERT_EQ (peers->revealed.size(), 1u);
    EXPECT_EQ (peers->revealed[0], file);

    // Switches the grid to the reverb and lets the page change finish while the question is open.
    // The entry must therefore be fixed before asking: looking up the selection afterwards would
    // miss the amp's entry.
    userPrompt.duringBox = [&]
    {
        editor->HandleGridCode (gridSelection, reverb);
        settleEditor();
    };
    editor->BlockLibrary_DeleteSelectedEntry();
    EXPECT_EQ (editor->GetShownEffect(), reverb);
    EXPECT_EQ (library.GetBlockCount(), 0);
    EXPECT_FALSE (file.existsAsFile());

    // Without a selected entry, the library folder.
    editor->BlockLibrary_ShowFolder();
    ASSERT_EQ (peers->revealed.size(), 2u);
    EXPECT_EQ (peers->revealed[1], libraryFolder.get());
}

TEST_F (LiveEditorFixture, SaveAllBlocksTwiceGivesEveryEntryANameOfItsOwn)
{
    connectEditor();
    show (gridSelection, amp);
    window.bubbles.clear(); // a first connection in this process also tells that it reads the definitions
    for (int round = 0; round < 2; ++round)
    {
        // Each round has to settle before the next begins, so the second meets the names the first
        // has already stored.
        ASSERT_TRUE (manager.BlockLibrary_QueryBlockData (0));
        ASSERT_TRUE (settleEditor()) << running();
    }
    ASSERT_EQ (window.bubbles.size(), 2u);
    EXPECT_EQ (window.bubbles[0].first, "Save all Blocks completed.");

    juce::Array<juce::Uuid> amps;
    ASSERT_TRUE (library.GetBlocksMatchingType (XJ5::EFFECT_TYPE_AMP, amps));
    ASSERT_EQ (amps.size(), 2);
    juce::String first, second;
    library.GetBlock (amps[0])->GetName (first);
    library.GetBlock (amps[1])->GetName (second);
    EXPECT_TRUE (first.endsWith ("-Amp")) << first;
    // The second amp wants the name the first one has and gets a suffix, as in "X-Amp" and
    // "X-Amp(1)".
    EXPECT_EQ (second, first + "(1)");
    // One file for each entry shows that no save has overwritten another's file.
    EXPECT_EQ (libraryFiles().size(), library.GetBlockCount());
}

TEST_F (LiveEditorFixture, AScanThatFailedOnAFilePointsToTheLog)
{
    // With nothing logged the end of a scan stays silent. The message logged below stands in for a
    // file that could not be read.
    editor->HandleBlockLibraryLoadComplete();
    EXPECT_TRUE (userPrompt.shown.empty());
    library.LogErrorMessage ("broken.blk: Invalid format");
    editor->HandleBlockLibraryLoadComplete();
    ASSERT_EQ (userPrompt.shown.size(), 1u);
    EXPECT_EQ (userPrompt.shown[0].title, prompt (14));
    EXPECT_EQ (userPrompt.shown[0].text, prompt (17));
}

TEST_F (LiveEditorFixture, DroppedFilesGoToTheGridOrAreRefusedWithAMessage)
{
    connectEditor();
    show (gridSelection, amp);
    TempFolder drops;
    const auto ampFile = writeBlockFile (drops.get(), XJ5::EFFECT_TYPE_AMP, "Lead");
    const auto controllersFile = writeBlockFile (drops.get(), XJ5::EFFECT_TYPE_CONTROLLERS, "Knobs");
    const auto broken = drops.get().getChildFile ("broken.blk");
    ASSERT_TRUE (broken.replaceWithText ("not a block"));

    EXPECT_TRUE (editor->isInterestedInFileDrag (juce::StringArray (ampFile.getFullPathName())));
    // A drag of two files is declined as a whole, even though each would be accepted for dropping
    // alone.
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ ampFile.getFullPathName(), controllersFile.getFullPathName() }));

    editor->filesDropped (juce::StringArray (ampFile.getFullPathName()), 0, 0);
    editor->filesDropped (juce::StringArray (controllersFile.getFullPathName()), 0, 0);
    // Both drops reach the grid's insert path, the controllers block too, because a grid block is
    // shown.
    ASSERT_EQ (peers->inserted.size(), 2u);
    EXPECT_EQ (peers->inserted[1], controllersFile);
    EXPECT_TRUE (userPrompt.shown.empty());

    editor->filesDropped (juce::StringArray (broken.getFullPathName()), 0, 0);
    ASSERT_EQ (userPrompt.shown.size(), 1u);
    EXPECT_EQ (userPrompt.shown[0].title, "Block Libary Insert");
    // The message starts with the full path, then a colon and the reason, so the user can tell
    // which file was refused.
    EXPECT_TRUE (userPrompt.shown[0].text.startsWith (broken.getFullPathName() + ": "));

    const auto mixer = (juce::uint16) XJ5::GetFirstEffectIdByType (XJ5::EFFECT_TYPE_OUTPUT_MIXER);
    editor->HandleGridCode (gridSelection, mixer);
    ASSERT_TRUE (settleEditor()) << running();
    // The same file that was accepted above is refused now, because the output mixer is shown. The
    // count of inserted files stays at two.
    editor->filesDropped (juce::StringArray (ampFile.getFullPathName()), 0, 0);
    ASSERT_EQ (userPrompt.shown.size(), 2u);
    EXPECT_EQ (userPrompt.shown[1].text,
               ampFile.getFullPathName()
                   + ": Selected block is a Grid block and can not be imported into the Input, Output, or Controller "
                     "view.");
    EXPECT_EQ (peers->inserted.size(), 2u);
}

TEST_F (LiveEditorFixture, TheLibraryDropDownIsDrawnHighlightedAsADropTarget)
{
    connectEditor();
    show (gridSelection, amp);
    editor->fileDragEnter (juce::StringArray ("/tmp/x.blk"), 0, 0);
    EXPECT_TRUE (editor->IsDropHighlighted());
    // Taken between enter and exit, the only time the highlight is on.
    screenshot ("EffectEditor_LibraryDropTarget");
    editor->fileDragExit (juce::StringArray ("/tmp/x.blk"));
    EXPECT_FALSE (editor->IsDropHighlighted());
}

TEST_F (LiveEditorFixture, TheXyMenuEndsWithTheClipboardHeader)
{
    connectEditor();
    show (gridSelection, amp);
    TestGui::RecordingMenuPresenter menus;
    editor->HandleXyToggleContextMenu();
    ASSERT_EQ (menus.shown.size(), 1u);
    juce::String header;
    // Each header found replaces the one before, so the last one in the menu is left for the
    // comparison.
    for (juce::PopupMenu::MenuItemIterator it (menus.Last().menu); it.next();)
        if (it.getItem().isSectionHeader)
            header = it.getItem().text;
    EXPECT_EQ (header, "[Clipboard empty]");
}

//==============================================================================
TEST (LiveValueRules, StreamedPositionsMapToTogglesAndDropDownItems)
{
    struct Case
    {
        int items, position, expected;
    };
    // Three items give a step of 42: 41 is still item 0, 42 is item 1 and 84 item 2. Position 126
    // would be item 3 and is held at the last, 2. With 200 items the step would round down to 0,
    // so it is raised to 1 and 127 gives item 127.
    const Case cases[] = {
        { 0, 62, 0 }, { 0, 63, 1 }, // a toggle (no items): on above the middle
        { 3, 0, 0 },  { 3, 41, 0 },  { 3, 42, 1 },  { 3, 83, 1 },
        { 3, 84, 2 }, { 3, 126, 2 }, { 3, 127, 2 }, { 200, 127, 127 }, // step at least 1
    };
    for (const auto& c : cases)
    {
        const int value = c.items == 0 ? LiveValueRules::ToggleFromPosition (c.position)
                                       : LiveValueRules::ChoiceFromPosition (c.items, c.position);
        EXPECT_EQ (value, c.expected) << c.items << " items at " << c.position;
    }
    // An empty list gives 0 instead of a division by zero.
    EXPECT_EQ (LiveValueRules::ChoiceFromPosition (0, 100), 0);
}

// Numbers inside names compare by value and case is ignored, so "amp 1" comes before "Amp 2" and
// "Amp 10" last. Entries with equal names keep their given order, 2 before 4, and the values move
// along with their names.
TEST (LiveValueRules, LibraryItemsAreInNaturalOrderNumberedAndPadded)
{
    auto items = LiveValueRules::LibraryItems ({ { "Amp 10", 1 }, { "Amp 2", 2 }, { "amp 1", 3 }, { "Amp 2", 4 } });
    EXPECT_EQ (items.names, juce::StringArray ({ "amp 1", "Amp 2", "Amp 2", "Amp 10" }));
    EXPECT_EQ (items.values, juce::Array<juce::uint16> ({ 3, 2, 4, 1 }));
    EXPECT_EQ (items.numbers, juce::StringArray ({ "1  ", "2  ", "3  ", "4  " }));

    std::vector<std::pair<juce::String, juce::uint16>> ten;
    for (juce::uint16 i = 0; i < 10; ++i)
        ten.emplace_back ("Block " + juce::String (i), i);
    items = LiveValueRules::LibraryItems (ten);
    // The padding follows the size of the list: ten entries need two digits, so the first becomes
    // "01", where four entries above gave "1".
    EXPECT_EQ (items.numbers[0], "01  ");
    EXPECT_EQ (items.numbers[9], "10  ");
}

TEST (LiveValueRules, TheClipboardHeaderNamesTheCopiedBlock)
{
    // An empty name stands for an empty clipboard and changes the wording, not just the part after
    // the colon.
    EXPECT_EQ (LiveValueRules::ClipboardHeader (""), "[Clipboard empty]");
    EXPECT_EQ (LiveValueRules::ClipboardHeader ("Amp 1-X"), "[Clipboard: Amp 1-X]");
}
