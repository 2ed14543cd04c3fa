/*
 * Follows the car screen's top display and what hangs on it: the hold on the car's back button,
 * the knob's focus, the status bar's style and hiding, the assistant, and the switch to the car's
 * own interface. Tests set a top display directly on the screen controller, or present the
 * assistant or an alert sheet, and then read the controller, the simulated device or the windows.
 * Much of this is timed or queued, so where a test runs or advances the loop is part of what it
 * checks. The local activeCar differs from a plain plugInCar in that its car takes back requests
 * and its connect setup is completed.
 */
#include "car/tests/KSCorvidTesting.h"

#include "alerts/KSAlert.h"
#include "assistant/KSAssistantRootViewController.h"
#include "assistant/KSAssistantWindow.h"
#include "car/KSCorvidIconWindow.h"
#include "car/KSCorvidLockOutWindow.h"
#include "car/KSCorvidScreenFocusController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidStatusBarViewController.h"
#include "car/KSCorvidStatusBarWindow.h"
#include "applications/KSStateSettings.h"

#include "harness/TestEnvironment.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "sillwork/SWSettingFlag.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutTransition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

using namespace KSCorvidTesting;

// A car that takes requests for its own interface with a URL ("oem:back").
RLCarDevice::Description carWithBackRequests() {
    RLCarDevice::Description car;
    car.supportsEnhancedRequestCarUI = true;
    return car;
}

// The default car takes back requests because the back button is held only on such a car. The loop
// is not run after the setup is completed, so a test that needs a settled screen has to advance it
// first.
std::shared_ptr<KSCorvidScreenController> activeCar(RLCarDevice::Description car = carWithBackRequests()) {
    bootPhone();
    const auto controller = plugInCar(std::move(car));
    controller->_noteConnectSetupCompleted();
    return controller;
}

std::shared_ptr<RLCarDevice> carDevice(const KSCorvidScreenController& controller) {
    return controller.sessionConfiguration()->device();
}

TEST(KSCorvidTopDisplayTests, ATopDisplayChangeHoldsTheCarBackButtonForItsTimeOrTheAnimationsAndAHalfSecond) {
    const auto controller = activeCar();
    struct Case {
        std::shared_ptr<SWUIAnimationFactory> factory;
        double heldFor;
    };
    // The hold lasts 0.8 seconds or the animation plus half a second, whichever is longer. No
    // animation gives 0.8; 0.3 + 0.5 just equals 0.8; 1.0 + 0.5 gives 1.5.
    const Case cases[] = {{nullptr, 0.8},
                          {SWUIAnimationFactory::factoryWithDuration(0.3), 0.8},
                          {SWUIAnimationFactory::factoryWithDuration(1.0), 1.5}};
    for (const auto& testCase : cases) {
        // A new alert is made in each pass, as setting the same display again would start no hold.
        // The hold of the pass before has run out by now, so exactly one reason is expected.
        controller->setEffectiveTopDisplay(std::make_shared<KSAlert>(), false, testCase.factory);
        EXPECT_FALSE(controller->_isACBackEnabled());
        ASSERT_EQ(controller->acBackDisabledReasons().size(), 1u);
        // The reason starts with the name of the display's class and a dash; only that start is
        // compared.
        EXPECT_TRUE(controller->acBackDisabledReasons().begin()->starts_with("KSAlert-"));
        // Looks 0.05 seconds before the end of the hold and 0.05 after it: at 0.75 and 0.85 for a
        // hold of 0.8, at 1.45 and 1.55 for one of 1.5.
        RunLoop::advance(testCase.heldFor - 0.05);
        EXPECT_FALSE(controller->_isACBackEnabled()) << testCase.heldFor;
        RunLoop::advance(0.1);
        EXPECT_TRUE(controller->_isACBackEnabled()) << testCase.heldFor;
    }
}

