/*
 * Boots a simulated shell, sends it home button presses, and checks the outcome in the log, the
 * analytics counters and the shell's own state. The base fixture brings the shell to an unlocked
 * home screen; its click and hold helpers send a press command and then advance the run loop, so
 * the checks that follow see a finished press sequence. Other tests put a question straight to the
 * button or its recognizers, feed it hand-made HID events, or drive the action lists with no shell
 * at all. Counters, settings and the log are shared objects, which is why tests compare with an
 * earlier reading and clear the log between phases. Two derived fixtures change a default or the
 * device profile before the shell boots.
 */
#include "assistant/KSCommandTabControllerTestApi.h"
#include "base/KSShellServices.h"
#include "hardware/KSHomeHardwareButton.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSCommandTabController.h"
#include "assistant/KSVoiceControlController.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "hardware/KSHomeHardwareButtonActions.h"
#include "hardware/KSHomeHardwareButtonTestApi.h"
#include "hardware/KSPowerDownController.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIcon.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSyncController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineservices/KSSSystemServiceKeys.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "foundation/LogFormat.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSButtonDefinition.h"
#include "rearward/RWSHIDEvent.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWInvalidatable.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceFacility.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Well under the 0.2 s minimum of a long press, so a click is not taken for a hold.
constexpr double kPressDuration = 0.1;
// Added to kSequenceEnd after the press command has replied, 0.6 s in all; the command itself is
// given just the duration and the number of clicks.
constexpr double kClickGap = 0.1;
// Past the multiple-press window, so the press sequence has ended.
constexpr double kSequenceEnd = 0.5;
// The hand-made events share one sender, so a press-down and its release come from the same
// source.
constexpr std::uint64_t kSyntheticSender = 0x42;
// Used for both the process table entry and the audit token; the two must agree for the client to
// be found with its entitlement.
constexpr pid_t kConsumerPID = 900;

// Writes the value into the shell's own defaults domain, where a user's setting would be. Code
// that goes on after a setting takes it back by removing the key, not by writing false.
void setDefault(const std::string& key, bool value) {
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(value, key);
}

// The counters sit in a shared instance, so a value on its own says little. Callers read it before
// the press and compare the difference afterwards.
std::int64_t counter(const char* key) {
    return AnalyticsCounters::sharedInstance()->valueForScalarKey(key);
}

// The shell of a device already set up, launched and through its start-up
// transition, unlocked on the home screen with the screen fully on.
class KSHomeHardwareButtonTests : public ::testing::Test {
protected:
    // The order matters. The services are looked up after boot, the unlock comes next because it
    // needs a running shell, and the log is cleared last so that start-up messages cannot satisfy
    // a later check.
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // pointers set below without checking them again.
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withoutUnlocking()));
        application = shell.application();
        lockScreen = KSShellServices::current().lock().lockScreenManager();
        backlight = KSShellServices::current().backlight().backlightController();
        shell.turnOnScreenAndUnlock();
        ASSERT_FALSE(lockScreen->isUILocked());
        button = application->homeHardwareButton();
        ASSERT_NE(button, nullptr);
        TestEnvironment::logs().clear();
    }

    // The press replies once its last release is in; the sequence then ends.
    void click(int count) {
        // For click(2) the command reads "press home --duration 0.1 --clicks 2".
        shell.perform(LogFormat::format("press home --duration %g --clicks %d", {kPressDuration, count}));
        // With the default settings the multiple-press window is about 0.35 s. Waiting 0.6 s lets
        // a lone press be settled as single, and the next click starts a new sequence instead of
        // joining this one.
        RunLoop::advance(kClickGap + kSequenceEnd);
    }

    // The duration decides what the press becomes: 1.0 is past the usual 0.5 s limit and makes a
    // long press, while the power-down screen asks for more than 5 s.
    void hold(double duration) {
        shell.perform(LogFormat::format("press home --duration %g", {duration}));
        RunLoop::advance(kSequenceEnd);
    }

    // Searches what has been recorded since the last clear. A test that expects a message to be
    // absent, or to come a second time, has to clear the log first.
    static bool logged(const std::string& message) { return TestEnvironment::logs().containsMessage(message); }

    // Brings the test application to the front and waits out the transition.
    static std::shared_ptr<KSApplication> openWeatherly() {
        const auto weatherly =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                "com.example.weatherly");
        // GoogleTest's fatal assertions need a function returning void, so this helper records
        // failures and carries on. Callers check the returned pointer themselves.
        EXPECT_NE(weatherly, nullptr);
        // The null check comes first so that a missing application is reported without being
        // launched. A failed launch is recorded here, but the application is still returned.
        EXPECT_TRUE(weatherly && KSTestLaunch(weatherly));
        RunLoop::advance(10);
        return weatherly;
    }

    // Declared first and so destroyed last: the pointers below are released while the shell still
    // exists.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> lockScreen;
    std::shared_ptr<KSBacklightController> backlight;
    std::shared_ptr<KSHomeHardwareButton> button;
};

// The phone shifts its screen down for one hand, so a double tap counts too.
TEST_F(KSHomeHardwareButtonTests, TheEventServerCountsTwoPressesAndTwoTapsByDefault) {
    // Reads the definition from the hardware controller, not from the button, so the check covers
    // what was really applied.
    const auto applied = RWSButtonHardwareController::sharedInstance()->homeButtonDefinition();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->maximumPressCount(), 2);
    EXPECT_EQ(applied->maximumTapCount(), 2);
    EXPECT_DOUBLE_EQ(applied->minimumLongPressTimeInterval(), 0.2);
    EXPECT_DOUBLE_EQ(applied->maximumLongPressTimeInterval(), 0.5);
    // The minimum is the maximum less 0.1, rounded to float. 0.3499999940395355 - 0.1 lies closer
    // to 0.25 than to the next lower float, so exactly 0.25 comes out.
    EXPECT_DOUBLE_EQ(applied->minimumMultiplePressTimeInterval(), static_cast<double>(0.25F));
    // This is 0.35 held as a float and widened to double. EXPECT_DOUBLE_EQ allows four units in
    // the last place, so a plain 0.35, about 6e-9 away, would fail.
    EXPECT_DOUBLE_EQ(applied->maximumMultiplePressTimeInterval(), 0.3499999940395355);
    // The actions object keeps its own long-press time, which has to agree with the maximum in the
    // definition.
    EXPECT_DOUBLE_EQ(button->buttonActions()->currentLongPressDuration(), 0.5);

    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    // Non-fatal checks, with the type streamed into the message, so one run names each type that
    // is not installed.
    for (const KSSystemGestureType type : {15, 16, 17, 18, 19, 20, 21}) {
        EXPECT_TRUE(manager->isGestureTypeInstalled(type)) << type;
    }
    // Type 23 depends on a press count of three; the triple-click test below sees it come and go
    // with the accessibility options.
    EXPECT_FALSE(manager->isGestureTypeInstalled(23)) << "no triple press with two presses";
    EXPECT_TRUE(manager->isGestureTypeInstalled(24)) << "the double tap of reachability";
}

