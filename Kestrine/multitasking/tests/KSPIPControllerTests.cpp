/*
 * Drives the picture-in-picture controller through its direct calls and through posted
 * notifications, then reads back the window, its level, its margin and its touch area. Starting
 * playback creates the window and stopping it takes the window away. In between, a set of hide
 * reasons decides visibility, while insets from several sources merge into one margin. Animations
 * run on a simulated clock, so a test must advance the run loop before it checks anything that
 * ends with a fade or a move. The last tests use a workspace fixture, because their results depend
 * on launched applications and alerts.
 */
#include "base/KSShellServices.h"
#include "multitasking/tests/KSPIPTesting.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/tests/KSAlertItemsTesting.h"
#include "alerts/tests/KSAlertTesting.h"
#include "banners/KSBulletinWindowNotifications.h"
#include "base/KSTracePointSink.h"
#include "controlcenter/KSControlCenterController.h"
#include "homescreen/KSDockIconListView.h"
#include "lock/KSLockStateAggregator.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "settings/KSPrototypeController.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <string>

namespace {

// Two independent reasons, so that a test can add one and drop the other. They are strings because
// reasons are matched by value.
const std::string kSwitcher(KSPIPController::kAppSwitcherHiddenReason);
const std::string kLock(KSPIPController::kLockScreenHiddenReason);

// Builds the user info of a keyboard notice: the end frame as a nested dictionary of four numbers
// in screen points, a duration of 0.25 seconds and the rotation flag. The flag and the name vary
// separately, since the same frame must be treated differently depending on both.
void postKeyboardFrame(const Rect& frame,
                       std::string_view name = TKKeyboardWillChangeFrameNotification, bool fromRotation = false) {
    NotificationCenter::defaultCenter()->post(
        std::string(name), nullptr,
        Value(Value::Dictionary{{std::string(TKKeyboardFrameEndUserInfoKey),
                                 Value(Value::Dictionary{{"x", Value(frame.origin.x)},
                                                         {"y", Value(frame.origin.y)},
                                                         {"width", Value(frame.size.width)},
                                                         {"height", Value(frame.size.height)}})},
                                {std::string(TKKeyboardAnimationDurationUserInfoKey), Value(0.25)},
                                {std::string(TKKeyboardFromRotationUserInfoKey), Value(fromRotation)}}));
}

} // namespace

TEST(KSPIPControllerSupportTest, ThereIsNoControllerWherePictureInPictureIsNotSupported) {
    useDevice(1, Size{375, 667}, 2);
    EXPECT_FALSE(KSPIPController::isPictureInPictureSupported());
    EXPECT_FALSE(KSPIPController::isAutoPictureInPictureSupported());
    EXPECT_EQ(KSShellServices::current().multitasking().pipController(), nullptr);

    // Asking for the controller on the phone must leave no trace codes: the creation is not even
    // begun there.
    EXPECT_TRUE(KSShellServices::current().base().tracePointSink()->emittedCodes().empty());

    useDevice(2, Size{768, 1024}, 2);
    EXPECT_TRUE(KSPIPController::isAutoPictureInPictureSupported());
    EXPECT_NE(KSShellServices::current().multitasking().pipController(), nullptr);
    // Both calls must give the same object. As the codes are read after these calls, the closing
    // code still being last also shows that asking again creates nothing.
    EXPECT_EQ(KSShellServices::current().multitasking().pipController(), KSShellServices::current().multitasking().pipController());
    // The creation is bracketed by its two codes; what it makes on the way brackets its own.
    const std::vector<std::uint32_t> codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    // Stops the test here if there are too few codes, since front() and back() on an empty vector
    // are undefined.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), 730083336u);
    EXPECT_EQ(codes.back(), 730083340u);
}

TEST_F(KSPIPTest, TheWindowLivesWhileContentFloats) {
    EXPECT_EQ(controller->_pipWindow(), nullptr);
    EXPECT_FALSE(controller->isPictureInPictureWindowVisible());
    // A reason given while there is no window holds for the next one.
    controller->setPictureInPictureWindowHiddenWithReason(true, kSwitcher);

    startPictureInPicture();
    const auto window = controller->_pipWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_debugName(), "PIPWindow");
    // The reason was given before the window existed, so the window must come up already hidden,
    // with no fade to wait for.
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(controller->isPictureInPictureWindowVisible());
    ASSERT_NE(container(), nullptr);
    EXPECT_EQ(container()->view()->frame(), window->bounds());

    library->stopPictureInPicture();
    // Lets the stop run to its end; the window is expected to be gone only after this.
    RunLoop::advance(1);
    EXPECT_EQ(controller->_pipWindow(), nullptr);
    EXPECT_TRUE(controller->_hiddenReasons().empty()) << "reasons go with the window";

    // The same start as before, now without a reason: had the old one survived the stop, this
    // window would be hidden too.
    startPictureInPicture();
    EXPECT_TRUE(controller->isPictureInPictureWindowVisible());
    EXPECT_FALSE(controller->_pipWindow()->isHidden());
}

