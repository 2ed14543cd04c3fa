#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSBiometricAuthenticationPolicy.h"
#include "lock/KSBiometricEventLogger.h"
#include "lock/KSDeviceLockOutController.h"

#include "base/KSAnalytics.h"

#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(KSAuthenticationFeedbackTests, FeedbackComparesByItsFourValues) {
    struct Case {
        const char* name;
        std::shared_ptr<const KSAuthenticationFeedback> feedback;
        std::uint64_t result;
        bool showPasscode, vibrate, jiggleLock, hint;
        std::size_t hash;
    };
    const std::vector<Case> cases = {
        {"success", KSAuthenticationFeedback::forSuccess(), 0, false, true, false, false, 0x28},
        {"failure without passcode", KSAuthenticationFeedback::forFailureShowingPasscode(false), 1, false, true, true,
         true, 0x1C},
        {"failure showing the passcode", KSAuthenticationFeedback::forFailureShowingPasscode(true), 1, true, true,
         true, false, 0x1D},
        {"failure from settings",
         KSAuthenticationFeedback::forFailureWithFailureSettings({.showPasscode = false, .vibrate = false,
                                                                  .jiggleLock = true}),
         1, false, false, true, true, 0x14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.feedback->result(), c.result);
        EXPECT_EQ(c.feedback->showPasscode(), c.showPasscode);
        EXPECT_EQ(c.feedback->vibrate(), c.vibrate);
        EXPECT_EQ(c.feedback->jiggleLock(), c.jiggleLock);
        EXPECT_EQ(c.feedback->hintFailureText(), c.hint);
        EXPECT_EQ(c.feedback->hash(), c.hash);
    }
    EXPECT_TRUE(KSAuthenticationFeedback::forSuccess()->isEqual(*KSAuthenticationFeedback::forSuccess()));
    const KSAuthenticationFeedback successWithFailureFlags(0, true, false, true);
    EXPECT_FALSE(successWithFailureFlags.isEqual(*KSAuthenticationFeedback::forFailureShowingPasscode(false)));
    EXPECT_NE(KSAuthenticationFeedback::forFailureShowingPasscode(false)->description().find(
                  "result = Failure; showPasscode = NO; hintFailureText = YES; vibrates = YES; jiggleLock = YES"),
              std::string::npos);
}

TEST(KSBiometricAuthenticationPolicyTests, RelocksOnlyWhileTheDeviceIsBlocked) {
    EXPECT_FALSE(KSBiometricAuthenticationPolicy().shouldRelockAfterBioUnlock());
    const auto lockOut = KSDeviceLockOutController::sharedInstance();
    const KSBiometricAuthenticationPolicy policy(lockOut);
    EXPECT_FALSE(policy.shouldRelockAfterBioUnlock());
    lockOut->setBlocked(true);
    EXPECT_TRUE(policy.shouldRelockAfterBioUnlock());
}

TEST(KSBiometricEventLoggerTests, OnlyAKeybagUnlockAfterAFingerCountsAndTheAnimationClearsTheRecord) {
    const auto logger = KSBiometricEventLogger::sharedInstance();
    const auto post = [](std::string_view name) { NotificationCenter::defaultCenter()->post(std::string(name)); };
    const auto unlocks = [] {
        return KSAnalytics::sharedInstance()->valueForScalarKey("com.orvane.fingerprint.ks.fingerprintUnlocks");
    };

    post(KSBiometricEventTimestampNotificationKeybagUnlock);
    EXPECT_EQ(unlocks(), 0);
    EXPECT_NE(logger->keybagUnlockTime(), 0u);
    post(KSLockScreenWillAnimateDeactivationNotification);
    EXPECT_EQ(logger->keybagUnlockTime(), 0u);

    post(KSBiometricEventTimestampNotificationFingerOn);
    EXPECT_NE(logger->fingerOnTime(), 0u);
    EXPECT_FALSE(logger->fingerOnWithScreenOn());
    post(KSBiometricEventTimestampNotificationKeybagUnlock);
    EXPECT_EQ(unlocks(), 1);
    post(KSLockScreenWillAnimateDeactivationNotification);
    EXPECT_EQ(logger->fingerOnTime(), 0u);
    EXPECT_EQ(logger->keybagUnlockTime(), 0u);
}
