/*
 * Builds the editor's layout description as an XML tree and returns its text as UTF-8 bytes.
 * Parameter names from the string tables are filtered, given a widget type derived from the name,
 * and flowed into rows and pages sized by the page geometries; the dialogs and the sequencer place
 * their controls at fixed positions instead. The tree nests layouts, EditorControls per type,
 * EffectVariants, EffectVariant, Page, Parameters or Mixer, Row and EditorControl, and the helpers
 * append to it through references to elements their parents own. The modifier assignments are
 * collected by walking the finished layouts, so they must come after every block is written.
 */
#include "LayoutDescription.h"

#include "PageGeometry.h"

#include "device/model/tables/Xj5LayoutNames.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <functional>
#include <set>

namespace
{
    using Element = juce::XmlElement;

    //==========================================================================
    // The widget type of a parameter follows from its name: the word after the block's prefix, without a
    // trailing channel or band number, says what kind of value it holds.
    juce::String Word (const juce::String& parameter)
    {
        // The cut is at the first underscore only, so "GLOBAL_HOLD_ENABLE" gives "HOLD_ENABLE". A
        // name without an underscore gives an empty word, which WidgetType turns into a knob.
        return parameter.fromFirstOccurrenceOf ("_", false, false);
    }

    juce::String WordWithoutNumber (const juce::String& parameter)
    {
        // Only digits at the very end go: "CONTROLLERS_SCENE1_VAL3" becomes "SCENE1_VAL", keeping
        // the inner 1.
        return Word (parameter).trimCharactersAtEnd ("0123456789");
    }

    bool EndsWithAny (const juce::String& word, std::initializer_list<const char*> endings)
    {
        for (auto* ending : endings)
            if (word.endsWith (ending))
                return true;
        return false;
    }

    // Compares whole words, unlike EndsWithAny, so a word that merely contains or ends with an
    // entry does not match.
    bool IsAnyOf (const juce::String& word, std::initializer_list<const char*> words)
    {
        for (auto* w : words)
            if (word == w)
                return true;
        return false;
    }

    // A band of a graphic equaliser.
    bool IsEqBand (const juce::String& parameter)
    {
        const auto word = Word (parameter);
        // The closing digit test keeps names that share a band's prefix but carry no number out of
        // the sliders: "DISTORT_EQ1" passes, while "DISTORT_EQ" followed by a word falls through
        // to the other tests in WidgetType. It needs the word with its number, hence Word and not
        // WordWithoutNumber.
        return (parameter.startsWith ("GEQ_GAIN") || parameter.startsWith ("EQMATCH_GAIN")
                || parameter.startsWith ("DISTORT_EQ") || (word.startsWith ("OUT") && word.contains ("EQ")))
               && word.getLastCharacter() >= '0' && word.getLastCharacter() <= '9';
    }

    // The tests run from the narrowest to the widest and the first match wins, so their order
    // matters. A parameter that no test recognises becomes a knob, so a new switch or choice has
    // to be added to one of the lists. The result also decides the width in FillRows and which
    // parameters AddModifiable accepts.
    juce::String WidgetType (const juce::String& parameter)
    {
        const auto word = WordWithoutNumber (parameter);
        if (IsEqBand (parameter))
            return "slider";
        if (IsAnyOf (word, { "CAPTUREREF", "CAPTUREUSER", "MATCH", "LEARN" }))
            return "pushButton";
        // These whole words must be tested before the endings below: "TRACKTEMPO" ends in "TEMPO"
        // and would otherwise become a drop-down.
        if (IsAnyOf (word,
                     { "AUTO",      "LINK",          "PHASEREV",      "THRUZERO",  "HOLD",           "RUN",
                       "BRIGHT",    "BOOST",         "SATSWITCH",     "TUNERMUTE", "USETUNEOFFSETS", "HOLD_ENABLE",
                       "METONOFF",  "RETRIG",        "PLAYIMMEDIATE", "LFORESET",  "ACCUMULATE",     "REFSOLO",
                       "LFMATCH",   "LFOLOCK",       "TRACKTEMPO",    "STEREO",    "CABINETBYP",     "PWRAMPBYP",
                       "GLOBALMIX", "LOUDNESSMETER", "ARPRUN" }))
            return "toggle";
        // The parts and endings match wherever they occur in longer words. "_TAP" and "_HOLD" keep
        // their underscore so that only a last part of a name matches; the plain word "HOLD" has
        // already been taken as a toggle.
        if (word.contains ("TYPE") || word.contains ("MODE") || word.contains ("MODEL") || word.startsWith ("FS")
            || EndsWithAny (word, { "TEMPO",         "TEMPOR", "TEMPOTOUSE", "SOURCE",  "SELECT",     "INPUTSEL",
                                    "KEY",           "SCALE",  "SUBDIV",     "TARGET",  "CHANNEL",    "SORT",
                                    "DIRECTION",     "SHAPE",  "RESOLUTION", "ORDER",   "QUANTIZE",   "STAGES",
                                    "CTRTLID",       "_TAP",   "_HOLD",      "RUNCTRL", "PRESETDISP", "LAYOUTEXIT",
                                    "DEFAULT_SCENE", "MIDICH", "MIDIPC" }))
            return "dropdown";
        return "knob";
    }

