/*
 * Checks how an XML layout description becomes the pages and controls held by
 * Xj5EffectLayoutManager. Tests of whole documents build a Reader, which registers the name
 * tables, parses the text and hands it to InitializeEffectLayouts; they then look up layouts,
 * variants, pages and controls by type, effect identifier or name. Many of them share
 * chorusDocument, which mixes valid entries with ones that must be skipped, so a change to it can
 * shift counts and columns expected elsewhere. The other tests call the control reader, the
 * version condition or the manager's add and find methods directly.
 */
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/tables/Xj5LayoutNames.h"
#include "device/model/tables/Xj5Utilities.h"

#include <gtest/gtest.h>

namespace
{
    // Each table ends with a row whose value is -1, and that row is not registered. The same -1 is
    // what FindValueByString answers for an unknown name, so it cannot serve as a real value.
    void RegisterNames (EffectLayoutManager& manager)
    {
        for (auto* row = g_skinEffectTypeStrings; row->value != -1; ++row)
            manager.EffectLayouts_AddEffectType (row->text, row->value);
        for (auto* row = XJ5::g_skinEffectIdStrings; row->value != -1; ++row)
            manager.EffectLayouts_AddEffectId (row->text, row->value);
        for (auto* row = g_skinPageLayoutString; row->value != -1; ++row)
            manager.EffectLayouts_AddPageLayout (row->text, row->value);
    }

    // Names are registered before the document is read, since type, effect and layout names are
    // resolved while reading. The parsed XML is gone when the constructor ends, so whatever the
    // tests look up later must have been copied out of it. For text that does not parse, document
    // is null and is passed on as such, which the test for malformed documents uses.
    struct Reader
    {
        explicit Reader (const char* xml)
        {
            RegisterNames (manager);
            auto document = juce::parseXML (juce::String (xml));
            result = manager.InitializeEffectLayouts (document.get());
        }

        Xj5EffectLayoutManager manager;
        // juce::Result has no public default constructor, so it needs a starting value until the
        // constructor body assigns the real one.
        juce::Result result = juce::Result::ok();
    };

    // Takes a pointer to an int member, so one helper lists rows, columns or offsets in the order
    // of the controls.
    std::vector<int> Column (const juce::OwnedArray<EditorControl>& controls, int EditorControl::*field)
    {
        std::vector<int> values;
        for (auto* control : controls)
            values.push_back (control->*field);
        return values;
    }

    juce::StringArray Labels (const juce::OwnedArray<EditorControl>& controls)
    {
        juce::StringArray labels;
        for (auto* control : controls)
            labels.add (control->label);
        return labels;
    }

