/*
 * Runs the shell's migration step on a simulated device and checks what it leaves behind. A test
 * first lays out a state in the home folder and the boot defaults, then calls bootOnBuild, which
 * sets the device's build and runs the migration. The migration weighs the device's build and the
 * identifier file against what the boot defaults recorded, and a mismatch in either one starts its
 * work. Results are read back from files, defaults, snapshot counters, image caches and the log,
 * so a test that judges a second boot by its records clears the log before it.
 */
#include "base/KSShellServices.h"
#include "core/KSMainMigration.h"

#include "applications/KSApplicationController.h"
#include "applications/KSApplicationControllerTestApi.h"
#include "base/KSDefaults.h"
#include "harness/TestEnvironment.h"

#include "kestrinefoundation/KSFMappedImageCache.h"
#include "simulator/SimulatedDevice.h"
#include "vistage/VGApplicationSnapshotManifest.h"

#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

#include "foundation/FileManager.h"
#include "foundation/UUID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The build used when a test names none. The first-boot log message and the rows of the snapshot
// table spell the same text out, so a change here has to be made there too.
constexpr const char* kCurrentBuild = "17A123";

std::string readText(const std::string& path) {
    // A file that cannot be read gives an empty string, the same as an empty file. Checks that
    // need the file to exist therefore compare with known text or parse the result as a UUID.
    std::optional<FileManager::Bytes> bytes = FileManager::readFile(path, StoredFileKind::Other);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void writeText(const std::string& path, const std::string& text) {
    // A true result means the write failed. Tests pass paths such as KestrineIconCache/contents
    // without creating the folder first, so they rely on the write to make missing parents. A
    // failed assertion here returns from this helper alone, and the calling test runs on.
    ASSERT_FALSE(FileManager::writeAtomically(path, text));
}

std::string shellFolder() {
    return FileManager::join(FileManager::libraryDirectory(), "Kestrine");
}

// Names come back in the order the directory listing gives them, and nothing is sorted here. Tests
// compare the result with ordered lists in which capitals precede small letters, such as IconCache
// before com.example.weatherly.
std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(folder)) {
        names.push_back(entry.name);
    }
    return names;
}

class KSMainMigrationTest : public ::testing::Test {
protected:
    // One start of the shell's entry on a device of that build.
    static void bootOnBuild(const std::string& build = kCurrentBuild) {
        // The profile is built anew, so apart from the build it holds default values. It is set
        // before the migration runs because the migration compares and records the device's
        // current build. Calling this twice in one test stands for two boots over the same home
        // folder.
        DeviceProfile profile;
        profile.buildVersion = build;
        SimulatedDevice::sharedInstance()->setProfile(profile);
        performKestrineMigrationIfNeeded();
    }

    static std::shared_ptr<KSBootDefaults> bootDefaults() {
        return KSShellServices::current().base().localDefaults()->bootDefaults();
    }

    // The state a shell leaves after it last ran on `build` with the file in place.
    static void recordPreviousBoot(const std::string& build) {
        // The defaults and the file get the same identifier, so the identifiers agree and a later
        // migration can come only from a different build or from what the test then does to the
        // file. Later checks compare against this literal to tell whether the identifier was kept.
        bootDefaults()->setLastSystemBuildVersion(build);
        bootDefaults()->setLastRestoreIdentifier("D0C2B6A4-1111-4222-8333-944455556666");
        writeText(KSLastRestoreIdentifierPath(), "D0C2B6A4-1111-4222-8333-944455556666");
    }

    // Judged by the log record alone, so a record from an earlier boot in the same test would
    // count as well.
    static bool migrated() {
        return !TestEnvironment::logs().recordsContaining("migrating because of version mismatch").empty();
    }
};

