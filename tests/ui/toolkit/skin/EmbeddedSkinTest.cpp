// The embedded skin and layout description, checked whole: every name known, every picture and typeface
// present, every reader served, every page laid out.

#include "EmbeddedSkin.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/tables/Xj5LayoutNames.h"
#include "device/model/tables/Xj5Utilities.h"
#include "ui/toolkit/BlockIconSetNames.h"
#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <set>

namespace
{
    // An archive without the name gives index -1 and then a null stream, so a missing entry and
    // one that does not parse both come back as null.
    std::unique_ptr<juce::XmlElement> Entry (juce::ZipFile& zip, const char* name)
    {
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (zip.getIndexOfFileName (name)));
        return in != nullptr ? juce::parseXML (in->readEntireStreamAsString()) : nullptr;
    }

    // Every quoted word of the names header and the headers of its folder.
    std::set<juce::String> Vocabulary()
    {
        std::set<juce::String> words;
        const juce::File folder (XJ5_SKIN_VOCABULARY_FOLDER);
        // True makes the search recursive, so headers in subfolders add their words too.
        for (const auto& header : folder.findChildFiles (juce::File::findFiles, true, "*.h"))
        {
            auto text = header.loadFileAsString();
            // Steps from one '= "' to the next. The three characters are skipped and the word runs
            // to the closing quote, so a line ending in = "Row"; adds Row. Only this spacing is
            // recognised: a string written without the blank after the equals sign is not
            // collected.
            for (int start = text.indexOf ("= \""); start >= 0; start = text.indexOf (start + 1, "= \""))
                words.insert (text.substring (start + 3).upToFirstOccurrenceOf ("\"", false, false));
        }
        return words;
    }
} // namespace

TEST_F (EmbeddedSkin, EveryTagAttributeAndWidgetNameIsAWordOfTheNamesHeader)
{
    const auto words = Vocabulary();
    // A wrong or empty folder would give no words at all; this stops the test there instead of
    // reporting every name of the skin as unknown.
    ASSERT_GT (words.size(), 300u);

    // Block icons and page layouts carry names of their own tables, checked below.
    const std::set<juce::String> ownNames { SkinElement::BlockIcon, SkinElement::PageLayout };

    // A std::function, since the lambda calls itself by name to go down through the children.
    std::function<void (const juce::XmlElement&)> check = [&] (const juce::XmlElement& element)
    {
        EXPECT_EQ (words.count (element.getTagName()), 1u) << "tag " << element.getTagName();
        for (int i = 0; i < element.getNumAttributes(); ++i)
            EXPECT_EQ (words.count (element.getAttributeName (i)), 1u)
                << element.getTagName() << " attribute " << element.getAttributeName (i);
        // The root element's own name is exempt as well as those of the two element types above,
        // while their tags and attributes are still checked.
        if (element.hasAttribute (SkinAttribute::name) && ownNames.count (element.getTagName()) == 0
            && &element != skin)
        {
            EXPECT_EQ (words.count (element.getStringAttribute (SkinAttribute::name)), 1u)
                << element.getTagName() << " named " << element.getStringAttribute (SkinAttribute::name);
        }
        for (auto* child : element.getChildIterator())
            check (*child);
    };
    check (*skin);
}

TEST_F (EmbeddedSkin, EveryPictureAndTypefaceItNamesIsInTheArchive)
{
    int pictures = 0, typefaces = 0;
    std::function<void (const juce::XmlElement&)> check = [&] (const juce::XmlElement& element)
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            // The ending of the value decides what it names, whatever the attribute is called, so
            // a picture under a new attribute is checked without a change here.
            const auto value = element.getAttributeValue (i);
            if (value.endsWithIgnoreCase (".png"))
            {
                ++pictures;
                // Skin_ImageKey turns the written file name into the key under which the engine
                // looks up the picture.
                EXPECT_TRUE (engine.getImageFromHashcodeAndTest (Skin_ImageKey (value)).isValid()) << value;
            }
            else if (value.endsWithIgnoreCase (".stf"))
            {
                ++typefaces;
                EXPECT_NE (engine.getTypefaceAssetByFileNameAndTest (value), nullptr) << value;
            }
        }
        for (auto* child : element.getChildIterator())
            check (*child);
    };
    check (*skin);

    // These lower limits keep the test from passing on a skin in which the walk found next to
    // nothing.
    EXPECT_GT (pictures, 400);
    EXPECT_GT (typefaces, 20);
    // The counts belong to the engine shared by the suite, so they can also include misses from
    // loading and from tests that ran earlier, not only from this walk.
    EXPECT_EQ (engine.getImageFallbackCount(), 0);
    EXPECT_EQ (engine.getTypefaceMissCount(), 0);
    EXPECT_TRUE (engine.getUndecodableEntries().isEmpty()) << engine.getUndecodableEntries().joinIntoString (", ");
}

