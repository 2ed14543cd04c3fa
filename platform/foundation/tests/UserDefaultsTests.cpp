/*
 * Exercises preference domains that keep their values in memory and write them to a property list
 * file when they change. The log is captured so that tests can count preference errors, and
 * dropping the singletons makes the next lookup load from disk. Many tests write the domain's file
 * directly; whether they do so before or after opening the domain decides if they test loading or
 * reloading. The direct file writes and removals return something that is false on success, which
 * is why they sit in ASSERT_FALSE.
 */
#include "RecordingExecutor.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogCapture.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr const char* kDomain = "com.orvane.kestrine";

class UserDefaultsTests : public testing::Test {
protected:
    // Capturing starts before the test body, so errors logged while a domain loads are counted as
    // well.
    void SetUp() override { capture = LogCapture::begin(); }
    void TearDown() override { LogCapture::end(); }

    // Spelled out by hand, so that path() is compared with something it did not produce itself.
    static std::string domainPath() {
        return FileManager::join(FileManager::preferencesDirectory(), "com.orvane.kestrine.plist");
    }

    // The domain as a restarted program sees it.
    static std::shared_ptr<UserDefaults> afterRestart() {
        // Objects the test already holds stay alive but are no longer the ones handed out. What
        // the new object returns must come from the file, and defaults registered on the old one
        // are gone.
        SingletonRegistry::resetAll();
        return UserDefaults::forDomain(kDomain);
    }

    // Filters by level as well as category, so lesser messages from the same category do not
    // disturb the counts.
    std::vector<LogRecord> preferenceErrors() const {
        std::vector<LogRecord> errors;
        for (const auto& record : capture->recordsInCategory("com.orvane.foundation", "Preferences")) {
            if (record.level == LogLevel::Error) {
                errors.push_back(record);
            }
        }
        return errors;
    }

    std::shared_ptr<CaptureLogSink> capture;
};

} // namespace

TEST_F(UserDefaultsTests, OneObjectPerDomainAndHost) {
    auto defaults = UserDefaults::forDomain(kDomain);
    EXPECT_EQ(UserDefaults::forDomain(kDomain), defaults);
    // The same domain name for the current host is a second object with its own file, in the
    // ByHost folder and with the host identifier in its name.
    EXPECT_NE(UserDefaults::forDomain(kDomain, UserDefaults::Host::Current), defaults);
    EXPECT_EQ(defaults->path(), domainPath());
    EXPECT_EQ(
        UserDefaults::forDomain(kDomain, UserDefaults::Host::Current)->path(),
        FileManager::join(FileManager::join(FileManager::preferencesDirectory(), "ByHost"),
                          std::string(kDomain) + "." + UserDefaults::currentHostIdentifier() + ".plist"));
    EXPECT_EQ(UserDefaults::anyApplication()->path(),
              FileManager::join(FileManager::preferencesDirectory(), ".GlobalPreferences.plist"));
}

TEST_F(UserDefaultsTests, TypedReadsFallBackToTheRegisteredDefaultThenToNothing) {
    auto defaults = UserDefaults::forDomain(kDomain);
    defaults->registerDefaults(Value{{"flag", true}, {"count", 7}, {"ratio", 0.5}, {"name", "default"}});
    // Stored with the wrong type: each reads as its registered default.
    defaults->setObjectForKey("yes", "flag");
    defaults->setObjectForKey("many", "count");
    defaults->setObjectForKey(Value::array({Value(1)}), "ratio");
    defaults->setObjectForKey(3, "name");
    // The stored text "yes" is not parsed as a boolean; the true comes from the registered
    // default. Likewise the stored 3 is not turned into a string for "name".
    EXPECT_TRUE(defaults->boolForKey("flag"));
    EXPECT_EQ(defaults->integerForKey("count"), 7);
    EXPECT_EQ(defaults->doubleForKey("ratio"), 0.5);
    EXPECT_EQ(defaults->stringForKey("name"), "default");
    // The untyped read shows what is really stored: a mismatch makes the typed read fall back but
    // does not replace the value.
    EXPECT_EQ(defaults->objectForKey("name"), Value(3));

    // Absent and unregistered: NO, 0, nothing.
    EXPECT_FALSE(defaults->boolForKey("absent"));
    EXPECT_EQ(defaults->integerForKey("absent"), 0);
    EXPECT_EQ(defaults->doubleForKey("absent"), 0.0);
    EXPECT_EQ(defaults->stringForKey("absent"), std::nullopt);
    EXPECT_TRUE(defaults->arrayForKey("absent").isNull());
    // Neither the stored array nor the registered 0.5 is a dictionary, so both steps fail and the
    // answer is null.
    EXPECT_TRUE(defaults->dictionaryForKey("ratio").isNull());
    EXPECT_TRUE(defaults->objectForKey("absent").isNull());

    // Numbers read across integer, real and boolean.
    defaults->setObjectForKey(2.75, "real");
    // 2.75 is cut to 2, and as a boolean it is true because it is not zero.
    EXPECT_EQ(defaults->integerForKey("real"), 2);
    EXPECT_TRUE(defaults->boolForKey("real"));
    // The array that doubleForKey passed over is returned as soon as the asked type fits.
    EXPECT_EQ(defaults->arrayForKey("ratio"), Value::array({Value(1)}));
}

