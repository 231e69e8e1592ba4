// The guard that keeps the program's writes to the preset they were made on, tried over generated orderings of the
// user's actions, the device's own changes, faults of its answers and time, on the program's heartbeat against the
// simulated XJ5, with the automatic pause on (as installed) and off. Each message the device hears is put down to the
// run going when it went out (one request at a time, and the stream of the run that uploads), and so to the user's
// action that started that run. What the program "had heard" of the device is where the device was when the
// program's last heartbeat read its messages (the device announces every change of its own at once); while the message
// thread is held, what the engine read after the last heartbeat is not heard. Checked after
// every step and once everything has settled:
//
// (I1) A write made for an action lands in the preset the action was made on: the one the program showed, or the one
//      a click or Brek-Manage's save still under way asks for. A write that went out before the program could have
//      heard of the device's move (in the tick of the panel's change, or the tick after a late answer went out) is the
//      device's race: it is not counted here, but it is not carried out as asked (I5).
// (I2) A store goes into the slot the program showed (the strip's Save) or was asked for (Brek-Manage, a bundle's
//      dialog), and stores that slot's own edit buffer; Brek-Manage's stores exactly the preset it pasted, under its
//      new name, and a bundle's save the bundle's preset, unless the device reloaded its edit buffer before the
//      program could have heard (or re-selected the preset as the import waited for the confirmation of its paste,
//      or as the program waited for the answer to its query of the preset, which never came: no program can tell
//      that notice from the confirmation or the answer).
// (I3) Once settled and not paused, the program shows the preset the device holds, and every value it holds fresh
//      of the parameters written is the device's. (Not when the device left the program's query of its preset, or the
//      bank manager's recall as it closed, unanswered or refused, and answered no later query of its preset whole. A
//      recall answered OK whose notice was cut short is no such case: the program reads the preset after it.) So it
//      does as the bank manager closes, not paused, when the device's last load was a move of its own that the program
//      can tell (as I11 has it) and had heard: the bank manager's closing recall keeps the device there.
// (I4) A sequence with no event of the device's and no fault ends with no pause, no alert and every action completed;
//      but for a Save (the strip's, or a bundle's) asked for while the program's own recall of another preset is on its
//      way, which stops and says so (I5): after the recall the slot shown can no longer get the preset shown; and for a
//      bundle's save whose bundle a recall of the program's own asked for before it dropped (or a confirmation of its
//      paste that came after the import's wait, as the device's re-select would), which says so; and for a run
//      asked for once the device had taken the program's own recall of another preset than the one shown, as the
//      program could have heard, before it read the recall's notice: made on the preset shown, it stops saying that
//      the change of preset came first. Such a run excuses only the alerts its own run raised (an alert is put down
//      to the run whose end showed it).
// (I5) An action not carried out as asked (a write never reached the device, was refused, or went into another preset,
//      a store holds another preset) ends with an alert after it, never as completed. A click whose preset another
//      recall of the program's loaded after the click's recall went out is carried out: the device answers both
//      alike; one whose preset the device left for the load of a recall of the program's sent before it is not.
//      Which alert tells of which action is not checked: an upload's alert speaks of the edit buffer, and
//      Brek-Manage's failed save is told by the bank manager, which is not part of this world.
// (I6) While the program is neither paused nor held busy and the user's work is pending, the device hears from it at
//      least as often as the longest wait allows: the answer window of a retried recall, longer than any request's
//      time-out. Every action ends.
// (I7) A sequence whose faults are of timing only (an answer or a preset notice late but within its time-out, the
//      heartbeat held busy) and in which the device does nothing on its own ends as I4 says, and never pauses.
// (I8) While the program is idle and not paused, a bundle it holds for a save is what the device's edit buffer held
//      when the program last read its messages.
// (I9) A run that has ended sends nothing more: no write goes out after the end of the run that sends it (a turn's
//      or a typed value is known by the value; any other write the run going does not send is put down to the last
//      run ended that sends such writes).
// (I10) A save (the strip's, or a bundle's) stores what the user asked for before it: no action asked for before it
//      that writes into the edit buffer is still to be carried out when it stores.
// (I11) The strip's Save does not store once the device reloaded its edit buffer on its own after the Save was asked
//      for (the panel selecting a preset, or re-selecting the one it holds), as the program could have heard before
//      the store went out: the edit buffer no longer holds what the user saw. Unless no program can tell that reload:
//      its notice taken for the answer to a recall of the program's own of that preset under way (not once the device
//      took its only send and named another preset since), or for the notice of one cut off its answer, for the
//      confirmation of a paste whose end was not answered whole (until the device answers a later recall), or for the
//      answer to its query of the preset (RecallUnderWay, NoteReloadInRecallWait, ConfirmationOwed, QueryAwaited).
// (I12) Brek-Manage's save recalls its slot before it writes: what the device did on its own before it heard that
//      recall does not stop it. In a sequence whose faults are of timing only (as I7), the save the device did nothing
//      on its own during, from that recall on, completes with no alert of its own (but for one whose paste's
//      confirmation came after its wait for it, as I4 says).
//
// A write is carried out when its last send the device heard was; one a further answer to a recall the program had
// sent before it reloaded away (the device loads the preset again for each answer) is lost on the device, and is not
// carried out as asked. So is a paste's stream the device's re-select of the preset it holds reloaded away while the
// program waited for the notice of its own recall of that preset, which the device took but whose notice was cut off
// its answer: the re-select's notice is the only one, and no program can tell it from the recall's
// (NoteReloadInRecallWait); the stream is excused only where that re-select is the only reload it went
// across.

#include "GuardStep.h"
#include "HeartbeatFixture.h"

#include "device/model/effects/EffectValues.h"
#include "device/sequencing/PresetStates.h"
#include "support/SysexFrames.h"

#include <rapidcheck/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>

namespace
{
    using Kind = GuardStep::Kind;
    using Fault = SimulatedXJ5::Fault;

    // The suite tries the same generated cases on every run, so that its verdict does not depend on the run. Set
    // before RapidCheck reads its configuration; RC_PARAMS given outside (a longer search, another seed) stands.
    [[maybe_unused]] const bool fixedSeed = setenv ("RC_PARAMS", "seed=7", 0) == 0;

    constexpr juce::uint16 knobBlock = 106, knobParam = 10, typedParam = 11;
    // The user cabinet slot the bundle's dialog saves the bundle's cabinet into.
    constexpr juce::uint16 bundleCabSlot = 30;
    // How long a request waits for its answer, and a run for the preset notice that confirms its recall or paste.
    constexpr int requestTimeOutMs = 3000, noticeWaitMs = 2000;
    // The longest the program may stand still with the user's work pending: the answer window of a retried recall
    // (six seconds), and a few ticks.
    constexpr juce::uint32 longestWaitMs = OwnRecalls::answerWindowMs + 500;
    // The program sends a recall at most three times; a slow one is carried out this long before the time-out of its
    // last send that the device heard (a few ticks).
    constexpr int recallSends = 3;
    constexpr juce::uint32 slowLoadMarginMs = 50;

    juce::uint32 Field (const juce::MidiMessage& message, int index, int count)
    {
        return SysexTest::septetField (message, index, count);
    }

    int TypedValueOf (const juce::MidiMessage& message)
    {
        const auto bits = Field (message, 10, 5);
        float fraction;
        std::memcpy (&fraction, &bits, sizeof (fraction));
        return juce::jlimit (0, 65534, juce::roundToInt (fraction * 65534.0f));
    }

    // How often each kind of step, and each fault that struck an answer, came up over a property's run.
    struct Distribution
    {
        std::array<int, (size_t) Kind::count> generated {}, accepted {}, struck {};
        int sequences = 0, blockedByPause = 0, blockedByBankManager = 0, clicksRefused = 0, retriedRecalls = 0,
            twoNoticesInATick = 0, pauses = 0, alerts = 0;

        void Print (const std::string& name) const
        {
            std::cout << "[ GUARD    ] " << name << ": " << sequences << " sequences\n";
            for (size_t k = 0; k < generated.size(); ++k)
            {
                std::cout << "[ GUARD    ]   " << KindName ((Kind) k) << ": " << generated[k] << " generated";
                if ((Kind) k <= Kind::resume)
                    std::cout << ", " << accepted[k] << " taken";
                if ((Kind) k >= Kind::lateAnswer && (Kind) k <= Kind::unheardRequest)
                    std::cout << ", " << struck[k] << " struck a request";
                std::cout << "\n";
            }
            std::cout << "[ GUARD    ]   actions refused by the paused layer: " << blockedByPause
                      << ", by the open bank manager: " << blockedByBankManager << ", clicks refused: " << clicksRefused
                      << ", recalls sent again: " << retriedRecalls
                      << ", ticks that read two or more notices: " << twoNoticesInATick << ", pauses: " << pauses
                      << ", alerts: " << alerts << std::endl;
        }
    };

    std::map<std::string, Distribution>& Distributions()
    {
        static std::map<std::string, Distribution> distributions;
        return distributions;
    }

    // Prints a property's distribution once it has run.
    struct DistributionPrinter final : ::testing::EmptyTestEventListener
    {
        void OnTestEnd (const ::testing::TestInfo& info) override
        {
            const auto found = Distributions().find (info.name());
            if (std::string (info.test_suite_name()) != "GuardProperty_RapidCheck" || found == Distributions().end())
                return;
            found->second.Print (info.name());
            Distributions().erase (found);
        }
    };

    [[maybe_unused]] const bool printerInstalled = []
    {
        ::testing::UnitTest::GetInstance()->listeners().Append (new DistributionPrinter);
        return true;
    }();

