#pragma once

#include "toolkit/TKView.h"
#include "wallpaper/KSWallpaperObserver.h"
#include "wallpaper/KSWallpaperStyle.h"

#include <cstdint>
#include <memory>
#include <string>

class TKColor;
class TKImageView;

// Shows, behind other content, what one wallpaper variant looks like in a
// wallpaper style: a still blurred copy of the wallpaper, tint layers, or
// both, cross-faded between two styles by a fraction. The copy is made from
// the wallpaper controller's view of the variant and fills the view's bounds
// as the wallpaper fills the screen. Main thread only.
class KSWallpaperEffectView : public TKView, public KSWallpaperObserver {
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
    // may set the view to a new state at once and rewrite `target`; NO, with
    // nothing changed, when the two cannot be joined by one animation.
    bool prepareToAnimateToTransitionState(KSWallpaperStyleTransitionState& target);
    // The view covers what lies behind it in its current state.
    bool currentTransitionStateIsOpaque() const;
    bool forcesOpaque() const { return _forcesOpaque; }
    void setForcesOpaque(bool forces);
    std::uint64_t transformOptions() const { return _transformOptions; }
    void setTransformOptions(std::uint64_t options) { _transformOptions = options; }

    // For tests and diagnostics: the views showing the start and end style.
    const std::shared_ptr<TKImageView>& blurView() const { return _blurView; }
    const std::shared_ptr<TKImageView>& transitionBlurView() const { return _transitionBlurView; }
    const std::shared_ptr<TKView>& grayscaleTintView() const { return _grayscaleTintView; }
    const std::shared_ptr<TKView>& colorTintView() const { return _colorTintView; }
    const std::shared_ptr<TKView>& transitionGrayscaleTintView() const { return _transitionGrayscaleTintView; }
    const std::shared_ptr<TKView>& transitionColorTintView() const { return _transitionColorTintView; }

    void wallpaperDidChangeForVariant(std::int64_t variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override;

    void layoutSubviews() override;
    std::string description() const override;

private:
    void _configureFromScratch();
    // Makes, renews or drops the blur view and tint views of one style.
    void _configureStyle(KSWallpaperStyle style, bool present, std::shared_ptr<TKImageView>& blurView,
                         std::shared_ptr<TKView>& grayscaleTintView, std::shared_ptr<TKView>& colorTintView);
    void _applyTransitionFraction(double fraction);
    void _setAverageColor(std::shared_ptr<const TKColor> color);

    std::int64_t _variant;
    std::shared_ptr<const TKColor> _wallpaperAverageColor;
    KSWallpaperStyle _startStyle = -1;
    KSWallpaperStyle _endStyle = 0;
    double _transitionFraction = 0;
    std::shared_ptr<TKImageView> _blurView;
    std::shared_ptr<TKView> _grayscaleTintView;
    std::shared_ptr<TKView> _colorTintView;
    std::shared_ptr<TKImageView> _transitionBlurView;
    std::shared_ptr<TKView> _transitionGrayscaleTintView;
    std::shared_ptr<TKView> _transitionColorTintView;
    bool _forcesOpaque = false;
    std::uint64_t _transformOptions = 0;
};