    // "DELAY_FEEDL" reads "Feedl", "GLOBAL_HOLD_ENABLE" reads "Hold Enable".
    juce::String Label (const juce::String& parameter)
    {
        juce::StringArray words;
        words.addTokens (Word (parameter), "_", {});
        // The loop variable is a reference, so each word is changed in place before joining. The
        // first character is kept as it is and only the rest is lowered.
        for (auto& w : words)
            w = w.substring (0, 1) + w.substring (1).toLowerCase();
        return words.joinIntoString (" ");
    }

    // Sentinels, spare slots and values the editor never shows as controls.
    bool IsShown (const juce::String& parameter)
    {
        // The number stays on the word here: "BYPASS" and "END" must match exactly, while spare
        // slots are caught by their prefix, whatever follows it.
        const auto word = Word (parameter);
        return ! (word == "BYPASS" || word == "END" || word.startsWith ("SPARE") || word == "VERSION"
                  || parameter == "OUTPUT_MAIN_SCENE" || parameter == "LOOPER_POSITION" || parameter == "PITCH_TONIC"
                  || parameter == "GLOBAL_BYPCTRL");
    }

    bool IsMixerParameter (const juce::String& parameter)
    {
        return IsAnyOf (Word (parameter), { "LEVEL", "MIX", "PAN" });
    }

    // Keeps the table's order, which becomes the order of the controls on the pages. The table
    // must end with a row whose value is -1, as nothing else stops the loop, and the text of that
    // row is not read.
    juce::StringArray Names (const STRING_VALUE_LIST* table)
    {
        juce::StringArray names;
        for (auto* row = table; row->value != -1; ++row)
            if (IsShown (row->text))
                names.add (row->text);
        return names;
    }

    // Filters the result of Names, so parameters that IsShown rejects never reach the predicate.
    // The predicate is not kept after the call, which Controllers relies on.
    juce::StringArray Matching (const STRING_VALUE_LIST* table, const std::function<bool (const juce::String&)>& take)
    {
        juce::StringArray names;
        for (const auto& name : Names (table))
            if (take (name))
                names.add (name);
        return names;
    }

    //==========================================================================
    Element& Control (Element& parent, const juce::String& parameter, const juce::String& type)
    {
        auto* e = parent.createNewChildElement ("EditorControl");
        // The name is a default made from the parameter; callers that want another caption
        // overwrite the attribute on the returned element. The element belongs to `parent`, so the
        // reference lasts as long as the tree does.
        e->setAttribute ("name", Label (parameter));
        e->setAttribute ("type", type);
        e->setAttribute ("parameterName", parameter);
        return *e;
    }

    Element& Page (Element& variant, const juce::String& name, const PageGeometry& layout)
    {
        auto* page = variant.createNewChildElement ("Page");
        page->setAttribute ("name", name);
        page->setAttribute ("layout", layout.name);
        // Only layouts with a monitor get a graph index. ModifierDialog takes the attribute off
        // again.
        if (layout.monitor)
            page->setAttribute ("graphIndex", 0);
        return *page;
    }

    const PageGeometry& Geometry (const char* name)
    {
        const auto* geometry = FindPageGeometry (name);
        // The name must be one that FindPageGeometry knows. The assertion checks this in debug
        // builds only, and the pointer is dereferenced right after it.
        jassert (geometry != nullptr);
        return *geometry;
    }

