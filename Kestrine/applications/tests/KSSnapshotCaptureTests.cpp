#include "KSApplicationRecordTesting.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSSnapshotCapture.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"
#include "welkin/tests/WKScenePictureTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;
using SaveResult = KSApplicationSnapshots::SnapshotSaveResult;

class KSSnapshotCaptureTests : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = drawnScene(kMail, "mail");
        application = KSApplicationRecordTesting::record(KSApplicationRecordTesting::profile(kMail));
        ASSERT_NE(application, nullptr);
    }

    // The pictures' files are written on the store's own thread: the writes
    // end, and the application with its store goes, before the test's home
    // does, or a write would land in a home already removed (or outlive the
    // program's globals, when it is the last).
    void TearDown() override {
        if (application) {
            KSApplicationTestApi::snapshotManifest(*application)->imageStore()->waitUntilWritten();
        }
        application.reset();
        scene.reset();
        SceneTest::TearDown();
    }

    // The whole scene at scale 2, under `name`; `partial` shows it in half the display.
    std::shared_ptr<WKSceneSnapshotContext> context(const std::string& name = {},
                                                    bool partial = false) const {
        std::shared_ptr<WKSceneSnapshotContext> result =
            scene->hostManager()->snapshotContextForRequester("test");
        result->setScale(2);
        result->setName(name);
        if (partial) {
            std::shared_ptr<WKSMutableSceneSettings> settings = scene->settings()->mutableCopy();
            settings->setFrame(Rect{{0, 0}, Size{kScreenSize.width / 2, kScreenSize.height}});
            result->setSettings(settings);
        }
        return result;
    }

    SaveResult save(const std::shared_ptr<const WKSceneSnapshotContext>& snapshotContext) {
        std::vector<SaveResult> results;
        application->snapshots().saveSnapshotForSceneContextCompletion(
            scene, snapshotContext, [&](SaveResult result) { results.push_back(result); });
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? SaveResult::NotStored : results.front();
    }

    std::vector<std::shared_ptr<VGApplicationSnapshot>> stored() {
        return KSApplicationTestApi::snapshotManifest(*application)
            ->snapshotsForGroupIDMatchingPredicate("mail", nullptr);
    }

    std::shared_ptr<WKScene> scene;
    std::shared_ptr<KSApplication> application;
};

TEST_F(KSSnapshotCaptureTests, ACapturedSnapshotIsStoredAsPNGAndChosenForTheNextLaunch) {
    ASSERT_EQ(save(context("Launch.png")), SaveResult::Saved);
    ASSERT_EQ(stored().size(), 1u);
    std::shared_ptr<VGApplicationSnapshot> snapshot = stored().front();
    EXPECT_EQ(snapshot->name(), "Launch");
    EXPECT_EQ(snapshot->contentType(), 0);
    EXPECT_TRUE(snapshot->isFullScreen());
    EXPECT_EQ(snapshot->interfaceOrientation(), 1);
    EXPECT_EQ(snapshot->referenceSize(), kScreenSize);
    EXPECT_EQ(snapshot->expirationDate(), std::nullopt);
    EXPECT_TRUE(snapshot->imagePath().ends_with(".png"));
    KSApplicationTestApi::snapshotManifest(*application)->imageStore()->waitUntilWritten();
    std::shared_ptr<TKImage> image = TKImage::imageWithContentsOfFile(snapshot->imagePath(), StoredFileKind::Picture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), Size(kScreenSize.width * 2, kScreenSize.height * 2));

    // An older image of another name loses to the snapshot under the launch's own name.
    ASSERT_EQ(save(context("Other")), SaveResult::Saved);
    auto request = VGApplicationSnapshotFetchRequest::fetchRequest();
    request->setSortDescriptors(
        KSApplicationSnapshots::
            snapshotSortDescriptorsForNamesSchemeImageScaleStatusBarStateMaskInterfaceOrientationMaskRequiredOSVersion(
                {"Launch"}, std::nullopt, 2, ~std::uint64_t{0}, 1 << 1, std::nullopt));
    std::vector<std::shared_ptr<VGApplicationSnapshot>> ordered =
        KSApplicationTestApi::snapshotManifest(*application)
            ->snapshotsForGroupIDFetchRequest("mail", request);
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered.front()->name(), "Launch");
    EXPECT_TRUE(ordered.front()->isValid());
}

