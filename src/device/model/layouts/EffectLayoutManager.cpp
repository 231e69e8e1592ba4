/*
 * Builds the tree of layouts, variants, pages and controls from an XML description, using name
 * tables to turn its names into numbers. InitializeEffectLayouts starts the descent, each reader
 * handles one level, and ReadControls fills in placement where a control gives none. The subclass
 * supplies effect types, parameter numbers and the controls themselves. Modifier assignments go
 * into a separate list and do not touch the layouts. The look-ups return pointers to objects that
 * the manager still owns.
 */
#include "device/model/layouts/EffectLayoutManager.h"

EffectLayoutManager::~EffectLayoutManager() = default;

void EffectLayoutManager::EffectLayouts_AddEffectType (const char* name, int value)
{
    // A null name is stored as an empty one, because a std::string cannot be built from null.
    effectTypeNames.add ({ name != nullptr ? name : "", value });
}

void EffectLayoutManager::EffectLayouts_AddEffectId (const char* name, int value)
{
    effectIdNames.add ({ name != nullptr ? name : "", value });
}

void EffectLayoutManager::EffectLayouts_AddPageLayout (const char* name, int value)
{
    pageLayoutNames.add ({ name != nullptr ? name : "", value });
}

int EffectLayoutManager::FindValueByString (const NameTable& table, const juce::String& name)
{
    // The comparison is case-sensitive, unlike the look-up of variant names.
    const auto key = name.toStdString();
    for (const auto& entry : table)
        if (entry.first == key)
            return entry.second;

    return -1;
}

juce::Result EffectLayoutManager::InitializeEffectLayouts (juce::XmlElement* root)
{
    if (root == nullptr)
        return juce::Result::fail ("The layout description is missing or is not valid XML.");

    auto* layouts = root->getChildByName ("EffectLayouts");
    if (layouts == nullptr)
        return juce::Result::fail ("The layout description has no EffectLayouts element.");

    for (auto* element : layouts->getChildWithTagNameIterator ("EditorControls"))
    {
        std::unique_ptr<EffectLayout> layout (ReadEffectLayout (*element));
        // The unique_ptr lets go only once the manager has accepted the layout; a refused one is
        // deleted here. The first EditorControls element of a type therefore wins.
        if (AddEffectLayout (layout.get()))
            layout.release();
    }

    // Assignments are optional: a document without them still succeeds.
    if (auto* assignments = root->getChildByName ("ModifierAssignment"))
        Layout_ReadModifierAssignment (*assignments);

    return juce::Result::ok();
}

EffectLayout* EffectLayoutManager::ReadEffectLayout (juce::XmlElement& element)
{
    const int type = FindValueByString (effectTypeNames, element.getStringAttribute ("name"));
    auto layout = std::make_unique<EffectLayout> (type);
    // An unknown block name gives a layout of type -1 without variants; its children are not read,
    // as their parameter names need a type to resolve.
    if (type == -1)
        return layout.release();

    for (auto* variants : element.getChildWithTagNameIterator ("EffectVariants"))
    {
        for (auto* variantElement : variants->getChildWithTagNameIterator ("EffectVariant"))
        {
            std::unique_ptr<EffectVariant> variant (ReadEffectVariant (static_cast<unsigned> (type), *variantElement));
            // A variant whose name is already taken is refused and deleted with the unique_ptr.
            if (layout->AddEffectVariant (variant.get()))
                variant.release();
        }
    }

    return layout.release();
}

EffectVariant* EffectLayoutManager::ReadEffectVariant (unsigned effectType, juce::XmlElement& element)
{
    auto variant = std::make_unique<EffectVariant>();
    variant->SetVariantName (element.getStringAttribute ("name"));
    // Controls directly under the variant, outside its pages, get row 0 unless they give their
    // own.
    ReadControls (effectType, element, 0, variant->controls);

    for (auto* pageElement : element.getChildWithTagNameIterator ("Page"))
        variant->AddPage (ReadEffectPage (effectType, *pageElement));

    return variant.release();
}

EffectPage* EffectLayoutManager::ReadEffectPage (unsigned effectType, juce::XmlElement& element)
{
    auto page = std::make_unique<EffectPage>();
    page->name = element.getStringAttribute ("name");
    page->typeFilter = element.getStringAttribute ("typeContains");

    // A page bound to another block reads its controls in that block's names.
    const auto effectName = element.getStringAttribute ("effectName");
    unsigned controlType = effectType;
    if (effectName.isNotEmpty())
    {
        const int id = FindValueByString (effectIdNames, effectName);
        // The identifier must fit 16 bits. An unknown name gives -1, and the page then keeps the
        // enclosing block's type for its controls.
        if (id >= 0 && id <= 0xFFFF)
        {
            page->effectId = static_cast<juce::uint16> (id);
            controlType = static_cast<unsigned> (GetEffectType (page->effectId));
        }
    }

    const int layoutId = FindValueByString (pageLayoutNames, element.getStringAttribute ("layout"));
    // Without a known page layout the page is returned early: it keeps its name, type filter and
    // effect id, but gets no controls, graph index or version condition.
    if (layoutId == -1)
        return page.release();

    page->pageLayoutId = layoutId;
    ReadControls (controlType, element, 0, page->pageControls);

    for (auto* parameters : element.getChildWithTagNameIterator ("Parameters"))
    {
        // Rows are numbered from 0 again in each Parameters element, while the controls of all of
        // them go into one list.
        int row = 0;
        for (auto* rowElement : parameters->getChildWithTagNameIterator ("Row"))
            ReadControls (controlType, *rowElement, row++, page->parameterControls);
    }

    // Only the first Mixer element is read, unlike Parameters, which may repeat.
    if (auto* mixer = element.getChildByName ("Mixer"))
    {
        int row = 0;
        for (auto* rowElement : mixer->getChildWithTagNameIterator ("Row"))
            ReadControls (controlType, *rowElement, row++, page->mixerControls);
    }

    // Clamped before the cast, which would otherwise wrap: 70000 becomes 65535 instead of 4464.
    page->graphIndex = static_cast<juce::uint16> (juce::jlimit (0, 0xFFFF, element.getIntAttribute ("graphIndex")));
    page->version.Read (element);
    return page.release();
}

