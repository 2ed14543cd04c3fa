#include "KSApplicationRecordTesting.h"

#include "applications/KSApplication.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSActivationSettings.h"

#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kBundleIdentifier = "com.example.composer";
const Size kLaunchSize{4, 6};

// An application whose bundle holds Default.png and Compose.png, its
// default launch image already ingested.
class KSDefaultImageTests : public ::testing::Test {
protected:
    void SetUp() override {
        bundlePath = FileManager::join(FileManager::homeDirectory(), "Bundles/Composer.app");
        for (const char* name : {"Default.png", "Compose.png"}) {
            FileManager::writeAtomically(FileManager::join(bundlePath, name), png());
        }
        application = makeApplication({});
    }

    static TKImage::Bytes png() {
        auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
            kLaunchSize, 1, TKBitmapColorModel::RGB, true);
        return *context->makeImage()->pngData();
    }

    std::shared_ptr<KSApplication> makeApplication(Value::Dictionary info, int type = 2) {
        ApplicationProfile profile =
            KSApplicationRecordTesting::profile(kBundleIdentifier, type, std::move(info));
        profile.bundlePath = bundlePath;
        std::shared_ptr<KSApplication> record = KSApplicationRecordTesting::record(profile);
        record->setMainSceneID("main");
        record->refreshLaunchImagesInSnapshotManifestIfNeeded();
        return record;
    }

    // The name of the launch's image: "(default)" for the default launch
    // image, "(snapshot)" for a scene snapshot, "(none)".
    std::string launchImage(const std::optional<std::string>& requested = std::nullopt) {
        return describe(application->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
            requested, "main", kLaunchSize, 1, 0));
    }
    static std::string describe(const std::shared_ptr<VGApplicationSnapshot>& snapshot) {
        if (!snapshot) {
            return "(none)";
        }
        if (snapshot->contentType() == 0) {
            return "(snapshot)";
        }
        return snapshot->name().value_or("(default)");
    }

    void storeSuspensionName(const std::string& name, TimeInterval expiresIn) {
        KSApplication::setDefaultValueForKeyBundleIdentifier(Value(name), "KSDefaultPNGNameKey",
                                                             kBundleIdentifier);
        KSApplication::setDefaultValueForKeyBundleIdentifier(
            Value(Clock::current().now().timeIntervalSinceReferenceDate() + expiresIn),
            "kKSDefaultPNGExpirationAbsoluteTimeKey", kBundleIdentifier);
    }

    static std::size_t logged(const std::string& fragment) {
        return TestEnvironment::logs().recordsContaining(fragment).size();
    }

    std::string bundlePath;
    std::shared_ptr<KSApplication> application;
};

TEST_F(KSDefaultImageTests, TheActivationsImageNameIsIngestedOnDemandOnce) {
    EXPECT_EQ(launchImage(), "(default)");
    application->setObjectForActivationSetting(Value("Compose.png"), kKSAppActivationSettingLaunchImageName);
    TestEnvironment::logs().clear();
    EXPECT_EQ(launchImage(), "Compose");
    EXPECT_EQ(logged("going to save Compose.png"), 1u);
    EXPECT_EQ(logged("default image name Compose.png calculated from activation settings"), 1u);

    TestEnvironment::logs().clear();
    EXPECT_EQ(launchImage(), "Compose");
    EXPECT_EQ(logged("going to save"), 0u);
}

TEST_F(KSDefaultImageTests, ABundleWithoutTheNamedImageIsListedOncePerVersion) {
    application->setObjectForActivationSetting(Value("Missing"), kKSAppActivationSettingLaunchImageName);
    TestEnvironment::logs().clear();
    EXPECT_EQ(launchImage(), "(default)");
    EXPECT_EQ(launchImage(), "(default)");
    EXPECT_EQ(logged("Found no candidate PNGs"), 1u);
}

TEST_F(KSDefaultImageTests, TheDefaultBaseNameIsCarriedAsNoName) {
    EXPECT_EQ(application->_normalizeSnapshotName(std::string("Default.png")), std::nullopt);
    EXPECT_EQ(application->_normalizeSnapshotName(std::string("Compose")), "Compose");
    application->setObjectForActivationSetting(Value("Default"), kKSAppActivationSettingLaunchImageName);
    TestEnvironment::logs().clear();
    EXPECT_EQ(launchImage("Compose"), "(default)");
    EXPECT_EQ(logged("[legacy ingest]"), 0u);
}

TEST_F(KSDefaultImageTests, StoredNamesCountUntilTheyExpireAndWinForApplicationsPreferringThem) {
    storeSuspensionName("Compose", 60);
    EXPECT_EQ(application->_defaultPNGNameFromSuspensionSettings(), "Compose");
    EXPECT_EQ(launchImage(), "Compose");
    storeSuspensionName("Compose", -1);
    double expiration = 0;
    EXPECT_EQ(application->_defaultPNGNameFromSuspensionSettingsWithExpiration(&expiration), std::nullopt);
    EXPECT_LT(expiration, Clock::current().now().timeIntervalSinceReferenceDate());
    EXPECT_EQ(launchImage(), "(default)");

    application = makeApplication({{"KSPrefersSavedSnapshots", true}}, 1);
    application->setObjectForActivationSetting(Value("Compose"), kKSAppActivationSettingLaunchImageName);
    EXPECT_EQ(application->_defaultPNGNameUsingFallbacksForSceneID("main"), std::nullopt);
    storeSuspensionName("Compose", 60);
    EXPECT_EQ(application->_defaultPNGNameUsingFallbacksForSceneID("main"), "Compose");
}

TEST_F(KSDefaultImageTests, SnapshotsOfTheLastStateServeOnlyWhereTheyMay) {
    auto snapshot = application->_snapshotManifest()->createSnapshotWithGroupID("main");
    snapshot->setReferenceSize(kLaunchSize);
    snapshot->setFullScreen(true);
    auto context = std::make_shared<VGSnapshotDataProviderContext>();
    ASSERT_TRUE(application->_snapshotManifest()->saveSnapshotAtPathWithContext(
        snapshot, FileManager::join(bundlePath, "Default.png"), context));

    EXPECT_EQ(
        describe(
            application
                ->bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
                    std::nullopt, "main", 1, kLaunchSize, ~std::uint64_t{0}, ~std::uint64_t{0}, 1)),
        "(snapshot)");
    EXPECT_FALSE(application->_shouldUseSnapshotForAppLaunchIfPossible());
    EXPECT_EQ(launchImage(), "(default)");

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromPellis);
    EXPECT_FALSE(application->_shouldUseSnapshotForAppLaunchIfPossible());
    EXPECT_EQ(launchImage(), "(default)");
}

TEST_F(KSDefaultImageTests, AQueryNeedsASceneAndAnUninstalledApplicationHasNoImages) {
    EXPECT_THROW(application->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
                     std::nullopt, "", kLaunchSize, 1, 1),
                 InternalInconsistencyException);
    application->prepareForUninstallation();
    EXPECT_EQ(launchImage(), "(none)");
}

} // namespace
