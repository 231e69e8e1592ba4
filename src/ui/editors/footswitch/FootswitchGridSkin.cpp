// The footswitch editor as its skin section describes it: bounds and fill, the geometry and label looks of
// its `Grid`, its title and instructions, its mode switch and the looks of empty and filled slots.

#include "ui/editors/footswitch/FootswitchGrid.h"

#include "ui/editors/grid/BlockPropertiesReading.h"
#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"

namespace
{
    namespace A = SkinFootswitchAttribute;
    namespace G = SkinGridAttribute;
    namespace W = SkinWidgetAttribute;

    // Builds the look of one slot state from its property element. Borders come from the shared
    // grid reader, and the footswitch-only images, overlay strengths and caption are added on top.
    // Caption fields are filled only when a typeface is found. Otherwise `hasFont` stays false,
    // which `BlockComponent::paintButton` takes as no caption to draw, even if the element carries
    // a text.
    BLOCK_PROPERTIES ReadSlotLook (SkinManager* skin, const juce::XmlElement& e)
    {
        using namespace SkinReading;
        auto block = Skin_ReadBlockBorders (skin, e);
        block.icon = Image (skin, e, G::icon);
        block.overlay1 = Image (skin, e, A::overlay1);
        block.overlay2 = Image (skin, e, A::overlay2);
        block.overlayAlphaActive = Real (e, A::overlayAlphaActive);
        block.overlayAlphaInactive = Real (e, A::overlayAlphaInactive);

        // A null skin or an element without a font attribute ends in a null typeface, so the asset
        // lookup runs only when there is both a skin and a name to look up.
        const auto typeface = skin != nullptr && Has (e, W::font) ? skin->getTypefaceAssetByFileName (Text (e, W::font))
                                                                  : juce::Typeface::Ptr();
        if (typeface != nullptr)
        {
            block.hasFont = true;
            block.font = juce::Font (typeface);
            // Kept apart from the font, because the painter sets the height itself with
            // `withHeight` when it draws the caption.
            block.fontSize = Integer (e, W::fontSize);
            block.fontColor = Colour (e, W::fontColor);
            block.fontColorOver = Colour (e, A::fontColorOver);
            block.text = Text (e, W::text);
            block.textOver = Text (e, A::textOver);
            // Taken as raw `juce::Justification` flags, replacing the centred default of the
            // struct.
            block.justify = Integer (e, A::justify);
        }
        return block;
    }
} // namespace

