/*
 * Plays launches, application swaps and returns home in a test shell on a virtual clock, then
 * checks which animation each one chose and what it left behind. The fixture's launchNotes() and
 * goHome() start a transaction, and runCurrentTransaction() steps the run loop until it completes,
 * collecting animation controllers on the way. Tests that must look inside a running transaction
 * execute the request themselves and step the loop by hand. They rely on nothing moving until the
 * loop is advanced, which leaves room to set a suggested animation first. The icon rotation test
 * stands outside the fixture and boots a shell of its own.
 */
#include "base/KSShellServices.h"
#include "base/KSNotifications.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"

#include "homescreen/KSUIAnimationHomeScreenZoomApp.h"
#include "homescreen/KSUIController.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSScreenScale.h"
#include "multitasking/KSUIAnimationDosidoTransitionController.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyleInfo.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/LogCapture.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWTransactionAuditHistory.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "welkin/WKProcessManager.h"
#include "workspace/KSViewControllerTransitioning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Direction = KSUIAnimationZoomApp::ZoomDirection;

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";

// A transaction run to its end, with every animation it played.
struct TransactionRun {
    std::shared_ptr<KSToAppsWorkspaceTransaction> transaction;
    std::vector<std::shared_ptr<KSUIAnimationController>> animations;

    // Null unless exactly one animation was recorded and it is a home-screen zoom. A non-null
    // result therefore also proves that the run loop saw no second animation.
    std::shared_ptr<KSUIAnimationHomeScreenZoomApp> onlyZoom() const {
        return animations.size() == 1 ? std::dynamic_pointer_cast<KSUIAnimationHomeScreenZoomApp>(animations.front())
                                      : nullptr;
    }
    // Compares only the start of each line. Callers end the prefix at the class name, so the rest
    // of an object's description does not matter.
    bool hasAuditLineStartingWith(const std::string& prefix) const {
        const auto& items = transaction->auditHistory()->items();
        return std::ranges::any_of(items, [&prefix](const auto& item) { return item.text.starts_with(prefix); });
    }
};

// A zoom whose transition stays open until it is cancelled: the home
// screen's own zoom ends at once in a shell without a home-screen view.
class HeldZoom final : public KSUIAnimationZoomApp, public KSViewControllerReversibleAnimatedTransitioning {
public:
    using KSUIAnimationZoomApp::KSUIAnimationZoomApp;

    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return 1;
    }
    // Never completes the context, and that is what holds the transition open. The duration of 1
    // given above ends nothing by itself.
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {}
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) override {
        // Ends the transition on the spot, ignoring speed and curve. False reports it as not
        // completed, so the cancelled zoom needs no further time on the clock.
        context->completeTransition(false);
    }
    std::optional<bool> supportsRestarting() const override { return true; }

protected:
    // The controller is its own animator, so the methods above are the ones the transition calls.
    // sharedFromThis() requires the zoom to be made with make_shared, as the test does.
    std::shared_ptr<KSViewControllerAnimatedTransitioning> _transitionAnimator() override {
        return sharedFromThis<HeldZoom>();
    }
};

