#include "base/KSShellServices.h"
#include "search/KSSearchGesture.h"

#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSIconController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

// Search pulled down over a home screen that reachability had moved down
// takes the home screen back up.
TEST(KSSearchGestureInTheShellTests, SearchShownOverAReachabilityShiftUndoesTheShift) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->reachabilitySettings();
    settings->allowOnAllDevices = true;
    const auto reachability = KSShellServices::current().hardware().reachabilityManager();
    reachability->setReachabilityEnabled(true);
    const auto icons = KSShellServices::current().homeScreen().iconController();
    reachability->toggleReachability();
    RunLoop::advance(2);
    ASSERT_TRUE(icons->reachability().isReachabilityModeActive());

    const auto search = KSShellServices::current().search().searchGesture();
    search->revealAnimated(false);
    RunLoop::advance(2);
    EXPECT_FALSE(icons->reachability().isReachabilityModeActive());

    search->resetAnimated(false);
    RunLoop::advance(2);
    reachability->deactivateReachabilityModeForObserver(nullptr);
    settings->allowOnAllDevices = false;
}

// Editing the icons stops the pull to search; leaving editing lets it pull again.
TEST(KSSearchGestureInTheShellTests, EditingTheIconsStopsThePull) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto icons = KSShellServices::current().homeScreen().iconController();
    const auto search = KSShellServices::current().search().searchGesture();
    ASSERT_TRUE(search->scrollView()->isScrollEnabled());

    icons->setIsEditing(true);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(icons->isEditing());
    EXPECT_FALSE(search->scrollView()->isScrollEnabled());

    icons->setIsEditing(false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(search->scrollView()->isScrollEnabled());
}
