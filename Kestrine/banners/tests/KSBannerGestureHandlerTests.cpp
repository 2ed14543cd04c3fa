/*
 * Feeds a pull-down handler hand-made pan states, displacements and velocities, and checks where
 * the banner comes to rest. The handler reports each displacement to Mover, which resizes the
 * banner, so the handler works on a banner that really grows. A test sends began, then any changes
 * and the end, and advances the run loop until the settling is over. The outcome is read from the
 * last displacement, the controller's dismiss reason and the busy reason in the window controller.
 */
#include "banners/KSBannerContainerViewController.h"
#include "banners/KSBannerContextView.h"
#include "banners/KSBannerController.h"
#include "banners/KSBannerControllerTestApi.h"
#include "banners/KSBannerGestureHandler.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::int64_t kPan = KSBannerGestureHandler::kGestureTypePan;
constexpr std::int64_t kBegan = 1;
constexpr std::int64_t kChanged = 2;
constexpr std::int64_t kEnded = 3;
constexpr double kMinimum = 64;
constexpr double kMaximum = 200;
// The pull that opens the banner fully: 200 - 64 = 136.
constexpr double kPullDistance = kMaximum - kMinimum;
// Long enough for any settling to end.
constexpr double kSettleTime = 11;

// Stands in for the banner controller's delegate: the banner grows with the
// pull, between its collapsed and its full height.
class Mover final : public Object, public KSBannerGestureHandlerDelegate {
public:
    void handlerPulledBannerByDisplacement(KSBannerGestureHandler& handler, double displacement) override {
        // The raw value is stored before the height is clamped, so a test can see displacements
        // outside the banner's range, such as -64 or 166.
        displacements.push_back(displacement);
        // A displacement of 40 gives a height of 104, 150 would give 214 and is cut to 200, and
        // -20 stays at 64.
        const double height = std::clamp(kMinimum + displacement, kMinimum, kMaximum);
        handler.bannerView()->setFrame(Rect::make(0, 0, 320, height));
    }
    std::vector<double> displacements;
};

class KSBannerGestureHandlerTests : public testing::Test {
protected:
    // Gives the banner its collapsed height before a handler exists. A test that starts from an
    // open banner sets the larger frame itself before it feeds the began state.
    void SetUp() override {
        banner()->setFrame(Rect::make(0, 0, 320, kMinimum));
        banner()->setMaximumHeight(kMaximum);
        // Sticky, so that no timer takes it down while a test settles it.
        KSBannerControllerTestApi::noteBannerShownModalBusy(*controller, false, true);
    }
    std::shared_ptr<KSBannerContextView> banner() { return container->bannerContextView(); }
    std::shared_ptr<KSBannerGestureHandler> newHandler() {
        auto handler =
            KSBannerGestureHandler::pullDownHandlerWithBannerControllerBannerViewController(controller, container);
        handler->setDelegate(mover);
        return handler;
    }
    // Returns the handler's own answer: the tests expect false while the drag goes on and true
    // once it is over. The default y of 100 keeps the finger well away from the top edge.
    bool feed(const std::shared_ptr<KSBannerGestureHandler>& handler, std::int64_t state, double displacement,
              double velocity, double y = 100) {
        return handler->handleGestureTypeStateLocationDisplacementVelocity(kPan, state, {10, y}, displacement,
                                                                           velocity);
    }
    // Looks in the shared window controller and not in a handler, so it tells whether the reason
    // is held at all, whichever handler holds it.
    bool panBusy() const {
        return KSShellServices::current().banners().bulletinWindowController()->busyReasons().contains(
            KSBannerGestureHandler::kBusyReason);
    }

    std::shared_ptr<KSBannerController> controller = KSShellServices::current().banners().bannerController();
    std::shared_ptr<KSBannerContainerViewController> container = KSBannerContainerViewController::make();
    std::shared_ptr<Mover> mover = std::make_shared<Mover>();
};

} // namespace

