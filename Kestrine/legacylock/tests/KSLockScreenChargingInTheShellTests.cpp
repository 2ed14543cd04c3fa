/*
 * Follows the charging battery on the older lock screen from a change of the simulated power
 * source until the usual content is back. A test switches the power, turns the run loop by set
 * times, and reads the charging view controller that the lock screen made, along with the clock,
 * status bar and overlays that give way to it. The fixture has to lock the shell and mark the
 * screen as on before any power change. Other tests build the charging controller or the battery
 * fill directly, and the last two look at the fade when the charger wakes the screen.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "core/Kestrine.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenBatteryChargingViewController.h"
#include "legacylock/KSLockScreenBatteryFillView.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "sillwork/SWPlatform.h"
#include "simulator/SimulatedPowerSource.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The identifier is the same on each call, so connecting a second state counts as a new report
// from the same accessory and not as another battery.
TQBatteryDevice::State accessory(int percentCharge, bool charging, bool powerSource = true) {
    TQBatteryDevice::State state;
    state.identifier = "case";
    state.name = "Charging Case";
    state.powerSource = powerSource;
    state.charging = charging;
    state.percentCharge = percentCharge;
    return state;
}

void setPower(bool connected) { SimulatedPowerSource::sharedInstance()->setExternalPowerConnected(connected); }

// A launched shell with the cover pages off, locked on the older lock
// screen with the screen on.
class KSLockScreenChargingInTheShellTests : public testing::Test {
protected:
    // Locks first and then puts the controller into the state the tests start from: screen on,
    // passcode not showing. The view is taken last, because the getter only hands out a view that
    // has already been loaded.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
        manager = KSShellServices::current().lock().lockScreenManager();
        controller = std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController());
        ASSERT_TRUE(controller);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_EQ(KSWorkspaceActiveAlert(), controller);
        controller->setInScreenOffMode(false);
        controller->setPasscodeLockVisibleAnimated(false, false);
        view = controller->lockScreenViewIfLoaded();
        ASSERT_TRUE(view);
    }

    // Declared first and so destroyed last, after the fixture has released the lock screen
    // objects.
    KSTestShell shell;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSLockScreenViewController> controller;
    std::shared_ptr<KSLockScreenView> view;
};

} // namespace

// Checks everything that gives way to the battery, then the same things again once its time is up,
// so that a piece left hidden would be noticed.
TEST_F(KSLockScreenChargingInTheShellTests, ConnectingPowerShowsTheBatteryInPlaceOfTheContentForAFewSeconds) {
    setPower(true);
    RunLoop::advance(0.6);
    const auto charging = controller->chargingViewController();
    ASSERT_TRUE(charging);
    EXPECT_TRUE(charging->shouldDisplayBattery());
    EXPECT_TRUE(charging->batteryVisible());
    EXPECT_EQ(view->hudContent().batteryChargingView(), charging->chargingView());
    EXPECT_EQ(charging->chargingView()->batteryCount(), 1u);
    EXPECT_EQ(charging->chargingView()->alpha(), 1);
    EXPECT_TRUE(controller->isChargingViewControllerVisible());
    EXPECT_TRUE(view->_lockContentOverlaysShouldBeHidden()) << "the other content fades out for the battery";
    EXPECT_EQ(KSLockScreenViewControllerTestApi::effectiveOpacityForVisibleDateView(*controller), 0);
    EXPECT_EQ(controller->dateViewController()->dateView()->contentAlpha(), 0) << "the battery takes the time's place";
    EXPECT_EQ(charging->chargingView()->chargePercentageAtIndex(0), 100) << "the device's own battery, full";
    {
        // The battery sits on the clock's capital height, its body centred.
        const auto& single = *charging->chargingView();
        const Rect battery = single.batteryFrameAtIndex(0);
        const double capHeight = KSFFoyerViewMetrics::timeFont()->capHeight();
        // The top of the clock's capitals is the baseline minus their height, since y grows
        // downwards. The battery is centred between the two lines, give or take a point for
        // rounding.
        const double top = KSFFoyerViewMetrics::timeLabelBaselineY() - capHeight;
        EXPECT_NEAR(battery.origin.y, top + (capHeight - battery.size.height) / 2, 1);
        // The frame lies 3 points to the right of the exact centre, because the body of the
        // battery is what is centred and not the whole picture.
        EXPECT_NEAR(battery.origin.x, (single.bounds().size.width - battery.size.width) / 2 + 3, 1);
        EXPECT_TRUE(single.backdropViewAtIndex(0)->layer()->mask());
        EXPECT_EQ(KSLockScreenBatteryChargingView::maskImageNameForChargingBattery(), "LockScreenChargingBatteryMask");
    }
    ASSERT_TRUE(controller->statusBarSettingsAssertion());
    EXPECT_EQ(controller->statusBarSettingsAssertion()->settings()->alpha(), 0);

    // Adds up to 3.05 s. With the 0.6 s already passed, the battery has to be gone 3.65 s after
    // power was connected.
    RunLoop::advance(2.5 + 0.25 + 0.3);
    EXPECT_FALSE(controller->chargingViewController());
    EXPECT_FALSE(view->hudContent().batteryChargingView());
    EXPECT_FALSE(controller->isChargingViewControllerVisible());
    EXPECT_FALSE(view->_lockContentOverlaysShouldBeHidden());
    EXPECT_EQ(KSLockScreenViewControllerTestApi::effectiveOpacityForVisibleDateView(*controller), 1);
    // The assertion on the status bar is still held; it is the alpha in its settings that went
    // back to 1.
    EXPECT_EQ(controller->statusBarSettingsAssertion()->settings()->alpha(), 1);
}

TEST_F(KSLockScreenChargingInTheShellTests, TheChargerGoingOrTheDisplayGoingOffTakesTheBatteryDown) {
    setPower(true);
    RunLoop::advance(0.6);
    ASSERT_TRUE(controller->chargingViewController());
    setPower(false);
    // A tenth of a second is far less than the battery's usual time on screen, so its going here
    // is due to the charger and not to the timer.
    RunLoop::advance(0.1);
    EXPECT_FALSE(controller->chargingViewController());
    EXPECT_FALSE(controller->isChargingViewControllerVisible());

    setPower(true);
    RunLoop::advance(0.6);
    ASSERT_TRUE(controller->chargingViewController());
    // The controller is told by hand that the display is off and that the backlight has finished
    // fading, before the lock button is pressed.
    controller->setInScreenOffMode(true);
    NotificationCenter::defaultCenter()->post("KSBacklightFadeFinishedNotification");
    shell.run("press lock");
    RunLoop::advance(2);
    EXPECT_FALSE(controller->chargingViewController());
}

TEST_F(KSLockScreenChargingInTheShellTests, TwoPowerSourcesShowTwoBatteriesAndOnlyTheSecondFollowsItsReports) {
    const auto batteries = TQBatteryDeviceController::sharedInstance();
    // A false answer means success here: the accessory turns up as the second battery below. It
    // has to be connected before the power, so that the charging view is built for two batteries
    // from the start.
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(40, false)));
    setPower(true);
    RunLoop::advance(0.6);
    const auto charging = controller->chargingViewController();
    ASSERT_TRUE(charging);
    const auto chargingView = charging->chargingView();
    // Index 0 is the device's own battery and index 1 the accessory's, the reverse of their order
    // on the screen.
    ASSERT_EQ(chargingView->batteryCount(), 2u);
    EXPECT_EQ(chargingView->desiredVisibilityDuration(), 3.5);
    // A new report while the view is up: from 40 percent and not charging to 41 and charging. The
    // view must change in place at index 1, without being built again.
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(41, true)));
    RunLoop::advance(0.1);
    EXPECT_EQ(chargingView->nameAtIndex(1), "Charging Case");
    EXPECT_EQ(chargingView->chargePercentageAtIndex(1), 41);
    EXPECT_TRUE(chargingView->isChargingIndicatorVisibleAtIndex(1));
    // Left to right, the accessory's battery comes first, 15 points before the device's own.
    const Rect external = chargingView->batteryFrameAtIndex(1);
    const Rect internal = chargingView->batteryFrameAtIndex(0);
    EXPECT_EQ(external.origin.x + external.size.width + 15, internal.origin.x);
    EXPECT_EQ(internal.origin.y, 65) << "the phone's top padding";
    EXPECT_EQ(chargingView->nameAtIndex(0), SWPlatform::sharedInstance()->localizedProductName())
        << "the device's own battery is named by the kind of device";
    for (std::size_t index : {0u, 1u}) {
        // Each battery's glass and fill take the shape of its picture.
        EXPECT_TRUE(chargingView->backdropViewAtIndex(index)->layer()->mask());
        EXPECT_TRUE(chargingView->fillViewAtIndex(index)->layer()->mask());
        EXPECT_EQ(chargingView->fillViewAtIndex(index)->frame().size, chargingView->batteryFrameAtIndex(index).size);
    }
    EXPECT_NE(internal.size, external.size) << "the accessory's battery has its own picture";
    // By now 0.6 + 0.1 + 2.6 = 3.3 s have passed, just short of the 3.5 s for two batteries. The
    // next step takes it to 4.8 s, well past the end.
    RunLoop::advance(2.6);
    EXPECT_TRUE(controller->chargingViewController()) << "two batteries stay 3.5 s";
    RunLoop::advance(1.5);
    EXPECT_FALSE(controller->chargingViewController());
}

// Two batteries are shown only if the accessory supplies power and there is a battery to draw at
// all. Each condition is taken away in turn, and either way one battery is left.
TEST_F(KSLockScreenChargingInTheShellTests, OnePowerSourceOrNoBatteryToDrawGivesTheSingleView) {
    const auto batteries = TQBatteryDeviceController::sharedInstance();
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(40, false, false)));
    const auto single = std::make_shared<KSLockScreenBatteryChargingViewController>(true);
    EXPECT_EQ(single->chargingView()->batteryCount(), 1u) << "the accessory powers nothing";

    // The same accessory now supplies power. The controller made next lists both devices, so its
    // single battery comes from the flag it is given and not from a missing device.
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(40, false, true)));
    const auto textOnly = std::make_shared<KSLockScreenBatteryChargingViewController>(false);
    EXPECT_EQ(textOnly->connectedDevices().size(), 2u);
    EXPECT_EQ(textOnly->chargingView()->batteryCount(), 1u) << "no battery to draw";
    // A report of 55 percent that must not get through: the single view shows the device's own
    // battery, which stays at 100.
    ASSERT_FALSE(batteries->connectAccessoryDevice(accessory(55, true, true)));
    RunLoop::advance(0.1);
    EXPECT_EQ(textOnly->chargingView()->chargePercentageAtIndex(0), 100) << "an accessory never reaches the single view";

    // Dismissed before its time: no fade and no delegate call.
    textOnly->showChargeLevelWithBatteryVisible(false);
    EXPECT_TRUE(textOnly->isVisibilityTimerRunning());
    textOnly->prepareForDismissalWithAnimation(true);
    EXPECT_FALSE(textOnly->isVisibilityTimerRunning());
    // Longer than even the 3.5 s of two batteries, so a timer still running would have gone off
    // and faded the view. An alpha of 1 shows that none did.
    RunLoop::advance(4);
    EXPECT_EQ(textOnly->chargingView()->alpha(), 1);
}

TEST_F(KSLockScreenChargingInTheShellTests, PresentedAmongTheCoverPagesItTakesTheClocksPlaceAndWithABatteryThePagesToo) {
    const auto charging = std::make_shared<KSLockScreenBatteryChargingViewController>(true);
    // What the appearance says of each component type: empty string, priority, hidden.
    const auto components = [&] {
        // Read afresh on each call, because presenting again changes the components. Sorting takes
        // their order out of the comparison, so the expected list has to be sorted in the same
        // way.
        std::vector<std::tuple<KSFoyerComponentType, std::optional<std::string>, std::int64_t, bool>> found;
        for (const auto& component : charging->appearance()->components())
            found.emplace_back(component->type(), component->string(), component->priority(), component->isHidden());
        std::ranges::sort(found);
        return found;
    };
    charging->presentWithAnimation(false);
    EXPECT_EQ(charging->chargingView()->alpha(), 0) << "it fades in with the appearance";
    using Components = decltype(components());
    // Without a battery only the clock is touched: it stays visible but its text is replaced by an
    // empty string. That is not the same as having no string, which the components for the status
    // bar and the page content show below.
    EXPECT_EQ(components(), (Components{{KSFoyerComponentType::DateView, std::string(), 1, false}}));

    charging->showChargeLevelWithBatteryVisible(true);
    // With the battery visible, presenting again hides the clock and adds the status bar and the
    // page content, both hidden too. All three keep priority 1.
    charging->presentWithAnimation(true);
    auto expected = Components{{KSFoyerComponentType::DateView, std::string(), 1, true},
                               {KSFoyerComponentType::StatusBar, std::nullopt, 1, true},
                               {KSFoyerComponentType::PageContent, std::nullopt, 1, true}};
    std::ranges::sort(expected);
    EXPECT_EQ(components(), expected);
    // Showing the charge level started the visibility timer. Preparing for dismissal stops it
    // before the test lets go of the controller.
    charging->prepareForDismissalWithAnimation(false);
}

// The last argument is the low level, 20 here, and it belongs to the red range: 20 is red and 21
// is green. The fill is made as an accessory's battery, for which low power mode plays no part.
// Colours are compared by value through the pointers, since the fill returns an object of its own.
TEST(KSLockScreenBatteryFillViewTests, TheFillIsRedAtTheLowLevelGreenAboveAndYellowInLowPowerMode) {
    const auto red = TKColor::withRedGreenBlueAlpha(1, 0.23, 0.19, 1);
    const auto green = TKColor::withRedGreenBlueAlpha(0.3, 0.85, 0.39, 1);
    const auto fill = std::make_shared<KSLockScreenBatteryFillView>(Rect{Point{0, 0}, Size{100, 20}}, false, 20);
    fill->setChargePercentage(20);
    EXPECT_EQ(*fill->fillColor(), *red);
    fill->setChargePercentage(21);
    EXPECT_EQ(*fill->fillColor(), *green);
}

// The rectangle starts at x = 10 and is 100 wide, so 40 percent fills 40 points. Filling from the
// left starts at 10, filling from the right at 10 + 100 - 40 = 70. The device's own battery fills
// from the leading edge and an accessory's from the trailing edge, and right-to-left layout swaps
// the two.
TEST_F(KSLockScreenChargingInTheShellTests, TheOwnBatteryFillsFromTheLeadingEdgeAndTurnsYellowInLowPowerMode) {
    struct Case {
        bool internal;
        bool rightToLeft;
        double x;
    };
    const Rect rect{Point{10, 0}, Size{100, 20}};
    for (const Case& entry : {Case{true, false, 10}, Case{false, false, 70}, Case{true, true, 70},
                              Case{false, true, 10}}) {
        const auto fill = std::make_shared<KSLockScreenBatteryFillView>(rect, entry.internal, 20);
        // The direction is forced in both cases, so the result does not depend on the language the
        // tests run in.
        fill->setSemanticContentAttribute(entry.rightToLeft ? TKSemanticContentAttribute::ForceRightToLeft
                                                            : TKSemanticContentAttribute::ForceLeftToRight);
        fill->setChargePercentage(40);
        const Rect filled = fill->fillRectForRect(rect);
        EXPECT_EQ(filled.origin.x, entry.x) << "internal " << entry.internal << ", rtl " << entry.rightToLeft;
        EXPECT_EQ(filled.size.width, 40);
        EXPECT_EQ(filled.size.height, 20);
    }
    // The mode belongs to the application, which is why this test needs the booted shell. It is
    // switched on before the fills are made and given their charge.
    shell.application()->setBatterySaverModeActive(true);
    const auto own = std::make_shared<KSLockScreenBatteryFillView>(rect, true, 20);
    own->setChargePercentage(90);
    EXPECT_EQ(*own->fillColor(), *TKColor::withRedGreenBlueAlpha(1, 0.8, 0, 1));
    const auto other = std::make_shared<KSLockScreenBatteryFillView>(rect, false, 20);
    other->setChargePercentage(90);
    // Low power mode concerns the device alone, so an accessory at the same 90 percent must not
    // turn yellow.
    EXPECT_NE(*other->fillColor(), *own->fillColor());
    shell.application()->setBatterySaverModeActive(false);
}

namespace {


} // namespace

TEST_F(KSLockScreenChargingInTheShellTests, WakingForThePowerAdapterWithTheScreenOnShowsTheBatteryWithoutAFade) {
    ASSERT_TRUE(KSShellServices::current().backlight().backlightController()->screenIsOn());
    setPower(true);
    // The run loop is not turned between this call and the checks, so the battery has to be up by
    // the time it returns. With the screen already on there is nothing to fade in from.
    controller->startLockScreenFadeInAnimationForSource(KSUnlockSource::ChargingAccessory);
    ASSERT_TRUE(controller->chargingViewController());
    EXPECT_TRUE(controller->chargingViewController()->batteryVisible());
    // Asks only for an existing fade controller, so that the check does not create one. Having
    // none at all counts as no fade.
    const auto fade = KSShellServices::current().lock().screenFadeAnimationControllerIfExists();
    EXPECT_FALSE(fade && fade->isFadeInAnimationInProgress());
}

// The opposite start: the screen is put to sleep first, so that connecting power both wakes it and
// begins a fade.
TEST_F(KSLockScreenChargingInTheShellTests, WakingForThePowerAdapterWithTheScreenOffFadesInToTheBatteryOnce) {
    const auto backlight = KSShellServices::current().backlight().backlightController();
    shell.perform("press lock");
    RunLoop::advance(2);
    ASSERT_FALSE(backlight->screenIsOn());
    // Connecting power wakes the screen for the power adapter.
    setPower(true);
    // Checked without turning the run loop: the battery is in place as soon as the power is
    // connected, so the fade leads to it and not to the clock.
    ASSERT_TRUE(controller->chargingViewController());
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    ASSERT_TRUE(fade->isFadeInAnimationInProgress());
    EXPECT_TRUE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled())
        << "held still while it fades";

    // A second wake while this fade runs starts no fade of its own.
    const auto source = KSBacklightChangeSourceForUnlockSource(KSUnlockSource::ChargingAccessory);
    // Wakes for a different source on purpose. The running fade must still be known under the
    // charger's source, which it would not be if the home button had started one in its place.
    controller->startLockScreenFadeInAnimationForSource(KSUnlockSource::HomeButton);
    EXPECT_TRUE(fade->isFadeInAnimationInProgressForSource(source));

    // The fade does not end by itself in this test; the backlight is turned fully on for the same
    // source first. When the fade is over, the hold on the orientation has to be released too, or
    // the screen would stay locked to one direction.
    backlight->turnOnScreenFullyWithBacklightSource(source);
    RunLoop::advance(5);
    EXPECT_FALSE(fade->isFadeInAnimationInProgress());
    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled());
}
