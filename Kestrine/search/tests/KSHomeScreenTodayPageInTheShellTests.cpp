#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"

#include "dispatch/RunLoop.h"
#include "kestrinefoundation/KSFWallpaperView.h"
#include "rearward/RWSTouchInjector.h"

#include <gtest/gtest.h>

// The today page beside the first icon page holds the wallpaper's parallax
// off while it shows.
TEST(KSHomeScreenTodayPageInTheShellTests, TheWallpaperHasNoParallaxWhileTheTodayPageShows) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto wallpaper = KSWallpaperController::sharedInstance();
    const auto wallpaperView =
        wallpaper->sharedWallpaperView() ? wallpaper->sharedWallpaperView() : wallpaper->homescreenWallpaperView();
    ASSERT_NE(wallpaperView, nullptr);
    wallpaperView->setParallaxFactor(1);
    wallpaperView->setParallaxEnabled(true);
    const auto view = KSIconController::sharedInstance()->_rootFolderController()->rootFolderView();
    ASSERT_NE(view, nullptr);

    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe({40, 300}, {300, 300}, 0.3, 15));
    RunLoop::advance(3);
    ASSERT_TRUE(view->isSearchableTodayViewVisible());
    EXPECT_TRUE(view->isParallaxDisabled());
    EXPECT_FALSE(wallpaperView->isParallaxEnabled());
    // Another reason outlives the today page's.
    view->_setParallaxDisabledForReason(true, "test");

    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe({300, 300}, {40, 300}, 0.3, 15));
    RunLoop::advance(3);
    ASSERT_FALSE(view->isSearchableTodayViewVisible());
    EXPECT_FALSE(wallpaperView->isParallaxEnabled());
    view->_setParallaxDisabledForReason(false, "test");
    EXPECT_FALSE(view->isParallaxDisabled());
    EXPECT_TRUE(wallpaperView->isParallaxEnabled()) << "configured again";
}