TEST_F(KSPIPTest, HideReasonsFadeTheWindowOnlyAsTheSetEmptiesOrFills) {
    startPictureInPicture();
    const auto window = controller->_pipWindow();

    controller->setPictureInPictureWindowHiddenWithReason(false, kLock);
    EXPECT_FALSE(window->isHidden()) << "removing a reason that is not there does nothing";

    controller->setPictureInPictureWindowHiddenWithReason(true, kSwitcher);
    // The alpha drops to 0 as soon as the reason is added, but the window counts as hidden only
    // when the fade ends. A check of isHidden() therefore needs the clock to move first.
    EXPECT_EQ(window->alpha(), 0);
    EXPECT_FALSE(window->isHidden()) << "fading";
    RunLoop::advance(0.3);
    EXPECT_TRUE(window->isHidden());

    // The second reason goes in before the first comes out, so the set never becomes empty. In the
    // opposite order the window would be shown between the two calls.
    controller->setPictureInPictureWindowHiddenWithReason(true, kLock);
    controller->setPictureInPictureWindowHiddenWithReason(false, kSwitcher);
    RunLoop::advance(0.3);
    EXPECT_TRUE(window->isHidden()) << "the lock reason still holds";

    controller->setPictureInPictureWindowHiddenWithReason(false, kLock);
    // Emptying the set shows the window at once, without advancing the clock.
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->alpha(), 1);
    EXPECT_TRUE(controller->isPictureInPictureWindowVisible());

    // Shown again within the fade: it stays shown.
    controller->setPictureInPictureWindowHiddenWithReason(true, kSwitcher);
    // 0.1 seconds is still inside the fade, and the following 0.5 seconds run past the point where
    // it would have ended. The end of the interrupted fade must not hide a window that has since
    // been shown again.
    RunLoop::advance(0.1);
    controller->setPictureInPictureWindowHiddenWithReason(false, kSwitcher);
    RunLoop::advance(0.5);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->alpha(), 1);
}

TEST_F(KSPIPTest, HiddenForTheLockTheContentShowsAgainOnlyAfterAFullUnlock) {
    startPictureInPicture();
    // Posts an aggregate lock state as the controller would receive it. The state is a bit mask,
    // so several locks can hold at once and 0 means that none does.
    const auto post = [](std::uint64_t state) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSAggregateLockStateDidChangeNotification), nullptr,
            Value(Value::Dictionary{
                {std::string(KSAggregateLockStateKey), Value(static_cast<std::int64_t>(state))}}));
    };
    // As the lock manager does when it locks the interface.
    controller->setPictureInPictureWindowHiddenWithReason(true, kLock);
    post(KSLockStateAggregator::kUILocked | KSLockStateAggregator::kPasscodeLocked);
    EXPECT_TRUE(controller->_hiddenReasons().contains(kLock));
    RunLoop::advance(0.3);
    EXPECT_TRUE(controller->_pipWindow()->isHidden());
    // Tests the centre of the content, a point that takes touches while the content is visible, so
    // the refusal comes from the hiding alone.
    EXPECT_FALSE(controller->_pointInside({contentCenter().x, contentCenter().y}))
        << "hidden content takes no touches over the lock screen";

    // The interface lock is gone but the passcode bit remains, so the reason must stay. Only the
    // next state, 0, removes it.
    post(KSLockStateAggregator::kPasscodeLocked);
    EXPECT_TRUE(controller->_hiddenReasons().contains(kLock)) << "not yet fully unlocked";
    post(0);
    EXPECT_FALSE(controller->_hiddenReasons().contains(kLock));
    EXPECT_TRUE(controller->isPictureInPictureWindowVisible());
}

