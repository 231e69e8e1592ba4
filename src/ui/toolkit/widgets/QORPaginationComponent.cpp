/*
 * Keeps a row of page buttons in step with a current page and a page count. updatePagination works
 * out the count from the number of items, changeToPage sets the page silently, and a button press
 * reaches changeListenerCallback, which moves the page and posts it with a code that listeners
 * read through GetChangeCode. Number texts are set first, which also reselects a button and
 * refreshes the enable states; the layout follows because widths are measured from the texts.
 * PageLabels and EnableStates make these choices from their arguments alone.
 */
#include "ui/toolkit/widgets/QORPaginationComponent.h"

#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace A = SkinChromeAttribute;
namespace W = SkinChromeWidget;

// Page 7 of 12 gives 5 to 9 with index 2, page 11 gives 8 to 12 with index 3, and page 12 the same
// numbers with index 4.
std::optional<QORPaginationComponent::PAGE_LABELS> QORPaginationComponent::PageLabels (int pageCount, int currentPage)
{
    // A window of five numbers starting at `first`, with the current page at `selected`.
    const auto row = [] (int first, int selected)
    {
        PAGE_LABELS result { {}, selected };
        for (int i = 0; i < pageButtonCount; ++i)
            result.labels[(size_t) i] = first + i;
        return result;
    };

    // Short lists need their own rule: page 4 of 4 would otherwise reach the last-page row and
    // start at 0.
    if (pageCount <= pageButtonCount && currentPage >= 1 && currentPage <= pageButtonCount)
        return row (1, currentPage - 1);
    if (currentPage == 1 || currentPage == 2)
        return row (1, currentPage - 1);
    // The upper bound leaves two pages after the current one, so the row's last number stays
    // within the count.
    if (currentPage >= 3 && currentPage < pageCount - 1)
        return row (currentPage - 2, 2);
    if (currentPage == pageCount - 1)
        return row (currentPage - 3, 3);
    if (currentPage == pageCount)
        return row (currentPage - 4, 4);

    return std::nullopt;
}

// With 3 pages, buttons showing 1 to 5 and index 2 selected, First and Prev are on, Next and Last
// are off because index 2 is the last page's button, and the buttons for 4 and 5 are off.
QORPaginationComponent::ENABLE_STATES QORPaginationComponent::EnableStates (
    int selected, int buttonCount, int pageCount, const std::array<int, pageButtonCount>& labels)
{
    // The four end states start empty, which makes setButtonEnableStates leave those buttons as
    // they are.
    ENABLE_STATES states {};

    if (selected >= 0)
    {
        states.first = states.prev = selected != 0;
        // The button that can show the last page: the fifth, or the one at the page count when fewer pages.
        const int lastPageButton = pageCount >= buttonCount ? buttonCount - 1 : pageCount - 1;
        states.next = states.last = selected != lastPageButton;
    }

    for (int i = 0; i < buttonCount && i < pageButtonCount; ++i)
        states.pages[(size_t) i] = labels[(size_t) i] <= pageCount;

    return states;
}

//==============================================================================
QORPaginationComponent::QORPaginationComponent (SkinManager* skin, juce::XmlElement* element)
    : m_skin (skin)
    , m_element (element)
{
    if (element != nullptr)
    {
        m_bounds = Skin_ReadRectangle (*element, SkinWidgetAttribute::bounds);
        m_pixelBufferBtnBounds = Skin_ReadInteger (*element, A::pixelBufferBtnBounds);
        m_pixelBufferDivider = Skin_ReadInteger (*element, A::pixelBufferDivider);
        m_pixelBufferBtnNext = Skin_ReadInteger (*element, A::pixelBufferBtnNext);
        m_pixelBufferBtnLast = Skin_ReadInteger (*element, A::pixelBufferBtnLast);

        for (auto* widget : element->getChildWithTagNameIterator (SkinElement::Widget))
        {
            const auto name = widget->getStringAttribute (SkinAttribute::name);

            std::unique_ptr<QORPaintedButton>* button = nullptr;
            if (name == W::btnFirst)
                button = &m_btnFirst;
            else if (name == W::btnPrev)
                button = &m_btnPrev;
            else if (name == W::btnNext)
                button = &m_btnNext;
            else if (name == W::btnLast)
                button = &m_btnLast;
            for (int i = 0; i < pageButtonCount; ++i)
                if (name == W::pageButtonPrefix + juce::String (i + 1))
                    button = &m_numberButtons[(size_t) i];

            // The starting bounds are stored as the default before updateBounds moves and widens
            // the button, since this overload keeps the first default that has a size.
            if (button != nullptr)
            {
                *button = CreatePaintedButton (skin, widget, true);
                if (*button == nullptr)
                    continue;
                (*button)->SetDefaultBounds ((*button)->getBounds());
                (*button)->addChangeListener (this);
                addAndMakeVisible (**button);
                continue;
            }

            for (int i = 0; i < pageButtonCount + 1; ++i)
            {
                if (name != W::dividerPrefix + juce::String (i + 1))
                    continue;

                auto& divider = m_dividers[(size_t) i];
                divider = CreateLabel (skin, widget, name);
                if (divider != nullptr)
                {
                    divider->SetDefaultBounds (divider->getBounds());
                    addAndMakeVisible (*divider);
                }
            }
        }
    }

    // The list closes gaps: without the third number button, the fourth gets index 2. It must be
    // filled before the selection and enable states below, which work on its indices.
    for (auto& button : m_numberButtons)
        if (button != nullptr)
            m_pageButtons.add (button.get());

    updateBounds();
    setButtonEnableStates();
    if (m_numberButtons[0] != nullptr)
        SelectButton (m_numberButtons[0].get());
    // updateBounds has already applied these bounds unless the bar has no number button, in which
    // case it returned early.
    setBounds (m_bounds);
    setFocusContainerType (FocusContainerType::focusContainer);
}