    // Input for most of the tests that use Reader. Names such as dropped, untyped, ignored and
    // lost mark controls that must not appear in the result, while single letters mark those whose
    // order and place are checked. Inserting a control into a row moves the columns of those that
    // follow it.
    const char* const chorusDocument = R"(
<XJ5Layout>
  <EffectLayouts>
    <EditorControls name="Chorus">
      <EffectVariants>
        <EffectVariant name="Digital Mono" value="4">
          <EditorControl name="v" type="knob" parameterName="CHORUS_MIX"/>
          <Page name="Main" layout="CHORUS_LAYOUT" graphIndex="2" monitor="yes">
            <EditorControl name="top" type="knob" parameterName="CHORUS_RATE"/>
            <Parameters>
              <Row>
                <EditorControl name="a" type="knob" parameterName="CHORUS_RATE" offsetX="28"/>
                <EditorControl name="b" type="knob" parameterName="CHORUS_DEPTH"/>
                <EditorControl name="s" type="spacer"/>
                <EditorControl name="c" type="knob" parameterName="CHORUS_MIX" offsetX="67"/>
                <EditorControl name="d" type="knob" parameterName="CHORUS_LEVEL"/>
              </Row>
              <Row>
                <EditorControl name="e" type="knob" parameterName="CHORUS_PAN" col="3"/>
                <EditorControl name="f" type="knob" parameterName="CHORUS_HICUT" OffsetY="9"/>
                <EditorControl name="dropped" type="knob" parameterName="NO_SUCH_PARAM"/>
                <EditorControl name="untyped" parameterName="CHORUS_PAN"/>
                <EditorControl name="badtype" type="wheel" parameterName="CHORUS_PAN"/>
                <EditorControl name="g" type="toggle" parameterName="GLOBAL_BYPCTRL" positionExact="10, 20"/>
              </Row>
            </Parameters>
            <Parameters>
              <Row><EditorControl name="h" type="knob" parameterName="CHORUS_WIDTH"/></Row>
            </Parameters>
            <Mixer>
              <Row><EditorControl name="m0" type="slider" parameterName="CHORUS_LEVEL"/></Row>
              <Row><EditorControl name="m1" type="slider" parameterName="CHORUS_PAN"/></Row>
            </Mixer>
            <Mixer>
              <Row><EditorControl name="ignored" type="slider" parameterName="CHORUS_PAN"/></Row>
            </Mixer>
          </Page>
          <Page name="Modulation" layout="NO_SUCH_LAYOUT" typeContains="Stereo" version_gtet="7,2" graphIndex="5">
            <EditorControl name="lost" type="knob" parameterName="CHORUS_RATE"/>
          </Page>
          <Page name="Stereo" layout="GENERIC_EFFECT_LAYOUT" typeContains="stereo"/>
          <Page name="Old" layout="GENERIC_EFFECT_LAYOUT" version_lt="7,2"/>
        </EffectVariant>
        <EffectVariant name="digital MONO"/>
        <EffectVariant name="Analog"/>
      </EffectVariants>
    </EditorControls>
    <EditorControls name="Chorus">
      <EffectVariants><EffectVariant name="Second"/></EffectVariants>
    </EditorControls>
    <EditorControls name="Global">
      <EffectVariants>
        <EffectVariant>
          <Page name="MIDI" layout="GENERIC_EFFECT_LAYOUT" effectName="ID_LAYOUT_MIDI">
            <EditorControl name="channel" type="dropdown" parameterName="LAYOUT_MIDICH"/>
          </Page>
          <Page name="Plain" layout="GENERIC_EFFECT_LAYOUT">
            <EditorControl name="channel" type="dropdown" parameterName="LAYOUT_MIDICH"/>
            <EditorControl name="bypass" type="toggle" parameterName="GLOBAL_BYPCTRL"/>
          </Page>
        </EffectVariant>
        <EffectVariant/>
      </EffectVariants>
    </EditorControls>
    <EditorControls name="Vocoder">
      <EffectVariants>
        <EffectVariant name="Only">
          <EditorControl name="any" type="knob" parameterName="WHATEVER"/>
          <EditorControl name="gap" type="spacer"/>
        </EffectVariant>
      </EffectVariants>
    </EditorControls>
    <EditorControls name="Looper">
      <EffectVariants>
        <EffectVariant name="Looper">
          <EditorControl name="rec" type="pushButton" parameterName="LOOPER_MIX" controllerName="LOOPER_RECORD"/>
          <EditorControl name="pos" type="meter" controllerName="LOOPER_POSITION"/>
        </EffectVariant>
      </EffectVariants>
    </EditorControls>
    <EditorControls name="NotAType"/>
    <Unexpected/>
  </EffectLayouts>
  <ModifierAssignment>
    <EffectParameter id="Chorus" name="CHORUS_RATE"/>
    <EffectParameter id="Chorus" name="CHORUS_RATE"/>
    <EffectParameter id="NoSuchType" name="CHORUS_DEPTH"/>
    <EffectParameter id="Amp" name="NO_SUCH_PARAM"/>
    <EffectParameter id="Vocoder" name="ANYTHING"/>
    <EffectParameter id="Amp" name="GLOBAL_BYPCTRL"/>
  </ModifierAssignment>
</XJ5Layout>)";
} // namespace

