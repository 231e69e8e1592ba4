/*
 * Checks which commands are enabled and ticked for a given application state, how change codes
 * drive the idle flag, and how the command target handles keys, tooltips and actions. The rule
 * tests build a plain CommandState, alter a few fields and pass it to Xj5CommandRule, so they need
 * no device or window. The later tests use a real Xj5CommandTarget with a null device world, and a
 * ScriptedUserPrompt records whatever the target would show the user. Command ids appear as bare
 * numbers, so renumbering a command means changing the tables here too.
 */
#include "app/commands/CommandRules.h"
#include "app/Xj5CommandTarget.h"
#include "app/commands/CommandTables.h"
#include "support/ScriptedUserPrompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
    constexpr juce::uint16 reverb = 110;
    constexpr juce::uint16 amp = 106;
    constexpr juce::uint16 shunt = 300;

    // Baseline for the rule tests: nothing is selected, and apart from the model every field keeps
    // CommandState's default. A changed default therefore shifts the expectations of most cases
    // below.
    CommandState Home()
    {
        CommandState state;
        state.model = 8;
        return state;
    }

    // The default cell, row 1 and column 5, lies away from the top row and from columns 0 and 11,
    // so the edge rules for moving a block stay out of cases that test something else.
    CommandState Selected (juce::uint16 effect, int row = 1, int column = 5)
    {
        auto state = Home();
        state.elementSelected = true;
        state.selectedEffect = effect;
        state.row = row;
        state.column = column;
        return state;
    }

    // Asks the rule about each id that Xj5CommandIds lists. An id outside that list can't appear
    // in the result, even though the rule reports an unknown id such as 9999 as enabled.
    std::set<int> EnabledCommands (const CommandState& state)
    {
        std::set<int> enabled;
        for (const int id : Xj5CommandIds())
            if (Xj5CommandRule (id, state).enabled)
                enabled.insert (id);
        return enabled;
    }
} // namespace

// Compares whole sets, so a command that wrongly becomes enabled fails the test just as a missing
// one does. A new command that stays enabled under one of these conditions has to be added to that
// condition's set.
TEST (CommandRules, GlobalRulesLeaveExactlyTheirCommandsEnabled)
{
    struct Case
    {
        const char* what;
        std::function<void (CommandState&)> change;
        std::set<int> enabled;
    };

    // Shared by two cases to show that an overlay and an open bank manager neither add to nor take
    // from what is left without MIDI.
    const std::set<int> withoutMidi { 1316, 1400, 1401, 1402, 1900, 2300, 2301, 2302 };
    const Case cases[] = {
        { "no MIDI", [] (CommandState& s) { s.midiConnected = false; }, withoutMidi },
        { "no MIDI under an overlay",
          [] (CommandState& s)
          {
              s.midiConnected = false;
              s.modeDialog = true;
              s.bankManagerShown = true;
          },
          withoutMidi },
        { "busy", [] (CommandState& s) { s.idle = false; }, { 1404 } },
        { "busy without MIDI",
          [] (CommandState& s)
          {
              // With both conditions set, the result is 1404 alone, which is not in withoutMidi.
              // Being busy therefore outranks the missing connection.
              s.idle = false;
              s.midiConnected = false;
          },
          { 1404 } },
        { "paused", [] (CommandState& s) { s.paused = true; }, { 1401, 1402, 1404 } },
        { "overlay, bank manager closed",
          [] (CommandState& s) { s.modeDialog = true; },
          { 1300, 1301, 1302, 1303, 1304, 1305, 1306, 1316, 1400, 1401, 1402, 1404 } },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh state, so no change leaks into the next. The selected reverb and
        // its matching clipboard would allow block commands such as copy and paste, so their
        // absence from the sets comes from the global rule and not from an empty selection.
        auto state = Selected (reverb);
        state.blockClipboardHasData = true;
        state.blockClipboardEffect = reverb;
        c.change (state);
        EXPECT_EQ (EnabledCommands (state), c.enabled) << c.what;
    }
}

