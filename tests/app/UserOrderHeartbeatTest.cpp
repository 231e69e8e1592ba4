// The user's actions as the program's heartbeat takes them against the simulated XJ5, each read by the tick that
// follows it, with the automatic pause on (as installed) and off: a preset click does not overtake the writes asked
// for before it, and one asked for behind a click the device refused does not go where an earlier recall left it; an
// answer to a write that does not read is not taken as done; and a refused request's report says what the run wrote
// before it and what not.

#include "HeartbeatFixture.h"

#include "device/model/effects/EffectValues.h"
#include "device/model/effects/ModifierValues.h"
#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

#include <algorithm>
#include <optional>

namespace
{
    constexpr juce::uint16 ampBlock = 106, knobParam = 10, typedParam = 11;

    const juce::String stoppedHead = "Communication stopped:\n\nXJ5-Edit was unable to complete the following "
                                     "communication request: ";
    const juce::String refusedHead = "Communication refused:\n\nXJ5-Edit was unable to complete the following "
                                     "communication request: ";

    // A field of a request as the device reads it.
    constexpr auto* Field = &SysexTest::septetField;
} // namespace

struct UserOrder : HeartbeatFixture
{
    UserOrder() { startInAnswerOrder(); }

    // A row begins on preset 0, shown, past every wait the row before left, with the program's own click back there.
    bool startRow (bool pauseOnDeviceChanges)
    {
        autoPause = pauseOnDeviceChanges;
        clock.advance (3100);
        if (device.currentPreset() != 0 && ! manager.ChangePreset (0, false, false))
            return false;
        const bool settled = settle() && ! engine.IsOutgoingPaused() && shown() == 0 && device.currentPreset() == 0;
        prompt.shown.clear();
        heardFrom = device.heardCount();
        return settled;
    }

    // An action of the user's, read by the next tick of the heartbeat.
    void act (const std::function<bool()>& action)
    {
        EXPECT_TRUE (action());
        tick();
    }

    // Until the runs `ids` have ended and the device holds nothing back (it lets what it holds go `heldMs` after it
    // began to hold it), then until everything is done, resuming where the automatic pause came.
    bool endReleasingHeld (juce::uint32 heldMs, std::initializer_list<PRESET_MACHINE> ids)
    {
        const auto ended = [&]
        {
            return std::none_of (ids.begin(), ids.end(), [&] (auto id) { return machine (id).IsTriggered(); })
                   && ! device.holdsDelayed();
        };
        if (! runReleasingHeld (heldMs, ended) || ! settleOrPause())
            return false;
        return ! engine.IsOutgoingPaused() || (resume() && settle());
    }

    // The presets the device held as it heard each message of the opcode since the row began that `matches`.
    std::vector<int> heardIn (juce::uint8 opcode, const std::function<bool (const juce::MidiMessage&)>& matches = {})
    {
        std::vector<int> presets;
        for (const auto& h : device.heard (heardFrom))
            if (h.opcode() == opcode && (! matches || matches (h.message)))
                presets.push_back (h.preset);
        return presets;
    }

    // What the program holds of a parameter of the amp block, when it holds it fresh.
    std::optional<int> parameterShown (juce::uint16 param)
    {
        auto* values = effects.GetEffectValues (ampBlock);
        PARAM_VALUE_RECORD record;
        if (values == nullptr || values->GetNeedsResync (XJ5::XY_STATE_X)
            || ! values->GetValueByParamId (param, XJ5::XY_STATE_X, record))
            return std::nullopt;
        return record.value;
    }

    size_t heardFrom = 0;
};