TEST(KSCorvidTopDisplayTests, SettingTheSameTopDisplayAgainChangesNothing) {
    const auto controller = activeCar();
    const auto alert = std::make_shared<KSAlert>();
    controller->setEffectiveTopDisplay(alert, false, nullptr);
    // Lets the first hold run out, so that a second one, wrongly started by the repeated call,
    // would be seen.
    RunLoop::advance(1);
    ASSERT_TRUE(controller->_isACBackEnabled());
    // Takes a copy of the list, so the later comparison would notice an assertion that was dropped
    // and made again.
    const auto focus = controller->focusController()->assertions();

    controller->setEffectiveTopDisplay(alert, false, nullptr);
    EXPECT_TRUE(controller->_isACBackEnabled());
    EXPECT_EQ(controller->focusController()->assertions(), focus);
    EXPECT_EQ(controller->effectiveTopDisplay(), alert);
    EXPECT_EQ(controller->actualTopDisplay(), alert);
}

TEST(KSCorvidTopDisplayTests, ACarWithoutBackRequestsNeverHoldsBackAndIsNeverAskedForItsInterface) {
    const auto controller = activeCar(RLCarDevice::Description{});
    controller->setEffectiveTopDisplay(std::make_shared<KSAlert>(), false, nullptr);
    // Checked with no time passing after the change, when a car with back requests would still be
    // holding the button.
    EXPECT_TRUE(controller->acBackDisabledReasons().empty());
    controller->handleBackPress();
    EXPECT_TRUE(carDevice(*controller)->carUIRequests().empty());
}

TEST(KSCorvidTopDisplayTests, BackOnTheLauncherAsksForTheCarsOwnInterfaceOnceBackIsEnabled) {
    const auto controller = activeCar();
    controller->setEffectiveTopDisplay(std::make_shared<KSAlert>(), false, nullptr);
    controller->handleBackPress();
    EXPECT_TRUE(carDevice(*controller)->carUIRequests().empty()) << "held back right after a change";
    // One second outlasts the 0.8 of a change without animation. The press made during the hold is
    // dropped and not kept for later: the list below holds one request, the one from the second
    // press.
    RunLoop::advance(1);
    controller->handleBackPress();
    EXPECT_EQ(carDevice(*controller)->carUIRequests(), std::vector<std::string>{"oem:back"});
}

TEST(KSCorvidTopDisplayTests, TheHomeButtonWhileLockedOutTogglesBetweenTheCarsInterfaceAndThePhones) {
    bootPhone();
    // Has to come between booting and plugging in: bootPhone leaves the phone unlocked, and the
    // car must find it locked to come up locked out.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    const auto controller = plugInCar();
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::LockedOut);
    const auto device = carDevice(*controller);
    ASSERT_TRUE(device->isScreenShowingPhone());

    controller->handleACHomeUp();
    EXPECT_EQ(device->carUIRequests(), std::vector<std::string>{""});
    // The controller hears of the lost screen through the loop, so its view of the screen is read
    // only after the loop is idle.
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controller->isExternalDeviceScreenAvailable());

    // The way back is not another request to the car. The phone takes the screen at once, the
    // count of requests stays at 1, and the controller follows when the loop has run.
    controller->handleACHomeUp();
    EXPECT_TRUE(device->isScreenShowingPhone());
    EXPECT_EQ(device->carUIRequests().size(), 1u);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->isExternalDeviceScreenAvailable());
}

