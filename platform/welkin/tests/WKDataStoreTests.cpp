/*
 * Runs one set of behaviours against both application data stores: values reach a property list
 * file under the library directory and are read back from it after a restart. Restarts are
 * imitated by letting go of the store and resetting the singleton registry, so the order of those
 * two steps and the next open matters. Failures show up as a null store, a null value or a
 * captured log line. A last test outside the typed suite checks that the two stores of one
 * application don't share data.
 */
#include "welkin/RWSApplicationDataStore.h"
#include "welkin/WKSApplicationDataStore.h"

#include "foundation/FileManager.h"
#include "foundation/LogCapture.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Both stores share one implementation; each test runs for both.
template <class Store> struct WKDataStoreTests : testing::Test {
    // The fixture is a template, so the tests have to call this through "this->"; a bare name
    // would not be looked up in the dependent base class.
    static std::shared_ptr<Store> open(const std::string& bundleIdentifier) {
        return Store::storeForApplication(bundleIdentifier);
    }
};

using Stores = testing::Types<WKSApplicationDataStore, RWSApplicationDataStore>;
TYPED_TEST_SUITE(WKDataStoreTests, Stores);

TYPED_TEST(WKDataStoreTests, AValueIsThereAfterTheHostIsRebuiltOverTheSameHome) {
    const Date acknowledged = Date::withTimeIntervalSince1970(1798761600.0);
    {
        auto store = this->open("com.example.mail");
        ASSERT_NE(store, nullptr);
        store->setObjectForKey(acknowledged, "KSApplication32DeprecationAcknowledgementDateKey");
        store->setObjectForKey(Value(3), "KSApplicationBadgeKey");
        store->setObjectForKey(Value(true), "uninstallAllowed");
        // Set and then removed, so that the removal also has to survive the restart and not just
        // the last value written.
        store->removeObjectForKey("uninstallAllowed");
    }
    // The block above has dropped its pointer to the store. With the registry reset too, the
    // values checked below have to come from the file.
    SingletonRegistry::resetAll();

    auto reopened = this->open("com.example.mail");
    EXPECT_EQ(reopened->objectForKey("KSApplication32DeprecationAcknowledgementDateKey"),
              Value(acknowledged));
    EXPECT_EQ(reopened->objectForKey("KSApplicationBadgeKey"), Value(3));
    EXPECT_TRUE(reopened->objectForKey("uninstallAllowed").isNull());
    EXPECT_TRUE(this->open("com.example.other")->objectForKey("KSApplicationBadgeKey").isNull());
    EXPECT_TRUE(FileManager::fileExists(reopened->path()));
    // A reverse search that may start only at position 0 finds the directory there or not at all,
    // so 0 means the path begins with the library directory.
    EXPECT_EQ(reopened->path().rfind(FileManager::libraryDirectory(), 0), 0u);
}

TYPED_TEST(WKDataStoreTests, EveryUserOfAnOpenStoreSeesEveryChange) {
    auto first = this->open("com.example.mail");
    auto second = this->open("com.example.mail");
    // Compares the pointers: two opens of the same identifier give one object, which is why a
    // change through either is seen by the other.
    EXPECT_EQ(first, second);
    first->setObjectForKey(Value("Default-sms"), "KSDefaultPNGNameKey");
    EXPECT_EQ(second->objectForKey("KSDefaultPNGNameKey"), Value("Default-sms"));
    // Setting a null value works as a removal: the key then reads as null.
    second->setObjectForKey(Value(), "KSDefaultPNGNameKey");
    EXPECT_TRUE(first->objectForKey("KSDefaultPNGNameKey").isNull());
}

TYPED_TEST(WKDataStoreTests, ATypedReadAnswersOnlyAValueOfThatType) {
    auto store = this->open("com.example.mail");
    store->setObjectForKey(Value("seven"), "KSApplicationBadgeKey");
    EXPECT_EQ(store->safeObjectForKeyOfType("KSApplicationBadgeKey", Value::Type::String), Value("seven"));
    // A stored value of another type reads the same as a missing key: "seven" is not converted and
    // gives null when an integer is asked for.
    EXPECT_TRUE(store->safeObjectForKeyOfType("KSApplicationBadgeKey", Value::Type::Integer).isNull());
    EXPECT_TRUE(store->safeObjectForKeyOfType("missing", Value::Type::String).isNull());
}

