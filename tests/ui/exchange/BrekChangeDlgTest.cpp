// The exchange window's dialog from the embedded skin, against the local HTTPS server and the simulated
// device: searches, pages, the details pane and the item flows as the window drives them.

#include "ui/exchange/BrekChangeDlg.h"
#include "ui/exchange/BrekChangeWindow.h"
#include "ui/exchange/ExchangeWindowHost.h"
#include "ui/librarian/picker/PresetListContent.h"

#include "online/ExchangeFlowsFixture.h"
#include "online/TestHttpsServer.h"

#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinOnlineWidget;

    // `count` search results of one kind as the exchange sends them, numbered from `first`.
    juce::String results (const juce::String& kind, int total, int first, int count)
    {
        // An empty page still tells the whole total: with a count of 0 the loop adds nothing, and
        // the reply carries an empty list beside `total`.
        juce::Array<juce::var> list;
        for (int i = first; i < first + count; ++i)
        {
            auto* item = new juce::DynamicObject();
            // The texts are derived from `i`, so a test can tell from a label which item is shown.
            // Page 2 starts at i = 16 and its first row is "Preset 16".
            item->setProperty ("id", i);
            item->setProperty ("name", kind + " " + juce::String (i));
            item->setProperty ("author", "Author " + juce::String (i));
            // The remainder keeps the day to one digit from 1 to 9, which the written 0 completes:
            // item 8 gives 09, item 9 gives 01.
            item->setProperty ("date", "2026-12-0" + juce::String (1 + i % 9));
            item->setProperty ("downloads", 10 * i);
            item->setProperty ("genre", "Rock");
            item->setProperty ("artist", "Band " + juce::String (i));
            item->setProperty ("song", "Song " + juce::String (i));
            item->setProperty ("instrument", "Guitar");
            item->setProperty ("fw", "6.0");
            item->setProperty ("cabtype", "4x12");
            // Odd items are Veridyn cabs and even ones are not. The cab tab's test relies on it
            // when it expects "Veridyn: Y" for item 1.
            item->setProperty ("veridyn", i % 2);
            item->setProperty ("sonalign", true);
            item->setProperty ("live", false);
            item->setProperty ("description", "A " + kind.toLowerCase() + " shared on the exchange.");
            // The tests that serve a download name their routes after this, such as
            // /presets/preset1.syx for item 1, so a change here has to be made there too.
            item->setProperty ("filename", kind.toLowerCase() + juce::String (i) + ".syx");
            list.add (juce::var (item));
        }
        auto* reply = new juce::DynamicObject();
        // This stays 1 whatever the total, so the three pages that a test expects for 31 presets
        // cannot come from this field.
        reply->setProperty ("totalPages", 1);
        reply->setProperty ("totalResults", total);
        reply->setProperty ("results", list);
        return juce::JSON::toString (juce::var (reply), true);
    }

    juce::var when (const juce::String& part, const juce::var& route)
    {
        // A var shares its object, so the caller's route is changed as well and handed back for
        // chaining. The route must hold an object: getDynamicObject gives null for other values.
        route.getDynamicObject()->setProperty ("when", part);
        return route;
    }

    juce::var file (const juce::MemoryBlock& data)
    {
        auto* o = new juce::DynamicObject();
        // Group size 0 writes the bytes without spaces between them.
        o->setProperty ("hex", juce::String::toHexString (data.getData(), (int) data.getSize(), 0));
        o->setProperty ("type", "application/octet-stream");
        return juce::var (o);
    }

    struct BrekChangeDlgTest : ExchangeFlowsFixture
    {
        // Server and skin are made once and shared by the suite, while each test gets its own
        // dialog, client and settings. The server has to exist before a fixture is built, because
        // the `http` member asks it for its options.
        static void SetUpTestSuite()
        {
            server = std::make_unique<TestHttpsServer>();
            skin = std::make_unique<TestGui::ProgramSkin>();
        }

        // The image cache drops just those images that nobody else holds, so it is emptied after
        // the skin has gone.
        static void TearDownTestSuite()
        {
            server.reset();
            skin.reset();
            juce::ImageCache::releaseUnusedImages();
        }

        // EXPECT is used because gtest's fatal assertions return from the function, which a
        // constructor does not allow. The dialog gets the settings by pointer, so a test can still
        // change the address between construction and show().
        BrekChangeDlgTest()
        {
            EXPECT_TRUE (skin->loaded.wasOk()) << skin->loaded.getErrorMessage();
            settings.brekChangeBaseAddress = server->base();
            manager.getVersionInformation (version);
            dialog = std::make_unique<BrekChangeDlg> (services());
            // Picker requests are recorded instead of opening a picker. The flow then waits until
            // the test answers with HandlePickerResult.
            dialog->SetStandIns ([this] (const ExchangePickerRequest& r) { pickers.push_back (r); });
        }

        ~BrekChangeDlgTest() override { dialog.reset(); }

        // The pointers lead to the fixture's own members, so a window or host that a test builds
        // from them shares settings, sequencer, client and clock with `dialog`, and must not
        // outlive the fixture.
        BrekChangeDlg::Services services()
        {
            BrekChangeDlg::Services s;
            s.skin = &skin->engine;
            s.settings = &settings;
            s.sequencer = &manager;
            s.http = &http;
            s.clock = &clock;
            return s;
        }

        // The window's way of hearing the sequencer: the change message, while the dialog listens.
        void deliverChangeCode() override { manager.sendSynchronousChangeMessage(); }

        // Presets and cabs as the server answers their searches, page by page of 15.
        void serve (int presets, int cabs, std::initializer_list<std::pair<juce::String, juce::var>> more = {})
        {
            juce::Array<juce::var> search;
            // Four pages cover up to 60 results of a kind; a larger total would need more rounds
            // here.
            for (int page = 1; page <= 4; ++page)
            {
                // What is left for the page, held to 0..15: a total of 31 gives 15, 15, 1 and 0
                // rows, a total of 2 gives 2, 0, 0 and 0.
                const auto on = [page] (int total) { return juce::jlimit (0, 15, total - (page - 1) * 15); };
                // The condition repeats a stretch of the form body the dialog posts, in the same
                // order of fields, so that each page of each kind has its own reply. A change of
                // the query's fields or page size has to be followed here.
                search.add (
                    when ("searchType=preset&itemsPerPage=15&pageNumber=" + juce::String (page),
                          TestHttpsServer::route (results ("Preset", presets, (page - 1) * 15 + 1, on (presets)))));
                search.add (when ("searchType=cab&itemsPerPage=15&pageNumber=" + juce::String (page),
                                  TestHttpsServer::route (results ("Cab", cabs, (page - 1) * 15 + 1, on (cabs)))));
            }
            std::vector<std::pair<juce::String, juce::var>> entries {
                { ExchangeClient::searchPath, juce::var (search) },
                { ExchangeClient::downloadCountPath, TestHttpsServer::route ("{\"success\":true}") }
            };
            // Setting a property again replaces it, so an entry in `more` with one of the two
            // paths above takes the place of the default answer.
            entries.insert (entries.end(), more.begin(), more.end());
            auto* object = new juce::DynamicObject();
            for (const auto& [path, value] : entries)
                object->setProperty (path, value);
            server->setScenario (juce::var (object));
        }

        // The tests look at the requests and tables right after this without running a message
        // loop, so they count on the first searches being finished when it returns.
        void show() { dialog->ShowDlg (version, sysInfo, SimulatedXJ5::displayOffset); }

        juce::StringArray paths() const
        {
            juce::StringArray list;
            for (const auto& request : server->requests())
                list.add (request.method + " " + request.path);
            return list;
        }

        // What has to hold after a flow, however it ended: controls on, no flow running, the table
        // headers uncovered and the sequencer resynchronising. The checks are not fatal, so one
        // failure still lets the others report, and `what` names the case.
        void expectEnabledAndIdle (const char* what)
        {
            EXPECT_TRUE (dialog->AreControlsEnabled()) << what;
            EXPECT_FALSE (dialog->GetFlows()->IsAnyFlowRunning()) << what;
            EXPECT_FALSE (dialog->FindWidget (W::labelTableListBoxHeaderOverlay)->isVisible()) << what;
            EXPECT_TRUE (manager.UpdateFromResync()) << what; // the device is heard again
        }

        // The text counts through the whole result, not the page: row 0 of page 2 reads "16 of
        // 31". Without results it is "0 of 0".
        juce::String itemNumber() const { return dialog->GetDetails()->getSelectedItemIndex(); }

        static inline std::unique_ptr<TestHttpsServer> server;
        static inline std::unique_ptr<TestGui::ProgramSkin> skin;
        CurlHttpClient http { server->trustingOptions() };
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        const QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo { 1, SimulatedXJ5::factoryCabs, SimulatedXJ5::userCabs,
                                                         SimulatedXJ5::scratchCabs };
        std::unique_ptr<BrekChangeDlg> dialog;
        std::vector<ExchangePickerRequest> pickers;
        TestGui::RecordingMenuPresenter menus;
    };
} // namespace