TEST_F(UserDefaultsTests, ValuesSurviveARestartAndNullRemoves) {
    auto defaults = UserDefaults::forDomain(kDomain);
    defaults->setObjectForKey(true, "SetupDone");
    defaults->setObjectForKey(Value{{"nested", Value::array({Value("a")})}}, "bootTransitionContext");
    defaults->setObjectForKey("gone", "removed");
    // Storing null removes the key, as removeObjectForKey does.
    defaults->setObjectForKey(nullptr, "removed");

    auto restarted = afterRestart();
    // The old object is still held here, so the two addresses can differ only if a second object
    // was made.
    EXPECT_NE(restarted, defaults);
    EXPECT_TRUE(restarted->boolForKey("SetupDone"));
    EXPECT_EQ(restarted->dictionaryForKey("bootTransitionContext"),
              (Value{{"nested", Value::array({Value("a")})}}));
    EXPECT_TRUE(restarted->objectForKey("removed").isNull());

    restarted->removeObjectForKey("SetupDone");
    // A further restart shows that the removal reached the file and not just the memory.
    EXPECT_FALSE(afterRestart()->boolForKey("SetupDone"));
    EXPECT_TRUE(preferenceErrors().empty());
}

TEST_F(UserDefaultsTests, HostsAndDomainsKeepSeparateValues) {
    UserDefaults::forDomain(kDomain)->setObjectForKey("any", "key");
    UserDefaults::forDomain(kDomain, UserDefaults::Host::Current)->setObjectForKey("this", "key");
    UserDefaults::anyApplication()->setObjectForKey(Value::array({Value("en")}), "OrvaneLanguages");
    SingletonRegistry::resetAll();
    // Each value is read after the reset, so the separation also holds between the files and not
    // just between objects.
    EXPECT_EQ(UserDefaults::forDomain(kDomain)->stringForKey("key"), "any");
    EXPECT_EQ(UserDefaults::forDomain(kDomain, UserDefaults::Host::Current)->stringForKey("key"), "this");
    // kGlobalDomain leads to the same values as anyApplication, under its name instead of through
    // the shortcut.
    EXPECT_EQ(UserDefaults::forDomain(UserDefaults::kGlobalDomain)->arrayForKey("OrvaneLanguages"),
              Value::array({Value("en")}));
    EXPECT_TRUE(UserDefaults::anyApplication()->objectForKey("key").isNull());
}

TEST_F(UserDefaultsTests, StoredFileIsABinaryPropertyList) {
    UserDefaults::forDomain(kDomain)->setObjectForKey(5, "count");
    // Reads the file without going through UserDefaults, to check the format and content on disk.
    auto read = PropertyList::readFile(domainPath(), StoredFileKind::Other);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.format, PropertyList::Format::Binary);
    EXPECT_EQ(read.value, (Value{{"count", 5}}));
}

