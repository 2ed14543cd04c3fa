#pragma once

#include "toolkit/TKView.h"
#include "wallpaper/KSFakeBlurView.h"
#include "wallpaper/KSWallpaperObserver.h"
#include "wallpaper/KSWallpaperStyle.h"

#include <cstdint>
#include <memory>
#include <string>

class TKColor;
class TKImage;
class TKImageView;

// Shows, behind other content, what one wallpaper variant looks like in a
// wallpaper style: a blurred copy of the wallpaper, tint layers, or both,
// optionally cut out by a mask image, cross-faded between two styles by a
// fraction. Nothing is blurred live: the blur is a fake blur view showing an
// image the wallpaper view rendered, kept over the real wallpaper on screen
// (with Reduce Transparency, a flat view of the wallpaper's average colour).
// Main thread only.
class Notification;

class KSWallpaperEffectView : public TKView, public KSWallpaperObserver, public KSFakeBlurObserver {
public:
    // Made without a style: it shows nothing until one is set.
    static std::shared_ptr<KSWallpaperEffectView> withWallpaperVariant(std::int64_t variant,
                                                                       std::uint64_t transformOptions = 0);
    KSWallpaperEffectView(std::int64_t variant, std::uint64_t transformOptions);
    ~KSWallpaperEffectView() override;

    std::int64_t variant() const { return _variant; }
    // One style; Hidden is a programming error.
    void setStyle(KSWallpaperStyle style);
    // For backgrounds: Hidden shows as Black.
    void setWallpaperStyle(KSWallpaperStyle style);
    // The start style; -1 before any is set.
    KSWallpaperStyle wallpaperStyle() const { return _startStyle; }
    KSWallpaperStyleTransitionState transitionState() const {
        return KSWallpaperStyleTransitionStateMake(_startStyle, _endStyle, _transitionFraction);
    }
    void setTransitionState(const KSWallpaperStyleTransitionState& state);
    // Readies the view to be animated to `target` with setTransitionState:
    // may set the view to a new state at once and rewrite `target`; false, with
    // nothing changed, when the two cannot be joined by one animation.
    bool prepareToAnimateToTransitionState(KSWallpaperStyleTransitionState& target);
    // The view covers what lies behind it in its current state.
    bool currentTransitionStateIsOpaque() const;
    bool forcesOpaque() const { return _forcesOpaque; }
    void setForcesOpaque(bool forces);
    std::uint64_t transformOptions() const { return _transformOptions; }
    void setTransformOptions(std::uint64_t options);
    // A present mask with at least one flag cuts the blur, the tints or
    // both; otherwise the mask goes.
    void setMaskImageMasksBlurMasksTint(std::shared_ptr<TKImage> mask, bool masksBlur, bool masksTint);
    const std::shared_ptr<TKImage>& maskImage() const { return _maskImage; }
    // Full-screen, the blur views follow the view's bounds (and the wallpaper offset goes back to zero).
    bool fullscreen() const { return _fullscreen; }
    void setFullscreen(bool fullscreen);
    void offsetWallpaperBy(const Point& offset);

    // The effect as a still image: `rect` (screen points) of the variant's
    // wallpaper in `style`, zoomed, with the mask cutting the blur, the
    // tints or both.
    static std::shared_ptr<TKImage> imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
        const Rect& rect, std::int64_t variant, KSWallpaperStyle style, double zoomFactor,
        const std::shared_ptr<TKImage>& mask, bool masksBlur, bool masksTint);

    // For tests and diagnostics: the views showing the start and end style.
    const std::shared_ptr<KSFakeBlur>& blurView() const { return _blurView; }
    const std::shared_ptr<KSFakeBlur>& transitionBlurView() const { return _transitionBlurView; }
    const std::shared_ptr<TKView>& grayscaleTintView() const { return _grayscaleTintView; }
    const std::shared_ptr<TKView>& colorTintView() const { return _colorTintView; }
    const std::shared_ptr<TKView>& transitionGrayscaleTintView() const { return _transitionGrayscaleTintView; }
    const std::shared_ptr<TKView>& transitionColorTintView() const { return _transitionColorTintView; }
    const std::shared_ptr<TKImageView>& maskImageView() const { return _maskImageView; }
    const std::shared_ptr<TKView>& blurMaskingContainer() const { return _blurMaskingContainer; }
    const std::shared_ptr<TKView>& tintMaskingContainer() const { return _tintMaskingContainer; }

    void wallpaperDidChangeForVariant(std::int64_t variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override;

    void fakeBlurViewDidChangeStyle(KSFakeBlur& blurView, KSWallpaperStyle style) override;

    void layoutSubviews() override;
    // Follows the search's isolation tank in the new window, if any.
    void didMoveToWindow() override;
    std::string description() const override;

protected:
    // Follows the variant's wallpaper and the reduce-transparency setting;
    // a view made by a subclass's factory runs it once it is owned.
    void _startObservingWallpaper();

private:
    void _configureFromScratch();
    // Makes (or renews the request of) the blur view of a style, or drops it.
    void _configureBlurView(std::shared_ptr<KSFakeBlur>& blurView, KSWallpaperStyle style, bool present);
    void _discardBlurView(std::shared_ptr<KSFakeBlur>& blurView);
    void _configureMaskingAndViews();
    void _configureTintViewsForStyle(KSWallpaperStyle style, std::shared_ptr<TKView>& grayscaleTintView,
                                     std::shared_ptr<TKView>& colorTintView);
    void _removeTintViews(std::shared_ptr<TKView>& grayscaleTintView, std::shared_ptr<TKView>& colorTintView);
    void _applyTransitionFraction(double fraction);
    void _setAverageColor(std::shared_ptr<const TKColor> color);
    void _reduceTransparencyChanged();
    void _isolationTankRectDidChange(const Notification& notification);

    std::int64_t _variant;
    std::shared_ptr<const TKColor> _wallpaperAverageColor;
    KSWallpaperStyle _startStyle = -1;
    KSWallpaperStyle _endStyle = 0;
    double _transitionFraction = 0;
    std::shared_ptr<KSFakeBlur> _blurView;
    std::shared_ptr<TKView> _grayscaleTintView;
    std::shared_ptr<TKView> _colorTintView;
    std::shared_ptr<KSFakeBlur> _transitionBlurView;
    std::shared_ptr<TKView> _transitionGrayscaleTintView;
    std::shared_ptr<TKView> _transitionColorTintView;
    std::shared_ptr<TKImageView> _maskImageView;
    std::shared_ptr<TKView> _blurMaskingContainer;
    std::shared_ptr<TKView> _tintMaskingContainer;
    std::shared_ptr<TKImage> _maskImage;
    bool _shouldMaskBlur = false;
    bool _shouldMaskTint = false;
    bool _fullscreen = false;
    bool _forcesOpaque = false;
    std::uint64_t _transformOptions = 0;
    bool _accessibilityReduceTransparencyEnabled = false;
};