TEST_F(KSMainMigrationTest, FirstBootWritesAnIdentifierExcludedFromBackupAndRecordsIt) {
    bootOnBuild();

    // The path is put together by hand instead of taken from KSLastRestoreIdentifierPath, which
    // pins the file's name and folder independently of that function.
    const std::string path = FileManager::join(shellFolder(), "KSLastRestoreIdentifier");
    const std::string identifier = readText(path);
    EXPECT_TRUE(UUID::withUUIDString(identifier)) << identifier;
    // The file must hold the bare identifier, since its text is compared whole with the value in
    // the boot defaults.
    EXPECT_EQ(identifier.find('\n'), std::string::npos);
    EXPECT_TRUE(FileManager::isExcludedFromBackup(path));
    EXPECT_EQ(bootDefaults()->lastRestoreIdentifier(), identifier);
    EXPECT_EQ(bootDefaults()->lastSystemBuildVersion(), kCurrentBuild);
    // Both identifiers are still null in this message although the boot ends with one recorded, so
    // the message describes the state before the new identifier is made.
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Debug,
        "migrating because of version mismatch : build '(null)' -> '17A123' : restoreIdentifier "
        "'(null)' -> '(null)'"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Debug, "no lastRestoreIdentifier to read"));
    // Without a previous build there are no defunct caches to look for and no snapshots to clear.
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("defunct image caches").empty());
    EXPECT_EQ(VGApplicationSnapshotManifest::deleteAllSystemSnapshotsCount(), 0u);
    EXPECT_FALSE(KSApplicationControllerTestApi::clearSystemAppSnapshotsWhenLoaded());
    EXPECT_TRUE(
        KSShellServices::current().base().localDefaults()->prototypingDefaults()->prototypeSettingsNeedsMigration());
    // Nothing is left behind in the temporary folder.
    EXPECT_TRUE(entryNames(FileManager::temporaryDirectory()).empty());
}

TEST_F(KSMainMigrationTest, ASecondBootOnTheSameBuildMigratesNothing) {
    bootOnBuild();
    const std::string identifier = readText(KSLastRestoreIdentifierPath());
    // The first boot has logged a migration, which migrated() would otherwise find.
    TestEnvironment::logs().clear();
    // A probe for the purge. A migrating boot removes an entry of this name, so finding it
    // afterwards shows that the purge was skipped. It is written after the first boot because that
    // one migrates and would have removed it.
    writeText(FileManager::join(FileManager::cachesDirectory(), "KestrineIconCache"), "kept");

    bootOnBuild();

    EXPECT_FALSE(migrated());
    EXPECT_EQ(readText(KSLastRestoreIdentifierPath()), identifier);
    EXPECT_EQ(bootDefaults()->lastRestoreIdentifier(), identifier);
    EXPECT_TRUE(
        FileManager::fileExists(FileManager::join(FileManager::cachesDirectory(), "KestrineIconCache")));
}

// Deleting the file while the defaults keep their identifier imitates a restore: the file is
// excluded from backup, so it does not come back with the rest. The build is the same on both
// boots, which leaves the missing file as the one reason to migrate.
TEST_F(KSMainMigrationTest, ARestoredDeviceWithoutTheFileClearsAllSystemSnapshots) {
    bootOnBuild();
    const std::string identifier = readText(KSLastRestoreIdentifierPath());
    ASSERT_FALSE(FileManager::removeItem(KSLastRestoreIdentifierPath()));
    TestEnvironment::logs().clear();

    bootOnBuild();

    EXPECT_TRUE(migrated());
    // The count covers both boots. The first has no previous build and adds nothing, so the single
    // deletion belongs to the second.
    EXPECT_EQ(VGApplicationSnapshotManifest::deleteAllSystemSnapshotsCount(), 1u);
    EXPECT_TRUE(KSApplicationControllerTestApi::clearSystemAppSnapshotsWhenLoaded());
    EXPECT_FALSE(KSApplicationControllerTestApi::clearAllLegacySnapshotsWhenLoaded());
    const std::string fresh = readText(KSLastRestoreIdentifierPath());
    EXPECT_NE(fresh, identifier);
    EXPECT_EQ(bootDefaults()->lastRestoreIdentifier(), fresh);
}

