/*
 * Holds a bank as a fixed row of slots, each with a name, a block of sysex data and flags that
 * tell what changed. Initialize sets the number of slots; the other methods find their slot
 * through GetDataElement and do nothing, or return false, for an index outside the bank. Edits set
 * flags, FindNextModifiedElement walks the slots that have some, and ClearModificationFlags resets
 * a slot's flags while keeping its contents.
 */
#include "library/bank/BankManager.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/SysexUtilities.h"

#include <vector>

// Blocks are copied with replaceAll: the framework's copy assignment of an empty block hands a null pointer
// to memcpy.

namespace
{
    // A cleared slot keeps that mark when its contents are copied or swapped, so cleared and
    // replaced are not both set here.
    void MarkReplacedUnlessCleared (BANK_DATA_ELEMENT& element)
    {
        if ((element.flags & BANK_FLAG_CLEARED) == 0)
            element.flags |= BANK_FLAG_REPLACED;
    }
} // namespace

void BankManager::Initialize (BANK_TYPE type, int count)
{
    bankType = type;
    count = juce::jmax (0, count);

    // With an unchanged count the elements are reused and pointers to them stay valid; another
    // count drops them all and makes new ones. Either way every slot ends up empty and without
    // flags.
    if (count != elements.size())
    {
        elements.clear();
        for (int i = 0; i < count; ++i)
            elements.add (new BANK_DATA_ELEMENT());
    }

    for (auto* element : elements)
        InitializeDataElement (element);
}

void BankManager::InitializeDataElement (BANK_DATA_ELEMENT* element)
{
    if (element == nullptr)
        return;

    element->flags = 0;
    element->name.clear();
    element->dump.reset();
}

BANK_DATA_ELEMENT* BankManager::GetDataElement (int index) const
{
    // JUCE's array operator gives null for an index out of range, negative ones included; the null
    // checks in the other methods rest on this.
    return elements[index];
}

void BankManager::SetMemoryBlock (int index, const juce::MemoryBlock& dump, bool mark)
{
    if (auto* element = GetDataElement (index))
    {
        element->dump.replaceAll (dump.getData(), dump.getSize());
        // New data ends the cleared state, while a renamed mark survives: cleared plus renamed
        // becomes replaced plus renamed. Without `mark` the flags stay as they were.
        if (mark)
            element->flags =
                (element->flags & ~(juce::uint32) (BANK_FLAG_CLEARED | BANK_FLAG_REPLACED)) | BANK_FLAG_REPLACED;
    }
}

bool BankManager::GetMemoryBlock (int index, juce::MemoryBlock& out) const
{
    // True means that the slot exists, not that it holds data: an empty slot gives an empty block.
    // On false `out` is left untouched.
    auto* element = GetDataElement (index);
    if (element == nullptr)
        return false;

    out.replaceAll (element->dump.getData(), element->dump.getSize());
    return true;
}

void BankManager::ClearMemoryBlock (int index)
{
    // Drops only the data; name and flags stay, unlike with Clear.
    if (auto* element = GetDataElement (index))
        element->dump.reset();
}

bool BankManager::HasMemoryBlock (int index) const
{
    auto* element = GetDataElement (index);
    return element != nullptr && ! element->dump.isEmpty();
}

void BankManager::SetName (int index, const juce::String& name, bool mark)
{
    if (auto* element = GetDataElement (index))
    {
        element->name = name;
        if (mark)
            element->flags |= BANK_FLAG_RENAMED;
    }
}

bool BankManager::GetName (int index, juce::String& out) const
{
    auto* element = GetDataElement (index);
    if (element == nullptr)
        return false;

    out = element->name;
    return true;
}

bool BankManager::SetBankData (int index, const BANK_DATA_ELEMENT* source)
{
    auto* element = GetDataElement (index);
    if (element == nullptr || source == nullptr)
        return false;

    // Copying a slot onto itself skips the copy, but the slot is still marked below.
    if (element != source)
    {
        element->flags = source->flags;
        element->name = source->name;
        element->dump.replaceAll (source->dump.getData(), source->dump.getSize());
    }

    // The flags came over with the contents, so copying a cleared element leaves this slot
    // cleared, and any other copy counts as replaced.
    MarkReplacedUnlessCleared (*element);
    return true;
}

bool BankManager::Swap (int a, int b)
{
    auto* first = GetDataElement (a);
    auto* second = GetDataElement (b);
    if (first == nullptr || second == nullptr)
        return false;

    // The contents move, not the objects: a pointer handed out stays the pointer of its slot.
    std::swap (first->flags, second->flags);
    first->name.swapWith (second->name);
    first->dump.swapWith (second->dump);

    // The flags have moved with the contents. If slot 2 was cleared and slot 5 had no flags, slot
    // 5 is now cleared and slot 2 replaced.
    MarkReplacedUnlessCleared (*first);
    MarkReplacedUnlessCleared (*second);
    return true;
}

void BankManager::Clear (int index)
{
    if (auto* element = GetDataElement (index))
    {
        // Resets the flags to 0, so the cleared flag has to be set after it; an earlier renamed or
        // replaced mark is gone.
        InitializeDataElement (element);
        element->flags = BANK_FLAG_CLEARED;
    }
}

bool BankManager::GetModificationFlag (int index, juce::uint32& out) const
{
    auto* element = GetDataElement (index);
    if (element == nullptr)
        return false;

    out = element->flags;
    return true;
}

void BankManager::ClearModificationFlags (int index)
{
    if (auto* element = GetDataElement (index))
        element->flags = 0;
}

int BankManager::FindNextModifiedElement (int start) const
{
    // The start slot itself is tested, so a walk goes on from the found index plus one. With flags
    // on slots 3 and 7, starting at 0 gives 3, at 4 gives 7 and at 8 gives -1.
    for (int i = juce::jmax (0, start); i < elements.size(); ++i)
        if (elements.getUnchecked (i)->flags != 0)
            return i;

    return -1;
}

bool BankManager::IsBankDataVeridyn (int index) const
{
    auto* element = GetDataElement (index);
    // Only data recognised as a cabinet file goes on to be unpacked; an empty slot index or
    // another kind of data ends here.
    if (element == nullptr || GetSysexType (element->dump) != SYSEX_FILE_CAB)
        return false;

    std::vector<juce::uint32> words (IR_CAB_WORDS);
    juce::uint8 format = 0;
    // The order matters: the format is read from the words only after unpacking has filled them,
    // and compared only once it has been parsed. A failure at either step gives false.
    return IR_UnpackSysexToUint (element->dump, words.data(), nullptr) && IR_ParseFormatFromUint (words.data(), format)
           && format == IR_FORMAT_VERIDYN;
}
