/*
 * Drives the application shortcut store through its manager and checks it from three sides: what a
 * read returns, what lies in the store's folder and what was logged. Time moves only when a test
 * advances the run loop, so the ten seconds between a change and its save can be stepped through.
 * A test that plants its own file does so before the store has read one, or drops the cache first,
 * so that the next read goes to the disk.
 */
#include "base/KSShellServices.h"
#include "services/KSApplicationShortcutStore.h"
#include "services/KSApplicationShortcutStoreManager.h"
#include "services/KSApplicationShortcutStoreTestApi.h"
#include "testsupport/KSTestAfresh.h"

#include "applications/KSApplicationController.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/FileProtection.h"
#include "foundation/Locale.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Item = KSSApplicationShortcutItem;
using Items = std::vector<Item>;

constexpr const char* kNotes = "com.example.notes";

// The helpers all work on the one identifier in kNotes, so a test passes only items and a version.
// A test that makes the services anew has to fetch `manager` again.
class KSApplicationShortcutStoreTests : public testing::Test {
protected:
    // The languages are pinned because a saved file records them and a read gives nothing back
    // when they differ.
    void SetUp() override {
        Locale::setPreferredLanguages({"en-GB", "fr"});
        manager = KSShellServices::current().servers().applicationShortcutStoreManager();
    }
    void TearDown() override { Locale::setPreferredLanguages({}); }

    static std::string fileOf(const std::string& bundleIdentifier) {
        return FileManager::join(KSApplicationShortcutStoreTestApi::storeURL(), bundleIdentifier + ".plist");
    }
    static Value fileContents() {
        return PropertyList::readFile(fileOf(kNotes), StoredFileKind::Other).value;
    }
    // A false result from writeFile means success. The ASSERT ends only this helper when it fails,
    // not the test that called it.
    static void writeFile(const Value& contents) {
        FileManager::createDirectory(KSApplicationShortcutStoreTestApi::storeURL());
        ASSERT_FALSE(PropertyList::writeFile(contents, fileOf(kNotes), PropertyList::Format::Binary));
    }
    static bool logged(std::string_view fragment) {
        return !TestEnvironment::logs().recordsContaining(fragment).empty();
    }
    // Counts saves by their log line, so a save that puts identical bytes in the file would still
    // be noticed.
    static std::size_t writes() {
        return TestEnvironment::logs().recordsContaining("Saving data (length=").size();
    }

    void set(const Items& items, std::uint64_t version = 1) {
        manager->setApplicationShortcutItemsForBundleIdentifierWithVersion(items, kNotes, version);
    }
    std::optional<Items> read(std::uint64_t version = 1) {
        return manager->applicationShortcutItemsForBundleIdentifierWithVersion(kNotes, version);
    }

    std::shared_ptr<KSApplicationShortcutStoreManager> manager;
};

TEST_F(KSApplicationShortcutStoreTests, ChangesAreWrittenOnceTenSecondsAfterTheFirst) {
    set({Item("a", "A")});
    // The first change starts the wait at 0 s and the second comes at 5 s. Were the wait
    // restarted, the file would appear at 15 s and the count at 10 s would be 0.
    RunLoop::advance(5);
    set({Item("b", "B")});
    EXPECT_FALSE(FileManager::fileExists(fileOf(kNotes)));
    RunLoop::advance(5);
    EXPECT_EQ(writes(), 1u);
    const Value contents = fileContents();
    // Only the later list is in the file: the save takes what is current when it runs, not what
    // started the wait.
    EXPECT_EQ(contents[KSApplicationShortcutStore::kItemsKey], Item::propertyListForItems({Item("b", "B")}));
    EXPECT_EQ(contents[KSApplicationShortcutStore::kVersionKey].unsignedIntegerValue(), 1u);
    EXPECT_EQ(contents[KSApplicationShortcutStore::kLanguagesKey],
              Value::array({Value("en-GB"), Value("fr")}));

    set({Item("b", "B")});
    // Twenty seconds is twice the delay, so a save that had been scheduled would have run by now.
    RunLoop::advance(20);
    EXPECT_EQ(writes(), 1u) << "the same items, languages and version are not written again";
}

TEST_F(KSApplicationShortcutStoreTests, ItemsAreHiddenWhileTheLanguagesOrTheVersionDiffer) {
    set({Item("a", "A")});
    RunLoop::advance(10);
    EXPECT_EQ(read(), (Items{Item("a", "A")}));
    // A mismatch hides the items without discarding them: the next read, with version 1, gets them
    // back.
    EXPECT_FALSE(read(2)) << "another shortcut version";
    EXPECT_EQ(read(), (Items{Item("a", "A")})) << "read back from the file";

    Locale::setPreferredLanguages({"fr", "en-GB"});
    EXPECT_FALSE(read()) << "the same languages in another order";
    EXPECT_TRUE(FileManager::fileExists(fileOf(kNotes))) << "the file stays";
    Locale::setPreferredLanguages({"en-GB", "fr"});
    EXPECT_EQ(read(), (Items{Item("a", "A")}));
}

