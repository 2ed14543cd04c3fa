/*
 * Runs launch image ingestion against a real bundle directory and checks what ends up in the
 * snapshot manifest. The fixture writes PNG files, builds an application record over them, and
 * lets a refresh turn file names or Info dictionary entries into snapshots of the group "main".
 * Refused input shows up as a log line, so the tests count log records as well as snapshots. Later
 * tests cover when a refresh ingests again, which depends on a stored sequence number, a stored
 * ingestor version and the snapshots still present. The last test calls the ingestor's helpers
 * directly.
 */
#include "KSApplicationRecordTesting.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSLaunchImageIngestor.h"
#include "applications/KSLaunchImageIngestorTestApi.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kBundleIdentifier = "com.example.launcher";

// A PNG of `width` x `height` pixels.
TKImage::Bytes png(int width, int height) {
    // At scale 1 points equal pixels, so png(4, 6) is a file of exactly 4 by 6 pixels, which the
    // size checks below rely on.
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        Size{double(width), double(height)}, 1, TKBitmapColorModel::RGB, true);
    return *context->makeImage()->pngData();
}

// Gives each test a bundle directory plus a valid PNG beside it that must not be reachable through
// the bundle.
class KSLaunchImageIngestionTests : public ::testing::Test {
protected:
    void SetUp() override {
        bundlePath = FileManager::join(FileManager::homeDirectory(), "Bundles/Launcher.app");
        FileManager::createDirectory(bundlePath);
        outside = FileManager::join(FileManager::homeDirectory(), "secret.png");
        // The file is a proper image, so when a link to it is refused, the reason is where it lies
        // and not what it contains.
        FileManager::writeAtomically(outside, png(10, 10));
    }

    void addFile(const std::string& name, int width = 4, int height = 6) {
        FileManager::writeAtomically(FileManager::join(bundlePath, name), png(width, height));
    }
    void addLinkToOutside(const std::string& name) {
        std::filesystem::create_symlink(outside, FileManager::join(bundlePath, name));
    }

    // Each call builds a new record over the same bundle path and identifier. Tests use this to
    // see what outlives a single record.
    std::shared_ptr<KSApplication> application(Value::Dictionary info = {}, int type = 2) {
        ApplicationProfile profile =
            KSApplicationRecordTesting::profile(kBundleIdentifier, type, std::move(info));
        profile.bundlePath = bundlePath;
        std::shared_ptr<KSApplication> record = KSApplicationRecordTesting::record(profile);
        // The scene ID has to match the group ID "main" that the tests query, or the lookups would
        // come back empty.
        record->scenes().setMainSceneID("main");
        return record;
    }

    // The stored launch images by the file name they were saved from.
    static std::map<std::string, std::shared_ptr<VGApplicationSnapshot>> stored(KSApplication& record) {
        std::map<std::string, std::shared_ptr<VGApplicationSnapshot>> byFile;
        for (const auto& snapshot :
             KSApplicationTestApi::snapshotManifest(record)->snapshotsForGroupIDMatchingPredicate("main",
                                                                                                  nullptr)) {
            // Snapshots saved from the same file share a key and the last one wins, so a test that
            // expects several from one file has to read the manifest list itself.
            byFile[FileManager::lastPathComponent(snapshot->imagePath())] = snapshot;
        }
        return byFile;
    }

    static std::size_t logged(const std::string& fragment) {
        // Counts every record captured since the log was last cleared, so a test that refreshes
        // several times must clear it in between.
        return TestEnvironment::logs().recordsContaining(fragment).size();
    }

    std::string bundlePath;
    std::string outside;
};