TEST (CommandRules, CommandRulesFollowTheSelectionClipboardsAndBrowser)
{
    struct Case
    {
        const char* what;
        CommandState state;
        int command;
        bool enabled;
        bool ticked;
    };

    // Controllers are selected through their own flag; elementSelected and selectedEffect stay as
    // Home leaves them.
    auto controllers = Home();
    controllers.controllersSelected = true;
    auto controllersWithItsCopy = controllers;
    controllersWithItsCopy.blockClipboardHasData = true;
    // 141 is the clipboard effect that the Controllers accept for paste. A reverb copy is refused
    // there, while a reverb block does accept an amp's copy.
    controllersWithItsCopy.blockClipboardEffect = 141;
    auto controllersWithReverbCopy = controllersWithItsCopy;
    controllersWithReverbCopy.blockClipboardEffect = reverb;
    auto reverbWithAmpCopy = Selected (reverb);
    reverbWithAmpCopy.blockClipboardHasData = true;
    reverbWithAmpCopy.blockClipboardEffect = amp;
    auto inputWithAmpCopy = reverbWithAmpCopy;
    inputWithAmpCopy.selectedEffect = 139;
    auto sceneThree = Home();
    // Scenes count from 0, so 2 is scene 3. Swapping a scene with itself is refused: 1603 + 2 =
    // 1605 is disabled, while 1603, scene 1, stays enabled.
    sceneThree.currentScene = 2;
    auto paused = Home();
    paused.paused = true;
    auto browser = Home();
    browser.bankManagerShown = true;
    browser.browserSelectedCount = 1;
    browser.browserShowsFavourites = true;
    // Also counted from 0: 2 ticks 2217 + 2 = 2219, and 2217 stays enabled but unticked.
    browser.browserScratchpad = 2;
    browser.irProcessingMode = 3;
    // With the bank manager shown, its commands must keep working under an overlay, whereas 2223
    // is disabled by an overlay when the bank manager is closed.
    auto browserUnderOverlay = browser;
    browserUnderOverlay.modeDialog = true;
    auto overlay = Home();
    overlay.modeDialog = true;
    auto connected = Selected (reverb);
    connected.blockConnected = true;

    const Case cases[] = {
        { "grid input: insert", Selected (139), 2000, false, false },
        { "grid output: library insert", Selected (140), 2002, false, false },
        { "grid input: insert shunt", Selected (139), 1209, false, false },
        { "grid input: cut", Selected (139), 1200, false, false },
        { "grid input: delete", Selected (139), 1203, false, false },
        { "grid input: disconnect all", Selected (139, 1, 5), 1205, false, false },
        { "grid output: row down", Selected (140), 1211, false, false },
        { "grid input: copy", Selected (139), 1201, true, false },
        { "grid input: reset", Selected (139), 1204, true, false },
        { "connected block: disconnect all", connected, 1205, true, false },
        { "Controllers: copy", controllers, 1201, true, false },
        { "Controllers: reset", controllers, 1204, true, false },
        { "Controllers: library save", controllers, 1700, true, false },
        { "Controllers: delete", controllers, 1203, false, false },
        { "Controllers: paste of its own copy", controllersWithItsCopy, 1202, true, false },
        { "Controllers: paste of a reverb", controllersWithReverbCopy, 1202, false, false },
        { "reverb: paste of an amp", reverbWithAmpCopy, 1202, true, false },
        { "grid input: paste of an amp", inputWithAmpCopy, 1202, false, false },
        { "nothing copied: paste", Selected (reverb), 1202, false, false },
        { "reverb: bypass", Selected (reverb), 1206, true, false },
        { "shunt: bypass", Selected (shunt), 1206, false, false },
        { "shunt: copy", Selected (shunt), 1201, false, false },
        { "nothing selected: bypass", Home(), 1206, false, false },
        { "top row: row up", Selected (reverb, 0, 5), 1210, false, false },
        { "top row: row down", Selected (reverb, 0, 5), 1211, true, false },
        { "last column: column right", Selected (reverb, 2, 11), 1213, false, false },
        { "first column: column left", Selected (reverb, 2, 0), 1212, false, false },
        { "scene 3: swap with scene 3", sceneThree, 1605, false, false },
        { "scene 3: swap with scene 1", sceneThree, 1603, true, false },
        { "no scene copied: paste scene", Home(), 1601, false, false },
        { "paused: pause ticked", paused, 1404, true, true },
        { "bank manager closed: show / hide", Home(), 2200, false, false },
        { "bank manager closed: scratchpad", Home(), 2219, false, false },
        { "bank manager closed: easy setup", Home(), 2223, true, false },
        { "overlay: easy setup", overlay, 2223, false, false },
        { "overlay: exchange window", overlay, 1310, false, false },
        { "bank manager: favourites shown", browserUnderOverlay, 2211, true, true },
        { "bank manager: show in folder with one selected", browserUnderOverlay, 2224, true, false },
        { "bank manager: save bank with no items", browserUnderOverlay, 2203, false, false },
        { "bank manager: scratchpad 3 ticked", browser, 2219, true, true },
        { "bank manager: scratchpad 1 not ticked", browser, 2217, true, false },
        { "bank manager: min phase ticked", browser, 2227, true, true },
        { "bank manager: no-info id under its overlay", browserUnderOverlay, 2213, false, false },
        { "id without info", Home(), 1006, true, false },
        { "unknown id", Home(), 9999, true, false },
    };

    for (const auto& c : cases)
    {
        // One call yields both answers, so each row also pins the tick of a disabled command,
        // which is expected to be off.
        const auto rule = Xj5CommandRule (c.command, c.state);
        EXPECT_EQ (rule.enabled, c.enabled) << c.what;
        EXPECT_EQ (rule.ticked, c.ticked) << c.what;
    }
}

