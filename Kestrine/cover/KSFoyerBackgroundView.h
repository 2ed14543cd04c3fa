#pragma once

#include "cover/KSFoyerAppearanceProviding.h"

#include "wallpaper/KSWallpaperEffectView.h"

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>
#include <string>

class TKBackdropView;
class TKBackdropViewSettings;
class TKColor;
class TKLegibilitySettings;

// The toolkit's backdrop settings of a style's private backdrop style (no
// blur for the styles that use no backdrop), from one cache that is emptied
// whenever the reduce-transparency setting has changed since the call before.
// With reduced transparency the blur goes and the tints turn opaque.
std::shared_ptr<const TKBackdropViewSettings> KSFoyerBackdropSettingsForBackgroundStyle(KSFoyerBackgroundStyle style);
// The styles above DarkenSourceOver blur what lies behind.
bool KSFoyerBackgroundStyleUsesBackdrop(KSFoyerBackgroundStyle style);
// Component by component; a missing colour counts as the other one at alpha 0.
std::shared_ptr<const TKColor> KSFoyerInterpolateColor(const std::shared_ptr<const TKColor>& from,
                                                       const std::shared_ptr<const TKColor>& to, double fraction);
// The style of `to`, the content colour interpolated; with one of the two missing, the other.
std::shared_ptr<const TKLegibilitySettings>
KSFoyerInterpolateLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& from,
                                     const std::shared_ptr<const TKLegibilitySettings>& to, double fraction);

// The background behind the cover's content: one of the background styles,
// drawn with a blur backdrop and three plain colour layers (darkening, tint
// and an opaque white for reduced transparency), and moved from one style to
// another by a progress so that a paging gesture can drive the change.
// Main thread only.
class KSFoyerBackgroundView : public TKView {
public:
    // Style 1, no transition.
    static std::shared_ptr<KSFoyerBackgroundView> withFrame(const Rect& frame);
    explicit KSFoyerBackgroundView(const Rect& frame);

    KSFoyerBackgroundStyle backgroundStyle() const { return _style; }
    // Begins and at once completes a transition to the style.
    void setBackgroundStyle(KSFoyerBackgroundStyle style);
    void beginTransitionToBackgroundStyle(KSFoyerBackgroundStyle style);
    // From the settled style (0) to the target (1); ignored when no transition runs.
    void updateBackgroundStyleTransitionProgress(double progress);
    void completeTransitionToBackgroundStyle(KSFoyerBackgroundStyle style);
    bool isTransitioningBackgroundStyle() const { return _transitioning; }

    const std::shared_ptr<TKBackdropView>& backdropView() const { return _backdropView; }
    const std::string& groupName() const { return _groupName; }
    void setGroupName(const std::string& name) { _groupName = name; }

    // The reduce-transparency accessibility setting, which raises the opaque
    // layer under the blurring styles; off until set.
    static bool isReduceTransparencyEnabled();
    static void setReduceTransparencyEnabled(bool enabled);

    const std::shared_ptr<TKView>& reduceTransparencyView() const { return _reduceTransparencyView; }
    const std::shared_ptr<TKView>& sourceOverView() const { return _sourceOverView; }
    const std::shared_ptr<TKView>& darkenSourceOverView() const { return _darkenSourceOverView; }
    const std::shared_ptr<TKView>& tintView() const { return _tintView; }

    void layoutSubviews() override;

private:
    struct LayerValues {
        double darken = 0;
        double tint = 0;
        double reducedTransparency = 0;
    };
    static LayerValues _layerValuesForStyle(KSFoyerBackgroundStyle style);

    void _buildSubviews();
    void _updateAppearanceForBackgroundStyleTransitionToSettings(KSFoyerBackgroundStyle style, bool transition);
    void _applyLayerValues(const LayerValues& values);

    KSFoyerBackgroundStyle _style = KSFoyerBackgroundStyle::Default;
    // -1 while no transition runs.
    std::int64_t _transitionStyle = -1;
    bool _transitioning = false;
    double _progress = 0;
    std::string _groupName;
    std::shared_ptr<TKBackdropView> _backdropView;
    std::shared_ptr<TKView> _reduceTransparencyView;
    std::shared_ptr<TKView> _sourceOverView;
    std::shared_ptr<TKView> _darkenSourceOverView;
    std::shared_ptr<TKView> _tintView;
};

// A blurred copy of a wallpaper variant with a cover background inside it,
// above everything the wallpaper effect puts in: the cover lays it behind
// its slideable content. Its background style is the cover background's,
// not the wallpaper style of the effect. Main thread only.
class KSFoyerWallpaperEffectView final : public KSWallpaperEffectView {
public:
    static std::shared_ptr<KSFoyerWallpaperEffectView> withWallpaperVariant(std::int64_t variant,
                                                                            std::uint64_t transformOptions);
    KSFoyerWallpaperEffectView(std::int64_t variant, std::uint64_t transformOptions);

    const std::shared_ptr<KSFoyerBackgroundView>& backgroundView() const { return _backgroundView; }
    void setBackgroundStyle(KSFoyerBackgroundStyle style);

    void didAddSubview(const std::shared_ptr<TKView>& subview) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<KSFoyerBackgroundView> _backgroundView;
};