// Here the file exists and holds a valid UUID, but not the one in the defaults. File and defaults
// must agree after the boot, because a lasting difference would start the migration again on the
// following one.
TEST_F(KSMainMigrationTest, AStaleFileOfTheSameNameIsReplacedSoTheNextBootDoesNotMigrateAgain) {
    recordPreviousBoot(kCurrentBuild);
    writeText(KSLastRestoreIdentifierPath(), "0F5E3C1A-AAAA-4BBB-8CCC-DDDDEEEEFFFF");

    bootOnBuild();
    const std::string fresh = readText(KSLastRestoreIdentifierPath());
    EXPECT_TRUE(UUID::withUUIDString(fresh));
    EXPECT_EQ(bootDefaults()->lastRestoreIdentifier(), fresh);
    EXPECT_TRUE(FileManager::isExcludedFromBackup(KSLastRestoreIdentifierPath()));
    TestEnvironment::logs().clear();

    bootOnBuild();
    EXPECT_FALSE(migrated());
}

TEST_F(KSMainMigrationTest, AnIdentifierThatCannotBeWrittenIsNotRecorded) {
    recordPreviousBoot(kCurrentBuild);
    ASSERT_FALSE(FileManager::removeItem(KSLastRestoreIdentifierPath()));
    // A folder in the file's place cannot be read, nor replaced by a file.
    writeText(FileManager::join(KSLastRestoreIdentifierPath(), "occupied"), "x");

    bootOnBuild();

    EXPECT_FALSE(
        TestEnvironment::logs().recordsContaining("could not read lastRestoreIdentifier : error=").empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("to lastRestoreIdentifierPath : error=").empty());
    // The old identifier stays in the defaults because the new one did not reach the disk. The
    // build is recorded all the same, and the failed write must leave no temporary file.
    EXPECT_EQ(bootDefaults()->lastRestoreIdentifier(), "D0C2B6A4-1111-4222-8333-944455556666");
    EXPECT_EQ(bootDefaults()->lastSystemBuildVersion(), kCurrentBuild);
    EXPECT_TRUE(entryNames(FileManager::temporaryDirectory()).empty());
}

// One row of the table below: the state before the boot in the first three fields, the expected
// effects in the last three. fileDeleted stands for a restored device, as in the test above that
// removes the identifier file.
struct SnapshotCase {
    const char* previousBuild;
    const char* currentBuild;
    bool fileDeleted;
    bool clearsSystemSnapshots;
    bool clearsLegacySnapshots;
    bool checksDefunctCaches;
};

class KSMainMigrationSnapshotTest : public KSMainMigrationTest,
                                    public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(KSMainMigrationSnapshotTest, SnapshotsAndCachesFollowThePreviousBuild) {
    const SnapshotCase& c = GetParam();
    recordPreviousBoot(c.previousBuild);
    if (c.fileDeleted) {
        ASSERT_FALSE(FileManager::removeItem(KSLastRestoreIdentifierPath()));
    }

    bootOnBuild(c.currentBuild);

    // This holds for all rows: the first migrates because its file is gone, the others because the
    // two builds differ.
    EXPECT_TRUE(migrated());
    EXPECT_EQ(VGApplicationSnapshotManifest::deleteAllSystemSnapshotsCount(),
              c.clearsSystemSnapshots ? 1u : 0u);
    EXPECT_EQ(KSApplicationControllerTestApi::clearSystemAppSnapshotsWhenLoaded(), c.clearsSystemSnapshots);
    EXPECT_EQ(KSApplicationControllerTestApi::clearAllLegacySnapshotsWhenLoaded(), c.clearsLegacySnapshots);
    // The two messages exclude each other. Either the search for defunct caches runs to its end,
    // or it is skipped because the previous build is too recent.
    EXPECT_EQ(
        TestEnvironment::logs().containsMessage(LogLevel::Debug, "finished purging defunct image caches"),
        c.checksDefunctCaches);
    EXPECT_EQ(
        TestEnvironment::logs().containsMessage(
            LogLevel::Debug, "not checking for defunct image caches because the last build is too recent"),
        !c.checksDefunctCaches);
    EXPECT_EQ(bootDefaults()->lastSystemBuildVersion(), c.currentBuild);
    // An identifier file in place is kept.
    EXPECT_EQ(bootDefaults()->lastRestoreIdentifier() == "D0C2B6A4-1111-4222-8333-944455556666",
              !c.fileDeleted);
}