TEST_F(KSSnapshotCaptureTests, AnUnnamedPartialCaptureExpiresAfterEightMinutes) {
    struct Case {
        const char* label;
        std::string name;
        bool partial;
        std::optional<TimeInterval> contextExpiry;
        std::optional<TimeInterval> expected;
    };
    const std::vector<Case> cases{
        {"unnamed partial without expiry", "", true, std::nullopt, 480},
        {"unnamed partial expiring later", "", true, 3600, 480},
        {"unnamed partial expiring sooner", "", true, 60, 60},
        {"named partial", "Compose", true, std::nullopt, std::nullopt},
        {"unnamed full screen", "", false, 3600, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Date now = Clock::current().now();
        std::shared_ptr<WKSceneSnapshotContext> snapshotContext = context(c.name, c.partial);
        if (c.contextExpiry) {
            snapshotContext->setExpirationDate(now.dateByAddingTimeInterval(*c.contextExpiry));
        }
        std::shared_ptr<VGApplicationSnapshot> snapshot = ks_createSnapshotForSceneSnapshotWithName(
            *KSApplicationTestApi::snapshotManifest(*application),
            *scene->createSnapshotWithContext(snapshotContext),
            c.name.empty() ? std::nullopt : std::optional<std::string>(c.name));
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->isFullScreen(), !c.partial);
        std::optional<Date> expected;
        if (c.expected) {
            expected = now.dateByAddingTimeInterval(*c.expected);
        }
        EXPECT_EQ(snapshot->expirationDate(), expected);
    }

    ASSERT_EQ(save(context("", true)), SaveResult::Saved);
    RunLoop::advance(479);
    EXPECT_TRUE(stored().front()->isValid());
    RunLoop::advance(2);
    EXPECT_FALSE(stored().front()->isValid());
}

TEST_F(KSSnapshotCaptureTests, IncompleteContextsAndGoneScenesStoreNothing) {
    struct Case {
        const char* label;
        std::function<void(WKSceneSnapshotContext&)> spoil;
        SaveResult expected;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"no scene identifier", [](WKSceneSnapshotContext& c) { c.setSceneID(""); },
         SaveResult::MissingInformation, "Unable to save snapshot due to missing information"},
        {"an empty frame", [](WKSceneSnapshotContext& c) { c.setFrame(Rect{}); },
         SaveResult::MissingInformation, "Unable to save snapshot due to missing information"},
        {"no scale", [](WKSceneSnapshotContext& c) { c.setScale(0); }, SaveResult::MissingInformation,
         "Invalid scale specified for saving a snapshot"},
        {"another scene", [](WKSceneSnapshotContext& c) { c.setSceneID("notes"); }, SaveResult::NotStored,
         "Unable to take a snapshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestEnvironment::logs().clear();
        std::shared_ptr<WKSceneSnapshotContext> spoiled = context();
        c.spoil(*spoiled);
        EXPECT_EQ(save(spoiled), c.expected);
        EXPECT_EQ(TestEnvironment::logs().recordsContaining(c.logged).size(), 1u);
    }
    EXPECT_TRUE(stored().empty());

    // The host's own snapshot at suspension is stored the same way, while its scene exists.
    std::shared_ptr<WKSceneSnapshot> taken = scene->createSnapshotWithContext(context());
    EXPECT_TRUE(application->snapshots().saveSuspendSnapshotForSceneSnapshot(taken));
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_FALSE(application->snapshots().saveSuspendSnapshotForSceneSnapshot(nullptr));
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    EXPECT_EQ(ks_createSnapshotForSceneSnapshotWithName(*KSApplicationTestApi::snapshotManifest(*application),
                                                        *taken, "Launch"),
              nullptr);
    EXPECT_FALSE(application->snapshots().saveSuspendSnapshotForSceneSnapshot(taken));
}

