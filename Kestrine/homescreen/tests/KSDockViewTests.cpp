/*
 * Checks how the dock view lays out its icon list, background and highlight line, and which kind
 * of background it shows. Each test first sets up a phone with a given screen scale and then
 * builds a dock, live or for a snapshot. Shared settings for motion, wallpaper and transparency
 * are changed around that step to see which background results and whether an existing dock
 * follows the change.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSDockView.h"
#include "testsupport/KSTestAfresh.h"

#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSHighlightView.h"

#include "core/KSCommonInitialize.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "homescreen/KSHighlightViewTestApi.h"
#include "icons/KSIconListModel.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKScreen.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void usePhone(double scale) {
    KSTestStartAfresh();
    // The image key holds height and alpha but no scale. Both 2x and 3x ask for
    // "highlight-0.05a-0.5h", so an image left over from the 2x pass would be returned at 3x with
    // the wrong pixel size.
    KSFMappedImageCache::systemAppPersistenteCache()->removeAllObjects();
    SWPlatform::sharedInstance()->setDeviceClass(1);
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({375, 667}, scale, TKUserInterfaceIdiom::Phone));
    // Runs last, when the device class and the main screen are already in place.
    KSCommonInitialize();
}

std::shared_ptr<KSDockView> dockView(bool forSnapshot) {
    auto list = std::make_shared<KSDockIconListView>(KSIconListModel::withFolderMaxIconCount({}, 4),
                                                     TKInterfaceOrientation::Portrait);
    return KSDockView::withDockListViewForSnapshot(list, forSnapshot);
}

// A plain picture: white above, black in the bottom quarter.
std::shared_ptr<TKImage> wallpaper(int width, int height) {
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For a height of 667 the integer limit is 500, so rows 0 to 499 are white and 500 to
            // 666 black. A 96-point dock strip begins at row 571, wholly inside the black part.
            pixels->setPixelAt(x, y, y < height * 3 / 4 ? TKPixel{255, 255, 255, 255} : TKPixel{0, 0, 0, 255});
        }
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

} // namespace

TEST(KSDockViewTests, HighlightLineIsOnePointOn1xAndHalfAPointAbove) {
    for (const double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        usePhone(scale);
        const auto dock = dockView(true);
        const double height = scale > 1 ? 0.5 : 1.0;
        EXPECT_EQ(dock->highlightView()->highlightHeight(), height);
        EXPECT_EQ(dock->highlightView()->highlightAlpha(), 0.05);

        // One point wide; a clear point, the line, a clear point, in pixels.
        const auto image = KSHighlightViewTestApi::highlightImageWithHeightAlpha(height, 0.05);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), static_cast<int>(scale));
        // The line has a clear point on either side, hence the 2. The heights are 3 pixels at 1x,
        // 5 at 2x, and 7.5 rounded to 8 at 3x.
        EXPECT_EQ(image->pixelHeight(), static_cast<int>(std::lround((height + 2) * scale)));
        const auto& pixels = *image->pixelBuffer();
        EXPECT_EQ(pixels.pixelAt(0, 0).alpha, 0);
        // The row numbered by the scale is the first one after the clear point. The expected alpha
        // of 12.75 cannot be stored in whole steps, so a difference of 1 is allowed.
        EXPECT_NEAR(pixels.pixelAt(0, static_cast<int>(scale)).alpha, 0.05 * 255, 1);
        EXPECT_EQ(pixels.pixelAt(0, pixels.height() - 1).alpha, 0);
        // Made once and kept.
        EXPECT_EQ(KSFMappedImageCache::systemAppPersistenteCache()->imageForKey(
                      KSHighlightViewTestApi::highlightImageKey(height, 0.05)),
                  image);
        EXPECT_EQ(KSHighlightViewTestApi::highlightImageWithHeightAlpha(height, 0.05), image);
    }
    EXPECT_EQ(KSHighlightViewTestApi::highlightImageKey(0.5, 0.05), "highlight-0.05a-0.5h");
}

TEST(KSDockViewTests, HighlightAlphaIsClamped) {
    usePhone(2);
    EXPECT_EQ(KSHighlightView::withFrameHighlightAlphaHighlightHeight(Rect{}, 1.7, 0.5)->highlightAlpha(), 1);
    EXPECT_EQ(KSHighlightView::withFrameHighlightAlphaHighlightHeight(Rect{}, -0.2, 0.5)->highlightAlpha(), 0);
}

// The background extends 30 points beyond the dock, so 96 becomes 126. For the top and left edges
// it also starts at -30, while the list keeps exactly the dock's bounds.
TEST(KSDockViewTests, BackgroundReachesPastTheDockTowardTheScreenEdge) {
    usePhone(2);
    struct Case {
        const char* name;
        Size size;
        std::uint64_t edge;
        Rect background;
        // The thickness of 2.5 is the half-point line with a clear point on either side; starting
        // at -1 puts the line itself at 0.
        Rect highlight;
    };
    const Case cases[] = {
        {"bottom", {375, 96}, KSDockView::kEdgeBottom, {{0, 0}, {375, 126}}, {{0, -1}, {375, 2.5}}},
        {"top", {375, 96}, KSDockView::kEdgeTop, {{0, -30}, {375, 126}}, {{0, -1}, {375, 2.5}}},
        {"right", {96, 375}, KSDockView::kEdgeRight, {{0, 0}, {126, 375}}, {{-1, 0}, {2.5, 375}}},
        {"left", {96, 375}, KSDockView::kEdgeLeft, {{-30, 0}, {126, 375}}, {{-1, 0}, {2.5, 375}}},
    };
    for (const bool forSnapshot : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (forSnapshot ? " snapshot" : " live"));
            const auto dock = dockView(forSnapshot);
            dock->setFrame({{0, 0}, c.size});
            dock->setDockEdge(c.edge);
            dock->layoutIfNeeded();
            EXPECT_EQ(dock->dockListView()->frame(), (Rect{{0, 0}, c.size}));
            EXPECT_EQ(dock->backgroundView()->frame(), c.background);
            EXPECT_EQ(dock->highlightView()->frame(), c.highlight);
        }
    }
}

TEST(KSDockViewTests, OnlyADockOnADeviceThatTiltsAndNotForASnapshotShowsTheLiveBlur) {
    usePhone(1);
    const auto live = dockView(false);
    EXPECT_NE(std::dynamic_pointer_cast<KSWallpaperEffectView>(live->backgroundView()), nullptr);

    // Switched off before a second dock is built, so the choice of background is read from a newly
    // created view.
    TKMotionEffects::sharedInstance()->setMotionEffectsSupported(false);
    const auto untilted = dockView(false);
    EXPECT_EQ(std::dynamic_pointer_cast<KSWallpaperEffectView>(untilted->backgroundView()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TKImageView>(untilted->backgroundView()), nullptr)
        << "a device without motion effects shows the still crop";
}

TEST(KSDockViewTests, ADockForASnapshotShowsTheStillCrop) {
    usePhone(1);
    KSShellServices::current().wallpaper().wallpaperController()->setWallpaperImageForVariant(
        wallpaper(375, 667), KSWallpaperVariantHomeScreen);
    const auto still = dockView(true);
    const auto imageView = std::dynamic_pointer_cast<TKImageView>(still->backgroundView());
    ASSERT_NE(imageView, nullptr);
    // Behind the list and the highlight.
    EXPECT_EQ(still->subviews().front(), imageView);
    const auto blurred =
        KSShellServices::current().wallpaper().wallpaperController()->homescreenLightForegroundBlurImage();
    ASSERT_NE(blurred, nullptr);
    ASSERT_NE(imageView->image(), nullptr);
    // The bottom strip, as tall against the image as the dock against the screen.
    EXPECT_EQ(imageView->image()->pixelWidth(), blurred->pixelWidth());
    // With a blurred image 667 pixels tall this gives 96 rows; the tolerance of 1 covers rounding
    // to whole pixels.
    EXPECT_NEAR(imageView->image()->pixelHeight(), blurred->pixelHeight() * 96.0 / 667, 1);
    // From the dark bottom of the wallpaper.
    const auto& strip = *imageView->image()->pixelBuffer();
    EXPECT_LT(strip.pixelAt(strip.width() / 2, strip.height() - 1).red, 128);

    // A new wallpaper refreshes the crop.
    const auto before = imageView->image();
    KSShellServices::current().wallpaper().wallpaperController()->setWallpaperImageForVariant(
        wallpaper(375, 667), KSWallpaperVariantHomeScreen);
    EXPECT_NE(imageView->image(), before);
}

// The alpha goes to the two decorations separately and not to the dock as a whole, which would
// fade the icons too.
TEST(KSDockViewTests, BackgroundAlphaFadesHighlightAndBackground) {
    usePhone(2);
    const auto dock = dockView(false);
    dock->setBackgroundAlpha(0.25);
    EXPECT_EQ(dock->highlightView()->alpha(), 0.25);
    EXPECT_EQ(dock->backgroundView()->alpha(), 0.25);
    EXPECT_EQ(dock->dockListView()->alpha(), 1);
}

TEST(KSDockViewTests, WithReducedTransparencyAFlatLightViewStandsInForTheBackgroundUntilItIsOff) {
    for (const bool forSnapshot : {false, true}) {
        SCOPED_TRACE(forSnapshot);
        usePhone(2);
        const auto accessibility = TKAccessibilitySettings::sharedInstance();
        // Set before the dock is created, so the flat view must be there without any change
        // notice.
        accessibility->setReduceTransparencyEnabled(true);
        const auto dock = dockView(forSnapshot);
        dock->setFrame({{0, 571}, {375, 96}});
        dock->layoutIfNeeded();
        // Keeps hold of the removed background, so the test can tell that the same view returns
        // and not a new one.
        const auto background = dock->backgroundView();
        ASSERT_NE(dock->flatBackgroundView(), nullptr) << "applied at creation";
        EXPECT_EQ(dock->flatBackgroundView()->superview(), dock);
        EXPECT_EQ(background->superview(), nullptr) << "the blur is kept aside";
        EXPECT_EQ(dock->flatBackgroundView()->frame(), (Rect{{0, 0}, {375, 126}})) << "with the background's reach";

        accessibility->setReduceTransparencyEnabled(false);
        EXPECT_EQ(dock->flatBackgroundView(), nullptr);
        EXPECT_EQ(background->superview(), dock) << "the blur comes back";
        accessibility->setReduceTransparencyEnabled(true);
        EXPECT_NE(dock->flatBackgroundView(), nullptr) << "and follows every change";
        // The setting lives in a shared instance, so it is left off for whatever runs next.
        accessibility->setReduceTransparencyEnabled(false);
    }
}
