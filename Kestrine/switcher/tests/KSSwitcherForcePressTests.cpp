/*
 * Tests the firm press at the left edge that opens the app switcher or goes to the previous
 * application. A press inside the edge region that is firm enough starts a transaction, which then
 * follows the finger: more force commits to the switcher, a drag past a line goes to the previous
 * application, and a release near the start goes back. The fixture drives this with one injected
 * finger, and the installation tests prepare their own device to check when the home interface
 * adds the press and lets it begin. Force has to come before movement, and device capabilities are
 * set before boot.
 */
#include "base/KSShellServices.h"
#include "switcher/KSSwitcherForcePressSystemGestureTransaction.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSDisplayItem.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSDeckSwitcherItemContainer.h"
#include "switcher/KSDeckSwitcherViewController.h"
#include "switcher/KSMainSwitcherGestureCoordinator.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSSwitcherForcePressSystemGestureRecognizer.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "homescreen/KSUIControllerTestApi.h"
#include "rearward/RWSHIDButton.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSTouchInjector.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKHapticEngine.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

const std::string kMaps = "com.orvane.maps";
const std::string kClock = "com.orvane.clock";
const std::string kCounters = "com.orvane.kestrine.multitasking.systemgesture.SphelShowSwitcher.";

// An empty string means that no application is in front.
std::string frontmost() {
    const auto application = KSWorkspaceFrontmostApplication();
    return application ? application->bundleIdentifier() : "";
}

// Searches the patterns the shared engine has recorded so far. It tells that a pattern was played,
// not when or how often.
bool played(const std::string_view pattern) {
    const auto& patterns = TKHapticEngine::sharedInstance()->playedPatterns();
    return std::ranges::find(patterns, std::string(pattern)) != patterns.end();
}

// Reads one counter by the part of its name after the common prefix, such as "cancelled". The
// tests expect exactly 1, so an outcome reported twice would be noticed too.
std::int64_t counter(const std::string& name) {
    return AnalyticsCounters::sharedInstance()->valueForScalarKey(kCounters + name);
}

// The phone past its start-up with maps and then the clock opened, and the
// edge force press installed as the home UI installs it, on a device that
// reads the force of a press.
class KSSwitcherForcePressTests : public ::testing::Test {
protected:
    // Opening maps and then the clock leaves the clock in front with maps one step behind, the
    // order the previous-application test relies on. The recognizer is taken from the home
    // interface rather than made here, so the tests look at the one that receives the injected
    // touches.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options()));
        RunLoop::advance(1.1);
        for (const std::string& identifier : {kMaps, kClock})
            open(identifier);
        ASSERT_EQ(frontmost(), kClock);
        // The phone reads how firmly the screen is pressed: the home interface installed the press.
        recognizer = KSShellServices::current().homeScreen().uiController()->switcherForcePressRecognizer();
        ASSERT_NE(recognizer, nullptr);
        width = TKScreen::mainScreen()->bounds().width();
    }

    static void open(const std::string& identifier) {
        const auto application =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(identifier);
        ASSERT_TRUE(application);
        KSTestLaunch(application);
        RunLoop::advance(10);
    }

    // The default of 4 points is well inside the edge region, and the height stays at 300 for the
    // whole gesture. `at` takes on the finger's position so that moveTo() can measure from it.
    void putDown(double x = 4) {
        const auto touch = RWSTouchInjector::sharedInstance()->touchDown({x, 300});
        ASSERT_TRUE(touch);
        finger = *touch;
        at = x;
    }
    // The finger moves right to `x` in `steps` steps a sixtieth of a second apart.
    void moveTo(double x, int steps) {
        // The steps share the distance evenly: from 4 to 40 in 4 steps is 9 points a step, giving
        // 13, 22, 31 and 40. `steps` has to be above 0, as the distance is divided by it.
        const double step = (x - at) / steps;
        for (int index = 0; index < steps; ++index) {
            RunLoop::advance(1.0 / 60);
            at += step;
            RWSTouchInjector::sharedInstance()->touchMove(finger, {at, 300});
        }
    }
    // Changes the force and leaves the finger where it is. A frame passes first, so the press
    // comes later in time than the event before it.
    void press(double force) {
        RunLoop::advance(1.0 / 60);
        RWSTouchInjector::sharedInstance()->touchPress(finger, force);
    }
    void lift() { RWSTouchInjector::sharedInstance()->touchUp(finger); }
    // Asks the coordinator afresh on each call. The result is null before a press has begun and
    // again once the transaction is complete, so a test that compares states of one transaction
    // has to hold its own pointer.
    static std::shared_ptr<KSSwitcherForcePressSystemGestureTransaction> transaction() {
        return KSShellServices::current().switcher().mainSwitcherGestureCoordinator()->switcherForcePressTransaction();
    }
    static bool switcherVisible() {
        return KSShellServices::current().switcher().mainSwitcherViewController()->isVisible();
    }
    // Null when the switcher's content is not a deck, so callers check the result before using it.
    static std::shared_ptr<KSDeckSwitcherItemContainer> mapsCard() {
        const auto deck = std::dynamic_pointer_cast<KSDeckSwitcherViewController>(
            KSShellServices::current().switcher().mainSwitcherViewController()->contentViewController());
        return deck ? deck->itemContainerForDisplayItem(
                          KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, kMaps))
                    : nullptr;
    }

    KSTestShell shell;
    std::shared_ptr<KSSwitcherForcePressSystemGestureRecognizer> recognizer;
    long finger = 0;
    // Horizontal position of the finger, kept up to date by putDown() and moveTo().
    double at = 0;
    double width = 0;
};

} // namespace

