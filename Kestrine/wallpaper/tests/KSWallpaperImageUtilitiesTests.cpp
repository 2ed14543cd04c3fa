/*
 * Exercises the multi-variant effect view, the effect snapshot cache and the tinted image
 * provider. The fixture installs a 40 by 80 phone screen, takes the wallpaper controller from the
 * shell services and gives each variant its own picture before a test body runs. The snapshot test
 * works through two objects: it changes wallpapers on the controller and then looks at what the
 * cache still holds. The tint test needs neither, and follows one provider as it switches between
 * image and layer output.
 */
#include "base/KSShellServices.h"
#include "wallpaper/KSMultiVariantWallpaperEffectView.h"
#include "wallpaper/KSTintedImageProvider.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectSnapshotCache.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

namespace {

// Fills the left half with the pixel and leaves the right half clear; at width 40, columns 0 to 19
// are coloured. The alpha is premultiplied, which holds because callers pass alpha 255 and the
// clear pixels are zero throughout. Each call builds a new image, so two calls with the same
// arguments give equal pixels in different objects.
std::shared_ptr<TKImage> picture(TKPixel pixel, int width = 40, int height = 80) {
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels->setPixelAt(x, y, x < width / 2 ? pixel : TKPixel{0, 0, 0, 0});
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::PremultipliedFirst);
}

class KSWallpaperImageUtilitiesTests : public ::testing::Test {
protected:
    // The screen is replaced before the controller is fetched and given pictures, so that work
    // already sees a main screen of the pictures' default size at scale 1.
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 80}, 1, TKUserInterfaceIdiom::Phone));
        controller = KSShellServices::current().wallpaper().wallpaperController();
        controller->setWallpaperImageForVariant(picture(TKPixel{200, 100, 50, 255}), KSWallpaperVariantLockScreen);
        controller->setWallpaperImageForVariant(picture(TKPixel{50, 100, 200, 255}), KSWallpaperVariantHomeScreen);
    }
    // The main screen is static state that outlives the fixture, so the earlier one has to go back
    // for whatever runs next.
    void TearDown() override { TKScreen::setMainScreen(_previousScreen); }

    std::shared_ptr<KSWallpaperController> controller;
    std::shared_ptr<TKScreen> _previousScreen;
};

TEST_F(KSWallpaperImageUtilitiesTests, TheMultiVariantViewKeepsOneEffectViewPerVariant) {
    const auto view = std::make_shared<KSMultiVariantWallpaperEffectView>(Rect::make(0, 0, 40, 80));
    EXPECT_EQ(view->variant(), -1);
    // The style is set while no variant is chosen, so there is no child view to receive it. The
    // view has to remember 12 and pass it on when the home view is made.
    view->setStyle(12);
    EXPECT_FALSE(view->homeWallpaperEffectView());
    view->setVariant(KSWallpaperVariantHomeScreen);
    const auto home = view->homeWallpaperEffectView();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->wallpaperStyle(), 12);
    EXPECT_FALSE(home->isHidden());

    view->setVariant(KSWallpaperVariantLockScreen);
    EXPECT_TRUE(home->isHidden());
    // A style reaches the variant on show. The hidden home view keeps 12 and catches up when its
    // variant is chosen again, as the same object and not a rebuilt one.
    view->setStyle(KSWallpaperStyleBlur);
    EXPECT_EQ(view->lockWallpaperEffectView()->wallpaperStyle(), KSWallpaperStyleBlur);
    EXPECT_EQ(home->wallpaperStyle(), 12);
    view->setVariant(KSWallpaperVariantHomeScreen);
    EXPECT_EQ(view->homeWallpaperEffectView(), home);
    EXPECT_EQ(home->wallpaperStyle(), KSWallpaperStyleBlur);

    // A variant that is neither home nor lock hides both views but keeps them.
    view->setVariant(2);
    EXPECT_TRUE(home->isHidden());
    EXPECT_TRUE(view->lockWallpaperEffectView()->isHidden());

    // Unlike a style, transform options go to both views at once, even while both are hidden.
    view->setTransformOptions(4);
    EXPECT_EQ(home->transformOptions(), 4u);
    EXPECT_EQ(view->lockWallpaperEffectView()->transformOptions(), 4u);
}