TEST_F(KSPIPTest, TheMainSwitcherHidesTheContentWhileItShows) {
    startPictureInPicture();
    NotificationCenter::defaultCenter()->post(std::string(KSUIAppSwitcherRevealedNotification));
    // Visibility as the controller reports it follows the reasons and changes at once; the
    // window's own hidden flag follows after the fade.
    EXPECT_FALSE(controller->isPictureInPictureWindowVisible());
    RunLoop::advance(0.3);
    EXPECT_TRUE(controller->_pipWindow()->isHidden());
    NotificationCenter::defaultCenter()->post(std::string(KSUIAppSwitcherObscuredNotification));
    EXPECT_TRUE(controller->isPictureInPictureWindowVisible());
    EXPECT_FALSE(controller->_pipWindow()->isHidden());
}

TEST_F(KSPIPTest, QuittingTheFloatingApplicationFromTheSwitcherHidesItAtOnce) {
    startPictureInPicture();
    const auto quit = [](const std::string& bundleIdentifier) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSMainDisplaySceneManager::kAppSwitcherQuitAppNotification), nullptr,
            Value(Value::Dictionary{
                {std::string(KSMainDisplaySceneManager::kAppSwitcherQuitAppBundleIdentifierKey),
                 Value(bundleIdentifier)}}));
    };
    // An application that is not floating leaves the content alone. The second call names the
    // fixture's video application, and the controller reports the content as not visible without
    // any clock step.
    quit("com.example.other");
    EXPECT_TRUE(controller->isPictureInPictureWindowVisible());
    quit("com.example.video");
    EXPECT_FALSE(controller->isPictureInPictureWindowVisible());
    EXPECT_TRUE(
        controller->_hiddenReasons().contains(std::string(KSPIPController::kSwitcherAppExitHiddenReason)));
}

TEST_F(KSPIPTest, TheMarginKeepsClearOfTheDockAndTheDockedKeyboard) {
    startPictureInPicture();
    // The dock's height is read rather than written as a number, so the expected margins follow
    // the dock if its size changes.
    const double dock = KSDockIconListView::defaultHeight();

    // This frame would give a margin of 300. It is not kept for later either: once boot completes,
    // the margin below is the dock's height and not 300.
    postKeyboardFrame({{0, 1024 - 300}, {768, 300}});
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{})) << "dropped before boot completes";

    KSWorkspaceNoteSystemBootComplete();
    // The insets are in the order top, left, bottom, right. The 50 at the bottom is not added to
    // the dock: the margin stays at the dock's height alone.
    controller->applyPictureInPictureInsetsFromSourceDuration({0, 0, 50, 0}, KSPIPInsetsSource::Bulletin, 0);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, dock, 0}))
        << "the home screen: the dock";

    // The frame ends at 1024, the bottom of the screen, so the keyboard is docked and its 300
    // points replace the dock's height. The usual padding of 20 is added on top, which gives 320.
    postKeyboardFrame({{0, 1024 - 300}, {768, 300}});
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, 300, 0}));
    EXPECT_EQ(container()->contentViewPadding(), (EdgeInsets{20, 20, 320, 20}));
    // The content moves to its new place over time. Its lower edge then rests at 1024 - 320 = 704.
    RunLoop::advance(1);
    EXPECT_EQ(contentFrame().maxY(), 1024 - 320);

    // This frame ends at 600, well above the bottom of the screen, and is only 320 points wide.
    // The margin returns to the dock's height rather than keeping the last docked value.
    postKeyboardFrame({{100, 400}, {320, 200}});
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, dock, 0}))
        << "a floating keyboard takes no room";

    // Docks the keyboard at 300 again, so that the ignored change to 400 can be told apart from
    // one that was applied.
    postKeyboardFrame({{0, 1024 - 300}, {768, 300}});
    postKeyboardFrame({{0, 1024 - 400}, {768, 400}}, TKKeyboardWillChangeFrameNotification, true);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, 300, 0}))
        << "a frame change from a rotation waits for the rotation's own notice";
    postKeyboardFrame({{0, 1024 - 400}, {768, 400}}, TKKeyboardWillRotateNotification, true);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, 400, 0}));
    // Same name as the next notice but with the rotation flag set. The flag alone decides whether
    // the 400 points are kept or given back.
    postKeyboardFrame({{0, 1024}, {768, 400}}, TKKeyboardWillHideNotification, true);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, 400, 0}))
        << "hiding for a rotation keeps the room";
    postKeyboardFrame({{0, 1024}, {768, 400}}, TKKeyboardWillHideNotification);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, dock, 0}))
        << "a hidden keyboard gives its room back";

    // Each edge is worked out on its own: the bulletin supplies the top and the dock the bottom.
    // The new insets also replace the ones given earlier for the same source.
    controller->applyPictureInPictureInsetsFromSourceDuration({64, 0, 0, 0}, KSPIPInsetsSource::Bulletin, 0);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{64, 0, dock, 0}));
}

