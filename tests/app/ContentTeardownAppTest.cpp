// The running program shut down with a dialog open over another view: the views go without reaching into one
// already gone (the suite runs under AddressSanitizer, which stops the run at such a reach).

#include "RunningApplication.h"

#include "app/Xj5ContentComponent.h"
#include "support/gui/MessagePump.h"
#include "support/gui/SyntheticInput.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/librarian/bankmanager/BankManagerListContent.h"
#include "ui/librarian/browser/BrowserListComponent.h"
#include "ui/librarian/dialogs/SavePresetBundleDlg.h"
#include "ui/toolkit/widgets/dropdowns/DropDownLargeList.h"

#include <gtest/gtest.h>

using namespace AppTest;

// File-local names of their own: the unity batches join this file with others that use the same ones.
namespace
{
    namespace Teardown
    {
        constexpr int commandSavePreset = 1118, commandManagePresets = 1302, commandManageCabs = 1303;

        ::testing::AssertionResult Holds (const std::function<bool()>& condition, const char* what)
        {
            if (! TestGui::RunMessageLoopUntil (condition, RunningApplication::connectionPatienceMs))
                return ::testing::AssertionFailure() << what;
            return ::testing::AssertionSuccess();
        }

        bool SequencerIdle()
        {
            return ! PresetManager::getInstance()->HasPendingWork();
        }

        // A bundle imported, "Save Preset" opens the bundle dialog, and its preset row opens the save-to picker.
        ::testing::AssertionResult OpenBundleDialogsPicker (RunningApplication& run)
        {
            auto* content = run.window().GetContentComponent();
            auto* dialog = dynamic_cast<SavePresetBundleDlg*> (content->GetBundleSave());
            auto* sequencer = PresetManager::getInstance();
            auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (261, "BUNDLE"));
            auto cab = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
            if (dialog == nullptr || ! sequencer->PresetBundle_Import (2, 5, 0b0001, { &preset, &cab }))
                return ::testing::AssertionFailure() << "no bundle import";
            if (auto idle = Holds (SequencerIdle, "the import never ended"); ! idle)
                return idle;

            run.window().ExecuteCommand (commandSavePreset);
            if (auto shown = Holds ([&] { return dialog->isVisible(); }, "the bundle dialog never showed"); ! shown)
                return shown;
            TestGui::Click (*dialog->GetRowButton (SavePresetBundleDlg::PICKER_PRESET));
            return Holds ([&] { return content->GetPresetPicker()->isVisible(); }, "the picker never showed");
        }

        // The cab's page, and the first of its long drop-down lists opened in the picker by a click on its field.
        ::testing::AssertionResult OpenEffectPageListInThePicker (RunningApplication& run)
        {
            auto* content = run.window().GetContentComponent();
            auto& editor = *dynamic_cast<EffectEditorContent*> (content->GetEffectEditor());
            constexpr juce::uint16 cab = 108;
            dynamic_cast<GridUnitContent*> (content->GetGridEditor())->SelectEffect (cab);
            if (auto shown =
                    Holds ([&] { return editor.GetShownEffect() == cab && editor.IsPageShown() && SequencerIdle(); },
                           "the cab's page never showed");
                ! shown)
                return shown;

            DropDownLargeList* list = nullptr;
            std::function<void (juce::Component&)> find = [&] (juce::Component& parent)
            {
                for (auto* child : parent.getChildren())
                {
                    auto* candidate = dynamic_cast<DropDownLargeList*> (child);
                    if (list == nullptr && candidate != nullptr && candidate->isShowing()
                        && candidate->GetDropdownMenuCount() >= DropDownLargeList::pickerItemCount)
                        list = candidate;
                    find (*child);
                }
            };
            find (editor);
            if (list == nullptr)
                return ::testing::AssertionFailure() << "the cab's page has no long list";
            TestGui::Click (*list, list->GetFieldRectangle().getCentre());
            return Holds ([&] { return list->IsPickerOpen() && content->GetPresetPicker()->isVisible(); },
                          "the picker never showed");
        }

        BankManagerListContent& BankManager (RunningApplication& run)
        {
            return *dynamic_cast<BankManagerListContent*> (run.window().GetContentComponent()->GetBankManager());
        }

        ::testing::AssertionResult OpenBankManager (RunningApplication& run, int command)
        {
            auto& bankManager = BankManager (run);
            run.window().ExecuteCommand ((juce::uint32) command);
            return Holds ([&]
                          { return bankManager.isVisible() && ! bankManager.GetEngine().IsBusy() && SequencerIdle(); },
                          "Brek-Manage never came up");
        }

        // Brek-Manage's browser pane asks for a folder to be scanned: the scan dialog shows.
        ::testing::AssertionResult OpenBankManagersScanDialog (RunningApplication& run)
        {
            if (auto open = OpenBankManager (run, commandManagePresets); ! open)
                return open;
            auto* scanDialog = run.window().GetContentComponent()->GetFolderScan();
            auto* browser = BankManager (run).GetBrowser();
            if (browser == nullptr || ! browser->ShowChooserDlg ({ run.folder.get().getFullPathName() }, false))
                return ::testing::AssertionFailure() << "no scan dialog";
            return Holds ([&] { return scanDialog->isVisible(); }, "the scan dialog never showed");
        }

        // Brek-Manage for cabs opens its Easy Setup dialog.
        ::testing::AssertionResult OpenBankManagersEasySetup (RunningApplication& run)
        {
            if (auto open = OpenBankManager (run, commandManageCabs); ! open)
                return open;
            auto* easySetup = run.window().GetContentComponent()->GetCabEasySetup();
            BankManager (run).Browser_ShowEasySetupDlg();
            return Holds ([&] { return easySetup->isVisible(); }, "Easy Setup never showed");
        }

        struct OpenAtShutdown
        {
            const char* name;
            ::testing::AssertionResult (*open) (RunningApplication&);
        };

        const OpenAtShutdown openAtShutdown[] = {
            { "TheBundleDialogsSaveToPicker", &OpenBundleDialogsPicker },
            { "AnEffectPagesListInThePicker", &OpenEffectPageListInThePicker },
            { "BrekManagesScanDialog", &OpenBankManagersScanDialog },
            { "BrekManagesEasySetup", &OpenBankManagersEasySetup },
        };
    } // namespace Teardown
} // namespace

using Teardown::OpenAtShutdown;

// The program is shut down from there, as a test that ends early or the system's end of session does.
struct ContentTeardownApp : ::testing::TestWithParam<OpenAtShutdown>
{
};

TEST_P (ContentTeardownApp, TheProgramShutDownWithADialogOpenEndsCleanly)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    // Brek-Manage opens without its question before reading the device, as once the user ticked it off: the
    // shutdown is what is tried here, not the question.
    RunningApplication run ([] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld&)
                            { settings.promptManagerLoad = false; });
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    ASSERT_TRUE (GetParam().open (run));

    run.Stop();
}

INSTANTIATE_TEST_SUITE_P (OpenAtShutdown,
                          ContentTeardownApp,
                          ::testing::ValuesIn (Teardown::openAtShutdown),
                          [] (const auto& param) { return std::string (param.param.name); });