TEST_F (EmbeddedSkin, TheControlManagerReadsEveryGenericControlWithItsPictures)
{
    ControlManager controls;
    controls.ReadSkinComponents (&engine);

    EXPECT_TRUE (controls.GetPushButtonProps().present);
    EXPECT_TRUE (controls.GetPageTabProps().present);
    EXPECT_EQ (controls.GetPageTabProps().maxButtonCount, 8);
    // The picture is looked at only if the section was present, and either failure shows up as
    // this one expectation.
    EXPECT_TRUE (controls.GetMixerSliderProps().present && controls.GetMixerSliderProps().knob.isValid());
    EXPECT_TRUE (controls.GetRotaryKnobProps().present && controls.GetRotaryKnobProps().knobTop.isValid());
    EXPECT_TRUE (controls.GetMeterProps().present && controls.GetMeterProps().imageOn.isValid());
    EXPECT_TRUE (controls.GetLabelProps().present);
    EXPECT_TRUE (controls.GetSequencerSliderProps().present);
    EXPECT_TRUE (controls.GetSequencerReadoutProps().present);

    // The drop-down's buttons and fields at the sizes the drop-down lays itself out for.
    const auto& dropDown = controls.GetDropDownExProps();
    // Goes through pointers, so the picture sets are not copied. The modifier and add buttons
    // measure 25 by 18, the up and down buttons below 25 by 13.
    for (const auto* set : { &dropDown.modifier, &dropDown.add })
        for (const auto* image : { &set->normal, &set->on, &set->over })
            EXPECT_EQ (image->getBounds(), juce::Rectangle<int> (0, 0, 25, 18));
    for (const auto* set : { &dropDown.up, &dropDown.down })
        for (const auto* image : { &set->normal, &set->on, &set->over })
            EXPECT_EQ (image->getBounds(), juce::Rectangle<int> (0, 0, 25, 13));
    // Only the height is fixed at 24; the widths of the four backgrounds are left open.
    for (const auto* field : { &dropDown.fieldBackgroundSmall, &dropDown.fieldBackground,
                               &dropDown.fieldBackgroundLarge, &dropDown.fieldBackgroundHuge })
        EXPECT_EQ (field->getHeight(), 24);
    EXPECT_GT (dropDown.buttonGap, 0);

    // The device control manager's four kinds, read by the same readers.
    auto* section = Section (SkinSection::GenericControls);
    // ASSERT, because both loops below call through this pointer.
    ASSERT_NE (section, nullptr);
    for (auto* name : { SkinControlWidget::toggle, SkinControlWidget::toggleSingleLine })
    {
        // A new record for each name, so values read for the first toggle cannot make the second
        // one pass.
        TOGGLE_BTN_PROPS toggle;
        controls.Skin_ReadGenericToggleButton (section->getChildByAttribute (SkinAttribute::name, name), toggle);
        EXPECT_TRUE (toggle.present && toggle.imageOn.isValid() && toggle.imageModifierOff.isValid()) << name;
    }
    for (auto* name : { SkinControlWidget::tristate_slider, SkinControlWidget::bistate_slider })
    {
        // Also new in each round. Both slider kinds go through one reader and must bring a knob, a
        // label and sub-labels.
        TRISTATE_SLIDER_PROPS slider;
        controls.Skin_ReadTriStateSlider (section->getChildByAttribute (SkinAttribute::name, name), slider);
        EXPECT_TRUE (slider.read && slider.knob.isValid() && slider.hasLabel && slider.hasSubLabels) << name;
    }
    // Comes after all the reading, because a fallback picture could be valid too and so pass the
    // isValid checks above; the count shows whether one was handed out.
    EXPECT_EQ (engine.getImageFallbackCount(), 0);
}