QORPaginationComponent::~QORPaginationComponent()
{
    for (auto* button : { m_btnFirst.get(), m_btnPrev.get(), m_btnNext.get(), m_btnLast.get() })
        if (button != nullptr)
            button->removeChangeListener (this);
    for (auto* button : m_pageButtons)
        button->removeChangeListener (this);
}

QORPaintedButton* QORPaginationComponent::GetButton (const juce::String& name) const
{
    if (name == W::btnFirst)
        return m_btnFirst.get();
    if (name == W::btnPrev)
        return m_btnPrev.get();
    if (name == W::btnNext)
        return m_btnNext.get();
    if (name == W::btnLast)
        return m_btnLast.get();
    for (int i = 0; i < pageButtonCount; ++i)
        if (name == W::pageButtonPrefix + juce::String (i + 1))
            return m_numberButtons[(size_t) i].get();
    return nullptr;
}

QORLabelComponent* QORPaginationComponent::GetDivider (int number) const
{
    return number >= 1 && number <= pageButtonCount + 1 ? m_dividers[(size_t) number - 1].get() : nullptr;
}

//==============================================================================
void QORPaginationComponent::updatePagination (int itemCount, int itemsPerPage)
{
    m_itemCount = itemCount;
    m_itemsPerPage = itemsPerPage;
    // Rounds up: 101 items at 25 a page give 125 / 25 = 5 pages, 100 items give 124 / 25 = 4. No
    // items give 0 pages, and a page size of 0 counts as one page instead of dividing by zero.
    m_pageCount = itemsPerPage == 0 ? 1 : (itemCount + itemsPerPage - 1) / itemsPerPage;

    if (m_pageCount > 1)
    {
        setVisible (true);
        // A smaller result than the page shown: stay on its last page, with numbers and ends that match.
        m_currentPage = juce::jmin (m_currentPage, m_pageCount);
    }
    else
    {
        setVisible (false);
        m_currentPage = 1;
    }

    updateButtonText();
    updateBounds();
    // Not covered by the call in SelectButton alone: updateButtonText skips that when there is no
    // row for the page or no button at the selected index, yet the count may have changed.
    setButtonEnableStates();
}

void QORPaginationComponent::changeToPage (int page)
{
    m_currentPage = page;
    updateButtonText();
    updateBounds();
}

int QORPaginationComponent::GetChangeCode (int& page) const
{
    // One lock covers both reads, so the page belongs to the code. Reading clears neither; they
    // stand until the next Post.
    const juce::ScopedLock lock (m_lock);
    page = m_requestedPage;
    return m_changeCode;
}

void QORPaginationComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

//==============================================================================
void QORPaginationComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! isEnabled())
        return;

    if (source == m_btnFirst.get())
    {
        m_currentPage = 1;
        Post (firstPressed, m_currentPage);
    }
    else if (source == m_btnPrev.get())
    {
        if (m_currentPage > 1)
            Post (prevPressed, --m_currentPage);
    }
    else if (source == m_btnNext.get())
    {
        if (m_currentPage < m_pageCount)
            Post (nextOrLastPressed, ++m_currentPage);
    }
    else if (source == m_btnLast.get())
    {
        m_currentPage = m_pageCount;
        Post (nextOrLastPressed, m_currentPage);
    }
    else
    {
        // The page comes from the button's text, so this must run before updateButtonText rewrites
        // it. Pressing 9 in the row 5 to 9 of 12 pages goes to page 9, and the row becomes 7 to
        // 11. The selected button is skipped, so pressing it posts nothing.
        for (auto* button : m_pageButtons)
        {
            if (source != button || button == m_selectedButton)
                continue;

            m_currentPage = button->GetLabelText().trimEnd().getIntValue();
            Post (pagePressed, m_currentPage);
        }
    }

    updateButtonText();
    updateBounds();
}

