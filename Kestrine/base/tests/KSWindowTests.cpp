/*
 * Tests the shell's window classes: their class-level answers, the orientation and frame they
 * start with, and how they react to later changes. A window takes its starting orientation from
 * the application if its class, screen and root view controller allow it, sets the matching frame,
 * and then lets its layout strategy decide the final frame and clipping. For that reason the tests
 * install the application before they make a window. Tables of window makers run the same checks
 * over many classes, while small test types stand in for a strategy and for a window that follows
 * the status bar.
 */
#include "base/KSActiveInterfaceOrientationFollowingWindow.h"
#include "base/KSDefaultWindowLayoutStrategy.h"
#include "base/KSRecycledViewsContainer.h"
#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "base/KSWindowLayoutStrategy.h"
#include "core/tests/KSWindowTesting.h"

#include "alerts/KSAlertWindow.h"
#include "assistant/KSAssistantWindow.h"
#include "backlight/KSHUDWindow.h"
#include "banners/KSBulletinWindow.h"
#include "car/KSCorvidAlertWindow.h"
#include "base/KSIgnoredForAutorotationSecureWindow.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "search/KSIsolationTankWindow.h"

#include "foundation/LogFormat.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace KSWindowTesting;

namespace {

using O = TKInterfaceOrientation;
using WindowMaker =
    std::function<std::shared_ptr<KSWindow>(std::shared_ptr<TKScreen>, std::shared_ptr<TKViewController>)>;

// Wraps each class's static factory in one common signature, so that window classes can be listed
// as data in the test tables. The fixed debug name "Test" is checked by the first test.
template <class Window> WindowMaker maker() {
    return [](std::shared_ptr<TKScreen> screen, std::shared_ptr<TKViewController> controller) {
        return Window::withScreenDebugNameRootViewController(std::move(screen), "Test",
                                                             std::move(controller));
    };
}

// Answers a fixed frame and clipping, and remembers the frame the window had when asked.
class FixedLayoutStrategy final : public Object, public KSWindowLayoutStrategy {
public:
    FixedLayoutStrategy(Rect frame, bool clips) : _frame(frame), _clips(clips) {}

    Rect frameForWindow(const KSWindow& window) const override {
        // Recording the frame at the moment of the call shows what the window had set before it
        // asked. The method is const, so the list has to be mutable.
        framesAsked.push_back(window.frame());
        return _frame;
    }
    bool shouldClipForWindow(const KSWindow& /*window*/) const override { return _clips; }

    // Left public so that a test can change the answer after windows have been made with this
    // strategy.
    Rect _frame;
    bool _clips;
    mutable std::vector<Rect> framesAsked;
};

// A window class that follows status-bar height changes.
class StatusBarFollowingWindow final : public KSWindowSubclass<StatusBarFollowingWindow, KSWindow> {
public:
    // KSWindow answers true here, which shuts the height changes out, so a class has to override
    // this to receive them.
    bool ks_disableStatusBarHeightChanges() const override { return false; }
};

} // namespace

TEST(KSWindowTests, EachWindowClassAnswersItsClassLevelHooks) {
    struct Case {
        std::string className;
        WindowMaker make;
        bool autorotates;
        bool secure;
    };
    const std::vector<Case> cases{
        {"KSWindow", maker<KSWindow>(), false, false},
        {"KSSecureWindow", maker<KSSecureWindow>(), false, true},
        {"KSAlertWindow", maker<KSAlertWindow>(), true, true},
        {"KSAssistantWindow", maker<KSAssistantWindow>(), true, true},
        {"KSBulletinWindow", maker<KSBulletinWindow>(), true, true},
        {"KSHUDWindow", maker<KSHUDWindow>(), false, true},
        {"KSHomeScreenWindow", maker<KSHomeScreenWindow>(), true, false},
        {"KSSceneLayoutWindow", maker<KSSceneLayoutWindow>(), false, true},
        {"KSIsolationTankWindow", maker<KSIsolationTankWindow>(), false, true},
        {"KSActiveInterfaceOrientationFollowingWindow", maker<KSActiveInterfaceOrientationFollowingWindow>(),
         false, true},
        {"KSIgnoredForAutorotationSecureWindow", maker<KSIgnoredForAutorotationSecureWindow>(), false, true},
        {"KSCorvidAlertWindow", maker<KSCorvidAlertWindow>(), true, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.className);
        // A null screen stands for the main screen and a null controller for none, as the screen
        // check below confirms.
        const std::shared_ptr<KSWindow> window = testCase.make(nullptr, nullptr);
        EXPECT_EQ(window->className(), testCase.className);
        EXPECT_EQ(window->ks_autorotates(), testCase.autorotates);
        EXPECT_TRUE(window->ks_disableStatusBarHeightChanges());
        EXPECT_EQ(window->_isSecure(), testCase.secure);
        // The hook above is the answer of the class, while this is the state of the window. They
        // agree here because the main screen allows rotation; on another screen the state can be
        // false though the class says true.
        EXPECT_EQ(window->autorotates(), testCase.autorotates);
        EXPECT_EQ(window->layoutStrategy(), KSWindow::defaultLayoutStrategy());
        EXPECT_EQ(window->screen(), TKScreen::mainScreen());
        EXPECT_EQ(window->_debugName(), "Test");
    }
}

