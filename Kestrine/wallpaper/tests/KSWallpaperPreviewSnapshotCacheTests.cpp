/*
 * Checks when the wallpaper preview cache draws, keeps, drops and redraws its lock and home screen
 * pictures, and what a snapshot provider does without a view or image block. The fixture puts a
 * counting host and a small screen into the shell services, then takes the controller and its
 * cache from there. Tests request, invalidate or regenerate snapshots, change the wallpaper or
 * post a backlight notification. They then read the host's counters, the invalidated location bits
 * and the shared mapped image cache. Queued work runs only when a test drains the run loop, so a
 * check before the drain and one after it mean different things.
 */
#include "base/KSShellServices.h"
#include "wallpaper/KSViewSnapshotProvider.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperPreviewSnapshotCache.h"

#include "backlight/KSBacklightController.h"
#include "wallpaper/tests/KSWallpaperTestModelsHost.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "kestrinefoundation/KSFWallpaperView.h"
#include "kestrinefoundation/KSFWallpaperViewTestApi.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

namespace {

// Makes plain coloured previews and counts them.
class PreviewHost final : public KSWallpaperTestModelsHost {
public:
    // Red for the lock screen and blue for the home screen, so a single pixel of a snapshot tells
    // which view was drawn.
    std::shared_ptr<TKView> newLockScreenPreviewViewWithFrame(const Rect& frame) override {
        ++lockViews;
        return preview(frame, TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    }
    std::shared_ptr<TKView> newHomeScreenPreviewViewWithFrame(const Rect& frame) override {
        ++homeViews;
        return preview(frame, TKColor::withRedGreenBlueAlpha(0, 0, 1, 1));
    }
    void resetHomeScreenIconListViews() override { ++resets; }
    bool isScreenOn() override { return screenOn; }

    // Starts true, so a finished backlight fade draws nothing unless a test darkens the screen
    // first.
    bool screenOn = true;
    int lockViews = 0;
    int homeViews = 0;
    int resets = 0;

private:
    static std::shared_ptr<TKView> preview(const Rect& frame, std::shared_ptr<const TKColor> color) {
        auto view = std::make_shared<TKView>(frame);
        view->setBackgroundColor(std::move(color));
        return view;
    }
};

class KSWallpaperPreviewSnapshotCacheTests : public ::testing::Test {
protected:
    // The screen and host go in before the controller and cache are fetched, and the old ones are
    // kept for TearDown, since the shell services are shared with whatever runs next.
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 80}, 1, TKUserInterfaceIdiom::Phone));
        _previousHost = KSShellServices::current().icons().modelsHost();
        KSShellServices::current().icons().setModelsHost(host);
        controller = KSShellServices::current().wallpaper().wallpaperController();
        cache = controller->previewCache();
        // Emptying the image cache and setting both invalid bits gives each test the same start,
        // whatever an earlier one drew. The drain then runs leftover work now rather than in the
        // middle of a test; it must draw nothing, as the tests count views from zero.
        KSFMappedImageCache::wallpaperCache()->removeAllObjects();
        cache->invalidateSnapshotsForLocations(KSFWallpaperLocationBoth);
        RunLoop::runUntilIdle();
    }
    void TearDown() override {
        KSShellServices::current().icons().setModelsHost(_previousHost);
        TKScreen::setMainScreen(_previousScreen);
    }

    // For the 40 by 80 screen at scale 1 this reads pixel (20, 40), well away from the edges.
    static TKPixel middleOf(const std::shared_ptr<const TKImage>& image) {
        return image->pixelBuffer()->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
    }

    std::shared_ptr<PreviewHost> host = std::make_shared<PreviewHost>();
    std::shared_ptr<KSWallpaperController> controller;
    std::shared_ptr<KSWallpaperPreviewSnapshotCache> cache;
    std::shared_ptr<KSModelsHost> _previousHost;
    std::shared_ptr<TKScreen> _previousScreen;
};

