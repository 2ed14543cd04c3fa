/*
 * Checks how the wallpaper manager shows, stores and reads back wallpapers, with a simulated phone
 * and a store folder on disk. The usual path is to construct a manager, run its migration, change
 * something, then construct a second manager, whose answers have come through the store. A manager
 * has configurations to show as soon as it is constructed; the migration is the step that writes
 * the defaults or moves an unreadable store aside. Order therefore matters: tests migrate first
 * unless they are about a manager that has not migrated yet.
 */
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrinefoundation/KSFWallpaperConfigurationStore.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the reported locations in order of arrival, so a test can check both how often the manager
// told its delegate and what it said last.
struct Delegate : KSFWallpaperConfigurationManagerDelegate {
    std::vector<KSFWallpaperLocations> changes;
    void wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(
        KSFWallpaperConfigurationManager&, KSFWallpaperLocations locations) override {
        changes.push_back(locations);
    }
};

// Width and height are in pixels, not points: the scale of 2 is attached to a buffer of exactly
// that size. A 30 by 60 picture is read back with a pixelHeight of 60 and a scale of 2.
std::shared_ptr<TKImage> pictureOfSize(int width, int height) {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<TKPixelBuffer>(width, height), 2,
                                                                  TKImageOrientation::Up, TKImageAlphaInfo::None);
}

// A null configuration becomes "(none)", so a comparison fails with readable text instead of
// dereferencing null.
std::string nameOf(const std::shared_ptr<const KSFWallpaperConfiguration>& configuration) {
    return configuration ? configuration->wallpaperOptions().name : "(none)";
}

// Fails the test when a migration that should succeed calls its handler.
void migrateExpectingSuccess(KSFWallpaperConfigurationManager& manager) {
    manager.performMigrationWithFailureHandler([] { ADD_FAILURE() << "the migration failed"; });
}

class KSFWallpaperConfigurationManagerTests : public ::testing::Test {
protected:
    // Loading reports an error as a value, so nullopt means success. The fatal assertion keeps the
    // test body from running without the device whose pictures serve as defaults.
    void SetUp() override { ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt); }

    // Stored pictures have a number before the extension, as in LockScreen-1.png, so callers pass
    // the stored name and not the one wallpaperOptions reports.
    static std::string storeFile(const std::string& name) {
        return FileManager::join(KSFWallpaperConfigurationStore::folderPath(), name);
    }
};

TEST_F(KSFWallpaperConfigurationManagerTests, TheFirstStartStoresTheDevicesDefaults) {
    KSFWallpaperConfigurationManager first;
    EXPECT_EQ(nameOf(first.lockScreenWallpaperConfiguration()), "LockScreen.png");
    EXPECT_EQ(nameOf(first.homeScreenWallpaperConfiguration()), "HomeScreen.png");
    EXPECT_FALSE(FileManager::fileExists(KSFWallpaperConfigurationStore::propertyListPath()))
        << "only the migration writes";
    // Registered before the migration, so that a post made by the migration would be seen.
    const int posts = SystemNotificationCenter::sharedInstance()->registerCheck(
        std::string(KSFWallpaperExternalChangeNotification));
    // The result is dropped on purpose: this call uses up whatever is pending for the new
    // registration, and the later check then answers only for what the migration posts.
    SystemNotificationCenter::sharedInstance()->check(posts);

    migrateExpectingSuccess(first);

    EXPECT_FALSE(SystemNotificationCenter::sharedInstance()->check(posts)) << "nothing shown changed";
    // The device's pictures are stored as they are.
    EXPECT_EQ(FileManager::readFile(storeFile("LockScreen-1.png"), StoredFileKind::Other),
              FileManager::readFile(FileManager::join(SimulatedDevice::sharedInstance()->resourceFolder(),
                                                      "Wallpapers/LockScreen.png"),
                                    StoredFileKind::Other));
    // With a store now in place, this manager takes the stored path. The names must still be the
    // device's own, although the files on disk are numbered.
    KSFWallpaperConfigurationManager next;
    EXPECT_EQ(nameOf(next.lockScreenWallpaperConfiguration()), "LockScreen.png");
    EXPECT_EQ(nameOf(next.homeScreenWallpaperConfiguration()), "HomeScreen.png");
    EXPECT_EQ(next.homeScreenWallpaperConfiguration()->wallpaperImage()->pixelWidth(), 750);
    // Migrating over a store that is already good must succeed as well, since this happens at
    // every start after the first.
    migrateExpectingSuccess(next);
}

