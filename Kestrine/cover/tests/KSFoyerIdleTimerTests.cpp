/*
 * Checks how a cover behaviour's duration, mode and warning turn into idle timer settings, then
 * into timers, then into events. The factory tests hand a behaviour straight to the factory and
 * compare the resulting numbers or the class of the timer. The publisher tests install a
 * behaviour, move time forward on the run loop and read the event names that a recording handler
 * collected. Pocket state, profile connection, prototype settings and the user event timer are
 * reached through shared objects, so what a test sets there is not bound to the test's own locals.
 */
#include "base/KSShellServices.h"
#include "cover/KSDeferredWorkBuilder.h"
#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerIdleTimerFactory.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"
#include "workspace/KSFoyerEventHandling.h"

#include "backlight/KSAutomaticIdleTimer.h"
#include "backlight/KSDisabledIdleTimer.h"
#include "backlight/KSManualIdleTimer.h"
#include "backlight/KSPocketStateMonitor.h"
#include "backlight/KSWarningIdleTimer.h"
#include "base/KSDefaults.h"
#include "core/Kestrine.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSPrototypeControllerSettings.h"
#include "settings/KSRootSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSIdleTimerDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "motion/CMPocketStateManager.h"
#include "praxwarden/PWProfileConnection.h"
#include "rearward/RWSUserEventTimer.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets just the three fields these tests vary; the rest stays as KSFoyerBehavior::behavior() gives
// it. Where a caller passes .get() of the result directly, the behaviour lives only to the end of
// that statement, so the raw pointer must not be stored for later lines.
std::shared_ptr<KSFoyerBehavior> behavior(KSFoyerIdleTimerDuration duration, KSFoyerIdleTimerMode mode,
                                          KSFoyerIdleWarnMode warn) {
    auto result = KSFoyerBehavior::behavior();
    result->setIdleTimerDuration(duration);
    result->setIdleTimerMode(mode);
    result->setIdleWarnMode(warn);
    return result;
}

// Records the names of the events the publisher sends.
class RecordingHandler final : public KSFoyerEventHandling {
public:
    // Keeps the name rather than the event, so expectations can compare plain strings. Returning
    // false means the handler does not claim the event.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override {
        events.emplace_back(KSFoyerEventTypeDescription(event->type()));
        return false;
    }
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return false; }
    // Hands over the names recorded so far and leaves the record empty, so the next call reports
    // only what came after this one. Reading events directly looks without clearing.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST(KSFoyerIdleTimerFactoryTests, SettingsFollowTheDurationModeAndWarning) {
    const struct {
        KSFoyerIdleTimerDuration duration;
        KSFoyerIdleTimerMode mode;
        KSFoyerIdleWarnMode warn;
        double total;
        // Filled in even when no warning is due: the Default row expects 4.0 although its
        // shouldWarn is false.
        double warnInterval;
        // The length of the last timer: the total less warnInterval when there is a warning,
        // otherwise the whole total.
        double expire;
        bool shouldWarn;
        bool expireAfterWarn;
        // The mode the factory settles on, which can differ from the one asked for: NoTimeout asks
        // for Automatic and gets Disabled.
        KSFoyerIdleTimerMode timerMode;
    } cases[] = {
        {KSFoyerIdleTimerDuration::SystemWake, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn, 10,
         6.67, 3.33, true, true, KSFoyerIdleTimerMode::Automatic},
        {KSFoyerIdleTimerDuration::DeepInteraction, KSFoyerIdleTimerMode::Manual, KSFoyerIdleWarnMode::Warn, 30,
         20.01, 9.99, true, true, KSFoyerIdleTimerMode::Manual},
        // Without a warning there is one timer of the whole interval.
        {KSFoyerIdleTimerDuration::Default, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Disabled, 6,
         4.0, 6, false, false, KSFoyerIdleTimerMode::Automatic},
        {KSFoyerIdleTimerDuration::NoTimeout, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn,
         NEVER_IDLE, NEVER_IDLE, NEVER_IDLE, false, false, KSFoyerIdleTimerMode::Disabled},
        // The unlock path takes the shell's own times: lock after 60 s, dim 20 s before.
        {KSFoyerIdleTimerDuration::Unlocked, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn, 60, 40,
         20, true, true, KSFoyerIdleTimerMode::Automatic},
    };
    const KSFoyerIdleTimerFactory factory;
    for (const auto& c : cases) {
        KSDeferredWorkBuilder log;
        const auto settings =
            factory.idleTimerSettingsForProviderLogBuilder(*behavior(c.duration, c.mode, c.warn), log);
        const std::string label = std::string(KSFoyerIdleTimerDurationDescription(c.duration));
        // The tolerance lets the table use rounded numbers, such as 4.0 for 6 x 0.667 = 4.002.
        EXPECT_NEAR(settings.totalInterval, c.total, 0.01) << label;
        EXPECT_NEAR(settings.warnInterval, c.warnInterval, 0.01) << label;
        EXPECT_NEAR(settings.expireInterval, c.expire, 0.01) << label;
        EXPECT_EQ(settings.shouldWarn, c.shouldWarn) << label;
        EXPECT_EQ(settings.shouldExpireAfterWarn, c.expireAfterWarn) << label;
        EXPECT_EQ(settings.timerMode, c.timerMode) << label;
    }
}

