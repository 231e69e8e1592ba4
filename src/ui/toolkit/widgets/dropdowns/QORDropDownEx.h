#pragma once

#include "ui/toolkit/QORPopupMenu.h"
#include "ui/toolkit/factories/ControlRecords.h"
#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

class SkinManager;

// The field widths of a drop-down; the layout description's "dropdownsmall", "dropdown", "dropdownlarge" and
// "dropdownhuge". Any other value keeps the current field rectangle and draws no field image.
enum DROPDOWN_SIZE : juce::int32
{
    DROPDOWN_SIZE_SMALL = 0,
    DROPDOWN_SIZE_NORMAL = 1,
    DROPDOWN_SIZE_LARGE = 2,
    DROPDOWN_SIZE_HUGE = 3,
};

// The button under the up button, if any.
enum EXTENDED_BUTTONS : juce::int32
{
    EXTENDED_BUTTONS_NONE = 0,
    EXTENDED_BUTTONS_MODIFIER = 1,
    EXTENDED_BUTTONS_PLUS = 2,
};

// Where the label goes; the layout description's labelStyle words.
enum DROPDOWN_LABEL_STYLE : juce::int32
{
    DROPDOWN_LABEL_NONE = 0,
    DROPDOWN_LABEL_ABOVE = 1,            // "labelAbove"
    DROPDOWN_LABEL_BELOW_STD = 2,        // "labelBelowStd"
    DROPDOWN_LABEL_BELOW_NO_SPACING = 3, // "labelBelowNoSpacing"
    DROPDOWN_LABEL_LEFT = 4,             // "labelLeft"
};

// One choice of a drop-down.
struct DDEX_ITEM
{
    juce::String numberText; // shown before the item text when display-number is on
    juce::String itemText;
    bool italic = false; // the field shows this item in the italic field font
    juce::uint16 value = 0;
    // A colour flag and ARGB colour for the large-list picker, which copies them into its own list items;
    // 0 in every item this control builds.
    juce::uint8 colourFlag = 0;
    juce::uint32 colourArgb = 0;
};

// The parameter control of enumerated device parameters: the selected item's text on a field image, a label
// above, below or left of it, and a column of image buttons beside it: up (previous item), an optional plus
// (command menu) or modifier button, and down (next item). A click into the field opens a list of all items.
// Every user action is published as a change code. Only subclasses create it: the large-list drop-down opens
// its own picker for long lists and uses this one's popup for short ones.
class QORDropDownEx : public juce::Component,
                      public juce::Button::Listener,
                      public QOREffectParam,
                      public QORResizableComponent
{
public:
    // Geometry in unscaled control coordinates, from which the layout places field, label and buttons.
    struct LAYOUT_INPUT
    {
        DROPDOWN_LABEL_STYLE labelStyle = DROPDOWN_LABEL_ABOVE;
        DROPDOWN_SIZE size = DROPDOWN_SIZE_NORMAL;
        EXTENDED_BUTTONS extendedButtons = EXTENDED_BUTTONS_NONE;
        juce::Rectangle<int> fieldImages[4]; // small, normal, large, huge
        juce::Rectangle<int> field;          // kept for a size without an image
        juce::Rectangle<int> up, down, plus, modifier;
        int buttonGap = 0;
        int fieldTopOffset = 0;
        int labelTopOffset = 0;
        float labelFontSize = 0.0f;
        int labelLines = 1;
        int labelWidth = 0; // "labelLeft" only; 0 takes the control's width
    };

    struct LAYOUT
    {
        juce::Rectangle<int> field, label, up, down, plus, modifier;
        int width = 0;
        int height = 0;
    };

    ~QORDropDownEx() override;

    // The label style and text; the style picks the label's justification and line count.
    void SetLabelText (DROPDOWN_LABEL_STYLE style, const juce::String& text);
    void SetControlSize (DROPDOWN_SIZE size);
    // Shows the plus or the modifier button; the modifier button is enabled whatever the choice.
    void SetExtendedButtons (EXTENDED_BUTTONS buttons);

    // Replaces the items: one per item text, with the number text, value and italic flag of the same index.
    // False, and no items, when the value count differs from the item count. An index of -1 selects nothing,
    // one outside the items the first.
    bool SetDropDownMenu (const juce::StringArray& numberTexts,
                          const juce::StringArray& itemTexts,
                          const juce::Array<juce::uint16>& values,
                          const juce::Array<bool>& italicFlags,
                          int index);
    // A copy of the command table that the plus button opens; the plus button is enabled while there is one.
    void SetPlusContextMenu (const QOR_MENU_HELPER* table, juce::ApplicationCommandManager* commandManager);
    void SetLabelWidth (juce::uint16 width);
    void SetFieldFontColor (juce::uint32 argb);
    void SetLabelFontColor (juce::uint32 argb);
    // Publishes a popup choice even when the selected item is chosen again.
    void SetAlwaysBroadcastSelection (bool always) { m_alwaysBroadcast = always; }
    void SetDisplayNumberInField (bool display) { m_displayNumber = display; }

    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetDropdownMenuCount() const { return m_items.size(); }
    // What the field shows: the selected item's text, after its number when display-number is on; empty
    // without a selection.
    juce::String GetFieldText() const;
    juce::Rectangle<int> GetFieldRectangle() const { return m_fieldRect; }
    juce::Rectangle<int> GetLabelRectangle() const { return m_labelRect; }

    //==============================================================================
    static LAYOUT LayoutControls (const LAYOUT_INPUT& input);

    // The selection after an up (previous) or down (next) step among `count` items; both wrap around.
    static int PreviousIndex (int index, int count);
    static int NextIndex (int index, int count);

    // The item text after the trimmed number text and ": ", or alone when that number is blank.
    static juce::String FieldText (const DDEX_ITEM& item, bool displayNumber);

    //==============================================================================
    void GetSelectedString (juce::String& text) override;
    juce::uint16 GetValue() override;
    juce::uint16 GetSecondaryValue() override;
    float GetValueDirect() override { return static_cast<float> (GetValue()); }
    // Selects the first item carrying `value`; nothing when none does. Publishes nothing.
    void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) override;
    void ModifierStateChanged() override;
    void HasModifierChanged() override { repaint(); }
    void UnitsChanged() override {}
    void MinMaxChanged() override {}
    void MouseScrollingChanged() override {}
    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;

