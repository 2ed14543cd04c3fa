/*
 * Boots a simulated phone shell, locks it with the cover as its lock screen, and checks what the
 * cover shows for charging, for a running countdown and while a dark screen fades in. Tests change
 * power, gauge and accessories through shared simulator instances, then read the effect back from
 * the cover: battery cards from its modal presentation, charge text and timer view from its local
 * appearance. RunLoop::advance moves time on, in steps chosen around the 2.5 s that a card or
 * charge text stays up. The fixture leaves a locked cover, and a test that needs power connected
 * has to connect it itself.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerCountdown.h"
#include "cover/KSFoyerChargingViewController.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerViewController.h"

#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "core/Kestrine.h"
#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenTimerView.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "dispatch/RunLoop.h"
#include "foundation/Date.h"
#include "kestrinefoundation/KSFLockScreenDateSubtitleView.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedPowerSource.h"
#include "simulator/SimulatedTimerManager.h"
#include "usernotifications/UserNotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Invisible Unicode marks, a left-to-right embedding and the pop that ends it. A text without them
// looks the same in a failure message and still compares unequal.
constexpr const char* kLeftToRight = "\u202A";
constexpr const char* kPop = "\u202C";

// Builds the expected number as the shell writes it: percent(40) is the embedding mark, "40%",
// then the pop mark.
std::string percent(int value) {
    return kLeftToRight + std::to_string(value) + "%" + kPop;
}

// The identifier is fixed, so connecting the result of a second call reports new values for the
// same device instead of adding another one. Tests that need a different device overwrite the
// identifier first.
TQBatteryDevice::State accessory(int percentCharge, bool charging) {
    TQBatteryDevice::State state;
    state.identifier = "case";
    state.name = "Charging Case";
    state.powerSource = true;
    state.charging = charging;
    state.percentCharge = percentCharge;
    return state;
}

// The launched shell of a phone, locked with the cover as its lock screen
// and the screen on.
class KSFoyerChargingInTheShellTests : public testing::Test {
protected:
    // Boot has to come first, since the services and the cover are taken from the running shell. A
    // failed ASSERT here makes gtest skip the test body, so the tests can use these pointers
    // without checking them again.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        application = shell.application();
        manager = KSShellServices::current().lock().lockScreenManager();
        cover = manager->foyerViewController();
        ASSERT_TRUE(cover);
        // Locking takes a moment to settle, hence the second of run loop time before the lock
        // state and the active alert are checked.
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_EQ(KSWorkspaceActiveAlert(), cover);
    }

    // Static, so that the captureless lambdas in the case tables can call it.
    static void setPower(bool connected) {
        SimulatedPowerSource::sharedInstance()->setExternalPowerConnected(connected);
    }
    // Power connected, charging at that percentage with a detailed gauge,
    // and the indication of the connection over.
    static void chargeOnPowerWithTheGauge(int percentCharge) {
        // Works on a copy of the current profile and sets it back whole. Assigning capabilities
        // replaces the entire value, so afterwards the gauge is the one capability listed.
        auto profile = *SimulatedDevice::sharedInstance()->profile();
        profile.capabilities = Value{{"gas-gauge-battery", Value(true)}};
        SimulatedDevice::sharedInstance()->setProfile(profile);
        SimulatedPowerSource::sharedInstance()->setState(PowerState{percentCharge, true, true, true});
        // Three seconds outlast the 2.5 s of the battery card, so a charge text seen later comes
        // from the wake under test and not from this connection.
        RunLoop::advance(3);
    }

    // Connects power and answers the battery card that comes up.
    std::shared_ptr<KSFoyerChargingViewController> connectPowerForCard() const {
        // Half a second is enough for the card to come up and leaves about two seconds in which to
        // look at it. The answer is null when no card came up.
        setPower(true);
        RunLoop::advance(0.5);
        return batteryCard();
    }
    // Finds the card by its type among whatever is presented modally. Null means that no card is
    // up, which is why the tests also use this as a yes-or-no check.
    std::shared_ptr<KSFoyerChargingViewController> batteryCard() const {
        for (const auto& content : cover->layers().modalPresentationController()->contentViewControllers()) {
            if (auto card = std::dynamic_pointer_cast<KSFoyerChargingViewController>(content)) {
                return card;
            }
        }
        return nullptr;
    }
    // The charge text under the date, while it shows.
    std::shared_ptr<KSFLockScreenDateSubtitleView> chargeSubtitle() const {
        // The component is found by its identifier and its view is then cast, so a "ChargingView"
        // component holding another kind of view also answers null.
        for (const auto& component : cover->compositor().localAppearance()->components()) {
            if (component->identifier() == std::string("ChargingView")) {
                return std::dynamic_pointer_cast<KSFLockScreenDateSubtitleView>(component->view());
            }
        }
        return nullptr;
    }
    bool showsTimerView() const {
        // Both identifier and type have to match. The first match decides, and it counts only if
        // its view is the very timer view that the countdown owns, not merely one like it.
        for (const auto& component : cover->compositor().localAppearance()->components()) {
            if (component->identifier() == std::string("TimerView") &&
                component->type() == KSFoyerComponentType::DateView) {
                return component->view() == cover->countdown().timerViewController()->timerView();
            }
        }
        return false;
    }

    // Declared first and therefore destroyed last: the pointers below are released while the shell
    // still exists.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFoyerViewController> cover;
};

} // namespace

// Walks up to the 2.5 s limit from both sides, then checks that the controller and the timer
// behind the card are gone as well.
TEST_F(KSFoyerChargingInTheShellTests, ConnectingPowerShowsTheBatteryCardForTwoAndAHalfSeconds) {
    setPower(true);
    RunLoop::advance(0.5);
    const auto card = batteryCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(cover->charging().viewController(), card);
    EXPECT_EQ(card->chargingView()->batteryCount(), 1u);
    // No level is set in this test, so the text expects the simulated battery at its starting
    // charge of 100%.
    EXPECT_EQ(card->chargingView()->chargeTextAtIndex(0), percent(100) + " Charged");
    // 0.5 + 1.9 makes 2.4 s, just short of the limit. The next 0.2 s makes 2.6 s, just past it.
    RunLoop::advance(1.9);
    EXPECT_TRUE(batteryCard());
    RunLoop::advance(0.2);
    EXPECT_FALSE(batteryCard());
    EXPECT_FALSE(cover->charging().viewController());
    EXPECT_FALSE(cover->charging().timer());
}

// Either event has to end the card early, along with the timer that would otherwise have ended it.
TEST_F(KSFoyerChargingInTheShellTests, PullingTheChargerOutOrTheScreenGoingOffTakesTheCardDown) {
    struct Case {
        const char* name;
        std::function<void(KSFoyerViewController&)> takeDown;
    };
    for (const Case& down : {Case{"charger out", [](KSFoyerViewController&) { setPower(false); }},
                             Case{"screen off", [](KSFoyerViewController& cover) { cover.setInScreenOffMode(true); }}}) {
        SCOPED_TRACE(down.name);
        // Undoes what the case before may have left behind. Disconnecting before connecting makes
        // the connection a real change, whatever the power state was.
        cover->setInScreenOffMode(false);
        setPower(false);
        setPower(true);
        RunLoop::advance(0.5);
        ASSERT_TRUE(batteryCard());
        down.takeDown(*cover);
        // Only about one second has passed since the connection, well short of 2.5 s, so a missing
        // card is due to the event and not to its own timeout.
        RunLoop::advance(0.5);
        EXPECT_FALSE(batteryCard());
        EXPECT_FALSE(cover->charging().timer());
    }
}

TEST_F(KSFoyerChargingInTheShellTests, TheCardShowsASecondPowerSourceAndFollowsTheBatteriesWhileOnScreen) {
    const auto batteries = TQBatteryDeviceController::sharedInstance();
    // A false result is the success case here: the checks below rely on the accessory being
    // connected.
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(40, false)));
    const auto card = connectPowerForCard();
    ASSERT_TRUE(card);
    const auto view = card->chargingView();
    // The accessory sits at index 1, after the phone's own battery at index 0.
    ASSERT_EQ(view->batteryCount(), 2u);
    EXPECT_EQ(view->chargeTextAtIndex(1), percent(40) + " Remaining");
    EXPECT_EQ(view->nameAtIndex(1), "Charging Case");
    EXPECT_FALSE(view->isChargingIndicatorVisibleAtIndex(1));

    // Same identifier with new values, so the existing row changes. Charging turns "Remaining"
    // into "Charged" and brings up the indicator.
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(41, true)));
    RunLoop::advance(0.1);
    EXPECT_EQ(view->chargeTextAtIndex(1), percent(41) + " Charged");
    EXPECT_TRUE(view->isChargingIndicatorVisibleAtIndex(1));

    // Once the card is going, a change no longer reaches it.
    RunLoop::advance(2.5);
    ASSERT_FALSE(batteryCard());
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(50, true)));
    RunLoop::advance(0.1);
    // The test still holds the card, so its view can be read after it left the screen. It keeps
    // 41% although 50% was reported, which shows that it has stopped following the batteries.
    EXPECT_EQ(view->chargeTextAtIndex(1), percent(41) + " Charged");
}

// The watch is connected before the case, so a card that simply took the first accessory would
// show the wrong device.
TEST_F(KSFoyerChargingInTheShellTests, AConnectedDeviceThatIsNoPowerSourceNeverTakesTheSecondBattery) {
    const auto batteries = TQBatteryDeviceController::sharedInstance();
    TQBatteryDevice::State watch = accessory(80, false);
    watch.identifier = "watch";
    watch.name = "Watch";
    watch.powerSource = false;
    ASSERT_FALSE(batteries->connectAccessoryDevice(watch));
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(40, false)));
    const auto card = connectPowerForCard();
    ASSERT_TRUE(card);
    const auto view = card->chargingView();
    ASSERT_EQ(view->batteryCount(), 2u);
    EXPECT_EQ(view->nameAtIndex(1), "Charging Case");
    EXPECT_EQ(view->chargeTextAtIndex(1), percent(40) + " Remaining");

    // A change to the watch while the card is up must not push it into the second row either.
    watch.percentCharge = 79;
    ASSERT_FALSE(batteries->connectAccessoryDevice(watch));
    RunLoop::advance(0.1);
    EXPECT_EQ(view->nameAtIndex(1), "Charging Case");
    EXPECT_EQ(view->chargeTextAtIndex(1), percent(40) + " Remaining");
}

// The source of the wake decides between nothing, the battery card and the charge text. No case
// expects card and text together.
TEST_F(KSFoyerChargingInTheShellTests, TheScreenComingOnShowsTheIndicationTheWakeAsksFor) {
    setPower(true);
    // Lets the card of the connection itself run out, so that what is seen below belongs to the
    // wake.
    RunLoop::advance(3);
    ASSERT_FALSE(batteryCard());
    struct Case {
        const char* name;
        KSUnlockSource source;
        bool card;
        bool subtitle;
    };
    for (const Case& wake :
         {Case{"lift to wake", KSUnlockSource::LiftToWake, false, false},
          Case{"power change", KSUnlockSource::ChargingAccessory, true, false},
          Case{"charging accessories", KSUnlockSource::ExternalChargingAccessory, true, false},
          Case{"home button", KSUnlockSource::HomeButton, false, true}}) {
        SCOPED_TRACE(wake.name);
        // The fade-in is asked for directly, without a simulated button or charger, so the source
        // is what differs between the cases.
        cover->startLockScreenFadeInAnimationForSource(wake.source);
        RunLoop::advance(0.5);
        EXPECT_EQ(static_cast<bool>(batteryCard()), wake.card);
        EXPECT_EQ(static_cast<bool>(chargeSubtitle()), wake.subtitle);
        // With the 0.5 s above this makes 3 s, past the 2.5 s limit, so the next case starts with
        // nothing showing.
        RunLoop::advance(2.5);
        EXPECT_FALSE(batteryCard());
        EXPECT_FALSE(chargeSubtitle());
    }
}

TEST_F(KSFoyerChargingInTheShellTests, TheChargeTextUnderTheDateFollowsTheBatteryAndGoesWithItsHandler) {
    chargeOnPowerWithTheGauge(57);

    cover->startLockScreenFadeInAnimationForSource(KSUnlockSource::HomeButton);
    RunLoop::advance(0.1);
    ASSERT_TRUE(chargeSubtitle());
    EXPECT_EQ(chargeSubtitle()->string(), percent(57) + " Charged");
    const auto date = cover->dateViewController()->dateViewIfExists();
    ASSERT_TRUE(date);
    // The date view has to host the same view object that the appearance component carries, not a
    // second one with equal text.
    EXPECT_EQ(date->customSubtitleView(), chargeSubtitle());
    const auto batteries = TQBatteryDeviceController::sharedInstance();
    // The device change handler is registered under the cover's appearance identifier. It is what
    // carries the step from 57% to 58% into the text below.
    EXPECT_TRUE(batteries->hasDeviceChangeHandlerWithIdentifier(cover->appearanceIdentifier()));

    SimulatedPowerSource::sharedInstance()->setState(PowerState{58, true, true, true});
    RunLoop::advance(0.1);
    EXPECT_EQ(chargeSubtitle()->string(), percent(58) + " Charged");

    // 2.7 s after the wake the text has run out. Component, handler and the date view's subtitle
    // have to go together, or the date line would stay covered or a handler would outlive its
    // text.
    RunLoop::advance(2.5);
    EXPECT_FALSE(chargeSubtitle());
    EXPECT_FALSE(batteries->hasDeviceChangeHandlerWithIdentifier(cover->appearanceIdentifier()));
    EXPECT_FALSE(date->customSubtitleView());
}

// While a dark screen fades in, the date shown is the fade's copy: the
// charge text of a wake with power connected has to be in that copy, or it
// never shows (it goes after 2.5 s, before the fade has ended).
TEST_F(KSFoyerChargingInTheShellTests, AWakeWithPowerConnectedShowsTheChargeTextCentredThroughTheFade) {
    // Power is connected before the screen goes dark, so the wake below counts as a home button
    // wake and not as a power change.
    chargeOnPowerWithTheGauge(57);
    ASSERT_TRUE(shell.run("press lock").isOk());
    RunLoop::advance(1);
    ASSERT_FALSE(KSShellServices::current().backlight().backlightController()->screenIsOn());

    // The fade-in is over in a fraction of a second: looked at with the home
    // button still down.
    ASSERT_TRUE(shell.run("hold home").isOk());
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    ASSERT_TRUE(fade->isFadeInAnimationInProgress());
    ASSERT_TRUE(chargeSubtitle());
    const auto copy = fade->fakeFadeAnimationDateView();
    ASSERT_TRUE(copy);
    // The cast answers null for a missing subtitle as well as for one of another type, so one
    // check covers both.
    const auto shown = std::dynamic_pointer_cast<KSFLockScreenDateSubtitleView>(copy->customSubtitleView());
    ASSERT_TRUE(shown) << "the copy shows the date line in place of the charge text";
    EXPECT_NE(shown, chargeSubtitle()) << "the real date view keeps its own subtitle";
    EXPECT_EQ(shown->string(), percent(57) + " Charged");

    const auto date = cover->dateViewController()->dateViewIfExists();
    ASSERT_TRUE(date);
    for (const auto& view : {copy, date}) {
        // The frames compared below are settled by layout, so any pending layout is carried out
        // first.
        view->layoutIfNeeded();
        const Rect line = view->customSubtitleView()->frame();
        // A line as wide as the date view would have the same middle wherever its text sat. The
        // width has to be smaller for the check of the midpoint to mean anything.
        EXPECT_LT(line.size.width, view->bounds().size.width);
        EXPECT_NEAR(line.midX(), view->bounds().midX(), 0.5) << "centred under the time, as the date line is";
    }
    EXPECT_TRUE(shell.run("release home").isOk());
}

TEST_F(KSFoyerChargingInTheShellTests, ARunningCountdownShowsUnderTheDateWhileTheScreenIsOn) {
    // The countdown runs only outside screen-off mode, as the second half of this test shows, so
    // the mode is set explicitly.
    cover->setInScreenOffMode(false);
    const auto clock = UserNotificationCenter::centerForBundleIdentifier(
        std::string(KSApplicationController::kClockApplicationBundleIdentifier));
    // The countdown is started by a pending notification of the clock app that carries a timer
    // identifier. Its date lies 600 s ahead, far beyond the few seconds this test runs, so it
    // cannot fire in between.
    clock->addNotificationRequestsWithCompletionHandler(
        {std::make_shared<UserNotificationRequest>(
            "tea", "Timer", "", Value{{std::string(kClockTimerIdentifierKey), Value("tea")}},
            Date::now().dateByAddingTimeInterval(600))},
        nullptr);
    RunLoop::advance(0.1);
    EXPECT_TRUE(cover->countdown().timerViewController()->isTimerActive());
    EXPECT_TRUE(showsTimerView());
    const auto date = cover->dateViewController()->dateViewIfExists();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->customSubtitleView(), cover->countdown().timerViewController()->timerView());
    // The cast moves the cover pointer to its KSFoyerViewPresenting base, so that two pointers of
    // the same type are compared.
    EXPECT_EQ(cover->countdown().timerViewController()->presenter().get(),
              static_cast<KSFoyerViewPresenting*>(cover.get()));

    // Screen off stops the countdown; screen on brings it back.
    cover->setInScreenOffMode(true);
    RunLoop::advance(0.5);
    EXPECT_FALSE(cover->countdown().timerViewController()->isTimerActive());
    EXPECT_FALSE(showsTimerView());
    EXPECT_FALSE(cover->countdown().timerViewController()->presenter());
    cover->setInScreenOffMode(false);
    RunLoop::advance(0.5);
    // The request was still pending while the screen was off, so the timer view returns without
    // the clock posting it again.
    EXPECT_TRUE(showsTimerView());

    // The screen stays on here, so it is the removal of the request that takes the timer view
    // away.
    clock->removePendingNotificationRequestsWithIdentifiers({"tea"});
    RunLoop::advance(0.5);
    EXPECT_FALSE(showsTimerView());
}

// A coarse gauge hides the number of a charging internal battery: 57 gives plain "Charging", while
// the detailed gauge gives "57% Charged". Accessories show their number even with the coarse
// gauge.
TEST_F(KSFoyerChargingInTheShellTests, ChargeTextsFollowTheKindOfBatteryAndTheGauge) {
    struct Case {
        const char* name;
        bool internal;
        int percentCharge;
        bool charging;
        bool detailedGauge;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"internal, coarse gauge", true, 57, true, false, "Charging"},
        {"internal, coarse gauge, full", true, 100, false, false, percent(100) + " Charged"},
        {"internal, detailed gauge", true, 57, true, true, percent(57) + " Charged"},
        {"accessory, not charging", false, 40, false, false, percent(40) + " Remaining"},
        {"accessory, charging", false, 40, true, false, percent(40) + " Charged"},
    };
    for (const Case& battery : cases) {
        SCOPED_TRACE(battery.name);
        auto profile = *SimulatedDevice::sharedInstance()->profile();
        // The gauge is read from the device profile, which is shared by all cases, so it is set
        // again for each one before the text is made.
        profile.capabilities = Value{{"gas-gauge-battery", Value(battery.detailedGauge)}};
        SimulatedDevice::sharedInstance()->setProfile(profile);
        auto state = accessory(battery.percentCharge, battery.charging);
        // accessory() supplies the common fields, and this flag then turns the state into the
        // phone's own battery where the case asks for it.
        state.internal = battery.internal;
        EXPECT_EQ(KSBatteryChargeText(std::make_shared<TQBatteryDevice>(state)), battery.text);
    }
    // A null device is allowed and reads as an empty battery that is not charging.
    EXPECT_EQ(KSBatteryChargeText(nullptr), percent(0) + " Remaining");
}

// The screen coming on to the cover fades it in: the fade starts from black
// with a copy of the date at the date's alpha, holds rotation, marks its
// start and end for tracing, and ends with the backlight up. The wake
// restarts the cover's idle timer, which outlasts the fade; after a power
// change it then takes the screen down again.
TEST_F(KSFoyerChargingInTheShellTests, ADarkScreenComingOnFadesTheCoverIn) {
    const auto backlight = KSShellServices::current().backlight().backlightController();
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    const auto orientation = KSShellServices::current().backlight().orientationLockManager();
    // Counts how often a code has been emitted so far. The sink keeps codes from earlier wakes, so
    // the tests compare with a count taken before the wake and not with a fixed number.
    const auto traced = [](std::uint32_t code) {
        const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
        return std::count(codes.begin(), codes.end(), code);
    };
    // The shift leaves the two lowest bits zero: 202 << 2 is 808, or 0x328, which makes kStart
    // 0x2B840328.
    constexpr std::uint32_t kStart = 0x2B840000U | (202U << 2);
    constexpr std::uint32_t kCompleted = 0x2B840000U | (203U << 2);
    constexpr std::uint32_t kEnded = 0x2B840000U | (205U << 2);
    struct Case {
        const char* name;
        KSUnlockSource source;
        std::function<void()> wake;
        bool toBatteryView;
    };
    // The power change comes last because it leaves power connected; a home button wake after it
    // would be a wake with power. An ASSERT inside a wake lambda leaves just that lambda, and the
    // test goes on with the failure recorded.
    const std::vector<Case> cases = {
        // The fade-in is over in a fraction of a second: looked at with the
        // home button still down.
        {"home button", KSUnlockSource::HomeButton, [this] { ASSERT_TRUE(shell.run("hold home").isOk()); },
         false},
        {"power change", KSUnlockSource::ChargingAccessory, [] { setPower(true); }, true},
    };
    for (const Case& wake : cases) {
        SCOPED_TRACE(wake.name);
        ASSERT_TRUE(shell.run("press lock").isOk());
        RunLoop::advance(1);
        ASSERT_FALSE(backlight->screenIsOn());
        const auto starts = traced(kStart);
        const auto ends = traced(kEnded);

        // The checks up to the second fade-in request run without advancing time, while the fade
        // is still in progress.
        wake.wake();
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_TRUE(fade->isFadeInAnimationInProgress());
        EXPECT_EQ(traced(kStart), starts + 1);
        EXPECT_TRUE(orientation->lockOverrideReasons().contains("KSFoyerLockOrientationForScreenFadeIn"));
        const auto date = cover->dateViewController()->dateViewIfExists();
        ASSERT_TRUE(date);
        if (wake.toBatteryView) {
            // With the battery card coming up there is no date to fade in: no copy is made, and
            // time and status bar are to end fully transparent.
            EXPECT_FALSE(fade->fakeFadeAnimationDateView()) << "the battery card comes up in place of the date";
            EXPECT_EQ(fade->finalTimeAlpha(), 0.0);
            EXPECT_EQ(fade->finalStatusBarAlpha(), 0.0);
        } else {
            ASSERT_TRUE(fade->fakeFadeAnimationDateView());
            // The real date view is hidden while its copy stands in for it, or both would be seen
            // at once. It has to be visible again after the fade.
            EXPECT_TRUE(date->isHidden());
            EXPECT_EQ(fade->finalTimeAlpha(), date->contentAlpha());
        }
        // Asks for a fade-in while one is running. The start count must stay at one more than
        // before the wake.
        cover->startLockScreenFadeInAnimationForSource(wake.source);
        EXPECT_EQ(traced(kStart), starts + 1) << "a second fade-in is not started";
        if (!wake.toBatteryView) {
            ASSERT_TRUE(shell.run("release home").isOk());
        }

        RunLoop::advance(5);
        EXPECT_TRUE(backlight->screenIsOn());
        EXPECT_FALSE(fade->isFadeInAnimationInProgress());
        EXPECT_EQ(fade->fadeWindow(), nullptr);
        // Compared with the count of kEnded taken before the wake, so this relies on the two codes
        // having been emitted equally often: one of each for a fade that completes.
        EXPECT_EQ(traced(kCompleted), ends + 1);
        EXPECT_EQ(traced(kEnded), ends + 1);
        EXPECT_FALSE(orientation->lockOverrideReasons().contains("KSFoyerLockOrientationForScreenFadeIn"));
        EXPECT_FALSE(date->isHidden());

        if (wake.toBatteryView) {
            // The battery card's 2.5 s restart the idle timer once more.
            RunLoop::advance(4);
            EXPECT_FALSE(backlight->screenIsOn()) << "the cover's idle timer runs out after the fade";
        }
    }
}
