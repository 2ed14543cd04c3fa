#include "IconStateTestSupport.h"
#include "foundation/FileManager.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "icons/KSDefaultIconModelStore.h"
#include "icons/KSIconModelPropertyListFileStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace icontest;

namespace {

const Value kLayoutA = rootArchive(Value::array({strings({"a", "b"})}), strings({"d"}));
const Value kLayoutB = rootArchive(Value::array({strings({"b", "a"})}), strings({"d"}));

std::string stateDirectory() { return FileManager::join(FileManager::libraryDirectory(), "Kestrine"); }

std::string currentPath() { return FileManager::join(stateDirectory(), "IconState.plist"); }

std::size_t setAsideCount() {
    std::size_t count = 0;
    for (const auto& entry : FileManager::contentsOfDirectory(stateDirectory())) {
        count += entry.name.find(".corrupt-") != std::string::npos;
    }
    return count;
}

} // namespace

TEST(KSIconModelStoreTests, SavesABinaryPropertyListThatReadsBackEqual) {
    ASSERT_FALSE(FileManager::fileExists(stateDirectory()));
    const auto store = std::make_shared<KSDefaultIconModelStore>();
    KSIconModelStoreError error;
    ASSERT_TRUE(store->saveCurrentIconStateError(kLayoutA, &error)) << error.underlyingError;

    const std::optional<Value::Bytes> bytes = FileManager::readFile(currentPath());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
    EXPECT_EQ(store->loadCurrentIconState(nullptr), kLayoutA);

    // Another implementation on the machine reads the same keys.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no second property-list reader here";
    }
    const std::string check = "python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                              "sys.exit(0 if d['iconLists']==[['a','b']] and d['buttonBar']==['d'] else 1)\" '" +
                              currentPath() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST(KSIconModelStoreTests, LoadErrors) {
    struct Row {
        const char* name;
        std::optional<std::string> content; // none: no file
        int code;
    };
    const std::vector<Row> rows = {
        {"no file", std::nullopt, KSIconModelStoreError::kNoSuchFileCode},
        {"random bytes", std::string("\x01\x02garbage\xff", 11), KSIconModelStoreError::kOtherCode},
        {"an array at the top", "<plist><array><string>a</string></array></plist>", KSIconModelStoreError::kOtherCode},
    };
    for (const Row& row : rows) {
        FileManager::removeItem(stateDirectory());
        if (row.content) {
            ASSERT_FALSE(FileManager::writeAtomically(currentPath(), *row.content));
        }
        KSIconModelStoreError error;
        EXPECT_TRUE(KSDefaultIconModelStore().loadCurrentIconState(&error).isNull()) << row.name;
        EXPECT_EQ(error.code, row.code) << row.name;
        EXPECT_EQ(setAsideCount(), row.content ? 1u : 0u) << row.name << ": a damaged file is kept aside, not lost";
    }
}

TEST(KSIconModelStoreTests, ADamagedFileFallsBackToTheCopySavedBeforeIt) {
    KSDefaultIconModelStore store;
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutA, nullptr));
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutB, nullptr));
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutB);

    // Truncated, as by a power loss on a file system without atomic renames.
    const Value::Bytes bytes = *FileManager::readFile(currentPath());
    ASSERT_FALSE(FileManager::writeAtomically(currentPath(), Value::Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2)));
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutA);
    EXPECT_EQ(setAsideCount(), 1u);

    // The next save keeps the good copy rather than the damaged file.
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutB, nullptr));
    store.discardCurrentIconState();
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutA);
}

TEST(KSIconModelStoreTests, AnInterruptedWriteLeavesThePreviousFile) {
    KSDefaultIconModelStore store;
    ASSERT_TRUE(store.saveCurrentIconStateError(kLayoutA, nullptr));
    // A write killed before its rename leaves only a temporary file beside the state.
    ASSERT_FALSE(FileManager::writeAtomically(currentPath() + ".tmp-killed", std::string("bplist00\x01", 9)));
    EXPECT_EQ(store.loadCurrentIconState(nullptr), kLayoutA);
}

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
    const auto store = KSIconModelMemoryStore::withTunevaleRepresentation(Value(Value::Array()));
    EXPECT_EQ(store->loadCurrentIconState(nullptr), rootArchive(strings({})));
    EXPECT_TRUE(store->loadDesiredIconState(nullptr).isNull());

    store->saveCurrentIconStateError(kLayoutA, nullptr);
    const Value loaded = store->loadCurrentIconState(nullptr);
    store->saveCurrentIconStateError(kLayoutB, nullptr);
    EXPECT_EQ(loaded, kLayoutA);
}
