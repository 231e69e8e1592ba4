/*
 * Exercises the model of effect blocks held in memory: parameter definitions, the X and Y value
 * sets, scene states, modifiers and layout settings. The tests build their own managers, feed them
 * records through the setters and read the result back through the getters, so nothing carries
 * over between tests. Pointers to a block's values or to a modifier are fetched once and read
 * again after later setter calls, so they are expected to show the current state. The tests of
 * formatted modifier text and layout parameters use the derived manager, the others the base
 * class.
 */
#include "FakeParameterLabels.h"
#include "device/model/effects/Xj5EffectManager.h"

#include <gtest/gtest.h>

namespace
{
    constexpr juce::uint16 kAmp = 106;       // type 5: selector 0, bypass mode 23
    constexpr juce::uint16 kDelay = 112;     // type 8: bypass mode 20
    constexpr juce::uint16 kNoiseGate = 139; // 7 parameters
    // Has no effect type, so both definitions and values for it are refused.
    constexpr juce::uint16 kShunt = 300;
    constexpr juce::uint16 kUnsupported = 101;

    // Position and the two extras are fixed at 64, 1 and 2, so a test that reads them back can
    // tell that the whole record was stored and not just its value and text.
    PARAM_VALUE_RECORD Value (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 value, const juce::String& text)
    {
        PARAM_VALUE_RECORD record;
        record.effectId = effectId;
        record.paramId = paramId;
        record.value = value;
        record.position = 64;
        record.extra1 = 1;
        record.extra2 = 2;
        record.text = text;
        return record;
    }

    MODIFIER_SETTING_RECORD Setting (
        juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting, juce::uint16 value, const juce::String& text)
    {
        return { effectId, paramId, setting, value, text };
    }

    // Gives a modifier a target and a full set of settings. Setting 0 carries the controller
    // source; each other setting gets its own number as value, and the texts are "s0", "s1" and so
    // on. With source 2, setting 0 holds 2 and setting 5 holds 5 with the text "s5". Source 0
    // leaves the modifier attached but disabled.
    void AttachModifier (ModifierValues& modifier, juce::uint16 effectId, juce::uint16 paramId, juce::uint16 source)
    {
        modifier.SetEffectId (effectId, paramId);
        for (juce::uint16 s = 0; s < ModifierValues::settingCount; ++s)
            modifier.SetParamValue (Setting (effectId, paramId, s, s == 0 ? source : s, "s" + juce::String (s)));
    }
} // namespace

//==============================================================================
TEST (EffectDefinitions, ParameterInformationCreatesTheTypeAndParameterOnce)
{
    EffectManager manager;
    EXPECT_FALSE (manager.HasEffectDefitions());

    EXPECT_TRUE (manager.SetParamInfo (kAmp, 4, 0x35, -10.0f, 10.0f, 0.5f, 7.0f));
    EXPECT_TRUE (manager.SetParamStrings (kAmp, 4, { "Off", "On" }));
    // A second information record for the same parameter has to overwrite the numbers in place:
    // the count stays 1, and 0x35 with -10 to 10 gives way to 0x15 with 0 to 1.
    EXPECT_TRUE (manager.SetParamInfo (kAmp, 4, 0x15, 0.0f, 1.0f, 2.0f, 3.0f));

    auto* definition = manager.GetEffectDefinition (XJ5::EFFECT_TYPE_AMP);
    ASSERT_NE (definition, nullptr);
    ASSERT_EQ (definition->GetParamCount(), 1);

    auto* parameter = manager.GetParameterDefinition (kAmp, 4);
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->info, 0x15u);
    // The type is a part of the info value: 0x15 reads as type 1.
    EXPECT_EQ (parameter->GetType(), 1);
    EXPECT_EQ (parameter->minimum, 0.0f);
    EXPECT_EQ (parameter->maximum, 1.0f);
    EXPECT_EQ (parameter->multiplier, 2.0f);
    EXPECT_EQ (parameter->fourthValue, 3.0f);
    EXPECT_EQ (parameter->valueTexts, juce::StringArray ({ "Off", "On" })); // left alone by the info
}

