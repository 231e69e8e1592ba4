#pragma once

#include <juce_core/juce_core.h>

// The kind of slots a bank model holds.
enum BANK_TYPE : int
{
    BANK_TYPE_PRESETS = 0, // one element per preset slot, in preset-number order
    BANK_TYPE_CABS = 1,    // one element per user cab slot, then one per scratchpad slot
};

// Modification flags of a slot. A slot is modified when its flag word is not 0, whatever bits are set.
enum BANK_DATA_FLAGS : juce::uint32
{
    BANK_FLAG_CLEARED = 0x1,  // to be emptied when saved
    BANK_FLAG_REPLACED = 0x2, // the dump is to be written
    BANK_FLAG_RENAMED = 0x4,  // the name is to be written
    BANK_FLAG_TAGGED = 0x8,   // selected for a bulk transfer job (set only by the transfer dialog)
};

// One slot: its flag word, its name as shown, and its SysEx dump once known (empty until read or loaded).
struct BANK_DATA_ELEMENT
{
    juce::uint32 flags = 0;
    juce::String name;
    juce::MemoryBlock dump;
};

// The local model of one list of device slots. Plain data on the message thread: no device traffic, no
// user interface. An index outside the list changes and reads nothing; operations with a result then
// return false, -1 or null.
class BankManager
{
public:
    BankManager() = default;
    ~BankManager() = default;

    // Records the type; a new count replaces every element, an unchanged count keeps the element objects.
    // Either way every element is reset.
    void Initialize (BANK_TYPE type, int count);
    BANK_TYPE GetBankType() const { return bankType; }
    int GetItemCount() const { return elements.size(); }

    static void InitializeDataElement (BANK_DATA_ELEMENT* element);

    // Owned by the model; valid until Initialize with another count.
    BANK_DATA_ELEMENT* GetDataElement (int index) const;

    // With `mark` the slot becomes replaced (bits 0 and 1 give way to bit 1); without it the flag word
    // stays, which is how dumps read from the device are stored.
    void SetMemoryBlock (int index, const juce::MemoryBlock& dump, bool mark);
    bool GetMemoryBlock (int index, juce::MemoryBlock& out) const;
    void ClearMemoryBlock (int index);
    bool HasMemoryBlock (int index) const;

    void SetName (int index, const juce::String& name, bool mark);
    bool GetName (int index, juce::String& out) const;

    // Copies flag word, name and dump of `source`, then marks the slot replaced unless it is cleared.
    bool SetBankData (int index, const BANK_DATA_ELEMENT* source);

    // Exchanges the two slots' contents, then marks each replaced unless it is cleared.
    bool Swap (int a, int b);

    // Resets the slot and leaves its flag word exactly BANK_FLAG_CLEARED.
    void Clear (int index);

    bool GetModificationFlag (int index, juce::uint32& out) const;
    void ClearModificationFlags (int index);

    // The lowest index at or above `start` whose flag word is not 0; -1 when there is none.
    int FindNextModifiedElement (int start) const;

    // True when the slot holds one user cab dump in the high-resolution format.
    bool IsBankDataVeridyn (int index) const;

private:
    BANK_TYPE bankType = BANK_TYPE_PRESETS;
    juce::OwnedArray<BANK_DATA_ELEMENT> elements;

    JUCE_DECLARE_NON_COPYABLE (BankManager)
};
