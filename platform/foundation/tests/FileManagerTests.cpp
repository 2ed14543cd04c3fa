/*
 * Exercises the file layer on real files beneath the home directory: atomic writes, size-limited
 * reads, listings and the clearing of leftovers. Calls that can fail answer an optional error
 * text, so ASSERT_FALSE around a write means that it succeeded and EXPECT_TRUE that it failed.
 * Several tests count the entries of a folder to prove that no temporary file was left, and some
 * count those of the home itself, so they need a home that starts out empty.
 */
#include "foundation/FileManager.h"
#include "foundation/FileManagerTestApi.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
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
    // A trailing slash does not count as a component: "/a/b/" gives "b" and "/a", just as "/a/b"
    // would. The root is both its own last component and its own parent, so a loop that climbs
    // through parents has to stop there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileManager::lastPathComponent(c.path), c.last);
        EXPECT_EQ(FileManager::deletingLastPathComponent(c.path), c.parent);
    }
    // One slash ends up between the parts, whether both sides bring one or neither does.
    EXPECT_EQ(FileManager::join("/a/", "/b"), "/a/b");
    EXPECT_EQ(FileManager::join("/a", "b"), "/a/b");
    EXPECT_EQ(FileManager::join("", "b"), "b");
}

TEST(FileManagerTests, StandardFoldersLieUnderTheHome) {
    // The expected paths are built by plain appending, so the home must come without a trailing
    // slash.
    const std::string home = FileManager::homeDirectory();
    EXPECT_EQ(FileManager::libraryDirectory(), home + "/Library");
    EXPECT_EQ(FileManager::cachesDirectory(), home + "/Library/Caches");
    EXPECT_EQ(FileManager::preferencesDirectory(), home + "/Library/Preferences");
    EXPECT_EQ(FileManager::temporaryDirectory(), home + "/tmp");
}

TEST(FileManagerTests, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = inHome("Library/Kestrine/state.txt");
    // Library/Kestrine does not exist yet, so the write also has to create the missing parent
    // folders.
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("old")));
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("new")));
    auto bytes = FileManager::readFile(path, StoredFileKind::Other);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
    auto entries = FileManager::contentsOfDirectory(inHome("Library/Kestrine"));
    // A temporary left by either write would show up as a second entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "state.txt");
}

TEST(FileManagerTests, AWriteThatCannotFinishLeavesTheOldFileWhole) {
    // A target that is a folder cannot be replaced: the rename fails after the data was written.
    const std::string folder = inHome("busy");
    ASSERT_FALSE(FileManager::createDirectory(folder));
    EXPECT_TRUE(FileManager::writeAtomically(folder, std::string("data")).has_value());
    EXPECT_TRUE(FileManager::isDirectory(folder));
    // The one entry is the folder itself; the temporary that held the data has been removed after
    // the failed rename.
    EXPECT_EQ(FileManager::contentsOfDirectory(FileManager::homeDirectory()).size(), 1u);
}

// Without the sync a write is still atomic: the file is replaced whole, and a
// write that cannot finish leaves what was there and no temporary.
TEST(FileManagerTests, AWriteWithoutTheSyncIsStillAtomic) {
    const std::string path = inHome("Pictures/screen.png");
    ASSERT_FALSE(FileManager::writeAtomically(path, FileManager::Bytes{'o', 'l', 'd'}, FileManager::Sync::Skip));
    ASSERT_FALSE(FileManager::writeAtomically(path, FileManager::Bytes{'n', 'e', 'w'}, FileManager::Sync::Skip));
    EXPECT_EQ(FileManager::readFile(path, StoredFileKind::Other), (FileManager::Bytes{'n', 'e', 'w'}));
    const std::string folder = inHome("Pictures/busy");
    ASSERT_FALSE(FileManager::createDirectory(folder));
    EXPECT_TRUE(FileManager::writeAtomically(folder, FileManager::Bytes{'x'}, FileManager::Sync::Skip).has_value());
    EXPECT_TRUE(FileManager::isDirectory(folder));
    const auto entries = FileManager::contentsOfDirectory(inHome("Pictures"));
    // The entries are the folder and the picture. A temporary left by any of the three writes
    // would raise the count.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "busy");
    EXPECT_EQ(entries[1].name, "screen.png");
}

