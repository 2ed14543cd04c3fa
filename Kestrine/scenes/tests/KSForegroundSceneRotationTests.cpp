/*
 * Follows a change of interface orientation through the main display's scene manager, the layout
 * and the scene of the application in front. Most tests open the calendar on a simulated tablet,
 * start a turn by rotating the device or by calling the manager through its test API, and advance
 * the shell before comparing orientations, log messages and request counters. Separate tests cover
 * the drawing fence that keeps the shell's drawing in step with the application's, the duration of
 * a turn and the angle of the views.
 */
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneLayoutViewControllerTestApi.h"
#include "scenes/KSMainDisplaySceneManager.h"

#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSStateSettings.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSMainDisplaySceneManagerTestApi.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "testsupport/KSShellTest.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "foundation/LogCapture.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWMutableAnimationSettings.h"
#include "toolkit/TKDrawingFence.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneManagerObserver.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr const char* kCalendar = "com.orvane.calendar";

class KSForegroundSceneRotationTests : public KSShellTest {
protected:
    // Chosen in the constructor, which runs before SetUp, so the device is settled by the time the
    // shell is set up.
    KSForegroundSceneRotationTests() { options.onDevice("tablet"); }

    static std::shared_ptr<KSMainDisplaySceneManager> manager() {
        return KSSceneManagerCoordinator::mainDisplaySceneManager();
    }
    // The cast gives null if the layout controller is of another type. The callers use the result
    // without a check, so they count on the main display having this one.
    static std::shared_ptr<KSMainDisplaySceneLayoutViewController> layout() {
        return std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(manager()->layoutController());
    }
    static TKInterfaceOrientation layoutOrientation() { return layout()->layoutState()->interfaceOrientation(); }
    static std::shared_ptr<WKScene> calendarScene() {
        for (const auto& scene : *manager()->externalForegroundApplicationScenes()) {
            // The process is tested first, since a scene's client process may be null. If no
            // foreground scene belongs to the calendar, the function returns null, so null also
            // means that it is not in front.
            if (scene->clientProcess() && scene->clientProcess()->bundleIdentifier() == kCalendar) {
                return scene;
            }
        }
        return nullptr;
    }

    // Calendar, from its icon on the first page, in front.
    void openCalendar() {
        // Going home first makes sure the touch lands on the icon page and not on whatever was
        // showing.
        shell.perform("press home");
        shell.perform("advance 2");
        shell.perform("touch 112 126");
        shell.perform("advance 3");
        ASSERT_NE(calendarScene(), nullptr);
    }
};

} // namespace

