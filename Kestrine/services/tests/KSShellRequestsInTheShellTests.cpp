#include "ServicesTestSupport.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSThermalController.h"
#include "core/KSUIController.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "switcher/KSSwitchAppList.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSSystemServiceKeys.h"
#include "kestrineuiservices/KSUIBiometricResource.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWebClip.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using servicestest::serveRequest;
using Bytes = std::vector<std::uint8_t>;
using E = KSSMessageEncoding;

// A booted shell and a system process that holds the entitlements of the
// suppression and wallpaper requests.
class KSShellRequestsInTheShellTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        RunLoop::runUntilIdle();
        SWProcessTable::Process daemon;
        daemon.processName = "tool";
        daemon.entitlements = Value{{"com.orvane.kestrine.thermalWarningSuppression", Value(true)},
                                    {std::string(KSSBiometricsServiceUnlockSuppressionAssertionEntitlement), Value(true)},
                                    {"com.orvane.kestrine.setWallpaperVariant", Value(true)}};
        SWProcessTable::sharedInstance()->addProcessWithPID(7003, daemon);
        token = SWAuditToken::tokenForPID(7003)->auditToken();
        TestEnvironment::logs().clear();
    }

    std::optional<KSSReplyFrame::Decoded> send(std::string_view name, const std::vector<KSSMessageValue>& arguments,
                                               const std::vector<KSSMessageEncoding>& reply = {}) {
        return KSSReplyFrame::decode(serveRequest(token, name, arguments), reply);
    }
    std::int32_t code(std::string_view name, const std::vector<KSSMessageValue>& arguments) {
        return send(name, arguments)->returnCode;
    }
    static std::shared_ptr<KSApplication> application(const std::string& bundleIdentifier) {
        return KSApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    static void activate(const std::string& bundleIdentifier) {
        ASSERT_TRUE(KSWorkspaceActivateApplicationWithActions(application(bundleIdentifier), {}, nullptr));
        RunLoop::advance(10);
    }

    KSTestShell shell;
    KSSMessageTrailer::AuditToken token{};
};

TEST_F(KSShellRequestsInTheShellTests, AThermalWarningAssertionLastsWhileItsPortLives) {
    const auto controller = KSThermalController::sharedInstance();
    EXPECT_EQ(code("_KSXXAddThermalWarningSuppressionAssertion", {std::string("game"), KSSMessagePort{0}}),
              KSSReturnRefused);
    const std::uint32_t port = SendRights::insert();
    EXPECT_EQ(code("_KSXXAddThermalWarningSuppressionAssertion", {std::string("game"), KSSMessagePort{port}}),
              KSSReturnSuccess);
    ASSERT_EQ(controller->warningSuppressionAssertions().size(), 1U);
    EXPECT_EQ(controller->warningSuppressionAssertions().front()->reason(), "game");
    SendRights::noteDead(port);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->warningSuppressionAssertions().empty());
    EXPECT_FALSE(SendRights::isValid(port));
}

// Two holders of one reason: fingerprint unlocking comes back with the last.
TEST_F(KSShellRequestsInTheShellTests, BiometricUnlockingStaysOffUntilTheLastHolderOfAReasonEnds) {
    KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(true);
    const auto& coordinator = KSLockScreenManager::sharedInstance()->tesselCoordinator();
    ASSERT_NE(coordinator, nullptr);
    ASSERT_FALSE(coordinator->isUnlockingDisabled());
    const std::uint32_t first = SendRights::insert();
    const std::uint32_t second = SendRights::insert();
    const std::uint32_t kept = SendRights::insert();
    EXPECT_EQ(code("_KSXXAddBiometricAssertion", {std::string("payment"), KSSMessagePort{kept}, std::uint8_t(1)}),
              KSSReturnSuccess);
    EXPECT_FALSE(coordinator->isUnlockingDisabled()) << "type 1 changes nothing";
    EXPECT_EQ(code("_KSXXAddBiometricAssertion", {std::string("payment"), KSSMessagePort{first}, std::uint8_t(0)}),
              KSSReturnSuccess);
    EXPECT_EQ(code("_KSXXAddBiometricAssertion", {std::string("payment"), KSSMessagePort{second}, std::uint8_t(0)}),
              KSSReturnSuccess);
    EXPECT_TRUE(coordinator->isUnlockingDisabled());
    SendRights::noteDead(first);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(coordinator->isUnlockingDisabled()) << "the second holder still holds it";
    SendRights::noteDead(second);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(coordinator->isUnlockingDisabled());
    const std::uint32_t unnamed = SendRights::insert();
    EXPECT_EQ(code("_KSXXAddBiometricAssertion", {std::string(), KSSMessagePort{unnamed}, std::uint8_t(0)}),
              KSSReturnRefused)
        << "no reason";
    EXPECT_FALSE(SendRights::isValid(unnamed)) << "a refusal releases the right";
    SendRights::noteDead(kept);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(SendRights::isValid(kept));
}

TEST_F(KSShellRequestsInTheShellTests, TheNextAndPreviousApplicationsComeUpAsTheSwipeWouldBringThem) {
    activate("com.orvane.calculator");
    activate("com.example.weatherly");
    const auto list = KSUIController::sharedInstance()->switchAppList();
    list->setList({"com.example.weatherly", "com.orvane.calculator"});
    EXPECT_EQ(code("_KSXXSwitchToNextApp", {}), KSSReturnSuccess);
    RunLoop::advance(10);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application("com.orvane.calculator"));
    EXPECT_EQ(code("_KSXXSwitchToPreviousApp", {}), KSSReturnSuccess);
    RunLoop::advance(10);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application("com.example.weatherly"));
    EXPECT_EQ(code("_KSXXSwitchToPreviousApp", {}), KSSReturnSuccess);
    RunLoop::advance(10);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application("com.example.weatherly")) << "no wrapping round";
}

TEST_F(KSShellRequestsInTheShellTests, AnAddedWebClipGetsAPlaceOnTheHomeScreen) {
    TKWebClip::Description description;
    description.identifier = "news";
    description.title = "News";
    description.pageURL = "https://news.example/";
    ASSERT_FALSE(TKWebClip(description).writeToDisk().has_value());
    const auto& model = KSIconController::sharedInstance()->model();
    EXPECT_EQ(code("_KSXXAddWebClip", {std::string("news")}), KSSReturnSuccess);
    const auto icon = model->bookmarkIconForWebClipIdentifier("news");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(model->rootFolder()->indexPathForIcon(*icon).has_value());
    EXPECT_EQ(code("_KSXXAddWebClip", {std::string("news")}), KSSReturnSuccess);
    std::size_t placed = 0;
    model->rootFolder()->enumerateAllIconsUsingBlock(
        [&](const std::shared_ptr<KSIcon>& each, const KSIndexPath&, bool&) { placed += each == icon ? 1 : 0; });
    EXPECT_EQ(placed, 1U) << "a clip is placed once";
    EXPECT_EQ(code("_KSXXAddWebClip", {std::string("missing")}), KSSReturnSuccess);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Unable to find webclip with identifier [missing]").size(), 1U);
}

} // namespace
