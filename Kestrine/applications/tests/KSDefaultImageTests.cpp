/*
 * Checks how an application record chooses, ingests, downscales and flushes the images shown when
 * an application launches. The fixture writes two PNG files into a bundle, builds a record over it
 * and ingests its launch images; tests then change activation settings, stored defaults, container
 * files or manifest entries and query again. Queries go through the record's snapshots(), while
 * KSApplicationTestApi opens the manifest and the intermediate decisions behind them. Where a
 * result looks the same whether or not work was done, log records are counted instead, so the logs
 * are cleared just before the step being measured. Work that finishes later is drained with the
 * run loop before its effects are checked.
 */
#include "KSApplicationRecordTesting.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationTestApi.h"
#include "base/KSShellServices.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSTelephonyManager.h"

#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/UserDefaults.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGApplicationSnapshotPredicate.h"
#include "toolkit/TKProtectedData.h"
#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kBundleIdentifier = "com.example.composer";
// Shared by the PNG files, the stored scene snapshots and the launch queries, so size does not
// decide which of them a query returns.
const Size kLaunchSize{4, 6};

// An application whose bundle holds Default.png and Compose.png, its
// default launch image already ingested.
class KSDefaultImageTests : public ::testing::Test {
protected:
    // Both files have to be in the bundle before makeApplication runs, because building the record
    // also ingests the launch images found there.
    void SetUp() override {
        bundlePath = FileManager::join(FileManager::homeDirectory(), "Bundles/Composer.app");
        containerPath = FileManager::join(FileManager::homeDirectory(), "Containers/Composer");
        FileManager::createDirectory(containerPath);
        for (const char* name : {"Default.png", "Compose.png"}) {
            FileManager::writeAtomically(FileManager::join(bundlePath, name), png());
        }
        // An empty info dictionary means no launch interface, no preference for saved snapshots
        // and no search domains. Tests that need one of these replace the record through
        // makeApplication.
        application = makeApplication({});
    }

    // Encodes a bitmap nothing was drawn into. The tests tell images apart by name, content type
    // or identity and not by their pixels, so one blank picture serves for each file.
    static TKImage::Bytes png() {
        auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
            kLaunchSize, 1, TKBitmapColorModel::RGB, true);
        return *context->makeImage()->pngData();
    }

    // Each call uses the same bundle, container and bundle identifier, so a test can swap in a
    // record with other info keys while the files and the defaults stored under that identifier
    // stay in place.
    std::shared_ptr<KSApplication> makeApplication(Value::Dictionary info, int type = 2) {
        ApplicationProfile profile =
            KSApplicationRecordTesting::profile(kBundleIdentifier, type, std::move(info));
        profile.bundlePath = bundlePath;
        profile.containerPath = containerPath;
        std::shared_ptr<KSApplication> record = KSApplicationRecordTesting::record(profile);
        record->scenes().setMainSceneID("main");
        // Ingesting here keeps this work out of the tests' log counts, which start from a later
        // clear.
        record->snapshots().refreshLaunchImagesInSnapshotManifestIfNeeded();
        return record;
    }

    // The name of the launch's image: "(default)" for the default launch
    // image, "(snapshot)" for a scene snapshot, "(none)".
    std::string launchImage(const std::optional<std::string>& requested = std::nullopt) {
        // Without a requested name the record has to work one out itself from activation settings,
        // stored names or search information. The group asked for is "main", the same one
        // storeSceneSnapshot fills.
        return describe(application->snapshots().defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
            requested, "main", kLaunchSize, 1, 0));
    }
    static std::string describe(const std::shared_ptr<VGApplicationSnapshot>& snapshot) {
        if (!snapshot) {
            return "(none)";
        }
        // The content type is checked before the name: a scene snapshot that has no name would
        // otherwise read as the default launch image.
        if (snapshot->contentType() == 0) {
            return "(snapshot)";
        }
        // A missing name stands for the default image, in line with normalizeSnapshotName, which
        // turns the default base name into no name.
        return snapshot->name().value_or("(default)");
    }

    // Stores a launch image name with the absolute time at which it lapses. expiresIn is in
    // seconds from now, so 60 gives a usable name and -1 one that has already expired. The values
    // belong to the bundle identifier and not to a record, so they outlast a swap of application.
    void storeSuspensionName(const std::string& name, TimeInterval expiresIn) {
        KSApplication::setDefaultValueForKeyBundleIdentifier(Value(name), "KSDefaultPNGNameKey",
                                                             kBundleIdentifier);
        KSApplication::setDefaultValueForKeyBundleIdentifier(
            Value(Clock::current().now().timeIntervalSinceReferenceDate() + expiresIn),
            "kKSDefaultPNGExpirationAbsoluteTimeKey", kBundleIdentifier);
    }

    // Counts the records that contain the fragment since the logs were last cleared.
    static std::size_t logged(const std::string& fragment) {
        return TestEnvironment::logs().recordsContaining(fragment).size();
    }

    // Stores a scene snapshot of the main scene, as a suspension would.
    std::shared_ptr<VGApplicationSnapshot> storeSceneSnapshot() {
        // The manifest creates the snapshot in the group of the main scene; its size and
        // full-screen flag are set before the image is saved.
        auto snapshot =
            KSApplicationTestApi::snapshotManifest(*application)->createSnapshotWithGroupID("main");
        snapshot->setReferenceSize(kLaunchSize);
        snapshot->setFullScreen(true);
        auto context = std::make_shared<VGSnapshotDataProviderContext>();
        // The bundle's Default.png merely supplies a picture of the right size; the entry still
        // counts as a scene snapshot. EXPECT is used because a fatal assertion cannot leave a
        // function that returns a value.
        EXPECT_TRUE(KSApplicationTestApi::snapshotManifest(*application)
                        ->saveSnapshotAtPathWithContext(
                            snapshot, FileManager::join(bundlePath, "Default.png"), context));
        return snapshot;
    }

    std::string bundlePath;
    std::string containerPath;
    std::shared_ptr<KSApplication> application;
};