TEST_F(KSForegroundSceneRotationTests, TurningTheDeviceTurnsTheApplicationAndTheLayout) {
    openCalendar();
    // Begun only after the calendar is open, so the messages found come from the turn and not from
    // the launch.
    const auto sink = LogCapture::begin();
    shell.perform("rotate landscape-left");
    shell.perform("advance 2");

    // The log gives orientations by number: 1 is portrait, 3 landscape right and 4 landscape left.
    EXPECT_TRUE(sink->containsMessage("Requesting scene rotate transaction from 1 to 3"));
    // Device and interface turn in opposite directions: a device rotated to landscape left shows
    // an interface in landscape right. The manager, the layout, the scene and the shell
    // application all have to agree on it.
    EXPECT_EQ(manager()->validInterfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(layoutOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(calendarScene()->settings()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(),
              TKInterfaceOrientation::LandscapeRight);

    // The element view is back in the scene container, unturned, over the whole screen.
    const auto primary = layout()->primaryLayoutElementController();
    ASSERT_NE(primary, nullptr);
    const auto view = primary->containerView();
    EXPECT_EQ(view->superview(), layout()->sceneContainerView());
    EXPECT_TRUE(view->transform().isIdentity());
    // The frame keeps its portrait measure of 768 by 1024 after the turn. The orientation is held
    // separately in the view, so neither swapped sides nor a leftover transform is expected.
    EXPECT_EQ(view->frame(), Rect::make(0, 0, 768, 1024));
    EXPECT_EQ(view->orientation(), TKInterfaceOrientation::LandscapeRight);

    shell.perform("rotate portrait");
    shell.perform("advance 2");
    EXPECT_EQ(layoutOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(calendarScene()->settings()->interfaceOrientation(), TKInterfaceOrientation::Portrait);
}

TEST_F(KSForegroundSceneRotationTests, LyingFlatOrTheOrientationAlreadyValidAsksForNothing) {
    openCalendar();
    shell.perform("rotate landscape-left");
    shell.perform("advance 2");
    // The counter goes up with each new valid orientation, so an unchanged value shows that no
    // turn was asked for at all, not just that the layout looks the same.
    const std::uint64_t requests = manager()->validInterfaceOrientationChangeCount();

    shell.perform("rotate face-up");
    shell.perform("advance 1");
    EXPECT_EQ(manager()->validInterfaceOrientationChangeCount(), requests);
    // Picked up again the way it was held: nothing new either.
    shell.perform("rotate landscape-left");
    shell.perform("advance 1");
    EXPECT_EQ(manager()->validInterfaceOrientationChangeCount(), requests);
    EXPECT_EQ(layoutOrientation(), TKInterfaceOrientation::LandscapeRight);
}

TEST_F(KSForegroundSceneRotationTests, OfTwoTurnsWaitingTheFirstTakesTheNewestOrientationAndTheOtherIsStale) {
    openCalendar();
    const auto sink = LogCapture::begin();
    // Holding the event queue keeps both turns waiting. Without the lock, the first could run
    // before the second was asked for, and nothing would be stale.
    const auto lock = KSShellServices::current().workspace().mainWorkspace()->eventQueue()->acquireLockForReason("test");
    KSMainDisplaySceneManagerTestApi::updateExternalForegroundApplicationScenesToInterfaceOrientationForce(
        *manager(), TKInterfaceOrientation::LandscapeRight, false);
    KSMainDisplaySceneManagerTestApi::updateExternalForegroundApplicationScenesToInterfaceOrientationForce(
        *manager(), TKInterfaceOrientation::LandscapeLeft, false);
    // Now both run in order. The first was asked for as 3 but takes the newest orientation, 4,
    // which is why the log shows a turn from 1 to 4. The second then finds its request already
    // dealt with and only logs that it is stale.
    lock->relinquish();
    shell.perform("advance 2");

    EXPECT_TRUE(sink->containsMessage("Requesting scene rotate transaction from 1 to 4"));
    EXPECT_TRUE(sink->containsMessage(
        "Not updating foreground app scenes to 4 (LandscapeLeft) because orientation change request is stale"));
    EXPECT_EQ(layoutOrientation(), TKInterfaceOrientation::LandscapeLeft);
    // Equal counters mean that no request is left open, including the one that was passed over as
    // stale.
    EXPECT_EQ(manager()->processedValidInterfaceOrientationChangeCount(),
              manager()->validInterfaceOrientationChangeCount());
}

TEST_F(KSForegroundSceneRotationTests, WithAnAlertOnScreenOnlyAForcedTurnGoesAhead) {
    openCalendar();
    const auto alert = std::make_shared<KSTestAlert>("Over the calendar");
    // The alert has to be active before the device turns, because its presence is what makes the
    // manager decline an unforced request.
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    shell.perform("advance 3");
    ASSERT_EQ(KSWorkspaceActiveAlert(), alert);

    const auto sink = LogCapture::begin();
    shell.perform("rotate landscape-left");
    shell.perform("advance 2");
    EXPECT_TRUE(sink->containsMessage(
        "Not updating foreground app scenes to 3 (LandscapeRight) because an alert is active, and force wasn't requested"));
    // The layout and the scene both stay in portrait, so a declined turn does not leave one of
    // them turned without the other.
    EXPECT_EQ(layoutOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(calendarScene()->settings()->interfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(manager()->processedValidInterfaceOrientationChangeCount(),
              manager()->validInterfaceOrientationChangeCount())
        << "a declined request is spent: it does not come back when the alert goes";

    // The alert has not been dismissed, so the last argument, force, is what lets this turn
    // through. It starts from 1 because the declined turn changed nothing.
    KSMainDisplaySceneManagerTestApi::updateExternalForegroundApplicationScenesToInterfaceOrientationForce(
        *manager(), TKInterfaceOrientation::LandscapeLeft, true);
    shell.perform("advance 2");
    EXPECT_TRUE(sink->containsMessage("Requesting scene rotate transaction from 1 to 4"));
    EXPECT_EQ(layoutOrientation(), TKInterfaceOrientation::LandscapeLeft);
}

// Writes down the fence each change of a scene brings it.
class FenceRecorder final : public WKSceneManagerObserver {
public:
    // Called before the update is applied, so the scene still has its old settings while the
    // argument holds the new ones. Comparing the two picks out the updates that turn the scene. A
    // turn without a context and a turn without a fence are both recorded as null.
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override {
        if (scene->identifier() == watched && settings->interfaceOrientation() != scene->settings()->interfaceOrientation()) {
            turns.push_back(transitionContext ? transitionContext->animationFence() : nullptr);
        }
    }
    std::string watched;
    std::vector<std::shared_ptr<TKDrawingFence>> turns;
};

TEST_F(KSForegroundSceneRotationTests, TheFenceRotationSettingSendsTheTurnWithTheDrawingFenceItsMakerLetGoOf) {
    openCalendar();
    const auto recorder = std::make_shared<FenceRecorder>();
    // Limits the record to the calendar's scene, as the shared scene manager also reports on other
    // scenes.
    recorder->watched = calendarScene()->identifier();
    WKSceneManager::sharedInstance()->addObserver(recorder);
    // Taken by reference, so that the assignment further down changes the live setting and not a
    // copy. The assertion after it confirms that fencing starts switched on.
    auto& fencesRotation =
        KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings()->fencesRotation;
    ASSERT_TRUE(fencesRotation());
    shell.perform("rotate landscape-left");
    shell.perform("advance 2");
    fencesRotation = false;
    shell.perform("rotate portrait");
    shell.perform("advance 2");
    // The scene manager is shared, so the observer is taken off again before the results are
    // checked.
    WKSceneManager::sharedInstance()->removeObserver(recorder.get());

    // Exactly one entry for each turn: the first made with the setting on, the second with it off.
    // The size is asserted because the lines below index into the list.
    ASSERT_EQ(recorder->turns.size(), 2u);
    ASSERT_NE(recorder->turns[0], nullptr) << "Fence Rotation on";
    EXPECT_FALSE(recorder->turns[0]->isValid()) << "the update took it on and the transaction let go of it";
    EXPECT_EQ(recorder->turns[1], nullptr) << "Fence Rotation off";
}

TEST_F(KSForegroundSceneRotationTests, AFrontApplicationTurningItselfJoinsTheShellsDrawingToItsFence) {
    openCalendar();
    const auto scene = calendarScene();
    const auto calendar =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kCalendar);
    // Starts from a copy of the scene's settings, so the only difference is the one set on the
    // next line and the scene itself stays untouched.
    auto settings = std::make_shared<WKSMutableSceneSettings>(*scene->settings());
    settings->setDeviceOrientationEventsEnabled(true);
    const auto context = std::make_shared<WKSSceneTransitionContext>();
    const auto fence = std::make_shared<TKDrawingFence>();
    context->setAnimationFence(fence);

    // Passes the change in as if the application had asked for it; the device itself is not
    // rotated in this test.
    KSMainDisplaySceneManagerTestApi::
        applicationInitiatedChangefromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
            *manager(), calendar, TKInterfaceOrientation::Portrait, TKInterfaceOrientation::LandscapeRight,
            scene, settings, context);
    // Checked before the shell advances, so the shell's drawing has joined the fence within the
    // call itself. The layout follows in the steps after it.
    EXPECT_NE(fence->synchronizedCommitCount(), 0u);
    shell.perform("advance 2");
    EXPECT_EQ(layoutOrientation(), TKInterfaceOrientation::LandscapeRight);
}

// An application in front changing its client settings joins the shell's
// drawing to its transition's fence, except while a system gesture holds it
// inactive (the gesture's animation draws on its own); another reason to
// resign active does not stop it.
TEST_F(KSForegroundSceneRotationTests, AClientSettingsChangeIsNotFencedWhileASystemGestureHoldsTheApplication) {
    openCalendar();
    const auto scene = calendarScene();
    // Reports whether the shell's drawing joined the fence. A fresh fence for each call keeps the
    // count from carrying over, so the calls can be compared with one another.
    const auto updateWithFence = [&] {
        const auto context = std::make_shared<WKSSceneTransitionContext>();
        const auto fence = std::make_shared<TKDrawingFence>();
        context->setAnimationFence(fence);
        manager()->sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
            nullptr, scene, nullptr, scene->clientSettings(), context);
        return fence->synchronizedCommitCount() != 0;
    };
    EXPECT_TRUE(updateWithFence());

    // Stays held until the end of the test. The final call therefore succeeds with this assertion
    // still in force, which shows that only the gesture's assertion stops the fencing.
    TKApplicationSceneDeactivationAssertion other(5);
    other.acquire();
    EXPECT_TRUE(updateWithFence());

    TKApplicationSceneDeactivationAssertion gesture(0);
    gesture.acquire();
    const auto sink = LogCapture::begin();
    EXPECT_FALSE(updateWithFence());
    // Makes sure the fence was left out for the gesture and not for some other reason.
    EXPECT_FALSE(sink->recordsContaining("because it is deactivated for system gestures").empty());
    gesture.relinquish();
    EXPECT_TRUE(updateWithFence());
}

TEST_F(KSForegroundSceneRotationTests, WithNothingInFrontTheHomeScreenTurnsAlone) {
    // No application is opened, so there is no foreground scene to turn. The rotation still goes
    // through a layout transaction, logged as a null one, to bring the home screen around.
    shell.perform("press home");
    shell.perform("advance 2");
    const auto sink = LogCapture::begin();
    shell.perform("rotate landscape-left");
    shell.perform("advance 2");
    EXPECT_TRUE(sink->containsMessage("Requesting null layout transaction for rotation from 1 to 3"));
    EXPECT_FALSE(sink->containsMessage("Requesting scene rotate transaction"));
}

TEST_F(KSForegroundSceneRotationTests, AnApplicationInTheBackgroundChangingItsOrientationOnlyUpdatesItsStatusBar) {
    openCalendar();
    const auto scene = calendarScene();
    const auto calendar =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kCalendar);
    auto settings = std::make_shared<WKSMutableSceneSettings>(*scene->settings());
    // Only this copy says backgrounded; the scene itself is still in front. The manager has to go
    // by the settings handed in with the change.
    settings->setBackgrounded(true);
    const std::uint64_t requests = manager()->validInterfaceOrientationChangeCount();

    KSMainDisplaySceneManagerTestApi::
        applicationInitiatedChangefromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
            *manager(), calendar, TKInterfaceOrientation::Portrait, TKInterfaceOrientation::LandscapeLeft,
            scene, settings, nullptr);

    // The new orientation is kept for the application's status bar, while the unchanged counter
    // below shows that the shell itself was not asked to turn.
    EXPECT_EQ(calendar->objectForStateSetting(kKSStateSettingStatusBarOrientation).integerValue(),
              static_cast<std::int64_t>(TKInterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(manager()->validInterfaceOrientationChangeCount(), requests);
}

TEST_F(KSForegroundSceneRotationTests, AHalfTurnTakesTwiceAsLongAsAQuarterTurnSlowedDownByTheSettings) {
    // A reference to the live settings object, so the slowdown factor set here is the one the
    // duration is worked out from.
    KSTrellisSettings& settings =
        *KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings();
    settings.rotationSlowdownFactor = 2.0;
    const auto duration = [&](TKInterfaceOrientation from, TKInterfaceOrientation to) {
        return KSMainDisplaySceneManagerTestApi::
            rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationTrellisSettings(
                   from, to, settings)
                ->duration();
    };
    const double quarter = duration(TKInterfaceOrientation::Portrait, TKInterfaceOrientation::LandscapeRight);
    // The factor of 2 stretches the normal window rotation, so a quarter turn takes twice
    // windowRotationDuration() and a half turn four times.
    EXPECT_DOUBLE_EQ(quarter, 2 * application->windowRotationDuration());
    // With a duration of zero, the comparisons in this test would hold without proving anything.
    EXPECT_GT(quarter, 0);
    // From one landscape to the other is a half turn, just like portrait to upside down, even
    // though neither end is portrait.
    EXPECT_DOUBLE_EQ(duration(TKInterfaceOrientation::LandscapeRight, TKInterfaceOrientation::LandscapeLeft),
                     2 * quarter);
    EXPECT_DOUBLE_EQ(duration(TKInterfaceOrientation::Portrait, TKInterfaceOrientation::PortraitUpsideDown),
                     2 * quarter);
    // No turn at all is still given the duration of a quarter turn, not zero.
    EXPECT_DOUBLE_EQ(duration(TKInterfaceOrientation::Portrait, TKInterfaceOrientation::Portrait), quarter);
}

// Needs no shell, as the angle depends on the two orientations alone. The rows fit angles of 0 for
// portrait, pi/2 for landscape right, -pi/2 for landscape left and pi for upside down.
TEST(KSMainDisplayRotationAngleTests, TheViewsTurnByTheSourceAngleLessTheTargetAngle) {
    struct Case {
        TKInterfaceOrientation from;
        TKInterfaceOrientation to;
        double angle;
    };
    using O = TKInterfaceOrientation;
    constexpr double pi = std::numbers::pi;
    // Landscape left to landscape right is -pi/2 - pi/2 = -pi, and the way back is pi, so the sign
    // tells the direction of a half turn. Upside down to landscape left is pi + pi/2 = 3pi/2: the
    // difference is not brought back into the range from -pi to pi.
    for (const Case& c : {Case{O::Portrait, O::LandscapeLeft, pi / 2}, Case{O::LandscapeLeft, O::LandscapeRight, -pi},
                          Case{O::LandscapeRight, O::LandscapeLeft, pi},
                          Case{O::PortraitUpsideDown, O::LandscapeLeft, 3 * pi / 2}}) {
        EXPECT_DOUBLE_EQ(KSMainDisplaySceneLayoutViewControllerTestApi::
                             rotationAngleFromInterfaceOrientationToInterfaceOrientation(c.from, c.to),
                         c.angle)
            << TKInterfaceOrientationName(c.from) << " to " << TKInterfaceOrientationName(c.to);
    }
}
