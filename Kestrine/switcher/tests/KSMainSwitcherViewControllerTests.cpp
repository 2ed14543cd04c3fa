/*
 * Drives the app switcher through a running test shell and checks the workspace, the cards and the
 * applications at chosen moments. The base fixture starts the shell, and its helpers launch
 * applications, present the switcher and let transactions finish on a virtual clock, so a test can
 * stop in the middle of an animation. Derived fixtures change settings, installed applications or
 * alert services before the switcher is presented. Some tests run whole transitions; others set
 * the item to return to, have the switcher fill in a transition request, and read that request
 * without running it.
 */
#include "assistant/KSCommandTabControllerTestApi.h"
#include "base/KSShellServices.h"
#include "switcher/KSDeckSwitcherItemContainerTestApi.h"
#include "switcher/KSDeckSwitcherViewControllerTestApi.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSMainSwitcherViewControllerTestApi.h"
#include "switcher/KSSwitcherAppSuggestionViewControllerTestApi.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertWindow.h"
#include "switcher/KSAppSwitcherRemoteAlertCellView.h"
#include "alerts/KSAppSwitcherRemoteAlertManager.h"
#include "alerts/KSAppSwitcherRemoteAlertSet.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "animations/KSZoomableCrossfadeView.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSBestAppSuggestion.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSStateSettings.h"
#include "assistant/KSCommandTabController.h"
#include "backlight/KSOrientationLockManager.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceManager.h"
#include "switcher/KSAppSwitcherSnapshotView.h"
#include "switcher/KSDeckSwitcherItemContainer.h"
#include "switcher/KSDeckSwitcherPageView.h"
#include "switcher/KSDeckSwitcherViewController.h"
#include "switcher/KSMinimumViableSwitcherTableViewController.h"
#include "switcher/KSPellisDisplayItem.h"
#include "switcher/KSReduceMotionDeckSwitcherViewController.h"
#include "switcher/KSSwitcherActivateNoninteractivelyTransaction.h"
#include "switcher/KSSwitcherAppSuggestionViewController.h"
#include "switcher/KSSwitcherAppViewWrapperPageContentView.h"
#include "switcher/KSSwitcherAssistantHandOff.h"
#include "switcher/KSSwitcherMetahostingHomePageContentView.h"
#include "switcher/KSUIDismissSwitcherAnimationController.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "workspace/KSActivityContinuationAction.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceStatusBarUpdating.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/DistributedNotificationCenter.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "kestrineservices/KSSAppSwitcherNotifications.h"
#include "pellis/PLSUserActivity.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperControllerCoordinator.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Item = KSMainSwitcherViewController::Item;

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";

// Tests compare such items through ObjectsEqual or isEqual, so they do not depend on two calls
// giving the same pointer.
Item app(const char* bundleIdentifier) {
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, bundleIdentifier);
}

// The home screen's item is recognised by its kind, before its identifier is read, and written as
// "home". Expected lists can then read {"home", kNotes, kMaps} whatever identifier the home screen
// carries.
std::vector<std::string> identifiersOf(const std::vector<Item>& items) {
    std::vector<std::string> identifiers;
    for (const auto& item : items) {
        identifiers.push_back(item->isHomeScreenDisplayItem() ? "home" : item->displayIdentifier());
    }
    return identifiers;
}

// GoogleTest builds a new fixture, and with it a new shell, for each test. Settings held in shared
// objects are a different matter, which is why some derived fixtures put theirs back in TearDown.
// A derived fixture chooses its applications by overriding installedApplications or
// applicationProfiles; both are called from SetUp, after construction, so the overrides are
// reached. Called from this class's constructor they would not be.
class KSMainSwitcherViewControllerTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        // The device comes first, so the workspace starts on a screen of 375 by 667 points. Widths
        // expected further down, such as the 375 of the status bar over the live card, rest on
        // this size.
        useDevice(0, Size{375, 667}, 2);
        registry =
            KSWorkspaceTestingApplications::installProfilesAndStartWorkspace(shell, applicationProfiles());
        // The person has proved who they are: applications may come up.
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        workspace = KSShellServices::current().workspace().mainWorkspace();
        switcher = KSShellServices::current().switcher().mainSwitcherViewController();
        KSShellServices::current().switcher().appSwitcherModel();
        // Drains what starting the shell has queued, so that the first event a test waits for is
        // one of its own.
        RunLoop::runUntilIdle();
    }

    virtual std::vector<std::string> installedApplications() const { return {kNotes, kMaps}; }
    virtual std::vector<ApplicationProfile> applicationProfiles() const {
        std::vector<ApplicationProfile> profiles;
        for (const auto& bundleIdentifier : installedApplications()) {
            profiles.push_back(KSTestDevice::application(bundleIdentifier));
        }
        return profiles;
    }

    std::shared_ptr<KSApplication> application(const char* bundleIdentifier) const {
        return registry->applicationWithBundleIdentifier(bundleIdentifier);
    }

    // Runs the queued events and the transactions they start, on the virtual clock.
    void settle() {
        RunLoop::runUntilIdle();
        // The loop leaves as soon as no transaction is current and gives up after 300 steps of
        // 0.1, which is 30 seconds of virtual time. A transaction that hangs is then reported by
        // the check below instead of blocking the run.
        for (int steps = 0; steps < 300 && workspace->currentTransaction(); ++steps) {
            RunLoop::advance(0.1);
        }
        EXPECT_EQ(workspace->currentTransaction(), nullptr) << "a transaction is still running";
        // Five more seconds let delayed work run that is not tied to a current transaction.
        // Anything a test wants to see in the middle of a transition has to be checked before it
        // calls settle.
        RunLoop::advance(5);
    }

    // Returns when the launch has ended, so the order of calls sets the order of the recents:
    // launch(kMaps) followed by launch(kNotes) puts Notes first. A fatal assertion in this helper
    // leaves the helper alone, and the calling test goes on unless it wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    void launch(const char* bundleIdentifier) {
        const auto entity = KSWorkspaceApplication::entityForApplication(application(bundleIdentifier));
        ASSERT_TRUE(workspace->executeTransitionRequest(
            workspace->createRequestForApplicationActivationOptions(entity, 0)));
        settle();
    }

    // Gives "home" in three cases: there is no layout state, nothing has the primary role, or the
    // primary element has no identifier. A check against "home" therefore says that no named
    // element is in front, not that a home screen element was found.
    std::string primaryIdentifier() const {
        const auto state = KSSceneLayoutViewController::mainDisplayLayoutViewController()->layoutState();
        const auto element = state ? state->elementWithRole(KSLayoutRole::Primary) : nullptr;
        return element && element->identifier() ? *element->identifier() : "home";
    }

    // Null when the switcher has no content, and also when its content is of another kind, such as
    // the table. The switcher drops its content when it leaves the screen, so ask again after a
    // transition.
    std::shared_ptr<KSDeckSwitcherViewController> deck() const {
        return std::dynamic_pointer_cast<KSDeckSwitcherViewController>(switcher->contentViewController());
    }

    // Goes through the toggle, so the switcher has to be down beforehand. Called while it is up,
    // this would dismiss it and fail at the last check.
    void present() {
        ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
        settle();
        ASSERT_TRUE(switcher->isVisible());
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
    std::shared_ptr<KSMainSwitcherViewController> switcher;
};

} // namespace

TEST_F(KSMainSwitcherViewControllerTests, AToggleBringsTheDeckUpOverTheApplicationAndRecordsWhereItCameFrom) {
    launch(kMaps);
    launch(kNotes);
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), application(kNotes));

    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    // The toggle's true result means that the request was accepted; the transaction is there once
    // the queued event has run. Draining the queue without advancing the clock stops at the start
    // of the transition, before its animation has moved on.
    RunLoop::runUntilIdle();
    const auto activation = std::dynamic_pointer_cast<KSSwitcherActivateNoninteractivelyTransaction>(
        workspace->currentTransaction());
    ASSERT_NE(activation, nullptr);
    EXPECT_EQ(workspace->currentTransaction()->transitionRequest()->eventLabel(),
              "ActivateSwitcherNoninteractive");
    // The way back is known before the layout moves.
    EXPECT_TRUE(ObjectsEqual(switcher->returnToDisplayItem(), app(kNotes)));
    EXPECT_TRUE(ObjectsEqual(switcher->initialDisplayItem(), app(kNotes)));
    EXPECT_TRUE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled());

    // The cards are still closing into the deck while the animation runs.
    RunLoop::advance(0.2);
    ASSERT_NE(deck(), nullptr);
    EXPECT_TRUE(deck()->isTransitionInProgress());
    EXPECT_FALSE(activation->isComplete());

    settle();
    EXPECT_TRUE(activation->isComplete());
    EXPECT_FALSE(activation->isFailed());
    EXPECT_TRUE(switcher->isVisible());
    // The switcher takes the primary role in the layout, so the application has to be looked up
    // under another role in the request's context.
    EXPECT_EQ(primaryIdentifier(), KSMainWorkspacePrimarySwitcherEntity::kIdentifier);
    // The application stays behind the switcher, in the inactive primary role.
    const auto behind = activation->transitionRequest()->applicationContext()->entityForLayoutRole(
        KSLayoutRole::ExternalInactivePrimary);
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(behind->identifier(), kNotes);
    // The home screen first, then the recents, most recent first.
    EXPECT_EQ(identifiersOf(switcher->displayItems()), (std::vector<std::string>{"home", kNotes, kMaps}));
    EXPECT_EQ(identifiersOf(deck()->displayItems()), (std::vector<std::string>{"home", kNotes, kMaps}));
    EXPECT_FALSE(deck()->isTransitionInProgress());
    EXPECT_EQ(deck()->transitionParameters().progress, 1.0);
    EXPECT_NE(deck()->itemContainerForDisplayItem(app(kMaps)), nullptr);
}

// What the workspace asks of the shell's own status bar, in order.
class StatusBarCalls final : public KSWorkspaceStatusBarUpdating {
public:
    // The time updates are ignored on purpose: calls then holds nothing but showing and hiding,
    // and a test can compare the whole list.
    void updateTimeEnabled() override {}
    void crossfadeTimeEnabled(bool, double) override {}
    void willTransitionToShell() override { calls.emplace_back("shown"); }
    void didTransitionFromShell() override { calls.emplace_back("hidden"); }
    std::vector<std::string> calls;
};

// An application in front draws its own status bar, so the shell's is hidden;
// the deck that grows out of it shows the shell's own over the cards, and
// the application staying live in its card does not hide it again.
TEST_F(KSMainSwitcherViewControllerTests, TheDeckOpenedFromAnApplicationBringsTheShellsStatusBar) {
    // The recorder is in place before the launch, so the launch's own "hidden" is caught as well.
    // The body has no fatal assertion of its own, and those in launch and present return from the
    // helper alone, so the last line still puts the previous object back after a failed check.
    const auto statusBar = std::make_shared<StatusBarCalls>();
    const auto previous = KSShellServices::current().workspace().workspaceStatusBarUpdating();
    KSShellServices::current().workspace().setWorkspaceStatusBarUpdating(statusBar);
    launch(kNotes);
    EXPECT_EQ(statusBar->calls, (std::vector<std::string>{"hidden"}));

    // Cleared so that the next list shows what the presentation asked for and nothing else.
    // Comparing the whole list matters: a "hidden" following the "shown" would mean that the live
    // application had taken the bar away again.
    statusBar->calls.clear();
    present();
    EXPECT_EQ(statusBar->calls, (std::vector<std::string>{"shown"}));
    KSShellServices::current().workspace().setWorkspaceStatusBarUpdating(previous);
}

// While one transition is under way, the toggle, the dismissal and the activation are turned down
// at once, with false. The same dismissal with the source Switcher, which stands for a chosen
// card, is accepted and waits its turn.
TEST_F(KSMainSwitcherViewControllerTests, ASecondRequestWhileTheSwitcherMovesIsRefusedButAChosenCardIsNot) {
    launch(kNotes);
    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    RunLoop::runUntilIdle();
    // Without this check the three refusals below could have some other cause; it shows that the
    // first toggle's transition is what they meet.
    ASSERT_TRUE(KSMainSwitcherViewControllerTestApi::isSwitcherTransitionUnderway());
    EXPECT_FALSE(switcher->toggleSwitcherNoninteractively());
    EXPECT_FALSE(switcher->dismissSwitcherNoninteractively());
    EXPECT_FALSE(switcher->activateSwitcherNoninteractively());
    EXPECT_TRUE(KSMainSwitcherViewControllerTestApi::dismissSwitcherNoninteractivelyWithSource(
        *switcher, KSMainSwitcherViewController::Source::Switcher));
    settle();
    // The chosen-card dismissal ran once the switcher was up: back to the application.
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), kNotes);
}