// The document has three Chorus variants, of which "digital MONO" repeats the first in another
// case, so two remain. On a layout an empty name gives the first variant and an unknown name gives
// null, unlike the lookup on the manager, which falls back to the first.
TEST (EffectLayoutReader, BuildsOneLayoutPerKnownTypeAndKeepsTheFirst)
{
    Reader reader (chorusDocument);
    ASSERT_TRUE (reader.result.wasOk());

    auto* chorus = reader.manager.GetEffectLayout (XJ5::EFFECT_TYPE_CHORUS);
    ASSERT_NE (chorus, nullptr);
    EXPECT_EQ (chorus->GetVariantCount(), 2) << "a variant whose name differs only in case is refused";
    EXPECT_EQ (chorus->GetEffectVariant ("Second"), nullptr) << "the second Chorus layout is not added";
    EXPECT_EQ (chorus->GetEffectVariant ({})->GetVariantName(), "Digital Mono");
    EXPECT_EQ (chorus->GetEffectVariant ("ANALOG")->GetVariantName(), "Analog");

    auto* global = reader.manager.GetEffectLayout (XJ5::EFFECT_TYPE_GLOBAL);
    ASSERT_NE (global, nullptr);
    EXPECT_EQ (global->GetVariantCount(), 1) << "a second unnamed variant is refused";

    // NotAType is not in the type table, so its layout is filed under -1, seen here as an unsigned
    // number.
    auto* unknown = reader.manager.GetEffectLayout (static_cast<unsigned> (-1));
    ASSERT_NE (unknown, nullptr);
    EXPECT_EQ (unknown->GetVariantCount(), 0) << "an unknown type name gives an empty layout";
}

// A Row hands offsetX on to the controls after it: a sets 28 for b and s, c sets 67 for d, and the
// next Row starts again at 0. Columns are counted from 0 in each Row, and a spacer takes one.
TEST (EffectLayoutReader, PlacesRowControlsWithCarriedOffsetsAndColumns)
{
    Reader reader (chorusDocument);
    auto* variant = reader.manager.GetEffectVariant (XJ5::ID_CHORUS1, "Digital Mono");
    ASSERT_NE (variant, nullptr);
    auto* page = variant->GetEffectPage ("Main");
    ASSERT_NE (page, nullptr);

    EXPECT_EQ (page->pageLayoutId, 9);
    EXPECT_EQ (page->graphIndex, 2);
    EXPECT_EQ (Labels (page->pageControls), juce::StringArray ("top"));

    const auto& controls = page->parameterControls;
    EXPECT_EQ (Labels (controls), juce::StringArray ({ "a", "b", "s", "c", "d", "e", "f", "g", "h" }));
    EXPECT_EQ (Column (controls, &EditorControl::row), (std::vector<int> { 0, 0, 0, 0, 0, 1, 1, 1, 0 }));
    // In the second Row, e asks for column 3 without moving the count, so f still gets 0. The
    // three controls refused after f take no column either, so g gets 1.
    EXPECT_EQ (Column (controls, &EditorControl::column), (std::vector<int> { 0, 1, 2, 3, 4, 3, 0, 1, 0 }));
    // The last 0 in each list belongs to h, from the second Parameters block: its controls join
    // the same list, but rows, columns and offsets start again.
    EXPECT_EQ (Column (controls, &EditorControl::offsetX), (std::vector<int> { 28, 28, 28, 67, 67, 0, 0, 0, 0 }));
    EXPECT_EQ (controls[6]->offsetY, 0) << "OffsetY with a capital O is not read";

    EXPECT_TRUE (controls[7]->exactPosition);
    EXPECT_EQ (controls[7]->x, 10);
    EXPECT_EQ (controls[7]->y, 20);
    EXPECT_EQ (controls[7]->parameterId, 255) << "shared names resolve in every block";

    EXPECT_EQ (Labels (page->mixerControls), juce::StringArray ({ "m0", "m1" })) << "only the first Mixer is read";
    EXPECT_EQ (Column (page->mixerControls, &EditorControl::row), (std::vector<int> { 0, 1 }));

    EXPECT_EQ (Labels (variant->controls), juce::StringArray ("v"));
    // A control that stands directly under a variant is given row 0, whereas one read on its own
    // keeps -1.
    EXPECT_EQ (variant->controls[0]->row, 0);
}