TEST (EffectDefinitions, TheDisplayRangeIsScaledExceptForTypeOne)
{
    ParameterDefinition parameter;
    parameter.minimum = -2.0f;
    parameter.maximum = 4.0f;
    parameter.multiplier = 10.0f;

    // 0x10 is type 1, whose range is shown as stored. 0x2F is another type, so both ends are
    // multiplied by 10 and -2 to 4 becomes -20 to 40.
    parameter.info = 0x10;
    EXPECT_EQ (parameter.GetDisplayRange(), juce::Range<float> (-2.0f, 4.0f));
    parameter.info = 0x2F;
    EXPECT_EQ (parameter.GetDisplayRange(), juce::Range<float> (-20.0f, 40.0f));
}

TEST (EffectDefinitions, IdentifiersWithoutATypeHaveNoDefinitions)
{
    EffectManager manager;
    // A refused definition must not leave an empty type entry behind, or the manager would report
    // definitions it does not have.
    EXPECT_FALSE (manager.SetParamInfo (kUnsupported, 0, 0, 0, 1, 1, 0));
    EXPECT_FALSE (manager.SetParamStrings (kShunt, 0, { "x" }));
    EXPECT_FALSE (manager.HasEffectDefitions());

    // One real definition makes the lookups below meaningful: identifiers 0 and 300 fail for want
    // of a type, while parameter 1 of the amp has a type but was never defined. Each case gives
    // null.
    manager.SetParamInfo (kAmp, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ (manager.GetParameterDefinition (0, 0), nullptr);
    EXPECT_EQ (manager.GetParameterDefinition (kShunt, 0), nullptr);
    EXPECT_EQ (manager.GetParameterDefinition (kAmp, 1), nullptr);
    EXPECT_NE (manager.GetParameterDefinition (kAmp, 0), nullptr);
}

TEST (EffectDefinitions, AnotherFirmwareVersionDropsTheDefinitions)
{
    EffectManager manager;
    manager.SetFirmwareVersion (6, 1);
    manager.SetParamInfo (kAmp, 0, 0, 0, 1, 1, 0);

    // Setting the same version again keeps the definitions. A change of the minor number alone,
    // 6.1 to 6.2, is enough to drop them.
    manager.SetFirmwareVersion (6, 1);
    EXPECT_TRUE (manager.HasEffectDefitions());

    manager.SetFirmwareVersion (6, 2);
    EXPECT_FALSE (manager.HasEffectDefitions());
    EXPECT_EQ (manager.GetFirmwareMinor(), 2u);
}

TEST (EffectDefinitions, ClosestNumericTextIsTheLargestNotAboveTheValue)
{
    EffectManager manager;
    // The table is unsorted and mixes numbers with a word, so the search has to look at every
    // entry. For 25 the candidates are 10, 20, 20 and -5.5; for 100 the text "+30" counts as 30
    // and wins. No case expects index 2, whose text is not a number.
    manager.SetParamStrings (kAmp, 2, { "10", "20", "OFF", "20", "-5.5", "+30" });

    struct Case
    {
        float x;
        int expected;
    };
    const Case cases[] = {
        { 25.0f, 3 }, // of the two "20", the later wins
        { 10.0f, 0 }, { -5.5f, 4 }, { -6.0f, -1 }, { 100.0f, 5 },
    };
    for (auto& c : cases)
        EXPECT_EQ (manager.FindClosestStringTableEntry (kAmp, 2, c.x), c.expected) << c.x;

    // -1 also stands for a parameter without a text table, not just for a value below every number
    // in it.
    EXPECT_EQ (manager.FindClosestStringTableEntry (kAmp, 3, 5.0f), -1);
}

//==============================================================================
TEST (EffectValues, NoValuesAreStoredForAnEmptyOrShuntBlock)
{
    EffectManager manager;
    // A refused value must not create a block as a side effect, which is why the lookups below
    // still have to give null.
    EXPECT_FALSE (manager.SetParamValue (XJ5::XY_STATE_X, Value (0, 1, 2, "x")));
    EXPECT_FALSE (manager.SetParamValue (XJ5::XY_STATE_X, Value (kShunt, 1, 2, "x")));
    EXPECT_EQ (manager.GetEffectValues (0), nullptr);
    EXPECT_EQ (manager.GetEffectValues (kShunt), nullptr);
}

TEST (EffectValues, ALaterValueReplacesTheEarlierAndTheSetsAreIndependent)
{
    EffectManager manager;
    ASSERT_TRUE (manager.SetParamValue (XJ5::XY_STATE_X, Value (kAmp, 3, 100, "1.0")));
    ASSERT_TRUE (manager.SetParamValue (XJ5::XY_STATE_Y, Value (kAmp, 3, 200, "2.0")));
    // Parameter 3 already has a value in the X set, so this one takes its place: the X count stays
    // 1, and the Y set keeps its 200.
    ASSERT_TRUE (manager.SetParamValue (XJ5::XY_STATE_X, Value (kAmp, 3, 300, "3.0")));

    auto* values = manager.GetEffectValues (kAmp);
    ASSERT_NE (values, nullptr);
    EXPECT_EQ (values->GetParamCount (XJ5::XY_STATE_X), 1);
    EXPECT_EQ (values->GetParamCount (XJ5::XY_STATE_Y), 1);

    PARAM_VALUE_RECORD record;
    ASSERT_TRUE (manager.GetCurrentValue (kAmp, 3, XJ5::XY_STATE_X, record));
    EXPECT_EQ (record.value, 300);
    EXPECT_EQ (record.text, "3.0");
    EXPECT_EQ (record.position, 64);
    EXPECT_EQ (record.extra2, 2);
    ASSERT_TRUE (manager.GetCurrentValue (kAmp, 3, XJ5::XY_STATE_Y, record));
    EXPECT_EQ (record.value, 200);
    EXPECT_FALSE (manager.GetCurrentValue (kAmp, 4, XJ5::XY_STATE_X, record));
    // The index is a position in the set, not a parameter number. With one value stored only index
    // 0 exists, so 1 and -1 are both refused.
    EXPECT_FALSE (values->GetValueByIndex (1, XJ5::XY_STATE_X, record));
    EXPECT_FALSE (values->GetValueByIndex (-1, XJ5::XY_STATE_X, record));
}

TEST (EffectValues, ANewBlockStartsUnknownAndFresh)
{
    EffectManager manager;
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kAmp, 0, 0, ""));
    auto* values = manager.GetEffectValues (kAmp);
    // 255 and 0xDEAD0000 mark a block number and slot states that are not known yet. A resync puts
    // the same two markers back.
    EXPECT_EQ (values->GetGlobalBlockPatch(), 255);
    EXPECT_EQ (values->GetGlobalBlockStates(), 0xDEAD0000u);
    EXPECT_FALSE (values->GetNeedsResync (XJ5::XY_STATE_X));
    EXPECT_FALSE (values->GetNeedsResync (XJ5::XY_STATE_Y));
}

