#pragma once

#include "foundation/Object.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "wallpaper/KSWallpaperObserver.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class TKImage;

// Still images of wallpaper effects, kept in the session image cache it owns
// under keys of the callers' choosing and all dropped when the home-screen
// wallpaper is about to change. The shell makes one; it lives as long as
// the shell, so nothing cached in it outlives a run. Main thread only.
class KSWallpaperEffectSnapshotCache final : public Object, public KSWallpaperObserver {
public:
    using Generator = std::function<std::shared_ptr<const TKImage>()>;

    static std::shared_ptr<KSWallpaperEffectSnapshotCache> create();

    KSWallpaperEffectSnapshotCache() = default;
    ~KSWallpaperEffectSnapshotCache() override;

    // The image under `key`, made by `generate` only when none is kept. An
    // empty key is a programming error.
    std::shared_ptr<const TKImage> snapshotForKeyWithGenerationBlockIfNecessary(const std::string& key,
                                                                               const Generator& generate);
    const std::set<std::string>& mappedImageKeys() const { return _mappedImageKeys; }
    // The session image cache, "Session", that holds the images.
    const KSFMappedImageCache& sessionCache() const { return _sessionCache; }

    void wallpaperWillChangeForVariant(std::int64_t variant) override;

private:
    void _removeStoredImages();

    KSFMappedImageCache _sessionCache{"Session"};
    std::set<std::string> _mappedImageKeys;
};
