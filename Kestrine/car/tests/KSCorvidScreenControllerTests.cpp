/*
 * Plugs a simulated car into a booted phone and follows its screen controller through its life:
 * locked out, connecting, active and invalid. The lock-out mode decides the state: a mode other
 * than None keeps the launcher unbuilt and shows the lock-out screen, while None leaves the
 * controller waiting for the connect to finish. The tests change the shared authentication,
 * thermal, assistant and settings objects, drain the run loop where the controller reacts by
 * itself, then compare mode, state, windows and the published car layout. Tests built on a table
 * of cases rebuild the environment for each row.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidTesting.h"

#include "alerts/KSAlertManager.h"
#include "assistant/KSAssistantWindow.h"
#include "car/KSCorvidAnimationWindow.h"
#include "car/KSCorvidIconWindow.h"
#include "car/KSCorvidLockOutViewController.h"
#include "car/KSCorvidLockOutWindow.h"
#include "car/KSCorvidNotificationWindow.h"
#include "car/KSCorvidNowPlayingWindow.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidStatusBarWindow.h"
#include "lock/KSDeviceLockOutController.h"
#include "settings/KSCarDisplaySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKWindowList.h"
#include "update/KSSetupManager.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineuiservices/KSUIAssistantPreferences.h"
#include "kestrineuiservices/KSUIPluginController.h"
#include "harness/TestEnvironment.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSceneHostManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace KSCorvidTesting;

// Pairs the state the controller left with the one it reports during the callback, so the expected
// lists below rely on the controller having taken its new state before it tells its observers.
class RecordingControllerObserver final : public KSCorvidScreenControllerObserver {
public:
    void
    corvidScreenControllerDidChangeStateFromState(const std::shared_ptr<KSCorvidScreenController>& controller,
                                                  KSCorvidScreenControllerState previous) override {
        changes.emplace_back(previous, controller->state());
    }

    std::vector<std::pair<KSCorvidScreenControllerState, KSCorvidScreenControllerState>> changes;
};

// Looks for the lock screen element in the layout published for the car display type, so it checks
// that layout and not the controller's own windows. A layout without the element gives false.
bool carLayoutShowsLockOut() {
    const auto layout = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Car);
    for (const auto& element : layout->elements()) {
        if (element->identifier() == WKSDisplayLayoutElementLockScreenIdentifier) {
            return true;
        }
    }
    return false;
}

// Returns the shared settings object, not a copy: a value written through it is what the
// controller reads the next time it works out its mode.
std::shared_ptr<KSCarDisplaySettings> carSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->carDisplaySettings();
}

// Each row sets the conditions and names the one mode that must win. In "thermal before blocked"
// both flags are set and ThermalTrap is expected, so heat outranks the block. In "locked, paired"
// the phone is locked as in the row above it, yet the mode is None because the car's vehicle is
// paired.
TEST(KSCorvidScreenControllerTests, TheLockOutModeFollowsTheFirstReasonThatHolds) {
    struct Case {
        const char* name;
        bool authenticated;
        bool paired;
        bool thermal;
        bool blocked;
        bool setup;
        bool assistant;
        KSCorvidLockOutMode mode;
        KSCorvidScreenControllerState state;
    };
    using Mode = KSCorvidLockOutMode;
    using State = KSCorvidScreenControllerState;
    const std::vector<Case> cases{
        {"unlocked", true, false, false, false, false, true, Mode::None, State::Connecting},
        {"locked, unpaired", false, false, false, false, false, true, Mode::PasscodeLocked, State::LockedOut},
        {"locked, paired", false, true, false, false, false, true, Mode::None, State::Connecting},
        {"thermal before blocked", true, false, true, true, false, true, Mode::ThermalTrap, State::LockedOut},
        {"blocked", true, false, false, true, false, true, Mode::PasscodeBlocked, State::LockedOut},
        {"setup", true, false, false, false, true, true, Mode::SetupShowing, State::LockedOut},
        {"assistant off", true, false, false, false, false, false, Mode::AssistantOff, State::LockedOut},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Authentication, blocking and pairing live in shared objects, so without a fresh
        // environment one row's lock or paired vehicle could still hold in the next.
        TestEnvironment::tearDown();
        TestEnvironment::setUp();
        bootPhone(true, testCase.setup);
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(testCase.authenticated);
        KSDeviceLockOutController::sharedInstance()->setThermallyBlocked(testCase.thermal);
        KSDeviceLockOutController::sharedInstance()->setBlocked(testCase.blocked);
        KSAssistantTestingInstallPlugin(testCase.assistant);
        RLCarDevice::Description car;
        // The serial number is given in each row, but only the paired row registers a vehicle
        // under it; that match is what makes the car count as paired.
        car.certificateSerialNumber = "serial";
        if (testCase.paired) {
            RLPairedVehicleManager::setVehicles({{"serial", RLPairedVehicle::Paired, UUID()}});
        }
        const auto controller = plugInCar(car);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->lockOutMode(), testCase.mode);
        EXPECT_EQ(controller->state(), testCase.state);
        const bool lockedOut = testCase.state == State::LockedOut;
        EXPECT_EQ(carLayoutShowsLockOut(), lockedOut);
        // The comparison ties both ways: the alert manager and the icon window must be null when
        // locked out and must exist when not.
        EXPECT_EQ(controller->alertManager() == nullptr, lockedOut);
        EXPECT_EQ(controller->iconWindow() == nullptr, lockedOut);
        if (lockedOut) {
            EXPECT_EQ(controller->lockOutViewController()->lockOutMode(),
                      static_cast<std::int64_t>(testCase.mode));
        }
    }
}

// A plug-in switched on and off by the assistant's preferences.
class PreferencesPlugin final : public KSUIPluginController {
public:
    static constexpr const char* kEnabledKey = "Assistant Enabled";
    bool supportedAndEnabled() const override {
        return KSUIAssistantPreferences::sharedInstance()->valueForKey(kEnabledKey).boolValue(false);
    }
};

// Switching the assistant off while the car is connected locks the car out,
// and switching it on lets the car in, whether the preferences or the
// plug-in itself say so.
TEST(KSCorvidScreenControllerTests, TheAssistantSwitchedOffOrOnLocksTheCarOutOrLetsItIn) {
    struct Case {
        const char* name;
        std::function<void(bool)> setEnabled;
    };
    const std::vector<Case> cases{
        {"the preferences",
         [](bool enabled) {
             // Loads the plug-in only when this environment does not have it yet. Later calls just
             // write the preference, so the change of lock-out must come from that write and not
             // from a plug-in being loaded again.
             if (!std::dynamic_pointer_cast<PreferencesPlugin>(
                     KSShellServices::current().assistant().assistantController()->pluginController())) {
                 KSShellServices::current().assistant().assistantController()->_pluginDidLoad(
                     std::make_shared<PreferencesPlugin>());
             }
             KSUIAssistantPreferences::sharedInstance()->setValueForKey(PreferencesPlugin::kEnabledKey, Value(enabled));
         }},
        {"the plug-in", [](bool enabled) { KSAssistantTestingInstallPlugin(enabled); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TestEnvironment::tearDown();
        TestEnvironment::setUp();
        bootPhone();
        // Off before the car arrives, so the controller starts locked out. The row then goes on
        // and off again, which covers both directions on one live controller.
        testCase.setEnabled(false);
        RunLoop::runUntilIdle();
        const auto controller = plugInCar();
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->lockOutMode(), KSCorvidLockOutMode::AssistantOff);

        testCase.setEnabled(true);
        RunLoop::runUntilIdle();
        EXPECT_EQ(controller->lockOutMode(), KSCorvidLockOutMode::None);
        EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Connecting);

        testCase.setEnabled(false);
        RunLoop::runUntilIdle();
        EXPECT_EQ(controller->lockOutMode(), KSCorvidLockOutMode::AssistantOff);
        EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::LockedOut);
    }
}

TEST(KSCorvidScreenControllerTests, UnlockingThePhoneBuildsTheHomeScreenAndTheConnectShowsIt) {
    bootPhone();
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    const auto observer = std::make_shared<RecordingControllerObserver>();
    // Added after the plug-in, so the step into the first LockedOut state is not recorded and the
    // list starts with the unlock.
    controller->addObserver(observer);
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::LockedOut);
    EXPECT_FALSE(controller->lockoutWindow()->isHidden());
    EXPECT_FALSE(controller->animationWindow()->isHidden());

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Connecting);
    EXPECT_FALSE(carLayoutShowsLockOut());
    ASSERT_NE(controller->iconWindow(), nullptr);
    // Kept hidden until the connect transaction begins.
    EXPECT_TRUE(controller->iconWindow()->isHidden());
    EXPECT_TRUE(controller->statusBarWindow()->isHidden());
    // Until then the lock-out holds the car's alert hosting, so no alert shows.
    const auto alertHosting = controller->alertManager()->contextHostManager();
    // The same host manager is asked again after the connect, which shows the lock-out's hold
    // being released on it and not on a replacement.
    ASSERT_NE(alertHosting, nullptr);
    EXPECT_TRUE(alertHosting->isHostingEnabledForRequester("corvidLockOut"));

    // Moves Connecting to Active and reveals the windows. It is good for one call per connect:
    // repeating it while Active throws, as checked below.
    controller->_noteConnectSetupCompleted();
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    EXPECT_FALSE(controller->iconWindow()->isHidden());
    EXPECT_FALSE(controller->statusBarWindow()->isHidden());
    EXPECT_FALSE(alertHosting->isHostingEnabledForRequester("corvidLockOut"));
    EXPECT_THROW(controller->_noteConnectSetupCompleted(), InternalInconsistencyException);

    // Locking the phone locks the car out again.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::LockedOut);
    EXPECT_EQ(controller->iconWindow(), nullptr);
    EXPECT_TRUE(carLayoutShowsLockOut());
    controller->noteDisconnectCompleted();

    using State = KSCorvidScreenControllerState;
    // Compared as a whole list, so a repeated or extra notification fails too. The disconnect note
    // just above adds no entry.
    EXPECT_EQ(observer->changes, (std::vector<std::pair<State, State>>{{State::LockedOut, State::Connecting},
                                                                       {State::Connecting, State::Active},
                                                                       {State::Active, State::LockedOut}}));
}

TEST(KSCorvidScreenControllerTests, TheCarWindowsStandAtTheirLevelsAndFrames) {
    // The car screen is 800 wide and the content 756, which leaves a 44-wide strip for the bar on
    // the driver's side. For left-hand drive the content starts at 44 and ends at 44 + 756 = 800;
    // for right-hand drive it starts at 0 and ends at 756.
    struct Case {
        const char* name;
        bool rightHandDrive;
        Rect content;
    };
    for (const Case& testCase : std::vector<Case>{{"left-hand drive", false, {{44, 0}, {756, 480}}},
                                                  {"right-hand drive", true, {{0, 0}, {756, 480}}}}) {
        SCOPED_TRACE(testCase.name);
        TestEnvironment::tearDown();
        TestEnvironment::setUp();
        bootPhone();
        RLCarDevice::Description car;
        car.rightHandDrive = testCase.rightHandDrive;
        const auto controller = plugInCar(car);
        ASSERT_NE(controller, nullptr);
        const Rect full{{0, 0}, {800, 480}};
        const auto screen = WKDisplayManager::sharedInstance()->screenForDisplay(controller->dizDisplay());
        struct Window {
            std::shared_ptr<KSWindow> window;
            const char* debugName;
            TKWindowLevel level;
            Rect frame;
        };
        // Listed from the lowest level to the highest. The now-playing window keeps its origin at
        // 0 for both drive sides, unlike the icon and assistant windows, and the status bar window
        // covers the whole screen although the content leaves it just the strip.
        for (const Window& expected : std::vector<Window>{
                 {controller->lockoutWindow(), "CorvidLockOut", -2, full},
                 {controller->iconWindow(), "CorvidIcons", -1, testCase.content},
                 {controller->nowPlayingWindow(), "CorvidNowPlaying", 0, {{0, 0}, {756, 480}}},
                 {controller->animationWindow(), "CorvidAnimationWindow", 1, full},
                 {controller->assistantWindow(), "CorvidVeska", 3, testCase.content},
                 {controller->statusBarWindow(), "CorvidStatusBar", 5, full},
                 {controller->notificationWindow(), "CorvidNotifications", 6, full},
             }) {
            SCOPED_TRACE(expected.debugName);
            ASSERT_NE(expected.window, nullptr);
            EXPECT_EQ(expected.window->_debugName(), expected.debugName);
            EXPECT_EQ(expected.window->screen(), screen);
            EXPECT_EQ(expected.window->windowLevel(), expected.level);
            EXPECT_EQ(expected.window->frame(), expected.frame);
        }
        // The alert scene stands beside the status bar, as the launcher does.
        EXPECT_EQ(controller->sceneFrameForAlerts(screen), testCase.content);
        // Level 2 puts alerts over the animation window at 1 and under the assistant at 3, so
        // changing a level in the table above can alter what covers an alert.
        EXPECT_EQ(controller->sceneLevelForAlerts(), 2);
        EXPECT_TRUE(controller->assistantWindow()->isHidden());
    }
}

// The now-playing window stands over the launcher from the start; until now
// playing is in front it must let a tap through to the icons below it.
TEST(KSCorvidScreenControllerTests, ATapOnTheLauncherReachesTheIconsWhileNowPlayingIsNotInFront) {
    bootPhone();
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    controller->_noteConnectSetupCompleted();
    RunLoop::runUntilIdle();
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    ASSERT_FALSE(controller->isShowingNowPlaying());
    const auto screen = WKDisplayManager::sharedInstance()->screenForDisplay(controller->dizDisplay());
    const auto event = std::make_shared<TKEvent>(TKEventType::Touches);
    // The point (279, 112) lies inside both windows: now playing spans 0 to 756 at level 0 and the
    // icons lie below it at level -1. By level alone now playing would take the tap; it is passed
    // over because it takes no interaction.
    const TKWindowHit hit = TKWindowList::sharedInstance()->hitTestWithEvent({279, 112}, screen, event);
    EXPECT_EQ(hit.window, controller->iconWindow());
    EXPECT_FALSE(controller->nowPlayingWindow()->isUserInteractionEnabled());
}

TEST(KSCorvidScreenControllerTests, AForcedLockOutModeHoldsUntilItIsSetBackToDefault) {
    bootPhone();
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->lockOutMode(), KSCorvidLockOutMode::None);
    const auto settings = carSettings();
    settings->animateLockOutModeChanges = false;
    // The setting is the number of the forced mode: 2 gives PasscodeLocked and 5 gives
    // PasscodeBlocked, while 0 hands the decision back to the real reasons. The phone is unlocked
    // throughout, so only the setting can cause the lock-out.
    settings->lockOutMode = 2;
    // Called directly after each write, so the test does not depend on the settings announcing a
    // change.
    controller->_updateLockOutMode();
    EXPECT_EQ(controller->lockOutMode(), KSCorvidLockOutMode::PasscodeLocked);
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::LockedOut);
    // Without animation the lock-out screen is there at once.
    EXPECT_EQ(controller->lockOutViewController()->startupAnimation(), nullptr);
    EXPECT_NE(controller->lockOutViewController()->lockoutView(), nullptr);

    // Between two lock-out modes only the lock-out screen changes.
    const auto observer = std::make_shared<RecordingControllerObserver>();
    // Added once the car is already locked out, so an empty list afterwards proves that going from
    // mode 2 to mode 5 leaves the state alone.
    controller->addObserver(observer);
    settings->animateLockOutModeChanges = true;
    settings->lockOutMode = 5;
    controller->_updateLockOutMode();
    EXPECT_EQ(controller->lockOutMode(), KSCorvidLockOutMode::PasscodeBlocked);
    EXPECT_EQ(controller->lockOutViewController()->lockOutMode(), 5);
    EXPECT_NE(controller->lockOutViewController()->startupAnimation(), nullptr);
    EXPECT_TRUE(observer->changes.empty());

    settings->lockOutMode = 0;
    controller->_updateLockOutMode();
    EXPECT_EQ(controller->lockOutMode(), KSCorvidLockOutMode::None);
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Connecting);
}

TEST(KSCorvidScreenControllerTests, NothingIsWorkedOutWhileTheManagerHoldsTheUpdateBack) {
    class DelayingDelegate final : public KSCorvidScreenControllerDelegate {
    public:
        bool corvidScreenControllerShouldDelayUpdateLockoutMode(const KSCorvidScreenController&) override {
            return true;
        }
        void corvidScreenControllerWantsRelockUI(const std::shared_ptr<KSCorvidScreenController>&) override {}
    };
    bootPhone();
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    const auto delegate = std::make_shared<DelayingDelegate>();
    controller->setDelegate(delegate);
    // Without the delegate this lock would take an unpaired car to PasscodeLocked, as the tests
    // above show; the old mode and state must stand even after the run loop is drained.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->lockOutMode(), KSCorvidLockOutMode::None);
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Connecting);
}

TEST(KSCorvidScreenControllerTests, AControllerThatNeverConnectedDropsTheCarSceneManagerAtOnce) {
    bootPhone();
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    const auto display = controller->dizDisplay();
    ASSERT_NE(KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(display), nullptr);
    // No connect has completed, so there is no disconnect to wait for and the scene manager goes
    // within this call.
    controller->invalidate();
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Invalid);
    EXPECT_EQ(KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(display), nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("destroying scene manager for display=").size(), 1u);
}

TEST(KSCorvidScreenControllerTests, AConnectedControllerKeepsItsSceneManagerUntilTheDisconnectCompletes) {
    bootPhone();
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    const auto display = controller->dizDisplay();
    controller->_noteConnectSetupCompleted();
    // A disconnect is still owed after a completed connect, so invalidating alone leaves the scene
    // manager registered. The next call to the controller releases it, which is why a connected
    // controller needs that note.
    controller->invalidate();
    EXPECT_NE(KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(display), nullptr);
    controller->noteDisconnectCompleted();
    EXPECT_EQ(KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(display), nullptr);
}

TEST(KSCorvidScreenControllerTests, TheControllerTakesTheCarScreenAndAConfigurationIsRequired) {
    bootPhone();
    const auto controller = plugInCar();
    ASSERT_NE(controller, nullptr);
    const auto device = controller->sessionConfiguration()->device();
    EXPECT_TRUE(device->isScreenShowingPhone());
    EXPECT_EQ(device->delegate(), controller);
    EXPECT_TRUE(controller->isExternalDeviceScreenAvailable());
    EXPECT_THROW(KSCorvidScreenController::withConfiguration(nullptr), InternalInconsistencyException);
}

} // namespace
