/*
 * Fills a four-row dialog from a copy of the caller's cab data and turns menu picks into
 * scratchpad indices in that copy. ShowDlg has to run first, since it builds the menu and sets the
 * scratchpad count that captions and menu answers are read against. After that, a row button's
 * change message opens the menu, whose answer updates the copy and then the row's caption. The
 * caller reads the copy back through GetSmartCabData.
 */
#include "CabEasySetupDlg.h"

#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace W = SkinLibrarianWidget;

    constexpr const char* notUsedText = "(Not used in this preset)";
} // namespace

CabEasySetupDlg::CabEasySetupDlg (SkinManager* skin)
{
    BuildWidgets (skin, SkinSection::CabEasySetupDialog, { 0, 0, 593, 455 },
                  { W::labelTitle, W::labelDescription1, W::labelDescription2, W::labelReview, W::labelPreset,
                    W::labelHeaderLocation, W::labelHeaderCab, W::labelHeaderChangeTo, W::swatchHeaderTop,
                    W::swatchHeaderBtm, W::swatchFooter, W::swatchCab1L, W::swatchCab1R, W::swatchCab2L, W::swatchCab2R,
                    W::labelCab1L, W::labelCab1R, W::labelCab2L, W::labelCab2R },
                  { { W::labelCab1LValue, W::btnScratchpad1, W::arrowScratchpad1 },
                    { W::labelCab1RValue, W::btnScratchpad2, W::arrowScratchpad2 },
                    { W::labelCab2LValue, W::btnScratchpad3, W::arrowScratchpad3 },
                    { W::labelCab2RValue, W::btnScratchpad4, W::arrowScratchpad4 } });
    m_presetValue = m_frame.AddLabel (*this, W::labelPresetValue);
    m_dontShow = m_frame.AddCheckBox (*this, W::checkDontShow, this);
    FinishWidgets (W::btnCancel, W::btnOK);
}

void CabEasySetupDlg::ShowDlg (const EASY_CAB_DATA& data, int scratchpadCount)
{
    m_data = data;
    m_scratchpadCount = scratchpadCount;

    // Starting from an empty menu keeps a second ShowDlg from adding its items after the earlier
    // ones. Ids start at 1 because JUCE reports 0 for a menu closed without a choice.
    m_menu = {};
    for (int k = 1; k <= scratchpadCount; ++k)
        m_menu.addItem (k, "Scratchpad " + juce::String (k));
    m_menu.addItem (scratchpadCount + 1, "No Change");

    // Each used selection gets the next scratchpad, in row order; the others keep the caller's choice.
    int next = 0;
    for (int row = 0; row < rowCount; ++row)
        if (m_data.used[row])
            m_data.scratchpad[row] = next++;

    // Preset 7 shows as "007: " and its name; trim drops the space left after the colon when the
    // name is empty.
    if (m_presetValue != nullptr)
        m_presetValue->setText ((juce::String::formatted ("%.3d: ", m_data.presetNumber) + m_data.presetName).trim(),
                                juce::dontSendNotification);

    for (int row = 0; row < rowCount; ++row)
    {
        const bool used = m_data.used[row];
        SetRowText (row, used ? m_data.text[row] : juce::String (notUsedText));
        EnableRow (row, used);
        UpdateRowButton (row);
    }

    if (m_dontShow != nullptr)
        m_dontShow->SetButtonState (m_data.dontShow, false);

    Present();
}

void CabEasySetupDlg::UpdateRowButton (int row)
{
    SetRowCaption (row, OverlayDialogFrame::ScratchpadCaption (m_data.scratchpad[row], m_scratchpadCount));
}

void CabEasySetupDlg::ChooseScratchpad (int row)
{
    // An unused row has its button disabled in ShowDlg, so a direct call for it opens no menu.
    auto* button = GetRowButton (row);
    if (button == nullptr || ! button->isEnabled())
        return;

    const auto options = juce::PopupMenu::Options().withTargetComponent (button).withMinimumWidth (button->getWidth());
    PopupMenuPresenter::get().Show (m_menu, options,
                                    [safe = juce::Component::SafePointer<CabEasySetupDlg> (this), row] (int id)
                                    {
                                        // The safe pointer turns null once the dialog is deleted,
                                        // so an answer that comes later is dropped.
                                        if (safe != nullptr)
                                            safe->HandleScratchpadChoice (row, id);
                                    });
}

void CabEasySetupDlg::HandleScratchpadChoice (int row, int itemId)
{
    if (itemId <= 0 || ! juce::isPositiveAndBelow (row, rowCount))
        return;

    // Item ids count from 1 and stored scratchpads from 0, with -1 for "No Change". With four
    // scratchpads, id 3 stores 2 and id 5 stores -1.
    m_data.scratchpad[row] = itemId > m_scratchpadCount ? -1 : itemId - 1;
    UpdateRowButton (row);
}

void CabEasySetupDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (HandleCloseButtons (source))
        return;

    if (m_dontShow != nullptr && source == m_dontShow.get())
    {
        // A click on the text only takes the focus; it toggles the box as a click on the box would.
        if (m_dontShow->getChangeCode() == PARAM_CHANGE_SELECTED)
            m_dontShow->ExecuteToggle (true, false, false);
        else
            m_data.dontShow = m_dontShow->GetButtonState();
        return;
    }

    // A negative row means the source is none of the row buttons, and the message is ignored.
    if (const int row = RowOf (source); row >= 0)
        ChooseScratchpad (row);
}
