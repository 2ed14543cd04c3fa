/*
 * Drives a real KSAlertManager through activation, stacking, deactivation and window teardown, and
 * compares the exact order of the notices its observer receives. Most scenarios activate alerts
 * named A, B and C from the bottom up, clear the recorded notices, perform one operation and then
 * check the notices together with the resulting stack, views and windows. The order inside the
 * expected lists is part of what is tested, so moving a callback in the manager shows up here even
 * when the final state is the same.
 */
#include "alerts/KSAlertManager.h"

#include "alerts/KSAlertWindow.h"
#include "alerts/KSAlertWindowViewController.h"
#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSStateSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Notices = std::vector<std::string>;

// Gives each test a new manager for the main screen with its own delegate and observer. The
// fixture holds shared pointers to both, so they stay alive for the whole test.
class KSAlertManagerTests : public ::testing::Test {
protected:
    void SetUp() override {
        delegate = std::make_shared<KSTestAlertManagerDelegate>();
        manager = KSAlertManager::withScreenDelegate(TKScreen::mainScreen(), delegate);
        observer = std::make_shared<KSRecordingAlertManagerObserver>();
        manager->addObserver(observer);
    }

    std::shared_ptr<KSTestAlert> alert(const std::string& name, bool allowsStacking = false) {
        auto made = std::make_shared<KSTestAlert>(name);
        made->allowsStacking = allowsStacking;
        return made;
    }

    std::shared_ptr<KSTestAlertManagerDelegate> delegate;
    std::shared_ptr<KSAlertManager> manager;
    std::shared_ptr<KSRecordingAlertManagerObserver> observer;
};

} // namespace

TEST_F(KSAlertManagerTests, TheFirstActivationMakesTheWindowAndShowsTheAlertInIt) {
    const auto a = alert("A");
    bool launchedBeforeTopChange = false;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSDisplayDidLaunchNotification), manager, nullptr,
        [&](const Notification&) { launchedBeforeTopChange = observer->notices.size() == 2; });

    manager->activate(a);

    EXPECT_EQ(observer->notices, (Notices{"willActivate(A, [])", "didCreateAlertWindow",
                                          "didChangeTop(nil, A)", "didActivate(A, [])"}));
    EXPECT_TRUE(launchedBeforeTopChange);
    EXPECT_EQ(manager->activeAlert(), a);
    EXPECT_EQ(a->alertManager(), manager);
    ASSERT_NE(manager->alertWindow(), nullptr);
    EXPECT_FALSE(manager->alertWindow()->isHidden());
    ASSERT_NE(a->display(), nullptr);
    EXPECT_EQ(a->display()->window(), manager->alertWindow());
    EXPECT_TRUE(a->_displayLayoutElement()->isActivated());
    EXPECT_TRUE(a->boolForStateSetting(kKSStateSettingFinishedLaunchingFrontmost));
    // The block refers to local variables of this test, so it must not be called after the test
    // has returned.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSAlertManagerTests, ReactivatingTheTopAlertOrDeactivatingAStrangerChangesNothing) {
    const auto a = alert("A");
    manager->activate(a);
    observer->notices.clear();
    // Activating the alert that is already on top sends no notices and adds no second entry to the
    // stack.
    manager->activate(a);
    EXPECT_FALSE(manager->deactivate(alert("B")));
    EXPECT_TRUE(observer->notices.empty());
    EXPECT_EQ(manager->allAlerts(), (std::vector<std::shared_ptr<KSAlert>>{a}));
    EXPECT_THROW(manager->activate(nullptr), InternalInconsistencyException);
}