TEST_F(KSWallpaperPreviewSnapshotCacheTests, ASnapshotIsDrawnOnDemandAndKept) {
    const auto lock = cache->lockScreenSnapshot();
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->size(), (Size{40, 80}));
    EXPECT_EQ(middleOf(lock), (TKPixel{255, 0, 0, 255}));
    // Compares pointers, not pixels: the second request must hand back the same image, which is
    // why the view count stays at 1.
    EXPECT_EQ(cache->lockScreenSnapshot(), lock);
    EXPECT_EQ(host->lockViews, 1);
    // SetUp left both bits set; drawing the lock screen clears its own bit and leaves the home
    // screen's.
    EXPECT_EQ(cache->invalidatedLocations(), KSFWallpaperLocationHomeScreen);

    // A request after invalidation draws anew, even with the screen on, and clears the bit.
    const auto home = cache->homeScreenSnapshot();
    EXPECT_EQ(middleOf(home), (TKPixel{0, 0, 255, 255}));
    EXPECT_EQ(host->resets, 1);
    // Invalidating twice must equal invalidating once: the bit stays set instead of toggling back.
    // The stored image is gone at once, without draining the run loop.
    cache->invalidateSnapshotsForLocations(KSFWallpaperLocationHomeScreen);
    cache->invalidateSnapshotsForLocations(KSFWallpaperLocationHomeScreen);
    EXPECT_EQ(cache->invalidatedLocations(), KSFWallpaperLocationHomeScreen);
    EXPECT_FALSE(KSFMappedImageCache::wallpaperCache()->imageForKey("HomeScreenSnapshot"));
    cache->homeScreenSnapshot();
    EXPECT_EQ(host->homeViews, 2);
    EXPECT_EQ(cache->invalidatedLocations(), 0u);
}

TEST_F(KSWallpaperPreviewSnapshotCacheTests, AWallpaperChangeDropsItsLocationsSnapshot) {
    // Both snapshots are drawn first, so both bits are clear and both images stored; whatever is
    // missing afterwards was dropped by the wallpaper change.
    cache->lockScreenSnapshot();
    cache->homeScreenSnapshot();
    auto pixels = std::make_shared<TKPixelBuffer>(40, 80);
    controller->setWallpaperImageForVariant(
        TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up, TKImageAlphaInfo::None),
        KSWallpaperVariantLockScreen);
    // Checked without a drain, so the drop has to happen inside the setter. The home screen's
    // image must survive, as only the lock variant changed.
    EXPECT_EQ(cache->invalidatedLocations(), KSFWallpaperLocationLockScreen);
    EXPECT_FALSE(KSFMappedImageCache::wallpaperCache()->imageForKey("LockScreenSnapshot"));
    EXPECT_TRUE(KSFMappedImageCache::wallpaperCache()->imageForKey("HomeScreenSnapshot"));
}

TEST_F(KSWallpaperPreviewSnapshotCacheTests, RegeneratingRendersAfterTheCommitThenCompletesOnce) {
    int completions = 0;
    // With no locations there is nothing to wait for, and the completion runs before the call
    // returns.
    cache->regenerateSnapshotsForLocationsWithCompletion(0, [&completions] { ++completions; });
    EXPECT_EQ(completions, 1);

    cache->regenerateSnapshotsForLocationsWithCompletion(KSFWallpaperLocationLockScreen,
                                                         [&completions] { ++completions; });
    // Still 1 from the empty request: with a location to draw, the completion waits for the run
    // loop and brings the count to 2 only after the drain.
    EXPECT_EQ(completions, 1);
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(host->lockViews, 1);
    EXPECT_EQ(host->homeViews, 0);
    EXPECT_TRUE(KSFMappedImageCache::wallpaperCache()->imageForKey("LockScreenSnapshot"));
    EXPECT_EQ(cache->invalidatedLocations(), KSFWallpaperLocationHomeScreen);
}

// A preview waiting for a request keeps its picture encoded: the same
// pixels when drawn, which it lets go again (decoded anew when next drawn),
// drawn ahead of need or for a request.
TEST_F(KSWallpaperPreviewSnapshotCacheTests, AKeptPreviewHoldsItsPictureEncoded) {
    // Holding the old buffer in shown keeps its address taken, so a different pointer afterwards
    // proves a new decode. An image that kept its pixels would return the same buffer and give
    // false.
    const auto letsItsPixelsGo = [](const std::shared_ptr<const TKImage>& image) {
        const std::shared_ptr<const TKPixelBuffer> shown = image->pixelBuffer();
        image->purgePixels();
        return image->pixelBuffer() != shown && *image->pixelBuffer() == *shown;
    };
    cache->regenerateSnapshotsForLocationsWithCompletion(KSFWallpaperLocationLockScreen, nullptr);
    RunLoop::runUntilIdle();
    // Read straight from the image cache, because lockScreenSnapshot would draw a missing picture
    // on demand and hide that nothing was made ahead.
    const auto ahead = KSFMappedImageCache::wallpaperCache()->imageForKey("LockScreenSnapshot");
    ASSERT_TRUE(ahead);
    EXPECT_EQ(middleOf(ahead), (TKPixel{255, 0, 0, 255}));
    EXPECT_TRUE(letsItsPixelsGo(ahead));

    const auto requested = cache->homeScreenSnapshot();
    ASSERT_TRUE(requested);
    EXPECT_EQ(middleOf(requested), (TKPixel{0, 0, 255, 255}));
    EXPECT_TRUE(letsItsPixelsGo(requested));
}