TEST_F (BrekChangeDlgTest, TheFirstShowingSearchesCabsThenPresetsAndShowsTheFirstPresetsDetails)
{
    serve (31, 2);
    show();

    const auto requests = server->requests();
    // Fatal, because the next lines index both requests. The order is part of the check: the cab
    // search goes out first although the preset tab is the one shown.
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].body, "terms=&field=0&setup=0&product=10&searchType=cab&itemsPerPage=15&pageNumber=1");
    EXPECT_EQ (requests[1].body, "terms=&field=0&setup=0&product=5&searchType=preset&itemsPerPage=15&pageNumber=1");
    EXPECT_EQ (requests[1].contentType, "application/x-www-form-urlencoded");

    EXPECT_EQ (dialog->GetLabelText (W::labelTabNumPresets), "(31)");
    EXPECT_EQ (dialog->GetLabelText (W::labelTabNumCabs), "(2)");
    // The tab's number is the server's total, while the table holds one page of it: 31 against 15.
    EXPECT_EQ (dialog->GetTable (SEARCH_TYPE_PRESET)->getNumSearchResults(), 15);
    EXPECT_EQ (dialog->GetTable (SEARCH_TYPE_CAB)->getSelectedRow(), 0);
    EXPECT_EQ (itemNumber(), "1 of 31");
    EXPECT_EQ (dynamic_cast<juce::Label*> (dialog->GetDetails()->findWidget (W::labelName))->getText(), "Preset 1");
    EXPECT_EQ (dynamic_cast<juce::Label*> (dialog->GetDetails()->findWidget (W::labelArtist))->getText(),
               "Band/Artist/Player: Band 1");
    EXPECT_TRUE (dialog->GetPageBar()->isVisible());
    // 31 results at 15 a page make 15 + 15 + 1, so the division has to round up to 3.
    EXPECT_EQ (dialog->GetPageBar()->getPageCount(), 3);
    EXPECT_TRUE (dialog->GetStatusText().isEmpty()) << dialog->GetStatusText();

    TestGui::WriteScreenshot (TestGui::PaintComponent (*dialog, 1024, 646), "exchange-window-presets");

    // Shown again without a reset: the results stay, nothing is asked.
    dialog->HideDlg();
    show();
    EXPECT_EQ (server->requests().size(), 2u);
    EXPECT_EQ (dialog->GetLabelText (W::labelTabNumPresets), "(31)");
}