// One row of the table: a change to make, then the press count and the four intervals in seconds
// that the applied definition must show. The rows share one button, so a change has to be undone
// at the end of the loop or the next row starts from the wrong state.
struct DefinitionCase {
    const char* name;
    // Receives the live button, though the rows that work through shared settings or defaults
    // ignore it.
    std::function<void(KSHomeHardwareButton&)> change;
    std::int64_t presses;
    // Stays at 0.2 unless the maximum is lower; then the minimum takes the maximum's value, as in
    // the override row where both are 0.1.
    double minimumLongPress;
    double maximumLongPress;
    // Derived from the maximum: 0.1 less, rounded to float. The rows spell out the same arithmetic
    // so that the rounding matches.
    double minimumMultiplePress;
    double maximumMultiplePress;
};

TEST_F(KSHomeHardwareButtonTests, TheDefinitionFollowsTheSettingsAndTheAlertsLongPressTime) {
    const std::vector<DefinitionCase> cases{
        {"triple-click options", [](KSHomeHardwareButton&) {
             // An option in the list raises the press count from 2 to 3 and leaves the timings
             // alone.
             TKAccessibilitySettings::sharedInstance()->setTripleClickOptions({1});
         }, 3, 0.2, 0.5, static_cast<float>(0.35F - 0.1), 0.3499999940395355},
        {"slow click speed", [](KSHomeHardwareButton&) {
             // The click speed becomes the maximum of the multiple-press window, and the minimum
             // follows it down from 0.5 to 0.4. Unlike 0.35, 0.5 is exact as a float, so the plain
             // literal can be compared.
             TKAccessibilitySettings::sharedInstance()->setHomeClickSpeed(0.5F);
         }, 2, 0.2, 0.5, static_cast<float>(0.5 - 0.1), 0.5},
        {"double press off", [](KSHomeHardwareButton&) {
             // With a count of 1 a press has nothing further to wait for, yet the multiple-press
             // intervals keep their default values.
             setDefault("disableHomeButtonDoublePress", true);
         }, 1, 0.2, 0.5, static_cast<float>(0.35F - 0.1), 0.3499999940395355},
        {"power-down alert on top", [](KSHomeHardwareButton& b) {
             // The callback is called by hand with the power-down controller as the new top alert,
             // so no alert has to be shown. The long-press maximum goes from 0.5 to 5 while the
             // minimum stays at 0.2.
             b.alertManagerDidChangeTopAlertFromAlertToAlert(nullptr, nullptr,
                                                            KSPowerDownController::powerDownController());
         }, 2, 0.2, 5,
         static_cast<float>(0.35F - 0.1), 0.3499999940395355},
        {"short override is clamped", [](KSHomeHardwareButton& b) { b.setLongPressDuration(0.1); }, 2, 0.1, 0.1,
         static_cast<float>(0.35F - 0.1), 0.3499999940395355},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testCase.change(*button);
        // Work that the change has put on the run loop must be done before the definition is read,
        // or the check could see the previous one.
        RunLoop::runUntilIdle();
        const auto applied = RWSButtonHardwareController::sharedInstance()->homeButtonDefinition();
        ASSERT_NE(applied, nullptr);
        EXPECT_EQ(applied->maximumPressCount(), testCase.presses);
        EXPECT_DOUBLE_EQ(applied->minimumLongPressTimeInterval(), testCase.minimumLongPress);
        EXPECT_DOUBLE_EQ(applied->maximumLongPressTimeInterval(), testCase.maximumLongPress);
        EXPECT_DOUBLE_EQ(applied->minimumMultiplePressTimeInterval(), testCase.minimumMultiplePress);
        EXPECT_DOUBLE_EQ(applied->maximumMultiplePressTimeInterval(), testCase.maximumMultiplePress);
        // Back to the defaults for the next case.
        TKAccessibilitySettings::sharedInstance()->setTripleClickOptions({});
        // Zero stands for no chosen speed: the row after the slow one expects the 0.35 window
        // again.
        TKAccessibilitySettings::sharedInstance()->setHomeClickSpeed(0);
        // Removing the key brings back the state of a user who has not touched the setting,
        // whichever row has just run.
        UserDefaults::forDomain(KSDefaultsDomain)->removeObjectForKey("disableHomeButtonDoublePress");
        // A null new top alert tells the button that the power-down screen is gone. There is no
        // setLongPressDuration call in this clean-up, so the row with the override has to stay
        // last.
        button->alertManagerDidChangeTopAlertFromAlertToAlert(nullptr, nullptr, nullptr);
        RunLoop::runUntilIdle();
        // Confirms the clean-up of the rows that change the press count, so a leftover 3 or 1 is
        // reported in its own row and not in the next one.
        EXPECT_EQ(RWSButtonHardwareController::sharedInstance()->homeButtonDefinition()->maximumPressCount(), 2);
    }
    // Written by the override row and still in the log because the loop does not clear it: the 0.2
    // s minimum exceeds the 0.1 s override, so both intervals end at 0.1.
    EXPECT_TRUE(logged("longPressDuration: minimum > maximum, using maximum(0.1): 0.2 > 0.1"));
}