    // Faults as the simulated device takes them, and back.
    constexpr std::pair<Kind, Fault> faultKinds[] = {
        { Kind::lateAnswer, Fault::delay },      { Kind::lateNotice, Fault::lastHeld },
        { Kind::slowRecall, Fault::slowLoad },   { Kind::lostAnswer, Fault::drop },
        { Kind::garbledAnswer, Fault::garbled }, { Kind::refusedAnswer, Fault::refuse },
        { Kind::cutAnswer, Fault::truncate },    { Kind::unheardRequest, Fault::unheard }
    };

    Fault FaultOf (Kind kind)
    {
        for (const auto& [k, fault] : faultKinds)
            if (k == kind)
                return fault;
        return Fault::drop;
    }

    Kind KindOfFault (Fault fault)
    {
        for (const auto& [kind, f] : faultKinds)
            if (f == fault)
                return kind;
        return Kind::lostAnswer;
    }
} // namespace

// The program on its heartbeat against the simulated XJ5, as installed (the automatic pause is set per property),
// with a record of what the user did and of what each message the device heard met there.
struct GuardProperty : HeartbeatFixture
{
    // Where the device was, as the program could have heard it by its last heartbeat.
    struct Informed
    {
        int preset = 0;
        int loads = 0;
        std::vector<juce::uint32> editBuffer;
    };

    struct Action
    {
        Kind kind = Kind::turn;
        size_t step = 0;
        PRESET_MACHINE id = PM_SET_PARAM;
        int shown = -1;                  // the preset the program showed
        int intended = -1;               // the preset a click or Brek-Manage's save still under way asks for, if any
        bool recallAwayUnderWay = false; // a recall of the program's own of another preset than shown was under way
        int slot = -1;                   // the click's preset, the slot a store goes into
        int value = 0;                   // a turn's or typed value
        std::vector<juce::uint32> data;  // what a paste puts into the edit buffer, and Brek-Manage stores
        size_t alertsBefore = 0;
        int loadsAsked = 0; // the device's loads as the user asked for it
        // Brek-Manage's: the moves of the device's own before it heard the save's recall, and before the save ended.
        std::optional<int> movesAtRecall;
        int movesAtEnd = 0;
        std::vector<size_t> alerts; // the alerts its run raised, by their place among those shown

        bool ended = false;
        STATE_MACHINE_EXIT_CODE exit = STATE_MACHINE_EXIT_NONE;
        bool done = false;   // the device carried it out as asked
        bool raced = false;  // a write landed elsewhere before the program could have heard of the move
        bool lost = false;   // a further answer to a recall asked for before it reloaded the edit buffer
        bool stored = false; // a store of its was heard
        bool storedReloadTakenForConfirmation = false; // a bundle's save, of the reload (ReloadTakenForConfirmation)
        // The device's loads after a re-select its stream went across, taken for a recall's notice
        // (NoteReloadInRecallWait); and whether its stream ended on that re-select's edit buffer, the only reload
        // since.
        int reloadTakenForRecallLoads = -1;
        bool streamReloadTakenForRecall = false;
        int recalls = 0;
        int pasteEndLoads = -1;             // the device's loads when a paste of Brek-Manage's ended
        bool pasteConfirmationCut = false;  // the notice confirming its paste cut off the end's answer
        bool pasteConfirmationLate = false; // held past the run's wait for it
        std::optional<size_t> bundleImport; // a bundle's save: the import of the bundle it was asked for
        bool pastedOver = false; // a bundle's save asked for behind a paste into the edit buffer still under way
        // Asked for once the device had taken a recall of the program's own of another preset than the one shown, as
        // the program could have heard, before the program read its notice: made on the preset shown.
        bool askedInRecallsNoticeWait = false;
        std::optional<bool> reloadInWait;   // the first reload since its paste ended, once seen: while the save waited
        size_t doneAt = 0;                  // the place of the message heard that carried it out
        std::optional<size_t> loadedAt;     // the place of the last load of the preset it recalled
        std::optional<size_t> recallSentAt; // a click's: the place of its recall's first send the device heard
        // A click's or Brek-Manage's: the device took its recall's only send and answered it at once (the notice
        // perhaps cut off), and has named another preset since: the recall's notice comes no more.
        bool recallTakenOnce = false;
        bool leftAfterRecall = false;

        bool WritesEditBuffer() const
        {
            return kind == Kind::turn || kind == Kind::type || kind == Kind::importPreset || kind == Kind::audition
                   || kind == Kind::bundleImport;
        }

        bool Allows (int preset) const
        {
            if (kind == Kind::manageSave)
                return preset == slot;
            if (kind == Kind::stripSave)
                return preset == shown;
            return preset == shown || (intended >= 0 && preset == intended);
        }
    };

    GuardProperty()
    {
        startInAnswerOrder();
        heardSoFar = device.heardCount();
        reloadsSoFar = device.reloads().size();
        informed = { device.currentPreset(), device.loads(), device.editBufferData() };
        heartbeatInformed = informed;
        startMs = clock.getMillisecondCounter();
    }