TEST_F (BrekChangeDlgTest, TheCabTabShowsItsOwnResultsDetailsAndScratchpadChoice)
{
    serve (31, 2);
    show();

    // The click handler is called directly with the overlay as its source, so no mouse event or
    // message loop is needed.
    dialog->handleTabOverlayClicked (dialog->FindWidget (W::labelTabOverlayCab));
    EXPECT_EQ (dialog->GetCurrentTab(), SEARCH_TAB_CABS);
    EXPECT_TRUE (dialog->GetTable (SEARCH_TYPE_CAB)->isVisible());
    EXPECT_FALSE (dialog->GetTable (SEARCH_TYPE_PRESET)->isVisible());
    EXPECT_TRUE (dialog->GetDetails()->findWidget (W::btnAuditionTo)->isVisible());
    EXPECT_FALSE (dialog->GetPageBar()->isVisible()); // two cabs fit on one page
    EXPECT_EQ (itemNumber(), "1 of 2");
    // For a cab the song label carries the Veridyn flag. Item 1 has 1 % 2 = 1, hence Y.
    EXPECT_EQ (dynamic_cast<juce::Label*> (dialog->GetDetails()->findWidget (W::labelSong))->getText(), "Veridyn: Y");

    // Menu choices count from 1 and scratchpads from 0, so choice 3 is index 2.
    dialog->GetDetails()->handleAuditionToChoice (3);
    EXPECT_EQ (dialog->GetDetails()->getScratchpadIndex(), 2);

    TestGui::WriteScreenshot (TestGui::PaintComponent (*dialog, 1024, 646), "exchange-window-cabs");

    // The overlay of the tab already shown switches nothing.
    dialog->handleTabOverlayClicked (dialog->FindWidget (W::labelTabOverlayCab));
    EXPECT_EQ (dialog->GetCurrentTab(), SEARCH_TAB_CABS);
}