// The document gives this page graph index 5, firmware 7,2 and a control, none of which is kept
// once the layout name is not found. The page still exists and still filters by type text.
TEST (EffectLayoutReader, PageWithUnknownLayoutKeepsOnlyItsNameFilterAndEffect)
{
    Reader reader (chorusDocument);
    auto* page = reader.manager.GetEffectVariant (XJ5::ID_CHORUS1, {})->GetEffectPage ("Modulation");
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->typeFilter, "Stereo");
    EXPECT_EQ (page->pageLayoutId, 0);
    EXPECT_EQ (page->graphIndex, 0);
    EXPECT_FALSE (page->version.active);
    EXPECT_TRUE (page->pageControls.isEmpty());
}

TEST (EffectLayoutReader, PagesFilterByFirmwareAndTypeText)
{
    Reader reader (chorusDocument);
    auto* variant = reader.manager.GetEffectVariant (XJ5::ID_CHORUS1, {});
    ASSERT_EQ (variant->GetPageCount(), 4);

    // The type text matches anywhere and in any case: "Digital STEREO" lets in both "Stereo" and
    // "stereo". Modulation shows up at 7.1 although its element asks for 7,2, because its unknown
    // layout name left it without a version condition. Old needs a firmware below 7.2, so it is
    // gone at 7.2 and 8.0.
    struct Case
    {
        unsigned major, minor;
        const char* typeText;
        juce::StringArray names;
    } const cases[] = {
        { 7, 1, "Digital Mono", { "Main", "Old" } },
        { 7, 2, "Digital Mono", { "Main" } },
        { 7, 1, "Digital STEREO", { "Main", "Modulation", "Stereo", "Old" } },
        { 8, 0, "Wide Stereo", { "Main", "Modulation", "Stereo" } },
    };

    for (const auto& c : cases)
    {
        juce::StringArray names;
        juce::Array<juce::uint16> indexes;
        variant->GetPageNames (c.major, c.minor, c.typeText, names, indexes);
        EXPECT_EQ (names, c.names) << c.major << "." << c.minor << " " << c.typeText;
        EXPECT_EQ (variant->GetPageCount (c.major, c.minor, c.typeText), c.names.size());
        // The indexes refer to the full list of pages, not to the filtered names. In the first
        // case Old is second among the names but fourth in the document, so its place in names
        // would lead to another page.
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ (variant->GetEffectPage (indexes[i])->name, names[i]);
    }

    // With four pages, 4 is the first index past the end. Unlike variant names, page names are
    // compared with their case.
    EXPECT_EQ (variant->GetEffectPage (4), nullptr);
    EXPECT_EQ (variant->GetEffectPage (-1), nullptr);
    EXPECT_EQ (variant->GetEffectPage ("main"), nullptr) << "page names are exact";
}

// Both pages have a control for LAYOUT_MIDICH. The first names an effect, so the name is looked up
// for the type of that effect and gives parameter 1. The second has effect 0, which means none, so
// the name is looked up for Global, is not found and the control is dropped; GLOBAL_BYPCTRL is a
// shared name and stays.
TEST (EffectLayoutReader, PageBoundToAnEffectReadsNamesOfThatEffectsType)
{
    Reader reader (chorusDocument);
    auto* variant = reader.manager.GetEffectVariant (XJ5::ID_GLOBAL, {});
    ASSERT_NE (variant, nullptr);

    auto* midi = variant->GetEffectPage ("MIDI");
    EXPECT_EQ (midi->effectId, XJ5::ID_LAYOUT_MIDI);
    ASSERT_EQ (midi->pageControls.size(), 1);
    EXPECT_EQ (midi->pageControls[0]->parameterId, 1);

    auto* plain = variant->GetEffectPage ("Plain");
    EXPECT_EQ (plain->effectId, 0);
    EXPECT_EQ (Labels (plain->pageControls), juce::StringArray ("bypass"));
}

// Without a name table the knob has no parameter to bind to and is left out. The spacer needs none
// and stays.
TEST (EffectLayoutReader, TypesWithoutNameTablesBindNoParameter)
{
    Reader reader (chorusDocument);
    auto* vocoder = reader.manager.GetEffectLayout (XJ5::EFFECT_TYPE_VOCODER);
    ASSERT_NE (vocoder, nullptr);
    EXPECT_EQ (Labels (vocoder->GetEffectVariant ({})->controls), juce::StringArray ("gap"))
        << "the no-table answer is not a parameter identifier";
}

