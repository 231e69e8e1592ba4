/*
 * Checks the preferences dialog: how its category rows select pages, when its controls are
 * enabled, and what closes it. A test prepares the skin, ports or engine first and then calls
 * Build, since the dialog takes its rows and starting state from them. After that it sends
 * sequencer codes, window changes, keys or clicks straight to the dialog's handlers. Two
 * conditions meet in the enabling tests: a running sequence or a pause disables the controls, and
 * some buttons need an open port as well.
 */
#include "PreferencesFixture.h"

#include "device/sequencing/PresetChangeCodes.h"
#include "ui/preferences/PrefsCacheContent.h"
#include "ui/preferences/PrefsGeneralContent.h"
#include "ui/preferences/PrefsPromptsContent.h"
#include "ui/preferences/PrefsWorkspaceContent.h"
#include "ui/toolkit/widgets/buttons/QORCheckBox.h"

#include "support/gui/Screenshot.h"

namespace
{
    using Dialog = PreferencesFixture;
    namespace W = SkinPreferencesWidget;

    juce::StringArray TagTexts (const PreferencesDialogContent& dialog)
    {
        // Joins each tag's text with its component ID, so one comparison covers the order of the
        // rows and their numbering. The ID follows the row and not the category: without
        // Workspace, Refresh becomes "Refresh@1".
        juce::StringArray texts;
        for (int row = 0; row < dialog.GetCategoryCount(); ++row)
            texts.add (dialog.GetCategory (row)->tag->getText() + "@"
                       + dialog.GetCategory (row)->tag->getComponentID());
        return texts;
    }

    // Whether the controls that need no port act: a tag, a port button, a Browse button and a check box.
    bool ControlsEnabled (const PreferencesDialogContent& dialog)
    {
        // True only if all four are enabled; false means that at least one is not. It needs the
        // complete skin, because GetWorkspacePage returns null once that section is removed.
        return dialog.GetCategory (0)->tag->isEnabled() && dialog.GetGeneralPage()->GetButton (W::MidiIn)->isEnabled()
               && dialog.GetWorkspacePage()->GetBrowseButton (PrefsWorkspaceContent::snapshots)->isEnabled()
               && dialog.GetPromptsPage()->GetCheckBox (0)->isEnabled();
    }

    juce::MouseEvent PressAt (juce::Component& component, juce::Point<int> position)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        // The position is relative to the component, which is both the receiver and the origin of
        // the event. Press position and times are equal and the click count is 1, so it reads as a
        // plain press without a drag.
        return { source,
                 position.toFloat(),
                 juce::ModifierKeys::leftButtonModifier,
                 1.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &component,
                 &component,
                 now,
                 position.toFloat(),
                 now,
                 1,
                 false };
    }
} // namespace

TEST_F (Dialog, TheEmbeddedSkinGivesFourCategoriesWithTheFirstSelected)
{
    auto& dialog = Build();
    EXPECT_EQ (TagTexts (dialog), juce::StringArray ({ "General@0", "Workspace@1", "Refresh@2", "Options@3" }));
    EXPECT_EQ (dialog.GetCategoryIndex(), 0);
    EXPECT_TRUE (dialog.GetGeneralPage()->isVisible());
    EXPECT_FALSE (dialog.GetWorkspacePage()->isVisible());
    EXPECT_EQ (dialog.GetContentPosition(), juce::Rectangle<int> (0, 0, 1024, 646));
    EXPECT_EQ (dialog.GetDialogBounds(), juce::Rectangle<int> (84, 38, 858, 492));
}

TEST_F (Dialog, WithoutTheWorkspaceSectionTheFollowingTagsMoveUpAndDownFromTheLastWraps)
{
    // The section has to be removed before Build, which creates the pages from the skin.
    skin.Remove (SkinSection::PreferencesWorkspace);
    auto& dialog = Build();
    EXPECT_EQ (TagTexts (dialog), juce::StringArray ({ "General@0", "Refresh@1", "Options@2" }));
    EXPECT_EQ (dialog.GetWorkspacePage(), nullptr);

    dialog.ShowCategory (2);
    EXPECT_TRUE (dialog.GetPromptsPage()->isVisible());
    // Row 2 is the last of three here, so one step down wraps to row 0.
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dialog.GetCategoryIndex(), 0);
    EXPECT_TRUE (dialog.GetGeneralPage()->isVisible());
    EXPECT_FALSE (dialog.GetPromptsPage()->isVisible());
}

