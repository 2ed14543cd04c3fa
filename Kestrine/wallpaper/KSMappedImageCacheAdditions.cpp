/*
 * Wraps the session cache in a private type, so that its shared-instance slot cannot collide with
 * another cache's.
 */
#include "wallpaper/KSMappedImageCacheAdditions.h"

#include "foundation/SingletonRegistry.h"

namespace {

struct SessionCache {
    std::shared_ptr<KSFMappedImageCache> cache = std::make_shared<KSFMappedImageCache>("Session");
};

} // namespace

std::shared_ptr<KSFMappedImageCache> KSFMappedImageCacheSessionCache() {
    return SharedInstance<SessionCache>::get([] { return std::make_shared<SessionCache>(); })->cache;
}