TEST_F (BrekChangeDlgTest, WhileTheAddressIsNotSetTheWindowSaysItIsNotAvailableDisablesTheSearchAndSendsNothing)
{
    serve (31, 2);
    // Cleared after the dialog was built but before it is shown, which proves that the address is
    // looked at no earlier than the showing.
    settings.brekChangeBaseAddress = {};
    show();

    EXPECT_TRUE (server->requests().empty());
    EXPECT_EQ (dialog->GetStatusText(), "The exchange is not available in this build.");
    EXPECT_EQ (itemNumber(), "0 of 0");
    EXPECT_FALSE (dialog->AreControlsEnabled());
    for (const auto* name : { W::btnSearch, W::editSearchTerms, W::labelSearchText })
    {
        // The null check is fatal so that a widget missing from the skin fails by name instead of
        // crashing on the next line.
        ASSERT_NE (dialog->FindWidget (name), nullptr) << name;
        EXPECT_FALSE (dialog->FindWidget (name)->isEnabled()) << name;
    }

    // The call goes past the disabled button, so the handler itself has to refuse to search
    // without an address.
    dialog->handleSearch();
    EXPECT_TRUE (server->requests().empty());

    TestGui::WriteScreenshot (TestGui::PaintComponent (*dialog, 1024, 646), "exchange-window-no-address");
}

TEST_F (BrekChangeDlgTest, AFailedSearchSaysSoAndKeepsTheTabsResults)
{
    serve (31, 2);
    show();

    // Three ways a search can go wrong: an error status, a body that is no JSON, and a web page in
    // place of the reply. Each array holds a single string, used both as the route and as the
    // failure message.
    const juce::StringArray failures[] = {
        { "{\"status\":500,\"type\":\"text/html\",\"body\":\"<html>down</html>\"}" },
        { "{\"body\":\"not json\"}" },
        { "{\"type\":\"text/html\",\"body\":\"<html><body>maintenance</body></html>\"}" },
    };
    for (const auto& failure : failures)
    {
        // The new scenario answers just the search path, so the results still on show must be
        // those of the earlier, successful search.
        server->setScenario (
            TestHttpsServer::routes ({ { ExchangeClient::searchPath, juce::JSON::parse (failure[0]) } }));
        dialog->handleSearch();

        EXPECT_EQ (dialog->GetLabelText (W::labelTabNumPresets), "(31)") << failure[0];
        EXPECT_EQ (dialog->GetTable (SEARCH_TYPE_PRESET)->getNumSearchResults(), 15) << failure[0];
        EXPECT_TRUE (dialog->GetStatusText().startsWith ("The search failed.")) << dialog->GetStatusText();
    }

    // With the good replies back, the next search has to clear the failure text, not just leave it
    // standing.
    serve (31, 2);
    dialog->handleSearch();
    EXPECT_TRUE (dialog->GetStatusText().isEmpty());
}

