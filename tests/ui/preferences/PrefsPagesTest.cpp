#include "PreferencesFixture.h"

#include "device/sequencing/PresetChangeCodes.h"
#include "ui/preferences/PrefsCacheContent.h"
#include "ui/preferences/PrefsGeneralContent.h"
#include "ui/preferences/PrefsPromptsContent.h"
#include "ui/preferences/PrefsWorkspaceContent.h"
#include "ui/toolkit/widgets/buttons/QORCheckBox.h"

#include "support/SequencerSteps.h"
#include "support/gui/RecordingMenuPresenter.h"

namespace
{
    using GeneralPage = PreferencesFixture;
    using WorkspacePage = PreferencesFixture;
    using RefreshPage = PreferencesFixture;
    using OptionsPage = PreferencesFixture;
    namespace W = SkinPreferencesWidget;
    using Menu = TestGui::RecordingMenuPresenter;

    // Counts the dialog's change messages and keeps the last code.
    struct CodeListener : juce::ChangeListener
    {
        explicit CodeListener (PreferencesDialogContent& d) : dialog (d) { dialog.addChangeListener (this); }
        ~CodeListener() override { dialog.removeChangeListener (this); }
        // ChangeBroadcaster merges asynchronous messages sent before delivery into one callback,
        // and the code is read at delivery. A test must therefore wait for one message before
        // causing the next.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (dialog.getChangeCode()); }

        PreferencesDialogContent& dialog;
        std::vector<int> codes;
    };
} // namespace

//==============================================================================
TEST_F (GeneralPage, ChoosingNoneForTheInputStoresItClosesThePortHidesItsMarkAndDisablesRefresh)
{
    auto& page = *Build().GetGeneralPage();
    EXPECT_TRUE (page.GetButton (W::MidiInCheck)->isVisible());
    EXPECT_TRUE (page.GetButton (W::RefreshBtn)->isEnabled());

    // The first argument picks the input (true) or output port, the second is the chosen menu item
    // and the third the port list that item refers to.
    page.PortChosen (true, PrefsGeneralContent::noPortItem, {});
    EXPECT_EQ (settings->midiIn, "<< none >>");
    EXPECT_EQ (page.GetButton (W::MidiIn)->GetLabel()->getText(), "<< none >>");
    EXPECT_FALSE (engine.QueryInputMidiConnection());
    EXPECT_FALSE (page.GetButton (W::MidiInCheck)->isVisible());
    // The output mark stays, so each mark follows its own port, while Refresh goes off with the
    // input alone.
    EXPECT_TRUE (page.GetButton (W::MidiOutCheck)->isVisible());
    EXPECT_FALSE (page.GetButton (W::RefreshBtn)->isEnabled());

    // Choosing the device again reopens it.
    page.PortChosen (true, 1, { device.portName() });
    // Item 1 is the first entry of the list passed in, so the stored name is the device's port.
    EXPECT_EQ (settings->midiIn, device.portName());
    EXPECT_TRUE (page.GetButton (W::MidiInCheck)->isVisible());
    EXPECT_TRUE (page.GetButton (W::RefreshBtn)->isEnabled());
    // One call for none and one for the device; building the dialog opened no port.
    EXPECT_EQ (reopened, 2);

    page.PortChosen (true, 0, { device.portName() }); // dismissed
    EXPECT_EQ (reopened, 2);
}

TEST_F (GeneralPage, ThePortMenuListsNoneThenTheEnginesPorts)
{
    // Created before the click so that it is in place to record the menu.
    Menu menu;
    auto& page = *Build().GetGeneralPage();
    page.buttonClicked (page.GetButton (W::MidiOut));
    ASSERT_EQ (menu.shown.size(), 1u);
    // None has the id -1 and ports count from 1, which leaves 0 free to mean a dismissed menu.
    EXPECT_EQ (Menu::Items (menu.Last().menu),
               (std::vector<Menu::Item> { { -1, "<< none >>", true, false }, { 1, device.portName(), true, false } }));

    menu.Choose (-1);
    EXPECT_EQ (settings->midiOut, "<< none >>");
}

