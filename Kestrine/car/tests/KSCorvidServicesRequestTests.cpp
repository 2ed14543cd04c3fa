#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "car/KSCorvidStatusBarViewController.h"
#include "services/tests/ServicesTestSupport.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DeadNameSource.h"
#include "kestrineservices/KSSReplyFrame.h"
#include "sillwork/SWAuditToken.h"
#include "welkin/WKProcess.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

class KSCorvidServicesRequestTests : public KSCorvidPhoneWithCarApplications {
protected:
    KSSMessageTrailer::AuditToken tokenOf(const char* bundleIdentifier) const {
        const auto record = registry->applicationWithBundleIdentifier(bundleIdentifier);
        return SWAuditToken::tokenForPID(record->pid())->auditToken();
    }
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
    const std::uint32_t fence = SendRights::insert();

    EXPECT_EQ(codeOf(servicestest::serveRequest(tokenOf(kNavigation), "_KSXXWorkspaceCarStatusBarChange",
                                                {std::uint8_t(1), std::int32_t(401), 0.0, KSSMessagePort{fence}})),
              KSSReturnSuccess);
    EXPECT_FALSE(SendRights::isValid(fence));
    EXPECT_EQ(logged("Entitlement com.orvane.kestrine.corvid.hideStatusBar required to hide the car statusBar"), 1u);
    EXPECT_FALSE(navigation->boolForStateSetting(kKSStateSettingCorvidStatusBarHidden));
    EXPECT_EQ(navigation->objectForStateSetting(kKSStateSettingCorvidStatusBarStyle).integerValue(), 401);
    EXPECT_EQ(controller->statusBarViewController()->requestedStyle(), 401);
    EXPECT_FALSE(controller->statusBarViewController()->isStatusBarHidden());
}

TEST_F(KSCorvidServicesRequestTests, AnApplicationWithoutACarScreenMayNotStyleTheCarStatusBar) {
    launch(kNotes);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    EXPECT_EQ(codeOf(servicestest::serveRequest(tokenOf(kNotes), "_KSXXWorkspaceCarStatusBarChange",
                                                {std::uint8_t(0), std::int32_t(401), 0.0, KSSMessagePort{0}})),
              KSSReturnSuccess);
    EXPECT_EQ(logged("app isn't corvidCapable -> result_t _KSXXWorkspaceCarStatusBarChange("), 1u);
    EXPECT_FALSE(registry->applicationWithBundleIdentifier(kNotes)
                     ->objectForStateSetting(kKSStateSettingCorvidStatusBarStyle)
                     .isNumber());
}

TEST_F(KSCorvidServicesRequestTests, AnUnhandledBackFromTheCarsApplicationSendsItHome) {
    launch(kNavigation);
    const auto controller = plugInCar();
    RunLoop::advance(5);
    ASSERT_TRUE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_EQ(codeOf(servicestest::serveRequest(tokenOf(kNavigation), "_KSXXHandleCarBackButton", {})),
              KSSReturnSuccess);
    RunLoop::advance(10);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
}

} // namespace