TEST(KSCorvidTopDisplayTests, WhileTheCarShowsItsOwnInterfaceItsElementStandsInTheCarLayout) {
    const auto controller = activeCar();
    // Fetches the car's layout anew at each call, so the same check serves before, during and
    // after the switch.
    const auto carMakerElementShown = [] {
        const auto layout = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Car);
        for (const auto& element : layout->elements()) {
            if (element->identifier() == "com.orvane.Kestrine.roadlink.oem") {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(carMakerElementShown());
    // The device is asked directly and not through the controller, so the element has to follow
    // who owns the screen, whichever way that came about.
    carDevice(*controller)->requestCarUIForURL(std::nullopt);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(carMakerElementShown());
    carDevice(*controller)->takeScreenForClientReason("test", "back to the phone");
    RunLoop::runUntilIdle();
    EXPECT_FALSE(carMakerElementShown());
}

TEST(KSCorvidTopDisplayTests, TheTopDisplaysStatusBarSettingsStyleAndHideTheCarStatusBar) {
    const auto controller = activeCar();
    // The launcher's arrival hides the bar for its own reason until the icons land.
    RunLoop::advance(3);
    const auto& statusBar = controller->statusBarViewController();
    ASSERT_NE(statusBar, nullptr);
    const auto alert = std::make_shared<KSAlert>();
    // The settings are stored on the alert before it becomes the top display, so they are there
    // when the controller reads them.
    alert->setObjectForStateSetting(Value(401), kKSStateSettingCorvidStatusBarStyle);
    alert->setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingCorvidStatusBarHidden);

    controller->setEffectiveTopDisplay(alert, false, nullptr);
    EXPECT_EQ(statusBar->requestedStyle(), 401);
    EXPECT_TRUE(statusBar->isStatusBarHidden());
    // The top display must be the only reason here; a leftover from the launcher's arrival would
    // keep the bar hidden when the assistant comes up.
    EXPECT_EQ(statusBar->statusBarHideReasons(), std::set<std::string>{"topDisplay"});

    // The assistant over it shows the bar in the launcher's style; its
    // dismissal gives the alert its own back.
    ASSERT_TRUE(controller->presentVeskaViewController(false, std::make_shared<KSUIPluginViewController>()));
    EXPECT_EQ(statusBar->requestedStyle(), KSCorvidScreenController::kCarStatusBarStyleDefault);
    EXPECT_FALSE(statusBar->isStatusBarHidden());
    // Dismissed without animation, so the state is 0 and the alert's style and hiding are back
    // before the loop runs again.
    controller->dismissVeskaWithAnimationFactoryCompletion(0, nullptr, nullptr);
    EXPECT_EQ(controller->veskaState(), 0);
    EXPECT_EQ(statusBar->requestedStyle(), 401);
    EXPECT_TRUE(statusBar->isStatusBarHidden());

    // A null top display stands for the launcher: the bar returns to the default style and the
    // hide reason is withdrawn.
    controller->setEffectiveTopDisplay(nullptr, false, nullptr);
    EXPECT_EQ(statusBar->requestedStyle(), KSCorvidScreenController::kCarStatusBarStyleDefault);
    EXPECT_FALSE(statusBar->isStatusBarHidden());
}

TEST(KSCorvidTopDisplayTests, AnInCallOverrideShowsTheInCallStyleAndNavigationNeedsACarMaps) {
    const auto controller = activeCar();
    const auto& statusBar = *controller->statusBarViewController();
    // The second argument carries the active overrides. With 1 the in-call style replaces the
    // requested 400; with 0, as in the last check, the requested style comes back unchanged.
    EXPECT_EQ(statusBar.styleForRequestedStyleOverrides(400, 1), KSCorvidScreenController::kCarStatusBarStyleInCall);
    // No maps application that may show on the car: navigation does not restyle the bar.
    EXPECT_EQ(statusBar.styleForRequestedStyleOverrides(400, 0x40), 400);
    EXPECT_EQ(statusBar.styleForRequestedStyleOverrides(401, 0), 401);
}

TEST(KSCorvidTopDisplayTests, FocusFollowsTheTopDisplayAndTheLockOut) {
    const auto controller = activeCar();
    EXPECT_EQ(controller->focusWindow(), controller->iconWindow()) << "the launcher at connect";
    controller->setEffectiveTopDisplay(std::make_shared<KSAlert>(), false, nullptr);
    // The newest assertion is the last in the list, so the one made for the alert is found at the
    // back.
    EXPECT_EQ(controller->focusController()->assertions().back()->priority(),
              KSCorvidScreenController::kCarAlertFocusPriority);
    controller->setEffectiveTopDisplay(nullptr, false, nullptr);
    EXPECT_EQ(controller->focusWindow(), controller->iconWindow());

    // Locks the phone while the car is connected; the controller moves to the locked-out state
    // when the loop runs.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    RunLoop::runUntilIdle();
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::LockedOut);
    EXPECT_EQ(controller->focusWindow(), controller->lockoutWindow());
    // A single assertion shows that the lock-out starts from an empty list rather than adding to
    // what the launcher had left.
    EXPECT_EQ(controller->focusController()->assertions().size(), 1u) << "a new focus controller at lock-out";
    controller->noteDisconnectCompleted();
}

} // namespace