// A true result here says that an event was queued, not that the switcher will move. The state is
// looked at again when the event runs, so each step checks both the result and what followed from
// it.
TEST_F(KSMainSwitcherViewControllerTests, RequestsAreDeclinedWhenTheirEventFindsTheSwitcherInTheWrongState) {
    // Dismissing a switcher that is not up goes nowhere.
    EXPECT_TRUE(switcher->dismissSwitcherNoninteractively());
    settle();
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), "home");

    // An activation whose event finds the switcher up is declined.
    present();
    EXPECT_TRUE(switcher->activateSwitcherNoninteractively());
    RunLoop::runUntilIdle();
    // No transaction at all was started, which is stronger than the switcher still being visible:
    // one that brought up the switcher again would end in the same picture.
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
    EXPECT_TRUE(switcher->isVisible());

    // A toggle decides when it runs: queued while up, it dismisses.
    EXPECT_TRUE(switcher->toggleSwitcherNoninteractively());
    settle();
    EXPECT_FALSE(switcher->isVisible());
}

TEST_F(KSMainSwitcherViewControllerTests, TheSwitcherStaysDownWhileAnIconIsHeldOnTheHomeScreen) {
    const auto icons = KSShellServices::current().homeScreen().iconController();
    const auto held = icons->model()->leafIconForIdentifier(kNotes);
    ASSERT_NE(held, nullptr);
    // Stands in for a finger holding the Notes icon. The activation's result is not checked,
    // because what counts is that the switcher is still down after everything queued has run.
    icons->dragAndDrop().setGrabbedIcon(held);
    switcher->activateSwitcherNoninteractively();
    settle();
    EXPECT_FALSE(switcher->isVisible()) << "the finger holds an icon";

    // Letting go of the icon and presenting with success shows that the held icon was what kept
    // the switcher down, and that the earlier attempt left nothing behind that blocks a later one.
    icons->dragAndDrop().setGrabbedIcon(nullptr);
    present();
}

TEST_F(KSMainSwitcherViewControllerTests, TheSwitcherStaysDownWhileTheCommandTabBarShows) {
    launch(kNotes);
    // The bar is shown through the test interface, without a key being pressed. The check after it
    // matters: if the bar did not show, a switcher that stayed down would prove nothing about it.
    KSCommandTabControllerTestApi::showWindow(*KSShellServices::current().assistant().commandTabController(), true);
    ASSERT_TRUE(KSShellServices::current().assistant().commandTabController()->isVisible());
    switcher->activateSwitcherNoninteractively();
    settle();
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), kNotes);

    KSShellServices::current().assistant().commandTabController()->dismiss();
    present();
}

// Follows a tap on the Maps card from the way back being set, through the dismiss animation, to
// what is left afterwards. Notes is in front when the switcher opens, so the Maps card is a
// picture and not a live view, and the status bar drawn over it can be checked.
TEST_F(KSMainSwitcherViewControllerTests, ChoosingACardSwitchesToItsApplicationThroughTheDismissAnimation) {
    launch(kMaps);
    launch(kNotes);
    present();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    EXPECT_EQ(wallpaper->activeOrientationSource(), KSWallpaperOrientationSource::Switcher)
        << "the wallpaper turns with the switcher while it shows";
    const auto card = deck()->itemContainerForDisplayItem(app(kMaps));
    ASSERT_NE(card, nullptr);

    KSDeckSwitcherItemContainerTestApi::handlePageViewTap(*card);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(ObjectsEqual(switcher->returnToDisplayItem(), app(kMaps)));
    const auto transaction =
        std::dynamic_pointer_cast<KSAppToAppWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(transaction, nullptr);
    // The launch is read while the transaction runs. It names the switcher as its source, which is
    // how it differs from one begun elsewhere.
    EXPECT_EQ(KSTestRunningLaunch(), (KSLaunchIntent{.bundleIdentifier = kMaps, .source = KSLaunchSource::Switcher}))
        << "the chosen card is the launch the request carries";
    // The animation controller comes into being some time after the transaction starts. The loop
    // advances by hundredths, at most 50 of them or half a second, and stops at the first step
    // where the controller exists, so the checks below see the animation early on.
    for (int steps = 0; steps < 50 && !transaction->animationController(); ++steps) {
        RunLoop::advance(0.01);
    }
    const auto dismissal =
        std::dynamic_pointer_cast<KSUIDismissSwitcherAnimationController>(transaction->animationController());
    ASSERT_NE(dismissal, nullptr);
    EXPECT_TRUE(ObjectsEqual(dismissal->activatingDisplayItem(), app(kMaps)));
    // Reads the coordinator's description from the word applicationAnimationStates onwards, so
    // that an identifier printed earlier in the text does not count. When that word is missing the
    // result is empty, and no identifier is found in it. The lambda asks for a new description at
    // each call, which lets it serve both during the animation and after it.
    const auto animationStyles = [&wallpaper] {
        const std::string text = wallpaper->trellisCoordinator()->description();
        const auto start = text.find("applicationAnimationStates");
        return start == std::string::npos ? std::string() : text.substr(start);
    };
    EXPECT_NE(animationStyles().find(kMaps), std::string::npos)
        << "the wallpaper takes the arriving application's look while its card grows";
    // The chosen card was a picture: the application's status bar stands in over it on the way.
    const auto picture = std::dynamic_pointer_cast<KSAppSwitcherSnapshotView>(card->pageView()->view());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->fakeStatusBar(), nullptr);
    EXPECT_FALSE(picture->statusBarLayoutFrame().isEmpty());
    EXPECT_EQ(picture->fakeStatusBar()->superview(), picture->containerView());
    EXPECT_EQ(picture->fakeStatusBar()->alpha(), 1);
    EXPECT_FALSE(picture->fakeStatusBar()->showsForegroundView()) << "the picture carries the application's own bar";

    settle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    // Two parts have to finish: the cards' own animation, and the crossfade from the picture to
    // the application's live view. A transaction that is complete does not by itself tell that
    // both ran.
    EXPECT_TRUE(dismissal->finishedSwitcherAnimation());
    EXPECT_TRUE(dismissal->finishedCrossfadingToHostView());
    EXPECT_EQ(dismissal->appView(), nullptr) << "the live view is let go at clean-up";
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), kMaps);
    // Leaving the screen took the card UI down with everything it held.
    EXPECT_EQ(switcher->contentViewController(), nullptr);
    EXPECT_FALSE(switcher->hasAppListCache());
    EXPECT_EQ(switcher->returnToDisplayItem(), nullptr);
    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled());
    EXPECT_EQ(wallpaper->activeOrientationSource(), KSWallpaperOrientationSource::Default);
    // The same search that found Maps during the animation must now fail. The earlier success
    // shows that the search works, so its failure here does mean that the entry is gone.
    EXPECT_EQ(animationStyles().find(kMaps), std::string::npos) << "the layout's end takes the look back";
}

// Suspension is kept by reason, so the deck must take back its own and leave others alone. The
// test adds "test-reason" before presenting; afterwards the deck's reason is gone while the added
// one remains. Asking isSuspended at the end would not tell the two apart, which is why the checks
// name the reason.
TEST_F(KSMainSwitcherViewControllerTests, TheDeckHoldsTiltEffectsAndWallpaperAnimationStillWhileItShows) {
    launch(kNotes);
    const auto motionEffects = TKMotionEffects::sharedInstance();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    ASSERT_FALSE(motionEffects->isSuspended());
    // Someone else's reason outlives the deck's.
    motionEffects->suspendForReason("test-reason");

    present();
    EXPECT_TRUE(motionEffects->isSuspendedForReason(KSDeckSwitcherViewController::kParallaxDisablingReason));
    EXPECT_TRUE(wallpaper->isWallpaperAnimationSuspended());

    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    settle();
    ASSERT_FALSE(switcher->isVisible());
    EXPECT_FALSE(motionEffects->isSuspendedForReason(KSDeckSwitcherViewController::kParallaxDisablingReason));
    EXPECT_TRUE(motionEffects->isSuspendedForReason("test-reason"));
    EXPECT_FALSE(wallpaper->isWallpaperAnimationSuspended());
}

// Notes is the application the switcher came from, so its card holds the live view and not a
// picture. The test compares the status bar in that view at rest and at the moment the card starts
// to grow.
TEST_F(KSMainSwitcherViewControllerTests, GoingBackIntoTheLiveCardDrawsTheApplicationsStatusBarAsTheCardGrows) {
    launch(kMaps);
    launch(kNotes);
    present();
    const auto card = deck()->itemContainerForDisplayItem(app(kNotes));
    ASSERT_NE(card, nullptr);
    const auto live = std::dynamic_pointer_cast<KSSwitcherAppViewWrapperPageContentView>(card->pageView()->view());
    ASSERT_NE(live, nullptr) << "the application the switcher came from is shown live";
    const auto bar = live->fakeStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->showsForegroundView());
    EXPECT_EQ(bar->alpha(), 0) << "hidden while the deck shows";
    // The bar's frame is set during layout, so a layout is forced before the frame is read. The
    // expected width, 375, is that of the device chosen in SetUp.
    live->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), (Rect{0, 0, 375, 20})) << "across the top of the application";
    EXPECT_EQ(live->layer()->cornerRadius(), live->cornerRadius()) << "the live card is rounded as the others";
    const auto notes = application(kNotes);
    // Every bit of the 32-bit mask is set in the scene's settings, while the application's own
    // status bar object keeps 0. The suppression is thus put on the scene for the time of the
    // card, and the check after the tap finds it back at 0.
    EXPECT_EQ(notes->scenes().mainScene()->settings()->statusBarStyleOverridesToSuppress(), 0xFFFFFFFFu)
        << "no band shows on the application while its card is up";
    EXPECT_EQ(notes->statusBar().statusBarStyleOverridesToSuppress(), 0);

    KSDeckSwitcherItemContainerTestApi::handlePageViewTap(*card);
    RunLoop::runUntilIdle();
    // Stops at the first hundredth of a second in which the deck's transition is in progress. It
    // also stops if the deck has gone, and the assertion after the loop turns that into a failure
    // before the deck is used.
    for (int steps = 0; steps < 50 && deck() && !deck()->isTransitionInProgress(); ++steps) {
        RunLoop::advance(0.01);
    }
    ASSERT_NE(deck(), nullptr) << "the deck leaves by its animation, into the card";
    EXPECT_TRUE(deck()->isTransitionInProgress());
    EXPECT_EQ(bar->alpha(), 1) << "shown as the card grows into the application";
    EXPECT_EQ(notes->scenes().mainScene()->settings()->statusBarStyleOverridesToSuppress(), 0u)
        << "given back";
    settle();
    EXPECT_EQ(primaryIdentifier(), kNotes);
}

// The card's view asks its delegate for its size and its application for its orientation. The
// first part checks the size against the deck's own answer; the second checks the orientation with
// a scene and then without one.
TEST_F(KSMainSwitcherViewControllerTests, TheLiveCardIsSizedByItsProviderAndTurnsAsItsApplicationWould) {
    launch(kNotes);
    present();
    const auto card = deck()->itemContainerForDisplayItem(app(kNotes));
    ASSERT_NE(card, nullptr);
    const auto live = std::dynamic_pointer_cast<KSSwitcherAppViewWrapperPageContentView>(card->pageView()->view());
    ASSERT_NE(live, nullptr);
    const auto delegate = live->delegate();
    // The cast turns the provider into the same base type as the delegate, so that the two
    // pointers compare as the same part of the object.
    ASSERT_EQ(delegate.get(),
              static_cast<KSSwitcherAppViewWrapperPageContentViewDelegate*>(deck()->pageViewProvider().get()));
    EXPECT_EQ(delegate->sizeForAppViewRepresenting(*live->appView(), app(kNotes)),
              deck()->contentSizeForDisplayItemFromProvider(app(kNotes)));

    const auto notes = application(kNotes);
    ASSERT_NE(notes->scenes().currentInterfaceOrientation(), 0);
    // LandscapeRight is offered to the view, but a running application wins with its current
    // orientation. The assertion above makes sure that there is one, since 0 stands for none.
    live->setOrientation(TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(static_cast<std::int64_t>(live->desiredWallpaperOrientation()),
              notes->scenes().currentInterfaceOrientation())
        << "a running application keeps its own";

    // Without a scene the application has no orientation yet: it shows as it would launch.
    const std::string sceneID = notes->scenes().mainSceneID();
    // Pointing the application at a scene that does not exist makes its current orientation 0, as
    // the next assertion confirms, without ending the application. The real identifier is kept in
    // sceneID and put back at the end.
    notes->scenes().setMainSceneID("no-such-scene");
    ASSERT_EQ(notes->scenes().currentInterfaceOrientation(), 0);
    // The expected value comes from the application's own launch rule and not from a constant, so
    // the check holds whether or not the application supports LandscapeLeft.
    const auto launching = KSApplicationTestApi::launchingInterfaceOrientationForOrientation(
        *notes, static_cast<std::int64_t>(TKInterfaceOrientation::LandscapeLeft));
    live->setOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(static_cast<std::int64_t>(live->desiredWallpaperOrientation()), launching);
    notes->scenes().setMainSceneID(sceneID);
}

// The home screen's card takes the same route as an application's card: a tap starts an
// application-to-application transaction. It differs in where it ends, with nothing named in the
// primary role.
TEST_F(KSMainSwitcherViewControllerTests, ChoosingTheHomeScreenCardGoesHomeWithoutACrossfade) {
    launch(kNotes);
    present();
    KSDeckSwitcherItemContainerTestApi::handlePageViewTap(
        *deck()->itemContainerForDisplayItem(KSDisplayItem::homeScreenDisplayItem()));
    RunLoop::runUntilIdle();
    const auto transaction =
        std::dynamic_pointer_cast<KSAppToAppWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(transaction, nullptr);
    settle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), "home");
}

