#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"
#include "hardware/KSReachabilityManagerTestApi.h"
#include "search/KSHomeScreenPullDownSearchViewController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKTextEffectsWindow.h"
#include "toolkit/TKTextSelectionNotifications.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Longer than the reachability spring takes to settle.
constexpr double kSlideTime = 5;
constexpr const char* kActivationMetricKey =
    "com.orvane.kestrine.reachability.activated.ks.KSHomeScreenPullDownSearchViewController";

// The pull-down search host shown in a window, on a device that does or does
// not offer reachability.
class KSSearchHostReachabilityTests : public testing::Test {
protected:
    void useDevice(bool reachability) {
        DeviceProfile device;
        device.screenSize = {375, 667};
        device.capabilities = Value{{std::string(KSReachabilityManager::kReachabilityCapability), Value(reachability)}};
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    }
    void showHost() {
        host = std::make_shared<KSHomeScreenPullDownSearchViewController>();
        window = std::make_shared<TKWindow>();
        window->setRootViewController(host);
        window->setHidden(false);
        RunLoop::runUntilIdle();
        for (const std::string_view name :
             {TKTextSelectionWillTranslateForReachabilityNotification, TKTextSelectionDidTranslateForReachabilityNotification}) {
            tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(name), nullptr, nullptr, [this](const Notification& n) { posted.push_back(n.name()); }));
        }
    }
    void TearDown() override {
        for (const auto& token : tokens) NotificationCenter::defaultCenter()->removeObserver(token);
    }
    static std::shared_ptr<KSReachabilityManager> manager() {
        return KSShellServices::current().hardware().reachabilityManager();
    }
    static void setModeActive(bool active) {
        KSReachabilityManagerTestApi::updateReachabilityModeActiveWithRequestingObserver(*manager(), active,
                                                                                         nullptr);
    }
    double slideOffset() const {
        return KSShellServices::current()
                   .settings().prototypeController()
                   ->rootSettings()
                   ->reachabilitySettings()
                   ->yOffsetFactor() *
               window->bounds().height();
    }
    static std::int64_t count(const std::string& key) { return AnalyticsCounters::sharedInstance()->valueForScalarKey(key); }

    std::shared_ptr<KSHomeScreenPullDownSearchViewController> host;
    std::shared_ptr<TKWindow> window;
    std::vector<std::shared_ptr<Object>> tokens;
    std::vector<std::string> posted;
};

} // namespace

TEST_F(KSSearchHostReachabilityTests, OnlyASupportingDeviceLetsTheHostTakePart) {
    for (const bool supported : {false, true}) {
        useDevice(supported);
        showHost();
        ASSERT_TRUE(host->isReachabilityEnabled()) << "the pull-down host asks for it";
        EXPECT_EQ(host->reachabilityContainerView(), host->view());
        EXPECT_EQ(host->dismissReachabilityGesture() != nullptr, supported) << supported;
        if (supported) {
            EXPECT_FALSE(host->dismissReachabilityGesture()->isEnabled());
        }
        setModeActive(true);
        RunLoop::advance(kSlideTime);
        EXPECT_EQ(host->view()->transform().ty, supported ? slideOffset() : 0) << supported;
        setModeActive(false);
        RunLoop::advance(kSlideTime);
    }
}

