/*
 * Builds the preferences dialog from the skin and steers its pages. The dialog's own section is
 * read first because tags and pages take their bounds, fonts and colours from it; then each page
 * section found adds a page, a tag and a table row. Tag clicks and arrow keys both end in
 * ShowCategory, which selects one row. Sequencer and pause messages set two flags, and
 * ApplyControlState works out from them whether the controls may act.
 */
#include "ui/preferences/PreferencesDialogContent.h"

#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetChangeCodes.h"
#include "device/sequencing/PresetManager.h"
#include "ui/preferences/PrefsCacheContent.h"
#include "ui/preferences/PrefsGeneralContent.h"
#include "ui/preferences/PrefsPromptsContent.h"
#include "ui/preferences/PrefsWorkspaceContent.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace S = SkinShellAttribute;
    namespace O = SkinOverlayAttribute;
    using namespace SkinReading;

    // The sequences during which the dialog's controls wait, by their begin code (the end code is one more).
    bool BeginsWaiting (int code)
    {
        // HandleSequencerCode also calls this with code - 1 to recognise an end, so the list may
        // hold begin codes only. An end code added here would start a wait instead of finishing
        // one.
        switch (code)
        {
            case PCC_QUERY_DEVICE_VERSION_BEGIN:
            case PCC_INITIALIZATION_BEGIN:
            case PCC_REFRESH_CONFIG_BEGIN:
            case PCC_REFRESH_PRESET_NAMES_BEGIN:
            case PCC_REFRESH_CAB_NAMES_BEGIN:
            case PCC_BLOCK_LIBRARY_LOAD_BEGIN: return true;
            default: return false;
        }
    }

    std::unique_ptr<juce::Font> OwnedFont (SkinManager* skin, const juce::String& file, float size)
    {
        // A null font is how paint learns to leave out the title or the description.
        if (skin == nullptr || file.isEmpty())
            return nullptr;
        return std::make_unique<juce::Font> (skin->getFontByFileName (file, size));
    }
} // namespace

PreferencesDialogContent::PreferencesDialogContent (ShellWindow& window, const PreferencesServices& services)
    : m_window (window)
    , m_services (services)
{
    setWantsKeyboardFocus (false);
    InitializeSkinComponents();
    // The size comes from the background image, so the skin has to be read first.
    setSize (m_width, m_height);
    // With no pages built this returns without effect, since index 0 is already past the end.
    ShowCategory (0);
}

PreferencesDialogContent::~PreferencesDialogContent()
{
    // The tags are still alive here; members are destroyed only after this body has run.
    for (auto* tag : m_tags)
        tag->removeChangeListener (this);
}