// The setting holds the file name "Compose.png", while the resulting image carries the base name
// "Compose". The first query saves the file into the manifest and the second finds it there.
TEST_F(KSDefaultImageTests, TheActivationsImageNameIsIngestedOnDemandOnce) {
    EXPECT_EQ(launchImage(), "(default)");
    application->setObjectForActivationSetting(Value("Compose.png"), kKSAppActivationSettingLaunchImageName);
    TestEnvironment::logs().clear();
    EXPECT_EQ(launchImage(), "Compose");
    EXPECT_EQ(logged("going to save Compose.png"), 1u);
    EXPECT_EQ(logged("default image name Compose.png calculated from activation settings"), 1u);

    // Cleared again so that a count of zero speaks for the second query alone.
    TestEnvironment::logs().clear();
    EXPECT_EQ(launchImage(), "Compose");
    EXPECT_EQ(logged("going to save"), 0u);
}

// Both queries fall back to the default image, but just one of them logs the failed search, so the
// miss has to be remembered between queries.
TEST_F(KSDefaultImageTests, ABundleWithoutTheNamedImageIsListedOncePerVersion) {
    application->setObjectForActivationSetting(Value("Missing"), kKSAppActivationSettingLaunchImageName);
    TestEnvironment::logs().clear();
    EXPECT_EQ(launchImage(), "(default)");
    EXPECT_EQ(launchImage(), "(default)");
    EXPECT_EQ(logged("Found no candidate PNGs"), 1u);
}

TEST_F(KSDefaultImageTests, TheDefaultBaseNameIsCarriedAsNoName) {
    EXPECT_EQ(application->snapshots().normalizeSnapshotName(std::string("Default.png")), std::nullopt);
    EXPECT_EQ(application->snapshots().normalizeSnapshotName(std::string("Compose")), "Compose");
    // The activation's "Default" outranks the requested "Compose" and normalizes to no name. The
    // default image was ingested in SetUp, so no further ingest may be logged.
    application->setObjectForActivationSetting(Value("Default"), kKSAppActivationSettingLaunchImageName);
    TestEnvironment::logs().clear();
    EXPECT_EQ(launchImage("Compose"), "(default)");
    EXPECT_EQ(logged("[legacy ingest]"), 0u);
}