// JUCE delivers change messages asynchronously and merges pending ones, so two quick presses may
// give listeners a single call, in which they read the later code and page.
void QORPaginationComponent::Post (ChangeCode code, int page)
{
    {
        const juce::ScopedLock lock (m_lock);
        m_changeCode = code;
        m_requestedPage = page;
    }
    sendChangeMessage();
}

//==============================================================================
void QORPaginationComponent::updateButtonText()
{
    const auto labels = PageLabels (m_pageCount, m_currentPage);
    if (! labels.has_value())
        return;

    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons[i]->SetLabelText (juce::String (labels->labels[(size_t) i]));

    // juce::Array returns null for an index past its end, so with fewer than five number buttons
    // the previous selection can stay.
    if (auto* selected = m_pageButtons[labels->selected])
        SelectButton (selected);
}

void QORPaginationComponent::SelectButton (QORPaintedButton* button)
{
    for (auto* pageButton : m_pageButtons)
        pageButton->UseSecondaryFont (pageButton == button);

    m_selectedButton = button;
    setButtonEnableStates();
}

std::array<int, QORPaginationComponent::pageButtonCount> QORPaginationComponent::PageButtonNumbers() const
{
    std::array<int, pageButtonCount> numbers {};
    for (int i = 0; i < m_pageButtons.size(); ++i)
        numbers[(size_t) i] = m_pageButtons[i]->GetLabelText().trimEnd().getIntValue();
    return numbers;
}

void QORPaginationComponent::setButtonEnableStates()
{
    // indexOf gives -1 while nothing is selected, as in the constructor before its SelectButton
    // call.
    const auto states =
        EnableStates (m_pageButtons.indexOf (m_selectedButton), m_pageButtons.size(), m_pageCount, PageButtonNumbers());

    const std::pair<QORPaintedButton*, const std::optional<bool>*> ends[] = {
        { m_btnFirst.get(), &states.first },
        { m_btnPrev.get(), &states.prev },
        { m_btnNext.get(), &states.next },
        { m_btnLast.get(), &states.last },
    };
    for (const auto& [button, enabled] : ends)
        if (button != nullptr && enabled->has_value())
            button->setEnabled (**enabled);

    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons[i]->setEnabled (states.pages[(size_t) i]);
}

void QORPaginationComponent::updateBounds()
{
    std::optional<int> rightEdge;
    QORPaintedButton* previous = nullptr;

    for (int i = 0; i < pageButtonCount; ++i)
    {
        auto* button = m_numberButtons[(size_t) i].get();
        if (button == nullptr)
        {
            // A gap breaks the chain: the next button keeps its own left edge instead of following
            // the one before the gap.
            previous = nullptr;
            continue;
        }

        const auto text = button->GetLabelText();
        if (text.isNotEmpty())
        {
            // As wide as the text followed by as many spaces as it has characters.
            const auto padded = text + juce::String::repeatedString (" ", text.length());
            button->setSize (button->GetLabelFont().getStringWidth (padded), button->getHeight());
        }
        if (previous != nullptr)
            button->setTopLeftPosition (previous->getRight() + m_pixelBufferBtnBounds, button->getY());
        if (auto* divider = m_dividers[(size_t) i + 1].get())
            divider->setTopLeftPosition (button->getRight() + m_pixelBufferDivider, divider->getY());

        rightEdge = button->getRight();
        previous = button;
    }

    // Next and Last follow the fifth number button only. If it or Next is missing, both keep their
    // places and the right edge is that of the last number button found.
    auto* btn5 = m_numberButtons[pageButtonCount - 1].get();
    if (m_btnNext != nullptr && btn5 != nullptr)
    {
        m_btnNext->setTopLeftPosition (btn5->getRight() + m_pixelBufferBtnNext, m_btnNext->getY());
        rightEdge = m_btnNext->getRight();

        if (m_btnLast != nullptr)
        {
            m_btnLast->setTopLeftPosition (m_btnNext->getRight() + m_pixelBufferBtnLast, m_btnLast->getY());
            rightEdge = m_btnLast->getRight();
        }
    }

    if (! rightEdge.has_value())
        return;

    // Grows or shrinks to the left: the right edge stays where it was.
    const int newWidth = *rightEdge;
    // With x 100 and width 300 the right edge is 400, so a new width of 260 gives x 140. The x
    // must be set first, while m_bounds still has the old width.
    m_bounds.setX (m_bounds.getX() + m_bounds.getWidth() - newWidth);
    m_bounds.setWidth (newWidth);
    setBounds (m_bounds);
}