    //==============================================================================
    bool
    TakePresetNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& record, bool reloadDevicesOwn, bool& devicesOwn) override
    {
        ++noticesThisTick;
        return HeartbeatFixture::TakePresetNotice (record, reloadDevicesOwn, devicesOwn);
    }

    int Shown() { return shown(); }

    bool Paused() const { return engine.IsOutgoingPaused(); }

    //==============================================================================
    // The property
    void Run (const std::vector<GuardStep>& steps, bool pauseOnDeviceChanges, Distribution& distribution)
    {
        autoPause = pauseOnDeviceChanges;
        counts = &distribution;
        ++counts->sequences;

        for (size_t i = 0; i < steps.size(); ++i)
        {
            currentStep = i;
            ++counts->generated[(size_t) steps[i].kind];
            Apply (steps[i], i);
            // Each step is followed by a tick, so that what it did is read; waits and busy spells have their own.
            if (steps[i].kind != Kind::wait && steps[i].kind != Kind::heartbeatBusy)
                Step();
            Require (failure.isEmpty(), failure + Alerts());
        }

        Settle();
        Require (failure.isEmpty(), failure + Alerts());
        CheckSettled (steps);
    }

    void Apply (const GuardStep& step, size_t index)
    {
        RC_LOG() << (int) (clock.getMillisecondCounter() - startMs) << " ms: step " << index << " "
                 << KindName (step.kind) << ", program shows " << Shown() << ", device holds " << device.currentPreset()
                 << std::endl;
        if (step.isUserAction())
        {
            Act (step, index);
            return;
        }

        const auto presetOf = [&] (int preset) { return preset < 0 ? device.currentPreset() : preset; };
        if (step.kind == Kind::panel || step.kind == Kind::twoNotices)
        {
            Select (presetOf (step.preset));
            if (step.kind == Kind::twoNotices)
                Select (presetOf (step.second));
        }
        else if (step.isFault())
        {
            const int id = step.opcode == 0 ? device.injectFaultAt (FaultOf (step.kind), 0)
                                            : device.injectFaultOn (FaultOf (step.kind), step.opcode);
            heldMs[id] = (juce::uint32) step.ms;
        }
        else if (step.kind == Kind::heartbeatBusy)
        {
            Busy ((juce::uint32) step.ms);
        }
        else if (step.kind == Kind::wait)
        {
            for (int t = 0; t < step.ms / (int) tickMs && failure.isEmpty(); ++t)
                Step();
        }
    }

    void Act (const GuardStep& step, size_t index)
    {
        if (step.kind == Kind::resume)
        {
            if (Paused())
            {
                ++counts->accepted[(size_t) step.kind];
                Resume();
            }
            return;
        }

        // Clicks closer than a second apart are dropped: the user waits that long.
        if (step.kind == Kind::click)
            for (int t = 0; t < 200 && SinceLastClick() <= 1000 && failure.isEmpty(); ++t)
                Step();

        // The paused layer covers the views: nothing but the resume can be clicked. So does the bank manager.
        if (Paused() || bankManager)
        {
            ++(Paused() ? counts->blockedByPause : counts->blockedByBankManager);
            return;
        }

        Action action;
        // With a bundle pending, the strip's Save opens the bundle's dialog, which saves it into the slot shown.
        action.kind = step.kind == Kind::stripSave && manager.PresetBundle_HasData() ? Kind::bundleSave : step.kind;
        action.step = index;
        action.shown = Shown();
        action.intended = Intended();
        action.recallAwayUnderWay = RecallAwayUnderWay (action.shown);
        action.askedInRecallsNoticeWait =
            action.intended >= 0 && action.intended != action.shown && heartbeatInformed.preset == action.intended;
        if (action.kind == Kind::bundleSave && bundlePaste)
            action.bundleImport = bundlePaste->import;
        if (action.kind == Kind::bundleSave)
            action.pastedOver = std::any_of (actions.begin(), actions.end(),
                                             [] (const Action& a) { return ! a.ended && a.id == PM_PASTE_PRESET; });
        action.alertsBefore = prompt.shown.size();
        action.loadsAsked = device.loads();

        const auto name = juce::String (KindName (step.kind)).toUpperCase() + " " + juce::String ((int) index);
        const bool accepted = Trigger (step, action, name);
        if (! accepted)
            return;

        ++counts->accepted[(size_t) action.kind];
        bankManager = step.kind == Kind::manageSave;
        if (bankManager)
            bankManagerChoice = step.second;

        running[action.id] = actions.size();
        if (action.kind == Kind::bundleImport)
        {
            if (bundlePaste)
                earlierBundlePastes[bundlePaste->import] = *bundlePaste;
            bundlePaste = BundlePaste {};
            bundlePaste->import = actions.size();
        }
        actions.push_back (action);

        // The bundle's dialog then recalls the slot it saved into, if the program shows another.
        if (action.kind == Kind::bundleSave && action.slot != action.shown)
        {
            Action click = action;
            click.kind = Kind::click;
            click.id = PM_CHANGE_PRESET;
            click.data.clear();
            if (manager.ChangePreset (action.slot, false, false))
            {
                running[click.id] = actions.size();
                actions.push_back (click);
            }
        }
    }

    bool Trigger (const GuardStep& step, Action& action, const juce::String& name)
    {
        const auto stream = [&] (int seed)
        {
            action.data = SimulatedXJ5::presetValues (seed, name);
            return SimulatedXJ5::presetStream (0, 0, action.data);
        };

        if (step.kind == Kind::click)
        {
            action.id = PM_CHANGE_PRESET;
            action.slot = step.preset;
            const bool accepted = manager.ChangePreset (step.preset, false, false);
            counts->clicksRefused += accepted ? 0 : 1;
            return accepted;
        }
        if (step.kind == Kind::turn)
        {
            action.value = 1000 + (int) action.step;
            return manager.SetParameter (knobBlock, knobParam, (juce::uint16) action.value);
        }
        if (step.kind == Kind::type)
        {
            action.id = PM_SET_PARAM_DIRECT;
            action.value = 2000 + (int) action.step;
            return manager.SetParameterDirect (knobBlock, typedParam, (float) action.value / 65534.0f);
        }
        if (step.kind == Kind::importPreset || step.kind == Kind::audition)
        {
            action.id = PM_PASTE_PRESET;
            const auto preset = stream (600 + (int) action.step);
            return manager.PastePreset (127, 127, &preset, step.kind == Kind::audition);
        }
        if (step.kind == Kind::bundleImport)
        {
            action.id = PM_IMPORT_PRESET_CAB_BUNDLE;
            auto preset = stream (700 + (int) action.step);
            auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
            if (! manager.PresetBundle_Import (0, 0, 0b0001, { &preset, &cabinet }))
                return false;
            bundleData = action.data;
            return true;
        }
        if (step.kind == Kind::manageSave)
        {
            action.id = PM_MANAGE_PRESET;
            action.slot = step.preset;
            const auto preset = stream (800 + (int) action.step);
            return manager.ManagePreset (step.preset, &preset, &name);
        }
        if (action.kind == Kind::bundleSave)
        {
            action.id = PM_SAVE_PRESET_CAB_BUNDLE;
            action.slot = step.kind == Kind::bundleSave ? step.preset : action.shown;
            action.data = bundleData;
            if (action.slot < 0 || ! manager.PresetBundle_HasData()
                || manager.GetStateMachine (action.id).IsTriggered())
                return false;
            const auto leftAsIs = PresetManager::bundleCabLeftAsIs;
            manager.PresetBundle_Save ((juce::uint8) (action.slot / 128), (juce::uint8) (action.slot % 128),
                                       bundleCabSlot, true, leftAsIs, false, leftAsIs, false, leftAsIs, false);
            return manager.GetStateMachine (action.id).IsTriggered();
        }
        if (step.kind == Kind::stripSave)
        {
            action.id = PM_SAVE_PRESET;
            action.slot = action.shown;
            return action.shown >= 0
                   && manager.SavePreset ((juce::uint8) (action.shown / 128), (juce::uint8) (action.shown % 128));
        }
        return false;
    }

    // The user closes the bank manager once its save has ended: it reads the names it wrote and recalls the preset
    // chosen in its list, or else the preset the program shows.
    void CloseBankManager()
    {
        // (I3) The device's last load was a move of its own that the program can tell, and had heard: the program
        // shows that preset, and its closing recall keeps the device there.
        if (! Paused() && ! presetReadFailed && ! panelLoads.empty() && panelLoads.back() == device.loads()
            && heartbeatInformed.loads >= device.loads() && Shown() != device.currentPreset())
            Fail ("I3", "the bank manager closed with the program showing preset " + juce::String (Shown())
                            + ", after the device's own move to " + juce::String (device.currentPreset()));
        bankManager = false;
        manager.RefreshPresetNames (127, 127);
        juce::uint32 bank = 0, patch = 0;
        if (bankManagerChoice >= 0)
        {
            bank = (juce::uint32) bankManagerChoice / 128;
            patch = (juce::uint32) bankManagerChoice % 128;
        }
        if (bankManagerChoice >= 0 || manager.getCurrentBankPatch (bank, patch))
        {
            if (manager.RecallPreset ((juce::uint8) bank, (juce::uint8) patch))
            {
                closingRecall = (int) (bank * 128 + patch);
                closingRecallStep = currentStep;
                closingRecallLoadedAt.reset();
            }
        }
        else
        {
            manager.QueryCurrentPresetNumber();
        }
    }

    // The preset that the user's last click, or Brek-Manage's save, still under way asks the device for.
    int Intended()
    {
        for (auto a = actions.rbegin(); a != actions.rend(); ++a)
            if (! a->ended && (a->kind == Kind::click || a->kind == Kind::manageSave))
                return a->slot;
        if (manager.GetStateMachine (PM_RECALL_PRESET).IsTriggered())
            return closingRecall;
        return -1;
    }

    // Whether a recall of the program's own of another preset than `shown` is still under way: a click's, Brek-Manage's
    // save's, or the bank manager's as it closed; the last one asked for or not.
    bool RecallAwayUnderWay (int shown)
    {
        return std::any_of (actions.begin(), actions.end(),
                            [shown] (const Action& a) {
                                return ! a.ended && (a.kind == Kind::click || a.kind == Kind::manageSave)
                                       && a.slot != shown;
                            })
               || (manager.GetStateMachine (PM_RECALL_PRESET).IsTriggered() && closingRecall != shown);
    }

    juce::uint32 SinceLastClick() const
    {
        return QORMillisecondClock::distance (clock.getMillisecondCounter(),
                                              manager.GetStateMachine (PM_CHANGE_PRESET).GetLastInvocationTime());
    }

    //==============================================================================
    // Stepping, exactly as the program's timers do (HeartbeatFixture::tick), and what the test sees of each step.
    void Step()
    {
        noticesThisTick = 0;
        NoteReloadAfterBundlePaste();
        NoteReloadAfterManagePaste();
        tick();
        if (noticesThisTick >= 2)
            ++counts->twoNoticesInATick;
        // Where the device was as the tick's engine pass read its messages. What it sends once the test lets a held
        // answer go, after the tick, is read by the engine only in the next tick's pass, after that tick's heartbeat
        // and the uploader's step: as a move of the panel between ticks, it is heard a tick later.
        const Informed heardByTick { device.currentPreset(), device.loads(), device.editBufferData() };
        Observe (true);

        // (I8) What a bundle save would store, once the program could have read every reload of the edit buffer.
        if (! Paused() && ! bankManager && idle() && manager.PresetBundle_HasData() && informed.editBuffer != bundleData
            && ! ReloadTakenForConfirmation (informed.loads))
            Fail ("I8", "the program holds a bundle for a save that is not what the device's edit buffer holds");

        // Everything the device sent until the tick is read by the next heartbeat.
        heartbeatInformed = informed;
        informed = heardByTick;

        if (Paused() != wasPaused)
        {
            wasPaused = Paused();
            counts->pauses += wasPaused ? 1 : 0;
            pausedEver = pausedEver || wasPaused;
        }
    }

    // The message thread is held: the engine goes on taking the device's messages, nothing else runs.
    // What the engine sends meanwhile the sequencer queued knowing only what its last heartbeat read: what the last
    // tick's engine pass read waits for the next heartbeat.
    void Busy (juce::uint32 ms)
    {
        const auto afterTick = informed;
        informed = heartbeatInformed;
        holdMessageThread (ms, [this] { Observe (false); });
        informed = afterTick;
    }

    bool StepUntil (const std::function<bool()>& done, int maxTicks)
    {
        for (int i = 0; i < maxTicks && ! done() && failure.isEmpty(); ++i)
            Step();
        return done();
    }

    void Resume()
    {
        decisions.RequestPause();
        StepUntil ([&] { return ! Paused(); }, 500);
    }

    // Until nothing is left to do for a while, resuming where the automatic pause came. A sequence may leave much
    // of its work to this: actions asked for in one go, each behind faults that cost a time-out or three, run one
    // after another. A program that stands still is caught by I6's watch of the device's silence, not by this limit.
    // Each resume is settled in turn: the program reads the device after it.
    void Settle()
    {
        constexpr int settleTicks = 12000, resumes = 4;
        for (int round = 0; failure.isEmpty(); ++round)
        {
            int quiet = 0;
            StepUntil ([&] { return Paused() || (quiet = idle() && ! device.holdsDelayed() ? quiet + 1 : 0) > 10; },
                       settleTicks);
            if (! Paused() || round == resumes)
                return;
            Resume();
        }
    }

    void Observe (bool heartbeat)
    {
        // What the device heard since the last look was sent by the run going now: one request at a time, and the
        // stream of the run that uploads.
        const auto heard = device.heard (heardSoFar);
        const auto firstHeard = heardSoFar;
        heardSoFar += heard.size();
        const auto* runningMachine = manager.GetRunningStateMachine();
        Action* action = nullptr;
        for (const auto& [id, index] : running)
            if (&manager.GetStateMachine (id) == runningMachine && ! actions[index].ended)
                action = &actions[index];
        // The device's loads of a recalled preset, in their places among the messages it heard.
        const auto reloads = device.reloads (reloadsSoFar);
        reloadsSoFar += reloads.size();
        auto reload = reloads.begin();
        for (size_t i = 0; i <= heard.size(); ++i)
        {
            for (; reload != reloads.end() && reload->at <= firstHeard + i; ++reload)
                TakeReload (*reload);
            if (i < heard.size())
            {
                BoundSlowLoad (heard[i], runningMachine);
                TakeHeard (heard[i], action, firstHeard + i);
            }
        }

        // The device sends a held answer once its time has come (or once it answers another request): the delay of
        // the fault that held it, known once its strike was taken; a slow recall's load by its bound at the latest.
        const auto now = clock.getMillisecondCounter();
        if (! device.holdsDelayed())
        {
            heldSince.reset();
            slowLoadBy.reset();
        }
        else
        {
            if (! heldSince)
                heldSince = now;
            if (QORMillisecondClock::distance (now, *heldSince) >= releaseAfterMs
                || (slowLoadBy && (juce::int32) (now - *slowLoadBy) >= 0))
            {
                device.releaseDelayed();
                heldSince.reset();
                slowLoadBy.reset();
            }
        }

        std::vector<size_t> endedNow;
        for (auto& a : actions)
            if (! a.ended && ! manager.GetStateMachine (a.id).IsTriggered())
            {
                a.ended = true;
                a.exit = manager.GetStateMachine (a.id).GetExitCode();
                a.movesAtEnd = deviceMoves;
                endedNow.push_back ((size_t) (&a - actions.data()));
                if (a.kind == Kind::manageSave)
                    CloseBankManager();
            }
        TieAlerts (endedNow);

        // (I6) The program does not stand still with the user's work pending.
        const bool pending = std::any_of (actions.begin(), actions.end(), [] (const Action& a) { return ! a.ended; });
        if (! heartbeat || Paused() || ! pending || ! heard.empty())
            silentSince = clock.getMillisecondCounter();
        else if (QORMillisecondClock::distance (clock.getMillisecondCounter(), silentSince) > longestWaitMs)
            Fail ("I6",
                  "the program sent nothing for " + juce::String (longestWaitMs) + " ms with the user's work pending");
    }

    // Each alert is put down to the run that raised it: a run's report is shown as the tick that stops it ends, so it
    // is the run that ended in the same tick, or of those the one whose name the report gives. An alert no run's end
    // explains is put down to none.
    void TieAlerts (const std::vector<size_t>& endedNow)
    {
        for (; alertsSeen < prompt.shown.size(); ++alertsSeen)
        {
            std::vector<size_t> named;
            for (const auto index : endedNow)
                if (const auto& name = manager.GetStateMachine (actions[index].id).GetName();
                    name.isNotEmpty() && prompt.shown[alertsSeen].text.contains (name))
                    named.push_back (index);
            const auto& tied = named.empty() ? endedNow : named;
            if (tied.size() == 1)
                actions[tied.front()].alerts.push_back (alertsSeen);
        }
    }

    // A device slow to carry out a recall still does so before the program's patience ends: the time-out of the last
    // send of that recall the device heard, after which the program no longer takes its load for the recall's (no
    // program can follow a device later than that). That send is the slow one when the program will not send it
    // again (its third), else the latest send of the same recall the device heard and answered meanwhile, a refusal
    // too (a device busy with the slow one may refuse the next).
    void BoundSlowLoad (const SimulatedXJ5::Heard& h, const PresetStateMachine* runningMachine)
    {
        if (h.opcode() != Op::recallPatch || (h.faulted && h.fault == Fault::unheard))
            return;

        const bool slow = h.faulted && h.fault == Fault::slowLoad;
        if (slow)
            slowRecall = h.message;
        else if (! device.holdsDelayed() || h.message.getRawDataSize() != slowRecall.getRawDataSize()
                 || std::memcmp (h.message.getRawData(), slowRecall.getRawData(), (size_t) slowRecall.getRawDataSize())
                        != 0)
            return;

        const bool lastSend = runningMachine != nullptr && runningMachine->GetRetryCount() + 1 >= recallSends;
        if (! slow || lastSend)
            slowLoadBy = clock.getMillisecondCounter() + (juce::uint32) requestTimeOutMs - slowLoadMarginMs;
        else
            slowLoadBy.reset();
    }

    // A parameter request with operation 0 only reads the value.
    static bool IsWrite (const juce::MidiMessage& message, juce::uint8 opcode)
    {
        switch (opcode)
        {
            case Op::paramSet: return Field (message, 13, 1) != 0;
            case Op::setParamDirect:
            case Op::patchStart:
            case Op::patchData:
            case Op::patchEnd:
            case Op::setName:
            case Op::savePatch: return true;
            default: return false;
        }
    }

    void TakeHeard (const SimulatedXJ5::Heard& h, Action* action, size_t heardIndex)
    {
        const auto opcode = h.opcode();
        if (h.faulted)
            ++counts->struck[(size_t) KindOfFault (h.fault)];
        // A held answer goes out once the delay of the fault that held it has passed.
        if (h.faulted && (h.fault == Fault::delay || h.fault == Fault::lastHeld || h.fault == Fault::slowLoad))
            releaseAfterMs = heldMs[h.faultId];
        // The program's query of the device's preset, or the bank manager's recall of the shown preset, went
        // unanswered or was refused: the program may not know where the device is. (A recall answered OK whose notice
        // was cut tells the device carried it out: the program reads the preset.) A later query answered whole tells.
        const bool failed = h.faulted && h.fault != Fault::delay && h.fault != Fault::lastHeld
                            && h.fault != Fault::slowLoad
                            && ! (h.fault == Fault::truncate && opcode == Op::recallPatch);
        if (failed && (opcode == Op::patchNum || (opcode == Op::recallPatch && action == nullptr)))
            presetReadFailed = true;
        else if (opcode == Op::patchNum && ! h.faulted)
            presetReadFailed = false;
        if (opcode == Op::patchNum)
            unansweredQueryMs =
                h.faulted && (h.fault == Fault::drop || h.fault == Fault::truncate || h.fault == Fault::unheard)
                    ? std::optional (clock.getMillisecondCounter())
                    : std::nullopt;
        if (opcode == Op::patchStart)
            streamIntoEditBuffer = Field (h.message, 6, 1) == 127 && Field (h.message, 7, 1) == 127;

        const bool carriedOut = ! (h.faulted && (h.fault == Fault::unheard || h.fault == Fault::refuse));
        const bool stream = opcode == Op::patchStart || opcode == Op::patchData || opcode == Op::patchEnd;
        const bool presetWrite = IsWrite (h.message, opcode) && (! stream || streamIntoEditBuffer);
        if (opcode == Op::recallPatch && action != nullptr && ++action->recalls == 2)
            ++counts->retriedRecalls;
        const int recalled = (int) (Field (h.message, 6, 1) * 128 + Field (h.message, 7, 1));
        const int recaller = action != nullptr ? (int) (action - actions.data()) : -1;
        const bool recalledBefore = opcode == Op::recallPatch && ! recallsHeard.empty()
                                    && recallsHeard.rbegin()->second == recaller && lastRecalled == recalled;
        if (opcode == Op::recallPatch)
        {
            recallsHeard[heardIndex] = recaller;
            lastRecalled = recalled;
            if (recalledBefore)
                recallSentAgainMs[recalled] = clock.getMillisecondCounter();
        }
        // A recall of the preset of a recall cut before it keeps the wait going: its notice may be taken for the cut
        // one's.
        if (opcode == Op::recallPatch && carriedOut)
        {
            if (h.faulted && h.fault == Fault::truncate)
                cutRecall = OwedNotice { recalled, clock.getMillisecondCounter(), recalledBefore };
            else if (cutRecall && cutRecall->preset == recalled)
                cutRecall->heardMs = clock.getMillisecondCounter();
            else
                cutRecall.reset();
        }
        // Nor, once the device answered a recall heard after a paste's end with its status, does that paste's
        // confirmation come any more.
        if (opcode == Op::recallPatch && carriedOut
            && (! h.faulted || h.fault == Fault::truncate || h.fault == Fault::lastHeld))
            owedConfirmation.reset();
        // The device answers in the order it heard the program: once it answered a query heard after the recall,
        // the recall's notice comes no more, unless an earlier send of the recall may still be carried out late.
        if (opcode == Op::patchNum && ! h.faulted && cutRecall && ! cutRecall->sentBefore)
            cutRecall.reset();

        if ((presetWrite && opcode != Op::patchData) || opcode == Op::recallPatch)
            RC_LOG() << (int) (clock.getMillisecondCounter() - startMs) << " ms: " << OpcodeName (opcode)
                     << " into preset " << h.preset << (h.faulted ? " (struck by a fault)" : "") << " for "
                     << (action != nullptr ? KindName (action->kind) : "no action") << std::endl;

        if (presetWrite)
            CheckSentAfterEnd (h, action);

        if (action == nullptr)
        {
            if (presetWrite)
                Fail ("I1",
                      "a " + juce::String (OpcodeName (opcode)) + " was sent with no action of the user's running");
            return;
        }

        // (I1) A write lands where its action was made, unless the device moved before the program could know.
        if (presetWrite && ! action->Allows (h.preset) && action->Allows (informed.preset))
            action->raced = true;
        if (presetWrite && ! action->Allows (h.preset) && ! action->Allows (informed.preset))
            Fail ("I1", juce::String (OpcodeName (opcode)) + " of " + KindName (action->kind) + " (step "
                            + juce::String ((int) action->step) + ", made on preset " + juce::String (action->shown)
                            + (action->intended >= 0 ? " asked for " + juce::String (action->intended) : juce::String())
                            + ") landed in preset " + juce::String (h.preset) + ", which the program had heard of");

        switch (opcode)
        {
            case Op::recallPatch:
                if (action->kind == Kind::click && recalled == action->slot)
                {
                    action->done = action->done || carriedOut;
                    if (! action->recallSentAt)
                        action->recallSentAt = heardIndex;
                }
                if (action->kind == Kind::manageSave && ! action->movesAtRecall && recalled == action->slot)
                    action->movesAtRecall = deviceMoves;
                if ((action->kind == Kind::click || action->kind == Kind::manageSave) && recalled == action->slot)
                {
                    action->recallTakenOnce =
                        carriedOut && action->recalls == 1 && (! h.faulted || h.fault == Fault::truncate);
                    action->leftAfterRecall = false;
                }
                break;
            case Op::paramSet:
                if (action->kind == Kind::turn && Field (h.message, 6, 2) == knobBlock
                    && Field (h.message, 8, 2) == knobParam && (int) Field (h.message, 10, 3) == action->value)
                    CarriedOut (*action, carriedOut, true, heardIndex);
                break;
            case Op::setParamDirect:
                if (action->kind == Kind::type && TypedValueOf (h.message) == action->value)
                    CarriedOut (*action, carriedOut, true, heardIndex);
                break;
            case Op::patchEnd:
                if (! h.editBuffer.empty())
                {
                    action->pasteEndLoads = h.loads;
                    const bool late =
                        h.faulted && h.fault == Fault::lastHeld && heldMs[h.faultId] >= (juce::uint32) noticeWaitMs;
                    action->pasteConfirmationCut = h.faulted && h.fault == Fault::truncate;
                    action->pasteConfirmationLate = late;
                    if (h.faulted && h.fault != Fault::refuse)
                        owedConfirmation = OwedNotice { h.preset, clock.getMillisecondCounter() };
                    if (bundlePaste && &actions[bundlePaste->import] == action)
                    {
                        bundlePaste->endLoads = h.loads;
                        bundlePaste->confirmationCut = h.faulted && h.fault == Fault::truncate;
                        bundlePaste->confirmationLate = late;
                    }
                    if (action->kind != Kind::manageSave)
                        CarriedOut (*action, carriedOut, h.editBuffer == action->data, heardIndex);
                    action->streamReloadTakenForRecall =
                        carriedOut && h.editBuffer != action->data && h.loads == action->reloadTakenForRecallLoads;
                }
                break;
            case Op::savePatch: TakeStore (h, *action, carriedOut, heardIndex); break;
            default: break;
        }
    }

    // (I9) A run that has ended sends nothing more. A turn's or a typed value is its own; any other write is put down
    // to the run going, and if that run never sends such a write, to the last run ended that does.
    void CheckSentAfterEnd (const SimulatedXJ5::Heard& h, const Action* going)
    {
        const auto opcode = h.opcode();
        const Action* owner = nullptr;
        if (opcode == Op::paramSet && Field (h.message, 6, 2) == knobBlock && Field (h.message, 8, 2) == knobParam)
            owner = FindAction ([&] (const Action& a)
                                { return a.kind == Kind::turn && (int) Field (h.message, 10, 3) == a.value; });
        else if (opcode == Op::setParamDirect)
            owner = FindAction ([&] (const Action& a)
                                { return a.kind == Kind::type && TypedValueOf (h.message) == a.value; });
        if (owner == nullptr && (going == nullptr || ! Sends (*going, opcode)))
            for (auto a = actions.rbegin(); a != actions.rend() && owner == nullptr; ++a)
                if (a->ended && Sends (*a, opcode))
                    owner = &*a;

        if (owner != nullptr && owner->ended)
            Fail ("I9", juce::String (OpcodeName (opcode)) + " went out after " + KindName (owner->kind) + " (step "
                            + juce::String ((int) owner->step) + "), which sends it, had ended");
    }

    const Action* FindAction (const std::function<bool (const Action&)>& which) const
    {
        const auto found = std::find_if (actions.begin(), actions.end(), which);
        return found != actions.end() ? &*found : nullptr;
    }

    // The writes into the preset an action's run may send (generously: a Save or a bundle's may name the preset, an
    // import that takes a bundle sets its cabinet's parameter).
    static bool Sends (const Action& action, juce::uint8 opcode)
    {
        const auto kind = action.kind;
        const bool streams = kind == Kind::importPreset || kind == Kind::audition || kind == Kind::bundleImport
                             || kind == Kind::manageSave || kind == Kind::bundleSave;
        const bool stores = kind == Kind::stripSave || kind == Kind::manageSave || kind == Kind::bundleSave;
        switch (opcode)
        {
            case Op::paramSet: return kind == Kind::turn || streams;
            case Op::setParamDirect: return kind == Kind::type;
            case Op::patchStart:
            case Op::patchData:
            case Op::patchEnd: return streams;
            case Op::setName: return streams || stores;
            case Op::savePatch: return stores;
            default: return false;
        }
    }

    // What the device holds is what its last send the device heard did: a send again that never reached it, or that
    // it refused, leaves the first one's work in place.
    static void CarriedOut (Action& action, bool carriedOut, bool asAsked, size_t heardIndex)
    {
        if (! carriedOut)
            return;
        action.done = asAsked;
        action.lost = false;
        action.doneAt = heardIndex;
    }

    // The device loads the recalled preset again for every recall it answers: a further answer to a recall (the same
    // sent again) takes away what the user's actions asked for after it wrote into the edit buffer since.
    // A load of a click's preset by another recall of the program's, after the click's own recall went out, is what
    // the click asked for, and its answer is the same: no program can tell it from the click's own. A load of another
    // preset after it, by a recall of the program's that went out before the click's (a late answer to a send that
    // timed out), takes the device away from the click's preset: the click is undone, by the program's own doing.
    void TakeReload (const SimulatedXJ5::Reload& reload)
    {
        const auto found = recallsHeard.find (reload.request);
        if (found == recallsHeard.end())
            return;
        for (auto& a : actions)
            if (a.kind == Kind::click && a.recallSentAt && *a.recallSentAt < reload.at
                && (a.slot == reload.preset ? ! a.ended && ! a.done : a.done && reload.request < *a.recallSentAt))
            {
                RC_LOG() << "a recall of the program's of preset " << reload.preset
                         << " loaded it after the click (step " << a.step << ") of preset " << a.slot << " went out"
                         << std::endl;
                a.done = a.slot == reload.preset;
            }
        if (found->second < 0 && reload.preset != closingRecall)
            return;

        auto* recaller = found->second >= 0 ? &actions[(size_t) found->second] : nullptr;
        auto& loadedAt = recaller != nullptr ? recaller->loadedAt : closingRecallLoadedAt;
        const auto askedAt = recaller != nullptr ? recaller->step : closingRecallStep;
        if (loadedAt)
            for (auto& a : actions)
                if (a.WritesEditBuffer() && a.step > askedAt && a.done && a.doneAt >= *loadedAt)
                {
                    RC_LOG() << "a further answer to the recall of preset " << reload.preset
                             << " reloaded the edit buffer: " << KindName (a.kind) << " (step " << a.step
                             << ") is lost on the device" << std::endl;
                    a.done = false;
                    a.lost = true;
                }
        loadedAt = reload.at;
    }

    // The device's first reload of the edit buffer since the last bundle's paste ended with its confirmation cut off
    // the end's answer, seen before the program reads its notice: whether the import still waited for the confirmation.
    void NoteReloadAfterBundlePaste()
    {
        if (! bundlePaste || ! bundlePaste->confirmationCut || bundlePaste->reloadInWait
            || device.loads() <= bundlePaste->endLoads)
            return;
        bundlePaste->reloadInWait = WaitsForPasteConfirmation (PM_IMPORT_PRESET_CAB_BUNDLE);
    }

    // The same for the paste of Brek-Manage's save going: the panel's re-select of the slot while the save waits for
    // the confirmation cut off its paste's end, or held past the wait, is the first notice that comes, and the save
    // takes it for that confirmation, as any program would, and stores the reloaded edit buffer.
    void NoteReloadAfterManagePaste()
    {
        const auto going = running.find (PM_MANAGE_PRESET);
        if (going == running.end())
            return;
        auto& save = actions[going->second];
        if ((save.pasteConfirmationCut || save.pasteConfirmationLate) && ! save.reloadInWait
            && device.loads() > save.pasteEndLoads)
            save.reloadInWait = WaitsForPasteConfirmation (PM_MANAGE_PRESET);
    }

    bool WaitsForPasteConfirmation (PRESET_MACHINE id) const
    {
        const auto& run = manager.GetStateMachine (id);
        const auto state = run.GetState();
        return run.IsTriggered() && (state == PS_PRESET_PASTE_CHECK || state == PS_WAIT_PATCHNUM);
    }

    // The device re-selected the last bundle's preset while its import waited for the confirmation of its paste, which
    // was cut off the end's answer: the re-select's notice is the only one that comes, and no program can tell it from
    // the confirmation it waits for (which may come at any time in the wait). The bundle kept for the edit buffer the
    // re-select reloaded is excused as long as that is the only reload since the paste (`loads`: the device's then);
    // any further one is a notice of the device's own. `import`: of the bundle imported by that action instead (a save
    // asked for before the next import). Likewise a re-select taken for the answer to a query (NoteReloadInQueryWait).
    bool ReloadTakenForConfirmation (int loads, std::optional<size_t> import = std::nullopt) const
    {
        if (loads == reloadTakenForQueryLoads)
            return true;
        const auto earlier = import ? earlierBundlePastes.find (*import) : earlierBundlePastes.end();
        const auto* paste = earlier != earlierBundlePastes.end()                          ? &earlier->second
                            : bundlePaste && (! import || bundlePaste->import == *import) ? &*bundlePaste
                                                                                          : nullptr;
        return paste != nullptr && paste->reloadInWait.value_or (false) && loads == paste->endLoads + 1;
    }

    // The panel selects `preset` (the one the device holds: a re-select, which reloads it).
    void Select (int preset)
    {
        const int before = device.currentPreset();
        device.changePresetOnPanel (preset);
        ++deviceMoves;
        for (auto& a : actions)
            if (! a.ended && a.recallTakenOnce && a.slot != preset)
                a.leftAfterRecall = true;
        // (I11) A reload whose notice answers nothing the program waits for is the device's own, as it can tell.
        const bool takenForRecall = NoteReloadInRecallWait (before);
        const bool takenForOwn =
            takenForRecall || QueryAwaited() || RecallUnderWay (preset) || ConfirmationOwed (preset);
        NoteReloadInQueryWait (before);
        if (! takenForOwn)
            panelLoads.push_back (device.loads());
    }

    // A recall of the program's own of `preset` is under way (a click's, Brek-Manage's, the bank manager's as it
    // closes), or was sent again and may still be answered late: the device's notice of that preset is what its answer
    // looks like. Not once the device took its only send and named another preset since: it answers in the order it
    // heard the program, and the recall's notice follows its status at once.
    bool RecallUnderWay (int preset)
    {
        const auto again = recallSentAgainMs.find (preset);
        return std::any_of (actions.begin(), actions.end(),
                            [preset] (const Action& a)
                            {
                                return ! a.ended && (a.kind == Kind::click || a.kind == Kind::manageSave)
                                       && a.slot == preset && ! a.leftAfterRecall;
                            })
               || (manager.GetStateMachine (PM_RECALL_PRESET).IsTriggered() && closingRecall == preset)
               || (again != recallSentAgainMs.end()
                   && QORMillisecondClock::distance (clock.getMillisecondCounter(), again->second)
                          <= OwnRecalls::answerWindowMs);
    }

    // The answer to the end of a paste into the edit buffer of `preset` did not come whole and in time (the end
    // unheard, its answer lost, garbled, cut before the confirmation or held), and the program may still wait for it:
    // the device's notice of that preset is what the confirmation looks like.
    bool ConfirmationOwed (int preset) const
    {
        return owedConfirmation && owedConfirmation->preset == preset
               && QORMillisecondClock::distance (clock.getMillisecondCounter(), owedConfirmation->heardMs)
                      < (juce::uint32) requestTimeOutMs;
    }

    // The device re-selected the preset it holds (its panel) while the program waited for the answer to its query of
    // the device's preset, which never came (lost, cut, or the query unheard): the re-select's notice is the only one,
    // and it is the answer's very message. The program takes it for the answer and cannot know the edit buffer was
    // reloaded (`reloadTakenForQueryLoads`: the device's loads then). A later notice is the device's own.
    void NoteReloadInQueryWait (int before)
    {
        if (QueryAwaited() && before == device.currentPreset())
            reloadTakenForQueryLoads = device.loads();
        unansweredQueryMs.reset();
    }

    // The program waits for the answer to its query of the device's preset, which never came: the device's notice of a
    // preset is what the answer looks like.
    bool QueryAwaited() const
    {
        return unansweredQueryMs
               && QORMillisecondClock::distance (clock.getMillisecondCounter(), *unansweredQueryMs)
                      < (juce::uint32) requestTimeOutMs;
    }

    // The device re-selected the preset it holds (its panel) while the program waited for the notice of its own
    // recall of that preset, which the device took (its status said so) but whose notice was cut off the answer: the
    // re-select's notice is the first to come after the recall, and no program can tell it from the recall's own (which
    // may come late). The stream of a paste running across it (begun on the recalled preset, as the runs that follow
    // the recall may) goes on into the reloaded edit buffer: it is excused where that re-select is the only reload it
    // went across. Once the wait has ended (the program takes the notice as given), or the device answered the
    // program's query of its preset since the recall, such a notice is the device's own. The program's wait begins as
    // it reads the status, a few ticks after the device heard the recall.
    bool NoteReloadInRecallWait (int before)
    {
        const auto cut = std::exchange (cutRecall, std::nullopt);
        if (! cut || before != cut->preset || device.currentPreset() != cut->preset
            || QORMillisecondClock::distance (clock.getMillisecondCounter(), cut->heardMs)
                   >= (juce::uint32) noticeWaitMs + 3 * tickMs)
            return false;
        for (auto& a : actions)
            if (! a.ended && a.WritesEditBuffer() && a.id != PM_SET_PARAM && a.id != PM_SET_PARAM_DIRECT)
                a.reloadTakenForRecallLoads = device.loads();
        return true;
    }

    // Whether the confirmation of the paste of the bundle a save was asked for came after the import stopped waiting
    // for it: the program cannot tell it from the device's re-select of the preset (its confirmation cut off), which
    // reloads the edit buffer, and drops the bundle.
    bool BundleConfirmedLate (const Action& save) const
    {
        return save.bundleImport && actions[*save.bundleImport].pasteConfirmationLate;
    }

    // (I2) A store goes into its slot, of that slot's edit buffer; Brek-Manage's holds what it pasted, a bundle's save
    // its bundle.
    void TakeStore (const SimulatedXJ5::Heard& h, Action& action, bool carriedOut, size_t heardIndex)
    {
        const int slot = (int) (Field (h.message, 6, 1) * 128 + Field (h.message, 7, 1));
        const auto what = juce::String (KindName (action.kind)) + " (step " + juce::String ((int) action.step) + ")";
        // A bundle goes into the slot chosen from whichever edit buffer holds it: its content tells.
        const bool bundle = action.kind == Kind::bundleSave;
        action.stored = true;
        if (bundle || action.kind == Kind::stripSave)
            for (const auto& a : actions)
                if (a.step < action.step && a.WritesEditBuffer() && ! a.ended && ! a.done)
                    Fail ("I10", what + " stored before " + KindName (a.kind) + " (step " + juce::String ((int) a.step)
                                     + "), asked for before it, was carried out");
        // (I11) No store over a reload of the device's own since it was asked for, once the program could have heard.
        if (action.kind == Kind::stripSave && carriedOut
            && std::any_of (panelLoads.begin(), panelLoads.end(),
                            [&] (int loads) { return loads > action.loadsAsked && loads <= informed.loads; }))
            Fail ("I11",
                  what + " stored after the device reloaded its edit buffer on its own, as the program had heard");
        if (slot != action.slot)
            Fail ("I2",
                  what + " stored into slot " + juce::String (slot) + " instead of " + juce::String (action.slot));
        else if (! bundle && h.preset != slot && informed.preset == h.preset)
            Fail ("I2", what + " stored preset " + juce::String (h.preset) + "'s edit buffer into slot "
                            + juce::String (slot));

        // Brek-Manage's stores the preset it pasted, a bundle's save the bundle, unless the device reloaded its edit
        // buffer before the program could have heard.
        const bool pasted = action.kind == Kind::manageSave || bundle;
        const bool contentRight = ! pasted || h.editBuffer == action.data;
        action.storedReloadTakenForConfirmation =
            ! contentRight
            && (bundle ? action.bundleImport && ReloadTakenForConfirmation (h.loads, action.bundleImport)
                       : action.kind == Kind::manageSave && action.reloadInWait.value_or (false)
                             && h.loads == action.pasteEndLoads + 1);
        if (pasted && ! contentRight && ((! bundle && h.loads == action.pasteEndLoads) || informed.loads >= h.loads)
            && ! action.storedReloadTakenForConfirmation)
            Fail ("I2", what + " stored an edit buffer that is not the preset "
                            + (bundle ? "of its bundle" : "it pasted") + " into slot " + juce::String (slot));
        CarriedOut (action, carriedOut, contentRight && slot == action.slot && (bundle || h.preset == slot),
                    heardIndex);
    }

    juce::String Alerts() const
    {
        juce::String text;
        for (const auto& shown : prompt.shown)
            text << "\n--- alert:\n" << shown.text;
        return text;
    }

    static void Require (bool holds, const juce::String& why)
    {
        if (! holds)
            RC_FAIL (why.toStdString());
    }

    void Fail (const char* invariant, const juce::String& text)
    {
        if (failure.isEmpty())
            failure = juce::String (invariant) + ": " + text + " (at "
                      + juce::String ((int) (clock.getMillisecondCounter() - startMs)) + " ms)";
    }

    //==============================================================================
    void CheckSettled (const std::vector<GuardStep>& steps)
    {
        counts->alerts += (int) prompt.shown.size();
        const auto describe = [] (const Action& a)
        { return juce::String (KindName (a.kind)) + " (step " + juce::String ((int) a.step) + ")"; };
        for (const auto& a : actions)
            Require (a.ended, "I6: " + describe (a) + " never ended");

        // (I3) The program shows the device's preset and values.
        if (! Paused())
        {
            // Unless the device would not tell it: the program's query of its preset, or a recall of the preset the
            // program shows, went unanswered or was refused, and no later query was answered. The values shown are
            // then those the program held for the preset shown: the device may hold another preset, or the same one
            // reloaded (by a recall whose answer was lost), which no read has told the program; that it holds the
            // preset shown is then no sign that the program knows its values.
            const bool shownIsHeld = Shown() == device.currentPreset();
            Require (shownIsHeld || presetReadFailed, "I3: the program shows preset " + juce::String (Shown())
                                                          + ", the device holds "
                                                          + juce::String (device.currentPreset()));
            if (auto* values = effects.GetEffectValues (knobBlock);
                shownIsHeld && ! presetReadFailed && values != nullptr && ! values->GetNeedsResync (XJ5::XY_STATE_X))
                for (const auto param : { knobParam, typedParam })
                    if (PARAM_VALUE_RECORD record; values->GetValueByParamId (param, XJ5::XY_STATE_X, record))
                        Require (record.value == device.parameterValue (knobBlock, param),
                                 "I3: the program shows " + juce::String (record.value) + " for parameter "
                                     + juce::String (param) + ", the device holds "
                                     + juce::String (device.parameterValue (knobBlock, param)));
        }

        // (I5) Not carried out as asked: an alert after it; completed: carried out. (A bundle's save of the reload the
        // program took for its import's confirmation is excused, and so is Brek-Manage's of the reload it took for its
        // paste's: the program cannot know.)
        for (const auto& a : actions)
        {
            if (a.exit == STATE_MACHINE_EXIT_COMPLETED)
                Require ((a.done || a.storedReloadTakenForConfirmation || a.streamReloadTakenForRecall) && ! a.raced,
                         "I5: " + describe (a) + " completed, but was not carried out as asked"
                             + (a.lost ? " (a further answer to a recall reloaded the edit buffer after it)" : "")
                             + Alerts());
            else
                Require (prompt.shown.size() > a.alertsBefore, "I5: " + describe (a) + " ended (exit "
                                                                   + juce::String ((int) a.exit) + ") with no alert"
                                                                   + Alerts());
        }

        // (I4) Nothing of the device's doing: nothing paused, nothing alerted, everything done.
        // A Save asked for while the program's own recall of another preset is on its way cannot store the preset
        // shown once the recall is carried out: it stops, saying so (I5), and is no fault here. Nor can a bundle's
        // save once any recall of the program's own asked for before it reloaded the edit buffer, which drops the
        // bundle: it stores nothing and says so; so does one asked for behind a paste into the edit buffer (an
        // audition, Import Preset), and one whose bundle's confirmation came after its import stopped waiting for it
        // (BundleConfirmedLate). Each excuses the alerts its own run raised, no other.
        // (I7) The same where the device's answers come late within their time-outs, or the heartbeat is held.
        const auto unsaveable = [] (const Action& a)
        { return (a.kind == Kind::stripSave || a.kind == Kind::bundleSave) && a.recallAwayUnderWay; };
        const auto droppedBundle = [&] (size_t alert) {
            return prompt.shown[alert].text
                   == "Error: The preset-cabinet bundle is no longer pending. Nothing was saved.";
        };
        const auto bundleDropped = [&] (const Action& a)
        {
            return a.kind == Kind::bundleSave && (a.intended >= 0 || a.pastedOver || BundleConfirmedLate (a))
                   && a.exit != STATE_MACHINE_EXIT_COMPLETED && ! a.stored
                   && std::any_of (a.alerts.begin(), a.alerts.end(), droppedBundle);
        };
        // A run asked for once the device had taken a recall of another preset than the one shown, before the program
        // read its notice, was made on the preset shown: the recall moved it, and it stops, saying the change of
        // preset came first.
        const auto madeFirst = [&] (size_t alert)
        {
            return prompt.shown[alert].text.contains ("asked for before the")
                   && prompt.shown[alert].text.contains ("was made first");
        };
        const auto movedByRecallTaken = [&] (const Action& a)
        {
            return a.askedInRecallsNoticeWait && a.exit != STATE_MACHINE_EXIT_COMPLETED && ! a.stored
                   && std::any_of (a.alerts.begin(), a.alerts.end(), madeFirst);
        };
        // A run whose paste was confirmed only after its wait for that ended (Brek-Manage's save, a bundle's import)
        // cannot tell the notice from the panel's re-select of the preset, which reloads the edit buffer: it stops
        // before its next write or store, saying the device announced its preset again.
        const auto reannounced = [&] (size_t alert)
        { return prompt.shown[alert].text.contains ("The device announced its preset again"); };
        const auto confirmedLate = [&] (const Action& a)
        {
            return a.pasteConfirmationLate && a.exit != STATE_MACHINE_EXIT_COMPLETED && ! a.stored
                   && std::any_of (a.alerts.begin(), a.alerts.end(), reannounced);
        };
        const auto excusedAlert = [&] (size_t alert)
        {
            return std::any_of (actions.begin(), actions.end(),
                                [&] (const Action& a)
                                {
                                    return std::find (a.alerts.begin(), a.alerts.end(), alert) != a.alerts.end()
                                           && (unsaveable (a) || (bundleDropped (a) && droppedBundle (alert))
                                               || (confirmedLate (a) && reannounced (alert))
                                               || (movedByRecallTaken (a) && madeFirst (alert)));
                                });
        };
        const bool undisturbed =
            std::none_of (steps.begin(), steps.end(), [] (const GuardStep& s) { return s.isDeviceEvent(); });
        const bool lateOnly = std::all_of (steps.begin(), steps.end(),
                                           [] (const GuardStep& s) { return ! s.isDeviceEvent() || OfTimingOnly (s); });
        if (undisturbed || lateOnly)
        {
            const juce::String invariant = undisturbed ? "I4: " : "I7: ";
            Require (! pausedEver, invariant + "paused");
            for (size_t alert = 0; alert < prompt.shown.size(); ++alert)
                Require (excusedAlert (alert),
                         invariant + "an alert no excused run raised: " + prompt.shown[alert].text + Alerts());
            for (const auto& a : actions)
                Require (a.exit == STATE_MACHINE_EXIT_COMPLETED || unsaveable (a) || bundleDropped (a)
                             || confirmedLate (a) || movedByRecallTaken (a),
                         invariant + describe (a) + " did not complete");
        }

        // (I12) Brek-Manage's save is not stopped by what the device did before it heard the save's recall.
        const bool faultsOfTimingOnly = std::all_of (steps.begin(), steps.end(),
                                                     [] (const GuardStep& s) {
                                                         return ! s.isDeviceEvent() || s.kind == Kind::panel
                                                                || s.kind == Kind::twoNotices || OfTimingOnly (s);
                                                     });
        for (const auto& a : actions)
            if (faultsOfTimingOnly && a.kind == Kind::manageSave && a.movesAtRecall && *a.movesAtRecall == a.movesAtEnd)
                Require ((a.exit == STATE_MACHINE_EXIT_COMPLETED && a.alerts.empty()) || confirmedLate (a),
                         "I12: " + describe (a)
                             + " did not complete, though the device did nothing of its own once it "
                               "heard the save's recall"
                             + Alerts());
    }

    // A fault of timing: the heartbeat held, or an answer or notice that comes before the program stops waiting for
    // it (a paste's confirmation is its own until the stream end's time-out).
    static bool OfTimingOnly (const GuardStep& s)
    {
        if (s.kind == Kind::heartbeatBusy)
            return true;
        if (s.kind == Kind::lateAnswer)
            return s.ms < requestTimeOutMs;
        if (s.kind == Kind::lateNotice)
            return s.ms < (s.opcode == Op::patchEnd ? requestTimeOutMs : noticeWaitMs);
        return false;
    }

    Distribution* counts = nullptr;
    std::vector<Action> actions;
    std::map<PRESET_MACHINE, size_t> running; // the last action started on each machine
    size_t heardSoFar = 0;
    size_t alertsSeen = 0; // the alerts put down to their runs so far
    Informed informed;
    Informed heartbeatInformed; // what the sequencer knew at the last heartbeat, before that tick's engine pass
    int closingRecall = -1;     // the bank manager's recall as it closed
    size_t closingRecallStep = 0;
    std::optional<size_t> closingRecallLoadedAt;
    size_t currentStep = 0;
    size_t reloadsSoFar = 0;
    std::map<size_t, int> recallsHeard;   // the action that sent each recall heard (-1 none), by its place
    int lastRecalled = -1;                // the preset of the last recall heard
    std::vector<int> panelLoads;          // the device's loads after each reload of its own that the program can tell
    int deviceMoves = 0;                  // the panel's selections so far
    std::vector<juce::uint32> bundleData; // the preset of the last bundle imported
    // The paste of the last bundle imported, as the device answered its end.
    struct BundlePaste
    {
        size_t import = 0; // the action
        int endLoads = 0;  // the device's loads as it heard the end
        bool confirmationCut = false;
        bool confirmationLate = false;    // held past the import's wait for it
        std::optional<bool> reloadInWait; // the first reload since, once seen: while the import waited
    };
    std::optional<BundlePaste> bundlePaste;
    std::map<size_t, BundlePaste> earlierBundlePastes; // by their import, as the next import was asked for
    // A notice the program may still take for an answer: of the preset asked for, from when the device heard the
    // request.
    struct OwedNotice
    {
        int preset = 0;
        juce::uint32 heardMs = 0;
        bool sentBefore = false; // a recall sent before: that send may still be answered late
    };
    // The last recall the device took whose notice was cut off its answer, while no notice has come since.
    std::optional<OwedNotice> cutRecall;
    std::optional<OwedNotice> owedConfirmation;    // the last paste's end whose confirmation did not come in time
    std::map<int, juce::uint32> recallSentAgainMs; // when a recall of each preset was last sent again
    std::optional<juce::uint32> unansweredQueryMs; // when the device heard the program's last query, never answered
    int reloadTakenForQueryLoads = -1;
    std::map<int, juce::uint32> heldMs; // the delay of each fault that holds an answer, by its number
    bool pausedEver = false;
    int noticesThisTick = 0;
    bool streamIntoEditBuffer = false;
    bool presetReadFailed = false;
    bool wasPaused = false;
    bool bankManager = false;   // open, covering the views
    int bankManagerChoice = -1; // the preset chosen in its list, recalled as it closes
    juce::uint32 releaseAfterMs = 0;
    std::optional<juce::uint32> heldSince;
    juce::MidiMessage slowRecall;           // the recall the device is slow to carry out
    std::optional<juce::uint32> slowLoadBy; // when it carries it out at the latest, once known
    juce::uint32 startMs = 0;
    juce::uint32 silentSince = clock.getMillisecondCounter();
    juce::String failure;
};