void PreferencesDialogContent::InitializeSkinComponents()
{
    auto* skin = m_services.skin;
    const auto* root = skin != nullptr ? skin->getSkinXML() : nullptr;
    const auto* section = Skin_FindSection (root, SkinSection::PreferencesDialog);
    // Without this section the fields keep their defaults, and the page sections are still tried
    // below.
    if (section != nullptr)
    {
        const auto& e = *section;
        m_background = Image (skin, e, SkinViewAttribute::background);
        m_width = m_background.getWidth();
        m_height = m_background.getHeight();
        m_x = Integer (e, SkinViewAttribute::positionX);
        m_y = Integer (e, SkinViewAttribute::positionY);
        // A missing attribute leaves its rectangle empty. An empty m_dlgBounds contains no point,
        // so any press that reaches mouseDown would then hide the dialog.
        for (auto [attribute, field] :
             { std::pair { SkinAttribute::dlgBounds, &m_dlgBounds }, std::pair { S::categoryBounds, &m_categoryBounds },
               std::pair { S::userControlBounds, &m_pageBounds }, std::pair { O::titleBarBounds, &m_titleBounds } })
            if (Has (e, attribute))
                *field = Rect (e, attribute);

        // Read before the font, which is created at this size; 12 stays in force when the
        // attribute is missing.
        if (Has (e, O::titleFontSize))
            m_titleSize = Real (e, O::titleFontSize);
        m_titleFont = OwnedFont (skin, Text (e, O::titleFont), m_titleSize);
        m_titleColour = juce::Colour (ColourOr (e, O::titleFontColor, m_titleColour.getARGB()));
        m_title = Text (e, O::titleString);

        m_descriptionSize = Real (e, S::mainDescriptionFontSize);
        m_descriptionFont = OwnedFont (skin, Text (e, S::mainDescriptionFont), m_descriptionSize);
        m_descriptionColour = juce::Colour (ColourOr (e, S::mainDescriptionFontColor, m_descriptionColour.getARGB()));
        m_description = Text (e, S::mainDescriptionString);
        // The box is measured from the text, so the font and the description must be loaded by
        // now. The width is rounded up so the end of the text is not cut off: 200.3 becomes 201.
        if (Has (e, S::mainDescriptionPosition) && m_descriptionFont != nullptr)
        {
            const auto place = Skin_ParsePoint (Text (e, S::mainDescriptionPosition));
            m_descriptionBounds = {
                place.x, place.y, juce::roundToInt (std::ceil (m_descriptionFont->getStringWidthFloat (m_description))),
                juce::roundToInt (m_descriptionSize)
            };
        }

        m_categoryFont = Text (e, S::categoryFont);
        m_categoryFontSize = Real (e, S::categoryFontSize);
        m_categoryJustify = Integer (e, S::categoryTextJustify);
        m_categoryHeight = Integer (e, S::categoryHeight);
        m_categorySpacing = Integer (e, S::categoryTagSpacing);
        // The order is fixed: CreateCategoryTag picks these colours by index, as text and
        // background pairs for normal, selected and mouse-over.
        const char* const colours[] = { S::categoryNormalTextColor,    S::categoryNormalBgColor,
                                        S::categorySelectedTextColor,  S::categorySelectedBgColor,
                                        S::categoryMouseOverTextColor, S::categoryMouseOverBgColor };
        // A colour missing from the skin keeps its default: black text or a fully transparent
        // background.
        for (int i = 0; i < 6; ++i)
            m_categoryColours[i] = ColourOr (e, colours[i], m_categoryColours[i]);

        for (auto* widget : e.getChildWithTagNameIterator (SkinElement::Widget))
            if (widget->getStringAttribute (SkinAttribute::name) == O::Close)
                if ((m_closeButton = CreateQorDrawableButton (skin, widget, O::Close, this, false)))
                    addAndMakeVisible (*m_closeButton);
    }

    // The order of these calls is the order of the tags from top to bottom and sets the category
    // indexes. A skin without a section closes the gap: with no workspace section, the cache page
    // gets index 1.
    AddPage (root, SkinSection::PreferencesGeneral, m_general);
    AddPage (root, SkinSection::PreferencesWorkspace, m_workspace);
    AddPage (root, SkinSection::PreferencesCache, m_cache);
    AddPage (root, SkinSection::PreferencesPrompts, m_prompts);
}

template <typename Page>
void PreferencesDialogContent::AddPage (const juce::XmlElement* root, const char* section, std::unique_ptr<Page>& page)
{
    const auto* pageSection = Skin_FindSection (root, section);
    if (pageSection == nullptr)
        return;

    const auto name = pageSection->getStringAttribute (SkinAttribute::name);
    // The page receives this pointer while the dialog's constructor is still running, so its own
    // constructor must not count on later pages or on the final size.
    page = std::make_unique<Page> (name, this, *pageSection, m_pageBounds);
    addAndMakeVisible (*page);
    // The count before the tag is added is the new tag's index. It matches the row index because
    // tags and rows grow together, one of each per page.
    auto tag = CreateCategoryTag (name, m_tags.size());
    addAndMakeVisible (*tag);
    AddCategoryTableEntry (tag.get(), page.get());
    // Ownership passes to m_tags here; the row made above holds only a plain pointer.
    m_tags.add (tag.release());
}

std::unique_ptr<QORLabelComponent> PreferencesDialogContent::CreateCategoryTag (const juce::String& name, int index)
{
    const int spacing = m_categorySpacing;
    // Rows are one height plus one spacing apart. With a column top of 10, spacing 4 and height
    // 20, tag 0 sits at 14 and tag 2 at 10 + 4 + 2 * 24 = 62. The width is held at zero or more
    // for a column narrower than its two margins.
    auto tag = std::make_unique<QORLabelComponent> (
        m_services.skin, m_categoryBounds.getX() + spacing,
        m_categoryBounds.getY() + spacing + index * (m_categoryHeight + spacing),
        juce::jmax (0, m_categoryBounds.getWidth() - 2 * spacing), m_categoryHeight, name, name, m_categoryFont,
        m_categoryFontSize, m_categoryColours[0], m_categoryJustify);
    // A click comes back through changeListenerCallback, which finds the page by the tag's
    // component ID.
    tag->addChangeListener (this);
    tag->AllowBroadcoast (true);
    tag->SetExtendedColors (m_categoryColours[0], m_categoryColours[1], m_categoryColours[2], m_categoryColours[3],
                            m_categoryColours[4], m_categoryColours[5]);
    return tag;
}

