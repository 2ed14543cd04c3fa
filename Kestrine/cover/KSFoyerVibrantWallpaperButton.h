#pragma once

#include "kestrineuiservices/KSUIVibrantButton.h"

#include <memory>

class KSWallpaperEffectView;

// A cover button tinted from the blurred lock-screen wallpaper behind it
// (the logout button of shared devices). Vibrancy is decided once, when the
// button is made.
class KSFoyerVibrantWallpaperButton : public KSUIVibrantButton {
public:
    static std::shared_ptr<KSFoyerVibrantWallpaperButton> withFrame(const Rect& frame);
    // Use withFrame.
    explicit KSFoyerVibrantWallpaperButton(const Rect& frame);

    const std::shared_ptr<KSWallpaperEffectView>& effectView() const { return _effectView; }

    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) override;

private:
    void _updateVibrancy();

    std::shared_ptr<KSWallpaperEffectView> _effectView;
};