// The user types a value, turns a knob, auditions a preset or saves the preset shown, and then clicks another
// preset: each is carried out in the preset it was made on, before the click's recall, with no report (the program's
// own click moved nothing under them). The mirrors: a click asked for before the write, which the write follows into
// the clicked preset; a Save asked for while the click's recall is under way, which can no longer store the preset
// shown and stops, saying that the click was made first; and the device's own move instead of the click, which stops
// the write that has not gone out and says that the device moved.
TEST_F (UserOrder, AWriteAskedForBeforeAPresetClickIsMadeInThePresetItWasMadeOn)
{
    enum class Then
    {
        click,
        panel,
    };
    struct Case
    {
        const char* name;
        std::vector<std::string> before; // the actions before the click, in order
        Then then;
        int preset;
        bool clickFirst = false; // the mirror: the click asked for before the actions
        // The run that stops, and its report.
        PRESET_MACHINE stopped = PM_MACHINE_COUNT;
        const char* report = "";
        const char* noun = "";
        const char* notWritten = "";
    };
    const Case cases[] = {
        { "a value typed and a knob turned, then a click", { "type", "turn" }, Then::click, 5 },
        { "an audition and a knob turned, then a click", { "audition", "turn" }, Then::click, 7 },
        { "the strip's Save and a value typed, then a click", { "stripSave", "type" }, Then::click, 7 },
        { "a click, then a knob turned", { "turn" }, Then::click, 5, true },
        // A Save asked for while the click's recall is under way can no longer store the preset shown into the slot
        // shown: it stops, saying that the click was made first, not that the device moved.
        { "a click, then the strip's Save while its recall is under way",
          { "stripSave" },
          Then::click,
          5,
          true,
          PM_SAVE_PRESET,
          "Save Preset\n\nThe change to preset 005 asked for before the save was made first: the edit buffer no longer "
          "holds the preset the save was asked for on.",
          "save",
          "the save into preset slot 000 (the device had changed to preset 005)" },
        { "a value typed and a knob turned, then the panel",
          { "type", "turn" },
          Then::panel,
          5,
          false,
          PM_SET_PARAM,
          "Set Param\n\nThe device changed to another preset or scene during the operation.",
          "operation",
          "1 parameter value" },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto audition = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (600, "AUDITION"));
            const auto then = [&]
            {
                if (c.then == Then::click)
                    act ([&] { return manager.ChangePreset (c.preset, false, false); });
                else
                {
                    device.changePresetOnPanel (c.preset);
                    tick();
                }
            };

            if (c.clickFirst)
                then();
            for (const auto& action : c.before)
                act (
                    [&]
                    {
                        if (action == "type")
                            return manager.SetParameterDirect (ampBlock, typedParam, 2001.0f / 65534.0f);
                        if (action == "turn")
                            return manager.SetParameter (ampBlock, knobParam, 1002);
                        if (action == "audition")
                            return manager.PastePreset (127, 127, &audition, true);
                        return manager.SavePreset (0, 0);
                    });
            if (! c.clickFirst)
                then();

            ASSERT_TRUE (settleOrPause());
            const bool paused = engine.IsOutgoingPaused();
            EXPECT_EQ (paused, pauseOnDeviceChanges && c.then == Then::panel);
            if (paused)
            {
                ASSERT_TRUE (resume() && settle());
            }
            EXPECT_EQ (device.currentPreset(), c.preset);
            EXPECT_EQ (shown(), c.preset);

            const int madeOn = c.clickFirst ? c.preset : 0;
            const auto turned = heardIn (Op::paramSet, [] (const juce::MidiMessage& m)
                                         { return Field (m, 8, 2) == knobParam && Field (m, 10, 3) == 1002; });
            const auto typed =
                heardIn (Op::setParamDirect, [] (const juce::MidiMessage& m) { return Field (m, 8, 2) == typedParam; });
            const auto saved = heardIn (Op::savePatch);
            const auto pasted = heardIn (Op::patchEnd);
            for (const auto* presets : { &turned, &typed, &saved, &pasted })
                for (const int preset : *presets)
                    EXPECT_EQ (preset, madeOn) << "written into another preset than the one it was made on";

            if (c.stopped != PM_MACHINE_COUNT)
            {
                EXPECT_EQ (machine (c.stopped).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                ASSERT_EQ (prompt.shown.size(), 1u);
                EXPECT_EQ (prompt.shown[0].text, stoppedHead + c.report + " The " + c.noun
                                                     + " was stopped so that nothing is written to a preset it was not "
                                                       "meant for.\n\nNot written: "
                                                     + c.notWritten + ".");
                // The typed value went out before the panel's move; the knob's turn, queued behind it, did not.
                if (c.then == Then::panel)
                {
                    EXPECT_EQ (typed.size(), 1u);
                    EXPECT_TRUE (turned.empty());
                }
                EXPECT_TRUE (saved.empty());
                continue;
            }

            EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
            for (const auto& action : c.before)
            {
                SCOPED_TRACE (action);
                const auto id = action == "type"       ? PM_SET_PARAM_DIRECT
                                : action == "turn"     ? PM_SET_PARAM
                                : action == "audition" ? PM_PASTE_PRESET
                                                       : PM_SAVE_PRESET;
                EXPECT_EQ (machine (id).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                const auto& presets = action == "type"       ? typed
                                      : action == "turn"     ? turned
                                      : action == "audition" ? pasted
                                                             : saved;
                EXPECT_EQ (presets.size(), 1u);
            }
        }
}

// A single write whose answer comes back garbled: the device carried it out, but the answer does not say so. The
// program does not take it as done: it writes the value again (a step reads back what the device holds first), so
// that what it shows as fresh is what the device holds, with no report. The mirror: the garbled answer strikes the
// read that follows the write, which is then sent once only.
TEST_F (UserOrder, AValueWhoseAnswerComesBackGarbledIsNotShownAsWrittenUnlessTheDeviceHoldsIt)
{
    const auto parameterShown = [] (UserOrder& t, juce::uint16 param) { return t.parameterShown (param); };
    // The setting of the device's modifier on the knob.
    const auto settingHeld = [] (UserOrder& t)
    {
        for (int id = 100; id < 100 + SimulatedXJ5::modifierCount; ++id)
            if (const auto m = t.device.modifier (id); m.effectId == ampBlock && m.paramId == knobParam)
                return (int) m.settings[3];
        return -1;
    };
    // What the program holds of the modifier's setting, once it was read or written (the others may be unread).
    const auto settingShown = [] (UserOrder& t) -> std::optional<int>
    {
        auto* modifier = t.effects.FindModifierByEffect (ampBlock, knobParam);
        MODIFIER_SETTING_RECORD record;
        if (modifier == nullptr || ! modifier->GetValueByParamId (3, record) || record.effectId == 0)
            return std::nullopt;
        return record.value;
    };
    struct Case
    {
        const char* name;
        PRESET_MACHINE id;
        juce::uint8 opcode;
        std::function<bool (UserOrder&, int)> write;
        std::function<int (UserOrder&)> held;
        std::function<std::optional<int> (UserOrder&)> shown;
        int requests = 1; // the writes it sends
    };
    const Case cases[] = {
        { "a knob turned", PM_SET_PARAM, Op::paramSet,
          [] (UserOrder& t, int v) { return t.manager.SetParameter (ampBlock, knobParam, (juce::uint16) (1000 + v)); },
          [] (UserOrder& t) { return (int) t.device.parameterValue (ampBlock, knobParam); },
          [=] (UserOrder& t) { return parameterShown (t, knobParam); } },
        { "a knob stepped", PM_SET_PARAM, Op::paramSet,
          [] (UserOrder& t, int) { return t.manager.SetParameterIncrement (ampBlock, knobParam, true, false); },
          [] (UserOrder& t) { return (int) t.device.parameterValue (ampBlock, knobParam); },
          [=] (UserOrder& t) { return parameterShown (t, knobParam); } },
        { "a value typed", PM_SET_PARAM_DIRECT, Op::setParamDirect,
          [] (UserOrder& t, int v)
          { return t.manager.SetParameterDirect (ampBlock, typedParam, (float) (2000 + v) / 65534.0f); },
          [] (UserOrder& t) { return (int) t.device.parameterValue (ampBlock, typedParam); },
          [=] (UserOrder& t) { return parameterShown (t, typedParam); } },
        { "a block bypassed", PM_BYPASS_BLOCK, Op::paramSet,
          [] (UserOrder& t, int v) { return t.manager.ToggleBypassState (ampBlock, v % 2 == 1); },
          [] (UserOrder& t) { return (t.device.blockState (ampBlock) & (1u << 24)) != 0 ? 1 : 0; },
          [] (UserOrder& t) -> std::optional<int>
          {
              bool disabled = false;
              return t.manager.IsEffectActive (ampBlock, disabled) ? 1 : 0;
          } },
        { "a block switched to its other side", PM_SET_XY, Op::xy,
          [] (UserOrder& t, int v)
          { return t.manager.SetEffectXyState (ampBlock, v % 2 == 1 ? XJ5::XY_STATE_Y : XJ5::XY_STATE_X); },
          [] (UserOrder& t) { return (t.device.blockState (ampBlock) & (1u << 25)) != 0 ? 0 : 1; },
          [] (UserOrder& t) -> std::optional<int>
          {
              auto state = XJ5::XY_STATE_X;
              if (! t.manager.GetEffectXYState (ampBlock, state))
                  return std::nullopt;
              return state == XJ5::XY_STATE_X ? 0 : 1;
          } },
        { "a modifier setting turned", PM_SET_MODIFIER, Op::modifierSet,
          [] (UserOrder& t, int v) { return t.manager.SetModifier (ampBlock, knobParam, 3, (juce::uint16) (700 + v)); },
          settingHeld, settingShown },
        { "a modifier setting typed", PM_SET_MODIFIER_DIRECT, Op::setModParamDirect,
          [] (UserOrder& t, int v)
          { return t.manager.SetModifierDirect (ampBlock, knobParam, 3, (float) (800 + v) / 65534.0f); },
          settingHeld, settingShown },
        { "three values set at once", PM_SET_MULTIPLE_PARAMS, Op::paramSet,
          [] (UserOrder& t, int v)
          {
              using Value = QORSysexMsg::PAYLOAD_PARAM_SET_OUT;
              constexpr auto set = (juce::uint8) QORSysexMsg::PARAM_OP_SET;
              const auto value = (juce::uint16) (1000 + v);
              return t.manager.SetMultiParameters ({ Value { ampBlock, knobParam, value, set },
                                                     Value { ampBlock, typedParam, value, set },
                                                     Value { ampBlock, 12, value, set } });
          },
          [] (UserOrder& t) { return (int) t.device.parameterValue (ampBlock, knobParam); },
          [=] (UserOrder& t) { return parameterShown (t, knobParam); }, 3 },
    };

    for (const auto& c : cases)
        for (const bool garbledWrite : { true, false })
            for (const bool pauseOnDeviceChanges : { true, false })
            {
                SCOPED_TRACE (juce::String (c.name) + (garbledWrite ? "" : ", the read after it garbled")
                              + (pauseOnDeviceChanges ? ", automatic pause" : ""));
                ASSERT_TRUE (startRow (pauseOnDeviceChanges));
                // A modifier on the knob, driven by a source, that the program knows of.
                ASSERT_TRUE (manager.SetModifier (ampBlock, knobParam, 0, 1) && settle());

                act ([&] { return c.write (*this, 1); });
                ASSERT_TRUE (settle());
                clock.advance (500);
                const int sent = device.receivedCount (c.opcode);
                if (garbledWrite)
                    device.injectFaultAt (SimulatedXJ5::Fault::garbled, 0);
                else
                    device.injectFaultOn (SimulatedXJ5::Fault::garbled, Op::getFlags);
                act ([&] { return c.write (*this, 2); });
                ASSERT_TRUE (settleOrPause());

                EXPECT_FALSE (engine.IsOutgoingPaused());
                EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
                EXPECT_EQ (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                const auto shownValue = c.shown (*this);
                ASSERT_TRUE (shownValue.has_value()) << "the program holds nothing of it";
                EXPECT_EQ (*shownValue, c.held (*this)) << "shown as fresh, but not what the device holds";
                if (! garbledWrite)
                {
                    EXPECT_EQ (device.receivedCount (c.opcode), sent + c.requests) << "a write answered sent again";
                }
            }
}

// A value written once, then written again, and the second write's answers never tell: lost at every send, garbled at
// every send, or garbled and the send again refused. The device may hold the new value (it holds it here): the run
// ends with its report, and the program no longer shows the old value as the device's. (It kept showing the first
// value as fresh while the device held the second.) The mirror: the second write answered as it should is shown.
TEST_F (UserOrder, AValueWriteWhoseAnswersNeverTellIsNotShownAsTheDevicesValue)
{
    using Fault = SimulatedXJ5::Fault;
    struct Case
    {
        const char* name;
        bool typed;
        std::vector<Fault> faults; // on the second write's sends, in order
    };
    const Case cases[] = {
        { "a knob turned, lost at every send", false, { Fault::drop, Fault::drop, Fault::drop } },
        { "a knob turned, garbled at every send", false, { Fault::garbled, Fault::garbled, Fault::garbled } },
        { "a knob turned, garbled then refused", false, { Fault::garbled, Fault::refuse } },
        { "a value typed, garbled then refused", true, { Fault::garbled, Fault::refuse } },
        { "a value typed, lost at every send", true, { Fault::drop, Fault::drop, Fault::drop } },
        { "a knob turned, answered", false, {} },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto param = c.typed ? typedParam : knobParam;
            const auto write = [&] (int value)
            {
                return c.typed ? manager.SetParameterDirect (ampBlock, param, (float) value / 65534.0f)
                               : manager.SetParameter (ampBlock, param, (juce::uint16) value);
            };

            // The block's values as the effect editor reads them, then the first write.
            ASSERT_TRUE (manager.QueryEffectParameters (ampBlock, false) && settle());
            act ([&] { return write (1001); });
            ASSERT_TRUE (settle());
            ASSERT_EQ (parameterShown (param), std::optional<int> (1001));

            for (size_t i = 0; i < c.faults.size(); ++i)
                device.injectFaultOn (c.faults[i], c.typed ? Op::setParamDirect : Op::paramSet, (int) i);
            act ([&] { return write (1003); });
            ASSERT_TRUE (settleResuming());

            EXPECT_EQ (device.parameterValue (ampBlock, param), 1003);
            if (c.faults.empty())
            {
                EXPECT_EQ (parameterShown (param), std::optional<int> (1003));
                EXPECT_TRUE (prompt.shown.empty());
                continue;
            }
            EXPECT_EQ (prompt.shown.size(), 1u);
            const auto shownValue = parameterShown (param);
            EXPECT_TRUE (! shownValue.has_value() || *shownValue == 1003)
                << "shown as fresh, but not what the device holds: " << *shownValue;
        }
}

// A run that writes more than one thing, refused by the device part-way: its report says what it wrote before the
// refusal and what it did not, as the grid's refusals do. The mirror: a single write's refusal names that write
// already, and its report stays as it is.
TEST_F (UserOrder, ARefusalsReportSaysWhatTheRunWroteBeforeIt)
{
    auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
    auto first = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    auto second = SimulatedXJ5::cabinetStream (151, SimulatedXJ5::cabinetWords (151));
    const auto managed = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
    const juce::String newName = "MANAGED";
    const auto importBundle = [&] (UserOrder& t) {
        return t.manager.PresetBundle_Import (2, 5, 0b0011, { &preset, &first, &second });
    };

    struct Case
    {
        const char* name;
        PRESET_MACHINE id;
        juce::uint8 refusedOpcode;
        int occurrence;
        std::function<bool (UserOrder&)> before; // what the run needs before it is asked for
        std::function<bool (UserOrder&)> trigger;
        const char* report; // after the head and the run's name
    };
    using Value = QORSysexMsg::PAYLOAD_PARAM_SET_OUT;
    constexpr auto set = (juce::uint8) QORSysexMsg::PARAM_OP_SET;
    const Case cases[] = {
        { "the bundle save's store", PM_SAVE_PRESET_CAB_BUNDLE, Op::savePatch, 0,
          [&] (UserOrder& t) { return importBundle (t) && t.settle() && t.manager.PresetBundle_HasData(); },
          [] (UserOrder& t)
          {
              t.manager.PresetBundle_Save (0, 30, 7, true, 8, true, 0, false, 0, false);
              return true;
          },
          "Save Preset-Cab Bundle : preset_save\n\nThe device refused the request (status 5).\n\nWritten: User "
          "cabinet U008, User cabinet U009, 2 parameter values.\n\nNot written: the save into preset slot 030." },
        { "Brek-Manage's store",
          PM_MANAGE_PRESET,
          Op::savePatch,
          0,
          {},
          [&] (UserOrder& t) { return t.manager.ManagePreset (30, &managed, &newName); },
          "Manage Preset : preset_save\n\nThe device refused the request (status 5).\n\nWritten: the preset's "
          "data, the preset name.\n\nNot written: the save into preset slot 030." },
        { "the second of three values",
          PM_SET_MULTIPLE_PARAMS,
          Op::paramSet,
          1,
          {},
          [] (UserOrder& t)
          {
              return t.manager.SetMultiParameters ({ Value { ampBlock, 10, 100, set }, Value { ampBlock, 11, 200, set },
                                                     Value { ampBlock, 12, 300, set } });
          },
          "Set Multiple Params : set_params\n\nThe device refused the request (status 5).\n\nWritten: 1 parameter "
          "value.\n\nNot written: 2 parameter values." },
        { "the bundle import's cabinet choices",
          PM_IMPORT_PRESET_CAB_BUNDLE,
          Op::paramSet,
          0,
          {},
          importBundle,
          "Import Preset-Cab Bundle : set_params\n\nThe device refused the request (status 5).\n\nWritten: the "
          "preset's data.\n\nNot written: 2 parameter values, Scratch-pad cabinet S001, Scratch-pad cabinet S002." },
        { "a single value",
          PM_SET_PARAM,
          Op::paramSet,
          0,
          {},
          [] (UserOrder& t) { return t.manager.SetParameter (ampBlock, knobParam, 1234); },
          "Set Param : set_param\n\nThe device refused the request (status 5)." },
        { "the strip's Save",
          PM_SAVE_PRESET,
          Op::savePatch,
          0,
          {},
          [] (UserOrder& t) { return t.manager.SavePreset (0, 0); },
          "Save Preset : preset_save\n\nThe device refused the request (status 5)." },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            ASSERT_TRUE (! c.before || c.before (*this));
            prompt.shown.clear();

            device.injectFaultOn (SimulatedXJ5::Fault::refuse, c.refusedOpcode, c.occurrence);
            act ([&] { return c.trigger (*this); });
            ASSERT_TRUE (settleOrPause());

            EXPECT_FALSE (engine.IsOutgoingPaused());
            EXPECT_EQ (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            ASSERT_EQ (prompt.shown.size(), 1u);
            EXPECT_EQ (prompt.shown[0].text, refusedHead + c.report);
            device.clearFaults();
        }
}

// The bank manager closes with preset 7 chosen in its list and recalls it; the device is slow to answer. Meanwhile the
// user, who still sees preset 0, clicks preset 5 and imports a preset into the edit buffer. The closing recall lands
// (the program shows 7), and the device refuses the click's recall, or never hears its first send and refuses the
// next. The import was made on preset 0 for preset 5: the device holds 7, which the user neither saw when importing
// nor clicked, so the import stops before its first message with a report, and the edit buffer of 7 keeps what it
// held. Mirrors: the click carried out, and the import lands in 5; the import asked before the click, which follows
// the closing recall into 7; the closing recall refused and the click carried out, and the import lands in 5.
TEST_F (UserOrder, AnImportAskedAfterAClickTheDeviceRefusedIsNotWrittenIntoThePresetAnEarlierRecallLeft)
{
    constexpr int closingPreset = 7, clickedPreset = 5;
    // How long the device holds back its answer to the closing recall: within the recall's time-out.
    constexpr juce::uint32 closingAnswerHeldMs = 1000;
    const juce::String importStoppedHead = stoppedHead + "Paste Preset\n\n";
    const juce::String importStoppedTail = " The paste was stopped so that nothing is written to a preset it was not "
                                           "meant for.\n\nNot written: the preset's data.";
    enum class Click
    {
        carriedOut,
        refused,
        unheardThenRefused, // the first send never reaches the device; the one sent again is refused
    };
    struct Case
    {
        const char* name;
        bool closingRefused;
        Click click;
        bool importFirst; // the import asked for before the click
        int holds;        // where the device ends
        std::vector<int> importedInto;
        // The import's report when it stops; empty when it completes.
        juce::String importReport;
    };
    const Case cases[] = {
        { "the click refused",
          false,
          Click::refused,
          false,
          closingPreset,
          {},
          "The change to preset 005 asked for before the paste was refused: the device holds preset 007, not the "
          "preset the paste was asked for on." },
        // The device may have carried out the first send: the program reads where it is, and the import, made on 0,
        // does not go into 7. The device is where it said it was, so the report blames no move of the device.
        { "the click's first send unheard, the next refused",
          false,
          Click::unheardThenRefused,
          false,
          closingPreset,
          {},
          "The device holds preset 007, not the preset the paste was asked for on." },
        { "the click carried out", false, Click::carriedOut, false, clickedPreset, { clickedPreset }, {} },
        { "the import asked before the click", false, Click::refused, true, closingPreset, { closingPreset }, {} },
        { "the closing recall refused, the click carried out",
          true,
          Click::carriedOut,
          false,
          clickedPreset,
          { clickedPreset },
          {} },
    };

    for (const bool pauseOnDeviceChanges : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            clock.advance (1100); // preset clicks closer than a second apart are dropped

            // The bank manager closes with preset 7 chosen in its list.
            device.injectFaultOn (c.closingRefused ? SimulatedXJ5::Fault::refuse : SimulatedXJ5::Fault::delay,
                                  Op::recallPatch);
            const int recallsBefore = device.receivedCount (Op::recallPatch);
            act ([&] { return manager.RecallPreset (0, closingPreset); });
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recallsBefore; }));

            // The user, on preset 0, clicks 5 and imports a preset.
            if (c.click == Click::refused)
                device.injectFaultOn (SimulatedXJ5::Fault::refuse, Op::recallPatch);
            if (c.click == Click::unheardThenRefused)
            {
                device.injectFaultOn (SimulatedXJ5::Fault::unheard, Op::recallPatch);
                device.injectFaultOn (SimulatedXJ5::Fault::refuse, Op::recallPatch, 1);
            }
            const auto imported = SimulatedXJ5::presetValues (600, "IMPORTED");
            const auto stream = SimulatedXJ5::presetStream (0, 0, imported);
            const std::function<bool()> click = [&] { return manager.ChangePreset (clickedPreset, false, false); };
            const std::function<bool()> import = [&] { return manager.PastePreset (127, 127, &stream, false); };
            act (c.importFirst ? import : click);
            act (c.importFirst ? click : import);

            ASSERT_TRUE (endReleasingHeld (closingAnswerHeldMs, { PM_PASTE_PRESET, PM_CHANGE_PRESET }));

            EXPECT_EQ (device.currentPreset(), c.holds);
            EXPECT_EQ (shown(), c.holds);
            std::vector<int> importedInto;
            for (const auto& h : device.heard (heardFrom))
                if (h.opcode() == Op::patchStart)
                    importedInto.push_back (h.preset);
            EXPECT_EQ (importedInto, c.importedInto) << "the import went into another preset";

            // Each refusal is reported once; the import's stop, with what it did not write.
            juce::StringArray alerts;
            for (const auto& shownAlert : prompt.shown)
                alerts.add (shownAlert.text);
            const int refusals = (c.closingRefused ? 1 : 0) + (c.click != Click::carriedOut ? 1 : 0);
            if (c.importReport.isEmpty())
            {
                EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_EQ (device.editBufferData(), imported);
                EXPECT_EQ (alerts.size(), refusals) << alerts.joinIntoString ("\n---\n");
            }
            else
            {
                EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                EXPECT_NE (device.editBufferData(), imported);
                EXPECT_EQ (alerts.size(), refusals + 1) << alerts.joinIntoString ("\n---\n");
                EXPECT_TRUE (alerts.contains (importStoppedHead + c.importReport + importStoppedTail))
                    << alerts.joinIntoString ("\n---\n");
            }
        }
}