// One flick has many effects, and they are checked in the order they come: the notification in
// this process, the system-wide one, the lists, the new way back, and last the end of the process.
TEST_F(KSMainSwitcherViewControllerTests, SwipingACardAwayQuitsItsApplicationAndForgetsIt) {
    launch(kMaps);
    launch(kNotes);
    present();
    std::vector<std::string> quit;
    // Registered without a queue, so the block runs while the notification is being posted. That
    // is why quit can be checked right after the offset is set, before the run loop has turned.
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSMainDisplaySceneManager::kAppSwitcherQuitAppNotification), nullptr, nullptr,
        [&quit](const Notification& notification) {
            quit.push_back(
                notification.userInfo()[KSMainDisplaySceneManager::kAppSwitcherQuitAppBundleIdentifierKey]
                    .asString()
                    .value_or(""));
        });
    // Other processes hear it system-wide, with the bundle identifier as the object.
    std::vector<std::string> quitSystemWide;
    // This observer is served through the main queue, so its list fills once the run loop has run.
    // The bundle identifier arrives as the object, and the user information is expected to be
    // null.
    const int systemWideObserver = DistributedNotificationCenter::sharedInstance()->addObserver(
        std::string(kKSSAppSwitcherQuitAppNotification), "", DispatchQueue::main(),
        [&quitSystemWide](const DistributedNotification& notification) {
            EXPECT_TRUE(notification.userInfo.isNull());
            quitSystemWide.push_back(notification.object);
        });
    const auto content = switcher->contentViewController();
    // The same question gets opposite answers for the two cards: the application's card may be
    // flicked away, the home screen's may not.
    ASSERT_TRUE(switcher->switcherContentControllerCanDeleteItem(*content, app(kNotes)));
    EXPECT_FALSE(
        switcher->switcherContentControllerCanDeleteItem(*content, KSDisplayItem::homeScreenDisplayItem()));

    // The card of the application the switcher came from is flicked up past
    // its kill threshold: the way back becomes home.
    const auto card = deck()->itemContainerForDisplayItem(app(kNotes));
    ASSERT_NE(card, nullptr);
    card->layoutIfNeeded();
    // The scroll view lies inside a card that is drawn scaled down, so a distance on the deck is
    // divided by the scale to give one in the card. At a scale of 0.75, for example, 30 points on
    // the deck would be 40 in the card. The card's height is added, and the offset then goes to
    // twice the sum, well past the threshold and not just at it.
    const double way = card->bounds().height() + deck()->minimumVerticalTranslationForKillingOfContainer(*card) /
                                                     KSDeckSwitcherLayout::scaleForPresentedProgress(1);
    card->verticalScrollView()->setContentOffset(Point{0, 2 * way});
    EXPECT_EQ(quit, std::vector<std::string>{kNotes});
    RunLoop::runUntilIdle();
    EXPECT_EQ(quitSystemWide, std::vector<std::string>{kNotes});
    EXPECT_EQ(identifiersOf(switcher->displayItems()), (std::vector<std::string>{"home", kMaps}));
    EXPECT_EQ(identifiersOf(deck()->displayItems()), (std::vector<std::string>{"home", kMaps}));
    EXPECT_EQ(identifiersOf(KSShellServices::current().switcher().appSwitcherModel()->recentDisplayItems()),
              std::vector<std::string>{kMaps});
    EXPECT_TRUE(switcher->returnToDisplayItem()->isHomeScreenDisplayItem());
    // The setting marks the end as a forced quit from the switcher. It is read before settle,
    // while the process may still be winding down.
    EXPECT_TRUE(
        application(kNotes)->boolForDeactivationSetting(kKSDeactivationSettingAppForceQuitFromSwitcher));
    settle();
    // Ending the process takes time, hence the settle before this check. Maps is checked too,
    // since the flick must end one application and leave its neighbour running.
    EXPECT_FALSE(application(kNotes)->isRunning());
    EXPECT_TRUE(application(kMaps)->isRunning());
    // Both blocks write to vectors local to this test, so they have to be removed before the test
    // returns.
    NotificationCenter::defaultCenter()->removeObserver(observer);
    DistributedNotificationCenter::sharedInstance()->removeObserver(systemWideObserver);
}

// The same reason is given twice and taken back once, so one is still outstanding when the deck is
// made: 2 - 1 = 1. If reasons were a plain set, the single stop would have cleared it and the new
// deck would show its background. The second stop brings the count to 0 and reaches the deck that
// is already up.
TEST_F(KSMainSwitcherViewControllerTests, BackgroundSuppressionIsCountedAndReachesALaterDeck) {
    switcher->suppressBackgroundForReason("KSDismissToSwitcherReason");
    switcher->suppressBackgroundForReason("KSDismissToSwitcherReason");
    switcher->stopSuppressingBackgroundForReason("KSDismissToSwitcherReason");
    present();
    EXPECT_TRUE(deck()->isBackgroundSuppressed());
    switcher->stopSuppressingBackgroundForReason("KSDismissToSwitcherReason");
    EXPECT_TRUE(switcher->suppressBackgroundReasons().empty());
    EXPECT_FALSE(deck()->isBackgroundSuppressed());
}

// Compares the home screen's card, first in the list, with the card after it. Both are looked up
// by item and not by position.
TEST_F(KSMainSwitcherViewControllerTests, TheDeckStylesItsCardsByTheirPlace) {
    launch(kMaps);
    launch(kNotes);
    present();
    const auto front = deck()->itemContainerForDisplayItem(KSDisplayItem::homeScreenDisplayItem());
    const auto second = deck()->itemContainerForDisplayItem(app(kNotes));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(second, nullptr);
    // Fully presented: the deck's scale and full corner radius, icons and names where they belong.
    EXPECT_DOUBLE_EQ(second->contentPageViewScale(), 0.75);
    EXPECT_EQ(second->contentCornerRadiusProgress(), 1);
    EXPECT_FALSE(second->layer()->shouldRasterize());
    // The icon view is asked for after the card has been prepared, since a card may not have made
    // its contents yet. For the home screen's card the same preparation still leaves no icon, so
    // the null there does not come from a missing step.
    second->prepareToBecomeVisibleIfNecessary();
    EXPECT_NE(second->iconImageView(), nullptr);
    front->prepareToBecomeVisibleIfNecessary();
    EXPECT_EQ(front->iconImageView(), nullptr) << "the home screen's card has no icon";
    // The card behind the front one is measured from the front card's edge.
    if (second->blurEnabled()) {
        // Checked where blur is enabled, as the margin is of use to the blur; without blur the
        // test makes no claim about it.
        EXPECT_GT(second->unobscuredMargin(), 0);
    }
    EXPECT_EQ(second->killGestureHysteresis(), KSDeckSwitcherViewController::kKillGestureHysteresis);
}

// Two reasons are held at once. Taking back "a" leaves "b", so the wallpaper must still not force
// itself opaque; taking back "b" removes the last one. A simple on and off switch would fail at
// the middle check.
TEST_F(KSMainSwitcherViewControllerTests, TheDeckBackgroundComesBackOnlyWhenTheLastReasonGoes) {
    present();
    const auto content = deck();
    ASSERT_NE(content, nullptr);
    const auto& wallpaper = content->wallpaperEffectView();
    ASSERT_NE(wallpaper, nullptr);
    EXPECT_TRUE(wallpaper->forcesOpaque());
    // These reasons are given to the deck itself, whereas the switcher can also pass on reasons
    // that it collected before there was a deck.
    content->suppressBackgroundForReason("a");
    content->suppressBackgroundForReason("b");
    EXPECT_FALSE(wallpaper->forcesOpaque());
    content->stopSuppressingBackgroundForReason("a");
    EXPECT_FALSE(wallpaper->forcesOpaque());
    content->stopSuppressingBackgroundForReason("b");
    EXPECT_TRUE(wallpaper->forcesOpaque());
    const auto& darkening = KSDeckSwitcherViewControllerTestApi::darkeningView(*content);
    ASSERT_NE(darkening, nullptr);
    EXPECT_NE(*darkening->backgroundColor(), *TKColor::clearColor());
    // The darkening lies right under the wallpaper, which paints over it once at rest.
    const auto siblings = content->view()->subviews();
    const auto at = std::ranges::find(siblings, darkening);
    ASSERT_NE(at, siblings.end());
    // Makes sure that something lies above the darkening before the next line dereferences it.
    // Subviews are ordered from back to front, so the next element is the one drawn directly over
    // it.
    ASSERT_NE(std::next(at), siblings.end());
    // The wallpaper may be that sibling or lie deeper inside it, so the check asks for a
    // descendant and does not compare the two views.
    EXPECT_TRUE(wallpaper->isDescendantOfView(*std::next(at)));
}

namespace {

// The smallest suggestion the tests need: an identifier and the application it points to, with the
// base class's answers for the rest. The table test below expects a row that spells this class's
// name, "MapsSuggestion - com.example.maps", so renaming the class affects that text.
class MapsSuggestion final : public KSBestAppSuggestion {
public:
    std::string uniqueIdentifier() const override { return "maps-suggestion"; }
    std::string bundleIdentifier() const override { return kMaps; }
};

} // namespace

TEST_F(KSMainSwitcherViewControllerTests, BringingUpTheSuggestedApplicationOpensIt) {
    launch(kNotes);
    present();
    const auto content = deck();
    ASSERT_NE(content, nullptr);
    content->setBestAppSuggestion(std::make_shared<MapsSuggestion>());
    // Gives the banner a second of virtual time to come up; the assertion below needs it in place
    // before it is tapped.
    RunLoop::advance(1);
    EXPECT_TRUE(content->hasInteractiveContentAtBottomOfScreen());
    const auto& suggestions = content->appSuggestionViewController();
    ASSERT_NE(suggestions->currentBottomBanner(), nullptr) << "the banner shows while the deck is up";
    // Maps has not been launched in this test, so its coming to the front is the work of the
    // banner and not of a card in the recents.
    KSSwitcherAppSuggestionViewControllerTestApi::handleBannerTap(*suggestions);
    settle();
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), kMaps);
}