TEST_F(KSDefaultImageTests, StoredNamesCountUntilTheyExpireAndWinForApplicationsPreferringThem) {
    storeSuspensionName("Compose", 60);
    EXPECT_EQ(application->snapshots().defaultPNGNameFromSuspensionSettings(), "Compose");
    EXPECT_EQ(launchImage(), "Compose");
    // Storing the same name one second in the past replaces the valid entry. The name is then
    // refused, though its expiration is still handed back through the pointer.
    storeSuspensionName("Compose", -1);
    double expiration = 0;
    EXPECT_EQ(
        KSApplicationTestApi::defaultPNGNameFromSuspensionSettingsWithExpiration(*application, &expiration),
        std::nullopt);
    EXPECT_LT(expiration, Clock::current().now().timeIntervalSinceReferenceDate());
    EXPECT_EQ(launchImage(), "(default)");

    // The expired name remains stored under the same bundle identifier. This record ignores the
    // activation's "Compose", so the lookup yields nothing until a fresh name is stored.
    application = makeApplication({{"KSPrefersSavedSnapshots", true}}, 1);
    application->setObjectForActivationSetting(Value("Compose"), kKSAppActivationSettingLaunchImageName);
    EXPECT_EQ(KSApplicationTestApi::defaultPNGNameUsingFallbacksForSceneID(*application, "main"),
              std::nullopt);
    storeSuspensionName("Compose", 60);
    EXPECT_EQ(KSApplicationTestApi::defaultPNGNameUsingFallbacksForSceneID(*application, "main"), "Compose");
}

TEST_F(KSDefaultImageTests, SnapshotsOfTheLastStateServeOnlyWhereTheyMay) {
    storeSceneSnapshot();

    // With every bit set in both masks the stored snapshot is found, which shows that it is
    // eligible. The default image in the launch queries below therefore comes from the launch
    // decision and not from a missing snapshot.
    EXPECT_EQ(
        describe(
            application
                ->snapshots().bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
                    std::nullopt, "main", 1, kLaunchSize, ~std::uint64_t{0}, ~std::uint64_t{0}, 1)),
        "(snapshot)");
    EXPECT_FALSE(KSApplicationTestApi::shouldUseSnapshotForAppLaunchIfPossible(*application));
    EXPECT_EQ(launchImage(), "(default)");

    // Being authenticated and carrying this activation flag does not change the outcome for this
    // record.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromPellis);
    EXPECT_FALSE(KSApplicationTestApi::shouldUseSnapshotForAppLaunchIfPossible(*application));
    EXPECT_EQ(launchImage(), "(default)");
}

TEST_F(KSDefaultImageTests, AStoppedApplicationShowsItsLastStateOnlyWithSavedInterfaceState) {
    storeSceneSnapshot();
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    // The rule under test concerns an application that is not running, so the test stops here if
    // that does not hold.
    ASSERT_FALSE(application->isRunning());
    EXPECT_FALSE(KSApplicationTestApi::shouldUseSnapshotForAppLaunchIfPossible(*application));
    EXPECT_EQ(launchImage(), "(default)");

    // An empty directory is enough: its existence is all that changes between the two launch
    // queries, and it turns the answer from the default image to the snapshot.
    FileManager::createDirectory(FileManager::join(
        containerPath, std::string("Library/Saved Application State/") + kBundleIdentifier + ".savedState"));
    EXPECT_TRUE(KSApplicationTestApi::shouldUseSnapshotForAppLaunchIfPossible(*application));
    EXPECT_EQ(launchImage(), "(snapshot)");
    // The shortcut item flag takes the snapshot away again, although the saved state directory is
    // still there.
    application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromShortcutItem);
    EXPECT_EQ(launchImage(), "(default)");
}

