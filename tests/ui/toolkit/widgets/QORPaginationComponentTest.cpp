/*
 * Checks a page bar first through its static label and enable-state functions and then as a live
 * component clicked in a window. The fixture writes a widget into a test skin, loads the skin,
 * builds the bar from that element and attaches a recorder to it. Tests set a result count and
 * page size, change the page directly or by a click, and read back labels, enabled flags, the
 * selected button and the layout. Change messages arrive through the message queue, so posts are
 * read with Take(), which pumps the queue first.
 */
#include "ui/toolkit/widgets/QORPaginationComponent.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    namespace CA = SkinControlAttribute;
    namespace WA = SkinWidgetAttribute;
    namespace W = SkinChromeWidget;
    using Bar = QORPaginationComponent;
    using Labels = std::array<int, 5>;

    // A page bar as our skin lays it out, in the bar's own coordinates: the numbers between dividers.
    juce::XmlElement* AddPaginationWidget (TestGui::TestSkin& skin)
    {
        // The parent element owns the new child, so the pointer returned at the end is valid only
        // as long as the skin's description.
        auto* element = skin.Description().createNewChildElement (SkinElement::PaginationWidget);
        element->setAttribute (WA::bounds, "40,6,300,30");
        element->setAttribute (SkinChromeAttribute::pixelBufferBtnBounds, 7);
        element->setAttribute (SkinChromeAttribute::pixelBufferDivider, -3);
        element->setAttribute (SkinChromeAttribute::pixelBufferBtnNext, 7);
        element->setAttribute (SkinChromeAttribute::pixelBufferBtnLast, 9);

        auto button = [&] (const juce::String& name, const juce::String& text, int x, int width)
        {
            auto* widget = element->createNewChildElement (SkinElement::Widget);
            widget->setAttribute (SkinAttribute::name, name);
            widget->setAttribute (CA::positionX, x);
            widget->setAttribute (CA::positionY, 4);
            widget->setAttribute (SkinAttribute::width, width);
            widget->setAttribute (SkinAttribute::height, 22);
            widget->setAttribute (CA::labelText, text);
            widget->setAttribute (CA::labelFont, SkinAsset::sansFont);
            widget->setAttribute (WA::labelFontSecondary, SkinAsset::sansBoldFont);
            widget->setAttribute (CA::labelFontSize, 12);
            widget->setAttribute (CA::buttonCornerSize, 3);
            widget->setAttribute (CA::borderThickness, 1);
            widget->setAttribute (CA::borderNormalColor, "FF3C414A");
            widget->setAttribute (CA::fillNormalColor1, "FF2F333A");
            widget->setAttribute (CA::fillDownColor1, "FF22252A");
            widget->setAttribute (CA::labelNormalColor, "FFE6E8EB");
            widget->setAttribute (CA::labelDownColor, "FFF2A93B");
            widget->setAttribute (CA::useAlpha, "1");
            widget->setAttribute (CA::alphaEnabled, "1.0");
            widget->setAttribute (CA::alphaDisabled, "0.4");
        };
        // Dividers are numbered from 1: divider 1 stands before the first number and divider i + 1
        // follows number i.
        auto divider = [&] (int number, int x)
        {
            auto* widget = element->createNewChildElement (SkinElement::Widget);
            widget->setAttribute (SkinAttribute::name, W::dividerPrefix + juce::String (number));
            widget->setAttribute (WA::font, SkinAsset::sansFont);
            widget->setAttribute (WA::fontSize, 12);
            widget->setAttribute (WA::fontColor, "FF5C626B");
            widget->setAttribute (CA::positionX, x);
            widget->setAttribute (CA::positionY, 4);
            widget->setAttribute (SkinAttribute::width, 12);
            widget->setAttribute (SkinAttribute::height, 22);
            widget->setAttribute (WA::textJustify, 36);
            widget->setAttribute (WA::text, "|");
        };

        button (W::btnFirst, "First", 0, 40);
        button (W::btnPrev, "Prev", 44, 38);
        divider (1, 84);
        // Numbers start at 96, 116, 136, 156 and 176, each 16 wide. Dividers 2 to 6 are left at x
        // 0, as are Next and Last below, so their final places must come from the bar's own
        // layout. The growth test depends on that: an unmoved divider would end at 12, left of
        // every number.
        for (int i = 1; i <= 5; ++i)
        {
            button (W::pageButtonPrefix + juce::String (i), juce::String (i), 96 + (i - 1) * 20, 16);
            divider (i + 1, 0);
        }
        button (W::btnNext, "Next", 0, 38);
        button (W::btnLast, "Last", 0, 38);
        // A child that is neither a button nor a divider; the bar has to build with it among its
        // children.
        element->createNewChildElement (SkinElement::Widget)->setAttribute (SkinAttribute::name, "searchHeader");
        return element;
    }

    // Logs the change code and page once per delivered message. It registers in the constructor
    // and unregisters in the destructor, so the bar must outlive it.
    struct PageRecorder : juce::ChangeListener
    {
        explicit PageRecorder (Bar& b) : bar (b) { bar.addChangeListener (this); }
        ~PageRecorder() override { bar.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            // GetChangeCode returns the code and fills in the page by reference. Both are read
            // when the message is delivered, so several changes made before the queue is pumped
            // would show only the state at delivery.
            int page = 0;
            const int code = bar.GetChangeCode (page);
            posts.push_back ({ code, page });
        }

        // Delivers what is pending, then hands over the log and leaves it empty, so each call
        // reports only the posts since the one before.
        std::vector<std::pair<int, int>> Take()
        {
            TestGui::DispatchPendingMessages();
            return std::exchange (posts, {});
        }

        Bar& bar;
        std::vector<std::pair<int, int>> posts;
    };

    // Builds a fresh skin, bar and recorder for each test, with the bar visible inside a 360 by 40
    // window.
    struct PageBar : ::testing::Test
    {
        PageBar()
        {
            // The element goes into the description before the skin is loaded, and the bar then
            // gets both the loaded engine and that same element, so these steps keep their order.
            // A constructor cannot use ASSERT_TRUE, so a failed load is reported but does not stop
            // here.
            element = AddPaginationWidget (skin);
            EXPECT_TRUE (skin.Load().wasOk());
            bar = std::make_unique<Bar> (&skin.Engine(), element);
            recorder = std::make_unique<PageRecorder> (*bar);
            window.addAndMakeVisible (*bar);
        }

        // The recorder unregisters itself from the bar, so it has to go while the bar still
        // exists.
        ~PageBar() override { recorder.reset(); }

        // The result is dereferenced unchecked, so the name must be one the skin above defines.
        // The press test, by contrast, calls GetButton directly because its names may have no
        // match.
        QORPaintedButton& Button (const juce::String& name) { return *bar->GetButton (name); }
        QORPaintedButton& Number (int i) { return Button (W::pageButtonPrefix + juce::String (i)); }

        // Reads the five labels from left to right as numbers; a label that does not start with a
        // number would read as 0.
        Labels Shown()
        {
            Labels shown {};
            for (int i = 1; i <= 5; ++i)
                shown[(size_t) i - 1] = Number (i).GetLabelText().getIntValue();
            return shown;
        }

        // Which of First, Prev, Next and Last are enabled, as "1100".
        juce::String Ends()
        {
            juce::String ends;
            for (auto* name : { W::btnFirst, W::btnPrev, W::btnNext, W::btnLast })
                ends << (Button (name).isEnabled() ? "1" : "0");
            return ends;
        }

        // One digit per button position, not per page: "11100" means the first three buttons are
        // enabled, whatever numbers they show.
        juce::String PagesEnabled()
        {
            juce::String pages;
            for (int i = 1; i <= 5; ++i)
                pages << (Number (i).isEnabled() ? "1" : "0");
            return pages;
        }

        // Members are destroyed in reverse order, so the bar goes before the window that holds it
        // and before the skin whose engine and element it was given.
        TestGui::TestSkin skin;
        juce::XmlElement* element = nullptr;
        TestGui::TestWindow window { 360, 40 };
        std::unique_ptr<Bar> bar;
        std::unique_ptr<PageRecorder> recorder;
    };
} // namespace

