/*
 * Checks the states taken, heldByAnotherCopy and failed against a real lock file in a temporary
 * folder. Constructing an InstanceLock already tries for the lock, so each test first brings the
 * folder into some condition, then builds a lock and reads GetState and GetFailure. What decides
 * is whether a live object holds the lock, not whether the file exists.
 */
#include "app/platform/InstanceLock.h"
#include "app/platform/ClosedFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The lock file is this name plus ".lock", so the paths spelled out below must change with it.
    const char* const lockedProgram = "XJ5-Edit";
} // namespace

TEST (InstanceLock, OneHolderAtATimeAndTheNextOnceItIsGone)
{
    TempFolder temp;
    const auto folder = PlatformTest::ClosedFolderIn (temp);
    {
        InstanceLock running (folder, lockedProgram);
        EXPECT_EQ (running.GetState(), InstanceLock::State::taken);
        InstanceLock second (folder, lockedProgram);
        EXPECT_EQ (second.GetState(), InstanceLock::State::heldByAnotherCopy);
        EXPECT_TRUE (second.GetFailure().isEmpty());
    }
    // The lock went with its holder; its file stays.
    EXPECT_TRUE (folder.getChildFile ("XJ5-Edit.lock").existsAsFile());
    // The first holder's file is still there, so a leftover file alone must not keep a new copy
    // out.
    InstanceLock next (folder, lockedProgram);
    EXPECT_EQ (next.GetState(), InstanceLock::State::taken);
}

// A lock that cannot be taken is a failure, said, never the sign of a running copy.
TEST (InstanceLock, ALockThatCannotBeTakenIsAFailureNotAnotherCopy)
{
    TempFolder temp;
    const auto folder = PlatformTest::ClosedFolderIn (temp);
    const auto lockFile = folder.getChildFile ("XJ5-Edit.lock");

    const auto failsFor = [&] (const char* what)
    {
        SCOPED_TRACE (what);
        InstanceLock lock (folder, lockedProgram);
        EXPECT_EQ (lock.GetState(), InstanceLock::State::failed);
        EXPECT_TRUE (lock.GetFailure().startsWith (lockFile.getFullPathName() + ": ")) << lock.GetFailure();
    };

    // A link, even to a file of the user's own.
    const auto target = temp.get().getChildFile ("target");
    // The target exists, so the refusal comes from the link itself and not from a dangling path.
    ASSERT_TRUE (target.create());
    ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), lockFile.getFullPathName().toRawUTF8()), 0);
    failsFor ("a link");
    ASSERT_TRUE (lockFile.deleteFile());

    ASSERT_TRUE (lockFile.createDirectory());
    failsFor ("a folder");
    ASSERT_TRUE (lockFile.deleteRecursively());

    // Giving a file to another user takes root, so the case is skipped for other accounts.
    if (geteuid() == 0)
    {
        ASSERT_TRUE (lockFile.create());
        ASSERT_EQ (chown (lockFile.getFullPathName().toRawUTF8(), 61002, 61002), 0);
        failsFor ("another user's file");
        ASSERT_TRUE (lockFile.deleteFile());
    }

    const auto missing = folder.getChildFile ("missing");
    InstanceLock nowhere (missing, lockedProgram);
    EXPECT_EQ (nowhere.GetState(), InstanceLock::State::failed);
    EXPECT_TRUE (nowhere.GetFailure().isNotEmpty());
}
