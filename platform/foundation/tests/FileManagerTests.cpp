#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string inHome(const std::string& name) {
    return FileManager::join(FileManager::homeDirectory(), name);
}

} // namespace

TEST(FileManagerTests, PathComponents) {
    struct Case {
        std::string path, last, parent;
    };
    const std::vector<Case> cases = {
        {"/a/b/c.plist", "c.plist", "/a/b"},
        {"/a/b/", "b", "/a"},
        {"/a", "a", "/"},
        {"/", "/", "/"},
        {"name", "name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileManager::lastPathComponent(c.path), c.last);
        EXPECT_EQ(FileManager::deletingLastPathComponent(c.path), c.parent);
    }
    EXPECT_EQ(FileManager::join("/a/", "/b"), "/a/b");
    EXPECT_EQ(FileManager::join("/a", "b"), "/a/b");
    EXPECT_EQ(FileManager::join("", "b"), "b");
}

TEST(FileManagerTests, StandardFoldersLieUnderTheHome) {
    const std::string home = FileManager::homeDirectory();
    EXPECT_EQ(FileManager::libraryDirectory(), home + "/Library");
    EXPECT_EQ(FileManager::cachesDirectory(), home + "/Library/Caches");
    EXPECT_EQ(FileManager::preferencesDirectory(), home + "/Library/Preferences");
    EXPECT_EQ(FileManager::temporaryDirectory(), home + "/tmp");
}

TEST(FileManagerTests, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = inHome("Library/Kestrine/state.txt");
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("old")));
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("new")));
    auto bytes = FileManager::readFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
    auto entries = FileManager::contentsOfDirectory(inHome("Library/Kestrine"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "state.txt");
}

TEST(FileManagerTests, AWriteThatCannotFinishLeavesTheOldFileWhole) {
    // A target that is a folder cannot be replaced: the rename fails after the data was written.
    const std::string folder = inHome("busy");
    ASSERT_FALSE(FileManager::createDirectory(folder));
    EXPECT_TRUE(FileManager::writeAtomically(folder, std::string("data")).has_value());
    EXPECT_TRUE(FileManager::isDirectory(folder));
    EXPECT_EQ(FileManager::contentsOfDirectory(FileManager::homeDirectory()).size(), 1u);
}

TEST(FileManagerTests, APreferenceWriteInterruptedMidFileLeavesTheOldFileWhole) {
    auto defaults = UserDefaults::forDomain("com.orvane.kestrine.test");
    ASSERT_TRUE(defaults->setObjectForKey(Value("kept"), "answer"));
    const std::string path = defaults->path();

    // A child process whose writes stop after a few kilobytes, as if the
    // device lost power while the file was being written.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool stored = defaults->setObjectForKey(Value(std::string(256 * 1024, 'x')), "answer");
        ::_exit(stored && defaults->synchronize() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's write should have failed";

    SingletonRegistry::resetAll();
    EXPECT_EQ(UserDefaults::forDomain("com.orvane.kestrine.test")->stringForKey("answer"), "kept");
    for (const auto& entry : FileManager::contentsOfDirectory(FileManager::deletingLastPathComponent(path))) {
        EXPECT_EQ(entry.name.find(".tmp-"), std::string::npos) << entry.name;
    }
}

TEST(FileManagerTests, ExcludedFromBackupMarkIsKeptAndCleared) {
    const std::string path = inHome("Library/Kestrine/KSLastRestoreIdentifier");
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("id")));
    EXPECT_FALSE(FileManager::isExcludedFromBackup(path));
    ASSERT_FALSE(FileManager::setExcludedFromBackup(path, true));
    EXPECT_TRUE(FileManager::isExcludedFromBackup(path));
    ASSERT_FALSE(FileManager::setExcludedFromBackup(path, false));
    EXPECT_FALSE(FileManager::isExcludedFromBackup(path));
    EXPECT_TRUE(FileManager::setExcludedFromBackup(inHome("missing"), true).has_value());
}

TEST(FileManagerTests, ListingsAreSortedWithKindAndDate) {
    ASSERT_FALSE(FileManager::writeAtomically(inHome("b.plist"), std::string("b")));
    ASSERT_FALSE(FileManager::createDirectory(inHome("a")));
    auto entries = FileManager::contentsOfDirectory(FileManager::homeDirectory());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "b.plist");
    EXPECT_FALSE(entries[1].isDirectory);
    EXPECT_GT(entries[1].modificationDate.timeIntervalSince1970(), 0);
    EXPECT_TRUE(FileManager::contentsOfDirectory(inHome("missing")).empty());
}

TEST(FileManagerTests, MoveAsideKeepsEachCorruptFile) {
    const std::string path = inHome("IconState.plist");
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("first")));
    EXPECT_EQ(FileManager::moveAside(path), path + ".corrupt-1");
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("second")));
    EXPECT_EQ(FileManager::moveAside(path), path + ".corrupt-2");
    EXPECT_FALSE(FileManager::fileExists(path));
}