TYPED_TEST(WKDataStoreTests, AnUnsafeBundleIdentifierIsRefused) {
    auto capture = LogCapture::begin();
    for (const char* bundleIdentifier : {"", "..", "../escape", "com/example", ".hidden", "com..example"}) {
        EXPECT_EQ(this->open(bundleIdentifier), nullptr) << bundleIdentifier;
    }
    // One line for each of the six identifiers in the loop, so no refusal is silent and none is
    // logged twice.
    EXPECT_EQ(capture->recordsContaining("Refusing a data store for the bundle identifier").size(), 6u);
    LogCapture::end();
    // "../escape" taken as a file name inside a folder directly under Library would end up at this
    // path.
    EXPECT_FALSE(FileManager::fileExists(FileManager::join(TestEnvironment::home(), "Library/escape.plist")));
}

TYPED_TEST(WKDataStoreTests, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Opening the store is just a way to learn its path. The registry is reset so that the opens
    // in the loop load the file written there.
    const std::string path = this->open("com.example.mail")->path();
    SingletonRegistry::resetAll();
    const std::string broken = "bplist00 broken";
    // The first contents can't be parsed at all. The second is well-formed, but its root is a
    // string where the store needs a dictionary; both must be treated as unreadable.
    for (const std::string& contents :
         {broken, std::string("<?xml version=\"1.0\"?><plist><string>x</string></plist>")}) {
        ASSERT_EQ(FileManager::writeAtomically(path, contents), std::nullopt);
        // Capture has to begin before the store is opened, as the line counted below is logged
        // while the file is loaded.
        auto capture = LogCapture::begin();
        auto store = this->open("com.example.mail");
        EXPECT_TRUE(store->objectForKey("KSApplicationBadgeKey").isNull());
        EXPECT_EQ(capture->recordsContaining("is unreadable").size(), 1u);
        LogCapture::end();
        // The unreadable file has been moved away by now, so the write below creates a new one and
        // can't destroy the old contents.
        EXPECT_FALSE(FileManager::fileExists(path));

        store->setObjectForKey(Value(1), "KSApplicationBadgeKey");
        EXPECT_EQ(PropertyList::readFile(path, StoredFileKind::Other).value,
                  (Value{{"KSApplicationBadgeKey", 1}}));
        // The local pointer goes first, then the registry's; the second round must open a new
        // store and not meet the one from the first.
        store.reset();
        SingletonRegistry::resetAll();
        ASSERT_EQ(FileManager::removeItem(path), std::nullopt);
    }
    // The first round leaves ".corrupt-1" and the second ".corrupt-2": the number goes up so that
    // an earlier copy is not overwritten, and the bytes are kept exactly.
    EXPECT_EQ(FileManager::readFile(path + ".corrupt-1", StoredFileKind::Other),
              FileManager::Bytes(broken.begin(), broken.end()));
    EXPECT_TRUE(FileManager::fileExists(path + ".corrupt-2"));
}

TYPED_TEST(WKDataStoreTests, AValueThatCannotBeStoredLeavesTheStoreAsItWas) {
    auto store = this->open("com.example.mail");
    store->setObjectForKey(Value(2), "KSApplicationBadgeKey");
    auto capture = LogCapture::begin();
    // A plain object has no property list form, so the change is refused as a whole. The earlier 2
    // must remain both in memory and in the file.
    store->setObjectForKey(Value(std::make_shared<Object>()), "KSApplicationBadgeKey");
    EXPECT_EQ(capture->recordsContaining("Not changing the data store").size(), 1u);
    LogCapture::end();
    EXPECT_EQ(store->objectForKey("KSApplicationBadgeKey"), Value(2));
    EXPECT_EQ(PropertyList::readFile(store->path(), StoredFileKind::Other).value,
              (Value{{"KSApplicationBadgeKey", 2}}));
}

TEST(WKDataStoreFolderTests, TheTwoStoresOfAnApplicationAreSeparate) {
    auto scene = WKSApplicationDataStore::storeForApplication("com.example.mail");
    auto events = RWSApplicationDataStore::storeForApplication("com.example.mail");
    EXPECT_NE(scene->path(), events->path());
    scene->setObjectForKey(Value(1), "KSApplicationBadgeKey");
    EXPECT_TRUE(events->objectForKey("KSApplicationBadgeKey").isNull());
}

} // namespace
