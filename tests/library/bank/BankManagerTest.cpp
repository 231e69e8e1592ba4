/*
 * Exercises the slot model by itself, with no engine and no device behind it. Each test calls
 * Initialize first, which sets the bank type and the number of slots, then puts flags, names and
 * dumps into slots and reads them back. Flags are compared as whole words, so a bit left over
 * counts as much as a bit missing. Where it matters, the neighbouring slots and the caller's own
 * variables are checked as well, to show that an operation touched nothing else.
 */
#include "library/bank/BankManager.h"

#include "device/model/cabinets/IRUtilities.h"
#include "support/SimulatedXJ5.h"

#include <gtest/gtest.h>

// The local slot model: its flag word through every operation that sets or clears it, element
// ownership, and the high-resolution test over real dumps.

namespace
{
    constexpr juce::uint32 cleared = BANK_FLAG_CLEARED, replaced = BANK_FLAG_REPLACED, renamed = BANK_FLAG_RENAMED,
                           tagged = BANK_FLAG_TAGGED;

    juce::MemoryBlock bytes (const char* text)
    {
        // strlen leaves out the closing zero, so "data" becomes a block of four bytes.
        return juce::MemoryBlock (text, strlen (text));
    }

    juce::uint32 flagsOf (const BankManager& model, int index)
    {
        // A start value that no test expects, so a call that returns true without writing the
        // flags cannot pass for a word of 0.
        juce::uint32 flags = 0xDEAD;
        EXPECT_TRUE (model.GetModificationFlag (index, flags));
        return flags;
    }

    // A cab dump of the connected model, packed by the program's own packer, with the given format byte.
    juce::MemoryBlock cabDump (juce::uint8 format)
    {
        std::vector<juce::uint32> words (IR_CAB_WORDS);
        // The factor is odd, so no two of these words come out equal, even after the
        // multiplication wraps at 32 bits.
        for (size_t i = IR_HEADER_WORDS; i < words.size(); ++i)
            words[i] = (juce::uint32) i * 0x9E3779B9u;
        // The format sits in the top eight bits of word 7: a format byte of 2 would give
        // 0x02000000.
        words[7] = (juce::uint32) format << 24;

        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        version.model = 8;
        // The packer writes through a bare pointer and is told no size, so the block must be sized
        // for the same model, 8, that version names.
        juce::MemoryBlock dump ((size_t) IR_GetDumpSize (8), true);
        EXPECT_TRUE (IR_PackUintToSysex (words.data(), IR_EXPORT_USER, 3, version, { 1, 100, 512, 4 },
                                         static_cast<juce::uint8*> (dump.getData())));
        return dump;
    }
} // namespace

