// The effect editor end to end: the program's skin and layout description, the real engine and sequencer
// against the simulated device, the sequencer's change codes handed to the editor as the main window's
// timer hands them, gestures as the widgets publish them.

#include "EffectEditorFixture.h"

#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"

#include <cstring>

// The mark is taken only after the connection is up, so the message counts below cover just what
// the selection itself sends.
TEST_F (EffectEditorFixture, SelectingAnAmpSelectsAndReadsItAndFillsItsPageFromTheDevice)
{
    ASSERT_TRUE (resources->loaded.wasOk()) << resources->loaded.getErrorMessage();
    connectEditor();
    // Changing the value on the device before the block is selected means the page can show 30000
    // only by reading it from there.
    device.setParameter (amp, 1, 30000);
    const auto start = mark();

    show (gridSelection, amp);

    // Exactly one select and one dump are allowed: a repeated read would fail here just as a
    // missing one would.
    EXPECT_EQ (heardOf (Op::editEffect, start).size(), 1u);
    EXPECT_EQ (heardOf (Op::paramDump, start).size(), 1u);
    EXPECT_EQ (editor->GetEffectNameText(), "Amp");

    // The buttons carry the names of the variant's pages, the rest are hidden.
    auto* variant = layouts.GetEffectVariant (amp, "");
    ASSERT_NE (variant, nullptr);
    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    variant->GetPageNames (6, 2, "", names, indexes);
    // More than one page is required so that the label loop compares buttons in sequence and not
    // just a single one.
    ASSERT_GT (names.size(), 1);
    // There may be more page names than buttons. The smaller of the two counts is expected, which
    // also keeps the loop's index inside both lists.
    ASSERT_EQ (editor->GetVisiblePageButtonCount(), juce::jmin (names.size(), editor->GetPageButtons().size()));
    for (int i = 0; i < editor->GetVisiblePageButtonCount(); ++i)
    {
        juce::String label;
        editor->GetPageButtons()[i]->GetLabelText (label);
        EXPECT_EQ (label, names[i]);
    }
    EXPECT_FALSE (editor->GetParamControls().isEmpty());

    // Every knob shows the text the device gave for its parameter.
    int knobs = 0;
    for (auto* widget : editor->GetParamControls())
        if (auto* knob = dynamic_cast<QORRotaryKnob*> (widget))
        {
            // The expected text is the device's raw number in decimal, so a knob for parameter 1
            // has to read "30000".
            const auto expected = juce::String (device.parameterValue (amp, knob->GetParameterId()));
            EXPECT_EQ (knob->GetReadout()->getValueText(), expected) << knob->getName();
            ++knobs;
        }
    // Without this, a page that held no knobs would pass the loop above with nothing compared.
    EXPECT_GT (knobs, 0);
    EXPECT_NE (editor->GetSelectedControl(), nullptr);
    screenshot ("EffectEditor_Amp");
}

