/*
 * Checks how an open wallpaper tunnel on one alert of a stack affects the alerts below it, the
 * need for the wallpaper and the hiding of windows. The tests open and close tunnels on three
 * stacked alerts and read the result from the displays' alpha and from the shared shell services.
 * Those services answer for the whole stack, so closing one tunnel frees only what no other tunnel
 * still holds.
 */
#include "alerts/KSAlertWallpaperTunnelManager.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertWindow.h"
#include "alerts/tests/KSAlertTesting.h"
#include "scenes/KSWindowHidingManager.h"
#include "wallpaper/KSWallpaperController.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class KSAlertWallpaperTunnelManagerTests : public ::testing::Test {
protected:
    void SetUp() override {
        delegate = std::make_shared<KSTestAlertManagerDelegate>();
        manager = KSAlertManager::withScreenDelegate(TKScreen::mainScreen(), delegate);
        // The last one activated ends on top, so c goes in first and a last.
        for (const auto& made : {c, b, a}) {
            made->allowsStacking = true;
            made->translucent = true;
            manager->activate(made);
        }
    }

    // Compares the alpha with exactly 1 and needs an alert that still has a display, so it is not
    // to be asked about an alert after clearDisplay.
    static bool visible(const std::shared_ptr<KSTestAlert>& alert) {
        return alert->display()->alpha() == 1.0;
    }
    static bool wallpaperRequired() {
        return KSShellServices::current().wallpaper().wallpaperController()->isWallpaperRequired();
    }
    static bool hidingWindows() {
        return KSShellServices::current().scenes().windowHidingManager()->activeHideRange().isValid();
    }

    std::shared_ptr<KSTestAlertManagerDelegate> delegate;
    std::shared_ptr<KSAlertManager> manager;
    // a on top of b on top of c.
    std::shared_ptr<KSTestAlert> a = std::make_shared<KSTestAlert>("A");
    std::shared_ptr<KSTestAlert> b = std::make_shared<KSTestAlert>("B");
    std::shared_ptr<KSTestAlert> c = std::make_shared<KSTestAlert>("C");
};

} // namespace

TEST_F(KSAlertWallpaperTunnelManagerTests, ATunnelHidesTheStackedAlertsUntilItCloses) {
    const auto tunnels = KSShellServices::current().alerts().alertWallpaperTunnelManager();
    EXPECT_EQ(tunnels->alertManager(), manager);

    a->setWallpaperTunnelActive(true);
    EXPECT_TRUE(visible(a));
    EXPECT_FALSE(visible(b));
    EXPECT_FALSE(visible(c));
    EXPECT_TRUE(wallpaperRequired());
    EXPECT_TRUE(hidingWindows());
    // A match at position 0 tests the start of the text alone and leaves whatever follows the
    // heading unchecked.
    EXPECT_EQ(tunnels->dumpTunnelState().rfind("There are currently 2 hidden alert(s):\n", 0), 0U);

    a->setWallpaperTunnelActive(false);
    EXPECT_TRUE(visible(b));
    EXPECT_TRUE(visible(c));
    EXPECT_FALSE(wallpaperRequired());
    EXPECT_FALSE(hidingWindows());
    EXPECT_EQ(tunnels->dumpTunnelState(), "There are currently no hidden alerts; tunnel is not active\n");
}

TEST_F(KSAlertWallpaperTunnelManagerTests, AnAlertHiddenByTwoTunnelsShowsOnlyWhenBothClose) {
    a->setWallpaperTunnelActive(true);
    b->setWallpaperTunnelActive(true);
    a->setWallpaperTunnelActive(false);
    // c lies under both tunnels, so closing a's still leaves b's holding it.
    EXPECT_FALSE(visible(c));
    EXPECT_TRUE(wallpaperRequired());
    b->setWallpaperTunnelActive(false);
    EXPECT_TRUE(visible(c));
    EXPECT_FALSE(wallpaperRequired());
}

TEST_F(KSAlertWallpaperTunnelManagerTests, AHiddenAlertActivatedAgainIsShownBeforeItIsOnTop) {
    const auto tunnels = KSShellServices::current().alerts().alertWallpaperTunnelManager();
    a->setWallpaperTunnelActive(true);
    // c leaves the two hidden alerts as it comes to the top, while b, still under a's tunnel,
    // stays hidden, and the count drops to 1.
    manager->activate(c);
    EXPECT_TRUE(visible(c));
    EXPECT_FALSE(tunnels->isHidingAlert(c));
    EXPECT_TRUE(tunnels->isHidingAlert(b));
    EXPECT_EQ(tunnels->dumpTunnelState().rfind("There is currently 1 hidden alert(s):\n", 0), 0U);
}

TEST_F(KSAlertWallpaperTunnelManagerTests, DetachedAndViewlessAlertsOpenNoTunnel) {
    const auto detached = std::make_shared<KSTestAlert>("D");
    // Each of the two lacks one thing: the first has a display but was never activated, and a is
    // in the stack but has no display.
    detached->setDisplay(detached->alertDisplayViewWithSize({1, 1}));
    detached->setWallpaperTunnelActive(true);
    a->clearDisplay();
    a->setWallpaperTunnelActive(true);
    EXPECT_FALSE(wallpaperRequired());
    EXPECT_TRUE(visible(b));
}

TEST_F(KSAlertWallpaperTunnelManagerTests, ATunnelClosesWhenItsAlertLeavesItsViewAfterItsManagerLetItGo) {
    a->setWallpaperTunnelActive(true);
    ASSERT_TRUE(manager->deactivate(a));
    RunLoop::runUntilIdle();
    // The alert has to be able to close its tunnel without a manager, so the test first makes sure
    // that the manager has let go.
    ASSERT_FALSE(a->alertManager());
    // What an alert's view leaving its parent does.
    a->setWallpaperTunnelActive(false);
    EXPECT_FALSE(wallpaperRequired());
    EXPECT_FALSE(hidingWindows());
    EXPECT_TRUE(visible(b));
    EXPECT_TRUE(visible(c));
}

TEST_F(KSAlertWallpaperTunnelManagerTests, ClosingAnUpperTunnelKeepsTheWallpaperALowerTunnelStillNeeds) {
    ASSERT_TRUE(manager->deactivate(a));
    ASSERT_TRUE(manager->deactivate(b));
    RunLoop::runUntilIdle();
    // Alone in the window, c's tunnel hides no other alert.
    c->setWallpaperTunnelActive(true);
    manager->activate(b);
    b->setWallpaperTunnelActive(true);
    EXPECT_FALSE(visible(c));
    b->setWallpaperTunnelActive(false);
    EXPECT_TRUE(visible(c));
    // b's tunnel hid c, so closing it shows c again, but c's own tunnel is still open and goes on
    // needing the wallpaper and the hidden windows.
    EXPECT_TRUE(wallpaperRequired());
    EXPECT_TRUE(hidingWindows());
    c->setWallpaperTunnelActive(false);
    EXPECT_FALSE(wallpaperRequired());
    EXPECT_FALSE(hidingWindows());
}