TEST_F(KSWallpaperPreviewSnapshotCacheTests, ABacklightFadeWhileTheScreenIsOnRegeneratesNothing) {
    // The screen is on: nothing is drawn.
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightFadeFinishedNotification));
    RunLoop::runUntilIdle();
    // The sum covers both previews, and the untouched bits show that the fade did not count as a
    // regeneration either.
    EXPECT_EQ(host->lockViews + host->homeViews, 0);
    EXPECT_EQ(cache->invalidatedLocations(), KSFWallpaperLocationBoth);
}

// Once the screen has gone dark the lock screen's wallpaper lets go of its
// decoded picture, decoded again (the same pixels) when next drawn; while
// the screen is on it keeps it.
TEST_F(KSWallpaperPreviewSnapshotCacheTests, TheWallpaperLetsItsPictureGoOnlyOnceTheScreenIsDark) {
    auto pixels = std::make_shared<TKPixelBuffer>(40, 80);
    pixels->fill(TKPixel{10, 120, 200, 255});
    const auto plain =
        TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up, TKImageAlphaInfo::None);
    // Going through PNG data gives an image that can drop its pixels, since the encoded bytes
    // remain to decode from.
    const auto picture = TKImage::purgeableImageWithDataScale(*plain->pngData(), 1);
    ASSERT_TRUE(picture);
    controller->setWallpaperImageForVariant(picture, KSWallpaperVariantLockScreen);
    RunLoop::runUntilIdle();
    const auto view = std::dynamic_pointer_cast<KSFStaticWallpaperView>(controller->lockscreenWallpaperView());
    ASSERT_TRUE(view);
    // The view must hold this very object; otherwise watching the picture's buffer would say
    // nothing about what the view lets go.
    ASSERT_EQ(view->wallpaperImage(), picture);
    view->setGeneratesBlurredImages(true);
    const std::shared_ptr<TKImage> blurred = view->blurredImage();
    ASSERT_TRUE(blurred);
    // The lit pass comes first, while the decoded picture and blur base are still there to be
    // kept; the dark pass then releases them.
    for (const bool screenOn : {true, false}) {
        SCOPED_TRACE(screenOn ? "screen on" : "screen dark");
        // Keeps the old pixels alive through the pass, so a fresh decode cannot land at the same
        // address and look like the kept buffer.
        const std::shared_ptr<const TKPixelBuffer> shown = picture->pixelBuffer();
        host->screenOn = screenOn;
        NotificationCenter::defaultCenter()->post(std::string(KSBacklightFadeFinishedNotification));
        RunLoop::runUntilIdle();
        // Asking for the buffer decodes it again if it was dropped: the same pointer with the
        // screen on, another with it dark, and equal pixels both times.
        EXPECT_EQ(picture->pixelBuffer() == shown, screenOn);
        EXPECT_EQ(*picture->pixelBuffer(), *shown);
        // The blurred copy shown stays; what it was made from goes with the picture.
        EXPECT_EQ(KSFWallpaperViewTestApi::keepsBlurBase(*view), screenOn);
        EXPECT_EQ(view->blurredImage(), blurred);
    }
}

TEST_F(KSWallpaperPreviewSnapshotCacheTests, AProviderWithoutABlockOrViewDoesNothing) {
    KSViewSnapshotProvider empty(nullptr);
    EXPECT_FALSE(empty.snapshot());
    int completions = 0;
    KSViewSnapshotProvider provider(std::make_shared<TKView>(Rect::make(0, 0, 10, 10)));
    provider.setCompletionBlock([&completions] { ++completions; });
    // Without an image block the call is dropped, completion included, even after a drain. The
    // direct snapshot below still works on the same provider and runs the completion before
    // returning.
    provider.snapshotWithImageBlock(nullptr);
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(provider.snapshot());
    EXPECT_EQ(completions, 1);
}

} // namespace