TEST_F(KSAlertManagerTests, AnAlertOverAnotherKeepsItStackedOrTakesItsPlaceByTheStackingRule) {
    // Only the answer of A, the alert being covered, changes between the passes; B refuses
    // stacking in both. The outcome therefore follows the covered alert.
    for (const bool stacking : {false, true}) {
        SCOPED_TRACE(stacking ? "stacking allowed" : "stacking refused");
        const auto a = alert("A", stacking);
        const auto b = alert("B");
        manager->activate(a);
        observer->notices.clear();
        manager->activate(b);

        // The notices are the same in both passes, and didRemove(A) is sent even when A's view
        // stays in the window. The top changes in two steps, first from A to nil and then from A
        // to B, so an observer must not take the first as the end of all alerts.
        EXPECT_EQ(observer->notices, (Notices{"willActivate(B, [A])", "willDeactivate(A, top)",
                                              "didChangeTop(A, nil)", "didRemove(A)", "didDeactivate(A, top)",
                                              "didChangeTop(A, B)", "didActivate(B, [A])"}));
        EXPECT_EQ(manager->allAlerts(), (std::vector<std::shared_ptr<KSAlert>>{b, a}));
        const auto content = manager->alertWindow()->alertWindowController()->view();
        EXPECT_EQ(b->display()->superview(), content);
        // Without stacking, A loses its place in the view tree but not in the manager's list,
        // which the check of allAlerts above shows.
        EXPECT_EQ(a->display()->superview() == content, stacking);
        EXPECT_EQ(manager->hasStackedAlerts(), stacking);
        if (stacking) {
            EXPECT_EQ(content->subviews().back(), b->display());
            // A is deactivated before it is told of the stacking, and it gets viewDidDisappear
            // although its view is still a subview of the content view.
            EXPECT_EQ(a->calls, (Notices{"viewWillAppear", "activate", "deactivate", "willStack", "didStack",
                                         "viewDidDisappear"}));
        }
        // Empties the stack so that the next pass again starts with no alert beneath A.
        manager->deactivateAll();
    }
}

TEST_F(KSAlertManagerTests, DeactivatingTheTopAlertBringsTheOneBeneathBackWithItsView) {
    const auto a = alert("A", true);
    const auto b = alert("B");
    manager->activate(a);
    // Kept to show later that A returns with the same view object and not with a newly made one.
    const auto viewOfA = a->display();
    manager->activate(b);
    a->calls.clear();
    observer->notices.clear();

    EXPECT_TRUE(manager->deactivate(b));

    // A is fully active again before didDeactivate(B, top) arrives, so an observer of that last
    // notice already finds A on top. The change to A is reported twice, once from B and once from
    // nil.
    EXPECT_EQ(observer->notices,
              (Notices{"willDeactivate(B, top)", "didChangeTop(B, A)", "didRemove(B)", "willActivate(A, [])",
                       "didChangeTop(nil, A)", "didActivate(A, [])", "didDeactivate(B, top)"}));
    EXPECT_EQ(a->calls, (Notices{"viewWillAppear", "activate(fromDeactivatingAlert)"}));
    EXPECT_EQ(a->display(), viewOfA);
    EXPECT_EQ(b->display(), nullptr);
    EXPECT_EQ(b->alertManager(), nullptr);
    EXPECT_EQ(b->alertDelegate(), nullptr);
    // The setting was on while activate ran, as the recorded call shows, and is off again
    // afterwards, so a later activation does not inherit it.
    EXPECT_FALSE(a->boolForActivationSetting(kKSAppActivationSettingFromDeactivatingAlert));
}

TEST_F(KSAlertManagerTests, AnAlertMarkedNotEventOnlyLeavesTheStackWhenCovered) {
    const auto a = alert("A");
    manager->activate(a);
    // An explicit No differs from a flag left unset: in the stacking test above, a covered alert
    // with the flag unset stays in allAlerts, while this one is dropped.
    a->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertEventOnly);
    manager->activate(alert("B"));
    EXPECT_FALSE(manager->containsAlert(a));
    EXPECT_EQ(manager->allAlerts().size(), 1U);
}