// Below "Unlocked" each duration has its own total, raised to the lock
// screen's minimum; without a warning it is one timer of that length.
TEST(KSFoyerIdleTimerFactoryTests, EachDurationBelowUnlockedHasItsOwnTotal) {
    // Read from the defaults instead of written down, so the table can list each duration's bare
    // total. The 2 s row is the one most easily raised: with a minimum of 5, say, it would expect
    // 5 while the 6 s rows stayed at 6.
    const double minimum =
        KSShellServices::current().base().localDefaults()->idleTimerDefaults()->minimumLockscreenIdleTime();
    const struct {
        KSFoyerIdleTimerDuration duration;
        double total;
    } cases[] = {
        {KSFoyerIdleTimerDuration::Inherit, 6},          {KSFoyerIdleTimerDuration::Default, 6},
        {KSFoyerIdleTimerDuration::LiftToWakeNoContent, 2}, {KSFoyerIdleTimerDuration::SystemWake, 10},
        {KSFoyerIdleTimerDuration::SystemInterrupt, 15}, {KSFoyerIdleTimerDuration::PasscodeEntry, 20},
        {KSFoyerIdleTimerDuration::UserAction, 25},      {KSFoyerIdleTimerDuration::DeepInteraction, 30},
    };
    const KSFoyerIdleTimerFactory factory;
    for (const auto& c : cases) {
        KSDeferredWorkBuilder log;
        const auto settings = factory.idleTimerSettingsForProviderLogBuilder(
            *behavior(c.duration, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Disabled), log);
        const std::string label = std::string(KSFoyerIdleTimerDurationDescription(c.duration));
        EXPECT_DOUBLE_EQ(settings.totalInterval, std::max(c.total, minimum)) << label;
        EXPECT_DOUBLE_EQ(settings.expireInterval, settings.totalInterval) << label;
        EXPECT_FALSE(settings.shouldWarn) << label;
        EXPECT_EQ(settings.timerMode, KSFoyerIdleTimerMode::Automatic) << label;
    }
}

