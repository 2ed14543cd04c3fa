#pragma once

#include "toolkit/TKView.h"
#include "wallpaper/KSWallpaperObserver.h"
#include "wallpaper/KSWallpaperStyle.h"

#include <cstdint>
#include <memory>
#include <string>

class KSFakeBlur;
class KSFWallpaperView;
class TKImage;
class TKImageView;

// Told when a fake blur starts showing the image of another style.
class KSFakeBlurObserver {
public:
    virtual ~KSFakeBlurObserver() = default;
    virtual void fakeBlurViewDidChangeStyle(KSFakeBlur& blurView, KSWallpaperStyle style) = 0;
};

// A view that shows the wallpaper of one variant as a style shows it,
// without blurring anything live: it shows an image the wallpaper view
// rendered. The effect views hold one per style they show.
class KSFakeBlur : public TKView {
public:
    using TKView::TKView;

    virtual std::int64_t variant() const = 0;
    // The style wanted, and the style whose image is actually shown.
    virtual void requestStyle(KSWallpaperStyle style) = 0;
    virtual KSWallpaperStyle effectiveStyle() const = 0;
    // Shifts the wallpaper shown by `offset`.
    virtual void offsetWallpaperBy(const Point& offset) = 0;
    // Calls from the wallpaper controller: copy the source's parallax and
    // zoom, take its newly rendered images, follow a rotation.
    virtual void reconfigureWithSource(KSFWallpaperView& source) = 0;
    virtual void updateImageWithSource(KSFWallpaperView& source) = 0;
    virtual void rotateToInterfaceOrientation(std::int64_t orientation) = 0;

    // Held weakly.
    std::shared_ptr<KSFakeBlurObserver> observer() const { return _observer.lock(); }
    void setObserver(const std::weak_ptr<KSFakeBlurObserver>& observer) { _observer = observer; }
    bool fullscreen() const { return _fullscreen; }
    virtual void setFullscreen(bool fullscreen) { _fullscreen = fullscreen; }
    std::uint64_t transformOptions() const { return _transformOptions; }
    virtual void setTransformOptions(std::uint64_t options) { _transformOptions = options; }

private:
    std::weak_ptr<KSFakeBlurObserver> _observer;
    bool _fullscreen = false;
    std::uint64_t _transformOptions = 0;
};

// The blurred (or plain) wallpaper as a still image inside a wallpaper-sized
// view of its own, kept exactly over the real wallpaper on screen: unless
// full-screen, its layer is pinned by a match-move to the screen's rectangle
// in its window, so the effect reads as a live backdrop wherever it and its
// superviews move. It registers with the wallpaper controller for its whole
// life. Main thread only.
class KSFakeBlurView final : public KSFakeBlur {
public:
    // Use initWithVariant: it also registers the view and takes the source's look.
    explicit KSFakeBlurView(std::int64_t variant);
    static std::shared_ptr<KSFakeBlurView> initWithVariant(std::int64_t variant);
    ~KSFakeBlurView() override;

    // The image for `style` from `source`, and the style it really shows:
    // Blur falls back to nothing (effective style Normal), other styles to
    // Blur, and Normal to the plain picture.
    static std::shared_ptr<TKImage> imageForStyleWithSource(KSWallpaperStyle style, KSFWallpaperView& source,
                                                            KSWallpaperStyle* effectiveStyle = nullptr);

    std::int64_t variant() const override { return _variant; }
    KSWallpaperStyle requestedStyle() const { return _requestedStyle; }
    void requestStyle(KSWallpaperStyle style) override;
    KSWallpaperStyle effectiveStyle() const override { return _effectiveStyle; }
    void offsetWallpaperBy(const Point& offset) override;
    void reconfigureWithSource(KSFWallpaperView& source) override;
    void updateImageWithSource(KSFWallpaperView& source) override;
    void rotateToInterfaceOrientation(std::int64_t orientation) override;
    void setTransformOptions(std::uint64_t options) override;
    void setFullscreen(bool fullscreen) override;

    // The wallpaper-sized view holding the image, and the image shown.
    const std::shared_ptr<TKView>& wallpaperView() const { return _wallpaperView; }
    std::shared_ptr<TKImage> image() const;
    double zoomFactor() const { return _zoomFactor; }

    // Puts the view over the screen and pins it there (unless full-screen).
    void alignToScreen();
    void willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) override;
    void didMoveToWindow() override;
    void layoutSubviews() override;
    std::string description() const override;

private:
    void _updateImageWithSource(KSFWallpaperView& source, bool tellObserver);
    void _layoutWallpaperView();

    std::int64_t _variant;
    KSWallpaperStyle _requestedStyle = -1;
    KSWallpaperStyle _effectiveStyle = -1;
    std::shared_ptr<TKView> _wallpaperView;
    std::shared_ptr<TKImageView> _imageView;
    Point _offset;
    double _zoomFactor = 1;
    std::int64_t _orientation = 1;
};

// The flat stand-in for a blur while Reduce Transparency is on: the
// wallpaper's average colour, filling its superview. Its effective style is
// always Blur, so tint views are laid over it.
class KSAccessibilityTintView final : public KSFakeBlur, public KSWallpaperObserver {
public:
    // Use initWithVariant: it also starts watching the wallpaper.
    explicit KSAccessibilityTintView(std::int64_t variant);
    static std::shared_ptr<KSAccessibilityTintView> initWithVariant(std::int64_t variant);
    ~KSAccessibilityTintView() override;

    std::int64_t variant() const override { return _variant; }
    void requestStyle(KSWallpaperStyle) override {}
    KSWallpaperStyle effectiveStyle() const override { return KSWallpaperStyleBlur; }
    void offsetWallpaperBy(const Point&) override {}
    void reconfigureWithSource(KSFWallpaperView&) override {}
    void updateImageWithSource(KSFWallpaperView&) override {}
    void rotateToInterfaceOrientation(std::int64_t) override {}

    void didMoveToSuperview() override;
    void didMoveToWindow() override;
    void wallpaperDidChangeForVariant(std::int64_t variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override;

private:
    void _updateColor();
    void _fillSuperview();

    std::int64_t _variant;
};

// The plain views an effect view is built of: a tint layer, and the
// container whose layer a mask cuts.
class KSTintView final : public TKView {
public:
    explicit KSTintView(const Rect& frame);
};

class KSMaskingContainerView final : public TKView {
public:
    explicit KSMaskingContainerView(const Rect& frame);
};
