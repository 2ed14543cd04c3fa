#pragma once

#include "graphics/Geometry.h"
#include "icons/KSIcon.h"
#include "icons/KSIconObserver.h"
#include "icons/KSIconProgressViewDelegate.h"
#include "icons/KSReusableView.h"
#include "icons/KSReusableViewMap.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

#include <memory>

class KSIconProgressView;
class TKImage;
class TKImageView;

// The image part of an icon view: the icon's image in the format of its
// location, a darkening overlay while the brightness is below 1, and the
// download progress above the image. Image views are recycled process-wide
// through one shared map, so an icon view that needs another class of image
// view trades its own in. Takes no touches. Main thread only.
class KSIconImageView : public TKView,
                        public KSIconObserver,
                        public KSIconProgressViewDelegate,
                        public KSReusableView,
                        public TKPropertyAnimating {
public:
    // How many recycled image views of one class the shared map keeps: more
    // than a full home screen's worth, so scrolling never allocates, and few
    // enough that a burst of icon views cannot pile up unused ones for ever.
    static constexpr std::size_t kMaxRecycledViewsPerClass = 40;
    // The length of the cross-dissolve when the image changes with animation:
    // the change runs in a view animation block, and the view lets its
    // layer's contents animate there (the old picture dissolves into the new).
    static constexpr double kImageChangeDuration = 0.5;

    KSIconImageView();
    explicit KSIconImageView(const Rect& frame);
    ~KSIconImageView() override;

    // The corner radius of the visible icon image: 15.5 on a tablet, 13.5 otherwise.
    static double cornerRadius();

    // Observes the icon while it is set. The same icon and location again do nothing.
    virtual void setIconLocationAnimated(const std::shared_ptr<KSIcon>& icon, KSIconLocation location, bool animated);
    const std::shared_ptr<KSIcon>& icon() const { return _icon; }
    KSIconLocation location() const { return _location; }
    int iconFormat() const;

    // 1 is full brightness. The overlay exists exactly while the last value set is below 1.
    double brightness() const { return _brightness; }
    void setBrightness(double brightness);
    double overlayAlpha() const { return _overlayAlpha; }
    void setOverlayAlpha(double overlayAlpha);
    const std::shared_ptr<TKImageView>& overlayView() const { return _overlayView; }

    void setProgressStatePausedPercentAnimated(KSIconProgressState state, bool paused, double percent, bool animated);
    const std::shared_ptr<KSIconProgressView>& progressView() const { return _progressView; }
    void setProgressAlpha(double alpha);
    void progressViewCanBeRemoved(KSIconProgressView& progressView) override;

    bool isPaused() const { return _paused; }
    virtual void setPaused(bool paused);
    bool showsSquareCorners() const { return _showsSquareCorners; }
    void setShowsSquareCorners(bool showsSquareCorners);

    void layoutSubviews() override;
    void prepareForReuse() override;
    virtual std::shared_ptr<TKImage> snapshot();
    virtual void updateImageAnimated(bool animated);
    // The icon's image for the format of the location.
    virtual std::shared_ptr<TKImage> contentsImage();
    // The icon's unmasked image for that format, kept until the icon, the
    // location or the image changes, or the view is reused.
    std::shared_ptr<TKImage> squareContentsImage();
    void clearCachedImages() { _cachedSquareContentsImage = nullptr; }
    // Memory is short: the cached images go (they are made again when asked for).
    void _didReceiveLowMemoryWarning() { clearCachedImages(); }
    virtual std::shared_ptr<TKImage> darkeningOverlayImage();
    std::shared_ptr<TKImage> squareDarkeningOverlayImage();

    // The format's image size, whatever size is offered.
    Size sizeThatFits(const Size& size) const override;
    // The visible part of the image in the view's own coordinates.
    Rect visibleBounds() const;

    void iconImageDidUpdate(const std::shared_ptr<KSIcon>& icon) override;

    // The shared recycler of image views.
    static KSReusableViewMap& viewMap();
    static void recycleIconImageView(const std::shared_ptr<KSIconImageView>& view);
    // A recycled or new view of exactly that class.
    static std::shared_ptr<KSIconImageView> dequeueRecycledIconImageViewOfClass(const KSViewClass& viewClass);

protected:
    virtual std::shared_ptr<TKImage> _generateSquareContentsImage();
    // Yes for the layer's "contents" too: inside a view animation block a new
    // image cross-dissolves.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;

private:
    void _applyOverlayAlpha();
    void _updateOverlayImage();
    void _updateProgressMask();
    void _clearProgressView();
    void _setContentsAnimated(const std::shared_ptr<TKImage>& image, bool animated);

    std::shared_ptr<KSIcon> _icon;
    KSIconLocation _location = KSIconLocation::HomeScreen;
    // Full brightness, in step with having no overlay.
    double _brightness = 1;
    double _overlayAlpha = 1;
    std::shared_ptr<TKImageView> _overlayView;
    std::shared_ptr<KSIconProgressView> _progressView;
    bool _paused = false;
    bool _showsSquareCorners = false;
    std::shared_ptr<TKImage> _cachedSquareContentsImage;
    std::shared_ptr<Object> _lowMemoryObserver;

    friend class KSIconImageViewTestApi;
    std::shared_ptr<TKImage> _currentOverlayImage();
    // The overlay images of a format; those of format 2 are made once and shared.
    static std::shared_ptr<TKImage> _iconBasicOverlayImageForFormat(int format);
    static std::shared_ptr<TKImage> _iconSquareOverlayImageForFormat(int format);
};