// A controller name supplies the parameter by itself: the meter has no parameterName and is still
// kept. It has no event, however, so controllerBound must be checked before controllerEventNumber
// is used.
TEST (EffectLayoutReader, LooperControllerNamesBindParameterAndEvent)
{
    Reader reader (chorusDocument);
    auto& controls = reader.manager.GetEffectVariant (XJ5::ID_LOOPER1, {})->controls;
    ASSERT_EQ (controls.size(), 2);

    EXPECT_TRUE (controls[0]->parameterBound);
    EXPECT_EQ (controls[0]->parameterId, 16) << "the controller name replaces parameterName";
    EXPECT_TRUE (controls[0]->controllerBound);
    EXPECT_EQ (controls[0]->controllerEventNumber, 28);

    EXPECT_EQ (controls[1]->parameterId, 61440);
    EXPECT_FALSE (controls[1]->controllerBound);
}

// CHORUS_RATE is 2 and CHORUS_DEPTH is 4. Listing the rate twice does no harm, and the depth stays
// unset because its entry names an unknown type. The shared name resolves to 255 for Amp as well,
// while the Vocoder entry must leave no flag behind.
TEST (EffectLayoutReader, ModifierAssignmentsNeedAKnownTypeAndParameter)
{
    Reader reader (chorusDocument);
    EXPECT_TRUE (reader.manager.GetParameterShowModifier (XJ5::EFFECT_TYPE_CHORUS, 2));
    EXPECT_FALSE (reader.manager.GetParameterShowModifier (XJ5::EFFECT_TYPE_CHORUS, 4));
    EXPECT_TRUE (reader.manager.GetParameterShowModifier (XJ5::EFFECT_TYPE_AMP, 255));
    EXPECT_FALSE (reader.manager.GetParameterShowModifier (XJ5::EFFECT_TYPE_VOCODER, 666));
}

// No names are registered here, so parameter names resolve without the tables that RegisterNames
// fills. The caller owns the control that is returned.
TEST (EffectLayoutReader, ReadsEveryAttributeOfAControl)
{
    Xj5EffectLayoutManager manager;
    auto element = juce::parseXML (R"(<EditorControl name="Depth" type="dropdownlarge" parameterName="CHORUS_DEPTH"
        modifierName="CHORUS_RATE" offsetX="-4" offsetY="7" sceneNum="8" version_gtet="6;3" col="2"
        controllingParamName="CHORUS_TYPE" controllingParamValue=" 1, 3 ,x,70000,-2"
        controllingParamStrValue="Stereo,Wide"
        lock="CHORUS_MIX, NO_SUCH , CHORUS_PAN" labelStyle="labelLeft" labelWidth="40"/>)");
    std::unique_ptr<EditorControl> control (manager.Layout_ReadEditorControl (XJ5::EFFECT_TYPE_CHORUS, element.get()));
    ASSERT_NE (control, nullptr);

    EXPECT_EQ (control->label, "Depth");
    EXPECT_EQ (control->widgetType, EDITOR_WIDGET_DROPDOWN_LARGE);
    EXPECT_EQ (control->parameterId, 4);
    EXPECT_TRUE (control->modifierParameterBound);
    EXPECT_EQ (control->modifierParameterId, 2);
    EXPECT_EQ (control->offsetX, -4);
    EXPECT_EQ (control->offsetY, 7);
    EXPECT_TRUE (control->sceneBound);
    // 8 is accepted as a scene number; the next test shows that 9 is not.
    EXPECT_EQ (control->sceneNumber, 8);
    EXPECT_TRUE (control->version.active);
    EXPECT_TRUE (control->version.atLeast);
    // The text is "6;3": a semicolon separates major and minor just as a comma does.
    EXPECT_EQ (control->version.major, 6);
    EXPECT_EQ (control->version.minor, 3);
    EXPECT_EQ (control->column, 2);
    // The reader of a single control sets the column from col but leaves the row at -1, to be
    // filled in by the code that places it.
    EXPECT_EQ (control->row, -1);
    EXPECT_TRUE (control->controllingParameterBound);
    // 0 is a real parameter identifier here, so the separate flag is what tells bound from
    // unbound.
    EXPECT_EQ (control->controllingParameterId, 0);
    // Five entries give three values: blanks around 1 and 3 are trimmed, x counts as 0, and 70000
    // and -2 are left out because they do not fit 16 unsigned bits.
    EXPECT_EQ (control->controllingValues, (juce::Array<juce::uint16> { 1, 3, 0 }));
    EXPECT_EQ (control->controllingTexts, juce::StringArray ({ "Stereo", "Wide" }));
    EXPECT_TRUE (control->ContainsControllingParamValue (3));
    EXPECT_FALSE (control->ContainsControllingParamValue (2));
    // The unknown name between the two is skipped and leaves no placeholder, so a position in
    // locks need not match the position in the attribute.
    EXPECT_EQ (control->locks, (juce::Array<juce::uint16> { 10, 12 }));
    EXPECT_EQ (control->labelStyle, EDITOR_LABEL_LEFT);
    EXPECT_EQ (control->labelWidth, 40);
}