TEST_F(KSLaunchImageIngestionTests, BundlePNGsBecomeLaunchImagesByTheirModifiers) {
    // Thirteen names go in and seven come out. Most files keep the default 4 by 6 pixels, so a
    // larger reference size must come from the name's modifiers, while the files with explicit
    // dimensions show sizes taken from the pixels.
    addFile("Default-568h@2x.png");
    addFile("Default-667h.png");
    addFile("Default-1024h~slabra.png");
    addFile("Default-Landscape~slabra.png");
    addFile("Default-PortraitUpsideDown.png", 40, 60);
    addFile("Default-LandscapeLeft.png", 60, 40);
    addFile("Default-foo.png");
    addFile("Default-foo 2.png");
    addFile("Default-bar.png");
    addFile("Default.png", 32, 48);
    addFile("Default@2x.png", 64, 96);
    // Does not start with "Default", so it has to be left out of the result.
    addFile("Other.png");
    addLinkToOutside("Default@3x.png");
    std::shared_ptr<KSApplication> record =
        application({{"BundleURLTypes",
                      Value::array({Value{{"BundleURLSchemes", Value::array({"foo"})}}, Value("loose")})}});

    record->snapshots().refreshLaunchImagesInSnapshotManifestIfNeeded();
    std::map<std::string, std::shared_ptr<VGApplicationSnapshot>> images = stored(*record);

    // What one stored snapshot should say. A scheme of nullopt means the image is not tied to a
    // URL scheme.
    struct Expected {
        std::string file;
        double scale;
        Size size;
        std::int64_t orientation;
        std::optional<std::string> scheme;
    };
    const std::vector<Expected> expected{
        {"Default-568h@2x.png", 2, Size{320, 568}, 1, std::nullopt},
        {"Default-Landscape~slabra.png", 1, kBaseSlabraSize, 3, std::nullopt},
        {"Default-PortraitUpsideDown.png", 1, Size{40, 60}, 2, std::nullopt},
        {"Default-LandscapeLeft.png", 1, Size{40, 60}, 4, std::nullopt},
        {"Default-foo.png", 1, Size{4, 6}, 1, "foo"},
        {"Default.png", 1, Size{32, 48}, 1, std::nullopt},
        {"Default@2x.png", 2, Size{32, 48}, 1, std::nullopt},
    };
    // Equal counts, together with every expected name being found below, mean that no refused file
    // slipped in.
    EXPECT_EQ(images.size(), expected.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        // Stops the test here on a missing file, because at() on the next line would throw.
        ASSERT_TRUE(images.contains(e.file));
        const VGApplicationSnapshot& image = *images.at(e.file);
        EXPECT_EQ(image.imageScale(), e.scale);
        EXPECT_EQ(image.referenceSize(), e.size);
        EXPECT_EQ(image.interfaceOrientation(), e.orientation);
        EXPECT_EQ(image.scheme(), e.scheme);
        EXPECT_EQ(image.name(), std::nullopt);
        EXPECT_EQ(image.contentType(), 2);
        EXPECT_TRUE(image.isFullScreen());
    }
    // 667h without a scale and 1024h with ~slabra are refused, although 568h with @2x is accepted:
    // a height modifier has to fit the rest of the name.
    EXPECT_EQ(logged("Invalid size modifiers for Default-667h.png"), 1u);
    EXPECT_EQ(logged("Invalid size modifiers for Default-1024h~slabra.png"), 1u);
    EXPECT_EQ(logged("Invalid scheme ('bar') not declared in plist for Default-bar.png"), 1u);
    EXPECT_EQ(
        logged(
            "Extranenous content (' 2') left over after processing permitted modifiers in Default-foo 2.png"),
        1u);
    // One record for the whole run: the bad entry is not reported again for each file.
    EXPECT_EQ(logged("URL scheme info isn't a dictionary: loose"), 1u);
    EXPECT_EQ(logged("Default@3x.png is not a file of the bundle"), 1u);
}