// Each write renames a new file into place, so the file's inode tells whether it was written.
TEST_F(UserDefaultsTests, StoringTheValueAKeyAlreadyHoldsWritesNothing) {
    auto defaults = UserDefaults::forDomain(kDomain);
    // Gives 0 when there is no file, which the first assertion on it rules out. The old file still
    // exists while its replacement is made, so the two cannot share an inode. A freed number may
    // come back later, so compare only with the file directly before.
    const auto inode = [] {
        struct stat status {};
        return ::stat(domainPath().c_str(), &status) == 0 ? status.st_ino : ino_t{0};
    };
    const Value recents = Value::array({Value::array({Value("App"), Value("com.orvane.mobilenotes")})});
    ASSERT_TRUE(defaults->setObjectForKey(recents, "recentDisplayItems"));
    const auto written = inode();
    ASSERT_NE(written, ino_t{0});

    // An equal array built afresh: the check for a change compares contents, not shared storage.
    EXPECT_TRUE(defaults->setObjectForKey(
        Value::array({Value::array({Value("App"), Value("com.orvane.mobilenotes")})}), "recentDisplayItems"));
    EXPECT_EQ(inode(), written);

    // A value of another type is a change, even where it reads the same.
    ASSERT_TRUE(defaults->setObjectForKey(1, "count"));
    const auto withCount = inode();
    EXPECT_NE(withCount, written);
    // Integer 1 and boolean true both read as 1 and as true, but they are different Values, so
    // this must be written or the type would be lost at the restart.
    EXPECT_TRUE(defaults->setObjectForKey(true, "count"));
    EXPECT_NE(inode(), withCount);
    EXPECT_EQ(afterRestart()->objectForKey("count"), Value(true));
}

TEST_F(UserDefaultsTests, ACorruptFileIsLoggedKeptAsideAndTheDomainStartsFromItsDefaults) {
    // The text opens with the signature of a binary property list, so looking at the header alone
    // would not reveal the damage.
    const std::string garbage = "bplist00 not really";
    // The file has to be there before the domain is opened, so that the first load meets it.
    ASSERT_FALSE(FileManager::writeAtomically(domainPath(), garbage));
    auto defaults = UserDefaults::forDomain(kDomain);
    defaults->registerDefaults(Value{{"flag", true}});
    EXPECT_TRUE(defaults->boolForKey("flag"));
    EXPECT_TRUE(defaults->objectForKey("other").isNull());

    auto errors = preferenceErrors();
    // One error for two reads: the file is not loaded and reported again for each key.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("is corrupt"), std::string::npos) << errors[0].message;
    // The damaged bytes are kept unchanged under a numbered name, so they can still be examined.
    auto aside = FileManager::readFile(domainPath() + ".corrupt-1", StoredFileKind::Other);
    ASSERT_TRUE(aside);
    EXPECT_EQ(std::string(aside->begin(), aside->end()), garbage);

    // The next change writes a sound file again.
    defaults->setObjectForKey(false, "flag");
    EXPECT_FALSE(afterRestart()->boolForKey("flag"));
}

TEST_F(UserDefaultsTests, AFileThatIsNotADictionaryIsCorruptToo) {
    ASSERT_FALSE(
        PropertyList::writeFile(Value::array({Value(1)}), domainPath(), PropertyList::Format::Binary));
    // The file parses well; it is the array at its root that makes it unusable. The key "0" must
    // not reach the array's first element.
    EXPECT_TRUE(UserDefaults::forDomain(kDomain)->objectForKey("0").isNull());
    EXPECT_EQ(preferenceErrors().size(), 1u);
    EXPECT_TRUE(FileManager::fileExists(domainPath() + ".corrupt-1"));
}

TEST_F(UserDefaultsTests, AValueAPropertyListCannotHoldIsRefusedAndNothingIsLost) {
    auto defaults = UserDefaults::forDomain(kDomain);
    defaults->setObjectForKey("kept", "key");
    // False means the value was refused: a plain Object has no property list form.
    EXPECT_FALSE(defaults->setObjectForKey(Value(std::make_shared<Object>()), "object"));
    // The object sits inside an array here, so the check has to look into containers. The key
    // already has a value, which must stay as it was.
    EXPECT_FALSE(defaults->setObjectForKey(Value::array({Value(std::make_shared<Object>())}), "key"));
    EXPECT_EQ(preferenceErrors().size(), 2u);
    EXPECT_TRUE(defaults->objectForKey("object").isNull());
    EXPECT_EQ(defaults->stringForKey("key"), "kept");
    // The refused values did not spoil the file either.
    EXPECT_EQ(afterRestart()->stringForKey("key"), "kept");
}

