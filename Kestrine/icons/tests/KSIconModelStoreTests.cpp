/*
 * Checks how icon layouts are kept on disk, in the legacy preferences and in memory. The file
 * store keeps the current layout together with the copy saved before it. Loading turns to that
 * copy when the current file is missing or damaged, and a damaged file is renamed out of the way
 * instead of being overwritten. The tests save known layouts, harm or remove files at the current
 * path, and compare what loads next. The order of saves matters, since it decides which layout is
 * the earlier copy.
 */
#include "IconStateTestSupport.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "icons/KSDefaultIconModelStore.h"
#include "icons/KSIconModelPropertyListFileStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace icontest;

namespace {

// The two layouts differ only in the order of their icons, so a test can tell which save a load
// came from.
const Value kLayoutA = rootArchive(Value::array({strings({"a", "b"})}), strings({"d"}));
const Value kLayoutB = rootArchive(Value::array({strings({"b", "a"})}), strings({"d"}));

std::string stateDirectory() { return FileManager::join(FileManager::libraryDirectory(), "Kestrine"); }

std::string currentPath() { return FileManager::join(stateDirectory(), "IconState.plist"); }

// Counts files by the marker in their names; each comparison adds 0 or 1. It covers the whole
// state directory, so it is exact only when the directory started out without such files.
std::size_t setAsideCount() {
    std::size_t count = 0;
    for (const auto& entry : FileManager::contentsOfDirectory(stateDirectory())) {
        count += entry.name.find(".corrupt-") != std::string::npos;
    }
    return count;
}

} // namespace

TEST(KSIconModelStoreTests, SavesABinaryPropertyListThatReadsBackEqual) {
    // The directory does not exist yet, so the save has to create it.
    ASSERT_FALSE(FileManager::fileExists(stateDirectory()));
    const auto store = std::make_shared<KSDefaultIconModelStore>();
    KSIconModelStoreError error;
    ASSERT_TRUE(store->saveCurrentIconStateError(kLayoutA, &error)) << error.underlyingError;

    const std::optional<Value::Bytes> bytes = FileManager::readFile(currentPath(), StoredFileKind::Other);
    ASSERT_TRUE(bytes);
    // These eight bytes open a binary property list; an XML one would load back equal too, so the
    // format is checked separately.
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
    EXPECT_EQ(store->loadCurrentIconState(nullptr), kLayoutA);

    // Another implementation on the machine reads the same keys.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) {
        // Skipping ends the test here, after the store's own reading has been checked.
        GTEST_SKIP() << "no second property-list reader here";
    }
    // The script exits with 0 only if both the pages and the button bar match, and the file's path
    // is passed to it as an argument.
    const std::string check = "python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                              "sys.exit(0 if d['iconLists']==[['a','b']] and d['buttonBar']==['d'] else 1)\" '" +
                              currentPath() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

// Whatever is in the file's place that holds no layout is kept aside, not lost.
TEST(KSIconModelStoreTests, LoadErrors) {
    const Value::Bytes layout = PropertyList::write(kLayoutA, PropertyList::Format::Binary).bytes;
    // The bytes are captured by value because the returned function runs later, from the table,
    // when this call's argument is gone.
    const auto write = [](Value::Bytes bytes) {
        return [bytes](const std::string& path) { ASSERT_FALSE(FileManager::writeAtomically(path, bytes)); };
    };
    const auto text = [&write](const std::string& text) {
        return write(Value::Bytes(text.begin(), text.end()));
    };
    struct Row {
        const char* name;
        std::function<void(const std::string&)> make; // none: no file
        int code;
    };
    // The FIFO and the link to /dev/zero cannot simply be opened and read: a FIFO without a writer
    // blocks, and /dev/zero never ends. The loader has to turn them down by the kind of file, and
    // the 2 GiB file by its size or content. Apart from the missing file, the rows share one error
    // code.
    const std::vector<Row> rows = {
        {"no file", nullptr, KSIconModelStoreError::kNoSuchFileCode},
        {"random bytes", text(std::string("\x01\x02garbage\xff", 11)), KSIconModelStoreError::kOtherCode},
        {"random bytes that start as XML", text("<?xml \x9c\x01\xfe"), KSIconModelStoreError::kOtherCode},
        {"a truncated file", write(Value::Bytes(layout.begin(), layout.begin() + layout.size() / 2)),
         KSIconModelStoreError::kOtherCode},
        {"an empty file", text(""), KSIconModelStoreError::kOtherCode},
        {"an array at the top", text("<plist><array><string>a</string></array></plist>"),
         KSIconModelStoreError::kOtherCode},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         KSIconModelStoreError::kOtherCode},
        {"a link to /dev/zero",
         [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
         KSIconModelStoreError::kOtherCode},
        {"a file of 2 GiB",
         [](const std::string& path) {
             ASSERT_FALSE(FileManager::writeAtomically(path, std::string()));
             // Growing an empty file gives it a length of 2 GiB without writing that much data.
             ASSERT_EQ(::truncate(path.c_str(), off_t{2} << 30), 0);
         },
         KSIconModelStoreError::kOtherCode},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty directory, so neither a file set aside earlier nor an
        // older good copy can affect its result.
        FileManager::removeItem(stateDirectory());
        ASSERT_FALSE(FileManager::createDirectory(stateDirectory()));
        if (row.make) {
            row.make(currentPath());
        }
        // Cleared so that the count of messages below belongs to this row alone.
        TestEnvironment::logs().clear();
        KSIconModelStoreError error;
        EXPECT_TRUE(KSDefaultIconModelStore().loadCurrentIconState(&error).isNull());
        EXPECT_EQ(error.code, row.code);
        EXPECT_EQ(setAsideCount(), row.make ? 1u : 0u) << "a damaged file is kept aside, not lost";
        EXPECT_EQ(TestEnvironment::logs().recordsContaining("kept aside as").size(), row.make ? 1u : 0u);
        // The path is free in each row: either nothing was there or the file was moved away.
        EXPECT_FALSE(FileManager::fileExists(currentPath()));
    }
}