void EffectLayoutManager::ReadControls (unsigned effectType,
                                        juce::XmlElement& element,
                                        int row,
                                        juce::OwnedArray<EditorControl>& out)
{
    // Both run across one call, so each row starts afresh. Three controls with columns none, 5,
    // none get 0, 5, 1; offsets 0, 12, 0 become 0, 12, 12.
    int nextColumn = 0;
    juce::int32 carriedOffsetX = 0;

    for (auto* controlElement : element.getChildWithTagNameIterator ("EditorControl"))
    {
        auto* control = Layout_ReadEditorControl (effectType, controlElement);
        // A control the subclass could not give is skipped without using up a column.
        if (control == nullptr)
            continue;

        // The list owns the control from here; the pointer stays valid for the steps below, as
        // OwnedArray stores pointers and does not move the objects.
        out.add (control);

        if (control->row == -1)
            control->row = row;

        // Only controls without their own column advance the counter.
        if (control->column == -1)
            control->column = nextColumn++;

        if (control->offsetX == 0)
            control->offsetX = carriedOffsetX;
        else
            carriedOffsetX = control->offsetX;
    }
}

void EffectLayoutManager::Layout_ReadModifierAssignment (juce::XmlElement& element)
{
    for (auto* parameter : element.getChildWithTagNameIterator ("EffectParameter"))
    {
        // Unknown types and parameter names are passed over, so one bad entry does not stop the
        // rest.
        const int type = FindValueByString (effectTypeNames, parameter->getStringAttribute ("id"));
        if (type == -1)
            continue;

        juce::uint16 id = 0;
        if (ResolveParameterName (static_cast<unsigned> (type), parameter->getStringAttribute ("name"), id))
            SetParameterShowModifier (static_cast<unsigned> (type), id, true);
    }
}

bool EffectLayoutManager::ResolveParameterName (unsigned effectType, const juce::String& name, juce::uint16& id)
{
    const int found = GetParameterForEffectType (effectType, name);
    // 666 fits 16 bits and would pass the range test as a real identifier, so it needs a test of
    // its own.
    if (found < 0 || found > 0xFFFF || found == NO_PARAMETER_TABLE)
        return false;

    id = static_cast<juce::uint16> (found);
    return true;
}

EffectLayout* EffectLayoutManager::GetEffectLayout (unsigned effectType) const
{
    for (auto* layout : effectLayouts)
        if (static_cast<unsigned> (layout->GetEffectType()) == effectType)
            return layout;

    return nullptr;
}

PageLayout* EffectLayoutManager::GetPageLayout (unsigned id) const
{
    for (auto* layout : pageLayouts)
        if (static_cast<unsigned> (layout->id) == id)
            return layout;

    return nullptr;
}

bool EffectLayoutManager::AddEffectLayout (EffectLayout* layout)
{
    // At most one layout per type is held. On false the caller still owns the object and must
    // delete it.
    if (layout == nullptr || GetEffectLayout (static_cast<unsigned> (layout->GetEffectType())) != nullptr)
        return false;

    effectLayouts.add (layout);
    return true;
}

bool EffectLayoutManager::AddPageLayout (PageLayout* layout)
{
    if (layout == nullptr || GetPageLayout (static_cast<unsigned> (layout->id)) != nullptr)
        return false;

    pageLayouts.add (layout);
    return true;
}

EffectVariant* EffectLayoutManager::GetEffectVariant (juce::uint16 effectId, const juce::String& name)
{
    auto* layout = GetEffectLayout (static_cast<unsigned> (GetEffectType (effectId)));
    if (layout == nullptr)
        return nullptr;

    if (auto* variant = layout->GetEffectVariant (name))
        return variant;

    // An unknown variant name falls back to the first variant, so null means that the block type
    // has no layout or that its layout has no variants.
    return layout->GetEffectVariant ({});
}

void EffectLayoutManager::SetParameterShowModifier (unsigned effectType, juce::uint16 paramId, bool show)
{
    if (! GetParameterShowModifier (effectType, paramId))
        modifierAssignments.add ({ effectType, paramId, show });
}

bool EffectLayoutManager::GetParameterShowModifier (unsigned effectType, juce::uint16 paramId) const
{
    for (const auto& assignment : modifierAssignments)
        if (assignment.effectType == effectType && assignment.parameterId == paramId)
            return true;

    return false;
}

void EffectLayoutManager::DeletePageLayouts()
{
    // Deletes the layouts themselves, so pointers obtained from GetPageLayout must not be used
    // afterwards.
    pageLayouts.clear();
}

void EffectLayoutManager::DeleteEffectLayouts()
{
    // Variants obtained earlier go with their layouts; the modifier assignments and name tables
    // stay.
    effectLayouts.clear();
}
