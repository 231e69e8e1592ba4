/*
 * Receives fixed-size messages from a second process and keeps one of them at a time. An arriving
 * block is checked and decoded by ParseMessage, compared with the sent message if a reply is
 * awaited, and stored in a single slot with an unread flag. The shared object is made by the first
 * getInstance call, at most once per run.
 */
#include "device/protocol/QORInterprocessConnection.h"

#include "device/protocol/QORUtilities.h"

namespace
{
    // Frames every message of the connection; both ends use the same number.
    constexpr juce::uint32 magicHeader = 0x584A3549; // "XJ5I"

    juce::CriticalSection instanceLock;
    QORInterprocessConnection* instance = nullptr;
    bool instanceCreated = false;
} // namespace

QORInterprocessConnection::QORInterprocessConnection() : juce::InterprocessConnection (true, magicHeader) {}

QORInterprocessConnection::~QORInterprocessConnection()
{
    // The framework needs this call here: its thread could otherwise deliver a message to an
    // object whose derived part is already gone.
    disconnect();

    const juce::ScopedLock sl (instanceLock);
    if (instance == this)
        instance = nullptr;
}

QORInterprocessConnection* QORInterprocessConnection::getInstance()
{
    const juce::ScopedLock sl (instanceLock);
    // instanceCreated stays true after deleteInstance, so a later call returns null instead of a
    // new object.
    if (instance == nullptr && ! instanceCreated)
    {
        instance = new QORInterprocessConnection();
        instanceCreated = true;
    }

    return instance;
}

void QORInterprocessConnection::deleteInstance()
{
    QORInterprocessConnection* doomed = nullptr;
    {
        const juce::ScopedLock sl (instanceLock);
        doomed = instance;
    }

    delete doomed;
}

bool QORInterprocessConnection::ParseMessage (const juce::MemoryBlock& block, QOR_IPC_MSG& message)
{
    if (block.getSize() != (size_t) messageSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    juce::uint16 words[24];
    // Low byte first: 0x34 0x12 gives 0x1234. The 24 words end at byte 47, so the checksum at byte
    // 48 is not counted into itself.
    for (int i = 0; i < 24; ++i)
        words[i] = (juce::uint16) (bytes[2 * i] | (bytes[2 * i + 1] << 8));

    const auto word = [bytes] (int offset) { return juce::ByteOrder::littleEndianInt (bytes + offset); };

    const juce::uint32 checksum = CalculateChecksumWord (words, 24);
    if (word (48) != checksum)
        return false;

    message.kind = word (0);
    message.replyTo = word (4);
    message.third = word (8);
    message.fourth = word (12);
    std::memcpy (message.data, bytes + 16, sizeof (message.data));
    message.checksum = checksum;

    return message.kind >= 1 && message.kind <= 4 && message.replyTo <= 4 && message.third >= 1 && message.third <= 3;
}

bool QORInterprocessConnection::HasReceivedMsg() const
{
    const juce::ScopedLock sl (m_receivedLock);
    return m_unread;
}

int QORInterprocessConnection::GetSentMessageStatus() const
{
    const juce::ScopedLock sl (m_sentLock);
    return m_sentStatus;
}

void QORInterprocessConnection::connectionMade() {}

void QORInterprocessConnection::connectionLost() {}

void QORInterprocessConnection::messageReceived (const juce::MemoryBlock& block)
{
    QOR_IPC_MSG message;
    if (! ParseMessage (block, message))
        return;

    {
        const juce::ScopedLock sl (m_sentLock);
        // While a reply to kind 2 is awaited, a message with replyTo 0 is dropped; at any other
        // status this test lets it through.
        if (m_sentStatus == 1 && message.replyTo != m_sent.kind)
            return;
    }

    const juce::ScopedLock sl (m_receivedLock);
    // An unread message wins over a newer one, which is dropped.
    if (m_unread)
        return;

    m_received = message;
    m_unread = true;
}