// An attribute with an unusable value is ignored and does not cost the control. Scene 9 leaves it
// unbound, the unknown controlling parameter also discards the value "1", and the unknown label
// style gives the standard one below.
TEST (EffectLayoutReader, ControlDefaultsAndIgnoredAttributes)
{
    Xj5EffectLayoutManager manager;
    auto element = juce::parseXML (R"(<EditorControl type="knob" parameterName="CHORUS_DEPTH" sceneNum="9"
        controllingParamName="NOPE" controllingParamValue="1" labelStyle="labelSideways"/>)");
    std::unique_ptr<EditorControl> control (manager.Layout_ReadEditorControl (XJ5::EFFECT_TYPE_CHORUS, element.get()));
    ASSERT_NE (control, nullptr);

    EXPECT_FALSE (control->sceneBound);
    EXPECT_FALSE (control->exactPosition);
    EXPECT_FALSE (control->modifierParameterBound);
    EXPECT_FALSE (control->controllingParameterBound);
    EXPECT_TRUE (control->controllingValues.isEmpty()) << "values are read only with a controlling parameter";
    EXPECT_FALSE (control->ContainsControllingParamValue (1));
    EXPECT_EQ (control->labelStyle, EDITOR_LABEL_BELOW_STD);
    EXPECT_EQ (control->column, -1);

    EXPECT_EQ (manager.Layout_ReadEditorControl (XJ5::EFFECT_TYPE_CHORUS, nullptr), nullptr);
}

// The major number decides first, so 6.99 is below 7.2. With both attributes present version_gtet
// wins: 8.0 passes although version_lt alone would refuse it. An empty version_gtet does not
// count, and version_lt applies again.
TEST (LayoutVersionCondition, AcceptsFirmwareByItsCondition)
{
    struct Case
    {
        const char* attributes;
        unsigned major, minor;
        bool accepted;
    } const cases[] = {
        { "", 1, 0, true },
        { R"(version_gtet="7,2")", 7, 1, false },
        { R"(version_gtet="7,2")", 7, 2, true },
        { R"(version_gtet="7,2")", 8, 0, true },
        { R"(version_gtet="7,2")", 6, 9, false },
        { R"(version_lt="7,2")", 7, 1, true },
        { R"(version_lt="7,2")", 7, 2, false },
        { R"(version_lt="7,2")", 6, 99, true },
        { R"(version_gtet="7,2" version_lt="7,2")", 8, 0, true },
        { R"(version_gtet="" version_lt="7,2")", 8, 0, false },
        { R"(version_gtet="7.2")", 7, 0, true },
        { R"(version_gtet="7 	 3")", 7, 2, false },
        { R"(version_gtet="8")", 8, 0, true },
    };

    // A full stop does not separate the numbers: "7.2" is read as major 7, minor 0, so 7.0 passes.
    // A run of blanks counts as one separator, which makes the next text 7.3 and refuses 7.2. A
    // missing minor is 0.
    for (const auto& c : cases)
    {
        auto element = juce::parseXML (juce::String ("<Page ") + c.attributes + "/>");
        ASSERT_NE (element, nullptr) << c.attributes;
        LayoutVersionCondition condition;
        condition.Read (*element);
        EXPECT_EQ (condition.IsAcceptable (c.major, c.minor), c.accepted)
            << c.attributes << " " << c.major << "." << c.minor;
    }
}

