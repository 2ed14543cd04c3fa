#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSWallpaperEffectView;
class TKBackdropView;

// The unblurred layers a resize placeholder renders its blurred picture
// from, bottom to top: the home-screen wallpaper behind a translucent
// application (if any), the application's picture and the blur over both.
// Each fills the container.
class KSAppResizingBlurContainerView final : public TKView {
public:
    using TKView::TKView;

    const std::shared_ptr<KSWallpaperEffectView>& wallpaperEffectView() const { return _wallpaperEffectView; }
    void setWallpaperEffectView(std::shared_ptr<KSWallpaperEffectView> view) { _wallpaperEffectView = std::move(view); }
    const std::shared_ptr<TKView>& appSnapshotView() const { return _appSnapshotView; }
    void setAppSnapshotView(std::shared_ptr<TKView> view) { _appSnapshotView = std::move(view); }
    const std::shared_ptr<TKBackdropView>& blurView() const { return _blurView; }
    void setBlurView(std::shared_ptr<TKBackdropView> view) { _blurView = std::move(view); }

    void layoutSubviews() override;

private:
    std::shared_ptr<KSWallpaperEffectView> _wallpaperEffectView;
    std::shared_ptr<TKView> _appSnapshotView;
    std::shared_ptr<TKBackdropView> _blurView;
};