// Each result is five labels plus the zero-based position of the current page among them. For page
// 20 of 40 the labels start at 20 - 2 = 18 and the position is 2. For page 39 they can start no
// later than 40 - 4 = 36, so the position moves to 3. With fewer than five pages the labels still
// run from 1 to 5.
TEST (QORPaginationComponent, TheLabelTableCentresTheCurrentPageExceptAtTheEnds)
{
    struct Case
    {
        int pageCount, page;
        // Empty when the page lies outside 1 to pageCount, as with 0 or 41 of 40. Page 1 of 0 is
        // the exception and still gets labels.
        std::optional<Bar::PAGE_LABELS> expected;
    } const cases[] = {
        { 3, 1, Bar::PAGE_LABELS { { 1, 2, 3, 4, 5 }, 0 } },
        { 3, 3, Bar::PAGE_LABELS { { 1, 2, 3, 4, 5 }, 2 } },
        { 0, 1, Bar::PAGE_LABELS { { 1, 2, 3, 4, 5 }, 0 } }, // before the first result
        { 40, 1, Bar::PAGE_LABELS { { 1, 2, 3, 4, 5 }, 0 } },
        { 40, 2, Bar::PAGE_LABELS { { 1, 2, 3, 4, 5 }, 1 } },
        { 40, 3, Bar::PAGE_LABELS { { 1, 2, 3, 4, 5 }, 2 } },
        { 40, 20, Bar::PAGE_LABELS { { 18, 19, 20, 21, 22 }, 2 } },
        { 40, 38, Bar::PAGE_LABELS { { 36, 37, 38, 39, 40 }, 2 } },
        { 40, 39, Bar::PAGE_LABELS { { 36, 37, 38, 39, 40 }, 3 } },
        { 40, 40, Bar::PAGE_LABELS { { 36, 37, 38, 39, 40 }, 4 } },
        { 6, 5, Bar::PAGE_LABELS { { 2, 3, 4, 5, 6 }, 3 } },
        { 40, 41, std::nullopt },
        { 40, 0, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.page) + " of " + juce::String (c.pageCount));
        EXPECT_EQ (Bar::PageLabels (c.pageCount, c.page), c.expected);
    }
}

