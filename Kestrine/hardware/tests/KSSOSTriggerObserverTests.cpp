#include "hardware/KSSOSTriggerObserver.h"

#include "hardware/KSPressSequenceSettings.h"
#include "hardware/KSPressSequenceValidator.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKAccessibilitySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingSOSDelegate final : public KSSOSTriggerObserverDelegate {
public:
    void sosDidTrigger(KSSOSTriggerObserver&, std::function<void()> completion) override {
        events.push_back("trigger");
        completions.push_back(std::move(completion));
    }
    void sosTriggerDidBecomeActive(KSSOSTriggerObserver&) override { events.push_back("active"); }
    void sosTriggerDidBecomeInactive(KSSOSTriggerObserver&) override { events.push_back("inactive"); }

    std::vector<std::string> events;
    std::vector<std::function<void()>> completions;
};

// One press: how long it is held, then how long the button stays up.
struct Press {
    double hold;
    double gap;
};

std::vector<Press> evenPresses(int count, double hold, double gap) {
    return std::vector<Press>(static_cast<std::size_t>(count), Press{hold, gap});
}

class KSSOSTriggerObserverTests : public ::testing::Test {
protected:
    void makeObserver(std::int64_t configuration) {
        observer = KSSOSTriggerObserver::observerWithConfiguration(configuration);
        observer->setDelegate(delegate);
    }

    // Feeds the presses with time stamps from `_time` on.
    void feed(const std::vector<Press>& presses) {
        for (const Press& press : presses) {
            observer->registerPressDownWithTimestamp(_time);
            _time += press.hold;
            observer->registerPressUpWithTimestamp(_time);
            _time += press.gap;
        }
    }

    std::shared_ptr<RecordingSOSDelegate> delegate = std::make_shared<RecordingSOSDelegate>();
    std::shared_ptr<KSSOSTriggerObserver> observer;

private:
    double _time = 100;
};

struct SOSSequenceCase {
    const char* name;
    std::int64_t configuration;
    double durationScale;
    std::vector<Press> presses;
    std::vector<std::string> events;
};

class KSSOSTriggerObserverSequenceTests : public KSSOSTriggerObserverTests,
                                          public ::testing::WithParamInterface<SOSSequenceCase> {};

TEST_P(KSSOSTriggerObserverSequenceTests, ReportsTheSequence) {
    const SOSSequenceCase& sequence = GetParam();
    TKAccessibilitySettings::sharedInstance()->setLockClickDownPressDurationScaleFactor(
        sequence.durationScale);
    makeObserver(sequence.configuration);
    feed(sequence.presses);
    EXPECT_EQ(delegate->events, sequence.events);
}

std::vector<Press> concat(std::vector<Press> first, const std::vector<Press>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, KSSOSTriggerObserverSequenceTests,
    ::testing::Values(
        SOSSequenceCase{"FiveEvenPressesTrigger", 1, 1, evenPresses(5, 0.1, 0.2), {"active", "trigger"}},
        SOSSequenceCase{"FourPressesOnlyBecomeActive", 1, 1, evenPresses(4, 0.1, 0.2), {"active"}},
        // The long gap restarts the attempt silently; the four presses after it are one short.
        SOSSequenceCase{
            "ALongFirstGapRestarts", 1, 1, concat({{0.1, 0.4}}, evenPresses(4, 0.1, 0.2)), {"active"}},
        SOSSequenceCase{"AThirdHoldOffTheRhythmFails",
                        1,
                        1,
                        {{0.1, 0.2}, {0.1, 0.2}, {0.3, 0.2}},
                        {"active", "inactive"}},
        SOSSequenceCase{"AFirstHoldTooLongIsIgnored",
                        1,
                        1,
                        concat({{0.6, 0.2}}, evenPresses(5, 0.1, 0.2)),
                        {"active", "trigger"}},
        SOSSequenceCase{
            "SlowerClicksAllowLongerHolds", 1, 2, evenPresses(5, 0.8, 0.5), {"active", "trigger"}},
        SOSSequenceCase{"SlowHoldsFailAtTheStandardSpeed", 1, 1, evenPresses(5, 0.8, 0.5), {}},
        SOSSequenceCase{
            "RegionalThreeQuickPressesTrigger", 2, 1, evenPresses(3, 0.1, 0.1), {"active", "trigger"}},
        // Hold plus gap of the first press must stay within 0.35 s.
        SOSSequenceCase{
            "RegionalLongHoldWithShortGapTriggers", 2, 1, evenPresses(3, 0.3, 0.04), {"active", "trigger"}},
        SOSSequenceCase{"RegionalLongHoldWithLongerGapRestarts", 2, 1, evenPresses(3, 0.3, 0.06), {}}),
    [](const ::testing::TestParamInfo<SOSSequenceCase>& info) { return std::string(info.param.name); });

