/*
 * Follows the manager that turns a car display appearing and disappearing into a screen controller
 * being made and dropped. A car is plugged in, the manager tells its observers before and after
 * the change, and the tests read the current and active controllers, the phone status bar's car
 * item and the assertions held on the lock screen. Other tests cover refused set-ups, the early
 * connection that expires when no display follows, and the prompt step that depends on transport,
 * passcode and pairing. The last test boots whole devices instead of the bare phone.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidTesting.h"

#include "base/KSFeatureNotifications.h"
#include "base/KSCorvidScreenAttachment.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "applications/KSPlatformController.h"
#include "testsupport/KSTestShell.h"

#include "backlight/KSScreenManager.h"
#include "harness/TestEnvironment.h"
#include "welkin/WKSDisplay.h"

#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

// Notes whether a controller is current at the moment of each callback. The first callback comes
// before the swap and the second after it, so a connect reads "will:none", "did:controller" and a
// disconnect "will:controller", "did:none".
class RecordingManagerObserver final : public KSCorvidScreenManagerObserver {
public:
    void corvidScreenManagerWillChangeCurrentController(
        const std::shared_ptr<KSCorvidScreenManager>& manager) override {
        events.push_back(std::string("will:") + (manager->currentScreenController() ? "controller" : "none"));
    }
    void corvidScreenManagerDidChangeCurrentController(
        const std::shared_ptr<KSCorvidScreenManager>& manager) override {
        events.push_back(std::string("did:") + (manager->currentScreenController() ? "controller" : "none"));
    }

    std::vector<std::string> events;
};

// The phone status bar's car item.
bool statusBarShowsTheCar() {
    // Pending updates are delivered first, as the aggregator's data could otherwise still show the
    // state from before the change.
    RunLoop::runUntilIdle();
    return KSShellServices::current().statusBar().statusBarStateAggregator()->_statusBarData().itemIsEnabled[22] != 0;
}

std::size_t logged(std::string_view fragment) {
    return TestEnvironment::logs().recordsContaining(fragment).size();
}

TEST(KSCorvidScreenManagerTests, ADeviceWithoutCarSupportHasNoManager) {
    bootPhone(false);
    EXPECT_EQ(KSShellServices::current().car().corvidScreenManager(), nullptr);
    // Asked twice on purpose: the second request must not create the manager that the first one
    // declined to make.
    EXPECT_EQ(KSShellServices::current().car().corvidScreenManager(), nullptr);
    RLSimulatedCar::plugIn();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(KSCorvidScreenIsAttachedAnyThread());
}

TEST(KSCorvidScreenManagerTests, ACarThatConnectsGetsOneControllerAndGoesWithItsDisplay) {
    bootPhone();
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    ASSERT_NE(manager, nullptr);
    const auto observer = std::make_shared<RecordingManagerObserver>();
    manager->addObserver(observer);
    // Counting starts before the car is plugged in. The test checks for at least one post and
    // later for growth, not for an exact number, so extra posts do no harm.
    const auto status = NotificationCounter::counting(KSRoadlinkConnectedStatusChangedNotificationName);

    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    const auto display = WKDisplayManager::sharedInstance()->carDisplay();
    EXPECT_EQ(controller->dizDisplay(), display);
    EXPECT_EQ(manager->screenControllerForDisplay(display), controller);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"will:none", "did:controller"}));
    EXPECT_TRUE(KSCorvidScreenIsAttachedAnyThread());
    EXPECT_GE(status->count, 1);
    EXPECT_EQ(logged("brought up a new car screen controller="), 1u);
    // The phone's status bar shows the car connection.
    EXPECT_TRUE(manager->shouldShowRoadlinkStatusBarItem());
    EXPECT_TRUE(statusBarShowsTheCar());
    const auto band = manager->roadlinkStatusBarStyleOverrideAssertion();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->statusBarStyleOverrides(), 4096u);
    EXPECT_TRUE(band->isExclusive());
    EXPECT_TRUE(band->showsWhenForeground());
    // Unlocked, with the assistant on: the car home screen waits for the
    // workspace to connect it.
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Connecting);
    // The current controller exists from the set-up on, but it counts as active only once its
    // connect has completed.
    EXPECT_EQ(manager->activeScreenController(), nullptr);
    controller->_noteConnectSetupCompleted();
    EXPECT_EQ(manager->activeScreenController(), controller);
    EXPECT_TRUE(manager->isCorvidActive());
    // A connected controller holds its scene manager until it hears this, even when it is
    // invalidated first, so the disconnect is reported before the car is unplugged.
    controller->noteDisconnectCompleted();

    observer->events.clear();
    const int postsBefore = status->count;
    ASSERT_TRUE(RLSimulatedCar::unplug());
    RunLoop::runUntilIdle();
    EXPECT_EQ(observer->events, (std::vector<std::string>{"will:controller", "did:none"}));
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Invalid);
    EXPECT_EQ(manager->currentScreenController(), nullptr);
    EXPECT_FALSE(KSCorvidScreenIsAttachedAnyThread());
    EXPECT_GT(status->count, postsBefore);
    EXPECT_EQ(logged("tearing down car screen controller="), 1u);
    // The test's own shared pointer keeps the controller alive after the manager drops it, so its
    // windows can be seen to be gone.
    EXPECT_EQ(controller->lockoutWindow(), nullptr);
    EXPECT_EQ(controller->iconWindow(), nullptr);
    EXPECT_FALSE(manager->shouldShowRoadlinkStatusBarItem()) << "the last car gone, the status bar's override goes";
    EXPECT_FALSE(statusBarShowsTheCar());
}

TEST(KSCorvidScreenManagerTests, ASecondSetUpForTheSameDisplayIsRefusedAndTheFirstControllerStays) {
    bootPhone();
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    const auto first = plugInCar();
    ASSERT_NE(first, nullptr);
    const auto display = WKDisplayManager::sharedInstance()->carDisplay();
    // The connection event is raised by hand for a display that already has a controller. The
    // repeat must be logged and leave the first controller in place.
    manager->screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
        KSShellServices::current().backlight().screenManager(), KSScreenConnectionHandler::SetUp,
        WKDisplayManager::sharedInstance()->screenForDisplay(display), display);
    EXPECT_EQ(manager->currentScreenController(), first);
    EXPECT_EQ(logged("cannot bring up car screen because a controller already exists for display="), 1u);

    // The number 5 is no event the manager handles, so it logs it and changes nothing; the null
    // screen is not needed on that path.
    manager->screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
        KSShellServices::current().backlight().screenManager(), 5, nullptr, display);
    EXPECT_EQ(logged("unhandled screen connection event (5)"), 1u);
    EXPECT_EQ(manager->currentScreenController(), first);
}

TEST(KSCorvidScreenManagerTests, ADisplayWithoutACarDeviceIsNotBroughtUp) {
    bootPhone();
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    // Connects just the display, with no car device behind it. A controller needs the device, so
    // the manager logs the refusal and makes none.
    WKDisplayManager::sharedInstance()->connectCarDisplay(Size{800, 480});
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->currentScreenController(), nullptr);
    EXPECT_EQ(logged("cannot bring up car screen for a nil device"), 1u);
}

TEST(KSCorvidScreenManagerTests, AnUnpairedVehicleHoldsTheAuthenticationAssertionUntilItIsPaired) {
    bootPhone();
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    RLCarDevice::Description car;
    // The serial number is the link between this car and the vehicle registered further down; with
    // a different one the pairing would pass the car by.
    car.certificateSerialNumber = "serial-1";
    const auto controller = plugInCar(car);
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->sessionConfiguration()->isPairedVehicle());
    // The description names an assertion only while it is held, so the text serves here to see
    // both of them taken and later released.
    EXPECT_NE(manager->description().find("unlockAssertion"), std::string::npos);
    EXPECT_NE(manager->description().find("lockscreenDisableAssertion"), std::string::npos);
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isLockScreenDisabledForAssertion())
        << "an unpaired car keeps the lock screen out of the way";

    RLPairedVehicle vehicle;
    vehicle.certificateSerialNumber = "serial-1";
    vehicle.pairingStatus = RLPairedVehicle::Paired;
    // The car is already connected when its vehicle becomes paired. The same session configuration
    // must pick that up, and the manager must let go of both assertions without a new plug-in.
    RLPairedVehicleManager::setVehicles({vehicle});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->sessionConfiguration()->isPairedVehicle());
    EXPECT_TRUE(controller->sessionConfiguration()->isKnownVehicle());
    EXPECT_EQ(controller->sessionConfiguration()->layoutId(), vehicle.identifier.UUIDString());
    EXPECT_EQ(manager->description().find("unlockAssertion"), std::string::npos);
    EXPECT_EQ(manager->description().find("lockscreenDisableAssertion"), std::string::npos);
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isLockScreenDisabledForAssertion());
}

TEST(KSCorvidScreenManagerTests, AnEarlyWiredConnectionExpiresAfterTenSecondsWithoutACarDisplay) {
    bootPhone();
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    const auto status = NotificationCounter::counting(KSRoadlinkConnectedStatusChangedNotificationName);
    EXPECT_FALSE(statusBarShowsTheCar());
    NotificationCenter::defaultCenter()->post(std::string(XAPNotificationCorvidUSBSwitch));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->isEarlyCorvidConnection());
    EXPECT_NE(manager->description().find("earlyUnlockAssertion"), std::string::npos);
    EXPECT_NE(manager->earlyRoadlinkStatusBarStyleOverrideAssertion(), nullptr);
    EXPECT_TRUE(manager->shouldShowRoadlinkStatusBarItem()) << "the status bar shows the car as it connects";
    EXPECT_TRUE(statusBarShowsTheCar());
    const int posted = status->count;
    EXPECT_GE(posted, 1);

    // The two steps stand on both sides of the limit: 9.9 seconds keep the early connection, and
    // 9.9 + 0.2 = 10.1 end it.
    RunLoop::advance(9.9);
    EXPECT_TRUE(manager->isEarlyCorvidConnection());
    RunLoop::advance(0.2);
    EXPECT_FALSE(manager->isEarlyCorvidConnection());
    EXPECT_EQ(manager->description().find("earlyUnlockAssertion"), std::string::npos);
    EXPECT_FALSE(manager->shouldShowRoadlinkStatusBarItem());
    EXPECT_FALSE(statusBarShowsTheCar());
    EXPECT_GT(status->count, posted);
}

TEST(KSCorvidScreenManagerTests, ACarDisplayArrivingInTimeEndsTheEarlyConnection) {
    bootPhone();
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    NotificationCenter::defaultCenter()->post(std::string(XAPNotificationCorvidUSBSwitch));
    RunLoop::advance(2);
    ASSERT_NE(plugInCar(), nullptr);
    EXPECT_FALSE(manager->isEarlyCorvidConnection());
    EXPECT_EQ(manager->earlyRoadlinkStatusBarStyleOverrideAssertion(), nullptr);
    EXPECT_NE(manager->roadlinkStatusBarStyleOverrideAssertion(), nullptr) << "the connected car's override instead";
    // 2 + 20 = 22 seconds lie well past the ten-second limit, so an expiry left running from the
    // early connection would show here by disturbing the controller.
    RunLoop::advance(20);
    EXPECT_NE(manager->currentScreenController(), nullptr);
}

// The connection prompt step on the phone, taken once per connection.
TEST(KSCorvidScreenManagerTests, ThePromptStepIsTakenForWirelessCarsPhonesWithoutPasscodeAndKnownVehicles) {
    // The step is taken when at least one of three things holds: the car is wireless, the phone
    // has no passcode, or the vehicle is known. The third row has none of them, and the fourth
    // differs from it only in being known, which turns the answer to true.
    struct Case {
        const char* name;
        bool wireless;
        bool passcode;
        std::int64_t pairing;
        bool prompted;
    };
    const std::vector<Case> cases{
        {"wireless car", true, true, RLPairedVehicle::Unknown, true},
        {"wired car, no passcode", false, false, RLPairedVehicle::Unknown, true},
        {"wired unknown car with a passcode", false, true, RLPairedVehicle::Unknown, false},
        {"wired known car with a passcode", false, true, RLPairedVehicle::Known, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TestEnvironment::tearDown();
        TestEnvironment::setUp();
        bootPhone();
        if (testCase.passcode) {
            KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
        }
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        RLCarDevice::Description car;
        car.certificateSerialNumber = "serial-2";
        car.transportType = testCase.wireless ? RLCarTransportType::Wireless : RLCarTransportType::USB;
        if (testCase.pairing != RLPairedVehicle::Unknown) {
            RLPairedVehicle vehicle;
            vehicle.certificateSerialNumber = "serial-2";
            vehicle.pairingStatus = testCase.pairing;
            RLPairedVehicleManager::setVehicles({vehicle});
        }
        ASSERT_NE(plugInCar(car), nullptr);
        EXPECT_EQ(KSShellServices::current().car().corvidScreenManager()->hasShownConnectedAlert(),
                  testCase.prompted);
        EXPECT_FALSE(KSShellServices::current().car().corvidScreenManager()->promptRelockUIIfAppropriate());
    }
}

TEST(KSCorvidScreenManagerTests, AnUnlockAttemptTakesThePromptStepFirst) {
    bootPhone();
    KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    RLCarDevice::Description car;
    car.transportType = RLCarTransportType::Wireless;
    // With no car connected there is nothing to prompt for, so the prepared attempt is not taken
    // over and false comes back.
    manager->prepareToHandleUnlockAttempt();
    EXPECT_FALSE(manager->handleUnlockAttempt());
    ASSERT_NE(plugInCar(car), nullptr);
    // The phone was locked and the car unpaired: the prompt waits for the unlock.
    manager->prepareToHandleUnlockAttempt();
    // Asking for the prompt while the phone is locked gives false and leaves the step pending; the
    // unlock attempt then takes it and returns true. The last attempt returns false because the
    // step is spent for this connection.
    EXPECT_FALSE(manager->promptRelockUIIfAppropriate());
    EXPECT_TRUE(manager->handleUnlockAttempt());
    EXPECT_TRUE(manager->hasShownConnectedAlert());
    EXPECT_FALSE(manager->handleUnlockAttempt());
}

} // namespace

namespace {

// Each device as it ships connects to a car display: attaching one brings up
// its screen controller.
class KSCorvidScreenManagerInTheShellTests : public ::testing::TestWithParam<const char*> {};

TEST_P(KSCorvidScreenManagerInTheShellTests, TheShippedDeviceConnectsToACarDisplay) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice(GetParam())));
    EXPECT_TRUE(KSShellServices::current().applications().platformController()->isCorvidDevice());
    ASSERT_TRUE(shell.run("attach car").isOk());
    // Gives the shell a second of run-loop time after the command, since the controller is looked
    // up straight afterwards.
    RunLoop::advance(1);
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->currentScreenController(), nullptr);
}

// Runs the test once for each device name, so one device failing is reported by itself.
INSTANTIATE_TEST_SUITE_P(ShippedDevices, KSCorvidScreenManagerInTheShellTests, ::testing::Values("phone", "tablet"));

} // namespace
