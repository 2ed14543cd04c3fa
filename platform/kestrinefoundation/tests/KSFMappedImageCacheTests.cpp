/*
 * Exercises the two named image caches as stores from key to image: each accessor hands out one
 * shared instance, and a key without an image reads as null.
 */
#include "kestrinefoundation/KSFMappedImageCache.h"

#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

#include <gtest/gtest.h>

namespace {

TEST(KSFMappedImageCache, KeepsImagesByKeyUntilRemoved) {
    std::shared_ptr<KSFMappedImageCache> cache = KSFMappedImageCache::wallpaperCache();
    EXPECT_EQ(cache, KSFMappedImageCache::wallpaperCache());
    EXPECT_NE(cache, KSFMappedImageCache::systemAppPersistenteCache());
    EXPECT_EQ(cache->name(), "Wallpaper");
    EXPECT_EQ(KSFMappedImageCache::systemAppPersistenteCache()->name(), "SystemAppPersistent");

    std::shared_ptr<const TKImage> image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<TKPixelBuffer>(1, 1), 1.0, TKImageOrientation::Up,
        TKImageAlphaInfo::PremultipliedFirst);
    cache->setImageForKey(image, "home");
    cache->setImageForKey(image, "lock");
    // Compares pointers: the cache gives back the very image it was given, not a copy.
    EXPECT_EQ(cache->imageForKey("home"), image);
    cache->removeImageForKey("home");
    EXPECT_EQ(cache->imageForKey("home"), nullptr);
    // Storing null under a key works as removing it.
    cache->setImageForKey(nullptr, "lock");
    EXPECT_EQ(cache->imageForKey("lock"), nullptr);
    // Both keys are empty by now, so one is filled again; otherwise removeAllObjects would have
    // nothing to remove.
    cache->setImageForKey(image, "lock");
    cache->removeAllObjects();
    EXPECT_EQ(cache->imageForKey("lock"), nullptr);
    EXPECT_EQ(cache->imageForKey("never"), nullptr);
}

} // namespace