TEST_F (EmbeddedSkin, EveryBlockTypeHasAnIconSetOfFivePictures)
{
    auto* grid = Section (SkinSection::GridUnitSkin);
    ASSERT_NE (grid, nullptr);
    auto* icons = grid->getChildByName (SkinElement::BlockIcons);
    ASSERT_NE (icons, nullptr);

    std::set<juce::String> found;
    for (auto* icon : icons->getChildWithTagNameIterator (SkinElement::BlockIcon))
    {
        const auto name = icon->getStringAttribute (SkinAttribute::name);
        // insert reports false for a name already seen, so two icon sets for one block are caught
        // here and not hidden by the set.
        EXPECT_TRUE (found.insert (name).second) << "twice: " << name;

        namespace G = SkinGridAttribute;
        // The menu picture measures 16 by 16 and the four grid pictures below 45 by 37. A missing
        // picture has empty bounds or another size and fails the same comparison.
        EXPECT_EQ (
            engine.getImageFromHashcodeAndTest (Skin_ImageKey (icon->getStringAttribute (G::iconMenu))).getBounds(),
            juce::Rectangle<int> (0, 0, 16, 16))
            << name;
        for (auto* attribute : { G::icon, G::iconOver, G::iconDown, G::iconBypassed })
            EXPECT_EQ (
                engine.getImageFromHashcodeAndTest (Skin_ImageKey (icon->getStringAttribute (attribute))).getBounds(),
                juce::Rectangle<int> (0, 0, 45, 37))
                << name << " " << attribute;
    }

    // The equal count and the loop below work together: the loop finds a table name without an
    // icon, the count an icon that the table does not name.
    EXPECT_EQ (found.size(), std::size (kBlockIconSetNames));
    for (auto* name : kBlockIconSetNames)
        EXPECT_EQ (found.count (name), 1u) << name;

    for (auto* element : { SkinElement::MouseCursors, SkinElement::BlockOverlays })
        EXPECT_NE (grid->getChildByName (element), nullptr) << element;
    EXPECT_EQ (grid->getChildByName (SkinElement::MouseCursors)->getNumChildElements(), 4);
    EXPECT_EQ (grid->getChildByName (SkinElement::BlockOverlays)->getNumChildElements(), 3);
    EXPECT_EQ (engine.getImageFallbackCount(), 0);
}

TEST_F (EmbeddedSkin, EveryPageLayoutNameHasItsPageLayout)
{
    auto* layouts = Section (SkinSection::PageLayouts);
    ASSERT_NE (layouts, nullptr);
    // The row with value -1 closes the table and names no layout.
    for (auto* row = g_skinPageLayoutString; row->value != -1; ++row)
        EXPECT_NE (layouts->getChildByAttribute (SkinPageLayoutAttribute::name, row->text), nullptr) << row->text;
    // One less than the array's size because of the closing row. The loop above finds missing
    // layouts; this count finds surplus ones.
    EXPECT_EQ (layouts->getNumChildElements(), (int) std::size (g_skinPageLayoutString) - 1);
}