// Draws the whole deck into an image and compares it with a stored picture. The order of launches,
// the device size and the scale all go into the picture, so a change to any of them calls for a
// new one.
TEST_F(KSMainSwitcherViewControllerTests, TheDeckLooksAsItShould) {
    launch(kMaps);
    launch(kNotes);
    present();
    const auto deckView = deck()->view();
    deckView->layoutIfNeeded();
    const Size size = deckView->bounds().size;
    // The scale is fixed at 1 and not taken from the device, which has 2, so the image has one
    // pixel per point. The context is pushed on a stack and stays current until the matching end
    // call below.
    TKGraphicsBeginImageContextWithOptions(size, true, 1);
    const auto context = TKGraphicsGetCurrentContext();
    ASSERT_NE(context, nullptr);
    // A fixed colour is laid down first, so that translucent parts of the deck blend with a known
    // background and give the same pixels at each run.
    context->setFillColor(TKColor(0.2, 0.3, 0.45, 1));
    context->fillRect(Rect{Point{}, size});
    TKRenderer::renderLayerInContext(deckView->layer(), *context);
    // The image has to be taken before the context is ended, since afterwards this context is no
    // longer the current one.
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    ASSERT_NE(image, nullptr);
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        *image->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/switcher/tests/goldens/deck.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

// Remote is registered first and timer second, yet timer comes out ahead: a newly registered
// service goes directly after the home screen and pushes the earlier ones back. Both stay in front
// of the recents, although the applications were there before them.
TEST_F(KSMainSwitcherViewControllerTests, RegisteredServicesShowRightAfterTheHomeScreenTheLastInFront) {
    launch(kMaps);
    launch(kNotes);
    const auto services = KSShellServices::current().switcher().appSwitcherServiceManager();
    services->registerService(KSAppSwitcherService::switcherServiceWithNameViewServiceClassName(
        "com.example.remote", "RemoteViewController"));
    services->registerService(KSAppSwitcherService::switcherServiceWithNameViewServiceClassName(
        "com.example.timer", "TimerViewController"));
    present();
    EXPECT_EQ(identifiersOf(switcher->displayItems()),
              (std::vector<std::string>{"home", "com.example.timer", "com.example.remote", kNotes, kMaps}));
    const auto card = switcher->displayItems()[1];
    EXPECT_EQ(card->type(), KSDisplayItemTypeSwitcherService);
}

// Services change in two situations. With the deck up, the cards follow at once; with the switcher
// away, removals are noted and worked through at the next presentation.
TEST_F(KSMainSwitcherViewControllerTests, ServicesThatComeAndGoReachTheCardsNowOrAtTheNextPresentation) {
    launch(kNotes);
    const auto services = KSShellServices::current().switcher().appSwitcherServiceManager();
    // The service objects are kept in variables because registering and unregistering must name
    // the same one; the clock is registered, removed and registered again with one object.
    const auto service = [](const char* name) {
        return KSAppSwitcherService::switcherServiceWithNameViewServiceClassName(name, "ViewController");
    };
    const auto remote = service("com.example.remote");
    const auto timer = service("com.example.timer");
    const auto clock = service("com.example.clock");
    services->registerService(remote);
    present();

    // While the deck shows, a new service gets its card at once, right after
    // the home screen, and one that goes takes its card with it.
    services->registerService(timer);
    EXPECT_EQ(identifiersOf(switcher->displayItems()),
              (std::vector<std::string>{"home", "com.example.timer", "com.example.remote", kNotes}));
    // The switcher and its deck each keep a list of items. Comparing the two catches a service
    // that reached one and not the other.
    EXPECT_EQ(identifiersOf(deck()->displayItems()), identifiersOf(switcher->displayItems()));
    services->unregisterService(remote);
    // Its card slides out first.
    RunLoop::advance(1);
    // Read a second later, as the removed card stays in the deck for its slide. The same wait is
    // needed wherever a card leaves the deck with an animation.
    EXPECT_EQ(identifiersOf(deck()->displayItems()), (std::vector<std::string>{"home", "com.example.timer", kNotes}));
    EXPECT_TRUE(switcher->servicesRemovedWhileAwayFromSwitcher().empty());

    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    settle();
    ASSERT_FALSE(switcher->isVisible());
    // Away from the switcher a removal is only remembered; a service that
    // comes back in the meantime is not taken out.
    services->registerService(clock);
    services->unregisterService(timer);
    services->unregisterService(clock);
    services->registerService(clock);
    // Both removals are on record, timer and clock, even though the clock is registered again by
    // now. Coming back does not strike out the note; it is the next presentation that finds the
    // clock registered and leaves its card in place. After that the record is empty.
    EXPECT_EQ(switcher->servicesRemovedWhileAwayFromSwitcher().size(), 2u);

    present();
    EXPECT_TRUE(switcher->servicesRemovedWhileAwayFromSwitcher().empty());
    EXPECT_EQ(identifiersOf(deck()->displayItems()), (std::vector<std::string>{"home", "com.example.clock", kNotes}))
        << "the clock came back and keeps its card";
}

namespace {

using KSRemoteAlertTesting::Registration;

const std::string kCallService(KSRemoteAlertAdapter::kInCallServiceBundleIdentifier);

// The type matters as much as the identifier: the same bundle identifier could also name an
// application's item, and the two must not be taken for one another.
Item remoteAlertCard(const std::string& identifier) {
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeRemoteAlert, identifier);
}

// The switcher beside a call's screen and another remote alert's service.
class KSMainSwitcherRemoteAlertTests : public KSMainSwitcherViewControllerTests {
protected:
    // The two alert services are installed as applications as well. kNotes and kMaps stay in the
    // list, since the tests launch them beside the alerts.
    std::vector<std::string> installedApplications() const override {
        return {kNotes, kMaps, KSRemoteAlertTesting::kService, kCallService};
    }

    // The base SetUp comes first, because the registrations need a shell that is running. The
    // service member keeps its default names, while callService is renamed before it is installed,
    // as the names are what install works with. The queue is drained at the end so that a test
    // starts with both services in place.
    void SetUp() override {
        KSMainSwitcherViewControllerTests::SetUp();
        service.install();
        callService.serviceName = kCallService;
        callService.className = KSRemoteAlertAdapter::kInCallServiceViewControllerClassName;
        callService.install();
        RunLoop::runUntilIdle();
    }

    // A function with a return value cannot use a fatal assertion, so a failed connection is
    // recorded and a null alert returned; the failure shows up again where the test uses it.
    std::shared_ptr<KSRemoteAlertAdapter> alertOf(const Registration& registration) const {
        auto adapter = KSRemoteAlertTesting::connect(Value(), nullptr, registration.className, registration.serviceName);
        EXPECT_TRUE(adapter);
        return adapter;
    }

    // Null has two meanings here: the item has no card in the deck, or its card shows some other
    // kind of view. The deck itself must be up, for it is used without a check.
    std::shared_ptr<KSAppSwitcherRemoteAlertCellView> cellOf(const Item& item) const {
        const auto container = deck()->itemContainerForDisplayItem(item);
        return container ? std::dynamic_pointer_cast<KSAppSwitcherRemoteAlertCellView>(container->pageView()->view())
                         : nullptr;
    }

    Registration service;
    Registration callService;
};

} // namespace

// The expected order comes from the kind and not just from the time of adding. The timer service
// is registered last, yet stands behind the placeholder and the call, and the recents follow after
// the services.
TEST_F(KSMainSwitcherRemoteAlertTests, RemoteAlertsAndTheirPlaceholdersStandRightAfterTheHomeScreen) {
    launch(kNotes);
    const auto manager = KSShellServices::current().alerts().appSwitcherRemoteAlertManager();
    const auto call = alertOf(callService);
    const auto other = alertOf(service);
    manager->addRemoteAlert(call);
    // A placeholder has an identifier and no alert. It takes a place in the list like an alert,
    // and its card is the same kind of cell with no content view, as checked below.
    manager->addPlaceholderForIdentifier("com.example.later");
    KSShellServices::current().switcher().appSwitcherServiceManager()->registerService(
        KSAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.timer",
                                                                          "TimerViewController"));
    present();
    EXPECT_EQ(identifiersOf(switcher->displayItems()),
              (std::vector<std::string>{"home", "com.example.later", kCallService, "com.example.timer", kNotes}));

    // The call's screen is not on show: its card holds the alert's own view.
    const auto cell = cellOf(remoteAlertCard(kCallService));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->remoteAlert(), call);
    EXPECT_EQ(cell->contentView(), call->view());
    // Showing the alert's own view also makes the deck its parent view controller. A view that was
    // moved without its controller would fail here.
    EXPECT_EQ(call->parentViewController(), deck());
    const auto placeholder = cellOf(remoteAlertCard("com.example.later"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->contentView(), nullptr);
    EXPECT_FALSE(switcher->switcherContentControllerCanDeleteItem(*switcher->contentViewController(),
                                                                  remoteAlertCard(kCallService)));

    // Alerts that come and go while the deck shows: a plain one only joins
    // the list, and one that goes takes its card with it.
    manager->addRemoteAlert(other);
    // This reads the switcher's list, where the added alert stands at index 2. The deck's list,
    // read after the call is removed, does not contain it, so for such an alert the two lists
    // differ while the deck is up.
    EXPECT_EQ(switcher->displayItems()[2]->displayIdentifier(), KSRemoteAlertTesting::kService);
    manager->removeRemoteAlert(call);
    RunLoop::advance(1);
    EXPECT_EQ(identifiersOf(deck()->displayItems()),
              (std::vector<std::string>{"home", "com.example.later", "com.example.timer", kNotes}));
    EXPECT_TRUE(application(kNotes)->isRunning()) << "no process ends for an alert's card";
    EXPECT_TRUE(switcher->isVisible());
}

// The call is put on the screen over Notes before the switcher opens. Both the initial item and
// the way back must then name the call's card, although Notes is still the application underneath.
TEST_F(KSMainSwitcherRemoteAlertTests, TheSwitcherOpensOnTheCallsScreenAndGoesBackIntoIt) {
    launch(kNotes);
    const auto call = alertOf(callService);
    KSShellServices::current().alerts().appSwitcherRemoteAlertManager()->addRemoteAlert(call);
    ASSERT_TRUE(KSWorkspaceActivateAlert(call));
    settle();
    ASSERT_EQ(KSWorkspaceActiveAlert(), call);

    present();
    EXPECT_TRUE(ObjectsEqual(switcher->initialDisplayItem(), remoteAlertCard(kCallService)))
        << "the alert on top is where the switcher came from, whatever the application";
    EXPECT_TRUE(ObjectsEqual(switcher->returnToDisplayItem(), remoteAlertCard(kCallService)));

    // A fresh request is filled in the way a dismissal would fill it, and is not run. The test can
    // then read the alert and the layout the switcher asks for, without taking the deck down.
    const auto request = workspace->createRequestWithOptions(0);
    switcher->_configureRequestForDismissalWithEventLabel(request, "test");
    ASSERT_NE(request->alertContext(), nullptr) << "an alert return";
    ASSERT_NE(request->alertContext()->alertToActivate(), nullptr);
    EXPECT_EQ(request->alertContext()->alertToActivate()->alert(), call);
    EXPECT_TRUE(request->alertContext()->transitionIsAlertActivation());
    const auto primary = request->applicationContext()->entityForLayoutRole(KSLayoutRole::Primary);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->isHomeScreenEntity()) << "the home screen lies under the alert";
}

// Here the call is on the screen when the switcher opens, so its view must stay in the alert
// window while the card shows a hosted copy of it. The test follows one coloured square through
// the screen, the card and back to the screen.
TEST_F(KSMainSwitcherRemoteAlertTests, TheCardOfTheCallOnScreenShowsItLiveAndGivesItBackOnTheWayOut) {
    launch(kNotes);
    const auto call = alertOf(callService);
    KSShellServices::current().alerts().appSwitcherRemoteAlertManager()->addRemoteAlert(call);
    ASSERT_TRUE(KSWorkspaceActivateAlert(call));
    settle();
    const auto alertWindow = call->alertManager() ? call->alertManager()->alertWindow() : nullptr;
    ASSERT_NE(alertWindow, nullptr);
    // A red square on the call's screen tells its picture apart from the card's wallpaper.
    const Point inside{120, 220};
    const auto marker = std::make_shared<TKView>(Rect{{100, 200}, {40, 40}});
    marker->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    call->view()->addSubview(marker);
    const TKPixel red{255, 0, 0, 255};
    // Draws the whole screen at scale 1, so a position in points is also the index of a pixel. The
    // point (120, 220) is the middle of the square, which starts at (100, 200) and is 40 on each
    // side. Being a lambda, it draws afresh each time it is called.
    const auto screenPixel = [&] {
        return TKRenderer::surfaceWithScreenScale(nullptr, 1)->pixelBuffer().pixelAt(int(inside.x), int(inside.y));
    };
    ASSERT_EQ(screenPixel(), red) << "the call shows on the screen";

    present();
    const auto cell = cellOf(remoteAlertCard(kCallService));
    ASSERT_NE(cell, nullptr);
    const auto hostView = std::dynamic_pointer_cast<WKSceneHostView>(cell->contentView());
    ASSERT_NE(hostView, nullptr) << "a call on screen is hosted, not taken out of its window";
    EXPECT_EQ(call->view()->window(), alertWindow);
    EXPECT_TRUE(hostView->isHosting());
    // The host view is drawn from its own layer, in its own coordinates, so the same point hits
    // the square although the card is scaled down on the screen.
    const auto inCard = TKRenderer::surfaceWithLayerScale(hostView->layer(), 1);
    EXPECT_EQ(inCard->pixelBuffer().pixelAt(int(inside.x), int(inside.y)), red) << "the card shows the call";
    // The alert window still holds the view, so it is made transparent instead of being emptied.
    // Left opaque, the call would be seen twice: in its card and over the switcher.
    EXPECT_EQ(alertWindow->alpha(), 0) << "the call's screen moved into the card, off the switcher";

    // The picture follows the call while the switcher shows.
    marker->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0, 0, 1, 1));
    RunLoop::runUntilIdle();
    // The hosted copy is drawn again after the run loop has turned. A blue pixel shows that it
    // follows the view's changes, whereas a still picture taken at presentation would remain red.
    EXPECT_EQ(TKRenderer::surfaceWithLayerScale(hostView->layer(), 1)->pixelBuffer().pixelAt(int(inside.x),
                                                                                             int(inside.y)),
              (TKPixel{0, 0, 255, 255}));
    // Back to red, because the last check compares the screen with red once more.
    marker->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));

    // Going back into the call gives its screen back.
    ASSERT_TRUE(switcher->dismissSwitcherNoninteractively());
    // After the transition the hosting has ended, the alert is still active and its window has its
    // alpha back. The pixel is read as well, since the right alpha alone would not show that the
    // call is drawn.
    settle();
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_FALSE(hostView->isHosting());
    EXPECT_EQ(KSWorkspaceActiveAlert(), call);
    EXPECT_EQ(alertWindow->alpha(), 1);
    EXPECT_EQ(screenPixel(), red) << "the call is back on the screen";
}