// The image name comes from the info dictionary entry for the domain given in the URL's
// searchResultDomain parameter.
TEST_F(KSDefaultImageTests, ALaunchFromSearchAsksForTheImageOfItsDomain) {
    application = makeApplication(
        {{"QSSearchDomainLaunchInfo", Value{{"places", Value{{"DefaultImage", "Compose.png"}}}}}});
    struct Case {
        const char* url;
        std::optional<std::string> launchImageName;
        std::string expected;
    };
    // In turn: a domain with an entry; a domain without one; "places" as the value of another
    // parameter, which does not count; and a matching domain overruled by an explicit launch image
    // name.
    const std::vector<Case> cases{
        {"composer://open?q=x&searchResultDomain=places", std::nullopt, "Compose"},
        {"composer://open?searchResultDomain=people", std::nullopt, "(default)"},
        {"composer://open?q=places", std::nullopt, "(default)"},
        {"composer://open?searchResultDomain=places", std::string("Default"), "(default)"},
    };
    for (const Case& c : cases) {
        application->setObjectForActivationSetting(Value(c.url), kKSAppActivationSettingURL);
        // One record serves all the cases, so an empty Value has to clear the name a previous case
        // may have set.
        application->setObjectForActivationSetting(c.launchImageName ? Value(*c.launchImageName) : Value(),
                                                   kKSAppActivationSettingLaunchImageName);
        EXPECT_EQ(launchImage(), c.expected) << c.url;
    }
    // The last case left "Default" as the explicit name, which would win over the search domain.
    // It is cleared so that the lookup reaches the domain's entry.
    application->setObjectForActivationSetting(Value(), kKSAppActivationSettingLaunchImageName);
    application->setObjectForActivationSetting(Value(cases[0].url), kKSAppActivationSettingURL);
    TestEnvironment::logs().clear();
    EXPECT_EQ(KSApplicationTestApi::defaultPNGNameUsingFallbacksForSceneID(*application, "main"), "Compose");
    EXPECT_EQ(logged("default image name Compose.png calculated from search domain launch info"), 1u);
}

TEST_F(KSDefaultImageTests, AValidVariantStandsInForItsSnapshot) {
    std::shared_ptr<VGApplicationSnapshot> snapshot = storeSceneSnapshot();
    // Repeats one query after each change. Content type mask 1 has just bit 0 set and so admits
    // content type 0, the scene snapshots; the last argument asks for the variant in place of the
    // snapshot.
    auto pick = [&] {
        return application
            ->snapshots().bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
                std::nullopt, "main", 1, kLaunchSize, 1, ~std::uint64_t{0}, 1, std::string("downscaled"));
    };
    EXPECT_EQ(pick(), snapshot) << "no variant yet: the snapshot itself";
    application->snapshots().createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
    std::shared_ptr<VGApplicationSnapshot> variant = snapshot->variantWithIdentifier("downscaled");
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(pick(), variant);
    // The image has to be written before it is removed. A write still pending could otherwise put
    // the file back after the removal and leave the variant valid.
    KSApplicationTestApi::snapshotManifest(*application)->imageStore()->waitUntilWritten();
    FileManager::removeItem(variant->imagePath());
    EXPECT_EQ(pick(), snapshot) << "an invalid variant falls back to its snapshot";
}

TEST_F(KSDefaultImageTests, ApplicationsWithALaunchInterfaceGetAGeneratedImage) {
    // With a launch interface named, its base name "LaunchScreen" becomes the one carried as no
    // name, and "Default" turns into an ordinary name. The ".storyboard" extension does not take
    // part in the comparison.
    application = makeApplication({{"TKLaunchStoryboardName", "LaunchScreen.storyboard"}});
    EXPECT_EQ(application->snapshots().normalizeSnapshotName(std::string("LaunchScreen")), std::nullopt);
    EXPECT_EQ(application->snapshots().normalizeSnapshotName(std::string("Default")), "Default");
    std::shared_ptr<VGApplicationSnapshot> image =
        application->snapshots().defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(std::nullopt, "main",
                                                                                      kLaunchSize, 1, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->contentType(), 1);
    EXPECT_EQ(image->referenceSize(), kLaunchSize);
    EXPECT_EQ(image->launchInterfaceIdentifier(), std::nullopt);
    // Asks with orientation 1 where the first query passed 0, and still expects the very same
    // object.
    EXPECT_EQ(application->snapshots().defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
                  std::nullopt, "main", kLaunchSize, 1, 1),
              image)
        << "the generated image serves later launches";
    // Mask 2 has bit 1 set and so selects content type 1, the type checked above. A count of one
    // after two queries shows that no second image was generated.
    auto generated = VGApplicationSnapshotPredicate::predicate();
    generated->setContentTypeMask(2);
    EXPECT_EQ(KSApplicationTestApi::snapshotManifest(*application)
                  ->snapshotsForGroupIDMatchingPredicate("main", generated)
                  .size(),
              1u);
}