// The bank manager closes with preset 7 chosen in its list and recalls it; the user, who still sees preset 0, saves it
// with the strip's Save. The device carries the recall out and answers it at once, but its notice of preset 7 comes
// seconds later. The Save, asked for behind the recall, can no longer store preset 0 into slot 0: it stops before its
// store and says that the change to 7 was made first, as it does when the notice comes at once (the mirror), rather
// than storing preset 7's edit buffer into slot 0. The other mirror: the closing recall of the preset shown, after
// which the Save stores it into its own slot.
TEST_F (UserOrder, AStripSaveAskedBehindARecallOfAnotherPresetStopsThoughTheDevicesNoticeOfItComesLate)
{
    constexpr juce::uint32 noticeHeldMs = 3100;
    const struct
    {
        const char* name;
        int recalled;
        bool noticeLate;
    } cases[] = {
        { "the notice late", 7, true },
        { "the notice at once", 7, false },
        { "the preset shown recalled, the notice late", 0, true },
    };

    for (const bool pauseOnDeviceChanges : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            if (c.noticeLate)
                device.injectFaultOn (SimulatedXJ5::Fault::lastHeld, Op::recallPatch);
            act ([&] { return manager.RecallPreset (0, (juce::uint8) c.recalled); });
            act ([&] { return manager.SavePreset (0, 0); });
            ASSERT_TRUE (endReleasingHeld (noticeHeldMs, { PM_SAVE_PRESET, PM_RECALL_PRESET }));

            EXPECT_EQ (device.currentPreset(), c.recalled);
            EXPECT_EQ (shown(), c.recalled);
            const auto stores = heardIn (Op::savePatch);
            if (c.recalled == 0)
            {
                EXPECT_EQ (stores, std::vector<int> { 0 });
                EXPECT_EQ (machine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
                continue;
            }
            EXPECT_TRUE (stores.empty()) << "preset " << stores[0] << "'s edit buffer stored into slot 0";
            EXPECT_EQ (machine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            EXPECT_EQ (prompt.shown.size(), 1u);
            if (! prompt.shown.empty())
            {
                EXPECT_EQ (
                    prompt.shown[0].text,
                    stoppedHead
                        + "Save Preset\n\nThe change to preset 007 asked for before the save was made first: the "
                          "edit buffer no longer holds the preset the save was asked for on. The save was stopped "
                          "so that nothing is written to a preset it was not meant for.\n\nNot written: the save "
                          "into preset slot 000 (the device had changed to preset 007).");
            }
        }
}

// The user clicks preset 7 and, before its notice comes, reverts the preset shown (preset 0); once the click's notice
// shows preset 7, a knob is turned on it. The revert goes to preset 0 after the click: the turn, made on preset 7, is
// written there before it or stops, saying that the change of preset came first, and never lands in preset 0. (Before,
// asked after the revert, it followed it into preset 0.) The mirrors: a knob turned once the revert was asked and
// before the click's notice, made on the preset the revert brings back, follows it into preset 0; and a revert alone,
// with the turn behind it, lands in the preset shown, with no report.
TEST_F (UserOrder, AKnobTurnedOnThePresetAClickShowedIsNotWrittenWhereARevertAskedBeforeItGoes)
{
    enum class Turn
    {
        onTheClickedPreset,
        beforeTheClicksNotice,
        afterARevertAlone,
    };
    for (const auto turn : { Turn::onTheClickedPreset, Turn::beforeTheClicksNotice, Turn::afterARevertAlone })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (turn == Turn::onTheClickedPreset      ? "turned on the clicked preset"
                                        : turn == Turn::beforeTheClicksNotice ? "turned before the click's notice"
                                                                              : "a revert alone")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            if (turn != Turn::afterARevertAlone)
                act ([&] { return manager.ChangePreset (7, false, false); });
            act ([&] { return manager.RecallPreset (0, 0); });
            if (turn == Turn::onTheClickedPreset)
            {
                ASSERT_TRUE (runUntil ([&] { return shown() == 7; }));
            }
            act ([&] { return manager.SetParameter (ampBlock, knobParam, 1002); });
            ASSERT_TRUE (settleResuming());

            ASSERT_EQ (device.currentPreset(), 0);
            EXPECT_EQ (shown(), 0);
            const auto turns = heardIn (Op::paramSet, [] (const auto& m) { return Field (m, 10, 3) == 1002; });
            if (turn == Turn::onTheClickedPreset)
            {
                EXPECT_TRUE (std::find (turns.begin(), turns.end(), 0) == turns.end())
                    << "the turn made on preset 7 was written into preset 0";
                if (turns.empty())
                {
                    EXPECT_TRUE (
                        prompt.shown.size() == 1
                        && prompt.shown.front().text.contains ("asked for before the operation was made first"));
                }
            }
            else
            {
                EXPECT_EQ (turns, std::vector<int> { 0 });
                EXPECT_TRUE (prompt.shown.empty());
            }
        }
}