TEST (CommandRules, TheIdleFlagFollowsSequencesButNotTheQuickOnes)
{
    struct Case
    {
        // Fed in order. The list must not be empty, because the failure message reads its first
        // and last elements.
        std::vector<int> codes;
        bool idle;
    };

    // Only the flag after the last code is compared. A code that leaves the flag alone needs a row
    // where it is already false: 68 by itself ends true, but after 16 it ends false.
    const Case cases[] = {
        { { 16 }, false },       // preset-name refresh begins
        { { 16, 17 }, true },    // and ends (also after a time-out or a lost connection)
        { { 8, 9, 10 }, false }, // version query, then initialisation begins
        { { 8, 9, 10, 11 }, true },
        { { 16, 68 }, false }, // a parameter set does not end the refresh
        { { 68 }, true },      // nor start anything itself
        { { 12 }, true },      // current preset number
        { { 96, 110, 116, 120, 124, 126 }, true },
        { { 84 }, false },                // follows the general rule
        { { 16, 142, 143, 200 }, false }, // codes past the sequences change nothing
        { { 140 }, false },
        { { 140, 141 }, true },
    };

    for (const auto& c : cases)
    {
        // Each row starts idle and feeds every result into the next call. For 16, 17 the flag goes
        // true, false, true.
        bool idle = true;
        for (const int code : c.codes)
            idle = Xj5IdleAfterChangeCode (idle, code);
        EXPECT_EQ (idle, c.idle) << juce::String (c.codes.front()) << " .. " << c.codes.back();
    }
}