TEST_F(KSHomeHardwareButtonTests, TripleClickOptionsRegisterTheTriplePressAndTurnTheAcceleratedPressOff) {
    TKAccessibilitySettings::sharedInstance()->setTripleClickOptions({1});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureTypeInstalled(23));
    // The recognizer is asked directly, with no press under way. Ending the first click at once
    // would leave no room for a second and a third.
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button));
    EXPECT_TRUE(logged("Accelerated single press recognizer should not begin because triple click is enabled"));

    // The count belongs to a shared settings object, so the test looks for one more than before
    // and not for exactly one.
    const auto handledBefore = TKAccessibilitySettings::sharedInstance()->tripleClicksHandled();
    click(3);
    EXPECT_EQ(TKAccessibilitySettings::sharedInstance()->tripleClicksHandled(), handledBefore + 1);
    EXPECT_TRUE(logged("performTriplePressUpActions result: accessibility handled it"));
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing())
        << "the double press waited for the triple";
    EXPECT_FALSE(button->isButtonDown());

    // Taking the options away must remove the recognizer as well; otherwise type 23 would stay
    // installed with a press count of two.
    TKAccessibilitySettings::sharedInstance()->setTripleClickOptions({});
    RunLoop::runUntilIdle();
    EXPECT_FALSE(KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureTypeInstalled(23));
}

TEST_F(KSHomeHardwareButtonTests, ASinglePressOnTheHomeScreenEndsInTheRootController) {
    const auto pushes = counter(KSHomeHardwareButtonActions::kPushesKey);
    click(1);
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kPushesKey), pushes + 1);
    EXPECT_TRUE(logged("Normal single press up (state:Ended)"));
    EXPECT_FALSE(button->isButtonDown()) << "the final button-up ran";
    const auto held = AnalyticsCounters::sharedInstance()->valuesForDistributionKey(
        KSHomeHardwareButtonActions::kHoldDurationKey);
    // Calling back() on an empty vector is undefined, so this check has to be fatal and come
    // first.
    ASSERT_FALSE(held.empty());
    // A lower bound, since the measured time may run slightly past the 0.1 s asked for. The last
    // sample is read because the distribution may hold earlier ones.
    EXPECT_GE(held.back(), kPressDuration) << "measured from the press-down, even at media time 0";
}

TEST_F(KSHomeHardwareButtonTests, ADoublePressOpensTheSwitcherAndASinglePressClosesIt) {
    const auto doubleTaps = counter(KSHomeHardwareButtonActions::kDoubleTapsKey);
    click(2);
    EXPECT_TRUE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kDoubleTapsKey), doubleTaps + 1);
    // Has to stand before the next click: the log is not cleared in between, and a single press
    // can write this very message.
    EXPECT_FALSE(logged("Normal single press up (state:Ended)")) << "the single press waits for the double to fail";

    click(1);
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
    EXPECT_TRUE(logged("performSinglePressUpActions result: KSUIController handled it"));
}

// Stands in for a destination in the single-press chain. It answers with whatever takes holds at
// the time, so a test can turn it from taking to declining between two presses.
class TakingDestination final : public KSNotificationDestinationHomeButtonPressHandler {
public:
    bool handleHomeButtonPress() override {
        // Counted before the answer is given, so a destination that declines still shows that it
        // was asked.
        ++presses;
        return takes;
    }
    bool takes = true;
    int presses = 0;
};

TEST_F(KSHomeHardwareButtonTests, AConsumerApplicationTakesTheDoublePressBeforeTheSwitcher) {
    SWProcessTable::Process process;
    process.processName = "consumer";
    // The entitlement is what marks this process as one that may consume hardware button events;
    // the message sent below relies on it.
    process.entitlements = Value{{std::string(KSSHardwareButtonServiceEventConsumerEntitlement), true}};
    SWProcessTable::sharedInstance()->addProcessWithPID(kConsumerPID, process);
    // Declared before the client because the client's callback writes into it by reference.
    std::vector<std::int64_t> events;
    const auto client = std::make_shared<WKSystemServiceClient>(
        SWAuditToken::tokenForPID(kConsumerPID), [&events](std::int64_t, const Value& payload) {
            events.push_back(payload[kKSSHardwareButtonServiceMessageKeyEventType].integerValue());
        });
    // The mask has a bit for each event type: 1 << 2 is 4, which asks for type 2, the value the
    // client then receives for the double press.
    ASSERT_TRUE(WKSystemServiceFacility::sendMessageToServiceFromClient(
        KSSSystemServiceIdentifier, static_cast<std::int64_t>(KSSSystemServiceMessageType::SetHardwareButtonEventMask),
        Value{{std::string(kKSSHardwareButtonServiceMessageKeyEventMask), Value(1 << 2)},
              {std::string(kKSSHardwareButtonServiceMessageKeyButtonKind), Value(1)}},
        client, {}));
    // Lets the mask reach the button before the click; a press sent too early would open the
    // switcher.
    RunLoop::runUntilIdle();

    click(2);
    EXPECT_TRUE(logged("performDoublePressDownActions result: button consumer app handled it"));
    // The whole list is compared, so a second delivery or an event outside the mask would fail the
    // test.
    EXPECT_EQ(events, (std::vector<std::int64_t>{2}));
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
}

TEST_F(KSHomeHardwareButtonTests, TheDestinationsComeBeforeTheSwitcherInTheSinglePressChain) {
    const auto banners = std::make_shared<TakingDestination>();
    const auto notificationCenter = std::make_shared<TakingDestination>();
    button->setBannerDestination(banners);
    button->setNotificationCenterDestination(notificationCenter);
    // Both destinations would take a press, yet the switcher opens, because they stand in the
    // single-press chain and not in the double-press one. From here the open switcher shows who
    // got each press: it stays up as long as a destination before it takes the press.
    click(2);
    ASSERT_TRUE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());

    click(1);
    EXPECT_EQ(banners->presses, 1);
    EXPECT_EQ(notificationCenter->presses, 0) << "the banners took it first";
    EXPECT_TRUE(logged("performSinglePressUpActions result: banner destination wants home button"));
    EXPECT_TRUE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());

    // The banners now decline, so the press moves on to the notification center, which takes it
    // and leaves the switcher open.
    banners->takes = false;
    click(1);
    EXPECT_EQ(notificationCenter->presses, 1);
    EXPECT_TRUE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());

    // With both destinations declining, the third press gets as far as the switcher and closes it.
    notificationCenter->takes = false;
    click(1);
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
}