TEST_F(KSSwitcherForcePressTests, TheRecognizerWatchesTheLeadingThirdOfTheScreen) {
    EXPECT_EQ(recognizer->edges(), TKRectEdgeLeft);
    // On a screen 375 points wide the region would reach 123.75 points in. The hysteresis of 0
    // checked next adds no distance the finger must cover first, which leaves the force to decide.
    EXPECT_NEAR(recognizer->_edgeRegionSize(), width * 0.33, 1e-9);
    EXPECT_EQ(recognizer->_hysteresis(), 0);
}

TEST_F(KSSwitcherForcePressTests, AFingerThatMovesBeforeItPressesFirmlyIsASwipe) {
    putDown();
    // Half the beginning force is not enough, so the 76 points moved next are read as a swipe and
    // the recognizer fails. It stays failed for the rest of this touch, which the harder press
    // further down confirms.
    press(KSSwitcherForcePressSystemGestureRecognizer::kBeginForce / 2);
    moveTo(80, 4);
    RunLoop::runUntilIdle();
    EXPECT_EQ(transaction(), nullptr);
    EXPECT_EQ(recognizer->state(), TKGestureRecognizerState::Failed);
    // Pressing harder later does not make it a press.
    press(0.6);
    RunLoop::runUntilIdle();
    EXPECT_EQ(transaction(), nullptr);
    lift();
    RunLoop::advance(1);
    EXPECT_FALSE(switcherVisible());
}

TEST_F(KSSwitcherForcePressTests, APressMayStartAnywhereInTheLeadingThird) {
    // Half way across lies outside the region of 0.33 of the width, and 0.2 lies inside it. Both
    // tries use the same force and the same 40 points in 4 steps, so the starting place makes the
    // difference.
    putDown(width * 0.5);
    press(KSSwitcherForcePressSystemGestureRecognizer::kBeginForce);
    moveTo(width * 0.5 + 40, 4);
    RunLoop::runUntilIdle();
    EXPECT_EQ(transaction(), nullptr) << "past the third";
    // The first touch has to be over before the second finger goes down, since the fixture keeps a
    // single finger identifier.
    lift();
    RunLoop::advance(1);
    // Far from where the touch controller flags the edge.
    putDown(width * 0.2);
    press(KSSwitcherForcePressSystemGestureRecognizer::kBeginForce);
    moveTo(width * 0.2 + 40, 4);
    RunLoop::runUntilIdle();
    EXPECT_NE(transaction(), nullptr);
    lift();
    RunLoop::advance(5);
}

