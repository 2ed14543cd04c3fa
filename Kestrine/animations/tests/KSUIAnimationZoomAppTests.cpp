#include "animations/KSUIAnimationZoomApp.h"
#include "animations/KSUIAnimationZoomAppTestApi.h"
#include "animations/KSUIAnimationControllerTestApi.h"
#include "base/KSShellServices.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSideAppState.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWPlatform.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "wallpaper/KSWallpaperStyleInfo.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Direction = KSUIAnimationZoomApp::ZoomDirection;
using Kind = KSAppStatusBarTransitionKind;
using O = TKInterfaceOrientation;

const std::string kNotes = "com.example.notes";

// A zoom whose motion runs until the test ends it.
class PendingZoom final : public KSUIAnimationZoomApp {
public:
    using KSUIAnimationZoomApp::KSUIAnimationZoomApp;

protected:
    void startAnimation() override {}
};

class KSUIAnimationZoomAppTests : public ::testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        using KSTestDevice::application;
        KSTestDevice::install({application(kNotes)}, false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        notes = KSWorkspaceApplication::entityForApplication(
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kNotes));
    }

    // A zoom of the notes application: launched when zooming up, left when zooming down.
    std::shared_ptr<KSUIAnimationZoomApp> zoom(Direction direction) {
        auto animation = std::make_shared<PendingZoom>(request, direction);
        animation->setTransitionContextProvider(
            std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
                direction == Direction::Up ? notes : nullptr, direction == Direction::Down ? notes : nullptr));
        return animation;
    }

    std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
    std::shared_ptr<KSWorkspaceApplication> notes;
};

} // namespace

