/*
 * Generates wallpaper effect images on demand and remembers the full key of each one obtained, so
 * that a coming home-screen wallpaper change can remove them from the session cache one by one.
 */
#include "wallpaper/KSWallpaperEffectSnapshotCache.h"

#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKImage.h"

// Registration needs a shared owner, so it happens here and not in the constructor; a cache
// constructed directly gets no wallpaper callbacks.
std::shared_ptr<KSWallpaperEffectSnapshotCache> KSWallpaperEffectSnapshotCache::create() {
    auto cache = std::make_shared<KSWallpaperEffectSnapshotCache>();
    KSShellServices::current().wallpaper().wallpaperController()->addObserverForVariant(cache,
                                                                            KSWallpaperVariantHomeScreen);
    return cache;
}

std::shared_ptr<KSWallpaperEffectSnapshotCache> KSWallpaperServices::wallpaperEffectSnapshotCache() {
    return _made(_wallpaperEffectSnapshotCache, &KSWallpaperEffectSnapshotCache::create);
}

// Asks only for a controller that already exists, so that tearing down does not create one.
KSWallpaperEffectSnapshotCache::~KSWallpaperEffectSnapshotCache() {
    if (const auto controller = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        controller->removeObserverForVariant(this, KSWallpaperVariantHomeScreen);
    }
}

std::shared_ptr<const TKImage>
KSWallpaperEffectSnapshotCache::snapshotForKeyWithGenerationBlockIfNecessary(const std::string& key,
                                                                             const Generator& generate) {
    KS_ASSERT(!key.empty(), "key cannot be nil or empty");
    const std::string fullKey = "wallpaperEffectSnapshotCache-" + key;
    auto image = _sessionCache.imageForKeyGeneratingIfNecessaryWithBlock(
        fullKey, [&generate](std::uint64_t&) { return generate ? generate() : nullptr; });
    // A null result is not recorded, as there is no image to remove later.
    if (image) _mappedImageKeys.insert(fullKey);
    return image;
}

// The variant is ignored because `create` registers for the home screen alone.
void KSWallpaperEffectSnapshotCache::wallpaperWillChangeForVariant(std::int64_t) { _removeStoredImages(); }

void KSWallpaperEffectSnapshotCache::_removeStoredImages() {
    for (const auto& key : _mappedImageKeys) _sessionCache.removeImageForKey(key);
    _mappedImageKeys.clear();
}
