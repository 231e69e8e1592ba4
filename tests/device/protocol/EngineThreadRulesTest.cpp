#include "support/AssertionLog.h"
#include "support/EngineFixture.h"

#include <thread>

// The engine's thread and lifetime rules are checked where they are broken, not left to comments.

namespace
{
    struct EngineThreadRules : EngineFixture
    {
        void SetUp() override
        {
            if (! AssertionLog::active)
                GTEST_SKIP() << "assertions are compiled out of this build";
        }
    };
} // namespace

TEST_F (EngineThreadRules, ALatchReadOffTheMessageThreadAsserts)
{
    AssertionLog log;
    std::thread ([this] { engine.QueryTempoLED(); }).join();
    EXPECT_EQ (log.count(), 1);

    engine.QueryTempoLED();
    EXPECT_EQ (log.count(), 1);
}

TEST_F (EngineThreadRules, ARequestDeletedWhileTheEngineHoldsItAsserts)
{
    AssertionLog log;
    {
        QORMidiMessage request (3000);
        request.SetMessageLock (true); // as the engine does when it takes a request
    }
    EXPECT_EQ (log.count(), 1);

    {
        QORMidiMessage request (3000);
        request.SetMessageLock (true);
        request.SetMessageLock (false); // released
    }
    EXPECT_EQ (log.count(), 1);
}
