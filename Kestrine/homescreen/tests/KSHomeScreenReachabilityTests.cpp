#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "testsupport/KSTestShell.h"

#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSFloatyFolderView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolderIcon.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "rearward/RWSTouchInjector.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

bool has(TKView& view, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const auto recognizers = view.gestureRecognizers();
    return recognizer && std::ranges::find(recognizers, recognizer) != recognizers.end();
}

// The idle home screen of a phone on which reachability is on.
class KSHomeScreenReachabilityTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(
            shell, 1, {375, 667}, 2, nullptr, Value{{std::string(KSReachabilityManager::kReachabilityCapability), true}});
        ASSERT_NE(controller, nullptr);
        reachability = KSShellServices::current().hardware().reachabilityManager();
        reachability->setReachabilityEnabled(true);
        // Reduced motion slides in a fixed 0.3 s instead of a spring.
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
        view = controller->_rootFolderController()->rootFolderView();
    }
    void TearDown() override {
        if (reachability) reachability->deactivateReachabilityModeForObserver(nullptr);
    }

    // Reachability ends by itself when nothing touches the screen for a while: act soon.
    void activate() {
        reachability->toggleReachability();
        RunLoop::advance(kSlide);
        ASSERT_TRUE(reachability->reachabilityModeActive());
    }

    static constexpr double kSlide = 0.35;
    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSReachabilityManager> reachability;
    std::shared_ptr<KSRootFolderView> view;
};

} // namespace

TEST_F(KSHomeScreenReachabilityTests, ATapAboveTheMovedDownPagesTakesThemBackAndEndsReachability) {
    const auto tap = view->_tapToCancelReachabilityGestureRecognizer();
    ASSERT_NE(tap, nullptr);
    EXPECT_FALSE(has(*view, tap)) << "watched for only while the pages are down";
    activate();
    ASSERT_TRUE(controller->reachability().isReachabilityModeActive());
    EXPECT_TRUE(has(*view, tap));
    EXPECT_TRUE(has(*view, view->_swipeToCancelReachabilityGestureRecognizer()));
    EXPECT_TRUE(has(*view, view->_swipeToRevealNotificationCenterGestureRecognizer()));
    const double offset = view->reachabilityYOffset();
    ASSERT_GT(offset, 0);

    const auto counters = AnalyticsCounters::sharedInstance();
    const auto before = counters->valueForScalarKey("com.orvane.kestrine.reachability.dismissesByTouch");
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->tap(view->convertPointToView({187, offset / 2}, nullptr)));
    RunLoop::advance(kSlide);
    EXPECT_FALSE(controller->reachability().isReachabilityModeActive());
    EXPECT_FALSE(reachability->reachabilityModeActive());
    EXPECT_EQ(counters->valueForScalarKey("com.orvane.kestrine.reachability.dismissesByTouch"), before + 1);
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
    EXPECT_FALSE(has(*view, tap));
}

TEST_F(KSHomeScreenReachabilityTests, OnTheMovedDownPagesATapIsTheirsAndASwipeUpEndsReachability) {
    activate();
    const double offset = view->reachabilityYOffset();
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->tap(view->convertPointToView({187, offset + 5}, nullptr)));
    RunLoop::advance(0.5);
    EXPECT_TRUE(reachability->reachabilityModeActive()) << "a tap on the moved pages leaves them down";

    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe(view->convertPointToView({187, offset + 300}, nullptr),
                                                          view->convertPointToView({187, offset + 100}, nullptr), 0.2,
                                                          6));
    // The swipe's own 0.2 s, then the slide back.
    RunLoop::advance(0.2 + kSlide);
    EXPECT_FALSE(reachability->reachabilityModeActive());
    EXPECT_FALSE(controller->reachability().isReachabilityModeActive());
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
    EXPECT_FALSE(WKWorkspaceEventQueue::sharedInstance()->isLocked()) << "the slide back is over";
}

TEST_F(KSHomeScreenReachabilityTests, AnOpenFolderMovesItsBoxAndTitleDownAndBack) {
    ASSERT_NE(hometest::openStandardFolder(controller), nullptr);
    ASSERT_TRUE(controller->hasOpenFolder());
    const auto folder = std::dynamic_pointer_cast<KSFloatyFolderView>(
        controller->openFolderController()->contentView());
    ASSERT_NE(folder, nullptr);
    const Rect box = folder->scalingView()->frame();
    const Rect title = folder->titleTextField()->frame();

    activate();
    ASSERT_TRUE(folder->isLaidOutForReachability());
    const double offset = folder->reachabilityYOffset();
    EXPECT_GT(offset, 0);
    EXPECT_NEAR(folder->titleTextField()->frame().minY(),
                folder->window()->bounds().height() * KSShellServices::current()
                                                          .settings().prototypeController()
                                                          ->rootSettings()
                                                          ->reachabilitySettings()
                                                          ->yOffsetFactor(),
                1e-9)
        << "the title's top at the reachable height";
    EXPECT_NEAR(folder->scalingView()->frame().minY(), box.minY() + offset, 1e-9);
    EXPECT_NEAR(folder->titleTextField()->frame().minY(), title.minY() + offset, 1e-9);
    folder->layoutIfNeeded();
    EXPECT_NEAR(folder->scalingView()->frame().minY(), box.minY() + offset, 1e-9) << "a layout keeps the move";

    reachability->toggleReachability();
    RunLoop::advance(kSlide);
    EXPECT_FALSE(folder->isLaidOutForReachability());
    EXPECT_EQ(folder->scalingView()->frame(), box);
    EXPECT_EQ(folder->titleTextField()->frame().origin, title.origin);
}

