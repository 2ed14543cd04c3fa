/*
 * Feeds biometric events and button presses to the unlock behaviour and its triggers, and checks
 * what they ask of recording delegates. The behaviour turns a failed match into feedback and a
 * match into an unlock request, whose intent follows the trigger's bioUnlock() answer. The trigger
 * tests cover priming by the menu button, the press timer, which is stepped by hand with
 * RunLoop::advance, and the accessibility trigger that wraps another one. The last test follows
 * the configuration as it changes its trigger class with lift-to-wake and the resting finger
 * setting.
 */
#include "base/KSShellServices.h"
#include "lock/KSLiftToWakeControllerTestApi.h"
#include "cover/KSFoyerTesselUnlockBehavior.h"
#include "cover/KSFoyerTesselUnlockBehaviorConfiguration.h"

#include "lock/KSAccessibilityTesselUnlockTrigger.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSHomeButtonPressSpeedTesselUnlockTrigger.h"
#include "lock/KSHomeButtonPressTesselUnlockTrigger.h"
#include "lock/KSLiftToWakeController.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/RunLoop.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKAccessibilitySettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Looked up on each call and not kept, so the settings are those of the shell services current at
// that moment.
std::shared_ptr<KSLockScreenSettings> lockScreenSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
}

// What the behaviour asks of the lock screen, in order.
class RecordingDelegate final : public KSTesselUnlockBehaviorDelegate {
public:
    bool tesselUnlockBehaviorRequestsFeedback(KSTesselUnlockBehavior&,
                                              const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override {
        feedbacks.push_back(feedback);
        return true;
    }
    bool tesselUnlockBehaviorRequestsUnlockWithFeedback(KSTesselUnlockBehavior&,
                                                        const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                                        const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override {
        unlocks.push_back(request);
        unlockFeedbacks.push_back(feedback);
        return true;
    }
    // Plain feedback and feedback that comes with an unlock are kept apart. unlocks and
    // unlockFeedbacks grow together, so the same index in both belongs to one request.
    std::vector<std::shared_ptr<const KSAuthenticationFeedback>> feedbacks;
    std::vector<std::shared_ptr<const KSLockScreenUnlockRequest>> unlocks;
    std::vector<std::shared_ptr<const KSAuthenticationFeedback>> unlockFeedbacks;
};

class RecordingTriggerDelegate final : public KSTesselUnlockTriggerDelegate {
public:
    void tesselUnlockTriggerFired(KSTesselUnlockTrigger&) override { ++fired; }
    int fired = 0;
};

class KSFoyerTesselUnlockBehaviorTests : public ::testing::Test {
protected:
    // The delegate is attached before the behaviour is handed out, so no event a test sends can go
    // unrecorded.
    std::shared_ptr<KSFoyerTesselUnlockBehavior> make(std::shared_ptr<KSTesselUnlockTrigger> trigger) {
        auto made = KSFoyerTesselUnlockBehavior::withTesselSettingsAndUnlockTrigger(lockScreenSettings()->tesselSettings(),
                                                                                     std::move(trigger));
        made->setTesselUnlockBehaviorDelegate(delegate);
        return made;
    }
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(KSFoyerTesselUnlockBehaviorTests, FailuresEscalateByTheSettingsAndScreenOffStartsAgain) {
    const auto behavior = make(std::make_shared<KSHomeButtonPressTesselUnlockTrigger>());
    for (int failure = 0; failure < 3; ++failure) {
        behavior->handleBiometricEvent(KSUIBiometricEventMatchFailed);
    }
    // Stops the test on a wrong count, because the loop below indexes three entries.
    ASSERT_EQ(delegate->feedbacks.size(), 3u);
    // One row for each failure in turn: the first two only jiggle the lock, the third also
    // vibrates and brings up the passcode.
    const struct {
        bool jiggle, vibrate, passcode;
    } expected[] = {{true, false, false}, {true, false, false}, {true, true, true}};
    for (std::size_t index = 0; index < 3; ++index) {
        const auto& feedback = delegate->feedbacks[index];
        EXPECT_EQ(feedback->result(), KSAuthenticationFeedback::Failure) << index;
        EXPECT_EQ(feedback->jiggleLock(), expected[index].jiggle) << index;
        EXPECT_EQ(feedback->vibrate(), expected[index].vibrate) << index;
        EXPECT_EQ(feedback->showPasscode(), expected[index].passcode) << index;
    }
    EXPECT_EQ(behavior->failedTesselUnlockAttempts(), 3);

    behavior->screenOff();
    // Without the screen going off this would be the fourth failure, past the point where the
    // passcode appears. The repeated failure event takes the same path as a plain one.
    behavior->handleBiometricEvent(KSUIBiometricEventMatchFailedRepeatedly);
    EXPECT_FALSE(delegate->feedbacks.back()->showPasscode()) << "the count started again at the first setting";
}

TEST_F(KSFoyerTesselUnlockBehaviorTests, APasscodeRequiredEventShowsThePasscodeWithoutCounting) {
    const auto behavior = make(std::make_shared<KSHomeButtonPressTesselUnlockTrigger>());
    behavior->handleBiometricEvent(KSUIBiometricEventPasscodeRequiredAfterTimeout);
    ASSERT_EQ(delegate->feedbacks.size(), 1u);
    EXPECT_TRUE(delegate->feedbacks[0]->showPasscode());
    EXPECT_EQ(behavior->failedTesselUnlockAttempts(), 0);
    // A finger coming and going is no result: the feedback count stays at the one from the
    // passcode event, and no unlock is requested.
    behavior->handleBiometricEvent(KSUIBiometricEventFingerDetectStart);
    behavior->handleBiometricEvent(KSUIBiometricEventFingerDetectEnd);
    EXPECT_EQ(delegate->feedbacks.size(), 1u);
    EXPECT_TRUE(delegate->unlocks.empty());
}

TEST_F(KSFoyerTesselUnlockBehaviorTests, AMatchUnlocksWithTheIntentTheTriggerDecides) {
    const auto trigger = std::make_shared<KSHomeButtonPressTesselUnlockTrigger>();
    const auto behavior = make(trigger);
    // One failure first, so that the count of 0 checked after the match shows a reset from 1 and
    // not merely the starting value.
    behavior->handleBiometricEvent(KSUIBiometricEventMatchFailed);
    // The button has not been pressed, so the trigger's bioUnlock() is false and the request
    // authenticates without dismissing.
    behavior->handleBiometricEvent(KSUIBiometricEventMatch);
    ASSERT_EQ(delegate->unlocks.size(), 1u);
    EXPECT_EQ(delegate->unlocks[0]->intent(), KSLockScreenUnlockRequest::AuthenticateOnly) << "no press yet";
    EXPECT_EQ(delegate->unlocks[0]->source(), KSUnlockSource::Tessel);
    EXPECT_EQ(delegate->unlocks[0]->name(), "KSFoyerTesselUnlockBehavior");
    EXPECT_EQ(delegate->unlockFeedbacks[0]->result(), KSAuthenticationFeedback::Success);
    EXPECT_EQ(behavior->failedTesselUnlockAttempts(), 0);

    // The press enters through the behaviour, not through the trigger directly, so this also
    // covers its being passed on. The button is still down when the second match arrives.
    behavior->menuButtonDown();
    behavior->handleBiometricEvent(KSUIBiometricEventMatch);
    EXPECT_EQ(delegate->unlocks.back()->intent(), KSLockScreenUnlockRequest::AuthenticateAndDismiss);
}

TEST(KSTesselUnlockTriggerTests, PressTriggerPrimesOnReleaseUntilScreenOffOrInteraction) {
    KSHomeButtonPressTesselUnlockTrigger trigger;
    EXPECT_FALSE(trigger.bioUnlock());
    trigger.menuButtonDown();
    EXPECT_TRUE(trigger.bioUnlock());
    // Releasing the button keeps the trigger primed; it takes an interaction or the screen going
    // off to clear it.
    trigger.menuButtonUp();
    EXPECT_TRUE(trigger.bioUnlock());
    trigger.significantUserInteractionOccurred();
    EXPECT_FALSE(trigger.bioUnlock());
    trigger.menuButtonUp();
    trigger.screenOff();
    EXPECT_FALSE(trigger.bioUnlock());
}

TEST(KSTesselUnlockTriggerTests, PressSpeedTriggerFiresOnlyWhenTheFingerStays) {
    // Both rounds run the same steps up to 0.2 seconds and differ only in whether the finger
    // leaves then, before the timer ends.
    for (const bool fingerStays : {true, false}) {
        const auto trigger = std::make_shared<KSHomeButtonPressSpeedTesselUnlockTrigger>();
        const auto delegate = std::make_shared<RecordingTriggerDelegate>();
        trigger->setDelegate(delegate);
        // The steps below depend on this value: two advances of 0.1 reach 0.2, still inside the
        // 0.25 seconds, and the third reaches 0.3, past it.
        ASSERT_DOUBLE_EQ(trigger->slowPressDuration(), 0.25);
        EXPECT_FALSE(trigger->bioUnlock()) << "nothing primed it";

        trigger->menuButtonDown();
        RunLoop::advance(0.1);
        EXPECT_FALSE(trigger->bioUnlock()) << "the press is still young";
        RunLoop::advance(0.1);
        if (!fingerStays) {
            trigger->fingerOff();
        }
        RunLoop::advance(0.1);
        EXPECT_EQ(delegate->fired, fingerStays ? 1 : 0);
        // The timer has run out in both rounds. A lifted finger keeps the trigger from firing, but
        // leaves no timer behind.
        EXPECT_FALSE(trigger->_isTimerRunning());
        EXPECT_EQ(trigger->bioUnlock(), fingerStays) << "after the timer, the finger since the press decides";
    }
}

TEST(KSTesselUnlockTriggerTests, PressSpeedTriggerRestartsItsTimerOnASecondPress) {
    const auto trigger = std::make_shared<KSHomeButtonPressSpeedTesselUnlockTrigger>();
    const auto delegate = std::make_shared<RecordingTriggerDelegate>();
    trigger->setDelegate(delegate);
    trigger->menuButtonDown();
    RunLoop::advance(0.2);
    // The second press comes at 0.2 seconds and starts the 0.25 again. At 0.3 the first timer
    // would be over, while the new one has run for 0.1; at 0.5 it has run for 0.3 and has fired,
    // once for both presses.
    trigger->menuButtonDown();
    RunLoop::advance(0.1);
    EXPECT_TRUE(trigger->_isTimerRunning()) << "the first press's timer would have run out";
    EXPECT_FALSE(trigger->bioUnlock());
    RunLoop::advance(0.2);
    EXPECT_EQ(delegate->fired, 1);
    trigger->screenOff();
    EXPECT_FALSE(trigger->bioUnlock()) << "the screen going off unprimes it";
}

TEST(KSTesselUnlockTriggerTests, AccessibilityTriggerPassesItsBaseOn) {
    const auto base = std::make_shared<KSHomeButtonPressTesselUnlockTrigger>();
    // There is no cover view controller here, so a true answer can come only from the base
    // trigger.
    const auto trigger = KSAccessibilityTesselUnlockTrigger::withFoyerViewControllerBaseTrigger(nullptr, base);
    EXPECT_FALSE(trigger->bioUnlock()) << "no cover to look at";
    // The press is given to the wrapper, and the base must see it.
    trigger->menuButtonDown();
    EXPECT_TRUE(base->isMenuButtonDown());
    EXPECT_TRUE(trigger->bioUnlock());

    const auto speed = std::make_shared<KSHomeButtonPressSpeedTesselUnlockTrigger>();
    const auto wrapped = KSAccessibilityTesselUnlockTrigger::withFoyerViewControllerBaseTrigger(nullptr, speed);
    const auto delegate = std::make_shared<RecordingTriggerDelegate>();
    // The delegate is set on the wrapper while the timer belongs to the base, so the base's firing
    // has to be passed outwards to be counted.
    wrapped->setDelegate(delegate);
    wrapped->menuButtonDown();
    RunLoop::advance(0.1);
    // The answer is dropped on purpose. As in the press speed tests above, the trigger is asked at
    // 0.1 seconds, while the press is young, and fires once the timer has passed 0.25.
    wrapped->bioUnlock();
    RunLoop::advance(0.2);
    EXPECT_EQ(delegate->fired, 1);
}

class RecordingConfigurationDelegate final : public KSFoyerTesselUnlockBehaviorConfigurationDelegate {
public:
    void tesselUnlockBehaviorConfigurationDidChange(KSFoyerTesselUnlockBehaviorConfiguration&) override { ++changes; }
    int changes = 0;
};

TEST(KSFoyerTesselUnlockBehaviorConfigurationTests, TheTriggerFollowsLiftToWakeAndTheRestingFingerOption) {
    using TriggerClass = KSFoyerTesselUnlockBehaviorConfiguration::TriggerClass;
    DeviceProfile device;
    device.capabilities = Value({{"lift-to-wake", true}});
    // The device gets the capability before the lift-to-wake controller is fetched. The assertion
    // after it ends the test if lift-to-wake is off, as the first expected trigger class depends
    // on it.
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    const auto liftToWake = KSShellServices::current().lock().liftToWakeController();
    ASSERT_TRUE(liftToWake->isEnabled());

    const auto configuration =
        KSFoyerTesselUnlockBehaviorConfiguration::withFoyerViewControllerLiftToWakeControllerLockScreenPrototypeSettings(
            nullptr, liftToWake, lockScreenSettings());
    const auto delegate = std::make_shared<RecordingConfigurationDelegate>();
    configuration->setDelegate(delegate);
    EXPECT_EQ(configuration->currentTriggerClass(), TriggerClass::HomeButtonPress);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSHomeButtonPressTesselUnlockTrigger>(
        configuration->newBehaviorForCurrentConfiguration()->trigger()));

    TKAccessibilitySettings::sharedInstance()->setRestingUnlockEnabled(true);
    // The accessibility change reaches the configuration through the run loop, so the loop is
    // drained before the count is read.
    RunLoop::runUntilIdle();
    EXPECT_EQ(delegate->changes, 1);
    // The resting finger option does not replace the press trigger but wraps it, so the class
    // chosen for lift-to-wake is still found inside as the base.
    const auto wrapped = std::dynamic_pointer_cast<KSAccessibilityTesselUnlockTrigger>(
        configuration->newBehaviorForCurrentConfiguration()->trigger());
    ASSERT_TRUE(wrapped);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSHomeButtonPressTesselUnlockTrigger>(wrapped->baseTrigger()));

    TKAccessibilitySettings::sharedInstance()->setRestingUnlockEnabled(false);
    RunLoop::runUntilIdle();
    SimulatedDevice::sharedInstance()->setProfile(DeviceProfile());
    // Makes the controller look at the device again, now that the profile lacks the capability.
    // The run loop is not drained afterwards, so the configuration has to tell its delegate before
    // this call returns.
    KSLiftToWakeControllerTestApi::reconsiderEnablement(*liftToWake);
    // One change each for the option going on, the option going off and lift-to-wake being lost.
    EXPECT_EQ(delegate->changes, 3);
    EXPECT_EQ(configuration->currentTriggerClass(), TriggerClass::HomeButtonPressSpeed);
}

} // namespace