TEST_F(KSUIAnimationZoomAppTests, DurationAndDelayComeFromTheRequestOrTheDevice) {
    struct Case {
        const char* name;
        Direction direction;
        std::int64_t deviceClass;
        Value duration;
        Value delay;
        double expectedDuration;
        double expectedDelay;
        bool prefersSnapshot;
    };
    const Case cases[] = {
        {"launch on a phone", Direction::Up, 1, Value(), Value(), 0.4, 0, false},
        {"launch on a tablet", Direction::Up, 2, Value(), Value(), 0.5, 0, false},
        {"launch with its own timing", Direction::Up, 1, Value(0.7), Value(0.1), 0.7, 0.1, false},
        {"suspend with duration 0.25", Direction::Down, 1, Value(0.25), Value(), 0.25, 0, true},
        {"suspend on a tablet with a delay", Direction::Down, 2, Value(), Value(0.2), 0.5, 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SWPlatform::sharedInstance()->setDeviceClass(c.deviceClass);
        notes->clearActivationSettings();
        notes->clearDeactivationSettings();
        if (c.direction == Direction::Up) {
            if (!c.duration.isNull()) notes->setObjectForActivationSetting(c.duration, kKSAppActivationSettingAnimationDuration);
            if (!c.delay.isNull()) notes->setObjectForActivationSetting(c.delay, kKSAppActivationSettingAnimationDelay);
        } else {
            if (!c.duration.isNull()) {
                notes->setObjectForDeactivationSetting(c.duration, kKSDeactivationSettingAppAnimationDuration);
            }
            if (!c.delay.isNull()) notes->setObjectForDeactivationSetting(c.delay, kKSDeactivationSettingAppAnimationDelay);
        }
        const auto animation = zoom(c.direction);
        EXPECT_DOUBLE_EQ(animation->animationSettings()->duration(), c.expectedDuration);
        EXPECT_DOUBLE_EQ(animation->animationSettings()->delay(), c.expectedDelay);
        EXPECT_EQ(KSUIAnimationZoomAppTestApi::prefersSceneSnapshot(*animation), c.prefersSnapshot);
        // Read once, the settings stay.
        EXPECT_EQ(animation->animationSettings(), animation->animationSettings());
    }
}

TEST_F(KSUIAnimationZoomAppTests, OnlyALaunchThatDemandsLiveContentWaitsForTheLiveScene) {
    EXPECT_FALSE(KSUIAnimationZoomAppTestApi::requiresLiveHostView(*zoom(Direction::Up)));
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
    EXPECT_TRUE(KSUIAnimationZoomAppTestApi::requiresLiveHostView(*zoom(Direction::Up)));
    EXPECT_FALSE(KSUIAnimationZoomAppTestApi::requiresLiveHostView(*zoom(Direction::Down)));
}

TEST_F(KSUIAnimationZoomAppTests, StatusBarTransitionKinds) {
    const auto opaque = std::make_shared<TKStatusBarStyleRequest>(TKStatusBarStyleRequest::kOpaqueBlackStyle, false, 0,
                                                                  nullptr);
    const auto translucent = std::make_shared<TKStatusBarStyleRequest>(0, false, 0, nullptr);
    struct Case {
        const char* name;
        bool goingHome;
        bool folderOpen;
        std::shared_ptr<const TKStatusBarStyleRequest> app;
        O appOrientation;
        bool appHidden;
        bool inCompatibilityFrame;
        Kind kind;
        bool zoomOther;
    };
    const Case cases[] = {
        {"same opaque bar stays on launch", false, false, opaque, O::Portrait, false, false, Kind::Persist, false},
        {"same opaque bar stays on suspend", true, false, opaque, O::Portrait, false, false, Kind::Persist, false},
        {"hidden app bar on suspend", true, false, opaque, O::Portrait, true, false, Kind::FadeIn, false},
        {"hidden app bar on launch", false, false, opaque, O::Portrait, true, false, Kind::FadeOut, false},
        {"bar in the compatibility frame", false, false, opaque, O::Portrait, false, true, Kind::FadeOut, true},
        {"translucent app bar", false, false, translucent, O::Portrait, false, false, Kind::FadeOut, true},
        {"other orientation", true, false, opaque, O::LandscapeLeft, false, false, Kind::FadeIn, true},
        {"folder open: no fake bar", true, true, translucent, O::Portrait, false, false, Kind::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KSUIAnimationZoomApp::StatusBarState state;
        state.goingHome = c.goingHome;
        state.homeScreenHasOpenFolder = c.folderOpen;
        state.appStyleRequest = c.app;
        state.appOrientation = c.appOrientation;
        state.appStatusBarHidden = c.appHidden;
        state.appIncludesStatusBarInCompatibilityFrame = c.inCompatibilityFrame;
        state.homeStyleRequest = opaque;
        state.homeOrientation = O::Portrait;
        const auto info = KSUIAnimationZoomApp::statusBarTransitionInfoForState(state);
        EXPECT_EQ(info.transitionKind, c.kind);
        EXPECT_EQ(info.zoomOther, c.zoomOther);
        // Going home the bar ends as the home screen's; launching it starts as it.
        EXPECT_EQ(c.goingHome ? info.endStyleRequest : info.startStyleRequest, opaque);
        EXPECT_EQ(info.startOrientation, c.goingHome ? c.appOrientation : O::Portrait);
        EXPECT_EQ(info.endOrientation, c.goingHome ? O::Portrait : c.appOrientation);
        const auto remaining = c.goingHome ? info.startStyleRequest : info.endStyleRequest;
        EXPECT_EQ(remaining, c.kind == Kind::Persist ? c.app : opaque);
    }
}

TEST_F(KSUIAnimationZoomAppTests, CancelledLaunchFromASingleAppLayoutNeverTurnsTheWallpaperBlack) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    auto animation = zoom(Direction::Up);
    animation->enableSteppingWithAnimationSettings(SWAnimationSettings::settingsWithDuration(0.4));
    animation->begin();
    animation->cancelTransition();
    ASSERT_TRUE(animation->isGoingHome());
    wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        KSWallpaperStyleBlur, static_cast<std::int64_t>(KSWallpaperStylePriority::Trellis), KSWallpaperVariantHomeScreen,
        nullptr);
    KSUIAnimationZoomAppTestApi::animateWallpaperWithFactory(*animation, nullptr);
    const auto info = wallpaper->homescreenStyleInfo();
    // Nothing is left at the side-application priorities, and black was never
    // set there (a removed priority keeps the state it last held).
    EXPECT_EQ(info->highestValidPriority(), -1);
    const auto side = info->priorityInfoForPriority(static_cast<std::int64_t>(KSWallpaperStylePriority::TrellisAnimation));
    EXPECT_NE(side.styleTransitionState.endStyle, KSWallpaperStyleBlack);
    EXPECT_FALSE(wallpaper->shouldDelayHomescreenStyleUpdates());
}

TEST_F(KSUIAnimationZoomAppTests, HidesTheRealStatusBarWhileItRunsAndGivesItBack) {
    auto animation = zoom(Direction::Up);
    animation->begin();
    const auto assertion = animation->_hideStatusBarAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_TRUE(assertion->isValid());
    EXPECT_TRUE(assertion->statusBarHidden());
    EXPECT_EQ(assertion->level(), KSUIAnimationZoomApp::kHideStatusBarAssertionLevel);
    EXPECT_EQ(assertion->reason(), KSUIAnimationControllerTestApi::animationIdentifier(*animation));

    animation->_noteAnimationDidFinish();
    RunLoop::runUntilIdle();
    ASSERT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_FALSE(assertion->isValid());
    EXPECT_EQ(animation->_hideStatusBarAssertion(), nullptr);
    EXPECT_EQ(animation->_contextHostView(), nullptr);
}