    // Fills the page's Parameters rows from `names`, starting at `next`; a drop-down takes two columns.
    // Answers the index of the first name that did not fit.
    int FillRows (Element& page, const PageGeometry& layout, const juce::StringArray& names, int next)
    {
        auto* parameters = page.createNewChildElement ("Parameters");
        // A row is only created while names remain, so no empty rows are written. With no names at
        // all the page still gets an empty Parameters element.
        for (int row = 0; row < layout.rows && next < names.size(); ++row)
        {
            auto* rowElement = parameters->createNewChildElement ("Row");
            int columns = 0;
            while (next < names.size())
            {
                const auto type = WidgetType (names[next]);
                const int width = type == "dropdown" ? 2 : 1;
                // A control that does not fit closes the row and opens the next one; later,
                // narrower names are not pulled forward, so the table's order holds. In a row of
                // five columns, four knobs followed by a drop-down give 4 + 2 = 6, so the
                // drop-down starts the next row and the fifth column stays free.
                if (columns + width > layout.columns)
                    break;
                Control (*rowElement, names[next++], type);
                // The spacer fills the drop-down's second column, so the number of elements in a
                // row equals the columns used. It has no parameterName, which makes AddModifiable
                // pass over it.
                if (width == 2)
                    rowElement->createNewChildElement ("EditorControl")->setAttribute ("type", "spacer");
                columns += width;
            }
        }
        return next;
    }

    // The type is fixed to slider here and does not come from WidgetType, which would call a level
    // a knob.
    void MixerRow (Element& page, const juce::StringArray& names)
    {
        auto* row = page.createNewChildElement ("Mixer")->createNewChildElement ("Row");
        for (const auto& name : names)
            Control (*row, name, "slider");
    }

    // Finds the EditorControls of the type or creates it with its EffectVariants child, then
    // always appends a new variant. A second call with the same type therefore adds a variant
    // beside the first, as Global does for its footswitches; callers that want one variant must
    // keep the reference.
    Element& Variant (Element& layouts, const char* typeName, const juce::String& variantName = {})
    {
        auto* controls = layouts.getChildByAttribute ("name", typeName);
        if (controls == nullptr)
        {
            controls = layouts.createNewChildElement ("EditorControls");
            controls->setAttribute ("name", typeName);
            controls->createNewChildElement ("EffectVariants");
        }
        auto* variant = controls->getChildByName ("EffectVariants")->createNewChildElement ("EffectVariant");
        if (variantName.isNotEmpty())
            variant->setAttribute ("name", variantName);
        return *variant;
    }

    // Pages "Page 1", "Page 2" ... holding `names`: the first in `first` with the mixer parameters in its
    // Mixer row when it has one, the others in `more`.
    void NumberedPages (Element& variant, const juce::StringArray& names, const char* first, const char* more)
    {
        const auto& firstLayout = Geometry (first);
        juce::StringArray mixer, rest;
        // The conditional picks the list that receives the name. Mixer parameters beyond the
        // number of mixer sliders, and all of them when the first layout has no mixer, go to
        // `rest` and so still appear as ordinary controls.
        for (const auto& name : names)
            (firstLayout.mixer && IsMixerParameter (name) && mixer.size() < EditorArea::mixerSliders ? mixer : rest)
                .add (name);

        // Page 1 is written even when `names` is empty, and Looper counts on finding it.
        auto& page = Page (variant, "Page 1", firstLayout);
        int next = FillRows (page, firstLayout, rest, 0);
        if (! mixer.isEmpty())
            MixerRow (page, mixer);

        // Each pass resumes at the name where the page before it stopped. With two rows of five
        // columns on both layouts, twelve knobs put ten on page 1, and page 2 starts at index 10
        // and ends the loop at 12. The `more` layout needs at least one row and two columns: a
        // page that could not take a drop-down would leave `next` unchanged and the loop would not
        // end.
        for (int number = 2; next < rest.size(); ++number)
            next = FillRows (Page (variant, "Page " + juce::String (number), Geometry (more)), Geometry (more), rest,
                             next);
    }

    // A page of its own for `names`, spread over as many rows as they need.
    void NamedPage (Element& variant, const juce::String& name, const char* layout, const juce::StringArray& names)
    {
        FillRows (Page (variant, name, Geometry (layout)), Geometry (layout), names, 0);
    }

