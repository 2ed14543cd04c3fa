#include "base/KSShellServices.h"
#include "workspace/KSWorkspaceDoubleHeightStatusBarFunctions.h"

#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestLaunch.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "audio/AudioSystemController.h"
#include "dispatch/RunLoop.h"
#include "display/ScreenSharingServer.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

#include <gtest/gtest.h>

namespace {

// A device already set up: the setup application is not in front.
class KSWorkspaceDoubleHeightStatusBarTests : public KSShellTest {
protected:
    void SetUp() override { KSShellTest::SetUp(); }
    // Taps the bar with `styleOverride` over the home screen; answers whether
    // the calls screen came up as the in-call alert.
    bool tapShowsTheCallsScreen(std::int64_t styleOverride) {
        inCallService.serviceName = KSRemoteAlertAdapter::kInCallServiceBundleIdentifier;
        inCallService.className = KSRemoteAlertAdapter::kInCallServiceViewControllerClassName;
        inCallService.install();
        KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, styleOverride);
        RunLoop::advance(3);
        RunLoop::runUntilIdle();
        const auto& current = KSShellServices::current().telephony().inCallAlertManager()->currentActiveInCallAlert();
        return current && KSWorkspaceActiveAlert() == current && inCallService.made == 1;
    }
    KSRemoteAlertTesting::Registration inCallService;
    static std::string frontmost() {
        const auto application = KSWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : std::string();
    }
};

TEST_F(KSWorkspaceDoubleHeightStatusBarTests, TheNavigationBarTappedOverTheHomeScreenOpensMaps) {
    ASSERT_EQ(frontmost(), "");
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, kKSStatusBarStyleOverrideNavigation);
    RunLoop::advance(10);
    EXPECT_EQ(frontmost(), "com.orvane.maps");
}

TEST_F(KSWorkspaceDoubleHeightStatusBarTests, TheLocationBarOpensTheLocatingApplicationThatIsNotInFront) {
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_NE(weatherly, nullptr);
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, kKSStatusBarStyleOverrideLocating);
    RunLoop::advance(3);
    ASSERT_EQ(frontmost(), "") << "nothing uses location yet";

    weatherly->statusBar().takeStatusBarStyleOverridesAssertion(std::make_shared<KSSStatusBarStyleOverridesAssertion>(
        KSApplicationStatusBar::kBackgroundLocationStatusBarStyleOverride, weatherly->pid(), false, true));
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, kKSStatusBarStyleOverrideLocating);
    RunLoop::advance(10);
    EXPECT_EQ(frontmost(), "com.example.weatherly");
}

TEST_F(KSWorkspaceDoubleHeightStatusBarTests, ATapOverAnApplicationThatIsNotInFrontDoesNothing) {
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_NE(weatherly, nullptr);
    KSWorkspaceHandleDoubleHeightStatusBarTap(weatherly, kKSStatusBarStyleOverrideNavigation);
    RunLoop::advance(3);
    EXPECT_EQ(frontmost(), "");
}

TEST_F(KSWorkspaceDoubleHeightStatusBarTests, TheCallBarWithNoApplicationInTheCallShowsTheCallsScreenAgain) {
    EXPECT_TRUE(tapShowsTheCallsScreen(kKSStatusBarStyleOverrideInCall));
}

TEST_F(KSWorkspaceDoubleHeightStatusBarTests, TheInCallAlertBarShowsTheCallsScreenAgain) {
    EXPECT_TRUE(tapShowsTheCallsScreen(kKSStatusBarStyleOverrideInCallAlert));
}

TEST_F(KSWorkspaceDoubleHeightStatusBarTests, TheHearingAidBarPostsItsNotificationUnlessLocked) {
    int posts = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        KSStatusBarReturnToHearingAidNotification, nullptr, nullptr,
        [&posts](const Notification&) { ++posts; });
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, kKSStatusBarStyleOverrideHearingAid);
    EXPECT_EQ(posts, 1);

    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, kKSStatusBarStyleOverrideHearingAid);
    EXPECT_EQ(posts, 1) << "over the lock screen only the application the front alert stands for may act";
    NotificationCenter::defaultCenter()->removeObserver(token);
}

} // namespace

TEST_F(KSWorkspaceDoubleHeightStatusBarTests, TheRecordingBarOpensTheApplicationThatRecords) {
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_NE(weatherly, nullptr);
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, kKSStatusBarStyleOverrideRecording);
    RunLoop::advance(3);
    ASSERT_EQ(frontmost(), "") << "nothing records yet";

    ASSERT_TRUE(KSTestLaunchInBackground(weatherly));
    RunLoop::advance(5);
    ASSERT_GT(weatherly->pid(), 0);
    AudioSystemController::sharedInstance()->setRecordingPID(weatherly->pid());
    EXPECT_EQ(KSApp()->recording().nowRecordingApp(), weatherly);
    EXPECT_TRUE(KSWorkspaceIsApplicationRecordingAudio(weatherly));
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, kKSStatusBarStyleOverrideRecording);
    RunLoop::advance(10);
    EXPECT_EQ(frontmost(), "com.example.weatherly");

    AudioSystemController::sharedInstance()->setRecordingPID(0);
    EXPECT_EQ(KSApp()->recording().nowRecordingApp(), nullptr);
    EXPECT_FALSE(KSWorkspaceIsApplicationRecordingAudio(weatherly));
}

TEST_F(KSWorkspaceDoubleHeightStatusBarTests, TheScreenSharingBarTellsTheScreenSharingServer) {
    const auto server = ScreenSharingServer::sharedInstance();
    const auto taps = server->statusBarTapCount();
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, kKSStatusBarStyleOverrideScreenSharing);
    EXPECT_EQ(server->statusBarTapCount(), taps + 1);
    EXPECT_EQ(frontmost(), "");
}