TEST_F(KSFWallpaperConfigurationManagerTests, WhatIsSetIsReadBackByTheNextManager) {
    KSFWallpaperConfigurationManager first;
    migrateExpectingSuccess(first);
    // Each field is given a distinctive value, so that one lost or swapped on the way through the
    // property list shows up below.
    KSFWallpaperOptions options;
    options.name = "Dunes";
    options.parallaxFactor = 0.5;
    options.supportsCropping = false;
    options.cropRect = Rect{{1, 2}, {30, 40}};
    first.setWallpaperImageWallpaperOptionsForVariants(pictureOfSize(30, 60), options, KSFWallpaperLocationBoth);
    {
        KSFWallpaperConfigurationManager next;
        const auto lock = next.lockScreenWallpaperConfiguration();
        ASSERT_TRUE(lock);
        // Comparing the shared pointers checks identity: both locations hold the same object, not
        // two equal copies.
        EXPECT_EQ(lock, next.homeScreenWallpaperConfiguration()) << "one configuration for both, as set";
        EXPECT_TRUE(next.variantsShareWallpaperConfigurationForTypes(6));
        EXPECT_EQ(lock->wallpaperOptions().name, "Dunes");
        EXPECT_EQ(lock->wallpaperOptions().parallaxFactor, 0.5);
        EXPECT_FALSE(lock->wallpaperOptions().supportsCropping);
        EXPECT_EQ(lock->wallpaperOptions().cropRect, (Rect{{1, 2}, {30, 40}}));
        EXPECT_EQ(lock->wallpaperImage()->pixelHeight(), 60);
        EXPECT_EQ(lock->wallpaperImage()->scale(), 2);
    }
    // Only the home screen is set here, so the shared configuration has to split: the lock screen
    // keeps Dunes while the home screen becomes procedural.
    first.setProceduralWallpaperIdentifierOptionsForVariants(std::string("com.example.waves"),
                                                             Value{{"speed", 2}}, KSFWallpaperLocationHomeScreen);
    KSFWallpaperConfigurationManager next;
    EXPECT_EQ(nameOf(next.lockScreenWallpaperConfiguration()), "Dunes");
    const auto home = next.homeScreenWallpaperConfiguration();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->wallpaperType(), KSFWallpaperTypeProcedural);
    EXPECT_EQ(home->proceduralWallpaper(), "com.example.waves");
    EXPECT_EQ(home->proceduralWallpaperOptions(), (Value{{"speed", 2}}));
    // Only the pictures the stored form names are kept.
    std::vector<std::string> files;
    for (const auto& entry : FileManager::contentsOfDirectory(KSFWallpaperConfigurationStore::folderPath())) {
        files.push_back(entry.name);
    }
    // The migration's pictures, numbered 1, are gone. The Dunes picture remains as
    // LockScreen-2.png because the lock screen still uses it, and the procedural home screen needs
    // no picture. The vectors are compared element by element, so the listing order counts too.
    EXPECT_EQ(files, (std::vector<std::string>{"LockScreen-2.png", "Wallpaper.plist"}));
}

TEST_F(KSFWallpaperConfigurationManagerTests, EachPictureIsDecodedOnceAndAgainOnlyWhenItsFileChanges) {
    KSFWallpaperConfigurationManager first;
    migrateExpectingSuccess(first);
    // The images are held for the whole test, so the later pointer comparisons are against live
    // objects whose addresses cannot be reused.
    const auto lock = first.lockScreenWallpaperConfiguration()->wallpaperImage();
    const auto home = first.homeScreenWallpaperConfiguration()->wallpaperImage();

    // The stored copies of the device's pictures are the images already decoded.
    KSFWallpaperConfigurationManager next;
    // Equal pointers show that no second decoding took place; a fresh decoding of the same file
    // would be another object.
    EXPECT_EQ(next.lockScreenWallpaperConfiguration()->wallpaperImage(), lock);
    EXPECT_EQ(next.homeScreenWallpaperConfiguration()->wallpaperImage(), home);

    const auto other = pictureOfSize(12, 24)->pngData();
    ASSERT_TRUE(other);
    // The new picture goes under the same name, so an image remembered by name alone would come
    // back stale. The width of 12 below shows that the new contents were read.
    ASSERT_EQ(FileManager::writeAtomically(storeFile("LockScreen-1.png"), *other), std::nullopt);
    KSFWallpaperConfigurationManager changed;
    const auto changedLock = changed.lockScreenWallpaperConfiguration()->wallpaperImage();
    ASSERT_TRUE(changedLock);
    EXPECT_NE(changedLock, lock);
    EXPECT_EQ(changedLock->pixelWidth(), 12);
    // Replacing one file must not make the other picture be decoded again.
    EXPECT_EQ(changed.homeScreenWallpaperConfiguration()->wallpaperImage(), home);
}