// The qualification is normally the URL's scheme. For the phone application a search during a call
// becomes "searchInCall", and a tel URL with voicemail hidden becomes "noVVM". Another bundle
// keeps "search" with both conditions true, and text without a scheme gives no qualification.
TEST(KSDisplayQualificationTests, ThePhoneApplicationTellsSearchesInCallsAndHiddenVoicemailApart) {
    struct Case {
        const char* bundleIdentifier;
        const char* url;
        bool inCall;
        bool voicemailHidden;
        std::optional<std::string> expected;
    };
    // The cases keep pointers into this string, so it has to outlive them.
    const std::string phone(KSApplicationController::kMobilePhoneBundleIdentifier);
    const std::vector<Case> cases{
        {phone.c_str(), "search://calls", false, false, "search"},
        {phone.c_str(), "search://calls", true, false, "searchInCall"},
        {phone.c_str(), "tel://611", true, true, "noVVM"},
        {phone.c_str(), "tel://611", false, false, "tel"},
        {kBundleIdentifier, "search://calls", true, true, "search"},
        {kBundleIdentifier, "not a url", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        std::shared_ptr<KSApplication> application =
            KSApplicationRecordTesting::record(KSApplicationRecordTesting::profile(c.bundleIdentifier, 1));
        application->setObjectForActivationSetting(Value(c.url), kKSAppActivationSettingURL);
        // The call state and the voicemail default live outside the record. Each case writes both,
        // even when false, so that nothing carries over from the one before.
        KSShellServices::current().telephony().telephonyManager()->setInCall(c.inCall);
        UserDefaults::forDomain("com.orvane.carrier")
            ->setObjectForKey(Value(c.voicemailHidden), "ShouldHideAllVoicemailUI");
        EXPECT_EQ(KSApplicationTestApi::additionalDisplayQualification(*application), c.expected)
            << c.bundleIdentifier << " " << c.url;
    }
}

// An empty scene identifier is a broken precondition and throws, whereas an application prepared
// for uninstallation simply answers with no snapshot, not even the default image.
TEST_F(KSDefaultImageTests, AQueryNeedsASceneAndAnUninstalledApplicationHasNoImages) {
    EXPECT_THROW(application->snapshots().defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
                     std::nullopt, "", kLaunchSize, 1, 1),
                 InternalInconsistencyException);
    application->prepareForUninstallation();
    EXPECT_EQ(launchImage(), "(none)");
}

} // namespace