TEST(KSWindowTests, AWindowStartsInTheOrientationItsClassScreenAndControllerAllow) {
    // The size is wider than it is tall, so a window there has a wide frame while its orientation
    // is still portrait.
    const auto external = TKScreen::withSizeScaleIdiom({800, 600}, 1, TKUserInterfaceIdiom::Unspecified);
    TKScreen::addScreen(external);
    struct Case {
        std::string name;
        WindowMaker make;
        std::optional<O> application; // nothing: no application object yet
        std::shared_ptr<TKScreen> screen;
        // No value means that no controller is passed at all, which leaves the orientation
        // unrestricted on that side.
        std::optional<TKInterfaceOrientationMask> controllerMask;
        O orientation;
        Rect frame;
    };
    const std::vector<Case> cases{
        {"a class that does not autorotate stays in portrait", maker<KSWindow>(), O::LandscapeRight, nullptr,
         std::nullopt, O::Portrait, Rect::make(0, 0, 375, 667)},
        {"an autorotating class takes the application's landscape", maker<KSHomeScreenWindow>(),
         O::LandscapeRight, nullptr, std::nullopt, O::LandscapeRight, Rect::make(0, 0, 667, 375)},
        {"and its other landscape", maker<KSAlertWindow>(), O::LandscapeLeft, nullptr, std::nullopt,
         O::LandscapeLeft, Rect::make(0, 0, 667, 375)},
        {"upside down keeps the portrait frame", maker<KSAlertWindow>(), O::PortraitUpsideDown, nullptr,
         TKInterfaceOrientationMaskAll, O::PortraitUpsideDown, Rect::make(0, 0, 375, 667)},
        {"a controller without the orientation falls back to portrait", maker<KSHomeScreenWindow>(),
         O::LandscapeRight, nullptr, TKInterfaceOrientationMaskLandscapeLeft, O::Portrait,
         Rect::make(0, 0, 375, 667)},
        {"a controller with it keeps it", maker<KSHomeScreenWindow>(), O::LandscapeRight, nullptr,
         TKInterfaceOrientationMaskLandscape, O::LandscapeRight, Rect::make(0, 0, 667, 375)},
        {"a screen that does not rotate", maker<KSAlertWindow>(), O::LandscapeRight, external, std::nullopt,
         O::Portrait, Rect::make(0, 0, 800, 600)},
        {"no application object yet", maker<KSHomeScreenWindow>(), std::nullopt, nullptr, std::nullopt,
         O::Portrait, Rect::make(0, 0, 375, 667)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Has to come before the window is made, since the starting orientation is read from the
        // application at that point. Passing null also clears the application of the previous
        // case, which the last case depends on.
        KSSetApp(testCase.application ? installApplicationInOrientation(*testCase.application) : nullptr);
        std::shared_ptr<TKViewController> controller;
        if (testCase.controllerMask) {
            controller = std::make_shared<OrientationsViewController>(*testCase.controllerMask);
        }
        const std::shared_ptr<KSWindow> window = testCase.make(testCase.screen, controller);
        // The application's orientation is taken over only if nothing stands against it. For
        // example, with the application in LandscapeRight and a controller that allows
        // LandscapeLeft alone, the window doesn't turn to the other landscape but starts in
        // Portrait at 375 by 667.
        EXPECT_EQ(window->activeInterfaceOrientation(), testCase.orientation);
        // Either landscape swaps the main screen's sides to 667 by 375, whereas upside down keeps
        // them as in portrait.
        EXPECT_EQ(window->frame(), testCase.frame);
        // Clipping comes from the default strategy, as none is given.
        EXPECT_TRUE(window->clipsToBounds());
        // Each round installs its own application, so the system app's scene is taken down before
        // the next one begins.
        WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(WKSystemAppBundleID(), nullptr);
    }
}

TEST(KSWindowTests, TheStrategyDecidesFrameAndClippingAfterTheOrientationsFrameIsSet) {
    installApplicationInOrientation(O::LandscapeLeft);
    const auto strategy = std::make_shared<FixedLayoutStrategy>(Rect::make(10, 20, 30, 40), false);
    const auto window = KSHomeScreenWindow::withScreenLayoutStrategyDebugName(nullptr, strategy, "Strategy");
    EXPECT_EQ(window->layoutStrategy(), strategy);
    // The strategy is asked exactly once, and by then the window already has its landscape frame.
    // Asking earlier would hand a strategy that builds on the window's frame the wrong starting
    // point.
    EXPECT_EQ(strategy->framesAsked, (std::vector<Rect>{Rect::make(0, 0, 667, 375)}));
    EXPECT_EQ(window->frame(), Rect::make(10, 20, 30, 40));
    // Shows that the strategy's answer is used, since a window with the default strategy clips.
    EXPECT_FALSE(window->clipsToBounds());
}

TEST(KSWindowTests, TheDefaultStrategyIsSharedAndKeepsTheFrame) {
    const auto strategy = KSShellServices::current().base().defaultWindowLayoutStrategy();
    EXPECT_EQ(strategy, KSShellServices::current().base().defaultWindowLayoutStrategy());
    EXPECT_EQ(KSWindow::defaultLayoutStrategy(), strategy);
    const auto window = KSWindow::withScreenDebugName(nullptr, "Plain");
    window->setFrame(Rect::make(1, 2, 3, 4));
    // The default strategy returns whatever frame the window has at the time, so a frame set by
    // hand survives a layout.
    EXPECT_EQ(strategy->frameForWindow(*window), Rect::make(1, 2, 3, 4));
    EXPECT_TRUE(strategy->shouldClipForWindow(*window));
}

TEST(KSWindowTests, AutorotationFollowsTheClassAndScreenNotTheRequest) {
    installApplicationInOrientation(O::LandscapeRight);
    const auto plain = KSWindow::withScreenDebugName(nullptr, "Plain");
    // The first argument asks for autorotation and the second forces an update of the orientation.
    // The class doesn't autorotate, so neither has an effect.
    plain->setAutorotatesForceUpdateInterfaceOrientation(true, true);
    EXPECT_FALSE(plain->autorotates());
    EXPECT_EQ(plain->activeInterfaceOrientation(), O::Portrait);

    // The portrait-only controller makes the window start in Portrait while the application is in
    // LandscapeRight. This gives the forced update below something to change.
    const auto controller = std::make_shared<OrientationsViewController>(TKInterfaceOrientationMaskPortrait);
    const auto home = KSHomeScreenWindow::withScreenDebugNameRootViewController(nullptr, "Home", controller);
    ASSERT_EQ(home->activeInterfaceOrientation(), O::Portrait);
    // A request to stop autorotating is ignored as well, and without the force flag the
    // orientation stays as it was.
    home->setAutorotatesForceUpdateInterfaceOrientation(false, false);
    EXPECT_TRUE(home->autorotates());
    EXPECT_EQ(home->activeInterfaceOrientation(), O::Portrait);
    home->setAutorotatesForceUpdateInterfaceOrientation(false, true);
    // The forced update takes the application's orientation even though the controller allows
    // portrait only. The controller's mask limits the start, not this call.
    EXPECT_EQ(home->activeInterfaceOrientation(), O::LandscapeRight);

    const auto external = TKScreen::withSizeScaleIdiom({800, 600}, 1, TKUserInterfaceIdiom::Unspecified);
    TKScreen::addScreen(external);
    home->setScreen(external);
    // The screen is looked at again during this call: the class still autorotates, but the
    // external screen doesn't allow it, so the request for true ends in false.
    home->setAutorotatesForceUpdateInterfaceOrientation(true, true);
    EXPECT_FALSE(home->autorotates());
}

TEST(KSWindowTests, TheRootViewControllerIsInstalledAndTheWindowStaysHidden) {
    const auto controller = std::make_shared<OrientationsViewController>(TKInterfaceOrientationMaskAll);
    const auto window = KSWindow::withScreenDebugNameRootViewController(nullptr, "Root", controller);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->rootViewController(), controller);
    // The controller's view is placed directly in the window while the window is still hidden.
    EXPECT_EQ(controller->view()->superview(), window);
    // Being active takes two things, a root view controller and a visible window. Here the window
    // is still hidden, and the bare window below is visible but has no controller.
    EXPECT_FALSE(window->isActive());
    window->setHidden(false);
    EXPECT_TRUE(window->isActive());

    const auto bare = KSWindow::withScreenDebugName(nullptr, "Bare");
    bare->setHidden(false);
    EXPECT_FALSE(bare->isActive());
}

