#pragma once

#include "wallpaper/KSWallpaperEffectView.h"

#include <memory>

// The home-screen wallpaper, blurred, under a dark tint that stays on top of
// whatever the wallpaper effect adds. Main thread only.
class KSSearchBlurEffectView final : public KSWallpaperEffectView {
public:
    static std::shared_ptr<KSSearchBlurEffectView> make();
    KSSearchBlurEffectView();

    const std::shared_ptr<TKView>& tintView() const { return _tintView; }

    void didAddSubview(const std::shared_ptr<TKView>& subview) override;

private:
    std::shared_ptr<TKView> _tintView;
};
