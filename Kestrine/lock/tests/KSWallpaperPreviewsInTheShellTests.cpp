/*
 * Builds the lock-screen and home-screen wallpaper previews inside a booted shell and compares
 * them with the shell's live state. Each test runs twice, once with the cover and once with the
 * older lock screen, chosen by the test parameter that SetUp passes to the shell. The preview
 * views are made directly at a fixed size, while the snapshots come from the wallpaper
 * controller's preview cache. Snapshots can also be written out as images to look at, which has no
 * influence on the result.
 */
#include "base/KSShellServices.h"
#include "lock/KSLockScreenPreviewView.h"

#include "homescreen/KSHomeScreenPreviewView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "homescreen/KSRootFolderView.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperPreviewSnapshotCache.h"

#include "foundation/FileManager.h"
#include "graphics/TKImage.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The previews of a launched shell, with the cover (true) or the older lock screen.
class KSWallpaperPreviewsInTheShellTests : public testing::TestWithParam<bool> {
public:
    void SetUp() override { ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(GetParam()))); }

    // Where a person can look at a snapshot: KS_PREVIEW_SHOTS names a folder.
    static void keep(const std::shared_ptr<const TKImage>& image, const std::string& name) {
        // With the variable unset or no image this does nothing. Encoding and writing are not
        // asserted, so a failure there does not fail the test.
        if (const char* folder = std::getenv("KS_PREVIEW_SHOTS"); folder && image) {
            const auto bytes = image->pngData();
            if (bytes) FileManager::writeAtomically(std::string(folder) + "/" + name, *bytes);
        }
    }

    KSTestShell shell;
};

} // namespace

TEST_P(KSWallpaperPreviewsInTheShellTests, TheLockScreenPreviewShowsTheFixedMomentAndTheStandingControls) {
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    const auto view = KSLockScreenPreviewView::withFrame(Rect::make(0, 0, 375, 667), controller);
    const KSLockScreenPreviewView& preview = *view;
    EXPECT_EQ(preview.useFoyer(), GetParam());
    // The preview shows a constant date instead of the current time, so its look does not depend
    // on when it is made.
    EXPECT_EQ(preview.dateView()->date().timeIntervalSinceReferenceDate(),
              KSLockScreenPreviewView::kPreviewDateSinceReferenceDate);
    // One of the two controls exists at a time: with the cover there is a page control and no
    // slide-to-unlock view, with the older lock screen it is the other way round.
    EXPECT_EQ(preview.foyerPageControl() != nullptr, GetParam());
    EXPECT_EQ(preview.slideToUnlockView() == nullptr, GetParam());
    ASSERT_TRUE(preview.wallpaperView());
    // The snapshot look without the time, which the date view shows.
    ASSERT_TRUE(preview.statusBar());
    EXPECT_TRUE(preview.statusBar()->showsForegroundView());
    const auto& overrides = preview.statusBar()->localDataOverrides();
    EXPECT_FALSE(overrides.isEmpty());
    EXPECT_FALSE(overrides.overridesField(TKStatusBarOverrideData::Field::TimeString));
    // Applying the overrides to default data shows their effect: the time item comes out disabled,
    // rather than enabled with an empty text.
    EXPECT_FALSE(overrides.appliedTo(TKStatusBarData{}).itemIsEnabled[TKStatusBarView::kTimeItem]);

    const auto snapshot = controller->previewCache()->lockScreenSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_GT(snapshot->size().width, 0);
    // Separate names keep the second run from overwriting the first run's image.
    keep(snapshot, GetParam() ? "lock-cover.png" : "lock-legacy.png");
}

TEST_P(KSWallpaperPreviewsInTheShellTests, TheHomeScreenPreviewShowsTheIconsAndHandsThemBack) {
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    // The null stands in place of the icon controller. The preview must still be built, only
    // without folder content.
    const auto view = KSHomeScreenPreviewView::withFrame(Rect::make(0, 0, 375, 667), nullptr, controller);
    EXPECT_FALSE(view->folderContent());
    const auto snapshot = controller->previewCache()->homeScreenSnapshot();
    ASSERT_TRUE(snapshot);
    keep(snapshot, "home.png");
    // The locations are a bit mask; once the snapshot has been delivered, the home screen's bit
    // must not be set.
    EXPECT_EQ(controller->previewCache()->invalidatedLocations() & KSFWallpaperLocationHomeScreen, 0u);
}

// Bool() supplies false and true. The framework pairs them with the tests when the program starts,
// so the test defined below this line runs with both values too.
INSTANTIATE_TEST_SUITE_P(LockScreens, KSWallpaperPreviewsInTheShellTests, testing::Bool());

// The home-screen preview lays out the first page and the dock with icon
// views of its own, leaving the live home screen's views where they are, under
// a drawn status bar with the snapshot look and its time.
TEST_P(KSWallpaperPreviewsInTheShellTests, TheHomeScreenPreviewDrawsTheFirstPageWithItsOwnIconViews) {
    const auto icons = KSShellServices::current().homeScreen().iconController();
    const auto view = KSHomeScreenPreviewView::withFrame(Rect::make(0, 0, 375, 667), icons,
                                                         KSShellServices::current().wallpaper().wallpaperController());
    ASSERT_TRUE(view->folderContent());
    const auto page = view->folderContent()->currentIconListView();
    ASSERT_TRUE(page);
    const auto livePage = icons->rootIconListAtIndex(0);
    ASSERT_TRUE(livePage);
    ASSERT_FALSE(livePage->icons().empty());
    // The icons themselves are shared with the live page; only the views that draw them are
    // separate, as the checks below show.
    EXPECT_EQ(page->icons(), livePage->icons());
    const auto first = livePage->icons().front();
    const auto shown = page->iconViewForIcon(first);
    ASSERT_TRUE(shown);
    // The cast brings both sides to the same pointer type, so that this compares identity: the
    // view sits directly on the preview's page.
    EXPECT_EQ(shown->superview(), std::static_pointer_cast<TKView>(page));
    EXPECT_NE(shown, icons->homescreenIconViewMap()->mappedIconViewForIcon(first)) << "a view of its own";
    // Touching is allowed: with a status bar ending at 20, content starting at 20 passes and 19
    // fails.
    EXPECT_GE(view->folderContent()->frame().minY(), view->statusBar()->frame().maxY()) << "below the status bar";

    const auto& bar = view->statusBar();
    EXPECT_TRUE(bar->showsForegroundView());
    // The opposite of the lock-screen preview, whose date view shows the time and whose status bar
    // therefore leaves it out.
    EXPECT_TRUE(bar->localDataOverrides().overridesField(TKStatusBarOverrideData::Field::TimeString));
}