TEST(FileManagerTests, APreferenceWriteInterruptedMidFileLeavesTheOldFileWhole) {
    auto defaults = UserDefaults::forDomain("com.orvane.kestrine.test");
    ASSERT_TRUE(defaults->setObjectForKey(Value("kept"), "answer"));
    const std::string path = defaults->path();

    // A child process whose writes stop after a few kilobytes, as if the
    // device lost power while the file was being written.
    pid_t child = ::fork();
    // The limit set below cannot be raised again and lasts as long as its process, so the failing
    // write runs in a child and the parent can go on writing files.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process. When it is ignored, the write that passes the
        // limit fails with EFBIG instead, and the child goes through the error path this test is
        // about.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limits are both 4096 bytes, while the value stored below has 262144,
        // so the new file cannot be completed.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child exits with 0 if either the store or the synchronize reports failure, and with
        // 1 only if both claim success. _exit skips the exit handlers and the stdio flush
        // inherited from the parent, which could otherwise print buffered test output twice.
        bool stored = defaults->setObjectForKey(Value(std::string(256 * 1024, 'x')), "answer");
        ::_exit(stored && defaults->synchronize() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so death by a signal is ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's write should have failed";

    // Without the reset, the next lookup could answer from the instance already in memory and
    // prove nothing about the file.
    SingletonRegistry::resetAll();
    EXPECT_EQ(UserDefaults::forDomain("com.orvane.kestrine.test")->stringForKey("answer"), "kept");
    for (const auto& entry : FileManager::contentsOfDirectory(FileManager::deletingLastPathComponent(path))) {
        EXPECT_EQ(entry.name.find(".tmp-"), std::string::npos) << entry.name;
    }
}

TEST(FileManagerTests, TemporaryFileNamesAreThoseAtomicWritesMake) {
    // A temporary name is a non-empty file name, then ".tmp-", then exactly six letters or digits
    // at the very end. Five or seven characters, a hyphen among them, or an extension after them
    // make it an ordinary file, which the clean-up must not touch.
    const std::vector<std::pair<std::string, bool>> names = {
        {"IconState.plist.tmp-a1B2c3", true}, {"x.tmp-ZZZZZZ", true}, {".tmp-a1B2c3", false},
        {"IconState.plist.tmp-a1B2c", false}, {"IconState.plist.tmp-a1B2c3d", false},
        {"IconState.plist.tmp-a1B2-3", false}, {"report.tmp-ABCDEF.txt", false}, {"IconState.plist", false},
    };
    for (const auto& [name, temporary] : names) {
        EXPECT_EQ(FileManager::isTemporaryFileName(name), temporary) << name;
    }
}

// What killed writes of earlier runs left is removed; nothing else is, and
// nothing outside the home.
TEST(FileManagerTests, StaleTemporaryFilesAreRemovedFromTheHomeOnly) {
    // `age` is in seconds and is taken off the current time. Both file times are set back after
    // the write, since writing would make them current again.
    const auto write = [](const std::string& path, TimeInterval age) {
        ASSERT_FALSE(FileManager::writeAtomically(path, std::string("part of a save")));
        const auto seconds = static_cast<time_t>(std::time(nullptr) - age);
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    // Files dated an hour ago stand for writes of a process that is gone. One dated now could
    // belong to a write still going on, so it has to stay even though its name fits.
    const TimeInterval earlierRun = 3600;
    const std::string stale = inHome("Library/Preferences/com.orvane.kestrine.plist.tmp-Q8w2Lz");
    const std::string deeper = inHome("Library/Kestrine/IconState/Desired.plist.tmp-000000");
    const std::string ofThisRun = inHome("Library/Kestrine/DeviceLockOut.plist.tmp-a1B2c3");
    const std::string notTemporary = inHome("Documents/report.tmp-ABCDEF.txt");
    write(stale, earlierRun);
    write(deeper, earlierRun);
    write(ofThisRun, 0);
    write(notTemporary, earlierRun);
    ASSERT_FALSE(FileManager::createDirectory(inHome("Media/folder.tmp-Abc123")));

    char outsidePattern[] = "/tmp/kestrine-outside-XXXXXX";
    ASSERT_NE(::mkdtemp(outsidePattern), nullptr);
    const std::string outside = outsidePattern;
    const std::string outsideTemporary = FileManager::join(outside, "state.plist.tmp-Q8w2Lz");
    // This file is old enough and has a fitting name, so what protects it is that the search does
    // not walk through the Library/linked symbolic link made below.
    write(outsideTemporary, earlierRun);
    ASSERT_EQ(::symlink(outside.c_str(), inHome("Library/linked").c_str()), 0);
    ASSERT_EQ(::symlink(outsideTemporary.c_str(), inHome("Library/linked.plist.tmp-Q8w2Lz").c_str()), 0);

    std::vector<std::string> removed = FileManager::removeStaleTemporaryFiles();
    // Sorting makes the comparison independent of the order in which folders are visited.
    // Library/Kestrine sorts before Library/Preferences, hence `deeper` comes first.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{deeper, stale}));
    // For the linked name it is the link itself that must still be there, as fileExists does not
    // follow links.
    for (const std::string& kept : {ofThisRun, notTemporary, outsideTemporary, inHome("Media/folder.tmp-Abc123"),
                                    inHome("Library/linked.plist.tmp-Q8w2Lz")}) {
        EXPECT_TRUE(FileManager::fileExists(kept)) << kept;
    }
    // This folder lies in /tmp and not in the home, so the test removes it itself.
    FileManager::removeItem(outside);
}

TEST(FileManagerTests, ExcludedFromBackupMarkIsKeptAndCleared) {
    const std::string path = inHome("Library/Kestrine/KSLastRestoreIdentifier");
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("id")));
    EXPECT_FALSE(FileManager::isExcludedFromBackup(path));
    ASSERT_FALSE(FileManager::setExcludedFromBackup(path, true));
    EXPECT_TRUE(FileManager::isExcludedFromBackup(path));
    ASSERT_FALSE(FileManager::setExcludedFromBackup(path, false));
    EXPECT_FALSE(FileManager::isExcludedFromBackup(path));
    // The mark is put on an existing file; a missing path gives an error and is not created for
    // it.
    EXPECT_TRUE(FileManager::setExcludedFromBackup(inHome("missing"), true).has_value());
}