TEST_F(KSApplicationShortcutStoreTests, OlderAndBrokenFilesAreReadOrRemoved) {
    // A bare array: the current languages and version 0.
    writeFile(Item::propertyListForItems({Item("a", "A")}));
    // Version 0 is what the bare array counts as, so asking for 1 finds nothing while asking for 0
    // finds the item.
    EXPECT_FALSE(read(1));
    EXPECT_EQ(read(0), (Items{Item("a", "A")}));
    set({Item("b", "B")}, 0);
    RunLoop::advance(10);
    EXPECT_TRUE(fileContents().isDictionary()) << "saved in the dictionary form";

    // A dictionary without languages takes the current ones.
    manager->invalidateCache();
    // The cache was dropped just before; otherwise the item "b" saved above could still be
    // answered.
    writeFile(Value{{KSApplicationShortcutStore::kItemsKey, Item::propertyListForItems({Item("c", "C")})},
                    {KSApplicationShortcutStore::kVersionKey, Value(4)}});
    EXPECT_EQ(read(4), (Items{Item("c", "C")}));

    // What holds no items is removed on first reading.
    for (const Value& broken : {Value{{"other", Value(1)}}, Value("text")}) {
        SCOPED_TRACE(broken.description());
        manager->invalidateCache();
        writeFile(broken);
        EXPECT_FALSE(read(0));
        EXPECT_FALSE(FileManager::fileExists(fileOf(kNotes)));
    }
    manager->invalidateCache();
    FileManager::createDirectory(KSApplicationShortcutStoreTestApi::storeURL());
    // Here the bytes cannot be parsed at all, unlike the two well-formed property lists in the
    // loop; the outcome is the same.
    ASSERT_FALSE(FileManager::writeAtomically(fileOf(kNotes), std::string("not a property list")));
    EXPECT_FALSE(read(0));
    EXPECT_FALSE(FileManager::fileExists(fileOf(kNotes)));
    set({Item("d", "D")}, 0);
    RunLoop::advance(10);
    EXPECT_EQ(read(0), (Items{Item("d", "D")})) << "a fresh file";
}

TEST_F(KSApplicationShortcutStoreTests, AFileThatCannotBeReadIsNeverOverwritten) {
    // A folder at the file's path makes the read itself fail, which the store treats differently
    // from a file with bad contents: it removes nothing and refuses to save.
    ASSERT_FALSE(FileManager::createDirectory(fileOf(kNotes))) << "a folder where the file would be";
    set({Item("a", "A")});
    // The refusal is logged as soon as the items are set, before any time passes.
    EXPECT_TRUE(logged(
        "Ignoring request to save shortcut items because existing shortcuts could not be read from disk"));
    RunLoop::advance(10);
    EXPECT_EQ(writes(), 0u);
    EXPECT_TRUE(FileManager::isDirectory(fileOf(kNotes)));
}

TEST_F(KSApplicationShortcutStoreTests, TheFileStaysShutAfterAStartUpUntilTheFirstUnlock) {
    set({Item("a", "A")});
    RunLoop::advance(10);
    ASSERT_EQ(FileProtection::protectionClass(fileOf(kNotes)),
              FileProtectionClass::CompleteUntilFirstUserAuthentication);

    // A start-up: the stores are made again, and the user has not unlocked yet.
    KSTestStartAfresh();
    // The item was saved under these two languages, so they must be in place again for the last
    // read to return it.
    Locale::setPreferredLanguages({"en-GB", "fr"});
    manager = KSShellServices::current().servers().applicationShortcutStoreManager();
    FileProtection::noteUnlockedSinceBoot(false);
    EXPECT_EQ(read(), std::nullopt);
    EXPECT_TRUE(logged("Failed to read application shortcuts for bundleID"));
    set({Item("b", "B")});
    EXPECT_TRUE(logged(
        "Ignoring request to save shortcut items because existing shortcuts could not be read from disk"));

    FileProtection::noteUnlockedSinceBoot(true);
    // The answer is "a" and not "b": the change refused while the file was shut is not kept for
    // later.
    EXPECT_EQ(read(), (Items{Item("a", "A")})) << "read again once the device was unlocked";
}

TEST_F(KSApplicationShortcutStoreTests, NoItemsOrAnUninstallDeleteTheFile) {
    set({Item("a", "A")});
    RunLoop::advance(10);
    set({});
    // An empty list goes through the same delayed save, which deletes the file instead of writing
    // an empty one.
    RunLoop::advance(10);
    EXPECT_FALSE(FileManager::fileExists(fileOf(kNotes)));
    EXPECT_TRUE(logged("No shortcuts to save, so deleting file at:"));

    set({Item("a", "A")});
    RunLoop::advance(10);
    // Makes sure there is a file to lose, so that its absence below is due to the notification.
    ASSERT_TRUE(FileManager::fileExists(fileOf(kNotes)));
    NotificationCenter::defaultCenter()->post(
        std::string(KSInstalledApplicationsDidChangeNotification), nullptr,
        Value{{std::string(KSInstalledApplicationsRemovedBundleIDs), Value::array({Value(kNotes)})}});
    RunLoop::advance(10);
    EXPECT_FALSE(FileManager::fileExists(fileOf(kNotes)));
}

TEST_F(KSApplicationShortcutStoreTests, SavingSynchronouslyWritesWhatWaits) {
    set({Item("a", "A")});
    manager->saveSynchronously();
    EXPECT_TRUE(FileManager::fileExists(fileOf(kNotes)));
    RunLoop::advance(10);
    // One write in total: the synchronous save made it, and the one due at ten seconds added none.
    EXPECT_EQ(writes(), 1u) << "the scheduled save finds nothing left";
}

TEST_F(KSApplicationShortcutStoreTests, TooMuchDataIsNeverWritten) {
    Item large("large", "Large");
    // The user info alone fills the limit, so the encoded list, with its identifier and title,
    // goes beyond it.
    large.setUserInfo(Value(Value::Bytes(KSApplicationShortcutStore::kMaximumDataLength, 7)));
    set({Item("a", "A")});
    RunLoop::advance(10);
    set({large});
    RunLoop::advance(10);
    EXPECT_TRUE(logged("Ignoring save request because the client requested to save too much data."));
    EXPECT_EQ(fileContents()[KSApplicationShortcutStore::kItemsKey],
              Item::propertyListForItems({Item("a", "A")}))
        << "the file is left as it was";
}

} // namespace