TEST_F (Dialog, UpWithNoTagSelectedSelectsTheLastAndAnIndexPastTheRowsChangesNothing)
{
    auto& dialog = Build();
    dialog.ShowCategory (-1); // matches no row: every page hidden
    EXPECT_EQ (dialog.GetCategoryIndex(), -1);
    // The rows are 0 to 3, so 4 is one past the end. It must leave the state alone, while -1 is
    // accepted and means that no row is selected.
    dialog.ShowCategory (4);
    EXPECT_EQ (dialog.GetCategoryIndex(), -1);

    // From -1 a plain decrement would give -2; the step up has to land on the last row, 3.
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (dialog.GetCategoryIndex(), 3);
    EXPECT_TRUE (dialog.GetPromptsPage()->isVisible());
}

TEST_F (Dialog, AClickOnATagShowsItsPage)
{
    auto& dialog = Build();
    // The handler recognises a tag by the broadcaster it is given, so the tag is passed just as
    // its own change message would do.
    dialog.changeListenerCallback (dialog.GetCategory (2)->tag);
    EXPECT_EQ (dialog.GetCategoryIndex(), 2);
    EXPECT_TRUE (dialog.GetCachePage()->isVisible());
}

TEST_F (Dialog, SequencerCodesDisableWhileTheirSequenceRunsAndRefreshThePagesAtItsEnd)
{
    struct Case
    {
        int begin, end;
    };
    // Each begin code disables the controls until its partner arrives. A timeout also ends the
    // wait, or the dialog would stay locked after a device stopped answering.
    const Case sequences[] = {
        { PCC_QUERY_DEVICE_VERSION_BEGIN, PCC_QUERY_DEVICE_VERSION_END },
        { PCC_INITIALIZATION_BEGIN, PCC_INITIALIZATION_END },
        { PCC_REFRESH_CONFIG_BEGIN, PCC_REFRESH_CONFIG_END },
        { PCC_REFRESH_PRESET_NAMES_BEGIN, PCC_REFRESH_PRESET_NAMES_END },
        { PCC_REFRESH_CAB_NAMES_BEGIN, PCC_REFRESH_CAB_NAMES_END },
        { PCC_BLOCK_LIBRARY_LOAD_BEGIN, PCC_BLOCK_LIBRARY_LOAD_END },
        { PCC_BLOCK_LIBRARY_LOAD_BEGIN, PCC_TIME_OUT }, // a machine that timed out
    };

    auto& dialog = Build();
    auto* portButton = dialog.GetGeneralPage()->GetButton (W::MidiIn);
    for (const auto& c : sequences)
    {
        SCOPED_TRACE (c.begin);
        dialog.HandleSequencerCode (c.begin);
        EXPECT_FALSE (ControlsEnabled (dialog));

        // A code from a sequence the dialog does not follow must not end the wait early.
        dialog.HandleSequencerCode (PCC_QUERY_CURRENT_PRESET_NUMBER_BEGIN); // not the dialog's
        EXPECT_FALSE (ControlsEnabled (dialog));

        // Changed while the sequence runs and without telling the dialog, so the button can show
        // the new name only if the end code refreshes the page. Building the name from the begin
        // code gives each sequence a text of its own.
        settings->midiIn = "Port " + juce::String (c.begin);
        dialog.HandleSequencerCode (c.end);
        EXPECT_TRUE (ControlsEnabled (dialog));
        if (c.end != PCC_TIME_OUT)
        {
            EXPECT_EQ (portButton->GetLabel()->getText(), settings->midiIn);
        }
    }
}