TEST(FileManagerTests, ListingsAreSortedWithKindAndDate) {
    // "b.plist" is made before "a", so the order checked below comes from sorting by name and not
    // from the order of creation.
    ASSERT_FALSE(FileManager::writeAtomically(inHome("b.plist"), std::string("b")));
    ASSERT_FALSE(FileManager::createDirectory(inHome("a")));
    auto entries = FileManager::contentsOfDirectory(FileManager::homeDirectory());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "b.plist");
    EXPECT_FALSE(entries[1].isDirectory);
    EXPECT_GT(entries[1].modificationDate.timeIntervalSince1970(), 0);
    // A folder that does not exist lists as empty, so a caller cannot tell it from an empty folder
    // by the listing alone.
    EXPECT_TRUE(FileManager::contentsOfDirectory(inHome("missing")).empty());
}

TEST(FileManagerTests, MoveAsideKeepsEachCorruptFile) {
    const std::string path = inHome("IconState.plist");
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("first")));
    // The number goes up when an earlier copy is in the way, so "first" stays in .corrupt-1 while
    // "second" goes to .corrupt-2. The original path is free again after each move.
    EXPECT_EQ(FileManager::moveAside(path), path + ".corrupt-1");
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("second")));
    EXPECT_EQ(FileManager::moveAside(path), path + ".corrupt-2");
    EXPECT_FALSE(FileManager::fileExists(path));
}

