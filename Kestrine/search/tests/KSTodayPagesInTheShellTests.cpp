/*
 * Boots a whole shell with a cover, locks it and swipes to the cover's today page, to check that
 * the page shows the shared widget controller live. The fixture boots, fetches the manager and the
 * cover, then locks, in that order, so a test body starts on a locked cover. The test looks at one
 * controller from both ends: through the page that hosts it and through the search services.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerTodayPageViewController.h"
#include "cover/KSFoyerTodayViewController.h"
#include "cover/KSFoyerViewController.h"
#include "cover/KSFoyerViewControllerTestApi.h"
#include "search/KSMultiplexedHostView.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraNavigationController.h"

#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/Value.h"
#include "rearward/RWSTouchInjector.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "toolkit/TKTextField.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The launched shell of a phone, locked with the cover as its lock screen.
class KSTodayPagesInTheShellTests : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        manager = KSShellServices::current().lock().lockScreenManager();
        cover = manager->foyerViewController();
        ASSERT_TRUE(cover);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        // A fatal failure in SetUp keeps the test body from running, so no swipe is made on a
        // screen that did not lock.
        ASSERT_TRUE(manager->isUILocked());
    }

    KSTestShell shell;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFoyerViewController> cover;
};

TEST_F(KSTodayPagesInTheShellTests, TheLockScreensTodayPageShowsTheSharedControllerLive) {
    // The touch moves 240 to the right at a constant height, from x 60 to x 300, which brings in
    // the today page.
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->swipe({60, 300}, {300, 300}, 0.3, 18));
    RunLoop::advance(1);
    ASSERT_EQ(cover->pages().lastSettledPageIndex(), KSFoyerViewControllerTestApi::indexOfTodayPage(*cover));
    const auto page = std::dynamic_pointer_cast<KSFoyerTodayPageViewController>(
        cover->pages().pageViewControllerAtIndex(KSFoyerViewControllerTestApi::indexOfTodayPage(*cover)));
    ASSERT_TRUE(page);
    const auto host = page->todayViewController();
    EXPECT_EQ(host->appearState(), TKViewControllerAppearState::Appeared);
    EXPECT_TRUE(host->isHosting());
    EXPECT_NE(host->multiplexedHostingView()->hostedContextId(), 0u) << "the tank is drawn in the page";

    const auto shared = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    const auto widgets = shared->_todayViewController();
    ASSERT_TRUE(widgets) << "the widget list of the widget controller";
    EXPECT_TRUE(widgets->view()->window());
    EXPECT_EQ(widgets->location(), 1) << "told it shows on the lock screen";
    const auto bar = shared->navigationController()->searchNavigationBar();
    ASSERT_TRUE(bar);
    // Laying out first keeps the check of the field's superview from depending on a layout pass
    // that has not run yet.
    bar->layoutIfNeeded();
    EXPECT_TRUE(bar->window());
    EXPECT_EQ(bar->searchField()->superview(), bar);
    EXPECT_FALSE(bar->isHidden());
}

} // namespace
