#pragma once

#include "graphics/Geometry.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <memory>

class KSCloseBoxView;
class KSFParallaxSettings;
class KSIconView;
class TKSettings;

// The close box of one icon view while editing: made on first need and
// kept, shown at the visible image's leading top corner while the view's
// delegate wants one, growing in and shrinking away when animated, sampling
// the wallpaper under it and sliding with the tilt as the badges do. A tap on
// it goes to the view's delegate. Owned by its icon view; main thread only.
class KSIconViewCloseBox final : public TKSettingsKeyObserver {
public:
    // `view` owns this and outlives it.
    explicit KSIconViewCloseBox(KSIconView& view) : _view(view) {}
    ~KSIconViewCloseBox() override;
    KSIconViewCloseBox(const KSIconViewCloseBox&) = delete;
    KSIconViewCloseBox& operator=(const KSIconViewCloseBox&) = delete;

    const std::shared_ptr<KSCloseBoxView>& closeBox() const { return _closeBox; }
    bool isShowingCloseBox() const;
    // Whether the editing view's delegate wants a close box on it.
    bool wantsCloseBox() const;
    // Shows or hides the box as the view's editing state and delegate want.
    void updateCloseBoxAnimated(bool animated);
    // The box takes its place on the visible image, and the wallpaper under it.
    void layOutCloseBox();
    void updateWallpaperRelativeCenter();
    void applyAlpha(double alpha);
    void removeCloseBox();
    // The close box's parallax settings changed: it takes them again.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

private:
    // This, sharing the view's life (the view holds it), for what holds it weakly.
    std::shared_ptr<KSIconViewCloseBox> _sharedWithView();
    void _closeBoxTapped();
    Point _centerForCloseBoxRelativeToVisibleImageFrame(const Rect& visibleFrame) const;

    KSIconView& _view;
    std::shared_ptr<KSCloseBoxView> _closeBox;
    // Observed from the close box's making.
    std::shared_ptr<KSFParallaxSettings> _closeBoxParallaxSettings;
};