TEST_F(KSSwitcherForcePressTests, PressingThroughCommitsToTheSwitcherWhereverTheFingerIs) {
    putDown();
    press(KSSwitcherForcePressSystemGestureRecognizer::kBeginForce);
    moveTo(40, 4);
    RunLoop::runUntilIdle();
    // Held so that the flags before and after the harder press are read from the same transaction.
    const auto running = transaction();
    ASSERT_NE(running, nullptr) << "the press asked for its transaction";
    EXPECT_EQ(running->transitionRequest()->eventLabel(), "ActivateSwitcherForcePress");
    EXPECT_TRUE(played(KSSwitcherForcePressSystemGestureTransaction::kInitialFeedbackPattern));
    ASSERT_NE(running->forceObserver(), nullptr);
    press(0.2);
    EXPECT_FALSE(running->didPop());
    const auto card = mapsCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleAndIconOpacity(), 0) << "no titles or icons while the finger drives the deck";
    // 0.2 was short of the commit and 0.6 is past it, so the threshold lies between the two. The
    // commit happens while the finger is still down near the edge, and the transaction has no
    // force observer from then on.
    press(0.6);
    EXPECT_TRUE(running->didPop());
    EXPECT_TRUE(running->didCommitToSwitcher());
    EXPECT_FALSE(running->didCommitToNextDisplayItem());
    EXPECT_EQ(running->forceObserver(), nullptr);
    EXPECT_TRUE(played(KSSwitcherForcePressSystemGestureTransaction::kCommitFeedbackPattern));
    // Later events of the finger change nothing.
    moveTo(300, 5);
    lift();
    RunLoop::advance(5);
    EXPECT_TRUE(switcherVisible());
    EXPECT_EQ(card->titleAndIconOpacity(), 1);
    EXPECT_EQ(counter("completion.appswitcher"), 1);
    EXPECT_EQ(transaction(), nullptr) << "forgotten once complete";
}

TEST_F(KSSwitcherForcePressTests, APressLetGoWhereItStartedGoesBackToTheApplication) {
    putDown();
    press(KSSwitcherForcePressSystemGestureRecognizer::kBeginForce);
    // Two steps of 2 points, from 4 to 8, are enough for the transaction to begin yet leave the
    // finger close to its start. The release then counts as cancelled, and the clock stays in
    // front.
    moveTo(8, 2);
    RunLoop::runUntilIdle();
    ASSERT_NE(transaction(), nullptr);
    lift();
    RunLoop::advance(5);
    EXPECT_FALSE(switcherVisible());
    EXPECT_EQ(frontmost(), kClock);
    EXPECT_EQ(counter("cancelled"), 1);
    EXPECT_EQ(transaction(), nullptr);
}

TEST_F(KSSwitcherForcePressTests, DraggingPastTheCommitLineGoesToThePreviousApplication) {
    putDown();
    press(KSSwitcherForcePressSystemGestureRecognizer::kBeginForce);
    moveTo(width * 0.3, 10);
    // 0.9 of the width is past the commit line at 0.8. The 0.3 seconds that follow give the card
    // time to swell before the finger lifts.
    moveTo(width * 0.9, 20);
    RunLoop::advance(0.3);
    ASSERT_NE(transaction(), nullptr);
    EXPECT_TRUE(transaction()->didBump()) << "the card swells past the line";
    lift();
    RunLoop::advance(5);
    EXPECT_FALSE(switcherVisible());
    EXPECT_EQ(frontmost(), kMaps);
    EXPECT_EQ(counter("completion.previousapp"), 1);
}