TEST_F(KSWallpaperImageUtilitiesTests, EffectSnapshotsAreMadeOnceAndDroppedWhenTheHomeWallpaperChanges) {
    const auto cache = KSShellServices::current().wallpaper().wallpaperEffectSnapshotCache();
    int generated = 0;
    const auto generate = [&generated]() -> std::shared_ptr<const TKImage> {
        ++generated;
        return picture(TKPixel{1, 2, 3, 255}, 4, 4);
    };
    // The first call runs the block and the second returns the very same image, so the count stays
    // at 1. The session cache stores it under a prefix joined to the caller's key.
    const auto first = cache->snapshotForKeyWithGenerationBlockIfNecessary("folder", generate);
    EXPECT_EQ(cache->snapshotForKeyWithGenerationBlockIfNecessary("folder", generate), first);
    EXPECT_EQ(generated, 1);
    EXPECT_TRUE(cache->sessionCache().imageForKey("wallpaperEffectSnapshotCache-folder"));

    controller->setWallpaperImageForVariant(picture(TKPixel{9, 9, 9, 255}), KSWallpaperVariantLockScreen);
    EXPECT_TRUE(cache->sessionCache().imageForKey("wallpaperEffectSnapshotCache-folder"));
    // The home change empties the session cache and the mapped keys alike. Were either left
    // filled, the next request could return a stale picture and the count would not reach 2.
    controller->setWallpaperImageForVariant(picture(TKPixel{8, 8, 8, 255}), KSWallpaperVariantHomeScreen);
    EXPECT_FALSE(cache->sessionCache().imageForKey("wallpaperEffectSnapshotCache-folder"));
    EXPECT_TRUE(cache->mappedImageKeys().empty());
    cache->snapshotForKeyWithGenerationBlockIfNecessary("folder", generate);
    EXPECT_EQ(generated, 2);

    EXPECT_THROW(cache->snapshotForKeyWithGenerationBlockIfNecessary("", generate), InternalInconsistencyException);
}

TEST_F(KSWallpaperImageUtilitiesTests, TheTintedProviderMakesASilhouetteInEitherMode) {
    KSTintedImageProvider provider;
    EXPECT_FALSE(provider.tintedImage());
    const auto shape = picture(TKPixel{10, 200, 30, 255}, 8, 4);
    provider.setOriginalImage(shape);
    provider.setTintColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    const auto image = provider.tintedImage();
    ASSERT_TRUE(image);
    EXPECT_FALSE(provider.tintedLayer());
    // In a picture 8 wide, x = 1 is in the coloured half and x = 6 in the clear one. Red goes from
    // 10 to 255 and green from 200 to 0, so the tint replaces the colour and does not multiply it;
    // the source's alpha gives the shape.
    const TKPixel inside = image->pixelBuffer()->pixelAt(1, 1);
    EXPECT_EQ(inside.red, 255);
    EXPECT_EQ(inside.green, 0);
    EXPECT_EQ(image->pixelBuffer()->pixelAt(6, 1).alpha, 0);

    // The two outputs exclude each other: asking for a layer makes the image getter return null,
    // and the reverse holds further down.
    provider.setWantsTintedLayer(true);
    EXPECT_FALSE(provider.tintedImage());
    const auto layer = provider.tintedLayer();
    ASSERT_TRUE(layer);
    const auto contents = layer->contents();
    ASSERT_EQ(layer->filters().size(), 1u);
    EXPECT_EQ(layer->filters()[0]->type(), TKLayerFilterType::MultiplyColor);
    // A new tint only changes the filter.
    provider.setTintColor(TKColor::withRedGreenBlueAlpha(0, 0, 1, 1));
    EXPECT_EQ(provider.tintedLayer()->contents(), contents);
    EXPECT_EQ(*provider.tintedLayer()->filters()[0]->inputColor(), TKColor(0, 0, 1, 1));
    // An equal image changes nothing; a new one renews the contents.
    provider.setOriginalImage(shape);
    EXPECT_EQ(provider.tintedLayer()->contents(), contents);
    // This picture has the same pixels as the one before, so what makes it new is the object. A
    // comparison by pixels would keep the old contents and fail here.
    provider.setOriginalImage(picture(TKPixel{10, 200, 30, 255}, 8, 4));
    EXPECT_NE(provider.tintedLayer()->contents(), contents);

    // The blue tint was set in layer mode and must carry over: the image shows 255 where the
    // source has 30.
    provider.setWantsTintedLayer(false);
    EXPECT_FALSE(provider.tintedLayer());
    EXPECT_EQ(provider.tintedImage()->pixelBuffer()->pixelAt(1, 1).blue, 255);
}

TEST_F(KSWallpaperImageUtilitiesTests, AnEffectCacheMadeAgainKeepsNothingOfTheOneBefore) {
    const auto generate = [] { return picture(TKPixel{1, 2, 3, 255}, 4, 4); };
    auto first = KSWallpaperEffectSnapshotCache::create();
    first->snapshotForKeyWithGenerationBlockIfNecessary("folder", generate);
    ASSERT_TRUE(first->sessionCache().imageForKey("wallpaperEffectSnapshotCache-folder"));
    // The first cache is let go before the second is made. The second has the session name checked
    // below, so a snapshot kept somewhere under that name would show up in it.
    first.reset();

    const auto second = KSWallpaperEffectSnapshotCache::create();
    EXPECT_EQ(second->sessionCache().name(), "Session");
    EXPECT_FALSE(second->sessionCache().imageForKey("wallpaperEffectSnapshotCache-folder"));
}

} // namespace