TEST_F (GeneralPage, EmptyPortSettingsAskForAPortAndTheDeviceValuesShowAsNumbers)
{
    // Changed before Build, since the labels are filled while the dialog is being built. The two
    // device values differ, so swapped labels would fail.
    settings->midiIn.clear();
    settings->midiOut.clear();
    settings->runtimeValue1 = 3;
    settings->runtimeValue2 = 1;
    auto& page = *Build().GetGeneralPage();
    EXPECT_EQ (page.GetButton (W::MidiIn)->GetLabel()->getText(), "Select an Input Port");
    EXPECT_EQ (page.GetButton (W::MidiOut)->GetLabel()->getText(), "Select an Output Port");
    EXPECT_EQ (page.GetLabel (W::midiChannelValue)->getText(), "3");
    EXPECT_EQ (page.GetLabel (W::displayOffsetValue)->getText(), "1");
}

TEST_F (GeneralPage, ChoosingAModeStoresItAndBroadcastsItsCodeEvenWhenItIsTheCurrentOne)
{
    Menu menu;
    auto& dialog = Build();
    auto& page = *dialog.GetGeneralPage();
    CodeListener listener (dialog);

    page.buttonClicked (page.GetButton (W::KnobControl));
    EXPECT_EQ (Menu::Items (menu.Last().menu), (std::vector<Menu::Item> { { 1, "Linear Knob Mode", true, false },
                                                                          { 2, "Circular Knob Mode", true, false } }));
    // Menu ids equal the stored mode values, so this picks the mode already in force. A page that
    // skipped unchanged choices would send no code and the wait below would fail.
    menu.Choose (settings->knobTracking);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! listener.codes.empty(); }));
    EXPECT_EQ (listener.codes, std::vector<int> { PreferencesDialogContent::CHANGE_CODE_KNOB_TRACKING });

    // False selects the mouse wheel mode instead of the knob mode.
    page.ModeChosen (false, 2);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return listener.codes.size() == 2; }));
    EXPECT_EQ (listener.codes.back(), PreferencesDialogContent::CHANGE_CODE_MOUSE_SCROLLING);
    EXPECT_EQ (settings->mouseScrolling, 2);
    EXPECT_EQ (page.GetButton (W::MouseWheel)->GetLabel()->getText(), "Reverse mouse wheel/scroll action");

    // Neither 0 nor a negative id is a mode, so the 2 stored above must survive both calls.
    page.ModeChosen (false, 0);
    page.ModeChosen (false, -1);
    EXPECT_EQ (settings->mouseScrolling, 2);
    // The comparison is exact, including the trailing space in the table's text.
    EXPECT_EQ (juce::String (g_MouseScrollingStrings[0].text), "Default mouse wheel/scroll action ");
}

TEST_F (GeneralPage, AnUnknownKnobModeLeavesTheLabelAsItWas)
{
    auto& page = *Build().GetGeneralPage();
    auto* knob = page.GetButton (W::KnobControl)->GetLabel();
    EXPECT_EQ (knob->getText(), "Linear Knob Mode");
    // The menu offers only 1 and 2, so 7 has no text to show.
    settings->knobTracking = 7;
    page.UpdateContent();
    EXPECT_EQ (knob->getText(), "Linear Knob Mode");
}

//==============================================================================
TEST_F (WorkspacePage, ACancelledChooserChangesNothing)
{
    auto& page = *Build().GetWorkspacePage();
    const auto before = settings->blocksDefsDir;
    // No file has been scripted for the prompt, which makes the chooser come back as cancelled.
    page.buttonClicked (page.GetBrowseButton (PrefsWorkspaceContent::blockLibrary));
    EXPECT_EQ (userPrompt.choosersShown,
               std::vector<juce::String> { "Please choose the directory where Block Library entries will be stored." });
    EXPECT_EQ (settings->blocksDefsDir, before);
    EXPECT_FALSE (sequencer.GetStateMachine (PM_BLOCK_LIBRARY_LOAD).IsTriggered());
}

