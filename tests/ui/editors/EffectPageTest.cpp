/*
 * Checks that the widgets built for an amp page agree with what the device reported about their
 * parameters, then paints them into a screenshot. The fixture parses the layout text, reads the
 * skin and sets the page geometry. The test then fetches definitions and values through the
 * manager, and both must be in place before ParamControlUtilities makes the widgets that are
 * compared with them. The layout manager owns the page's controls, the test owns the widgets, and
 * the view merely shows them.
 */
#include "ui/editors/ParamControlUtilities.h"

#include "LayoutNames.h"
#include "PageSkin.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/sequencing/StateActionFixture.h"
#include "support/gui/Screenshot.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"

// An effect page built end to end: the program connects to the simulated device through the real engine and
// sequencer, reads the current preset and the definitions of its amp block, then builds every control of a
// fixture page of that block from the layout description and the skin.

namespace
{
    constexpr juce::uint16 amp = 106;

    // Fifteen controls: seven in the first row, five in the second and three in the mixer. The
    // spacer names no parameter, which leaves the 14 that the test counts, so that number changes
    // with any control added or removed.
    const char* const ampPage = R"(
<XJ5Layout>
  <EffectLayouts>
    <EditorControls name="Amp">
      <EffectVariants>
        <EffectVariant name="All" value="0">
          <Page name="Main" layout="AMP_LAYOUT_BASIC">
            <Parameters>
              <Row>
                <EditorControl name="Drive" type="knob" parameterName="DISTORT_DRIVE"/>
                <EditorControl name="Bass" type="knob" parameterName="DISTORT_BASS"/>
                <EditorControl name="Mid" type="knob" parameterName="DISTORT_MID"/>
                <EditorControl name="Treble" type="knob" parameterName="DISTORT_TREBLE"/>
                <EditorControl name="Master" type="knob-readonly" parameterName="DISTORT_MASTER"/>
                <EditorControl type="spacer"/>
                <EditorControl name="Bright" type="toggle" parameterName="DISTORT_BRIGHTCAP"/>
              </Row>
              <Row>
                <EditorControl name="Input" type="dropdownlarge" parameterName="DISTORT_INPUTSELECT" labelStyle="labelAbove" col="0" offsetY="10"/>
                <EditorControl name="Depth" type="tristate_slider" parameterName="DISTORT_DEPTH" col="3"/>
                <EditorControl name="Tone Stack" type="bistate_slider" parameterName="DISTORT_TONELOC" col="4"/>
                <EditorControl name="Sag" type="pushButton" parameterName="DISTORT_SUPPLYSAG" col="5"/>
                <EditorControl name="Boost" type="toggleSingleLine" parameterName="DISTORT_XFRMRGRIND" positionExact="400, 310"/>
              </Row>
            </Parameters>
            <Mixer>
              <Row>
                <EditorControl name="Level" type="slider" parameterName="DISTORT_LEVEL"/>
                <EditorControl name="Pan" type="slider" parameterName="DISTORT_PAN"/>
                <EditorControl name="Presence" type="meter" parameterName="DISTORT_PRESENCE"/>
              </Row>
            </Mixer>
          </Page>
        </EffectVariant>
      </EffectVariants>
    </EditorControls>
  </EffectLayouts>
</XJ5Layout>)";

    struct EffectPageFixture : StateActionFixture
    {
        // The names are registered before the description that uses them is parsed. The check is
        // an EXPECT because gtest's ASSERT macros cannot be used in a constructor.
        EffectPageFixture()
        {
            RegisterLayoutNames (layouts);
            auto document = juce::parseXML (juce::String (ampPage));
            EXPECT_TRUE (layouts.InitializeEffectLayouts (document.get()).wasOk());

            controls.ReadSkinComponents (&skin.Engine());

            // Seven columns of 76 from x 16 end at 548, which keeps the first row clear of the
            // mixer at 560.
            pageLayout.parametersX = 16;
            pageLayout.parametersY = 12;
            pageLayout.parametersSpacingX = 76;
            pageLayout.parametersSpacingY = 110;
            pageLayout.mixerX = 560;
            pageLayout.mixerY = 12;
            pageLayout.mixerSpacingX = 64;
        }

        // Asks the device for the definition of every parameter of the page, one request at a time as the
        // definition fetch does, and lets the sequencer take in each reply.
        void readDefinitions (const juce::Array<juce::uint16>& paramIds)
        {
            for (const auto paramId : paramIds)
            {
                // Looks the definition up afresh on every poll, so it sees a reply once that has
                // been stored. With texts false it is enough that a definition exists; with true
                // its value texts must have arrived as well.
                const auto read = [&] (bool texts)
                {
                    const auto* definition = effects.GetParameterDefinition (amp, paramId);
                    return definition != nullptr && (! texts || ! definition->valueTexts.isEmpty());
                };
                manager.SendGetParamInfo (amp, paramId, 0);
                ASSERT_TRUE (runUntil ([&] { return read (false); })) << paramId;
                // Asked for once the definition exists. A parameter that reports no texts fails
                // this wait, so each one on the page needs at least one.
                manager.SendGetParamStrings (amp, paramId, 0);
                ASSERT_TRUE (runUntil ([&] { return read (true); })) << paramId;
            }
        }

        // The block type, the variant name and the page index must match ampPage, because each
        // step of the chain is dereferenced at once.
        EffectPage& page()
        {
            auto* page = layouts.GetEffectLayout (XJ5::EFFECT_TYPE_AMP)->GetEffectVariant ("All")->GetEffectPage (0);
            jassert (page != nullptr);
            return *page;
        }

        PageSkin skin;
        Xj5EffectLayoutManager layouts;
        Xj5ControlManager controls;
        PageLayout pageLayout;
    };

    // The page as the effect editor shows it: the window background and the widgets on it.
    struct PageView : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (ControlImages::panel); }
    };
} // namespace

