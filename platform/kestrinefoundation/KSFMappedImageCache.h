#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class TKImage;

// A named cache of images by key. The shell keeps images here that are costly
// to make (icons, wallpapers); the start-up empties the caches whose contents
// an update may have made stale. Safe from any thread.
class KSFMappedImageCache final : public Object {
public:
    // The shell's own cache, "SystemAppPersistent", and the wallpaper cache,
    // "Wallpaper": one each per process, made on first use.
    static std::shared_ptr<KSFMappedImageCache> systemAppPersistenteCache();
    static std::shared_ptr<KSFMappedImageCache> wallpaperCache();

    explicit KSFMappedImageCache(std::string name);

    const std::string& name() const { return _name; }

    std::shared_ptr<const TKImage> imageForKey(const std::string& key) const;
    // An absent image removes the key.
    void setImageForKey(std::shared_ptr<const TKImage> image, const std::string& key);
    // The image under `key`; when there is none, `generate` makes one, which
    // is kept under the key (a generator that makes none stores nothing).
    // `options` are hints of how the image is to be kept; every kind is kept
    // alike here. The generator runs without the cache locked, so it may use
    // the cache itself.
    using Generator = std::function<std::shared_ptr<const TKImage>(std::uint64_t& options)>;
    std::shared_ptr<const TKImage> imageForKeyGeneratingIfNecessaryWithBlock(const std::string& key,
                                                                            const Generator& generate);
    // As setImageForKey, with the persistence hints of the image.
    void setImageForKeyWithPersistenceOptions(std::shared_ptr<const TKImage> image, const std::string& key,
                                              std::uint64_t options);
    void removeImageForKey(const std::string& key);
    void removeAllObjects();
    // Empties the cache, then runs `completion` (when given) on the calling thread.
    void removeAllImagesWithCompletion(const std::function<void()>& completion);

    std::string description() const override;

private:
    const std::string _name;
    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<const TKImage>> _images;
};