// Starts each test with a fresh shell, the two applications installed and the workspace running.
// Members are destroyed in reverse order, so the registry and workspace pointers are released
// before the shell.
class KSAppToAppWorkspaceTransactionTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        // Comes first because it starts the workspace that the next line fetches.
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, kMaps});
        workspace = KSShellServices::current().workspace().mainWorkspace();
        // As at start-up: an application that went home left its snapshot,
        // which its next view shows at the screen's scale.
        KSCacheMainScreenScale();
    }

    std::shared_ptr<KSWorkspaceApplication> entityOf(const char* bundleIdentifier) const {
        return KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(bundleIdentifier));
    }
    std::shared_ptr<KSWorkspaceApplication> notesEntity() const { return entityOf(kNotes); }

    // Runs the current transaction event by event on the virtual clock.
    TransactionRun runCurrentTransaction() {
        TransactionRun run{std::dynamic_pointer_cast<KSToAppsWorkspaceTransaction>(workspace->currentTransaction()), {}};
        // ADD_FAILURE is used because ASSERT macros return void and cannot stand in a function
        // that returns a value. The run handed back then has a null transaction and no animations.
        if (!run.transaction) {
            ADD_FAILURE() << "no to-apps transaction is running";
            return run;
        }
        // The limit of 1000 events keeps a transaction that never completes from hanging the test.
        // The loop also stops when no event is left, and the expectation below reports either
        // case.
        for (int events = 0; !run.transaction->isComplete() && events < 1000; ++events) {
            // Looks at the controller before each event and records each one once. An animation
            // that starts and ends within a single event is never seen here, so tests for such a
            // case must read the audit history instead.
            if (const auto& animation = run.transaction->animationController();
                animation && std::ranges::find(run.animations, animation) == run.animations.end()) {
                run.animations.push_back(animation);
            }
            if (!RunLoop::advanceToNextEvent()) break;
        }
        EXPECT_TRUE(run.transaction->isComplete());
        // What the transition left behind (suspensions, clean-ups) settles too.
        RunLoop::advance(5);
        return run;
    }

    TransactionRun launchNotes(const std::function<void(KSWorkspaceApplication&)>& configure = nullptr,
                    KSWorkspaceApplicationTransitionContext::ResultBlock result = nullptr) {
        auto entity = notesEntity();
        // The entity is changed before the request is built from it, so activation settings are in
        // place when the transition is planned.
        if (configure) configure(*entity);
        auto request = workspace->createRequestForApplicationActivationOptions(entity, 0);
        // Capturing by reference is enough because modifyApplicationContext() runs the block
        // before it returns. A launch without a result block sets an empty one.
        request->modifyApplicationContext(
            [&result](KSWorkspaceApplicationTransitionContext& context) { context.setResultBlock(result); });
        EXPECT_TRUE(workspace->executeTransitionRequest(request));
        return runCurrentTransaction();
    }

    TransactionRun goHome() {
        // Builds no request here: KSWorkspaceActivateKestrine() starts the transaction, and the
        // next line picks it up as the workspace's current one.
        EXPECT_TRUE(KSWorkspaceActivateKestrine());
        return runCurrentTransaction();
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
};

} // namespace

TEST_F(KSAppToAppWorkspaceTransactionTests, ALaunchFromTheHomeScreenZoomsUpAndGoingHomeZoomsBackDown) {
    const auto launch = launchNotes();
    // Even with no application in front beforehand, the launch is run by the
    // application-to-application transaction.
    ASSERT_NE(std::dynamic_pointer_cast<KSAppToAppWorkspaceTransaction>(launch.transaction), nullptr);
    const auto up = launch.onlyZoom();
    // A fatal check, since the lines below dereference the zoom.
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->zoomDirection(), Direction::Up);
    ASSERT_NE(up->activatingApp(), nullptr);
    EXPECT_EQ(up->activatingApp()->bundleIdentifier(), kNotes);
    // The zoom's end is what let the transaction complete.
    EXPECT_TRUE(launch.hasAuditLineStartingWith("Animation did finish: <KSUIAnimationHomeScreenZoomApp"));
    // Read after the transaction has completed, so it shows that the controller went past
    // finishing and was cleaned up too.
    EXPECT_EQ(up->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_FALSE(launch.transaction->isFailed());
    EXPECT_TRUE(KSWorkspaceMainDisplayHasForegroundApplications());

    // Going home, the zoom back into the icon starts and ends within the
    // layout transition; the transaction's record shows it.
    const auto home = goHome();
    EXPECT_TRUE(home.hasAuditLineStartingWith("Subclass specified animation: <KSUIAnimationHomeScreenZoomApp"));
    EXPECT_TRUE(home.hasAuditLineStartingWith("Animation did finish: <KSUIAnimationHomeScreenZoomApp"));
    EXPECT_FALSE(home.transaction->isFailed());
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
}