// Covers a drag that outruns the device: one set is in flight, newer values wait in the pending
// slot, and each echo releases whatever waits there.
TEST_F (EffectEditorFixture, ADraggedKnobSendsItsFirstAndLastValueAndShowsTheEchoWithoutMoving)
{
    connectEditor();
    show (gridSelection, amp);
    // A modulated knob follows the device even while dragged: one that is not.
    auto* knob = firstWidget<QORRotaryKnob> ([] (QORRotaryKnob& k) { return k.isEnabled() && ! k.GetModifierState(); });
    ASSERT_NE (knob, nullptr);
    const auto paramId = knob->GetParameterId();
    const auto start = mark();

    // Holding back the reply keeps the first set in flight, so the two later drags meet a busy
    // sequencer.
    device.injectFault (SimulatedXJ5::Fault::delay);
    drag (*knob, 0.25f);
    // The value has to be kept now, because the later drags overwrite what the knob returns.
    const auto first = knob->GetValue();
    // Dragging on before the device holds the first reply could replace the first value before it
    // was sent, and the test would then see one value instead of two.
    ASSERT_TRUE (runEditorUntil ([&] { return device.holdsDelayed(); }, 50));
    // The value at 0.5 is never sent: the one at 0.75 replaces it in the pending slot, which is
    // why only two values are expected below.
    drag (*knob, 0.5f);
    drag (*knob, 0.75f);
    const auto last = knob->GetValue();
    EXPECT_FALSE (editor->IsPendingSlotEmpty());

    // The first set's echo: its text, the knob where the user left it, and the latest value goes out.
    device.releaseDelayed();
    ASSERT_TRUE (runEditorUntil ([&] { return valuesHeard (amp, paramId, start).size() == 2; }, 50));
    // The echo carries the value from 0.25. Applying it to the position would pull the knob back
    // from 0.75 under the user's hand.
    EXPECT_NEAR (knob->GetKnobPositionPercent(), 0.75f, 0.01f);
    // Text and position disagree on purpose at this moment: the readout confirms what the device
    // accepted, while the knob shows where the user is.
    EXPECT_EQ (knob->GetReadout()->getValueText(), juce::String (first));
    ASSERT_TRUE (settleEditor()) << running();

    EXPECT_EQ (valuesHeard (amp, paramId, start), (std::vector<int> { first, last }));
    EXPECT_TRUE (editor->IsPendingSlotEmpty());
    EXPECT_EQ (knob->GetReadout()->getValueText(), juce::String (last));
    // The integer division first reduces the value to one of the steps 0 to 127, and the second
    // division turns that into a fraction. For example 49150 * 127 / 65534 gives 95, and 95 / 127
    // is about 0.748. One step is about 0.008, so the tolerance allows for this rounding.
    EXPECT_NEAR (knob->GetKnobPositionPercent(), (float) (last * 127 / 65534) / 127.0f, 0.02f);

    // A second parameter changed while a set runs goes out when that set ends.
    auto* other = firstWidget<QORRotaryKnob> ([&] (QORRotaryKnob& k) { return k.isEnabled() && &k != knob; });
    ASSERT_NE (other, nullptr);
    const auto next = mark();
    device.injectFault (SimulatedXJ5::Fault::delay);
    drag (*knob, 0.3f);
    ASSERT_TRUE (runEditorUntil ([&] { return device.holdsDelayed(); }, 50));
    drag (*other, 0.6f);
    const int otherValue = other->GetValue();
    device.releaseDelayed();
    ASSERT_TRUE (settleEditor()) << running();
    // The list must hold exactly one value: the waiting change is neither lost nor sent twice.
    EXPECT_EQ (valuesHeard (amp, other->GetParameterId(), next), (std::vector<int> { otherValue }));
    EXPECT_TRUE (editor->IsPendingSlotEmpty());
}

TEST_F (EffectEditorFixture, ASetTheDeviceNeverAnswersLeavesTheEditorEnabledAndNothingPending)
{
    connectEditor();
    show (gridSelection, amp);
    auto* knob = firstWidget<QORRotaryKnob> ([] (QORRotaryKnob& k) { return k.isEnabled(); });
    ASSERT_NE (knob, nullptr);

    drag (*knob, 0.2f);
    // The first drag supplies the set that will fail, the second a value that is still waiting
    // when it does.
    drag (*knob, 0.4f);
    EXPECT_FALSE (editor->IsPendingSlotEmpty());
    // Disabling the controls first makes the later check meaningful: they can only be enabled
    // again by what the editor does when the set fails.
    editor->EnableControls (false);

    // The sequencer tries three times before it gives up.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // The count is read afresh for each attempt, so the wait below ends on this attempt's
        // message and not on an earlier one.
        const int before = device.receivedCount (Op::paramSet);
        device.injectFault (SimulatedXJ5::Fault::drop);
        ASSERT_TRUE (runEditorUntil ([&] { return device.receivedCount (Op::paramSet) == before + 1; }, 50));
        // The timeout is forced only after the device has received the set, so it ends that very
        // attempt. Forced earlier, there might be no such request in flight.
        timeOutRequestInFlight();
    }
    ASSERT_TRUE (settleEditor()) << running();
    // Only the presence of this code is checked. Other codes may come before or after it.
    EXPECT_NE (std::find (codes.begin(), codes.end(), Code { 69, false, false }), codes.end());
    EXPECT_TRUE (editor->IsPendingSlotEmpty());
    for (auto* widget : editor->GetParamControls())
    {
        // Labels are left out because their enabled state is not part of what this test requires.
        if (dynamic_cast<QORLabelComponent*> (widget) != nullptr)
            continue;
        EXPECT_TRUE (dynamic_cast<juce::Component*> (widget)->isEnabled())
            << dynamic_cast<juce::Component*> (widget)->getName();
    }

    // The next value goes out as usual.
    const auto start = mark();
    // Proves that giving up leaves no stale state behind: a new drag is sent once, with its own
    // value and nothing left over from the failed ones.
    drag (*knob, 0.6f);
    const int value = knob->GetValue();
    ASSERT_TRUE (settleEditor()) << running();
    EXPECT_EQ (valuesHeard (amp, knob->GetParameterId(), start), (std::vector<int> { value }));
}

