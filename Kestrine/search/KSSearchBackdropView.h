#pragma once

#include "kestrineui/KSUIProgressiveBlur.h"
#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>
#include <string>

class KSBackdropView;
class KSWallpaperEffectView;
class TKBackdropViewSettings;

// The blur behind search and the today list, from clear to blurred. With
// full graphics a live backdrop blur (moved by progress when the search
// transition also runs at full quality, else faded by the view's alpha);
// otherwise a blurred copy of the home-screen wallpaper or an opaque grey;
// optionally under a dark tint. A change of the reduce-transparency setting
// rebuilds it in the same clear or blurred state. Main thread only.
class KSSearchBackdropView final : public TKView, public KSUIProgressiveBlur {
public:
    static constexpr const char* kDefaultGroupName = "QuesaBackdropGroup";
    // What shows without full graphics.
    enum LowQualityStyle : std::uint64_t { LowQualityNone = 0, LowQualityWallpaperBlur = 1, LowQualityGrey = 2 };

    // The light search blur (private style 2020) with the tint.
    static std::shared_ptr<KSSearchBackdropView> withFrame(const Rect& frame);
    static std::shared_ptr<KSSearchBackdropView> withFramePrivateStyle(const Rect& frame, std::int64_t privateStyle);
    static std::shared_ptr<KSSearchBackdropView> withFrameBackdropViewSettings(
        const Rect& frame, std::shared_ptr<const TKBackdropViewSettings> settings);
    KSSearchBackdropView(const Rect& frame, std::shared_ptr<const TKBackdropViewSettings> settings);
    ~KSSearchBackdropView() override;

    static bool useHighQualityGraphics();
    static bool useHighQualityTransition();

    // These take effect at the next prepareForTransition (the group name when
    // a backdrop view is next made).
    const std::string& groupName() const { return _privateGroupName; }
    void setGroupName(std::string name) { _privateGroupName = std::move(name); }
    bool usesTint() const { return _usesTint; }
    void setUsesTint(bool usesTint) { _usesTint = usesTint; }
    std::uint64_t lowQualityStyle() const { return _lowQualityStyle; }
    void setLowQualityStyle(std::uint64_t style) { _lowQualityStyle = style; }

    void prepareForTransition() override;
    void completeTransitionToBlurred(bool blurred) override;
    void setTransitionProgress(double progress) override;
    void completeIncrementalTransition() override;

    const std::shared_ptr<KSBackdropView>& backdropView() const { return _backdropView; }
    const std::shared_ptr<KSWallpaperEffectView>& effectView() const { return _effectView; }
    const std::shared_ptr<TKView>& reduceTransparencyView() const { return _reduceTransparencyView; }
    const std::shared_ptr<TKView>& tintView() const { return _tintView; }

    void layoutSubviews() override;

private:
    void _startObserving();
    void _placeBackgroundView(const std::shared_ptr<TKView>& view);
    void _reduceTransparencyDidChange();
    template <class View> static void _remove(std::shared_ptr<View>& view);

    std::shared_ptr<KSBackdropView> _backdropView;
    std::shared_ptr<KSWallpaperEffectView> _effectView;
    std::shared_ptr<TKView> _reduceTransparencyView;
    std::shared_ptr<TKView> _tintView;
    double _backupProgress = 0;
    std::shared_ptr<const TKBackdropViewSettings> _settingsForPrivateStyle;
    std::string _privateGroupName = kDefaultGroupName;
    bool _usesTint = false;
    std::uint64_t _lowQualityStyle = LowQualityWallpaperBlur;
    bool _needToEnsureThatWeUpdateBackdropAtLeastOnce = false;
};