TEST_F(KSHomeHardwareButtonTests, FromAnApplicationAPressGoesHome) {
    ASSERT_NE(openWeatherly(), nullptr);
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier("com.example.weatherly");
    ASSERT_NE(scene, nullptr);
    // Without this the later check could pass for an application that had not reached the
    // foreground.
    ASSERT_FALSE(scene->settings()->isBackgrounded());

    click(1);
    // click waits 0.6 s, which settles the press but not the way home; the extra time lets the
    // workspace transition finish.
    RunLoop::advance(10);
    EXPECT_TRUE(logged("_handleButtonEventToSuspendDisplays:displayWasSuspendedOut: result: suspending all displays"));
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    // No transaction may be left over: the application has finished leaving, and the workspace is
    // free for the next transition.
    EXPECT_EQ(KSShellServices::current().workspace().mainWorkspace()->currentTransaction(), nullptr);
}

// A press while the icons jiggle only ends the editing: no switcher, no other handler.
TEST_F(KSHomeHardwareButtonTests, APressWhileEditingTheIconsEndsTheEditingAlone) {
    const auto icons = KSShellServices::current().homeScreen().iconController();
    icons->setIsEditing(true);
    // If editing had not begun, the check that the press ended it would hold for no reason. The
    // two checks below likewise fix the conditions for the press: the home screen in view and no
    // alert over it.
    ASSERT_TRUE(icons->isEditing());
    ASSERT_TRUE(KSWorkspaceIsHomeScreenVisible());
    ASSERT_FALSE(KSShellServices::current().alerts().alertItemsController()->hasVisibleAlert());
    click(2);
    EXPECT_FALSE(icons->isEditing());
    EXPECT_TRUE(logged("performDoublePressDownActions result: exiting edit mode"));
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());

    // The second press must be judged by its own messages, not by those of the double press.
    TestEnvironment::logs().clear();
    click(1);
    EXPECT_FALSE(logged("performSinglePressUpActions result: exiting edit mode")) << "editing is over";
}

// In the emergency callback mode a call keeps the home button from doing anything.
TEST_F(KSHomeHardwareButtonTests, InTheEmergencyCallbackModeACallHoldsThePressesOff) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    // Both the mode and an active call are needed to hold the presses off, so the test sets the
    // two together.
    telephony->setEmergencyCallbackModeEnabled(true);
    telephony->setEmergencyCallActive(true);
    RunLoop::advance(1);
    click(2);
    // The refusal comes twice in one sequence, once at the first press-down and again when the
    // double press is recognized, and each stage logs its own result.
    EXPECT_TRUE(logged("performInitialButtonDownActions result: ECBM enabled and active call exists"));
    EXPECT_TRUE(logged("performDoublePressDownActions result: ECBM enabled and emergency call is active"));
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());

    // The same click(2) is repeated with the call and the mode gone, which shows that they alone
    // kept the switcher shut.
    telephony->setEmergencyCallActive(false);
    telephony->setEmergencyCallbackModeEnabled(false);
    RunLoop::advance(1);
    // The first half wrote the message that must now be absent, so the log has to start empty.
    TestEnvironment::logs().clear();
    click(2);
    EXPECT_FALSE(logged("performInitialButtonDownActions result: ECBM enabled and active call exists"));
    EXPECT_TRUE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
}

TEST_F(KSHomeHardwareButtonTests, ARefusedDoublePressStillEndsThePress) {
    ASSERT_NE(openWeatherly(), nullptr);
    // Together with the open application this makes up the reason for the refusal: no
    // authentication and something in the foreground.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);

    click(2);
    EXPECT_TRUE(logged(
        "Ignoring double press menu button event for reason: not authenticated and has foreground application"));
    // Blocks that wait for the button to come up run from the up actions. If a refused press
    // skipped them, the button would stay marked as down and those blocks would stay queued.
    EXPECT_FALSE(button->isButtonDown()) << "the press is over";
    EXPECT_TRUE(logged("Performing up actions"));
}

TEST_F(KSHomeHardwareButtonTests, AnOccludedApplicationDoesNotHoldBackTheDoublePressWhileNotAuthenticated) {
    ASSERT_NE(openWeatherly(), nullptr);
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier("com.example.weatherly");
    ASSERT_NE(scene, nullptr);
    // Occluding the scene leaves the application running but takes it out of the foreground test
    // that the double press depends on.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setOccluded(true); });
    RunLoop::advance(1);

    std::string reason;
    // The message is built after the call and just on failure, so it prints the reason the call
    // has written.
    EXPECT_TRUE(KSHomeHardwareButtonTestApi::isMenuDoublePressAllowed(*button, &reason)) << reason;

    // Reversing this one setting brings the refusal back, so occlusion is what made the difference
    // and not the missing authentication.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setOccluded(false); });
    RunLoop::advance(1);
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::isMenuDoublePressAllowed(*button, &reason));
    EXPECT_EQ(reason, "not authenticated and has foreground application");
}

TEST_F(KSHomeHardwareButtonTests, APressOnTheDarkLockedScreenWakesItAndTheSinglePressDoesNotUnlockAgain) {
    lockScreen->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    // Turned dark after locking, so the press-down finds a screen that is both locked and off.
    backlight->setBacklightFactor(0.0F, KSBacklightChangeSourceLockButton);
    RunLoop::advance(1);
    ASSERT_TRUE(lockScreen->isUILocked());
    ASSERT_FALSE(backlight->screenIsOn());
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);

    click(1);
    EXPECT_TRUE(logged("performInitialButtonDownActions result: turning on the screen if necessary"));
    // The press-down spent this press on waking the screen, and the release finds that noted and
    // gives up instead of asking to unlock.
    EXPECT_TRUE(logged("performSinglePressUpActions result: ignored because we don't unlock on button up"));
    // The note has to be cleared when the press ends, or the next press would be ignored in the
    // same way.
    EXPECT_FALSE(button->buttonActions()->dontUnlockOnButtonUp());
    EXPECT_TRUE(backlight->screenIsOn());
    EXPECT_TRUE(lockScreen->isUILocked()) << "wakes to the lock screen";

    // The screen is on now: the next press asks to unlock without waking first.
    click(1);
    // The log still holds the first press, but that one ended in the ignored result, so this
    // message can come from the second press alone.
    EXPECT_TRUE(logged("performSinglePressUpActions result: attempting unlock with home button source"));
}