TEST_F(KSAlertManagerTests, DeactivatingAllReportsEachAsTopAndOneTopChangeThenTearsTheWindowDown) {
    const auto a = alert("A", true);
    const auto b = alert("B", true);
    const auto c = alert("C");
    manager->activate(a);
    manager->activate(b);
    manager->activate(c);
    // Keeps the window alive after the manager has let go of it, so that its hidden state can
    // still be read.
    const auto window = manager->alertWindow();
    observer->notices.clear();

    manager->deactivateAll();

    // Alerts go from the top down, and each counts as top when its turn comes. The alerts beneath
    // are not activated in between, so there is no willActivate, and the single didChangeTop names
    // the first top, C, and nil.
    EXPECT_EQ(observer->notices, (Notices{"willDeactivate(C, top)", "didRemove(C)", "didDeactivate(C, top)",
                                          "willDeactivate(B, top)", "didRemove(B)", "didDeactivate(B, top)",
                                          "willDeactivate(A, top)", "didRemove(A)", "willTearDownAlertWindow",
                                          "didDeactivate(A, top)", "didChangeTop(C, nil)"}));
    EXPECT_TRUE(manager->allAlerts().empty());
    EXPECT_EQ(manager->alertWindow(), nullptr);
    EXPECT_TRUE(window->isHidden());
    // The window is hidden at once, but didTearDownAlertWindow is absent from the list above
    // because it is sent only when the run loop gets to run.
    RunLoop::runUntilIdle();
    EXPECT_EQ(observer->notices.back(), "didTearDownAlertWindow");
}

TEST_F(KSAlertManagerTests, AViewNotReadyToGoWaitsInTheOldWindowWhileTheNextAlertGetsANewOne) {
    const auto a = alert("A", true);
    const auto b = alert("B");
    manager->activate(a);
    manager->activate(b);
    // Has to be set before the deactivation, as that is when the manager decides whether the view
    // can leave at once.
    b->testDisplay()->readyToBeRemoved = false;
    const auto firstWindow = manager->alertWindow();

    manager->deactivate(b);

    // The old window keeps B's view and becomes the deferred one, while A, back on top, has its
    // view moved to a new window.
    EXPECT_EQ(manager->deferredAlertWindow(), firstWindow);
    ASSERT_NE(manager->alertWindow(), nullptr);
    EXPECT_NE(manager->alertWindow(), firstWindow);
    EXPECT_EQ(a->display()->window(), manager->alertWindow());
    EXPECT_EQ(b->display()->window(), firstWindow);

    observer->notices.clear();
    // Finishes the postponed removal. B was its window's last view, so the window goes too, and
    // only now does B lose its display and its delegate.
    b->removeFromView();
    EXPECT_EQ(observer->notices, (Notices{"didRemove(B)", "willTearDownAlertWindow"}));
    EXPECT_EQ(manager->deferredAlertWindow(), nullptr);
    EXPECT_TRUE(firstWindow->isHidden());
    EXPECT_EQ(b->display(), nullptr);
    EXPECT_EQ(b->alertDelegate(), nullptr);
}

