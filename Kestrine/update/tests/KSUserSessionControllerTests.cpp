/*
 * Takes a user session controller through a refused, a completed and a failed logout, through the
 * switch out of a login session, and through placing its progress indicator. A permitted logout
 * puts up its alert and locks the screen before the call returns; the rest happens as the run loop
 * advances. The fixture starts as a single-user device, and tests that need a switch call
 * makeSharedDevice first. The display overlay left behind shows which way a session ended.
 */
#include "base/KSShellServices.h"
#include "update/KSUserSessionController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestLaunch.h"
#include "update/KSLogoutProgressAlertViewController.h"
#include "update/KSUserSessionControllerTestApi.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "accounts/UserManager.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kWeatherly = "com.example.weatherly";

class KSUserSessionControllerTests : public KSShellTest {
protected:
    void SetUp() override {
        // Comes first because the controller is taken from the services of the shell this starts.
        KSShellTest::SetUp();
        session = KSShellServices::current().update().userSessionController();
        users = UMUserManager::sharedManager();
    }

    // An ordinary user's session on a shared device.
    void makeSharedDevice() {
        // The user manager and the controller each keep a setting of their own, so both have to be
        // changed.
        users->setMultiUser(true);
        session->setMultiUserSupported(true);
    }

    // Looked up afresh on each call and null while the display has no overlay, so tests assert
    // that it exists before reading its name.
    std::shared_ptr<RWSDisplayRenderOverlay> overlay() const {
        return RWSDisplayRenderOverlay::existingOverlayForDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    }

    std::shared_ptr<KSUserSessionController> session;
    std::shared_ptr<UMUserManager> users;
};

} // namespace

TEST_F(KSUserSessionControllerTests, ASingleUserDeviceRefusesToLogOutAtOnce) {
    EXPECT_EQ(session->sessionType(), 0);
    EXPECT_FALSE(session->canLogout());
    std::optional<KSUserSessionControllerError> error;
    // Kept apart from the error, because an empty error could mean either success or a completion
    // that was not called.
    bool called = false;
    session->logoutWithCompletion([&](const std::optional<KSUserSessionControllerError>& e) {
        called = true;
        error = e;
    });
    ASSERT_TRUE(called) << "answered synchronously";
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "KSUserSessionControllerDomain");
    EXPECT_EQ(error->code, 1);
    EXPECT_EQ(error->localizedDescription, "logout not permitted");
    // The refusal comes before anything is shown or locked.
    EXPECT_EQ(session->progressAlert(), nullptr);
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

TEST_F(KSUserSessionControllerTests, LoggingOutEndsTheApplicationsBehindTheAlertAndLeavesTheLogoutOverlay) {
    makeSharedDevice();
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kWeatherly);
    ASSERT_TRUE(KSTestLaunchInBackground(weatherly));
    // Launching takes time; without this step the application might not be running yet, and
    // finding it ended later would prove nothing.
    RunLoop::advance(5);
    ASSERT_TRUE(weatherly->isRunning());
    ASSERT_TRUE(session->canLogout());

    bool completed = false;
    session->logoutWithCompletion([&](const std::optional<KSUserSessionControllerError>& error) {
        completed = true;
        EXPECT_FALSE(error);
    });
    // Read before the run loop advances, so the alert and the lock must come from the logout call
    // itself.
    const auto alert = session->progressAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    RunLoop::advance(10);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(weatherly->isRunning());
    EXPECT_TRUE(users->hasSwitchBeenReady()) << "the switch waited for the applications, then went on";
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->name(), "logout");
    EXPECT_TRUE(overlay()->isFrozen());
    // Still refused although the completion has already run without an error.
    EXPECT_FALSE(session->canLogout()) << "a logout is under way";
}

TEST_F(KSUserSessionControllerTests, AFailedSwitchTakesTheAlertAwayAndEndsTheLogout) {
    makeSharedDevice();
    // Arms a failure for the next switch; its text comes back below as the error's description.
    users->failNextSwitchWithError("no login user");
    std::optional<KSUserSessionControllerError> error;
    session->logoutWithCompletion([&](const std::optional<KSUserSessionControllerError>& e) { error = e; });
    // The alert has to be up at this point, or finding none at the end would not show that the
    // failure took it away.
    ASSERT_NE(session->progressAlert(), nullptr);
    RunLoop::advance(5);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription, "no login user");
    EXPECT_EQ(session->progressAlert(), nullptr);
    EXPECT_FALSE(session->isLoggingOut());
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(KSUserSessionControllerTests, ALoginSessionLeavesTheLoginOverlayWithoutEndingApplications) {
    makeSharedDevice();
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kWeatherly);
    ASSERT_TRUE(KSTestLaunchInBackground(weatherly));
    RunLoop::advance(5);
    ASSERT_TRUE(weatherly->isRunning());
    session->setLoginSession(true);
    const auto ordinary = std::make_shared<UMUser>(502, UMUser::kUserTypeOrdinary, "Ada", "Lovelace");
    // Both calls run in this order on one serial queue, while the test goes on to advance the main
    // loop. The user is captured by value and so outlives the lines that made it.
    DispatchQueue::serial("switch")->async([this, ordinary] {
        session->willSwitchToUser(ordinary);
        session->readyToSwitchToUser(ordinary);
    });
    RunLoop::advance(5);
    // The same application is ended by a logout, so its survival here comes from the login
    // session.
    EXPECT_TRUE(weatherly->isRunning());
    EXPECT_EQ(session->progressAlert(), nullptr);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->name(), "login");
}

// Positions are in portrait coordinates whichever way the device is held. On a screen of 400 by
// 800 the portrait point is (200, 680). In landscape the user's lower edge is one of the long
// sides, so y is 400 and x is 60 or 340, each 60 from its side.
TEST_F(KSUserSessionControllerTests, TheProgressIndicatorSitsLowInTheMiddleAsTheUserSeesIt) {
    const Size size = TKScreen::mainScreen()->bounds().size;
    const Point portrait = KSUserSessionControllerTestApi::portraitOrientedProgressLocationForOrientation(
        TKInterfaceOrientation::Portrait);
    EXPECT_DOUBLE_EQ(portrait.x, 0.5 * size.width);
    EXPECT_DOUBLE_EQ(portrait.y, 0.85 * size.height);
    for (const auto orientation : {TKInterfaceOrientation::LandscapeLeft, TKInterfaceOrientation::LandscapeRight}) {
        const Point point =
            KSUserSessionControllerTestApi::portraitOrientedProgressLocationForOrientation(orientation);
        EXPECT_DOUBLE_EQ(point.y, 0.5 * size.height) << "centred along the long side";
        // Taking the nearer side accepts either long edge, so the test does not fix which
        // orientation uses which. The tolerance absorbs the rounding of the subtraction.
        EXPECT_NEAR(std::min(point.x, size.width - point.x), 0.15 * size.width, 1e-9);
    }
}
