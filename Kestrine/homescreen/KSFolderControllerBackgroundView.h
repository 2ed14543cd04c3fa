#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKBlurEffect;
class TKImageView;
class TKVisualEffectView;

// The backdrop behind an open inner folder: it blurs and lightens the home
// screen below. The folder controller drives it through the open and close:
// `expanding` says which way, `blurs` whether the blur is on, and
// `transitionCancelled` whether the gesture was abandoned; `frozen` swaps the
// live blur for a still picture of it while an application launches from
// the folder. With reduce transparency a dark tint stands in for the blur;
// with reduce motion the blur fades in and out instead of growing. How much
// it blurs follows the device's folder graphics quality. Main thread only.
class KSFolderControllerBackgroundView : public TKView {
public:
    static constexpr const char* kBlurGroupName = "KSFolderControllerBackgroundViewBlurGroupName";
    // Below this folder graphics quality nothing is blurred.
    static constexpr long kMinimumBlurQuality = 40;
    static constexpr long kFullQuality = 100;

    // Use make: the view observes reduce transparency.
    explicit KSFolderControllerBackgroundView(const Rect& frame);
    ~KSFolderControllerBackgroundView() override;
    static std::shared_ptr<KSFolderControllerBackgroundView> make(const Rect& frame);

    // 36 pixels in points, none at low folder graphics quality.
    static double blurRadiusForBackgroundViewInView(const TKView& view);
    // Whether a frozen blur may be drawn opaque; every device here can.
    static bool _deviceSupportsOpaqueFrozenBlurs() { return true; }

    bool isTransitionCancelled() const { return _transitionCancelled; }
    void setTransitionCancelled(bool cancelled);
    bool blurs() const { return _blurs; }
    void setBlurs(bool blurs);
    bool isExpanding() const { return _expanding; }
    void setExpanding(bool expanding);
    bool isFrozen() const { return _frozen; }
    void setFrozen(bool frozen);

    // The live blur (none with reduce transparency), the still picture while
    // frozen, and the tint that stands in with reduce transparency.
    const std::shared_ptr<TKVisualEffectView>& blurView() const { return _blurView; }
    const std::shared_ptr<TKImageView>& blurViewSnapshot() const { return _blurViewSnapshot; }
    const std::shared_ptr<TKView>& reduceTransparencyTintView() const { return _reduceTransparencyTintView; }

    void layoutSubviews() override;

private:
    void _reduceTransparencyEnabledStateChanged();
    void _updateForHavingReduceTransparencyOn(bool on);
    void _updateEffect();
    std::shared_ptr<TKImageView> _snapshotOfBlurView() const;

    std::shared_ptr<TKVisualEffectView> _blurView;
    std::shared_ptr<TKImageView> _blurViewSnapshot;
    std::shared_ptr<TKView> _reduceTransparencyTintView;
    bool _transitionCancelled = false;
    bool _blurs = false;
    bool _expanding = false;
    bool _frozen = false;

    friend class KSFolderControllerBackgroundViewTestApi;
    double _effectScale() const;
    // The blur while blurring; none at low quality.
    std::shared_ptr<TKBlurEffect> _blurEffect() const;
    // The effect while not blurring.
    std::shared_ptr<TKBlurEffect> _effectiveEmptyEffect() const;
};