// The rows sit on both sides of the limits. Legacy snapshots are cleared for 12H143 but not for
// 13A297, and defunct caches are looked for from 14A346 but not from 16G77. 17A123b to 17A123c
// differ in the last letter alone and still count as an update. Coming from 18A10 the shell
// migrates but clears no snapshots, since the previous build is the newer one.
INSTANTIATE_TEST_SUITE_P(
    PreviousBuilds, KSMainMigrationSnapshotTest,
    ::testing::Values(
        SnapshotCase{"17A123", "17A123", true, true, false, false},    // restored on the same build
        SnapshotCase{"16G77", "17A123", false, true, false, false},    // updated
        SnapshotCase{"17A123b", "17A123c", false, true, false, false}, // a later variant of the build
        SnapshotCase{"14A346", "17A123", false, true, false, true},    // from a build with shared caches
        SnapshotCase{"13A297", "17A123", false, true, false, true},    // the first with today's snapshots
        SnapshotCase{"12H143", "17A123", false, true, true, true},     // older still
        SnapshotCase{"18A10", "17A123", false, false, false, false})); // a newer build: a downgrade

// No previous boot is recorded, so this purge does not depend on the previous build, unlike the
// search for shared image caches.
TEST_F(KSMainMigrationTest, PurgesTheStaleCachesAndNothingElse) {
    const std::string caches = FileManager::cachesDirectory();
    const std::vector<std::string> purged = {
        "com.orvane.kestrine-imagecache",
        "com.orvane.kestrine-imagecache.old",
        "KestrineIconCache",
        "com.orvane.Kestrine.notificationCenterLinen.cpbitmap",
        "com.orvane.Kestrine.folderSwitcherLinen@2x",
        "com.orvane.kestrine.paperhall",
    };
    // com.orvane.kestrine is also the beginning of several purged names, so its survival shows
    // that a shared beginning is not enough to be removed.
    const std::vector<std::string> kept = {"com.orvane.kestrine", "IconCache", "com.example.weatherly"};
    for (const std::string& name : purged) {
        // The purged entries are folders with a file inside, so removal has to take the contents
        // along. The plist written below covers a plain file.
        writeText(FileManager::join(FileManager::join(caches, name), "contents"), name);
    }
    writeText(FileManager::join(caches, "KestrineIconCache.plist"), "a file, not a folder");
    for (const std::string& name : kept) {
        writeText(FileManager::join(caches, name), name);
    }

    bootOnBuild();

    EXPECT_EQ(entryNames(caches),
              (std::vector<std::string>{"IconCache", "com.example.weatherly", "com.orvane.kestrine"}));
}