// The operation works on slot 1 of three, and slots 0 and 2 must stay at 0. The table holds these
// rules: a clear replaces the whole word, marked data turns cleared into replaced and keeps the
// name and tag bits, and unmarked reads change no bit.
TEST (BankManager, EveryOperationLeavesTheFlagWordItsRulesGive)
{
    const BANK_DATA_ELEMENT unchangedSource { 0, "Source", bytes ("data") };
    // A cleared source passes on its cleared bit alone. The other two sources add the replaced
    // bit, even where their own word is 0.
    const BANK_DATA_ELEMENT clearedSource { cleared, {}, {} };
    const BANK_DATA_ELEMENT renamedSource { renamed | tagged, "Tagged", bytes ("x") };

    struct Case
    {
        const char* what;
        juce::uint32 before;
        std::function<void (BankManager&)> operation;
        juce::uint32 after;
    };

    const Case cases[] = {
        { "clear drops a name change", renamed, [] (BankManager& m) { m.Clear (1); }, cleared },
        { "clear drops every bit", replaced | renamed | tagged, [] (BankManager& m) { m.Clear (1); }, cleared },
        { "marked data on a cleared slot", cleared, [] (BankManager& m) { m.SetMemoryBlock (1, bytes ("d"), true); },
          replaced },
        { "marked data keeps name and tag", cleared | renamed | tagged,
          [] (BankManager& m) { m.SetMemoryBlock (1, bytes ("d"), true); }, replaced | renamed | tagged },
        { "a read dump marks nothing", renamed, [] (BankManager& m) { m.SetMemoryBlock (1, bytes ("d"), false); },
          renamed },
        { "a marked name", 0, [] (BankManager& m) { m.SetName (1, "New", true); }, renamed },
        { "an unmarked name", cleared, [] (BankManager& m) { m.SetName (1, "New", false); }, cleared },
        { "bank data from an unchanged source", renamed, [&] (BankManager& m) { m.SetBankData (1, &unchangedSource); },
          replaced },
        { "bank data from a cleared source adds nothing", replaced,
          [&] (BankManager& m) { m.SetBankData (1, &clearedSource); }, cleared },
        { "bank data carries name and tag bits", 0, [&] (BankManager& m) { m.SetBankData (1, &renamedSource); },
          renamed | tagged | replaced },
        { "clearing the flags", cleared | renamed | tagged, [] (BankManager& m) { m.ClearModificationFlags (1); }, 0 },
        { "emptying the dump", replaced, [] (BankManager& m) { m.ClearMemoryBlock (1); }, replaced },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BankManager model;
        model.Initialize (BANK_TYPE_PRESETS, 3);
        // Written straight into the element, so the starting word does not depend on the
        // operations under test.
        model.GetDataElement (1)->flags = c.before;
        c.operation (model);
        EXPECT_EQ (flagsOf (model, 1), c.after);
        EXPECT_EQ (flagsOf (model, 0), 0u);
        EXPECT_EQ (flagsOf (model, 2), 0u);
    }
}

// Slot 0 holds unmarked data and slot 3 is cleared. After the swap slot 0 is cleared and has no
// dump, while slot 3 holds "Lead" and counts as replaced, since its content is new there.
TEST (BankManager, ASwapMovesTheClearedElementUnchangedAndMarksTheOtherReplaced)
{
    BankManager model;
    model.Initialize (BANK_TYPE_PRESETS, 4);
    model.SetName (0, "Lead", false);
    model.SetMemoryBlock (0, bytes ("lead"), false);
    model.Clear (3);
    // Kept to show that a swap exchanges the contents and leaves the element objects in place, so
    // a caller's pointer still belongs to the same slot.
    auto* slot0 = model.GetDataElement (0);

    ASSERT_TRUE (model.Swap (0, 3));

    EXPECT_EQ (flagsOf (model, 0), cleared);
    EXPECT_FALSE (model.HasMemoryBlock (0));
    EXPECT_EQ (flagsOf (model, 3), replaced);
    juce::String name;
    model.GetName (3, name);
    EXPECT_EQ (name, "Lead");
    EXPECT_EQ (model.GetDataElement (0), slot0); // pointers stay with their slots

    // With four slots, 4 is one past the last and -1 lies before the first. A refused swap must
    // leave the valid slot as it was too.
    EXPECT_FALSE (model.Swap (0, 4));
    EXPECT_FALSE (model.Swap (-1, 0));
    EXPECT_EQ (flagsOf (model, 0), cleared);
}

TEST (BankManager, InitializeKeepsTheElementsOfAnUnchangedCountAndResetsThem)
{
    BankManager model;
    model.Initialize (BANK_TYPE_CABS, 3);
    auto* first = model.GetDataElement (0);
    model.SetName (0, "Cab", true);
    model.SetMemoryBlock (0, bytes ("ir"), true);

    // The count is the same and the type differs: the objects are reused, but their flags, dump
    // and name are reset.
    model.Initialize (BANK_TYPE_PRESETS, 3);
    EXPECT_EQ (model.GetDataElement (0), first);
    EXPECT_EQ (model.GetBankType(), BANK_TYPE_PRESETS);
    EXPECT_EQ (flagsOf (model, 0), 0u);
    EXPECT_FALSE (model.HasMemoryBlock (0));
    // Filled beforehand, so the empty name found below must have been written by GetName.
    juce::String name ("left");
    model.GetName (0, name);
    EXPECT_TRUE (name.isEmpty());

    model.Initialize (BANK_TYPE_PRESETS, 5);
    EXPECT_EQ (model.GetItemCount(), 5);
    model.Initialize (BANK_TYPE_PRESETS, 0);
    // With a count of 0 even index 0 lies outside the list.
    EXPECT_EQ (model.GetDataElement (0), nullptr);
}