TEST_F(KSAppToAppWorkspaceTransactionTests, ALaunchWithAnOverlayShowingSwapsInsteadOfZooming) {
    struct Case {
        const char* name;
        std::uint32_t setting;
    };
    // The three cases share one shell and run in turn. Each sets a single flag on a new entity,
    // and the swap is expected for each flag alone.
    for (const auto& [name, setting] : {Case{"quesaVisible", kKSAppActivationSettingQuesaVisible},
                                        Case{"todayViewVisible", kKSAppActivationSettingTodayViewVisible},
                                        Case{"bannerLongLookVisible", kKSAppActivationSettingBannerLongLookVisible}}) {
        SCOPED_TRACE(name);
        const auto launch = launchNotes([setting = setting](KSWorkspaceApplication& entity) {
            entity.setFlagForActivationSetting(SWSettingFlagYes, setting);
        });
        ASSERT_EQ(launch.animations.size(), 1u);
        EXPECT_NE(std::dynamic_pointer_cast<KSUIAnimationDosidoTransitionController>(launch.animations.front()),
                  nullptr);
        EXPECT_TRUE(launch.hasAuditLineStartingWith(
            "Subclass specified animation: <KSUIAnimationDosidoTransitionController"));
        EXPECT_TRUE(KSWorkspaceMainDisplayHasForegroundApplications());
        // Puts the home screen back in front for the next case. Without it the second launch would
        // start with the application already showing, and a swap would no longer prove anything
        // about the overlay flag.
        goHome();
    }
}

TEST_F(KSAppToAppWorkspaceTransactionTests, ASuggestedAnimationIsUsedOnceInsteadOfTheZoom) {
    auto request = workspace->createRequestForApplicationActivationOptions(notesEntity(), 0);
    ASSERT_TRUE(workspace->executeTransitionRequest(request));
    // Fetched before the loop advances, while the transaction has yet to ask for its animation. A
    // suggestion set after that point would come too late.
    const auto transaction = workspace->currentTransaction();
    ASSERT_NE(transaction, nullptr);
    // Down is the opposite of what a launch picks by itself, as the first test shows. The check
    // below compares pointers, so an equal-looking zoom made by the transaction would not pass.
    auto suggested = std::make_shared<KSUIAnimationHomeScreenZoomApp>(request, Direction::Down);
    transaction->setSuggestedAnimationController(suggested);
    const auto launch = runCurrentTransaction();
    ASSERT_EQ(launch.animations.size(), 1u);
    EXPECT_EQ(launch.animations.front(), suggested);
    // The suggestion is dropped once taken, so it cannot be used a second time.
    EXPECT_EQ(transaction->suggestedAnimationController(), nullptr);
}

TEST_F(KSAppToAppWorkspaceTransactionTests, ALaunchThatFailsStillEndsItsZoomAndFallsBackHome) {
    // Must be set before the launch. It applies to one launch of this bundle identifier, so later
    // launches are unaffected.
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kNotes);
    // Begins before the launch so that the check for a missing success message covers the whole
    // run.
    const auto logs = LogCapture::begin();
    std::vector<bool> failures;
    const auto launch = launchNotes(nullptr, [&failures](const std::shared_ptr<const WKSOpenApplicationError>& error) {
        failures.push_back(error != nullptr);
    });
    // Checks two things at once: the block ran exactly once, and it was given an error. An empty
    // list would mean it never ran, {false} that the launch succeeded, and {true, true} that it
    // was told twice.
    EXPECT_EQ(failures, std::vector<bool>{true});
    EXPECT_TRUE(launch.hasAuditLineStartingWith("Subclass specified animation: <KSUIAnimationHomeScreenZoomApp"));
    EXPECT_TRUE(launch.hasAuditLineStartingWith("Animation did finish: <KSUIAnimationHomeScreenZoomApp"));
    // The zoom never reports a success for an application that did not launch.
    EXPECT_FALSE(logs->containsMessage("[KSUIAnimationController] noteAnimationDidFinish: Animation succeeded."));
    LogCapture::end();
    EXPECT_TRUE(launch.transaction->isComplete());
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    // The fall back home leaves nothing running: the failed transaction is no longer the
    // workspace's current one.
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
}