TEST_F(KSHomeHardwareButtonTests, TheCoverLockScreenTakesADoublePress) {
    lockScreen->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(lockScreen->isUILocked());
    // Lit before the click so that the press is not spent on waking the screen.
    backlight->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceBoot);
    RunLoop::runUntilIdle();
    const auto doubleTaps = counter(KSHomeHardwareButtonActions::kDoubleTapsKey);
    click(2);
    EXPECT_TRUE(logged("performDoublePressDownActions result: lock-screen view controller handled it"));
    // The double press is counted although the lock screen took it and no switcher appeared.
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kDoubleTapsKey), doubleTaps + 1);
    // This message marks the fallback to a single press. It must be absent here, where the lock
    // screen handles the double press, and present in the test with the older lock screen.
    EXPECT_FALSE(logged("Nothing handled the button tap, so pretending it was a single tap..."));
    EXPECT_TRUE(lockScreen->isUILocked());
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
}

// The same shell with the older lock screen, which leaves a double press to
// the home button.
class KSHomeHardwareButtonLegacyLockTests : public KSHomeHardwareButtonTests {
protected:
    // The default is written before the base SetUp because that call boots the shell and its lock
    // screen. A change made after it would not be there when the lock screen comes up.
    void SetUp() override {
        KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setUseFoyer(false);
        KSHomeHardwareButtonTests::SetUp();
    }
};

TEST_F(KSHomeHardwareButtonLegacyLockTests, ADoublePressTheLockScreenLeavesBecomesASinglePress) {
    lockScreen->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(lockScreen->isUILocked());
    backlight->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceBoot);
    RunLoop::runUntilIdle();
    const auto pushes = counter(KSHomeHardwareButtonActions::kPushesKey);
    click(2);
    // Shows that the older lock screen is in use; with the other one the double press would end
    // here and the fallback would not be reached.
    EXPECT_FALSE(logged("performDoublePressDownActions result: lock-screen view controller handled it"));
    EXPECT_TRUE(logged("Nothing handled the button tap, so pretending it was a single tap..."));
    // The first push is counted when the double-press chain starts. Nothing takes that press, so
    // the single-press chain runs as well and counts the second.
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kPushesKey), pushes + 2) << "both chains ran their preflight";
    EXPECT_TRUE(logged("performSinglePressUpActions result: attempting unlock with home button source"));
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
}

TEST_F(KSHomeHardwareButtonTests, TheSingleApplicationModeSwallowsPresses) {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    accessibility->setOnefoldBlockingEvents(true);
    click(2);
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
    // One for the whole click(2), because the pair is swallowed as one sequence. The comparison is
    // with a plain 1, so the count has to start at 0 in this test.
    EXPECT_EQ(accessibility->homeButtonPressesSwallowed(), 1U);
    EXPECT_TRUE(logged("performInitialButtonDownActions result: onefold"));
    EXPECT_FALSE(button->isButtonDown()) << "never marked down";

    accessibility->setOnefoldBlockingEvents(false);
    click(2);
    EXPECT_TRUE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
    // Still 1 after another click(2): once blocking is off, a press is handled and no longer
    // counted as swallowed.
    EXPECT_EQ(accessibility->homeButtonPressesSwallowed(), 1U);
}

TEST_F(KSHomeHardwareButtonTests, WhileTheScreenIsDimAndUnlockedPressesAreIgnored) {
    backlight->dimForIdleWarning();
    RunLoop::runUntilIdle();
    // SetUp left the shell unlocked, so a dimmed screen completes the condition under test.
    ASSERT_TRUE(backlight->screenIsDim());
    click(1);
    EXPECT_TRUE(logged("performInitialButtonDownActions result: ignored because screen was/is dim and unlocked"));
    EXPECT_FALSE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
}

TEST_F(KSHomeHardwareButtonTests, ALongPressBringsUpVoiceControlAndSkipsTheSinglePress) {
    const auto pushes = counter(KSHomeHardwareButtonActions::kPushesKey);
    const auto holds = counter(KSHomeHardwareButtonActions::kHoldsKey);
    // Puts the command tab window up so that the test can see the long press take it down; without
    // it the later check on isVisible would prove nothing.
    KSCommandTabControllerTestApi::showWindow(*KSShellServices::current().assistant().commandTabController(), true);
    hold(1.0);
    EXPECT_TRUE(logged("Long press (state:Began)"));
    EXPECT_TRUE(logged("performLongPressActions result: voice control handled it"));
    EXPECT_TRUE(KSVoiceControlController::isVoiceControlVisible());
    EXPECT_FALSE(KSShellServices::current().assistant().commandTabController()->isVisible());
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kHoldsKey), holds + 1);
    // The single-press recognizer still reports when the button is released. It has to notice that
    // a long press already took place, or the release would also act as a press and dismiss voice
    // control.
    EXPECT_TRUE(logged("Single press -- skipping single press actions due to long press"));
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kPushesKey), pushes) << "no single-press chain ran";
    EXPECT_FALSE(button->isButtonDown());

    // Voice control is up already: the next long press starts its listening
    // over, and no second alert is made.
    const auto alert = KSWorkspaceActiveAlert();
    // The first hold already logged that voice control handled it, so the log is emptied to make
    // the second hold produce the message itself.
    TestEnvironment::logs().clear();
    hold(1.0);
    EXPECT_TRUE(logged("Not entering VC because we're already in VC"));
    EXPECT_TRUE(logged("performLongPressActions result: voice control handled it"));
    // Compares pointers: the same alert object is still active, so it was neither replaced nor
    // covered by another.
    EXPECT_EQ(KSWorkspaceActiveAlert(), alert);
    // The hold is counted even though no new alert was made.
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kHoldsKey), holds + 2);
}

