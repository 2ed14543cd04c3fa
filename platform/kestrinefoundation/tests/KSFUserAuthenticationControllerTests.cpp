#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr std::string_view kPasscode = "482916";

// A device with a passcode, locked since it was set: the user has yet to prove who they are.
std::shared_ptr<KSFUserAuthenticationController> deviceWithPasscode() {
    const auto controller = KSFUserAuthenticationController::sharedInstance();
    controller->setPasscode(kPasscode);
    controller->setAuthenticated(false);
    return controller;
}

std::optional<bool> attemptPasscode(const std::string& passcode) {
    std::optional<bool> result;
    KSFUserAuthenticationController::sharedInstance()->processAuthenticationRequest(
        KSFAuthenticationRequest::forPasscode(passcode, 0, [&](bool success) { result = success; }));
    return result;
}

std::optional<bool> attemptTessel() {
    std::optional<bool> result;
    KSFUserAuthenticationController::sharedInstance()->processAuthenticationRequest(
        KSFAuthenticationRequest::forTesselWithSource(0, [&](bool success) { result = success; }));
    return result;
}

// Every wrong passcode up to the first block.
void failFreeAttempts() {
    for (int i = 0; i < KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock; ++i) {
        ASSERT_EQ(attemptPasscode("000000"), false);
    }
}

} // namespace

TEST(KSFUserAuthenticationControllerTests, AttemptsSucceedOnlyWithTheirCredential) {
    struct Case {
        const char* name;
        std::function<std::optional<bool>()> attempt;
        bool succeeds;
        int failedAttempts;
    };
    const std::vector<Case> cases = {
        {"empty passcode", [] { return attemptPasscode(""); }, false, 1},
        {"wrong passcode", [] { return attemptPasscode("123456"); }, false, 1},
        {"right passcode", [] { return attemptPasscode(std::string(kPasscode)); }, true, 0},
        {"right passcode with a longer tail", [] { return attemptPasscode(std::string(kPasscode) + "0"); }, false, 1},
        {"fingerprint without a finger", [] { return attemptTessel(); }, false, 0},
        {"fingerprint that does not match",
         [] {
             KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(false);
             return attemptTessel();
         },
         false, 0},
        {"fingerprint that matches",
         [] {
             KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
             return attemptTessel();
         },
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A device that has stored nothing yet.
        SingletonRegistry::resetAll();
        FileManager::removeItem(FileManager::libraryDirectory());
        const auto controller = deviceWithPasscode();
        EXPECT_EQ(c.attempt(), c.succeeds);
        EXPECT_EQ(controller->isAuthenticated(), c.succeeds);
        EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), c.failedAttempts);
    }
}

TEST(KSFUserAuthenticationControllerTests, AFingerIsJudgedForOneAttemptOnly) {
    deviceWithPasscode();
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    EXPECT_EQ(attemptTessel(), true);
    KSFUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    EXPECT_EQ(attemptTessel(), false);
}

TEST(KSFUserAuthenticationControllerTests, ThePasscodeIsNeverLoggedNorKept) {
    deviceWithPasscode();
    attemptPasscode("777777");
    attemptPasscode(std::string(kPasscode));
    for (const std::string& message : TestEnvironment::logs().messages()) {
        EXPECT_EQ(message.find(kPasscode), std::string::npos) << message;
        EXPECT_EQ(message.find("777777"), std::string::npos) << message;
    }
    const auto kept = FileManager::readFile(KSFLockOutController::stateFilePath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()).find("777777"), std::string::npos);
    const auto request = KSFAuthenticationRequest::forPasscode("555555", 0, nullptr);
    EXPECT_EQ(request->description().find("555555"), std::string::npos);
}

TEST(KSFUserAuthenticationControllerTests, ABlockedDeviceRefusesEvenTheRightPasscode) {
    deviceWithPasscode();
    failFreeAttempts();
    EXPECT_FALSE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_EQ(attemptPasscode("000000"), false);
    ASSERT_TRUE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_DOUBLE_EQ(KSFLockOutController::sharedInstance()->blockTimeRemaining(), 60.0);

    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), false);
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    EXPECT_EQ(attemptTessel(), false);
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 6) << "refusals are not attempts";

    TestEnvironment::clock().advanceMediaTimeTo(TestEnvironment::clock().mediaTime() + 60.0);
    EXPECT_FALSE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true);
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 0);
}

TEST(KSFUserAuthenticationControllerTests, RevocationWaitsForTheSustainingAssertion) {
    const auto controller = deviceWithPasscode();
    controller->setAuthenticated(true);
    auto assertion = std::make_shared<KSFAuthenticationAssertion>("UI unlocked",
                                                                  KSFAuthenticationAssertion::SustainAuthentication,
                                                                  controller);
    controller->revokeAuthenticationIfNecessaryForPublicReason("Lock button");
    EXPECT_TRUE(controller->isAuthenticated());
    assertion->invalidate();
    EXPECT_EQ(controller->assertionCountOfType(0), 0);
    EXPECT_FALSE(controller->isAuthenticated()) << "the last sustaining assertion took authentication with it";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Revoking authentication: UI unlocked"));

    controller->setPasscode("");
    controller->setAuthenticated(true);
    KSFAuthenticationAssertion("UI unlocked", KSFAuthenticationAssertion::SustainAuthentication, controller);
    EXPECT_TRUE(controller->isAuthenticated()) << "without a passcode there is nothing to ask for";
}