TEST_F(KSAlertManagerTests, ADismissedAlertGoesUnlessTheDelegateTakesItOver) {
    // No answer and true both let the dismissed alert go; only an explicit false keeps it in the
    // manager. Testing the optional for a value alone would mix up these cases.
    for (const auto answer : {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
        delegate->deactivatesDismissedAlert = answer;
        const auto a = alert("A");
        manager->activate(a);
        a->dismissAlert();
        EXPECT_EQ(manager->containsAlert(a), answer == std::optional<bool>(false));
        // Clears away the alert that the false answer leaves behind.
        manager->deactivateAll();
    }
}

TEST_F(KSAlertManagerTests, DeactivatingAfterALaunchTakesOnlyTheMarkedAlerts) {
    const auto a = alert("A", true);
    const auto b = alert("B", true);
    const auto c = alert("C");
    manager->activate(a);
    manager->activate(b);
    manager->setAlertsShouldDeactivateAfterLaunch();
    // Covering B clears its deactivation settings, and with them its mark.
    manager->activate(c);
    observer->notices.clear();
    manager->deactivateAlertsAfterLaunch();
    // A was already covered when the marks were set, so it keeps its mark and goes. B was on top
    // at that time and lost its mark when C covered it, and C came after the marking. The list
    // runs from the top down.
    EXPECT_EQ(manager->allAlerts(), (std::vector<std::shared_ptr<KSAlert>>{c, b}));
    ASSERT_FALSE(observer->notices.empty());
    EXPECT_EQ(observer->notices.front(), "willDeactivate(A, below)");
}

TEST_F(KSAlertManagerTests, RotationDefaultsKeepToTheFourOrientations) {
    // Bits outside the four orientations are dropped, and portrait is used if nothing is left. The
    // answer 1 thus becomes portrait, while landscape combined with 1 becomes plain landscape. No
    // answer at all also gives portrait.
    const struct {
        std::optional<TKInterfaceOrientationMask> answer;
        TKInterfaceOrientationMask expected;
    } cases[] = {
        {std::nullopt, TKInterfaceOrientationMaskPortrait},
        {TKInterfaceOrientationMaskAll, TKInterfaceOrientationMaskAll},
        {1, TKInterfaceOrientationMaskPortrait},
        {TKInterfaceOrientationMaskLandscape | 1, TKInterfaceOrientationMaskLandscape},
    };
    for (const auto& row : cases) {
        delegate->supportedOrientations = row.answer;
        EXPECT_EQ(manager->defaultSupportedInterfaceOrientationsForAlert(nullptr), row.expected);
    }
    // The test delegate does not override these two questions, so the results show what applies
    // when it adds no answer of its own.
    EXPECT_FALSE(manager->defaultShouldAutorotateForAlert(nullptr));
    EXPECT_EQ(manager->defaultInterfaceOrientationForPresentationOfAlert(nullptr),
              TKInterfaceOrientation::Unknown);
}

TEST_F(KSAlertManagerTests, TwoManagersOfOneScreenGetScenesDifferingOnlyInTheCounter) {
    const auto other = KSAlertManager::withScreenDelegate(TKScreen::mainScreen(), delegate);
    const auto first = manager->alertScene();
    const auto second = other->alertScene();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->workspaceIdentifier(), "KSAlertScene");
    EXPECT_TRUE(first->settings()->isBackgrounded());
    const std::string a = first->identifier();
    const std::string b = second->identifier();
    EXPECT_EQ(a.rfind("com.orvane.kestrine.alerts-", 0), 0U) << a;
    // Cuts both identifiers at their last hyphen, so everything before the counter must match.
    EXPECT_EQ(a.substr(0, a.rfind('-')), b.substr(0, b.rfind('-')));
    // Compares the difference between the counters and not fixed values, because managers made by
    // earlier tests may already have advanced the count.
    EXPECT_EQ(std::stoi(b.substr(b.rfind('-') + 1)), std::stoi(a.substr(a.rfind('-') + 1)) + 1);
}

TEST_F(KSAlertManagerTests, TheSceneWatchesForAFaceOnlyWhileTheTopAlertExpectsOne) {
    const auto scene = manager->alertScene();
    ASSERT_NE(scene, nullptr);
    // Reads the client settings anew on every call, so each check sees the scene's current value
    // and not a copy from the start.
    const auto modes = [&] { return scene->clientSettings()->proximityDetectionModes(); };
    const auto a = alert("A", true);
    a->setExpectsFaceContact(true);
    const auto b = alert("B");

    manager->activate(a);
    EXPECT_EQ(modes(), 4U) << "the top alert expects a face";
    manager->activate(b);
    EXPECT_EQ(modes(), 1U) << "the alert over it does not";
    // Turning the expectation off first makes the second call a real change, since setting an
    // unchanged value is not reported. It also leaves A expecting a face, which the check after
    // B's deactivation relies on.
    a->setExpectsFaceContact(false);
    a->setExpectsFaceContact(true);
    EXPECT_EQ(modes(), 1U) << "a covered alert's expectation changes nothing";
    b->setExpectsFaceContact(true);
    EXPECT_EQ(modes(), 4U);
    b->setExpectsFaceContact(false);
    EXPECT_EQ(modes(), 1U);
    manager->deactivate(b);
    EXPECT_EQ(modes(), 4U) << "the alert beneath is on top again";
    manager->deactivateAll();
    EXPECT_EQ(modes(), 1U) << "no alert is left";
}

TEST_F(KSAlertManagerTests, AManagerNeedsAScreenAndADelegate) {
    // Both arguments are checked when the manager is made, so a missing one fails here and not at
    // the first activation.
    EXPECT_THROW(KSAlertManager::withScreenDelegate(nullptr, delegate), InternalInconsistencyException);
    EXPECT_THROW(KSAlertManager::withScreenDelegate(TKScreen::mainScreen(), nullptr),
                 InternalInconsistencyException);
}
