/*
 * Serves car requests as if a running application had sent them and checks what becomes of them. A
 * test launches its applications, plugs in a car, lets the loop settle and then serves an encoded
 * request under the sender's audit token. The reply code is success in these tests even when a
 * wish is refused, so the outcome is read from the log, the sender's stored state settings and the
 * car's status bar controller. An application has to be launched before its token is made, because
 * the token comes from the pid of its process.
 */
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "car/KSCorvidStatusBarViewController.h"
#include "services/tests/ServicesTestSupport.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DeadNameSource.h"
#include "kestrineservices/KSSReplyFrame.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "welkin/WKProcess.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

class KSCorvidServicesRequestTests : public KSCorvidPhoneWithCarApplications {
protected:
    // The sender is known to the service by this token alone, so changing the bundle identifier
    // changes who is asking. The record and the token are dereferenced directly: the application
    // must be registered and running.
    KSSMessageTrailer::AuditToken tokenOf(const char* bundleIdentifier) const {
        const auto record = registry->applicationWithBundleIdentifier(bundleIdentifier);
        return SWAuditToken::tokenForPID(record->pid())->auditToken();
    }
    // Keeps only the return code of the decoded frame. The reply has to decode, as the result is
    // dereferenced at once.
    static std::int32_t codeOf(const std::vector<std::uint8_t>& reply) {
        return KSSReplyFrame::decode(reply, {})->returnCode;
    }
};

TEST_F(KSCorvidServicesRequestTests, TheTopApplicationStylesTheCarStatusBarButHidesItOnlyWithTheEntitlement) {
    launch(kNavigation);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    const auto navigation = registry->applicationWithBundleIdentifier(kNavigation);
    ASSERT_EQ(controller->effectiveTopDisplay(), navigation);
    // The test's own send right travels as the fence port, so its fate can be checked once the
    // request has been served.
    const std::uint32_t fence = SendRights::insert();

    EXPECT_EQ(codeOf(servicestest::serveRequest(tokenOf(kNavigation), "_KSXXWorkspaceCarStatusBarChange",
                                                {std::uint8_t(1), std::int32_t(401), 0.0, KSSMessagePort{fence}})),
              KSSReturnSuccess);
    // The right is gone although the hiding was refused: the fence is used up on this path too.
    EXPECT_FALSE(SendRights::isValid(fence));
    EXPECT_EQ(logged("Entitlement com.orvane.kestrine.corvid.hideStatusBar required to hide the car statusBar"), 1u);
    // The two wishes in one request are judged apart: the hidden flag is dropped for want of the
    // entitlement, while style 401 is stored and reaches the bar.
    EXPECT_FALSE(navigation->boolForStateSetting(kKSStateSettingCorvidStatusBarHidden));
    EXPECT_EQ(navigation->objectForStateSetting(kKSStateSettingCorvidStatusBarStyle).integerValue(), 401);
    EXPECT_EQ(controller->statusBarViewController()->requestedStyle(), 401);
    EXPECT_FALSE(controller->statusBarViewController()->isStatusBarHidden());
}

// An entitled top application hides the car status bar; an application
// behind it has its wish stored and the bar left as the top one wants it.
TEST_F(KSCorvidServicesRequestTests, AnEntitledTopApplicationHidesTheCarStatusBarAndOneBehindIsOnlyStored) {
    // The launch order decides the roles: the navigation application comes last and is on top, the
    // messages application stays behind it.
    launch(kMessages);
    launch(kNavigation);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    const auto navigation = registry->applicationWithBundleIdentifier(kNavigation);
    const auto messages = registry->applicationWithBundleIdentifier(kMessages);
    ASSERT_EQ(controller->effectiveTopDisplay(), navigation);
    // Entitlements are looked up by process, so a copy of the process entry is given the
    // entitlement and registered again under the same pid. This has to follow the launch, which
    // supplies the pid; the messages process is left as it was.
    SWProcessTable::Process entitled = *SWProcessTable::sharedInstance()->processForPID(navigation->pid());
    entitled.entitlements = Value{{"com.orvane.kestrine.corvid.hideStatusBar", Value(true)}};
    SWProcessTable::sharedInstance()->addProcessWithPID(navigation->pid(), entitled);

    const auto change = [&](const char* sender, bool hidden, std::int32_t style) {
        return codeOf(servicestest::serveRequest(tokenOf(sender), "_KSXXWorkspaceCarStatusBarChange",
                                                 {std::uint8_t(hidden ? 1 : 0), style, 0.3, KSSMessagePort{0}}));
    };
    EXPECT_EQ(change(kNavigation, true, 402), KSSReturnSuccess);
    RunLoop::advance(1);
    EXPECT_TRUE(navigation->boolForStateSetting(kKSStateSettingCorvidStatusBarHidden));
    EXPECT_TRUE(controller->statusBarViewController()->isStatusBarHidden());
    EXPECT_EQ(controller->statusBarViewController()->requestedStyle(), 402);
    EXPECT_EQ(logged("required to hide the car statusBar"), 0u);

    // The sender behind asks for a visible bar in style 403. That style lands in its own settings,
    // while the bar stays hidden in style 402 as the top application asked.
    EXPECT_EQ(change(kMessages, false, 403), KSSReturnSuccess);
    RunLoop::advance(1);
    EXPECT_EQ(messages->objectForStateSetting(kKSStateSettingCorvidStatusBarStyle).integerValue(), 403);
    EXPECT_TRUE(controller->statusBarViewController()->isStatusBarHidden());
    EXPECT_EQ(controller->statusBarViewController()->requestedStyle(), 402);
}

TEST_F(KSCorvidServicesRequestTests, AnApplicationWithoutACarScreenMayNotStyleTheCarStatusBar) {
    launch(kNotes);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    EXPECT_EQ(codeOf(servicestest::serveRequest(tokenOf(kNotes), "_KSXXWorkspaceCarStatusBarChange",
                                                {std::uint8_t(0), std::int32_t(401), 0.0, KSSMessagePort{0}})),
              KSSReturnSuccess);
    EXPECT_EQ(logged("app isn't corvidCapable -> result_t _KSXXWorkspaceCarStatusBarChange("), 1u);
    // Asking whether the setting is a number tells a style that was never stored from one stored
    // as 0.
    EXPECT_FALSE(registry->applicationWithBundleIdentifier(kNotes)
                     ->objectForStateSetting(kKSStateSettingCorvidStatusBarStyle)
                     .isNumber());
}

TEST_F(KSCorvidServicesRequestTests, AnUnhandledBackFromTheCarsApplicationSendsItHome) {
    launch(kNavigation);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    // Has to hold before the request, or the false result after it would prove nothing.
    ASSERT_TRUE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_EQ(codeOf(servicestest::serveRequest(tokenOf(kNavigation), "_KSXXHandleCarBackButton", {})),
              KSSReturnSuccess);
    // The loop is given time after the reply, so the check sees where the application ends up and
    // not the state at the moment of answering.
    RunLoop::advance(10);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
}

} // namespace
