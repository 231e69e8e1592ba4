/*
 * Shows a message box's contents: a text with an optional icon, logo and web link above a close
 * button, drawn with colours, fonts and images from the skin data. The setters for text, icon,
 * logo and link store their value and call Reposition, which gathers measurements, has
 * PositionControls compute the rectangles and then applies them. Painting reads the same stored
 * layout, so a change to what is shown must go through Reposition first. The button and the
 * keyboard both end in HandleCloseButton, which leaves the closing to the enclosing dialog window.
 */
#include "ui/toolkit/dialogs/GenericDialogContent.h"

#include "ui/toolkit/widgets/controls/ControlPainting.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

#include <limits>

namespace
{
    constexpr juce::uint32 plainBackground = 0xff828384;
    // Starting size, set before the first layout because Reposition takes the current width as its
    // minimum.
    constexpr int initialWidth = 390;
    constexpr int initialHeight = 245;
} // namespace

GenericDialogContent::GenericDialogContent (const GENERIC_DLG_DATA& data) : m_data (data), m_buttonText ("Close")
{
    // Opaque promises that paint covers every pixel; its opening fillAll keeps that promise.
    setOpaque (true);
    setBounds (0, 0, initialWidth, initialHeight);
    // Controls come before the layout, which reads the link's visibility and size and places both
    // controls.
    CreateControls();
    Reposition();
    setWantsKeyboardFocus (true);
}

GenericDialogContent::~GenericDialogContent() = default;

void GenericDialogContent::CreateControls()
{
    // Without skin data neither control is made, so both pointers stay null and every later use
    // has to test them.
    if (! m_data.present)
        return;

    auto bounds = m_data.buttonBounds;
    m_closeButton = std::make_unique<QORToggleButton> (bounds, 0, 0, m_data.buttonUpImage, m_data.buttonDownImage);
    m_closeButton->SetTextColours (m_data.buttonLabelNormal, m_data.buttonLabelOver, m_data.buttonLabelDown,
                                   m_data.buttonLabelActive);
    m_closeButton->SetLabelInfo (m_data.buttonLabelRect, m_data.buttonLabelJustification, &m_data.buttonLabelFont,
                                 m_data.buttonLabelNormal, m_data.buttonLabelFontSize, m_buttonText);
    // Space closes the box itself, so the button leaves it alone.
    m_closeButton->AllowKeyboardToggle (true, false, true);
    m_closeButton->setWantsKeyboardFocus (true);
    m_closeButton->addChangeListener (this);
    addAndMakeVisible (*m_closeButton);

    // An empty, hidden link holds the place until SetHyperlinkText replaces it.
    MakeHyperlink ({}, {});
}

namespace
{
    // The box's link, opened by the box's opener where it has one.
    class BoxLink final : public juce::HyperlinkButton
    {
    public:
        BoxLink (const juce::String& linkText,
                 const juce::URL& address,
                 const std::function<void (const juce::String&)>& openLink)
            : juce::HyperlinkButton (linkText, address)
            , m_openLink (openLink)
        {
        }

    protected:
        void clicked() override
        {
            if (m_openLink)
                m_openLink (getURL().toString (true));
            else
                juce::HyperlinkButton::clicked();
        }

    private:
        // Held by reference: the function object must outlive the link, and an opener assigned
        // later is used at the next click.
        const std::function<void (const juce::String&)>& m_openLink;
    };
} // namespace

void GenericDialogContent::MakeHyperlink (const juce::String& text, const juce::URL& address)
{
    // Made anew rather than given a new address: the framework's assignment of an address copies its empty
    // post data with a null pointer.
    m_hyperlink = std::make_unique<BoxLink> (text, address, m_openLink);
    m_hyperlink->setName (text);
    m_hyperlink->setFont (m_data.textFont.withHeight (m_data.textFontSize), false, juce::Justification::centred);
    m_hyperlink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (m_data.textColour));
    // Zero width until SetHyperlinkText fits it to the text; a font size of 16 gives a height of
    // 20.
    m_hyperlink->setBounds (0, 0, 0, static_cast<int> (1.25f * m_data.textFontSize));
    // Added hidden, so a link takes up no row until it is explicitly made visible.
    addChildComponent (*m_hyperlink);
}