TEST(KSWindowTests, DescriptionsNameTheWindowByItsDebugName) {
    installApplicationInOrientation(O::LandscapeRight);
    const auto window = KSHomeScreenWindow::withScreenDebugName(nullptr, "Kestrine");
    // A negative level with a fraction tells cutting off from rounding: the level itself stays
    // -2.7, while the description shows -2 and not -3.
    window->setWindowLevel(-2.7);
    EXPECT_EQ(window->orientationSourceLevel(), -2.7);
    // The window was never shown and has no root view controller, hence "active = NO".
    EXPECT_EQ(
        window->orientationSourceDescription(),
        LogFormat::format("<KSHomeScreenWindow: %p; Kestrine; orientation = LandscapeRight; level = -2; "
                          "active = NO>",
                          {window.get()}));
    const std::string description = window->description();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the description begins with the text.
    EXPECT_EQ(description.rfind(LogFormat::format("<KSHomeScreenWindow: %p; Kestrine; <", {window.get()}), 0),
              0u)
        << description;
    // The frame is the landscape one because the application was installed in LandscapeRight
    // before the window was made.
    EXPECT_NE(description.find("frame = {{0, 0}, {667, 375}}"), std::string::npos) << description;
}

TEST(KSWindowTests, TheRecycledViewsContainerIsMadeOnceAndStaysOutOfSight) {
    const auto window = KSWindow::withScreenDebugName(nullptr, "Recycling");
    const std::shared_ptr<KSRecycledViewsContainer> container = window->recycledViewsContainer();
    ASSERT_NE(container, nullptr);
    // The second call must return the container made by the first, since a new one each time would
    // add another subview to the window.
    EXPECT_EQ(window->recycledViewsContainer(), container);
    EXPECT_EQ(container->superview(), window);
    // The container is in the window's view tree, so it is kept from showing or taking touches in
    // several ways at once: an empty frame, hidden, fully transparent and with interaction off.
    EXPECT_EQ(container->frame(), Rect());
    EXPECT_TRUE(container->isHidden());
    EXPECT_EQ(container->alpha(), 0);
    EXPECT_FALSE(container->isUserInteractionEnabled());
}

TEST(KSWindowTests, StatusBarHeightChangesReachOnlyClassesThatFollowThem) {
    // Both windows share this strategy and get its first frame when they are made.
    const auto strategy = std::make_shared<FixedLayoutStrategy>(Rect::make(0, 20, 375, 647), true);
    const auto ignoring = KSWindow::withScreenLayoutStrategyDebugName(nullptr, strategy, "Ignoring");
    const auto following =
        StatusBarFollowingWindow::withScreenLayoutStrategyDebugName(nullptr, strategy, "Following");
    // Changed after both windows exist, so only a window that asks the strategy again can pick up
    // the new frame.
    strategy->_frame = Rect::make(0, 40, 375, 627);

    ignoring->handleStatusBarChangeFromHeightToHeight(20, 40);
    following->handleStatusBarChangeFromHeightToHeight(20, 40);

    // The window that ignores the change keeps its old frame. The other moves down by the 20
    // points the bar grew and loses as much height, from 647 to 627, so its bottom edge stays at
    // 667.
    EXPECT_EQ(ignoring->frame(), Rect::make(0, 20, 375, 647));
    EXPECT_EQ(following->frame(), Rect::make(0, 40, 375, 627));
}