// Each case passes a typed number through the editor and decodes the float that arrives at the
// device.
TEST_F (EffectEditorFixture, TypedValuesReachTheDeviceConvertedAndClamped)
{
    connectEditor();
    show (gridSelection, amp);

    // A widget whose typed entry the test sets.
    struct Typed : juce::Component, QOREffectParam
    {
        juce::uint16 GetValue() override { return 0; }
        juce::uint16 GetSecondaryValue() override { return 0; }
        // Only this getter returns the typed number. The raw getters return 0, so a handler that
        // used them would send the wrong value.
        float GetValueDirect() override { return typed; }
        void UpdateControl (juce::uint16, juce::uint16, const juce::String&) override {}
        void ModifierStateChanged() override {}
        void UnitsChanged() override {}
        void MinMaxChanged() override {}
        void HasModifierChanged() override {}
        void MouseScrollingChanged() override {}
        float typed = 0.0f;
    };

    struct Case
    {
        juce::uint16 paramId;
        // The typed number is in the unit the user sees, while the expected one is what the device
        // receives. The two can differ even inside the range.
        float typed, minimum, maximum, expected;
    };
    // In the first case 0 dB becomes 69.2451, so the conversion shows without any clamping. The
    // others leave the range: 80 ends at the maximum 100, 1.4 at 1 and -3 at 0.
    const Case cases[] = {
        { 21, 0.0f, 0.0f, 100.0f, 69.2451f }, // amp level from dB
        { 21, 80.0f, 0.0f, 100.0f, 100.0f },  // far above the range: clamped
        { 5, 1.4f, 0.0f, 1.0f, 1.0f },        // above a two-choice range
        { 5, -3.0f, 0.0f, 1.0f, 0.0f },       // below it
    };
    for (const auto& c : cases)
    {
        Typed widget;
        widget.SetEffectId (amp);
        widget.SetParameterId (c.paramId);
        widget.SetMinMaxValue (c.minimum, c.maximum, false);
        widget.typed = c.typed;
        const auto start = mark();
        editor->HandleParamChangeDirect (&widget);
        ASSERT_TRUE (settleEditor()) << running();

        const auto heard = heardOf (Op::setParamDirect, start);
        // This must stop the test on failure, because the next lines read the first message heard.
        ASSERT_EQ (heard.size(), 1u) << c.paramId << " " << c.typed;
        // The message carries the bit pattern of a float, not a scaled integer: 1.0 travels as
        // 0x3F800000. Copying the bytes recovers the number, where a plain cast would convert the
        // integer's value instead.
        const auto bits = (juce::uint32) field (heard[0], 10, 5);
        float sent = 0.0f;
        std::memcpy (&sent, &bits, sizeof (sent));
        EXPECT_NEAR (sent, c.expected, 0.001f) << c.paramId << " " << c.typed;
    }
}

TEST_F (EffectEditorFixture, AnAmpsEqTypeRebuildsThePageAndItsTypeSelectorRereadsTheBlock)
{
    connectEditor();
    show (gridSelection, amp);
    ASSERT_TRUE (openPageWith (92));
    auto* eqType = editor->GetParamControlByParamId (amp, 92);
    ASSERT_NE (eqType, nullptr);

    // The change is handed straight to the send path, so the test needs no gesture and does not
    // depend on which kind of widget shows the parameter.
    editor->PendingMessage_TrySend (amp, 92, 1);
    ASSERT_TRUE (settleEditor()) << running();
    // The control is looked up again because the rebuild replaces the page's widgets. The pointer
    // obtained before the send must not be used from here on.
    auto* rebuilt = editor->GetParamControlByParamId (amp, 92);
    ASSERT_NE (rebuilt, nullptr);
    // The selection has to move to the new widget for the same parameter, or it would be lost with
    // each rebuild.
    EXPECT_EQ (editor->GetSelectedControl(), dynamic_cast<juce::Component*> (rebuilt));

    const int typeParameter = XJ5::GetEffectTypeParameter (amp);
    // A block without a type parameter gives -1, which the cast below would silently turn into
    // 65535.
    ASSERT_NE (typeParameter, -1);
    const auto start = mark();
    editor->PendingMessage_TrySend (amp, (juce::uint16) typeParameter, 3);
    ASSERT_TRUE (settleEditor()) << running();
    // Changing the type calls for one fresh dump of the block, since a different type can change
    // the other parameters' values.
    EXPECT_EQ (heardOf (Op::paramDump, start).size(), 1u);
    EXPECT_TRUE (editor->IsPageShown());
}