TEST_F(KSSOSTriggerObserverTests, AnAttemptLeftUnfinishedFailsAfterTenTimesItsLongestGap) {
    makeObserver(KSSOSTriggerObserver::kStandardConfiguration);
    feed(evenPresses(3, 0.1, 0.1));
    ASSERT_EQ(delegate->events, (std::vector<std::string>{"active"}));
    // The gap after the third press may be the first gap + 0.1 s: the watchdog waits ten times that.
    RunLoop::advance(1.9);
    EXPECT_EQ(delegate->events.size(), 1U);
    RunLoop::advance(0.2);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"active", "inactive"}));
}

TEST_F(KSSOSTriggerObserverTests, ATriggerPendingIgnoresAnotherSequenceUntilTheCallAnswers) {
    makeObserver(KSSOSTriggerObserver::kStandardConfiguration);
    feed(evenPresses(5, 0.1, 0.2));
    feed(evenPresses(5, 0.1, 0.2));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"active", "trigger", "active"}));
    ASSERT_EQ(delegate->completions.size(), 1U);
    delegate->completions.front()();
    delegate->completions.front()();
    RunLoop::runUntilIdle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"active", "trigger", "active", "inactive"}));
    feed(evenPresses(5, 0.1, 0.2));
    EXPECT_EQ(delegate->completions.size(), 2U) << "the answered call lets the next sequence trigger";
}

TEST_F(KSSOSTriggerObserverTests, AnUnansweredTriggerEndsAfterItsTimeOut) {
    makeObserver(KSSOSTriggerObserver::kStandardConfiguration);
    feed(evenPresses(5, 0.1, 0.2));
    RunLoop::advance(KSSOSTriggerObserver::kTriggerResponseTimeout - 0.1);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"active", "trigger"}));
    RunLoop::advance(0.2);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"active", "trigger", "inactive"}));
    // A late answer changes nothing.
    delegate->completions.front()();
    RunLoop::runUntilIdle();
    EXPECT_EQ(delegate->events.size(), 3U);
}

TEST_F(KSSOSTriggerObserverTests, ReconfiguringDropsTheAttemptInProgress) {
    makeObserver(KSSOSTriggerObserver::kStandardConfiguration);
    feed(evenPresses(3, 0.1, 0.2));
    observer->resetWithNewConfiguration(KSSOSTriggerObserver::kRegionalConfiguration);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"active", "inactive"}));
    EXPECT_EQ(observer->configuration(), KSSOSTriggerObserver::kRegionalConfiguration);
    EXPECT_EQ(observer->settings()->numberOfPresses, 3U);
    feed(evenPresses(2, 0.1, 0.2));
    EXPECT_EQ(delegate->events.size(), 2U) << "the dropped presses do not count toward the new sequence";
}

TEST_F(KSSOSTriggerObserverTests, MisuseIsAsserted) {
    EXPECT_THROW(KSSOSTriggerObserver::observerWithConfiguration(0), InternalInconsistencyException);
    EXPECT_THROW(KSSOSTriggerObserver::observerWithConfiguration(3), InternalInconsistencyException);
    EXPECT_THROW(std::make_shared<KSPressSequenceValidator>(nullptr), InternalInconsistencyException);
    const KSPressSequenceValidator validator(std::make_shared<KSPressSequenceSettings>());
    EXPECT_THROW(validator.pressEventIsValidInSequence({}, false, 0.1), InternalInconsistencyException);
}

} // namespace