TEST_F(KSSwitcherForcePressTests, ProgressFollowsTheSquareRootOfThePositionUpToTheCommitLine) {
    const auto request = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
    // No finger is needed, since the transaction is built on a bare request and asked for its
    // arithmetic alone. A width of 400 puts the commit line at 320. Position 360 is half way from
    // there to the far edge, so half remains, and 0.4 times the root of a half is about 0.283.
    const KSSwitcherForcePressSystemGestureTransaction rules(request);
    const double w = 400;
    // At the commit line (0.8 of the width) the progress is the translate progress, 0.4.
    EXPECT_NEAR(rules.progressForPosition(320, w), 0.4, 1e-6);
    // 80 is a quarter of 320 and the root of a quarter is a half, so the progress is half of 0.4,
    // or 0.2.
    EXPECT_NEAR(rules.progressForPosition(80, w), 0.4 * std::sqrt(80.0 / 320), 1e-6);
    // Below the floor of the minimum translation the progress does not fall.
    EXPECT_NEAR(rules.progressForPosition(0, w), 0.4 * std::sqrt(w * 0.1 / 320), 1e-6);
    // Beyond the line it falls again towards the far edge.
    EXPECT_NEAR(rules.progressForPosition(360, w), 0.4 * std::sqrt(0.5), 1e-6);
    // Full force gives about 0.141, the same as position 0 above: both come from a floor of 0.1
    // measured against the line at 0.8.
    EXPECT_NEAR(rules.progressForForce(1), 0.4 * std::sqrt(0.1 / 0.8), 1e-6);
    // A line of 0 reads as 0.8.
    settings->commitToNextAppTranslation = 0;
    EXPECT_NEAR(rules.progressForPosition(320, w), 0.4, 1e-6);
}

namespace {

// A finger goes down at the leading edge, presses, moves in a little, presses through and lifts.
void firmPressAtTheLeadingEdge() {
    const auto touch = RWSTouchInjector::sharedInstance()->touchDown({4, 300});
    ASSERT_TRUE(touch);
    RunLoop::advance(1.0 / 60);
    // The force reaches the beginning level before the finger moves, because moving first would
    // make the touch a swipe.
    RWSTouchInjector::sharedInstance()->touchPress(*touch, KSSwitcherForcePressSystemGestureRecognizer::kBeginForce);
    // Goes to 14, 24, 34 and 44, a frame apart.
    for (double x = 14; x <= 44; x += 10) {
        RunLoop::advance(1.0 / 60);
        RWSTouchInjector::sharedInstance()->touchMove(*touch, {x, 300});
    }
    RunLoop::advance(1.0 / 60);
    RWSTouchInjector::sharedInstance()->touchPress(*touch, 0.6);
    // Lifted with no time passing after the harder press. If the press was allowed to begin, it
    // has committed by now and the five seconds bring the switcher up; if not, the switcher stays
    // hidden.
    RWSTouchInjector::sharedInstance()->touchUp(*touch);
    RunLoop::advance(5);
}

// Boots a phone whose screen reads force, and whose home button too when asked.
void bootPhoneThatReadsForce(KSTestShell& shell, bool homeButtonReadsForce) {
    const auto device = SimulatedDevice::sharedInstance();
    // The call returns something that reads as true when loading fails, hence ASSERT_FALSE.
    ASSERT_FALSE(device->loadEmbeddedProfile("phone"));
    // Works on a copy of the loaded profile, adds the capabilities and sets it before boot,
    // because the tests expect the recognizer to be there as soon as start-up is over.
    DeviceProfile profile = *device->profile();
    profile.capabilities.set("hasSphelCapability", true);
    if (homeButtonReadsForce)
        profile.capabilities.set("home-button-type", std::int64_t{1});
    device->setProfile(profile);
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    RunLoop::advance(1.1);
}

} // namespace

