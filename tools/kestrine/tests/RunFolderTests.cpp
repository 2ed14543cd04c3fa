/*
 * Checks the folder inside a home that holds the control socket: its paths, its mode, what
 * prepare() accepts or refuses, and what clear() leaves behind. Both calls return an empty
 * optional on success and a message on failure. The tests work on real files beneath the test home
 * and read modes from the file system itself.
 */
#include "RunFolder.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const std::string& path) {
    struct stat status {};
    // lstat looks at the path itself, so a symbolic link would not pass for its target. The mask
    // below keeps the permission, set-id and sticky bits and drops the file type.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

} // namespace

TEST(RunFolderTests, IsMadeForItsOwnerOnly) {
    // The test makes neither "new" nor "home", so prepare() has to create the parents as well.
    const std::string home = FileManager::join(TestEnvironment::home(), "new/home");
    const RunFolder runFolder(home);
    EXPECT_EQ(runFolder.path(), home + "/Run");
    EXPECT_EQ(runFolder.controlSocketPath(), home + "/Run/kestrine.sock");
    // With a mask of 0 the system takes nothing away, so the 0700 has to come from prepare()
    // itself; under a mask of 077 even a request for 0777 would end as 0700. The mask belongs to
    // the whole process and is put back at once.
    const mode_t mask = ::umask(0);
    EXPECT_EQ(runFolder.prepare(), std::nullopt);
    ::umask(mask);
    EXPECT_TRUE(FileManager::isDirectory(home));
    EXPECT_EQ(modeOf(runFolder.path()), 0700u);
    // Preparing a folder that is already right succeeds, so the call can be repeated.
    EXPECT_EQ(runFolder.prepare(), std::nullopt);
}

TEST(RunFolderTests, AFolderOpenToOthersIsNarrowed) {
    const RunFolder runFolder(TestEnvironment::home());
    ASSERT_EQ(::mkdir(runFolder.path().c_str(), 0755), 0);
    // The umask can cut the mode given to mkdir but not the one given to chmod, so this makes 0777
    // certain.
    ASSERT_EQ(::chmod(runFolder.path().c_str(), 0777), 0);
    EXPECT_EQ(runFolder.prepare(), std::nullopt);
    EXPECT_EQ(modeOf(runFolder.path()), 0700u);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("had mode 777; narrowing it to 700").empty());
}

TEST(RunFolderTests, WhatIsNotAFolderOfThisUserIsRefused) {
    const RunFolder runFolder(TestEnvironment::home());
    ASSERT_EQ(FileManager::writeAtomically(runFolder.path(), std::string("a file")), std::nullopt);
    EXPECT_EQ(runFolder.prepare(), "the run folder " + runFolder.path() +
                                       " is not a folder (a link or a file is in its place): move it away");
    FileManager::removeItem(runFolder.path());

    const std::string elsewhere = FileManager::join(TestEnvironment::home(), "elsewhere");
    ASSERT_EQ(FileManager::createDirectory(elsewhere), std::nullopt);
    // The link leads to a real folder and is still refused: what counts is what stands at the
    // path, not what it points to.
    ASSERT_EQ(::symlink(elsewhere.c_str(), runFolder.path().c_str()), 0);
    EXPECT_EQ(runFolder.prepare(), "the run folder " + runFolder.path() +
                                       " is not a folder (a link or a file is in its place): move it away");
    ::unlink(runFolder.path().c_str());

    // Giving a folder to another user normally takes root, so other users skip this part.
    if (::geteuid() == 0) {
        ASSERT_EQ(::mkdir(runFolder.path().c_str(), 0700), 0);
        ASSERT_EQ(::chown(runFolder.path().c_str(), 4242, 4242), 0);
        EXPECT_EQ(runFolder.prepare(),
                  "the run folder " + runFolder.path() +
                      " belongs to user 4242, not to this user (0): kestrine will not use it");
    }
}

TEST(RunFolderTests, ClearingEmptiesTheFolder) {
    const RunFolder runFolder(TestEnvironment::home());
    ASSERT_EQ(runFolder.prepare(), std::nullopt);
    ASSERT_EQ(
        FileManager::writeAtomically(FileManager::join(runFolder.path(), "a/b.plist"), std::string("x")),
        std::nullopt);
    ASSERT_EQ(FileManager::writeAtomically(FileManager::join(runFolder.path(), "c"), std::string("y")),
              std::nullopt);
    EXPECT_EQ(runFolder.clear(), std::nullopt);
    EXPECT_TRUE(FileManager::contentsOfDirectory(runFolder.path()).empty());
    // Clearing removes the contents, nested ones included, but keeps the folder and its mode.
    EXPECT_EQ(modeOf(runFolder.path()), 0700u);
}
