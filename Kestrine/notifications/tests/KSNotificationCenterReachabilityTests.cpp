/*
 * Puts the notification sheet into reachability mode and checks how far its content drops, what
 * stays in place, which taps end the mode and what is counted. The fixture sets a simulated device
 * profile and shows a new controller in a visible window. The tests then activate the mode and
 * advance the simulated run loop past the spring before reading the settled frames. The analytics
 * counters, workspace event queue and reachability manager are shared, so counts are compared with
 * a value read beforehand and switched flags are put back.
 */
#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManagerTestApi.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "notifications/KSNotificationSeparatorView.h"

#include "hardware/KSReachabilityManager.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Longer than the reachability spring takes to settle.
constexpr double kSlideTime = 5;
constexpr const char* kActivationMetricKey =
    "com.orvane.kestrine.reachability.activated.ks.KSNotificationCenterViewController";

// The pulled-down sheet shown in a window filling the screen, on a device
// that offers reachability unless a test says otherwise.
class KSNotificationCenterReachabilityTests : public testing::Test {
protected:
    void SetUp() override { show(true); }
    // Replaces both controller and window, so a test can call it again to start over on another
    // kind of device. The profile is set before the controller is made, so anything read at
    // creation or on appearing already sees the chosen capability.
    void show(bool reachability) {
        DeviceProfile device;
        device.screenSize = {375, 667};
        device.capabilities =
            Value{{std::string(KSReachabilityManager::kReachabilityCapability), Value(reachability)}};
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        controller = std::make_shared<KSNotificationCenterViewController>();
        window = std::make_shared<TKWindow>();
        window->setRootViewController(controller);
        window->setHidden(false);
        // The appearance is driven by hand as a begin and end pair, and the run loop is then
        // drained so no queued work is left to move frames after a test has read them.
        controller->beginAppearanceTransitionAnimated(true, false);
        controller->endAppearanceTransition();
        RunLoop::runUntilIdle();
    }
    // The expected drop comes from the live settings and not from a fixed number: a factor of 0.5,
    // say, on the 667 point high window would give 333.5.
    double slideOffset() const {
        return KSShellServices::current()
                   .settings().prototypeController()
                   ->rootSettings()
                   ->reachabilitySettings()
                   ->yOffsetFactor() *
               window->bounds().size.height;
    }
    // A frame is given in its superview's coordinates, so the conversion starts from there.
    // Comparing the converted point still works if the hairline's frame is changed to make up for
    // a parent that moved.
    Point separatorOnScreen() const {
        const auto& separator = controller->bottomSeparator();
        return separator->superview()->convertPointToView(separator->frame().origin, nullptr);
    }
    static std::int64_t count(const std::string& key) {
        return AnalyticsCounters::sharedInstance()->valueForScalarKey(key);
    }
    static std::shared_ptr<KSReachabilityManager> manager() {
        return KSShellServices::current().hardware().reachabilityManager();
    }

    std::shared_ptr<KSNotificationCenterViewController> controller;
    std::shared_ptr<TKWindow> window;
};

} // namespace

TEST_F(KSNotificationCenterReachabilityTests, OnlyADeviceWithReachabilityMakesTheTap) {
    EXPECT_NE(controller->tapToCancelReachabilityGestureRecognizer(), nullptr);
    show(false);
    EXPECT_EQ(controller->tapToCancelReachabilityGestureRecognizer(), nullptr);
    // The handler is called directly, although this device lacks the capability, to show that
    // activation does not make or attach a recognizer by itself.
    controller->handleReachabilityModeActivated();
    RunLoop::advance(kSlideTime);
    EXPECT_TRUE(controller->containerView()->gestureRecognizers().empty()) << "the container never gets one";
}

TEST_F(KSNotificationCenterReachabilityTests, TheContentSlidesDownOnceWhileTheHairlineStaysPut) {
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    const Point contentOrigin = controller->contentView()->frame().origin;
    const Point separator = separatorOnScreen();
    const Rect tab = controller->grabberContentView()->frame();
    const std::int64_t before = count(kActivationMetricKey);

    controller->handleReachabilityModeActivated();
    // Read before the run loop advances: activation takes the lock at once, and it is released by
    // the time the slide has settled.
    EXPECT_TRUE(queue->isLocked()) << "the shift holds the workspace queue";
    EXPECT_TRUE(controller->showingForReachability());
    RunLoop::advance(kSlideTime);
    EXPECT_FALSE(queue->isLocked());
    EXPECT_DOUBLE_EQ(controller->contentView()->frame().origin.y, slideOffset());
    EXPECT_EQ(controller->contentView()->frame().origin.x, contentOrigin.x);
    EXPECT_EQ(separatorOnScreen(), separator);
    EXPECT_EQ(count(kActivationMetricKey), before + 1);

    // The tab becomes a full-width strip under the hairline, above the content.
    const auto grabber = controller->grabberContentView();
    // The strip's top moves down by the hairline plus 6 and its height shrinks by the same amount,
    // so its bottom edge stays where the tab's was. With a 0.5 point hairline, both change by 6.5.
    const double hairline = controller->bottomSeparator()->height();
    EXPECT_EQ(grabber->frame(),
              (Rect{{0, tab.origin.y + hairline + 6},
                    {controller->contentView()->frame().size.width, tab.size.height - hairline - 6}}));
    EXPECT_FALSE(controller->grabberBackgroundView()->isHidden());
    EXPECT_FALSE(grabber->clipsToBounds());
    const auto& stack = controller->containerView()->subviews();
    EXPECT_EQ(stack.back(), grabber) << "above the content's clipping view";

    // The mode is already showing, so this must neither add a second offset to the content, nor
    // count another activation, nor leave the queue locked.
    controller->handleReachabilityModeActivated();
    EXPECT_FALSE(queue->isLocked()) << "a second activation finishes at once";
    RunLoop::advance(kSlideTime);
    EXPECT_DOUBLE_EQ(controller->contentView()->frame().origin.y, slideOffset());
    EXPECT_EQ(count(kActivationMetricKey), before + 1);
}