TEST (BankManager, IndexesOutsideTheListReadAndChangeNothing)
{
    BankManager model;
    model.Initialize (BANK_TYPE_PRESETS, 2);
    for (const int index : { -1, 2, 100 })
    {
        SCOPED_TRACE (index);
        model.SetName (index, "x", true);
        model.Clear (index);
        model.SetMemoryBlock (index, bytes ("d"), true);
        // The 7 and the "kept" block show that a failed read leaves the caller's variables alone.
        juce::uint32 flags = 7;
        juce::MemoryBlock dump = bytes ("kept");
        EXPECT_FALSE (model.GetModificationFlag (index, flags));
        EXPECT_FALSE (model.GetMemoryBlock (index, dump));
        EXPECT_EQ (flags, 7u);
        EXPECT_EQ (dump, bytes ("kept"));
        EXPECT_FALSE (model.HasMemoryBlock (index));
        // The source is a valid element, so the refusal can come only from the target index.
        EXPECT_FALSE (model.SetBankData (index, model.GetDataElement (0)));
        EXPECT_EQ (model.GetDataElement (index), nullptr);
        EXPECT_FALSE (model.IsBankDataVeridyn (index));
    }
    // None of the writes above has marked one of the two real slots.
    EXPECT_EQ (model.FindNextModifiedElement (0), -1);
    EXPECT_FALSE (model.SetBankData (0, nullptr));
}

TEST (BankManager, TheNextModifiedElementIsTheLowestAtOrAfterTheStartWhateverItsBits)
{
    BankManager model;
    model.Initialize (BANK_TYPE_PRESETS, 10);
    // A tag alone is enough to count as modified, without new data or a new name.
    model.GetDataElement (7)->flags = tagged;
    model.SetName (3, "N", true);

    EXPECT_EQ (model.FindNextModifiedElement (0), 3);
    // The start index itself is included, so a walk must begin at the next slot or clear the flags
    // to get further.
    EXPECT_EQ (model.FindNextModifiedElement (3), 3);
    EXPECT_EQ (model.FindNextModifiedElement (4), 7);
    EXPECT_EQ (model.FindNextModifiedElement (8), -1);
    // 10 is one past the last index and gives -1, so a walk may step beyond the end.
    EXPECT_EQ (model.FindNextModifiedElement (10), -1);
}

TEST (BankManager, OnlyAHighResolutionCabDumpCountsAsVeridyn)
{
    BankManager model;
    model.Initialize (BANK_TYPE_CABS, 5);
    model.SetMemoryBlock (0, cabDump (IR_FORMAT_VERIDYN), false);
    model.SetMemoryBlock (1, cabDump (IR_FORMAT_FLOAT32), false);
    model.SetMemoryBlock (2, SimulatedXJ5::presetStream (0, 1, SimulatedXJ5::presetValues (1, "Preset")), false);
    // Two whole dumps in one block: each alone would count, but the test asks for exactly one cab.
    auto twoCabs = cabDump (IR_FORMAT_VERIDYN);
    const auto second = cabDump (IR_FORMAT_VERIDYN);
    twoCabs.append (second.getData(), second.getSize());
    model.SetMemoryBlock (4, twoCabs, false);

    EXPECT_TRUE (model.IsBankDataVeridyn (0));
    EXPECT_FALSE (model.IsBankDataVeridyn (1));
    EXPECT_FALSE (model.IsBankDataVeridyn (2)); // a preset
    EXPECT_FALSE (model.IsBankDataVeridyn (3)); // an empty slot
    EXPECT_FALSE (model.IsBankDataVeridyn (4)); // not a single cab
}