TEST_F(KSLaunchImageIngestionTests, InfoDictionaryEntriesAreCheckedAndStayInsideTheBundle) {
    addFile("Launch.png", 8, 12);
    addLinkToOutside("Linked.png");
    // Adds the minimum OS version that an entry needs, so each entry below differs from a good one
    // in a single respect. The entry built without this helper is the one that lacks the version.
    auto entry = [](Value::Dictionary values) {
        values.emplace("TKLaunchImageMinimumOSVersion", "8.0");
        return Value(std::move(values));
    };
    std::shared_ptr<KSApplication> record =
        application({{"TKLaunchImages",
                      Value::array({
                          entry({{"TKLaunchImageName", "Launch.png"}}),
                          Value{{"TKLaunchImageName", "Launch.png"}},
                          entry({{"TKLaunchImageName", "Launch"},
                                 {"TKLaunchImageOrientation", "Landscape"},
                                 {"TKLaunchImageSize", "{320, 480}"}}),
                          entry({{"TKLaunchImageName", "Launch"},
                                 {"TKLaunchImageOrientation", "LandscapeLeft"},
                                 {"TKLaunchImageSize", "{414, 736}"}}),
                          entry({{"TKLaunchImageName", "Launch"}, {"TKLaunchImageOrientation", "Sideways"}}),
                          entry({{"TKLaunchImageName", "../secret.png"}}),
                          entry({{"TKLaunchImageName", "Linked.png"}}),
                          entry({{"TKLaunchImageName", "Missing.png"}}),
                          Value("not an entry"),
                      })}});

    record->snapshots().refreshLaunchImagesInSnapshotManifestIfNeeded();
    std::vector<std::shared_ptr<VGApplicationSnapshot>> images =
        KSApplicationTestApi::snapshotManifest(*record)->snapshotsForGroupIDMatchingPredicate("main",
                                                                                              nullptr);
    // Both accepted entries use the same file, so the list is read directly; a map by file name
    // would show one. The indexes below need exactly two elements.
    ASSERT_EQ(images.size(), 2u);
    // The first entry names no size or orientation and gets 320 by 480 upright, not the 8 by 12 of
    // its pixels.
    EXPECT_EQ(images[0]->referenceSize(), Size(320, 480));
    EXPECT_EQ(images[0]->interfaceOrientation(), 1);
    EXPECT_EQ(images[0]->requiredOSVersion(), "8.0");
    EXPECT_EQ(images[1]->referenceSize(), Size(414, 736));
    EXPECT_EQ(images[1]->interfaceOrientation(), 4);
    for (const auto& image : images) {
        // "Launch.png" and "Launch" lead to the same file, so the extension may be left out of an
        // entry.
        EXPECT_EQ(FileManager::lastPathComponent(image->imagePath()), "Launch.png");
    }
    EXPECT_EQ(logged("Incorrect TKLaunchImageMinimumOSVersion type"), 1u);
    EXPECT_EQ(logged("Incorrect combination of TKLaunchImageOrientation and TKLaunchImageSize"), 1u);
    EXPECT_EQ(
        logged("Incorrect TKLaunchImageOrientation type (requires String) or invalid value ('Sideways')"),
        1u);
    // A name that climbs out of the bundle fails at the name check, before the path check that
    // stops the link and the missing file counted next.
    EXPECT_EQ(logged("Incorrect TKLaunchImageName type (requires String) in ('../secret.png')"), 1u);
    EXPECT_EQ(logged("Incorrect image path type"), 2u);
}

TEST_F(KSLaunchImageIngestionTests, IngestionRunsOncePerBundleAndIngestorVersion) {
    addFile("Default.png");
    std::shared_ptr<KSApplication> record = application({{"BundleVersion", "2.1"}});
    const std::string sequenceKey(KSApplicationSnapshots::kLastBundleSequenceNumberForLaunchImageIngestionKey);
    const std::string versionKey(KSApplicationSnapshots::kLastIngestorVersionForLaunchImageIngestionKey);
    // Reads the persisted status rather than the record, since that is what decides whether a
    // later refresh has work to do.
    auto status = [&](const std::string& key) {
        return KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(
            key, kBundleIdentifier, std::nullopt, Value::Type::Integer);
    };
    // Tells from the log whether this refresh ingested. The number of snapshots can't tell, as it
    // is 1 before and after a repeated ingestion.
    auto refreshIngests = [&] {
        TestEnvironment::logs().clear();
        record->snapshots().refreshLaunchImagesInSnapshotManifestIfNeeded();
        return logged("going to save Default.png") == 1;
    };

    EXPECT_TRUE(refreshIngests());
    EXPECT_EQ(status(versionKey).integerValue(), 4);
    const std::uint64_t current = status(sequenceKey).unsignedIntegerValue();
    // Also needed further down, where current - 1 is computed on an unsigned value and would wrap
    // around at zero.
    EXPECT_GT(current, 0u);
    EXPECT_FALSE(refreshIngests());
    EXPECT_EQ(stored(*record).size(), 1u);

    // A status left by ingestor version 3 makes the images count as outdated. The repeat writes 4
    // back and replaces the snapshot instead of adding a second.
    KSApplication::setDefaultValueForKeyBundleIdentifier(Value(3), versionKey, kBundleIdentifier);
    EXPECT_TRUE(refreshIngests());
    EXPECT_EQ(status(versionKey).integerValue(), 4);
    EXPECT_EQ(stored(*record).size(), 1u);

    // A stored number ahead of the bundle's own does not cause an ingestion, but it is set back to
    // the current one. Left too high, it could hide later bundle changes.
    KSApplication::setDefaultValueForKeyBundleIdentifier(Value(static_cast<unsigned long long>(current + 1)),
                                                         sequenceKey, kBundleIdentifier);
    EXPECT_FALSE(refreshIngests());
    EXPECT_EQ(status(sequenceKey).unsignedIntegerValue(), current);

    // A lower stored number means the bundle has moved on since the last ingestion, so this
    // refresh has to run.
    KSApplication::setDefaultValueForKeyBundleIdentifier(Value(static_cast<unsigned long long>(current - 1)),
                                                         sequenceKey, kBundleIdentifier);
    EXPECT_TRUE(refreshIngests());

    record->snapshots().purgeLaunchImagesInSnapshotManifest();
    EXPECT_TRUE(stored(*record).empty());
    // Purging forgets the status along with the images; otherwise a later refresh would take the
    // empty store for up to date.
    EXPECT_TRUE(status(versionKey).isNull());
    record->snapshots().reingestLaunchImagesInSnapshotManifest();
    EXPECT_EQ(stored(*record).size(), 1u);
}