TEST_F(KSHomeHardwareButtonTests, OnTheLockScreenALongPressBringsNoVoiceControl) {
    lockScreen->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    // With the screen already on, the hold is judged as a long press on the lock screen and not as
    // one that wakes it.
    backlight->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceBoot);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(lockScreen->isUILocked());
    hold(1.0);
    EXPECT_TRUE(logged("performLongPressActions result: ignored because nothing handled it"));
    EXPECT_FALSE(KSVoiceControlController::isVoiceControlVisible());
    EXPECT_TRUE(lockScreen->isUILocked());
}

TEST_F(KSHomeHardwareButtonTests, ALongPressTakesThePowerDownScreenAwayAndEndsTheApplications) {
    const auto weatherly = openWeatherly();
    // Makes the later check meaningful: an application that was not running could not be seen to
    // end.
    ASSERT_TRUE(weatherly && weatherly->isRunning());

    application->powerDown().showPowerDownAlert();
    RunLoop::runUntilIdle();
    // The alert has to be frontmost before the hold, because the change of top alert is what
    // raises the long-press time to 5 s.
    ASSERT_TRUE(application->powerDown().isPowerDownAlertFrontmost());
    // The screen asks for a 5 s long press.
    hold(KSPowerDownController::kHomeButtonLongPressDuration + 0.5);
    // The button was held for 5 + 0.5 = 5.5 s. The 1 s hold used in other tests would be too short
    // while this alert is up.
    EXPECT_TRUE(logged("performLongPressActions result: dismissing powerdown"));
    EXPECT_FALSE(application->powerDown().isPowerDownAlertFrontmost());
    // The applications end some time after the alert has gone, so their state is read after a
    // further wait.
    RunLoop::advance(3);
    EXPECT_FALSE(weatherly->isRunning());
    EXPECT_FALSE(KSVoiceControlController::isVoiceControlVisible());
}

TEST_F(KSHomeHardwareButtonTests, WithTheHomeButtonDisabledNoPressBegins) {
    setDefault("disableHomeButton", true);
    RunLoop::runUntilIdle();
    // A disabled button keeps a press count of 1. Its events still arrive and are turned away when
    // a press is about to begin, which is where the message below comes from.
    EXPECT_EQ(RWSButtonHardwareController::sharedInstance()->homeButtonDefinition()->maximumPressCount(), 1);
    const auto pushes = counter(KSHomeHardwareButtonActions::kPushesKey);
    click(1);
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kPushesKey), pushes);
    EXPECT_TRUE(logged("Ignoring menu button event because user default disables home button"));
}

TEST_F(KSHomeHardwareButtonTests, ADoublePressDisabledByTheUserIsRefusedWithItsReason) {
    std::string reason;
    EXPECT_TRUE(KSHomeHardwareButtonTestApi::isMenuDoublePressAllowed(*button, &reason));
    setDefault("disableHomeButtonDoublePress", true);
    // No run loop drain is needed here, unlike for the applied definition: the default is looked
    // up at the time of the call.
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::isMenuDoublePressAllowed(*button, &reason));
    EXPECT_EQ(reason, "disabled by user default");
}

// The accelerated press does not end a single press at once while the icons
// are edited or a process intercepts the home button.
TEST_F(KSHomeHardwareButtonTests, TheAcceleratedPressWaitsWhileEditingOrForAnInterceptingApplication) {
    // A real application is needed to act as the interceptor, and the message checked below
    // carries its bundle identifier.
    const auto weatherly = openWeatherly();
    ASSERT_NE(weatherly, nullptr);
    // Editing is set while an application is in front, so this refusal depends on the editing
    // state alone and not on the home screen being in view.
    KSShellServices::current().homeScreen().iconController()->setIsEditing(true);
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button));
    EXPECT_TRUE(logged("Accelerated single press recognizer should not begin because currently editing"));
    // Has to be undone first, or the next refusal could be the one for editing again.
    KSShellServices::current().homeScreen().iconController()->setIsEditing(false);

    application->hardwareEvents().setMenuButtonInterceptAppForever(weatherly, false);
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button));
    EXPECT_TRUE(logged("Accelerated single press recognizer should not begin -- intercept app:com.example.weatherly"));
    application->hardwareEvents().setMenuButtonInterceptAppForever(nullptr, false);
}

// While data is restored or reset neither the double press nor the long press begins.
TEST_F(KSHomeHardwareButtonTests, WhileSyncingDataNeitherTheDoubleNorTheLongPressBegins) {
    const auto sync = KSShellServices::current().update().syncController();
    const auto& configuration = *button->gestureRecognizerConfiguration();
    // Restoring and resetting are tried one at a time, so each is shown to be enough on its own.
    for (const bool restoring : {true, false}) {
        SCOPED_TRACE(restoring ? "restoring" : "resetting");
        restoring ? sync->setRestoring(true) : sync->setResetting(true);
        std::string reason;
        EXPECT_FALSE(KSHomeHardwareButtonTestApi::isMenuDoublePressAllowed(*button, &reason));
        EXPECT_EQ(reason, "syncing data");
        EXPECT_FALSE(button->gestureRecognizerShouldBegin(configuration.longPressGestureRecognizer));
        // Takes back what this round has set; otherwise the resetting round would run with
        // restoring still on and pass for the wrong reason.
        restoring ? sync->setRestoring(false) : sync->setResetting(false);
    }
    // With both states off the same recognizer begins, so the refusals above came from the
    // syncing.
    EXPECT_TRUE(button->gestureRecognizerShouldBegin(configuration.longPressGestureRecognizer));
}

TEST_F(KSHomeHardwareButtonTests, NoPressIsTakenWhileAnExitIsPending) {
    // A pending user switch serves as the exit. The recognizer for the first press-down is the one
    // asked, since the rest of the press handling starts from it.
    application->restartManager()->setUserSwitchPending(true);
    const auto& configuration = *button->gestureRecognizerConfiguration();
    EXPECT_FALSE(button->gestureRecognizerShouldBegin(configuration.initialButtonDownGestureRecognizer));
}