TEST_F (EffectPageFixture, EveryControlOfThePageIsBuiltBoundAndRangedFromTheDevice)
{
    connectAndRead();

    juce::Array<juce::uint16> paramIds;
    for (auto* group : { &page().parameterControls, &page().mixerControls })
        for (auto* control : *group)
            if (control->parameterBound)
                paramIds.addIfNotAlreadyThere (control->parameterId);
    // Fourteen controls name a parameter. Duplicates are dropped, so a name that fails to bind, or
    // two controls sharing an id, leaves fewer and stops the test here.
    ASSERT_GE (paramIds.size(), 14);
    readDefinitions (paramIds);

    // The block's values, as the editor asks for them when it opens the block.
    const std::pair<int, juce::uint16> values[] = { { 1, 30000 },  { 2, 12000 }, { 3, 40000 }, { 4, 52000 },
                                                    { 5, 20000 },  { 10, 1 },    { 15, 1 },    { 16, 1 },
                                                    { 21, 48000 }, { 22, 32767 } };
    // These go straight into the simulated device, and the program learns them through the query
    // below. Parameter 24 is not among them; the high cut check near the end relies on it reading
    // 0.
    for (const auto& [paramId, value] : values)
        device.setParameter (amp, paramId, value);
    ASSERT_EQ (run ([&] { return manager.QueryEffectParameters (amp, false); }, PM_QUERY_EFFECT_ALL_PARAMS),
               STATE_MACHINE_EXIT_COMPLETED);

    ParamControlUtilities utilities ({ &effects, &layouts, &controls, nullptr, &manager, nullptr });
    // Declared before widgets so that the widgets are deleted first; a JUCE component takes itself
    // off its parent as it is destroyed.
    PageView view;
    juce::OwnedArray<QOREffectParam> widgets;

    for (const bool mixer : { false, true })
    {
        for (auto* control : mixer ? page().mixerControls : page().parameterControls)
        {
            SCOPED_TRACE (control->label);
            auto widget = utilities.CreateQOREffectParamCtrl (amp, control, &pageLayout, mixer);
            if (control->widgetType == EDITOR_WIDGET_SPACER)
            {
                EXPECT_EQ (widget, nullptr);
                continue;
            }
            ASSERT_NE (widget, nullptr);

            const auto* definition = effects.GetParameterDefinition (amp, control->parameterId);
            ASSERT_NE (definition, nullptr);
            float minimum = 0.0f, maximum = 0.0f;
            widget->GetMinMaxValue (minimum, maximum);
            EXPECT_EQ (widget->GetEffectId(), amp);
            EXPECT_EQ (widget->GetParameterId(), control->parameterId);
            EXPECT_EQ ((int) widget->GetParameterType(), definition->GetType());
            EXPECT_EQ (juce::Range<float> (minimum, maximum), definition->GetDisplayRange());

            // What the device reported for the parameter, as the editor shows it once the page is up.
            if (PARAM_VALUE_RECORD record; effects.GetCurrentValue (amp, control->parameterId, XJ5::XY_STATE_X, record))
            {
                widget->UpdateControl (record.value, record.position, record.text);
            }

            // Input is the page's one large drop-down, so the text expected here is that
            // parameter's. Another control of this kind would need its own expectation.
            if (auto* list = dynamic_cast<DropDownLargeList*> (widget.get()))
            {
                EXPECT_EQ (list->GetDropdownMenuCount(), definition->valueTexts.size());
                EXPECT_EQ (list->GetFieldText(), "Stereo");
            }

            // addAndMakeVisible does not take ownership, so the widget is released into the owned
            // array, which deletes it.
            auto* component = dynamic_cast<juce::Component*> (widget.get());
            view.addAndMakeVisible (component);
            widgets.add (widget.release());
        }
    }

    EXPECT_EQ (widgets.size(), 14); // every control but the spacer

    // Parameter 20 of an amp whose parameter 24 reads 0 is its high cut.
    juce::StringArray names;
    for (auto* child : view.getChildren())
        names.add (child->getName());
    // The layout text calls this control Presence, so finding High Cut shows that its name was not
    // simply copied from the description.
    EXPECT_TRUE (names.contains ("High Cut"));
    EXPECT_FALSE (names.contains ("Presence"));

    juce::Rectangle<int> used;
    for (auto* child : view.getChildren())
        used = used.getUnion (child->getBounds());
    // The margins repeat the 16 and 12 of the page origin, so a right edge of 700 gives a width of
    // 716. The view has no size until now, so this must precede the painting.
    view.setSize (used.getRight() + 16, used.getBottom() + 12);
    EXPECT_TRUE (
        TestGui::WriteScreenshot (TestGui::PaintComponent (view, view.getWidth(), view.getHeight()), "EffectPage_Amp")
            .existsAsFile());

    // The view was sized past the right and bottom edges, so this mainly catches a widget placed
    // left of or above 0.
    for (auto* child : view.getChildren())
        EXPECT_TRUE (view.getLocalBounds().contains (child->getBounds())) << child->getName();
}