TEST_F (BrekChangeDlgTest, TheNextAndPreviousButtonsCrossPages)
{
    serve (31, 2);
    show();
    auto* table = dialog->GetCurrentTable();

    table->selectRow (14);
    // Brought up to date by hand, as no message loop runs here to deliver a selection report.
    dialog->updateSelectedItemIndex();
    EXPECT_EQ (itemNumber(), "15 of 31");

    dialog->handleNextButton(); // page 2, row 0
    EXPECT_EQ (dialog->GetClient().GetQuery (SEARCH_TYPE_PRESET).pageNumber, 2);
    EXPECT_EQ (itemNumber(), "16 of 31");

    table->selectRow (14);
    dialog->handleNextButton(); // page 3: its only row is item 31
    EXPECT_EQ (dialog->GetClient().GetQuery (SEARCH_TYPE_PRESET).pageNumber, 3);
    EXPECT_EQ (table->getNumSearchResults(), 1);
    EXPECT_EQ (itemNumber(), "31 of 31");

    // Counted beforehand, so that the check sees whether the press on the last item asked the
    // server for anything.
    const auto asked = server->requests().size();
    dialog->handleNextButton(); // the last item: nothing
    EXPECT_EQ (server->requests().size(), asked);

    // Going back over a page edge selects the last row, not the first: page 2, row 14 is item 15 +
    // 14 + 1 = 30.
    dialog->handlePreviousButton(); // back to page 2, its last row
    EXPECT_EQ (dialog->GetClient().GetQuery (SEARCH_TYPE_PRESET).pageNumber, 2);
    EXPECT_EQ (table->getSelectedRow(), 14);
    EXPECT_EQ (itemNumber(), "30 of 31");
    // The page bar counts from 1 despite the word index, so it agrees with the query's pageNumber.
    EXPECT_EQ (dialog->GetPageBar()->getCurrentPageIndex(), 2);
}

TEST_F (BrekChangeDlgTest, SortingAndTheMenusChangeWhatBothTabsSearchFor)
{
    serve (31, 2);
    show();

    // The ID column of the preset table, descending.
    dialog->GetTable (SEARCH_TYPE_PRESET)->handleSortOrderChanged (1, false);
    // Lets messages that the sort change has posted run before the menus are used. A search they
    // start is why the requests below are picked from the end of the list.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    dialog->handleSearchFieldsDropdown();
    menus.Choose (3);
    EXPECT_EQ (dialog->GetLabelText (W::labelSearchFields), "Description");
    dialog->handleSearchSetupsDropdown();
    menus.Choose (2);
    EXPECT_EQ (dialog->GetLabelText (W::labelSearchSetups), "Direct/FRFR");
    dialog->handleSearchSetupsDropdown();
    menus.Choose (0); // dismissed: nothing changes
    EXPECT_EQ (dialog->GetSetupChoice(), 2);

    dialog->handleSearch();
    const auto requests = server->requests();
    ASSERT_GE (requests.size(), 2u);
    // The last two requests belong to the search just made, cabs before presets, whatever came
    // before them.
    const auto cab = requests[requests.size() - 2].body, preset = requests.back().body;
    // Menu items count from 1, with 0 for a dismissed menu, and the query counts from 0: item 3 is
    // sent as field=2, setup item 2 as setup=1. The sort chosen in the preset table reaches the
    // cab search too.
    EXPECT_TRUE (cab.contains ("field=2&setup=1&product=10&searchType=cab")) << cab;
    EXPECT_TRUE (cab.endsWith ("&sortBy=id&isSortedForwards=0")) << cab;
    EXPECT_TRUE (preset.endsWith ("searchType=preset&itemsPerPage=15&pageNumber=1&sortBy=id&isSortedForwards=0"))
        << preset;
}

TEST_F (BrekChangeDlgTest, APresetAuditionReachesTheEditBufferAndTheNewSearchDoesNotAuditionAgain)
{
    serve (31, 2, { { "/presets/preset1.syx", file (presetDump (5, "Exchange Lead")) } });
    show();
    // Switched on so that the last part means something: with it, the selection made by the new
    // search could start a second audition.
    dialog->GetDetails()->setAutoAudition (true);

    dialog->handleButtonAudition();
    // Checked before settle(), so the controls must be locked and the table headers covered as
    // soon as the flow starts, not at its first answer.
    EXPECT_FALSE (dialog->AreControlsEnabled());
    EXPECT_TRUE (dialog->FindWidget (W::labelTableListBoxHeaderOverlay)->isVisible());
    ASSERT_TRUE (settle());

    EXPECT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (5, "Exchange Lead"));
    // An audition may change the edit buffer but must not store a preset on the device.
    EXPECT_EQ (device.receivedCount (Op::savePatch), 0);
    const auto asked = paths();
    EXPECT_TRUE (asked.contains ("GET /presets/preset1.syx"));
    EXPECT_TRUE (asked.contains ("POST /brek-edit/dl-count.php"));
    EXPECT_EQ (asked[asked.size() - 1], "POST /brek-edit/search2.php"); // the new download count shown
    expectEnabledAndIdle ("preset audition");

    // The new search's selection report is swallowed once, so the item is not auditioned again.
    EXPECT_TRUE (dialog->IsSuppressingNextAudition());
    // Delivers the pending selection report, which uses up the suppression. The unchanged request
    // count afterwards shows that no second download followed.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (dialog->IsSuppressingNextAudition());
    EXPECT_EQ (server->requests().size(), asked.size());
}