TEST_F (Dialog, APauseDisablesTheControlsUntilCommunicationResumesAndTheTickLeavesThatAlone)
{
    auto& dialog = Build();
    // The handler asks the window what has changed, so the code is set before the call. It stays
    // the same for pausing and resuming; the engine's own state decides which of the two applies.
    window.changeCode = 1;
    engine.PauseOutgoingMessages (true);
    dialog.changeListenerCallback (&window);
    EXPECT_FALSE (ControlsEnabled (dialog));
    EXPECT_FALSE (dialog.GetCachePage()->GetButton (PrefsCacheContent::presetNames)->isEnabled());

    // The connection is polled on every tick; nothing changed, so nothing is enabled again.
    for (int tick = 0; tick < 3; ++tick)
        dialog.UpdateMidiConnection (true);
    EXPECT_FALSE (ControlsEnabled (dialog));
    // Refresh needs a port and is not covered by ControlsEnabled, so it is checked separately.
    EXPECT_FALSE (dialog.GetGeneralPage()->GetButton (W::RefreshBtn)->isEnabled());

    engine.PauseOutgoingMessages (false);
    dialog.changeListenerCallback (&window);
    EXPECT_TRUE (ControlsEnabled (dialog));
    EXPECT_TRUE (dialog.GetGeneralPage()->GetButton (W::RefreshBtn)->isEnabled());
}

TEST_F (Dialog, APortThatConnectsDuringASequenceLeavesTheControlsWaiting)
{
    // Starting without an output port is what makes Refresh disabled before any sequence has
    // begun.
    engine.closeMidiOut();
    checkPortsLater();
    auto& dialog = Build();
    auto* refresh = dialog.GetGeneralPage()->GetButton (W::RefreshBtn);
    EXPECT_FALSE (refresh->isEnabled());

    dialog.HandleSequencerCode (PCC_REFRESH_PRESET_NAMES_BEGIN);
    ASSERT_TRUE (engine.openMidiOut (device.portName(), true));
    checkPortsLater();
    // The port is open now, but the sequence is still running. Both conditions must hold, so only
    // the end code below enables the buttons.
    dialog.UpdateMidiConnection();
    EXPECT_FALSE (refresh->isEnabled());
    EXPECT_FALSE (dialog.GetCachePage()->GetButton (PrefsCacheContent::cabNames)->isEnabled());

    dialog.HandleSequencerCode (PCC_REFRESH_PRESET_NAMES_END);
    EXPECT_TRUE (refresh->isEnabled());
    EXPECT_TRUE (dialog.GetCachePage()->GetButton (PrefsCacheContent::cabNames)->isEnabled());
}

TEST_F (Dialog, AClickInsideTheBoxKeepsItOpenOutsideCloseAndEscapeCloseIt)
{
    auto& dialog = Build();
    // The box covers x from 84 to 941 and y from 38 to 529, so (600, 80) is inside it and (20, 20)
    // is outside.
    dialog.mouseDown (PressAt (dialog, { 600, 80 }));
    EXPECT_TRUE (dialog.isVisible());
    dialog.mouseDown (PressAt (dialog, { 20, 20 }));
    EXPECT_FALSE (dialog.isVisible());

    // Each way of closing needs the dialog open again, or the check for a hidden dialog would hold
    // from the step before.
    dialog.DisplayPreferences();
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));

    dialog.DisplayPreferences();
    dialog.buttonClicked (dialog.GetCloseButton());
    EXPECT_FALSE (dialog.isVisible());
}

TEST_F (Dialog, EachPageIsDrawnInsideTheBox)
{
    auto& dialog = Build();
    const char* const names[] = { "general", "workspace", "refresh", "options" };
    // The names follow the row order of the complete skin, so the index serves both arrays.
    for (int page = 0; page < 4; ++page)
    {
        dialog.ShowCategory (page);
        const auto image = TestGui::PaintComponent (dialog, 1024, 646);
        TestGui::WriteScreenshot (image, juce::String ("preferences-") + names[page]);
        // The page's corner inside the box carries its first heading.
        EXPECT_GT (TestGui::LargestAlpha (image, { 260, 115, 200, 24 }), 0);
    }
}