// A number is enabled when its label is not above the page count, so with 3 pages the buttons 4
// and 5 are closed. The ends follow from the page the selected label stands for: position 3 in the
// high labels is page 39, which leaves both ends open, while position 4 is page 40 and closes Next
// and Last.
TEST (QORPaginationComponent, EnableStatesCloseTheEndsAndTheNumbersBeyondTheLastPage)
{
    const Labels low { 1, 2, 3, 4, 5 }, high { 36, 37, 38, 39, 40 };
    struct Case
    {
        const char* what;
        int selected, pageCount;
        Labels labels;
        // First and Prev share one expectation, Next and Last the other. An empty value is what
        // the function gives when nothing is selected and the ends cannot be decided.
        std::optional<bool> first, next;
        std::array<bool, 5> pages;
    } const cases[] = {
        { "3 pages, page 1", 0, 3, low, false, true, { true, true, true, false, false } },
        { "3 pages, page 3", 2, 3, low, true, false, { true, true, true, false, false } },
        { "40 pages, page 1", 0, 40, low, false, true, { true, true, true, true, true } },
        { "40 pages, page 39", 3, 40, high, true, true, { true, true, true, true, true } },
        { "40 pages, page 40", 4, 40, high, true, false, { true, true, true, true, true } },
        { "no results yet", 0, 0, low, false, true, { false, false, false, false, false } },
        { "nothing selected", -1, 3, low, std::nullopt, std::nullopt, { true, true, true, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The selected position is zero-based, and -1 means none; the 5 is the number of page
        // buttons.
        const auto states = Bar::EnableStates (c.selected, 5, c.pageCount, c.labels);
        EXPECT_EQ (states.first, c.first);
        EXPECT_EQ (states.prev, c.first);
        EXPECT_EQ (states.next, c.next);
        EXPECT_EQ (states.last, c.next);
        EXPECT_EQ (states.pages, c.pages);
    }
}

TEST_F (PageBar, TheResultCountSetsThePagesAndTheBarShowsOnlyForMoreThanOne)
{
    EXPECT_EQ (bar->GetSelectedButton(), &Number (1));
    EXPECT_EQ (PagesEnabled(), "00000"); // no result yet
    EXPECT_EQ (bar->GetDivider (1)->getText(), "|");

    // 101 results at 20 a page fill five pages and leave one over, so there are 6 pages.
    bar->updatePagination (101, 20);
    EXPECT_EQ (bar->getPageCount(), 6);
    EXPECT_TRUE (bar->isVisible());
    EXPECT_EQ (PagesEnabled(), "11111");
    EXPECT_EQ (Ends(), "0011");

    // A page size of 0 must not be divided by: it counts as a single page, which also hides the
    // bar.
    bar->updatePagination (101, 0);
    EXPECT_EQ (bar->getPageCount(), 1);
    EXPECT_FALSE (bar->isVisible());
    EXPECT_EQ (bar->getCurrentPageIndex(), 1);

    // 60 divides evenly by 20, so there are exactly 3 pages and no empty fourth.
    bar->updatePagination (60, 20);
    EXPECT_TRUE (bar->isVisible());
    EXPECT_EQ (Shown(), (Labels { 1, 2, 3, 4, 5 }));
    EXPECT_EQ (PagesEnabled(), "11100");
    // Setting the result count never posts a change message; this covers the three updates above.
    EXPECT_TRUE (recorder->Take().empty());
}

TEST_F (PageBar, ASmallerResultMovesToItsLastPageWithMatchingNumbersAndEnds)
{
    // 800 / 20 gives 40 pages, so page 40 sits on the fifth button with 36 to 40 shown.
    bar->updatePagination (800, 20);
    bar->changeToPage (40);
    EXPECT_EQ (Shown(), (Labels { 36, 37, 38, 39, 40 }));

    // Only 60 / 20 = 3 pages are left, so page 40 no longer exists and the bar falls back to page
    // 3. Labels, selected button and ends all have to follow, or the fifth button would stay
    // selected with a label beyond the last page.
    bar->updatePagination (60, 20);
    EXPECT_EQ (bar->getCurrentPageIndex(), 3);
    EXPECT_EQ (Shown(), (Labels { 1, 2, 3, 4, 5 }));
    EXPECT_EQ (bar->GetSelectedButton(), &Number (3));
    EXPECT_EQ (Ends(), "1100");
    EXPECT_EQ (PagesEnabled(), "11100");
    EXPECT_TRUE (recorder->Take().empty());
}

// The codes are 1 for First, 2 for Prev, 3 for a number and 4 for both Next and Last. A listener
// can tell those last two apart only by the page that comes with the code.
TEST_F (PageBar, PressesPostTheirCodeAndPage)
{
    bar->updatePagination (800, 20); // 40 pages
    // Drops anything already pending, so the first row sees only its own post.
    recorder->Take();

    // The rows form one sequence and must keep their order, since each starts on the page the row
    // before left. Page 5 shows 3 to 7, which is why the second number press can reach 7. Rows
    // without a post also check that the page stays put.
    struct Case
    {
        const char* press;
        std::vector<std::pair<int, int>> posts;
        int pageAfter;
    } const cases[] = {
        { "5", { { 3, 5 } }, 5 },        { "5", {}, 5 }, // the bold button posts nothing
        { "7", { { 3, 7 } }, 7 },        { "btnNext", { { 4, 8 } }, 8 },
        { "btnPrev", { { 2, 7 } }, 7 },  { "btnLast", { { 4, 40 } }, 40 },
        { "btnNext", {}, 40 }, // disabled on the last page
        { "btnFirst", { { 1, 1 } }, 1 }, { "btnPrev", {}, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.press);
        const juce::String press (c.press);
        // A number press goes to the button showing that number.
        QORPaintedButton* target = bar->GetButton (press);
        // Runs only when no button has that name, and stops at the first label that matches. With
        // page 5 current, "7" is found on the fifth button.
        for (int i = 1; target == nullptr && i <= 5; ++i)
            if (Number (i).GetLabelText() == press)
                target = &Number (i);
        // Ends the whole test on a miss: the pointer is dereferenced next, and later rows would
        // start from the wrong page.
        ASSERT_NE (target, nullptr);

        TestGui::Click (*target);
        EXPECT_EQ (recorder->Take(), c.posts);
        EXPECT_EQ (bar->getCurrentPageIndex(), c.pageAfter);
    }

    // A new search goes back to page 1 without a change message.
    bar->changeToPage (1);
    EXPECT_EQ (Shown(), (Labels { 1, 2, 3, 4, 5 }));
    EXPECT_EQ (bar->GetSelectedButton(), &Number (1));
    EXPECT_TRUE (recorder->Take().empty());
}

TEST_F (PageBar, WiderNumbersGrowTheBarToTheLeftWithItsRightEdgeFixed)
{
    bar->updatePagination (800, 20);
    // Taken once, before any page change, so that slow drift over several changes would show as
    // well.
    const int rightEdge = bar->getRight();

    std::vector<juce::Image> pictures;
    // 9 must come directly before 10, because the width check at 10 compares with the width left
    // by page 9. That step replaces the label 7 with 12, one digit more.
    for (int page : { 1, 9, 10, 20, 40 })
    {
        SCOPED_TRACE (page);
        const int widthBefore = bar->getWidth();
        bar->changeToPage (page);
        EXPECT_EQ (bar->getRight(), rightEdge);
        if (page == 10)
        {
            EXPECT_GT (bar->getWidth(), widthBefore); // 8 to 12 against 7 to 11
        }
        // Page 9 gets no picture, so indexes 0 to 3 hold pages 1, 10, 20 and 40.
        if (page != 9)
            pictures.push_back (bar->createComponentSnapshot (bar->getLocalBounds(), true, 1.0f));

        // Buttons and dividers in order, none overlapping the next.
        for (int i = 1; i <= 5; ++i)
        {
            // Only right edges are compared, so a divider whose box starts inside the number's box
            // still passes.
            EXPECT_LT (Number (i).getRight(), bar->GetDivider (i + 1)->getRight());
            if (i < 5)
            {
                EXPECT_LT (Number (i).getRight(), Number (i + 1).getX());
            }
        }
        // The bar must have grown enough to hold its last button; ending flush with the edge is
        // allowed.
        EXPECT_LE (Button (W::btnLast).getRight(), bar->getWidth());
    }

    juce::Image sheet (juce::Image::ARGB, 360, 3 * 34, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xFF1B1D21));
        const int shown[] = { 0, 2, 3 }; // pages 1, 20 and 40
        for (int row = 0; row < 3; ++row)
        {
            const auto& picture = pictures[(size_t) shown[row]];
            // Pictures differ in width, so each is placed by its right edge at 350, which makes
            // the growth to the left visible. The rows start at y 2, 36 and 70.
            g.drawImageAt (picture, 350 - picture.getWidth(), row * 34 + 2);
        }
    }
    TestGui::WriteScreenshot (sheet, "PaginationBar");
}