TEST (EffectValues, GlobalBlockNumbersAndSlotsOutsideTheirRangesChangeNothing)
{
    EffectManager manager;
    // The amp has no stored value yet and so no block to change, which makes both setters return
    // false.
    EXPECT_FALSE (manager.SetGlobalBlockPatch (kAmp, 3));
    EXPECT_FALSE (manager.SetGlobalPatchState (kAmp, 3, true));

    manager.SetParamValue (XJ5::XY_STATE_X, Value (kAmp, 0, 0, ""));
    auto* values = manager.GetEffectValues (kAmp);

    // 10 is accepted and 11 is ignored, yet both calls return true: the result tells that the
    // block exists, not that the number was taken.
    EXPECT_TRUE (manager.SetGlobalBlockPatch (kAmp, 10));
    EXPECT_TRUE (manager.SetGlobalBlockPatch (kAmp, 11));
    EXPECT_EQ (values->GetGlobalBlockPatch(), 10);

    // Slot 10 is out of range, so the unknown marker stays although the call returns true.
    EXPECT_TRUE (manager.SetGlobalPatchState (kAmp, 10, true));
    EXPECT_EQ (values->GetGlobalBlockStates(), 0xDEAD0000u);
    EXPECT_TRUE (manager.SetGlobalPatchState (kAmp, 3, true));
    // The first valid slot replaces the unknown marker instead of being added to it: slot 3 gives
    // 1 << 3 = 8, not 0xDEAD0008.
    EXPECT_EQ (values->GetGlobalBlockStates(), 8u);
    // Slot 9 is the highest accepted. It adds 0x200 to make 0x208, and clearing slot 3 then leaves
    // 0x200.
    manager.SetGlobalPatchState (kAmp, 9, true);
    manager.SetGlobalPatchState (kAmp, 3, false);
    EXPECT_EQ (values->GetGlobalBlockStates(), 0x200u);
}

