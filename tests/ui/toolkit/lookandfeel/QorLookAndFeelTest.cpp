/*
 * Builds a look-and-feel from a skin and checks the colours, fonts, menu bar records, dialog data
 * and title-bar buttons it then reports. The Chrome fixture adds the sections, loads the skin and
 * hands its engine to the look-and-feel, in that order, and one test uses a sparser skin to see
 * what absent attributes and sections leave behind. Later tests drive the look-and-feel through
 * live components: a document window's icon, the wait cursor raised by a prompt object, and a
 * popup menu whose closing must make the window below repaint.
 */
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"
#include "ChromeSkin.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/JuceUserPrompt.h"
#include "ui/toolkit/menus/BkmMenuBarMarker.h"

#include <gtest/gtest.h>

using namespace ChromeSkin;
namespace A = SkinChromeAttribute;

namespace
{
    // Three names and empty menus are enough, as the tests use the model for its identity: the
    // record lookup is given a pointer to it.
    struct MenuModel : juce::MenuBarModel
    {
        juce::StringArray getMenuBarNames() override { return { "File", "Edit", "Library" }; }
        juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    };

    // Differs from MenuModel in nothing but the added marker base, so a different record for it
    // can come only from its type.
    struct BankManagerMenuModel : MenuModel, BkmMenuBarMarker
    {
    };

    struct Chrome : ::testing::Test
    {
        // The default argument keeps the fixture default-constructible, which TEST_F needs.
        explicit Chrome (bool withHeaderTextColour = true)
        {
            // The sections go into the description before Load, and Initialize comes last because
            // it works from the loaded engine.
            AddChromeSections (skin, withHeaderTextColour);
            // EXPECT and not ASSERT: a failing ASSERT returns from the function with a value
            // expression that a constructor may not have.
            EXPECT_TRUE (skin.Load().wasOk());
            lookAndFeel.Initialize (&skin.Engine());
        }

        // Declared before the look-and-feel and so destroyed after it, which keeps the engine
        // pointer given to Initialize valid for as long as the look-and-feel lives.
        TestGui::TestSkin skin;
        QorLookAndFeel lookAndFeel;
    };
} // namespace

TEST_F (Chrome, SectionsSetTheFrameworkColoursOfTheirComponents)
{
    struct Case
    {
        const char* what;
        int colourId;
        juce::uint32 expected;
    } const cases[] = {
        { "popup background", juce::PopupMenu::backgroundColourId, panel },
        { "popup header (headerTextColour wins)", juce::PopupMenu::headerTextColourId, headerText },
        { "popup text", juce::PopupMenu::textColourId, text },
        { "popup highlight", juce::PopupMenu::highlightedBackgroundColourId, hover },
        { "popup highlighted text", juce::PopupMenu::highlightedTextColourId, accent },
        { "alert background", juce::AlertWindow::backgroundColourId, panel },
        { "alert text", juce::AlertWindow::textColourId, text },
        { "alert outline", juce::AlertWindow::outlineColourId, hairline },
        { "tooltip background", juce::TooltipWindow::backgroundColourId, face },
        { "tooltip outline", juce::TooltipWindow::outlineColourId, hairline },
        { "tooltip text", juce::TooltipWindow::textColourId, text },
        { "scroll bar background", juce::ScrollBar::backgroundColourId, panel },
        { "scroll bar thumb", juce::ScrollBar::thumbColourId, hover },
        { "scroll bar track", juce::ScrollBar::trackColourId, face },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // getARGB packs alpha with the three colours, so a right colour with the wrong opacity
        // fails too.
        EXPECT_EQ (lookAndFeel.findColour (c.colourId).getARGB(), c.expected);
    }
    EXPECT_EQ (lookAndFeel.GetPopupMenuBorderColour(), hairline);
}