TEST_F(KSFWallpaperConfigurationManagerTests, AStoredFormThatCannotBeReadIsKeptAsideAndTheHandlerCalled) {
    const std::string plist = KSFWallpaperConfigurationStore::propertyListPath();
    // Sets one key of the stored form, or of its lock-screen configuration.
    const auto rewrite = [&](bool inLockScreen, const std::string& key, Value value) {
        // Captures by copy because the returned function runs later, from the loop, when the
        // parameters of rewrite no longer exist.
        return [=] {
            Value root = PropertyList::readFile(plist, StoredFileKind::Other).value;
            if (inLockScreen) {
                Value lock = root["LockScreen"];
                lock.set(key, value);
                root.set("LockScreen", lock);
            } else {
                root.set(key, value);
            }
            PropertyList::writeFile(root, plist, PropertyList::Format::XML);
        };
    };
    // Each case spoils a good store.
    const std::vector<std::pair<std::string, std::function<void()>>> spoilers = {
        {"not a property list", [&] { FileManager::writeAtomically(plist, std::string("wallpaper?")); }},
        {"a newer version", rewrite(false, "Version", Value(2))},
        {"a type of the wrong kind", rewrite(true, "Type", Value("still"))},
        {"a scale out of range", rewrite(true, "Scale", Value(0.0))},
        {"options of the wrong kind", rewrite(true, "Options", Value{{"ParallaxFactor", Value("deep")}})},
        {"a picture outside the folder", rewrite(true, "Image", Value("../../Preferences/x.png"))},
        {"a missing picture", [&] { FileManager::removeItem(storeFile("HomeScreen-1.png")); }},
        {"a damaged picture", [&] { FileManager::writeAtomically(storeFile("HomeScreen-1.png"), std::string("png")); }},
    };
    int aside = 0;
    for (const auto& [problem, spoil] : spoilers) {
        SCOPED_TRACE(problem);
        {
            // Rebuilds a good store for every case. The previous round left no property list
            // behind, so this migration stores the defaults again, with the names numbered 1 that
            // the picture cases rely on.
            KSFWallpaperConfigurationManager good;
            migrateExpectingSuccess(good);
        }
        spoil();
        // Read after the damage and before the next manager exists, to have the exact bytes that
        // must turn up in the folder set aside.
        const auto spoiled = FileManager::readFile(plist, StoredFileKind::Other);
        // Cleared in each round, so that a failure logged by an earlier case cannot satisfy the
        // check below.
        TestEnvironment::logs().clear();

        KSFWallpaperConfigurationManager manager;
        EXPECT_EQ(nameOf(manager.homeScreenWallpaperConfiguration()), "HomeScreen.png") << "the defaults show";
        int failures = 0;
        manager.performMigrationWithFailureHandler([&] { ++failures; });

        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Wallpaper migration failed").empty());
        // Each failure gets a folder of its own. The counter goes up once per case, so the eight
        // cases expect .corrupt-1 to .corrupt-8, and an earlier copy is never replaced.
        const std::string kept = KSFWallpaperConfigurationStore::folderPath() + ".corrupt-" + std::to_string(++aside);
        EXPECT_EQ(FileManager::readFile(FileManager::join(kept, "Wallpaper.plist"), StoredFileKind::Other),
                  spoiled)
            << "nothing is lost";
        EXPECT_FALSE(FileManager::fileExists(plist)) << "the handler decides what is stored";
    }

    // Storing a wallpaper before the migration ran never writes over what could not be read.
    FileManager::writeAtomically(plist, std::string("torn"));
    KSFWallpaperConfigurationManager unmigrated;
    // No migration has run on this manager, so the setter itself has to move the torn store aside
    // before it writes. That makes the ninth folder, .corrupt-9.
    unmigrated.setWallpaperImageWallpaperOptionsForVariants(pictureOfSize(10, 20), {}, KSFWallpaperLocationLockScreen);
    const std::string kept = KSFWallpaperConfigurationStore::folderPath() + ".corrupt-" + std::to_string(++aside);
    EXPECT_EQ(FileManager::readFile(FileManager::join(kept, "Wallpaper.plist"), StoredFileKind::Other),
              std::optional(std::vector<std::uint8_t>{'t', 'o', 'r', 'n'}));
    // The new wallpaper was stored in spite of the torn form: a fresh manager reads back the
    // picture 10 pixels wide.
    EXPECT_EQ(KSFWallpaperConfigurationManager().lockScreenWallpaperConfiguration()->wallpaperImage()->pixelWidth(),
              10);
}