TEST_F(KSSnapshotCaptureTests, DeletingForAContextRemovesThatScaleOnly) {
    ASSERT_EQ(save(context("Launch")), SaveResult::Saved);
    std::shared_ptr<WKSceneSnapshotContext> single = context("Launch");
    single->setScale(1);
    ASSERT_EQ(save(single), SaveResult::Saved);

    application->snapshots().deleteSnapshotForContext(single);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored().front()->imageScale(), 2);

    std::shared_ptr<WKSceneSnapshotContext> incomplete = context();
    incomplete->setSceneID("");
    application->snapshots().deleteSnapshotForContext(incomplete);
    EXPECT_EQ(TestEnvironment::logs()
                  .recordsContaining("Unable to delete snapshot due to incomplete context")
                  .size(),
              1u);
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(KSSnapshotCaptureTests, ASceneKeepsOnePictureOfHowItSuspended) {
    ASSERT_TRUE(application->snapshots().saveSuspendSnapshotForSceneSnapshot(scene->createSnapshotWithContext(context())));
    ASSERT_EQ(stored().size(), 1u);
    const std::string firstImage = stored().front()->imagePath();
    ASSERT_TRUE(application->snapshots().saveSuspendSnapshotForSceneSnapshot(scene->createSnapshotWithContext(context())));
    ASSERT_EQ(stored().size(), 1u) << "the new picture replaces the old one";
    EXPECT_NE(stored().front()->imagePath(), firstImage);
    // The first picture may still be being written on the store's thread.
    KSApplicationTestApi::snapshotManifest(*application)->imageStore()->waitUntilWritten();
    EXPECT_FALSE(FileManager::fileExists(firstImage)) << "and its file goes with it";
}

TEST_F(KSSnapshotCaptureTests, ANewSuspendPictureTakesTheBytesOfTheOneItReplacesOnceNothingHoldsThem) {
    const auto suspend = [&] {
        // Snapshots taken in one turn share one drawing: each return home is a turn of its own.
        RunLoop::runUntilIdle();
        // At the scene's own scale its pictures are laid together as they are.
        std::shared_ptr<WKSceneSnapshotContext> ownScale = context();
        ownScale->setScale(1);
        return application->snapshots().saveSuspendSnapshotForSceneSnapshot(
            scene->createSnapshotWithContext(ownScale));
    };
    const auto picture = [&] {
        return stored().empty() ? nullptr : stored().front()->cachedImageForInterfaceOrientation(0);
    };
    const auto filesWritten = [&] {
        KSApplicationTestApi::snapshotManifest(*application)->imageStore()->waitUntilWritten();
    };
    ASSERT_TRUE(suspend());
    std::shared_ptr<TKImage> shown = picture();
    ASSERT_NE(shown, nullptr);
    const TKPixelBuffer scenePicture = *shown->pixelBuffer();
    filesWritten();

    // A picture something still shows is left as it is: the new one has bytes of its own.
    ASSERT_TRUE(suspend());
    ASSERT_NE(picture(), nullptr);
    EXPECT_NE(picture()->pixelBuffer()->data(), shown->pixelBuffer()->data());
    EXPECT_TRUE(*shown->pixelBuffer() == scenePicture);
    shown = nullptr;

    // Once nothing shows it, the next picture is laid in its bytes, its file
    // written or not.
    const std::uint8_t* replacedBytes = picture()->pixelBuffer()->data();
    ASSERT_TRUE(suspend());
    ASSERT_NE(picture(), nullptr);
    EXPECT_EQ(picture()->pixelBuffer()->data(), replacedBytes);
    EXPECT_TRUE(*picture()->pixelBuffer() == scenePicture);
    ASSERT_EQ(stored().size(), 1u);
    filesWritten();
    EXPECT_TRUE(FileManager::fileExists(stored().front()->imagePath()));
}

TEST_F(KSSnapshotCaptureTests, ANamedPictureReplacesItsNamesakeAndTheSuspendPicture) {
    ASSERT_TRUE(application->snapshots().saveSuspendSnapshotForSceneSnapshot(scene->createSnapshotWithContext(context())));
    ASSERT_EQ(save(context("Launch")), SaveResult::Saved);
    ASSERT_EQ(save(context("Other")), SaveResult::Saved);
    ASSERT_EQ(save(context("Launch")), SaveResult::Saved);
    std::vector<std::optional<std::string>> names;
    for (const auto& snapshot : stored()) {
        names.push_back(snapshot->name());
    }
    EXPECT_EQ(names, (std::vector<std::optional<std::string>>{"Other", "Launch"}));
}

TEST_F(KSSnapshotCaptureTests, DeletingForAContextRemovesOnlyThePicturesItNames) {
    ASSERT_EQ(save(context("Launch")), SaveResult::Saved);
    ASSERT_EQ(save(context("Other")), SaveResult::Saved);
    application->snapshots().deleteSnapshotForContext(context("Launch"));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored().front()->name(), "Other");
}

} // namespace