namespace {

// A file of `size` bytes that takes no room on the disk.
void writeSparseFile(const std::string& path, off_t size) {
    // Growing an empty file with ftruncate leaves a hole that reads as zeros, which lets the cases
    // below reach the limit, and even 2 GiB, without writing data.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

} // namespace

// Whatever is put in place of a stored file, the reader answers at once,
// never reads more than the file's kind may hold, and says why it refused.
TEST(FileManagerTests, TheStoredFileReaderRefusesWhatIsNoPlainFileOfItsSize) {
    using Problem = FileManager::ReadProblem;
    // The sizes in the cases follow this limit, but one expected message spells out 65536, so a
    // change of the limit needs that text changed too.
    const std::size_t limit = StoredFileMaximumSize(StoredFileKind::LockOutState);
    const std::string target = inHome("target.plist");
    ASSERT_FALSE(FileManager::writeAtomically(target, std::string("kept")));
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        // No value here means that the read must succeed.
        std::optional<Problem> problem;
        const char* why;
    };
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so a reader that simply opened the path and read to the end would hang on these cases. The
    // two sizes at the limit and one byte past it fix the boundary as inclusive.
    const std::vector<Case> cases = {
        {"a plain file",
         [](const std::string& path) { FileManager::writeAtomically(path, std::string("bytes")); },
         std::nullopt, ""},
        {"a plain file of the limit",
         [&](const std::string& path) { writeSparseFile(path, static_cast<off_t>(limit)); }, std::nullopt,
         ""},
        {"nothing", [](const std::string&) {}, Problem::Missing, "there is no such file"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         Problem::NotPlainFile, "it is a FIFO, not a plain file"},
        {"a link to /dev/zero",
         [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
         Problem::NotPlainFile, "it is a symbolic link, which is not followed"},
        {"a link to a plain file",
         [&](const std::string& path) { ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0); },
         Problem::NotPlainFile, "it is a symbolic link, which is not followed"},
        {"a folder", [](const std::string& path) { FileManager::createDirectory(path); },
         Problem::NotPlainFile, "it is a folder, not a plain file"},
        {"a file over the limit",
         [&](const std::string& path) { writeSparseFile(path, static_cast<off_t>(limit) + 1); },
         Problem::TooLarge, "more than the 65536 bytes the lock-out state may hold"},
        {"a file of 2 GiB", [](const std::string& path) { writeSparseFile(path, off_t{2} << 30); },
         Problem::TooLarge, "it holds 2147483648 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = inHome("DeviceLockOut.plist");
        // The cases share one path, and mkfifo and symlink fail if something is already there, so
        // the previous case's item goes first.
        FileManager::removeItem(path);
        c.make(path);
        // The log is emptied after the set-up, so the check below sees only what this read wrote.
        TestEnvironment::logs().clear();
        const FileManager::ReadResult read = FileManager::readStoredFile(path, StoredFileKind::LockOutState);
        EXPECT_EQ(read.problem, c.problem);
        // A result holds either bytes or a problem, never both and never neither.
        EXPECT_EQ(read.bytes.has_value(), !c.problem);
        EXPECT_NE(read.reason.find(c.why), std::string::npos) << read.reason;
        // The comparison works both ways: a successful read and a missing file must leave no such
        // record.
        const bool logged = !TestEnvironment::logs().recordsContaining("Not reading " + path).empty();
        EXPECT_EQ(logged, c.problem && *c.problem != Problem::Missing)
            << "every refusal but a missing file is logged";
    }
}

TEST(FileManagerTests, AFileReadInAFolderNeverLeavesIt) {
    using Problem = FileManager::ReadProblem;
    const std::string bundle = inHome("Weather.app");
    const std::string outside = inHome("Outside");
    ASSERT_FALSE(FileManager::writeAtomically(FileManager::join(bundle, "en.lproj/InfoPlist.strings"),
                                              std::string("in")));
    ASSERT_FALSE(
        FileManager::writeAtomically(FileManager::join(outside, "InfoPlist.strings"), std::string("out")));
    // There are two ways out through links: de.lproj is a linked folder in the middle of a path,
    // and Info.plist is itself a link to a file outside.
    ASSERT_EQ(::symlink(outside.c_str(), FileManager::join(bundle, "de.lproj").c_str()), 0);
    ASSERT_EQ(::symlink(FileManager::join(outside, "InfoPlist.strings").c_str(),
                        FileManager::join(bundle, "Info.plist").c_str()),
              0);
    // A link on the way to the file counts as leaving the folder, while a link as the last
    // component is no plain file. The form of the name is judged too:
    // "en.lproj/../en.lproj/InfoPlist.strings" would end at a file that may be read, yet it is
    // refused for its "..", and so is the name with a doubled slash.
    const std::vector<std::pair<std::string, std::optional<Problem>>> cases = {
        {"en.lproj/InfoPlist.strings", std::nullopt},
        {"fr.lproj/InfoPlist.strings", Problem::Missing},
        {"de.lproj/InfoPlist.strings", Problem::OutsideFolder},
        {"Info.plist", Problem::NotPlainFile},
        {"../Outside/InfoPlist.strings", Problem::OutsideFolder},
        {"en.lproj/../en.lproj/InfoPlist.strings", Problem::OutsideFolder},
        {"en.lproj//InfoPlist.strings", Problem::OutsideFolder},
        {"", Problem::OutsideFolder},
    };
    for (const auto& [name, problem] : cases) {
        const FileManager::ReadResult read =
            FileManager::readStoredFileInFolder(bundle, name, StoredFileKind::InfoPropertyList);
        EXPECT_EQ(read.problem, problem) << name << ": " << read.reason;
        if (read) {
            // The file outside holds "out", so the contents show which of the two was opened.
            EXPECT_EQ(std::string(read.bytes->begin(), read.bytes->end()), "in");
        }
    }
}

// The questions asked before reading never follow a link, and only a plain
// file is one to read.
TEST(FileManagerTests, WhatIsThereIsToldWithoutFollowingLinks) {
    const std::string file = inHome("file");
    ASSERT_FALSE(FileManager::writeAtomically(file, std::string("x")));
    ASSERT_EQ(::mkfifo(inHome("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(file.c_str(), inHome("link").c_str()), 0);
    ASSERT_EQ(::symlink(inHome("nowhere").c_str(), inHome("dangling").c_str()), 0);
    ASSERT_FALSE(FileManager::createDirectory(inHome("folder")));
    struct Case {
        const char* name;
        bool exists, plain;
    };
    // Both questions are about the entry itself. "dangling" exists although its target does not,
    // and "link" is not plain although its target is.
    for (const Case& c : std::vector<Case>{{"file", true, true},
                                           {"fifo", true, false},
                                           {"link", true, false},
                                           {"dangling", true, false},
                                           {"folder", true, false},
                                           {"nowhere", false, false}}) {
        EXPECT_EQ(FileManager::fileExists(inHome(c.name)), c.exists) << c.name;
        EXPECT_EQ(FileManager::isPlainFile(inHome(c.name)), c.plain) << c.name;
    }
}

// On a full disk no new file can be made, but bytes that fit where a file
// already lies can be written over it.
TEST(FileManagerTests, AFullDiskTakesOnlyARewriteInPlace) {
    const std::string path = inHome("Library/Kestrine/DeviceLockOut.plist");
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("FailedAttempts 1")));
    // The first write has to come before this object, because from here on a new file cannot be
    // made.
    FileManagerTestApi::FullDisk full;
    const std::optional<std::string> error =
        FileManager::writeAtomically(path, std::string("FailedAttempts 2"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("No space left on device"), std::string::npos) << *error;
    // The old file is the one entry.
    EXPECT_EQ(FileManager::contentsOfDirectory(inHome("Library/Kestrine")).size(), 1u)
        << "no temporary is left";

    // The single byte replaces the 16 of "FailedAttempts 1", and the read below gives back just
    // that byte, so a shorter rewrite also cuts the file to its new length.
    EXPECT_FALSE(FileManager::rewriteInPlace(path, FileManager::Bytes{'6'}));
    EXPECT_EQ(*FileManager::readFile(path, StoredFileKind::Other), FileManager::Bytes{'6'});
    // 1 << 20 is 1048576 bytes, far beyond the room the file already has, so it would need new
    // space.
    EXPECT_TRUE(FileManager::rewriteInPlace(path, FileManager::Bytes(1 << 20, 'x')))
        << "more than the file takes";
    // With no file there is nothing to write over, and the call reports an error instead of
    // creating one.
    EXPECT_TRUE(FileManager::rewriteInPlace(inHome("missing"), FileManager::Bytes{'6'}));
}
