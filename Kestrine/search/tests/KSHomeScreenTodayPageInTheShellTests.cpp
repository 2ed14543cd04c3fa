/*
 * Boots a test shell, swipes to the today page and back with injected touches, and reads the
 * parallax from the transform that a tilt gives the icon pages. The transform taken before the
 * first swipe is the reference for the last check.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "icons/tests/MotionEffectTestSupport.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "rearward/RWSTouchInjector.h"
#include "toolkit/TKScrollView.h"

#include <gtest/gtest.h>

// The today page beside the first icon page holds the icon pages' parallax
// off while it shows.
TEST(KSHomeScreenTodayPageInTheShellTests, TheIconPagesStandStillWhileTheTodayPageShows) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto view = KSShellServices::current().homeScreen().iconController()->_rootFolderController()->rootFolderView();
    ASSERT_NE(view, nullptr);
    const auto& pages = *view->scrollView();
    const Transform3D sliding = tiltedTransform(pages, 1);
    // Without this the identity checks below would also pass for pages that never slide.
    ASSERT_NE(sliding, Transform3D::identity()) << "the pages slide with the tilt";

    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe({40, 300}, {300, 300}, 0.3, 15));
    RunLoop::advance(3);
    ASSERT_TRUE(view->isSearchableTodayViewVisible());
    EXPECT_TRUE(view->isParallaxDisabled());
    EXPECT_EQ(tiltedTransform(pages, 1), Transform3D::identity());
    // Another reason outlives the today page's.
    view->_setParallaxDisabledForReason(true, "test");

    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe({300, 300}, {40, 300}, 0.3, 15));
    RunLoop::advance(3);
    ASSERT_FALSE(view->isSearchableTodayViewVisible());
    EXPECT_EQ(tiltedTransform(pages, 1), Transform3D::identity());
    // Parallax returns only when the last reason is withdrawn; leaving the today page was not
    // enough while "test" still held.
    view->_setParallaxDisabledForReason(false, "test");
    EXPECT_FALSE(view->isParallaxDisabled());
    EXPECT_EQ(tiltedTransform(pages, 1), sliding) << "configured again";
}