TEST_F (BrekChangeDlgTest, ACabAuditionGoesThroughTheEasySetupIntoTheChosenScratchpad)
{
    serve (31, 2, { { "/cabs/cab1.syx", file (cabDump (130)) } });
    show();
    dialog->handleTabOverlayClicked (dialog->FindWidget (W::labelTabOverlayCab));
    dialog->GetDetails()->handleAuditionToChoice (3);

    dialog->handleButtonAudition();
    // The flow settles here without being finished: it waits for the user's answer in the easy
    // setup.
    ASSERT_TRUE (settle());
    auto& easySetup = *dialog->GetEasySetup();
    ASSERT_TRUE (easySetup.isVisible());
    EXPECT_EQ (easySetup.getParentComponent(), dialog.get());
    // The preset's Cab block is mono: its left channel is pointed at the first scratchpad.
    EXPECT_EQ (easySetup.GetRowButton (0)->GetLabelText(), " Scratchpad 1");
    EXPECT_FALSE (easySetup.GetRowButton (1)->isEnabled());

    easySetup.GetOkButton()->ExecuteButtonPress();
    // The button's press has to be delivered before settle(), or the flow might still look idle
    // and the checks would run too early.
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    ASSERT_TRUE (settle());

    EXPECT_FALSE (easySetup.isVisible());
    // Cab selections count the whole cab list, whose scratchpads follow the factory and user cabs.
    EXPECT_EQ (device.parameterValue (108, 0), manager.GetCabinetCount());
    // The upload goes to the third scratchpad, as chosen in the details pane. The 130 the dump was
    // made with is not its destination, so that slot has to stay empty.
    EXPECT_FALSE (device.uploadedCabinet (firstScratchpad + 2).empty());
    EXPECT_TRUE (device.uploadedCabinet (130).empty());
    expectEnabledAndIdle ("cab audition");
}

TEST_F (BrekChangeDlgTest, SavingToTheDeviceStoresTheItemInTheSlotChosenInThePicker)
{
    serve (31, 2,
           { { "/presets/preset1.syx", file (presetDump (9, "Shared Tone")) },
             { "/cabs/cab1.syx", file (cabDump (140)) } });
    show();

    dialog->handleButtonSaveToDevice();
    ASSERT_TRUE (settle());
    ASSERT_EQ (pickers.size(), 1u);
    EXPECT_EQ (pickers[0].title, "Choose Preset");
    // The first argument is 1 for a chosen slot and 2 for a cancel, the second is the slot. The
    // dump was made for preset 9, so finding its values at 20 shows that the picker decides the
    // place.
    dialog->HandlePickerResult (1, 20);
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.presetData (20), SimulatedXJ5::presetValues (9, "Shared Tone"));
    expectEnabledAndIdle ("preset save");

    dialog->handleTabOverlayClicked (dialog->FindWidget (W::labelTabOverlayCab));
    dialog->handleButtonSaveToDevice();
    ASSERT_TRUE (settle());
    ASSERT_EQ (pickers.size(), 2u);
    EXPECT_EQ (pickers[1].title, "Choose User Cab slot");
    dialog->HandlePickerResult (1, 7);
    ASSERT_TRUE (settle());
    EXPECT_FALSE (device.uploadedCabinet (7).empty());
    expectEnabledAndIdle ("cab save");

    // A cancelled picker ends with the controls enabled.
    dialog->handleButtonSaveToDevice();
    ASSERT_TRUE (settle());
    dialog->HandlePickerResult (2, 0);
    expectEnabledAndIdle ("cancelled picker");
}