// Unlocked and lying face down, the device locks after a quarter of its
// time, and warns at two thirds of that; face up it keeps the whole time.
TEST(KSFoyerIdleTimerFactoryTests, UnlockedFaceDownTheTotalIsAQuarter) {
    DeviceProfile device;
    device.capabilities = Value({{"pocket-state", true}});
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    const auto monitor = KSShellServices::current().backlight().pocketStateMonitor();
    const KSFoyerIdleTimerFactory factory;
    const auto unlocked =
        behavior(KSFoyerIdleTimerDuration::Unlocked, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn);
    // Pocket state 3 is the shortened case: 60 / 4 = 15, the warning at 15 x 0.667 = 10.005, and
    // 4.995 left until expiry. States 0 and 1 keep the ordinary split of 40 and 20.
    const struct {
        CMPocketState pocket;
        double total;
        double warn;
    } cases[] = {{3, 15, 10.005}, {0, 60, 40}, {1, 60, 40}};
    for (const auto& c : cases) {
        CMPocketStateManager::simulatePocketState(c.pocket);
        // Lets the simulated change reach the monitor before it is read. The assertion after it
        // stops the test if the state did not arrive, since the times below would then belong to
        // another state.
        RunLoop::runUntilIdle();
        ASSERT_EQ(monitor->pocketState(), c.pocket);
        KSDeferredWorkBuilder log;
        const auto settings = factory.idleTimerSettingsForProviderLogBuilder(*unlocked, log);
        EXPECT_DOUBLE_EQ(settings.totalInterval, c.total) << "pocket state " << c.pocket;
        EXPECT_NEAR(settings.warnInterval, c.warn, 1e-9) << "pocket state " << c.pocket;
        EXPECT_NEAR(settings.expireInterval, c.total - c.warn, 1e-9) << "pocket state " << c.pocket;
        EXPECT_TRUE(settings.shouldExpireAfterWarn) << "pocket state " << c.pocket;
    }
    // The simulated state is set through a static call and outlives this test, so it goes back to
    // 0 for the tests that run afterwards.
    CMPocketStateManager::simulatePocketState(0);
    RunLoop::runUntilIdle();
}

// Follows behaviours to the class of timer built for them. A cast to the wrong class yields null,
// so each check of a cast is a check of the class.
TEST(KSFoyerIdleTimerFactoryTests, TimersAreBuiltByMode) {
    const KSFoyerIdleTimerFactory factory;
    KSDeferredWorkBuilder log;
    const auto warning = std::dynamic_pointer_cast<KSWarningIdleTimer>(factory.idleTimerForProviderLogBuilder(
        behavior(KSFoyerIdleTimerDuration::SystemWake, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn).get(),
        log));
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->resetPolicy(), 1);
    EXPECT_EQ(warning->unwarnPolicy(), 1);
    EXPECT_FALSE(warning->isWarnOnly());
    // Asserted, not just expected, because the next line indexes the second timer. The first runs
    // to the warning, the second from there to expiry.
    ASSERT_EQ(warning->compoundTimer()->timers().size(), 2u);
    const auto expire = std::dynamic_pointer_cast<KSAutomaticIdleTimer>(warning->compoundTimer()->timers()[1]);
    ASSERT_TRUE(expire);
    EXPECT_TRUE(expire->shouldReportUserEvents());

    const auto manual = factory.idleTimerForProviderLogBuilder(
        behavior(KSFoyerIdleTimerDuration::PasscodeEntry, KSFoyerIdleTimerMode::Manual, KSFoyerIdleWarnMode::Disabled)
            .get(),
        log);
    ASSERT_TRUE(std::dynamic_pointer_cast<KSManualIdleTimer>(manual));
    // The plain cast is sound because the assertion above has already established the class.
    // PasscodeEntry's total is 20 s, and without a warning the one timer takes all of it.
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<KSManualIdleTimer>(manual)->interval(), 20);

    // NoTimeout wins over both the automatic mode and the warning that are asked for here.
    EXPECT_TRUE(std::dynamic_pointer_cast<KSDisabledIdleTimer>(factory.idleTimerForProviderLogBuilder(
        behavior(KSFoyerIdleTimerDuration::NoTimeout, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn).get(),
        log)));
    // A missing provider is refused with an exception, not answered with a disabled timer, so
    // callers must have a behaviour in hand.
    EXPECT_THROW(factory.idleTimerForProviderLogBuilder(nullptr, log), InternalInconsistencyException);
}

