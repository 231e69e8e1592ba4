/*
 * Adds the device's own toggles, sliders and drop-down to the generic controls. Reading and
 * building are separate: ReadSkinComponents fills one record per look from the skin, and the const
 * Create methods later build any number of controls from those records. The constructor puts black
 * into the toggle label colours beforehand, so the skin has to name only the colours that differ.
 * The skin must therefore be read before controls are requested.
 */
#include "ui/toolkit/factories/Xj5ControlManager.h"

#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

// Defines the storage behind the header's JUCE_DECLARE_SINGLETON. The true given there means that
// getInstance() does not build a new instance once the old one has been deleted.
JUCE_IMPLEMENT_SINGLETON (Xj5ControlManager)

namespace
{
    // Labels of a toggle look that the skin leaves without colours draw in black.
    void SetLabelColours (TOGGLE_BTN_PROPS& props)
    {
        // The value is ARGB, so the leading FF makes it opaque; a plain 0 would be fully
        // transparent.
        constexpr juce::uint32 black = 0xFF000000;
        // The list holds pointers because a list of the labels themselves would hold copies, and
        // the colours would never reach props.
        for (auto* label : { &props.primary, &props.secondary, &props.onLabel, &props.offLabel })
            label->normal = label->over = label->down = label->active = black;
    }
} // namespace

Xj5ControlManager::Xj5ControlManager()
{
    // This has to happen before the skin is read, or it would overwrite the skin's colours.
    SetLabelColours (m_toggle);
    SetLabelColours (m_toggleSingleLine);
}

Xj5ControlManager::~Xj5ControlManager()
{
    // Clears the shared pointer so that getInstance() cannot hand out a destroyed object. JUCE
    // does so only if the pointer refers to this object, so destroying a separately constructed
    // manager leaves the shared one in place.
    clearSingletonInstance();
}

void Xj5ControlManager::ReadSkinComponents (SkinManager* skin)
{
    // The base runs first, and also for a null skin, so it learns of that case too. The early
    // returns below leave the device's records as they were.
    ControlManager::ReadSkinComponents (skin);
    if (skin == nullptr)
        return;

    const auto* section = Skin_FindSection (skin->getSkinXML(), SkinSection::GenericControls);
    if (section == nullptr)
        return;

    namespace W = SkinControlWidget;
    // Widgets with other names share this section and are passed over without an error.
    for (const auto* widget : section->getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = widget->getStringAttribute (SkinAttribute::name);
        // Both slider looks go through the same reader and record type. The number of positions is
        // not part of this choice; it is fixed when a slider is built.
        if (name == W::toggle)
            Skin_ReadGenericToggleButton (widget, m_toggle);
        else if (name == W::toggleSingleLine)
            Skin_ReadGenericToggleButton (widget, m_toggleSingleLine);
        else if (name == W::tristate_slider)
            Skin_ReadTriStateSlider (widget, m_triState);
        else if (name == W::bistate_slider)
            Skin_ReadTriStateSlider (widget, m_biState);
    }
}

std::unique_ptr<QORToggleButton> Xj5ControlManager::CreateToggleButton (bool hasModifier,
                                                                        const juce::String& label) const
{
    return CreateGenericToggleButton (hasModifier, true, label, m_toggle);
}

// Differs from CreateToggleButton only in the record it hands to the shared helper.
std::unique_ptr<QORToggleButton> Xj5ControlManager::CreateToggleSingleLineButton (bool hasModifier,
                                                                                  const juce::String& label) const
{
    return CreateGenericToggleButton (hasModifier, true, label, m_toggleSingleLine);
}

std::unique_ptr<TriStateSlider> Xj5ControlManager::CreateTriStateSlider (const juce::String& label,
                                                                         bool hasModifier) const
{
    // The count goes to the helper and again to SetDetentCount, and the two must stay equal. The
    // helper may return none, hence the test before the second call.
    auto slider = CreateMultiStateSlider (m_triState, label, hasModifier, 3);
    if (slider != nullptr)
        slider->SetDetentCount (3);
    return slider;
}

std::unique_ptr<TriStateSlider> Xj5ControlManager::CreateBiStateSlider (const juce::String& label,
                                                                        bool hasModifier) const
{
    // A two-position slider is the same TriStateSlider class with its own record and a count of 2.
    auto slider = CreateMultiStateSlider (m_biState, label, hasModifier, 2);
    if (slider != nullptr)
        slider->SetDetentCount (2);
    return slider;
}

std::unique_ptr<DropDownLargeList> Xj5ControlManager::CreateDropDownLargeList (DROPDOWN_SIZE size,
                                                                               EXTENDED_BUTTONS buttons,
                                                                               DROPDOWN_LABEL_STYLE style,
                                                                               PRESETLIST_TYPE listing,
                                                                               const juce::String& label) const
{
    // Tested up front because the drop-down is given no ready fonts and has to get them through
    // the skin.
    auto* skin = GetSkin();
    if (skin == nullptr)
        return nullptr;

    // The drop-down makes its label, field and italic field fonts from the record's typefaces through the skin.
    auto list = std::make_unique<DropDownLargeList> (GetDropDownExProps(), nullptr, nullptr, nullptr, skin);
    list->SetLabelText (style, label);
    list->SetExtendedButtons (buttons);
    list->SetControlSize (size);
    list->SetListingType (listing);
    return list;
}
