/*
 * Runs the wallpaper controller inside a started test workspace and checks how style requests made
 * in an application's name reach the home variant. Two applications are installed and one is
 * launched, so one owns the screen and the other stays in the background. Requests go in through
 * the controller's bundle-identifier methods; results are read back from the home variant's style
 * info by priority, from the coordinator's description, or from a scene's host manager. The
 * workspace must be running and the launch settled before the checks mean anything.
 */
#include "base/KSShellServices.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperControllerCoordinator.h"

#include "applications/KSApplication.h"
#include "testsupport/KSTestLaunch.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyleInfo.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";
constexpr std::int64_t kApplication = 1;
constexpr std::int64_t kApplicationAnimation = 2;
constexpr std::int64_t kTrellisAnimation = 4;

class KSWallpaperControllerCoordinatorTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // The workspace starts before the controller is fetched, and Notes is launched while Maps is
    // merely installed. Running the loop for ten seconds lets the launch settle; the last
    // assertion stops a test whose premise, Notes in front, does not hold.
    void SetUp() override {
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, kMaps});
        wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier(kNotes)));
        RunLoop::advance(10);
        ASSERT_EQ(KSWorkspaceFrontmostApplication(), registry->applicationWithBundleIdentifier(kNotes));
    }

    // The home variant's request at `priority`, if one is held.
    std::optional<KSWallpaperStyle> homeStyleAt(std::int64_t priority) const {
        // The valid flag decides, not the style, because an entry whose request was removed can
        // still carry its last state.
        const auto info = wallpaper->homescreenStyleInfo()->priorityInfoForPriority(priority);
        return info.valid ? std::optional(info.styleTransitionState.endStyle) : std::nullopt;
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSWallpaperController> wallpaper;
};

} // namespace

TEST_F(KSWallpaperControllerCoordinatorTests, TheHomeVariantFollowsOnlyThePrimaryApplicationsStates) {
    // The launch left the front application's own style in place.
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    EXPECT_EQ(homeStyleAt(kApplication), notes->wallpaperStyle());
    EXPECT_EQ(homeStyleAt(kApplicationAnimation), std::nullopt);

    // Notes is in front, so its request at priority 2 takes hold beside the one at priority 1, and
    // removing it leaves the priority 1 request as it was.
    EXPECT_TRUE(wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        KSWallpaperStyleBlur, kNotes, kApplicationAnimation, nullptr));
    EXPECT_EQ(homeStyleAt(kApplicationAnimation), KSWallpaperStyleBlur);
    EXPECT_TRUE(wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        kNotes, kApplicationAnimation, nullptr));
    EXPECT_EQ(homeStyleAt(kApplicationAnimation), std::nullopt);
    EXPECT_EQ(homeStyleAt(kApplication), notes->wallpaperStyle());

    // An application that is not on screen is stored but changes nothing.
    EXPECT_FALSE(wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        KSWallpaperStyleBlack, kMaps, kApplication, nullptr));
    EXPECT_EQ(homeStyleAt(kApplication), notes->wallpaperStyle());
    // The false result above means that nothing visible changed, not that the request was refused:
    // the coordinator's description still names Maps.
    EXPECT_NE(wallpaper->trellisCoordinator()->description().find(kMaps), std::string::npos);
}

TEST_F(KSWallpaperControllerCoordinatorTests, OtherPrioritiesAndMissingIdentifiersAreHandledAsTheControllerWould) {
    // With no identifier and a style at priority 4, the call answers false and leaves no entry
    // behind.
    EXPECT_FALSE(wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        KSWallpaperStyleBlack, std::nullopt, kTrellisAnimation, nullptr));
    EXPECT_EQ(homeStyleAt(kTrellisAnimation), std::nullopt);
    // Priority 4 goes straight to the home variant, whichever application names it.
    wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(KSWallpaperStyleBlack, kMaps,
                                                                                  kTrellisAnimation, nullptr);
    EXPECT_EQ(homeStyleAt(kTrellisAnimation), KSWallpaperStyleBlack);
    wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(kMaps, kTrellisAnimation,
                                                                                    nullptr);
    EXPECT_EQ(homeStyleAt(kTrellisAnimation), std::nullopt);
}

TEST_F(KSWallpaperControllerCoordinatorTests, AnOpaqueApplicationOnScreenIsHostedOnBlack) {
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    ASSERT_FALSE(notes->isTranslucent());
    const auto hostManager = notes->scenes().mainScene()->hostManager();
    // Clearing the colour first means that a colour found afterwards was set in answer to the blur
    // request.
    hostManager->setDefaultBackgroundColorWhileHosting(nullptr);
    wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(KSWallpaperStyleBlur, kNotes,
                                                                                  kApplicationAnimation, nullptr);
    EXPECT_NE(hostManager->defaultBackgroundColorWhileHosting(), nullptr);
}
