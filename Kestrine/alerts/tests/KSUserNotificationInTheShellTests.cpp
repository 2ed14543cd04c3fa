/*
 * Boots a shell, locks it and plays a client that sends one notification request over the shell's
 * port, to check when the default button's application launch goes ahead. Both tests share the
 * fixture's path: the request is packed as bytes and sent, the run loop is turned until the alert
 * shows, and its button is pressed. They then part at the unlock, which fails in one and succeeds
 * in the other. The reply to the sender and the launch are checked separately, because the reply
 * comes while the launch is still waiting.
 */
#include "alerts/KSAlertController.h"
#include "lock/KSLockScreenManagerTestApi.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSUserNotificationAlert.h"
#include "alerts/KSUserNotificationCenter.h"
#include "alerts/KSUserNotificationKeys.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "settings/KSPrototypeController.h"
#include "testsupport/KSTestShell.h"

#include "kestrineservices/KSSMessageBytes.h"
#include "kestrineservices/KSSServicesConnection.h"
#include "sillwork/SWPeerCredentials.h"
#include "sillwork/SWProcessTable.h"

#include "core/Kestrine.h"
#include "dispatch/RunLoop.h"
#include "foundation/PropertyList.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kApplication = "com.example.weatherly";

// A launched shell, locked with the user not authenticated; this test
// program is an entitled sender on the shell's own user-notification port.
class KSUserNotificationInTheShellTests : public testing::Test {
public:
    // The order matters: the peer is admitted before anything connects, and the shell is booted
    // before its lock screen manager and port are asked for. The passcode is set before locking
    // and authentication is dropped after it, so a launch has a passcode to wait for.
    void SetUp() override {
        SWProcessTable::Process process;
        process.processName = "sender";
        process.entitlements = Value{{std::string(KSUserNotificationCenter::kEntitlement), Value(true)}};
        // Sender and shell live in one process here, so the entitlement is recorded against this
        // process's own credentials.
        SWProcessTable::sharedInstance()->admitPeer(SWPeerCredentials::ofCurrentProcess(), process);
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        manager = KSShellServices::current().lock().lockScreenManager();
        KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
        connection = KSSServicesConnection::connectToPort(KSUserNotificationCenter::kPortName);
        ASSERT_TRUE(connection);
    }

    // Shows an alert over the lock screen whose default button opens the application, and presses it.
    std::shared_ptr<KSUserNotificationAlert> pressLaunchingDefaultButton(std::int32_t token) {
        const Value request{{kSysUserNotificationTokenKey, Value(token)},
                            {kSysUserNotificationAlertHeaderKey, Value("Open the forecast?")},
                            {kSysUserNotificationAlertTopMostKey, Value(true)},
                            {KSUserNotificationDisplayActionButtonOnLockScreen, Value(true)},
                            {KSUserNotificationForcesModalAlertAppearance, Value(true)},
                            {KSUserNotificationDefaultResponseLaunchBundleID, Value(kApplication)}};
        const Value::Bytes plist = PropertyList::write(request, PropertyList::Format::XML).bytes;
        // The message is a 28-byte header, zero except for the two fields stored below, followed
        // by the XML property list. The field at byte 4 holds the whole length, header included: a
        // 500-byte list gives 528.
        std::vector<std::uint8_t> message(28, 0);
        KSSMessageBytes::store(message, 4, static_cast<std::uint32_t>(28 + plist.size()));
        KSSMessageBytes::store(message, 8, std::uint32_t(5));
        message.insert(message.end(), plist.begin(), plist.end());
        EXPECT_TRUE(connection->send(message));
        // The first call handles the message that was sent; the second moves time on so that the
        // alert can finish appearing before it is looked up.
        RunLoop::runUntilIdle();
        RunLoop::advance(1);
        const auto alerts = KSUserNotificationCenter::liveAlerts();
        // Exactly one live alert is required, since front() below would otherwise be ambiguous.
        // Failing here with a null result lets the calling test stop at its ASSERT_TRUE instead of
        // dereferencing a missing controller.
        if (alerts.size() != 1 || !alerts.front()->alertController() ||
            alerts.front()->alertController()->actions().empty()) {
            ADD_FAILURE() << "the alert is not shown with its button";
            return nullptr;
        }
        const auto alert = alerts.front();
        // Shown over the lock screen, in the alert-item window.
        const auto window = alert->alertController()->view()->window();
        EXPECT_TRUE(window && !window->isHidden() && window->windowLevel() > KSPrototypeController::kLockScreenWindowLevel);
        // The last action of the controller is taken as the default button. The loop runs again
        // afterwards so that the reply has been sent by the time answer() reads it.
        alert->alertController()->_performAction(alert->alertController()->actions().back());
        RunLoop::runUntilIdle();
        return alert;
    }

    // Reads the response as a 32-bit integer at byte 20 of the reply, or gives -1 when there is no
    // reply.
    std::int32_t answer() {
        const auto reply = connection->receive(false);
        return reply ? KSSMessageBytes::load<std::int32_t>(*reply, 20) : -1;
    }

    // An application still activating counts as running, so a launch that has begun but not
    // finished also fails the test that expects none. An unknown application counts as not
    // running.
    bool applicationRuns() const {
        const auto app =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kApplication);
        return app && (app->isRunning() || app->lifecycle().isActivating());
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSSServicesConnection> connection;
};

} // namespace

TEST_F(KSUserNotificationInTheShellTests, TheDefaultButtonOpensNothingWhenTheUnlockFails) {
    const auto alert = pressLaunchingDefaultButton(1);
    ASSERT_TRUE(alert);
    // The sender has its answer at once; the launch waits for the passcode.
    EXPECT_EQ(answer(), kSysUserNotificationDefaultResponse);
    EXPECT_TRUE(alert->defaultResponseAppLaunchWaitingForPasscode());

    // Ends the pending unlock with a failure. The two seconds that follow give a wrongly started
    // launch time to show up before its absence is checked.
    KSLockScreenManagerTestApi::runUnlockActionBlock(*manager, false);
    RunLoop::advance(2);
    EXPECT_FALSE(alert->defaultResponseAppLaunchWaitingForPasscode());
    EXPECT_FALSE(applicationRuns());
}

TEST_F(KSUserNotificationInTheShellTests, TheDefaultButtonOpensItsApplicationAfterASuccessfulUnlock) {
    const auto alert = pressLaunchingDefaultButton(1);
    ASSERT_TRUE(alert);
    EXPECT_EQ(answer(), kSysUserNotificationDefaultResponse);
    // Checked before the unlock, so that the launch seen at the end can only have come after it.
    EXPECT_FALSE(applicationRuns());

    // Authentication comes first, so that the unlock request finds the user already authenticated
    // and needs no passcode entry.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {});
    RunLoop::advance(10);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(alert->defaultResponseAppLaunchWaitingForPasscode());
    EXPECT_TRUE(applicationRuns());
}
