#pragma once

#include "foundation/Object.h"
#include "kestrinefoundation/KSFWallpaperVariant.h"

#include <cstdint>
#include <string>

// What the wallpaper of each location is, reported to the analytics counters
// as scalar values: its kind, its identifier (the integer value of its name),
// whether the lock wallpaper is a moving photo and whether both locations
// share one wallpaper; and how often a day a moving photo plays, bucketed.
// -1 is unknown and is not sent. Main thread only.
class KSWallpaperTallydLogger final : public Object {
public:
    // The kinds reported: 0 procedural, 1 and 2 a still image or a moving
    // photo without a name, 3 and 4 with one.
    static constexpr std::int64_t kTypeProcedural = 0;
    static constexpr std::int64_t kTypeStill = 1;
    static constexpr std::int64_t kTypeVideo = 2;
    static constexpr std::int64_t kTypeNamedStill = 3;
    static constexpr std::int64_t kTypeNamedVideo = 4;

    KSWallpaperTallydLogger();

    void updateWallpaperTallydKeysForLocationsWithHasVideoHasProceduralName(KSFWallpaperLocations locations,
                                                                           bool hasVideo, bool hasProcedural,
                                                                           const std::string& name);
    // Sends every value that is 0 or more.
    void saveWallpaperTallydCurrentValues() const;
    // Counts one play today and sends the day's count, bucketed.
    void incrementShimraPlayCount();
    // The largest bucket at most `count` (1, 10, 20, 50, 100, 500, 1000); 0 below 1.
    static std::int64_t playCountBucket(std::int64_t count);

    std::int64_t tallyd_lockscreenWallpaperType() const { return _lockscreenWallpaperType; }
    std::int64_t tallyd_lockscreenWallpaperIdentifier() const { return _lockscreenWallpaperIdentifier; }
    std::int64_t tallyd_homescreenWallpaperType() const { return _homescreenWallpaperType; }
    std::int64_t tallyd_homescreenWallpaperIdentifier() const { return _homescreenWallpaperIdentifier; }
    std::int64_t tallyd_shimraWallpaperEnabled() const { return _shimraWallpaperEnabled; }
    std::int64_t tallyd_sharedWallpaper() const { return _sharedWallpaper; }

private:
    void _clearTallydKeysForLocations(KSFWallpaperLocations locations);

    std::int64_t _lockscreenWallpaperType = -1;
    std::int64_t _lockscreenWallpaperIdentifier = -1;
    std::int64_t _homescreenWallpaperType = -1;
    std::int64_t _homescreenWallpaperIdentifier = -1;
    std::int64_t _shimraWallpaperEnabled = -1;
    std::int64_t _sharedWallpaper = -1;
};
