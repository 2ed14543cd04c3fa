#pragma once

#include "base/KSServiceGroup.h"

class KSWallpaperController;
class KSWallpaperEffectSnapshotCache;
class KSWallpaperServer;

// The wallpaper's services (wallpaper/), reached through KSShellServices::current().wallpaper():
// their accessors and their slots. The lock, and the order the services are made and dropped in,
// are the ones all the groups share (KSServiceSlots).
class KSWallpaperServices : public KSServiceGroup {
public:
    KSWallpaperServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSWallpaperController> wallpaperController();
    std::shared_ptr<KSWallpaperController> wallpaperControllerIfExists() const {
        return _existing(_wallpaperController);
    }
    std::shared_ptr<KSWallpaperEffectSnapshotCache> wallpaperEffectSnapshotCache();
    std::shared_ptr<KSWallpaperEffectSnapshotCache> wallpaperEffectSnapshotCacheIfExists() const {
        return _existing(_wallpaperEffectSnapshotCache);
    }
    std::shared_ptr<KSWallpaperServer> wallpaperServer();
    std::shared_ptr<KSWallpaperServer> wallpaperServerIfExists() const { return _existing(_wallpaperServer); }

private:
    std::shared_ptr<KSWallpaperController> _wallpaperController;
    std::shared_ptr<KSWallpaperEffectSnapshotCache> _wallpaperEffectSnapshotCache;
    std::shared_ptr<KSWallpaperServer> _wallpaperServer;
};