void PreferencesDialogContent::AddCategoryTableEntry (QORLabelComponent* tag, PreferencesCategory* page)
{
    if (tag == nullptr || page == nullptr)
        return;

    // The ID is the row's index as text, and ShowCategory compares against it. Removing or
    // reordering rows would require new IDs.
    tag->setComponentID (juce::String (m_categories.size()));
    m_categories.add (new CATEGORY_ENTRY { tag, page });
}

//==============================================================================
void PreferencesDialogContent::DisplayPreferences()
{
    UpdateContent();
    // Forces the pages to take the port state even if it has not changed since the last poll.
    RefreshMidiConnection();
    setVisible (true);
    // JUCE gives focus only to a component that wants it and is on screen, hence this order and
    // the isShowing check. Without focus, the Escape and arrow keys would not arrive.
    setWantsKeyboardFocus (true);
    if (isShowing())
        grabKeyboardFocus();
}

void PreferencesDialogContent::HidePreferences()
{
    setVisible (false);
    setWantsKeyboardFocus (false);
}

juce::Rectangle<int> PreferencesDialogContent::GetContentPosition() const
{
    return { m_x, m_y, m_width, m_height };
}

void PreferencesDialogContent::ShowCategory (int index)
{
    // Only the upper end is checked. A negative index matches no ID, so every tag is deselected
    // and every page hidden.
    if (index >= m_categories.size())
        return;

    for (auto* row : m_categories)
    {
        const bool selected = row->tag->getComponentID().getIntValue() == index;
        row->tag->SetSelected (selected);
        row->page->setVisible (selected);
    }
}

int PreferencesDialogContent::GetCategoryIndex() const
{
    for (int i = 0; i < m_categories.size(); ++i)
        if (m_categories[i]->tag->IsSelected())
            return i;
    return -1;
}

void PreferencesDialogContent::SelectNextCategory (bool next)
{
    const int count = m_categories.size();
    if (count == 0)
        return;

    // Wraps at both ends: with four rows, 3 goes on to 0 and 0 goes back to 3. With nothing
    // selected, row 0 is taken as the starting point.
    int index = juce::jmax (0, GetCategoryIndex()) + (next ? 1 : -1);
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    ShowCategory (index);
}

bool PreferencesDialogContent::IsCategoryLabel (juce::Component* component) const
{
    // Compares pointers only, so null or an unrelated component simply gives false;
    // changeListenerCallback relies on that.
    for (auto* row : m_categories)
        if (row->tag == component)
            return true;
    return false;
}

void PreferencesDialogContent::UpdateContent()
{
    for (auto* row : m_categories)
        row->page->UpdateContent();
}

void PreferencesDialogContent::EnableControls (bool enable)
{
    for (auto* row : m_categories)
    {
        row->tag->setEnabled (enable);
        row->page->EnableControls (enable);
    }
}

void PreferencesDialogContent::ApplyControlState()
{
    // Both conditions must hold, so resuming communication during a sequence does not enable the
    // controls early.
    EnableControls (! m_sequenceRunning && ! m_paused);
}

void PreferencesDialogContent::UpdateMidiConnection()
{
    auto* engine = m_services.engine;
    // Without an engine both ports count as disconnected.
    const bool input = engine != nullptr && engine->QueryInputMidiConnection();
    const bool output = engine != nullptr && engine->QueryOutputMidiConnection();
    // m_connectionKnown makes the first poll, and the one after RefreshMidiConnection, pass even
    // when both states equal the stored ones.
    if (m_connectionKnown && input == m_inputConnected && output == m_outputConnected)
        return;

    m_connectionKnown = true;
    m_inputConnected = input;
    m_outputConnected = output;
    if (m_general != nullptr)
        m_general->UpdateMidiConnection();
    if (m_cache != nullptr)
        m_cache->UpdateMidiConnection();
}

