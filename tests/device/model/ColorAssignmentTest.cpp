/*
 * Checks that colours assigned to item names are kept apart by effect type, can be moved and
 * removed, and survive as bytes and as a file. A store holds a registry for each effect type in
 * use, and a registry holds colours, each with its list of names. Both are written with
 * little-endian numbers and end in a byte that is the XOR of all bytes before it. The expected
 * bytes are spelled out by hand, so a change of format is noticed even when Write and Read still
 * agree with each other.
 */
#include "device/model/colours/ColorAssignment.h"
#include "support/TempFolder.h"

#include "support/Bytes.h"

#include <gtest/gtest.h>

namespace
{
    constexpr juce::int32 cab = 6;
    // Colours are stored with the lowest byte first, so this one appears as FF 00 00 FF in the
    // data and green as 00 FF 00 FF.
    constexpr juce::uint32 red = 0xFF0000FF;
    constexpr juce::uint32 green = 0xFF00FF00;

    // Registry of type 6 tagging "Ab" with FF00FF00: checksum 06^01^FF^FF^01^02^41^62 = 0x27; 23 bytes.
    const Bytes cabRegistryBlob = Bytes ({ 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF,
                                           0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x41, 0x62, 0x27 });

} // namespace

TEST (ColorAssignment, NewStoreWritesSevenBytes)
{
    ColorAssignment store;
    juce::MemoryBlock block;
    store.Write (block);
    // Two bytes of version 1, four bytes of registry count 0, and the checksum, which is 01
    // because the version byte is the only one that is not zero.
    EXPECT_EQ (block, blockOf ({ 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01 }));
}

TEST (ColorAssignment, WritesRegistriesByteForByte)
{
    ColorAssignment store;
    store.AssignColor (cab, "Ab", green);

    // Store checksum: 01 ^ 01 ^ 17 ^ (the blob, which XORs to 0 with its own checksum) = 0x17.
    juce::MemoryBlock block;
    store.Write (block);
    // The four bytes starting with 17 are the length of the registry that follows, 23 in decimal.
    // The final 17 is the store's checksum and equals the length only because the other bytes
    // cancel out.
    EXPECT_EQ (bytesOf (block), concat ({ Bytes { 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x00 },
                                          cabRegistryBlob, Bytes { 0x17 } }));

    ColorAssignment copy;
    ASSERT_TRUE (copy.Read (block));
    EXPECT_EQ (copy.GetAssignedColor (cab, "Ab"), green);
    EXPECT_EQ (copy.GetVersion(), 1);
}

TEST (ColorAssignment, RetaggingMovesTheNameAndKeepsTheEmptiedColour)
{
    ColorAssignment store;
    store.AssignColor (cab, "Cab", red);
    // A name has one colour within an effect type, so the second call must take it out of red
    // before adding it to green.
    store.AssignColor (cab, "Cab", green);
    EXPECT_EQ (store.GetAssignedColor (cab, "Cab"), green);

    auto* registry = store.GetColorRegistry (cab);
    ASSERT_NE (registry, nullptr);
    ASSERT_NE (registry->GetRegistryByColor (red), nullptr);
    // The emptied colour is not dropped. It keeps its place in front of green and is written with
    // a name count of 0, which the bytes below depend on.
    EXPECT_TRUE (registry->GetRegistryByColor (red)->names.isEmpty());

    // 06 | 2 colours | FF0000FF, 0 names | FF00FF00, 1 name "Cab" | checksum 0x46.
    juce::MemoryBlock blob;
    registry->Write (blob);
    EXPECT_EQ (blob, blockOf ({ 0x06, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00,
                                0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x01, 0x00,
                                0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x43, 0x61, 0x62, 0x46 }));
}

TEST (ColorAssignment, AssigningColourZeroRemovesTheTag)
{
    ColorAssignment store;
    store.AssignColor (cab, "Cab", red);
    store.AssignColor (cab, "Cab", 0);
    EXPECT_EQ (store.GetAssignedColor (cab, "Cab"), 0u);
    // RemoveItem returns false when the name is not there, which proves that colour 0 deleted the
    // entry and did not store a zero. The registry itself remains.
    EXPECT_FALSE (store.GetColorRegistry (cab)->RemoveItem ("Cab"));
}