//==============================================================================
void GenericDialogContent::SetText (const juce::String& text)
{
    m_text = text;
    Reposition();
}

void GenericDialogContent::SetIcon (DLG_ICON icon)
{
    m_icon = icon;
    Reposition();
}

void GenericDialogContent::DisplayLogo (bool display)
{
    m_logo = display;
    Reposition();
}

void GenericDialogContent::SetHyperlinkText (const juce::String& text, const juce::String& address)
{
    m_hyperlinkText = text;

    if (m_hyperlink != nullptr)
    {
        // An address that is not http or https, such as a mailto one, yields an empty URL and a
        // hidden link.
        const bool web = IsWebAddress (address);
        MakeHyperlink (text, web ? juce::URL (address.trim()) : juce::URL());
        m_hyperlink->changeWidthToFitText();
        // Visibility has to be settled before Reposition, which reserves the link's row only when
        // it is visible.
        m_hyperlink->setVisible (text.isNotEmpty() && web);
    }

    Reposition();
}

void GenericDialogContent::SetButtonText (const juce::String& text)
{
    // Kept even when there is no button. No new layout is needed, as the button's size comes from
    // the skin data and not from its label.
    m_buttonText = text;
    if (m_closeButton != nullptr)
        m_closeButton->SetLabelText (text);
}

int GenericDialogContent::GetDlgTextLineCount() const
{
    if (m_text.isEmpty())
        return 0;

    // Counts line breaks plus one: "a\nb" gives 2, and a trailing break counts as a further line.
    return m_text.retainCharacters ("\n").length() + 1;
}

int GenericDialogContent::GetLongestStringSize() const
{
    // The -1 for nothing to measure is harmless in PositionControls, where the box's current width
    // then normally wins.
    if (! m_data.present || m_text.isEmpty())
        return -1;

    const auto font = m_data.textFont.withHeight (m_data.textFontSize);
    int longest = 0;
    // The empty set of quote characters keeps a quoted passage from hiding a line break inside it.
    for (const auto& line : juce::StringArray::fromTokens (m_text, "\n", {}))
        longest = juce::jmax (longest, font.getStringWidth (line));

    return longest;
}

bool GenericDialogContent::IsWebAddress (const juce::String& address)
{
    const auto a = address.trim().toLowerCase();
    return a.startsWith ("http://") || a.startsWith ("https://");
}

void GenericDialogContent::HandleCloseButton()
{
    // Outside a dialog window this does nothing.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->closeButtonPressed();
}

//==============================================================================
const juce::Image* GenericDialogContent::IconImage() const
{
    switch (m_icon)
    {
        case DLG_ICON_STOP: return &m_data.stopIcon;
        case DLG_ICON_STOP_SMALL: return &m_data.stopIconSmall;
        case DLG_ICON_QUESTION: return &m_data.questionIcon;
        case DLG_ICON_QUESTION_SMALL: return &m_data.questionIconSmall;
        case DLG_ICON_WARNING: return &m_data.warningIcon;
        case DLG_ICON_WARNING_SMALL: return &m_data.warningIconSmall;
        case DLG_ICON_NONE:
        default: return nullptr;
    }
}