    // Works on its own copy of `names` and keeps the order of what remains. Callers use it to take
    // the parameters of a special page off the numbered ones, so that none is shown on both.
    juce::StringArray Without (juce::StringArray names, const juce::StringArray& taken)
    {
        for (const auto& name : taken)
            names.removeString (name);
        return names;
    }

    //==========================================================================
    struct BlockPages
    {
        // The name the block is filed under in the layouts, and the id its modifier assignments
        // carry.
        const char* typeName;
        const STRING_VALUE_LIST* table;
        // Geometry names for page 1 and for all later pages; both must be known to Geometry, and
        // they may be the same.
        const char* first;
        const char* more;
    };

    // Blocks whose pages are only their parameters in order.
    const BlockPages kPlainBlocks[] = {
        { "Compressor", g_skinCompressorParamStrings, "GENERIC_EFFECT_LAYOUT_MONITOR_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "GraphicEQ", g_skinGeqParamStrings, "GRAPHIC_EQ_LAYOUT", "GENERIC_EFFECT_LAYOUT" },
        { "ParametricEQ", g_skinParaEqParamStrings, "PEQ_LAYOUT_MONITOR_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "Cab", g_skinCabParamStrings, "CAB_LAYOUT", "CAB2_LAYOUT" },
        { "MultiDelay", g_skinMutliDelayParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER_2COL",
          "GENERIC_EFFECT_LAYOUT_TIGHT" },
        { "Chorus", g_skinChorusParamStrings, "CHORUS_LAYOUT", "GENERIC_EFFECT_LAYOUT" },
        { "Flanger", g_skinFlangerParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "Rotary", g_skinRotaryParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "Phaser", g_skinPhaseParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "Wah", g_skinWahParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "Formant", g_skinFormantParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "PanTrem", g_skinTremoloParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "Pitch", g_skinPitchParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT_SUPERTIGHT" },
        { "Filter", g_skinFilterParamStrings, "GENERIC_EFFECT_LAYOUT_MONITOR_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "Drive", g_skinFuzzParamStrings, "DRIVE_LAYOUT", "GENERIC_EFFECT_LAYOUT" },
        { "Enhancer", g_skinEnhancerParamStrings, "GENERIC_EFFECT_LAYOUT_TIGHT", "GENERIC_EFFECT_LAYOUT" },
        { "Mixer", g_skinMixerParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "FeedbackSend", g_skinFbSendParamStrings, "GENERIC_EFFECT_LAYOUT", "GENERIC_EFFECT_LAYOUT" },
        { "FeedbackReturn", g_skinFbReturnParamStrings, "GENERIC_EFFECT_LAYOUT", "GENERIC_EFFECT_LAYOUT" },
        { "Synth", g_skinSynthParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "MegaTap", g_skinMegaTapParamStrings, "GENERIC_EFFECT_LAYOUT_MONITOR", "GENERIC_EFFECT_LAYOUT" },
        { "Crossover", g_skinCrossoverParamStrings, "GENERIC_EFFECT_LAYOUT_MONITOR", "GENERIC_EFFECT_LAYOUT" },
        { "GateExpander", g_skinGateParamStrings, "SLG_LAYOUT_MONITOR_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "RingMod", g_skinRingModParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "VolPan", g_skinVolumeParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "GENERIC_EFFECT_LAYOUT" },
        { "NoiseGate", g_skinNoisegateParamStrings, "GENERIC_EFFECT_LAYOUT", "GENERIC_EFFECT_LAYOUT" },
        { "Tone", g_skinEqMatchParamStrings, "GENERIC_EFFECT_LAYOUT_MONITOR", "GENERIC_EFFECT_LAYOUT" },
    };

    // Blocks whose parameters have no names: a page with the block's graph and no controls.
    const std::pair<const char*, const char*> kUnnamedBlocks[] = {
        { "Vocoder", "VOCODER_WIDE_LAYOUT" },
        { "MultibandComp", "MULTICOMP_EFFECT_LAYOUT" },
        { "QuadChorus", "QUADCHO_EFFECT_LAYOUT" },
        { "Resonator", "RESO_LAYOUT" },
    };

    // True only for the prefix followed by digits and nothing else: with "OUTPUT_MAIN",
    // "OUTPUT_MAIN1" passes, while "OUTPUT_MAIN_SCENE" and "OUTPUT_MAIN" itself fail. The test for
    // an empty rest is needed because containsOnly is true for an empty string.
    bool IsNumbered (const juce::String& name, const char* prefix)
    {
        const auto number = name.substring ((int) strlen (prefix));
        return name.startsWith (prefix) && number.isNotEmpty() && number.containsOnly ("0123456789");
    }

    // Amp, delay and reverb: their equaliser on a page with its graph.
    void WithEqPage (Element& layouts,
                     const char* typeName,
                     const STRING_VALUE_LIST* table,
                     const char* first,
                     const char* eqLayout,
                     const std::function<bool (const juce::String&)>& isEq)
    {
        // One variant is kept for both steps; calling Variant again would put the EQ page in a
        // variant of its own. The EQ page comes after the numbered ones.
        auto& variant = Variant (layouts, typeName);
        const auto eq = Matching (table, isEq);
        NumberedPages (variant, Without (Names (table), eq), first, "GENERIC_EFFECT_LAYOUT");
        NamedPage (variant, "EQ", eqLayout, eq);
    }

    // Output and FX Loop: the levels of the scenes on a page "Scenes".
    void WithScenesPage (Element& layouts, const char* typeName)
    {
        auto& variant = Variant (layouts, typeName);
        // Both types read the output table, so their controls carry the same OUTPUT_ parameter
        // names and are told apart only by the type name.
        const auto scenes = Matching (g_skinOutputParamStrings, [] (auto& n) { return IsNumbered (n, "OUTPUT_MAIN"); });
        NumberedPages (variant, Without (Names (g_skinOutputParamStrings), scenes), "GENERIC_EFFECT_LAYOUT_MIXER",
                       "GENERIC_EFFECT_LAYOUT");
        NamedPage (variant, "Scenes", "GENERIC_EFFECT_LAYOUT", scenes);
    }

    void Looper (Element& layouts)
    {
        static const char* const kControls[] = { "LOOPER_RECORD", "LOOPER_PLAY",    "LOOPER_ONCE",     "LOOPER_DUB",
                                                 "LOOPER_UNDO",   "LOOPER_REVERSE", "LOOPER_HALFSPEED" };
        auto& variant = Variant (layouts, "Looper");
        juce::StringArray controls;
        for (auto* name : kControls)
            controls.add (name);

        // The transport: push buttons bound to the looper's controller events.
        auto& transport = Page (variant, "Controls", Geometry ("GENERIC_EFFECT_LAYOUT"));
        // The row is built by hand, which puts all the buttons on one row without the column count
        // of FillRows.
        auto* row = transport.createNewChildElement ("Parameters")->createNewChildElement ("Row");
        for (const auto& name : controls)
        {
            auto& control = Control (*row, name, "pushButton");
            // The event name replaces the parameter name. Without a parameterName these buttons
            // are also skipped when the modifier assignments are collected.
            control.removeAttribute ("parameterName");
            control.setAttribute ("controllerName", name);
        }

        // The transport names are taken out of the table's list, so a parameter that already has a
        // button is not repeated on the setup pages.
        NumberedPages (variant, Without (Names (g_skinLooperParamStrings), controls), "GENERIC_EFFECT_LAYOUT_MIXER",
                       "GENERIC_EFFECT_LAYOUT");
        // Renames only the first numbered page, after NumberedPages has created it; any further
        // pages keep their names from "Page 2" on.
        variant.getChildByAttribute ("name", "Page 1")->setAttribute ("name", "Setup");
    }

    void Controllers (Element& layouts)
    {
        auto& variant = Variant (layouts, "Controllers");
        const auto table = g_skinControllersParamStrings;
        // Copying an initializer_list does not copy its strings' array, which lives only until the
        // end of the calling expression. This works because Matching runs the predicate before it
        // returns; storing the inner lambda for later would leave it reading a dead array.
        const auto starting = [table] (std::initializer_list<const char*> prefixes)
        {
            return Matching (table,
                             [prefixes] (const juce::String& name)
                             {
                                 for (auto* prefix : prefixes)
                                     if (name.startsWith (prefix))
                                         return true;
                                 return false;
                             });
        };

        NamedPage (variant, "LFO", "CONTROLLERS_GENERIC_LAYOUT", starting ({ "CONTROLLERS_LFO" }));
        NamedPage (variant, "ADSR", "CONTROLLERS_ADSR_LAYOUT", starting ({ "CONTROLLERS_ADSR" }));
        NamedPage (variant, "Envelope", "CONTROLLERS_EXTERNAL_LAYOUT",
                   starting ({ "CONTROLLERS_ENV", "CONTROLLERS_TEMPO", "CONTROLLERS_MET", "CONTROLLERS_AUTODELAY" }));

        // The sequencer dialog repeats the two templates for every stage and places the other four itself.
        auto& sequencer = Page (variant, "Sequencer", Geometry ("CONTROLLERS_SEQUENCER_LAYOUT"));
        auto* templates = sequencer.createNewChildElement ("Parameters")->createNewChildElement ("Row");
        // Both templates name the same parameter, the first stage, and differ only in their type.
        Control (*templates, "CONTROLLERS_SEQ1", "sequencer_slider");
        Control (*templates, "CONTROLLERS_SEQ1", "sequencer_readout");
        struct Placed
        {
            const char* label;
            const char* parameter;
            const char* type;
            int x;
        };
        // Small drop-downs with their labels above; the run switch and the stages stand far enough to the
        // right to leave the tempo's buttons free.
        const Placed placed[] = { { "Rate", "CONTROLLERS_SEQFREQ", "knob", 349 },
                                  { "Tempo", "CONTROLLERS_SEQTEMPO", "dropdownsmall", 419 },
                                  { "Run", "CONTROLLERS_SEQRUN", "toggle", 530 },
                                  { "Stages", "CONTROLLERS_SEQSTAGES", "dropdownsmall", 600 } };
        for (const auto& p : placed)
        {
            auto& control = Control (*templates, p.parameter, p.type);
            // Replaces the label that Control derived, which for "CONTROLLERS_SEQFREQ" would read
            // "Seqfreq".
            control.setAttribute ("name", p.label);
            control.setAttribute ("positionExact", juce::String (p.x) + ",452");
            // The prefix test covers "dropdownsmall" as well as "dropdown".
            if (juce::String (p.type).startsWith ("dropdown"))
                control.setAttribute ("labelStyle", "labelAbove");
            if (juce::String (p.parameter) == "CONTROLLERS_SEQFREQ")
                control.setAttribute ("lock", "CONTROLLERS_SEQTEMPO");
        }

        const auto scene = [] (const char* prefix)
        { return [prefix] (const juce::String& n) { return n.startsWith (prefix); }; };
        // Two passes put all values of scene controller 1 before those of controller 2, whatever
        // their order in the table. The switch values below are grouped the same way.
        auto sceneValues = Matching (table, scene ("CONTROLLERS_SCENE1_VAL"));
        sceneValues.addArray (Matching (table, scene ("CONTROLLERS_SCENE2_VAL")));
        NamedPage (variant, "Scene", "CONTROLLERS_SCENE_LAYOUT", sceneValues);
        auto switchValues = Matching (table, scene ("CONTROLLERS_SW1_VAL"));
        switchValues.addArray (Matching (table, scene ("CONTROLLERS_SW2_VAL")));
        NamedPage (variant, "Ctrl Switch", "CONTROLLERS_SCENE_LAYOUT", switchValues);

        // The editor lists the modifiers itself.
        Page (variant, "Modifiers", Geometry ("CONTROLLERS_MODIFIERS_LAYOUT"));
    }

    void Global (Element& layouts)
    {
        const auto table = g_skinGlobalParamStrings;
        // The functions of the footswitches' taps and holds; the switches themselves are set on the grids.
        const auto isFootswitch = [] (const juce::String& n)
        { return n.startsWith ("GLOBAL_F") && (n.endsWith ("_TAP") || n.endsWith ("_HOLD")); };
        // Together with isFootswitch this splits the table: the general pages take whatever
        // neither test accepts, so each shown parameter lands on exactly one page group. A new
        // output parameter outside these two patterns would turn up on the general pages.
        const auto isOutputEq = [] (const juce::String& n)
        { return n.startsWith ("GLOBAL_OUT") || IsNumbered (n, "GLOBAL_LEVEL"); };

        auto& settings = Variant (layouts, "Global");
        auto general = Matching (table, [&] (auto& n) { return ! isFootswitch (n) && ! isOutputEq (n); });
        NumberedPages (settings, general, "GENERIC_EFFECT_LAYOUT_TIGHT", "GENERIC_EFFECT_LAYOUT_TIGHT");
        NamedPage (settings, "Output", "GRAPHIC_EQ_LAYOUT", Matching (table, isOutputEq));

        // The footswitch settings: two grids the editor draws itself and the functions.
        auto& footswitches = Variant (layouts, "Global", "Footswitches");
        // These two pages get no Parameters element at all, only their name and layout.
        Page (footswitches, "Preset", Geometry ("GENERIC_EFFECT_LAYOUT"));
        Page (footswitches, "Global", Geometry ("GENERIC_EFFECT_LAYOUT"));
        // Narrow, so the editor's function notes fit at the right.
        NamedPage (footswitches, "Function", "GENERIC_EFFECT_LAYOUT_MIXER", Matching (table, isFootswitch));
    }

    // The modifier dialog places its settings itself: source, auto engage and reset on a row, then two rows
    // of knobs.
    void ModifierDialog (Element& layouts)
    {
        auto& variant = Variant (layouts, "ModifierDlg");
        auto& page = Page (variant, "ModifierDlg", Geometry ("MODIFIER_DIALOG"));
        // Page writes a graph index for any layout with a monitor; the dialog must not carry one.
        // Removing an absent attribute does nothing.
        page.removeAttribute ("graphIndex");
        auto* parameters = page.createNewChildElement ("Parameters");

        struct Placed
        {
            const char* label;
            const char* parameter;
            const char* type;
            int x, y;
        };
        // Types are given outright since the name rules do not fit here: WidgetType would make
        // "MOD_SCALE" a drop-down and "MOD_AUTOENGAGE" a knob. The first row lists three of its
        // five entries, and the language fills the other two with null pointers and zeros.
        const Placed rows[3][5] = {
            { { "Source", "MOD_CTRTLID", "dropdown", 222, 186 },
              { "Auto Engage", "MOD_AUTOENGAGE", "dropdown", 358, 186 },
              // Off and On fit the small field, which keeps its buttons clear of the graph at x 612.
              { "PC Reset", "MOD_PCRESET", "dropdownsmall", 494, 186 } },
            { { "Min", "MOD_MIN", "knob", 232, 251 },
              { "Max", "MOD_MAX", "knob", 307, 251 },
              { "Start", "MOD_STARTPT", "knob", 377, 251 },
              { "Mid", "MOD_MIDPT", "knob", 447, 251 },
              { "End", "MOD_ENDPT", "knob", 517, 251 } },
            { { "Slope", "MOD_SLOPE", "knob", 232, 367 },
              { "Scale", "MOD_SCALE", "knob", 307, 367 },
              { "Offset", "MOD_OFFSET", "knob", 377, 367 },
              { "Damping", "MOD_DAMPING", "knob", 447, 367 },
              { "Off Value", "MOD_OFFVAL", "knob", 517, 367 } },
        };
        for (const auto& row : rows)
        {
            auto* rowElement = parameters->createNewChildElement ("Row");
            for (const auto& p : row)
            {
                // Skips the unfilled entries at the end of the first row, whose parameter and type
                // are null too.
                if (p.label == nullptr)
                    continue;
                auto& control = Control (*rowElement, p.parameter, p.type);
                control.setAttribute ("name", p.label);
                control.setAttribute ("positionExact", juce::String (p.x) + "," + juce::String (p.y));
                if (juce::String (p.type).startsWith ("dropdown"))
                    control.setAttribute ("labelStyle", "labelAbove");
            }
        }
    }

    // Walks the element and everything below it, adding an EffectParameter for each parameter that
    // qualifies, in document order. `taken` is shared by the whole walk of one block, so a
    // parameter shown on several pages or variants is listed once.
    void
    AddModifiable (Element& assignments, const juce::String& typeName, const Element& e, std::set<juce::String>& taken)
    {
        const auto name = e.getStringAttribute ("parameterName");
        // The type is derived from the name again, not read from the element: a level written as a
        // mixer slider still counts as a knob, while an equaliser band does not. The insert stands
        // last so that only names that passed the other tests are recorded, and its result is
        // false for a repeat.
        if (e.hasTagName ("EditorControl") && name.isNotEmpty()
            && (WidgetType (name) == "knob" || (IsMixerParameter (name) && Word (name) != "PAN"))
            && taken.insert (name).second)
        {
            auto* parameter = assignments.createNewChildElement ("EffectParameter");
            parameter->setAttribute ("id", typeName);
            parameter->setAttribute ("name", name);
        }
        for (auto* child : e.getChildIterator())
            AddModifiable (assignments, typeName, *child, taken);
    }

    // Every knob of a block may be driven by a modifier, the mixer's levels too, whatever pages the block's
    // layout puts them on. The global settings, the controllers, the MIDI layout and the modifier dialog are
    // no blocks a modifier drives.
    void ModifierAssignments (Element& root, const Element& layouts)
    {
        const juce::StringArray views { "Global", "Controllers", "Layout", "ModifierDlg" };
        // The assignments hang under the root beside the layouts, so adding to them does not
        // disturb the iteration over the layouts.
        auto* assignments = root.createNewChildElement ("ModifierAssignment");
        for (auto* block : layouts.getChildIterator())
        {
            const auto typeName = block->getStringAttribute ("name");
            // A fresh set for each block lets the same parameter be listed under two types, as
            // happens with the output parameters under EffectsLoop and Output.
            std::set<juce::String> taken;
            if (! views.contains (typeName))
                AddModifiable (*assignments, typeName, *block, taken);
        }
    }
} // namespace

// Owns the whole tree through the local root and returns a copy of its text. The order of the
// calls is the order of the blocks in the document; only ModifierAssignments depends on it, as it
// reads what the others wrote.
juce::MemoryBlock WriteLayoutDescription()
{
    juce::XmlElement root (LayoutDocument::rootTag);
    root.setAttribute (LayoutDocument::name, LayoutDocument::applicationName);
    root.setAttribute (LayoutDocument::versionAttribute, LayoutDocument::version);
    root.setAttribute (LayoutDocument::revision, 0);

    // The XJ5 (model code 8) from firmware 6.00.
    auto* device = root.createNewChildElement (LayoutDocument::device);
    device->setAttribute (LayoutDocument::model, 8);
    device->setAttribute (LayoutDocument::majorVersion, 6);
    // Written as a string to keep both digits; the number 0 would come out as "0".
    device->setAttribute (LayoutDocument::minorVersion, "00");

    auto& layouts = *root.createNewChildElement (LayoutDocument::effectLayouts);
    Global (layouts);
    for (const auto& block : kPlainBlocks)
        NumberedPages (Variant (layouts, block.typeName), Names (block.table), block.first, block.more);
    for (const auto& [typeName, layout] : kUnnamedBlocks)
        Page (Variant (layouts, typeName), "Page 1", Geometry (layout));

    WithEqPage (layouts, "Amp", g_skinDistortParamStrings, "AMP_LAYOUT_MONITOR_MIXER", "AMP_LAYOUT_EQ",
                [] (auto& n) { return IsNumbered (n, "DISTORT_EQ"); });
    // Makes a test for the numbered bands of one block: with "REVERB_", the names "REVERB_FREQ1",
    // "REVERB_Q1" and "REVERB_GAIN1" pass, while "REVERB_GAIN" without a number stays on the
    // numbered pages. The inner lambda keeps only the pointer to the prefix, so that must be a
    // literal or outlive the test.
    const auto bandOf = [] (const char* prefix)
    {
        return [prefix] (const juce::String& n)
        {
            // The joined prefix is a temporary string; its characters stay valid until the
            // condition has been evaluated, which covers the call to IsNumbered.
            for (auto* band : { "FREQ", "Q", "GAIN" })
                if (IsNumbered (n, (juce::String (prefix) + band).toRawUTF8()))
                    return true;
            return false;
        };
    };
    WithEqPage (layouts, "Reverb", g_skinReverbParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "DELAY_REVERB_EQ",
                bandOf ("REVERB_"));
    WithEqPage (layouts, "Delay", g_skinDelayParamStrings, "GENERIC_EFFECT_LAYOUT_MIXER", "DELAY_REVERB_EQ",
                bandOf ("DELAY_"));
    WithScenesPage (layouts, "EffectsLoop");
    WithScenesPage (layouts, "Output");
    Controllers (layouts);
    Looper (layouts);
    ModifierDialog (layouts);
    NamedPage (Variant (layouts, "Layout"), "MIDI", "GENERIC_EFFECT_LAYOUT", Names (g_skinLayoutParameters));
    // Must stay the last step that touches the layouts: a block added after it would get no
    // modifier assignments.
    ModifierAssignments (root, layouts);

    // The text is held in a local so that the pointer stays valid while the memory block copies
    // from it. The byte count leaves out the terminating zero, so the result is not a C string.
    const auto text = root.toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