TEST_F (EffectEditorFixture, AnEmptyDefinitionsFolderFetchesAndCachesThemAndAReconnectUsesTheCache)
{
    TempFolder empty;
    // The folder is set before connecting, so nothing the editor does afterwards can find stored
    // definitions.
    settings.effectDefsDir = empty.get().getFullPathName();
    connectAndRead();
    const auto start = mark();
    editor->HandleSequencerCode (11, true);

    ASSERT_EQ (window.bubbles.size(), 1u);
    EXPECT_TRUE (window.bubbles[0].first.startsWith ("Reading Block Definitions"));
    EXPECT_EQ (window.bubbles[0].second, 10000);
    EXPECT_EQ (window.bubblesOverGrid, juce::StringArray (window.bubbles[0].first));
    ASSERT_TRUE (settleEditor()) << running();
    // With no cache to read, the definitions can only come from the device, so queries for them
    // must have been heard.
    EXPECT_FALSE (heardOf (Op::getParamInfo, start).empty());
    // The cache is written off the message thread; a read through the same manager waits for it.
    EXPECT_TRUE (effects.ReadEffectDefinition (empty.get().getFullPathName(), SimulatedXJ5::model));
    EXPECT_TRUE (empty.get().getChildFile ("effectDefinitions_08.cache").existsAsFile());

    // A second manager starts with no definitions in memory, as after a restart, so whatever it
    // holds later was read from the folder. It is declared before the editor built on it and is
    // therefore destroyed after it.
    Xj5EffectManager restarted;
    auto again = makeEditor (restarted);
    const auto later = mark();
    again->HandleSequencerCode (11, true);
    // Checked without letting the editor run first: with a cache present the definitions are there
    // as soon as the code has been handled.
    EXPECT_TRUE (restarted.HasEffectDefitions());
    // The count is still the one from the first fetch, so using the cache shows no message.
    EXPECT_EQ (window.bubbles.size(), 1u);
    EXPECT_FALSE (manager.GetStateMachine (PM_QUERY_PARAM_DEFINITIONS).IsTriggered());
    EXPECT_TRUE (heardOf (Op::getParamInfo, later).empty());
}