// The cell takes over the alert's wallpaper for as long as it hosts the alert. Both rounds go
// through the same steps and differ in whether the alert is shown in the workspace, which decides
// what the alert gets back when hosting ends.
TEST_F(KSMainSwitcherRemoteAlertTests, AHostedCardPutsTheAlertsWallpaperAwayAndGivesItBackOnlyToAShownAlert) {
    launch(kNotes);
    // The live copy comes from a scene's host manager; the notes' scene stands in.
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(
        KSAppView::sceneIdentifierForApplicationOnDisplay(*application(kNotes), switcher->display()));
    ASSERT_NE(scene, nullptr);
    struct Case {
        const char* name;
        bool shown;
    };
    for (const Case test : {Case{"the alert is gone", false}, Case{"the alert still shows", true}}) {
        SCOPED_TRACE(test.name);
        const auto alert = alertOf(service);
        if (test.shown) {
            ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
            settle();
        }
        // A custom style and an active tunnel are set before the cell is made, so that there is
        // something to take over. The value 3 is looked for in the cell during hosting and in the
        // alert afterwards.
        alert->setBackgroundStyleWithAnimationFactory(3, nullptr);
        alert->setWallpaperTunnelActive(true);
        const auto cell = KSAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(
            TKScreen::mainScreen()->bounds(), alert, remoteAlertCard(KSRemoteAlertTesting::kService));
        cell->hostAlertWithManager(scene->hostManager());
        // Handing the manager to the cell is not enough to begin hosting. The content view appears
        // when the cell enters a window, a few lines below, and goes away when the cell leaves it.
        EXPECT_EQ(cell->contentView(), nullptr) << "not on screen yet";

        const auto window = std::make_shared<TKWindow>(TKScreen::mainScreen()->bounds());
        window->addSubview(cell);
        const auto hostView = std::dynamic_pointer_cast<WKSceneHostView>(cell->contentView());
        ASSERT_NE(hostView, nullptr);
        EXPECT_EQ(hostView->requester(), KSAppSwitcherRemoteAlertCellView::kHostRequester);
        EXPECT_TRUE(hostView->isHosting());
        EXPECT_TRUE(cell->remoteAlertHasCustomWallpaperStyle());
        EXPECT_EQ(cell->remoteAlertWallpaperStyle(), 3);
        EXPECT_TRUE(cell->remoteAlertRemoteTunnelingWasActive());
        EXPECT_FALSE(alert->wantsCustomBackgroundStyle()) << "the card draws the wallpaper";
        EXPECT_FALSE(alert->isWallpaperTunnelActive());

        // Taking the cell out of the window is what ends the hosting. hostView is still held here,
        // so its state can be read after the cell has let go of it.
        cell->removeFromSuperview();
        EXPECT_EQ(cell->contentView(), nullptr);
        EXPECT_FALSE(hostView->isHosting());
        // The alert that is shown gets its style and tunnel back, for it has to draw its own
        // wallpaper again. The other one stays without both, although the cell had noted them.
        EXPECT_EQ(alert->wantsCustomBackgroundStyle(), test.shown);
        EXPECT_EQ(alert->isWallpaperTunnelActive(), test.shown);
        if (test.shown) {
            EXPECT_EQ(alert->customBackgroundStyle(), 3);
            // Puts the active alert away and waits for that to finish, so that it does not outlast
            // the test's use of it.
            KSWorkspaceDeactivateAlert(alert);
            settle();
        }
    }
}

namespace {

// The fixture for the deck's movement, with four applications so that there are cards both in
// front of and behind the one under test. Its SetUp leaves the deck already presented, so the
// tests start from a deck at rest.
class KSDeckSwitcherMotionTests : public KSMainSwitcherViewControllerTests {
protected:
    std::vector<std::string> installedApplications() const override { return {kNotes, kMaps, kMail, kClock}; }

    // Launched from the oldest to the newest, which gives the items home, Notes, Maps, Mail and
    // Clock. The scroll range is read after presenting, as the deck has no scroll view before
    // that.
    void SetUp() override {
        KSMainSwitcherViewControllerTests::SetUp();
        for (const char* identifier : {kClock, kMail, kMaps, kNotes})
            launch(identifier);
        present();
        scroll = deck()->scrollView();
        range = scroll->contentSize().width - scroll->bounds().width();
    }

    // Offset and progress run in opposite directions: progress 1 is offset 0 and progress 0 is the
    // far end. With a range of 1000, progress 0.7 is offset 300, and progressForOffset turns 300
    // back into 0.7. The way back divides by the range, which must not be 0.
    double offsetForProgress(double progress) const { return range * (1 - progress); }
    double progressForOffset(double offset) const { return 1 - offset / range; }
    // The left edge of the item's card on screen.
    double screenXOfCard(const Item& item) const {
        // An item without a card gives -1, which the callers do not tell apart from a real edge at
        // -1. They make sure of the card first, or would see the result miss the expected
        // position.
        const auto card = deck()->itemContainerForDisplayItem(item);
        return card ? card->convertRectToView(card->bounds(), deck()->view()).minX() : -1;
    }

    static constexpr const char* kMail = "com.example.mail";
    static constexpr const char* kClock = "com.example.clock";
    std::shared_ptr<KSAppSwitcherScrollView> scroll;
    double range = 0;
};

} // namespace

// Calls the deck's end-of-drag method directly with made-up targets and reads where it moves them.
// No finger and no running animation are involved, so the rule for resting positions is tested by
// itself.
TEST_F(KSDeckSwitcherMotionTests, AReleaseSnapsToARestingPositionInTheDirectionOfTheFling) {
    ASSERT_GT(range, 0);
    // The deck changes the target through the pointer, and the lambda gives it back as a progress.
    // Velocity is measured along the offset, so a positive one means a falling progress. With a
    // range of 1000, progress 1.2 is an offset of -200 and -0.1 is 1100, both outside the content.
    const auto snapped = [this](double progress, double velocity) {
        Point target{offsetForProgress(progress), 0};
        deck()->scrollViewWillEndDraggingWithVelocityTargetContentOffset(scroll, Point{velocity, 0}, &target);
        return progressForOffset(target.x);
    };
    // Past either end nothing is snapped: the bounce brings the deck back.
    EXPECT_NEAR(snapped(1.2, 0), 1.2, 1e-9);
    EXPECT_NEAR(snapped(-0.1, 0), -0.1, 1e-9);
    // Somewhere between two resting positions: a slow release takes the nearer one, a fling
    // towards the older cards (the offset falling) the next one that way, a fling back the one before.
    const double slow = snapped(0.5, 0);
    const double older = snapped(0.5, -1);
    const double newer = snapped(0.5, 1);
    // The two flings are bounded by the starting point at 0.5 and must differ, so they are two
    // resting positions around it. The slow release must land on one of them. No position is
    // written as a number, so the test does not depend on the spacing of the cards.
    EXPECT_LE(newer, 0.5);
    EXPECT_GE(older, 0.5);
    EXPECT_TRUE(slow == older || slow == newer);
    EXPECT_LT(newer, older);
    // The snapped positions are resting positions: snapping one again leaves it.
    EXPECT_NEAR(snapped(older, 0), older, 1e-9);
}

// The first call starts an animated scroll whose completion has to wait. The second asks for the
// offset the deck already has, so there is nothing to animate; its own completion runs first and
// the waiting one after it, both within the call.
TEST_F(KSDeckSwitcherMotionTests, SettingTheCurrentOffsetRunsTheGivenAndTheQueuedCompletionsAtOnce) {
    std::vector<std::string> ran;
    KSDeckSwitcherViewControllerTestApi::setContentOffsetAnimatedCompletion(
        *deck(), Point{offsetForProgress(0.7), 0}, true,
        [&ran](bool finished) { ran.push_back(finished ? "queued" : "no"); });
    EXPECT_TRUE(deck()->isScrolling());
    EXPECT_TRUE(ran.empty());
    KSDeckSwitcherViewControllerTestApi::setContentOffsetAnimatedCompletion(
        *deck(), scroll->contentOffset(), true,
        [&ran](bool finished) { ran.push_back(finished ? "now" : "no"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "queued"}));
    // After the animation's time has passed the list still has two entries, so the first
    // completion was used up and did not run a second time.
    settle();
    EXPECT_FALSE(deck()->isScrolling());
    EXPECT_EQ(ran.size(), 2u);
}

// Feeds a drag to the deck step by step and follows one point on the grabbed card. The deck
// answers with the offset it wants, the test applies that offset and lays out again, and the next
// step starts from there.
TEST_F(KSDeckSwitcherMotionTests, ADragKeepsTheGrabbedCardUnderTheFinger) {
    KSDeckSwitcherViewControllerTestApi::setContentOffsetAnimatedCompletion(
        *deck(), Point{offsetForProgress(0.3), 0}, false, nullptr);
    deck()->view()->layoutIfNeeded();
    const Point start = scroll->contentOffset();
    const auto items = deck()->displayItems();
    // The finger goes down on the left part of the screen, over a card behind the front ones.
    const Point finger{60, 300};
    // Touches are given in the scroll view's content, so the offset is added to the position on
    // the screen. At an offset of 500, a finger at 60 is at 560 in the content.
    const Point location{start.x + finger.x, finger.y};
    const long grabbed =
        KSDeckSwitcherViewControllerTestApi::topIndexForLocationInScrollView(*deck(), location);
    ASSERT_GE(grabbed, 0);
    const Item item = items[static_cast<std::size_t>(grabbed)];
    const auto card = deck()->itemContainerForDisplayItem(item);
    ASSERT_NE(card, nullptr);
    // Where the finger lies within the card, in the card's own unscaled points. With the finger at
    // 60, the card's edge at 30 and a scale of 0.75, this is 30 / 0.75 = 40. Dividing by the scale
    // matters, since a card may change its scale as it moves.
    const double grabPoint = (finger.x - screenXOfCard(item)) / card->transform().a;

    // The drag's first step grabs the card under the finger.
    deck()->appSwitcherScrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInView(*scroll, start, Point{},
                                                                                          start, location);
    EXPECT_EQ(deck()->grabbedDraggingIndex(), static_cast<std::size_t>(grabbed));
    // The finger moves 40 points right, a frame at a time; a plain scroll view would move the
    // content as much.
    Point adjusted = start;
    // Ten steps of 4 points make the 40 points of the drag. The proposed offset counts from the
    // start of the drag, while the finger's location uses the current offset, because the previous
    // step has already moved the content under it.
    for (int step = 1; step <= 10; ++step) {
        const Point translation{4.0 * step, 0};
        adjusted = deck()->appSwitcherScrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInView(
            *scroll, Point{start.x - translation.x, start.y}, translation, start,
            Point{scroll->contentOffset().x + finger.x + translation.x, finger.y});
        scroll->setContentOffset(adjusted);
        deck()->view()->layoutIfNeeded();
    }
    EXPECT_EQ(deck()->grabbedDraggingIndex(), static_cast<std::size_t>(grabbed));
    // Guards the meaning of the test: if the deck had merely taken the proposed offset, it would
    // have scrolled like a plain view and the adjustment would not have been exercised.
    EXPECT_NE(adjusted.x, start.x - 40) << "the cards move at other speeds than the finger";
    const double grabPointAfter = (finger.x + 40 - screenXOfCard(item)) / card->transform().a;
    // One point of slack, measured in the card's own size, allows for the small errors that build
    // up over ten steps.
    EXPECT_NEAR(grabPointAfter, grabPoint, 1.0) << "the same point of the card stays under the finger";

    // The grabbed index must be cleared at the end of the drag, or the next drag would begin with
    // the old card still held.
    deck()->scrollViewDidEndDraggingWillDecelerate(scroll, false);
    EXPECT_FALSE(deck()->grabbedDraggingIndex());
}

// A finger that comes down on the gliding deck (to tap a card) leaves it
// gliding; the deck never shows a scroll indicator.
TEST_F(KSDeckSwitcherMotionTests, AFingerOnTheGlidingDeckLeavesItGlidingAndNoIndicatorShows) {
    // The deck starts in the middle of its range, so that the swipe has room to glide and does not
    // run into an end.
    KSDeckSwitcherViewControllerTestApi::setContentOffsetAnimatedCompletion(
        *deck(), Point{offsetForProgress(0.5), 0}, false, nullptr);
    auto& injector = *TKEventInjector::sharedInstance();
    ASSERT_TRUE(injector.swipe({100, 300}, {300, 300}, 0.2, 10));
    // The swipe is played over virtual time, so the loop waits up to 0.4 seconds for the glide to
    // begin. The indicator is checked at each step, for it could appear during the drag and be
    // gone later.
    for (int steps = 0; steps < 40 && !scroll->isDecelerating(); ++steps) {
        RunLoop::advance(0.01);
        EXPECT_EQ(scroll->_horizontalScrollIndicator(), nullptr);
    }
    ASSERT_TRUE(scroll->isDecelerating());
    ASSERT_TRUE(injector.touchDown({200, 300}));
    const double touched = scroll->contentOffset().x;
    RunLoop::advance(0.02);
    // Both are true together: the scroll view follows the new finger and still decelerates. The
    // offset compared below shows that the content did move during those 0.02 seconds.
    EXPECT_TRUE(scroll->isTracking());
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_NE(scroll->contentOffset().x, touched);
    EXPECT_EQ(scroll->_horizontalScrollIndicator(), nullptr);
    EXPECT_EQ(scroll->_verticalScrollIndicator(), nullptr);
    // The finger is lifted before settling, so that no touch is still down when the test ends.
    injector.touchUp(0);
    settle();
}