TEST_F(UserDefaultsTests, AFailedWriteStaysInMemoryAndSynchronizeRetriesIt) {
    // A file where the preferences folder belongs makes every write fail.
    ASSERT_FALSE(
        FileManager::writeAtomically(FileManager::preferencesDirectory(), std::string("in the way")));
    auto defaults = UserDefaults::forDomain(kDomain);
    // True means the value was accepted, even though it did not reach the disk. The failure shows
    // up in the log and in what synchronize returns.
    EXPECT_TRUE(defaults->setObjectForKey(1, "count"));
    EXPECT_EQ(defaults->integerForKey("count"), 1);
    EXPECT_EQ(preferenceErrors().size(), 1u);
    EXPECT_FALSE(defaults->synchronize());

    ASSERT_FALSE(FileManager::removeItem(FileManager::preferencesDirectory()));
    // Nothing was set since the failed write, so the domain must remember that it still has
    // something to store. With the obstacle gone, the write succeeds and the folder is there
    // again.
    EXPECT_TRUE(defaults->synchronize());
    EXPECT_EQ(afterRestart()->integerForKey("count"), 1);
}

TEST_F(UserDefaultsTests, ObserversRunOnTheirQueueOnceForChangesQueuedTogether) {
    auto defaults = UserDefaults::forDomain(kDomain);
    auto queue = std::make_shared<RecordingExecutor>();
    int runs = 0;
    std::int64_t seen = -1;
    // The callback receives no key or value, so it reads the domain itself and sees the state at
    // the time it runs.
    auto observation = defaults->observeKeys({"disableHomeButton", "count"}, queue, [&] {
        ++runs;
        seen = defaults->integerForKey("count");
    });
    defaults->setObjectForKey(1, "count");
    defaults->setObjectForKey(2, "count");
    defaults->setObjectForKey(true, "disableHomeButton");
    EXPECT_EQ(runs, 0);
    // Three changes to two observed keys share one pending run, because the run already queued
    // will see the later ones too. That is why the value seen is 2 and never 1.
    EXPECT_EQ(queue->pendingCount(), 1u);
    queue->runAll();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, 2);

    // Unobserved keys and unchanged values do not run it.
    defaults->setObjectForKey(3, "unobserved");
    // The key already holds 2, and the key on the next line does not exist, so neither call
    // changes what a read returns.
    defaults->setObjectForKey(2, "count");
    defaults->removeObjectForKey("absent");
    EXPECT_EQ(queue->pendingCount(), 0u);

    // Removal, and a registered default that changes what a key reads, do.
    defaults->removeObjectForKey("count");
    queue->runAll();
    EXPECT_EQ(runs, 2);
    // Nothing is stored under "count" now, so it reads 0; the registered 9 changes that reading
    // and counts as a change.
    defaults->registerDefaults(Value{{"count", 9}});
    queue->runAll();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(seen, 9);

    // After invalidate, not even a run already queued happens.
    defaults->setObjectForKey(4, "count");
    // The change to 4 has queued a run already, so validity must be tested when the run starts,
    // not only when it is queued. The count of runs stays at 3.
    observation->invalidate();
    EXPECT_FALSE(observation->isValid());
    queue->runAll();
    defaults->setObjectForKey(5, "count");
    EXPECT_EQ(queue->pendingCount(), 0u);
    EXPECT_EQ(runs, 3);
}

