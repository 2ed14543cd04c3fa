#pragma once

#include "foundation/Date.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

#include <cstdint>
#include <optional>

// When the moving wallpaper last played.
// Stored in the shell's own domain, each under its property's name.
class KSWallpaperDefaults final : public KSAbstractDefaults {
public:
    std::optional<Date> dateShimraWallpaperLastPlayed() const;
    void setDateShimraWallpaperLastPlayed(std::optional<Date> value);
    std::int64_t shimraWallpaperPlayCount() const;
    void setShimraWallpaperPlayCount(std::int64_t value);

private:
    void _bindAndRegisterDefaults() override;
};