// The flicked card is the third item and the card in front of it the second. Cards further to the
// front lie further to the right, so falling back shows as a smaller x, between the place of the
// flicked card and the card's own.
TEST_F(KSDeckSwitcherMotionTests, FlickingACardUpHalfWayMovesTheCardsInFrontOfItHalfAPlaceBack) {
    const auto items = deck()->displayItems();
    ASSERT_GE(items.size(), 3u);
    const Item flicked = items[2];
    const Item inFront = items[1];
    const auto card = deck()->itemContainerForDisplayItem(flicked);
    ASSERT_NE(card, nullptr);
    const double before = screenXOfCard(inFront);
    const double behind = screenXOfCard(flicked);
    // Half the way is reported straight to the deck, as the card's scroll view would report it,
    // and a layout is forced so that the new places can be read at once.
    deck()->scrollViewKillingProgressUpdatedOfContainer(0.5, *card);
    deck()->view()->layoutIfNeeded();
    EXPECT_EQ(deck()->_insertionRemovalStatusForDisplayItem(flicked).style,
              KSDeckSwitcherInsertionRemovalStatus::Style::Kill);
    const double during = screenXOfCard(inFront);
    EXPECT_LT(during, before) << "the card in front falls back towards the flicked card's place";
    EXPECT_GT(during, behind);
    // Back at rest, the status ends and the card in front is back.
    deck()->scrollViewKillingProgressUpdatedOfContainer(0, *card);
    deck()->view()->layoutIfNeeded();
    // Progress 0 has to remove the status and not just leave it at 0; otherwise the card would go
    // on counting as being in transition.
    EXPECT_FALSE(KSDeckSwitcherViewControllerTestApi::isItemTransitioning(*deck(), flicked));
    EXPECT_NEAR(screenXOfCard(inFront), before, 1e-6);
}

// Two insertions at neighbouring places behave differently. At the first visible index the new
// card is just there, while one index further it lies between visible cards and slides in.
TEST_F(KSDeckSwitcherMotionTests, InsertionsInsideTheVisibleCardsSlideInAndTheOthersDoNot) {
    const KSDeckSwitcherItemRange visible = deck()->_visibleIndexRange();
    ASSERT_GE(visible.length, 2u);
    const Item first = app("com.example.first");
    deck()->insertDisplayItem(first, visible.location, nullptr);
    EXPECT_FALSE(KSDeckSwitcherViewControllerTestApi::isItemTransitioning(*deck(), first))
        << "at the first visible card: not animated";

    const Item inside = app("com.example.inside");
    std::vector<std::string> done;
    // The range is read again because the first insertion has changed the list. The completion
    // gets the inserted item, and the test notes its identifier, so that a completion for another
    // item, or an unfinished one, would show.
    deck()->insertDisplayItem(inside, deck()->_visibleIndexRange().location + 1,
                              [&done](bool finished, const Item& inserted, const Item&) {
                                  done.push_back(finished && inserted ? inserted->displayIdentifier() : "?");
                              });
    EXPECT_TRUE(KSDeckSwitcherViewControllerTestApi::isItemTransitioning(*deck(), inside));
    // The status begins at 1, which is the card still fully out of its place. During the slide the
    // topmost cards also have a minimum scale, and both are gone once the animation has ended.
    EXPECT_EQ(deck()->_insertionRemovalStatusForDisplayItem(inside).progress, 1);
    EXPECT_GT(deck()->topmostItemMinimumScale(), 0);
    settle();
    EXPECT_EQ(done, std::vector<std::string>{"com.example.inside"});
    EXPECT_FALSE(KSDeckSwitcherViewControllerTestApi::isItemTransitioning(*deck(), inside));
    EXPECT_EQ(deck()->topmostItemMinimumScale(), 0);
}

// Taking away the top visible card changes the length of the content. Unless the offset is
// corrected with it, the next card would jump, so its left edge is compared before and after, to
// within a point.
TEST_F(KSDeckSwitcherMotionTests, RemovingTheTopVisibleCardKeepsTheCardAfterItStill) {
    deck()->view()->layoutIfNeeded();
    const KSDeckSwitcherItemRange visible = deck()->_visibleIndexRange();
    ASSERT_GE(visible.length, 2u);
    const auto items = deck()->displayItems();
    const Item top = items[visible.location];
    const Item after = items[visible.location + 1];
    const double before = screenXOfCard(after);
    bool finished = false;
    // The flag becomes true when the completion reports both success and a removed item. A
    // completion with a null item would leave it false.
    deck()->removeDisplayItem(top, KSAppSwitcherRemovalReason::Gone,
                              [&finished](bool done, const Item&, const Item& removed) { finished = done && removed; });
    EXPECT_TRUE(KSDeckSwitcherViewControllerTestApi::isItemTransitioning(*deck(), top));
    settle();
    deck()->view()->layoutIfNeeded();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(deck()->itemContainerForDisplayItem(top));
    EXPECT_NEAR(screenXOfCard(after), before, 1.0);
    // An item that is not in the deck still completes.
    finished = false;
    deck()->removeDisplayItem(top, KSAppSwitcherRemovalReason::Gone,
                              [&finished](bool done, const Item&, const Item& removed) { finished = done && removed; });
    // There is no settle in between: for an item that is no longer in the deck the completion runs
    // inside the call, so a caller that waits for it is not left hanging.
    EXPECT_TRUE(finished);
}

TEST_F(KSMainSwitcherViewControllerTests, TheHomeScreensCardShowsTheHomeScreenOverItsWallpaper) {
    launch(kNotes);
    present();
    const auto card = deck()->itemContainerForDisplayItem(KSDisplayItem::homeScreenDisplayItem());
    ASSERT_NE(card, nullptr);
    // The cast tells the home screen's own content from some other page view. Without it, a card
    // that showed nothing but wallpaper would pass for the home screen.
    const auto content =
        std::dynamic_pointer_cast<KSSwitcherMetahostingHomePageContentView>(card->pageView()->view());
    ASSERT_NE(content, nullptr) << "the card is the home screen's, not an empty wallpaper page";
    // A copy of the wallpaper behind the hosted icons, in the deck's style once presented.
    ASSERT_NE(content->wallpaperEffectView(), nullptr);
    EXPECT_EQ(content->wallpaperEffectView()->transitionState().endStyle,
              KSShellServices::current()
                  .settings().prototypeController()
                  ->rootSettings()
                  ->appSwitcherSettings()
                  ->deckSwitcherForegroundWallpaperStyle());
    // rfind with position 0 looks for the prefix at the very beginning of the string, so a result
    // of 0 means that the text starts with it. What follows the prefix is left open.
    EXPECT_EQ(content->iconsHostRequester().rfind("AppSwitcherHomePageCell-", 0), 0u);
}

namespace {

// The switcher with Reduce Motion on. Its content is then the flat deck, and flatDeck gives null
// if another kind came up.
class KSReduceMotionDeckTests : public KSMainSwitcherViewControllerTests {
protected:
    std::vector<std::string> installedApplications() const override { return {kNotes, kMaps, kMail}; }

    void SetUp() override {
        KSMainSwitcherViewControllerTests::SetUp();
        // Turned on before the first presentation, since the kind of deck is chosen when the
        // switcher makes its content.
        TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
        for (const char* identifier : {kMail, kMaps, kNotes})
            launch(identifier);
    }
    // The setting lives in a shared object and would otherwise still be on for the tests that come
    // after.
    void TearDown() override { TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false); }

    std::shared_ptr<KSReduceMotionDeckSwitcherViewController> flatDeck() const {
        return std::dynamic_pointer_cast<KSReduceMotionDeckSwitcherViewController>(switcher->contentViewController());
    }
    // Scrolls the deck to card `index` and on by `fraction` of a step towards the next one.
    void scrollToCard(double index, double fraction = 0) {
        const auto scroll = flatDeck()->scrollView();
        const double range = scroll->contentSize().width - scroll->bounds().width();
        // With four items there are three steps between them, so card 1 is at progress 1/3, and
        // card 1 with a fraction of 0.5 is at 1.5 / 3 = 0.5. At least two items are needed, as the
        // count less one is the divisor. As in the ordinary deck, the offset falls as the progress
        // rises.
        const double progress = (index + fraction) / static_cast<double>(flatDeck()->displayItems().size() - 1);
        scroll->setContentOffset(Point{range * (1 - progress), 0});
        flatDeck()->view()->setNeedsLayout();
        flatDeck()->view()->layoutIfNeeded();
    }
    // The -1 for a missing row keeps it apart from a row that is there and invisible, so a check
    // for 0 fails when the row does not exist.
    double titleAlpha(const char* bundleIdentifier) const {
        const auto row = flatDeck()->iconTitleContainerForDisplayItem(app(bundleIdentifier));
        return row ? row->alpha() : -1;
    }

    static constexpr const char* kMail = "com.example.mail";
};

} // namespace

// First stops during the crossfade, then looks at the finished deck. The crossfade is found as the
// view that the deck's view has been put into, so it can be seen for the length of the animation
// alone.
TEST_F(KSReduceMotionDeckTests, TheSwitcherComesUpAsOneCrossfadeIntoAFlatRowOfCards) {
    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    RunLoop::runUntilIdle();
    std::shared_ptr<KSZoomableCrossfadeView> crossfade;
    for (int steps = 0; steps < 50 && !crossfade; ++steps) {
        RunLoop::advance(0.01);
        // isViewLoaded is asked first, so that looking for the crossfade does not itself make the
        // deck load its view too early.
        if (const auto deck = flatDeck(); deck && deck->isViewLoaded())
            crossfade = std::dynamic_pointer_cast<KSZoomableCrossfadeView>(deck->view()->superview());
    }
    ASSERT_NE(crossfade, nullptr) << "the deck fades in under a picture of the screen";
    EXPECT_EQ(crossfade->endView(), flatDeck()->view());
    EXPECT_FALSE(crossfade->isTranslucent());
    const auto home = crossfade->superview();
    // Nothing zooms: the cards already lie where the presentation ends.
    EXPECT_EQ(flatDeck()->transitionParameters(), (KSSwitcherTransitionParameters{1, 1, 0, 0}));

    settle();
    ASSERT_TRUE(switcher->isVisible());
    const auto deck = flatDeck();
    // The superview of the crossfade was noted while it ran. The deck's view must end up there
    // directly, with the crossfade taken out from between them.
    EXPECT_EQ(deck->view()->superview(), home) << "the crossfade gave the deck back";
    EXPECT_EQ(crossfade->superview(), nullptr);
    // The deck pages one card at a time, and one shadow lies behind the cards.
    const auto scroll = deck->scrollView();
    const double w = deck->view()->bounds().width();
    EXPECT_TRUE(scroll->isPagingEnabled());
    // The distance from card to card is 0.675 of the width, less than a page, so the spacing is
    // negative. For a width of 375 that is 253.125 - 375 = -121.875, and the cards overlap.
    EXPECT_NEAR(scroll->interpageSpacing().width, 0.675 * w - w, 1e-9);
    // One full width and three steps for the four items: 375 + 3 * 253.125 = 1134.375 points.
    EXPECT_NEAR(scroll->contentSize().width, w + 3 * 0.675 * w, 1e-9);
    EXPECT_EQ(scroll->subviews().front(), deck->outerShadowView());
    EXPECT_FALSE(deck->outerShadowView()->frame().isEmpty());
    // The cards carry no titles; the row above them does, for applications only.
    const auto notes = deck->itemContainerForDisplayItem(app(kNotes));
    ASSERT_NE(notes, nullptr);
    // The card hides its own title and icon because the separate row above shows them; with both
    // visible the name would appear twice.
    EXPECT_EQ(notes->titleAndIconOpacity(), 0);
    EXPECT_TRUE(notes->shouldClipShadow());
    EXPECT_EQ(deck->iconTitleContainerForDisplayItem(deck->displayItems().front()), nullptr);
    ASSERT_NE(deck->iconTitleContainerForDisplayItem(app(kNotes)), nullptr);
    EXPECT_EQ(deck->iconTitleContainerForDisplayItem(app(kNotes))->superview(), deck->view());
}

TEST_F(KSReduceMotionDeckTests, OnlyTheCentredCardsTitleShowsAndTitlesCrossfadeBetweenCards) {
    // The wrapper ends the test if presenting fails. Without it a fatal assertion in present would
    // return from present alone, and scrollToCard would go on to use a deck that is null.
    ASSERT_NO_FATAL_FAILURE(present());
    // The home screen is in the middle: no title shows.
    scrollToCard(0);
    EXPECT_NEAR(titleAlpha(kNotes), 0, 1e-9);
    scrollToCard(1);
    EXPECT_NEAR(titleAlpha(kNotes), 1, 1e-9);
    EXPECT_NEAR(titleAlpha(kMaps), 0, 1e-9);
    // Halfway between Notes and Maps both rows are at 0.5. As one goes down the other comes up by
    // the same amount, and at a whole index one title is left.
    scrollToCard(1, 0.5);
    EXPECT_NEAR(titleAlpha(kNotes), 0.5, 1e-6);
    EXPECT_NEAR(titleAlpha(kMaps), 0.5, 1e-6);
    scrollToCard(2);
    EXPECT_NEAR(titleAlpha(kNotes), 0, 1e-9);
    EXPECT_NEAR(titleAlpha(kMaps), 1, 1e-9);
    // All rows share one frame above the centred card slot.
    const auto notes = flatDeck()->iconTitleContainerForDisplayItem(app(kNotes));
    const auto maps = flatDeck()->iconTitleContainerForDisplayItem(app(kMaps));
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(notes->frame(), maps->frame());
    const double w = flatDeck()->view()->bounds().width();
    // The row begins at an eighth of the width and covers three quarters of it, which leaves an
    // equal margin on both sides. For 375 points that is 46.875 and 281.25.
    EXPECT_NEAR(notes->frame().minX(), 0.125 * w, 0.5);
    EXPECT_NEAR(notes->frame().width(), 0.75 * w, 0.5);
}