// The first two texts do not parse, so the manager gets null; the third parses but has no
// EffectLayouts element. An EffectLayouts element without children is no error and leaves each
// lookup by type with null.
TEST (EffectLayoutReader, RefusesMissingOrMalformedDocumentsWithAReason)
{
    const char* const cases[] = {
        "<XJ5Layout><EffectLayouts>",
        "not xml at all",
        "<XJ5Layout><Layouts/></XJ5Layout>",
    };

    for (auto* xml : cases)
    {
        Reader reader (xml);
        EXPECT_TRUE (reader.result.failed()) << xml;
        EXPECT_TRUE (reader.result.getErrorMessage().isNotEmpty()) << xml;
    }

    Reader empty ("<XJ5Layout><EffectLayouts/></XJ5Layout>");
    EXPECT_TRUE (empty.result.wasOk());
    EXPECT_EQ (empty.manager.GetEffectLayout (XJ5::EFFECT_TYPE_CHORUS), nullptr);
}

// A layout that is accepted is handed over and not deleted here, while a refused one stays with
// the caller. That is why the refused objects can live on the stack: a manager that deleted or
// kept them would break this test.
TEST (EffectLayoutManager, HoldsOnePageLayoutPerIdAndOneLayoutPerType)
{
    Xj5EffectLayoutManager manager;
    auto* first = new PageLayout (9);
    EXPECT_TRUE (first->graphCenterYZero);
    EXPECT_EQ (first->parametersSpacingX, 0);
    EXPECT_TRUE (manager.AddPageLayout (first));

    PageLayout second (9);
    EXPECT_FALSE (manager.AddPageLayout (&second));
    EXPECT_FALSE (manager.AddPageLayout (nullptr));
    EXPECT_EQ (manager.GetPageLayout (9), first);
    EXPECT_EQ (manager.GetPageLayout (10), nullptr);

    // This layout has the type but no variants, so the first lookup below has nothing to fall back
    // to. Callers must expect null even though unknown variant names have a fallback.
    EXPECT_TRUE (manager.AddEffectLayout (new EffectLayout (XJ5::EFFECT_TYPE_AMP)));
    EffectLayout duplicate (XJ5::EFFECT_TYPE_AMP);
    EXPECT_FALSE (manager.AddEffectLayout (&duplicate));
    EXPECT_EQ (manager.GetEffectVariant (XJ5::ID_DISTORT1, "Any"), nullptr) << "a layout without variants";
    EXPECT_EQ (manager.GetEffectVariant (XJ5::ID_REVERB1, {}), nullptr) << "no layout for the type";

    // Setting the same flag twice is allowed. The flag belongs to type and parameter together, so
    // type 6 does not see the one set for type 5.
    manager.SetParameterShowModifier (5, 3, true);
    manager.SetParameterShowModifier (5, 3, true);
    EXPECT_TRUE (manager.GetParameterShowModifier (5, 3));
    EXPECT_FALSE (manager.GetParameterShowModifier (6, 3));
}

// Adding a name again does not replace its value, so the order of registration matters. Case
// counts here, unlike in the lookup of variants.
TEST (EffectLayoutManager, NameTablesMatchExactlyAndTheFirstEntryWins)
{
    EffectLayoutManager::NameTable table;
    table.add ({ "Amp", 5 });
    table.add ({ "Amp", 6 });
    EXPECT_EQ (EffectLayoutManager::FindValueByString (table, "Amp"), 5);
    EXPECT_EQ (EffectLayoutManager::FindValueByString (table, "amp"), -1);
    EXPECT_EQ (EffectLayoutManager::FindValueByString (table, ""), -1);
}

// The name is unknown, yet the answer is not null, so a caller who needs an exact match has to
// compare GetVariantName itself.
TEST (EffectLayoutManager, GetEffectVariantFallsBackToTheFirstVariant)
{
    Reader reader (chorusDocument);
    EXPECT_EQ (reader.manager.GetEffectVariant (XJ5::ID_CHORUS1, "No Such Variant")->GetVariantName(), "Digital Mono");
}