TEST_F(KSPIPTest, OnlyFloatingContentTakesTouches) {
    startPictureInPicture();
    // Read once the start has settled; a frame taken during an animation could miss the content's
    // final place.
    const Rect content = contentFrame();
    EXPECT_TRUE(controller->_pointInside({content.midX(), content.midY()}));
    EXPECT_FALSE(controller->_pointInside({100, 100})) << "the rest of the window lets touches through";

    // Stashed at the right edge, the content reaches past the window.
    dragContentBy({768 - contentCenter().x + 6, 0});
    // The drag puts the centre at x = 774, 6 points past the right edge at 768, so more than half
    // of the content lies outside. The next check depends on the stash, so the test stops here
    // without it.
    ASSERT_TRUE(container()->isContentViewStashed());
    EXPECT_TRUE(controller->_pointInside({768 + 3, contentCenter().y})) << "tested at the last column";
}

TEST_F(KSPIPTest, TheWindowSitsAboveTheLockScreenAndBelowAlerts) {
    startPictureInPicture();
    EXPECT_EQ(controller->_pipWindow()->windowLevel(), KSPrototypeController::kLockScreenWindowLevel + 30);
    // The level is held in two places, the window and the container's layout element, and the two
    // must agree.
    EXPECT_EQ(container()->displayLayoutElementLevel(), KSPrototypeController::kLockScreenWindowLevel + 30);
}

TEST_F(KSPIPTest, TheWindowRisesAboveAFullyPresentedControlCentre) {
    startPictureInPicture();
    const TKWindowLevel lockScreen = KSPrototypeController::kLockScreenWindowLevel;
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    // The level is expected to change within this call, both when the control centre is presented
    // and when it goes, so no clock step follows.
    controlCenter->setPresented(true);
    EXPECT_EQ(controller->_pipWindow()->windowLevel(), lockScreen + 41);
    EXPECT_EQ(container()->displayLayoutElementLevel(), lockScreen + 41);
    controlCenter->setPresented(false);
    EXPECT_EQ(controller->_pipWindow()->windowLevel(), lockScreen + 30);
}

namespace {

// Brings a banner down in the time the banner container takes.
class BannerAnimator final : public Object, public TKViewControllerAnimatedTransitioning {
public:
    // The same duration whatever the context, since the test has no real transition to hand over.
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return 0.375;
    }
    // Empty because no banner view is moved; the margin is expected to follow from the
    // notifications alone.
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {}
};

} // namespace

TEST_F(KSPIPTest, TheContentKeepsClearOfABannerWhileItShows) {
    startPictureInPicture();
    KSWorkspaceNoteSystemBootComplete();
    const auto animator = std::make_shared<BannerAnimator>();
    // The frame is optional because the notice for dismissal is posted without one; the key is
    // then left out altogether. The animator is cast to Object so that a Value can carry it.
    const auto post = [&](std::string_view name, std::optional<Rect> frame) {
        Value::Dictionary userInfo{{std::string(KSBulletinPresentationAnimatorKey),
                                    Value(std::static_pointer_cast<Object>(animator))}};
        if (frame)
            userInfo[std::string(KSBulletinPresentationFrameKey)] = KSBulletinPresentationFrameValue(*frame);
        NotificationCenter::defaultCenter()->post(std::string(name), nullptr, Value(std::move(userInfo)));
    };
    const double dock = KSDockIconListView::defaultHeight();
    // The banner starts above the screen, from y = -90 to 0. The margin must come from its height
    // of 90, as the lower edge of this frame would give 0.
    post(KSBulletinWindowWillPresentBulletinNotification, Rect{{0, -90}, {768, 90}});
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{90, 0, dock, 0}));
    EXPECT_EQ(container()->contentViewPadding().top, 110) << "the banner's height beyond the usual padding";
    // With no frame to read, the dismissal itself must clear the top inset, leaving the dock's.
    post(KSBulletinWindowWillDismissBulletinNotification, std::nullopt);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, dock, 0}));
}