TEST(KSFoyerIdleTimerFactoryTests, PreventingLockoverOrAProfileOverTheMaximumNeverIdles) {
    const KSFoyerIdleTimerFactory factory;
    const auto unlocked =
        behavior(KSFoyerIdleTimerDuration::Unlocked, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn);
    KSDeferredWorkBuilder log;

    // A time over the maximum switches the timer off; it is not cut down to the maximum.
    PWProfileConnection::sharedConnection()->setEffectiveAutoLockTime(7200);
    auto settings = factory.idleTimerSettingsForProviderLogBuilder(*unlocked, log);
    EXPECT_EQ(settings.timerMode, KSFoyerIdleTimerMode::Disabled);

    // Clears the profile's time first, so that preventLockover alone decides the second half. That
    // half uses SystemWake, which shows that the setting also reaches durations other than
    // Unlocked.
    PWProfileConnection::sharedConnection()->setEffectiveAutoLockTime(std::nullopt);
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->prototypeControllerSettings()
        ->preventLockover = true;
    settings = factory.idleTimerSettingsForProviderLogBuilder(
        *behavior(KSFoyerIdleTimerDuration::SystemWake, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn),
        log);
    EXPECT_EQ(settings.timerMode, KSFoyerIdleTimerMode::Disabled);
    EXPECT_EQ(settings.totalInterval, NEVER_IDLE);
}

// On battery saver the unlocked device locks after at most 30 s and warns
// 10 s before; lying face down then changes nothing more.
TEST(KSFoyerIdleTimerFactoryInTheShellTests, BatterySaverCapsTheUnlockedTimesAndSkipsTheFaceDownStep) {
    // A booted shell is needed here because battery saver is switched on through its application.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone").withCover(true)));
    const auto monitor = KSShellServices::current().backlight().pocketStateMonitor();
    // Face down is set and confirmed first, so that the quarter step would have its chance: 30 / 4
    // = 7.5 would show up in the total below.
    CMPocketStateManager::simulatePocketState(3);
    RunLoop::runUntilIdle();
    ASSERT_EQ(monitor->pocketState(), 3);
    shell.application()->setBatterySaverModeActive(true);

    const KSFoyerIdleTimerFactory factory;
    KSDeferredWorkBuilder log;
    const auto settings = factory.idleTimerSettingsForProviderLogBuilder(
        *behavior(KSFoyerIdleTimerDuration::Unlocked, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn),
        log);
    EXPECT_DOUBLE_EQ(settings.totalInterval, 30);
    // The exact comparison also tells the two warning rules apart: 30 - 10 is 20, while 0.667 of
    // 30 would be 20.01.
    EXPECT_DOUBLE_EQ(settings.warnInterval, 20);
    EXPECT_DOUBLE_EQ(settings.expireInterval, 10);
    EXPECT_TRUE(settings.shouldExpireAfterWarn);

    shell.application()->setBatterySaverModeActive(false);
    CMPocketStateManager::simulatePocketState(0);
    RunLoop::runUntilIdle();
}

// Each test gets a fresh handler and publisher, so no reason or timer carries over from one
// publisher to the next.
class KSFoyerIdleTimerEventPublisherTests : public ::testing::Test {
protected:
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    // Must stay declared after handler: members are initialised in order of declaration, and this
    // one is built from it.
    std::shared_ptr<KSFoyerIdleTimerEventPublisher> publisher =
        KSFoyerIdleTimerEventPublisher::withEventHandler(handler);
    // One timer of 6 s and no warning, so the first event after the refresh is the expiry.
    std::shared_ptr<KSFoyerBehavior> sixSeconds =
        behavior(KSFoyerIdleTimerDuration::Default, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Disabled);
};

TEST_F(KSFoyerIdleTimerEventPublisherTests, InstallsOnlyADifferentTimerAndReportsItsExpiry) {
    publisher->updateWithIdleDimProviderReason(sixSeconds.get(), "first");
    EXPECT_EQ(handler->take(), Events{"IdleTimerDidRefresh"}) << "installing resets without a will-refresh";
    const auto installed = publisher->idleTimer();

    // Time runs to 3 + 3.1 = 6.1 s after the install, just past the 6 s. Had the second update
    // restarted the timer, expiry would lie at 9 s and the last expectation would find nothing.
    RunLoop::advance(3);
    publisher->updateWithIdleDimProviderReason(sixSeconds.get(), "same again");
    EXPECT_EQ(publisher->idleTimer(), installed);
    EXPECT_TRUE(handler->events.empty());
    RunLoop::advance(3.1);
    EXPECT_EQ(handler->take(), Events{"IdleTimerExpired"}) << "the running timer kept its start";
}

