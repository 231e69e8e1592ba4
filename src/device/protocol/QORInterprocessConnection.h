#pragma once

#include <juce_events/juce_events.h>

// A fixed-size message from a second process (52 bytes, little-endian words).
struct QOR_IPC_MSG
{
    juce::uint32 kind = 0;    // 1 to 4
    juce::uint32 replyTo = 0; // 0 to 4; in a reply, the kind of the message it answers
    juce::uint32 third = 0;   // 1 to 3
    juce::uint32 fourth = 0;
    juce::uint8 data[32] {};
    juce::uint32 checksum = 0; // XOR of the 24 16-bit words of bytes 0 to 47
};

// Ready to receive messages from a second process; the program never opens it, so it stays idle.
class QORInterprocessConnection : public juce::InterprocessConnection
{
public:
    static constexpr int messageSize = 52;

    QORInterprocessConnection();
    ~QORInterprocessConnection() override;

    static QORInterprocessConnection* getInstance();
    static void deleteInstance();

    // Fills the record whenever length and checksum are right; true when the rule fields are in range too.
    static bool ParseMessage (const juce::MemoryBlock& block, QOR_IPC_MSG& message);

    bool HasReceivedMsg() const;

    // 0 none, 1 awaiting a reply, 2 no reply within 3000 ms. Nothing sends from here, so always 0.
    int GetSentMessageStatus() const;

    void connectionMade() override;
    void connectionLost() override;
    void messageReceived (const juce::MemoryBlock& block) override;

private:
    juce::CriticalSection m_receivedLock;
    QOR_IPC_MSG m_received;
    bool m_unread = false;

    juce::CriticalSection m_sentLock;
    QOR_IPC_MSG m_sent;
    int m_sentStatus = 0;
};