TEST(KSSwitcherForcePressInstallationTests, TheHomeInterfaceInstallsThePressOnADeviceThatReadsForceWhileTheSettingIsOn) {
    KSTestShell shell;
    bootPhoneThatReadsForce(shell, false);
    const auto ui = KSShellServices::current().homeScreen().uiController();
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    const auto recognizer = ui->switcherForcePressRecognizer();
    ASSERT_NE(recognizer, nullptr);
    EXPECT_TRUE(manager->isGestureTypeInstalled(KSSystemGestureTypeSwitcherForcePress));
    EXPECT_EQ(recognizer->minimumNumberOfTouches(), 1u);
    EXPECT_EQ(recognizer->maximumNumberOfTouches(), 1u);
    // The home interface is itself the delegate, which is how its answer on whether the press
    // should begin reaches the recognizer.
    EXPECT_EQ(recognizer->delegate().get(), static_cast<TKGestureRecognizerDelegate*>(ui.get()));
    // The press may begin even before an application has been opened. The same question is asked
    // again below with the switcher showing, and the answer turns to no.
    EXPECT_TRUE(KSUIControllerTestApi::appSwitcherForcePressSystemGestureShouldBegin(*ui, *recognizer));

    // A firm press at the leading edge over an application brings the switcher up.
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kMaps);
    ASSERT_TRUE(application);
    KSTestLaunch(application);
    RunLoop::advance(10);
    firmPressAtTheLeadingEdge();
    ASSERT_TRUE(KSShellServices::current().switcher().mainSwitcherViewController()->isVisible());
    EXPECT_FALSE(KSUIControllerTestApi::appSwitcherForcePressSystemGestureShouldBegin(*ui, *recognizer))
        << "not while the switcher shows";

    // The setting turned off takes the press away; on again brings it back.
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
    // The call to addRemoveSwitcherGesture() after each change applies the setting. The home
    // interface is asked for its recognizer again each time, because the pointer taken at the
    // start still refers to the one that was removed.
    settings->useSphelGesture = false;
    KSUIControllerTestApi::addRemoveSwitcherGesture(*ui);
    EXPECT_EQ(ui->switcherForcePressRecognizer(), nullptr);
    EXPECT_FALSE(manager->isGestureTypeInstalled(KSSystemGestureTypeSwitcherForcePress));
    settings->useSphelGesture = true;
    KSUIControllerTestApi::addRemoveSwitcherGesture(*ui);
    EXPECT_NE(ui->switcherForcePressRecognizer(), nullptr);
    EXPECT_TRUE(manager->isGestureTypeInstalled(KSSystemGestureTypeSwitcherForcePress));
}

TEST(KSSwitcherForcePressInstallationTests, WhileTheHomeButtonIsHeldDownTheEdgePressDoesNotBegin) {
    KSTestShell shell;
    // This phone's home button reads force as well as its screen, and holding that button down is
    // what blocks the edge press here.
    bootPhoneThatReadsForce(shell, true);
    const auto ui = KSShellServices::current().homeScreen().uiController();
    const auto recognizer = ui->switcherForcePressRecognizer();
    ASSERT_NE(recognizer, nullptr);
    KSTestLaunch(
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kMaps));
    RunLoop::advance(10);

    const auto buttons = RWSHIDEventServer::sharedInstance();
    ASSERT_TRUE(buttons->buttonDown(RWSHIDButton::Home));
    // Lets the button event be handled before the flag is read. The release further down needs the
    // same.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(ui->isAppSwitchForcePressDisabledDueToHomeButtonForce());
    EXPECT_FALSE(KSUIControllerTestApi::appSwitcherForcePressSystemGestureShouldBegin(*ui, *recognizer));
    // The same press that opened the switcher in the test above now leaves it hidden. The button
    // stays down until this has been checked, because letting it go clears the flag.
    firmPressAtTheLeadingEdge();
    EXPECT_FALSE(KSShellServices::current().switcher().mainSwitcherViewController()->isVisible());
    ASSERT_TRUE(buttons->buttonUp(RWSHIDButton::Home));
    RunLoop::runUntilIdle();
    EXPECT_FALSE(ui->isAppSwitchForcePressDisabledDueToHomeButtonForce());
}