TEST_F(KSNotificationCenterReachabilityTests, ATapAboveTheLoweredContentEndsTheModeAndOnlyThere) {
    manager()->setReachabilityEnabled(true);
    // The manager is put into the mode as well as the controller, because the test later checks
    // that the tap ended it in both places.
    KSReachabilityManagerTestApi::updateReachabilityModeActiveWithRequestingObserver(*manager(), true,
                                                                                     nullptr);
    controller->handleReachabilityModeActivated();
    RunLoop::advance(kSlideTime);
    const auto tap = controller->tapToCancelReachabilityGestureRecognizer();
    // The recognizer sits on the container only while the mode lasts. If it were not attached
    // here, the taps below would prove nothing, hence the assertion.
    ASSERT_EQ(tap->view(), controller->containerView());
    const std::int64_t before = count(KSNotificationCenterViewController::kDismissesByTouchMetricKey);
    // The lowered content begins at this y. A tap 40 points below it lands on the content and one
    // 40 points above lands in the space left free, with the same x for both.
    const double top = slideOffset();
    auto& injector = *TKEventInjector::sharedInstance();

    // Looked at well within the keep-alive, which ends the mode a while after the last touch.
    injector.tap({100, top + 40});
    RunLoop::advance(0.5);
    EXPECT_TRUE(controller->showingForReachability()) << "a tap on the content";
    EXPECT_TRUE(manager()->reachabilityModeActive());

    injector.tap({100, top - 40});
    RunLoop::advance(kSlideTime);
    EXPECT_FALSE(controller->showingForReachability());
    EXPECT_FALSE(manager()->reachabilityModeActive());
    EXPECT_EQ(count(KSNotificationCenterViewController::kDismissesByTouchMetricKey), before + 1);
    EXPECT_EQ(controller->contentView()->frame().origin.y, 0);
    EXPECT_EQ(tap->view(), nullptr);

    // With the mode already gone the tap's handler counts nothing.
    controller->handleCancelReachabilityGesture();
    RunLoop::advance(kSlideTime);
    EXPECT_EQ(count(KSNotificationCenterViewController::kDismissesByTouchMetricKey), before + 1);
    manager()->setReachabilityEnabled(false);
}

TEST_F(KSNotificationCenterReachabilityTests, DisappearingPutsContentHairlineAndTabBack) {
    const Rect content = controller->contentView()->frame();
    const Rect separator = controller->bottomSeparator()->frame();
    const Rect tab = controller->grabberContentView()->frame();
    const Rect chevron = controller->grabberView()->frame();
    const bool tabBackgroundHidden = controller->grabberBackgroundView()->isHidden();
    controller->handleReachabilityModeActivated();
    RunLoop::advance(kSlideTime);
    // Makes sure the content really moved. Without this, the comparisons after disappearing would
    // also pass if activation had done nothing.
    ASSERT_NE(controller->contentView()->frame(), content);

    controller->beginAppearanceTransitionAnimated(false, false);
    controller->endAppearanceTransition();
    // The disappearance is not animated, but time still passes so that a leftover part of the
    // slide would show up in the frames compared below.
    RunLoop::advance(kSlideTime);
    EXPECT_FALSE(controller->showingForReachability());
    EXPECT_EQ(controller->contentView()->frame(), content);
    EXPECT_EQ(controller->bottomSeparator()->frame(), separator);
    EXPECT_EQ(controller->grabberContentView()->frame(), tab);
    EXPECT_EQ(controller->grabberView()->frame(), chevron);
    EXPECT_EQ(controller->grabberBackgroundView()->isHidden(), tabBackgroundHidden);
    EXPECT_TRUE(controller->grabberContentView()->clipsToBounds());
    EXPECT_TRUE(controller->grabberContentView()->layer()->allowsGroupOpacity());
    EXPECT_TRUE(controller->containerView()->gestureRecognizers().empty());
    EXPECT_FALSE(WKWorkspaceEventQueue::sharedInstance()->isLocked());
}

TEST_F(KSNotificationCenterReachabilityTests, AQuickActionMenuKeepsTheSheetWhereItIs) {
    KSUIIconFirmpressController::_setPeekingOrShowing(true);
    controller->handleReachabilityModeActivated();
    RunLoop::advance(kSlideTime);
    // The flag belongs to the class and not to this controller, so it is cleared before the test
    // ends to keep later activations from being held back.
    KSUIIconFirmpressController::_setPeekingOrShowing(false);
    EXPECT_FALSE(controller->showingForReachability());
    EXPECT_EQ(controller->contentView()->frame().origin.y, 0);
}