// Two requests made while protected data is unavailable are each logged as deferred but leave a
// single pending run. Once the data is available that run handles the full-screen snapshot and
// passes over the partial one.
TEST_F(KSDefaultImageTests, ADownscaleWaitsOnceForProtectedDataAndOnlyFullScreenSnapshotsGetOne) {
    std::shared_ptr<VGApplicationSnapshot> snapshot = storeSceneSnapshot();
    std::shared_ptr<VGApplicationSnapshot> partial = storeSceneSnapshot();
    partial->setFullScreen(false);
    TKApplicationSetProtectedDataAvailable(false);
    TestEnvironment::logs().clear();
    application->snapshots().createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
    application->snapshots().createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
    EXPECT_EQ(logged("Deferring downscaling of snapshot because protected data is unavailable."), 2u);
    EXPECT_TRUE(application->snapshots().needsMainScreenSnapshotsDownscaled());
    EXPECT_EQ(snapshot->variantWithIdentifier("downscaled"), nullptr);

    // Observing starts after both requests and before the data becomes available, so the count
    // covers the deferred run alone.
    KSApplicationRecordTesting::PostedNotifications changes(KSApplicationSnapshotChangedNotification, application);
    TKApplicationSetProtectedDataAvailable(true);
    // The deferred downscale and its notification are looked at only once the run loop has nothing
    // left to do.
    RunLoop::runUntilIdle();
    EXPECT_FALSE(application->snapshots().needsMainScreenSnapshotsDownscaled());
    EXPECT_NE(snapshot->variantWithIdentifier("downscaled"), nullptr);
    EXPECT_EQ(partial->variantWithIdentifier("downscaled"), nullptr) << "a snapshot smaller than the screen";
    EXPECT_EQ(changes.posted().size(), 1u) << "the two deferred requests ran as one";
}

TEST_F(KSDefaultImageTests, FlushesDeleteSceneSnapshotsAtOnceAndDeletingAllAnnouncesIt) {
    KSApplicationRecordTesting::PostedNotifications changes(KSApplicationSnapshotChangedNotification, application);
    storeSceneSnapshot();
    application->snapshots().flushSnapshotsForSceneID("other");
    EXPECT_EQ(launchImage(), "(default)") << "launch images stay";
    // Counts the main scene's entries of content type 0, since mask 1 has just bit 0 set. Launch
    // images stay out of the count and cannot hide a flush.
    auto sceneSnapshots = [&] {
        auto predicate = VGApplicationSnapshotPredicate::predicate();
        predicate->setContentTypeMask(1);
        return KSApplicationTestApi::snapshotManifest(*application)
            ->snapshotsForGroupIDMatchingPredicate("main", predicate)
            .size();
    };
    EXPECT_EQ(sceneSnapshots(), 1u) << "another scene's flush";
    // The count is taken without running the loop first, so the flush has to remove the snapshot
    // before it returns.
    application->snapshots().flushSnapshotsForSceneID("main");
    EXPECT_EQ(sceneSnapshots(), 0u);
    storeSceneSnapshot();
    application->snapshots().flushSnapshotsForAllScenes();
    EXPECT_EQ(sceneSnapshots(), 0u);
    // A notification may arrive late, so the loop is drained before concluding that there was
    // none.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(changes.posted().empty()) << "flushes announce nothing";

    storeSceneSnapshot();
    // Nothing had been posted up to here, so the one notification counted below belongs to this
    // call.
    application->snapshots().deleteAllSnapshots();
    RunLoop::runUntilIdle();
    EXPECT_EQ(sceneSnapshots(), 0u);
    EXPECT_EQ(changes.posted().size(), 1u);
}

TEST_F(KSDefaultImageTests, FlushingLegacyImagesEmptiesTheStoreAndTheCachedLaunchImages) {
    const std::string cached = FileManager::join(containerPath, "Library/Caches/LaunchImages/Old.png");
    FileManager::writeAtomically(cached, png());
    storeSceneSnapshot();
    // The path is read before the flush, and the directory has to exist at that point; otherwise
    // its absence afterwards would prove nothing.
    const std::string store = KSApplicationTestApi::snapshotManifest(*application)->containerPath();
    ASSERT_TRUE(FileManager::isDirectory(store));
    application->snapshots().flushSnapshotsForAllScenesIncludingAllLegacyImages();
    EXPECT_FALSE(FileManager::fileExists(cached));
    EXPECT_FALSE(FileManager::fileExists(store)) << "a user application keeps nothing";
}