// Notes is in the centre and the chosen card is its neighbour, so an ordinary deck would have a
// reason to scroll. Here the offset must be exactly what it was before the tap.
TEST_F(KSReduceMotionDeckTests, ChoosingACardLeavesByACrossfadeWithoutScrolling) {
    ASSERT_NO_FATAL_FAILURE(present());
    scrollToCard(1);
    const auto deck = flatDeck();
    const double offset = deck->scrollView()->contentOffset().x;
    // The card piled up on the leading side of the centred one.
    const auto card = deck->itemContainerForDisplayItem(app(kMaps));
    ASSERT_NE(card, nullptr);
    // A card that is fully covered has no container at all, so looking one up by item may give
    // null even though the item is in the list.
    EXPECT_EQ(deck->itemContainerForDisplayItem(app(kMail)), nullptr) << "hidden under it in the pile";
    KSDeckSwitcherItemContainerTestApi::handlePageViewTap(*card);
    RunLoop::runUntilIdle();
    std::shared_ptr<KSZoomableCrossfadeView> crossfade;
    for (int steps = 0; steps < 50 && !crossfade; ++steps) {
        RunLoop::advance(0.01);
        crossfade = std::dynamic_pointer_cast<KSZoomableCrossfadeView>(deck->view()->superview());
    }
    ASSERT_NE(crossfade, nullptr);
    EXPECT_EQ(deck->scrollView()->contentOffset().x, offset);
    // Presented, the same four values are 1, 1, 0, 0. On the way out they are 0 as soon as the
    // crossfade is found, so they have jumped to their end and do not run along with the
    // animation.
    EXPECT_EQ(deck->transitionParameters(), (KSSwitcherTransitionParameters{0, 0, 0, 0}));
    settle();
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), kMaps);
}

namespace {

// The switcher as a plain table (switcher style 1), driven by taps and swipes on the screen.
class KSMinimumViableSwitcherTests : public KSMainSwitcherViewControllerTests {
protected:
    // The style is read from the shell's settings, which exist once the base SetUp has run. It is
    // set before the first presentation, so the first content made is already the table.
    void SetUp() override {
        KSMainSwitcherViewControllerTests::SetUp();
        settings()->switcherStyle = 1;
    }
    // Style 0 is put back so that the table does not stay chosen in the settings.
    void TearDown() override { settings()->switcherStyle = 0; }

    static std::shared_ptr<KSAppSwitcherSettings> settings() {
        return KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
    }
    std::shared_ptr<KSMinimumViableSwitcherTableViewController> table() const {
        return std::dynamic_pointer_cast<KSMinimumViableSwitcherTableViewController>(
            switcher->contentViewController());
    }
    // The texts of the rows of a section, top to bottom.
    std::vector<std::string> rowTexts(long section) const {
        std::vector<std::string> texts;
        const auto view = table()->tableView();
        // A row outside the visible part may have no cell. It is written as "(no cell)" and so
        // shows up in a failed comparison instead of being dereferenced as null.
        for (long row = 0; row < view->numberOfRowsInSection(section); ++row) {
            const auto cell = view->cellForRowAtIndexPath({section, row});
            texts.push_back(cell ? cell->textLabel()->text() : "(no cell)");
        }
        return texts;
    }
    // A point of the row on the screen, this far along it, in its lower half (clear of the status bar).
    Point pointOfRow(const TKIndexPath& path, double fraction = 0.5) const {
        const auto view = table()->tableView();
        // The row's rectangle is in the table's own coordinates, and converting to a null view
        // gives the position that the injector works with. The height is taken at three quarters
        // of the row; the fraction moves the point along it, so 0.8 of a row 375 wide is 300.
        const Rect rect = view->rectForRowAtIndexPath(path);
        return view->convertPointToView({rect.minX() + rect.width() * fraction, rect.minY() + 0.75 * rect.height()},
                                        nullptr);
    }
    // The index of the item's row among the item rows.
    long rowOf(const Item& item) const {
        // The position in the list is the row number within the section of the items. That section
        // is 0 without a suggestion and 1 with one. An item that is not listed gives -1, which is
        // no valid row.
        const auto& items = table()->displayItems();
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (items[index]->isEqual(*item))
                return static_cast<long>(index);
        }
        return -1;
    }
    static TKEventInjector& injector() { return *TKEventInjector::sharedInstance(); }
};

} // namespace

TEST_F(KSMinimumViableSwitcherTests, TheTableFadesInWithOneRowPerItemAndATapSwitchesToTheApplication) {
    launch(kMaps);
    launch(kNotes);
    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    RunLoop::runUntilIdle();
    // The table does not exist until the transition has got going. The loop stops as soon as it
    // does, so the fade can be seen before it is over.
    for (int steps = 0; steps < 50 && !table(); ++steps)
        RunLoop::advance(0.01);
    ASSERT_NE(table(), nullptr) << "switcher style 1 shows the table";
    // The presentation layer has the value currently on the screen. The view's own alpha may
    // already be the final 1 during the animation, so it would not show the fade.
    EXPECT_LT(table()->view()->layer()->presentationLayer()->opacity(), 1) << "it fades in";
    settle();
    ASSERT_TRUE(switcher->isVisible());
    EXPECT_EQ(table()->view()->alpha(), 1);
    EXPECT_EQ(table()->tableView()->numberOfSections(), 1);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Homescreen - com.orvane.kestrine", "App - com.example.notes",
                                                     "App - com.example.maps"}));
    // The application the switcher came from stays hosted behind the table, hidden.
    const auto hidden = table()->temporaryAppView();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->application(), application(kNotes));
    EXPECT_EQ(hidden->superview(), table()->view());
    // The way back is Notes, so the next item after it in the list is Maps. From there a tap on
    // Maps goes through the touch system, not through a direct call as with the deck's cards.
    EXPECT_TRUE(ObjectsEqual(table()->nextDisplayItem(), app(kMaps))) << "the item after the way back";

    injector().tap(pointOfRow({0, rowOf(app(kMaps))}));
    settle();
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), kMaps);
    // hidden keeps the view alive after the table has gone, which allows its state to be read.
    // Being let go by the table is not enough; the view must have been invalidated too.
    EXPECT_TRUE(hidden->isInvalidated()) << "the hidden view is let go with the table";
}

TEST_F(KSMinimumViableSwitcherTests, SwipingARowOffersKillWhichQuitsTheApplication) {
    launch(kMaps);
    launch(kNotes);
    present();
    // The home screen's row offers no actions, so it cannot be swiped open to a kill button. Its
    // row number is looked up, not assumed.
    const auto view = table()->tableView();
    EXPECT_TRUE(view->editActionsForRowAtIndexPath({0, rowOf(KSDisplayItem::homeScreenDisplayItem())}).empty())
        << "the home screen cannot be killed";
    const long notes = rowOf(app(kNotes));
    // The finger goes from 0.8 to 0.3 of the row, that is to the left by half its width, and the
    // following second lets the row finish opening.
    ASSERT_TRUE(injector().swipe(pointOfRow({0, notes}, 0.8), pointOfRow({0, notes}, 0.3), 0.3, 10));
    RunLoop::advance(1);
    ASSERT_EQ(view->swipedOpenRow(), (TKIndexPath{0, notes}));
    const auto button = view->cellForRowAtIndexPath({0, notes})->_actionButtons().front();
    EXPECT_EQ(button->currentTitle(), "Kill");

    // The middle of the button is converted to a position on the screen and tapped like any other
    // point, so a button that is covered or misplaced would not react.
    injector().tap(button->convertPointToView({button->bounds().midX(), button->bounds().midY()}, nullptr));
    // The list and the way back change at once, with no settle after the tap. The process needs
    // the settle below before it counts as ended. Notes was the way back, so home takes its place.
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Homescreen - com.orvane.kestrine", "App - com.example.maps"}));
    EXPECT_TRUE(switcher->returnToDisplayItem()->isHomeScreenDisplayItem());
    settle();
    EXPECT_FALSE(application(kNotes)->isRunning());
    EXPECT_TRUE(application(kMaps)->isRunning());
}

TEST_F(KSMinimumViableSwitcherTests, ASuggestionHasASectionOfItsOwnWhoseRowOpensIt) {
    // From the home screen: no application to keep hosted.
    launch(kNotes);
    // Notes is launched and then left, so it stays in the recents while the home screen is in
    // front. The check after it makes sure of that start before the switcher opens.
    KSWorkspaceReturnHomeIfApplicationIsForeground(application(kNotes));
    settle();
    ASSERT_EQ(primaryIdentifier(), "home");
    present();
    EXPECT_EQ(table()->temporaryAppView(), nullptr);
    // The suggestion shows from the table's next reload.
    table()->setBestAppSuggestion(std::make_shared<MapsSuggestion>());
    const auto view = table()->tableView();
    view->reloadData();
    ASSERT_EQ(view->numberOfSections(), 2);
    // The suggestion takes section 0 and moves the items to section 1, so the first row of the
    // items is now read from there.
    EXPECT_EQ(rowTexts(0), std::vector<std::string>{"MapsSuggestion - com.example.maps"});
    EXPECT_EQ(rowTexts(1).front(), "Homescreen - com.orvane.kestrine");
    EXPECT_TRUE(view->editActionsForRowAtIndexPath({0, 0}).empty()) << "the suggestion cannot be killed";
    // An equal list keeps the cells.
    const auto cell = view->cellForRowAtIndexPath({1, 0});
    // Passes a copy, so the table compares its list with an equal one that is not the same object.
    // Getting the same cell back shows that nothing was reloaded.
    table()->setDisplayItems(std::vector<Item>(table()->displayItems()));
    EXPECT_EQ(view->cellForRowAtIndexPath({1, 0}), cell);

    injector().tap(pointOfRow({0, 0}));
    settle();
    EXPECT_FALSE(switcher->isVisible());
    EXPECT_EQ(primaryIdentifier(), kMaps);
}

// The setting for the background style makes Maps translucent and leaves Notes opaque; the two
// assertions confirm it. Under a translucent live view the card's picture would shine through, so
// it has to fade out, while under an opaque one it can stay.
TEST_F(KSMainSwitcherViewControllerTests, ATranslucentApplicationsCardFadesOutAsItsLiveViewFadesIn) {
    application(kMaps)->setObjectForStateSetting(Value(std::int64_t{1}), kKSStateSettingBackgroundStyle);
    application(kNotes)->setObjectForStateSetting(Value(std::int64_t{0}), kKSStateSettingBackgroundStyle);
    ASSERT_TRUE(application(kMaps)->isTranslucent());
    ASSERT_FALSE(application(kNotes)->isTranslucent());
    launch(kMaps);
    launch(kNotes);
    // The order of the rounds matters. Notes is in front at first and Maps is chosen; then Maps is
    // in front and Notes is chosen. Each time the chosen application is not the one the switcher
    // came from.
    for (const auto& [chosen, cardAlpha] : {std::pair{kMaps, 0.0}, std::pair{kNotes, 1.0}}) {
        SCOPED_TRACE(chosen);
        present();
        const auto card = deck()->itemContainerForDisplayItem(app(chosen));
        ASSERT_NE(card, nullptr);
        const auto picture = card->pageView()->view();
        ASSERT_NE(picture, nullptr);
        KSDeckSwitcherItemContainerTestApi::handlePageViewTap(*card);
        settle();
        EXPECT_EQ(primaryIdentifier(), chosen);
        // The picture is held from before the tap, so its final alpha can still be read when the
        // deck itself has gone.
        EXPECT_EQ(picture->alpha(), cardAlpha);
    }
}

namespace {

// A suggestion of the tests' own making.
class HandedOverSuggestion final : public KSBestAppSuggestion {
public:
    // The four values decide the route a chosen suggestion takes: which application it belongs to,
    // whether it has a URL, whether that is copied first, and whether it is a call.
    HandedOverSuggestion(std::string bundleIdentifier, std::string url, bool inboxCopy, bool call)
        : _bundleIdentifier(std::move(bundleIdentifier)), _url(std::move(url)), _inboxCopy(inboxCopy),
          _call(call) {}
    // The same identifier is used for every object of this class. An activity left over from one
    // case would be found by the next, which is why the test below invalidates the one that is not
    // used up.
    std::string uniqueIdentifier() const override { return "6F9619FF-8B86-D011-B42D-00C04FC964FF"; }
    std::string bundleIdentifier() const override { return _bundleIdentifier; }
    std::string activityType() const override { return "com.example.reading"; }
    std::string launchURL() const override { return _url; }
    bool launchURLRequiresInboxCopy() const override { return _inboxCopy; }
    bool isCallPellisSuggestion() const override { return _call; }

private:
    const std::string _bundleIdentifier;
    const std::string _url;
    const bool _inboxCopy;
    const bool _call;
};

// Wraps the suggestion in an item as the switcher would get it for a suggested card. Set as the
// way back, it sends a dismissal along the route for suggestions.
Item pellisItem(const std::shared_ptr<const KSBestAppSuggestion>& suggestion) {
    return std::make_shared<KSPellisDisplayItem>(KSDisplayItemTypePellisApp, suggestion->bundleIdentifier(),
                                                 suggestion);
}

// The switcher beside applications that keep their data in containers.
class KSMainSwitcherContainerTests : public KSMainSwitcherViewControllerTests {
protected:
    // Starts from the base fixture's profiles and adds a container path to each. The test of URLs
    // needs it for the application's document inbox.
    std::vector<ApplicationProfile> applicationProfiles() const override {
        auto profiles = KSMainSwitcherViewControllerTests::applicationProfiles();
        for (auto& profile : profiles) {
            profile.containerPath =
                ApplicationProfile::containerPathForBundleIdentifier(profile.bundleIdentifier);
        }
        return profiles;
    }
};

} // namespace