TEST_F(KSPIPTest, TheLibraryAnswersForTheApplicationOfAProcess) {
    EXPECT_TRUE(controller->shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(
        kVideoProcess));
    EXPECT_FALSE(
        controller->shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(7));

    // The handler writes to these locals by reference. The separate flag is needed because the
    // checks inside the handler prove nothing if it never runs.
    std::optional<HGPictureInPictureErrorCode> error;
    bool called = false;
    controller
        ->startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
            7, true, [&](bool success, auto reason) {
                called = true;
                EXPECT_FALSE(success);
                error = reason;
            });
    // Checked without advancing the clock: for an unknown process the handler is called before the
    // start call returns.
    EXPECT_TRUE(called);
    EXPECT_EQ(error, HGPictureInPictureErrorCode::NoApplication);

    // An interruption turns the answer to no even for the known process, and its end restores the
    // yes without registering the application again.
    controller->pictureInPictureInterruptionBegan();
    EXPECT_FALSE(controller->shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(
        kVideoProcess));
    controller->pictureInPictureInterruptionEnded();
    EXPECT_TRUE(controller->shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(
        kVideoProcess));
}

namespace {

// Adds nothing to the workspace fixture and only gives these tests a suite of their own. They need
// launched applications, which KSPIPTest does not set up.
class KSPIPWorkspaceTest : public KSTabletWorkspaceTest {};

} // namespace

TEST_F(KSPIPWorkspaceTest, SideInsetsCountOnlyWithASideApplicationInTheLayout) {
    installApplications({KSTestDevice::application("com.example.primary", true),
                         KSTestDevice::application("com.example.side", true)});
    KSWorkspaceNoteSystemBootComplete();
    const auto controller = KSShellServices::current().multitasking().pipController();
    launch("com.example.primary");
    // The expected margins hold only with an application on the display; on the home screen the
    // dock would count as well.
    ASSERT_EQ(identifierInRole(KSLayoutRole::Primary), "com.example.primary");

    controller->applyPictureInPictureInsetsFromSourceDuration({20, 0, 0, 0},
                                                              KSPIPInsetsSource::PrimaryApplication, 0);
    controller->applyPictureInPictureInsetsFromSourceDuration({44, 0, 0, 0},
                                                              KSPIPInsetsSource::SideApplication, 0);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{20, 0, 0, 0}))
        << "no dock over an application, and no side element";

    // The side insets are applied once more after the layout has changed, so the check does not
    // rely on the earlier call being remembered.
    putInSideRole(entityOf("com.example.side"));
    ASSERT_EQ(identifierInRole(KSLayoutRole::Side), "com.example.side");
    controller->applyPictureInPictureInsetsFromSourceDuration({44, 0, 0, 0},
                                                              KSPIPInsetsSource::SideApplication, 0);
    // The top is the larger of 20 and 44, not their sum of 64.
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{44, 0, 0, 0}));
}

TEST_F(KSPIPWorkspaceTest, TheWindowGoesBelowFullScreenAlertsAndJustBelowAlertItems) {
    installApplications({KSTestDevice::application("com.example.primary", true)});
    KSWorkspaceNoteSystemBootComplete();
    const auto controller = KSShellServices::current().multitasking().pipController();
    const auto library = controller->pictureInPictureController();
    // This fixture registers no video of its own, so the test adds one before it asks for process
    // 42 to start.
    library->addPictureInPictureApplication(
        std::make_shared<HGPictureInPictureApplication>(42, "com.example.video", Size{1920, 1080}, true));
    // No completion handler is passed; the window check further down shows whether the start
    // worked.
    controller
        ->startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
            42, false, nullptr);
    RunLoop::advance(1);
    const auto window = controller->_pipWindow();
    ASSERT_NE(window, nullptr);
    const TKWindowLevel lockScreen = KSPrototypeController::kLockScreenWindowLevel;
    EXPECT_EQ(window->windowLevel(), lockScreen + 30);

    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    // While the boot reason is in force, alert items are held back. It has to be lifted, and a
    // presenter set, before the item is activated.
    alertItems->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
    alertItems->setUnlockedAlertItemPresenter(std::make_shared<KSTestAlertItemPresenter>());
    const auto item = std::make_shared<KSTestAlertItem>();
    alertItems->activateAlertItem(item);
    ASSERT_TRUE(alertItems->hasVisibleAlert());
    // An alert item lifts the window from its usual level to one below the alert level, so the
    // content stays visible just beneath the alert.
    EXPECT_EQ(window->windowLevel(), TKWindowLevelAlert - 1);

    // The alert item has not been dismissed when the full-screen alert arrives. Both conditions
    // hold at once, which is what lets the last check show their order of precedence.
    const auto alert = std::make_shared<KSTestAlert>("A");
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    // Activating only starts the change; the alert is active once the workspace has settled.
    settle();
    ASSERT_NE(KSWorkspaceActiveAlert(), nullptr);
    EXPECT_EQ(window->windowLevel(), lockScreen - 1) << "a full-screen alert wins over the rest";
}