TEST (ColorAssignment, IgnoresEmptyNamesAndTheEmptyCabinetPlaceholder)
{
    ColorAssignment store;
    store.AssignColor (cab, "EMPTY", red);
    store.AssignColor (cab, {}, red);
    store.AssignColor (5, {}, red);
    // Ignored calls must not create an empty registry either, since it would be counted and
    // written to the file.
    EXPECT_EQ (store.GetRegistryCount(), 0);

    store.AssignColor (5, "EMPTY", red);
    EXPECT_EQ (store.GetAssignedColor (5, "EMPTY"), red) << "only cabinets have the placeholder";
}

TEST (ColorAssignment, NamesAreCaseSensitiveAndKeepTheirCharacters)
{
    ColorAssignment store;
    store.AssignColor (cab, "Vintage", red);
    store.AssignColor (cab, "VINTAGE", green);
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one.
    store.AssignColor (cab,
                       juce::String::fromUTF8 ("Gr\xc3\xb6\xc3\x9f"
                                               "e 4x12 \xe2\x80\x94 Bl\xc3\xa5"),
                       green);

    juce::MemoryBlock block;
    store.Write (block);
    ColorAssignment copy;
    ASSERT_TRUE (copy.Read (block));

    EXPECT_EQ (copy.GetAssignedColor (cab, "Vintage"), red);
    EXPECT_EQ (copy.GetAssignedColor (cab, "VINTAGE"), green);
    // Reading a colour for an unknown name gives 0, the same value that removes a tag. An effect
    // type without a registry, such as 7 below, gives 0 as well.
    EXPECT_EQ (copy.GetAssignedColor (cab, "vintage"), 0u);
    EXPECT_EQ (copy.GetAssignedColor (cab, juce::String::fromUTF8 ("Gr\xc3\xb6\xc3\x9f"
                                                                   "e 4x12 \xe2\x80\x94 Bl\xc3\xa5")),
               green);
    EXPECT_EQ (copy.GetAssignedColor (7, "Vintage"), 0u);
}

TEST (ColorAssignment, ReadsShortAndDamagedStores)
{
    struct Case
    {
        // Very short data is accepted as an empty store if its checksum fits: in "two bytes" the
        // single data byte 05 equals its own XOR. A negative count is taken as no registries. A
        // count of 5 with nothing behind it fails, because registries were announced and are
        // missing.
        const char* what;
        juce::MemoryBlock block;
        bool result;
        int registries;
    } const cases[] = {
        { "no data", {}, false, 0 },
        { "wrong checksum", blockOf ({ 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02 }), false, 0 },
        { "two bytes", blockOf ({ 0x05, 0x05 }), true, 0 },
        { "no room for a count", blockOf ({ 0x01, 0x00, 0x01, 0x00 }), true, 0 },
        { "negative count", blockOf ({ 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01 }), true, 0 },
        { "negative registry length", blockOf ({ 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 }),
          false, 0 },
        { "registry length past the data",
          blockOf ({ 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0xAA, 0x3A }), false, 0 },
        { "count beyond the registries present", blockOf ({ 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x04 }), false, 0 },
        // A registry blob with a negative name length (blob checksum 0x78, store checksum 0x15): the registry
        // is kept, empty, and the read fails.
        { "negative name length",
          blockOf ({ 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00,
                     0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x15 }),
          false, 1 },
    };

    for (const auto& c : cases)
    {
        ColorAssignment store;
        // The store starts with an entry, so the checks can tell a cleared store from one that was
        // left as it was.
        store.AssignColor (cab, "Old", red);
        EXPECT_EQ (store.Read (c.block), c.result) << c.what;
        EXPECT_EQ (store.GetRegistryCount(), c.registries) << c.what;
        EXPECT_EQ (store.GetAssignedColor (cab, "Old"), 0u) << c.what << ": the store is cleared first";
    }
}