namespace {

// What the switcher handed the assistant, as the assistant would hear it.
struct AssistantHandOff {
    KSUIPluginActivationEvent event;
    KSUIPluginEventSource source;
    Value userInfo;
};

class RecordingAssistantHandOff final : public KSSwitcherAssistantHandOff {
public:
    // The switcher takes ownership of this object, so what it hears is written to a vector that
    // belongs to the test and can be read from outside.
    explicit RecordingAssistantHandOff(std::vector<AssistantHandOff>& handOffs) : _handOffs(handOffs) {}
    void handActivityToAssistant(KSUIPluginActivationEvent event, KSUIPluginEventSource source,
                                 const Value& userInfo) override {
        _handOffs.push_back({event, source, userInfo});
    }

private:
    std::vector<AssistantHandOff>& _handOffs;
};

} // namespace

// Leaving the switcher for the assistant's card hands the assistant the
// card's activity, once, and uses the activity up; an activity that never
// came still brings the assistant up; another application's card hands it
// nothing.
TEST_F(KSMainSwitcherViewControllerTests, TheAssistantsCardHandsTheAssistantItsActivityAndUsesItUp) {
    std::vector<AssistantHandOff> handOffs;
    KSMainSwitcherViewControllerTestApi::setAssistantHandOff(
        *switcher, std::make_unique<RecordingAssistantHandOff>(handOffs));
    const Value userInfo{{"utterance", "Remind me to water the plants"}};
    struct Case {
        const char* name;
        std::string bundleIdentifier;
        bool activityCame;
        bool handedOver;
    };
    const Case cases[] = {
        {"the assistant's card with its activity", std::string(KSBestAppSuggestion::kVeskaBundleIdentifier),
         true, true},
        {"the assistant's card without one", std::string(KSBestAppSuggestion::kVeskaBundleIdentifier), false,
         true},
        {"an application's card", kMaps, true, false},
    };
    for (const Case& c : cases) {
        // Emptied at the start of each round, so the expected count of one, or none, is for this
        // case alone.
        handOffs.clear();
        const auto suggestion = std::make_shared<HandedOverSuggestion>(c.bundleIdentifier, "", false, false);
        if (c.activityCame) {
            PLSUserActivity::receiveUserActivity(std::make_shared<PLSUserActivity>(
                suggestion->uniqueIdentifier(), suggestion->activityType(), userInfo));
        }
        // Fetched before the dismissal and kept, so that its validity can be checked afterwards.
        // The assertion makes sure that the round starts as the table says, with an activity or
        // without one.
        const auto activity = PLSUserActivity::fetchUserActivityWithUUID(suggestion->uniqueIdentifier());
        ASSERT_EQ(activity != nullptr, c.activityCame) << c.name;
        present();
        // Set after presenting, because presenting sets a way back of its own and would overwrite
        // this one. The dismissal then goes to the suggestion's card.
        switcher->setReturnToDisplayItem(pellisItem(suggestion));
        ASSERT_TRUE(switcher->dismissSwitcherNoninteractively()) << c.name;
        settle();
        EXPECT_FALSE(switcher->isVisible()) << c.name;
        if (!c.handedOver) {
            EXPECT_TRUE(handOffs.empty()) << c.name;
            // For an ordinary application the switcher leaves the activity valid for the
            // application to continue. The test then invalidates it itself, so that the second
            // check of each later case does not meet an old activity.
            EXPECT_TRUE(activity->isValid()) << c.name << ": the application continues it";
            activity->invalidate();
            continue;
        }
        ASSERT_EQ(handOffs.size(), 1u) << c.name;
        EXPECT_EQ(handOffs[0].event, KSUIPluginActivationEventHandoff) << c.name;
        EXPECT_EQ(handOffs[0].source, 12) << c.name;
        // Without an activity the assistant is still called, with an empty value in place of the
        // user information.
        EXPECT_EQ(handOffs[0].userInfo, c.activityCame ? userInfo : Value()) << c.name;
        if (activity) {
            EXPECT_FALSE(activity->isValid()) << c.name;
        }
        // The activity can no longer be fetched by its identifier either, so a second dismissal
        // would have nothing to hand over.
        EXPECT_FALSE(PLSUserActivity::fetchUserActivityWithUUID(suggestion->uniqueIdentifier())) << c.name;
    }
}

// A suggested application opens the suggestion's URL, copied into its inbox
// first when the suggestion asks so, or else continues the suggestion's
// activity.
TEST_F(KSMainSwitcherContainerTests, ASuggestionsCardOpensItsURLOrContinuesItsActivity) {
    // The inbox path depends on the container that this fixture adds. An empty one would make the
    // expected URLs meaningless, so the test stops there.
    const std::string inbox = application(kMaps)->info()->documentInboxURL();
    ASSERT_FALSE(inbox.empty());
    const std::string place = FileManager::join(FileManager::temporaryDirectory(), "place.loc");
    // The call gives something that is true when writing fails, so false here means that the file
    // is in place. The second case below copies this file.
    ASSERT_FALSE(FileManager::writeAtomically(place, "a place"));
    struct Case {
        const char* name;
        std::string url;
        bool inboxCopy;
        std::string expectedURL; // empty: the activity is continued instead
    };
    // The cases cover a URL used as it is, a copy that succeeds, a copy that fails and no URL at
    // all. In the second, the file keeps its name place.loc and its URL moves to the inbox; in the
    // third the source does not exist, so the original URL is used.
    const Case cases[] = {
        {"a URL of its own", "maps://place/1", false, "maps://place/1"},
        {"a file copied into the inbox", "file://" + place, true,
         "file://" + FileManager::join(inbox, "place.loc")},
        {"a file that cannot be copied keeps its own URL", "file:///nowhere/gone.loc", true,
         "file:///nowhere/gone.loc"},
        {"no URL", "", false, ""},
    };
    for (const Case& c : cases) {
        // The log is emptied for each round, since the message about a failed copy is searched for
        // below and must come from this case.
        TestEnvironment::logs().clear();
        const auto suggestion = std::make_shared<HandedOverSuggestion>(kMaps, c.url, c.inboxCopy, false);
        switcher->setReturnToDisplayItem(pellisItem(suggestion));
        const auto request = workspace->createRequestWithOptions(0);
        switcher->_configureRequestForDismissalWithEventLabel(request, "test");
        const auto entity = std::dynamic_pointer_cast<KSWorkspaceApplication>(
            request->applicationContext()->entityForLayoutRole(KSLayoutRole::Primary));
        ASSERT_NE(entity, nullptr) << c.name;
        EXPECT_EQ(entity->application(), application(kMaps)) << c.name;
        // An activation setting without a URL reads as an empty string here, which is what the
        // last case expects.
        EXPECT_EQ(entity->objectForActivationSetting(kKSAppActivationSettingURL).asString().value_or(""),
                  c.expectedURL)
            << c.name;
        // URL and activity exclude each other: with a URL there are no actions, and without one
        // there is a single action that carries the suggestion itself.
        if (c.expectedURL.empty()) {
            ASSERT_EQ(entity->actions().size(), 1u) << c.name;
            const auto action =
                std::dynamic_pointer_cast<KSActivityContinuationAction>(*entity->actions().begin());
            ASSERT_NE(action, nullptr) << c.name;
            EXPECT_EQ(action->appSuggestion(), suggestion) << c.name;
        } else {
            EXPECT_TRUE(entity->actions().empty()) << c.name;
        }
        // Whether the message is expected is taken from the case's name: it must be logged exactly
        // where the name contains "cannot". Changing the wording of a name can thus change what
        // the test expects.
        EXPECT_EQ(
            !TestEnvironment::logs()
                 .recordsContaining("Could not copy launch URL to desired URL before launch, with error = ")
                 .empty(),
            std::string(c.name).find("cannot") != std::string::npos)
            << c.name;
        EXPECT_TRUE(request->applicationContext()->animationDisabled()) << c.name;
    }
    // The URL alone would not show that the copy was made, so the file is looked for in the inbox
    // at the end.
    EXPECT_TRUE(FileManager::isPlainFile(FileManager::join(inbox, "place.loc")));
}

TEST_F(KSMainSwitcherViewControllerTests, AHandedOverCallGoesBackIntoTheCallsScreen) {
    const auto suggestion = std::make_shared<HandedOverSuggestion>(kMaps, "", false, true);
    // The suggestion names Maps as its application, but its call flag is set, and that takes
    // precedence. The primary entity is the home screen and not Maps.
    switcher->setReturnToDisplayItem(pellisItem(suggestion));
    const auto request = workspace->createRequestWithOptions(0);
    switcher->_configureRequestForDismissalWithEventLabel(request, "test");
    ASSERT_NE(request->alertContext(), nullptr) << "an alert return";
    EXPECT_TRUE(request->alertContext()->transitionIsAlertActivation());
    const auto primary = request->applicationContext()->entityForLayoutRole(KSLayoutRole::Primary);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->isHomeScreenEntity()) << "the call's screen comes up over the home screen";
    // The request is not run, so the completion is checked for being there, not for what it does.
    EXPECT_TRUE(request->transitionCompletion())
        << "the in-call alert is brought back once the transition ends";
}

// The assistant's card lands on the home screen's card and carries the
// suggestion the assistant takes over.
TEST_F(KSMainSwitcherViewControllerTests, TheAssistantsCardLandsOnTheHomeScreenWithItsSuggestion) {
    // No call and no URL here; it is the assistant's bundle identifier that chooses the route. The
    // request gets two things on its primary entity: the item to land on and the suggestion to
    // pass on.
    const auto suggestion =
        std::make_shared<HandedOverSuggestion>(KSBestAppSuggestion::kVeskaBundleIdentifier, "", false, false);
    switcher->setReturnToDisplayItem(pellisItem(suggestion));
    const auto request = workspace->createRequestWithOptions(0);
    switcher->_configureRequestForDismissalWithEventLabel(request, "test");
    const auto primary = request->applicationContext()->entityForLayoutRole(KSLayoutRole::Primary);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->isHomeScreenEntity());
    // The setting holds a general object, so it is cast back to an item. A missing value or one of
    // another type both end up as null and stop the test.
    const auto landing = std::dynamic_pointer_cast<KSDisplayItem>(
        primary->objectForActivationSetting(kKSAppActivationSettingMainSceneDisplayItem).objectValue());
    ASSERT_NE(landing, nullptr);
    EXPECT_TRUE(landing->isHomeScreenDisplayItem());
    EXPECT_EQ(
        primary->objectForActivationSetting(kKSAppActivationSettingVeskaPellisAppSuggestion).objectValue(),
        suggestion);
}
// A call's screen that comes up behind the deck takes the deck's place, and
// a later call's screen no longer starts out of sight.
TEST_F(KSMainSwitcherRemoteAlertTests, ACallsScreenArrivingBehindTheDeckReplacesItAndEndsTheObscuredLaunch) {
    launch(kNotes);
    present();
    // Both signs of an obscured launch are set by hand, the workspace's and the alert's own. The
    // checks below need both to be cleared.
    KSWorkspaceSetLaunchInCallServiceObscured(true);
    const auto call = alertOf(callService);
    call->setBeingPresentedObscured(true);
    // Nothing asks the switcher to leave; the arrival of the alert while the deck is up is enough
    // to start the transition that settle waits for.
    KSShellServices::current().alerts().appSwitcherRemoteAlertManager()->addRemoteAlert(call);
    settle();
    EXPECT_FALSE(call->isBeingPresentedObscured());
    EXPECT_FALSE(KSWorkspaceLaunchInCallServiceObscured());
    EXPECT_FALSE(switcher->isVisible()) << "the switcher went into the call's screen";
}

// An application that comes up has its card's icon drawn ahead of the switcher.
TEST_F(KSMainSwitcherViewControllerTests, ARecentApplicationsSwitcherIconIsDrawnAheadOfTheSwitcher) {
    const auto icon = std::dynamic_pointer_cast<KSApplicationIcon>(
        KSShellServices::current().homeScreen().iconController()->model()->expectedIconForDisplayIdentifier(kMaps));
    ASSERT_NE(icon, nullptr);
    const int format = icon->iconFormatForLocation(KSIconLocation::AppSwitcher);
    // Must be null before the launch. If the image were already cached, finding it afterwards
    // would not show that the launch had it drawn.
    ASSERT_EQ(icon->getCachedIconImage(format), nullptr) << "nothing asked for the switcher's image yet";
    launch(kMaps);
    EXPECT_NE(icon->getCachedIconImage(format), nullptr);
    // The switcher has not come up in the meantime, so the image was not drawn for a card on the
    // screen.
    EXPECT_FALSE(switcher->isVisible());
}