TEST_F (WorkspacePage, TheSameBlockFolderAgainIsStoredAndReloadsTheLibrary)
{
    auto& page = *Build().GetWorkspacePage();
    // Picking the folder already in use would be lost if the page reacted only to a changed path;
    // the reload must still be triggered.
    const auto folder = juce::File (settings->blocksDefsDir);
    userPrompt.files.push_back (folder);
    page.buttonClicked (page.GetBrowseButton (PrefsWorkspaceContent::blockLibrary));
    EXPECT_EQ (settings->blocksDefsDir, folder.getFullPathName());
    EXPECT_EQ (page.GetPathField (PrefsWorkspaceContent::blockLibrary)->getText(), folder.getFullPathName());
    // The sequencer is not stepped here, so the check sees the load requested, not carried out.
    EXPECT_TRUE (sequencer.GetStateMachine (PM_BLOCK_LIBRARY_LOAD).IsTriggered());
}

TEST_F (WorkspacePage, EachFolderIsStoredInItsOwnSettingAndOnlyTheBlockFolderReloads)
{
    auto& page = *Build().GetWorkspacePage();
    const auto snapshots = temp.get().getChildFile ("snaps");
    const auto templates = temp.get().getChildFile ("templates");
    // Each chooser takes the next scripted file, so the clicks below must keep this order.
    userPrompt.files = { snapshots, templates };
    page.buttonClicked (page.GetBrowseButton (PrefsWorkspaceContent::snapshots));
    page.buttonClicked (page.GetBrowseButton (PrefsWorkspaceContent::templates));
    EXPECT_EQ (settings->snapshotsDir, snapshots.getFullPathName());
    EXPECT_EQ (settings->templatesDir, templates.getFullPathName());
    EXPECT_FALSE (sequencer.GetStateMachine (PM_BLOCK_LIBRARY_LOAD).IsTriggered());
}

TEST_F (WorkspacePage, ThePathFieldsAreReadOnly)
{
    auto& page = *Build().GetWorkspacePage();
    // Running to folderCount brings a newly added folder under the same check.
    for (int folder = 0; folder < PrefsWorkspaceContent::folderCount; ++folder)
    {
        auto* field = page.GetPathField (folder);
        ASSERT_NE (field, nullptr);
        EXPECT_TRUE (field->isReadOnly());
        EXPECT_FALSE (field->isMultiLine());
    }
}

//==============================================================================
TEST_F (RefreshPage, SequencerCodesSetTheButtonsAndTheBubbleAtTheButtonOfTheRefreshThatEnded)
{
    struct Case
    {
        int code;
        bool enabled;
        int bubbleRow; // -1: no bubble
        const char* text;
    };
    // Order matters: a begin code must leave the bubble text of the preceding end code alone. At
    // the cab names begin, for example, the bubble still reads "Preset names refreshed."
    const Case cases[] = {
        { PCC_QUERY_PARAM_DEFINITIONS_BEGIN, false, -1, "" }, // e.g. started by "Refresh after new FW"
        { PCC_QUERY_PARAM_DEFINITIONS_END, true, PrefsCacheContent::blockDefs, "Block Definition file refreshed." },
        { PCC_REFRESH_PRESET_NAMES_BEGIN, false, -1, "" },
        { PCC_REFRESH_PRESET_NAMES_END, true, PrefsCacheContent::presetNames, "Preset names refreshed." },
        { PCC_REFRESH_CAB_NAMES_BEGIN, false, -1, "" },
        { PCC_REFRESH_CAB_NAMES_END, true, PrefsCacheContent::cabNames, "Cab names refreshed." },
    };

    auto& dialog = Build();
    auto& page = *dialog.GetCachePage();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        const auto before = page.GetBubbleText();
        // Passed straight to the dialog, so no refresh runs and only the reaction to the code is
        // tested.
        dialog.HandleSequencerCode (c.code);
        // All rows switch together, whichever refresh the code belongs to.
        for (int row = 0; row < PrefsCacheContent::rowCount; ++row)
            EXPECT_EQ (page.GetButton (row)->isEnabled(), c.enabled);
        if (c.bubbleRow < 0)
        {
            EXPECT_EQ (page.GetBubbleText(), before);
        }
        else
        {
            EXPECT_EQ (page.GetBubbleText(), c.text);
            EXPECT_EQ (page.GetBubbleTarget(), page.GetButton (c.bubbleRow));
        }
    }
}