TEST_F(KSBannerGestureHandlerTests, ASlowUpwardReleaseOfAnOpenedBannerKeepsItOpen) {
    const auto handler = newHandler();
    EXPECT_FALSE(feed(handler, kBegan, 0, 0));
    EXPECT_TRUE(panBusy());
    EXPECT_FALSE(feed(handler, kChanged, 150, 200));
    EXPECT_TRUE(banner()->isPulledDown());
    EXPECT_TRUE(feed(handler, kEnded, 150, -50));
    RunLoop::advance(kSettleTime);
    // The drag stopped at 150, beyond the full pull of 136, and the settling brings it back to
    // exactly 136.
    EXPECT_EQ(mover->displacements.back(), kPullDistance);
    EXPECT_FALSE(panBusy());
    // No recorded reason means that the release dismissed nothing.
    EXPECT_FALSE(controller->lastDismissReason());
}

TEST_F(KSBannerGestureHandlerTests, AFlickUpThrowsTheBannerAwayAsTheUsers) {
    const auto handler = newHandler();
    feed(handler, kBegan, 0, 0);
    feed(handler, kChanged, 40, 100);
    // The banner is still 40 points open here, but an upward speed of 300 decides against it,
    // where 50 in the test above did not.
    EXPECT_TRUE(feed(handler, kEnded, 40, -300));
    RunLoop::advance(kSettleTime);
    // The throw ends one collapsed height above the start, at -64.
    EXPECT_EQ(mover->displacements.back(), -kMinimum);
    EXPECT_EQ(controller->lastDismissReason(), 1);
    EXPECT_FALSE(panBusy());
}

TEST_F(KSBannerGestureHandlerTests, ReachingTheTopEdgeWhileMovingUpEndsTheDrag) {
    const auto handler = newHandler();
    feed(handler, kBegan, 0, 0, 30);
    // The speed is a mere 10, so it is the finger at y 0.5 that ends the drag, and a changed state
    // returns true without any ended state.
    EXPECT_TRUE(feed(handler, kChanged, -20, -10, 0.5));
    RunLoop::advance(kSettleTime);
    EXPECT_EQ(mover->displacements.back(), -kMinimum);
    EXPECT_EQ(controller->lastDismissReason(), 1);
}

TEST_F(KSBannerGestureHandlerTests, DisplacementsContinueFromWhereTheDragStarted) {
    // Started open: a pull down continues from the open height.
    banner()->setFrame(Rect::make(0, 0, 320, kMaximum));
    const auto fromOpen = newHandler();
    feed(fromOpen, kBegan, 0, 0);
    feed(fromOpen, kChanged, 30, 10);
    // The drag began with the banner already 136 open, so 30 more is reported as 166.
    EXPECT_EQ(mover->displacements.back(), kPullDistance + 30);
    fromOpen->invalidate();

    // Opened during the drag: pushing back up slides the whole banner up.
    banner()->setFrame(Rect::make(0, 0, 320, kMinimum));
    const auto opening = newHandler();
    feed(opening, kBegan, 0, 0);
    feed(opening, kChanged, 150, 10);
    // The finger is at 126, which is 10 short of the full pull. Once opened, the banner does not
    // shrink again: the handler reports 126 - 136 = -10, a shift of the open banner.
    feed(opening, kChanged, kPullDistance - 10, -10);
    EXPECT_EQ(mover->displacements.back(), -10);
}

TEST_F(KSBannerGestureHandlerTests, InvalidatingTwiceReleasesTheBusyReasonOnce) {
    const auto first = newHandler();
    feed(first, kBegan, 0, 0);
    first->invalidate();
    EXPECT_FALSE(panBusy());

    const auto second = newHandler();
    feed(second, kBegan, 0, 0);
    // The second handler now holds the busy reason. A repeated invalidation of the first must not
    // take it away.
    first->invalidate();
    EXPECT_TRUE(panBusy());

    // Invalidated while settling away: no dismissal.
    feed(second, kEnded, 0, -300);
    second->invalidate();
    // The full settling time is let pass to show that no late completion dismisses the banner.
    RunLoop::advance(kSettleTime);
    EXPECT_FALSE(panBusy());
    EXPECT_FALSE(controller->lastDismissReason());
}