TEST_F(KSHomeScreenReachabilityTests, WithAFolderOpenATapAboveTheMovedDownBoxEndsReachabilityAndNothingMore) {
    ASSERT_NE(hometest::openStandardFolder(controller), nullptr);
    const auto folder = std::dynamic_pointer_cast<KSFloatyFolderView>(
        controller->openFolderController()->contentView());
    ASSERT_NE(folder, nullptr);
    activate();
    const double offset = folder->reachabilityYOffset();
    ASSERT_GT(offset, 40);

    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->tap(folder->convertPointToView({187, offset / 2 + 10}, nullptr)));
    RunLoop::advance(kSlide);
    EXPECT_FALSE(reachability->reachabilityModeActive());
    EXPECT_FALSE(folder->isLaidOutForReachability());
    EXPECT_TRUE(controller->hasOpenFolder()) << "the tap ended reachability only";

    // With the box down, a tap below it still closes the folder.
    activate();
    const Rect box = folder->scalingView()->frame();
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->tap(folder->convertPointToView({box.midX(), box.maxY() + 20}, nullptr)));
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_FALSE(controller->hasOpenFolder());
}

TEST_F(KSHomeScreenReachabilityTests, WithTheFolderBoxDownTheStatusBarIsNoPlaceToCloseItFrom) {
    ASSERT_NE(hometest::openStandardFolder(controller), nullptr);
    const auto folder = std::dynamic_pointer_cast<KSFloatyFolderView>(
        controller->openFolderController()->contentView());
    ASSERT_NE(folder, nullptr);
    const auto receives = [&folder](double screenY) {
        const auto touch = std::make_shared<TKTouch>(Point{187, screenY}, TKTouchType::Direct, 1);
        return folder->gestureRecognizerShouldReceiveTouch(folder->tapGesture(), touch);
    };
    const double statusBarY = TKStatusBar::applicationStatusBar().windowFrame().midY();
    EXPECT_TRUE(receives(statusBarY)) << "outside the box, and no reachability";
    activate();
    ASSERT_TRUE(folder->isLaidOutForReachability());
    EXPECT_FALSE(receives(statusBarY));
    EXPECT_TRUE(receives(TKStatusBar::applicationStatusBar().windowFrame().maxY() + 10)) << "below the status bar";
}

TEST_F(KSHomeScreenReachabilityTests, AnActivationWhileAFolderOpensIsTurnedDownAtOnce) {
    const auto folderIcon = controller->rootIconListAtIndex(0)->icons().back();
    ASSERT_TRUE(folderIcon->isFolderIcon());
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, nullptr);
    RunLoop::advance(0.05);
    ASSERT_TRUE(controller->hasAnimatingFolder());
    reachability->toggleReachability();
    EXPECT_FALSE(controller->reachability().isReachabilityModeActive());
    EXPECT_FALSE(reachability->reachabilityModeActive()) << "the manager hears the deactivation for this observer";
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_TRUE(controller->hasOpenFolder());
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
}

TEST_F(KSHomeScreenReachabilityTests, WhileEditingThePagesStayWhereTheyAre) {
    controller->setIsEditing(true);
    reachability->toggleReachability();
    RunLoop::advance(kSlide);
    EXPECT_FALSE(controller->reachability().isReachabilityModeActive());
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
    controller->setIsEditing(false);
}

TEST_F(KSHomeScreenReachabilityTests, OpeningAFolderTakesTheMovedDownPagesBackFirst) {
    activate();
    ASSERT_TRUE(controller->reachability().isReachabilityModeActive());
    const auto folderIcon = controller->rootIconListAtIndex(0)->icons().back();
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, nullptr);
    EXPECT_FALSE(controller->reachability().isReachabilityModeActive()) << "at once, ahead of the folder";
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_TRUE(controller->hasOpenFolder());
    EXPECT_FALSE(reachability->reachabilityModeActive());
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
}

// A turn takes what reachability moved down back at once, before the content
// turns: the pages, and an open folder's box and title.
TEST_F(KSHomeScreenReachabilityTests, ATurnTakesTheMovedDownPagesAndFolderBackAtOnce) {
    const auto root = controller->_rootFolderController();
    const auto turn = [&] {
        root->willRotateToInterfaceOrientation(TKInterfaceOrientation::PortraitUpsideDown, 0);
        root->willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation::PortraitUpsideDown, 0);
    };
    activate();
    ASSERT_NE(view->scrollView()->transform(), AffineTransform::identity());
    turn();
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
    EXPECT_EQ(view->animatingToOrientation(), TKInterfaceOrientation::PortraitUpsideDown);
    EXPECT_EQ(view->reachabilityStatusBarEdgeInsets(),
              root->statusBarInsetsForOrientation(TKInterfaceOrientation::PortraitUpsideDown));
    root->didRotateFromInterfaceOrientation(TKInterfaceOrientation::Portrait);
    reachability->deactivateReachabilityModeForObserver(nullptr);
    RunLoop::advance(kSlide);

    ASSERT_NE(hometest::openStandardFolder(controller), nullptr);
    const auto folder = std::dynamic_pointer_cast<KSFloatyFolderView>(
        controller->openFolderController()->contentView());
    ASSERT_NE(folder, nullptr);
    const double boxY = folder->scalingView()->frame().minY();
    activate();
    ASSERT_TRUE(folder->isLaidOutForReachability());
    turn();
    EXPECT_FALSE(folder->isLaidOutForReachability());
    EXPECT_NEAR(folder->scalingView()->frame().minY(), boxY, 1e-9);
    EXPECT_EQ(folder->animatingToOrientation(), TKInterfaceOrientation::PortraitUpsideDown);
    EXPECT_EQ(folder->reachabilityStatusBarEdgeInsets(), EdgeInsets{}) << "a folder leaves the status bar whole";
    root->didRotateFromInterfaceOrientation(TKInterfaceOrientation::Portrait);
}