TEST_F(KSFoyerIdleTimerEventPublisherTests, AReasonHeldTwiceIsRemovedOnce) {
    publisher->updateWithIdleDimProviderReason(sixSeconds.get(), "first");
    handler->take();
    // Reasons are kept by name and not counted, so the second add changes nothing and a single
    // removal is enough to enable the publisher again.
    publisher->addDisabledAssertionReason("test");
    publisher->addDisabledAssertionReason("test");
    EXPECT_FALSE(publisher->isEnabled());
    EXPECT_EQ(RWSUserEventTimer::sharedInstance()->mode(), RWSUserEventTimerMode::Off);
    EXPECT_EQ(handler->take(), Events{"IdleTimerWillRefresh"}) << "the disabled timer's refresh is not passed on";

    // Well past the 6 s, to show that no expiry is sent while a reason is held.
    RunLoop::advance(10);
    EXPECT_TRUE(handler->events.empty());

    publisher->removeDisabledAssertionReason("test");
    EXPECT_TRUE(publisher->isEnabled());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(handler->take(), (Events{"IdleTimerWillRefresh", "IdleTimerDidRefresh"}));
}

// Each pair of events owns one reason: ScreenOff adds what ScreenOn removes, and
// DeactivateLayoutElement adds what WillActivate removes. The publisher is enabled only when
// neither is left.
TEST_F(KSFoyerIdleTimerEventPublisherTests, ScreenAndDeactivationEventsHoldTheTimerOff) {
    publisher->updateWithIdleDimProviderReason(sixSeconds.get(), "first");
    const auto send = [&](KSFoyerEventType type) { publisher->handleEvent(KSFoyerEvent::eventWithType(type)); };
    send(KSFoyerEventType::DeactivateLayoutElement);
    send(KSFoyerEventType::ScreenOff);
    EXPECT_TRUE(publisher->isDisabledAssertionActiveForReason("KSFoyerIsDeactivated"));
    EXPECT_TRUE(publisher->isDisabledAssertionActiveForReason("KSFoyerScreenOff"));
    send(KSFoyerEventType::ScreenOn);
    EXPECT_FALSE(publisher->isEnabled());
    EXPECT_TRUE(publisher->isDisabledAssertionActiveForReason("KSFoyerIsDeactivated"));
    send(KSFoyerEventType::WillActivate);
    EXPECT_TRUE(publisher->isEnabled());
    EXPECT_FALSE(publisher->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::AppearanceChanged)));
}

TEST_F(KSFoyerIdleTimerEventPublisherTests, ABehaviourChangeWhileDisabledWaitsForTheLastReason) {
    publisher->addDisabledAssertionReason("held");
    // Drops what disabling itself may have sent, so the empty record below speaks for the update
    // alone.
    handler->take();
    publisher->updateWithIdleDimProviderReason(sixSeconds.get(), "while disabled");
    EXPECT_TRUE(handler->events.empty());
    EXPECT_EQ(RWSUserEventTimer::sharedInstance()->mode(), RWSUserEventTimerMode::Off);
    publisher->removeDisabledAssertionReason("held");
    EXPECT_EQ(handler->take(), (Events{"IdleTimerWillRefresh", "IdleTimerDidRefresh"}));
    // The expiry shows that the behaviour given while disabled is the one now in force.
    RunLoop::advance(6.1);
    EXPECT_EQ(handler->take(), Events{"IdleTimerExpired"});
}

// The warning is due at 6.67 s and the expiry at 10 s. The steps stop just behind each: 6.7 s,
// then 6.7 + 3.4 = 10.1 s. Taking the record in between shows that the warning comes alone and
// ahead of the expiry.
TEST_F(KSFoyerIdleTimerEventPublisherTests, AWarningTimerWarnsThenExpires) {
    publisher->updateWithIdleDimProviderReason(
        behavior(KSFoyerIdleTimerDuration::SystemWake, KSFoyerIdleTimerMode::Automatic, KSFoyerIdleWarnMode::Warn)
            .get(),
        "wake");
    handler->take();
    RunLoop::advance(6.7);
    EXPECT_EQ(handler->take(), Events{"IdleTimerDidWarn"});
    RunLoop::advance(3.4);
    EXPECT_EQ(handler->take(), Events{"IdleTimerExpired"});
}

} // namespace