//==============================================================================
namespace
{
    // Reads the layout document alone, without a skin engine. GoogleTest constructs the fixture
    // anew for each test, so each has its own document and manager.
    class EmbeddedLayouts : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            document = Entry (zip, SkinAsset::blockLayoutXml);
            ASSERT_NE (document, nullptr);
            // The names of types, parameters and page layouts are registered before the document
            // is read, because the reader needs them to turn its names into ids.
            for (auto* row = g_skinEffectTypeStrings; row->value != -1; ++row)
                manager.EffectLayouts_AddEffectType (row->text, row->value);
            for (auto* row = XJ5::g_skinEffectIdStrings; row->value != -1; ++row)
                manager.EffectLayouts_AddEffectId (row->text, row->value);
            for (auto* row = g_skinPageLayoutString; row->value != -1; ++row)
                manager.EffectLayouts_AddPageLayout (row->text, row->value);
            // ASSERT in SetUp keeps the test body from running on a manager that could not read
            // the document.
            ASSERT_TRUE (manager.InitializeEffectLayouts (document.get()).wasOk());
        }

        // Goes from type to variant to page and gives null at the first step that finds nothing,
        // so a test can check the result once. The page belongs to the manager and must not be
        // deleted.
        EffectPage* FindPage (const char* type, const char* variant, const char* page) const
        {
            const int value = EffectLayoutManager::FindValueByString (TypeNames(), type);
            auto* layout = manager.GetEffectLayout ((unsigned) value);
            auto* v = layout != nullptr ? layout->GetEffectVariant (variant) : nullptr;
            return v != nullptr ? v->GetEffectPage (juce::String (page)) : nullptr;
        }

        // Copies the type table without its closing row into the list form that FindValueByString
        // takes. It is static because it uses nothing of the fixture.
        static EffectLayoutManager::NameTable TypeNames()
        {
            EffectLayoutManager::NameTable names;
            for (auto* row = g_skinEffectTypeStrings; row->value != -1; ++row)
                names.add ({ row->text, row->value });
            return names;
        }

        // Declared before the zip, which reads from it for as long as it lives; false means that
        // the embedded bytes are used in place and not copied.
        juce::MemoryInputStream stream { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false };
        juce::ZipFile zip { stream };
        std::unique_ptr<juce::XmlElement> document;
        Xj5EffectLayoutManager manager;
    };

    // Counts only elements with the tag that stand directly in a Row directly under the parent;
    // anything nested deeper or outside a row is left out. A null parent counts as 0, so a page
    // without a Mixer element is expected to have no mixer controls.
    int Count (const juce::XmlElement* parent, const char* tag)
    {
        int count = 0;
        if (parent != nullptr)
            for (auto* row : parent->getChildWithTagNameIterator ("Row"))
                for (auto* control : row->getChildWithTagNameIterator (tag))
                    count += control != nullptr ? 1 : 0;
        return count;
    }
} // namespace

// The application accepts the document only for its own name and version and its supported devices.
TEST_F (EmbeddedLayouts, TheDocumentIsAcceptedForTheSupportedDevice)
{
    // GetDeviceVersion is given no length, so the row starting with -1 has to end the list.
    const DEVICE_DATA supported[] = { { 8, 6, 0 }, { -1, 0, 0 } };
    EXPECT_EQ (document->getStringAttribute ("name"), "XJ5-Edit");
    EXPECT_EQ (document->getIntAttribute ("version"), 1);

    int devices = 0;
    for (auto* device : document->getChildWithTagNameIterator ("Device"))
    {
        int major = 0, minor = 0;
        // Fails for a model that is not in the list; ASSERT then keeps the zeros set above from
        // being compared as if they were a version.
        ASSERT_TRUE (GetDeviceVersion (supported, device->getIntAttribute ("model"), major, minor));
        EXPECT_EQ (device->getIntAttribute ("majorVersion"), major);
        ++devices;
    }
    // Also fails when the document has no Device element, in which case the loop above would have
    // checked nothing.
    EXPECT_EQ (devices, 1);
}