TEST_F(KSAppToAppWorkspaceTransactionTests, SwitchingFromOneApplicationToAnotherSwapsThemAndGivesEverythingBack) {
    // Brings the first application to the front, so that the next request is a swap and not a
    // launch from the home screen.
    launchNotes();
    ASSERT_TRUE(workspace->executeTransitionRequest(
        workspace->createRequestForApplicationActivationOptions(entityOf(kMaps), 0)));
    const auto transaction = workspace->currentTransaction();
    ASSERT_NE(transaction, nullptr);
    bool heldWhileRunning = false;
    // Stops as soon as both holds are seen together, with the transaction still under way.
    // runCurrentTransaction() needs that, because it looks up the current transaction and records
    // the swap from there on.
    for (int events = 0; !transaction->isComplete() && events < 1000 && !heldWhileRunning; ++events) {
        heldWhileRunning = KSShellServices::current().banners().bulletinWindowController()->isBusy() &&
                           KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled();
        if (!RunLoop::advanceToNextEvent()) break;
    }
    EXPECT_TRUE(heldWhileRunning) << "bulletins and rotation wait while the applications swap";
    const auto swap = runCurrentTransaction();
    ASSERT_EQ(swap.animations.size(), 1u);
    const auto dosido = std::dynamic_pointer_cast<KSUIAnimationDosidoTransitionController>(swap.animations.front());
    ASSERT_NE(dosido, nullptr);
    EXPECT_EQ(dosido->direction(), 2u);
    EXPECT_TRUE(swap.hasAuditLineStartingWith("Animation did finish: <KSUIAnimationDosidoTransitionController"));
    EXPECT_FALSE(swap.transaction->isFailed());
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), registry->applicationWithBundleIdentifier(kMaps));
    // The same two states that were seen on during the swap must be off again, or bulletins and
    // rotation would stay blocked after it.
    EXPECT_FALSE(KSShellServices::current().banners().bulletinWindowController()->isBusy());
    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled());
    EXPECT_EQ(dosido->dosidoAnimator(), nullptr) << "the swap's views are taken down";
}

TEST_F(KSAppToAppWorkspaceTransactionTests, DuringASwapTheHomeWallpaperTakesTheArrivingApplicationsStyle) {
    launchNotes();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // Gives the style the home screen is heading for at one priority, or nullopt when that
    // priority has no valid entry. This lets the test tell "nothing set" from any real style.
    const auto homeStyleAt = [&wallpaper](std::int64_t priority) -> std::optional<KSWallpaperStyle> {
        const auto info = wallpaper->homescreenStyleInfo()->priorityInfoForPriority(priority);
        return info.valid ? std::optional(info.styleTransitionState.endStyle) : std::nullopt;
    };
    constexpr auto application = static_cast<std::int64_t>(KSWallpaperStylePriority::Application);
    constexpr auto animation = static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);
    const auto maps = registry->applicationWithBundleIdentifier(kMaps);
    ASSERT_TRUE(workspace->executeTransitionRequest(
        workspace->createRequestForApplicationActivationOptions(entityOf(kMaps), 0)));
    const auto transaction = workspace->currentTransaction();
    ASSERT_NE(transaction, nullptr);
    bool animationStyleHeld = false;
    for (int events = 0; !transaction->isComplete() && events < 1000; ++events) {
        // Remembers a match from any step, since the style is present for only part of the run. An
        // empty optional never equals a style, so steps before the entry exists do not count.
        animationStyleHeld = animationStyleHeld || homeStyleAt(animation) == maps->wallpaperStyle();
        if (!RunLoop::advanceToNextEvent()) break;
    }
    RunLoop::advance(5);
    EXPECT_TRUE(animationStyleHeld) << "the swap asks for the arriving application's style";
    EXPECT_EQ(homeStyleAt(animation), std::nullopt) << "the end of the transition takes it back";
    // The two priorities end differently: the animation entry is gone, while the application entry
    // keeps the new application's style. Checking only one would miss a style left behind or lost.
    EXPECT_EQ(homeStyleAt(application), maps->wallpaperStyle());
}