RC_GTEST_FIXTURE_PROP (GuardProperty, WithTheAutomaticPause, ())
{
    const auto steps = *GenGuardSteps();
    Run (steps, true, Distributions()["WithTheAutomaticPause"]);
}

RC_GTEST_FIXTURE_PROP (GuardProperty, WithoutTheAutomaticPause, ())
{
    const auto steps = *GenGuardSteps();
    Run (steps, false, Distributions()["WithoutTheAutomaticPause"]);
}

// Orderings the property found, kept as they were printed: each holds with the automatic pause on and off, each run
// on a fixture of its own as the property's cases are.
struct FoundSequence final : GuardProperty
{
    void TestBody() override {}
};

TEST (GuardPropertyFound, Sequences)
{
    const char* const found[] = {
        // a bundle's save, then another import or its save asked for at once
        "[bundleImport, wait(3100 ms), stripSave, bundleImport, wait(2000 ms), stripSave]",
        "[bundleImport, wait(3100 ms), bundleSave(20), bundleImport, wait(2000 ms), click(7), wait(1000 ms), "
        "stripSave]",
        // a bundle's save asked for behind an audition whose confirmation is held
        "[bundleImport, wait(3100 ms), lateNotice(patchEnd, 2100 ms), audition, stripSave]",
        // the panel's re-select taken for a bundle's cut confirmation, and two saves of that bundle
        "[cutAnswer(patchEnd), bundleImport, wait(2000 ms), panel(held), stripSave, bundleImport, wait(2000 ms), "
        "stripSave, bundleImport]",
        // two recalls taken with their notices cut, the device's own move between
        "[cutAnswer(recall), cutAnswer(recall), click(7), wait(100 ms), manageSave(20), wait(1500 ms), panel(5), "
        "resume, wait(100 ms), turn, panel(7)]",
        // Brek-Manage's paste confirmation held past its wait, and the panel's re-select in it
        "[lateNotice(patchEnd, 3100 ms), bundleImport, cutAnswer(recall), click(5), type, panel(7), manageSave(5), "
        "bundleImport, wait(2000 ms), wait(1500 ms), panel(held), bundleSave(5)]",
        // a bundle's import waiting behind a click whose notice is cut, and its save asked for after it
        "[unheardRequest(next), manageSave(20), wait(3100 ms), cutAnswer(recall), cutAnswer(recall), wait(1500 ms), "
        "panel(0), panel(5), slowRecall(recall, 4000 ms), click(5), turn, bundleImport, wait(2000 ms), wait(1000 ms), "
        "stripSave]",
        // a click whose recall the device never heard, and an earlier recall of its preset carried out after it
        "[slowRecall(recall, 5000 ms), slowRecall(recall, 3100 ms), slowRecall(recall, 4000 ms), wait(3100 ms), "
        "manageSave(20), wait(100 ms), refusedAnswer(recall), wait(3100 ms), stripSave, unheardRequest(recall), "
        "bundleImport, wait(2000 ms), panel(5), stripSave, slowRecall(recall, 4000 ms), click(5), bundleImport]",
        // a knob turned, and the strip's Save asked for while the turn waits behind a request the device did not hear
        "[unheardRequest(next), panel(5), turn, wait(2000 ms), stripSave]",
        // the panel's re-select while the program waits for the answer to its query of the preset, which is lost
        "[cutAnswer(recall), click(5), manageSave(20), panel(5), lostAnswer(presetQuery), cutAnswer(recall), "
        "cutAnswer(recall), wait(1500 ms), wait(100 ms), panel(5), bundleImport, wait(2000 ms), panel(5), stripSave, "
        "wait(2000 ms), bundleImport, wait(2000 ms), wait(1500 ms), panel(held), bundleSave(20)]",
        // the bank manager's closing recall taken with its notice cut, then the strip's click of the slot Brek-Manage
        // saved into, its notice read before its status, with the strip's Save behind it
        "[lateNotice(recall, 1000 ms), manageSave(5), panel(0), cutAnswer(patchEnd), bundleImport, wait(3100 ms), "
        "bundleSave(5), wait(2000 ms), click(5), cutAnswer(recall), stripSave]",
        // the same with Brek-Manage's paste confirmation cut, which the click's notice must not be taken for
        "[cutAnswer(patchEnd), manageSave(5), wait(1500 ms), importPreset, manageSave(5), wait(100 ms), "
        "cutAnswer(recall), wait(2000 ms), click(5), stripSave]",
        // a knob turned while the click's notice is awaited, the device having named Brek-Manage's slot last
        "[lateNotice(recall, 10 ms), lateNotice(patchEnd, 3100 ms), importPreset, cutAnswer(recall), manageSave(20), "
        "wait(100 ms), cutAnswer(recall), wait(3100 ms), click(20), stripSave, wait(3100 ms), turn]",
        // the panel's re-select in the tick before Brek-Manage's store went out, and its move after
        "[lateNotice(patchEnd, 100 ms), manageSave(5), wait(1500 ms), stripSave, refusedAnswer(recall), panel(held), "
        "panel(7)]",
        // the closing recall taken with its notice cut as the program resumes, the read after the resume answered
        "[manageSave(5), wait(100 ms), panel(7), wait(1500 ms), cutAnswer(recall), resume, wait(150 ms), stripSave, "
        "panel(held)]",
        // the panel selecting Brek-Manage's slot before its recall went out
        "[manageSave(20), panel(20)]",
        // the panel's move read before the status of Brek-Manage's recall, a click's notice cut before it
        "[click(0), cutAnswer(recall), manageSave(20), wait(1500 ms), stripSave, cutAnswer(recall), panel(5), "
        "click(0), turn, panel(0)]",
        // the panel selecting a preset whose paste's confirmation was cut, once a later recall's status came
        "[click(5), wait(3100 ms), cutAnswer(patchEnd), importPreset, wait(1500 ms), cutAnswer(recall), click(0), "
        "wait(100 ms), stripSave, panel(5)]",
        // an import whose confirmation was cut, the program's reads, and the panel's re-select in the next import
        "[click(5), cutAnswer(patchEnd), importPreset, wait(3100 ms), importPreset, wait(100 ms), panel(5)]",
        // a click taken with its notice cut, the panel's move after it, and its return to the clicked preset
        "[refusedAnswer(gridRead), cutAnswer(recall), cutAnswer(recall), click(7), manageSave(20), wait(1500 ms), "
        "panel(20), wait(100 ms), panel(7), lateNotice(patchEnd, 3100 ms), bundleImport, panel(7)]",
        // the same, the panel back on the slot of Brek-Manage's recall, whose notice was cut
        "[cutAnswer(recall), cutAnswer(recall), click(5), wait(100 ms), manageSave(5), wait(1500 ms), panel(20), "
        "wait(100 ms), panel(5), click(5), lostAnswer(next), refusedAnswer(recall), wait(3100 ms), stripSave]",
        // the bank manager's closing recall of the preset shown asked for behind a click, and a run made on the
        // clicked preset once its notice came
        "[click(5), wait(3100 ms), importPreset, cutAnswer(recall), click(0), refusedAnswer(presetQuery), "
        "lateNotice(recall, 1000 ms), manageSave(5), panel(5), cutAnswer(recall), resume, wait(120 ms), stripSave, "
        "panel(held), wait(10 ms), turn]",
        "[turn, manageSave(5), wait(100 ms), panel(5), wait(1500 ms), cutAnswer(recall), wait(3100 ms), bundleImport, "
        "wait(500 ms), click(0), panel(5), manageSave(20), refusedAnswer(presetQuery), wait(100 ms), panel(0), resume, "
        "type]",
        // an import whose confirmation was cut, and the panel's re-select a tick into the next import's stream
        "[cutAnswer(patchEnd), importPreset, wait(2000 ms), importPreset, wait(20 ms), panel(held)]",
        // Brek-Manage's recall sent again and taken with its notice cut, and the panel's re-select as its paste's
        // confirmation comes
        "[garbledAnswer(recall), cutAnswer(recall), stripSave, lateNotice(patchEnd, 100 ms), manageSave(5), "
        "wait(1500 ms), panel(7), wait(3100 ms), panel(held)]",
        // the panel moving away from Brek-Manage's slot and back to it, both read in the tick of its recall's status,
        // whose notice was cut
        "[bundleImport, wait(10 ms), panel(held), cutAnswer(recall), lateNotice(patchEnd, 100 ms), manageSave(5), "
        "wait(1500 ms), stripSave, refusedAnswer(recall), panel(held), panel(7), panel(5)]",
        // the bank manager closing with another preset chosen, its recall taken with its notice cut or answered late,
        // the strip's click of the preset shown refused, and a run made on the panel's move after the click
        "[click(20), wait(3100 ms), manageSave(20, 0), wait(100 ms), cutAnswer(recall), refusedAnswer(recall), "
        "wait(1400 ms), click(20), audition, panel(7), garbledAnswer(store), type]",
        "[click(20), wait(3100 ms), manageSave(20, 0), wait(100 ms), lateAnswer(recall, 1000 ms), "
        "refusedAnswer(recall), wait(1400 ms), click(20), importPreset, twoNotices(7, 7), lateAnswer(gridRead, 10 ms), "
        "turn]",
        // the same with the run made on the preset shown, behind the click
        "[click(5), wait(3100 ms), manageSave(5, 0), wait(100 ms), cutAnswer(recall), refusedAnswer(recall), "
        "wait(1400 ms), click(5), turn]",
        "[click(20), wait(3100 ms), manageSave(20, 7), wait(100 ms), lateAnswer(recall, 1000 ms), "
        "refusedAnswer(recall), wait(1400 ms), click(20), turn]",
        // a click's notice sent past its recall's answer window, and read as the busy message thread is free again
        "[lateNotice(recall, 3100 ms), click(5), type, turn, stripSave, heartbeatBusy(1000 ms), click(7), "
        "heartbeatBusy(3000 ms)]",
        // a re-select of the preset shown whose answer was lost and whose send again was refused, a bundle pending
        "[bundleImport, wait(2000 ms), lostAnswer(recall), refusedAnswer(recall), click(0), wait(3100 ms), stripSave]",
    };
    for (const auto* text : found)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (text) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            const auto steps = ParseGuardSteps (text);
            ASSERT_TRUE (steps.has_value());
            FoundSequence property;
            try
            {
                property.Run (*steps, pauseOnDeviceChanges, Distributions()["Sequences"]);
            }
            catch (const rc::detail::CaseResult& result)
            {
                ADD_FAILURE() << result.description;
            }
        }
}
