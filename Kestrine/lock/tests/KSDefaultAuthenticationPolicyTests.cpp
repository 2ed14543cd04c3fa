#include "base/KSShellServices.h"
#include "lock/KSDefaultAuthenticationPolicy.h"

#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSetupManager.h"

#include "escrow/ESCClient.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

bool enter(const std::string& passcode) {
    bool succeeded = false;
    KSUserAuthenticationController::sharedInstance()->processAuthenticationRequest(
        KSFAuthenticationRequest::forPasscode(passcode, 0, [&](bool success) { succeeded = success; }));
    return succeeded;
}

} // namespace

// Before the shell has started, nothing takes the user's authentication away;
// once it has, the passcode is asked for again as usual.
TEST(KSDefaultAuthenticationPolicyTests, RevocationWaitsForTheStartUp) {
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    authentication->setPolicy(std::make_shared<KSDefaultAuthenticationPolicy>());
    authentication->setPasscode("2580");
    authentication->setAuthenticated(true);
    authentication->revokeAuthenticationImmediatelyForPublicReason("too early");
    EXPECT_TRUE(authentication->isAuthenticated());

    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto booted = KSUserAuthenticationController::sharedInstance();
    ASSERT_TRUE(std::dynamic_pointer_cast<KSDefaultAuthenticationPolicy>(booted->policy())) << "start-up hands it over";
    booted->setPasscode("2580");
    booted->setAuthenticated(true);
    booted->revokeAuthenticationImmediatelyForPublicReason("test");
    EXPECT_FALSE(booted->isAuthenticated());
}

// While the device is being set up, the first passcode proved is cached as
// the backup's passphrase; a wrong one, a later one, or one outside setup is not.
TEST(KSDefaultAuthenticationPolicyTests, APasscodeProvedDuringSetupIsCachedOnceUntilCleared) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp()));
    ASSERT_TRUE(KSShellServices::current().update().setupManager()->isInSetupMode());
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    const auto policy = std::dynamic_pointer_cast<KSDefaultAuthenticationPolicy>(authentication->policy());
    ASSERT_TRUE(policy);
    authentication->setPasscode("2580");

    EXPECT_FALSE(enter("1111"));
    EXPECT_EQ(policy->escrowClient(), nullptr) << "a wrong passcode is not cached";
    EXPECT_TRUE(enter("2580"));
    const auto client = policy->escrowClient();
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->isPassphraseCached());
    EXPECT_TRUE(enter("2580"));
    EXPECT_EQ(policy->escrowClient(), client) << "cached once";

    policy->clearPasscodeCache();
    EXPECT_EQ(policy->escrowClient(), nullptr);
    EXPECT_FALSE(client->isPassphraseCached());
}

TEST(KSDefaultAuthenticationPolicyTests, OutsideSetupNothingIsCachedAndTheFixedAnswersHold) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    ASSERT_FALSE(KSShellServices::current().update().setupManager()->isInSetupMode());
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    const auto policy = std::dynamic_pointer_cast<KSDefaultAuthenticationPolicy>(authentication->policy());
    ASSERT_TRUE(policy);
    authentication->setPasscode("2580");
    EXPECT_TRUE(enter("2580"));
    EXPECT_EQ(policy->escrowClient(), nullptr);
    EXPECT_TRUE(policy->shouldClearBlockStateOnSync());
    EXPECT_TRUE(policy->usesSecureMode());
}