TEST_F(KSMainMigrationTest, RemovesDefunctSharedImageCachesAfterAnUpdateFromAnOldBuild) {
    const std::string caches = FileManager::cachesDirectory();
    // Three entries separate the two conditions: a folder with the sharedimagecache ending is
    // removed, a file with that ending is kept, and so is a folder without it.
    writeText(FileManager::join(FileManager::join(caches, "com.orvane.icons.sharedimagecache"), "0"), "x");
    writeText(FileManager::join(caches, "notafolder.sharedimagecache"), "x");
    writeText(FileManager::join(FileManager::join(caches, "com.example.weatherly"), "0"), "x");
    // 13A297 is old enough for the search to run, as its row in the snapshot table shows.
    recordPreviousBoot("13A297");

    bootOnBuild();

    EXPECT_EQ(entryNames(caches),
              (std::vector<std::string>{"com.example.weatherly", "notafolder.sharedimagecache"}));
    const CaptureLogSink& logs = TestEnvironment::logs();
    EXPECT_TRUE(logs.containsMessage(
        LogLevel::Debug,
        "successfully removed '" + FileManager::join(caches, "com.orvane.icons.sharedimagecache") + "'"));
    EXPECT_TRUE(logs.containsMessage(
        LogLevel::Debug, "skipping directory '" + FileManager::join(caches, "com.example.weatherly") + "'"));
    EXPECT_TRUE(logs.containsMessage(LogLevel::Debug,
                                     "skipping non-directory '" +
                                         FileManager::join(caches, "notafolder.sharedimagecache") + "'"));
    // The process has no system container here.
    EXPECT_FALSE(logs.recordsContaining("failed to find cachesURL of '").empty());
}

TEST_F(KSMainMigrationTest, MovesLegacyWallpapersInAndNeverLosesCurrentOnes) {
    const std::string library = FileManager::libraryDirectory();
    // Legacy files lie directly in the library folder and current ones in the shell's folder.
    // LockBackground.jpg exists in both, and the legacy copy wins. HomeBackground.jpg has no
    // legacy copy, so the current one must stay untouched.
    writeText(FileManager::join(library, "LockBackground.jpg"), "legacy lock");
    writeText(FileManager::join(library, "HomeBackgroundThumbnail.jpg"), "legacy home thumbnail");
    writeText(FileManager::join(shellFolder(), "LockBackground.jpg"), "older lock");
    writeText(FileManager::join(shellFolder(), "HomeBackground.jpg"), "current home");
    writeText(FileManager::join(shellFolder(), "LockBackgroundThumbnail.jpg"), "current lock thumbnail");

    bootOnBuild();

    EXPECT_EQ(readText(FileManager::join(shellFolder(), "LockBackground.jpg")), "legacy lock");
    EXPECT_EQ(readText(FileManager::join(shellFolder(), "HomeBackgroundThumbnail.jpg")),
              "legacy home thumbnail");
    EXPECT_EQ(readText(FileManager::join(shellFolder(), "HomeBackground.jpg")), "current home");
    EXPECT_EQ(readText(FileManager::join(shellFolder(), "LockBackgroundThumbnail.jpg")),
              "current lock thumbnail");
    // The files are moved and not copied, so a later migration cannot bring them in a second time
    // over a newer wallpaper.
    EXPECT_FALSE(FileManager::fileExists(FileManager::join(library, "LockBackground.jpg")));
    EXPECT_FALSE(FileManager::fileExists(FileManager::join(library, "HomeBackgroundThumbnail.jpg")));
}

TEST_F(KSMainMigrationTest, EmptiesTheShellsAndTheWallpaperImageCaches) {
    std::shared_ptr<const TKImage> image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<TKPixelBuffer>(1, 1), 1.0, TKImageOrientation::Up,
        TKImageAlphaInfo::PremultipliedFirst);
    // Both caches are filled before the boot, so the null results afterwards show that the entries
    // were dropped. One pixel is enough, because only the presence of the image counts.
    KSFMappedImageCache::systemAppPersistenteCache()->setImageForKey(image, "icon");
    KSFMappedImageCache::wallpaperCache()->setImageForKey(image, "home");

    bootOnBuild();

    EXPECT_EQ(KSFMappedImageCache::systemAppPersistenteCache()->imageForKey("icon"), nullptr);
    EXPECT_EQ(KSFMappedImageCache::wallpaperCache()->imageForKey("home"), nullptr);
}

} // namespace
