/*
 * Hands out one shared map of badge bitmaps, creating it on the first request, while giving images
 * back only looks for an existing map and so does not create one during teardown.
 */
#include "icons/KSIconAccessoryImage.h"

#include "foundation/SingletonRegistry.h"

namespace {

struct AccessoryImageStore {
    KSIconAccessoryImage::CountedMap map;
};

} // namespace

KSIconAccessoryImage::CountedMap& KSIconAccessoryImageCountedMap() {
    // The registry keeps the store alive until the next reset.
    return SharedInstance<AccessoryImageStore>::get([] { return std::make_shared<AccessoryImageStore>(); })->map;
}

void KSIconAccessoryImageCheckinValues(const std::vector<std::shared_ptr<KSIconAccessoryImage>>& images) {
    if (auto store = SharedInstance<AccessoryImageStore>::ifExists()) store->map.checkinValues(images);
}