TEST_F (RefreshPage, EachRefreshRunOnTheDeviceSaysAtItsButtonWhetherItCompleted)
{
    struct Case
    {
        int row;
        bool answered; // false: the device leaves the first request unanswered and the refresh times out
        const char* text;
    };
    // Neighbouring rows expect different texts, so a bubble left over from the previous case
    // cannot satisfy the next one.
    const Case cases[] = {
        { PrefsCacheContent::presetNames, true, "Preset names refreshed." },
        { PrefsCacheContent::presetNames, false, "Preset names could not be refreshed." },
        { PrefsCacheContent::cabNames, true, "Cab names refreshed." },
        { PrefsCacheContent::cabNames, false, "Cab names could not be refreshed." },
        { PrefsCacheContent::blockDefs, true, "Block Definition file refreshed." },
        { PrefsCacheContent::blockDefs, false, "Block Definition file could not be refreshed." },
    };

    // The codes reach the dialog as the main window's tick hands them on.
    const auto tick = [this]
    {
        // A pending code is delivered before the sequencer is stepped again, so the dialog sees it
        // before a later step can set another.
        if (sequencer.hasPendingChangeCode())
            sequencer.sendSynchronousChangeMessage();
        sequencer.ProcessLoop (false);
        pass();
        clock.advance (10);
    };
    const auto runOut = [&]
    {
        // Waits for ten idle ticks in a row, because a code raised in the tick where the last
        // machine stops is only delivered by the next tick. The 20000 limit turns a machine that
        // never stops into a failed assertion instead of an endless loop.
        for (int ticks = 0, quiet = 0; ticks < 20000 && quiet < 10; ++ticks)
        {
            tick();
            quiet = AnyMachineTriggered (sequencer) ? 0 : quiet + 1;
        }
        return ! AnyMachineTriggered (sequencer);
    };
    // The request and both of its retries go unanswered.
    const auto dropAnswers = [&]
    {
        for (int i = 0; i < 3; ++i)
        {
            // The count shows when the device has received one more request, the one the fault
            // swallows; only then is the next fault set.
            const auto before = device.received().size();
            device.injectFault (SimulatedXJ5::Fault::drop);
            for (int ticks = 0; ticks < 20000 && device.received().size() == before; ++ticks)
                tick();
        }
    };

    // The version query runs to its end before Build, while the dialog is not yet listening to the
    // sequencer.
    sequencer.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
    ASSERT_TRUE (sequencer.QueryDeviceVersion());
    ASSERT_TRUE (runOut());

    auto& page = *Build().GetCachePage();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The click only starts the refresh; the ticks in dropAnswers and runOut carry it through.
        page.buttonClicked (page.GetButton (c.row));
        if (! c.answered)
            dropAnswers();
        ASSERT_TRUE (runOut());

        EXPECT_EQ (page.GetBubbleText(), c.text);
        EXPECT_EQ (page.GetBubbleTarget(), page.GetButton (c.row));
        // The button must come back after a failed refresh too, or the user could not try again.
        EXPECT_TRUE (page.GetButton (c.row)->isEnabled());
    }
}

TEST_F (RefreshPage, AClosedPortDisablesTheButtons)
{
    auto& dialog = Build();
    auto& page = *dialog.GetCachePage();
    EXPECT_TRUE (page.GetButton (PrefsCacheContent::presetNames)->isEnabled());
    // Only the output is closed, so an input that is still open does not keep the buttons enabled.
    engine.closeMidiOut();
    checkPortsLater();
    dialog.UpdateMidiConnection();
    for (int row = 0; row < PrefsCacheContent::rowCount; ++row)
        EXPECT_FALSE (page.GetButton (row)->isEnabled());
}

TEST_F (RefreshPage, TheNotesComeFromThePromptsAndTheBubbleStyleFromTheSkin)
{
    auto& page = *Build().GetCachePage();
    juce::String notes;
    // The expected text is read from the same prompts object, so rewording the prompt does not
    // break the test.
    prompts.GetPromptString (42, notes);
    EXPECT_EQ (page.GetNotes (PrefsCacheContent::cabNames)->getText(), notes);
    EXPECT_FLOAT_EQ (page.GetBubbleFontHeight(), 14.0f);
    EXPECT_EQ (page.GetBubbleTime(), 2000);
    // White is the default background and 12 the default font height, so these values show the
    // skin was applied. The time is 2000 either way and proves nothing about the source.
    EXPECT_NE (page.GetBubbleBackgroundColour(), juce::Colours::white);
}