namespace {

TEST(KSCorvidAssistantOnTheCarTests, TheAssistantShowsOnlyOnAnActiveCarAndHoldsItsFocusAndScreen) {
    bootPhone();
    const auto controller = plugInCar(carWithBackRequests());
    // The connect setup is deliberately not completed yet. The assistant is refused in this state:
    // the call returns false, its window stays hidden and one log line is written.
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::Connecting);
    const auto view = std::make_shared<KSUIPluginViewController>();
    EXPECT_FALSE(controller->presentVeskaViewController(true, view));
    EXPECT_TRUE(controller->assistantWindow()->isHidden());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("ignoring veska activation request").size(), 1u);

    controller->_noteConnectSetupCompleted();
    // Both counters are made before the assistant is presented, as they miss anything posted
    // earlier.
    const auto appeared = NotificationCounter::counting("CorvidVeskaDidAppearNotification");
    const auto gone = NotificationCounter::counting("CorvidVeskaDidDisappearNotification");
    ASSERT_TRUE(controller->presentVeskaViewController(true, view));
    // The state goes from 0 for no assistant to 1 while it appears and to 2 once it stands. Focus,
    // parent view controller and the borrowed screen are already in place at 1, before the
    // animation has ended.
    EXPECT_EQ(controller->veskaState(), 1);
    EXPECT_EQ(view->appearState(), TKViewControllerAppearState::Appearing);
    EXPECT_EQ(view->parentViewController(), controller->assistantWindow()->assistantRootViewController());
    EXPECT_FALSE(controller->assistantWindow()->isHidden());
    EXPECT_EQ(controller->focusWindow(), controller->assistantWindow());
    EXPECT_EQ(carDevice(*controller)->borrowCount(), 1u);
    EXPECT_FALSE(controller->_isACBackEnabled());
    // The assistant is still at state 1 here, so a second one is refused even while the first is
    // only appearing.
    EXPECT_FALSE(controller->presentVeskaViewController(true, view)) << "one assistant at a time";
    RunLoop::advance(0.3);
    EXPECT_EQ(controller->veskaState(), 2);
    EXPECT_EQ(view->appearState(), TKViewControllerAppearState::Appeared);
    // The notification tells of the end of the animation, not of its start, so it is counted only
    // after the loop has advanced.
    EXPECT_EQ(appeared->count, 1);
    EXPECT_TRUE(controller->_isACBackEnabled());

    bool dismissed = false;
    // With 0 and no factory the dismissal finishes inside the call, so the view, the window and
    // the focus can be checked without running the loop.
    controller->dismissVeskaWithAnimationFactoryCompletion(0, nullptr, [&dismissed] { dismissed = true; });
    EXPECT_TRUE(dismissed) << "without animation it goes at once";
    EXPECT_EQ(controller->veskaState(), 0);
    EXPECT_EQ(view->appearState(), TKViewControllerAppearState::Disappeared);
    EXPECT_EQ(view->parentViewController(), nullptr);
    EXPECT_TRUE(controller->assistantWindow()->isHidden());
    EXPECT_EQ(gone->count, 1);
    EXPECT_EQ(controller->focusWindow(), controller->iconWindow());
    // The borrowed screen is given back through the loop, later than the rest of the dismissal.
    RunLoop::runUntilIdle();
    EXPECT_EQ(carDevice(*controller)->borrowCount(), 0u);
    // The dismissal starts a hold on the back button of its own, which has ended after a further
    // 0.6 seconds.
    EXPECT_FALSE(controller->_isACBackEnabled());
    RunLoop::advance(0.6);
    EXPECT_TRUE(controller->_isACBackEnabled());

    // Nothing to dismiss: the caller hears of it at once.
    dismissed = false;
    // The flag was set back to false first, so the earlier completion cannot stand in for this
    // one. It is called before the function returns even though 1 is passed this time, since there
    // is nothing to animate.
    controller->dismissVeskaWithAnimationFactoryCompletion(1, nullptr, [&dismissed] { dismissed = true; });
    EXPECT_TRUE(dismissed);
}

} // namespace

