#pragma once

#include "OverlayDialogFrame.h"

#include <memory>
#include <vector>

class SkinManager;

// What the librarian's location dialogs share over their shell view: widgets from their skin section, rows
// of a current-selection text, a location button and its drop-down arrow, Cancel and OK; shown with the
// focus on OK and code 1, closed with code 3 by OK or 2 by Cancel or Escape, scaled as one piece. `View`
// declares `HideDlg (bool accepted)`. Message thread only.
template <typename View>
class LocationDialog : public View, public juce::Button::Listener
{
public:
    juce::Rectangle<int> GetContentPosition() const override { return m_frame.GetBackgroundBounds(); }

    // The widgets, for the shell and tests; each is null when the skin lacks it.
    QORLabelComponent* GetValueLabel (int row) const { return m_values[(size_t) row].get(); }
    QORPaintedButton* GetRowButton (int row) const { return m_buttons[(size_t) row].get(); }
    QORLabelComponent* GetRowArrow (int row) const { return m_arrows[(size_t) row].get(); }
    QORPaintedButton* GetOkButton() const { return m_ok.get(); }
    QORPaintedButton* GetCancelButton() const { return m_cancel.get(); }

    void ScalingFactorChanged (bool applyTransform) override { this->ScaleComponent (*this, applyTransform); }
    void buttonClicked (juce::Button*) override {}
    void paint (juce::Graphics& g) override { m_frame.Paint (g, *this); }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key != juce::KeyPress::escapeKey)
            return false;

        this->HideDlg (false);
        return true;
    }

    void focusGained (juce::Component::FocusChangeType) override
    {
        OverlayDialogFrame::FocusFirstEnabled ({ m_ok.get(), m_cancel.get() });
    }

protected:
    struct ROW_NAMES
    {
        const char* value;
        const char* button;
        const char* arrow;
    };

    // Reads the section and builds the decoration labels and the rows; the subclass adds its own widgets
    // before calling FinishWidgets.
    void BuildWidgets (SkinManager* skin,
                       const char* section,
                       juce::Rectangle<int> builtInBox,
                       std::initializer_list<const char*> decorations,
                       std::initializer_list<ROW_NAMES> rows)
    {
        m_frame.Load (skin, section, builtInBox);
        for (const auto* name : decorations)
            if (auto label = m_frame.AddLabel (*this, name))
                m_decoration.push_back (std::move (label));

        for (const auto& row : rows)
        {
            m_values.push_back (m_frame.AddLabel (*this, row.value));
            m_buttons.push_back (m_frame.AddButton (*this, row.button, this));
            m_arrows.push_back (m_frame.AddArrow (*this, row.arrow, this));
        }
    }

    void FinishWidgets (const char* cancelName, const char* okName)
    {
        m_cancel = m_frame.AddButton (*this, cancelName, this);
        m_ok = m_frame.AddButton (*this, okName, this);
        this->setBounds (m_frame.GetBackgroundBounds());
        this->setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
        this->setVisible (false);
    }

    ~LocationDialog() override
    {
        // A focused child that dies hands the focus to the dialog, which would pass it on to dying buttons.
        this->giveAwayKeyboardFocus();
    }

    void SetRowText (int row, const juce::String& text)
    {
        if (auto* value = m_values[(size_t) row].get())
            value->setText (text, juce::dontSendNotification);
    }

    void SetRowCaption (int row, const juce::String& text)
    {
        if (auto* button = m_buttons[(size_t) row].get())
            button->SetLabelText (text);
    }

    // The row's button and arrow take clicks only while the row has something to change.
    void EnableRow (int row, bool enable)
    {
        if (auto* button = m_buttons[(size_t) row].get())
            button->setEnabled (enable);
        if (auto* arrow = m_arrows[(size_t) row].get())
            arrow->setEnabled (enable);
    }

    // The row whose button or arrow `source` is, or -1.
    int RowOf (juce::ChangeBroadcaster* source) const
    {
        for (size_t row = 0; row < m_buttons.size(); ++row)
            if (source != nullptr && (source == m_buttons[row].get() || source == m_arrows[row].get()))
                return (int) row;
        return -1;
    }

    // Closes on Cancel or OK; whether `source` was one of them.
    bool HandleCloseButtons (juce::ChangeBroadcaster* source)
    {
        if (source == nullptr || (source != m_cancel.get() && source != m_ok.get()))
            return false;

        this->HideDlg (source == m_ok.get());
        return true;
    }

    void Present()
    {
        this->setVisible (true);
        this->toFront (false);
        this->setWantsKeyboardFocus (true);
        OverlayDialogFrame::FocusFirstEnabled ({ m_ok.get() });
        Announce (1);
    }

    void Dismiss (bool accepted)
    {
        this->setWantsKeyboardFocus (false);
        this->setVisible (false);
        Announce (accepted ? 3 : 2);
    }

    OverlayDialogFrame m_frame;

private:
    void Announce (int code)
    {
        m_frame.SetChangeCode (code);
        this->sendChangeMessage();
    }

    std::vector<std::unique_ptr<juce::Component>> m_decoration;
    std::vector<std::unique_ptr<QORLabelComponent>> m_values, m_arrows;
    std::vector<std::unique_ptr<QORPaintedButton>> m_buttons;
    std::unique_ptr<QORPaintedButton> m_cancel, m_ok;
};