void PreferencesDialogContent::RefreshMidiConnection()
{
    m_connectionKnown = false;
    UpdateMidiConnection();
}

void PreferencesDialogContent::broadcastChangeCode (CHANGE_CODE code)
{
    // Stored before the message goes out, because sendChangeMessage delivers later and listeners
    // then ask for the code.
    m_changeCode.Set (code);
    sendChangeMessage();
}

int PreferencesDialogContent::getChangeCode() const
{
    return m_changeCode.Get();
}

void PreferencesDialogContent::HandleSequencerCode (int code, bool ok)
{
    // The cache page gets every code, including those that leave the dialog's own state alone.
    if (m_cache != nullptr)
        m_cache->HandleSequencerCode (code, ok);

    if (BeginsWaiting (code))
    {
        m_sequenceRunning = true;
        ApplyControlState();
    }
    else if (BeginsWaiting (code - 1))
    {
        // An end code, one above its begin code. The controls are released whether or not the
        // sequence succeeded, and the pages are read again because the sequence may have changed
        // what they show.
        m_sequenceRunning = false;
        ApplyControlState();
        UpdateContent();
    }
    else if (code == PCC_TIME_OUT)
    {
        // A time-out ends the wait as well, but does not refresh the pages.
        m_sequenceRunning = false;
        ApplyControlState();
    }
}

void PreferencesDialogContent::HandlePauseChange (bool paused)
{
    m_paused = paused;
    ApplyControlState();
}

//==============================================================================
void PreferencesDialogContent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    const double factor = GetScalingFactor();
    if (m_closeButton != nullptr)
        m_closeButton->SetScalingFactor (factor, false);
    // Tags and pages get the factor with false whatever applyTransform says; in JUCE a parent's
    // transform already covers its children.
    for (auto* row : m_categories)
    {
        row->tag->SetScalingFactor (factor, false);
        row->page->SetScalingFactor (factor, false);
    }
}

void PreferencesDialogContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The null test matters when there is no sequencer: a null source would otherwise equal it and
    // be dereferenced.
    if (source != nullptr && source == m_services.sequencer)
    {
        bool ok = false;
        const int code = m_services.sequencer->getChangeCode (&ok, nullptr);
        HandleSequencerCode (code, ok);
        return;
    }

    // A broadcaster need not be a component, so the cast may give null. IsCategoryLabel then
    // returns false, and tag is used only after a match.
    auto* tag = dynamic_cast<juce::Component*> (source);
    if (IsCategoryLabel (tag))
    {
        ShowCategory (tag->getComponentID().getIntValue());
        return;
    }

    // The message only prompts a look; the pause state itself is read from the engine, and no
    // engine counts as not paused.
    if (source == &m_window.GetChangeBroadcaster() && m_window.GetChangeCode() == 1)
        HandlePauseChange (m_services.engine != nullptr && m_services.engine->IsOutgoingPaused());
}

void PreferencesDialogContent::buttonClicked (juce::Button* button)
{
    if (button == m_closeButton.get())
        HidePreferences();
}

void PreferencesDialogContent::mouseDown (const juce::MouseEvent& e)
{
    // The component can be larger than the visible dialog, so a press on the surrounding area
    // closes it. Presses on child components normally go to those children instead.
    if (! m_dlgBounds.contains (e.getPosition()))
        HidePreferences();
    juce::Component::mouseDown (e);
}

bool PreferencesDialogContent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        HidePreferences();
    else if (key == juce::KeyPress::upKey)
        SelectNextCategory (false);
    else if (key == juce::KeyPress::downKey)
        SelectNextCategory (true);
    else
        return false;
    // Reports the key as used, so JUCE does not offer it to parent components; other keys returned
    // false above.
    return true;
}

void PreferencesDialogContent::paint (juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImageAt (m_background, 0, 0);

    if (m_titleFont != nullptr)
    {
        g.setFont (m_titleFont->withHeight (m_titleSize));
        g.setColour (m_titleColour);
        g.drawText (m_title, m_titleBounds, juce::Justification::centred, false);
    }

    if (m_descriptionFont != nullptr)
    {
        g.setFont (m_descriptionFont->withHeight (m_descriptionSize));
        g.setColour (m_descriptionColour);
        // Drawn into the box measured from the skin's text; without a position attribute that box
        // is empty.
        g.drawText (m_description, m_descriptionBounds, juce::Justification::centredLeft, false);
    }
}