// The missing bar is added back to the snapshot's size, and the content frame tells where the
// snapshot lies in the full screen. In orientation 1 a 320 by 460 snapshot becomes 320 by 480 with
// its content starting at y 20.
TEST_F(KSDefaultImageTests, ALegacyStatusBarSnapshotTakesTheFullScreenAroundItsContent) {
    const double bar = 20;
    struct Case {
        Size size;
        std::int64_t orientation;
        Size expected;
        Rect contentFrame;
    };
    // Orientation 2 leaves the content at y 0, with the bar's space below it. Orientations 3 and 4
    // widen 748 to 768, the content starting at x 0 and x 20 respectively. A size that is already
    // 320 by 480 comes back unchanged with an empty frame.
    const std::vector<Case> cases{
        {{320, 480 - bar}, 1, {320, 480}, {{0, bar}, {320, 480 - bar}}},
        {{768, 1024 - bar}, 2, {768, 1024}, {{0, 0}, {768, 1024 - bar}}},
        {{768 - bar, 1024}, 4, {768, 1024}, {{bar, 0}, {768 - bar, 1024}}},
        {{768 - bar, 1024}, 3, {768, 1024}, {{0, 0}, {768 - bar, 1024}}},
        {{320, 480}, 1, {320, 480}, {}},
    };
    // Built before the current bar: the legacy one.
    const auto& legacy = application;
    ASSERT_TRUE(legacy->info()->isStatusBarLegacy());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // Filled with values no case expects, so that an empty frame shows the call wrote it
        // instead of leaving it alone.
        Rect frame{{9, 9}, {9, 9}};
        EXPECT_EQ(legacy->snapshots().snapshotSizeAdjustedForLegacyStatusBarBasedOnSizeInterfaceOrientationContentFrame(
                      c.size, c.orientation, &frame),
                  c.expected);
        EXPECT_EQ(frame, c.contentFrame);
    }
    // An SDK version of "9.0" gives a record without the legacy bar. The first case's 320 by 460
    // then stays as it is, and the frame is still reset to empty.
    ApplicationProfile modernProfile = KSApplicationRecordTesting::profile("com.example.modern");
    modernProfile.sdkVersion = "9.0";
    const auto modern = KSApplicationRecordTesting::record(modernProfile);
    ASSERT_FALSE(modern->info()->isStatusBarLegacy());
    Rect frame{{9, 9}, {9, 9}};
    EXPECT_EQ(modern->snapshots().snapshotSizeAdjustedForLegacyStatusBarBasedOnSizeInterfaceOrientationContentFrame(
                  cases[0].size, 1, &frame),
              cases[0].size)
        << "an application without the legacy bar";
    EXPECT_EQ(frame, Rect{});
}

// Two conditions are needed: the deactivation has been animated and the application is in the
// deactivated state. The same call is made in both states, so the state alone accounts for the
// difference.
TEST_F(KSDefaultImageTests, LeavingTheCarScreenDeactivatedDropsTheCarScenesSnapshots) {
    const std::string carScene = application->scenes().carSceneID();
    auto carSnapshots = [&] {
        auto predicate = VGApplicationSnapshotPredicate::predicate();
        predicate->setContentTypeMask(1);
        return KSApplicationTestApi::snapshotManifest(*application)
            ->snapshotsForGroupIDMatchingPredicate(carScene, predicate)
            .size();
    };
    // Size and full-screen flag are left unset here because the snapshot is merely counted, not
    // offered for a launch.
    auto snapshot = KSApplicationTestApi::snapshotManifest(*application)->createSnapshotWithGroupID(carScene);
    ASSERT_TRUE(KSApplicationTestApi::snapshotManifest(*application)
                    ->saveSnapshotAtPathWithContext(snapshot, FileManager::join(bundlePath, "Default.png"),
                                                    std::make_shared<VGSnapshotDataProviderContext>()));
    ASSERT_EQ(carSnapshots(), 1u);

    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activated);
    application->lifecycle().didAnimateDeactivationOnCorvidScreenController(nullptr);
    EXPECT_EQ(carSnapshots(), 1u) << "still in front";
    // The state has to change before the call, which is the point at which the snapshots are
    // dropped.
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Deactivated);
    application->lifecycle().didAnimateDeactivationOnCorvidScreenController(nullptr);
    EXPECT_EQ(carSnapshots(), 0u);
}