protected:
    // A missing font is made from the set's typeface name through the skin (the framework's default font
    // without one).
    QORDropDownEx (const DROPDOWNEX_PROPS& props,
                   const juce::Font* labelFont,
                   const juce::Font* fieldFont,
                   const juce::Font* italicFieldFont,
                   SkinManager* skin = nullptr);

    void buttonClicked (juce::Button* button) override;
    virtual void HandleButtonUp();
    virtual void HandleButtonDown();
    virtual void HandleButtonMod();
    // Shows the items as a popup at the field, the selected one ticked and in view.
    virtual void HandleFieldClick();
    virtual void HandleButtonPlusAppCmdMenu();
    virtual void HandleButtonPlus();

    // What the user chose in each popup: an item's id, or 0 for a dismissal.
    void HandleFieldMenuResult (int id);
    void HandlePlusMenuResult (int id);
    void HandleSecondaryMenuResult (int id);

    // Enabled at full alpha, or disabled at the contract's disabled alpha.
    void EnableButton (juce::Button& button, bool enable);

    juce::OwnedArray<DDEX_ITEM> m_items;
    int m_selectedIndex = 0;
    bool m_alwaysBroadcast = false;
    juce::String m_labelText;

    // A second list that subclasses fill; the plus button offers it when no command table is set.
    juce::StringArray m_secondaryTexts;
    juce::Array<juce::uint16> m_secondaryValues;
    int m_secondarySelection = 0;

private:
    std::unique_ptr<juce::DrawableButton> CreateButton (const juce::String& name,
                                                        bool visible,
                                                        bool togglesOnClick,
                                                        const juce::Image& normal,
                                                        const juce::Image& on,
                                                        const juce::Image& over);
    void ApplyLayout();
    // The answer reaches `handleResult` only while the control exists.
    void ShowMenu (const juce::PopupMenu& menu,
                   const juce::PopupMenu::Options& options,
                   void (QORDropDownEx::*handleResult) (int));
    // "M" and the modifier button ask only for a modifier that the parameter has.
    bool CanRequestModifier() const;

    DROPDOWN_LABEL_STYLE m_labelStyle = DROPDOWN_LABEL_ABOVE;
    DROPDOWN_SIZE m_size = DROPDOWN_SIZE_NORMAL;
    EXTENDED_BUTTONS m_extendedButtons = EXTENDED_BUTTONS_NONE;
    juce::uint16 m_labelWidth = 0;

    juce::Image m_fieldImages[4];
    juce::Rectangle<int> m_upRect, m_downRect, m_plusRect, m_modifierRect;
    juce::Rectangle<int> m_fieldRect, m_labelRect;
    int m_buttonGap = 0;
    int m_fieldTopOffset = 0;
    int m_labelTopOffset = 0;

    juce::Font m_labelFont;
    juce::Colour m_labelColour;
    float m_labelFontSize = 0.0f;
    int m_labelAboveJustify = 0;
    int m_labelBelowJustify = 0;
    int m_labelLeftJustify = 0;
    int m_labelJustify = 0;
    int m_labelLines = 1;

    juce::Font m_fieldFont;
    juce::Font m_italicFieldFont;
    juce::Colour m_fieldColour;
    int m_fieldJustify = 0;
    float m_fieldFontSize = 0.0f;

    bool m_displayNumber = false;

    std::unique_ptr<QOR_MENU_HELPER[]> m_plusMenu;
    juce::ApplicationCommandManager* m_commandManager = nullptr;

    std::unique_ptr<juce::DrawableButton> m_upButton, m_downButton, m_plusButton, m_modifierButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORDropDownEx)
};