TEST_F(UserDefaultsTests, ReloadFromDiskPicksUpAnotherProcesssChanges) {
    auto defaults = UserDefaults::forDomain(kDomain);
    defaults->setObjectForKey(false, "kBadgedForSoftwareUpdateKey");
    defaults->setObjectForKey("same", "untouched");
    auto queue = std::make_shared<RecordingExecutor>();
    int badgeRuns = 0;
    int untouchedRuns = 0;
    // The returned observation is dropped at once, yet the callback still runs below: observing
    // does not end when the caller lets go of it.
    defaults->observeKeys({"kBadgedForSoftwareUpdateKey"}, queue, [&] { ++badgeRuns; });
    defaults->observeKeys({"untouched"}, queue, [&] { ++untouchedRuns; });

    // Written behind the domain's back. Its memory keeps the old value until it is told to reload,
    // as the next check shows.
    ASSERT_FALSE(PropertyList::writeFile(Value{{"kBadgedForSoftwareUpdateKey", true}, {"untouched", "same"}},
                                         domainPath(), PropertyList::Format::Binary));
    EXPECT_FALSE(defaults->boolForKey("kBadgedForSoftwareUpdateKey"));
    defaults->reloadFromDisk();
    queue->runAll();
    EXPECT_TRUE(defaults->boolForKey("kBadgedForSoftwareUpdateKey"));
    // The reload compares old and new values key by key, so the observer of "untouched", whose
    // value is the same in the new file, is left alone.
    EXPECT_EQ(badgeRuns, 1);
    EXPECT_EQ(untouchedRuns, 0);
}

// The notice names the domain another process changed: only that one reads its file again.
TEST_F(UserDefaultsTests, TheChangeNoticeMakesTheDomainItNamesReadItsFileAgain) {
    auto defaults = UserDefaults::forDomain(kDomain);
    auto other = UserDefaults::forDomain("com.orvane.other");
    // Both domains are open before their files are written, and both files change, so a domain
    // that reads its file again would show it.
    ASSERT_FALSE(PropertyList::writeFile(Value{{"ringtone", "chime"}}, domainPath(), PropertyList::Format::Binary));
    ASSERT_FALSE(PropertyList::writeFile(Value{{"ringtone", "bell"}},
                                         FileManager::join(FileManager::preferencesDirectory(), "com.orvane.other.plist"),
                                         PropertyList::Format::Binary));

    // The domain is identified by the object posted with the notice. The reload is done by the
    // time post returns, since the value is read on the next line.
    NotificationCenter::defaultCenter()->post(UserDefaults::kDidChangeNotification, defaults);
    EXPECT_EQ(defaults->stringForKey("ringtone"), "chime");
    EXPECT_EQ(other->stringForKey("ringtone"), std::nullopt);
}

TEST_F(UserDefaultsTests, ReloadingACorruptFileKeepsTheValuesInMemoryAndWritesThemBack) {
    auto defaults = UserDefaults::forDomain(kDomain);
    defaults->setObjectForKey("precious", "key");
    // The damage comes after the domain has loaded, unlike in the earlier corruption tests, so
    // there are values in memory to fall back on.
    ASSERT_FALSE(FileManager::writeAtomically(domainPath(), std::string("garbage")));
    defaults->reloadFromDisk();
    EXPECT_EQ(defaults->stringForKey("key"), "precious");
    EXPECT_EQ(preferenceErrors().size(), 1u);
    EXPECT_TRUE(FileManager::fileExists(domainPath() + ".corrupt-1"));
    // No value was set after the reload, so the file this restart reads must have been written by
    // the reload itself.
    EXPECT_EQ(afterRestart()->stringForKey("key"), "precious");
}

TEST_F(UserDefaultsTests, DomainNamesMustBeUsableFileNames) {
    // A domain name becomes part of a file name, so it may not be empty, name a folder or contain
    // a slash. The last entry carries its length of 3, because as a plain C string it would end at
    // the null character and look like "a".
    for (std::string_view bad :
         std::initializer_list<std::string_view>{"", ".", "..", "com/orvane", {"a\0b", 3}}) {
        EXPECT_FALSE(UserDefaults::isValidDomainName(bad)) << bad;
        EXPECT_THROW(UserDefaults::forDomain(bad), InternalInconsistencyException);
    }
    // These characters are fine; it is the length of 200 that is refused.
    EXPECT_FALSE(UserDefaults::isValidDomainName(std::string(200, 'a')));
    // A leading dot is allowed: "." and ".." are refused as whole names.
    EXPECT_TRUE(UserDefaults::isValidDomainName(".GlobalPreferences"));
    EXPECT_TRUE(UserDefaults::isValidDomainName("com.orvane.preferences.sounds"));
}