// Both a plain Object and a null are handed in first and must be passed over. The local type adds
// SWInvalidatable, the one thing that the plain Object lacks.
TEST_F(KSHomeHardwareButtonTests, HintSuppressionTakesOnlyInvalidatableAssertions) {
    struct Assertion final : Object, SWInvalidatable {
        void invalidate() override {}
    };
    const auto assertion = std::make_shared<Assertion>();
    button->addHintSuppressionAssertion(std::make_shared<Object>());
    button->addHintSuppressionAssertion(nullptr);
    TestEnvironment::logs().clear();
    // The result is left unchecked on purpose: on a home screen at rest the recognizer refuses
    // anyway, as the folder test below shows. The log is what tells whether an assertion was
    // counted.
    KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("'hint' suppression").empty());

    button->addHintSuppressionAssertion(assertion);
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button));
    // The refusal alone would prove nothing here; the mention of the suppression shows that the
    // assertion was accepted.
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("'hint' suppression").empty());
    button->removeHintSuppressionAssertion(assertion);
}

// --- Press counting for synthesizing senders

std::shared_ptr<const RWSHIDEvent> syntheticEvent(bool down, std::int64_t pressCount = 0, bool longPress = false,
                                                  std::uint32_t phase = 0) {
    RWSHIDKeyboardEventFields fields;
    fields.usagePage = 0x0C;
    fields.usage = 0x40;
    fields.down = down;
    fields.source = kRWSHIDEventSourceKeyboard;
    fields.senderID = kSyntheticSender;
    // Zero means that the sender leaves the counting to the shell, and that is what calls for
    // emulation. A press count, a long-press flag or a phase tells the button that the event
    // already carries its own.
    fields.pressCount = pressCount;
    fields.longPress = longPress;
    fields.phase = phase;
    return RWSHIDEvent::keyboardEvent(fields);
}

TEST_F(KSHomeHardwareButtonTests, EmulatedDoublePressEndsAtTheSecondRelease) {
    const auto doubleTaps = counter(KSHomeHardwareButtonActions::kDoubleTapsKey);
    EXPECT_TRUE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(true)));
    EXPECT_TRUE(button->isButtonDown()) << "the initial press-down actions ran";
    EXPECT_TRUE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(false)));
    EXPECT_TRUE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(true)));
    EXPECT_TRUE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(false)));
    // The second release brings the count to the maximum of 2, so the sequence ends within that
    // call. No run loop time has passed, and nothing waits for the window to close.
    EXPECT_TRUE(logged("EMU terminate with count:2"));
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kDoubleTapsKey), doubleTaps + 1);
    EXPECT_TRUE(KSShellServices::current().homeScreen().uiController()->isAppSwitcherShowing());
    EXPECT_FALSE(button->isButtonDown());

    // The checks of both press-downs find the sequence ended.
    TestEnvironment::logs().clear();
    // One second is well past the 0.35 s window, so the delayed checks left by the two press-downs
    // have both had their turn.
    RunLoop::advance(1);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("EMU terminate").empty());
}

TEST_F(KSHomeHardwareButtonTests, EmulatedSinglePressEndsAfterTheMultiplePressWindow) {
    const auto pushes = counter(KSHomeHardwareButtonActions::kPushesKey);
    EXPECT_TRUE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(true)));
    EXPECT_TRUE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(false)));
    // With one press out of a possible two, the sequence stays open and nothing is counted yet.
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kPushesKey), pushes);
    // Longer than the 0.35 s window, which therefore closes without a second press; an advance of
    // 0.3 could leave the sequence open.
    RunLoop::advance(0.4);
    EXPECT_TRUE(logged("EMU terminate with count:1"));
    EXPECT_EQ(counter(KSHomeHardwareButtonActions::kPushesKey), pushes + 1);
    EXPECT_FALSE(button->isButtonDown());
}

TEST_F(KSHomeHardwareButtonTests, EventsThatCountTheirOwnPressesAreNotEmulated) {
    // Comes first because no press-down has been taken yet; after an accepted one the same release
    // would belong to a sequence.
    EXPECT_FALSE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(false))) << "an up before any down";
    EXPECT_FALSE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(true, 2)));
    EXPECT_FALSE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(true, 1, true)));
    EXPECT_FALSE(button->emulateHomeButtonEventsIfNeeded(syntheticEvent(true, 0, false, kRWSHIDEventPhaseBegan)));
    // Turning an event down must leave no trace: none of these calls may have started the
    // press-down actions.
    EXPECT_FALSE(button->isButtonDown());
}

// --- Blocks waiting for the button to come up

TEST(KSHardwareButtonActionList, BlocksRunAtOnceWhileUpAndQueueWhileDown) {
    KSHardwareButtonActionList list;
    std::vector<int> ran;
    // A new list counts the button as up, so the block has already run when the call returns.
    list.scheduleButtonUpActionBlock([&] { ran.push_back(1); });
    EXPECT_EQ(ran, std::vector<int>{1});

    list.setButtonDown(true);
    list.scheduleButtonUpActionBlock([&] { ran.push_back(2); });
    list.scheduleButtonUpActionBlock([&] { ran.push_back(3); });
    EXPECT_EQ(ran, std::vector<int>{1});
    // Queued blocks run in the order they were added. Comparing the whole vector also shows that
    // the first block is not run again.
    list.performQueuedButtonUpActions();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(KSHardwareButtonActionList, ReentrantSchedulingStopsAfterNineRoundsAndKeepsTheRest) {
    const auto list = std::make_shared<KSHardwareButtonActionList>();
    // Must be set before scheduling: while the button is up a block runs at once, and this one
    // would call itself without end.
    list->setButtonDown(true);
    int rounds = 0;
    // The block refers to itself, the list and the counter by reference. One is still queued when
    // the test ends, so the list must not be drained once these locals are gone.
    std::function<void()> block = [&] {
        ++rounds;
        list->scheduleButtonUpActionBlock(block);
    };
    list->scheduleButtonUpActionBlock(block);
    list->performQueuedButtonUpActions();
    // Each run schedules one more. The ninth queues a tenth, and there the limit stops the drain,
    // so that a block which keeps coming back cannot hold up the caller for good.
    EXPECT_EQ(rounds, 9);
    EXPECT_TRUE(list->hasQueuedActions()) << "the tenth stays queued for the next drain";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("maximum reentrant queued button list actions exceeded (9)"));
}

