#pragma once

#include "kestrineuiservices/KSUIChevronView.h"

#include <memory>

class KSWallpaperEffectView;

// A cover chevron tinted from the blurred lock-screen wallpaper behind it
// where vibrancy is supported, else drawn flat in the legibility settings'
// secondary colour.
class KSFoyerVibrantWallpaperChevronView : public KSUIChevronView {
public:
    // Black (tinted away by vibrancy) where vibrancy is supported, else white.
    KSFoyerVibrantWallpaperChevronView();
    explicit KSFoyerVibrantWallpaperChevronView(std::shared_ptr<const TKColor> color);

    const std::shared_ptr<KSWallpaperEffectView>& effectView() const { return _effectView; }

    // Equal settings change nothing.
    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) override;

private:
    void _updateVibrancy();

    std::shared_ptr<KSWallpaperEffectView> _effectView;
};
