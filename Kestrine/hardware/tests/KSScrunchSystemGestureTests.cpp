#include "base/KSShellServices.h"
#include "hardware/KSScrunchSystemGestureRecognizer.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "core/Kestrine.h"
#include "homescreen/KSUIController.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSScrunchAppsSystemGestureWorkspaceTransaction.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "rearward/RWSTouchInjector.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The first four-finger template of the pinch, where the fingers go down.
const std::vector<Point> kHand{{276, 313}, {644, 278}, {511, 207}, {112, 879}};

// The tablet past its start-up, unlocked, with the weather application in front.
class KSScrunchSystemGestureTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        application = shell.application();
        RunLoop::advance(1.1);
        ui = KSShellServices::current().homeScreen().uiController();
        ASSERT_TRUE(ui->scrunchSystemGestureRecognizer()) << "made on tablets";
        const auto weather =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                "com.orvane.weather");
        ASSERT_TRUE(weather);
        ASSERT_TRUE(KSTestLaunch(weather));
        RunLoop::advance(10);
        ASSERT_TRUE(frontmostIs("com.orvane.weather"));
    }

    static bool frontmostIs(const std::string& identifier) {
        const auto front = KSWorkspaceFrontmostApplication();
        return front && front->bundleIdentifier() == identifier;
    }

    static Point centreOf(const std::vector<Point>& hand) {
        Point centre;
        for (const Point& point : hand) {
            centre = {centre.x + point.x / hand.size(), centre.y + point.y / hand.size()};
        }
        return centre;
    }

    // The fingers go down on `hand`.
    static std::vector<long> putDown(const std::vector<Point>& hand) {
        std::vector<long> down;
        for (const Point& point : hand) {
            const auto finger = RWSTouchInjector::sharedInstance()->touchDown(point);
            EXPECT_TRUE(finger);
            down.push_back(finger.value_or(-1));
        }
        return down;
    }

    // The fingers move from `from` to `to` of their distance from the hand's
    // centre, in `steps` moves a sixtieth of a second apart.
    static void move(const std::vector<long>& down, const std::vector<Point>& hand, double from, double to,
                     int steps) {
        const Point centre = centreOf(hand);
        for (int step = 1; step <= steps; ++step) {
            RunLoop::advance(1.0 / 60);
            const double share = from + (to - from) * step / steps;
            for (std::size_t index = 0; index < hand.size(); ++index) {
                RWSTouchInjector::sharedInstance()->touchMove(
                    down[index], {centre.x + (hand[index].x - centre.x) * share,
                                  centre.y + (hand[index].y - centre.y) * share});
            }
        }
    }

    static void lift(const std::vector<long>& down) {
        for (const long finger : down) {
            RWSTouchInjector::sharedInstance()->touchUp(finger);
        }
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSUIController> ui;
};

} // namespace

TEST_F(KSScrunchSystemGestureTests, FourFingersClosingSendTheApplicationHomeStepByStep) {
    const auto down = putDown(kHand);
    move(down, kHand, 1, 0.75, 12);
    const auto transaction = ui->scrunchAppsTransaction();
    ASSERT_TRUE(transaction) << "the pinch began a transaction";
    ASSERT_TRUE(transaction->animationController());
    EXPECT_LT(ui->scrunchSystemGestureRecognizer()->cumulativePercentage(), 0) << "closing counts negative";
    EXPECT_FALSE(transaction->isIgnoringEvents()) << "the fingers are still down";
    lift(down);
    EXPECT_TRUE(application->isIgnoringInteractionEvents()) << "touches wait for the zoom to finish";
    RunLoop::advance(5);
    EXPECT_FALSE(ui->scrunchAppsTransaction());
    EXPECT_FALSE(application->isIgnoringInteractionEvents());
    EXPECT_FALSE(KSWorkspaceFrontmostApplication()) << "the home screen is in front";
}

TEST_F(KSScrunchSystemGestureTests, APinchOpenedAgainSpringsBackAndThreeFingersNeverBegin) {
    auto down = putDown(kHand);
    move(down, kHand, 1, 0.85, 8);
    ASSERT_TRUE(ui->scrunchAppsTransaction());
    move(down, kHand, 0.85, 1, 8);
    lift(down);
    RunLoop::advance(5);
    EXPECT_FALSE(ui->scrunchAppsTransaction());
    EXPECT_TRUE(frontmostIs("com.orvane.weather")) << "spread out again, the application springs back";

    const std::vector<Point> three{kHand[0], kHand[1], kHand[2]};
    down = putDown(three);
    move(down, three, 1, 0.5, 12);
    EXPECT_FALSE(ui->scrunchAppsTransaction());
    lift(down);
    RunLoop::advance(5);
    EXPECT_TRUE(frontmostIs("com.orvane.weather"));
}