TEST_F(KSSearchHostReachabilityTests, TheSlideRunsAsAWorkspaceEventHoldingTheQueueUntilItEnds) {
    useDevice(true);
    showHost();
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    setModeActive(true);
    const double y = slideOffset();
    ASSERT_GT(y, 0);
    EXPECT_TRUE(queue->isLocked()) << "while the content slides";
    EXPECT_EQ(host->view()->transform().ty, y);
    EXPECT_TRUE(host->dismissReachabilityGesture()->isEnabled());
    EXPECT_EQ(host->dismissReachabilityGesture()->view(), window) << "on the container's superview";
    for (const auto& effects : {TKTextEffectsWindow::sharedTextEffectsWindow(),
                                TKTextEffectsWindow::sharedTextEffectsWindowAboveStatusBar()}) {
        EXPECT_TRUE(effects->usesRemoteHosting());
        EXPECT_EQ(effects->hostedWindowOffset(), (Point{0, y}));
    }
    EXPECT_EQ(posted, std::vector<std::string>{std::string(TKTextSelectionWillTranslateForReachabilityNotification)});
    RunLoop::advance(kSlideTime);
    EXPECT_FALSE(queue->isLocked());
    EXPECT_EQ(posted.back(), std::string(TKTextSelectionDidTranslateForReachabilityNotification));
    EXPECT_EQ(count(kActivationMetricKey), 1);

    setModeActive(false);
    RunLoop::advance(kSlideTime);
    EXPECT_EQ(host->view()->transform(), AffineTransform{});
    EXPECT_FALSE(host->dismissReachabilityGesture()->isEnabled());
    EXPECT_EQ(host->dismissReachabilityGesture()->view(), nullptr);
    EXPECT_FALSE(TKTextEffectsWindow::sharedTextEffectsWindow()->usesRemoteHosting());
    EXPECT_FALSE(queue->isLocked());
    EXPECT_EQ(posted.size(), 4u);
}

TEST_F(KSSearchHostReachabilityTests, AQuickActionMenuOrADisappearedHostIgnoresTheManager) {
    useDevice(true);
    showHost();
    KSUIIconFirmpressController::_setPeekingOrShowing(true);
    setModeActive(true);
    RunLoop::advance(kSlideTime);
    EXPECT_EQ(host->view()->transform(), AffineTransform{});
    EXPECT_FALSE(host->dismissReachabilityGesture()->isEnabled());
    setModeActive(false);
    KSUIIconFirmpressController::_setPeekingOrShowing(false);

    host->beginAppearanceTransitionAnimated(false, false);
    host->endAppearanceTransition();
    setModeActive(true);
    RunLoop::advance(kSlideTime);
    EXPECT_EQ(host->view()->transform(), AffineTransform{});
}

TEST_F(KSSearchHostReachabilityTests, TheDismissTapTakesOnlyTouchesOnOrAboveTheSlidContent) {
    useDevice(true);
    showHost();
    setModeActive(true);
    RunLoop::advance(kSlideTime);
    const double y = slideOffset();
    const auto tap = host->dismissReachabilityGesture();
    struct Case {
        double screenY;
        bool receives;
    };
    for (const auto& c : std::vector<Case>{{y - 40, true}, {y, true}, {y + 1, false}, {y + 200, false}}) {
        const auto touch = std::make_shared<TKTouch>(Point{100, c.screenY}, TKTouchType::Direct, 1);
        EXPECT_EQ(host->gestureRecognizerShouldReceiveTouch(tap, touch), c.receives) << c.screenY;
    }
}

TEST_F(KSSearchHostReachabilityTests, LeavingByTouchCountsOnlyAnActiveMode) {
    useDevice(true);
    manager()->setReachabilityEnabled(true);
    showHost();
    const std::string key = KSSearchEtceteraMultiplexingViewController::kDismissesByTouchMetricKey;
    host->handleCancelReachabilityGesture();
    EXPECT_EQ(count(key), 0);

    setModeActive(true);
    RunLoop::advance(kSlideTime);
    host->dismissReachability();
    EXPECT_FALSE(manager()->reachabilityModeActive());
    EXPECT_EQ(count(key), 1);
    RunLoop::advance(kSlideTime);
    EXPECT_EQ(host->view()->transform(), AffineTransform{}) << "the host slides back itself";

    // With the user's setting off the tap does nothing.
    manager()->setReachabilityEnabled(false);
    EXPECT_FALSE(manager()->reachabilityEnabled());
    host->dismissReachability();
    EXPECT_EQ(count(key), 1);
}