TEST_F(KSFWallpaperConfigurationManagerTests, RestoringTheDefaultsTellsOnlyWhenAsked) {
    auto manager = std::make_shared<KSFWallpaperConfigurationManager>();
    migrateExpectingSuccess(*manager);
    const auto delegate = std::make_shared<Delegate>();
    manager->setDelegate(delegate);
    const auto center = SystemNotificationCenter::sharedInstance();
    const int posts = center->registerCheck(std::string(KSFWallpaperExternalChangeNotification));
    // Clears what is pending from the registration, so the checks that follow see only posts made
    // by the calls under test.
    center->check(posts);
    manager->setWallpaperImageWallpaperOptionsForVariants(pictureOfSize(10, 20), {}, KSFWallpaperLocationHomeScreen);
    EXPECT_EQ(delegate->changes, std::vector<KSFWallpaperLocations>{KSFWallpaperLocationHomeScreen});
    EXPECT_FALSE(center->check(posts)) << "the delegate that shows the change posts it";

    manager->restoreDefaultWallpaperForAllVariantsAndNotify(false);
    // Still the single change from the setter above: with false the defaults are restored and
    // stored, but the delegate hears nothing.
    EXPECT_EQ(delegate->changes.size(), 1u);
    EXPECT_FALSE(center->check(posts));
    EXPECT_EQ(nameOf(manager->homeScreenWallpaperConfiguration()), "HomeScreen.png");
    EXPECT_EQ(nameOf(KSFWallpaperConfigurationManager().homeScreenWallpaperConfiguration()), "HomeScreen.png")
        << "the defaults are stored";

    manager->restoreDefaultWallpaperForAllVariantsAndNotify(true);
    // Both locations are reported in one value, although only the home screen had been changed
    // before.
    EXPECT_EQ(delegate->changes.back(), KSFWallpaperLocationBoth);
    EXPECT_FALSE(center->check(posts));
}

TEST_F(KSFWallpaperConfigurationManagerTests, TheOlderFormsPicturesAreTakenIn) {
    const std::string older = FileManager::join(FileManager::join(FileManager::libraryDirectory(), "Kestrine"),
                                                "LockBackground.jpg");
    // Written before the manager is constructed and without any store present, so the migration
    // has this older picture to take in.
    ASSERT_EQ(FileManager::writeAtomically(older, *pictureOfSize(16, 32)->jpegData(0.9)), std::nullopt);
    KSFWallpaperConfigurationManager manager;
    migrateExpectingSuccess(manager);
    EXPECT_EQ(nameOf(manager.lockScreenWallpaperConfiguration()), "LockBackground.jpg");
    EXPECT_EQ(nameOf(manager.homeScreenWallpaperConfiguration()), "HomeScreen.png") << "no older home picture";
    KSFWallpaperConfigurationManager next;
    EXPECT_EQ(nameOf(next.lockScreenWallpaperConfiguration()), "LockBackground.jpg");
    EXPECT_EQ(next.lockScreenWallpaperConfiguration()->wallpaperImage()->pixelWidth(), 16);
    // The stored copy keeps the jpg extension of its source, where the device's own pictures are
    // stored as png.
    EXPECT_TRUE(FileManager::fileExists(storeFile("LockScreen-1.jpg")));
    EXPECT_TRUE(FileManager::fileExists(older)) << "the older form is left as it was";

    // An older picture that cannot be decoded is a failure.
    FileManager::removeItem(KSFWallpaperConfigurationStore::folderPath());
    // With the store folder removed above, the next manager has to turn to the older form again
    // instead of reading the good copy.
    FileManager::writeAtomically(older, std::string("not a picture"));
    KSFWallpaperConfigurationManager damaged;
    int failures = 0;
    damaged.performMigrationWithFailureHandler([&] { ++failures; });
    EXPECT_EQ(failures, 1);
}

} // namespace