TEST_F (EffectEditorFixture, PagesAreFoundByTheirIndexWhenAPageIsFilteredOut)
{
    // Four pages, the second admitted for no type: buttons open pages 0, 2 and 3.
    const char* const fixture = R"(
<XJ5Layout>
  <EffectLayouts>
    <EditorControls name="Amp">
      <EffectVariants>
        <EffectVariant name="All" value="0">
          <Page name="One" layout="AMP_LAYOUT_BASIC">
            <Parameters><Row><EditorControl name="Drive" type="knob" parameterName="DISTORT_DRIVE"/></Row></Parameters>
          </Page>
          <Page name="Hidden" layout="AMP_LAYOUT_BASIC" typeContains="no such type">
            <Parameters><Row><EditorControl name="Bass" type="knob" parameterName="DISTORT_BASS"/></Row></Parameters>
          </Page>
          <Page name="Three" layout="AMP_LAYOUT_BASIC">
            <Parameters><Row><EditorControl name="Mid" type="knob" parameterName="DISTORT_MID"/></Row></Parameters>
          </Page>
          <Page name="Four" layout="AMP_LAYOUT_BASIC">
            <Parameters><Row><EditorControl name="Treble" type="knob" parameterName="DISTORT_TREBLE"/></Row></Parameters>
          </Page>
        </EffectVariant>
      </EffectVariants>
    </EditorControls>
  </EffectLayouts>
</XJ5Layout>)";
    // The program's own layouts are removed first so that the four pages above are the only ones
    // the editor can find.
    layouts.DeleteEffectLayouts();
    auto document = juce::parseXML (juce::String (fixture));
    ASSERT_TRUE (layouts.InitializeEffectLayouts (document.get()).wasOk());

    connectEditor();
    show (gridSelection, amp);
    // Four pages are described but only three get a button, so from the second button on, button
    // and page numbers differ.
    ASSERT_EQ (editor->GetVisiblePageButtonCount(), 3);
    EXPECT_EQ (editor->GetPageButtonIndex ("Hidden"), -1);

    const auto currentName = [&] { return editor->GetCurrentPage()->name; };
    EXPECT_EQ (currentName(), "One");
    // Starting on "One", the second button must open page 2, "Three". Taking the button's number
    // as the page's would open "Hidden". The last step wraps from "Four" back to "One".
    const char* const forward[] = { "Three", "Four", "One" };
    for (const auto* expected : forward)
    {
        ASSERT_TRUE (editor->ToggleNextPageButton (true));
        EXPECT_EQ (currentName(), expected);
        // Each page holds one control, so a larger count would mean that the previous page's
        // widgets were left in place.
        EXPECT_EQ (editor->GetParamControls().size(), 1);
    }
    // Going back from the first button wraps to the last one.
    ASSERT_TRUE (editor->ToggleNextPageButton (false));
    EXPECT_EQ (currentName(), "Four");
    ASSERT_TRUE (editor->ToggleNextPageButton (false));
    EXPECT_EQ (currentName(), "Three");

    // Reading the same block again keeps the page.
    ASSERT_TRUE (editor->ToggleNextPageButton (true));
    editor->HandleGridCode (gridSelection, amp);
    ASSERT_TRUE (settleEditor()) << running();
    EXPECT_EQ (currentName(), "Four");
    // The name alone could survive while the widgets were lost, so the page's single control is
    // looked up as well.
    EXPECT_NE (editor->GetParamControlByParamId (amp, 4), nullptr);

    // No page change while an overlay shows.
    window.overlayVisible = true;
    EXPECT_FALSE (editor->ToggleNextPageButton (true));
    EXPECT_EQ (currentName(), "Four");
}

// The screenshots are meant to be looked at. Only the controllers and footswitch pages also carry
// expectations.
TEST_F (EffectEditorFixture, TheEditorsPagesAreDrawnForReview)
{
    connectEditor();
    show (gridSelection, cab);
    screenshot ("EffectEditor_Cab");
    show (gridSelection, delay);
    screenshot ("EffectEditor_Delay");
    show (gridSelection, reverb);
    screenshot ("EffectEditor_Reverb");

    show (gridControllers, 141);
    openPage ("Modifiers");
    EXPECT_EQ (editor->GetParamControls().size(), 16);
    screenshot ("EffectEditor_ControllersModifiers");

    show (gridFootswitches, 1);
    openPage ("Function");
    // The pointer is checked with an assertion because the following lines call through it.
    ASSERT_NE (editor->GetFootswitchFunctionTitle(), nullptr);
    EXPECT_TRUE (editor->GetFootswitchFunctionTitle()->isVisible());
    EXPECT_TRUE (editor->GetFootswitchFunctionInfo()->isVisible());
    screenshot ("EffectEditor_FootswitchesFunction");

    show (gridMidi, 207);
    screenshot ("EffectEditor_MidiLayout");
}