TEST (EffectValues, AResyncMarksEveryBlockStaleAndUnknown)
{
    EffectManager manager;
    // Each block has values in one set only, the amp in X and the delay in Y. The resync still has
    // to mark both sets of both blocks.
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kAmp, 0, 0, ""));
    manager.SetParamValue (XJ5::XY_STATE_Y, Value (kDelay, 0, 0, ""));
    manager.SetGlobalBlockPatch (kAmp, 2);
    manager.SetGlobalPatchState (kAmp, 1, true);

    manager.MarkEffectValueForResync();

    for (auto id : { kAmp, kDelay })
    {
        auto* values = manager.GetEffectValues (id);
        EXPECT_TRUE (values->GetNeedsResync (XJ5::XY_STATE_X));
        EXPECT_TRUE (values->GetNeedsResync (XJ5::XY_STATE_Y));
        EXPECT_EQ (values->GetGlobalBlockPatch(), 255);
        EXPECT_EQ (values->GetGlobalBlockStates(), 0xDEAD0000u);
    }
}

TEST (EffectValues, ASetIsCompleteWhenEveryParameterOfTheBlockHasAValue)
{
    EffectManager manager;
    // Stores parameters 0 to 5 of the seven, so the X set is one short of complete until parameter
    // 6 arrives. The Y set is judged by itself and stays incomplete.
    for (juce::uint16 p = 0; p < 6; ++p)
        manager.SetParamValue (XJ5::XY_STATE_X, Value (kNoiseGate, p, 0, ""));

    auto* values = manager.GetEffectValues (kNoiseGate);
    EXPECT_FALSE (values->HasParamValues (XJ5::XY_STATE_X));
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kNoiseGate, 6, 0, ""));
    EXPECT_TRUE (values->HasParamValues (XJ5::XY_STATE_X));
    EXPECT_FALSE (values->HasParamValues (XJ5::XY_STATE_Y));

    values->RemoveParamValues (XJ5::XY_STATE_X);
    EXPECT_EQ (values->GetParamCount (XJ5::XY_STATE_X), 0);
    // A block without an effect has no parameters to wait for, yet an empty set must not pass as
    // complete.
    EXPECT_FALSE (EffectValues (0).HasParamValues (XJ5::XY_STATE_X));
}

TEST (EffectValues, ACopyIsIndependentOfItsSource)
{
    EffectManager manager;
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kAmp, 1, 10, "a"));
    manager.SetMemBlockAllParams (kAmp, juce::MemoryBlock ("\x01\x02", 2));
    manager.SetGlobalBlockPatch (kAmp, 4);
    auto* source = manager.GetEffectValues (kAmp);
    source->SetNeedsResync (true, XJ5::XY_STATE_Y);

    EffectValues copy;
    // Assigned to an existing object, so this goes through the assignment operator and not the
    // copy constructor.
    copy = *source;
    // Changing the source after the copy shows whether values or the memory block are shared: the
    // copy must still hold "a" and both bytes.
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kAmp, 1, 20, "b"));
    source->ClearAllParamsMemBlock();

    PARAM_VALUE_RECORD record;
    ASSERT_TRUE (copy.GetValueByParamId (1, XJ5::XY_STATE_X, record));
    EXPECT_EQ (record.text, "a");
    juce::MemoryBlock block;
    copy.GetAllParamsMemBlock (block);
    EXPECT_EQ (block, juce::MemoryBlock ("\x01\x02", 2));
    EXPECT_EQ (copy.GetGlobalBlockPatch(), 4);
    EXPECT_TRUE (copy.GetNeedsResync (XJ5::XY_STATE_Y));
    EXPECT_EQ (copy.GetEffectId(), kAmp);
}