// A control whose parameter does not resolve is dropped by the reader; so every control of the document
// must come back, on the page it was written on.
TEST_F (EmbeddedLayouts, EveryBlockTypeIsReadWithEveryControlBoundAndEveryPageLaidOut)
{
    // A set, so a type written in more than one EditorControls element counts once in the total at
    // the end.
    std::set<int> types;
    for (auto* controls : document->getChildByName ("EffectLayouts")->getChildWithTagNameIterator ("EditorControls"))
    {
        const auto typeName = controls->getStringAttribute ("name");
        const int type = EffectLayoutManager::FindValueByString (TypeNames(), typeName);
        // The lookup gives -1 for a name that is not in the table, and that must not go on as an
        // unsigned index.
        ASSERT_NE (type, -1) << typeName;
        types.insert (type);
        auto* layout = manager.GetEffectLayout ((unsigned) type);
        ASSERT_NE (layout, nullptr) << typeName;

        for (auto* variants : controls->getChildWithTagNameIterator ("EffectVariants"))
            for (auto* variantElement : variants->getChildWithTagNameIterator ("EffectVariant"))
            {
                auto* variant = layout->GetEffectVariant (variantElement->getStringAttribute ("name"));
                ASSERT_NE (variant, nullptr) << typeName;
                // Eight is also the maxButtonCount that the skin gives the page tabs.
                EXPECT_LE (variant->GetPageCount(), 8) << typeName;
                for (auto* pageElement : variantElement->getChildWithTagNameIterator ("Page"))
                {
                    const auto pageName = pageElement->getStringAttribute ("name");
                    auto* page = variant->GetEffectPage (pageName);
                    ASSERT_NE (page, nullptr) << typeName << " " << pageName;
                    EXPECT_GT (page->pageLayoutId, 0) << typeName << " " << pageName;

                    // A page may hold several Parameters elements, and the reader puts their
                    // controls into one list, so the written ones are summed over all of them.
                    int written = 0;
                    for (auto* parameters : pageElement->getChildWithTagNameIterator ("Parameters"))
                        written += Count (parameters, "EditorControl");
                    EXPECT_EQ (page->parameterControls.size(), written) << typeName << " " << pageName;
                    // Only the first Mixer element is counted, as getChildByName returns the first
                    // match.
                    EXPECT_EQ (page->mixerControls.size(),
                               Count (pageElement->getChildByName ("Mixer"), "EditorControl"))
                        << typeName << " " << pageName;

                    for (auto* list : { &page->parameterControls, &page->mixerControls })
                        for (auto* control : *list)
                            EXPECT_TRUE (control->parameterBound || control->widgetType == EDITOR_WIDGET_SPACER)
                                << typeName << " " << control->label;
                }
            }
    }

    // Every type of the name table but the second name of the global settings.
    EXPECT_EQ (types.size(), std::size (g_skinEffectTypeStrings) - 2);
}

TEST_F (EmbeddedLayouts, ThePagesTheViewsLookUpByNameAreThere)
{
    // The names must match the document exactly, since FindPage looks up each part by its text.
    struct Named
    {
        const char* type;
        const char* variant;
        const char* page;
    };
    const Named pages[] = {
        { "Controllers", "", "Sequencer" },
        { "Controllers", "", "Modifiers" },
        { "Controllers", "", "Scene" },
        { "Controllers", "", "Ctrl Switch" },
        { "Global", "Footswitches", "Preset" },
        { "Global", "Footswitches", "Global" },
        { "Global", "Footswitches", "Function" },
        { "Output", "", "Scenes" },
        { "EffectsLoop", "", "Scenes" },
        { "ModifierDlg", "", "ModifierDlg" },
        { "Looper", "", "Controls" },
    };
    // EXPECT, so one run reports each missing page and does not stop at the first.
    for (const auto& named : pages)
        EXPECT_NE (FindPage (named.type, named.variant, named.page), nullptr)
            << named.type << " " << named.variant << " " << named.page;

    // The sequencer's two templates on the first stage, and its four placed controls.
    auto* sequencer = FindPage ("Controllers", "", "Sequencer");
    ASSERT_NE (sequencer, nullptr);
    // The exact count comes first, because the checks below index positions 0 to 5.
    ASSERT_EQ (sequencer->parameterControls.size(), 6);
    EXPECT_EQ (sequencer->parameterControls[0]->widgetType, EDITOR_WIDGET_SEQUENCER_SLIDER);
    EXPECT_EQ (sequencer->parameterControls[1]->widgetType, EDITOR_WIDGET_SEQUENCER_READOUT);
    // The slider and the readout must share one parameter id, so both templates start from the
    // same stage.
    EXPECT_EQ (sequencer->parameterControls[1]->parameterId, sequencer->parameterControls[0]->parameterId);
    // Positions 2 to 5 are the four controls that carry an exact position.
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE (sequencer->parameterControls[i]->exactPosition);

    // The looper's transport drives its controller events.
    auto* looper = FindPage ("Looper", "", "Controls");
    ASSERT_NE (looper, nullptr);
    // The count also keeps the loop below from passing over an empty list.
    ASSERT_EQ (looper->parameterControls.size(), 7);
    for (auto* control : looper->parameterControls)
        EXPECT_TRUE (control->controllerBound) << control->label;

    // The modifier dialog's fourteen settings sit where the dialog draws its frame.
    auto* modifier = FindPage ("ModifierDlg", "", "ModifierDlg");
    ASSERT_NE (modifier, nullptr);
    EXPECT_EQ (modifier->parameterControls.size(), 13);
    for (auto* control : modifier->parameterControls)
        EXPECT_TRUE (control->exactPosition) << control->label;
}