// A home screen that takes no press.
class KSNoHomeScreen final : public KSHomeButtonHomeScreen {
public:
    bool dismissAppSwitcherForHomeButtonPress() override { return false; }
    bool isAppSwitcherShowing() override { return false; }
    bool handleHomeButtonSinglePressUp() override { return false; }
    bool handleHomeButtonDoublePressDown() override { return false; }
};

TEST(KSHomeHardwareButtonActions, UpBlocksRunBeforeThePostUpBlocksAtTheFinalRelease) {
    const auto actions = std::make_shared<KSHomeHardwareButtonActions>(
        TKAccessibilitySettings::sharedInstance(), std::make_unique<KSNoHomeScreen>());
    std::vector<std::string> ran;
    actions->setButtonDown(true);
    // The post-up block is registered first on purpose. It must still run last, which shows that
    // the kind of block decides the order and not the time of registration.
    actions->performAfterMenuButtonUpIsHandledUsingBlock([&] { ran.push_back("post"); });
    actions->performWhenMenuButtonIsUpUsingBlock([&] { ran.push_back("up"); });
    // Neither block may run while the button is down.
    EXPECT_TRUE(ran.empty());
    actions->performFinalButtonUpActions();
    EXPECT_EQ(ran, (std::vector<std::string>{"up", "post"}));
}

} // namespace

namespace {

// The home screen's first page holds a folder of two applications: the folder.
std::shared_ptr<KSIcon> showAFolder(KSIconController& controller) {
    const auto leaf = [](const char* identifier) { return Value{{"displayIdentifier", identifier}}; };
    // A folder nests its own pages: iconLists is an array of pages, and here it has one page with
    // two applications.
    const Value folder{
        {"listType", "folder"},
        {"displayName", "Stuff"},
        {"iconLists",
         Value::array({Value::array({leaf("com.example.weatherly"), leaf("com.orvane.clock")})})}};
    // The outer array starts with an empty list that is not one of the root pages; the second
    // entry is the page that rootIconListAtIndex(0) returns.
    EXPECT_TRUE(controller.importIconState(Value::array({Value::array({}), Value::array({folder})})));
    RunLoop::runUntilIdle();
    for (const auto& icon : controller.rootIconListAtIndex(0)->icons()) {
        if (icon->isFolderIcon())
            return icon;
    }
    // Reached if the import produced no folder on that page; the callers check for null before
    // using the result.
    return nullptr;
}

} // namespace

// A press while a folder opens from its icon cancels the opening: it ends at
// once, even on a home button that does not click.
TEST_F(KSHomeHardwareButtonTests, TheAcceleratedPressCancelsAFolderOpening) {
    const auto controller = KSShellServices::current().homeScreen().iconController();
    const auto folder = showAFolder(*controller);
    ASSERT_TRUE(folder && folder->isFolderIcon());
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button))
        << "at rest on the home screen";

    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folder, nullptr, true, nullptr);
    // Just 0.05 s into the animation, so that the opening is still under way; the next line makes
    // sure of it.
    RunLoop::advance(0.05);
    ASSERT_TRUE(controller->isPerformingExpandTransition());
    EXPECT_TRUE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button));
    EXPECT_TRUE(
        logged("Accelerated single press recognizer should begin -- cancelling app launch or folder open"));

    // Pressed, the button ends its press at once and turns the opening back:
    // the folder closes.
    TestEnvironment::logs().clear();
    // Sent without click(), whose 0.6 s wait would hide the point: the accelerated press has to be
    // over when the command replies, before the multiple-press window could have run out.
    shell.perform(LogFormat::format("press home --duration %g", {kPressDuration}));
    EXPECT_TRUE(logged("Accelerated single press up (state:Ended)"));
    RunLoop::advance(10);
    EXPECT_FALSE(controller->hasOpenFolder());
    // Checked as well as the folder state, so that a folder still on its way shut does not pass
    // for a closed one.
    EXPECT_FALSE(controller->isTransitioning());
}

// A home button that clicks: the icon transitions that open nothing hold the
// accelerated press back; an open folder at rest lets it end the press.
class KSClickingHomeButtonTests : public KSHomeHardwareButtonTests {
protected:
    // The profile is put in place before the base SetUp boots the shell, so that the home button
    // is created with the changed capability.
    void SetUp() override {
        const auto device = SimulatedDevice::sharedInstance();
        // A false result means that the profile was loaded; anything else is treated as an error
        // and stops the test.
        ASSERT_FALSE(device->loadEmbeddedProfile("phone"));
        // Works on a copy, which takes effect when it is handed back with setProfile below.
        DeviceProfile profile = *device->profile();
        profile.capabilities.set("home-button-type", std::int64_t{1});
        device->setProfile(profile);
        KSHomeHardwareButtonTests::SetUp();
    }
};

TEST_F(KSClickingHomeButtonTests, TheAcceleratedPressWaitsWhileAFolderClosesAndEndsOverAnOpenOne) {
    const auto controller = KSShellServices::current().homeScreen().iconController();
    const auto folder = showAFolder(*controller);
    ASSERT_TRUE(folder && folder->isFolderIcon());
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folder, nullptr, true, nullptr);
    // Waits for the opening to finish, so the accelerated press is allowed because of the open
    // folder and not because it could cancel the opening.
    RunLoop::advance(10);
    ASSERT_TRUE(controller->hasOpenFolder());
    EXPECT_TRUE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button));
    EXPECT_TRUE(logged("Accelerated single press recognizer should begin -- hasOpenFolder"));

    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
    RunLoop::advance(0.05);
    ASSERT_TRUE(controller->isTransitioning());
    // Together with the line above this pins down the case: a transition is running, but it is not
    // one that opens something, so there is nothing for the press to cancel.
    ASSERT_FALSE(controller->isPerformingExpandTransition());
    EXPECT_FALSE(KSHomeHardwareButtonTestApi::acceleratedSinglePressRecognizerShouldBegin(*button));
    EXPECT_TRUE(logged(
        "Accelerated single press recognizer should not begin -- iconController is already transitioning"));
    // Lets the folder finish closing before the fixture is taken down.
    RunLoop::advance(10);
}