TEST (EffectValues, TheTypeTextComesFromTheBlocksSelectorParameter)
{
    EffectManager manager;
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kAmp, 0, 3, "Plexi"));
    manager.SetParamValue (XJ5::XY_STATE_Y, Value (kAmp, 0, 4, "Clean"));
    // The delay's selector is parameter 1, the amp's is parameter 0. This value would come back if
    // the selector were taken to be 0 for every block.
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kDelay, 0, 1, "wrong"));
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kDelay, 1, 1, "Tape"));

    juce::String text ("stale");
    manager.GetEffectParameterTypeString (kAmp, XJ5::XY_STATE_X, text);
    EXPECT_EQ (text, "Plexi");
    manager.GetEffectParameterTypeString (kAmp, XJ5::XY_STATE_Y, text);
    EXPECT_EQ (text, "Clean");
    manager.GetEffectParameterTypeString (kDelay, XJ5::XY_STATE_X, text);
    EXPECT_EQ (text, "Tape");
    // The text still holds "Tape" from the call before. A block without a type has to clear it, or
    // the caller would show another block's type.
    manager.GetEffectParameterTypeString (0, XJ5::XY_STATE_X, text);
    EXPECT_TRUE (text.isEmpty());
    manager.GetEffectParameterTypeString (kNoiseGate, XJ5::XY_STATE_X, text); // no value stored
    EXPECT_TRUE (text.isEmpty());
}

//==============================================================================
TEST (SceneStates, EachSceneKeepsItsOwnCopy)
{
    EffectManager manager;
    std::vector<juce::uint32> states;
    EXPECT_FALSE (manager.GetSceneStates (1, states));

    manager.SetSceneStates (1, { 0x01020304, 5 });
    manager.SetSceneStates (2, { 7 });
    // Replaces the whole list of scene 1: one state is left, not two with the first overwritten.
    // Scene 2 is untouched.
    manager.SetSceneStates (1, { 9 });

    ASSERT_TRUE (manager.GetSceneStates (1, states));
    EXPECT_EQ (states, std::vector<juce::uint32> ({ 9 }));
    ASSERT_TRUE (manager.GetSceneStates (2, states));
    EXPECT_EQ (states, std::vector<juce::uint32> ({ 7 }));

    manager.ClearScenes();
    EXPECT_FALSE (manager.GetSceneStates (2, states));
}

//==============================================================================
TEST (Modifiers, TheSixteenModifiersAreNumberedFrom100To115)
{
    EffectManager manager;
    EXPECT_EQ (manager.GetModifierById (99), nullptr);
    EXPECT_EQ (manager.GetModifierById (116), nullptr);
    ASSERT_NE (manager.GetModifierById (100), nullptr);
    EXPECT_EQ (manager.GetModifierById (100)->GetModifierId(), 100);
    EXPECT_EQ (manager.GetModifierById (115)->GetModifierId(), 115);
    // With none attached, the lowest number is handed out first.
    EXPECT_EQ (manager.GetNextUnusedModifier(), manager.GetModifierById (100));
}

TEST (Modifiers, ABypassModeParameterIsFoundOnlyThroughParameter255)
{
    EffectManager manager;
    auto* onBypass = manager.GetModifierById (101);
    auto* onLiteral = manager.GetModifierById (102);
    // The delay's bypass mode is parameter 20, but modifiers address it as 255. A lookup of 20 is
    // therefore turned into 255 and must pass over the modifier attached to the literal 20, while
    // 255 finds the same modifier directly.
    AttachModifier (*onLiteral, kDelay, 20, 1);
    AttachModifier (*onBypass, kDelay, 255, 1);

    EXPECT_EQ (manager.FindModifierByEffect (kDelay, 20), onBypass);
    EXPECT_EQ (manager.FindModifierByEffect (kDelay, 255), onBypass);
    EXPECT_EQ (manager.FindModifierByEffect (kDelay, 17), nullptr);
    EXPECT_TRUE (manager.HasModifierAttachedToBypassMode());

    // An unassigned modifier points at effect 0 and is no parameter's modifier.
    EXPECT_EQ (manager.FindModifierByEffect (0, 0), nullptr);
}