TEST (CommandKeys, TheCommandManagersKeyMapRunsTheRightCommands)
{
    Xj5CommandTarget target;
    target.SetDeviceWorld (nullptr, nullptr);
    juce::ApplicationCommandManager manager;
    // Registration has to come before the reset, since resetToDefaultMappings clears the map and
    // refills it from the default keys of the commands registered so far.
    manager.registerAllCommandsForTarget (&target);
    manager.getKeyMappings()->resetToDefaultMappings();
    auto* keys = manager.getKeyMappings();

    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto alt = juce::ModifierKeys::altModifier;
#if ! JUCE_MAC
    // commandModifier is Ctrl except on macOS, where it is Cmd; these Alt combinations are checked
    // on the other platforms only. A result of 0 means that no command has the key, as expected
    // for 'A' here and for 'K' below.
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('I', command | alt | shift, 0)), 1001);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('S', command | alt | shift, 0)), 1000);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('X', command | alt | shift, 0)), 1002);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('A', command | alt | shift, 0)), 0);
#endif
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('I', command | shift, 0)), 1101);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('K', command, 0)), 0);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('2', command, 0)), 1110);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::F5Key)), 1104);

    // Space belongs to the block's bypass and the browser's favourites; with neither enabled it does nothing.
    ScriptedUserPrompt prompts;
    // keyPressed returns true when a command mapped to the key is invoked and passes over disabled
    // ones, so false here means that neither owner of the space key ran.
    EXPECT_FALSE (keys->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey), nullptr));
    EXPECT_TRUE (prompts.shown.empty());
}

TEST (CommandTarget, ToolTipIsTheDescriptionOrNameWithEveryKey)
{
    // The description is left empty so that the tooltip falls back to the name.
    juce::ApplicationCommandInfo save (1118);
    save.setInfo ("Save Preset", "", "Preset", 0);
    const juce::KeyPress commandS ('S', juce::ModifierKeys::commandModifier, 0);
    // The key's text differs between platforms, so the expected string is built from
    // getTextDescription instead of being spelled out.
    EXPECT_EQ (Xj5CommandTarget::ToolTipText (save, { commandS }),
               "Save Preset [" + commandS.getTextDescription() + "]");

    juce::ApplicationCommandInfo tuner (1301);
    tuner.setInfo ("Tuner", "Show Tuner", "Tools", 0);
    // A description wins over the name, and an empty key list adds no brackets.
    EXPECT_EQ (Xj5CommandTarget::ToolTipText (tuner, {}), "Show Tuner");
}

TEST (CommandTarget, CommandsWithoutAnActionSayNotYetImplementedAndStillSucceed)
{
    ScriptedUserPrompt prompts;
    Xj5CommandTarget target;
    target.SetDeviceWorld (nullptr, nullptr);

    EXPECT_TRUE (target.ExecuteCommand (1117)) << "without a picker the preset list opens nothing";
    EXPECT_TRUE (prompts.shown.empty());

    EXPECT_TRUE (target.ExecuteCommand (1307)) << "reserved tools do nothing";
    EXPECT_TRUE (prompts.shown.empty());

    // The menus' actions run once plugged in; until then they say so.
    EXPECT_TRUE (target.ExecuteCommand (1304));
    // An ASSERT, because the next lines index the first prompt and must not run if there is none.
    ASSERT_EQ (prompts.shown.size(), 1u);
    EXPECT_EQ (prompts.shown[0].title, "Preset List...");
    EXPECT_EQ (prompts.shown[0].text, "Not yet implemented.");
    int factoryExports = 0;
    // Counts a call only when factory is true, so a total of 1 proves both that 1306 reached the
    // slot and that it passed true. The lambda holds a reference to the local counter, so the slot
    // must not be called after this test ends.
    target.GetSlots().HandleExportTextCabs = [&] (bool factory) { factoryExports += factory ? 1 : 0; };
    EXPECT_TRUE (target.ExecuteCommand (1306));
    EXPECT_EQ (factoryExports, 1);
    // Still the single prompt from 1304: a command whose slot is filled runs it without the
    // notice.
    EXPECT_EQ (prompts.shown.size(), 1u);
}
