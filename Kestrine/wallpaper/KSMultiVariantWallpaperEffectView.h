#pragma once

#include "toolkit/TKView.h"
#include "wallpaper/KSWallpaperStyle.h"

#include <cstdint>
#include <memory>

class KSWallpaperEffectView;

// The wallpaper effect of whichever variant is current, for a view that moves
// between the lock screen and the home screen: one effect view per variant,
// made when the variant first becomes current and kept, only the current one
// shown. Main thread only.
class KSMultiVariantWallpaperEffectView final : public TKView {
public:
    explicit KSMultiVariantWallpaperEffectView(const Rect& frame) : TKView(frame) {}

    std::int64_t variant() const { return _variant; }
    // A variant other than 0 and 1 shows no effect.
    void setVariant(std::int64_t variant);
    KSWallpaperStyle style() const { return _style; }
    // Reaches the current effect view only; the other takes it when it becomes current.
    void setStyle(KSWallpaperStyle style);
    std::uint64_t transformOptions() const { return _transformOptions; }
    void setTransformOptions(std::uint64_t options);
    // Horizontally only: both effect views move by the bounds' origin plus `offset.x`.
    void offsetWallpaperBy(const Point& offset);

    const std::shared_ptr<KSWallpaperEffectView>& homeWallpaperEffectView() const { return _homeWallpaperEffectView; }
    const std::shared_ptr<KSWallpaperEffectView>& lockWallpaperEffectView() const { return _lockWallpaperEffectView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<KSWallpaperEffectView>* _slotForVariant(std::int64_t variant);

    std::shared_ptr<KSWallpaperEffectView> _homeWallpaperEffectView;
    std::shared_ptr<KSWallpaperEffectView> _lockWallpaperEffectView;
    std::int64_t _variant = -1;
    KSWallpaperStyle _style = 0;
    std::uint64_t _transformOptions = 0;
};