TEST (Modifiers, AModifierIsEnabledByItsControllerSource)
{
    EffectManager manager;
    auto* modifier = manager.GetModifierById (100);
    AttachModifier (*modifier, kAmp, 5, 0);
    // Having a target is not enough: setting 0, the source, is still 0.
    EXPECT_FALSE (manager.IsModifierEnabled (kAmp, 5));

    modifier->SetParamValue (Setting (kAmp, 5, 0, 3, "LFO 2A"));
    EXPECT_TRUE (manager.IsModifierEnabled (kAmp, 5));
    EXPECT_FALSE (manager.HasModifierAttachedToBypassMode());
    // Modifier 100 is now in use, so the search moves on to the next number.
    EXPECT_EQ (manager.GetNextUnusedModifier(), manager.GetModifierById (101));
}

TEST (Modifiers, SettingsAreStoredBySettingNumberUpTo14)
{
    ModifierValues modifier (100);
    // A new modifier holds nothing received yet, so it starts out needing a resync.
    EXPECT_TRUE (modifier.GetNeedsResync());
    // The setting numbers run from 0 to 14; 15 is refused and not stored.
    EXPECT_FALSE (modifier.SetParamValue (Setting (kAmp, 1, 15, 1, "x")));

    for (juce::uint16 s = 0; s < 14; ++s)
        EXPECT_TRUE (modifier.SetParamValue (Setting (kAmp, 1, s, (juce::uint16) (s * 2), "t")));
    EXPECT_TRUE (modifier.GetNeedsResync()); // setting 14 not received yet
    modifier.SetParamValue (Setting (kAmp, 1, 14, 28, "end"));
    EXPECT_FALSE (modifier.GetNeedsResync());
    modifier.SetNeedsResync (true);
    EXPECT_TRUE (modifier.GetNeedsResync());

    juce::uint16 value = 0;
    // Setting 13 was stored as 13 * 2 = 26. This overload gives the value alone, the one below the
    // whole record with its text.
    EXPECT_TRUE (modifier.GetValueByParamId (13, value));
    EXPECT_EQ (value, 26);
    EXPECT_FALSE (modifier.GetValueByParamId (15, value));

    MODIFIER_SETTING_RECORD record;
    ASSERT_TRUE (modifier.GetValueByParamId (14, record));
    EXPECT_EQ (record.text, "end");
}

TEST (Modifiers, ClearingResetsTargetAndSettingsButKeepsTheId)
{
    EffectManager manager;
    AttachModifier (*manager.GetModifierById (103), kAmp, 1, 2);
    AttachModifier (*manager.GetModifierById (104), kAmp, 2, 2);
    AttachModifier (*manager.GetModifierById (105), kDelay, 2, 2);

    juce::Array<ModifierValues*> found;
    manager.GetAllModifiersForEffectId (kAmp, found);
    // Modifiers come back in the order of their numbers, and the delay's modifier is not among
    // them.
    EXPECT_EQ (found, juce::Array<ModifierValues*> ({ manager.GetModifierById (103), manager.GetModifierById (104) }));

    manager.ClearAllModifiersForEffectId (kAmp);
    auto* cleared = manager.GetModifierById (103);
    EXPECT_EQ (cleared->GetModifierId(), 103);
    EXPECT_EQ (cleared->GetTargetEffectId(), 0);
    EXPECT_FALSE (cleared->IsModifierEnabled());
    MODIFIER_SETTING_RECORD record;
    // Setting 5 held the text "s5" after attaching, so an empty text proves that the settings were
    // reset along with the target.
    cleared->GetValueByParamId (5, record);
    EXPECT_TRUE (record.text.isEmpty());
    EXPECT_NE (manager.FindModifierByEffect (kDelay, 2), nullptr);

    manager.ClearModifiersTable();
    EXPECT_EQ (manager.FindModifierByEffect (kDelay, 2), nullptr);
}

