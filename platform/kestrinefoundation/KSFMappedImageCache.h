#pragma once

#include "foundation/Object.h"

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
    void removeImageForKey(const std::string& key);
    void removeAllObjects();

    std::string description() const override;

private:
    const std::string _name;
    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<const TKImage>> _images;
};
