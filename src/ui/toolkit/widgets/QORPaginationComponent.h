#pragma once

#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"

#include <array>
#include <optional>

class SkinManager;

// The page bar of a result list: First, Prev, five page numbers around the current page (the current one
// bold), Next and Last, between divider labels. A press stores a change code with the page asked for and
// sends a change message; the owner then fetches that page. The bar keeps its right edge where it is while
// its number buttons widen or narrow with their texts.
class QORPaginationComponent : public juce::Component,
                               public QORResizableComponent,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster
{
public:
    enum ChangeCode
    {
        noPress = 0,
        firstPressed = 1,
        prevPressed = 2,
        pagePressed = 3,
        nextOrLastPressed = 4
    };

    static constexpr int pageButtonCount = 5;

    // The numbers of the five page buttons and which of them shows the current page; none when the page is
    // outside every row of the table (the buttons then keep what they show).
    struct PAGE_LABELS
    {
        std::array<int, pageButtonCount> labels;
        int selected; // index into the page buttons

        bool operator== (const PAGE_LABELS&) const = default;
    };
    static std::optional<PAGE_LABELS> PageLabels (int pageCount, int currentPage);

    // Which buttons are enabled. First to Last change only while a page button is selected.
    struct ENABLE_STATES
    {
        std::optional<bool> first, prev, next, last;
        std::array<bool, pageButtonCount> pages;

        bool operator== (const ENABLE_STATES&) const = default;
    };
    // `labels` are the numbers the `buttonCount` page buttons show; `selected` is -1 without a selection.
    static ENABLE_STATES
    EnableStates (int selected, int buttonCount, int pageCount, const std::array<int, pageButtonCount>& labels);

    // Builds the children from the skin's PaginationWidget element.
    QORPaginationComponent (SkinManager* skin, juce::XmlElement* element);
    ~QORPaginationComponent() override;

    // Shows the bar for more than one page, else hides it on page 1. A current page beyond the new page
    // count moves to the last page; the numbers and enable states follow the new count.
    void updatePagination (int itemCount, int itemsPerPage);
    // Without a change message.
    void changeToPage (int page);
    int getCurrentPageIndex() const { return m_currentPage; }
    int getPageCount() const { return m_pageCount; }
    int GetChangeCode (int& page) const;

    QORPaintedButton* GetButton (const juce::String& name) const;
    QORLabelComponent* GetDivider (int number) const;
    QORPaintedButton* GetSelectedButton() const { return m_selectedButton; }

    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void updateButtonText();
    void SelectButton (QORPaintedButton* button);
    void setButtonEnableStates();
    void updateBounds();
    void Post (ChangeCode code, int page);
    std::array<int, pageButtonCount> PageButtonNumbers() const;

    juce::Rectangle<int> m_bounds;
    int m_pixelBufferBtnBounds = 0;
    int m_pixelBufferDivider = 0;
    int m_pixelBufferBtnNext = 0;
    int m_pixelBufferBtnLast = 0;

    SkinManager* m_skin = nullptr;
    juce::XmlElement* m_element = nullptr;

    std::unique_ptr<QORPaintedButton> m_btnFirst, m_btnPrev, m_btnNext, m_btnLast;
    std::array<std::unique_ptr<QORPaintedButton>, pageButtonCount> m_numberButtons; // btn1 to btn5
    std::array<std::unique_ptr<QORLabelComponent>, pageButtonCount + 1> m_dividers; // labelDivider1 to 6

    int m_itemCount = 0;
    int m_itemsPerPage = 0;
    int m_pageCount = 0;
    int m_currentPage = 1;

    mutable juce::CriticalSection m_lock;
    int m_changeCode = noPress;
    int m_requestedPage = 0;

    juce::Array<QORPaintedButton*> m_pageButtons; // those of btn1 to btn5 that exist, in order
    QORPaintedButton* m_selectedButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORPaginationComponent)
};
