/*
 * Checks that turning a window to the orientation a presented controller prefers leaves the
 * content behind it looking unturned, because a rotation on the presenting view cancels the turn
 * until the transition ends. Each row of the table gets its own window, presenter and presentation
 * controller, so no rotation carries over between rows. The order within a row matters: adjust the
 * window, inspect the counter rotation, then end the transition and see it undone.
 */
#include "banners/KSBulletinWindowPresentationController.h"

#include "graphics/AffineTransform.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

class Presented final : public TKViewController {
public:
    explicit Presented(TKInterfaceOrientation orientation) : orientation(orientation) {}
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return orientation;
    }
    TKInterfaceOrientation orientation;
};

} // namespace

TEST(KSBulletinWindowPresentationControllerTests,
     TheContentBehindKeepsItsLookWhileTheWindowTurnsToTheBanner) {
    struct Case {
        const char* name;
        TKInterfaceOrientation target;
        double angle;
    };
    const std::vector<Case> cases = {
        {"the same orientation changes nothing", TKInterfaceOrientation::Portrait, 0},
        {"portrait to landscape right", TKInterfaceOrientation::LandscapeRight, -std::numbers::pi / 2},
        {"portrait to upside down", TKInterfaceOrientation::PortraitUpsideDown, -std::numbers::pi},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 320, 480));
        const auto presenting = std::make_shared<TKViewController>();
        presenting->view()->setBounds(Rect::make(0, 0, 320, 480));
        const auto presented = std::make_shared<Presented>(test.target);
        KSBulletinWindowPresentationController controller(presented, presenting);
        EXPECT_TRUE(controller._containerIgnoresDirectTouchEvents());
        EXPECT_FALSE(controller.shouldRemovePresentersView());

        controller._adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
            window, presented, presenting);
        EXPECT_EQ(window->interfaceOrientation(), test.target);
        EXPECT_NEAR(controller.counterRotatedAngle(), test.angle, 1e-12);
        // A counter rotated view exists just when there is an angle to cancel: null for the
        // portrait row, set for the two rows that turn.
        EXPECT_EQ(controller._counterRotatedView() != nullptr, test.angle != 0);
        EXPECT_EQ(presenting->view()->transform(), AffineTransform::makeRotation(test.angle));
        // Only the transform may change. Even for the quarter turn the sides are not swapped to
        // 480 by 320.
        EXPECT_EQ(presenting->view()->bounds(), Rect::make(0, 0, 320, 480));

        controller.presentationTransitionDidEnd(true);
        EXPECT_FALSE(controller._counterRotatedView());
        const AffineTransform restored = presenting->view()->transform();
        // In a rotation a is the cosine and b the sine, so 1 and 0 mean no turn. The tolerance is
        // for rounding: the sine of pi as a double is about 1.2e-16, not zero.
        EXPECT_NEAR(restored.a, 1, 1e-12);
        EXPECT_NEAR(restored.b, 0, 1e-12);
    }
}