TEST_F (BrekChangeDlgTest, TheWindowsOwnPickerChoosesTheSlotOfASaveAndItsCancelEndsTheFlow)
{
    serve (31, 2, { { "/presets/preset1.syx", file (presetDump (9, "Shared Tone")) } });
    dialog->SetStandIns ({}); // the window's own picker answers
    show();
    // The picker belongs to the dialog, so the test keeps a plain pointer and uses it for both
    // saves.
    auto* picker = dialog->GetPicker();
    ASSERT_NE (picker, nullptr);

    dialog->handleButtonSaveToDevice();
    ASSERT_TRUE (settle());
    ASSERT_TRUE (picker->isVisible());
    EXPECT_EQ (picker->GetOperation(), PRESETLIST_OPERATION_SAVE_TO);
    EXPECT_EQ (picker->GetItemCount(), 512);

    clock.advance (1000);
    // The cell is looked up by its value, the preset number, so the test does not depend on where
    // the list places it.
    auto* cell = picker->GetListControl()->GetCellByValue (20);
    ASSERT_NE (cell, nullptr);
    picker->HandlePresetSelection (cell, LISTCELL_ACTIVATE);
    TestGui::DispatchPendingMessages();
    ASSERT_TRUE (settle());
    EXPECT_FALSE (picker->isVisible());
    EXPECT_EQ (device.presetData (20), SimulatedXJ5::presetValues (9, "Shared Tone"));
    expectEnabledAndIdle ("preset save");

    dialog->handleButtonSaveToDevice();
    ASSERT_TRUE (settle());
    ASSERT_TRUE (picker->isVisible());
    // Escape has to be reported as handled, and the messages run next let the cancel end the flow.
    EXPECT_TRUE (picker->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    TestGui::DispatchPendingMessages();
    EXPECT_FALSE (picker->isVisible());
    expectEnabledAndIdle ("cancelled picker");
}

TEST_F (BrekChangeDlgTest, EveryFailedDownloadEndsEnabledWithNothingSent)
{
    const auto preset = presetDump (5, "Fine");
    auto cut = preset;
    // Half of a good dump begins correctly and breaks off, so checking just its start would not
    // catch it.
    cut.setSize (preset.getSize() / 2);
    const std::pair<const char*, juce::var> cases[] = {
        { "404 page", juce::var() }, // unknown path: the server's HTML 404
        { "truncated", file (cut) },
        { "empty", file ({}) },
        { "web page as 200", TestHttpsServer::route ("<html><body>hello</body></html>", "text/html") },
    };

    for (const auto& [what, route] : cases)
    {
        // A void route means the file is left out of the scenario, so the server does not know its
        // path.
        if (route.isVoid())
            serve (31, 2);
        else
            serve (31, 2, { { "/presets/preset1.syx", route } });
        // The first case alone shows the dialog. Later ones keep its results and selection, so
        // each audition asks for the same file with a new answer. serve() has to come first, as
        // showing starts the searches.
        if (! dialog->GetClient().HasSearched())
            show();

        // Uploads and alerts add up over the cases, so each is compared with its own starting
        // count: no more uploads and exactly one more alert.
        const auto heardBefore = uploadsHeard();
        const auto alertsBefore = prompt.shown.size();
        dialog->handleButtonAudition();
        ASSERT_TRUE (settle()) << what;

        EXPECT_EQ (uploadsHeard(), heardBefore) << what;
        EXPECT_EQ (prompt.shown.size(), alertsBefore + 1) << what;
        EXPECT_EQ (dialog->GetLabelText (W::labelTabNumPresets), "(31)") << what;
        expectEnabledAndIdle (what);
    }
}

TEST_F (BrekChangeDlgTest, TheSplitterStretchesTheTablesAndTheDetails)
{
    serve (31, 2);
    show();
    auto* splitter = dialog->GetSplitter();
    ASSERT_NE (splitter, nullptr);
    EXPECT_EQ (splitter->getY(), 470);

    const auto detailsBottom = dialog->GetDetails()->getBottom();
    splitter->SetPosition (0.5, true);
    // Gives the layout time to follow the splitter before the edges are measured.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (dialog->GetTable (SEARCH_TYPE_PRESET)->getBottom(), splitter->getY());
    // The cab table is hidden at this point but must follow as well, or it would have the old
    // height when its tab is opened.
    EXPECT_EQ (dialog->GetTable (SEARCH_TYPE_CAB)->getBottom(), splitter->getY());
    EXPECT_EQ (dialog->GetDetails()->getY(), splitter->getBottom());
    // The lower edge of the details stays put, so the space the tables gain or lose is taken from
    // or given to this pane.
    EXPECT_EQ (dialog->GetDetails()->getBottom(), detailsBottom);

    TestGui::WriteScreenshot (TestGui::PaintComponent (*dialog, 1024, 646), "exchange-window-split");
}

TEST_F (BrekChangeDlgTest, TheWindowKeepsItsPlaceWhenClosedAndALostConnectionResetsAndClosesIt)
{
    serve (31, 2);
    TestGui::TestWindow display (200, 100);
    BrekChangeWindow window (services());
    // Reported as connected first, so that the later false is a real loss of connection.
    window.UpdateMidiConnection (true);
    window.ShowWindow (version, sysInfo, SimulatedXJ5::displayOffset);
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getName(), "Brek-Change");
    EXPECT_EQ (server->requests().size(), 2u);

    window.setTopLeftPosition (120, 80);
    // Escape goes to the dialog inside, yet it has to close the window around it and store the
    // window's state in the settings.
    EXPECT_TRUE (window.GetDialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window.isVisible());
    EXPECT_TRUE (settings.brekChangeWindowState.isNotEmpty());

    window.ShowWindow (version, sysInfo, SimulatedXJ5::displayOffset);
    EXPECT_EQ (server->requests().size(), 2u); // shown again: no new search
    window.UpdateMidiConnection (false);
    EXPECT_FALSE (window.isVisible());

    window.UpdateMidiConnection (true);
    window.ShowWindow (version, sysInfo, SimulatedXJ5::displayOffset);
    // Two searches from the first showing and two more after the reset. Closing by Escape alone
    // had kept the results and the count at 2.
    EXPECT_EQ (server->requests().size(), 4u); // after the reset both tabs are searched afresh
    window.closeButtonPressed();
}

