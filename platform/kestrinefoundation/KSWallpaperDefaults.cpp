#include "kestrinefoundation/KSWallpaperDefaults.h"

void KSWallpaperDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"dateShimraWallpaperLastPlayed", nullptr},
        {"shimraWallpaperPlayCount", 0},
    });
}

std::optional<Date> KSWallpaperDefaults::dateShimraWallpaperLastPlayed() const {
    return dateForProperty("dateShimraWallpaperLastPlayed");
}

void KSWallpaperDefaults::setDateShimraWallpaperLastPlayed(std::optional<Date> value) {
    setValueForProperty(value, "dateShimraWallpaperLastPlayed");
}

std::int64_t KSWallpaperDefaults::shimraWallpaperPlayCount() const {
    return integerForProperty("shimraWallpaperPlayCount");
}

void KSWallpaperDefaults::setShimraWallpaperPlayCount(std::int64_t value) {
    setValueForProperty(value, "shimraWallpaperPlayCount");
}