TEST (ColorRegistry, StopsAtAFieldThatRunsIntoTheChecksum)
{
    // Two colours announced, the second missing: the first is kept. Checksum 0x3B.
    ColorRegistry registry;
    ASSERT_TRUE (registry.Read (blockOf ({ 0x06, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                                           0xFF, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x41, 0x3B })));
    EXPECT_EQ (registry.GetEffectType(), cab);
    EXPECT_EQ (registry.GetItemColor ("A"), 0xFF000001u);
    EXPECT_EQ (registry.GetEntryCount(), 1);
}

TEST (ColorRegistry, RefusesANameLongerThanTheData)
{
    // Name length 9 with one byte left. Checksum 0x30.
    ColorRegistry registry;
    EXPECT_FALSE (registry.Read (blockOf ({ 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                                            0xFF, 0x01, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x41, 0x30 })));
    EXPECT_EQ (registry.GetEntryCount(), 0);

    // Type 6 with no colours has the checksum 06, so 07 is refused. The same registry object then
    // reads a valid blob, which shows that a failed read does not block later ones.
    EXPECT_FALSE (registry.Read (blockOf ({ 0x06, 0x00, 0x00, 0x00, 0x00, 0x07 }))) << "bad checksum";
    EXPECT_TRUE (registry.Read (blockOf (cabRegistryBlob)));
    EXPECT_EQ (registry.GetItemColor ("Ab"), green);
}

TEST (ColorAssignment, FileRoundTripAndMissingFile)
{
    TempFolder temp;
    const auto file = temp.get().getChildFile ("color-assignments.dat");

    ColorAssignment store;
    EXPECT_TRUE (store.LoadFromFile (file)) << "a missing file is an empty store";
    store.AssignColor (cab, "Ab", green);
    ASSERT_TRUE (store.SaveToFile (file).wasOk());

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (bytesOf (written), concat ({ Bytes { 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x00 },
                                            cabRegistryBlob, Bytes { 0x17 } }));

    ColorAssignment loaded;
    ASSERT_TRUE (loaded.LoadFromFile (file));
    EXPECT_EQ (loaded.GetAssignedColor (cab, "Ab"), green);
    // Only the saved file itself may remain in the folder after saving.
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";
}

TEST (ColorAssignment, KeepsACopyOfAnUnreadableFileBeforeReplacingIt)
{
    TempFolder temp;
    const auto file = temp.get().getChildFile ("color-assignments.dat");
    const auto damaged = blockOf ({ 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0xAA, 0x3A });
    ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));

    ColorAssignment store;
    // The store remembers that this load failed. The entry assigned next therefore goes into a
    // store without the old data, and saving it would destroy the only copy unless the file is set
    // aside first.
    EXPECT_FALSE (store.LoadFromFile (file));
    store.AssignColor (cab, "New", red);
    ASSERT_TRUE (store.SaveToFile (file).wasOk());

    // The pattern leaves room for extra characters after "unreadable", so the test does not fix
    // the exact name of the copy.
    auto copies = temp.get().findChildFiles (juce::File::findFiles, false, "color-assignments.unreadable*.dat");
    ASSERT_EQ (copies.size(), 1);
    juce::MemoryBlock kept;
    ASSERT_TRUE (copies[0].loadFileAsData (kept));
    EXPECT_EQ (kept, damaged);

    ColorAssignment reloaded;
    ASSERT_TRUE (reloaded.LoadFromFile (file));
    EXPECT_EQ (reloaded.GetAssignedColor (cab, "New"), red);

    // After the first save the file on disk is readable again, so a further save must not set
    // aside another copy.
    ASSERT_TRUE (store.SaveToFile (file).wasOk());
    EXPECT_EQ (temp.get().findChildFiles (juce::File::findFiles, false, "*.unreadable*").size(), 1)
        << "the copy is made once";
}