TEST_F(KSAppToAppWorkspaceTransactionTests,
       GoingBackHomeDuringTheLaunchZoomIsAbsorbedByTheRunningTransaction) {
    // Makes a new request on each call and does not execute it, so the same question can be put to
    // the transaction before and during the zoom.
    const auto homeRequest = [this] {
        auto request = workspace->createRequestWithOptions(0);
        request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                           KSLayoutRole::Primary);
        });
        return request;
    };
    const auto launchRequest = workspace->createRequestForApplicationActivationOptions(notesEntity(), 0);
    ASSERT_TRUE(workspace->executeTransitionRequest(launchRequest));
    const auto launch =
        std::dynamic_pointer_cast<KSAppToAppWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(launch, nullptr);
    // An ordinary zoom would be over before it could be cancelled. This one waits in the running
    // state, which the rest of the test depends on.
    const auto zoom = std::make_shared<HeldZoom>(launchRequest, Direction::Up);
    launch->setSuggestedAnimationController(zoom);
    // Before its zoom runs the transaction absorbs nothing.
    EXPECT_FALSE(launch->canPerformAdditionalTransition(homeRequest()));
    // Lasts longer than the duration of 1 the zoom reports, and the zoom is still running
    // afterwards because it never completes its context.
    RunLoop::advance(2);
    ASSERT_EQ(zoom->animationState(), KSUIAnimationControllerState::Running);
    // Absorbing the way home works by cancelling the zoom, so the test stops here if the zoom
    // cannot be cancelled.
    ASSERT_TRUE(zoom->transitionSupportsCancelling());
    struct Case {
        const char* name;
        std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
        bool absorbed;
    };
    const auto background = workspace->createRequestForApplicationActivationOptions(
        entityOf(kMaps), kKSWorkspaceRequestOptionBackground);
    // Only the return to the starting point is taken in. The other two requests name the second
    // application, one in front and one in the background, and both are refused. Asking changes
    // nothing, as the same transaction is still current further down.
    for (const auto& [name, request, absorbed] :
         {Case{"back where it came from", homeRequest(), true},
          Case{"somewhere else", workspace->createRequestForApplicationActivationOptions(entityOf(kMaps), 0),
               false},
          Case{"in the background", background, false}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(launch->canPerformAdditionalTransition(request), absorbed);
    }

    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    // No transaction of its own: the running one cancels its zoom and goes home.
    EXPECT_EQ(workspace->currentTransaction(), launch);
    EXPECT_TRUE(zoom->transitionWasCancelled());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("will perform additional transition").empty());
    // Stepped by hand because no animations need recording. The bound again keeps a transaction
    // that never completes from hanging the test.
    for (int events = 0; events < 1000 && !launch->isComplete(); ++events) {
        if (!RunLoop::advanceToNextEvent())
            break;
    }
    RunLoop::advance(5);
    EXPECT_TRUE(launch->isComplete());
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
}

// A swap from one application to another holds the home screen's icons still
// under its own reason while it runs, and lets them turn again once complete.
TEST(KSAppToAppWorkspaceTransactionIconRotationTests, ASwapHoldsTheIconsStillUntilItCompletes) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    const auto registry = KSShellServices::current().applications().applicationController();
    // Puts an application in front first, so the request below becomes a swap between two
    // applications.
    ASSERT_TRUE(KSTestLaunch(registry->applicationWithBundleIdentifier("com.orvane.maps")));
    RunLoop::advance(5);
    const auto ui = KSShellServices::current().homeScreen().uiController();
    // Shows that icons may turn while an application is simply in front. A hold seen later
    // therefore comes from the swap and not from the launch before it.
    ASSERT_TRUE(ui->allowsIconRotation());
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    ASSERT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier("com.orvane.messages")),
        0)));
    const auto transaction = workspace->currentTransaction();
    ASSERT_NE(std::dynamic_pointer_cast<KSAppToAppWorkspaceTransaction>(transaction), nullptr);
    // Messages comes to the front as the swap cleans up, before it completes.
    std::optional<bool> heldInFront;
    // The block samples the hold at the moment of the notification, because after completion it is
    // already released. It captures locals by reference, so the observer has to be removed before
    // the test returns.
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAppDidBecomeForegroundNotification), nullptr, nullptr,
        [&heldInFront, &ui](const Notification&) { heldInFront = !ui->allowsIconRotation(); });
    // Long enough on the virtual clock for the swap to finish, which the check on isComplete()
    // confirms.
    RunLoop::advance(5);
    NotificationCenter::defaultCenter()->removeObserver(token.get());
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(heldInFront, std::optional<bool>(true));
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), registry->applicationWithBundleIdentifier("com.orvane.messages"));
    // Together with the true seen in the notification, this shows the hold ended with the swap and
    // did not outlive it.
    EXPECT_TRUE(ui->allowsIconRotation());
}