TEST_F (Chrome, SectionsFillTheRecordsOfMenuBarsTitleBarFontsAndTheMessageBox)
{
    const auto& main = lookAndFeel.GetMainMenuBar();
    EXPECT_EQ (main.textColour, secondary);
    EXPECT_EQ (main.textColourSelected, accent);
    EXPECT_EQ (main.fillColour, face);
    EXPECT_EQ (main.fontHeight, 13.0f);
    // ASSERT, because the next check dereferences the optional font.
    ASSERT_TRUE (main.font.has_value());
    // Equal typeface pointers mean that both fonts share one typeface object, which says more than
    // an equal name would.
    EXPECT_EQ (main.font->getTypefacePtr(), skin.Font (SkinAsset::sansFont, 13.0f).getTypefacePtr());
    // Packing the four fields into a rectangle checks x 4, y 30, width 300 and height 22 in one
    // comparison.
    EXPECT_EQ (juce::Rectangle<int> (main.x, main.y, main.width, main.height), juce::Rectangle<int> (4, 30, 300, 22));

    EXPECT_EQ (lookAndFeel.GetTitlebarHeight(), 24);
    EXPECT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 12.0f);
    EXPECT_EQ (lookAndFeel.getAlertWindowFont().getHeight(), 18.0f);
    EXPECT_EQ (lookAndFeel.getAlertWindowMessageFont().getHeight(), 12.0f);
    EXPECT_TRUE (lookAndFeel.GetTooltipFont().has_value());

    const auto& d = lookAndFeel.genericDlgData;
    EXPECT_TRUE (d.present);
    // An image's bounds start at 0, 0, so this checks its size, and a missing picture fails as
    // well because a null image has empty bounds.
    EXPECT_EQ (d.stopIcon.getBounds(), juce::Rectangle<int> (0, 0, 53, 53));
    EXPECT_FALSE (d.warningIcon.isValid()); // not given: none, not the placeholder
    EXPECT_EQ (d.logoBounds, juce::Rectangle<int> (0, 0, 250, 71));
    EXPECT_EQ (d.backgroundColour, panel);
    EXPECT_EQ (d.imageYOffset, 10);
    EXPECT_EQ (d.textFontSize, 14.0f);
    EXPECT_EQ (d.textColour, text);
    EXPECT_EQ (d.buttonBounds, juce::Rectangle<int> (0, 0, 24, 24));
    EXPECT_TRUE (d.buttonDownImage.isValid());
    EXPECT_EQ (d.buttonLabelFontSize, 16.0f);
    // The rectangle keeps its offset of -2 with a width and height of zero, so it must not be
    // clamped or replaced for being empty.
    EXPECT_EQ (d.buttonLabelRect, juce::Rectangle<int> (0, -2, 0, 0));
    EXPECT_EQ (d.buttonLabelJustification, 36);
    EXPECT_EQ (d.buttonLabelNormal, secondary);
    EXPECT_EQ (d.buttonLabelOver, text);
    EXPECT_EQ (d.buttonLabelDown, accent);
    EXPECT_EQ (d.buttonLabelActive, accent);
}

TEST (QorLookAndFeel, APopupSectionWithoutHeaderTextColourLeavesHeadersTransparent)
{
    TestGui::TestSkin skin;
    // Two attributes only: the header font colour, which must not stand in for the header text
    // colour, and the text colour, which shows that the section was read.
    Add (skin.Description(), SkinSection::PopupMenuSkin,
         { { A::fontHeaderColor, Hex (secondary) }, { SkinWidgetAttribute::fontColor, Hex (text) } });
    ASSERT_TRUE (skin.Load().wasOk());

    QorLookAndFeel lookAndFeel;
    // An untouched framework look-and-feel serves as the reference, so the framework's default
    // colours need not be written out here.
    const juce::LookAndFeel_V3 framework;
    lookAndFeel.Initialize (&skin.Engine());

    // Fully transparent although fontHeaderColor was given: that attribute does not feed this
    // colour.
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::headerTextColourId).getARGB(), 0u);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::textColourId).getARGB(), text);
    // An attribute missing from a present section is transparent; a missing section keeps the framework's.
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0u);
    EXPECT_EQ (lookAndFeel.findColour (juce::AlertWindow::backgroundColourId),
               framework.findColour (juce::AlertWindow::backgroundColourId));
    EXPECT_FALSE (lookAndFeel.genericDlgData.present);
    // 26 is the height that stands without a title bar section; the skin of the Chrome fixture
    // gives 24.
    EXPECT_EQ (lookAndFeel.GetTitlebarHeight(), 26);
    EXPECT_EQ (lookAndFeel.GetMenuBarRecord (nullptr).textColour, 0xFF909090u);
}