TEST_F (BrekChangeDlgTest, TheWindowFirstOpensCentredOnTheMainWindowThenWhereItWasLeft)
{
    serve (31, 2);
    TestGui::TestWindow mainWindow (1200, 960);
    ExchangeWindowHost host (services());
    mainWindow.addChildComponent (host);
    auto& window = host.GetWindow();

    host.ShowWindow (version, sysInfo, SimulatedXJ5::displayOffset);
    ASSERT_TRUE (window.isVisible());
    const auto offset = window.getScreenBounds().getCentre() - mainWindow.getScreenBounds().getCentre();
    // One pixel is allowed because halving an odd difference in size has to round.
    EXPECT_LE (std::abs (offset.x), 1) << window.getScreenBounds().toString();
    EXPECT_LE (std::abs (offset.y), 1) << window.getScreenBounds().toString();

    window.setTopLeftPosition (30, 40);
    // The move is made while the window is open, so the second showing must prefer that place to
    // centring again.
    host.CloseAsByButton();
    host.ShowWindow (version, sysInfo, SimulatedXJ5::displayOffset);
    EXPECT_EQ (window.getPosition(), juce::Point<int> (30, 40));
    host.CloseAsByButton();
}

TEST_F (BrekChangeDlgTest, TheWindowHoldsANativeWindowOnlyWhileShown)
{
    // A hidden native window would keep its repaint timer waking the program for nothing.
    serve (31, 2);
    TestGui::TestWindow display (200, 100);
    BrekChangeWindow window (services());
    // Building the window must not create a native one; that waits for the first showing.
    EXPECT_FALSE (window.isOnDesktop());

    window.ShowWindow (version, sysInfo, SimulatedXJ5::displayOffset);
    EXPECT_TRUE (window.isOnDesktop());
    window.setTopLeftPosition (140, 90);
    window.closeButtonPressed();
    EXPECT_FALSE (window.isOnDesktop());

    window.ShowWindow (version, sysInfo, SimulatedXJ5::displayOffset);
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    // The native window was given up on closing and made anew, so the position has to survive
    // outside it.
    EXPECT_EQ (window.getPosition(), juce::Point<int> (140, 90));
    window.closeButtonPressed();
}
