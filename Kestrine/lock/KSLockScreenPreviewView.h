#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSFakeStatusBarView;
class KSFoyerPageControl;
class KSLockScreenDateView;
class KSUICallToActionLabel;
class KSUILegibilityLabel;
class KSWallpaperController;
class TKImageView;
class TKLabel;
class TKLegibilitySettings;

// A still picture of the lock screen for the wallpaper settings: the lock
// wallpaper's thumbnail, the date at a fixed moment, a status bar and the lock
// screen's standing controls (the cover pages' page dots and call to action,
// or the older lock screen's slide-to-unlock text and camera grabber), all in
// the lock wallpaper's legibility. Main thread only.
class KSLockScreenPreviewView final : public TKView {
public:
    // The moment the preview's clock always shows: 2007-01-09 17:41:00 UTC.
    static constexpr double kPreviewDateSinceReferenceDate = 190057260;

    // Built and laid out for `frame`.
    static std::shared_ptr<KSLockScreenPreviewView> withFrame(const Rect& frame, const std::shared_ptr<KSWallpaperController>& wallpaperController);
    // Use withFrame: it builds the preview.
    explicit KSLockScreenPreviewView(const Rect& frame) : TKView(frame) {}

    bool useFoyer() const { return _useFoyer; }
    const std::shared_ptr<TKImageView>& wallpaperView() const { return _wallpaperView; }
    const std::shared_ptr<KSLockScreenDateView>& dateView() const { return _dateView; }
    const std::shared_ptr<KSFakeStatusBarView>& statusBar() const { return _statusBar; }
    const std::shared_ptr<KSFoyerPageControl>& foyerPageControl() const { return _foyerPageControl; }
    const std::shared_ptr<KSUICallToActionLabel>& callToActionLabel() const { return _callToActionLabel; }
    const std::shared_ptr<TKLabel>& slideToUnlockView() const { return _slideToUnlockView; }
    const std::shared_ptr<TKImageView>& cameraView() const { return _cameraView; }

    void layoutSubviews() override;

private:
    void _build(const Rect& frame, const std::shared_ptr<KSWallpaperController>& wallpaperController);

    std::shared_ptr<TKImageView> _wallpaperView;
    std::shared_ptr<KSLockScreenDateView> _dateView;
    std::shared_ptr<KSUILegibilityLabel> _slideToUnlockLegibilityLabel;
    std::shared_ptr<KSFakeStatusBarView> _statusBar;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::weak_ptr<KSWallpaperController> _wallpaperController;
    std::shared_ptr<TKImageView> _cameraView;
    std::shared_ptr<TKLabel> _slideToUnlockView;
    std::shared_ptr<KSFoyerPageControl> _foyerPageControl;
    std::shared_ptr<KSUICallToActionLabel> _callToActionLabel;
    bool _useFoyer = false;
};