TEST (QorLookAndFeel, ShortcutTextsShowTheKeyAloneOnlyBehindTheMarker)
{
    // With the marker, all text up to and including its opening quote goes, and so does the
    // closing quote: "ctrl + shortcut: 'a'" becomes "a", losing the modifier too. Text without the
    // marker passes unchanged, and a marker with no key behind it gives an empty text.
    struct Case
    {
        const char* shortcut;
        const char* shown;
    } const cases[] = {
        { "shortcut: 'S'", "S" },   { "shortcut: '/'", "/" }, { "ctrl + shortcut: 'a'", "a" },
        { "Ctrl + S", "Ctrl + S" }, { "F5", "F5" },           { "", "" },
        { "shortcut: '", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shortcut);
        EXPECT_EQ (TrimShortcutText (c.shortcut), c.shown);
    }
}

TEST_F (Chrome, TheBankManagersMenuBarIsKnownByItsMarker)
{
    MenuModel plain;
    BankManagerMenuModel bankManager;

    // Addresses are compared, not contents: an unmarked model and a null one must both get the
    // main record itself, and the marked one a different object.
    EXPECT_EQ (&lookAndFeel.GetMenuBarRecord (&plain), &lookAndFeel.GetMainMenuBar());
    EXPECT_EQ (&lookAndFeel.GetMenuBarRecord (nullptr), &lookAndFeel.GetMainMenuBar());
    const auto& bkm = lookAndFeel.GetMenuBarRecord (&bankManager);
    EXPECT_NE (&bkm, &lookAndFeel.GetMainMenuBar());
    EXPECT_EQ (bkm.textColour, bkmText);
    EXPECT_EQ (bkm.textColourSelected, bkmSelected);
    EXPECT_EQ (bkm.fillColour, bkmFill);

    // The font query receives the component, so the choice of record has to go through the bar's
    // model. The marked model gives 12 high bold, where the main record holds 13.
    juce::MenuBarComponent bar (&bankManager);
    EXPECT_EQ (lookAndFeel.getMenuBarFont (bar, 0, "File").getHeight(), 12.0f);
    EXPECT_EQ (lookAndFeel.getMenuBarFont (bar, 0, "File").getTypefacePtr(),
               skin.Font (SkinAsset::sansBoldFont, 12.0f).getTypefacePtr());
}

TEST_F (Chrome, TheConnectionStateSetsTheIconAndShowsEitherPauseOrSettings)
{
    auto* pause = lookAndFeel.GetPauseButton();
    auto* settings = lookAndFeel.GetSettingsButton();
    ASSERT_NE (pause, nullptr);
    ASSERT_NE (settings, nullptr);
    ASSERT_NE (lookAndFeel.GetNetbookButton(), nullptr);
    EXPECT_EQ (lookAndFeel.GetNetbookButtonX(), -96);
    EXPECT_FALSE (pause->getClickingTogglesState());
    EXPECT_EQ (pause->findColour (juce::DrawableButton::backgroundOnColourId), juce::Colours::transparentBlack);

    // A null window is accepted, but it leaves the state disconnected even though true is passed.
    lookAndFeel.SetDocumentWindowIcon (nullptr, true);
    EXPECT_FALSE (lookAndFeel.IsConnected());

    // The last argument keeps the window off the desktop. The checks below need no window on
    // screen, because isVisible reports the button's own flag.
    juce::DocumentWindow window ("XJ5-Edit", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    struct Case
    {
        bool connected;
        bool pauseShown;
        // The rows run connected, disconnected, connected, so the change is seen in both
        // directions and the buttons must swap back again.
        bool settingsShown;
    } const cases[] = { { true, true, false }, { false, false, true }, { true, true, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.connected ? "connected" : "disconnected");
        lookAndFeel.SetDocumentWindowIcon (&window, c.connected);
        EXPECT_EQ (lookAndFeel.IsConnected(), c.connected);
        EXPECT_EQ (pause->isVisible(), c.pauseShown);
        EXPECT_EQ (pause->isEnabled(), c.pauseShown);
        EXPECT_EQ (settings->isVisible(), c.settingsShown);
        EXPECT_EQ (settings->isEnabled(), c.settingsShown);
    }
}

TEST_F (Chrome, TheWaitCursorCoversEveryComponentWhileTheFlagIsSet)
{
    TestGui::TestWindow window (120, 60);
    // Declared after its parent window and so destroyed first, leaving the parent while that still
    // exists.
    juce::Component child;
    // A cursor of its own lets the test tell the override from the child's normal cursor, and see
    // that one return afterwards.
    child.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    child.setBounds (10, 10, 50, 30);
    window.addAndMakeVisible (child);

    // The prompt object is given no look-and-feel, so this one is made the default before the flag
    // is set.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    JuceUserPrompt prompt;

    prompt.SetWaitCursor (true);
    EXPECT_TRUE (lookAndFeel.IsGlobalHourGlassCursor());
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (child) == juce::MouseCursor::WaitCursor);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (window) == juce::MouseCursor::WaitCursor);

    prompt.SetWaitCursor (false);
    EXPECT_FALSE (lookAndFeel.IsGlobalHourGlassCursor());
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (child) == juce::MouseCursor::PointingHandCursor);

    // Null puts the framework's own default back while the look-and-feel, a fixture member, is
    // still alive, so later tests do not run with it.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

