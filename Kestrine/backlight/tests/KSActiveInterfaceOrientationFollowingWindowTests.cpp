/*
 * Turns a simulated application and checks that a window follows its interface orientation: at
 * once when shown, with the application's rotation while visible, and not at all while hidden. The
 * fixture installs the application and a process-wide rotation handler that records each turn, so
 * start() must run before a window is made or rotate() is called. The last case leaves rotation
 * aside and checks which touches the window takes.
 */
#include "base/KSActiveInterfaceOrientationFollowingWindow.h"

#include "core/tests/KSWindowTesting.h"

#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using O = TKInterfaceOrientation;

// The window pointer is not owning; it only tells which window turned.
struct Turn {
    const TKWindow* window;
    O orientation;
    double duration;
};

// The application in `orientation`, and every turn of a window's interface.
class KSActiveInterfaceOrientationFollowingWindowTests : public ::testing::Test {
protected:
    void start(O orientation) {
        application = KSWindowTesting::installApplicationInOrientation(orientation);
        // The handler captures the fixture and is held statically by TKWindow, so TearDown has to
        // clear it before the fixture is destroyed.
        TKWindow::_setInterfaceRotationHandler([this](TKWindow& window, O turned, double duration) {
            turns.push_back({&window, turned, duration});
        });
    }
    void TearDown() override { TKWindow::_setInterfaceRotationHandler(nullptr); }
    void rotate(O orientation, double duration) {
        application->orientation().noteInterfaceOrientationChangedDurationLogMessage(orientation, duration,
                                                                                     "test");
    }
    // The window is returned already visible, so its first turn to the application's orientation
    // has been recorded by then.
    std::shared_ptr<KSActiveInterfaceOrientationFollowingWindow> makeWindow() {
        auto window = KSActiveInterfaceOrientationFollowingWindow::withScreenDebugName(nullptr, "Following");
        window->setHidden(false);
        return window;
    }

    std::shared_ptr<Kestrine> application;
    std::vector<Turn> turns;
};

TEST_F(KSActiveInterfaceOrientationFollowingWindowTests, AWindowShownInLandscapeIsInLandscapeAtOnce) {
    start(O::LandscapeLeft);
    const auto window = makeWindow();
    EXPECT_EQ(window->interfaceOrientation(), O::LandscapeLeft);
    ASSERT_FALSE(turns.empty());
    EXPECT_EQ(turns.back().duration, 0.0) << "without animation";
    window->setHidden(true);
}

TEST_F(KSActiveInterfaceOrientationFollowingWindowTests, AHalfTurnLongerThanTheWindowRotationTakesHalfTheTime) {
    start(O::Portrait);
    const auto window = makeWindow();
    const double rotation = application->windowRotationDuration();
    // The rows run in order on one window, so each turn starts from the orientation of the row
    // before. Portrait to upside down is a half turn: twice the rotation duration is offered and
    // half of that is taken. The way back offers exactly one rotation duration, which is not
    // longer, so it stays whole. Portrait to landscape right is a quarter turn and keeps its
    // double duration. Landscape right to left is a half turn again, so 3 becomes 1.5.
    const struct {
        O to;
        double offered;
        double taken;
    } cases[] = {
        {O::PortraitUpsideDown, rotation * 2, rotation},
        {O::Portrait, rotation, rotation},
        {O::LandscapeRight, rotation * 2, rotation * 2},
        {O::LandscapeLeft, rotation * 3, rotation * 1.5},
    };
    for (const auto& c : cases) {
        // Clearing first makes the last recorded turn belong to this row and not to an earlier
        // one.
        turns.clear();
        rotate(c.to, c.offered);
        EXPECT_EQ(window->interfaceOrientation(), c.to);
        ASSERT_FALSE(turns.empty());
        EXPECT_DOUBLE_EQ(turns.back().duration, c.taken) << static_cast<int>(c.to);
    }
    window->setHidden(true);
}

TEST_F(KSActiveInterfaceOrientationFollowingWindowTests, AHiddenWindowStopsFollowingAndTurnsAtOnceWhenShownAgain) {
    start(O::Portrait);
    const auto window = makeWindow();
    window->setHidden(true);
    rotate(O::LandscapeRight, 0.4);
    EXPECT_EQ(window->interfaceOrientation(), O::Portrait);
    window->setHidden(false);
    EXPECT_EQ(window->interfaceOrientation(), O::LandscapeRight);
    window->setHidden(true);
}

TEST_F(KSActiveInterfaceOrientationFollowingWindowTests, TouchesOnTheBareWindowOrItsRootViewPassThrough) {
    start(O::Portrait);
    const auto controller = std::make_shared<TKViewController>();
    const auto window = KSActiveInterfaceOrientationFollowingWindow::withScreenDebugNameRootViewController(
        nullptr, "Following", controller);
    window->setHidden(false);
    // The content covers 10 to 60 on both axes, so (20, 20) hits it while (200, 300) reaches only
    // the root view or the window.
    const auto content = std::make_shared<TKView>(Rect{{10, 10}, {50, 50}});
    controller->view()->addSubview(content);
    EXPECT_NE(window->hitTestWithEvent({200, 300}, nullptr), nullptr) << "taken unless told to pass touches";
    window->setPassesTouchesThrough(true);
    EXPECT_EQ(window->hitTestWithEvent({200, 300}, nullptr), nullptr);
    EXPECT_EQ(window->hitTestWithEvent({20, 20}, nullptr), content);
    window->setHidden(true);
}

} // namespace