// Works on its input alone and touches no component. Rows are stacked from the top: logo, text,
// link, button.
GenericDialogContent::LAYOUT GenericDialogContent::PositionControls (const LAYOUT_INPUT& in)
{
    LAYOUT out;
    out.bounds = in.bounds;

    // Without skin data the message still shows, over the whole box.
    if (! in.present)
    {
        out.text = in.bounds.withZeroOrigin();
        return out;
    }

    const auto iw = in.icon.getWidth();
    const auto ih = in.icon.getHeight();
    out.icon = { 0, 0, iw, ih };

    // Room for the icon on both sides plus 10 pixels: a 400 pixel line with a 32 pixel icon needs
    // 474. The box never gets narrower than it was, so a short text after a long one keeps the
    // wide box.
    const auto width = juce::jmax (in.longestLine + 2 * iw + 10, in.bounds.getWidth());
    // Two lines more than the text has, as space around it: 3 lines at size 16 give 80 pixels.
    const auto textHeight = static_cast<int> (static_cast<float> (in.lineCount + 2) * in.textSize);
    // With a logo the text sits below it and takes the full width, even if an icon is set.
    const bool besideIcon = iw > 0 && ! in.logo;
    const auto centred = [width] (int w) { return juce::jmax (width / 2 - w / 2, 0); };

    auto y = in.imageYOffset;
    if (in.logo)
    {
        out.logo = in.logoBounds.withPosition (centred (in.logoBounds.getWidth()), y);
        y += in.logoBounds.getHeight();
    }

    // The icon's width is left free on both sides so that the text stays centred in the box: at
    // width 474 with a 32 pixel icon it starts at 32 and is 410 wide.
    out.text = { besideIcon ? iw : 0, y, besideIcon ? width - 2 * iw : width, textHeight };

    auto nextRow = out.text.getBottom();
    if (in.hyperlinkVisible)
    {
        out.hyperlink = in.hyperlink.withPosition (centred (in.hyperlink.getWidth()), out.text.getBottom());
        // One text line of space follows the link: a 20 pixel link at size 16 moves the button
        // down by 36.
        nextRow += static_cast<int> (static_cast<float> (in.hyperlink.getHeight()) + in.textSize);
    }

    out.button = in.button.withPosition (centred (in.button.getWidth()), nextRow);
    // The icon can be taller than the rows beside it, so the lower of the two decides the height.
    out.bounds.setSize (width, juce::jmax (out.button.getBottom(), ih) + in.imageYOffset);
    return out;
}

void GenericDialogContent::Reposition()
{
    LAYOUT_INPUT in;
    in.present = m_data.present;
    // The present bounds feed back into the layout: position is kept and width can only grow,
    // while height is worked out afresh when there is skin data.
    in.bounds = getBounds();
    // With no icon the rectangle stays empty, and its zero width gives the text the whole row.
    if (const auto* icon = IconImage())
        in.icon = icon->getBounds();
    in.logo = m_logo;
    in.logoBounds = m_data.logoBounds;
    in.longestLine = GetLongestStringSize();
    in.lineCount = GetDlgTextLineCount();
    in.textSize = m_data.textFontSize;
    in.imageYOffset = m_data.imageYOffset;
    in.hyperlinkVisible = m_hyperlink != nullptr && m_hyperlink->isVisible();
    if (m_hyperlink != nullptr)
        in.hyperlink = m_hyperlink->getBounds();
    in.button = m_data.buttonBounds;

    m_layout = PositionControls (in);

    if (m_hyperlink != nullptr && in.hyperlinkVisible)
        m_hyperlink->setBounds (m_layout.hyperlink);
    if (m_closeButton != nullptr)
        m_closeButton->setBounds (m_layout.button);

    setBounds (m_layout.bounds);
    // Needed even when the bounds come out the same, since the text or icon may have changed.
    repaint();
}

//==============================================================================
void GenericDialogContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (m_data.present ? m_data.backgroundColour : plainBackground));

    if (m_data.present)
    {
        // The layout leaves the icon at y 0; the offset is added here, matching the one added to
        // the box's height.
        if (const auto* icon = IconImage())
            ControlPainting::DrawStretched (g, *icon, m_layout.icon.withY (m_data.imageYOffset));
        if (m_logo)
            ControlPainting::DrawStretched (g, m_data.logoImage, m_layout.logo);

        g.setColour (juce::Colour (m_data.textColour));
        g.setFont (m_data.textFont.withHeight (m_data.textFontSize));
    }
    else
    {
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font());
    }

    // No limit on lines, so a long line may wrap; text can be squeezed to 70 percent of its width
    // to fit.
    g.drawFittedText (m_text, m_layout.text, juce::Justification::centred, std::numeric_limits<int>::max(), 0.7f);
}

bool GenericDialogContent::keyPressed (const juce::KeyPress& key)
{
    // Only the key code is compared, so these keys close the box with modifiers held too. Other
    // keys return false and go on to the parent.
    if (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey)
        || key.isKeyCode (juce::KeyPress::escapeKey))
    {
        HandleCloseButton();
        return true;
    }

    return false;
}

void GenericDialogContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The button may report other changes as well; only a press closes the box.
    if (m_closeButton != nullptr && source == m_closeButton.get()
        && m_closeButton->getChangeCode() == PARAM_CHANGE_PRESSED)
        HandleCloseButton();
}