namespace
{
    // The areas of the repaint requests that reach the window it is set on; the window system's own
    // exposures, which other programs' windows on the shared display cause, do not come here.
    struct RepaintRequests : juce::CachedComponentImage
    {
        explicit RepaintRequests (juce::Component& owner) : window (owner) {}
        void paint (juce::Graphics&) override {}
        // A request for the whole window is recorded as its local bounds, so both kinds of request
        // end in one list. Returning true lets the framework carry on with the normal repaint;
        // false would stop it here.
        bool invalidateAll() override
        {
            asked.add (window.getLocalBounds());
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            asked.add (area);
            return true;
        }
        void releaseResources() override {}

        juce::Component& window;
        // Holds the union of the requests, so several smaller areas that together cover a
        // rectangle satisfy containsRectangle as well as one large area does.
        juce::RectangleList<int> asked;
    };

    // Takes the first visible desktop component other than the given window for the menu, and
    // gives null when there is none. This holds only while the test has no further top-level
    // window showing.
    juce::Component* MenuWindowOver (juce::Component& window)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* other = desktop.getComponent (i); other != &window && other->isVisible())
                return other;
        return nullptr;
    }
} // namespace

TEST_F (Chrome, AMenuClosedByAChoiceHasTheWindowBelowRepaintWhatItCovered)
{
    TestGui::TestWindow window (400, 300);
    auto* requests = new RepaintRequests (window);
    // The window takes ownership of the recorder. The raw pointer is good only until the image is
    // replaced or the window goes.
    window.setCachedComponentImage (requests);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    menu.addItem (1, "Refresh Preset");
    menu.addItem (2, "Revert Preset");
    // Starts at -1 because the framework reports 0 for a menu dismissed without a choice, so
    // neither case can pass for item 1.
    int chosen = -1;
    const auto at = window.getScreenBounds().getTopLeft() + juce::Point<int> (40, 30);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 1, 1 }),
                        [&chosen] (int result) { chosen = result; });
    // showMenuAsync returns at once, and the menu's window appears only as messages are
    // dispatched.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return MenuWindowOver (window) != nullptr; }, 20000));
    auto* menuWindow = MenuWindowOver (window);
    // A null source means screen coordinates. The area is moved into the window's own coordinates
    // and clipped to it, since whatever the menu covers beyond the window is not the window's to
    // repaint.
    const auto covered =
        window.getLocalArea (nullptr, menuWindow->getScreenBounds()).getIntersection (window.getLocalBounds());
    ASSERT_FALSE (covered.isEmpty());
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    // Requests made by showing the window and opening the menu are dispatched first and then
    // dropped, so what is recorded from here on comes from the choice and the closing.
    requests->asked.clear();

    // The first item chosen from the keyboard, as a click on it ends the menu too.
    EXPECT_TRUE (menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // Waits for both the callback and the disappearance of the menu's window, as the two need not
    // happen in the same message.
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return chosen == 1 && MenuWindowOver (window) == nullptr; }, 20000));
    EXPECT_TRUE (requests->asked.containsRectangle (covered))
        << covered.toString() << " not in " << requests->asked.getBounds().toString();

    // Deletes the recorder while the window it refers to still exists; the requests pointer is
    // dead from here on.
    window.setCachedComponentImage (nullptr);
}
