/*
 * Boots a simulated shell, turns the device by shell commands and checks that the home screen's
 * window, root view and icon content follow, wait or refuse. Several tests first put a hold in
 * place (a named reason, a moving folder, a running scroll, disabled autorotation), turn the
 * device, and then look for the home screen to catch up once the hold is gone. Others follow a
 * turn outwards to the wallpaper, the keyboard, reachability and the shell's own orientation,
 * often by counting log lines. A few tests cover neighbouring matters: when labels are made and
 * which icons are visible.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSHomeScreenViewController.h"

#include "workspace/KSDisableActiveInterfaceOrientationChangeAssertion.h"
#include "core/Kestrine.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKKeyboardWindow.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKSoftwareKeyboard.h"
#include "toolkit/TKTextField.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Searches the log gathered so far, not just the lines of the last call. A test that wants a line
// to be absent has to clear the log first.
bool logged(std::string_view line) {
    return TestEnvironment::logs().containsMessage(line);
}

// A set-up, unlocked tablet on its home screen.
class KSHomeScreenViewControllerTests : public ::testing::Test {
public:
    void SetUp() override {
        // Boots the "tablet" device, whose home screen may turn; the "phone" device stays in
        // portrait. A fatal failure here skips the test body, so the tests use window and
        // controller unchecked.
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        window = KSShellServices::current().homeScreen().uiController()->window();
        controller = window->homeScreenViewController();
        ASSERT_TRUE(controller);
    }

    // Advances two seconds, so the turn has ended when this returns. Tests that need to look at
    // the middle of a turn, or at a folder or scroll still moving, run the shell command
    // themselves instead.
    void rotate(const std::string& orientation) {
        shell.run("rotate " + orientation);
        RunLoop::advance(2);
    }

    // Members are destroyed in reverse order, so the pointers to the window and its controller are
    // released before the shell goes.
    KSTestShell shell;
    std::shared_ptr<KSHomeScreenWindow> window;
    std::shared_ptr<KSHomeScreenViewController> controller;
};

} // namespace

TEST_F(KSHomeScreenViewControllerTests, TheHomeScreenTurnsWithTheDeviceAndLaysItsIconsOutForIt) {
    // The window keeps this size through the turn and the root view inside it swaps the sides:
    // with a window of 768 by 1024, the view would have to measure 1024 by 768.
    const Size portrait = window->bounds().size;
    rotate("landscape-left");
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(KSApp()->orientation().activeInterfaceOrientation()));
    EXPECT_EQ(window->activeInterfaceOrientation(), KSApp()->orientation().activeInterfaceOrientation());
    EXPECT_EQ(window->bounds().size, portrait) << "the window keeps the screen's frame";
    EXPECT_EQ(controller->view()->bounds().size, (Size{portrait.height, portrait.width}))
        << "its root view turns and takes the landscape size";
    const auto content = KSShellServices::current().homeScreen().iconController()->iconContentView();
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(content->orientation()));
    EXPECT_EQ(content->bounds().size, (Size{portrait.height, portrait.width}));

    rotate("portrait");
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(controller->view()->bounds().size, portrait);
    EXPECT_EQ(content->orientation(), TKInterfaceOrientation::Portrait);
}

// The lock screen keeps its own orientation; the home screen beneath it
// turns with the device, so that it is turned when the lock screen goes.
TEST(KSHomeScreenUnderTheLockScreenTests, TurnedWhileLockedTheHomeScreenComesBackTurned) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet").withoutUnlocking()));
    RunLoop::advance(2);
    // The turn is over before the home button is pressed, so the landscape size found at the end
    // cannot come from a turn that began after unlocking.
    shell.run("rotate landscape-left");
    RunLoop::advance(2);
    shell.run("press home");
    RunLoop::advance(2);
    const auto window = KSShellServices::current().homeScreen().uiController()->window();
    const Size screen = window->bounds().size;
    // The window's bounds keep the screen's portrait frame, so a turned root view shows up as the
    // same two sides swapped.
    EXPECT_EQ(window->homeScreenViewController()->view()->bounds().size, (Size{screen.height, screen.width}));
}

namespace {

// The labels of the dock's and the first page's icons, counted.
struct ShownLabels {
    // The three counts narrow down in turn: icons that have a view, those of them whose label view
    // exists, and those whose label view also has a width. So icons >= labelViews >= laidOut.
    std::size_t icons = 0;
    std::size_t labelViews = 0;
    std::size_t laidOut = 0;
};

// Reads the current shell services, so it needs a booted shell. It takes a fresh count at each
// call and creates no views itself: it asks the map for views that are already mapped.
ShownLabels labelsOfTheDockAndTheFirstPage() {
    const auto controller = KSShellServices::current().homeScreen().iconController();
    const auto& map = controller->homescreenIconViewMap();
    const auto root = controller->model()->rootFolder();
    ShownLabels labels;
    for (const auto& list : {root->dock(), root->listAtIndex(0)}) {
        for (const auto& icon : list->icons()) {
            const auto view = map->mappedIconViewForIcon(icon);
            // An icon without a mapped view counts nowhere, so the label counts can be compared
            // with icons directly.
            if (!view) continue;
            ++labels.icons;
            // The comparison adds 1 or 0. The line after it tests for the label view again before
            // reading its frame, because the label view may be null.
            labels.labelViews += view->label().labelView() != nullptr;
            labels.laidOut += view->label().labelView() && view->label().labelView()->frame().width() > 0;
        }
    }
    return labels;
}

} // namespace

TEST(KSHomeScreenUnderTheLockScreenTests, TheLabelsAreMadeWhenTheHomeScreenIsFirstPainted) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withoutUnlocking()));
    RunLoop::advance(2);
    const ShownLabels underTheLockScreen = labelsOfTheDockAndTheFirstPage();
    // Without this the zero below would prove nothing, since no icons would also mean no label
    // views.
    ASSERT_GT(underTheLockScreen.icons, 4u);
    EXPECT_EQ(underTheLockScreen.labelViews, 0u);
    // A picture of the lock screen paints nothing of the home screen beneath it.
    ASSERT_TRUE(TKRenderer::surfaceWithScreenScale(nullptr, 1));
    // The count is taken again after rendering, because rendering is what could have made the
    // labels.
    EXPECT_EQ(labelsOfTheDockAndTheFirstPage().labelViews, 0u);

    shell.turnOnScreenAndUnlock();
    RunLoop::advance(2);
    // This is the first picture taken with the home screen showing. The same picture has to create
    // the labels and give them their frames, which is why labelViews and laidOut are both compared
    // with icons after a single render.
    ASSERT_TRUE(TKRenderer::surfaceWithScreenScale(nullptr, 1));
    const ShownLabels shown = labelsOfTheDockAndTheFirstPage();
    EXPECT_EQ(shown.icons, underTheLockScreen.icons);
    EXPECT_EQ(shown.labelViews, shown.icons);
    EXPECT_EQ(shown.laidOut, shown.icons) << "each label has its place in the picture that first shows it";
}

TEST_F(KSHomeScreenViewControllerTests, ReasonsHoldTheHomeScreenStillAndTheLastOneToGoLetsItCatchUp) {
    // An empty reason is refused with an exception, whichever way the flag points here, since a
    // hold without a name could not be told from another when it is released.
    EXPECT_THROW(controller->setAllowIconRotationForReason(false, ""), InternalInconsistencyException);
    // Cleared so that the check for a missing line sees just what the next call logs. Releasing a
    // reason that was never held must not be reported as enabling rotation.
    TestEnvironment::logs().clear();
    controller->setAllowIconRotationForReason(true, "never held");
    EXPECT_FALSE(logged("Enabling home screen icon rotation for reason: never held"));

    // Twice for one reason is one reason: one allow lets go of it.
    controller->setAllowIconRotationForReason(false, "KSOrientationLockForSwitcher");
    controller->setAllowIconRotationForReason(false, "KSOrientationLockForSwitcher");
    EXPECT_TRUE(logged("Disabling home screen icon rotation for reason: KSOrientationLockForSwitcher"));
    EXPECT_FALSE(controller->shouldAutorotate());
    // The device itself turns; just the home screen stays. That difference is what it has to make
    // up when the reason is released.
    rotate("landscape-left");
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait) << "held still";

    // Must come before the release, because the release starts the catching up. The orientation is
    // then checked with no run loop step in between, which an animated turn could not be relied on
    // to pass.
    controller->disableAnimationForNextIconRotation();
    controller->setAllowIconRotationForReason(true, "KSOrientationLockForSwitcher");
    EXPECT_TRUE(controller->allowsIconRotation());
    EXPECT_TRUE(logged("Nudging home screen window orientation because icon rotation changed."));
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(window->activeInterfaceOrientation()))
        << "caught up at once, without animation";
}

// A turn of the device while a folder moves waits for it to stop.
TEST_F(KSHomeScreenViewControllerTests, AMovingFolderHoldsTheHomeScreenStillUntilItStops) {
    const auto icons = KSShellServices::current().homeScreen().iconController();
    ASSERT_TRUE(controller->shouldAutorotate());
    // Two separate flags hold the home screen still, one for a folder being made and one for a
    // folder moving. Each is set alone, so either one failing to hold is caught.
    for (const bool creation : {false, true}) {
        SCOPED_TRACE(creation ? "a folder being made" : "a folder opening or closing");
        creation ? KSIconControllerTestApi::setAnimatingFolderCreation(*icons, true)
                 : KSIconControllerTestApi::setHasAnimatingFolder(*icons, true);
        EXPECT_FALSE(controller->shouldAutorotate());
        rotate("landscape-left");
        EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait) << "held still";
        creation ? KSIconControllerTestApi::setAnimatingFolderCreation(*icons, false)
                 : KSIconControllerTestApi::setHasAnimatingFolder(*icons, false);
        // Permission to turn returns with the flag, but the turn itself is looked for only after
        // the run loop has advanced.
        EXPECT_TRUE(controller->shouldAutorotate());
        RunLoop::advance(2);
        EXPECT_TRUE(TKInterfaceOrientationIsLandscape(window->activeInterfaceOrientation())) << "caught up";
        // The next round expects to be held in portrait, so the device has to be back there first.
        // The fatal check stops the test if it is not.
        rotate("portrait");
        ASSERT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
    }
}

TEST_F(KSHomeScreenViewControllerTests, ATurnHeldBackWhileAFolderOpensTakesEffectOnceItIsOpen) {
    const auto icons = KSShellServices::current().homeScreen().iconController();
    const auto folders = icons->model()->rootFolder()->folderIcons();
    ASSERT_FALSE(folders.empty());
    const auto folderIcon = *folders.begin();
    // Brings the folder's page up without animation, so that no scroll is running which would hold
    // back the turn for a different reason.
    icons->scrollToIconListContainingIconAnimate(folderIcon, false);
    // Written by the completion through a reference, so the opening has to end before this
    // variable goes; the two second advance below sees to that.
    bool opened = false;
    icons->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true,
                                                                   [&](bool finished) { opened = finished; });
    RunLoop::advance(0.05);
    ASSERT_TRUE(icons->hasAnimatingFolder());
    // Runs the command directly, because rotate() would advance two seconds and the folder would
    // be open before the check.
    shell.run("rotate landscape-left");
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait) << "held while it opens";

    RunLoop::advance(2);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(icons->hasAnimatingFolder());
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(window->activeInterfaceOrientation()));
}

// While its window's autorotation is off the home screen does not follow the
// device; the brackets nest, and an end without a begin changes nothing.
TEST_F(KSHomeScreenViewControllerTests, AWindowWithoutAutorotationHoldsTheHomeScreenUntilTheLastEnd) {
    // If this stray end were counted, the count would be -1, the two begins would raise it to 1
    // and the first end would already free the window. Ignored, the count runs 0, 1, 2, then 1
    // after the first end, which still holds.
    window->endDisablingInterfaceAutorotation();
    EXPECT_FALSE(window->isInterfaceAutorotationDisabled());
    window->beginDisablingInterfaceAutorotation();
    window->beginDisablingInterfaceAutorotation();
    rotate("landscape-left");
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait) << "held still";
    window->endDisablingInterfaceAutorotation();
    EXPECT_TRUE(window->isInterfaceAutorotationDisabled());
    // Turns the other way, so the device gives the window a new orientation to follow while one
    // begin is still open.
    rotate("landscape-right");
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait) << "one begin is left";
    window->endDisablingInterfaceAutorotation();
    // The check comes after a new turn of the device, so it shows that turns are followed again,
    // not that the last end makes the window catch up by itself.
    rotate("landscape-left");
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(window->activeInterfaceOrientation()));
}

TEST(KSHomeScreenViewControllerPhoneTests, AStandardPhoneHomeScreenStaysInPortrait) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    const auto window = KSShellServices::current().homeScreen().uiController()->window();
    const auto controller = window->homeScreenViewController();
    // Portrait is the single orientation in the mask and autorotation is refused as well; the turn
    // below then checks that the window really stays.
    EXPECT_EQ(controller->supportedInterfaceOrientations(), TKInterfaceOrientationMaskPortrait);
    EXPECT_FALSE(controller->shouldAutorotate());
    shell.run("rotate landscape-left");
    RunLoop::advance(2);
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
}

// The home screen shows what a person uses: hidden services and internal
// tools stay off its pages.
TEST(KSHomeScreenIconVisibilityTests, HiddenAndInternalApplicationsStayOffThePages) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    const auto model = KSShellServices::current().homeScreen().iconController()->model();
    struct Case {
        const char* bundleIdentifier;
        bool visible;
    };
    // The first case is the counterpart to the hidden ones: without it, a model that called every
    // icon invisible would pass.
    for (const Case& c : {Case{"com.orvane.calendar", true}, Case{"com.orvane.incallservice", false},
                          Case{"com.orvane.messages.alert-content", false}, Case{"com.orvane.diagnostics", false},
                          Case{"com.orvane.fieldtest", false}}) {
        SCOPED_TRACE(c.bundleIdentifier);
        // The model has an icon for hidden applications too. Finding one therefore says nothing
        // about visibility, which has to be asked for separately.
        const auto icon = model->applicationIconForBundleIdentifier(c.bundleIdentifier);
        ASSERT_TRUE(icon);
        EXPECT_EQ(model->isIconVisible(icon.get()), c.visible);
    }
}

// The default layout's folder holds applications a person sees, so it stays on
// the first page once the hidden ones are left out.
class KSHomeScreenDefaultFolderTests : public ::testing::TestWithParam<const char*> {};

TEST_P(KSHomeScreenDefaultFolderTests, TheDefaultFolderKeepsVisibleApplications) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice(GetParam())));
    const auto model = KSShellServices::current().homeScreen().iconController()->model();
    const auto folders = model->rootFolder()->folderIcons();
    // Looks the folder up by its display name, so it does not depend on where the folder stands.
    // An icon that answers no folder is skipped before its name is read.
    const auto utilities = std::ranges::find_if(folders, [](const std::shared_ptr<KSIcon>& icon) {
        const auto folder = icon->folder();
        return folder && folder->displayName() == "Utilities";
    });
    ASSERT_NE(utilities, folders.end());
    const auto applications = (*utilities)->folder()->leafIcons();
    // The loop below would pass without checking anything if the folder were empty.
    EXPECT_FALSE(applications.empty());
    for (const auto& icon : applications) {
        EXPECT_TRUE(model->isIconVisible(icon.get())) << *icon->leafIdentifier();
    }
}

// Runs the test once per device name; GoogleTest numbers the two runs /0 and /1 in this order.
INSTANTIATE_TEST_SUITE_P(Devices, KSHomeScreenDefaultFolderTests, ::testing::Values("phone", "tablet"));

// While the home screen turns, reachability cannot begin; once it has turned it can.
TEST_F(KSHomeScreenViewControllerTests, ReachabilityWaitsForTheTurnToEnd) {
    // Reachability is allowed on any device for the length of this test, because the fixture boots
    // a tablet; the setting is switched off again at the end.
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->reachabilitySettings()
        ->allowOnAllDevices = true;
    const auto reachability = KSShellServices::current().hardware().reachabilityManager();
    reachability->setReachabilityEnabled(true);
    rotate("landscape-left");
    // Back to portrait, where reachability is allowed.
    shell.run("rotate portrait");
    // A twentieth of a second into the turn back to portrait. The toggle must be refused because
    // of the running turn, since the same toggle works once the turn has ended.
    RunLoop::advance(0.05);
    reachability->toggleReachability();
    EXPECT_FALSE(reachability->reachabilityModeActive()) << "mid-turn";
    RunLoop::advance(2);
    ASSERT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
    reachability->toggleReachability();
    EXPECT_TRUE(reachability->reachabilityModeActive());
    // Leaves reachability again before the setting that allowed it is switched off.
    reachability->deactivateReachabilityModeForObserver(nullptr);
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->reachabilitySettings()
        ->allowOnAllDevices = false;
}

// The wallpaper hears the home screen's own turns: a turn of the home screen
// alone turns it too, and a turn of the device turns it once.
TEST_F(KSHomeScreenViewControllerTests, TheWallpaperTurnsWithTheHomeScreenOnce) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // Counts the wallpaper's log lines. The log already holds lines from booting, so the test
    // compares differences with the first count.
    const auto turns = [] {
        const auto& messages = TestEnvironment::logs().messages();
        return std::count_if(messages.begin(), messages.end(), [](const std::string& message) {
            return message.starts_with("Animating wallpaper orientation to ");
        });
    };
    const auto before = turns();
    rotate("landscape-left");
    EXPECT_EQ(wallpaper->orientation(),
              static_cast<std::int64_t>(KSApp()->orientation().activeInterfaceOrientation()));
    // One more line, not two: the wallpaper could hear of the turn both from the device and from
    // the home screen, and must animate once.
    EXPECT_EQ(turns(), before + 1);

    // Turns the home screen without turning the device, so the wallpaper can only learn of it from
    // the home screen. The third count is then before + 2.
    controller->forceIconInterfaceOrientationDuration(TKInterfaceOrientation::Portrait, 0.3);
    RunLoop::advance(1);
    EXPECT_EQ(wallpaper->orientation(), static_cast<std::int64_t>(TKInterfaceOrientation::Portrait));
    EXPECT_EQ(turns(), before + 2);
}

namespace {

// Counts the requests that reach the shell with the home screen's message, whether the shell acted
// on them or not.
std::size_t transitionNotes() {
    return TestEnvironment::logs().recordsContaining("(message: 'Home Screen is transitioning')").size();
}

} // namespace

// A turn of the device already moved the shell: the home screen's note of it
// changes nothing and turns nothing again.
TEST_F(KSHomeScreenViewControllerTests, TurningWithTheDeviceTheHomeScreenTellsTheShellWhichAlreadyStandsSo) {
    const auto before = transitionNotes();
    rotate("landscape-left");
    // A device turned to landscape-left gives the interface orientation LandscapeRight, which the
    // log writes as 3.
    ASSERT_EQ(KSApp()->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(transitionNotes(), before + 1) << "one turn, one note";
    // The shell had already changed with the device, so the home screen's request for 3 finds 3 in
    // place and is logged as not needed. That is the one note counted above.
    EXPECT_TRUE(logged("Active interface orientation not changing to 3 because we don't need to (message: 'Home "
                       "Screen is transitioning')."));
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
}

// Turned on its own, the home screen takes the shell's interface with it, and
// the window stands as it does; an assertion holding the shell still keeps
// the shell where it was, with the refusal logged.
TEST_F(KSHomeScreenViewControllerTests, TurnedOnItsOwnTheHomeScreenTurnsTheShellUnlessItIsHeldStill) {
    const Size portrait = controller->view()->bounds().size;
    rotate("landscape-left");
    // Counted after the first turn, whose own note must not be mixed up with that of the forced
    // turn.
    const auto before = transitionNotes();
    controller->forceIconInterfaceOrientationDuration(TKInterfaceOrientation::Portrait, 0.3);
    RunLoop::advance(1);
    EXPECT_EQ(KSApp()->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_TRUE(logged("Active interface orientation changing from 3 to 1  (message: 'Home Screen is "
                       "transitioning')."));
    // The forced turn changes the shell, and the shell's change could in turn ask the home screen
    // to turn. A second note here would mean that the two drive each other in a loop.
    EXPECT_EQ(transitionNotes(), before + 1) << "the shell's change does not turn the home screen again";
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(controller->view()->bounds().size, portrait);

    {
        // The shared pointer keeps the assertion alive to the end of this block, so it covers the
        // whole forced turn.
        const auto held = std::make_shared<KSDisableActiveInterfaceOrientationChangeAssertion>("test");
        controller->forceIconInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeLeft, 0);
        RunLoop::advance(1);
        // The refused request went from 1 (portrait) to 4 (LandscapeLeft). The shell stays in
        // portrait while the home screen's view takes the landscape size, so the two may disagree
        // while the assertion is held.
        EXPECT_EQ(KSApp()->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
        EXPECT_FALSE(TestEnvironment::logs()
                         .recordsContaining("Attempt to change active interface orientation from 1 to 4 (message: "
                                            "'Home Screen is transitioning'), but changes temporarily disabled")
                         .empty());
        EXPECT_EQ(controller->view()->bounds().size, (Size{portrait.height, portrait.width}))
            << "the home screen itself still turns";
    }
}

TEST_F(KSHomeScreenViewControllerTests, ATurnHeldBackWhileThePagesScrollTakesEffectWhenTheScrollEnds) {
    const auto root = KSShellServices::current().homeScreen().iconController()->_rootFolderController();
    // With a single page there would be nothing to scroll to, and the hold would not be tested.
    ASSERT_GT(root->iconListViewCount(), 1u);
    ASSERT_TRUE(root->setCurrentPageIndexAnimated(1, true));
    ASSERT_TRUE(root->isScrolling());
    // Runs the command without advancing time, so the scroll is still under way when the
    // orientation is checked.
    shell.run("rotate landscape-left");
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait) << "held while scrolling";

    RunLoop::advance(2);
    EXPECT_FALSE(root->isScrolling());
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(window->activeInterfaceOrientation()));
}

// A keyboard up for an open folder lies along the bottom of the turned home
// screen, having said beforehand where it goes.
TEST_F(KSHomeScreenViewControllerTests, TheKeyboardOfAnOpenFolderTurnsWithTheHomeScreen) {
    const auto icons = KSShellServices::current().homeScreen().iconController();
    const auto folders = icons->model()->rootFolder()->folderIcons();
    ASSERT_FALSE(folders.empty());
    const std::shared_ptr<KSIcon> folderIcon = *folders.begin();
    icons->scrollToIconListContainingIconAnimate(folderIcon, false);
    icons->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
    RunLoop::advance(1);
    ASSERT_TRUE(icons->hasOpenFolder());
    const auto field = std::make_shared<TKTextField>();
    // A text field has to be in a window before it can become first responder, and that is what
    // brings the keyboard up.
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    const auto keyboard = TKSoftwareKeyboard::sharedInstance();
    RunLoop::advance(1);
    ASSERT_TRUE(keyboard->isOnScreen());
    std::vector<Value> turns;
    // Registered after the keyboard has come up and before the turn. The block writes to turns by
    // reference, so the observer is removed before that vector goes out of scope.
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(TKKeyboardWillRotateNotification), nullptr, nullptr,
        [&](const Notification& notification) { turns.push_back(notification.userInfo()); });

    rotate("landscape-left");
    ASSERT_TRUE(TKInterfaceOrientationIsLandscape(window->activeInterfaceOrientation()));
    const Rect landscape = keyboard->frameOnScreen(true);
    ASSERT_EQ(turns.size(), 1u);
    // The notification is sent before the keyboard moves, yet the end frame it carries must equal
    // the frame read after the turn.
    EXPECT_EQ(TKKeyboardFrameEndFromUserInfo(turns.front()), landscape);
    EXPECT_TRUE(turns.front()[TKKeyboardFromRotationUserInfoKey].boolValue());
    const auto& keyboardWindow = keyboard->_window();
    ASSERT_NE(keyboardWindow, nullptr);
    EXPECT_EQ(keyboardWindow->center(), (Point{landscape.midX(), landscape.midY()}));
    // The keyboard's window is turned as a whole, so its own width and height are the screen
    // frame's swapped: a frame 1024 wide and 400 high would mean bounds 400 wide and 1024 high,
    // around the same centre.
    EXPECT_EQ(keyboardWindow->bounds().size, (Size{landscape.height(), landscape.width()}));

    NotificationCenter::defaultCenter()->removeObserver(observer);
    // Gives up first responder before the field leaves the window, so the keyboard is not left
    // serving a field that is gone.
    field->resignFirstResponder();
    field->removeFromSuperview();
}