TEST (Modifiers, TheFormattedTextNamesNumberSourceEffectAndLabel)
{
    Xj5EffectManager manager;
    // The text draws on several sources that have to be set first: the controller names, the
    // firmware version, and the delay's selector value, whose text picks the label variant.
    manager.SetModifierStringList (XJ5::g_ModifierCtrlIdStrings);
    manager.SetFirmwareVersion (6, 2);
    manager.SetParamValue (XJ5::XY_STATE_X, Value (kDelay, 1, 0, "Tape"));
    FakeParameterLabels labels;
    labels.Add (kDelay, 17, "Mix\nLevel");

    juce::String text;
    ASSERT_TRUE (manager.GetFormattedModifierString (100, &labels, text));
    // The number shown is the identifier less 99, in two digits: 100 gives 01 and 115 gives 16. An
    // unattached modifier ends after its source.
    EXPECT_EQ (text, "01 : Not Used");

    AttachModifier (*manager.GetModifierById (115), kDelay, 17, 1);
    ASSERT_TRUE (manager.GetFormattedModifierString (115, &labels, text));
    // The line break in the stored label becomes a space, which keeps the text on one line.
    EXPECT_EQ (text, "16 : LFO 1A : Delay 1 (Mix Level)");
    EXPECT_EQ (labels.lastVariant, "Tape");
    EXPECT_EQ (labels.lastMajor, 6u);
    EXPECT_EQ (labels.lastMinor, 2u);

    EXPECT_FALSE (manager.GetFormattedModifierString (116, &labels, text));
    // Without a label source there is nothing to look up, so the call fails instead of using the
    // null pointer.
    EXPECT_FALSE (manager.GetEffectParameterLabel (kDelay, 17, nullptr, text));
}

TEST (Modifiers, DumpRecordsAreKeptPerBlockAndOverlongOnesRefused)
{
    EffectManager manager;
    MODIFIER_RECORD record;
    record.effectId = kAmp;
    // 15 values fill a record up to index 14, the last one checked below. A count of 16 is
    // refused.
    record.count = 15;
    record.values[14] = 77;
    EXPECT_TRUE (manager.AddModifierDump (record));
    record.effectId = kDelay;
    EXPECT_TRUE (manager.AddModifierDump (record));
    record.count = 16;
    EXPECT_FALSE (manager.AddModifierDump (record));

    std::vector<MODIFIER_RECORD> found;
    ASSERT_TRUE (manager.GetModifierDumpByEffectId (kAmp, found));
    ASSERT_EQ (found.size(), 1u);
    EXPECT_EQ (found[0].values[14], 77u);
    EXPECT_FALSE (manager.GetModifierDumpByEffectId (kNoiseGate, found));

    manager.ClearModifierDump();
    EXPECT_FALSE (manager.GetModifierDumpByEffectId (kAmp, found));
}

//==============================================================================
TEST (LayoutSettings, ParametersZeroAndOneAreKeptPerSceneTheOthersOnce)
{
    Xj5EffectManager manager;
    // The second number is the scene, the third the parameter and the fourth the value.
    manager.SetLayoutParameter ({ 1, 1, 0, 10 });
    manager.SetLayoutParameter ({ 1, 2, 0, 20 });
    manager.SetLayoutParameter ({ 1, 1, 5, 30 });
    manager.SetLayoutParameter ({ 1, 2, 5, 40 });

    juce::uint16 value = 0;
    ASSERT_TRUE (manager.GetLayoutParameter (1, 0, value));
    EXPECT_EQ (value, 10);
    ASSERT_TRUE (manager.GetLayoutParameter (2, 0, value));
    EXPECT_EQ (value, 20);
    // Parameter 5 is shared by the scenes, so the later 40 has replaced 30, and even scene 7,
    // which was never set, reads it.
    ASSERT_TRUE (manager.GetLayoutParameter (7, 5, value));
    EXPECT_EQ (value, 40);
    EXPECT_FALSE (manager.GetLayoutParameter (3, 1, value));

    manager.DeleteLayoutValues();
    EXPECT_FALSE (manager.GetLayoutParameter (1, 0, value));
}
