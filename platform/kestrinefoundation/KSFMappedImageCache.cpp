#include "kestrinefoundation/KSFMappedImageCache.h"

#include "foundation/SingletonRegistry.h"

namespace {

// One process-wide cache per Tag, forgotten with the other singletons.
template <class Tag> std::shared_ptr<KSFMappedImageCache> processCache(const char* name) {
    struct Holder {
        std::shared_ptr<KSFMappedImageCache> cache;
    };
    return SharedInstance<Holder>::get([name] {
               return std::make_shared<Holder>(Holder{std::make_shared<KSFMappedImageCache>(name)});
           })
        ->cache;
}

struct SystemAppPersistentTag;
struct WallpaperTag;

} // namespace

std::shared_ptr<KSFMappedImageCache> KSFMappedImageCache::systemAppPersistenteCache() {
    return processCache<SystemAppPersistentTag>("SystemAppPersistent");
}

std::shared_ptr<KSFMappedImageCache> KSFMappedImageCache::wallpaperCache() {
    return processCache<WallpaperTag>("Wallpaper");
}

KSFMappedImageCache::KSFMappedImageCache(std::string name) : _name(std::move(name)) {}

std::shared_ptr<const TKImage> KSFMappedImageCache::imageForKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto found = _images.find(key);
    return found == _images.end() ? nullptr : found->second;
}

void KSFMappedImageCache::setImageForKey(std::shared_ptr<const TKImage> image, const std::string& key) {
    if (!image) {
        removeImageForKey(key);
        return;
    }
    std::lock_guard lock(_mutex);
    _images[key] = std::move(image);
}

std::shared_ptr<const TKImage>
KSFMappedImageCache::imageForKeyGeneratingIfNecessaryWithBlock(const std::string& key, const Generator& generate) {
    if (auto image = imageForKey(key)) return image;
    if (!generate) return nullptr;
    std::uint64_t options = 0;
    auto image = generate(options);
    setImageForKeyWithPersistenceOptions(image, key, options);
    return image;
}

void KSFMappedImageCache::setImageForKeyWithPersistenceOptions(std::shared_ptr<const TKImage> image,
                                                               const std::string& key, std::uint64_t) {
    setImageForKey(std::move(image), key);
}

void KSFMappedImageCache::removeAllImagesWithCompletion(const std::function<void()>& completion) {
    removeAllObjects();
    if (completion) completion();
}

void KSFMappedImageCache::removeImageForKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    _images.erase(key);
}

void KSFMappedImageCache::removeAllObjects() {
    std::lock_guard lock(_mutex);
    _images.clear();
}

std::string KSFMappedImageCache::description() const {
    std::lock_guard lock(_mutex);
    return "<KSFMappedImageCache " + _name + ": " + std::to_string(_images.size()) + " images>";
}