TEST_F (EffectEditorFixture, AModifierRequestOpensTheDialogTitledWithTheBlockAndTheWidgetsLabel)
{
    struct Peers : EffectEditorPeers
    {
        void DisplayModifierDialog (const juce::String& title,
                                    juce::uint16 effectId,
                                    juce::uint16 paramId,
                                    juce::uint16) override
        {
            titles.push_back (title);
            targets.push_back ({ effectId, paramId });
        }
        // References are held because the editor takes ownership of this object, while the test
        // goes on reading the results from its own vectors.
        std::vector<juce::String>& titles;
        std::vector<std::pair<int, int>>& targets;
        Peers (std::vector<juce::String>& t, std::vector<std::pair<int, int>>& p) : titles (t), targets (p) {}
    };
    std::vector<juce::String> titles;
    std::vector<std::pair<int, int>> targets;
    editor->SetPeers (std::make_unique<Peers> (titles, targets));

    connectEditor();
    show (gridSelection, amp);
    // The knob is chosen by its label so that the whole dialog title is known in advance.
    auto* knob = firstWidget<QORRotaryKnob> ([] (QORRotaryKnob& k) { return k.getName() == "Drive"; });
    ASSERT_NE (knob, nullptr);
    window.overlayVisible = true;
    // The request is broadcast directly, as the widget would publish it, so no menu or mouse
    // gesture is needed.
    knob->broadcastChangeCode (PARAM_CHANGE_MODIFIER_REQUESTED, true, 0);

    ASSERT_EQ (titles.size(), 1u);
    EXPECT_EQ (titles[0], "Edit Modifier: Amp - Drive");
    EXPECT_EQ (targets[0], (std::pair<int, int> { amp, knob->GetParameterId() }));
    EXPECT_FALSE (window.overlayVisible); // the overlay that showed was closed first
}

TEST_F (EffectEditorFixture, EnablingTheControlsKeepsAPitchNoteWithoutATextDisabled)
{
    constexpr juce::uint16 pitch = 130, note2 = 46;
    // The grid is changed before connecting so that the pitch block is already there when the
    // editor reads the device.
    setDeviceGrid ({ { 0, amp }, { 1, pitch } });
    connectEditor();
    show (gridSelection, pitch);
    ASSERT_TRUE (openPageWith (note2));

    // The device names no note for the interval: the widget stays disabled through a disable and enable.
    PARAM_VALUE_RECORD silent;
    silent.effectId = pitch;
    silent.paramId = note2;
    // The record goes straight into the stored values with its text left empty, so the device is
    // not involved. The page learns of it through the update that follows.
    ASSERT_TRUE (effects.SetParamValue (XJ5::XY_STATE_X, silent));
    editor->UpdateAllParamControls();
    auto* widget = dynamic_cast<juce::Component*> (editor->GetParamControlByParamId (pitch, note2));
    ASSERT_NE (widget, nullptr);
    EXPECT_FALSE (widget->isEnabled());
    editor->EnableControls (false);
    // Enabling everything must still look at each widget's own state: switching all of them on
    // would wake this note as well.
    editor->EnableControls (true);
    EXPECT_FALSE (widget->isEnabled());

    silent.text = "C#";
    ASSERT_TRUE (effects.SetParamValue (XJ5::XY_STATE_X, silent));
    // No page update comes in between, so enabling has to go by the stored text, which is now
    // "C#".
    editor->EnableControls (true);
    EXPECT_TRUE (widget->isEnabled());
}

TEST_F (EffectEditorFixture, ClosingTheRawTransferDialogRemembersItsExportFolderOnlyWhenThereIsOne)
{
    struct Peers : EffectEditorPeers
    {
        // The editor recognises the sender by comparing addresses, so this must return the same
        // object that is passed to the callback below.
        const juce::ChangeBroadcaster* RawTransferDialog() const override { return &dialog; }
        int RawTransferDialogChangeCode() const override { return 3; } // closed
        juce::String RawTransferExportDirectory() const override { return folder; }
        juce::ChangeBroadcaster dialog;
        juce::String folder;
    };
    auto owned = std::make_unique<Peers>();
    // The reference is taken before ownership moves to the editor. Moving the pointer leaves the
    // object where it is, so the reference stays valid as long as the editor keeps these peers.
    auto& peers = *owned;
    editor->SetPeers (std::move (owned));
    connectEditor();

    settings.mruDirectory = "/before";
    // Calling the callback directly avoids waiting for an asynchronous change message. The folder
    // is still empty here, and an empty one must not overwrite the remembered directory.
    editor->changeListenerCallback (&peers.dialog);
    EXPECT_EQ (settings.mruDirectory, "/before") << "no export, nothing to remember";

    // The same close now reports a folder, so the one difference between the two calls decides
    // whether the setting changes.
    peers.folder = "/exports/raw";
    editor->changeListenerCallback (&peers.dialog);
    EXPECT_EQ (settings.mruDirectory, "/exports/raw");
}