namespace {

TEST(KSCorvidTopDisplayTests, TurningTheKnobTowardsTheStatusBarFocusesItAndBackLeavesIt) {
    const auto controller = activeCar();
    using H = KSCorvidFocusMovementManager::Heading;
    // A left-hand-drive car: the status bar is on the left.
    controller->handleFocusMovementActionFromScene(H::Right, nullptr);
    // Turning away from the bar leaves the focus with the icons; only the turn towards the bar's
    // side moves it.
    EXPECT_EQ(controller->focusWindow(), controller->iconWindow());
    controller->handleFocusMovementActionFromScene(H::Left, nullptr);
    EXPECT_EQ(controller->focusWindow(), controller->statusBarWindow());
    controller->handleStatusBarBackPress();
    EXPECT_EQ(controller->focusWindow(), controller->iconWindow());
}

} // namespace

namespace {

bool holdsReason(const KSCorvidScreenController& controller, std::string_view reason) {
    // Searches by name and not by position, because the sheet's assertion stands among those of
    // the launcher or other displays.
    const auto& assertions = controller.focusController()->assertions();
    return std::ranges::any_of(assertions, [&](const auto& assertion) { return assertion->name() == reason; });
}

} // namespace

// The shell's alert sheet on the car screen takes the knob's focus while it
// shows; one on the phone's screen leaves the car's focus alone.
TEST(KSCorvidTopDisplayTests, AnAlertSheetOnTheCarScreenHoldsTheFocusUntilItGoes) {
    const auto controller = activeCar();
    RunLoop::advance(5);
    // Taken after five seconds, when the launcher has settled, since the focus must return to this
    // same window at the end.
    const auto focusedBefore = controller->focusWindow();
    const auto barWindow = controller->statusBarWindow();
    // If the bar had the focus already, its taking the focus for the sheet could not be seen.
    ASSERT_NE(focusedBefore, barWindow);

    const auto onPhone = std::make_shared<TKAlertController>("Phone", "On the phone's screen");
    const auto phoneWindow = std::make_shared<TKWindow>();
    const auto phoneRoot = std::make_shared<TKViewController>();
    phoneWindow->setRootViewController(phoneRoot);
    phoneWindow->makeKeyAndVisible();
    phoneRoot->presentViewControllerAnimatedCompletion(onPhone, false, nullptr);
    RunLoop::advance(1);
    // The controller keeps only the sheets on the car's screen, so the one on the phone neither
    // enters its list nor moves the focus.
    EXPECT_TRUE(controller->_alertSheetsShown().empty());
    EXPECT_EQ(controller->focusWindow(), focusedBefore);

    const auto sheet = std::make_shared<TKAlertController>("Car", "On the car's screen");
    // The status bar's window is on the car's screen, so a sheet presented from its root view
    // controller counts as the car's. The cast gives null if the root is of another type, which is
    // why it is asserted before use.
    const auto presenter = std::dynamic_pointer_cast<TKViewController>(barWindow->rootViewController());
    ASSERT_NE(presenter, nullptr);
    presenter->presentViewControllerAnimatedCompletion(sheet, false, nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(controller->_alertSheetsShown(), std::vector<std::shared_ptr<TKAlertController>>{sheet});
    EXPECT_TRUE(holdsReason(*controller, KSCorvidScreenController::kAlertSheetFocusReason));
    // The focus goes to the window that presents the sheet, here the status bar's.
    EXPECT_EQ(controller->focusWindow(), barWindow);

    // The phone's sheet is still up at this point, so the checks that follow also show that it
    // does not keep the car's focus held.
    sheet->dismissViewControllerAnimatedCompletion(false, nullptr);
    RunLoop::advance(1);
    EXPECT_TRUE(controller->_alertSheetsShown().empty());
    EXPECT_FALSE(holdsReason(*controller, KSCorvidScreenController::kAlertSheetFocusReason));
    EXPECT_EQ(controller->focusWindow(), focusedBefore);
    // The phone's sheet is taken down as well, so that no presentation outlives the test.
    phoneRoot->dismissViewControllerAnimatedCompletion(false, nullptr);
    RunLoop::advance(1);
}