// A file that became damaged after it was read is kept aside before a save
// takes its place.
TEST(KSIconModelStoreTests, ASaveKeepsADamagedFileAsideBeforeWritingOverIt) {
    const Value layoutC = rootArchive(Value::array({strings({"c"})}), strings({"d"}));
    KSDefaultIconModelStore store;
    // After these two saves B is the current file and A the copy before it.
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutA, nullptr));
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutB, nullptr));
    // The length of 11 takes in the literal's closing zero byte after the ten bytes written out.
    const std::string damaged("\x01\x02garbage\xff", 11);
    ASSERT_FALSE(FileManager::writeAtomically(currentPath(), damaged));
    // The damaged bytes stand where B was. Saving C must move them aside and not make them the
    // earlier copy, which would push out A.
    ASSERT_TRUE(store.saveCurrentIconStateError(layoutC, nullptr));
    EXPECT_EQ(FileManager::readFile(currentPath() + ".corrupt-1", StoredFileKind::Other),
              Value::Bytes(damaged.begin(), damaged.end()));
    EXPECT_EQ(store.loadCurrentIconState(nullptr), layoutC);
    // With C discarded the load turns to the earlier copy. That is A and not B, because B was lost
    // when its file was overwritten.
    store.discardCurrentIconState();
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutA) << "the copy saved before is still the good one";
}

TEST(KSIconModelStoreTests, ADamagedFileFallsBackToTheCopySavedBeforeIt) {
    KSDefaultIconModelStore store;
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutA, nullptr));
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutB, nullptr));
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutB);

    // Truncated, as by a power loss on a file system without atomic renames.
    const Value::Bytes bytes = *FileManager::readFile(currentPath(), StoredFileKind::Other);
    ASSERT_FALSE(FileManager::writeAtomically(currentPath(), Value::Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2)));
    // Half of B cannot be parsed, so A is returned, and the load also moves the broken file aside.
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutA);
    EXPECT_EQ(setAsideCount(), 1u);

    // The next save keeps the good copy rather than the damaged file.
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutB, nullptr));
    // Dropping the newly saved B brings the earlier copy into view; it is still A, so neither the
    // load nor the save has used it up.
    store.discardCurrentIconState();
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutA);
}

TEST(KSIconModelStoreTests, AnInterruptedWriteLeavesThePreviousFile) {
    KSDefaultIconModelStore store;
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutA, nullptr));
    // A write killed before its rename leaves only a temporary file beside the state.
    ASSERT_FALSE(FileManager::writeAtomically(currentPath() + ".tmp-killed", std::string("bplist00\x01", 9)));
    // The leftover has a longer name than the state file, so the load must not pick it up in place
    // of the finished one.
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutA);
}

// The file holds A and the preference holds B, so the first load shows which one is preferred.
// Deleting has to clear both, or the value left behind would come back as the desired state.
TEST(KSIconModelStoreTests, LegacyPreferencesAreTheDesiredStateUntilOneIsSaved) {
    const auto domain = UserDefaults::forDomain("com.orvane.kestrine");
    KSDefaultIconModelStore store;
    ASSERT_TRUE(store.saveDesiredIconStateError(kLayoutA, nullptr));
    domain->setObjectForKey(kLayoutB, "legacyIconState2");
    EXPECT_EQ(store.loadDesiredIconState(nullptr), kLayoutB) << "a legacy value wins over the file";

    EXPECT_TRUE(store.deleteDesiredIconState(nullptr));
    EXPECT_TRUE(domain->objectForKey("legacyIconState2").isNull());
    KSIconModelStoreError error;
    EXPECT_TRUE(store.loadDesiredIconState(&error).isNull());
    EXPECT_EQ(error.code, KSIconModelStoreError::kNoSuchFileCode);
    EXPECT_TRUE(store.deleteDesiredIconState(nullptr)) << "deleting nothing succeeds";
}

TEST(KSIconModelStoreTests, MemoryStore) {
    // An empty array still yields a full root archive with no pages, while the desired state stays
    // null.
    const auto store = KSIconModelMemoryStore::withTunevaleRepresentation(Value(Value::Array()));
    EXPECT_EQ(store->loadCurrentIconState(nullptr), rootArchive(strings({})));
    EXPECT_TRUE(store->loadDesiredIconState(nullptr).isNull());

    store->saveCurrentIconStateError(kLayoutA, nullptr);
    const Value loaded = store->loadCurrentIconState(nullptr);
    store->saveCurrentIconStateError(kLayoutB, nullptr);
    // The value loaded earlier still equals A after B is saved, so a caller's copy does not change
    // with the store.
    EXPECT_EQ(loaded, kLayoutA);
}