TEST_F (RefreshPage, WithoutTheSkinsBubbleTheDefaultStyleStays)
{
    auto* section = Skin_FindSection (skin.engine.getSkinXML(), SkinSection::PreferencesCache);
    // Removes just the bubble's element and keeps the rest of the section, and does so before
    // Build reads the skin.
    section->removeChildElement (section->getChildByAttribute (SkinAttribute::name, W::snapshotBubble), true);
    auto& page = *Build().GetCachePage();
    EXPECT_FLOAT_EQ (page.GetBubbleFontHeight(), 12.0f);
    EXPECT_EQ (page.GetBubbleTextColour(), juce::Colours::black);
    EXPECT_EQ (page.GetBubbleBackgroundColour(), juce::Colours::white);
    EXPECT_EQ (page.GetBubbleTime(), 2000);
}

//==============================================================================
TEST_F (OptionsPage, EachBoxShowsAndWritesItsOwnSetting)
{
    auto& page = *Build().GetPromptsPage();
    for (int row = 0; row < 9; ++row)
    {
        const auto& option = PrefsPromptsContent::options[row];
        SCOPED_TRACE (option.widget);
        auto* box = page.GetCheckBox (row);
        ASSERT_NE (box, nullptr);
        // A reference into the settings object, so the checks below see what the box writes.
        auto& setting = option.setting (*settings);
        EXPECT_EQ (box->getToggleState(), setting);

        // Copied by value, because the reference changes with the first toggle.
        const bool before = setting;
        // The synchronous notification runs the page's handler before the call returns, so the
        // setting can be checked at once.
        box->setToggleState (! before, juce::sendNotificationSync);
        EXPECT_EQ (setting, ! before);
        box->setToggleState (before, juce::sendNotificationSync);
        EXPECT_EQ (setting, before);

        // Changes the setting behind the page's back; the box follows only after UpdateContent.
        setting = ! before;
        page.UpdateContent();
        EXPECT_EQ (box->getToggleState(), ! before);
    }
}

TEST_F (OptionsPage, TheToolTipBoxSwitchesTheToolTipsAtOnce)
{
    auto& page = *Build().GetPromptsPage();
    auto* box = page.GetCheckBox (3);
    // Guards the fixed index 3: reordering the options stops the test here instead of testing
    // another box.
    ASSERT_EQ (juce::String (PrefsPromptsContent::options[3].widget), W::checkShowTooltips);
    // The box starts ticked. Setting a button to the state it already has notifies nobody, so both
    // recorded values come from real changes.
    box->setToggleState (false, juce::sendNotificationSync);
    box->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (tooltips, (std::vector<bool> { false, true }));
    page.GetCheckBox (6)->setToggleState (false, juce::sendNotificationSync);
    // Still two entries, as another box must not touch the tool tips.
    EXPECT_EQ (tooltips.size(), 2u);
}

TEST_F (OptionsPage, ALongerLanguageTextWidensItsBox)
{
    auto& page = *Build().GetPromptsPage();
    auto* box = page.GetCheckBox (6);
    // Measured with the built-in text, before a language file exists.
    const int before = box->getWidth();

    juce::XmlElement file ("PROPERTIES");
    auto* value = file.createNewChildElement ("VALUE");
    value->setAttribute ("name", "PREFS_CHECK_FOR_UPDATE");
    value->setAttribute ("val", "Check for a newer version of XJ5-Edit every time the program starts up");
    // Written to the folder the prompts object was created with, under the name it looks for in
    // English.
    ASSERT_TRUE (file.writeTo (temp.get().getChildFile ("english.lngml")));
    // The new text is first loaded from the file, and UpdateContent then puts it in the box and
    // resizes it.
    prompts.OpenFile();
    page.UpdateContent();
    EXPECT_GT (box->getWidth(), before);
}
