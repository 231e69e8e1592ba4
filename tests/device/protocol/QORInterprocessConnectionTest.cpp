/*
 * Exercises the inter-process message parser and receiver with hand-built blocks, then the
 * singleton's lifetime and the audio device manager's initial state. Blocks go straight into
 * ParseMessage or messageReceived, so no second process has to be connected.
 */
#include "device/protocol/QORInterprocessConnection.h"
#include "device/protocol/QORAudioDeviceManager.h"

#include <gtest/gtest.h>

namespace
{
    // 52 bytes: kind, reply-to, third and fourth words, 32 data bytes, then the XOR of the 24
    // little-endian 16-bit words before it (worked out for each case below).
    juce::MemoryBlock ipcBlock (juce::uint32 kind, juce::uint32 replyTo, juce::uint32 third, juce::uint32 checksum)
    {
        // Only the low byte of each of the first three words is set, so arguments must stay below
        // 256. The checksum is a parameter so that a case can pass a wrong one.
        juce::uint8 bytes[52] {};
        bytes[0] = (juce::uint8) kind;
        bytes[4] = (juce::uint8) replyTo;
        bytes[8] = (juce::uint8) third;
        bytes[16] = 0x34; // data word 0x1234
        bytes[17] = 0x12;
        bytes[48] = (juce::uint8) (checksum & 0xFF);
        bytes[49] = (juce::uint8) (checksum >> 8);
        return { bytes, sizeof (bytes) };
    }
} // namespace

TEST (QORInterprocessConnection, AcceptsOnlyWholeMessagesWithTheirChecksumAndRulesInRange)
{
    struct Case
    {
        juce::MemoryBlock block;
        bool valid;
        bool filled;
    };
    // A refused block may still have been copied, which filled records: a wrong checksum or a size
    // of 51 leaves the data out, while a range failure does not. The second case's checksum comes
    // to 0x1237.
    const Case cases[] = {
        { ipcBlock (1, 0, 1, 0x1234 ^ 1 ^ 1), true, true },
        { ipcBlock (4, 4, 3, 0x1234 ^ 4 ^ 4 ^ 3), true, true },
        { ipcBlock (1, 0, 1, 0x1230), false, false },        // wrong checksum
        { ipcBlock (5, 0, 1, 0x1234 ^ 5 ^ 1), false, true }, // kind out of range
        { ipcBlock (1, 5, 1, 0x1234 ^ 1 ^ 5 ^ 1), false, true },
        { ipcBlock (1, 0, 0, 0x1234 ^ 1), false, true },
        { juce::MemoryBlock (51, true), false, false },
    };

    for (const auto& c : cases)
    {
        QOR_IPC_MSG message;
        EXPECT_EQ (QORInterprocessConnection::ParseMessage (c.block, message), c.valid);
        EXPECT_EQ (message.data[0] == 0x34, c.filled);
    }
}

TEST (QORInterprocessConnection, KeepsOneUnreadMessageAndDropsTheRest)
{
    QORInterprocessConnection connection;
    EXPECT_FALSE (connection.HasReceivedMsg());
    EXPECT_EQ (connection.GetSentMessageStatus(), 0);
    EXPECT_FALSE (connection.isConnected());

    // The right checksum here is 0x1234, so this block must not count as received.
    connection.messageReceived (ipcBlock (1, 0, 1, 0x1230));
    EXPECT_FALSE (connection.HasReceivedMsg());

    connection.messageReceived (ipcBlock (1, 0, 1, 0x1234 ^ 1 ^ 1));
    EXPECT_TRUE (connection.HasReceivedMsg());
}

TEST (QORInterprocessConnection, TheSingletonIsCreatedOnceAndGoneAfterDeletion)
{
    auto* first = QORInterprocessConnection::getInstance();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (QORInterprocessConnection::getInstance(), first);

    // After deletion getInstance returns null instead of building a second object, so callers must
    // allow for that.
    QORInterprocessConnection::deleteInstance();
    EXPECT_EQ (QORInterprocessConnection::getInstance(), nullptr);
}

TEST (QORAudioDeviceManager, OpensNoAudioDevice)
{
    QORAudioDeviceManager manager;
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
}
