#include "base/KSShellServices.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSBiometricAuthenticationPolicy.h"
#include "lock/KSBiometricEventLogger.h"
#include "lock/KSDeviceLockOutController.h"

#include "base/KSAnalytics.h"
#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSTesselDefaults.h"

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
    const auto logger = KSShellServices::current().lock().biometricEventLogger();
    const auto post = [](std::string_view name) { NotificationCenter::defaultCenter()->post(std::string(name)); };
    const auto unlocks = [] {
        return KSShellServices::current().base().analytics()->valueForScalarKey(
            "com.orvane.fingerprint.ks.fingerprintUnlocks");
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

TEST(KSBiometricEventLoggerTests, TheFirstFourEventsMarkTracePointsAndEveryEventALineWhenAsked) {
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(true, "signpostsEnabled");
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(true, "logTimestampsEnabled");
    ASSERT_TRUE(KSShellServices::current().base().localDefaults()->tesselDefaults()->isSignpostsEnabled());
    const auto logger = KSShellServices::current().lock().biometricEventLogger();
    const auto codesBefore = KSShellServices::current().base().tracePointSink()->emittedCodes().size();
    for (int event = KSBiometricEventLogger::ScreenWillTurnOn; event <= KSBiometricEventLogger::PrearmMatch; ++event) {
        logger->timestampEvent(event);
    }
    const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    EXPECT_EQ(std::vector<std::uint32_t>(codes.begin() + static_cast<std::ptrdiff_t>(codesBefore), codes.end()),
              (std::vector<std::uint32_t>{0x2B841770, 0x2B841774, 0x2B841778, 0x2B84177C}))
        << "the unlock animation and the pre-arm match make no trace point";
    const auto lines = TestEnvironment::logs().recordsContaining(" TesselPerf ");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[4].message.find(" TesselPerf UnlockAnimationStart (ticks: "), std::string::npos);
    EXPECT_NE(lines[5].message.find(" TesselPerf PrearmMatch (ticks: "), std::string::npos);
}

TEST(KSBiometricEventLoggerTests, NothingIsTracedOrLoggedUnlessAsked) {
    const auto logger = KSShellServices::current().lock().biometricEventLogger();
    const auto codesBefore = KSShellServices::current().base().tracePointSink()->emittedCodes().size();
    logger->timestampEvent(KSBiometricEventLogger::FingerOn);
    EXPECT_EQ(KSShellServices::current().base().tracePointSink()->emittedCodes().size(), codesBefore);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining(" TesselPerf ").empty());
}