// Reads the editor's section in one pass: dialog bounds and fill, slot geometry, the two text
// widgets, the mode switch, then the slot looks. Without a skin or a section it returns early, and
// everything but the border width keeps its earlier value.
void FootswitchGrid::InitializeSkinComponents()
{
    // Set ahead of the early return, so that the layout has its border width even when there is no
    // skin to read.
    m_layout.borderWidth = slotBorder;
    auto* skin = m_services.skin;
    auto* section = skin != nullptr ? Skin_FindSection (skin->getSkinXML(), SkinSection::FootswitchGrid) : nullptr;
    if (section == nullptr)
        return;

    using namespace SkinReading;
    // An empty rectangle is not taken over, so the bounds set before this call survive a section
    // that gives no usable size. The fill below has no such test and is assigned whatever was
    // read.
    if (const auto bounds = Rect (*section, SkinAttribute::dlgBounds); ! bounds.isEmpty())
        m_dlgBounds = bounds;
    m_dlgColor = Colour (*section, SkinAttribute::dlgColor);

    // Without a `Grid` child the whole layout block is skipped. With one, each field below is
    // assigned unconditionally, so earlier layout values do not survive a partly filled element.
    if (auto* grid = section->getChildByName (SkinElement::Grid))
    {
        auto& l = m_layout;
        const auto& e = *grid;
        l.controlSpacingX = Integer (e, A::controlSpacingX);
        l.controlSpacingY = Integer (e, A::controlSpacingY);
        l.blockWidth = Integer (e, G::blockWidth);
        l.blockHeight = Integer (e, G::blockHeight);
        l.blockOffsetX = Integer (e, G::blockOffsetX);
        l.blockOffsetY = Integer (e, G::blockOffsetY);
        l.blockLabelWidth = Integer (e, A::blockLabelWidth);
        l.blockLabelHeight = Integer (e, A::blockLabelHeight);
        l.blockLabelOffsetX = Integer (e, A::blockLabelOffsetX);
        l.blockLabelOffsetY = Integer (e, A::blockLabelOffsetY);
        l.blockLabelFont = Text (e, A::blockLabelFont);
        l.blockLabelFontSize = Real (e, A::blockLabelFontSize);
        l.blockLabelFontColor = Colour (e, A::blockLabelFontColor);
        l.blockLabelJustify = Integer (e, A::blockLabelJustify);
        l.globalLabelWidth = Integer (e, A::globalLabelWidth);
        l.globalLabelHeight = Integer (e, A::globalLabelHeight);
        l.globalLabelOffsetX = Integer (e, A::globalLabelOffsetX);
        l.globalLabelOffsetY = Integer (e, A::globalLabelOffsetY);
        l.globalLabelFont = Text (e, A::globalLabelFont);
        l.globalLabelFontSize = Real (e, A::globalLabelFontSize);
        l.globalLabelFontColor = Colour (e, A::globalLabelFontColor);
        l.globalLabelJustify = Integer (e, A::globalLabelJustify);
        l.globalBtnOffsetX = Integer (e, A::globalBtnOffsetX);
        l.globalBtnOffsetY = Integer (e, A::globalBtnOffsetY);
        l.globalBtn = Image (skin, e, A::globalBtn);
        l.globalBtnDown = Image (skin, e, A::globalBtnDown);
        l.globalBtnOver = Image (skin, e, A::globalBtnOver);
        l.presetModeSwitchOffsetX = Integer (e, A::presetModeSwitchOffsetX);
        l.presetModeSwitchOffsetY = Integer (e, A::presetModeSwitchOffsetY);
        l.globalModeSwitchOffsetX = Integer (e, A::globalModeSwitchOffsetX);
        l.globalModeSwitchOffsetY = Integer (e, A::globalModeSwitchOffsetY);
    }

    // The null tests make the first widget that yields a component win. Later ones of the same
    // name are ignored, and a repeated call keeps the existing components instead of adding second
    // ones. If creation returns null, a later widget of that name gets its turn.
    for (auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = widget->getStringAttribute (SkinAttribute::name);
        if (name == A::title && m_titleLabel == nullptr)
        {
            m_titleLabel = CreateLabel (skin, widget, name);
            if (m_titleLabel != nullptr)
            {
                m_titleLabel->UseAlpha (false);
                addAndMakeVisible (*m_titleLabel);
            }
        }
        else if (name == A::info && m_info == nullptr)
        {
            m_info = CreateTextEditor (skin, widget, name);
            if (m_info != nullptr)
            {
                // The instructions use a text editor for its wrapping of long lines, and the
                // following calls take away what would make it look editable: typing, caret,
                // context menu and text cursor.
                m_info->setMultiLine (true, true);
                m_info->setReadOnly (true);
                m_info->setCaretVisible (false);
                m_info->setPopupMenuEnabled (false);
                m_info->setMouseCursor (juce::MouseCursor::NormalCursor);
                addAndMakeVisible (*m_info);
            }
        }
    }

    if (auto* dip = section->getChildByName (SkinElement::DipSwitchProperty); dip != nullptr && m_services.controls)
        m_services.controls->Skin_ReadDipSwitch (dip, m_dipSwitch);

    // Unlike the widgets above, a repeated name overwrites here, so the last matching property
    // decides the look. Properties with other names are passed over.
    for (auto* property : section->getChildWithTagNameIterator (SkinElement::BlockProperty))
    {
        const auto name = property->getStringAttribute (SkinAttribute::name);
        if (name == SkinGridWidget::emptyBlock)
            m_emptyBlock = ReadSlotLook (skin, *property);
        else if (name == SkinGridWidget::effectBlock)
            m_effectBlock = ReadSlotLook (skin, *property);
    }
}