TEST_F(KSLaunchImageIngestionTests, AStoreThatLostItsLaunchImagesIngestsAgain) {
    addFile("Default.png");
    // The record is dropped after this line, so the next refresh can skip its work only by what
    // was persisted.
    application()->snapshots().refreshLaunchImagesInSnapshotManifestIfNeeded();
    auto refreshOfANewRecordIngests = [&] {
        TestEnvironment::logs().clear();
        std::shared_ptr<KSApplication> record = application();
        record->snapshots().refreshLaunchImagesInSnapshotManifestIfNeeded();
        return logged("going to save Default.png") == 1;
    };
    EXPECT_FALSE(refreshOfANewRecordIngests());

    // Deletes through the manifest, with a builder that adds no conditions and so matches the
    // whole group. Purging through the record would also clear the status, and then the test could
    // not show that missing images alone bring on an ingestion.
    VGApplicationSnapshotManifest::withBundleIdentifier(kBundleIdentifier)
        ->deleteSnapshotsForGroupIDPredicateBuilder("main", [](VGApplicationSnapshotPredicate&) {});
    EXPECT_TRUE(refreshOfANewRecordIngests());
}

TEST_F(KSLaunchImageIngestionTests, ApplicationsWithGeneratedLaunchImagesAreNeverIngested) {
    addFile("Default.png");
    std::shared_ptr<KSApplication> record = application({{"TKLaunchStoryboardName", "LaunchScreen"}});
    record->snapshots().refreshLaunchImagesInSnapshotManifestIfNeeded();
    EXPECT_TRUE(stored(*record).empty());
    // No version is recorded either, so the skipped application does not look like one that was
    // ingested.
    EXPECT_TRUE(KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(
                    KSApplicationSnapshots::kLastIngestorVersionForLaunchImageIngestionKey, kBundleIdentifier,
                    std::nullopt, std::nullopt)
                    .isNull());
}

TEST(KSLaunchImageIngestorTests, HeadersGiveSizesWithinTheLimit) {
    const std::string path = FileManager::join(FileManager::homeDirectory(), "image.png");
    FileManager::writeAtomically(path, png(7, 9));
    EXPECT_EQ(KSLaunchImageIngestor::pngPixelSizeAtPath(path), Size(7, 9));

    TKImage::Bytes huge = png(1, 1);
    // Byte 16 is the top byte of the big-endian width in a PNG header: 00 00 00 01 becomes 7f 00
    // 00 01, or 2130706433.
    huge[16] = 0x7f; // a width of about two thousand million pixels
    FileManager::writeAtomically(path, huge);
    EXPECT_EQ(KSLaunchImageIngestor::pngPixelSizeAtPath(path), std::nullopt);
    // The text has 36 bytes, more than the 24 that reach to the end of the height field, so it is
    // refused for its content and not for being short.
    FileManager::writeAtomically(path, std::string("not an image at all, but long enough"));
    EXPECT_EQ(KSLaunchImageIngestor::pngPixelSizeAtPath(path), std::nullopt);
    EXPECT_EQ(KSLaunchImageIngestor::pngPixelSizeAtPath(path + ".missing"), std::nullopt);

    // Kept across both calls. It still holds "jpg" when the second call starts, so reading "png"
    // afterwards shows that the default is written out when the name has no extension of its own.
    std::string extension;
    EXPECT_EQ(KSLaunchImageIngestorTestApi::sanitizedImageNameFromNameWithExtensionActualExtension(
                  "Launch.jpg", "png", &extension),
              "Launch");
    EXPECT_EQ(extension, "jpg");
    EXPECT_EQ(KSLaunchImageIngestorTestApi::sanitizedImageNameFromNameWithExtensionActualExtension(
                  "Launch", "png", &extension),
              "Launch");
    EXPECT_EQ(extension, "png");
}

} // namespace
